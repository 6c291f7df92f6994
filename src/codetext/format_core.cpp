#include "codetext/format_core.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/vb/error.h"
#include "platform/vb/short_copy.h"
#include "platform/vb/strings.h"

namespace zazav::fmt {
namespace {

constexpr size_t npos = std::string_view::npos;

// Without a branch: the letter case of code is anybody's guess, and a wrong guess costs more
// than the arithmetic.
char Upper(char c) {
  return static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26u) << 5));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Letters, digits, "_" and every byte from 0x80: the characters of a name.
struct IdentTable {
  bool ident[256] = {};
  constexpr IdentTable() {
    for (int c = 0; c < 256; ++c)
      ident[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c >= 0x80;
  }
};
constexpr IdentTable kIdent;

bool IsIdentChar(char c) {
  return kIdent.ident[static_cast<unsigned char>(c)];
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

// a equals `upper` (capital letters) without regard to the case of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view upper) {
  if (a.size() != upper.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != upper[i]) return false;
  return true;
}

// The first c at or after i in s, or n. Strings and lines are short: sixteen bytes at a time,
// inline, which beats a library call for each.
[[gnu::always_inline]] inline size_t FindChar(const char* s, size_t i, size_t n, char c) {
  if (i >= n) return n;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  auto hits = [&](const char* p) {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), wanted)));
  };
  while (n - i >= 16) {
    if (const unsigned mask = hits(s + i)) return i + static_cast<size_t>(__builtin_ctz(mask));
    i += 16;
  }
  // The rest, under 16 bytes: the last 16 of the text, the part already seen masked off.
  if (i < n && n >= 16) {
    const unsigned mask = hits(s + n - 16) >> (16 - (n - i));
    return mask ? i + static_cast<size_t>(__builtin_ctz(mask)) : n;
  }
#endif
  while (i < n && s[i] != c)
    ++i;
  return i;
}

// Like string_view::find(c, from), inline.
[[gnu::always_inline]] inline size_t Find(std::string_view s, char c, size_t from) {
  const size_t at = FindChar(s.data(), from, s.size(), c);
  return at == s.size() ? npos : at;
}

// The first character at or after `i` that is no blank, or n. Sixteen at a time: the
// indentation of a line is often longer than a few blanks.
size_t SkipBlanks(const char* s, size_t i, size_t n) {
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  while (n - i >= 16) {
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), blank))) &
                           0xFFFFu;
    if (other) return i + static_cast<size_t>(__builtin_ctz(other));
    i += 16;
  }
#endif
  while (i < n && s[i] == ' ')
    ++i;
  return i;
}

[[gnu::noinline]] std::string_view TrimBlanksSlow(std::string_view s) {
  size_t b = SkipBlanks(s.data(), 0, s.size()), e = s.size();
  while (e > b && s[e - 1] == ' ')
    --e;
  return s.substr(b, e - b);
}

// Most texts asked are trimmed already: they cost two comparisons.
[[gnu::always_inline]] inline std::string_view TrimBlanks(std::string_view s) {
  if (!s.empty() && s.front() != ' ' && s.back() != ' ') return s;
  return TrimBlanksSlow(s);
}

// The length of a line without its continuation (" _" and blanks or tabs after it), or npos when
// the line does not end in one.
size_t ContinuationAt(std::string_view line) {
  size_t e = line.size();
  while (e > 0 && IsBlankOrTab(line[e - 1]))
    --e;
  if (e >= 2 && line[e - 1] == '_' && line[e - 2] == ' ') return e - 2;
  return npos;
}

// Whether a continued line, its leading blanks and tabs gone, is "_" alone: after the blank
// that the join puts before it, it ends in a continuation too.
bool BareContinuation(std::string_view line) {
  size_t e = line.size();
  while (e > 0 && IsBlankOrTab(line[e - 1]))
    --e;
  return e == 1 && line[0] == '_';
}

struct KeyText {
  std::string_view text;
  Keyword key;
};

constexpr KeyText kOneWord[] = {
    {"FUNCTION", kFunction},
    {"SUB", kSub},
    {"PROPERTY", kProperty},
    {"WITH", kWith},
    {"FOR", kFor},
    {"DO", kDo},
    {"IF", kIf},
    {"ELSE", kElse},
    {"ELSEIF", kElseIf},
    {"CASE", kCase},
    {"NEXT", kNext},
    {"LOOP", kLoop},
};

constexpr KeyText kTwoWords[] = {
    {"END FUNCTION", kEndFunction},
    {"END SUB", kEndSub},
    {"END PROPERTY", kEndProperty},
    {"END IF", kEndIf},
    {"END WITH", kEndWith},
    {"END SELECT", kEndSelect},
    {"SELECT CASE", kSelectCase},
    {"PRIVATE FUNCTION", kPrivateFunction},
    {"PUBLIC FUNCTION", kPublicFunction},
    {"FRIEND FUNCTION", kFriendFunction},
    {"STATIC FUNCTION", kStaticFunction},
    {"PRIVATE SUB", kPrivateSub},
    {"PUBLIC SUB", kPublicSub},
    {"FRIEND SUB", kFriendSub},
    {"STATIC SUB", kStaticSub},
    {"PRIVATE STATIC", kPrivateStatic},
    {"PUBLIC STATIC", kPublicStatic},
    {"FRIEND STATIC", kFriendStatic},
    {"PRIVATE PROPERTY", kPrivateProperty},
    {"PUBLIC PROPERTY", kPublicProperty},
    {"FRIEND PROPERTY", kFriendProperty},
    {"STATIC PROPERTY", kStaticProperty},
};

