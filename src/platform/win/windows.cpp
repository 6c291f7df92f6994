/*
 * Keeps every window in one process-wide store reached through S(), keyed by handle, with window
 * procedures held by number in a table beside it. Every message path ends in CallWindowProcA,
 * which looks up the window's current procedure number: SendMessageA, the posted queue, focus
 * changes, input, and the creation and destruction notices. A procedure can create or destroy
 * windows while it runs, so code that sends a message finds the window again afterwards instead of
 * keeping the pointer. Reset empties the store but keeps the desktop.
 */
#include "platform/win/windows.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

namespace win {
namespace {

// children holds handles in creation order, so the newest child is last for GW_HWNDLAST. proc is a
// procedure number that CallWindowProcA looks up, not a function.
struct Window {
  HWND handle = 0;
  HWND parent = 0;
  std::vector<HWND> children;  // z-order: first child first
  std::string className;
  std::string text;
  int32_t id = 0;
  int32_t exStyle = 0;
  int32_t processId = 0;
  int32_t proc = 0;
};

// A message waiting in the queue until DispatchPostedMessages sends it.
struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// The root window: every window without a parent hangs here, and it cannot be destroyed. New
// handles start 0x10 above it.
constexpr HWND kDesktop = 0x10010;
// Reserved for DefWindowProcA. RegisterWndProc starts at 0x7F000010 and steps by 0x10, so it never
// hands this number out.
constexpr int32_t kDefProc = 0x7F000001;

// Reset leaves nextHandle, nextProc and waker as they are, so handles and procedure numbers from
// before a reset are not handed out again.
struct State {
  std::map<HWND, Window> windows;
  std::map<int32_t, std::shared_ptr<WNDPROC>> procs;
  std::map<std::string, int32_t> classProcs;
  std::deque<Posted> posted;
  HWND nextHandle = kDesktop + 0x10;
  int32_t nextProc = 0x7F000010;
  HWND focus = 0;
  std::function<void()> waker;

  State() { Reset(); }
  void Reset() {
    windows.clear();
    procs.clear();
    classProcs.clear();
    posted.clear();
    focus = 0;
    Window desktop;
    desktop.handle = kDesktop;
    desktop.className = "#32769";
    desktop.processId = static_cast<int32_t>(getpid());
    desktop.proc = kDefProc;
    windows[kDesktop] = desktop;
  }
};

// A function-local static, built on first use, so the desktop exists before the first window call.
State& S() {
  static State s;
  return s;
}

// The pointer stays valid only until that window is erased, which any SendMessageA may cause.
Window* Find(HWND h) {
  auto& w = S().windows;
  auto it = w.find(h);
  return it == w.end() ? nullptr : &it->second;
}

// Sends WM_PARENTNOTIFY up from `child` through its ancestors while each is a child window.
void NotifyAncestors(HWND child, WPARAM wParam, LPARAM lParam) {
  // For C under B under top-level A, B and then A receive the message. The desktop never does, and
  // neither does C itself.
  HWND current = child;
  for (;;) {
    Window* w = Find(current);
    if (!w || w->parent == kDesktop || w->parent == 0) return;
    HWND parent = w->parent;
    SendMessageA(parent, WM_PARENTNOTIFY, wParam, lParam);
    current = parent;
  }
}

// The parent gets WM_DESTROY before its children. The child list is copied and the window found
// again after each step, because a handler may already have destroyed it or its children.
void DestroyTree(HWND h) {
  Window* w = Find(h);
  if (!w) return;
  SendMessageA(h, WM_DESTROY, 0, 0);
  w = Find(h);
  if (!w) return;
  auto children = w->children;
  for (HWND c : children)
    DestroyTree(c);
  w = Find(h);
  if (!w) return;
  if (Window* p = Find(w->parent)) std::erase(p->children, h);
  if (S().focus == h) S().focus = 0;
  S().windows.erase(h);
}

}  // namespace

// Numbers step by 0x10. Each procedure is held through a shared_ptr, so CallWindowProcA can keep
// it alive while the procedure releases its own number.
int32_t RegisterWndProc(WNDPROC proc) {
  int32_t address = S().nextProc;
  S().nextProc += 0x10;
  S().procs[address] = std::make_shared<WNDPROC>(std::move(proc));
  return address;
}

void ReleaseWndProc(int32_t procAddress) {
  S().procs.erase(procAddress);
}

int32_t DefWindowProcAddress() {
  return kDefProc;
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

LRESULT CallWindowProcA(int32_t procAddress, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (procAddress == kDefProc) return DefWindowProcA(hwnd, msg, wParam, lParam);
  auto it = S().procs.find(procAddress);
  // An unknown or released number answers 0 without calling anything.
  if (it == S().procs.end()) return 0;
  auto proc = it->second;  // keeps the procedure alive while it runs
  return (*proc)(hwnd, msg, wParam, lParam);
}

// Registering a class again gives it a new number for windows created later. Existing windows keep
// the old number, which stays registered.
void RegisterClassA(const std::string& className, WNDPROC proc) {
  S().classProcs[className] = RegisterWndProc(std::move(proc));
}

HWND CreateWindowExA(int32_t exStyle, const std::string& className, const std::string& windowName,
                     HWND parent, int32_t controlId, int32_t processId) {
  // An unknown parent fails with 0 before a handle is used up.
  if (parent == 0) parent = kDesktop;
  Window* p = Find(parent);
  if (!p) return 0;
  Window w;
  w.handle = S().nextHandle;
  S().nextHandle += 2;
  w.parent = parent;
  w.className = className;
  w.text = windowName;
  w.id = controlId;
  w.exStyle = exStyle;
  w.processId = processId == 0 ? HostProcessId() : processId;
  auto cls = S().classProcs.find(className);
  w.proc = cls == S().classProcs.end() ? kDefProc : cls->second;
  HWND h = w.handle;
  // The window is in the tree before WM_CREATE, so its procedure can already query it. The handler
  // may destroy it, which is why it is found again below.
  p->children.push_back(h);
  S().windows[h] = std::move(w);
  SendMessageA(h, WM_CREATE, 0, 0);
  Window* created = Find(h);
  if (created && !(created->exStyle & WS_EX_NOPARENTNOTIFY))
    NotifyAncestors(h, MakeLong(WM_CREATE, controlId), h);
  return h;
}

bool DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || hwnd == kDesktop) return false;
  // The ancestors hear of it while the window still exists and can still be queried.
  if (!(w->exStyle & WS_EX_NOPARENTNOTIFY))
    NotifyAncestors(hwnd, MakeLong(WM_DESTROY, w->id), hwnd);
  DestroyTree(hwnd);
  return true;
}

