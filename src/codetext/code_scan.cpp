#include "codetext/code_scan.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "codetext/format_core.h"
#include "platform/vb/text_search.h"

namespace zazav::errscan {

namespace {

size_t NameEnd(std::string_view s, size_t i) {
  while (i < s.size() && IsNameByte(static_cast<unsigned char>(s[i])))
    ++i;
  return i;
}

size_t DigitsEnd(std::string_view s, size_t i) {
  while (i < s.size() && IsDigit(static_cast<unsigned char>(s[i])))
    ++i;
  return i;
}

// The end of a string literal that opens at i (a doubled quote stays inside); the line's end
// when it is not closed.
size_t StringEnd(std::string_view s, size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] != '"') continue;
    if (i + 1 < s.size() && s[i + 1] == '"') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return s.size();
}

bool AllZeros(std::string_view digits) {
  for (char c : digits)
    if (c != '0') return false;
  return true;
}

// Walks the code of a line up to `stop`: where the comment begins (npos when none before stop),
// and whether stop lies inside a string literal.
struct CodeWalk {
  size_t comment = std::string_view::npos;
  bool inString = false;
};

CodeWalk WalkCode(std::string_view s, size_t stop) {
  CodeWalk w;
  bool statementStart = true;
  bool firstToken = true;
  size_t i = 0;
  while (i < s.size() && i <= stop) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (IsBlank(static_cast<char>(c))) {
      ++i;
      continue;
    }
    if (c == '"') {
      const size_t end = StringEnd(s, i);
      if (stop > i && stop < end) {
        w.inString = true;
        return w;
      }
      i = end;
      statementStart = firstToken = false;
      continue;
    }
    if (c == '\'') {
      w.comment = i;
      return w;
    }
    if (c == ':') {
      statementStart = true;
      firstToken = false;
      ++i;
      continue;
    }
    if (IsDigit(c)) {
      const size_t end = NameEnd(s, i);
      // A line number keeps the statement's start: "10 Rem ..." is a comment.
      if (!(firstToken && DigitsEnd(s, i) == end)) statementStart = false;
      firstToken = false;
      i = end;
      continue;
    }
    if (IsNameStart(c)) {
      const size_t end = NameEnd(s, i);
      if (statementStart && vb::SameTextAscii(s.substr(i, end - i), "rem")) {
        w.comment = i;
        return w;
      }
      statementStart = firstToken = false;
      i = end;
      continue;
    }
    statementStart = firstToken = false;
    ++i;
  }
  return w;
}

bool IsKeyword(std::string_view name, std::string_view lower) {
  return vb::SameTextAscii(name, lower);
}

}  // namespace

std::string_view LabelAt(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i]))
    ++i;
  if (i == line.size()) return {};
  const auto c = static_cast<unsigned char>(line[i]);
  if (IsDigit(c)) {
    const size_t end = DigitsEnd(line, i);
    if (end == line.size() || IsBlank(line[end]) || line[end] == ':')
      return line.substr(i, end - i);
    return {};
  }
  if (!IsNameStart(c)) return {};
  std::string_view label = fmt::LineLabel(line.substr(i));
  while (!label.empty() && IsBlank(label.back()))
    label.remove_suffix(1);
  return NameEnd(label, 0) == label.size() ? label : std::string_view();
}

bool IsContinued(std::string_view line) {
  size_t n = line.size();
  while (n > 0 && line[n - 1] == ' ')
    --n;
  // VB reads "_" as the continuation mark only after a blank: "x = my_" ends its statement. A
  // "_" alone is no name: on a continued line it follows the blank that the join puts before it.
  return n > 0 && line[n - 1] == '_' && (n == 1 || IsBlank(line[n - 2]));
}

size_t CommentStart(std::string_view line, bool continuesComment) {
  if (continuesComment) return 0;
  // A comment needs an apostrophe or Rem: most lines hold neither, and need no walk.
  if (line.find('\'') == std::string_view::npos &&
      vb::FindNoCaseAscii(line, "rem") == std::string_view::npos)
    return line.size();
  const CodeWalk w = WalkCode(line, line.size());
  return w.comment == std::string_view::npos ? line.size() : w.comment;
}

bool InsideString(std::string_view line, size_t pos, bool continuesComment) {
  if (continuesComment) return false;
  // Only a quote before `pos` can open a literal around it.
  if (line.substr(0, pos).find('"') == std::string_view::npos) return false;
  const CodeWalk w = WalkCode(line, pos);
  return w.inString && (w.comment == std::string_view::npos || w.comment > pos);
}

