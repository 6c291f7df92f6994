/*
 * Tests CShell, which opens web and mail addresses through the person, opens documents and folders
 * with xdg-open, and starts programs. Programs and the opener are started by handing argument
 * vectors to an IProcessLauncher, never a shell command line. The fixture swaps in a
 * RecordingLauncher and a ScriptedPerson and restores the previous ones in TearDown. That lets
 * requests be inspected and launcher failures be scripted as an errno and exit code pair. Raised
 * errors carry class error numbers and the source ZazavUV6.CShell. The ShellProcess tests use the
 * real launcher on small scripts.
 */
#include "runtime/shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "test_support.h"

namespace zazav {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFileBytes;

// Returns the number of the error f raised, or 0 if none; any raised error must name CShell as its
// source.
int32_t RaisedNumber(const std::function<void()>& f) {
  const vb::VbError e = test::RaisedError(f);
  if (e.Number() != 0) {
    EXPECT_EQ(e.Source(), "ZazavUV6.CShell");
  }
  return e.Number();
}

// Records what would have been started, and answers as scripted.
class RecordingLauncher : public IProcessLauncher {
 public:
  // Every Spawn returns this pair; tests set an errno and an exit code to script failures.
  SpawnResult answer;
  std::vector<SpawnRequest> requests;
  SpawnResult Spawn(const SpawnRequest& r) override {
    requests.push_back(r);
    return answer;
  }
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    launcher = std::make_shared<RecordingLauncher>();
    old = SetProcessLauncher(launcher);
    person = std::make_shared<vb::ScriptedPerson>();
    oldPerson = vb::SetPerson(person);
  }
  // Restoring both leaves the real launcher and person for later tests, such as the ShellProcess
  // ones that need real processes.
  void TearDown() override {
    SetProcessLauncher(old);
    vb::SetPerson(oldPerson);
  }
  std::shared_ptr<RecordingLauncher> launcher;
  std::shared_ptr<IProcessLauncher> old;
  std::shared_ptr<vb::ScriptedPerson> person;
  std::shared_ptr<vb::Person> oldPerson;
  CShell shell;
};

TEST_F(ShellTest, OpenUrlOpensOnlyWebAndMailAddresses) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"mailto:support@example.com?subject=Error", true},
      {"MAILTO:a@b.c", true},
      {"http://example.com/a b", true},
      {"https://example.com", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"httpx://example.com", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const size_t before = person->EventsOfKind("OpenUrl").size();
    const int32_t raised = RaisedNumber([&] { shell.OpenUrl(c.url); });
    auto opened = person->EventsOfKind("OpenUrl");
    if (c.opened) {
      EXPECT_EQ(raised, 0);
      ASSERT_EQ(opened.size(), before + 1);
      EXPECT_EQ(opened.back().text, c.url);  // handed on unchanged
    } else {
      // The scheme check ignores letter case, as MAILTO shows, but needs the exact names: httpx is
      // refused like file and javascript.
      EXPECT_EQ(raised, vb::ClassError(CShell::kErrNoAssociation));
      EXPECT_EQ(opened.size(), before);
    }
  }
  // Addresses go to the person's OpenUrl, not to the launcher.
  EXPECT_TRUE(launcher->requests.empty());
}

TEST_F(ShellTest, MailAddressTable) {
  struct Case {
    const char *to, *cc, *subject, *body, *address;
  } cases[] = {
      {"a@b.c", "", "", "", "mailto:a@b.c"},
      {"a@b.c", "x@y.z", "", "", "mailto:a@b.c?cc=x@y.z"},
      {"a@b.c", "x@y.z", "Hi", "Text", "mailto:a@b.c?subject=Hi&cc=x@y.z&body=Text"},
      {"a@b.c", "", "", "Text", "mailto:a@b.c?body=Text"},
  };
  for (const Case& c : cases) {
    // Parts follow in the order subject, cc, body, each only when it is not empty; the first takes
    // ? and the rest take &.
    shell.CreateNewMailMessage(c.to, c.cc, c.subject, c.body);
    ASSERT_FALSE(person->Events().empty());
    EXPECT_EQ(person->Events().back().kind, "OpenUrl");
    EXPECT_EQ(person->Events().back().text, c.address);
  }
}

