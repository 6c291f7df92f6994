// zazav-batch, run as a program: the formatting run over a project or a lone module, written
// into a folder; a second run over its output changes nothing. The rename of a control, and
// what the program does with input and output it cannot use.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using zazav::test::ReadFileBytes;
using zazav::test::TempDir;
using zazav::test::WriteFileBytes;

struct Outcome {
  int status = -1;
  std::string err;
};

// Where the program's standard error goes.
fs::path ErrorFile(const fs::path& scratch) {
  return scratch / "stderr.txt";
}

// Starts the program and answers its process; `inChild` runs in the child before the program
// starts (only calls that are safe between fork and exec). The variables named in `unset` are
// left out of its environment, and those of `set` ("NAME=VALUE") added; `program` runs another
// copy of it.
pid_t Start(const std::vector<std::string>& args, const fs::path& scratch,
            void (*inChild)() = nullptr, const std::vector<std::string>& unset = {},
            const std::vector<std::string>& set = {}, std::string program = {}) {
  if (program.empty()) program = (zazav::test::BuildDir() / "addin" / "zazav-batch").string();
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  const std::vector<char*> argv = zazav::test::ExecArgv(all);
  std::vector<std::string> added = set;
  const std::vector<char*> env = zazav::test::ExecEnvironment(unset, added);
  const std::string errFile = ErrorFile(scratch).string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 2) < 0) _exit(127);
    if (inChild) inChild();
    execve(program.c_str(), argv.data(), env.data());
    _exit(127);
  }
  return pid;
}

// Runs the program to its end (the arguments as Start's).
Outcome Batch(const std::vector<std::string>& args, const fs::path& scratch,
              void (*inChild)() = nullptr, const std::vector<std::string>& unset = {},
              const std::vector<std::string>& set = {}, std::string program = {}) {
  Outcome o;
  const pid_t pid = Start(args, scratch, inChild, unset, set, std::move(program));
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  o.err = ReadFileBytes(ErrorFile(scratch));
  return o;
}

// Every file below a folder, by its path relative to it.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      out[e.path().lexically_relative(root).generic_string()] = ReadFileBytes(e.path());
  return out;
}

