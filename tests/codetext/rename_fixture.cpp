#include "rename_fixture.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>

namespace renametest {

namespace {

bool NameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u == '_' || u >= 0x80;
}

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

bool SameWord(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return false;
  for (size_t k = 0; k < x.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(x[k])) !=
        std::tolower(static_cast<unsigned char>(y[k])))
      return false;
  return true;
}

bool IsSelf(std::string_view name, const std::string& self) {
  return SameWord(name, "Me") || (!self.empty() && SameWord(name, self));
}

// A line VB continues on the next: "_" last (blanks after it aside), after a blank or alone.
bool Continues(std::string_view line) {
  while (!line.empty() && line.back() == ' ')
    line.remove_suffix(1);
  return !line.empty() && line.back() == '_' && (line.size() == 1 || Blank(line[line.size() - 2]));
}

// Where the code of a line ends: its first apostrophe outside quotes.
size_t CodeEnd(std::string_view line) {
  bool quoted = false;
  for (size_t k = 0; k < line.size(); ++k) {
    if (line[k] == '"') quoted = !quoted;
    if (line[k] == '\'' && !quoted) return k;
  }
  return line.size();
}

// Whether `s` starts with the word `w` followed by a blank or its end.
bool StartsWithWord(std::string_view s, std::string_view w) {
  return s.size() >= w.size() && SameWord(s.substr(0, w.size()), w) &&
         (s.size() == w.size() || Blank(s[w.size()]));
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && Blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && Blank(s.back()))
    s.remove_suffix(1);
  return s;
}

// The With blocks of the form itself: each statement that opens or closes one, with where it
// ends in the text and whether the innermost block is then one of Me or the form.
class WithBlocks {
 public:
  WithBlocks(const std::string& text, const std::string& self) {
    std::vector<bool> open;
    bool commentGoesOn = false, statementGoesOn = false;
    for (size_t lineAt = 0; lineAt <= text.size();) {
      size_t next = text.find('\n', lineAt);
      if (next == std::string::npos) next = text.size();
      std::string_view line(text.data() + lineAt, next - lineAt);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (commentGoesOn) {
        commentGoesOn = Continues(line);
      } else {
        const size_t end = CodeEnd(line);
        const bool comment = end < line.size();
        commentGoesOn = comment && Continues(line);
        const bool continued = !comment && Continues(line);
        const std::string_view code = line.substr(0, end);
        // The statements of the code, split at ":" outside quotes (not ":=").
        bool quoted = false;
        size_t start = 0;
        for (size_t k = 0; k <= code.size(); ++k) {
          if (k < code.size() && code[k] == '"') quoted = !quoted;
          if (k < code.size() && (quoted || code[k] != ':' || code.substr(k, 2) == ":=")) continue;
          const bool first = start == 0;
          const std::string_view statement = TrimBlanks(code.substr(start, k - start));
          start = k + 1;
          if (first && statementGoesOn) continue;  // the rest of a continued statement
          if (StartsWithWord(statement, "With")) {
            open.push_back(Ours(TrimBlanks(statement.substr(4)), self));
          } else if (StartsWithWord(statement, "End")) {
            const std::string_view what = TrimBlanks(statement.substr(3));
            if (StartsWithWord(what, "With")) {
              if (!open.empty()) open.pop_back();
            } else if (StartsWithWord(what, "Sub") || StartsWithWord(what, "Function") ||
                       StartsWithWord(what, "Property")) {
              open.clear();
            } else {
              continue;
            }
          } else {
            continue;
          }
          changes_.emplace_back(lineAt + k, !open.empty() && open.back());
        }
        statementGoesOn = continued;
      }
      lineAt = next + 1;
    }
  }

  // Whether the innermost With block at `at` is one of the form itself.
  bool OursAt(size_t at) const {
    bool ours = false;
    for (const auto& [where, now] : changes_)
      if (where <= at) ours = now;
    return ours;
  }

