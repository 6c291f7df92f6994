#include "codetext/handler_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <list>
#include <utility>

#include "codetext/code_scan.h"
#include "codetext/continued_lines.h"
#include "codetext/format_core.h"
#include "codetext/rtf.h"
#include "platform/vb/error.h"
#include "platform/vb/names.h"
#include "platform/vb/text_search.h"

namespace zazav::mInsertErrorHandlerCode {

namespace {

using errscan::IsBlank;
using errscan::IsDigit;
using errscan::IsNameByte;
using errscan::IsNameStart;

constexpr int32_t kNoIndent = 9999;
constexpr std::string_view kCrLf = "\r\n";

// A keyword, or a word of generated code, letter case ignored.
bool Is(std::string_view word, std::string_view lower) {
  return vb::SameTextAscii(word, lower);
}

bool IsName(std::string_view s) {
  if (s.empty() || s.size() > 255 || !IsNameStart(static_cast<unsigned char>(s[0]))) return false;
  for (char ch : s)
    if (!IsNameByte(static_cast<unsigned char>(ch))) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Scan: where the lines of a text start.

// Lines end at CR LF; a lone CR or LF stays inside its line.
struct Lines {
  std::vector<uint32_t> starts;
  // The lines that hold a "<" (where a fence tag may stand) and those that hold
  // "On Error GoTo ", each line once, in order.
  std::vector<uint32_t> withLt, withOnError;
};

// The lines at which `needle` stands in the text, each line once, in order.
std::vector<uint32_t> LinesHolding(std::string_view text, const std::vector<uint32_t>& starts,
                                   std::string_view needle) {
  std::vector<uint32_t> out;
  size_t line = 0;
  for (size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + 1)) {
    while (line + 1 < starts.size() && starts[line + 1] <= at)
      ++line;
    if (out.empty() || out.back() != line) out.push_back(static_cast<uint32_t>(line));
  }
  return out;
}

// Where the lines start; with `marks`, the lines holding "<" and "On Error GoTo " too.
Lines ScanLines(std::string_view text, bool marks) {
  Lines lines;
  lines.starts.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  lines.starts.push_back(0);
  for (size_t end = text.find(kCrLf); end != std::string_view::npos;
       end = text.find(kCrLf, end + 2))
    lines.starts.push_back(static_cast<uint32_t>(end + 2));
  if (marks) {
    lines.withLt = LinesHolding(text, lines.starts, "<");
    lines.withOnError = LinesHolding(text, lines.starts, errscan::kOnErrorGoTo);
  }
  return lines;
}

// Bytes [at, at + n) of s, bounds checked by the caller: the lines are cut on every line.
std::string_view Piece(std::string_view s, size_t at, size_t n) {
  return std::string_view(s.data() + at, n);
}

// Line i of a scanned text.
std::string_view LineAt(std::string_view text, const std::vector<uint32_t>& starts, size_t i) {
  const size_t end = i + 1 < starts.size() ? starts[i + 1] - 2 : text.size();
  return Piece(text, starts[i], end - starts[i]);
}

size_t LeadingSpaces(std::string_view s, size_t from = 0) {
  size_t i = from;
  while (i < s.size() && s[i] == ' ')
    ++i;
  return i - from;
}

// The width of a line number at the very start of the line that a space follows; 0 when
// there is none.
size_t NumberWidth(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsDigit(static_cast<unsigned char>(line[i])))
    ++i;
  return i > 0 && i < line.size() && line[i] == ' ' ? i : 0;
}

// ---------------------------------------------------------------------------------------------
// Look: what the engine needs to know of one line, from its head and its end. The line is
// trimmed of spaces and tabs. A word is a run of the bytes a name is made of: "Case(1)" and
// "Case\"a\"" begin with the word Case as "Case 1" does.

struct Facts {
  uint32_t first = 0;     // the first character that is no blank; the length if none
  uint32_t w1End = 0;     // the first word is [first, w1End); empty when a name byte is not first
  uint32_t end = 0;       // the end of the trimmed line
  uint32_t label = 0;     // the length of the label that opens the line at `first`; 0 for none
  uint32_t labelEnd = 0;  // where the line goes on past the label and its colon
  bool named = false;     // the label is a name or a number, which a jump may name
  bool second = false;    // a blank follows the first word, and the trimmed line goes on
  bool numericLabel = false;
  bool lineNumber = false;  // the number at `first` is a line number: a blank or the end follows
  bool continued = false;   // the statement goes on in the next line (errscan::IsContinued)
};

// The label at `first`, whose digits or name bytes run to `run`: a line number, or the label the
// line opens with as the formatter reads it. Any other first statement that reads as one
// ("a=1: b=2") opens the line as a label too, but names nothing a jump could go to.
void SetLabel(std::string_view s, Facts& f, size_t run, bool digit) {
  const size_t n = s.size();
  if (digit && (run == n || IsBlank(s[run]) || s[run] == ':')) {
    f.label = static_cast<uint32_t>(run - f.first);
    f.labelEnd = static_cast<uint32_t>(run + (run < n && s[run] == ':'));
    f.numericLabel = true;
    f.named = true;
    f.lineNumber = run == n || s[run] != ':';
    return;
  }
  // A comment opens none, nor does a directive ("#Else:"), which is no statement: the classifier
  // takes it for one before all else. Nor does a first word that a blank and more than a colon
  // follow: a label holds no blank. That turns most lines away without a scan.
  if (s[f.first] == '\'' || s[f.first] == '#') return;
  size_t k = run;
  while (k < n && s[k] == ' ')
    ++k;
  if (k == n || (k > run && s[k] != ':')) return;
  size_t colon = 0;
  std::string_view label = fmt::LineLabel(s.substr(f.first), &colon);
  while (!label.empty() && IsBlank(label.back()))
    label.remove_suffix(1);
  if (label.empty()) return;
  f.label = static_cast<uint32_t>(label.size());
  f.labelEnd = static_cast<uint32_t>(f.first + colon + 1);
  f.named = IsName(label);
}

Facts Look(std::string_view s) {
  Facts f;
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && IsBlank(s[i]))
    ++i;
  f.first = static_cast<uint32_t>(i);
  if (i == n) return f;
  f.continued = errscan::IsContinued(s);
  size_t end = n;
  while (end > i && IsBlank(s[end - 1]))
    --end;
  f.end = static_cast<uint32_t>(end);
  // The label at the head, then the rest of the first word from where the label's scan stopped.
  const auto c = static_cast<unsigned char>(s[i]);
  const bool digit = IsDigit(c), name = !digit && IsNameStart(c);
  size_t run = i;
  if (digit) {
    while (run < n && IsDigit(static_cast<unsigned char>(s[run])))
      ++run;
  } else if (name) {
    while (run < n && IsNameByte(static_cast<unsigned char>(s[run])))
      ++run;
  }
  SetLabel(s, f, run, digit);
  size_t w = run;
  while (w < end && IsNameByte(static_cast<unsigned char>(s[w])))
    ++w;
  f.w1End = static_cast<uint32_t>(w);
  f.second = w + 1 < end && IsBlank(s[w]);
  return f;
}