// The keys of a table by their length and first letter, so that most words are turned away by
// one look-up and a keyword is compared with one key. Two keys share a slot at most (FUNCTION
// and PROPERTY after the same first word); their last letters tell them apart.
template <size_t N>
class KeyIndex {
 public:
  constexpr explicit KeyIndex(const KeyText (&table)[N]) : table_(table) {
    for (size_t t = 0; t < N; ++t) {
      const std::string_view k = table[t].text;
      auto& slot = slots_[k.size()][static_cast<size_t>(k[0] - 'A')];
      if (slot[1] != 0 || (slot[0] != 0 && table[slot[0] - 1].text.back() == k.back()))
        throw "keys the index cannot tell apart";  // a compile-time error: the index is constexpr
      (slot[0] == 0 ? slot[0] : slot[1]) = static_cast<uint8_t>(t + 1);
      for (size_t i = 0; i < k.size(); ++i)
        padded_[t][i] = k[i];
    }
  }
  Keyword Match(std::string_view word) const {
    if (word.empty() || word.size() >= kLengths) return kNoKeyword;
    const unsigned letter = static_cast<unsigned char>(Upper(word[0])) - 'A';
    if (letter >= 26) return kNoKeyword;
    const char last = Upper(word.back());
    for (const uint8_t t : slots_[word.size()][letter]) {
      if (t == 0) break;
      const KeyText& k = table_[t - 1];
      if (k.text.back() == last && EqualsNoCase(word, k.text)) return k.key;
    }
    return kNoKeyword;
  }
#if defined(__SSE2__)
  // Match for a word of `len` characters that starts a chunk, given in capitals: one comparison
  // of sixteen bytes for each key of the word's length and first letter.
  [[gnu::always_inline]] Keyword MatchChunk(__m128i upper, size_t len) const {
    if (len == 0 || len >= kLengths) return kNoKeyword;
    const unsigned letter = (static_cast<unsigned>(_mm_cvtsi128_si32(upper)) & 0xFFu) - 'A';
    if (letter >= 26) return kNoKeyword;
    const unsigned wanted = (1u << len) - 1;
    for (const uint8_t t : slots_[len][letter]) {
      if (t == 0) break;
      const __m128i key = _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded_[t - 1].data()));
      if ((static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(upper, key))) & wanted) == wanted)
        return table_[t - 1].key;
    }
    return kNoKeyword;
  }
#endif

 private:
  static constexpr size_t kLengths = 17;  // the longest key has 16 characters
  const KeyText (&table_)[N];
  // The keys, each in sixteen bytes.
  std::array<std::array<char, 16>, N> padded_{};
  // Each slot: up to two rows of the table, counted from 1; 0 is no row.
  std::array<std::array<std::array<uint8_t, 2>, 26>, kLengths> slots_{};
};

constexpr KeyIndex kOneWordIndex(kOneWord);
constexpr KeyIndex kTwoWordIndex(kTwoWords);

#if defined(__SSE2__)
// Sixteen bytes from p with the ASCII letters in capitals, as Upper() makes them.
inline __m128i UpperChunk(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)),
                                      _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
  return _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}
#endif

#if defined(__SSE2__)
using Chunk = __m128i;
#else
struct Chunk {};
#endif

// The key of `index` that the word w at the start of a statement is, from the statement's first
// sixteen bytes in capitals when they could be read.
template <size_t N>
[[gnu::always_inline]] inline Keyword MatchKey(const KeyIndex<N>& index, bool chunked,
                                               [[maybe_unused]] Chunk upper, std::string_view w) {
#if defined(__SSE2__)
  if (chunked && w.size() <= 16) return index.MatchChunk(upper, w.size());
#endif
  return index.Match(w);
}

bool IsHeader(Keyword k) {
  return k == kFunction || k == kSub || k == kProperty || k >= kPrivateFunction;
}

// The 52 reserved words that are never a line label, in the order they are tested.
constexpr std::string_view kReserved[] = {
    "AND",     "ARRAY",   "BOOLEAN", "BYTE",   "CASE",     "CALL",    "CHARACTERS", "CURRENCY",
    "DATE",    "DECIMAL", "DIM",     "DO",     "DOUBLE",   "ELSE",    "ELSEIF",     "END",
    "EQV",     "EXIT",    "FALSE",   "FRIEND", "FUNCTION", "FOR",     "GOTO",       "IF",
    "INTEGER", "IS",      "IN",      "IMP",    "LONG",     "LOOP",    "MOD",        "NEXT",
    "NOT",     "NULL",    "OBJECT",  "OR",     "PRESERVE", "PRIVATE", "PROPERTY",   "PUBLIC",
    "REDIM",   "SELECT",  "SINGLE",  "STATIC", "STOP",     "STRING",  "SUB",        "TRUE",
    "TYPE",    "VARIANT", "WITH",    "XOR"};
static_assert(std::size(kReserved) == 52);

// Which lengths and first letters the reserved words have: most words are no reserved word by
// that alone, without a comparison.
struct ReservedShape {
  uint32_t firstLetters[11] = {};  // by length, a bit for each first letter
  constexpr ReservedShape() {
    for (std::string_view r : kReserved)
      firstLetters[r.size()] |= 1u << (r[0] - 'A');
  }
};
constexpr ReservedShape kReservedShape;

bool IsReserved(std::string_view w) {
  if (w.empty() || w.size() >= std::size(kReservedShape.firstLetters)) return false;
  const unsigned letter = static_cast<unsigned char>(Upper(w[0])) - 'A';
  if (letter >= 26 || !(kReservedShape.firstLetters[w.size()] >> letter & 1u)) return false;
  for (std::string_view r : kReserved)
    if (EqualsNoCase(w, r)) return true;
  return false;
}

// Whether a word holds a string or a [ ] name, which no label does.
bool HoldsLiteral(std::string_view w) {
  return w.find_first_of("\"[") != std::string_view::npos;
}

// IsLineNumber for a word that may be one.
[[gnu::noinline]] bool IsLineNumberSlow(std::string_view w) {
  if (std::all_of(w.begin(), w.end(), IsDigit)) return true;
  if (std::none_of(w.begin(), w.end(), IsDigit)) return false;
  return vb::IsNumeric(vb::Variant(std::string(w)));
}
// A line number as VB's IsNumeric reads one. Only words holding a digit are asked; a word that
// starts with a letter is a name, turned away inline.
[[gnu::always_inline]] inline bool IsLineNumber(std::string_view w) {
  if (w.empty() || (IsIdentChar(w[0]) && !IsDigit(w[0]))) return false;
  return IsLineNumberSlow(w);
}

// The first blank at or after `from`, or npos. Statements are short: a loop beats a library call.
size_t FindBlank(std::string_view s, size_t from) {
  for (size_t i = from; i < s.size(); ++i)
    if (s[i] == ' ') return i;
  return npos;
}

// FindBlank where `readable` bytes from s.data() may be read: a statement's first words mostly
// lie in its first sixteen bytes, found from one chunk without a loop.
[[gnu::always_inline]] inline size_t FindBlankIn(std::string_view s, size_t from, size_t readable) {
#if defined(__SSE2__)
  if (from < 16 && readable >= 16) {
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data())), _mm_set1_epi8(' '))));
    mask &= ~0u << from;
    if (s.size() < 16) mask &= (1u << s.size()) - 1;
    if (mask) return static_cast<size_t>(__builtin_ctz(mask));
    if (s.size() <= 16) return npos;
    from = 16;
  }
#endif
  return FindBlank(s, from);
}

