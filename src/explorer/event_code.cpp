/*
 * Drives the explorer's refreshes through window-less one-shot timers. RefreshGate checks the
 * relay's flags, clears them and starts a timer. The timer procedure kills its timer and acts only
 * when gEventCODE started it; it then calls back into the relay, which raises Tree to each live
 * sink and afterwards reruns the gate of any refresh that was put off. The pending_ set ties
 * timers to the relay: StartTimer adds ids, TimerFired removes them, and Release kills the rest
 * and blocks new ones.
 */
#include "explorer/event_code.h"

#include "common/help_topics.h"
#include "common/preview_colouring.h"
#include "explorer/vba_window.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

// Error context for the relay's own steps, reported under the class name.
MsgBoxGuard RelayGuard(const char* procedure) {
  return MsgBoxGuard(SubsystemWord::ViduzAZI, "clsEventCODE", procedure);
}

}  // namespace

clsEventCODE::clsEventCODE() = default;

clsEventCODE::~clsEventCODE() {
  Release();
}

void clsEventCODE::Release() {
  // Set before the kill loop; StartTimer checks it, so no id is added afterwards.
  released_ = true;
  for (int32_t id : pending_)
    ResumeNext([&] { win::KillTimer(0, id); });
  pending_.clear();
}

std::shared_ptr<clsEventCODE::TreeSink> clsEventCODE::TreeEvents() {
  auto sink = std::make_shared<TreeSink>();
  // Expired subscriptions are pruned on each new subscription, so the list holds only live sinks
  // plus those dropped since the last call.
  std::erase_if(sinks_, [](const std::weak_ptr<TreeSink>& s) { return s.expired(); });
  sinks_.push_back(sink);
  return sink;
}

bool clsEventCODE::StartTimer(uint32_t periodMs, TimerProcedure procedure, const char* name) {
  bool started = false;
  RelayGuard(name).Step(10, [&] {
    if (released_) return;
    // The timer has no window, and the system chooses its id. An id of zero means no timer was
    // made, and started stays false.
    const int32_t id = win::SetTimer(0, 0, periodMs, procedure);
    if (id == 0) return;
    // Remembered so that the timer procedure can tell this relay's timers from stale ones.
    pending_.insert(id);
    started = true;
  });
  return started;
}

void clsEventCODE::RaiseTree(int32_t TypeEvent, int32_t TypeObj, const char* name) {
  // The relay stays alive while its subscribers run, whatever they release.
  auto self = weak_from_this().lock();
  MsgBoxGuard guard = RelayGuard(name);
  guard.Step(10, [&] {
    // Sinks are copied into strong pointers first. A handler that subscribes or drops a sink
    // therefore cannot disturb this walk or free a sink in mid-call.
    std::vector<std::shared_ptr<TreeSink>> live;
    for (const auto& weak : sinks_)
      if (auto sink = weak.lock()) live.push_back(sink);
    for (const auto& sink : live)
      if (sink->Tree) sink->Tree(TypeEvent, TypeObj);
  });
  // Runs after the handlers because they arm the flags again; before that, a put-off gate would
  // only find RunEvents False and put itself off again.
  guard.Step(20, [&] { RunDeferred(); });
}

void clsEventCODE::RunDeferred() {
  if (deferredProject_) {
    // Cleared before the gate runs, so a gate that still finds a refresh pending can set it again.
    deferredProject_ = false;
    RefreshGate(*this, RefreshKind::Project);
  }
  if (deferredCode_) {
    deferredCode_ = false;
    RefreshGate(*this, RefreshKind::Code, deferredHwnd_);
  }
}

// Only the latest hwnd is kept: two put-off code refreshes collapse into one for the later window.
void clsEventCODE::Defer(RefreshKind kind, int32_t hwnd) {
  if (kind == RefreshKind::Project) {
    deferredProject_ = true;
  } else {
    deferredCode_ = true;
    deferredHwnd_ = hwnd;
  }
}

bool clsEventCODE::Deferred(RefreshKind kind) const {
  return kind == RefreshKind::Project ? deferredProject_ : deferredCode_;
}

void clsEventCODE::RunTimerEventComponent() {
  RaiseTree(1, 2, "RunTimerEventComponent");
}

void clsEventCODE::RunTimerEventProperties() {
  RaiseTree(0, 2, "RunTimerEventProperties");
}

void clsEventCODE::RunTimerEventCode() {
  RaiseTree(2, 1, "RunTimerEventCode");
}

void clsEventCODE::RunTimerActiveWindowCode() {
  StartTimer(kNudgeMs, &mTimer::TimerActiveWindowCode, "RunTimerActiveWindowCode");
}