 private:
  // A With block's object is the form itself when it is Me or the form's name, alone.
  static bool Ours(std::string_view object, const std::string& self) {
    if (object.size() >= 2 && object.front() == '[' && object.back() == ']')
      object = object.substr(1, object.size() - 2);
    for (char c : object)
      if (!NameChar(c)) return false;
    return !object.empty() && !std::isdigit(static_cast<unsigned char>(object.front())) &&
           object.front() != '_' && IsSelf(object, self);
  }

  std::vector<std::pair<size_t, bool>> changes_;
};

// What the name at `at` is a member of.
enum class Member { kNone, kOurs, kAnother, kWithBlock };

// In code (`classes` given), what a literal holds is passed over as blanks are; `object` receives
// the name of the object before the dot, where one stands there.
Member MemberKind(const std::string& text, size_t at, const std::string& self,
                  const std::string* classes = nullptr, std::string_view* object = nullptr) {
  size_t i = at;
  for (;;) {
    while (i > 0 && (Blank(text[i - 1]) || (classes && (*classes)[i - 1] == 'm')))
      --i;
    // A line's end, CR LF or a lone LF.
    if (i == 0 || text[i - 1] != '\n') break;
    const size_t lineEnd = i >= 2 && text[i - 2] == '\r' ? i - 2 : i - 1;
    const size_t lineStart = lineEnd == 0 || text.rfind('\n', lineEnd - 1) == std::string::npos
                                 ? 0
                                 : text.rfind('\n', lineEnd - 1) + 1;
    const std::string_view before(text.data() + lineStart, lineEnd - lineStart);
    if (!Continues(before)) break;
    i = lineStart + before.find_last_of('_');
  }
  if (i == 0 || (text[i - 1] != '.' && text[i - 1] != '!')) return Member::kNone;
  const size_t dot = i - 1;
  const auto of = [&](std::string_view name) {
    if (object) *object = name;
    return IsSelf(name, self) ? Member::kOurs : Member::kAnother;
  };
  if (dot > 0 && NameChar(text[dot - 1])) {
    size_t start = dot;
    while (start > 0 && NameChar(text[start - 1]))
      --start;
    return of(std::string_view(text).substr(start, dot - start));
  }
  if (dot > 0 && text[dot - 1] == ']') {
    size_t open = dot - 1;
    while (open > 0 && text[open] != '[' && text[open] != '\n')
      --open;
    if (text[open] != '[') return Member::kAnother;
    return of(std::string_view(text).substr(open + 1, dot - 2 - open));
  }
  if (dot > 0 && text[dot - 1] == ')') return Member::kAnother;
  return Member::kWithBlock;
}

bool MemberOfAnother(const std::string& text, size_t at, const std::string& self,
                     const WithBlocks& withs) {
  const Member kind = MemberKind(text, at, self);
  return kind == Member::kAnother || (kind == Member::kWithBlock && !withs.OursAt(at));
}

