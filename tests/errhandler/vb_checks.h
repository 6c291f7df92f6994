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
  std::string code;           // the code part, string literals written as dots
};

inline std::vector<CodeLine> ReadCode(const std::string& procedure) {
  std::vector<CodeLine> out;
  bool continued = false, comment = false, seenHead = false;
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
        // A literal is an operand, no blank: "GoTo L \"x\", 10" lists no 10.
        if (inString) {
          c.code += '.';
          if (ch == '"') inString = false;
          continue;
        }
        if (ch == '"') {
          inString = true;
          c.code += '.';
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
    // VB takes "_" for the continuation mark only after a blank: "x = my_" ends its statement.
    // A lone "_", at the margin or after blanks or the line number that opens a statement, goes
    // on too: no name is "_" alone, and on a continued line the join puts a blank before it. (Read
    // so, moving, numbering or padding the line does not change what it continues.)
    const std::string r = RightTrimmed(l);
    size_t from = 0;
    if (!continued && !comment && seenHead) {
      while (from < r.size() && std::isdigit(static_cast<unsigned char>(r[from])))
        ++from;
      if (from == r.size() || r[from] != ' ') from = 0;
    }
    while (from < r.size() && r[from] == ' ')
      ++from;
    seenHead = seenHead || l.find_first_not_of(" \t") != std::string::npos;
    const bool endsUnderscore =
        r.size() > from && r.back() == '_' &&
        (r.size() == from + 1 || r[r.size() - 2] == ' ' || r[r.size() - 2] == '\t');
    comment = endsUnderscore && hasComment;
    continued = endsUnderscore && !hasComment;
    out.push_back(std::move(c));
  }
  return out;
}

// The letters of the code page (bytes 0x80 and up) that VB takes into names, as ASCII name
// characters, so that the patterns below see the names VB sees: each byte as its own three
// ("_" and two letters), so that two names that differ in such a byte stay two.
inline std::string NameBytesAsLetters(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
      continue;
    }
    out += '_';
    out += static_cast<char>('a' + ((b >> 4) & 7));
    out += static_cast<char>('a' + (b & 15));
  }
  return out;
}

// Statement keywords that may stand alone before a colon ("Else: x = 2", "Do: DoEvents: Loop"):
// no label. (A few of VB's reserved words: those a statement begins with and needs nothing
// after.)
inline bool IsBareKeyword(const std::string& lower) {
  static const std::set<std::string> kWords = {"close", "do",     "else",   "end",  "loop", "next",
                                               "rem",   "resume", "return", "stop", "wend"};
  return kWords.count(lower) > 0;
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
      if (!IsBareKeyword(name)) labels.insert(name);
    }
  }
  return labels;
}

// The targets of GoTo, GoSub, Resume and of line numbers after Then and Else, letter case
// folded; "0" and Resume Next are no jumps.
inline std::set<std::string> JumpTargets(const std::string& procedure) {
  // A target is a name or a line number: "1x" is neither, and ends the list.
  static const std::regex kJump(
      R"(\b(?:goto|gosub)[ \t]+((?:[a-z][a-z0-9_]*|[0-9]+)(?![a-z0-9_])(?:[ \t]*,[ \t]*(?:[a-z][a-z0-9_]*|[0-9]+)(?![a-z0-9_]))*)|\bresume[ \t]+([a-z][a-z0-9_]*|[0-9]+)(?![a-z0-9_])|\b(?:then|else)[ \t]+([0-9]+)(?![a-z0-9_]))");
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

// The lines of an inserted procedure that carry a line number VB refuses, each with why.
inline std::vector<std::string> BadLineNumbers(const std::string& procedure) {
  static const std::regex kNumbered(R"(^(-?[0-9]+)[ \t](.*)$)");
  std::vector<std::string> bad;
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
    std::string statement = NameBytesAsLetters(trimmed);
    const bool numbered = std::regex_match(c.text, m, kNumbered);
    if (numbered) {
      statement = NameBytesAsLetters(Lower(m[2].str()));
      statement.erase(0, statement.find_first_not_of(" \t"));
      static const std::regex kSecondLabel(R"(^(([a-z][a-z0-9_]*):(?!=)|[0-9]+([ \t]|$)))");
      static const std::regex kCase(R"(^case\b)");
      std::string why;
      if (m[1].str()[0] == '-')
        why = "a negative number";
      else if (c.continuation || c.commentOnly)
        why = "a continuation line";
      else if (afterEnd)
        why = "after the End line";
      else if (afterSelect)
        why = std::regex_search(statement, kCase) ? "the first Case of a Select"
                                                  : "between Select Case and its first Case";
      else if (!statement.empty() && statement[0] == '#')
        why = "a directive";
      else if (std::regex_search(statement, m, kSecondLabel) && !IsBareKeyword(m[2].str()))
        why = "a second label";
      if (!why.empty()) bad.push_back(why + ", line " + std::to_string(index) + ": " + c.text);
    }
    if (c.continuation || c.commentOnly) continue;
    static const std::regex kEnd(R"(^end[ \t]+(sub|function|property)\b)");
    if (std::regex_search(statement, kEnd)) afterEnd = true;
    // Every statement of the line counts: the first, and those after a label, a line number
    // or a colon.
    for (const std::string& s : Statements(NameBytesAsLetters(c.code))) {
      static const std::regex kSelect(R"(^select[ \t]+case\b)");
      static const std::regex kCaseOrEnd(R"(^(case|end[ \t]+select)\b)");
      if (std::regex_search(s, kSelect))
        afterSelect = true;
      else if (std::regex_search(s, kCaseOrEnd))
        afterSelect = false;
    }
  }
  return bad;
}

