#include "common/markers.h"

#include "common/code_converter.h"
#include "common/system_helpers.h"
#include "platform/vb/ansi.h"
#include "platform/vb/datetime.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav::mFunctions {

namespace {

std::string TrimSpaces(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

bool ParseMarkerLine(const std::string& line, std::string& schemeName) {
  static const std::string prefix = vb::AnsiLCase(kMarkerPrefix);
  const std::string trimmed = TrimSpaces(line);
  if (vb::AnsiLCase(trimmed.substr(0, prefix.size())) != prefix) return false;
  schemeName = TrimSpaces(trimmed.substr(prefix.size()));
  return true;
}

bool GetKEYDeclare(const std::shared_ptr<vbide::CodeModule>& module, int32_t line,
                   std::string& schemeName) {
  ProcGuard proc("mFunctions", "GetKEYDeclare");
  bool answer = false;
  schemeName.clear();
  if (line <= 1) return answer;
  std::string above;
  if (!proc.Step(40, [&] { above = vbide::Need(module).Lines(line - 1, 1); })) return answer;
  std::string name;
  if (ParseMarkerLine(above, name)) {
    answer = true;
    schemeName = name;
  }
  return answer;
}

std::string GetKEYDeclareComponent(const std::shared_ptr<vbide::CodeModule>& module) {
  ProcGuard proc("mFunctions", "GetKEYDeclareComponent");
  std::string answer;
  int32_t declarations = 0;
  if (!proc.Step(30, [&] { declarations = vbide::Need(module).CountOfDeclarationLines(); }))
    return answer;
  if (declarations == 0) return answer;
  std::string first;
  if (!proc.Step(40, [&] { first = module->Lines(1, 1); })) return answer;
  std::string name;
  if (ParseMarkerLine(first, name)) answer = name;
  return answer;
}

std::string ExpandPlaceholders(const std::string& text, const PlaceholderValues& v) {
  std::string out = text;
  const std::pair<const char*, const std::string*> table[] = {
      {"{ProjectName}", &v.projectName},
      {"{ComponentName}", &v.componentName},
      {"{MemberName}", &v.memberName},
      {"{MemberType}", &v.memberType},
      {"{ControlName}", &v.controlName},
      {"{ComputerName}", &v.computerName},
      {"{UserName}", &v.userName},
      {"{Date}", &v.date},
      {"{Time}", &v.time},
  };
  for (const auto& [placeholder, value] : table)
    mCodeConverter::ReplaceAll(out, placeholder, *value);
  return out;
}

void ReadClock(PlaceholderValues& values) {
  // One reading of the clock for both, so that date and time belong together.
  const vb::Date now = vb::Now();
  values.date = vb::FormatShortDate(now);
  values.time = vb::FormatLongTime(now);
}

std::string DekodeKeyWord(const std::string& text, const std::string& projectName,
                          const std::string& componentName, const std::string& memberName,
                          const std::string& memberType, const std::string& controlName) {
  ProcGuard proc("mFunctions", "DekodeKeyWord");
  PlaceholderValues v{projectName, componentName, memberName, memberType, controlName, "", "", "",
                      ""};
  std::string result = text;
  if (!proc.Step(10, [&] { v.computerName = GetComputerName(); })) return result;
  if (!proc.Step(20, [&] { v.userName = GetUserName(); })) return result;
  if (!proc.Step(30, [&] { ReadClock(v); })) return result;
  proc.Step(40, [&] { result = ExpandPlaceholders(text, v); });
  return result;
}

}  // namespace zazav::mFunctions
