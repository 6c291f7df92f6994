/*
 * Dialog that builds a property with its member variable and optional Get and Let/Set procedures,
 * and previews the generated code as RTF after each change. Load reads a type table whose rows
 * pair a type name with a prefix, fills the value-type combo with the names and the other controls
 * from stored settings, then lists the modules and draws the preview. Picking a type or editing
 * the name rewrites the member variable from the selected row's prefix and the name. Inputs
 * gathers everything into a PropertyInput that the preview, the OK check and the written text
 * share.
 */
#include "builders/frm_property_builder.h"

#include "common/code_converter.h"
#include "common/sql_data_type.h"
#include "common/warnings.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
constexpr char kForm[] = "frmPropertyBuilder";
}  // namespace

frmPropertyBuilder::frmPropertyBuilder()
    : BuilderForm(kForm, {2, 8, &AddinObject::HidePropertyBuilder, "Property_Builder.htm"}) {
  // Controls that only change the generated text just redraw the preview.
  const auto render = [this] { ViewTextRichtextboxWindow(); };
  ComAccessibility.Click += render;
  ComStatic.Click += render;
  chkGet.Click += render;
  chkLetSet.Click += render;
  chkHeader.Click += render;
  ComModule.Click += render;
  txtMemberVariable.Change += render;
  txtDescription.Change += render;
  // Type and name changes recompute the member variable first, so the redrawn preview already
  // shows the new variable.
  const auto follow = [this] {
    SetMemberVariable();
    ViewTextRichtextboxWindow();
  };
  ComValueType.Click += follow;
  txtName.Change += follow;
  btmOK.Click += [this] {
    // OK writes the Whole of the property texts, the same text the preview shows, to the chosen
    // module.
    FrameOk([this] { return CheckField(); }, [this] { return GeneratorTextProperty().Whole(); },
            ComModule.Text(), chkHeader.Value() == forms::vbChecked);
  };
  btmCancel.Click += [this] { FrameCancel(); };
  btmHelp.Click += [this] { FrameHelp(); };
}

frmPropertyBuilder::~frmPropertyBuilder() = default;

void frmPropertyBuilder::Design() {
  SetCaption("Property Builder");
  SetMinButton(false);
  SetClientSize(5790, 7725);
  C1EAll.Move(0, 0, 5790, 7725);
  RicViewPropertyBuilder.Move(75, 75, 5640, 3405);
  ComAccessibility.Move(75, 3885, 1365, 315);
  ComAccessibility.SetStyle(forms::vbComboDropdownList);
  ComAccessibility.SetTag("Accessibility");
  ComStatic.Move(1500, 3885, 1365, 315);
  ComStatic.SetStyle(forms::vbComboDropdownList);
  ComStatic.SetTag("Static");
  chkGet.Move(3270, 3885, 1020, 285);
  chkGet.SetCaption("Get");
  // Get and Let/Set start checked here, but LoadParametr replaces both with their stored settings.
  chkGet.SetValue(forms::vbChecked);
  chkLetSet.Move(4350, 3885, 1365, 285);
  chkLetSet.SetCaption("Let/Set");
  chkLetSet.SetValue(forms::vbChecked);
  txtName.Move(75, 4575, 2790, 285);
  txtName.SetText("Name");
  txtName.SetTag("Name");
  ComValueType.Move(3270, 4575, 2445, 315);
  ComValueType.SetStyle(forms::vbComboDropdownList);
  ComValueType.SetTag("Value Type");
  txtMemberVariable.Move(75, 5265, 2790, 285);
  txtMemberVariable.SetText("MemberVariable");
  txtMemberVariable.SetTag("Member Variable");
  txtDescription.Move(75, 5955, 4215, 285);
  txtDescription.SetText("Description");
  txtDescription.SetTag("Description");
  chkHeader.Move(4350, 5955, 1365, 285);
  chkHeader.SetCaption("Header");
  chkHeader.SetValue(forms::vbChecked);
  // A component's name may have 40 characters: the module list takes its row's whole width so
  // that the name picked shows whole (half the row cuts it).
  ComModule.Move(75, 6645, 5640, 315);
  ComModule.SetStyle(forms::vbComboDropdownList);
  ComModule.SetTag("Module");
  btmOK.Move(75, 7305, 2790, 345);
  btmOK.SetCaption("OK");
  btmCancel.Move(2925, 7305, 1365, 345);
  btmCancel.SetCaption("Cancel");
  btmHelp.Move(4350, 7305, 1365, 345);
  btmHelp.SetCaption("Help");
}

void frmPropertyBuilder::Form_Load() {
  ProcGuard proc(kForm, "Form_Load");
  if (!proc.Step(10, [&] { LoadFrame(RicViewPropertyBuilder); })) return;
  // The data-type object must exist before LoadParametr reads the type table through it;
  // UnloadSteps releases it.
  if (!proc.Step(20, [&] { dataType_ = std::make_unique<CSQLDataType>(); })) return;
  if (!proc.Step(30, [&] { LoadParametr(); })) return;
  if (!proc.Step(40, [&] { LoadModuleList(ComModule); })) return;
  proc.Step(50, [&] { ViewTextRichtextboxWindow(); });
}

void frmPropertyBuilder::UnloadSteps(int16_t& cancel) {
  BuilderForm::UnloadSteps(cancel);
  dataType_.reset();
}

