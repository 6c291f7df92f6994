// The statement templates and the scheme marker lines written at the caret: where each lands,
// that nothing else changes, and where the selection ends up, through the add-in object.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/caret_insertions.h"
#include "errhandler/caret_lines.h"
#include "errhandler/registration.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/app.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/error_handler.h"
#include "runtime/frm_error_message.h"
#include "shell/connect.h"
#include "shell/shell_services.h"
#include "test_support.h"

namespace zazav::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The rules as text functions.

TEST(TemplateLineInProcedure, PlacesTheBlockInsideTheProcedureOrNowhere) {
  // In the cases, body is the module line of the text's first line (the header), and continuation
  // is the number of continued header lines after it. The result is the module line the block goes
  // on, or 0 when it goes nowhere.
  struct Case {
    const char* name;
    const char* text;  // from the header line on
    int32_t body, continuation, caret, expected;
  };
  const char* plain = "Sub A()\r\n    x = 1\r\nEnd Sub";
  const char* continued =
      "Function F(a, _\r\n           b, _\r\n           c)\r\n    F = 1\r\nEnd Function";
  const char* trailing = "Sub Last()\r\n    x = 1\r\nEnd Sub\r\n\r\n' the end";
  const Case cases[] = {
      {"on the header", plain, 10, 0, 10, 0},
      {"above the header", plain, 10, 0, 9, 0},
      {"in the body", plain, 10, 0, 11, 11},
      {"on End Sub", plain, 10, 0, 12, 12},
      {"first continuation line", continued, 3, 2, 4, 6},
      {"last continuation line", continued, 3, 2, 5, 6},
      {"just above End", continued, 3, 2, 6, 6},
      {"on End Function", continued, 3, 2, 7, 7},
      {"blank below the last End", trailing, 1, 0, 4, 0},
      {"comment below the last End", trailing, 1, 0, 5, 0},
      {"one-line procedure, line below", "Sub A(): End Sub\r\n", 1, 0, 2, 0},
      {"one-line continued, on its continuation", "Sub A( _\r\n): End Sub", 1, 1, 2, 0},
      {"End in a comment is no End", "Sub A()\r\n    ' End Sub\r\n    x = 1\r\nEnd Sub", 1, 0, 3,
       3},
      {"End after a colon", "Sub A()\r\n    x = 1: End Sub\r\n\r\n", 1, 0, 2, 2},
      {"End after a colon, below it", "Sub A()\r\n    x = 1: End Sub\r\n\r\n", 1, 0, 3, 0},
      {"End missing: the range's end", "Sub A()\r\n    x = 1\r\n", 1, 0, 3, 3},
  };
  for (const Case& c : cases) {
    // The case name is streamed into the failure message, so a failing row names itself.
    EXPECT_EQ(caretlines::TemplateLineInProcedure(c.text, c.body, c.continuation, c.caret),
              c.expected)
        << c.name;
  }
}

TEST(MarkerRules, PrefixInColumnOneAndWritableNames) {
  // The prefix is matched without regard to case, must stand in column one and must be followed by
  // a space; a name after the space may be empty.
  EXPECT_TRUE(caretlines::StartsWithMarker("'errMarker: A"));
  EXPECT_TRUE(caretlines::StartsWithMarker("'ERRMARKER: "));
  EXPECT_FALSE(caretlines::StartsWithMarker(" 'errMarker: A"));
  EXPECT_FALSE(caretlines::StartsWithMarker("'errMarker:A"));
  EXPECT_FALSE(caretlines::StartsWithMarker("'errMarker"));
  // An empty name, a CR or LF, a tab or a DEL character cannot be written into a marker line.
  for (const char* bad : {"", "A\r\nB", "A\tB", "A\nB", "\x7f"})
    EXPECT_FALSE(caretlines::MarkerNameWritable(bad)) << bad;
  // Blanks around a name, letters outside ASCII and an apostrophe are all writable.
  for (const char* good : {"Skip", " Standard ", "Ошибки", "A'B"})
    EXPECT_TRUE(caretlines::MarkerNameWritable(good)) << good;
}