bool IsWindow(HWND hwnd) {
  return Find(hwnd) != nullptr;
}

HWND GetDesktopWindow() {
  return kDesktop;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->parent == kDesktop) return 0;
  return w->parent;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // GW_CHILD reads the window's own list. The other commands read the parent's list, so on the
  // desktop (parent 0) they answer 0.
  if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  Window* p = Find(w->parent);
  if (!p) return 0;
  const auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST:
      // hwnd is in sib, so the list is never empty here.
      return sib.front();
    case GW_HWNDLAST:
      return sib.back();
    case GW_HWNDNEXT:
      return (it == sib.end() || it + 1 == sib.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
      return (it == sib.end() || it == sib.begin()) ? 0 : *(it - 1);
    default:
      return 0;
  }
}

HWND FindWindowExA(HWND parent, HWND childAfter, const std::string& className,
                   const std::string& windowName) {
  Window* p = Find(parent == 0 ? kDesktop : parent);
  if (!p) return 0;
  // When childAfter is not a child of parent, started never turns true and the search answers 0.
  bool started = childAfter == 0;
  for (HWND c : p->children) {
    if (!started) {
      started = c == childAfter;
      continue;
    }
    Window* w = Find(c);
    if ((className.empty() || w->className == className) &&
        (windowName.empty() || w->text == windowName))
      return c;
  }
  return 0;
}

namespace {
// Keeps room for a terminator, as Win32 does: "ComboBox" with maxCount 5 gives "Comb" and answers
// 4, and maxCount 1 gives "".
int32_t CopyOut(const std::string& s, std::string& buffer, int32_t maxCount) {
  if (maxCount <= 0) {
    buffer.clear();
    return 0;
  }
  buffer = s.substr(0, static_cast<size_t>(maxCount - 1));
  return static_cast<int32_t>(buffer.size());
}
}  // namespace

int32_t GetClassNameA(HWND hwnd, std::string& buffer, int32_t maxCount) {
  Window* w = Find(hwnd);
  if (!w) {
    buffer.clear();
    return 0;
  }
  return CopyOut(w->className, buffer, maxCount);
}

int32_t GetWindowTextA(HWND hwnd, std::string& buffer, int32_t maxCount) {
  Window* w = Find(hwnd);
  if (!w) {
    buffer.clear();
    return 0;
  }
  return CopyOut(w->text, buffer, maxCount);
}

bool SetWindowTextA(HWND hwnd, const std::string& text) {
  Window* w = Find(hwnd);
  if (!w) return false;
  w->text = text;
  // The text is stored first, so a procedure handling WM_SETTEXT reads the new text.
  SendMessageA(hwnd, WM_SETTEXT, 0, 0);
  return true;
}

std::string ClassNameOf(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->className : "";
}

std::string WindowTextOf(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->text : "";
}

int32_t GetWindowLongA(HWND hwnd, int32_t index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return w->proc;
    case GWL_ID:
      return w->id;
    case GWL_EXSTYLE:
      return w->exStyle;
    default:
      return 0;
  }
}

// GWL_WNDPROC stores any number unchecked; an unregistered one makes later messages answer 0. An
// unknown index changes nothing and answers 0.
int32_t SetWindowLongA(HWND hwnd, int32_t index, int32_t value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  int32_t old = 0;
  switch (index) {
    case GWL_WNDPROC:
      old = w->proc;
      w->proc = value;
      break;
    case GWL_ID:
      old = w->id;
      w->id = value;
      break;
    case GWL_EXSTYLE:
      old = w->exStyle;
      w->exStyle = value;
      break;
    default:
      break;
  }
  return old;
}

