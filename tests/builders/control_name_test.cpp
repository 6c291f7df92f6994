// The code update after a control rename at the IDE's edge: what it writes into a form's module,
// and that no failure of the IDE on the way can lose or double the code.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "builders/control_name.h"
#include "builders_fixture.h"
#include "platform/vb/error.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/module_faults.h"
#include "runtime/error_handler.h"
#include "test_support.h"

namespace zazav::test {
namespace {

const char kForm[] =
    "Option Explicit\r\n"
    "Private Sub Command1_Click()\r\n"
    "    Command1.Caption = \"Go\"\r\n"
    "    Set c = Me.Command1\r\n"
    "    Call Foo(Command1)\r\n"
    "    Command1(0).Caption = 1\r\n"
    "End Sub\r\n"
    "Private Sub Command10_Click()\r\n"
    "    Me.Command10.Enabled = Me.Command1.Enabled\r\n"
    "End Sub";
const char kRenamed[] =
    "Option Explicit\r\n"
    "Private Sub cmdOK_Click()\r\n"
    "    cmdOK.Caption = \"Go\"\r\n"
    "    Set c = Me.cmdOK\r\n"
    "    Call Foo(Command1)\r\n"
    "    Command1(0).Caption = 1\r\n"
    "End Sub\r\n"
    "Private Sub Command10_Click()\r\n"
    "    Me.Command10.Enabled = Me.cmdOK.Enabled\r\n"
    "End Sub";

// Answers every error report with one answer and keeps the reports.
class AnsweringDialog : public IErrorDialog {
 public:
  explicit AnsweringDialog(std::string answer) : answer_(std::move(answer)) {}
  std::string Show(const std::string& report, const std::string&) override {
    reports.push_back(report);
    return answer_;
  }
  std::vector<std::string> reports;

 private:
  std::string answer_;
};

// Records the calls into code modules and fails the one numbered `failAt` (from 1), once.
struct Watch {
  explicit Watch(int failAt = 0) : failAt_(failAt) {
    vbide::SetCodeModuleWatcher([this](std::string_view member) {
      calls.emplace_back(member);
      if (static_cast<int>(calls.size()) == failAt_)
        vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "refused");
    });
  }
  ~Watch() { vbide::SetCodeModuleWatcher(nullptr); }
  int Edits() const {
    int n = 0;
    for (const auto& c : calls)
      n += c == "InsertLines" || c == "DeleteLines";
    return n;
  }
  std::vector<std::string> calls;

