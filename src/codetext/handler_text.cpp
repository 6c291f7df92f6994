#include "codetext/handler_text.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>

#include "codetext/code_scan.h"
#include "codetext/continued_lines.h"
#include "codetext/rtf.h"
#include "platform/vb/error.h"
#include "platform/vb/short_copy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zazav::mInsertErrorHandlerCode {

namespace {

using errscan::EqualsNoCase;
using errscan::EqualsText;
using errscan::IsBlank;
using errscan::IsDigit;

constexpr int32_t kNoIndent = 9999;
constexpr std::string_view kCrLf = "\r\n";

// ---------------------------------------------------------------------------------------------
// Lines and words.

// The decimal digits of the sixteen bytes at p: bit k for p[k].
[[gnu::always_inline]] inline unsigned DigitBits16(const char* p) {
#if defined(__SSE2__)
  const __m128i d =
      _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
#else
  unsigned bits = 0;
  for (size_t k = 0; k < 16; ++k)
    bits |= static_cast<unsigned>(IsDigit(static_cast<unsigned char>(p[k]))) << k;
  return bits;
#endif
}

// The decimal digits of s from `from` on, at most sixteen: bit k for s[from + k]. Reads only
// inside s: near its end, its last sixteen bytes shifted down.
[[gnu::always_inline]] inline unsigned DigitBits(std::string_view s, size_t from) {
  const size_t left = s.size() - from;
  if (left >= 16) return DigitBits16(s.data() + from);
  if (s.size() >= 16) return DigitBits16(s.data() + s.size() - 16) >> (16 - left);
  unsigned bits = 0;
  for (size_t k = 0; k < left; ++k)
    bits |= static_cast<unsigned>(IsDigit(static_cast<unsigned char>(s[from + k]))) << k;
  return bits;
}

// An allocator whose resize leaves new numbers unset: SplitLines writes every slot it keeps,
// and clearing room for a line per two bytes cost more than finding the lines.
template <class T>
struct NoInit : std::allocator<T> {
  using std::allocator<T>::allocator;
  template <class U>
  struct rebind {
    using other = NoInit<U>;
  };
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using LineStarts = std::vector<uint32_t, NoInit<uint32_t>>;

// One pass over a procedure's text: where each line starts (lines end at CR LF; a lone CR or LF
// stays inside its line) and, with kMarks, the lines that hold a "<" (where a fence tag may
// stand) and the lines that hold "On Error GoTo ", each line once, in order. Sixteen bytes at a
// time: a line ends at each LF whose byte before is a CR.
template <bool kMarks>
void ScanLines(std::string_view text, LineStarts& starts, std::vector<uint32_t>* ltLines,
               std::vector<uint32_t>* onErrorLines) {
  const char* base = text.data();
  const size_t n = text.size();
  // Every line but the last takes two bytes at least; one slot more for a start written
  // ahead.
  starts.resize(n / 2 + 2);
  uint32_t* out = starts.data();
  *out++ = 0;
  auto note = [&](std::vector<uint32_t>* lines) {
    const auto line = static_cast<uint32_t>(out - starts.data() - 1);
    if (lines->empty() || lines->back() != line) lines->push_back(line);
  };
  auto onErrorAt = [&](size_t at) {
    return n - at >= errscan::kOnErrorGoTo.size() &&
           std::memcmp(base + at, errscan::kOnErrorGoTo.data(), errscan::kOnErrorGoTo.size()) == 0;
  };
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  const __m128i lt = _mm_set1_epi8('<'), o = _mm_set1_epi8('O'), nn = _mm_set1_epi8('n');
  unsigned crBefore = 0;  // the last byte of the block before was a CR
  for (; n - i >= 16; i += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, lf)));
    const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, cr)));
    const unsigned ends = lfs & ((crs << 1) | crBefore);
    crBefore = crs >> 15;
    unsigned lts = 0, events = ends;
    if constexpr (kMarks) {
      lts = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, lt)));
      // "On" opens the statement: an "O" before another letter (Or, Object, Option) is no
      // event. The block's last byte has its next byte unseen.
      const auto os = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, o)));
      const auto ns = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, nn)));
      events |= lts | (os & ((ns >> 1) | 0x8000u));
    }
    // Most blocks hold no mark and at most one line end: written without a loop (the slot
    // after the last line start is spare room).
    if (events == ends && (ends & (ends - 1)) == 0) {
      *out = static_cast<uint32_t>(i + static_cast<size_t>(__builtin_ctz(ends | 0x10000u)) + 1);
      out += ends != 0;
      continue;
    }
    // In the order of the bytes, so that each mark goes to the line it stands in.
    for (; events; events &= events - 1) {
      const unsigned bit = events & (0u - events);
      const size_t at = i + static_cast<size_t>(__builtin_ctz(events));
      if (ends & bit)
        *out++ = static_cast<uint32_t>(at + 1);
      else if (lts & bit)
        note(ltLines);
      else if (onErrorAt(at))
        note(onErrorLines);
    }
  }
#endif
  for (; i < n; ++i) {
    if (base[i] == '\n' && i > 0 && base[i - 1] == '\r') {
      *out++ = static_cast<uint32_t>(i + 1);
    } else if constexpr (kMarks) {
      if (base[i] == '<')
        note(ltLines);
      else if (base[i] == 'O' && onErrorAt(i))
        note(onErrorLines);
    }
  }
  starts.resize(static_cast<size_t>(out - starts.data()));
}

void SplitLines(std::string_view text, LineStarts& starts) {
  ScanLines<false>(text, starts, nullptr, nullptr);
}

// Line i of a text split by SplitLines.
[[gnu::always_inline]] inline std::string_view LineAt(std::string_view text,
                                                      const LineStarts& starts, size_t i) {
  const size_t end = i + 1 < starts.size() ? starts[i + 1] - 2 : text.size();
  return std::string_view(text.data() + starts[i], end - starts[i]);
}

// Output written sixteen bytes at a time may run this far past the end of what it writes: the
// buffers keep that much room.
constexpr size_t kOverrun = 48;

[[gnu::always_inline]] inline void Copy16(char* d, const char* s) {
  char b[16];
  std::memcpy(b, s, 16);
  std::memcpy(d, b, 16);
}

// Copies n bytes, writing up to kOverrun bytes past d + n and, when the bytes up to `readable`
// allow it, reading past s + n: most lines take two stores and no branch on their length.
[[gnu::always_inline]] inline void CopyOver(char* d, const char* s, size_t n,
                                            const char* readable) {
  if (readable - s < static_cast<std::ptrdiff_t>(n + 32)) [[unlikely]] {
    vb::CopyShort(d, s, n);
    return;
  }
  Copy16(d, s);
  Copy16(d + 16, s + 16);
  for (size_t i = 32; i < n; i += 16)
    Copy16(d + i, s + i);
}

// n spaces, writing up to kOverrun bytes past d + n.
[[gnu::always_inline]] inline void SpacesOver(char* d, size_t n) {
  static constexpr char kSpaces[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  Copy16(d, kSpaces);
  for (size_t i = 16; i < n; i += 16)
    Copy16(d + i, kSpaces);
}

size_t LeadingSpaces(std::string_view s, size_t from = 0) {
  const char* const begin = s.data() + from;
  const char* const end = s.data() + s.size();
  const char* p = begin;
  // Indents run to a dozen spaces and more: eight bytes at a time.
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t other = word ^ 0x2020202020202020ull;
      if (other) return static_cast<size_t>(p - begin) + (__builtin_ctzll(other) >> 3);
      p += 8;
    }
  }
  while (p < end && *p == ' ')
    ++p;
  return static_cast<size_t>(p - begin);
}

bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// Pieces of a line whose bounds the caller has checked: substr's own check, with the throw it
// may take, kept it from being inlined on every line.
[[gnu::always_inline]] inline std::string_view Piece(std::string_view s, size_t at, size_t n) {
  return std::string_view(s.data() + at, n);
}
[[gnu::always_inline]] inline std::string_view Tail(std::string_view s, size_t at) {
  return std::string_view(s.data() + at, s.size() - at);
}

// What the engine needs to know of one line, from one look at its head and its end. Words are
// separated by a space or a tab; the line is trimmed of both.
struct Facts {
  uint32_t first = 0;      // the first character that is no blank; the length if none
  uint32_t w1End = 0;      // the first word is [first, w1End)
  uint32_t end = 0;        // the end of the trimmed line
  uint32_t label = 0;      // the length of a label at `first`: a name before ":", or a number
  bool second = false;     // the trimmed line goes on after its first word
  bool colonWord = false;  // the first word ends with ":"
  bool numericLabel = false;
  bool continued = false;  // the last character, trailing spaces aside, is "_" after a blank
  uint32_t w2End = 0;      // the end of the second word (Word2) when known; 0 when not
};

#if defined(__SSE2__)
// The bytes of w in [lo, lo + span], unsigned: bit k for byte k.
[[gnu::always_inline]] inline unsigned InRange(__m128i w, char lo, char span) {
  const __m128i d = _mm_sub_epi8(w, _mm_set1_epi8(lo));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(span)), d)));
}
#endif

