#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/types.h"

// Windows of the host: handles, classes, texts, the parent/child tree, control ids, the owning
// process, focus, window procedures (replaceable through SetWindowLongA/GWL_WNDPROC and chained
// with CallWindowProcA), SendMessage, and a queue of posted messages that DoEvents delivers.
// The host maps its Qt widgets onto these windows; tests drive them directly.
namespace win {

// Messages.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;

// Combo-box notification codes (high word of WM_COMMAND's wParam).
inline constexpr int32_t CBN_SELCHANGE = 1;
inline constexpr int32_t CBN_DROPDOWN = 7;

// GetWindow commands.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_CHILD = 5;

// GetWindowLongA / SetWindowLongA indexes.
inline constexpr int32_t GWL_WNDPROC = -4;
inline constexpr int32_t GWL_ID = -12;
inline constexpr int32_t GWL_EXSTYLE = -20;

// Extended style: the window does not tell its parent when it is created or destroyed.
inline constexpr int32_t WS_EX_NOPARENTNOTIFY = 0x0004;

// Class names of the IDE's windows the add-in looks for.
inline constexpr const char* kCodeWindowClass = "VbaWindow";
inline constexpr const char* kMdiClientClass = "MDIClient";
inline constexpr const char* kPropertiesWindowClass = "wndclass_pbrs";
inline constexpr const char* kIdeMainWindowClass = "wndclass_desked_gsk";

// A window procedure.
using WNDPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Window procedures are known by a number, as their addresses are in Win32, so that
// SetWindowLongA(GWL_WNDPROC) can hand the previous one back and CallWindowProcA can call it.
int32_t RegisterWndProc(WNDPROC proc);
// Forgets a procedure number; calling it afterwards answers 0.
void ReleaseWndProc(int32_t procAddress);
// The procedure number of DefWindowProcA.
int32_t DefWindowProcAddress();

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(int32_t procAddress, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The class procedure new windows of a class start with (DefWindowProcA when none).
void RegisterClassA(const std::string& className, WNDPROC proc);

// Creates a window: WM_CREATE goes to it, then, for a child without WS_EX_NOPARENTNOTIFY,
// WM_PARENTNOTIFY (low word WM_CREATE, high word the id; lParam the new window) to its parent
// and on up through the ancestors that are children themselves. Parent 0 is the desktop.
// Process 0 is this process, the host's.
HWND CreateWindowExA(int32_t exStyle, const std::string& className, const std::string& windowName,
                     HWND parent, int32_t controlId = 0, int32_t processId = 0);
// Destroys a window and its descendants: WM_PARENTNOTIFY (low word WM_DESTROY) to the
// ancestors first, then WM_DESTROY to the window and then to its children.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

HWND GetDesktopWindow();
// The parent; 0 for a top-level window (the desktop does not count) and for no window.
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT cmd);
// The first child of `parent` after `childAfter` whose class and title match exactly (an empty
// text matches any); parent 0 searches the desktop's children.
HWND FindWindowExA(HWND parent, HWND childAfter, const std::string& className,
                   const std::string& windowName);

// Copy at most maxCount - 1 characters into `buffer`; answer the count copied (0 for no window).
int32_t GetClassNameA(HWND hwnd, std::string& buffer, int32_t maxCount);
int32_t GetWindowTextA(HWND hwnd, std::string& buffer, int32_t maxCount);
// Sets the text and sends WM_SETTEXT (lParam 0: the text is already in place).
bool SetWindowTextA(HWND hwnd, const std::string& text);
// Whole class name and text ("" for no window).
std::string ClassNameOf(HWND hwnd);
std::string WindowTextOf(HWND hwnd);

int32_t GetWindowLongA(HWND hwnd, int32_t index);
// GWL_WNDPROC swaps the window procedure and answers the previous one; GWL_ID and GWL_EXSTYLE
// set those values. 0 for no window.
int32_t SetWindowLongA(HWND hwnd, int32_t index, int32_t value);

// Answers the thread id (1: the user-interface thread) and stores the owning process id.
int32_t GetWindowThreadProcessId(HWND hwnd, int32_t* processId);
// The host's process id (this process).
int32_t HostProcessId();

// Calls the window's procedure at once; 0 for no window.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the next DoEvents; false for no window.
bool PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Delivers the messages queued so far (and those their handlers post). Answers how many.
int32_t DispatchPostedMessages();
int32_t PendingPostedMessages();
// Called whenever a message is posted (the Qt loop schedules a delivery); null for none.
void SetPostedMessageWaker(std::function<void()> waker);

// Keyboard focus: WM_KILLFOCUS to the old window, WM_SETFOCUS to the new. Answers the old one.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// Input as the host reports it. A button press over a window first tells its ancestors
// (WM_PARENTNOTIFY, low word the button message, lParam the point) and then reaches the window.
void MouseButton(HWND hwnd, UINT buttonMessage, int32_t x = 0, int32_t y = 0);
// A key pressed and released while `hwnd` (0: the focused window) has the focus.
void KeyStroke(int32_t virtualKey, HWND hwnd = 0);
// A child control's notification to its parent: WM_COMMAND, low word the child's id, high word
// the code, lParam the child (CBN_SELCHANGE from a code window's combo box, for instance).
void NotifyParent(HWND child, int32_t code);

// The IDE's window frame: the main window, its MDI client and its Properties window.
struct IdeWindows {
  HWND main = 0;
  HWND mdiClient = 0;
  HWND properties = 0;
};
IdeWindows CreateIdeWindows(
    const std::string& caption = "Project1 - Microsoft Visual Basic [design]");
// A code window below the MDI client, with its object and procedure combo boxes (ids 1 and 2)
// and its code pane; the inner windows do not announce themselves to the MDI client.
HWND CreateCodeWindow(HWND mdiClient, const std::string& caption);
// The two combo boxes of a code window: object (id 1) and procedure (id 2).
HWND CodeWindowCombo(HWND codeWindow, int32_t id);
// The code pane of a code window (the text area, id 3).
HWND CodeWindowPane(HWND codeWindow);

// Tests: all windows, procedures and queued messages go; the desktop stays.
void ResetWindows();

}  // namespace win
