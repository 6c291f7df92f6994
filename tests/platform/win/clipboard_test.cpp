/*
 * Exercises the emulated clipboard in three areas: registering formats by name, the open/close
 * ownership rule that gates writing and reading, and saving and restoring the whole content. The
 * clipboard is shared state that outlives a test, so each test that writes starts from
 * ResetClipboard.
 */
#include "platform/win/clipboard.h"

#include <gtest/gtest.h>

namespace win {
namespace {

TEST(Clipboard, RegisteredFormatsAreStableAndIgnoreCase) {
  const uint32_t face = RegisterClipboardFormatA("Toolbar Button Face");
  // A registered id must be at least 0xC000.
  EXPECT_GE(face, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("TOOLBAR BUTTON FACE"), face);
  EXPECT_NE(RegisterClipboardFormatA("Toolbar Button Mask"), face);
  EXPECT_EQ(GetClipboardFormatNameA(face), "Toolbar Button Face");
  // An empty name registers nothing and yields 0.
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
  // Windows folds the code page's letters in format names too.
  const uint32_t accented = RegisterClipboardFormatA(
      "Quarn \xC9"
      "diteur");
  // The two escaped spellings differ only in letter case, so they must map to one id, just as the
  // plain-ASCII pair above does.
  EXPECT_EQ(RegisterClipboardFormatA("QUARN \xE9"
                                     "DITEUR"),
            accented);
  // Built-in formats carry no registered name, so the lookup gives an empty string.
  EXPECT_EQ(GetClipboardFormatNameA(CF_DIB), "");
}

TEST(Clipboard, OpenCloseAndData) {
  ResetClipboard();
  EXPECT_FALSE(SetClipboardData(CF_DIB, "x"));  // refused while closed
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_FALSE(OpenClipboard(0x100));  // held by someone else
  EXPECT_TRUE(SetClipboardData(CF_DIB, "dib"));
  // The text is stored with its terminating zero byte; GetClipboardText below drops it and gives
  // "a".
  EXPECT_TRUE(SetClipboardData(CF_TEXT, std::string("a\0", 2)));
  EXPECT_EQ(GetClipboardData(CF_DIB), "dib");
  EXPECT_EQ(GetClipboardData(99), std::nullopt);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_DIB), std::nullopt);  // only while open
  // Checking availability and listing formats work on a closed clipboard, unlike GetClipboardData.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(GetClipboardText(), "a");
  // Formats are listed in the order they were set.
  EXPECT_EQ(ClipboardFormats(), (std::vector<uint32_t>{CF_DIB, CF_TEXT}));
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_TRUE(EmptyClipboard());
  CloseClipboard();
  EXPECT_TRUE(ClipboardFormats().empty());
  // Emptying is refused once the clipboard is closed.
  EXPECT_FALSE(EmptyClipboard());
}

TEST(Clipboard, SaveAndRestore) {
  ResetClipboard();
  SetClipboardText("the user's text");
  const ClipboardContent saved = SaveClipboard();
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_DIB, "face");
  CloseClipboard();
  // Restoring replaces the picture written in between, so a second save compares equal to the
  // first.
  EXPECT_TRUE(RestoreClipboard(saved));
  EXPECT_EQ(SaveClipboard(), saved);
  EXPECT_EQ(GetClipboardText(), "the user's text");
  OpenClipboard(0);
  EXPECT_FALSE(RestoreClipboard(saved));  // held open
  CloseClipboard();
}

}  // namespace
}  // namespace win