void frmPropertyBuilder::LoadParametr() {
  ProcGuard proc(kForm, "LoadParametr");
  using builders::Setting;
  using builders::TextList;
  const vb::Variant none{std::string()};
  std::vector<std::string> names;
  if (!proc.Step(10, [&] {
        // Column 0 of each row is the type name shown in the combo and column 1 is the prefix that
        // SelectedPrefix reads; a table that is not an array leaves the combo with no names.
        typeTable_ = builders::MemberTypes(dataType_).GetAllTypeMemberVariable("");
        if (typeTable_.IsArray()) {
          const vb::Array& rows = typeTable_.GetArray();
          // Names are added in row order so that a combo index can be used as a row index in
          // SelectedPrefix.
          for (int32_t r = rows.LBound(1); r <= rows.UBound(1); ++r)
            names.push_back(vb::TextOf(rows(r, 0)));
        }
      }))
    return;
  if (!proc.Step(20, [&] {
        mFunctions::AddListInCombobox(ComStatic, TextList({"", "Static"}),
                                      Setting("ComStaticProperty", none));
      }))
    return;
  if (!proc.Step(30, [&] {
        mFunctions::AddListInCombobox(ComAccessibility,
                                      TextList({"", "Public", "Private", "Friend"}),
                                      Setting("ComAccessibilityProperty", none));
      }))
    return;
  // Selecting the stored type sets the member variable before the dialog shows.
  if (!proc.Step(40, [&] {
        mFunctions::AddListInCombobox(ComValueType, TextList(names),
                                      Setting("ComValueTipeProperty", vb::Variant("Boolean")));
      }))
    return;
  if (!proc.Step(50,
                 [&] { chkGet.SetValue(vb::CInt(Setting("chkGet", vb::Variant(int32_t{1})))); }))
    return;
  if (!proc.Step(
          60, [&] { chkLetSet.SetValue(vb::CInt(Setting("chkLetSet", vb::Variant(int32_t{1})))); }))
    return;
  if (!proc.Step(
          70, [&] { txtDescription.SetText(vb::TextOf(Setting("txtDescriptionProperty", none))); }))
    return;
  proc.Step(80, [&] {
    chkHeader.SetValue(vb::CInt(Setting("chkHeaderProperty", vb::Variant(int32_t{1}))));
  });
}

std::string frmPropertyBuilder::SelectedPrefix(bool selectedOnly) {
  // Without a table there is no prefix for any selection.
  if (!typeTable_.IsArray()) return "";
  const vb::Array& rows = typeTable_.GetArray();
  int32_t row = ComValueType.ListIndex();
  // With nothing selected, ListIndex is -1: selectedOnly then yields "", otherwise the first row's
  // prefix is used, for example rows(0, 1) when the lower bound is 0.
  if (row < 0) {
    if (selectedOnly) return "";
    row = rows.LBound(1);
  }
  // An index past the last row, as when the combo holds more entries than the table has rows,
  // yields "".
  if (row > rows.UBound(1)) return "";
  return vb::TextOf(rows(row, 1));
}

void frmPropertyBuilder::SetMemberVariable() {
  ProcGuard proc(kForm, "SetMemberVariable");
  // With no type selected there is no prefix to follow: the box keeps its text.
  proc.Step(10, [&] {
    if (ComValueType.ListIndex() < 0) return;
    txtMemberVariable.SetText(
        builders::PropertyMemberVariable(SelectedPrefix(true), txtName.Text()));
  });
}

builders::PropertyInput frmPropertyBuilder::Inputs() {
  builders::PropertyInput in;
  in.accessibility = ComAccessibility.Text();
  in.staticWord = ComStatic.Text();
  in.name = txtName.Text();
  in.type = ComValueType.Text();
  in.memberVariable = txtMemberVariable.Text();
  // The argument is built even when no type is selected, and then uses the first row's prefix.
  in.argument = builders::PropertyArgument(SelectedPrefix(false));
  in.get = chkGet.Value();
  in.letSet = chkLetSet.Value();
  in.head = builders::ReadHeader(chkHeader, txtDescription);
  return in;
}

builders::PropertyTexts frmPropertyBuilder::GeneratorTextProperty() {
  ProcGuard proc(kForm, "GeneratorTextProperty");
  builders::PropertyTexts texts;
  // If the step fails, texts stays default-constructed and the preview and OK receive that.
  proc.Step(10, [&] { texts = builders::PropertyText(Inputs()); });
  return texts;
}

void frmPropertyBuilder::ViewTextRichtextboxWindow() {
  ProcGuard proc(kForm, "ViewTextRichtextboxWindow");
  proc.Step(10, [&] {
    RicViewPropertyBuilder.SetTextRTF(mCodeConverter::MakeRTF(
        GeneratorTextProperty().Whole(), RicViewPropertyBuilder.Font().Charset()));
  });
}

bool frmPropertyBuilder::CheckField() {
  ProcGuard proc(kForm, "CheckField");
  builders::CheckResult refusal;
  // The check reads the same Inputs as the generated text; if the check step itself fails, OK is
  // refused.
  if (!proc.Step(10, [&] { refusal = builders::CheckProperty(Inputs()); })) return false;
  return builders::Passes(*this, refusal);
}

}  // namespace zazav