int32_t GetWindowThreadProcessId(HWND hwnd, int32_t* processId) {
  Window* w = Find(hwnd);
  if (!w) {
    if (processId) *processId = 0;
    return 0;
  }
  if (processId) *processId = w->processId;
  // Each existing window reports thread 1.
  return 1;
}

int32_t HostProcessId() {
  return static_cast<int32_t>(getpid());
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  return CallWindowProcA(w->proc, hwnd, msg, wParam, lParam);
}

// The waker runs after each message is queued.
bool PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Find(hwnd)) return false;
  S().posted.push_back({hwnd, msg, wParam, lParam});
  if (S().waker) S().waker();
  return true;
}

// Runs until the queue is empty, so messages that handlers post are delivered in the same call.
// The front is copied before the pop because a handler may push more. A message whose window is
// gone by its turn answers 0 and still counts.
int32_t DispatchPostedMessages() {
  int32_t n = 0;
  while (!S().posted.empty()) {
    Posted m = S().posted.front();
    S().posted.pop_front();
    SendMessageA(m.hwnd, m.msg, m.wParam, m.lParam);
    ++n;
  }
  return n;
}

int32_t PendingPostedMessages() {
  return static_cast<int32_t>(S().posted.size());
}

void SetPostedMessageWaker(std::function<void()> waker) {
  S().waker = std::move(waker);
}

// An unknown nonzero handle fails with 0 and keeps the old focus. Focus changes before the
// messages are sent, so their handlers see the new GetFocus.
HWND SetFocus(HWND hwnd) {
  HWND old = S().focus;
  if (hwnd != 0 && !Find(hwnd)) return 0;
  if (old == hwnd) return old;
  S().focus = hwnd;
  if (old) SendMessageA(old, WM_KILLFOCUS, hwnd, 0);
  if (hwnd) SendMessageA(hwnd, WM_SETFOCUS, old, 0);
  return old;
}

HWND GetFocus() {
  return S().focus;
}

void MouseButton(HWND hwnd, UINT buttonMessage, int32_t x, int32_t y) {
  if (!Find(hwnd)) return;
  const LPARAM point = MakeLong(x, y);
  // Only button-down messages notify the ancestors, and WS_EX_NOPARENTNOTIFY is not consulted
  // here.
  if (buttonMessage == WM_LBUTTONDOWN || buttonMessage == WM_RBUTTONDOWN ||
      buttonMessage == WM_MBUTTONDOWN)
    NotifyAncestors(hwnd, MakeLong(buttonMessage, 0), point);
  SendMessageA(hwnd, buttonMessage, 0, point);
}

void KeyStroke(int32_t virtualKey, HWND hwnd) {
  if (hwnd == 0) hwnd = GetFocus();
  if (!Find(hwnd)) return;
  SendMessageA(hwnd, WM_KEYDOWN, virtualKey, 1);
  // Key-down carries a repeat count of 1. Key-up also sets bits 30 and 31, the previous-state and
  // transition flags Win32 puts on a release.
  SendMessageA(hwnd, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

void NotifyParent(HWND child, int32_t code) {
  Window* w = Find(child);
  if (!w) return;
  // For a top-level window the parent is the desktop, whose default procedure answers 0.
  SendMessageA(w->parent, WM_COMMAND, MakeLong(w->id, code), child);
}

IdeWindows CreateIdeWindows(const std::string& caption) {
  IdeWindows ide;
  ide.main = CreateWindowExA(0, kIdeMainWindowClass, caption, 0);
  ide.mdiClient = CreateWindowExA(0, kMdiClientClass, "", ide.main);
  ide.properties = CreateWindowExA(0, kPropertiesWindowClass, "Properties - Project1", ide.main);
  return ide;
}

HWND CreateCodeWindow(HWND mdiClient, const std::string& caption) {
  HWND code = CreateWindowExA(0, kCodeWindowClass, caption, mdiClient);
  // The combo boxes and the pane are flagged, so the MDI client and the main window are told only
  // of the code window itself.
  CreateWindowExA(WS_EX_NOPARENTNOTIFY, "ComboBox", "", code, 1);
  CreateWindowExA(WS_EX_NOPARENTNOTIFY, "ComboBox", "", code, 2);
  CreateWindowExA(WS_EX_NOPARENTNOTIFY, "VbaCodePane", "", code, 3);
  return code;
}

namespace {
// Walks the first child and then its next siblings, answering the first window matching both class
// and id.
HWND ChildOf(HWND parent, const char* className, int32_t id) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (ClassNameOf(c) == className && GetWindowLongA(c, GWL_ID) == id) return c;
  return 0;
}
}  // namespace

HWND CodeWindowCombo(HWND codeWindow, int32_t id) {
  return ChildOf(codeWindow, "ComboBox", id);
}

HWND CodeWindowPane(HWND codeWindow) {
  return ChildOf(codeWindow, "VbaCodePane", 3);
}

void ResetWindows() {
  S().Reset();
}

}  // namespace win
