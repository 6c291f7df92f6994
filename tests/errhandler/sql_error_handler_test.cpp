/*
 * Exercises CSQLErrorHandler directly against a seeded personal test database. GetTable returns a
 * rows-by-8-columns array, GetListNameError returns the names, and GetRecordTable returns one row;
 * each gives Null when nothing matches. Names are matched without regard to case and survive
 * quotes and SQL text. Calls with empty or unknown names leave the table alone, and database
 * errors come out as vb::VbError.
 */
#include "errhandler/sql_error_handler.h"

#include <gtest/gtest.h>

#include "../common/database_fixture.h"
#include "platform/vb/error.h"

namespace {

using zazav::CSQLErrorHandler;

// The middle row has a NULL name; the last has a negative base number.
const char* kThree =
    "INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, InsertLine, BaseNumber, Step, "
    "ChangeError, LabelNameError) VALUES "
    "('Standard', '{\\rtf1 H}', '{\\rtf1 F}', 1, 10, 10, 1, 'ErrHandler'),"
    "(NULL, 'x', 'y', 0, 0, 0, 0, ''),"
    "('Logged', '', '', 0, -5, 2, 0, 'Fail');";

TEST(CSQLErrorHandler, TableAndNamesPackNamedRowsAndKeepEmptySlots) {
  dbtest::PersonalDatabase db(kThree);
  CSQLErrorHandler schemes;
  vb::Variant table = schemes.GetTable();
  const vb::Array& t = table.GetArray();
  // Three rows are seeded, so UBound(1) is 2. The NULL-named row is skipped, the named rows are
  // packed first, and the last slot stays Empty.
  ASSERT_EQ(t.UBound(1), 2);
  // Eight columns, 0 through 7, in the INSERT's column order.
  ASSERT_EQ(t.UBound(2), 7);
  EXPECT_EQ(t(0, 0).GetString(), "Standard");
  EXPECT_EQ(t(0, 1).GetString(), "{\\rtf1 H}");
  // Stored flags read back as Booleans, and numbers as 32-bit integers.
  EXPECT_EQ(t(0, 3), vb::Variant(true));
  EXPECT_EQ(t(0, 4), vb::Variant(int32_t{10}));
  EXPECT_EQ(t(0, 6), vb::Variant(true));
  EXPECT_EQ(t(0, 7).GetString(), "ErrHandler");
  EXPECT_EQ(t(1, 0).GetString(), "Logged");
  EXPECT_EQ(t(1, 4), vb::Variant(int32_t{-5}));
  EXPECT_EQ(t(1, 3), vb::Variant(false));
  EXPECT_TRUE(t(2, 0).IsEmpty());
  vb::Variant names = schemes.GetListNameError();
  const vb::Array& n = names.GetArray();
  ASSERT_EQ(n.UBound(), 2);
  EXPECT_EQ(n(0).GetString(), "Standard");
  EXPECT_EQ(n(1).GetString(), "Logged");
  EXPECT_TRUE(n(2).IsEmpty());
}

TEST(CSQLErrorHandler, OneRowIsReadAndAnEmptyTableIsNull) {
  dbtest::PersonalDatabase db;
  CSQLErrorHandler schemes;
  // An empty table reads as Null, not as an empty array.
  EXPECT_TRUE(schemes.GetTable().IsNull());
  EXPECT_TRUE(schemes.GetListNameError().IsNull());
  EXPECT_TRUE(schemes.GetRecordTable("Standard").IsNull());
  schemes.InsertRecord("Only");
  // One row gives UBound 0.
  EXPECT_EQ(schemes.GetTable().GetArray().UBound(1), 0);
  EXPECT_EQ(schemes.GetListNameError().GetArray()(0).GetString(), "Only");
}

TEST(CSQLErrorHandler, ARowHoldingOnlyItsNameReadsAsEmptyScheme) {
  dbtest::PersonalDatabase db(
      "INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, "
      "LabelNameError) VALUES ('Bare', NULL, NULL, NULL);");
  CSQLErrorHandler schemes;
  schemes.InsertRecord("New");
  for (const char* name : {"Bare", "New"}) {
    // NULL columns, and the columns of a freshly inserted row, read as empty strings, false and 0.
    vb::Variant row = schemes.GetRecordTable(name);
    const vb::Array& r = row.GetArray();
    ASSERT_EQ(r.UBound(), 7);
    EXPECT_EQ(r(0).GetString(), name);
    EXPECT_EQ(r(1).GetString(), "");
    EXPECT_EQ(r(2).GetString(), "");
    EXPECT_EQ(r(3), vb::Variant(false));
    EXPECT_EQ(r(4), vb::Variant(int32_t{0}));
    EXPECT_EQ(r(5), vb::Variant(int32_t{0}));
    EXPECT_EQ(r(6), vb::Variant(false));
    EXPECT_EQ(r(7).GetString(), "");
  }
}

TEST(CSQLErrorHandler, NamesWithQuotesAreMatchedWithoutCaseThroughParameters) {
  dbtest::PersonalDatabase db;
  CSQLErrorHandler schemes;
  // Quotes and SQL text must be stored verbatim.
  const std::string name = "O'Brien \"Quoted\"; DROP TABLE ErrorHandlerScheme";
  schemes.InsertRecord(name);
  EXPECT_EQ(schemes.GetRecordTable("o'brien \"QUOTED\"; drop table errorhandlerscheme")
                .GetArray()(0)
                .GetString(),
            name);
  schemes.UpdateRecord("O'BRIEN \"QUOTED\"; DROP TABLE ERRORHANDLERSCHEME", "{\\rtf1 h}",
                       "{\\rtf1 f}", 1, 100, 5, 0, "Err_{MemberName}");
  vb::Variant row = schemes.GetRecordTable(name);
  const vb::Array& r = row.GetArray();
  // UpdateRecord writes its name argument too, so the stored name takes the letter case given
  // there.
  EXPECT_EQ(r(0).GetString(),
            "O'BRIEN \"QUOTED\"; DROP TABLE ERRORHANDLERSCHEME");  // case taken over
  EXPECT_EQ(r(3), vb::Variant(true));
  EXPECT_EQ(r(4), vb::Variant(int32_t{100}));
  EXPECT_EQ(r(7).GetString(), "Err_{MemberName}");
  // The new name comes first and the old name second.
  schemes.UpdateRecordKey("Renamed 'one'", name);
  EXPECT_TRUE(schemes.GetRecordTable(name).IsNull());
  EXPECT_FALSE(schemes.GetRecordTable("renamed 'ONE'").IsNull());
  schemes.DeleteRecord("RENAMED 'one'");
  EXPECT_TRUE(schemes.GetTable().IsNull());
  // The table still exists, so the name's text was never run as SQL.
  EXPECT_EQ(db.Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ErrorHandlerScheme'"), "1");
}

TEST(CSQLErrorHandler, EmptyNamesAndUnknownNamesChangeNothing) {
  dbtest::PersonalDatabase db(kThree);
  CSQLErrorHandler schemes;
  schemes.InsertRecord("");
  schemes.UpdateRecordKey("", "Standard");
  schemes.UpdateRecordKey("X", "");
  schemes.DeleteRecord("");
  schemes.UpdateRecord("Nobody", "h", "f", 1, 1, 1, 1, "l");
  EXPECT_EQ(db.Scalar("SELECT count(*) FROM ErrorHandlerScheme"), "3");
  // group_concat skips the NULL name, leaving "Standard,Logged".
  EXPECT_EQ(db.Scalar("SELECT group_concat(NameError) FROM ErrorHandlerScheme"), "Standard,Logged");
}

TEST(CSQLErrorHandler, RenameAndDeleteActOnEveryRowOfTheName) {
  dbtest::PersonalDatabase db(
      "INSERT INTO ErrorHandlerScheme (NameError, BaseNumber) VALUES ('Twin', 1), ('twin', 2), "
      "('Other', 3);");
  CSQLErrorHandler schemes;
  // Of rows differing only in case, the first is read.
  EXPECT_EQ(schemes.GetRecordTable("TWIN").GetArray()(4), vb::Variant(int32_t{1}));  // the first
  schemes.UpdateRecord("TWIN", "", "", 0, 9, 0, 0, "");
  // UpdateRecord changed only the first twin: base 1 became 9, while 2 and 3 stayed.
  EXPECT_EQ(db.Scalar("SELECT group_concat(BaseNumber) FROM ErrorHandlerScheme"), "9,2,3");
  schemes.UpdateRecordKey("Pair", "twin");
  // The rename reached both twins.
  EXPECT_EQ(db.Scalar("SELECT count(*) FROM ErrorHandlerScheme WHERE NameError = 'Pair'"), "2");
  schemes.DeleteRecord("pair");
  EXPECT_EQ(db.Scalar("SELECT group_concat(NameError) FROM ErrorHandlerScheme"), "Other");
}

TEST(CSQLErrorHandler, NeedsThePersonalDatabaseAndPassesDatabaseErrorsOn) {
  // Without a personal database, construction throws.
  EXPECT_THROW(CSQLErrorHandler(), vb::VbError);
  dbtest::PersonalDatabase db("DROP TABLE ErrorHandlerScheme;");
  CSQLErrorHandler schemes;
  EXPECT_THROW(schemes.GetTable(), vb::VbError);
  EXPECT_THROW(schemes.InsertRecord("x"), vb::VbError);
}

}  // namespace
