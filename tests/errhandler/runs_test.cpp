// The error-handler engine's runs on the IDE stand-in: which scheme each procedure gets, the
// module runs' edges, the three scopes, Cancel, the caret, and the closing report.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "platform/vb/datetime.h"
#include "platform/vb/person.h"
#include "runs_fixture.h"
#include "vb_checks.h"

namespace ehtest {
namespace {

namespace eh = zazav::mInsertErrorHandlerCode;
namespace test = zazav::test;
using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using zazav::kScopeComponent;
using zazav::kScopeMethod;
using zazav::kScopeProject;

// The procedure's text from its declaration to its End line.
std::string Proc(const std::shared_ptr<vbide::VBProject>& p, const std::string& module,
                 const std::string& name, vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc) {
  auto m = p->VBComponents()->Item(module)->CodeModule();
  const int32_t body = m->ProcBodyLine(name, kind);
  int32_t last = body;
  while (m->Lines(last, 1).rfind("End ", 0) != 0)
    ++last;
  return m->Lines(body, last - body + 1);
}

// The line right above the procedure's declaration.
std::string Above(const std::shared_ptr<vbide::VBProject>& p, const std::string& module,
                  const std::string& name) {
  auto m = p->VBComponents()->Item(module)->CodeModule();
  return m->Lines(m->ProcBodyLine(name, vbide::vbext_pk_Proc) - 1, 1);
}

std::string Line1(const std::shared_ptr<vbide::VBProject>& p, const std::string& module) {
  return p->VBComponents()->Item(module)->CodeModule()->Lines(1, 1);
}

const char* const kMarked =
    "'errMarker: B\n"
    "Option Explicit\n"
    "\n"
    "'errMarker: A\n"
    "Public Sub P1()\n"
    "    x = 1\n"
    "End Sub\n"
    "\n"
    "Public Sub P2()\n"
    "    x = 2\n"
    "End Sub\n"
    "\n"
    "'errMarker: Skip\n"
    "Public Sub P3()\n"
    "    x = 3\n"
    "End Sub\n"
    "\n"
    "'errMarker: skip\n"
    "Public Sub P4()\n"
    "    x = 4\n"
    "End Sub\n";

// The scheme whose header a procedure carries ("-" when none: left as it was or cleaned).
std::string SchemeOf(const std::string& procedure) {
  const size_t at = procedure.find("' scheme ");
  return at == std::string::npos ? "-"
                                 : procedure.substr(at + 9, procedure.find(' ', at + 9) - at - 9);
}

TEST_F(RunTest, MarkerChoiceOfTheInsertion) {
  struct Case {
    const char* name;
    std::string scope;                 // the scope entry; a method scope is run for each procedure
    std::vector<std::string> schemes;  // P1 to P4
    std::vector<std::string> above;    // the line above P1 to P4 afterwards
    const char* line1;
  } cases[] = {
      {"project run: procedure marker, else component marker, else the default",
       Scope(kScopeProject, "Demo"),
       {"A", "B", "-", "skip"},
       {"'errMarker: A", "", "'errMarker: Skip", "'errMarker: skip"},
       "'errMarker: B"},
      {"component run: procedure marker, else the run's scheme",
       Scope(kScopeComponent, "mMarked"),
       {"A", "D", "-", "skip"},
       {"'errMarker: A", "", "'errMarker: Skip", "'errMarker: skip"},
       "'errMarker: D"},
      {"method run: the run's scheme, markers not read, and written",
       Scope(kScopeMethod, ""),
       {"D", "D", "D", "D"},
       {"'errMarker: D", "'errMarker: D", "'errMarker: D", "'errMarker: D"},
       "'errMarker: B"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = OpenProject({{"mMarked.bas", kMarked}}, "P" + std::to_string(++round));
    eh::DefaultSchemeModule("C");
    if (c.scope.rfind(kScopeMethod, 0) == 0) {
      for (const char* name : {"P1", "P2", "P3", "P4"}) {
        auto m = p->VBComponents()->Item("mMarked")->CodeModule();
        PutCaret(p, "mMarked", m->ProcBodyLine(name, vbide::vbext_pk_Proc) + 1);
        Insert(p, Scope(kScopeMethod, name), "D");
      }
    } else {
      Insert(p, c.scope, "D");
    }
    const char* names[] = {"P1", "P2", "P3", "P4"};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_EQ(SchemeOf(Proc(p, "mMarked", names[i])), c.schemes[i]);
      EXPECT_EQ(Above(p, "mMarked", names[i]), c.above[i]);
    }
    EXPECT_EQ(Proc(p, "mMarked", "P3") == "Public Sub P3()\r\n    x = 3\r\nEnd Sub",
              c.schemes[2] == "-");
    EXPECT_EQ(Line1(p, "mMarked"), c.line1);
  }
}

TEST_F(RunTest, ProjectRunWithoutAnyMarkerUsesTheDefaultAndMarksTheComponent) {
  auto p =
      OpenProject({{"mPlain.bas", "Option Explicit\n\nPublic Sub Q1()\n    x = 1\nEnd Sub\n"}});
  eh::DefaultSchemeModule("C");
  Insert(p, Scope(kScopeProject, "Demo"), "");
  EXPECT_EQ(SchemeOf(Proc(p, "mPlain", "Q1")), "C");
  EXPECT_EQ(Line1(p, "mPlain"), "'errMarker: C");
  // Again: the marker is found on line 1 and not written twice.
  Insert(p, Scope(kScopeProject, "Demo"), "");
  EXPECT_EQ(Line1(p, "mPlain"), "'errMarker: C");
  EXPECT_THAT(Text(p, "mPlain").substr(15), Not(HasSubstr("'errMarker:")));
}

TEST_F(RunTest, AnEmptyDefaultCleansAndWritesTheBareComponentMarkerOnce) {
  auto p = OpenProject({{"mPlain.bas",
                         "Option Explicit\n\nPublic Sub Q1()\n   '<errHeader>\n' old\n   "
                         "'</errHeader>\n\n10 x = 1\nEnd "
                         "Sub\n"}});
  Insert(p, Scope(kScopeProject, "Demo"), "");
  EXPECT_EQ(Proc(p, "mPlain", "Q1"), "Public Sub Q1()\r\nx = 1\r\nEnd Sub");
  EXPECT_EQ(Line1(p, "mPlain"), "'errMarker: ");
  Insert(p, Scope(kScopeProject, "Demo"), "");
  EXPECT_EQ(Line1(p, "mPlain"), "'errMarker: ");
  EXPECT_EQ(Text(p, "mPlain").find("'errMarker:", 5), std::string::npos);
}

// A line 1 that only mentions the prefix in a comment is the user's code: the marker goes in
// above it, in a component run and in a project run alike.
TEST_F(RunTest, Line1IsAComponentMarkerOnlyWhenItBeginsWithThePrefix) {
  struct Case {
    const char* line1;
    const char* rest;
  } cases[] = {
      {"Option Explicit ' keep the 'errMarker: lines", "\n\nPublic Sub P1()\n    x = 1\nEnd Sub\n"},
      {"Public Sub P1() ' 'errMarker: x", "\n    x = 1\nEnd Sub\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    for (const bool component : {true, false}) {
      const std::string project = "P" + std::to_string(++n);
      auto p = OpenProject({{"mOne.bas", std::string(c.line1) + c.rest}}, project);
      eh::DefaultSchemeModule("C");
      if (component)
        Insert(p, Scope(kScopeComponent, "mOne"), "A");
      else
        Insert(p, Scope(kScopeProject, project), "");
      const std::string scheme = component ? "A" : "C";
      auto m = p->VBComponents()->Item("mOne")->CodeModule();
      EXPECT_EQ(m->Lines(1, 1), "'errMarker: " + scheme);
      EXPECT_EQ(m->Lines(2, 1), c.line1);
      EXPECT_EQ(SchemeOf(Proc(p, "mOne", "P1")), scheme);
    }
  }
}

TEST_F(RunTest, MarkerChoiceOfTheRemoval) {
  // Each procedure points On Error at both labels, as if two schemes had been inserted; the
  // removal turns back only the label of the scheme it chooses.
  const std::string body = "    On Error GoTo Err_Sub\n    On Error GoTo ErrHandler\n";
  const std::string module =
      "'errMarker: Standard\nOption Explicit\n\n'errMarker: Typed\n"
      "Public Sub P1()\n" +
      body +
      "End Sub\n\n"
      "Public Sub P2()\n" +
      body +
      "End Sub\n\n"
      "'errMarker: Skip\nPublic Sub P3()\n" +
      body +
      "End Sub\n\n"
      "'errMarker: skip\nPublic Sub P4()\n" +
      body + "End Sub\n";
  struct Case {
    const char* name;
    bool method;
    std::vector<std::string> bodies;  // P1 to P4 between declaration and End line
  } cases[] = {
      {"component and project runs: procedure marker, else component marker",
       false,
       {"On Error GoTo 0\r\nOn Error GoTo ErrHandler", "On Error GoTo Err_Sub\r\nOn Error GoTo 0",
        "    On Error GoTo Err_Sub\r\n    On Error GoTo ErrHandler",
        "On Error GoTo Err_Sub\r\nOn Error GoTo ErrHandler"}},
      {"method run: procedure marker, else no scheme",
       true,
       {"On Error GoTo 0\r\nOn Error GoTo ErrHandler",
        "On Error GoTo Err_Sub\r\nOn Error GoTo ErrHandler",
        "    On Error GoTo Err_Sub\r\n    On Error GoTo ErrHandler",
        "On Error GoTo Err_Sub\r\nOn Error GoTo ErrHandler"}},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* scope : {kScopeProject, kScopeComponent}) {
      if (c.method && scope == kScopeComponent) continue;
      auto p = OpenProject({{"mMarked.bas", module}}, "R" + std::to_string(++round));
      if (c.method) {
        for (const char* name : {"P1", "P2", "P3", "P4"}) {
          auto m = p->VBComponents()->Item("mMarked")->CodeModule();
          PutCaret(p, "mMarked", m->ProcBodyLine(name, vbide::vbext_pk_Proc));
          Remove(p, Scope(kScopeMethod, name));
        }
      } else {
        Remove(p, Scope(scope, scope == kScopeProject ? p->Name() : "mMarked"));
      }
      const char* names[] = {"P1", "P2", "P3", "P4"};
      for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Proc(p, "mMarked", names[i]),
                  "Public Sub " + std::string(names[i]) + "()\r\n" + c.bodies[i] + "\r\nEnd Sub");
      }
      // Markers are never touched by a removal.
      EXPECT_EQ(Line1(p, "mMarked"), "'errMarker: Standard");
      EXPECT_EQ(Above(p, "mMarked", "P1"), "'errMarker: Typed");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The module runs' edges.

// A clock that moves on a second at every reading.
class TickingClock : public vb::Clock {
 public:
  vb::Date Now() const override {
    const vb::Date d = vb::DateTime(2024, 1, 2, 10, 0, ticks_);
    ++ticks_;
    return d;
  }

