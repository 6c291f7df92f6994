/*
 * Dialog that builds the text of one enum member from a prefix, a name and an initial value, and
 * keeps a preview label current as each box changes. Load restores the window placement and the
 * stored prefix, then fills the preview. OK checks the prefix and name, stores the built text in
 * the form's Tag and hides the form; Cancel empties Tag before hiding. Each handler runs its work
 * as numbered ProcGuard steps and stops at the first step that fails.
 */
#include "builders/frm_parameter_enum.h"

#include "builders/builder_frame.h"
#include "builders/builder_text.h"
#include "common/help_topics.h"
#include "platform/vb/strings.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
constexpr char kForm[] = "frmParameterEnum";
}  // namespace

frmParameterEnum::frmParameterEnum() : ToolFormWindow(kForm, FlagAtUnload::kLeaves) {
  // Each edit box rebuilds the preview, so the label follows the text that OK would store.
  txtPrefix.Change += [this] { RebuildResult(); };
  txtName.Change += [this] { RebuildResult(); };
  txtDefaultValue.Change += [this] { RebuildResult(); };
  btmOK.Click += [this] { btmOK_Click(); };
  btmCancel.Click += [this] { btmCancel_Click(); };
  btmHelp.Click += [this] { btmHelp_Click(); };
}

frmParameterEnum::~frmParameterEnum() = default;

void frmParameterEnum::Design() {
  SetCaption("Create Parameter for Enum");
  SetMinButton(false);
  SetMaxButton(false);
  SetStartUpPosition(forms::vbStartUpOwner);
  SetClientSize(5955, 2265);
  C1EAll.Move(0, 0, 5955, 2265);
  lblResult.Move(90, 435, 5775, 285);
  lblResult.SetBorderStyle(1);
  lblResult.SetBackColor(static_cast<int32_t>(0x80000005));
  lblResult.SetTag("Result");
  txtPrefix.Move(90, 1125, 1155, 285);
  txtPrefix.SetTag("Prefix");
  txtName.Move(1305, 1125, 2340, 285);
  txtName.SetText("N");
  txtName.SetTag("Name");
  txtDefaultValue.Move(3705, 1125, 2160, 285);
  txtDefaultValue.SetTag("Init Value");
  btmOK.Move(90, 1815, 3555, 360);
  btmOK.SetCaption("OK");
  btmCancel.Move(3705, 1815, 1035, 360);
  btmCancel.SetCaption("Cancel");
  btmHelp.Move(4800, 1815, 1065, 360);
  btmHelp.SetCaption("Help");
}

void frmParameterEnum::Form_Load() {
  ProcGuard proc(kForm, "Form_Load");
  if (!proc.Step(10, [&] { RestorePlacement(); })) return;
  if (!proc.Step(20, [&] {
        // The prefix comes from the stored setting txtPrefixEnum, or "nn_" when none is stored.
        txtPrefix.SetText(vb::TextOf(builders::Setting("txtPrefixEnum", vb::Variant("nn_"))));
      }))
    return;
  // Built here so the label shows the restored prefix together with the default name "N".
  proc.Step(30, [&] { RebuildResult(); });
}

void frmParameterEnum::UnloadSteps(int16_t&) {
  ProcGuard proc(kForm, "Form_Unload");
  // The placement is kept whichever way the dialog closed.
  proc.Step(10, [&] { SavePlacement(); });
}

std::string frmParameterEnum::GeneratorStrok() {
  return builders::EnumMemberText(txtPrefix.Text(), txtName.Text(), txtDefaultValue.Text());
}

void frmParameterEnum::RebuildResult() {
  ProcGuard proc(kForm, "RebuildResult");
  proc.Step(10, [&] { lblResult.SetCaption(GeneratorStrok()); });
}

bool frmParameterEnum::CheckField() {
  ProcGuard proc(kForm, "CheckField");
  builders::CheckResult refusal;
  if (!proc.Step(10,
                 [&] { refusal = builders::CheckEnumMember(txtPrefix.Text(), txtName.Text()); }))
    return false;
  // A check step that fails returns false without consulting Passes, so OK goes no further.
  return builders::Passes(*this, refusal);
}

void frmParameterEnum::btmOK_Click() {
  ProcGuard proc(kForm, "btmOK_Click");
  bool passed = false;
  // When the check step fails or the fields do not pass, the dialog stays open and Tag keeps its
  // value.
  if (!proc.Step(10, [&] { passed = CheckField(); }) || !passed) return;
  // The text goes into Tag before Hide, because the caller reads Tag once the modal show returns.
  if (!proc.Step(20, [&] { SetTag(GeneratorStrok()); })) return;
  proc.Step(30, [&] { Hide(); });
}

void frmParameterEnum::btmCancel_Click() {
  ProcGuard proc(kForm, "btmCancel_Click");
  // An empty Tag tells the caller that nothing was built.
  if (!proc.Step(10, [&] { SetTag(""); })) return;
  proc.Step(20, [&] { Hide(); });
}

void frmParameterEnum::btmHelp_Click() {
  ProcGuard proc(kForm, "btmHelp_Click");
  proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix(std::string("Create_Enum.htm")); });
}

}  // namespace zazav
