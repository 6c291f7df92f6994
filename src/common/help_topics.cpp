#include "common/help_topics.h"

#include <filesystem>

#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "runtime/proc_guard.h"

namespace zazav::mGlobals {

namespace fs = std::filesystem;

namespace {
bool gProjectExplorerOpen = false;
}  // namespace

std::string HelpTopicPath(const std::string& topic) {
  // A topic names a page of the Help folder; anything that would leave the folder is refused.
  if (topic.empty() || topic == "." || topic == ".." ||
      topic.find_first_of("/\\") != std::string::npos)
    vb::Raise(vb::err::kInvalidProcedureCall, "mGlobals", "Invalid help topic: " + topic);
  const std::string folder = vb::App::Path() + "/Help/";
  std::error_code ec;
  if (fs::exists(vb::NativePath(folder + topic), ec)) return folder + topic;
  const std::string wanted = vb::AnsiLCase(topic);
  for (const auto& entry : fs::directory_iterator(vb::NativePath(folder), ec)) {
    const std::string name = vb::AnsiPath(entry.path().filename().string());
    if (vb::AnsiLCase(name) == wanted) return folder + name;
  }
  // A missing page is the viewer's to report, as a missing topic was the help file's.
  return folder + topic;
}

void RunHelpQuarnNerlix(const std::optional<std::string>& topic) {
  ProcGuard proc("mGlobals", "RunHelpQuarnNerlix");
  std::string path;
  if (!proc.Step(10, [&] { path = HelpTopicPath(topic.value_or(kDefaultHelpTopic)); })) return;
  proc.Step(20, [&] { vb::person().OpenHelp(path); });
}

bool ProjectExplorerOpen() {
  return gProjectExplorerOpen;
}
void ProjectExplorerOpen(bool value) {
  gProjectExplorerOpen = value;
}

}  // namespace zazav::mGlobals