bool Blank(std::string_view s, const Facts& f) {
  return f.first == s.size();
}
std::string_view Word1(std::string_view s, const Facts& f) {
  return Piece(s, f.first, f.w1End - f.first);
}
// The second word begins right after the blank that ends the first (so it is empty after two
// blanks).
std::string_view Word2(std::string_view s, const Facts& f) {
  if (!f.second) return Piece(s, f.w1End, 0);
  const size_t begin = f.w1End + 1;
  size_t k = begin;
  while (k < f.end && IsNameByte(static_cast<unsigned char>(s[k])))
    ++k;
  return Piece(s, begin, k - begin);
}
std::string_view LabelOf(std::string_view s, const Facts& f) {
  return s.substr(f.first, f.label);
}
// A label, or a line number the cleaning keeps, opens the line: labels are read as the
// formatter reads them. Nothing else does: a comment or a statement whose first word ends with
// ":" ("'Note:", "f(0).Close: ...", "Else: x = 2") is no label.
bool IsLabelLine(const Facts& f) {
  return f.label > 0;
}

// ---------------------------------------------------------------------------------------------
// Classify: the class of a statement by its first words.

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

// Sorted by their text.
constexpr std::array<std::pair<std::string_view, Word>, 19> kKeywords = {{
    {"case", Word::kCase},         {"const", Word::kConst},
    {"dim", Word::kDim},           {"else", Word::kElse},
    {"end", Word::kEnd},           {"friend", Word::kFriend},
    {"function", Word::kFunction}, {"if", Word::kIf},
    {"next", Word::kNext},         {"on", Word::kOn},
    {"private", Word::kPrivate},   {"property", Word::kProperty},
    {"public", Word::kPublic},     {"redim", Word::kReDim},
    {"rem", Word::kRem},           {"select", Word::kSelect},
    {"static", Word::kStatic},     {"sub", Word::kSub},
    {"with", Word::kWith},
}};

Word WordOf(std::string_view w) {
  // Longer words are none of these.
  if (w.size() < 2 || w.size() > 8) return Word::kOther;
  std::array<char, 8> folded{};
  for (size_t i = 0; i < w.size(); ++i)
    folded[i] = vb::FoldAscii(w[i]);
  const std::string_view lower(folded.data(), w.size());
  const auto it = std::lower_bound(kKeywords.begin(), kKeywords.end(), lower,
                                   [](const auto& k, std::string_view t) { return k.first < t; });
  return it != kKeywords.end() && it->first == lower ? it->second : Word::kOther;
}

bool IsMemberWord(Word w) {
  return w == Word::kSub || w == Word::kFunction || w == Word::kProperty;
}

bool IsEndStatement(std::string_view s, const Facts& f) {
  return f.second && Is(Word1(s, f), "end") && IsMemberWord(WordOf(Word2(s, f)));
}

// The class by the first word alone; `afterSelectCase` as ReturnTypeProcessing keeps it.
// `comment`: the line begins with an apostrophe.
int32_t ClassOfFirstWord(Word first, bool comment, bool& afterSelectCase) {
  switch (first) {
    case Word::kFunction:
    case Word::kSub:
    case Word::kProperty:
      return kClassDeclaration;
    case Word::kDim:
    case Word::kReDim:
    case Word::kOn:
    case Word::kConst:
    case Word::kElse:
    case Word::kNext:
      return kClassUnnumbered;
    case Word::kCase: {
      const int32_t cls = afterSelectCase ? kClassUnnumbered : kClassNumbered;
      afterSelectCase = false;
      return cls;
    }
    default:
      // Between Select Case and its first Case only comments may stand, and no line number.
      if (first == Word::kRem && afterSelectCase) return kClassUnnumbered;
      return comment ? kClassUnnumbered : kClassNumbered;
  }
}

// The class of a numbered-class statement whose first word looks at the second one.
int32_t ClassOfTwoWords(Word first, std::string_view w2, bool& afterSelectCase) {
  const Word second = WordOf(w2);
  switch (first) {
    case Word::kEnd:
      if (IsMemberWord(second)) return kClassEnd;
      if (second == Word::kIf || second == Word::kWith || second == Word::kSelect)
        return kClassUnnumbered;
      return kClassNumbered;
    case Word::kPrivate:
    case Word::kPublic:
    case Word::kFriend:
    case Word::kStatic:
      if (IsMemberWord(second) || w2 == "_") return kClassDeclaration;
      if (first != Word::kStatic && second == Word::kStatic) return kClassDeclaration;
      return kClassNumbered;
    case Word::kSelect:
      if (second == Word::kCase) afterSelectCase = true;
      return kClassNumbered;
    default:
      return kClassNumbered;
  }
}

bool LooksAtSecondWord(Word first) {
  return first == Word::kEnd || first == Word::kPrivate || first == Word::kPublic ||
         first == Word::kFriend || first == Word::kStatic || first == Word::kSelect;
}

// The class by the line's first statement.
int32_t ClassifyHead(std::string_view s, const Facts& f, bool& afterSelectCase) {
  if (Blank(s, f)) return kClassNumbered;
  // A directive takes no number: "10 #If" does not compile.
  if (s[f.first] == '#') return kClassUnnumbered;
  if (IsLabelLine(f)) return kClassLabel;
  const Word first = WordOf(Word1(s, f));
  const int32_t cls = ClassOfFirstWord(first, s[f.first] == '\'', afterSelectCase);
  if (cls != kClassNumbered || !f.second || !LooksAtSecondWord(first)) return cls;
  return ClassOfTwoWords(first, Word2(s, f), afterSelectCase);
}

// The first word of the code at i, after blanks; `end` is where the code ends.
std::string_view WordAt(std::string_view s, size_t& i, size_t end) {
  while (i < end && IsBlank(s[i]))
    ++i;
  const size_t b = i;
  while (i < end && IsNameByte(static_cast<unsigned char>(s[i])))
    ++i;
  return s.substr(b, i - b);
}

// Past the next colon of the code from i, string literals skipped; `end` when there is none.
size_t PastNextColon(std::string_view s, size_t i, size_t end) {
  bool inString = false;
  for (; i < end; ++i) {
    if (s[i] == '"') {
      // A doubled quote stays inside: it closes and opens again.
      inString = !inString;
      continue;
    }
    if (!inString && s[i] == ':') return i + 1;
  }
  return end;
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
    i = f.labelEnd;
    atStatement = true;
  }
  for (;;) {
    if (atStatement) {
      const std::string_view w = WordAt(s, i, end);
      if (Is(w, "case"))
        afterSelectCase = false;
      else if (Is(w, "select") && i < end && IsBlank(s[i]) && Is(WordAt(s, i, end), "case"))
        afterSelectCase = true;
    }
    if (i >= end) return;
    i = PastNextColon(s, i, end);
    if (i >= end) return;
    // ":=" names an argument.
    atStatement = s[i] != '=';
  }
}

