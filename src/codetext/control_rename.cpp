#include "codetext/control_rename.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "codetext/code_scan.h"
#include "codetext/format_core.h"
#include "platform/vb/names.h"
#include "platform/vb/text_search.h"

namespace zazav::mControlName {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// A character that can continue an identifier: a letter (the code page's letters above 127
// too), a digit or "_".
bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

// Where `needle` starts in `text`, every place, overlapping ones included. A module's text is
// full of the first letter of its control names, so the search looks for the whole needle.
std::vector<size_t> FindAll(const std::string& text, std::string_view needle) {
  std::vector<size_t> found;
  if (needle.empty()) return found;
  for (size_t at = vb::FindText(text, needle); at != std::string_view::npos;
       at = vb::FindText(text, needle, at + 1))
    found.push_back(at);
  return found;
}

bool IsName(std::string_view s) {
  for (char c : s)
    if (!IsNameChar(c)) return false;
  return true;
}

// The names whose members belong to another component: the project's other components, less the
// control's own old and new names (a qualifier spelled so is the control itself).
class OtherComponents {
 public:
  OtherComponents(const std::vector<std::string>& names, std::string_view oldName,
                  std::string_view newName) {
    for (const std::string& name : names)
      if (!name.empty() && !vb::SameText(name, oldName) && !vb::SameText(name, newName))
        names_.push_back(name);
  }

  // Whether `qualifier` is one of the names, compared without letter case.
  bool Names(std::string_view qualifier) const {
    for (std::string_view name : names_)
      if (name.size() == qualifier.size() && vb::SameText(name, qualifier)) return true;
    return false;
  }

  // Whether the name at `at` follows a dot whose qualifier, the identifier just before it, is
  // one of the names: frmB.Frame1 in frmA's code is frmB's control.
  bool Qualify(std::string_view text, size_t at) const {
    if (names_.empty() || at < 2 || text[at - 1] != '.') return false;
    const size_t end = at - 1;
    size_t start = end;
    while (start > 0 && IsNameChar(text[start - 1]))
      --start;
    return Names(std::string_view(text.data() + start, end - start));
  }

 private:
  std::vector<std::string_view> names_;
};

// ---------------------------------------------------------------------------------------------
// Where a name stands in code as a control: the statements of a module read one after the
// other, each with the member-access before every occurrence and the With blocks around it.

bool IsIdentifierStart(char c) {
  return errscan::IsNameStart(static_cast<unsigned char>(c));
}

// Whether `text` from `at` holds the keyword `word` followed by a blank or its end.
bool KeywordAt(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size() || !vb::SameTextAscii(text.substr(at, word.size()), word))
    return false;
  const size_t after = at + word.size();
  return after == text.size() || errscan::IsBlank(text[after]);
}

// A place where the name stands as the control: where the name starts in the module's text,
// and its line (from 1).
struct Occurrence {
  size_t at;
  int32_t line;
};

// How a name is read as the control.
enum class Reading {
  // As every name: alone, or as a member of anything but another component.
  kWhole,
  // Only where it plainly stands for the control: as a member of Me or of the form (in another
  // component's code, of one of the components), as such a member inside a With block, alone only
  // between brackets; and a member a statement calls (Me.Print "x") is the form's method. A word
  // VB reads as its own is read so: x.Close or Debug.Print is no control named Close or Print.
  kPlain,
  // So, and alone besides where a member follows it (Text.Text, Text(0).Top, Line!X) and after
  // With: a word VB takes as a name there, which none of its statements spells so.
  kPlainAndObject,
};

// The reading of a control's name in its form's own code, by the name and the name it changes
// into or from (`other`; itself for the warnings): a word VB may read as its own (On Error, Line
// Input, Exit Sub) is read plainly, and so, for the rename back to find the same places, is a name
// that changes into one. Where a member follows it, it is the control unless either name is a
// word VB never takes as a name (no Exit.Caption is code).
Reading ReadingOf(std::string_view name, std::string_view other) {
  if (!vb::IsLanguageWord(name) && !vb::IsLanguageWord(other)) return Reading::kWhole;
  if (vb::IsReservedWord(name) || vb::IsReservedWord(other)) return Reading::kPlain;
  return Reading::kPlainAndObject;
}

