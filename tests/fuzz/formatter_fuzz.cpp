// The formatter over any code, under the options and rules that the input's first byte picks: a
// block it formats formats again to the same text, keeps every statement's tokens and every
// comment's text (breaking no comment where it was not broken), keeps each date literal on one
// line, and writes no statement of more than 24 continuations and no line longer than 1023
// characters. The lines of NUL bytes that pad the end of source come back byte for byte, and no
// NUL byte goes into a line of code. A block it leaves as it is holds them all, and is left only
// where even wrapping leaves a line that long: the wrap option at the same wrap length leaves it
// too. Text with a "_" alone in a statement, which VB rejects, is left out.

#include <cstdint>
#include <cstdio>
#include <string>

#include "format_fixture.h"
#include "fuzz_check.h"

namespace {

std::string WithoutLastBreak(std::string s) {
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
  return s;
}

// Nothing but blanks and line breaks (a lone CR or LF is a character of its line).
bool BlankLines(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "\r\n") == 0)
      ++i;
    else if (s[i] != ' ')
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto combinations = fmttest::AllCombinations();
  static const zazav::fmt::RuleList sets[] = {fmttest::DefaultRules(), fmttest::BlankLineRules()};
  if (size < 1) return 0;
  const fmttest::Combination& c = combinations[data[0] % combinations.size()];
  const zazav::fmt::RuleList& rules = sets[data[0] / combinations.size() % 2];
  const std::string code(reinterpret_cast<const char*>(data) + 1, size - 1);
  // VB takes "_" alone only as a line continuation: as a word of a statement it is an error, and
  // indenting or splitting such a line may leave the "_" at a line's end, where it continues.
  // No claim is made for such text.
  const fmttest::Reading before = fmttest::Read(code);
  for (const auto& statement : before.statements)
    for (const auto& token : statement)
      if (token == "_") return 0;

  const zazav::fmt::Result first = fmttest::Format(c, rules, code);
  if (first.outcome == zazav::fmt::Result::kTooLong) {
    // Too long for the IDE however it is laid out: wrapped as the wrap option wraps, too.
    fmttest::Combination wrapping = c;
    wrapping.options.EnableCodeLines = true;
    wrapping.options.CompactWrapped = false;
    FUZZ_CHECK(fmttest::Format(wrapping, rules, code).outcome == zazav::fmt::Result::kTooLong);
  }
  if (first.outcome != zazav::fmt::Result::kFormatted) return 0;
  const std::string once = WithoutLastBreak(first.text);
  const zazav::fmt::Result second = fmttest::Format(c, rules, once);
  if (BlankLines(once)) {
    // The block came out blank (colons alone come out as nothing): the next run leaves it.
    FUZZ_CHECK(second.outcome == zazav::fmt::Result::kBlankOnly);
  } else {
    FUZZ_CHECK(second.outcome == zazav::fmt::Result::kFormatted);
    FUZZ_CHECK(second.text == first.text);
  }

  const std::string difference = fmttest::Difference(before, fmttest::Read(once));
  if (!difference.empty()) std::fprintf(stderr, "%s: %s\n", c.name.c_str(), difference.c_str());
  FUZZ_CHECK(difference.empty());
  FUZZ_CHECK(fmttest::DatesOnLines(once) == before.dates);
  FUZZ_CHECK(fmttest::MostContinuations(once) <= zazav::fmt::kMaxContinuations);
  FUZZ_CHECK(fmttest::LongestLine(once) <= zazav::fmt::kMaxLineLength);
  if (const fmttest::Padding padding = fmttest::PaddingOf(code); padding.only)
    FUZZ_CHECK(fmttest::PaddingOf(once) == padding);
  return 0;
}
