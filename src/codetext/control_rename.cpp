#include "codetext/control_rename.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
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

// ---------------------------------------------------------------------------------------------
// Where a name stands in code as a control: the statements of a module read one after the
// other, each with the member-access before every occurrence and the With blocks around it.

bool IsIdentifierStart(char c) {
  return errscan::IsNameStart(static_cast<unsigned char>(c));
}

// Whether `text` from `at` holds the keyword `word` followed by a blank or its end: WithdrawAll
// and EndWith are no With and no End.
bool KeywordAt(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size() || !vb::SameTextAscii(text.substr(at, word.size()), word))
    return false;
  const size_t after = at + word.size();
  return after == text.size() || errscan::IsBlank(text[after]);
}

// Whether a name before a member is the component itself: Me, or the name its code calls it by
// besides (the form's name, UserControl ...); `owner` is that name.
bool IsOwner(std::string_view name, std::string_view owner) {
  return vb::SameTextAscii(name, "Me") || (!owner.empty() && vb::SameText(name, owner));
}

// Words that are never the control before a member, whatever control bears them: Me.Caption is
// the form's, Debug.Print the Immediate window's.
bool IsObjectWord(std::string_view word) {
  return vb::SameTextAscii(word, "Me") || vb::SameTextAscii(word, "Debug");
}

// How a name is read as the control alone (not as a member), by the name and the name it changes
// into or from (`other`; itself for the warnings): a word VB may read as its own (On Error, Line
// Input, Exit Sub, Print #1) only plainly, and so, for the rename back to find the same places, a
// name that changes into one.
struct Reading {
  bool plain = false;    // alone only between brackets and as below
  bool objects = false;  // and where a member follows it, right after it or after its index
  bool with = false;     // and as the object of a With statement
};

Reading ReadingOf(std::string_view name, std::string_view other) {
  Reading r;
  r.plain = vb::IsLanguageWord(name) || vb::IsLanguageWord(other);
  r.objects = r.plain && !IsObjectWord(name) && !IsObjectWord(other);
  // With New Collection makes an object.
  r.with = r.objects && !vb::SameTextAscii(name, "New") && !vb::SameTextAscii(other, "New");
  return r;
}

// A place where a name stands as the control: where the name starts in the module's text and
// where it ends (its closing bracket included), where the use starts as its line writes it (its
// object, dot or bracket), its line (from 1) and which of the names it is.
struct Occurrence {
  size_t at, end, from;
  int32_t line;
  size_t name;
  bool formObject = false;  // a member of an object declared as a form, which may be this one
};

// What a name before a member, or a With block's object, is: the form itself, an object declared
// as a form (As Form, As MDIForm or As the form's name), which may be this form or another, or
// another object.
enum class ObjectKind { kOther, kForm, kOurs };

// Where the innermost With block's object changes between the component itself and another
// object, in the module's text: from `at` on, `ours` holds.
struct WithChange {
  size_t at;
  bool ours;
};

// The first word of `s` from `at` (blanks before it skipped) and where it ends.
std::string_view WordAt(std::string_view s, size_t& at) {
  while (at < s.size() && errscan::IsBlank(s[at]))
    ++at;
  const size_t from = at;
  while (at < s.size() && errscan::IsNameByte(static_cast<unsigned char>(s[at])))
    ++at;
  return s.substr(from, at - from);
}

// The pieces of a list of declarations or arguments, split at commas outside brackets and
// string literals.
std::vector<std::string_view> ListItems(std::string_view list) {
  std::vector<std::string_view> items;
  int depth = 0;
  bool quoted = false;
  size_t from = 0;
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || (list[i] == ',' && depth == 0 && !quoted)) {
      items.push_back(list.substr(from, i - from));
      from = i + 1;
    } else if (list[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && list[i] == '(') {
      ++depth;
    } else if (!quoted && list[i] == ')') {
      --depth;
    }
  }
  return items;
}

// A name a declaration gives, and whether its type is a form: Form, MDIForm (VB. before them
// too) or the form's own name.
struct Declared {
  std::string name;
  bool form;
};

