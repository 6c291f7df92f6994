#include "snippets/snippet_dialogs.h"

namespace zazav {

std::vector<std::shared_ptr<cConnectionMDB>> ShownSnippetDatabases() {
  std::vector<std::shared_ptr<cConnectionMDB>> shown;
  if (!gConnectionMDBs) return shown;
  const auto all = gConnectionMDBs->NewEnum();
  for (const auto& db : all)
    if (db->NameConnect() == cConnectionMDB::kMain) shown.push_back(db);
  for (const auto& db : all)
    if (db->NameConnect() != cConnectionMDB::kMain &&
        db->NameConnect() != cConnectionMDB::kPersonal)
      shown.push_back(db);
  return shown;
}

void ShowFolderState(forms::OutlineGrid& grid, int32_t row) {
  if (row < 0) return;
  grid.SetCellPicture(row, 0,
                      grid.IsCollapsed(row) == forms::flexOutlineCollapsed ? kClosedFolderPicture
                                                                           : kOpenFolderPicture);
}

std::shared_ptr<CSQLTree> AddSnippetTree(CSQLTrees& trees, const cConnectionMDB& database) {
  auto tree = std::make_shared<CSQLTree>();
  tree->Connection(database.mConnectMDB());
  tree->TableName("Tree");  // after the connection: it prepares the statements on it
  trees.Add(tree, database.NameConnect());
  return tree;
}

}  // namespace zazav
