/*
 * Binds an OutlineGrid to an ADO recordset through RecordsetSource and checks that edits made in
 * the grid reach the database file. The table is first written directly with SQLite into a file
 * that the Connection then opens through its Data Source property. The grid is bound to a
 * client-side static recordset opened with optimistic locking. The grid shows a header row above
 * the records, with the fields starting at column 1. Edits go into the recordset and reach the
 * file through Update.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/forms/form.h"
#include "platform/forms/outline_grid.h"
#include "runtime/recordset_source.h"
#include "test_support.h"

namespace {

class frmRules : public forms::Form {
 public:
  frmRules() : Form("frmRules") {}
  forms::OutlineGrid VSFFormatLines{*this, "VSFFormatLines"};
};

// The rule table of the formatter, bound as its dialog binds it.
TEST(RecordsetSource, AGridBoundToARecordsetEditsItsRecords) {
  zazav::test::TempDir dir;
  const std::string path = (dir.path() / "Personal.MDB").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE FormatText (KeyWords TEXT, Enabled BOOLEAN, Before INTEGER, "
                         "After INTEGER);"
                         "INSERT INTO FormatText VALUES ('If', 1, 1, 0), ('For', 0, 0, 2);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto cn = std::make_shared<ado::Connection>();
  cn->Provider("Microsoft.Jet.OLEDB.4.0");
  cn->Properties("Data Source").Value(vb::Variant(path));
  cn->CursorLocation(ado::adUseClient);
  cn->Open("", "", "", -1);
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open("SELECT FormatText.* FROM FormatText", cn, ado::adOpenStatic, ado::adLockOptimistic, -1);

  frmRules f;
  auto& g = f.VSFFormatLines;
  g.SetEditable(forms::flexEDKbdMouse);
  g.BindTo(std::make_shared<zazav::RecordsetSource>(rs));
  // Two records plus the header row make 3 rows; fields begin at column 1, so cell (0,1) holds the
  // first field's name.
  ASSERT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextMatrix(0, 1), "KeyWords");
  EXPECT_EQ(g.TextMatrix(2, 1), "For");
  // The BOOLEAN value stored as 1 for "If" reads as a Variant true.
  EXPECT_EQ(g.CellValue(1, 2), vb::Variant(true));
  EXPECT_EQ(g.TextMatrix(2, 4), "2");

  EXPECT_TRUE(g.UserEdit(2, 3, "3"));  // Before of "For"
  // The check box turns the stored 0 of "For" into true.
  EXPECT_TRUE(g.UserToggleCheck(2, 2));
  // Update writes the pending edits and Requery reads the table again, so the checks below see the
  // file's contents, not the grid's copy; they expect the last record to be "For".
  rs->Update();
  rs->Requery();
  rs->MoveLast();
  EXPECT_EQ(rs->Fields("Before").Value(), vb::Variant(int32_t{3}));
  EXPECT_EQ(rs->Fields("Enabled").Value(), vb::Variant(true));
  rs->Close();
  cn->Close();
}

}  // namespace
