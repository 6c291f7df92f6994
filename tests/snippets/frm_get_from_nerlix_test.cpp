#include "snippets/frm_get_from_nerlix.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "forms_mouse.h"
#include "platform/forms/pictures.h"
#include "platform/vb/strings.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"
#include "test_support.h"
#include "transfer_fixture.h"

namespace transfertest {
namespace {

namespace fs = std::filesystem;
using zazav::frmGetFromNerlix;

// The main database: two folders holding three stored components, and a record with no List row.
constexpr const char* kMainTree =
    "DELETE FROM NameMDB; INSERT INTO NameMDB (Name) VALUES ('Main Library');"
    "UPDATE Tree SET rgt = 16 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'Forms', 2, 7, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (3, 'Main form', 3, 4, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (4, 'Reading list', 5, 6, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (5, 'Code', 8, 15, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (6, 'Start-up', 9, 10, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (7, 'Thing', 11, 12, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (8, 'Broken', 13, 14, 0);";
// A user database with one folder and one stored module.
constexpr const char* kUserTree =
    "DELETE FROM NameMDB; INSERT INTO NameMDB (Name) VALUES ('Team Snippets');"
    "UPDATE Tree SET rgt = 6 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'Helpers', 2, 5, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (3, 'Helper', 3, 4, 0);";

class GetFromNerlixTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    try {  // a section left by an earlier run of the program
      zazav::gAppSettings->DeleteSetting(frmGetFromNerlix::kSettings, "");
    } catch (const vb::VbError&) {
    }
    main = MakeSnippetDb(dataDir, "Nerlix.MDB", kMainTree);
    PutComponent(main, 3, Form("frmMain", true));
    PutComponent(main, 6, Module("mMain"));
    PutComponent(main, 7, ClassModule("cThing"));
    user = MakeSnippetDb(dataDir, "Team.MDB", kUserTree);
    PutComponent(user, 3, Module("mHelper"));
    // The personal database is never shown, whatever it holds.
    personal = MakeSnippetDb(dataDir, "Personal.MDB", kUserTree);
    empty = MakeSnippetDb(dataDir, "Empty.MDB");
    connect.form = &f;
    f.mConnect = &connect;
    f.VBInstance = vbe;
  }
  void TearDown() override {
    if (f.IsLoaded()) f.Unload();
    TransferTest::TearDown();
  }

  // Every row below the captions: level, text, check, object, pictures, row data, connection,
  // bold.
  std::vector<std::string> Grid() {
    std::vector<std::string> rows;
    for (int32_t r = 1; r < f.fgTree.Rows(); ++r) {
      auto& g = f.fgTree;
      rows.push_back(std::to_string(g.RowOutlineLevel(r)) + " " + g.TextMatrix(r, 0) + "|" +
                     g.TextMatrix(r, 1) + "|" + g.TextMatrix(r, 2) + "|" +
                     std::to_string(g.CellPicture(r, 0)) + "|" +
                     std::to_string(g.CellPicture(r, 2)) + "|" + vb::TextOf(g.RowData(r)) + "|" +
                     vb::TextOf(g.CellData(r, 0)) + (g.CellFontBold(r, 0) ? "|bold" : "") +
                     (g.IsSubtotal(r) ? "" : "|no node"));
    }
    return rows;
  }
  int32_t RowOf(const std::string& text) {
    for (int32_t r = 1; r < f.fgTree.Rows(); ++r)
      if (f.fgTree.TextMatrix(r, 0) == text) return r;
    ADD_FAILURE() << text;
    return -1;
  }

  std::string main, user, personal, empty;
  RecordingConnect connect;
  frmGetFromNerlix f;
};