bool IsMonthWord(std::string_view w) {
  static constexpr const char* kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                            "MAY",       "JUNE",     "JULY",     "AUGUST",
                                            "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
  if (w.size() < 3) return false;
  for (const char* m : kMonths) {
    const size_t len = std::strlen(m);
    if (w.size() > len) continue;
    if (EqualsNoCase(w, std::string_view(m, w.size()))) return true;
  }
  return false;
}

// Whether the text between two "#" reads as a date and/or a time: digits with "/", "-" or "."
// separators or a month name, and h:mm[:ss] with an optional AM/PM.
bool ReadsAsDate(std::string_view c) {
  c = TrimBlanks(c);
  if (c.empty() || c.size() > 64) return false;
  enum Kind { kNone, kNum, kWord, kSep };
  Kind prev = kNone;
  char prevSep = 0;
  size_t digits = 0;  // of the last number
  bool digit = false, dateSep = false, month = false, ampm = false, comma = false;
  size_t i = 0;
  const size_t n = c.size();
  while (i < n) {
    const char ch = c[i];
    if (ch == ' ') {
      ++i;
      continue;
    }
    if (ampm) return false;  // AM/PM ends the literal
    if (IsDigit(ch)) {
      size_t j = i;
      while (j < n && IsDigit(c[j]))
        ++j;
      if (prev == kSep && (prevSep == '/' || prevSep == '-' || prevSep == '.')) dateSep = true;
      // Minutes and seconds take two digits: "#3:0 #" is no time, and a "#" after it may open
      // one.
      if (prev == kSep && prevSep == ':' && j - i != 2) return false;
      prev = kNum;
      digits = j - i;
      digit = true;
      i = j;
      continue;
    }
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
      size_t j = i;
      while (j < n && ((c[j] >= 'a' && c[j] <= 'z') || (c[j] >= 'A' && c[j] <= 'Z')))
        ++j;
      std::string_view w = c.substr(i, j - i);
      if (EqualsNoCase(w, "AM") || EqualsNoCase(w, "PM") || EqualsNoCase(w, "A") ||
          EqualsNoCase(w, "P")) {
        if (prev != kNum) return false;
        ampm = true;
      } else if (IsMonthWord(w)) {
        month = true;
        if (prev == kSep && prevSep == '-') dateSep = true;
      } else {
        return false;
      }
      prev = kWord;
      i = j;
      continue;
    }
    if (ch == '/' || ch == '-' || ch == '.' || ch == ':' || ch == ',') {
      if (prev == kSep || prev == kNone) return false;
      if (ch == ':' && (prev != kNum || digits > 2)) return false;
      if (ch == ',') comma = true;
      prev = kSep;
      prevSep = ch;
      ++i;
      if (ch == ':' && (i >= n || !IsDigit(c[i]))) return false;  // h:mm, digits both sides
      continue;
    }
    return false;
  }
  if (prev == kSep || !digit) return false;
  if (comma && !month) return false;
  const bool time = c.find(':') != npos;
  return dateSep || time || month;
}

// A "#" at position i starts a token: the line's start, or after a blank or an operator.
bool TokenStart(std::string_view s, size_t i) {
  if (i == 0) return true;
  switch (s[i - 1]) {
    case ' ':
    case '\t':
    case '(':
    case ',':
    case '=':
    case '+':
    case '-':
    case '*':
    case '/':
    case '\\':
    case '<':
    case '>':
    case '&':
    case ':':
    case ';':
    case '^':
      return true;
    default:
      return false;
  }
}

// The word `upper` (capitals) at position i in any letter case, no name going on after it. Every
// statement start asks; most start with another letter, turned away by the first.
[[gnu::always_inline]] inline bool WordAt(std::string_view s, size_t i, std::string_view upper) {
  const size_t end = i + upper.size();
  if (end > s.size() || Upper(s[i]) != upper[0]) return false;
  for (size_t k = 1; k < upper.size(); ++k)
    if (Upper(s[i + k]) != upper[k]) return false;
  return end == s.size() || !IsIdentChar(s[end]);
}

// Rem at position i of a statement start.
[[gnu::always_inline]] inline bool RemAt(std::string_view s, size_t i) {
  return WordAt(s, i, "REM");
}

// Characters the scanner stops at.
struct StopTable {
  bool stop[256] = {};
  constexpr StopTable() {
    stop[static_cast<unsigned char>('"')] = true;
    stop[static_cast<unsigned char>('[')] = true;
    stop[static_cast<unsigned char>('#')] = true;
    stop[static_cast<unsigned char>('\'')] = true;
    stop[static_cast<unsigned char>(':')] = true;
  }
};
constexpr StopTable kStops;

// The first character at or after `i` that the scanner stops at, or n. Sixteen bytes at a time:
// most of a line is plain code. `readable` bytes from s.data() may be read (at least s.size()):
// a line inside its block is followed by the rest of the block, so a short line is one chunk,
// its bytes past the end masked off.
[[gnu::always_inline]] inline size_t SkipPlain(std::string_view s, size_t i, size_t readable) {
  const size_t n = s.size();
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), bracket = _mm_set1_epi8('['), hash = _mm_set1_epi8('#'),
                apostrophe = _mm_set1_epi8('\''), colon = _mm_set1_epi8(':');
  auto hits = [&](const char* p) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(w, quote), _mm_cmpeq_epi8(w, bracket)),
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, hash), _mm_cmpeq_epi8(w, apostrophe)),
                     _mm_cmpeq_epi8(w, colon)));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  };
  while (i < n && readable - i >= 16) {
    if (const unsigned mask = hits(s.data() + i))
      return std::min(n, i + static_cast<size_t>(__builtin_ctz(mask)));
    i += 16;
  }
  if (i >= n) return n;
  while (n - i >= 16) {
    if (const unsigned mask = hits(s.data() + i))
      return i + static_cast<size_t>(__builtin_ctz(mask));
    i += 16;
  }
  // The rest of a line of 16 characters or more: the last 16, the part already seen masked off.
  if (i < n && n >= 16) {
    const unsigned seen = 16 - static_cast<unsigned>(n - i);
    const unsigned mask = hits(s.data() + n - 16) >> seen;
    return mask ? i + static_cast<size_t>(__builtin_ctz(mask)) : n;
  }
#endif
  while (i < n && !kStops.stop[static_cast<unsigned char>(s[i])])
    ++i;
  return i;
}

