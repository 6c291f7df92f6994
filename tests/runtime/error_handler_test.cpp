/*
 * Checks CErrorHandler and the guards built on it. The fixture fixes the clock, installs a
 * scripted person that answers message boxes, works inside a temporary folder so relative log
 * files land there, and installs a global handler with a fake dialog and a fake event log. The
 * first tests cover report text, the action bits, log and trace files, and the validation of
 * settings. The later tests drive ProcGuard, MsgBoxGuard and the quiet helpers through nested
 * calls, checking which steps rerun, are skipped or end a procedure, and what stays on the call
 * stack.
 */
#include "runtime/error_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "platform/vb/datetime.h"
#include "platform/vb/person.h"
#include "runtime/proc_guard.h"
#include "test_support.h"

namespace zazav {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Records each report, runs whileShown while the dialog is "open" to simulate reentry or a failing
// dialog, then answers from a queue. An empty queue answers "".
class FakeDialog : public IErrorDialog {
 public:
  std::vector<std::string> answers;
  std::vector<std::string> reports;
  std::function<void()> whileShown;
  std::string Show(const std::string& report, const std::string&) override {
    reports.push_back(report);
    if (whileShown) whileShown();
    std::string a = answers.empty() ? "" : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  }
};

class FakeEventLog : public IEventLog {
 public:
  std::vector<std::string> entries;
  void WriteError(const std::string& report) override { entries.push_back(report); }
};

class ErrorServiceTest : public ::testing::Test {
 protected:
  // The fixed clock makes every stamp equal kStamp, and the new working folder keeps names such as
  // Error Log.txt inside the temporary folder.
  void SetUp() override {
    oldClock_ = vb::SetClock(std::make_shared<vb::FixedClock>(vb::DateTime(2026, 3, 4, 15, 7, 9)));
    person_ = std::make_shared<vb::ScriptedPerson>();
    vb::SetPerson(person_);
    fs::current_path(dir_.path());
    // The guards reach the service through gErrorHandler; a later test resets it to show what
    // happens without one.
    gErrorHandler = std::make_shared<CErrorHandler>();
    gErrorHandler->SetErrorDialog(dialog_);
    gErrorHandler->SetEventLog(eventLog_);
  }
  void TearDown() override {
    gErrorHandler.reset();
    vb::SetClock(oldClock_);
  }

