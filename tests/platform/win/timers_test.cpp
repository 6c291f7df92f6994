/*
 * Tests the timer layer behind SetTimer and KillTimer, mostly against ManualTimerService, a clock
 * that only the test advances, and last against QtTimerService, which is driven by Qt's event
 * loop. A timer either runs a callback or, when given a window, posts WM_TIMER to it. DoEvents
 * pumps due timers and posted messages, and a timer callback may call it again from inside.
 * SendKeys turns key names into posted key-down and key-up pairs for the focused window of the
 * host process.
 */
#include "platform/win/timers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "platform/vb/error.h"
#include "platform/win/windows.h"

namespace win {
namespace {

class ManualClockTest : public ::testing::Test {
 protected:
  // Each test gets a fresh window table and a manual clock starting at 1000 ms, installed as the
  // timer service. TearDown removes the clock so that later tests never see it.
  void SetUp() override {
    ResetWindows();
    clock = std::make_shared<ManualTimerService>(1000);
    SetTimerService(clock);
  }
  void TearDown() override { SetTimerService(nullptr); }
  std::shared_ptr<ManualTimerService> clock;
};

TEST_F(ManualClockTest, OneShotTimerFiresOnce) {
  int fired = 0;
  int32_t id = SetTimer(0, 0, 100, [&](HWND, UINT msg, int32_t timerId, uint32_t) {
    EXPECT_EQ(msg, WM_TIMER);
    KillTimer(0, timerId);
    ++fired;
  });
  ASSERT_NE(id, 0);
  // The 100 ms timer is due at 1100; after 99 ms the clock reads 1099.
  clock->RunFor(99);
  EXPECT_EQ(fired, 0);
  clock->RunFor(1);
  EXPECT_EQ(fired, 1);
  // The callback killed its own timer, so no further ticks come and nothing stays pending.
  clock->RunFor(10'000);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(clock->PendingTimers(), 0);
}

TEST_F(ManualClockTest, TimersRepeatUntilKilled) {
  std::vector<int64_t> at;
  int32_t id =
      SetTimer(0, 0, 50, [&](HWND, UINT, int32_t, uint32_t) { at.push_back(MonotonicMs()); });
  clock->RunFor(160);
  // Ticks fall every 50 ms from the start at 1000, and 1200 lies past 1160, where RunFor stops.
  EXPECT_EQ(at, (std::vector<int64_t>{1050, 1100, 1150}));
  EXPECT_TRUE(KillTimer(0, id));
  // A second kill of the same id fails because the timer is already gone.
  EXPECT_FALSE(KillTimer(0, id));
}

TEST_F(ManualClockTest, KillTimerOfPendingTimers) {
  std::vector<std::string> fired;
  int32_t a = SetTimer(0, 0, 100, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    fired.push_back("a");
  });
  int32_t b = SetTimer(0, 0, 200, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    fired.push_back("b");
  });
  int32_t c = SetTimer(0, 0, 50, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    fired.push_back("c");
  });
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  // Killing a and b before anything is due leaves only c to fire.
  EXPECT_TRUE(KillTimer(0, a));
  EXPECT_TRUE(KillTimer(0, b));
  clock->RunFor(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{"c"}));
}

TEST_F(ManualClockTest, NestedDoEventsFiresATimerInside) {
  std::vector<std::string> log;
  SetTimer(0, 0, 100, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    // RunFor counts as the first pump level, so the outer timer sees depth 1.
    log.push_back("outer begins at depth " + std::to_string(clock->DoEventsDepth()));
    // A long step that lets events run, as the explorer's model build does.
    clock->Advance(50);
    // The clock now reads 1150, past the inner timer's due time of 1120, so this nested pump runs
    // it at depth 2 before the outer callback ends.
    DoEvents();
    log.push_back("outer ends");
  });
  SetTimer(0, 0, 120, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    log.push_back("inner at depth " + std::to_string(clock->DoEventsDepth()));
    DoEvents();  // re-entrant once more: nothing is due
  });
  clock->RunFor(100);
  EXPECT_EQ(
      log, (std::vector<std::string>{"outer begins at depth 1", "inner at depth 2", "outer ends"}));
  clock->RunFor(1000);
  // Both timers killed themselves, so running further adds nothing.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(ManualClockTest, ATimerDoesNotReenterItselfThroughDoEvents) {
  int calls = 0;
  SetTimer(0, 0, 10, [&](HWND, UINT, int32_t, uint32_t) {
    ++calls;
    DoEvents();  // its own due time was moved on before the call
  });
  // With a 10 ms period, the next due time is 20 while the clock reads 10 during the call, so the
  // nested DoEvents finds nothing to run.
  clock->RunFor(10);
  EXPECT_EQ(calls, 1);
}

TEST_F(ManualClockTest, WindowTimersPostWmTimerAndKeepTheirId) {
  HWND w = CreateWindowExA(0, "Edit", "", 0);
  std::vector<int32_t> ids;
  int32_t proc = RegisterWndProc([&](HWND, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_TIMER) ids.push_back(wp);
    return 0;
  });
  SetWindowLongA(w, GWL_WNDPROC, proc);
  // A window timer keeps the id the caller chose and delivers WM_TIMER with that id in wParam, so
  // no callback is needed.
  EXPECT_EQ(SetTimer(w, 7, 30, nullptr), 7);
  EXPECT_EQ(SetTimer(0x7777, 7, 30, nullptr), 0);  // no such window
  clock->RunFor(30);
  EXPECT_EQ(ids, (std::vector<int32_t>{7}));
  EXPECT_TRUE(KillTimer(w, 7));
}

