#pragma once

#include <functional>
#include <string_view>

// A watch on the calls into code modules, for tests that must see what an edit of the add-in
// does at each call of the IDE: the watcher is told the member's name ("CountOfLines", "Lines",
// "InsertLines", "DeleteLines") before the member does anything, and a failure it raises is the
// member's failure. One watcher for the whole process; none by default.
namespace vbide {

using CodeModuleWatcher = std::function<void(std::string_view member)>;

// Installs `watcher` (an empty one removes it) and answers the one it replaces.
CodeModuleWatcher SetCodeModuleWatcher(CodeModuleWatcher watcher);

}  // namespace vbide
