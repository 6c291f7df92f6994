#include "format_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <utility>

namespace fmttest {

using zazav::fmt::FormatTextRule;
using zazav::fmt::Options;
using zazav::fmt::RuleList;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  for (;;) {
    const size_t nl = text.find("\r\n", pos);
    if (nl == std::string::npos) {
      out.push_back(text.substr(pos));
      return out;
    }
    out.push_back(text.substr(pos, nl - pos));
    pos = nl + 2;
  }
}

std::string CodeOf(const std::string& file) {
  std::vector<std::string> lines = Lines(file);
  size_t i = 0;
  if (!lines.empty() && lines[0].rfind("VERSION ", 0) == 0) {
    while (i < lines.size() && lines[i] != "END")
      ++i;
    ++i;
  }
  while (i < lines.size() && lines[i].rfind("Attribute ", 0) == 0)
    ++i;
  std::string code;
  for (; i < lines.size(); ++i) {
    if (lines[i].rfind("Attribute ", 0) == 0) continue;
    code += lines[i];
    if (i + 1 < lines.size()) code += "\r\n";
  }
  return code;
}

std::string Crlf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n')
      out += "\r\n";
    else
      out += c;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// The generator.

namespace {

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  std::string Module(int procedures) {
    for (int p = 0; p < procedures; ++p)
      Procedure(p);
    if (Chance(50)) Line(0, "' the end of the module");
    return out_;
  }

 private:
  int Rand(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Rand(100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(Rand(static_cast<int>(v.size())))];
  }

  // Indentation as people leave it: right, wrong, tabs, none.
  std::string Indent(int depth) {
    switch (Rand(6)) {
      case 0:
        return "";
      case 1:
        return std::string(static_cast<size_t>(depth), '\t');
      case 2:
        return std::string(static_cast<size_t>(Rand(12)), ' ');
      default:
        return std::string(static_cast<size_t>(depth) * 4, ' ');
    }
  }

  void Raw(const std::string& s) {
    if (!out_.empty()) out_ += "\r\n";
    out_ += s;
  }

  // A line, now and then with blank lines or a comment line before it.
  void Line(int depth, const std::string& text) {
    if (Chance(8)) Raw(std::string(static_cast<size_t>(Rand(3)), ' '));
    if (Chance(6)) Raw(Indent(depth) + Pick(comments_));
    Raw(Indent(depth) + text);
  }

