/*
 * Tests the procedure index of code modules. AllNameProcedures builds a two-dimensional table with
 * one row per procedure name, holding the name and then a header line and line count for each of
 * the Set, Let, Get, plain and event kinds. The file also tests ReturnTypeProcedure and
 * ProcedureAtLine, which classify and place a line, StartEndLineProc, the designer's control
 * names, event-name matching, and the continuation-line helpers. The fixture builds standard or
 * class modules, or imports a form file written to a temporary folder. ExpectTable checks a
 * table's shape and cells, and TableByQueries rebuilds the same table from the IDE's per-line
 * queries as an independent reference.
 */
#include "common/procedures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "error_service_env.h"
#include "platform/vb/names.h"
#include "platform/vb/person.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"
#include "test_support.h"

namespace zazav::mFunctions {
namespace {

using test::TempDir;
using test::WriteFileBytes;

class ProceduresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallErrorService();
    vbe = vbide::VBE::Create();
    project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  }
  void TearDown() override {
    EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
    gErrorHandler.reset();
  }

  // Each call adds a new component of the given type; empty code leaves its module without lines.
  std::shared_ptr<vbide::CodeModule> Module(vbide::vbext_ComponentType type,
                                            const std::string& code) {
    auto c = project->VBComponents()->Add(type);
    auto m = c->CodeModule();
    if (!code.empty()) m->InsertLines(1, code);
    return m;
  }

  // A form with an array of three option buttons and one command button.
  std::shared_ptr<vbide::CodeModule> Form(const std::string& code) {
    std::string frm =
        "VERSION 5.00\r\n"
        "Begin VB.Form Form1 \r\n"
        "   Caption         =   \"Form1\"\r\n"
        "   ClientHeight    =   3090\r\n"
        "   ClientWidth     =   4680\r\n";
    // Each option button gets its own Index and TabIndex, and a Top 300 twips lower than the last:
    // 120, 420 and 720.
    for (int i = 0; i < 3; ++i) {
      frm +=
          "   Begin VB.OptionButton optChoice \r\n"
          "      Caption         =   \"Choice\"\r\n"
          "      Height          =   255\r\n"
          "      Index           =   " +
          std::to_string(i) +
          "\r\n"
          "      Left            =   120\r\n"
          "      TabIndex        =   " +
          std::to_string(i) +
          "\r\n"
          "      Top             =   " +
          std::to_string(120 + 300 * i) +
          "\r\n"
          "      Width           =   1215\r\n"
          "   End\r\n";
    }
    frm +=
        "   Begin VB.CommandButton cmdOK \r\n"
        "      Caption         =   \"OK\"\r\n"
        "      Height          =   375\r\n"
        "      Left            =   2400\r\n"
        "      TabIndex        =   3\r\n"
        "      Top             =   120\r\n"
        "      Width           =   1215\r\n"
        "   End\r\n"
        "End\r\n"
        "Attribute VB_Name = \"Form1\"\r\n"
        "Attribute VB_GlobalNameSpace = False\r\n"
        "Attribute VB_Creatable = False\r\n"
        "Attribute VB_PredeclaredId = True\r\n"
        "Attribute VB_Exposed = False\r\n" +
        code;
    // Every call writes the same file name in the fixture's folder, so a second call would
    // overwrite the first file before importing.
    WriteFileBytes(dir.path() / "Form1.frm", frm);
    // Importing the file is what gives the module a designer with controls, which plain added
    // components lack.
    return project->VBComponents()->Import((dir.path() / "Form1.frm").string())->CodeModule();
  }

  TempDir dir;
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::VBProject> project;
};

// One expected row: the name and the pairs that hold values.
struct Pairs {
  // Matched against the table's name column, column kColName.
  std::string name;
  // Each pair is the header line and the line count counted from the procedure's start, blank
  // lines above the header included. An unset optional means both cells must be Empty.
  std::optional<std::pair<int, int>> set, let, get, proc, event;
};

