// The four invariants of the formatter, over the hard-case fixtures and generated procedures,
// each under every combination of the options and two rule sets:
//   1. formatting twice gives the same text;
//   2. the statements (their tokens outside comments, continuations ignored) and the comment
//      texts never change, every character of them, runs of blanks included; a comment may be
//      joined but is never broken where the person did not break it;
//   3. every date literal stands whole on one output line;
//   4. no statement gets more than 24 continuations, no line is longer than 1023 characters;
//   5. the lines of NUL bytes that pad the end of the code come back byte for byte, and no NUL
//      byte goes into a line of code.

#include <gtest/gtest.h>

#include <random>

#include "format_fixture.h"

namespace {

using fmttest::Combination;
using zazav::fmt::Result;
using zazav::fmt::RuleList;

struct Tally {
  int formatted = 0;
  int leftAsItIs = 0;
};

std::string WithoutLastBreak(std::string s) {
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
  return s;
}

void CheckInvariants(const std::string& what, const std::string& code, const Combination& c,
                     const RuleList& rules, Tally& tally) {
  SCOPED_TRACE(what + " / " + c.name);
  const Result first = fmttest::Format(c, rules, code);
  if (first.outcome != Result::kFormatted) {
    ++tally.leftAsItIs;  // the block stays as it is, so every invariant holds for it
    return;
  }
  ++tally.formatted;
  const std::string once = WithoutLastBreak(first.text);
  const Result second = fmttest::Format(c, rules, once);
  ASSERT_EQ(second.outcome, Result::kFormatted);
  EXPECT_EQ(second.text, first.text) << "not idempotent";

  const fmttest::Reading before = fmttest::Read(code);
  const fmttest::Reading after = fmttest::Read(once);
  EXPECT_EQ(fmttest::Difference(before, after), "");

  EXPECT_EQ(fmttest::DatesOnLines(once), before.dates);
  EXPECT_LE(fmttest::MostContinuations(once), zazav::fmt::kMaxContinuations);
  EXPECT_LE(fmttest::LongestLine(once), zazav::fmt::kMaxLineLength);
  if (fmttest::PaddingOf(code).only) {
    EXPECT_EQ(fmttest::PaddingOf(once), fmttest::PaddingOf(code));
  }
}

TEST(FormatInvariants, HoldForTheHardCaseFixtures) {
  const auto combos = fmttest::AllCombinations();
  ASSERT_EQ(combos.size(), 96u);
  const RuleList sets[] = {fmttest::DefaultRules(), fmttest::BlankLineRules()};
  Tally tally;
  ASSERT_GE(fmttest::Fixtures().size(), 15u);
  for (const auto& f : fmttest::Fixtures())
    for (const auto& rules : sets)
      for (const auto& c : combos)
        CheckInvariants(f.name, f.code, c, rules, tally);
  // The continued statements that pass 1023 characters joined are wrapped to fit, the comments
  // that long keep their lines (mLong, mSql, mCommentedOut): no module is left as it is.
  EXPECT_GT(tally.formatted, 0);
  EXPECT_EQ(tally.leftAsItIs, 0);
}

TEST(FormatInvariants, HoldForGeneratedProcedures) {
  const auto combos = fmttest::AllCombinations();
  const RuleList sets[] = {fmttest::DefaultRules(), fmttest::BlankLineRules()};
  Tally tally;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const std::string code = fmttest::GenerateModule(seed, 3);
    for (const auto& rules : sets)
      for (const auto& c : combos)
        CheckInvariants("seed " + std::to_string(seed), code, c, rules, tally);
  }
  // Lone CRs, each a character of its line.
  for (uint32_t seed = 41; seed <= 44; ++seed) {
    const std::string code = fmttest::WithLoneCrs(fmttest::GenerateModule(seed, 3));
    ASSERT_NE(code, fmttest::GenerateModule(seed, 3));
    for (const auto& rules : sets)
      for (const auto& c : combos)
        CheckInvariants("lone CRs, seed " + std::to_string(seed), code, c, rules, tally);
  }
  EXPECT_EQ(tally.leftAsItIs, 0);
}

