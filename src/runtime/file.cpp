#include "runtime/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/vb/atomic_write.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/read_file.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace fs = std::filesystem;

namespace {

const char kClass[] = "CFile";

[[noreturn]] void Fail(uint32_t number) {
  const char* text = "CFile component failure";
  switch (number) {
    case CFile::kErrNotInitialized:
      text =
          "Object not properly initialized. Set the PathFileName property to a non-empty value "
          "first";
      break;
    case CFile::kErrInvalidFileName:
      text = "Invalid file name";
      break;
    case CFile::kErrFileNotFound:
      text = "File not found";
      break;
    case CFile::kErrCopyFailed:
      text = "File copy failed";
      break;
    case CFile::kErrMoveFailed:
      text = "File move failed";
      break;
    case CFile::kErrDeleteFailed:
      text = "File delete failed";
      break;
    default:
      break;
  }
  vb::RaiseClassError(number, kClass, text);
}

// Runs a member: the class's own errors reach the caller unchanged, every other failure
// becomes the catch-all.
template <class F>
auto Member(F&& f) -> decltype(f()) {
  return ClassMember(kClass, CFile::kErrNotInitialized, CFile::kErrComponentFailure, f);
}

bool HasWildcard(const std::string& s) {
  return s.find_first_of("*?") != std::string::npos;
}

size_t LastSeparator(const std::string& path) {
  return path.find_last_of("\\/");
}

// The whole content of an add-in path, through the bounded reader: a pipe or a device is refused
// at once (opening one for a plain read waits for a writer), and so is a file over the bound.
std::string ReadWhole(const std::string& path) {
  std::string bytes;
  if (vb::ReadRegularFile(vb::NativePath(path), CFile::kMaxContentsBytes, bytes) !=
      vb::ReadFileResult::kOk)
    throw std::runtime_error("cannot read " + path);
  return bytes;
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

std::optional<int32_t> EntryAttributes(const std::string& path) {
  struct stat st {};
  if (stat(vb::NativePath(path).c_str(), &st) != 0) return std::nullopt;
  int32_t bits = S_ISDIR(st.st_mode) ? 0x10 : 0x20;
  if (!(st.st_mode & S_IWUSR)) bits |= 0x1;
  size_t sep = LastSeparator(path);
  std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  if (name.size() > 1 && name[0] == '.' && name != "..") bits |= 0x2;
  return bits;
}

std::optional<FoundEntry> FindFirstEntry(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const size_t sep = LastSeparator(path);
  const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  if (!HasWildcard(name)) {
    auto bits = EntryAttributes(path);
    if (!bits) return std::nullopt;
    return FoundEntry{name, *bits};
  }
  // A pattern: the first entry of the folder whose name matches, letter case ignored.
  const std::string dir = sep == std::string::npos ? "." : path.substr(0, sep + 1);
  std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(vb::NativePath(dir).c_str()), closedir);
  if (!d) return std::nullopt;
  std::vector<std::string> names;
  while (dirent* e = readdir(d.get())) {
    std::string n = vb::AnsiPath(e->d_name);
    if (n == "." || n == "..") continue;
    if (fnmatch(name.c_str(), n.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0) names.push_back(n);
  }
  if (names.empty()) return std::nullopt;
  std::sort(names.begin(), names.end());
  auto bits = EntryAttributes((sep == std::string::npos ? "" : dir) + names.front());
  return FoundEntry{names.front(), bits.value_or(0x20)};
}

void CFile::Init(const std::string& pathFileName) {
  Member([&] {
    if (pathFileName.empty()) Fail(kErrInvalidFileName);
    path_ = pathFileName;
  });
}

void CFile::CheckInitialized() const {
  if (path_.empty()) Fail(kErrNotInitialized);
}

void CFile::CheckExists() const {
  if (!FindFirstEntry(path_)) Fail(kErrFileNotFound);
}

std::string CFile::NamePart() const {
  const size_t sep = LastSeparator(path_);
  return sep == std::string::npos ? path_ : path_.substr(sep + 1);
}

int32_t CFile::Attributes() const {
  return Member([&] {
    CheckInitialized();
    auto found = FindFirstEntry(path_);
    if (!found) Fail(kErrFileNotFound);
    return found->attributes;
  });
}

bool CFile::ReadOnly() const {
  return Member([&] { return (Attributes() & 0x1) != 0; });
}

std::string CFile::Contents() const {
  return Member([&] {
    CheckInitialized();
    CheckExists();
    return ReadWhole(path_);
  });
}

void CFile::Contents(const std::string& text) {
  Member([&] {
    CheckInitialized();
    vb::WriteFileAtomically(vb::NativePath(path_), text);
  });
}

std::string CFile::FileName() const {
  return Member([&] {
    CheckInitialized();
    const std::string name = NamePart();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
  });
}

std::string CFile::FileExt() const {
  return Member([&] {
    CheckInitialized();
    const std::string name = NamePart();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
  });
}

std::string CFile::FilePath() const {
  return Member([&] {
    CheckInitialized();
    const size_t sep = LastSeparator(path_);
    return sep == std::string::npos ? std::string() : path_.substr(0, sep + 1);
  });
}

std::string CFile::ShortFileName() const {
  return Member([&] {
    CheckInitialized();
    CheckExists();
    // This file system has no 8.3 names: the short form of a path is the path itself.
    return path_;
  });
}

int32_t CFile::Size() const {
  return Member([&] {
    CheckInitialized();
    CheckExists();
    struct stat st {};
    if (stat(vb::NativePath(path_).c_str(), &st) != 0) throw std::runtime_error("stat failed");
    // A length that does not fit the signed 32-bit count is reported as a failure, not wrapped.
    if (st.st_size > INT32_MAX) throw std::runtime_error("file too large");
    return static_cast<int32_t>(st.st_size);
  });
}

bool CFile::Exists() const {
  return Member([&] {
    CheckInitialized();
    return FindFirstEntry(path_).has_value();
  });
}

void CFile::Copy(const std::string& newFileName) const {
  Member([&] {
    CheckInitialized();
    if (newFileName.empty()) Fail(kErrInvalidFileName);
    CheckExists();
    const fs::path from = vb::NativePath(TrimBlanks(path_));
    const fs::path to = vb::NativePath(TrimBlanks(newFileName));
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) Fail(kErrCopyFailed);
    auto targetBits = EntryAttributes(TrimBlanks(newFileName));
    if (targetBits && (*targetBits & 0x11)) Fail(kErrCopyFailed);  // read-only file or folder
    try {
      vb::CopyFileAtomically(from, to);
    } catch (const vb::VbError&) {
      Fail(kErrCopyFailed);
    }
  });
}

void CFile::Move(const std::string& newFileName) const {
  Member([&] {
    CheckInitialized();
    if (newFileName.empty()) Fail(kErrInvalidFileName);
    CheckExists();
    const std::string from = vb::NativePath(TrimBlanks(path_));
    const std::string to = vb::NativePath(TrimBlanks(newFileName));
    // Moving never replaces an existing entry.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EXDEV) {
      // Another disk: a whole copy, then the source goes. A copy that fails part-way leaves
      // nothing at the target; an entry there, even a dangling link, is never replaced.
      std::error_code ec;
      const fs::file_status source = fs::status(from, ec);
      if (ec || !fs::is_regular_file(source)) Fail(kErrMoveFailed);
      if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) Fail(kErrMoveFailed);
      try {
        vb::CopyFileAtomically(from, to);
      } catch (const vb::VbError&) {
        Fail(kErrMoveFailed);
      }
      fs::permissions(to, source.permissions(), ec);
      if (!ec && fs::remove(from, ec) && !ec) return;
    }
    Fail(kErrMoveFailed);
  });
}

void CFile::Delete() const {
  Member([&] {
    CheckInitialized();
    CheckExists();
    // Folders and read-only files are not deleted, as the system's file deletion refuses them.
    auto bits = EntryAttributes(path_);
    if (!bits || (*bits & 0x11)) Fail(kErrDeleteFailed);
    if (unlink(vb::NativePath(path_).c_str()) != 0) Fail(kErrDeleteFailed);
  });
}

bool CFile::IdenticalWith(const std::string& referenceFileName) const {
  return Member([&] {
    CheckInitialized();
    if (referenceFileName.empty()) Fail(kErrInvalidFileName);
    CheckExists();
    if (!FindFirstEntry(referenceFileName)) Fail(kErrFileNotFound);
    // One file under two names (a link, "./", a second path): the file system's identity decides,
    // not the spelling. Names differing only in letter case are two files here.
    struct stat sa {
    }, sb{};
    if (stat(vb::NativePath(path_).c_str(), &sa) != 0 ||
        stat(vb::NativePath(referenceFileName).c_str(), &sb) != 0)
      throw std::runtime_error("cannot stat");
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    return ReadWhole(path_) == ReadWhole(referenceFileName);
  });
}

}  // namespace zazav
