#include "codetext/format_core.h"

#include <algorithm>
#include <limits>

#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"

// The formatter runs as a pipeline over one block of code:
//   lines     LogicalLines hands out the logical lines (continuations joined, blank ones gone);
//   scan      ScanLine finds a line's comment and the colons that separate its statements;
//   classify  KeywordStep reads a statement's label and keyword and moves the nesting levels;
//   indent    IndentOf and AppendIndent put the statement at its level, WrapStatement wraps it;
//   build     an Emitter collects the output lines and checks their length.

namespace zazav::fmt {
namespace {

constexpr size_t npos = std::string_view::npos;

// ---------------------------------------------------------------------------------------------
// Characters and words.

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters, digits, "_" and every byte from 0x80: the characters of a name.
bool IsIdentChar(char c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

// The first position at or after `i` that holds no blank, or the text's end. Indentation is
// short: a loop beats a library call for each character.
inline size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && s[i] == ' ')
    ++i;
  return i;
}

// The first blank at or after `from`, or npos. Statements are short, as above.
inline size_t FindBlank(std::string_view s, size_t from) {
  for (size_t i = from; i < s.size(); ++i)
    if (s[i] == ' ') return i;
  return npos;
}

inline std::string_view TrimBlanks(std::string_view s) {
  if (!s.empty() && s.front() != ' ' && s.back() != ' ') return s;  // most texts are trimmed
  size_t b = SkipBlanks(s, 0), e = s.size();
  while (e > b && s[e - 1] == ' ')
    --e;
  return s.substr(b, e - b);
}

// The length of a line without its continuation (a blank or a tab, "_", and blanks or tabs after
// it), or npos when the line does not end in one. A lone "_" is no name in VB: after a tab it
// continues the line as after a blank, as the IDE and the error-handler engine read it.
size_t ContinuationAt(std::string_view line) {
  size_t e = line.size();
  while (e > 0 && IsBlankOrTab(line[e - 1]))
    --e;
  if (e >= 2 && line[e - 1] == '_' && IsBlankOrTab(line[e - 2])) return e - 2;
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

// The keyword `upper` at position i in any letter case, no name going on after it. Every
// statement start asks; most start with another letter, turned away by the first.
inline bool WordAt(std::string_view s, size_t i, std::string_view upper) {
  const size_t end = i + upper.size();
  if (end > s.size() || Upper(s[i]) != upper[0] ||
      !vb::SameTextAscii(s.substr(i, upper.size()), upper))
    return false;
  return end == s.size() || !IsIdentChar(s[end]);
}

inline bool RemAt(std::string_view s, size_t i) {
  return WordAt(s, i, "REM");
}

// ---------------------------------------------------------------------------------------------
// Keywords and reserved words.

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

// The rows of a key table by the first letter of their key, so that a statement's words are
// compared with the few keys of their letter only (every statement asks).
template <size_t N>
class KeysByLetter {
 public:
  constexpr explicit KeysByLetter(const KeyText (&table)[N]) : table_(table) {
    for (size_t t = 0; t < N; ++t) {
      auto& row = rows_[static_cast<size_t>(table[t].text[0] - 'A')];
      row.index[row.count++] = static_cast<uint8_t>(t);
    }
  }
  // The key that `word` is, in any letter case.
  Keyword Match(std::string_view word) const {
    if (word.empty()) return kNoKeyword;
    const char first = Upper(word[0]);
    if (first < 'A' || first > 'Z') return kNoKeyword;
    const Row& row = rows_[static_cast<size_t>(first - 'A')];
    for (size_t r = 0; r < row.count; ++r) {
      const KeyText& k = table_[row.index[r]];
      if (k.text.size() == word.size() && vb::SameTextAscii(word, k.text)) return k.key;
    }
    return kNoKeyword;
  }

 private:
  struct Row {
    size_t count = 0;
    std::array<uint8_t, N> index{};
  };
  const KeyText (&table_)[N];
  std::array<Row, 26> rows_{};
};

constexpr KeysByLetter kOneWordKeys(kOneWord);
constexpr KeysByLetter kTwoWordKeys(kTwoWords);

bool IsHeader(Keyword k) {
  return k == kFunction || k == kSub || k == kProperty || k >= kPrivateFunction;
}

// The 51 reserved words that are never a line label. Any other word before a colon at a
// statement's start is one ("Characters" too: it is no VB keyword).
constexpr std::string_view kReserved[] = {
    "AND",     "ARRAY",  "BOOLEAN", "BYTE",     "CASE",    "CALL",     "CURRENCY", "DATE",
    "DECIMAL", "DIM",    "DO",      "DOUBLE",   "ELSE",    "ELSEIF",   "END",      "EQV",
    "EXIT",    "FALSE",  "FRIEND",  "FUNCTION", "FOR",     "GOTO",     "IF",       "INTEGER",
    "IS",      "IN",     "IMP",     "LONG",     "LOOP",    "MOD",      "NEXT",     "NOT",
    "NULL",    "OBJECT", "OR",      "PRESERVE", "PRIVATE", "PROPERTY", "PUBLIC",   "REDIM",
    "SELECT",  "SINGLE", "STATIC",  "STOP",     "STRING",  "SUB",      "TRUE",     "TYPE",
    "VARIANT", "WITH",   "XOR"};
static_assert(std::size(kReserved) == 51);

bool IsReserved(std::string_view w) {
  if (w.empty()) return false;
  const char first = Upper(w[0]);
  return std::any_of(std::begin(kReserved), std::end(kReserved), [&](std::string_view r) {
    return r.size() == w.size() && r[0] == first && vb::SameTextAscii(w, r);
  });
}

// Whether a word holds a string or a [ ] name, which no label does.
bool HoldsLiteral(std::string_view w) {
  return std::any_of(w.begin(), w.end(), [](char c) { return c == '"' || c == '['; });
}

// A line number as VB's IsNumeric reads one. A word that starts with a letter is a name.
bool IsLineNumber(std::string_view w) {
  if (w.empty() || (IsIdentChar(w[0]) && !IsDigit(w[0]))) return false;
  if (std::all_of(w.begin(), w.end(), IsDigit)) return true;
  if (std::none_of(w.begin(), w.end(), IsDigit)) return false;
  return vb::IsNumeric(vb::Variant(std::string(w)));
}

// ---------------------------------------------------------------------------------------------
// Date literals.
//
// Between two "#" VB takes a date, a time, or a date and then a time. A date is two or three
// numbers with "/", "-" or "." between them, or a month's name and one or two numbers, where a
// blank or "," separates too. A time is h:mm[:ss] with AM or PM after it or not, or an hour with
// AM or PM. Blanks and tabs may stand around every separator. VB refuses a time written against
// its date ("1/1/2011:22:33 PM"): the line is an error, but its text is still a date to whoever
// typed it, and reading it as one keeps its colons where they are.

size_t SkipDateBlanks(std::string_view c, size_t i) {
  while (i < c.size() && IsBlankOrTab(c[i]))
    ++i;
  return i;
}

size_t DigitsAt(std::string_view c, size_t i) {
  size_t j = i;
  while (j < c.size() && IsDigit(c[j]))
    ++j;
  return j - i;
}

size_t LettersAt(std::string_view c, size_t i) {
  size_t j = i;
  while (j < c.size() && IsAsciiLetter(c[j]))
    ++j;
  return j - i;
}

// The length of the month's name at i, in full or by its first three letters; 0 when none is.
size_t MonthAt(std::string_view c, size_t i) {
  static constexpr std::string_view kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                 "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                 "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
  const size_t n = LettersAt(c, i);
  if (n < 3) return 0;
  const std::string_view w = c.substr(i, n);
  const bool month = std::any_of(std::begin(kMonths), std::end(kMonths), [&](std::string_view m) {
    return (n == 3 || n == m.size()) && vb::SameTextAscii(w, m.substr(0, n));
  });
  return month ? n : 0;
}

// The length of AM, PM, A or P at i; 0 when none is.
size_t AmPmAt(std::string_view c, size_t i) {
  const size_t n = LettersAt(c, i);
  const std::string_view w = c.substr(i, n);
  const bool ampm = vb::SameTextAscii(w, "AM") || vb::SameTextAscii(w, "PM") ||
                    vb::SameTextAscii(w, "A") || vb::SameTextAscii(w, "P");
  return ampm ? n : 0;
}

// Whether the text from i on is a time and nothing but blanks after it. Its hour is all the
// digits at i (after blanks); minutes and seconds take two digits: "#3:0 #" is no time, and a
// "#" after it may open one.
bool TimeToEnd(std::string_view c, size_t i) {
  i = SkipDateBlanks(c, i);
  const size_t hour = DigitsAt(c, i);
  if (hour == 0 || hour > 2) return false;
  i = SkipDateBlanks(c, i + hour);
  if (i < c.size() && c[i] == ':') {
    for (int part = 0; part < 2 && i < c.size() && c[i] == ':'; ++part) {
      i = SkipDateBlanks(c, i + 1);
      if (DigitsAt(c, i) != 2) return false;
      i = SkipDateBlanks(c, i + 2);
    }
    i += AmPmAt(c, i);
  } else {
    const size_t ampm = AmPmAt(c, i);
    if (ampm == 0) return false;
    i += ampm;
  }
  return SkipDateBlanks(c, i) == c.size();
}

// Whether nothing but blanks, or a time, follows position i.
bool NothingOrTime(std::string_view c, size_t i) {
  return SkipDateBlanks(c, i) == c.size() || TimeToEnd(c, i);
}

// The position after a separator between two numbers of a date (blanks, "/", "-" or ".",
// blanks), or npos.
size_t NumberSeparator(std::string_view c, size_t i) {
  i = SkipDateBlanks(c, i);
  if (i < c.size() && (c[i] == '/' || c[i] == '-' || c[i] == '.')) return SkipDateBlanks(c, i + 1);
  return npos;
}

// The same in a date with a month's name, where a "," or blanks alone separate too.
size_t MonthSeparator(std::string_view c, size_t i) {
  const size_t j = SkipDateBlanks(c, i);
  if (j < c.size() && (c[j] == '/' || c[j] == '-' || c[j] == '.' || c[j] == ','))
    return SkipDateBlanks(c, j + 1);
  return j > i ? j : npos;
}

using DateSeparator = size_t (*)(std::string_view, size_t);

// Whether the text from i on is a date's numbers (up to four digits each), `more` of them at most
// after this one, each after a separator, and then nothing or a time. The last number may end
// inside its digits when a time is written against it: its hour is the rest.
bool NumbersToEnd(std::string_view c, size_t i, int more, DateSeparator separator) {
  const size_t run = DigitsAt(c, i);
  if (run == 0) return false;
  for (size_t n = 1; n <= std::min<size_t>(run, 4); ++n)
    if (NothingOrTime(c, i + n)) return true;
  if (more == 0 || run > 4) return false;
  const size_t next = separator(c, i + run);
  return next != npos && NumbersToEnd(c, next, more - 1, separator);
}

// Whether the text from its first non-blank i is a date, and then nothing or a time: numbers
// alone, a month and its numbers, or a number, a month and perhaps a number.
bool DateToEnd(std::string_view c, size_t i) {
  if (const size_t month = MonthAt(c, i)) {
    const size_t next = MonthSeparator(c, i + month);
    return next != npos && NumbersToEnd(c, next, 1, MonthSeparator);
  }
  const size_t run = DigitsAt(c, i);
  if (run == 0 || run > 4) return false;
  if (const size_t next = NumberSeparator(c, i + run);
      next != npos && NumbersToEnd(c, next, 1, NumberSeparator))
    return true;
  const size_t at = MonthSeparator(c, i + run);
  const size_t month = at == npos ? 0 : MonthAt(c, at);
  if (month == 0) return false;
  if (NothingOrTime(c, at + month)) return true;
  const size_t next = MonthSeparator(c, at + month);
  return next != npos && NumbersToEnd(c, next, 0, MonthSeparator);
}

// Whether the text between two "#" reads as a date and/or a time.
bool ReadsAsDate(std::string_view c) {
  const size_t i = SkipDateBlanks(c, 0);
  if (i == c.size()) return false;
  return TimeToEnd(c, i) || DateToEnd(c, i);
}

// A "#" at position i starts a token: the line's start, or after a blank or an operator.
bool TokenStart(std::string_view s, size_t i) {
  if (i == 0) return true;
  return std::string_view(" \t(,=+-*/\\<>&:;^").find(s[i - 1]) != npos;
}

// The position after the literal that starts at i (a string, a [ ] name, a date), or i + 1 for
// a "#" that starts none.
size_t AfterLiteral(std::string_view s, size_t i) {
  if (s[i] == '"' || s[i] == '[') {
    const size_t q = s.find(s[i] == '"' ? '"' : ']', i + 1);
    return q == npos ? s.size() : q + 1;
  }
  size_t end;
  return DateLiteralAt(s, i, end) ? end + 1 : i + 1;
}

// ---------------------------------------------------------------------------------------------
// The scan of a line.

// The characters the scanner stops at: literals, comments and colons.
struct StopTable {
  bool stop[256] = {};
  constexpr StopTable() {
    for (const char c : {'"', '[', '#', '\'', ':'})
      stop[static_cast<unsigned char>(c)] = true;
  }
};
constexpr StopTable kStops;

// The first character at or after `i` that the scanner stops at, or the line's end.
inline size_t SkipPlain(std::string_view s, size_t i) {
  while (i < s.size() && !kStops.stop[static_cast<unsigned char>(s[i])])
    ++i;
  return i;
}

// One scan of a line, statement by statement.
class LineScanner {
 public:
  // `firstStop`: the line's first stop (or its end), found already.
  LineScanner(std::string_view s, size_t firstStop, LineScan& scan)
      : s_(s), firstStop_(firstStop), scan_(scan) {}

  void Run() {
    while (i_ < s_.size()) {
      if (atStart_) {
        if (!StatementStart()) return;
        continue;
      }
      if (!inIf_) {
        i_ = i_ <= firstStop_ ? firstStop_ : SkipPlain(s_, i_);
        if (i_ == s_.size()) return;
      }
      if (!Stop()) return;
    }
  }

 private:
  // At the start of a statement: Rem, a line number, or the If whose Then is looked for. False
  // when the rest of the line is a comment.
  bool StatementStart() {
    while (i_ < s_.size() && IsBlankOrTab(s_[i_]))
      ++i_;
    if (i_ == s_.size()) return true;
    if (RemAt(s_, i_)) {
      scan_.commentAt = i_;
      scan_.remComment = true;
      return false;
    }
    if (first_ && IsDigit(s_[i_])) {
      size_t j = i_;
      while (j < s_.size() && IsDigit(s_[j]))
        ++j;
      if (j < s_.size() && IsBlankOrTab(s_[j])) {
        first_ = false;
        i_ = j;
        return true;  // the statement after the line number starts a statement too
      }
    }
    first_ = false;
    atStart_ = false;
    if (!tail_ && WordAt(s_, i_, "IF")) {
      inIf_ = true;
      i_ += 2;
    }
    return true;
  }

  // The character at i_: a literal, a comment, a colon, or (inside an If) a word. False when the
  // rest of the line is a comment.
  bool Stop() {
    const char c = s_[i_];
    if (c == '"' || c == '[' || c == '#') {
      i_ = AfterLiteral(s_, i_);
    } else if (c == '\'') {
      scan_.commentAt = i_;
      return false;
    } else if (c == ':') {
      Colon();
    } else if (IsIdentChar(c)) {
      Word();
    } else {
      ++i_;
    }
    return true;
  }

  void Colon() {
    if (i_ + 1 < s_.size() && s_[i_ + 1] == '=') {
      i_ += 2;
      return;
    }
    if (!tail_) {
      scan_.separators.push_back(static_cast<uint32_t>(i_));
      first_ = true;
    }
    atStart_ = true;  // Rem may start a statement after it, also in an If's tail
    inIf_ = false;
    ++i_;
  }

  // A word inside an If statement, looking for its Then.
  void Word() {
    size_t j = i_;
    while (j < s_.size() && IsIdentChar(s_[j]))
      ++j;
    if (j - i_ == 4 && vb::SameTextAscii(s_.substr(i_, 4), "THEN") &&
        (i_ == 0 || s_[i_ - 1] != '.')) {
      inIf_ = false;
      size_t k = j;
      while (k < s_.size() && IsBlankOrTab(s_[k]))
        ++k;
      if (k < s_.size() && s_[k] != '\'') tail_ = true;
    }
    i_ = j;
  }

  std::string_view s_;
  size_t firstStop_;
  LineScan& scan_;
  size_t i_ = 0;
  bool atStart_ = true;  // a statement may begin here, after blanks
  // A line number may lead the statement: the line's first, or one after a colon that VB rejects
  // there but that gets a line of its own, where the number is one (and a Rem after it too).
  bool first_ = true;
  bool inIf_ = false;  // the statement began with If and its Then is not seen yet
  bool tail_ = false;  // after the Then of a single-line If: no colon separates
};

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

bool IsMarkerComment(std::string_view line, size_t at) {
  return line.size() - at >= 12 && vb::SameTextAscii(line.substr(at, 12), "'ERRMARKER: ");
}

// ---------------------------------------------------------------------------------------------
// The output.

// The output of one block, with the length of every line checked as it is closed.
class Emitter {
 public:
  Emitter(std::string& out, size_t expected) : out_(out) { out_.reserve(expected); }
  void Append(std::string_view s) { out_.append(s); }
  void Append(size_t n, char c) { out_.append(n, c); }
  void EndLine() {
    if (out_.size() - lineStart_ > kMaxLineLength) tooLong_ = true;
    out_.push_back('\r');
    out_.push_back('\n');
    lastLineStart_ = lineStart_;
    lineStart_ = out_.size();
  }
  // Ends the line of a statement or a comment. Its text may end in a blank and "_" where a
  // continuation onto an empty line left them ("' see _ _", then an empty line): as it stands it
  // would go on in the next line and take it into the comment. Another "_" continues it onto an
  // empty line again, so that its own "_" stays text. At the block's end, where the text went on
  // past the block before, it stays as it is.
  void EndText() {
    if (!openEnd_ && ContinuationAt(std::string_view(out_).substr(lineStart_)) != npos) {
      Append(" _");
      EndLine();
    }
    EndLine();
  }
  // Whether the line being written is the block's last and went on past it.
  void SetOpenEnd(bool open) { openEnd_ = open; }
  // Empty lines. None after a line that ends in a continuation: the IDE would take the empty
  // line as the rest of that line's comment, and the next run would join them.
  void BlankLines(int32_t n) {
    if (n > 0) AddBlankLines(n);
  }
  // Whether a line ended so far is longer than the IDE holds.
  bool TooLong() const { return tooLong_; }
  // Notes that what was written cannot stand in the IDE, as a line too long cannot.
  void MarkTooLong() { tooLong_ = true; }
  // The same, or the line being written is.
  bool TooLongHere() const { return tooLong_ || out_.size() - lineStart_ > kMaxLineLength; }

  // A point of the output to go back to. A line too long before it (another statement of the
  // same line) stays too long.
  struct Mark {
    size_t size, lineStart, lastLineStart, notes;
    bool tooLong;
  };
  Mark Here() const { return {out_.size(), lineStart_, lastLineStart_, wrapped_.size(), tooLong_}; }
  void Back(const Mark& m) {
    out_.resize(m.size);
    lineStart_ = m.lineStart;
    lastLineStart_ = m.lastLineStart;
    wrapped_.resize(m.notes);
    tooLong_ = m.tooLong;
  }
  // Notes that the statement starting on the line being written is wrapped to fit.
  void NoteWrapped() { wrapped_.push_back(lineStart_); }
  // The lines (from 0) noted, in order. Few blocks have any: the lines are counted only then.
  std::vector<uint32_t> WrappedLines() const {
    std::vector<uint32_t> lines;
    uint32_t line = 0;
    size_t at = 0;
    for (const size_t start : wrapped_) {
      for (; at < start; ++at)
        if (out_[at] == '\n') ++line;
      lines.push_back(line);
    }
    return lines;
  }

 private:
  void AddBlankLines(int32_t n) {
    if (LastLineContinues()) return;
    for (int32_t i = 0; i < n; ++i)
      EndLine();
  }
  bool LastLineContinues() const {
    if (lineStart_ < 2) return false;
    const std::string_view last(out_.data() + lastLineStart_, lineStart_ - 2 - lastLineStart_);
    return ContinuationAt(last) != npos;
  }
  std::string& out_;
  size_t lineStart_ = 0, lastLineStart_ = 0;
  bool tooLong_ = false;
  bool openEnd_ = false;
  std::vector<size_t> wrapped_;  // where the lines noted start
};

// Blanks for a level (the space option wins). Raises 6 when it overflows.
inline int32_t IndentOf(const Context& ctx, int32_t level) {
  int64_t w = 0;
  if (ctx.options.TabCharacters) w = static_cast<int64_t>(level) * ctx.tabWidth;
  if (ctx.options.SpaceCharacters) w = static_cast<int64_t>(ctx.options.SpacesPerLevel) * level;
  if (w > std::numeric_limits<int32_t>::max()) vb::Raise(vb::err::kOverflow);
  if (w < 0) vb::Raise(vb::err::kInvalidProcedureCall);
  return static_cast<int32_t>(w);
}

// The indentation of a statement, with its label at column 1; answers its length.
inline size_t AppendIndent(Emitter& e, int32_t width, std::string_view label) {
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

// The last break point from k on at which the piece from `from` still ends before the wrap
// length; k itself when none does.
size_t LastFittingPoint(const std::vector<uint32_t>& points, size_t k, size_t from, int64_t indent,
                        int64_t wrapLength) {
  size_t chosen = k;
  for (size_t j = k; j < points.size(); ++j) {
    const int64_t p = static_cast<int64_t>(points[j] - from) + 1;
    if (indent + p + 1 >= wrapLength) break;
    chosen = j;
  }
  return chosen;
}

// The statement wrapped at its break points after its indentation of `indentLength` characters
// (already appended): each line as long as the wrap length allows, the next one indented the same
// plus the extra tabs. After `most` continuations the rest stays on the last line.
void WrapAtPoints(const Options& o, Emitter& e, size_t indentLength, std::string_view s,
                  const std::vector<uint32_t>& points, int most) {
  if (o.AdditionalTabs < 0) vb::Raise(vb::err::kInvalidProcedureCall);
  size_t from = 0, k = 0;
  for (int continuations = 0; k < points.size() && continuations < most; ++continuations) {
    const size_t chosen =
        LastFittingPoint(points, k, from, static_cast<int64_t>(indentLength), o.WrapLength);
    const size_t q = points[chosen];
    e.Append(s.substr(from, q - from + 1));
    e.Append("_");
    e.EndLine();
    e.Append(indentLength, ' ');
    e.Append(static_cast<size_t>(o.AdditionalTabs), '\t');
    from = q + 1;
    k = chosen + 1;
  }
  e.Append(s.substr(from));
}

// The break points after which the rest of the statement is NUL bytes among blanks, tabs and
// CRs go: on a line of its own that rest would read as the padding some tools give a file after
// its last line, and the next formatting would take it for no code.
void DropPaddingBreaks(std::string_view s, std::vector<uint32_t>& points) {
  for (size_t j = points.size(); j-- > 0 && vb::NulPaddingOrBlank(s.substr(points[j] + 1));)
    if (vb::IsNulPaddingLine(s.substr(points[j] + 1))) points.erase(points.begin() + j);
}

// The statement after its indentation: as it stands when it fits or may not be wrapped. A
// statement at the block's end may end in a continuation that goes on past it: that stays with
// the word before it, for on a line of its own the "_" would continue an empty line.
inline void WrapStatement(const Options& o, Emitter& e, size_t indentLength, std::string_view s,
                          std::vector<uint32_t>& points, int most = kMaxContinuations) {
  if (!o.EnableCodeLines || o.CompactWrapped ||
      static_cast<int64_t>(indentLength) + static_cast<int64_t>(s.size()) < o.WrapLength ||
      (!s.empty() && s[0] == '#')) {
    e.Append(s);
    return;
  }
  BreakPoints(s, points);
  if (!points.empty() && BareContinuation(s.substr(points.back() + 1))) points.pop_back();
  DropPaddingBreaks(s, points);
  WrapAtPoints(o, e, indentLength, s, points, most);
}

// How a statement and its comment are laid out. Where a line as the options lay it out would be
// longer than the IDE holds, the statement is wrapped at the wrap length as the wrap option wraps
// it, whatever the options say of wrapping, its comment joined after it; where that is not
// enough, the comment stays on the lines the person broke it into, after the statement as asked
// and then after the statement wrapped. Where VB's limit on continuations leaves the rest of a
// wrapped statement too long on its last line, it is wrapped at the narrowest greater length at
// which it fits. A comment's text is never broken where the person did not break it.
struct Fit {
  bool wrap = false;       // the statement wrapped to fit, at wrapLength
  bool keep = false;       // the comment on the lines the person broke it into
  int16_t wrapLength = 0;  // of a statement wrapped to fit
};

// The options of the wrap option, at the wrap length of `fit` and the options' extra tabs.
inline Options Wrapping(const Options& o, const Fit& fit) {
  Options wrap = o;
  wrap.EnableCodeLines = true;
  wrap.CompactWrapped = false;
  wrap.WrapLength = fit.wrapLength;
  return wrap;
}

// Where the text of a comment (or of a line) goes on in a line the person began: the positions,
// from the text's start, where each of its further lines begins.
using Breaks = std::vector<uint32_t>;

// Whether the last line of a text kept on its lines goes on onto an empty line: a break at its end.
inline bool EndsOnEmptyLine(std::string_view text, const Breaks& breaks) {
  return !breaks.empty() && breaks.back() >= text.size();
}

// The continuations of a text kept on its lines: one before each further line, and one more when
// it ends in a continuation, which goes on onto the empty line that ends it or past the block.
inline int KeptContinuations(std::string_view text, const Breaks& breaks) {
  const bool more = ContinuationAt(text) != npos && !EndsOnEmptyLine(text, breaks);
  return static_cast<int>(breaks.size()) + (more ? 1 : 0);
}

// The continuations a line may have: one fewer when its text ends in a continuation (a comment
// ending in " _"), which goes on once more, onto the empty line that ends it or past the block.
inline int MostContinuations(std::string_view last) {
  return kMaxContinuations - (ContinuationAt(last) != npos ? 1 : 0);
}

// Whether a further line of a comment opens as a comment line would, with an apostrophe or Rem
// (commented-out code chained with " _"), rather than going on with the text.
inline bool OpensComment(std::string_view piece) {
  return !piece.empty() && (piece[0] == '\'' || RemAt(piece, 0));
}

// A text on the lines the person broke it into, every character kept: after each line but the
// last a "_" follows the blank or tab that ended it. A line that opens as a comment line stands at
// `level`, one that goes on with the text a level in; each with no more blanks before it than
// leave it within the longest line the IDE holds. The first line is indented only when
// `indentFirst`. The empty line that a text's last line went on onto stays empty. More
// continuations than VB takes cannot stand.
void AppendKept(const Context& ctx, Emitter& e, std::string_view text, const Breaks& breaks,
                int32_t level, bool indentFirst) {
  size_t from = 0;
  for (size_t k = 0; k <= breaks.size(); ++k) {
    const bool last = k == breaks.size();
    const std::string_view piece = text.substr(from, (last ? text.size() : breaks[k]) - from);
    // Before an empty line the blanks that ended the text were trimmed off: one goes back.
    const std::string_view underscore = !piece.empty() && !IsBlankOrTab(piece.back()) ? " _" : "_";
    if ((k > 0 || indentFirst) && !(last && piece.empty())) {
      const size_t width =
          static_cast<size_t>(IndentOf(ctx, k > 0 && !OpensComment(piece) ? level + 1 : level));
      // Room for the "_" after it, or the " _" after a text that ends in a continuation.
      const size_t length =
          piece.size() + (last ? (ContinuationAt(piece) != npos ? 2 : 0) : underscore.size());
      e.Append(length >= kMaxLineLength ? 0 : std::min(width, kMaxLineLength - length), ' ');
    }
    e.Append(piece);
    if (!last) {
      e.Append(underscore);
      e.EndLine();
    }
    from += piece.size();
  }
  if (KeptContinuations(text, breaks) > kMaxContinuations) e.MarkTooLong();
}

// A statement's trailing comment, where the person broke it, and the level of its lines.
struct Comment {
  std::string_view text;
  const Breaks& breaks;
  int32_t level = 0;
};

// One statement's lines as `fit` lays them out: before-lines, indentation and the statement (as
// the options wrap it, or wrapped to fit), the trailing comment one blank after it (joined, or on
// its person's lines), the line end, after-lines.
inline void EmitStatement(const Context& ctx, Emitter& e, const StatementStep& st, int32_t width,
                          const Comment& comment, std::vector<uint32_t>& points,
                          const Fit& fit = {}) {
  if (st.text.empty()) {
    e.Append(st.label);
  } else {
    e.BlankLines(st.before);
    const size_t ind = AppendIndent(e, width, st.label);
    const int most = fit.keep ? kMaxContinuations - KeptContinuations(comment.text, comment.breaks)
                              : MostContinuations(comment.text.empty() ? st.text : comment.text);
    if (fit.wrap) e.NoteWrapped();
    WrapStatement(fit.wrap ? Wrapping(ctx.options, fit) : ctx.options, e, ind, st.text, points,
                  most);
  }
  if (!comment.text.empty()) {
    e.Append(" ");
    if (fit.keep)
      AppendKept(ctx, e, comment.text, comment.breaks, comment.level, false);
    else
      e.Append(comment.text);
  }
  e.EndText();
  if (!st.text.empty()) e.BlankLines(st.after);
}

// Emits one statement's or one comment's lines with `emit(fit)`: as the options lay them out,
// and where a line of them would be longer than the IDE holds, again laid out to fit (`wraps`: a
// statement may be wrapped; `keeps`: a comment may stay on its lines), rather than the block
// being left as it is for one line.
template <class Emit>
void EmitFitting(const Options& o, Emitter& e, bool wraps, bool keeps, const Emit& emit) {
  const Emitter::Mark mark = e.Here();
  emit(Fit{});
  if (!e.TooLongHere()) return;
  auto fits = [&](const Fit& fit) {
    e.Back(mark);
    emit(fit);
    return !e.TooLongHere();
  };
  // At the widest, a line with the extra tabs in front of it still fits; a wider line ends only
  // where no break point is. A greater length moves every break as far or further on, so the
  // lengths that fit are those from the narrowest on.
  const auto widest =
      static_cast<int16_t>(kMaxLineLength + 1 - std::max<int16_t>(o.AdditionalTabs, 0));
  auto wrapped = [&](bool keep) {
    if (fits({true, keep, o.WrapLength})) return true;
    if (o.WrapLength >= widest || !fits({true, keep, widest})) return false;
    int16_t low = static_cast<int16_t>(o.WrapLength + 1), high = widest;
    while (low < high) {
      const auto mid = static_cast<int16_t>(low + (high - low) / 2);
      if (fits({true, keep, mid}))
        high = mid;
      else
        low = static_cast<int16_t>(mid + 1);
    }
    fits({true, keep, high});
    return true;
  };
  if (wraps && wrapped(false)) return;
  if (keeps && fits({false, true, 0})) return;
  if (wraps && keeps) wrapped(true);
}

// A statement's lines (EmitStatement), laid out to fit where they would be too long. Most
// statements are far too short for that to be asked: their indentation, text and comment on one
// line, with room for the continuation that a comment may add, fit.
inline void EmitStatementFitting(const Context& ctx, Emitter& e, const StatementStep& st,
                                 int32_t level, std::string_view comment, const Breaks& breaks,
                                 std::vector<uint32_t>& points) {
  // A label alone stands at column 1: its level is none of its business.
  const int32_t width = st.text.empty() ? 0 : IndentOf(ctx, level);
  const size_t longest = std::max(static_cast<size_t>(width), st.label.size() + 1) +
                         st.text.size() + 1 + comment.size() + 2;
  const Comment c{comment, breaks, std::max(level, 0)};
  if (longest <= kMaxLineLength) {
    EmitStatement(ctx, e, st, width, c, points);
    return;
  }
  EmitFitting(ctx.options, e, !st.text.empty(), !breaks.empty() && !comment.empty(),
              [&](const Fit& fit) { EmitStatement(ctx, e, st, width, c, points, fit); });
}

// ---------------------------------------------------------------------------------------------
// The keyword step.

// Takes a leading line number or label ("Retry:") off the statement into st.label; trims it.
// `b1`: the first blank of what is left, or npos.
std::string_view TakeLabel(std::string_view s, StatementStep& st, size_t& b1) {
  if (s.empty() || s[0] == ' ' || s[0] == '#') {
    s = TrimBlanks(s);
  } else {
    b1 = FindBlank(s, 0);
    const std::string_view w = s.substr(0, b1);
    // A colon that a string, a date or a [ ] name holds ends no label: taking it off would
    // re-space the literal ("x=#5:  30#"). No label holds a "#".
    if (!IsLineNumber(w) &&
        (w.empty() || w.back() != ':' || HoldsLiteral(w) || w.find('#') != npos))
      return s;
    st.label = w;
    s = TrimBlanks(s.substr(w.size()));
  }
  b1 = FindBlank(s, 0);
  return s;
}

// Where the word that starts at `from` ends: at a blank, or at a "(" or a quote, which may follow
// a keyword directly ("Select Case(x)", "Case\"a\"") in text the IDE has not listed again.
size_t WordEnd(std::string_view s, size_t from) {
  size_t i = from;
  while (i < s.size() && s[i] != ' ' && s[i] != '(' && s[i] != '"')
    ++i;
  return i;
}

// The statement's first word, and its first two words when the first can start a two-word key
// (END, SELECT, PRIVATE, PUBLIC, FRIEND and STATIC: 3, 6 or 7 letters). A statement of one word
// (or two) is its own first words.
void FirstWords(std::string_view s, size_t b1, std::string_view& one, std::string_view& two) {
  const size_t e1 = WordEnd(s, 0);
  one = two = s.substr(0, e1);
  if (b1 == npos || e1 != b1) return;
  if (b1 != 3 && b1 != 6 && b1 != 7) {
    two = {};
    return;
  }
  two = s.substr(0, WordEnd(s, b1 + 1));
}

// The levels a one-word keyword moves; answers whether it is a procedure header.
bool OneWordLevels(Keyword k, std::string_view s, Levels& lv) {
  switch (k) {
    case kFunction:
    case kSub:
    case kProperty:
      return true;
    case kWith:
    case kFor:
    case kDo:
      lv.current = lv.next;
      lv.next += 1;
      break;
    case kIf:
      lv.current = lv.next;
      if (s.size() >= 5 && vb::SameTextAscii(s.substr(s.size() - 5), " THEN")) lv.next += 1;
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
  return false;
}

// The levels a two-word keyword moves; answers whether it is a procedure header (the others
// leave the header flag as the one-word step set it).
bool TwoWordLevels(Keyword k, bool indentCase, Levels& lv) {
  switch (k) {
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
      lv.next -= indentCase ? 2 : 1;
      lv.current = lv.next;
      break;
    case kSelectCase:
      lv.current = lv.next;
      lv.next += indentCase ? 2 : 1;
      break;
    default:
      return IsHeader(k);
  }
  return false;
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
  // The box that InsertBlank stands for speaks of blank lines only: unticked, it leaves out the
  // rules' blank lines, and the rules still move the levels.
  for (int k = kFunction; k < kKeywordCount; ++k) {
    RuleAnswer& key = c.keys[k];
    key = ReturnBeforeAfter(rules, true, KeywordText(static_cast<Keyword>(k)));
    if (!options.InsertBlank) key.before = key.after = 0;
  }
  return c;
}

// ---------------------------------------------------------------------------------------------
// The lexer.

bool DateLiteralAt(std::string_view s, size_t at, size_t& end) {
  if (at >= s.size() || s[at] != '#' || !TokenStart(s, at)) return false;
  size_t close = s.find('#', at + 1);
  if (close == npos || !ReadsAsDate(s.substr(at + 1, close - at - 1))) return false;
  // A "#" after a blank closes this literal and may open the next ("#1/1/2000 #1:00 AM#"). VB
  // refuses such a line; reading the two as one keeps the colons of either where they are.
  for (size_t next; TokenStart(s, close) && (next = s.find('#', close + 1)) != npos &&
                    ReadsAsDate(s.substr(close + 1, next - close - 1));)
    close = next;
  end = close;
  return true;
}

namespace {

// ScanLine; the block's steps call it for every line.
inline void Scan(std::string_view s, LineScan& scan) {
  scan.commentAt = npos;
  scan.remComment = false;
  scan.separators.clear();
  // Without a literal, a comment or a colon on the line, only a Rem or a line number at its
  // start can make it more than one plain statement; an If's Then matters only to colons.
  const size_t firstStop = SkipPlain(s, 0);
  if (firstStop == s.size() && !s.empty() && !IsBlankOrTab(s[0]) && !IsDigit(s[0]) && !RemAt(s, 0))
    return;
  LineScanner(s, firstStop, scan).Run();
}

}  // namespace

void ScanLine(std::string_view s, LineScan& scan) {
  Scan(s, scan);
}

std::string_view LineLabel(std::string_view line, const LineScan& scan, size_t* colon) {
  if (scan.separators.empty()) return {};
  const size_t at = scan.separators.front();
  std::string_view piece = line.substr(0, at);
  if (TrimBlanks(piece).empty() || !CheckTextLabel(piece)) return {};
  if (colon) *colon = at;
  return piece;
}

std::string_view LineLabel(std::string_view line, size_t* colon) {
  // Only a colon can end a label, and a label holds none of what stands before the first colon
  // of most lines: a blank inside, a period, a literal, or a comment. They need no scan.
  size_t i = SkipBlanks(line, 0);
  for (bool blank = false; i < line.size() && line[i] != ':'; ++i) {
    const char c = line[i];
    if (c == '.' || c == '"' || c == '[' || c == '\'' || (blank && c != ' ')) return {};
    blank = c == ' ';
  }
  if (i == line.size()) return {};
  LineScan scan;
  Scan(line, scan);
  return LineLabel(line, scan, colon);
}

void BreakPoints(std::string_view s, std::vector<uint32_t>& points) {
  points.clear();
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '"' || c == '[' || c == '#') {
      i = AfterLiteral(s, i);
      continue;
    }
    if (c == ' ' && i + 1 < n && !IsBlankOrTab(s[i + 1]))
      points.push_back(static_cast<uint32_t>(i));
    ++i;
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
  if (std::any_of(piece.begin(), piece.end(), [](char c) { return c == ' ' || c == '.'; }))
    return false;
  if (HoldsLiteral(piece)) return false;
  return !IsReserved(piece);
}

// ---------------------------------------------------------------------------------------------
// The keyword step.

int32_t IndentWidth(const Context& ctx, int32_t level) {
  return IndentOf(ctx, level);
}

namespace {

// KeywordStep; the block's steps call it for every statement.
inline StatementStep Classify(const Context& ctx, MarkerState& marker, std::string_view s,
                              Levels& lv) {
  StatementStep st;
  size_t b1 = npos;
  s = TakeLabel(s, st, b1);
  st.text = s;
  std::string_view k1, k2;
  FirstWords(s, b1, k1, k2);
  RuleAnswer used;
  bool header = false;
  if (const Keyword one = kOneWordKeys.Match(k1); one != kNoKeyword && ctx.keys[one].applies) {
    used = ctx.keys[one];
    header = OneWordLevels(one, s, lv);
  }
  if (const Keyword two = kTwoWordKeys.Match(k2); two != kNoKeyword) {
    if (ctx.keys[two].applies) {
      used = ctx.keys[two];
      if (TwoWordLevels(two, ctx.options.IndentCase, lv)) header = true;
    }
    if (two == kEndFunction || two == kEndSub || two == kEndProperty) marker.ErrMarkerFound = false;
  }
  if (header) {
    lv.current = 0;
    lv.next = ctx.options.IndentEntire ? 1 : 0;
    // A marker line above the header takes the header's blank lines above itself.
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

}  // namespace

StatementStep KeywordStep(const Context& ctx, MarkerState& marker, std::string_view s, Levels& lv) {
  return Classify(ctx, marker, s, lv);
}

std::string RunLineWrapping(const Options& options, std::string_view indentation,
                            std::string_view statement) {
  std::string out;
  Emitter e(out, indentation.size() + statement.size() + statement.size() / 2);
  std::vector<uint32_t> points;
  e.Append(indentation);
  WrapStatement(options, e, indentation.size(), statement, points);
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
    // Ended as lines, so that the statement's own line is measured from its start.
    for (int32_t i = 0; i < st.before; ++i)
      e.EndLine();
    std::vector<uint32_t> points;
    EmitFitting(ctx.options, e, true, false, [&](const Fit& fit) {
      const size_t ind = AppendIndent(e, IndentOf(ctx, levels.current), st.label);
      if (fit.wrap) e.NoteWrapped();
      WrapStatement(fit.wrap ? Wrapping(ctx.options, fit) : ctx.options, e, ind, st.text, points);
    });
    for (int32_t i = 0; i < st.after; ++i)
      e.Append("\r\n");
  }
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
      // The blank or tab before the "_" stays: in a continued comment it is the comment's text.
      out.append(line.substr(0, cut + 1));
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

// The logical lines of a block, one after another: continued lines joined, trimmed, blank ones
// skipped. Joining only shortens the text, so `joined_` never outgrows what it reserves and the
// lines handed out stay valid.
class LogicalLines {
 public:
  explicit LogicalLines(std::string_view text) : text_(text) {}

  // The next line, or false at the end.
  bool Next(std::string_view& line) {
    openEnd_ = false;
    joins_.clear();
    if (NextPlain(line)) return true;
    while (pos_ <= text_.size()) {
      std::string_view l = PhysicalLine(pos_);
      const size_t cut = AtEnd(l) ? npos : ContinuationAt(l);
      joinedLine_ = cut != npos;
      joins_.clear();
      if (joinedLine_) {
        l = Join(l, cut);
      } else {
        pos_ = After(l);
        openEnd_ = GoesOn(l);
      }
      // A line of blanks and tabs is blank, as the padding's lines read it: kept, a line of tabs
      // after NUL bytes would go with the padding at the next run. So is a continuation alone
      // that ends the block (" _", or "_" alone after a continued line): it goes on past the
      // block with nothing, as an empty line would, and kept, trimmed to "_", it would read as a
      // word.
      const std::string_view trimmed = TrimBlanks(l);
      if (trimmed.find_first_not_of(" \t") != npos && !(openEnd_ && ContinuationOnly(l))) {
        if (!joins_.empty()) Trim(joins_, static_cast<size_t>(trimmed.data() - l.data()), trimmed);
        line = trimmed;
        return true;
      }
    }
    return false;
  }

  // Where the physical lines after the first of the current line begin in it, in order; a line
  // that begins past its end (an empty one it went on to) begins at its end.
  const std::vector<uint32_t>& Joins() const { return joins_; }

  // Whether the current line is the block's last and ends in a continuation, which went on past
  // the block.
  bool OpenEnd() const { return openEnd_; }

  // The line after the current one, without moving on.
  bool Peek(std::string_view& line) {
    const size_t pos = pos_, size = joined_.size();
    const bool openEnd = openEnd_;
    const std::vector<uint32_t> joins = joins_;
    const bool found = Next(line);
    if (found && joinedLine_) {
      // A joined line: keep a copy, as the joined text is taken back.
      peeked_.assign(line);
      line = peeked_;
    }
    pos_ = pos;
    joined_.resize(size);
    openEnd_ = openEnd;
    joins_ = joins;
    return found;
  }

 private:
  // The common line, neither blank nor continued and ending in no blank; false for the others
  // (and at the block's last line, which has no CR LF).
  bool NextPlain(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const size_t start = SkipBlanks(text_, pos_);
    const size_t nl = text_.find("\r\n", start);
    if (nl == npos || nl <= start) return false;
    const char last = text_[nl - 1];
    if (last == ' ' || last == '\t' || last == '_') return false;
    joinedLine_ = false;
    pos_ = nl + 2;
    line = text_.substr(start, nl - start);
    return true;
  }

  // The physical line from `pos` to its CR LF or the block's end.
  std::string_view PhysicalLine(size_t pos) const {
    const size_t nl = text_.find("\r\n", pos);
    return text_.substr(pos, nl == npos ? npos : nl - pos);
  }
  // Whether a physical line is the block's last (no CR LF after it).
  bool AtEnd(std::string_view l) const {
    return static_cast<size_t>(l.data() - text_.data()) + l.size() == text_.size();
  }
  // Whether a line holds nothing but a continuation: blanks or tabs, then "_".
  static bool ContinuationOnly(std::string_view l) {
    const size_t cut = ContinuationAt(l);
    return cut != npos && l.substr(0, cut).find_first_not_of(" \t") == npos;
  }
  // Whether `l` is the block's last physical line and ends in a continuation ("_" alone after a
  // continued line included).
  bool GoesOn(std::string_view l) const {
    return AtEnd(l) && (ContinuationAt(l) != npos || BareContinuation(l));
  }
  // Where the physical line after `l` starts; past the block's end after its last.
  size_t After(std::string_view l) const {
    return static_cast<size_t>(l.data() - text_.data()) + l.size() + 2 - (AtEnd(l) ? 1 : 0);
  }

  // Positions in a line before its blanks at `lead` were trimmed, as positions in `trimmed`. One
  // past its end (the line went on onto an empty one) is its end.
  static void Trim(std::vector<uint32_t>& joins, size_t lead, std::string_view trimmed) {
    std::erase_if(joins, [&](uint32_t j) { return j <= lead; });
    for (uint32_t& j : joins)
      j = static_cast<uint32_t>(std::min(j - lead, trimmed.size()));
  }

  // The line `l`, continued at `cut`, joined with the lines it continues on: each without its
  // leading blanks and tabs, after one blank. Notes where each of those begins.
  std::string_view Join(std::string_view l, size_t cut) {
    if (joined_.capacity() < text_.size()) joined_.reserve(text_.size());
    const size_t start = joined_.size();
    bool bare = false;
    while (cut != npos) {
      joined_.append(l.substr(0, cut));
      // The blank or tab before the "_" stays: in a continued comment it is the comment's text.
      if (!bare) joined_ += l[cut];
      joins_.push_back(static_cast<uint32_t>(joined_.size() - start));
      pos_ = After(l);
      l = PhysicalLine(pos_);
      size_t b = 0;
      while (b < l.size() && IsBlankOrTab(l[b]))
        ++b;
      l.remove_prefix(b);
      const bool last = AtEnd(l);
      cut = last ? npos : ContinuationAt(l);
      bare = cut == npos && !last && BareContinuation(l);
      if (bare) cut = 0;  // it adds nothing to the line
    }
    joined_.append(l);
    pos_ = After(l);
    openEnd_ = GoesOn(l);
    return std::string_view(joined_.data() + start, joined_.size() - start);
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string joined_;
  std::string peeked_;
  std::vector<uint32_t> joins_;
  bool joinedLine_ = false;
  bool openEnd_ = false;
};

// The state of one block's formatting: the steps of a line share it.
struct BlockFormat {
  const Context& ctx;
  MarkerState& marker;
  LogicalLines& lines;
  Emitter& e;
  LineScan scan;
  std::vector<std::string_view> pieces;
  std::vector<uint8_t> kept;  // for each piece: it stands as written, with a colon
  std::vector<uint32_t> points;
  Breaks breaks;  // where the person broke the comment of the line
  Levels lv;
};

// The lines of `line` from its position `from` on that the person began, as positions from `base`.
void BreaksAfter(const LogicalLines& lines, size_t from, size_t base, Breaks& breaks) {
  breaks.clear();
  for (const uint32_t j : lines.Joins())
    if (j > from) breaks.push_back(static_cast<uint32_t>(j - base));
}

// The blank lines a header asks for above the marker line `line` stands on, when the next line
// is that header. The marker flag is as it was afterwards.
int32_t MarkerBlankLines(BlockFormat& f) {
  // The statements before the comment stand above the marker: they see the flag as it was,
  // and it is set once they are out.
  const bool found = f.marker.ErrMarkerFound;
  f.marker.ErrMarkerFound = true;
  f.marker.PendingBlankLines = 0;
  std::string_view following;
  if (f.lines.Peek(following)) {
    // The header counts as its line's first statement, as the line's own turn will see it:
    // its comment and the statements after a colon are no part of its keywords.
    LineScan next;
    std::vector<std::string_view> nextPieces;
    Scan(following, next);
    const size_t end = next.commentAt == npos ? following.size() : next.commentAt;
    // A label before it goes out on a line of its own, which then stands below the marker:
    // no header follows the marker directly.
    if (PiecesOf(following, next, end, nextPieces) != Pieces::kNull &&
        !(nextPieces.size() > 1 && !LineLabel(following, next).empty())) {
      Levels scratch = f.lv;
      Classify(f.ctx, f.marker, nextPieces[0], scratch);
    }
  }
  f.marker.ErrMarkerFound = found;
  return f.marker.PendingBlankLines;
}

// A line without statements: its comment alone (or a piece kept as written), at the current
// level.
void EmitCommentLine(BlockFormat& f, std::string_view comment) {
  if (comment.empty()) return;
  const int32_t level = std::max(f.lv.current, 0);
  const int32_t width = IndentOf(f.ctx, level);
  if (static_cast<size_t>(width) + comment.size() + 2 <= kMaxLineLength) {
    AppendIndent(f.e, width, {});
    f.e.Append(comment);
    f.e.EndText();
    return;
  }
  // Too long, it stays on its person's lines, each with no more blanks before it than fit.
  EmitFitting(f.ctx.options, f.e, false, true, [&](const Fit& fit) {
    if (fit.keep) {
      AppendKept(f.ctx, f.e, comment, f.breaks, level, true);
    } else {
      AppendIndent(f.e, width, {});
      f.e.Append(comment);
    }
    f.e.EndText();
  });
}

// Rem after code: the line stays as it stands; its first statement sets the indentation, the
// levels and the blank lines. Too long, its Rem stays on the lines the person broke it into.
void EmitRemLine(BlockFormat& f, std::string_view line, Pieces kind) {
  const bool labelled = kind == Pieces::kMany && !LineLabel(line, f.scan).empty();
  StatementStep st;
  if (!labelled || f.pieces.size() > 1)
    st = Classify(f.ctx, f.marker, labelled ? f.pieces[1] : f.pieces[0], f.lv);
  // A statement after a leading colon does not open the line: what stands before its label is
  // no label to cut off.
  const bool opens = f.pieces[0].data() == TrimBlanks(line).data();
  const bool indented = !labelled && !st.text.empty() && opens;
  const std::string_view text = indented ? TrimBlanks(line.substr(st.label.size())) : line;
  BreaksAfter(f.lines, f.scan.commentAt, static_cast<size_t>(text.data() - line.data()), f.breaks);
  EmitFitting(f.ctx.options, f.e, false, !f.breaks.empty(), [&](const Fit& fit) {
    f.e.BlankLines(st.before);
    if (indented) AppendIndent(f.e, IndentOf(f.ctx, f.lv.current), st.label);
    if (fit.keep)
      AppendKept(f.ctx, f.e, text, f.breaks, std::max(f.lv.current, 0), false);
    else
      f.e.Append(text);
    f.e.EndText();
    f.e.BlankLines(st.after);
  });
  f.lv.current = f.lv.next;
}

// Whether the last piece of a line's code is the "_" of its continuation, after the last colon
// ("x = 1: _"): no statement, but the line going on.
bool ContinuationPiece(std::string_view piece, std::string_view code) {
  const size_t cut = ContinuationAt(code);
  size_t b = 0;
  while (b < piece.size() && IsBlankOrTab(piece[b]))
    ++b;
  return cut != npos && piece.data() + b == code.data() + cut + 1;
}

// The pieces of a line split at its colons that on a line of their own would read otherwise.
// Tabs alone are an empty statement, as a line of tabs is a blank line: they go. NUL bytes (with
// CRs) alone would read as the padding some tools end a file with, and the "_" of a line that goes
// on past the block's end after its last colon ("x = 1: _") as a word of a statement, or as the
// continuation of an empty line. Each of those stands as written on a line of its own with the
// colon before it (the one after it when it opens the line), so that it reads as it did and what
// follows the block still follows a colon (a name there is a call, no label). Left on the line of
// the statement before it, a statement of one word would read as a label.
void KeepColons(BlockFormat& f, std::string_view line, std::string_view code, bool comment) {
  const bool labelled = !LineLabel(line, f.scan).empty();
  const std::vector<uint32_t>& seps = f.scan.separators;
  f.kept.assign(f.pieces.size(), 0);
  size_t n = 0;
  for (size_t i = 0; i < f.pieces.size(); ++i) {
    std::string_view p = f.pieces[i];
    const bool last = i + 1 == f.pieces.size();
    // A comment after the last piece goes on its line, and a label takes a colon of its own.
    const bool alone = !(last && comment) && !(i == 0 && labelled);
    if (alone && p.find_first_not_of(" \t") == npos) continue;
    if (alone &&
        (vb::NulPaddingOrBlank(p) || (last && f.lines.OpenEnd() && ContinuationPiece(p, code)))) {
      const auto from = static_cast<size_t>(p.data() - line.data());
      const auto to = from + p.size();
      const auto before = std::lower_bound(seps.begin(), seps.end(), from);
      if (before != seps.begin()) {
        p = line.substr(*(before - 1), to - *(before - 1));
      } else {
        const auto after = std::lower_bound(seps.begin(), seps.end(), to);
        p = after == seps.end() ? line.substr(from, code.data() + code.size() - p.data())
                                : line.substr(from, *after + 1 - from);
      }
      f.kept[n] = 1;
    }
    f.pieces[n++] = p;
  }
  f.pieces.resize(n);
  f.kept.resize(n);
}

// Statements separated by colons, each on a line of its own; a leading label on its own line.
// The marker's blank lines go above the last, which keeps the comment.
void EmitPieces(BlockFormat& f, std::string_view line, std::string_view comment,
                int32_t markerLines) {
  const std::string_view first = LineLabel(line, f.scan);
  const bool labelled = !first.empty();
  for (size_t i = 0; i < f.pieces.size(); ++i) {
    const bool last = i + 1 == f.pieces.size();
    const std::string_view pc = last ? comment : std::string_view();
    if (last) f.e.BlankLines(markerLines);
    if (f.kept[i]) {
      EmitCommentLine(f, f.pieces[i]);
      continue;
    }
    if (i == 0 && labelled) {
      EmitFitting(f.ctx.options, f.e, false, !pc.empty() && !f.breaks.empty(), [&](const Fit& fit) {
        f.e.Append(first);
        f.e.Append(":");
        if (!pc.empty()) {
          f.e.Append(" ");
          if (fit.keep)
            AppendKept(f.ctx, f.e, pc, f.breaks, std::max(f.lv.current, 0), false);
          else
            f.e.Append(pc);
        }
        f.e.EndText();
      });
      continue;
    }
    const StatementStep st = Classify(f.ctx, f.marker, f.pieces[i], f.lv);
    EmitStatementFitting(f.ctx, f.e, st, f.lv.current, pc, f.breaks, f.points);
    f.lv.current = f.lv.next;
  }
}

// One logical line: scanned, split at its colons, each statement classified and emitted.
void FormatLine(BlockFormat& f, std::string_view line) {
  Scan(line, f.scan);
  const size_t c = f.scan.commentAt;
  const size_t codeEnd = c == npos ? line.size() : c;
  const std::string_view comment = c == npos ? std::string_view() : line.substr(c);
  BreaksAfter(f.lines, c, c, f.breaks);
  const bool markerLine = c != npos && !f.scan.remComment && IsMarkerComment(line, c);
  const int32_t markerLines = markerLine ? MarkerBlankLines(f) : 0;
  // The blank lines go right above the line that will hold the marker comment: the last one of
  // a line split at its colons.
  const bool split = !f.scan.separators.empty() && !f.scan.remComment;
  if (!split) f.e.BlankLines(markerLines);
  const std::string_view code = TrimBlanks(line.substr(0, codeEnd));
  if (f.scan.separators.empty() && !f.scan.remComment && !code.empty()) {
    // Most lines hold one statement.
    const StatementStep st = Classify(f.ctx, f.marker, code, f.lv);
    EmitStatementFitting(f.ctx, f.e, st, f.lv.current, comment, f.breaks, f.points);
    f.lv.current = f.lv.next;
  } else if (const Pieces kind = PiecesOf(line, f.scan, codeEnd, f.pieces); kind == Pieces::kNull) {
    if (split) f.e.BlankLines(markerLines);
    EmitCommentLine(f, comment);
  } else if (f.scan.remComment) {
    EmitRemLine(f, line, kind);
  } else {
    KeepColons(f, line, code, !comment.empty());
    EmitPieces(f, line, comment, markerLines);
  }
  if (markerLine) f.marker.ErrMarkerFound = true;
}

// Some tools pad a file with lines of NUL bytes after its last line. Where that padding starts:
// the first line that holds a NUL among the lines of NUL bytes, blanks, tabs and CRs that end the
// text; npos when none does.
size_t PaddingStart(std::string_view text) {
  size_t padding = npos;
  for (size_t end = text.size();;) {
    const size_t nl = end < 2 ? npos : text.rfind("\r\n", end - 2);
    const size_t start = nl == npos ? 0 : nl + 2;
    const std::string_view line = text.substr(start, end - start);
    if (!vb::NulPaddingOrBlank(line)) break;
    if (line.find('\0') != npos) padding = start;
    if (nl == npos) break;
    end = nl;
  }
  return padding;
}

// The lines of the padding, byte for byte; the blank ones among them go, as blank lines do. A CR
// is no blank but a character of its line.
void AppendPadding(Emitter& e, std::string_view padding) {
  for (size_t start = 0; start <= padding.size();) {
    const size_t nl = padding.find("\r\n", start);
    const std::string_view line = padding.substr(start, nl == npos ? npos : nl - start);
    if (line.find_first_not_of(" \t") != npos) {
      e.Append(line);
      e.EndLine();
    }
    if (nl == npos) break;
    start = nl + 2;
  }
}

}  // namespace

Result FormatTextComponent(const Context& ctx, MarkerState& marker, std::string_view text) {
  // The padding is no code: the block ends before it, so that no line goes on onto it.
  const size_t padding = PaddingStart(text);
  const std::string_view code =
      padding == npos ? text : text.substr(0, padding < 2 ? 0 : padding - 2);
  LogicalLines lines(code);
  std::string_view line;
  const bool any = lines.Next(line);
  if (!any && padding == npos) return {Result::kBlankOnly, JoinContinuations(text), {}};

  Result result;
  Emitter e(result.text, text.size() + text.size() / 2 + 256);
  BlockFormat f{ctx, marker, lines, e, {}, {}, {}, {}, {}, {}};
  for (bool more = any; more; more = lines.Next(line)) {
    e.SetOpenEnd(lines.OpenEnd());
    FormatLine(f, line);
    if (e.TooLong()) return {Result::kTooLong, {}, {}};
  }
  if (padding != npos) {
    AppendPadding(e, text.substr(padding));
    if (e.TooLong()) return {Result::kTooLong, {}, {}};
  }
  result.wrapped = e.WrappedLines();
  return result;
}

bool HoldsLineTooLong(std::string_view text) {
  for (size_t start = 0;;) {
    const size_t end = text.find("\r\n", start);
    if ((end == std::string_view::npos ? text.size() : end) - start > kMaxLineLength) return true;
    if (end == std::string_view::npos) return false;
    start = end + 2;
  }
}

}  // namespace zazav::fmt
