#include "codetext/markers_text.h"

#include <iterator>
#include <string_view>

#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"

namespace zazav::mFunctions {

bool ParseMarkerLine(const std::string& line, std::string& schemeName) {
  constexpr std::string_view prefix = kMarkerPrefix;
  // Read in place: every procedure of a run asks, and most lines above a header are no marker.
  const std::string_view text = line;
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  const std::string_view trimmed = text.substr(b, text.find_last_not_of(' ') - b + 1);
  if (!vb::SameText(trimmed.substr(0, prefix.size()), prefix)) return false;
  const std::string_view name = trimmed.substr(prefix.size());
  const size_t start = name.find_first_not_of(' ');
  schemeName = start == std::string_view::npos ? std::string() : std::string(name.substr(start));
  return true;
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
    out = vb::Replace(out, kPlaceholders[i], v.*kValues[i]);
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

}  // namespace zazav::mFunctions