const std::vector<std::string> kMainBlock = {
    "0 Main Library|||135|0|1|ViduzAZI|bold",
    "1 Forms|||135|0|2|ViduzAZI",
    "2 Main form|False|frmMain|0|112|3|ViduzAZI",
    "2 Reading list|||0|0|4|ViduzAZI",
    "1 Code|||135|0|5|ViduzAZI",
    "2 Start-up|False|mMain|0|115|6|ViduzAZI",
    "2 Thing|False|cThing|0|114|7|ViduzAZI",
    "2 Broken|||0|0|8|ViduzAZI",
};
const std::vector<std::string> kUserBlock = {
    "0 Team Snippets|||135|0|1|UserConnect1|bold",
    "1 Helpers|||135|0|2|UserConnect1",
    "2 Helper|False|mHelper|0|115|3|UserConnect1",
};
const std::vector<std::string> kEmptyBlock = {"0 User Database|||135|0|1|UserConnect2|bold"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(GetFromNerlixTest, BlockLayout) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string*>> open;  // in the collection's order
    std::vector<std::string> grid;
  };
  const std::vector<Case> cases = {
      {"main listed second, personal between",
       {{"UserConnect1", &user},
        {"PersonalViduzAZI", &personal},
        {"ViduzAZI", &main},
        {"UserConnect2", &empty}},
       Join({kMainBlock, kUserBlock, kEmptyBlock})},
      {"main listed first",
       {{"ViduzAZI", &main}, {"UserConnect2", &empty}, {"UserConnect1", &user}},
       Join({kMainBlock, kEmptyBlock, kUserBlock})},
      {"no main database", {{"PersonalViduzAZI", &personal}, {"UserConnect1", &user}}, kUserBlock},
      {"only an empty tree", {{"UserConnect2", &empty}}, kEmptyBlock},
      {"only the personal database", {{"PersonalViduzAZI", &personal}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    for (const auto& [name, path] : c.open)
      OpenDatabase(name, *path);
    f.Load();
    EXPECT_EQ(f.fgTree.TextMatrix(0, 0), "Tree");
    EXPECT_EQ(f.fgTree.TextMatrix(0, 1), " ");
    EXPECT_EQ(f.fgTree.TextMatrix(0, 2), "Name Object");
    EXPECT_EQ(Grid(), c.grid);
    EXPECT_FALSE(f.btmRun.Enabled());
    f.btmSelectAll.UserClick();
    EXPECT_EQ(f.btmRun.Enabled(), !c.grid.empty() && c.grid != kEmptyBlock);
    f.Unload();
  }
}

TEST_F(GetFromNerlixTest, SelectableRowsAndRunsEnabledState) {
  OpenDatabase("ViduzAZI", main);
  OpenDatabase("UserConnect1", user);
  f.Load();
  auto& g = f.fgTree;
  const int32_t form = RowOf("Main form"), module = RowOf("Start-up"), helper = RowOf("Helper");
  EXPECT_FALSE(f.btmRun.Enabled());
  struct Step {
    const char* what;
    int32_t row;
    bool enabled;
  };
  const Step steps[] = {
      {"a root row's check counts for nothing", 1, false},
      {"a folder's check counts for nothing", RowOf("Code"), false},
      {"a record without a component counts for nothing", RowOf("Reading list"), false},
      {"the first selectable row enables Run", module, true},
      {"a second one", helper, true},
      {"clearing one of two", module, true},
      {"clearing the last disables Run", helper, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_TRUE(g.UserToggleCheck(s.row, 1));
    EXPECT_EQ(f.btmRun.Enabled(), s.enabled);
  }
  // A check spreads to no other row.
  EXPECT_EQ(g.TextMatrix(form, 1), "False");

  f.btmSelectAll.UserClick();
  EXPECT_TRUE(f.btmRun.Enabled());
  for (int32_t r : {form, module, helper})
    EXPECT_EQ(g.TextMatrix(r, 1), "True") << r;
  EXPECT_EQ(g.TextMatrix(RowOf("Broken"), 1), "");
  f.btmSelectNone.UserClick();
  EXPECT_FALSE(f.btmRun.Enabled());
  for (int32_t r : {form, module, helper})
    EXPECT_EQ(g.TextMatrix(r, 1), "False") << r;

  // Names are not edited here; only the check column is.
  EXPECT_FALSE(g.UserEdit(module, 0, "Renamed"));
  EXPECT_FALSE(g.UserEdit(module, 2, "mOther"));
  EXPECT_EQ(g.TextMatrix(module, 0), "Start-up");
  EXPECT_EQ(g.TextMatrix(module, 2), "mMain");
}

TEST_F(GetFromNerlixTest, CollapseExpandAndFolderPictures) {
  OpenDatabase("ViduzAZI", main);
  OpenDatabase("UserConnect1", user);
  f.Load();
  auto& g = f.fgTree;
  f.btmCollapse.UserClick();
  for (int32_t r = 1; r < g.Rows(); ++r)
    EXPECT_EQ(g.RowIsVisible(r), g.RowOutlineLevel(r) == 0) << r;
  f.btmExpand.UserClick();
  for (int32_t r = 1; r < g.Rows(); ++r)
    EXPECT_TRUE(g.RowIsVisible(r)) << r;
  const int32_t code = RowOf("Code");
  g.UserToggleNode(code);
  EXPECT_EQ(g.CellPicture(code, 0), 124);
  EXPECT_FALSE(g.RowIsVisible(RowOf("Thing")));
  g.UserToggleNode(code);
  EXPECT_EQ(g.CellPicture(code, 0), 135);
  f.btmHelp.UserClick();
  const auto help = person->EventsOfKind("OpenHelp");
  ASSERT_EQ(help.size(), 1u);
  EXPECT_NE(help[0].text.find("Insert_Snippet.htm"), std::string::npos) << help[0].text;
}

TEST_F(GetFromNerlixTest, RunInsertsCheckedRowsAndAsksOnlyOnAnAnswer) {
  // The middle record cannot be inserted: its answer is a question to the person.
  PutRecord(main, 7, "Attribute VB_Name = \"bad\"\r\n", "", "", "bad", "XYZ");
  PutComponent(main, 8, ClassModule("cThing"));
  const std::string failure =
      "Object : bad\r\nNot a valid component: the record's kind \"XYZ\" is no component kind";
  struct Case {
    const char* what;
    int answer;
    std::vector<std::string> inserted;
  };
  const Case cases[] = {
      {"No stops; the record inserted before stays", vb::vbNo, {"mMain"}},
      {"Yes goes on", vb::vbYes, {"mMain", "cThing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : ComponentNames())
      project->VBComponents()->Remove(project->VBComponents()->Item(name));
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    OpenDatabase("ViduzAZI", main);
    connect.calls.clear();
    const size_t asked = MsgBoxes().size();
    f.Load();
    f.fgTree.UserToggleCheck(RowOf("Start-up"), 1);
    f.fgTree.UserToggleCheck(RowOf("Broken"), 1);
    f.fgTree.UserToggleCheck(RowOf("Thing"), 1);
    person->AnswerMsgBox(c.answer);
    f.btmRun.UserClick();
    EXPECT_EQ(ComponentNames(), c.inserted);
    const auto boxes = MsgBoxes();
    ASSERT_EQ(boxes.size(), asked + 1);
    EXPECT_EQ(boxes.back().text, failure);
    EXPECT_EQ(boxes.back().title, "ZazavUV6");
    EXPECT_EQ(boxes.back().buttons, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(connect.calls,
              (std::vector<std::string>{"HideGetFromNerlix", "WindowsFormQuarnNerlix=False",
                                        "RefreshTreeExplorer"}));
  }
  EXPECT_TRUE(WorkFolders().empty());
}

// The import's refusal names the snippet and its component, never the private work copy it
// imported.
TEST_F(GetFromNerlixTest, AFormTheImportRefusesIsNamedBySnippetAndComponent) {
  PutComponent(main, 8, ConflictedForm("frmConflict"));
  OpenDatabase("ViduzAZI", main);
  f.Load();
  f.fgTree.UserToggleCheck(RowOf("Broken"), 1);
  person->AnswerMsgBox(vb::vbNo);
  f.btmRun.UserClick();
  EXPECT_TRUE(ComponentNames().empty());
  const auto boxes = MsgBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kConflictRefused);
  EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(GetFromNerlixTest, RunWithoutAnswersAsksNothing) {
  OpenDatabase("ViduzAZI", main);
  OpenDatabase("UserConnect1", user);
  AddComponent(vbide::vbext_ct_StdModule, "mMain");  // a clash is resolved without a question
  f.Load();
  f.btmSelectAll.UserClick();
  f.btmRun.UserClick();
  EXPECT_EQ(ComponentNames(),
            (std::vector<std::string>{"mMain", "frmMain", "mMain1", "cThing", "mHelper"}));
  EXPECT_TRUE(MsgBoxes().empty());
  EXPECT_FALSE(f.IsLoaded());
}

// A library that cannot be changed (a team's library on a read-only share: the file without
// write bits, or its folder; the bits decide, also for root) is read as any other: its stored
// components are listed and inserted, nothing is said, and the file stays as it was.
TEST_F(GetFromNerlixTest, AReadOnlyLibraryListsAndInsertsItsComponents) {
  const struct {
    const char* what;
    bool folder;  // the folder is read-only, else the file
  } cases[] = {{"the file without write bits", false}, {"its folder without write bits", true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : ComponentNames())
      project->VBComponents()->Remove(project->VBComponents()->Item(name));
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    const fs::path share = root / ("share" + std::to_string(++n));
    fs::create_directories(share);
    const std::string library = (share / "Nerlix.MDB").string();
    fs::copy_file(main, library);
    const fs::path locked = c.folder ? share : fs::path(library);
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    struct Unlock {  // the test's folder must be removable afterwards
      fs::path path;
      ~Unlock() { fs::permissions(path, fs::perms::owner_write, fs::perm_options::add); }
    } unlock{locked};
    const std::string before = zazav::test::ReadFileBytes(library);
    OpenDatabase("ViduzAZI", library);
    f.Load();
    EXPECT_EQ(Grid(), kMainBlock);
    f.btmSelectAll.UserClick();
    f.btmRun.UserClick();
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"frmMain", "mMain", "cThing"}));
    EXPECT_TRUE(MsgBoxes().empty());
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(zazav::test::ReadFileBytes(library), before);
  }
}

TEST_F(GetFromNerlixTest, CancelInsertsNothingAndWidthsAreKept) {
  OpenDatabase("ViduzAZI", main);
  f.Load();
  EXPECT_EQ(f.fgTree.ColWidth(0), 2910);
  EXPECT_EQ(f.fgTree.ColWidth(1), 750);
  EXPECT_EQ(f.fgTree.ColWidth(2), 1815);
  f.btmSelectAll.UserClick();
  f.fgTree.SetColWidth(0, 3600);
  f.fgTree.SetColWidth(2, 2400);
  f.btmCancel.UserClick();
  EXPECT_TRUE(ComponentNames().empty());
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(connect.calls,
            (std::vector<std::string>{"HideGetFromNerlix", "WindowsFormQuarnNerlix=False",
                                      "RefreshTreeExplorer"}));
  const auto stored = [](const char* name) {
    return zazav::gAppSettings->GetSetting(frmGetFromNerlix::kSettings, name, "missing");
  };
  EXPECT_EQ(stored("ColWidth0"), vb::Variant(int32_t{3600}));
  EXPECT_EQ(stored("ColWidth1"), vb::Variant(int32_t{750}));
  EXPECT_EQ(stored("ColWidth2"), vb::Variant(int32_t{2400}));
  f.Load();
  EXPECT_EQ(f.fgTree.ColWidth(0), 3600);
  EXPECT_EQ(f.fgTree.ColWidth(2), 2400);
  // Nothing of the checks survives a close.
  EXPECT_FALSE(f.btmRun.Enabled());
}

// A press on a folder's name selects it and only its drawn mark closes it; a record has no
// children, so a press where a mark would be neither closes it nor changes its picture.
TEST_F(GetFromNerlixTest, PressesAtTheDrawnPlacesSelectOrToggle) {
  OpenDatabase("ViduzAZI", main);
  f.Show(forms::vbModeless);
  f.btmExpand.UserClick();
  auto& g = f.fgTree;
  const int32_t code = RowOf("Code"), thing = RowOf("Thing");
  zazav::test::PressName(g, code);
  EXPECT_EQ(g.Row(), code);
  EXPECT_TRUE(g.RowIsVisible(thing));
  const int32_t picture = g.CellPicture(thing, 0);
  zazav::test::PressNodeMark(g, thing);
  EXPECT_EQ(g.Row(), thing);
  EXPECT_EQ(g.IsCollapsed(thing), forms::flexOutlineExpanded);
  EXPECT_EQ(g.CellPicture(thing, 0), picture);
  zazav::test::PressNodeMark(g, code);
  EXPECT_FALSE(g.RowIsVisible(thing));
  EXPECT_EQ(g.CellPicture(code, 0), 124);  // a closed folder
}

// At the dialog's size, as a person sees it: the object names run to the grid's edge, so a name
// that fits there is drawn whole, not cut with "..." beside an empty strip; and after loading,
// with the current cell in the caption row where nothing is selected, no caption is drawn
// highlighted.
TEST_F(GetFromNerlixTest, NamesUseTheGridsWidthAndNoCaptionIsHighlighted) {
  const std::string name = "cOutstandingSupplierInvoice";
  PutComponent(main, 7, ClassModule(name));
  OpenDatabase("ViduzAZI", main);
  f.Show(forms::vbModeless);
  f.btmExpand.UserClick();
  QTableView* view = zazav::test::DrawnGrid(f.fgTree);
  ASSERT_EQ(f.fgTree.Row(), 0);
  EXPECT_EQ(zazav::test::HighlightedCaptions(f.fgTree), std::vector<int32_t>{});

  const QRect viewport = view->viewport()->rect();
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
  const QModelIndex object = view->model()->index(RowOf("Thing"), 2);
  const QRect cell = view->visualRect(object);
  EXPECT_EQ(view->columnViewportPosition(2) + view->columnWidth(2), viewport.width());
  // The room the style gives the text beside the picture, and what it draws there.
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  option.rect = cell;
  option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
  option.text = object.data(Qt::DisplayRole).toString();
  option.font = object.data(Qt::FontRole).value<QFont>();
  option.icon = object.data(Qt::DecorationRole).value<QIcon>();
  option.decorationSize = view->iconSize();
  ASSERT_EQ(option.text.toStdString(), name);
  const QRect text = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  EXPECT_EQ(QFontMetrics(option.font)
                .elidedText(option.text, Qt::ElideRight, text.width() - 2 * margin)
                .toStdString(),
            name);
  // The stored widths are still what the grid answers and what the dialog keeps.
  EXPECT_EQ(f.fgTree.ColWidth(2), 1815);
}

// The outline open, one folder closed by its mark, with the pictures the add-in draws.
TEST_F(GetFromNerlixTest, Screenshot) {
  forms::SetPictureProvider(zazav::ResControlPicture);
  OpenDatabase("ViduzAZI", main);
  OpenDatabase("UserConnect1", user);
  f.Show(forms::vbModeless);
  f.btmExpand.UserClick();
  zazav::test::PressNodeMark(f.fgTree, RowOf("Helpers"));
  f.fgTree.UserToggleCheck(RowOf("Start-up"), 1);
  const auto dir = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(dir);
  QCoreApplication::processEvents();  // the grids draw what they hold
  const QPixmap shot = f.Window()->grab();
  forms::SetPictureProvider(nullptr);
  EXPECT_TRUE(shot.save(QString::fromStdString((dir / "insert_snippet.png").string())));
  EXPECT_TRUE(f.btmRun.Enabled());
}

}  // namespace
}  // namespace transfertest
