#include "platform/vb/ansi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// Long texts go through the conversions sixteen bytes at a time; whatever the mix and the
// alignment, they must convert exactly as their characters do one by one.
TEST(Ansi, LongTextsConvertAsTheirCharactersDoOneByOne) {
  const std::vector<std::string> units = {
      "a",
      "Z",
      " ",
      "\r\n",
      "\xC3\xA9",          // é
      "\xC3\x80",          // À
      "\xC2\xA0",          // no-break space
      "\xE2\x82\xAC",      // €
      "\xE2\x80\x9C",      // “
      "\xE4\xB8\xAD",      // a CJK character: no byte of the page
      "\xF0\x9F\x98\x80",  // an emoji
      "\x80",              // a continuation byte without its lead
      "\xBF",
      "\xFF",
      "\xC0\xAF",      // an overlong '/'
      "\xED\xA0\x80",  // a surrogate
      "\xD0\x90",      // Cyrillic A: not in this page
  };
  uint32_t x = 12345u;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text, expected;
    for (uint32_t k = next() % 16; k > 0; --k) {  // an ASCII lead-in shifts the alignment
      text += 'q';
      expected += 'q';
    }
    const uint32_t count = 1 + next() % 60;
    for (uint32_t k = 0; k < count; ++k) {
      // Half the texts are mostly two-byte letters, as Latin text and stored binary data are.
      const std::string& u =
          round % 2 && next() % 4 ? units[4 + next() % 3] : units[next() % units.size()];
      text += u;
      expected += Utf8ToAnsi(u);
    }
    ASSERT_EQ(Utf8ToAnsi(text), expected) << "round " << round;
  }
  // A lead without its continuation at the very end, after a full block.
  EXPECT_EQ(Utf8ToAnsi(std::string(15, 'a') + "\xC3"), std::string(15, 'a') + "?");
  EXPECT_EQ(Utf8ToAnsi(std::string(16, 'a') + "\xC3\xA9"), std::string(16, 'a') + "\xE9");

  for (int round = 0; round < 3000; ++round) {
    std::string ansi, expected;
    const uint32_t length = next() % 100;
    for (uint32_t k = 0; k < length; ++k) {
      const auto c =
          static_cast<char>(round % 2 ? next() % 256 : (next() % 8 ? 'a' : 0x80 + next() % 128));
      ansi += c;
      expected += AnsiToUtf8(std::string(1, c));
    }
    ASSERT_EQ(AnsiToUtf8(ansi), expected) << "round " << round;
    ASSERT_EQ(Utf8ToAnsi(expected), ansi) << "round " << round;
  }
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