  test::TempDir dir_;
  std::shared_ptr<vb::Clock> oldClock_;
  std::shared_ptr<vb::ScriptedPerson> person_;
  std::shared_ptr<FakeDialog> dialog_ = std::make_shared<FakeDialog>();
  std::shared_ptr<FakeEventLog> eventLog_ = std::make_shared<FakeEventLog>();
};

// The fixed clock's moment as reports and traces write it: date, a spaced dash, then 12-hour time
// with seconds.
const char* kStamp = "3/4/2026 - 3:07:09 PM";

TEST_F(ErrorServiceTest, ReportIsByteExact) {
  CErrorHandler& h = *gErrorHandler;
  h.CallStackEnabled(true);
  // Empty stack: the report ends with the heading and its line break.
  EXPECT_EQ(h.BuildReport("", 5, "Invalid procedure call or argument", 0),
            std::string(kStamp) +
                "\r\n\tError: 5, (Invalid procedure call or argument)\r\n\tin Unknown at line "
                "0\r\n\r\nThe call stack is:\r\n");

  // With three entries, the location is the top entry. The stack is listed from top to bottom,
  // each line indented by 20 spaces with the argument text inside the brackets, and there is no
  // line break after the last line.
  h.CallStackPush("ZazavUV6.Connect.Start", "");
  h.CallStackPush("ZazavUV6.mFunctions.AllNameProcedures", "");
  h.CallStackPush("ZazavUV6.mFunctions.ReturnTypeProcedure", "x");
  const std::string pad(20, ' ');
  EXPECT_EQ(h.BuildReport("", vb::ClassError(0x800443FC), "CErrorHandler component failure", 40),
            std::string(kStamp) +
                "\r\n\tError: -2147204100, (CErrorHandler component failure)\r\n"
                "\tin ZazavUV6.mFunctions.ReturnTypeProcedure at line 40\r\n\r\n"
                "The call stack is:\r\n" +
                pad + "ZazavUV6.mFunctions.ReturnTypeProcedure(x)\r\n" + pad +
                "ZazavUV6.mFunctions.AllNameProcedures()\r\n" + pad + "ZazavUV6.Connect.Start()");

  // Without the call stack the location is "Unknown", yet every entry is still listed.
  h.CallStackEnabled(false);
  const std::string r = h.BuildReport("", vb::ClassError(0x8004427E), "x", 7);
  EXPECT_NE(r.find("\tError: -2147204482, (x)\r\n\tin Unknown at line 7\r\n"), std::string::npos);
  EXPECT_NE(r.find(pad + "ZazavUV6.Connect.Start()"), std::string::npos);
  // A named procedure wins over the stack.
  EXPECT_NE(h.BuildReport("Mine", 1, "x", 1).find("\tin Mine at line 1"), std::string::npos);
}

TEST_F(ErrorServiceTest, ActionBitsRunInOrderAndTheLastQuestionDecides) {
  struct Case {
    int32_t actions;
    int msgBox;          // scripted message-box answer, 0 when none is expected
    const char* dialog;  // scripted dialog answer, nullptr when none is expected
    int32_t answer;
    bool logged, eventLogged;
  };
  // Bit 1 asks through a message box, bit 2 appends to Error Log.txt, bit 4 writes the event log
  // and bit 8 asks through the dialog. Retry answers 1, Ignore 2 and Abort 0, and with no question
  // asked the answer is 0. With 9 and 15 both questions are asked and the dialog's answer is
  // returned. The dialog answers "" and "retry" both give 2, as IGNORE does.
  const Case cases[] = {
      {2, 0, nullptr, 0, true, false},
      {4, 0, nullptr, 0, false, true},
      {6, 0, nullptr, 0, true, true},
      {1, vb::vbRetry, nullptr, 1, false, false},
      {1, vb::vbIgnore, nullptr, 2, false, false},
      {1, vb::vbAbort, nullptr, 0, false, false},
      {8, 0, "RETRY", 1, false, false},
      {8, 0, "", 2, false, false},       // closed through the close box
      {8, 0, "retry", 2, false, false},  // the comparison is exact
      {9, vb::vbRetry, "ABORT", 0, false, false},
      {15, vb::vbAbort, "IGNORE", 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actions);
    std::error_code ec;
    // Each case starts without a log file, so exists reflects this case alone.
    fs::remove("Error Log.txt", ec);
    // A fresh person per case keeps the message-box counts separate.
    auto person = std::make_shared<vb::ScriptedPerson>();
    vb::SetPerson(person);
    if (c.msgBox) person->AnswerMsgBox(c.msgBox);
    if (c.dialog) dialog_->answers = {c.dialog};
    dialog_->reports.clear();
    eventLog_->entries.clear();
    CErrorHandler& h = *gErrorHandler;
    h.ErrorHandlerActions(c.actions);
    EXPECT_EQ(h.HandleError("", vb::VbError(9), 30), c.answer);
    EXPECT_EQ(fs::exists("Error Log.txt"), c.logged);
    EXPECT_EQ(eventLog_->entries.size(), c.eventLogged ? 1u : 0u);
    EXPECT_EQ(person->EventsOfKind("MsgBox").size(), c.msgBox ? 1u : 0u);
    EXPECT_EQ(dialog_->reports.size(), c.dialog ? 1u : 0u);
    // Whatever the actions, the handler keeps the error's number, line and standard VB
    // description.
    EXPECT_EQ(h.ErrorNumber(), 9);
    EXPECT_EQ(h.ErrorLine(), 30);
    EXPECT_EQ(h.ErrorDescription(), "Subscript out of range");
  }
}

TEST_F(ErrorServiceTest, LogRecordsAppendWithoutSeparator) {
  CErrorHandler& h = *gErrorHandler;
  // Tracing flag 2 writes an entry line on each push and an exit line on each pop.
  h.Init(2, "errors.txt", true, true, 2, "trace.txt");
  h.CallStackPush("ZazavUV6.A.B", "");
  h.HandleError("", vb::VbError(5), 10);
  h.HandleError("", vb::VbError(6), 20);
  const std::string one = h.BuildReport("", 5, "Invalid procedure call or argument", 10);
  const std::string two = h.BuildReport("", 6, "Overflow", 20);
  // Each record is the whole report followed by one CR LF, with no blank line between records.
  EXPECT_EQ(ReadFileBytes("errors.txt"), one + "\r\n" + two + "\r\n");
  h.CallStackPop();
  h.CallStackPop();  // empty: nothing happens, nothing is traced
  EXPECT_EQ(ReadFileBytes("trace.txt"), std::string(kStamp) +
                                            " --- Entered routine: ZazavUV6.A.B\r\n" + kStamp +
                                            " --- Exited routine: ZazavUV6.A.B\r\n");
  // Tracing flag 1 writes nothing.
  h.TracingFlags(1);
  h.TracingLogFile("trace1.txt");
  h.CallStackPush("x", "");
  EXPECT_FALSE(fs::exists("trace1.txt"));
}

TEST_F(ErrorServiceTest, ATracingLogThatCannotBeWrittenLeavesNoStaleEntry) {
  CErrorHandler& h = *gErrorHandler;
  h.Init(8, "Error Log.txt", true, true, 2, "no such folder/trace.txt");
  // The push adds its entry, then fails to trace it; the pop removes it, then fails to trace.
  EXPECT_THROW(h.CallStackPush("ZazavUV6.A.B", ""), vb::VbError);
  EXPECT_EQ(h.CallStackCount(), 1u);
  EXPECT_THROW(h.CallStackPop(), vb::VbError);
  EXPECT_EQ(h.CallStackCount(), 0u);
}

TEST_F(ErrorServiceTest, InitAndPropertiesValidate) {
  CErrorHandler& h = *gErrorHandler;
  // Init stores the actions before it rejects the empty file name, so 8 sticks while every other
  // setting keeps its default.
  try {
    h.Init(8, "", true, false, 2, "Tracing Log.txt");
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::ClassError(0x800443F9));
    EXPECT_EQ(e.Description(), "Invalid file name");
    EXPECT_EQ(e.Source(), "ZazavUV6.CErrorHandler");
  }
  EXPECT_EQ(h.ErrorHandlerActions(), 8);
  EXPECT_EQ(h.ErrorLogFile(), "Error Log.txt");
  EXPECT_FALSE(h.CallStackEnabled());
  EXPECT_EQ(h.TracingFlags(), 0);
  // 0 and 16 lie outside the four action bits; each is refused and 8 stays.
  for (int32_t bad : {0, 16}) {
    EXPECT_THROW(h.ErrorHandlerActions(bad), vb::VbError);
    EXPECT_EQ(h.ErrorHandlerActions(), 8);
  }
  // Tracing flag 4 and an empty trace file name are refused as well.
  EXPECT_THROW(h.TracingFlags(4), vb::VbError);
  EXPECT_THROW(h.TracingLogFile(""), vb::VbError);
  // The stack: push works without CallStackEnabled, clear does not.
  h.CallStackPush("a", "");
  h.CallStackClear();
  EXPECT_EQ(h.CallStackCount(), 1u);
}