// The output of one block, with the length of every line checked as it is closed. It writes
// into the string's own buffer, sized ahead and grown as needed; Finish() cuts it to what was
// written.
class Emitter {
 public:
  Emitter(std::string& out, size_t expected) : out_(out) {
    out_.resize(std::max<size_t>(expected, 64));
    base_ = out_.data();
    cap_ = out_.size();
  }
  [[gnu::always_inline]] void Append(std::string_view s) {
    Room(s.size());
    vb::CopyShort(base_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  [[gnu::always_inline]] void Append(size_t n, char c) {
    // Runs of blanks and tabs are short: stored sixteen at a time, the last store running on
    // into room that is taken but not yet written.
    Room(n + 16);
    char row[16];
    std::memset(row, c, sizeof row);
    char* d = base_ + size_;
    for (size_t i = 0; i < n; i += sizeof row)
      std::memcpy(d + i, row, sizeof row);
    size_ += n;
  }
  void EndLine() {
    if (size_ - lineStart_ > kMaxLineLength) tooLong_ = true;
    Room(2);
    std::memcpy(base_ + size_, "\r\n", 2);
    size_ += 2;
    lastLineStart_ = lineStart_;
    lineStart_ = size_;
  }
  // Empty lines. None after a line that ends in a continuation: the IDE would take the empty
  // line as the rest of that line's comment, and the next run would join them.
  void BlankLines(int32_t n) {
    if (n > 0) BlankLinesAfter(n);
  }
  bool TooLong() const { return tooLong_; }
  // The string holds what was written, and nothing more.
  void Finish() { out_.resize(size_); }

 private:
  // Asked before every piece: inline, and the rare growing out of line.
  [[gnu::always_inline]] void Room(size_t n) {
    if (cap_ - size_ < n) Grow(n);
  }
  [[gnu::noinline]] void Grow(size_t n) {
    out_.resize(std::max(cap_ * 2, size_ + n));
    base_ = out_.data();
    cap_ = out_.size();
  }
  void BlankLinesAfter(int32_t n) {
    if (LastLineContinues()) return;
    for (int32_t i = 0; i < n; ++i)
      EndLine();
  }
  bool LastLineContinues() const {
    if (lineStart_ < 2) return false;
    return ContinuationAt(
               std::string_view(base_ + lastLineStart_, lineStart_ - 2 - lastLineStart_)) != npos;
  }
  std::string& out_;
  char* base_ = nullptr;
  size_t size_ = 0, cap_ = 0;
  size_t lineStart_ = 0, lastLineStart_ = 0;
  bool tooLong_ = false;
};

// The statement wrapped into the emitter after its indentation of `indentLength` characters
// (already appended).
[[gnu::noinline]] void WrapLong(const Context& ctx, Emitter& e, size_t indentLength,
                                std::string_view s, std::vector<uint32_t>& points) {
  const Options& o = ctx.options;
  const int64_t w = o.WrapLength;
  const int64_t ind = static_cast<int64_t>(indentLength);
  if (o.AdditionalTabs < 0) vb::Raise(vb::err::kInvalidProcedureCall);
  BreakPoints(s, points);
  size_t from = 0, k = 0;
  int continuations = 0;
  while (k < points.size() && continuations < kMaxContinuations) {
    size_t chosen = k;
    for (size_t j = k; j < points.size(); ++j) {
      const int64_t p = static_cast<int64_t>(points[j] - from) + 1;
      if (ind + p + 1 < w)
        chosen = j;
      else
        break;
    }
    const size_t q = points[chosen];
    e.Append(s.substr(from, q - from + 1));
    e.Append("_");
    e.EndLine();
    e.Append(indentLength, ' ');
    e.Append(static_cast<size_t>(o.AdditionalTabs), '\t');
    ++continuations;
    from = q + 1;
    k = chosen + 1;
  }
  e.Append(s.substr(from));
}

// Most statements fit on their line: they are copied here, and only the others are wrapped.
[[gnu::always_inline]] inline void Wrap(const Context& ctx, Emitter& e, size_t indentLength,
                                        std::string_view s, std::vector<uint32_t>& points) {
  const Options& o = ctx.options;
  if (!o.EnableCodeLines || o.CompactWrapped ||
      static_cast<int64_t>(indentLength) + static_cast<int64_t>(s.size()) < o.WrapLength ||
      (!s.empty() && s[0] == '#')) {
    e.Append(s);
    return;
  }
  WrapLong(ctx, e, indentLength, s, points);
}

// Blanks for a level (the space option wins). Raises 6 when it overflows.
[[gnu::always_inline]] inline int32_t IndentOf(const Context& ctx, int32_t level) {
  int64_t w = 0;
  if (ctx.options.TabCharacters) w = static_cast<int64_t>(level) * ctx.tabWidth;
  if (ctx.options.SpaceCharacters) w = static_cast<int64_t>(ctx.options.SpacesPerLevel) * level;
  if (w > std::numeric_limits<int32_t>::max()) vb::Raise(vb::err::kOverflow);
  if (w < 0) vb::Raise(vb::err::kInvalidProcedureCall);
  return static_cast<int32_t>(w);
}

// The indentation of a statement, with its label at column 1; answers its length.
[[gnu::always_inline]] inline size_t AppendIndent(Emitter& e, int32_t width,
                                                  std::string_view label) {
  const size_t wd = static_cast<size_t>(width);
  if (label.empty()) {
    e.Append(wd, ' ');
    return wd;
  }
  e.Append(label);
  if (label.size() < wd) {
    e.Append(wd - label.size(), ' ');
    return wd;
  }
  e.Append(" ");
  return label.size() + 1;
}

// One statement's lines: before-lines, indentation and the (wrapped) statement, the trailing
// comment one blank after it, the line end, after-lines.
[[gnu::always_inline]] inline void EmitStatementInline(const Context& ctx, Emitter& e,
                                                       const StatementStep& st, int32_t level,
                                                       std::string_view comment,
                                                       std::vector<uint32_t>& points) {
  if (st.text.empty()) {
    e.Append(st.label);
  } else {
    e.BlankLines(st.before);
    const size_t ind = AppendIndent(e, IndentOf(ctx, level), st.label);
    Wrap(ctx, e, ind, st.text, points);
  }
  if (!comment.empty()) {
    e.Append(" ");
    e.Append(comment);
  }
  e.EndLine();
  if (!st.text.empty()) e.BlankLines(st.after);
}

// The same, called where a line holds several statements.
[[gnu::noinline]] void EmitStatement(const Context& ctx, Emitter& e, const StatementStep& st,
                                     int32_t level, std::string_view comment,
                                     std::vector<uint32_t>& points) {
  EmitStatementInline(ctx, e, st, level, comment, points);
}

bool IsMarkerComment(std::string_view line, size_t at) {
  return line.size() - at >= 12 && EqualsNoCase(line.substr(at, 12), "'ERRMARKER: ");
}

// The pieces of a scanned line's code part.
Pieces PiecesOf(std::string_view line, const LineScan& scan, size_t codeEnd,
                std::vector<std::string_view>& pieces) {
  pieces.clear();
  size_t from = 0;
  for (uint32_t sep : scan.separators) {
    std::string_view p = TrimBlanks(line.substr(from, sep - from));
    if (!p.empty()) pieces.push_back(p);
    from = sep + 1;
  }
  std::string_view last = TrimBlanks(line.substr(from, codeEnd - from));
  if (!last.empty()) pieces.push_back(last);
  if (pieces.empty()) return Pieces::kNull;
  return scan.separators.empty() ? Pieces::kOne : Pieces::kMany;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rules.

RuleList::RuleList(std::vector<FormatTextRule> rules) : rules_(std::move(rules)), exists_(true) {
  for (size_t i = 0; i < rules_.size(); ++i) {
    if (rules_[i].KeyWords.empty()) continue;
    first_.emplace(vb::UCase(rules_[i].KeyWords), i);  // an earlier row keeps its key
  }
}

const FormatTextRule* RuleList::First(std::string_view key) const {
  if (key.empty()) return nullptr;
  auto it = first_.find(vb::UCase(std::string(key)));
  return it == first_.end() ? nullptr : &rules_[it->second];
}

RuleAnswer ReturnBeforeAfter(const RuleList& rules, bool insertBlank, std::string_view key) {
  if (!insertBlank || !rules.Exists()) return {};
  const FormatTextRule* r = rules.First(key);
  if (!r || !r->Enabled) return {};
  return {true, std::max<int32_t>(r->Before, 0), std::max<int32_t>(r->After, 0)};
}

const char* KeywordText(Keyword k) {
  for (const auto& t : kOneWord)
    if (t.key == k) return t.text.data();
  for (const auto& t : kTwoWords)
    if (t.key == k) return t.text.data();
  return "";
}

Context Context::Make(const Options& options, const RuleList& rules, int32_t ideTabWidth) {
  Context c;
  c.options = options;
  c.tabWidth = ideTabWidth <= 0 ? 4 : ideTabWidth;
  for (int k = kFunction; k < kKeywordCount; ++k)
    c.keys[k] = ReturnBeforeAfter(rules, options.InsertBlank, KeywordText(static_cast<Keyword>(k)));
  return c;
}

// ---------------------------------------------------------------------------------------------
// The lexer.

bool DateLiteralAt(std::string_view s, size_t at, size_t& end) {
  if (at >= s.size() || s[at] != '#' || !TokenStart(s, at)) return false;
  const size_t close = Find(s, '#', at + 1);
  if (close == npos || !ReadsAsDate(s.substr(at + 1, close - at - 1))) return false;
  end = close;
  return true;
}

namespace {

// ScanLine for a line of which `readable` bytes from its start may be read, its first stop (or
// its end) at `firstStop`.
[[gnu::noinline]] void ScanFrom(std::string_view s, size_t readable, size_t firstStop,
                                LineScan& scan) {
  const size_t n = s.size();
  size_t i = 0;
  bool atStart = true;  // a statement may begin here, after blanks
  // A line number may lead the statement: the line's first, or one after a colon that VB rejects
  // there but that gets a line of its own, where the number is one (and a Rem after it too).
  bool first = true;
  bool inIf = false;  // the statement began with If and its Then is not seen yet
  bool tail = false;  // after the Then of a single-line If: no colon separates
  while (i < n) {
    if (atStart) {
      while (i < n && IsBlankOrTab(s[i]))
        ++i;
      if (i == n) break;
      if (RemAt(s, i)) {
        scan.commentAt = i;
        scan.remComment = true;
        return;
      }
      if (first && IsDigit(s[i])) {
        size_t j = i;
        while (j < n && IsDigit(s[j]))
          ++j;
        if (j < n && IsBlankOrTab(s[j])) {
          first = false;
          i = j;
          continue;  // the statement after the line number starts a statement too
        }
      }
      first = false;
      atStart = false;
      if (!tail && WordAt(s, i, "IF")) {
        inIf = true;
        i += 2;
        continue;
      }
    }
    if (!inIf) {
      i = i <= firstStop ? firstStop : SkipPlain(s, i, readable);
      if (i == n) break;
    }
    const char c = s[i];
    switch (c) {
      case '"': {
        const size_t q = Find(s, '"', i + 1);
        i = q == npos ? n : q + 1;
        break;
      }
      case '[': {
        const size_t q = Find(s, ']', i + 1);
        i = q == npos ? n : q + 1;
        break;
      }
      case '#': {
        size_t end;
        i = DateLiteralAt(s, i, end) ? end + 1 : i + 1;
        break;
      }
      case '\'':
        scan.commentAt = i;
        return;
      case ':':
        if (i + 1 < n && s[i + 1] == '=') {
          i += 2;
          break;
        }
        if (!tail) {
          scan.separators.push_back(static_cast<uint32_t>(i));
          first = true;
        }
        atStart = true;  // Rem may start a statement after it, also in an If's tail
        inIf = false;
        ++i;
        break;
      default:
        if (IsIdentChar(c)) {  // only inside an If statement, looking for its Then
          size_t j = i;
          while (j < n && IsIdentChar(s[j]))
            ++j;
          if (j - i == 4 && EqualsNoCase(s.substr(i, 4), "THEN") && (i == 0 || s[i - 1] != '.')) {
            inIf = false;
            size_t k = j;
            while (k < n && IsBlankOrTab(s[k]))
              ++k;
            if (k < n && s[k] != '\'') tail = true;
          }
          i = j;
        } else {
          ++i;
        }
        break;
    }
  }
}

// ScanLine for a line of which `readable` bytes from its start may be read. Inline: most lines
// are settled by its first search.
[[gnu::always_inline]] inline void ScanCode(std::string_view s, size_t readable, LineScan& scan) {
  scan.commentAt = npos;
  scan.remComment = false;
  scan.separators.clear();
  const size_t n = s.size();
  // Without a literal, a comment or a colon on the line, only a Rem or a line number at its
  // start can make it more than one plain statement; an If's Then matters only to colons.
  const size_t firstStop = SkipPlain(s, 0, readable);
  if (firstStop == n && n > 0 && !IsBlankOrTab(s[0]) && !IsDigit(s[0]) && !RemAt(s, 0)) return;
  ScanFrom(s, readable, firstStop, scan);
}

}  // namespace

void ScanLine(std::string_view s, LineScan& scan) {
  ScanCode(s, s.size(), scan);
}

void BreakPoints(std::string_view s, std::vector<uint32_t>& points) {
  points.clear();
  const size_t n = s.size();
  // The position after the literal that starts at i (a string, a [ ] name, a date), or i + 1
  // for a "#" that starts none.
  auto afterLiteral = [&](size_t i) {
    if (s[i] == '"' || s[i] == '[') {
      const size_t q = Find(s, s[i] == '"' ? '"' : ']', i + 1);
      return q == npos ? n : q + 1;
    }
    size_t end;
    return DateLiteralAt(s, i, end) ? end + 1 : i + 1;
  };
  auto blankAt = [&](size_t i) {
    if (i + 1 < n && !IsBlankOrTab(s[i + 1])) points.push_back(static_cast<uint32_t>(i));
  };
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen characters at a time: the blanks before the chunk's first literal come from its
  // mask, one after another; the literal is skipped and the next chunk starts after it.
  const __m128i blank = _mm_set1_epi8(' '), quote = _mm_set1_epi8('"'),
                bracket = _mm_set1_epi8('['), hash = _mm_set1_epi8('#');
  while (n - i >= 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    const unsigned literals = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, quote), _mm_cmpeq_epi8(w, bracket)),
                     _mm_cmpeq_epi8(w, hash))));
    unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, blank)));
    if (literals) blanks &= (literals & (0u - literals)) - 1;  // those before the literal
    for (; blanks; blanks &= blanks - 1)
      blankAt(i + static_cast<size_t>(__builtin_ctz(blanks)));
    i = literals ? afterLiteral(i + static_cast<size_t>(__builtin_ctz(literals))) : i + 16;
  }
