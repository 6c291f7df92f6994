/*
 * Hooks the IDE's MDI client and Properties windows. cMDIClient::Start finds the MDI client below
 * the main window and hands the process file name found for it to eventCode_. It then starts a
 * hook on each code window already open, and only after that subclasses the MDI client for
 * WM_PARENTNOTIFY. From then on, After hooks each new code window, asks for a project refresh when
 * another child appears while the explorer is open, and unhooks and drops the entry of a destroyed
 * child. cWinProperties attaches to the Properties window for WM_SETTEXT only.
 */
#include "explorer/mdi_client.h"

#include <vector>

#include "common/help_topics.h"
#include "explorer/event_code.h"
#include "explorer/vba_window.h"
#include "explorer/window_lookup.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

// Each guard here reports under the ViduzAZI subsystem with the class and procedure names given.
MsgBoxGuard HookGuard(const char* object, const char* procedure) {
  return MsgBoxGuard(SubsystemWord::ViduzAZI, object, procedure);
}

int32_t MainWindowOf(const std::shared_ptr<vbide::VBE>& vbe) {
  return vbide::Need(vbide::Need(vbe).MainWindow()).HWnd();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// cMDIClient

void cMDIClient::Start(const std::shared_ptr<vbide::VBE>& VBInstance) {
  MsgBoxGuard guard = HookGuard("cMDIClient", "Start");
  int32_t mdiClient = 0;
  guard.Step(10, [&] {
    mdiClient = win::FindWindowExA(MainWindowOf(VBInstance), 0, win::kMdiClientClass, "");
  });
  if (mdiClient == 0) {
    // The raise inside the step lets the guard report the missing MDI client; Start then returns
    // with nothing hooked.
    guard.Step(20, [] {
      vb::Raise(vb::err::kObjectNotSet, "ViduzAZI.cMDIClient",
                "The IDE's main window has no MDI client window; code windows are not followed");
    });
    return;
  }
  guard.Step(30, [&] {
    vbide::Need(eventCode_).NameGlobalProcesses(mHwnds::GetFileNameProcesses(mdiClient));
  });
  std::vector<int32_t> handles;
  guard.Step(40, [&] {
    mHwnds::FindWindowLike(handles, mdiClient, "*", win::kCodeWindowClass, vb::Variant::Null());
  });
  for (int32_t handle : handles) {
    if (handle < 1) continue;
    // item creates an entry for a handle that gVbaWindows lacks; Start gets false here and true in
    // After, for a window created later.
    guard.Step(50,
               [&] { vbide::Need(vbide::Need(gVbaWindows).item(handle)).Start(handle, false); });
  }
  guard.Step(60,
             [&] { mSubclasser_.Attach(mdiClient, shared_from_this(), {win::WM_PARENTNOTIFY}); });
}

void cMDIClient::UnSubClass() {
  HookGuard("cMDIClient", "UnSubClass").Step(10, [&] { mSubclasser_.Detach(); });
}

// For WM_PARENTNOTIFY the low word of wParam is the child's message, and for WM_CREATE and
// WM_DESTROY lParam is the child's handle.
void cMDIClient::After(int32_t&, int32_t, int32_t uMsg, int32_t wParam, int32_t lParam) {
  if (uMsg != win::WM_PARENTNOTIFY) return;
  MsgBoxGuard guard = HookGuard("cMDIClient", "iSubclass_After");
  int32_t what = 0;
  guard.Step(10, [&] { what = mSubclass::LoWord(wParam); });
  if (what == win::WM_CREATE) {
    bool codeWindow = false;
    guard.Step(20,
               [&] { codeWindow = mHwnds::ReturnHWNDClassName(lParam, win::kCodeWindowClass); });
    if (codeWindow) {
      guard.Step(30,
                 [&] { vbide::Need(vbide::Need(gVbaWindows).item(lParam)).Start(lParam, true); });
    } else if (mGlobals::ProjectExplorerOpen()) {
      guard.Step(40, [&] { renewProject(); });
    }
  } else if (what == win::WM_DESTROY) {
    // A child that never had a hook (a designer) gets a detached one, whose UnSubClass does
    // nothing, and loses it at once: only a hooked code window asks for a refresh as it closes.
    guard.Step(50, [&] { vbide::Need(vbide::Need(gVbaWindows).item(lParam)).UnSubClass(); });
    // The entry leaves gVbaWindows only after its hook is released.
    guard.Step(60, [&] { vbide::Need(gVbaWindows).Remove(lParam); });
  }
}

void cMDIClient::renewProject() {
  HookGuard("cMDIClient", "renewProject").Step(10, [&] {
    RefreshGate(vbide::Need(eventCode_), RefreshKind::Project);
  });
}

// ---------------------------------------------------------------------------------------------
// cWinProperties

void cWinProperties::Start(const std::shared_ptr<vbide::VBE>& VBInstance) {
  MsgBoxGuard guard = HookGuard("cWinProperties", "Start");
  guard.Step(10, [&] {
    mHwndProperties_ =
        win::FindWindowExA(MainWindowOf(VBInstance), 0, win::kPropertiesWindowClass, "");
  });
  // No Properties window among the main window's children means nothing is attached.
  if (mHwndProperties_ == 0) return;
  guard.Step(20,
             [&] { mSubclasser_.Attach(mHwndProperties_, shared_from_this(), {win::WM_SETTEXT}); });
}

void cWinProperties::UnSubClass() {
  HookGuard("cWinProperties", "UnSubClass").Step(10, [&] { mSubclasser_.Detach(); });
}

}  // namespace zazav