// The table must be 1-based in both dimensions, with one row per expected entry and 11 columns:
// the name and five line/count pairs. The row order must match the expected list.
void ExpectTable(const vb::Variant& table, const std::vector<Pairs>& rows) {
  ASSERT_TRUE(table.IsArray());
  const vb::Array& a = table.GetArray();
  ASSERT_EQ(a.Dimensions(), 2);
  ASSERT_EQ(a.LBound(1), 1);
  ASSERT_EQ(a.UBound(1), static_cast<int32_t>(rows.size()));
  ASSERT_EQ(a.LBound(2), 1);
  ASSERT_EQ(a.UBound(2), 11);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t r = static_cast<int32_t>(i) + 1;
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(a(r, kColName), vb::Variant(rows[i].name));
    // Reads each kind's pair at col and col + 1, so every kind's count column sits directly after
    // its line column.
    auto pair = [&](int32_t col, const std::optional<std::pair<int, int>>& want) {
      if (want) {
        EXPECT_EQ(a(r, col), vb::Variant(static_cast<int32_t>(want->first))) << "column " << col;
        EXPECT_EQ(a(r, col + 1), vb::Variant(static_cast<int32_t>(want->second)))
            << "column " << col + 1;
      } else {
        EXPECT_TRUE(a(r, col).IsEmpty()) << "column " << col;
        EXPECT_TRUE(a(r, col + 1).IsEmpty()) << "column " << col + 1;
      }
    };
    pair(kColSetLine, rows[i].set);
    pair(kColLetLine, rows[i].let);
    pair(kColGetLine, rows[i].get);
    pair(kColProcLine, rows[i].proc);
    pair(kColEventLine, rows[i].event);
  }
}

const std::string kFormCode =
    "Option Explicit\r\n"                                // 1
    "\r\n"                                               // 2
    "Private Sub Form_Load()\r\n"                        // 3
    "    x = 1\r\n"                                      // 4
    "End Sub\r\n"                                        // 5
    "\r\n"                                               // 6
    "Private Sub optChoice_Click(Index As Integer)\r\n"  // 7
    "End Sub\r\n"                                        // 8
    "\r\n"                                               // 9
    "Private Sub CMDOK_Click()\r\n"                      // 10
    "End Sub\r\n"                                        // 11
    "\r\n"                                               // 12
    "Private Sub cmdOK_Whatever()\r\n"                   // 13
    "End Sub\r\n"                                        // 14
    "\r\n"                                               // 15
    "Public Property Get Value() As Long\r\n"            // 16
    "End Property\r\n"                                   // 17
    "Public Property Let Value(ByVal v As Long)\r\n"     // 18
    "End Property\r\n"                                   // 19
    "\r\n"                                               // 20
    "Private Sub Helper_Do()\r\n"                        // 21
    "End Sub\r\n";                                       // 22

// Without an extra name, procedures named after a designer control go to the event columns, in any
// letter case and with any suffix. Form_Load and Helper_Do stay plain. Value's Get spans 15 to 17
// and its Let, which starts right after, spans 18 to 19.
TEST_F(ProceduresTest, TableOfAFormWithControlArrays) {
  auto m = Form(kFormCode);
  ASSERT_EQ(m->CountOfLines(), 22);
  const std::vector<Pairs> expected = {
      {"Form_Load", {}, {}, {}, std::pair{3, 4}, {}},
      {"optChoice_Click", {}, {}, {}, {}, std::pair{7, 3}},
      {"CMDOK_Click", {}, {}, {}, {}, std::pair{10, 3}},
      {"cmdOK_Whatever", {}, {}, {}, {}, std::pair{13, 3}},
      {"Value", {}, std::pair{18, 2}, std::pair{16, 3}, {}, {}},
      {"Helper_Do", {}, {}, {}, std::pair{21, 3}, {}},
  };
  // An empty extra name moves no procedure beyond the control events.
  ExpectTable(AllNameProcedures(m, ""), expected);

  // Form_Load counts as an event procedure only when "Form" is passed as the extra name.
  std::vector<Pairs> withForm = expected;
  // Only Form_Load's pair moves from the plain columns to the event columns; every other row is
  // unchanged.
  withForm[0] = {"Form_Load", {}, {}, {}, {}, std::pair{3, 4}};
  ExpectTable(AllNameProcedures(m, "Form"), withForm);
  ExpectTable(AllNameProcedures(m, "form"), withForm);
  // An extra name that is also a control of the designer keeps its procedures' lines.
  ExpectTable(AllNameProcedures(m, "cmdOK"), expected);
  // The extra name matches the control names in any letter case.
  ExpectTable(AllNameProcedures(m, "OPTCHOICE"), expected);
}

