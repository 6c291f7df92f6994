/*
 * Dialog that assembles a Sub or Function skeleton from combo boxes, a name, an argument list and
 * a header option, and renders the generated code as RTF in a preview box after every change. Load
 * makes a CSQLDataType, reads the type list through it, fills the combos from stored settings,
 * lists the modules and draws the first preview. Inputs gathers the controls into one
 * ProcedureInput, which both the preview text and the OK check read. Arguments come from an
 * Argument Builder made on first use, and OK hands the check, the text, the chosen module and the
 * header flag to the shared frame.
 */
#include "builders/frm_procedure_builder.h"

#include "common/code_converter.h"
#include "common/sql_data_type.h"
#include "common/warnings.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
constexpr char kForm[] = "frmProcedureBuilder";
}  // namespace

frmProcedureBuilder::frmProcedureBuilder()
    : BuilderForm(kForm, {1, 6, &AddinObject::HideProcedureBuilder, "Procedure_Builder.htm"}) {
  // One render handler is shared by every control that only changes the generated text, so each
  // such edit redraws the preview.
  const auto render = [this] { ViewRTF(); };
  ComStatic.Click += render;
  ComAccessibility.Click += render;
  ComModule.Click += render;
  ComReturnValueType.Click += render;
  chkHeader.Click += render;
  txtName.Change += render;
  txtDescription.Change += render;
  // Type also enables or disables the return-type box, so it has its own handler that renders
  // afterwards.
  ComType.Click += [this] { ComType_Click(); };
  btmAdd.Click += [this, render] {
    AddFromDialog(
        ArgumentBuilder(), ListProcedureArguments,
        [this] { ArgumentBuilder().TableType(typeList_); }, render);
  };
  // Del, Up and Down each apply one list operation to the argument list through ListStep, with
  // render passed so that the preview is redrawn.
  btmDel.Click += [this, render] { ListStep(ListProcedureArguments, &builders::ListDel, render); };
  btmMoveUp.Click +=
      [this, render] { ListStep(ListProcedureArguments, &builders::ListUp, render); };
  btmMoweDown.Click +=
      [this, render] { ListStep(ListProcedureArguments, &builders::ListDown, render); };
  btmOK.Click += [this] {
    // The check and text callbacks are passed as lambdas, and the module name and header flag are
    // read when the click happens, so all four reflect the controls at click time.
    FrameOk([this] { return CheckField(); }, [this] { return GeneratorTextMethod(); },
            ComModule.Text(), chkHeader.Value() == forms::vbChecked);
  };
  btmCancel.Click += [this] { FrameCancel(); };
  btmHelp.Click += [this] { FrameHelp(); };
}

frmProcedureBuilder::~frmProcedureBuilder() = default;

void frmProcedureBuilder::Design() {
  SetCaption("Procedure Builder");
  SetMinButton(false);
  SetClientSize(5790, 7935);
  C1EAll.Move(0, 0, 5790, 7935);
  // Each tagged field has a band above it where the panel draws its caption.
  RicViewProcedureBuilder.Move(75, 75, 5640, 2505);
  ComStatic.Move(75, 2925, 1365, 315);
  ComStatic.SetStyle(forms::vbComboDropdownList);
  ComStatic.SetTag("Static");
  ComAccessibility.Move(1500, 2925, 1365, 315);
  ComAccessibility.SetStyle(forms::vbComboDropdownList);
  ComAccessibility.SetTag("Accessibility");
  ComType.Move(2925, 2925, 2790, 315);
  ComType.SetStyle(forms::vbComboDropdownList);
  ComType.SetTag("Type");
  txtName.Move(75, 3585, 5640, 285);
  txtName.SetText("Name");
  txtName.SetTag("Name");
  ListProcedureArguments.Move(75, 4215, 4470, 1230);
  ListProcedureArguments.SetTag("Procedure Arguments");
  btmAdd.Move(4605, 4215, 1110, 285);
  btmAdd.SetCaption("Add");
  btmDel.Move(4605, 4530, 1110, 285);
  btmDel.SetCaption("Del");
  btmMoveUp.Move(4605, 4845, 1110, 285);
  btmMoveUp.SetCaption("Up");
  btmMoweDown.Move(4605, 5160, 1110, 285);
  btmMoweDown.SetCaption("Down");
  ComReturnValueType.Move(75, 5790, 5640, 315);
  ComReturnValueType.SetStyle(forms::vbComboDropdownList);
  ComReturnValueType.SetTag("Return Value Type");
  txtDescription.Move(75, 6450, 4245, 285);
  txtDescription.SetText("Description");
  txtDescription.SetTag("Description");
  chkHeader.Move(4380, 6450, 1335, 285);
  chkHeader.SetCaption("Header");
  // This checked state is only the design default; LoadParametr replaces it with the stored
  // chkHeaderProcedure value.
  chkHeader.SetValue(forms::vbChecked);
  ComModule.Move(75, 7080, 5640, 315);
  ComModule.SetStyle(forms::vbComboDropdownList);
  ComModule.SetTag("Module");
  btmOK.Move(75, 7500, 2790, 360);
  btmOK.SetCaption("OK");
  btmCancel.Move(2925, 7500, 1395, 360);
  btmCancel.SetCaption("Cancel");
  btmHelp.Move(4380, 7500, 1335, 360);
  btmHelp.SetCaption("Help");
}

