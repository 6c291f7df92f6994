/*
 * Schedules timer procedures and WM_TIMER messages on an interchangeable clock, and emulates
 * SendKeys by posting key messages. TimerService keeps the timer list: DoEvents dispatches posted
 * messages and then FireDue runs the due timers, and TimersChanged follows list changes.
 * ManualTimerService moves time by hand, while QtTimerService reads a steady clock and arms a
 * single-shot QTimer for the nearest due time. The free functions all go through the one current
 * service.
 */
#include "platform/win/timers.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>

#include "platform/vb/error.h"
#include "platform/win/windows.h"

namespace win {

// ---- TimerService ----

int32_t TimerService::SetTimer(HWND hwnd, int32_t id, uint32_t elapseMs, TIMERPROC proc) {
  // A non-zero window must exist; while failNext_ counts down, calls fail with 0.
  if (hwnd != 0 && !IsWindow(hwnd)) return 0;
  if (failNext_ > 0) {
    --failNext_;
    return 0;
  }
  // Short periods are raised to USER_TIMER_MINIMUM; the first run is one period from now.
  const uint32_t period = std::max(elapseMs, USER_TIMER_MINIMUM);
  // SetTimer(0, 0, ...) always gets a fresh id from nextId_, skipping ids held by window-less
  // timers; SetTimer(0, 7, ...) keeps 7 only if a window-less timer 7 exists. A window's timer
  // keeps the id given.
  if (hwnd == 0) {
    // Window-less: the system picks the id; an existing id is replaced.
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.hwnd == 0 && t.id == id && id != 0; });
    if (it == timers_.end()) {
      do {
        id = nextId_++;
      } while (std::any_of(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.hwnd == 0 && t.id == id; }));
    }
  }
  // A timer with the same window and id is replaced, with a new order number and due time.
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  timers_.push_back({hwnd, id, period, NowMs() + period, nextOrder_++, std::move(proc)});
  TimersChanged();
  return id;
}

bool TimerService::KillTimer(HWND hwnd, int32_t id) {
  const size_t removed =
      std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (removed) TimersChanged();
  return removed > 0;
}

void TimerService::DoEvents() {
  ++depth_;
  DispatchPostedMessages();
  FireDue();
  --depth_;
}

int64_t TimerService::NextDue() const {
  int64_t next = -1;
  for (const auto& t : timers_)
    if (next < 0 || t.due < next) next = t.due;
  return next;
}

void TimerService::FireDue() {
  const int64_t now = NowMs();
  std::vector<Timer> due;
  for (const auto& t : timers_)
    if (t.due <= now) due.push_back(t);
  // Earliest due first, then in the order set; e.g. A due 100 set first, B due 90 set later, now
  // 120: B runs, then A.
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  bool fired = false;
  for (const auto& d : due) {
    // The timer may have been killed or set anew by an earlier procedure of this round.
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.order == d.order; });
    if (it == timers_.end() || it->due > NowMs()) continue;
    it->due = NowMs() + it->period;  // re-armed before it runs, as WM_TIMER resets the timer
    TIMERPROC proc = it->proc;
    const HWND hwnd = it->hwnd;
    const int32_t id = it->id;
    fired = true;
    const uint32_t tick = static_cast<uint32_t>(NowMs());
    // A window-less timer without a procedure only re-arms.
    if (proc)
      proc(hwnd, WM_TIMER, id, tick);
    else if (hwnd)
      SendMessageA(hwnd, WM_TIMER, id, 0);
  }
  if (fired) TimersChanged();
}

// ---- ManualTimerService ----

int64_t ManualTimerService::NowMs() {
  // Each read advances the clock by autoStep_, so repeated reads see time pass.
  const int64_t t = now_;
  now_ += autoStep_;
  return t;
}

void ManualTimerService::RunFor(int64_t ms) {
  const int64_t end = now_ + ms;
  // With autoStep_ 0, a 100 ms timer from now 0 and RunFor(250) runs at 100 and 200, stops at 300
  // > 250, then the clock goes to 250 for a last DoEvents.
  for (;;) {
    const int64_t next = NextDue();
    if (next < 0 || next > end) break;
    if (next > now_) now_ = next;
    DoEvents();
  }
  if (now_ < end) now_ = end;
  DoEvents();
}

// ---- QtTimerService ----

struct QtTimerService::Impl {
  QTimer timer;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

QtTimerService::QtTimerService(std::function<int64_t()> clock)
    : impl_(std::make_unique<Impl>()), clock_(std::move(clock)) {
  // Each timeout runs due timers, then TimersChanged re-arms the timer for the next due time.
  impl_->timer.setSingleShot(true);
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
    FireDue();
    TimersChanged();
  });
  // Posted messages are dispatched later from the Qt event loop; the destructor removes this
  // waker.
  SetPostedMessageWaker([] {
    if (auto* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          app, [] { DispatchPostedMessages(); }, Qt::QueuedConnection);
  });
}

QtTimerService::~QtTimerService() {
  SetPostedMessageWaker(nullptr);
}

int64_t QtTimerService::NowMs() {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               impl_->start)
      .count();
}

void QtTimerService::DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  TimerService::DoEvents();
}

void QtTimerService::TimersChanged() {
  const int64_t next = NextDue();
  if (next < 0) {
    impl_->timer.stop();
    return;
  }
  // Overdue timers arm with 0 so they run on the next loop pass.
  impl_->timer.start(static_cast<int>(std::max<int64_t>(0, next - NowMs())));
}

int64_t QtTimerService::ArmedInMs() const {
  return impl_->timer.isActive() ? impl_->timer.remainingTime() : -1;
}