// The head of a line from its first non-blank byte p on, sixteen bytes at once when they may be
// read (up to `readable`): where the label's scan stops (the run of digits, or of name bytes,
// that p begins) and where the first word ends, the line being `r` bytes from p. False when the
// sixteen bytes cannot be read or do not hold both ends.
[[gnu::always_inline]] inline bool HeadAt(const char* p, size_t r, const char* readable,
                                          bool digitRun, size_t& run, size_t& word) {
#if defined(__SSE2__)
  if (readable - p < 16) return false;
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned valid = r >= 16 ? 0xffffu : (1u << r) - 1;
  const unsigned digits = InRange(w, '0', 9);
  unsigned inRun = digits;
  if (!digitRun)
    inRun |= InRange(_mm_or_si128(w, _mm_set1_epi8(0x20)), 'a', 25) |
             static_cast<unsigned>(_mm_movemask_epi8(w)) |
             static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, _mm_set1_epi8('_'))));
  const unsigned stops = ~inRun & valid;
  const unsigned blanks =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
          _mm_cmpeq_epi8(w, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\t'))))) &
      valid;
  // Past sixteen bytes either end may lie further on.
  if (r > 16 && (stops == 0 || blanks == 0)) return false;
  run = stops ? static_cast<size_t>(__builtin_ctz(stops)) : r;
  word = blanks ? static_cast<size_t>(__builtin_ctz(blanks)) : r;
  return true;
#else
  (void)p, (void)r, (void)readable, (void)digitRun, (void)run, (void)word;
  return false;
#endif
}

// The label and the first word of Facts, from where the first word begins (i), where the label's
// scan stopped (j), where the first word ends (w), and whether the word opens with a digit or a
// name.
[[gnu::always_inline]] inline void SetHead(std::string_view s, Facts& f, size_t i, size_t end,
                                           size_t j, size_t w, bool digit, bool name) {
  const size_t n = s.size();
  if (digit) {
    if (j == n || IsBlank(s[j]) || s[j] == ':') {
      f.label = static_cast<uint32_t>(j - i);
      f.numericLabel = true;
    }
  } else if (name) {
    if (j < n && s[j] == ':' && !(j + 1 < n && s[j + 1] == '=') &&
        !EqualsNoCase(s.substr(i, j - i), "rem"))
      f.label = static_cast<uint32_t>(j - i);
  }
  f.w1End = static_cast<uint32_t>(w);
  f.colonWord = s[w - 1] == ':';
  f.second = w < end;
}

// Look, written into `f` in place: a Facts returned and then copied is read back wider than it
// was written, which stalls the copy on every line. Bytes up to `readable` may be read, past the
// line's end too.
void LookInto(std::string_view s, Facts& f, const char* readable) {
  f = Facts{};
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && IsBlank(s[i]))
    ++i;
  f.first = static_cast<uint32_t>(i);
  if (i == n) return;
  size_t end = n;
  while (end > i && s[end - 1] == ' ')
    --end;
  f.continued = s[end - 1] == '_' && end > 1 && IsBlank(s[end - 2]);
  while (end > i && IsBlank(s[end - 1]))
    --end;
  f.end = static_cast<uint32_t>(end);
  // The label at the head, then the rest of the first word from where the label's scan stopped
  // (names and digits hold no blank, so that scan never passes the word's end).
  const auto c = static_cast<unsigned char>(s[i]);
  const bool digit = IsDigit(c), name = !digit && IsNameStart(c);
  size_t run = 0, word = 0;
  size_t j, w;
  if (HeadAt(s.data() + i, n - i, readable, digit, run, word)) {
    // A first byte that opens neither a number nor a name stops its own scan.
    j = digit || name ? i + run : i;
    // The first blank after the run; blanks past `end` end the word at `end`.
    w = std::min(i + word, end);
  } else {
    j = i;
    if (digit) {
      while (j < n && IsDigit(static_cast<unsigned char>(s[j])))
        ++j;
    } else if (name) {
      while (j < n && errscan::IsNameByte(static_cast<unsigned char>(s[j])))
        ++j;
    }
    w = j;
    while (w < end && !IsBlank(s[w]))
      ++w;
  }
  SetHead(s, f, i, end, j, w, digit, name);
}

void LookInto(std::string_view s, Facts& f) {
  LookInto(s, f, s.data() + s.size());
}

// The bytes of a line of at most 64 bytes by kind, bit k for byte k, none past the line's end:
// a line's shape then follows from bit counts, without a loop or a branch on its bytes.
struct LineMasks {
  uint64_t space = 0, blank = 0, digit = 0, name = 0, comma = 0;
};

[[gnu::always_inline]] inline unsigned Ctz(uint64_t x) {
  return x ? static_cast<unsigned>(__builtin_ctzll(x)) : 64;
}
[[gnu::always_inline]] inline uint64_t Shr(uint64_t x, size_t k) {
  return k < 64 ? x >> k : 0;
}
// Bits 0 to k - 1.
[[gnu::always_inline]] inline uint64_t LowBits(size_t k) {
  return k < 64 ? (1ull << k) - 1 : ~0ull;
}

// False when the line is longer than 64 bytes. The 64 bytes from its start are read in place
// when the bytes up to `readable` allow it, else from a copy.
[[gnu::always_inline]] inline bool MasksOf(std::string_view s, const char* readable, LineMasks& m) {
#if defined(__SSE2__)
  const size_t n = s.size();
  if (n > 64) return false;
  const char* p = s.data();
  alignas(16) char copy[64];
  if (readable - p < 64) [[unlikely]] {
    std::memset(copy, 0, sizeof copy);
    std::memcpy(copy, p, n);
    p = copy;
  }
  // The blocks written out, their masks kept in registers.
  auto block = [&](size_t b, uint64_t & space, uint64_t & blank, uint64_t & digit, uint64_t & name,
                   uint64_t & comma) __attribute__((always_inline)) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * b));
    const __m128i sp = _mm_cmpeq_epi8(w, _mm_set1_epi8(' '));
    const __m128i d = _mm_sub_epi8(w, _mm_set1_epi8('0'));
    const __m128i dg = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
    const __m128i a = _mm_sub_epi8(_mm_or_si128(w, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i al = _mm_cmpeq_epi8(_mm_min_epu8(a, _mm_set1_epi8(25)), a);
    // Bytes of 0x80 and up count as letters (the sign bit).
    const __m128i nm =
        _mm_or_si128(_mm_or_si128(dg, al), _mm_or_si128(_mm_cmplt_epi8(w, _mm_setzero_si128()),
                                                        _mm_cmpeq_epi8(w, _mm_set1_epi8('_'))));
    const int shift = static_cast<int>(16 * b);
    space = static_cast<uint64_t>(_mm_movemask_epi8(sp)) << shift;
    blank = static_cast<uint64_t>(
                _mm_movemask_epi8(_mm_or_si128(sp, _mm_cmpeq_epi8(w, _mm_set1_epi8('\t')))))
            << shift;
    digit = static_cast<uint64_t>(_mm_movemask_epi8(dg)) << shift;
    name = static_cast<uint64_t>(_mm_movemask_epi8(nm)) << shift;
    comma = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, _mm_set1_epi8(','))))
            << shift;
  };
  uint64_t s0, b0, d0, n0, c0, s1, b1, d1, n1, c1;
  block(0, s0, b0, d0, n0, c0);
  block(1, s1, b1, d1, n1, c1);
  m.space = s0 | s1;
  m.blank = b0 | b1;
  m.digit = d0 | d1;
  m.name = n0 | n1;
  m.comma = c0 | c1;
  // Most lines of code take 32 bytes or fewer.
  if (n > 32) {
    uint64_t s2, b2, d2, n2, c2, s3, b3, d3, n3, c3;
    block(2, s2, b2, d2, n2, c2);
    block(3, s3, b3, d3, n3, c3);
    m.space |= s2 | s3;
    m.blank |= b2 | b3;
    m.digit |= d2 | d3;
    m.name |= n2 | n3;
    m.comma |= c2 | c3;
  }
  const uint64_t valid = n == 64 ? ~0ull : (1ull << n) - 1;
  m.space &= valid;
  m.blank &= valid;
  m.digit &= valid;
  m.name &= valid;
  m.comma &= valid;
  return true;
#else
  (void)s, (void)readable, (void)m;
  return false;
#endif
}

