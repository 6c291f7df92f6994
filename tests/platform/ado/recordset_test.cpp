/*
 * Tests of the ado Recordset against a Jet database that the fixture builds afresh for each test
 * in a temporary directory, seeded with the kTree rows. Each test opens recordsets on the
 * fixture's connection, moves, edits, filters and searches them, and checks the results. Errors
 * are checked by comparing ErrorOf's result for a lambda with an ado::err code. RawScalar is given
 * the database path rather than cn, so its answers show what reached the file.
 */
#include <gtest/gtest.h>

#include "ado_fixture.h"
#include "platform/vb/error.h"
#include "test_support.h"

using namespace adotest;

namespace {

// A small tree: root, two folders, three records, inserted out of lft order.
const char* kTree =
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (1, 'root', 1, 12, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (4, 'b1', 8, 9, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'Alpha', 2, 5, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (3, 'a1', 3, 4, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (5, 'beta', 6, 11, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (6, NULL, 10, 11, 0);";

// gtest builds a new fixture for every TEST_F, so each test starts from the six kTree rows and
// empty other tables.
class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = MakeDatabase(dir.path(), kTree);
    cn = OpenJet(path);
  }
  // Declared before cn, so it is destroyed after it: the connection goes before its temporary
  // directory does.
  zazav::test::TempDir dir;
  std::string path;
  std::shared_ptr<ado::Connection> cn;
};

TEST_F(RecordsetTest, TableReadWithoutOrderComesInInsertionOrder) {
  cn->Execute("INSERT INTO ErrorHandlerScheme (NameError) VALUES ('Standard')");
  cn->Execute("INSERT INTO ErrorHandlerScheme (NameError) VALUES ('Basic')");
  cn->Execute("INSERT INTO ErrorHandlerScheme (NameError) VALUES ('Numbered')");
  auto rs = OpenStatic(cn, "SELECT ErrorHandlerScheme.NameError FROM ErrorHandlerScheme");
  std::vector<std::string> names;
  for (; !rs->Eof(); rs->MoveNext())
    names.push_back(rs->Fields(0).Value().GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"Standard", "Basic", "Numbered"}));
}

// kTree inserts IDs in the order 1, 4, 2, 3, 5, 6, yet the unordered read yields 1 to 6, so the
// rows follow the ID rather than the order of the INSERTs.
TEST_F(RecordsetTest, CountIsKnownBeforeReading) {
  auto rs = OpenStatic(cn, "SELECT ID, Name, lft, rgt, Root FROM Tree");
  EXPECT_EQ(rs->RecordCount(), 6);
  EXPECT_FALSE(rs->Bof());
  std::vector<int32_t> ids;
  for (; !rs->Eof(); rs->MoveNext())
    ids.push_back(rs->Fields("id").Value().GetLong());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));  // the autonumber is the row id
  // At EOF both a further move and a field read fail, while looking up a field by name still
  // works. An unknown name fails at the lookup itself (kItemNotFound), before any value is read.
  EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), ado::err::kNoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs->Fields("Name").Value(); }), ado::err::kNoCurrentRecord);
  rs->MoveLast();
  EXPECT_EQ(rs->Fields(0).Value().GetLong(), 6);
  EXPECT_TRUE(rs->Fields(1).Value().IsNull());  // Null, not an empty text
  rs->MoveFirst();
  EXPECT_EQ(rs->Fields("NAME").Value().GetString(), "root");
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  EXPECT_EQ(ErrorOf([&] { rs->Fields("Colour"); }), ado::err::kItemNotFound);
}

TEST_F(RecordsetTest, EmptyResultIsBothBofAndEof) {
  auto rs = OpenStatic(cn, "SELECT * FROM List");
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_TRUE(rs->Bof());
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(rs->Fields().Count(), 8);
  EXPECT_EQ(rs->Fields(1).Name(), "Text");
}