int32_t Classify(std::string_view s, const Facts& f, bool& afterSelectCase) {
  const int32_t cls = ClassifyHead(s, f, afterSelectCase);
  // Only a line number or a colon lets another statement follow the first.
  if (!Blank(s, f) && s[f.first] != '#' &&
      (f.numericLabel || s.substr(f.first, f.end - f.first).find(':') != std::string_view::npos))
    FollowingStatements(s, f, afterSelectCase);
  return cls;
}

// ---------------------------------------------------------------------------------------------
// Names and jumps.

bool IsNumberText(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Labels are the user's names: compared as VB compares text.
template <class List>
bool ContainsLabel(const List& list, std::string_view name) {
  for (const auto& l : list)
    if (vb::SameText(l, name)) return true;
  return false;
}

// One name: labels by text comparison, line numbers by their value (leading zeros aside).
bool SameName(std::string_view a, std::string_view b) {
  const bool numeric = IsNumberText(a);
  if (numeric != IsNumberText(b)) return false;
  if (!numeric) return vb::SameText(a, b);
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

// The lines that may hold `name` (marks[line] = 1): ASCII letter case ignored; every line when
// the name has letters of the code page (whose case the search does not fold).
void MarkLinesNaming(std::string_view text, const std::vector<uint32_t>& starts,
                     std::string_view name, std::vector<uint8_t>& marks) {
  if (name.empty()) return;
  if (HasHighByte(name)) {
    std::fill(marks.begin(), marks.end(), 1);
    return;
  }
  for (size_t at = vb::FindNoCaseAscii(text, name); at != std::string_view::npos;
       at = vb::FindNoCaseAscii(text, name, at + 1))
    marks[static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) -
          1] = 1;
}

// Where the digits that may name a jump target begin: past a statement's line number.
size_t PastLineNumber(std::string_view s, bool statementStart) {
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

// The run of digits [at, end) names a jump target: it is no 0 and follows GoTo, GoSub, Resume,
// Then, Else or a comma.
bool NamesJumpTarget(std::string_view s, size_t at, size_t end) {
  if (s.substr(at, end - at).find_first_not_of('0') == std::string_view::npos) return false;
  size_t b = at;
  while (b > 0 && IsBlank(s[b - 1]))
    --b;
  if (b > 0 && s[b - 1] == ',') return true;
  if (b == at) return false;
  size_t w = b;
  while (w > 0 && IsNameStart(static_cast<unsigned char>(s[w - 1])))
    --w;
  const std::string_view word = s.substr(w, b - w);
  return Is(word, "goto") || Is(word, "gosub") || Is(word, "resume") || Is(word, "then") ||
         Is(word, "else");
}

// The code may jump to a line number here: a number other than 0 that follows GoTo, GoSub,
// Resume, Then, Else or a comma. A number at the head of a statement's line is its line number.
bool MayJumpToNumber(std::string_view s, bool statementStart) {
  size_t at = PastLineNumber(s, statementStart);
  while (at < s.size()) {
    if (!IsDigit(static_cast<unsigned char>(s[at]))) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < s.size() && IsDigit(static_cast<unsigned char>(s[end])))
      ++end;
    if (NamesJumpTarget(s, at, end)) return true;
    at = end;
  }
  return false;
}

// The jumps of the statements that hold a marked line go to `onJump`; true as soon as onJump
// answers true. `blankBefore(j)`: a blank line, left out of the lines, stood before line j; it
// ends any statement, as it would if it were fed.
template <class LineOf, class BlankBefore, class OnJump>
bool AnyJump(LineOf&& lineOf, BlankBefore&& blankBefore, size_t count,
             const std::vector<uint8_t>& marks, OnJump&& onJump) {
  std::vector<errscan::Jump> jumps;
  size_t i = 0;
  while (i < count) {
    if (!marks[i]) {
      ++i;
      continue;
    }
    size_t first = i;
    while (first > 0 && !blankBefore(first) && errscan::IsContinued(lineOf(first - 1)))
      --first;
    errscan::JumpScanner scanner;
    size_t k = first;
    for (;;) {
      jumps.clear();
      scanner.Line(lineOf(k), jumps);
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

// The first jump of the marked statements to one of `names`; "" when there is none.
template <class LineOf, class BlankBefore>
std::optional<std::string> JumpToAny(LineOf&& lineOf, BlankBefore&& blankBefore, size_t count,
                                     const std::vector<uint8_t>& marks,
                                     const std::vector<std::string_view>& names) {
  std::string name;
  if (!AnyJump(lineOf, blankBefore, count, marks, [&](const errscan::Jump& j) {
        if (!ContainsName(names, j.target)) return false;
        name = std::string(j.target);
        return true;
      }))
    return std::nullopt;
  return name;
}

// ---------------------------------------------------------------------------------------------
// Fences.

// The tag a line is: bit 0 opens the header, 1 closes it, 2 opens the footer, 3 closes it; 0
// for none. A fence line begins with its tag, as the insertion writes it, after blanks and
// perhaps a line number; any letter case. A tag further on is the user's text (a note that
// names the tag, a string literal): taken for a fence it dropped the user's lines down to the
// next closing tag. Numbers and blanks before the tag are passed over however many: the
// cleaning turns a line number into blanks, and the line must read alike before and after
// ("10 20 '<errHeader>" becomes "   20 '<errHeader>").
uint8_t TagsOf(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && (IsBlank(line[at]) || IsDigit(static_cast<unsigned char>(line[at]))))
    ++at;
  std::string_view rest = line.substr(at);
  if (rest.size() < 2 || rest[0] != '\'' || rest[1] != '<') return 0;
  rest.remove_prefix(2);
  const bool close = !rest.empty() && rest[0] == '/';
  rest.remove_prefix(close);
  // "err", then "header>" or "footer>".
  if (rest.size() < 10 || rest[9] != '>' || !Is(rest.substr(0, 3), "err")) return 0;
  const std::string_view which = rest.substr(3, 6);
  if (Is(which, "header")) return close ? 2 : 1;
  if (Is(which, "footer")) return close ? 8 : 4;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Clean: the cleaning, shared by the removal and the insertion.

// A line that the cleaning keeps: a non-blank line, or (written empty) a blank line that a
// continuation takes.
struct KeptLine {
  uint32_t source = 0;          // the input line
  std::string_view s;           // the line, after the label rewrite
  uint32_t number = 0;          // the width of a line number turned into spaces
  uint32_t lead = 0;            // leading spaces after that, the number's included
  Facts f;                      // of the body
  bool statementStart = false;  // not the continuation of a statement
  bool inComment = false;       // goes on with a comment of the line above
  bool onError = false;         // holds "On Error GoTo "
  bool movable = false;
  // Stands after the End line and is no End statement or line number there: it takes no part in
  // the body's common indent, and the cleaning takes from it only the padding an insertion gave.
  bool trailing = false;
  bool afterBlank = false;  // a blank line (dropped) stood right above
  // A line of NUL bytes that pads the file, after the End line: it comes back as it stands.
  bool padding = false;
  std::string_view Body() const { return Piece(s, lead, s.size() - lead); }
};

class Cleaner {
 public:
  // Cleans `text`; false, with `outcome` set, when the procedure must stay as it is.
  // `numbering`: an insertion that numbers the lines.
  bool Run(std::string_view text, std::string_view label, bool removal, bool numbering = false);

  // The cleaned lines (blank ones dropped): Indent(k) spaces, then the body.
  std::vector<KeptLine> kept;
  Outcome outcome;
  std::vector<std::string> labels;         // defined by the cleaned lines
  std::vector<std::string> removedLabels;  // defined by the dropped blocks
  std::string_view text;
  Lines lines;

  // The body moves left by `cut` spaces; a line after the End line by the padding, or as far as
  // its spaces go.
  uint32_t Indent(const KeptLine& k) const {
    if (k.padding) return k.lead;
    if (k.trailing) return k.lead - std::min(k.lead, padding_);
    return k.movable && k.lead >= cut_ ? k.lead - cut_ : k.lead;
  }
  // Some line set the common indent: a cleaning of the inserted text moves the lines left by
  // the number column again.
  bool Counted() const { return commonIndent_ != kNoIndent; }
  // The names after "On Error GoTo " in the code of the cleaned lines, in order ("0" for one
  // turned back).
  const std::vector<std::string>& OnErrorTargets();
  std::string Joined() const;

 private:
  size_t FindHead() const;
  size_t FindEndLine(size_t head) const;
  void DropBlocks(size_t head);
  void KeepLines(size_t head);
  bool ReadLine(KeptLine& k, size_t i, size_t head);
  void KeepBlankContinuation(KeptLine& k, size_t i);
  void TurnBack(std::string_view label, bool removal);
  void TurnBackLine(KeptLine& k, const std::vector<std::string_view>& turnBack, bool removal);
  bool JumpsToOwnNumber();
  bool JumpsToRemovedLabel();

  uint32_t cut_ = 0;
  int32_t commonIndent_ = kNoIndent;
  bool definesNumbers_ = false;
  // What an insertion padded the lines after the End line with (its number column): the indent
  // of the fences it wrote, or, where it wrote none, what its line numbers show.
  uint32_t padding_ = 0;
  uint32_t fenceIndent_ = std::numeric_limits<uint32_t>::max();
  uint32_t trailingIndent_ = std::numeric_limits<uint32_t>::max();  // of those lines but labels
  bool bodyNumbered_ = false;
  bool endSeen_ = false;  // the End line is kept: the lines below stand after it
  // While keeping lines: the line above goes on (a statement, or a comment), or was blank.
  bool continued_ = false, commentGoesOn_ = false, afterBlank_ = false;
  std::vector<uint8_t> dropped_;             // by line; empty when no line is dropped
  std::vector<std::string_view> keptNames_;  // the labels of the kept lines, not numbers
  std::vector<std::string> onErrorTargets_;
  bool targetsRead_ = false;
  std::list<std::string> rewritten_;  // the lines the turning back changed
  // The first name that a line number at the start of its line keeps from reading as a label.
  std::string_view numberedLabel_;
};

// The declaration: the first line that is not blank. Blank lines above it are no part of the
// procedure; were the declaration not found past them, a cleaning repeated would move the body
// once more.
size_t Cleaner::FindHead() const {
  const size_t n = lines.starts.size();
  size_t head = 0;
  while (head + 1 < n &&
         LineAt(text, lines.starts, head).find_first_not_of(" \t") == std::string_view::npos)
    ++head;
  return head;
}

// The End line: the last End statement below the head; the line count when there is none.
size_t Cleaner::FindEndLine(size_t head) const {
  const size_t n = lines.starts.size();
  for (size_t i = n; i-- > head + 1;) {
    std::string_view s = LineAt(text, lines.starts, i);
    s.remove_prefix(NumberWidth(s));
    if (IsEndStatement(s, Look(s))) return i;
  }
  return n;
}

// The fenced blocks. An opening fence without its closing fence below drops its own line only,
// and the head and the End line always stay. The head is no fence, whatever it begins with: kept,
// it opened a block that the next cleaning closed at another fence. Nor is a line that goes on
// with the line above or with the line below, as the insertion never writes one: dropped, it
// left the line above to go on with the line below, or the line below standing on its own.
void Cleaner::DropBlocks(size_t head) {
  const size_t n = lines.starts.size();
  std::vector<std::pair<uint32_t, uint8_t>> tagged;
  for (const uint32_t line : lines.withLt) {
    const std::string_view s = LineAt(text, lines.starts, line);
    if (line == head || errscan::IsContinued(s) ||
        (line > 0 && errscan::IsContinued(LineAt(text, lines.starts, line - 1))))
      continue;
    if (const uint8_t tags = TagsOf(s)) tagged.emplace_back(line, tags);
  }
  if (tagged.empty()) return;
  dropped_.assign(n, 0);
  const size_t endIndex = FindEndLine(head);
  size_t lastCloseHeader = n, lastCloseFooter = n;
  for (const auto& [line, tags] : tagged) {
    if (tags & 2) lastCloseHeader = line;
    if (tags & 8) lastCloseFooter = line;
  }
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
    if (dropped_[i] && tags) {
      const std::string_view s = LineAt(text, lines.starts, i);
      const size_t number = NumberWidth(s);
      fenceIndent_ =
          std::min(fenceIndent_, static_cast<uint32_t>(number + LeadingSpaces(s, number)));
    }
    if (tags & 8) inFooter = false;
    if (tags & 2) inHeader = false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!dropped_[i]) continue;
    const std::string_view s = LineAt(text, lines.starts, i);
    const Facts f = Look(s);
    if (f.named) removedLabels.emplace_back(LabelOf(s, f));
  }
}

// Reads line i into k: its line number, leading spaces and the facts of its body. False when
// the body is blank.
bool Cleaner::ReadLine(KeptLine& k, size_t i, size_t head) {
  k.source = static_cast<uint32_t>(i);
  k.s = LineAt(text, lines.starts, i);
  k.number = !continued_ && i != head ? static_cast<uint32_t>(NumberWidth(k.s)) : 0;
  k.lead = k.number + static_cast<uint32_t>(LeadingSpaces(k.s, k.number));
  k.f = Look(k.Body());
  return !Blank(k.Body(), k.f);
}

// VB's continuation takes the next line, blank or not: this blank line ends the statement or
// comment above. Dropped, it would carry that statement or comment on into the line below, and
// a comment would swallow a statement. It is kept, written empty.
void Cleaner::KeepBlankContinuation(KeptLine& k, size_t i) {
  k = KeptLine{};
  k.source = static_cast<uint32_t>(i);
  k.s = text.substr(0, 0);
  k.inComment = commentGoesOn_;
  k.afterBlank = afterBlank_;
  afterBlank_ = false;
  continued_ = false;
  commentGoesOn_ = false;
}

// The kept lines: line numbers, roles, labels, the common indent.
void Cleaner::KeepLines(size_t head) {
  kept.reserve(lines.starts.size());
  size_t nextOnError = 0;
  for (size_t i = 0; i < lines.starts.size(); ++i) {
    if (!dropped_.empty() && dropped_[i]) continue;
    // Taken back when the line proves blank.
    KeptLine& k = kept.emplace_back();
    if (!ReadLine(k, i, head)) {
      // A line number alone on its line is dropped with the line, but it is still a target
      // that a jump may name.
      definesNumbers_ |= !continued_ && k.number > 0;
      if (!continued_) {
        kept.pop_back();
        afterBlank_ = true;
        continue;
      }
      KeepBlankContinuation(k, i);
      continue;
    }
    k.statementStart = !continued_;
    k.inComment = commentGoesOn_;
    k.afterBlank = afterBlank_;
    afterBlank_ = false;
    while (nextOnError < lines.withOnError.size() && lines.withOnError[nextOnError] < i)
      ++nextOnError;
    k.onError = nextOnError < lines.withOnError.size() && lines.withOnError[nextOnError] == i;
    bool fixed = i == head, counts = true, endLine = false;
    definesNumbers_ |= k.statementStart && (k.number > 0 || k.f.numericLabel);
    bodyNumbered_ |= k.number > 0 && !endSeen_;
    if (k.statementStart) {
      const std::string_view body = k.Body();
      // "10 Beep: x = 1" calls Beep: a line holds one label, and the number is it. Without the
      // number, Beep would be a label and the call gone. "30 Error:" is no statement (Error
      // wants a number) but a label an older insertion numbered: the number goes, as any other.
      if (k.number > 0 && k.f.named && !k.f.numericLabel && numberedLabel_.empty() &&
          !vb::SameTextAscii(LabelOf(body, k.f), "error"))
        numberedLabel_ = LabelOf(body, k.f);
      if (k.f.named && i != head) {
        const std::string_view l = LabelOf(body, k.f);
        labels.emplace_back(l);
        if (!k.f.numericLabel) keptNames_.push_back(l);
      }
      // The End line stays where it stands, and so does a line number that blanks precede: at
      // the left margin the next cleaning would take it for one the insertion wrote.
      endLine = IsEndStatement(body, k.f);
      if (k.f.lineNumber || endLine) fixed = true;
      // A label at the left margin, where VB keeps it, holds no line back; like any other line
      // it moves when it begins with the common indent. Comments and statements count, colons
      // or not.
      if (IsLabelLine(k.f)) counts = false;
    }
    continued_ = k.f.continued;
    commentGoesOn_ = continued_ && errscan::CommentStart(k.s, k.inComment) < k.s.size();
    // What stands after the End line (the end of an #If, a comment, a line of NUL bytes that
    // pads the file) is no part of the body: it neither holds the body back nor moves with it.
    k.movable = !fixed && !endSeen_;
    k.trailing = !fixed && endSeen_;
    // The NUL bytes a tool padded the file with are no code: no column goes before them, and the
    // spaces among them are theirs, no indent an insertion gave. Read with its line number
    // turned into blanks, as the cleaning writes it ("0 \0" becomes "  \0"): read as it stands,
    // the insertion padded it, and the removal, which reads NUL bytes, could not take that back.
    k.padding = k.trailing && vb::IsNulPaddingLine(k.Body());
    if (k.padding) counts = false;
    if (k.movable && counts)
      commonIndent_ = std::min<int32_t>(commonIndent_, static_cast<int32_t>(k.lead));
    if (k.trailing && counts) trailingIndent_ = std::min(trailingIndent_, k.lead);
    endSeen_ |= endLine;
  }
}

// "On Error GoTo <label>" turned back in one line; the targets read go to onErrorTargets_.
void Cleaner::TurnBackLine(KeptLine& k, const std::vector<std::string_view>& turnBack,
                           bool removal) {
  std::vector<errscan::OnErrorTarget> targets;
  // The removal wants only the names it turns back: the others skip the check for a string
  // around them.
  if (removal)
    errscan::FindOnErrorGoTo(k.s, k.inComment, targets,
                             [&](std::string_view name) { return ContainsLabel(turnBack, name); });
  else
    errscan::FindOnErrorGoTo(k.s, k.inComment, targets);
  // Comments outside the blocks are the user's text: only code is turned back.
  errscan::KeepCodeTargets(k.s, k.inComment, targets);
  std::string changed;
  size_t copied = 0;
  for (const errscan::OnErrorTarget& t : targets) {
    const std::string_view name = k.s.substr(t.at, t.length);
    if (ContainsLabel(turnBack, name)) {
      changed.append(k.s.substr(copied, t.at - copied));
      changed += '0';
      copied = t.at + t.length;
      onErrorTargets_.emplace_back("0");
    } else {
      onErrorTargets_.emplace_back(name);
    }
  }
  if (copied == 0) return;
  changed.append(k.s.substr(copied));
  rewritten_.push_back(std::move(changed));
  k.s = rewritten_.back();
  k.f = Look(k.Body());
}

// "On Error GoTo <label>" turned back, for the given label and the labels that only the dropped
// blocks define.
void Cleaner::TurnBack(std::string_view label, bool removal) {
  std::vector<std::string_view> turnBack;
  if (!label.empty() && !ContainsLabel(keptNames_, label)) turnBack.push_back(label);
  for (const std::string& l : removedLabels)
    if (!IsNumberText(l) && !ContainsLabel(keptNames_, l) && !ContainsLabel(turnBack, l))
      turnBack.emplace_back(l);
  if (turnBack.empty()) return;
  targetsRead_ = true;
  for (KeptLine& k : kept)
    if (k.onError) TurnBackLine(k, turnBack, removal);
}

const std::vector<std::string>& Cleaner::OnErrorTargets() {
  if (targetsRead_) return onErrorTargets_;
  targetsRead_ = true;
  for (const KeptLine& k : kept) {
    if (!k.onError) continue;
    std::vector<errscan::OnErrorTarget> targets;
    errscan::FindOnErrorGoTo(k.s, k.inComment, targets);
    errscan::KeepCodeTargets(k.s, k.inComment, targets);
    for (const errscan::OnErrorTarget& t : targets)
      onErrorTargets_.emplace_back(k.s.substr(t.at, t.length));
  }
  return onErrorTargets_;
}

// A procedure that jumps to line numbers of its own keeps its numbers. One that jumps to a line
// number it lacks (code that does not compile yet) takes none: the insertion's numbers would
// give that jump a target.
bool Cleaner::JumpsToOwnNumber() {
  std::vector<uint8_t> marks(kept.size(), 0);
  bool any = false;
  for (size_t j = 0; j < kept.size(); ++j) {
    const KeptLine& k = kept[j];
    if (!k.inComment && MayJumpToNumber(k.Body(), k.statementStart)) marks[j] = 1, any = true;
  }
  std::string number;
  if (!any || !AnyJump([&](size_t j) { return kept[j].s; },
                       [&](size_t j) { return kept[j].afterBlank; }, kept.size(), marks,
                       [&](const errscan::Jump& j) {
                         if (!j.numeric) return false;
                         number = std::string(j.target);
                         return true;
                       }))
    return false;
  outcome = Outcome{Unchanged::kLineNumberJump, number};
  return true;
}

// A removal that would leave a jump to a label of the removed blocks keeps them.
bool Cleaner::JumpsToRemovedLabel() {
  std::vector<std::string_view> lost;
  // Line numbers too: a jump to a number of the blocks would be left without its target.
  for (const std::string& l : removedLabels)
    if (!ContainsName(labels, l) && !ContainsName(lost, l)) lost.emplace_back(l);
  std::vector<uint8_t> lineMarks(lines.starts.size(), 0);
  for (std::string_view l : lost)
    MarkLinesNaming(text, lines.starts, l, lineMarks);
  std::vector<uint8_t> marks(kept.size(), 0);
  for (size_t j = 0; j < kept.size(); ++j)
    marks[j] = lineMarks[kept[j].source];
  const auto name =
      JumpToAny([&](size_t j) { return kept[j].s; }, [&](size_t j) { return kept[j].afterBlank; },
                kept.size(), marks, lost);
  if (!name) return false;
  outcome = Outcome{Unchanged::kJumpToRemovedLabel, *name};
  return true;
}

bool Cleaner::Run(std::string_view input, std::string_view label, bool removal, bool numbering) {
  text = input;
  lines = ScanLines(text, true);
  const size_t head = FindHead();
  DropBlocks(head);
  KeepLines(head);
  if (!numberedLabel_.empty()) {
    outcome = Outcome{Unchanged::kNumberBeforeLabel, std::string(numberedLabel_)};
    return false;
  }
  TurnBack(label, removal);
  if ((definesNumbers_ || numbering) && JumpsToOwnNumber()) return false;
  if (removal && !removedLabels.empty() && JumpsToRemovedLabel()) return false;
  // The body moves left by the common indent (Indent).
  cut_ = commonIndent_ != kNoIndent && commonIndent_ > 0 ? static_cast<uint32_t>(commonIndent_) : 0;
  // An insertion pads the lines it writes by the number column, the fences too. Without fences,
  // its line numbers show it: the body's common indent is that column, and so are the fewest
  // spaces of the lines after the End line that count, where an older insertion let them hold
  // the body back (labels were never padded at the margin). Text that no insertion shows keeps
  // the lines after its End line as they stand.
  if (fenceIndent_ != std::numeric_limits<uint32_t>::max())
    padding_ = fenceIndent_;
  else if (bodyNumbered_)
    padding_ = std::min(cut_, trailingIndent_);
  return true;
}

std::string Cleaner::Joined() const {
  std::string out;
  // The cleaning only takes away: the text's size holds the cleaned lines.
  out.reserve(text.size());
  for (size_t j = 0; j < kept.size(); ++j) {
    if (j > 0) out += kCrLf;
    out.append(Indent(kept[j]), ' ');
    out += kept[j].Body();
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Build: the insertion's pieces.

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
std::string Fence(std::string_view expanded, bool plainEmpty, std::string_view indent,
                  std::string_view openTag, std::string_view closeTag) {
  std::string block;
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
  return block;
}

// The cleaned procedure's lines by class, and where the blocks go.
struct Layout {
  std::vector<int32_t> cls;
  std::vector<size_t> numbered;  // the lines that take a number, in order
  size_t endLine = 0;
  bool placeable = false;  // the declaration heads the text, and one End line stands alone
  // A second declaration after a directive: the procedure is declared in each branch of an #If
  // (the IDE reads it as one procedure), or written whole in each, and a header would stand in
  // one branch only.
  bool declaredInBranches = false;
};

Layout Classes(const Cleaner& c) {
  Layout l;
  const size_t count = c.kept.size();
  l.cls.assign(count, kClassUnnumbered);
  l.endLine = count;
  l.numbered.reserve(count);
  bool afterSelectCase = false, endSeen = false, misplaced = false, directive = false;
  int32_t current = kClassUnnumbered;
  for (size_t i = 0; i < count; ++i) {
    const KeptLine& k = c.kept[i];
    const std::string_view body = k.Body();
    if (k.statementStart && k.f.first < body.size() && body[k.f.first] == '#') directive = true;
    if (k.statementStart && endSeen) {
      // After the End line nothing is numbered: a line number there does not compile. Nor does
      // a stray End statement there take the number column: the cleaning leaves it where it
      // stands, so each insertion would pad it further. A label there is written as any label.
      current = IsLabelLine(k.f)            ? kClassLabel
                : IsEndStatement(body, k.f) ? kClassEnd
                                            : kClassUnnumbered;
      // The whole procedure again in another branch of an #If, which the text holds when the
      // IDE gives both copies as one range: blocks in the first copy alone would leave the
      // other, which may be the one that compiles, without them.
      bool ignored = false;
      if (directive && ClassifyHead(body, k.f, ignored) == kClassDeclaration)
        misplaced = true, l.declaredInBranches = true;
    } else if (k.statementStart) {
      current = Classify(body, k.f, afterSelectCase);
      if ((current == kClassDeclaration) != (i == 0)) misplaced = true;
      if (current == kClassDeclaration && i > 0 && directive) l.declaredInBranches = true;
      if (current == kClassEnd) endSeen = true, l.endLine = i;
    }
    l.cls[i] = current;
    if (k.statementStart && current == kClassNumbered) l.numbered.push_back(i);
  }
  l.placeable = !misplaced && endSeen && !c.kept[l.endLine].f.continued;
  return l;
}

// The code already jumps to one of the names the insertion writes, by GoTo, GoSub or Resume: in
// code that does not compile yet, the insertion would give that jump a target, and the removal
// would then keep the blocks.
std::optional<std::string> JumpToWritten(const Cleaner& c,
                                         const std::vector<std::string_view>& written) {
  std::vector<uint8_t> lineMarks(c.lines.starts.size(), 0);
  for (std::string_view name : written)
    MarkLinesNaming(c.text, c.lines.starts, name, lineMarks);
  std::vector<uint8_t> marks(c.kept.size(), 0);
  for (size_t j = 0; j < c.kept.size(); ++j)
    marks[j] = lineMarks[c.kept[j].source];
  return JumpToAny([&](size_t j) { return c.kept[j].s; }, [](size_t) { return false; },
                   c.kept.size(), marks, written);
}

// The labels the insertion writes must be free: the reason when one is taken.
std::optional<Outcome> TakenLabel(Cleaner& c, const std::string& label,
                                  const std::vector<std::string>& blockLabels) {
  const auto taken = [](std::string name) {
    return Outcome{Unchanged::kLabelTaken, std::move(name)};
  };
  if (!label.empty() && ContainsLabel(c.labels, label)) return taken(label);
  for (const std::string& l : blockLabels)
    if (ContainsLabel(c.labels, l)) return taken(l);
  if (!label.empty() || !blockLabels.empty())
    for (const std::string& t : c.OnErrorTargets())
      if ((!label.empty() && vb::SameText(t, label)) || ContainsLabel(blockLabels, t))
        return taken(t);
  // A jump to a label of the blocks being replaced (GoTo ExitProc written after an earlier
  // insertion) keeps its target in the new blocks.
  std::vector<std::string_view> written;
  if (!label.empty()) written.emplace_back(label);
  // A line number of the blocks is such a name too.
  for (const std::string& l : blockLabels)
    if (!ContainsName(written, l) && !ContainsName(c.removedLabels, l)) written.emplace_back(l);
  if (written.empty()) return std::nullopt;
  if (auto name = JumpToWritten(c, written)) return taken(std::move(*name));
  return std::nullopt;
}

// The line numbers of the numbered lines, by line ("" for none), and the width of the number
// column: never below 0, never one number twice, never a number that the procedure or the blocks
// use as a label. The numbers stand in a column as wide as the widest of them.
struct Numbers {
  std::vector<std::string> byLine;
  size_t width = 0;
};

Numbers NumberLines(const ErrorHandlerSchemeRecord& record, const Layout& layout,
                    const std::vector<std::string>& labels,
                    const std::vector<std::string>& blockLabels) {
  Numbers out;
  out.byLine.resize(layout.cls.size());
  if (!record.InsertLine) return out;
  int64_t number = record.BaseNumber;
  const int64_t step = record.Step;
  out.width = DecimalWidth(number) + 1;
  std::vector<int64_t> taken;
  for (const std::vector<std::string>* list : {&labels, &blockLabels})
    for (const std::string& l : *list)
      if (IsNumberText(l) && l.size() < 12) taken.push_back(std::stoll(l));
  bool wroteOnce = false;
  int64_t highest = 0;  // the widest number: they are never negative
  for (const size_t i : layout.numbered) {
    if (number + step <= 0) continue;
    const bool isTaken = std::find(taken.begin(), taken.end(), number) != taken.end();
    if (number >= 0 && !isTaken && !(step == 0 && wroteOnce)) {
      out.byLine[i] = std::to_string(number);
      highest = std::max(highest, number);
      wroteOnce = true;
    }
    number += step;
    if (number > std::numeric_limits<int32_t>::max() ||
        number < std::numeric_limits<int32_t>::min())
      vb::Raise(vb::err::kOverflow);
  }
  if (wroteOnce) out.width = std::max(out.width, DecimalWidth(highest) + 1);
  return out;
}

// "On Error GoTo 0" in the code of a body pointed at `label`; "" when the body holds none.
std::string PointOnError(std::string_view body, bool inComment, const std::string& label) {
  std::vector<errscan::OnErrorTarget> targets;
  errscan::FindOnErrorGoTo(body, inComment, targets);
  // Code only, as the removal turns it back: a comment is the user's text.
  errscan::KeepCodeTargets(body, inComment, targets);
  std::string changed;
  size_t copied = 0;
  for (const errscan::OnErrorTarget& t : targets) {
    if (body.substr(t.at, t.length) != "0") continue;
    changed.append(body.substr(copied, t.at - copied));
    changed += label;
    copied = t.at + t.length;
  }
  if (copied == 0) return std::string();
  changed.append(body.substr(copied));
  return changed;
}

// The pieces the insertion writes around the cleaned lines.
struct Blocks {
  std::string label;  // "On Error GoTo 0" points here; "" to leave it
  std::string header, footer;
  Numbers numbers;
  // The lines after the End line take the number column's blanks: the next cleaning can tell
  // how many to take back, from the fences or the line numbers written.
  bool padTrailing = false;
};

// The new text: the cleaned lines in the number column, the header after the declaration and
// the footer before the End line. `longLine`: the first line of the procedure (1 for the
// declaration) that came out longer than the IDE holds; 0 when none did.
std::string WriteProcedure(const Cleaner& c, const Layout& layout, const Blocks& b,
                           size_t& longLine) {
  longLine = 0;
  std::string out;
  out.reserve(c.text.size() + c.kept.size() * (b.numbers.width + 2) + b.header.size() +
              b.footer.size());
  for (size_t i = 0; i < c.kept.size(); ++i) {
    const KeptLine& k = c.kept[i];
    std::string_view body = k.Body();
    std::string changed;
    if (!b.label.empty() && k.onError && body.find("On Error GoTo 0") != std::string_view::npos) {
      changed = PointOnError(body, k.inComment, b.label);
      if (!changed.empty()) body = changed;
    }
    const int32_t cls = layout.cls[i];
    if (i > 0) out += kCrLf;
    if (i == layout.endLine) out += b.footer;
    const size_t lineStart = out.size();
    // The number column: a number or spaces, and nothing before a declaration, the End line or
    // a label at the left margin. An indented label takes the column's spaces, which the next
    // cleaning takes away with the others'. So do the lines after the End line, where the next
    // cleaning can tell the column's width.
    const bool takenBack = k.trailing ? b.padTrailing : k.movable && c.Counted();
    const bool indentedLabel = cls == kClassLabel && takenBack && c.Indent(k) > 0;
    const bool column =
        !k.statementStart || cls == kClassUnnumbered || cls == kClassNumbered || indentedLabel;
    if (column && (takenBack || !k.trailing) && !k.s.empty() && !k.padding) {
      const std::string& number = b.numbers.byLine[i];
      out += number;
      out.append(b.numbers.width - number.size(), ' ');
    }
    out.append(c.Indent(k), ' ');
    out += body;
    if (longLine == 0 && out.size() - lineStart > fmt::kMaxLineLength) longLine = k.source + 1;
    if (cls == kClassDeclaration && !k.f.continued) {
      out += kCrLf;
      out += b.header;
    }
  }
  return out;
}

// Labels that only the old blocks defined must not be left behind as jump targets.
std::optional<std::string> JumpToLostLabel(const Cleaner& c, const std::string& out,
                                           const std::vector<std::string>& blockLabels) {
  std::vector<std::string_view> lost;
  for (const std::string& l : c.removedLabels)
    if (!ContainsName(c.labels, l) && !ContainsName(blockLabels, l) && !ContainsName(lost, l))
      lost.emplace_back(l);
  if (lost.empty()) return std::nullopt;
  const Lines outLines = ScanLines(out, false);
  std::vector<uint8_t> marks(outLines.starts.size(), 0);
  for (std::string_view l : lost)
    MarkLinesNaming(out, outLines.starts, l, marks);
  return JumpToAny([&](size_t j) { return LineAt(out, outLines.starts, j); },
                   [](size_t) { return false; }, outLines.starts.size(), marks, lost);
}

// The insertion of a scheme into a procedure the cleaning has taken.
Rewrite Insert(std::string_view text, Cleaner& c, const PreparedScheme& scheme,
               const mFunctions::PlaceholderValues& v, const std::string& label,
               std::string memberType) {
  Rewrite result;
  result.memberType = std::move(memberType);
  auto unchanged = [&](Outcome outcome) {
    result.outcome = std::move(outcome);
    result.text = std::string(text);
    return result;
  };
  const Layout layout = Classes(c);
  if (!layout.placeable)
    return unchanged(Outcome{
        layout.declaredInBranches ? Unchanged::kDeclaredInBranches : Unchanged::kNoPlaceForBlocks,
        ""});
  const std::string headerText = scheme.headerTemplate.Expand(v);
  const std::string footerText = scheme.footerTemplate.Expand(v);
  std::vector<std::string> blockLabels;
  LabelsOfBlock(headerText, blockLabels);
  LabelsOfBlock(footerText, blockLabels);
  if (auto taken = TakenLabel(c, label, blockLabels)) return unchanged(std::move(*taken));
  Blocks b;
  b.label = label;
  b.numbers = NumberLines(scheme.record, layout, c.labels, blockLabels);
  b.padTrailing = !scheme.header.empty() || !scheme.footer.empty() ||
                  std::any_of(b.numbers.byLine.begin(), b.numbers.byLine.end(),
                              [](const std::string& n) { return !n.empty(); });
  const std::string pad(b.numbers.width, ' ');
  b.header = Fence(headerText, scheme.header.empty(), pad, kHeaderOpen, kHeaderClose);
  b.footer = Fence(footerText, scheme.footer.empty(), pad, kFooterOpen, kFooterClose);
  // VB refuses a line longer than it holds: the numbers and the padding must not make one, nor
  // the blocks.
  if (fmt::HoldsLineTooLong(b.header) || fmt::HoldsLineTooLong(b.footer))
    return unchanged(Outcome{Unchanged::kLineTooLong, ""});
  size_t longLine = 0;
  std::string out = WriteProcedure(c, layout, b, longLine);
  if (longLine > 0) return unchanged(Outcome{Unchanged::kLineTooLong, std::to_string(longLine)});
  if (auto name = JumpToLostLabel(c, out, blockLabels))
    return unchanged(Outcome{Unchanged::kJumpToRemovedLabel, std::move(*name)});
  result.text = std::move(out);
  return result;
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

namespace {

// The declaration statement at the head of a text (its first line that is not blank, as the
// cleaning takes it), continued lines joined (into `joined`); at most its first 100 bytes.
std::string_view DeclarationOf(std::string_view text, std::string& joined) {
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
  std::string_view statement = text.substr(0, end);
  if (statement.find(kCrLf) != std::string_view::npos) {
    joined = mFunctions::JoinContinuedLines(std::string(statement));
    statement = joined;
    statement = statement.substr(0, statement.find(kCrLf));
  }
  return statement.substr(0, 100);
}

// The next word of `rest`, words separated by blanks.
std::string_view NextWord(std::string_view& rest) {
  size_t b = 0;
  while (b < rest.size() && IsBlank(rest[b]))
    ++b;
  size_t e = b;
  while (e < rest.size() && !IsBlank(rest[e]))
    ++e;
  const std::string_view word = rest.substr(b, e - b);
  rest.remove_prefix(e);
  return word;
}

}  // namespace

std::string GetMemberType(std::string_view text) {
  std::string joined;
  std::string_view rest = DeclarationOf(text, joined);
  std::string_view word = NextWord(rest);
  while (Is(word, "public") || Is(word, "private") || Is(word, "friend") || Is(word, "static"))
    word = NextWord(rest);
  if (Is(word, "sub")) return "Sub";
  if (Is(word, "function")) return "Function";
  if (Is(word, "property")) {
    const std::string_view kind = NextWord(rest);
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
    case Unchanged::kDeclaredInBranches:
      return "its declaration stands twice, under #If and #Else";
    case Unchanged::kBadLabel:
      return "the scheme's label " + o.label + " is not a name";
    case Unchanged::kLineTooLong:
      if (o.label.empty())
        return "a line of the scheme's header or footer would be longer than 1023 characters";
      return "its line " + o.label +
             " (the declaration is line 1) would be longer than 1023 characters";
    case Unchanged::kNumberBeforeLabel:
      return "a line number stands before " + o.label +
             ":, which would be a label without the number";
    case Unchanged::kNo:
      break;
  }
  return "";
}

std::optional<std::string> RemoveErrorHandlerScheme(std::string_view text, std::string_view label,
                                                    Outcome* outcome) {
  Cleaner c;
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
  Cleaner c;
  const bool cleaned = c.Run(text, "", false, scheme && scheme->record.InsertLine);
  result.memberType = GetMemberType(text);
  mFunctions::PlaceholderValues v = values;
  v.memberType = result.memberType;
  const bool relabel =
      scheme && scheme->record.ChangeError && !scheme->record.LabelNameError.empty();
  const std::string label = relabel ? scheme->labelTemplate.Expand(v) : std::string();
  auto unchanged = [&](Outcome outcome) {
    result.outcome = std::move(outcome);
    result.text = std::string(text);
    return result;
  };
  if (!cleaned) return unchanged(c.outcome);
  if (c.kept.empty()) return result;
  if (!scheme) {
    result.text = c.Joined();
    return result;
  }
  if (!label.empty() && !IsName(label)) return unchanged(Outcome{Unchanged::kBadLabel, label});
  return Insert(text, c, *scheme, v, label, result.memberType);
}

}  // namespace zazav::mInsertErrorHandlerCode
