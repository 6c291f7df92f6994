/*
 * Helps scripts work with a private work folder base. Each process has one session folder inside
 * that base. SessionWorkFolder creates it on first use, creates it again if it was removed, and
 * deletes it with everything in it at exit. The deleting calls refuse any path that does not
 * resolve to something below the base. Every public call runs its work through numbered
 * MsgBoxGuard steps and reports failures with VB error numbers. CreateFolder checks each level
 * with ReportFolderStatus before it makes the next one.
 */
#include "runtime/file_system.h"

#include <fnmatch.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/vb/atomic_write.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/user_folder.h"
#include "runtime/proc_guard.h"

namespace zazav::mVBScript {

namespace fs = std::filesystem;

namespace {

constexpr SubsystemWord kWord = SubsystemWord::ViduzAZI;
const char kObject[] = "mVBScript";

[[noreturn]] void RaiseAccess(const std::string& why) {
  vb::Raise(vb::err::kPathFileAccessError, "mVBScript", "Path/File access error: " + why);
}

bool HasWildcard(const std::string& s) {
  return s.find_first_of("*?") != std::string::npos;
}

// Serializes the checking, creating and replacing of gSessionFolder across threads.
std::mutex gSessionMutex;
std::string gSessionFolder;

void RemoveSessionFolder() {
  std::error_code ec;
  // remove_all deletes a link itself rather than what it points to, so nothing outside the session
  // folder is removed.
  if (!gSessionFolder.empty()) fs::remove_all(gSessionFolder, ec);  // removes links, never follows
}

void RequireInsideBase(const std::string& path) {
  if (!IsInsideWorkBase(path)) RaiseAccess(path + " lies outside the work folder");
}

// The base as the file system names it.
fs::path NativeWorkFolderBase() {
  return vb::PrivateWorkBase();
}

}  // namespace

std::string WorkFolderBase() {
  return vb::AnsiPath(NativeWorkFolderBase().string());
}

std::string SessionWorkFolder() {
  std::lock_guard<std::mutex> lock(gSessionMutex);
  // If the folder was deleted while the process ran, a new one with a new random name takes its
  // place.
  if (gSessionFolder.empty() || !fs::is_directory(gSessionFolder)) {
    std::string templ = (NativeWorkFolderBase() / "session-XXXXXX").string();
    if (!mkdtemp(templ.data())) RaiseAccess("cannot create a work folder");
    const bool first = gSessionFolder.empty();
    gSessionFolder = templ;
    // The exit handler is registered only once. It removes whichever folder gSessionFolder names
    // at exit, so an earlier folder that was replaced is not removed by it.
    if (first) atexit(RemoveSessionFolder);
  }
  return vb::AnsiPath(gSessionFolder);
}

bool IsInsideWorkBase(const std::string& path) {
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(NativeWorkFolderBase(), ec);
  if (ec) return false;
  // weakly_canonical resolves ".." and any links that exist, so "base/../x", or a link inside the
  // base that points outside, is judged by where it really leads.
  const fs::path target = fs::weakly_canonical(fs::absolute(vb::NativePath(path)), ec);
  if (ec) return false;
  auto b = base.begin();
  auto t = target.begin();
  // The paths are compared part by part, not as strings, so "/w/base2" is not inside "/w/base". A
  // target with fewer parts than the base is outside.
  for (; b != base.end(); ++b, ++t) {
    if (t == target.end() || *b != *t) return false;
  }
  return t != target.end();  // the base itself is no work folder
}

bool ReportFolderStatus(const std::string& folderPath) {
  MsgBoxGuard guard(kWord, kObject, "ReportFolderStatus");
  bool exists = false;
  guard.Step(102, [&] {
    std::error_code ec;
    exists = fs::is_directory(vb::NativePath(folderPath), ec);
  });
  return exists;
}

void DeleteAFolder(const std::string& folderPath) {
  MsgBoxGuard guard(kWord, kObject, "DeleteAFolder");
  if (folderPath.empty()) return;
  guard.Step(106, [&] {
    const std::string path = vb::NativePath(folderPath);
    // Wildcards are refused here, so a pattern never names the folder to delete.
    if (HasWildcard(path)) RaiseAccess("a folder is named without wildcards");
    RequireInsideBase(folderPath);
    struct stat st {};
    // lstat does not follow links, so a link to a folder is reported as path not found and its
    // target is kept.
    if (lstat(path.c_str(), &st) != 0) vb::Raise(vb::err::kPathNotFound, "mVBScript");
    if (!S_ISDIR(st.st_mode)) vb::Raise(vb::err::kPathNotFound, "mVBScript");
    // Without force a read-only file stops the deletion before anything is removed.
    for (auto it = fs::recursive_directory_iterator(path); it != fs::recursive_directory_iterator();
         ++it) {
      struct stat est {};
      if (lstat(it->path().c_str(), &est) == 0 && S_ISREG(est.st_mode) && !(est.st_mode & S_IWUSR))
        vb::Raise(70, "mVBScript", "Permission denied");
    }
    fs::remove_all(path);
  });
}

void DeleteAFile(const std::string& filePath) {
  MsgBoxGuard guard(kWord, kObject, "DeleteAFile");
  if (filePath.empty()) return;
  guard.Step(106, [&] {
    const std::string path = vb::NativePath(filePath);
    // The native path must hold a '/'. A bare name such as "a.txt" is refused.
    const size_t sep = path.find_last_of('/');
    if (sep == std::string::npos) RaiseAccess("a file is named without its folder");
    const std::string folder = path.substr(0, sep);
    const std::string name = path.substr(sep + 1);
    if (HasWildcard(folder)) RaiseAccess("only the file name may hold wildcards");
    RequireInsideBase(filePath);
    auto removeFile = [](const fs::path& p) {
      struct stat st {};
      if (lstat(p.c_str(), &st) != 0) vb::Raise(vb::err::kFileNotFound, "mVBScript");
      if (S_ISDIR(st.st_mode)) return false;
      if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        vb::Raise(70, "mVBScript", "Permission denied");
      if (unlink(p.c_str()) != 0) vb::Raise(70, "mVBScript", "Permission denied");
      return true;
    };
    if (!HasWildcard(name)) {
      struct stat st {};
      // A folder, or a name that is not there, counts as file not found. Only a pattern may match
      // nothing without an error.
      if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        vb::Raise(vb::err::kFileNotFound, "mVBScript");
      removeFile(path);
      return;
    }
    // A pattern deletes the matching files (not folders); matching nothing is no error, as the
    // work folder being emptied may already be empty.
    std::vector<fs::path> matches;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string n = entry.path().filename().string();
      // fnmatch needs a dot for "*.*", so it is widened to "*" to also match names without an
      // extension, such as "README".
      const std::string pattern = name == "*.*" ? "*" : name;
      if (fnmatch(pattern.c_str(), n.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0)
        matches.push_back(entry.path());
    }
    // The matches are all collected before the first removal, so the folder is not changed while
    // it is being listed. A read-only match stops the loop, and the files before it are already
    // gone.
    for (const fs::path& p : matches)
      removeFile(p);
  });
}

void CreateFolder(const std::string& folderPath) {
  MsgBoxGuard guard(kWord, kObject, "CreateFolder");
  std::vector<std::string> parts;
  guard.Step(102, [&] {
    // The parts of the add-in path; each folder is made through its own native path.
    const std::string& path = folderPath;
    size_t start = 0;
    // An empty path leaves parts empty, and the next step reports that as subscript out of range.
    if (path.empty()) return;
    for (;;) {
      const size_t at = path.find_first_of("\\/", start);
      parts.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
      if (at == std::string::npos) break;
      start = at + 1;
    }
  });
  std::string current;
  guard.Step(106, [&] {
    if (parts.empty()) vb::Raise(vb::err::kSubscriptOutOfRange, "mVBScript");
    // The first part is the root. For "/w/a" the parts are "", "w" and "a", so current starts as
    // "/" and grows to "/w" and then "/w/a".
    current = parts[0] + "/";
  });
  for (size_t i = 1; i < parts.size(); ++i) {
    current += parts[i];
    bool exists = ReportFolderStatus(current);
    guard.Step(114, [&] {
      if (exists) return;
      // Each new level is made with owner-only rights. A missing parent raises path not found, and
      // a name already taken by something that is not a folder raises 58.
      if (mkdir(vb::NativePath(current).c_str(), 0700) != 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) vb::Raise(vb::err::kPathNotFound, "mVBScript");
        if (e == EEXIST) vb::Raise(58, "mVBScript", "File already exists");
        vb::Raise(vb::err::kPathFileAccessError, "mVBScript");
      }
    });
    current += "/";
  }
}

void CopyFileFolder(const std::string& source, const std::string& destination) {
  MsgBoxGuard guard(kWord, kObject, "CopyFileFolder");
  guard.Step(102, [&] {
    const fs::path from = vb::NativePath(source);
    fs::path to = vb::NativePath(destination);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) vb::Raise(vb::err::kFileNotFound, "mVBScript");
    // When the destination is a folder, the copy goes into it under the source's file name.
    // Otherwise the destination is used as the file name.
    if (fs::is_directory(to, ec)) to /= from.filename();
    try {
      vb::CopyFileAtomically(from, to);
    } catch (const vb::VbError&) {
      vb::Raise(vb::err::kPathFileAccessError, "mVBScript");
    }
  });
}

}  // namespace zazav::mVBScript
