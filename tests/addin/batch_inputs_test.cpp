// zazav-batch, run as a program, on input that is no VB source or no project: a binary file listed
// as a module, a lone binary module, an empty project or group file. Each is refused with the
// file named and nothing written. A project file that begins with a byte-order mark is read and
// written back byte for byte, and a procedure the handler insertion leaves is named with its
// own reason.

#include <gmock/gmock.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::HasSubstr;
using zazav::test::ReadFileBytes;
using zazav::test::TempDir;
using zazav::test::WriteFileBytes;

struct Ran {
  int status = -1;
  std::string err;  // standard error
};

// The program run with the arguments through the shell, each quoted; its standard output dropped.
Ran Batch(const std::vector<std::string>& args) {
  const auto quoted = [](const std::string& a) {
    std::string q = "'";
    for (const char c : a)
      q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  std::string command = quoted((zazav::test::BuildDir() / "addin" / "zazav-batch").string());
  for (const std::string& a : args)
    command += " " + quoted(a);
  Ran run;
  FILE* pipe = ::popen((command + " 2>&1 >/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.err.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string kModule = "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n";

TEST(BatchInputs, WhatIsNoSourceOrNoProjectIsRefusedWithNothingWritten) {
  const std::string binary = "MZ\x90\0\x03\0\0\0\x04\0\r\n\xff\xff\0\0 \r\r\n"s;
  const struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // the first is the input
    std::string said;  // on standard error, after the input folder
  } cases[] = {
      {"a binary file listed as a module",
       {{"P.vbp", "Type=Exe\r\nModule=Module1; Module1.bas\r\nModule=mBin; mBin.bas\r\n"},
        {"Module1.bas", kModule},
        {"mBin.bas", binary}},
       "mBin.bas(1): a NUL byte stands in the line: this is a binary file, not VB source"},
      {"a lone binary module",
       {{"mBin.bas", binary}},
       "mBin.bas(1): a NUL byte stands in the line: this is a binary file, not VB source"},
      {"a lone class with a NUL in its code",
       {{"cNul.cls",
         "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
         "Attribute VB_Name = \"cNul\"\r\nOption Explicit\r\n' a\0b\r\n"s}},
       "cNul.cls(7): a NUL byte stands in the line"},
      {"an empty project file",
       {{"P.vbp", ""}},
       "P.vbp(1): the project file is empty: it holds no project"},
      {"a project file of a byte-order mark alone",
       {{"P.vbp", "\xEF\xBB\xBF"}},
       "P.vbp(1): the project file is empty: it holds no project"},
      {"an empty group file",
       {{"G.vbg", ""}},
       "G.vbg(1): the group file is empty: it names no project"},
      {"a project file of blank lines",
       {{"P.vbp", "\xEF\xBB\xBF\r\n \t\r\n\n"}},
       "P.vbp(1): the project file is empty: it holds no project"},
      {"a group file of blank lines",
       {{"G.vbg", "\r\n\r\n"}},
       "G.vbg(1): the group file is empty: it names no project"},
      {"a group file naming no project",
       {{"G.vbg", "VBGROUP 5.0\r\n"}},
       "G.vbg(1): the group file names no project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* action : {"--format", "--insert-handlers", "--remove-handlers"}) {
      SCOPED_TRACE(action);
      TempDir dir;
      for (const auto& [name, bytes] : c.files)
        WriteFileBytes(dir.path() / "in" / name, bytes);
      std::vector<std::string> args = {(dir.path() / "in" / c.files.front().first).string(),
                                       action};
      if (std::string(action) == "--insert-handlers") args.push_back("Standard");
      args.insert(args.end(), {"--out", (dir.path() / "out").string()});
      const Ran run = Batch(args);
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_THAT(run.err, HasSubstr((dir.path() / "in").string() + "/" + c.said));
      EXPECT_FALSE(fs::exists(dir.path() / "out"));
      for (const auto& [name, bytes] : c.files)
        EXPECT_EQ(ReadFileBytes(dir.path() / "in" / name), bytes) << name;
    }
  }
}

TEST(BatchInputs, AByteOrderMarkBeforeTheFirstLineIsKept) {
  TempDir dir;
  const std::string project = "\xEF\xBB\xBFType=Exe\r\nModule=Module1; Module1.bas\r\n";
  WriteFileBytes(dir.path() / "in" / "P.vbp", project);
  WriteFileBytes(dir.path() / "in" / "Module1.bas", kModule);
  const Ran run = Batch(
      {(dir.path() / "in" / "P.vbp").string(), "--format", "--out", (dir.path() / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(dir.path() / "out" / "P.vbp"), project);
  EXPECT_TRUE(fs::exists(dir.path() / "out" / "Module1.bas"));
}

// A procedure declared in each branch of an #If is one procedure to the IDE: the insertion leaves
// it, and says why.
TEST(BatchInputs, AProcedureDeclaredUnderIfAndElseIsNamedWithItsReason) {
  TempDir dir;
  const std::string code =
      "Attribute VB_Name = \"mApi\"\r\nOption Explicit\r\n\r\n#If Win64 Then\r\n"
      "Public Function Handle(ByVal h As LongPtr) As Long\r\n#Else\r\n"
      "Public Function Handle(ByVal h As Long) As Long\r\n#End If\r\n    Handle = h\r\n"
      "End Function\r\n\r\nPublic Sub Plain()\r\n    Debug.Print 1\r\nEnd Sub\r\n";
  WriteFileBytes(dir.path() / "in" / "mApi.bas", code);
  const Ran run = Batch({(dir.path() / "in" / "mApi.bas").string(), "--insert-handlers", "Standard",
                         "--out", (dir.path() / "out").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("mApi.Handle: its declaration stands twice, under #If and #Else"));
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr("shares a line")));
  const std::string out = ReadFileBytes(dir.path() / "out" / "mApi.bas");
  EXPECT_THAT(out, HasSubstr("#If Win64 Then\r\nPublic Function Handle(ByVal h As LongPtr) As "
                             "Long\r\n#Else\r\nPublic Function Handle(ByVal h As Long) As Long\r\n"
                             "#End If\r\n    Handle = h\r\nEnd Function\r\n"));
  EXPECT_THAT(out, HasSubstr("Public Sub Plain()\r\n   '<errHeader>"));
}

}  // namespace
