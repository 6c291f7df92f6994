#include "runtime/file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/vb/atomic_write.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "runtime/file_system.h"
#include "test_support.h"

namespace zazav {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// The number a call raises, or 0 when it returns normally.
int32_t RaisedNumber(const std::function<void()>& f) {
  const vb::VbError e = test::RaisedError(f);
  if (e.Number() != 0) {
    EXPECT_EQ(e.Source(), "ZazavUV6.CFile");
  }
  return e.Number();
}

constexpr int32_t kNotInit = vb::ClassError(0x8004440D);
constexpr int32_t kBadName = vb::ClassError(0x8004440E);
constexpr int32_t kNotFound = vb::ClassError(0x8004440F);
constexpr int32_t kCopyFailed = vb::ClassError(0x80044410);
constexpr int32_t kMoveFailed = vb::ClassError(0x80044411);
constexpr int32_t kDeleteFailed = vb::ClassError(0x80044412);

TEST(CFile, PathPartsTable) {
  struct Case {
    const char* path;
    const char* name;
    const char* ext;
    const char* folder;
  } cases[] = {
      {"C:\\dir\\file.txt", "file", "txt", "C:\\dir\\"},
      {"C:\\dir\\file", "file", "", "C:\\dir\\"},
      {"C:\\my.dir\\file", "file", "", "C:\\my.dir\\"},
      {"archive.tar.gz", "archive.tar", "gz", ""},
      {"C:\\dir\\.profile", "", "profile", "C:\\dir\\"},
      {"/home/u/Data/Nerlix.MDB", "Nerlix", "MDB", "/home/u/Data/"},
      {" padded .txt ", " padded ", "txt ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CFile f;
    f.Init(c.path);
    EXPECT_EQ(f.FileName(), c.name);
    EXPECT_EQ(f.FileExt(), c.ext);
    EXPECT_EQ(f.FilePath(), c.folder);
    // The parts join to the path again.
    std::string joined = f.FilePath() + f.FileName();
    if (std::string(c.path).find('.', f.FilePath().size()) != std::string::npos)
      joined += "." + f.FileExt();
    EXPECT_EQ(joined, c.path);
    EXPECT_EQ(f.PathFileName(), c.path);
  }
}

TEST(CFile, NewObjectRaisesNotInitializedEverywhere) {
  CFile f;
  EXPECT_EQ(f.PathFileName(), "");
  const std::pair<const char*, std::function<void()>> members[] = {
      {"Attributes", [&] { f.Attributes(); }},
      {"Contents get", [&] { f.Contents(); }},
      {"Contents let", [&] { f.Contents("x"); }},
      {"FileName", [&] { f.FileName(); }},
      {"FileExt", [&] { f.FileExt(); }},
      {"FilePath", [&] { f.FilePath(); }},
      {"ReadOnly", [&] { f.ReadOnly(); }},
      {"ShortFileName", [&] { f.ShortFileName(); }},
      {"Size", [&] { f.Size(); }},
      {"Copy", [&] { f.Copy(""); }},
      {"Delete", [&] { f.Delete(); }},
      {"Exists", [&] { f.Exists(); }},
      {"IdenticalWith", [&] { f.IdenticalWith(""); }},
      {"Move", [&] { f.Move(""); }},
  };
  for (const auto& [name, call] : members) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RaisedNumber(call), kNotInit);
  }
}

TEST(CFile, EmptyNameIsRefusedAndKeepsThePath) {
  CFile f;
  f.Init("/a/b.txt");
  EXPECT_EQ(RaisedNumber([&] { f.Init(""); }), kBadName);
  EXPECT_EQ(RaisedNumber([&] { f.PathFileName(""); }), kBadName);
  EXPECT_EQ(f.PathFileName(), "/a/b.txt");
}