// What each byte of a text is as VB reads it: 'c' code; 'm' what a string literal holds (its
// quotes are code, for a keyword the quote follows right after is none), or a whole literal that
// its line does not close; 'n' a comment or a directive (#If, its continued lines too).
std::string Classes(const std::string& text) {
  std::string code(text.size(), 'c');
  bool commentGoesOn = false, directiveGoesOn = false, statementGoesOn = false;
  for (size_t lineAt = 0; lineAt < text.size();) {
    size_t next = text.find('\n', lineAt);
    if (next == std::string::npos) next = text.size();
    size_t lineEnd = next;
    if (lineEnd > lineAt && text[lineEnd - 1] == '\r') --lineEnd;
    const std::string_view line(text.data() + lineAt, lineEnd - lineAt);
    const auto mark = [&](size_t from, size_t to, char what) {
      for (size_t k = from; k < to; ++k)
        code[lineAt + k] = what;
    };
    const auto blank = [&](size_t from, size_t to) { mark(from, to, 'n'); };
    const size_t first = line.find_first_not_of(" \t");
    if (commentGoesOn) {
      blank(0, line.size());
      commentGoesOn = Continues(line);
    } else if (directiveGoesOn ||
               (!statementGoesOn && first != std::string_view::npos && line[first] == '#')) {
      blank(0, line.size());
      directiveGoesOn = Continues(line);
    } else {
      // Rem starts a comment where a statement starts: at the line's start or after a colon.
      bool quoted = false, statementStart = !statementGoesOn;
      size_t comment = line.size(), quote = 0;
      for (size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted) {
          if (c == '"') {
            quoted = false;
            mark(quote + 1, k, 'm');
          }
          continue;
        }
        if (c == '"') {
          quoted = true;
          quote = k;
          statementStart = false;
        } else if (c == '\'') {
          comment = k;
          break;
        } else if (c == ':') {
          statementStart = true;
        } else if (!Blank(c)) {
          if (statementStart && SameWord(line.substr(k, 3), "Rem") &&
              (k + 3 == line.size() || Blank(line[k + 3])))
            comment = k;
          if (comment < line.size()) break;
          statementStart = false;
        }
      }
      // A literal ends with its line, and one its line does not close is no code, its quote
      // neither; the line's " _" goes on to the next, as the continuation is read wherever it
      // stands.
      if (quoted) mark(quote, Continues(line) ? line.find_last_of('_') : comment, 'm');
      blank(comment, line.size());
      commentGoesOn = comment < line.size() && Continues(line);
      statementGoesOn = comment == line.size() && Continues(line);
    }
    lineAt = next + 1;
  }
  return code;
}

// The code of a text: every byte that is no code turned into a blank, so that what is left is
// code, at its own places.
std::string CodeView(const std::string& text, const std::string& classes) {
  std::string code = text;
  for (size_t k = 0; k < code.size(); ++k)
    if (classes[k] != 'c') code[k] = ' ';
  return code;
}

// The statements of a code view, in order: their characters (a continued line's break read as a
// blank) and where each stands in the text.
struct Statement {
  std::string s;
  std::vector<size_t> at;  // npos for the blank of a break
  bool lineStart;          // the first statement of its line
  bool colonEnded;         // ended by a colon
};

std::vector<Statement> Statements(const std::string& code) {
  std::vector<Statement> out;
  Statement st{{}, {}, true, false};
  const auto flush = [&](bool colon) {
    st.colonEnded = colon;
    out.push_back(st);
    st = Statement{{}, {}, false, false};
  };
  for (size_t lineAt = 0; lineAt < code.size();) {
    size_t next = code.find('\n', lineAt);
    if (next == std::string::npos) next = code.size();
    size_t lineEnd = next;
    if (lineEnd > lineAt && code[lineEnd - 1] == '\r') --lineEnd;
    std::string_view line(code.data() + lineAt, lineEnd - lineAt);
    const bool continued = Continues(line);
    if (continued) line = line.substr(0, line.find_last_of('_'));
    for (size_t k = 0; k < line.size(); ++k) {
      if (line[k] == ':' && line.substr(k, 2) != ":=") {
        flush(true);
        continue;
      }
      st.s += line[k];
      st.at.push_back(lineAt + k);
    }
    st.s += ' ';
    st.at.push_back(std::string::npos);
    if (!continued) {
      flush(false);
      st.lineStart = true;
    }
    lineAt = next + 1;
  }
  if (!st.s.empty()) flush(false);
  return out;
}

// A name of a statement, where it stands in the statement.
struct Word {
  std::string_view w;
  size_t from, to;  // its brackets included
  bool bracketed;
};

