#include "platform/win/system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

namespace win {
namespace {

TEST(Guids, RegistryFormAndFreshEachTime) {
  std::set<std::u16string> seen;
  for (int i = 0; i < 20; ++i) {
    GUID g;
    EXPECT_EQ(CoCreateGuid(&g), 0);
    char16_t buf[40] = {};
    ASSERT_EQ(StringFromGUID2(g, buf, 40), 39);
    std::u16string s(buf);
    ASSERT_EQ(s.size(), 38u);
    EXPECT_EQ(s[0], u'{');
    EXPECT_EQ(s[37], u'}');
    for (size_t at : {9u, 14u, 19u, 24u})
      EXPECT_EQ(s[at], u'-');
    EXPECT_EQ(s[15], u'4');  // version 4
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 20u);
  GUID g{};
  char16_t small[38];
  EXPECT_EQ(StringFromGUID2(g, small, 38), 0);
}

TEST(Processes, ExecutableNameFromProc) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  EXPECT_EQ(ProcessImageName(static_cast<int32_t>(getpid())), self);
  EXPECT_EQ(ProcessImageName(0), "");
  EXPECT_EQ(ProcessImageName(-1), "");
  EXPECT_EQ(ProcessImageName(0x7FFFFFF0), "");
}

}  // namespace
}  // namespace win