 private:
  mutable int ticks_ = 0;
};

TEST_F(RunTest, AccessorsOfAPropertyAreTakenSetLetGet) {
  auto p = OpenProject(
      {{"cValue.cls",
        "Option Explicit\n"
        "Private mValue As Variant\n\n"
        "Public Property Get Value() As Variant\n    Value = mValue\nEnd Property\n\n"
        "Public Property Let Value(ByVal v As Variant)\n    mValue = v\nEnd Property\n\n"
        "Public Property Set Value(ByVal o As Object)\n    Set mValue = o\nEnd Property\n"}});
  vb::SetClock(std::make_shared<TickingClock>());
  Insert(p, Scope(kScopeComponent, "cValue"), "Clock");
  EXPECT_THAT(Proc(p, "cValue", "Value", vbide::vbext_pk_Set), HasSubstr("' 10:00:00 AM"));
  EXPECT_THAT(Proc(p, "cValue", "Value", vbide::vbext_pk_Let), HasSubstr("' 10:00:01 AM"));
  EXPECT_THAT(Proc(p, "cValue", "Value", vbide::vbext_pk_Get), HasSubstr("' 10:00:02 AM"));
  EXPECT_EQ(eh::CurrentProcKind(), vbide::vbext_pk_Get);  // the last one taken
  EXPECT_EQ(eh::CurrentMemberType(), "Property");
}

TEST_F(RunTest, ABareMarkerIsNoMarker) {
  auto p = OpenProject(
      {{"mBare.bas", "Option Explicit\n\n'errMarker: \nPublic Sub P1()\n    x = 1\nEnd Sub\n"}});
  auto m = p->VBComponents()->Item("mBare")->CodeModule();
  PutCaret(p, "mBare", m->ProcBodyLine("P1", vbide::vbext_pk_Proc));
  Insert(p, Scope(kScopeMethod, "P1"), "A");
  const int32_t body = m->ProcBodyLine("P1", vbide::vbext_pk_Proc);
  EXPECT_EQ(m->Lines(body - 1, 1), "'errMarker: A");
  EXPECT_EQ(m->Lines(body - 2, 1), "'errMarker: ");
}

TEST_F(RunTest, ALine1MarkerWithoutDeclarationsBelongsToTheFirstProcedure) {
  const char* code =
      "'errMarker: A\nPublic Sub P1()\n    x = 1\nEnd Sub\n\nPublic Sub P2()\n    x = 2\nEnd Sub\n";
  auto project = OpenProject({{"mFirst.bas", code}}, "Proj");
  ASSERT_EQ(project->VBComponents()->Item("mFirst")->CodeModule()->CountOfDeclarationLines(), 0);
  eh::DefaultSchemeModule("C");
  Insert(project, Scope(kScopeProject, "Proj"), "");
  EXPECT_EQ(SchemeOf(Proc(project, "mFirst", "P1")), "A");
  EXPECT_EQ(SchemeOf(Proc(project, "mFirst", "P2")), "C");  // no component marker was read
  EXPECT_EQ(Line1(project, "mFirst"), "'errMarker: A");     // left as it was

  auto comp = OpenProject({{"mFirst.bas", code}}, "Comp");
  Insert(comp, Scope(kScopeComponent, "mFirst"), "D");
  EXPECT_EQ(SchemeOf(Proc(comp, "mFirst", "P1")), "A");
  EXPECT_EQ(SchemeOf(Proc(comp, "mFirst", "P2")), "D");
  EXPECT_EQ(Line1(comp, "mFirst"), "'errMarker: D");  // now the first procedure's marker
  EXPECT_EQ(Above(comp, "mFirst", "P1"), "'errMarker: D");
}

TEST_F(RunTest, CancelDuringTheThirdOfTenProcedures) {
  std::string code = "Option Explicit\n";
  for (int i = 1; i <= 10; ++i)
    code +=
        "\nPublic Sub P" + std::to_string(i) + "()\n    x = " + std::to_string(i) + "\nEnd Sub\n";
  auto p = OpenProject({{"mTen.bas", code}});
  EveryPump([](zazav::ProgressBarWindow& w) {
    if (w.lblMessage2.Caption() == "P3") w.btmCancel.SetValue(true);
  });
  Insert(p, Scope(kScopeComponent, "mTen"), "A");
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SchemeOf(Proc(p, "mTen", "P" + std::to_string(i))), i <= 3 ? "A" : "-");
  }
  EXPECT_EQ(Line1(p, "mTen"), "Option Explicit");  // no component marker
}

