// The code update after a control rename at the IDE's edge: what it writes into a form's module,
// and that no failure of the IDE on the way can lose or double the code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builders/control_name.h"
#include "builders_fixture.h"
#include "platform/vb/error.h"
#include "platform/vbide/module_faults.h"
#include "runtime/error_handler.h"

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
// cmdOK, as the IDE holds them when the rename event arrives.
std::shared_ptr<vbide::VBComponent> FormWithButton(const std::shared_ptr<vbide::VBProject>& p,
                                                   const std::string& code) {
  auto c = p->VBComponents()->Add(vbide::vbext_ct_VBForm);
  c->SetName("Form1");
  auto m = c->CodeModule();
  if (m->CountOfLines()) m->DeleteLines(1, m->CountOfLines());
  if (!code.empty()) m->InsertLines(1, code);
  c->Designer()->VBControls()->Add("VB.CommandButton")->Rename("cmdOK");
  return c;
}

class ControlNameTest : public BuilderTest {
 protected:
  std::shared_ptr<vbide::CodeModule> Module(const std::string& name = "Form1") {
    return project->VBComponents()->Item(name)->CodeModule();
  }
};

TEST_F(ControlNameTest, RenamesTheEventProceduresAndReferencesOfTheForm) {
  FormWithButton(project, kForm);
  mControlName::RunUpdateCodeName(Module(), "Command1", "cmdOK");
  EXPECT_EQ(Text("Form1"), kRenamed);
  mControlName::RunUpdateCodeName(Module(), "cmdOK", "Command1");
  EXPECT_EQ(Text("Form1"), kForm);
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