#endif
  while (i < n) {
    const char c = s[i];
    if (c == '"' || c == '[' || c == '#') {
      i = afterLiteral(i);
    } else {
      if (c == ' ') blankAt(i);
      ++i;
    }
  }
}

size_t ProcessingCommentarary(std::string_view line) {
  LineScan scan;
  ScanLine(line, scan);
  return scan.commentAt == npos ? 0 : scan.commentAt + 1;
}

Pieces ProcessingColon(std::string_view code, std::vector<std::string_view>& pieces) {
  LineScan scan;
  ScanLine(code, scan);
  return PiecesOf(code, scan, scan.commentAt == npos ? code.size() : scan.commentAt, pieces);
}

size_t ProcessingSpace(std::string_view text, size_t start) {
  if (start < 1 || start > text.size()) return 0;
  std::vector<uint32_t> points;
  BreakPoints(text.substr(start - 1), points);
  return points.empty() ? 0 : points.front() + start;
}

bool CheckTextLabel(std::string_view& piece) {
  piece = TrimBlanks(piece);
  for (const char c : piece)
    if (c == ' ' || c == '.') return false;
  if (HoldsLiteral(piece)) return false;
  return !IsReserved(piece);
}

// ---------------------------------------------------------------------------------------------
// The keyword step.