class NameFinder {
 public:
  NameFinder(std::string_view name, const std::vector<std::string>& components, bool qualified,
             std::string_view form, Reading reading)
      : name_(name),
        components_(components, name, {}),
        form_(form),
        qualified_(qualified),
        plain_(reading != Reading::kWhole),
        objects_(reading == Reading::kPlainAndObject) {}

  // One physical line's code (its comment and its continuation mark taken off), starting at
  // `textAt` of the module's text, line `number`; `continued` when the statement goes on in the
  // next line. Adds the places where the name stands as the control to `found`.
  void Piece(std::string_view code, size_t textAt, int32_t number, bool continued,
             std::vector<Occurrence>& found) {
    if (logical_.empty()) {
      const size_t first = code.find_first_not_of(" \t");
      if (first != std::string_view::npos && code[first] == '#') return;  // #If Text1 Then
    }
    pieces_.push_back({logical_.size(), textAt, number});
    logical_.append(code);
    logical_ += ' ';  // where the line broke, a blank
    if (continued) return;
    Statements(found);
    logical_.clear();
    pieces_.clear();
  }

 private:
  struct LinePiece {
    size_t at;      // where its code starts in the logical line
    size_t textAt;  // and in the module's text
    int32_t number;
  };
  // Whether a member, or a qualifier, spelled `qualifier` is this control ("" for an expression
  // that is no name): in the form's own code, unless another component's name qualifies it; in
  // another component's, only where the form's name does. Read plainly, only Me and the form's
  // name qualify it in its own code.
  bool Ours(std::string_view qualifier) const {
    if (plain_ && !qualified_)
      return vb::SameText(qualifier, "Me") || (!form_.empty() && vb::SameText(qualifier, form_));
    if (qualifier.empty()) return !qualified_;
    return components_.Names(qualifier) == qualified_;
  }

