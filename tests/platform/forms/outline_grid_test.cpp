#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms_mouse.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/panels.h"
#include "platform/forms/pictures.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"

using namespace forms;

namespace {

class frmGrid : public Form {
 public:
  frmGrid() : Form("frmGrid") {
    fgTree.AfterCollapse += [this](int32_t row, int16_t state) {
      log.push_back("AfterCollapse " + std::to_string(row) + " " + std::to_string(state));
    };
    fgTree.AfterSelChange += [this](int32_t, int32_t, int32_t r, int32_t c) {
      log.push_back("AfterSelChange " + std::to_string(r) + "," + std::to_string(c));
    };
    fgTree.BeforeEdit += [this](int32_t row, int32_t col, bool& cancel) {
      log.push_back("BeforeEdit " + std::to_string(row) + "," + std::to_string(col));
      cancel = col != 1;  // only the check column
    };
    fgTree.AfterEdit += [this](int32_t row, int32_t col) {
      log.push_back("AfterEdit " + std::to_string(row) + "," + std::to_string(col));
    };
    btmMoveDown.Click += [this] { log.push_back("btmMoveDown_Click"); };
    btmOK.Click += [this] { log.push_back("btmOK_Click"); };
  }
  OutlineGrid fgTree{*this, "fgTree"};
  DropDownButton btmMoveDown{*this, "btmMoveDown"};  // a toolbar button
  CommandButton btmOK{*this, "btmOK"};
  std::vector<std::string> log;

