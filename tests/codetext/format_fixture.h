#pragma once

// What the formatter tests share: the hard-case fixture modules, a seeded generator of VB6
// procedures, every combination of the options, and a small reader of VB6 code that checks the
// invariants. The reader is written for the tests alone and shares no code with the formatter's
// scanners.

#include <cstdint>
#include <string>
#include <vector>

#include "codetext/format_core.h"

namespace fmttest {

// Text with LF for CR LF, so that tables read as code.
std::string Crlf(const std::string& s);
// The lines of a text split at every CR LF (the text after the last one is a line too).
std::vector<std::string> Lines(const std::string& text);

// ---- inputs ----

struct Fixture {
  std::string name;
  std::string code;  // the module's code as the IDE shows it (no file header, no Attribute lines)
};
// The modules of tests/codetext/format_fixtures.
const std::vector<Fixture>& Fixtures();

// The code of a module file as the IDE shows it: the file header (VERSION ... END of a class or
// form) and the Attribute lines are not code.
std::string CodeOf(const std::string& file);

// A module of `procedures` generated procedures, the same for the same seed.
std::string GenerateModule(uint32_t seed, int procedures);
// Generated code with carriage returns that no line feed follows, each a character of its line:
// in comments and strings, and on a line of its own in each procedure.
std::string WithLoneCrs(const std::string& generated);

// ---- options ----

struct Combination {
  std::string name;
  zazav::fmt::Options options;
  int32_t tabWidth = 4;
};
// Tab width or spaces; IndentEntire, IndentCase and InsertBlank on and off; wrapping off,
// compacting, or wrapping at 40 and 140 with 0 and 2 extra tabs.
std::vector<Combination> AllCombinations();

// Every keyword's rule, enabled, with no blank lines.
std::vector<zazav::fmt::FormatTextRule> EveryKeyword();
// The default rules of the personal database, and a set that asks for blank lines everywhere.
zazav::fmt::RuleList DefaultRules();
zazav::fmt::RuleList BlankLineRules();

// One formatting of a block, with fresh marker values, as the run does it.
zazav::fmt::Result Format(const Combination& c, const zazav::fmt::RuleList& rules,
                          const std::string& text);

// ---- the reader ----

// Code as VB reads it: the statements (each its tokens, blanks and continuations gone, literals
// whole) and the comments, in order. A comment's text is every character of it, runs of blanks
// included, its continued lines joined as VB joins them; only the blanks that end its line are
// not counted, as the formatter trims lines. Where the person broke it onto further lines is kept
// beside it: the position in the text where each of those lines begins.
struct Reading {
  std::vector<std::vector<std::string>> statements;
  std::vector<std::string> comments;
  std::vector<std::vector<size_t>> commentBreaks;  // one list for each comment
  // For each comment, whether its last line goes on onto an empty line that ends it.
  std::vector<bool> commentGoesOn;
  std::vector<std::string> dates;  // the date literals, whole
};
Reading Read(const std::string& code);

// The date literals of the code read as VB reads it (continuations joined) that stand whole on
// one physical line: no continuation cuts them.
std::vector<std::string> DatesOnLines(const std::string& code);

// The lines of NUL bytes that pad the end of code, as the IDE's reader keeps them: those that hold
// a NUL among the lines of NUL bytes, blanks and tabs that end it. `only`: no NUL stands anywhere
// else, as the reader asks of source.
struct Padding {
  bool only = true;
  std::vector<std::string> lines;
  bool operator==(const Padding&) const = default;
};
Padding PaddingOf(const std::string& code);

// The largest number of continuations of any statement, and the longest physical line.
int MostContinuations(const std::string& code);
size_t LongestLine(const std::string& code);

// A readable difference of code `a` and the code `b` it became ("" when nothing changed): a
// statement's tokens, a comment's text, a comment broken where it was not broken before (a
// comment may be joined, never broken anew), or one kept on its lines whose last line no longer
// goes on onto the empty line that ended it.
std::string Difference(const Reading& a, const Reading& b);

}  // namespace fmttest
