/*
 * Table-driven tests of the VB string functions and value conversions, each table pairing an input
 * with its expected result. Where comparison matters, each case is checked under both binary and
 * text comparison. Error cases run the call through ErrorNumberOf and compare the VB error number
 * it raised. Objects are checked through Numeric, whose default value is 2.5.
 */
#include "platform/vb/strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/vb/ansi.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "test_support.h"

namespace vb {
namespace {

using zazav::test::ErrorNumberOf;

// An Object with a default value of 2.5, so IsNumeric takes it as numeric and CStr gives "2.5".
// CLng and CInt round it half to even to 2. A plain Object has no default value: it is not
// numeric, and CLng on it raises 438.
class Numeric : public Object {
 public:
  bool HasDefaultValue() const override { return true; }
  double DefaultValue() const override { return 2.5; }
};

TEST(Strings, LikePatterns) {
  struct Case {
    const char* text;
    const char* pattern;
    bool binary;
    // The expected result under CompareMethod::Text; binary holds the one under the default,
    // binary comparison.
    bool text_;
  };
  const Case cases[] = {
      {"aBBBa", "a*a", true, true},
      {"F", "[A-Z]", true, true},
      {"f", "[A-Z]", false, true},
      {"F", "[!A-Z]", false, false},
      {"a2a", "a#a", true, true},
      {"aXa", "a#a", false, false},
      {"aM5b", "a[L-P]#[!c-e]", true, true},
      {"BAT123khg", "B?T*", true, true},
      {"CAT123khg", "B?T*", false, false},
      {"ab", "a*b*", true, true},
      {"", "*", true, true},
      {"", "?", false, false},
      {"abc", "ABC", false, true},
      {"a*b", "a[*]b", true, true},
      {"axb", "a[*]b", false, false},
      {"a-", "a[-z]", true, true},
      {"ab", "a[]b", true, true},               // [] matches nothing at all
      {"\xE9t\xE9", "\xC9T\xC9", false, true},  // é matches É under text comparison
      {"mississippi", "*sip*", true, true},
      {"mississippi", "m*iss*ppi", true, true},
      {"mississippi", "m*x*", false, false},
      {"[", "[[]", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Like(c.text, c.pattern), c.binary) << c.text << " Like " << c.pattern;
    EXPECT_EQ(Like(c.text, c.pattern, CompareMethod::Text), c.text_)
        << c.text << " Like " << c.pattern << " (text)";
  }
  // An unclosed bracket, or a range whose bounds run backwards (z before a), is a bad pattern and
  // raises error 93 rather than giving false.
  EXPECT_EQ(ErrorNumberOf([] { Like("a", "[a"); }), 93);
  EXPECT_EQ(ErrorNumberOf([] { Like("a", "[z-a]"); }), 93);
}

TEST(Strings, Val) {
  struct Case {
    const char* text;
    double value;
  };
  // Val reads from the left and stops at the first character it cannot use, so "24 and 57" gives
  // 24 and "1.2.3" stops at the second point. Blanks are skipped even between digits, D works as
  // E, and an exponent without digits is dropped. &HFFFF reads as a 16-bit signed -1, while
  // &H10000 is 65536 and &HFFFFFFFF wraps at 32 bits to -1.
  const Case cases[] = {
      {"", 0},
      {"  1615 198th Street N.E.", 1615198},
      {"2457", 2457},
      {" 2 45 7", 2457},
      {"24 and 57", 24},
      {"-3.5abc", -3.5},
      {"+.5", 0.5},
      {"1.2.3", 1.2},
      {"1e3", 1000},
      {"1D2", 100},
      {"1e", 1},
      {"1e+", 1},
      {"\t\n12", 12},
      {"\r12", 0},  // a carriage return is not skipped
      {"&HFF", 255},
      {"&HFFFF", -1},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&O17", 15},
      {"&HZ", 0},
      {"--5", 0},
      {"abc", 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
  // A value past the Double range, or a hex literal past 32 bits, raises error 6 instead of giving
  // infinity or wrapping.
  EXPECT_EQ(ErrorNumberOf([] { Val("1e999"); }), 6);
  EXPECT_EQ(ErrorNumberOf([] { Val("&H100000000"); }), 6);
}

TEST(Strings, IsNumeric) {
  struct Case {
    Variant v;
    bool numeric;
  };
  // Empty counts as numeric, but Null and a Date do not. Text may carry blanks, thousands
  // separators, a leading $, enclosing parentheses or an &H prefix. A lone point, a leading comma,
  // a bare exponent or a value past the Double range makes it not numeric.
  const Case cases[] = {
      {Variant(), true},
      {Variant::Null(), false},
      {Variant(int16_t{1}), true},
      {Variant(true), true},
      {Variant(Date{1}), false},
      {Variant(""), false},
      {Variant("  12  "), true},
      {Variant("-1.5e3"), true},
      {Variant("1,000.25"), true},
      {Variant("$12"), true},
      {Variant("(12)"), true},
      {Variant("&HFF"), true},
      {Variant("1e"), false},
      {Variant("12a"), false},
      {Variant("."), false},
      {Variant(",1"), false},
      {Variant("1e999"), false},
      {Variant(Array(1, 2)), false},
      {Variant(std::shared_ptr<Object>(std::make_shared<Numeric>())), true},
      {Variant(std::shared_ptr<Object>(std::make_shared<Object>())), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(IsNumeric(cases[i].v), cases[i].numeric) << "case " << i;
}

TEST(Strings, TrimTakesBlanksOnly) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim("    "), "");
}

TEST(Strings, CompareSearchAndReplace) {
  // Binary comparison goes by bytes, and 'a' (0x61) is above 'A' (0x41), so the result is 1.
  EXPECT_EQ(StrComp("abc", "ABC"), 1);
  EXPECT_EQ(StrComp("abc", "ABC", CompareMethod::Text), 0);
  EXPECT_EQ(StrComp("a", "b", CompareMethod::Text), -1);
  EXPECT_EQ(StrComp("\xE9", "z"), 1);  // bytes compare unsigned
  EXPECT_EQ(StrComp("\xE9", "\xC9", CompareMethod::Text), 0);

  // InStr positions count from 1, and the p's stand at 3, 6, 9 and 12. A binary search for "P"
  // passes the lower-case ones and finds 9; a text search from 4 finds 6.
  EXPECT_EQ(InStr("XXpXXpXXPXXP", "P"), 9);
  EXPECT_EQ(InStr(4, "XXpXXpXXPXXP", "p", CompareMethod::Text), 6);
  EXPECT_EQ(InStr("abc", "d"), 0);
  // An empty needle is found at the start itself, and a start past the text's length gives 0.
  EXPECT_EQ(InStr(2, "abc", ""), 2);
  EXPECT_EQ(InStr(5, "abc", "a"), 0);
  EXPECT_EQ(ErrorNumberOf([] { InStr(0, "abc", "a"); }), 5);

  // Replace's optional arguments are start, count (-1 for all) and compare. In "aaa" each a is
  // replaced once, and the inserted text is not searched again.
  EXPECT_EQ(Replace("abcabc", "b", "xy"), "axycaxyc");
  EXPECT_EQ(Replace("abcabc", "B", "x"), "abcabc");
  EXPECT_EQ(Replace("abcabc", "B", "x", 1, -1, CompareMethod::Text), "axcaxc");
  // From position 3, "abcabc" is "cabc", and replacing its b gives "caxc".
  EXPECT_EQ(Replace("abcabc", "b", "x", 3), "caxc");  // the result starts at start
  EXPECT_EQ(Replace("abcabc", "b", "x", 1, 1), "axcabc");
  EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  EXPECT_EQ(Replace("abc", "b", "x", 9), "");
  // A start of 0 and a count below -1 both raise error 5.
  EXPECT_EQ(ErrorNumberOf([] { Replace("abc", "b", "x", 0); }), 5);
  EXPECT_EQ(ErrorNumberOf([] { Replace("abc", "b", "x", 1, -2); }), 5);

  EXPECT_EQ(UCase("mixed \xE9"), "MIXED \xC9");
  EXPECT_EQ(LCase("MIXED \xC9"), "mixed \xE9");
}

TEST(Strings, CStr) {
  // The expected number and date texts assume the default Locale, set before any conversion.
  SetLocale(Locale{});
  struct Case {
    Variant v;
    const char* text;
  };
  // Doubles print with at most 15 significant digits, so 1/3 ends after fifteen 3s. 1e14 still
  // prints in full, while 1e15 turns to E notation with a signed, two-digit exponent. Currency is
  // scaled by 10000, so 25000 prints 2.5 and 30000 prints 3. A Date with no time prints the date
  // alone, and one of day zero the time alone.
  const Case cases[] = {
      {Variant(), ""},
      {Variant(int16_t{-5}), "-5"},
      {Variant(int32_t{123456}), "123456"},
      {Variant(0.1), "0.1"},
      {Variant(1.0 / 3), "0.333333333333333"},
      {Variant(100000000000000.0), "100000000000000"},
      {Variant(1e15), "1E+15"},
      {Variant(1.5e-7), "1.5E-07"},
      {Variant(-0.0), "0"},
      {Variant(Currency{25000}), "2.5"},
      {Variant(Currency{-12345}), "-1.2345"},
      {Variant(Currency{30000}), "3"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant("text"), "text"},
      {Variant(DateTime(2024, 3, 5, 14, 7, 9)), "3/5/2024 2:07:09 PM"},
      {Variant(DateSerial(2024, 3, 5)), "3/5/2024"},
      {Variant(Date{0.25}), "6:00:00 AM"},
      {Variant(std::shared_ptr<Object>(std::make_shared<Numeric>())), "2.5"},
  };
  // TextOf is CStr for every value, and reads Null as "" where CStr raises.
  for (const auto& c : cases) {
    EXPECT_EQ(CStr(c.v), c.text);
    EXPECT_EQ(TextOf(c.v), c.text);
  }
  // Null raises 94 in CStr, but TextOf gives "" for it; an array raises 13 in both.
  EXPECT_EQ(ErrorNumberOf([] { CStr(Variant::Null()); }), 94);
  EXPECT_EQ(TextOf(Variant::Null()), "");
  EXPECT_EQ(ErrorNumberOf([] { CStr(Variant(Array(1, 2))); }), 13);
  EXPECT_EQ(ErrorNumberOf([] { TextOf(Variant(Array(1, 2))); }), 13);
}

TEST(Strings, WholeNumberConversionsRoundHalfToEven) {
  struct Case {
    Variant v;
    int32_t lng;
  };
  // Currency -25001 is -2.5001, beyond the half, so it rounds to -3. True converts to -1, and the
  // Date 2.5 rounds through its number to 2.
  const Case cases[] = {
      {Variant(), 0},
      {Variant(2.5), 2},
      {Variant(3.5), 4},
      {Variant(-2.5), -2},
      {Variant(Currency{25000}), 2},
      {Variant(Currency{35000}), 4},
      {Variant(Currency{-25001}), -3},
      {Variant(true), -1},
      {Variant(" 1,234.5 "), 1234},
      {Variant("&H10"), 16},
      {Variant(Date{2.5}), 2},
      {Variant(std::shared_ptr<Object>(std::make_shared<Numeric>())), 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CLng(c.v), c.lng) << CStr(c.v);
    EXPECT_EQ(CInt(c.v), c.lng) << CStr(c.v);
  }
  // 40000 fits a Long, though CInt raises 6 for it.
  EXPECT_EQ(CLng(Variant(40000.0)), 40000);
  EXPECT_DOUBLE_EQ(CDbl(Variant("1.5D2")), 150);
  EXPECT_DOUBLE_EQ(CDbl(Variant(Currency{15})), 0.0015);
  // 1.23456 × 10000 = 12345.6, which rounds to 12346.
  EXPECT_EQ(CCur(Variant(1.23456)).scaled, 12346);
  EXPECT_EQ(CCur(Variant(0.00005)).scaled, 0);  // half to even at the fourth decimal
  EXPECT_EQ(CCur(Variant(int32_t{-7})).scaled, -70000);
}

TEST(Strings, ConversionErrors) {
  struct Case {
    std::function<void()> call;
    int32_t number;
  };
  // Null raises 94 in every conversion, and unreadable or empty text and arrays raise 13.
  // CInt(32767.5) rounds to the even 32768, past the Integer range, so it raises 6. Currency
  // 30000000000000 is 3000000000 and 400000000 is 40000, past Long and Integer respectively.
  const Case cases[] = {
      {[] { CLng(Variant::Null()); }, 94},
      {[] { CInt(Variant::Null()); }, 94},
      {[] { CDbl(Variant::Null()); }, 94},
      {[] { CBool(Variant::Null()); }, 94},
      {[] { CCur(Variant::Null()); }, 94},
      {[] { CLng(Variant("abc")); }, 13},
      {[] { CLng(Variant("")); }, 13},
      {[] { CDbl(Variant("1e")); }, 13},
      {[] { CBool(Variant("yes")); }, 13},
      {[] { CLng(Variant(Array(1, 1))); }, 13},
      {[] { CLng(Variant(std::shared_ptr<Object>(std::make_shared<Object>()))); }, 438},
      {[] { CLng(Variant(std::shared_ptr<Object>())); }, 91},
      {[] { CInt(Variant(40000.0)); }, 6},
      {[] { CInt(Variant(32767.5)); }, 6},
      {[] { CLng(Variant(3e9)); }, 6},
      {[] { CLng(Variant(Currency{int64_t{30000000000000}})); }, 6},
      {[] { CInt(Variant(Currency{int64_t{400000000}})); }, 6},
      {[] { CDbl(Variant("1e999")); }, 6},
      {[] { CCur(Variant(1e300)); }, 6},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ErrorNumberOf(cases[i].call), cases[i].number) << "case " << i;
}

TEST(Strings, CBool) {
  // CBool reads True and False in any letter case with blanks around them, as well as numeric
  // text. Any nonzero number is true, and Empty is false.
  EXPECT_TRUE(CBool(Variant(" true ")));
  EXPECT_FALSE(CBool(Variant("FALSE")));
  EXPECT_TRUE(CBool(Variant("-1")));
  EXPECT_FALSE(CBool(Variant("0")));
  EXPECT_FALSE(CBool(Variant()));
  EXPECT_TRUE(CBool(Variant(0.1)));
  EXPECT_TRUE(CBool(Variant(Currency{1})));
}

}  // namespace
}  // namespace vb
