#include "platform/vb/user_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/vb/error.h"
#include "test_support.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// Sets a variable for the scope, or unsets it (nullptr), and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFolder, OneFolderChosenByZazavHomeThenAnAbsoluteXdgThenTheHome) {
  const struct {
    const char* zazavHome;
    const char* xdgConfig;
    const char* expected;
  } cases[] = {
      {"/tests/home", "/xdg/conf", "/tests/home"},
      {nullptr, "/xdg/conf", "/xdg/conf/zazavuv6"},
      {nullptr, "relative/conf", "/home/someone/.config/zazavuv6"},  // refused: not absolute
      {nullptr, "", "/home/someone/.config/zazavuv6"},
      {nullptr, nullptr, "/home/someone/.config/zazavuv6"},
  };
  ScopedEnv home("HOME", "/home/someone");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv zazav("ZAZAV_HOME", c.zazavHome);
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfig);
    EXPECT_EQ(UserFolder(), fs::path(c.expected));
  }
}

TEST(UserFolder, TheWorkBaseIsPrivateBelowTheSameFolder) {
  zazav::test::TempDir dir;
  ScopedEnv zazav("ZAZAV_HOME", nullptr);
  ScopedEnv xdg("XDG_CONFIG_HOME", "relative/conf");
  ScopedEnv home("HOME", dir.path().c_str());
  const fs::path base = PrivateWorkBase();
  EXPECT_EQ(base, dir.path() / ".config" / "zazavuv6" / "work");
  struct stat st {};
  ASSERT_EQ(lstat(base.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A link put in its place is refused, never followed.
  zazav::test::TempDir elsewhere;
  fs::remove(base);
  fs::create_directory_symlink(elsewhere.path(), base);
  try {
    PrivateWorkBase();
    ADD_FAILURE() << "a linked base was accepted";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), err::kPathFileAccessError);
  }
}

// A base left open to others, by any of the group's or the others' bits, is closed to this user
// alone before it is used; the folders below it are private only while it is.
TEST(UserFolder, AWorkBaseOpenToOthersIsMadePrivate) {
  zazav::test::TempDir dir;
  ScopedEnv zazav("ZAZAV_HOME", dir.path().c_str());
  const fs::path base = dir.path() / "work";
  for (const mode_t mode : {0705, 0701, 0704, 0750, 0710, 0777, 0700}) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(mode));
    SCOPED_TRACE(octal);
    fs::remove_all(base);
    ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    ASSERT_EQ(chmod(base.c_str(), mode), 0);
    EXPECT_EQ(PrivateWorkBase(), base);
    struct stat st {};
    ASSERT_EQ(lstat(base.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

}  // namespace
}  // namespace vb