// The cleaning's look at a line from its masks: the width of a line number at its start that a
// space follows (when `numbered`: the line opens a statement), the leading spaces after it, the
// number's included, and the Facts of the rest (the body). As NumberWidth, LeadingSpaces and
// LookInto give them.
[[gnu::always_inline]] inline void ShapeOf(std::string_view s, const LineMasks& m, bool numbered,
                                           uint32_t& number, uint32_t& lead, Facts& f) {
  const size_t n = s.size();
  const unsigned digits = Ctz(~m.digit);
  // Without a branch on the line: numbered and unnumbered lines alternate.
  const bool spaceAfter = (m.space >> (digits & 63)) & 1;
  number = (numbered & (digits > 0) & (digits < n) & spaceAfter) ? digits : 0;
  const size_t l = std::min<size_t>(number + Ctz(~m.space >> number), n);
  lead = static_cast<uint32_t>(l);
  f = Facts{};
  const std::string_view body = Tail(s, l);
  const size_t first = std::min<size_t>(Ctz(~Shr(m.blank, l)), n - l);
  f.first = static_cast<uint32_t>(first);
  if (first == n - l) return;
  // Past the last byte that is no space, then past the last that is no blank (the body holds
  // one).
  const uint64_t valid = n == 64 ? ~0ull : (1ull << n) - 1;
  const size_t e1 = 64 - static_cast<size_t>(__builtin_clzll(~m.space & valid));
  f.continued = s[e1 - 1] == '_' && e1 - l > 1 && IsBlank(s[e1 - 2]);
  const size_t e2 = 64 - static_cast<size_t>(__builtin_clzll(~m.blank & valid));
  const size_t end = e2 - l;
  f.end = static_cast<uint32_t>(end);
  const size_t at = l + first;
  const auto c = static_cast<unsigned char>(s[at]);
  const bool digit = IsDigit(c), name = !digit && IsNameStart(c);
  const size_t run = Ctz(~((digit ? m.digit : m.name) >> at));
  const size_t j = digit || name ? first + run : first;
  const size_t w = std::min<size_t>(first + Ctz(m.blank >> at), end);
  SetHead(body, f, first, end, j, w, digit, name);
  // The second word runs from the byte after the first blank to the next blank.
  if (f.second)
    f.w2End = static_cast<uint32_t>(std::min<size_t>(w + 1 + Ctz(Shr(m.blank, l + w + 1)), end));
}

Facts Look(std::string_view s) {
  Facts f;
  LookInto(s, f);
  return f;
}

[[gnu::always_inline]] inline bool Blank(std::string_view s, const Facts& f) {
  return f.first == s.size();
}
[[gnu::always_inline]] inline std::string_view Word1(std::string_view s, const Facts& f) {
  return Piece(s, f.first, f.w1End - f.first);
}
// The second word begins right after the first blank (so it is empty after two blanks); read
// only when the classifier needs it.
[[gnu::always_inline]] inline std::string_view Word2(std::string_view s, const Facts& f) {
  if (!f.second) return Piece(s, f.w1End, 0);
  const size_t begin = f.w1End + 1;
  if (f.w2End) return Piece(s, begin, f.w2End - begin);
  size_t k = begin;
  while (k < f.end && !IsBlank(s[k]))
    ++k;
  return Piece(s, begin, k - begin);
}
std::string_view LabelOf(std::string_view s, const Facts& f) {
  return Piece(s, f.first, f.label);
}
[[gnu::always_inline]] inline bool IsLabelLine(const Facts& f) {
  return f.colonWord || f.label > 0;
}
// A label line that is no directive: "#Else:" is a directive, whatever its first word ends with.
[[gnu::always_inline]] inline bool IsLabelStatement(std::string_view s, const Facts& f) {
  return IsLabelLine(f) && s[f.first] != '#';
}

bool Is(std::string_view word, std::string_view lower) {
  return EqualsNoCase(word, lower);
}

// The width of a line number at the very start of the line that a space follows; 0 when
// there is none.
size_t NumberWidth(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsDigit(static_cast<unsigned char>(line[i])))
    ++i;
  return i > 0 && i < line.size() && line[i] == ' ' ? i : 0;
}

// The first word of a statement, as the classifier tells them apart.
enum class Word {
  kOther,
  kFunction,
  kSub,
  kProperty,
  kDim,
  kReDim,
  kOn,
  kConst,
  kElse,
  kNext,
  kCase,
  kRem,
  kEnd,
  kPrivate,
  kPublic,
  kFriend,
  kStatic,
  kSelect,
  kIf,
  kWith,
};

// A word of at most eight bytes packed into one number, each byte with its 0x20 bit set. For the
// keywords, all lower-case letters, that folds exactly the ASCII letter case: the only other byte
// that gains the bit and meets a lower-case letter is that letter in upper case. `w` holds one
// to eight bytes.
[[gnu::always_inline]] inline uint64_t Packed(std::string_view w) {
  const size_t n = w.size();
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Two loads that may overlap: the bytes they share land in the same place.
    if (n >= 4) {
      uint32_t lo, hi;
      std::memcpy(&lo, w.data(), 4);
      std::memcpy(&hi, w.data() + n - 4, 4);
      v = lo | static_cast<uint64_t>(hi) << (8 * (n - 4));
    } else {
      for (size_t i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(w[i])) << (8 * i);
    }
    return v | (0x2020202020202020ull >> (8 * (8 - n)));
  }
  for (size_t i = 0; i < n; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(w[i]) | 0x20) << (8 * i);
  return v;
}
// The same, reading the eight bytes at w in one load when the bytes up to `readable` allow it.
[[gnu::always_inline]] inline uint64_t Packed(std::string_view w, const char* readable) {
  const size_t n = w.size();
  if (std::endian::native == std::endian::little && readable - w.data() >= 8) {
    uint64_t v;
    std::memcpy(&v, w.data(), 8);
    const uint64_t keep = n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
    return (v & keep) | (0x2020202020202020ull >> (8 * (8 - n)));
  }
  return Packed(w);
}
consteval uint64_t Key(std::string_view lower) {
  uint64_t v = 0;
  for (size_t i = 0; i < lower.size(); ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(lower[i])) << (8 * i);
  return v;
}

// The keywords by their packed form, in a table of 32 slots that a multiplication spreads them
// over without two in one slot (checked when the table is built).
struct KeywordSlot {
  uint64_t key = 0;  // no word packs to 0
  Word word = Word::kOther;
};
constexpr uint64_t kKeywordSpread = 0x013bc6bad8a9f8f5ull;
[[gnu::always_inline]] constexpr size_t KeywordSlotOf(uint64_t key) {
  return static_cast<size_t>((key * kKeywordSpread) >> 59);
}
constexpr std::array<KeywordSlot, 32> kKeywords = [] {
  const std::pair<std::string_view, Word> words[] = {{"on", Word::kOn},
                                                     {"if", Word::kIf},
                                                     {"sub", Word::kSub},
                                                     {"dim", Word::kDim},
                                                     {"end", Word::kEnd},
                                                     {"rem", Word::kRem},
                                                     {"case", Word::kCase},
                                                     {"else", Word::kElse},
                                                     {"next", Word::kNext},
                                                     {"with", Word::kWith},
                                                     {"redim", Word::kReDim},
                                                     {"const", Word::kConst},
                                                     {"public", Word::kPublic},
                                                     {"static", Word::kStatic},
                                                     {"friend", Word::kFriend},
                                                     {"select", Word::kSelect},
                                                     {"private", Word::kPrivate},
                                                     {"function", Word::kFunction},
                                                     {"property", Word::kProperty}};
  std::array<KeywordSlot, 32> table{};
  for (const auto& [text, word] : words) {
    uint64_t key = 0;
    for (size_t i = 0; i < text.size(); ++i)
      key |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    KeywordSlot& slot = table[KeywordSlotOf(key)];
    if (slot.key != 0) throw "two keywords in one slot";
    slot = KeywordSlot{key, word};
  }
  return table;
}();

[[gnu::always_inline]] inline Word WordOf(std::string_view w, const char* readable) {
  // Longer words are none of these.
  if (w.size() < 2 || w.size() > 8) return Word::kOther;
  // Words of two lengths never pack alike: the shorter leaves its high bytes 0.
  const uint64_t key = Packed(w, readable);
  const KeywordSlot& slot = kKeywords[KeywordSlotOf(key)];
  return slot.key == key ? slot.word : Word::kOther;
}

// `readable`: how far past the line its bytes may be read.
[[gnu::always_inline]] inline bool IsEndStatement(std::string_view s, const Facts& f,
                                                  const char* readable) {
  if (!f.second || f.w1End - f.first != 3 || Packed(Word1(s, f), readable) != Key("end"))
    return false;
  const Word w2 = WordOf(Word2(s, f), readable);
  return w2 == Word::kSub || w2 == Word::kFunction || w2 == Word::kProperty;
}
[[gnu::always_inline]] inline bool IsEndStatement(std::string_view s, const Facts& f) {
  return IsEndStatement(s, f, s.data() + s.size());
}

// The class by the line's first statement.
int32_t ClassifyHead(std::string_view s, const Facts& f, bool& afterSelectCase,
                     const char* readable) {
  if (Blank(s, f)) return kClassNumbered;
  // A directive takes no number: "10 #If" does not compile.
  if (s[f.first] == '#') return kClassUnnumbered;
  if (IsLabelLine(f)) return kClassLabel;
  const std::string_view w1 = Word1(s, f);
  const Word first = WordOf(w1, readable);
  int32_t cls;
  switch (first) {
    case Word::kFunction:
    case Word::kSub:
    case Word::kProperty:
      cls = kClassDeclaration;
      break;
    case Word::kDim:
    case Word::kReDim:
    case Word::kOn:
    case Word::kConst:
    case Word::kElse:
    case Word::kNext:
      cls = kClassUnnumbered;
      break;
    case Word::kCase:
      cls = afterSelectCase ? kClassUnnumbered : kClassNumbered;
      afterSelectCase = false;
      break;
    default:
      // Between Select Case and its first Case only comments may stand, and no line number.
      if (first == Word::kRem && afterSelectCase)
        cls = kClassUnnumbered;
      else
        cls = w1[0] == '\'' ? kClassUnnumbered : kClassNumbered;
      break;
  }
  if (cls != kClassNumbered || !f.second) return cls;
  // Only these first words look at the second one.
  switch (first) {
    case Word::kEnd:
    case Word::kPrivate:
    case Word::kPublic:
    case Word::kFriend:
    case Word::kStatic:
    case Word::kSelect:
      break;
    default:
      return cls;
  }
  const std::string_view w2 = Word2(s, f);
  const Word second = WordOf(w2, readable);
  switch (first) {
    case Word::kEnd:
      if (second == Word::kFunction || second == Word::kSub || second == Word::kProperty)
        return kClassEnd;
      if (second == Word::kIf || second == Word::kWith || second == Word::kSelect)
        return kClassUnnumbered;
      return cls;
    case Word::kPrivate:
    case Word::kPublic:
    case Word::kFriend:
    case Word::kStatic:
      if (second == Word::kFunction || second == Word::kSub || second == Word::kProperty ||
          w2 == "_")
        return kClassDeclaration;
      if (first != Word::kStatic && second == Word::kStatic) return kClassDeclaration;
      return cls;
    case Word::kSelect:
      if (second == Word::kCase) afterSelectCase = true;
      return cls;
    default:
      return cls;
  }
}