TEST_F(ManualClockTest, ShortPeriodsAreRaisedToTheMinimum) {
  int fired = 0;
  // A period of 0 is raised to 10 ms: nothing fires at 9 ms and one tick comes at 10 ms.
  SetTimer(0, 0, 0, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    ++fired;
  });
  clock->RunFor(9);
  EXPECT_EQ(fired, 0);
  clock->RunFor(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(ManualClockTest, ASetTimerMadeToFailStartsNothing) {
  int fired = 0;
  auto proc = [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    ++fired;
  };
  // FailNextSetTimer makes one SetTimer call return 0 without scheduling anything.
  clock->FailNextSetTimer();
  EXPECT_EQ(SetTimer(0, 0, 50, proc), 0);
  EXPECT_EQ(clock->PendingTimers(), 0);
  EXPECT_NE(SetTimer(0, 0, 50, proc), 0);  // only the next call failed
  clock->RunFor(100);
  EXPECT_EQ(fired, 1);
}

TEST_F(ManualClockTest, AutoAdvanceEndsAWaitWithoutPumping) {
  // AutoAdvance(7) moves the clock on as MonotonicMs is read, so the busy wait ends without RunFor
  // or DoEvents. The end must fall past 2000 and below 2010.
  clock->AutoAdvance(7);
  const int64_t start = MonotonicMs();
  int64_t now = start;
  while (now - start <= 2000)
    now = MonotonicMs();
  EXPECT_GT(now - start, 2000);
  EXPECT_LT(now - start, 2010);
}

TEST_F(ManualClockTest, SendKeysReachesTheFocusedHostWindow) {
  HWND code = CreateWindowExA(0, "VbaWindow", "", 0);
  std::vector<std::pair<UINT, WPARAM>> seen;
  SetWindowLongA(code, GWL_WNDPROC, RegisterWndProc([&](HWND, UINT m, WPARAM wp, LPARAM) {
                   if (m == WM_KEYDOWN || m == WM_KEYUP) seen.emplace_back(m, wp);
                   return 0;
                 }));
  SetFocus(code);
  // The return value counts the keys sent, here two, and each key becomes a posted key-down and
  // key-up.
  EXPECT_EQ(SendKeys("{RIGHT}{LEFT}"), 2);
  EXPECT_TRUE(seen.empty());  // posted, not yet delivered
  DoEvents();
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_RIGHT},
                                                        {WM_KEYUP, VK_RIGHT},
                                                        {WM_KEYDOWN, VK_LEFT},
                                                        {WM_KEYUP, VK_LEFT}}));

  // A window of another process gets nothing.
  HWND foreign = CreateWindowExA(0, "Notepad", "", 0, 0, 424242);
  // The last argument of CreateWindowExA gives the owning process id, so focus now rests on a
  // window of another process.
  SetFocus(foreign);
  // Nothing is sent to a window of another process, and nothing is left queued.
  EXPECT_EQ(SendKeys("{RIGHT}{LEFT}", true), 0);
  EXPECT_EQ(PendingPostedMessages(), 0);
  SetFocus(0);
  // With no focused window there is no target, so no keys go.
  EXPECT_EQ(SendKeys("{RIGHT}"), 0);
}

TEST_F(ManualClockTest, SendKeysRejectsWhatItCannotSend) {
  // An unknown name, a "+" prefix, an unclosed brace and an unknown function key number each raise
  // VB error 5 instead of sending.
  for (const char* bad : {"{NOPE}", "+a", "{RIGHT", "{F99}"}) {
    try {
      SendKeys(bad);
      // Getting here means no error was raised, which fails the test.
      ADD_FAILURE() << bad;
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Number(), 5) << bad;
    }
  }
}

// The Qt-driven service: timers come from Qt's loop; DoEvents lets Qt run as well.
TEST(QtTimerServiceTest, DrivenByQtsEventLoop) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  ResetWindows();
  int64_t fake = 0;
  // The service reads the time from the supplied function, so the test moves time by setting fake.
  auto service = std::make_shared<QtTimerService>([&] { return fake; });
  SetTimerService(service);

  int fired = 0;
  SetTimer(0, 0, 100, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    ++fired;
  });
  // ArmedInMs reports the QTimer's wait: positive while a timer lies in the future, -1 when
  // nothing is armed, and 0 when a timer is overdue.
  EXPECT_GT(service->ArmedInMs(), 0);  // the QTimer waits for the due time
  DoEvents();
  EXPECT_EQ(fired, 0);
  fake = 100;
  // At fake 100 the timer is due, and the pumped loop runs it.
  DoEvents();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(service->ArmedInMs(), -1);

  // A posted message reaches its window from Qt's own loop, without DoEvents.
  HWND w = CreateWindowExA(0, "Edit", "", 0);
  int got = 0;
  SetWindowLongA(w, GWL_WNDPROC, RegisterWndProc([&](HWND, UINT m, WPARAM, LPARAM) {
                   if (m == WM_KEYUP) ++got;
                   return 0;
                 }));
  PostMessageA(w, WM_KEYUP, 1, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(got, 1);

  // An overdue timer runs from the loop once Qt gets to it; one not yet due waits.
  int early = 0, late = 0;
  SetTimer(0, 0, 10, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    ++early;
  });
  fake = 200;  // the first is now overdue; setting the second re-arms the QTimer
  SetTimer(0, 0, 10, [&](HWND, UINT, int32_t id, uint32_t) {
    KillTimer(0, id);
    ++late;
  });
  // The first timer, due at 110, is overdue at 200, so the QTimer is armed for 0 ms.
  EXPECT_EQ(service->ArmedInMs(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(early, 1);
  // The second timer, due at 210, is not reached while the clock reads 200.
  EXPECT_EQ(late, 0);
  SetTimerService(nullptr);
}

}  // namespace
}  // namespace win
