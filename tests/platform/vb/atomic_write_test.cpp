#include "platform/vb/atomic_write.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using zazav::test::ErrorNumberOf;
using zazav::test::RaisedError;
using zazav::test::ReadFileBytes;
using zazav::test::TempDir;
using zazav::test::WriteFileBytes;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(AtomicWrite, ReplacesTheWholeFileAndKeepsOrSetsItsPermissions) {
  TempDir dir;
  const fs::path file = dir.path() / "Module1.bas";
  WriteFileAtomically(file, "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
  EXPECT_EQ(ReadFileBytes(file), "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
  WriteFileAtomically(file, "short");
  EXPECT_EQ(ReadFileBytes(file), "short");
  WriteFileAtomically(file, "");
  EXPECT_EQ(ReadFileBytes(file), "");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"Module1.bas"});

  // A new file gets what any new file gets there; an existing one keeps its own mode.
  WriteFileBytes(dir.path() / "plain.txt", "x");
  EXPECT_EQ(ModeOf(file), ModeOf(dir.path() / "plain.txt"));
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  WriteFileAtomically(file, "again");
  EXPECT_EQ(ModeOf(file), 0640u);
  WriteFileAtomically(dir.path() / "settings.reg", "REGEDIT4\r\n", NewFileAccess::Private);
  EXPECT_EQ(ModeOf(dir.path() / "settings.reg"), 0600u);
}

TEST(AtomicWrite, AFailureAtEveryStepLeavesTheOldFileWholeAndNoTemporary) {
  struct Case {
    const char* what;
    WriteStep step;
    int error;
    int32_t number;
    std::string text;  // the description's start
  } cases[] = {
      {"create refused", WriteStep::Create, EACCES, 75, "Path/File access error: cannot write '"},
      {"temporary's name too long", WriteStep::Create, ENAMETOOLONG, 75,
       "File name too long: cannot write '"},
      {"disk full while writing", WriteStep::Write, ENOSPC, 61, "Disk full: cannot write '"},
      {"quota full while writing", WriteStep::Write, EDQUOT, 61, "Disk full: cannot write '"},
      {"flush fails", WriteStep::Flush, EIO, 75, "Path/File access error: cannot write '"},
      {"rename fails", WriteStep::Rename, EXDEV, 75, "Path/File access error: cannot write '"},
      {"an immutable file", WriteStep::Rename, EPERM, 75,
       "Operation not permitted: cannot write '"},
      {"a read-only file system", WriteStep::Create, EROFS, 75,
       "Read-only file system: cannot write '"},
  };
  // A transient file skips the flushes to disk, but is no less whole.
  for (const Durability durability : {Durability::Lasting, Durability::Transient})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(durability == Durability::Lasting ? "lasting" : "transient");
      TempDir dir;
      const fs::path file = dir.path() / "Project1.vbp";
      WriteFileBytes(file, "Type=Exe\r\nName=\"Old\"\r\n");
      FailNextWrite(c.step, c.error);
      const VbError e = RaisedError([&] {
        WriteFileAtomically(file, "Type=Exe\r\nName=\"New\"\r\n", NewFileAccess::Shared,
                            durability);
      });
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Description().rfind(c.text + file.string() + "'", 0), 0u) << e.Description();
      EXPECT_EQ(ReadFileBytes(file), "Type=Exe\r\nName=\"Old\"\r\n");
      EXPECT_EQ(Names(dir.path()), std::set<std::string>{"Project1.vbp"});
      // The fault was used up: the next write goes through.
      WriteFileAtomically(file, "Type=Exe\r\nName=\"New\"\r\n", NewFileAccess::Shared, durability);
      EXPECT_EQ(ReadFileBytes(file), "Type=Exe\r\nName=\"New\"\r\n");
    }
  // An empty text fails at the write step too.
  TempDir dir;
  WriteFileBytes(dir.path() / "a.txt", "old");
  FailNextWrite(WriteStep::Write, ENOSPC);
  EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomically(dir.path() / "a.txt", ""); }), 61);
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.txt"), "old");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.txt"});
}

