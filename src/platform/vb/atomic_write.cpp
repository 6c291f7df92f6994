#include "platform/vb/atomic_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/read_file.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// A failure to inject; error 0 is none.
struct Fault {
  WriteStep step = WriteStep::Create;
  int error = 0;
  int after = 0;  // whole writes to let through first
};

std::mutex gSeamMutex;
Fault gFault;
std::deque<std::string> gPlannedNames;
int gPauseBeforeRename = 0;

std::atomic<int> gWriteStop{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

// The injected failure for this step, taken once.
int InjectedError(Fault& fault, WriteStep step) {
  if (fault.error == 0 || fault.step != step) return 0;
  return std::exchange(fault.error, 0);
}

std::string RandomName(const std::string& target) {
  {
    std::lock_guard lock(gSeamMutex);
    if (!gPlannedNames.empty()) {
      std::string name = gPlannedNames.front();
      gPlannedNames.pop_front();
      return name;
    }
  }
  unsigned char random[8] = {};
  size_t got = 0;
  while (got < sizeof random) {
    const ssize_t n = getrandom(random + got, sizeof random - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise(err::kPathFileAccessError, "", "No random name for a temporary file");
    }
    got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  // Short enough to stay a legal name beside any legal target name.
  std::string name = "." + target.substr(0, 200) + ".";
  for (unsigned char c : random) {
    name += kHex[c >> 4];
    name += kHex[c & 15];
  }
  return name + ".tmp";
}

// A name too long may be the temporary's alone (the target's path fits, the temporary's longer
// name beside it does not): the message names it.
[[noreturn]] void Fail(int error, const fs::path& file, const fs::path& temporary = {}) {
  const FileFailure failure = FileFailureOf(error);
  std::string text = failure.text + ": cannot write '" + PathForMessage(file.string()) + "'";
  if (error == ENAMETOOLONG && !temporary.empty())
    text += " through the temporary file '" + PathForMessage(temporary.filename().string()) +
            "' beside it";
  Raise(failure.number, "", text);
}

WrittenFile StampOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), st.st_size,
          st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// Closes the temporary and removes it on every way out that did not rename it.
class Temporary {
 public:
  Temporary(int fd, int folder, std::string name)
      : fd_(fd), folder_(folder), name_(std::move(name)) {}
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlinkat(folder_, name_.c_str(), 0);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  int fd() const { return fd_; }
  // Answers the error of closing, 0 when it closed.
  int Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }
  void Renamed() { renamed_ = true; }

 private:
  int fd_;
  int folder_;
  std::string name_;
  bool renamed_ = false;
};