// Sorting ignores case, so a1 comes before Alpha and b1 before beta, and the parameter "ALPHA"
// still matches the stored 'Alpha'.
TEST_F(RecordsetTest, OrderByNameIgnoresCaseAndEqualityIgnoresCase) {
  auto rs = OpenStatic(cn, "SELECT Name FROM Tree WHERE Name IS NOT NULL ORDER BY Tree.Name");
  std::vector<std::string> names;
  for (; !rs->Eof(); rs->MoveNext())
    names.push_back(rs->Fields(0).Value().GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"a1", "Alpha", "b1", "beta", "root"}));
  auto cmd = std::make_shared<ado::Command>();
  cmd->ActiveConnection(cn);
  cmd->CommandText("SELECT ID FROM Tree WHERE Name = @Name");
  cmd->Parameters("@Name").Value(vb::Variant("ALPHA"));
  auto found = std::make_shared<ado::Recordset>();
  found->Open(cmd, ado::adOpenStatic, ado::adLockOptimistic);
  ASSERT_EQ(found->RecordCount(), 1);
  EXPECT_EQ(found->Fields("ID").Value().GetLong(), 2);
}

// Only Name and lft are set. Update returns the next autonumber (7, after the highest ID of 6) and
// fills rgt and Root from the table defaults without a requery.
TEST_F(RecordsetTest, AddNewGivesTheAutonumberAndDefaultsAfterUpdate) {
  auto rs = OpenStatic(cn, "SELECT ID, Name, lft, rgt, Root FROM Tree ORDER BY lft");
  rs->AddNew();
  EXPECT_EQ(rs->EditMode(), ado::adEditAdd);
  rs->Fields("Name").Value(vb::Variant("New Folder"));
  rs->Fields("lft").Value(vb::Variant(int32_t{13}));
  rs->Update();
  EXPECT_EQ(rs->EditMode(), ado::adEditNone);
  EXPECT_EQ(rs->Fields("ID").Value().GetLong(), 7);
  EXPECT_EQ(rs->Fields("rgt").Value().GetLong(), 0);  // the table's default
  EXPECT_EQ(rs->Fields("Root").Value().GetLong(), 0);
  EXPECT_EQ(rs->RecordCount(), 7);
  EXPECT_EQ(RawScalar(path, "SELECT Name FROM Tree WHERE ID = 7"), "New Folder");
}

// In lft order Find lands on ID 3 ('a1'). Setting a value keeps it in the buffer, where
// OriginalValue and the file still show 'a1'. The write happens on the move, and CancelUpdate
// drops only the unsaved 'again'.
TEST_F(RecordsetTest, ChangesAreWrittenByUpdateOrByMovingAway) {
  auto tree = OpenStatic(cn, "SELECT ID, Name FROM Tree ORDER BY lft");
  tree->Find("ID = 3");
  tree->Fields("Name").Value(vb::Variant("renamed"));
  EXPECT_EQ(tree->Fields("Name").OriginalValue().GetString(), "a1");
  EXPECT_EQ(RawScalar(path, "SELECT Name FROM Tree WHERE ID = 3"), "a1");
  tree->MoveNext();  // leaves the row: the change is written
  EXPECT_EQ(RawScalar(path, "SELECT Name FROM Tree WHERE ID = 3"), "renamed");
  tree->MovePrevious();
  tree->Fields("Name").Value(vb::Variant("again"));
  tree->CancelUpdate();
  EXPECT_EQ(tree->Fields("Name").Value().GetString(), "renamed");
}

// In lft order the rows are root, Alpha, a1, beta, b1, unnamed. Deleting a1 leaves it current but
// unreadable, and the next move reaches beta.
TEST_F(RecordsetTest, DeleteRemovesTheRowAndKeepsThePositionUntilTheNextMove) {
  auto rs = OpenStatic(cn, "SELECT ID, Name FROM Tree ORDER BY lft");
  rs->Find("Name = 'a1'");
  rs->Delete();
  EXPECT_EQ(ErrorOf([&] { rs->Fields("ID").Value(); }), ado::err::kRecordDeleted);
  rs->MoveNext();
  EXPECT_EQ(rs->Fields("Name").Value().GetString(), "beta");
  EXPECT_EQ(rs->RecordCount(), 5);
  EXPECT_EQ(RawScalar(path, "SELECT count(*) FROM Tree WHERE ID = 3"), "0");
}

