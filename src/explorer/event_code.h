#pragma once

// The event relay clsEventCODE: the one object through which the window hooks and the add-in's
// commands ask the project explorer to catch up with the IDE. It keeps the ready flags, starts
// window-less one-shot timers (the explorer's work never runs inside a hooked window
// procedure), raises `Tree` when a refresh timer fires, and nudges the caret with two arrow keys.
//
// One object goes by several names: gEventCODE, the explorer document's cTreeVBA (SetTreeVBA)
// and the hooks' EventCODE.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace vbide {
class VBE;
}

namespace zazav {

// The kinds of refresh a hook asks for (no hook asks for a component refresh).
enum class RefreshKind { Project, Code };

class clsEventCODE : public std::enable_shared_from_this<clsEventCODE> {
 public:
  // The timer periods, in milliseconds.
  static constexpr uint32_t kNudgeMs = 50;
  static constexpr uint32_t kCodeMs = 100;
  static constexpr uint32_t kProjectMs = 200;

  // All four flags start True.
  clsEventCODE();
  // Kills the timers still pending.
  ~clsEventCODE();
  clsEventCODE(const clsEventCODE&) = delete;
  clsEventCODE& operator=(const clsEventCODE&) = delete;

  // The executable of the host process, upper case, without extension ("" until set).
  const std::string& NameGlobalProcesses() const { return nameGlobalProcesses_; }
  void NameGlobalProcesses(std::string v) { nameGlobalProcesses_ = std::move(v); }
  // Plain stored values that nothing else uses.
  int32_t CodeY() const { return codeY_; }
  void CodeY(int32_t v) { codeY_ = v; }
  int32_t CodeX() const { return codeX_; }
  void CodeX(int32_t v) { codeX_ = v; }
  // Whether the next caret nudge sends its keys; read when the nudge's timer fires.
  bool TwitchCursor() const { return twitchCursor_; }
  void TwitchCursor(bool v) { twitchCursor_ = v; }
  // The code window whose message started the last code refresh.
  int32_t hwndCODE() const { return hwndCODE_; }
  void hwndCODE(int32_t v) { hwndCODE_ = v; }
  // The IDE root object; the relay makes no call on it.
  void VBInstance(const std::shared_ptr<vbide::VBE>& aInstance) { vbInstance_ = aInstance; }

  // The kind flags (a refresh of that kind may start) and the ready flag (no refresh pending).
  bool RunEventsCode() const { return runEventsCode_; }
  void RunEventsCode(bool v) { runEventsCode_ = v; }
  bool RunEventsComponent() const { return runEventsComponent_; }
  void RunEventsComponent(bool v) { runEventsComponent_ = v; }
  bool RunEventsProject() const { return runEventsProject_; }
  void RunEventsProject(bool v) { runEventsProject_ = v; }
  bool RunEvents() const { return runEvents_; }
  void RunEvents(bool v) { runEvents_ = v; }

  // Raise Tree (1, 2), (0, 2) and (2, 1), synchronously; then each refresh that a gate put off
  // while this one was pending gets its gate once, the project's first.
  void RunTimerEventComponent();
  void RunTimerEventProperties();
  void RunTimerEventCode();
  // Starts the 50 ms caret-nudge timer.
  void RunTimerActiveWindowCode();
  // When TwitchCursor is True: Right, then Left, to the focused window, but only when that is a
  // code window hooked in gVbaWindows; anywhere else the keys would move or edit what the person
  // is using. Does not wait for them. When no code-window hook will turn the keys into a refresh
  // (the focus is elsewhere, or AutoPosition is not 1) and the explorer is open, the project
  // refresh gate runs instead, so that the asked refresh is never lost.
  void RunActiveWindowCode();
  // Start the 100 ms code and 200 ms component timers; the project timer first processes
  // pending messages. Each answers whether its timer started.
  bool RunTimerCode();
  bool RunTimerComponent();
  bool RunTimerProperties();

  // The Tree event: a sink stays subscribed while its holder keeps it, and the relay never
  // calls a sink that is gone. TypeEvent: 0 project, 1 component, 2 code; TypeObj: 2 select the
  // component, 1 the procedure at the caret.
  struct TreeSink {
    std::function<void(int32_t TypeEvent, int32_t TypeObj)> Tree;
  };
  std::shared_ptr<TreeSink> TreeEvents();

  // What releasing the relay does: every timer it started and that has not fired is killed, and
  // it starts no timer afterwards. Shut-down releases it while a document may still hold it.
  void Release();
  bool Released() const { return released_; }
  // Timers started and not yet fired or killed.
  int32_t PendingTimers() const { return static_cast<int32_t>(pending_.size()); }

  // A gate found a refresh pending and put this kind off until the next Tree (RefreshGate).
  void Defer(RefreshKind kind, int32_t hwnd);
  bool Deferred(RefreshKind kind) const;
  // Runs the gate of each refresh put off, the project's first; one that still finds a refresh
  // pending stays put off. The Tree handler calls it once it has armed the flags again.
  void RunDeferred();

  // The timer procedure's side: a timer has fired and been killed. Answers whether this relay
  // started it and had not killed it.
  bool TimerFired(int32_t id) { return pending_.erase(id) > 0; }

 private:
  using TimerProcedure = void (*)(win::HWND, win::UINT, int32_t, uint32_t);
  bool StartTimer(uint32_t periodMs, TimerProcedure procedure, const char* name);
  void RaiseTree(int32_t TypeEvent, int32_t TypeObj, const char* name);

  std::string nameGlobalProcesses_;
  int32_t codeY_ = 0;
  int32_t codeX_ = 0;
  bool twitchCursor_ = false;
  int32_t hwndCODE_ = 0;
  std::shared_ptr<vbide::VBE> vbInstance_;
  bool runEventsCode_ = true;
  bool runEventsComponent_ = true;
  bool runEventsProject_ = true;
  bool runEvents_ = true;
  bool released_ = false;
  bool deferredProject_ = false;
  bool deferredCode_ = false;
  int32_t deferredHwnd_ = 0;
  std::set<int32_t> pending_;
  std::vector<std::weak_ptr<TreeSink>> sinks_;
};

// The one relay, from start-up step 9 until shut-down.
inline std::shared_ptr<clsEventCODE> gEventCODE;

// The refresh gate a hook runs before it asks for a refresh of a kind. It goes on only when the
// kind's flags are armed (project: RunEventsProject; code: RunEventsCode, RunEventsComponent
// and RunEventsProject). It never waits: while another refresh is pending (RunEvents False) it
// leaves the flags as they are and puts the kind off until that refresh's Tree. Otherwise it
// clears the kind's flag and RunEvents and starts the kind's timer; when the timer cannot be
// started it arms both again. Answers whether the timer started.
bool RefreshGate(clsEventCODE& relay, RefreshKind kind, int32_t hwnd = 0);

// The timer procedures: each kills its timer, returns when the relay that started it is gone,
// and only then uses the error service and the relay.
namespace mTimer {
void TimerActiveWindowCode(win::HWND hwnd, win::UINT uMsg, int32_t idEvent, uint32_t dwTime);
void TimerProcCode(win::HWND hwnd, win::UINT uMsg, int32_t idEvent, uint32_t dwTime);
void TimerProcComponent(win::HWND hwnd, win::UINT uMsg, int32_t idEvent, uint32_t dwTime);
void TimerProcProperties(win::HWND hwnd, win::UINT uMsg, int32_t idEvent, uint32_t dwTime);
}  // namespace mTimer

}  // namespace zazav
