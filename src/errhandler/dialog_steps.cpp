/*
 * Holds the steps the Insert and Remove dialogs share: a schemes check that passes its message to
 * PersonalDatabaseReady, the guarded steps that set the engine's project and component names, and
 * a resize that stretches the sizing panel over the form.
 */
#include "errhandler/dialog_steps.h"

#include <string>

#include "common/connection_mdb.h"
#include "errhandler/engine_state.h"
#include "platform/vbide/vbide.h"

namespace zazav {

bool SchemesReady() {
  return PersonalDatabaseReady("The error-handler schemes are kept there: no code was changed.");
}

bool SetRunNames(ProcGuard& proc, const std::shared_ptr<vbide::VBE>& vbe,
                 std::shared_ptr<vbide::VBProject>& project) {
  namespace eh = mInsertErrorHandlerCode;
  // The && chain stops at the first aborted step, so step 20 never reads a project that step 10
  // failed to set.
  return proc.Step(10, [&] { project = vbide::Need(vbe).ActiveVBProject(); }) &&
         proc.Step(20, [&] { eh::CurrentProjectName(vbide::Need(project).Name()); }) &&
         proc.Step(30, [&] {
           const auto pane = vbide::Need(vbe).ActiveCodePane();
           // With no active code pane the name is set to "" instead of keeping the previous run's
           // component, since the engine state outlives each run.
           eh::CurrentComponentName(pane ? vbide::Need(pane->CodeModule()).Name() : std::string());
         });
}

void FillWithPanel(forms::Form& form, forms::SizingPanel& panel) {
  if (form.WindowState() == forms::vbMinimized) return;
  ResumeNext([&] {
    panel.Move(0, 0, static_cast<int32_t>(form.ScaleWidth()),
               static_cast<int32_t>(form.ScaleHeight()));
  });
}

}  // namespace zazav