// ---- the service in use ----

namespace {
std::shared_ptr<TimerService>& Current() {
  static std::shared_ptr<TimerService> s = std::make_shared<ManualTimerService>();
  return s;
}
}  // namespace

TimerService& Timers() {
  return *Current();
}

std::shared_ptr<TimerService> SetTimerService(std::shared_ptr<TimerService> service) {
  auto old = Current();
  // A null service reinstalls a fresh manual one; the previous service is returned.
  Current() = service ? std::move(service) : std::make_shared<ManualTimerService>();
  return old;
}

int32_t SetTimer(HWND hwnd, int32_t id, uint32_t elapseMs, TIMERPROC proc) {
  return Timers().SetTimer(hwnd, id, elapseMs, std::move(proc));
}
bool KillTimer(HWND hwnd, int32_t id) {
  return Timers().KillTimer(hwnd, id);
}
int32_t DoEvents() {
  auto keep = Current();  // a procedure may install another service meanwhile
  keep->DoEvents();
  return 0;
}
uint32_t GetTickCount() {
  return static_cast<uint32_t>(Timers().NowMs());
}
int64_t MonotonicMs() {
  return Timers().NowMs();
}

// ---- SendKeys ----

namespace {

struct Key {
  int32_t vk;
  char ch;  // 0: no WM_CHAR
};

int32_t NamedKey(std::string name) {
  for (auto& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const std::map<std::string, int32_t> keys = {
      {"RIGHT", VK_RIGHT},    {"LEFT", VK_LEFT},     {"UP", VK_UP},      {"DOWN", VK_DOWN},
      {"HOME", VK_HOME},      {"END", VK_END},       {"PGUP", VK_PRIOR}, {"PGDN", VK_NEXT},
      {"ENTER", VK_RETURN},   {"TAB", VK_TAB},       {"ESC", VK_ESCAPE}, {"ESCAPE", VK_ESCAPE},
      {"BACKSPACE", VK_BACK}, {"BS", VK_BACK},       {"BKSP", VK_BACK},  {"DELETE", VK_DELETE},
      {"DEL", VK_DELETE},     {"INSERT", VK_INSERT}, {"INS", VK_INSERT}};
  auto it = keys.find(name);
  if (it != keys.end()) return it->second;
  // F1 to F16 only: "F12" gives VK_F1 + 11, while "F0", "F17" or "FX" give 0.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
      n = n * 10 + (name[i] - '0');
    }
    if (n >= 1 && n <= 16) return VK_F1 + n - 1;
  }
  return 0;
}

Key CharKey(char c) {
  const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
  // Letters map to their upper-case virtual-key code, digits and space to themselves; other
  // characters get vk 0 but still send their WM_CHAR.
  int32_t vk = (std::isalnum(u) || u == ' ') ? u : 0;
  return {vk, c};
}

std::vector<Key> ParseKeys(const std::string& keys) {
  std::vector<Key> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    const char c = keys[i];
    if (c == '+' || c == '^' || c == '%' || c == '(' || c == ')' || c == '}' || c == '[' ||
        c == ']')
      vb::Raise(vb::err::kInvalidProcedureCall);
    if (c == '~') {
      out.push_back({VK_RETURN, '\r'});
      continue;
    }
    if (c != '{') {
      out.push_back(CharKey(c));
      continue;
    }
    // "{x}" for a literal brace or symbol, "{NAME}" or "{NAME n}" for a named key.
    size_t close = keys.find('}', i + 2);
    if (close == std::string::npos) vb::Raise(vb::err::kInvalidProcedureCall);
    std::string inner = keys.substr(i + 1, close - i - 1);
    i = close;
    int repeat = 1;
    // "{LEFT 3}" gives three LEFT keys; a count of 0 gives none, and a negative or non-numeric
    // count raises.
    if (auto sp = inner.find(' '); sp != std::string::npos) {
      try {
        repeat = std::stoi(inner.substr(sp + 1));
      } catch (...) {
        vb::Raise(vb::err::kInvalidProcedureCall);
      }
      inner.resize(sp);
      if (repeat < 0) vb::Raise(vb::err::kInvalidProcedureCall);
    }
    Key key{};
    if (inner.size() == 1) {
      key = CharKey(inner[0]);
    } else {
      key.vk = NamedKey(inner);
      if (key.vk == 0) vb::Raise(vb::err::kInvalidProcedureCall);
      if (key.vk == VK_RETURN) key.ch = '\r';
    }
    for (int r = 0; r < repeat; ++r)
      out.push_back(key);
  }
  return out;
}

}  // namespace

int32_t SendKeys(const std::string& keys, bool wait) {
  const std::vector<Key> parsed = ParseKeys(keys);  // raises before anything is sent
  const HWND target = GetFocus();
  int32_t pid = 0;
  // Keys go only to a focused window of this host process; otherwise nothing is sent and 0 comes
  // back.
  if (target == 0 || GetWindowThreadProcessId(target, &pid) == 0 || pid != HostProcessId())
    return 0;
  for (const Key& k : parsed) {
    PostMessageA(target, WM_KEYDOWN, k.vk, 1);
    if (k.ch) PostMessageA(target, WM_CHAR, static_cast<unsigned char>(k.ch), 1);
    // The key-up lParam carries repeat count 1 with the previous-state and transition bits set.
    PostMessageA(target, WM_KEYUP, k.vk, static_cast<LPARAM>(0xC0000001u));
  }
  if (wait) DoEvents();
  return static_cast<int32_t>(parsed.size());
}

}  // namespace win
