/*
 * Tests cConnectionMDB and cConnectionMDBs. cConnectionMDB opens an ADO connection to one database
 * file after checking its tables; cConnectionMDBs is the keyed collection of them that
 * gConnectionMDBs holds. Files come from the shared database fixture, and message boxes go to the
 * scripted person, so tests read what would be shown and answer it. The last test replays
 * start-up's loop: each registered connection is added, opened, and on failure removed and
 * unregistered. It then checks which connections survive, what was shown, and that no bad file
 * changed.
 */
#include "common/connection_mdb.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "common/connect_reestr.h"
#include "database_fixture.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// These tests assume the installed person is a ScriptedPerson; a reference dynamic_cast throws
// std::bad_cast otherwise.
vb::ScriptedPerson& Person() {
  return dynamic_cast<vb::ScriptedPerson&>(vb::person());
}

// The name decides whether the table check runs, and the file is the database path to open.
std::shared_ptr<zazav::cConnectionMDB> Make(const std::string& name, const std::string& file) {
  auto c = std::make_shared<zazav::cConnectionMDB>();
  c->NameConnect(name);
  c->FileName(file);
  return c;
}

TEST(cConnectionMDB, OpensASnippetDatabaseAfterCheckingItsTables) {
  zazav::test::TempDir dir;
  auto c = Make("ViduzAZI", dbtest::MakeDatabase(dir.path(), "", "Nerlix.MDB"));
  // A complete database opens with a client-side cursor and shows no message.
  EXPECT_TRUE(c->OpenConnection());
  ASSERT_TRUE(c->mConnectMDB());
  EXPECT_EQ(c->mConnectMDB()->State(), ado::adStateOpen);
  EXPECT_EQ(c->mConnectMDB()->CursorLocation(), ado::adUseClient);
  EXPECT_TRUE(Person().Events().empty());
  // Opening again closes the first connection and makes a new one.
  auto first = c->mConnectMDB();
  // Reopening closes the first connection object and replaces it rather than reusing it.
  EXPECT_TRUE(c->OpenConnection());
  EXPECT_EQ(first->State(), ado::adStateClosed);
  EXPECT_NE(c->mConnectMDB(), first);
}

TEST(cConnectionMDB, MissingTableShowsTheFileAndTableAndKeepsTheConnection) {
  zazav::test::TempDir dir;
  const std::string file = dbtest::MakeDatabase(dir.path(), "DROP TABLE List;");
  Person().DefaultMsgBoxAnswer(vb::vbOK);
  auto c = Make("UserConnect1", file);
  // With the List table dropped, the open answers false after one OK-only box. The box quotes the
  // table and ends with the file and table lines, and the connection itself is left open.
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
  // A missing file shows only the driver's description, with no file or table lines appended.
  EXPECT_EQ(boxes[0].text, "Could not find file '" + file + "'.");
}

TEST(cConnectionMDB, EmptyNameOrFileAnswersFalseSilently) {
  auto c = Make("ViduzAZI", "");
  // An empty file or an empty name answers false before anything is opened or shown.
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
  // A connection that was never opened is left in place by CloseConnection.
  c->CloseConnection();
  EXPECT_EQ(c->mConnectMDB(), never);
  ASSERT_TRUE(c->OpenConnection());
  auto open = c->mConnectMDB();
  // An open connection is closed and then dropped.
  c->CloseConnection();
  EXPECT_FALSE(c->mConnectMDB());
  EXPECT_EQ(open->State(), ado::adStateClosed);
}

// Keys ignore case and positions start at 1 in order of adding. A duplicate key raises the
// key-already-associated error, and an unknown key raises error 5 on both lookup and removal.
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
  // Removing the first item shifts the personal connection to position 1.
  EXPECT_EQ(list.item(1), personal);
  std::weak_ptr<zazav::cConnectionMDB> gone = personal;
  personal.reset();
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear drops the collection's references, so once the test has released its own the item is
  // gone.
  EXPECT_TRUE(gone.expired());
}

// Error 5 that says so, with why start-up could not open it when it tried.
TEST(cConnectionMDBs, PersonalConnectionIsError5WhenItIsNotOpen) {
  // An empty collection means the personal database is not open, and PersonalConnection raises
  // error 5.
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  EXPECT_EQ(dbtest::ErrorOf([] { zazav::PersonalConnection(); }), vb::err::kInvalidProcedureCall);
  EXPECT_EQ(zazav::test::RaisedError([] { zazav::PersonalConnection(); }).Description(),
            "The personal database is not open");
  // Reasons are stored per name ignoring case. Only the personal database's reason is appended to
  // the description.
  zazav::gConnectionMDBs->NotOpened("viduzazi", "the snippets' reason");
  zazav::gConnectionMDBs->NotOpened("PERSONALVIDUZAZI", "the personal database's reason");
  EXPECT_EQ(zazav::test::RaisedError([] { zazav::PersonalConnection(); }).Description(),
            "The personal database is not open: the personal database's reason");
  EXPECT_FALSE(zazav::PersonalDatabaseOpen());
  zazav::gConnectionMDBs.reset();
  // A null gConnectionMDBs also reads as not open rather than failing.
  EXPECT_FALSE(zazav::PersonalDatabaseOpen());
}

}  // namespace