// The name one declarator gives ("ByVal Frm As Form", "WithEvents f As frmMain", "a(9) As
// Form", "Optional F As Form = Nothing"), with whether it is a form: an array is none. Nothing
// for what declares no name.
std::optional<Declared> Declarator(std::string_view d, std::string_view form) {
  size_t at = 0;
  std::string_view name = WordAt(d, at);
  for (const char* modifier : {"Optional", "ByVal", "ByRef", "ParamArray", "WithEvents"})
    if (vb::SameTextAscii(name, modifier)) name = WordAt(d, at);
  if (name.empty() || !IsIdentifierStart(name.front())) return std::nullopt;
  if (at < d.size() && (d[at] == '$' || d[at] == '%' || d[at] == '&' || d[at] == '!' ||
                        d[at] == '#' || d[at] == '@'))
    return Declared{std::string(name), false};
  size_t after = at;
  while (after < d.size() && errscan::IsBlank(d[after]))
    ++after;
  const bool array = after < d.size() && d[after] == '(';
  const size_t as = vb::FindNoCaseAscii(d, " As ", at);
  if (array || as == std::string_view::npos) return Declared{std::string(name), false};
  at = as + 4;
  std::string_view type = WordAt(d, at);
  if (vb::SameTextAscii(type, "New")) type = WordAt(d, at);
  const bool library = vb::SameTextAscii(type, "VB") && at < d.size() && d[at] == '.';
  if (library) {
    ++at;
    type = WordAt(d, at);
  }
  const bool whole = at == d.size() || d[at] != '.';
  return Declared{std::string(name),
                  whole && (vb::SameTextAscii(type, "Form") || vb::SameTextAscii(type, "MDIForm") ||
                            (!library && !form.empty() && vb::SameText(type, form)))};
}

class NameFinder {
 public:
  struct Name {
    std::string_view name;
    Reading reading;
  };
  // `owner` is the form's name in another component's code (`ownCode` false), else the name the
  // form's code calls itself by besides Me. `withs` receives the With blocks' changes.
  // `formTypes` when the code declares objects as forms (DeclaresForms), which are then read.
  NameFinder(std::vector<Name> names, std::string_view owner, bool ownCode,
             std::vector<WithChange>* withs, bool formTypes = false)
      : names_(std::move(names)),
        owner_(owner),
        ownCode_(ownCode),
        formTypes_(formTypes),
        withs_(withs) {}

  // One physical line's code (its comment and its continuation mark taken off), starting at
  // `textAt` of the module's text, line `number`; `continued` when the statement goes on in the
  // next line. Adds the places where a name stands as the control to `found`.
  void Piece(std::string_view code, size_t textAt, int32_t number, bool continued,
             std::vector<Occurrence>& found) {
    // A directive (#If Text1 Then), its continued lines too, holds no control.
    if (directive_) {
      directive_ = continued;
      return;
    }
    if (logical_.empty()) {
      const size_t first = code.find_first_not_of(" \t");
      if (first != std::string_view::npos && code[first] == '#') {
        directive_ = continued;
        return;
      }
    }
    pieces_.push_back({logical_.size(), textAt, number});
    logical_.append(code);
    logical_ += ' ';  // where the line broke, a blank
    if (continued) return;
    Statements(found);
    logical_.clear();
    pieces_.clear();
  }

  // Whether the line before ended its statement: no statement, directive or comment goes on.
  bool BetweenStatements() const { return logical_.empty() && !directive_; }
  bool InWith() const { return !with_.empty(); }

 private:
  struct LinePiece {
    size_t at;      // where its code starts in the logical line
    size_t textAt;  // and in the module's text
    int32_t number;
  };

  // Whether a member of the object named `name` is the form's control: in the form's own code a
  // member of Me or of the name it calls itself by, in another component's a member of the form.
  bool Ours(std::string_view name) const {
    if (name.empty()) return false;
    return ownCode_ ? IsOwner(name, owner_) : vb::SameText(name, owner_);
  }

  // What the object named `name` is: the form, a name the code declares as a form (the
  // procedure's own declarations first), or another object.
  ObjectKind KindOf(std::string_view name) const {
    if (Ours(name)) return ObjectKind::kOurs;
    if (name.empty()) return ObjectKind::kOther;
    for (const std::vector<Declared>* scope : {&locals_, &module_})
      for (auto d = scope->rbegin(); d != scope->rend(); ++d)
        if (vb::SameText(d->name, name)) return d->form ? ObjectKind::kForm : ObjectKind::kOther;
    return ObjectKind::kOther;
  }