// The first word of the code at i, after blanks; `end` is where the code ends.
std::string_view WordAt(std::string_view s, size_t& i, size_t end) {
  while (i < end && IsBlank(s[i]))
    ++i;
  const size_t b = i;
  while (i < end && errscan::IsNameByte(static_cast<unsigned char>(s[i])))
    ++i;
  return Piece(s, b, i - b);
}

// The statements of a line after its first: after a label or a line number at its head, and
// after each colon of its code. A Select Case among them makes the next Case its first; a Case
// among them is that first Case. (VB refuses a number on the first Case wherever the Select Case
// stands on its line.)
void FollowingStatements(std::string_view s, const Facts& f, bool& afterSelectCase) {
  const size_t end = errscan::CommentStart(s, false);
  size_t i = f.first;
  bool atStatement = false;
  if (f.label > 0) {
    i = f.first + f.label;
    if (i < end && s[i] == ':') ++i;
    atStatement = true;
  }
  for (;;) {
    if (atStatement) {
      const std::string_view w = WordAt(s, i, end);
      if (Is(w, "case"))
        afterSelectCase = false;
      else if (Is(w, "select") && i < end && IsBlank(s[i]) && Is(WordAt(s, i, end), "case"))
        afterSelectCase = true;
      atStatement = false;
    }
    // The next colon of the code, past string literals; ":=" names an argument.
    while (i < end && s[i] != ':') {
      if (s[i] == '"') {
        // To the closing quote; a doubled quote stays inside.
        for (++i; i < end; ++i) {
          if (s[i] != '"') continue;
          if (i + 1 < end && s[i + 1] == '"') {
            ++i;
            continue;
          }
          break;
        }
      }
      ++i;
    }
    if (i >= end) return;
    ++i;
    if (i < end && s[i] == '=') continue;
    atStatement = true;
  }
}

int32_t Classify(std::string_view s, const Facts& f, bool& afterSelectCase, const char* readable) {
  const int32_t cls = ClassifyHead(s, f, afterSelectCase, readable);
  // Only a line number or a colon lets another statement follow the first.
  if (!Blank(s, f) && s[f.first] != '#' &&
      (f.numericLabel || std::memchr(s.data() + f.first, ':', f.end - f.first) != nullptr))
    FollowingStatements(s, f, afterSelectCase);
  return cls;
}

int32_t Classify(std::string_view s, const Facts& f, bool& afterSelectCase) {
  return Classify(s, f, afterSelectCase, s.data() + s.size());
}

bool IsName(std::string_view s) {
  if (s.empty() || s.size() > 255 || !IsNameStart(static_cast<unsigned char>(s[0]))) return false;
  for (char ch : s)
    if (!errscan::IsNameByte(static_cast<unsigned char>(ch))) return false;
  return true;
}

bool IsNumberText(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
  return true;
}

template <class List>
bool ContainsLabel(const List& list, std::string_view name) {
  for (const auto& l : list)
    if (EqualsText(l, name)) return true;
  return false;
}

// One name: labels by text comparison, line numbers by their value (leading zeros aside).
bool SameName(std::string_view a, std::string_view b) {
  const bool numeric = IsNumberText(a);
  if (numeric != IsNumberText(b)) return false;
  if (!numeric) return EqualsText(a, b);
  auto value = [](std::string_view d) {
    const size_t z = d.find_first_not_of('0');
    return z == std::string_view::npos ? d.substr(d.size()) : d.substr(z);
  };
  return value(a) == value(b);
}

template <class List>
bool ContainsName(const List& list, std::string_view name) {
  for (const auto& l : list)
    if (SameName(l, name)) return true;
  return false;
}

bool HasHighByte(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The lines that may hold `name`: ASCII letter case ignored; every line when the name has
// letters of the code page (whose case the search does not fold).
template <class Mark>
void MarkLinesNaming(std::string_view text, const LineStarts& starts, std::string_view name,
                     Mark&& mark) {
  if (name.empty()) return;
  if (HasHighByte(name)) {
    for (size_t i = 0; i < starts.size(); ++i)
      mark(i);
    return;
  }
  for (size_t at = errscan::FindNoCaseAscii(text, name); at != std::string_view::npos;
       at = errscan::FindNoCaseAscii(text, name, at + 1))
    mark(static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) -
         1);
}

// Where the digits that may name a jump target begin: past a statement's line number.
[[gnu::always_inline]] inline size_t PastLineNumber(std::string_view s, bool statementStart) {
  const size_t n = s.size();
  size_t i = 0;
  if (statementStart) {
    while (i < n && IsBlank(s[i]))
      ++i;
    while (i < n && IsDigit(static_cast<unsigned char>(s[i])))
      ++i;
  }
  return i;
}

// The run of digits that begins at `at` names a jump target: it is no 0 and follows GoTo, GoSub,
// Resume, Then, Else or a comma. `next` becomes the end of the run.
[[gnu::always_inline]] inline bool JumpsToRun(std::string_view s, size_t at, size_t& next) {
  const size_t n = s.size();
  size_t e = at;
  while (e < n && s[e] == '0')
    ++e;
  next = e;
  while (next < n && IsDigit(static_cast<unsigned char>(s[next])))
    ++next;
  if (next == e) return false;  // a 0: no jump
  size_t b = at;
  while (b > 0 && IsBlank(s[b - 1]))
    --b;
  if (b > 0 && s[b - 1] == ',') return true;
  size_t w = b;
  while (w > 0 && IsNameStart(static_cast<unsigned char>(s[w - 1])))
    --w;
  if (b < at && b - w >= 4 && b - w <= 6) {
    const uint64_t k = Packed(Piece(s, w, b - w));
    if (k == Key("goto") || k == Key("gosub") || k == Key("resume") || k == Key("then") ||
        k == Key("else"))
      return true;
  }
  return false;
}

// The code may jump to a line number here: a number other than 0 that follows GoTo, GoSub,
// Resume, Then, Else or a comma. A number at the head of a statement's line is its line number.
bool MayJumpToNumber(std::string_view s, bool statementStart) {
  const size_t n = s.size();
  const size_t i = PastLineNumber(s, statementStart);
  // The digits sixteen at a time; each run of digits is judged at its first digit, and the
  // digits before `next` belong to a run already judged.
  size_t next = i;
  for (size_t block = i; block < n; block += 16) {
    for (unsigned bits = DigitBits(s, block); bits; bits &= bits - 1) {
      const size_t at = block + static_cast<size_t>(__builtin_ctz(bits));
      if (at < next) continue;
      if (JumpsToRun(s, at, next)) return true;
    }
  }
  return false;
}

// The same for a line of at most 64 bytes, given where its runs of digits that follow a blank
// or a comma begin (bit k for s[k]): only those can name a target.
bool MayJumpToNumber(std::string_view s, bool statementStart, uint64_t runStarts) {
  const size_t i = PastLineNumber(s, statementStart);
  size_t next = i;
  for (uint64_t bits = runStarts & ~LowBits(i); bits; bits &= bits - 1)
    if (JumpsToRun(s, static_cast<size_t>(__builtin_ctzll(bits)), next)) return true;
  return false;
}

// Feeds the jumps of the statements that hold a marked line to `onJump`; true as soon as
// onJump answers true. `blankBefore(j)`: a blank line, left out of the lines, stood before line
// j; it ends any statement, as it would if it were fed.
template <class LineAt, class BlankBefore, class OnJump>
bool AnyJump(LineAt&& lineAt, BlankBefore&& blankBefore, size_t count,
             const std::vector<uint8_t>& marks, std::vector<errscan::Jump>& jumps,
             OnJump&& onJump) {
  size_t i = 0;
  while (i < count) {
    if (!marks[i]) {
      ++i;
      continue;
    }
    size_t first = i;
    while (first > 0 && !blankBefore(first) && errscan::IsContinued(lineAt(first - 1)))
      --first;
    errscan::JumpScanner scanner;
    size_t k = first;
    for (;;) {
      jumps.clear();
      scanner.Line(lineAt(k), jumps);
      for (const errscan::Jump& j : jumps)
        if (onJump(j)) return true;
      ++k;
      if (k >= count || (k > i && !scanner.Continued() && !scanner.InComment())) break;
      if (blankBefore(k)) break;
    }
    i = k;
  }
  return false;
}