  // A statement's tokens joined by blanks, sometimes continued over several lines.
  std::string Continue(const std::vector<std::string>& tokens, int depth) {
    std::string s;
    int continuations = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (i > 0) {
        if (continuations < 6 && Chance(12)) {
          // After a blank or a tab, with or without blanks and tabs after the "_".
          static const char* const kBreaks[] = {" _", " _", " _", " _  ", "\t_", " \t_\t"};
          s += kBreaks[Rand(6)];
          s += "\r\n" + Indent(depth + 1) + (Chance(30) ? "\t" : "");
          ++continuations;
        } else {
          s += Chance(90) ? " " : "  ";
        }
      }
      s += tokens[i];
    }
    return s;
  }

  // Now and then a comment after a statement that opens or closes a block, where the rules put
  // blank lines.
  std::string TrailingComment() { return Chance(15) ? " " + Pick(comments_) : ""; }

  std::vector<std::string> Tokens(const std::string& s) {
    // Splits at blanks outside quotes, brackets and dates: the pool's statements hold none at
    // other places.
    std::vector<std::string> out;
    std::string cur;
    char closer = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      if (closer) {
        cur += c;
        if (c == closer) closer = 0;
        continue;
      }
      if (c == '"') closer = '"';
      if (c == '[') closer = ']';
      if (c == '#' && (cur.empty() || cur == "=" || cur == "(") &&
          s.find('#', i + 1) != std::string::npos && s.find('/', i) < s.find('#', i + 1))
        closer = '#';
      if (c == ' ' && !closer) {
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
        continue;
      }
      cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }

  std::string Simple() {
    std::string s = Pick(simple_);
    if (Chance(10)) {  // a long one, for the wrapping
      s = "s = " + Pick(simple_strings_);
      const int terms = 4 + Rand(16);
      for (int i = 0; i < terms; ++i)
        s += " & " + Pick(simple_strings_);
    }
    return s;
  }

  // One statement line: a statement or several joined by colons, with a line number, a label
  // or a comment now and then.
  void StatementLine(int depth) {
    std::string text = Continue(Tokens(Simple()), depth);
    if (Chance(15)) text += ": " + Simple();
    if (Chance(5)) text += ": " + Simple();
    if (Chance(10)) text = std::to_string(10 * (1 + Rand(999))) + " " + text;
    if (Chance(6)) {
      const std::string label = "L" + std::to_string(labels_++);
      text = Chance(50) ? label + ": " + text : label + ":";
      Raw(text);
      return;
    }
    if (Chance(12)) text += std::string(static_cast<size_t>(1 + Rand(4)), ' ') + Pick(comments_);
    if (Chance(4)) text += ": Rem " + Pick(remarks_);
    Line(depth, text);
  }

  // Lines of at least 1,050 characters joined, over 20 to 25 lines: each of `lines` ends in a
  // continuation after a blank; the last ones take more pieces when 25 are not enough.
  std::string Continued(std::vector<std::string> lines, const std::function<std::string()>& more,
                        const std::string& joint, int depth) {
    const int least = 20 + Rand(6);
    auto length = [&] {
      size_t n = 0;
      for (const auto& l : lines)
        n += l.size() + 1;
      return n;
    };
    while (static_cast<int>(lines.size()) < least || length() < 1050) {
      if (lines.size() < 25)
        lines.push_back(more());
      else
        lines.back() += joint + more();
    }
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) s += " _\r\n" + Indent(depth + 1) + (Chance(20) ? "\t" : "");
      s += lines[i];
    }
    return s;
  }

  void LongSql(int depth) {
    const std::string target = Chance(50) ? "sSQL = " : "sSQL = sSQL & ";
    std::vector<std::string> lines = {target + Pick(sql_) + " &"};
    std::string s = Continued(
        lines, [&] { return Pick(sql_) + " &"; }, " ", depth);
    s += " _\r\n" + Indent(depth + 1) + "\"\"";
    Line(depth, s + (Chance(30) ? " " + Pick(comments_) : ""));
  }

  void LongComment(int depth) {
    auto words = [&] {
      std::string l = Pick(notes_);
      while (l.size() < 40)
        l += " " + Pick(notes_);
      return l;
    };
    const std::string opening = Chance(70) ? "' " : Chance(50) ? "Rem " : "x = x + 1 ' ";
    if (Chance(50)) {
      Line(depth, Continued({opening + words()}, words, " ", depth));
      return;
    }
    // Commented-out code: each line opens with its own apostrophe, runs of blanks inside.
    auto code = [&] {
      return "'" + std::string(static_cast<size_t>(1 + Rand(8)), ' ') + "& " + Pick(sql_) +
             std::string(static_cast<size_t>(Rand(3)), ' ');
    };
    Line(depth, Continued({opening + "   sSQL = " + Pick(sql_)}, code, "   & ", depth));
  }

  // `budget` is shared by the whole procedure: it ends the nesting when it runs out.
  void Block(int depth, int& budget) {
    const int count = 1 + Rand(4);
    for (int i = 0; i < count && budget > 0; ++i) {
      --budget;
      const int kind = depth >= 6 ? 0 : Rand(14);
      switch (kind) {
        case 1: {
          Line(depth,
               Continue(Tokens("If " + Pick(conditions_) + " Then"), depth) + TrailingComment());
          Block(depth + 1, budget);
          if (Chance(40)) {
            Line(depth, "ElseIf " + Pick(conditions_) + " Then");
            Block(depth + 1, budget);
          }
          if (Chance(50)) {
            Line(depth, "Else");
            Block(depth + 1, budget);
          }
          Line(depth, Chance(90) ? "End If" : "end if");
          break;
        }
        case 2: {
          Line(depth, "Select Case " + Pick(expressions_));
          const int cases = 1 + Rand(3);
          for (int c = 0; c < cases; ++c) {
            if (Chance(30)) {
              Line(depth + 1, "Case " + std::to_string(c) + ": " + Simple());
            } else {
              Line(depth + 1, "Case " + std::to_string(c) + ", " + std::to_string(c + 10));
              Block(depth + 2, budget);
            }
          }
          if (Chance(50)) {
            Line(depth + 1, "Case Else");
            Block(depth + 2, budget);
          }
          Line(depth, "End Select");
          break;
        }
        case 3:
          Line(depth,
               "For i = 1 To " + std::to_string(1 + Rand(9)) + (Chance(30) ? " Step 2" : ""));
          Block(depth + 1, budget);
          Line(depth, std::string(Chance(50) ? "Next i" : "Next") + TrailingComment());
          break;
        case 4:
          Line(depth, Chance(50) ? "Do While " + Pick(conditions_) : "Do");
          Block(depth + 1, budget);
          Line(depth,
               (Chance(50) ? "Loop" : Continue(Tokens("Loop Until " + Pick(conditions_)), depth)) +
                   TrailingComment());
          break;
        case 5:
          Line(depth, "With " + Pick(objects_));
          Block(depth + 1, budget);
          Line(depth, "End With");
          break;
        case 6:
          Line(depth, "While " + Pick(conditions_));
          Block(depth + 1, budget);
          Line(depth, "Wend");
          break;
        case 7:
          Raw(Chance(50) ? "#If Win32 Then" : "#If DEBUG_BUILD = 1 Then");
          Block(depth, budget);
          if (Chance(50)) {
            Raw("#Else");
            Block(depth, budget);
          }
          Raw("#End If");
          break;
        case 8:
          Line(depth, "If " + Pick(conditions_) + " Then " + Simple() +
                          (Chance(50) ? ": " + Simple() : "") +
                          (Chance(30) ? " Else " + Simple() : ""));
          break;
        case 9:
          Line(depth, "Rem " + Pick(remarks_));
          break;
        case 10:
          // Now and then SQL text or a note continued over 20 to 25 lines, longer than 1023
          // characters once joined.
          if (Chance(25)) {
            if (Chance(60))
              LongSql(depth);
            else
              LongComment(depth);
            break;
          }
          StatementLine(depth);
          break;
        default:
          StatementLine(depth);
          break;
      }
    }
  }

  void Procedure(int p) {
    const std::string n = std::to_string(p);
    static const std::vector<std::pair<std::string, std::string>> kinds = {
        {"Public Sub Proc", "End Sub"},
        {"Private Function Func", "End Function"},
        {"Friend Property Get Prop", "End Property"},
        {"Public Property Let Prop", "End Property"},
        {"Sub Plain", "End Sub"},
        {"Private Static Sub Counter", "End Sub"},
        {"Public Static Function Cached", "End Function"},
        {"Function Bare", "End Function"},
    };
    const auto& kind = Pick(kinds);
    if (Chance(40)) Raw("");
    if (Chance(30)) Raw("' " + kind.first + n + ": what it does");
    if (Chance(25)) Raw(Chance(80) ? "'errMarker: Standard" : "'errMarker: Skip");
    std::string header = kind.first + n + "(";
    if (Chance(50)) header += "ByVal a As Long, Optional ByVal b As String = \"x: y\"";
    header += ")";
    if (kind.second == "End Function") header += " As Variant";
    Raw(Continue(Tokens(header), 0));
    Line(1, "Dim s As String, x As Long, y#, z!, d As Date");
    int budget = 10 + Rand(30);
    Block(1, budget);
    Raw(kind.second);
  }

  std::mt19937 rng_;
  std::string out_;
  int labels_ = 0;

  const std::vector<std::string> simple_ = {
      "x = x + 1",
      "Debug.Print \"a: b\"; x",
      "s = \"it's\" & \"\"\"quoted\"\"\"",
      "d = #1/2/2003 10:11:12 PM#",
      "d = #12/31/1999# + #0:00:30#",
      "Print #1, s; Tab(5); #12/31/1999#",
      "Open \"C:\\a.txt\" For Input As #2",
      "Line Input #2, s",
      "Close #2",
      "y# = 1.5# * z! + 2#",
      "Call Foo(a:=1, b:=\"x:y\")",
      "MsgBox Prompt:=\"p: q\", Title:=\"t\"",
      "[My Field] = 3",
      "Set o = Nothing",
      "ReDim Preserve arr(1 To x)",
      "Err.Raise 5, \"Source\", \"Text: more\"",
      "DoEvents",
      "On Error Resume Next",
      "s = \"Rem is text here ' and this too\"",
      "If x Then y# = 1",
      "Mid$(s, 1, 1) = \"A\"",
  };
  const std::vector<std::string> simple_strings_ = {
      "\"alpha\"",
      "\"beta gamma\"",
      "s",
      "CStr(x)",
      "\"a: b\"",
      "Format$(d, \"hh:mm\")",
      "#1/1/2000 10:00:00 AM#",
      "[My Field]",
      "Chr$(34)",
      "\"it's\"",
      "y#",
  };
  const std::vector<std::string> conditions_ = {
      "x > 1", "s = \"Then\"", "d < #1/1/2000#", "Not o Is Nothing", "(x And 1) = 0", "y# > 1.5#",
  };
  const std::vector<std::string> expressions_ = {"x", "s", "x Mod 3", "True"};
  const std::vector<std::string> objects_ = {"Screen", "Me.Font", "o"};
  // The last ones go on in the next line, which is comment too.
  const std::vector<std::string> comments_ = {
      "' a comment",
      "' with: colons",
      "' \"quotes\" and 'apostrophes'",
      "'",
      "' Rem inside",
      "' goes on _\r\n      in the next line: x = 1",
      "' goes on after a tab\t_\r\nx = 1: Next",
      "' and on \t_  \r\n\t\tEnd If",
  };
  const std::vector<std::string> remarks_ = {"remark", "with: a colon", "x = 1: y = 2", ""};
  // Pieces of SQL text as code builds it, each a term of a concatenation.
  const std::vector<std::string> sql_ = {
      "\"SELECT o.OrderID, o.OrderDate, o.ShippedDate, o.Freight, \"",
      "\"c.CompanyName, c.ContactName, c.City, c.Country \"",
      "\"FROM Orders AS o INNER JOIN Customers AS c \"",
      "\"ON o.CustomerID = c.CustomerID \"",
      "\"WHERE o.OrderDate >= #1/1/1996# AND o.Freight > 0 \"",
      "\"AND o.ShipCity = '\" & Replace$(sCity, \"'\", \"''\") & \"' \"",
      "\"AND [Order Details].Quantity > 0: \"",
      "Format$(d, \"mm/dd/yyyy hh:nn\")",
      "CStr(x)",
      "#1/1/2000 10:00:00 AM#",
      "[My Field]",
      "\"ORDER BY c.CompanyName, o.OrderDate DESC;\"",
  };
  // Words of a long note.
  const std::vector<std::string> notes_ = {
      "the",        "query",         "reads",         "orders",
      "of",         "one customer,", "newest first;", "Jet's",
      "\"quoted\"", "'apostrophes'", "colons: here",  "#1/1/2000#",
      "Rem",        "and",           "with",          "_x",
  };
};

}  // namespace

