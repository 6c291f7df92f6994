/*
 * Tests that the snippet database template is written to disk byte for byte, and what a database
 * made from it holds. A fixture writes the template to a temporary folder and opens it through a
 * named MDB connection. The tests then query the Tree nested-set table, the caption table and the
 * List content table. They check the root row, the autonumber and field-size limits, and that List
 * rows are deleted along with the Tree rows they belong to.
 */
#include "snippets/snippet_db_format.h"

#include <gtest/gtest.h>

#include "../common/database_fixture.h"

#include <filesystem>

#include "common/connection_mdb.h"
#include "platform/ado/command.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "resources/empty_snippet_db.h"
#include "resources/res_file.h"
#include "test_support.h"

namespace fs = std::filesystem;
namespace db = zazav::SnippetDatabase;

namespace {

// A new database written from the template and opened as the Snippet Manager opens one.
class NewDatabase : public ::testing::Test {
 protected:
  // The connection must open before mConnectMDB is read, so a failed open stops the test here.
  void SetUp() override {
    path = (dir.path() / "New.mdb").string();
    db::WriteTemplate(path);
    item = std::make_shared<zazav::cConnectionMDB>();
    item->NameConnect("UserConnect1");
    item->FileName(path);
    ASSERT_TRUE(item->OpenConnection());
    cn = item->mConnectMDB();
  }
  // A static cursor is used so that RecordCount gives the real row count, which the tests compare
  // against.
  std::shared_ptr<ado::Recordset> Query(const std::string& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, cn, ado::adOpenStatic, ado::adLockOptimistic);
    return rs;
  }
  zazav::test::TempDir dir;
  std::string path;
  std::shared_ptr<zazav::cConnectionMDB> item;
  std::shared_ptr<ado::Connection> cn;
};

TEST(SnippetDatabaseTemplate, WrittenFileIsByteIdenticalToTheEmbeddedTemplate) {
  zazav::test::TempDir dir;
  const std::string bytes = zazav::LoadResData(zazav::kSnippetTemplateId, "etalonnerlix");
  EXPECT_TRUE(bytes == zazav::resources::EmptySnippetDatabase());
  const fs::path target = dir.path() / "Snippets.mdb";
  // Filling the target with a larger file first proves the write replaces the whole file rather
  // than overwriting its start.
  zazav::test::WriteFileBytes(target, std::string(300000, 'x'));  // an older, larger file
  std::string windowsPath = target.string();
  // Only the last separator becomes a backslash, so the target is given as a Windows-style path.
  windowsPath.replace(windowsPath.rfind('/'), 1, "\\");
  db::WriteTemplate(windowsPath);
  EXPECT_TRUE(zazav::test::ReadFileBytes(target) == bytes);
  // The write must leave no temporary sibling file behind.
  EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
  // Asking for another resource id is expected to raise error 326.
  EXPECT_EQ(dbtest::ErrorOf([] { zazav::LoadResData(102, "ETALONNERLIX"); }), 326);
}