 private:
  int failAt_;
};

// A form of `project` holding the code and, on its designer, the control already renamed to
// `button`, as the IDE holds them when the rename event arrives.
std::shared_ptr<vbide::VBComponent> FormWithButton(const std::shared_ptr<vbide::VBProject>& p,
                                                   const std::string& code,
                                                   const std::string& button = "cmdOK") {
  auto c = p->VBComponents()->Add(vbide::vbext_ct_VBForm);
  c->SetName("Form1");
  auto m = c->CodeModule();
  if (m->CountOfLines()) m->DeleteLines(1, m->CountOfLines());
  if (!code.empty()) m->InsertLines(1, code);
  c->Designer()->VBControls()->Add("VB.CommandButton")->Rename(button);
  return c;
}

// The control `from` of the component's designer renamed to `to`, as before the rename back.
void RenameOnDesigner(const std::shared_ptr<vbide::VBComponent>& c, const std::string& from,
                      const std::string& to) {
  for (const auto& control : c->Designer()->VBControls()->All())
    if (control->Name() == from) control->Rename(to);
}

class ControlNameTest : public BuilderTest {
 protected:
  std::shared_ptr<vbide::CodeModule> Module(const std::string& name = "Form1") {
    return project->VBComponents()->Item(name)->CodeModule();
  }
};

TEST_F(ControlNameTest, RenamesTheEventProceduresAndReferencesOfTheForm) {
  struct Case {
    const char* what;
    std::string code, oldName, newName, renamed;
  };
  const Case cases[] = {
      {"a name", kForm, "Command1", "cmdOK", kRenamed},
      // A button Cancel beside Form_QueryUnload's own Cancel, and its uses in another case.
      {"a procedure's own name",
       "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)\r\n"
       "    If MsgBox(\"Quit?\", vbYesNo) = vbNo Then Cancel = 1\r\n"
       "    Me.Cancel.Enabled = False\r\nEnd Sub\r\nPrivate Sub Cancel_Click()\r\n"
       "    cancel.Caption = \"Cancel\"\r\nEnd Sub",
       "Cancel", "cmdCancel",
       "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)\r\n"
       "    If MsgBox(\"Quit?\", vbYesNo) = vbNo Then Cancel = 1\r\n"
       "    Me.cmdCancel.Enabled = False\r\nEnd Sub\r\nPrivate Sub cmdCancel_Click()\r\n"
       "    cmdCancel.Caption = \"Cancel\"\r\nEnd Sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto form = FormWithButton(project, c.code, c.newName);
    mControlName::RunUpdateCodeName(Module(), c.oldName, c.newName);
    EXPECT_EQ(Text("Form1"), c.renamed);
    // The procedure's own Cancel is no use of the button.
    if (c.oldName == "Cancel") {
      EXPECT_TRUE(mControlName::UsesLeft(form, c.oldName, c.newName).empty());
    }
    RenameOnDesigner(form, c.newName, c.oldName);
    mControlName::RunUpdateCodeName(Module(), c.newName, c.oldName);
    // Back, the uses take the control's case.
    EXPECT_TRUE(vb::SameText(Text("Form1"), c.code));
    EXPECT_EQ(Text("Form1").size(), c.code.size());
    project->VBComponents()->Remove(project->VBComponents()->Item("Form1"));
  }
}

// A name the rename would write that VB would read as something else there is refused: a box
// says what bears it, and where, and the code stays as it was for the control to be renamed
// again. A control VB saved as a word of its own (Exit) is renamed away, not back.
TEST_F(ControlNameTest, ANameVBWouldReadAsSomethingElseIsRefused) {
  const std::string code =
      "Option Explicit\r\nPrivate mF As Form\r\nPrivate Sub cmdGo_Click()\r\n"
      "    cmdGo.Enabled = False\r\nEnd Sub\r\nPrivate Sub CMDRUN_Click()\r\nEnd Sub";
  AddComponent(vbide::vbext_ct_StdModule, "Module1", "");
  auto form = AddComponent(vbide::vbext_ct_VBForm, "frmMain", code);
  form->Designer()->VBControls()->Add("VB.CommandButton")->Rename("cmdOther");
  const std::string head = " in the code of frmMain, which was left as it was: VB would read ";
  const struct {
    const char* newName;
    const char* why;
  } cases[] = {
      {"cmdRun",
       "frmMain, line 6: cmdRun_Click (the new name of cmdGo_Click) is a procedure of the form "
       "already."},
      {"mf", "frmMain, line 2: mf is declared in the form's code."},
      {"If", "If is a word VB keeps for itself."},
      {"Form", "Form is the name VB gives the form itself in its code."},
      {"MODULE1", "MODULE1 is the name of another component."},
      {"frmMain", "frmMain is the form's own name."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newName);
    const size_t shown = Warnings().size();
    Watch watch;
    EXPECT_FALSE(mControlName::RunUpdateCodeName(form->CodeModule(), "cmdGo", c.newName));
    EXPECT_EQ(Text("frmMain"), code);
    EXPECT_EQ(watch.Edits(), 0);
    ASSERT_EQ(Warnings().size(), shown + 1);
    EXPECT_EQ(Warnings().back(), "cmdGo was not renamed to " + std::string(c.newName) + head +
                                     c.newName + " there as something else.\r\n" + c.why +
                                     "\r\nRename the control again.");
  }
  EXPECT_TRUE(mControlName::RunUpdateCodeName(form->CodeModule(), "cmdGo", "cmdOK"));
  EXPECT_NE(Text("frmMain").find("Private Sub cmdOK_Click()"), std::string::npos);

  const std::string exitCode =
      "Private Sub Exit_Click()\r\n    If x Then Exit Sub\r\n    Form1!Exit.Enabled = False\r\n"
      "    Me.Exit.Caption = \"Go\"\r\n    rs.Close\r\nEnd Sub";
  const auto exitForm = FormWithButton(project, exitCode, "cmdExit");
  EXPECT_TRUE(mControlName::RunUpdateCodeName(Module(), "Exit", "cmdExit"));
  const std::string away =
      "Private Sub cmdExit_Click()\r\n    If x Then Exit Sub\r\n    Form1!cmdExit.Enabled = "
      "False\r\n    Me.cmdExit.Caption = \"Go\"\r\n    rs.Close\r\nEnd Sub";
  EXPECT_EQ(Text("Form1"), away);
  RenameOnDesigner(exitForm, "cmdExit", "Exit");
  EXPECT_FALSE(mControlName::RunUpdateCodeName(Module(), "cmdExit", "Exit"));
  EXPECT_EQ(Text("Form1"), away);
  EXPECT_EQ(Warnings().back(),
            "cmdExit was not renamed to Exit in the code of Form1, which was left as it was: VB "
            "would read Exit there as something else.\r\nExit is a word VB keeps for itself.\r\n"
            "Rename the control again.");
}

// Objects that may be this form, declared in another component (a standard module's Public
// variable, a function of the form's type) or reached by Forms and the active form: their
// members of the old name are listed apart, and a line holding such a use and another is listed
// under both.
TEST_F(ControlNameTest, MembersOfObjectsThatMayBeTheFormAreListedApart) {
  auto form =
      AddComponent(vbide::vbext_ct_VBForm, "frmMain", "Private Sub cmdGo_Click()\r\nEnd Sub");
  form->Designer()->VBControls()->Add("VB.CommandButton")->Rename("cmdGo");
  AddComponent(vbide::vbext_ct_StdModule, "mA",
               "Public gF As Form\r\nPrivate pF As Form\r\n"
               "Public Function Main() As frmMain\r\nEnd Function");
  AddComponent(vbide::vbext_ct_ClassModule, "CShow",
               "Sub A()\r\n    gF.cmdGo.Top = 1\r\n    mA.Main.cmdGo.Top = 2\r\n"
               "    Forms(0).cmdGo.Top = 3: frmMain.cmdGo.Top = 3\r\n    pF.cmdGo.Top = 4\r\n"
               "    Screen.ActiveForm.cmdGo.Top = 5\r\nEnd Sub");
  form->Designer()->VBControls()->All().front()->Rename("cmdRun");
  ASSERT_TRUE(mControlName::RunUpdateCodeName(form->CodeModule(), "cmdGo", "cmdRun"));
  std::vector<std::string> described;
  for (const auto& use : mControlName::UsesLeft(form, "cmdGo", "cmdRun"))
    described.push_back(mControlName::Described(use));
  const std::string formObject =
      ", the control's old name on an object declared as a form, which may be this one, is still "
      "in the code: ";
  EXPECT_EQ(described, (std::vector<std::string>{
                           "CShow, line 2: gF.cmdGo" + formObject + "gF.cmdGo.Top = 1",
                           "CShow, line 3: Main.cmdGo" + formObject + "mA.Main.cmdGo.Top = 2",
                           "CShow, line 4: Forms(0).cmdGo" + formObject +
                               "Forms(0).cmdGo.Top = 3: frmMain.cmdGo.Top = 3",
                           "CShow, line 4: frmMain.cmdGo, the control's old name, is still in the "
                           "code: Forms(0).cmdGo.Top = 3: frmMain.cmdGo.Top = 3",
                           "CShow, line 6: ActiveForm.cmdGo" + formObject +
                               "Screen.ActiveForm.cmdGo.Top = 5"}));
}

TEST_F(ControlNameTest, WritesNothingWhenNothingChanges) {
  struct Case {
    const char* what;
    std::string code;
    const char* oldName;
  };
  const Case cases[] = {
      {"no occurrence", kForm, "Text1"},
      {"only untouched places", "Private Sub Form_Load()\r\n    Call Foo(Text1)\r\nEnd Sub",
       "Text1"},
      // A module without procedures is left as it is, even where a reference would change.
      {"no procedures", "Option Explicit\r\nPrivate x As Long\r\n Text1 \r\n", "Text1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormWithButton(project, c.code);
    const std::string before = Text("Form1");
    Watch watch;
    mControlName::RunUpdateCodeName(Module(), c.oldName, "txtA");
    EXPECT_EQ(watch.Edits(), 0);
    EXPECT_EQ(Text("Form1"), before);
    project->VBComponents()->Remove(project->VBComponents()->Item("Form1"));
  }
  // A missing module is no failure.
  mControlName::RunUpdateCodeName(nullptr, "Text1", "txtA");
}

TEST_F(ControlNameTest, AFailureAtAnyCallLeavesTheOldTextOrTheNew) {
  errorsExpected = true;
  // The calls of a clean run, each of which is made to fail in turn.
  FormWithButton(project, kForm);
  size_t calls = 0;
  {
    Watch watch;
    mControlName::RunUpdateCodeName(Module(), "Command1", "cmdOK");
    calls = watch.calls.size();
    ASSERT_EQ(std::count(watch.calls.begin(), watch.calls.end(), "InsertLines"), 1);
    ASSERT_EQ(std::count(watch.calls.begin(), watch.calls.end(), "DeleteLines"), 1);
  }
  ASSERT_EQ(Text("Form1"), kRenamed);
  for (const char* answer : {"ABORT", "RETRY", "IGNORE"}) {
    for (size_t failAt = 1; failAt <= calls; ++failAt) {
      SCOPED_TRACE(std::string(answer) + " at call " + std::to_string(failAt));
      project->VBComponents()->Remove(project->VBComponents()->Item("Form1"));
      FormWithButton(project, kForm);
      auto dialog = std::make_shared<AnsweringDialog>(answer);
      gErrorHandler->SetErrorDialog(dialog);
      std::string failed;
      {
        Watch watch(static_cast<int>(failAt));
        mControlName::RunUpdateCodeName(Module(), "Command1", "cmdOK");
        failed = watch.calls[failAt - 1];
      }
      const std::string after = Text("Form1");
      EXPECT_TRUE(after == kForm || after == kRenamed) << failed << ":\n" << after;
      EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
      EXPECT_FALSE(dialog->reports.empty()) << failed;  // the failure was reported
      // A Retry of the refused write finishes the rename; Abort and Ignore keep the old text.
      if (failed == "InsertLines" || failed == "DeleteLines") {
        EXPECT_EQ(after, std::string(answer) == "RETRY" ? kRenamed : kForm) << failed;
      }
    }
  }
}

// The IDE takes one final line break as the end of the last line: a module ending in empty
// lines, or in a line without a break, must neither lose a line nor keep its old text beside
// the new, whatever the person answers to a failure on the way.
TEST_F(ControlNameTest, TheLastLinesOfTheModuleAreKeptWhateverItEndsIn) {
  errorsExpected = true;
  const std::string body =
      "Option Explicit\r\nPrivate Sub Command1_Click()\r\n    Command1.Caption = 1\r\nEnd Sub";
  const std::string renamed =
      "Option Explicit\r\nPrivate Sub cmdOK_Click()\r\n    cmdOK.Caption = 1\r\nEnd Sub";
  struct Case {
    const char* what;
    std::string end;  // what follows End Sub in the module's text
  };
  const Case cases[] = {
      {"one empty line", "\r\n"},
      {"three empty lines", "\r\n\r\n\r\n"},
      {"an indented blank line", "\r\n    "},
      {"no line after End Sub", ""},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"", "ABORT", "RETRY", "IGNORE"}) {
      SCOPED_TRACE(std::string(c.what) + ", answer " + answer);
      if (project->VBComponents()->Find("Form1"))
        project->VBComponents()->Remove(project->VBComponents()->Item("Form1"));
      // InsertLines takes a final break as the end of the last line: one more keeps it.
      const auto form = FormWithButton(project, body + c.end + "\r\n");
      ASSERT_EQ(Text("Form1"), body + c.end);
      auto dialog = std::make_shared<AnsweringDialog>(answer);
      gErrorHandler->SetErrorDialog(dialog);
      {
        // The first deletion is refused when an answer is given; none otherwise.
        int deletions = 0;
        vbide::SetCodeModuleWatcher([&](std::string_view member) {
          if (member == "DeleteLines" && *answer && ++deletions == 1)
            vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "refused");
        });
        mControlName::RunUpdateCodeName(Module(), "Command1", "cmdOK");
        vbide::SetCodeModuleWatcher(nullptr);
      }
      const bool done = !*answer || std::string(answer) == "RETRY";
      EXPECT_EQ(Text("Form1"), (done ? renamed : body) + c.end);
      EXPECT_EQ(dialog->reports.size(), *answer ? 1u : 0u);
      if (done) {
        RenameOnDesigner(form, "cmdOK", "Command1");
        mControlName::RunUpdateCodeName(Module(), "cmdOK", "Command1");
        EXPECT_EQ(Text("Form1"), body + c.end);
      }
    }
  }
}