void frmProcedureBuilder::Form_Load() {
  ProcGuard proc(kForm, "Form_Load");
  if (!proc.Step(10, [&] { LoadFrame(RicViewProcedureBuilder); })) return;
  // The data-type object must exist before LoadParametr, which reads the member types through it;
  // UnloadSteps releases it.
  if (!proc.Step(20, [&] { dataType_ = std::make_unique<CSQLDataType>(); })) return;
  if (!proc.Step(30, [&] { LoadParametr(); })) return;
  if (!proc.Step(40, [&] { LoadModuleList(ComModule); })) return;
  // The first preview is drawn only after every combo has been filled from the settings.
  if (!proc.Step(50, [&] { ViewRTF(); })) return;
  proc.Step(60, [&] { C1EAll.Refresh(); });
}

void frmProcedureBuilder::UnloadSteps(int16_t& cancel) {
  // The base unload runs first, then the data-type object is released; the next load makes a new
  // one.
  BuilderForm::UnloadSteps(cancel);
  dataType_.reset();
}

void frmProcedureBuilder::LoadParametr() {
  ProcGuard proc(kForm, "LoadParametr");
  using builders::Setting;
  using builders::TextList;
  // An empty-string Variant is the default for settings whose combos start with no choice.
  const vb::Variant none{std::string()};
  // Kept in typeList_, which the header notes may be Null, because both the return-type combo and
  // the Argument Builder use it.
  if (!proc.Step(10, [&] { typeList_ = builders::MemberTypes(dataType_).GetAllType("(None)"); }))
    return;
  if (!proc.Step(20, [&] {
        mFunctions::AddListInCombobox(ComStatic, TextList({"", "Static"}),
                                      Setting("ComStaticProcedure", none));
      }))
    return;
  if (!proc.Step(30, [&] {
        mFunctions::AddListInCombobox(ComAccessibility,
                                      TextList({"", "Public", "Private", "Friend"}),
                                      Setting("ComAccessibilityProcedure", none));
      }))
    return;
  if (!proc.Step(40, [&] {
        // Type falls back to Sub when no setting is stored.
        mFunctions::AddListInCombobox(ComType, TextList({"Function", "Sub"}),
                                      Setting("ComTypeProcedure", vb::Variant("Sub")));
      }))
    return;
  if (!proc.Step(50, [&] {
        mFunctions::AddListInCombobox(
            ComReturnValueType, typeList_,
            Setting("ComReturnValueTypeProcedure", vb::Variant("(None)")));
      }))
    return;
  if (!proc.Step(60, [&] {
        txtDescription.SetText(vb::TextOf(Setting("txtDescriptionProcedure", none)));
      }))
    return;
  if (!proc.Step(70, [&] {
        // chkHeaderProcedure defaults to 1, a checked box, and is converted to an integer for
        // SetValue.
        chkHeader.SetValue(vb::CInt(Setting("chkHeaderProcedure", vb::Variant(int32_t{1}))));
      }))
    return;
  proc.Step(80,
            [&] { ComReturnValueType.SetEnabled(builders::ReturnTypeEnabled(ComType.Text())); });
}

builders::ProcedureInput frmProcedureBuilder::Inputs() {
  builders::ProcedureInput in;
  in.accessibility = ComAccessibility.Text();
  in.staticWord = ComStatic.Text();
  in.type = ComType.Text();
  in.name = txtName.Text();
  // Only the list's items are taken, in their current order, which Up and Down rearrange.
  in.arguments = builders::ReadList(ListProcedureArguments).items;
  in.returnType = ComReturnValueType.Text();
  in.head = builders::ReadHeader(chkHeader, txtDescription);
  return in;
}

std::string frmProcedureBuilder::GeneratorTextMethod() {
  ProcGuard proc(kForm, "GeneratorTextMethod");
  std::string text;
  // If the step fails, text stays empty, and both the preview and OK receive an empty string.
  proc.Step(10, [&] { text = builders::ProcedureText(Inputs()); });
  return text;
}

void frmProcedureBuilder::ViewRTF() {
  ProcGuard proc(kForm, "ViewRTF");
  proc.Step(10, [&] {
    RicViewProcedureBuilder.SetTextRTF(
        mCodeConverter::MakeRTF(GeneratorTextMethod(), RicViewProcedureBuilder.Font().Charset()));
  });
}

bool frmProcedureBuilder::CheckField() {
  ProcGuard proc(kForm, "CheckField");
  builders::CheckResult refusal;
  // CheckProcedure reads the same inputs that produce the text, so it judges the text that OK
  // would write.
  if (!proc.Step(10, [&] { refusal = builders::CheckProcedure(Inputs()); })) return false;
  return builders::Passes(*this, refusal);
}

void frmProcedureBuilder::ComType_Click() {
  ProcGuard proc(kForm, "ComType_Click");
  if (!proc.Step(
          10, [&] { ComReturnValueType.SetEnabled(builders::ReturnTypeEnabled(ComType.Text())); }))
    return;
  if (!proc.Step(20, [&] { ViewRTF(); })) return;
  if (!proc.Step(30, [&] { C1EAll.Refresh(); })) return;
  proc.Step(40, [&] { Refresh(); });
}

frmArgumentBuilder& frmProcedureBuilder::ArgumentBuilder() {
  // The Argument Builder is created on first use and kept for the life of this form, so every Add
  // reuses one instance.
  if (!argumentBuilder_) argumentBuilder_ = std::make_unique<frmArgumentBuilder>();
  return *argumentBuilder_;
}

}  // namespace zazav