  // The statements of the logical line, split at ":" outside string literals (not ":=").
  void Statements(std::vector<Occurrence>& found) {
    const std::string_view s = logical_;
    size_t begin = 0;
    bool inString = false;
    size_t piece = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
      while (piece + 1 < pieces_.size() && pieces_[piece + 1].at <= i) {
        ++piece;
        inString = false;  // a literal ends with its line
      }
      if (i < s.size() && s[i] == '"') inString = !inString;
      if (i == s.size() || (!inString && s[i] == ':' && (i + 1 >= s.size() || s[i + 1] != '='))) {
        Statement(begin, i, found);
        begin = i + 1;
      }
    }
  }

  // The place in the module's text of position `at` of the logical line, and its line.
  Occurrence PlaceOf(size_t at) const {
    const auto after = std::upper_bound(pieces_.begin() + 1, pieces_.end(), at,
                                        [](size_t a, const LinePiece& p) { return a < p.at; });
    const LinePiece& piece = *std::prev(after);
    return {piece.textAt + (at - piece.at), piece.number};
  }

  void Statement(size_t begin, size_t end, std::vector<Occurrence>& found) {
    const std::string_view s(logical_.data(), end);
    size_t first = begin;
    while (first < end && errscan::IsBlank(s[first]))
      ++first;
    // A line number before the statement.
    if (first < end && errscan::IsDigit(static_cast<unsigned char>(s[first]))) {
      size_t after = first;
      while (after < end && errscan::IsDigit(static_cast<unsigned char>(s[after])))
        ++after;
      if (after == end || errscan::IsBlank(s[after])) {
        first = after;
        while (first < end && errscan::IsBlank(s[first]))
          ++first;
      }
    }
    for (size_t i = first; i < end;) {
      const char c = s[i];
      if (c == '"') {
        const size_t close = s.find('"', i + 1);
        i = close == std::string_view::npos ? end : close + 1;
        continue;
      }
      // A number with its type character, or &H and &O with their digits (not a & b, nor &Object,
      // which holds no octal digit).
      const unsigned char digit = i + 2 < end ? static_cast<unsigned char>(s[i + 2]) : 0;
      const bool based = c == '&' && i + 2 < end &&
                         (((s[i + 1] | 0x20) == 'h' && std::isxdigit(digit)) ||
                          ((s[i + 1] | 0x20) == 'o' && digit >= '0' && digit <= '7'));
      if (errscan::IsDigit(static_cast<unsigned char>(c)) || based) {
        i += based ? 2 : 1;
        while (i < end && errscan::IsNameByte(static_cast<unsigned char>(s[i])))
          ++i;
        continue;
      }
      size_t from = i, to = i;  // the name, its brackets included
      bool bracketed = false;
      if (c == '[') {
        const size_t close = s.find(']', i + 1);
        if (close == std::string_view::npos) break;
        to = close + 1;
        bracketed = true;
      } else if (IsIdentifierStart(c)) {
        while (to < end && errscan::IsNameByte(static_cast<unsigned char>(s[to])))
          ++to;
      } else {
        ++i;
        continue;
      }
      i = to;
      const std::string_view word =
          bracketed ? s.substr(from + 1, to - from - 2) : s.substr(from, to - from);
      if (word.size() == name_.size() && vb::SameText(word, name_) &&
          StandsForControl(s, first, from, to, bracketed))
        found.push_back(PlaceOf(bracketed ? from + 1 : from));
    }
    if (KeywordAt(s, first, "With")) {
      size_t target = first + 4, last = end;
      while (last > target && errscan::IsBlank(s[last - 1]))
        --last;
      with_.push_back(Ours(LastName(s.substr(target, last - target))));
    } else if (KeywordAt(s, first, "End")) {
      size_t what = first + 3;
      while (what < end && errscan::IsBlank(s[what]))
        ++what;
      if (KeywordAt(s, what, "With")) {
        if (!with_.empty()) with_.pop_back();
      } else if (KeywordAt(s, what, "Sub") || KeywordAt(s, what, "Function") ||
                 KeywordAt(s, what, "Property")) {
        with_.clear();  // a block left open ends with its procedure
      }
    }
  }

  // Whether the occurrence [from, to) of the name in statement s (from `first` on) stands for
  // this control.
  bool StandsForControl(std::string_view s, size_t first, size_t from, size_t to,
                        bool bracketed) const {
    // A named argument (Name:=) is the parameter's name.
    size_t after = to;
    while (after < s.size() && errscan::IsBlank(s[after]))
      ++after;
    if (s.substr(after, 2) == ":=") return false;
    size_t dot = from;
    while (dot > first && errscan::IsBlank(s[dot - 1]))
      --dot;
    if (dot == first || (s[dot - 1] != '.' && s[dot - 1] != '!')) {
      // Alone: a word of the language unless the brackets make it a name (Exit Sub), or a member
      // follows it, or it follows With.
      if (plain_ && !bracketed)
        return objects_ && !qualified_ && (IsObject(s, to) || WithTarget(s, first, from, to));
      return !qualified_;
    }
    --dot;
    // A statement that calls the member (Me.Print "x", .Line (0, 0)-(9, 9)) calls the form's
    // method: a control is read, not called.
    if (plain_ && Called(s, first, dot, to)) return false;
    // The member of what stands right before the dot or bang; a blank there makes it a member of
    // the With block's object (Call Foo .Text1, x = .Text1).
    if (dot > first &&
        (s[dot - 1] == ']' || errscan::IsNameByte(static_cast<unsigned char>(s[dot - 1]))))
      return Ours(LastName(s.substr(first, dot - first)));
    if (dot > first && s[dot - 1] == ')') return Ours({});
    if (with_.empty()) return Ours({});
    return with_.back();
  }

  // Whether a member follows the name that ends at `to`, right after it or after its index
  // (Text.Text, Text!F, Text(i + 1).Top).
  static bool IsObject(std::string_view s, size_t to) {
    if (to < s.size() && s[to] == '(') {
      int depth = 0;
      for (; to < s.size(); ++to) {
        if (s[to] == '"') {
          to = s.find('"', to + 1);
          if (to == std::string_view::npos) return false;
        } else if (s[to] == '(') {
          ++depth;
        } else if (s[to] == ')' && --depth == 0) {
          break;
        }
      }
      if (to == s.size()) return false;
      ++to;
    }
    return to + 1 < s.size() && (s[to] == '.' || s[to] == '!') &&
           (IsIdentifierStart(s[to + 1]) || s[to + 1] == '[');
  }

  // Whether the name [from, to) is the whole object of a With statement that starts at `first`.
  static bool WithTarget(std::string_view s, size_t first, size_t from, size_t to) {
    if (!KeywordAt(s, first, "With")) return false;
    size_t at = first + 4;
    while (at < from && errscan::IsBlank(s[at]))
      ++at;
    while (to < s.size() && errscan::IsBlank(s[to]))
      ++to;
    return at == from && to == s.size();
  }

  // Whether the member after the dot or bang at `dot`, which ends at `to`, is what a statement
  // calls: its object (Me, the form's name, or none inside a With block) starts the statement,
  // or follows its Then or Else, and a blank and no "=" follow the member, or nothing does.
  static bool Called(std::string_view s, size_t first, size_t dot, size_t to) {
    size_t object = dot;
    if (object > first && s[object - 1] == ']') {
      const size_t open = s.rfind('[', object - 1);
      object = open == std::string_view::npos || open < first ? first : open;
    } else {
      while (object > first && errscan::IsNameByte(static_cast<unsigned char>(s[object - 1])))
        --object;
    }
    size_t before = object;
    while (before > first && errscan::IsBlank(s[before - 1]))
      --before;
    if (before > first) {
      size_t word = before;
      while (word > first && errscan::IsNameByte(static_cast<unsigned char>(s[word - 1])))
        --word;
      const std::string_view w = s.substr(word, before - word);
      if ((word > first && !errscan::IsBlank(s[word - 1])) ||
          !(vb::SameTextAscii(w, "Then") || vb::SameTextAscii(w, "Else")))
        return false;
    }
    size_t after = to;
    while (after < s.size() && errscan::IsBlank(s[after]))
      ++after;
    return after == s.size() || (after > to && s[after] != '=');
  }

  // The name an expression ends in, without its brackets; "" when it ends otherwise.
  static std::string_view LastName(std::string_view e) {
    if (!e.empty() && e.back() == ']') {
      const size_t open = e.rfind('[');
      return open == std::string_view::npos ? std::string_view()
                                            : e.substr(open + 1, e.size() - open - 2);
    }
    size_t start = e.size();
    while (start > 0 && errscan::IsNameByte(static_cast<unsigned char>(e[start - 1])))
      --start;
    if (start == e.size() || !IsIdentifierStart(e[start])) return {};
    return e.substr(start);
  }

  std::string_view name_;
  OtherComponents components_;
  std::string_view form_;
  bool qualified_;
  bool plain_;
  bool objects_;         // read alone too where a member follows it, or With
  std::string logical_;  // the statement's lines so far, joined
  std::vector<LinePiece> pieces_;
  std::vector<bool> with_;  // the open With blocks: whether their members are this control's
};