TEST_F(RunTest, DeclarationsOnlyChangeNothing) {
  auto p = OpenProject({{"mDecl.bas", "Option Explicit\nPrivate mCount As Long\n"}});
  const auto before = Texts(p);
  Insert(p, Scope(kScopeComponent, "mDecl"), "A");
  Insert(p, Scope(kScopeProject, "Demo"), "A");
  Remove(p, Scope(kScopeProject, "Demo"));
  EXPECT_EQ(Texts(p), before);
}

TEST_F(RunTest, ASchemeNameWithAControlCharacterIsNeverWritten) {
  auto p = OpenProject({{"mOne.bas", "Option Explicit\n\nPublic Sub P1()\n    x = 1\nEnd Sub\n"}});
  auto m = p->VBComponents()->Item("mOne")->CodeModule();
  PutCaret(p, "mOne", m->ProcBodyLine("P1", vbide::vbext_pk_Proc));
  Insert(p, Scope(kScopeMethod, "P1"), "A\r\nEnd Sub");
  Insert(p, Scope(kScopeComponent, "mOne"), "A\r\nEnd Sub");
  EXPECT_EQ(Text(p, "mOne"), "Option Explicit\r\n\r\nPublic Sub P1()\r\nx = 1\r\nEnd Sub");
  // An empty name writes no procedure marker either.
  PutCaret(p, "mOne", m->ProcBodyLine("P1", vbide::vbext_pk_Proc));
  Insert(p, Scope(kScopeMethod, "P1"), "");
  EXPECT_EQ(Text(p, "mOne"), "Option Explicit\r\n\r\nPublic Sub P1()\r\nx = 1\r\nEnd Sub");
}

// The marker reader trims a name's outer blanks: a scheme whose name has them would be read back
// as another name, and a second run would strip what the first wrote.
TEST_F(RunTest, ASchemeNameWithAnOuterBlankIsNeverWritten) {
  db.reset();
  std::vector<SchemeRow> rows = TestSchemes();
  for (const char* name : {"Sp ", " Lead"})
    rows.push_back({name, std::string("' scheme ") + name, "", false, 0, 0, false, ""});
  db = std::make_unique<dbtest::PersonalDatabase>(SchemeRowsSql(rows));
  const char* code = "Option Explicit\n\nPublic Sub P1()\n    x = 1\nEnd Sub\n";
  const std::string cleaned = "Option Explicit\r\n\r\nPublic Sub P1()\r\nx = 1\r\nEnd Sub";
  for (const std::string name : {"Sp ", " Lead"}) {
    SCOPED_TRACE("[" + name + "]");
    auto p = OpenProject({{"mOne.bas", code}}, name == "Sp " ? "Sp" : "Lead");
    Insert(p, Scope(kScopeComponent, "mOne"), name);
    EXPECT_EQ(Text(p, "mOne"), cleaned);
    auto m = p->VBComponents()->Item("mOne")->CodeModule();
    PutCaret(p, "mOne", m->ProcBodyLine("P1", vbide::vbext_pk_Proc));
    Insert(p, Scope(kScopeMethod, "P1"), name);
    EXPECT_EQ(Text(p, "mOne"), cleaned);
  }
}