TEST_F(ProceduresTest, ReturnTypeProcedureTable) {
  auto m = Form(kFormCode);
  struct Case {
    const char* name;
    int32_t line;
    bool eventTest;
    int32_t kind;
  } cases[] = {
      {"Form_Load", 3, false, kProcSubOrFunction},
      {"Form_Load", 3, true, kProcSubOrFunction},
      {"Form_Load", 2, true, kProcSubOrFunction},
      {"optChoice_Click", 7, true, kProcControlEvent},
      {"optChoice_Click", 7, false, kProcSubOrFunction},
      {"CMDOK_Click", 11, true, kProcControlEvent},
      {"cmdOK_Whatever", 13, true, kProcControlEvent},
      {"Helper_Do", 21, true, kProcSubOrFunction},
      {"Value", 16, true, kProcPropertyGet},
      {"Value", 17, false, kProcPropertyGet},
      {"Value", 18, false, kProcPropertyLet},  // the Let's first line, right after the Get
      {"Value", 19, true, kProcPropertyLet},
      {"Value", 20, false, kProcSubOrFunction},  // Helper_Do's line: no kind of Value holds it
      {"NoSuchProc", 3, true, kProcSubOrFunction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " line " + std::to_string(c.line));
    EXPECT_EQ(ReturnTypeProcedure(m, c.name, c.line, c.eventTest), c.kind);
  }
  // A null module gives the fallback kind rather than failing.
  EXPECT_EQ(ReturnTypeProcedure(nullptr, "Form_Load", 3, true), kProcSubOrFunction);
}

// One entry per control instance in file order, so the three-button array gives three optChoice
// entries before cmdOK.
TEST_F(ProceduresTest, ControlNamesOfTheDesigner) {
  auto m = Form(kFormCode);
  vb::Variant names = VBAArrayControlName(m);
  ASSERT_TRUE(names.IsArray());
  const vb::Array& a = names.GetArray();
  ASSERT_EQ(a.LBound(), 1);
  ASSERT_EQ(a.UBound(), 4);
  EXPECT_EQ(a(1), vb::Variant("optChoice"));
  EXPECT_EQ(a(2), vb::Variant("optChoice"));
  EXPECT_EQ(a(3), vb::Variant("optChoice"));
  EXPECT_EQ(a(4), vb::Variant("cmdOK"));
  // A module without a designer, like a null module, gives Empty rather than an empty array.
  EXPECT_TRUE(
      VBAArrayControlName(Module(vbide::vbext_ct_StdModule, "Sub A()\r\nEnd Sub")).IsEmpty());
  EXPECT_TRUE(VBAArrayControlName(nullptr).IsEmpty());
}

