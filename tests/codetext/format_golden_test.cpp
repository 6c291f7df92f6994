// Golden tables of the text pipeline, in the verifyFormat style: each row gives the input, the
// options and the exact output; the output must also format to itself.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "format_fixture.h"

namespace {

using zazav::fmt::Context;
using zazav::fmt::FormatTextRule;
using zazav::fmt::Levels;
using zazav::fmt::MarkerState;
using zazav::fmt::Options;
using zazav::fmt::Result;
using zazav::fmt::RuleList;

using fmttest::Crlf;

// Every keyword's rule enabled with no blank lines, plus the rows given.
RuleList Rules(std::vector<FormatTextRule> extra = {}) {
  std::vector<FormatTextRule> rows = std::move(extra);
  for (auto& r : fmttest::EveryKeyword())
    rows.push_back(r);
  return RuleList(rows);
}

// Four blanks per level from the tab width, bodies and Case lines indented, rules on, no wrapping.
Options Base() {
  Options o;
  o.TabCharacters = true;
  o.SpacesPerLevel = 2;
  o.IndentEntire = true;
  o.IndentCase = true;
  o.InsertBlank = true;
  o.WrapLength = 90;
  o.AdditionalTabs = 1;
  return o;
}

// Wrapping at `length` characters, with no extra tabs on the continuation lines.
std::function<void(Options&)> WrapAt(int16_t length) {
  return [length](Options& o) {
    o.EnableCodeLines = true;
    o.WrapLength = length;
    o.AdditionalTabs = 0;
  };
}

struct Row {
  const char* name;
  std::string input;
  std::string expected;
  std::function<void(Options&)> tweak = nullptr;
  RuleList rules = Rules();
  int32_t tabWidth = 4;
};

void VerifyFormat(const Row& r) {
  SCOPED_TRACE(r.name);
  Options o = Base();
  if (r.tweak) r.tweak(o);
  const Context ctx = Context::Make(o, r.rules, r.tabWidth);
  MarkerState marker;
  const Result first = zazav::fmt::FormatTextComponent(ctx, marker, Crlf(r.input));
  ASSERT_EQ(first.outcome, Result::kFormatted);
  EXPECT_EQ(first.text, Crlf(r.expected));
  // Again, as the IDE hands the lines back: without a line break after the last.
  MarkerState again;
  const std::string once = first.text.substr(0, first.text.size() - 2);
  const Result second = zazav::fmt::FormatTextComponent(ctx, again, once);
  EXPECT_EQ(second.text, first.text) << "the output does not format to itself";
}

void VerifyAll(const std::vector<Row>& rows) {
  for (const auto& r : rows)
    VerifyFormat(r);
}

// ---------------------------------------------------------------------------------------------

TEST(FormatGolden, StatementsCommentsAndColons) {
  VerifyAll({
      {"two statements and a comment: the comment one blank after the second",
       "x = 1: y = 2 ' note", "x = 1\ny = 2 ' note\n"},
      {"blanks before a comment become one", "x = 1       ' note", "x = 1 ' note\n"},
      {"a named argument never splits", "Foo a:=1, b:=2", "Foo a:=1, b:=2\n"},
      {"a colon in a string never splits", "s = \"a:b\": t = 1", "s = \"a:b\"\nt = 1\n"},
      {"a colon right after a closing quote splits", "s = \"a\":t = 1", "s = \"a\"\nt = 1\n"},
      {"a colon in a comment never splits", "x = 1 ' a: b", "x = 1 ' a: b\n"},
      {"a label alone keeps its colon at column 1", "Sub A()\n    Again:\nEnd Sub",
       "Sub A()\nAgain:\nEnd Sub\n"},
      {"a label with a statement: the statement on the next line",
       "Sub A()\nFinish: x = 1\nEnd Sub", "Sub A()\nFinish:\n    x = 1\nEnd Sub\n"},
      {"a label keeps its comment", "Sub A()\nCleanup:    ' done\nEnd Sub",
       "Sub A()\nCleanup: ' done\nEnd Sub\n"},
      {"Characters is no keyword: a label", "Sub A()\nCharacters: x = 2\nCharacters:\nEnd Sub",
       "Sub A()\nCharacters:\n    x = 2\nCharacters:\nEnd Sub\n"},
      {"Stop is one: two statements", "Sub A()\nStop: y = 1\nEnd Sub",
       "Sub A()\n    Stop\n    y = 1\nEnd Sub\n"},
      {"Error is none: a label", "Sub A()\nerror: y = 1\nEnd Sub",
       "Sub A()\nerror:\n    y = 1\nEnd Sub\n"},
      {"after a leading colon a name is a call, no label", "Sub A()\n: Foo: y = 1\nEnd Sub",
       "Sub A()\n    Foo\n    y = 1\nEnd Sub\n"},
      {"a line of colons alone is dropped like a blank line", "x = 1\n:::\ny = 2",
       "x = 1\ny = 2\n"},
      {"colons before a comment leave the comment", "Sub A()\n: ' c\nEnd Sub",
       "Sub A()\n    ' c\nEnd Sub\n"},
      {"a comment line is indented to the body's level",
       "Sub A()\n' body comment\nFor i = 1 To 2\n' inner\nNext\nEnd Sub",
       "Sub A()\n    ' body comment\n    For i = 1 To 2\n        ' inner\n    Next\nEnd Sub\n"},
      {"lines indented with tabs keep their tabs", "Sub A()\n\tx = 1\nEnd Sub",
       "Sub A()\n    \tx = 1\nEnd Sub\n"},
      {"blank lines are dropped", "Sub A()\n\n   \nx = 1\n\nEnd Sub",
       "Sub A()\n    x = 1\nEnd Sub\n"},
      {"and so are lines of tabs and blanks", "Sub A()\n\t\n \t \t\nx = 1\n\t\t\nEnd Sub",
       "Sub A()\n    x = 1\nEnd Sub\n"},
      {"continued lines are joined when wrapping is off", "x = a + _\n    b + _\n\t\tc",
       "x = a + b + c\n"},
      {"the wrapper's tabs go when lines are joined", "x = a + _\n    \t\tb", "x = a + b\n"},
      {"blanks after the continuation still continue", "x = a + _  \n    b", "x = a + b\n"},
      {"a continued comment is joined", "' one _\n  two\nx = 1", "' one two\nx = 1\n"},
      {"an underscore without a blank before it continues nothing", "x = a_\ny = 1",
       "x = a_\ny = 1\n"},
      {"\"_\" alone after a continued line continues too", "x = a + _\n_\ny", "x = a + y\n"},
      {"and so with blanks before it", "x = a + _\n   _  \n  y", "x = a + y\n"},
      {"a tab before the underscore continues too, and stays", "x = a +\t_\n    b +\t_  \n\tc",
       "x = a +\tb +\tc\n"},
      {"a line going on after its last colon goes on with the statements after it",
       "x = 1: _\ny = 2", "x = 1\ny = 2\n"},
      {"with the comment after it", "x = 1: _\n' c", "x = 1 ' c\n"},
      {"and ends at an empty line", "x = 1: _\n\ny = 2", "x = 1\ny = 2\n"},
      // Past the block's end it goes on with the text after the block: the "_" is no statement.
      // It keeps the colon before it on a line of its own, so that what follows the block still
      // follows a colon, and the statement before it stays as it would stand alone.
      {"at the block's end the continuation keeps its colon", "x = 1: y = 2:  _",
       "x = 1\ny = 2\n:  _\n"},
      {"after a tab, empty statements before it", "x = 1 : :\t_", "x = 1\n:\t_\n"},
      {"after a \"_\" alone that a continued line went on onto", "x = 1: _\n  _", "x = 1\n: _\n"},
      {"a keyword before it keeps its level", "For i = 1 To 2\nx = 1\nNext:  _",
       "For i = 1 To 2\n    x = 1\nNext\n:  _\n"},
      {"a statement of one word before it stays one, no label", "Sub A()\nx = 1: Foo: _",
       "Sub A()\n    x = 1\n    Foo\n    : _\n"},
      {"after a label", "Sub A()\nx = 1\nL1:  _", "Sub A()\n    x = 1\nL1:\n    :  _\n"},
      {"colons alone before it stay at the level", "Sub A()\nx = 1\n  :  _",
       "Sub A()\n    x = 1\n    :  _\n"},
      // A tab alone is an empty statement, as a line of tabs is a blank line.
      {"a tab alone after a colon goes", "x = 1:\t\ny = 2: \t :", "x = 1\ny = 2\n"},
      // With nothing before it, it goes on past the block with nothing, as an empty line would.
      {"a continuation alone at the block's end goes", "Sub A()\nx = 1\n   _",
       "Sub A()\n    x = 1\n"},
      {"after a tab too", "x = 1\n\t_\t", "x = 1\n"},
      {"and after a continued line", "x = 1\n _\n_", "x = 1\n"},
      {"wrapped, no line holds the continuation alone",
       "x = aaaa + bbbb + cccc + dddd + eeee + ffff:  _",
       "x = aaaa + bbbb + cccc + dddd + eeee _\n+ _\nffff\n:  _\n", WrapAt(40)},
      {"nor without a colon", "x = aaaa + bbbb + cccc + dddd + eeee + ffff _",
       "x = aaaa + bbbb + cccc + dddd + eeee _\n+ _\nffff _\n", WrapAt(40)},
  });
}

// A line continued after a tab is one statement: the blank lines of a rule go after the whole
// of it, never between its lines, where they would cut a condition or end a continued comment
// and turn its rest into code.
TEST(FormatGolden, ATabBeforeTheUnderscoreContinuesTheLine) {
  VerifyAll({
      {"a condition stays whole", "Do\nx = 1\nLoop Until a Or\t_\n    b\ny = 2",
       "Do\n    x = 1\nLoop Until a Or\tb\n\ny = 2\n", nullptr, Rules({{true, "LOOP", 0, 1}})},
      {"the rest of a continued comment stays comment", "For i = 1 To 2\nNext i ' done\t_\nx = 1",
       "For i = 1 To 2\nNext i ' done\tx = 1\n\n\n", nullptr, Rules({{true, "NEXT", 0, 2}})},
      {"a continued header is one header",
       "Private Function F(ByVal a As Long,\t_\n    ByVal b As Long) As Long\nF = a\nEnd Function",
       "\nPrivate Function F(ByVal a As Long,\tByVal b As Long) As Long\n    F = a\nEnd Function\n",
       nullptr, Rules({{true, "PRIVATE FUNCTION", 1, 0}})},
      {"no empty line after a comment that ends the block continued",
       "For i = 1 To 2\nNext i ' c\t_", "For i = 1 To 2\nNext i ' c\t_\n", nullptr,
       Rules({{true, "NEXT", 0, 2}})},
  });
}

// A comment whose text ends in a blank and "_" ended where its own continuation went on to an
// empty line: the line after it stays code, and the empty line that ends the comment stays too.
TEST(FormatGolden, AContinuationOntoAnEmptyLineEndsThere) {
  VerifyAll({
      {"the statement after the comment stays code", "Sub A()\nx = 1 ' c _ _\n\ny = 2\nEnd Sub",
       "Sub A()\n    x = 1 ' c _ _\n\n    y = 2\nEnd Sub\n"},
      {"after a tab, with the rule's empty lines after the one that ends it",
       "For i = 1 To 2\nNext i ' c\t_ _\n\nx = 1", "For i = 1 To 2\nNext i ' c\t_ _\n\n\n\nx = 1\n",
       nullptr, Rules({{true, "NEXT", 0, 2}})},
      {"a comment line, a Rem and a label's comment",
       "' a _ _\n\nx = 1: Rem b _ _\n\nL1: ' c _ _\n\ny = 2",
       "' a _ _\n\nx = 1: Rem b _ _\n\nL1: ' c _ _\n\ny = 2\n"},
      {"at the block's end too", "x = 1 ' c _ _\n", "x = 1 ' c _ _\n\n"},
  });
}

// A statement wrapped up to the limit of 24 continuations, whose comment ends in " _": the line
// that holds the comment goes on once more (onto the empty line that ends it, or past the
// block), and that continuation is one of the 24. So is the " _" of a statement without a
// comment that goes on past the block.
TEST(FormatGolden, AContinuedCommentCountsAgainstTheContinuationLimit) {
  std::string statement = "x = operand01";
  for (int i = 2; i <= 82; ++i)
    statement += std::string(" + operand") + (i < 10 ? "0" : "") + std::to_string(i);
  Options o = Base();
  WrapAt(40)(o);
  const Context ctx = Context::Make(o, Rules(), 4);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no comment", ""},
      {"a comment", " ' note"},
      {"a comment continued onto an empty line", " ' note _ _\r\n"},
      {"after a tab", " ' note\t_ _\r\n"},
      {"a comment going on past the block", " ' note _ _"},
      {"no comment, the statement going on past the block", " _"},
  };
  for (const auto& [name, tail] : cases) {
    SCOPED_TRACE(name);
    MarkerState marker;
    const std::string input = statement + tail;
    const Result r = zazav::fmt::FormatTextComponent(ctx, marker, input);
    ASSERT_EQ(r.outcome, Result::kFormatted);
    const std::string once = r.text.substr(0, r.text.size() - 2);
    EXPECT_EQ(fmttest::MostContinuations(once), zazav::fmt::kMaxContinuations);
    EXPECT_EQ(fmttest::Difference(fmttest::Read(input), fmttest::Read(once)), "");
    MarkerState again;
    EXPECT_EQ(zazav::fmt::FormatTextComponent(ctx, again, once).text, r.text);
  }
}

