/*
 * Checks the VB-style Collection. Items are reached by a one-based index or by a key matched
 * without regard to case, and Add places an item by Before or After. Remove works by index or key.
 * Failures raise VB error numbers and leave the collection unchanged, and an object item is held
 * by reference.
 */
#include "platform/vb/collection.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vb/error.h"
#include "test_support.h"

namespace vb {
namespace {

using zazav::test::ErrorNumberOf;

// Joins each item's string in iteration order, so one string shows both the contents and their
// order.
std::string Items(const Collection& c) {
  std::string s;
  for (const Variant& v : c)
    s += v.GetString();
  return s;
}

TEST(Collection, OneBasedIndexAndKeysWithoutCase) {
  Collection c;
  c.Add(Variant("a"), Variant("First"));
  c.Add(Variant("b"));
  c.Add(Variant("c"), Variant("Third"));
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Item(Variant(int32_t{1})), Variant("a"));
  EXPECT_EQ(c.Item(Variant(int16_t{3})), Variant("c"));
  EXPECT_EQ(c.Item(Variant(1.5)), Variant("b"));  // an index rounds half to even, as CLng
  EXPECT_EQ(c(Variant("FIRST")), Variant("a"));
  EXPECT_EQ(c(Variant("third")), Variant("c"));
  EXPECT_EQ(Items(c), "abc");
}

TEST(Collection, BeforeAndAfterPlaceTheItem) {
  Collection c;
  c.Add(Variant("b"), Variant("kb"));
  c.Add(Variant("d"));
  // Before index 1 puts a ahead of b and d.
  c.Add(Variant("a"), Variant(), Variant(int32_t{1}));
  // After key KB matches kb without case, so c lands behind b.
  c.Add(Variant("c"), Variant(), Variant(), Variant("KB"));
  // After index 4, the last of four, appends e.
  c.Add(Variant("e"), Variant(), Variant(), Variant(int32_t{4}));
  EXPECT_EQ(Items(c), "abcde");
  EXPECT_EQ(c(Variant("kb")), Variant("b"));
}

TEST(Collection, RemoveByIndexAndKey) {
  Collection c;
  c.Add(Variant("a"), Variant("ka"));
  c.Add(Variant("b"), Variant("kb"));
  c.Add(Variant("c"));
  c.Remove(Variant("KA"));
  EXPECT_EQ(Items(c), "bc");
  // After KA went, the items are b and c, so index 2 is c.
  c.Remove(Variant(int32_t{2}));
  EXPECT_EQ(Items(c), "b");
  c.Add(Variant("a again"), Variant("ka"));  // a removed key can be used again
  EXPECT_EQ(c(Variant("ka")), Variant("a again"));
  EXPECT_EQ(c(Variant("kb")), Variant("b"));
}

TEST(Collection, ErrorsFollowVb) {
  Collection c;
  c.Add(Variant("a"), Variant("Key"));
  struct Case {
    std::function<void()> call;
    int32_t number;
  };
  // Expected numbers are 457 for a key in use in any case, 5 for Before and After together, 13 for
  // a numeric key, 9 for an index outside 1 to Count or an empty Variant, and 94 for Null.
  const Case cases[] = {
      {[&] { c.Add(Variant("x"), Variant("KEY")); }, 457},
      {[&] { c.Add(Variant("x"), Variant(), Variant(int32_t{1}), Variant(int32_t{1})); }, 5},
      {[&] { c.Add(Variant("x"), Variant(int32_t{5})); }, 13},
      {[&] { c.Add(Variant("x"), Variant(), Variant("nokey")); }, 5},
      {[&] { c.Add(Variant("x"), Variant(), Variant(int32_t{2})); }, 9},
      {[&] { c.Item(Variant("missing")); }, 5},
      {[&] { c.Item(Variant(int32_t{0})); }, 9},
      {[&] { c.Item(Variant(int32_t{2})); }, 9},
      {[&] { c.Item(Variant()); }, 9},
      {[&] { c.Item(Variant::Null()); }, 94},
      {[&] { c.Item(Variant("a")); }, 5},  // an item's value is not its key
      {[&] { c.Remove(Variant("missing")); }, 5},
      {[&] { c.Remove(Variant(int32_t{7})); }, 9},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ErrorNumberOf(cases[i].call), cases[i].number) << "case " << i;
  // A failed Add leaves the collection as it was.
  EXPECT_EQ(c.Count(), 1);
  EXPECT_EQ(Items(c), "a");
}

TEST(Collection, HoldsObjectsByReferenceAndIsAnObjectItself) {
  auto inner = std::make_shared<Collection>();
  inner->Add(Variant("x"));
  Collection outer;
  outer.Add(Variant(std::shared_ptr<Object>(inner)), Variant("inner"));
  // Added after inner was stored, so a count of 2 seen through outer shows that outer holds the
  // same object.
  inner->Add(Variant("y"));
  auto back = std::dynamic_pointer_cast<Collection>(outer(Variant("inner")).GetObject());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Count(), 2);
}

}  // namespace
}  // namespace vb
