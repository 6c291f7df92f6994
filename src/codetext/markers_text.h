#pragma once

// Scheme marker lines ("'errMarker: " and a scheme name, above a procedure's header or on line
// 1 of a module with declarations) and the placeholders of scheme texts, as text.

#include <string>
#include <utility>
#include <vector>

namespace zazav::mFunctions {

// The marker prefix, 12 characters.
inline constexpr char kMarkerPrefix[] = "'errMarker: ";

// Reads one line as a marker: true when, without its outer spaces, it starts with the prefix
// (letter case ignored); the scheme name is the rest without its outer spaces.
bool ParseMarkerLine(const std::string& line, std::string& schemeName);

// What the placeholders stand for.
struct PlaceholderValues {
  std::string projectName;
  std::string componentName;
  std::string memberName;
  std::string memberType;
  std::string controlName;
  std::string computerName;
  std::string userName;
  std::string date;
  std::string time;
};

// Replaces {ProjectName}, {ComponentName}, {MemberName}, {MemberType}, {ControlName},
// {ComputerName}, {UserName}, {Date} and {Time}, in that order, matching letter case exactly.
std::string ExpandPlaceholders(const std::string& text, const PlaceholderValues& values);

// A text with placeholders, split once so that each expansion is a concatenation; it expands as
// ExpandPlaceholders does.
class PlaceholderTemplate {
 public:
  explicit PlaceholderTemplate(const std::string& text = "");
  std::string Expand(const PlaceholderValues& values) const;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  std::vector<std::pair<std::string, int>> parts_;  // literal, then placeholder (-1: none)
  bool plain_ = true;                               // no brace outside the placeholders
};

}  // namespace zazav::mFunctions
