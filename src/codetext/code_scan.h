#pragma once

// What the error-handler engine needs to know of VB code beyond layout: the labels a line
// defines, the labels and line numbers that statements jump to, where string literals and
// comments lie, and the "On Error GoTo <label>" statements. Pure functions over ANSI text; no
// error service, settings or IDE.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zazav::errscan {

// A byte of a VB name: ASCII letters and digits, "_", and the letters of the code page. Read
// from a table: names are scanned on every line.
inline constexpr auto kNameBytes = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
  return t;
}();
inline bool IsNameByte(unsigned char c) {
  return kNameBytes[c];
}
// The first byte of a name: a letter, or any byte above ASCII (a letter of the code page).
inline bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}
inline bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
// The label a line defines at its start (after leading spaces and tabs): a line number (digits
// followed by a blank, ":" or the line's end), or the label the line opens with as the formatter
// reads it (fmt::LineLabel) when that is a name. Empty when the line defines none.
std::string_view LabelAt(std::string_view line);

// The line ends a statement that goes on in the next line: its last character, trailing spaces
// removed, is "_" after a blank, or the "_" stands alone (blanks before it aside). The engine's
// one reading of a continuation: a line read with or without its leading blanks, a line number
// or the padding the insertion writes, reads alike.
bool IsContinued(std::string_view line);

// Where the code of a line ends and its comment begins (an apostrophe outside a string literal,
// or Rem as a statement); the line's length when it has no comment. A line that continues a
// comment is all comment (0).
size_t CommentStart(std::string_view line, bool continuesComment);
// True when `pos` lies inside a string literal of the line's code.
bool InsideString(std::string_view line, size_t pos, bool continuesComment);

// One jump of a statement: the label or line number after GoTo, GoSub (On ... GoTo/GoSub lists
// included), Resume, or a line number after Then or Else.
struct Jump {
  std::string_view target;
  bool numeric = false;  // a line number (digits), other than 0
};

// Walks the lines of a procedure in order and gives the jumps of their code. Lines are fed one
// by one; continued statements and continued comments carry over.
class JumpScanner {
 public:
  // `out` receives the jumps of the line (targets are views into `line`).
  void Line(std::string_view line, std::vector<Jump>& out);
  // The next line continues a comment (a comment line that ends with "_").
  bool InComment() const { return inComment_; }
  // The next line continues a statement.
  bool Continued() const { return continued_; }

 private:
  enum Pending : uint8_t { kNone, kListTarget, kListComma, kResume, kThenElse };
  struct Walk;  // where the walk over one line stands
  void EndComment(bool continuedLine);
  void Digits(Walk& w, std::vector<Jump>& out);
  // False when the name opens a comment (Rem).
  bool Name(Walk& w, std::vector<Jump>& out);
  Pending pending_ = kNone;
  bool continued_ = false;
  bool inComment_ = false;
};

// The "On Error GoTo <name>" statements of a line outside string literals (code and comments
// alike): keywords in this exact case, the name as a whole name. Gives the offset of each name
// and its length.
struct OnErrorTarget {
  size_t at;
  size_t length;
};
void FindOnErrorGoTo(std::string_view line, bool continuesComment, std::vector<OnErrorTarget>& out);
// The same for the names that `wanted` accepts: only they are checked for a string literal
// around them.
template <class Wanted>
void FindOnErrorGoTo(std::string_view line, bool continuesComment, std::vector<OnErrorTarget>& out,
                     Wanted&& wanted);

inline constexpr std::string_view kOnErrorGoTo = "On Error GoTo ";

// Keeps, of the targets from `from` on (in the order of the line), those in the line's code:
// the engine rewrites code, never a comment, which is the user's own text.
void KeepCodeTargets(std::string_view line, bool continuesComment, std::vector<OnErrorTarget>& out,
                     size_t from = 0);

template <class Wanted>
void FindOnErrorGoTo(std::string_view line, bool continuesComment, std::vector<OnErrorTarget>& out,
                     Wanted&& wanted) {
  size_t from = 0;
  for (;;) {
    const size_t at = line.find(kOnErrorGoTo, from);
    if (at == std::string_view::npos) return;
    from = at + 1;
    if (at > 0 && IsNameByte(static_cast<unsigned char>(line[at - 1]))) continue;
    const size_t nameAt = at + kOnErrorGoTo.size();
    size_t nameEnd = nameAt;
    while (nameEnd < line.size() && IsNameByte(static_cast<unsigned char>(line[nameEnd])))
      ++nameEnd;
    if (nameEnd == nameAt) continue;
    if (!wanted(line.substr(nameAt, nameEnd - nameAt))) continue;
    if (InsideString(line, at, continuesComment)) continue;
    out.push_back(OnErrorTarget{nameAt, nameEnd - nameAt});
  }
}

}  // namespace zazav::errscan