// Status tells a record read from one being changed or added, and a deleted record, which stays
// current at its position until the next move.
TEST_F(RecordsetTest, StatusFollowsTheCurrentRecordThroughEditAddAndDelete) {
  auto rs = OpenStatic(cn, "SELECT ID, Name FROM Tree ORDER BY lft");
  EXPECT_EQ(rs->Status(), ado::adRecUnmodified);
  rs->Fields("Name").Value(vb::Variant("renamed"));
  EXPECT_EQ(rs->Status(), ado::adRecModified);
  rs->Update();
  EXPECT_EQ(rs->Status(), ado::adRecUnmodified);
  rs->AddNew();
  EXPECT_EQ(rs->Status(), ado::adRecNew);
  rs->CancelUpdate();
  // Position 2 is Alpha in lft order. After the delete, a1 moves up into position 2, so setting
  // position 2 again shows it as unmodified.
  rs->AbsolutePosition(2);
  rs->Delete();
  EXPECT_EQ(rs->Status(), ado::adRecDeleted);
  EXPECT_EQ(rs->AbsolutePosition(), 2);
  rs->AbsolutePosition(2);  // the record that moved up into its place
  EXPECT_EQ(rs->Status(), ado::adRecUnmodified);
  EXPECT_EQ(rs->Fields("Name").Value().GetString(), "a1");
  rs->MoveLast();
  rs->MoveNext();
  EXPECT_EQ(ErrorOf([&] { rs->Status(); }), ado::err::kNoCurrentRecord);
}

// Two ways to refuse an edit: a read-only lock refuses setting a value, and a self-join with GROUP
// BY refuses AddNew.
TEST_F(RecordsetTest, ReadOnlyAndComputedRecordsetsRefuseChanges) {
  auto ro = std::make_shared<ado::Recordset>();
  ro->Open("SELECT ID FROM Tree", cn, ado::adOpenStatic, ado::adLockReadOnly);
  EXPECT_EQ(ErrorOf([&] { ro->Fields("ID").Value(vb::Variant(int32_t{9})); }),
            ado::err::kNotUpdatable);
  auto joined = OpenStatic(cn,
                           "SELECT K2.ID, COUNT(*) AS lvl FROM Tree AS K1, Tree AS K2 WHERE K2.lft "
                           "BETWEEN K1.lft AND K1.rgt GROUP BY K2.ID");
  EXPECT_EQ(ErrorOf([&] { joined->AddNew(); }), ado::err::kNotUpdatable);
}

// The first Find starts at the current row (root) and stops at a1. A skip of 1 starts past a1,
// passes beta (Root = 1) and stops at b1. A search that finds nothing leaves the recordset at EOF.
// A criterion with an unknown operator fails as kWrongArguments.
TEST_F(RecordsetTest, FindSearchesFromTheCurrentRowAndEndsAtEof) {
  auto rs = OpenStatic(cn, "SELECT ID, Name, Root FROM Tree ORDER BY lft");
  rs->Find("Root = 0");
  EXPECT_EQ(rs->Fields("Name").Value().GetString(), "a1");
  rs->Find("Root = 0", 1);
  EXPECT_EQ(rs->Fields("Name").Value().GetString(), "b1");
  rs->Find("ID = 99");
  EXPECT_TRUE(rs->Eof());
  rs->MoveLast();
  rs->Find("Name = 'ALPHA'", 0, ado::adSearchBackward);
  EXPECT_EQ(rs->Fields("ID").Value().GetLong(), 2);
  EXPECT_EQ(ErrorOf([&] { rs->Find("Name ~ 3"); }), ado::err::kWrongArguments);
}