TEST(FormatGolden, TrailingCommentsStayWithTheirStatement) {
  std::vector<FormatTextRule> next = {{true, "NEXT", 0, 2}};
  VerifyAll({
      {"a statement with after-lines keeps its comment on its line",
       "For i = 1 To 2\nNext i ' two after\nx = 1",
       "For i = 1 To 2\nNext i ' two after\n\n\nx = 1\n", nullptr, Rules(next)},
      {"after split statements too", "For i = 1 To 2\nx = 1: Next i ' c\ny = 2",
       "For i = 1 To 2\n    x = 1\nNext i ' c\n\n\ny = 2\n", nullptr, Rules(next)},
      {"no empty line after a comment that continues", "For i = 1 To 2\nNext i ' c _",
       "For i = 1 To 2\nNext i ' c _\n", nullptr, Rules(next)},
  });
}

TEST(FormatGolden, DateLiteralsAreLiterals) {
  VerifyAll({
      {"the colons of a time never split", "t = #10:30:00 AM#: d = #1/1/2000 12:00:00 PM#",
       "t = #10:30:00 AM#\nd = #1/1/2000 12:00:00 PM#\n"},
      {"file numbers are no dates", "Print #1, x: Close #1", "Print #1, x\nClose #1\n"},
      {"type suffixes are no dates", "y# = 1.5#: z = 2#", "y# = 1.5#\nz = 2#\n"},
      {"a file number, then a date", "Write #1, #1/1/2000#: Close #1",
       "Write #1, #1/1/2000#\nClose #1\n"},
      {"#If lines are no dates", "#If Win32 Then: x = 1", "#If Win32 Then\nx = 1\n"},
      {"a date after \"(\" stays whole", "Call Log(#10:30:00 AM#): Call Log(#1/2/2003 1:05 PM#)",
       "Call Log(#10:30:00 AM#)\nCall Log(#1/2/2003 1:05 PM#)\n"},
      {"and wrapping cuts no date after \"(\"", "Call Log(#10:30:00 AM#, x)",
       "Call _\nLog(#10:30:00 AM#, _\nx)\n", WrapAt(20)},
      {"a month name", "d = #Jan 5, 2001#: e = 1", "d = #Jan 5, 2001#\ne = 1\n"},
      {"an apostrophe in brackets starts no comment", "[it's] = 1: x = 2", "[it's] = 1\nx = 2\n"},
      {"a colon in brackets never splits", "[a:b] = 1: x = 2", "[a:b] = 1\nx = 2\n"},
      // Minutes take two digits: "#3:0 #" is no date, and its colon separates (here after a
      // label); the date after it stays whole.
      {"a date after a false one stays whole", "#3:0 #3:03#", "#3:\n0 #3:03#\n"},
      {"and so after a false one with a date part", "d = #1/2 3:0 #3:03#",
       "d = #1/2 3\n0 #3:03#\n"},
      {"an hour of three digits is no time", "x = #123:45 #1:05#", "x = #123\n45 #1:05#\n"},
      // VB wants a blank between a date and its time. Without one it refuses the line; the
      // text is still a date to whoever typed it, and its colons stay where they are.
      {"a time written against its date", "d = #1/1/2011:22:33 PM#: e = 1",
       "d = #1/1/2011:22:33 PM#\ne = 1\n"},
      {"against a date of two numbers", "x = #1/100:30#: y = 2", "x = #1/100:30#\ny = 2\n"},
      {"against a date with a month's name", "d = #Jan 5, 200:00:30#: e = 1",
       "d = #Jan 5, 200:00:30#\ne = 1\n"},
      {"a date and a lone number are none: the time after them is one",
       "If d > #12/31/2099 1 #10:30:00 AM# Then x = 1",
       "If d > #12/31/2099 1 #10:30:00 AM# Then x = 1\n"},
      // A "#" after a blank may close one literal and open the next: the two stay one.
      {"a # that closes a date and opens a time", "d = #1/1/2000 #1:00 AM#: e = 1",
       "d = #1/1/2000 #1:00 AM#\ne = 1\n"},
      {"and a month and day before a date", "d = #Jan 5 #1/1/1900 12:00:01 AM#: e = 1",
       "d = #Jan 5 #1/1/1900 12:00:01 AM#\ne = 1\n"},
      {"blanks around a time's colons", "t = #10 : 30#: u = 1", "t = #10 : 30#\nu = 1\n"},
      {"a time's colon, blanks after it, against the statement's first word: no label",
       "Sub A()\nt=#10:  30#: u=#1/1/2000 9:  05#\nEnd Sub",
       "Sub A()\n    t=#10:  30#\n    u=#1/1/2000 9:  05#\nEnd Sub\n"},
      {"a tab between a date and its time", "d = #1/1/2000\t9:05 PM#: e = 1",
       "d = #1/1/2000\t9:05 PM#\ne = 1\n"},
      {"wrapping cuts no hour from its AM or PM", "Call Log(#9 PM#, x)",
       "Call _\nLog(#9 PM#, _\nx)\n", WrapAt(16)},
  });
}

