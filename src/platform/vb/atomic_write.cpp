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
  Temporary(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  // Answers the error of closing, 0 when it closed.
  int Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }
  void Renamed() { renamed_ = true; }

 private:
  int fd_;
  fs::path path_;
  bool renamed_ = false;
};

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

// The extended attributes of the file written over, on its temporary: its ACL (an attribute
// too, system.posix_acl_access) and whatever else its file system keeps. An attribute this
// process may not read or set (security.* or trusted.* for another user than root), or that the
// file system cannot hold, is passed over: none is worth a failed save.
void KeepAttributes(int fd, const fs::path& file) {
  std::vector<char> names, value;
  if (!ReadSized([&](char* room, size_t size) { return ::llistxattr(file.c_str(), room, size); },
                 names))
    return;
  for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (ReadSized(
            [&](char* room, size_t size) { return ::lgetxattr(file.c_str(), name, room, size); },
            value))
      ::fsetxattr(fd, name, value.data(), value.size(), 0);
  }
}

}  // namespace

WrittenFile WriteFileAtomically(const fs::path& file, std::string_view bytes, NewFileAccess access,
                                Durability durability) {
  Fault fault;
  bool pauses = false;  // the write a test stops the process in
  {
    std::lock_guard lock(gSeamMutex);
    if (gFault.error != 0 && gFault.after > 0) {
      --gFault.after;  // this write goes through; the fault waits for a later one
    } else {
      fault = std::exchange(gFault, Fault{});
    }
    pauses = gPauseBeforeRename > 0 && --gPauseBeforeRename == 0;
  }
  if (file.empty() || !file.has_filename()) Fail(ENOENT, file);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  struct stat folderStat {};
  if (::stat(folder.c_str(), &folderStat) != 0) Fail(errno, file);
  if (!S_ISDIR(folderStat.st_mode)) Fail(ENOTDIR, file);
  struct stat targetStat {};
  const bool exists = ::lstat(file.c_str(), &targetStat) == 0;
  if (exists && S_ISDIR(targetStat.st_mode)) Fail(EISDIR, file);

  // Create: a fresh name, exclusively; a name already taken (by anything, a link too) is
  // passed over for another.
  const mode_t mode = access == NewFileAccess::Private ? 0600 : 0666;
  int fd = -1;
  fs::path tmp;
  for (int attempt = 0; fd < 0; ++attempt) {
    tmp = folder / RandomName(file.filename().string());
    if (const int e = InjectedError(fault, WriteStep::Create)) Fail(e, file, tmp);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && (errno != EEXIST || attempt >= 100)) Fail(errno, file, tmp);
  }
  Temporary temp(fd, tmp);
  // An existing file keeps its owner, extended attributes and permissions (a regular file only:
  // a link's are not the file's). The owner first: a change of owner clears the set-ID bits that
  // the mode puts back, and a file capability (an attribute).
  if (exists && S_ISREG(targetStat.st_mode)) {
    KeepOwner(fd, targetStat, file);
    KeepAttributes(fd, file);
    if (::fchmod(fd, targetStat.st_mode & 07777) != 0) Fail(errno, file);
  }

  // Write.
  size_t done = 0;
  while (done < bytes.size()) {
    if (const int e = InjectedError(fault, WriteStep::Write)) Fail(e, file);
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, file);
    }
    done += static_cast<size_t>(n);
  }
  if (const int e = InjectedError(fault, WriteStep::Write)) Fail(e, file);  // an empty file too

  // Flush: the bytes are on the disk before the name points at them.
  if (const int e = InjectedError(fault, WriteStep::Flush)) Fail(e, file);
  if (durability == Durability::Lasting && ::fsync(fd) != 0) Fail(errno, file);
  struct stat written {};
  if (::fstat(fd, &written) != 0) Fail(errno, file);
  if (const int e = temp.Close()) Fail(e, file);

  // Rename over the target, then flush the folder so the new name lasts.
  if (pauses) ::raise(SIGSTOP);
  if (const int e = InjectedError(fault, WriteStep::Rename)) Fail(e, file);
  if (::rename(tmp.c_str(), file.c_str()) != 0) Fail(errno, file);
  temp.Renamed();
  if (durability == Durability::Lasting) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);  // some file systems cannot flush a folder; the rename stands all the same
      ::close(dir);
    }
  }
  return StampOf(written);
}

bool IsReadOnlyFile(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0;
}

bool StillHolds(const fs::path& file, const WrittenFile& written, std::string_view bytes) {
  struct stat now {};
  if (::lstat(file.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return false;
  const WrittenFile there = StampOf(now);
  if (there.device != written.device || there.inode != written.inode ||
      there.size != written.size || there.modifiedSeconds != written.modifiedSeconds ||
      there.modifiedNanoseconds != written.modifiedNanoseconds)
    return false;
  std::string held;
  return ReadRegularFile(file, bytes.size(), held) == ReadFileResult::kOk && held == bytes;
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