 protected:
  void Design() override {
    fgTree.Move(0, 600, 6000, 4000);
    btmMoveDown.Move(0, 0, 375, 360);
    btmOK.Move(600, 0, 1200, 360);
  }
  void Form_Unload(int16_t&) override { log.push_back("Form_Unload"); }
};

// The explorer's shape: project 0, folders 1, components 2, procedures 3, with one plain row.
struct RowSpec {
  const char* text;
  int16_t level;
  bool node;
};
const std::vector<RowSpec> kTree = {
    {"Project1", 0, true},    {"Forms", 1, true},    {"Form1", 2, true},   {"Load [Ctl]", 3, true},
    {"Click [Ctl]", 3, true}, {"Modules", 1, true},  {"Module1", 2, true}, {"Main [Proc]", 3, true},
    {"note", 3, false},       {"Project2", 0, true},
};

// Every picture a red square while it lives.
struct RedPictures {
  RedPictures() {
    SetPictureProvider([](int32_t) {
      QPixmap p(16, 16);
      p.fill(Qt::red);
      return p;
    });
  }
  ~RedPictures() { SetPictureProvider(nullptr); }
};

class OutlineGridTest : public ::testing::Test {
 protected:
  void SetUp() override { FillTree(); }
  void FillTree() {
    auto& g = f.fgTree;
    g.SetRows(0);
    g.SetCols(2);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    for (const auto& r : kTree) {
      g.AddItem(r.text);
      const int32_t row = g.Rows() - 1;
      g.SetRowOutlineLevel(row, r.level);
      g.SetIsSubtotal(row, r.node);
      g.SetCellData(row, 0, std::string("key ") + r.text);
      g.SetRowData(row, static_cast<int32_t>(r.level == 0 ? 2 : 0));
    }
    g.SetCellFontBold(0, 0, true);
    g.SetCellPicture(0, 0, 130);
    f.log.clear();
  }
  frmGrid f;
};

TEST_F(OutlineGridTest, NodeRowsFollowTheLevels) {
  auto& g = f.fgTree;
  struct Case {
    int32_t row;
    int16_t which;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {3, flexNTParent, 2},
      {2, flexNTParent, 1},
      {0, flexNTParent, -1},
      {3, flexNTRoot, 0},
      {9, flexNTRoot, 9},
      {0, flexNTFirstChild, 1},
      {0, flexNTLastChild, 5},
      {2, flexNTLastChild, 4},
      {3, flexNTNextSibling, 4},
      {4, flexNTNextSibling, -1},
      {4, flexNTPreviousSibling, 3},
      {0, flexNTNextSibling, 9},
      {5, flexNTFirstSibling, 1},
      {1, flexNTLastSibling, 5},
      {8, flexNTParent, 6},
      {7, flexNTFirstChild, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(g.GetNodeRow(c.row, c.which), c.expected) << "row " << c.row << " which " << c.which;
}

TEST_F(OutlineGridTest, OutlineLevelCollapsesDeeperNodes) {
  auto& g = f.fgTree;
  g.Outline(1);  // projects open, folders closed
  std::vector<int32_t> visible;
  for (int32_t r = 0; r < g.Rows(); ++r)
    if (g.RowIsVisible(r)) visible.push_back(r);
  EXPECT_THAT(visible, ::testing::ElementsAre(0, 1, 5, 9));
  EXPECT_EQ(g.IsCollapsed(0), flexOutlineExpanded);
  EXPECT_EQ(g.IsCollapsed(1), flexOutlineCollapsed);
  EXPECT_EQ(g.IsCollapsed(2), flexOutlineCollapsed);
  EXPECT_TRUE(f.log.empty());  // an outline level raises nothing

  g.Outline(0);
  visible.clear();
  for (int32_t r = 0; r < g.Rows(); ++r)
    if (g.RowIsVisible(r)) visible.push_back(r);
  EXPECT_THAT(visible, ::testing::ElementsAre(0, 9));

  g.Outline(100);
  for (int32_t r = 0; r < g.Rows(); ++r)
    EXPECT_TRUE(g.RowIsVisible(r)) << r;
}

TEST_F(OutlineGridTest, CollapsingANodeHidesItsSubtreeAndRaisesAfterCollapse) {
  auto& g = f.fgTree;
  g.UserToggleNode(2);  // the user closes Form1
  EXPECT_THAT(f.log, ::testing::ElementsAre("AfterCollapse 2 2"));
  EXPECT_FALSE(g.RowIsVisible(3));
  EXPECT_FALSE(g.RowIsVisible(4));
  EXPECT_TRUE(g.RowIsVisible(5));
  g.SetIsCollapsed(2, flexOutlineCollapsed);  // unchanged: nothing
  EXPECT_EQ(f.log.size(), 1u);
  g.SetIsCollapsed(6, flexOutlineSubtotals);  // only the plain row below goes
  EXPECT_TRUE(g.RowIsVisible(7));
  EXPECT_FALSE(g.RowIsVisible(8));
}

TEST_F(OutlineGridTest, CellsCarryDataPicturesAndBold) {
  auto& g = f.fgTree;
  EXPECT_EQ(g.TextMatrix(6, 0), "Module1");
  EXPECT_EQ(g.CellData(6, 0), vb::Variant("key Module1"));
  EXPECT_EQ(g.RowData(0), vb::Variant(int32_t{2}));
  EXPECT_TRUE(g.CellFontBold(0, 0));
  EXPECT_FALSE(g.CellFontBold(1, 0));
  EXPECT_EQ(g.CellPicture(0, 0), 130);
  EXPECT_THROW(g.TextMatrix(10, 0), vb::VbError);
  g.SetRow(3);
  EXPECT_THAT(f.log, ::testing::ElementsAre("AfterSelChange 3,1"));  // the column stays
  g.SetRow(3);
  EXPECT_EQ(f.log.size(), 1u);
}

TEST_F(OutlineGridTest, CheckCellsEditThroughBeforeAndAfterEdit) {
  auto& g = f.fgTree;
  g.SetColDataType(1, flexDTBoolean);
  g.SetEditable(flexEDKbdMouse);
  g.SetTextMatrix(6, 1, "False");
  EXPECT_EQ(g.CellValue(6, 1), vb::Variant(false));
  EXPECT_TRUE(g.CellValue(5, 1).IsEmpty());
  EXPECT_TRUE(g.UserToggleCheck(6, 1));
  EXPECT_EQ(g.CellValue(6, 1), vb::Variant(true));
  EXPECT_FALSE(g.UserEdit(6, 0, "Renamed"));  // refused by BeforeEdit
  EXPECT_EQ(g.TextMatrix(6, 0), "Module1");
  EXPECT_THAT(f.log, ::testing::ElementsAre("BeforeEdit 6,1", "AfterEdit 6,1", "BeforeEdit 6,0"));
}

TEST_F(OutlineGridTest, TheSpaceKeyTogglesTheCurrentCheckCellAsAClickDoes) {
  auto& g = f.fgTree;
  g.SetColDataType(1, flexDTBoolean);
  g.SetEditable(flexEDKbdMouse);
  g.SetTextMatrix(6, 1, "False");
  f.Show();
  g.Select(6, 1);
  f.log.clear();
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(g.Widget(), &space);
  EXPECT_EQ(g.CellValue(6, 1), vb::Variant(true));
  EXPECT_THAT(f.log, ::testing::ElementsAre("BeforeEdit 6,1", "AfterEdit 6,1"));
  // On a text cell the key toggles nothing.
  g.Select(6, 0);
  QApplication::sendEvent(g.Widget(), &space);
  EXPECT_EQ(g.CellValue(6, 1), vb::Variant(true));
  EXPECT_EQ(g.TextMatrix(6, 0), "Module1");
  f.Unload();
}

TEST_F(OutlineGridTest, ThePointerRaisesMouseMove) {
  auto& g = f.fgTree;
  std::vector<std::string> moves;
  g.MouseMove += [&](int16_t, int16_t, float x, float y) {
    moves.push_back(std::to_string(g.MouseRow()) + "@" + std::to_string(int(x)) + "," +
                    std::to_string(int(y)));
  };
  g.UserPoint(3, 0, 150, 45);
  g.UserPoint(-1, -1);
  EXPECT_THAT(moves, ::testing::ElementsAre("3@150,45", "-1@0,0"));
}

// After each change a grid that has sized its columns before sizes them as a grid measuring its
// cells for the first time does, and every text fits; a bold cell is measured in bold.
TEST_F(OutlineGridTest, AutoSizeAfterChangesSizesAsAFreshGrid) {
  auto& g = f.fgTree;
  const auto freshWidths = [&] {
    frmGrid fresh;
    auto& h = fresh.fgTree;
    h.SetRows(0);
    h.SetCols(g.Cols());
    h.SetFixedRows(0);
    h.SetFixedCols(0);
    h.Font().SetSize(g.Font().Size());
    for (int32_t r = 0; r < g.Rows(); ++r) {
      h.AddItem(g.TextMatrix(r, 0) + "\t" + g.TextMatrix(r, 1));
      h.SetRowOutlineLevel(r, g.RowOutlineLevel(r));
      h.SetIsSubtotal(r, g.IsSubtotal(r));
      for (int32_t c = 0; c < g.Cols(); ++c) {
        h.SetCellFontBold(r, c, g.CellFontBold(r, c));
        h.SetCellPicture(r, c, g.CellPicture(r, c));
      }
    }
    h.AutoSize(0, h.Cols() - 1);
    return std::vector<int32_t>{h.ColWidth(0), h.ColWidth(1)};
  };
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"unchanged", [] {}},
      {"a longer text",
       [&] { g.SetTextMatrix(4, 0, "Click [Ctl] of a control with a long name"); }},
      {"that text shorter again", [&] { g.SetTextMatrix(4, 0, "Click [Ctl]"); }},
      {"the widest text made bold",
       [&] {
         g.SetTextMatrix(9, 0, "Project2 with a name longer than the rest");
         g.SetCellFontBold(9, 0, true);
       }},
      {"a row put in at the top", [&] { g.AddItem("Inserted above the others\tand a note", 0); }},
      {"that row taken out", [&] { g.RemoveItem(0); }},
      {"a larger font", [&] { g.Font().SetSize(g.Font().Size() + 6); }},
  };
  g.AutoSize(0, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    g.AutoSize(0, 1);
    EXPECT_THAT((std::vector<int32_t>{g.ColWidth(0), g.ColWidth(1)}),
                ::testing::ElementsAreArray(freshWidths()));
    // Every text fits its column, a bold one in bold.
    for (int32_t r = 0; r < g.Rows(); ++r)
      EXPECT_LT(g.CellTextWidth(r, 0), g.ColWidth(0)) << "row " << r;
  }
  // The widest text takes less room once it is no longer bold.
  const int32_t boldWidth = g.ColWidth(0);
  g.SetCellFontBold(9, 0, false);
  g.AutoSize(0, 1);
  EXPECT_LT(g.ColWidth(0), boldWidth);
}

TEST_F(OutlineGridTest, EditCellOpensTheEditorThroughBeforeEdit) {
  auto& g = f.fgTree;
  f.Show();
  g.SetRow(6);
  g.SetCol(0);
  f.log.clear();
  g.EditCell();  // even though the grid is not editable by the user
  EXPECT_THAT(f.log, ::testing::ElementsAre("BeforeEdit 6,0"));
  f.Unload();
}

// EditCell right after a change, as an add does (a row inserted and made current), opens the
// editor with the whole text selected, as a tree's label edit does; the event loop that runs
// before the first key keeps it so.
TEST_F(OutlineGridTest, EditCellAfterAChangeStartsWithTheWholeTextSelected) {
  auto& g = f.fgTree;
  g.BeforeEdit.Clear();
  f.Show();
  QApplication::processEvents();
  g.AddItem("New Folder");
  const int32_t row = g.Rows() - 1;
  g.Select(row, 0);
  g.EditCell();
  QApplication::processEvents();
  auto* view = qobject_cast<QTableView*>(g.Widget());
  ASSERT_TRUE(view);
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->model()->index(row, 0)));
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->selectedText().toStdString(), "New Folder");
  f.Unload();
}

