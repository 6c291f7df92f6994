/*
 * Tests how CSQLDataType reads the MemberType table of the personal database into Variant arrays.
 * GetAllType answers a one-dimensional list of names sorted without regard to case.
 * GetAllTypeMemberVariable answers rows of name and prefix. Both put a non-empty default first,
 * drop empty and Null names, and answer Null when no name remains. Each test builds its own
 * database with the SQL it passes to dbtest::PersonalDatabase. Construction raises when no
 * personal database is open.
 */
#include "common/sql_data_type.h"

#include <gtest/gtest.h>

#include "database_fixture.h"
#include "platform/vb/error.h"

namespace {

// Turns an array into strings for comparison. An element that is not a string becomes "<type
// number>", so a wrong type shows up in the failure output instead of throwing.
std::vector<std::string> Texts(const vb::Variant& v) {
  std::vector<std::string> out;
  const vb::Array& a = v.GetArray();
  for (int32_t i = a.LBound(); i <= a.UBound(); ++i)
    out.push_back(a(i).IsString() ? a(i).GetString()
                                  : "<" + std::to_string(static_cast<int>(a(i).Type())) + ">");
  return out;
}

TEST(CSQLDataType, NamesComeSortedWithoutCaseAfterTheDefault) {
  dbtest::PersonalDatabase db(
      "INSERT INTO MemberType VALUES ('String', 'str'), ('long', 'lng'), ('Boolean', 'bln');");
  zazav::CSQLDataType types;
  EXPECT_EQ(Texts(types.GetAllType("(None)")),
            (std::vector<std::string>{"(None)", "Boolean", "long", "String"}));
  // An empty default adds no head entry; sorting ignores case, so "long" falls between "Boolean"
  // and "String".
  EXPECT_EQ(Texts(types.GetAllType("")), (std::vector<std::string>{"Boolean", "long", "String"}));
}

TEST(CSQLDataType, EmptyNamesLeaveNoEmptyEntriesBehind) {
  dbtest::PersonalDatabase db(
      "INSERT INTO MemberType VALUES ('Long', 'lng'), ('', 'x'), (NULL, 'y'), ('Date', 'dtm');");
  zazav::CSQLDataType types;
  EXPECT_EQ(Texts(types.GetAllType("(None)")),
            (std::vector<std::string>{"(None)", "Date", "Long"}));
  vb::Variant t = types.GetAllTypeMemberVariable("");
  const vb::Array& a = t.GetArray();
  // An upper bound of 1 means two rows, 0 and 1: the empty and the Null name left no rows behind.
  ASSERT_EQ(a.UBound(1), 1);
  EXPECT_EQ(a(0, 0).GetString(), "Date");
  EXPECT_EQ(a(0, 1).GetString(), "dtm");
  EXPECT_EQ(a(1, 0).GetString(), "Long");
}

TEST(CSQLDataType, MemberVariablesKeepNullPrefixesAndTakeAHeadRow) {
  dbtest::PersonalDatabase db("INSERT INTO MemberType VALUES ('String', 'str'), ('Long', NULL);");
  zazav::CSQLDataType types;
  vb::Variant t = types.GetAllTypeMemberVariable("(None)");
  const vb::Array& a = t.GetArray();
  // Three rows: the head row, then Long and String in sorted order. The head row's prefix is "",
  // but Long's Null prefix stays Null.
  ASSERT_EQ(a.UBound(1), 2);
  EXPECT_EQ(a(0, 0).GetString(), "(None)");
  EXPECT_EQ(a(0, 1).GetString(), "");
  EXPECT_EQ(a(1, 0).GetString(), "Long");
  EXPECT_TRUE(a(1, 1).IsNull());
  EXPECT_EQ(a(2, 1).GetString(), "str");
}

TEST(CSQLDataType, EmptyTableIsNullWhateverTheDefault) {
  dbtest::PersonalDatabase db;
  zazav::CSQLDataType types;
  // An empty table is Null even when a default is given, so a default alone is not enough to make
  // an array.
  EXPECT_TRUE(types.GetAllType("").IsNull());
  EXPECT_TRUE(types.GetAllTypeMemberVariable("").IsNull());
  EXPECT_TRUE(types.GetAllType("(None)").IsNull());
  EXPECT_TRUE(types.GetAllTypeMemberVariable("(None)").IsNull());
}

TEST(CSQLDataType, ATableOfEmptyNamesIsJustTheDefault) {
  dbtest::PersonalDatabase db("INSERT INTO MemberType VALUES ('', 'x'), (NULL, 'y');");
  zazav::CSQLDataType types;
  // When every name is empty but a default is given, the answer is an array holding only the
  // default. Without a default it is Null, as for an empty table.
  EXPECT_EQ(Texts(types.GetAllType("(None)")), (std::vector<std::string>{"(None)"}));
  EXPECT_EQ(types.GetAllTypeMemberVariable("(None)").GetArray().UBound(1), 0);
  EXPECT_TRUE(types.GetAllType("").IsNull());
}

TEST(CSQLDataType, NeedsThePersonalDatabase) {
  // A connection object exists, but no personal database is open in it, so constructing
  // CSQLDataType raises an invalid procedure call.
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  try {
    zazav::CSQLDataType types;
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::err::kInvalidProcedureCall);
  }
  // The global connection is released before the fixture opens a real database.
  zazav::gConnectionMDBs.reset();
  // With the table dropped, construction succeeds and the failure comes only when GetAllType
  // queries it.
  dbtest::PersonalDatabase db("DROP TABLE MemberType;");
  zazav::CSQLDataType types;
  EXPECT_THROW(types.GetAllType(""), vb::VbError);
}

}  // namespace