// Every file and folder below a folder, by its path relative to it.
std::vector<std::string> Entries(const fs::path& root) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    out.push_back(e.path().lexically_relative(root).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

const fs::path kExample = zazav::test::SourceDir() / "examples" / "Example.vbp";

TEST(Batch, TheExampleProjectFormattedTwiceGivesTheSameFiles) {
  TempDir dir;
  const Outcome first =
      Batch({kExample.string(), "--format", "--out", (dir.path() / "one").string()}, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  const Outcome second = Batch({(dir.path() / "one" / "Example.vbp").string(), "--format", "--out",
                                (dir.path() / "two").string()},
                               dir.path());
  ASSERT_EQ(second.status, 0) << second.err;
  const auto one = Tree(dir.path() / "one"), two = Tree(dir.path() / "two");
  EXPECT_EQ(one, two);
  // Every file of the project is there; the binary companion and the project file unchanged.
  const auto original = Tree(kExample.parent_path());
  for (const auto& [name, bytes] : original) {
    if (name == ".gitattributes") continue;
    ASSERT_TRUE(one.count(name)) << name;
  }
  EXPECT_EQ(one.at("frmMain.frx"), original.at("frmMain.frx"));
  EXPECT_EQ(one.at("Example.vbp"), original.at("Example.vbp"));
  // The code was formatted: procedures apart, bodies indented.
  EXPECT_THAT(one.at("mMain.bas"), ::testing::HasSubstr("End Sub\r\n\r\n' Milliseconds"));
  EXPECT_NE(one.at("mMain.bas"), original.at("mMain.bas"));
}

// An output folder that holds files of an earlier run, or other bytes under the names of the
// project's files, ends up with every file the run writes into an empty folder: a file the run
// leaves as it read it is written all the same. (A person copies the output back over the
// sources.)
TEST(Batch, ARunIntoAFolderHoldingOtherBytesWritesEveryFileOfTheProject) {
  const struct Case {
    const char* what;
    std::vector<std::string> action;
    // Readies the input folder `in` (a copy of the example) and the output folder `out` before
    // the run; `run` runs an action from `in` into a folder.
    std::function<void(const fs::path& in, const fs::path& out,
                       const std::function<int(std::vector<std::string>, const fs::path&)>& run)>
        before;
  } cases[] = {
      {"formatted twice, a module that needs no formatting edited between",
       {"--format"},
       [](const fs::path& in, const fs::path& out, const auto& run) {
         // The input formatted already: the run leaves its modules as they are.
         const fs::path formatted = in.parent_path() / "formatted";
         ASSERT_EQ(run({"--format"}, formatted), 0);
         fs::remove_all(in);
         fs::rename(formatted, in);
         ASSERT_EQ(run({"--format"}, out), 0);
         std::string text = ReadFileBytes(in / "mMain.bas");
         WriteFileBytes(in / "mMain.bas", text + "' edited between the runs\r\n");
       }},
      {"a rename over an earlier output with handlers inserted",
       {"--rename-control", "frmMain", "cmdAdd", "cmdOK"},
       [](const fs::path&, const fs::path& out, const auto& run) {
         ASSERT_EQ(run({"--insert-handlers", "Standard"}, out), 0);
       }},
      {"a stale 1-byte companion and an older module there",
       {"--format"},
       [](const fs::path&, const fs::path& out, const auto&) {
         WriteFileBytes(out / "frmMain.frx", "x");
         WriteFileBytes(out / "Modules" / "mStrings.bas", "Attribute VB_Name = \"mStrings\"\r\n");
         WriteFileBytes(out / "Example.vbp", "Type=Exe\r\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path in = dir.path() / "in", out = dir.path() / "out", fresh = dir.path() / "fresh";
    fs::copy(kExample.parent_path(), in, fs::copy_options::recursive);
    auto run = [&](std::vector<std::string> action, const fs::path& into) {
      std::vector<std::string> args = {(in / "Example.vbp").string()};
      args.insert(args.end(), action.begin(), action.end());
      args.insert(args.end(), {"--out", into.string()});
      const Outcome o = Batch(args, dir.path());
      EXPECT_EQ(o.status, 0) << o.err;
      return o.status;
    };
    c.before(in, out, run);
    ASSERT_EQ(run(c.action, out), 0);
    ASSERT_EQ(run(c.action, fresh), 0);
    EXPECT_EQ(Tree(out), Tree(fresh));
  }
}

TEST(Batch, ALoneModuleWithAnOptionsFile) {
  TempDir dir;
  WriteFileBytes(dir.path() / "wrap.txt",
                 "; wrap at 40 with no extra tabs, two blanks a level\n"
                 "CompactWrapped=0\nWrapLength = 40\nAdditionalTabs=0\n"
                 "SpaceCharacters=1\nSpacesPerLevel=2\n");
  WriteFileBytes(dir.path() / "in" / "mOne.bas",
                 "Attribute VB_Name = \"mOne\"\r\nSub A()\r\nx = \"alpha\" & \"beta\" & "
                 "\"gamma\" & \"delta\" & \"epsilon\"\r\nEnd Sub\r\n");
  const Outcome o =
      Batch({(dir.path() / "in" / "mOne.bas").string(), "--format", "--options",
             (dir.path() / "wrap.txt").string(), "--out", (dir.path() / "out").string()},
            dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(
      ReadFileBytes(dir.path() / "out" / "mOne.bas"),
      "Attribute VB_Name = \"mOne\"\r\nSub A()\r\n  x = \"alpha\" & \"beta\" & \"gamma\" & _\r\n"
      "  \"delta\" & _\r\n  \"epsilon\"\r\nEnd Sub\r\n\r\n");
}

TEST(Batch, AComponentScopeFormatsThatComponentOnly) {
  TempDir dir;
  const Outcome o = Batch({kExample.string(), "--format", "--scope", "component", "MMAIN", "--out",
                           (dir.path() / "out").string()},
                          dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  const auto out = Tree(dir.path() / "out"), original = Tree(kExample.parent_path());
  EXPECT_NE(out.at("mMain.bas"), original.at("mMain.bas"));
  EXPECT_EQ(out.at("Modules/mStrings.bas"), original.at("Modules/mStrings.bas"));
  EXPECT_EQ(out.at("CItems.cls"), original.at("CItems.cls"));
}

// The code files of a tree without their scheme marker lines.
std::map<std::string, std::string> WithoutMarkers(const std::map<std::string, std::string>& tree) {
  std::map<std::string, std::string> out;
  for (const auto& [name, bytes] : tree) {
    std::string kept;
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      end = end == std::string::npos ? bytes.size() : end + 1;
      const std::string line = bytes.substr(start, end - start);
      if (line.find("'errMarker:") == std::string::npos) kept += line;
      start = end;
    }
    out[name] = kept;
  }
  return out;
}

TEST(Batch, HandlersInsertedTwiceThenRemovedGiveTheCleanedProject) {
  TempDir dir;
  const fs::path one = dir.path() / "one", two = dir.path() / "two", three = dir.path() / "three",
                 clean = dir.path() / "clean";
  const Outcome first = Batch(
      {kExample.string(), "--insert-handlers", "Standard", "--out", one.string()}, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  // The one-line function is named on standard error, with why.
  EXPECT_THAT(first.err, ::testing::HasSubstr("mStrings.Quote: its declaration or End line"));
  EXPECT_THAT(Tree(one).at("mMain.bas"), ::testing::HasSubstr("10 gStarted = GetTickCount()"));
  // A second insertion changes nothing.
  const Outcome second = Batch(
      {(one / "Example.vbp").string(), "--insert-handlers", "Standard", "--out", two.string()},
      dir.path());
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(Tree(two), Tree(one));
  // The removal gives the cleaned project back: what a removal makes of the original, apart
  // from the markers the insertion wrote.
  ASSERT_EQ(Batch({(two / "Example.vbp").string(), "--remove-handlers", "--out", three.string()},
                  dir.path())
                .status,
            0);
  ASSERT_EQ(
      Batch({kExample.string(), "--remove-handlers", "--out", clean.string()}, dir.path()).status,
      0);
  const auto removed = Tree(three), cleaned = Tree(clean);
  EXPECT_EQ(WithoutMarkers(removed), WithoutMarkers(cleaned));
  EXPECT_NE(removed, cleaned);  // the markers stay
  EXPECT_THAT(removed.at("mMain.bas"), ::testing::HasSubstr("'errMarker: Standard"));
}

TEST(Batch, HandlersInALoneModuleAndWhatIsLeftAsItWas) {
  TempDir dir;
  WriteFileBytes(dir.path() / "in" / "mOne.bas",
                 "Attribute VB_Name = \"mOne\"\r\nSub A()\r\n    x = 1\r\nEnd Sub\r\n"
                 "Sub B()\r\n10 x = 1\r\n20 GoTo 10\r\nEnd Sub\r\n");
  const Outcome o = Batch({(dir.path() / "in" / "mOne.bas").string(), "--insert-handlers",
                           "Raise to caller", "--out", (dir.path() / "out").string()},
                          dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_THAT(o.err, ::testing::HasSubstr("mOne.B: it jumps to its line number 10"));
  const std::string out = ReadFileBytes(dir.path() / "out" / "mOne.bas");
  EXPECT_THAT(out, ::testing::HasSubstr("'errMarker: Raise to caller\r\nSub A()\r\n"));
  EXPECT_THAT(out, ::testing::HasSubstr("On Error GoTo ErrRaise"));
  EXPECT_THAT(out, ::testing::HasSubstr("Sub B()\r\n10 x = 1\r\n20 GoTo 10\r\nEnd Sub"));
}

// Real code continues a statement through a line of "_" alone (after a blank, at the margin,
// after a tab): no line of the statement after the first takes a number, and the removal moves
// the statement's lines together and gives back what it gives of the module as it was.
TEST(Batch, HandlersNumberNoLineThatGoesOnThroughALoneUnderscore) {
  TempDir dir;
  WriteFileBytes(
      dir.path() / "in" / "Module1.bas",
      "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n\r\n"
      "Public Function F() As Long\r\n    Dim x As Long\r\n    x = 1 _\r\n _\r\n"
      "        + 2\r\n    F = x\r\nEnd Function\r\n\r\n"
      "Public Function G() As Long\r\n    G = 1 _\r\n_\r\n        + 2\r\nEnd Function\r\n"
      "\r\nPublic Function H() As Long\r\n    H = 1 _\r\n\t_\r\n        + 2\r\n"
      "End Function\r\n\r\n"
      "Public Function K() As Long\r\n    K = 1 + _\r\n    _\r\n        100\r\n"
      "End Function\r\n");
  const fs::path ins = dir.path() / "ins", removed = dir.path() / "removed",
                 cleaned = dir.path() / "cleaned";
  const Outcome o = Batch({(dir.path() / "in" / "Module1.bas").string(), "--insert-handlers",
                           "Standard", "--out", ins.string()},
                          dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string out = ReadFileBytes(ins / "Module1.bas");
  EXPECT_THAT(out,
              ::testing::HasSubstr("10    x = 1 _\r\n   _\r\n          + 2\r\n20    F = x\r\n"));
  EXPECT_THAT(out,
              ::testing::HasSubstr("10     G = 1 _\r\n   _\r\n           + 2\r\n   '<errFooter>"));
  EXPECT_THAT(
      out, ::testing::HasSubstr("10     H = 1 _\r\n   \t_\r\n           + 2\r\n   '<errFooter>"));
  EXPECT_THAT(out, ::testing::HasSubstr("10 K = 1 + _\r\n   _\r\n       100\r\n   '<errFooter>"));

  ASSERT_EQ(Batch({(ins / "Module1.bas").string(), "--remove-handlers", "--out", removed.string()},
                  dir.path())
                .status,
            0);
  ASSERT_EQ(Batch({(dir.path() / "in" / "Module1.bas").string(), "--remove-handlers", "--out",
                   cleaned.string()},
                  dir.path())
                .status,
            0);
  const auto back = Tree(cleaned);
  EXPECT_EQ(WithoutMarkers(Tree(removed)), back);
  EXPECT_THAT(back.at("Module1.bas"), ::testing::HasSubstr("   x = 1 _\r\n_\r\n       + 2\r\n"));
  EXPECT_THAT(back.at("Module1.bas"), ::testing::HasSubstr("\r\nK = 1 + _\r\n_\r\n    100\r\n"));
}

// VB refuses a line over 1023 characters: a procedure whose numbered or padded line would pass
// that is left as it was and named on standard error; the others take their handlers.
TEST(Batch, HandlersLeaveAProcedureWhoseLineWouldBeTooLong) {
  TempDir dir;
  std::string code = "Attribute VB_Name = \"mLong\"\r\nOption Explicit\r\n";
  for (const size_t length : {1019u, 1020u, 1021u, 1023u}) {
    const std::string n = std::to_string(length);
    code += "\r\nSub S" + n + "()\r\nDebug.Print \"" + std::string(length - 14, 'x') +
            "\"\r\nEnd Sub\r\n\r\nSub C" + n + "()\r\n'" + std::string(length - 1, 'x') +
            "\r\nEnd Sub\r\n";
  }
  fs::create_directory(dir.path() / "in");
  WriteFileBytes(dir.path() / "in" / "mLong.bas", code);
  const Outcome o = Batch({(dir.path() / "in" / "mLong.bas").string(), "--insert-handlers",
                           "Standard", "--out", (dir.path() / "out").string()},
                          dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string tooLong =
      ": its line 2 (the declaration is line 1) would be longer than 1023 "
      "characters";
  for (const char* name : {"S1019", "C1019", "S1020", "C1020"})
    EXPECT_THAT(o.err, ::testing::Not(::testing::HasSubstr(std::string("mLong.") + name))) << name;
  const std::string out = ReadFileBytes(dir.path() / "out" / "mLong.bas");
  // Each named with the line of the file that would be too long, below the handlers put in above
  // it: the line after its declaration.
  for (const char* name : {"S1021", "C1021", "S1023", "C1023"}) {
    const std::string named = std::string("mLong.") + name + ", line ";
    const size_t at = o.err.find(named);
    ASSERT_NE(at, std::string::npos) << name << "\n" << o.err;
    const int line = std::atoi(o.err.c_str() + at + named.size());
    EXPECT_THAT(o.err.substr(at), ::testing::StartsWith(named + std::to_string(line) + tooLong));
    size_t from = 0;
    for (int n = 1; n < line - 1; ++n)
      from = out.find("\r\n", from) + 2;
    EXPECT_THAT(out.substr(from), ::testing::StartsWith(std::string("Sub ") + name + "()\r\n"))
        << name << " " << line;
  }
  EXPECT_THAT(out, ::testing::HasSubstr("10 Debug.Print \"" + std::string(1006, 'x') + "\"\r\n"));
  EXPECT_THAT(out, ::testing::HasSubstr("\r\n   '" + std::string(1019, 'x') + "\r\n"));
  EXPECT_THAT(out, ::testing::HasSubstr("Sub S1021()\r\nDebug.Print \"" + std::string(1007, 'x') +
                                        "\"\r\nEnd Sub\r\n"));
  EXPECT_THAT(
      out, ::testing::HasSubstr("Sub C1023()\r\n'" + std::string(1022, 'x') + "\r\nEnd Sub\r\n"));
  size_t longest = 0, start = 0;
  for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
    longest = std::max(longest, end - start);
  EXPECT_EQ(longest, 1023u);
}

// Real code names its handler's label "error". It stays a label, unnumbered at the left margin,
// and the removal keeps it; a line number before such a name is the user's, and keeps the
// procedure as it is.
TEST(Batch, HandlersKeepALabelNamedError) {
  TempDir dir;
  const std::string code =
      "Attribute VB_Name = \"Lab1\"\r\nOption Explicit\r\n\r\nPublic Sub S()\r\n"
      "    On Error GoTo error\r\n    Debug.Print 1\r\n    Exit Sub\r\nerror:\r\n"
      "    Debug.Print 2\r\nEnd Sub\r\n\r\nPublic Sub T()\r\n10 Beep: Debug.Print 3\r\n"
      "End Sub\r\n";
  fs::create_directory(dir.path() / "in");
  WriteFileBytes(dir.path() / "in" / "Lab1.bas", code);
  const fs::path ins = dir.path() / "ins", removed = dir.path() / "removed";
  const Outcome o = Batch({(dir.path() / "in" / "Lab1.bas").string(), "--insert-handlers",
                           "Standard", "--out", ins.string()},
                          dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_THAT(o.err, ::testing::HasSubstr(
                         "Lab1.T: a line number stands before Beep:, which would be a label "
                         "without the number"));
  EXPECT_THAT(o.err, ::testing::Not(::testing::HasSubstr("Lab1.S")));
  const std::string out = ReadFileBytes(ins / "Lab1.bas");
  EXPECT_THAT(out,
              ::testing::HasSubstr("   On Error GoTo error\r\n10 Debug.Print 1\r\n20 Exit Sub\r\n"
                                   "error:\r\n30 Debug.Print 2\r\n"));
  EXPECT_THAT(out, ::testing::HasSubstr("Public Sub T()\r\n10 Beep: Debug.Print 3\r\nEnd Sub"));
  const Outcome r = Batch(
      {(ins / "Lab1.bas").string(), "--remove-handlers", "--out", removed.string()}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(
      ReadFileBytes(removed / "Lab1.bas"),
      ::testing::HasSubstr("Public Sub S()\r\nOn Error GoTo error\r\nDebug.Print 1\r\nExit Sub\r\n"
                           "error:\r\nDebug.Print 2\r\nEnd Sub\r\n"));
}

TEST(Batch, ErrorsEndWithAClearMessage) {
  TempDir dir;
  const std::string out = (dir.path() / "out").string();
  const std::string options = (dir.path() / "options.txt").string();
  WriteFileBytes(dir.path() / "bad.txt", "WrapLength=20\n");
  WriteFileBytes(dir.path() / "unknown.txt", "Colour=1\n");
  WriteFileBytes(options, "IndentCase=1\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{kExample.string(), "--out", out}, 2, "no action given"},
      {{kExample.string(), "--format"}, 2, "no output folder given"},
      {{kExample.string(), "--format", "--bogus", "--out", out}, 2, "unknown option --bogus"},
      {{kExample.string(), "--format", "--bogus=1", "--out", out}, 2, "unknown option --bogus=1\n"},
      {{kExample.string(), "--format=1", "--out", out}, 2, "unknown option --format=1\n"},
      {{kExample.string(), "--format", "--scope", "method", "--out", out}, 2, "unknown scope"},
      {{(dir.path() / "none.vbp").string(), "--format", "--out", out}, 1, "none.vbp"},
      {{kExample.string(), "--format", "--scope", "component", "mNothing", "--out", out},
       1,
       "no component named mNothing"},
      {{kExample.string(), "--format", "--options", (dir.path() / "bad.txt").string(), "--out",
        out},
       1,
       "WrapLength must be a whole number from 40 to 140"},
      {{kExample.string(), "--format", "--options", (dir.path() / "unknown.txt").string(), "--out",
        out},
       1,
       "unknown option Colour"},
      {{kExample.string(), "--insert-handlers", "Nope", "--out", out},
       1,
       "no scheme named Nope; its schemes are \"Standard\", \"Raise to caller\""},
      {{kExample.string(), "--insert-handlers"}, 2, "--insert-handlers needs 1 value(s)"},
      // A value that begins with -- is the next option: the value before it is missing.
      {{kExample.string(), "--insert-handlers", "--out", out},
       2,
       "--insert-handlers needs 1 value(s): the scheme is missing (--out is an option)"},
      {{kExample.string(), "--rename-control", "frmMain", "cmdAdd", "--out", out},
       2,
       "--rename-control needs 3 value(s): the new name is missing (--out is an option)"},
      {{kExample.string(), "--rename-control", "frmMain", "--scope", "project", "--out", out},
       2,
       "--rename-control needs 3 value(s): the control is missing (--scope is an option)"},
      {{kExample.string(), "--format", "--options", "--out", out},
       2,
       "--options needs a file (--out is an option)"},
      {{kExample.string(), "--format", "--out", "--options", options},
       2,
       "--out needs a folder (--options is an option)"},
      {{kExample.string(), "--format", "--scope", "--out", out},
       2,
       "--scope needs project or component NAME (--out is an option)"},
      // Only the formatting reads an options file.
      {{kExample.string(), "--remove-handlers", "--options", options, "--out", out},
       2,
       "--options is read by --format only, not by --remove-handlers"},
      {{kExample.string(), "--insert-handlers", "Standard", "--options", options, "--out", out},
       2,
       "--options is read by --format only, not by --insert-handlers"},
      {{kExample.string(), "--options", options, "--rename-control", "frmMain", "cmdAdd", "cmdOK",
        "--out", out},
       2,
       "--options is read by --format only, not by --rename-control"},
      // An option given twice, or one the action does not read, is no choice between them.
      {{kExample.string(), "--format", "--out", out, "--out", out + "2"},
       2,
       "--out is given twice: give it once"},
      {{kExample.string(), "--format", "--scope", "project", "--scope", "component", "mMain",
        "--out", out},
       2,
       "--scope is given twice: give it once"},
      {{kExample.string(), "--format", "--options", options, "--options", options, "--out", out},
       2,
       "--options is given twice: give it once"},
      {{kExample.string(), "--format", "--format", "--out", out},
       2,
       "--format is given twice: give it once"},
      {{kExample.string(), "--rename-control", "frmMain", "cmdAdd", "cmdOK", "--scope", "project",
        "--out", out},
       2,
       "--scope is read by --format, --insert-handlers and --remove-handlers, not by "
       "--rename-control"},
      {{kExample.string(), "--scope", "component", "frmMain", "--rename-control", "frmMain",
        "cmdAdd", "cmdOK", "--out", out},
       2,
       "--scope is read by --format, --insert-handlers and --remove-handlers, not by "
       "--rename-control"},
  };
  for (const auto& c : cases) {
    const Outcome o = Batch(c.args, dir.path());
    EXPECT_EQ(o.status, c.status) << c.message;
    EXPECT_THAT(o.err, ::testing::HasSubstr(c.message));
  }
  // An option that takes a value, written with "=": said how to write it.
  const std::vector<std::string> joined[] = {
      {"--format", "--out=" + out},
      {"--format", "--options=" + options, "--out", out},
      {"--format", "--scope=project", "--out", out},
      {"--insert-handlers=Standard", "--out", out},
      {"--rename-control=frmMain", "cmdAdd", "cmdOK", "--out", out},
  };
  for (const auto& args : joined) {
    const std::string& option = *std::find_if(args.begin(), args.end(), [](const std::string& a) {
      return a.find('=') != std::string::npos;
    });
    SCOPED_TRACE(option);
    std::vector<std::string> all = {kExample.string()};
    all.insert(all.end(), args.begin(), args.end());
    const Outcome o = Batch(all, dir.path());
    EXPECT_EQ(o.status, 2);
    std::string written = option;
    written[written.find('=')] = ' ';
    EXPECT_THAT(o.err, ::testing::StartsWith("zazav-batch: unknown option '" + option +
                                             "': write it as '" + written + "'\nusage:"));
  }
  EXPECT_FALSE(fs::exists(out));  // nothing written after an error
  EXPECT_FALSE(fs::exists(out + "2"));
}

// The options file as people write it: saved by Notepad (a byte-order mark, CR LF), a comment
// after a value, one of the two indentation buttons named alone. What it cannot hold is refused
// with the line and the value: a pair of indentation buttons the dialog cannot make (neither
// would strip every indentation), a mark inside the file, a value out of range.
TEST(Batch, TheOptionsFileAsPeopleWriteIt) {
  TempDir dir;
  WriteFileBytes(dir.path() / "in" / "mOne.bas",
                 "Attribute VB_Name = \"mOne\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  const std::string options = (dir.path() / "options.txt").string();
  const fs::path out = dir.path() / "out";
  struct Case {
    const char* text;
    int status;
    std::string expected;  // the body's line when formatted, or the message
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFSpaceCharacters=1\r\nSpacesPerLevel=2\r\n", 0, "  x = 1"},
      {"IndentCase=1 ; note\nSpaceCharacters=1 # two blanks\nSpacesPerLevel=2\n", 0, "  x = 1"},
      {"TabCharacters=0\nSpacesPerLevel=3\n", 0, "   x = 1"},
      {"SpaceCharacters=0\nSpacesPerLevel=3\n", 0, "    x = 1"},
      {"TabCharacters=1\nSpaceCharacters=0\nSpacesPerLevel=3\n", 0, "    x = 1"},
      {"TabCharacters=0\nSpaceCharacters=0\n", 1,
       "options.txt: TabCharacters and SpaceCharacters are alternatives: one is 1 and the other 0, "
       "not both 0\n"},
      {"TabCharacters=1\nSpaceCharacters=1\n", 1,
       "alternatives: one is 1 and the other 0, not both 1"},
      {"IndentCase=2 ; two\n", 1, "options.txt(1): IndentCase must be 0 or 1, not '2'\n"},
      {"IndentCase=yes\n", 1, "options.txt(1): IndentCase must be 0 or 1, not 'yes'\n"},
      {"\n\nWrapLength = 20\n", 1,
       "options.txt(3): WrapLength must be a whole number from 40 to 140, not '20'\n"},
      {"SpacesPerLevel=2\n\xEF\xBB\xBFIndentCase=1\n", 1,
       "options.txt(2): unknown option \\xEF\\xBB\\xBFIndentCase\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fs::remove_all(out);
    WriteFileBytes(options, c.text);
    const Outcome o = Batch({(dir.path() / "in" / "mOne.bas").string(), "--format", "--options",
                             options, "--out", out.string()},
                            dir.path());
    EXPECT_EQ(o.status, c.status) << o.err;
    if (c.status == 0) {
      EXPECT_EQ(fs::exists(out / "mOne.bas") ? ReadFileBytes(out / "mOne.bas") : "",
                "Attribute VB_Name = \"mOne\"\r\nSub A()\r\n" + c.expected + "\r\nEnd Sub\r\n\r\n");
    } else {
      EXPECT_THAT(o.err, ::testing::HasSubstr(c.expected));
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

// Files the project names that are not there (a shared module kept elsewhere, a related
// document) are warned of and the rest is formatted; the project file is written back as it
// was. A file that is there but cannot be read still stops the run.
TEST(Batch, MissingFilesAreWarnedOfAndAFileThatCannotBeReadStopsTheRun) {
  TempDir dir;
  const std::string vbp =
      "Type=Exe\r\nModule=mHere; mHere.bas\r\nModule=mShared; ..\\Common\\mShared.bas\r\n"
      "RelatedDoc=readme.txt\r\nName=\"P\"\r\n";
  WriteFileBytes(dir.path() / "p" / "P.vbp", vbp);
  WriteFileBytes(dir.path() / "p" / "mHere.bas",
                 "Attribute VB_Name = \"mHere\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  const fs::path out = dir.path() / "out";
  const Outcome o =
      Batch({(dir.path() / "p" / "P.vbp").string(), "--format", "--out", out.string()}, dir.path());
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_THAT(o.err, ::testing::HasSubstr("warning: "));
  EXPECT_THAT(o.err, ::testing::HasSubstr("mShared.bas"));
  EXPECT_THAT(o.err, ::testing::HasSubstr("readme.txt"));
  EXPECT_EQ(ReadFileBytes(out / "P.vbp"), vbp);
  EXPECT_THAT(ReadFileBytes(out / "mHere.bas"), ::testing::HasSubstr("Sub A()\r\n    x = 1\r\n"));

  // A form whose structure breaks: an error, and nothing written.
  WriteFileBytes(dir.path() / "p" / "frmBad.frm",
                 "VERSION 5.00\r\nBegin VB.Form frmBad\r\nAttribute VB_Name = \"frmBad\"\r\n");
  WriteFileBytes(dir.path() / "p" / "Q.vbp", vbp + "Form=frmBad.frm\r\n");
  const fs::path out2 = dir.path() / "out2";
  const Outcome bad = Batch(
      {(dir.path() / "p" / "Q.vbp").string(), "--format", "--out", out2.string()}, dir.path());
  EXPECT_EQ(bad.status, 1);
  EXPECT_THAT(bad.err, ::testing::HasSubstr("frmBad.frm"));
  EXPECT_FALSE(fs::exists(out2));
}

// The child keeps the folder permissions the test sets: an administrator's override of them
// goes (a person without it needs nothing dropped, and the call fails harmlessly).
void WithoutOverride() {
  prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
}

// Files of at most 4 KB (standard error's file too): a write of a larger file fails after the
// folders are made.
void WithSmallFiles() {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
}

TEST(Batch, ARenamedControlTakesItsCodeAlongAndRenamingBackGivesEveryByte) {
  TempDir dir;
  const fs::path one = dir.path() / "one", two = dir.path() / "two";
  const Outcome first = Batch(
      {kExample.string(), "--rename-control", "frmMain", "cmdAdd", "cmdOK", "--out", one.string()},
      dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  auto original = Tree(kExample.parent_path());
  original.erase(".gitattributes");
  const auto renamed = Tree(one);
  const std::string form = renamed.at("frmMain.frm");
  EXPECT_THAT(form, ::testing::HasSubstr("Begin VB.CommandButton cmdOK \r\n"));
  EXPECT_THAT(form, ::testing::HasSubstr("Private Sub cmdOK_Click()\r\n"));
  EXPECT_THAT(form, ::testing::Not(::testing::HasSubstr("cmdAdd")));
  // Only the form's own file changed.
  for (const auto& [name, bytes] : original)
    if (name != "frmMain.frm") {
      EXPECT_EQ(renamed.at(name), bytes) << name;
    }

  const Outcome back = Batch({(one / "Example.vbp").string(), "--rename-control", "frmMain",
                              "cmdOK", "cmdAdd", "--out", two.string()},
                             dir.path());
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(Tree(two), original);

  // A control array: every member takes the name, and the event procedure follows.
  const fs::path three = dir.path() / "three";
  ASSERT_EQ(Batch({kExample.string(), "--rename-control", "frmMain", "optSize", "optWidth", "--out",
                   three.string()},
                  dir.path())
                .status,
            0);
  const std::string arrayForm = Tree(three).at("frmMain.frm");
  EXPECT_THAT(arrayForm, ::testing::HasSubstr("Private Sub optWidth_Click(Index As Integer)"));
  EXPECT_THAT(arrayForm, ::testing::Not(::testing::HasSubstr("optSize")));
}

TEST(Batch, ARenameThatCannotBeDoneWritesNothing) {
  TempDir dir;
  const std::string out = (dir.path() / "out").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{kExample.string(), "--rename-control", "frmNone", "cmdAdd", "cmdOK", "--out", out},
       1,
       "no component named frmNone"},
      {{kExample.string(), "--rename-control", "frmMain", "cmdNone", "cmdOK", "--out", out},
       1,
       "frmMain has no control named cmdNone"},
      {{kExample.string(), "--rename-control", "frmMain", "cmdAdd", "1st", "--out", out},
       1,
       "'1st' is no valid control name"},
      // The designer refuses a name another control of the form bears.
      {{kExample.string(), "--rename-control", "frmMain", "cmdAdd", "txtName", "--out", out},
       1,
       "already used"},
      {{kExample.string(), "--out", out, "--rename-control", "frmMain", "cmdAdd"},
       2,
       "--rename-control needs 3 value(s)"},
  };
  for (const auto& c : cases) {
    const Outcome o = Batch(c.args, dir.path());
    EXPECT_EQ(o.status, c.status) << c.message;
    EXPECT_THAT(o.err, ::testing::HasSubstr(c.message));
  }
  EXPECT_FALSE(fs::exists(out));
  // A name the form's code would read as something else: refused before anything is written,
  // the clash named.
  const struct {
    const char* newName;
    const char* why;
  } clashes[] = {{"Exit", "Exit is a word VB keeps for itself."},
                 {"Form", "Form is the name VB gives the form itself in its code."},
                 {"MSIZE", "frmMain, line 104: MSIZE is declared in the form's code."}};
  for (const auto& c : clashes) {
    const Outcome o =
        Batch({kExample.string(), "--rename-control", "frmMain", "cmdAdd", c.newName, "--out", out},
              dir.path());
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_THAT(o.err, ::testing::HasSubstr("zazav-batch: cmdAdd was not renamed to " +
                                            std::string(c.newName) + " in the code of frmMain"));
    EXPECT_THAT(o.err, ::testing::HasSubstr(c.why));
    EXPECT_FALSE(fs::exists(out));
  }
}

// A form whose hidden attributes stand where a line-by-line reading goes wrong: a comment above
// a WithEvents declaration that names its variable, declarations over two lines, an Enum and a
// Type that end with End _ / Enum and End _ / Type, and a property with its attributes.
const char kItemsForm[] =
    "VERSION 5.00\r\nBegin VB.Form frmItems \r\n   Caption         =   \"Items\"\r\n"
    "   Begin VB.CommandButton Command1 \r\n      Caption         =   \"Go\"\r\n   End\r\n"
    "End\r\nAttribute VB_Name = \"frmItems\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\n"
    "Attribute VB_Exposed = False\r\nOption Explicit\r\n"
    "' mItems raises Changed whenever mItems gains an item\r\n"
    "Private WithEvents mItems As CItems\r\nAttribute mItems.VB_VarHelpID = -1\r\n"
    "Private WithEvents mOther _\r\n    As CItems\r\nAttribute mOther.VB_VarHelpID = -1\r\n"
    "Private Enum Kinds\r\n    kOne\r\nEnd _\r\nEnum\r\nPrivate Type Pt\r\n    X As Long\r\nEnd "
    "_\r\n"
    "    Type\r\nPublic Property Get Value() As Long\r\nAttribute Value.VB_UserMemId = 0\r\n"
    "Attribute Value.VB_Description = \"What Command1 shows\"\r\n    Value = "
    "Val(Command1.Caption)\r\n"
    "End Property\r\nPrivate Sub Command1_Click()\r\n    Command1.Caption = \"Gone\"\r\nEnd "
    "Sub\r\n";

// A class whose members follow an Enum and a Type that end with End _ / Enum and End _ / Type.
const char kKindsClass[] =
    "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
    "Attribute VB_Name = \"CKinds\"\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n"
    "Public Enum Kinds\r\n    kOne\r\nEnd _\r\nEnum\r\nPrivate Type Pt\r\n    X As Long\r\nEnd "
    "_\r\n"
    "    Type\r\nPublic Property Get Item(ByVal Index As Long) As Long\r\n"
    "Attribute Item.VB_UserMemId = 0\r\nAttribute Item.VB_Description = \"The item at Index\"\r\n"
    "Item = Index\r\nEnd Property\r\nPublic Function Count() As Long\r\n"
    "Attribute Count.VB_Description = \"How many items\"\r\nCount = 0\r\nEnd Function\r\n";

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(Batch, RenamingAControlAndBackGivesEveryByteWithTheHiddenAttributesInPlace) {
  TempDir dir;
  WriteFileBytes(dir.path() / "p" / "P.vbp", "Type=Exe\r\nForm=frmItems.frm\r\nName=\"P\"\r\n");
  WriteFileBytes(dir.path() / "p" / "frmItems.frm", kItemsForm);
  const fs::path one = dir.path() / "one", two = dir.path() / "two";
  const Outcome first = Batch({(dir.path() / "p" / "P.vbp").string(), "--rename-control",
                               "frmItems", "Command1", "cmdGo", "--out", one.string()},
                              dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string renamed = ReadFileBytes(one / "frmItems.frm");
  EXPECT_THAT(renamed, ::testing::HasSubstr("Private Sub cmdGo_Click()\r\n"));
  EXPECT_THAT(renamed, ::testing::HasSubstr("Private WithEvents mItems As CItems\r\n"
                                            "Attribute mItems.VB_VarHelpID = -1\r\n"));
  EXPECT_THAT(renamed, ::testing::HasSubstr("    As CItems\r\nAttribute mOther.VB_VarHelpID"));
  EXPECT_THAT(renamed, ::testing::HasSubstr("Public Property Get Value() As Long\r\n"
                                            "Attribute Value.VB_UserMemId = 0\r\n"));
  const Outcome back = Batch({(one / "P.vbp").string(), "--rename-control", "frmItems", "cmdGo",
                              "Command1", "--out", two.string()},
                             dir.path());
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(Tree(two), Tree(dir.path() / "p"));
}

// Two forms with a Frame1 each, frmA's code naming frmB's: the rename of frmA's Frame1 leaves
// frmB's as it is, and the rename back gives every byte. A rename that would make a line longer
// than 1023 characters is refused, said on standard error, and nothing is written.
// FrameForm: a form with the code given and one control, Frame1 unless another is named.
std::string FrameForm(const std::string& name, const std::string& code,
                      const std::string& control = "VB.Frame Frame1") {
  return "VERSION 5.00\r\nBegin VB.Form " + name + " \r\n   Caption         =   \"" + name +
         "\"\r\n   Begin " + control + " \r\n      Caption         =   \"" +
         control.substr(control.find(' ') + 1) + "\"\r\n   End\r\nEnd\r\nAttribute VB_Name = \"" +
         name + "\"\r\n" + code;
}
TEST(Batch, ARenameLeavesAnotherFormsControlOfTheSameNameAndALineTooLongStopsIt) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp", "Type=Exe\r\nForm=frmA.frm\r\nForm=frmB.frm\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "frmA.frm",
                 FrameForm("frmA",
                           "Private Sub Frame1_Click()\r\n    frmB.Frame1.Enabled = True\r\n"
                           "    Me.Frame1.Enabled = False\r\nEnd Sub\r\n"));
  WriteFileBytes(p / "frmB.frm", FrameForm("frmB", "Private Sub Frame1_Click()\r\nEnd Sub\r\n"));
  const fs::path one = dir.path() / "one", two = dir.path() / "two";
  const Outcome first = Batch({(p / "P.vbp").string(), "--rename-control", "frmA", "Frame1",
                               "fraMain", "--out", one.string()},
                              dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_THAT(ReadFileBytes(one / "frmA.frm"),
              ::testing::HasSubstr("Private Sub fraMain_Click()\r\n    frmB.Frame1.Enabled = "
                                   "True\r\n    Me.fraMain.Enabled = False\r\n"));
  EXPECT_EQ(ReadFileBytes(one / "frmB.frm"), ReadFileBytes(p / "frmB.frm"));
  const Outcome back = Batch({(one / "P.vbp").string(), "--rename-control", "frmA", "fraMain",
                              "Frame1", "--out", two.string()},
                             dir.path());
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(Tree(two), Tree(p));

  // Line 3 of frmA's code, line 11 of its file (1,021 characters), would become 1,024 long with
  // fraMain12.
  const std::string longLine = "    Me.Frame1.Tag = \"" + std::string(999, 'x') + "\"";
  ASSERT_EQ(longLine.size(), 1021u);
  WriteFileBytes(p / "frmA.frm", FrameForm("frmA", "Private Sub Frame1_Click()\r\n    x = 1\r\n" +
                                                       longLine + "\r\nEnd Sub\r\n"));
  const fs::path three = dir.path() / "three";
  const Outcome refused = Batch({(p / "P.vbp").string(), "--rename-control", "frmA", "Frame1",
                                 "fraMain12", "--out", three.string()},
                                dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(
      refused.err,
      "zazav-batch: frmA, line 11: with the name fraMain12 the line would be longer than 1023 "
      "characters. The code was left as it was.\n");
  EXPECT_FALSE(fs::exists(three));
}

// After a rename, each line of code that still names the control by its old name, outside
// strings and comments, is listed on standard error as a warning, and the run ends well: in the
// form's own code alone and as a member of Me or of the form, in the project's other components
// where the form's name qualifies it, and the calls of its event procedures by their old names.
// Names are matched in any letter case, as VB matches them, and quoted as the line writes them.
// An unindented line follows the rename; another object's member (rs.cmdAdd) keeps the name.
TEST(Batch, ARenameListsTheLinesWhereTheOldNameIsStillCode) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp",
                 "Type=Exe\r\nForm=frmMain.frm\r\nForm=frmOther.frm\r\nModule=mOther; "
                 "mOther.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "frmMain.frm", FrameForm("frmMain",
                                              "Option Explicit\r\n"
                                              "Private Sub cmdAdd_Click()\r\n"
                                              "    cmdAdd.Caption = \"Go\"\r\n"
                                              "    Call Show(cmdAdd)\r\n"
                                              "    x = \"see cmdAdd here\"\r\n"
                                              "    ' cmdAdd in a comment\r\n"
                                              "    Set c = frmOther.cmdAdd\r\n"
                                              "    CMDADD.Enabled = True\r\n"
                                              "cmdAdd.Visible = True\r\n"
                                              "    rs.cmdAdd = 1\r\n"
                                              "    y = cmdAdd_Helper + cmdAddTwo\r\n"
                                              "    ' a comment that goes on _\r\n"
                                              "    Show (cmdAdd)\r\n"
                                              "    z = 1: Rem cmdAdd(0)\r\n"
                                              "End Sub\r\n",
                                              "VB.CommandButton cmdAdd"));
  WriteFileBytes(
      p / "frmOther.frm",
      FrameForm("frmOther", "Private Sub cmdAdd_Click()\r\n    Show cmdAdd\r\nEnd Sub\r\n",
                "VB.CommandButton cmdAdd"));
  WriteFileBytes(p / "mOther.bas",
                 "Attribute VB_Name = \"mOther\"\r\n"
                 "Sub Go()\r\n"
                 "    frmMain.cmdAdd.Caption = \"x\"\r\n"
                 "    frmOther.cmdAdd.Caption = \"y\"\r\n"
                 "    s = \"frmMain.cmdAdd\"\r\n"
                 "    ' frmMain.cmdAdd\r\n"
                 "    FRMMAIN.CmdAdd.Visible = 0\r\n"
                 "    cmdAdd = frmMain.cmdAddTwo\r\n"
                 "    Call frmMain.cmdAdd_Click\r\n"
                 "    frmOther.cmdAdd_Click\r\n"
                 "End Sub\r\n");
  const Outcome o = Batch({(p / "P.vbp").string(), "--rename-control", "frmMain", "cmdAdd", "cmdOK",
                           "--out", (dir.path() / "out").string()},
                          dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  // The lines of the files: frmMain's code starts at its line 9, mOther's at its line 2.
  EXPECT_EQ(o.err,
            "zazav-batch: warning: frmMain, line 12: cmdAdd, the control's old name, is still in "
            "the code: Call Show(cmdAdd)\n"
            "zazav-batch: warning: mOther, line 3: frmMain.cmdAdd, the control's old name, is "
            "still in the code: frmMain.cmdAdd.Caption = \"x\"\n"
            "zazav-batch: warning: mOther, line 7: FRMMAIN.CmdAdd, the control's old name, is "
            "still in the code: FRMMAIN.CmdAdd.Visible = 0\n"
            "zazav-batch: warning: mOther, line 9: frmMain.cmdAdd_Click, the old name of the "
            "control's event procedure, is still in the code: Call frmMain.cmdAdd_Click\n");
  // The rewrite is as it was: the listed lines keep the old name, the others follow the new one.
  const std::string form = ReadFileBytes(dir.path() / "out" / "frmMain.frm");
  EXPECT_THAT(form, ::testing::HasSubstr("Private Sub cmdOK_Click()\r\n    cmdOK.Caption = "
                                         "\"Go\"\r\n    Call Show(cmdAdd)\r\n    x = \"see cmdOK "
                                         "here\"\r\n    ' cmdOK in a comment\r\n"));
  // VB reads CMDADD as cmdAdd: it follows, to the new name as given.
  EXPECT_THAT(form, ::testing::HasSubstr("    cmdOK.Enabled = True\r\ncmdOK.Visible = True\r\n"
                                         "    rs.cmdAdd = 1\r\n"));
  EXPECT_EQ(ReadFileBytes(dir.path() / "out" / "mOther.bas"), ReadFileBytes(p / "mOther.bas"));

  // Renamed back, no line names the control's old name: nothing to list.
  const Outcome back =
      Batch({(dir.path() / "out" / "P.vbp").string(), "--rename-control", "frmMain", "cmdOK",
             "cmdAdd", "--out", (dir.path() / "back").string()},
            dir.path());
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.err, "");

  // A name that changes its letter case alone is the name VB reads: nothing to list.
  const Outcome cased = Batch({(p / "P.vbp").string(), "--rename-control", "frmMain", "cmdAdd",
                               "CMDADD", "--out", (dir.path() / "cased").string()},
                              dir.path());
  ASSERT_EQ(cased.status, 0) << cased.err;
  EXPECT_EQ(cased.err, "");
}

// A handler written in another letter case than its control is the control's, as VB binds it:
// the rename takes it along, a module's call of it by the old name is listed, and so is a use
// on an object declared as a form, which may be this one. Renamed back, the handler is written
// in the control's case.
TEST(Batch, ARenameTakesAHandlerInAnotherLetterCaseAndListsFormObjects) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp",
                 "Type=Exe\r\nForm=frmMain.frm\r\nModule=mForms; mForms.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "frmMain.frm", FrameForm("frmMain",
                                              "Option Explicit\r\n"
                                              "Private Sub CmdGo_Click()\r\n"
                                              "    cmdGo.Enabled = False\r\n"
                                              "End Sub\r\n",
                                              "VB.CommandButton cmdGo"));
  WriteFileBytes(p / "mForms.bas",
                 "Attribute VB_Name = \"mForms\"\r\n"
                 "Sub Go()\r\n"
                 "    frmMain.cmdgo_Click\r\n"
                 "End Sub\r\n"
                 "Sub ClearForm(F As Form)\r\n"
                 "    F!cmdGo.Enabled = False\r\n"
                 "End Sub\r\n");
  const Outcome o = Batch({(p / "P.vbp").string(), "--rename-control", "frmMain", "cmdGo", "cmdRun",
                           "--out", (dir.path() / "out").string()},
                          dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err,
            "zazav-batch: warning: mForms, line 3: frmMain.cmdgo_Click, the old name of the "
            "control's event procedure, is still in the code: frmMain.cmdgo_Click\n"
            "zazav-batch: warning: mForms, line 6: F!cmdGo, the control's old name on an object "
            "declared as a form, which may be this one, is still in the code: "
            "F!cmdGo.Enabled = False\n");
  EXPECT_THAT(ReadFileBytes(dir.path() / "out" / "frmMain.frm"),
              ::testing::HasSubstr("Private Sub cmdRun_Click()\r\n    cmdRun.Enabled = False\r\n"));
  const Outcome back =
      Batch({(dir.path() / "out" / "P.vbp").string(), "--rename-control", "frmMain", "cmdRun",
             "cmdGo", "--out", (dir.path() / "back").string()},
            dir.path());
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_THAT(ReadFileBytes(dir.path() / "back" / "frmMain.frm"),
              ::testing::HasSubstr("Private Sub cmdGo_Click()\r\n    cmdGo.Enabled = False\r\n"));
}

// The uses of a control from the project's other components that VB reads as the control: after
// a bang (with brackets too), inside With Form1, and on the line a "Form1. _" goes on onto. The
// form's own code names another form's control after its bang, and a control named as a word of
// the language leaves that word's statements alone. Each warning names the line of the file.
// The form binds a text box to a data control, which keeps it bound under the data control's
// new name.
const std::string kBangForm =
    "VERSION 5.00\r\n"
    "Begin VB.Form Form1 \r\n"
    "   Caption         =   \"Form1\"\r\n"
    "   ClientHeight    =   3195\r\n"
    "   Begin VB.Data Data1 \r\n"
    "      Caption         =   \"Data1\"\r\n"
    "      RecordSource    =   \"Customers\"\r\n"
    "   End\r\n"
    "   Begin VB.TextBox Text1 \r\n"
    "      DataField       =   \"Name\"\r\n"
    "      DataSource      =   \"Data1\"\r\n"
    "   End\r\n"
    "   Begin VB.CommandButton Command1 \r\n"
    "      Caption         =   \"Go\"\r\n"
    "   End\r\n"
    "   Begin VB.CommandButton exit \r\n"
    "      Caption         =   \"Exit\"\r\n"
    "   End\r\n"
    "   Begin VB.Label Error \r\n"
    "      Caption         =   \"\"\r\n"
    "   End\r\n"
    "End\r\n"
    "Attribute VB_Name = \"Form1\"\r\n"
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = False\r\n"
    "Attribute VB_PredeclaredId = True\r\n"
    "Attribute VB_Exposed = False\r\n"
    "Option Explicit\r\n"
    "Public Property Get Value() As Long\r\n"
    "Attribute Value.VB_UserMemId = 0\r\n"
    "End Property\r\n"
    "Private Sub Command1_Click()\r\n"
    "    y = Form2!Command1.Caption\r\n"
    "    Me!Command1.Caption = \"x\"\r\n"
    "    Exit Sub\r\n"
    "End Sub\r\n"
    "Private Sub exit_Click()\r\n"
    "    Me!exit.Enabled = False\r\n"
    "    If Text1.Text = \"\" Then Exit Sub\r\n"
    "End Sub\r\n"
    "Private Sub Form_Load()\r\n"
    "    On Error GoTo Fail\r\n"
    "    Form1.EXIT.Top = 0\r\n"
    "    Error.Caption = \"none\"\r\n"
    "    Exit Sub\r\n"
    "Fail:\r\n"
    "    Me.Error.Caption = Error$\r\n"
    "End Sub\r\n";
TEST(Batch, ARenameListsTheUsesThroughBangsWithBlocksAndContinuedLinesByTheFilesLines) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp",
                 "Type=Exe\r\nForm=Form1.frm\r\nForm=Form2.frm\r\nModule=Module1; "
                 "Module1.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "Form1.frm", kBangForm);
  WriteFileBytes(p / "Form2.frm",
                 "VERSION 5.00\r\nBegin VB.Form Form2 \r\n   Begin VB.CommandButton Command1 \r\n"
                 "   End\r\nEnd\r\nAttribute VB_Name = \"Form2\"\r\n"
                 "Private Sub Command1_Click()\r\n"
                 "    Command1.Caption = \"mine\"\r\n"
                 "    Form1!Command1.Caption = \"q\"\r\n"
                 "End Sub\r\n");
  WriteFileBytes(p / "Module1.bas",
                 "Attribute VB_Name = \"Module1\"\r\n"
                 "Sub Go()\r\n"
                 "    Form1!Command1.Caption = \"y\"\r\n"
                 "    With Form1\r\n"
                 "        .Command1.Caption = \"z\"\r\n"
                 "    End With\r\n"
                 "    Form1. _\r\n"
                 "        Command1.Caption = \"split\"\r\n"
                 "    x = Form1![Command1].Top\r\n"
                 "    With Form2\r\n"
                 "        .Command1.Caption = \"n\"\r\n"
                 "    End With\r\n"
                 "    s = \"Form1!Command1\"\r\n"
                 "End Sub\r\n");
  // Renames in the project of folder `from` (the original's when empty) into folder `out`.
  const auto rename = [&](const std::string& control, const std::string& name,
                          const std::string& out, const std::string& from = "") {
    const fs::path project = (from.empty() ? p : dir.path() / from) / "P.vbp";
    return Batch({project.string(), "--rename-control", "Form1", control, name, "--out",
                  (dir.path() / out).string()},
                 dir.path());
  };
  const auto lineOf = [&](const std::string& file, int line) {
    const std::string text = ReadFileBytes(file);
    size_t at = 0;
    for (int n = 1; n < line && at != std::string::npos; ++n)
      at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\r', at) - at);
  };
  const Outcome o = rename("Command1", "cmdGo", "one");
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string old = ", the control's old name, is still in the code: ";
  EXPECT_EQ(
      o.err,
      "zazav-batch: warning: Form1, line 34: Me!Command1" + old + "Me!Command1.Caption = \"x\"\n" +
          "zazav-batch: warning: Form2, line 9: Form1!Command1" + old +
          "Form1!Command1.Caption = \"q\"\n" +
          "zazav-batch: warning: Module1, line 3: Form1!Command1" + old +
          "Form1!Command1.Caption = \"y\"\n" + "zazav-batch: warning: Module1, line 5: .Command1" +
          old + ".Command1.Caption = \"z\"\n" + "zazav-batch: warning: Module1, line 8: Command1" +
          old + "Command1.Caption = \"split\"\n" +
          "zazav-batch: warning: Module1, line 9: Form1![Command1]" + old +
          "x = Form1![Command1].Top\n");
  EXPECT_EQ(lineOf((dir.path() / "one" / "Form1.frm").string(), 34),
            "    Me!Command1.Caption = \"x\"");
  EXPECT_EQ(lineOf((dir.path() / "one" / "Module1.bas").string(), 8),
            "        Command1.Caption = \"split\"");

  // A control named Exit: the Exit statements are no uses of it, and stay; Me!exit is, and
  // follows the rename. Form1.EXIT, the form's own name and another letter case, is one too, as
  // VB reads it: it follows the rename, to the new name as given.
  const Outcome exits = rename("exit", "cmdExit", "two");
  ASSERT_EQ(exits.status, 0) << exits.err;
  EXPECT_EQ(exits.err, "");
  const std::string two = (dir.path() / "two" / "Form1.frm").string();
  EXPECT_EQ(lineOf(two, 35), "    Exit Sub");
  EXPECT_EQ(lineOf(two, 37), "Private Sub cmdExit_Click()");
  EXPECT_EQ(lineOf(two, 38), "    Me!cmdExit.Enabled = False");
  EXPECT_EQ(lineOf(two, 39), "    If Text1.Text = \"\" Then Exit Sub");
  EXPECT_EQ(lineOf(two, 43), "    Form1.cmdExit.Top = 0");

  // A control named Error: On Error is VB's, Error.Caption and Me.Error the control's; the rename
  // back gives the files as they were.
  const Outcome errors = rename("Error", "lblError", "five");
  ASSERT_EQ(errors.status, 0) << errors.err;
  EXPECT_EQ(errors.err, "");
  const std::string five = (dir.path() / "five" / "Form1.frm").string();
  EXPECT_EQ(lineOf(five, 19), "   Begin VB.Label lblError ");
  EXPECT_EQ(lineOf(five, 42), "    On Error GoTo Fail");
  EXPECT_EQ(lineOf(five, 44), "    lblError.Caption = \"none\"");
  EXPECT_EQ(lineOf(five, 47), "    Me.lblError.Caption = Error$");
  const Outcome errorsBack = rename("lblError", "Error", "six", "five");
  ASSERT_EQ(errorsBack.status, 0) << errorsBack.err;
  EXPECT_EQ(errorsBack.err, "");
  EXPECT_EQ(Tree(dir.path() / "six"), Tree(p));

  // The text box stays bound to the data control under its new name, and back.
  const Outcome data = rename("Data1", "datCustomers", "three");
  ASSERT_EQ(data.status, 0) << data.err;
  EXPECT_EQ(data.err, "");
  const std::string renamed = ReadFileBytes(dir.path() / "three" / "Form1.frm");
  EXPECT_THAT(renamed, ::testing::HasSubstr("   Begin VB.Data datCustomers \r\n"
                                            "      Caption         =   \"Data1\"\r\n"));
  EXPECT_THAT(renamed, ::testing::HasSubstr("      DataField       =   \"Name\"\r\n"
                                            "      DataSource      =   \"datCustomers\"\r\n"));
  const Outcome back = rename("datCustomers", "Data1", "four", "three");
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(Tree(dir.path() / "four"), Tree(p));
}

// The procedures after an Enum or a Type closed by End _ / Enum or End _ / Type are procedures:
// formatting keeps their attributes, and error handlers go into them.
TEST(Batch, ProceduresAfterASplitEndEnumKeepTheirAttributesAndGetHandlers) {
  TempDir dir;
  WriteFileBytes(dir.path() / "p" / "P.vbp", "Type=Exe\r\nClass=CKinds; CKinds.cls\r\n");
  WriteFileBytes(dir.path() / "p" / "CKinds.cls", kKindsClass);
  const Outcome formatted = Batch(
      {(dir.path() / "p" / "P.vbp").string(), "--format", "--out", (dir.path() / "f").string()},
      dir.path());
  ASSERT_EQ(formatted.status, 0) << formatted.err;
  const std::string f = ReadFileBytes(dir.path() / "f" / "CKinds.cls");
  EXPECT_THAT(f, ::testing::HasSubstr("Public Property Get Item(ByVal Index As Long) As Long\r\n"
                                      "Attribute Item.VB_UserMemId = 0\r\n"
                                      "Attribute Item.VB_Description = \"The item at Index\"\r\n"
                                      "    Item = Index\r\n"));
  EXPECT_THAT(f, ::testing::HasSubstr("Public Function Count() As Long\r\n"
                                      "Attribute Count.VB_Description = \"How many items\"\r\n"
                                      "    Count = 0\r\n"));

  const Outcome handled = Batch({(dir.path() / "p" / "P.vbp").string(), "--insert-handlers",
                                 "Raise to caller", "--out", (dir.path() / "h").string()},
                                dir.path());
  ASSERT_EQ(handled.status, 0) << handled.err;
  const std::string h = ReadFileBytes(dir.path() / "h" / "CKinds.cls");
  EXPECT_EQ(Occurrences(h, "On Error GoTo"), 2u) << h;
  EXPECT_EQ(Occurrences(h, "Attribute "), Occurrences(kKindsClass, "Attribute ")) << h;
  EXPECT_THAT(h, ::testing::HasSubstr("Public Function Count() As Long\r\n"
                                      "Attribute Count.VB_Description = \"How many items\"\r\n"));
}

// Projects as real applications hold them: a module without Attribute VB_Name, named by its
// project line, and a form named longer than the 40 characters VB lets a person type.
TEST(Batch, AModuleWithoutItsNameAndALongFormNameAreRead) {
  TempDir dir;
  const std::string name = "frmCustomerOrderEntryWithDeliveryAddressesEdit";
  WriteFileBytes(dir.path() / "p" / "P.vbp",
                 "Type=Exe\r\nModule=Module1; Plain.bas\r\nForm=Orders.frm\r\nName=\"P\"\r\n");
  WriteFileBytes(dir.path() / "p" / "Plain.bas", "Public Sub Hello()\r\nx = 1\r\nEnd Sub\r\n");
  WriteFileBytes(dir.path() / "p" / "Orders.frm",
                 "VERSION 5.00\r\nBegin VB.Form " + name +
                     " \r\n   Begin VB.CommandButton Command1 \r\n   End\r\nEnd\r\n"
                     "Attribute VB_Name = \"" +
                     name + "\"\r\nPrivate Sub Command1_Click()\r\nEnd Sub\r\n");
  const Outcome formatted = Batch(
      {(dir.path() / "p" / "P.vbp").string(), "--format", "--out", (dir.path() / "f").string()},
      dir.path());
  ASSERT_EQ(formatted.status, 0) << formatted.err;
  EXPECT_EQ(
      ReadFileBytes(dir.path() / "f" / "Plain.bas"),
      "Attribute VB_Name = \"Module1\"\r\nPublic Sub Hello()\r\n    x = 1\r\nEnd Sub\r\n\r\n");
  const Outcome renamed = Batch({(dir.path() / "p" / "P.vbp").string(), "--rename-control", name,
                                 "Command1", "cmdGo", "--out", (dir.path() / "r").string()},
                                dir.path());
  ASSERT_EQ(renamed.status, 0) << renamed.err;
  EXPECT_THAT(ReadFileBytes(dir.path() / "r" / "Orders.frm"),
              ::testing::HasSubstr("Private Sub cmdGo_Click()"));
  // The module nobody changed is copied as it was.
  EXPECT_EQ(ReadFileBytes(dir.path() / "r" / "Plain.bas"),
            ReadFileBytes(dir.path() / "p" / "Plain.bas"));
}

// Standard error holds the program's own lines, also on a machine without a session (no
// XDG_RUNTIME_DIR), where Qt would otherwise note its defaults there.
TEST(Batch, StandardErrorHoldsTheProgramsOwnMessagesOnly) {
  TempDir dir;
  const Outcome quiet = Batch({kExample.string(), "--format", "--out", (dir.path() / "f").string()},
                              dir.path(), nullptr, {"XDG_RUNTIME_DIR"});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");

  WriteFileBytes(
      dir.path() / "in" / "mOne.bas",
      "Attribute VB_Name = \"mOne\"\r\nSub B()\r\n10 x = 1\r\n20 GoTo 10\r\nEnd Sub\r\n");
  const Outcome told = Batch({(dir.path() / "in" / "mOne.bas").string(), "--insert-handlers",
                              "Raise to caller", "--out", (dir.path() / "h").string()},
                             dir.path(), nullptr, {"XDG_RUNTIME_DIR"});
  ASSERT_EQ(told.status, 0) << told.err;
  // Its own report, whole, and nothing before it.
  EXPECT_THAT(told.err, ::testing::StartsWith("zazav-batch: These procedures were left as they"));
  EXPECT_THAT(told.err, ::testing::HasSubstr("mOne.B: it jumps to its line number 10"));
  EXPECT_THAT(told.err, ::testing::Not(::testing::HasSubstr("XDG_RUNTIME_DIR")));
}

// An options file is read as a regular file of bounded size: a device or a pipe is refused at
// once, without waiting for a writer or reading without end.
TEST(Batch, AnOptionsFileThatIsNoRegularFileIsRefused) {
  TempDir dir;
  const fs::path fifo = dir.path() / "options.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& options : {std::string("/dev/zero"), fifo.string()}) {
    const Outcome o = Batch({kExample.string(), "--format", "--options", options, "--out",
                             (dir.path() / "out").string()},
                            dir.path());
    EXPECT_EQ(o.status, 1) << options;
    EXPECT_THAT(o.err, ::testing::HasSubstr("it is not a regular file")) << options;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(Batch, AnOutputFolderThatCannotBeWrittenIsSaidToBeSoAndNothingIsLeft) {
  TempDir dir;
  const fs::path readOnly = dir.path() / "ro";
  fs::create_directories(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  for (const fs::path& out : {readOnly, readOnly / "new" / "out"}) {
    const Outcome o =
        Batch({kExample.string(), "--format", "--out", out.string()}, dir.path(), WithoutOverride);
    EXPECT_EQ(o.status, 1) << out;
    EXPECT_THAT(o.err, ::testing::HasSubstr("cannot be written")) << out;
    EXPECT_THAT(o.err, ::testing::Not(::testing::HasSubstr("Path not found"))) << out;
  }
  EXPECT_TRUE(fs::is_empty(readOnly));
  fs::permissions(readOnly, fs::perms::owner_all);

  // A file of the folder without write permission, which the run would write over, stops it
  // before it writes anything (also as root): the files it would write before that one (the
  // project file, the first form) keep their inodes and times, not only their bytes.
  const std::map<std::string, std::string> older = {{"Example.vbp", "Type=Exe\r\n"},
                                                    {"frmMain.frm", "an older frmMain\r\n"},
                                                    {"mMain.bas", "an older mMain\r\n"}};
  for (const auto& [name, bytes] : older)
    WriteFileBytes(readOnly / name, bytes);
  fs::permissions(readOnly / "mMain.bas", fs::perms::owner_read);
  const auto identities = zazav::test::FileIdentities(readOnly);
  const Outcome over =
      Batch({kExample.string(), "--format", "--out", readOnly.string()}, dir.path());
  EXPECT_EQ(over.status, 1) << over.err;
  EXPECT_THAT(over.err, ::testing::HasSubstr("Cannot write '" + (readOnly / "mMain.bas").string() +
                                             "': the file is read-only"));
  EXPECT_EQ(Tree(readOnly), older);
  EXPECT_EQ(zazav::test::FileIdentities(readOnly), identities);
  for (const auto& [name, bytes] : older)
    fs::remove(readOnly / name);

  // A write refused after the folders were made takes them away again.
  std::string big = "Attribute VB_Name = \"mBig\"\r\nSub A()\r\n";
  while (big.size() < 8192)
    big += "x = 1\r\n";
  WriteFileBytes(dir.path() / "p" / "mBig.bas", big + "End Sub\r\n");
  const fs::path made = dir.path() / "made";
  const Outcome o = Batch(
      {(dir.path() / "p" / "mBig.bas").string(), "--format", "--out", (made / "out").string()},
      dir.path(), WithSmallFiles);
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_THAT(o.err, ::testing::HasSubstr("writing into"));
  EXPECT_FALSE(fs::exists(made));
}

// The stop signals as a terminal's program gets them, whatever the test's runner ignores.
void WithDefaultStops() {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP})
    signal(sig, SIG_DFL);
}

// What an output folder holds before a run that is stopped writes it: a file of its own, and an
// older copy of a file the run writes over.
const std::map<std::string, std::string> kHeldBeforeTheRun = {{"notes.txt", "kept\n"},
                                                              {"mMain.bas", "an older mMain\r\n"}};

// What a run stopped by the signal named says: at once, when it was writing, that it is stopping
// and putting back; at its end, that nothing was written.
std::string StoppingLine(const std::string& signal) {
  return "zazav-batch: stopping on " + signal + ": putting back what was written\n";
}
std::string StoppedLines(const std::string& signal, bool writing) {
  return (writing ? StoppingLine(signal) : std::string()) + "zazav-batch: stopped by " + signal +
         ": nothing was written\n";
}

// A run stopped by a signal while it writes (inside a file's write, its temporary there, with
// files written before it and one of the folder's own written over) takes back what it wrote and
// puts back what the folder held, and says so in one line; so does a run stopped before it
// writes. A signal ignored when the program started stays ignored.
TEST(Batch, ARunStoppedWhileItWritesLeavesTheOutputFolderAsItFoundIt) {
  TempDir dir;
  const fs::path out = dir.path() / "out", whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  const int files = static_cast<int>(Tree(whole).size());
  const auto& held = kHeldBeforeTheRun;
  struct Case {
    int signal;
    int pause;  // 0: before writing; n: inside the nth file's write
    int status;
    const char* name;
  };
  const Case cases[] = {
      {SIGINT, 1, 130, "SIGINT"},     {SIGTERM, 3, 143, "SIGTERM"}, {SIGHUP, files, 129, "SIGHUP"},
      {SIGINT, files, 130, "SIGINT"}, {SIGTERM, 0, 143, "SIGTERM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.pause));
    fs::remove_all(out);
    for (const auto& [name, bytes] : held)
      WriteFileBytes(out / name, bytes);
    fs::permissions(out / "mMain.bas", fs::perms::owner_read | fs::perms::owner_write);
    const auto entries = Entries(out);
    const pid_t pid =
        Start({kExample.string(), "--format", "--out", out.string()}, dir.path(), WithDefaultStops,
              {}, {"ZAZAV_BATCH_TEST_PAUSE=" + std::to_string(c.pause)});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << ReadFileBytes(ErrorFile(dir.path()));
    const auto during = Entries(out);
    const size_t temporaries = std::count_if(during.begin(), during.end(), [](const auto& e) {
      return e.size() > 4 && e.compare(e.size() - 4, 4, ".tmp") == 0;
    });
    EXPECT_EQ(temporaries, c.pause > 0 ? 1u : 0u);
    if (c.pause == files) {
      EXPECT_NE(ReadFileBytes(out / "mMain.bas"), held.at("mMain.bas"));  // written over
    }
    kill(pid, c.signal);
    kill(pid, SIGCONT);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(ReadFileBytes(ErrorFile(dir.path())), StoppedLines(c.name, c.pause > 0));
    EXPECT_EQ(Entries(out), entries);
    EXPECT_EQ(Tree(out), held);
    EXPECT_EQ(fs::status(out / "mMain.bas").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
  }

  // Ignored from the start (nohup): the run goes on to its end.
  fs::remove_all(out);
  const pid_t pid = Start({kExample.string(), "--format", "--out", out.string()}, dir.path(),
                          [] { signal(SIGHUP, SIG_IGN); }, {}, {"ZAZAV_BATCH_TEST_PAUSE=2"});
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  kill(pid, SIGHUP);
  kill(pid, SIGCONT);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Tree(out), Tree(whole));
}

// A project naming a module by an absolute path outside its folder: the copy names the copy.
TEST(Batch, TheCopiedProjectNamesTheCopiesOfFilesNamedByAbsolutePaths) {
  TempDir dir;
  const fs::path shared = dir.path() / "shared" / "mShared.bas";
  WriteFileBytes(shared, "Attribute VB_Name = \"mShared\"\r\nSub S()\r\nx = 1\r\nEnd Sub\r\n");
  WriteFileBytes(dir.path() / "p" / "P.vbp",
                 "Type=Exe\r\nModule=mShared; " + shared.string() + "\r\nName=\"P\"\r\n");
  const fs::path one = dir.path() / "one", two = dir.path() / "two";
  const Outcome first =
      Batch({(dir.path() / "p" / "P.vbp").string(), "--format", "--out", one.string()}, dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  const auto copied = Tree(one);
  ASSERT_EQ(copied.count("shared/mShared.bas"), 1u);
  EXPECT_THAT(copied.at("shared/mShared.bas"), ::testing::HasSubstr("Sub S()\r\n    x = 1\r\n"));
  EXPECT_EQ(copied.at("p/P.vbp"),
            "Type=Exe\r\nModule=mShared; ..\\shared\\mShared.bas\r\nName=\"P\"\r\n");
  // The copy stands on its own: formatting it again, without the original, changes nothing.
  fs::remove_all(dir.path() / "shared");
  const Outcome second =
      Batch({(one / "p" / "P.vbp").string(), "--format", "--out", two.string()}, dir.path());
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(Tree(two), copied);
}

// A load error quotes the start of a long line or name, not all of it.
TEST(Batch, LoadErrorsQuoteOnlyTheStartOfALongLineOrName) {
  TempDir dir;
  const std::string longLine(3000, 'x');
  const std::string longName = "Ctl" + std::string(3000, 'y');
  WriteFileBytes(dir.path() / "p" / "P.vbp",
                 "Type=Exe\r\n" + longLine + "\r\nForm=frmBad.frm\r\nName=\"P\"\r\n");
  WriteFileBytes(
      dir.path() / "p" / "frmBad.frm",
      "VERSION 5.00\r\nBegin VB.Form frmBad\r\n   Begin VB.CommandButton " + longName + "\r\n");
  const Outcome o = Batch(
      {(dir.path() / "p" / "P.vbp").string(), "--format", "--out", (dir.path() / "out").string()},
      dir.path());
  EXPECT_EQ(o.status, 1);
  EXPECT_THAT(o.err, ::testing::HasSubstr("'xxxxxxxx"));
  EXPECT_THAT(o.err, ::testing::HasSubstr("Ctlyyyy"));
  EXPECT_EQ(o.err.find(std::string(81, 'x')), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find(std::string(81, 'y')), std::string::npos) << o.err;
}

// Whether every byte of the text is printable ASCII, a line end or part of well-formed UTF-8.
bool ShowsNoRawBytes(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c >= 0x20 && c < 0x7F)) {
      ++i;
      continue;
    }
    const size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                          : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;  // C1
    i += length;
  }
  return true;
}

// Binary given as a project or a module (100 KB of random bytes) is refused in a few lines, its
// bytes escaped: a terminal is sent no raw bytes.
TEST(Batch, BinaryInputIsRefusedInAFewEscapedLines) {
  TempDir dir;
  std::mt19937 random(52);
  std::string bytes(100 * 1024, '\0');
  for (char& c : bytes)
    c = static_cast<char>(random() & 0xFF);
  for (const char* name : {"Random.vbp", "Random.bas", "Random.frm"}) {
    WriteFileBytes(dir.path() / name, bytes);
    const Outcome o =
        Batch({(dir.path() / name).string(), "--format", "--out", (dir.path() / "out").string()},
              dir.path());
    EXPECT_EQ(o.status, 1) << name;
    EXPECT_LE(std::count(o.err.begin(), o.err.end(), '\n'), 6) << name << ": " << o.err;
    EXPECT_TRUE(ShowsNoRawBytes(o.err)) << name << ": " << o.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out")) << name;
  }
  // A project file that begins as one, then is binary: its first errors, then how many more
  // there are.
  WriteFileBytes(dir.path() / "Random.vbp", "Type=Exe\r\n" + bytes);
  const Outcome o =
      Batch({(dir.path() / "Random.vbp").string(), "--format", "--out", "out"}, dir.path());
  EXPECT_THAT(o.err, ::testing::HasSubstr("\\x"));
  EXPECT_THAT(o.err, ::testing::ContainsRegex("zazav-batch: [0-9]+ more errors not shown\n$"));
}

// A component whose formatted code would hold a line over 1023 characters, even wrapped, is left
// as it was, and the run says so on standard error; the others are formatted.
TEST(Batch, FormattingNamesTheComponentsItLeftAsTheyWere) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  const std::string longModule = "Attribute VB_Name = \"mLong\"\r\nSub A()\r\nx = \"" +
                                 std::string(1020, 'a') + "\"\r\nEnd Sub\r\n";
  WriteFileBytes(p / "P.vbp",
                 "Type=Exe\r\nModule=mLong; mLong.bas\r\nModule=mShort; mShort.bas\r\n");
  WriteFileBytes(p / "mLong.bas", longModule);
  WriteFileBytes(p / "mShort.bas",
                 "Attribute VB_Name = \"mShort\"\r\nSub B()\r\ny = 1\r\nEnd Sub\r\n");
  const Outcome o = Batch(
      {(p / "P.vbp").string(), "--format", "--out", (dir.path() / "out").string()}, dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err,
            "zazav-batch: These components were left as they were:\r\n\r\n"
            "mLong: a line of the formatted code would be longer than 1023 characters\n");
  EXPECT_EQ(ReadFileBytes(dir.path() / "out" / "mLong.bas"), longModule);
  EXPECT_THAT(ReadFileBytes(dir.path() / "out" / "mShort.bas"), ::testing::HasSubstr("    y = 1"));
}

// A form saved under another file name than the companion its head names (A(1).frm naming
// "A.frx", as real projects hold them): formatted, renamed and renamed back, and each result run
// again, the companion keeps its name and its bytes, and no file appears that nothing names.
TEST(Batch, ACompanionNamedUnderAnotherFileNameGoesWhereItsHeadSays) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  const std::string icon("\0\1\2\3\4\5\6\7", 8);
  WriteFileBytes(p / "P.vbp", "Type=Exe\r\nForm=A(1).frm\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "A(1).frm",
                 "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Caption         =   \"A\"\r\n"
                 "   Icon            =   \"A.frx\":0000\r\n   Begin VB.CommandButton cmdGo \r\n"
                 "   End\r\nEnd\r\nAttribute VB_Name = \"frmA\"\r\n"
                 "Private Sub cmdGo_Click()\r\nx = 1\r\nEnd Sub\r\n");
  WriteFileBytes(p / "A.frx", icon);
  const auto original = Tree(p);
  auto run = [&](const fs::path& from, std::vector<std::string> action, const char* out) {
    std::vector<std::string> args = {(from / "P.vbp").string()};
    args.insert(args.end(), action.begin(), action.end());
    args.insert(args.end(), {"--out", (dir.path() / out).string()});
    const Outcome o = Batch(args, dir.path());
    EXPECT_EQ(o.status, 0) << out << ": " << o.err;
    EXPECT_EQ(o.err, "") << out;
    const auto tree = Tree(dir.path() / out);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : tree)
      names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"A(1).frm", "A.frx", "P.vbp"})) << out;
    EXPECT_EQ(tree.count("A.frx") ? tree.at("A.frx") : "", icon) << out;
    EXPECT_THAT(tree.count("A(1).frm") ? tree.at("A(1).frm") : "",
                ::testing::HasSubstr("\"A.frx\":0000"))
        << out;
    return tree;
  };
  const auto formatted = run(p, {"--format"}, "f1");
  EXPECT_THAT(formatted.at("A(1).frm"), ::testing::HasSubstr("    x = 1\r\n"));
  EXPECT_EQ(run(dir.path() / "f1", {"--format"}, "f2"), formatted);
  const auto renamed = run(p, {"--rename-control", "frmA", "cmdGo", "cmdRun"}, "r1");
  EXPECT_THAT(renamed.at("A(1).frm"), ::testing::HasSubstr("Private Sub cmdRun_Click()"));
  EXPECT_EQ(run(dir.path() / "r1", {"--format"}, "r1f").at("A.frx"), icon);
  EXPECT_EQ(run(dir.path() / "r1", {"--rename-control", "frmA", "cmdRun", "cmdGo"}, "r2"),
            original);
}

// What a run finds in a project and goes on past, each said on standard error as a warning: a
// companion its head names that is not there, a file listed twice. Two files of one name still
// stop the run.
TEST(Batch, AMissingCompanionAndAFileListedTwiceAreWarnedOf) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  const std::string vbp =
      "Type=Exe\r\nForm=A(1).frm\r\nModule=Codes; ..\\BAS\\Codes.bas\r\n"
      "Module=Codes; ..\\BAS\\Codes.bas\r\nName=\"P\"\r\n";
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Icon            =   \"A.frx\":0000\r\nEnd\r\n"
      "Attribute VB_Name = \"frmA\"\r\n";
  WriteFileBytes(p / "VBP" / "P.vbp", vbp);
  WriteFileBytes(p / "VBP" / "A(1).frm", form);
  WriteFileBytes(p / "VBP" / "A(1).frx", "not the one its head names");
  WriteFileBytes(p / "BAS" / "Codes.bas",
                 "Attribute VB_Name = \"Codes\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  const Outcome o =
      Batch({(p / "VBP" / "P.vbp").string(), "--format", "--out", (dir.path() / "out").string()},
            dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_THAT(o.err, ::testing::HasSubstr("warning: " + (p / "VBP" / "P.vbp").string() +
                                          "(2): A(1).frm: File not found: '" +
                                          (p / "VBP" / "A.frx").string() + "'\n"));
  EXPECT_THAT(o.err, ::testing::HasSubstr("warning: " + (p / "VBP" / "P.vbp").string() +
                                          "(4): '..\\BAS\\Codes.bas' is listed already on line 3"));
  const auto out = Tree(dir.path() / "out");
  EXPECT_EQ(out.at("VBP/P.vbp"), vbp);
  EXPECT_EQ(out.at("VBP/A(1).frm"), form);
  EXPECT_EQ(out.count("VBP/A(1).frx") + out.count("VBP/A.frx"), 0u);
  EXPECT_THAT(out.at("BAS/Codes.bas"), ::testing::HasSubstr("Sub A()\r\n    x = 1\r\n"));

  // The same form alone: warned of the same way, and written as it is.
  const Outcome lone = Batch(
      {(p / "VBP" / "A(1).frm").string(), "--format", "--out", (dir.path() / "lone").string()},
      dir.path());
  ASSERT_EQ(lone.status, 0) << lone.err;
  EXPECT_EQ(lone.err, "zazav-batch: warning: " + (p / "VBP" / "A(1).frm").string() +
                          ": File not found: '" + (p / "VBP" / "A.frx").string() + "'\n");
  EXPECT_EQ(Tree(dir.path() / "lone"), (std::map<std::string, std::string>{{"A(1).frm", form}}));

  WriteFileBytes(p / "BAS" / "Old" / "Codes.bas", "Attribute VB_Name = \"Codes\"\r\n");
  WriteFileBytes(p / "VBP" / "Q.vbp",
                 "Type=Exe\r\nModule=Codes; ..\\BAS\\Codes.bas\r\n"
                 "Module=Codes; ..\\BAS\\Old\\Codes.bas\r\n");
  const Outcome two =
      Batch({(p / "VBP" / "Q.vbp").string(), "--format", "--out", (dir.path() / "two").string()},
            dir.path());
  EXPECT_EQ(two.status, 1);
  EXPECT_THAT(two.err, ::testing::HasSubstr("the name 'Codes' is used by another component"));
  EXPECT_FALSE(fs::exists(dir.path() / "two"));
}

// ---- names on the command line, the output folder, --help, the personal database ----

// A form saved in Windows-1252, with a control whose name holds a letter beyond ASCII.
const char kNumberForm[] =
    "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Caption         =   \"Form1\"\r\n"
    "   Begin VB.TextBox txtN\xFAmero \r\n      Text            =   \"0\"\r\n   End\r\n"
    "   Begin VB.CommandButton cmdGo \r\n   End\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n"
    "Private Sub txtN\xFAmero_Change()\r\n    cmdGo.Caption = txtN\xFAmero.Text\r\nEnd Sub\r\n";

// The program in the locale named, whatever the test's own environment holds.
Outcome BatchIn(const std::string& locale, const std::vector<std::string>& args,
                const fs::path& scratch) {
  return Batch(args, scratch, nullptr, {"LC_ALL", "LC_CTYPE", "LANG"}, {"LC_ALL=" + locale});
}

// Names typed in a UTF-8 terminal are the form's names in its code page, and messages show them
// as typed. In the C locale, whose encoding is ASCII, a name with another letter is refused
// rather than guessed. A rename that finds nothing to rename fails and writes nothing.
TEST(Batch, NamesOnTheCommandLineAreReadInTheLocalesEncoding) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp",
                 "Type=Exe\r\nForm=Form1.frm\r\nModule=Module1; Module1.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "Form1.frm", kNumberForm);
  WriteFileBytes(p / "Module1.bas", "Attribute VB_Name = \"Module1\"\r\nSub A()\r\nEnd Sub\r\n");
  const std::string vbp = (p / "P.vbp").string();
  const fs::path one = dir.path() / "one", two = dir.path() / "two", three = dir.path() / "three";

  const Outcome renamed = BatchIn(
      "C.UTF-8",
      {vbp, "--rename-control", "Form1", "txtN\xC3\xBAmero", "txtAno", "--out", one.string()},
      dir.path());
  ASSERT_EQ(renamed.status, 0) << renamed.err;
  const std::string form = ReadFileBytes(one / "Form1.frm");
  EXPECT_THAT(form, ::testing::HasSubstr("Begin VB.TextBox txtAno \r\n"));
  EXPECT_THAT(form, ::testing::HasSubstr("Private Sub txtAno_Change()\r\n"
                                         "    cmdGo.Caption = txtAno.Text\r\n"));
  EXPECT_THAT(form, ::testing::Not(::testing::HasSubstr("mero")));
  // Back to the name as a UTF-8 terminal spells it: the form's own bytes again.
  const Outcome back = BatchIn("C.UTF-8",
                               {(one / "P.vbp").string(), "--rename-control", "Form1", "txtAno",
                                "txtN\xC3\xBAmero", "--out", two.string()},
                               dir.path());
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(Tree(two), Tree(p));
  // ASCII names serve in the C locale.
  const Outcome ascii =
      BatchIn("C", {vbp, "--rename-control", "Form1", "cmdGo", "cmdRun", "--out", three.string()},
              dir.path());
  ASSERT_EQ(ascii.status, 0) << ascii.err;
  EXPECT_THAT(ReadFileBytes(three / "Form1.frm"),
              ::testing::HasSubstr("    cmdRun.Caption = txtN\xFAmero.Text\r\n"));

  const std::string out = (dir.path() / "out").string();
  const std::string module = (p / "Module1.bas").string();
  struct Case {
    const char* locale;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"C.UTF-8",
       {vbp, "--rename-control", "Form1", "txtN\xC3\xBAmeros", "txtAno", "--out", out},
       1,
       "zazav-batch: Form1 has no control named txtN\xC3\xBAmeros\n"},
      {"C.UTF-8",
       {vbp, "--rename-control", "Module1", "txtN\xC3\xBAmero", "txtAno", "--out", out},
       1,
       "zazav-batch: Module1 has no designer"},
      {"C.UTF-8",
       {module, "--rename-control", "Module1", "cmdGo", "cmdRun", "--out", out},
       1,
       "zazav-batch: Module1 has no designer"},
      {"C.UTF-8",
       {vbp, "--rename-control", "Form1", "txtN\xC3\xBAmero", "txt\xE2\x98\x85", "--out", out},
       2,
       "--rename-control: the new name 'txt\xE2\x98\x85' holds a character that the files' code "
       "page WINDOWS-1252 cannot hold"},
      // The form's own byte is no UTF-8.
      {"C.UTF-8",
       {vbp, "--rename-control", "Form1", "txtN\xFAmero", "txtAno", "--out", out},
       2,
       "--rename-control: the control 'txtN\xFAmero' is no text of the locale's encoding UTF-8"},
      {"C",
       {vbp, "--rename-control", "Form1", "txtN\xC3\xBAmero", "txtAno", "--out", out},
       2,
       "--rename-control: the control 'txtN\xC3\xBAmero' is no text of the locale's encoding "
       "ANSI_X3.4-1968"},
      {"C.UTF-8",
       {vbp, "--rename-control", "F\xC3\xB3rm1", "txtN\xC3\xBAmero", "txtAno", "--out", out},
       1,
       "no component named F\xC3\xB3rm1\n"},
      {"C.UTF-8",
       {vbp, "--insert-handlers", "Est\xC3\xA1ndar", "--out", out},
       1,
       "no scheme named Est\xC3\xA1ndar; its schemes are \"Standard\""},
      {"C",
       {vbp, "--format", "--scope", "component",
        "M\xC3\xB3"
        "dulo",
        "--out", out},
       2,
       "--scope component: the component 'M\xC3\xB3"
       "dulo' is no text of the locale's encoding"},
  };
  for (const auto& c : cases) {
    const Outcome o = BatchIn(c.locale, c.args, dir.path());
    EXPECT_EQ(o.status, c.status) << c.message;
    EXPECT_THAT(o.err, ::testing::HasSubstr(c.message));
  }
  EXPECT_FALSE(fs::exists(out));
}

// Paths on the command line are the file system's bytes, taken as they are in every locale: a
// lone module or form in a folder named outside ASCII (in the code page, or in Chinese as real
// code bases name theirs) is read, with the form's companion, and written into an output folder
// named so too; relative paths and absolute ones alike.
TEST(Batch, ALoneModuleInAFolderNamedOutsideAsciiIsReadInEveryLocale) {
  TempDir dir;
  const std::string frx("\0\xC3\xA9\xFF", 4);
  const std::map<std::string, std::string> files = {
      {"M.bas", "Attribute VB_Name = \"M\"\r\nSub A()\r\nx = 1: y = 2\r\nEnd Sub\r\n"},
      {"F.frm",
       "VERSION 5.00\r\nBegin VB.Form F \r\n   Icon            =   \"F.frx\":0000\r\nEnd\r\n"
       "Attribute VB_Name = \"F\"\r\nSub A()\r\nx = 1: y = 2\r\nEnd Sub\r\n"},
      {"F.frx", frx}};
  const std::vector<std::string> folders = {"plain", "caf\xC3\xA9", "\xE6\xBA\x90\xE7\xA0\x81"};
  for (const std::string& folder : folders)
    for (const auto& [name, bytes] : files)
      WriteFileBytes(dir.path() / folder / name, bytes);
  // Relative paths are taken from the program's folder, which it inherits.
  struct InFolder {
    const fs::path was = fs::current_path();
    explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(was); }
  } inDir(dir.path());
  std::map<std::string, std::string> expected;  // what a run gives from a folder named in ASCII
  int n = 0;
  for (const std::string locale : {"C", "C.UTF-8"})
    for (const std::string& folder : folders)
      for (const bool relative : {true, false}) {
        const std::string in = relative ? folder : (dir.path() / folder).string();
        const fs::path out = dir.path() / ("out " + folder + " " + std::to_string(++n));
        SCOPED_TRACE(locale + " " + in);
        for (const char* name : {"M.bas", "F.frm"}) {
          const Outcome o = BatchIn(locale,
                                    {in + "/" + name, "--format", "--out",
                                     relative ? out.filename().string() : out.string()},
                                    dir.path());
          ASSERT_EQ(o.status, 0) << o.err;
          EXPECT_EQ(o.err, "");
        }
        if (expected.empty()) {
          expected = Tree(out);
          EXPECT_EQ(expected.size(), 3u);
          EXPECT_EQ(expected["F.frx"], frx);
          EXPECT_THAT(expected["F.frm"], ::testing::HasSubstr("\"F.frx\":0000\r\n"));
          EXPECT_NE(expected["M.bas"], files.at("M.bas"));  // formatted
        }
        EXPECT_EQ(Tree(out), expected);
      }
}

// A lone form keeps the companion its head names, as a project run does: written with its head
// byte for byte (its code formatted), the companion under its own name beside it, in every locale.
// A form named in Chinese, its head naming "SO19J0A.frx" (no name in the code page could take the
// form's), a copy "A(1).frm" naming "A.frx" beside an "A(1).frx" that nothing names, a name in
// another letter case, a companion in a folder below, and one in a folder beside the form's,
// whose copy is laid out as a project's (the form in its folder of the output).
TEST(Batch, ALoneFormKeepsTheCompanionItsHeadNames) {
  const std::string chinese = "\xE8\xA4\x87\xE8\xA3\xBD -SO19J0A.frm";
  const std::string frx("\x10\0\0\0lt\0\0\xFF", 10);
  const struct Case {
    const char* what;
    std::string form;                            // in the folder "forms"
    std::string reference;                       // as the head names the companion
    std::string onDisk;                          // where the companion is, from "forms"
    std::map<std::string, std::string> written;  // each file of the output: "head" or "frx"
  } cases[] = {
      {"a form named in Chinese",
       chinese,
       "SO19J0A.frx",
       "SO19J0A.frx",
       {{chinese, "head"}, {"SO19J0A.frx", "frx"}}},
      {"a copy naming the original's companion",
       "A(1).frm",
       "A.frx",
       "A.frx",
       {{"A(1).frm", "head"}, {"A.frx", "frx"}}},
      {"another letter case", "F.frm", "f.FRX", "F.frx", {{"F.frm", "head"}, {"F.frx", "frx"}}},
      {"a folder below",
       "F.frm",
       "Pictures\\F.frx",
       "Pictures/F.frx",
       {{"F.frm", "head"}, {"Pictures/F.frx", "frx"}}},
      {"a folder beside",
       "F.frm",
       "..\\Pictures\\F.frx",
       "../Pictures/F.frx",
       {{"forms/F.frm", "head"}, {"Pictures/F.frx", "frx"}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path forms = dir.path() / "in" / "forms";
    const std::string head = "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Icon            =   \"" +
                             c.reference +
                             "\":0000\r\n   Begin VB.CommandButton cmdGo \r\n   End\r\nEnd\r\n"
                             "Attribute VB_Name = \"frmA\"\r\n";
    WriteFileBytes(forms / c.form, head + "Private Sub cmdGo_Click()\r\nx = 1\r\nEnd Sub\r\n");
    WriteFileBytes(forms / c.onDisk, frx);
    WriteFileBytes(forms / "A(1).frx", "not the one its head names");
    for (const std::string locale : {"C", "C.UTF-8"}) {
      SCOPED_TRACE(std::string(c.what) + " " + locale);
      const fs::path out = dir.path() / ("out" + std::to_string(++n));
      const Outcome o = BatchIn(
          locale, {(forms / c.form).string(), "--format", "--out", out.string()}, dir.path());
      EXPECT_EQ(o.status, 0);
      EXPECT_EQ(o.err, "");
      const auto tree = fs::exists(out) ? Tree(out) : std::map<std::string, std::string>{};
      std::map<std::string, std::string> kinds;
      for (const auto& [name, bytes] : tree)
        kinds[name] = bytes == frx ? "frx" : bytes.starts_with(head) ? "head" : bytes;
      EXPECT_EQ(kinds, c.written);
      for (const auto& [name, bytes] : tree) {
        if (bytes.starts_with(head)) {
          EXPECT_THAT(bytes, ::testing::HasSubstr("\r\n    x = 1\r\n"));
        }
      }
    }
  }
}

// Standard error names a file as the person calls it: a folder named in the code page or outside
// it (in Chinese), a reference and a line of the project file in the code page, in every locale;
// a byte that reads as no character is escaped.
TEST(Batch, MessagesNameFilesAsTheyAreCalled) {
  TempDir dir;
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form F \r\n   Icon            =   \"F.frx\":0000\r\nEnd\r\n"
      "Attribute VB_Name = \"F\"\r\n";
  const std::string module = "Attribute VB_Name = \"M\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n";
  const std::string modulo =
      "M\xC3\xB3"
      "dulo";  // the folder on disk
  int n = 0;
  for (const std::string folder : {"Jos\xC3\xA9", "\xE6\xBA\x90\xE7\xA0\x81"}) {
    const fs::path p = dir.path() / folder;
    const std::string vbp = (p / "P.vbp").string();
    WriteFileBytes(p / "P.vbp",
                   "Type=Exe\r\nModule=M; M\xF3"
                   "dulo\\M.bas\r\nModule=M2; m\xD3"
                   "DULO\\M.bas\r\n"
                   "Module=Gone; Gone.bas\r\nCaf\xE9 \x81\r\nName=\"P\"\r\n");
    WriteFileBytes(p / modulo / "M.bas", module);
    WriteFileBytes(p / "F.frm", form);
    const fs::path out = dir.path() / (folder + " out");
    WriteFileBytes(out / "M.bas", "older\r\n");
    fs::permissions(out / "M.bas", fs::perms::owner_read);
    for (const std::string locale : {"C", "C.UTF-8"}) {
      SCOPED_TRACE(folder + " " + locale);
      const Outcome project = BatchIn(
          locale, {vbp, "--format", "--out", (dir.path() / ("o" + std::to_string(++n))).string()},
          dir.path());
      EXPECT_EQ(project.status, 1);
      for (const std::string& said :
           {"warning: " + vbp +
                "(3): 'm\xC3\x93"
                "DULO\\M.bas' is listed already on line 2",
            "warning: " + vbp + "(4): File not found: '" + (p / "Gone.bas").string() + "'",
            "zazav-batch: " + vbp + "(5): 'Caf\xC3\xA9 \\x"})
        EXPECT_THAT(project.err, ::testing::HasSubstr(said));
      EXPECT_TRUE(ShowsNoRawBytes(project.err)) << project.err;
      const Outcome lone = BatchIn(locale,
                                   {(p / "F.frm").string(), "--format", "--out",
                                    (dir.path() / ("o" + std::to_string(++n))).string()},
                                   dir.path());
      EXPECT_EQ(lone.status, 0);
      EXPECT_EQ(lone.err, "zazav-batch: warning: " + (p / "F.frm").string() +
                              ": File not found: '" + (p / "F.frx").string() + "'\n");
      const Outcome over = BatchIn(
          locale, {(p / modulo / "M.bas").string(), "--format", "--out", out.string()}, dir.path());
      EXPECT_EQ(over.status, 1);
      EXPECT_EQ(over.err, "zazav-batch: writing into " + out.string() + ": Cannot write '" +
                              (out / "M.bas").string() + "': the file is read-only\n");
    }
  }
}

// The program reads its rules from Data/Personal.MDB beside it, wherever a person keeps it: a
// folder named in the code page serves; one whose name the code page cannot hold (Chinese in
// Windows-1252) is refused, naming the database's path, before anything is written.
TEST(Batch, TheProgramRunsFromAFolderNamedOutsideAscii) {
  TempDir dir;
  WriteFileBytes(dir.path() / "in" / "M.bas",
                 "Attribute VB_Name = \"M\"\r\nSub A()\r\nx = 1: y = 2\r\nEnd Sub\r\n");
  for (const std::string folder : {"Z\xC3\xBCrich", "Z\xC3\xBCrich-\xE6\xBA\x90"}) {
    SCOPED_TRACE(folder);
    const fs::path program = dir.path() / folder / "zazav-batch";
    const fs::path database = dir.path() / folder / "Data" / "Personal.MDB";
    fs::create_directories(database.parent_path());
    fs::copy_file(zazav::test::BuildDir() / "addin" / "zazav-batch", program);
    fs::copy_file(zazav::test::BuildDir() / "addin" / "Data" / "Personal.MDB", database);
    const fs::path out = dir.path() / ("out " + folder);
    const Outcome o =
        Batch({(dir.path() / "in" / "M.bas").string(), "--format", "--out", out.string()},
              dir.path(), nullptr, {}, {}, program.string());
    if (folder == "Z\xC3\xBCrich") {
      EXPECT_EQ(o.status, 0) << o.err;
      EXPECT_EQ(o.err, "");
      EXPECT_THAT(ReadFileBytes(out / "M.bas"), ::testing::HasSubstr("x = 1\r\n    y = 2\r\n"));
    } else {
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(o.err, "zazav-batch: the rules database '" + database.string() +
                           "' cannot be opened: its path holds a character that the code page "
                           "WINDOWS-1252 cannot hold\n");
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

// The folder the program is started in; removed by the child before it runs the program.
char gRemovedFolder[PATH_MAX];

void InARemovedFolder() {
  if (chdir(gRemovedFolder) != 0 || rmdir(gRemovedFolder) != 0) _exit(126);
}

// Started in a folder that was removed since (a shell left in a deleted build folder), the
// program cannot find relative paths: it says so, writes nothing and ends as a wrong command
// line does, whether the paths it is given are absolute or not.
TEST(Batch, ARunFromARemovedFolderIsRefused) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  const std::vector<std::vector<std::string>> commands = {
      {kExample.string(), "--format", "--out", out.string()},
      {kExample.string(), "--rename-control", "frmMain", "cmdOK", "cmdAccept", "--out", "out"},
      {(kExample.parent_path() / "mMain.bas").string(), "--remove-handlers", "--out", "out"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[1]);
    const fs::path gone = dir.path() / "gone";
    fs::create_directory(gone);
    std::snprintf(gRemovedFolder, sizeof gRemovedFolder, "%s", gone.c_str());
    const Outcome o = Batch(args, dir.path(), InARemovedFolder);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err,
              "zazav-batch: the current folder cannot be found (No such file or directory): it "
              "was removed or cannot be reached; run from a folder that is there\n");
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(out));
  }
}

// An output folder that is the input's own, under whatever spelling, would have the run write
// over the files it read: refused, and the sources stay as they were. So is a folder inside it.
TEST(Batch, AnOutputFolderHoldingTheInputIsRefused) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp", "Type=Exe\r\nModule=mOne; mOne.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "mOne.bas", "Attribute VB_Name = \"mOne\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  fs::create_directory_symlink(p, dir.path() / "link");
  const auto before = Tree(p);
  for (const fs::path& input : {p / "P.vbp", p / "mOne.bas"}) {
    for (const std::string& out :
         {p.string(), p.string() + "/", (p / ".").string(), (dir.path() / "link").string()}) {
      const Outcome o = Batch({input.string(), "--format", "--out", out}, dir.path());
      EXPECT_EQ(o.status, 2) << input << " " << out;
      EXPECT_THAT(o.err,
                  ::testing::HasSubstr("the output folder " + out + " holds the input's own files"))
          << input << " " << out;
    }
  }
  EXPECT_EQ(Tree(p), before);
  for (const fs::path& input : {p / "P.vbp", p / "mOne.bas"}) {
    const Outcome inside =
        Batch({input.string(), "--format", "--out", (p / "formatted").string()}, dir.path());
    EXPECT_EQ(inside.status, 2) << input;
    EXPECT_THAT(inside.err, ::testing::HasSubstr("lies inside the folder of " + p.string()));
  }
  EXPECT_EQ(Tree(p), before);
}

// A project whose modules live beside its folder: an output folder that is, or lies inside, the
// folder of any of its files, or above them so that a copy would go onto one of them, is refused
// for every action, under every spelling, before anything is written; a folder apart serves, and
// the copy holds each module's own text.
TEST(Batch, AnOutputFolderOverTheFolderOfAnyFileTheRunReadsIsRefused) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "sub" / "P.vbp",
                 "Type=Exe\r\nForm=Form1.frm\r\nModule=modA; ..\\shared\\m.bas\r\n"
                 "Module=modB; ..\\shared\\shared\\m.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "sub" / "Form1.frm",
                 "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Begin VB.CommandButton Command1 \r\n"
                 "   End\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n"
                 "Private Sub Command1_Click()\r\nx = 1\r\nEnd Sub\r\n");
  WriteFileBytes(p / "shared" / "m.bas",
                 "Attribute VB_Name = \"modA\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  WriteFileBytes(p / "shared" / "shared" / "m.bas",
                 "Attribute VB_Name = \"modB\"\r\nSub B()\r\ny = 2\r\nEnd Sub\r\n");
  fs::create_directory_symlink(p / "shared", dir.path() / "link");
  fs::create_directory_symlink("../shared", p / "sub" / "toShared");
  const auto files = Tree(p);
  const auto entries = Entries(p);
  const std::string modA = (p / "shared" / "m.bas").string(), vbp = (p / "sub" / "P.vbp").string();
  const std::vector<std::vector<std::string>> actions = {
      {"--format"},
      {"--insert-handlers", "Standard"},
      {"--remove-handlers"},
      {"--rename-control", "Form1", "Command1", "cmdA"}};
  auto holds = [](const std::string& file) {
    return "holds the input's own files (" + file + "): name another folder\n";
  };
  auto inside = [](const std::string& file) {
    return "lies inside the folder of " + file +
           ", a file the run reads: name a folder outside the folders of the project's files\n";
  };
  const std::pair<std::string, std::string> outs[] = {
      {(p / "shared").string(), holds(modA)},
      {(p / "shared" / "shared").string(), holds((p / "shared" / "shared" / "m.bas").string())},
      {(p / "sub").string(), holds(vbp)},
      {p.string(),
       "would take a copy over " + vbp + ", a file the run reads: name another folder\n"},
      {(p / "SHARED").string(), "is not there, but differs only in letter case from " +
                                    (p / "shared").string() + ", which " + holds(modA)},
      {(p / "sub" / ".." / "shared").string() + "/", holds(modA)},
      {(dir.path() / "link").string(), holds(modA)},
      {(p / "shared" / "new" / "deeper").string(), inside(modA)},
      {(p / "sub" / "toShared" / "new").string(), inside(modA)},
  };
  for (const auto& action : actions) {
    for (const auto& [out, why] : outs) {
      std::vector<std::string> args = {vbp};
      args.insert(args.end(), action.begin(), action.end());
      args.insert(args.end(), {"--out", out});
      const Outcome o = Batch(args, dir.path());
      EXPECT_EQ(o.status, 2) << action.front() << " " << out;
      EXPECT_EQ(o.err, "zazav-batch: the output folder " + out + " " + why) << action.front();
    }
  }
  EXPECT_EQ(Tree(p), files);
  EXPECT_EQ(Entries(p), entries);

  const fs::path apart = dir.path() / "apart";
  const Outcome o = Batch(
      {vbp, "--rename-control", "Form1", "Command1", "cmdA", "--out", apart.string()}, dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  const auto copy = Tree(apart);
  EXPECT_EQ(copy.at("shared/m.bas"), files.at("shared/m.bas"));
  EXPECT_EQ(copy.at("shared/shared/m.bas"), files.at("shared/shared/m.bas"));
  EXPECT_THAT(copy.at("sub/Form1.frm"), ::testing::HasSubstr("Private Sub cmdA_Click()"));
}

// Where the child's standard output goes.
std::string gStandardOutput;
void WithStandardOutputToFile() {
  const int fd = open(gStandardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) dup2(fd, 1);
}

// --help and -h show the usage on standard output, with the keys an options file takes; an
// options file of those keys is read.
TEST(Batch, HelpShowsTheUsageWithTheKeysOfTheOptionsFile) {
  TempDir dir;
  gStandardOutput = (dir.path() / "stdout.txt").string();
  const std::pair<const char*, const char*> keys[] = {
      {"TabCharacters", "0"},  {"SpaceCharacters", "1"}, {"IndentEntire", "1"},
      {"IndentCase", "1"},     {"InsertBlank", "1"},     {"EnableCodeLines", "1"},
      {"CompactWrapped", "0"}, {"SpacesPerLevel", "2"},  {"WrapLength", "80"},
      {"AdditionalTabs", "1"},
  };
  const std::vector<std::vector<std::string>> asked = {
      {"--help"}, {"-h"}, {kExample.string(), "--format", "--help"}};
  for (const auto& args : asked) {
    const Outcome o = Batch(args, dir.path(), WithStandardOutputToFile);
    EXPECT_EQ(o.status, 0) << args.back();
    EXPECT_EQ(o.err, "") << args.back();
    const std::string help = ReadFileBytes(gStandardOutput);
    EXPECT_THAT(help, ::testing::StartsWith("usage: zazav-batch ")) << args.back();
    for (const auto& [key, value] : keys)
      EXPECT_THAT(help, ::testing::HasSubstr(key)) << args.back();
    EXPECT_THAT(help, ::testing::HasSubstr("TabCharacters and SpaceCharacters are alternatives"));
    EXPECT_THAT(help, ::testing::HasSubstr("only with SpaceCharacters=1"));
    EXPECT_THAT(help, ::testing::HasSubstr("--options FILE      for --format only"));
  }
  std::string options;
  for (const auto& [key, value] : keys)
    options += std::string(key) + "=" + value + "\n";
  WriteFileBytes(dir.path() / "options.txt", options);
  const Outcome o =
      Batch({kExample.string(), "--format", "--options", (dir.path() / "options.txt").string(),
             "--out", (dir.path() / "out").string()},
            dir.path());
  EXPECT_EQ(o.status, 0) << o.err;
}

// The defaults --help names for --format are the ones it takes: each key of the options file
// named once, and an options file of them formats as no options file does.
TEST(Batch, HelpNamesTheOptionsFormattingTakesByDefault) {
  TempDir dir;
  gStandardOutput = (dir.path() / "stdout.txt").string();
  ASSERT_EQ(Batch({"--help"}, dir.path(), WithStandardOutputToFile).status, 0);
  const std::string help = ReadFileBytes(gStandardOutput);
  const std::string lead = "the Code Formatter dialog's default options:\n";
  const size_t at = help.find(lead);
  ASSERT_NE(at, std::string::npos) << help;
  // The lines of KEY=VALUE pairs that follow.
  std::map<std::string, std::string> defaults;
  for (size_t line = at + lead.size(); line < help.size();) {
    const size_t end = help.find('\n', line);
    std::istringstream words(help.substr(line, end - line));
    std::vector<std::string> pairs;
    for (std::string w; words >> w;)
      pairs.push_back(w);
    if (pairs.empty() || !std::all_of(pairs.begin(), pairs.end(), [](const std::string& w) {
          return w.find('=') != std::string::npos;
        }))
      break;
    for (const std::string& w : pairs) {
      EXPECT_TRUE(defaults.emplace(w.substr(0, w.find('=')), w.substr(w.find('=') + 1)).second)
          << w;
    }
    line = end + 1;
  }
  EXPECT_THAT(defaults, ::testing::SizeIs(10));
  for (const char* key :
       {"TabCharacters", "SpaceCharacters", "SpacesPerLevel", "IndentEntire", "IndentCase",
        "InsertBlank", "EnableCodeLines", "CompactWrapped", "WrapLength", "AdditionalTabs"})
    EXPECT_TRUE(defaults.count(key)) << key;
  const std::string code =
      "Attribute VB_Name = \"mOne\"\r\nSub A(k)\r\nSelect Case k\r\nCase 1\r\nx = 1: y = 2\r\n"
      "If x Then\r\nz = \"alpha\" & \"beta\" & \"gamma\" & \"delta\" & \"epsilon\" & \"zeta\" & "
      "\"eta\" & \"theta\" & \"iota\" & \"kappa\"\r\nEnd If\r\nEnd Select\r\nEnd Sub\r\n"
      "Sub B()\r\nEnd Sub\r\n";
  WriteFileBytes(dir.path() / "in" / "mOne.bas", code);
  // Formatted with the options file, its code as the files holds it.
  int runs = 0;
  auto formatted = [&](const std::string& options) {
    const fs::path file = dir.path() / ("options" + std::to_string(++runs) + ".txt");
    const fs::path out = dir.path() / ("out" + std::to_string(runs));
    WriteFileBytes(file, options);
    const Outcome o = Batch({(dir.path() / "in" / "mOne.bas").string(), "--format", "--options",
                             file.string(), "--out", out.string()},
                            dir.path());
    EXPECT_EQ(o.status, 0) << o.err;
    return ReadFileBytes(out / "mOne.bas");
  };
  // Each option alone in the file, and the others named too at the values --help gives, format
  // alike; also the numbers that count only once the file turns the other button on. (Of the
  // two indentation buttons one is named: naming one sets the other.)
  for (const std::string alone : {"IndentCase=1", "SpaceCharacters=1", "CompactWrapped=0"}) {
    SCOPED_TRACE(alone);
    const std::string key = alone.substr(0, alone.find('='));
    std::string named = alone + "\n";
    for (const auto& [k, value] : defaults)
      if (k != key && k != "SpaceCharacters" && (k != "TabCharacters" || key != "SpaceCharacters"))
        named += k + "=" + value + "\n";
    const std::string plain = formatted(alone + "\n");
    EXPECT_EQ(formatted(named), plain);
    EXPECT_NE(plain, code);
  }
}

// The personal database is only read: a copy of the program beside a Data folder that may not be
// written (the file read-only, its folder too, an administrator's override dropped) runs every
// action, and the database keeps its bytes.
TEST(Batch, APersonalDatabaseThatMayNotBeWrittenServesEveryAction) {
  TempDir dir;
  const fs::path bin = dir.path() / "bin", data = bin / "Data";
  const fs::path built = zazav::test::BuildDir() / "addin";
  fs::create_directories(data);
  fs::copy_file(built / "zazav-batch", bin / "zazav-batch");
  fs::copy_file(built / "Data" / "Personal.MDB", data / "Personal.MDB");
  // Compared with the copy, not the build's: the host's tests may write that one meanwhile.
  const std::string before = ReadFileBytes(data / "Personal.MDB");
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(data / "Personal.MDB", readable);
  fs::permissions(
      data, readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  const std::vector<std::vector<std::string>> actions = {
      {"--format"}, {"--insert-handlers", "Standard"}, {"--remove-handlers"}};
  int n = 0;
  for (const auto& action : actions) {
    const fs::path out = dir.path() / ("out" + std::to_string(++n));
    std::vector<std::string> args = {kExample.string()};
    args.insert(args.end(), action.begin(), action.end());
    args.insert(args.end(), {"--out", out.string()});
    const Outcome o =
        Batch(args, dir.path(), WithoutOverride, {}, {}, (bin / "zazav-batch").string());
    EXPECT_EQ(o.status, 0) << action.front() << ": " << o.err;
    EXPECT_TRUE(fs::exists(out / "Example.vbp")) << action.front();
  }
  fs::permissions(data, fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(data / "Personal.MDB"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);
}

// ---- stops, and two runs into one output folder ----

// Whether an entry of Entries is a writer's temporary.
bool IsTemporary(const std::string& entry) {
  return entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".tmp") == 0;
}

// Starts a format run of the example (or of another input) into out that stops itself (SIGSTOP)
// at `pause` ("0": once it has read its input, before it writes; "missing": once it has found
// folders of its output missing; "made": once it has made its missing output folder, before it
// holds it; "n": inside its nth file's write; several separated by commas), its standard error in
// scratch; answers its process once it has stopped there, or 0.
pid_t StartPaused(const fs::path& out, const fs::path& scratch, const std::string& pause,
                  const fs::path& input = kExample) {
  fs::create_directories(scratch);
  const pid_t pid = Start({input.string(), "--format", "--out", out.string()}, scratch,
                          WithDefaultStops, {}, {"ZAZAV_BATCH_TEST_PAUSE=" + pause});
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
    ADD_FAILURE() << "the run did not stop at " << pause << ": "
                  << ReadFileBytes(ErrorFile(scratch));
    return 0;
  }
  return pid;
}

// Lets a run stopped by StartPaused go on; answers its exit status.
int Resume(pid_t pid) {
  kill(pid, SIGCONT);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Sends the signal to a run stopped by StartPaused and lets it go on; answers its exit status.
int Stop(pid_t pid, int sig) {
  kill(pid, sig);
  return Resume(pid);
}

// A run stopped before anything it writes is whole, into an output folder that was not there
// (two folders missing on the way), takes away the folders it made.
TEST(BatchStops, ARunStoppedBeforeItWritesIntoAMissingFolderLeavesNoFolder) {
  TempDir dir;
  const fs::path made = dir.path() / "new", out = made / "out";
  struct Case {
    int signal;
    int pause;
    const char* name;
  };
  for (const Case c :
       {Case{SIGINT, 0, "SIGINT"}, Case{SIGTERM, 1, "SIGTERM"}, Case{SIGHUP, 2, "SIGHUP"}}) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.pause));
    const pid_t pid = StartPaused(out, dir.path(), std::to_string(c.pause));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(fs::exists(out), c.pause > 0);
    EXPECT_EQ(Stop(pid, c.signal), 128 + c.signal);
    EXPECT_EQ(ReadFileBytes(ErrorFile(dir.path())), StoppedLines(c.name, c.pause > 0));
    EXPECT_FALSE(fs::exists(made));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"stderr.txt"});
  }
}

