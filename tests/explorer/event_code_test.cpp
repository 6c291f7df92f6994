// The relay: its one-shot timers, its release, the Tree event and its subscribers, the caret
// nudge, and the refresh gate.

#include "explorer/event_code.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "explorer/explorer_hooks.h"
#include "explorer/project_explorer_core.h"
#include "explorer/vba_window.h"
#include "explorer_fixture.h"
#include "platform/win/windows.h"
#include "runtime/error_handler.h"

namespace zazav::test {
namespace {

using Tree = std::pair<int32_t, int32_t>;

class RelayTest : public ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    relay = std::make_shared<clsEventCODE>();
    gEventCODE = relay;
    document = std::make_unique<DocumentStandIn>(relay);
  }
  void TearDown() override {
    document.reset();
    relay.reset();
    ExplorerTest::TearDown();
  }

  // A code window of the IDE, hooked in gVbaWindows and focused.
  int32_t FocusedHookedCodeWindow() {
    ide = win::CreateIdeWindows();
    gVbaWindows = std::make_shared<cVbaWindows>();
    gVbaWindows->EventCODE(relay);
    const int32_t code = win::CreateCodeWindow(ide.mdiClient, "Project1 - Module1 (Code)");
    ListenForKeys(code);
    gVbaWindows->item(code)->Start(code, false);
    win::SetFocus(code);
    return code;
  }

  std::shared_ptr<clsEventCODE> relay;
  std::unique_ptr<DocumentStandIn> document;
  win::IdeWindows ide;
};

TEST_F(RelayTest, ANewRelayIsReadyAndEmpty) {
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  EXPECT_FALSE(relay->TwitchCursor());
  EXPECT_EQ(relay->NameGlobalProcesses(), "");
  EXPECT_EQ(relay->hwndCODE(), 0);
  EXPECT_EQ(relay->PendingTimers(), 0);
}

