// The formatting run on the IDE stand-in: scopes, write-back, markers, the caret, the progress
// window, Cancel and errors.

#include <gmock/gmock.h>

#include "common/progress_bar_window.h"
#include "common/scope_list.h"
#include "format_fixture.h"
#include "formatter/format_text.h"
#include "run_fixture.h"

namespace {

using namespace std::string_literals;
using fmttest::Crlf;
using fmttest::RunTest;
using fmttest::SqlModuleText;
using zazav::kScopeComponent;
using zazav::kScopeMethod;
using zazav::kScopeProject;
namespace mFormatText = zazav::mFormatText;

const char* const kModule =
    "Attribute VB_Name = \"m1\"\n"
    "Option Explicit\n"
    "Private mCount As Long\n"
    "\n"
    "Public Sub First()\n"
    "x = 1\n"
    "For i = 1 To 2\n"
    "mCount = mCount + i\n"
    "Next\n"
    "End Sub\n"
    "'errMarker: Standard\n"
    "Private Function Second() As Long\n"
    "Second = 2\n"
    "End Function\n";

// kModule after a project or component run.
const char* const kFormatted =
    "Option Explicit\n"
    "Private mCount As Long\n"
    "\n"
    "\n"
    "Public Sub First()\n"
    "    x = 1\n"
    "\n"
    "    For i = 1 To 2\n"
    "        mCount = mCount + i\n"
    "    Next\n"
    "\n"
    "End Sub\n"
    "\n"
    "\n"
    "\n"
    "'errMarker: Standard\n"
    "Private Function Second() As Long\n"
    "    Second = 2\n"
    "End Function\n";

std::string Module(const std::string& name, const std::string& body) {
  return "Attribute VB_Name = \"" + name + "\"\n" + body;
}

const char* const kPlain =
    "Option Explicit\n"
    "Public Sub Work()\n"
    "If x Then\n"
    "y = 1\n"
    "End If\n"
    "End Sub\n";

// A timer that looks at the progress window at every pump of the run.
void EveryPump(win::ManualTimerService& timers, std::function<void(zazav::ProgressBarWindow&)> f) {
  timers.AutoAdvance(10);
  win::SetTimer(0, 0, 10, [f](int32_t, uint32_t, int32_t, uint32_t) {
    if (auto* w = mFormatText::ProgressWindow()) f(*w);
  });
}

TEST_F(RunTest, ProjectAndComponentRunsFormatWhatFollowsTheDeclarations) {
  for (const char* scope : {kScopeProject, kScopeComponent}) {
    SCOPED_TRACE(scope);
    auto p = OpenProject({{"m1.bas", kModule}}, false, scope[8] == 'P' ? "P1" : "P2");
    Run(p, Scope(scope, scope == kScopeProject ? p->Name() : "M1"));
    EXPECT_EQ(Text(p, "m1"), Crlf(kFormatted));
    // Again: nothing changes.
    Run(p, Scope(scope, scope == kScopeProject ? p->Name() : "m1"));
    EXPECT_EQ(Text(p, "m1"), Crlf(kFormatted));
    EXPECT_EQ(mFormatText::ProgressWindow(), nullptr);
  }
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

TEST_F(RunTest, TheMarkerStaysGluedInTheMethodScope) {
  auto p = OpenProject({{"m1.bas", kModule}});
  const std::string before = Text(p, "m1");
  PutCaret(p, "m1", 13);  // inside Second
  ASSERT_EQ(mFormatText::GetProjectForFormated(vbe),
            "Current Method    [Second]|Current Component [m1]|Current Project   [Demo]");
  Run(p, Scope(kScopeMethod, "Second"));
  const std::string after = Text(p, "m1");
  // The lines above the header stay as they were, the marker directly above the header.
  EXPECT_EQ(after.substr(0, after.find("'errMarker")), before.substr(0, before.find("'errMarker")));
  EXPECT_THAT(after, ::testing::HasSubstr(Crlf("End Sub\n'errMarker: Standard\n"
                                               "Private Function Second() As Long\n"
                                               "    Second = 2\nEnd Function\n")));
  Run(p, Scope(kScopeMethod, "Second"));
  EXPECT_EQ(Text(p, "m1"), after);
}

TEST_F(RunTest, TheMethodScopeAddsOnlyTheMissingBlankLines) {
  auto p = OpenProject({{"m1.bas", Module("m1",
                                          "Option Explicit\n"
                                          "Private Sub A()\n"
                                          "End Sub\n"
                                          "Public Sub B()\n"
                                          "x = 1\n"
                                          "End Sub\n"
                                          "Private Sub C()\n"
                                          "End Sub\n")}});
  PutCaret(p, "m1", 5);
  Run(p, Scope(kScopeMethod, "B"));
  const std::string once = Text(p, "m1");
  EXPECT_EQ(once, Crlf("Option Explicit\n"
                       "Private Sub A()\n"
                       "End Sub\n"
                       "\n"
                       "\n"
                       "Public Sub B()\n"
                       "    x = 1\n"
                       "End Sub\n"
                       "\n"
                       "Private Sub C()\n"
                       "End Sub"));
  // The caret and the top line on the line after the header.
  int32_t sl, sc, el, ec;
  auto pane = p->VBComponents()->Item("m1")->CodeModule()->CodePane();
  pane->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(std::vector<int32_t>({sl, sc, el, ec}), std::vector<int32_t>({7, 1, 7, 1}));
  EXPECT_EQ(pane->TopLine(), 7);
  for (int i = 0; i < 2; ++i) {
    Run(p, Scope(kScopeMethod, "B"));
    EXPECT_EQ(Text(p, "m1"), once);
  }
}

// A carriage return without a line feed after it is a character of its line, in a comment, a
// string, a line of its own and the line of NUL bytes that pads the file: each scope writes each
// line once, indented as any other but the NUL line, which stays as it stands, and a second run
// changes nothing.
TEST_F(RunTest, ALoneCarriageReturnStaysInsideItsLineInEveryScope) {
  // The project writer turns every LF into CR LF: "\r\n" is a line that holds a CR.
  const std::string code =
      "Option Explicit\n"
      "Public Sub A()\n"
      "' a\rb\n"
      "x = \"c\rd\"\n"
      "\r\n"
      "y = 1\n"
      "End Sub\n"
      "Private Sub B()\n"
      "z = \"e\rf\"\n"
      "End Sub\n"
      "  \0\0\r\0\n"s;
  const std::string formatted =
      "Option Explicit\r\n\r\n\r\n"
      "Public Sub A()\r\n"
      "    ' a\rb\r\n"
      "    x = \"c\rd\"\r\n"
      "    \r\r\n"
      "    y = 1\r\n"
      "End Sub\r\n\r\n\r\n\r\n"
      "Private Sub B()\r\n"
      "    z = \"e\rf\"\r\n"
      "End Sub\r\n\r\n"
      "  \0\0\r\0"s;
  int round = 0;
  for (const char* scope : {kScopeProject, kScopeComponent, kScopeMethod}) {
    SCOPED_TRACE(scope);
    auto p = OpenProject({{"m1.bas", Module("m1", code)}}, false, "P" + std::to_string(++round));
    for (int run = 0; run < 2; ++run) {
      if (scope != kScopeMethod) {
        Run(p, Scope(scope, scope == kScopeProject ? p->Name() : "m1"));
      } else {
        for (const char* name : {"A", "B"}) {
          auto m = p->VBComponents()->Item("m1")->CodeModule();
          PutCaret(p, "m1", m->ProcBodyLine(name, vbide::vbext_pk_Proc) + 1);
          Run(p, Scope(scope, name));
        }
      }
      // A method run adds only the blank lines missing around its block: two between them.
      std::string expected = formatted;
      if (scope == kScopeMethod) expected.erase(expected.find("End Sub\r\n\r\n") + 9, 2);
      EXPECT_EQ(Text(p, "m1"), expected) << "run " << run + 1;
    }
  }
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

TEST_F(RunTest, DeclarationsStayAsTheyAre) {
  const std::string declarations =
      "Option Explicit\n"
      "  Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
      "Public Enum Kind\n"
      "      kOne = 1\n"
      "End Enum\n"
      "Private Type Pair\n"
      "a As Long: b As Long\n"
      "End Type\n"
      "Private x As Long:    Private y As Long";
  auto p =
      OpenProject({{"mDecl.bas", Module("mDecl", declarations + "\n")},
                   {"mBoth.bas", Module("mBoth", declarations + "\nSub A()\nx = 1\nEnd Sub\n")},
                   {"mNone.bas", Module("mNone", "' no declarations\nSub A()\nx = 1\nEnd Sub\n")}});
  Run(p, Scope(kScopeProject, "Demo"));
  EXPECT_EQ(Text(p, "mDecl"), Crlf(declarations));
  EXPECT_EQ(Text(p, "mBoth"), Crlf(declarations + "\n\n\nSub A()\n    x = 1\nEnd Sub\n"));
  // Without declarations the text goes in at line 1.
  EXPECT_EQ(Text(p, "mNone"), Crlf("' no declarations\n\n\nSub A()\n    x = 1\nEnd Sub\n"));
}

// Members of a Type named like keywords are members: the declarations stay as they are.
TEST_F(RunTest, KeywordNamedTypeMembersStayInTheDeclarations) {
  const std::string declarations =
      "Option Explicit\n"
      "Private Type Range\n"
      "    sLB As Long\n"
      "    sUB As Long\n"
      "    Function As Long\n"
      "End Type\n"
      "Private m_r As Range";
  auto p =
      OpenProject({{"mRange.bas", Module("mRange", declarations + "\nSub A()\nx = 1\nEnd Sub\n")}});
  Run(p, Scope(kScopeComponent, "mRange"));
  EXPECT_EQ(Text(p, "mRange"), Crlf(declarations + "\n\n\nSub A()\n    x = 1\nEnd Sub\n"));
}

TEST_F(RunTest, AComponentWithoutCodeCountsAsOneStep) {
  auto p = OpenProject({{"m1.bas", Module("m1", kPlain)}, {"m2.bas", Module("m2", kPlain)}}, true);
  ASSERT_EQ(p->VBComponents()->Count(), 3);
  std::vector<int32_t> positions;
  int32_t total = 0;
  EveryPump(*timers, [&](zazav::ProgressBarWindow& w) {
    positions.push_back(w.PRBsi1());
    total = w.PRBCount1();
  });
  Run(p, Scope(kScopeProject, "Demo"));
  EXPECT_EQ(total, 3);
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions.back(), 3);
  EXPECT_EQ(Text(p, "m2"), Text(p, "m1"));
  EXPECT_NE(Text(p, "m1"), Crlf(kPlain).substr(0, Crlf(kPlain).size() - 2));
}

TEST_F(RunTest, CancelFinishesTheComponentInHandAndTouchesNoLaterOne) {
  auto p = OpenProject({{"m1.bas", Module("m1", kPlain)},
                        {"m2.bas", Module("m2", kPlain)},
                        {"m3.bas", Module("m3", kPlain)}});
  const std::string original = Text(p, "m3");
  int32_t furthest = 0;
  EveryPump(*timers, [&](zazav::ProgressBarWindow& w) {
    furthest = std::max(furthest, w.PRBsi1());
    if (w.lblMessage1.Caption() == "m2") w.btmCancel.SetValue(true);  // the person clicks
  });
  Run(p, Scope(kScopeProject, "Demo"));
  EXPECT_NE(Text(p, "m1"), original);
  EXPECT_EQ(Text(p, "m2"), Text(p, "m1"));  // the component in hand is finished
  EXPECT_EQ(Text(p, "m3"), original);       // no later one is touched
  EXPECT_EQ(furthest, 1);                   // the bar does not advance for m2
  EXPECT_EQ(mFormatText::ProgressWindow(), nullptr);
}

TEST_F(RunTest, AComponentNameMatchingNothingChangesNothing) {
  auto p = OpenProject({{"m1.bas", kModule}});
  PutCaret(p, "m1", 6);
  const auto before = Texts(p);
  Run(p, Scope(kScopeComponent, "mMissing"));
  EXPECT_EQ(Texts(p), before);
  int32_t sl, sc, el, ec;
  p->VBComponents()->Item("m1")->CodeModule()->CodePane()->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(sl, 6);
}

TEST_F(RunTest, AComponentRunPutsTheCaretOnTheLastDeclarationLine) {
  auto p =
      OpenProject({{"m1.bas", kModule}, {"m2.bas", Module("m2", "Sub A()\nx = 1\nEnd Sub\n")}});
  auto pane = p->VBComponents()->Item("m1")->CodeModule()->CodePane();
  PutCaret(p, "m1", 12);
  Run(p, Scope(kScopeComponent, "m1"));
  int32_t sl, sc, el, ec;
  pane->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(std::vector<int32_t>({sl, sc, el, ec}), std::vector<int32_t>({2, 1, 2, 1}));
  EXPECT_EQ(pane->TopLine(), 2);
  // Without declarations: line 1.
  auto pane2 = p->VBComponents()->Item("m2")->CodeModule()->CodePane();
  PutCaret(p, "m2", 3);
  Run(p, Scope(kScopeComponent, "m2"));
  pane2->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(std::vector<int32_t>({sl, sc, el, ec}), std::vector<int32_t>({1, 1, 1, 1}));
  EXPECT_EQ(pane2->TopLine(), 1);
}

// An error in a nested step, answered with each of the three answers: abandoned or ignored, the
// block stays as it was and the run goes on with the next component; retried, it is formatted.
TEST_F(RunTest, AnErrorInANestedStepLeavesItsBlockUnchanged) {
  struct Case {
    int answer;
    bool formatted;
  };
  const Case cases[] = {{vb::vbAbort, false}, {vb::vbIgnore, false}, {vb::vbRetry, true}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    auto p = OpenProject({{"m1.bas", Module("m1", kPlain)},
                          {"m2.bas", Module("m2", kPlain)},
                          {"m3.bas", Module("m3", kPlain)}},
                         false, "P" + std::to_string(++round));
    const std::string original = Text(p, "m2");
    // m2 is formatted with a negative indentation, which fails at its first nested statement;
    // the options are mended while the error is shown, so a retry succeeds.
    bool armed = true;
    EveryPump(*timers, [&](zazav::ProgressBarWindow& w) {
      if (!armed || w.lblMessage1.Caption() != "m2") return;
      armed = false;
      zazav::fmt::Options failing = fmttest::RunOptions();
      failing.SpaceCharacters = true;
      failing.SpacesPerLevel = -1;
      mFormatText::SetOptions(failing);
    });
    person->OnMsgBox(
        [](const vb::PersonEvent&) { mFormatText::SetOptions(fmttest::RunOptions()); });
    person->AnswerMsgBox(c.answer);
    Run(p, Scope(kScopeProject, p->Name()));
    EXPECT_EQ(Text(p, "m2") == original, !c.formatted);
    EXPECT_NE(Text(p, "m1"), original);
    EXPECT_EQ(Text(p, "m3"), Text(p, "m1"));
    const auto boxes = person->EventsOfKind("MsgBox");
    ASSERT_EQ(boxes.size(), static_cast<size_t>(round));
    EXPECT_THAT(boxes.back().text,
                ::testing::HasSubstr("in ZazavUV6.mFormatText.FormatTextComponent at line 60"));
    EXPECT_EQ(mFormatText::ProgressWindow(), nullptr);
  }
}

TEST_F(RunTest, AnAbandonedRunLeavesNoWindowAndNoCancelForTheNextRun) {
  auto p = OpenProject({{"m1.bas", Module("m1", kPlain)}, {"m2.bas", Module("m2", kPlain)}});
  const auto original = Texts(p);
  auto components = p->VBComponents();
  p->SetProtection(vbide::vbext_pp_locked);  // the IDE refuses the components
  bool clicked = false;
  EveryPump(*timers, [&](zazav::ProgressBarWindow& w) {
    if (!clicked) w.btmCancel.SetValue(true);
    clicked = true;
  });
  person->AnswerMsgBox(vb::vbAbort);
  mFormatText::RunFormatText(components, Scope(kScopeProject, "Demo"));
  ASSERT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
  EXPECT_THAT(person->EventsOfKind("MsgBox")[0].text,
              ::testing::HasSubstr("ZazavUV6.mFormatText.RunFormatText at line 110"));
  EXPECT_EQ(mFormatText::ProgressWindow(), nullptr);
  p->SetProtection(vbide::vbext_pp_none);
  EXPECT_EQ(Texts(p), original);

  Run(p, Scope(kScopeProject, "Demo"));
  EXPECT_NE(Text(p, "m2"), original.at("m2"));  // the second module too: no Cancel carried over
  EXPECT_EQ(Text(p, "m2"), Text(p, "m1"));
}

TEST_F(RunTest, TheActivePaneOfAnotherProjectIsTheComponentFormatted) {
  auto p1 = OpenProject({{"mShared.bas", Module("mShared", kPlain)}}, false, "P1");
  auto p2 = OpenProject({{"mShared.bas", Module("mShared", kPlain)}}, false, "P2");
  const std::string original = Text(p1, "mShared");
  PutCaret(p2, "mShared", 4);
  vbe->SetActiveVBProject(p1);
  EXPECT_EQ(mFormatText::GetProjectForFormated(vbe),
            "Current Method    [Work]|Current Component [mShared]|Current Project   [P1]");
  Run(p1, Scope(kScopeComponent, "mShared"));
  EXPECT_EQ(Text(p1, "mShared"), original);
  EXPECT_NE(Text(p2, "mShared"), original);
  int32_t sl, sc, el, ec;
  p2->VBComponents()->Item("mShared")->CodeModule()->CodePane()->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(sl, 1);
  // The method scope works on the active pane's module too.
  auto p3 = OpenProject({{"mShared.bas", Module("mShared", kPlain)}}, false, "P3");
  PutCaret(p3, "mShared", 4);
  vbe->SetActiveVBProject(p1);
  mFormatText::GetProjectForFormated(vbe);
  Run(p1, Scope(kScopeMethod, "Work"));
  EXPECT_EQ(Text(p3, "mShared"), Text(p2, "mShared"));
  EXPECT_EQ(Text(p1, "mShared"), original);
}

// ---------------------------------------------------------------------------------------------

// The components a run left as they were are those of that run: a second run in the same
// process names none that only the first one left.
TEST_F(RunTest, TheClosingReportNamesOnlyTheLastRunsComponents) {
  auto p = OpenProject(
      {{"mLong.bas", Module("mLong", "Sub A()\nx = \"" + std::string(1030, 'a') + "\"\nEnd Sub\n")},
       {"mShort.bas", Module("mShort", kPlain)}});
  const std::string leftLong =
      "These components were left as they were:\r\n\r\n"
      "mLong: a line of the formatted code would be longer than 1023 characters";
  Run(p, Scope(kScopeProject, p->Name()));
  EXPECT_EQ(mFormatText::ClosingReport(), leftLong);
  Run(p, Scope(kScopeComponent, "mShort"));
  EXPECT_EQ(mFormatText::ClosingReport(), "");
  Run(p, Scope(kScopeComponent, "mLong"));
  EXPECT_EQ(mFormatText::ClosingReport(), leftLong);
}

// Compacting joins each continued statement; one that would pass 1023 characters is wrapped at
// the wrap length instead and the rest of the component is formatted. The report names where,
// by component, procedure and line of the module as the run leaves it, before the components left
// as they were. A comment that long keeps its lines and is not named. A second run changes nothing
// and names the same lines.
TEST_F(RunTest, WhatWouldPass1023CharactersJoinedIsWrappedAndNamed) {
  mFormatText::SetOptions(mFormatText::DialogDefaults());
  auto p = OpenProject({{"mSql.bas", SqlModuleText()},
                        {"mLong.bas", Module("mLong", "Sub A()\nx = \"" + std::string(1030, 'a') +
                                                          "\"\nEnd Sub\n")}});
  const std::string original = Text(p, "mSql");
  const std::string wrapped =
      "These statements were wrapped rather than joined onto one line, which would be longer than "
      "1023 characters:\r\n\r\n"
      "mSql.BuildOrderReport, line 22";
  const std::string left =
      "These components were left as they were:\r\n\r\n"
      "mLong: a line of the formatted code would be longer than 1023 characters";
  Run(p, Scope(kScopeComponent, "mSql"));
  const std::string once = Text(p, "mSql");
  EXPECT_EQ(mFormatText::ClosingReport(), wrapped);
  auto m = p->VBComponents()->Item("mSql")->CodeModule();
  const std::string named =
      "    sSQL = \"SELECT c.CustomerID, c.CompanyName, c.ContactName, c.City, c.Country, \" & _";
  EXPECT_EQ(m->Lines(22, 1), named);
  // The rest as the options ask: joined, indented, the rules' blank lines.
  EXPECT_NE(once.find("\r\n    Debug.Print \"Query: \" & Left$(sSQL, 40)\r\n"), std::string::npos);
  EXPECT_NE(once.find("\r\nPublic Function BuildOrderReport(ByVal lCustomerID As Long, ByVal "
                      "dFrom As Date, ByVal dTo As Date) As String\r\n    Dim sSQL As String\r\n"),
            std::string::npos);
  EXPECT_EQ(fmttest::LongestLine(once), 109u);  // the function's header, joined
  const fmttest::Reading before = fmttest::Read(original), after = fmttest::Read(once);
  EXPECT_EQ(fmttest::Difference(before, after), "");
  EXPECT_EQ(after.commentBreaks, before.commentBreaks);

  Run(p, Scope(kScopeComponent, "mSql"));
  EXPECT_EQ(Text(p, "mSql"), once);
  EXPECT_EQ(mFormatText::ClosingReport(), wrapped);
  Run(p, Scope(kScopeProject, p->Name()));
  EXPECT_EQ(Text(p, "mSql"), once);
  EXPECT_EQ(mFormatText::ClosingReport(), wrapped + "\r\n\r\n" + left);

  // With wrapping off the statement is joined all the same, and so wrapped to fit the same way.
  auto off = OpenProject({{"mSql.bas", SqlModuleText()}}, false, "Off");
  zazav::fmt::Options o = mFormatText::DialogDefaults();
  o.EnableCodeLines = false;
  mFormatText::SetOptions(o);
  Run(off, Scope(kScopeComponent, "mSql"));
  EXPECT_EQ(Text(off, "mSql"), once);
  EXPECT_EQ(mFormatText::ClosingReport(), wrapped);

  // A method run names the lines of the module too: the note above the header is no part of the
  // procedure's text and stays as it stands, the rule's two blank lines go below it, above the
  // header, which is joined onto one line.
  auto method = OpenProject({{"mSql.bas", SqlModuleText()}}, false, "Method");
  mFormatText::SetOptions(mFormatText::DialogDefaults());
  PutCaret(method, "mSql", 22);
  mFormatText::GetProjectForFormated(vbe);
  Run(method, Scope(kScopeMethod, "BuildOrderReport"));
  EXPECT_EQ(mFormatText::ClosingReport(),
            wrapped.substr(0, wrapped.find("mSql.")) + "mSql.BuildOrderReport, line 23");
  auto mm = method->VBComponents()->Item("mSql")->CodeModule();
  EXPECT_EQ(mm->Lines(18, 6),
            "  report, and the help topic on the order report for what each column means to the "
            "users.\r\n\r\n\r\nPublic Function BuildOrderReport(ByVal lCustomerID As Long, ByVal "
            "dFrom As Date, ByVal dTo As Date) As String\r\n    Dim sSQL As String\r\n" +
                named);
}

TEST_F(RunTest, ScopeListTable) {
  EXPECT_EQ(mFormatText::GetProjectForFormated(vbe), "");  // no project
  auto p = OpenProject(
      {{"cItem.cls",
        "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"cItem\"\n"
        "Option Explicit\nPrivate mValue As Long\n\nPublic Property Get Value() As Long\n"
        "Value = mValue\nEnd Property\nPublic Property Let Value(ByVal v As Long)\nmValue = v\n"
        "End Property\n"},
       {"mEmpty.bas", "Attribute VB_Name = \"mEmpty\"\n"}});
  EXPECT_EQ(mFormatText::GetProjectForFormated(vbe), "Current Project   [Demo]");
  struct Case {
    const char* module;
    int32_t line;
    const char* list;
    int32_t kind;
  };
  mFormatText::CurrentProcKind(2);
  const Case cases[] = {
      {"cItem", 2, "Current Component [cItem]|Current Project   [Demo]", 2},  // kind kept
      {"cItem", 5, "Current Method    [Value]|Current Component [cItem]|Current Project   [Demo]",
       3},
      {"cItem", 8, "Current Method    [Value]|Current Component [cItem]|Current Project   [Demo]",
       1},
      {"mEmpty", 1, "Current Component [mEmpty]|Current Project   [Demo]", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    PutCaret(p, c.module, c.line);
    vbe->SetActiveVBProject(p);
    const std::string list = mFormatText::GetProjectForFormated(vbe);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(mFormatText::CurrentProcKind(), c.kind);
    // Split at "|": every name starts at character 20 of its entry.
    size_t from = 0;
    for (;;) {
      const size_t bar = list.find('|', from);
      const std::string entry = list.substr(from, bar == std::string::npos ? bar : bar - from);
      EXPECT_EQ(entry.substr(17, 2), " [");
      EXPECT_EQ(entry.back(), ']');
      EXPECT_EQ(entry.substr(19, entry.size() - 20), zazav::ScopeNameOf(entry));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
  }
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

TEST(ScopeEntries, KindAndName) {
  struct Case {
    const char* entry;
    zazav::ScopeKind kind;
    const char* name;
  };
  const Case cases[] = {
      {"Current Project   [App]", zazav::ScopeKind::kProject, "App"},
      {"Current Component [Form1]", zazav::ScopeKind::kComponent, "Form1"},
      {"Current Method    [Main]", zazav::ScopeKind::kMethod, "Main"},
      {"current project   [App]", zazav::ScopeKind::kMethod, "App"},  // exact prefixes only
      {"Current Project   [a[b]]", zazav::ScopeKind::kProject, "a[b]"},
      {"", zazav::ScopeKind::kMethod, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zazav::ScopeKindOf(c.entry), c.kind) << c.entry;
    EXPECT_EQ(zazav::ScopeNameOf(c.entry), c.name) << c.entry;
  }
}

}  // namespace
