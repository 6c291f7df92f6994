#include "common/markers.h"

#include <iterator>
#include <string_view>

#include "common/code_converter.h"
#include "common/system_helpers.h"
#include "platform/vb/ansi.h"
#include "platform/vb/datetime.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav::mFunctions {

bool GetKEYDeclare(const std::shared_ptr<vbide::CodeModule>& module, int32_t line,
                   std::string& schemeName) {
  ProcGuard proc("mFunctions", "GetKEYDeclare");
  bool answer = false;
  schemeName.clear();
  if (line <= 1) return answer;
  std::string above;
  // A failed read also answers False, and schemeName stays cleared.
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

void ReadClock(PlaceholderValues& values) {
  // One reading of the clock for both, so that date and time belong together.
  const vb::Date now = vb::Now();
  values.date = vb::FormatShortDate(now);
  values.time = vb::FormatLongTime(now);
}

namespace {
// The steps both readers share, under the caller's guard; false when one was aborted.
bool ReadSystemValues(ProcGuard& proc, PlaceholderValues& v) {
  // The && stops at the first failed step, so, for example, a failed user name leaves the user
  // name, date and time empty.
  return proc.Step(10, [&] { v.computerName = GetComputerName(); }) &&
         proc.Step(20, [&] { v.userName = GetUserName(); }) && proc.Step(30, [&] { ReadClock(v); });
}
}  // namespace

std::string DekodeKeyWord(const std::string& text, const std::string& projectName,
                          const std::string& componentName, const std::string& memberName,
                          const std::string& memberType, const std::string& controlName) {
  ProcGuard proc("mFunctions", "DekodeKeyWord");
  // The last four fields are filled by ReadSystemValues.
  PlaceholderValues v{projectName, componentName, memberName, memberType, controlName, "", "", "",
                      ""};
  std::string result = text;
  // After a failed system step the text comes back unexpanded, not expanded with partial values.
  if (!ReadSystemValues(proc, v)) return result;
  proc.Step(40, [&] { result = ExpandPlaceholders(text, v); });
  return result;
}

PlaceholderValues DekodeValues(const std::string& projectName, const std::string& componentName,
                               const std::string& memberName, const std::string& memberType,
                               const std::string& controlName) {
  ProcGuard proc("mFunctions", "DekodeKeyWord");
  PlaceholderValues v{projectName, componentName, memberName, memberType, controlName, "", "", "",
                      ""};
  ReadSystemValues(proc, v);
  return v;
}

}  // namespace zazav::mFunctions
