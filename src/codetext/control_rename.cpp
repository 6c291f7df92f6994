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
std::vector<size_t> FindAll(std::string_view text, std::string_view needle) {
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
// What VB binds a name to where it stands in code: the statements of a module read one after the
// other, each with the member-access before every occurrence, the With blocks around it and the
// declarations of its procedure and its module.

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

// What VB binds a name to where it stands.
enum class Binding : uint8_t {
  kControl,     // the form's control
  kFormObject,  // a control of an object declared as a form, which may be this one
  kOther,       // another object's member, a named argument, a word VB reads as its own
  kOwn,         // the procedure's own: its argument, or its Dim, Static, Const or ReDim
  kType,        // a type: after As, New, TypeOf ... Is, Implements
  kLabel,       // a line label, or what GoTo, GoSub or Resume goes to
  kDeclared,    // what a Type's or an enum's member, a Declare, an Event or a Const gives
};

// A place where one of the names stands in code: where the name starts in the module's text and
// where it ends (its closing bracket included), where the use starts as its line writes it (its
// object, dot or bracket), its line (from 1), which of the names it is and what VB binds it to.
struct Occurrence {
  size_t at, end, from;
  int32_t line;
  size_t name;
  Binding binding;
  bool member = false;    // after "." or "!", or a With block's member
  bool declares = false;  // the name a declaration gives here: Dim x, Sub x, Const x, an enum's
  bool procedureName = false;  // and that the name of a procedure
  int32_t procedure = -1;      // the procedure it stands in (from 0, in order); -1 for none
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

// The first word of `s` from `at`, as WordAt, when a blank or the end follows it, as after a
// statement's keyword; empty otherwise (Event.Tag = 1 is no Event statement).
std::string_view KeywordWordAt(std::string_view s, size_t& at) {
  size_t end = at;
  const std::string_view word = WordAt(s, end);
  if (end < s.size() && !errscan::IsBlank(s[end])) return {};
  at = end;
  return word;
}

// The word that ends right before `at` (blanks between skipped); empty when a name does not end
// there.
std::string_view WordBefore(std::string_view s, size_t first, size_t at) {
  while (at > first && errscan::IsBlank(s[at - 1]))
    --at;
  size_t from = at;
  while (from > first && errscan::IsNameByte(static_cast<unsigned char>(s[from - 1])))
    --from;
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

// Whether the type that starts at `at` of `d` (after As) is a form's: Form, MDIForm (VB. before
// them too) or the form's own name (a project's name before it too: Proj.frmMain); New before
// it is passed over.
bool FormType(std::string_view d, size_t at, std::string_view form) {
  std::string_view type = WordAt(d, at);
  if (vb::SameTextAscii(type, "New")) type = WordAt(d, at);
  std::string_view library;
  if (at < d.size() && d[at] == '.') {
    ++at;
    library = type;
    type = WordAt(d, at);
  }
  if (at < d.size() && d[at] == '.') return false;  // a member of a type: Lib.Form.Item
  if (vb::SameTextAscii(type, "Form") || vb::SameTextAscii(type, "MDIForm"))
    return library.empty() || vb::SameTextAscii(library, "VB");
  return !form.empty() && vb::SameText(type, form) && !vb::SameTextAscii(library, "VB");
}

// A name a declaration gives, where it stands in its statement, and whether its type is a form:
// Form, MDIForm (VB. before them too) or the form's own name.
struct Declared {
  std::string name;
  size_t at;
  bool form;
};

// The name one declarator `d` of statement `s` gives ("ByVal Frm As Form", "WithEvents f As
// frmMain", "a(9) As Form", "Optional F As Form = Nothing", "C = 1"), with where it stands in
// the statement and whether it is a form or an array of forms. Nothing for what declares no name.
std::optional<Declared> Declarator(std::string_view s, std::string_view d, std::string_view form) {
  size_t at = 0;
  std::string_view name = WordAt(d, at);
  for (const char* modifier : {"Optional", "ByVal", "ByRef", "ParamArray", "WithEvents"})
    if (vb::SameTextAscii(name, modifier)) name = WordAt(d, at);
  if (name.empty() || !IsIdentifierStart(name.front())) return std::nullopt;
  const auto nameAt = static_cast<size_t>(name.data() - s.data());
  if (at < d.size() && (d[at] == '$' || d[at] == '%' || d[at] == '&' || d[at] == '!' ||
                        d[at] == '#' || d[at] == '@'))
    return Declared{std::string(name), nameAt, false};
  const size_t as = vb::FindNoCaseAscii(d, " As ", at);
  if (as == std::string_view::npos) return Declared{std::string(name), nameAt, false};
  return Declared{std::string(name), nameAt, FormType(d, as + 4, form)};
}

// A line's code with what its string literals hold blanked, their quotes kept: that is no code.
// A literal its line does not close, which ends with its line, is blanked whole.
std::string MaskedLiterals(std::string_view code) {
  std::string masked(code);
  for (size_t i = 0; i < masked.size(); ++i) {
    if (masked[i] != '"') continue;
    const size_t close = masked.find('"', i + 1);
    if (close == std::string::npos) {
      masked.replace(i, std::string::npos, masked.size() - i, ' ');
      break;
    }
    masked.replace(i + 1, close - i - 1, close - i - 1, ' ');
    i = close;
  }
  return masked;
}

// Where the first bracket from `at` on opens outside string literals; npos when none does.
size_t OpenBracket(std::string_view s, size_t at) {
  bool quoted = false;
  for (; at < s.size(); ++at) {
    if (s[at] == '"') quoted = !quoted;
    if (s[at] == '(' && !quoted) return at;
  }
  return std::string_view::npos;
}

// Where the bracket that closes the one opened at `open` stands, string literals passed over;
// npos when none does.
size_t Closing(std::string_view s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '"') {
      i = s.find('"', i + 1);
      if (i == std::string_view::npos) return i;
    } else if (s[i] == '(') {
      ++depth;
    } else if (s[i] == ')' && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// What a statement declares: where the names it gives stand in it, and whether its other names
// are none of a control's.
struct StatementDeclares {
  struct Given {
    size_t at;
    bool procedure;  // the name of a procedure, which its header gives
  };
  std::vector<Given> names;
  // A Type's or an enum's member, a Const, a Declare, an Event or Implements: the names in it
  // are its own, constants or types.
  bool others = false;
};

// A name the module's code declares as an object of a form, and whether other components reach
// it.
struct FormObject {
  std::string name;
  bool reached;
};

// A procedure of a module: its name, where it stands in the module's text, and which of the names
// read it declares as its own.
struct Procedure {
  std::string name;
  size_t from, to;
  std::vector<char> own;
};

class NameFinder {
 public:
  struct Name {
    std::string_view name;
    Reading reading;
  };
  // `owner` is the form's name in another component's code (`ownCode` false), else the name the
  // form's code calls itself by besides Me. `withs` receives the With blocks' changes.
  // `formObjects`: names declared as objects of a form elsewhere (the module's functions, other
  // modules' Public variables). `collect` reads the declarations with no name to find, for
  // FormObjects.
  NameFinder(std::vector<Name> names, std::string_view owner, bool ownCode,
             std::vector<WithChange>* withs, const std::vector<std::string>* formObjects,
             size_t declarationsEnd, bool collect = false)
      : names_(std::move(names)),
        owner_(owner),
        ownCode_(ownCode),
        collect_(collect),
        formObjects_(formObjects),
        withs_(withs),
        declarationsEnd_(declarationsEnd),
        shadow_(names_.size(), 0) {}

  // One physical line's code (its comment and its continuation mark taken off), starting at
  // `textAt` of the module's text, line `number`, the line ending at `lineEnd`; `continued` when
  // the statement goes on in the next line. Adds the places where a name stands.
  // False for a directive's line, which is no code.
  bool Piece(std::string_view code, size_t textAt, size_t lineEnd, int32_t number, bool continued) {
    // A directive (#If Text1 Then), its continued lines too, holds no control.
    if (directive_) {
      directive_ = continued;
      return false;
    }
    if (logical_.empty()) {
      const size_t first = code.find_first_not_of(" \t");
      if (first != std::string_view::npos && code[first] == '#') {
        directive_ = continued;
        return false;
      }
    }
    pieces_.push_back({logical_.size(), textAt, lineEnd, number});
    logical_.append(MaskedLiterals(code));
    logical_ += ' ';  // where the line broke, a blank
    if (continued) return true;
    Statements();
    logical_.clear();
    pieces_.clear();
    return true;
  }

  // Whether the line before ended its statement: no statement, directive or comment goes on.
  bool BetweenStatements() const { return logical_.empty() && !directive_; }
  bool InWith() const { return !with_.empty(); }

  // The places found, once the last line is read.
  std::vector<Occurrence> Finish(size_t end) {
    // A statement that the text's last line goes on with, into nothing, is read as it stands.
    if (!logical_.empty()) {
      Statements();
      logical_.clear();
      pieces_.clear();
    }
    EndProcedure(end);
    return std::move(found_);
  }
  // The procedures read, in order.
  const std::vector<Procedure>& Procedures() const { return procedures_; }
  // Whether a procedure declares one of the names as its own, or a declaration the form's name.
  bool Shadows() const { return shadows_; }
  // The names the module declares as objects of a form (read with `collect`).
  const std::vector<FormObject>& FormObjects() const { return formNames_; }

 private:
  struct LinePiece {
    size_t at;       // where its code starts in the logical line
    size_t textAt;   // and in the module's text
    size_t lineEnd;  // where its line ends in the module's text
    int32_t number;
  };
  enum class Block { kNone, kType, kEnum };

  static Binding Of(ObjectKind kind) {
    return kind == ObjectKind::kOurs   ? Binding::kControl
           : kind == ObjectKind::kForm ? Binding::kFormObject
                                       : Binding::kOther;
  }

  // Whether a member of the object named `name` is the form's control: in the form's own code a
  // member of Me or of the name it calls itself by, in another component's a member of the form.
  bool Ours(std::string_view name) const {
    if (name.empty()) return false;
    return ownCode_ ? IsOwner(name, owner_) : vb::SameText(name, owner_);
  }

  // What the object named `name` is: a name the procedure declares, the form, a name the module
  // declares, one declared as a form elsewhere, ActiveForm, or another object.
  ObjectKind KindOf(std::string_view name) const {
    if (name.empty()) return ObjectKind::kOther;
    const auto declared = [&](const std::vector<Declared>& scope) -> std::optional<ObjectKind> {
      for (auto d = scope.rbegin(); d != scope.rend(); ++d)
        if (vb::SameText(d->name, name)) return d->form ? ObjectKind::kForm : ObjectKind::kOther;
      return std::nullopt;
    };
    // No declaration hides Me: the form itself in its own code, another component elsewhere.
    if (vb::SameTextAscii(name, "Me")) return ownCode_ ? ObjectKind::kOurs : ObjectKind::kOther;
    if (const auto local = declared(locals_)) return *local;
    if (Ours(name)) return ObjectKind::kOurs;
    if (const auto module = declared(module_)) return *module;
    if (formObjects_)
      for (const std::string& f : *formObjects_)
        if (vb::SameText(f, name)) return ObjectKind::kForm;
    return vb::SameTextAscii(name, "ActiveForm") ? ObjectKind::kForm : ObjectKind::kOther;
  }

  // The names that a declaration gives `name` hides in its procedure.
  void Shadow(std::string_view name) {
    for (size_t k = 0; k < names_.size(); ++k)
      if (vb::SameText(names_[k].name, name)) shadow_[k] = shadows_ = 1;
  }

  // A procedure starts at `at` of the module's text.
  void StartProcedure(std::string_view name, size_t at) {
    EndProcedure(at);  // one left open ends where the next starts
    inProcedure_ = true;
    procedure_ = static_cast<int32_t>(procedures_.size());
    procedures_.push_back({std::string(name), at, std::string_view::npos, {}});
    procedureFirst_ = found_.size();
  }

  // The procedure ends, at `at` of the module's text: where it declares one of the names, that
  // name alone (no member) is its own, all through it; its declarations end with it. (Its End
  // ends its With blocks too, and is read wherever one is open.)
  void EndProcedure(size_t at) {
    if (inProcedure_) {
      for (size_t i = procedureFirst_; i < found_.size(); ++i) {
        Occurrence& o = found_[i];
        if (shadow_[o.name] && !o.member && o.binding == Binding::kControl)
          o.binding = Binding::kOwn;
      }
      procedures_.back().to = at;
      procedures_.back().own = shadow_;
    }
    std::fill(shadow_.begin(), shadow_.end(), 0);
    locals_.clear();
    inProcedure_ = false;
    procedure_ = -1;
  }

  // The names a statement declares (a procedure's name and arguments; Dim, Static, ReDim, Const,
  // Private, Public, Global; a Type, an Enum and its members, a Declare, an Event), each in the
  // procedure's scope or the module's, as VB's scopes go.
  StatementDeclares Declarations(std::string_view s, size_t first) {
    StatementDeclares d;
    const auto given = [&](std::string_view name, bool procedure) {
      if (name.empty()) return;
      d.names.push_back({static_cast<size_t>(name.data() - s.data()), procedure});
      // A name that hides the form's own, wherever it stands, needs its procedure's bounds.
      if (!procedure && !owner_.empty() && vb::SameText(name, owner_)) shadows_ = 1;
    };
    size_t at = first;
    std::string_view word = KeywordWordAt(s, at);
    // Types and enums stand among the module's declarations, above its first procedure: one left
    // open ends there.
    const bool declarationsPart = TextAt(first) < declarationsEnd_;
    if (!declarationsPart) block_ = Block::kNone;
    if (block_ != Block::kNone) {
      d.others = true;
      size_t next = at;
      if (vb::SameTextAscii(word, "End")) {
        const std::string_view what = KeywordWordAt(s, next);
        if (vb::SameTextAscii(what, "Type") || vb::SameTextAscii(what, "Enum"))
          block_ = Block::kNone;
      } else if (size_t member = first; block_ == Block::kEnum) {
        const std::string_view name = WordAt(s, member);
        if (!name.empty() && IsIdentifierStart(name.front()))
          given(name, false);  // an enum's member is a name of the module
      }
      return d;
    }
    bool modified = false, reached = true;
    size_t list = first;
    for (;;) {
      const bool isPrivate = vb::SameTextAscii(word, "Private");
      if (!isPrivate && !vb::SameTextAscii(word, "Public") && !vb::SameTextAscii(word, "Global") &&
          !vb::SameTextAscii(word, "Friend") && !vb::SameTextAscii(word, "Static"))
        break;
      modified = true;
      reached = reached && !isPrivate;
      list = at;
      word = KeywordWordAt(s, at);
    }
    const bool property = vb::SameTextAscii(word, "Property");
    if (vb::SameTextAscii(word, "Sub") || vb::SameTextAscii(word, "Function") || property) {
      // A procedure starts: its arguments are its first names.
      bool returns = vb::SameTextAscii(word, "Function");
      if (property) returns = vb::SameTextAscii(WordAt(s, at), "Get");
      const std::string_view name = WordAt(s, at);
      StartProcedure(name, TextAt(first));
      given(name, true);
      const size_t open = OpenBracket(s, at);
      if (open == std::string_view::npos) return d;
      size_t close = Closing(s, open);
      if (close == std::string_view::npos) close = s.size();
      for (std::string_view item : ListItems(s.substr(open + 1, close - open - 1)))
        if (auto a = Declarator(s, item, owner_)) {
          given(s.substr(a->at, a->name.size()), false);
          Shadow(a->name);
          locals_.push_back(std::move(*a));
        }
      // A function of a form's type: its value is an object of the form.
      const size_t as = close < s.size() ? vb::FindNoCaseAscii(s, " As ", close) : close;
      if (returns && as != std::string_view::npos && as < s.size() && FormType(s, as + 4, owner_))
        formNames_.push_back({std::string(name), reached});
      return d;
    }
    if (vb::SameTextAscii(word, "Dim")) {
      list = at;
      reached = false;
    } else if (!modified && vb::SameTextAscii(word, "ReDim")) {
      list = at;
      size_t next = at;
      if (vb::SameTextAscii(WordAt(s, next), "Preserve")) list = next;
    } else if (vb::SameTextAscii(word, "Const")) {
      d.others = true;  // a constant's value is no control
      for (std::string_view item : ListItems(s.substr(at)))
        if (auto c = Declarator(s, item, owner_)) {
          given(s.substr(c->at, c->name.size()), false);
          if (inProcedure_) {
            Shadow(c->name);
            locals_.push_back(std::move(*c));
          }
        }
      return d;
    } else if (vb::SameTextAscii(word, "Declare") || vb::SameTextAscii(word, "Event")) {
      d.others = true;
      if (vb::SameTextAscii(word, "Declare")) WordAt(s, at);  // Sub or Function
      given(WordAt(s, at), false);
      return d;
    } else if (vb::SameTextAscii(word, "Type") || vb::SameTextAscii(word, "Enum")) {
      size_t next = at;
      const std::string_view name = WordAt(s, next);
      if (!declarationsPart || name.empty()) return d;  // Type = 1 assigns a variable
      d.others = true;
      block_ = vb::SameTextAscii(word, "Type") ? Block::kType : Block::kEnum;
      given(name, false);
      return d;
    } else if (vb::SameTextAscii(word, "Implements")) {
      d.others = true;
      return d;
    } else if (!modified) {
      return d;
    }
    std::vector<Declared>& scope = inProcedure_ ? locals_ : module_;
    for (std::string_view item : ListItems(s.substr(list)))
      if (auto v = Declarator(s, item, owner_)) {
        given(s.substr(v->at, v->name.size()), false);
        if (inProcedure_)
          Shadow(v->name);
        else if (v->form)
          formNames_.push_back({v->name, reached});
        scope.push_back(std::move(*v));
      }
    return d;
  }

  // The statements of the logical line, split at ":" outside string literals (not ":=").
  void Statements() {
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
        Statement(begin, i);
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

  void Statement(size_t begin, size_t end) {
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
    // The line's first statement, ended by a colon: a name alone there is a line label.
    const bool labelled = begin == 0 && end < logical_.size() && logical_[end] == ':';
    bool changed = false;
    if (!names_.empty() || collect_) {
      const StatementDeclares declares = Declarations(s, first);
      if (!names_.empty()) Words(s, first, labelled, declares);
    }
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
        EndProcedure(PieceOf(end - 1).lineEnd);
        with_.clear();  // a block left open ends with its procedure
        changed = true;
      }
    }
    if (changed && withs_)
      withs_->push_back({TextAt(end), !with_.empty() && with_.back() == ObjectKind::kOurs});
  }

  // The names of the statement s from `first` on.
  void Words(std::string_view s, size_t first, bool labelled, const StatementDeclares& declares) {
    const size_t end = s.size();
    bool typeOf = false;  // a TypeOf stood before: a name after Is is a type
    for (size_t i = first; i < end;) {
      const char c = s[i];
      if (c == '"') {
        // A literal ends with its line, closed or not.
        const auto next = std::upper_bound(pieces_.begin(), pieces_.end(), i,
                                           [](size_t a, const LinePiece& p) { return a < p.at; });
        const size_t lineEnd = next == pieces_.end() ? end : std::min(end, next->at);
        const size_t close = s.substr(0, lineEnd).find('"', i + 1);
        i = close == std::string_view::npos ? lineEnd : close + 1;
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
      const bool typeOfBefore = typeOf;
      typeOf = typeOf || (!bracketed && vb::SameTextAscii(word, "TypeOf"));
      for (size_t k = 0; k < names_.size(); ++k) {
        const Name& n = names_[k];
        if (word.size() != n.name.size() || !vb::SameText(word, n.name)) continue;
        size_t written = from;
        bool member = false;
        const Binding binding = declares.others ? Binding::kDeclared
                                                : Bind(s, first, from, to, bracketed, n.reading,
                                                       labelled, typeOfBefore, written, member);
        // A use whose object stands on an earlier line is written from its name on.
        if (PieceOf(written).at != PieceOf(from).at) written = from;
        Occurrence o{TextAt(bracketed ? from + 1 : from),
                     TextAt(to),
                     TextAt(written),
                     PieceOf(from).number,
                     k,
                     binding};
        o.member = member;
        o.procedure = procedure_;
        for (const StatementDeclares::Given& g : declares.names)
          if (g.at == from) {
            o.declares = true;
            o.procedureName = g.procedure;
          }
        found_.push_back(o);
        break;
      }
    }
  }

  // What VB binds the occurrence [from, to) of a name read so, in statement s (from `first` on),
  // to; `written` is moved back to its object, dot or bang when it is a member, and `member`
  // says so.
  Binding Bind(std::string_view s, size_t first, size_t from, size_t to, bool bracketed,
               const Reading& reading, bool labelled, bool typeOf, size_t& written,
               bool& member) const {
    // A named argument (Name:=) is the parameter's name.
    size_t after = to;
    while (after < s.size() && errscan::IsBlank(s[after]))
      ++after;
    if (s.substr(after, 2) == ":=") return Binding::kOther;
    size_t dot = from;
    while (dot > first && errscan::IsBlank(s[dot - 1]))
      --dot;
    if (dot == first || (s[dot - 1] != '.' && s[dot - 1] != '!')) {
      // Alone: a type, a label, or a word of the language unless the brackets make it a name (Exit
      // Sub), a member follows it, or it follows With.
      if (!ownCode_) return Binding::kOther;
      if (IsType(s, first, from, typeOf)) return Binding::kType;
      if (IsLabel(s, first, from, to, labelled)) return Binding::kLabel;
      if (!reading.plain || bracketed) return Binding::kControl;
      return (reading.objects && IsObject(s, to)) ||
                     (reading.with && WithTarget(s, first, from, to))
                 ? Binding::kControl
                 : Binding::kOther;
    }
    member = true;
    --dot;
    // A statement that calls the member (Me.Print "x", .Line (0, 0)-(9, 9)) calls the form's
    // method: a control is read, not called.
    if (reading.plain && Called(s, first, dot, to)) return Binding::kOther;
    // The member of what stands right before the dot or bang; a blank there makes it a member of
    // the With block's object (Call Foo .Text1, x = .Text1).
    if (dot > first && s[dot - 1] == ')') return Indexed(s, first, dot - 1, written);
    const size_t object = ObjectStart(s, first, dot);
    if (object < dot) {
      written = object;
      return Of(KindOf(ObjectName(s.substr(object, dot - object))));
    }
    if (dot > first && s[dot - 1] == ']') return Binding::kOther;  // a bracket opened nowhere
    written = dot;
    return with_.empty() ? Binding::kOther : Of(with_.back());
  }

  // What the member of an element (Forms(i), fs(0), GetMain(1)) whose closing bracket stands at
  // `close` is: a form's control where the element is one of Forms, of an array of forms or of
  // a function of a form's type.
  Binding Indexed(std::string_view s, size_t first, size_t close, size_t& written) const {
    int depth = 0;
    size_t open = close + 1;
    while (open > first) {
      --open;
      if (s[open] == '"') {
        const size_t quote = s.rfind('"', open - 1);
        if (quote == std::string_view::npos || quote < first) return Binding::kOther;
        open = quote;
      } else if (s[open] == ')') {
        ++depth;
      } else if (s[open] == '(' && --depth == 0) {
        break;
      }
    }
    if (depth != 0) return Binding::kOther;
    size_t start = open;
    while (start > first && errscan::IsBlank(s[start - 1]))
      --start;
    const size_t object = ObjectStart(s, first, start);
    if (object == start) return Binding::kOther;
    const std::string_view name = ObjectName(s.substr(object, start - object));
    if (!vb::SameTextAscii(name, "Forms") && KindOf(name) != ObjectKind::kForm)
      return Binding::kOther;
    written = object;
    return Binding::kFormObject;
  }

  // Whether the name at `from` names a type: after As, New, or TypeOf ... Is.
  // `typeOf`: a TypeOf stands before it in the statement.
  static bool IsType(std::string_view s, size_t first, size_t from, bool typeOf) {
    const std::string_view before = WordBefore(s, first, from);
    return vb::SameTextAscii(before, "As") || vb::SameTextAscii(before, "New") ||
           (typeOf && vb::SameTextAscii(before, "Is"));
  }

  // Whether the name [from, to) is a line label: alone before the colon that ends the line's
  // first statement, or where GoTo, GoSub (On ... GoTo lists too) or Resume goes.
  static bool IsLabel(std::string_view s, size_t first, size_t from, size_t to, bool labelled) {
    if (labelled && from == first && s.find_first_not_of(" \t", to) == std::string_view::npos)
      return true;
    size_t at = from;
    bool listed = false;
    for (;;) {
      while (at > first && errscan::IsBlank(s[at - 1]))
        --at;
      if (at == first || s[at - 1] != ',') break;
      --at;  // a list: On x GoTo a, b
      const std::string_view item = WordBefore(s, first, at);
      if (item.empty()) return false;
      at = static_cast<size_t>(item.data() - s.data());
      listed = true;
    }
    const std::string_view word = WordBefore(s, first, at);
    return vb::SameTextAscii(word, "GoTo") || vb::SameTextAscii(word, "GoSub") ||
           (!listed && vb::SameTextAscii(word, "Resume"));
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
      to = Closing(s, to);
      if (to == std::string_view::npos) return false;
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
  bool collect_;  // declarations are read with no name to find
  const std::vector<std::string>* formObjects_;
  std::vector<WithChange>* withs_;
  bool directive_ = false;  // the next line goes on with a directive
  std::string logical_;     // the statement's lines so far, joined
  std::vector<LinePiece> pieces_;
  std::vector<ObjectKind> with_;  // the open With blocks: whose members theirs are
  std::vector<Declared> module_;  // the names the module declares, and those of the procedure
  std::vector<Declared> locals_;  // being read (its arguments and Dim, Static, Const)
  std::vector<FormObject> formNames_;
  Block block_ = Block::kNone;
  size_t declarationsEnd_;  // where the module's first procedure starts in its text
  bool inProcedure_ = false;
  int32_t procedure_ = -1;
  size_t procedureFirst_ = 0;  // its first place in found_
  std::vector<char> shadow_;   // which names the procedure declares
  char shadows_ = 0;           // and whether any procedure declared one, or the form's name
  std::vector<Procedure> procedures_;
  std::vector<Occurrence> found_;
};

// Where a word stands next in the module's text, in any letter case, from where it was last
// looked for on.
class NextPlace {
 public:
  // `within`: how much of the text the word may stand in, from its start.
  NextPlace(std::string_view word, bool keyword, size_t within = std::string_view::npos)
      : word_(word), keyword_(keyword), within_(within) {}
  size_t From(std::string_view text, size_t from) {
    if (!searched_ || at_ < from) {
      text = text.substr(0, std::min(within_, text.size()));
      at_ = keyword_ ? vb::FindNoCaseAscii(text, word_, from) : vb::FindNoCase(text, word_, from);
      searched_ = true;
    }
    return at_;
  }

 private:
  std::string_view word_;
  bool keyword_;  // ASCII, folded as keywords are
  size_t within_;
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
// after As, New, or a library's or project's name and a dot there.
bool DeclaresForms(std::string_view text, std::string_view form) {
  const auto declaredAt = [&](size_t at, size_t size) {
    if ((at > 0 && IsNameChar(text[at - 1])) ||
        (at + size < text.size() && IsNameChar(text[at + size])))
      return false;
    std::string_view before = text.substr(0, at);
    if (before.ends_with(".")) {
      before.remove_suffix(1);
      const size_t name = before.size();
      while (!before.empty() && IsNameChar(before.back()))
        before.remove_suffix(1);
      if (before.size() == name) return false;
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

// Where the module's first procedure starts in its text (its size for none): the line whose
// statement starts with Sub, Function or Property, Private, Public, Friend, Static or Global
// before them.
size_t DeclarationsEnd(std::string_view text) {
  bool inComment = false, continued = false;
  for (size_t start = 0; start < text.size();) {
    const std::string_view line = LineAt(text, start);
    const bool continuesComment = inComment;
    const size_t comment = errscan::CommentStart(line, continuesComment);
    inComment = comment < line.size() && errscan::IsContinued(line);
    if (!continued && !continuesComment) {
      const std::string code = MaskedLiterals(line.substr(0, comment));
      size_t at = 0;
      std::string_view word = KeywordWordAt(code, at);
      while (vb::SameTextAscii(word, "Private") || vb::SameTextAscii(word, "Public") ||
             vb::SameTextAscii(word, "Friend") || vb::SameTextAscii(word, "Static") ||
             vb::SameTextAscii(word, "Global"))
        word = KeywordWordAt(code, at);
      if (vb::SameTextAscii(word, "Sub") || vb::SameTextAscii(word, "Function") ||
          vb::SameTextAscii(word, "Property"))
        return start;
    }
    continued = !continuesComment && comment == line.size() && errscan::IsContinued(line);
    const size_t lf = text.find('\n', start);
    start = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  return text.size();
}

// A line the reading read: where it starts in the module's text, where its code ends (its
// comment starts), and whether it is code at all (not a directive's).
struct ReadLine {
  size_t at, codeEnd;
  bool code;
};

// What a reading of a module's code found.
struct CodeRead {
  std::vector<Occurrence> places;       // where the names stand, in order
  std::vector<Procedure> procedures;    // the procedures, in order
  std::vector<FormObject> formObjects;  // the names it declares as objects of a form
  std::vector<ReadLine> lines;          // the lines read, in order
  bool shadows = false;                 // a procedure declares one of the names as its own

  // Whether `at`, on a line read, is code: not in a comment, a string literal or a directive.
  bool InCode(std::string_view text, size_t at) const {
    const auto after = std::upper_bound(lines.begin(), lines.end(), at,
                                        [](size_t a, const ReadLine& l) { return a < l.at; });
    if (after == lines.begin()) return false;
    const ReadLine& l = *std::prev(after);
    return l.code && at < l.codeEnd &&
           !errscan::InsideString(text.substr(l.at, l.codeEnd - l.at), at - l.at, false);
  }
};

// Reads the module's text as NameFinder reads it, for `names` (or, with `collect`, for the names
// it declares as objects of a form); the With blocks' changes go to `withs` when given. `objects`
// are the names declared as objects of a form elsewhere; with `declarations`, every declaration
// is read, as where the code declares objects as forms, and with `procedures` every procedure's
// start and end.
// Only a line that holds one of the names, a With, a Type or an Enum (or, inside a With block, an
// End), and those besides, can add a place, change a block or a scope, besides the lines its
// statement or comment goes on in. So, between statements, the lines before the next such word
// are passed over unread, and the reading starts again at the first line of the statement that
// holds it. A name that is not a whole word could stand across a continued line's break in the
// statement read: then every line is read.
CodeRead ReadPass(std::string_view text, std::vector<NameFinder::Name> names,
                  std::string_view owner, bool ownCode, std::vector<WithChange>* withs,
                  const std::vector<std::string>& objects, bool collect, bool declarations,
                  bool procedures) {
  std::vector<NextPlace> words;
  // Types and enums stand only among the module's declarations, above its first procedure.
  const size_t declarationsEnd = DeclarationsEnd(text);
  words.emplace_back("With", true);
  for (const char* word : {"Type", "Enum"})
    words.emplace_back(word, true, declarationsEnd);
  if (procedures || declarations)
    for (const char* word : {"Sub", "Function", "Property"})
      words.emplace_back(word, true);
  if (declarations)
    for (const char* word : {"Dim", "Static", "Private", "Public", "Global", "Friend"})
      words.emplace_back(word, true);
  // The form's own name, where a declaration may hide it.
  if (!names.empty() && !owner.empty() && IsName(owner)) words.emplace_back(owner, false);
  bool passOver = true;
  for (const NameFinder::Name& n : names) {
    passOver = passOver && !n.name.empty() && IsName(n.name);
    // A name that another begins (a handler's, after the control's) stands only where that one
    // does.
    if (std::none_of(names.begin(), names.end(), [&](const NameFinder::Name& m) {
          return &m != &n && !m.name.empty() && m.name.size() <= n.name.size() &&
                 (m.name.size() < n.name.size() || &m < &n) &&
                 vb::SameText(n.name.substr(0, m.name.size()), m.name);
        }))
      words.emplace_back(n.name, false);
  }
  NextPlace ends("End", true);
  NameFinder finder(std::move(names), owner, ownCode, withs, &objects, declarationsEnd, collect);
  CodeRead read;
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
    const bool isCode = finder.Piece(code, lineAt, end, number, continued);
    read.lines.push_back({lineAt, lineAt + comment, isCode});
  }
  read.places = finder.Finish(text.size());
  read.procedures = finder.Procedures();
  read.shadows = finder.Shadows();
  read.formObjects = finder.FormObjects();
  return read;
}

// The names the module's code declares as objects of a form, every declaration read.
std::vector<FormObject> FormObjectsOf(std::string_view text, std::string_view form) {
  return ReadPass(text, {}, form, true, nullptr, {}, true, true, true).formObjects;
}

// Reads the module's text for `names`, as ReadPass; `forms` when objects declared as forms are
// told from other objects (the uses listed are; the rename leaves both). The reading first takes
// in only the lines that may hold a place or a block; where a place is a declaration of one of
// the names (Dim Cancel, a procedure's argument Cancel), which hides it in its procedure, it reads
// the text again with every procedure's start and end.
CodeRead ReadCode(std::string_view text, std::vector<NameFinder::Name> names,
                  std::string_view owner, bool ownCode, std::vector<WithChange>* withs = nullptr,
                  const std::vector<std::string>& formObjects = {}, bool forms = true) {
  // Where the code declares an object as a form, every declaration is read, since one of
  // another type in a procedure hides the module's name; and so are the module's functions of a
  // form's type, which may stand below their uses.
  std::vector<std::string> objects;
  bool declarations = false;
  if (!names.empty() && forms) {
    const bool declares = DeclaresForms(text, owner);
    if (declares)
      for (const FormObject& f : FormObjectsOf(text, owner))
        objects.push_back(f.name);
    declarations = declares;
    for (const std::string& f : formObjects) {
      declarations = declarations || vb::FindNoCase(text, f) != std::string_view::npos;
      objects.push_back(f);
    }
  }
  CodeRead read =
      ReadPass(text, names, owner, ownCode, withs, objects, false, declarations, declarations);
  if (!declarations &&
      (read.shadows || std::any_of(read.places.begin(), read.places.end(), [](const Occurrence& o) {
         return o.declares && !o.procedureName;
       }))) {
    if (withs) withs->clear();
    read = ReadPass(text, std::move(names), owner, ownCode, withs, objects, false, false, true);
  }
  return read;
}

// The members of other objects than the form in a module's comments and strings, read from the
// characters before a name, as the passes read delimiters, and from the With blocks of the code.
class Members {
 public:
  Members(std::string_view text, std::string_view self, const std::vector<WithChange>& withs)
      : text_(text), self_(self), withs_(withs) {}

  // Whether the name at `at` is a member of another object than the form: after "." or "!"
  // (blanks and line ends continued by " _" between), of a name that is neither Me nor the form's
  // own, of an expression (Forms(0).Text1), or of a With block of such an object or of none.
  bool OfAnother(size_t at) const {
    const size_t dot = DotBefore(at);
    if (dot == std::string_view::npos) return false;
    if (dot > 0 && IsNameChar(text_[dot - 1])) {
      size_t start = dot;
      while (start > 0 && IsNameChar(text_[start - 1]))
        --start;
      return !IsOwner(text_.substr(start, dot - start), self_);
    }
    if (dot > 0 && text_[dot - 1] == ']') {
      const size_t open = text_.find_last_of("[\n", dot - 1);
      return open == std::string_view::npos || text_[open] != '[' ||
             !IsOwner(text_.substr(open + 1, dot - 2 - open), self_);
    }
    if (dot > 0 && text_[dot - 1] == ')') return true;
    // Whether `at` lies in a With block of the form itself, the innermost one.
    const auto after = std::upper_bound(withs_.begin(), withs_.end(), at,
                                        [](size_t a, const WithChange& c) { return a < c.at; });
    return after == withs_.begin() || !std::prev(after)->ours;
  }

  // Whether the name at `at` is a member of anything: a dot or a bang before it.
  bool IsMember(size_t at) const { return DotBefore(at) != std::string_view::npos; }

 private:
  // The dot or bang before the name at `at`, blanks and line ends continued by " _" between;
  // npos for none.
  size_t DotBefore(size_t at) const {
    size_t i = at;
    for (;;) {
      while (i > 0 && errscan::IsBlank(text_[i - 1]))
        --i;
      // A line's end, CR LF or a lone LF, that " _" continues.
      if (i == 0 || text_[i - 1] != '\n') break;
      size_t lineEnd = i - 1;
      if (lineEnd > 0 && text_[lineEnd - 1] == '\r') --lineEnd;
      const size_t lf = lineEnd > 0 ? text_.rfind('\n', lineEnd - 1) : std::string_view::npos;
      const size_t lineStart = lf == std::string_view::npos ? 0 : lf + 1;
      const std::string_view line = text_.substr(lineStart, lineEnd - lineStart);
      if (!errscan::IsContinued(line)) break;
      i = lineEnd;
      while (text_[i - 1] == ' ')
        --i;
      --i;  // the "_"
    }
    if (i == 0 || (text_[i - 1] != '.' && text_[i - 1] != '!')) return std::string_view::npos;
    return i - 1;
  }

  std::string_view text_;
  std::string_view self_;
  const std::vector<WithChange>& withs_;
};

// The event procedures of `events` that are the control's, as VB binds them: the part before the
// last "_" is `oldName` in any letter case. Each once, as the first spells it.
std::vector<std::string> ControlEvents(const std::string& oldName,
                                       const std::vector<std::string>& events) {
  std::vector<std::string> handlers;
  for (const std::string& procedure : events)
    if (vb::IsEventProcedureOf(procedure, oldName) &&
        std::none_of(handlers.begin(), handlers.end(),
                     [&](const std::string& h) { return vb::SameText(h, procedure); }))
      handlers.push_back(procedure);
  return handlers;
}

struct Pass {
  std::string_view before, after;
};
constexpr Pass kPasses[] = {
    {".", "."},        {" ", " "},       {".", " "}, {" ", "."}, {kLineBreak, kLineBreak},
    {" ", kLineBreak}, {".", kLineBreak}};

// Whether the name at `at`, ending at `end`, starts the text or a line and a "." or a blank
// follows it.
bool AtLineStart(std::string_view text, size_t at, size_t end) {
  return (at == 0 || (at >= 2 && text.compare(at - 2, 2, kLineBreak) == 0)) && end < text.size() &&
         (text[end] == '.' || text[end] == ' ');
}

// Which of the places `found` (in order) of a name `size` characters long the seven passes take,
// each as VB's Replace of its delimiters and the name by the same delimiters around the new name:
// left to right, each match going on after its own last delimiter, so two places sharing a
// delimiter give one replacement. A pass can only match a place that stood in the text before
// the first pass (a replaced name never holds the old one between delimiters unless it equals
// it), and delimiters are never replaced; so the places are found once and the passes decide
// among them, in the text's own places. Then the names that start a line, which no pass matched.
std::vector<char> PassesTake(std::string_view text, const std::vector<size_t>& found, size_t size) {
  std::vector<char> taken(found.size(), 0);
  for (const Pass& p : kPasses) {
    size_t fromHere = 0;  // a match must start here or later, its delimiter included
    for (size_t i = 0; i < found.size(); ++i) {
      const size_t at = found[i];
      if (taken[i] || at < p.before.size()) continue;
      const size_t start = at - p.before.size();
      const size_t end = at + size;
      if (start < fromHere || text.compare(start, p.before.size(), p.before) != 0 ||
          text.compare(end, p.after.size(), p.after) != 0)
        continue;
      taken[i] = 1;
      fromHere = end + p.after.size();
    }
  }
  for (size_t i = 0; i < found.size(); ++i)
    if (!taken[i] && AtLineStart(text, found[i], found[i] + size)) taken[i] = 1;
  return taken;
}

// One change of the text: `size` characters at `at` replaced.
struct Change {
  size_t at, size;
  std::string with;
};

std::string Applied(const std::string& text, std::vector<Change>& changes) {
  if (changes.empty()) return text;
  std::sort(changes.begin(), changes.end(),
            [](const Change& a, const Change& b) { return a.at < b.at; });
  std::string out;
  out.reserve(text.size() + changes.size() * 16);
  size_t copied = 0;
  for (const Change& c : changes) {
    if (c.at < copied) continue;
    out.append(text, copied, c.at - copied);
    out.append(c.with);
    copied = c.at + c.size;
  }
  out.append(text, copied, std::string::npos);
  return out;
}

// The words VB gives the form itself in its code, besides Me: a control so named would take over
// the form's event procedures (Form_Click) or its object.
bool IsFormWord(std::string_view word) {
  for (const char* w : {"Form", "MDIForm", "UserControl", "UserDocument", "PropertyPage"})
    if (vb::SameTextAscii(word, w)) return true;
  return false;
}

// Whether `at` lies in a procedure that declares the control's name (the first read) as its own:
// there the name alone, also in its comments and strings, is the procedure's.
bool OwnedAt(const std::vector<Procedure>& procedures, size_t at) {
  const auto after = std::upper_bound(procedures.begin(), procedures.end(), at,
                                      [](size_t a, const Procedure& p) { return a < p.from; });
  if (after == procedures.begin()) return false;
  const Procedure& p = *std::prev(after);
  return at < p.to && !p.own.empty() && p.own[0];
}

// The rename, and with `around` its check.
CheckedRename Rename(const std::string& text, const std::string& oldName,
                     const std::string& newName, const std::vector<std::string>& eventProcedures,
                     std::string_view self, const NamesAround* around) {
  // An empty new name would strip the old one out of the code; nothing to do for the others.
  if (oldName.empty() || newName.empty() || oldName == newName) return {text, {}};
  // A change of letter case only renames nothing VB reads otherwise.
  if (vb::SameText(oldName, newName)) around = nullptr;
  const std::vector<std::string> handlers = ControlEvents(oldName, eventProcedures);
  // The names read: the control's, its handlers', and for the check the names the rename would
  // write.
  std::vector<std::string> read = {oldName};
  read.insert(read.end(), handlers.begin(), handlers.end());
  const size_t written = read.size();
  if (around) {
    read.push_back(newName);
    for (const std::string& h : handlers)
      read.push_back(newName + h.substr(oldName.size()));
  }
  std::vector<NameFinder::Name> names;
  for (size_t k = 0; k < read.size(); ++k)
    names.push_back({read[k], k == 0 ? ReadingOf(oldName, newName) : ReadingOf(read[k], read[k])});
  std::vector<WithChange> withs;
  const CodeRead code = ReadCode(text, std::move(names), self, true, &withs, {}, false);
  const auto inCode = [&](size_t at) { return code.InCode(text, at); };
  const Members members(text, self, withs);
  std::vector<Change> changes;
  // The handlers and their calls, in code in any letter case, in comments and strings as the
  // procedure is spelled: the new name, then each one's rest as written.
  for (const Occurrence& o : code.places)
    if (o.name > 0 && o.name < written && o.binding == Binding::kControl)
      changes.push_back(
          {o.at, read[o.name].size(),
           newName + text.substr(o.at + oldName.size(), read[o.name].size() - oldName.size())});
  // Where the old name stands as the control spells it: a handler's name so spelled starts there.
  const std::vector<size_t> exact = FindAll(text, oldName);
  for (size_t at : exact)
    for (const std::string& h : handlers) {
      const size_t end = at + h.size();
      if (text.compare(at, h.size(), h) != 0 || (at > 0 && IsNameChar(text[at - 1])) ||
          (end < text.size() && IsNameChar(text[end])) || inCode(at) || members.OfAnother(at))
        continue;
      changes.push_back({at, h.size(), newName + h.substr(oldName.size())});
    }
  // The procedures where the control's name alone is renamed: a local of the new name there
  // would take it.
  std::vector<int32_t> renamedIn;
  const Reading reading = ReadingOf(oldName, newName);
  if (reading.plain) {
    // A word VB may read as its own, as either name, is renamed only where it plainly names the
    // control: the passes would take the keyword of Exit Sub or On Error for a control named Exit
    // or Error.
    for (const Occurrence& o : code.places)
      if (o.name == 0 && o.binding == Binding::kControl) {
        changes.push_back({o.at, oldName.size(), newName});
        if (!o.member) renamedIn.push_back(o.procedure);
      }
  } else {
    // The places the passes choose among: the control in code, in any letter case, and the name
    // as the control spells it in comments and strings, where it is no other object's member.
    struct Candidate {
      size_t at;
      const Occurrence* code;
    };
    std::vector<Candidate> candidates;
    for (const Occurrence& o : code.places)
      if (o.name == 0 && o.binding == Binding::kControl) candidates.push_back({o.at, &o});
    for (size_t at : exact)
      if (!inCode(at) && !members.OfAnother(at) &&
          !(OwnedAt(code.procedures, at) && !members.IsMember(at)))
        candidates.push_back({at, nullptr});
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.at < b.at; });
    std::vector<size_t> at;
    for (const Candidate& c : candidates)
      at.push_back(c.at);
    const std::vector<char> taken = PassesTake(text, at, oldName.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (!taken[i]) continue;
      changes.push_back({candidates[i].at, oldName.size(), newName});
      if (candidates[i].code && !candidates[i].code->member)
        renamedIn.push_back(candidates[i].code->procedure);
    }
  }
  CheckedRename result{Applied(text, changes), {}};
  if (!around || result.text == text) return result;

  // What VB would take each name the rename writes for.
  std::vector<Clash>& clashes = result.clashes;
  const auto clash = [&](const std::string& name, const std::string& why, int32_t line) {
    if (std::none_of(clashes.begin(), clashes.end(),
                     [&](const Clash& c) { return c.name == name && c.why == why; }))
      clashes.push_back({name, why, line});
  };
  if (vb::IsReservedWord(newName))
    clash(newName, "is a word VB keeps for itself", 0);
  else if (IsFormWord(newName))
    clash(newName, "is the name VB gives the form itself in its code", 0);
  if (vb::SameText(newName, around->component)) clash(newName, "is the form's own name", 0);
  if (vb::SameText(newName, around->project)) clash(newName, "is the project's name", 0);
  for (const std::string& c : around->components)
    if (vb::SameText(newName, c)) clash(newName, "is the name of another component", 0);
  for (const Occurrence& o : code.places) {
    if (o.name < written || !o.declares) continue;
    const std::string& name = read[o.name];
    if (o.name > written) {
      // A handler's new name: VB would read two procedures of one name.
      if (o.procedureName || o.procedure < 0)
        clash(name,
              "(the new name of " + handlers[o.name - written - 1] + ") " +
                  (o.procedureName ? "is a procedure of the form already"
                                   : "is declared in the form's code already"),
              o.line);
    } else if (o.procedureName) {
      clash(name, "is a procedure of the form", o.line);
    } else if (o.procedure < 0) {
      clash(name, "is declared in the form's code", o.line);
    } else if (std::find(renamedIn.begin(), renamedIn.end(), o.procedure) != renamedIn.end()) {
      clash(name,
            "is declared in " + code.procedures[static_cast<size_t>(o.procedure)].name +
                ", where the rename would write it for the control",
            o.line);
    }
  }
  if (!clashes.empty()) result.text = text;
  return result;
}

}  // namespace

std::string UpdateCodeNameText(const std::string& text, const std::string& oldName,
                               const std::string& newName,
                               const std::vector<std::string>& eventProcedures,
                               std::string_view self) {
  return Rename(text, oldName, newName, eventProcedures, self, nullptr).text;
}

CheckedRename RenameChecked(const std::string& text, const std::string& oldName,
                            const std::string& newName,
                            const std::vector<std::string>& eventProcedures, std::string_view self,
                            const NamesAround& around) {
  return Rename(text, oldName, newName, eventProcedures, self, &around);
}

std::vector<NameUse> UsesNaming(std::string_view text, const std::vector<std::string>& names,
                                std::string_view form, bool ownCode,
                                const std::vector<std::string>& formObjects) {
  std::vector<NameFinder::Name> read;
  for (const std::string& name : names)
    read.push_back({name, ReadingOf(name, name)});
  std::vector<NameUse> uses;
  int32_t lastLine[2] = {0, 0};  // the last line listed of each kind
  for (const Occurrence& o :
       ReadCode(text, std::move(read), form, ownCode, nullptr, formObjects).places) {
    if (o.binding != Binding::kControl && o.binding != Binding::kFormObject) continue;
    const bool formObject = o.binding == Binding::kFormObject;
    if (lastLine[formObject] == o.line) continue;
    lastLine[formObject] = o.line;
    uses.push_back({o.line, o.name, std::string(text.substr(o.from, o.end - o.from)), formObject});
  }
  return uses;
}

std::vector<std::string> FormObjectNames(std::string_view text, std::string_view form,
                                         bool publicOnly) {
  std::vector<std::string> names;
  if (!DeclaresForms(text, form)) return names;
  for (const FormObject& f : FormObjectsOf(text, form))
    if (f.reached || !publicOnly) names.push_back(f.name);
  return names;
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