void clsEventCODE::RunActiveWindowCode() {
  RelayGuard("RunActiveWindowCode").Step(10, [&] {
    if (!twitchCursor_) return;
    const bool codeWindow = gVbaWindows && gVbaWindows->Hooked(win::GetFocus());
    if (codeWindow) win::SendKeys("{RIGHT}{LEFT}");
    // The keys bring a refresh only through the hook of a code window that follows the caret.
    // Code changed from elsewhere (a control renamed on a designer) would stay stale in the
    // explorer: it catches up by a project refresh instead, as when a window opens.
    if (codeWindow && mFunctions::IncludeAutoPosition()) return;
    if (mGlobals::ProjectExplorerOpen()) RefreshGate(*this, RefreshKind::Project);
  });
}

bool clsEventCODE::RunTimerCode() {
  return StartTimer(kCodeMs, &mTimer::TimerProcCode, "RunTimerCode");
}

bool clsEventCODE::RunTimerComponent() {
  return StartTimer(kProjectMs, &mTimer::TimerProcComponent, "RunTimerComponent");
}

bool clsEventCODE::RunTimerProperties() {
  RelayGuard("RunTimerProperties").Step(10, [] { win::DoEvents(); });
  return StartTimer(kProjectMs, &mTimer::TimerProcProperties, "RunTimerProperties");
}

// Example: with all flags True, a code request clears RunEventsCode and RunEvents and starts the
// 100 ms timer. A second code request before that timer fires finds RunEventsCode False and
// returns false without deferring. A project request at that moment passes the first check and is
// deferred.
bool RefreshGate(clsEventCODE& relay, RefreshKind kind, int32_t hwnd) {
  const bool project = kind == RefreshKind::Project;
  if (!relay.RunEventsProject()) return false;
  if (!project && (!relay.RunEventsCode() || !relay.RunEventsComponent())) return false;
  if (!relay.RunEvents()) {
    relay.Defer(kind, hwnd);
    return false;
  }
  if (project) {
    // Only the kind's own flag is cleared; RunEventsComponent is read here but never cleared.
    relay.RunEventsProject(false);
  } else {
    relay.RunEventsCode(false);
  }
  relay.RunEvents(false);
  const bool started = project ? relay.RunTimerProperties() : relay.RunTimerCode();
  // Both flags are armed again, so a failed start cannot leave later refreshes blocked.
  if (!started) {
    relay.RunEvents(true);
    if (project) {
      relay.RunEventsProject(true);
    } else {
      relay.RunEventsCode(true);
    }
    return false;
  }
  // The window is recorded only once its code timer has started.
  if (!project) relay.hwndCODE(hwnd);
  return true;
}

namespace mTimer {

namespace {

// Steps 1 and 2 of every timer procedure: the timer dies first, so each fires once; then the
// relay that started it must still be there. Answers it, or none.
std::shared_ptr<clsEventCODE> KillAndFindRelay(int32_t idEvent) {
  win::KillTimer(0, idEvent);
  std::shared_ptr<clsEventCODE> relay = gEventCODE;
  // A timer from a released or replaced relay is not in the current relay's set, so it is ignored.
  if (!relay || !relay->TimerFired(idEvent)) return nullptr;
  if (!gErrorHandler) return nullptr;
  return relay;
}

template <class F>
void RunTimer(int32_t idEvent, const char* procedure, F&& work) {
  std::shared_ptr<clsEventCODE> relay = KillAndFindRelay(idEvent);
  if (!relay) return;
  ProcGuard proc("mTimer", procedure);
  work(proc, *relay);
}

}  // namespace

void TimerActiveWindowCode(win::HWND, win::UINT, int32_t idEvent, uint32_t) {
  RunTimer(idEvent, "TimerActiveWindowCode", [](ProcGuard& proc, clsEventCODE& relay) {
    // Pending messages are handled first; a failed first step skips the nudge.
    if (!proc.Step(10, [] { win::DoEvents(); })) return;
    proc.Step(20, [&] { relay.RunActiveWindowCode(); });
  });
}

void TimerProcCode(win::HWND, win::UINT, int32_t idEvent, uint32_t) {
  RunTimer(idEvent, "TimerProcCode", [](ProcGuard& proc, clsEventCODE& relay) {
    proc.Step(10, [&] { relay.RunTimerEventCode(); });
  });
}

void TimerProcComponent(win::HWND, win::UINT, int32_t idEvent, uint32_t) {
  RunTimer(idEvent, "TimerProcComponent", [](ProcGuard& proc, clsEventCODE& relay) {
    proc.Step(10, [&] { relay.RunTimerEventComponent(); });
  });
}

void TimerProcProperties(win::HWND, win::UINT, int32_t idEvent, uint32_t) {
  RunTimer(idEvent, "TimerProcProperties", [](ProcGuard& proc, clsEventCODE& relay) {
    proc.Step(10, [&] { relay.RunTimerEventProperties(); });
  });
}

}  // namespace mTimer

}  // namespace zazav