// ---------------------------------------------------------------------------------------------
// Through the add-in object on the IDE stand-in.

struct Selection {
  // Start line, start column, end line and end column, in the order the code pane takes and
  // answers them.
  int32_t sl, sc, el, ec;
  // Equality and the stream operator below let EXPECT_EQ compare selections and print them when
  // they differ.
  friend bool operator==(const Selection&, const Selection&) = default;
};
std::ostream& operator<<(std::ostream& os, const Selection& s) {
  return os << "(" << s.sl << "," << s.sc << "," << s.el << "," << s.ec << ")";
}

class CaretInsertionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Qt application must exist before any form is made.
    forms::EnsureApp();
    person = std::make_shared<forms::ScriptedFormsPerson>();
    person->DefaultMsgBoxAnswer(vb::vbOK);
    vb::SetPerson(person);
    // Timers go to a manual service instead of the system's.
    timers = std::make_shared<win::ManualTimerService>();
    win::SetTimerService(timers);
    vb::App::SetPath((BuildDir() / "addin").string());
    Services() = ShellServices{};
    // The two scheme names the add-in offers: index 1, "Silent Log", is what SchemeControl(1)
    // carries.
    Services().GetListNameError = [] {
      vb::Array names(0, 1);
      names(0) = std::string("Standard");
      names(1) = std::string("Silent Log");
      return vb::Variant(std::move(names));
    };
    // Each refresh request is recorded with its flag, so tests can tell template insertions
    // (false) from marker insertions (true).
    Services().RequestRefresh = [this](bool twitch) { refreshes.push_back(twitch); };
    // As the add-in library does.
    errhandler::Register();
    // Any error report the code raises is recorded and dismissed with IGNORE, so execution goes on
    // and TearDown fails listing the reports.
    person->OnShowModal("frmErrorMessage", [this](forms::Form& f) {
      errorReports.push_back(static_cast<frmErrorMessage&>(f).ErrorMessage());
      f.SetTag("IGNORE");
      f.Hide();
    });
    vbe = vbide::VBE::Create();
    connect = std::make_unique<Connect>();
    auto addIn = std::make_shared<vb::Object>();
    vb::Variant custom;
    connect->AddinInstance_OnConnection(vbe, 1, addIn, custom);
    project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    vbe->SetActiveVBProject(project);
    // Refreshes requested while connecting are not counted.
    refreshes.clear();
  }
  void TearDown() override {
    vb::Variant custom;
    // The add-in is disconnected before it is destroyed and the services are cleared.
    connect->AddinInstance_OnDisconnection(0, custom);
    connect.reset();
    Services() = ShellServices{};
    // No test may leave an error report behind.
    EXPECT_EQ(errorReports, std::vector<std::string>{});
    gErrorHandler.reset();
  }

  // A module with that code, shown, the selection placed.
  std::shared_ptr<vbide::CodeModule> Show(
      const std::string& code, Selection s,
      vbide::vbext_ComponentType type = vbide::vbext_ct_StdModule) {
    // Each call adds a new component; tests remove it again after each case.
    auto c = project->VBComponents()->Add(type);
    auto m = c->CodeModule();
    // Any lines the new component starts with are deleted, so the module holds exactly the given
    // code.
    if (m->CountOfLines()) m->DeleteLines(1, m->CountOfLines());
    if (!code.empty()) m->InsertLines(1, code);
    m->CodePane()->Show();
    m->CodePane()->SetSelection(s.sl, s.sc, s.el, s.ec);
    return m;
  }
  static std::string Text(const std::shared_ptr<vbide::CodeModule>& m) {
    // An empty module answers "" without asking for zero lines.
    return m->CountOfLines() ? m->Lines(1, m->CountOfLines()) : std::string();
  }
  static Selection Sel(const std::shared_ptr<vbide::CodeModule>& m) {
    Selection s{};
    m->CodePane()->GetSelection(s.sl, s.sc, s.el, s.ec);
    return s;
  }
  // The toolbar row of a template's sink.
  static int RowOf(const std::string& sink) {
    // Searches toolbar rows 1 to kCommandRows for the one whose sink has this name; an unknown
    // name records a failure and answers row 0.
    for (int row = 1; row <= kCommandRows; ++row)
      if (sink == Connect::SinkName(row)) return row;
    ADD_FAILURE() << sink;
    return 0;
  }

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<win::ManualTimerService> timers;
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::VBProject> project;
  std::unique_ptr<Connect> connect;
  std::vector<bool> refreshes;
  std::vector<std::string> errorReports;
};

