/*
 * Tests ado::Command over a SQLite file opened with the Jet provider. They cover prepared commands
 * rerun with positional value arrays, parameter lookup by name, how NOCASE columns compare and
 * sort the code page's letters, argument checks, recordsets opened from a command, reuse after the
 * connection reopens, @@IDENTITY and lock failures. Each test starts from a fresh database holding
 * three Tree rows and a text command bound to the fixture's connection. Results are read back with
 * RawScalar, outside the layer under test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ado_fixture.h"
#include "platform/ado/jet_sql.h"
#include "platform/vb/error.h"
#include "test_support.h"

using namespace adotest;

namespace {

// Execute takes its positional values as a zero-based VB array; three values give bounds 0 to 2.
vb::Variant Values(std::initializer_list<vb::Variant> v) {
  vb::Array a(0, static_cast<int32_t>(v.size()) - 1);
  int32_t i = 0;
  for (const auto& x : v)
    a(i++) = x;
  return vb::Variant(a);
}

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rows get autonumbers 1, 2 and 3 in insert order: root (folder), A (folder) and r (Root
    // 0). Later tests rely on A being ID 2 and on the next insert getting ID 4.
    path = MakeDatabase(dir.path(),
                        "INSERT INTO Tree (Name, lft, rgt, Root) VALUES ('root', 1, 6, 1),"
                        "('A', 2, 3, 1), ('r', 4, 5, 0);");
    cn = OpenJet(path);
    cmd = std::make_shared<ado::Command>();
    cmd->ActiveConnection(cn);
    cmd->CommandType(ado::adCmdText);
  }
  zazav::test::TempDir dir;
  std::string path;
  std::shared_ptr<ado::Connection> cn;
  std::shared_ptr<ado::Command> cmd;
};

TEST_F(CommandTest, PreparedCommandRunsManyTimesWithPositionalArrays) {
  cmd->CommandText(
      "UPDATE Tree SET lft = lft + @Con , rgt= rgt + @Con WHERE ( lft Between @Start And @End )");
  cmd->Prepared(true);
  // Parameters take their positions by first appearance, so @Con is 1, @Start is 2 and @End is 3.
  ASSERT_EQ(cmd->Parameters().Count(), 3);  // @Con counts once
  int32_t n = 0;
  // Traced: +10 on lft 2..3 moves A from 2-3 to 12-13 (n = 1). -10 on lft 12..13 brings A back to
  // 2-3. +100 on lft 4..4 moves r from 4-5 to 104-105. root is never in range.
  cmd->Execute(&n, Values({int32_t{10}, int32_t{2}, int32_t{3}}));
  EXPECT_EQ(n, 1);
  cmd->Execute(&n, Values({int32_t{-10}, int32_t{12}, int32_t{13}}));
  cmd->Execute(&n, Values({int32_t{100}, int32_t{4}, int32_t{4}}));
  EXPECT_EQ(RawScalar(path, "SELECT group_concat(lft || '-' || rgt) FROM Tree ORDER BY ID"),
            "1-6,2-3,104-105");
}

TEST_F(CommandTest, NoCaseColumnsAndNamesCompareEveryLetterOfTheCodePage) {
  // "Übung" is stored through the layer (UTF-8 in the file); "übung" finds it, as on Jet.
  cmd->CommandText("INSERT INTO Tree (Name, lft, rgt, Root) VALUES (@Name, 7, 8, 0)");
  // The string literal is split because "\xDCb" would read as one hex escape, b being a hex digit.
  // The layer takes the single code-page byte and stores it as the two UTF-8 bytes checked below.
  cmd->Execute(nullptr, Values({vb::Variant("\xDC"
                                            "bung")}));
  EXPECT_EQ(RawScalar(path, "SELECT Name FROM Tree WHERE lft = 7"),
            "\xC3\x9C"
            "bung");
  cmd->CommandText("SELECT lft FROM Tree WHERE Name = @Name");
  // Lower-case ü followed by upper-case BUNG still matches the stored row through the layer's
  // comparison.
  auto rs = cmd->Execute(nullptr, Values({vb::Variant("\xFC"
                                                      "BUNG")}));
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->Fields("lft").Value().GetLong(), 7);
  // The stock tool reads the file with its own NOCASE: ASCII letters only, no error.
  EXPECT_EQ(RawScalar(path, "SELECT count(*) FROM Tree WHERE Name = 'a'"), "1");
  // The layer's own comparison does not stop stock SQLite from finding the file consistent.
  EXPECT_EQ(RawScalar(path, "PRAGMA integrity_check"), "ok");
}

TEST_F(CommandTest, NoCaseColumnsSortPlainAndAccentedNamesAsTheCodePagesLetters) {
  cmd->CommandText("INSERT INTO Tree (Name, lft, rgt, Root) VALUES (@Name, @lft, 0, 0)");
  // The lft values 10 to 16 tell apart names that fold to the same letters, so the ORDER BY Name,
  // lft below has a fixed answer.
  const std::pair<const char*, int32_t> rows[] = {{"b", 10},
                                                  {"B2", 11},
                                                  {"ab", 12},
                                                  {"Ab", 13},
                                                  {"\xDC"
                                                   "bung",
                                                   14},
                                                  {"\xFC"
                                                   "ber",
                                                   15},
                                                  {"Z", 16}};
  for (const auto& [name, lft] : rows)
    cmd->Execute(nullptr, Values({vb::Variant(name), vb::Variant(lft)}));
  cmd->CommandText("SELECT Name FROM Tree ORDER BY Name, lft");
  auto rs = cmd->Execute();
  std::vector<std::string> order;
  for (; !rs->Eof(); rs->MoveNext())
    order.push_back(rs->Fields("Name").Value().GetString());
  // Case is ignored and ties fall back to lft, so ab (12) comes before Ab (13). The fixture's A
  // (lft 2) leads as the shortest name. Accented letters sort after Z, and über comes before Übung
  // because e precedes u.
  const std::vector<std::string> expected = {"A",
                                             "ab",
                                             "Ab",
                                             "b",
                                             "B2",
                                             "r",
                                             "root",
                                             "Z",
                                             "\xFC"
                                             "ber",
                                             "\xDC"
                                             "bung"};
  EXPECT_EQ(order, expected);
}

TEST_F(CommandTest, ParametersAreFoundByNameWithoutCaseAndWithoutTheAt) {
  cmd->CommandText("INSERT INTO List (Id) VALUES (@Id)");
  cmd->Prepared(true);
  // The lookup ignores case and the leading @, so "@ID" reaches the text's @Id. An unknown name
  // raises kItemNotFound below.
  cmd->Parameters("@ID").Value(vb::Variant(int32_t{3}));
  cmd->Execute();
  EXPECT_EQ(RawScalar(path, "SELECT Id FROM List"), "3");
  // A value set on the parameter before Execute still reads back after the run.
  EXPECT_EQ(cmd->Parameters("id").Value().GetLong(), 3);
  EXPECT_EQ(ErrorOf([&] { cmd->Parameters("@Other"); }), ado::err::kItemNotFound);
}

TEST_F(CommandTest, AppendedParametersTakeTheirNamedPlace) {
  cmd->CommandText("UPDATE Tree SET Name = @NewName WHERE Name = @OldName");
  // The parameters are appended in the opposite order to their appearance, yet each binds by name.
  // @OldName 'a' matches row A through the case-insensitive Name column. The new name's quotes are
  // bound rather than spliced, so it is stored verbatim.
  cmd->Parameters().Append(
      cmd->CreateParameter("@OldName", ado::adVarWChar, ado::adParamInput, 255, vb::Variant("a")));
  cmd->Parameters().Append(cmd->CreateParameter("@NewName", ado::adVarWChar, ado::adParamInput, 255,
                                                vb::Variant("It's \"A\"")));
  cmd->Execute();
  EXPECT_EQ(RawScalar(path, "SELECT Name FROM Tree WHERE ID = 2"), "It's \"A\"");
}

TEST_F(CommandTest, ValuesMustMatchTheParameters) {
  cmd->CommandText("DELETE FROM Tree WHERE lft BETWEEN @Lft AND @Rgt");
  // Three values for two parameters raise kWrongArguments. An empty list for one ? raises
  // kMissingParameter. An array built with four bounds instead of the one-dimensional list that
  // Values makes raises a type mismatch.
  EXPECT_EQ(ErrorOf([&] {
              cmd->Execute(nullptr, Values({int32_t{1}, int32_t{2}, int32_t{3}}));
            }),
            ado::err::kWrongArguments);
  cmd->CommandText("SELECT * FROM Tree WHERE ID = ?");
  EXPECT_EQ(ErrorOf([&] { cmd->Execute(std::vector<vb::Variant>{}); }),
            ado::err::kMissingParameter);
  EXPECT_EQ(ErrorOf([&] { cmd->Execute(nullptr, vb::Variant(vb::Array(0, 0, 0, 0))); }),
            vb::err::kTypeMismatch);
}

TEST_F(CommandTest, SelectGivesRowsAndACommandOpensAnUpdatableRecordset) {
  cmd->CommandText("SELECT ID, Name FROM Tree WHERE (ID = @ItemID And Root=1)");
  auto rows = cmd->Execute(nullptr, Values({int32_t{2}}));
  // Only A has ID 2 with Root 1.
  ASSERT_EQ(rows->RecordCount(), 1);
  EXPECT_EQ(rows->Fields("Name").Value().GetString(), "A");
  // Opening the command takes the values of its Parameters; the array above was for one run.
  cmd->Parameters("ItemID").Value(vb::Variant(int32_t{2}));
  auto rs = std::make_shared<ado::Recordset>();
  // A static, optimistic recordset opened from the command writes its edits through to the file on
  // Update.
  rs->Open(cmd, ado::adOpenStatic, ado::adLockOptimistic);
  rs->Fields("Name").Value(vb::Variant("B"));
  rs->Update();
  EXPECT_EQ(RawScalar(path, "SELECT Name FROM Tree WHERE ID = 2"), "B");
}

TEST_F(CommandTest, PreparedCommandSurvivesReopeningItsConnection) {
  cmd->CommandText("SELECT count(*) AS n FROM Tree WHERE Root = @Root");
  cmd->Prepared(true);
  // Root = 1 counts root and A, which gives 2.
  EXPECT_EQ(cmd->Execute(nullptr, Values({int32_t{1}}))->Fields("n").Value().GetLong(), 2);
  cn->Close();
  // While the connection is closed the prepared command raises kInvalidConnection. After the
  // reopen it runs again, here counting the single Root 0 row, r.
  EXPECT_EQ(ErrorOf([&] { cmd->Execute(nullptr, Values({int32_t{1}})); }),
            ado::err::kInvalidConnection);
  cn->Open();
  EXPECT_EQ(cmd->Execute(nullptr, Values({int32_t{0}}))->Fields("n").Value().GetLong(), 1);
}

TEST_F(CommandTest, IdentityGivesTheAutonumberOfTheLastInsert) {
  cmd->CommandText("INSERT INTO Tree (Name, lft, rgt, Root) VALUES (@Name, 6, 7, 0)");
  cmd->Prepared(true);
  cmd->Execute(nullptr, Values({vb::Variant("x")}));
  auto id = cn->Execute("SELECT @@IDENTITY");
  // After rows 1 to 3 the insert gets autonumber 4, and @@IDENTITY on the same connection reports
  // it.
  EXPECT_EQ(id->Fields(0).Value().GetLong(), 4);
  EXPECT_EQ(RawScalar(path, "SELECT Name FROM Tree WHERE ID = 4"), "x");
}

TEST_F(CommandTest, APreparedWriteThatMetALockDoesNotHoldUpLaterCommits) {
  cmd->CommandText("UPDATE Tree SET Name = @Name WHERE ID = 2");
  cmd->Prepared(true);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE on a second raw handle takes the write lock and holds it until the ROLLBACK
  // below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  cn->BusyTimeout(50);  // the lock is never released while we wait
  std::string text;
  EXPECT_EQ(ErrorOf([&] { cmd->Execute(nullptr, Values({vb::Variant("x")})); }, &text),
            ado::err::kUnspecified);
  EXPECT_NE(text.find("locked"), std::string::npos) << text;
  // A transaction cannot begin either: it takes the write lock first.
  EXPECT_EQ(ErrorOf([&] { cn->BeginTrans(); }, &text), ado::err::kUnspecified);
  EXPECT_NE(text.find("locked"), std::string::npos) << text;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Another statement's transaction commits, and the command runs again.
  cn->BeginTrans();
  cn->Execute("UPDATE Tree SET Name = 'y' WHERE ID = 3");
  EXPECT_EQ(ErrorOf([&] { cn->CommitTrans(); }), 0);
  cmd->Execute(nullptr, Values({vb::Variant("x")}));
  EXPECT_EQ(RawScalar(path, "SELECT group_concat(Name) FROM Tree ORDER BY ID"), "root,x,y");
}

}  // namespace
