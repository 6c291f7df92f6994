#include "explorer/subclass.h"

#include <algorithm>

#include "platform/win/windows.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
constexpr int32_t kAllMessages = -1;
constexpr int32_t kFreedSlot = -1;

struct MsgList {
  int32_t count = 0;
  std::vector<int32_t> entries;  // entries[0] is entry 1

  bool Matches(int32_t uMsg) const {
    if (count == kAllMessages) return true;
    for (int32_t i = 0; i < count; ++i)
      if (entries[static_cast<size_t>(i)] == uMsg) return true;
    return false;
  }

  void Add(int32_t uMsg) {
    if (uMsg == kAllMessages) {
      count = kAllMessages;
      return;
    }
    if (count > 0) {
      auto begin = entries.begin(), end = entries.begin() + count;
      // A message already listed stays listed once, so that one DelMsg takes it out.
      if (std::find(begin, end, uMsg) != end) return;
      auto freed = std::find(begin, end, kFreedSlot);
      if (freed != end) {
        *freed = uMsg;
        return;
      }
    }
    // A list holding all messages, or none, starts afresh.
    entries.resize(static_cast<size_t>(std::max(count, 0)));
    entries.push_back(uMsg);
    count = static_cast<int32_t>(entries.size());
  }

  void Del(int32_t uMsg) {
    if (uMsg == kAllMessages) {
      count = 0;
      return;
    }
    for (int32_t i = 0; i < count; ++i) {
      if (entries[static_cast<size_t>(i)] == uMsg) {
        entries[static_cast<size_t>(i)] = kFreedSlot;
        return;
      }
    }
  }
};
}  // namespace

struct cSubclass::State {
  int32_t hwnd = 0;
  int32_t previous = 0;
  int32_t procAddress = 0;
  std::weak_ptr<iSubclass> owner;
  MsgList before, after;

  MsgList& List(int32_t When) { return When == 1 ? before : after; }

  // Stops the window procedure: puts the previous one back when this one is still the window's,
  // and otherwise stays in the chain as a pass-through, so that a later subclasser of the same
  // window keeps working.
  void Detach() {
    before.count = 0;
    after.count = 0;
    if (hwnd && win::GetWindowLongA(hwnd, win::GWL_WNDPROC) == procAddress) {
      win::SetWindowLongA(hwnd, win::GWL_WNDPROC, previous);
      win::ReleaseWndProc(procAddress);
    }
    procAddress = 0;
    hwnd = 0;
  }
};

cSubclass::cSubclass() : state_(std::make_shared<State>()) {}

cSubclass::~cSubclass() {
  // Releasing goes on whatever happens.
  ResumeNext([&] { UnSubClass(); });
}

void cSubclass::AddMsg(int32_t uMsg, int32_t When) {
  state_->List(When).Add(uMsg);
}

void cSubclass::DelMsg(int32_t uMsg, int32_t When) {
  state_->List(When).Del(uMsg);
}

int32_t cSubclass::CallOrigWndProc(int32_t uMsg, int32_t wParam, int32_t lParam) {
  if (state_->hwnd == 0) return 0;
  return win::CallWindowProcA(state_->previous, state_->hwnd, uMsg, wParam, lParam);
}

void cSubclass::Subclass(int32_t hwnd, const std::shared_ptr<iSubclass>& Owner) {
  // A second window would take this object's own procedure as its previous one and loop
  // forever; let the first go instead.
  if (state_->hwnd) UnSubClass();
  std::weak_ptr<State> weak = state_;
  // The previous procedure outlives this object: a later subclasser of the same window may still
  // call this procedure after the object has gone, and then it only passes messages on.
  auto previousOf = std::make_shared<int32_t>(0);
  const int32_t proc = win::RegisterWndProc(
      [weak, previousOf](int32_t h, int32_t m, int32_t w, int32_t l) -> int32_t {
        auto s = weak.lock();
        const int32_t previous = *previousOf;
        if (!s) return win::CallWindowProcA(previous, h, m, w, l);
        const bool before = s->before.Matches(m);
        const bool listed = before || s->after.Matches(m);
        if (!listed) return win::CallWindowProcA(previous, h, m, w, l);
        auto owner = s->owner.lock();
        if (!owner) {
          if (s->hwnd == h) s->Detach();
          return 0;
        }
        int32_t lReturn = 0;
        bool bHandled = false;
        if (before) {
          owner->Before(bHandled, lReturn, h, m, w, l);
          if (bHandled) return lReturn;
        }
        lReturn = win::CallWindowProcA(previous, h, m, w, l);
        if (s->after.Matches(m)) owner->After(lReturn, h, m, w, l);
        return lReturn;
      });
  state_->hwnd = hwnd;
  state_->procAddress = proc;
  state_->previous = win::SetWindowLongA(hwnd, win::GWL_WNDPROC, proc);
  *previousOf = state_->previous;
  state_->owner = Owner;
}

void cSubclass::UnSubClass() {
  if (state_->hwnd == 0) return;
  state_->Detach();
}

int32_t cSubclass::MsgCount(int32_t When) const {
  return state_->List(When).count;
}

std::vector<int32_t> cSubclass::MsgEntries(int32_t When) const {
  const MsgList& list = state_->List(When);
  if (list.count <= 0) return {};
  return {list.entries.begin(), list.entries.begin() + list.count};
}

int32_t cSubclass::Hwnd() const {
  return state_->hwnd;
}

void HookedWindow::Attach(int32_t hwnd, const std::shared_ptr<iSubclass>& owner,
                          std::initializer_list<int32_t> messages) {
  constexpr int32_t kAfter = 0;
  subclasser_ = std::make_unique<cSubclass>();
  subclasser_->Subclass(hwnd, owner);
  messages_.assign(messages.begin(), messages.end());
  for (int32_t msg : messages_)
    subclasser_->AddMsg(msg, kAfter);
}

void HookedWindow::Detach() {
  constexpr int32_t kAfter = 0;
  if (!subclasser_) return;
  for (int32_t msg : messages_)
    subclasser_->DelMsg(msg, kAfter);
  subclasser_->UnSubClass();
  subclasser_.reset();
}

namespace mSubclass {

int16_t LoWord(int32_t nValue) {
  ProcGuard proc("mSubclass", "LoWord");
  int16_t result = 0;
  proc.Step(10, [&] { result = static_cast<int16_t>(nValue & 0xFFFF); });
  return result;
}

int16_t HiWord(int32_t nValue) {
  ProcGuard proc("mSubclass", "HiWord");
  int16_t result = 0;
  proc.Step(10, [&] {
    if (nValue != 0) result = static_cast<int16_t>((nValue / 65536) & 0xFFFF);
  });
  return result;
}

}  // namespace mSubclass
}  // namespace zazav