// A removal never turns back a jump to a label the procedure defines, and a declaration that
// stands in two #If branches opens one procedure, which ends at its one End line.
TEST_F(RunTest, ADeclarationSplitByIfIsOneProcedure) {
  const std::string code =
      "Option Explicit\r\n\r\n#If A Then\r\nPublic Function F(ByVal x As Long) As Boolean\r\n"
      "On Error GoTo ErrHandler\r\n#Else\r\nPublic Function F() As Boolean\r\n"
      "On Error GoTo ErrHandler\r\n#End If\r\n    F = True\r\n    Exit Function\r\n"
      "ErrHandler:\r\n    F = False\r\nEnd Function\r\n\r\nPublic Sub G()\r\nx = 1\r\n"
      "End Sub";
  auto p = OpenProject({{"mIf.bas", code}});
  auto m = p->VBComponents()->Item("mIf")->CodeModule();
  EXPECT_EQ(m->ProcBodyLine("F", vbide::vbext_pk_Proc), 4);
  ASSERT_EQ(
      m->ProcStartLine("F", vbide::vbext_pk_Proc) + m->ProcCountLines("F", vbide::vbext_pk_Proc),
      15);  // through its one End line
  EXPECT_EQ(Procedures(m).size(), 2u);
  Insert(p, Scope(kScopeComponent, "mIf"), "Standard");
  EXPECT_EQ(Line1(p, "mIf"), "'errMarker: Standard");
  // F is left as it was; G takes the scheme.
  EXPECT_THAT(Text(p, "mIf"), ::testing::StartsWith("'errMarker: Standard\r\n" +
                                                    code.substr(0, code.find("Public Sub G"))));
  Remove(p, Scope(kScopeComponent, "mIf"));
  EXPECT_EQ(Text(p, "mIf"), "'errMarker: Standard\r\n" + code);
}

// A procedure written whole in more than one branch of an #If stands in the module once per
// branch, under one name. Each copy is a procedure of its own, and any of them may be the one
// that compiles: every scope gives each copy its blocks and its own numbers from the scheme's
// first, each with its marker in a method run, and the removal takes them from each again.
TEST_F(RunTest, EveryCopyOfAProcedureWrittenInBranchesIsHandled) {
  using vbide::vbext_pk_Get;
  using vbide::vbext_pk_Proc;
  const struct Case {
    const char* name;
    const char* code;
    const char* procedure;  // the one of the method run
    vbide::vbext_ProcKind kind;
    size_t copies;
  } cases[] = {
      {"#If 0 and #Else, copies that differ, a procedure after them",
       "Option Explicit\n\n#If 0 Then\nPublic Sub Go()\n    x = 1\nEnd Sub\n#Else\n"
       "Public Sub Go()\n    x = 2\n    If x Then\n        y = 3\n    End If\nEnd Sub\n"
       "#End If\n\nPublic Sub Other()\n    z = 1\nEnd Sub\n",
       "Go", vbext_pk_Proc, 2},
      {"#If, #ElseIf and #Else: three Functions, the last one's range to the module's end",
       "#If Win32 Then\nPrivate Function F(ByVal h As Long) As Long\n    F = h\nEnd Function\n"
       "#ElseIf Win16 Then\nPrivate Function F(ByVal h As Integer) As Long\n    F = h * 2\n"
       "End Function\n#Else\nPrivate Function F() As Long\n    F = 0\nEnd Function\n#End If\n",
       "F", vbext_pk_Proc, 3},
      {"Property Get twice beside one Property Let",
       "Private mValue As Long\n\n#If VBA7 Then\nPublic Property Get Value() As Long\n"
       "    Value = mValue\nEnd Property\n#Else\nPublic Property Get Value() As Long\n"
       "    Value = mValue + 0\nEnd Property\n#End If\n\n"
       "Public Property Let Value(ByVal v As Long)\n    mValue = v\nEnd Property\n",
       "Value", vbext_pk_Get, 2},
      {"two procedures in each branch",
       "#If Win32 Then\nSub A()\n    a = 1\nEnd Sub\nSub B()\n    b = 1\nEnd Sub\n#Else\n"
       "Sub A()\n    a = 2\nEnd Sub\nSub B()\n    b = 2\n    b = 3\nEnd Sub\n#End If\n",
       "B", vbext_pk_Proc, 2},
  };
  int round = 0;
  for (const Case& c : cases) {
    for (const char* scope : {kScopeProject, kScopeComponent, kScopeMethod}) {
      SCOPED_TRACE(std::string(c.name) + ", " + scope);
      auto p = OpenProject({{"mTwin.bas", c.code}}, "Twin" + std::to_string(++round));
      auto m = p->VBComponents()->Item("mTwin")->CodeModule();
      const bool method = scope == std::string(kScopeMethod);
      // What the removal gives: in a method run, only the copies of its procedure are cleaned.
      const std::string cleaned =
          WithoutMarkers(method ? CleanedModule(m, c.procedure, c.kind) : CleanedModule(m));
      // The copies of the method run's procedure, and the caret in the last of them.
      std::vector<ProcedureRange> copies;
      for (const ProcedureRange& r : ProcedureRanges(m))
        if (r.name == c.procedure && r.kind == c.kind) copies.push_back(r);
      ASSERT_EQ(copies.size(), c.copies);
      if (method) PutCaret(p, "mTwin", copies.back().body + 1);
      eh::DefaultSchemeModule("Standard");
      Insert(p,
             Scope(scope, method                                ? c.procedure
                          : scope == std::string(kScopeProject) ? p->Name()
                                                                : "mTwin"),
             "Standard");
      EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());  // no procedure left as it was
      const std::string inserted = Text(p, "mTwin");
      size_t handled = 0;
      int32_t lastCopyBody = 0;
      for (const ProcedureRange& r : ProcedureRanges(m)) {
        const std::string text = m->Lines(r.body, r.last - r.body + 1);
        const bool copy = r.name == c.procedure && r.kind == c.kind;
        if (!copy && method) {
          EXPECT_EQ(test::Occurrences(text, "'<errHeader>"), 0) << text;
          continue;
        }
        ++handled;
        // Its blocks once, its own numbers from the first, its own name in the footer.
        EXPECT_EQ(test::Occurrences(text, "'<errHeader>"), 1) << inserted;
        EXPECT_EQ(test::Occurrences(text, "'<errFooter>"), 1) << inserted;
        EXPECT_THAT(text, HasSubstr("\r\n10 ")) << text;
        EXPECT_THAT(text, HasSubstr(" in mTwin." + r.name + "\"")) << text;
        if (method) {
          EXPECT_EQ(m->Lines(r.body - 1, 1), "'errMarker: Standard") << inserted;
          lastCopyBody = r.body;
        }
      }
      EXPECT_EQ(handled, method ? c.copies : ProcedureRanges(m).size());
      if (method) {  // the caret goes back to the copy it was in
        int32_t sl, sc, el, ec;
        m->CodePane()->GetSelection(sl, sc, el, ec);
        EXPECT_EQ(sl, lastCopyBody + 1);
      }
      Remove(p, Scope(scope, method                                ? c.procedure
                             : scope == std::string(kScopeProject) ? p->Name()
                                                                   : "mTwin"));
      EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
      EXPECT_EQ(WithoutMarkers(Text(p, "mTwin")), cleaned) << "inserted:\n" << inserted;
      vbe->VBProjects()->Remove(p);
    }
  }
}

