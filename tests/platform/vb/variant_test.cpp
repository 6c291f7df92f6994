/*
 * Tests of Variant's type tags and accessors, Array bounds, redim and copying, and half-to-even
 * rounding into Long, Integer and Currency. It also checks VbError's signed class numbers,
 * descriptions and sources. Failures are checked by the VB error number they raise or by a thrown
 * VbError.
 */
#include <gtest/gtest.h>

#include "platform/vb/error.h"
#include "platform/vb/rounding.h"
#include "platform/vb/variant.h"

namespace vb {
namespace {

TEST(Variant, EmptyAndNullAreDifferentStates) {
  Variant e;
  Variant n = Variant::Null();
  EXPECT_TRUE(e.IsEmpty());
  EXPECT_FALSE(e.IsNull());
  EXPECT_TRUE(n.IsNull());
  EXPECT_FALSE(n.IsEmpty());
  // Empty and Null hold no value, but they compare unequal.
  EXPECT_FALSE(e == n);
  EXPECT_EQ(e.Type(), VarType::Empty);
  EXPECT_EQ(n.Type(), VarType::Null);
}

TEST(Variant, TypesFollowTheValuePassed) {
  struct Case {
    Variant v;
    VarType type;
  };
  const Case cases[] = {
      {Variant(int16_t{1}), VarType::Integer}, {Variant(int32_t{1}), VarType::Long},
      {Variant(1.5), VarType::Double},         {Variant(true), VarType::Boolean},
      {Variant("1"), VarType::String},         {Variant(Currency{15000}), VarType::Currency},
      {Variant(Date{45000.5}), VarType::Date}, {Variant(Array(1, 3)), VarType::Array},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.Type(), c.type);
  // Equality does not convert between types, so the text "1" is not the Integer 1.
  EXPECT_FALSE(Variant("1") == Variant(int16_t{1}));
}

TEST(Variant, WrongAccessorRaisesTypeMismatch) {
  Variant s("text");
  try {
    s.GetLong();
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
}

TEST(Array, BoundsInOneAndTwoDimensions) {
  // Both bounds are inclusive, giving five elements from -2 to 2; index 3 lies above UBound and
  // throws.
  Array a(-2, 2);
  EXPECT_EQ(a.LBound(), -2);
  EXPECT_EQ(a.UBound(), 2);
  a(-2) = Variant("first");
  a(2) = Variant(int32_t{5});
  EXPECT_EQ(a(-2).GetString(), "first");
  EXPECT_THROW(a(3), VbError);

  // Two dimensions: the first runs from 1 to 3, the second from 0 to 1, which UBound(2) reports.
  Array t(1, 3, 0, 1);
  EXPECT_EQ(t.Dimensions(), 2);
  EXPECT_EQ(t.UBound(2), 1);
  t(3, 1) = Variant("x");
  t.RedimPreserve(4);  // grows the last dimension and keeps what was there
  EXPECT_EQ(t.UBound(2), 4);
  EXPECT_EQ(t(3, 1).GetString(), "x");
  EXPECT_TRUE(t(3, 4).IsEmpty());
  try {
    // Asking for a third dimension of a two-dimensional array raises 9, "Subscript out of range".
    t.LBound(3);
    FAIL();
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number(), 9);
  }
}

TEST(Array, CopyingAVariantCopiesItsArray) {
  Variant a(Array(0, 1));
  // The copy holds its own array, so a change made through b is not seen in a. An Array built
  // without bounds reports UBound -1.
  Variant b = a;
  b.GetArray()(0) = Variant("changed");
  EXPECT_TRUE(a.GetArray()(0).IsEmpty());
  Array none;
  EXPECT_EQ(none.UBound(), -1);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  // 2.4999 and 2.5001 show that only an exact half goes to the even neighbour.
  const std::pair<double, int32_t> cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4},
                                              {0.5, 0},   {1.5, 2},   {2.4999, 2}, {2.5001, 3},
                                              {-0.5, 0}, {1e9, 1000000000}};
  for (auto [in, out] : cases) EXPECT_EQ(RoundToLong(in), out) << in;
  EXPECT_EQ(RoundToInteger(32767.4), 32767);
  // 32767.5 rounds to the even 32768, one past the Integer range, and 2147483647.5 rounds to
  // 2147483648, past the Long range.
  EXPECT_THROW(RoundToInteger(32767.5), VbError);
  EXPECT_THROW(RoundToLong(2147483647.5), VbError);
  EXPECT_EQ(Currency::FromDouble(-1.25).scaled, -12500);
  EXPECT_THROW(Currency::FromDouble(1e300), VbError);
}

TEST(VbError, ClassNumbersAreSigned) {
  // 0x800443FC is 2147763196 as an unsigned number; less 2^32, that gives -2147204100.
  EXPECT_EQ(ClassError(0x800443FC), -2147204100);
  EXPECT_EQ(ClassError(0x8004427E), -2147204482);
  VbError e(9);
  EXPECT_EQ(e.Description(), "Subscript out of range");
  try {
    RaiseClassError(0x800443FC, "CErrorHandler", "CErrorHandler component failure");
  } catch (const VbError& x) {
    EXPECT_EQ(x.Number(), -2147204100);
    // The source is the class name prefixed with "ZazavUV6.".
    EXPECT_EQ(x.Source(), "ZazavUV6.CErrorHandler");
  }
}

}  // namespace
}  // namespace vb