// One name with all three property kinds fills the Set, Let and Get pairs of a single row, each
// counting its two lines from its own header.
TEST_F(ProceduresTest, PropertyKindsSideBySide) {
  auto m = Module(vbide::vbext_ct_ClassModule,
                  "Option Explicit\r\n"
                  "Private m As Object\r\n"
                  "Public Property Set X(ByVal v As Object)\r\n"
                  "End Property\r\n"
                  "Public Property Let X(ByVal v As Object)\r\n"
                  "End Property\r\n"
                  "Public Property Get X() As Object\r\n"
                  "End Property\r\n"
                  "Public Sub Y()\r\n"
                  "End Sub\r\n");
  ExpectTable(AllNameProcedures(m, ""),
              {{"X", std::pair{3, 2}, std::pair{5, 2}, std::pair{7, 2}, {}, {}},
               {"Y", {}, {}, {}, std::pair{9, 2}, {}}});
}

TEST_F(ProceduresTest, PropertyLetAfterAnotherProcedureStaysInItsRow) {
  auto m = Module(vbide::vbext_ct_ClassModule,
                  "Option Explicit\r\n"
                  "Property Get X() As Long\r\n"
                  "End Property\r\n"
                  "Sub Y()\r\n"
                  "End Sub\r\n"
                  "Property Let X(v As Long)\r\n"
                  "End Property\r\n");
  ExpectTable(AllNameProcedures(m, "X"),  // no designer: the extra name moves nothing
              {{"X", {}, std::pair{6, 2}, std::pair{2, 2}, {}, {}},
               {"Y", {}, {}, {}, std::pair{4, 2}, {}}});
}

// In a class module the extra name Foo does not turn Foo_Bar into an event row or an event kind.
TEST_F(ProceduresTest, ClassModuleNeverHasEventRows) {
  auto m = Module(vbide::vbext_ct_ClassModule, "Sub Foo_Bar()\r\nEnd Sub\r\n");
  ExpectTable(AllNameProcedures(m, "Foo"), {{"Foo_Bar", {}, {}, {}, std::pair{1, 2}, {}}});
  EXPECT_EQ(ReturnTypeProcedure(m, "Foo_Bar", 1, true), kProcSubOrFunction);
}

TEST_F(ProceduresTest, ProcedureStartingOnTheLastLineIsVisited) {
  auto m = Module(vbide::vbext_ct_StdModule,
                  "Option Explicit\r\n"
                  "Sub A()\r\n"
                  "End Sub\r\n"
                  "Sub B(): End Sub");
  ASSERT_EQ(m->CountOfLines(), 4);
  ExpectTable(AllNameProcedures(m, ""),
              {{"A", {}, {}, {}, std::pair{2, 2}, {}}, {"B", {}, {}, {}, std::pair{4, 1}, {}}});
}

// A null module, an empty module, and one with only declarations and comments all give an Empty
// table rather than a table with no rows.
TEST_F(ProceduresTest, NoTableWithoutProcedures) {
  EXPECT_TRUE(AllNameProcedures(nullptr, "").IsEmpty());
  EXPECT_TRUE(AllNameProcedures(Module(vbide::vbext_ct_StdModule, ""), "").IsEmpty());
  EXPECT_TRUE(AllNameProcedures(Module(vbide::vbext_ct_StdModule,
                                       "Option Explicit\r\nPrivate x As Long\r\n\r\n' note\r\n"),
                                "")
                  .IsEmpty());
}

