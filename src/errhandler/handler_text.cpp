#include "errhandler/handler_text.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>

#include "common/procedures.h"
#include "errhandler/code_scan.h"
#include "platform/forms/rtf.h"
#include "platform/vb/error.h"

namespace zazav::mInsertErrorHandlerCode {

namespace {

using errscan::EqualsNoCase;
using errscan::EqualsText;
using errscan::IsBlank;
using errscan::IsContinued;
using errscan::IsDigit;
using errscan::LabelAt;

// The starting value of the common indent before its minimum is taken; when it survives, no
// movable non-blank line was seen and no line is moved.
constexpr int32_t kNoIndent = 9999;
constexpr std::string_view kCrLf = "\r\n";

// ---------------------------------------------------------------------------------------------
// Lines and words.

// Splits at CR LF; a lone CR or LF stays inside its line.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines,
                std::vector<uint32_t>& starts) {
  // starts holds each line's byte offset in text, and LineOf uses it to map a search hit back to
  // its line; for "a\r\nb\nc" the lines are "a" and "b\nc", starting at 0 and 3.
  lines.clear();
  starts.clear();
  size_t start = 0, from = 0;
  const char* base = text.data();
  for (;;) {
    const void* hit =
        from < text.size() ? std::memchr(base + from, '\n', text.size() - from) : nullptr;
    if (!hit) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - base);
    // The CR must lie inside the current line; an LF at the line's first byte has only the
    // previous line's break before it.
    if (at > start && text[at - 1] == '\r') {
      lines.push_back(text.substr(start, at - 1 - start));
      starts.push_back(static_cast<uint32_t>(start));
      start = at + 1;
    }
    from = at + 1;
  }
  // The last piece is always pushed, so an empty text gives one empty line and a text ending in CR
  // LF gives a trailing empty line.
  lines.push_back(text.substr(start));
  starts.push_back(static_cast<uint32_t>(start));
}

bool IsBlankLine(std::string_view s) {
  for (char c : s)
    if (!IsBlank(c)) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b]))
    ++b;
  while (e > b && IsBlank(s[e - 1]))
    --e;
  return s.substr(b, e - b);
}

// Counts only spaces, not tabs, from `from` on; Clean uses it with `from` past a line number to
// get the indent behind it.
size_t LeadingSpaces(std::string_view s, size_t from = 0) {
  size_t i = from;
  while (i < s.size() && s[i] == ' ')
    ++i;
  return i - from;
}

// The first two words of a trimmed line, separated by one space or tab each.
struct Words {
  std::string_view w1;
  std::string_view w2;  // the second word; empty when the line has no second blank-free word
  // True whenever a blank follows the first word, even when w2 is empty: the trimmed "End  Sub"
  // has w1 "End" and an empty w2, so it is not an End statement.
  bool hasSecond = false;
};

Words FirstWords(std::string_view t) {
  Words w;
  size_t b1 = 0;
  while (b1 < t.size() && !IsBlank(t[b1]))
    ++b1;
  w.w1 = t.substr(0, b1);
  if (b1 < t.size()) {
    w.hasSecond = true;
    size_t b2 = b1 + 1;
    while (b2 < t.size() && !IsBlank(t[b2]))
      ++b2;
    w.w2 = t.substr(b1 + 1, b2 - b1 - 1);
  }
  return w;
}

bool Is(std::string_view word, std::string_view lower) {
  return EqualsNoCase(word, lower);
}

bool IsEndStatement(const Words& w) {
  return w.hasSecond && Is(w.w1, "end") &&
         (Is(w.w2, "sub") || Is(w.w2, "function") || Is(w.w2, "property"));
}

bool IsEndStatement(std::string_view line) {
  return IsEndStatement(FirstWords(TrimBlanks(line)));
}

// The width of a line number at the very start of the line that is followed by a space; 0
// when there is none.
size_t NumberWidth(std::string_view line) {
  // "10 x = 1" gives 2, while "10x" and " 10 x" give 0: the digits must run from byte 0 up to the
  // first space.
  const size_t space = line.find(' ');
  if (space == std::string_view::npos || space == 0) return 0;
  for (size_t i = 0; i < space; ++i)
    if (!IsDigit(static_cast<unsigned char>(line[i]))) return 0;
  return space;
}

bool IsName(std::string_view s) {
  // A name is 1 to 255 bytes, starts with an ASCII letter or a byte of 0x80 or above, and passes
  // errscan::IsNameByte for every byte.
  if (s.empty() || s.size() > 255) return false;
  const auto c = static_cast<unsigned char>(s[0]);
  if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80)) return false;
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