// The person's in-place editor starts from the cell's own text, and what is typed goes through
// ValidateEdit and AfterEdit into the cell; a refused or unchanged text leaves the cell as it was.
TEST_F(OutlineGridTest, TheViewsEditorEditsTheCellsOwnText) {
  auto& g = f.fgTree;
  g.BeforeEdit.Clear();
  bool refuse = false;
  g.ValidateEdit += [&](int32_t, int32_t, const std::string& text, bool& refused) {
    f.log.push_back("ValidateEdit " + text);
    refused = refuse;
  };
  g.SetEditable(flexEDKbdMouse);
  f.Show();
  auto* view = qobject_cast<QTableView*>(g.Widget());
  ASSERT_TRUE(view);
  struct Case {
    const char* typed;
    bool refused;
    const char* stored;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"Module9", false, "Module9", {"ValidateEdit Module9", "AfterEdit 6,0"}},
      {"Other", true, "Module9", {"ValidateEdit Other"}},
      {"Module9", false, "Module9", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    refuse = c.refused;
    g.Select(6, 0);  // Module1, a node row
    QApplication::processEvents();
    const std::string before = g.TextMatrix(6, 0);
    f.log.clear();
    g.EditCell();
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text().toStdString(), before);
    editor->setText(c.typed);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(g.TextMatrix(6, 0), c.stored);
    EXPECT_EQ(f.log, c.log);
    EXPECT_EQ(view->model()->index(6, 0).data().toString().toStdString(), c.stored);
    // The closed editor goes, so the next case finds only its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->findChild<QLineEdit*>());
  }
  f.Unload();
}

