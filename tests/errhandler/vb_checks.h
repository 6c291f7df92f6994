#pragma once

// A second, simpler reading of VB code for the error-handler tests: the labels a procedure
// defines, the labels its statements jump to, and where VB refuses a line number. It does not
// share code with the engine, so a fault in one is not hidden by the same fault in the other.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zazav::test {

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("\r\n", start);
    if (at == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
}

inline std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline std::string RightTrimmed(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ')
    --n;
  return s.substr(0, n);
}

// One line of a procedure as VB sees it.
struct CodeLine {
  std::string text;
  bool continuation = false;  // goes on with the statement of the line above
  bool commentOnly = false;   // goes on with a comment of the line above
  std::string code;           // the code part, string literals blanked out
};

inline std::vector<CodeLine> ReadCode(const std::string& procedure) {
  std::vector<CodeLine> out;
  bool continued = false, comment = false;
  for (const std::string& l : SplitCrLf(procedure)) {
    CodeLine c;
    c.text = l;
    c.continuation = continued;
    c.commentOnly = comment;
    bool hasComment = comment;
    if (!comment) {
      bool inString = false;
      bool start = !continued;  // at the start of a statement
      bool first = !continued;  // before the line's first word
      for (size_t i = 0; i < l.size(); ++i) {
        const auto ch = static_cast<unsigned char>(l[i]);
        if (inString) {
          c.code += ' ';
          if (ch == '"') inString = false;
          continue;
        }
        if (ch == '"') {
          inString = true;
          c.code += ' ';
          continue;
        }
        if (ch == '\'') {
          hasComment = true;
          break;
        }
        if (std::isalnum(ch) || ch == '_') {
          size_t e = i;
          while (e < l.size() && (std::isalnum(static_cast<unsigned char>(l[e])) || l[e] == '_'))
            ++e;
          const std::string word = l.substr(i, e - i);
          if (start && Lower(word) == "rem") {
            hasComment = true;
            break;
          }
          // A line number keeps the statement's start; any other word ends it.
          if (!(first && std::isdigit(ch))) start = false;
          first = false;
          c.code += word;
          i = e - 1;
          continue;
        }
        if (ch == ':')
          start = true;
        else if (!std::isspace(ch))
          start = first = false;
        c.code += static_cast<char>(ch);
      }
      if (hasComment) c.code += ' ';
    }
    const std::string r = RightTrimmed(l);
    const bool endsUnderscore = !r.empty() && r.back() == '_';
    comment = endsUnderscore && hasComment;
    continued = endsUnderscore && !hasComment;
    out.push_back(std::move(c));
  }
  return out;
}

// The letters of the code page (bytes 0x80 and up) that VB takes into names, as ASCII letters,
// so that the patterns below see the names VB sees.
inline std::string NameBytesAsLetters(std::string s) {
  for (char& ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) ch = 'x';
  return s;
}

// Labels and line numbers defined at the starts of lines, letter case folded.
inline std::multiset<std::string> LabelsDefined(const std::string& procedure) {
  static const std::regex kLabel(R"(^[ \t]*([A-Za-z][A-Za-z0-9_]*):(?!=))");
  static const std::regex kNumber(R"(^[ \t]*([0-9]+)(?=[ \t:]|$))");
  std::multiset<std::string> labels;
  for (const CodeLine& c : ReadCode(procedure)) {
    if (c.continuation || c.commentOnly) continue;
    std::smatch m;
    const std::string text = NameBytesAsLetters(c.text);
    if (std::regex_search(text, m, kNumber) || std::regex_search(text, m, kLabel)) {
      const std::string name = Lower(m[1].str());
      if (name != "rem") labels.insert(name);
    }
  }
  return labels;
}

// The targets of GoTo, GoSub, Resume and of line numbers after Then and Else, letter case
// folded; "0" and Resume Next are no jumps.
inline std::set<std::string> JumpTargets(const std::string& procedure) {
  static const std::regex kJump(
      R"(\b(?:goto|gosub)[ \t]+([a-z0-9_]+(?:[ \t]*,[ \t]*[a-z0-9_]+)*)|\bresume[ \t]+([a-z0-9_]+)|\b(?:then|else)[ \t]+([0-9]+)(?![a-z0-9_]))");
  std::set<std::string> targets;
  for (const CodeLine& c : ReadCode(procedure)) {
    if (c.commentOnly) continue;
    const std::string code = NameBytesAsLetters(Lower(c.code));
    if (code.find("go") == std::string::npos && code.find("resume") == std::string::npos &&
        code.find("then") == std::string::npos && code.find("else") == std::string::npos)
      continue;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kJump);
         it != std::sregex_iterator(); ++it) {
      std::string list =
          (*it)[1].matched ? (*it)[1].str() : ((*it)[2].matched ? (*it)[2].str() : (*it)[3].str());
      size_t start = 0;
      while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string t = list.substr(start, comma - start);
        t.erase(0, t.find_first_not_of(" \t"));
        t.erase(t.find_last_not_of(" \t") + 1);
        if (!t.empty() && t != "next" && t.find_first_not_of('0') != std::string::npos)
          targets.insert(t);
        start = comma + 1;
      }
    }
  }
  return targets;
}