int32_t IndentWidth(const Context& ctx, int32_t level) {
  return IndentOf(ctx, level);
}

namespace {

// KeywordStep for a statement of which `readable` bytes from its start may be read.
[[gnu::always_inline]] inline StatementStep KeywordStepInline(const Context& ctx,
                                                              MarkerState& marker,
                                                              std::string_view s, size_t readable,
                                                              Levels& lv) {
  StatementStep st;
  size_t b1;
  // What may be read from the start of s once s is cut at its front.
  auto moved = [&](std::string_view from, std::string_view to) {
    readable -= static_cast<size_t>(to.data() - from.data());
  };
  if (!s.empty() && s[0] != ' ' && s[0] != '#') {
    b1 = FindBlankIn(s, 0, readable);
    const std::string_view w = b1 == npos ? s : s.substr(0, b1);
    // A colon that a string or a [ ] name holds ends no label: taking it off would re-space the
    // literal.
    if (IsLineNumber(w) || (!w.empty() && w.back() == ':' && !HoldsLiteral(w))) {
      st.label = w;
      const std::string_view rest = TrimBlanks(s.substr(w.size()));
      moved(s, rest);
      s = rest;
      b1 = FindBlankIn(s, 0, readable);
    }
  } else {
    const std::string_view rest = TrimBlanks(s);
    moved(s, rest);
    s = rest;
    b1 = FindBlankIn(s, 0, readable);
  }
  st.text = s;
  // The keys are looked up in the statement's first sixteen bytes in capitals when they may be
  // read: a key is a prefix of the statement.
#if defined(__SSE2__)
  const bool chunked = readable >= 16;
  const Chunk upper = chunked ? UpperChunk(s.data()) : _mm_setzero_si128();
#else
  const bool chunked = false;
  const Chunk upper{};
#endif

  std::string_view k1 = s, k2 = s;
  if (b1 != npos) {
    k1 = s.substr(0, b1);
    // Only END, SELECT, PRIVATE, PUBLIC, FRIEND and STATIC start a two-word key.
    if (b1 < 8 && (0xC8u >> b1 & 1u)) {  // 3, 6 or 7 letters
      const size_t b2 = FindBlankIn(s, b1 + 1, readable);
      if (b2 != npos) k2 = s.substr(0, b2);
    } else {
      k2 = {};
    }
  }
  RuleAnswer used;
  bool header = false;
  if (const Keyword one = MatchKey(kOneWordIndex, chunked, upper, k1);
      one != kNoKeyword && ctx.keys[one].applies) {
    used = ctx.keys[one];
    switch (one) {
      case kFunction:
      case kSub:
      case kProperty:
        header = true;
        break;
      case kWith:
      case kFor:
      case kDo:
        lv.current = lv.next;
        lv.next += 1;
        break;
      case kIf:
        lv.current = lv.next;
        if (s.size() >= 5 && EqualsNoCase(s.substr(s.size() - 5), " THEN")) lv.next += 1;
        break;
      case kElse:
      case kElseIf:
      case kCase:
        lv.current = lv.next - 1;
        break;
      case kNext:
      case kLoop:
        lv.next -= 1;
        lv.current = lv.next;
        break;
      default:
        break;
    }
  }
  if (const Keyword two = MatchKey(kTwoWordIndex, chunked, upper, k2); two != kNoKeyword) {
    const RuleAnswer& r = ctx.keys[two];
    if (r.applies) {
      used = r;
      switch (two) {
        case kEndFunction:
        case kEndSub:
        case kEndProperty:
          lv.current = 0;
          lv.next = 0;
          break;
        case kEndIf:
        case kEndWith:
          lv.next -= 1;
          lv.current = lv.next;
          break;
        case kEndSelect:
          lv.next -= ctx.options.IndentCase ? 2 : 1;
          lv.current = lv.next;
          break;
        case kSelectCase:
          lv.current = lv.next;
          lv.next += ctx.options.IndentCase ? 2 : 1;
          break;
        default:
          header = IsHeader(two);
          break;
      }
    }
    if (two == kEndFunction || two == kEndSub || two == kEndProperty) marker.ErrMarkerFound = false;
  }
  if (header) {
    lv.current = 0;
    lv.next = ctx.options.IndentEntire ? 1 : 0;
    if (marker.ErrMarkerFound) {
      marker.PendingBlankLines = used.before;
      used.before = 0;
    }
  }
  if (s.empty()) return st;
  if (lv.current < 0) lv.current = 0;
  st.before = used.before;
  st.after = used.after;
  return st;
}

[[gnu::noinline]] StatementStep KeywordStepIn(const Context& ctx, MarkerState& marker,
                                              std::string_view s, size_t readable, Levels& lv) {
  return KeywordStepInline(ctx, marker, s, readable, lv);
}

}  // namespace