std::string GenerateModule(uint32_t seed, int procedures) {
  return Generator(seed).Module(procedures);
}

std::string WithLoneCrs(const std::string& generated) {
  static const std::pair<std::string, std::string> kPlaces[] = {
      {"' a comment", "' a\rcomment"},
      {"\"beta gamma\"", "\"beta\rgamma\""},
      {"\"alpha\"", "\"al\rpha\""},
      {"Dim s As String, x As Long, y#, z!, d As Date\r\n",
       "Dim s As String, x As Long, y#, z!, d As Date\r\n\r\r\n"},
  };
  std::string text = generated;
  for (const auto& [from, to] : kPlaces)
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  return text;
}

// ---------------------------------------------------------------------------------------------
// Options.

std::vector<Combination> AllCombinations() {
  struct Wrap {
    const char* name;
    bool enable, compact;
    int16_t length, tabs;
  };
  const Wrap wraps[] = {
      {"nowrap", false, false, 90, 1}, {"compact", true, true, 90, 1},
      {"w40t0", true, false, 40, 0},   {"w40t2", true, false, 40, 2},
      {"w140t0", true, false, 140, 0}, {"w140t2", true, false, 140, 2},
  };
  std::vector<Combination> out;
  for (int spaces = 0; spaces < 2; ++spaces)
    for (int entire = 0; entire < 2; ++entire)
      for (int indentCase = 0; indentCase < 2; ++indentCase)
        for (int blank = 0; blank < 2; ++blank)
          for (const Wrap& w : wraps) {
            Combination c;
            c.options.TabCharacters = !spaces;
            c.options.SpaceCharacters = spaces;
            c.options.SpacesPerLevel = 2;
            c.options.IndentEntire = entire;
            c.options.IndentCase = indentCase;
            c.options.InsertBlank = blank;
            c.options.EnableCodeLines = w.enable;
            c.options.CompactWrapped = w.compact;
            c.options.WrapLength = w.length;
            c.options.AdditionalTabs = w.tabs;
            c.tabWidth = spaces ? -1 : 3;
            c.name = std::string(spaces ? "spaces2" : "tab3") + (entire ? " entire" : "") +
                     (indentCase ? " case" : "") + (blank ? " blank" : "") + " " + w.name;
            out.push_back(c);
          }
  return out;
}

