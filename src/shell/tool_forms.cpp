#include "shell/tool_forms.h"

#include <map>

#include "platform/vb/error.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"

namespace zazav {

namespace {
std::map<std::string, ToolFormFactory>& Factories() {
  static std::map<std::string, ToolFormFactory> factories;
  return factories;
}
}  // namespace

void RegisterToolFormFactory(const std::string& name, ToolFormFactory factory) {
  Factories()[name] = std::move(factory);
}

void UnregisterToolForm(const std::string& name) {
  Factories().erase(name);
}

bool ToolFormAvailable(const std::string& name) {
  return Factories().count(name) != 0;
}

std::unique_ptr<ToolForm> NewToolForm(const std::string& name) {
  auto it = Factories().find(name);
  if (it == Factories().end()) vb::Raise(429, "ZazavUV6", "ActiveX component can't create object");
  return it->second();
}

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