// The tags a line holds: bit 0 opens the header, 1 closes it, 2 opens the footer, 3 closes it.
// Only a comment line holds tags (a line number may stand before the comment): a tag inside a
// string literal is the program's text, and a tag in the comment after a statement is the
// user's note; taking either for a fence dropped the user's statement, or every line up to a
// closing tag.
uint8_t TagsOf(std::string_view line) {
  const size_t comment = errscan::CommentStart(line, false);
  if (comment == line.size()) return 0;
  // Blanks may stand before the number too: the cleaning moves the line left, and the line must
  // read alike before and after.
  size_t code = 0;
  while (code < comment && IsBlank(line[code]))
    ++code;
  while (code < comment && IsDigit(static_cast<unsigned char>(line[code])))
    ++code;
  while (code < comment && IsBlank(line[code]))
    ++code;
  if (code < comment) return 0;
  uint8_t tags = 0;
  for (size_t lt = line.find('<', comment); lt != std::string_view::npos;
       lt = line.find('<', lt + 1)) {
    if (lt == 0 || line[lt - 1] != '\'') continue;
    std::string_view rest = line.substr(lt + 1);
    const bool close = !rest.empty() && rest[0] == '/';
    rest.remove_prefix(close);
    // "err", then "header>" or "footer>", in any case.
    if (rest.size() < 10 || rest[9] != '>' || Packed(rest.substr(0, 3)) != Key("err")) continue;
    const uint64_t which = Packed(rest.substr(3, 6));
    if (which == Key("header")) tags |= close ? 2 : 1;
    if (which == Key("footer")) tags |= close ? 8 : 4;
  }
  return tags;
}

// ---------------------------------------------------------------------------------------------
// The cleaning, shared by the removal and the insertion.

// No line has a run of digits beginning at every byte: the mark of a line not read by masks.
constexpr uint64_t kAnyRun = ~0ull;

// A line that the cleaning keeps: a non-blank line, or (written empty) a blank line that a
// continuation takes.
struct KeptLine {
  uint32_t source;      // the input line
  std::string_view s;   // the line, after the label rewrite
  uint32_t number;      // the width of a line number turned into spaces
  uint32_t lead;        // leading spaces after that, the number's included
  Facts f;              // of the body
  bool statementStart;  // not the continuation of a statement
  bool inComment;       // goes on with a comment of the line above
  bool onError;         // holds "On Error GoTo "
  bool movable;
  bool afterBlank;  // a blank line (dropped) stood right above
  bool inText;      // `s` views the cleaned text (not a rewritten copy)
  // Where the body's runs of digits that follow a blank or a comma begin (bit k for byte k),
  // kAnyRun when the line was not read by masks.
  uint64_t jumpRuns;
  std::string_view Body() const { return Tail(s, lead); }
};

class Cleaner {
 public:
  // Cleans `text`; false, with `outcome` set, when the procedure must stay as it is.
  // `numbering`: an insertion that numbers the lines.
  bool Run(std::string_view text, std::string_view label, bool removal, bool numbering = false);

  // The cleaned lines (blank ones dropped): Indent(k) spaces, then the body.
  std::vector<KeptLine, NoInit<KeptLine>> kept;
  // How far the bytes of a kept line may be read.
  const char* Readable(const KeptLine& k) const {
    return k.inText ? text.data() + text.size() : k.s.data() + k.s.size();
  }
  // The body moves left by `cut` spaces.
  uint32_t Indent(const KeptLine& k) const {
    return k.movable && k.lead >= cut ? k.lead - cut : k.lead;
  }
  Outcome outcome;
  std::vector<std::string> labels;         // defined by the cleaned lines
  std::vector<std::string> removedLabels;  // defined by the dropped blocks
  // The names after "On Error GoTo " in the code of the cleaned lines, in order ("0" for one
  // turned back); read only when asked for, when the cleaning turned none back.
  const std::vector<std::string>& OnErrorTargets() {
    if (targetsPending_) {
      targetsPending_ = false;
      for (const KeptLine& k : kept) {
        if (!k.onError) continue;
        targets.clear();
        errscan::FindOnErrorGoTo(k.s, k.inComment, targets);
        errscan::KeepCodeTargets(k.s, k.inComment, targets);
        for (const errscan::OnErrorTarget& t : targets)
          onErrorTargets_.emplace_back(k.s.substr(t.at, t.length));
      }
    }
    return onErrorTargets_;
  }
  std::string_view text;
  LineStarts starts;
  std::vector<errscan::Jump> jumps;
  std::vector<errscan::OnErrorTarget> targets;

  std::string Joined() const {
    if (kept.empty()) return std::string();
    // The cleaning only takes away: the text's size holds the cleaned lines.
    std::string out(text.size() + kOverrun, ' ');
    char* p = out.data();
    for (size_t j = 0; j < kept.size(); ++j) {
      const KeptLine& k = kept[j];
      if (j > 0) {
        *p++ = '\r';
        *p++ = '\n';
      }
      const uint32_t indent = Indent(k);
      SpacesOver(p, indent);
      p += indent;
      const std::string_view body = k.Body();
      CopyOver(p, body.data(), body.size(), Readable(k));
      p += body.size();
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return out;
  }

 private:
  uint32_t cut = 0;
  std::vector<std::string> onErrorTargets_;
  bool targetsPending_ = false;
  std::vector<uint8_t> dropped_;
  std::vector<uint8_t> marks_;
  // Kept between runs for their room.
  std::vector<std::pair<uint32_t, uint8_t>> tagged_;
  std::vector<std::string_view> keptNames_, turnBack_, lost_;
  std::vector<uint8_t> lineMarks_;
  std::vector<uint32_t> ltLines_, onErrorLines_;
  std::deque<std::string> rewritten_;
};

Cleaner& TheCleaner() {
  thread_local Cleaner c;
  return c;
}

bool Cleaner::Run(std::string_view input, std::string_view label, bool removal, bool numbering) {
  text = input;
  outcome = Outcome{};
  kept.clear();
  labels.clear();
  removedLabels.clear();
  onErrorTargets_.clear();
  targetsPending_ = false;
  rewritten_.clear();
  ltLines_.clear();
  onErrorLines_.clear();
  ScanLines<true>(text, starts, &ltLines_, &onErrorLines_);
  const size_t n = starts.size();
  auto sourceLine = [&](size_t i) { return LineAt(text, starts, i); };
  // The declaration: the first line that is not blank. Blank lines above it are no part of the
  // procedure; were the declaration not found past them, a cleaning repeated would move the body
  // once more.
  size_t head = 0;
  while (head + 1 < n && sourceLine(head).find_first_not_of(" \t") == std::string_view::npos)
    ++head;

  // The fenced blocks. An opening fence without its closing fence below drops its own line
  // only, and the End line always stays.
  bool anyDropped = false;
  tagged_.clear();
  std::vector<std::pair<uint32_t, uint8_t>>& tagged = tagged_;
  for (const uint32_t line : ltLines_) {
    const uint8_t tags = TagsOf(LineAt(text, starts, line));
    if (tags) tagged.emplace_back(line, tags);
  }
  if (!tagged.empty()) {
    size_t endIndex = n;
    for (size_t i = n; i-- > head + 1;) {
      std::string_view s = sourceLine(i);
      s.remove_prefix(NumberWidth(s));
      if (IsEndStatement(s, Look(s))) {
        endIndex = i;
        break;
      }
    }
    size_t lastCloseHeader = n, lastCloseFooter = n;
    for (const auto& [line, tags] : tagged) {
      if (tags & 2) lastCloseHeader = line;
      if (tags & 8) lastCloseFooter = line;
    }
    dropped_.assign(n, 0);
    bool inHeader = false, inFooter = false;
    size_t t = 0;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t tags = t < tagged.size() && tagged[t].first == i ? tagged[t++].second : 0;
      bool alone = false;
      if (tags & 4) {
        if (lastCloseFooter != n && lastCloseFooter >= i)
          inFooter = true;
        else
          alone = true;
      }
      if (tags & 1) {
        if (lastCloseHeader != n && lastCloseHeader >= i)
          inHeader = true;
        else
          alone = true;
      }
      dropped_[i] = (inHeader || inFooter || alone) && i != endIndex && i != head;
      anyDropped = anyDropped || dropped_[i];
      if (tags & 8) inFooter = false;
      if (tags & 2) inHeader = false;
    }
    for (size_t i = 0; i < n; ++i) {
      if (!dropped_[i]) continue;
      const std::string_view s = sourceLine(i);
      const Facts f = Look(s);
      if (f.label) removedLabels.emplace_back(LabelOf(s, f));
    }
  }

  // The lines holding "On Error GoTo ", in order.
  const bool anyOnError = !onErrorLines_.empty();
  constexpr size_t kNone = std::numeric_limits<size_t>::max();
  size_t nextOnError = 0;
  size_t onErrorAt = anyOnError ? onErrorLines_[0] : kNone;