// Lets a run stopped by StartPaused go on after the signal, until it stops itself again; false
// when it does not.
bool StopsAgain(pid_t pid, int sig) {
  kill(pid, sig);
  kill(pid, SIGCONT);
  int status = 0;
  return waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
}

// A stop that comes while the run writes is said as it is caught, before anything written is put
// back (on a large project that takes seconds): the run is stopping and putting back what it
// wrote. Once it has, it says that nothing was written. A second stop (a person pressing Ctrl-C
// again while it puts back) is not said again. A stop caught once every file is written puts
// nothing back, and is said to.
TEST(BatchStops, AStopWhileItWritesIsSaidBeforeThePutBack) {
  TempDir dir;
  const fs::path out = dir.path() / "out", whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  const int files = static_cast<int>(Tree(whole).size());
  const auto& held = kHeldBeforeTheRun;
  for (const auto& [name, bytes] : held)
    WriteFileBytes(out / name, bytes);
  struct Case {
    int signal;
    int pause;  // inside the nth file's write
    const char* name;
    int again;  // a second signal while it puts back, or 0
  };
  for (const Case c : {Case{SIGINT, files, "SIGINT", 0}, Case{SIGTERM, 2, "SIGTERM", 0},
                       Case{SIGINT, 2, "SIGINT", SIGINT}, Case{SIGINT, files, "SIGINT", SIGTERM}}) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.pause) + ", then " +
                 std::to_string(c.again));
    const pid_t a = StartPaused(out, dir.path() / "a", std::to_string(c.pause) + ",stopping");
    ASSERT_GT(a, 0);
    const auto written = Tree(out);
    ASSERT_NE(written, held);
    ASSERT_TRUE(StopsAgain(a, c.signal));
    EXPECT_EQ(ReadFileBytes(ErrorFile(dir.path() / "a")), StoppingLine(c.name));
    EXPECT_EQ(Tree(out), written);
    // Held until the first stop's handler is done, then caught as the put-back goes on.
    if (c.again) kill(a, c.again);
    EXPECT_EQ(Resume(a), 128 + c.signal);
    EXPECT_EQ(ReadFileBytes(ErrorFile(dir.path() / "a")), StoppedLines(c.name, true));
    EXPECT_EQ(Tree(out), held);
  }
  // Caught after the last file was written, the stop can no longer put anything back: the run
  // says so after its first line, and ends as written.
  const pid_t a = StartPaused(out, dir.path() / "a", "written");
  ASSERT_GT(a, 0);
  EXPECT_EQ(Stop(a, SIGINT), 0);
  EXPECT_EQ(ReadFileBytes(ErrorFile(dir.path() / "a")),
            StoppingLine("SIGINT") +
                "zazav-batch: SIGINT came after every file was written: nothing was put back\n");
  auto expected = Tree(whole);
  expected["notes.txt"] = "kept\n";
  EXPECT_EQ(Tree(out), expected);
}