TEST_F(ErrorServiceTest, UnwritableLogFailsAsComponentFailure) {
  CErrorHandler& h = *gErrorHandler;
  h.Init(2, (dir_.path() / "missing" / "log.txt").string(), true, false, 2, "t.txt");
  try {
    h.HandleError("", vb::VbError(5), 1);
    FAIL();
  } catch (const vb::VbError& e) {
    // The same number that ClassError(0x800443FC) gives in the report test.
    EXPECT_EQ(e.Number(), -2147204100);
    EXPECT_EQ(e.Description(), "CErrorHandler component failure");
  }
}

TEST_F(ErrorServiceTest, ReportDuringTheDialogFallsBackToTheMessageBox) {
  CErrorHandler& h = *gErrorHandler;
  h.Init(8, "Error Log.txt", true, false, 2, "Tracing Log.txt");
  person_->AnswerMsgBox(vb::vbRetry);
  int32_t inner = -1;
  dialog_->answers = {"IGNORE"};
  dialog_->whileShown = [&] { inner = h.HandleError("", vb::VbError(6), 2); };
  // While the dialog is open, the nested error is asked through the message box, which answers
  // Retry (1). The outer call then returns the dialog's IGNORE (2), and only one dialog is shown.
  EXPECT_EQ(h.HandleError("", vb::VbError(5), 1), 2);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(dialog_->reports.size(), 1u);
  EXPECT_EQ(person_->EventsOfKind("MsgBox").size(), 1u);
}

// --- the procedure conventions -------------------------------------------------------------

struct Trail {
  // Records which steps ran, in order.
  std::vector<std::string> steps;
};

// Step 10 raises error 13 while failures is above zero and counts it down, so a retried step
// eventually succeeds. When Step returns false the procedure must end at once. Reports name this
// procedure ZazavUV6.mTest.Inner.
void Inner(Trail& t, int& failures) {
  ProcGuard proc("mTest", "Inner");
  if (!proc.Step(10, [&] {
        t.steps.push_back("inner10");
        if (failures > 0) {
          --failures;
          vb::Raise(13);
        }
      }))
    return;
  if (!proc.Step(20, [&] { t.steps.push_back("inner20"); })) return;
}