std::vector<Word> WordsOf(std::string_view s) {
  std::vector<Word> words;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const bool hex =
        c == '&' && i + 2 < s.size() &&
        (((s[i + 1] | 0x20) == 'h' && std::isxdigit(static_cast<unsigned char>(s[i + 2]))) ||
         ((s[i + 1] | 0x20) == 'o' && s[i + 2] >= '0' && s[i + 2] <= '7'));
    if (std::isdigit(c) || hex) {
      i += hex ? 2 : 1;
      while (i < s.size() && NameChar(s[i]))
        ++i;
    } else if (c == '[') {
      const size_t close = s.find(']', i + 1);
      if (close == std::string_view::npos) break;
      words.push_back({s.substr(i + 1, close - i - 1), i, close + 1, true});
      i = close + 1;
    } else if (std::isalpha(c) || c >= 0x80) {
      size_t end = i;
      while (end < s.size() && NameChar(s[end]))
        ++end;
      words.push_back({s.substr(i, end - i), i, end, false});
      i = end;
    } else {
      ++i;
    }
  }
  return words;
}

// The word before position `at` of a statement, blanks between skipped: "" when none ends there.
std::string_view WordBefore(std::string_view s, size_t at) {
  while (at > 0 && Blank(s[at - 1]))
    --at;
  size_t from = at;
  while (from > 0 && NameChar(s[from - 1]))
    --from;
  return s.substr(from, at - from);
}

// The first name of each item of a list split at commas outside brackets, modifiers passed over.
std::vector<std::string_view> DeclaredNames(std::string_view list) {
  std::vector<std::string_view> names;
  int depth = 0;
  size_t from = 0;
  for (size_t k = 0; k <= list.size(); ++k) {
    if (k < list.size() && list[k] == '(') ++depth;
    if (k < list.size() && list[k] == ')') --depth;
    if (k < list.size() && !(list[k] == ',' && depth == 0)) continue;
    // The item's words from its start: its modifiers, each once and in their order, then the
    // name, which starts with a letter.
    const std::string_view item = list.substr(from, k - from);
    size_t at = 0;
    const auto next = [&] {
      while (at < item.size() && Blank(item[at]))
        ++at;
      const size_t start = at;
      while (at < item.size() && NameChar(item[at]))
        ++at;
      return item.substr(start, at - start);
    };
    std::string_view w = next();
    for (const char* modifier : {"Optional", "ByVal", "ByRef", "ParamArray", "WithEvents"})
      if (SameWord(w, modifier)) w = next();
    if (!w.empty() && (std::isalpha(static_cast<unsigned char>(w[0])) ||
                       static_cast<unsigned char>(w[0]) >= 0x80))
      names.push_back(w);
    from = k + 1;
  }
  return names;
}

// The statement's first word when a blank or its end follows it, from `at` on (blanks before it
// skipped); `at` moves past it.
std::string_view Keyword(std::string_view s, size_t& at) {
  while (at < s.size() && Blank(s[at]))
    ++at;
  size_t end = at;
  while (end < s.size() && NameChar(s[end]))
    ++end;
  if (end < s.size() && !Blank(s[end])) return {};
  const std::string_view w = s.substr(at, end - at);
  at = end;
  return w;
}

// What a statement is, for the names in it.
enum class Kind {
  kCode,
  kProcedure,
  kLocals,
  kConstants,
  kOthers,
  kBlockStart,
  kBlockEnd,
  kProcedureEnd,
  kInBlock
};

struct Read {
  Kind kind = Kind::kCode;
  size_t first = 0;  // where its words start, a line number passed over
  size_t list = 0;   // where its list of declarations starts
};

