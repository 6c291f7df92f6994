#pragma once

#include <filesystem>

namespace vb {

// The one per-user folder of the add-in and of its host. The settings' hives live in it, and the
// private work folders below its "work" (the add-in's, and the host's drag folders):
//   ZAZAV_HOME when set (tests isolate themselves so);
//   else "zazavuv6" in XDG_CONFIG_HOME when that is an absolute path (a relative one is
//   refused, as the XDG rules say);
//   else ".config/zazavuv6" in the home folder.
std::filesystem::path UserFolder();

// UserFolder()/"work": made when missing, and only this user's (0700). A link there, a folder
// of another owner, or one that cannot be closed to others raises 75 "Path/File access error".
std::filesystem::path PrivateWorkBase();

}  // namespace vb
