// Line wrapping: the worked example, the edge cases, and the break points.

#include <gtest/gtest.h>

#include "codetext/format_core.h"

namespace {

using zazav::fmt::Options;
using zazav::fmt::RunLineWrapping;

// Builds options with wrapping on, wrap length W, and the count of tabs put after the indentation
// on every continued line.
Options Wrapping(int16_t length, int16_t tabs) {
  Options o;
  o.EnableCodeLines = true;
  o.WrapLength = length;
  o.AdditionalTabs = tabs;
  return o;
}

TEST(FormatWrapping, TheWorkedExample) {
  const std::string s = "Call DoSomething(alpha, beta, gamma, delta)";
  // Each continued line repeats the indentation and then adds the two tabs, and every break is a
  // blank followed by " _" and CRLF.
  EXPECT_EQ(RunLineWrapping(Wrapping(30, 2), "    ", s),
            "    Call DoSomething(alpha, _\r\n"
            "    \t\tbeta, gamma, _\r\n"
            "    \t\tdelta)");
  // A line number at level 1: the first line starts with it, the others are the same.
  EXPECT_EQ(RunLineWrapping(Wrapping(30, 2), "10  ", s),
            "10  Call DoSomething(alpha, _\r\n"
            "    \t\tbeta, gamma, _\r\n"
            "    \t\tdelta)");
}

TEST(FormatWrapping, Table) {
  struct Case {
    const char* name;
    Options options;
    std::string indent;
    std::string statement;
    std::string expected;
  };
  // With wrapping off, or with CompactWrapped on, the 300-character statement comes back on one
  // line.
  Options off = Wrapping(40, 1);
  off.EnableCodeLines = false;
  Options compact = Wrapping(40, 1);
  compact.CompactWrapped = true;
  const std::string long300 = "x = " + std::string(296, 'a');
  // Here a single break between "a" and "b" is tried over a run of 100 blanks, which the "a run of
  // blanks" row uses.
  const std::string words300 = "x = a" + std::string(100, ' ') + "b";
  // The two "4 +" rows mark the limit: an indentation of 4 with a 35-character statement makes 39
  // and stays, while 36 characters make 40, reach W and are cut.
  const Case cases[] = {
      {"wrapping off: one line", off, "  ", long300 + " + 1", "  " + long300 + " + 1"},
      {"compacting: one line", compact, "  ", long300 + " + 1", "  " + long300 + " + 1"},
      {"4 + 35 < 40 stays", Wrapping(40, 1), "    ", std::string(33, 'x') + " y",
       "    " + std::string(33, 'x') + " y"},
      {"4 + 36 is cut", Wrapping(40, 1), "    ", std::string(34, 'x') + " y",
       "    " + std::string(34, 'x') + " _\r\n    \ty"},
      {"blanks only in a string: one line", Wrapping(40, 1), "",
       "s=\"" + std::string(30, 'a') + " " + std::string(30, 'b') + "\"",
       "s=\"" + std::string(30, 'a') + " " + std::string(30, 'b') + "\""},
      {"a one-character last word stands alone", Wrapping(40, 0), "",
       "Call Foo(alpha, beta, gamma, delta, epsilon) + b",
       "Call Foo(alpha, beta, gamma, delta, _\r\nepsilon) + _\r\nb"},
      {"no extra tabs", Wrapping(20, 0), "  ", "a = bbbbbbbb + cccccccc",
       "  a = bbbbbbbb + _\r\n  cccccccc"},
      {"indentation of 44 with W 40: one word a line", Wrapping(40, 1), std::string(44, ' '),
       "x = a + b",
       std::string(44, ' ') + "x _\r\n" + std::string(44, ' ') + "\t= _\r\n" +
           std::string(44, ' ') + "\ta _\r\n" + std::string(44, ' ') + "\t+ _\r\n" +
           std::string(44, ' ') + "\tb"},
      {"the blanks of a date literal are no break points", Wrapping(20, 0), "",
       "d = #1/1/2000 10:00:00 AM# + 1", "d = _\r\n#1/1/2000 10:00:00 AM# _\r\n+ _\r\n1"},
      {"nor those of a [ ] name", Wrapping(20, 0), "", "x = [My Long Field Name] + 1",
       "x = _\r\n[My Long Field Name] _\r\n+ _\r\n1"},
      {"a blank before a blank is no break point, the next one is", Wrapping(12, 0), "",
       "a = b  +\tc + dddd", "a = b  _\r\n+\tc + _\r\ndddd"},
      {"a blank before a tab is no break point", Wrapping(5, 0), "", "aaaa \tbbbb cc",
       "aaaa \tbbbb _\r\ncc"},
      {"nor those of a date after \"(\"", Wrapping(20, 0), "", "Call Log(#10:30:00 AM#, x)",
       "Call _\r\nLog(#10:30:00 AM#, _\r\nx)"},
      {"a file number is no date", Wrapping(15, 0), "", "Print #1, a, b, c",
       "Print #1, a, _\r\nb, _\r\nc"},
      {"a run of blanks breaks at its last blank", Wrapping(40, 0), "", words300,
       "x = _\r\na" + std::string(100, ' ') + "_\r\nb"},
      // Alone on the last line, NUL bytes would read as the padding some tools end a file with.
      {"NUL bytes that end it stay on a line with code", Wrapping(17, 1), "  ",
       "a = bbbbbbbb + " + std::string("\0\t\0 \0", 5),
       "  a = bbbbbbbb _\r\n  \t+ " + std::string("\0\t\0 \0", 5)},
      // A statement at a block's end may go on past it: its continuation stays with its last
      // word, for a line holding it alone would continue an empty line or read as a word.
      {"a continuation that ends it stays on a line with code", Wrapping(17, 0), "",
       "a = bbbbbbbb + cc _", "a = bbbbbbbb + _\r\ncc _"},
      {"after a colon, a tab and blanks", Wrapping(17, 0), "", "a = bbbbbbbb + c:\t_  ",
       "a = bbbbbbbb + _\r\nc:\t_  "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunLineWrapping(c.options, c.indent, c.statement), c.expected) << c.name;
}

// All 44 blanks of indentation already pass W = 40, so each line takes one word: x, =, 1, then +
// and 0 through 9, then the + before 10. That is 24 lines, and then the limit stops any further
// break.
TEST(FormatWrapping, AtMost24Continuations) {
  std::string s = "x = 1";
  for (int i = 0; i < 40; ++i)
    s += " + " + std::to_string(i);
  const std::string out = RunLineWrapping(Wrapping(40, 0), std::string(44, ' '), s);
  // Every break ends in " _" and CRLF, so counting that text counts the continuations. The search
  // resumes one past each hit.
  size_t continuations = 0;
  for (size_t at = out.find(" _\r\n"); at != std::string::npos; at = out.find(" _\r\n", at + 1))
    ++continuations;
  EXPECT_EQ(continuations, 24u);
  // The rest stays on the last line.
  const std::string last = out.substr(out.rfind("\r\n") + 2);
  EXPECT_EQ(last, std::string(44, ' ') +
                      "10 + 11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20 + 21 + 22 + 23 + 24 + "
                      "25 + 26 + 27 + 28 + 29 + 30 + 31 + 32 + 33 + 34 + 35 + 36 + 37 + 38 + 39");
}

// From these rows, ProcessingSpace returns the 1-based position of the next blank that can be a
// break point at or after start, or 0 if there is none.
TEST(FormatWrapping, ProcessingSpace) {
  struct Case {
    const char* text;
    size_t start, expected;
  };
  // In "\"a b\" c" from 1, the blank at 3 lies inside the string, so the answer is the blank at 6.
  // In "a  b" only the second blank, at 3, counts. In "a \tb c" the blank at 2 comes before a tab,
  // so the answer is 5. From 3 in "x \"a b", the opened string hides the blank and the answer is
  // 0.
  const Case cases[] = {
      {"a b", 1, 2},     {"a b", 3, 0},     {"\"a b\" c", 1, 6},
      {"x \"a b", 3, 0}, {"x \"a b", 1, 2}, {"#1/1/2000 1:00 AM# x", 1, 19},
      {"[a b] c", 1, 6}, {"a  b", 1, 3},    {"a \tb c", 1, 5},
      {"abc", 1, 0},     {"", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zazav::fmt::ProcessingSpace(c.text, c.start), c.expected) << c.text << " " << c.start;
}

}  // namespace
