#include "common/help_topics.h"

#include <filesystem>

#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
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
  const fs::path folder = fs::path(vb::App::Path()) / "Help";
  const fs::path exact = folder / topic;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact.string();
  const std::string wanted = vb::AnsiLCase(topic);
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (vb::AnsiLCase(entry.path().filename().string()) == wanted) return entry.path().string();
  }
  // A missing page is the viewer's to report, as a missing topic was the help file's.
  return exact.string();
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