StatementStep KeywordStep(const Context& ctx, MarkerState& marker, std::string_view s, Levels& lv) {
  return KeywordStepIn(ctx, marker, s, s.size(), lv);
}

std::string RunLineWrapping(const Options& options, std::string_view indentation,
                            std::string_view statement) {
  std::string out;
  Emitter e(out, indentation.size() + statement.size() + statement.size() / 2);
  Context ctx;
  ctx.options = options;
  std::vector<uint32_t> points;
  e.Append(indentation);
  Wrap(ctx, e, indentation.size(), statement, points);
  e.Finish();
  return out;
}

std::string CheckTextInKey(const Context& ctx, MarkerState& marker, std::string& statement,
                           Levels& levels) {
  const StatementStep st = KeywordStep(ctx, marker, statement, levels);
  std::string out;
  Emitter e(out, statement.size() + statement.size() / 2);
  if (st.text.empty()) {
    e.Append(st.label);
  } else {
    for (int32_t i = 0; i < st.before; ++i)
      e.Append("\r\n");
    const size_t ind = AppendIndent(e, IndentOf(ctx, levels.current), st.label);
    std::vector<uint32_t> points;
    Wrap(ctx, e, ind, st.text, points);
    for (int32_t i = 0; i < st.after; ++i)
      e.Append("\r\n");
  }
  e.Finish();
  statement = std::string(st.text);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The block.

std::string JoinContinuations(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  bool continued = false;
  for (;;) {
    const size_t nl = text.find("\r\n", pos);
    std::string_view line = text.substr(pos, nl == npos ? npos : nl - pos);
    if (continued) {
      size_t b = 0;
      while (b < line.size() && IsBlankOrTab(line[b]))
        ++b;
      line.remove_prefix(b);
    }
    const size_t cut = nl == npos ? npos : ContinuationAt(line);
    if (cut != npos) {
      out.append(line.substr(0, cut));
      out += ' ';
      continued = true;
    } else {
      out.append(line);
      continued = false;
      if (nl != npos) out += "\r\n";
    }
    if (nl == npos) break;
    pos = nl + 2;
  }
  return out;
}

namespace {

// The next CR LF at or after pos, or npos.
[[gnu::always_inline]] inline size_t FindCrLf(std::string_view text, size_t pos) {
  const char* base = text.data();
  const size_t n = text.size();
  // From where the LF of a break at pos or later can stand.
  for (size_t i = FindChar(base, pos + 1, n, '\n'); i < n; i = FindChar(base, i + 1, n, '\n'))
    if (base[i - 1] == '\r') return i - 1;
  return npos;
}

// The logical lines of a block, one after another: continued lines joined, trimmed, blank ones
// skipped. Joining only shortens the text, so `joined` never outgrows what it reserves and the
// lines handed out stay valid.
class LogicalLines {
 public:
  explicit LogicalLines(std::string_view text) : text_(text) {}

  // The next line, or false at the end.
  [[gnu::always_inline]] bool Next(std::string_view& line) {
#if defined(__SSE2__)
    const size_t n = text_.size();
    const char* base = text_.data();
    // Most lines, indentation and all, fit in 32 bytes: their first non-blank and their line
    // feed come from the same two chunks, without a loop.
    if (pos_ + 32 <= n) {
      const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + pos_));
      const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + pos_ + 16));
      auto mask = [&](char c) {
        const __m128i v = _mm_set1_epi8(c);
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, v))) |
               static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, v))) << 16;
      };
      const uint32_t other = ~mask(' ');
      if (other != 0) {
        const unsigned first = static_cast<unsigned>(__builtin_ctz(other));
        const uint32_t feeds = mask('\n') & ~((2u << first) - 1);  // those after the first
        const size_t start = pos_ + first;
        if (feeds != 0) {
          const size_t nl = pos_ + static_cast<size_t>(__builtin_ctz(feeds)) - 1;
          if (base[nl] == '\r' && TakePlain(start, nl, line)) return true;
        } else {
          // A longer line: its end is searched for after the two chunks.
          const size_t nl = FindCrLf(text_, pos_ + 31);
          if (nl != npos && TakePlain(start, nl, line)) return true;
        }
      }
    }
#endif
    return NextOther(line);
  }

  // Next for a line the chunks did not settle: near the end of the block, blank, continued, or
  // ending in a blank.
  [[gnu::noinline]] bool NextOther(std::string_view& line) {
    const size_t n = text_.size();
    const char* base = text_.data();
    if (pos_ < n) {
      const size_t start = SkipBlanks(base, pos_, n);
      const size_t nl = FindCrLf(text_, start);
      if (nl != npos && TakePlain(start, nl, line)) return true;
    }
    while (pos_ <= n) {
      size_t nl = FindCrLf(text_, pos_);
      std::string_view l = text_.substr(pos_, nl == npos ? npos : nl - pos_);
      size_t next = nl == npos ? n + 1 : nl + 2;
      size_t cut = nl == npos ? npos : ContinuationAt(l);
      joinedLine_ = cut != npos;
      if (cut != npos) {
        if (joined_.capacity() < n) joined_.reserve(n);
        const size_t start = joined_.size();
        bool bare = false;
        while (cut != npos) {
          joined_.append(l.substr(0, cut));
          if (!bare) joined_ += ' ';
          pos_ = next;
          nl = FindCrLf(text_, pos_);
          l = text_.substr(pos_, nl == npos ? npos : nl - pos_);
          next = nl == npos ? n + 1 : nl + 2;
          size_t b = 0;
          while (b < l.size() && IsBlankOrTab(l[b]))
            ++b;
          l.remove_prefix(b);
          cut = nl == npos ? npos : ContinuationAt(l);
          bare = cut == npos && nl != npos && BareContinuation(l);
          if (bare) cut = 0;  // it adds nothing to the line
        }
        joined_.append(l);
        l = std::string_view(joined_.data() + start, joined_.size() - start);
      }
      pos_ = next;
      l = TrimBlanks(l);
      if (!l.empty()) {
        line = l;
        return true;
      }
    }
    return false;
  }

  // The line from `start` (its first non-blank) to the CR LF at `nl` when it is neither blank
  // nor continued and ends in no blank; false otherwise.
  bool TakePlain(size_t start, size_t nl, std::string_view& line) {
    if (nl <= start) return false;
    const char last = text_[nl - 1];
    if (last == ' ' || last == '\t' || last == '_') return false;
    joinedLine_ = false;
    pos_ = nl + 2;
    line = text_.substr(start, nl - start);
    return true;
  }

  // How many bytes from the start of the line Next() gave last may be read: the rest of the block
  // after a line of it, the line alone after a joined one.
  size_t Readable(std::string_view line) const {
    return joinedLine_ ? line.size()
                       : text_.size() - static_cast<size_t>(line.data() - text_.data());
  }

  // The line after the current one, without moving on.
  bool Peek(std::string_view& line) {
    const size_t pos = pos_, size = joined_.size();
    const bool found = Next(line);
    if (found && joinedLine_) {
      // A joined line: keep a copy, as the joined text is taken back.
      peeked_.assign(line);
      line = peeked_;
    }
    pos_ = pos;
    joined_.resize(size);
    return found;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  std::string joined_;
  std::string peeked_;
  bool joinedLine_ = false;
};

}  // namespace

