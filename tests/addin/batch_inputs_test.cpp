// zazav-batch, run as a program, on input that is no VB source or no project: a binary file listed
// as a module, a lone binary module, an empty project or group file. Each is refused with the
// file named and nothing written. A project file that begins with a byte-order mark is read and
// written back byte for byte, a procedure the handler insertion leaves is named with its own
// reason, and each copy of a procedure written in the branches of an #If is handled. Source
// padded with NUL bytes after its last line goes through every action, and a module whose name
// attribute stands below comment lines keeps its one name line, while one below a line that reads
// as code is refused by both runs. A group, and a file that is neither a project nor a module, are
// refused before anything is read from them or written.

#include <gmock/gmock.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::Not;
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

// The action run on the input into the folder `out`, which it must write.
void RunAction(const fs::path& input, const std::vector<std::string>& action, const fs::path& out) {
  std::vector<std::string> args = {input.string()};
  args.insert(args.end(), action.begin(), action.end());
  args.insert(args.end(), {"--out", out.string()});
  const Ran ran = Batch(args);
  EXPECT_EQ(ran.status, 0) << out.filename().string() << ": " << ran.err;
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
      {"a class whose NUL line stands before a line of code",
       {{"P.vbp", "Type=Exe\r\nClass=cMid; cMid.cls\r\n"},
        {"cMid.cls",
         "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
         "Attribute VB_Name = \"cMid\"\r\nPublic Sub A()\r\nEnd Sub\r\n\0\0\0\0\r\n"
         "Public Sub B()\r\nEnd Sub\r\n"s}},
       "cMid.cls(8): a NUL byte stands in the line: this is a binary file, not VB source"},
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

// A procedure written whole under #If 0 and again under #Else (or in three branches) is one
// procedure per branch: the insertion gives each copy its blocks, the live one and the one never
// compiled alike, names a copy it leaves with its reason, and the removal takes every copy back.
TEST(BatchInputs, EveryCopyOfAProcedureWrittenUnderIfAndElseIsHandled) {
  TempDir dir;
  const std::string code =
      "Option Explicit\r\n\r\n#If 0 Then\r\nPublic Sub Go()\r\nx = 1\r\nEnd Sub\r\n#Else\r\n"
      "Public Sub Go()\r\nx = 2\r\ny = 3\r\nEnd Sub\r\n#End If\r\n\r\n#If Win32 Then\r\n"
      "Private Function F() As Long\r\nF = 1\r\nEnd Function\r\n#ElseIf Win16 Then\r\n"
      "Private Function F() As Long\r\nF = 2\r\nEnd Function\r\n#Else\r\n"
      "Private Function F() As Long\r\nF = 3\r\nEnd Function\r\n#End If\r\n\r\n#If 0 Then\r\n"
      "Sub Jump()\r\nx = 1\r\nEnd Sub\r\n#Else\r\nSub Jump()\r\n10 x = 1\r\n20 GoTo 10\r\n"
      "End Sub\r\n#End If\r\n";
  // The module ends with two copies written alike, their bodies indented: the #End If after the
  // last one must not keep its body from moving as the first one's does.
  const auto twin = [](const std::string& in) {
    const std::string copy = "Public Function Last() As Long\r\n" + in + "Dim i As Long\r\n" + in +
                             "Last = 2\r\nEnd Function\r\n";
    return "\r\n#If Win32 Then\r\n" + copy + "#Else\r\n" + copy + "#End If\r\n";
  };
  const std::string head = "Attribute VB_Name = \"mTwin\"\r\n";
  WriteFileBytes(dir.path() / "in" / "mTwin.bas", head + code + twin("    "));
  const Ran inserted = Batch({(dir.path() / "in" / "mTwin.bas").string(), "--insert-handlers",
                              "Standard", "--out", (dir.path() / "ins").string()});
  ASSERT_EQ(inserted.status, 0) << inserted.err;
  EXPECT_THAT(inserted.err, HasSubstr("mTwin.Jump (copy 2 of 2): it jumps to its line number 10"));
  EXPECT_THAT(inserted.err, ::testing::Not(HasSubstr("mTwin.Go")));
  EXPECT_THAT(inserted.err, ::testing::Not(HasSubstr("mTwin.F")));
  const std::string out = ReadFileBytes(dir.path() / "ins" / "mTwin.bas");
  for (const char* copy :
       {"#If 0 Then\r\nPublic Sub Go()\r\n   '<errHeader>\r\n",
        "#Else\r\nPublic Sub Go()\r\n   '<errHeader>\r\n",
        "#If Win32 Then\r\nPrivate Function F() As Long\r\n   '<errHeader>\r\n",
        "#ElseIf Win16 Then\r\nPrivate Function F() As Long\r\n   '<errHeader>\r\n",
        "#Else\r\nPrivate Function F() As Long\r\n   '<errHeader>\r\n",
        "#If 0 Then\r\nSub Jump()\r\n   '<errHeader>\r\n",
        "#Else\r\nSub Jump()\r\n10 x = 1\r\n20 GoTo 10\r\nEnd Sub\r\n"})
    EXPECT_THAT(out, HasSubstr(copy));
  // Each copy numbered from the scheme's first number.
  EXPECT_THAT(out, HasSubstr("\r\n10 x = 2\r\n20 y = 3\r\n"));
  EXPECT_THAT(out, HasSubstr("\r\n10 F = 3\r\n"));
  // Both copies of Last alike, each moved to the margin.
  const std::string lastBody = "\r\n\r\n   Dim i As Long\r\n10 Last = 2\r\n   '<errFooter>\r\n";
  const size_t first = out.find(lastBody);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(lastBody, first + 1), std::string::npos) << out;
  EXPECT_THAT(out, ::testing::EndsWith("End Function\r\n   #End If\r\n"));

  const Ran removed = Batch({(dir.path() / "ins" / "mTwin.bas").string(), "--remove-handlers",
                             "--out", (dir.path() / "rem").string()});
  ASSERT_EQ(removed.status, 0) << removed.err;
  EXPECT_THAT(removed.err, HasSubstr("mTwin.Jump (copy 2 of 2): it jumps to its line number 10"));
  EXPECT_EQ(ReadFileBytes(dir.path() / "rem" / "mTwin.bas"),
            head + "'errMarker: Standard\r\n" + code + twin(""));
}

