// zazav-batch --format, run as a program, over real SQL building code: the statements too long to
// join onto one line are wrapped at the wrap length and standard error names each of them; the
// comments that long keep their lines; the rest of the component is formatted. A second run over
// the output changes nothing. With InsertBlank=0 in an options file only the blank lines go.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "format_fixture.h"
#include "run_fixture.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using zazav::test::ReadFileBytes;
using zazav::test::WriteFileBytes;

// Runs the program over a project into a folder, with an options file when one is named;
// answers its exit status and standard error.
std::pair<int, std::string> FormatInto(const fs::path& vbp, const fs::path& out,
                                       const fs::path& scratch, const fs::path& options = {}) {
  const fs::path program = zazav::test::BuildDir() / "addin" / "zazav-batch";
  const fs::path err = scratch / "stderr.txt";
  const std::string command = "'" + program.string() + "' '" + vbp.string() + "' --format " +
                              (options.empty() ? "" : "--options '" + options.string() + "' ") +
                              "--out '" + out.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(err)};
}

TEST(BatchFormat, StatementsTooLongJoinedAreWrappedAndNamedOnStandardError) {
  zazav::test::TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp",
                 "Type=Exe\r\nModule=mSql; mSql.bas\r\nModule=mShort; mShort.bas\r\n"
                 "Form=frmSql.frm\r\n");
  WriteFileBytes(p / "mSql.bas", fmttest::Crlf(fmttest::SqlModuleText()));
  // The same code in a form, below its designer block and attributes: twelve lines of the file.
  const std::string sqlCode = fmttest::Crlf(fmttest::SqlModuleText());
  WriteFileBytes(p / "frmSql.frm",
                 "VERSION 5.00\r\nBegin VB.Form frmSql \r\n   Caption         =   \"Orders\"\r\n"
                 "   Begin VB.CommandButton cmdRun \r\n      Caption         =   \"Run\"\r\n"
                 "   End\r\nEnd\r\nAttribute VB_Name = \"frmSql\"\r\n"
                 "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
                 "Attribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n" +
                     sqlCode.substr(sqlCode.find('\n') + 1));
  WriteFileBytes(p / "mShort.bas",
                 "Attribute VB_Name = \"mShort\"\r\nSub B()\r\ny = _\r\n  1\r\nEnd Sub\r\n");
  const auto [status, err] = FormatInto(p / "P.vbp", dir.path() / "one", dir.path());
  ASSERT_EQ(status, 0) << err;
  const std::string report =
      "zazav-batch: These statements were wrapped rather than joined onto one line, which would "
      "be longer than 1023 characters:\r\n\r\n"
      "mSql.BuildOrderReport, line 21\r\nfrmSql.BuildOrderReport, line 32\n";
  EXPECT_EQ(err, report);
  // The lines named are those of the files, as a person opens them.
  const std::vector<std::string> module =
      fmttest::Lines(ReadFileBytes(dir.path() / "one" / "mSql.bas"));
  const std::vector<std::string> form =
      fmttest::Lines(ReadFileBytes(dir.path() / "one" / "frmSql.frm"));
  ASSERT_GT(form.size(), 32u);
  EXPECT_THAT(module[20], ::testing::StartsWith("    sSQL = \"SELECT c.CustomerID"));
  EXPECT_EQ(form[31], module[20]);
  const std::string formatted = ReadFileBytes(dir.path() / "one" / "mSql.bas");
  const std::string code = fmttest::CodeOf(formatted);
  const std::vector<std::string> lines = fmttest::Lines(code);
  // The line named, in the module as written (its line 1 is the first after the attributes).
  ASSERT_GT(lines.size(), 21u);
  EXPECT_EQ(lines[19],
            "    sSQL = \"SELECT c.CustomerID, c.CompanyName, c.ContactName, c.City, c.Country, \" "
            "& _");
  EXPECT_EQ(lines[20],
            "    \t\"o.OrderID, o.OrderDate, o.RequiredDate, o.ShippedDate, o.Freight, \" & _");
  EXPECT_THAT(code, ::testing::HasSubstr("\r\n    Debug.Print \"Query: \" & Left$(sSQL, 40)\r\n"));
  // The note, the trailing comment and the Rem, each longer than 1023 characters joined, keep the
  // lines the person broke them into.
  const fmttest::Reading before = fmttest::Read(fmttest::CodeOf(ReadFileBytes(p / "mSql.bas")));
  const fmttest::Reading after = fmttest::Read(code);
  EXPECT_EQ(fmttest::Difference(before, after), "");
  EXPECT_EQ(after.commentBreaks, before.commentBreaks);
  EXPECT_THAT(lines[3], ::testing::StartsWith("' BuildOrderReport returns the query"));
  EXPECT_EQ(lines[4],
            "    every order placed between the two dates given, with the customer's name, the "
            "employee _");
  EXPECT_THAT(ReadFileBytes(dir.path() / "one" / "mShort.bas"),
              ::testing::HasSubstr("\r\nSub B()\r\n    y = 1\r\nEnd Sub\r\n"));

  const auto [again, errAgain] =
      FormatInto(dir.path() / "one" / "P.vbp", dir.path() / "two", dir.path());
  ASSERT_EQ(again, 0) << errAgain;
  EXPECT_EQ(errAgain, report);
  EXPECT_EQ(ReadFileBytes(dir.path() / "two" / "mSql.bas"), formatted);
}