TEST_F(ShellTest, DocumentsAndFoldersGoToTheDesktopOpenerAsArguments) {
  TempDir dir;
  const std::string doc = (dir.path() / "a b; rm -rf x.txt").string();
  WriteFileBytes(doc, "x");
  shell.OpenDocument(doc);
  shell.OpenFolder(dir.str());
  shell.ExploreFolder(dir.str());
  ASSERT_EQ(launcher->requests.size(), 3u);
  // The path is one argument, so its spaces and semicolon stay part of the file name.
  EXPECT_EQ(launcher->requests[0].argv, (std::vector<std::string>{"xdg-open", doc}));
  EXPECT_EQ(launcher->requests[1].argv, (std::vector<std::string>{"xdg-open", dir.str()}));
  EXPECT_EQ(launcher->requests[2].argv, (std::vector<std::string>{"xdg-open", dir.str()}));
}

TEST_F(ShellTest, OpenerFailuresRaise) {
  TempDir dir;
  const std::string doc = (dir.path() / "a.txt").string();
  WriteFileBytes(doc, "x");
  struct Case {
    int error;
    int exitCode;
    uint32_t number;
  } cases[] = {
      {ENOENT, 0, CShell::kErrNoAssociation},
      {ENOMEM, 0, CShell::kErrOutOfMemory},
      {0, 2, CShell::kErrFileNotFound},
      {0, 3, CShell::kErrNoAssociation},
      {0, 4, CShell::kErrInvalidAssociation},
      {0, 1, CShell::kErrComponentFailure},
      {EPERM, 0, CShell::kErrCannotCreateProcess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitCode);
    // Start errors ENOENT, ENOMEM and EPERM map to no association, out of memory and cannot create
    // process. Opener exit codes 1 to 4 map to component failure, file not found, no association
    // and invalid association.
    launcher->answer = {c.error, c.exitCode};
    EXPECT_EQ(RaisedNumber([&] { shell.OpenDocument(doc); }), vb::ClassError(c.number));
  }
  // For a folder, the same exit code 2 means the path was not found.
  launcher->answer = {0, 2};
  EXPECT_EQ(RaisedNumber([&] { shell.OpenFolder(dir.str()); }),
            vb::ClassError(CShell::kErrPathNotFound));
}

TEST_F(ShellTest, MissingTargetsRaiseBeforeAnythingStarts) {
  TempDir dir;
  const std::string missing = (dir.path() / "missing.exe").string();
  const int32_t notFound = vb::ClassError(CShell::kErrFileNotFound);
  // Each target is checked before a request is made, so none of these calls reaches the launcher.
  EXPECT_EQ(RaisedNumber([&] { shell.LaunchProgram(missing); }), notFound);
  EXPECT_EQ(RaisedNumber([&] { shell.LaunchProgram(missing, "", true); }), notFound);
  EXPECT_EQ(RaisedNumber([&] { shell.OpenDocument(missing); }), notFound);
  EXPECT_EQ(RaisedNumber([&] { shell.ShowProperties(missing); }), notFound);
  EXPECT_EQ(RaisedNumber([&] { shell.OpenFolder(missing); }),
            vb::ClassError(CShell::kErrPathNotFound));
  EXPECT_EQ(RaisedNumber([&] { shell.ExploreFolder(missing); }),
            vb::ClassError(CShell::kErrPathNotFound));
  // A bare name is looked for in the current folder only, not on the search path.
  EXPECT_EQ(RaisedNumber([&] { shell.LaunchProgram("sh"); }), notFound);
  EXPECT_TRUE(launcher->requests.empty());
}

TEST_F(ShellTest, LaunchProgramPassesArgumentsAndWorkingFolder) {
  TempDir dir;
  const std::string app = (dir.path() / "app").string();
  WriteFileBytes(app, "#!/bin/sh\n");
  shell.LaunchProgram(app, "-a \"two words\" x;y");
  ASSERT_EQ(launcher->requests.size(), 1u);
  // The parameter string is split like a command line: quotes group words, and the semicolon is
  // ordinary.
  EXPECT_EQ(launcher->requests[0].argv, (std::vector<std::string>{app, "-a", "two words", "x;y"}));
  // With no working folder given, the program's own folder is used, trailing separator included.
  EXPECT_EQ(launcher->requests[0].workDir, dir.str() + "/");
  EXPECT_FALSE(launcher->requests[0].wait);
  EXPECT_FALSE(launcher->requests[0].searchPath);

  shell.LaunchProgram(app, "", true, "/tmp");
  EXPECT_EQ(launcher->requests[1].argv, (std::vector<std::string>{app}));
  EXPECT_EQ(launcher->requests[1].workDir, "/tmp");
  EXPECT_TRUE(launcher->requests[1].wait);

  // The same start error means different things: with waiting it is cannot create process, and
  // without waiting it is invalid executable; the answer stays EACCES for both calls.
  launcher->answer = {EACCES, 0};
  EXPECT_EQ(RaisedNumber([&] { shell.LaunchProgram(app, "", true); }),
            vb::ClassError(CShell::kErrCannotCreateProcess));
  EXPECT_EQ(RaisedNumber([&] { shell.LaunchProgram(app); }),
            vb::ClassError(CShell::kErrInvalidExe));
}

