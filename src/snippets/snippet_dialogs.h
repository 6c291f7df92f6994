#pragma once

// What the snippet dialogs (the Insert Snippet dialog, the Store to Snippets wizard and the
// Snippet Manager) share: the databases they show, in the order they show them, the trees they
// load them through, and the outline pictures of their rows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/connection_mdb.h"
#include "snippets/sql_tree.h"
#include "snippets/sql_trees.h"

namespace zazav {

// The outline pictures of folder rows: closed while the row is collapsed, open otherwise.
inline constexpr int32_t kClosedFolderPicture = 124;
inline constexpr int32_t kOpenFolderPicture = 135;

// The open snippet databases of gConnectionMDBs as the dialogs show them: the main database
// first (when it is open), then the others in the collection's order; never the personal one.
// None without gConnectionMDBs.
std::vector<std::shared_ptr<cConnectionMDB>> ShownSnippetDatabases();

// A tree on the database, ready for use (its Connection, then its TableName "Tree"), added to
// trees under the database's connection name.
std::shared_ptr<CSQLTree> AddSnippetTree(CSQLTrees& trees, const cConnectionMDB& database);

}  // namespace zazav