// What the statement is, inside a Type or Enum block or not, in a procedure or not.
Read ReadStatement(std::string_view s, bool inBlock, bool declarationsPart) {
  Read r;
  size_t at = 0;
  while (at < s.size() && Blank(s[at]))
    ++at;
  if (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
    size_t after = at;
    while (after < s.size() && std::isdigit(static_cast<unsigned char>(s[after])))
      ++after;
    if (after == s.size() || Blank(s[after])) at = after;
  }
  size_t first = at;
  while (first < s.size() && Blank(s[first]))
    ++first;
  r.first = first;
  std::string_view w = Keyword(s, at);
  if (inBlock) {
    size_t next = at;
    const std::string_view what = Keyword(s, next);
    r.kind = SameWord(w, "End") && (SameWord(what, "Type") || SameWord(what, "Enum"))
                 ? Kind::kBlockEnd
                 : Kind::kInBlock;
    return r;
  }
  if (SameWord(w, "End")) {
    size_t next = at;
    const std::string_view what = Keyword(s, next);
    if (SameWord(what, "Sub") || SameWord(what, "Function") || SameWord(what, "Property"))
      r.kind = Kind::kProcedureEnd;
    return r;
  }
  bool modified = false;
  while (SameWord(w, "Private") || SameWord(w, "Public") || SameWord(w, "Global") ||
         SameWord(w, "Friend") || SameWord(w, "Static")) {
    modified = true;
    r.list = at;
    w = Keyword(s, at);
  }
  if (SameWord(w, "Sub") || SameWord(w, "Function") || SameWord(w, "Property")) {
    r.kind = Kind::kProcedure;
    r.list = at;
  } else if (SameWord(w, "Dim") || (!modified && SameWord(w, "ReDim"))) {
    r.kind = Kind::kLocals;
    r.list = at;
    // ReDim Preserve: the names follow Preserve.
    size_t next = at;
    while (next < s.size() && Blank(s[next]))
      ++next;
    size_t end = next;
    while (end < s.size() && NameChar(s[end]))
      ++end;
    if (SameWord(w, "ReDim") && SameWord(s.substr(next, end - next), "Preserve")) r.list = end;
  } else if (SameWord(w, "Const")) {
    r.kind = Kind::kConstants;
    r.list = at;
  } else if (SameWord(w, "Declare") || SameWord(w, "Event") || SameWord(w, "Implements")) {
    r.kind = Kind::kOthers;
  } else if ((SameWord(w, "Type") || SameWord(w, "Enum")) && declarationsPart) {
    size_t next = at;
    while (next < s.size() && Blank(s[next]))
      ++next;
    if (next < s.size() && NameChar(s[next])) r.kind = Kind::kBlockStart;
  } else if (modified) {
    r.kind = Kind::kLocals;
  }
  return r;
}

// Where the first line stands that starts a procedure (its first words Sub, Function or
// Property, after Private, Public, Friend, Static or Global), not the rest of a statement: Types
// and Enums are declared above it.
size_t FirstProcedure(const std::string& code) {
  bool goesOn = false;
  for (size_t lineAt = 0; lineAt < code.size();) {
    size_t next = code.find('\n', lineAt);
    if (next == std::string::npos) next = code.size();
    std::string_view line(code.data() + lineAt, next - lineAt);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!goesOn) {
      size_t at = 0;
      std::string_view w = Keyword(line, at);
      while (SameWord(w, "Private") || SameWord(w, "Public") || SameWord(w, "Friend") ||
             SameWord(w, "Static") || SameWord(w, "Global"))
        w = Keyword(line, at);
      if (SameWord(w, "Sub") || SameWord(w, "Function") || SameWord(w, "Property")) return lineAt;
    }
    goesOn = Continues(line);
    lineAt = next + 1;
  }
  return code.size();
}

// Whether the name at `from`..`to` of statement `st` is one VB binds to no control, read alone
// (no member): a type or a line label.
bool BoundElsewhere(const Statement& st, const Read& r, size_t from, size_t to) {
  const std::string_view s = st.s;
  const std::string_view before = WordBefore(s, from);
  const size_t beforeAt = static_cast<size_t>(before.data() - s.data());
  if (SameWord(before, "As") || SameWord(before, "New") || SameWord(before, "GoTo") ||
      SameWord(before, "GoSub") || SameWord(before, "Resume"))
    return true;
  if (SameWord(before, "Is")) {
    for (const Word& w : WordsOf(s.substr(0, beforeAt)))
      if (SameWord(w.w, "TypeOf") && !w.bracketed) return true;
  }
  // A label alone before the colon that ends the line's first statement.
  if (st.lineStart && st.colonEnded && from == r.first &&
      s.find_first_not_of(" \t", to) == std::string_view::npos)
    return true;
  // A label of a list after GoTo or GoSub.
  size_t at = from;
  bool listed = false;
  for (;;) {
    while (at > 0 && Blank(s[at - 1]))
      --at;
    if (at == 0 || s[at - 1] != ',') break;
    const std::string_view item = WordBefore(s, at - 1);
    if (item.empty()) return false;
    at = static_cast<size_t>(item.data() - s.data());
    listed = true;
  }
  const std::string_view w = WordBefore(s, at);
  return listed && (SameWord(w, "GoTo") || SameWord(w, "GoSub"));
}