// While a run holds its output folder (from its start, before it reads, and while it writes), a
// second run into that folder, by any of its names, is refused at once and writes nothing there;
// the first run's stop leaves the folder as it was, and then another run may write it.
TEST(BatchStops, ASecondRunIntoAFolderBeingWrittenIsRefusedAtOnce) {
  TempDir dir;
  const fs::path out = dir.path() / "out", whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  const std::map<std::string, std::string> held = {{"notes.txt", "kept\n"}};
  WriteFileBytes(out / "notes.txt", "kept\n");
  fs::create_directory_symlink(out, dir.path() / "link");
  fs::create_directory(dir.path() / "b");
  for (const int pause : {0, 2}) {
    SCOPED_TRACE(pause == 0 ? "once the first run has read its input"
                            : "inside its second file's write");
    const pid_t a = StartPaused(out, dir.path() / "a", std::to_string(pause));
    ASSERT_GT(a, 0);
    const auto entries = Entries(out);
    const auto tree = Tree(out);
    for (const std::string& name :
         {out.string(), out.string() + "/", (dir.path() / "link").string(),
          (out / ".." / "out").string()}) {
      SCOPED_TRACE(name);
      const Outcome b = Batch({kExample.string(), "--format", "--out", name}, dir.path() / "b");
      EXPECT_EQ(b.status, 1);
      EXPECT_EQ(b.err, "zazav-batch: the output folder " + name +
                           " is being written by another run: wait for its end or name another "
                           "folder\n");
      EXPECT_EQ(Entries(out), entries);
      EXPECT_EQ(Tree(out), tree);
    }
    EXPECT_EQ(Stop(a, SIGINT), 130);
    EXPECT_EQ(Tree(out), held);
  }
  const Outcome b = Batch({kExample.string(), "--format", "--out", out.string()}, dir.path() / "b");
  EXPECT_EQ(b.status, 0) << b.err;
  auto expected = Tree(whole);
  expected["notes.txt"] = "kept\n";
  EXPECT_EQ(Tree(out), expected);
}