bool HasHighByte(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

template <class List>
bool ContainsLabel(const List& list, std::string_view name) {
  // Compares through errscan::EqualsText, the same test the jump scanner's targets are matched
  // with.
  for (const auto& l : list)
    if (EqualsText(l, name)) return true;
  return false;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = errscan::FoldAscii(c);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Per-call work space: the buffers keep their capacity from one procedure to the next.

struct KeptLine {
  uint32_t source;      // index of the input line
  std::string_view s;   // the line after the label rewrite
  uint32_t number;      // width of a line number turned into spaces
  uint32_t lead;        // leading spaces after that
  bool statementStart;  // not the continuation of a statement
  bool commentGoesOn;   // a comment that continues in the next line
  bool movable;
  // A line of blanks only; such lines are left out of the cleaned text.
  bool blank;
};

// Each thread keeps one instance, so the vectors keep their capacity between procedures.
struct Scratch {
  std::vector<std::string_view> lines;
  std::vector<uint32_t> starts;
  std::string lower;
  std::vector<uint8_t> dropped;
  std::vector<KeptLine> kept;
  // A deque, so push_back leaves earlier strings where they are and the views in kept[].s that
  // point at them stay valid.
  std::deque<std::string> rewritten;
  std::vector<errscan::Jump> jumps;
  std::vector<errscan::OnErrorTarget> targets;
  std::vector<uint8_t> trigger;
};

Scratch& Work() {
  thread_local Scratch s;
  return s;
}

// Only A–Z gain 32; every other byte stays, since below 'A' the unsigned difference wraps to a
// large value. The length is unchanged, so offsets in the folded copy match those in text and in
// starts.
void LowerInto(std::string_view text, std::string& out) {
  out.resize(text.size());
  const char* in = text.data();
  char* o = out.data();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    o[i] = static_cast<char>(c + (static_cast<unsigned>(c - 'A') < 26u ? 32 : 0));
  }
}

size_t LineOf(const std::vector<uint32_t>& starts, size_t offset) {
  return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                             starts.begin()) -
         1;
}

// Marks the lines of `lower` (the text, ASCII letters folded) that hold `needle`.
void MarkLinesHolding(const std::string& lower, std::string_view needle,
                      const std::vector<uint32_t>& starts, std::vector<uint8_t>& marks) {
  // The needle must already be folded. Hits inside longer words, strings or comments are marked
  // too: marks only choose which statements the jump scanner reads. Moving on by one byte finds
  // overlapping hits.
  if (needle.empty()) return;
  const char* base = lower.data();
  size_t from = 0;
  while (from + needle.size() <= lower.size()) {
    const void* hit = memmem(base + from, lower.size() - from, needle.data(), needle.size());
    if (!hit) return;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - base);
    marks[LineOf(starts, at)] = 1;
    from = at + 1;
  }
}

// The tags a line holds: bit 0 opens the header, 1 closes it, 2 opens the footer, 3 closes it.
uint8_t TagsOf(std::string_view line) {
  uint8_t tags = 0;
  size_t from = 0;
  for (;;) {
    const size_t lt = line.find('<', from);
    if (lt == std::string_view::npos) return tags;
    from = lt + 1;
    if (lt == 0 || line[lt - 1] != '\'') continue;
    const std::string_view rest = line.substr(lt + 1);
    auto starts = [&](std::string_view lower) {
      return rest.size() >= lower.size() && EqualsNoCase(rest.substr(0, lower.size()), lower);
    };
    if (starts("errheader>")) tags |= 1;
    if (starts("/errheader>")) tags |= 2;
    if (starts("errfooter>")) tags |= 4;
    if (starts("/errfooter>")) tags |= 8;
  }
}

// ---------------------------------------------------------------------------------------------
// Jumps.

// Feeds the statements that hold a marked line to `onJump` (each jump of them, once); false
// from onJump stops the walk and makes the answer true.
template <class Lines, class OnJump>
bool AnyJump(const Lines& lineAt, size_t count, const std::vector<uint8_t>& marks,
             OnJump&& onJump) {
  // For each marked line, the walk goes back to the first line of its statement and scans with a
  // fresh JumpScanner until the statement, and any comment continued over the lines, ends past the
  // marked line. A true answer from onJump ends the walk with true, and false goes on.
  auto& jumps = Work().jumps;
  size_t i = 0;
  while (i < count) {
    if (!marks[i]) {
      ++i;
      continue;
    }
    size_t first = i;
    while (first > 0 && IsContinued(lineAt(first - 1)))
      --first;
    errscan::JumpScanner scanner;
    size_t k = first;
    for (;;) {
      jumps.clear();
      const std::string_view line = lineAt(k);
      scanner.Line(line, jumps);
      for (const errscan::Jump& j : jumps)
        if (onJump(j)) return true;
      ++k;
      // The scan goes on through continued lines and continued comments. Setting i to k afterwards
      // means marked lines inside a statement already read are skipped, so each statement is read
      // once.
      if (k >= count || (!scanner.Continued() && !scanner.InComment() && k > i)) break;
    }
    i = k;
  }
  return false;
}

