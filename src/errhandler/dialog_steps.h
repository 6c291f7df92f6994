#pragma once

// What the Insert and Remove Error Handler Code dialogs do alike: the engine state they set
// before a run and their resize.

#include <memory>

#include "platform/forms/form.h"
#include "platform/forms/panels.h"
#include "runtime/proc_guard.h"

namespace vbide {
class VBE;
class VBProject;
}  // namespace vbide

namespace zazav {

// Before Begin's steps: true while the personal database, which holds the schemes, is open; else
// one box says why, and the run changes no code (without the schemes an insert would write bare
// markers, and a removal would leave "On Error GoTo" lines naming labels it took away).
bool SchemesReady();

// Steps 10 to 30 of Begin: takes the IDE's active project into `project`, sets the engine's
// CurrentProjectName to its name and CurrentComponentName to the module of the active code pane
// ("" without one). False when a step was aborted.
bool SetRunNames(ProcGuard& proc, const std::shared_ptr<vbide::VBE>& vbe,
                 std::shared_ptr<vbide::VBProject>& project);

// Form_Resize: the sizing panel fills the form (nothing while it is minimised).
void FillWithPanel(forms::Form& form, forms::SizingPanel& panel);

}  // namespace zazav