TEST(AtomicWrite, RealFailuresRaiseTheirNumbers) {
  TempDir dir;
  EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomically(dir.path() / "missing" / "a.txt", "x"); }), 76);
  fs::create_directory(dir.path() / "folder");
  EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomically(dir.path() / "folder", "x"); }), 75);
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
  if (::geteuid() != 0) {  // root writes anywhere
    fs::create_directory(dir.path() / "closed");
    ASSERT_EQ(::chmod((dir.path() / "closed").c_str(), 0500), 0);
    EXPECT_EQ(ErrorNumberOf([&] { WriteFileAtomically(dir.path() / "closed" / "a.txt", "x"); }),
              75);
  }
}

// A name too long is told as such, whether it is the file's own or only its temporary's (longer,
// it may pass the bound of a file system of short names where the file's own does not: injected
// here). A file whose path fits is written although its temporary's path beside it would pass the
// system's bound on a whole path: the writer reaches both through their folder.
TEST(AtomicWrite, ANameTooLongIsToldAsSo) {
  TempDir dir;
  fs::path deep = dir.path();
  while (deep.string().size() + 101 < 4000)
    deep /= std::string(100, 'd');
  fs::create_directories(deep);
  const fs::path shallow = dir.path() / "shallow";
  fs::create_directory(shallow);
  const struct Case {
    const char* what;
    fs::path file;
    bool fits;  // the file's own name: then the temporary's is the one too long
  } cases[] = {
      {"the temporary's name alone too long", shallow / "Module1.bas", true},
      {"the file's own name too long", shallow / (std::string(NAME_MAX - 3, 'm') + ".bas"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fits) {
      WriteFileBytes(c.file, "old");
      FailNextWrite(WriteStep::Create, ENAMETOOLONG);
    }
    const VbError e = RaisedError([&] { WriteFileAtomically(c.file, "new"); });
    EXPECT_EQ(e.Number(), 75);
    EXPECT_EQ(
        e.Description().rfind("File name too long: cannot write '" + c.file.string() + "'", 0), 0u)
        << e.Description();
    const std::string temporary =
        "through the temporary file '." + c.file.filename().string() + ".";
    EXPECT_EQ(e.Description().find(temporary) != std::string::npos, c.fits);
    if (c.fits) {
      EXPECT_EQ(ReadFileBytes(c.file), "old");
    }
    EXPECT_EQ(Names(c.file.parent_path()),
              c.fits ? std::set<std::string>{c.file.filename().string()} : std::set<std::string>{});
    std::error_code ec;
    fs::remove(c.file, ec);
  }
  const fs::path longest = deep / (std::string(4089 - deep.string().size() - 4, 'm') + ".bas");
  WriteFileBytes(longest, "old");
  WriteFileAtomically(longest, "new");
  EXPECT_EQ(ReadFileBytes(longest), "new");
  EXPECT_EQ(Names(deep), std::set<std::string>{longest.filename().string()});
}

// Sets or clears an inode flag (FS_IMMUTABLE_FL ...); false, with errno, where the file system
// has no such flag or this process may not set it (only root may).
bool SetInodeFlag(const fs::path& p, int flag, bool on) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | flag : flags & ~flag;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return done;
}