  // The names a statement declares (Dim, Static, Private, Public, Global; a procedure's
  // arguments), each in the procedure's scope or the module's, as VB's scopes go.
  void Declarations(std::string_view s, size_t first) {
    size_t at = first, list = first;
    std::string_view word = WordAt(s, at);
    bool modified = false;
    while (vb::SameTextAscii(word, "Private") || vb::SameTextAscii(word, "Public") ||
           vb::SameTextAscii(word, "Global") || vb::SameTextAscii(word, "Friend") ||
           vb::SameTextAscii(word, "Static")) {
      modified = true;
      list = at;
      word = WordAt(s, at);
    }
    if (vb::SameTextAscii(word, "Sub") || vb::SameTextAscii(word, "Function") ||
        vb::SameTextAscii(word, "Property")) {
      // A procedure starts: its arguments are its first names.
      locals_.clear();
      inProcedure_ = true;
      const size_t open = s.find('(', at);
      if (open == std::string_view::npos) return;
      int depth = 0;
      size_t close = open;
      for (; close < s.size(); ++close) {
        if (s[close] == '(') ++depth;
        if (s[close] == ')' && --depth == 0) break;
      }
      for (std::string_view item : ListItems(s.substr(open + 1, close - open - 1)))
        if (auto d = Declarator(item, owner_)) locals_.push_back(std::move(*d));
      return;
    }
    if (vb::SameTextAscii(word, "Dim")) {
      list = at;
    } else if (!modified || vb::SameTextAscii(word, "Const") ||
               vb::SameTextAscii(word, "Declare") || vb::SameTextAscii(word, "Type") ||
               vb::SameTextAscii(word, "Enum") || vb::SameTextAscii(word, "Event") ||
               vb::SameTextAscii(word, "Implements")) {
      return;
    }
    std::vector<Declared>& scope = inProcedure_ ? locals_ : module_;
    for (std::string_view item : ListItems(s.substr(list)))
      if (auto d = Declarator(item, owner_)) scope.push_back(std::move(*d));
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

  // The piece of the logical line that position `at` lies in.
  const LinePiece& PieceOf(size_t at) const {
    const auto after = std::upper_bound(pieces_.begin() + 1, pieces_.end(), at,
                                        [](size_t a, const LinePiece& p) { return a < p.at; });
    return *std::prev(after);
  }
  // The place in the module's text of position `at` of the logical line.
  size_t TextAt(size_t at) const {
    const LinePiece& piece = PieceOf(at);
    return piece.textAt + (at - piece.at);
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
    if (!names_.empty()) {
      if (formTypes_) Declarations(s, first);
      Words(s, first, found);
    }
    bool changed = false;
    if (KeywordAt(s, first, "With")) {
      with_.push_back(WithKind(s.substr(first + 4)));
      changed = true;
    } else if (KeywordAt(s, first, "End")) {
      size_t what = first + 3;
      while (what < end && errscan::IsBlank(s[what]))
        ++what;
      if (KeywordAt(s, what, "With")) {
        if (!with_.empty()) with_.pop_back();
        changed = true;
      } else if (KeywordAt(s, what, "Sub") || KeywordAt(s, what, "Function") ||
                 KeywordAt(s, what, "Property")) {
        with_.clear();  // a block left open ends with its procedure
        locals_.clear();
        inProcedure_ = false;
        changed = true;
      }
    }
    if (changed && withs_)
      withs_->push_back({TextAt(end), !with_.empty() && with_.back() == ObjectKind::kOurs});
  }

  // The names of the statement s from `first` on.
  void Words(std::string_view s, size_t first, std::vector<Occurrence>& found) const {
    const size_t end = s.size();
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
      for (size_t k = 0; k < names_.size(); ++k) {
        const Name& n = names_[k];
        if (word.size() != n.name.size() || !vb::SameText(word, n.name)) continue;
        size_t written = from;
        const ObjectKind kind = StandsForControl(s, first, from, to, bracketed, n.reading, written);
        if (kind != ObjectKind::kOther) {
          // A use whose object stands on an earlier line is written from its name on.
          if (PieceOf(written).at != PieceOf(from).at) written = from;
          found.push_back({TextAt(bracketed ? from + 1 : from), TextAt(to), TextAt(written),
                           PieceOf(from).number, k, kind == ObjectKind::kForm});
        }
        break;
      }
    }
  }

