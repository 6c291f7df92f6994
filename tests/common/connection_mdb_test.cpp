#include "common/connection_mdb.h"

#include <gtest/gtest.h>

#include "database_fixture.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "test_support.h"

namespace {

vb::ScriptedPerson& Person() {
  return dynamic_cast<vb::ScriptedPerson&>(vb::person());
}

std::shared_ptr<zazav::cConnectionMDB> Make(const std::string& name, const std::string& file) {
  auto c = std::make_shared<zazav::cConnectionMDB>();
  c->NameConnect(name);
  c->FileName(file);
  return c;
}

TEST(cConnectionMDB, OpensASnippetDatabaseAfterCheckingItsTables) {
  zazav::test::TempDir dir;
  auto c = Make("ViduzAZI", dbtest::MakeDatabase(dir.path(), "", "Nerlix.MDB"));
  EXPECT_TRUE(c->OpenConnection());
  ASSERT_TRUE(c->mConnectMDB());
  EXPECT_EQ(c->mConnectMDB()->State(), ado::adStateOpen);
  EXPECT_EQ(c->mConnectMDB()->CursorLocation(), ado::adUseClient);
  EXPECT_TRUE(Person().Events().empty());
  // Opening again closes the first connection and makes a new one.
  auto first = c->mConnectMDB();
  EXPECT_TRUE(c->OpenConnection());
  EXPECT_EQ(first->State(), ado::adStateClosed);
  EXPECT_NE(c->mConnectMDB(), first);
}

TEST(cConnectionMDB, MissingTableShowsTheFileAndTableAndKeepsTheConnection) {
  zazav::test::TempDir dir;
  const std::string file = dbtest::MakeDatabase(dir.path(), "DROP TABLE List;");
  Person().DefaultMsgBoxAnswer(vb::vbOK);
  auto c = Make("UserConnect1", file);
  EXPECT_FALSE(c->OpenConnection());
  auto boxes = Person().EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].buttons, vb::vbOKOnly);
  const std::string tail = "\r\nFile: " + file + "\r\nTable: List";
  ASSERT_GT(boxes[0].text.size(), tail.size());
  EXPECT_EQ(boxes[0].text.substr(boxes[0].text.size() - tail.size()), tail);
  EXPECT_NE(boxes[0].text.find("'List'"), std::string::npos) << boxes[0].text;
  ASSERT_TRUE(c->mConnectMDB());
  EXPECT_EQ(c->mConnectMDB()->State(), ado::adStateOpen);
  // The personal name skips the check; the comparison of the name is exact.
  EXPECT_TRUE(Make("PersonalViduzAZI", file)->OpenConnection());
  EXPECT_FALSE(Make("personalviduzazi", file)->OpenConnection());
  EXPECT_EQ(Person().EventsOfKind("MsgBox").size(), 2u);
}

TEST(cConnectionMDB, MissingFileShowsOnlyTheDescription) {
  zazav::test::TempDir dir;
  Person().DefaultMsgBoxAnswer(vb::vbOK);
  const std::string file = (dir.path() / "nowhere.mdb").string();
  auto c = Make("UserConnect2", file);
  EXPECT_FALSE(c->OpenConnection());
  auto boxes = Person().EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Could not find file '" + file + "'.");
}

TEST(cConnectionMDB, EmptyNameOrFileAnswersFalseSilently) {
  auto c = Make("ViduzAZI", "");
  EXPECT_FALSE(c->OpenConnection());
  EXPECT_FALSE(c->mConnectMDB());
  EXPECT_FALSE(Make("", "/x.mdb")->OpenConnection());
  EXPECT_TRUE(Person().Events().empty());
}

TEST(cConnectionMDB, CloseConnectionDropsOnlyAnOpenConnection) {
  zazav::test::TempDir dir;
  auto c = Make("ViduzAZI", dbtest::MakeDatabase(dir.path()));
  auto never = std::make_shared<ado::Connection>();
  c->mConnectMDB(never);
  c->CloseConnection();
  EXPECT_EQ(c->mConnectMDB(), never);
  ASSERT_TRUE(c->OpenConnection());
  auto open = c->mConnectMDB();
  c->CloseConnection();
  EXPECT_FALSE(c->mConnectMDB());
  EXPECT_EQ(open->State(), ado::adStateClosed);
}

TEST(cConnectionMDBs, KeysIgnoreCaseAndKeepTheOrderOfAdding) {
  zazav::cConnectionMDBs list;
  auto main = Make("ViduzAZI", "a");
  auto personal = Make("PersonalViduzAZI", "b");
  list.Add(main, "ViduzAZI");
  list.Add(personal, "PersonalViduzAZI");
  EXPECT_EQ(list.item("viduzazi"), main);
  EXPECT_EQ(list.item(2), personal);
  EXPECT_EQ(dbtest::ErrorOf([&] { list.Add(Make("x", "c"), "VIDUZAZI"); }),
            vb::err::kKeyAlreadyAssociated);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(dbtest::ErrorOf([&] { list.item("UserConnect1"); }), vb::err::kInvalidProcedureCall);
  EXPECT_EQ(dbtest::ErrorOf([&] { list.Remove("UserConnect1"); }), vb::err::kInvalidProcedureCall);
  {
    auto all = list.NewEnum();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], main);
  }
  list.Remove("VIDUZAZI");
  EXPECT_EQ(list.item(1), personal);
  std::weak_ptr<zazav::cConnectionMDB> gone = personal;
  personal.reset();
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(gone.expired());
}

TEST(cConnectionMDBs, PersonalConnectionIsError5WhenItIsNotOpen) {
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  EXPECT_EQ(dbtest::ErrorOf([] { zazav::PersonalConnection(); }), vb::err::kInvalidProcedureCall);
  zazav::gConnectionMDBs.reset();
}

}  // namespace
