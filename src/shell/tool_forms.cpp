#include "shell/tool_forms.h"

#include "platform/win/timers.h"
#include "platform/win/windows.h"

namespace zazav {

bool NudgeFocusedCodeWindow() {
  win::HWND w = win::GetFocus();
  int32_t process = 0;
  if (w == 0 || win::GetWindowThreadProcessId(w, &process) == 0 ||
      process != win::HostProcessId()) {
    return false;
  }
  for (; w != 0; w = win::GetParent(w)) {
    if (win::ClassNameOf(w) == win::kCodeWindowClass) {
      win::SendKeys("{RIGHT}{LEFT}");
      return true;
    }
  }
  return false;
}

ShellServices& Services() {
  static ShellServices services;
  return services;
}

}  // namespace zazav