// The formatter and the invariant reader take the same text for date literals: valid dates,
// the ones VB refuses but that hold a date, and the false ones.
TEST(FormatGolden, TheFormatterAndTheReaderTakeTheSameDates) {
  struct Case {
    std::string line;
    std::vector<std::string> dates;
  };
  const std::vector<Case> cases = {
      {"d = #1/2/2003 10:11:12 PM# + #0:00:30#", {"#1/2/2003 10:11:12 PM#", "#0:00:30#"}},
      {"d = #2001-07-04# - #Jan 5, 2001# - #5-jan-2001#",
       {"#2001-07-04#", "#Jan 5, 2001#", "#5-jan-2001#"}},
      {"d = #January 5 2001 9:05 PM# + #5 Jan# + #Jan 5#",
       {"#January 5 2001 9:05 PM#", "#5 Jan#", "#Jan 5#"}},
      {"d = #Jan 5,2001 10:30 AM# + #Jan. 5, 2001#", {"#Jan 5,2001 10:30 AM#", "#Jan. 5, 2001#"}},
      {"t = #9 PM# + #10:30AM# + #10 : 30 : 00 a#", {"#9 PM#", "#10:30AM#", "#10 : 30 : 00 a#"}},
      {"d = #1/1/2011:22:33 PM# + #1/100:30# + #3/3/200321:02:03 AM#",
       {"#1/1/2011:22:33 PM#", "#1/100:30#", "#3/3/200321:02:03 AM#"}},
      {"d = #Jan 5, 200:00:30# + #5 Jan10:30#", {"#Jan 5, 200:00:30#", "#5 Jan10:30#"}},
      {"d = #1/1/2000\t9:05 PM#", {"#1/1/2000\t9:05 PM#"}},
      {"d = #12/31/2099 1 #10:30:00 AM#", {"#10:30:00 AM#"}},
      {"d = #1/1/2000 #1:00 AM# + #Jan 5 #1/1/1900#", {"#1/1/2000 #1:00 AM#", "#Jan 5 #1/1/1900#"}},
      {"#3:0 #3:03# + #123:45 #1:05# + #1/2 3:0 #3:03#", {"#3:03#", "#1:05#", "#3:03#"}},
      {"d = #Jant 5, 2001# + #Sept 5# + #Janu 5# + #9# + #1/2/3/4# + #10:30:0#", {}},
      {"d = #12345/1/1# + #1/1/20000# + #10:30 AM PM# + #1,2,3#", {}},
      {"Print #1, x: Close #1, #2", {}},
      {"y# = 1.5#: z = 2#: Write #1, #1/1/2000#", {"#1/1/2000#"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> formatter;
    for (size_t i = 0, end; i < c.line.size(); ++i)
      if (zazav::fmt::DateLiteralAt(c.line, i, end)) {
        formatter.push_back(c.line.substr(i, end + 1 - i));
        i = end;
      }
    EXPECT_EQ(formatter, c.dates) << c.line;
    EXPECT_EQ(fmttest::Read(c.line).dates, c.dates) << c.line;
  }
}

TEST(FormatGolden, SingleLineIfKeepsItsStatements) {
  VerifyAll({
      {"colons after Then never split", "If x Then a = 1: b = 2", "If x Then a = 1: b = 2\n"},
      {"with Else", "If x Then a = 1 Else b = 2: c = 3", "If x Then a = 1 Else b = 2: c = 3\n"},
      {"a colon right after Then", "If x Then: a = 1", "If x Then: a = 1\n"},
      {"statements before the If split", "a = 1: If x Then b = 2: c = 3",
       "a = 1\nIf x Then b = 2: c = 3\n"},
      {"a block If with a comment after Then", "If x Then ' c: d\na = 1: b = 2\nEnd If",
       "If x Then ' c: d\n    a = 1\n    b = 2\nEnd If\n"},
      {"an If after a label", "Sub A()\nL1: If x Then a = 1: b = 2\nEnd Sub",
       "Sub A()\nL1:\n    If x Then a = 1: b = 2\nEnd Sub\n"},
      {"an If after a line number", "10 If x Then a = 1: b = 2", "10 If x Then a = 1: b = 2\n"},
      {"Then in a string is no Then", "If s = \"Then\" Then a = 1: b = 2",
       "If s = \"Then\" Then a = 1: b = 2\n"},
  });
}

TEST(FormatGolden, RemComments) {
  VerifyAll({
      {"Rem at the line's start", "Sub A()\nRem x = 1: y = 2\nEnd Sub",
       "Sub A()\n    Rem x = 1: y = 2\nEnd Sub\n"},
      {"any letter case, a tab after it", "Sub A()\nrem a: b\nREM\tc: d\nEnd Sub",
       "Sub A()\n    rem a: b\n    REM\tc: d\nEnd Sub\n"},
      {"Rem alone", "Sub A()\nRem\nEnd Sub", "Sub A()\n    Rem\nEnd Sub\n"},
      {"Rem after code stays as it stands", "Sub A()\nx = 1:    Rem note: y = 2\nEnd Sub",
       "Sub A()\n    x = 1:    Rem note: y = 2\nEnd Sub\n"},
      {"its first statement sets the levels",
       "Sub A()\nFor i = 1 To 2: Rem loop: x\nx = 1\nNext\nEnd Sub",
       "Sub A()\n    For i = 1 To 2: Rem loop: x\n        x = 1\n    Next\nEnd Sub\n"},
      {"after a line number", "Sub A()\n10    Rem note: x = 1\nEnd Sub",
       "Sub A()\n10    Rem note: x = 1\nEnd Sub\n"},
      {"after a label", "Sub A()\nHere: Rem note: GoTo Here\nEnd Sub",
       "Sub A()\nHere: Rem note: GoTo Here\nEnd Sub\n"},
      {"a numbered statement before Rem", "Sub A()\n10 x = 1: Rem c: d\nEnd Sub",
       "Sub A()\n10  x = 1: Rem c: d\nEnd Sub\n"},
      {"in a single-line If's tail", "If x Then a = 1: Rem c: b = 2",
       "If x Then a = 1: Rem c: b = 2\n"},
      {"after a number that follows a colon, as on the number's own line",
       "Sub A()\nx = 1: 20 Rem c: d\nEnd Sub", "Sub A()\n    x = 1: 20 Rem c: d\nEnd Sub\n"},
      // Whatever the options, no character but blanks changes: the number after the colon is
      // not cut off the line's front.
      {"a number after a leading colon", "Sub A()\n:1 \tRem\nEnd Sub",
       "Sub A()\n:1 \tRem\nEnd Sub\n"},
      {"a longer one", "Sub A()\n:12 \tRem x\nEnd Sub", "Sub A()\n:12 \tRem x\nEnd Sub\n"},
      {"with indentation off", ":12 \tRem x", ":12 \tRem x\n",
       [](Options& o) {
         o.TabCharacters = false;
         o.SpaceCharacters = false;
         o.IndentEntire = false;
       }},
      {"with wrapping on", ":12 \tRem x", ":12 \tRem x\n",
       [](Options& o) {
         o.EnableCodeLines = true;
         o.WrapLength = 10;
       }},
      {"Rem inside a name or a string is no comment", "Remark = \"Rem: x\": Remove 1",
       "Remark = \"Rem: x\"\nRemove 1\n"},
      {"a Rem line is never wrapped", "Sub A()\nx = 1: Rem " + std::string(120, 'r') + "\nEnd Sub",
       "Sub A()\n    x = 1: Rem " + std::string(120, 'r') + "\nEnd Sub\n",
       [](Options& o) {
         o.EnableCodeLines = true;
         o.WrapLength = 40;
       }},
  });
}

TEST(FormatGolden, KeywordIndentation) {
  VerifyAll({
      {"the Demo procedure", "Private Sub Demo()\nFor i = 1 To 3\nx = i\nNext i\nEnd Sub",
       "Private Sub Demo()\n    For i = 1 To 3\n        x = i\n    Next i\nEnd Sub\n"},
      {"IndentEntire off", "Private Sub Demo()\nx = 1\nEnd Sub",
       "Private Sub Demo()\nx = 1\nEnd Sub\n", [](Options& o) { o.IndentEntire = false; }},
      {"If, ElseIf, Else, End If", "If a Then\nx = 1\nElseIf b Then\nx = 2\nElse\nx = 3\nEnd If",
       "If a Then\n    x = 1\nElseIf b Then\n    x = 2\nElse\n    x = 3\nEnd If\n"},
      {"if x then in lower case opens a block", "if x then\ny = 1\nend if",
       "if x then\n    y = 1\nend if\n"},
      {"a single-line If opens nothing", "If x Then y = 1\nz = 2", "If x Then y = 1\nz = 2\n"},
      {"With, Do, Loop", "With o\nDo\n.x = 1\nLoop Until .x\nEnd With",
       "With o\n    Do\n        .x = 1\n    Loop Until .x\nEnd With\n"},
      {"Next i, j closes one level", "For i = 1 To 2\nFor j = 1 To 2\nx = 1\nNext j, i\ny = 2",
       "For i = 1 To 2\n    For j = 1 To 2\n        x = 1\n    Next j, i\n    y = 2\n"},
      {"While and Wend move no level", "While x\ny = 1\nWend", "While x\ny = 1\nWend\n"},
      {"End If with two blanks matches nothing", "If a Then\nx = 1\nEnd  If\ny = 2",
       "If a Then\n    x = 1\n    End  If\n    y = 2\n"},
      {"Private Sub with two blanks is no header", "Private  Sub A()\nx = 1",
       "Private  Sub A()\nx = 1\n"},
      {"Next without For at level 0", "Next\nx = 1\nFor i = 1 To 2\ny = 2",
       "Next\nx = 1\nFor i = 1 To 2\ny = 2\n"},
      {"a header resets the levels after an unbalanced block",
       "Sub A()\nFor i = 1 To 2\nEnd Sub\nSub B()\nx = 1\nEnd Sub",
       "Sub A()\n    For i = 1 To 2\nEnd Sub\nSub B()\n    x = 1\nEnd Sub\n"},
      {"every header form",
       "Public Function F()\nEnd Function\nFriend Property Get P()\nEnd Property\n"
       "Public Static Sub S()\nx = 1\nEnd Sub\nStatic Function G()\nx = 1\nEnd Function",
       "Public Function F()\nEnd Function\nFriend Property Get P()\nEnd Property\n"
       "Public Static Sub S()\n    x = 1\nEnd Sub\nStatic Function G()\n    x = 1\nEnd Function\n"},
      // The IDE puts a blank after such a keyword when it lists the line; text written
      // elsewhere may have none.
      {"a keyword before \"(\" or a quote",
       "Select Case(a)\nCase(1)\nx = 1\nCase\"b\"\nIf(x) Then\ny = 2\nEnd If\nEnd Select\nz = 3",
       "Select Case(a)\n    Case(1)\n        x = 1\n    Case\"b\"\n        If(x) Then\n"
       "            y = 2\n        End If\nEnd Select\nz = 3\n"},
      {"#If lines match no keyword and keep the running level",
       "Sub A()\n#If Win32 Then\nx = 1\n#End If\nEnd Sub",
       "Sub A()\n    #If Win32 Then\n    x = 1\n    #End If\nEnd Sub\n"},
      {"a conditional-compilation line longer than the wrap width stays on one line",
       "Sub A()\n#If Win32 And DEBUG_BUILD = 1 Then\nx = 1\n#ElseIf Win16 And LOG_LEVEL > 2 Then\n"
       "#End If\nEnd Sub",
       "Sub A()\n    #If Win32 And DEBUG_BUILD = 1 Then\n    x = 1\n"
       "    #ElseIf Win16 And LOG_LEVEL > 2 Then\n    #End If\nEnd Sub\n",
       [](Options& o) {
         o.EnableCodeLines = true;
         o.WrapLength = 20;
       }},
  });
}

// "Insert blank lines before/after the following statements" unticked leaves out the rules'
// blank lines only: the keywords move the levels as with the box ticked.
TEST(FormatGolden, TheBlankLineBoxUntickedLeavesOutTheBlankLinesOnly) {
  const auto unticked = [](Options& o) { o.InsertBlank = false; };
  const std::vector<std::string> inputs = {
      "Private Sub Demo()\nFor i = 1 To 3\nx = i\nNext i\nEnd Sub",
      "Public Function F(a)\nIf a Then\nx = 1\nElseIf b Then\nx = 2\nElse\nx = 3\nEnd If\n"
      "End Function",
      "Sub A()\nSelect Case x\nCase 1\nWith o\nDo\n.x = 1\nLoop Until .x\nEnd With\n"
      "Case Else\ny = 2\nEnd Select\nEnd Sub",
      "'errMarker: Standard\nPrivate Function G()\n10 For i = 1 To 2\nL1: x = 1 ' c\n20 Next\n"
      "End Function\nSub H(): y = 1: End Sub",
      // Already indented code keeps its layout.
      "Private Sub Demo()\n    For i = 1 To 3\n        x = i\n    Next i\nEnd Sub",
  };
  const RuleList rules = fmttest::BlankLineRules();
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    Options ticked = Base(), off = Base();
    unticked(off);
    MarkerState m1, m2;
    const Result with =
        zazav::fmt::FormatTextComponent(Context::Make(ticked, rules, 4), m1, Crlf(input));
    const Result without =
        zazav::fmt::FormatTextComponent(Context::Make(off, rules, 4), m2, Crlf(input));
    ASSERT_EQ(with.outcome, Result::kFormatted);
    ASSERT_EQ(without.outcome, Result::kFormatted);
    std::vector<std::string> expected = fmttest::Lines(with.text);
    std::erase(expected, "");
    EXPECT_NE(expected.size() + 1, fmttest::Lines(with.text).size()) << "no blank lines to drop";
    expected.push_back("");  // after the last line break
    EXPECT_EQ(fmttest::Lines(without.text), expected);
  }
  VerifyAll({
      {"the Demo procedure, the rules asking for blank lines",
       "Private Sub Demo()\nx = 0\nFor i = 1 To 3\nx = i\nNext i\nEnd Sub",
       "Private Sub Demo()\n    x = 0\n    For i = 1 To 3\n        x = i\n    Next i\nEnd Sub\n",
       unticked, Rules({{true, "FOR", 2, 1}, {true, "PRIVATE SUB", 2, 0}})},
      {"already indented code is not flattened",
       "Private Sub Demo()\n    For i = 1 To 3\n        x = i\n    Next i\nEnd Sub",
       "Private Sub Demo()\n    For i = 1 To 3\n        x = i\n    Next i\nEnd Sub\n", unticked},
      {"IndentEntire off", "Sub A()\nIf a Then\nx = 1\nEnd If\nEnd Sub",
       "Sub A()\nIf a Then\n    x = 1\nEnd If\nEnd Sub\n",
       [&](Options& o) {
         unticked(o);
         o.IndentEntire = false;
       }},
      {"IndentCase on", "Sub A()\nSelect Case x\nCase 1\ny = 1\nEnd Select\nEnd Sub",
       "Sub A()\n    Select Case x\n        Case 1\n            y = 1\n    End Select\nEnd Sub\n",
       unticked},
      {"IndentCase off", "Sub A()\nSelect Case x\nCase 1\ny = 1\nEnd Select\nEnd Sub",
       "Sub A()\n    Select Case x\n    Case 1\n        y = 1\n    End Select\nEnd Sub\n",
       [&](Options& o) {
         unticked(o);
         o.IndentCase = false;
       }},
      {"a marker's header asks for no blank lines above the marker",
       "Sub A()\nEnd Sub\n'errMarker: Standard\nPublic Function F()\nx = 1\nEnd Function",
       "Sub A()\nEnd Sub\n'errMarker: Standard\nPublic Function F()\n    x = 1\nEnd Function\n",
       unticked, Rules({{true, "PUBLIC FUNCTION", 2, 0}, {true, "END SUB", 0, 1}})},
      {"a keyword without an enabled row moves no level, as with the box ticked",
       "Sub A()\nFor i = 1 To 2\nx = 1\nNext\ny = 2\nEnd Sub",
       "Sub A()\n    For i = 1 To 2\n    x = 1\nNext\ny = 2\nEnd Sub\n", unticked,
       Rules({{false, "FOR", 0, 0}})},
      {"no rule list: nothing moves a level, as with the box ticked",
       "Sub A()\nFor i = 1 To 2\nx = 1\nNext\nEnd Sub",
       "Sub A()\nFor i = 1 To 2\nx = 1\nNext\nEnd Sub\n", unticked, RuleList()},
  });
}

TEST(FormatGolden, ForRuleDisabledWhileNextIsEnabled) {
  // The first row of a key decides: a disabled FOR hides the enabled one after it.
  const RuleList rules = Rules({{false, "FOR", 0, 0}});
  VerifyAll({
      {"the deficit lasts until a header",
       "Sub A()\nFor i = 1 To 2\nx = 1\nNext\ny = 2\nEnd Sub\nSub B()\nz = 1\nEnd Sub",
       "Sub A()\n    For i = 1 To 2\n    x = 1\nNext\ny = 2\nEnd Sub\nSub B()\n    z = 1\nEnd "
       "Sub\n",
       nullptr, rules},
  });
}

TEST(FormatGolden, SelectCaseForBothIndentCaseValues) {
  const std::string input =
      "Select Case x\nCase 1\na = 1\nCase 2: b = 2\nCase Else\nSelect Case y\nCase 1\nc = 3\n"
      "End Select\nEnd Select\nz = 0";
  VerifyAll({
      {"IndentCase on", input,
       "Select Case x\n    Case 1\n        a = 1\n    Case 2\n        b = 2\n    Case Else\n"
       "        Select Case y\n            Case 1\n                c = 3\n        End Select\n"
       "End Select\nz = 0\n"},
      {"IndentCase off", input,
       "Select Case x\nCase 1\n    a = 1\nCase 2\n    b = 2\nCase Else\n    Select Case y\n"
       "    Case 1\n        c = 3\n    End Select\nEnd Select\nz = 0\n",
       [](Options& o) { o.IndentCase = false; }},
  });
}

TEST(FormatGolden, LabelsAndLineNumbersAlign) {
  auto eight = [](Options& o) {
    o.TabCharacters = false;
    o.SpaceCharacters = true;
    o.SpacesPerLevel = 8;
  };
  VerifyAll({
      {"a number shorter than the indentation", "Sub A()\n10 x = 1\nEnd Sub",
       "Sub A()\n10      x = 1\nEnd Sub\n", eight},
      {"a number as long as the indentation or longer", "Sub A()\n12345678 x = 1\nEnd Sub",
       "Sub A()\n12345678 x = 1\nEnd Sub\n", eight},
      {"a numbered statement at level 0", "10    x = 1", "10 x = 1\n"},
      {"a line number alone is kept", "Sub A()\n    100\nEnd Sub", "Sub A()\n100\nEnd Sub\n"},
      {"a line number and a comment", "Sub A()\n200 ' c\nEnd Sub", "Sub A()\n200 ' c\nEnd Sub\n"},
      {"a numbered keyword still moves the level",
       "Sub A()\n10 For i = 1 To 2\n20 x = 1\n30 Next\nEnd Sub",
       "Sub A()\n10  For i = 1 To 2\n20      x = 1\n30  Next\nEnd Sub\n"},
      {"a label on the line after a marker keeps its label", "'errMarker: S\nL1: x = 1",
       "'errMarker: S\nL1:\nx = 1\n"},
      {"a colon inside a [ ] name makes no label", "Sub A()\n[a: b] = 1\nEnd Sub",
       "Sub A()\n        [a: b] = 1\nEnd Sub\n", eight},
      {"nor does one inside a string", "\"a:  b\" x", "\"a:  b\" x\n"},
      {"a piece that opens a string is no label", "x = 1\n:\"a", "x = 1\n\"a\n"},
  });
}

TEST(FormatGolden, IndentationOptions) {
  VerifyAll({
      {"no TabWidth: four blanks a level, comments too", "Sub A()\n' c\nx = 1\nEnd Sub",
       "Sub A()\n    ' c\n    x = 1\nEnd Sub\n", nullptr, Rules(), -1},
      {"a tab width of 2", "Sub A()\n' c\nx = 1\nEnd Sub", "Sub A()\n  ' c\n  x = 1\nEnd Sub\n",
       nullptr, Rules(), 2},
      {"both options: the spaces win for statements and comments", "Sub A()\n' c\nx = 1\nEnd Sub",
       "Sub A()\n   ' c\n   x = 1\nEnd Sub\n",
       [](Options& o) {
         o.SpaceCharacters = true;
         o.SpacesPerLevel = 3;
       }},
      {"neither option: no indentation", "Sub A()\n' c\nx = 1\nEnd Sub",
       "Sub A()\n' c\nx = 1\nEnd Sub\n", [](Options& o) { o.TabCharacters = false; }},
  });
}

TEST(FormatGolden, BlankLineRules) {
  VerifyAll({
      {"Before 2 and After 1", "x = 1\nFor i = 1 To 2\nNext\ny = 2",
       "x = 1\n\n\nFor i = 1 To 2\n\nNext\ny = 2\n", nullptr, Rules({{true, "FOR", 2, 1}})},
      {"a negative count counts as 0", "x = 1\nFor i = 1 To 2\nNext\ny = 2",
       "x = 1\nFor i = 1 To 2\nNext\ny = 2\n", nullptr, Rules({{true, "FOR", -3, -1}})},
      {"a keyword without a row neither indents nor adds lines", "For i = 1 To 2\nx = 1\nNext",
       "For i = 1 To 2\nx = 1\nNext\n", nullptr, RuleList({{true, "IF", 1, 1}})},
  });
}

TEST(FormatGolden, MarkerLinesStayGluedToTheirHeader) {
  const RuleList rules = Rules({{true, "PUBLIC FUNCTION", 2, 0}, {true, "END SUB", 0, 1}});
  VerifyAll({
      {"the header's blank lines go above the marker",
       "Sub A()\nEnd Sub\n'errMarker: Standard\nPublic Function F()\nEnd Function",
       "Sub A()\nEnd Sub\n\n\n\n'errMarker: Standard\nPublic Function F()\nEnd Function\n", nullptr,
       rules},
      {"a marker in other letter case, indented",
       "   'ERRMARKER: Standard\nPublic Function F()\nEnd Function",
       "\n\n'ERRMARKER: Standard\nPublic Function F()\nEnd Function\n", nullptr, rules},
      {"a marker without a header after it adds no lines from an earlier header",
       "'errMarker: A\nPublic Function F()\nEnd Function\n'errMarker: B\nx = 1",
       "\n\n'errMarker: A\nPublic Function F()\nEnd Function\n'errMarker: B\nx = 1\n", nullptr,
       rules},
      {"the header is found as its line's first statement",
       "'errMarker: A\nPublic Function: x = 1\nEnd Function\n'errMarker: B\nPublic Function' c",
       "\n\n'errMarker: A\nPublic Function\n    x = 1\nEnd Function\n\n\n'errMarker: B\n"
       "Public Function ' c\n",
       nullptr, rules},
      {"a header before a marker comment on its line has no marker above it",
       "Public Function F(): x = 1 'errMarker: A\nEnd Function",
       "\n\nPublic Function F()\n    x = 1 'errMarker: A\nEnd Function\n", nullptr, rules},
      {"a label between the marker and the header: no blank lines go above the marker",
       "'errMarker: A\nL1: Public Function F()\nEnd Function",
       "'errMarker: A\nL1:\nPublic Function F()\nEnd Function\n", nullptr, rules},
      {"a marker after statements: the blank lines go above its own line",
       "L1: x = 1 'errMarker: A\nPublic Function F()\nEnd Function",
       "L1:\n\n\nx = 1 'errMarker: A\nPublic Function F()\nEnd Function\n", nullptr, rules},
  });
  // The marker state the run hands over.
  const Context ctx = Context::Make(Base(), rules, 4);
  MarkerState marker;
  zazav::fmt::FormatTextComponent(ctx, marker, Crlf("'errMarker: A\nPublic Function F()\nx = 1"));
  EXPECT_TRUE(marker.ErrMarkerFound);
  EXPECT_EQ(marker.PendingBlankLines, 2);
  zazav::fmt::FormatTextComponent(ctx, marker, Crlf("x = 1\nEnd Function"));
  EXPECT_FALSE(marker.ErrMarkerFound);
}

TEST(FormatGolden, BlocksLeftAsTheyAre) {
  const Context ctx = Context::Make(Base(), Rules(), 4);
  MarkerState marker;
  Result r = zazav::fmt::FormatTextComponent(ctx, marker, "  \r\n\r\n   ");
  EXPECT_EQ(r.outcome, Result::kBlankOnly);
  EXPECT_EQ(r.text, "  \r\n\r\n   ");

  // A statement that compacts to more than 1023 characters is wrapped instead.
  std::string text =
      "s = \"" + std::string(600, 'a') + "\" & _\r\n    \"" + std::string(600, 'b') + "\"";
  r = zazav::fmt::FormatTextComponent(ctx, marker, text);
  EXPECT_EQ(r.outcome, Result::kFormatted);
  // As the wrap option wraps it: the literals, too long for the wrap length, each on a line.
  EXPECT_EQ(r.text, "s = _\r\n\t\"" + std::string(600, 'a') + "\" _\r\n\t& _\r\n\t\"" +
                        std::string(600, 'b') + "\"\r\n");
  EXPECT_EQ(r.wrapped, std::vector<uint32_t>{0});
}

// The IDE holds lines of up to 1023 characters: a statement or a comment whose line is 1023
// characters long stays on one line as it is. One of 1024 is wrapped at the wrap length where it
// holds a statement to wrap; a comment line, whose text is never broken anew, stands with fewer
// blanks before it. The line's length comes from the text, the indentation the formatter gives it
// and a trailing comment.
TEST(FormatGolden, ALineOf1023CharactersIsTheLongest) {
  const Context ctx = Context::Make(Base(), Rules(), 4);
  const std::string statement =
      "s = \"" + std::string(50, 'a') + "\" & \"" + std::string(50, 'b') + "\"";
  struct Shape {
    const char* name;
    std::function<std::string(size_t)> code;
    bool wrapped;  // the 1024 characters wrapped; else the line stands 1023 long, less indented
  };
  // A statement at level 0 of `length` characters; in a body (4 blanks before it); a comment
  // line in a body; a statement and its trailing comment.
  const std::vector<Shape> shapes = {
      {"a statement", [](size_t n) { return "s = \"" + std::string(n - 6, 'a') + "\""; }, true},
      {"an indented statement",
       [](size_t n) { return "Sub A()\r\ns = \"" + std::string(n - 10, 'a') + "\""; }, true},
      {"an indented comment", [](size_t n) { return "Sub A()\r\n' c " + std::string(n - 8, 'c'); },
       false},
      {"a trailing comment",
       [&](size_t n) { return statement + " ' " + std::string(n - statement.size() - 3, 'c'); },
       true},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    MarkerState marker;
    const Result fits = zazav::fmt::FormatTextComponent(ctx, marker, shape.code(1023));
    ASSERT_EQ(fits.outcome, Result::kFormatted);
    EXPECT_EQ(fmttest::LongestLine(fits.text), 1023u);
    EXPECT_EQ(fits.wrapped, std::vector<uint32_t>{});
    const Result over = zazav::fmt::FormatTextComponent(ctx, marker, shape.code(1024));
    ASSERT_EQ(over.outcome, Result::kFormatted);
    if (shape.wrapped) {
      EXPECT_LT(fmttest::LongestLine(over.text), 1023u);
      EXPECT_EQ(fmttest::MostContinuations(over.text), 1);
      EXPECT_EQ(over.wrapped.size(), 1u);
    } else {
      EXPECT_EQ(fmttest::LongestLine(over.text), 1023u);
      EXPECT_EQ(over.text, "Sub A()\r\n   ' c " + std::string(1016, 'c') + "\r\n");
      EXPECT_EQ(over.wrapped, std::vector<uint32_t>{});
    }
    EXPECT_EQ(fmttest::Difference(fmttest::Read(shape.code(1024)), fmttest::Read(over.text)), "");
  }
}

// ---------------------------------------------------------------------------------------------
// A statement or a comment that joined onto one line would pass 1023 characters.

// The SQL text of a query built over 25 continued lines, as real code builds it. Joined, with its
// comment, it is 1,173 characters long.
const char* const kLongSql =
    "Public Function CustomerOrdersSql(ByVal lCustomerID As Long, ByVal bCancelled As Boolean) As "
    "String\n"
    "Dim sSQL As String\n"
    "      sSQL = \"SELECT o.OrderID, o.OrderDate, o.RequiredDate, o.ShippedDate, \" & _\n"
    "             \"o.Freight, o.ShipName, o.ShipAddress, o.ShipCity, o.ShipCountry, \" & _\n"
    "             \"o.ShipRegion, o.ShipPostalCode, \" & _\n"
    "             \"s.CompanyName AS ShipperName, s.Phone AS ShipperPhone, \" & _\n"
    "             \"e.LastName & ', ' & e.FirstName AS EmployeeName, \" & _\n"
    "             \"Sum(CCur(d.UnitPrice * d.Quantity * (1 - d.Discount))) AS OrderTotal \" & _\n"
    "             \"FROM ((Orders AS o \" & _\n"
    "             \"LEFT JOIN Shippers AS s ON o.ShipVia = s.ShipperID) \" & _\n"
    "             \"INNER JOIN Employees AS e ON o.EmployeeID = e.EmployeeID) \" & _\n"
    "             \"INNER JOIN [Order Details] AS d ON o.OrderID = d.OrderID \" & _\n"
    "             \"WHERE o.OrderDate >= #01/01/1996# \" & _\n"
    "             \"AND o.OrderDate < Date() + 1 \" & _\n"
    "             \"AND (o.CustomerID = \" & CStr(lCustomerID) & \" OR \" & _\n"
    "             CStr(lCustomerID) & \" = 0) \" & _\n"
    "             \"AND (o.Cancelled = False OR \" & _\n"
    "             IIf(bCancelled, \"True\", \"False\") & \") \" & _\n"
    "             \"AND o.ShipCountry Is Not Null \" & _\n"
    "             \"GROUP BY o.OrderID, o.OrderDate, o.RequiredDate, \" & _\n"
    "             \"o.ShippedDate, o.Freight, o.ShipName, o.ShipAddress, \" & _\n"
    "             \"o.ShipRegion, o.ShipPostalCode, \" & _\n"
    "             \"o.ShipCity, o.ShipCountry, \" & _\n"
    "             \"s.CompanyName, s.Phone, e.LastName, e.FirstName \" & _\n"
    "             \"HAVING Sum(d.Quantity) > 0 \" & _\n"
    "             \"ORDER BY o.OrderDate DESC, \" & _\n"
    "             \"o.OrderID DESC;\" ' newest first\n"
    "    CustomerOrdersSql = _\n"
    "        sSQL\n"
    "End Function\n";

// A note on the query continued over 25 lines; joined, 1,150 characters.
const char* const kLongComment =
    "' CustomerOrdersSql builds the query of the _\n"
    "  customer's order history, as the Orders form _\n"
    "  shows it: one row per order, newest first, with _\n"
    "  the shipper's name, the employee who took the _\n"
    "  order and the order's total after discounts. _\n"
    "  The total is computed by Jet from the lines, _\n"
    "  so the form needs no second query. Cancelled _\n"
    "  orders are left out unless the caller asks for _\n"
    "  them. The text of the query is built piece by _\n"
    "  piece below so that a clause can be read on its _\n"
    "  own; keep a blank at the end of every piece, or _\n"
    "  two words run together and Jet answers with a _\n"
    "  syntax error that names no place. The dates are _\n"
    "  passed in the US form that Jet's # literals _\n"
    "  expect, whatever the regional settings say. A _\n"
    "  customer identifier of zero means every one of _\n"
    "  them, which the managers' report relies on. The _\n"
    "  columns are read by name on the form, so keep _\n"
    "  their names when changing the query. The query _\n"
    "  runs against the local copy of the database when _\n"
    "  the user works offline, where the Shippers table _\n"
    "  may be empty: hence the LEFT JOIN on Shippers. _\n"
    "  Amounts are rounded by CCur, as the invoices _\n"
    "  round them, so that the form's totals and the _\n"
    "  printed invoices agree to the cent.\n"
    "x = 1\n";

void Compact(Options& o) {
  o.EnableCodeLines = true;
  o.CompactWrapped = true;
}

// Compacting, or with wrapping off, which joins too: the statement that would pass 1023
// characters is wrapped at the wrap length as the wrap option wraps it, its trailing comment
// after it, and the rest is laid out as asked: the short continued statement is joined, the
// indentation mended. A continued comment keeps the lines the person broke it into: the lines
// that go on with its text stand one level in. The output formats to itself.
TEST(FormatGolden, WhatWouldPass1023CharactersJoinedIsWrappedAtTheWrapLength) {
  const std::string sql =
      "Public Function CustomerOrdersSql(ByVal lCustomerID As Long, ByVal bCancelled As Boolean) "
      "As String\n"
      "    Dim sSQL As String\n"
      "    sSQL = \"SELECT o.OrderID, o.OrderDate, o.RequiredDate, o.ShippedDate, \" & _\n"
      "    \t\"o.Freight, o.ShipName, o.ShipAddress, o.ShipCity, o.ShipCountry, \" & _\n"
      "    \t\"o.ShipRegion, o.ShipPostalCode, \" & _\n"
      "    \t\"s.CompanyName AS ShipperName, s.Phone AS ShipperPhone, \" & _\n"
      "    \t\"e.LastName & ', ' & e.FirstName AS EmployeeName, \" & _\n"
      "    \t\"Sum(CCur(d.UnitPrice * d.Quantity * (1 - d.Discount))) AS OrderTotal \" & _\n"
      "    \t\"FROM ((Orders AS o \" & \"LEFT JOIN Shippers AS s ON o.ShipVia = s.ShipperID) \" & "
      "_\n"
      "    \t\"INNER JOIN Employees AS e ON o.EmployeeID = e.EmployeeID) \" & _\n"
      "    \t\"INNER JOIN [Order Details] AS d ON o.OrderID = d.OrderID \" & _\n"
      "    \t\"WHERE o.OrderDate >= #01/01/1996# \" & \"AND o.OrderDate < Date() + 1 \" & _\n"
      "    \t\"AND (o.CustomerID = \" & CStr(lCustomerID) & \" OR \" & CStr(lCustomerID) & \" = 0) "
      "\" _\n"
      "    \t& \"AND (o.Cancelled = False OR \" & IIf(bCancelled, \"True\", \"False\") & \") \" & "
      "_\n"
      "    \t\"AND o.ShipCountry Is Not Null \" & _\n"
      "    \t\"GROUP BY o.OrderID, o.OrderDate, o.RequiredDate, \" & _\n"
      "    \t\"o.ShippedDate, o.Freight, o.ShipName, o.ShipAddress, \" & _\n"
      "    \t\"o.ShipRegion, o.ShipPostalCode, \" & \"o.ShipCity, o.ShipCountry, \" & _\n"
      "    \t\"s.CompanyName, s.Phone, e.LastName, e.FirstName \" & \"HAVING Sum(d.Quantity) > 0 "
      "\" _\n"
      "    \t& \"ORDER BY o.OrderDate DESC, \" & _\n"
      "    \t\"o.OrderID DESC;\" ' newest first\n"
      "    CustomerOrdersSql = sSQL\n"
      "End Function\n";
  // The note's lines as the person broke them, the lines after its first one level in.
  std::string comment = kLongComment;
  for (size_t at = 0; (at = comment.find("\n  ", at)) != std::string::npos; at += 5)
    comment.replace(at, 3, "\n    ");
  VerifyAll({
      {"a 25-line SQL concatenation, compacting", kLongSql, sql, Compact},
      {"a 25-line SQL concatenation, wrapping off", kLongSql, sql},
      {"a 25-line continued comment, compacting", kLongComment, comment, Compact},
      {"a 25-line continued comment, wrapping off", kLongComment, comment},
  });
  // What was wrapped rather than joined is noted by its first line.
  Options o = Base();
  Compact(o);
  const Context ctx = Context::Make(o, Rules(), 4);
  MarkerState marker;
  EXPECT_EQ(zazav::fmt::FormatTextComponent(ctx, marker, Crlf(kLongSql)).wrapped,
            std::vector<uint32_t>{2});
  // A comment left on its lines is no statement wrapped.
  EXPECT_EQ(zazav::fmt::FormatTextComponent(ctx, marker, Crlf(kLongComment)).wrapped,
            std::vector<uint32_t>{});
  // The wrap option wraps the statement the same way, and nothing is noted: it is what it asks.
  o.CompactWrapped = false;
  const Result asked =
      zazav::fmt::FormatTextComponent(Context::Make(o, Rules(), 4), marker, Crlf(kLongSql));
  EXPECT_EQ(asked.wrapped, std::vector<uint32_t>{});
  EXPECT_EQ(asked.text.substr(asked.text.find("    Dim")), Crlf(sql.substr(sql.find("    Dim"))));
}

// Commented-out code as real modules hold it: a query chained over 20 lines with " _", runs of
// blanks inside, each line starting with its own apostrophe; 1,289 characters joined.
const std::vector<std::string> kCommentedOutSql = {
    "'    sSQL = \"SELECT o.OrderID,      o.OrderDate,     o.RequiredDate,    o.ShippedDate, \"",
    "'        & \"       o.Freight,      o.ShipName,      o.ShipAddress,     o.ShipCity, \"",
    "'        & \"       o.ShipRegion,   o.ShipCountry,   o.ShipPostalCode, \"",
    "'        & \"       c.CompanyName,  c.ContactName,   c.Phone,           c.Fax, \"",
    "'        & \"       e.LastName & ', ' & e.FirstName AS EmployeeName \"",
    "'        & \"  FROM ((Orders AS o \"",
    "'        & \"       INNER JOIN Customers AS c   ON o.CustomerID = c.CustomerID) \"",
    "'        & \"       INNER JOIN Employees AS e   ON o.EmployeeID = e.EmployeeID) \"",
    "'        & \" WHERE o.OrderDate >= #\" & Format$(dFrom, \"mm/dd/yyyy\") & \"# \"",
    "'        & \"   AND o.OrderDate <  #\" & Format$(dTo, \"mm/dd/yyyy\") & \"# \"",
    "'        & \"   AND o.CustomerID = '\" & Replace$(sCustomer, \"'\", \"''\") & \"' \"",
    "'        & \"   AND o.Cancelled = False    AND o.Archived = False \"",
    "'        & \"   AND (o.ShipCountry = 'Germany'   OR o.ShipCountry = 'Austria') \"",
    "'        & \"   AND o.Freight     > 0 \"",
    "'        & \"   AND EXISTS (SELECT *  FROM [Order Details] AS d \"",
    "'        & \"                WHERE d.OrderID = o.OrderID \"",
    "'        & \"                  AND d.Quantity  > 0) \"",
    "'        & \"ORDER BY c.CompanyName, \"",
    "'        & \"         o.OrderDate DESC, \"",
    "'        & \"         o.OrderID\"",
};

// The lines chained with " _": the first after `head`, each further one after a line break and
// `lead`.
std::string Chained(const std::vector<std::string>& lines, const std::string& head,
                    const std::string& lead) {
  std::string s = head + lines[0];
  for (size_t i = 1; i < lines.size(); ++i)
    s += " _\n" + lead + lines[i];
  return s;
}

// A continued comment that joined onto one line would pass 1023 characters keeps the lines the
// person broke it into, every character of them: only the indentation before each line is the
// formatter's, the comment's level (one level in for a line that goes on with the text rather
// than starting with its own apostrophe or Rem). Whatever the wrap options say. One that fits is
// joined, as every continued line is. Nothing of it is noted as wrapped.
TEST(FormatGolden, AContinuedCommentTooLongJoinedKeepsItsLines) {
  const std::vector<std::string>& sql = kCommentedOutSql;
  ASSERT_EQ(sql.size(), 20u);
  ASSERT_EQ(zazav::fmt::JoinContinuations(Crlf(Chained(sql, "", ""))).size(), 1289u);
  // The person's lines, indented as people leave them: the apostrophe at column 1, behind the
  // code's indentation, after a tab.
  std::string input = "Private Sub LoadOrders()\nDim sSQL As String\n";
  for (size_t i = 0; i < sql.size(); ++i)
    input += (i % 3 == 0   ? ""
              : i % 3 == 1 ? "    "
                           : "\t ") +
             sql[i] + (i + 1 < sql.size() ? " _\n" : "\n");
  input += "sSQL = \"SELECT * FROM Orders\"\nEnd Sub";
  const std::string kept = "Private Sub LoadOrders()\n    Dim sSQL As String\n" +
                           Chained(sql, "    ", "    ") +
                           "\n    sSQL = \"SELECT * FROM Orders\"\nEnd Sub\n";
  // The second line goes on with the text: one level in, at the comment's level plus one.
  const std::string note = "' " + std::string(600, 'n') + " _\n  " + std::string(600, 'o');
  const std::vector<std::string> rems = {"Rem" + sql[0].substr(1), "Rem" + sql[1].substr(1),
                                         "Rem" + sql[2].substr(1)};
  VerifyAll({
      {"commented-out code over 20 lines, wrapping off", input, kept},
      {"the same, compacting", input, kept, Compact},
      {"the same, wrapping at 40", input, kept, WrapAt(40)},
      {"at the level of a loop",
       "Sub A()\nFor i = 1 To 2\n" + Chained(sql, "  ", "\t") + "\nNext\nEnd Sub",
       "Sub A()\n    For i = 1 To 2\n" + Chained(sql, "        ", "        ") +
           "\n    Next\nEnd Sub\n"},
      {"at that level, two blanks a level",
       "Sub A()\nFor i = 1 To 2\n" + Chained(sql, "  ", "\t") + "\nNext\nEnd Sub",
       "Sub A()\n  For i = 1 To 2\n" + Chained(sql, "    ", "    ") + "\n  Next\nEnd Sub\n",
       [](Options& o) { o.SpaceCharacters = true; }},
      {"text going on after the apostrophe's line: one level in", "Sub A()\n" + note + "\nEnd Sub",
       "Sub A()\n    ' " + std::string(600, 'n') + " _\n        " + std::string(600, 'o') +
           "\nEnd Sub\n"},
      {"a fitting continued comment is joined, blanks and all",
       "Sub A()\n'    x = 1 _\n    '        & y\nEnd Sub",
       "Sub A()\n    '    x = 1 '        & y\nEnd Sub\n"},
      {"after a short statement", "Sub A()\nx = 1 " + Chained(sql, "", "  ") + "\nEnd Sub",
       "Sub A()\n" + Chained(sql, "    x = 1 ", "    ") + "\nEnd Sub\n"},
      {"a label's comment", "Sub A()\nAgain:   " + Chained(sql, "", "") + "\nEnd Sub",
       "Sub A()\n" + Chained(sql, "Again: ", "    ") + "\nEnd Sub\n"},
      {"a line number's comment", "Sub A()\n10 " + Chained(sql, "", "") + "\nEnd Sub",
       "Sub A()\n" + Chained(sql, "10 ", "    ") + "\nEnd Sub\n"},
      {"a Rem line",
       "Sub A()\n" + Chained(rems, "", "") + " _\n" + Chained(sql, "", "") + "\nEnd Sub",
       "Sub A()\n" + Chained(rems, "    ", "    ") + " _\n" + Chained(sql, "    ", "    ") +
           "\nEnd Sub\n"},
      {"a Rem after code stays as it stands",
       "Sub A()\nx = 1:   Rem" + Chained(sql, "", "").substr(1) + "\nEnd Sub",
       "Sub A()\n    x = 1:   Rem" + Chained(sql, "", "    ").substr(1) + "\nEnd Sub\n"},
  });
  // A comment left on its lines is no statement wrapped: nothing is noted.
  Options o = Base();
  Compact(o);
  MarkerState marker;
  EXPECT_EQ(
      zazav::fmt::FormatTextComponent(Context::Make(o, Rules(), 4), marker, Crlf(input)).wrapped,
      std::vector<uint32_t>{});
}

// Some tools pad a file with lines of NUL bytes after its last line. Such a line is no code: it
// comes back byte for byte, indented by no level, below the blank lines the rules ask for after
// the code, and no line goes on onto it: a comment or a statement that ends in a continuation
// before it stays as it stands, as at the block's end. A wrapped statement whose last word is NUL
// bytes keeps them on a line with its code: alone there they would read as that padding. NUL bytes
// after a colon keep that colon before them.
TEST(FormatGolden, ALineOfNulBytesAfterTheCodeKeepsItsBytes) {
  const std::string nul(8, '\0');
  const std::string blanks = std::string("\0\t", 2) + nul;
  const std::vector<std::string>& sql = kCommentedOutSql;
  const std::string nuls(2, '\0');
  const std::string spaced = std::string("\0 \0", 3);
  const std::string wrapped = "x = aaaa + bbbb + cccc + dddd + eeee + ffff + gggg + ";
  const auto wrapAt40 = [](Options& o) {
    WrapAt(40)(o);
    o.AdditionalTabs = 2;
  };
  VerifyAll({
      {"after a procedure", "Sub A()\nx = 1\nEnd Sub\n" + nul + "\n\n",
       "Sub A()\n    x = 1\nEnd Sub\n" + nul + "\n"},
      {"after the declarations, blank lines between", "Option Explicit\nDim a As Long\n\n\n" + nul,
       "Option Explicit\nDim a As Long\n" + nul + "\n"},
      {"blanks among the NUL bytes, and before them", "Sub A()\nEnd Sub\n  " + blanks + "\n" + nul,
       "Sub A()\nEnd Sub\n  " + blanks + "\n" + nul + "\n"},
      {"a blank line before it, as the rule for Sub asks", "Sub A()\nEnd Sub\n" + nul + "\n" + nul,
       "Sub A()\nEnd Sub\n\n" + nul + "\n" + nul + "\n", nullptr, Rules({{true, "END SUB", 0, 1}})},
      {"inside a procedure left open: at no level", "Sub A()\nx = 1\n" + nul,
       "Sub A()\n    x = 1\n" + nul + "\n"},
      {"the padding alone", "\n" + nul + "\n\n" + nul, nul + "\n" + nul + "\n"},
      {"a comment continued onto it", "Sub A()\nEnd Sub\n' last words _\n" + nul + "\n",
       "Sub A()\nEnd Sub\n' last words _\n" + nul + "\n"},
      {"after a statement, the rule's blank line left out after a line that goes on",
       "Sub A()\nEnd Sub ' last words _\n" + nul, "Sub A()\nEnd Sub ' last words _\n" + nul + "\n",
       nullptr, Rules({{true, "END SUB", 0, 1}})},
      {"a Rem continued onto it, after a tab", "Rem last words\t_\n" + nul,
       "Rem last words\t_\n" + nul + "\n"},
      {"a statement continued onto it", "Sub A()\nx = 1 _\n" + nul,
       "Sub A()\n    x = 1 _\n" + nul + "\n"},
      {"a long comment on its lines continued onto it",
       "Sub A()\nEnd Sub\n" + Chained(sql, "", "  ") + " _\n" + nul,
       "Sub A()\nEnd Sub\n" + Chained(sql, "", "") + " _\n" + nul + "\n"},
      {"a comment continued onto an empty line before it ends there",
       "Sub A()\nEnd Sub\n' last words _\n\n" + nul,
       "Sub A()\nEnd Sub\n' last words\n" + nul + "\n"},
      {"a statement ending in NUL bytes, wrapped", wrapped + nuls,
       "x = aaaa + bbbb + cccc + dddd + eeee _\n\t\t+ ffff + gggg _\n\t\t+ " + nuls + "\n",
       wrapAt40},
      {"a blank among them", wrapped + spaced,
       "x = aaaa + bbbb + cccc + dddd + eeee _\n\t\t+ ffff + gggg _\n\t\t+ " + spaced + "\n",
       wrapAt40},
      {"a statement going on onto it after a colon", "Sub A()\nx = 1: y = 2:  _\n" + nul,
       "Sub A()\n    x = 1\n    y = 2\n    :  _\n" + nul + "\n"},
      {"a label going on onto it", "Sub A()\nL1:  _\n" + nul,
       "Sub A()\nL1:\n    :  _\n" + nul + "\n"},
      {"colons alone going on onto it", "Sub A()\nx = 1\n:\t_\n" + nul,
       "Sub A()\n    x = 1\n    :\t_\n" + nul + "\n"},
      {"a continuation alone going on onto it goes", "x = 1\n   _\n" + nul, "x = 1\n" + nul + "\n"},
      {"after a continued line too", "x = 1\n _\n_\n" + nul, "x = 1\n" + nul + "\n"},
      {"a CR among them is a character of its line", "x = 1\n" + nul + "\n\r\n \n\t\r \n" + nul,
       "x = 1\n" + nul + "\n\r\n\t\r \n" + nul + "\n"},
      {"NUL bytes after a colon", "Sub A()\nx = 1: " + nuls + ": y = 2:\t" + spaced + "\n\t",
       "Sub A()\n    x = 1\n    : " + nuls + "\n    y = 2\n    :\t" + spaced + "\n"},
      {"after a statement of one word", "x = 1: Foo: " + nuls + "\n\t",
       "x = 1\nFoo\n: " + nuls + "\n"},
      {"after a label", "L1: " + nuls + "\n\t", "L1:\n: " + nuls + "\n"},
      {"after leading colons", " : " + nuls + ": y = 2\n" + nul,
       ": " + nuls + "\ny = 2\n" + nul + "\n"},
      {"before a colon, a blank among them: with the colon after them", spaced + ":y = 2",
       spaced + ":\ny = 2\n"},
      {"a statement of NUL bytes, a line of tabs after it", "x = 1\n" + nuls + " _\n\n\t",
       "x = 1\n" + nuls + "\n"},
      {"a tab after a colon below them", nuls + "\n:\t", nuls + "\n"},
      {"in a procedure left open", "Sub A()\n" + wrapped + nuls,
       "Sub A()\n    x = aaaa + bbbb + cccc + dddd + _\n    \t\teeee + ffff + gggg _\n    \t\t+ " +
           nuls + "\n",
       wrapAt40},
  });
}

// A continued comment too long joined whose last line goes on too, onto an empty line that ends
// it: that line keeps its continuation and the empty line stays, as the person wrote them. The
// blanks before the continuation's "_" are the comment's end, and one of them stays.
TEST(FormatGolden, ALongCommentGoingOnOntoAnEmptyLineKeepsThatLine) {
  const std::vector<std::string>& sql = kCommentedOutSql;
  const std::string kept = Chained(sql, "    ", "    ");
  const std::vector<std::string> rems = {"Rem" + sql[0].substr(1), "Rem" + sql[1].substr(1)};
  VerifyAll({
      {"a comment line", "Sub A()\n" + Chained(sql, "", "  ") + " _\n\nx = 1\nEnd Sub",
       "Sub A()\n" + kept + " _\n\n    x = 1\nEnd Sub\n"},
      {"blanks before the last line's continuation",
       "Sub A()\n" + Chained(sql, "", "  ") + "    _\n   \nx = 1\nEnd Sub",
       "Sub A()\n" + kept + " _\n\n    x = 1\nEnd Sub\n"},
      {"a tab before it", "Sub A()\n" + Chained(sql, "", "  ") + "\t_\n\nx = 1\nEnd Sub",
       "Sub A()\n" + kept + "\t_\n\n    x = 1\nEnd Sub\n"},
      {"wrapping at 40", "Sub A()\n" + Chained(sql, "", "  ") + " _\n\nx = 1\nEnd Sub",
       "Sub A()\n" + kept + " _\n\n    x = 1\nEnd Sub\n", WrapAt(40)},
      {"after a statement, the rule's blank line after the empty one",
       "Sub A()\nFor i = 1 To 2\nNext i " + Chained(sql, "", "") + " _\n\nx = 1\nEnd Sub",
       "Sub A()\n    For i = 1 To 2\n" + Chained(sql, "    Next i ", "    ") +
           " _\n\n\n    x = 1\nEnd Sub\n",
       nullptr, Rules({{true, "NEXT", 0, 1}})},
      {"a label's comment", "Sub A()\nL1: " + Chained(sql, "", "") + " _\n\nEnd Sub",
       "Sub A()\n" + Chained(sql, "L1: ", "    ") + " _\n\nEnd Sub\n"},
      {"a Rem line",
       "Sub A()\n" + Chained(rems, "", "") + " _\n" + Chained(sql, "", "") + " _\n\nEnd Sub",
       "Sub A()\n" + Chained(rems, "    ", "    ") + " _\n" + kept + " _\n\nEnd Sub\n"},
      {"a Rem after code",
       "Sub A()\nx = 1:   Rem" + Chained(sql, "", "").substr(1) + " _\n\nEnd Sub",
       "Sub A()\n    x = 1:   Rem" + Chained(sql, "", "    ").substr(1) + " _\n\nEnd Sub\n"},
      {"at the block's end", Chained(sql, "", "") + " _\n", Chained(sql, "", "") + " _\n\n"},
      // Its text ending in " _" itself, it went on onto the empty line as ever.
      {"a comment whose text ends in a continuation",
       "Sub A()\n" + Chained(sql, "", "") + " _ _\n\nx = 1\nEnd Sub",
       "Sub A()\n" + kept + " _ _\n\n    x = 1\nEnd Sub\n"},
      // One that fits joined is joined, the empty line that ended it with it.
      {"a fitting one is joined", "Sub A()\n' a _\n  b _\n\nx = 1\nEnd Sub",
       "Sub A()\n    ' a b\n    x = 1\nEnd Sub\n"},
  });
}

// A statement that joined would pass 1023 characters is wrapped to fit as ever, and a continued
// comment after it that would pass 1023 characters joined keeps its lines after the statement's
// last one. Only the statement is noted. A comment after it that fits joined is joined.
TEST(FormatGolden, AStatementWrappedToFitKeepsTheLinesOfItsLongCommentAfterIt) {
  // 1,145 characters joined, over four lines.
  std::string statement = "sSQL = \"SELECT o.OrderID\"";
  for (int i = 1; i <= 4; ++i) {
    statement += " & _\n    \"";
    for (int k = 0; k < 15; ++k)
      statement += ", o.Column" + std::to_string(i) + std::to_string(k) + std::string(6, 'x');
    statement += "\"";
  }
  const std::string joined = zazav::fmt::JoinContinuations(Crlf(statement));
  ASSERT_EQ(joined.size(), 1145u);
  // Commented-out code over six lines, 1,241 characters joined.
  std::vector<std::string> note;
  for (char c = 'a'; c < 'g'; ++c)
    note.push_back("'        & \"   " + std::string(190, c) + "\"");
  const std::vector<std::string> shortNote = {"' the query of the order report",
                                              "'  and its lines"};
  for (const int16_t length : {90, 140}) {
    SCOPED_TRACE(length);
    const auto compact = [length](Options& x) {
      Compact(x);
      x.WrapLength = length;
    };
    Options wrap = Base();
    compact(wrap);
    wrap.CompactWrapped = false;
    // As the wrap option wraps it in a body, with LF for CR LF as the rows have it.
    std::string wrapped = zazav::fmt::RunLineWrapping(wrap, "    ", joined);
    std::erase(wrapped, '\r');
    VerifyAll({
        {"the comment's six lines after the wrapped statement",
         "Sub A()\n" + statement + " " + Chained(note, "", "  ") + "\nEnd Sub",
         "Sub A()\n" + wrapped + " " + Chained(note, "", "    ") + "\nEnd Sub\n", compact},
        {"a short continued comment after it is joined",
         "Sub A()\n" + statement + " " + Chained(shortNote, "", "  ") + "\nEnd Sub",
         "Sub A()\n" + wrapped + " ' the query of the order report '  and its lines" +
             "\nEnd Sub\n",
         compact},
    });
    Options o = Base();
    compact(o);
    MarkerState marker;
    const Result r = zazav::fmt::FormatTextComponent(
        Context::Make(o, Rules(), 4), marker,
        Crlf("Sub A()\n" + statement + " " + Chained(note, "", "  ") + "\nEnd Sub"));
    EXPECT_EQ(r.wrapped, std::vector<uint32_t>{1});
  }
}

// `n` words of five characters, a blank before each but the first.
std::string Words(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    const std::string number = std::to_string(i);
    s += (i > 1 ? " w" : "w") + std::string(4 - number.size(), '0') + number;
  }
  return s;
}