// The ends of code where the formatter went wrong before: a line that ends in a continuation
// before the lines of NUL bytes that pad a file, and a comment too long to join whose last line
// goes on onto an empty line. After fixture modules of blocks of every kind, #If branches among
// them.
TEST(FormatInvariants, HoldForCodeEndingBeforePaddingOrGoingOnOntoAnEmptyLine) {
  const std::string nul(8, '\0');
  std::string words;
  for (int i = 1; i <= 200; ++i)
    words += (i > 1 ? " w" : "w") + std::to_string(1000 + i);
  // 1,199 characters over four lines.
  std::string comment = "' " + words.substr(0, 300);
  for (size_t at = 300; at < words.size(); at += 300)
    comment += " _\r\n    " + words.substr(at, 300);
  const std::pair<const char*, std::string> endings[] = {
      {"a comment continued onto the padding", "' last words _\r\n" + nul + "\r\n"},
      {"a statement continued onto the padding", "Sub Z()\r\nx = 1 _\r\n" + nul},
      {"a long comment continued onto the padding", comment + "\t_\r\n" + nul},
      {"a long comment going on onto an empty line", comment + " _\r\n\r\nx = 1"},
      {"the same before the padding", "x = 1 " + comment + " _\r\n   \r\n" + nul + "\r\n\r\n"},
      {"statements going on onto the padding after a colon", "x = 1: y = 2:  _\r\n" + nul},
      {"a label going on onto it", "Sub Z()\r\nL1:\t_\r\n" + nul},
      {"a continuation alone going on onto it", "x = 1\r\n   _\r\n" + nul},
      {"a CR among the padding", "x = 1\r\n" + nul + "\r\n\r\r\n" + nul},
      {"NUL bytes after a colon, a tab after them", "x = 1: " + nul + "\r\n\t"},
  };
  const auto combos = fmttest::AllCombinations();
  const RuleList sets[] = {fmttest::DefaultRules(), fmttest::BlankLineRules()};
  Tally tally;
  for (const auto& f : fmttest::Fixtures()) {
    if (f.name != "cProps.cls" && f.name != "mConditional.bas" && f.name != "mSelect.bas" &&
        f.name != "mComments.bas")
      continue;
    for (const auto& [name, ending] : endings)
      for (const auto& rules : sets)
        for (const auto& c : combos)
          CheckInvariants(f.name + ", " + name, f.code + "\r\n" + ending, c, rules, tally);
  }
  EXPECT_EQ(tally.formatted, 4 * std::size(endings) * 96 * 2);
}

// Joining the lines RunLineWrapping makes gives back its indentation and statement.
TEST(FormatInvariants, JoiningWrappedLinesGivesBackTheStatement) {
  const std::vector<std::string> words = {
      "x",
      "=",
      "Call",
      "Foo(a,",
      "b)",
      "\"a b  c\"",
      "#1/1/2000 10:00:00 AM#",
      "[My Field]",
      "&",
      "+",
      "y#",
      "\"it's\"",
      "Print",
      "#1,",
      "a:=1,",
      "\"\"\"q\"\"\"",
      "Chr$(34)",
      "\t+",
  };
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    std::mt19937 rng(seed);
    auto rand = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    std::string s = words[static_cast<size_t>(rand(3))];
    const int count = 1 + rand(60);
    for (int i = 0; i < count; ++i)
      s += std::string(rand(8) == 0 ? "  " : " ") + words[static_cast<size_t>(rand(18))];
    std::string indent(static_cast<size_t>(rand(50)), ' ');
    if (rand(4) == 0) indent = std::to_string(rand(100000)) + std::string(1 + rand(6), ' ');
    zazav::fmt::Options o;
    o.EnableCodeLines = true;
    o.WrapLength = static_cast<int16_t>(1 + rand(150));
    o.AdditionalTabs = static_cast<int16_t>(rand(4));
    const std::string wrapped = zazav::fmt::RunLineWrapping(o, indent, s);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + wrapped);
    ASSERT_EQ(zazav::fmt::JoinContinuations(wrapped), indent + s);
    EXPECT_LE(fmttest::MostContinuations(wrapped), zazav::fmt::kMaxContinuations);
    EXPECT_EQ(fmttest::DatesOnLines(wrapped), fmttest::Read(indent + s).dates);
    EXPECT_NE(wrapped.substr(wrapped.size() >= 2 ? wrapped.size() - 2 : 0), "\r\n");
  }
}

// A line is formatted from its own text: a comment, a colon, a literal or a keyword right after
// its line break, which a reader of whole chunks sees past the line's end, never changes it.
TEST(FormatInvariants, ALineIsFormattedWithoutTheLinesAfterIt) {
  const std::vector<std::string> lines = {
      "x = 1",
      "End",
      "Else",
      "If a Then",
      "Case 1",
      "10 x",
      "Rem",
      "Next",
      "End If",
      "Sub",
      "Select Case",
      "'",
      "a: b",
      "s = \"q\"",
      "Private Sub",
      "Do",
      "d = #1/1/2000# + 1",
  };
  const std::vector<std::string> following = {
      "' c: \"q\" #1/1/2000#",
      ": y",
      "\"s\" & t",
      " If b Then",
      " Select Case z",
      "Sub Q()",
      "Rem: x",
      "\t' c",
      "[a b]",
      "Case Else",
  };
  // Enough text after the two lines that every line is read in whole chunks.
  const std::string rest = "\r\nz = 123456789012345678901234567890123456789012345678901234567890";
  const zazav::fmt::RuleList rules = fmttest::DefaultRules();
  for (const Combination& c : fmttest::AllCombinations()) {
    for (const std::string& line : lines) {
      const std::string head = "Sub P()\r\n" + line + "\r\n";
      // The lines up to this one's, as they come out when a plain statement follows.
      const std::string alone = fmttest::Format(c, rules, head + "y = 2" + rest).text;
      const size_t y = alone.find("y = 2");
      ASSERT_NE(y, std::string::npos);
      std::string expected = alone.substr(0, alone.rfind("\r\n", y) + 2);
      while (expected.size() >= 4 && expected.compare(expected.size() - 4, 4, "\r\n\r\n") == 0)
        expected.resize(expected.size() - 2);
      for (const std::string& next : following) {
        SCOPED_TRACE(c.name + ": " + line + " / " + next);
        const Result r = fmttest::Format(c, rules, head + next + rest);
        ASSERT_EQ(r.outcome, Result::kFormatted);
        EXPECT_EQ(r.text.substr(0, expected.size()), expected);
      }
    }
  }
}

}  // namespace