  // Whether the occurrence [from, to) of a name read so, in statement s (from `first` on), stands
  // for the control (kOurs), for a control of an object declared as a form (kForm), or for
  // neither; `written` is moved back to its object, dot or bang when it is a member.
  ObjectKind StandsForControl(std::string_view s, size_t first, size_t from, size_t to,
                              bool bracketed, const Reading& reading, size_t& written) const {
    const auto ours = [](bool yes) { return yes ? ObjectKind::kOurs : ObjectKind::kOther; };
    // A named argument (Name:=) is the parameter's name.
    size_t after = to;
    while (after < s.size() && errscan::IsBlank(s[after]))
      ++after;
    if (s.substr(after, 2) == ":=") return ObjectKind::kOther;
    size_t dot = from;
    while (dot > first && errscan::IsBlank(s[dot - 1]))
      --dot;
    if (dot == first || (s[dot - 1] != '.' && s[dot - 1] != '!')) {
      // Alone: a word of the language unless the brackets make it a name (Exit Sub), a member
      // follows it, or it follows With.
      if (!ownCode_) return ObjectKind::kOther;
      if (!reading.plain || bracketed) return ObjectKind::kOurs;
      return ours((reading.objects && IsObject(s, to)) ||
                  (reading.with && WithTarget(s, first, from, to)));
    }
    --dot;
    // A statement that calls the member (Me.Print "x", .Line (0, 0)-(9, 9)) calls the form's
    // method: a control is read, not called.
    if (reading.plain && Called(s, first, dot, to)) return ObjectKind::kOther;
    // The member of what stands right before the dot or bang; a blank there makes it a member of
    // the With block's object (Call Foo .Text1, x = .Text1).
    if (dot > first && s[dot - 1] == ')') return ObjectKind::kOther;
    const size_t object = ObjectStart(s, first, dot);
    if (object < dot) {
      written = object;
      return KindOf(ObjectName(s.substr(object, dot - object)));
    }
    if (dot > first && s[dot - 1] == ']') return ObjectKind::kOther;  // a bracket opened nowhere
    written = dot;
    return with_.empty() ? ObjectKind::kOther : with_.back();
  }

  // Where the name right before the dot or bang at `dot` starts (its bracket); `dot` when none
  // stands there.
  static size_t ObjectStart(std::string_view s, size_t first, size_t dot) {
    if (dot > first && s[dot - 1] == ']') {
      const size_t open = s.rfind('[', dot - 1);
      return open == std::string_view::npos || open < first ? dot : open;
    }
    size_t start = dot;
    while (start > first && errscan::IsNameByte(static_cast<unsigned char>(s[start - 1])))
      --start;
    return start;
  }

  // A name, without its brackets; "" for what is none (a number).
  static std::string_view ObjectName(std::string_view e) {
    if (!e.empty() && e.front() == '[') return e.substr(1, e.size() - 2);
    if (e.empty() || !IsIdentifierStart(e.front())) return {};
    return e;
  }

  // What a With statement's object, `target`, is: the form itself (Me or its name, alone), a name
  // declared as a form, or another object.
  ObjectKind WithKind(std::string_view target) const {
    const size_t first = target.find_first_not_of(" \t");
    const size_t last = target.find_last_not_of(" \t");
    if (first == std::string_view::npos) return ObjectKind::kOther;
    target = target.substr(first, last + 1 - first);
    if (ObjectStart(target, 0, target.size()) != 0) return ObjectKind::kOther;
    return KindOf(ObjectName(target));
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
    size_t object = ObjectStart(s, first, dot);
    if (object == dot && dot > first && s[dot - 1] == ']') object = first;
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

  std::vector<Name> names_;
  std::string_view owner_;
  bool ownCode_;
  bool formTypes_;  // declarations of forms are read
  std::vector<WithChange>* withs_;
  bool directive_ = false;  // the next line goes on with a directive
  std::string logical_;     // the statement's lines so far, joined
  std::vector<LinePiece> pieces_;
  std::vector<ObjectKind> with_;  // the open With blocks: whose members theirs are
  std::vector<Declared> module_;  // the names the module declares, and those of the procedure
  std::vector<Declared> locals_;  // being read (its arguments and Dim, Static)
  bool inProcedure_ = false;
};

// Where a word stands next in the module's text, in any letter case, from where it was last
// looked for on.
class NextPlace {
 public:
  NextPlace(std::string_view word, bool keyword) : word_(word), keyword_(keyword) {}
  size_t From(std::string_view text, size_t from) {
    if (!searched_ || at_ < from) {
      at_ = keyword_ ? vb::FindNoCaseAscii(text, word_, from) : vb::FindNoCase(text, word_, from);
      searched_ = true;
    }
    return at_;
  }