// A copy left as it was is named in the closing report with the copy it is; the others are done.
TEST_F(RunTest, TheClosingReportNamesTheCopyLeftAsItWas) {
  auto p = OpenProject({{"mTwin.bas",
                         "#If 0 Then\nSub Go()\n    x = 1\nEnd Sub\n#Else\nSub Go()\n10 x = 2\n"
                         "20 If x Then GoTo 10\nEnd Sub\n#End If\n"}});
  auto m = p->VBComponents()->Item("mTwin")->CodeModule();
  const std::string second = ProcedureTexts(m)[1];
  for (bool insert : {true, false}) {
    insert ? Insert(p, Scope(kScopeComponent, "mTwin"), "Standard")
           : Remove(p, Scope(kScopeComponent, "mTwin"));
    const auto boxes = person->EventsOfKind("MsgBox");
    ASSERT_EQ(boxes.size(), insert ? 1u : 2u);
    EXPECT_EQ(boxes.back().text,
              "These procedures were left as they were:\r\n\r\nmTwin.Go (copy 2 of 2): it jumps "
              "to its line number 10");
    ASSERT_EQ(ProcedureTexts(m).size(), 2u);
    EXPECT_EQ(test::Occurrences(ProcedureTexts(m)[0], "'<errHeader>"), insert ? 1 : 0);
    EXPECT_EQ(ProcedureTexts(m)[1], second);
  }
}

// A component without code (a form whose code module is empty) is passed by in every run.
TEST_F(RunTest, AComponentWithoutCodeIsPassedBy) {
  auto p = OpenProject({{"frmEmpty.frm", ""},
                        {"mOne.bas", "Option Explicit\n\nPublic Sub P1()\n    x = 1\nEnd Sub\n"}});
  ASSERT_EQ(p->VBComponents()->Item("frmEmpty")->CodeModule()->CountOfLines(), 0);
  person->DefaultMsgBoxAnswer(vb::vbAbort);  // an error box would leave the run
  Insert(p, Scope(kScopeProject, "Demo"), "A");
  Insert(p, Scope(kScopeComponent, "mOne"), "A");
  EXPECT_EQ(SchemeOf(Proc(p, "mOne", "P1")), "A");
  Remove(p, Scope(kScopeProject, "Demo"));
  Remove(p, Scope(kScopeComponent, "frmEmpty"));
  Insert(p, Scope(kScopeComponent, "frmEmpty"), "A");
  const auto boxes = person->EventsOfKind("MsgBox");
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;
  EXPECT_EQ(Text(p, "frmEmpty"), "");
  EXPECT_EQ(SchemeOf(Proc(p, "mOne", "P1")), "-");
}

TEST_F(RunTest, AProcedureWhoseTextDoesNotChangeIsNotWritten) {
  auto p = OpenProject({{"mOne.bas", "Option Explicit\n\nPublic Sub P1()\nx = 1\nEnd Sub\n"}});
  auto c = p->VBComponents()->Item("mOne");
  ASSERT_TRUE(c->Saved());
  Remove(p, Scope(kScopeProject, "Demo"));
  EXPECT_TRUE(c->Saved());  // nothing was written back
  Insert(p, Scope(kScopeComponent, "mOne"), "A");
  EXPECT_FALSE(c->Saved());
}

// A carriage return without a line feed after it is a character of its line, in a comment, a
// string, a line of its own and the line of NUL bytes that pads the file: in each scope the
// insertion writes each such line once, as a line, and the removal gives the module back.
TEST_F(RunTest, ALoneCarriageReturnStaysInsideItsLineInEveryScope) {
  // Written as the file holds it: the project writer adds a CR only to an LF without one.
  const std::string code =
      "Option Explicit\n\nPublic Sub P1()\n' a\rb\nx = \"c\rd\"\n\r\r\nEnd Sub\n\n"
      "Public Sub P2()\ny = \"e\rf\"\nEnd Sub\n\0\0\r\0\n"s;
  eh::DefaultSchemeModule("A");  // the project run's scheme
  int round = 0;
  for (const char* scope : {kScopeProject, kScopeComponent, kScopeMethod}) {
    SCOPED_TRACE(scope);
    auto p = OpenProject({{"mOne.bas", code}}, "P" + std::to_string(++round));
    const std::string before = Text(p, "mOne");
    const auto run = [&](bool insert) {
      if (scope != kScopeMethod) {
        const std::string entry = Scope(scope, scope == kScopeProject ? p->Name() : "mOne");
        return insert ? Insert(p, entry, "A") : Remove(p, entry);
      }
      for (const char* name : {"P1", "P2"}) {
        auto m = p->VBComponents()->Item("mOne")->CodeModule();
        PutCaret(p, "mOne", m->ProcBodyLine(name, vbide::vbext_pk_Proc) + 1);
        eh::CurrentComponentName("mOne");
        if (insert)
          Insert(p, Scope(scope, name), "A");
        else
          Remove(p, Scope(scope, name));
      }
    };
    run(true);
    const std::string inserted = Text(p, "mOne");
    EXPECT_EQ(SchemeOf(Proc(p, "mOne", "P1")), "A");
    EXPECT_EQ(SchemeOf(Proc(p, "mOne", "P2")), "A");
    for (const char* line : {"' a\rb\r\n", "x = \"c\rd\"\r\n", "\n\r\r\n", "y = \"e\rf\"\r\n"})
      EXPECT_EQ(test::Occurrences(inserted, line), 1) << line << " in\n" << inserted;
    EXPECT_EQ(test::Occurrences(inserted, "End Sub"), 2) << inserted;
    EXPECT_TRUE(inserted.ends_with("End Sub\r\n\0\0\r\0"s)) << inserted;
    run(false);
    EXPECT_EQ(WithoutMarkers(Text(p, "mOne")), WithoutMarkers(before));
  }
}

