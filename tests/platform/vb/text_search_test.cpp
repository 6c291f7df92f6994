#include "platform/vb/text_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/ansi.h"

namespace vb {
namespace {

constexpr size_t npos = std::string_view::npos;

// Sets a code page for one test and puts the one before back, whatever the test does.
class CodePageScope {
 public:
  explicit CodePageScope(const std::string& page) : before_(CodePage()) { SetCodePage(page); }
  ~CodePageScope() { SetCodePage(before_); }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;

 private:
  std::string before_;
};

TEST(TextVocabulary, SameTextFoldsTheCodePagesLettersAndTheAsciiFormOnlyAToZ) {
  ASSERT_EQ(CodePage(), "WINDOWS-1252");
  struct Case {
    std::string_view a, b;
    bool same, sameAscii;
  } cases[] = {
      {"MemberType", "MEMBERTYPE", true, true},
      {"", "", true, true},
      {"a", "ab", false, false},
      {"\xC9t\xC9", "\xE9t\xE9", true, false},  // Été / été
      {"\xFF", "\x9F", true, false},            // ÿ / Ÿ
      {"\x8A", "\x9A", true, false},            // Š / š
      {"\xDC"
       "bung",
       "\xFC"
       "BUNG",
       true, false},  // Übung / üBUNG
      {"\xDC"
       "bung",
       "Ubung", false, false},         // a letter is not its accent-free one
      {"\xD7", "\xF7", false, false},  // × and ÷ are no letters
      {"\xDF", "\xFF", false, false},  // ß and ÿ
      {"[", "{", false, false},        // 0x20 apart, but no letters
      {"@", "`", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " | " << c.b;
    EXPECT_EQ(SameText(c.b, c.a), c.same) << c.b << " | " << c.a;
    EXPECT_EQ(SameTextAscii(c.a, c.b), c.sameAscii) << c.a << " | " << c.b;
  }
}

TEST(TextVocabulary, FindNoCaseFindsTheFirstPlaceFromTheStart) {
  ASSERT_EQ(CodePage(), "WINDOWS-1252");
  struct Case {
    std::string_view text, needle;
    size_t from;
    size_t found, foundAscii, foundWithCase;
  } cases[] = {
      {"Begin VB.Form frmMain", "begin vb.form", 0, 0, 0, npos},
      {"abcABCabc", "ABC", 1, 3, 3, 3},
      {"abcABCabc", "abc", 4, 6, 6, 6},
      {"caf\xC9 au lait", "\xE9", 0, 3, npos, npos},
      {"xx\xFF", "\x9F", 0, 2, npos, npos},
      {"na\xEFve NA\xCFVE", "NA\xCFVE", 0, 0, 6, 6},
      {"abc", "", 2, 2, 2, 2},
      {"abc", "", 3, 3, 3, 3},
      {"abc", "", 4, npos, npos, npos},
      {"ab", "abc", 0, npos, npos, npos},
      {"abc", "c", 3, npos, npos, npos},
      {"abc", "C", 9, npos, npos, npos},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "AAB", 0, 35, 35, npos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindNoCase(c.text, c.needle, c.from), c.found) << c.text << " | " << c.needle;
    EXPECT_EQ(FindNoCaseAscii(c.text, c.needle, c.from), c.foundAscii)
        << c.text << " | " << c.needle;
    EXPECT_EQ(FindText(c.text, c.needle, c.from), c.foundWithCase) << c.text << " | " << c.needle;
  }
}

// FindNoCase finds the first place where SameText takes the text for the needle, in long texts
// as in short ones, in code pages whose letters fold into ASCII (Windows-1254's dotted capital I
// is an i) or into no pair of Windows-1252.
TEST(TextVocabulary, FindNoCaseFindsWhereSameTextMatches) {
  const auto plain = [](std::string_view text, std::string_view needle, size_t from) {
    for (size_t at = from; at + needle.size() <= text.size(); ++at)
      if (SameText(text.substr(at, needle.size()), needle)) return at;
    return npos;
  };
  // Bytes that fold, and some that do not, in the pages below: the texts are made of them.
  const std::string_view alphabet = "iIaAZz_ .\xDD\xFD\xC9\xE9\xFF\x9F\xDF\xC0\xE0\x80";
  uint32_t seed = 7;
  const auto next = [&] {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) & 0x7FFF;
  };
  for (const char* page : {"WINDOWS-1252", "WINDOWS-1254", "WINDOWS-1251"}) {
    const CodePageScope scope(page);
    for (int round = 0; round < 3000; ++round) {
      std::string text(next() % 70, ' '), needle(1 + next() % 4, ' ');
      for (char& c : text)
        c = alphabet[next() % alphabet.size()];
      for (char& c : needle)
        c = alphabet[next() % alphabet.size()];
      // Often a copy of a piece of the text, so that a match stands late in a long text.
      if (next() % 2 && text.size() > needle.size()) {
        const size_t at = next() % (text.size() - needle.size());
        needle = text.substr(at, needle.size());
      }
      const size_t from = next() % 8;
      ASSERT_EQ(FindNoCase(text, needle, from), plain(text, needle, from))
          << page << ": " << text << " | " << needle << " from " << from;
    }
  }
  const CodePageScope turkish("WINDOWS-1254");
  EXPECT_EQ(FindNoCase(std::string(40, '.') + "\xDDtem", "item"), 40u);  // İtem
  EXPECT_EQ(FindNoCase(std::string(40, '.') + "item", "\xDDTEM"), 40u);
}

TEST(TextVocabulary, CompareNoCaseOrdersAsTheLowerCaseTexts) {
  struct Case {
    std::string_view a, b;
    int order;
  } cases[] = {
      {"a", "B", -1},
      {"_", "a", -1},  // "_" sorts before the letters, as the lower-case forms do
      {"_", "A", -1},
      {"\xC9t\xE9", "\xE9T\xC9", 0},
      {"abc", "AB", 1},
      {"", "", 0},
      {"z", "\xE9", -1},  // compared without sign: é after z
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareNoCase(c.a, c.b), c.order) << c.a << " | " << c.b;
    EXPECT_EQ(CompareNoCase(c.b, c.a), -c.order) << c.b << " | " << c.a;
  }
}