// A folder opened by its path for a write into it, closed on every way out.
class OpenedFolder {
 public:
  explicit OpenedFolder(const fs::path& folder)
      : fd_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~OpenedFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenedFolder(const OpenedFolder&) = delete;
  OpenedFolder& operator=(const OpenedFolder&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The file of a path, in its folder as opened.
FileIn InFolder(const OpenedFolder& folder, const fs::path& file) {
  return {folder.fd(), file.filename().string(), file};
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Flushes the folder so that a new name in it lasts; some file systems cannot flush a folder
// (and one that may not be read cannot be opened to): the rename stands all the same.
void FlushFolder(int folder) {
  const int dir = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// The earlier owner and group for the temporary that replaces a file, where this process may
// give them: root gives both; another user, who may not give a file away, keeps the group when
// it is one of theirs. Refused (EPERM, or an owner this namespace cannot name), the file stays
// this user's, as any new file.
void KeepOwner(int fd, const struct stat& was, const fs::path& file) {
  auto refused = [] { return errno == EPERM || errno == EINVAL; };
  if (::fchown(fd, was.st_uid, was.st_gid) == 0) return;
  if (!refused()) Fail(errno, file);
  if (::fchown(fd, static_cast<uid_t>(-1), was.st_gid) != 0 && !refused()) Fail(errno, file);
}

// Whole bytes from a call that answers their size when given no room (listxattr, getxattr),
// asked again while they grow between the two calls. False when the call fails.
template <typename Call>
bool ReadSized(Call call, std::vector<char>& out) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = call(nullptr, 0);
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    const ssize_t got = call(out.data(), out.size());
    if (got >= 0) {
      out.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

// The file as a path that the attribute calls take: through the folder held open where the
// system shows its descriptors (/proc), so that they read the very file the write replaces.
std::string AttributePath(const FileIn& file) {
  const std::string folder = "/proc/self/fd/" + std::to_string(file.folder);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return file.path.string();
  return folder + "/" + file.name;
}

// The extended attributes of the file written over, on its temporary: its ACL (an attribute
// too, system.posix_acl_access) and whatever else its file system keeps. An attribute this
// process may not read or set (security.* or trusted.* for another user than root), or that the
// file system cannot hold, is passed over: none is worth a failed save.
void KeepAttributes(int fd, const FileIn& file) {
  const std::string from = AttributePath(file);
  std::vector<char> names, value;
  if (!ReadSized([&](char* room, size_t size) { return ::llistxattr(from.c_str(), room, size); },
                 names))
    return;
  for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (ReadSized(
            [&](char* room, size_t size) { return ::lgetxattr(from.c_str(), name, room, size); },
            value))
      ::fsetxattr(fd, name, value.data(), value.size(), 0);
  }
}

// What a test asked of this write (FailNextWrite, PauseBeforeRename), taken as it starts.
struct Seams {
  Fault fault;
  bool pauses = false;  // the write a test stops the process in
};

Seams TakeSeams() {
  Seams seams;
  std::lock_guard lock(gSeamMutex);
  if (gFault.error != 0 && gFault.after > 0) {
    --gFault.after;  // this write goes through; the fault waits for a later one
  } else {
    seams.fault = std::exchange(gFault, Fault{});
  }
  seams.pauses = gPauseBeforeRename > 0 && --gPauseBeforeRename == 0;
  return seams;
}

// A name in the folder, not a path through it.
void CheckPlainName(const FileIn& file) {
  if (file.name.empty() || file.name == "." || file.name == ".." ||
      file.name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    Fail(EINVAL, file.path);
}

WrittenFile WriteIn(const FileIn& file, std::string_view bytes, NewFileAccess access,
                    Durability durability, Seams seams) {
  Fault& fault = seams.fault;
  CheckPlainName(file);
  struct stat folderStat {};
  if (::fstat(file.folder, &folderStat) != 0) Fail(errno, file.path);
  if (!S_ISDIR(folderStat.st_mode)) Fail(ENOTDIR, file.path);
  struct stat targetStat {};
  const bool exists =
      ::fstatat(file.folder, file.name.c_str(), &targetStat, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && S_ISDIR(targetStat.st_mode)) Fail(EISDIR, file.path);

  // Create: a fresh name, exclusively; a name already taken (by anything, a link too) is
  // passed over for another.
  const mode_t mode = access == NewFileAccess::Private ? 0600 : 0666;
  int fd = -1;
  std::string tmp;
  for (int attempt = 0; fd < 0; ++attempt) {
    tmp = RandomName(file.name);
    if (const int e = InjectedError(fault, WriteStep::Create)) Fail(e, file.path, tmp);
    fd = ::openat(file.folder, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  mode);
    if (fd < 0 && (errno != EEXIST || attempt >= 100)) Fail(errno, file.path, tmp);
  }
  Temporary temp(fd, file.folder, tmp);
  // An existing file keeps its owner, extended attributes and permissions (a regular file only:
  // a link's are not the file's). The owner first: a change of owner clears the set-ID bits that
  // the mode puts back, and a file capability (an attribute).
  if (exists && S_ISREG(targetStat.st_mode)) {
    KeepOwner(fd, targetStat, file.path);
    KeepAttributes(fd, file);
    if (::fchmod(fd, targetStat.st_mode & 07777) != 0) Fail(errno, file.path);
  }

  // Write.
  size_t done = 0;
  while (done < bytes.size()) {
    if (const int e = InjectedError(fault, WriteStep::Write)) Fail(e, file.path);
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, file.path);
    }
    done += static_cast<size_t>(n);
  }
  if (const int e = InjectedError(fault, WriteStep::Write)) Fail(e, file.path);  // an empty file

  // Flush: the bytes are on the disk before the name points at them.
  if (const int e = InjectedError(fault, WriteStep::Flush)) Fail(e, file.path);
  if (durability == Durability::Lasting && ::fsync(fd) != 0) Fail(errno, file.path);
  struct stat written {};
  if (::fstat(fd, &written) != 0) Fail(errno, file.path);
  if (const int e = temp.Close()) Fail(e, file.path);

  // Rename over the target, then flush the folder so the new name lasts.
  if (seams.pauses) ::raise(SIGSTOP);
  if (const int e = InjectedError(fault, WriteStep::Rename)) Fail(e, file.path);
  if (::renameat(file.folder, tmp.c_str(), file.folder, file.name.c_str()) != 0)
    Fail(errno, file.path);
  temp.Renamed();
  if (durability == Durability::Lasting) FlushFolder(file.folder);
  return StampOf(written);
}

}  // namespace

WrittenFile WriteFileAtomically(const fs::path& file, std::string_view bytes, NewFileAccess access,
                                Durability durability) {
  const Seams seams = TakeSeams();
  if (file.empty() || !file.has_filename()) Fail(ENOENT, file);
  const OpenedFolder folder(FolderOf(file));
  if (folder.fd() < 0) Fail(errno, file);
  return WriteIn(InFolder(folder, file), bytes, access, durability, seams);
}

WrittenFile WriteFileAtomically(const FileIn& file, std::string_view bytes, NewFileAccess access,
                                Durability durability) {
  return WriteIn(file, bytes, access, durability, TakeSeams());
}

void PutLinkAtomically(const FileIn& file, const std::string& target) {
  CheckPlainName(file);
  std::string tmp;
  for (int attempt = 0;; ++attempt) {
    tmp = RandomName(file.name);
    if (::symlinkat(target.c_str(), file.folder, tmp.c_str()) == 0) break;
    if (errno != EEXIST || attempt >= 100) Fail(errno, file.path, tmp);
  }
  if (::renameat(file.folder, tmp.c_str(), file.folder, file.name.c_str()) != 0) {
    const int why = errno;
    ::unlinkat(file.folder, tmp.c_str(), 0);
    Fail(why, file.path);
  }
  FlushFolder(file.folder);
}

bool IsReadOnlyFile(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0;
}

bool IsReadOnlyFile(const FileIn& file) {
  struct stat st {};
  if (::fstatat(file.folder, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(st.st_mode))
    return false;
  return (st.st_mode & S_IWUSR) == 0 || ::faccessat(file.folder, file.name.c_str(), W_OK, 0) != 0;
}

bool StillHolds(const fs::path& file, const WrittenFile& written, std::string_view bytes) {
  const OpenedFolder folder(FolderOf(file));
  return folder.fd() >= 0 && StillHolds(InFolder(folder, file), written, bytes);
}

bool StillHolds(const FileIn& file, const WrittenFile& written, std::string_view bytes) {
  struct stat now {};
  if (::fstatat(file.folder, file.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(now.st_mode))
    return false;
  const WrittenFile there = StampOf(now);
  if (there.device != written.device || there.inode != written.inode ||
      there.size != written.size || there.modifiedSeconds != written.modifiedSeconds ||
      there.modifiedNanoseconds != written.modifiedNanoseconds)
    return false;
  std::string held;
  return ReadRegularFileAt(file.folder, file.name, bytes.size(), held, false) ==
             ReadFileResult::kOk &&
         held == bytes;
}

void CopyFileAtomically(const fs::path& from, const fs::path& to) {
  constexpr size_t kMaxCopy = size_t{2} << 30;
  std::string bytes;
  if (ReadRegularFile(from, kMaxCopy, bytes) != ReadFileResult::kOk)
    Raise(err::kPathFileAccessError, "",
          "Path/File access error: cannot read '" + PathForMessage(from.string()) + "'");
  WriteFileAtomically(to, bytes);
}

void FailNextWrite(WriteStep step, int error, int after) {
  std::lock_guard lock(gSeamMutex);
  gFault = Fault{step, error, after};
}

void PlanTemporaryNames(std::vector<std::string> names) {
  std::lock_guard lock(gSeamMutex);
  gPlannedNames.assign(names.begin(), names.end());
}

void PauseBeforeRename(int nth) {
  std::lock_guard lock(gSeamMutex);
  gPauseBeforeRename = nth;
}

void RequestWriteStop(int signal) {
  gWriteStop.store(signal);
}

int WriteStopRequested() {
  return gWriteStop.load();
}

}  // namespace vb