// Outer's step 10 calls Inner, so a failure that escapes Inner is caught and reported by Outer's
// own guard.
void Outer(Trail& t, int& failures) {
  ProcGuard proc("mTest", "Outer");
  if (!proc.Step(10, [&] { Inner(t, failures); })) return;
  if (!proc.Step(20, [&] { t.steps.push_back("outer20"); })) return;
}

class ConventionTest : public ErrorServiceTest {
 protected:
  void SetUp() override {
    ErrorServiceTest::SetUp();
    // Actions 1 make every failure ask through the message box, answered from the person's queue.
    gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");
  }
};

TEST_F(ConventionTest, RetryRunsTheStepAgainUntilTheAnswerChanges) {
  Trail t;
  int failures = 3;
  person_->AnswerMsgBox(vb::vbRetry);
  person_->AnswerMsgBox(vb::vbRetry);
  person_->AnswerMsgBox(vb::vbRetry);
  // Three failures and three Retry answers make step 10 run four times; the fourth run succeeds
  // and both procedures finish. The report shows Inner's location with Outer listed beneath it.
  Outer(t, failures);
  EXPECT_EQ(t.steps, (std::vector<std::string>{"inner10", "inner10", "inner10", "inner10",
                                               "inner20", "outer20"}));
  const auto boxes = person_->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NE(boxes[0].text.find("\tin ZazavUV6.mTest.Inner at line 10\r\n"), std::string::npos);
  EXPECT_NE(boxes[0].text.find(std::string(20, ' ') + "ZazavUV6.mTest.Outer()"), std::string::npos);
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

TEST_F(ConventionTest, AbortReturnsNormallyAndTheCallerContinues) {
  Trail t;
  int failures = 1;
  person_->AnswerMsgBox(vb::vbAbort);
  gErrorHandler->CallStackPush("ZazavUV6.Host.Caller", "");
  Outer(t, failures);
  // Abort ends Inner before inner20, yet Outer's step 10 counts as done, so outer20 still runs.
  EXPECT_EQ(t.steps, (std::vector<std::string>{"inner10", "outer20"}));
  // The abort cleared the whole stack; the later pops found it empty.
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

TEST_F(ConventionTest, AbortWithoutCallStackLeavesTheEntryAndCallersPopAbove) {
  gErrorHandler->CallStackEnabled(false);
  Trail t;
  int failures = 1;
  person_->AnswerMsgBox(vb::vbAbort);
  gErrorHandler->CallStackPush("ZazavUV6.Host.Caller", "");
  Outer(t, failures);
  // Inner's entry stayed; Outer's pop removed it instead of its own.
  EXPECT_EQ(gErrorHandler->CallStackCount(), 2u);
  EXPECT_EQ(gErrorHandler->CallStackTop(), "ZazavUV6.mTest.Outer");
}

TEST_F(ConventionTest, IgnoreSkipsOneStep) {
  Trail t;
  int failures = 1;
  person_->AnswerMsgBox(vb::vbIgnore);
  Outer(t, failures);
  EXPECT_EQ(t.steps, (std::vector<std::string>{"inner10", "inner20", "outer20"}));
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

TEST_F(ConventionTest, AnExitTraceThatCannotBeWrittenIsReportedAndPopsOnce) {
  // Tracing into a folder that does not exist: the entry trace and the exit trace both fail,
  // and both are reported. Whatever the answer to the exit's report, the caller's entry stays.
  for (const int exitAnswer : {vb::vbIgnore, vb::vbRetry, vb::vbAbort}) {
    SCOPED_TRACE(exitAnswer);
    gErrorHandler->CallStackClear();
    gErrorHandler->Init(1, "Error Log.txt", true, true, 2, "no such folder/trace.txt");
    person_ = std::make_shared<vb::ScriptedPerson>();
    vb::SetPerson(person_);
    // Answers are queued in order: Ignore for Inner's failed entry trace, then exitAnswer for its
    // failed exit trace. The third answer is spare, since exactly two boxes must appear.
    person_->AnswerMsgBox(vb::vbIgnore);
    person_->AnswerMsgBox(exitAnswer);
    person_->AnswerMsgBox(vb::vbIgnore);
    try {
      gErrorHandler->CallStackPush("ZazavUV6.Host.Caller", "");
    } catch (const vb::VbError&) {
      // The caller's own entry trace fails too; its entry is on the stack all the same.
    }
    Trail t;
    int failures = 0;
    Inner(t, failures);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"inner10", "inner20"}));
    const auto boxes = person_->EventsOfKind("MsgBox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("in ZazavUV6.mTest.Inner at line 0"), std::string::npos);
    EXPECT_NE(boxes[1].text.find("at line 0"), std::string::npos);
    // After Abort the stack is empty; after Ignore or Retry only the caller's entry remains, so
    // Inner's exit popped once.
    if (exitAnswer == vb::vbAbort) {
      EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
    } else {
      ASSERT_EQ(gErrorHandler->CallStackCount(), 1u);
      EXPECT_EQ(gErrorHandler->CallStackTop(), "ZazavUV6.Host.Caller");
    }
  }
}

TEST_F(ConventionTest, FailureInsideHandleErrorReachesTheCaller) {
  // Bit 2 with a log in a folder that does not exist: HandleError itself fails. Inner ends at
  // once without popping; Outer's step reports that failure through the message box.
  gErrorHandler->Init(3, (dir_.path() / "none" / "log.txt").string(), true, false, 2, "t.txt");
  Trail t;
  int failures = 1;
  EXPECT_THROW(Outer(t, failures), vb::VbError);
  EXPECT_EQ(t.steps, (std::vector<std::string>{"inner10"}));
  // Every level failed the same way, so the failure reached the top, entries left in place.
  EXPECT_EQ(gErrorHandler->CallStackCount(), 2u);
}

TEST_F(ConventionTest, CallerReportsTheCalleesEscapedFailure) {
  // Only the innermost report fails (its dialog throws); the caller's report succeeds.
  gErrorHandler->Init(8, "Error Log.txt", true, false, 2, "t.txt");
  int calls = 0;
  dialog_->answers = {"IGNORE", "IGNORE"};
  dialog_->whileShown = [&] {
    // The first show records its report and then throws before it takes an answer, so the queue's
    // first IGNORE goes to the second show, Outer's report of the escaped failure.
    if (++calls == 1) throw std::runtime_error("dialog failed");
  };
  Trail t;
  int failures = 1;
  Outer(t, failures);
  // Inner stopped at its failure without reaching inner20; Outer ignored the reported failure and
  // went on to step 20.
  EXPECT_EQ(t.steps, (std::vector<std::string>{"inner10", "outer20"}));
  ASSERT_EQ(dialog_->reports.size(), 2u);
  // The second report carries the handler's own failure, and its location is still Inner's step
  // 10.
  EXPECT_NE(dialog_->reports[1].find("Error: -2147204100, (CErrorHandler component failure)"),
            std::string::npos);
  EXPECT_NE(dialog_->reports[1].find("in ZazavUV6.mTest.Inner at line 10"), std::string::npos);
}

TEST_F(ConventionTest, MissingServiceRaisesObjectNotSet) {
  gErrorHandler.reset();
  Trail t;
  int failures = 0;
  try {
    Outer(t, failures);
    FAIL();
  } catch (const vb::VbError& e) {
    // 91 is the number whose text the next test shows: object variable not set.
    EXPECT_EQ(e.Number(), 91);
  }
}

TEST_F(ConventionTest, MessageBoxConventionReportsAndGoesOn) {
  person_->AnswerMsgBox(vb::vbOK);
  std::vector<int> ran;
  // MsgBoxGuard reports a failed step in an OK-only box, as the error text, a CR LF and the
  // location with the line, and then runs the next step. The call stack stays empty even while the
  // guard is alive.
  MsgBoxGuard g(SubsystemWord::ViduzAZI, "mHooks", "OnKeyUp");
  g.Step(10, [&] { vb::Raise(91); });
  g.Step(20, [&] { ran.push_back(20); });
  EXPECT_EQ(ran, std::vector<int>{20});
  const auto boxes = person_->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Object variable or With block variable not set\r\nin ViduzAZI.mHooks.OnKeyUp at "
            "line 10");
  EXPECT_EQ(boxes[0].buttons, vb::vbOKOnly);
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
  // The location joins the subsystem word, module and procedure with dots.
  EXPECT_EQ(
      MsgBoxGuard(SubsystemWord::QuarnCode, "Connect", "ctrVBProjectsEvents_ItemAdded").Location(),
      "QuarnCode.Connect.ctrVBProjectsEvents_ItemAdded");
}

