// The blank-line rule table: how a key finds its rule.

#include <gtest/gtest.h>

#include "codetext/format_core.h"

namespace {

using zazav::fmt::ReturnBeforeAfter;
using zazav::fmt::RuleList;

TEST(FormatRules, LookupTable) {
  const RuleList rules({
      {true, "If", 1, 0},
      {true, "IF", 0, 2},
      {false, "End If", 3, 3},
      {true, "END IF", 1, 1},
      {true, "Select Case", 2, 1},
      {true, "", 5, 5},
      {true, "FOR", -2, -1},
      {false, "NEXT", 1, 1},
      {true,
       "\xDC"
       "BER",
       1, 1},  // cp1252 capital U with diaeresis
      {true, "Loop", 0, 1},
  });
  struct Case {
    const char* key;
    bool insertBlank, applies;
    int32_t before, after;
  };
  const Case cases[] = {
      {"IF", true, true, 1, 0},           // the first row of a key decides
      {"if", true, true, 1, 0},           // without regard to case
      {"END IF", true, false, 0, 0},      // a disabled first row hides the enabled one
      {"SELECT CASE", true, true, 2, 1},  // the key in capitals finds the row as written
      {"", true, false, 0, 0},            // the empty row never matches
      {"FOR", true, true, 0, 0},          // a negative count counts as 0
      {"NEXT", true, false, 0, 0},
      {"\xFC"
       "ber",
       true, true, 1, 1},           // letters of the code page
      {"WITH", true, false, 0, 0},  // no row
      {"IF", false, false, 0, 0},   // InsertBlank off: nothing applies
      {"LOOP", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto r = ReturnBeforeAfter(rules, c.insertBlank, c.key);
    EXPECT_EQ(r.applies, c.applies) << c.key;
    EXPECT_EQ(r.before, c.before) << c.key;
    EXPECT_EQ(r.after, c.after) << c.key;
  }
}

TEST(FormatRules, NoListLoadedAnswersNothing) {
  const RuleList none;
  EXPECT_FALSE(none.Exists());
  const auto r = ReturnBeforeAfter(none, true, "IF");
  EXPECT_FALSE(r.applies);
  EXPECT_EQ(r.before, 0);
  EXPECT_EQ(r.after, 0);
  // An empty table is a list without rules.
  EXPECT_TRUE(RuleList(std::vector<zazav::fmt::FormatTextRule>{}).Exists());
}

}  // namespace