TEST(TextVocabulary, AnotherCodePageFoldsItsOwnLetters) {
  {
    const CodePageScope cyrillic("WINDOWS-1251");
    EXPECT_TRUE(SameText("\xC0\xC1", "\xE0\xE1"));  // АБ / аб
    EXPECT_TRUE(SameText("\xDF", "\xFF"));          // Я / я, no pair in Windows-1252
    EXPECT_FALSE(SameText("\xFF", "\x9F"));         // я / џ, ÿ / Ÿ in Windows-1252
    EXPECT_FALSE(SameTextAscii("\xDF", "\xFF"));
    EXPECT_EQ(FindNoCase("\xEC\xEE\xE4\xF3\xEB\xFC", "\xC4\xD3"), 2u);  // модуль / ДУ
    EXPECT_EQ(FindNoCaseAscii("\xEC\xEE\xE4\xF3\xEB\xFC", "\xC4\xD3"), npos);
  }
  EXPECT_EQ(CodePage(), "WINDOWS-1252");
  EXPECT_FALSE(SameText("\xDF", "\xFF"));
  EXPECT_TRUE(SameText("\xFF", "\x9F"));
}

TEST(TextVocabulary, CountLineFeedsCountsEveryLf) {
  EXPECT_EQ(CountLineFeeds(""), 0);
  EXPECT_EQ(CountLineFeeds("one line"), 0);
  EXPECT_EQ(CountLineFeeds("a\r\nb\r\nc"), 2);
  EXPECT_EQ(CountLineFeeds("\n\n\n"), 3);
  std::string big;
  for (int i = 0; i < 1000; ++i)
    big += "Private Sub X()\r\n";
  EXPECT_EQ(CountLineFeeds(big), 1000);
}

}  // namespace
}  // namespace vb
