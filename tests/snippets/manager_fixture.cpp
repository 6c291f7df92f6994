/*
 * Builds the Snippet Manager's test fixture. SetUp clears the window's settings section and
 * "Connect MDB", creates a fresh connection registry, writes four snippet databases and links the
 * form to the recording add-in object and the IDE. Tests then call Open for each database before
 * loading the form. The helpers read the grid back as text, find rows, list registered connections
 * and report button states, while Count and Sql reach the files directly through sqlite. TearDown
 * unloads a loaded form before it drops the registry and the base fixture.
 */
#include "manager_fixture.h"

#include <sqlite3.h>

#include <filesystem>

#include "common/connect_reestr.h"
#include "platform/vb/strings.h"
#include "runtime/app_settings.h"

namespace transfertest {

// Nested-set tree: each node's lft and rgt enclose its descendants, so the root's rgt becomes 16
// to span ids 2 to 8 (lft 2 through rgt 15); Root 1 marks folders, 0 records.
const char* const kManagerMainTree =
    "DELETE FROM NameMDB; INSERT INTO NameMDB (Name) VALUES ('Main Library');"
    "UPDATE Tree SET rgt = 16 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'Forms', 2, 7, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (3, 'Main form', 3, 4, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (4, 'Reading list', 5, 6, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (5, 'Code', 8, 15, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (6, 'Start-up', 9, 10, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (7, 'Thing', 11, 12, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (8, 'Broken', 13, 14, 0);";

// Same scheme: the root's rgt of 6 encloses Helpers (2 to 5), which encloses Helper (3 to 4).
const char* const kManagerUserTree =
    "DELETE FROM NameMDB; INSERT INTO NameMDB (Name) VALUES ('Team Snippets');"
    "UPDATE Tree SET rgt = 6 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'Helpers', 2, 5, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (3, 'Helper', 3, 4, 0);";

// n stays -1 when the open, the prepare or the first step fails, so the EXPECT reports the query;
// finalize and close also run on null handles, which sqlite treats as no-ops.
int64_t Count(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  int64_t n = -1;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  EXPECT_GE(n, 0) << sql;
  return n;
}

// ASSERT_EQ returns early from this void function on failure; the message sqlite3_exec allocates
// is released with sqlite3_free.
void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The dialog answer pairs the full path with its bare file name.
void ManagerTest::Choose(const std::string& path) {
  person->AnswerFileDialog(
      forms::FileAnswer{path, std::filesystem::path(path).filename().string()});
}

// Walks upward to the nearest row with a lower outline level; for Helper (level 2) that is
// Helpers.
std::string ManagerTest::ParentRowText(int32_t row) {
  const int16_t level = f.fgTree.RowOutlineLevel(row);
  for (int32_t r = row - 1; r >= 0; --r)
    if (f.fgTree.RowOutlineLevel(r) < level) return f.fgTree.TextMatrix(r, 0);
  return "";
}

void ManagerTest::SetUp() {
  TransferTest::SetUp();
  // A VbError from DeleteSetting is ignored, so a missing section does not fail SetUp.
  for (const char* section : {zazav::frmFragmentBuilder::kSettings, "Connect MDB"}) {
    try {  // a section left by an earlier run of the program
      zazav::gAppSettings->DeleteSetting(section, "");
    } catch (const vb::VbError&) {
    }
  }
  // The registry must exist before Open, which saves each connection into it.
  zazav::gConnectReestr = std::make_shared<zazav::cConnectReestr>();
  zazav::gConnectReestr->Init(zazav::gAppSettings);
  MakeDatabases();
  // Two-way link: the form reaches the recording add-in object through mConnect.
  connect.form = &f;
  f.mConnect = &connect;
  f.VBInstance = vbe;
}

void ManagerTest::MakeDatabases() {
  main = MakeSnippetDb(dataDir, "Nerlix.MDB", kManagerMainTree);
  PutComponent(main, 3, Form("frmMain", true));
  PutComponent(main, 6, Module("mMain"));
  PutComponent(main, 7, ClassModule("cThing"));
  user = MakeSnippetDb(dataDir, "Team.MDB", kManagerUserTree);
  PutComponent(user, 3, Module("mHelper"));
  personal = MakeSnippetDb(dataDir, "Personal.MDB", kManagerUserTree);
  empty = MakeSnippetDb(dataDir, "Empty.MDB");
}

void ManagerTest::OpenBoth() {
  Open("ViduzAZI", main);
  Open("UserConnect1", user);
  f.Load();
  f.fgTree.Outline(100);
}

void ManagerTest::TearDown() {
  if (f.IsLoaded()) f.Unload();
  zazav::gConnectReestr.reset();
  TransferTest::TearDown();
}

void ManagerTest::Open(const std::string& name, const std::string& path) {
  OpenDatabase(name, path);
  zazav::gConnectReestr->SaveConnect(name, path);
}

// A row becomes, for example, "1 Forms|135|2|ViduzAZI.1"; "|align n" is added when the picture is
// not left-centred, and "|no node" when a row has cell data but is not a subtotal.
std::vector<std::string> ManagerTest::Grid() {
  std::vector<std::string> rows;
  auto& g = f.fgTree;
  for (int32_t r = 0; r < g.Rows(); ++r)
    rows.push_back(std::to_string(g.RowOutlineLevel(r)) + " " + g.TextMatrix(r, 0) + "|" +
                   std::to_string(g.CellPicture(r, 0)) + "|" + vb::TextOf(g.RowData(r)) + "|" +
                   vb::TextOf(g.CellData(r, 0)) + (g.CellFontBold(r, 0) ? "|bold" : "") +
                   (g.CellPictureAlignment(r, 0) == forms::flexPicAlignLeftCenter
                        ? ""
                        : "|align " + std::to_string(g.CellPictureAlignment(r, 0))) +
                   (g.IsSubtotal(r) || g.CellData(r, 0).IsEmpty() ? "" : "|no node"));
  return rows;
}

int32_t ManagerTest::RowOf(const std::string& text) {
  for (int32_t r = 0; r < f.fgTree.Rows(); ++r)
    if (f.fgTree.TextMatrix(r, 0) == text) return r;
  ADD_FAILURE() << "no row " << text;
  return -1;
}

// Reloading with no named node rebuilds the grid from the databases, so equality shows that
// in-place edits match what was stored.
void ManagerTest::ExpectMatchesReload() {
  const auto before = Grid();
  f.RunLoadTree("", 0);
  EXPECT_EQ(before, Grid());
}

// A non-array result means nothing is registered; column 0 holds the name and column 1 the path.
std::vector<std::string> ManagerTest::Registered() {
  std::vector<std::string> out;
  const vb::Variant list = zazav::gConnectReestr->GetAllConnect();
  if (!list.IsArray()) return out;
  const vb::Array& a = list.GetArray();
  for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i)
    out.push_back(vb::TextOf(a(i, 0)) + "=" + vb::TextOf(a(i, 1)));
  return out;
}

// For example, "1001000000" means only Add Folder and Add Record are enabled.
std::string ManagerTest::TreeButtons() {
  std::string s;
  for (forms::Control* b :
       {static_cast<forms::Control*>(&f.btmAddFolder),
        static_cast<forms::Control*>(&f.btmEditFolder),
        static_cast<forms::Control*>(&f.btmDeleteFolder),
        static_cast<forms::Control*>(&f.btmAddRecord),
        static_cast<forms::Control*>(&f.btmEditRecord),
        static_cast<forms::Control*>(&f.btmDeleteRecord),
        static_cast<forms::Control*>(&f.btmMoveLeft), static_cast<forms::Control*>(&f.btmMoveUp),
        static_cast<forms::Control*>(&f.btmMoveDown),
        static_cast<forms::Control*>(&f.btmMoveRight)})
    s += b->Enabled() ? "1" : "0";
  return s;
}

}  // namespace transfertest