// Modules made of the pieces a form's code holds around a control, each renamed with every call
// into the IDE failing in turn under each answer: the module holds its old text or its new text,
// exactly, and the new text renamed back is the old one, down to the bytes of the saved file.
class RenameProperty : public ControlNameTest {
 protected:
  struct Generated {
    std::string code;                 // the module's text as the IDE gives it
    std::string file;                 // the form file that holds it
    std::vector<std::string> events;  // the control's event procedures in it
    bool hidden = false;              // the file holds attribute lines in its code
  };

  Generated Generate(std::mt19937& rng) {
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    // With the hidden attribute lines that the file holds below declarations, and that the
    // module's text leaves out.
    static const char* const kDeclarations[] = {
        "Option Explicit",
        "Private WithEvents mButton As CommandButton",
        "' Command1 is the OK button",
        "",
        "Private Const Command1Max As Long = 1 ' Command1 ",
        ("' mItems raises Changed when mItems gains an item\r\n"
         "Private WithEvents mItems As CItems\r\nAttribute mItems.VB_VarHelpID = -1"),
        "Private WithEvents mList _\r\n    As CItems\r\nAttribute mList.VB_VarHelpID = -1",
        "Public Enum Kinds\r\n    kCommand1\r\nEnd _\r\nEnum",
        "Private Type Pt\r\n    X As Long\r\nEnd _\r\n    Type",
    };
    struct Header {
      const char* event;  // the event procedure's name, or "" for another procedure
      const char* text;
    };
    static const Header kHeaders[] = {
        {"Command1_Click", "Private Sub Command1_Click()"},
        {"Command1_KeyDown",
         "Private Sub Command1_KeyDown(KeyCode As Integer, _\r\n    Shift As Integer)"},
        {"Command1_MouseUp",
         "Private Sub Command1_MouseUp(Index As Integer, Button As Integer, _\r\n"
         "                             Shift As Integer, X As Single, Y As Single)"},
        {"", "Private Sub Command10_Click()"},
        {"", "Private Sub Form_Load()"},
        {"", "Public Function Command1Text() As String"},
        {"",
         "Public Property Get Value() As Long\r\nAttribute Value.VB_UserMemId = 0\r\n"
         "Attribute Value.VB_Description = \"The value of Command1\""},
        {"",
         "Public Function Total(ByVal a As Long, _\r\n    ByVal b As Long) As Long\r\n"
         "Attribute Total.VB_Description = \"The sum\""},
    };
    static const char* const kBody[] = {
        "    Command1.Caption = \"Go\"",
        "    Set c = Me.Command1",
        "    Set c = Command1",
        "    Call Foo(Command1)",
        "    Command1(Index).Caption = 1",
        "    Me.Command1(0).Enabled = False",
        "    With Command1\r\n        .Caption = \"x\"\r\n    End With",
        "    With Me.Command1\r\n        .Enabled = Not .Enabled\r\n    End With",
        "    MsgBox \"press Command1 now\"",
        "    MsgBox \"Command1\"",
        "    ' Command1 is pressed",
        "    If Command1 Is Nothing Then Exit Sub",
        "Command1.Caption = 1",
        "    Me.Command10.Enabled = Me.Command1.Enabled",
        "    Command1_Click",
        "    Debug.Print Command1 Command1 .Command1.Command1.",
        "",
        "    x = 1: Command1.Visible = True",
    };
    Generated m;
    std::vector<std::string> lines;
    if (pick(8) != 0) {  // an empty module now and then
      for (size_t n = pick(3); n > 0; --n)
        lines.push_back(kDeclarations[pick(std::size(kDeclarations))]);
      std::vector<bool> used(std::size(kHeaders), false);
      for (size_t n = pick(5); n > 0; --n) {
        const size_t h = pick(std::size(kHeaders));
        if (used[h]) continue;  // a procedure once
        used[h] = true;
        if (*kHeaders[h].event) m.events.push_back(kHeaders[h].event);
        if (!lines.empty() && pick(2)) lines.push_back("");
        lines.push_back(kHeaders[h].text);
        for (size_t b = pick(5); b > 0; --b)
          lines.push_back(kBody[pick(std::size(kBody))]);
        const std::string header = kHeaders[h].text;
        lines.push_back(header.find("Function") != std::string::npos   ? "End Function"
                        : header.find("Property") != std::string::npos ? "End Property"
                                                                       : "End Sub");
      }
      for (size_t n = pick(4); n > 0; --n)
        lines.push_back(pick(3) ? "" : "    ");
    }
    std::string fileCode;
    for (size_t k = 0; k < lines.size(); ++k)
      fileCode += (k ? "\r\n" : "") + lines[k];
    // The module's text: the file's code without its attribute lines.
    std::vector<std::string_view> codeLines;
    for (size_t at = 0;;) {
      const size_t end = std::min(fileCode.find("\r\n", at), fileCode.size());
      const std::string_view line(fileCode.data() + at, end - at);
      if (!line.starts_with("Attribute ")) codeLines.push_back(line);
      if (end == fileCode.size()) break;
      at = end + 2;
    }
    for (size_t k = 0; k < codeLines.size(); ++k)
      m.code += std::string(k ? "\r\n" : "") + std::string(codeLines[k]);
    m.hidden = m.code != fileCode;
    // The file's last line has its break or not; an empty last line only shows with one.
    const bool finalBreak = !lines.empty() && (lines.back().empty() || pick(2));
    m.file =
        "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Caption         =   \"Form1\"\r\n"
        "   Begin VB.CommandButton cmdA \r\n      Caption         =   \"Go\"\r\n   End\r\n"
        "End\r\nAttribute VB_Name = \"Form1\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
        "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\n"
        "Attribute VB_Exposed = False\r\n" +
        fileCode + (finalBreak ? "\r\n" : "");
    return m;
  }

