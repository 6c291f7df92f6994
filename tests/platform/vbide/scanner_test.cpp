// The procedure scanner over small modules: declarations, ranges, header and body lines, line
// counts and ProcOfLine, both for code typed into a module and for code read from a file.

#include <gtest/gtest.h>

#include "platform/vbide/code_text.h"
#include "test_support.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

using test::Ide;

// One procedure's expected place. Start may lie above the header, because blank and comment lines
// before a procedure belong to it, and those after the last procedure belong to that one. Count
// runs from start through the End line.
struct ProcRow {
  std::string name;
  vbext_ProcKind kind;
  int32_t start, body, count;
};

// One module to scan: each procOfLine pair gives a line and the name ProcOfLine should return for
// it, empty for lines in the declarations section.
struct ScanCase {
  const char* title;
  std::vector<std::string> lines;
  int32_t declarations;
  std::vector<ProcRow> procs;
  // Lines of a Type or Enum whose members are named like Sub or Function stay in the declarations
  // section, as the case with 12 declaration lines shows.
  std::vector<std::pair<int32_t, std::string>> procOfLine;
};

// The cases are built once in a function-local static and shared by both scanning tests and the
// error test.
const std::vector<ScanCase>& Cases() {
  static const std::vector<ScanCase> cases = {
      {"Get and Let adjacent",
       {"Option Explicit", "Private mX As Long", "", "Public Property Get X() As Long",
        "    X = mX", "End Property", "Public Property Let X(ByVal v As Long)", "    mX = v",
        "End Property"},
       2,
       {{"X", vbext_pk_Get, 3, 4, 4}, {"X", vbext_pk_Let, 7, 7, 3}},
       {{2, ""}, {3, "X"}, {6, "X"}, {7, "X"}, {9, "X"}}},
      {"Set, Let and Get of one name",
       {"Private mO As Object", "' the setter", "Public Property Set O(ByVal v As Object)",
        "    Set mO = v", "End Property", "", "Public Property Let O(ByVal v As Object)",
        "    Set mO = v", "End Property", "Public Property Get O() As Object", "    Set O = mO",
        "End Property", "Public Sub After()", "End Sub"},
       1,
       {{"O", vbext_pk_Set, 2, 3, 4},
        {"O", vbext_pk_Let, 6, 7, 4},
        {"O", vbext_pk_Get, 10, 10, 3},
        {"After", vbext_pk_Proc, 13, 13, 2}},
       {{1, ""}, {5, "O"}, {13, "After"}}},
      {"continued headers",
       {"Option Explicit", "", "Public Function Join2( _", "    ByVal A As String, _",
        "    ByVal B As String) As String", "    Join2 = A & B", "End Function", "Private Sub _",
        "  Split2()", "End Sub"},
       1,
       {{"Join2", vbext_pk_Proc, 2, 3, 6}, {"Split2", vbext_pk_Proc, 8, 8, 3}},
       {{5, "Join2"}, {9, "Split2"}}},
      {"a one-line procedure on the last line",
       {"Option Explicit", "Public Sub A()", "End Sub",
        "Public Function B() As Long: B = 1: End Function"},
       1,
       {{"A", vbext_pk_Proc, 2, 2, 2}, {"B", vbext_pk_Proc, 4, 4, 1}},
       {{3, "A"}, {4, "B"}}},
      {"comments above the first procedure",
       {"Option Explicit", "Dim x As Long", "", "' Does things.", "'   and more",
        "Public Sub Things()", "End Sub"},
       2,
       {{"Things", vbext_pk_Proc, 3, 6, 5}},
       {{2, ""}, {3, "Things"}, {4, "Things"}}},
      {"trailing blank and comment lines",
       {"Sub A()", "End Sub", "", "Sub B()", "End Sub", "", "", "' the end"},
       0,
       {{"A", vbext_pk_Proc, 1, 1, 2}, {"B", vbext_pk_Proc, 3, 4, 6}},
       {{3, "B"}, {8, "B"}}},
      {"Declare, Event and #If lines",
       {"Option Explicit", "#If Win32 Then",
        "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "#Else",
        "Private Declare Sub Sleep Lib \"kernel32\" _", "    (ByVal ms As Long)", "#End If",
        "Public Event Changed(ByVal Count As Long)", "Public Subtotal As Long", "",
        "Private Sub Class_Initialize()", "End Sub"},
       9,
       {{"Class_Initialize", vbext_pk_Proc, 10, 11, 3}},
       {{3, ""}, {6, ""}, {8, ""}, {9, ""}, {10, "Class_Initialize"}}},
      {"modifiers, letter case and line numbers",
       {"Friend Function F() As Long", "End Function", "private static sub S()",
        "10  end sub ' done", "Static Function T()", "End Function",
        "Public Static Property Get P() As Long", "End Property"},
       0,
       {{"F", vbext_pk_Proc, 1, 1, 2},
        {"S", vbext_pk_Proc, 3, 3, 2},
        {"T", vbext_pk_Proc, 5, 5, 2},
        {"P", vbext_pk_Get, 7, 7, 2}},
       {{4, "S"}, {5, "T"}}},
      {"declarations only",
       {"Option Explicit", "Public Type Pt", "    X As Long", "End Type", ""},
       4,
       {},
       {{1, ""}, {5, ""}}},
      {"headers indented far and near",
       {std::string(130, ' ') + "Sub Deep()", "End Sub", "  Sub Near()", "End Sub"},
       0,
       {{"Deep", vbext_pk_Proc, 1, 1, 2}, {"Near", vbext_pk_Proc, 3, 3, 2}},
       {{2, "Deep"}, {3, "Near"}}},
      {"a comment continued into a line with an End in its text",
       {"Sub A()", "    x = 1 ' a comment that goes on _", "      in the next line: End Sub",
        "    y = 2 + _", "      3 ' and this one _", "      : End Sub", "End Sub", "Sub B()",
        "End Sub"},
       0,
       {{"A", vbext_pk_Proc, 1, 1, 7}, {"B", vbext_pk_Proc, 8, 8, 2}},
       {{3, "A"}, {4, "A"}, {7, "A"}, {9, "B"}}},
      {"members of a Type or an Enum named like keywords declare no procedure",
       {"Option Explicit", "Private Type Range", "    sLB As Long", "sUB As Long",
        "Function As Long", "  Public Sub As Long", "End Type", "Public Enum Kinds",
        "    Function = 1", "    Sub As Long", "End Enum", "Private m_r As Range", "",
        "Private Sub A()", "End Sub"},
       12,
       {{"A", vbext_pk_Proc, 13, 14, 3}},
       {{4, ""}, {5, ""}, {10, ""}, {12, ""}, {13, "A"}}},
      {"a Type between procedures: its members declare none either",
       {"Sub A()", "End Sub", "Type T", "Sub As Long", "End Type", "Sub B()", "End Sub"},
       0,
       {{"A", vbext_pk_Proc, 1, 1, 2}, {"B", vbext_pk_Proc, 3, 6, 5}},
       {{4, "B"}, {6, "B"}}},
      {"End Enum and End Type split by a continuation close their blocks",
       {"Option Explicit", "Public Enum Kinds", "    kOne", "End _", "Enum", "Private Type Pt",
        "    X As Long", "End _", "    Type", "Public Property Get Item() As Long", "End Property",
        "Public Sub Other()", "End Sub"},
       9,
       {{"Item", vbext_pk_Get, 10, 10, 2}, {"Other", vbext_pk_Proc, 12, 12, 2}},
       {{9, ""}, {10, "Item"}, {12, "Other"}}},
      {"End Sub split by a continuation ends its procedure",
       {"Sub A()", "End _", "  Sub", "", "' about B", "Function B()", "End _", "Function"},
       0,
       {{"A", vbext_pk_Proc, 1, 1, 3}, {"B", vbext_pk_Proc, 4, 6, 5}},
       {{3, "A"}, {4, "B"}, {8, "B"}}},
      {"a header continued through lines of \"_\" alone",
       {"Option Explicit", "Private _", "_", "Sub A()", "End Sub", "Public _", "    _",
        "  Function B()", "End Function"},
       1,
       {{"A", vbext_pk_Proc, 2, 2, 4}, {"B", vbext_pk_Proc, 6, 6, 4}},
       {{1, ""}, {2, "A"}, {4, "A"}, {6, "B"}, {9, "B"}}},
      {"an empty module", {}, 0, {}, {}},
  };
  return cases;
}

