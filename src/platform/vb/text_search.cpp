#include "platform/vb/text_search.h"

#include <algorithm>

#include "platform/vb/ansi.h"

namespace vb {

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const AnsiCaseRules& rules = AnsiCaseRules::InUse();
  for (size_t i = 0; i < a.size(); ++i)
    if (rules.Lower(a[i]) != rules.Lower(b[i])) return false;
  return true;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const AnsiCaseRules& rules = AnsiCaseRules::InUse();
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(rules.Lower(a[i]));
    const auto y = static_cast<unsigned char>(rules.Lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  if (from > text.size() || needle.size() > text.size() - from)
    return needle.empty() && from <= text.size() ? from : std::string_view::npos;
  const AnsiCaseRules& rules = AnsiCaseRules::InUse();
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && rules.Lower(text[i + k]) == rules.Lower(needle[k]))
      ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

size_t FindNoCaseAscii(std::string_view text, std::string_view needle, size_t from) {
  const size_t m = needle.size();
  if (m == 0) return from <= text.size() ? from : std::string_view::npos;
  if (text.size() < m || from > text.size() - m) return std::string_view::npos;
  // Only places that hold the needle's first and last letters, in either case, are compared in
  // full: few in a module's text, even for a needle that starts with a common letter.
  const char first = FoldAscii(needle.front()), last = FoldAscii(needle.back());
  for (size_t i = from; i <= text.size() - m; ++i)
    if (FoldAscii(text[i]) == first && FoldAscii(text[i + m - 1]) == last &&
        SameTextAscii(text.substr(i, m), needle))
      return i;
  return std::string_view::npos;
}

size_t FindText(std::string_view text, std::string_view needle, size_t from) {
  return text.find(needle, from);
}

int64_t CountLineFeeds(std::string_view text) {
  return std::count(text.begin(), text.end(), '\n');
}

}  // namespace vb
