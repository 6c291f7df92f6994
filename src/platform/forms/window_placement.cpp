/*
 * Gives window placements for forms looked up by handle, answering the desktop handle from the
 * primary screen's geometry. Forms have no use for the min and max points, so each Set stores them
 * per Form and the next Get returns them, or -1 when none were set. Set applies the normal
 * rectangle first, then the show command.
 */
#include "platform/forms/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <map>

#include "platform/forms/form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/win/windows.h"

namespace forms {

namespace {
struct MinMax {
  int32_t minX = -1, minY = -1, maxX = -1, maxY = -1;
};
std::map<const Form*, MinMax>& Points() {
  static std::map<const Form*, MinMax> m;
  return m;
}
}  // namespace

int32_t GetDesktopWindow() {
  return win::GetDesktopWindow();
}

bool IsWindow(int32_t hwnd) {
  return win::IsWindow(hwnd);
}

bool GetWindowPlacement(int32_t hwnd, WindowPlacement* wp) {
  // 44 bytes is the struct's eleven four-byte fields.
  if (!wp || wp->length != 44) return false;
  if (hwnd == win::GetDesktopWindow()) {
    EnsureApp();
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    wp->flags = 0;
    wp->showCmd = SW_SHOWNORMAL;
    wp->minX = wp->minY = wp->maxX = wp->maxY = -1;
    wp->normalLeft = g.left();
    wp->normalTop = g.top();
    // Right and bottom lie one past the last pixel, left plus width.
    wp->normalRight = g.left() + g.width();
    wp->normalBottom = g.top() + g.height();
    return true;
  }
  Form* f = Form::FromHwnd(hwnd);
  if (!f) return false;
  const int state = f->WindowState();
  wp->flags = 0;
  wp->showCmd = state == vbMinimized   ? SW_SHOWMINIMIZED
                : state == vbMaximized ? SW_SHOWMAXIMIZED
                                       : SW_SHOWNORMAL;
  // operator[] adds a default all -1 entry for a form that was never set.
  const MinMax mm = Points()[f];
  wp->minX = mm.minX;
  wp->minY = mm.minY;
  wp->maxX = mm.maxX;
  wp->maxY = mm.maxY;
  const Form::PixelRect r = f->NormalRect();
  wp->normalLeft = r.left;
  wp->normalTop = r.top;
  wp->normalRight = r.right;
  wp->normalBottom = r.bottom;
  return true;
}

bool SetWindowPlacement(int32_t hwnd, const WindowPlacement* wp) {
  if (!wp || wp->length != 44) return false;
  Form* f = Form::FromHwnd(hwnd);
  if (!f) return false;
  Points()[f] = {wp->minX, wp->minY, wp->maxX, wp->maxY};
  f->SetNormalRect({wp->normalLeft, wp->normalTop, wp->normalRight, wp->normalBottom});
  // SW_HIDE returns without showing; commands not listed, such as SW_SHOW, keep the window state
  // and fall through to be shown.
  switch (wp->showCmd) {
    case SW_HIDE:
      if (f->Visible()) f->Hide();
      return true;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      f->SetWindowState(vbMinimized);
      break;
    case SW_SHOWMAXIMIZED:
      f->SetWindowState(vbMaximized);
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
      f->SetWindowState(vbNormal);
      break;
    default:
      break;
  }
  if (!f->Visible()) f->Show(vbModeless);
  return true;
}

}  // namespace forms