// The table as a walk of the module through the IDE's queries gives it: ProcOfLine at each line,
// then the kind whose range holds it, then on past that range.
vb::Variant TableByQueries(const std::shared_ptr<vbide::CodeModule>& m) {
  // Rows are kept in the order their names first appear, matching the row order the table is
  // expected to have.
  std::vector<std::vector<vb::Variant>> rows;
  std::vector<std::string> names;
  // Starts at the first line after the declarations. Stepping by each procedure's count lands on
  // the next procedure's start line.
  for (int32_t line = m->CountOfDeclarationLines() + 1; line <= m->CountOfLines();) {
    const std::string name = m->ProcOfLine(line);
    // A line that no procedure owns is skipped one line at a time.
    if (name.empty()) {
      ++line;
      continue;
    }
    // Finds the row by exact name, so names that differ in letter case get separate rows here.
    size_t row = std::find(names.begin(), names.end(), name) - names.begin();
    if (row == names.size()) {
      names.push_back(name);
      rows.emplace_back(12);
      rows.back()[kColName] = name;
    }
    // StartEndLineProc picks which pair of columns to fill (first, second) from the kind of
    // procedure at this line.
    int32_t first = 0, second = 0, header = 0, count = 0;
    StartEndLineProc(m, name, line, first, second, header, count);
    // A zero count means no kind of the name holds this line. Stepping one line avoids looping
    // forever on it.
    if (count <= 0) {
      ++line;
      continue;
    }
    // A second procedure of the same name and kind overwrites the pair written for the first.
    rows[row][first] = header;
    rows[row][second] = count;
    // Jumps past the whole procedure, from its start line through its last counted line.
    line += count;
  }
  // No procedures found gives Empty, as AllNameProcedures does.
  if (rows.empty()) return vb::Variant();
  // A 1-based table of columns kColName through kColEventCount, filled by copying the row vectors
  // cell by cell.
  vb::Array table(1, static_cast<int32_t>(rows.size()), 1, kColEventCount);
  for (size_t r = 0; r < rows.size(); ++r)
    for (int32_t c = kColName; c <= kColEventCount; ++c)
      table(static_cast<int32_t>(r) + 1, c) = rows[r][static_cast<size_t>(c)];
  return vb::Variant(std::move(table));
}

// The table read straight from the procedure index equals the walk, on modules that are hard
// for it: names repeated (with and without the same kind, in other letter case), procedures of
// one line, continued headers, a module whose last procedure has no End, comments between.
TEST_F(ProceduresTest, TheTableFromTheIndexIsTheWalkOfTheQueries) {
  // The modules cover a repeated name, one name in three letter cases across kinds, one-line
  // procedures, a continued header, a procedure with no End, mixed property kinds, and a module
  // with no procedures.
  const std::vector<std::string> modules = {
      "Option Explicit\r\nSub A()\r\nEnd Sub\r\nSub A()\r\nEnd Sub\r\nSub B()\r\nEnd Sub\r\n",
      "Sub Foo()\r\nEnd Sub\r\n' between\r\n\r\nProperty Get FOO() As Long\r\nEnd Property\r\n"
      "Property Let foo(v As Long)\r\nEnd Property\r\nProperty Get Foo() As Long\r\nEnd "
      "Property\r\n",
      "Private x As Long\r\nSub A(): End Sub\r\nSub B(): x = 1: End Sub\r\nFunction C( _\r\n"
      "  ByVal y As Long) As Long\r\n  C = y\r\nEnd Function\r\n",
      "Sub Open1()\r\n  x = 1\r\n",
      "Property Set Obj(v As Object)\r\nEnd Property\r\nProperty Get Obj() As Object\r\nEnd "
      "Property\r\nProperty Let Obj(v As Variant)\r\nEnd Property\r\nSub Obj2()\r\nEnd Sub\r\n"
      "Property Set obj(v As Object)\r\nEnd Property\r\n",
      "' only a comment\r\n\r\nPrivate Const K = 1\r\n",
  };
  // Each module is a new component, so the modules are indexed independently.
  for (const std::string& code : modules) {
    SCOPED_TRACE(code);
    auto m = Module(vbide::vbext_ct_StdModule, code);
    const vb::Variant expected = TableByQueries(m);
    const vb::Variant actual = AllNameProcedures(m, "");
    // Both must be Empty together; otherwise row counts and then every cell are compared.
    ASSERT_EQ(actual.IsEmpty(), expected.IsEmpty());
    if (expected.IsEmpty()) continue;
    const vb::Array& e = expected.GetArray();
    const vb::Array& a = actual.GetArray();
    ASSERT_EQ(a.UBound(1), e.UBound(1));
    for (int32_t r = 1; r <= e.UBound(1); ++r)
      for (int32_t c = kColName; c <= kColEventCount; ++c)
        EXPECT_EQ(a(r, c), e(r, c)) << "row " << r << " column " << c;
  }
}