  // The kept lines: line numbers, roles, labels, the common indent.
  int32_t commonIndent = kNoIndent;
  bool definesNumbers = false;
  bool continued = false, commentGoesOn = false;
  keptNames_.clear();
  std::vector<std::string_view>& keptNames = keptNames_;
  bool afterBlank = false;
  const char* const readable = text.data() + text.size();
  for (size_t i = 0; i < n; ++i) {
    if (anyDropped && dropped_[i]) continue;
    // Taken back when the line proves blank.
    KeptLine& k = kept.emplace_back();
    k.s = sourceLine(i);
    LineMasks masks;
    if (MasksOf(k.s, readable, masks)) {
      ShapeOf(k.s, masks, !continued && i != head, k.number, k.lead, k.f);
      // A run at the body's first byte follows nothing: no jump.
      k.jumpRuns = Shr(masks.digit & ~(masks.digit << 1) & ((masks.blank | masks.comma) << 1) &
                           ~LowBits(k.lead + 1),
                       k.lead);
    } else {
      k.jumpRuns = kAnyRun;
      k.number = !continued && i != head ? static_cast<uint32_t>(NumberWidth(k.s)) : 0;
      k.lead = k.number + static_cast<uint32_t>(LeadingSpaces(k.s, k.number));
      LookInto(k.Body(), k.f, readable);
    }
    const std::string_view body = k.Body();
    if (Blank(body, k.f)) {
      // A line number alone on its line is dropped with the line, but it is still a target that
      // a jump may name.
      definesNumbers |= !continued && k.number > 0;
      if (!continued) {
        kept.pop_back();
        afterBlank = true;
        continue;
      }
      // VB's continuation takes the next line, blank or not: this blank line ends the statement
      // or comment above. Dropped, it would carry that statement or comment on into the line
      // below, and a comment would swallow a statement. It is kept, written empty.
      k.s = k.s.substr(0, 0);
      k.number = 0;
      k.lead = 0;
      k.f = Facts{};
      k.jumpRuns = 0;
      k.source = static_cast<uint32_t>(i);
      k.inText = true;
      k.statementStart = false;
      k.inComment = commentGoesOn;
      k.onError = false;
      k.movable = false;
      k.afterBlank = afterBlank;
      afterBlank = false;
      continued = false;
      commentGoesOn = false;
      continue;
    }
    k.source = static_cast<uint32_t>(i);
    k.inText = true;
    k.statementStart = !continued;
    k.inComment = commentGoesOn;
    k.afterBlank = afterBlank;
    afterBlank = false;
    // The next line holding "On Error GoTo " (past the dropped ones).
    while (onErrorAt < i)
      [[unlikely]] onErrorAt =
          ++nextOnError < onErrorLines_.size() ? onErrorLines_[nextOnError] : kNone;
    k.onError = onErrorAt == i;
    bool fixed = i == head;
    definesNumbers |= k.statementStart & ((k.number > 0) | k.f.numericLabel);
    if (k.statementStart) {
      if (k.f.label && i != head) {
        const std::string_view l = LabelOf(body, k.f);
        labels.emplace_back(l);
        if (!k.f.numericLabel) keptNames.push_back(l);
      }
      // Only a first word of three letters can open an End statement. A directive takes the
      // number column's padding, which must go.
      if (IsLabelStatement(body, k.f) ||
          (k.f.w1End - k.f.first == 3 && IsEndStatement(body, k.f, readable)))
        fixed = true;
    }
    continued = k.f.continued;
    commentGoesOn = continued && errscan::CommentStart(k.s, k.inComment) < k.s.size();
    k.movable = !fixed;
    commonIndent =
        std::min<int32_t>(commonIndent, k.movable ? static_cast<int32_t>(k.lead) : kNoIndent);
  }

  // "On Error GoTo <label>" turned back, for the given label and the labels that only the
  // dropped blocks define.
  turnBack_.clear();
  std::vector<std::string_view>& turnBack = turnBack_;
  if (!label.empty() && !ContainsLabel(keptNames, label)) turnBack.push_back(label);
  for (const std::string& l : removedLabels)
    if (!IsNumberText(l) && !ContainsLabel(keptNames, l) && !ContainsLabel(turnBack, l))
      turnBack.emplace_back(l);
  // The removal's own use of the targets is the turning back; the insertion reads them only for
  // a label or a block that defines labels.
  if (anyOnError && !removal && turnBack.empty()) targetsPending_ = true;
  if (anyOnError && !turnBack.empty()) {
    for (KeptLine& k : kept) {
      if (!k.onError) continue;
      targets.clear();
      // The removal wants only the names it turns back: the others skip the check for a
      // string around them.
      if (removal)
        errscan::FindOnErrorGoTo(k.s, k.inComment, targets, [&](std::string_view name) {
          return ContainsLabel(turnBack, name);
        });
      else
        errscan::FindOnErrorGoTo(k.s, k.inComment, targets);
      // Comments outside the blocks are the user's text: only code is turned back.
      errscan::KeepCodeTargets(k.s, k.inComment, targets);
      std::string changed;
      size_t copied = 0;
      for (const errscan::OnErrorTarget& t : targets) {
        const std::string_view name = k.s.substr(t.at, t.length);
        if (!turnBack.empty() && ContainsLabel(turnBack, name)) {
          changed.append(k.s.substr(copied, t.at - copied));
          changed += '0';
          copied = t.at + t.length;
          onErrorTargets_.emplace_back("0");
        } else {
          onErrorTargets_.emplace_back(name);
        }
      }
      if (copied > 0) {
        changed.append(k.s.substr(copied));
        rewritten_.push_back(std::move(changed));
        k.s = rewritten_.back();
        k.f = Look(k.Body());
        k.jumpRuns = kAnyRun;
        k.inText = false;
      }
    }
  }

  auto keptLine = [&](size_t j) { return kept[j].s; };
  auto blankBefore = [&](size_t j) { return kept[j].afterBlank; };
  // A procedure that jumps to line numbers of its own keeps its numbers. One that jumps to a line
  // number it lacks (code that does not compile yet) takes none: the insertion's numbers would
  // give that jump a target.
  if (definesNumbers || numbering) {
    // The count held apart: the byte stores below may alias the vector's own fields.
    const size_t count = kept.size();
    marks_.assign(count, 0);
    bool any = false;
    for (size_t j = 0; j < count; ++j) {
      const KeptLine& k = kept[j];
      // Most lines hold no run of digits that could name a target: one field tells.
      if (k.jumpRuns && !k.inComment &&
          (k.jumpRuns == kAnyRun ? MayJumpToNumber(k.Body(), k.statementStart)
                                 : MayJumpToNumber(k.Body(), k.statementStart, k.jumpRuns))) {
        marks_[j] = 1;
        any = true;
      }
    }
    std::string number;
    if (any && AnyJump(keptLine, blankBefore, count, marks_, jumps, [&](const errscan::Jump& j) {
          if (!j.numeric) return false;
          number = std::string(j.target);
          return true;
        })) {
      outcome = Outcome{Unchanged::kLineNumberJump, number};
      return false;
    }
  }

  // A removal that would leave a jump to a label of the removed blocks keeps them.
  if (removal && !removedLabels.empty()) {
    std::vector<std::string_view>& lost = lost_;
    lost.clear();
    // Line numbers too: a jump to a number of the blocks would be left without its target.
    for (const std::string& l : removedLabels)
      if (!ContainsName(labels, l) && !ContainsName(lost, l)) lost.emplace_back(l);
    std::vector<uint8_t>& lineMarks = lineMarks_;
    lineMarks.assign(n, 0);
    for (std::string_view l : lost)
      MarkLinesNaming(text, starts, l, [&](size_t line) { lineMarks[line] = 1; });
    const size_t count = kept.size();
    marks_.assign(count, 0);
    bool any = false;
    for (size_t j = 0; j < count; ++j)
      if (lineMarks[kept[j].source]) marks_[j] = 1, any = true;
    std::string name;
    if (any && AnyJump(keptLine, blankBefore, count, marks_, jumps, [&](const errscan::Jump& j) {
          if (!ContainsName(lost, j.target)) return false;
          name = std::string(j.target);
          return true;
        })) {
      outcome = Outcome{Unchanged::kJumpToRemovedLabel, name};
      return false;
    }
  }

