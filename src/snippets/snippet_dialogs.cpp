#include "snippets/snippet_dialogs.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

#include "platform/forms/form.h"
#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"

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

bool AskDeleteNode(const std::string& text) {
  return vb::person().MsgBox("Are you sure to delete folder '" + text + "' and subfolders?",
                             vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2,
                             vb::App::Title()) == vb::vbYes;
}

void RemoveNodeRows(forms::OutlineGrid& grid, int32_t row) {
  const int16_t level = grid.RowOutlineLevel(row);
  grid.RemoveItem(row);
  while (row < grid.Rows() && grid.RowOutlineLevel(row) > level)
    grid.RemoveItem(row);
}

std::string RowNameTooltip(forms::OutlineGrid& grid, int32_t row, double extraTwips) {
  const std::string text = grid.TextMatrix(row, 0);
  QFont font = grid.Font().ToQFont();
  font.setBold(grid.CellFontBold(row, 0));
  const double textTwips =
      QFontMetricsF(font).horizontalAdvance(QString::fromStdString(vb::AnsiToUtf8(text))) *
      forms::TwipsPerUnit(forms::vbPixels, true);
  const double needed =
      std::nearbyint((grid.RowOutlineLevel(row) + 2) * 195.0 + textTwips + extraTwips);
  return needed > grid.ColWidth(0) ? text : "";
}

std::shared_ptr<CSQLTree> AddSnippetTree(CSQLTrees& trees, const cConnectionMDB& database) {
  auto tree = std::make_shared<CSQLTree>();
  tree->Connection(database.mConnectMDB());
  tree->TableName("Tree");  // after the connection: it prepares the statements on it
  trees.Add(tree, database.NameConnect());
  return tree;
}

}  // namespace zazav