TEST(CFile, FileTable) {
  TempDir dir;
  const std::string a = (dir.path() / "a.txt").string();
  WriteFileBytes(a, "hello\r\nworld");
  CFile f;
  f.Init(a);
  EXPECT_TRUE(f.Exists());
  EXPECT_EQ(f.Size(), 12);
  EXPECT_EQ(f.Contents(), "hello\r\nworld");
  EXPECT_FALSE(f.ReadOnly());
  EXPECT_EQ(f.Attributes() & 0x10, 0);
  EXPECT_EQ(f.ShortFileName(), a);

  // A shorter text replaces a longer content entirely.
  f.Contents("hi");
  EXPECT_EQ(ReadFileBytes(a), "hi");
  EXPECT_EQ(f.Contents(), "hi");
  EXPECT_EQ(f.Size(), 2);

  // Bytes of every value survive, NUL included.
  std::string all;
  for (int i = 0; i < 256; ++i)
    all += static_cast<char>(i);
  f.Contents(all);
  EXPECT_EQ(f.Contents(), all);

  chmod(a.c_str(), 0444);
  EXPECT_TRUE(f.ReadOnly());
  EXPECT_EQ(f.Attributes() & 0x1, 0x1);
  EXPECT_EQ(RaisedNumber([&] { f.Delete(); }), kDeleteFailed);
  chmod(a.c_str(), 0644);

  f.Delete();
  EXPECT_FALSE(f.Exists());
  for (auto call : std::initializer_list<std::function<void()>>{
           [&] { f.Contents(); }, [&] { f.Size(); }, [&] { f.ShortFileName(); },
           [&] { f.Delete(); }, [&] { f.Attributes(); }, [&] { f.Copy("x"); }}) {
    EXPECT_EQ(RaisedNumber(call), kNotFound);
  }
}

TEST(CFile, ExistsForFoldersAndPatterns) {
  TempDir dir;
  WriteFileBytes(dir.path() / "Module1.bas", "x");
  CFile f;
  f.Init(dir.str());
  EXPECT_TRUE(f.Exists());
  EXPECT_EQ(f.Attributes() & 0x10, 0x10);
  f.Init((dir.path() / "*.BAS").string());
  EXPECT_TRUE(f.Exists());
  f.Init((dir.path() / "*.cls").string());
  EXPECT_FALSE(f.Exists());
}

TEST(CFile, CopyReplacesMoveRefusesAnExistingTarget) {
  TempDir dir;
  const std::string a = (dir.path() / "a.txt").string();
  const std::string b = (dir.path() / "b.txt").string();
  const std::string c = (dir.path() / "c.txt").string();
  WriteFileBytes(a, "source");
  WriteFileBytes(b, "older and longer");
  CFile f;
  f.Init(a);
  f.Copy(b);
  EXPECT_EQ(ReadFileBytes(b), "source");

  EXPECT_EQ(RaisedNumber([&] { f.Move(b); }), kMoveFailed);
  EXPECT_TRUE(f.Exists());

  // Blanks around the new name are removed before the call.
  f.Move("  " + c + "  ");
  EXPECT_FALSE(f.Exists());
  EXPECT_EQ(f.PathFileName(), a);
  EXPECT_EQ(ReadFileBytes(c), "source");

  CFile g;
  g.Init(c);
  EXPECT_EQ(RaisedNumber([&] { g.Copy(""); }), kBadName);
  EXPECT_EQ(RaisedNumber([&] { g.Move(""); }), kBadName);
  EXPECT_EQ(RaisedNumber([&] { g.Copy((dir.path() / "no" / "x.txt").string()); }), kCopyFailed);
  g.Copy(" " + a);
  EXPECT_EQ(ReadFileBytes(a), "source");
}

// Runs `copy` in a child process whose files may grow to `limit` bytes at most: the disk
// fills up half-way through the copy.
void CopyOnAFillingDisk(rlim_t limit, const std::function<void()>& copy) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    vb::SetPerson(std::make_shared<vb::ScriptedPerson>());
    try {
      copy();
    } catch (...) {
      // The child only shows what the copy left on the disk.
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
}