std::vector<FormatTextRule> EveryKeyword() {
  std::vector<FormatTextRule> rows;
  for (int k = zazav::fmt::kFunction; k < zazav::fmt::kKeywordCount; ++k)
    rows.push_back({true, zazav::fmt::KeywordText(static_cast<zazav::fmt::Keyword>(k)), 0, 0});
  return rows;
}

RuleList DefaultRules() {
  auto rows = EveryKeyword();
  for (auto& r : rows) {
    if (r.KeyWords == "FOR" || r.KeyWords == "DO" || r.KeyWords == "SELECT CASE") r.Before = 1;
    if (r.KeyWords == "NEXT" || r.KeyWords == "LOOP" || r.KeyWords == "END SELECT") r.After = 1;
  }
  return RuleList(rows);
}

RuleList BlankLineRules() {
  auto rows = EveryKeyword();
  for (auto& r : rows) {
    const bool header = r.KeyWords.find("FUNCTION") != std::string::npos ||
                        r.KeyWords.find("SUB") != std::string::npos ||
                        r.KeyWords.find("PROPERTY") != std::string::npos ||
                        r.KeyWords.find("STATIC") != std::string::npos;
    const bool end = r.KeyWords.rfind("END ", 0) == 0;
    r.Before = header && !end ? 2 : 1;
    r.After = end ? 2 : 1;
  }
  return RuleList(rows);
}

