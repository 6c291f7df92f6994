#include "builders/frm_class_builder.h"

#include "common/code_converter.h"
#include "common/components.h"
#include "common/warnings.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
constexpr char kForm[] = "frmClassBuilder";
constexpr int32_t kClassModule = 2;
}  // namespace

frmClassBuilder::frmClassBuilder()
    : BuilderForm(kForm, {1, 0, &AddinObject::HideClassBuilder, "Create_Collection_Class.htm"}) {
  const auto render = [this] { ViewRTF(); };
  txtCollectionClassName.Change += render;
  txtDescription.Change += render;
  chkHeader.Click += render;
  chkImplementsPublic.Click += render;
  ComBaseClass.Change += [this] { ComBaseClass_Click_Change(); };
  ComBaseClass.Click += [this] { ComBaseClass_Click_Change(); };
  btmOK.Click += [this] { btmOK_Click(); };
  btmCancel.Click += [this] { FrameCancel(); };
  btmHelp.Click += [this] { FrameHelp(); };
}

frmClassBuilder::~frmClassBuilder() = default;

void frmClassBuilder::Design() {
  SetCaption("Create Collection Class");
  SetMinButton(false);
  SetClientSize(5790, 7725);
  C1EAll.Move(0, 0, 5790, 7725);
  // A class's name may have 40 characters, and the collection class's one more: the item class
  // and the collection class name each take a whole row, so that both show whole (half a row
  // cuts them). The preview gives up the height of the added row.
  RicViewClassBuilder.Move(75, 75, 5640, 4395);
  ComBaseClass.Move(75, 4875, 5640, 315);
  ComBaseClass.SetStyle(forms::vbComboDropdown);
  ComBaseClass.SetText("ComBaseClass");
  ComBaseClass.SetTag("Base Class");
  txtCollectionClassName.Move(75, 5565, 5640, 285);
  txtCollectionClassName.SetText("Name");
  txtCollectionClassName.SetTag("Collection Class Name");
  chkImplementsPublic.Move(75, 5910, 5640, 285);
  chkImplementsPublic.SetCaption(
      "Implements public item existence checker (the 'Exists' function)");
  txtDescription.Move(75, 6600, 5640, 285);
  txtDescription.SetText("Description");
  txtDescription.SetTag("Description");
  chkHeader.Move(75, 6945, 1380, 285);
  chkHeader.SetCaption("Header");
  chkHeader.SetValue(forms::vbChecked);
  btmOK.Move(75, 7290, 2805, 360);
  btmOK.SetCaption("OK");
  btmCancel.Move(2940, 7290, 1350, 360);
  btmCancel.SetCaption("Cancel");
  btmHelp.Move(4350, 7290, 1365, 360);
  btmHelp.SetCaption("Help");
}

void frmClassBuilder::Form_Load() {
  ProcGuard proc(kForm, "Form_Load");
  if (!proc.Step(10, [&] { LoadFrame(RicViewClassBuilder); })) return;
  if (!proc.Step(20, [&] { LoadParametr(); })) return;
  // The events of the loading step have rendered it; once more costs nothing and covers a
  // load that changed no control.
  proc.Step(30, [&] { ViewRTF(); });
}

void frmClassBuilder::LoadParametr() {
  ProcGuard proc(kForm, "LoadParametr");
  using builders::Setting;
  if (!proc.Step(10, [&] {
        txtCollectionClassName.SetText(
            vb::TextOf(Setting("txtCollectionClassName", vb::Variant("Name"))));
      }))
    return;
  if (!proc.Step(20, [&] {
        txtDescription.SetText(
            vb::TextOf(Setting("txtDescriptionClass", vb::Variant(std::string()))));
      }))
    return;
  if (!proc.Step(30, [&] {
        chkHeader.SetValue(vb::CInt(Setting("chkHeaderClass", vb::Variant(int32_t{1}))));
      }))
    return;
  // Emptying the list changes no item class: with no class module the stored name and
  // description stay.
  if (!proc.Step(40, [&] { ComBaseClass.Clear(); })) return;
  std::string classes;
  if (!proc.Step(50, [&] {
        if (VBInstance && VBInstance->ActiveVBProject())
          classes = mGlobals::GetProjectComponentType(VBInstance, kClassModule);
      }))
    return;
  if (!proc.Step(
          60, [&] { mFunctions::AddListInCombobox(ComBaseClass, builders::SplitList(classes)); }))
    return;
  proc.Step(70, [&] {
    if (ComBaseClass.ListCount() > 0) ComBaseClass.SetText(ComBaseClass.List(0));
  });
}