// Compares a scanned module against one case. The ASSERT on the procedure count leaves CheckModule
// early, since the lookups by name and kind below raise 35 for a procedure the scanner missed.
void CheckModule(const ScanCase& c, CodeModule& m) {
  SCOPED_TRACE(c.title);
  EXPECT_EQ(m.CountOfLines(), static_cast<int32_t>(c.lines.size()));
  EXPECT_EQ(m.CountOfDeclarationLines(), c.declarations);
  ASSERT_EQ(m.Index().procs.size(), c.procs.size());
  for (const auto& p : c.procs) {
    // Names repeat across kinds, such as X as Get and as Let, so the trace names the kind as well.
    SCOPED_TRACE(p.name + " kind " + std::to_string(p.kind));
    EXPECT_EQ(m.ProcStartLine(p.name, p.kind), p.start);
    EXPECT_EQ(m.ProcBodyLine(p.name, p.kind), p.body);
    EXPECT_EQ(m.ProcCountLines(p.name, p.kind), p.count);
  }
  for (const auto& [line, name] : c.procOfLine) {
    // Kind is preset to Get so that, on a declaration line, the check below sees ProcOfLine
    // actually write vbext_pk_Proc into it rather than leave it.
    vbext_ProcKind kind = vbext_pk_Get;
    EXPECT_EQ(m.ProcOfLine(line, kind), name) << "line " << line;
    if (name.empty()) {
      EXPECT_EQ(kind, vbext_pk_Proc);
    }
  }
}

