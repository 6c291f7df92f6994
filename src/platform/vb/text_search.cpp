#include "platform/vb/text_search.h"

#include <algorithm>
#include <cstring>

#include "platform/vb/ansi.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vb {

namespace {

// How a search compares letters: as they are, folding A-Z alone, or folding by the code page.
enum class Fold { kNone, kAscii, kCodePage };

// The search of FindNoCase, FindNoCaseAscii and FindText: a place is a candidate when it holds
// the needle's first and last characters (in either case when folding); only candidates are
// compared in full. Folding by the code page, a byte above 127 is a candidate too, whatever the
// character: the page's letters fold among themselves and may fold into ASCII (Windows-1254's
// dotted capital I is an i). `rules` are the code page's, when it folds by them.
template <Fold kFold>
size_t FindIn(std::string_view text, std::string_view needle, size_t from,
              const AnsiCaseRules* rules = nullptr) {
  const size_t m = needle.size();
  if (m == 0) return from <= text.size() ? from : std::string_view::npos;
  if (text.size() < m || from > text.size() - m) return std::string_view::npos;
  const char* s = text.data();
  const size_t last = text.size() - m;  // the last place a match can start
  // The character's two ASCII spellings (one when it is no letter).
  auto cases = [&](char c, char& lo, char& up) {
    lo = kFold == Fold::kNone ? c : kFold == Fold::kAscii ? FoldAscii(c) : rules->Lower(c);
    up = kFold != Fold::kNone && lo >= 'a' && lo <= 'z' ? static_cast<char>(lo - 32) : lo;
  };
  char lo0, up0, loN, upN;
  cases(needle[0], lo0, up0);
  cases(needle[m - 1], loN, upN);
  auto candidate = [](char c, char lo, char up) {
    return c == lo || c == up || (kFold == Fold::kCodePage && static_cast<unsigned char>(c) > 127);
  };
  auto matchesAt = [&](size_t i) {
    if constexpr (kFold == Fold::kAscii) {
      for (size_t k = 0; k < m; ++k)
        if (FoldAscii(s[i + k]) != FoldAscii(needle[k])) return false;
      return true;
    } else if constexpr (kFold == Fold::kCodePage) {
      for (size_t k = 0; k < m; ++k)
        if (rules->Lower(s[i + k]) != rules->Lower(needle[k])) return false;
      return true;
    } else {
      return std::memcmp(s + i, needle.data(), m) == 0;
    }
  };
  size_t i = from;
#if defined(__SSE2__)
  // Sixteen places at a time; a byte above 127 has its top bit set, which the mask reads.
  const __m128i vlo0 = _mm_set1_epi8(lo0), vup0 = _mm_set1_epi8(up0);
  const __m128i vloN = _mm_set1_epi8(loN), vupN = _mm_set1_epi8(upN);
  const __m128i high = kFold == Fold::kCodePage ? _mm_set1_epi8(-1) : _mm_setzero_si128();
  while (i + 16 <= last + 1) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + m - 1));
    const __m128i firstOk = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(a, vlo0), _mm_cmpeq_epi8(a, vup0)), _mm_and_si128(a, high));
    const __m128i lastOk = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(b, vloN), _mm_cmpeq_epi8(b, vupN)), _mm_and_si128(b, high));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstOk, lastOk)));
    while (bits) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(bits));
      if (matchesAt(at)) return at;
      bits &= bits - 1;
    }
    i += 16;
  }
#endif
  for (; i <= last; ++i)
    if (candidate(s[i], lo0, up0) && matchesAt(i)) return i;
  return std::string_view::npos;
}

}  // namespace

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
  const AnsiCaseRules rules = AnsiCaseRules::InUse();
  return FindIn<Fold::kCodePage>(text, needle, from, &rules);
}

size_t FindNoCaseAscii(std::string_view text, std::string_view needle, size_t from) {
  return FindIn<Fold::kAscii>(text, needle, from);
}

size_t FindText(std::string_view text, std::string_view needle, size_t from) {
  return FindIn<Fold::kNone>(text, needle, from);
}

int64_t CountLineFeeds(std::string_view text) {
  // Fixed blocks, which the compiler counts many bytes at a time.
  constexpr size_t kBlock = 64;
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  int64_t lines = 0;
  for (; n - i >= kBlock; i += kBlock) {
    unsigned char inBlock = 0;  // at most kBlock
    for (size_t k = 0; k < kBlock; ++k)
      inBlock += p[i + k] == '\n';
    lines += inBlock;
  }
  for (; i < n; ++i)
    lines += p[i] == '\n';
  return lines;
}

bool NulPaddingOrBlank(std::string_view line) {
  return line.find_first_not_of(std::string_view(" \t\r\0", 4)) == std::string_view::npos;
}

bool IsNulPaddingLine(std::string_view line) {
  return line.find('\0') != std::string_view::npos && NulPaddingOrBlank(line);
}

}  // namespace vb