// A file that may not be replaced, or a folder where nothing may be made: the message says so.
TEST(AtomicWrite, AnImmutableFileIsToldAsSo) {
  const struct Case {
    const char* what;
    const char* flagged;  // in the folder
    int flag;
  } cases[] = {
      {"an immutable file", "P.vbp", FS_IMMUTABLE_FL},
      {"an append-only file", "P.vbp", FS_APPEND_FL},
      {"an immutable folder", ".", FS_IMMUTABLE_FL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir.path() / "P.vbp", flagged = dir.path() / c.flagged;
    WriteFileBytes(file, "old");
    if (!SetInodeFlag(flagged, c.flag, true))
      GTEST_SKIP() << "no immutable file here: " << std::strerror(errno);
    const VbError e = RaisedError([&] { WriteFileAtomically(file, "new"); });
    ASSERT_TRUE(SetInodeFlag(flagged, c.flag, false)) << std::strerror(errno);
    EXPECT_EQ(e.Number(), 75);
    EXPECT_EQ(e.Description(), "Operation not permitted: cannot write '" + file.string() + "'");
    EXPECT_EQ(ReadFileBytes(file), "old");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"P.vbp"});
  }
}

TEST(AtomicWrite, APlantedLinkIsNeverFollowed) {
  TempDir dir;
  const fs::path victim = dir.path() / "victim.txt";
  WriteFileBytes(victim, "keep me");
  const fs::path file = dir.path() / "Nerlix.MDB";
  WriteFileBytes(file, "old");
  // Links wait at the name the writer reaches for first, and at the guessable names a writer
  // with a fixed temporary name would use.
  fs::create_symlink(victim, dir.path() / "planted");
  fs::create_symlink(victim, dir.path() / "Nerlix.MDB.tmp");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  PlanTemporaryNames({"planted", "dangling", "Nerlix.MDB.tmp"});
  WriteFileAtomically(file, "new");
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(ReadFileBytes(victim), "keep me");
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "planted"));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Nerlix.MDB", "Nerlix.MDB.tmp", "dangling",
                                                      "planted", "victim.txt"}));
}

TEST(AtomicWrite, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
  TempDir dir;
  const fs::path victim = dir.path() / "elsewhere.txt";
  WriteFileBytes(victim, "keep me");
  fs::create_symlink(victim, dir.path() / "a.txt");
  WriteFileAtomically(dir.path() / "a.txt", "new");
  EXPECT_FALSE(fs::is_symlink(dir.path() / "a.txt"));
  EXPECT_EQ(ReadFileBytes(dir.path() / "a.txt"), "new");
  EXPECT_EQ(ReadFileBytes(victim), "keep me");
}

struct Owner {
  uid_t user;
  gid_t group;
  bool operator==(const Owner&) const = default;
};

Owner OwnerOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return {st.st_uid, st.st_gid};
}