  std::shared_ptr<vbide::CodeModule> Load(const Generated& m) {
    if (auto old = project->VBComponents()->Find("Form1")) project->VBComponents()->Remove(old);
    WriteFileBytes(dir.path() / "Form1.frm", m.file);
    return project->VBComponents()->Import((dir.path() / "Form1.frm").string())->CodeModule();
  }

  // The rename back, as the IDE makes it: the control takes its old name, the code follows, and
  // the control takes the new one again, so that the file is the one loaded.
  void RenameBack(const std::shared_ptr<vbide::CodeModule>& module) {
    RenameOnDesigner(project->VBComponents()->Item("Form1"), "cmdA", "Command1");
    mControlName::RunUpdateCodeName(module, "cmdA", "Command1");
    RenameOnDesigner(project->VBComponents()->Item("Form1"), "Command1", "cmdA");
  }

  std::string Saved() {
    project->VBComponents()->Item("Form1")->Export((dir.path() / "Saved.frm").string());
    return ReadFileBytes(dir.path() / "Saved.frm");
  }

  TempDir dir;
};

TEST_F(RenameProperty, EveryFailureLeavesTheOldTextOrTheNewAndRenamingBackRestoresIt) {
  errorsExpected = true;
  std::mt19937 rng(20261215);
  int renamed = 0, rolledBack = 0, savedWithAttributes = 0;
  for (int n = 0; n < 60; ++n) {
    const Generated m = Generate(rng);
    SCOPED_TRACE("module " + std::to_string(n) + ":\n" + m.file);
    const std::string expected =
        mControlName::UpdateCodeNameText(m.code, "Command1", "cmdA", m.events, "Form1");
    const bool hasProcedures = m.code.find("End Sub") != std::string::npos ||
                               m.code.find("End Function") != std::string::npos ||
                               m.code.find("End Property") != std::string::npos;

    // A clean run, counting its calls.
    auto quiet = std::make_shared<AnsweringDialog>("ABORT");
    gErrorHandler->SetErrorDialog(quiet);
    size_t calls = 0;
    {
      auto module = Load(m);
      ASSERT_EQ(Text("Form1"), m.code);
      Watch watch;
      mControlName::RunUpdateCodeName(module, "Command1", "cmdA");
      calls = watch.calls.size();
    }
    ASSERT_EQ(Text("Form1"), hasProcedures ? expected : m.code);
    RenameBack(Module());
    EXPECT_EQ(Text("Form1"), m.code);
    // The IDE writes a break after every line it changed, the last one too.
    if (m.file.ends_with("\r\n")) {
      EXPECT_EQ(Saved(), m.file);
      // Attribute lines in the code, each kept under its declaration through both rewrites.
      savedWithAttributes += m.hidden && hasProcedures && expected != m.code;
    }
    EXPECT_EQ(quiet->reports, std::vector<std::string>{});
    renamed += hasProcedures && expected != m.code;

    for (const char* answer : {"ABORT", "IGNORE", "RETRY"}) {
      for (size_t failAt = 1; failAt <= calls; ++failAt) {
        SCOPED_TRACE(std::string(answer) + " at call " + std::to_string(failAt));
        auto module = Load(m);
        auto dialog = std::make_shared<AnsweringDialog>(answer);
        gErrorHandler->SetErrorDialog(dialog);
        {
          Watch watch(static_cast<int>(failAt));
          mControlName::RunUpdateCodeName(module, "Command1", "cmdA");
        }
        const std::string after = Text("Form1");
        EXPECT_TRUE(after == m.code || after == expected) << after;
        EXPECT_EQ(dialog->reports.size(), 1u);
        EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
        if (after != m.code) {
          gErrorHandler->SetErrorDialog(quiet);
          RenameBack(module);
          EXPECT_EQ(Text("Form1"), m.code);
        } else {
          ++rolledBack;
        }
      }
    }
  }
  // The generator made modules that the rename changes, and failures that it took back.
  EXPECT_GT(renamed, 20);
  EXPECT_GT(rolledBack, 100);
  EXPECT_GT(savedWithAttributes, 10);
}

