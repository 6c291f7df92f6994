#include "common/tool_forms.h"

#include <map>

#include "platform/vb/error.h"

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

}  // namespace zazav