zazav::fmt::Result Format(const Combination& c, const RuleList& rules, const std::string& text) {
  const auto ctx = zazav::fmt::Context::Make(c.options, rules, c.tabWidth);
  zazav::fmt::MarkerState marker;
  return zazav::fmt::FormatTextComponent(ctx, marker, text);
}

// ---------------------------------------------------------------------------------------------
// The reader: VB's own view of the code, written without the formatter's scanners.

namespace {

// A line ends only at CR LF: a lone CR or LF is a character of the line, here as everywhere else
// in the reader (hence [\s\S], as "." stops at them).
const std::regex& ContinuedLine() {
  static const std::regex r(R"(^([\s\S]*[ \t])_[ \t]*$)");
  return r;
}

// What VB takes between two "#", the blanks at its ends aside: a date (two or three numbers with
// "/", "-" or "." between them, or a month's name and one or two numbers, where a blank or ","
// separates too), a time (h:mm[:ss] with AM or PM or not, or an hour with AM or PM), or a date
// and then a time. A month is named in full or by its first three letters: VB takes no other word
// in a date. Blanks and tabs may stand around every separator. A time written against its date
// with no blank between, which VB refuses, is read into the literal all the same.
const std::regex& DateText() {
  static const std::string w = "[ \\t]", num = "\\d{1,4}", ampm = "(AM|PM|A|P)",
                           month =
                               "(Jan(uary)?|Feb(ruary)?|Mar(ch)?|Apr(il)?|May|June?|July?|"
                               "Aug(ust)?|Sep(tember)?|Oct(ober)?|Nov(ember)?|Dec(ember)?)",
                           nsep = w + "*[/.-]" + w + "*",
                           msep = "(" + w + "+|" + w + "*[/.,-]" + w + "*)";
  static const std::string date = "(" + num + nsep + num + "(" + nsep + num + ")?|" + month + msep +
                                  num + "(" + msep + num + ")?|" + num + msep + month + "(" + msep +
                                  num + ")?)";
  static const std::string time = "(\\d{1,2}" + w + "*:" + w + "*\\d{2}(" + w + "*:" + w +
                                  "*\\d{2})?(" + w + "*" + ampm + ")?|\\d{1,2}" + w + "*" + ampm +
                                  ")";
  static const std::regex r("^(" + date + "(" + w + "*" + time + ")?|" + time + ")$",
                            std::regex::icase);
  return r;
}

// The text between two "#" is a date.
bool IsDate(const std::string& inner) {
  const size_t b = inner.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  const size_t e = inner.find_last_not_of(" \t");
  return std::regex_match(inner.substr(b, e + 1 - b), DateText());
}

// A "#" after one of these may open a date: after anything else it is a type suffix.
bool OpensDate(char before) {
  return std::string(" \t(=,+-*/\\<>&:;^").find(before) != std::string::npos;
}

// Bytes past ASCII are the code page's letters, which VB takes into names as the formatter does.
bool Letter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || u >= 0x80;
}