  // The body moves left by the common indent (Indent).
  cut = commonIndent != kNoIndent && commonIndent > 0 ? static_cast<uint32_t>(commonIndent) : 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The insertion's pieces.

void LabelsOfBlock(std::string_view block, std::vector<std::string>& out) {
  size_t start = 0;
  while (start <= block.size()) {
    size_t end = block.find(kCrLf, start);
    if (end == std::string_view::npos) end = block.size();
    const std::string_view l = errscan::LabelAt(block.substr(start, end - start));
    if (!l.empty()) out.emplace_back(l);
    start = end + 2;
  }
}

size_t DecimalWidth(int64_t v) {
  size_t w = v < 0 ? 2 : 1;
  for (int64_t a = v < 0 ? -v : v; a >= 10; a /= 10)
    ++w;
  return w;
}

// A block around its expanded text; the fences only when the text (before expansion) is not
// empty.
void FenceInto(std::string& block, std::string_view expanded, bool plainEmpty,
               std::string_view indent, std::string_view openTag, std::string_view closeTag) {
  block.clear();
  block.reserve(expanded.size() + 2 * indent.size() + openTag.size() + closeTag.size() + 6);
  if (!plainEmpty) {
    block += indent;
    block += openTag;
    block += kCrLf;
  }
  block += expanded;
  block += kCrLf;
  if (!plainEmpty) {
    block += indent;
    block += closeTag;
    block += kCrLf;
  }
}

std::string Fence(std::string_view expanded, bool plainEmpty, std::string_view indent,
                  std::string_view openTag, std::string_view closeTag) {
  std::string block;
  FenceInto(block, expanded, plainEmpty, indent, openTag, closeTag);
  return block;
}

// Kept between calls for their room: a steady run of insertions allocates only what it returns.
struct BuildScratch {
  std::vector<int32_t> cls;
  std::vector<uint32_t> numbered;
  std::string columns;  // sixteen bytes a line: its line number, or spaces
  std::vector<uint8_t> marks;
  std::string changed;
  mFunctions::PlaceholderValues values;
  std::vector<std::string> blockLabels;
  std::vector<int64_t> taken;
  std::vector<std::string_view> lost, written;
  std::string pad, header, footer;
  LineStarts outStarts;
};

BuildScratch& TheBuildScratch() {
  thread_local BuildScratch b;
  return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string RtfToPlainText(const std::string& rtf) {
  // The reader takes the document's own final paragraph mark as no line break, as the
  // rich-text box does; a line break the person typed at the end stays.
  return codetext::ReadRtf(rtf).text;
}

bool IsLabelLine(std::string_view line) {
  return IsLabelLine(Look(line));
}

int32_t ReturnTypeProcessing(std::string_view line, bool& afterSelectCase) {
  return Classify(line, Look(line), afterSelectCase);
}

std::string GetMemberType(std::string_view text) {
  // The declaration statement: the first line that is not blank (as the cleaning takes it) and
  // the lines it continues over.
  while (true) {
    const size_t br = text.find(kCrLf);
    if (br == std::string_view::npos ||
        text.substr(0, br).find_first_not_of(" \t") != std::string_view::npos)
      break;
    text.remove_prefix(br + 2);
  }
  size_t end = 0;
  for (;;) {
    const size_t br = text.find(kCrLf, end);
    const std::string_view line =
        text.substr(end, br == std::string_view::npos ? text.npos : br - end);
    if (br == std::string_view::npos || !errscan::IsContinued(line)) {
      end = br == std::string_view::npos ? text.size() : br;
      break;
    }
    end = br + 2;
  }
  // A declaration on one line is read in place.
  std::string joined;
  std::string_view rest = text.substr(0, end);
  if (rest.find(kCrLf) != std::string_view::npos) {
    joined = mFunctions::JoinContinuedLines(std::string(rest));
    rest = joined;
    rest = rest.substr(0, rest.find(kCrLf));
  }
  rest = rest.substr(0, 100);

  auto next = [&]() {
    size_t b = 0;
    while (b < rest.size() && IsBlank(rest[b]))
      ++b;
    size_t e = b;
    while (e < rest.size() && !IsBlank(rest[e]))
      ++e;
    const std::string_view word = rest.substr(b, e - b);
    rest.remove_prefix(e);
    return word;
  };
  std::string_view word = next();
  while (Is(word, "public") || Is(word, "private") || Is(word, "friend") || Is(word, "static"))
    word = next();
  if (Is(word, "sub")) return "Sub";
  if (Is(word, "function")) return "Function";
  if (Is(word, "property")) {
    const std::string_view kind = next();
    if (Is(kind, "get") || Is(kind, "let") || Is(kind, "set")) return "Property";
  }
  return "";
}

std::string ModifyWorkString(std::string_view line, int32_t& commonIndent, bool counts) {
  const size_t number = NumberWidth(line);
  std::string out(number, ' ');
  out.append(line.substr(number));
  const Facts f = Look(out);
  if (counts && !Blank(out, f))
    commonIndent = std::min<int32_t>(commonIndent, static_cast<int32_t>(LeadingSpaces(out)));
  return out;
}

std::optional<std::vector<std::string>> DeleteNullLinesAndMoveText(
    const std::vector<std::string>& lines, int32_t commonIndent, const std::vector<bool>& movable) {
  std::vector<std::string> out;
  const size_t cut = commonIndent > 0 && commonIndent != kNoIndent ? commonIndent : 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (Blank(l, Look(l))) continue;
    const bool move = cut > 0 && i < movable.size() && movable[i] && LeadingSpaces(l) >= cut;
    out.push_back(move ? l.substr(cut) : l);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::string DescribeOutcome(const Outcome& o) {
  switch (o.reason) {
    case Unchanged::kLineNumberJump:
      return "it jumps to its line number " + o.label;
    case Unchanged::kLabelTaken:
      return "it already defines or uses the label " + o.label;
    case Unchanged::kJumpToRemovedLabel:
      return "it jumps to the label " + o.label + ", which only the removed code defines";
    case Unchanged::kNoPlaceForBlocks:
      return "its declaration or End line shares a line with other statements";
    case Unchanged::kBadLabel:
      return "the scheme's label " + o.label + " is not a name";
    case Unchanged::kNo:
      break;
  }
  return "";
}

std::optional<std::string> RemoveErrorHandlerScheme(std::string_view text, std::string_view label,
                                                    Outcome* outcome) {
  Cleaner& c = TheCleaner();
  const bool cleaned = c.Run(text, IsName(label) ? label : std::string_view(), true);
  if (outcome) *outcome = c.outcome;
  if (!cleaned) return std::string(text);
  if (c.kept.empty()) return std::nullopt;
  return c.Joined();
}

PreparedScheme PrepareScheme(const ErrorHandlerSchemeRecord& record, const RtfToText& convert) {
  PreparedScheme p;
  p.record = record;
  p.header = convert ? convert(record.Header) : RtfToPlainText(record.Header);
  p.footer = convert ? convert(record.Footer) : RtfToPlainText(record.Footer);
  p.headerTemplate = mFunctions::PlaceholderTemplate(p.header);
  p.footerTemplate = mFunctions::PlaceholderTemplate(p.footer);
  p.labelTemplate = mFunctions::PlaceholderTemplate(record.LabelNameError);
  for (const std::string* t : {&p.header, &p.footer, &p.record.LabelNameError})
    if (t->find("{Date}") != std::string::npos || t->find("{Time}") != std::string::npos)
      p.usesClock = true;
  return p;
}

std::string BuildBlock(const std::string& plain, const std::string& indent,
                       const mFunctions::PlaceholderValues& values, std::string_view openTag,
                       std::string_view closeTag) {
  return Fence(mFunctions::ExpandPlaceholders(plain, values), plain.empty(), indent, openTag,
               closeTag);
}

std::string ReturnHeader(const std::string& storedRtf, const std::string& indent,
                         const mFunctions::PlaceholderValues& values, const RtfToText& convert) {
  return BuildBlock(convert(storedRtf), indent, values, kHeaderOpen, kHeaderClose);
}

std::string ReturnFooter(const std::string& storedRtf, const std::string& indent,
                         const mFunctions::PlaceholderValues& values, const RtfToText& convert) {
  return BuildBlock(convert(storedRtf), indent, values, kFooterOpen, kFooterClose);
}

std::string SchemeLabel(const ErrorHandlerSchemeRecord& scheme,
                        const mFunctions::PlaceholderValues& values) {
  if (!scheme.ChangeError || scheme.LabelNameError.empty()) return "";
  return mFunctions::ExpandPlaceholders(scheme.LabelNameError, values);
}

Rewrite WorkTextComponentMember(std::string_view text, const PreparedScheme* scheme,
                                const mFunctions::PlaceholderValues& values) {
  Rewrite result;
  auto unchanged = [&](Unchanged reason, std::string label) {
    result.outcome = Outcome{reason, std::move(label)};
    result.text = std::string(text);
    return result;
  };

  Cleaner& c = TheCleaner();
  const bool cleaned = c.Run(text, "", false, scheme && scheme->record.InsertLine);
  result.memberType = GetMemberType(text);
  BuildScratch& b = TheBuildScratch();
  mFunctions::PlaceholderValues& v = b.values;
  v = values;
  v.memberType = result.memberType;
  const bool relabel =
      scheme && scheme->record.ChangeError && !scheme->record.LabelNameError.empty();
  const std::string label = relabel ? scheme->labelTemplate.Expand(v) : std::string();
  if (!cleaned) return unchanged(c.outcome.reason, c.outcome.label);
  if (c.kept.empty()) return result;
  if (!scheme) {
    result.text = c.Joined();
    return result;
  }
  if (!label.empty() && !IsName(label)) return unchanged(Unchanged::kBadLabel, label);

  // Classes, and where the blocks go.
  const size_t count = c.kept.size();
  b.cls.assign(count, kClassUnnumbered);
  // The lines that take a number, in order, kept without a branch on each line.
  b.numbered.resize(count + 1);
  size_t numberedCount = 0;
  bool afterSelectCase = false, endSeen = false, misplaced = false;
  size_t endLine = count;
  int32_t current = kClassUnnumbered;
  for (size_t i = 0; i < count; ++i) {
    const KeptLine& k = c.kept[i];
    if (k.statementStart) {
      const std::string_view body = k.Body();
      if (endSeen) {
        // After the End line nothing is numbered: a line number there does not compile.
        // Nor does a label or a stray End statement there take the number column: the cleaning
        // leaves both where they stand, so each insertion would pad them further.
        current = IsLabelStatement(body, k.f)                ? kClassLabel
                  : IsEndStatement(body, k.f, c.Readable(k)) ? kClassEnd
                                                             : kClassUnnumbered;
      } else {
        current = Classify(body, k.f, afterSelectCase, c.Readable(k));
        if ((current == kClassDeclaration) != (i == 0)) misplaced = true;
        if (current == kClassEnd) {
          endSeen = true;
          endLine = i;
        }
      }
    }
    b.cls[i] = current;
    b.numbered[numberedCount] = static_cast<uint32_t>(i);
    numberedCount += k.statementStart & (current == kClassNumbered);
  }
  if (misplaced || !endSeen || c.kept[endLine].f.continued)
    return unchanged(Unchanged::kNoPlaceForBlocks, "");

  // The blocks' texts and the labels they define.
  const std::string headerText = scheme->headerTemplate.Expand(v);
  const std::string footerText = scheme->footerTemplate.Expand(v);
  std::vector<std::string>& blockLabels = b.blockLabels;
  blockLabels.clear();
  LabelsOfBlock(headerText, blockLabels);
  LabelsOfBlock(footerText, blockLabels);

  // The labels the insertion writes must be free.
  if (!label.empty() && ContainsLabel(c.labels, label))
    return unchanged(Unchanged::kLabelTaken, label);
  for (const std::string& l : blockLabels)
    if (ContainsLabel(c.labels, l)) return unchanged(Unchanged::kLabelTaken, l);
  if (!label.empty() || !blockLabels.empty())
    for (const std::string& t : c.OnErrorTargets())
      if ((!label.empty() && EqualsText(t, label)) || ContainsLabel(blockLabels, t))
        return unchanged(Unchanged::kLabelTaken, t);
  // Nor may the code jump to one of them already, by GoTo, GoSub or Resume: in code that does not
  // compile yet, the insertion would give that jump a target, and the removal would then keep
  // the blocks. A jump to a label of the blocks being replaced (GoTo ExitProc written after an
  // earlier insertion) keeps its target in the new blocks.
  std::vector<std::string_view>& written = b.written;
  written.clear();
  if (!label.empty()) written.emplace_back(label);
  // A line number of the blocks is such a name too.
  for (const std::string& l : blockLabels)
    if (!ContainsName(written, l) && !ContainsName(c.removedLabels, l)) written.emplace_back(l);
  if (!written.empty()) {
    b.marks.assign(count, 0);
    bool any = false;
    for (std::string_view name : written)
      MarkLinesNaming(c.text, c.starts, name, [&](size_t line) {
        const auto it =
            std::lower_bound(c.kept.begin(), c.kept.end(), line,
                             [](const KeptLine& k, size_t source) { return k.source < source; });
        if (it != c.kept.end() && it->source == line) {
          b.marks[static_cast<size_t>(it - c.kept.begin())] = 1;
          any = true;
        }
      });
    std::string taken;
    if (any && AnyJump([&](size_t j) { return c.kept[j].s; }, [](size_t) { return false; }, count,
                       b.marks, c.jumps,
                       [&](const errscan::Jump& j) {
                         if (!ContainsName(written, j.target)) return false;
                         taken = std::string(j.target);
                         return true;
                       }))
      return unchanged(Unchanged::kLabelTaken, taken);
  }

  // The line numbers: never below 0, never one number twice, never a number that the procedure
  // or the blocks use as a label. A numbered-class line without a number is padded, and the
  // numbers stand in a column as wide as the widest of them.
  b.columns.assign(16 * count, ' ');
  size_t padWidth = 0;
  if (scheme->record.InsertLine) {
    int64_t number = scheme->record.BaseNumber;
    const int64_t step = scheme->record.Step;
    padWidth = DecimalWidth(number) + 1;
    std::vector<int64_t>& taken = b.taken;
    taken.clear();
    for (const std::vector<std::string>* list : {&c.labels, &blockLabels})
      for (const std::string& l : *list)
        if (IsNumberText(l) && l.size() < 12) taken.push_back(std::stoll(l));
    bool wroteOnce = false;
    int64_t highest = 0;  // the widest number: they are never negative
    for (size_t n = 0; n < numberedCount; ++n) {
      const size_t i = b.numbered[n];
      if (number + step <= 0) continue;
      const bool isTaken = std::find(taken.begin(), taken.end(), number) != taken.end();
      if (number >= 0 && !isTaken && !(step == 0 && wroteOnce)) {
        // At the column's left; never over sixteen bytes (a 32-bit number).
        char digits[16];
        char* const end = digits + sizeof digits;
        char* p = end;
        for (int64_t v = number;; v /= 10) {
          *--p = static_cast<char>('0' + v % 10);
          if (v < 10) break;
        }
        std::memcpy(b.columns.data() + 16 * i, p, static_cast<size_t>(end - p));
        highest = std::max(highest, number);
        wroteOnce = true;
      }
      number += step;
      if (number > std::numeric_limits<int32_t>::max() ||
          number < std::numeric_limits<int32_t>::min())
        vb::Raise(vb::err::kOverflow);
    }
    if (wroteOnce) padWidth = std::max(padWidth, DecimalWidth(highest) + 1);
  }
  b.pad.assign(padWidth, ' ');
  FenceInto(b.header, headerText, scheme->header.empty(), b.pad, kHeaderOpen, kHeaderClose);
  FenceInto(b.footer, footerText, scheme->footer.empty(), b.pad, kFooterOpen, kFooterClose);
  const std::string& header = b.header;
  const std::string& footer = b.footer;

  // The new text.
  // Written in place: the cleaned lines are no longer than the text, so the first size nearly
  // always holds everything.
  std::string out(
      text.size() + count * (padWidth + 2) + header.size() + footer.size() + 16 + kOverrun, ' ');
  size_t used = 0;
  // Pieces are written past their end (kOverrun): the room always holds that much more.
  auto room = [&](size_t more) __attribute__((always_inline)) {
    if (used + more + kOverrun > out.size()) [[unlikely]]
      out.resize(std::max(out.size() * 2, used + more + kOverrun), ' ');
  };
  for (size_t i = 0; i < count; ++i) {
    const KeptLine& k = c.kept[i];
    std::string_view body = k.Body();
    if (!label.empty() && k.onError && body.find("On Error GoTo 0") != std::string_view::npos) {
      c.targets.clear();
      errscan::FindOnErrorGoTo(body, k.inComment, c.targets);
      // Code only, as the removal turns it back: a comment is the user's text.
      errscan::KeepCodeTargets(body, k.inComment, c.targets);
      b.changed.clear();
      size_t copied = 0;
      for (const errscan::OnErrorTarget& t : c.targets) {
        if (body.substr(t.at, t.length) != "0") continue;
        b.changed.append(body.substr(copied, t.at - copied));
        b.changed += label;
        copied = t.at + t.length;
      }
      if (copied > 0) {
        b.changed.append(body.substr(copied));
        body = b.changed;
      }
    }
    const int32_t cls = b.cls[i];
    const uint32_t indent = c.Indent(k);
    // One look at the room for all the line may write.
    room(4 + footer.size() + header.size() + padWidth + indent + body.size());
    char* o = out.data() + used;
    if (i > 0) {
      o[0] = '\r';
      o[1] = '\n';
      o += 2;
    }
    if (i == endLine) {
      vb::CopyShort(o, footer.data(), footer.size());
      o += footer.size();
    }
    // The number column: a number or spaces, and nothing before a declaration, a label or the
    // End line.
    if ((!k.statementStart || cls == kClassUnnumbered || cls == kClassNumbered) && !k.s.empty()) {
      Copy16(o, b.columns.data() + 16 * i);  // padWidth is at most twelve
      o += padWidth;
    }
    SpacesOver(o, indent);
    o += indent;
    CopyOver(o, body.data(), body.size(),
             body.data() == b.changed.data() ? body.data() + body.size() : c.Readable(k));
    o += body.size();
    if (cls == kClassDeclaration && !k.f.continued) {
      o[0] = '\r';
      o[1] = '\n';
      vb::CopyShort(o + 2, header.data(), header.size());
      o += 2 + header.size();
    }
    used = static_cast<size_t>(o - out.data());
  }
  out.resize(used);

  // Labels that only the old blocks defined must not be left behind as jump targets.
  std::vector<std::string_view>& lost = b.lost;
  lost.clear();
  for (const std::string& l : c.removedLabels)
    if (!ContainsName(c.labels, l) && !ContainsName(blockLabels, l) && !ContainsName(lost, l))
      lost.emplace_back(l);
  if (!lost.empty()) {
    LineStarts outStarts;
    SplitLines(out, outStarts);
    b.marks.assign(outStarts.size(), 0);
    bool any = false;
    for (std::string_view l : lost)
      MarkLinesNaming(out, outStarts, l, [&](size_t line) { b.marks[line] = 1, any = true; });
    std::string name;
    if (any && AnyJump([&](size_t j) { return LineAt(out, outStarts, j); },
                       [](size_t) { return false; }, outStarts.size(), b.marks, c.jumps,
                       [&](const errscan::Jump& j) {
                         if (!ContainsName(lost, j.target)) return false;
                         name = std::string(j.target);
                         return true;
                       }))
      return unchanged(Unchanged::kJumpToRemovedLabel, name);
  }

  result.text = std::move(out);
  return result;
}

}  // namespace zazav::mInsertErrorHandlerCode