// While a run writes its output folder, a run into a folder inside it (there or not yet, by any
// name) or into a folder holding it is refused at once, said with the folder being written, and
// writes nothing; a run into a folder beside it goes on. Once the first run has ended, a run
// into a folder inside its own may write.
TEST(BatchStops, RunsIntoFoldersOneInsideTheOtherAreRefusedAtOnce) {
  TempDir dir;
  const fs::path tree = dir.path() / "w", out = tree / "outer" / "out",
                 whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  const std::map<std::string, std::string> held = {{"notes.txt", "kept\n"}};
  WriteFileBytes(out / "notes.txt", "kept\n");
  fs::create_directory_symlink(out, dir.path() / "link");
  fs::create_directory(dir.path() / "b");
  const std::string lies = " lies inside " + fs::canonical(out).string() +
                           ", which another run is writing: wait for its end or name another "
                           "folder\n";
  const std::string holds =
      " holds a folder that another run is writing: wait for its end or name another folder\n";
  const std::pair<fs::path, std::string> cases[] = {
      {out / "Modules", lies},
      {out / "new" / "deeper", lies},
      {dir.path() / "link" / "new", lies},
      {tree / "outer", holds},
      {tree, holds},
  };
  for (const int pause : {0, 2}) {
    SCOPED_TRACE(pause == 0 ? "once the first run has read its input"
                            : "inside its second file's write");
    const pid_t a = StartPaused(out, dir.path() / "a", std::to_string(pause));
    ASSERT_GT(a, 0);
    const auto entries = Entries(tree);
    for (const auto& [name, says] : cases) {
      SCOPED_TRACE(name);
      const Outcome b =
          Batch({kExample.string(), "--format", "--out", name.string()}, dir.path() / "b");
      EXPECT_EQ(b.status, 1);
      EXPECT_EQ(b.err, "zazav-batch: the output folder " + name.string() + says);
      EXPECT_EQ(Entries(tree), entries);
    }
    const fs::path beside = tree / "outer" / "beside";
    const Outcome b =
        Batch({kExample.string(), "--format", "--out", beside.string()}, dir.path() / "b");
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(Tree(beside), Tree(whole));
    fs::remove_all(beside);
    EXPECT_EQ(Stop(a, SIGINT), 130);
    EXPECT_EQ(Tree(out), held);
  }
  const Outcome b =
      Batch({kExample.string(), "--format", "--out", (out / "Modules").string()}, dir.path() / "b");
  EXPECT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(Tree(out / "Modules"), Tree(whole));
}