// The first label that `before` defined, `after` no longer defines, and `after` jumps to.
inline std::optional<std::string> DanglingJump(const std::string& before,
                                               const std::string& after) {
  const auto was = LabelsDefined(before);
  const auto is = LabelsDefined(after);
  for (const std::string& t : JumpTargets(after))
    if (was.count(t) && !is.count(t)) return t;
  return std::nullopt;
}

// The statements of a line's code (CodeLine::code), letter case folded, each without its
// leading blanks: split at each colon that names no argument (":="), with a line number at the
// head of the first taken off.
inline std::vector<std::string> Statements(const std::string& code) {
  std::vector<std::string> out;
  const std::string lower = Lower(code);
  size_t from = 0;
  for (;;) {
    size_t colon = lower.find(':', from);
    while (colon != std::string::npos && colon + 1 < lower.size() && lower[colon + 1] == '=')
      colon = lower.find(':', colon + 2);
    std::string piece = lower.substr(from, colon == std::string::npos ? colon : colon - from);
    piece.erase(0, std::min(piece.size(), piece.find_first_not_of(" \t")));
    if (out.empty()) {
      size_t d = 0;
      while (d < piece.size() && std::isdigit(static_cast<unsigned char>(piece[d])))
        ++d;
      if (d > 0 && (d == piece.size() || piece[d] == ' ' || piece[d] == '\t')) {
        piece.erase(0, d);
        piece.erase(0, std::min(piece.size(), piece.find_first_not_of(" \t")));
      }
    }
    out.push_back(piece);
    if (colon == std::string::npos) return out;
    from = colon + 1;
  }
}

// The first line of an inserted procedure that carries a line number VB refuses, with why.
inline std::optional<std::string> BadLineNumber(const std::string& procedure) {
  static const std::regex kNumbered(R"(^(-?[0-9]+)[ \t](.*)$)");
  bool inFence = false, afterEnd = false, afterSelect = false;
  int index = 0;
  for (const CodeLine& c : ReadCode(procedure)) {
    ++index;
    const std::string lower = Lower(c.text);
    const std::string trimmed =
        lower.substr(std::min(lower.size(), lower.find_first_not_of(" \t")));
    if (trimmed.rfind("'<errheader>", 0) == 0 || trimmed.rfind("'<errfooter>", 0) == 0) {
      inFence = true;
      continue;
    }
    if (trimmed.rfind("'</errheader>", 0) == 0 || trimmed.rfind("'</errfooter>", 0) == 0) {
      inFence = false;
      continue;
    }
    if (inFence) continue;
    std::smatch m;
    std::string statement = trimmed;
    const bool numbered = std::regex_match(c.text, m, kNumbered);
    if (numbered) {
      statement = Lower(m[2].str());
      statement.erase(0, statement.find_first_not_of(" \t"));
      const std::string where = "line " + std::to_string(index) + ": " + c.text;
      if (m[1].str()[0] == '-') return "a negative number, " + where;
      if (c.continuation || c.commentOnly) return "a continuation line, " + where;
      if (afterEnd) return "after the End line, " + where;
      if (afterSelect) return "between Select Case and its first Case, " + where;
      if (!statement.empty() && statement[0] == '#') return "a directive, " + where;
      static const std::regex kSecondLabel(R"(^([a-z][a-z0-9_]*:(?!=)|[0-9]+([ \t]|$)))");
      if (std::regex_search(statement, kSecondLabel)) return "a second label, " + where;
    }
    if (c.continuation || c.commentOnly) continue;
    static const std::regex kEnd(R"(^end[ \t]+(sub|function|property)\b)");
    if (std::regex_search(statement, kEnd)) afterEnd = true;
    // Every statement of the line counts: the first, and those after a label, a line number
    // or a colon.
    for (const std::string& s : Statements(c.code)) {
      static const std::regex kSelect(R"(^select[ \t]+case\b)");
      static const std::regex kCase(R"(^(case|end[ \t]+select)\b)");
      if (std::regex_search(s, kSelect))
        afterSelect = true;
      else if (std::regex_search(s, kCase))
        afterSelect = false;
    }
  }
  return std::nullopt;
}

// How often `needle` stands in `text`.
inline int Occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

}  // namespace zazav::test