// Each kind of line that joined would pass 1023 characters is laid out to fit, whatever holds the
// long text: a statement is wrapped and noted; a comment stays on the lines the person broke it
// into, after its statement, its label or its line number, and so does a Rem, after the code it
// follows, which stays whole. Only that line changes: the statements split from it at its colons
// and the rules' blank lines are as before.
TEST(FormatGolden, EveryKindOfLineThatWouldPass1023IsLaidOutToFit) {
  const std::string words = Words(200);  // 1,199 characters
  // The words over four lines of 300 characters, after `opening`.
  auto continued = [&](const std::string& opening) {
    std::string s = opening + words.substr(0, 300);
    for (size_t at = 300; at < words.size(); at += 300)
      s += " _\r\n    " + words.substr(at, 300);
    return s;
  };
  const std::string comment = continued("' ");
  const RuleList forRules = Rules({{true, "FOR", 1, 1}});
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> noted;  // how each line noted as wrapped starts
    RuleList rules = Rules();
  };
  const Case cases[] = {
      {"a comment line", "Sub A()\r\n" + comment + "\r\nEnd Sub", {}},
      {"a statement's trailing comment", "x = 1 " + comment, {}},
      {"a label's comment", "Sub A()\r\nL1: " + comment + "\r\nEnd Sub", {}},
      {"a line number's comment", "Sub A()\r\n100 " + comment + "\r\nEnd Sub", {}},
      // Blocks that close more than they open (the branches of an #If) leave no level below 0.
      {"a line number's comment where the blocks do not add up",
       "Sub A()\r\nEnd If\r\nEnd If\r\n100 " + Crlf(Chained(kCommentedOutSql, "", "")) +
           "\r\nEnd Sub",
       {}},
      {"a Rem after code",
       "Sub A()\r\nx = 1: y = \"a b\": " + continued("Rem ") + "\r\nEnd Sub",
       {}},
      {"a Rem line", continued("Rem "), {}},
      {"a #If line's comment", "#If Win32 Then " + comment + "\r\n#End If", {}},
      {"a comment continued onto an empty line", comment + " _ _\r\n\r\nx = 1", {}},
      {"a comment going on past the block", comment + " _ _", {}},
      {"a statement wrapped, its comment on its lines",
       "s = \"a\" & " + words + " " + comment,
       {"s = \"a\" & w0001"}},
      {"statements split at colons",
       "x = 1: s = \"a\" & " + words + ": y = 2 ' c",
       {"s = \"a\" & w0001"}},
      {"two long comments", comment + "\r\nx = 1\r\n" + comment, {}},
      {"a statement with the rule's blank lines",
       "Sub A()\r\nx = 1\r\nFor i = 1 To " + words + "\r\nNext\r\nEnd Sub",
       {"    For i = 1 To w0001"},
       forRules},
  };
  Options o = Base();
  Compact(o);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Context ctx = Context::Make(o, c.rules, 4);
    MarkerState marker;
    const Result r = zazav::fmt::FormatTextComponent(ctx, marker, c.input);
    ASSERT_EQ(r.outcome, Result::kFormatted);
    const std::vector<std::string> lines = fmttest::Lines(r.text);
    ASSERT_EQ(r.wrapped.size(), c.noted.size());
    for (size_t i = 0; i < c.noted.size(); ++i) {
      ASSERT_LT(r.wrapped[i], lines.size());
      EXPECT_EQ(lines[r.wrapped[i]].substr(0, c.noted[i].size()), c.noted[i]);
      EXPECT_LT(lines[r.wrapped[i]].size(), 100u);
    }
    // As the IDE hands the lines back: without a line break after the last.
    const std::string once = r.text.substr(0, r.text.size() - 2);
    EXPECT_LE(fmttest::LongestLine(once), zazav::fmt::kMaxLineLength);
    EXPECT_LE(fmttest::MostContinuations(once), zazav::fmt::kMaxContinuations);
    const fmttest::Reading before = fmttest::Read(c.input), after = fmttest::Read(once);
    EXPECT_EQ(fmttest::Difference(before, after), "");
    // Every comment broken where the person broke it, and nowhere else.
    EXPECT_EQ(after.commentBreaks, before.commentBreaks);
    // The next run joins the lines again, finds them too long again, and lays them out the same.
    MarkerState again;
    const Result second = zazav::fmt::FormatTextComponent(ctx, again, once);
    EXPECT_EQ(second.text, r.text);
    EXPECT_EQ(second.wrapped, r.wrapped);
  }
  // The rule's blank lines stand around the wrapped statement, not inside it.
  MarkerState marker;
  const Result r = zazav::fmt::FormatTextComponent(Context::Make(o, forRules, 4), marker,
                                                   std::end(cases)[-1].input);
  const std::vector<std::string> lines = fmttest::Lines(r.text);
  EXPECT_EQ(lines[r.wrapped[0] - 1], "");
  EXPECT_EQ(lines[r.wrapped[0] - 2], "    x = 1");
}

