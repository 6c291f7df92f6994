/*
 * Reads the per-user folder from the environment and makes the private "work" folder below it.
 * PrivateWorkBase builds on UserFolder, then checks the folder it made and raises a path/file
 * access error through RaiseAccess when a check fails.
 */
#include "platform/vb/user_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/vb/error.h"
#include "platform/vb/path.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void RaiseAccess(const std::string& why) {
  Raise(err::kPathFileAccessError, "", "Path/File access error: " + why);
}

}  // namespace

fs::path UserFolder() {
  if (const char* home = std::getenv("ZAZAV_HOME"); home && *home) return fs::path(home);
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
    return fs::path(xdg) / "zazavuv6";
  const char* userHome = std::getenv("HOME");
  std::string base = userHome && *userHome ? userHome : "";
  // When HOME is unset or empty, the password database's home folder is used; when that is missing
  // too, the base stays empty and the result is a relative path.
  if (base.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid())) base = pw->pw_dir;
  }
  return fs::path(base) / ".config" / "zazavuv6";
}

fs::path PrivateWorkBase() {
  const fs::path dir = UserFolder() / "work";
  // The levels above may be shared; only the base itself must be private.
  std::error_code ec;
  fs::create_directories(dir.parent_path(), ec);
  // EEXIST is accepted so that a folder already there still goes through the checks below.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    RaiseAccess("cannot create " + PathForMessage(dir.string()));
  struct stat st {};
  // lstat does not follow a link, so a link in this place is not a directory and raises.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    RaiseAccess(PathForMessage(dir.string()) + " is no folder");
  if (st.st_uid != ::geteuid())
    RaiseAccess(PathForMessage(dir.string()) + " belongs to another user");
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
    RaiseAccess(PathForMessage(dir.string()) + " is open to others");
  return dir;
}

}  // namespace vb
