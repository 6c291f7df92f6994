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

bool ParseMarkerLine(const std::string& line, std::string& schemeName) {
  static const std::string prefix = vb::AnsiLCase(kMarkerPrefix);
  // Read in place: every procedure of a run asks, and most lines above a header are no marker.
  const std::string_view text = line;
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  const std::string_view trimmed = text.substr(b, text.find_last_not_of(' ') - b + 1);
  if (trimmed.size() < prefix.size()) return false;
  const vb::AnsiCaseRules& rules = vb::AnsiCaseRules::InUse();
  for (size_t i = 0; i < prefix.size(); ++i)
    if (rules.Lower(trimmed[i]) != prefix[i]) return false;
  const std::string_view name = trimmed.substr(prefix.size());
  const size_t start = name.find_first_not_of(' ');
  schemeName = start == std::string_view::npos ? std::string() : std::string(name.substr(start));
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

namespace {

// The placeholders in the order they are replaced, and where each value stands.
constexpr const char* kPlaceholders[] = {"{ProjectName}", "{ComponentName}", "{MemberName}",
                                         "{MemberType}",  "{ControlName}",   "{ComputerName}",
                                         "{UserName}",    "{Date}",          "{Time}"};
constexpr std::string PlaceholderValues::*kValues[] = {
    &PlaceholderValues::projectName, &PlaceholderValues::componentName,
    &PlaceholderValues::memberName,  &PlaceholderValues::memberType,
    &PlaceholderValues::controlName, &PlaceholderValues::computerName,
    &PlaceholderValues::userName,    &PlaceholderValues::date,
    &PlaceholderValues::time};

}  // namespace

std::string ExpandPlaceholders(const std::string& text, const PlaceholderValues& v) {
  std::string out = text;
  for (size_t i = 0; i < std::size(kPlaceholders); ++i)
    mCodeConverter::ReplaceAll(out, kPlaceholders[i], v.*kValues[i]);
  return out;
}

PlaceholderTemplate::PlaceholderTemplate(const std::string& text) : text_(text) {
  size_t literal = 0;
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    for (int i = 0; i < static_cast<int>(std::size(kPlaceholders)); ++i) {
      const std::string_view p = kPlaceholders[i];
      if (text.compare(at, p.size(), p) != 0) continue;
      parts_.push_back({text.substr(literal, at - literal), i});
      literal = at + p.size();
      at = literal - 1;
      break;
    }
  }
  parts_.push_back({text.substr(literal), -1});
  // A brace outside the placeholders could join with a value into a placeholder.
  for (const auto& part : parts_)
    if (part.first.find_first_of("{}") != std::string::npos) plain_ = false;
}

std::string PlaceholderTemplate::Expand(const PlaceholderValues& v) const {
  // A value that holds a brace could make a placeholder with the text around it: then the
  // replacement one placeholder after the other decides, as ExpandPlaceholders does.
  if (!plain_) return ExpandPlaceholders(text_, v);
  // Only the values the text takes in can bring a brace into it.
  size_t size = 0;
  for (const auto& [literal, value] : parts_) {
    size += literal.size();
    if (value < 0) continue;
    const std::string& s = v.*kValues[value];
    // Two scans for one character each: find_first_of looks each character up in the set.
    if (s.find('{') != std::string::npos || s.find('}') != std::string::npos)
      return ExpandPlaceholders(text_, v);
    size += s.size();
  }
  std::string out;
  out.reserve(size);
  for (const auto& [literal, value] : parts_) {
    out += literal;
    if (value >= 0) out += v.*kValues[value];
  }
  return out;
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
  return proc.Step(10, [&] { v.computerName = GetComputerName(); }) &&
         proc.Step(20, [&] { v.userName = GetUserName(); }) && proc.Step(30, [&] { ReadClock(v); });
}
}  // namespace

std::string DekodeKeyWord(const std::string& text, const std::string& projectName,
                          const std::string& componentName, const std::string& memberName,
                          const std::string& memberType, const std::string& controlName) {
  ProcGuard proc("mFunctions", "DekodeKeyWord");
  PlaceholderValues v{projectName, componentName, memberName, memberType, controlName, "", "", "",
                      ""};
  std::string result = text;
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