// Each case gets a fresh IDE, so no module from an earlier case stays in the project.
TEST(VbideScanner, CodeTypedIntoAModule) {
  for (const auto& c : Cases()) {
    Ide ide;
    auto m = test::ModuleWith(ide.project, c.lines);
    CheckModule(c, *m);
  }
}

TEST(VbideScanner, CodeReadFromAFile) {
  zazav::test::TempDir dir;
  for (const auto& c : Cases()) {
    Ide ide;
    // The file opens with the VB_Name attribute and uses CR LF endings. CheckModule keeps the same
    // expected line numbers, so Import must leave the attribute line out of the module's text.
    std::string text = "Attribute VB_Name = \"mCase\"\r\n";
    for (const auto& l : c.lines)
      text += l + "\r\n";
    zazav::test::WriteFileBytes(dir.path() / "mCase.bas", text);
    auto m = ide.project->VBComponents()->Import((dir.path() / "mCase.bas").string())->CodeModule();
    CheckModule(c, *m);
  }
}

// Asking for a kind the name does not have, or for an unknown name, raises 35. ProcOfLine raises 5
// for a line outside 1 to CountOfLines.
TEST(VbideScanner, AKindTheNameLacksRaises35) {
  Ide ide;
  auto m = test::ModuleWith(ide.project, Cases()[0].lines);  // X has Get and Let only
  EXPECT_EQ(test::ErrorNumberOf([&] { m->ProcStartLine("X", vbext_pk_Set); }), 35);
  EXPECT_EQ(test::ErrorNumberOf([&] { m->ProcBodyLine("X", vbext_pk_Proc); }), 35);
  EXPECT_EQ(test::ErrorNumberOf([&] { m->ProcCountLines("Nothing", vbext_pk_Get); }), 35);
  // Names compare without letter case, as the IDE's do.
  EXPECT_EQ(m->ProcBodyLine("x", vbext_pk_Let), 7);
  EXPECT_EQ(test::ErrorNumberOf([&] { m->ProcOfLine(0); }), 5);
  // 10 is one past the case's nine lines.
  EXPECT_EQ(test::ErrorNumberOf([&] { m->ProcOfLine(10); }), 5);
}