// A procedure that is an event of a control and of the extra object moves once, not away.
TEST_F(ProceduresTest, AnEventOfAControlAndOfTheExtraObjectKeepsItsLines) {
  // cmdOK_Whatever is an event of the designer's cmdOK and of the extra name cmdOK at once.
  auto m = Form(kFormCode);
  vb::Variant table = AllNameProcedures(m, "cmdOK");
  const vb::Array& a = table.GetArray();
  // Searches by name instead of assuming a row index; the return after the first match makes the
  // FAIL below reachable only when no row is found.
  for (int32_t r = 1; r <= a.UBound(1); ++r) {
    if (a(r, kColName) != vb::Variant("cmdOK_Whatever")) continue;
    EXPECT_EQ(a(r, kColEventLine), vb::Variant(int32_t{13}));
    EXPECT_TRUE(a(r, kColProcLine).IsEmpty());
    return;
  }
  FAIL() << "no row cmdOK_Whatever";
}

// A procedure written whole under #If and again under #Else stands twice under one name: the
// line of either copy is that procedure's, of its kind, and the place is the copy's own.
TEST_F(ProceduresTest, TheCopyOfAProcedureUnderElseIsFoundAtItsLines) {
  // The #If, #ElseIf and #Else branches each hold a copy of Property Get X, numbered 0, 1 and 2.
  // Each copy's start line takes the directive or comment lines above its header.
  auto m = Module(vbide::vbext_ct_ClassModule,
                  "Option Explicit\r\n"            // 1
                  "#If 0 Then\r\n"                 // 2
                  "Property Get X() As Long\r\n"   // 3
                  "End Property\r\n"               // 4
                  "#ElseIf Win16 Then\r\n"         // 5
                  "Property Get X() As Long\r\n"   // 6
                  "End Property\r\n"               // 7
                  "#Else\r\n"                      // 8
                  "' the one that compiles\r\n"    // 9
                  "Property Get X() As Long\r\n"   // 10
                  "    X = 1\r\n"                  // 11
                  "End Property\r\n"               // 12
                  "#End If\r\n"                    // 13
                  "Property Let X(v As Long)\r\n"  // 14
                  "End Property\r\n");             // 15
  // Each case gives the line asked about, its kind, the copy's start and header lines, and the
  // copy's number.
  const struct {
    int32_t line, kind, start, body, copy;
  } cases[] = {{3, kProcPropertyGet, 3, 3, 0},
               {6, kProcPropertyGet, 5, 6, 1},
               {11, kProcPropertyGet, 8, 10, 2},
               {9, kProcPropertyGet, 8, 10, 2},
               {14, kProcPropertyLet, 13, 14, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ReturnTypeProcedure(m, "X", c.line, false), c.kind);
    const ProcedurePlace at = ProcedureAtLine(*m, "X", c.kind, c.line);
    EXPECT_EQ(at.start, c.start);
    EXPECT_EQ(at.body, c.body);
    EXPECT_EQ(at.copy, c.copy);
    // Every reported place must contain the line asked about.
    EXPECT_TRUE(at.start <= c.line && c.line < at.start + at.count);
  }
  // A line of no copy: the first, as the IDE's queries by name give it.
  EXPECT_EQ(ProcedureAtLine(*m, "X", kProcPropertyLet, 3).body, 14);
}

// After a hit, the first two outputs are the plain procedure's column numbers and the last two are
// B's header 3 and its 2 lines.
TEST_F(ProceduresTest, StartEndLineProcClearsItsOutputs) {
  auto m = Module(vbide::vbext_ct_StdModule, "Sub A()\r\nEnd Sub\r\nSub B()\r\nEnd Sub\r\n");
  // Seeded with 7 so that the zeros after a miss prove every output was written.
  int32_t first = 7, second = 7, header = 7, count = 7;
  StartEndLineProc(m, "B", 3, first, second, header, count);
  EXPECT_EQ(first, kColProcLine);
  EXPECT_EQ(second, kColProcCount);
  EXPECT_EQ(header, 3);
  EXPECT_EQ(count, 2);
  StartEndLineProc(m, "B", 1, first, second, header, count);  // line of A: no kind of B
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(header, 0);
  EXPECT_EQ(count, 0);
}

