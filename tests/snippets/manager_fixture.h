#pragma once

// The Snippet Manager's tests: a main database with two folders of records, a user database, the
// personal database and an empty one, registered as the add-in registers them, and the window
// over them with an add-in object that records what the window asks of it.

#include <string>
#include <vector>

#include "snippets/frm_fragment_builder.h"
#include "transfer_fixture.h"

namespace transfertest {

// Rows of the main database (ViduzAZI):
//   0 Main Library        root
//   1   Forms             folder 2
//   2     Main form       record 3 (a form, frmMain)
//   3     Reading list    record 4 (no List row)
//   4   Code              folder 5
//   5     Start-up        record 6 (a module, mMain)
//   6     Thing           record 7 (a class, cThing)
//   7     Broken          record 8 (no List row)
extern const char* const kManagerMainTree;
// The user database: Team Snippets / Helpers (folder 2) / Helper (record 3, module mHelper).
extern const char* const kManagerUserTree;

// The first column of the first row a query gives on the file.
int64_t Count(const std::string& path, const std::string& sql);
// Runs the SQL on the file, making the file when it is missing.
void Sql(const std::string& path, const std::string& sql);

class ManagerTest : public TransferTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // Makes the four database files anew.
  void MakeDatabases();
  // Opens and registers the main and the user database and loads the window, its outline open.
  void OpenBoth();
  // Opens a database and registers it, as start-up does.
  void Open(const std::string& name, const std::string& path);
  // Every row: "<level> <text>|<picture>|<row data>|<tag>" and "|bold" for bold rows.
  std::vector<std::string> Grid();
  // The row whose text is `text` (a failure when there is none).
  int32_t RowOf(const std::string& text);
  // The grid as it stands equals the grid a fresh reload builds (collapsed states aside).
  void ExpectMatchesReload();
  // The registered list: "name=path" per entry.
  std::vector<std::string> Registered();
  // The ten tree buttons' states, "1" enabled, in the toolbar's order.
  std::string TreeButtons();
  // The open or save dialog's next answer: the file chosen.
  void Choose(const std::string& path);
  // The text of the row's parent node row ("" for a root row).
  std::string ParentRowText(int32_t row);

  std::string main, user, personal, empty;
  RecordingConnect connect;
  zazav::frmFragmentBuilder f;
};

}  // namespace transfertest