// frmA's code names frmB's control of the same name; frmB holds no control of the new name, so
// those references stay as they are. The form's own and Me's references follow the rename.
TEST_F(ControlNameTest, AnotherComponentsControlOfTheSameNameIsLeftAlone) {
  const std::string code =
      "Option Explicit\r\n"
      "Private Sub Frame1_DragDrop(Source As Control, X As Single, Y As Single)\r\n"
      "    frmB.Frame1.Enabled = True\r\n"
      "    Me.Frame1.Enabled = False\r\n"
      "    frmA.Frame1.Visible = FRMB.Frame1.Visible\r\n"
      "    Set f = frmB.Frame1\r\n"
      "    Set g = modShared.Frame1\r\n"
      "End Sub";
  const std::string renamed =
      "Option Explicit\r\n"
      "Private Sub fraMain_DragDrop(Source As Control, X As Single, Y As Single)\r\n"
      "    frmB.Frame1.Enabled = True\r\n"
      "    Me.fraMain.Enabled = False\r\n"
      "    frmA.fraMain.Visible = FRMB.Frame1.Visible\r\n"
      "    Set f = frmB.Frame1\r\n"
      "    Set g = modShared.Frame1\r\n"
      "End Sub";
  auto a = AddComponent(vbide::vbext_ct_VBForm, "frmA", code);
  a->Designer()->VBControls()->Add("VB.Frame")->Rename("fraMain");
  auto b = AddComponent(vbide::vbext_ct_VBForm, "frmB", "Private Sub Frame1_Click()\r\nEnd Sub");
  b->Designer()->VBControls()->Add("VB.Frame");
  AddComponent(vbide::vbext_ct_StdModule, "modShared", "Public Frame1 As Object");
  mControlName::RunUpdateCodeName(a->CodeModule(), "Frame1", "fraMain");
  EXPECT_EQ(Text("frmA"), renamed);
  EXPECT_EQ(Text("frmB"), "Private Sub Frame1_Click()\r\nEnd Sub");
  RenameOnDesigner(a, "fraMain", "Frame1");
  mControlName::RunUpdateCodeName(a->CodeModule(), "fraMain", "Frame1");
  EXPECT_EQ(Text("frmA"), code);
}