// A file written over keeps its owner and group, as far as the writer may give them: root gives
// both (and the set-ID bits stay), another user keeps a group of theirs and is not refused the
// save over a file it may not give away. As root, since only root can set these files up.
TEST(AtomicWrite, AFileWrittenOverKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the test's files to other users";
  TempDir dir;
  const fs::path file = dir.path() / "Module1.bas";
  WriteFileBytes(file, "old");
  ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
  ASSERT_EQ(::chmod(file.c_str(), 06750), 0);
  WriteFileAtomically(file, "new");
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(OwnerOf(file), (Owner{1234, 5678}));
  EXPECT_EQ(ModeOf(file), 06750u);

  // Another user (4321, also in group 5678) writing over files of user 1234.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const fs::path shared = dir.path() / "shared.bas", foreign = dir.path() / "foreign.bas";
  for (const auto& [f, group] : {std::pair{shared, 5678}, std::pair{foreign, 9999}}) {
    WriteFileBytes(f, "old");
    ASSERT_EQ(::chown(f.c_str(), 1234, static_cast<gid_t>(group)), 0);
    ASSERT_EQ(::chmod(f.c_str(), 0664), 0);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const gid_t groups[] = {5678};
    if (::setgroups(1, groups) != 0 || ::setgid(4321) != 0 || ::setuid(4321) != 0) _exit(2);
    try {
      WriteFileAtomically(shared, "new");
      WriteFileAtomically(foreign, "new");
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFileBytes(shared), "new");
  EXPECT_EQ(OwnerOf(shared), (Owner{4321, 5678}));
  EXPECT_EQ(ReadFileBytes(foreign), "new");
  EXPECT_EQ(OwnerOf(foreign), (Owner{4321, 4321}));
  EXPECT_EQ(ModeOf(foreign), 0664u);
}

// An extended attribute's value; "" when the file has none.
std::string AttributeOf(const fs::path& p, const char* name) {
  char value[4096];
  const ssize_t n = ::lgetxattr(p.c_str(), name, value, sizeof value);
  return n < 0 ? std::string() : std::string(value, static_cast<size_t>(n));
}

// An access ACL as the system keeps it in system.posix_acl_access: a version, then entries of a
// tag, permissions and an id (little-endian). Here the owner rw-, user 1234 r--, the owning group
// r--, the mask r--, others ---.
std::string AccessAcl() {
  const auto put = [](std::string& to, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      to += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  constexpr uint32_t kNoId = 0xffffffff;
  const struct {
    uint16_t tag, perm;
    uint32_t id;
  } entries[] = {
      {0x01, 6, kNoId}, {0x02, 4, 1234}, {0x04, 4, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId}};
  std::string acl;
  put(acl, 2, 4);
  for (const auto& e : entries) {
    put(acl, e.tag, 2);
    put(acl, e.perm, 2);
    put(acl, e.id, 4);
  }
  return acl;
}

// A file written over keeps its extended attributes, whole (binary values too), and its ACL,
// which is one of them.
TEST(AtomicWrite, AFileWrittenOverKeepsItsExtendedAttributesAndAcl) {
  TempDir dir;
  const fs::path file = dir.path() / "Module1.bas";
  WriteFileBytes(file, "old");
  const std::string origin = "from\0mail\xff"s + std::string(1000, 'v');
  if (::setxattr(file.c_str(), "user.origin", origin.data(), origin.size(), 0) != 0)
    GTEST_SKIP() << "no user attributes in " << dir.path() << ": " << std::strerror(errno);
  ASSERT_EQ(::setxattr(file.c_str(), "user.empty", "", 0, 0), 0);
  WriteFileAtomically(file, "new");
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(AttributeOf(file, "user.origin"), origin);
  EXPECT_EQ(::lgetxattr(file.c_str(), "user.empty", nullptr, 0), 0);  // there, and empty

  const std::string acl = AccessAcl();
  if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "no ACL in " << dir.path() << ": " << std::strerror(errno);
  ASSERT_EQ(AttributeOf(file, "system.posix_acl_access"), acl);
  const mode_t mode = ModeOf(file);
  WriteFileAtomically(file, "newer");
  EXPECT_EQ(ReadFileBytes(file), "newer");
  EXPECT_EQ(AttributeOf(file, "system.posix_acl_access"), acl);
  EXPECT_EQ(ModeOf(file), mode);
  EXPECT_EQ(AttributeOf(file, "user.origin"), origin);
}

// An attribute that the writer may read but not set (security.* for another user than root) is
// left behind; the save goes through, with the attributes it may set.
TEST(AtomicWrite, AnAttributeThatCannotBeKeptNeverStopsASave) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set a security attribute";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const fs::path file = dir.path() / "Module1.bas";
  WriteFileBytes(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  if (::setxattr(file.c_str(), "user.origin", "mail", 4, 0) != 0 ||
      ::setxattr(file.c_str(), "security.zazav", "label", 5, 0) != 0)
    GTEST_SKIP() << "no such attributes in " << dir.path() << ": " << std::strerror(errno);
  zazav::test::ChildProcess other([&] {
    if (::setgid(4321) != 0 || ::setuid(4321) != 0) return 2;
    WriteFileAtomically(file, "new");
    return 0;
  });
  ASSERT_EQ(other.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(60)), 0);
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(AttributeOf(file, "user.origin"), "mail");
  EXPECT_EQ(AttributeOf(file, "security.zazav"), "");
}

// What a write left is told apart from whatever another program put there since.
TEST(AtomicWrite, StillHoldsOnlyWhatTheWriteLeft) {
  TempDir dir;
  const fs::path file = dir.path() / "Form1.frm", other = dir.path() / "other";
  const std::string bytes = "VERSION 5.00\r\n";
  struct Case {
    const char* what;
    void (*change)(const fs::path& file, const fs::path& other, const std::string& bytes);
    bool holds;
  } cases[] = {
      {"left alone", [](const fs::path&, const fs::path&, const std::string&) {}, true},
      {"written over in place, as long",
       [](const fs::path& f, const fs::path&, const std::string& b) {
         WriteFileBytes(f, std::string(b.size(), 'x'));
       },
       false},
      {"replaced by another file of the same bytes",
       [](const fs::path& f, const fs::path& o, const std::string& b) {
         WriteFileBytes(o, b);
         fs::rename(o, f);
       },
       false},
      {"removed", [](const fs::path& f, const fs::path&, const std::string&) { fs::remove(f); },
       false},
      {"a folder in its place",
       [](const fs::path& f, const fs::path&, const std::string&) {
         fs::remove(f);
         fs::create_directory(f);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    const WrittenFile written = WriteFileAtomically(file, bytes);
    c.change(file, other, bytes);
    EXPECT_EQ(StillHolds(file, written, bytes), c.holds);
  }
}

// A write into a folder held open goes into that very folder, whatever its name leads to since:
// the folder moved and a link to another put in its place leads nothing there. A link at the
// file's own place is replaced (a link to a read-only file is no read-only file there), and put
// back the same way, whole. What the write left is looked for in the held folder.
TEST(AtomicWrite, AFolderHeldOpenIsTheFolderWritten) {
  TempDir dir;
  const fs::path held = dir.path() / "held", moved = dir.path() / "moved",
                 away = dir.path() / "away";
  fs::create_directories(held);
  WriteFileBytes(away / "a.txt", "theirs");
  ASSERT_EQ(::chmod((away / "a.txt").c_str(), 0444), 0);
  const int fd = ::open(held.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  fs::rename(held, moved);
  fs::create_directory_symlink(away, held);

  const FileIn file{fd, "a.txt", held / "a.txt"};
  const WrittenFile written = WriteFileAtomically(file, "ours");
  EXPECT_EQ(ReadFileBytes(moved / "a.txt"), "ours");
  EXPECT_EQ(ReadFileBytes(away / "a.txt"), "theirs");
  EXPECT_TRUE(StillHolds(file, written, "ours"));
  EXPECT_FALSE(IsReadOnlyFile(file));
  ASSERT_EQ(::chmod((moved / "a.txt").c_str(), 0444), 0);
  EXPECT_TRUE(IsReadOnlyFile(file));

  fs::create_symlink(away / "a.txt", moved / "b.txt");
  const FileIn link{fd, "b.txt", held / "b.txt"};
  EXPECT_FALSE(IsReadOnlyFile(link));
  const WrittenFile replaced = WriteFileAtomically(link, "ours");
  EXPECT_FALSE(fs::is_symlink(moved / "b.txt"));
  EXPECT_EQ(ReadFileBytes(moved / "b.txt"), "ours");
  EXPECT_TRUE(StillHolds(link, replaced, "ours"));
  PutLinkAtomically(link, (away / "a.txt").string());
  EXPECT_EQ(fs::read_symlink(moved / "b.txt"), away / "a.txt");
  EXPECT_FALSE(StillHolds(link, replaced, "ours"));
  EXPECT_EQ(Names(moved), (std::set<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(Names(away), std::set<std::string>{"a.txt"});
  EXPECT_EQ(ReadFileBytes(away / "a.txt"), "theirs");
  ::close(fd);
}

}  // namespace
}  // namespace vb