// Classify returns a kind and flags for one line on its own. kContinued marks a line ending in a _
// that stands alone or is set off by white space, with trailing white space allowed. kHasEnd marks
// an End Sub, End Function or End Property after a colon, outside strings and comments.
TEST(VbideScanner, ClassifiesSingleLines) {
  struct Row {
    const char* line;
    uint8_t kind;
    uint8_t flags;
  };
  // Some rows worked through. In x = 1: Rem note: End Sub the Rem opens a comment, so End Sub is
  // text and no flag is set. In x = ": Rem": End Sub the first colon and Rem lie inside the
  // string, so the End Sub after the closing quote sets kHasEnd. End Type, End If and End Select
  // are statements, not kEnd, and x = y_ is not continued because the _ touches y.
  const Row rows[] = {
      {"", scan::kBlank, 0},
      {"   \t", scan::kBlank, 0},
      {"  ' note _", scan::kComment, scan::kContinued},
      {"Rem note", scan::kComment, 0},
      {"Remark = 1", scan::kStatement, 0},
      {"#If Win32 Then", scan::kDirective, 0},
      {"Public Sub Go()", scan::kHeader, 0},
      {"Public Declare Sub Go Lib \"x\" ()", scan::kStatement, 0},
      {"Public Event Go()", scan::kStatement, 0},
      {"Private Function F( _", scan::kHeader, scan::kContinued},
      {"Property Let P(v)", scan::kHeader, 0},
      {"Property = 1", scan::kStatement, 0},
      {"End Sub", scan::kEnd, 0},
      {"End Type", scan::kStatement, 0},
      {"EndSub", scan::kStatement, 0},
      {"End", scan::kStatement, 0},
      {"x = \"a: End Sub\"", scan::kStatement, 0},
      {"If a Then x = 1: End Sub", scan::kStatement, scan::kHasEnd},
      {"x = 1: Rem note: End Sub", scan::kStatement, 0},
      {"x = \"a\": rem: End Sub", scan::kStatement, 0},
      {"x = \": Rem\": End Sub", scan::kStatement, scan::kHasEnd},
      {"x = Remove: End Sub", scan::kStatement, scan::kHasEnd},
      {"Call F(a:=1)", scan::kStatement, 0},
      {"x = y_", scan::kStatement, 0},
      // Numbered lines, as the error-handler engine writes them.
      {"10    x = 1", scan::kStatement, 0},
      {"20    End Sub", scan::kEnd, 0},
      {"30\tend   function", scan::kEnd, 0},
      {"40 End Property", scan::kEnd, 0},
      {"50    Endless = 1", scan::kStatement, 0},
      {"60    End If", scan::kStatement, 0},
      {"70", scan::kStatement, 0},
      {"80    Enum", scan::kStatement, 0},
      {"90    x = 1: End Sub", scan::kStatement, scan::kHasEnd},
      {"100   y = a + _", scan::kStatement, scan::kContinued},
      {"110   End If", scan::kStatement, 0},
      {"120   End\tProperty", scan::kEnd, 0},
      // Statements whose first letters a header, End or Rem also starts.
      {"End If", scan::kStatement, 0},
      {"    End Select", scan::kStatement, 0},
      {"End With", scan::kStatement, 0},
      {"End  Function", scan::kEnd, 0},
      {"Static Sub S()", scan::kHeader, 0},
      {"Static n As Long", scan::kStatement, 0},
      {"Stop", scan::kStatement, 0},
      {"Print #1, x", scan::kStatement, 0},
      {"Friend Function F()", scan::kHeader, 0},
      {"Global g As Long", scan::kStatement, 0},
      {"ReDim v(10)", scan::kStatement, 0},
      {"Resume Next", scan::kStatement, 0},
      {"rem note", scan::kComment, 0},
      {"Sub", scan::kStatement, 0},
      {"End Subtotal = 1", scan::kStatement, 0},
      {"End Su", scan::kStatement, 0},
      {"Privacy = 1", scan::kStatement, 0},
      {"Proper = 1", scan::kStatement, 0},
      // Continued lines, trailing blanks after the mark included.
      {"    y = a + _  ", scan::kStatement, scan::kContinued},
      {"    y = a +_", scan::kStatement, 0},
      // "_" alone goes on, at the margin too: on a continued line it follows the join's blank.
      {"_", scan::kStatement, scan::kContinued},
      {"_  ", scan::kStatement, scan::kContinued},
      {"    _", scan::kStatement, scan::kContinued},
      {"\t_", scan::kStatement, scan::kContinued},
      {"\t' see _\t", scan::kComment, scan::kContinued},
      {"#If A And _", scan::kDirective, scan::kContinued},
      {"30    z = \"_\" & _", scan::kStatement, scan::kContinued},
      // Colons that end labels or stand in strings, and those that start End Sub & co.
      {"ErrHandler:", scan::kStatement, 0},
      {"Case \"a:b\"", scan::kStatement, 0},
      {"40    x = 1: y = 2", scan::kStatement, 0},
      {"x = 1:End Property", scan::kStatement, scan::kHasEnd},
      {"50 y = 2: \tend   function", scan::kStatement, scan::kHasEnd},
      {"x = 1: End Select", scan::kStatement, 0},
      {"x = \"a: End Sub\" & _", scan::kStatement, scan::kContinued},
  };
  for (const auto& r : rows) {
    scan::LineClass c = scan::Classify(r.line);
    EXPECT_EQ(c.kind, r.kind) << r.line;
    EXPECT_EQ(c.flags, r.flags) << r.line;
    // The loaders' shortcut, told whether the line holds a colon, gives the same class.
    const std::string_view line = r.line;
    // ClassifyFast takes the colon test from the caller. It must agree with Classify on all four
    // fields, including procKind and nameAt, which the checks above leave out.
    scan::LineClass fast = scan::ClassifyFast(line, line.find(':') != std::string_view::npos);
    EXPECT_EQ(fast.kind, c.kind) << r.line;
    EXPECT_EQ(fast.flags, c.flags) << r.line;
    EXPECT_EQ(fast.procKind, c.procKind) << r.line;
    EXPECT_EQ(fast.nameAt, c.nameAt) << r.line;
  }
}

}  // namespace
}  // namespace vbide