// A logical line, and where the text of each physical line after its first begins in it.
struct LogicalLine {
  std::string text;
  std::vector<size_t> joins;
};

// Logical lines: a line ending in a blank or a tab, "_" and nothing but blanks or tabs goes on in
// the next line, whose leading blanks and tabs go.
std::vector<LogicalLine> LogicalLines(const std::string& code) {
  std::vector<std::string> physical = Lines(code);
  std::vector<LogicalLine> out;
  LogicalLine pending;
  bool continuing = false;
  for (size_t i = 0; i < physical.size(); ++i) {
    std::string line = physical[i];
    if (continuing) {
      line.erase(0, line.find_first_not_of(" \t") == std::string::npos
                        ? line.size()
                        : line.find_first_not_of(" \t"));
      pending.joins.push_back(pending.text.size());
    }
    // A continued line is read after the blank that joining puts before it: "_" alone, or with
    // blanks before it, continues too.
    const std::string joined = continuing ? " " + line : line;
    std::smatch m;
    if (i + 1 < physical.size() && std::regex_match(joined, m, ContinuedLine())) {
      pending.text += m[1].str().substr(continuing ? 1 : 0);
      continuing = true;
      continue;
    }
    pending.text += line;
    out.push_back(std::move(pending));
    pending = {};
    continuing = false;
  }
  return out;
}

class LineReader {
 public:
  // `spans`, when given, takes where each date literal begins and ends in the line.
  LineReader(const LogicalLine& line, Reading& r,
             std::vector<std::pair<size_t, size_t>>* spans = nullptr)
      : s_(line.text), joins_(line.joins), r_(r), spans_(spans) {}

