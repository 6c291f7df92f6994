#pragma once

// Window placements of forms by handle, as GetWindowPlacement and SetWindowPlacement give them:
// the show command and the normal (restored) rectangle in pixels. The desktop window's
// placement is the screen's rectangle.

#include <cstdint>

namespace forms {

struct WindowPlacement {
  uint32_t length = 0;  // must be 44
  uint32_t flags = 0;
  uint32_t showCmd = 0;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  int32_t normalLeft = 0, normalTop = 0, normalRight = 0, normalBottom = 0;
};

enum ShowCommands : uint32_t {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_SHOWMINNOACTIVE = 7,
  SW_SHOWNA = 8,
  SW_RESTORE = 9,
  SW_SHOWDEFAULT = 10
};

int32_t GetDesktopWindow();
// A window of the platform's (the desktop, a loaded form, the IDE's windows).
bool IsWindow(int32_t hwnd);
// False when the handle is no window or the length field is not 44.
bool GetWindowPlacement(int32_t hwnd, WindowPlacement* wp);
bool SetWindowPlacement(int32_t hwnd, const WindowPlacement* wp);

}  // namespace forms
