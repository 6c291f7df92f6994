/*
 * Checks that CSQLTrees matches keys without regard to case and keeps trees in the order they were
 * added, for both positions and enumeration. It also checks that a missing key, a position outside
 * 1 to Count, a repeated key or a null tree raises the class error and leaves the count unchanged.
 */
#include "snippets/sql_trees.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vb/error.h"
#include "test_support.h"

namespace {

// The error f raises as "number source / description"; "" when none.
std::string Raised(const std::function<void()>& f) {
  // An error number of 0 means f raised nothing, so the empty string stands for success and any
  // other result names the failing member.
  const vb::VbError e = zazav::test::RaisedError(f);
  if (e.Number() == 0) return "";
  return std::to_string(e.Number()) + " " + e.Source() + " / " + e.Description();
}

std::string Failure(const char* member) {
  return "-2147221404 ViduzAZI.CSQLTrees." + std::string(member) + " / CSQLTrees component failure";
}

TEST(SQLTrees, KeysIgnoreCaseAndKeepTheOrderOfAdding) {
  zazav::CSQLTrees trees;
  auto main = std::make_shared<zazav::CSQLTree>();
  auto user = std::make_shared<zazav::CSQLTree>();
  trees.Add(main, "ViduzAZI");
  trees.Add(user, "UserConnect1");
  EXPECT_EQ(trees.Count(), 2);
  EXPECT_EQ(trees.item("viduzazi"), main);
  EXPECT_EQ(trees.item("USERCONNECT1"), user);
  EXPECT_EQ(trees.item(1), main);
  EXPECT_EQ(trees.item(2), user);
  EXPECT_EQ(trees.NewEnum(), (std::vector<std::shared_ptr<zazav::CSQLTree>>{main, user}));
  // Removing the first entry moves the second to position 1, so positions are 1-based and close up
  // after a removal.
  trees.Remove("VIDUZAZI");
  EXPECT_EQ(trees.item(1), user);
  trees.Add(main, "ViduzAZI");
  trees.Remove(2);
  EXPECT_EQ(trees.NewEnum(), (std::vector<std::shared_ptr<zazav::CSQLTree>>{user}));
  trees.Clear();
  EXPECT_EQ(trees.Count(), 0);
}

TEST(SQLTrees, MissingKeysPositionsAndSecondKeysRaiseTheClassError) {
  zazav::CSQLTrees trees;
  auto tree = std::make_shared<zazav::CSQLTree>();
  trees.Add(tree, "ViduzAZI");
  EXPECT_EQ(Raised([&] { trees.item("UserConnect9"); }), Failure("item"));
  EXPECT_EQ(Raised([&] { trees.item(0); }), Failure("item"));
  EXPECT_EQ(Raised([&] { trees.item(2); }), Failure("item"));
  EXPECT_EQ(Raised([&] { trees.Add(tree, "viduzAZI"); }), Failure("Add"));
  EXPECT_EQ(Raised([&] { trees.Add(nullptr, "Other"); }), Failure("Add"));
  EXPECT_EQ(Raised([&] { trees.Remove("UserConnect9"); }), Failure("Remove"));
  EXPECT_EQ(Raised([&] { trees.Remove(3); }), Failure("Remove"));
  EXPECT_EQ(trees.Count(), 1);
}

}  // namespace
