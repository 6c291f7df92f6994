/*
 * Lays out the removal form, fills its scope box from the active project's scope list, and hands
 * the chosen entry to RunRemoveErrorHandlerCode on Begin. Form_Load restores the placement, clears
 * and refills the box, selects its first entry and greys Begin when no text is left. Begin first
 * needs SchemesReady and SetRunNames to succeed, then hides the form and runs the removal. Each
 * method returns at the first guarded step that reports false.
 */
#include "errhandler/frm_remove_error_handler_code.h"

#include <string>

#include "common/help_topics.h"
#include "common/scope_list.h"
#include "common/warnings.h"
#include "errhandler/dialog_steps.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

constexpr const char* kObject = "frmRemoveErrorHandlerCode";
// The scope box takes an entry whose name has 40 characters, as long as a component's name can
// be, whole in its fixed-pitch font: 60 characters. A narrower box scrolls the entry's start, its
// scope, out of sight.
constexpr int32_t kBoxLeft = 1575, kBoxWidth = 7050;
// The box's right edge plus a 90-twip margin: 1575 + 7050 + 90 = 8715.
constexpr int32_t kDesignWidth = kBoxLeft + kBoxWidth + 90, kDesignHeight = 1440;

}  // namespace

frmRemoveErrorHandlerCode::frmRemoveErrorHandlerCode()
    : ToolFormWindow(kObject, FlagAtUnload::kClears) {
  btmBegin.Click += [this] { btmBegin_Click(); };
  btmCancel.Click += [this] { btmCancel_Click(); };
  btmHelp.Click += [this] { btmHelp_Click(); };
}

frmRemoveErrorHandlerCode::~frmRemoveErrorHandlerCode() = default;

void frmRemoveErrorHandlerCode::Design() {
  SetCaption("Remove Error Handler Code");
  SetBorderStyle(forms::vbSizable);
  SetMinButton(false);
  SetMaxButton(false);
  SetClientSize(kDesignWidth, kDesignHeight);
  C1EAll.Move(0, 0, kDesignWidth, kDesignHeight);
  ComRemoveFrom.SetStyle(forms::vbComboDropdown);
  ComRemoveFrom.Move(kBoxLeft, 360, kBoxWidth, 345);
  ComRemoveFrom.SetTag("Remove From");
  ComRemoveFrom.SetFont(forms::StdFont("Courier New", 9));
  const forms::StdFont buttons = forms::StdFont("MS Sans Serif", 8.25);
  const struct {
    forms::CommandButton* button;
    int32_t left, width;
    const char* caption;
  } layout[] = {{&btmCancel, 90, 1425, "Cancel"},
                {&btmBegin, 1575, 2490, "Begin >>"},
                {&btmHelp, kBoxLeft + kBoxWidth - 1425, 1425, "Help"}};
  // Help is right-aligned with the scope box: its left is 1575 + 7050 − 1425 = 7200, so it ends at
  // 8625, the box's right edge. All three buttons sit at top 990, below the box, which ends at 360
  // + 345 = 705.
  for (const auto& b : layout) {
    b.button->Move(b.left, 990, b.width, 360);
    b.button->SetCaption(b.caption);
    b.button->SetFont(buttons);
  }
}

void frmRemoveErrorHandlerCode::Form_Load() {
  ProcGuard proc(kObject, "Form_Load");
  if (!proc.Step(10, [&] { RestorePlacement(); })) return;
  if (!proc.Step(20, [&] {
        // The box is a dropdown combo whose text can be typed, so both its list and its text are
        // reset before the refill.
        ComRemoveFrom.Clear();
        ComRemoveFrom.SetText("");
      }))
    return;
  std::string scopes;
  if (!proc.Step(30, [&] {
        scopes = mFormatText::GetProjectForFormated(VBInstance);
        mFunctions::AddListInCombobox(ComRemoveFrom, mFunctions::SplitList(scopes));
      }))
    return;
  if (!proc.Step(40, [&] {
        // The first scope is preselected so Begin has a target without a choice.
        if (ComRemoveFrom.ListCount() > 0) ComRemoveFrom.SetText(ComRemoveFrom.List(0));
      }))
    return;
  proc.Step(50, [&] {
    // Begin stays greyed for the rest of the form's life; nothing in this file enables it again.
    if (ComRemoveFrom.Text().empty()) btmBegin.SetEnabled(false);
  });
}

void frmRemoveErrorHandlerCode::btmBegin_Click() {
  namespace eh = mInsertErrorHandlerCode;
  ProcGuard proc(kObject, "btmBegin_Click");
  // Returning here skips the close below, so the form stays open.
  if (!SchemesReady()) return;
  // The form is closed on every way out, an aborted step included: a form left hidden would
  // keep the commands greyed.
  std::shared_ptr<vbide::VBProject> project;
  // Hide and DoEvents run before the removal, so the form is gone from the screen while the run's
  // progress window shows.
  const bool ran = SetRunNames(proc, VBInstance, project) && proc.Step(40, [&] {
    Hide();
    win::DoEvents();
  }) && proc.Step(50, [&] {
    // project is the one SetRunNames filled in.
    eh::RunRemoveErrorHandlerCode(vbide::Need(project).VBComponents(), ComRemoveFrom.Text());
  });
  (void)ran;
  // After an abort the guard takes no further steps; the close runs all the same.
  if (mConnect) ResumeNext([&] { mConnect->HideRemoveErrorHandlerCode(); });
}

void frmRemoveErrorHandlerCode::btmCancel_Click() {
  ProcGuard proc(kObject, "btmCancel_Click");
  // Without mConnect, Cancel leaves the form as it is.
  proc.Step(10, [&] {
    if (mConnect) mConnect->HideRemoveErrorHandlerCode();
  });
}

void frmRemoveErrorHandlerCode::btmHelp_Click() {
  ProcGuard proc(kObject, "btmHelp_Click");
  proc.Step(10,
            [&] { mGlobals::RunHelpQuarnNerlix(std::string("Remove_Error_Handler_Code.htm")); });
}

void frmRemoveErrorHandlerCode::UnloadSteps(int16_t&) {
  UnloadFrame();
}

void frmRemoveErrorHandlerCode::Form_Resize() {
  ProcGuard proc(kObject, "Form_Resize");
  FillWithPanel(*this, C1EAll);
}

}  // namespace zazav
