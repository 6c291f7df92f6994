/*
 * Hooks the IDE's code windows and turns their input into explorer refreshes. Each cVbaWindow
 * records its window handle, subclasses it for four messages and asks RefreshGate for a refresh
 * through its relay eventCode_. cVbaWindows makes hooks on demand and gives each one the relay and
 * its window's class name. A hook receives messages only after its Start, and UnSubClass undoes
 * that.
 */
#include "explorer/vba_window.h"

#include "common/guid_win_class.h"
#include "common/help_topics.h"
#include "common/preview_colouring.h"
#include "explorer/event_code.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

// Every hook procedure runs its numbered steps under a message-box guard of one subsystem, named
// by object and procedure.
MsgBoxGuard HookGuard(const char* object, const char* procedure) {
  return MsgBoxGuard(SubsystemWord::ViduzAZI, object, procedure);
}

}  // namespace

void cVbaWindow::Start(int32_t hwnd, bool bRunTimer) {
  MsgBoxGuard guard = HookGuard("cVbaWindow", "Start");
  guard.Step(10, [&] { hwndWinCode_ = hwnd; });
  guard.Step(20, [&] {
    // shared_from_this needs the hook to be owned by a shared_ptr already, as item makes it; only
    // these four messages reach After.
    mSubclasser_.Attach(hwnd, shared_from_this(),
                        {win::WM_KEYUP, win::WM_LBUTTONUP, win::WM_COMMAND, win::WM_PARENTNOTIFY});
  });
  // Without bRunTimer the hook is attached and no project refresh is asked for.
  if (!bRunTimer) return;
  guard.Step(30, [&] { RefreshGate(vbide::Need(eventCode_), RefreshKind::Project); });
}

void cVbaWindow::UnSubClass() {
  // The early return skips both the detach and the refresh, so a second UnSubClass does nothing.
  if (!mSubclasser_.Attached()) return;
  MsgBoxGuard guard = HookGuard("cVbaWindow", "UnSubClass");
  guard.Step(10, [&] { mSubclasser_.Detach(); });
  guard.Step(20, [&] { RefreshGate(vbide::Need(eventCode_), RefreshKind::Project); });
}

void cVbaWindow::After(int32_t&, int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t) {
  MsgBoxGuard guard = HookGuard("cVbaWindow", "iSubclass_After");
  bool go = false;
  guard.Step(10, [&] {
    // Nothing is refreshed while the explorer is closed or auto-positioning is off.
    if (!mGlobals::ProjectExplorerOpen() || !mFunctions::IncludeAutoPosition()) return;
    switch (uMsg) {
      case win::WM_KEYUP:
      case win::WM_LBUTTONUP:
        go = true;
        break;
      case win::WM_PARENTNOTIFY:
        // The low word of WM_PARENTNOTIFY holds the child's message; only a left-button press
        // counts.
        go = mSubclass::LoWord(wParam) == win::WM_LBUTTONDOWN;
        break;
      case win::WM_COMMAND:
        go = mSubclass::HiWord(wParam) == win::CBN_SELCHANGE;
        break;
      default:
        break;
    }
    // A hook whose recorded class is not the code-window class never refreshes.
    go = go && classHwnd_ == win::kCodeWindowClass;
  });
  if (!go) return;
  guard.Step(20, [&] { RefreshGate(vbide::Need(eventCode_), RefreshKind::Code, hWnd); });
}

std::shared_ptr<cVbaWindow> cVbaWindows::item(const vb::Variant& VarIndex) {
  std::shared_ptr<cVbaWindow> hook;
  MsgBoxGuard guard = HookGuard("cVbaWindows", "item");
  guard.Step(10, [&] {
    // An existing entry comes back unchanged; the factory runs only for a missing key, and its
    // hook stays detached.
    hook = ItemOr(KeyText(VarIndex), [&](std::string_view) {
      auto made = std::make_shared<cVbaWindow>();
      made->EventCODE(eventCode_);
      made->ClassHwnd(mGlobals::winClass(vb::CLng(VarIndex)));
      return made;
    });
  });
  return hook;
}

void cVbaWindows::Remove(const vb::Variant& VarIndex) {
  HookGuard("cVbaWindows", "Remove").Step(10, [&] { CollectionClass::Remove(VarIndex); });
}

bool cVbaWindows::Hooked(int32_t hwnd) const {
  // Find, unlike item, makes no entry, and handle 0 is never looked up.
  if (hwnd == 0) return false;
  auto hook = Find(vb::Variant(hwnd));
  return hook && hook->Attached();
}

}  // namespace zazav
