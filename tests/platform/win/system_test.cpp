#include "platform/win/system.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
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

// A process that has ended but is not yet waited for has no executable left to name; the
// short name the system kept for it stands in.
TEST(Processes, EndedProcessIsNamedByItsShortName) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // Its end is seen but not collected: the child stays in the process list without its
  // executable until the wait below.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", ec);
  EXPECT_TRUE(ec) << "the ended child still shows its executable " << exe;
  EXPECT_EQ(ProcessImageName(static_cast<int32_t>(child)), self.substr(0, 15));
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace
}  // namespace win