// The view shows the grid once the posted update has run: texts, bold and plain fonts,
// pictures, check boxes and hidden rows, also after cells change back.
// Widths of plain text are added up per character; other text is measured whole. Both must fit
// the text: a column sized to the widest cell, deeper rows of the outline column wider still.
TEST_F(OutlineGridTest, AutoSizeFitsTheWidestCellOfEachColumn) {
  auto& g = f.fgTree;
  const QFontMetrics fm(g.Font().ToQFont());
  const auto sized = [&](int32_t col) {
    g.AutoSize(col);
    return g.ColWidth(col) / kTwipsPerPixel;
  };
  const std::string plain(40, 'E');
  const std::string accented(40, '\xC9');  // É in Windows-1252: the same glyph width as E
  g.SetTextMatrix(8, 1, plain);
  const int plainWidth = sized(1);
  EXPECT_GE(plainWidth, fm.horizontalAdvance(QString(40, QChar('E'))));
  EXPECT_LE(plainWidth, fm.horizontalAdvance(QString(40, QChar('E'))) + 12);
  g.SetTextMatrix(8, 1, accented);
  EXPECT_NEAR(sized(1), plainWidth, 4);
  g.SetTextMatrix(8, 1, plain + "W");
  EXPECT_GT(sized(1), plainWidth);

  g.SetTextMatrix(9, 0, plain);  // a row of level 0
  const int topLevel = sized(0);
  g.SetRowOutlineLevel(9, 3);
  EXPECT_GT(sized(0), topLevel);
}

// An extended last column reaches the right edge of the grid's client area, beside the vertical
// scroll bar once the rows overflow; the columns before it keep their widths, ColWidth answers
// what was set, and without the setting the last column is drawn at its own width again.
TEST_F(OutlineGridTest, AnExtendedLastColumnFillsTheClientAreaBesideTheScrollBar) {
  auto& g = f.fgTree;
  f.Show();
  g.SetColWidth(0, 1500);
  g.SetColWidth(1, 900);
  g.SetExtendLastCol(true);
  QTableView* view = zazav::test::DrawnGrid(g);
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    // The grid's update, the view's layout of it, then the viewport beside a new scroll bar.
    for (int pass = 0; pass < 3; ++pass)
      QApplication::processEvents();
    EXPECT_EQ(view->columnViewportPosition(1) + view->columnWidth(1), view->viewport()->width());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_EQ(view->columnWidth(0), TwipsToPixels(1500));
    EXPECT_EQ(g.ColWidth(1), 900);
  };
  check("rows within the grid");
  EXPECT_FALSE(view->verticalScrollBar()->isVisible());
  for (int i = 0; i < 40; ++i)
    g.AddItem("more\tmore");
  check("more rows than the grid shows");
  EXPECT_TRUE(view->verticalScrollBar()->isVisible());
  g.SetExtendLastCol(false);
  QApplication::processEvents();
  EXPECT_EQ(view->columnWidth(1), TwipsToPixels(900));
}