TEST_F(RunTest, AWriteThatFailsAndIsPassedOverLosesNoLine) {
  std::string code =
      "Option Explicit\n\nSub P1()\n    x = 1\nEnd Sub\n\nSub P2()\n    x = 2\nEnd Sub\n";
  for (int i = 3; i <= 6; ++i)
    code += "\nSub P" + std::to_string(i) + "()\nx = " + std::to_string(i) + "\nEnd Sub\n";
  auto p = OpenProject({{"mOne.bas", code}});
  auto components = p->VBComponents();
  // The IDE refuses P2's new text; while the failure is reported it takes changes again, and
  // the report is answered with Ignore: the old lines must stay all the same.
  EveryPump([&](zazav::ProgressBarWindow& w) {
    if (w.lblMessage2.Caption() == "P2") p->SetProtection(vbide::vbext_pp_locked);
  });
  person->OnMsgBox([&](const vb::PersonEvent&) { p->SetProtection(vbide::vbext_pp_none); });
  person->DefaultMsgBoxAnswer(vb::vbIgnore);
  eh::CurrentProjectName("Demo");
  eh::RunInsertErrorHandlerCode(components, Scope(kScopeComponent, "mOne"), "A");
  p->SetProtection(vbide::vbext_pp_none);
  EXPECT_EQ(SchemeOf(Proc(p, "mOne", "P1")), "A");
  EXPECT_EQ(Proc(p, "mOne", "P2"), "Sub P2()\r\n    x = 2\r\nEnd Sub");  // whole, once
  EXPECT_EQ(test::Occurrences(Text(p, "mOne"), "Sub P2()"), 1);
  for (int i = 3; i <= 6; ++i) {
    const std::string name = "P" + std::to_string(i);
    EXPECT_THAT(Proc(p, "mOne", name), HasSubstr("\r\nx = " + std::to_string(i) + "\r\n"));
  }
  EXPECT_THAT(person->EventsOfKind("MsgBox")[0].text,
              HasSubstr("mInsertErrorHandlerCode.RunMemberProcedure at line 60"));
}

// ---------------------------------------------------------------------------------------------
// The scopes.

TEST_F(RunTest, ProjectRunDefaultsByKind) {
  const std::string sub = "\nPublic Sub Work()\n    x = 1\nEnd Sub\n";
  auto p = OpenProject({{"mMod.bas", "Option Explicit\n" + sub},
                        {"cCls.cls", "Option Explicit\n" + sub},
                        {"frmOne.frm", "Option Explicit\n" + sub},
                        {"mdiMain.frm", "Option Explicit\n" + sub},
                        {"pagOne.pag", "Option Explicit\n" + sub},
                        {"ctlOne.ctl", "Option Explicit\n" + sub},
                        {"docOne.dob", "Option Explicit\n" + sub},
                        {"dsrOne.dsr", "Option Explicit\n" + sub}});
  ASSERT_EQ(p->VBComponents()->Item("mdiMain")->Type(), vbide::vbext_ct_VBMDIForm);
  ASSERT_EQ(p->VBComponents()->Item("dsrOne")->Type(), vbide::vbext_ct_ActiveXDesigner);
  eh::DefaultSchemeForm("A");
  eh::DefaultSchemeModule("B");
  eh::DefaultSchemeClass("C");
  eh::DefaultSchemeDocument("D");
  eh::DefaultSchemeActiveX("E");
  PutCaret(p, "mMod", 1);  // the active pane shows another component
  Insert(p, Scope(kScopeProject, "Demo"), "Standard");
  const std::pair<const char*, const char*> expected[] = {
      {"mMod", "B"},   {"cCls", "C"},   {"frmOne", "A"}, {"mdiMain", "A"},
      {"pagOne", "E"}, {"ctlOne", "E"}, {"docOne", "D"}, {"dsrOne", "E"}};
  for (const auto& [component, scheme] : expected) {
    SCOPED_TRACE(component);
    const std::string text = Proc(p, component, "Work");
    EXPECT_EQ(SchemeOf(text), scheme);
    EXPECT_THAT(text, HasSubstr(std::string(" in ") + component + ".Work"));  // its own name
    EXPECT_EQ(Line1(p, component), std::string("'errMarker: ") + scheme);
  }
}