TEST_F(ConventionTest, StepOrLeaveClearsItsOwnNumbersAndShowsTheRest) {
  person_->AnswerMsgBox(vb::vbOK);
  MsgBoxGuard g(SubsystemWord::QuarnCode, "udProjectExplorer", "ProjectTree_Component");
  // Numbers in the list end the procedure silently, with a false result. Any other failure is
  // shown and the procedure goes on with a true result, as does a step that does not fail.
  EXPECT_TRUE(g.StepOrLeave(10, {9}, [] { vb::Raise(5); }));        // shown, then on
  EXPECT_FALSE(g.StepOrLeave(20, {9, 91}, [] { vb::Raise(91); }));  // ends, unreported
  EXPECT_TRUE(g.StepOrLeave(30, {9}, [] {}));
  const auto boxes = person_->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Invalid procedure call or argument\r\nin QuarnCode.udProjectExplorer."
            "ProjectTree_Component at line 10");
}

TEST_F(ConventionTest, QuietHelpersDropFailuresWithoutReporting) {
  std::vector<int> ran;
  // Resume Next: the failing statement is dropped, the next one runs.
  EXPECT_FALSE(ResumeNext([&] { vb::Raise(5); }));
  EXPECT_TRUE(ResumeNext([&] { ran.push_back(1); }));
  // Leave quietly: the body stops at the failure; a value body answers the fallback.
  EXPECT_FALSE(LeaveQuietly([&] {
    ran.push_back(2);
    throw std::runtime_error("library failure");
    ran.push_back(3);
  }));
  EXPECT_EQ(LeaveQuietly(std::string("fallback"), [&]() -> std::string { vb::Raise(9); }),
            "fallback");
  EXPECT_EQ(LeaveQuietly(std::string("fallback"), [&] { return std::string("answer"); }), "answer");
  // GoTo a handler: the handler gets the failure as a VbError.
  int32_t handled = 0;
  EXPECT_FALSE(
      OnErrorGoTo([&] { vb::Raise(53); }, [&](const vb::VbError& e) { handled = e.Number(); }));
  EXPECT_EQ(handled, 53);
  EXPECT_TRUE(OnErrorGoTo([&] { ran.push_back(4); }, [&](const vb::VbError&) { handled = -1; }));
  // The handler runs only on failure, so handled still holds 53.
  EXPECT_EQ(handled, 53);
  // 3 is missing because LeaveQuietly stopped the body at the throw.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 4}));
  // None of them reports or touches the stack.
  EXPECT_TRUE(person_->EventsOfKind("MsgBox").empty());
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

TEST_F(ConventionTest, ClassMemberTrapTable) {
  // kFirst and kCatchAll bracket the class's own numbers, and kCatchAll is the number raised for
  // anything that is not let through.
  constexpr uint32_t kFirst = 0x80044500, kCatchAll = 0x80044503;
  const int32_t catchAll = vb::ClassError(kCatchAll);
  struct Case {
    const char* what;
    std::function<void()> body;
    const char* failureText;
    int32_t number;
    const char* description;
  } cases[] = {
      {"own error passes", [] { vb::RaiseClassError(0x80044501, "CThing", "Invalid value"); },
       nullptr, vb::ClassError(0x80044501), "Invalid value"},
      {"own number from another class",
       [] { vb::RaiseClassError(0x80044501, "COther", "Invalid value"); }, nullptr, catchAll,
       "CThing component failure"},
      {"a VB error", [] { vb::Raise(5); }, nullptr, catchAll, "CThing component failure"},
      {"a library failure", [] { throw std::runtime_error("x"); }, nullptr, catchAll,
       "CThing component failure"},
      {"own error with a failure text",
       [] { vb::RaiseClassError(0x80044501, "CThing", "Invalid value"); }, "Invalid name", catchAll,
       "Invalid name"},
  };
  // Only the class's own number raised with CThing as the source passes unchanged. A failure from
  // another class, a VB error or a library exception becomes the catch-all number with CThing
  // component failure. A failure text, when given, replaces the description, even for the class's
  // own error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ClassMember("CThing", kFirst, kCatchAll, c.body, c.failureText);
      ADD_FAILURE() << "nothing raised";
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Description(), c.description);
    }
  }
  // A body that returns a value without failing has its value passed through.
  EXPECT_EQ(ClassMember("CThing", kFirst, kCatchAll, [] { return 7; }), 7);
}

}  // namespace
}  // namespace zazav