// A run that has made its missing output folder and not held it yet (a run into the folder it
// made above it is refused meanwhile) is refused when another run holds the folder by then, as
// its own output folder or as one above its own: it leaves that folder to that run, which writes
// it. A run stopped there takes away only the folders no other run holds.
TEST(BatchStops, ARefusedRunLeavesTheFolderAnotherRunHolds) {
  TempDir dir;
  const fs::path made = dir.path() / "new", out = made / "out", whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  fs::create_directory(dir.path() / "c");
  const std::pair<fs::path, std::string> cases[] = {
      {out, " is being written by another run: wait for its end or name another folder\n"},
      {out / "inner",
       " holds a folder that another run is writing: wait for its end or name another folder\n"},
  };
  for (const auto& [other, says] : cases) {
    SCOPED_TRACE(other);
    const pid_t a = StartPaused(out, dir.path() / "a", "made");
    ASSERT_GT(a, 0);
    ASSERT_TRUE(fs::is_directory(out));
    const Outcome above =
        Batch({kExample.string(), "--format", "--out", made.string()}, dir.path() / "c");
    EXPECT_EQ(above.status, 1);
    EXPECT_EQ(above.err, "zazav-batch: the output folder " + made.string() +
                             " holds a folder that another run is writing: wait for its end or "
                             "name another folder\n");
    const pid_t b = StartPaused(other, dir.path() / "b", "0");
    ASSERT_GT(b, 0);
    EXPECT_EQ(Resume(a), 1);
    EXPECT_EQ(ReadFileBytes(ErrorFile(dir.path() / "a")),
              "zazav-batch: the output folder " + out.string() + says);
    EXPECT_TRUE(fs::is_directory(out));
    EXPECT_EQ(Resume(b), 0);
    EXPECT_EQ(Tree(other), Tree(whole));
    fs::remove_all(made);
  }
  // Stopped, it takes its output folder away, and leaves the folder it made above it while
  // another run holds that one (its output folder goes there).
  const fs::path beside = made / "beside";
  const pid_t a = StartPaused(out, dir.path() / "a", "made");
  ASSERT_GT(a, 0);
  const pid_t b = StartPaused(beside, dir.path() / "b", "0");
  ASSERT_GT(b, 0);
  EXPECT_EQ(Stop(a, SIGINT), 130);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(Resume(b), 0);
  EXPECT_EQ(Tree(beside), Tree(whole));
}

// Two runs into folders side by side, each having found their missing parent missing: the one
// that comes to make it second finds it made by the other, and both go on, each writing its own
// folder. Two runs into the same missing folder: the one that comes second is told that the
// folder is being written by another run, writes nothing, and leaves it to the first.
TEST(BatchStops, RunsThatBothMakeAMissingFolderGoOnOrAreToldItIsBeingWritten) {
  TempDir dir;
  const fs::path made = dir.path() / "new", whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  {
    SCOPED_TRACE("side by side");
    const pid_t b = StartPaused(made / "b", dir.path() / "b", "missing");
    ASSERT_GT(b, 0);
    const pid_t a = StartPaused(made / "a", dir.path() / "a", "made");
    ASSERT_GT(a, 0);
    EXPECT_EQ(Resume(b), 0) << ReadFileBytes(ErrorFile(dir.path() / "b"));
    EXPECT_EQ(Resume(a), 0) << ReadFileBytes(ErrorFile(dir.path() / "a"));
    EXPECT_EQ(Tree(made / "a"), Tree(whole));
    EXPECT_EQ(Tree(made / "b"), Tree(whole));
  }
  fs::remove_all(made);
  {
    SCOPED_TRACE("into one folder");
    const fs::path out = made / "out";
    const pid_t b = StartPaused(out, dir.path() / "b", "missing");
    ASSERT_GT(b, 0);
    const pid_t a = StartPaused(out, dir.path() / "a", "1");
    ASSERT_GT(a, 0);
    const auto entries = Entries(made);
    EXPECT_EQ(Resume(b), 1);
    EXPECT_EQ(ReadFileBytes(ErrorFile(dir.path() / "b")),
              "zazav-batch: the output folder " + out.string() +
                  " is being written by another run: wait for its end or name another folder\n");
    EXPECT_EQ(Entries(made), entries);
    EXPECT_EQ(Resume(a), 0) << ReadFileBytes(ErrorFile(dir.path() / "a"));
    EXPECT_EQ(Tree(out), Tree(whole));
  }
}

// A run holds the folders of the files it reads, and the folders above them, shared, as it holds
// those above its output folder. A project read while another run writes its folder, a folder
// above it or the folder of a module it names (by any name, as a project or as a lone module) is
// refused, said with the file and the folder being written, and nothing is written.
TEST(BatchStops, AProjectInAFolderThatAnotherRunWritesIsNotRead) {
  TempDir dir, outs;
  const fs::path x = dir.path() / "x", link = dir.path() / "link";
  fs::copy(kExample.parent_path(), x, fs::copy_options::recursive);
  fs::create_directory_symlink(x, link);
  const auto original = Tree(x);
  const std::string writing = ", which another run is writing: wait for its end\n";
  struct Case {
    fs::path written;  // by the first run
    fs::path input;    // of the second
    std::string says;
  };
  const Case cases[] = {
      {x, x / "Example.vbp", (x / "Example.vbp").string() + " lies in " + x.string() + writing},
      {x, link / "Example.vbp",
       (link / "Example.vbp").string() + " lies in " + x.string() + writing},
      {dir.path(), x / "Example.vbp",
       (x / "Example.vbp").string() + " lies in " + dir.path().string() + writing},
      {x, x / "Modules" / "mStrings.bas",
       (x / "Modules" / "mStrings.bas").string() + " lies in " + x.string() + writing},
      {x / "Modules", x / "Example.vbp",
       (x / "Modules" / "mStrings.bas").string() + " lies in " + (x / "Modules").string() +
           writing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written.string() + " written, " + c.input.string() + " read");
    const pid_t a = StartPaused(c.written, dir.path() / "a", "2");
    ASSERT_GT(a, 0);
    const auto during = Tree(x);
    const Outcome b =
        Batch({c.input.string(), "--format", "--out", (outs.path() / "b").string()}, outs.path());
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.err, "zazav-batch: " + c.says);
    EXPECT_FALSE(fs::exists(outs.path() / "b"));
    EXPECT_EQ(Tree(x), during);
    EXPECT_EQ(Stop(a, SIGINT), 130);
    EXPECT_EQ(Tree(x), original);
  }
}

// While a run reads a project (from the moment it reads a file of a folder, to its end), a run
// into the folder of one of them, by any name, or into a folder holding one, is refused at once,
// said so, and writes nothing; a run into a folder beside them, or inside the project's folder
// where the project has no file, goes on.
TEST(BatchStops, AFolderThatARunningRunReadsIsNotWritten) {
  TempDir dir, outs;
  const fs::path x = dir.path() / "x", link = dir.path() / "link", whole = outs.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, outs.path()).status, 0);
  fs::copy(kExample.parent_path(), x, fs::copy_options::recursive);
  fs::create_directory_symlink(x, link);
  const auto original = Tree(x);
  struct Case {
    fs::path out;
    bool refused;
  };
  const Case cases[] = {
      {x, true},          {link, true},
      {dir.path(), true}, {x / "Modules", true},
      {x / "new", false}, {dir.path() / "beside", false},
  };
  for (const int pause : {0, 1}) {
    SCOPED_TRACE(pause == 0 ? "once the first run has read its input"
                            : "inside its first file's write");
    const pid_t b = StartPaused(outs.path() / "b", outs.path() / "b-err", std::to_string(pause),
                                x / "Example.vbp");
    ASSERT_GT(b, 0);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.out);
      const auto entries = Entries(dir.path());
      const Outcome a =
          Batch({kExample.string(), "--format", "--out", c.out.string()}, outs.path());
      if (c.refused) {
        EXPECT_EQ(a.status, 1);
        EXPECT_EQ(a.err, "zazav-batch: the output folder " + c.out.string() +
                             " holds files that another run is reading: wait for its end or name "
                             "another folder\n");
        EXPECT_EQ(Entries(dir.path()), entries);
      } else {
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(Tree(c.out), Tree(whole));
        fs::remove_all(c.out);
      }
      EXPECT_EQ(Tree(x), original);
    }
    EXPECT_EQ(Resume(b), 0) << ReadFileBytes(ErrorFile(outs.path() / "b-err"));
    EXPECT_EQ(Tree(outs.path() / "b"), Tree(whole));
    fs::remove_all(outs.path() / "b");
  }
}

// A run holds the folder of every file of its project, each before it reads the file there, to
// its end: a module's folder, the folder of a form's companion that its head names apart, and
// the folder of a form the project names that is not there. Stopped once it has read them, a run
// that would write a file of the same name there is refused, writes nothing, and the first run's
// output holds its own input alone.
TEST(BatchStops, TheFoldersOfEveryFileAProjectNamesAreHeldTheMissingToo) {
  TempDir dir, outs;
  const fs::path x = dir.path() / "x", other = dir.path() / "other";
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form frmC \r\n   Icon            =   "
      "\"Pictures\\frmC.frx\":0000\r\n"
      "End\r\nAttribute VB_Name = \"frmC\"\r\nPrivate Sub Form_Load()\r\nx = 1\r\nEnd Sub\r\n";
  WriteFileBytes(x / "P.vbp",
                 "Type=Exe\r\nForm=Forms\\frmC.frm\r\nModule=mA; Modules\\mA.bas\r\n"
                 "Form=Missing\\frmGone.frm\r\nName=\"P\"\r\n");
  WriteFileBytes(x / "Forms" / "frmC.frm", form);
  fs::create_directory(x / "Missing");
  WriteFileBytes(x / "Forms" / "Pictures" / "frmC.frx", "the reader's picture");
  WriteFileBytes(x / "Modules" / "mA.bas",
                 "Attribute VB_Name = \"mA\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  // Another module and another form of the same names, each with what the other run would write.
  WriteFileBytes(other / "mA.bas", "Attribute VB_Name = \"mA\"\r\nSub Other()\r\nEnd Sub\r\n");
  WriteFileBytes(
      other / "frmC.frm",
      "VERSION 5.00\r\nBegin VB.Form frmC \r\n   Icon            =   \"frmC.frx\":0000\r\n"
      "End\r\nAttribute VB_Name = \"frmC\"\r\n");
  WriteFileBytes(other / "frmC.frx", "the writer's picture");
  WriteFileBytes(
      other / "frmGone.frm",
      "VERSION 5.00\r\nBegin VB.Form frmGone \r\nEnd\r\nAttribute VB_Name = \"frmGone\"\r\n");
  const fs::path whole = outs.path() / "whole";
  ASSERT_EQ(
      Batch({(x / "P.vbp").string(), "--format", "--out", whole.string()}, outs.path()).status, 0);
  ASSERT_EQ(Tree(whole).at("Forms/Pictures/frmC.frx"), "the reader's picture");
  const auto original = Tree(x);
  const std::pair<fs::path, fs::path> writes[] = {
      {other / "mA.bas", x / "Modules"},
      {other / "frmC.frm", x / "Forms" / "Pictures"},
      {other / "frmGone.frm", x / "Missing"},
  };
  for (const auto& [input, out] : writes) {
    SCOPED_TRACE(out);
    const pid_t b = StartPaused(outs.path() / "b", outs.path() / "b-err", "0", x / "P.vbp");
    ASSERT_GT(b, 0);
    const Outcome a = Batch({input.string(), "--format", "--out", out.string()}, outs.path());
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err, "zazav-batch: the output folder " + out.string() +
                         " holds files that another run is reading: wait for its end or name "
                         "another folder\n");
    EXPECT_EQ(Tree(x), original);
    EXPECT_EQ(Resume(b), 0) << ReadFileBytes(ErrorFile(outs.path() / "b-err"));
    EXPECT_EQ(Tree(outs.path() / "b"), Tree(whole));
    fs::remove_all(outs.path() / "b");
  }
}

// Without root's overrides of the permissions to write and to read.
void WithoutOverrides() {
  prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
  prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

// A run into a folder that can be written but not read cannot lock it: it writes all the same,
// and says that the folder is not held. So it says of a folder above the output folder that
// cannot be read, and of a folder it reads that cannot be read: a run into that one would not be
// refused either.
TEST(BatchStops, AFolderThatCannotBeHeldIsWrittenWithAWarning) {
  TempDir dir;
  const fs::path out = dir.path() / "out", whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  fs::create_directory(out);
  fs::permissions(out, fs::perms::owner_write | fs::perms::owner_exec);
  const Outcome o =
      Batch({kExample.string(), "--format", "--out", out.string()}, dir.path(), WithoutOverrides);
  fs::permissions(out, fs::perms::owner_all);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "zazav-batch: warning: the output folder " + out.string() +
                       " cannot be held against another run (Permission denied): start no other "
                       "run into it until this one ends\n");
  EXPECT_EQ(Tree(out), Tree(whole));

  const fs::path inside = out / "inside";
  fs::permissions(out, fs::perms::owner_write | fs::perms::owner_exec);
  const Outcome below = Batch({kExample.string(), "--format", "--out", inside.string()}, dir.path(),
                              WithoutOverrides);
  fs::permissions(out, fs::perms::owner_all);
  EXPECT_EQ(below.status, 0) << below.err;
  EXPECT_EQ(below.err, "zazav-batch: warning: the folder " + out.string() +
                           ", which holds the output folder " + inside.string() +
                           ", cannot be held against another run (Permission denied): start no "
                           "other run into it until this one ends\n");
  EXPECT_EQ(Tree(inside), Tree(whole));

  // Read from such a folder, a module is read all the same, and the folder said not held, once.
  const fs::path p = dir.path() / "p", module = p / "mMain.bas";
  fs::create_directory(p);
  fs::copy_file(kExample.parent_path() / "mMain.bas", module);
  fs::permissions(p, fs::perms::owner_write | fs::perms::owner_exec);
  const Outcome read = Batch({module.string(), "--format", "--out", (dir.path() / "m").string()},
                             dir.path(), WithoutOverrides);
  fs::permissions(p, fs::perms::owner_all);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.err, "zazav-batch: warning: the folder " + p.string() + ", which holds the file " +
                          module.string() +
                          " that this run reads, cannot be held against another run (Permission "
                          "denied): start no other run into it until this one ends\n");
  EXPECT_EQ(Tree(dir.path() / "m"),
            (std::map<std::string, std::string>{{"mMain.bas", Tree(whole).at("mMain.bas")}}));
}

// A file that no longer holds what a stopped run wrote is left as it is: another program (one
// that does not keep the hold, or a person's editor) wrote it while the run was at its last
// write. Its files, in place of one the run made or of one the run wrote over, and a file of
// its own, keep their bytes; the rest is put back, and a folder the run made stays while it
// holds a file of another.
TEST(BatchStops, AStoppedRunTakesBackOnlyWhatStillHoldsItsWriting) {
  TempDir dir;
  const fs::path whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  const auto written = Tree(whole);
  const int files = static_cast<int>(written.size());
  const auto& held = kHeldBeforeTheRun;
  for (const bool folderThere : {true, false}) {
    SCOPED_TRACE(folderThere ? "into a folder holding files" : "into a folder that was not there");
    const fs::path made = dir.path() / (folderThere ? "there" : "new"), out = made / "out";
    if (folderThere)
      for (const auto& [name, bytes] : held)
        WriteFileBytes(out / name, bytes);
    const pid_t a = StartPaused(out, dir.path() / "a", std::to_string(files));
    ASSERT_GT(a, 0);
    // Another program writes: over a file the run made (a new file in its place), over the
    // file the run wrote over (in place), and a file of its own.
    std::map<std::string, std::string> expected = folderThere ? held : decltype(held){};
    const auto during = Entries(out);
    const auto madeByRun = *std::find_if(during.begin(), during.end(), [&](const auto& e) {
      return written.count(e) && !held.count(e);
    });
    WriteFileBytes(dir.path() / "theirs", "their own\r\n");
    fs::rename(dir.path() / "theirs", out / madeByRun);
    expected[madeByRun] = "their own\r\n";
    if (folderThere) {
      ASSERT_NE(ReadFileBytes(out / "mMain.bas"), held.at("mMain.bas"));
      WriteFileBytes(out / "mMain.bas", "their mMain\r\n");
      expected["mMain.bas"] = "their mMain\r\n";
    }
    WriteFileBytes(out / "theirs.txt", "x");
    expected["theirs.txt"] = "x";
    EXPECT_EQ(Stop(a, SIGTERM), 143);
    EXPECT_EQ(Tree(out), expected);
    const auto left = Entries(out);
    EXPECT_EQ(std::count_if(left.begin(), left.end(), IsTemporary), 0);
  }
}