TEST_F(OutlineGridTest, TheViewShowsTheCellsAfterEachUpdate) {
  auto& g = f.fgTree;
  auto* view = qobject_cast<QTableView*>(g.Widget());
  ASSERT_TRUE(view);
  const QAbstractItemModel* model = view->model();
  const RedPictures pictures;
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    QApplication::processEvents();
    ASSERT_EQ(model->rowCount(), g.Rows());
    ASSERT_EQ(model->columnCount(), g.Cols());
    for (int32_t r = 0; r < g.Rows(); ++r) {
      EXPECT_EQ(view->isRowHidden(r), !g.RowIsVisible(r)) << "row " << r;
      for (int32_t c = 0; c < g.Cols(); ++c) {
        const QModelIndex it = model->index(r, c);
        ASSERT_TRUE(it.isValid()) << r << "," << c;
        std::string text = g.TextMatrix(r, c);
        if (g.ColDataType(c) == flexDTBoolean && !text.empty()) {
          EXPECT_EQ(it.data(Qt::CheckStateRole).toInt(),
                    g.CellValue(r, c) == vb::Variant(true) ? Qt::Checked : Qt::Unchecked);
          text.clear();
        } else {
          EXPECT_FALSE(it.data(Qt::CheckStateRole).isValid()) << r << "," << c;
        }
        EXPECT_EQ(it.data(Qt::DisplayRole).toString().toStdString(), text) << r << "," << c;
        // What the view draws the cell with: the cell's own font, or the table's.
        const QFont drawn =
            it.data(Qt::FontRole).isValid() ? it.data(Qt::FontRole).value<QFont>() : view->font();
        EXPECT_EQ(drawn.bold(), g.CellFontBold(r, c)) << r << "," << c;
        EXPECT_EQ(!it.data(Qt::DecorationRole).value<QIcon>().isNull(), g.CellPicture(r, c) != 0)
            << r << "," << c;
      }
    }
  };
  g.SetTextMatrix(2, 1, "note");
  check("loaded");
  g.SetCellFontBold(0, 0, false);
  g.SetCellFontBold(3, 1, true);
  g.SetCellPicture(0, 0, 0);
  g.SetCellPicture(4, 1, 130);
  g.SetTextMatrix(2, 1, "");
  g.SetIsCollapsed(1, flexOutlineCollapsed);
  g.SetColDataType(1, flexDTBoolean);
  g.SetTextMatrix(6, 1, "True");
  check("changed");
  g.SetIsCollapsed(1, flexOutlineExpanded);
  g.SetCellFontBold(3, 1, false);
  g.SetTextMatrix(6, 1, "False");
  check("changed back");
}

// A cell's picture is drawn where its picture alignment puts it, on the left or the right, at
// the top or the bottom of a tall row.
TEST_F(OutlineGridTest, PicturesSitWhereTheirAlignmentPutsThem) {
  auto& g = f.fgTree;
  const RedPictures pictures;
  EXPECT_EQ(g.CellPictureAlignment(1, 0), flexPicAlignLeftCenter);
  EXPECT_THROW(g.SetCellPictureAlignment(1, 0, 11), vb::VbError);
  EXPECT_THROW(g.SetCellPictureAlignment(1, 0, -1), vb::VbError);
  g.SetCellPicture(1, 0, 130);
  g.SetRowHeight(1, PixelsToTwips(80));
  g.SetColWidth(0, PixelsToTwips(300));
  f.Show();
  auto* view = qobject_cast<QTableView*>(g.Widget());
  ASSERT_TRUE(view);
  view->resize(500, 400);
  struct Case {
    int16_t alignment;
    bool right, bottom;
  };
  const std::vector<Case> cases = {{flexPicAlignLeftTop, false, false},
                                   {flexPicAlignLeftBottom, false, true},
                                   {flexPicAlignRightTop, true, false},
                                   {flexPicAlignRightBottom, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    g.SetCellPictureAlignment(1, 0, c.alignment);
    EXPECT_EQ(g.CellPictureAlignment(1, 0), c.alignment);
    QApplication::processEvents();
    const QRect cell = view->visualRect(view->model()->index(1, 0));
    ASSERT_TRUE(cell.isValid());
    const QImage image = view->viewport()->grab(cell).toImage();
    QRect red;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(Qt::red)) red |= QRect(x, y, 1, 1);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_EQ(red.center().x() > image.width() / 2, c.right) << red.center().x();
    EXPECT_EQ(red.center().y() > image.height() / 2, c.bottom) << red.center().y();
  }
  f.Unload();
}

// The outline column is drawn indented by level: each row's picture starts 16 pixels further in
// per level, and a node mark is drawn in the place before it only on the rows with children.
TEST_F(OutlineGridTest, TheOutlineIsIndentedByLevelWithMarksOnlyOnRowsWithChildren) {
  auto& g = f.fgTree;
  const RedPictures pictures;
  for (int32_t r = 0; r < g.Rows(); ++r)
    g.SetCellPicture(r, 0, 130);
  g.SetColWidth(0, PixelsToTwips(300));
  g.Select(0, 1);  // no highlighted cell in the outline column
  f.Show();
  QTableView* view = zazav::test::DrawnGrid(g);
  const std::vector<int32_t> withChildren = {0, 1, 2, 5, 6};
  int firstPictureLeft = -1;
  for (int32_t r = 0; r < g.Rows(); ++r) {
    SCOPED_TRACE(g.TextMatrix(r, 0));
    const QImage image =
        view->viewport()->grab(view->visualRect(view->model()->index(r, 0))).toImage();
    int pictureLeft = -1;
    for (int x = 0; x < image.width() && pictureLeft < 0; ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == QColor(Qt::red)) {
          pictureLeft = x;
          break;
        }
    const int level = g.RowOutlineLevel(r);
    ASSERT_GE(pictureLeft, 16 * (level + 1));
    if (firstPictureLeft < 0) firstPictureLeft = pictureLeft;  // row 0, level 0
    EXPECT_EQ(pictureLeft - 16 * level, firstPictureLeft);
    int drawn = 0;  // pixels of the mark's place that differ from the cell's background
    for (int x = 16 * level; x < 16 * (level + 1); ++x)
      for (int y = 0; y < image.height(); ++y)
        drawn += image.pixelColor(x, y) != image.pixelColor(0, 0);
    const bool hasChildren =
        std::find(withChildren.begin(), withChildren.end(), r) != withChildren.end();
    EXPECT_EQ(drawn > 0, hasChildren) << drawn;
  }
  f.Unload();
}