TEST_F(ShellTest, ShowPropertiesHasNoSheetToShow) {
  TempDir dir;
  WriteFileBytes(dir.path() / "a.txt", "x");
  // An existing file still raises, since there is no properties sheet to show.
  EXPECT_EQ(RaisedNumber([&] { shell.ShowProperties((dir.path() / "a.txt").string()); }),
            vb::ClassError(CShell::kErrCannotShowProperties));
}

TEST(ShellPaths, FolderPart) {
  // The result keeps everything up to and including the last backslash or slash; a bare name gives
  // an empty string.
  EXPECT_EQ(CShell::FolderPart("C:\\Tools\\app.exe"), "C:\\Tools\\");
  EXPECT_EQ(CShell::FolderPart("/opt/tools/app"), "/opt/tools/");
  EXPECT_EQ(CShell::FolderPart("app.exe"), "");
}

TEST(ShellPaths, SplitCommandLineTable) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b  c", {"a", "b", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"\"\"", {""}},
      {"a\\\"b", {"a\"b"}},
      {"\"a\\\\\" b", {"a\\", "b"}},
      {"C:\\dir\\f.txt", {"C:\\dir\\f.txt"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"$(rm -rf /);`x`", {"$(rm", "-rf", "/);`x`"}},
  };
  // Whitespace separates and quotes group. An empty quoted pair gives an empty argument, a
  // backslash makes the next quote literal, and two backslashes before a quote give one. Other
  // backslashes stay as they are, and a doubled quote inside quotes gives one quote; $( and
  // backticks are plain text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCommandLine(c.line), c.args);
  }
}

// The real launcher: a program started with WaitToFinish has finished when the call returns,
// and its parameters reach it as arguments, never through a shell.
TEST(ShellProcess, LaunchProgramWaitsAndPassesArgumentsVerbatim) {
  TempDir dir;
  const fs::path script = dir.path() / "record.sh";
  // The script writes each argument on its own line into args.txt in its working folder, so the
  // file shows both the working folder and the argument split.
  WriteFileBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n");
  chmod(script.c_str(), 0755);
  CShell shell;
  shell.LaunchProgram(script.string(), "one \"two three\" ;touch_pwned $(id)", true, dir.str());
  // The file is read right after the call, which checks the wait. Through a shell, touch_pwned
  // would have been created and $(id) expanded.
  EXPECT_EQ(test::ReadFileBytes(dir.path() / "args.txt"), "one\ntwo three\n;touch_pwned\n$(id)\n");
  EXPECT_FALSE(fs::exists(dir.path() / "touch_pwned"));
}

// A program started without waiting leaves no thread of ours behind waiting for it: such a
// thread would run in an unloaded library once the add-in is unloaded.
TEST(ShellProcess, ProgramStartedWithoutWaitingLeavesNoThreadBehind) {
  TempDir dir;
  const fs::path fifo = dir.path() / "go";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path script = dir.path() / "wait.sh";
  WriteFileBytes(script, "#!/bin/sh\nread x < go\n");
  chmod(script.c_str(), 0755);
  auto threads = [] {
    // Each entry under /proc/self/task is one thread of this process.
    return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{});
  };
  const auto before = threads();
  CShell shell;
  shell.LaunchProgram(script.string(), "", false);
  // The count is taken while the script is still blocked on the pipe, so a thread waiting for it
  // would show here.
  EXPECT_EQ(threads(), before);
  // The program opens the pipe as its first act: opening our end waits for that (not for any
  // time), and closing it lets the program finish.
  const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  close(fd);
}

TEST(ShellProcess, NonExecutableFileIsNoProgram) {
  TempDir dir;
  const fs::path file = dir.path() / "notes.txt";
  WriteFileBytes(file, "text");
  // Mode 0644 leaves no execute permission; as with the scripted EACCES, waiting gives cannot
  // create process and not waiting gives invalid executable.
  chmod(file.c_str(), 0644);
  CShell shell;
  EXPECT_EQ(RaisedNumber([&] { shell.LaunchProgram(file.string(), "", true); }),
            vb::ClassError(CShell::kErrCannotCreateProcess));
  EXPECT_EQ(RaisedNumber([&] { shell.LaunchProgram(file.string()); }),
            vb::ClassError(CShell::kErrInvalidExe));
}

}  // namespace
}  // namespace zazav