// Marks the lines of `lower` that may hold a jump: GoTo, GoSub, Resume, or a line number
// after Then or Else.
void MarkJumpKeywordLines(const std::string& lower, const std::vector<uint32_t>& starts,
                          std::vector<uint8_t>& marks) {
  // "goto" also matches inside "on error goto"; the scanner decides what is a jump.
  for (std::string_view word : {"goto", "gosub", "resume"})
    MarkLinesHolding(lower, word, starts, marks);
  // Catches a bare line number as the target, as in "if a then 20": blanks after "then " are
  // skipped and a digit must follow. "then x" is not marked.
  for (std::string_view word : {"then ", "else "}) {
    size_t from = 0;
    for (;;) {
      const size_t at = lower.find(word, from);
      if (at == std::string::npos) break;
      size_t k = at + word.size();
      while (k < lower.size() && IsBlank(lower[k]))
        ++k;
      if (k < lower.size() && IsDigit(static_cast<unsigned char>(lower[k])))
        marks[LineOf(starts, at)] = 1;
      from = at + 1;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The cleaning, shared by the removal and the insertion.

enum class CleanFor { kRemoval, kInsertion };

struct Cleaned {
  // Reason kNo means the cleaning went through; any other reason leaves text empty, and the caller
  // keeps the original.
  Outcome outcome;  // reason set: leave the procedure as it is
  // True once at least one non-blank line was written.
  bool any = false;
  std::string text;
  std::vector<std::pair<uint32_t, uint32_t>> lines;  // offset and length in text
  std::vector<std::string> labels;                   // defined by the cleaned lines
  std::vector<std::string> removedLabels;            // defined by the dropped blocks
  std::vector<std::string> onErrorTargets;  // names after "On Error GoTo " in cleaned lines
  std::string_view Line(size_t i) const {
    return std::string_view(text).substr(lines[i].first, lines[i].second);
  }
};

Cleaned Clean(std::string_view text, std::string_view label, CleanFor mode) {
  Cleaned r;
  Scratch& w = Work();
  SplitLines(text, w.lines, w.starts);
  const size_t n = w.lines.size();
  LowerInto(text, w.lower);

  // The End line stays, whatever the fences say.
  size_t endIndex = n;
  for (size_t i = n; i-- > 1;) {
    std::string_view s = w.lines[i];
    s.remove_prefix(NumberWidth(s));
    if (IsEndStatement(s)) {
      endIndex = i;
      break;
    }
  }

  // The fenced blocks. An opening fence without its closing fence below drops its own line.
  w.dropped.assign(n, 0);
  // A cheap test on the folded text before every line's tags are read.
  if (w.lower.find("'<err") != std::string::npos || w.lower.find("'</err") != std::string::npos) {
    std::vector<uint8_t> tags(n, 0);
    // An opening fence starts a block only when a closing fence of its kind stands on its own line
    // or below; otherwise only its own line is dropped.
    size_t lastCloseHeader = n, lastCloseFooter = n;
    for (size_t i = 0; i < n; ++i) {
      tags[i] = TagsOf(w.lines[i]);
      if (tags[i] & 2) lastCloseHeader = i;
      if (tags[i] & 8) lastCloseFooter = i;
    }
    bool inHeader = false, inFooter = false;
    for (size_t i = 0; i < n; ++i) {
      bool alone = false;
      if (tags[i] & 4) {
        if (lastCloseFooter != n && lastCloseFooter >= i)
          inFooter = true;
        else
          alone = true;
      }
      if (tags[i] & 1) {
        if (lastCloseHeader != n && lastCloseHeader >= i)
          inHeader = true;
        else
          alone = true;
      }
      w.dropped[i] = (inHeader || inFooter || alone) && i != endIndex && i != 0;
      if (tags[i] & 8) inFooter = false;
      if (tags[i] & 2) inHeader = false;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (!w.dropped[i]) continue;
    const std::string_view l = LabelAt(w.lines[i]);
    if (!l.empty()) r.removedLabels.emplace_back(l);
  }

  // Labels the kept lines define (before any change): they keep their jumps.
  std::vector<std::string_view> keptNames;
  {
    // Only the first line of a statement can define a label, and numeric labels are left out
    // because numbers are never turned back.
    bool continued = false;
    for (size_t i = 0; i < n; ++i) {
      if (w.dropped[i]) continue;
      if (!continued) {
        const std::string_view l = LabelAt(w.lines[i]);
        if (!l.empty() && !IsNumberText(l)) keptNames.push_back(l);
      }
      continued = IsContinued(w.lines[i]);
    }
  }
  // The labels whose "On Error GoTo" statements are turned back.
  std::vector<std::string_view> turnBack;
  // The removal's own label is turned back unless kept code defines it; the insertion passes an
  // empty label.
  if (!label.empty() && !ContainsLabel(keptNames, label)) turnBack.push_back(label);
  for (const std::string& l : r.removedLabels)
    if (!IsNumberText(l) && !ContainsLabel(keptNames, l) && !ContainsLabel(turnBack, l))
      turnBack.emplace_back(l);

  // One pass over the kept lines: label rewrite, line numbers, roles, common indent.
  w.kept.clear();
  w.rewritten.clear();
  // A cheap whole-text test before each line is searched.
  const bool hasOnError = text.find(errscan::kOnErrorGoTo) != std::string_view::npos;
  int32_t commonIndent = kNoIndent;
  bool definesNumbers = false;
  bool continued = false, commentGoesOn = false;
  for (size_t i = 0; i < n; ++i) {
    if (w.dropped[i]) continue;
    KeptLine k{};
    k.source = static_cast<uint32_t>(i);
    k.s = w.lines[i];
    k.statementStart = !continued;
    const bool inComment = commentGoesOn;
    const bool lineContinued = IsContinued(k.s);
    // The line is continued and has a comment start before its end, so the next line lies inside
    // that comment; FindOnErrorGoTo and CommentStart need this.
    k.commentGoesOn = lineContinued && errscan::CommentStart(k.s, inComment) < k.s.size();
    if (hasOnError && k.s.find(errscan::kOnErrorGoTo) != std::string_view::npos) {
      w.targets.clear();
      errscan::FindOnErrorGoTo(k.s, inComment, w.targets);
      std::string changed;
      size_t copied = 0;
      // A target named in turnBack becomes "0", so "On Error GoTo ErrH" with ErrH in turnBack
      // becomes "On Error GoTo 0". Each target, changed or not, is recorded for the insertion's
      // label checks.
      for (const errscan::OnErrorTarget& t : w.targets) {
        const std::string_view name = k.s.substr(t.at, t.length);
        if (!turnBack.empty() && ContainsLabel(turnBack, name)) {
          changed.append(k.s.substr(copied, t.at - copied));
          changed += '0';
          copied = t.at + t.length;
          r.onErrorTargets.emplace_back("0");
        } else {
          r.onErrorTargets.emplace_back(name);
        }
      }
      // copied is above 0 only after a replacement; an unchanged line keeps its view into text.
      if (copied > 0) {
        changed.append(k.s.substr(copied));
        w.rewritten.push_back(std::move(changed));
        k.s = w.rewritten.back();
      }
    }
    if (k.statementStart && i != 0) k.number = static_cast<uint32_t>(NumberWidth(k.s));
    // The number's width counts as indent: "10   x" has lead 5.
    k.lead = k.number + static_cast<uint32_t>(LeadingSpaces(k.s, k.number));
    k.blank = IsBlankLine(k.s);
    const std::string_view rest = k.s.substr(k.number);
    bool fixed = i == 0;
    if (k.statementStart && !k.blank) {
      const std::string_view l = LabelAt(rest);
      // A line number or a numeric label means jumps to numbers must be looked for below.
      if (k.number > 0 || (!l.empty() && IsNumberText(l))) definesNumbers = true;
      if (!l.empty() && i != 0) r.labels.emplace_back(l);
      if (IsLabelLine(rest) || IsEndStatement(rest)) fixed = true;
    }
    k.movable = !fixed;
    // With movable lines of lead 4 and 8, commonIndent is 4, and they end up at columns 0 and 4.
    if (k.movable && !k.blank) commonIndent = std::min<int32_t>(commonIndent, k.lead);
    w.kept.push_back(k);
    continued = lineContinued;
    commentGoesOn = k.commentGoesOn;
  }

  auto keptLine = [&](size_t j) { return w.kept[j].s; };
  const size_t keptCount = w.kept.size();

  // A procedure that jumps to line numbers of its own keeps its numbers.
  if (definesNumbers) {
    std::vector<uint8_t> lineMarks(n, 0);
    MarkJumpKeywordLines(w.lower, w.starts, lineMarks);
    w.trigger.assign(keptCount, 0);
    bool any = false;
    for (size_t j = 0; j < keptCount; ++j) {
      if (lineMarks[w.kept[j].source]) {
        w.trigger[j] = 1;
        any = true;
      }
    }
    std::string number;
    if (any && AnyJump(keptLine, keptCount, w.trigger, [&](const errscan::Jump& j) {
          if (!j.numeric) return false;
          number = std::string(j.target);
          return true;
        })) {
      r.outcome = Outcome{Unchanged::kLineNumberJump, number};
      return r;
    }
  }

  // A removal that would leave a jump to a label of the removed blocks keeps them.
  if (mode == CleanFor::kRemoval) {
    std::vector<std::string_view> lost;
    for (const std::string& l : r.removedLabels)
      if (!ContainsLabel(keptNames, l) && !ContainsLabel(lost, l)) lost.emplace_back(l);
    if (!lost.empty()) {
      std::vector<uint8_t> lineMarks(n, 0);
      bool anyHigh = false;
      for (std::string_view l : lost) {
        // LowerAscii folds only ASCII, so a name with a byte of 0x80 or above cannot be trusted to
        // the byte search, and every kept line is scanned instead.
        if (HasHighByte(l)) anyHigh = true;
        MarkLinesHolding(w.lower, LowerAscii(l), w.starts, lineMarks);
      }
      w.trigger.assign(keptCount, 0);
      for (size_t j = 0; j < keptCount; ++j)
        w.trigger[j] = anyHigh || lineMarks[w.kept[j].source];
      std::string name;
      if (AnyJump(keptLine, keptCount, w.trigger, [&](const errscan::Jump& j) {
            if (j.numeric || !ContainsLabel(lost, j.target)) return false;
            name = std::string(j.target);
            return true;
          })) {
        r.outcome = Outcome{Unchanged::kJumpToRemovedLabel, name};
        return r;
      }
    }
  }

  // The remaining lines, the body moved left.
  size_t size = 0;
  for (const KeptLine& k : w.kept)
    if (!k.blank) size += k.s.size() + 2;
  r.text.reserve(size);
  const bool move = commonIndent != kNoIndent && commonIndent > 0;
  for (const KeptLine& k : w.kept) {
    if (k.blank) continue;
    if (r.any) r.text += kCrLf;
    r.any = true;
    const size_t at = r.text.size();
    // A movable line loses commonIndent spaces from its lead, number width included. Example: "10
    // x" with common indent 4 becomes "x", while the fixed "20 Lbl:" becomes "   Lbl:". Lines are
    // joined by CR LF with none at the end.
    if (move && k.movable && k.lead >= static_cast<uint32_t>(commonIndent)) {
      r.text.append(k.lead - commonIndent, ' ');
      r.text.append(k.s.substr(k.lead));
    } else {
      r.text.append(k.number, ' ');
      r.text.append(k.s.substr(k.number));
    }
    r.lines.emplace_back(static_cast<uint32_t>(at), static_cast<uint32_t>(r.text.size() - at));
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// The insertion's pieces.

bool Defines(const std::vector<std::string>& labels, std::string_view name) {
  return ContainsLabel(labels, name);
}

// Reads the lines a block defines labels on; a block ending in CR LF yields one final empty piece,
// which defines none.
void LabelsOfBlock(std::string_view block, std::vector<std::string>& out) {
  size_t start = 0;
  while (start <= block.size()) {
    size_t end = block.find(kCrLf, start);
    if (end == std::string_view::npos) end = block.size();
    const std::string_view l = LabelAt(block.substr(start, end - start));
    if (!l.empty()) out.emplace_back(l);
    start = end + 2;
  }
}

size_t DecimalWidth(int64_t v) {
  // Counts the sign too: -5 gives 2.
  return std::to_string(v).size();
}

// A block around its expanded text; the fences only when the text (before expansion) is not
// empty.
std::string Fence(const std::string& expanded, bool plainEmpty, const std::string& indent,
                  std::string_view openTag, std::string_view closeTag) {
  // The indent goes before the tags only, not before the expanded lines. The expanded text is
  // always followed by CR LF, so what follows the block starts on a new line.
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

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string DropFinalParagraphMark(std::string text) {
  // Removes one trailing CR LF only.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
    text.resize(text.size() - 2);
  return text;
}

std::string RtfToPlainText(const std::string& rtf) {
  return DropFinalParagraphMark(forms::ReadRtf(rtf).text);
}

bool IsLabelLine(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  const Words w = FirstWords(t);
  // "Retry: x = 1" is a label line by its first word alone; otherwise errscan's LabelAt decides.
  if (!w.w1.empty() && w.w1.back() == ':') return true;
  return !LabelAt(t).empty();
}

// Classifies a statement by its first line. afterSelectCase carries over between calls: "Select
// Case x" sets it, the next Case is then Unnumbered and clears it, and a later Case is Numbered
// again.
int32_t ReturnTypeProcessing(std::string_view line, bool& afterSelectCase) {
  const std::string_view t = TrimBlanks(line);
  // A directive takes no number: "10 #If" does not compile.
  if (!t.empty() && t[0] == '#') return kClassUnnumbered;
  if (IsLabelLine(t)) return kClassLabel;
  const Words w = FirstWords(t);
  const std::string_view w1 = w.w1;
  int32_t cls;
  if (Is(w1, "function") || Is(w1, "sub") || Is(w1, "property")) {
    cls = kClassDeclaration;
  } else if (Is(w1, "dim") || Is(w1, "redim") || Is(w1, "on") || Is(w1, "const") ||
             Is(w1, "else") || Is(w1, "next")) {
    cls = kClassUnnumbered;
  } else if (Is(w1, "case")) {
    cls = afterSelectCase ? kClassUnnumbered : kClassNumbered;
    afterSelectCase = false;
  } else if (Is(w1, "rem") && afterSelectCase) {
    // Between Select Case and its first Case only comments may stand, and no line number.
    cls = kClassUnnumbered;
  } else {
    cls = (!w1.empty() && w1[0] == '\'') ? kClassUnnumbered : kClassNumbered;
  }
  // Only a Numbered statement with a second word is looked at again.
  if (cls != kClassNumbered || !w.hasSecond) return cls;
  const std::string_view w2 = w.w2;
  // End Sub, Function or Property is the End class, End If, With or Select takes no number, and
  // any other End stays Numbered.
  if (Is(w1, "end")) {
    if (Is(w2, "function") || Is(w2, "sub") || Is(w2, "property")) return kClassEnd;
    if (Is(w2, "if") || Is(w2, "with") || Is(w2, "select")) return kClassUnnumbered;
    return cls;
  }
  const bool modifier = Is(w1, "private") || Is(w1, "public") || Is(w1, "friend");
  if (modifier || Is(w1, "static")) {
    // "Private _" counts as a declaration whose keyword stands on the next line.
    if (Is(w2, "function") || Is(w2, "sub") || Is(w2, "property") || w2 == "_") {
      return kClassDeclaration;
    }
    // Covers "Private Static Sub" and the like, where the keyword is the third word.
    if (modifier && Is(w2, "static")) return kClassDeclaration;
    return cls;
  }
  if (Is(w1, "select") && Is(w2, "case")) afterSelectCase = true;
  return cls;
}

std::string GetMemberType(std::string_view text) {
  // The declaration statement: the first line and the lines it continues over.
  size_t end = 0;
  // end stops at the CR LF after the first line that is not continued, so the whole declaration
  // statement is taken.
  for (;;) {
    const size_t br = text.find(kCrLf, end);
    const std::string_view line =
        text.substr(end, br == std::string_view::npos ? text.npos : br - end);
    if (br == std::string_view::npos || !IsContinued(line)) {
      end = br == std::string_view::npos ? text.size() : br;
      break;
    }
    end = br + 2;
  }
  std::string joined = mFunctions::JoinContinuedLines(std::string(text.substr(0, end)));
  // Only the joined statement's first line is read, at most 100 bytes of it.
  joined = joined.substr(0, joined.find(kCrLf));
  if (joined.size() > 100) joined.resize(100);

  std::string_view rest = joined;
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
  // Any number of modifiers is skipped before the keyword.
  while (Is(word, "public") || Is(word, "private") || Is(word, "friend") || Is(word, "static"))
    word = next();
  // "Sub X(" or "Sub X" : the keyword stands alone before the name.
  if (Is(word, "sub")) return "Sub";
  if (Is(word, "function")) return "Function";
  if (Is(word, "property")) {
    const std::string_view kind = next();
    // A Property is reported only with Get, Let or Set after it; anything else gives an empty
    // type.
    if (Is(kind, "get") || Is(kind, "let") || Is(kind, "set")) return "Property";
  }
  return "";
}

// "10 x" becomes "   x", and when counts is set and the line is not blank, commonIndent falls to
// its leading spaces, here 3.
std::string ModifyWorkString(std::string_view line, int32_t& commonIndent, bool counts) {
  const size_t number = NumberWidth(line);
  std::string out(number, ' ');
  out.append(line.substr(number));
  if (counts && !IsBlankLine(out))
    commonIndent = std::min<int32_t>(commonIndent, static_cast<int32_t>(LeadingSpaces(out)));
  return out;
}

std::optional<std::vector<std::string>> DeleteNullLinesAndMoveText(
    const std::vector<std::string>& lines, int32_t commonIndent, const std::vector<bool>& movable) {
  std::vector<std::string> out;
  // No prefix when the indent is 0 or still the starting value, so nothing is moved.
  const std::string prefix(commonIndent > 0 && commonIndent != kNoIndent ? commonIndent : 0, ' ');
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (IsBlankLine(l)) continue;
    // Only lines marked movable that start with the whole prefix lose it; blank lines are dropped.
    // The result is nullopt when no line remains.
    const bool move = !prefix.empty() && i < movable.size() && movable[i];
    if (move && l.compare(0, prefix.size(), prefix) == 0 && l.size() >= prefix.size())
      out.push_back(l.substr(prefix.size()));
    else
      out.push_back(l);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::string DescribeOutcome(const Outcome& o) {
  // kNo describes nothing and gives an empty string.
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
  // A label that is not a name is ignored, so no "On Error GoTo" target is turned back for it.
  const std::string_view name = IsName(label) ? label : std::string_view();
  Cleaned c = Clean(text, name, CleanFor::kRemoval);
  if (outcome) *outcome = c.outcome;
  // On a refusal the original text comes back with the reason in outcome; outcome may be null.
  if (c.outcome.reason != Unchanged::kNo) return std::string(text);
  // nullopt means no non-blank line would remain.
  if (!c.any) return std::nullopt;
  return std::move(c.text);
}

PreparedScheme PrepareScheme(const ErrorHandlerSchemeRecord& record, const RtfToText& convert) {
  PreparedScheme p;
  p.record = record;
  // Without a converter, RtfToPlainText is used.
  p.header = convert ? convert(record.Header) : RtfToPlainText(record.Header);
  p.footer = convert ? convert(record.Footer) : RtfToPlainText(record.Footer);
  return p;
}

std::string BuildBlock(const std::string& plain, const std::string& indent,
                       const mFunctions::PlaceholderValues& values, std::string_view openTag,
                       std::string_view closeTag) {
  // Whether the fences are written is decided by the text before expansion, so a text that expands
  // to nothing still gets its fences.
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
  // No label unless ChangeError is set and LabelNameError is not empty; otherwise the name is
  // expanded with the placeholder values.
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

  // Clean runs with no label, so no target is turned back; the old blocks are dropped before the
  // new ones go in.
  Cleaned c = Clean(text, "", CleanFor::kInsertion);
  // The type is read from the original text and is given to the placeholders as memberType.
  result.memberType = GetMemberType(text);
  mFunctions::PlaceholderValues v = values;
  v.memberType = result.memberType;
  const std::string label = scheme ? SchemeLabel(scheme->record, v) : std::string();
  // A refusal from the cleaning returns the original text with its reason.
  if (c.outcome.reason != Unchanged::kNo) return unchanged(c.outcome.reason, c.outcome.label);
  // Nothing non-blank is left: the result has an empty text and no reason.
  if (!c.any) return result;
  // Without a scheme, the result is the cleaned text alone.
  if (!scheme) {
    result.text = std::move(c.text);
    return result;
  }
  if (!label.empty() && !IsName(label)) return unchanged(Unchanged::kBadLabel, label);

  // Classes, and where the blocks go.
  const size_t count = c.lines.size();
  std::vector<int32_t> cls(count, kClassUnnumbered);
  std::vector<uint8_t> statementStart(count, 0), continuedLine(count, 0), inComment(count, 0);
  bool afterSelectCase = false, previousContinued = false, commentGoesOn = false;
  bool endSeen = false, misplaced = false;
  size_t endLine = count;
  int32_t current = kClassUnnumbered;
  // Continuation lines take the class of their statement's first line, so a continued declaration
  // carries the header after its last line.
  for (size_t i = 0; i < count; ++i) {
    const std::string_view line = c.Line(i);
    continuedLine[i] = IsContinued(line);
    inComment[i] = commentGoesOn;
    commentGoesOn =
        continuedLine[i] && errscan::CommentStart(line, inComment[i] != 0) < line.size();
    if (!previousContinued) {
      statementStart[i] = 1;
      if (endSeen) {
        // After the End line nothing is numbered: a line number there does not compile.
        current = IsLabelLine(line) ? kClassLabel : kClassUnnumbered;
      } else {
        current = ReturnTypeProcessing(line, afterSelectCase);
        if ((current == kClassDeclaration) != (i == 0)) misplaced = true;
        if (current == kClassEnd) {
          endSeen = true;
          endLine = i;
        }
      }
    }
    cls[i] = current;
    previousContinued = continuedLine[i];
  }
  // Without an End line, or with a continued one, the footer has no place.
  if (misplaced || !endSeen || continuedLine[endLine])
    return unchanged(Unchanged::kNoPlaceForBlocks, "");

  // The blocks' texts and the labels they define.
  const std::string headerText = mFunctions::ExpandPlaceholders(scheme->header, v);
  const std::string footerText = mFunctions::ExpandPlaceholders(scheme->footer, v);
  std::vector<std::string> blockLabels;
  LabelsOfBlock(headerText, blockLabels);
  LabelsOfBlock(footerText, blockLabels);

  // The labels the insertion writes must be free.
  if (!label.empty() && Defines(c.labels, label)) return unchanged(Unchanged::kLabelTaken, label);
  for (const std::string& l : blockLabels)
    if (Defines(c.labels, l)) return unchanged(Unchanged::kLabelTaken, l);
  for (const std::string& t : c.onErrorTargets)
    if ((!label.empty() && EqualsText(t, label)) || Defines(blockLabels, t))
      return unchanged(Unchanged::kLabelTaken, t);
  // Kept code that already jumps to the scheme's label (GoTo, Resume and so on) refuses the
  // insertion too.
  if (!label.empty()) {
    std::vector<uint8_t> marks(count, 0);
    const std::string lowerLabel = LowerAscii(label);
    bool anyMark = false;
    for (size_t i = 0; i < count; ++i) {
      if (HasHighByte(label) || errscan::ContainsNoCase(c.Line(i), lowerLabel)) {
        marks[i] = 1;
        anyMark = true;
      }
    }
    if (anyMark &&
        AnyJump([&](size_t j) { return c.Line(j); }, count, marks,
                [&](const errscan::Jump& j) { return !j.numeric && EqualsText(j.target, label); }))
      return unchanged(Unchanged::kLabelTaken, label);
  }

  // The line numbers: never below 0, never one number twice, never a number that the procedure
  // or the blocks use as a label. A numbered-class line without a number is padded, and the
  // numbers stand in a column as wide as the widest of them.
  std::vector<int64_t> numbers(count, -1);
  size_t padWidth = 0;
  // Example: BaseNumber 10 and Step 10 over three statements give 10, 20 and 30, and padWidth is
  // 3. If 20 is a numeric label of the code or the blocks, that statement gets only the pad and
  // the next one gets 30.
  if (scheme->record.InsertLine) {
    int64_t number = scheme->record.BaseNumber;
    const int64_t step = scheme->record.Step;
    padWidth = DecimalWidth(number) + 1;
    std::vector<int64_t> taken;
    for (const std::vector<std::string>* list : {&c.labels, &blockLabels})
      for (const std::string& l : *list)
        if (IsNumberText(l) && l.size() < 12) taken.push_back(std::stoll(l));
    bool wroteOnce = false;
    size_t widest = 0;
    for (size_t i = 0; i < count; ++i) {
      if (!statementStart[i] || cls[i] != kClassNumbered) continue;
      if (number + step <= 0) continue;
      const bool isTaken = std::find(taken.begin(), taken.end(), number) != taken.end();
      // Negative numbers are never written, and a step of 0 writes its number once only.
      if (number >= 0 && !isTaken && !(step == 0 && wroteOnce)) {
        numbers[i] = number;
        widest = std::max(widest, DecimalWidth(number));
        wroteOnce = true;
      }
      number += step;
      // A number leaving the 32-bit range raises the VB overflow error.
      if (number > std::numeric_limits<int32_t>::max() ||
          number < std::numeric_limits<int32_t>::min())
        vb::Raise(vb::err::kOverflow);
    }
    // The column is one wider than the widest number written, and at least as wide as the base
    // number plus one.
    padWidth = std::max(padWidth, widest + 1);
  }
  // The pad indents the fences and every unnumbered line; the expanded block lines get no pad.
  const std::string pad(padWidth, ' ');
  const std::string header =
      Fence(headerText, scheme->header.empty(), pad, kHeaderOpen, kHeaderClose);
  const std::string footer =
      Fence(footerText, scheme->footer.empty(), pad, kFooterOpen, kFooterClose);

  // The new text.
  std::string out;
  out.reserve(c.text.size() + count * (padWidth + 1) + header.size() + footer.size() + 16);
  auto& targets = Work().targets;
  std::string changed;
  for (size_t i = 0; i < count; ++i) {
    std::string_view line = c.Line(i);
    // The cleaned lines' "On Error GoTo 0" statements point at the scheme's label: "On Error GoTo
    // 0" becomes "On Error GoTo ErrHandler" for label ErrHandler. This reverses the removal, which
    // turns the label back to 0. The exact-case find is only a first test, and FindOnErrorGoTo
    // confirms each target.
    if (!label.empty() && line.find("On Error GoTo 0") != std::string_view::npos) {
      targets.clear();
      errscan::FindOnErrorGoTo(line, inComment[i] != 0, targets);
      changed.clear();
      size_t copied = 0;
      for (const errscan::OnErrorTarget& t : targets) {
        if (line.substr(t.at, t.length) != "0") continue;
        changed.append(line.substr(copied, t.at - copied));
        changed += label;
        copied = t.at + t.length;
      }
      if (copied > 0) {
        changed.append(line.substr(copied));
        line = changed;
      }
    }
    if (i > 0) out += kCrLf;
    // The footer ends with CR LF, so the End line follows it on its own line.
    if (i == endLine) out += footer;
    // Statements of the label, declaration and End classes get neither number nor pad and stay at
    // column 0.
    if (!statementStart[i] || cls[i] == kClassUnnumbered) {
      out += pad;
    } else if (cls[i] == kClassNumbered) {
      if (numbers[i] >= 0) {
        const std::string digits = std::to_string(numbers[i]);
        out += digits;
        out.append(padWidth - digits.size(), ' ');
      } else {
        out += pad;
      }
    }
    out += line;
    // The header goes after the line that ends the declaration statement.
    if (cls[i] == kClassDeclaration && !continuedLine[i]) {
      out += kCrLf;
      out += header;
    }
  }

  // Labels that only the old blocks defined must not be left behind as jump targets.
  std::vector<std::string_view> lost;
  for (const std::string& l : c.removedLabels)
    if (!Defines(c.labels, l) && !Defines(blockLabels, l) && !ContainsLabel(lost, l))
      lost.emplace_back(l);
  // If the new text still jumps to a label only the dropped blocks defined, the original text is
  // kept and the label is named.
  if (!lost.empty()) {
    std::vector<std::string_view> outLines;
    std::vector<uint32_t> outStarts;
    SplitLines(out, outLines, outStarts);
    std::vector<uint8_t> marks(outLines.size(), 0);
    for (size_t i = 0; i < outLines.size(); ++i)
      for (std::string_view l : lost)
        if (HasHighByte(l) || errscan::ContainsNoCase(outLines[i], LowerAscii(l))) marks[i] = 1;
    std::string name;
    if (AnyJump([&](size_t j) { return outLines[j]; }, outLines.size(), marks,
                [&](const errscan::Jump& j) {
                  if (j.numeric || !ContainsLabel(lost, j.target)) return false;
                  name = std::string(j.target);
                  return true;
                }))
      return unchanged(Unchanged::kJumpToRemovedLabel, name);
  }

  result.text = std::move(out);
  return result;
}

}  // namespace zazav::mInsertErrorHandlerCode