// As root, a file of another user's that a run writes over, or that a stopped run puts back,
// keeps its owner and group.
TEST(BatchStops, FilesWrittenOverAndPutBackKeepTheirOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the output's files to another user";
  TempDir dir;
  const fs::path out = dir.path() / "out", file = out / "mMain.bas", whole = dir.path() / "whole";
  ASSERT_EQ(Batch({kExample.string(), "--format", "--out", whole.string()}, dir.path()).status, 0);
  auto plant = [&] {
    WriteFileBytes(file, "an older mMain\r\n");
    ASSERT_EQ(chown(file.c_str(), 1234, 5678), 0);
  };
  auto owner = [&] {
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0);
    return std::pair{st.st_uid, st.st_gid};
  };
  plant();
  EXPECT_EQ(Batch({kExample.string(), "--format", "--out", out.string()}, dir.path()).status, 0);
  EXPECT_NE(ReadFileBytes(file), "an older mMain\r\n");
  EXPECT_EQ(owner(), std::pair(uid_t{1234}, gid_t{5678}));

  fs::remove_all(out);
  plant();
  const pid_t pid = StartPaused(out, dir.path(), std::to_string(Tree(whole).size()));
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Stop(pid, SIGINT), 130);
  EXPECT_EQ(ReadFileBytes(file), "an older mMain\r\n");
  EXPECT_EQ(owner(), std::pair(uid_t{1234}, gid_t{5678}));
}

// A project of files in folders and a folder below one: P/P.vbp, P/Forms/F.frm, P/Mods/A.bas,
// P/Mods/Deep/B.bas, written in that order. Answers the project file.
fs::path ProjectInFolders(const fs::path& dir) {
  const fs::path p = dir / "P";
  WriteFileBytes(p / "P.vbp",
                 "Type=Exe\r\nForm=Forms\\F.frm\r\nModule=A; Mods\\A.bas\r\n"
                 "Module=B; Mods\\Deep\\B.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "Forms" / "F.frm",
                 "VERSION 5.00\r\nBegin VB.Form F \r\nEnd\r\nAttribute VB_Name = \"F\"\r\n"
                 "Sub S()\r\nx = 1\r\nEnd Sub\r\n");
  WriteFileBytes(p / "Mods" / "A.bas",
                 "Attribute VB_Name = \"A\"\r\nSub A1()\r\ny = 2\r\nEnd Sub\r\n");
  WriteFileBytes(p / "Mods" / "Deep" / "B.bas",
                 "Attribute VB_Name = \"B\"\r\nSub B1()\r\nz = 3\r\nEnd Sub\r\n");
  return p / "P.vbp";
}

// The run writes through the folders it checked. A folder of the output swapped for a symbolic
// link while the run writes (stopped inside a write) leads no copy anywhere: not out of the output
// folder, over a file there of the copy's name or into a folder without one, nor elsewhere inside
// it. The run stops at the link, names it, writes nothing through it, takes back what it wrote
// (the output folder holds what it held, beside the link), and ends with 1.
TEST(BatchStops, ALinkPutInTheOutputFolderWhileTheRunWritesLeadsNoCopyThrough) {
  struct Case {
    std::string name;
    int pause;         // inside the nth file's write
    std::string at;    // the folder of the output swapped for a link, and where it leads
    std::string to;    // (in the test's folder)
    std::string copy;  // the copy the run would write through it
  };
  const Case cases[] = {
      {"a folder outside holding a file of the copy's name", 1, "out/Mods", "away/Mods",
       "out/Mods/A.bas"},
      {"a folder outside holding none", 1, "out/Mods", "empty", "out/Mods/A.bas"},
      {"a folder deeper on the way", 3, "out/Mods/Deep", "away/Mods/Deep", "out/Mods/Deep/B.bas"},
      {"a folder inside the output folder", 1, "out/Mods", "out/elsewhere", "out/Mods/A.bas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir made;
    const fs::path dir = fs::canonical(made.path()), out = dir / "out";
    const fs::path vbp = ProjectInFolders(dir);
    WriteFileBytes(dir / "away" / "Mods" / "A.bas", "a person's A\r\n");
    WriteFileBytes(dir / "away" / "Mods" / "Deep" / "B.bas", "a person's B\r\n");
    fs::create_directories(dir / "empty");
    const std::map<std::string, std::string> held = {
        {"P.vbp", "an older P\r\n"}, {"notes.txt", "kept\n"}, {"elsewhere/keep.txt", "kept\n"}};
    for (const auto& [name, bytes] : held)
      WriteFileBytes(out / name, bytes);
    const auto away = Tree(dir / "away");
    const pid_t a = StartPaused(out, dir / "scratch", std::to_string(c.pause), vbp);
    ASSERT_GT(a, 0);
    fs::remove_all(dir / c.at);
    fs::create_directory_symlink(dir / c.to, dir / c.at);
    EXPECT_EQ(Resume(a), 1);
    EXPECT_EQ(ReadFileBytes(ErrorFile(dir / "scratch")),
              "zazav-batch: the output folder " + out.string() + " holds a symbolic link, " +
                  (dir / c.at).string() + ", to " + (dir / c.to).string() +
                  ", put there while this run wrote: the copy " + (dir / c.copy).string() +
                  " would be written through it; nothing was, and what the run wrote is taken "
                  "back: remove the link and run again\n");
    EXPECT_EQ(Tree(dir / "away"), away);
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
    EXPECT_EQ(Tree(dir / "out" / "elsewhere"),
              (std::map<std::string, std::string>{{"keep.txt", "kept\n"}}));
    // The link stays, a person's to remove; nothing of the run's is left.
    EXPECT_TRUE(fs::is_symlink(dir / c.at));
    fs::remove(dir / c.at);
    EXPECT_EQ(Tree(out), held);
    const auto left = Entries(out);
    EXPECT_EQ(std::count_if(left.begin(), left.end(), IsTemporary), 0);
  }
}

// A symbolic link at a copy's own place (to a file outside, to a folder, or a loop of links) is
// replaced by the copy, whatever it leads to, and never followed; a stop puts the link back as it
// was.
TEST(BatchStops, ALinkAtACopysPlaceIsReplacedAndPutBackByAStop) {
  struct Case {
    std::string name;
    std::string to;  // in the test's folder; "" for the link itself (a loop)
  };
  const Case cases[] = {
      {"a file outside", "away/A.bas"}, {"a folder", "away"}, {"a loop of links", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir made;
    const fs::path dir = fs::canonical(made.path()), out = dir / "out";
    const fs::path vbp = ProjectInFolders(dir), link = out / "Mods" / "A.bas";
    WriteFileBytes(dir / "away" / "A.bas", "a person's A\r\n");
    const fs::path to = c.to.empty() ? link : dir / c.to;
    fs::create_directories(link.parent_path());
    fs::create_symlink(to, link);
    const auto away = Tree(dir / "away");
    // Stopped inside the write after the copy's, then once the run is whole.
    const pid_t a = StartPaused(out, dir / "scratch", "4", vbp);
    ASSERT_GT(a, 0);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Stop(a, SIGINT), 130);
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), to);
    EXPECT_EQ(Tree(dir / "away"), away);
    const Outcome o = Batch({vbp.string(), "--format", "--out", out.string()}, dir / "scratch");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_THAT(ReadFileBytes(link), ::testing::HasSubstr("Sub A1()\r\n    y = 2\r\n"));
    EXPECT_EQ(Tree(dir / "away"), away);
  }
}

// What --help says, its lines joined by single spaces.
std::string HelpInOneLine(const fs::path& scratch) {
  gStandardOutput = (scratch / "stdout.txt").string();
  EXPECT_EQ(Batch({"--help"}, scratch, WithStandardOutputToFile).status, 0);
  std::istringstream words(ReadFileBytes(gStandardOutput));
  std::string line;
  for (std::string w; words >> w;)
    line += (line.empty() ? "" : " ") + w;
  return line;
}

// Each exit status --help gives is the one the program ends with where --help says: 0 done, 1 an
// error, 2 a wrong command line, and each stop's status with the signal written in its place.
// Its sentence on links gives the status of a link in DIR that would lead a copy out of it, also
// of one put there while the run writes.
TEST(BatchStops, HelpGivesTheExitStatusTheProgramEndsWith) {
  TempDir made;
  const fs::path dir = fs::canonical(made.path());
  const std::string help = HelpInOneLine(dir);
  // "Exit status: 0 done; 1 an error ...; 130, 143 or 129 stopped by SIGINT, SIGTERM or SIGHUP."
  const size_t at = help.find("Exit status: ");
  ASSERT_NE(at, std::string::npos) << help;
  std::vector<std::pair<std::vector<int>, std::string>> statuses;  // each with what gives it
  std::set<int> given;
  const std::regex part(R"(^(\d+(?:, \d+)*(?: or \d+)?) ([^;]*?)\.?$)");
  std::istringstream parts(help.substr(at + 13));
  for (std::string text; std::getline(parts, text, ';');) {
    text.erase(0, text.find_first_not_of(' '));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, part)) << text;
    std::vector<int> numbers;
    const std::regex number(R"(\d+)");
    const std::string list = m[1];
    for (auto n = std::sregex_iterator(list.begin(), list.end(), number);
         n != std::sregex_iterator(); ++n) {
      numbers.push_back(std::stoi(n->str()));
      given.insert(numbers.back());
    }
    statuses.emplace_back(numbers, m[2]);
  }
  EXPECT_EQ(given, (std::set<int>{0, 1, 2, 129, 130, 143}));
  const fs::path out = dir / "out";
  int runs = 0;
  for (const auto& [numbers, what] : statuses) {
    SCOPED_TRACE(what);
    const fs::path scratch = dir / ("run" + std::to_string(++runs));
    fs::create_directories(scratch);
    fs::remove_all(out);
    if (what.starts_with("stopped by ")) {
      // "SIGINT, SIGTERM or SIGHUP", in the order of the statuses.
      std::vector<std::string> names;
      const std::regex name(R"(SIG[A-Z]+)");
      for (auto n = std::sregex_iterator(what.begin(), what.end(), name);
           n != std::sregex_iterator(); ++n)
        names.push_back(n->str());
      ASSERT_EQ(names.size(), numbers.size());
      const std::map<std::string, int> signals = {
          {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
      for (size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k]);
        ASSERT_TRUE(signals.count(names[k]));
        const pid_t pid = StartPaused(out, scratch, "1");
        ASSERT_GT(pid, 0);
        EXPECT_EQ(Stop(pid, signals.at(names[k])), numbers[k]);
      }
      continue;
    }
    ASSERT_EQ(numbers.size(), 1u);
    std::vector<std::string> args;
    if (what.starts_with("done"))
      args = {kExample.string(), "--format", "--out", out.string()};
    else if (what.starts_with("an error"))
      args = {kExample.string(),           "--format", "--options",
              (dir / "none.txt").string(), "--out",    out.string()};
    else if (what.starts_with("a wrong command line"))
      args = {kExample.string(), "--format"};
    else
      ADD_FAILURE() << "an exit status of something unknown";
    const Outcome o = Batch(args, scratch);
    EXPECT_EQ(o.status, numbers.front()) << o.err;
  }

  const std::regex links(
      R"(A symbolic link in DIR that would lead a file out of DIR or into those folders is )"
      R"(refused \(exit status (\d+)\), also one put there while the run writes[;.])");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(help, m, links)) << help;
  const int refused = std::stoi(m[1]);
  fs::remove_all(out);
  fs::create_directories(out);
  fs::create_directories(dir / "away");
  fs::create_directory_symlink(dir / "away", out / "Modules");
  const std::string through = "zazav-batch: the output folder " + out.string() +
                              " holds a symbolic link, " + (out / "Modules").string() + ", to " +
                              (dir / "away").string();
  const Outcome o = Batch({kExample.string(), "--format", "--out", out.string()}, dir);
  EXPECT_EQ(o.status, refused);
  EXPECT_THAT(o.err, ::testing::StartsWith(through)) << o.err;
  fs::remove(out / "Modules");
  const pid_t pid = StartPaused(out, dir, "1");
  ASSERT_GT(pid, 0);
  fs::remove_all(out / "Modules");
  fs::create_directory_symlink(dir / "away", out / "Modules");
  EXPECT_EQ(Resume(pid), refused);
  EXPECT_THAT(ReadFileBytes(ErrorFile(dir)), ::testing::StartsWith(through));
  EXPECT_TRUE(fs::is_empty(dir / "away"));
}

// ---- the output's layout, the folder rule and its messages ----

// A project that names its files by climbing out of its folder and back in (P\Project1.vbp
// holding "..\P\Form1.frm" and a form naming "..\P\Form1.frx":0000; A\t\Project1.vbp holding
// "..\..\A\t\Form1.frm"): every action writes the copy below the folder those references pass
// through, the project file byte for byte, and the copy opens again whole from its own files.
TEST(BatchLayout, AProjectNamingItsFilesThroughTheFolderAboveOpensFromItsCopy) {
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Icon            =   \"..\\P\\Form1.frx\":0000\r\n"
      "   Begin VB.CommandButton Command1 \r\n   End\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n"
      "Private Sub Command1_Click()\r\nx = 1\r\nEnd Sub\r\n";
  struct Shape {
    std::map<std::string, std::string> files;
    std::string project;
  };
  const Shape shapes[] = {
      {{{"P/Project1.vbp", "Type=Exe\r\nForm=..\\P\\Form1.frm\r\nName=\"P\"\r\n"},
        {"P/Form1.frm", form},
        {"P/Form1.frx", std::string("\x01\x00\xFF", 3)}},
       "P/Project1.vbp"},
      {{{"A/t/Project1.vbp", "Type=Exe\r\nForm=..\\..\\A\\t\\Form1.frm\r\nName=\"P\"\r\n"},
        {"A/t/Form1.frm",
         "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Begin VB.CommandButton Command1 \r\n"
         "   End\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n"
         "Private Sub Command1_Click()\r\nx = 1\r\nEnd Sub\r\n"}},
       "A/t/Project1.vbp"},
  };
  const std::vector<std::vector<std::string>> actions = {
      {"--format"},
      {"--insert-handlers", "Standard"},
      {"--remove-handlers"},
      {"--rename-control", "Form1", "Command1", "cmdA"}};
  TempDir dir;
  int n = 0;
  for (const auto& shape : shapes) {
    const fs::path src = dir.path() / ("src" + std::to_string(++n));
    for (const auto& [name, bytes] : shape.files)
      WriteFileBytes(src / name, bytes);
    for (const auto& action : actions) {
      SCOPED_TRACE(shape.project + " " + action.front());
      const fs::path out = dir.path() / "out", again = dir.path() / "again";
      fs::remove_all(out);
      fs::remove_all(again);
      std::vector<std::string> args = {(src / shape.project).string()};
      args.insert(args.end(), action.begin(), action.end());
      args.insert(args.end(), {"--out", out.string()});
      const Outcome o = Batch(args, dir.path());
      ASSERT_EQ(o.status, 0) << o.err;
      const auto copy = Tree(out);
      std::vector<std::string> names, expected;
      for (const auto& [name, bytes] : copy)
        names.push_back(name);
      for (const auto& [name, bytes] : shape.files)
        expected.push_back(name);
      EXPECT_EQ(names, expected);
      ASSERT_TRUE(copy.count(shape.project));
      EXPECT_EQ(copy.at(shape.project), shape.files.at(shape.project));
      if (action.front() == "--rename-control") {
        EXPECT_THAT(copy.at(fs::path(shape.project).replace_filename("Form1.frm").string()),
                    ::testing::HasSubstr("Private Sub cmdA_Click()"));
      }
      // Opened again: every component and companion found, nothing warned of.
      const Outcome second =
          Batch({(out / shape.project).string(), "--format", "--out", again.string()}, dir.path());
      EXPECT_EQ(second.status, 0);
      EXPECT_EQ(second.err, "");
      std::vector<std::string> reread;
      for (const auto& [name, bytes] : Tree(again))
        reread.push_back(name);
      EXPECT_EQ(reread, expected);
    }
    // The folder rule checks the same places: the folder above the project's, where the copy of
    // the project file would go over the project file itself, is refused.
    const auto before = Tree(src);
    const Outcome above =
        Batch({(src / shape.project).string(), "--format", "--out", src.string()}, dir.path());
    EXPECT_EQ(above.status, 2) << shape.project;
    EXPECT_THAT(above.err,
                ::testing::HasSubstr("would take a copy over " + (src / shape.project).string()));
    EXPECT_EQ(Tree(src), before);
  }
}

// A file the project names that is not there is named by the copy's project file too, from the
// copy's folder: where that finds a file (an unrelated form beside the output folder, a copy an
// earlier run left in it, in any letter case), the copy would open with a form its project lacks.
// The run is refused, said with the reference and the file, and nothing is written; where it
// finds nothing, the copy is written, the file warned of.
TEST(BatchLayout, AFileThatIsNotThereStaysMissingInTheCopy) {
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form Form1 \r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n";
  struct Case {
    std::string reference;  // of the project file
    std::string there;      // a form beside or in the output folder, relative to the output
  };
  const Case cases[] = {
      {"..\\Form1.frm", "../Form1.frm"},
      {"Form1.frm", "form1.FRM"},
      {"Forms\\Form1.frm", "FORMS/Form1.frm"},
      {"..\\Form1.frm", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference + " with " + c.there);
    TempDir dir, scratch;
    const fs::path out = dir.path() / "run" / "out";
    const std::string vbp = "Type=Exe\r\nForm=" + c.reference + "\r\n";
    WriteFileBytes(dir.path() / "P" / "P.vbp", vbp);
    if (!c.there.empty()) WriteFileBytes(out / c.there, form);
    const auto before = Tree(dir.path());
    const Outcome o = Batch(
        {(dir.path() / "P" / "P.vbp").string(), "--format", "--out", out.string()}, scratch.path());
    if (c.there.empty()) {
      EXPECT_EQ(o.status, 0) << o.err;
      EXPECT_EQ(Tree(out), (std::map<std::string, std::string>{{"P.vbp", vbp}}));
      continue;
    }
    EXPECT_EQ(o.status, 1);
    EXPECT_THAT(o.err, ::testing::EndsWith(
                           "Cannot copy the project: '" + c.reference +
                           "', a file it names that is not there, would name '" +
                           (out / c.there).lexically_normal().string() +
                           "' from the copy, which would open with that file: move it away or "
                           "copy into another folder\n"));
    EXPECT_EQ(Tree(dir.path()), before);
  }
}

// A project that lists one file on two lines names it twice from its copy too: run again into
// the folder that holds its copy, the second line names the copy of the first, however it spells
// the file, not a file the project lacks. The copy is written again, the line warned of.
TEST(BatchLayout, AFileListedTwiceIsCopiedAgainOverItsEarlierCopy) {
  const std::pair<std::string, std::string> lines[] = {
      {"Form1.frm", "Form1.frm"},
      {"Form1.frm", "FORM1.FRM"},
      {"Forms\\Form1.frm", ".\\forms\\Form1.frm"},
  };
  for (const auto& [first, second] : lines) {
    SCOPED_TRACE(first + " and " + second);
    TempDir dir;
    const std::string vbp = "Type=Exe\r\nForm=" + first + "\r\nForm=" + second + "\r\n";
    std::string place = first;
    std::replace(place.begin(), place.end(), '\\', '/');
    WriteFileBytes(dir.path() / "P" / "P.vbp", vbp);
    WriteFileBytes(
        dir.path() / "P" / place,
        "VERSION 5.00\r\nBegin VB.Form Form1 \r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n"
        "Sub A()\r\nx = 1\r\nEnd Sub\r\n");
    const fs::path out = dir.path() / "out";
    std::map<std::string, std::string> copy;
    for (const char* run : {"into a new folder", "again into the folder holding its copy"}) {
      SCOPED_TRACE(run);
      const Outcome o = Batch(
          {(dir.path() / "P" / "P.vbp").string(), "--format", "--out", out.string()}, dir.path());
      ASSERT_EQ(o.status, 0) << o.err;
      EXPECT_THAT(o.err, ::testing::HasSubstr("(3): '" + second + "' is listed already on line 2"));
      if (copy.empty()) copy = Tree(out);
      EXPECT_EQ(Tree(out), copy);
    }
    EXPECT_EQ(copy.at("P.vbp"), vbp);
    EXPECT_THAT(copy.at(place), ::testing::HasSubstr("Sub A()\r\n    x = 1\r\n"));
  }
}