// VB refuses a line longer than 1023 characters. A rename that would make one is refused with a
// message naming the component and the line, and the module keeps every byte; up to 1023 it
// goes through. Text1 to txtName1 makes a line 3 characters longer, txtNm keeps its length.
TEST_F(ControlNameTest, ARenameThatWouldMakeALineLongerThan1023CharactersIsRefused) {
  struct Case {
    const char* what;
    size_t length;  // of the line before the rename
    const char* newName;
    bool refused;
  };
  const Case cases[] = {
      {"1019 to 1022", 1019, "txtName1", false}, {"1020 to 1023", 1020, "txtName1", false},
      {"1021 to 1024", 1021, "txtName1", true},  {"1023 to 1026", 1023, "txtName1", true},
      {"1023 kept", 1023, "txtNm", false},
  };
  // A statement and a comment of `length` characters, each holding the name once.
  const auto statement = [](size_t length) {
    const std::string head = "    x = \"", tail = "\" & Text1.Text";
    return head + std::string(length - head.size() - tail.size(), 'x') + tail;
  };
  const auto comment = [](size_t length) {
    const std::string head = "    ' see Text1 ";
    return head + std::string(length - head.size(), 'y');
  };
  for (const auto& line : {std::function<std::string(size_t)>(statement),
                           std::function<std::string(size_t)>(comment)}) {
    for (const Case& c : cases) {
      const std::string code = "Option Explicit\r\nPrivate Sub Text1_Change()\r\n    x = 1\r\n" +
                               line(c.length) + "\r\nEnd Sub";
      SCOPED_TRACE(std::string(c.what) + ": " + code.substr(0, 80));
      ASSERT_EQ(line(c.length).size(), c.length);
      auto form = AddComponent(vbide::vbext_ct_VBForm, "frmLong", code);
      form->Designer()->VBControls()->Add("VB.TextBox")->Rename(c.newName);
      const size_t shown = Warnings().size();
      Watch watch;
      mControlName::RunUpdateCodeName(form->CodeModule(), "Text1", c.newName);
      if (c.refused) {
        EXPECT_EQ(Text("frmLong"), code);
        EXPECT_EQ(watch.Edits(), 0);
        ASSERT_EQ(Warnings().size(), shown + 1);
        EXPECT_EQ(Warnings().back(),
                  "frmLong, line 4: with the name " + std::string(c.newName) +
                      " the line would be longer than 1023 characters. The code was left as it "
                      "was.");
      } else {
        EXPECT_EQ(Warnings().size(), shown);
        const std::string written = Text("frmLong");
        EXPECT_NE(written, code);
        EXPECT_EQ(form->CodeModule()->Lines(4, 1).size(),
                  c.length + std::string(c.newName).size() - 5);
        EXPECT_NE(written.find("Private Sub " + std::string(c.newName) + "_Change()"),
                  std::string::npos);
      }
      project->VBComponents()->Remove(form);
    }
  }
}

