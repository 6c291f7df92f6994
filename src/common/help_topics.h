#pragma once

#include <optional>
#include <string>

// Help topics and the explorer flag of the module mGlobals.
namespace zazav::mGlobals {

// The topic shown when none is given.
inline constexpr char kDefaultHelpTopic[] = "Support.htm";

// Opens a help topic: a page of the Help folder beside the add-in library, found without regard
// to letter case as the compiled help file found its topics. Returns at once; the viewer lives
// on by itself. A topic must be a page name, not a path.
void RunHelpQuarnNerlix(const std::optional<std::string>& topic = std::nullopt);

// The page a topic opens: the add-in's folder, "/Help/" and the page's file name.
std::string HelpTopicPath(const std::string& topic);

// The explorer tool window is shown: set when the explorer is shown, cleared when it is hidden.
bool ProjectExplorerOpen();
void ProjectExplorerOpen(bool value);

}  // namespace zazav::mGlobals
