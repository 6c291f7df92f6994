#include "codetext/code_scan.h"

#include "platform/vb/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zazav::errscan {
namespace {

std::string JumpsOf(const std::vector<std::string>& lines) {
  JumpScanner scanner;
  std::vector<Jump> jumps;
  for (const std::string& l : lines)
    scanner.Line(l, jumps);
  std::string out;
  for (const Jump& j : jumps)
    out += (out.empty() ? "" : " ") + std::string(j.target) + (j.numeric ? "#" : "");
  return out;
}

TEST(CodeScan, Jumps) {
  struct Case {
    std::vector<std::string> lines;
    const char* jumps;  // targets, "#" after a line number
  } cases[] = {
      {{"GoTo Retry"}, "Retry"},
      {{"If a Then GoTo Done Else GoTo Retry"}, "Done Retry"},
      {{"On Error GoTo ErrHandler"}, "ErrHandler"},
      {{"On Error GoTo 0", "On Error Resume Next", "Resume Next", "Resume", "Resume 0"}, ""},
      {{"Resume ExitProc"}, "ExitProc"},
      {{"On n GoTo 10, 20, Thirty"}, "10# 20# Thirty"},
      {{"On n GoSub A, B"}, "A B"},
      {{"If x Then 100 Else 200"}, "100# 200#"},
      {{"If x Then y = 10"}, ""},
      {{"10 GoTo 20"}, "20#"},
      {{"MsgBox \"GoTo Nowhere\" ' GoTo Nowhere"}, ""},
      {{"Rem GoTo Nowhere"}, ""},
      {{"x = 1: Rem GoTo Nowhere"}, ""},
      {{"Lbl: GoTo Lbl"}, "Lbl"},
      {{"' a comment that goes on _", "GoTo Nowhere"}, ""},
      {{"x = Foo(1, _", "    2): GoTo Done"}, "Done"},
      {{"goto lower"}, "lower"},
      {{"Call Foo(a:=1): GoTo A"}, "A"},
      // A name ending in "_" continues nothing; " _" and a tab before "_" do.
      {{"x = m_", "GoTo 100"}, "100#"},
      {{"' about m_", "GoTo Here"}, "Here"},
      {{"x = Foo(1,\t_", "  2): GoTo There"}, "There"},
      // A line of "_" alone goes on as " _" does, at the margin or after blanks or a tab.
      {{"If x Then _", "_", "100"}, "100#"},
      {{"If x Then _", "    _", "  100"}, "100#"},
      {{"' a comment that goes on _", "\t_", "GoTo Nowhere"}, ""},
      {{"' a comment that goes on _", "_", "GoTo Nowhere"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    EXPECT_EQ(JumpsOf(c.lines), c.jumps);
  }
}

TEST(CodeScan, LabelsStringsAndOnErrorStatements) {
  EXPECT_EQ(LabelAt("Retry:"), "Retry");
  EXPECT_EQ(LabelAt("  Retry: x = 1"), "Retry");
  EXPECT_EQ(LabelAt("100 x = 1"), "100");
  EXPECT_EQ(LabelAt("100:"), "100");
  EXPECT_EQ(LabelAt("Foo a:=1"), "");
  EXPECT_EQ(LabelAt("a:=1"), "");
  EXPECT_EQ(LabelAt("100x = 1"), "");
  EXPECT_EQ(LabelAt("Rem: x"), "");
  EXPECT_EQ(LabelAt("' Retry:"), "");
  // A word the formatter reserves before a colon begins a statement, in any letter case.
  for (const char* statement : {"Else: x = 2", "END: x = 2", "Loop:", "do: DoEvents: Loop",
                                "Next: y = 1", "Stop: y = 1", "exit:"})
    EXPECT_EQ(LabelAt(statement), "") << statement;
  // Any other name is a label, as the formatter reads it: keywords of statements too.
  for (const char* label : {"Error:", "error: x = 1", "ERROR :", "Resume: x = 1", "Close: Exit Sub",
                            "WithEvents:", "Beep:", "DoEvents:"}) {
    const std::string name(label, std::string_view(label).find_first_of(" :"));
    EXPECT_EQ(LabelAt(label), name) << label;
  }
  EXPECT_EQ(LabelAt("Elsewhere:"), "Elsewhere");
  EXPECT_EQ(LabelAt("With1:"), "With1");
  EXPECT_EQ(LabelAt("Retry\t: x = 1"), "Retry");
  // No name: no label a jump could go to; nor one after a leading colon.
  for (const char* statement : {"f(0).Close: Set f(0) = Nothing", "x(1): y = 2", "Foo(a:=1): x = 2",
                                ": Retry: x = 1", "\"a:b\": x"})
    EXPECT_EQ(LabelAt(statement), "") << statement;

  EXPECT_TRUE(InsideString("s = \"On Error GoTo 0\"", 6, false));
  EXPECT_FALSE(InsideString("' \"On Error GoTo 0\"", 3, false));
  EXPECT_FALSE(InsideString("s = \"a\"\"b\" & On", 14, false));
  EXPECT_EQ(CommentStart("s = \"it's\" ' note", false), 11u);
  EXPECT_EQ(CommentStart("10 Rem note", false), 3u);
  EXPECT_EQ(CommentStart("anything", true), 0u);

  std::vector<OnErrorTarget> t;
  const std::string line =
      "On Error GoTo 0: s = \"On Error GoTo 0\": XOn Error GoTo 0 ' On Error GoTo Lbl";
  FindOnErrorGoTo(line, false, t);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(line.substr(t[0].at, t[0].length), "0");
  EXPECT_EQ(line.substr(t[1].at, t[1].length), "Lbl");
}

// The searches against the plain ones, over texts and needles of every length: needles cut from
// the text (with their letter case changed for the folding search) and made up, each searched
// from every start.
TEST(CodeScan, SearchesFindWhatAPlainSearchFinds) {
  const uint32_t seed = 7177;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const std::string alphabet = "aAbBeE O\r\n:_\xC4\xE4";
  auto fold = [](std::string s) {
    for (char& c : s)
      c = vb::FoldAscii(c);
    return s;
  };
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const size_t size = rng() % 80;
    for (size_t k = 0; k < size; ++k)
      text += alphabet[rng() % alphabet.size()];
    std::string needle;
    if (!text.empty() && rng() % 2) {
      const size_t at = rng() % text.size();
      needle = text.substr(at, 1 + rng() % std::min<size_t>(20, text.size() - at));
    } else {
      for (size_t k = 1 + rng() % 4; k > 0; --k)
        needle += alphabet[rng() % alphabet.size()];
    }
    std::string changed = needle;
    for (char& c : changed)
      if (rng() % 2 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const std::string folded = fold(text);
    for (size_t from = 0; from <= text.size() + 1; ++from) {
      const size_t plain =
          from <= text.size() ? std::string_view(text).find(needle, from) : std::string_view::npos;
      ASSERT_EQ(vb::FindText(text, needle, from), plain)
          << "'" << text << "' '" << needle << "' " << from;
      const size_t noCase = from <= text.size() ? std::string_view(folded).find(fold(changed), from)
                                                : std::string_view::npos;
      ASSERT_EQ(vb::FindNoCaseAscii(text, changed, from), noCase)
          << "'" << text << "' '" << changed << "' " << from;
    }
  }
}

}  // namespace
}  // namespace zazav::errscan