 private:
  std::string_view word_;
  bool keyword_;  // ASCII, folded as keywords are
  bool searched_ = false;
  size_t at_ = 0;
};

// Where the line that ends right before `at` (a line's start) starts.
size_t LineBefore(std::string_view text, size_t at) {
  const size_t lf = at >= 2 ? text.rfind('\n', at - 2) : std::string_view::npos;
  return lf == std::string_view::npos ? 0 : lf + 1;
}

// The line of the module's text that starts at `start`, without its break.
std::string_view LineAt(std::string_view text, size_t start) {
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Whether the text may declare an object as a form: Form, MDIForm or `form` (the form's name)
// after As, New or VB. there.
bool DeclaresForms(std::string_view text, std::string_view form) {
  const auto declaredAt = [&](size_t at, size_t size) {
    if ((at > 0 && IsNameChar(text[at - 1])) ||
        (at + size < text.size() && IsNameChar(text[at + size])))
      return false;
    std::string_view before = text.substr(0, at);
    if (before.ends_with(".")) {
      before.remove_suffix(1);
      if (before.size() < 2 || !vb::SameTextAscii(before.substr(before.size() - 2), "VB"))
        return false;
      before.remove_suffix(2);
    }
    const auto wordBefore = [&](std::string_view word) {
      while (!before.empty() && errscan::IsBlank(before.back()))
        before.remove_suffix(1);
      if (before.size() <= word.size() ||
          !vb::SameTextAscii(before.substr(before.size() - word.size()), word) ||
          IsNameChar(before[before.size() - word.size() - 1]))
        return false;
      before.remove_suffix(word.size());
      return true;
    };
    wordBefore("New");
    return wordBefore("As");
  };
  for (std::string_view type : {std::string_view("Form"), std::string_view("MDIForm")})
    for (size_t at = vb::FindNoCaseAscii(text, type); at != std::string_view::npos;
         at = vb::FindNoCaseAscii(text, type, at + 1))
      if (declaredAt(at, type.size())) return true;
  if (form.empty() || !IsName(form)) return false;
  for (size_t at = vb::FindNoCase(text, form); at != std::string_view::npos;
       at = vb::FindNoCase(text, form, at + 1))
    if (declaredAt(at, form.size())) return true;
  return false;
}

// Where the names stand as the control in the module's text, in order, read as NameFinder reads
// them; the With blocks' changes go to `withs` when given.
// Only a line that holds one of the names, a With or (inside a With block) an End can add a place
// or change a block, besides the lines its statement or comment goes on in. So, between
// statements, the lines before the next such word are passed over unread, and the reading starts
// again at the first line of the statement that holds it. A name that is not a whole word could
// stand across a continued line's break in the statement read: then every line is read.
std::vector<Occurrence> Occurrences(std::string_view text, std::vector<NameFinder::Name> names,
                                    std::string_view owner, bool ownCode,
                                    std::vector<WithChange>* withs = nullptr) {
  std::vector<NextPlace> words{{"With", true}};
  bool passOver = true;
  for (const NameFinder::Name& n : names) {
    passOver = passOver && !n.name.empty() && IsName(n.name);
    words.emplace_back(n.name, false);
  }
  // Where the code declares an object as a form, every declaration is read, since one of
  // another type in a procedure hides the module's name; so is every procedure's first and last
  // line, where its names begin and end.
  const bool formTypes = !names.empty() && DeclaresForms(text, owner);
  if (formTypes)
    for (const char* word :
         {"Dim", "Static", "Private", "Public", "Global", "Friend", "Sub", "Function", "Property"})
      words.emplace_back(word, true);
  NextPlace ends("End", true);
  std::vector<Occurrence> found;
  NameFinder finder(std::move(names), owner, ownCode, withs, formTypes);
  bool inComment = false;  // the line goes on with a comment of the line before
  int32_t number = 0;
  for (size_t start = 0; start < text.size();) {
    if (passOver && !inComment && finder.BetweenStatements()) {
      size_t next = finder.InWith() ? ends.From(text, start) : std::string_view::npos;
      for (NextPlace& w : words)
        next = std::min(next, w.From(text, start));
      size_t from = text.size();
      if (next != std::string_view::npos) {
        const size_t lf = text.rfind('\n', next);
        from = lf == std::string_view::npos ? 0 : lf + 1;
      }
      while (from > start && errscan::IsContinued(LineAt(text, LineBefore(text, from))))
        from = LineBefore(text, from);
      number += static_cast<int32_t>(vb::CountLineFeeds(text.substr(start, from - start)));
      start = from;
      if (start == text.size()) break;
    }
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
                          const std::string& newName, std::string_view self) {
  std::string out;
  size_t copied = 0;
  for (const Occurrence& o :
       Occurrences(text, {{oldName, ReadingOf(oldName, newName)}}, self, true)) {
    if (o.formObject || text.compare(o.at, oldName.size(), oldName) != 0) continue;
    if (out.empty()) out.reserve(text.size() + 64);
    out.append(text, copied, o.at - copied);
    out.append(newName);
    copied = o.at + oldName.size();
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

// The members of other objects than the form in a module's text, read from the characters
// before a name, as the passes read delimiters; the With blocks are read in the code, once, when
// a member of one is met.
class Members {
 public:
  Members(const std::string& text, std::string_view self) : text_(text), self_(self) {}

  // Whether the name at `at` is a member of another object than the form: after "." or "!"
  // (blanks and line ends continued by " _" between), of a name that is neither Me nor the form's
  // own, of an expression (Forms(0).Text1), or of a With block of such an object or of none.
  bool OfAnother(size_t at) {
    size_t i = at;
    for (;;) {
      while (i > 0 && errscan::IsBlank(text_[i - 1]))
        --i;
      if (i < 2 || text_[i - 1] != '\n' || text_[i - 2] != '\r') break;
      const size_t lineEnd = i - 2;
      const size_t lineStart = text_.rfind('\n', lineEnd);
      const std::string_view line(
          text_.data() + (lineStart == std::string::npos ? 0 : lineStart + 1),
          lineEnd - (lineStart == std::string::npos ? 0 : lineStart + 1));
      if (!errscan::IsContinued(line)) break;
      i = lineEnd;
      while (text_[i - 1] == ' ')
        --i;
      --i;  // the "_"
    }
    if (i == 0 || (text_[i - 1] != '.' && text_[i - 1] != '!')) return false;
    const size_t dot = i - 1;
    if (dot > 0 && IsNameChar(text_[dot - 1])) {
      size_t start = dot;
      while (start > 0 && IsNameChar(text_[start - 1]))
        --start;
      return !IsOwner(std::string_view(text_).substr(start, dot - start), self_);
    }
    if (dot > 0 && text_[dot - 1] == ']') {
      const size_t open = text_.find_last_of("[\n", dot - 1);
      return open == std::string::npos || text_[open] != '[' ||
             !IsOwner(std::string_view(text_).substr(open + 1, dot - 2 - open), self_);
    }
    if (dot > 0 && text_[dot - 1] == ')') return true;
    return !InOurWith(at);
  }

 private:
  // Whether `at` lies in a With block of the form itself, the innermost one.
  bool InOurWith(size_t at) {
    if (!read_) {
      Occurrences(text_, {}, self_, true, &withs_);
      read_ = true;
    }
    const auto after = std::upper_bound(withs_.begin(), withs_.end(), at,
                                        [](size_t a, const WithChange& c) { return a < c.at; });
    return after != withs_.begin() && std::prev(after)->ours;
  }

  const std::string& text_;
  std::string_view self_;
  bool read_ = false;
  std::vector<WithChange> withs_;
};

// The event procedures of `events` that are the control's, as VB binds them: the part before the
// last "_" is `oldName` in any letter case. Their rests ("_Click"), each once.
std::vector<std::string_view> EventRests(const std::string& oldName,
                                         const std::vector<std::string>& events) {
  std::vector<std::string_view> rests;
  for (const std::string& procedure : events) {
    if (!vb::IsEventProcedureOf(procedure, oldName)) continue;
    const std::string_view rest = std::string_view(procedure).substr(oldName.size());
    if (std::none_of(rests.begin(), rests.end(),
                     [&](std::string_view r) { return vb::SameText(r, rest); }))
      rests.push_back(rest);
  }
  return rests;
}

// Renames the whole names that are `oldName` and one of `rests` in any letter case (a handler and
// its calls, CmdGo_Click of cmdGo), and that are no member of another object: each becomes the
// new name as given, then its own rest as written.
std::string RenameEventNames(const std::string& text, const std::string& oldName,
                             const std::string& newName, const std::vector<std::string_view>& rests,
                             Members& members) {
  std::string out;
  size_t copied = 0;
  for (size_t at = vb::FindNoCase(text, oldName); at != std::string::npos;
       at = vb::FindNoCase(text, oldName, at + 1)) {
    if (at < copied || (at > 0 && IsNameChar(text[at - 1]))) continue;
    size_t end = at + oldName.size();
    if (end >= text.size() || text[end] != '_') continue;
    const size_t restAt = end;
    while (end < text.size() && IsNameChar(text[end]))
      ++end;
    const std::string_view rest(text.data() + restAt, end - restAt);
    if (std::none_of(rests.begin(), rests.end(),
                     [&](std::string_view r) { return vb::SameText(r, rest); }) ||
        members.OfAnother(at))
      continue;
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

struct Pass {
  std::string_view before, after;
};
constexpr Pass kPasses[] = {
    {".", "."},        {" ", " "},       {".", " "}, {" ", "."}, {kLineBreak, kLineBreak},
    {" ", kLineBreak}, {".", kLineBreak}};

// Whether the name at `at`, ending at `end`, starts the text or a line and a "." or a blank
// follows it.
bool AtLineStart(const std::string& text, size_t at, size_t end) {
  return (at == 0 || (at >= 2 && text.compare(at - 2, 2, kLineBreak) == 0)) && end < text.size() &&
         (text[end] == '.' || text[end] == ' ');
}

// The seven passes, each as VB's Replace of `before` + `from` + `after` by the same delimiters
// around `to`: left to right, each match going on after its own last delimiter, so two
// occurrences sharing a delimiter give one replacement. A pass can only match an occurrence of
// `from` that stood in the text before the first pass (a replaced name never holds `from`
// between delimiters unless it equals it), and delimiters are never replaced; so the occurrences
// are found once and the passes decide among them, in the text's own places. A member of another
// object is no occurrence: it takes no delimiter from its neighbours. Then the names that start a
// line, which no pass matched.
void ReplaceInPasses(std::string& text, std::string_view from, std::string_view to,
                     std::string_view self) {
  std::vector<size_t> found = FindAll(text, from);
  if (found.empty()) return;
  {
    Members members(text, self);
    std::erase_if(found, [&](size_t at) { return members.OfAnother(at); });
  }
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
  for (size_t i = 0; i < found.size(); ++i) {
    if (replaced[i] || !AtLineStart(text, found[i], found[i] + from.size())) continue;
    replaced[i] = 1;
    ++count;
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
                               std::string_view self) {
  // An empty new name would strip the old one out of the code; nothing to do for the others.
  if (oldName.empty() || newName.empty() || oldName == newName) return text;
  const std::vector<std::string_view> rests = EventRests(oldName, eventProcedures);
  std::string code;
  if (IsName(newName)) {
    // One pass left to right renames each place once, as renaming the procedures one after the
    // other would.
    Members members(text, self);
    code = RenameEventNames(text, oldName, newName, rests, members);
  } else {
    // A new name that is no identifier could make a later procedure's name: one at a time.
    code = text;
    for (std::string_view rest : rests) {
      Members members(code, self);
      code = RenameEventNames(code, oldName, newName, {rest}, members);
    }
  }
  // A word VB may read as its own, as either name, is renamed only where it plainly names the
  // control: the passes would take the keyword of Exit Sub or On Error for a control named Exit or
  // Error.
  if (ReadingOf(oldName, newName).plain) return RenamePlainly(code, oldName, newName, self);
  ReplaceInPasses(code, oldName, newName, self);
  return code;
}

std::vector<NameUse> UsesNaming(std::string_view text, const std::vector<std::string>& names,
                                std::string_view form, bool ownCode) {
  std::vector<NameFinder::Name> read;
  for (const std::string& name : names)
    read.push_back({name, ReadingOf(name, name)});
  std::vector<NameUse> uses;
  for (const Occurrence& o : Occurrences(text, std::move(read), form, ownCode))
    if (uses.empty() || uses.back().line != o.line)
      uses.push_back(
          {o.line, o.name, std::string(text.substr(o.from, o.end - o.from)), o.formObject});
  return uses;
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