// With InsertBlank=0 in the options file the rules' blank lines are left out, and the code is
// indented as with InsertBlank=1: the same lines, the blank ones aside, none flattened.
TEST(BatchFormat, InsertBlankOffLeavesOutTheBlankLinesAndKeepsTheIndentation) {
  zazav::test::TempDir dir;
  const fs::path p = dir.path() / "p";
  WriteFileBytes(p / "P.vbp", "Type=Exe\r\nModule=mLoops; mLoops.bas\r\n");
  WriteFileBytes(p / "mLoops.bas",
                 "Attribute VB_Name = \"mLoops\"\r\nOption Explicit\r\n"
                 "Public Function Total(a() As Long) As Long\r\nDim i As Long\r\n"
                 "For i = 0 To UBound(a)\r\nIf a(i) > 0 Then\r\nTotal = Total + a(i)\r\n"
                 "End If\r\nNext i\r\nEnd Function\r\nPrivate Sub Show(n As Long)\r\n"
                 "Select Case n\r\nCase 0\r\nDebug.Print \"none\"\r\nCase Else\r\n"
                 "    Do While n > 0\r\n        n = n - 1\r\n    Loop\r\nEnd Select\r\n"
                 "End Sub\r\n");
  WriteFileBytes(dir.path() / "on.txt", "InsertBlank=1\n");
  WriteFileBytes(dir.path() / "off.txt", "InsertBlank=0\n");
  const auto codeLines = [&](const char* out) {
    std::vector<std::string> lines =
        fmttest::Lines(fmttest::CodeOf(ReadFileBytes(dir.path() / out / "mLoops.bas")));
    const size_t all = lines.size();
    std::erase(lines, "");
    return std::make_pair(lines, all - lines.size());
  };
  for (const char* run : {"on", "off"}) {
    const auto [status, err] = FormatInto(p / "P.vbp", dir.path() / run, dir.path(),
                                          dir.path() / (std::string(run) + ".txt"));
    ASSERT_EQ(status, 0) << run << ": " << err;
  }
  const auto [ticked, tickedBlank] = codeLines("on");
  const auto [unticked, untickedBlank] = codeLines("off");
  EXPECT_GT(tickedBlank, untickedBlank);
  EXPECT_EQ(unticked, ticked);
  EXPECT_THAT(unticked, ::testing::Contains("            Total = Total + a(i)"));
  EXPECT_THAT(unticked, ::testing::Contains("            Loop"));
}

// A comment that ends in a continuation before the lines of NUL bytes that pad a class stays as
// it stands, the padding after it byte for byte, and the output reads again; a comment too long to
// join whose last line goes on onto an empty line keeps that line and the empty one. A second run
// over the output changes nothing.
TEST(BatchFormat, ContinuationsBeforePaddingAndOntoAnEmptyLineKeepTheirLines) {
  zazav::test::TempDir dir;
  const fs::path p = dir.path() / "p";
  const std::string nul(8, '\0');
  std::string words;
  for (int i = 1; i <= 200; ++i)
    words += (i > 1 ? " w" : "w") + std::to_string(1000 + i);
  std::vector<std::string> note;  // 1,199 characters joined
  for (size_t at = 0; at < words.size(); at += 300)
    note.push_back(words.substr(at, 300));
  WriteFileBytes(p / "P.vbp", "Type=Exe\r\nClass=Pad; Pad.cls\r\nModule=mNote; mNote.bas\r\n");
  WriteFileBytes(p / "Pad.cls",
                 "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                 "Attribute VB_Name = \"Pad\"\r\nPublic Sub Hello()\r\nBeep\r\nEnd Sub\r\n"
                 "' last words _\r\n" +
                     nul + "\r\n");
  WriteFileBytes(p / "mNote.bas", "Attribute VB_Name = \"mNote\"\r\nSub A()\r\n' " + note[0] +
                                      " _\r\n" + note[1] + " _\r\n" + note[2] + " _\r\n" + note[3] +
                                      " _\r\n\r\nBeep\r\nEnd Sub\r\n");
  const auto [status, err] = FormatInto(p / "P.vbp", dir.path() / "one", dir.path());
  ASSERT_EQ(status, 0) << err;
  const std::string pad = ReadFileBytes(dir.path() / "one" / "Pad.cls");
  EXPECT_THAT(pad,
              ::testing::HasSubstr("    Beep\r\nEnd Sub\r\n\r\n' last words _\r\n" + nul + "\r\n"));
  const std::string kept = ReadFileBytes(dir.path() / "one" / "mNote.bas");
  EXPECT_THAT(kept, ::testing::HasSubstr("\r\n    ' " + note[0] + " _\r\n        " + note[1] +
                                         " _\r\n        " + note[2] + " _\r\n        " + note[3] +
                                         " _\r\n\r\n    Beep\r\n"));
  const auto [again, errAgain] =
      FormatInto(dir.path() / "one" / "P.vbp", dir.path() / "two", dir.path());
  ASSERT_EQ(again, 0) << errAgain;
  EXPECT_EQ(ReadFileBytes(dir.path() / "two" / "Pad.cls"), pad);
  EXPECT_EQ(ReadFileBytes(dir.path() / "two" / "mNote.bas"), kept);
}

}  // namespace