const char kWork[] =
    "Option Explicit\r\n"
    "\r\n"
    "Private Sub Work()\r\n"
    "    Dim i As Long\r\n"
    "    i = 1\r\n"
    "End Sub";

TEST_F(CaretInsertionTest, EachTemplateGoesInAtTheCaretWithItsPlaceholderSelected) {
  struct Case {
    const char* sink;
    std::vector<std::string> lines;
    int32_t selLine;  // within the block
    int32_t selPos;   // position in that line's text
    const char* selected;
  };
  const Case cases[] = {
      {"MenuComBarIf", {"If Condition Then"}, 0, 4, "Condition"},
      {"MenuComBarIfElse", {"If Condition Then", "", "Else", "", "End If"}, 0, 4, "Condition"},
      {"MenuComBarIfElseIf",
       {"If Condition Then", "", "ElseIf Condition Then", "", "End If"},
       0,
       4,
       "Condition"},
      {"MenuComBarIfElseIfElse",
       {"If Condition Then", "", "ElseIf Condition Then", "", "Else", "", "End If"},
       0,
       4,
       "Condition"},
      {"MenuComBarSelect",
       {"Select Case testexpression", "", "Case ?", "", "Case Else", "", "End Select"},
       0,
       13,
       "testexpression"},
      {"MenuComBarWith", {"With object", "", "End With"}, 0, 6, "object"},
      {"MenuComBarFor", {"For counter = start To end", "", "Next"}, 0, 5, "counter = start"},
      {"MenuComBarForEach", {"For Each element In", "", "Next"}, 0, 10, "element"},
      {"MenuComBarDoLoopUntil", {"Do", "", "", "Loop Until Condition"}, 3, 12, "Condition"},
      {"MenuComBarDoLoopWhile", {"Do", "", "", "Loop While Condition"}, 3, 12, "Condition"},
      {"MenuComBarDoWhileLoop", {"Do While Condition", "", "", "Loop"}, 0, 10, "Condition"},
      {"MenuComBarDoUntilLoop", {"Do Until Condition", "", "", "Loop"}, 0, 10, "Condition"},
      {"MenuComBarDoLoop", {"Do", "", "", "Loop"}, 1, 1, "."},
      {"MenuComBarOnErrLabel", {"On Error Goto Label"}, 0, 15, "Label"},
      {"MenuComBarOnErr0", {"On Error GoTo 0"}, 0, 15, "0"},
      {"MenuComBarOnErrResumeNext", {"On Error Resume Next"}, 0, 1, ""},
  };
  for (const Case& c : cases) {
    // A caret in column c indents every block line with c spaces: column 9 gives nine. The block
    // goes in above the caret line, which moves down.
    for (int32_t column : {1, 9}) {
      SCOPED_TRACE(std::string(c.sink) + " column " + std::to_string(column));
      auto m = Show(kWork, {5, column, 5, column});
      refreshes.clear();
      connect->Control(RowOf(c.sink))->Execute();
      std::string block;
      for (const auto& line : c.lines)
        block += std::string(static_cast<size_t>(column), ' ') + line + "\r\n";
      EXPECT_EQ(Text(m), "Option Explicit\r\n\r\nPrivate Sub Work()\r\n    Dim i As Long\r\n" +
                             block + "    i = 1\r\nEnd Sub");
      // Do ... Loop selects one column after the indentation of its first empty line.
      const int32_t length =
          c.selected == std::string(".") ? 1 : static_cast<int32_t>(std::string(c.selected).size());
      // The placeholder starts at the caret column plus its position in the line. With column 9
      // and "If Condition Then", 9 + 4 = 13, and 13 + 9 = 22 ends Condition.
      const Selection expected{5 + c.selLine, column + c.selPos, 5 + c.selLine,
                               column + c.selPos + length};
      EXPECT_EQ(Sel(m), expected);
      const std::string line = m->Lines(expected.sl, 1);
      if (c.selected != std::string(".")) {
        EXPECT_EQ(line.substr(static_cast<size_t>(expected.sc - 1), static_cast<size_t>(length)),
                  c.selected);
      } else {
        // Do ... Loop's selected line holds only the indentation, so its one-column selection lies
        // past the end of the text.
        EXPECT_EQ(line, std::string(static_cast<size_t>(column), ' '));
      }
      // Each insertion requests exactly one refresh, with false.
      EXPECT_EQ(refreshes, std::vector<bool>{false});
      // The component is removed, so the next case starts in a new module.
      project->VBComponents()->Remove(m->Parent());
    }
  }
}

