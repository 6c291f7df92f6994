/*
 * Builds the text of one procedure argument from check boxes, option buttons, a type list and two
 * text boxes, and shows it live in lblResult. Every control event ends in RebuildResult, which
 * asks GeneratorStrok for the text from the controls' values and their enabled states. The check
 * boxes run EnableControls first, because they decide which other controls count. Load restores
 * the placement and the stored settings, and activation fills the type list. OK checks the name,
 * leaves the text in Tag and hides the form, while Cancel leaves Tag empty.
 */
#include "builders/frm_argument_builder.h"

#include "builders/builder_frame.h"
#include "common/help_topics.h"
#include "common/warnings.h"
#include "platform/vb/strings.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
constexpr char kForm[] = "frmArgumentBuilder";
}  // namespace

frmArgumentBuilder::frmArgumentBuilder() : ToolFormWindow(kForm, FlagAtUnload::kLeaves) {
  // The three check boxes go through Check_Click because they change which other controls are
  // enabled; every other control only rebuilds the text.
  chkOptional.Click += [this] { Check_Click(); };
  chkParamArray.Click += [this] { Check_Click(); };
  chkArray.Click += [this] { Check_Click(); };
  OptByRef.Click += [this] { RebuildResult(); };
  OptByVal.Click += [this] { RebuildResult(); };
  ComType.Click += [this] { RebuildResult(); };
  txtName.Change += [this] { RebuildResult(); };
  txtDefaultValue.Change += [this] { RebuildResult(); };
  btmOK.Click += [this] { btmOK_Click(); };
  btmCansel.Click += [this] { btmCansel_Click(); };
  btmHelp.Click += [this] { btmHelp_Click(); };
}

frmArgumentBuilder::~frmArgumentBuilder() = default;

void frmArgumentBuilder::Design() {
  SetCaption("Argument Builder");
  SetMinButton(false);
  SetMaxButton(false);
  SetStartUpPosition(forms::vbStartUpOwner);
  SetClientSize(5250, 4275);
  C1EAll.Move(0, 0, 5250, 4275);
  lblResult.Move(90, 435, 5070, 285);
  lblResult.SetBorderStyle(1);
  lblResult.SetBackColor(static_cast<int32_t>(0x80000005));
  lblResult.SetTag("Result");
  chkOptional.Move(90, 1125, 1200, 285);
  chkOptional.SetCaption("Optional");
  OptByVal.Move(1350, 1125, 1245, 285);
  OptByVal.SetCaption("ByVal");
  OptByRef.Move(2655, 1125, 1230, 285);
  OptByRef.SetCaption("ByRef");
  chkParamArray.Move(3945, 1125, 1215, 285);
  chkParamArray.SetCaption("Param Array");
  ComType.Move(90, 1815, 2505, 315);
  ComType.SetStyle(forms::vbComboDropdownList);
  ComType.SetTag("Type");
  txtName.Move(90, 2505, 3795, 285);
  // txtName starts as "N", so the preview built during Form_Load already names an argument.
  txtName.SetText("N");
  txtName.SetTag("Name");
  chkArray.Move(3945, 2505, 1215, 285);
  chkArray.SetCaption("Array");
  txtDefaultValue.Move(90, 3195, 5070, 285);
  txtDefaultValue.SetTag("Default Value");
  btmOK.Move(90, 3825, 2505, 360);
  btmOK.SetCaption("OK");
  btmCansel.Move(2655, 3825, 1230, 360);
  btmCansel.SetCaption("Cansel");
  btmHelp.Move(3945, 3825, 1215, 360);
  btmHelp.SetCaption("Help");
}

void frmArgumentBuilder::Form_Load() {
  ProcGuard proc(kForm, "Form_Load");
  // Each step runs only if the one before it succeeded, so a failed step ends the load with the
  // later steps left undone.
  if (!proc.Step(10, [&] { RestorePlacement(); })) return;
  if (!proc.Step(20, [&] { LoadParametr(); })) return;
  if (!proc.Step(30, [&] { RebuildResult(); })) return;
  proc.Step(40, [&] { C1EAll.Refresh(); });
}

void frmArgumentBuilder::Form_Activate() {
  ProcGuard proc(kForm, "Form_Activate");
  if (!proc.Step(10, [&] { PutBackPlacement(); })) return;
  // The first type is selected, and its Click shows the result.
  proc.Step(20, [&] { mFunctions::AddListInCombobox(ComType, tableType_); });
}

void frmArgumentBuilder::UnloadSteps(int16_t&) {
  // OK and Cancel save the placement; the unload only lets go of it.
  ProcGuard proc(kForm, "Form_Unload");
}