// A name typed in a terminal comes in whole or not at all: a character the code page has not,
// or bytes that are no text of the terminal's encoding, never become another name.
TEST(Ansi, TypedTextComesInWholeOrIsRefused) {
  SetCodePage("WINDOWS-1252");
  const struct {
    const char* text;
    const char* encoding;
    std::optional<std::string> ansi;
    bool wellFormed;
  } cases[] = {
      {"txtN\xC3\xBAmero", "UTF-8", "txtN\xFAmero", true},
      {"txtN\xC3\xBAmero", "utf8", "txtN\xFAmero", true},
      {"\xE2\x82\xAC?", "UTF-8", "\x80?", true},  // a typed '?' stays
      {"txtN\xFAmero", "ISO-8859-1", "txtN\xFAmero", true},
      {"txtAno", "ANSI_X3.4-1968", "txtAno", true},
      {"txt\xE2\x98\x85", "UTF-8", std::nullopt, true},  // no star in the code page
      {"txt\xE4\xB8\xAD", "UTF-8", std::nullopt, true},
      {"txtN\xFAmero", "UTF-8", std::nullopt, false},  // Windows-1252 bytes are no UTF-8
      {"txtN\xC3\xBAmero", "ANSI_X3.4-1968", std::nullopt, false},
      {"txtAno", "NO-SUCH-ENCODING", std::nullopt, false},
  };
  for (const auto& c : cases) {
    bool wellFormed = !c.wellFormed;
    EXPECT_EQ(EncodedToAnsi(c.text, c.encoding, &wellFormed), c.ansi)
        << c.text << " " << c.encoding;
    EXPECT_EQ(wellFormed, c.wellFormed) << c.text << " " << c.encoding;
  }

  EXPECT_EQ(Utf8ToEncoded("txtN\xC3\xBAmero", "UTF-8"), "txtN\xC3\xBAmero");
  EXPECT_EQ(Utf8ToEncoded("txtN\xC3\xBAmero", "ISO-8859-1"), "txtN\xFAmero");
  EXPECT_EQ(Utf8ToEncoded("txtN\xC3\xBAmero", "ANSI_X3.4-1968"), "txtN?mero");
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

// Names fold as VB's text comparison folds them: the letters of the code page, over UTF-8 names;
// what the page has not, and bytes that are no UTF-8, stay.
TEST(AnsiPath, NamesOnDiskFoldByTheCodePage) {
  SetCodePage("WINDOWS-1252");
  const struct {
    const char* name;
    const char* folded;
  } cases[] = {
      {"\xC3\x89LAN.BAS", "\xC3\xA9lan.bas"},    // E acute
      {"GR\xC3\x96SSE", "gr\xC3\xB6sse"},        // O umlaut
      {"STRA\xC3\x9F\x45", "stra\xC3\x9F\x65"},  // sharp s has no other case
      {"\xC5\xB8", "\xC3\xBF"},                  // Y diaeresis: 0x9F and 0xFF
      {"\xD0\x96", "\xD0\x96"},                  // Cyrillic Zhe: not in the page
      {"\xE6\xBA\x90/A", "\xE6\xBA\x90/a"},      // Chinese
      {"CAF\xC9", "caf\xC9"},                    // a Latin-1 byte, no UTF-8
      {"A?B", "a?b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NativeLCase(c.name), c.folded);
  }
  SetCodePage("WINDOWS-1251");
  EXPECT_EQ(NativeLCase("\xD0\x96\xC3\x89"), "\xD0\xB6\xC3\x89");  // Zhe folds, E acute not
  SetCodePage("WINDOWS-1252");
}

// A path goes into a message, which is ANSI text, as the code page names it; a terminal gets each
// such path back as the file system names it, also where the code page could not hold it.
TEST(AnsiPath, MessagesNamePathsInTheCodePageAndATerminalGetsThemBack) {
  SetCodePage("WINDOWS-1252");
  const std::string base = "/tmp/zazav-message-test/";
  const struct {
    std::string native;
    std::string shown;
    std::string back;  // as a terminal shows it
  } cases[] = {
      {base + "Jos\xC3\xA9/M.bas", base + "Jos\xE9/M.bas", base + "Jos\xC3\xA9/M.bas"},
      {base + "\xE6\xBA\x90-\xE7\xA0\x81/M.bas", base + "?-?/M.bas",
       base + "\xE6\xBA\x90-\xE7\xA0\x81/M.bas"},
      {base + "caf\xE9/M.bas", base + "caf?/M.bas", base + "caf\xE9/M.bas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.native);
    EXPECT_EQ(PathForMessage(c.native), c.shown);
    EXPECT_EQ(MessageInUtf8("Cannot write '" + c.shown + "': M\xF6glich?"),
              "Cannot write '" + c.back + "': M\xC3\xB6glich?");
  }
  // A folder and a file in it, each named: each comes back whole.
  const std::string folder = base + "\xE4\xB8\xAD";
  const std::string shownFolder = PathForMessage(folder);
  const std::string shownFile = PathForMessage(folder + "/x.bas");
  EXPECT_EQ(MessageInUtf8(shownFile + " lies in " + shownFolder),
            folder + "/x.bas lies in " + folder);
  // Two paths that read alike in the code page, named in either order: neither is guessed.
  for (const bool lostFirst : {true, false}) {
    const std::string name = base + (lostFirst ? "ab" : "cd");
    std::string shown;
    for (const bool lost : {lostFirst, !lostFirst})
      shown = PathForMessage(name + (lost ? "\xE6\xBA\x90" : "?"));
    EXPECT_EQ(MessageInUtf8("'" + shown + "'"), "'" + name + "?'");
  }
}

}  // namespace
}  // namespace vb
