#pragma once

// What the snippet dialogs (the Insert Snippet dialog, the Store to Snippets wizard and the
// Snippet Manager) share: the databases they show, in the order they show them, the trees they
// load them through, and the outline pictures of their rows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/connection_mdb.h"
#include "platform/forms/outline_grid.h"
#include "runtime/proc_guard.h"
#include "snippets/sql_tree.h"
#include "snippets/sql_trees.h"

namespace zazav {

// The outline pictures of folder rows: closed while the row is collapsed, open otherwise.
inline constexpr int32_t kClosedFolderPicture = 124;
inline constexpr int32_t kOpenFolderPicture = 135;

// A row's folder picture after the user collapsed or expanded it: closed while collapsed.
void ShowFolderState(forms::OutlineGrid& grid, int32_t row);

// Asks whether to delete a node named `text` with everything below it: True for Yes.
bool AskDeleteNode(const std::string& text);
// Removes the row and the rows of its subtree (those after it at deeper levels).
void RemoveNodeRows(forms::OutlineGrid& grid, int32_t row);

// The tooltip of an outline row's name (column 0): the name when the row's indent, the name in
// the cell's font and `extraTwips` need more width than the column has, else "".
std::string RowNameTooltip(forms::OutlineGrid& grid, int32_t row, double extraTwips);

// The open snippet databases of gConnectionMDBs as the dialogs show them: the main database
// first (when it is open), then the others in the collection's order; never the personal one.
// None without gConnectionMDBs.
std::vector<std::shared_ptr<cConnectionMDB>> ShownSnippetDatabases();

// Why no snippet database is open, naming its file: the main database as registered, with the
// reason start-up could not open it ("The database '...' is damaged: ..."). "" while a snippet
// database is shown.
std::string WhyNoSnippetDatabase();
// Why changes to the snippet database of the connection cannot be made, naming its file: none is
// shown at all (WhyNoSnippetDatabase), or this one is open for reading only (its file or folder
// read-only). "" when they can, and for a connection that names no open database.
std::string WhyUnchangeable(const std::string& nameConnect);
// A change asked of that database which cannot be made: the person is told why (warning 25)
// before anything is asked or written, and the answer is True. False, showing nothing, when the
// change may go ahead.
bool RefusedChange(const std::string& nameConnect);
// The same for a change that may go to any shown database (storing components): refused while
// none takes changes, with the first one's reason.
bool RefusedWithoutChangeableSnippetDatabase();

// A tree on the database, ready for use (its Connection, then its TableName "Tree"), added to
// trees under the database's connection name.
std::shared_ptr<CSQLTree> AddSnippetTree(CSQLTrees& trees, const cConnectionMDB& database);

// Loads every shown database into a dialog's grid, as steps `line` and `line` + 10 of the
// caller's procedure: a tree made ready and added to trees (and kept in current), its caption
// read, then load(connection name, caption) fills the database's block. Answers False when a
// step ended the procedure.
template <class Load>
bool LoadShownTrees(ProcGuard& proc, int32_t line, CSQLTrees& trees,
                    std::shared_ptr<CSQLTree>& current, Load&& load) {
  std::vector<std::shared_ptr<cConnectionMDB>> databases;
  if (!proc.Step(line, [&] { databases = ShownSnippetDatabases(); })) return false;
  for (const auto& database : databases) {
    std::string caption;
    if (!proc.Step(line + 10, [&] {
          current = AddSnippetTree(trees, *database);
          caption = current->GetNameRootTree();
        }))
      return false;
    if (!proc.Step(line + 20, [&] { load(database->NameConnect(), caption); })) return false;
  }
  return true;
}

}  // namespace zazav