// lvl counts the rows whose lft..rgt span holds K2.lft, the row itself included. For example, a1
// (lft 3) lies in root 1..12, Alpha 2..5 and itself, giving 3. Alpha and beta get 2, and a1, b1
// and ID 6 get 3.
TEST_F(RecordsetTest, FilterShowsMatchingRowsAndIsCleared) {
  auto rs = OpenStatic(cn,
                       "SELECT K2.ID, K2.Name, COUNT(*) AS lvl FROM Tree as K1, Tree as K2 WHERE "
                       "K2.lft BETWEEN K1.lft AND K1.rgt GROUP BY K2.lft, K2.ID, K2.Name ORDER BY "
                       "COUNT(*), K2.ID");
  // Setting a filter moves to the first visible row, and RecordCount counts only the rows the
  // filter lets through.
  rs->Filter(vb::Variant("lvl = 2"));
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->Fields("ID").Value().GetLong(), 2);
  rs->MoveNext();
  EXPECT_EQ(rs->Fields("ID").Value().GetLong(), 5);
  rs->Filter(vb::Variant("lvl = 3 AND (Name LIKE 'a*' OR Name = Null)"));
  EXPECT_EQ(rs->RecordCount(), 2);  // a1 and the unnamed record
  // An empty filter string clears the filter, bringing back all six rows.
  rs->Filter(vb::Variant(""));
  EXPECT_EQ(rs->RecordCount(), 6);
}

// Equality, LIKE and ordering in a filter, and Find, fold the case of the code page's accented
// letters as well as ASCII.
TEST_F(RecordsetTest, FilterAndFindIgnoreTheCaseOfTheCodePagesLetters) {
  auto rs = OpenStatic(cn, "SELECT NameError FROM ErrorHandlerScheme");
  for (const char* name : {"Standard", "\xC9t\xE9"}) {  // Été
    rs->AddNew();
    rs->Fields("NameError").Value(vb::Variant(name));
    rs->Update();
  }
  rs->Filter(vb::Variant("NameError = '\xE9T\xC9'"));
  EXPECT_EQ(rs->RecordCount(), 1);
  rs->Filter(vb::Variant("NameError LIKE '\xE9*'"));
  EXPECT_EQ(rs->RecordCount(), 1);
  rs->Filter(vb::Variant("NameError > 'z'"));  // é sorts after the plain letters
  EXPECT_EQ(rs->RecordCount(), 1);
  rs->Filter(vb::Variant(""));
  rs->Find("NameError = '\xE9T\xC9'");
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->Fields("NameError").Value().GetString(), "\xC9t\xE9");
}

// Open with no arguments reuses the source and connection it had, and reads the table again, so
// the row inserted while closed appears.
TEST_F(RecordsetTest, CloseAndOpenAgainRereadsTheTable) {
  auto rs = OpenStatic(cn, "SELECT Name FROM NameMDB");
  EXPECT_EQ(rs->RecordCount(), 0);
  rs->Close();
  EXPECT_EQ(rs->State(), ado::adStateClosed);
  EXPECT_EQ(ErrorOf([&] { rs->RecordCount(); }), ado::err::kObjectClosed);
  cn->Execute("INSERT INTO NameMDB VALUES ('Caption')");
  rs->Open();
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Fields("Name").Value().GetString(), "Caption");
}