  void Run() {
    size_t i = 0;
    const size_t n = s_.size();
    while (i < n) {
      const char c = s_[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (atStart_) {
        if (IsWord(i, "rem")) return Comment(i);
        // VB takes a line number at the line's start only and rejects one after a colon; the
        // formatter gives that statement a line of its own, where the number is one, so it is
        // read as one here too (not in an If's tail, which stays whole).
        if (numberMayLead_ && std::isdigit(static_cast<unsigned char>(c))) {
          size_t j = i;
          while (j < n && std::isdigit(static_cast<unsigned char>(s_[j])))
            ++j;
          if (j < n && (s_[j] == ' ' || s_[j] == '\t')) {
            Token(s_.substr(i, j - i));
            numberMayLead_ = false;
            i = j;
            continue;
          }
        }
        atStart_ = false;
        numberMayLead_ = false;
        if (!tail_ && IsWord(i, "if")) ifStatement_ = true;
      }
      if (c == '\'') return Comment(i);
      if (c == ':' && !(i + 1 < n && s_[i + 1] == '=')) {
        if (tail_) {
          Token(":");
        } else {
          EndStatement();
          numberMayLead_ = true;
        }
        atStart_ = true;
        ++i;
        continue;
      }
      i = ReadToken(i);
    }
    EndStatement();
  }

 private:
  bool IsWord(size_t i, const char* lower) const {
    const size_t len = std::strlen(lower);
    if (i + len > s_.size()) return false;
    for (size_t k = 0; k < len; ++k)
      if (std::tolower(static_cast<unsigned char>(s_[i + k])) != lower[k]) return false;
    return i + len == s_.size() || !Letter(s_[i + len]);
  }

  bool DateAt(size_t i, size_t& close) const {
    if (i > 0 && !OpensDate(s_[i - 1])) return false;
    close = s_.find('#', i + 1);
    if (close == std::string::npos || !IsDate(s_.substr(i + 1, close - i - 1))) return false;
    // A "#" after a blank closes one date and may open the next: the two are read as one.
    for (size_t next; OpensDate(s_[close - 1]) &&
                      (next = s_.find('#', close + 1)) != std::string::npos &&
                      IsDate(s_.substr(close + 1, next - close - 1));)
      close = next;
    return true;
  }

  // A string or [ ] name still open at the end of the line is no VB text, and whether the
  // line's trailing blanks belong to it cannot be said: it is read to the last non-blank, so
  // the blanks that trimming takes off the line are not counted.
  void Unclosed(size_t i) {
    const size_t last = s_.find_last_not_of(' ');
    Token(s_.substr(i, last + 1 - i));
  }

  size_t ReadToken(size_t i) {
    const size_t n = s_.size();
    if (s_[i] == '"') {
      size_t j = i + 1;
      for (;;) {
        const size_t q = s_.find('"', j);
        if (q == std::string::npos) {
          Unclosed(i);
          return n;
        }
        if (q + 1 < n && s_[q + 1] == '"') {
          j = q + 2;
          continue;
        }
        j = q + 1;
        break;
      }
      Token(s_.substr(i, j - i));
      return j;
    }
    if (s_[i] == '[') {
      const size_t q = s_.find(']', i);
      if (q == std::string::npos) {
        Unclosed(i);
        return n;
      }
      Token(s_.substr(i, q + 1 - i));
      return q + 1;
    }
    size_t close;
    if (s_[i] == '#' && DateAt(i, close)) {
      const std::string date = s_.substr(i, close - i + 1);
      r_.dates.push_back(date);
      if (spans_) spans_->emplace_back(i, close + 1);
      Token(date);
      return close + 1;
    }
    size_t j = i;
    while (j < n) {
      const char c = s_[j];
      if (c == ' ' || c == '\t' || c == '"' || c == '[' || c == '\'') break;
      if (c == ':' && !(j + 1 < n && s_[j + 1] == '=')) break;
      if (c == ':') {
        j += 2;
        continue;
      }
      if (c == '#' && j > i && DateAt(j, close)) break;
      ++j;
    }
    if (j == i) j = i + 1;
    const std::string word = s_.substr(i, j - i);
    Token(word);
    if (ifStatement_ && !tail_ && word.size() == 4 && IsWord(i, "then")) {
      ifStatement_ = false;
      const size_t k = s_.find_first_not_of(" \t", j);
      if (k != std::string::npos && s_[k] != '\'') tail_ = true;
    }
    return j;
  }

  void Token(const std::string& t) { current_.push_back(t); }
  void EndStatement() {
    if (!current_.empty()) r_.statements.push_back(current_);
    current_.clear();
    ifStatement_ = false;
  }
  void Comment(size_t i) {
    EndStatement();
    const size_t last = s_.find_last_not_of(' ');
    const std::string text = s_.substr(i, last == std::string::npos ? 0 : last + 1 - i);
    // A line that begins past the text (a continuation onto an empty line) breaks nothing: the
    // comment goes on onto it.
    std::vector<size_t> breaks;
    bool goesOn = false;
    for (const size_t j : joins_) {
      if (j > i && j - i >= text.size()) goesOn = true;
      if (j > i && j - i < text.size() && (breaks.empty() || breaks.back() != j - i))
        breaks.push_back(j - i);
    }
    r_.comments.push_back(text);
    r_.commentBreaks.push_back(std::move(breaks));
    r_.commentGoesOn.push_back(goesOn);
  }

  const std::string& s_;
  const std::vector<size_t>& joins_;
  Reading& r_;
  std::vector<std::pair<size_t, size_t>>* spans_;
  std::vector<std::string> current_;
  bool atStart_ = true, numberMayLead_ = true, ifStatement_ = false, tail_ = false;
};

}  // namespace