TEST(CFile, ACopyThatFailsHalfWayLeavesTheOldTargetAsItWas) {
  TempDir dir;
  const std::string source = (dir.path() / "new.bas").string();
  const std::string target = (dir.path() / "old.bas").string();
  const std::string newer(64 * 1024, 'n');
  const std::string older = "Attribute VB_Name = \"Old\"\r\n" + std::string(1000, 'o');
  WriteFileBytes(source, newer);
  CFile f;
  f.Init(source);
  const std::pair<const char*, std::function<void()>> copies[] = {
      {"CFile.Copy", [&] { f.Copy(target); }},
      {"CopyFileFolder", [&] { mVBScript::CopyFileFolder(source, target); }},
  };
  for (const auto& [name, copy] : copies) {
    SCOPED_TRACE(name);
    WriteFileBytes(target, older);
    CopyOnAFillingDisk(4096, copy);
    EXPECT_EQ(ReadFileBytes(target), older);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "a temporary was left behind";
    copy();  // with room on the disk the same copy replaces the target
    EXPECT_EQ(ReadFileBytes(target), newer);
  }
}

// A folder on another file system than the test's own (a memory file system), so that a move
// cannot rename and copies instead; removed when the object goes.
class OtherDeviceDir {
 public:
  explicit OtherDeviceDir(const fs::path& near) {
    std::string templ = "/dev/shm/zazav-test-XXXXXX";
    if (!mkdtemp(templ.data())) return;
    path_ = templ;
    struct stat a {
    }, b{};
    if (stat(near.c_str(), &a) != 0 || stat(path_.c_str(), &b) != 0 || a.st_dev == b.st_dev) {
      fs::remove_all(path_);
      path_.clear();
    }
  }
  ~OtherDeviceDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(CFile, AMoveToAnotherDiskCopiesWholeOrLeavesBothAsTheyWere) {
  TempDir dir;
  OtherDeviceDir other(dir.path());
  if (other.path().empty()) GTEST_SKIP() << "no second file system to move to";
  const fs::path source = dir.path() / "Module1.bas";
  const fs::path target = other.path() / "Module1.bas";
  const std::string bytes = "Attribute VB_Name = \"Module1\"\r\n" + std::string(20000, 'm');
  WriteFileBytes(source, bytes);
  chmod(source.c_str(), 0640);
  CFile f;
  f.Init(source.string());

  // The disk fills up half-way: the source stays, and nothing is left at the target.
  vb::FailNextWrite(vb::WriteStep::Write, ENOSPC);
  EXPECT_EQ(RaisedNumber([&] { f.Move(target.string()); }), kMoveFailed);
  vb::FailNextWrite(vb::WriteStep::Write, 0);
  EXPECT_EQ(ReadFileBytes(source), bytes);
  EXPECT_TRUE(fs::is_empty(other.path())) << "a part of the file was left behind";

  // An entry at the target is never replaced, not even a link that leads nowhere.
  fs::create_symlink(other.path() / "nowhere", target);
  EXPECT_EQ(RaisedNumber([&] { f.Move(target.string()); }), kMoveFailed);
  EXPECT_TRUE(fs::is_symlink(target));
  EXPECT_EQ(ReadFileBytes(source), bytes);
  fs::remove(target);

  // With room on the disk the file arrives whole, with its permissions, and the source goes.
  f.Move(target.string());
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(ReadFileBytes(target), bytes);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(CFile, ExistenceTestUsesTheStoredPathWithItsBlanks) {
  TempDir dir;
  const std::string a = (dir.path() / "a.txt").string();
  WriteFileBytes(a, "x");
  CFile f;
  f.Init(a + " ");
  EXPECT_EQ(RaisedNumber([&] { f.Copy((dir.path() / "b.txt").string()); }), kNotFound);
}

TEST(CFile, IdenticalWith) {
  TempDir dir;
  auto path = [&](const char* n) { return (dir.path() / n).string(); };
  std::string block(16384, 'q');
  WriteFileBytes(path("one"), block);
  WriteFileBytes(path("two"), block);
  std::string longer = block + std::string(100, 'z');
  std::string longerOther = longer;
  longerOther.back() = 'y';
  WriteFileBytes(path("three"), longer);
  WriteFileBytes(path("four"), longerOther);
  WriteFileBytes(path("short"), "q");
  WriteFileBytes(path("CaseFile"), "x");

  CFile f;
  f.Init(path("one"));
  EXPECT_TRUE(f.IdenticalWith(path("two")));
  EXPECT_FALSE(f.IdenticalWith(path("short")));
  f.Init(path("three"));
  EXPECT_FALSE(f.IdenticalWith(path("four")));
  EXPECT_TRUE(f.IdenticalWith(path("three")));

  // Names that differ only in letter case are two files on this file system: their bytes
  // decide. One file reached under two names is identical with itself.
  WriteFileBytes(path("casefile"), "different");
  f.Init(path("CaseFile"));
  EXPECT_FALSE(f.IdenticalWith(path("casefile")));
  WriteFileBytes(path("casefile"), "x");
  EXPECT_TRUE(f.IdenticalWith(path("casefile")));
  std::filesystem::create_symlink(path("CaseFile"), path("link"));
  EXPECT_TRUE(f.IdenticalWith(path("link")));
  EXPECT_TRUE(f.IdenticalWith(dir.str() + "/./CaseFile"));

  EXPECT_EQ(RaisedNumber([&] { f.IdenticalWith(""); }), kBadName);
  EXPECT_EQ(RaisedNumber([&] { f.IdenticalWith(path("missing")); }), kNotFound);
}

TEST(CFile, ReadFailureIsTheCatchAll) {
  // A folder exists, so the checks pass, but it cannot be read as a file.
  TempDir dir;
  CFile f;
  f.Init(dir.str());
  EXPECT_EQ(RaisedNumber([&] { f.Contents(); }), vb::ClassError(0x80044413));
  EXPECT_EQ(RaisedNumber([&] { f.Contents("x"); }), vb::ClassError(0x80044413));
}

// A named pipe or an oversized file is no file to compare: IdenticalWith fails as the component
// at once instead of waiting for a writer (in a child process, so that a hang fails the test).
// One pipe under two names is still the same entry.
TEST(CFile, IdenticalWithAPipeOrAnOversizedFileIsTheCatchAll) {
  TempDir dir;
  const fs::path fifo = dir.path() / "pipe.bas";
  const fs::path file = dir.path() / "file.bas";
  const fs::path big = dir.path() / "big.bas";
  const fs::path bigToo = dir.path() / "big2.bas";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WriteFileBytes(file, "");
  for (const fs::path& p : {big, bigToo}) {
    WriteFileBytes(p, "x");
    fs::resize_file(p, CFile::kMaxContentsBytes + 1);  // sparse: no disk space is used
  }
  const struct {
    fs::path self, reference;
    int32_t raised;
  } cases[] = {
      {fifo, file, vb::ClassError(0x80044413)},
      {file, fifo, vb::ClassError(0x80044413)},
      {big, bigToo, vb::ClassError(0x80044413)},
      {fifo, dir.path() / "." / "pipe.bas", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.self.string() + " / " + c.reference.string());
    test::ChildProcess child([&] {
      CFile f;
      f.Init(c.self.string());
      bool same = false;
      const int32_t raised = RaisedNumber([&] { same = f.IdenticalWith(c.reference.string()); });
      return raised == c.raised && (raised != 0 || same) ? 0 : 1;
    });
    EXPECT_EQ(child.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(20)), 0);
  }
}

// A named pipe exists but is no file: Contents fails as the component at once instead of
// waiting for a writer (read in a child process, so that a hang fails the test), and so does a
// file over the bound.
TEST(CFile, ContentsOfAPipeOrAnOversizedFileIsTheCatchAll) {
  TempDir dir;
  const fs::path fifo = dir.path() / "pipe.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  test::ChildProcess child([&] {
    CFile f;
    f.Init(fifo.string());
    return RaisedNumber([&] { f.Contents(); }) == vb::ClassError(0x80044413) ? 0 : 1;
  });
  EXPECT_EQ(child.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(20)), 0);

  const fs::path big = dir.path() / "big.txt";
  WriteFileBytes(big, "x");
  fs::resize_file(big, CFile::kMaxContentsBytes + 1);  // sparse: no disk space is used
  CFile f;
  f.Init(big.string());
  EXPECT_EQ(RaisedNumber([&] { f.Contents(); }), vb::ClassError(0x80044413));
  fs::resize_file(big, 2);
  EXPECT_EQ(f.Contents(), std::string("x\0", 2));
}

}  // namespace
}  // namespace zazav