TEST_F(RunTest, ComponentScopeNamedByTheUserAndTheCaret) {
  auto p = OpenProject(
      {{"mOne.bas",
        "Option Explicit\nPrivate a As Long\nPrivate b As Long\n"
        "Private c As Long\nPrivate d As Long\n\nSub P1()\nx = 1\nEnd Sub\n"},
       {"mNoDecl.bas", "Sub P2()\nx = 1\nEnd Sub\n"},
       {"frmOne.frm", "Option Explicit\n\nPrivate Sub cmdOK_Click()\nUnload Me\nEnd Sub\n"}});
  auto paneOne = p->VBComponents()->Item("mOne")->CodeModule()->CodePane();
  int32_t sl, sc, el, ec;
  // The component's own pane: its count of declaration lines, 5.
  PutCaret(p, "mOne", 9);
  Insert(p, Scope(kScopeComponent, "mOne"), "A");
  paneOne->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(std::vector<int32_t>({sl, sc, el, ec}), std::vector<int32_t>({5, 1, 5, 1}));
  EXPECT_EQ(paneOne->TopLine(), 5);
  // Without declarations: line 1.
  auto paneNo = p->VBComponents()->Item("mNoDecl")->CodeModule()->CodePane();
  PutCaret(p, "mNoDecl", 3);
  Insert(p, Scope(kScopeComponent, "mNoDecl"), "A");
  paneNo->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(sl, 1);
  EXPECT_EQ(paneNo->TopLine(), 1);
  // A name typed by the user, in any case, while another pane is active: that component is
  // done, with its own name, and the caret goes into the active pane at its line.
  const int32_t frmDeclarations =
      p->VBComponents()->Item("frmOne")->CodeModule()->CountOfDeclarationLines();
  PutCaret(p, "mOne", 9);
  eh::CurrentComponentName("mOne");  // as the dialog sets it from the active pane
  Insert(p, Scope(kScopeComponent, "FRMONE"), "B");
  EXPECT_EQ(SchemeOf(Proc(p, "frmOne", "cmdOK_Click")), "B");
  EXPECT_THAT(Proc(p, "frmOne", "cmdOK_Click"), HasSubstr(" in frmOne.cmdOK_Click"));
  paneOne->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(sl, frmDeclarations);  // frmOne's count of declaration lines before the run
  // A name that matches nothing is reported, changes nothing and leaves the caret; so in the
  // removal.
  const auto before = Texts(p);
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
  person->AnswerMsgBox(vb::vbIgnore);
  Insert(p, Scope(kScopeComponent, "mMissing"), "B");
  person->AnswerMsgBox(vb::vbAbort);
  Remove(p, Scope(kScopeComponent, "mMissing"));
  EXPECT_EQ(Texts(p), before);
  paneOne->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(sl, frmDeclarations);
  const auto reports = person->EventsOfKind("MsgBox");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_THAT(reports[0].text, HasSubstr("No component of the project is named \"mMissing\""));
  EXPECT_THAT(reports[0].text, HasSubstr("RunInsertErrorHandlerCode at line 140"));
  EXPECT_THAT(reports[1].text, HasSubstr("RunRemoveErrorHandlerCode at line 140"));
}

TEST_F(RunTest, TheCaretGoesOnlyWhereTheActivePaneHasTheLine) {
  auto p = OpenProject({{"mShort.bas", "Sub P0()\nEnd Sub\n"},
                        {"mLong.bas",
                         "Option Explicit\nPrivate a As Long\nPrivate b As Long\n"
                         "Private c As Long\n\nSub P1()\nx = 1\nEnd Sub\n"}});
  PutCaret(p, "mShort", 2);
  auto pane = p->VBComponents()->Item("mShort")->CodeModule()->CodePane();
  Insert(p, Scope(kScopeComponent, "mLong"), "A");
  int32_t sl, sc, el, ec;
  pane->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(sl, 2);  // line 4 does not exist there: the caret stays
}

TEST_F(RunTest, MethodScopeAndTheCaret) {
  auto p = OpenProject({{"mOne.bas",
                         "Option Explicit\n\nPublic Function F( _\n    ByVal a As Long) As Long\n"
                         "    F = a\nEnd Function\n"}});
  auto m = p->VBComponents()->Item("mOne")->CodeModule();
  auto pane = m->CodePane();
  PutCaret(p, "mOne", 5);
  Insert(p, Scope(kScopeMethod, "F"), "Standard");
  const int32_t body = m->ProcBodyLine("F", vbide::vbext_pk_Proc);
  EXPECT_EQ(m->Lines(body - 1, 1), "'errMarker: Standard");  // taken into account
  int32_t sl, sc, el, ec;
  pane->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(std::vector<int32_t>({sl, sc, el, ec}),
            std::vector<int32_t>({body + 1, 1, body + 1, 1}));
  EXPECT_EQ(pane->TopLine(), body + 1);
  EXPECT_EQ(m->Lines(body + 2, 1), "   '<errHeader>");
  // An entry with neither prefix runs as a method scope on the name in brackets.
  Remove(p, "Anything at all [F]");
  EXPECT_EQ(Text(p, "mOne"),
            "Option Explicit\r\n\r\n'errMarker: Standard\r\nPublic Function F( _\r\n"
            "ByVal a As Long) As Long\r\nF = a\r\nEnd Function");
}

TEST_F(RunTest, CancelDuringTheThirdOfTenComponents) {
  const std::string code =
      "Option Explicit\n\nSub A()\nx = 1\nEnd Sub\n\nSub B()\nx = 2\nEnd Sub\n";
  std::map<std::string, std::string> files;
  for (int i = 1; i <= 10; ++i)
    files[(i < 10 ? "m0" : "m") + std::to_string(i) + ".bas"] = code;
  auto p = OpenProject(files);
  eh::DefaultSchemeModule("A");
  bool armed = true;
  EveryPump([&](zazav::ProgressBarWindow& w) {
    if (armed && w.lblMessage1.Caption() == "m03" && w.lblMessage2.Caption() == "A")
      w.btmCancel.SetValue(true);
  });
  Insert(p, Scope(kScopeProject, "Demo"), "");
  for (const char* done : {"m01", "m02"}) {
    EXPECT_EQ(SchemeOf(Proc(p, done, "B")), "A");
    EXPECT_EQ(Line1(p, done), "'errMarker: A");
  }
  EXPECT_EQ(SchemeOf(Proc(p, "m03", "A")), "A");  // the procedure in hand is finished
  EXPECT_EQ(SchemeOf(Proc(p, "m03", "B")), "-");
  EXPECT_EQ(Line1(p, "m03"), "Option Explicit");
  for (const char* untouched : {"m04", "m05", "m06", "m07", "m08", "m09", "m10"})
    EXPECT_EQ(
        Text(p, untouched),
        "Option Explicit\r\n\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n\r\nSub B()\r\nx = 2\r\nEnd Sub");
  EXPECT_EQ(eh::ProgressWindow(), nullptr);

  // The next run starts without the Cancel and runs to its end.
  armed = false;
  Insert(p, Scope(kScopeProject, "Demo"), "");
  for (const char* all : {"m03", "m04", "m10"})
    EXPECT_EQ(SchemeOf(Proc(p, all, "B")), "A");
}