// While other members of a control array keep the old name, the array's code is theirs: the
// update leaves it. Once the last member is renamed, the code follows.
TEST_F(ControlNameTest, TheCodeOfAControlArrayFollowsOnlyItsLastMember) {
  const std::string code =
      "Private Sub TXTAMT_Change(Index As Integer)\r\n    txtAmt(Index).Tag = 1\r\n"
      "    Me.txtAmt(1).Text = \"\"\r\nEnd Sub";
  auto form = AddComponent(vbide::vbext_ct_VBForm, "frmPOS", code);
  std::vector<std::shared_ptr<vbide::VBControl>> members;
  for (int i = 0; i < 3; ++i) {
    members.push_back(form->Designer()->VBControls()->Add("VB.TextBox"));
    members.back()->Properties()->Item("Index")->SetValue(vb::Variant(i));
    members.back()->Rename("txtAmt");
  }
  for (int i : {1, 0}) {
    members[static_cast<size_t>(i)]->Rename("txtTax");
    Watch watch;
    mControlName::RunUpdateCodeName(form->CodeModule(), "txtAmt", "txtTax");
    EXPECT_EQ(watch.Edits(), 0);
    EXPECT_EQ(Text("frmPOS"), code);
    // The array's lines are listed for the renamed member, its handler in another case too.
    std::vector<std::string> written;
    for (const auto& use : mControlName::UsesLeft(form, "txtAmt", "txtTax"))
      written.push_back(std::to_string(use.line) + ":" + use.written + (use.call ? " call" : ""));
    EXPECT_EQ(written,
              (std::vector<std::string>{"1:TXTAMT_Change call", "2:txtAmt", "3:Me.txtAmt"}));
  }
  members[2]->Rename("txtTax");
  mControlName::RunUpdateCodeName(form->CodeModule(), "txtAmt", "txtTax");
  EXPECT_EQ(Text("frmPOS"),
            "Private Sub txtTax_Change(Index As Integer)\r\n    txtAmt(Index).Tag = 1\r\n"
            "    Me.txtAmt(1).Text = \"\"\r\nEnd Sub");
  // A rename that changes only the letter case is no other name.
  members[0]->Rename("TXTTAX");
  mControlName::RunUpdateCodeName(form->CodeModule(), "txtTax", "TXTTAX");
  EXPECT_NE(Text("frmPOS").find("Private Sub TXTTAX_Change("), std::string::npos);
}

// VB binds a handler to its control in any letter case: the handler and its calls in the form
// follow the rename, the new name as given and the rest as written, and a call from another
// component by the old name, in any case, is listed. Renamed back, the handler takes the
// control's own case.
TEST_F(ControlNameTest, AHandlerInAnotherLetterCaseFollowsItsControl) {
  const std::string code =
      "Private Sub tlbbotoes_ButtonClick(ByVal Button As Object)\r\n"
      "    If Button.Key = \"sair\" Then Unload Me\r\nEnd Sub\r\n"
      "Private Sub Form_Load()\r\n    TLBBOTOES_ButtonClick Nothing\r\n"
      "    tlbBotoes.Enabled = True\r\nEnd Sub";
  auto form = AddComponent(vbide::vbext_ct_VBForm, "frmMain", code);
  auto bar = form->Designer()->VBControls()->Add("VB.PictureBox");
  bar->Rename("tlbBotoes");
  AddComponent(vbide::vbext_ct_StdModule, "modMain",
               "Sub Go()\r\n    frmMain.tlbbotoes_ButtonClick Nothing\r\nEnd Sub");
  bar->Rename("tbrBotoes");
  mControlName::RunUpdateCodeName(form->CodeModule(), "tlbBotoes", "tbrBotoes");
  EXPECT_EQ(Text("frmMain"),
            "Private Sub tbrBotoes_ButtonClick(ByVal Button As Object)\r\n"
            "    If Button.Key = \"sair\" Then Unload Me\r\nEnd Sub\r\n"
            "Private Sub Form_Load()\r\n    tbrBotoes_ButtonClick Nothing\r\n"
            "    tbrBotoes.Enabled = True\r\nEnd Sub");
  std::vector<std::string> described;
  for (const auto& use : mControlName::UsesLeft(form, "tlbBotoes", "tbrBotoes"))
    described.push_back(mControlName::Described(use));
  EXPECT_EQ(described, std::vector<std::string>{
                           "modMain, line 2: frmMain.tlbbotoes_ButtonClick, the old name of the "
                           "control's event procedure, is still in the code: "
                           "frmMain.tlbbotoes_ButtonClick Nothing"});
  bar->Rename("tlbBotoes");
  mControlName::RunUpdateCodeName(form->CodeModule(), "tbrBotoes", "tlbBotoes");
  EXPECT_EQ(Text("frmMain"),
            "Private Sub tlbBotoes_ButtonClick(ByVal Button As Object)\r\n"
            "    If Button.Key = \"sair\" Then Unload Me\r\nEnd Sub\r\n"
            "Private Sub Form_Load()\r\n    tlbBotoes_ButtonClick Nothing\r\n"
            "    tlbBotoes.Enabled = True\r\nEnd Sub");
}