TEST(SnippetDatabaseTemplate, MissingFolderIsError76AndNothingIsWritten) {
  zazav::test::TempDir dir;
  // The parent folder "no" does not exist, so the write fails with 76 before any file appears.
  EXPECT_EQ(dbtest::ErrorOf([&] { db::WriteTemplate((dir.path() / "no" / "x.mdb").string()); }),
            vb::err::kPathNotFound);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(NewDatabase, HoldsOnlyTheRootAndTheCaption) {
  // Opening the new database must show the person nothing.
  EXPECT_TRUE(dynamic_cast<vb::ScriptedPerson&>(vb::person()).Events().empty());
  auto tree = Query("SELECT ID, Name, lft, rgt, Root FROM Tree");
  ASSERT_EQ(tree->RecordCount(), 1);
  EXPECT_EQ(tree->Fields("ID").Value().GetLong(), 1);
  EXPECT_EQ(tree->Fields("Name").Value().GetString(), "root");
  // The lone root spans 1..2, since a node with no children has rgt = lft + 1.
  EXPECT_EQ(tree->Fields("lft").Value().GetLong(), 1);
  EXPECT_EQ(tree->Fields("rgt").Value().GetLong(), 2);
  EXPECT_EQ(tree->Fields("Root").Value().GetLong(), 1);
  EXPECT_EQ(Query("SELECT Name FROM NameMDB")->Fields("Name").Value().GetString(),
            db::kDefaultCaption);
  EXPECT_EQ(Query("SELECT * FROM List")->RecordCount(), 0);
  // The personal tables are no part of a snippet database.
  EXPECT_THROW(Query("SELECT * FROM MemberType"), vb::VbError);
}

TEST_F(NewDatabase, NewNodesGetAutonumbersFromTwoAndNamesHold255Characters) {
  auto tree = Query("SELECT ID, Name, lft, rgt, Root FROM Tree ORDER BY lft");
  tree->AddNew();
  tree->Fields("Name").Value(vb::Variant(std::string(255, 'n')));
  tree->Fields("lft").Value(vb::Variant(int32_t{2}));
  tree->Fields("rgt").Value(vb::Variant(int32_t{3}));
  // Root is 1 only for the root row, so a new node takes 0.
  tree->Fields("Root").Value(vb::Variant(int32_t{0}));
  tree->Update();
  EXPECT_EQ(tree->Fields("ID").Value().GetLong(), 2);
  EXPECT_EQ(tree->Fields("Name").Value().GetString().size(), 255u);
  // A 256-character name is one past the limit just shown, so the Update is refused.
  tree->Fields("Name").Value(vb::Variant(std::string(256, 'n')));
  EXPECT_EQ(dbtest::ErrorOf([&] { tree->Update(); }), ado::err::kIntegrity);
}

TEST_F(NewDatabase, RecordContentHoldsItsSizesAndGoesWithItsNode) {
  // The root is widened to 1..8 so that Folder (2..5) can hold inside (3..4), with outside (6..7)
  // beside it. As autonumbers, these three rows take IDs 2, 3 and 4.
  cn->Execute("UPDATE Tree SET rgt = 8 WHERE ID = 1");
  cn->Execute("INSERT INTO Tree (Name, lft, rgt, Root) VALUES ('Folder', 2, 5, 1)");
  cn->Execute("INSERT INTO Tree (Name, lft, rgt, Root) VALUES ('inside', 3, 4, 0)");
  cn->Execute("INSERT INTO Tree (Name, lft, rgt, Root) VALUES ('outside', 6, 7, 0)");
  auto list = Query("SELECT List.* FROM List");
  // One content row is added for inside (3) and one for outside (4).
  for (int32_t id : {3, 4}) {
    list->AddNew();
    list->Fields("Id").Value(vb::Variant(id));
    list->Fields("NameObj").Value(vb::Variant(std::string(50, 'm')));
    list->Fields("ClassObj").Value(vb::Variant("BAS"));
    list->Update();
  }
  EXPECT_EQ(list->Fields("NameObj").Value().GetString().size(), 50u);
  list->AddNew();
  list->Fields("Id").Value(vb::Variant(int32_t{2}));
  list->Fields("ClassObj").Value(vb::Variant("FRMX"));
  // This fourth row is refused with an integrity error, and CancelUpdate drops it.
  EXPECT_EQ(dbtest::ErrorOf([&] { list->Update(); }), ado::err::kIntegrity);
  list->CancelUpdate();
  // Deleting the folder's range takes the content of the record inside it, and only that.
  auto del = std::make_shared<ado::Command>();
  del->ActiveConnection(cn);
  del->CommandText("DELETE FROM Tree WHERE lft BETWEEN @Lft AND @Rgt");
  // Parameters bind by position, so @Lft=2 and @Rgt=5. This deletes Folder (lft 2) and inside (lft
  // 3) but not outside (lft 6), so only List Id 4 remains.
  del->Execute(std::vector<vb::Variant>{vb::Variant(int32_t{2}), vb::Variant(int32_t{5})});
  auto left = Query("SELECT Id FROM List");
  ASSERT_EQ(left->RecordCount(), 1);
  EXPECT_EQ(left->Fields("Id").Value().GetLong(), 4);
}

}  // namespace