// Each refresh timer fires once, after its period, and raises its Tree with its TypeObj:
// TypeEvent 0 comes with TypeObj 2, 1 with 2, and 2 with 1.
TEST_F(RelayTest, EachTimerFiresOnceWithItsEvent) {
  struct Case {
    const char* name;
    std::function<bool()> start;
    int64_t period;
    Tree tree;
  } cases[] = {
      {"code", [&] { return relay->RunTimerCode(); }, 100, {2, 1}},
      {"component", [&] { return relay->RunTimerComponent(); }, 200, {1, 2}},
      {"project", [&] { return relay->RunTimerProperties(); }, 200, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document->trees.clear();
    ASSERT_TRUE(c.start());
    EXPECT_EQ(relay->PendingTimers(), 1);
    clock->RunFor(c.period - 1);
    EXPECT_TRUE(document->trees.empty());
    clock->RunFor(1);
    EXPECT_EQ(document->trees, (std::vector<Tree>{c.tree}));
    clock->RunFor(10'000);
    EXPECT_EQ(document->trees.size(), 1u);
    EXPECT_EQ(relay->PendingTimers(), 0);
    EXPECT_EQ(clock->PendingTimers(), 0);
  }
  document->trees.clear();
  relay->RunTimerEventProperties();
  relay->RunTimerEventComponent();
  relay->RunTimerEventCode();
  EXPECT_EQ(document->trees, (std::vector<Tree>{{0, 2}, {1, 2}, {2, 1}}));
}

// Released by shut-down (a document may still hold it) or by dropping the last reference: the
// timers still pending die with it and no timer procedure runs afterwards.
TEST_F(RelayTest, ReleasingTheRelayKillsItsPendingTimers) {
  for (bool lastReference : {false, true}) {
    SCOPED_TRACE(lastReference ? "last reference dropped" : "released at shut-down");
    win::ResetWindows();
    auto held = std::make_shared<clsEventCODE>();
    gEventCODE = held;
    auto doc = std::make_unique<DocumentStandIn>(held);
    const int32_t code = [&] {
      relay = held;
      return FocusedHookedCodeWindow();
    }();
    (void)code;
    keys.clear();
    held->TwitchCursor(true);
    held->RunTimerActiveWindowCode();
    held->RunTimerCode();
    held->RunTimerProperties();
    EXPECT_EQ(clock->PendingTimers(), 3);
    if (lastReference) {
      gVbaWindows.reset();  // the hooks and the document hold the relay too
      doc.reset();
      relay.reset();
      gEventCODE.reset();
      held.reset();
    } else {
      held->Release();
      gEventCODE.reset();
    }
    EXPECT_EQ(clock->PendingTimers(), 0);
    clock->RunFor(1000);
    if (doc) {
      EXPECT_TRUE(doc->trees.empty());
    }
    EXPECT_TRUE(keys.empty());
    if (held) {
      EXPECT_FALSE(held->RunTimerCode());  // a released relay starts nothing
    }
  }
  EXPECT_EQ(clock->PendingTimers(), 0);
  EXPECT_TRUE(MsgBoxes().empty());
}

// A timer that fires when gEventCODE holds no relay returns at once: it kills its timer and
// touches neither the relay nor the error service.
TEST_F(RelayTest, ATimerFiringWithoutARelayOnlyKillsItself) {
  relay->RunTimerCode();
  gEventCODE.reset();
  gErrorHandler->CallStackPush("marker", "");
  clock->RunFor(100);
  EXPECT_TRUE(document->trees.empty());
  EXPECT_EQ(clock->PendingTimers(), 0);
  EXPECT_EQ(gErrorHandler->CallStackCount(), 1u);
  gErrorHandler->CallStackPop();
}

TEST_F(RelayTest, TreeSinksThatAreGoneAreNeverCalled) {
  int calls = 0;
  auto sink = relay->TreeEvents();
  sink->Tree = [&](int32_t, int32_t) { ++calls; };
  relay->RunTimerEventCode();
  EXPECT_EQ(calls, 1);
  sink.reset();
  relay->RunTimerEventCode();
  EXPECT_EQ(calls, 1);

  // The document's side: its subscription ends with it, whatever still holds the relay.
  struct Document : udProjectExplorerCore {
    int* count;
    explicit Document(int* c) : count(c) {}
    void cTreeVBA_Tree(int32_t, int32_t) override { ++*count; }
  };
  auto doc = std::make_unique<Document>(&calls);
  doc->SetTreeVBA(relay);
  relay->RunTimerEventProperties();
  EXPECT_EQ(calls, 2);
  doc.reset();
  relay->RunTimerEventProperties();
  EXPECT_EQ(calls, 2);
  // And a relay released while a document holds it raises nothing it has not been asked to.
  auto doc2 = std::make_unique<Document>(&calls);
  doc2->SetTreeVBA(relay);
  relay->RunTimerCode();
  relay->Release();
  clock->RunFor(1000);
  EXPECT_EQ(calls, 2);
}

// Before the explorer is first shown there is no handler that re-arms: a refresh that a hook
// starts leaves RunEvents and its kind flag cleared.
TEST_F(RelayTest, ATreeWithoutADocumentLeavesTheFlagsCleared) {
  document.reset();
  EXPECT_TRUE(RefreshGate(*relay, RefreshKind::Project));
  clock->RunFor(200);
  EXPECT_EQ(Flags(*relay), "0 0 1 1");
  EXPECT_FALSE(RefreshGate(*relay, RefreshKind::Project));
  EXPECT_FALSE(RefreshGate(*relay, RefreshKind::Code));
  EXPECT_EQ(clock->PendingTimers(), 0);
}

// ---- the caret nudge ----

TEST_F(RelayTest, TheNudgeSendsRightThenLeftToTheFocusedHookedCodeWindow) {
  FocusedHookedCodeWindow();
  RequestTreeRefresh(true);
  clock->RunFor(49);
  EXPECT_TRUE(keys.empty());
  clock->RunFor(1);
  EXPECT_EQ(keys, (std::vector<int32_t>{win::VK_RIGHT, win::VK_RIGHT, win::VK_LEFT, win::VK_LEFT}));
}

// The last call before the timer fires decides: True and then at once False sends nothing.
TEST_F(RelayTest, TrueThenFalseAtOnceSendsNoKeys) {
  FocusedHookedCodeWindow();
  RequestTreeRefresh(true);
  RequestTreeRefresh(false);
  EXPECT_EQ(relay->PendingTimers(), 2);
  clock->RunFor(1000);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(clock->PendingTimers(), 0);
}

TEST_F(RelayTest, TheNudgeGoesToNoOtherWindow) {
  const int32_t hooked = FocusedHookedCodeWindow();
  const int32_t unhooked = win::CreateCodeWindow(ide.mdiClient, "Project1 - Module2 (Code)");
  const int32_t neverStarted = win::CreateCodeWindow(ide.mdiClient, "Project1 - Module3 (Code)");
  gVbaWindows->item(neverStarted);  // made by item, never started
  const int32_t detached = win::CreateCodeWindow(ide.mdiClient, "Project1 - Module4 (Code)");
  gVbaWindows->item(detached)->Start(detached, false);
  gVbaWindows->item(detached)->UnSubClass();
  // A code window of another process is not the host's, even with a hook entry of its own.
  const int32_t foreign = win::CreateWindowExA(0, win::kCodeWindowClass, "other", 0, 0, 4242);
  gVbaWindows->item(foreign)->Start(foreign, false);
  struct Case {
    const char* name;
    int32_t focus;
  } cases[] = {
      {"a code window without a hook", unhooked},
      {"a hook made but never started", neverStarted},
      {"a hook detached", detached},
      {"the combo box inside a hooked code window", win::CodeWindowCombo(hooked, 2)},
      {"a code window of another process", foreign},
      {"the Properties window", ide.properties},
      {"no window", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.focus) ListenForKeys(c.focus);
    keys.clear();
    win::SetFocus(c.focus);
    RequestTreeRefresh(true);
    clock->RunFor(100);
    EXPECT_TRUE(keys.empty());
  }
}

// The nudge's key releases reach the code-window hook, which starts a code refresh: the
// explorer then selects the procedure at the caret.
TEST_F(RelayTest, TheNudgeEndsInACodeRefresh) {
  const int32_t code = FocusedHookedCodeWindow();
  document->Show();
  RequestTreeRefresh(true);
  clock->RunFor(50);
  EXPECT_EQ(Flags(*relay), "0 1 1 0");
  EXPECT_EQ(relay->hwndCODE(), code);
  clock->RunFor(100);
  EXPECT_EQ(document->trees, (std::vector<Tree>{{2, 1}}));
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
}

// A nudge that no code-window hook will turn into a refresh (the focus elsewhere, as on a designer
// after a control rename, or a code window that does not follow the caret) asks for a project
// refresh itself while the explorer is shown, so that the explorer catches up with the change.
TEST_F(RelayTest, ANudgeNoCodeWindowTakesEndsInAProjectRefresh) {
  const int32_t code = FocusedHookedCodeWindow();
  const int32_t designer = win::CreateWindowExA(0, "DesignerWindow", "Form1", ide.mdiClient);
  struct Case {
    const char* name;
    int32_t focus;
    int32_t autoPosition;
    bool shown;
    bool twitch;
    bool keysSent;
    std::vector<Tree> trees;
  } cases[] = {
      {"a designer", designer, 1, true, true, false, {{0, 2}}},
      {"the Properties window", ide.properties, 1, true, true, false, {{0, 2}}},
      {"no window", 0, 1, true, true, false, {{0, 2}}},
      {"a code window that does not follow the caret", code, 0, true, true, true, {{0, 2}}},
      {"a code window that follows the caret", code, 1, true, true, true, {{2, 1}}},
      {"a designer, the explorer hidden", designer, 1, false, true, false, {}},
      {"a designer, TwitchCursor False", designer, 1, true, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.shown) {
      document->Show();
    } else {
      document->Hide();
    }
    AutoPosition(c.autoPosition);
    if (c.focus) ListenForKeys(c.focus);
    win::SetFocus(c.focus);
    keys.clear();
    document->trees.clear();
    RequestTreeRefresh(c.twitch);
    clock->RunFor(50);
    EXPECT_EQ(!keys.empty(), c.keysSent);
    clock->RunFor(1000);
    EXPECT_EQ(document->trees, c.trees);
    EXPECT_EQ(Flags(*relay), c.shown ? "1 1 1 1" : "0 0 0 0");
    EXPECT_EQ(clock->PendingTimers(), 0);
  }
}

// Before the explorer is ever shown there is nothing to catch up: a refresh asked of a new relay
// starts no timer and raises no Tree, wherever the focus is.
TEST_F(RelayTest, ARefreshAskedBeforeTheExplorerIsEverShownDoesNothing) {
  const int32_t code = FocusedHookedCodeWindow();
  const int32_t designer = win::CreateWindowExA(0, "DesignerWindow", "Form1", ide.mdiClient);
  struct Case {
    const char* name;
    int32_t focus;
    int32_t autoPosition;
  } cases[] = {
      {"a designer", designer, 1},
      {"the Properties window", ide.properties, 1},
      {"no window", 0, 1},
      {"a code window that does not follow the caret", code, 0},
      {"a code window that follows the caret", code, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = std::make_shared<clsEventCODE>();
    gEventCODE = fresh;
    gVbaWindows->EventCODE(fresh);
    DocumentStandIn neverShown(fresh);
    AutoPosition(c.autoPosition);
    win::SetFocus(c.focus);
    RequestTreeRefresh(true);
    clock->RunFor(50);  // the nudge
    EXPECT_EQ(fresh->PendingTimers(), 0);
    EXPECT_EQ(clock->PendingTimers(), 0);
    clock->RunFor(1000);
    EXPECT_TRUE(neverShown.trees.empty());
    EXPECT_EQ(Flags(*fresh), "1 1 1 1");
    EXPECT_FALSE(fresh->Deferred(RefreshKind::Project));
    fresh->Release();
  }
}

// ---- the refresh gate ----

// The gate, as a table of the flags before and after.
TEST_F(RelayTest, GateTable) {
  struct Case {
    const char* name;
    const char* before;  // RunEvents, Project, Component, Code
    RefreshKind kind;
    bool failSetTimer;
    bool started;
    const char* after;
    bool deferred;
  } cases[] = {
      {"code, all armed", "1 1 1 1", RefreshKind::Code, false, true, "0 1 1 0", false},
      {"project, all armed", "1 1 1 1", RefreshKind::Project, false, true, "0 0 1 1", false},
      {"code while code is pending", "0 1 1 0", RefreshKind::Code, false, false, "0 1 1 0", false},
      {"project while project is pending", "0 0 1 1", RefreshKind::Project, false, false, "0 0 1 1",
       false},
      {"code while project is pending", "0 0 1 1", RefreshKind::Code, false, false, "0 0 1 1",
       false},
      {"project while code is pending: put off", "0 1 1 0", RefreshKind::Project, false, false,
       "0 1 1 0", true},
      {"code without the component flag", "1 1 0 1", RefreshKind::Code, false, false, "1 1 0 1",
       false},
      {"project after a handler ended early", "0 1 1 1", RefreshKind::Project, false, false,
       "0 1 1 1", true},
      {"hidden", "0 0 0 0", RefreshKind::Project, false, false, "0 0 0 0", false},
      {"hidden, code", "0 0 0 0", RefreshKind::Code, false, false, "0 0 0 0", false},
      {"code, SetTimer fails", "1 1 1 1", RefreshKind::Code, true, false, "1 1 1 1", false},
      {"project, SetTimer fails", "1 1 1 1", RefreshKind::Project, true, false, "1 1 1 1", false},
  };
  clock->AutoAdvance(1);  // every reading of the clock moves it: a gate that waited would show
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = std::make_shared<clsEventCODE>();
    SetFlags(*fresh, c.before);
    if (c.failSetTimer) clock->FailNextSetTimer();
    const int64_t t0 = clock->NowMs();
    EXPECT_EQ(RefreshGate(*fresh, c.kind, 77), c.started);
    const int64_t t1 = clock->NowMs();
    // No gate waits: a wait of up to 2 seconds would have read the clock again and again.
    EXPECT_LT(t1 - t0, 5);
    EXPECT_EQ(Flags(*fresh), c.after);
    EXPECT_EQ(fresh->Deferred(c.kind), c.deferred);
    EXPECT_EQ(fresh->PendingTimers(), c.started ? 1 : 0);
    EXPECT_EQ(fresh->hwndCODE(), c.started && c.kind == RefreshKind::Code ? 77 : 0);
    fresh->Release();
  }
  clock->AutoAdvance(0);
  EXPECT_EQ(clock->PendingTimers(), 0);
}

// A burst costs one refresh: ten key releases within 100 ms give one Tree (2, 1).
TEST_F(RelayTest, TenKeyUpsWithin100MsGiveOneCodeRefresh) {
  const int32_t code = FocusedHookedCodeWindow();
  document->Show();
  for (int i = 0; i < 10; ++i) {
    win::SendMessageA(code, win::WM_KEYUP, 'A', 0);
    clock->RunFor(9);
  }
  EXPECT_EQ(Flags(*relay), "0 1 1 0");
  clock->RunFor(100);
  EXPECT_EQ(document->trees, (std::vector<Tree>{{2, 1}}));
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  EXPECT_EQ(clock->PendingTimers(), 0);
}

// A code window opened while a code refresh is pending is not lost and does not block: its
// project refresh starts right after the code refresh's Tree.
TEST_F(RelayTest, AProjectRefreshPutOffRunsRightAfterTheCodeRefresh) {
  const int32_t code = FocusedHookedCodeWindow();
  document->Show();
  win::SendMessageA(code, win::WM_KEYUP, 'A', 0);
  ASSERT_EQ(Flags(*relay), "0 1 1 0");
  clock->AutoAdvance(1);
  const int64_t t0 = clock->NowMs();
  const int32_t second = win::CreateCodeWindow(ide.mdiClient, "Project1 - Module2 (Code)");
  gVbaWindows->item(second)->Start(second, true);  // as the MDI client hook does
  EXPECT_EQ(clock->NowMs() - t0, 1);               // the clock did not move inside the gate
  clock->AutoAdvance(0);
  EXPECT_EQ(Flags(*relay), "0 1 1 0");
  EXPECT_TRUE(relay->Deferred(RefreshKind::Project));
  clock->RunFor(100);
  EXPECT_EQ(document->trees, (std::vector<Tree>{{2, 1}}));
  EXPECT_EQ(Flags(*relay), "0 0 1 1");  // the project refresh is now pending
  EXPECT_FALSE(relay->Deferred(RefreshKind::Project));
  clock->RunFor(200);
  EXPECT_EQ(document->trees, (std::vector<Tree>{{2, 1}, {0, 2}}));
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
}

TEST_F(RelayTest, HideClearsTheFlagsAndShowArmsThemAgain) {
  const int32_t code = FocusedHookedCodeWindow();
  document->Show();
  document->Hide();
  win::SendMessageA(code, win::WM_KEYUP, 'A', 0);
  gVbaWindows->item(code)->UnSubClass();  // a project refresh asked for while hidden
  EXPECT_EQ(Flags(*relay), "0 0 0 0");
  EXPECT_FALSE(relay->Deferred(RefreshKind::Project));
  EXPECT_FALSE(relay->Deferred(RefreshKind::Code));
  EXPECT_EQ(clock->PendingTimers(), 0);
  gVbaWindows->item(code)->Start(code, false);
  document->Show();
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  win::SendMessageA(code, win::WM_KEYUP, 'A', 0);
  EXPECT_EQ(Flags(*relay), "0 1 1 0");
  clock->RunFor(100);
  EXPECT_EQ(document->trees, (std::vector<Tree>{{2, 1}}));
}

// A SetTimer that fails arms the flags again: refreshes go on at the next message.
TEST_F(RelayTest, AFailedSetTimerLeavesTheFlagsArmed) {
  const int32_t code = FocusedHookedCodeWindow();
  document->Show();
  clock->FailNextSetTimer();
  win::SendMessageA(code, win::WM_KEYUP, 'A', 0);
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  EXPECT_EQ(clock->PendingTimers(), 0);
  win::SendMessageA(code, win::WM_KEYUP, 'A', 0);
  EXPECT_EQ(Flags(*relay), "0 1 1 0");
  clock->RunFor(100);
  EXPECT_EQ(document->trees, (std::vector<Tree>{{2, 1}}));
}

}  // namespace
}  // namespace zazav::test