struct JumpScanner::Walk {
  std::string_view s;
  size_t i = 0;
  bool statementStart = false;
  bool firstToken = false;
};

void JumpScanner::EndComment(bool continuedLine) {
  inComment_ = continuedLine;
  continued_ = false;
  pending_ = kNone;
}

void JumpScanner::Digits(Walk& w, std::vector<Jump>& out) {
  const size_t end = NameEnd(w.s, w.i);
  const bool digits = DigitsEnd(w.s, w.i) == end;
  const std::string_view token = w.s.substr(w.i, end - w.i);
  w.i = end;
  if (w.firstToken && w.statementStart && digits) {  // the line's number
    w.firstToken = false;
    return;
  }
  if (digits && (pending_ == kListTarget || pending_ == kResume || pending_ == kThenElse)) {
    if (!AllZeros(token)) out.push_back(Jump{token, true});
    pending_ = pending_ == kListTarget ? kListComma : kNone;
  } else {
    pending_ = kNone;
  }
  w.statementStart = w.firstToken = false;
}

bool JumpScanner::Name(Walk& w, std::vector<Jump>& out) {
  const std::string_view s = w.s;
  const size_t i = NameEnd(s, w.i);
  const std::string_view name = s.substr(w.i, i - w.i);
  w.i = i;
  if (w.statementStart && IsKeyword(name, "rem")) return false;
  // A label needs no reading here: the colon after it starts the next statement, as any colon
  // does, and a keyword before one ("Resume:") has nothing to jump to.
  w.statementStart = w.firstToken = false;
  if (pending_ == kListTarget) {
    out.push_back(Jump{name, false});
    pending_ = kListComma;
  } else if (pending_ == kResume) {
    if (!IsKeyword(name, "next")) out.push_back(Jump{name, false});
    pending_ = kNone;
  } else if (IsKeyword(name, "goto") || IsKeyword(name, "gosub")) {
    pending_ = kListTarget;
  } else if (IsKeyword(name, "then") || IsKeyword(name, "else")) {
    pending_ = kThenElse;
  } else if (IsKeyword(name, "resume")) {
    pending_ = kResume;
  } else {
    pending_ = kNone;
  }
  return true;
}

void JumpScanner::Line(std::string_view s, std::vector<Jump>& out) {
  const bool continuedLine = IsContinued(s);
  if (inComment_) {
    EndComment(continuedLine);
    return;
  }
  Walk w{s, 0, !continued_, !continued_};
  const size_t n = s.size();
  while (w.i < n) {
    const auto c = static_cast<unsigned char>(s[w.i]);
    if (IsBlank(static_cast<char>(c))) {
      ++w.i;
    } else if (c == '"') {
      w.i = StringEnd(s, w.i);
      pending_ = kNone;
      w.statementStart = w.firstToken = false;
    } else if (c == '\'') {
      EndComment(continuedLine);
      return;
    } else if (c == ':') {
      // ":=" names an argument; a lone ":" starts the next statement.
      const bool assign = w.i + 1 < n && s[w.i + 1] == '=';
      w.statementStart = w.statementStart || !assign;
      w.i += assign ? 2 : 1;
      pending_ = kNone;
      w.firstToken = false;
    } else if (c == ',') {
      pending_ = pending_ == kListComma ? kListTarget : kNone;
      ++w.i;
    } else if (IsDigit(c)) {
      Digits(w, out);
    } else if (IsNameStart(c)) {
      if (!Name(w, out)) {
        EndComment(continuedLine);
        return;
      }
    } else if (c == '_' && s.find_first_not_of(' ', w.i + 1) == std::string_view::npos) {
      break;  // the continuation mark
    } else {
      pending_ = kNone;
      w.statementStart = w.firstToken = false;
      ++w.i;
    }
  }
  inComment_ = false;
  continued_ = continuedLine;
  if (!continuedLine) pending_ = kNone;
}

void KeepCodeTargets(std::string_view line, bool continuesComment, std::vector<OnErrorTarget>& out,
                     size_t from) {
  if (out.size() <= from) return;
  const size_t comment = CommentStart(line, continuesComment);
  while (out.size() > from && out.back().at >= comment)
    out.pop_back();
}

void FindOnErrorGoTo(std::string_view line, bool continuesComment,
                     std::vector<OnErrorTarget>& out) {
  FindOnErrorGoTo(line, continuesComment, out, [](std::string_view) { return true; });
}

}  // namespace zazav::errscan