TEST_F(RecordsetTest, ValuesKeepTheirTypesAndAnsiTextRoundTrips) {
  // Enabled is inserted as 1 but read back as the Boolean true, with type adBoolean, while Before
  // reads as a 32-bit integer.
  cn->Execute("INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES ('IF', 1, 2, 0)");
  auto rs = OpenStatic(cn, "SELECT FormatText.* FROM FormatText");
  EXPECT_EQ(rs->Fields("Enabled").Value(), vb::Variant(true));
  EXPECT_EQ(rs->Fields("Before").Value(), vb::Variant(int32_t{2}));
  EXPECT_EQ(rs->Fields("Enabled").Type(), ado::adBoolean);
  const std::string ansi = "Caf\xE9 \x80 \x81";  // é, the euro sign, an unassigned byte
  rs->Fields("KeyWords").Value(vb::Variant(ansi));
  // Update here saves an edit of the current row, not an AddNew.
  rs->Update();
  EXPECT_EQ(rs->Fields("KeyWords").Value().GetString(), ansi);
  // The file holds different bytes from the ANSI string the field returns, so text is converted on
  // the way in and converted back on the way out.
  EXPECT_EQ(RawScalar(path, "SELECT KeyWords FROM FormatText"),
            "Caf\xC3\xA9 \xE2\x82\xAC \xC2\x81");
}

// NameObj takes at most 50 characters: 51 fail, and the error text names the column.
TEST_F(RecordsetTest, SizeLimitsAndRelationsAreEnforced) {
  std::string text;
  auto list = OpenStatic(cn, "SELECT List.* FROM List");
  list->AddNew();
  list->Fields("Id").Value(vb::Variant(int32_t{3}));
  list->Fields("NameObj").Value(vb::Variant(std::string(51, 'n')));
  EXPECT_EQ(ErrorOf([&] { list->Update(); }, &text), ado::err::kIntegrity);
  EXPECT_NE(text.find("List.NameObj"), std::string::npos) << text;
  list->Fields("NameObj").Value(vb::Variant(std::string(50, 'n')));
  list->Fields("ClassObj").Value(vb::Variant("BAS"));
  list->Update();
  // A List row needs its Tree row, and goes with it.
  EXPECT_EQ(ErrorOf([&] { cn->Execute("INSERT INTO List (Id) VALUES (99)"); }),
            ado::err::kIntegrity);
  EXPECT_EQ(ErrorOf([&] { cn->Execute("INSERT INTO List (Id) VALUES (3)"); }),
            ado::err::kIntegrity);
  cn->Execute("DELETE FROM Tree WHERE ID = 3");
  EXPECT_EQ(RawScalar(path, "SELECT count(*) FROM List"), "0");
  auto tree = OpenStatic(cn, "SELECT ID, Name FROM Tree WHERE ID = 1");
  // 256 characters are more than Tree.Name holds, so the save fails and the error text names the
  // column.
  tree->Fields("Name").Value(vb::Variant(std::string(256, 'x')));
  EXPECT_EQ(ErrorOf([&] { tree->Update(); }, &text), ado::err::kIntegrity);
  EXPECT_NE(text.find("Tree.Name"), std::string::npos) << text;
}

}  // namespace

namespace {

// Jet's Yes/True literals, a non-zero test and a bare column as the condition all pick the one
// true row, in SQL and in a filter alike.
TEST_F(RecordsetTest, YesNoColumnsAnswerJetsLiterals) {
  auto rs = OpenStatic(cn, "SELECT ControlType.* FROM ControlType");
  for (bool on : {true, false}) {
    rs->AddNew();
    rs->Fields("Name").Value(vb::Variant(on ? "TextBox" : "Label"));
    rs->Fields("Enable").Value(vb::Variant(on));
    rs->Update();
  }
  for (const char* where : {"Enable = Yes", "Enable = True", "Enable <> 0", "(Enable)"}) {
    auto found = OpenStatic(cn, std::string("SELECT Name FROM ControlType WHERE ") + where);
    ASSERT_EQ(found->RecordCount(), 1) << where;
    EXPECT_EQ(found->Fields("Name").Value().GetString(), "TextBox") << where;
  }
  // No is the false literal, so it picks the one Label row.
  EXPECT_EQ(OpenStatic(cn, "SELECT Name FROM ControlType WHERE Enable = No")->RecordCount(), 1);
  rs->Filter(vb::Variant("Enable = True"));
  EXPECT_EQ(rs->RecordCount(), 1);
}

}  // namespace