// The first of them.
inline std::optional<std::string> BadLineNumber(const std::string& procedure) {
  const std::vector<std::string> bad = BadLineNumbers(procedure);
  if (bad.empty()) return std::nullopt;
  return bad.front();
}

// Whether the engines may read a line's first statement as a label. They read labels as the code
// formatter does: one word (no blank inside, no period, no string or [ ] name) before the colon
// that ends the statement ("x(1):" too), which a reserved word is not. Which words are reserved
// is left open here: either reading may hold.
inline bool MayReadAsLabel(const std::string& statement) {
  size_t i = 0;
  bool blank = false;
  for (; i < statement.size(); ++i) {
    const char c = statement[i];
    if (c == ':' && !(i + 1 < statement.size() && statement[i + 1] == '=')) break;
    if (c == ':') {
      ++i;  // ":=" names an argument
      continue;
    }
    if (c == '.' || c == '"' || c == '[' || c == '\'') return false;
    if (c == ' ') {
      blank = true;
    } else if (blank) {
      return false;  // a blank inside
    }
  }
  return i > 0 && i < statement.size() && statement[0] != ' ' && statement[0] != '#';
}

// The cleaning moves the lines of a procedure left as one: by one common indent d, every line
// that begins with d spaces, and no other. d is the fewest leading spaces of the lines that count:
// every line but the declaration, the End statements, labels and line numbers; a comment, or a
// statement whose first word ends with ":", counts as any other line. The declaration, the End
// statements and the line numbers that blanks precede stay where they are. The lines after the
// End line (the first End statement) count for nothing: they stay, unless line numbers at the
// left margin of the body show an insertion that padded them, and then they move left as one by
// the padding, no more than d, or as far as their spaces go. A line of NUL bytes there (blanks,
// tabs and CRs may stand among them) is the padding a tool gave the file, no code: it stays byte
// for byte. Answers the first line that breaks this, for a text without fence lines that the
// cleaning gave `after`.
inline std::optional<std::string> UnevenMove(const std::string& before, const std::string& after) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  // A fence line begins with its tag, after blanks and perhaps a number; the fences drop lines
  // of their own.
  for (const std::string& line : SplitCrLf(Lower(before))) {
    const size_t at = line.find_first_not_of(" \t0123456789");
    if (at != std::string::npos &&
        (line.compare(at, 5, "'<err") == 0 || line.compare(at, 6, "'</err") == 0))
      return std::nullopt;
  }
  auto isNameByte = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u == '_' || u >= 0x80;
  };
  auto leading = [](const std::string& l, char c) {
    size_t n = 0;
    while (n < l.size() && l[n] == c)
      ++n;
    return n;
  };
  // The word at i, letter case folded; i moves past it.
  auto word = [&](const std::string& l, size_t& i) {
    const size_t b = i;
    while (i < l.size() && isNameByte(l[i]))
      ++i;
    return Lower(l.substr(b, i - b));
  };
  struct Kept {
    std::string text;  // its line number turned into spaces
    bool fixed = false, sureCounts = false;
    bool afterEnd = false;
  };
  std::vector<Kept> kept;
  bool continued = false, seenHead = false, endSeen = false, bodyNumbered = false;
  for (const std::string& line : SplitCrLf(before)) {
    Kept k;
    k.text = line;
    k.afterEnd = endSeen;
    const bool head = !seenHead;
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
      ++digits;
    const bool numbered =
        !continued && !head && digits > 0 && digits < line.size() && line[digits] == ' ';
    if (numbered) k.text.replace(0, digits, digits, ' ');
    // The line's code after its leading spaces (the number's included), then after all blanks.
    const std::string body = k.text.substr(leading(k.text, ' '));
    size_t first = 0;
    while (first < body.size() && isBlank(body[first]))
      ++first;
    if (first == body.size()) {
      // A blank line goes, unless a continuation takes it; then it stays, empty.
      if (continued) kept.push_back(Kept{"", true, false});
      continued = false;
      continue;
    }
    seenHead = true;
    bodyNumbered = bodyNumbered || (numbered && !endSeen);
    const size_t end = body.find_last_not_of(' ');
    const bool statementStart = !continued;
    // "_" after a blank, or alone (see ReadCode).
    continued = body[end] == '_' && (end == 0 || isBlank(body[end - 1]));
    k.sureCounts = !head;
    // A line of NUL bytes after the End line, its line number turned into blanks, stays.
    k.fixed = head || (endSeen && k.text.find('\0') != std::string::npos &&
                       k.text.find_first_not_of(std::string(" \t\r\0", 4)) == std::string::npos);
    bool endStatement = false;
    if (statementStart) {
      size_t i = first;
      const std::string w1 = word(body, i);
      if (w1 == "end" && i + 1 < body.size() && isBlank(body[i])) {
        size_t j = i + 1;
        const std::string w2 = word(body, j);
        endStatement = w2 == "sub" || w2 == "function" || w2 == "property";
      }
    }
    endSeen = endSeen || endStatement;
    if (!statementStart || head) {
      kept.push_back(k);
      continue;
    }
    if (endStatement) k.fixed = true;
    if (std::isdigit(static_cast<unsigned char>(body[first]))) {
      size_t d = first;
      while (d < body.size() && std::isdigit(static_cast<unsigned char>(body[d])))
        ++d;
      if (d == body.size() || isBlank(body[d])) k.fixed = true;
      k.sureCounts = false;  // a label, or a name that begins with digits
    } else if (MayReadAsLabel(body.substr(first))) {
      k.sureCounts = false;  // a label, unless its word is reserved
    }
    k.sureCounts = k.sureCounts && !k.fixed;
    kept.push_back(k);
  }
  std::vector<std::string> out = SplitCrLf(after);
  if (out.size() != kept.size())
    return "the cleaning kept " + std::to_string(out.size()) + " lines of " +
           std::to_string(kept.size());
  // d as the lines show it; the fewest leading spaces of the lines that surely count, and the
  // leading spaces of those that may (labels, or names that are reserved words).
  size_t d = 0, fewestSure = std::string::npos;
  std::set<size_t> mayCount;
  size_t padding = 0;  // as the lines after the End line show it
  for (size_t j = 0; j < kept.size(); ++j) {
    const Kept& k = kept[j];
    if (!k.fixed && k.afterEnd && k.text.size() > out[j].size())
      padding = std::max(padding, k.text.size() - out[j].size());
    if (k.fixed || k.afterEnd) continue;
    if (k.text.size() > out[j].size()) d = std::max(d, k.text.size() - out[j].size());
    const size_t lead = leading(k.text, ' ');
    if (k.sureCounts)
      fewestSure = std::min(fewestSure, lead);
    else
      mayCount.insert(lead);
  }
  for (size_t j = 0; j < kept.size(); ++j) {
    const Kept& k = kept[j];
    const size_t lead = leading(k.text, ' ');
    const size_t by = k.fixed              ? 0
                      : k.afterEnd         ? std::min(lead, padding)
                      : d > 0 && lead >= d ? d
                                           : 0;
    const std::string expected = k.text.substr(by);
    if (out[j] != expected)
      return "line " + std::to_string(j + 1) + " \"" + k.text + "\" became \"" + out[j] +
             "\"; the common indent is " + std::to_string(d);
  }
  if (bodyNumbered ? padding > d : padding > 0)
    return "the lines after the End line moved by " + std::to_string(padding) +
           (bodyNumbered ? ", more than the common indent " + std::to_string(d)
                         : ", where no line number shows an insertion");
  // Nothing counts: nothing moves; else the fewest leading spaces of a line that counts.
  if (fewestSure == std::string::npos ? d == 0 || mayCount.count(d)
                                      : d == fewestSure || (d < fewestSure && mayCount.count(d)))
    return std::nullopt;
  return "moved by " + std::to_string(d) + ", where the lines that count have " +
         (fewestSure == std::string::npos ? std::string("none")
                                          : std::to_string(fewestSure) + " leading spaces");
}

// The length of the longest line (CR LF between lines).
inline size_t LongestLine(const std::string& text) {
  size_t most = 0;
  for (const std::string& line : SplitCrLf(text))
    most = std::max(most, line.size());
  return most;
}

// A procedure's text up to its End line: the first statement after the declaration that is
// End Sub, End Function or End Property; the whole text when there is none.
inline std::string UpToEndLine(const std::string& procedure) {
  const std::vector<CodeLine> lines = ReadCode(procedure);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += (i > 0 ? "\r\n" : "") + lines[i].text;
    if (i == 0 || lines[i].continuation || lines[i].commentOnly) continue;
    const std::string code = Lower(lines[i].code);
    const size_t at = code.find_first_not_of(" \t");
    for (const char* end : {"end sub", "end function", "end property"}) {
      const size_t n = std::char_traits<char>::length(end);
      if (at != std::string::npos && code.compare(at, n, end) == 0 &&
          (at + n == code.size() || !std::isalnum(static_cast<unsigned char>(code[at + n]))))
        return out;
    }
  }
  return out;
}

// How often `needle` stands in `text`.
inline int Occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

}  // namespace zazav::test
