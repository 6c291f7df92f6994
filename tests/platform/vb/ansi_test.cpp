#include "platform/vb/ansi.h"

#include <gtest/gtest.h>

#include "platform/vb/error.h"
#include "platform/vb/path.h"

namespace vb {
namespace {

TEST(Ansi, EveryHighByteSurvivesTheRoundTrip) {
  ASSERT_EQ(CodePage(), "WINDOWS-1252");
  std::string all;
  for (int b = 0x80; b <= 0xFF; ++b)
    all += static_cast<char>(b);
  const std::string utf8 = AnsiToUtf8(all);
  EXPECT_NE(utf8, all);
  EXPECT_EQ(Utf8ToAnsi(utf8), all);
}

TEST(Ansi, Windows1252Mappings) {
  struct Case {
    std::string ansi;
    std::string utf8;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\x80", "\xE2\x82\xAC"},                    // euro sign
      {"\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},  // curly quotes
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},          // é
      {"\x81", "\xC2\x81"},                        // undefined in the page: kept by number
      {"\xFF", "\xC3\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.ansi;
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.ansi;
  }
}

TEST(Ansi, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToAnsi("a\xE4\xB8\xAD"
                       "b"),
            "a?b");                                // a CJK character
  EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80"), "?");  // an emoji: one mark, not four
  EXPECT_EQ(Utf8ToAnsi("x\xC3"), "x?");            // truncated sequence
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "??");         // overlong '/'
}

TEST(Ansi, CodePageCanBeSetAndAnUnknownOneIsRefused) {
  SetCodePage("WINDOWS-1251");
  EXPECT_EQ(CodePage(), "WINDOWS-1251");
  EXPECT_EQ(AnsiToUtf8("\xC0"), "\xD0\x90");  // Cyrillic A
  EXPECT_EQ(Utf8ToAnsi("\xC3\xA9"), "?");     // é is not in 1251
  try {
    SetCodePage("NO-SUCH-PAGE");
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 5);
  }
  EXPECT_EQ(CodePage(), "WINDOWS-1251");
}

TEST(Ansi, MultiBytePageGoesThroughIconv) {
  SetCodePage("SHIFT_JIS");
  const std::string sjis = "\x82\xA0";  // hiragana A
  EXPECT_EQ(AnsiToUtf8(sjis), "\xE3\x81\x82");
  EXPECT_EQ(Utf8ToAnsi("\xE3\x81\x82"), sjis);
  EXPECT_EQ(Utf8ToAnsi("a\xC3\xA9"
                       "b"),
            "a?b");
}

}  // namespace
}  // namespace vb

namespace vb {
namespace {

TEST(AnsiCase, LettersOfTheCodePageChangeCase) {
  EXPECT_EQ(AnsiUCase("abc \xE9\xFF\x9A\xF7 1"), "ABC \xC9\x9F\x8A\xF7 1");  // é ÿ š ÷
  EXPECT_EQ(AnsiLCase("ABC \xC9\x9F\x8A\xD7"), "abc \xE9\xFF\x9A\xD7");      // × stays
  EXPECT_EQ(AnsiUCase("\xDF"), "\xDF");  // ß has no single upper-case byte
  SetCodePage("WINDOWS-1251");
  EXPECT_EQ(AnsiUCase("\xE0"), "\xC0");  // Cyrillic a
  SetCodePage("SHIFT_JIS");
  EXPECT_EQ(AnsiUCase("ab\x82\xA0"), "AB\x82\xA0");
}

TEST(AnsiPath, TheOnePathRuleBothWays) {
  struct Case {
    const char* ansi;
    const char* native;
  } cases[] = {
      {"/home/u/zo\xEB/Data/Personal.MDB", "/home/u/zo\xC3\xAB/Data/Personal.MDB"},
      {"Modules\\m\xD6"
       "d.bas",
       "Modules/m\xC3\x96"
       "d.bas"},
      {"\\\\srv\\share", "//srv/share"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ansi);
    EXPECT_EQ(NativePath(c.ansi), c.native);
  }
  EXPECT_EQ(AnsiPath("/home/u/zo\xC3\xAB/Data"), "/home/u/zo\xEB/Data");
  EXPECT_EQ(NativePath(AnsiPath("/a/\xC3\xA9t\xC3\xA9")), "/a/\xC3\xA9t\xC3\xA9");
  // A name the code page cannot hold comes in as '?', as in a VB6 program.
  EXPECT_EQ(AnsiPath("/a/\xD0\x96"), "/a/?");
}

}  // namespace
}  // namespace vb