Result FormatTextComponent(const Context& ctx, MarkerState& marker, std::string_view text) {
  LogicalLines lines(text);
  std::string_view line;
  if (!lines.Next(line)) return {Result::kBlankOnly, JoinContinuations(text)};

  Result result;
  std::string& out = result.text;
  Emitter e(out, text.size() + text.size() / 2 + 256);
  LineScan scan;
  std::vector<std::string_view> pieces;
  std::vector<uint32_t> points;
  Levels lv;
  do {
    const size_t readable = lines.Readable(line);
    // What may be read from the start of a part of the line.
    auto readableAt = [&](std::string_view part) {
      return readable - static_cast<size_t>(part.data() - line.data());
    };
    ScanCode(line, readable, scan);
    const size_t c = scan.commentAt;
    const std::string_view comment = c == npos ? std::string_view() : line.substr(c);
    int32_t markerLines = 0;
    const bool markerLine = c != npos && !scan.remComment && IsMarkerComment(line, c);
    if (markerLine) {
      // The statements before the comment stand above the marker: they see the flag as it was,
      // and it is set once they are out.
      const bool found = marker.ErrMarkerFound;
      marker.ErrMarkerFound = true;
      marker.PendingBlankLines = 0;
      std::string_view following;
      if (lines.Peek(following)) {
        // The header counts as its line's first statement, as the line's own turn will see it:
        // its comment and the statements after a colon are no part of its keywords.
        LineScan next;
        std::vector<std::string_view> nextPieces;
        ScanLine(following, next);
        const size_t end = next.commentAt == npos ? following.size() : next.commentAt;
        // A label before it goes out on a line of its own, which then stands below the marker:
        // no header follows the marker directly.
        std::string_view first;
        if (PiecesOf(following, next, end, nextPieces) != Pieces::kNull &&
            !(nextPieces.size() > 1 && CheckTextLabel(first = nextPieces[0]))) {
          Levels scratch = lv;
          KeywordStep(ctx, marker, nextPieces[0], scratch);
        }
      }
      markerLines = marker.PendingBlankLines;
      marker.ErrMarkerFound = found;
    }
    // The blank lines go right above the line that will hold the marker comment: the last one
    // of a line split at its colons.
    const bool split = !scan.separators.empty() && !scan.remComment;
    if (!split) e.BlankLines(markerLines);
    if (scan.separators.empty() && !scan.remComment) {
      // Most lines hold one statement: it goes out without a list of pieces.
      const std::string_view code = TrimBlanks(line.substr(0, c == npos ? line.size() : c));
      if (!code.empty()) {
        // The common line: both steps inline.
        const StatementStep st = KeywordStepInline(ctx, marker, code, readableAt(code), lv);
        EmitStatementInline(ctx, e, st, lv.current, comment, points);
        lv.current = lv.next;
        if (markerLine) marker.ErrMarkerFound = true;
        if (e.TooLong()) return {Result::kTooLong, {}};
        continue;  // on to the next line
      }
    }
    const Pieces kind = PiecesOf(line, scan, c == npos ? line.size() : c, pieces);
    if (kind == Pieces::kNull) {
      if (split) e.BlankLines(markerLines);
      if (c != npos) {
        AppendIndent(e, IndentOf(ctx, std::max(lv.current, 0)), {});
        e.Append(comment);
        e.EndLine();
      }
    } else if (scan.remComment) {
      // Rem after code: the line stays as it stands; its first statement sets the indentation,
      // the levels and the blank lines.
      std::string_view first = pieces[0];
      const bool labelled = kind == Pieces::kMany && CheckTextLabel(first);
      StatementStep st;
      if (!labelled || pieces.size() > 1)
        st = KeywordStep(ctx, marker, labelled ? pieces[1] : pieces[0], lv);
      e.BlankLines(st.before);
      // A statement after a leading colon does not open the line: what stands before its label
      // is no label to cut off.
      const bool opens = pieces[0].data() == TrimBlanks(line).data();
      if (labelled || st.text.empty() || !opens) {
        e.Append(line);
      } else {
        AppendIndent(e, IndentOf(ctx, lv.current), st.label);
        std::string_view rest = line.substr(st.label.size());
        e.Append(TrimBlanks(rest));
      }
      e.EndLine();
      e.BlankLines(st.after);
      lv.current = lv.next;
    } else {
      // Statements separated by colons (a single one went out above).
      std::string_view first = pieces[0];
      const bool labelled = CheckTextLabel(first);
      for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view pc = i + 1 == pieces.size() ? comment : std::string_view();
        if (i + 1 == pieces.size()) e.BlankLines(markerLines);
        if (i == 0 && labelled) {
          e.Append(first);
          e.Append(":");
          if (!pc.empty()) {
            e.Append(" ");
            e.Append(pc);
          }
          e.EndLine();
          continue;
        }
        const StatementStep st = KeywordStepIn(ctx, marker, pieces[i], readableAt(pieces[i]), lv);
        EmitStatement(ctx, e, st, lv.current, pc, points);
        lv.current = lv.next;
      }
    }
    if (markerLine) marker.ErrMarkerFound = true;
    if (e.TooLong()) return {Result::kTooLong, {}};
  } while (lines.Next(line));
  e.Finish();
  return result;
}

}  // namespace zazav::fmt