namespace {

// Start-up's order for every registered database: add, open, and on failure drop and
// unregister. Each bad file gives one message naming it, stays as it was, and the others open.
TEST(cConnectionMDB, BadFilesAreReportedAndDroppedWhileStartUpGoesOn) {
  zazav::test::TempDir dir;
  const std::string good = dbtest::MakeDatabase(dir.path(), "", "Good.mdb");
  const std::string goodBytes = zazav::test::ReadFileBytes(good);
  struct Bad {
    const char* file;
    std::string bytes;  // empty: no file at all
    const char* words;
  };
  // A zero-filled 8192-byte file with a header string written at its start. It is expected to be
  // rejected as an unrecognized database format.
  std::string jet(8192, '\0');
  jet.replace(0, 19, std::string("\0\1\0\0Standard Jet DB", 19));
  // Each bad file with the words its message must contain. NoTables has no bytes, so it is created
  // below as a database holding only an unrelated table, and its message names the first table
  // found missing.
  const Bad bad[] = {
      {"Missing.mdb", "", "Could not find file"},
      {"Jet.mdb", jet, "Unrecognized database format"},
      {"Truncated.mdb", goodBytes.substr(0, goodBytes.size() / 2), "damaged"},
      {"NoTables.mdb", "", "Table: Tree"},
  };
  // A snippet database that cannot be changed is no bad file: it is opened for reading, without
  // a word, and says why it takes no change.
  const std::string readOnly = (dir.path() / "ReadOnly.mdb").string();
  // The read-only copy has the good file's bytes, and its mode is then set to 0444.
  zazav::test::WriteFileBytes(readOnly, goodBytes);
  ::chmod(readOnly.c_str(), 0444);
  auto settings = std::make_shared<zazav::CAppSettings>();
  settings->Init("RurivUR", "ZazavUV6");
  zazav::cConnectReestr list;
  list.Init(settings);
  list.SaveConnect("ViduzAZI", good);
  // The bad files are registered as UserConnect1 to UserConnect4 after ViduzAZI, and the read-only
  // copy as UserConnect5.
  int n = 1;
  for (const Bad& b : bad) {
    const std::string path = (dir.path() / b.file).string();
    if (!b.bytes.empty()) zazav::test::WriteFileBytes(path, b.bytes);
    if (std::string(b.file) == "NoTables.mdb") dbtest::RawExec(path, "CREATE TABLE Other (x);");
    list.SaveConnect("UserConnect" + std::to_string(n++), path);
  }
  list.SaveConnect("UserConnect" + std::to_string(n++), readOnly);
  // Snapshot of every bad file that exists, to prove later that the failed opens wrote nothing.
  std::map<std::string, std::string> before;
  for (const Bad& b : bad) {
    const std::string path = (dir.path() / b.file).string();
    if (fs::exists(path)) before[path] = zazav::test::ReadFileBytes(path);
  }
  Person().DefaultMsgBoxAnswer(vb::vbOK);

  zazav::cConnectionMDBs open;
  const vb::Variant registered = list.GetAllConnect();
  const vb::Array& rows = registered.GetArray();
  for (int32_t r = 0; r <= rows.UBound(1); ++r) {
    const std::string name = rows(r, 0).GetString(), file = rows(r, 1).GetString();
    auto item = std::make_shared<zazav::cConnectionMDB>();
    open.Add(item, name);
    // A fresh connection object is set before the name and file, as start-up does. A failure
    // clears it again before the item is removed and its path unregistered.
    item->mConnectMDB(std::make_shared<ado::Connection>());
    item->NameConnect(name);
    item->FileName(file);
    if (!item->OpenConnection()) {
      item->mConnectMDB(nullptr);
      open.Remove(name);
      list.DeleteConnection(file);
    }
  }

  // Only the good file and the read-only copy survive. The read-only copy explains through
  // ReadOnly why it takes no change, and its bytes stay the same.
  ASSERT_EQ(open.Count(), 2);
  EXPECT_EQ(open.item(1)->FileName(), good);
  EXPECT_EQ(open.item(1)->ReadOnly(), "");
  EXPECT_EQ(open.item(2)->FileName(), readOnly);
  EXPECT_EQ(open.item(2)->ReadOnly(),
            "The database '" + readOnly + "' is read-only; it cannot be opened for changes.");
  EXPECT_EQ(zazav::test::ReadFileBytes(readOnly), goodBytes);
  const auto boxes = Person().EventsOfKind("MsgBox");
  // One box per bad file in registration order, each naming its path and its expected words.
  ASSERT_EQ(boxes.size(), std::size(bad));
  for (size_t i = 0; i < std::size(bad); ++i) {
    const std::string path = (dir.path() / bad[i].file).string();
    EXPECT_NE(boxes[i].text.find(path), std::string::npos) << boxes[i].text;
    EXPECT_NE(boxes[i].text.find(bad[i].words), std::string::npos) << boxes[i].text;
  }
  for (const auto& [path, bytes] : before)
    EXPECT_TRUE(zazav::test::ReadFileBytes(path) == bytes) << path;
  // The attempt to open the missing file did not create it.
  EXPECT_FALSE(fs::exists((dir.path() / "Missing.mdb").string()));
  const vb::Variant left = list.GetAllConnect();
  // UBound 1 means two registered rows remain: ViduzAZI first and the read-only copy second.
  ASSERT_EQ(left.GetArray().UBound(1), 1);
  EXPECT_EQ(left.GetArray()(0, 0).GetString(), "ViduzAZI");
  EXPECT_EQ(left.GetArray()(1, 1).GetString(), readOnly);
}

}  // namespace