// A collection's Item written whole under #If 0 and again under #Else, each copy with attributes
// of its own, after a procedure whose continued comment the formatter joins (the module shrinks):
// every action keeps each copy's attributes under that copy.
TEST(BatchInputs, EachCopyOfAMemberKeepsItsOwnAttributesInEveryOutput) {
  TempDir dir;
  std::string comment = "' the old query _\r\n";
  for (int i = 0; i < 18; ++i)
    comment += "'     line " + std::to_string(i) + " of it _\r\n";
  const std::string cls =
      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
      "Attribute VB_Name = \"CItems\"\r\nOption Explicit\r\n\r\nSub Before()\r\n" +
      comment + "' end\r\nx = 1\r\nEnd Sub\r\n\r\n#If 0 Then\r\n" +
      "Public Property Get Item() As Variant\r\nAttribute Item.VB_Description = \"Dead\"\r\n"
      "Item = 1\r\nEnd Property\r\n#Else\r\nPublic Property Get Item() As Variant\r\n"
      "Attribute Item.VB_UserMemId = 0\r\nAttribute Item.VB_Description = \"Live\"\r\n"
      "Item = 2\r\nEnd Property\r\n#End If\r\n";
  WriteFileBytes(dir.path() / "in" / "CItems.cls", cls);
  const std::vector<std::vector<std::string>> actions = {
      {"--format"}, {"--insert-handlers", "Standard"}, {"--remove-handlers"}};
  for (const auto& action : actions) {
    SCOPED_TRACE(action[0]);
    const fs::path out = dir.path() / ("out" + action[0]);
    std::vector<std::string> args = {(dir.path() / "in" / "CItems.cls").string()};
    args.insert(args.end(), action.begin(), action.end());
    args.insert(args.end(), {"--out", out.string()});
    const Ran run = Batch(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadFileBytes(out / "CItems.cls");
    const std::string header = "Public Property Get Item() As Variant\r\n";
    EXPECT_THAT(text, HasSubstr("#If 0 Then\r\n" + header +
                                "Attribute Item.VB_Description = \"Dead\"\r\n"));
    EXPECT_THAT(text, HasSubstr("#Else\r\n" + header +
                                "Attribute Item.VB_UserMemId = 0\r\n"
                                "Attribute Item.VB_Description = \"Live\"\r\n"));
    size_t attributes = 0;
    for (size_t at = text.find("Attribute Item."); at != std::string::npos;
         at = text.find("Attribute Item.", at + 1))
      ++attributes;
    EXPECT_EQ(attributes, 3u) << text;
  }
}

// Some tools pad a file with a line of NUL bytes after its last line. Every action reads such a
// class and form, and the NUL line comes back in each output as it was read; what the run leaves
// unchanged keeps every byte, and the removal gives back the line the insertion numbered around.
TEST(BatchInputs, SourcePaddedWithNulBytesGoesThroughEveryAction) {
  const std::string nul(8, '\0');
  const std::string head =
      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
      "Attribute VB_Name = \"Pad\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
      "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = False\r\n"
      "Attribute VB_Exposed = False\r\n";
  const std::string cls =
      head + "Public Sub Hello()\r\n  Debug.Print \"x\"\r\nEnd Sub\r\n" + nul + "\r\n\r\n";
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form frmPad \r\n   Caption         =   \"Pad\"\r\n"
      "   Begin VB.CommandButton cmdGo \r\n      Caption         =   \"Go\"\r\n   End\r\nEnd\r\n"
      "Attribute VB_Name = \"frmPad\"\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n"
      "Private Sub cmdGo_Click()\r\n    Beep\r\nEnd Sub\r\n" +
      std::string(637, '\0') + "\r\n";
  TempDir dir;
  const fs::path in = dir.path() / "in";
  WriteFileBytes(in / "P.vbp", "Type=Exe\r\nClass=Pad; Pad.cls\r\nForm=frmPad.frm\r\n");
  WriteFileBytes(in / "Pad.cls", cls);
  WriteFileBytes(in / "frmPad.frm", form);
  const auto run = [&](const fs::path& input, const std::vector<std::string>& action,
                       const std::string& out) { RunAction(input, action, dir.path() / out); };
  // The NUL line, as it was read, is the file's last but for blank lines.
  const auto endsInNulLine = [](const std::string& text, size_t nuls) {
    const size_t end = text.find_last_not_of("\r\n") + 1;
    return end > nuls &&
           text.substr(end - nuls - 1, nuls + 3) == "\n" + std::string(nuls, '\0') + "\r\n";
  };
  run(in / "P.vbp", {"--format"}, "format");
  run(in / "P.vbp", {"--insert-handlers", "Standard"}, "insert");
  run(in / "P.vbp", {"--remove-handlers"}, "remove");
  run(in / "P.vbp", {"--rename-control", "frmPad", "cmdGo", "cmdRun"}, "rename");
  run(in / "Pad.cls", {"--format"}, "lone");
  run(dir.path() / "insert" / "P.vbp", {"--remove-handlers"}, "removed");
  run(dir.path() / "format" / "P.vbp", {"--format"}, "again");
  for (const char* out : {"format", "insert", "remove", "rename", "removed", "again"}) {
    SCOPED_TRACE(out);
    EXPECT_TRUE(endsInNulLine(ReadFileBytes(dir.path() / out / "Pad.cls"), 8));
    EXPECT_TRUE(endsInNulLine(ReadFileBytes(dir.path() / out / "frmPad.frm"), 637));
  }
  EXPECT_TRUE(endsInNulLine(ReadFileBytes(dir.path() / "lone" / "Pad.cls"), 8));
  // The formatted class: the code indented, the NUL line apart from the procedure as any line
  // after it would be; a second run changes nothing.
  const std::string formatted = ReadFileBytes(dir.path() / "format" / "Pad.cls");
  EXPECT_THAT(formatted, HasSubstr("    Debug.Print \"x\"\r\nEnd Sub\r\n\r\n" + nul + "\r\n"));
  EXPECT_EQ(ReadFileBytes(dir.path() / "lone" / "Pad.cls"), formatted);
  EXPECT_EQ(ReadFileBytes(dir.path() / "again" / "Pad.cls"), formatted);
  // The handlers go inside the procedures, whose bodies move to the margin as they would with
  // no NUL line after them; their removal gives back the NUL lines as read.
  EXPECT_THAT(ReadFileBytes(dir.path() / "insert" / "Pad.cls"),
              HasSubstr("\r\n\r\n10 Debug.Print \"x\"\r\n   '<errFooter>\r\n"));
  EXPECT_THAT(ReadFileBytes(dir.path() / "insert" / "frmPad.frm"),
              HasSubstr("\r\n\r\n10 Beep\r\n   '<errFooter>\r\n"));
  EXPECT_THAT(ReadFileBytes(dir.path() / "insert" / "Pad.cls"),
              HasSubstr("'</errFooter>\r\nEnd Sub\r\n" + nul + "\r\n"));
  EXPECT_THAT(ReadFileBytes(dir.path() / "removed" / "Pad.cls"),
              HasSubstr("Public Sub Hello()\r\nDebug.Print \"x\"\r\nEnd Sub\r\n" + nul + "\r\n"));
  EXPECT_THAT(ReadFileBytes(dir.path() / "removed" / "frmPad.frm"),
              HasSubstr("Private Sub cmdGo_Click()\r\nBeep\r\nEnd Sub\r\n" +
                        std::string(637, '\0') + "\r\n"));
  // The rename changes the form's code; the class keeps every byte.
  EXPECT_EQ(ReadFileBytes(dir.path() / "rename" / "Pad.cls"), cls);
  EXPECT_THAT(ReadFileBytes(dir.path() / "rename" / "frmPad.frm"),
              HasSubstr("Private Sub cmdRun_Click()\r\n    Beep\r\nEnd Sub\r\n" +
                        std::string(637, '\0') + "\r\n"));
}

// Lines of NUL bytes indented, or with blanks and tabs among the NUL bytes, come back from every
// action as they were read: no indent taken, none given, no number column before them.
TEST(BatchInputs, LinesOfNulBytesComeBackAsTheyStandFromEveryAction) {
  const std::string padding = "  \0\0\0\r\n\t\0 \0\r\n"s;
  const std::string module =
      "Attribute VB_Name = \"mPad\"\r\nOption Explicit\r\n\r\nPublic Sub Go()\r\nx = 1\r\n"
      "End Sub\r\n" +
      padding;
  TempDir dir;
  WriteFileBytes(dir.path() / "in" / "mPad.bas", module);
  const auto run = [&](const fs::path& input, const std::vector<std::string>& action,
                       const std::string& out) { RunAction(input, action, dir.path() / out); };
  run(dir.path() / "in" / "mPad.bas", {"--format"}, "format");
  run(dir.path() / "in" / "mPad.bas", {"--insert-handlers", "Standard"}, "insert");
  run(dir.path() / "in" / "mPad.bas", {"--remove-handlers"}, "remove");
  run(dir.path() / "format" / "mPad.bas", {"--format"}, "again");
  run(dir.path() / "insert" / "mPad.bas", {"--remove-handlers"}, "removed");
  for (const char* out : {"format", "insert", "remove", "again", "removed"}) {
    SCOPED_TRACE(out);
    const std::string text = ReadFileBytes(dir.path() / out / "mPad.bas");
    EXPECT_TRUE(text.ends_with("End Sub\r\n" + padding) ||
                text.ends_with("End Sub\r\n\r\n" + padding))
        << text;
  }
}

// The code lines of a file from the line after `after`, each without its indentation, a line number
// and the blanks after it, or its line break; blank lines left out.
std::vector<std::string> CodeLines(const std::string& text, const std::string& after) {
  std::vector<std::string> lines;
  size_t at = text.find(after);
  at = at == std::string::npos ? text.size() : text.find('\n', at) + 1;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(0, line.find_first_not_of(" \t0123456789"));
    if (!line.empty()) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// A carriage return without a line feed after it is a character of its line, in a comment, a
// string, a line of its own and the line of NUL bytes that pads a file: every action writes each
// such line once and loses none, the lone run formats as the project run does, a second format
// changes nothing, and the removal gives back what the insertion numbered.
TEST(BatchInputs, ALoneCarriageReturnIsACharacterOfItsLineInEveryAction) {
  const std::string code =
      "Option Explicit\r\n\r\nPrivate Sub cmdGo_Click()\r\n' a\rb\r\nx = \"c\rd\"\r\n"
      "\r\r\ny = 1\r\nEnd Sub\r\n\r\nPrivate Sub Other()\r\nx = cmdGo.Caption & \"e\rf\"\r\n"
      "End Sub\r\n";
  const std::string padding = "\0\0\r\0\0\r\n"s;
  const std::string module = "Attribute VB_Name = \"mCr\"\r\n" + code + padding;
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form frmCr \r\n   Begin VB.CommandButton cmdGo \r\n   End\r\n"
      "End\r\nAttribute VB_Name = \"frmCr\"\r\nAttribute VB_Exposed = False\r\n" +
      code + padding;
  TempDir dir;
  const fs::path in = dir.path() / "in";
  WriteFileBytes(in / "P.vbp", "Type=Exe\r\nModule=mCr; mCr.bas\r\nForm=frmCr.frm\r\n");
  WriteFileBytes(in / "mCr.bas", module);
  WriteFileBytes(in / "frmCr.frm", form);
  const auto run = [&](const fs::path& input, const std::vector<std::string>& action,
                       const std::string& out) { RunAction(input, action, dir.path() / out); };
  run(in / "P.vbp", {"--format"}, "format");
  run(in / "P.vbp", {"--insert-handlers", "Standard"}, "insert");
  run(in / "P.vbp", {"--remove-handlers"}, "remove");
  run(in / "P.vbp", {"--rename-control", "frmCr", "cmdGo", "cmdRun"}, "rename");
  run(in / "mCr.bas", {"--format"}, "lone");
  run(dir.path() / "format" / "P.vbp", {"--format"}, "again");
  run(dir.path() / "insert" / "P.vbp", {"--remove-handlers"}, "removed");
  const std::vector<std::string> lines = CodeLines(module, "VB_Name");
  ASSERT_EQ(lines.size(), 11u);
  for (const char* file : {"mCr.bas", "frmCr.frm"}) {
    SCOPED_TRACE(file);
    const auto read = [&](const char* out) { return ReadFileBytes(dir.path() / out / file); };
    const std::string last = std::string(file) == "mCr.bas" ? "VB_Name" : "VB_Exposed";
    // Formatted, with the handlers taken out, and renamed: the same lines, each once.
    // (The insertion marked the component, and its removal keeps the marker.)
    for (const char* out : {"format", "remove", "removed"}) {
      SCOPED_TRACE(out);
      std::vector<std::string> code = CodeLines(read(out), last);
      if (std::string(out) == "removed" && !code.empty() && code[0] == "'errMarker: Standard")
        code.erase(code.begin());
      EXPECT_EQ(code, lines) << read(out);
      EXPECT_TRUE(read(out).ends_with("\n" + padding)) << read(out);
    }
    std::vector<std::string> renamed = lines;
    if (std::string(file) == "frmCr.frm") {
      renamed[1] = "Private Sub cmdRun_Click()";
      renamed[8] = "x = cmdRun.Caption & \"e\rf\"";
    }
    EXPECT_EQ(CodeLines(read("rename"), last), renamed);
    EXPECT_TRUE(read("rename").ends_with("\n" + padding)) << read("rename");
    EXPECT_EQ(read("again"), read("format"));
    // The handlers go around the lines, which stand once each.
    const std::string inserted = read("insert");
    for (const std::string& line : {"' a\rb\r\n"s, "10 x = \"c\rd\"\r\n"s, "20 \r\r\n"s,
                                    "10 x = cmdGo.Caption & \"e\rf\"\r\n"s})
      EXPECT_EQ(inserted.find(line), inserted.rfind(line)) << line << " in\n" << inserted;
    EXPECT_TRUE(inserted.ends_with("\n" + padding)) << inserted;
  }
  EXPECT_EQ(ReadFileBytes(dir.path() / "lone" / "mCr.bas"),
            ReadFileBytes(dir.path() / "format" / "mCr.bas"));
}

// A module whose name attribute stands below comment lines: a project run and a run of the lone
// file give the same module, its lines where they stood and one name line, for every action. A
// comment continued with " _" ends at the name line, which is the name, never the comment's rest;
// a name line in lower case is the name line all the same, as VB reads its keywords.
TEST(BatchInputs, ANameAttributeBelowCommentLinesIsTheModulesOneName) {
  const std::string code = "Public Sub Go()\r\n    Beep\r\nEnd Sub\r\n";
  const struct Case {
    const char* what;
    std::string head;  // the lines down to the name line, which every output keeps as they are
    std::string tail;
  } cases[] = {
      {"one comment line", "' Lead: the first module\r\nAttribute VB_Name = \"Lead\"\r\n", code},
      {"a comment continued onto the name line", "' note _\r\nAttribute VB_Name = \"Lead\"\r\n",
       "Option Explicit\r\n" + code},
      {"a Rem line above a name line in lower case", "Rem note\r\nattribute VB_Name = \"Lead\"\r\n",
       "Option Explicit\r\n" + code},
      {"a continued Rem line onto a name line in lower case",
       "Rem note _\r\nattribute VB_Name = \"Lead\"\r\n", "Option Explicit\r\n" + code},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Named as the lone run names the project it makes, which the handlers name.
    WriteFileBytes(dir.path() / "in" / "P.vbp",
                   "Type=Exe\r\nModule=Lead; Lead.bas\r\nName=\"Project1\"\r\n");
    WriteFileBytes(dir.path() / "in" / "Lead.bas", c.head + c.tail);
    for (const std::vector<std::string>& action : std::vector<std::vector<std::string>>{
             {"--format"}, {"--insert-handlers", "Standard"}, {"--remove-handlers"}}) {
      SCOPED_TRACE(action.front());
      std::string outputs[2];
      for (const char* input : {"P.vbp", "Lead.bas"}) {
        const fs::path out = dir.path() / (action.front() + input);
        std::vector<std::string> args = {(dir.path() / "in" / input).string()};
        args.insert(args.end(), action.begin(), action.end());
        args.insert(args.end(), {"--out", out.string()});
        const Ran run = Batch(args);
        EXPECT_EQ(run.status, 0) << input << ": " << run.err;
        if (run.status == 0) outputs[input[0] == 'L'] = ReadFileBytes(out / "Lead.bas");
      }
      EXPECT_EQ(outputs[0], outputs[1]);
      EXPECT_EQ(outputs[0].rfind(c.head, 0), 0u) << outputs[0];
      const std::string code = outputs[0].substr(c.head.size());
      EXPECT_EQ(code.find("ttribute VB_Name"), std::string::npos) << outputs[0];
      // The code's first line is a line of its own, no comment's rest.
      const std::string first = c.tail.substr(0, c.tail.find("\r\n") + 2);
      EXPECT_TRUE(code.starts_with(first) || code.find("\r\n" + first) != std::string::npos)
          << outputs[0];
    }
  }
}

// A line above the name line that VB reads as code (a byte-order mark or other bytes outside ASCII
// in front of the name, a line of a lone CR, a form feed or a Ctrl-Z, a CR inside the keyword, a
// statement, also below a continued comment): VB would read the module unnamed, its name line
// among its code, and a save would name it twice. The project run and the run of the lone file
// refuse it alike, naming the line, and write nothing.
TEST(BatchInputs, ALineThatReadsAsCodeAboveTheNameLineIsRefusedByBothRuns) {
  const std::string name = "Attribute VB_Name = \"Lead\"\r\n";
  const std::string code = "Option Explicit\r\nPublic Sub Go()\r\n    Beep\r\nEnd Sub\r\n";
  const struct Case {
    const char* what;
    std::string bytes;
    std::string said;  // after the file's name
  } cases[] = {
      {"a byte-order mark in front of the name", "\xEF\xBB\xBF" + name + code,
       "(1): 'Attribute VB_Name' is written with a UTF-8 byte-order mark: VB reads the line as "
       "code, and a save would name the module twice"},
      {"a line of a lone CR", "\r\r\n" + name + code,
       "(1): a line with the control character 0x0D stands above 'Attribute VB_Name' on line 2: "
       "VB reads it as code, and a save would name the module twice"},
      {"a CR inside the keyword", "Attri\rbute VB_Name = \"Lead\"\r\n" + code,
       "(1): 'Attribute VB_Name' is written with the control character 0x0D"},
      {"a form feed below a comment", "' Lead\r\n\f\r\n" + name + code,
       "(2): a line with the control character 0x0C stands above 'Attribute VB_Name' on line 3"},
      {"a Ctrl-Z", "\x1A\r\n" + name + code,
       "(1): a line with the control character 0x1A stands above 'Attribute VB_Name' on line 2"},
      {"a statement", code + name,
       "(1): 'Option Explicit' stands above 'Attribute VB_Name' on line 5"},
      {"an indented name line", "  " + name + code,
       "(1): 'Attribute VB_Name' is written with blanks before it"},
      {"a no-break space in front of the name", "\xA0" + name + code,
       "(1): 'Attribute VB_Name' is written with the byte 0xA0 before it: VB reads the line as "
       "code, and a save would name the module twice"},
      {"a UTF-16 byte-order mark read as bytes", "\xFF\xFE" + name + code,
       "(1): 'Attribute VB_Name' is written with the bytes 0xFF 0xFE before it"},
      {"a byte-order mark encoded twice", "\xC3\xAF\xC2\xBB\xC2\xBF" + name + code,
       "(1): 'Attribute VB_Name' is written with the bytes 0xC3 0xAF 0xC2 0xBB 0xC2 0xBF before "
       "it"},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + name + code,
       "(1): 'Attribute VB_Name' is written with the bytes 0xEF 0xBB 0xBF 0xEF 0xBB 0xBF before "
       "it"},
      {"a zero-width space in UTF-8 below a comment", "' Lead\r\n\xE2\x80\x8B" + name + code,
       "(2): 'Attribute VB_Name' is written with the bytes 0xE2 0x80 0x8B before it"},
      {"a no-break space as a comment's rest", "' note _\r\n\xA0" + name + code,
       "(2): 'Attribute VB_Name' is written with the byte 0xA0 before it"},
      {"a line of a no-break space", "\xA0\r\n" + name + code,
       "(1): a line with the byte 0xA0 stands above 'Attribute VB_Name' on line 2"},
      {"a statement below a continued comment",
       "' Copyright _\r\n(c) 2001 by someone\r\nOption Explicit\r\n" + name + code,
       "(3): 'Option Explicit' stands above 'Attribute VB_Name' on line 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path in = dir.path() / "in";
    WriteFileBytes(in / "P.vbp", "Type=Exe\r\nModule=Lead; Lead.bas\r\nName=\"Project1\"\r\n");
    WriteFileBytes(in / "Lead.bas", c.bytes);
    for (const std::vector<std::string>& action : std::vector<std::vector<std::string>>{
             {"--format"}, {"--insert-handlers", "Standard"}, {"--remove-handlers"}}) {
      SCOPED_TRACE(action.front());
      for (const char* input : {"P.vbp", "Lead.bas"}) {
        SCOPED_TRACE(input);
        const fs::path out = dir.path() / "out";
        std::vector<std::string> args = {(in / input).string()};
        args.insert(args.end(), action.begin(), action.end());
        args.insert(args.end(), {"--out", out.string()});
        const Ran run = Batch(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr((in / "Lead.bas").string() + c.said)) << run.err;
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(ReadFileBytes(in / "Lead.bas"), c.bytes);
      }
    }
  }
}

// The arguments each action takes after the input and before --out.
const std::vector<std::vector<std::string>> kActions = {
    {"--format"},
    {"--insert-handlers", "Standard"},
    {"--remove-handlers"},
    {"--rename-control", "frmB", "cmdGo", "cmdOK"}};

const std::string kFormB =
    "VERSION 5.00\r\nBegin VB.Form frmB \r\n   Caption         =   \"B\"\r\n"
    "   Begin VB.CommandButton cmdGo \r\n      Caption         =   \"Go\"\r\n   End\r\nEnd\r\n"
    "Attribute VB_Name = \"frmB\"\r\nPrivate Sub cmdGo_Click()\r\n    cmdGo.Caption = \"Gone\"\r\n"
    "End Sub\r\n";

// A group file names projects that a run would not all change: each action refuses it before
// anything is written, and names its projects, one of which is to be given (a group of one: the
// project), whatever the letter case of its extension. The rename of the second project's form is
// refused the same way, not said to be missing.
TEST(BatchInputs, AGroupIsRefusedWithItsProjectsNamed) {
  TempDir dir;
  const fs::path in = dir.path() / "in";
  const std::map<std::string, std::string> files = {
      {"G.vbg", "VBGROUP 5.0\r\nStartupProject=a\\a.vbp\r\nProject=b\\b.vbp\r\n"},
      {"G2.VBG", "VBGROUP 5.0\r\nStartupProject=a\\a.vbp\r\nProject=b\\b.vbp\r\n"},
      {"One.vbg", "VBGROUP 5.0\r\nStartupProject=b\\b.vbp\r\n"},
      {"a/a.vbp", "Type=Exe\r\nModule=mA; mA.bas\r\nName=\"a\"\r\n"},
      {"a/mA.bas", "Attribute VB_Name = \"mA\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n"},
      {"b/b.vbp", "Type=Exe\r\nForm=frmB.frm\r\nName=\"b\"\r\n"},
      {"b/frmB.frm", kFormB},
  };
  for (const auto& [name, bytes] : files)
    WriteFileBytes(in / name, bytes);
  const std::pair<const char*, std::string> groups[] = {
      {"G.vbg", " is a group of 2 projects (a\\a.vbp, b\\b.vbp): give one project\nusage:"},
      {"G2.VBG", " is a group of 2 projects (a\\a.vbp, b\\b.vbp): give one project\nusage:"},
      {"One.vbg", " is a group of 1 project (b\\b.vbp): give the project\nusage:"},
  };
  for (const auto& [group, said] : groups) {
    SCOPED_TRACE(group);
    for (const auto& action : kActions) {
      SCOPED_TRACE(action.front());
      std::vector<std::string> args = {(in / group).string()};
      args.insert(args.end(), action.begin(), action.end());
      args.insert(args.end(), {"--out", (dir.path() / "out").string()});
      const Ran run = Batch(args);
      EXPECT_EQ(run.status, 2) << run.err;
      EXPECT_THAT(run.err, HasSubstr("zazav-batch: " + (in / group).string() + said));
      EXPECT_FALSE(fs::exists(dir.path() / "out"));
      for (const auto& [name, bytes] : files)
        EXPECT_EQ(ReadFileBytes(in / name), bytes) << name;
    }
  }
  // Given one of them, the form of the second project is renamed.
  const Ran one = Batch({(in / "b" / "b.vbp").string(), "--rename-control", "frmB", "cmdGo",
                         "cmdOK", "--out", (dir.path() / "out").string()});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_THAT(ReadFileBytes(dir.path() / "out" / "frmB.frm"),
              HasSubstr("Private Sub cmdOK_Click()\r\n    cmdOK.Caption"));
}

// A file that is neither a project nor a module is refused by its kind, with the kinds taken,
// before it is read; nothing is written. A project or a module named in other letter case is
// taken.
TEST(BatchInputs, AFileOfAnotherKindIsRefusedByItsKind) {
  const struct Case {
    const char* name;
    std::string bytes;
    int status;
  } cases[] = {
      {"note.txt", "hello\r\n", 2},
      {"frmB.frx", "\x10\0\0\0lt\0\0binary"s, 2},
      {"README", "Type=Exe\r\n", 2},
      {"P.vbp.bak", "Type=Exe\r\nModule=Module1; Module1.bas\r\n", 2},
      {"P.VBP", "Type=Exe\r\nModule=Module1; Module1.bas\r\n", 0},
      {"Module1.BAS", kModule, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& action : kActions) {
      if (action.front() == "--rename-control") continue;  // the files hold no form
      SCOPED_TRACE(action.front());
      TempDir dir;
      const fs::path in = dir.path() / "in";
      WriteFileBytes(in / c.name, c.bytes);
      WriteFileBytes(in / "Module1.bas", kModule);
      std::vector<std::string> args = {(in / c.name).string()};
      args.insert(args.end(), action.begin(), action.end());
      args.insert(args.end(), {"--out", (dir.path() / "out").string()});
      const Ran run = Batch(args);
      EXPECT_EQ(run.status, c.status) << run.err;
      if (c.status == 0) continue;
      EXPECT_THAT(run.err, HasSubstr("zazav-batch: " + (in / c.name).string() +
                                     " is neither a project (.vbp) nor a module (.bas, .cls, "
                                     ".frm, .ctl, .pag, .dob, .dsr): give one of them\n"));
      EXPECT_THAT(run.err, Not(HasSubstr("Key=Value")));
      EXPECT_FALSE(fs::exists(dir.path() / "out"));
      EXPECT_EQ(ReadFileBytes(in / c.name), c.bytes);
    }
  }
}

}  // namespace