TEST_F(RunTest, AProjectWithoutComponentsShowsAndClosesTheWindow) {
  auto p = OpenProject({});
  bool shown = false;
  EveryPump([&](zazav::ProgressBarWindow& w) { shown = shown || w.Visible(); });
  Insert(p, Scope(kScopeProject, "Demo"), "A");
  Remove(p, Scope(kScopeProject, "Demo"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(eh::ProgressWindow(), nullptr);
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

TEST_F(RunTest, AnIdeErrorAnsweredWithAbortHidesTheWindow) {
  auto p = OpenProject({{"m1.bas", "Sub A()\nx = 1\nEnd Sub\n"}});
  auto components = p->VBComponents();
  const auto before = Texts(p);
  p->SetProtection(vbide::vbext_pp_locked);  // the IDE refuses the components
  person->AnswerMsgBox(vb::vbAbort);
  eh::RunInsertErrorHandlerCode(components, Scope(kScopeProject, "Demo"), "A");
  ASSERT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
  EXPECT_THAT(person->EventsOfKind("MsgBox")[0].text,
              HasSubstr("ZazavUV6.mInsertErrorHandlerCode.RunInsertErrorHandlerCode at line 110"));
  EXPECT_EQ(eh::ProgressWindow(), nullptr);
  p->SetProtection(vbide::vbext_pp_none);
  EXPECT_EQ(Texts(p), before);
}

// ---------------------------------------------------------------------------------------------
// The closing report.

TEST_F(RunTest, TheClosingReportNamesEveryProcedureLeftAsItWasAndWhy) {
  auto p =
      OpenProject({{"mOdd.bas",
                    "Option Explicit\n\n"
                    "Sub Jumper()\n10 x = 1\n20 If x Then GoTo 10\nEnd Sub\n\n"
                    "Sub Owner()\n    On Error GoTo ErrHandler\n    x = 1\nErrHandler:\nEnd Sub\n\n"
                    "Sub OneLine(): End Sub\n\n"
                    "Sub Fine()\n    x = 1\nEnd Sub\n\n"
                    "Sub Leaver()\n    If x Then GoTo "
                    "ExitProc\n'<errFooter>\nExitProc:\n'</errFooter>\nEnd Sub\n\n"
                    "#If Win64 Then\nFunction Twice(ByVal h As LongPtr) As Long\n#Else\n"
                    "Function Twice(ByVal h As Long) As Long\n#End If\n    Twice = h\n"
                    "End Function\n"}});
  const std::string twice = Proc(p, "mOdd", "Twice");
  Insert(p, Scope(kScopeComponent, "mOdd"), "Standard");
  auto boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "ZazavUV6");
  const std::string& text = boxes[0].text;
  EXPECT_THAT(text, HasSubstr("mOdd.Jumper: it jumps to its line number 10"));
  EXPECT_THAT(text, HasSubstr("mOdd.Owner: it already defines or uses the label ErrHandler"));
  EXPECT_THAT(text, HasSubstr("mOdd.OneLine: its declaration or End line shares a line"));
  EXPECT_THAT(text, HasSubstr("mOdd.Twice: its declaration stands twice, under #If and #Else"));
  EXPECT_THAT(text, Not(HasSubstr("Twice: its declaration or End line")));
  EXPECT_EQ(Proc(p, "mOdd", "Twice"), twice);
  EXPECT_THAT(text, Not(HasSubstr("Fine")));
  EXPECT_THAT(text, Not(HasSubstr("Leaver")));  // the new footer defines ExitProc again
  ASSERT_EQ(eh::LastRunLeftAsItWas().size(), 4u);

  // The removal: the jump into the removed footer.
  Remove(p, Scope(kScopeComponent, "mOdd"));
  boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_THAT(boxes[1].text, HasSubstr("mOdd.Leaver: it jumps to the label ExitProc, which only "
                                       "the removed code defines"));
  EXPECT_THAT(boxes[1].text, HasSubstr("mOdd.Jumper"));

  // A label that is no name.
  auto q = OpenProject({{"mOne.bas", "Sub P1()\nx = 1\nEnd Sub\n"}}, "Q");
  Insert(q, Scope(kScopeComponent, "mOne"), "BadLabel");
  boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_THAT(boxes[2].text, HasSubstr("mOne.P1: the scheme's label Err P1 is not a name"));

  // Nothing to list: no box. (q's line 1 is now the marker of P1, directly above it.)
  auto r = OpenProject({{"mOne.bas", "Sub P1()\nx = 1\nEnd Sub\n"}}, "R");
  Insert(r, Scope(kScopeComponent, "mOne"), "A");
  EXPECT_EQ(person->EventsOfKind("MsgBox").size(), 3u);
}

// A procedure whose numbered or padded line would pass the 1023 characters VB holds is left as
// it was and named with the line; a label named Error stays a label.
TEST_F(RunTest, TheClosingReportNamesAProcedureWithALineTooLong) {
  const std::string fits = "Debug.Print \"" + std::string(1020 - 14, 'x') + "\"";
  const std::string tooLong = "'" + std::string(1020, 'x');
  auto p = OpenProject({{"mLong.bas", "Option Explicit\n\nSub Fits()\n" + fits +
                                          "\nEnd Sub\n\nSub Long()\n    x = 1\n" + tooLong +
                                          "\nEnd Sub\n\nSub Labelled()\n    On Error GoTo error\n"
                                          "    x = 1\nerror:\nEnd Sub\n"}});
  const std::string before = Proc(p, "mLong", "Long");
  Insert(p, Scope(kScopeComponent, "mLong"), "Standard");
  const auto boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  // The line of the module, below the handler Fits got.
  auto m = p->VBComponents()->Item("mLong")->CodeModule();
  const int32_t line = m->ProcBodyLine("Long", vbide::vbext_pk_Proc) + 2;
  EXPECT_EQ(m->Lines(line, 1), tooLong);
  EXPECT_EQ(boxes[0].text, "These procedures were left as they were:\r\n\r\nmLong.Long, line " +
                               std::to_string(line) +
                               ": its line 3 (the declaration is line 1) would be longer than 1023 "
                               "characters");
  EXPECT_EQ(Proc(p, "mLong", "Long"), before);
  EXPECT_THAT(Proc(p, "mLong", "Fits"), HasSubstr("\r\n10 " + fits + "\r\n"));
  EXPECT_THAT(Proc(p, "mLong", "Labelled"),
              HasSubstr("   On Error GoTo error\r\n10 x = 1\r\nerror:\r\n"));
}

}  // namespace
}  // namespace ehtest