// Where `name` stands as the control in the module's text, in order, read as NameFinder reads
// it.
std::vector<Occurrence> Occurrences(std::string_view text, std::string_view name,
                                    const std::vector<std::string>& components, bool qualified,
                                    std::string_view form, Reading reading) {
  std::vector<Occurrence> found;
  if (name.empty()) return found;
  NameFinder finder(name, components, qualified, form, reading);
  bool inComment = false;  // the line goes on with a comment of the line before
  int32_t number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t lineAt = start;
    start = end + 1;
    ++number;
    const bool continuesComment = inComment;
    const size_t comment = errscan::CommentStart(line, continuesComment);
    inComment = comment < line.size() && errscan::IsContinued(line);
    // A statement goes on in the next line when its code ends in " _"; a comment ends it.
    const bool continued = comment == line.size() && errscan::IsContinued(line);
    std::string_view code = line.substr(0, comment);
    if (continued) code.remove_suffix(code.size() - code.rfind('_'));
    finder.Piece(code, lineAt, number, continued, found);
  }
  return found;
}

// Renames the old name, in its own spelling, where it plainly stands for the control in code
// (Occurrences read plainly): a name VB reads as its own word elsewhere (Exit Sub, rs.Close) is
// changed nowhere else, and a rename back finds the same places.
std::string RenamePlainly(const std::string& text, const std::string& oldName,
                          const std::string& newName, const std::vector<std::string>& others,
                          std::string_view form) {
  std::string out;
  size_t copied = 0;
  for (const Occurrence& o :
       Occurrences(text, oldName, others, false, form, ReadingOf(oldName, newName))) {
    if (text.compare(o.at, oldName.size(), oldName) != 0) continue;
    if (out.empty()) out.reserve(text.size() + 64);
    out.append(text, copied, o.at - copied);
    out.append(newName);
    copied = o.at + oldName.size();
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

// Renames every event procedure of `events` whose part before its last "_" is `oldName`, as a
// whole identifier, in one pass over the occurrences of the old name. The renamed names are
// whole identifiers again and none of them is another name of the list, so one pass gives what
// renaming the procedures one after the other gives.
std::string RenameEventProcedures(const std::string& text, const std::string& oldName,
                                  const std::string& newName,
                                  const std::vector<std::string>& events,
                                  const OtherComponents& others) {
  std::vector<std::string_view> rests;  // "_Click" of oldName_Click
  for (const std::string& procedure : events) {
    const size_t underscore = procedure.rfind('_');
    if (underscore == oldName.size() && procedure.compare(0, underscore, oldName) == 0)
      rests.push_back(std::string_view(procedure).substr(underscore));
  }
  if (rests.empty()) return text;
  std::string out;
  size_t copied = 0;
  for (size_t at : FindAll(text, oldName)) {
    if (at < copied || (at > 0 && IsNameChar(text[at - 1])) || others.Qualify(text, at)) continue;
    size_t end = at + oldName.size();
    if (end >= text.size() || text[end] != '_') continue;
    const size_t restAt = end;
    while (end < text.size() && IsNameChar(text[end]))
      ++end;
    const std::string_view rest(text.data() + restAt, end - restAt);
    if (std::find(rests.begin(), rests.end(), rest) == rests.end()) continue;
    if (out.empty()) out.reserve(text.size() + 64);
    out.append(text, copied, at - copied);
    out.append(newName);
    out.append(rest);
    copied = end;
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

// Replaces every occurrence of `from` that no name character touches on either side and that
// no other component qualifies.
std::string ReplaceWholeName(const std::string& text, std::string_view from, std::string_view to,
                             const OtherComponents& others) {
  std::string out;
  size_t copied = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
    const size_t end = at + from.size();
    if ((at > 0 && IsNameChar(text[at - 1])) || (end < text.size() && IsNameChar(text[end])) ||
        others.Qualify(text, at))
      continue;
    if (out.empty()) out.reserve(text.size() + 64);
    out.append(text, copied, at - copied);
    out.append(to);
    copied = end;
    at = end - 1;
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

struct Pass {
  std::string_view before, after;
};
constexpr Pass kPasses[] = {
    {".", "."},        {" ", " "},       {".", " "}, {" ", "."}, {kLineBreak, kLineBreak},
    {" ", kLineBreak}, {".", kLineBreak}};

// The seven passes, each as VB's Replace of `before` + `from` + `after` by the same delimiters
// around `to`: left to right, each match going on after its own last delimiter, so two
// occurrences sharing a delimiter give one replacement. A pass can only match an occurrence of
// `from` that stood in the text before the first pass (a replaced name never holds `from`
// between delimiters unless it equals it), and delimiters are never replaced; so the occurrences
// are found once and the passes decide among them, in the text's own places. An occurrence
// another component qualifies is no occurrence: it takes no delimiter from its neighbours.
void ReplaceInPasses(std::string& text, std::string_view from, std::string_view to,
                     const OtherComponents& others) {
  std::vector<size_t> found = FindAll(text, from);
  std::erase_if(found, [&](size_t at) { return others.Qualify(text, at); });
  if (found.empty()) return;
  std::vector<char> replaced(found.size(), 0);
  size_t count = 0;
  for (const Pass& p : kPasses) {
    size_t fromHere = 0;  // a match must start here or later, its delimiter included
    for (size_t i = 0; i < found.size(); ++i) {
      const size_t at = found[i];
      if (replaced[i] || at < p.before.size()) continue;
      const size_t start = at - p.before.size();
      const size_t end = at + from.size();
      if (start < fromHere || text.compare(start, p.before.size(), p.before) != 0 ||
          text.compare(end, p.after.size(), p.after) != 0)
        continue;
      replaced[i] = 1;
      ++count;
      fromHere = end + p.after.size();
    }
  }
  if (count == 0) return;
  std::string out;
  out.reserve(text.size() + count * to.size());
  size_t copied = 0;
  for (size_t i = 0; i < found.size(); ++i) {
    if (!replaced[i]) continue;
    out.append(text, copied, found[i] - copied);
    out.append(to);
    copied = found[i] + from.size();
  }
  out.append(text, copied, std::string::npos);
  text.swap(out);
}

}  // namespace

std::string UpdateCodeNameText(const std::string& text, const std::string& oldName,
                               const std::string& newName,
                               const std::vector<std::string>& eventProcedures,
                               const std::vector<std::string>& otherComponents,
                               std::string_view form) {
  // An empty new name would strip the old one out of the code; nothing to do for the others.
  if (oldName.empty() || newName.empty() || oldName == newName) return text;
  const OtherComponents others(otherComponents, oldName, newName);
  std::string code;
  if (IsName(newName)) {
    code = RenameEventProcedures(text, oldName, newName, eventProcedures, others);
  } else {
    // A new name that is no identifier could make a later procedure's name: one at a time.
    code = text;
    for (const std::string& procedure : eventProcedures) {
      const size_t underscore = procedure.rfind('_');
      if (underscore == std::string::npos || procedure.compare(0, underscore, oldName) != 0 ||
          underscore != oldName.size())
        continue;
      code = ReplaceWholeName(code, procedure, newName + procedure.substr(underscore), others);
    }
  }
  // A word VB may read as its own, as either name, is renamed only where it plainly names the
  // control: the passes would take the keyword of Exit Sub or On Error for a control named Exit or
  // Error, or write Exit.Caption, which VB cannot read.
  if (ReadingOf(oldName, newName) != Reading::kWhole)
    return RenamePlainly(code, oldName, newName, otherComponents, form);
  ReplaceInPasses(code, oldName, newName, others);
  return code;
}

std::vector<int32_t> LinesNaming(std::string_view text, std::string_view name,
                                 const std::vector<std::string>& components, bool qualified,
                                 std::string_view form) {
  std::vector<int32_t> lines;
  for (const Occurrence& o :
       Occurrences(text, name, components, qualified, form, ReadingOf(name, name)))
    if (lines.empty() || lines.back() != o.line) lines.push_back(o.line);
  return lines;
}

int32_t LineMadeTooLong(std::string_view before, std::string_view after) {
  // The length of the line from `at`, without its break, and `at` moved past the break. The
  // IDE's text ends its lines in CR LF (it splits a lone LF too, so none stands inside; a lone CR
  // is a character of its line).
  const auto nextLine = [](std::string_view text, size_t& at) {
    const size_t start = at;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    at = end + 1;
    return end - start - (end > start && text[end - 1] == '\r' ? 1 : 0);
  };
  // Only a line too long now needs its old length: the old text is read up to it then.
  size_t a = 0, b = 0;
  int32_t oldLine = 1;  // the next line of the old text to read
  for (int32_t line = 1; a < after.size(); ++line) {
    const size_t is = nextLine(after, a);
    if (is <= fmt::kMaxLineLength) continue;
    size_t was = 0;
    for (; oldLine <= line && b < before.size(); ++oldLine)
      was = nextLine(before, b);
    if (oldLine <= line) was = 0;  // the old text ended above it
    if (is > was) return line;
  }
  return 0;
}

}  // namespace zazav::mControlName
