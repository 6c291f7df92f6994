#pragma once

// The code update after a control is renamed, on a code module: the edge of the text function
// UpdateCodeNameText.

#include <memory>
#include <string>
#include <vector>

#include "codetext/control_rename.h"

namespace vbide {
class CodeModule;
}

namespace zazav::mControlName {

// Rewrites the module's code after the rename of control `oldName` to `newName`; the members of
// the project's other components that bear the old name (frmB.Frame1) keep it. A missing or
// empty module, one without procedures, or a text the rewrite leaves as it is, is not written;
// nor is a text with a line the new name would make longer than 1023 characters, which VB
// refuses: an exclamation box names the component and the line.
// Otherwise the new text goes in before the old lines go; when the old lines cannot be deleted,
// the new ones are taken out again, so the module holds its old text or its new one, never both
// and never neither. Failures go through the error service.
void RunUpdateCodeName(const std::shared_ptr<vbide::CodeModule>& module, const std::string& oldName,
                       const std::string& newName);

}  // namespace zazav::mControlName