void frmClassBuilder::ComBaseClass_Click_Change() {
  ProcGuard proc(kForm, "ComBaseClass_Click_Change");
  const std::string item = ComBaseClass.Text();
  if (!proc.Step(10, [&] {
        const std::string suffix =
            vb::TextOf(builders::Setting("txtPrefixCollectionClassName", vb::Variant("S")));
        txtCollectionClassName.SetText(builders::CollectionClassName(item, suffix));
      }))
    return;
  if (!proc.Step(20, [&] { txtDescription.SetText(builders::CollectionClassDescription(item)); }))
    return;
  proc.Step(30, [&] { ViewRTF(); });
}

std::string frmClassBuilder::GeneratorTextClass(bool moduleHasOptionExplicit) {
  ProcGuard proc(kForm, "GeneratorTextClass");
  std::string text;
  proc.Step(10, [&] {
    builders::ClassInput in;
    in.prefix = vb::TextOf(builders::Setting("txtPrefixClass", vb::Variant("m_Col")));
    in.name = txtCollectionClassName.Text();
    in.itemClass = ComBaseClass.Text();
    in.exists = chkImplementsPublic.Value() == forms::vbChecked;
    in.moduleHasOptionExplicit = moduleHasOptionExplicit;
    in.head = builders::ReadHeader(chkHeader, txtDescription);
    text = builders::CollectionClassText(in);
  });
  return text;
}

void frmClassBuilder::ViewRTF() {
  ProcGuard proc(kForm, "ViewRTF");
  proc.Step(10, [&] {
    RicViewClassBuilder.SetTextRTF(
        mCodeConverter::MakeRTF(GeneratorTextClass(), RicViewClassBuilder.Font().Charset()));
  });
}

bool frmClassBuilder::CheckField() {
  ProcGuard proc(kForm, "CheckField");
  builders::CheckResult refusal;
  if (!proc.Step(10, [&] {
        const std::string item = ComBaseClass.Text();
        refusal = builders::CheckCollectionClass(txtCollectionClassName.Text(), item,
                                                 mGlobals::CheckComponentName(VBInstance, item));
      }))
    return false;
  return builders::Passes(*this, refusal);
}

void frmClassBuilder::WriteClassModule(const std::string& name, bool itemClass) {
  ProcGuard proc(kForm, "WriteClassModule");
  std::string added;
  if (!proc.Step(10, [&] { added = mGlobals::AddVbComponent(VBInstance, name, kClassModule); }))
    return;
  if (added.empty()) return;  // no active project
  bool declared = false;
  if (!proc.Step(20, [&] { declared = builders::DeclaresOptionExplicit(VBInstance, added); }))
    return;
  std::string text;
  if (!proc.Step(30, [&] {
        if (itemClass)
          text = declared ? std::string() : std::string("Option Explicit\r\n");
        else
          text = GeneratorTextClass(declared);
      }))
    return;
  proc.Step(40, [&] {
    mGlobals::InsertTextActiveVbComponent(VBInstance, added, text, 1, "", kClassModule, 0);
  });
}

void frmClassBuilder::btmOK_Click() {
  ProcGuard proc(kForm, "btmOK_Click");
  bool passed = false;
  if (!proc.Step(10, [&] { passed = CheckField(); }) || !passed) return;
  const std::string name = txtCollectionClassName.Text();
  const std::string item = ComBaseClass.Text();
  bool taken = false;
  std::string line;
  // A name a line of the project file gives (its file missing) or whose file it names is taken
  // as well: the project file would name it twice. No window shows that line, so the message
  // names it.
  if (!proc.Step(
          20, [&] { taken = mGlobals::ComponentNameTaken(VBInstance, name, kClassModule, &line); }))
    return;
  if (taken) {
    proc.Step(30, [&] {
      if (line.empty())
        mFunctions::myBreak(8, name, "", "");
      else
        vb::person().MsgBox(line, vb::vbExclamation, vb::App::Title());
    });
    return;
  }
  if (!proc.Step(40, [&] { WriteClassModule(name, false); })) return;
  // After the collection class: an item class of the same name finds it and adds nothing, and so
  // does one the project has already, loaded or only on a line of the project file.
  if (!proc.Step(50, [&] {
        if (!mGlobals::ComponentNameTaken(VBInstance, item, kClassModule))
          WriteClassModule(item, true);
      }))
    return;
  proc.Step(60, [&] {
    if (mConnect) mConnect->HideClassBuilder();
  });
}

}  // namespace zazav