// Where the code of the text holds `name` (in any letter case) as the form's control, or as a
// member of the form's: as a whole name, in code, as no other object's member, neither a
// procedure's own argument or local, nor a type, a label or a named argument, nor a name a
// Type's or an enum's member, a Const, a Declare, an Event or Implements gives.
// The names a statement of a procedure gives as the procedure's own: its header's arguments, or
// what its Dim, Static, ReDim or Const declares.
std::vector<std::string_view> OwnNames(const Statement& st, const Read& r) {
  if (r.kind == Kind::kLocals || r.kind == Kind::kConstants)
    return DeclaredNames(std::string_view(st.s).substr(r.list));
  if (r.kind != Kind::kProcedure) return {};
  const size_t open = st.s.find('(', r.list);
  if (open == std::string::npos) return {};
  int depth = 0;
  size_t close = open;
  for (; close < st.s.size(); ++close) {
    if (st.s[close] == '(') ++depth;
    if (st.s[close] == ')' && --depth == 0) break;
  }
  return DeclaredNames(std::string_view(st.s).substr(open + 1, close - open - 1));
}

// `owned` receives where the procedures that declare the name stand: from their first statement
// to the end of the line of their last.
std::vector<size_t> ControlPlaces(const std::string& text, const std::string& classes,
                                  const std::string& code, const std::string& name,
                                  const std::string& self, const WithBlocks& withs,
                                  std::vector<std::pair<size_t, size_t>>* owned = nullptr) {
  const std::vector<Statement> statements = Statements(code);
  const size_t firstProcedure = FirstProcedure(code);
  // Where a statement starts in the text: its first character that is no blank (npos for an
  // empty one, which changes nothing).
  const auto StartOf = [](const Statement& st) {
    for (size_t k = 0; k < st.s.size(); ++k)
      if (!Blank(st.s[k]) && st.at[k] != std::string::npos) return st.at[k];
    return std::string::npos;
  };
  // Which procedures declare the name, in order of their starts, and where each stands.
  std::vector<bool> shadows;
  std::vector<std::pair<size_t, size_t>> spans;
  {
    const auto lineEnd = [&](const Statement& st) {
      size_t last = 0;
      for (size_t at : st.at)
        if (at != std::string::npos) last = at;
      const size_t lf = text.find('\n', last);
      return lf == std::string::npos ? text.size() : lf;
    };
    bool inBlock = false, inProcedure = false;
    for (const Statement& st : statements) {
      const bool declarationsPart =
          StartOf(st) < firstProcedure || StartOf(st) == std::string::npos;
      inBlock = inBlock && declarationsPart;
      const Read r = ReadStatement(st.s, inBlock, declarationsPart);
      if (r.kind == Kind::kBlockStart) inBlock = true;
      if (r.kind == Kind::kBlockEnd) inBlock = false;
      if (r.kind == Kind::kProcedureEnd && inProcedure) {
        inProcedure = false;
        spans.back().second = lineEnd(st);
      }
      if (r.kind == Kind::kProcedure) {
        if (inProcedure) spans.back().second = st.at[r.first];
        inProcedure = true;
        shadows.push_back(false);
        spans.emplace_back(st.at[r.first], text.size());
      }
      if (inProcedure)
        for (std::string_view d : OwnNames(st, r))
          if (SameWord(d, name)) shadows.back() = true;
    }
    if (owned)
      for (size_t k = 0; k < spans.size(); ++k)
        if (shadows[k]) owned->push_back(spans[k]);
  }
  std::vector<size_t> places;
  bool inBlock = false, inProcedure = false;
  size_t procedure = 0;
  // A procedure's argument or local named as the form hides the form's name from there on.
  bool selfHidden = false;
  for (const Statement& st : statements) {
    const bool declarationsPart = StartOf(st) < firstProcedure || StartOf(st) == std::string::npos;
    inBlock = inBlock && declarationsPart;
    const Read r = ReadStatement(st.s, inBlock, declarationsPart);
    if (r.kind == Kind::kBlockStart) inBlock = true;
    if (r.kind == Kind::kBlockEnd) inBlock = false;
    if (r.kind == Kind::kProcedure) {
      inProcedure = true;
      selfHidden = false;
      ++procedure;
    }
    const bool shadowed = inProcedure && shadows[procedure - 1];
    if (r.kind == Kind::kProcedureEnd) inProcedure = selfHidden = false;
    if (inProcedure && !self.empty())
      for (std::string_view d : OwnNames(st, r))
        selfHidden = selfHidden || SameWord(d, self);
    if (r.kind == Kind::kInBlock || r.kind == Kind::kBlockStart || r.kind == Kind::kBlockEnd ||
        r.kind == Kind::kConstants || r.kind == Kind::kOthers)
      continue;
    for (const Word& w : WordsOf(st.s)) {
      if (!SameWord(w.w, name) || w.from < r.first) continue;
      const size_t at = st.at[w.bracketed ? w.from + 1 : w.from];
      if (at == std::string::npos) continue;
      // A named argument (Text1:=) is the parameter's name.
      const size_t after = st.s.find_first_not_of(" \t", w.to);
      if (after != std::string::npos && st.s.compare(after, 2, ":=") == 0) continue;
      std::string_view object;
      const Member kind = MemberKind(text, at, self, &classes, &object);
      if (kind == Member::kAnother || (kind == Member::kWithBlock && !withs.OursAt(at))) continue;
      if (kind == Member::kOurs && selfHidden && !SameWord(object, "Me")) continue;
      if (kind == Member::kNone && (shadowed || BoundElsewhere(st, r, w.from, w.to))) continue;
      places.push_back(at);
    }
  }
  return places;
}

