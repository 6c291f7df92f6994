#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/types.h"

// Time on the user-interface thread: Win32-style timers (window-less ones call their procedure,
// window timers post WM_TIMER), DoEvents, and a monotonic clock. Two services stand behind the
// free functions: a manual clock for tests (time moves only when the test says so) and one driven
// by Qt's event loop for the host. Timers repeat until KillTimer, as in Win32; a one-shot timer
// is one whose procedure kills it.
namespace win {

// (window, WM_TIMER, timer id, tick count in ms)
using TIMERPROC = std::function<void(HWND, UINT, int32_t, uint32_t)>;

// The shortest period; shorter ones are raised to it, as Win32 does.
inline constexpr uint32_t USER_TIMER_MINIMUM = 10;

class TimerService {
 public:
  virtual ~TimerService() = default;

  // Milliseconds on a monotonic clock.
  virtual int64_t NowMs() = 0;
  // A window-less timer (hwnd 0) gets a new id chosen here, whatever `id` says; a window timer
  // keeps `id` and replaces a timer of that window and id. Answers the id, 0 on failure.
  int32_t SetTimer(HWND hwnd, int32_t id, uint32_t elapseMs, TIMERPROC proc);
  // False when there is no such timer.
  bool KillTimer(HWND hwnd, int32_t id);
  // Delivers posted messages, then fires the timers that are due. Re-entrant: a timer procedure
  // may call DoEvents, which fires other due timers (its own timer was re-armed before the call).
  virtual void DoEvents();
  int32_t PendingTimers() const { return static_cast<int32_t>(timers_.size()); }
  // The next `count` SetTimer calls fail and answer 0, as Win32 does when the system is out of
  // timers (tests).
  void FailNextSetTimer(int32_t count = 1) { failNext_ = count; }
  // How deep DoEvents calls are nested right now.
  int32_t DoEventsDepth() const { return depth_; }

 protected:
  struct Timer {
    HWND hwnd;
    int32_t id;
    uint32_t period;
    int64_t due;
    uint64_t order;
    TIMERPROC proc;
  };
  // Fires every timer due at NowMs(), earliest first.
  void FireDue();
  // The earliest due time, or -1 with no timers.
  int64_t NextDue() const;
  // Called when the set of timers changed (the Qt service re-arms its QTimer).
  virtual void TimersChanged() {}

  std::vector<Timer> timers_;

 private:
  int32_t nextId_ = 0x7FF0;
  int32_t failNext_ = 0;
  uint64_t nextOrder_ = 0;
  int32_t depth_ = 0;
};

// The tests' clock: starts at 0 (or `start`) and moves by Advance/RunFor. DoEvents fires what is
// due at the current time only.
class ManualTimerService : public TimerService {
 public:
  explicit ManualTimerService(int64_t start = 0) : now_(start) {}
  // Each read of the clock moves it on by `stepMs` (for code that waits on the clock without
  // pumping messages). 0 turns it off.
  void AutoAdvance(int64_t stepMs) { autoStep_ = stepMs; }
  int64_t NowMs() override;
  // Moves the clock without firing anything.
  void Advance(int64_t ms) { now_ += ms; }
  // Lets `ms` pass as an idle message loop would: the clock stops at each due time on the way
  // and DoEvents runs there.
  void RunFor(int64_t ms);
  using TimerService::NextDue;

 private:
  int64_t now_;
  int64_t autoStep_ = 0;
};

// The host's clock and loop: timers run from Qt's event loop (one QTimer armed for the earliest
// due time) and DoEvents also lets Qt process its pending events. Needs a QCoreApplication.
class QtTimerService : public TimerService {
 public:
  // `clock` replaces the steady clock (tests).
  explicit QtTimerService(std::function<int64_t()> clock = nullptr);
  ~QtTimerService() override;
  int64_t NowMs() override;
  void DoEvents() override;
  // Milliseconds until the QTimer fires; -1 when it is not armed.
  int64_t ArmedInMs() const;

 private:
  void TimersChanged() override;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::function<int64_t()> clock_;
};

// The service in use (a ManualTimerService until one is installed); installing answers the one
// it replaces.
TimerService& Timers();
std::shared_ptr<TimerService> SetTimerService(std::shared_ptr<TimerService> service);

// The Win32 calls, on the service in use.
int32_t SetTimer(HWND hwnd, int32_t id, uint32_t elapseMs, TIMERPROC proc);
bool KillTimer(HWND hwnd, int32_t id);
// VB's DoEvents; answers 0 (the number of open forms is the forms layer's).
int32_t DoEvents();
// Milliseconds since start, wrapping at 2^32, and the monotonic clock in full.
uint32_t GetTickCount();
int64_t MonotonicMs();

// Virtual key codes SendKeys uses.
inline constexpr int32_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B,
                         VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                         VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                         VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70;

// VB's SendKeys for key names in braces ("{RIGHT}{LEFT}", "{ENTER}", "{F5}") and plain
// characters; "~" is Enter. Each key goes to the focused window as WM_KEYDOWN (with WM_CHAR for a
// character) and WM_KEYUP, posted: they arrive at the next DoEvents, or before returning when
// `wait` is True. Keys go nowhere when the focused window is not the host's. A name that is not
// known, or the modifiers + ^ %, raise error 5. Answers how many keys were sent.
int32_t SendKeys(const std::string& keys, bool wait = false);

}  // namespace win
