#include "rename_fixture.h"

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

Member MemberKind(const std::string& text, size_t at, const std::string& self) {
  size_t i = at;
  for (;;) {
    while (i > 0 && Blank(text[i - 1]))
      --i;
    if (i < 2 || text.compare(i - 2, 2, "\r\n") != 0) break;
    const size_t lineEnd = i - 2;
    const size_t lineStart =
        text.rfind('\n', lineEnd) == std::string::npos ? 0 : text.rfind('\n', lineEnd) + 1;
    const std::string_view before(text.data() + lineStart, lineEnd - lineStart);
    if (!Continues(before)) break;
    i = lineStart + before.find_last_of('_');
  }
  if (i == 0 || (text[i - 1] != '.' && text[i - 1] != '!')) return Member::kNone;
  const size_t dot = i - 1;
  const auto of = [&](std::string_view name) {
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
  return MemberKind(text, at, self) == Member::kAnother;
}

std::optional<std::string> RulesRename(const std::string& text, const std::string& a,
                                       const std::string& b, const std::vector<std::string>& events,
                                       const std::string& self) {
  if (a.empty() || b.empty() || a == b) return text;
  // The byte that puts the other objects' members aside: a control character the text lacks.
  char mask = 0;
  for (char c = 1; c < 32 && mask == 0; ++c)
    if (c != '\t' && c != '\n' && c != '\r' && text.find(c) == std::string::npos) mask = c;
  if (mask == 0) return std::nullopt;
  std::string t = text;
  // The event procedures, one after the other: those whose part before the last "_" is `a` in any
  // letter case, each renamed wherever it stands in any letter case as a whole name that is no
  // other object's member, to `b` and its own rest as written there.
  for (const std::string& e : events) {
    if (e.rfind('_') != a.size() || !SameWord(e.substr(0, a.size()), a)) continue;
    const WithBlocks withs(t, self);
    std::string out;
    size_t copied = 0;
    for (size_t at = 0; at + e.size() <= t.size(); ++at) {
      const size_t end = at + e.size();
      if (!SameWord(std::string_view(t).substr(at, e.size()), e) ||
          (at > 0 && NameChar(t[at - 1])) || (end < t.size() && NameChar(t[end])) ||
          MemberOfAnother(t, at, self, withs))
        continue;
      out.append(t, copied, at - copied);
      out += b + t.substr(at + a.size(), e.size() - a.size());
      copied = end;
      at = end - 1;
    }
    t = out + t.substr(copied);
  }
  // The other objects' members, put aside under the mask, which is neither a delimiter nor a name's
  // byte.
  const WithBlocks withs(t, self);
  std::vector<size_t> aside;
  for (size_t at = t.find(a); at != std::string::npos; at = t.find(a, at + 1))
    if (MemberOfAnother(t, at, self, withs)) aside.push_back(at);
  for (size_t at : aside)
    t.replace(at, a.size(), std::string(a.size(), mask));
  for (const char* delimiters : {"..", "  ", ". ", " .", "\r\n\r\n", " \r\n", ".\r\n"}) {
    const std::string d(delimiters);
    const std::string before = d.substr(0, d.size() / 2), after = d.substr(d.size() / 2);
    t = Replace(t, before + a + after, before + b + after);
  }
  // The names that start the text or a line, before "." or " ".
  std::string out;
  size_t copied = 0;
  for (size_t at = t.find(a); at != std::string::npos; at = t.find(a, at + 1)) {
    const size_t end = at + a.size();
    if ((at == 0 || (at >= 2 && t.compare(at - 2, 2, "\r\n") == 0)) && end < t.size() &&
        (t[end] == '.' || t[end] == ' ')) {
      out.append(t, copied, at - copied);
      out += b;
      copied = end;
    }
  }
  t = out + t.substr(copied);
  return Replace(t, std::string(a.size(), mask), a);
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
