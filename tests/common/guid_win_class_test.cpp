/*
 * Tests GUIDGen and winClass from mGlobals, with a fresh error handler set up before each test and
 * dropped after it.
 */
#include "common/guid_win_class.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "platform/win/windows.h"
#include "runtime/error_handler.h"

namespace zazav {
namespace {

class GuidWinClassTest : public ::testing::Test {
 protected:
  void SetUp() override { gErrorHandler = std::make_shared<CErrorHandler>(); }
  void TearDown() override { gErrorHandler.reset(); }
};

TEST_F(GuidWinClassTest, GuidGenGivesFreshRegistryFormTexts) {
  std::set<std::string> seen;
  for (int i = 0; i < 10; ++i) {
    const std::string g = mGlobals::GUIDGen();
    // Each GUID text is 38 characters long. It has braces at both ends and hyphens at 1-based
    // positions 10, 15, 20 and 25, and it contains no lowercase letters. Ten calls must give ten
    // different values.
    ASSERT_EQ(g.size(), 38u) << g;
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g.back(), '}');
    for (size_t pos : {10u, 15u, 20u, 25u})
      EXPECT_EQ(g[pos - 1], '-') << g;  // 1-based positions
    for (char c : g)
      EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);  // entered and left cleanly
}

TEST_F(GuidWinClassTest, WinClassNamesTheWindowsClass) {
  win::ResetWindows();
  auto ide = win::CreateIdeWindows();
  const int32_t code = win::CreateCodeWindow(ide.mdiClient, "Module1");
  // winClass gives the class of a window made through the win emulation. A handle that names no
  // window gives an empty string.
  EXPECT_EQ(mGlobals::winClass(code), "VbaWindow");
  EXPECT_EQ(mGlobals::winClass(ide.properties), "wndclass_pbrs");
  EXPECT_EQ(mGlobals::winClass(0x7777), "");
  // A class name longer than the buffer is cut to 249 characters.
  const int32_t odd = win::CreateWindowExA(0, std::string(300, 'C'), "", 0);
  EXPECT_EQ(mGlobals::winClass(odd), std::string(249, 'C'));
}

}  // namespace
}  // namespace zazav