// The block is left as it is only where even wrapping leaves a line over 1023 characters: a
// literal that long, a run without blanks, a statement that needs more continuations than the 24
// VB takes even with lines of 1023 characters, or a comment that on one of its lines is longer
// than the IDE holds, or on its lines needs more continuations than VB takes: no VB source holds
// such lines, and a comment's text is never broken anew.
TEST(FormatGolden, OnlyWhatCannotBeWrappedToFitLeavesTheBlock) {
  std::string noBlanks = "s=\"a\"";
  while (noBlanks.size() < 1030)
    noBlanks += "&\"a b\"";
  std::string operands = "x = operand001";
  for (int i = 2; i <= 170; ++i)
    operands += " + operand" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
  // 26 literals of 1,000 characters: a line each, at the most.
  std::string literals = "s = \"" + std::string(1000, 'a') + "\"";
  for (int i = 2; i <= 26; ++i)
    literals += " & \"" + std::string(1000, 'a') + "\"";
  struct Case {
    const char* name;
    std::string input;
    int16_t wrapLength;
    Result::Outcome outcome;
  };
  const Case cases[] = {
      {"a literal over 1023", "s = \"" + std::string(1030, 'a') + "\"", 90, Result::kTooLong},
      {"a run without blanks", noBlanks, 90, Result::kTooLong},
      {"a comment without blanks", "x = 1 '" + std::string(1030, 'c'), 90, Result::kTooLong},
      {"a comment over 1023 on its line", "x = 1 ' " + Words(200), 90, Result::kTooLong},
      {"a comment on more lines than VB takes",
       Crlf(Chained(std::vector<std::string>(30, "' " + Words(8)), "", "")), 90, Result::kTooLong},
      {"more than 25 lines even of 1023 characters", literals, 140, Result::kTooLong},
      {"more continuations than VB takes at 40 characters", operands, 40, Result::kFormatted},
      {"a statement wrapped to fit after one too long on its line",
       "s = \"" + std::string(1030, 'a') + "\": t = " + Words(200), 90, Result::kTooLong},
      {"and enough at 140", operands, 140, Result::kFormatted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o = Base();
    Compact(o);
    o.WrapLength = c.wrapLength;
    MarkerState marker;
    const Result r = zazav::fmt::FormatTextComponent(Context::Make(o, Rules(), 4), marker, c.input);
    EXPECT_EQ(r.outcome, c.outcome);
    if (r.outcome == Result::kFormatted) {
      EXPECT_LE(fmttest::LongestLine(r.text), 1023u);
    }
  }
}

// A statement that at the wrap length would need more continuations than the 24 VB takes, the rest
// too long on its last line (a query built of pieces longer than the wrap length, as real code has
// them), is wrapped at the narrowest greater length at which it fits: as RunLineWrapping wraps it
// there, the first length that leaves no line over 1023 characters.
TEST(FormatGolden, WhatNeedsMoreContinuationsThanVbTakesIsWrappedAtTheNarrowestLengthThatFits) {
  std::string sql = "s = \"SELECT o.OrderID, o.CustomerID, o.EmployeeID, o.OrderDate \" & _\r\n";
  for (int i = 0; i < 23; ++i)
    sql += "    \"  , c.CompanyName" + std::to_string(i) +
           ", c.ContactName, c.ContactTitle, c.Address, c.City, c.Region, c.PostalCode \" & _\r\n";
  sql += "    \"WHERE o.OrderID = \" & CStr(lOrderID)";
  const std::string joined = zazav::fmt::JoinContinuations(sql);
  for (const bool compact : {true, false}) {
    SCOPED_TRACE(compact ? "compacting" : "the wrap option");
    Options o = Base();
    Compact(o);
    o.CompactWrapped = compact;
    MarkerState marker;
    const Result r = zazav::fmt::FormatTextComponent(Context::Make(o, Rules(), 4), marker, sql);
    ASSERT_EQ(r.outcome, Result::kFormatted);
    std::string expected;
    for (int16_t length = o.WrapLength; expected.empty() && length <= 1023; ++length) {
      Options at = o;
      at.CompactWrapped = false;
      at.WrapLength = length;
      const std::string wrapped = zazav::fmt::RunLineWrapping(at, "", joined) + "\r\n";
      if (fmttest::LongestLine(wrapped) <= 1023) expected = wrapped;
    }
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(fmttest::MostContinuations(r.text), 24);
    EXPECT_EQ(r.wrapped, std::vector<uint32_t>{0});
    const Result again =
        zazav::fmt::FormatTextComponent(Context::Make(o, Rules(), 4), marker, r.text);
    EXPECT_EQ(again.text, r.text);
  }
}

// ---------------------------------------------------------------------------------------------
// The per-statement step, as CheckTextInKey answers it.

TEST(FormatGolden, CheckTextInKeyAnswers) {
  const RuleList rules = Rules({{true, "PUBLIC FUNCTION", 2, 0}, {true, "FOR", 1, 2}});
  Options o = Base();
  o.TabCharacters = false;
  o.SpaceCharacters = true;
  o.SpacesPerLevel = 4;
  const Context ctx = Context::Make(o, rules, 4);
  struct Case {
    const char* statement;
    int32_t level;
    bool marker;
    const char* text;
    const char* rest;  // the statement as it is written back
    Levels after;
    int32_t pending = -1;
  };
  const Case cases[] = {
      {"For i = 1 To 3", 1, false, "\r\n    For i = 1 To 3\r\n\r\n", "For i = 1 To 3", {1, 2}},
      {"Public Function F()",
       3,
       false,
       "\r\n\r\nPublic Function F()",
       "Public Function F()",
       {0, 1}},
      {"Public Function F()", 3, true, "Public Function F()", "Public Function F()", {0, 1}, 2},
      {"", 2, false, "", "", {2, 2}},
      {"100", 2, false, "100", "", {2, 2}},
      {"10 x = 1", 2, false, "10      x = 1", "x = 1", {2, 2}},
      {"L1: x = 1", 1, false, "L1: x = 1", "x = 1", {1, 1}},
      {"   x = 1  ", 1, false, "    x = 1", "x = 1", {1, 1}},
      {"#If A Then", 1, false, "    #If A Then", "#If A Then", {1, 1}},
      {"Next", 0, false, "Next", "Next", {0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    MarkerState marker;
    marker.ErrMarkerFound = c.marker;
    marker.PendingBlankLines = -1;
    Levels lv{c.level, c.level};
    std::string s = c.statement;
    EXPECT_EQ(zazav::fmt::CheckTextInKey(ctx, marker, s, lv), c.text);
    EXPECT_EQ(s, c.rest);
    EXPECT_EQ(lv.current, c.after.current);
    EXPECT_EQ(lv.next, c.after.next);
    EXPECT_EQ(marker.PendingBlankLines, c.pending);
  }
  // Compacting, a statement that on one line would pass 1023 characters is wrapped at the wrap
  // length, as the block wraps it; one of 1023 with its rule's blank line before it is not.
  Compact(o);
  const Context compact = Context::Make(o, rules, 4);
  const std::string over = "s = " + Words(200);
  const std::string longest = "For i = 1 To " + std::string(1006, 'x');
  for (const std::string& statement : {over, longest}) {
    MarkerState marker;
    Levels lv{1, 1};
    std::string s = statement;
    const std::string text = zazav::fmt::CheckTextInKey(compact, marker, s, lv);
    EXPECT_EQ(s, statement);
    if (statement == over) {
      EXPECT_EQ(zazav::fmt::JoinContinuations(text), "    " + statement);
      EXPECT_LT(fmttest::LongestLine(text), 100u);
    } else {
      EXPECT_EQ(text, "\r\n    " + statement + "\r\n\r\n");
    }
  }
}

TEST(FormatGolden, CheckTextLabelTable) {
  struct Case {
    const char* piece;
    bool label;
    const char* trimmed;
  };
  const Case cases[] = {
      {"ErrHandler", true, "ErrHandler"},
      {"DoEvents", true, "DoEvents"},
      {"End", false, "End"},
      {"else", false, "else"},
      {"Characters", true, "Characters"},
      {"stop", false, "stop"},
      {"x.y", false, "x.y"},
      {"Exit Sub", false, "Exit Sub"},
      {"  Retry  ", true, "Retry"},
      {"", true, ""},
      {"100", true, "100"},
      {"PRESERVE", false, "PRESERVE"},
      {"xor", false, "xor"},
  };
  for (const auto& c : cases) {
    std::string_view p = c.piece;
    EXPECT_EQ(zazav::fmt::CheckTextLabel(p), c.label) << c.piece;
    EXPECT_EQ(p, c.trimmed);
  }
}

// The reader of the invariant tests sees code as VB does.
TEST(FormatGolden, TheInvariantReaderReadsLikeVb) {
  const fmttest::Reading r =
      fmttest::Read(Crlf("10 x = \"a:b\": y = #1/1/2000 10:00 AM# ' c: d\n"
                         "If a Then b: c Else d: Rem e: f\n"
                         "Print #1, z#: Rem g\n"
                         "s = \"x _\" & _\n   t\n"
                         "L1: Rem h"));
  ASSERT_EQ(r.statements.size(), 6u);
  EXPECT_EQ(r.statements[0], (std::vector<std::string>{"10", "x", "=", "\"a:b\""}));
  EXPECT_EQ(r.statements[1], (std::vector<std::string>{"y", "=", "#1/1/2000 10:00 AM#"}));
  EXPECT_EQ(r.statements[2], (std::vector<std::string>{"If", "a", "Then", "b", ":", "c", "Else",
                                                       "d", ":"}));  // a single-line If
  EXPECT_EQ(r.statements[3], (std::vector<std::string>{"Print", "#1,", "z#"}));
  EXPECT_EQ(r.statements[4], (std::vector<std::string>{"s", "=", "\"x _\"", "&", "t"}));
  EXPECT_EQ(r.statements[5], (std::vector<std::string>{"L1"}));
  EXPECT_EQ(r.comments, (std::vector<std::string>{"' c: d", "Rem e: f", "Rem g", "Rem h"}));
  EXPECT_EQ(r.dates, (std::vector<std::string>{"#1/1/2000 10:00 AM#"}));
  // A tab before the "_" continues a statement or a comment as a blank does.
  const fmttest::Reading tabs = fmttest::Read("a = b Or\t_\r\n\tc ' d\t_\r\ne");
  EXPECT_EQ(tabs.statements, (std::vector<std::vector<std::string>>{{"a", "=", "b", "Or", "c"}}));
  EXPECT_EQ(tabs.comments, (std::vector<std::string>{"' d\te"}));
  EXPECT_EQ(tabs.commentBreaks, (std::vector<std::vector<size_t>>{{4}}));
  // Months by name: in full or by three letters, any letter case; no other word.
  EXPECT_EQ(fmttest::Read("d = #January 5, 2001#: e = #5-jan-2001#: f = #Jant 5, 2001#").dates,
            (std::vector<std::string>{"#January 5, 2001#", "#5-jan-2001#"}));
}

// The dates that stand whole on a line are read in the statements as VB joins them: a continued
// line does not start a statement (a "Rem" there is a name), and a comment's continued text holds
// no date. A date cut by a continuation is on no line.
TEST(FormatGolden, TheInvariantReaderTakesDatesOnContinuedLinesAsVbDoes) {
  struct Case {
    std::string code;
    std::vector<std::string> dates;
  };
  const std::vector<Case> cases = {
      {"x = a _\r\n\t\trem + #0:00# + b", {"#0:00#"}},
      {"x = a _\r\n  10 + #1/1/2000#", {"#1/1/2000#"}},
      {"' a _\r\n#1/1/2000#", {}},
      {"x = 1 ' a _\r\n  y = #1/1/2000#", {}},
      {"x = #1/1/2000 _\r\n#", {}},
      {"x = #1/1/2000# + _\r\n  #2/2/2000#", {"#1/1/2000#", "#2/2/2000#"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fmttest::DatesOnLines(c.code), c.dates) << c.code;
}

// Text the IDE would not keep as it stands: a lone CR or LF is a character of its line, also in
// a continued one; a literal still open at the line's end stops at its last non-blank; a byte
// past ASCII is a letter of a name; a number may lead a statement after a colon; "_" alone
// goes on after a continued line; blanks around a date's separators stay inside the date.
TEST(FormatGolden, TheInvariantReaderReadsStrayTextAsTheFormatterKeepsIt) {
  struct Case {
    std::string code;
    std::vector<std::string> tokens;
  };
  const std::vector<Case> cases = {
      {"a = b\rc _\r\n  d", {"a", "=", "b\rc", "d"}},
      {"a = \"x\ny\" & _\r\n\t\"z\"", {"a", "=", "\"x\ny\"", "&", "\"z\""}},
      {"a = \"open  ", {"a", "=", "\"open"}},
      {"a = \"open \t ", {"a", "=", "\"open \t"}},
      {"[open name   ", {"[open name"}},
      {"If\xe9 Then:", {"If\xe9", "Then"}},  // a name, not If: its colon separates
      {"a = b _\r\n  _\r\n c", {"a", "=", "b", "c"}},
      {": 10 Rem x", {"10"}},
      {"#2/ 1 #9", {"#2/ 1 #", "9"}},  // a line number, as the statement's own line will have it
  };
  for (const auto& c : cases) {
    const fmttest::Reading r = fmttest::Read(c.code);
    ASSERT_EQ(r.statements.size(), 1u) << c.code;
    EXPECT_EQ(r.statements[0], c.tokens) << c.code;
  }
}

}  // namespace