// A reference that climbs to the root and down again is laid out from the root, and its copy
// opens from the copy's own files, the sources gone. One that climbs further finds its file only
// because the system stops a climb at the root, which no copy elsewhere does (it would name the
// source itself): the project is refused, said with the reference, and nothing is written.
TEST(BatchLayout, AReferenceThatClimbsAboveTheRootIsRefused) {
  const std::string module = "Attribute VB_Name = \"modA\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n";
  auto form = [](const std::string& icon) {
    return "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Icon            =   \"" + icon +
           "\":0000\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\nSub F()\r\nx = 1\r\nEnd Sub\r\n";
  };
  struct Case {
    int above;         // the ".." past the root
    bool throughForm;  // the form's companion climbs, not the project's line
  };
  TempDir dir;
  int n = 0;
  for (const Case c : {Case{0, false}, Case{1, false}, Case{3, false}, Case{1, true}}) {
    const fs::path base = dir.path() / ("c" + std::to_string(++n)), src = base / "src",
                   from = src / "p", out = base / "out";
    SCOPED_TRACE(std::to_string(c.above) + (c.throughForm ? " from the form" : ""));
    // Up to the root from src/p (depth folders deep), and above it; then down to the file.
    const fs::path below = from.relative_path();
    const int depth = static_cast<int>(std::distance(below.begin(), below.end()));
    auto climbing = [&](const fs::path& file) {
      std::string ref;
      for (int k = 0; k < depth + c.above; ++k)
        ref += "..\\";
      for (const auto& part : file.relative_path())
        ref += part.string() + (part == file.filename() ? "" : "\\");
      return ref;
    };
    const std::string ref = climbing(c.throughForm ? from / "Form1.frx" : src / "shared" / "m.bas");
    WriteFileBytes(from / "P.vbp", c.throughForm
                                       ? "Type=Exe\r\nForm=Form1.frm\r\nName=\"P\"\r\n"
                                       : "Type=Exe\r\nModule=modA; " + ref + "\r\nName=\"P\"\r\n");
    WriteFileBytes(from / "Form1.frm", form(c.throughForm ? ref : "Form1.frx"));
    WriteFileBytes(from / "Form1.frx", std::string("\x01\x00\xFF", 3));
    WriteFileBytes(src / "shared" / "m.bas", module);
    const auto sources = Tree(src);
    const std::string vbp = (from / "P.vbp").string();
    const Outcome o = Batch({vbp, "--format", "--out", out.string()}, base);
    EXPECT_EQ(Tree(src), sources);
    if (c.above > 0) {
      EXPECT_EQ(o.status, 1);
      EXPECT_EQ(o.err, "zazav-batch: " + vbp + ": '" + ref + "' climbs " +
                           std::to_string(depth + c.above) + " folders up from " + from.string() +
                           ", which lies " + std::to_string(depth) +
                           " below the root: a copy elsewhere would name the file itself, not "
                           "its copy\n");
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    ASSERT_EQ(o.status, 0) << o.err;
    const auto copy = Tree(out);
    EXPECT_EQ(copy.at((below / "P.vbp").generic_string()), sources.at("p/P.vbp"));
    fs::remove_all(src);
    const fs::path again = base / "again";
    const Outcome second =
        Batch({(out / below / "P.vbp").string(), "--format", "--out", again.string()}, base);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(Tree(again), copy);
  }
}

// Besides the project's files the run reads the options file and the personal database beside
// the program: an output folder that holds either, or would take a copy over it, under any
// spelling (a link to the folder, the file named through a link), is refused before anything is
// written. (A folder below theirs serves: no copy can go over them from there.)
TEST(BatchLayout, AnOutputFolderOverTheOptionsFileOrThePersonalDatabaseIsRefused) {
  TempDir dir;
  const std::string module = "Attribute VB_Name = \"M\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n";
  WriteFileBytes(dir.path() / "src" / "M.bas", module);
  // The options file bears the name of the module's copy.
  const fs::path options = dir.path() / "opt" / "M.bas";
  WriteFileBytes(options, "IndentCase=1\n");
  fs::create_directory_symlink(dir.path() / "opt", dir.path() / "optLink");
  // A copy of the program beside a Data folder of its own, and a project with a related document
  // named as the database, once beside it and once in a Data folder of its own.
  const fs::path bin = dir.path() / "bin", data = bin / "Data";
  const fs::path built = zazav::test::BuildDir() / "addin";
  fs::create_directories(data);
  fs::copy_file(built / "zazav-batch", bin / "zazav-batch");
  fs::copy_file(built / "Data" / "Personal.MDB", data / "Personal.MDB");
  fs::create_directory_symlink(data, dir.path() / "dataLink");
  WriteFileBytes(dir.path() / "doc" / "P.vbp",
                 "Type=Exe\r\nModule=M; M.bas\r\nRelatedDoc=Personal.MDB\r\nName=\"P\"\r\n");
  WriteFileBytes(dir.path() / "doc" / "M.bas", module);
  WriteFileBytes(dir.path() / "doc" / "Personal.MDB", "a document");
  WriteFileBytes(dir.path() / "deep" / "P.vbp",
                 "Type=Exe\r\nRelatedDoc=Data\\Personal.MDB\r\nName=\"P\"\r\n");
  WriteFileBytes(dir.path() / "deep" / "Data" / "Personal.MDB", "a document");
  const std::string mdb = ReadFileBytes(data / "Personal.MDB");
  const std::string lone = (dir.path() / "src" / "M.bas").string();
  const std::string doc = (dir.path() / "doc" / "P.vbp").string();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{lone, "--format", "--options", options.string(), "--out", options.parent_path().string()},
       "holds " + options.string() + " (the options file): name another folder"},
      {{lone, "--format", "--options", options.string(), "--out",
        (dir.path() / "optLink").string()},
       "holds " + options.string() + " (the options file)"},
      {{lone, "--format", "--options", (dir.path() / "optLink" / "M.bas").string(), "--out",
        options.parent_path().string()},
       "(the options file)"},
      {{doc, "--format", "--out", data.string()},
       "holds " + (data / "Personal.MDB").string() + " (the personal database)"},
      {{doc, "--remove-handlers", "--out", (dir.path() / "dataLink").string()},
       "(the personal database)"},
      {{(dir.path() / "deep" / "P.vbp").string(), "--format", "--out", bin.string()},
       "would take a copy over " + (data / "Personal.MDB").string() +
           " (the personal database): name another folder"},
  };
  const auto entries = Entries(dir.path() / "opt"), inData = Entries(data);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome o = Batch(c.args, dir.path(), nullptr, {}, {}, (bin / "zazav-batch").string());
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_THAT(o.err, ::testing::HasSubstr(c.says));
    EXPECT_EQ(ReadFileBytes(options), "IndentCase=1\n");
    EXPECT_EQ(Entries(dir.path() / "opt"), entries);
    EXPECT_EQ(ReadFileBytes(data / "Personal.MDB"), mdb);
    EXPECT_EQ(Entries(data), inData);
    EXPECT_EQ(Entries(bin), (std::vector<std::string>{"Data", "Data/Personal.MDB", "zazav-batch"}));
  }
}

// A file the run reads may itself be a link into another folder: a lone module, the options file,
// the personal database beside the program. The folder the link leads to is a folder the run
// reads: as output folder (or, for the input's own, a folder inside it) it is refused before
// anything is written, said with the file found there.
TEST(BatchLayout, AFileReadThroughALinkGuardsTheFolderItLeadsTo) {
  TempDir dir, scratch;
  const fs::path bin = dir.path() / "bin", built = zazav::test::BuildDir() / "addin";
  fs::create_directories(bin / "Data");
  fs::copy_file(built / "zazav-batch", bin / "zazav-batch");
  const fs::path mods = dir.path() / "mods", opt = dir.path() / "opt", db = dir.path() / "db";
  WriteFileBytes(mods / "Real.bas", "Attribute VB_Name = \"M\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  WriteFileBytes(dir.path() / "src" / "N.bas",
                 "Attribute VB_Name = \"N\"\r\nSub B()\r\ny = 2\r\nEnd Sub\r\n");
  WriteFileBytes(opt / "format.txt", "IndentCase=1\n");
  fs::create_directories(db);
  fs::copy_file(built / "Data" / "Personal.MDB", db / "rules.mdb");
  fs::create_symlink(mods / "Real.bas", dir.path() / "src" / "M.bas");
  fs::create_symlink(opt / "format.txt", dir.path() / "src" / "options.txt");
  fs::create_symlink(db / "rules.mdb", bin / "Data" / "Personal.MDB");
  const std::string linked = (dir.path() / "src" / "M.bas").string(),
                    plain = (dir.path() / "src" / "N.bas").string(),
                    options = (dir.path() / "src" / "options.txt").string();
  const std::string real = fs::canonical(mods / "Real.bas").string();
  struct Case {
    std::vector<std::string> args;
    std::string says;  // after "the output folder OUT "
  };
  const Case cases[] = {
      {{linked, "--format", "--out", mods.string()},
       "holds the input's own files (" + real + "): name another folder\n"},
      {{linked, "--remove-handlers", "--out", (mods / "inner").string()},
       "lies inside the folder of " + real +
           ", a file the run reads: name a folder outside the folders of the project's files\n"},
      {{plain, "--format", "--options", options, "--out", opt.string()},
       "holds " + fs::canonical(opt / "format.txt").string() +
           " (the options file): name another folder\n"},
      {{plain, "--insert-handlers", "Standard", "--out", db.string()},
       "holds " + fs::canonical(db / "rules.mdb").string() +
           " (the personal database): name another folder\n"},
  };
  const auto before = Entries(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome o =
        Batch(c.args, scratch.path(), nullptr, {}, {}, (bin / "zazav-batch").string());
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "zazav-batch: the output folder " + c.args.back() + " " + c.says);
    EXPECT_EQ(Entries(dir.path()), before);
  }
}

// An output folder that cannot be used is refused with its real cause, and nothing is written: a
// path longer than the system takes, a name longer than a folder takes, copies whose paths would
// be too long, a link to nothing, and a folder that is not there but is the project's own as its
// references are found (another letter case, a ".." after a folder that is not there).
TEST(BatchLayout, AnOutputFolderThatCannotServeIsRefusedWithItsRealCause) {
  TempDir dir, scratch;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp", "Type=Exe\r\nModule=mOne; mOne.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "mOne.bas", "Attribute VB_Name = \"mOne\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  fs::create_directory_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  // A path of the longest length the system takes: the copies' paths below it are longer.
  std::string longest = (dir.path() / "long").string();
  while (longest.size() + 201 < PATH_MAX - 6)
    longest += "/" + std::string(200, 'd');
  longest += "/" + std::string(PATH_MAX - 6 - longest.size() - 1, 'e');
  std::string overLong = dir.path().string();
  while (overLong.size() <= PATH_MAX)
    overLong += "/" + std::string(200, 'd');
  struct Case {
    std::string input, out;
    int status;
    std::vector<std::string> says;  // after the line's start
  };
  const std::string vbp = (p / "P.vbp").string(), example = kExample.string();
  const Case cases[] = {
      {example, overLong, 1, {"cannot be made: File name too long"}},
      {example,
       (dir.path() / std::string(300, 'n')).string(),
       1,
       {"cannot be made: File name too long"}},
      {example,
       (dir.path() / std::string(300, 'n') / "x").string(),
       1,
       {"cannot be made: File name too long"}},
      {example, longest, 1, {"Example.vbp': File name too long"}},
      {example,
       (dir.path() / "dangling").string(),
       1,
       {"cannot be made: " + (dir.path() / "dangling").string() + " is a symbolic link to " +
        (dir.path() / "nowhere").string() + ", which is not there"}},
      {example,
       (dir.path() / "dangling" / "x").string(),
       1,
       {" is a symbolic link to ", ", which is not there"}},
      {vbp,
       (dir.path() / "P").string(),
       2,
       {"is not there, but differs only in letter case from " + p.string() +
        ", which holds the input's own files (" + vbp + "): name another folder"}},
      {vbp,
       (p / "nothing" / "..").string(),
       2,
       {"is not there yet, but once made it would be " + p.string() +
        ", which holds the input's own files"}},
  };
  const auto before = Entries(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out.substr(0, 80));
    const Outcome o = Batch({c.input, "--format", "--out", c.out}, scratch.path());
    EXPECT_EQ(o.status, c.status) << o.err;
    // The copies are refused as they are written, the folder before.
    EXPECT_THAT(o.err, ::testing::StartsWith(
                           c.out == longest ? "zazav-batch: writing into " + c.out + ": "
                                            : "zazav-batch: the output folder " + c.out + " "));
    for (const auto& words : c.says)
      EXPECT_THAT(o.err, ::testing::HasSubstr(words));
    EXPECT_THAT(o.err, ::testing::Not(::testing::HasSubstr("is no folder")));
    EXPECT_THAT(o.err, ::testing::Not(::testing::HasSubstr("Path/File access error")));
    EXPECT_THAT(o.err, ::testing::Not(::testing::HasSubstr("File exists")));
    EXPECT_EQ(Entries(dir.path()), before);
  }
}

// A link on the way of the output folder is followed before a ".." after it, as the system
// follows it: "other/lnk/../o", lnk leading into a folder of the project's, is the project's own
// folder's "o", refused; lnk leading elsewhere, the copy goes beside its target and nothing is
// made in "other".
TEST(BatchLayout, AnOutputFolderThroughALinkAndUpIsWhereTheLinkLeads) {
  TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp", "Type=Exe\r\nModule=mOne; mOne.bas\r\nName=\"P\"\r\n");
  WriteFileBytes(p / "mOne.bas", "Attribute VB_Name = \"mOne\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
  fs::create_directories(p / "sub");
  fs::create_directories(dir.path() / "elsewhere" / "sub");
  fs::create_directories(dir.path() / "other");
  fs::create_directory_symlink(p / "sub", dir.path() / "other" / "lnk");
  fs::create_directory_symlink(dir.path() / "elsewhere" / "sub", dir.path() / "other" / "away");
  const auto files = Tree(p);
  const auto entries = Entries(p);
  const std::string vbp = (p / "P.vbp").string();
  const std::string into = (dir.path() / "other" / "lnk" / ".." / "o").string();
  const Outcome refused = Batch({vbp, "--format", "--out", into}, dir.path());
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_EQ(refused.err, "zazav-batch: the output folder " + into + " lies inside the folder of " +
                             vbp +
                             ", a file the run reads: name a folder outside the folders of the "
                             "project's files\n");
  EXPECT_EQ(Tree(p), files);
  EXPECT_EQ(Entries(p), entries);
  EXPECT_EQ(Entries(dir.path() / "other"), (std::vector<std::string>{"away", "lnk"}));

  const std::string away = (dir.path() / "other" / "away" / ".." / "o").string();
  const Outcome served = Batch({vbp, "--format", "--out", away}, dir.path());
  ASSERT_EQ(served.status, 0) << served.err;
  EXPECT_EQ(Entries(dir.path() / "elsewhere" / "o"),
            (std::vector<std::string>{"P.vbp", "mOne.bas"}));
  EXPECT_EQ(Entries(dir.path() / "other"), (std::vector<std::string>{"away", "lnk"}));
}

// A link in the output folder takes the copies below it where it leads, and there they are held
// to the output folder's own rule (not into the folder of a file the run reads, nor anywhere
// inside the folder of one of the input's own files) and to the output folder itself, the one
// folder the run holds against other runs. A link that breaks either, or leads to nothing,
// refuses the run before anything is written, said with the link; one that leads within the
// output folder serves, by its path or by a relative one (one through the folder above too). A
// link at a copy's own place is replaced by the copy, never written through, whatever it leads
// to: a file, a folder, or itself (a loop of links).
TEST(BatchLayout, ALinkInTheOutputFolderLeadsNoCopyOutOfIt) {
  enum Says { kServed, kInsideQ, kHoldsTheForm, kOutside, kNothingThere };
  struct Case {
    std::string name;
    // In the test's folder: at, to; a `to` that begins with "." is the link's text as it is.
    std::vector<std::pair<std::string, std::string>> links;
    Says says;
    std::string link = {}, copy = {}, lands = {};  // what the refusal names, in the test's folder
  };
  const Case cases[] = {
      {"a folder of the project's that the run does not read",
       {{"OUT/Forms", "Q/backup"}},
       kInsideQ,
       "OUT/Forms",
       "OUT/Forms/Form1.frm",
       "Q/backup"},
      {"the folder of a file the run reads",
       {{"OUT/Forms", "Q/Forms"}},
       kHoldsTheForm,
       "OUT/Forms",
       "OUT/Forms/Form1.frm",
       "Q/Forms"},
      {"a folder outside the project's",
       {{"OUT/Forms", "away"}},
       kOutside,
       "OUT/Forms",
       "OUT/Forms/Form1.frm",
       "away"},
      {"a link in the middle of the way",
       {{"OUT/Forms/Deep", "Q/backup"}},
       kInsideQ,
       "OUT/Forms/Deep",
       "OUT/Forms/Deep/M.bas",
       "Q/backup"},
      {"a link reached through a link within the output folder",
       {{"OUT/Forms", "OUT/inner"}, {"OUT/inner/Deep", "Q/backup"}},
       kInsideQ,
       "OUT/Forms/Deep",
       "OUT/Forms/Deep/M.bas",
       "Q/backup"},
      {"a folder not there inside the project's",
       {{"OUT/Forms", "Q/gone"}},
       kNothingThere,
       "OUT/Forms"},
      {"a folder not there outside the project's",
       {{"OUT/Forms", "away/gone"}},
       kNothingThere,
       "OUT/Forms"},
      {"a folder not there inside the output folder",
       {{"OUT/Forms", "OUT/gone"}},
       kNothingThere,
       "OUT/Forms"},
      {"a folder within the output folder", {{"OUT/Forms", "OUT/inner"}}, kServed},
      {"a folder within the output folder, named from the link's",
       {{"OUT/Forms", "./inner"}},
       kServed},
      {"a folder within the output folder, named through the folder above",
       {{"OUT/Forms", "../OUT/inner"}},
       kServed},
      {"the project's file, at the copy's place",
       {{"OUT/Forms/Form1.frm", "Q/Forms/Form1.frm"}},
       kServed},
      {"another file of the project's folder, at the copy's place",
       {{"OUT/Forms/Form1.frm", "Q/backup/Form1.frm"}},
       kServed},
      {"a folder, at the copy's place", {{"OUT/Forms/Form1.frm", "Q/backup"}}, kServed},
      {"a loop of links, at the copy's place",
       {{"OUT/Forms/Form1.frm", "OUT/Forms/Form1.frm"}},
       kServed},
  };
  auto text = [](const fs::path& dir, const std::string& to) {
    return to.starts_with(".") ? fs::path(to) : dir / to;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir made, scratch;
    const fs::path dir = fs::canonical(made.path()), out = dir / "OUT";
    const fs::path vbp = dir / "Q" / "Q.vbp", form = dir / "Q" / "Forms" / "Form1.frm";
    WriteFileBytes(vbp,
                   "Type=Exe\r\nForm=Forms\\Form1.frm\r\nModule=M; Forms\\Deep\\M.bas\r\n"
                   "Name=\"Q\"\r\n");
    WriteFileBytes(form,
                   "VERSION 5.00\r\nBegin VB.Form Form1 \r\nEnd\r\n"
                   "Attribute VB_Name = \"Form1\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
    WriteFileBytes(dir / "Q" / "Forms" / "Deep" / "M.bas",
                   "Attribute VB_Name = \"M\"\r\nSub B()\r\ny = 2\r\nEnd Sub\r\n");
    WriteFileBytes(dir / "Q" / "backup" / "Form1.frm", "a person's own copy\r\n");
    fs::create_directories(dir / "away");
    fs::create_directories(out / "inner");
    for (const auto& [at, to] : c.links) {
      fs::create_directories((dir / at).parent_path());
      fs::create_symlink(text(dir, to), dir / at);
    }
    const auto entries = Entries(dir);
    const auto project = Tree(dir / "Q");
    const Outcome o = Batch({vbp.string(), "--format", "--out", out.string()}, scratch.path());
    if (c.says == kServed) {
      ASSERT_EQ(o.status, 0) << o.err;
      EXPECT_FALSE(fs::is_symlink(out / "Forms" / "Form1.frm"));
      EXPECT_THAT(ReadFileBytes(out / "Forms" / "Form1.frm"),
                  ::testing::HasSubstr("Sub A()\r\n    x = 1\r\n"));
      EXPECT_EQ(Tree(dir / "Q"), project);
      EXPECT_TRUE(fs::is_empty(dir / "away"));
      continue;
    }
    const std::string through = "zazav-batch: the output folder " + out.string() +
                                " holds a symbolic link, " + (dir / c.link).string() + ", to " +
                                text(dir, c.links.back().second).string();
    const std::string into = through + ": the copy " + (dir / c.copy).string() +
                             " would be written through it into " + (dir / c.lands).string();
    const std::string said =
        c.says == kInsideQ
            ? into + ", which lies inside the folder of " + vbp.string() + ", a file the run reads"
        : c.says == kHoldsTheForm
            ? into + ", which holds the input's own files (" + form.string() + ")"
        : c.says == kOutside
            ? into +
                  ", outside the output folder, the one folder this run holds against other "
                  "runs"
            : through + ", which is not there";
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, said + ": remove the link or name another folder\n");
    EXPECT_EQ(Entries(dir), entries);
    EXPECT_EQ(Tree(dir / "Q"), project);
  }
}

// The formatting takes the options an options file does not give from the Code Formatter
// dialog's defaults, not from those saved from the dialog; the one saved setting it reads is the
// IDE's tab width, the blanks of a level under TabCharacters. --help says so. The settings'
// hive is then a file the run reads: its folder is no output folder for the formatting, and is
// one for an action that does not read it.
TEST(BatchLayout, FormattingReadsTheIdesTabWidthAloneFromTheSavedSettings) {
  TempDir dir;
  WriteFileBytes(dir.path() / "in" / "mOne.bas",
                 "Attribute VB_Name = \"mOne\"\r\nSub A()\r\nIf x Then\r\ny = 1\r\nEnd If\r\n"
                 "End Sub\r\n");
  const fs::path home = dir.path() / "home";
  // The tab width 2, and the dialog's saved options: spaces, 7 a level, no body indented.
  WriteFileBytes(
      home / "HKEY_CURRENT_USER.reg",
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common]\r\n"
      "\"TabWidth\"=dword:00000002\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\RurivUR\\ZazavUV6\\Settings\\Nerlix\\frmFormatText]\r\n"
      "\"OptTabChfracters\"=\"0\"\r\n\"OptSpaceCharacters\"=\"1\"\r\n\"txtPcs\"=\"7\"\r\n"
      "\"chkIndentEntire\"=dword:00000000\r\n");
  const std::string hive = ReadFileBytes(home / "HKEY_CURRENT_USER.reg");
  const std::vector<std::string> settings = {"ZAZAV_HOME=" + home.string()};
  const fs::path out = dir.path() / "out";
  const Outcome o =
      Batch({(dir.path() / "in" / "mOne.bas").string(), "--format", "--out", out.string()},
            dir.path(), nullptr, {"ZAZAV_HOME"}, settings);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadFileBytes(out / "mOne.bas"),
            "Attribute VB_Name = \"mOne\"\r\nSub A()\r\n  If x Then\r\n    y = 1\r\n  End If\r\n"
            "End Sub\r\n\r\n");
  EXPECT_EQ(ReadFileBytes(home / "HKEY_CURRENT_USER.reg"), hive);

  const Outcome refused =
      Batch({(dir.path() / "in" / "mOne.bas").string(), "--format", "--out", home.string()},
            dir.path(), nullptr, {"ZAZAV_HOME"}, settings);
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, ::testing::HasSubstr("(the saved settings): name another folder"));
  EXPECT_EQ(Entries(home), std::vector<std::string>{"HKEY_CURRENT_USER.reg"});
  const Outcome handled = Batch({(dir.path() / "in" / "mOne.bas").string(), "--insert-handlers",
                                 "Standard", "--out", home.string()},
                                dir.path(), nullptr, {"ZAZAV_HOME"}, settings);
  EXPECT_EQ(handled.status, 0) << handled.err;
  EXPECT_EQ(Entries(home), (std::vector<std::string>{"HKEY_CURRENT_USER.reg", "mOne.bas"}));
  EXPECT_EQ(ReadFileBytes(home / "HKEY_CURRENT_USER.reg"), hive);

  gStandardOutput = (dir.path() / "help.txt").string();
  ASSERT_EQ(Batch({"--help"}, dir.path(), WithStandardOutputToFile).status, 0);
  const std::string help = ReadFileBytes(gStandardOutput);
  for (const char* words : {"dialog's default options", "not the options saved from the",
                            "IDE's tab width", "TabWidth", "HKEY_CURRENT_USER.reg"})
    EXPECT_THAT(help, ::testing::HasSubstr(words));
}

}  // namespace