// The lines that still name a renamed control by its old name, in its form and in the project's
// other components, each quoted as the line writes it; the calls of its event procedures by their
// old names from other components; in the order of the project and of the lines.
TEST_F(ControlNameTest, TheUsesLeftAreTheFormsOwnAndTheOtherComponentsLines) {
  auto form = AddComponent(vbide::vbext_ct_VBForm, "frmSearch",
                           "Private Sub cmdFind_Click()\r\n    Call Show(cmdFind)\r\n"
                           "    Me!cmdFind.Caption = \"x\"\r\n    rs.cmdFind = 1\r\nEnd Sub\r\n"
                           "Private Sub cmdFind_GotFocus()\r\nEnd Sub");
  form->Designer()->VBControls()->Add("VB.CommandButton")->Rename("cmdFind");
  AddComponent(vbide::vbext_ct_StdModule, "modSearch",
               "Sub Go()\r\n    frmSearch.cmdFind_Click\r\n    Call FRMSEARCH.cmdFind_Click 0\r\n"
               "    With frmSearch\r\n        .cmdFind.Enabled = True\r\n    End With\r\n"
               "    frmSearch![cmdFind].Top = 0\r\n    frmOther.cmdFind_Click\r\n"
               "    x = cmdFind_Click\r\n    frmSearch.cmdFind_GotFocus\r\nEnd Sub");
  AddComponent(vbide::vbext_ct_ClassModule, "CItem",
               "Sub A()\r\n    frmSearch.cmdFind.Tag = 1\r\nEnd Sub");
  // The button takes the new name, and the code follows it.
  form->Designer()->VBControls()->All().front()->Rename("cmdGo");
  auto module = form->CodeModule();
  mControlName::RunUpdateCodeName(module, "cmdFind", "cmdGo");
  ASSERT_EQ(module->Lines(1, 1), "Private Sub cmdGo_Click()");
  std::vector<std::string> described;
  for (const auto& use : mControlName::UsesLeft(form, "cmdFind", "cmdGo"))
    described.push_back(mControlName::Described(use));
  const std::string old = ", the control's old name, is still in the code: ";
  const std::string call =
      ", the old name of the control's event procedure, is still in the code: ";
  EXPECT_EQ(
      described,
      (std::vector<std::string>{
          "frmSearch, line 2: cmdFind" + old + "Call Show(cmdFind)",
          "frmSearch, line 3: Me!cmdFind" + old + "Me!cmdFind.Caption = \"x\"",
          "modSearch, line 2: frmSearch.cmdFind_Click" + call + "frmSearch.cmdFind_Click",
          "modSearch, line 3: FRMSEARCH.cmdFind_Click" + call + "Call FRMSEARCH.cmdFind_Click 0",
          "modSearch, line 5: .cmdFind" + old + ".cmdFind.Enabled = True",
          "modSearch, line 7: frmSearch![cmdFind]" + old + "frmSearch![cmdFind].Top = 0",
          "modSearch, line 10: frmSearch.cmdFind_GotFocus" + call + "frmSearch.cmdFind_GotFocus",
          "CItem, line 2: frmSearch.cmdFind" + old + "frmSearch.cmdFind.Tag = 1",
      }));
  // A name VB reads as the same leaves nothing to list.
  EXPECT_TRUE(mControlName::UsesLeft(form, "cmdGo", "CMDGO").empty());
}

// A user control's code calls it UserControl; its own name there is no object of the code's.
TEST_F(ControlNameTest, AUserControlsCodeCallsItUserControl) {
  const std::string code =
      "Private Sub Text1_Change()\r\n    UserControl.Text1.Top = 0\r\n"
      "    ucBox.Text1.Top = 0\r\n    With UserControl\r\n        .Text1.Left = 0\r\n"
      "    End With\r\nEnd Sub";
  auto box = AddComponent(vbide::vbext_ct_UserControl, "ucBox", code);
  box->Designer()->VBControls()->Add("VB.TextBox")->Rename("txtA");
  mControlName::RunUpdateCodeName(box->CodeModule(), "Text1", "txtA");
  EXPECT_EQ(Text("ucBox"),
            "Private Sub txtA_Change()\r\n    UserControl.txtA.Top = 0\r\n"
            "    ucBox.Text1.Top = 0\r\n    With UserControl\r\n        .txtA.Left = 0\r\n"
            "    End With\r\nEnd Sub");
}

TEST_F(ControlNameTest, OnlyTheModuleGivenIsRewritten) {
  FormWithButton(project, kForm);
  auto other = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  auto twin = FormWithButton(other, kForm);
  mControlName::RunUpdateCodeName(twin->CodeModule(), "Command1", "cmdOK");
  EXPECT_EQ(twin->CodeModule()->Lines(1, twin->CodeModule()->CountOfLines()), kRenamed);
  EXPECT_EQ(Text("Form1"), kForm);
}

}  // namespace
}  // namespace zazav::test