void frmArgumentBuilder::LoadParametr() {
  ProcGuard proc(kForm, "LoadParametr");
  if (!proc.Step(10, [&] {
        // A missing setting gives 1, so Optional starts checked when nothing was saved.
        chkOptional.SetValue(vb::CInt(builders::Setting("chkOptional", vb::Variant(int32_t{1}))));
      }))
    return;
  // Both true leaves ByVal selected: it is set second.
  if (!proc.Step(20, [&] {
        if (vb::CBool(builders::Setting("OptByRef", vb::Variant(int32_t{1}))))
          OptByRef.SetValue(true);
      }))
    return;
  if (!proc.Step(30, [&] {
        if (vb::CBool(builders::Setting("OptByVal", vb::Variant(int32_t{0}))))
          OptByVal.SetValue(true);
      }))
    return;
  // This runs after the three settings so that the enabled states match the loaded check box and
  // option buttons.
  proc.Step(40, [&] { EnableControls(); });
}

// Only the three check boxes decide enabling here; chkArray and txtName are never enabled or
// disabled by this method.
void frmArgumentBuilder::EnableControls() {
  const auto e = builders::EnableArgumentControls(chkArray.Value() == forms::vbChecked,
                                                  chkParamArray.Value() == forms::vbChecked,
                                                  chkOptional.Value() == forms::vbChecked);
  chkOptional.SetEnabled(e.optional);
  OptByRef.SetEnabled(e.byRef);
  OptByVal.SetEnabled(e.byVal);
  chkParamArray.SetEnabled(e.paramArray);
  ComType.SetEnabled(e.type);
  txtDefaultValue.SetEnabled(e.defaultValue);
}

// Each control's enabled state is passed beside its value, so ArgumentText works from both. This
// is why the enabling must be current before the text is read.
std::string frmArgumentBuilder::GeneratorStrok() {
  builders::ArgumentInput in;
  in.optional = chkOptional.Value() == forms::vbChecked;
  in.byRef = OptByRef.Value();
  in.byVal = OptByVal.Value();
  in.paramArray = chkParamArray.Value() == forms::vbChecked;
  in.array = chkArray.Value() == forms::vbChecked;
  in.type = ComType.Text();
  in.name = txtName.Text();
  in.defaultValue = txtDefaultValue.Text();
  builders::ArgumentEnabling enabled;
  enabled.optional = chkOptional.Enabled();
  enabled.byRef = OptByRef.Enabled();
  enabled.byVal = OptByVal.Enabled();
  enabled.paramArray = chkParamArray.Enabled();
  enabled.type = ComType.Enabled();
  enabled.defaultValue = txtDefaultValue.Enabled();
  return builders::ArgumentText(in, enabled);
}

void frmArgumentBuilder::RebuildResult() {
  ProcGuard proc(kForm, "RebuildResult");
  proc.Step(10, [&] { lblResult.SetCaption(GeneratorStrok()); });
}

void frmArgumentBuilder::Check_Click() {
  ProcGuard proc(kForm, "Check_Click");
  // EnableControls must come before RebuildResult because GeneratorStrok reads Enabled(). In the
  // other order the preview would follow the previous enabling.
  if (!proc.Step(10, [&] { EnableControls(); })) return;
  if (!proc.Step(20, [&] { RebuildResult(); })) return;
  proc.Step(30, [&] { C1EAll.Refresh(); });
}

// Only the name is checked. builders::Passes gets the form along with the refusal, and a failure
// of the check step itself counts as not passed.
bool frmArgumentBuilder::CheckField() {
  ProcGuard proc(kForm, "CheckField");
  builders::CheckResult refusal;
  if (!proc.Step(10, [&] { refusal = builders::CheckName(txtName.Text(), "Name", "txtName"); }))
    return false;
  return builders::Passes(*this, refusal);
}

void frmArgumentBuilder::btmOK_Click() {
  ProcGuard proc(kForm, "btmOK_Click");
  bool passed = false;
  // A check that failed to run, or one that ran and refused, leaves the dialog open with Tag
  // unchanged.
  if (!proc.Step(10, [&] { passed = CheckField(); }) || !passed) return;
  // Tag is what the caller reads after the modal show. The form is only hidden here, and the
  // caller unloads it.
  if (!proc.Step(20, [&] { SetTag(GeneratorStrok()); })) return;
  if (!proc.Step(30, [&] { SavePlacement(); })) return;
  proc.Step(40, [&] { Hide(); });
}

void frmArgumentBuilder::btmCansel_Click() {
  ProcGuard proc(kForm, "btmCansel_Click");
  if (!proc.Step(10, [&] { SavePlacement(); })) return;
  // An empty Tag tells the caller that nothing was built.
  if (!proc.Step(20, [&] { SetTag(""); })) return;
  proc.Step(30, [&] { Hide(); });
}

void frmArgumentBuilder::btmHelp_Click() {
  ProcGuard proc(kForm, "btmHelp_Click");
  // The argument builder opens the Procedure Builder's help topic.
  proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix(std::string("Procedure_Builder.htm")); });
}

}  // namespace zazav