TEST_F(CaretInsertionTest, TheWorkedExampleAndASelectionOverSeveralLines) {
  std::string code = "Sub Long40()\r\n";
  for (int i = 2; i < 60; ++i)
    code += "    x = " + std::to_string(i) + "\r\n";
  code += "End Sub";
  auto m = Show(code, {40, 9, 40, 9});
  const std::string before40 = m->Lines(40, 1);
  connect->InsertTextInComponent(vb::Variant("If Condition Then"), 4, 0, 9);
  EXPECT_EQ(m->Lines(40, 2), "         If Condition Then\r\n" + before40);
  EXPECT_EQ(Sel(m), (Selection{40, 13, 40, 22}));

  // A selection from line 4 column 5 to line 6 column 3 counts as a caret at its start.
  auto w = Show(kWork, {4, 5, 6, 3});
  connect->Control(RowOf("MenuComBarWith"))->Execute();
  EXPECT_EQ(w->Lines(4, 4), "     With object\r\n     \r\n     End With\r\n    Dim i As Long");
  // "object" starts at 5 + 6 = 11 and its six characters end at 17.
  EXPECT_EQ(Sel(w), (Selection{4, 11, 4, 17}));
}

TEST_F(CaretInsertionTest, AContinuedHeaderTakesTheBlockBelowItNeverBelowEnd) {
  const char code[] =
      "Option Explicit\r\n"                                 // 1
      "\r\n"                                                // 2
      "Public Function Total(ByVal a As Long, _\r\n"        // 3
      "                      ByVal b As Long, _\r\n"        // 4
      "                      ByVal c As Long) As Long\r\n"  // 5
      "    Total = a + b + c\r\n"                           // 6
      "End Function\r\n"                                    // 7
      "\r\n"                                                // 8
      "Private Sub Other()\r\n"                             // 9
      "End Sub";                                            // 10
  struct Case {
    const char* name;
    int32_t caret, at;
  };
  const Case cases[] = {
      {"first continuation line", 4, 6},
      {"last continuation line", 5, 6},
      {"below the header, just above End", 6, 6},
      {"on End Function", 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Show(code, {c.caret, 5, c.caret, 5});
    connect->Control(RowOf("MenuComBarIf"))->Execute();
    // Only the one-line If template goes in: ten lines become eleven.
    ASSERT_EQ(m->CountOfLines(), 11);
    EXPECT_EQ(m->Lines(c.at, 1), "     If Condition Then");
    EXPECT_EQ(m->ProcOfLine(c.at), "Total");
    EXPECT_EQ(m->Lines(8, 1), "End Function");
    EXPECT_EQ(Sel(m), (Selection{c.at, 9, c.at, 18}));
    // The procedure kind here is 0, as it is for the Sub further down.
    EXPECT_EQ(connect->CurrentProcKind(), 0);
    project->VBComponents()->Remove(m->Parent());
  }
}

TEST_F(CaretInsertionTest, APropertyAndAControlEventGetTheirBlocks) {
  auto cls = Show(
      "Option Explicit\r\n\r\nPublic Property Get Size() As Long\r\n    Size = 1\r\nEnd Property",
      {4, 5, 4, 5}, vbide::vbext_ct_ClassModule);
  connect->Control(RowOf("MenuComBarOnErr0"))->Execute();
  EXPECT_EQ(cls->Lines(4, 2), "     On Error GoTo 0\r\n    Size = 1");
  EXPECT_EQ(connect->CurrentProcKind(), 3);  // Property Get

  auto form = project->VBComponents()->Add(vbide::vbext_ct_VBForm);
  // A CommandButton is added so that Command1_Click is the event of a control the form has.
  form->Designer()->VBControls()->Add("VB.CommandButton");
  auto m = form->CodeModule();
  if (m->CountOfLines()) m->DeleteLines(1, m->CountOfLines());
  m->InsertLines(1, "Private Sub Command1_Click()\r\n    Unload Me\r\nEnd Sub");
  m->CodePane()->Show();
  m->CodePane()->SetSelection(2, 5, 2, 5);
  connect->Control(RowOf("MenuComBarOnErrResumeNext"))->Execute();
  EXPECT_EQ(
      Text(m),
      "Private Sub Command1_Click()\r\n     On Error Resume Next\r\n    Unload Me\r\nEnd Sub");
  // On Error Resume Next has no placeholder, so the caret stands just after the five spaces of
  // indentation, with nothing selected.
  EXPECT_EQ(Sel(m), (Selection{2, 6, 2, 6}));
  EXPECT_EQ(connect->CurrentProcKind(), 0);
}

// A procedure written whole under #If and again under #Else: the block goes into the copy that
// holds the caret, and the kind is that copy's.
TEST_F(CaretInsertionTest, TheCopyUnderElseTakesTheBlock) {
  // Both copies share this header and the start of the body line; only the value assigned differs.
  const std::string get = "Public Property Get Size() As Long\r\n    Size = ";
  auto cls = Show("Option Explicit\r\n\r\n#If 0 Then\r\n" + get + "1\r\nEnd Property\r\n#Else\r\n" +
                      get + "2\r\nEnd Property\r\n#End If",
                  {9, 5, 9, 5}, vbide::vbext_ct_ClassModule);
  connect->Control(RowOf("MenuComBarOnErr0"))->Execute();
  // The copy under #If is unchanged; the statement goes in below the second header.
  EXPECT_EQ(Text(cls), "Option Explicit\r\n\r\n#If 0 Then\r\n" + get +
                           "1\r\nEnd Property\r\n#Else\r\n" + get.substr(0, get.find("\r\n")) +
                           "\r\n     On Error GoTo 0\r\n    Size = 2\r\nEnd Property\r\n#End If");
  EXPECT_EQ(connect->CurrentProcKind(), 3);  // Property Get
}

// VB refuses a line longer than 1023 characters: a template indented so far that one of its
// lines would pass that goes nowhere, and a message names the component and the line. The caret
// stands inside a long statement or a long comment.
TEST_F(CaretInsertionTest, ATemplateThatWouldGiveALineLongerThan1023CharactersIsRefused) {
  const struct {
    const char* sink;
    size_t longest;  // its longest line, without the indentation
  } templates[] = {{"MenuComBarIf", 17}, {"MenuComBarSelect", 26}};
  const struct {
    size_t length;  // of the template's longest line once indented
    bool refused;
  } lengths[] = {{1019, false}, {1020, false}, {1021, false}, {1023, false}, {1024, true}};
  // Both long lines are 1010 characters: a string literal (9 + 1000 + 1) and a comment (6 + 1004).
  const std::string kinds[] = {"    i = \"" + std::string(1000, 'x') + "\"",
                               "    ' " + std::string(1004, 'y')};
  for (const std::string& longLine : kinds) {
    const std::string code = "Option Explicit\r\n\r\nPrivate Sub Work()\r\n    Dim i As Long\r\n" +
                             longLine + "\r\nEnd Sub";
    for (const auto& t : templates) {
      for (const auto& l : lengths) {
        // The indentation equals the caret column, so the longest indented line is column plus
        // longest. For If at length 1024 the column is 1007.
        const auto column = static_cast<int32_t>(l.length - t.longest);
        SCOPED_TRACE(std::string(t.sink) + " at column " + std::to_string(column) + " of " +
                     longLine.substr(0, 6));
        auto m = Show(code, {5, column, 5, column});
        // The boxes already shown are counted, so only a new one is checked.
        const size_t shown = person->EventsOfKind("MsgBox").size();
        refreshes.clear();
        connect->Control(RowOf(t.sink))->Execute();
        const auto boxes = person->EventsOfKind("MsgBox");
        if (l.refused) {
          // A refused template leaves both the text and the selection exactly as they were.
          EXPECT_EQ(Text(m), code);
          EXPECT_EQ(Sel(m), (Selection{5, column, 5, column}));
          ASSERT_EQ(boxes.size(), shown + 1);
          EXPECT_EQ(boxes.back().text,
                    m->Parent()->Name() +
                        ", line 5: the template would give a line longer than 1023 characters. "
                        "Nothing was inserted.");
        } else {
          EXPECT_EQ(boxes.size(), shown);
          size_t longest = 0;
          for (int32_t line = 5; line < m->CountOfLines(); ++line)
            longest = std::max(longest, m->Lines(line, 1).size());
          EXPECT_EQ(longest, l.length);
          // The long line and End Sub are still the last two lines.
          EXPECT_EQ(m->Lines(m->CountOfLines() - 1, 2), longLine + "\r\nEnd Sub");
        }
        // Even a refused template requests one refresh.
        EXPECT_EQ(refreshes, std::vector<bool>{false});
        project->VBComponents()->Remove(m->Parent());
      }
    }
  }
}

TEST_F(CaretInsertionTest, NoTemplateOutsideAProcedureBodyButARefreshAlways) {
  const char code[] =
      "Option Explicit\r\n"     // 1
      "Dim x As Long\r\n"       // 2
      "\r\n"                    // 3
      "' Adds one.\r\n"         // 4
      "Private Sub Work()\r\n"  // 5
      "    x = x + 1\r\n"       // 6
      "End Sub\r\n"             // 7
      "\r\n"                    // 8
      "' the end";              // 9
  struct Case {
    const char* name;
    int32_t caret;
  };
  // None of these carets lies in a procedure body, so no template goes in.
  const Case cases[] = {
      {"declarations", 2}, {"blank below the declarations", 3}, {"comment above the header", 4},
      {"the header", 5},   {"blank below the last End", 8},     {"comment on the last line", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A selection from column 3 to column 4 checks that it survives untouched.
    auto m = Show(code, {c.caret, 3, c.caret, 4});
    refreshes.clear();
    connect->Control(RowOf("MenuComBarSelect"))->Execute();
    EXPECT_EQ(Text(m), code);
    EXPECT_EQ(Sel(m), (Selection{c.caret, 3, c.caret, 4}));
    EXPECT_EQ(refreshes, std::vector<bool>{false});
    project->VBComponents()->Remove(m->Parent());
  }
  // No pane, then no project.
  auto m = Show(code, {6, 1, 6, 1});
  // With no active pane nothing is written, but the refresh is still requested.
  vbe->SetActiveCodePane(nullptr);
  refreshes.clear();
  connect->Control(RowOf("MenuComBarFor"))->Execute();
  EXPECT_EQ(Text(m), code);
  EXPECT_EQ(refreshes, std::vector<bool>{false});
  vbe->SetActiveVBProject(nullptr);
  refreshes.clear();
  connect->Control(RowOf("MenuComBarFor"))->Execute();
  // Even with no active project the template command requests its refresh.
  EXPECT_EQ(refreshes, std::vector<bool>{false});
}

// ---------------------------------------------------------------------------------------------
// Marker lines.

TEST_F(CaretInsertionTest, MarkersGoAboveTheProcedureOrOnLineOne) {
  const std::string decl = "Option Explicit\r\nDim x As Long";
  const std::string work = decl + "\r\n";
  const std::string sub = "Private Sub Work()\r\n    x = 1\r\nEnd Sub";
  struct Case {
    const char* name;
    std::string code;
    Selection caret;
    const char* scheme;
    std::string expected;
    Selection after;
  };
  const Case cases[] = {
      {"replace the procedure's marker",
       work + "'ERRMARKER: Old\r\n" + sub,
       {5, 5, 5, 6},
       "Standard",
       work + "'errMarker: Standard\r\n" + sub,
       {5, 5, 5, 6}},
      {"insert above the header",
       work + "\r\n" + sub,
       {5, 5, 5, 9},
       "Standard",
       work + "\r\n'errMarker: Standard\r\n" + sub,
       {6, 5, 6, 9}},
      {"an indented marker gets one below it",
       work + "  'errMarker: Old\r\n" + sub,
       {5, 1, 5, 1},
       "Standard",
       work + "  'errMarker: Old\r\n'errMarker: Standard\r\n" + sub,
       {6, 1, 6, 1}},
      {"Skip",
       work + "\r\n" + sub,
       {6, 1, 6, 1},
       "Skip",
       work + "\r\n'errMarker: Skip\r\n" + sub,
       {7, 1, 7, 1}},
      {"a selection over several lines moves whole",
       work + "\r\n" + sub,
       {5, 3, 6, 8},
       "Standard",
       work + "\r\n'errMarker: Standard\r\n" + sub,
       {6, 3, 7, 8}},
      {"the caret on a comment above the header",
       work + "' Sets x.\r\n" + sub,
       {3, 2, 3, 2},
       "Standard",
       work + "' Sets x.\r\n'errMarker: Standard\r\n" + sub,
       {4, 2, 4, 2}},
      {"a header on line 1",
       sub,
       {2, 1, 2, 1},
       "Standard",
       "'errMarker: Standard\r\n" + sub,
       {3, 1, 3, 1}},
      {"declarations, no marker",
       work + "\r\n" + sub,
       {2, 1, 2, 1},
       "Standard",
       "'errMarker: Standard\r\n" + work + "\r\n" + sub,
       {3, 1, 3, 1}},
      {"declarations, marker on line 1",
       "'errmarker: old\r\n" + decl,
       {2, 1, 2, 1},
       "Standard",
       "'errMarker: Standard\r\n" + decl,
       {2, 1, 2, 1}},
      {"two markers: only line 1",
       "'errMarker: A\r\n'errMarker: B\r\n" + decl,
       {3, 1, 3, 1},
       "Skip",
       "'errMarker: Skip\r\n'errMarker: B\r\n" + decl,
       {3, 1, 3, 1}},
      {"a marker further down stays",
       work + "'errMarker: Old\r\nDim y As Long\r\n" + sub,
       {1, 1, 1, 1},
       "Standard",
       "'errMarker: Standard\r\n" + work + "'errMarker: Old\r\nDim y As Long\r\n" + sub,
       {2, 1, 2, 1}},
      {"declarations only",
       "Option Explicit\r\nDim x As Long",
       {2, 4, 2, 4},
       "Standard",
       "'errMarker: Standard\r\nOption Explicit\r\nDim x As Long",
       {3, 4, 3, 4}},
      {"an empty module", "", {1, 1, 1, 1}, "Standard", "'errMarker: Standard", {1, 1, 1, 1}},
      {"blanks around the name are written",
       work + "\r\n" + sub,
       {6, 1, 6, 1},
       " Silent ",
       work + "\r\n'errMarker:  Silent \r\n" + sub,
       {7, 1, 7, 1}},
      // Each copy of a procedure written in more than one #If branch has its own marker.
      {"the copy under #Else that holds the caret",
       work + "#If 0 Then\r\n" + sub + "\r\n#Else\r\n" + sub + "\r\n#End If",
       {10, 1, 10, 1},
       "Skip",
       work + "#If 0 Then\r\n" + sub + "\r\n#Else\r\n'errMarker: Skip\r\n" + sub + "\r\n#End If",
       {11, 1, 11, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Show(c.code, c.caret);
    refreshes.clear();
    std::string name = c.scheme;
    // The name is passed by reference but comes back unchanged.
    connect->InsertErrStrInComponent(name);
    EXPECT_EQ(name, c.scheme);
    EXPECT_EQ(Text(m), c.expected);
    EXPECT_EQ(Sel(m), c.after);
    // Each marker insertion requests exactly one refresh, with true.
    EXPECT_EQ(refreshes, std::vector<bool>{true});
    project->VBComponents()->Remove(m->Parent());
  }
}

TEST_F(CaretInsertionTest, NamesThatCannotStandInAMarkerWriteNothing) {
  const std::string code = "Option Explicit\r\n\r\nPrivate Sub Work()\r\n    x = 1\r\nEnd Sub";
  for (const char* bad : {"Std\r\nEnd Sub", "Std\tLog", ""}) {
    for (int32_t caret : {1, 4}) {
      auto m = Show(code, {caret, 2, caret, 2});
      std::string name = bad;
      connect->InsertErrStrInComponent(name);
      EXPECT_EQ(Text(m), code) << caret;
      EXPECT_EQ(Sel(m), (Selection{caret, 2, caret, 2}));
      project->VBComponents()->Remove(m->Parent());
    }
  }
}

TEST_F(CaretInsertionTest, AModifiersClickWritesTheItemsOnAction) {
  auto m = Show(kWork, {5, 1, 5, 1});
  // Scheme control 1 carries "Silent Log", the second name GetListNameError gives, in its
  // OnAction.
  ASSERT_TRUE(connect->SchemeControl(1));
  EXPECT_EQ(connect->SchemeControl(1)->OnAction(), "Silent Log");
  connect->SchemeControl(1)->Execute();
  EXPECT_EQ(m->Lines(3, 2), "'errMarker: Silent Log\r\nPrivate Sub Work()");
  connect->Control(47)->Execute();  // Skip replaces it
  EXPECT_EQ(m->Lines(3, 2), "'errMarker: Skip\r\nPrivate Sub Work()");
  EXPECT_EQ(Sel(m), (Selection{6, 1, 6, 1}));
  // Both writes requested a refresh, each with true.
  EXPECT_EQ(refreshes, (std::vector<bool>{true, true}));
}

TEST_F(CaretInsertionTest, MarkersWithoutAPaneOrAProject) {
  auto m = Show(kWork, {5, 1, 5, 1});
  vbe->SetActiveCodePane(nullptr);
  std::string name = "Standard";
  connect->InsertErrStrInComponent(name);
  EXPECT_EQ(Text(m), kWork);
  // With no active pane nothing is written, but a refresh with true is still requested.
  EXPECT_EQ(refreshes, std::vector<bool>{true});
  refreshes.clear();
  m->CodePane()->Show();
  vbe->SetActiveVBProject(nullptr);
  connect->InsertErrStrInComponent(name);
  EXPECT_EQ(Text(m), kWork);
  // With no active project, marker insertion requests no refresh at all, whereas the template
  // command still requests one.
  EXPECT_TRUE(refreshes.empty());
}

}  // namespace
}  // namespace zazav::test