// The procedure name must be the object name, in any letter case, followed by an underscore and
// anything. Underscores inside the object name are allowed, an empty object matches names starting
// with "_", and accented letters are not treated as their plain letters.
TEST(EventProcedureName, Table) {
  struct Case {
    const char* proc;
    const char* object;
    bool event;
  } cases[] = {
      {"cmdOK_Click", "cmdOK", true},
      {"CMDOK_Click", "cmdOK", true},
      {"cmdOK_Anything", "cmdOK", true},
      {"cmdOKClick", "cmdOK", false},
      {"my_ctl_Click", "my_ctl", true},
      {"my_ctl_Click", "my", false},
      {"Form_Load", "Form", true},
      {"Form_Load", "Form1", false},
      {"_Click", "", true},
      {"Click", "", false},
      // Letters of the code page's upper half fold too (\xC9 is E acute, \xE9 e acute).
      {"\xC9tat_Click", "\xE9tat", true},
      {"\xC9tat_Click", "Etat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.proc) + " / " + c.object);
    EXPECT_EQ(vb::IsEventProcedureOf(c.proc, c.object), c.event);
  }
}

// Installs only the error service; these text functions need no IDE project.
class TextFunctions : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallErrorService(); }
  void TearDown() override { gErrorHandler.reset(); }
};

// A continuation is a blank, a "_", then a CRLF. "a_" or "_ " before the break is left as it is.
// Joined lines lose their leading blanks, and a tab before the "_" becomes a single space.
TEST_F(TextFunctions, DeleteUnderlineTable) {
  struct Case {
    const char* text;
    const char* joined;
  } cases[] = {
      {"Public Sub A(ByVal x As Long, _\r\n    ByVal y As Long)",
       "Public Sub A(ByVal x As Long, ByVal y As Long)"},
      {"Dim a _\r\n   word   ", "Dim a word"},
      {"x = 1 _\r\n", "x = 1 "},
      {"Public\t_\r\nFunction F()", "Public Function F()"},
      {"a_\r\nb", "a_\r\nb"},
      {"a _ \r\nb", "a _ \r\nb"},
      {"one _\r\n  two _\r\n  three", "one two three"},
      // A continued line of "_" alone goes on too, at the margin or after blanks.
      {"x = 1 _\r\n_\r\n    + 2", "x = 1 + 2"},
      {"Public _\r\n    _\r\n  _\r\nSub A()", "Public Sub A()"},
      {"_\r\nx", "_\r\nx"},  // nothing before it goes on
      {"no continuation", "no continuation"},
      {"", ""},
  };
  // Each case's result depends only on its text, so the cases share no state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DeleteUnderline(c.text), c.joined);
  }
}

// The counts match the lines ending in " _" that a line break follows. A trailing " _" at the very
// end of the text adds nothing, and a "_" alone on a line counts when something comes before it.
TEST_F(TextFunctions, DopLineTable) {
  struct Case {
    const char* text;
    int32_t count;
  } cases[] = {
      {"Public Sub A(ByVal x As Long, _\r\n    ByVal y As Long)\r\nEnd Sub", 1},
      {"Sub A()\r\nEnd Sub", 0},
      {"", 0},
      {"Sub A(x,_\r\n y)", 1},
      {"a _\r\nb _\r\nc\r\nd _", 2},
      {"a _\r\n\r\nb _", 1},
      {"Public _\r\n_\r\nSub A()\r\nEnd Sub", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DopLine(c.text), c.count);
  }
}

}  // namespace
}  // namespace zazav::mFunctions