Reading Read(const std::string& code) {
  Reading r;
  for (const auto& line : LogicalLines(code))
    LineReader(line, r).Run();
  return r;
}

// Read as VB reads the statements, continuations joined: a continued line's first word is no
// statement's start (a "Rem" there is a name, not a comment). A date counts when no join falls
// inside it.
std::vector<std::string> DatesOnLines(const std::string& code) {
  std::vector<std::string> dates;
  for (const auto& line : LogicalLines(code)) {
    Reading r;
    std::vector<std::pair<size_t, size_t>> spans;
    LineReader(line, r, &spans).Run();
    for (size_t k = 0; k < spans.size(); ++k) {
      const size_t begin = spans[k].first, end = spans[k].second;
      if (std::none_of(line.joins.begin(), line.joins.end(),
                       [&](size_t j) { return j > begin && j < end; }))
        dates.push_back(r.dates[k]);
    }
  }
  return dates;
}

Padding PaddingOf(const std::string& code) {
  const std::vector<std::string> lines = Lines(code);
  const std::string nulBlankTab(" \t\0", 3);
  size_t first = lines.size();
  while (first > 0 && lines[first - 1].find_first_not_of(nulBlankTab) == std::string::npos)
    --first;
  Padding p;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('\0') == std::string::npos) continue;
    if (i < first)
      p.only = false;
    else
      p.lines.push_back(lines[i]);
  }
  return p;
}

int MostContinuations(const std::string& code) {
  int most = 0, run = 0;
  for (const auto& line : Lines(code)) {
    if (std::regex_match(line, ContinuedLine())) {
      most = std::max(most, ++run);
    } else {
      run = 0;
    }
  }
  return most;
}

size_t LongestLine(const std::string& code) {
  size_t most = 0;
  for (const auto& line : Lines(code))
    most = std::max(most, line.size());
  return most;
}

std::string Difference(const Reading& a, const Reading& b) {
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& t : v)
      s += (s.empty() ? "" : "|") + t;
    return s;
  };
  std::ostringstream o;
  const size_t n = std::max(a.statements.size(), b.statements.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string x = i < a.statements.size() ? join(a.statements[i]) : "<none>";
    const std::string y = i < b.statements.size() ? join(b.statements[i]) : "<none>";
    if (x != y) {
      o << "statement " << i << ": [" << x << "] became [" << y << "]\n";
      break;
    }
  }
  const size_t m = std::max(a.comments.size(), b.comments.size());
  for (size_t i = 0; i < m; ++i) {
    const std::string x = i < a.comments.size() ? a.comments[i] : "<none>";
    const std::string y = i < b.comments.size() ? b.comments[i] : "<none>";
    if (x != y) {
      o << "comment " << i << ": [" << x << "] became [" << y << "]\n";
      break;
    }
    const std::vector<size_t>& before = a.commentBreaks[i];
    const auto anew = std::find_if(
        b.commentBreaks[i].begin(), b.commentBreaks[i].end(),
        [&](size_t k) { return !std::binary_search(before.begin(), before.end(), k); });
    if (anew != b.commentBreaks[i].end()) {
      o << "comment " << i << ": [" << x << "] broken anew before [" << x.substr(*anew) << "]\n";
      break;
    }
    if (!b.commentBreaks[i].empty() && a.commentGoesOn[i] && !b.commentGoesOn[i]) {
      o << "comment " << i << ": [" << x
        << "] kept on its lines no longer goes on onto the empty line that ended it\n";
      break;
    }
  }
  return o.str();
}

}  // namespace fmttest
