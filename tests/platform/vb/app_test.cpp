#include "platform/vb/app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace vb {
namespace {

TEST(App, TitleAndVersion) {
  EXPECT_EQ(App::Title(), "ZazavUV6");
  EXPECT_EQ(App::Major(), 1);
  EXPECT_EQ(App::Minor(), 0);
  EXPECT_EQ(App::Revision(), 9);
}

TEST(App, PathIsTheFolderOfTheLoadedBinaryUnlessSet) {
  // Linked statically into this test program, the code finds the program's own folder.
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(App::Path(), std::filesystem::path(self).parent_path().string());

  App::SetPath("/opt/zazav/addin/");
  EXPECT_EQ(App::Path(), "/opt/zazav/addin");
  App::SetPath("");
  EXPECT_EQ(App::Path(), std::filesystem::path(self).parent_path().string());
}

}  // namespace
}  // namespace vb