// Only a press on the drawn mark opens or closes a node; a press on a name, at any level,
// selects its row. A row without children never collapses, whatever asks it to.
TEST_F(OutlineGridTest, OnlyThePressOnTheDrawnMarkOpensOrClosesANode) {
  auto& g = f.fgTree;
  g.SetColWidth(0, PixelsToTwips(300));
  f.Show();
  struct Case {
    const char* what;
    int32_t row;
    bool onMark;
    std::vector<std::string> collapses;  // none: the press selects the row
    int16_t state;
  };
  const std::vector<Case> cases = {
      {"the name of a level-2 node", 2, false, {}, flexOutlineExpanded},
      {"its mark", 2, true, {"AfterCollapse 2 2"}, flexOutlineCollapsed},
      {"its mark again", 2, true, {"AfterCollapse 2 0"}, flexOutlineExpanded},
      {"the name of a level-3 node", 7, false, {}, flexOutlineExpanded},
      {"the mark's place of a node without children", 4, true, {}, flexOutlineExpanded},
      {"the mark's place of a top node without children", 9, true, {}, flexOutlineExpanded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.Select(0, 1);
    f.log.clear();
    if (c.onMark)
      zazav::test::PressNodeMark(g, c.row);
    else
      zazav::test::PressName(g, c.row);
    std::vector<std::string> collapses;
    for (const auto& line : f.log)
      if (line.rfind("AfterCollapse", 0) == 0) collapses.push_back(line);
    EXPECT_EQ(collapses, c.collapses);
    EXPECT_EQ(g.IsCollapsed(c.row), c.state);
    if (c.collapses.empty()) {
      EXPECT_EQ(g.Row(), c.row);
    }
  }
  f.log.clear();
  g.UserToggleNode(4);
  g.SetIsCollapsed(4, flexOutlineCollapsed);
  g.Outline(0);
  EXPECT_EQ(g.IsCollapsed(4), flexOutlineExpanded);
  EXPECT_EQ(g.IsCollapsed(9), flexOutlineExpanded);
  EXPECT_EQ(g.IsCollapsed(0), flexOutlineCollapsed);
  EXPECT_TRUE(f.log.empty());
  f.Unload();
}

// BeforeEdit comes when an edit is about to begin (a double click, F2, a typed key, EditCell),
// never for the current cell moving, about which Qt asks the view each time: a handler that
// refuses an edit with a box must not show it for a mere click on a row.
TEST_F(OutlineGridTest, OnlyAnEditAboutToBeginRaisesBeforeEdit) {
  auto& g = f.fgTree;
  g.SetEditable(flexEDKbdMouse);
  g.SetColWidth(0, PixelsToTwips(300));
  f.Show();
  QTableView* view = zazav::test::DrawnGrid(g);
  struct Case {
    const char* what;
    std::function<void()> act;
    bool edits;
  };
  const std::vector<Case> cases = {
      {"a click on a row's name", [&] { zazav::test::PressName(g, 2); }, false},
      {"the Down key", [&] { QTest::keyClick(view, Qt::Key_Down); }, false},
      {"a row made current from code", [&] { g.Select(6, 0); }, false},
      {"F2", [&] { QTest::keyClick(view, Qt::Key_F2); }, true},
      {"a typed letter", [&] { QTest::keyClick(view, Qt::Key_X); }, true},
      {"a double click",
       [&] {
         const QPoint at = zazav::test::NamePoint(g, 7);
         zazav::test::ClickAt(view->viewport(), at);
         QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
       },
       true},
      {"EditCell", [&] { g.EditCell(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.log.clear();
    c.act();
    QApplication::processEvents();
    size_t edits = 0;
    for (const auto& line : f.log)
      edits += line.rfind("BeforeEdit", 0) == 0;
    EXPECT_EQ(edits, c.edits ? 1u : 0u);
  }
  f.Unload();
}

// A drop comes inside the drag's own loop (on X11 the source's QDrag::exec, which holds the
// pointer and waits for the drop's answer), and the handler may run a loop of its own. The grid
// answers Qt's drop at once, as a copy whatever the source proposes (a source told "moved"
// removes what it dragged), and only where the form handles OLEDragDrop. The handler runs on the
// next turn of the loop, its message box too, with the files and the row under the pointer taken
// at the drop, when the drag's data is gone. A form unloaded in between, even if loaded again,
// takes no drop.
TEST_F(OutlineGridTest, ADropRunsItsHandlerAfterQtsDropAsACopyWithWhatWasDropped) {
  auto person = std::make_shared<vb::ScriptedPerson>();
  vb::SetPerson(person);
  person->DefaultMsgBoxAnswer(vb::vbOK);
  auto& g = f.fgTree;
  bool insideQtsDrop = false;
  struct Handled {
    std::vector<std::string> files;
    int32_t row;
    std::optional<bool> boxInsideQtsDrop;  // none: no box came up
  };
  std::vector<Handled> handled;
  const auto handler = [&](const std::vector<std::string>& files) {
    handled.push_back({files, g.MouseRow(), std::nullopt});
    // The refusal the handler shows, a modal box.
    vb::person().MsgBox("File not found", vb::vbCritical, "Error");
  };
  person->OnMsgBox(
      [&](const vb::PersonEvent&) { handled.back().boxInsideQtsDrop = insideQtsDrop; });
  const std::string folder = "/tmp/drag-Ab12Cd/";
  const std::vector<QUrl> urls = {QUrl::fromLocalFile(QString::fromStdString(folder + "mMain.tmp")),
                                  QUrl::fromLocalFile(QString::fromStdString(folder + "Form1.frm")),
                                  QUrl("https://example.com/x.bas")};
  const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
  const std::function<void()> unload = [&] { f.Unload(); };
  const std::function<void()> reload = [&] {
    f.Unload();
    FillTree();
    f.Show();
  };
  struct Case {
    const char* what;
    Qt::DropActions offered;
    Qt::KeyboardModifiers keys;
    std::vector<QUrl> urls;
    std::function<void()> between;  // runs after the drop, before the next turn
    bool listened;                  // the form handles OLEDragDrop
    bool entered;                   // the drag taken over the grid (files of any kind)
    bool taken;                     // Qt's drop accepted, as a copy
    bool handled;
  };
  const std::vector<Case> cases = {
      {"copy proposed", copyOrMove, Qt::NoModifier, urls, nullptr, true, true, true, true},
      {"move proposed (Shift)", copyOrMove, Qt::ShiftModifier, urls, nullptr, true, true, true,
       true},
      {"only a move offered", Qt::MoveAction, {}, urls, nullptr, true, false, false, false},
      {"no local file", Qt::CopyAction, {}, {urls.back()}, nullptr, true, true, false, false},
      {"a form without OLEDragDrop", Qt::CopyAction, {}, urls, nullptr, false, false, false, false},
      {"the form unloaded in between", Qt::CopyAction, {}, urls, unload, true, true, true, false},
      {"the form reloaded in between", Qt::CopyAction, {}, urls, reload, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.OLEDragDrop.Clear();
    if (c.listened) g.OLEDragDrop += handler;
    f.Show();
    QTableView* view = zazav::test::DrawnGrid(g);
    ASSERT_TRUE(view);
    handled.clear();
    const QPoint at = view->visualRect(view->model()->index(2, 0)).center();
    auto* data = new QMimeData;  // the drag's, gone when the drag ends
    data->setUrls(QList<QUrl>(c.urls.begin(), c.urls.end()));
    QDragEnterEvent enter(at, c.offered, data, Qt::LeftButton, c.keys);
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.entered);
    QDropEvent drop(QPointF(at), c.offered, data, Qt::LeftButton, c.keys);
    insideQtsDrop = true;
    QApplication::sendEvent(view->viewport(), &drop);
    insideQtsDrop = false;
    // The answer the drag's source gets.
    EXPECT_EQ(drop.isAccepted(), c.taken);
    if (c.taken) {
      EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
      EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    }
    EXPECT_TRUE(handled.empty()) << "ran inside Qt's drop";
    delete data;
    if (c.between) c.between();
    QApplication::processEvents();
    ASSERT_EQ(handled.size(), c.handled ? 1u : 0u);
    if (c.handled) {
      EXPECT_EQ(handled[0].files,
                (std::vector<std::string>{folder + "mMain.tmp", folder + "Form1.frm"}));
      EXPECT_EQ(handled[0].row, 2);
      EXPECT_EQ(handled[0].boxInsideQtsDrop, std::optional<bool>(false));
    }
    f.Unload();
    FillTree();
  }
}

// What a person typed into the open editor is stored before a clicked button's command acts,
// a toolbar button that takes no focus included, and before the form's unload runs when its
// close box is clicked.
TEST_F(OutlineGridTest, AnOpenEditIsStoredBeforeAClickOrTheUnloadActs) {
  auto& g = f.fgTree;
  g.BeforeEdit.Clear();
  g.AfterEdit +=
      [&](int32_t row, int32_t col) { f.log.push_back("stored " + g.TextMatrix(row, col)); };
  g.SetEditable(flexEDKbdMouse);
  f.Show();
  QTableView* view = zazav::test::DrawnGrid(g);
  struct Case {
    const char* typed;
    std::function<void()> act;
    const char* acted;
  };
  const std::vector<Case> cases = {
      {"Module7", [&] { zazav::test::ClickControl(f.btmMoveDown); }, "btmMoveDown_Click"},
      {"Module8", [&] { zazav::test::ClickControl(f.btmOK); }, "btmOK_Click"},
      {"Module9", [&] { f.Window()->close(); }, "Form_Unload"},  // the close box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acted);
    g.Select(6, 0);
    QApplication::processEvents();
    f.log.clear();
    g.EditCell();
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(c.typed);
    c.act();
    EXPECT_EQ(f.log, (std::vector<std::string>{"AfterEdit 6,0", std::string("stored ") + c.typed,
                                               c.acted}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->findChild<QLineEdit*>());
  }
  EXPECT_FALSE(f.IsLoaded());
}

// A table in memory standing in for a recordset.
class Table : public GridDataSource {
 public:
  int32_t FieldCount() override { return 3; }
  std::string FieldName(int32_t f) override { return names[static_cast<size_t>(f)]; }
  int32_t RecordCount() override { return static_cast<int32_t>(rows.size()); }
  vb::Variant Value(int32_t r, int32_t f) override {
    return rows[static_cast<size_t>(r)][static_cast<size_t>(f)];
  }
  void SetValue(int32_t r, int32_t f, const vb::Variant& v) override {
    if (refuse) vb::Raise(3167, "Table", "Record is deleted.");
    rows[static_cast<size_t>(r)][static_cast<size_t>(f)] = v;
  }
  bool refuse = false;  // every edit fails, as on a record the source cannot reach
  std::vector<std::string> names{"KeyWords", "Enabled", "Before"};
  std::vector<std::vector<vb::Variant>> rows{
      {vb::Variant("If"), vb::Variant(true), vb::Variant(int32_t{1})},
      {vb::Variant("For"), vb::Variant(false), vb::Variant::Null()}};
};

// A grid the person can edit, bound to the table.
class OutlineGridBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    f.fgTree.SetEditable(flexEDKbdMouse);
    f.fgTree.BindTo(table);
  }
  frmGrid f;
  std::shared_ptr<Table> table = std::make_shared<Table>();
};

TEST_F(OutlineGridBinding, ShowsRecordsAndWritesEditsBack) {
  auto& g = f.fgTree;
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.Cols(), 4);  // the fixed column and three fields
  EXPECT_EQ(g.TextMatrix(0, 1), "KeyWords");
  EXPECT_EQ(g.TextMatrix(1, 1), "If");
  EXPECT_EQ(g.TextMatrix(1, 3), "1");
  EXPECT_EQ(g.TextMatrix(2, 3), "");  // Null
  EXPECT_EQ(g.CellValue(2, 2), vb::Variant(false));
  f.fgTree.BeforeEdit.Clear();
  EXPECT_TRUE(g.UserEdit(2, 3, "2"));
  EXPECT_EQ(table->rows[1][2], vb::Variant("2"));
  EXPECT_TRUE(g.UserToggleCheck(2, 2));
  EXPECT_EQ(table->rows[1][1], vb::Variant(true));
}

// An edit the source refuses fails with the source's error, and the cell keeps the text of the
// record: the grid never shows a value the record did not take.
TEST_F(OutlineGridBinding, AnEditTheSourceRefusesLeavesTheCellAsItWas) {
  auto& g = f.fgTree;
  g.BeforeEdit.Clear();
  std::vector<std::string> afterEdits;
  g.AfterEdit += [&](int32_t r, int32_t c) {
    afterEdits.push_back(std::to_string(r) + "," + std::to_string(c));
  };
  table->refuse = true;
  try {
    g.UserEdit(1, 1, "ElseIf");
    ADD_FAILURE() << "the refusal was not passed on";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), 3167);
  }
  EXPECT_EQ(g.TextMatrix(1, 1), "If");
  EXPECT_EQ(table->rows[0][0], vb::Variant("If"));
  EXPECT_TRUE(afterEdits.empty());
  table->refuse = false;
  EXPECT_TRUE(g.UserEdit(1, 1, "ElseIf"));
  EXPECT_EQ(g.TextMatrix(1, 1), "ElseIf");
  EXPECT_EQ(table->rows[0][0], vb::Variant("ElseIf"));
  EXPECT_EQ(afterEdits, std::vector<std::string>{"1,1"});
}

}  // namespace