// VB's Replace: every occurrence from the start, left to right, the search going on after each.
std::string Replace(const std::string& text, const std::string& find, const std::string& with) {
  std::string out;
  size_t copied = 0;
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, copied)) {
    out.append(text, copied, at - copied);
    out += with;
    copied = at + find.size();
  }
  return out + text.substr(copied);
}

}  // namespace

bool MemberOfAnother(const std::string& text, size_t at, const std::string& self) {
  return MemberOfAnother(text, at, self, WithBlocks(text, self));
}

bool MemberOfNamedOther(const std::string& text, size_t at, const std::string& self) {
  // In code, what a literal holds is no dot.
  const std::string classes = Classes(text);
  return MemberKind(text, at, self, classes[at] == 'c' ? &classes : nullptr) == Member::kAnother;
}

std::optional<std::string> RulesRename(const std::string& text, const std::string& a,
                                       const std::string& b, const std::vector<std::string>& events,
                                       const std::string& self) {
  if (a.empty() || b.empty() || a == b) return text;
  // Two control characters the text lacks: one puts aside the places the passes must not take,
  // the other marks what they took, the name's own length, so that places stay where they are.
  std::vector<char> spare;
  for (char c = 1; c < 32 && spare.size() < 2; ++c)
    if (c != '\t' && c != '\n' && c != '\r' && text.find(c) == std::string::npos)
      spare.push_back(c);
  if (spare.size() < 2) return std::nullopt;
  const char mask = spare[0], taken = spare[1];
  const std::string classes = Classes(text);
  const std::string code = CodeView(text, classes);
  const WithBlocks withs(text, self);
  const auto inCode = [&](size_t at) { return code[at] != ' ' || text[at] == ' '; };
  const auto wholeName = [&](size_t at, size_t size) {
    return !(at > 0 && NameChar(text[at - 1])) &&
           !(at + size < text.size() && NameChar(text[at + size]));
  };
  // The event procedures of the control: in code wherever the reading finds them as the form's,
  // in any letter case; in comments and strings as the procedure is spelled. Each becomes the new
  // name and its own rest as written.
  std::vector<std::pair<size_t, std::string>> handlers;  // where, and what it becomes
  std::vector<std::string> ownEvents;
  for (const std::string& e : events)
    if (e.rfind('_') == a.size() && SameWord(e.substr(0, a.size()), a)) ownEvents.push_back(e);
  for (const std::string& e : ownEvents) {
    for (size_t at : ControlPlaces(text, classes, code, e, self, withs))
      handlers.emplace_back(at, b + text.substr(at + a.size(), e.size() - a.size()));
    for (size_t at = text.find(e); at != std::string::npos; at = text.find(e, at + 1))
      if (!inCode(at) && wholeName(at, e.size()) && !MemberOfAnother(text, at, self, withs))
        handlers.emplace_back(at, b + e.substr(a.size()));
  }
  // The places the passes may take: the control in code, in any letter case, spelled as the
  // control for the passes; the name as the control spells it in comments and strings, no other
  // object's member. Every other place of that spelling is put aside.
  std::string t = text;
  std::vector<std::pair<size_t, size_t>> owned;
  std::vector<size_t> places = ControlPlaces(text, classes, code, a, self, withs, &owned);
  // In a procedure that declares the name as its own, the name alone is its own in comments and
  // strings too.
  const auto ownedAt = [&](size_t at) {
    return std::any_of(owned.begin(), owned.end(),
                       [&](const auto& span) { return at >= span.first && at < span.second; }) &&
           MemberKind(text, at, self) == Member::kNone;
  };
  for (size_t at = text.find(a); at != std::string::npos; at = text.find(a, at + 1))
    if (!inCode(at) && !MemberOfAnother(text, at, self, withs) && !ownedAt(at))
      places.push_back(at);
  std::sort(places.begin(), places.end());
  for (size_t at = text.find(a); at != std::string::npos; at = text.find(a, at + 1))
    if (!std::binary_search(places.begin(), places.end(), at))
      for (size_t k = 0; k < a.size(); ++k)
        if (t[at + k] == text[at + k]) t[at + k] = mask;
  for (size_t at : places)
    t.replace(at, a.size(), a);
  const std::string z(a.size(), taken);
  for (const char* delimiters : {"..", "  ", ". ", " .", "\r\n\r\n", " \r\n", ".\r\n"}) {
    const std::string d(delimiters);
    const std::string before = d.substr(0, d.size() / 2), after = d.substr(d.size() / 2);
    t = Replace(t, before + a + after, before + z + after);
  }
  // The names that start the text or a line, before "." or " ".
  for (size_t at = t.find(a); at != std::string::npos; at = t.find(a, at + 1)) {
    const size_t end = at + a.size();
    if ((at == 0 || (at >= 2 && t.compare(at - 2, 2, "\r\n") == 0)) && end < t.size() &&
        (t[end] == '.' || t[end] == ' '))
      t.replace(at, a.size(), z);
  }
  // The text with what the passes took and the handlers renamed, all else as it was.
  std::sort(handlers.begin(), handlers.end());
  std::string out;
  size_t h = 0;
  for (size_t at = 0; at < text.size();) {
    while (h < handlers.size() && handlers[h].first < at)
      ++h;
    if (t.compare(at, z.size(), z) == 0) {
      out += b;
      at += a.size();
    } else if (h < handlers.size() && handlers[h].first == at) {
      out += handlers[h].second;
      at += handlers[h].second.size() - b.size() + a.size();
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n\n";
    else
      out += c;
  }
  return out;
}

}  // namespace renametest
