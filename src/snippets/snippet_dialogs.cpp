/*
 * Implements what the snippet dialogs share: the open databases they list and their order, why a
 * change to one is refused and the warning that says so, and outline-grid helpers for folder
 * pictures, subtree removal, name tooltips and tree setup. Each refusal check starts from
 * WhyNoSnippetDatabase, which starts from ShownSnippetDatabases.
 */
#include "snippets/snippet_dialogs.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

#include "common/connect_reestr.h"
#include "common/warnings.h"
#include "platform/ado/connection.h"
#include "platform/forms/form.h"
#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"

namespace zazav {

std::vector<std::shared_ptr<cConnectionMDB>> ShownSnippetDatabases() {
  std::vector<std::shared_ptr<cConnectionMDB>> shown;
  if (!gConnectionMDBs) return shown;
  // Two passes over one enumeration put the main database first wherever it sits; the second pass
  // skips it so it is not listed twice, and neither pass adds the personal one.
  const auto all = gConnectionMDBs->NewEnum();
  for (const auto& db : all)
    if (db->NameConnect() == cConnectionMDB::kMain) shown.push_back(db);
  for (const auto& db : all)
    if (db->NameConnect() != cConnectionMDB::kMain &&
        db->NameConnect() != cConnectionMDB::kPersonal)
      shown.push_back(db);
  return shown;
}

std::string WhyNoSnippetDatabase() {
  if (!ShownSnippetDatabases().empty()) return "";
  std::string file;
  if (gConnectReestr) {
    const vb::Variant list = gConnectReestr->GetAllConnect();
    if (list.IsArray()) {
      const vb::Array& a = list.GetArray();
      // Column 0 holds the connection name and column 1 the file; a later matching row overwrites
      // an earlier one.
      for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i)
        if (vb::SameText(vb::TextOf(a(i, 0)), cConnectionMDB::kMain)) file = vb::TextOf(a(i, 1));
    }
  }
  if (file.empty()) return "No snippet database is registered.";
  // The database layer names the file and says what keeps it closed (read-only, missing,
  // damaged), as it did at start-up; it is asked again, since the file may have changed since.
  std::string why;
  // A fresh Jet connection gives the current reason as its error description; if the file opens,
  // it is closed at once and no reason is taken from it.
  OnErrorGoTo(
      [&] {
        ado::Connection connection;
        connection.Provider("Microsoft.Jet.OLEDB.4.0");
        connection.Properties("Data Source").Value(vb::Variant(file));
        connection.Open("", "", "", -1);
        connection.Close();
      },
      [&](const vb::VbError& e) { why = e.Description(); });
  if (!why.empty()) return why;
  return "The database '" + file + "' was not opened at start-up.";
}

std::string WhyUnchangeable(const std::string& nameConnect) {
  if (std::string why = WhyNoSnippetDatabase(); !why.empty()) return why;
  for (const auto& database : ShownSnippetDatabases())
    if (vb::SameText(database->NameConnect(), nameConnect)) return database->ReadOnly();
  return "";
}

namespace {
bool Refused(const std::string& why) {
  if (why.empty()) return false;
  mFunctions::myBreak(25, why, "", "");
  return true;
}
}  // namespace

bool RefusedChange(const std::string& nameConnect) {
  return Refused(WhyUnchangeable(nameConnect));
}

bool RefusedWithoutChangeableSnippetDatabase() {
  std::string why = WhyNoSnippetDatabase();
  // One writable database allows the change. With none shown, why already holds the no-database
  // text; otherwise it keeps the first read-only database's reason.
  for (const auto& database : ShownSnippetDatabases()) {
    if (database->ReadOnly().empty()) return false;
    if (why.empty()) why = database->ReadOnly();
  }
  return Refused(why);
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
  // Each removal shifts the next row into the same index, so row is tested again until the end or
  // a row no deeper than the removed one.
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
  // The indent is 195 twips per outline level plus two: a level-1 row whose name measures 1200
  // twips needs 3*195 + 1200 = 1785, so a 1500-twip column gets the tooltip.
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
