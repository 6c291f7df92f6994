// The Snippet Manager's commands: editing the outline, the databases, insertion, loading files
// and the drop of a component.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/connect_reestr.h"
#include "forms_mouse.h"
#include "manager_fixture.h"
#include "platform/vb/path.h"
#include "platform/vb/strings.h"
#include "platform/vb/user_folder.h"
#include "platform/vbide/vbfile.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"
#include "runtime/file_system.h"
#include "snippets/component_record.h"
#include "tree_fixture.h"

namespace transfertest {
namespace {

namespace fs = std::filesystem;
using zazav::frmFragmentBuilder;

// Tests that drive the Snippet Manager window through its buttons, grid gestures and file dialogs,
// then check the grid, the rows stored in the databases, the message boxes shown, and the
// project's components. Each fixture opens the main database, and for some tests the user
// database, before loading the window. A test queues the person's answer to a message box or file
// dialog before the command that shows it. It then compares the result with what a full reload of
// the window would build. Lines joins its arguments with CRLF after every line, the last included,
// so {"a","b"} gives "a\r\nb\r\n", the break that component heads use.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines)
    out += l + "\r\n";
  return out;
}

// The texts of the rows, top to bottom, with their levels.
std::vector<std::string> Outline(zazav::frmFragmentBuilder& f) {
  std::vector<std::string> out;
  // Row 0 is included, so with the main database open the first entry is "0 Main Library". Each
  // entry is the outline level, a space, and column 0's text, the form the move cases compare
  // against.
  for (int32_t r = 0; r < f.fgTree.Rows(); ++r)
    out.push_back(std::to_string(f.fgTree.RowOutlineLevel(r)) + " " + f.fgTree.TextMatrix(r, 0));
  return out;
}

// The grid layout these tests count on, top to bottom: Main Library; Forms with Main form and
// Reading list; Code with Start-up, Thing and Broken; then Team Snippets with Helpers and Helper.
// That makes eight Tree rows in main and three in user.
class EditingTest : public ManagerTest {
 public:
  void SetUp() override {
    ManagerTest::SetUp();
    // Both databases are open before every test, so row numbers such as "Team Snippets" at 8 hold
    // from the start.
    OpenBoth();
  }
  // The window anew over both databases as they were made.
  void Fresh() {
    // The window is unloaded first so it no longer reads from the connections that are dropped and
    // rebuilt below.
    if (f.IsLoaded()) f.Unload();
    // A new, empty connection collection replaces the shared one, so no connection from the
    // previous case survives.
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    // The registered paths are deleted before the database files are made again, so the reopen
    // registers them afresh rather than finding duplicates.
    zazav::gConnectReestr->DeleteConnection(main);
    zazav::gConnectReestr->DeleteConnection(user);
    MakeDatabases();
    OpenBoth();
  }
};

TEST_F(EditingTest, AddPlacesTheRowWhereTheReloadPutsIt) {
  // Each case gives the row to select, the kind of node to add, and the grid row, outline level
  // and tag the new node must end up with.
  struct Case {
    const char* on;
    bool folder;
    int32_t row;  // of the new row
    int16_t level;
    const char* tag;
  } cases[] = {
      {"Main Library", true, 1, 1, "ViduzAZI.1"},   // first top-level folder
      {"Forms", true, 2, 2, "ViduzAZI.1"},          // nested: first child
      {"Forms", false, 4, 2, "ViduzAZI.0"},         // after the folder's records
      {"Code", false, 8, 2, "ViduzAZI.0"},          // before the next database
      {"Helpers", false, 11, 2, "UserConnect1.0"},  // at the end of the grid
      {"Team Snippets", false, 11, 1, "UserConnect1.0"},
  };
  // The expected rows follow the layout above. A record added on "Code" lands at row 8, after
  // Code's three records at 5 to 7 and before Team Snippets. A folder added on "Forms" becomes its
  // first child at row 2, ahead of the records.
  for (const auto& c : cases) {
    // The trace names the node and the kind, so a failure shows which of the six cases broke.
    SCOPED_TRACE(std::string(c.on) + (c.folder ? " folder" : " record"));
    // Each case starts from untouched databases, since the previous case stored a new Tree row.
    Fresh();
    f.fgTree.SetRow(RowOf(c.on));
    (c.folder ? f.btmAddFolder : f.btmAddRecord).UserClick();
    // The add selects the new row, which is where the later checks read.
    EXPECT_EQ(f.fgTree.Row(), c.row);
    EXPECT_EQ(f.fgTree.TextMatrix(c.row, 0), c.folder ? "New Folder" : "New Record");
    EXPECT_EQ(f.fgTree.RowOutlineLevel(c.row), c.level);
    // The tag pairs the database name with a kind: ".1" for a folder and ".0" for a record, as the
    // cases give it.
    EXPECT_EQ(vb::TextOf(f.fgTree.CellData(c.row, 0)), c.tag);
    // The cases expect picture 135 on a new folder and 0 on a new record.
    EXPECT_EQ(f.fgTree.CellPicture(c.row, 0), c.folder ? 135 : 0);
    // RowData must hold the ID the store gave the node, which is the largest Tree ID in the
    // database the tag names.
    EXPECT_EQ(vb::CLng(f.fgTree.RowData(c.row)),
              Count(std::string(c.tag).starts_with("ViduzAZI") ? main : user,
                    "SELECT MAX(ID) FROM Tree"));
    // The new row is shown: a record's pages, a folder's nothing.
    EXPECT_EQ(f.C1TCodeObject.Visible(), !c.folder);
    // The row inserted in place must match the grid that a full reload builds from the stored
    // nested set.
    ExpectMatchesReload();
  }
}

TEST_F(EditingTest, AddWithoutATaggedCurrentRowAddsNothing) {
  // With row -1 there is no tagged current row, so both add buttons must do nothing.
  f.fgTree.SetRow(-1);
  f.btmAddFolder.UserClick();
  f.btmAddRecord.UserClick();
  // Unloading, removing both connections and loading again leaves a window with no database and
  // therefore no rows.
  f.Unload();
  zazav::gConnectionMDBs->Remove("ViduzAZI");
  zazav::gConnectionMDBs->Remove("UserConnect1");
  f.Load();  // no database: no row at all
  ASSERT_EQ(f.fgTree.Row(), -1);
  const auto before = Grid();
  EXPECT_EQ(before, std::vector<std::string>{});
  // A direct add that names a database whose connection was removed must leave the grid empty as
  // well.
  f.AddFolder("UserConnect1", 0, 1, "", "");
  f.btmAddRecord.UserClick();
  EXPECT_EQ(Grid(), before);
  // The counts are the fixture's 8 and 3 Tree rows, so nothing was written by any of these
  // attempts.
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 8);
  EXPECT_EQ(Count(user, "SELECT COUNT(*) FROM Tree"), 3);
}

TEST_F(EditingTest, AddRefusedByTheStoreInsertsNoRow) {
  f.fgTree.SetRow(RowOf("Code"));
  const auto before = Grid();
  // The answer is queued before the call, because the refusal box is shown during it.
  person->AnswerMsgBox(vb::vbOK);
  // A 300-character name is longer than the Tree.Name column takes, so the store refuses the
  // insert.
  f.AddFolder("ViduzAZI", 0, 0, std::string(300, 'x'), "");  // too long for Tree.Name
  // No row is inserted for a node the store did not keep.
  EXPECT_EQ(Grid(), before);
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("refused"), std::string::npos);
}

TEST_F(EditingTest, DeleteRemovesTheSubtreeAndShowsTheNextRow) {
  f.fgTree.SetRow(RowOf("Code"));
  // The confirmation is answered Yes before the click that asks it.
  person->AnswerMsgBox(vb::vbYes);
  f.btmDeleteFolder.UserClick();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text, "Are you sure to delete folder 'Code' and subfolders?");
  // The second button, No, is the default, so a stray Enter keeps the folder.
  EXPECT_EQ(MsgBoxes()[0].buttons, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2);
  // After Code and its three records go, Team Snippets moves up to row 4 and becomes the current
  // row.
  EXPECT_EQ(f.fgTree.Row(), 4);
  EXPECT_EQ(f.fgTree.TextMatrix(4, 0), "Team Snippets");
  EXPECT_TRUE(f.C1EMDB.Visible());
  // Main goes from 8 to 4 Tree rows: Code and its three records are removed.
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 4);
  // The List rows of the removed records, IDs 6 and 7, are deleted along with their Tree rows.
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM List WHERE Id IN (6, 7)"), 0);
  ExpectMatchesReload();
}

TEST_F(EditingTest, DeleteOfARecordShowsTheRecordThatTakesItsPlace) {
  // Start-up's shown component is mMain before the delete.
  f.fgTree.SetRow(RowOf("Start-up"));
  EXPECT_EQ(f.lblNameObject.Caption(), "mMain");
  person->AnswerMsgBox(vb::vbYes);
  f.btmDeleteRecord.UserClick();
  // Thing moves into the deleted row's place and is shown, with its label and the shown record
  // switched to cThing.
  EXPECT_EQ(f.fgTree.TextMatrix(f.fgTree.Row(), 0), "Thing");
  EXPECT_EQ(f.lblNameObject.Caption(), "cThing");
  EXPECT_EQ(f.ShownRecord.NameObj, "cThing");
  ExpectMatchesReload();
}

TEST_F(EditingTest, DeleteAnsweredNoChangesNothing) {
  f.fgTree.SetRow(RowOf("Forms"));
  const auto before = Grid();
  person->AnswerMsgBox(vb::vbNo);
  f.btmDeleteFolder.UserClick();
  EXPECT_EQ(Grid(), before);
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 8);
}

TEST_F(EditingTest, RenameStoresAnyTextAndPutsARefusedOneBack) {
  const int32_t row = RowOf("Thing");
  f.fgTree.SetRow(row);
  // An empty name is accepted and stored as the empty string for Thing, ID 7, with no box shown.
  EXPECT_TRUE(f.fgTree.UserEdit(row, 0, ""));
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE ID = 7 AND Name = ''"), 1);
  EXPECT_TRUE(MsgBoxes().empty());
  // Leading and trailing spaces are stored as typed, not trimmed.
  f.fgTree.UserEdit(row, 0, "  Spaced  ");
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE Name = '  Spaced  '"), 1);
  person->AnswerMsgBox(vb::vbOK);
  // A 300-character name is refused by the store; the cell goes back to the last stored name and
  // one box reports it.
  f.fgTree.UserEdit(row, 0, std::string(300, 'y'));
  EXPECT_EQ(f.fgTree.TextMatrix(row, 0), "  Spaced  ");
  ASSERT_EQ(MsgBoxes().size(), 1u);
  ExpectMatchesReload();
  // Root rows and row 0 get no edit box.
  EXPECT_FALSE(f.fgTree.UserEdit(RowOf("Team Snippets"), 0, "x"));
  EXPECT_FALSE(f.fgTree.UserEdit(0, 0, "x"));
}

TEST_F(EditingTest, EachMoveReloadsAndSelectsTheSameNode) {
  struct Case {
    // Each case gives the node, the move button as a member pointer, and main's eight outline rows
    // expected after the move.
    const char* node;
    forms::DropDownButton frmFragmentBuilder::*button;
    std::vector<std::string> main;
  } cases[] = {
      {"Forms",
       &frmFragmentBuilder::btmMoveDown,
       {"0 Main Library", "1 Code", "2 Start-up", "2 Thing", "2 Broken", "1 Forms", "2 Main form",
        "2 Reading list"}},
      {"Thing",
       &frmFragmentBuilder::btmMoveUp,
       {"0 Main Library", "1 Forms", "2 Main form", "2 Reading list", "1 Code", "2 Thing",
        "2 Start-up", "2 Broken"}},
      {"Code",
       &frmFragmentBuilder::btmMoveRight,
       {"0 Main Library", "1 Forms", "2 Code", "3 Start-up", "3 Thing", "3 Broken", "2 Main form",
        "2 Reading list"}},
      {"Start-up",
       &frmFragmentBuilder::btmMoveLeft,
       {"0 Main Library", "1 Forms", "2 Main form", "2 Reading list", "1 Code", "2 Thing",
        "2 Broken", "1 Start-up"}},
      {"Forms",  // the first child: nothing to move past
       &frmFragmentBuilder::btmMoveUp,
       {"0 Main Library", "1 Forms", "2 Main form", "2 Reading list", "1 Code", "2 Start-up",
        "2 Thing", "2 Broken"}},
  };
  // The expected outlines show how each move works. Down swaps Forms with the next sibling Code.
  // Right makes Code the first child of its previous sibling Forms. Left puts Start-up after its
  // parent's subtree, at the parent's level.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    // Every move is stored, so each case starts from fresh databases.
    Fresh();
    f.fgTree.SetRow(RowOf(c.node));
    (f.*c.button).UserClick();
    auto rows = Outline(f);
    // Only the first eight rows, main's, are compared; the user database's rows below are left
    // unchecked.
    rows.resize(8);
    EXPECT_EQ(rows, c.main);
    // After the reload the moved node is selected again, found by its identity and not its old row
    // number.
    EXPECT_EQ(f.fgTree.TextMatrix(f.fgTree.Row(), 0), c.node);
    // The grid scrolls so that the selected node is the top row.
    EXPECT_EQ(f.fgTree.TopRow(), f.fgTree.Row());
    // An all-zero button string would mean nothing was shown for the selection.
    EXPECT_NE(TreeButtons(), "0000000000");  // the selection was shown
    ExpectMatchesReload();
  }
}

TEST_F(EditingTest, CollapseAndExpandSwitchThePictureAndSelectTheRow) {
  const int32_t code = RowOf("Code");
  // A toggle on the node collapses Code, switches its picture from 135 to 124, and selects it.
  f.fgTree.UserToggleNode(code);
  EXPECT_EQ(f.fgTree.CellPicture(code, 0), 124);
  EXPECT_EQ(f.fgTree.Row(), code);
  EXPECT_EQ(TreeButtons(), "1111001111");
  // A second toggle expands it and puts picture 135 back.
  f.fgTree.UserToggleNode(code);
  EXPECT_EQ(f.fgTree.CellPicture(code, 0), 135);
  // Collapse hides every level below the roots: Forms, at level 1, is hidden while the root Team
  // Snippets stays visible.
  f.btmCollapse.UserClick();
  EXPECT_FALSE(f.fgTree.RowIsVisible(RowOf("Forms")));
  EXPECT_TRUE(f.fgTree.RowIsVisible(RowOf("Team Snippets")));
  // Expand shows every level again, down to Helper at level 2.
  f.btmExpand.UserClick();
  EXPECT_TRUE(f.fgTree.RowIsVisible(RowOf("Helper")));
}

// A press on a folder's name selects the folder, a press on its drawn mark closes and opens it;
// a record row has no children, so a press where a mark would be selects it and it keeps its
// picture.
TEST_F(EditingTest, PressesAtTheDrawnPlacesSelectOrToggle) {
  // The window is shown so the grid is drawn, and presses can land at drawn positions.
  f.Show(forms::vbModeless);
  auto& g = f.fgTree;
  const int32_t folder = RowOf("Forms");
  // A press on the name only selects the folder and leaves it expanded.
  zazav::test::PressName(g, folder);
  EXPECT_EQ(g.Row(), folder);
  EXPECT_EQ(g.IsCollapsed(folder), forms::flexOutlineExpanded);
  EXPECT_EQ(g.CellPicture(folder, 0), 135);
  EXPECT_EQ(TreeButtons(), "1111001111");
  // A press on the node mark collapses the folder, and a second press expands it, each time
  // switching the picture.
  zazav::test::PressNodeMark(g, folder);
  EXPECT_EQ(g.IsCollapsed(folder), forms::flexOutlineCollapsed);
  EXPECT_EQ(g.CellPicture(folder, 0), 124);
  zazav::test::PressNodeMark(g, folder);
  EXPECT_EQ(g.IsCollapsed(folder), forms::flexOutlineExpanded);
  EXPECT_EQ(g.CellPicture(folder, 0), 135);
  const struct {
    const char* record;
    int32_t picture;
  } records[] = {{"Start-up", 115}, {"Thing", 114}, {"Reading list", 0}};
  for (const auto& c : records) {
    SCOPED_TRACE(c.record);
    const int32_t row = RowOf(c.record);
    zazav::test::PressNodeMark(g, row);
    // A record stays expanded, because it has no children to hide.
    EXPECT_EQ(g.IsCollapsed(row), forms::flexOutlineExpanded);
    EXPECT_EQ(g.CellPicture(row, 0), c.picture);
    EXPECT_EQ(g.Row(), row);
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

// The name a person is typing is stored before a toolbar command acts on the node, and before
// the window's close box unloads the window.
TEST_F(EditingTest, ATypedNameIsStoredBeforeAToolbarCommandOrTheCloseBox) {
  // Each case gives the node to rename, the text to type, the node's Tree ID, and the action that
  // must store the typing first.
  struct Case {
    const char* node;
    const char* typed;
    int32_t id;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"Forms", "Screens", 2, [&] { zazav::test::ClickControl(f.btmMoveDown); }},
      {"Thing", "Gadget", 7, [&] { zazav::test::ClickControl(f.btmMoveUp); }},
      {"Start-up", "Boot", 6, [&] { zazav::test::ClickControl(f.btmCollapse); }},
      {"Broken", "Mended", 8, [&] { f.Window()->close(); }},  // the close box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case renames a stored node, so the databases are rebuilt before it.
    Fresh();
    f.Show(forms::vbModeless);
    // Of the four nodes only Forms is a folder, so it takes the folder edit button.
    const bool folder = std::string(c.node) == "Forms";
    f.fgTree.SetRow(RowOf(c.node));
    zazav::test::ClickControl(folder ? f.btmEditFolder : f.btmEditRecord);
    // Editors left from earlier cases are deleted here, so findChild below finds the one this
    // click opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // earlier editors
    auto* editor = f.fgTree.Widget()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // The text is only typed into the box, not committed; the action must commit it.
    editor->setText(c.typed);
    c.act();
    // The typed name must be in Tree under the node's ID once the action has run.
    EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE ID = " + std::to_string(c.id) +
                              " AND Name = '" + c.typed + "'"),
              1);
    // The close-box case leaves the window unloaded, and an unloaded grid has nothing to compare.
    if (f.IsLoaded()) {
      EXPECT_EQ(f.fgTree.TextMatrix(f.fgTree.Row(), 0), c.typed);
      ExpectMatchesReload();
    }
    EXPECT_TRUE(MsgBoxes().empty());
  }
  // The last case closed the window, so it must be unloaded at the end.
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_FALSE(connect.flag);
}

// A new node's name box opens with the whole default name selected, as a tree's label edit
// does: the name a person types replaces it.
TEST_F(EditingTest, TheNameTypedIntoANewNodesBoxReplacesTheDefaultName) {
  struct Case {
    const char* on;
    bool folder;
    const char* shot;
  } cases[] = {
      {"Main Library", true, "manager_new_folder_name.png"},
      {"Code", false, "manager_new_record_name.png"},
  };
  // The screenshots are written under the build folder; the folder is created first, since saving
  // does not create it.
  const fs::path shots = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(shots);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder ? "Add Folder" : "Add Record");
    Fresh();
    f.Show(forms::vbModeless);
    // The window is activated so the key clicks below reach the editor.
    f.Window()->activateWindow();
    f.fgTree.SetRow(RowOf(c.on));
    // A real mouse click on the button widget opens the name box the way a person's click does.
    QTest::mouseClick((c.folder ? f.btmAddFolder : f.btmAddRecord).Widget(), Qt::LeftButton);
    QApplication::processEvents();
    const int32_t row = f.fgTree.Row();
    auto* view = zazav::test::DrawnGrid(f.fgTree);
    // The open editor is the cell widget at the current index of the drawn grid.
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(f.Window()->grab().save(QString::fromStdString((shots / c.shot).string())));
    // The keys go one at a time with events processed between them. If the default name were not
    // selected, the typing would be added to it and the check below would fail.
    for (const char ch : std::string("My name")) {
      QTest::keyClick(editor, ch);
      QApplication::processEvents();
    }
    // Return commits the edit and stores the name.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.fgTree.TextMatrix(row, 0), "My name");
    // The row's RowData gives the new node's Tree ID, which must now carry the typed name.
    EXPECT_EQ(
        Count(main, "SELECT COUNT(*) FROM Tree WHERE ID = " +
                        std::to_string(vb::CLng(f.fgTree.RowData(row))) + " AND Name = 'My name'"),
        1);
    ExpectMatchesReload();
    EXPECT_TRUE(MsgBoxes().empty());
  }
}

// --- databases ---

class DatabaseTest : public ManagerTest {
 public:
  void SetUp() override {
    ManagerTest::SetUp();
    // Both databases are registered under their names before Load, so the window opens over both.
    Open("ViduzAZI", main);
    Open("UserConnect1", user);
    f.Load();
  }
};

TEST_F(DatabaseTest, NewWritesTheTemplateAndSelectsItsRoot) {
  // UserConnect3 is registered first, so the new database's name, UserConnect2 below, shows that
  // the lowest free number is taken.
  zazav::gConnectReestr->SaveConnect("UserConnect3", (dataDir / "Other.MDB").string());
  const std::string path = (dataDir / "Fresh.mdb").string();
  // The file is first filled with 300000 bytes, so a write that only overlays the start would
  // leave extra bytes and fail the byte-for-byte check.
  zazav::test::WriteFileBytes(path, std::string(300000, 'z'));  // replaced whole
  Choose(path);
  f.btmFile.ChooseItem("NEWDATABASE");
  // The file must equal the template resource exactly.
  EXPECT_EQ(zazav::test::ReadFileBytes(path),
            zazav::LoadResData(zazav::kSnippetTemplateId, zazav::kSnippetTemplateType));
  const auto registered = Registered();
  EXPECT_NE(std::find(registered.begin(), registered.end(), "UserConnect2=" + path),
            registered.end());
  // The new database's root is the last row and the selected one.
  EXPECT_EQ(f.fgTree.Row(), f.fgTree.Rows() - 1);
  EXPECT_EQ(Grid().back(), "0 User Database|135|1|UserConnect2.1|bold");
  EXPECT_TRUE(f.C1EMDB.Visible());
  // The label shows the file's name without its extension.
  EXPECT_EQ(f.lblName.Caption(), "Fresh");
  ExpectMatchesReload();
}

TEST_F(DatabaseTest, NewOverARegisteredFileIsRefusedBeforeAnythingIsWritten) {
  const std::string before = zazav::test::ReadFileBytes(user);
  const auto rows = Grid();
  // Both the registered user path and a spelling of it through ".." must be refused.
  for (const std::string& chosen : {user, (dataDir / ".." / "data" / "TEAM.MDB").string()}) {
    SCOPED_TRACE(chosen);
    // The count of boxes before this case, so each case must add exactly one.
    const size_t shown = MsgBoxes().size();
    person->AnswerMsgBox(vb::vbOK);
    Choose(chosen);
    f.btmFile.ChooseItem("NEWDATABASE");
    ASSERT_EQ(MsgBoxes().size(), shown + 1);
    EXPECT_EQ(MsgBoxes().back().text,
              "File with the name: \"" + chosen + "\" is already opened, choose another file");
  }
  // The refusal comes before any write: the registered file's bytes and the grid stay the same.
  EXPECT_EQ(zazav::test::ReadFileBytes(user), before);
  EXPECT_EQ(Grid(), rows);
  // Only main and user stay registered.
  EXPECT_EQ(Registered().size(), 2u);
}

TEST_F(DatabaseTest, OpenOfARegisteredPathInOtherLetterCaseIsRefused) {
  std::string upper = user;
  // The last eight characters, the file name, are replaced with lower case, so the path differs
  // from the registered one only in letter case.
  upper.replace(upper.size() - 8, 8, "team.mdb");
  person->AnswerMsgBox(vb::vbOK);
  Choose(upper);
  f.btmFile.ChooseItem("OPENDATABASE");
  ASSERT_EQ(MsgBoxes().size(), 1u);
  // The refusal names the path as the person chose it.
  EXPECT_NE(MsgBoxes()[0].text.find(upper), std::string::npos);
  EXPECT_EQ(Registered().size(), 2u);
}

TEST_F(DatabaseTest, OpenOfAFileWithoutTheSnippetTablesRegistersNothing) {
  const std::string other = (dataDir / "Other.mdb").string();
  // The file holds a Tree table only, without List.
  Sql(other,
      "CREATE TABLE Tree (ID INTEGER, Name TEXT, lft INTEGER, rgt INTEGER, "
      "Root INTEGER);");
  const auto rows = Grid();
  person->AnswerMsgBox(vb::vbOK);
  Choose(other);
  f.btmFile.ChooseItem("OPENDATABASE");
  ASSERT_EQ(MsgBoxes().size(), 1u);
  // The box names the file and the missing List table.
  EXPECT_NE(MsgBoxes()[0].text.find("Other.mdb"), std::string::npos);
  EXPECT_NE(MsgBoxes()[0].text.find("List"), std::string::npos);
  EXPECT_EQ(Registered().size(), 2u);
  // Neither the registry nor the connection collection keeps the rejected file.
  EXPECT_EQ(zazav::gConnectionMDBs->Count(), 2);
  // The window is reloaded without the file, so the grid is as it was.
  EXPECT_EQ(Grid(), rows);  // reloaded without it
}

TEST_F(DatabaseTest, OpenShowsTheDatabaseAtTheBottom) {
  // The empty database has the snippet tables, so Open takes it without any box.
  Choose(empty);
  f.btmFile.ChooseItem("OPENDATABASE");
  EXPECT_TRUE(MsgBoxes().empty());
  EXPECT_EQ(Grid().back(), "0 User Database|135|1|UserConnect2.1|bold");
  // The Trees collection holds three entries after the open.
  EXPECT_EQ(f.Trees->Count(), 3);
}

TEST_F(DatabaseTest, CloseRemovesEverythingOfAUserDatabase) {
  // Every level is expanded, so Helper can be found and selected.
  f.fgTree.Outline(100);
  f.fgTree.SetRow(RowOf("Helper"));
  // Closing from a row inside the user database closes that whole database.
  f.btmFile.ChooseItem("CLOSECURRENTDATABASE");
  // Only main's eight rows remain in the grid.
  EXPECT_EQ(Grid().size(), 8u);
  EXPECT_EQ(Registered(), std::vector<std::string>{"ViduzAZI=" + main});
  EXPECT_EQ(f.Trees->Count(), 1);
  EXPECT_EQ(zazav::gConnectionMDBs->Count(), 1);
  // The selection moves to row 0, whose database page is shown.
  EXPECT_EQ(f.fgTree.Row(), 0);
  EXPECT_TRUE(f.C1EMDB.Visible());
  EXPECT_EQ(f.lblName.Caption(), "Nerlix");
  ExpectMatchesReload();
}

TEST_F(DatabaseTest, CloseWithoutTheMainDatabaseLeavesNoEmptyRow) {
  f.Unload();
  // Without the main database, the user databases alone make up the grid.
  zazav::gConnectionMDBs->Remove("ViduzAZI");
  Open("UserConnect2", empty);
  f.Load();
  f.fgTree.SetRow(RowOf("Team Snippets"));
  f.btmFile.ChooseItem("CLOSECURRENTDATABASE");
  // A single row is left, the remaining root, with no blank row above or below it.
  EXPECT_EQ(Grid(), (std::vector<std::string>{"0 User Database|135|1|UserConnect2.1|bold"}));
  EXPECT_EQ(f.fgTree.Row(), 0);
  ExpectMatchesReload();
}

TEST_F(DatabaseTest, CloseOfTheMainDatabaseIsRefused) {
  f.fgTree.SetRow(RowOf("Main Library"));
  const auto rows = Grid();
  person->AnswerMsgBox(vb::vbOK);
  // The main database cannot be closed; the box names it and nothing changes.
  f.btmFile.ChooseItem("CLOSECURRENTDATABASE");
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text, "It is not possible to close Data Base: \"ViduzAZI\"");
  EXPECT_EQ(Grid(), rows);
  EXPECT_EQ(Registered().size(), 2u);
  // With no current row nothing is closed.
  f.fgTree.SetRow(-1);
  f.btmFile.ChooseItem("CLOSECURRENTDATABASE");
  EXPECT_EQ(Grid(), rows);
}

// --- insertion ---

class InsertTest : public ManagerTest {
 public:
  void SetUp() override {
    ManagerTest::SetUp();
    // Only main is opened; each test loads the window itself after arranging the project.
    Open("ViduzAZI", main);
  }
  std::shared_ptr<vbide::CodeModule> Module(const std::string& name) {
    return project->VBComponents()->Item(name)->CodeModule();
  }
  // Counts the explorer refreshes the window asked the connection for, one per finished insert
  // command in these tests.
  int Refreshes() {
    return static_cast<int>(
        std::count(connect.calls.begin(), connect.calls.end(), "RefreshTreeExplorer"));
  }
};

TEST_F(InsertTest, AppendOfTheExampleIntoANewOrAnExistingModule) {
  AddComponent(vbide::vbext_ct_StdModule, "Module1");
  Module("Module1")->AddFromString("Option Explicit\r\nPublic A As Long");
  vbe->SetSelectedVBComponent(project->VBComponents()->Item("Module1"));
  f.Load();
  // The list holds the module and one other entry; "New Module", chosen further down, is how a new
  // component is asked for.
  EXPECT_EQ(f.ComListObject.ListCount(), 2);
  EXPECT_EQ(f.ComListObject.Text(), "Module1");
  f.RicCodeFragmentBuilder.SetText("Public Sub B()\r\nEnd Sub");
  f.btmInsert.UserClick();
  // The example is appended after the module's existing lines.
  EXPECT_EQ(Module("Module1")->Lines(1, Module("Module1")->CountOfLines()),
            "Option Explicit\r\nPublic A As Long\r\nPublic Sub B()\r\nEnd Sub");
  // The "New Module" choice makes a component named NewModule, without the space, and puts the
  // example in it.
  f.ComListObject.SetText("New Module");
  f.btmInsert.UserClick();
  ASSERT_NE(project->VBComponents()->Item("NewModule"), nullptr);
  EXPECT_EQ(Module("NewModule")->Lines(1, 2), "Public Sub B()\r\nEnd Sub");
  // Each of the two inserts asked for one refresh.
  EXPECT_EQ(Refreshes(), 2);
}

// A text file whose lines end in a lone LF or a lone CR: page 1 shows each line break as one,
// Save with no edit stores the text byte for byte, an edit is stored as the box shows it, and
// Append inserts the lines.
TEST_F(InsertTest, LoneLineBreaksAreShownSavedUnchangedAndAppendedAsLines) {
  AddComponent(vbide::vbext_ct_StdModule, "Module1");
  vbe->SetSelectedVBComponent(project->VBComponents()->Item("Module1"));
  f.Load();
  fs::create_directories(root / "files");
  // Each pass writes the same three lines, ending first in lone LFs and then in lone CRs.
  for (const std::string br : {"\n", "\r"}) {
    SCOPED_TRACE(br == "\n" ? "LF" : "CR");
    const std::string text = "Dim a As Long" + br + "a = 1" + br + "Debug.Print a" + br;
    const fs::path path = root / "files" / "lines.txt";
    zazav::test::WriteFileBytes(path, text);
    // The file is read into Start-up's record on code page 1.
    f.fgTree.SetRow(RowOf("Start-up"));
    f.C1TCodeObject.SetCurrTab(1);
    Choose(path.string());
    f.btmImportCode.UserClick();
    // The box shows each lone break as CRLF.
    EXPECT_EQ(f.RicCodeFragmentBuilder.Text(), "Dim a As Long\r\na = 1\r\nDebug.Print a\r\n");
    f.btmSave.UserClick();
    // A save with no edit stores the file's own bytes, not the box's CRLF form.
    EXPECT_EQ(treetest::ListRows(main)[6][0], text);
    EXPECT_EQ(f.ShownRecord.Text, text);

    const int32_t before = Module("Module1")->CountOfLines();
    f.btmInsert.UserClick();
    // Three lines are appended; the second of them, at line before + 2, is "a = 1".
    EXPECT_EQ(Module("Module1")->CountOfLines(), before + 3);
    EXPECT_EQ(Module("Module1")->Lines(before + 2, 1), "a = 1");

    // An edit is stored as the box holds it.
    f.RicCodeFragmentBuilder.SetText("Dim b As Long\r\nb = 2");
    f.btmSave.UserClick();
    EXPECT_EQ(treetest::ListRows(main)[6][0], "Dim b As Long\r\nb = 2");
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(InsertTest, AppendWithNoProjectInsertsNothingButRefreshes) {
  // With no active project the window lists no components.
  vbe->SetActiveVBProject(nullptr);
  f.Load();
  EXPECT_EQ(f.ComListObject.ListCount(), 0);
  f.RicCodeFragmentBuilder.SetText("Public Sub B()\r\nEnd Sub");
  // The insert has nowhere to go, yet still asks for one refresh.
  f.btmInsert.UserClick();
  EXPECT_EQ(project->VBComponents()->Count(), 0);
  EXPECT_EQ(Refreshes(), 1);
}

TEST_F(InsertTest, AppendSelectedGoesBeforeTheCaretLine) {
  AddComponent(vbide::vbext_ct_StdModule, "Module1");
  std::string text;
  // Fifteen comment lines, CRLF between them and none after the last.
  for (int i = 1; i <= 15; ++i)
    text += "' line " + std::to_string(i) + (i < 15 ? "\r\n" : "");
  Module("Module1")->AddFromString(text);
  const auto pane = Module("Module1")->CodePane();
  pane->SetSelection(10, 5, 12, 3);
  vbe->SetActiveCodePane(pane);
  f.Load();
  f.fgTree.SetRow(RowOf("Start-up"));
  // Nothing selected: no call at all.
  f.RicCodeObjectFragmentBuilder.SetSelLength(0);
  f.btmInsertSelected.UserClick();
  EXPECT_EQ(Module("Module1")->CountOfLines(), 15);
  EXPECT_EQ(Refreshes(), 0);
  f.RicCodeFragmentBuilder.SetText("Dim a As Long\r\na = 1");
  f.RicCodeFragmentBuilder.SetSelStart(0);
  // All of the example text is selected, so both lines are inserted.
  f.RicCodeFragmentBuilder.SetSelLength(
      static_cast<int32_t>(f.RicCodeFragmentBuilder.Text().size()));
  f.btmInsertSelectedsExample.UserClick();
  EXPECT_EQ(Module("Module1")->Lines(9, 4), "' line 9\r\nDim a As Long\r\na = 1\r\n' line 10");
  EXPECT_EQ(Refreshes(), 1);
  // Without a code pane only the refresh runs.
  vbe->SetActiveCodePane(nullptr);
  f.btmInsertSelectedsExample.UserClick();
  EXPECT_EQ(Module("Module1")->CountOfLines(), 17);
  EXPECT_EQ(Refreshes(), 2);
}

TEST_F(InsertTest, AppendOfAStoredComponentAsksBeforeARename) {
  // A component named mMain already exists, so inserting the stored mMain needs another name.
  AddComponent(vbide::vbext_ct_StdModule, "mMain");
  f.Load();
  // Every level is expanded, so Start-up can be found and selected.
  f.fgTree.Outline(100);
  f.fgTree.SetRow(RowOf("Start-up"));
  ASSERT_TRUE(f.btmInsertObject.Enabled());
  person->AnswerMsgBox(vb::vbNo);
  // The question offers the name mMain1; answering No leaves the project as it was.
  f.btmInsertObject.UserClick();
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"mMain"});
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("\"mMain1\""), std::string::npos);
  person->AnswerMsgBox(vb::vbYes);
  // Answering Yes inserts the component as mMain1.
  f.btmInsertObject.UserClick();
  EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"mMain", "mMain1"}));
  EXPECT_EQ(MsgBoxes().size(), 2u);  // the question only: no failure box
  // Each of the two clicks asked for a refresh, the refused one included.
  EXPECT_EQ(Refreshes(), 2);
}

// A failure is shown in a critical box. The import's refusal names the snippet and its component,
// never the private work copy it imported.
TEST_F(InsertTest, AFailureTextIsShownInACriticalBox) {
  const struct Case {
    std::function<void()> put;  // into record 8, "Broken"
    std::string text;           // the box's text, or its start
  } cases[] = {
      {[&] {
         // Record 8 gets a component whose name starts with a digit, which the import refuses.
         PutRecord(main, 8, "Attribute VB_Name = \"9bad\"\r\n", "Sub X()\r\nEnd Sub\r\n", "",
                   "9bad", "BAS");
       },
       "Object : 9bad\r\nNot a valid component: "},
      {[&] { PutComponent(main, 8, ConflictedForm("frmConflict")); }, kConflictRefused},
  };
  // The box count grows by one per case, and k indexes the box this case must add.
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].text);
    // The bad record is written before Load, so the window shows what is stored.
    cases[k].put();
    f.Load();
    f.fgTree.SetRow(RowOf("Broken"));
    person->AnswerMsgBox(vb::vbOK);
    f.btmInsertObject.UserClick();
    ASSERT_EQ(MsgBoxes().size(), k + 1);
    EXPECT_EQ(MsgBoxes()[k].buttons, vb::vbCritical);
    EXPECT_EQ(MsgBoxes()[k].title, "ZazavUV6");
    // Only the start of the text is compared, because the rest carries the import's own wording.
    EXPECT_EQ(MsgBoxes()[k].text.substr(0, cases[k].text.size()), cases[k].text);
    EXPECT_TRUE(ComponentNames().empty());
    EXPECT_EQ(Refreshes(), static_cast<int>(k + 1));
    // No private work folder is left after the failed import.
    EXPECT_TRUE(WorkFolders().empty());
    // The window is unloaded, so the next case's Load reads its record afresh.
    f.Unload();
  }
}

// --- Load ---

class LoadTest : public ManagerTest {
 public:
  void SetUp() override {
    ManagerTest::SetUp();
    Open("ViduzAZI", main);
    // The window loads over main, and a folder for the files to read is created.
    f.Load();
    fs::create_directories(root / "files");
  }
};

TEST_F(LoadTest, ComponentAndTextFilesFillTheRecord) {
  // Each case gives the file to write, the record to load it into, the button to use, and the
  // picture and type label expected.
  struct Case {
    const char* name;
    ComponentFiles file;
    const char* record;
    forms::CommandButton frmFragmentBuilder::*button;
    int32_t picture;
    const char* label;
  } cases[] = {
      {"module", Module("mLoaded"), "Reading list", &frmFragmentBuilder::btmImportObject, 115,
       "Module"},
      {"class", ClassModule("cLoaded"), "Broken", &frmFragmentBuilder::btmImportObject, 114,
       "Class"},
      {"text",
       {"", "", "notes.txt", "Debug.Print 42\r\n", "", ""},
       "Start-up",
       &frmFragmentBuilder::btmImportCode,
       115,
       "Module"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is written under the folder, and its path is what the dialog will answer.
    const std::string path = WriteComponent(root / "files", c.file);
    f.fgTree.SetRow(RowOf(c.record));
    Choose(path);
    (f.*c.button).UserClick();
    const int32_t row = RowOf(c.record);
    EXPECT_EQ(f.fgTree.CellPicture(row, 0), c.picture);
    EXPECT_EQ(f.lblType.Caption(), c.label);
    // Text files fill Text; component files fill the object fields, split into head and body.
    if (c.file.code.empty()) {
      EXPECT_EQ(f.ShownRecord.Text, c.file.text);
    } else {
      EXPECT_EQ(f.lblNameObject.Caption(), c.file.name);
      // The head and the body together must give back the file's text exactly.
      EXPECT_EQ(f.ShownRecord.TitleObj + f.ShownRecord.TextObj, c.file.text);
      // Page 0 shows the component's body.
      f.C1TCodeObject.SetCurrTab(0);
      EXPECT_EQ(f.RicCodeObjectFragmentBuilder.Text(), f.ShownRecord.TextObj);
    }
    EXPECT_TRUE(MsgBoxes().empty());
    ExpectMatchesReload();
  }
}

TEST_F(LoadTest, AComponentFileWithoutItsMarkerStoresNothing) {
  const std::string path = (root / "files" / "broken.bas").string();
  // A .bas text without an Attribute VB_Name line.
  zazav::test::WriteFileBytes(path, "Option Explicit\r\nSub A()\r\nEnd Sub\r\n");
  f.fgTree.SetRow(RowOf("Reading list"));
  Choose(path);
  person->AnswerMsgBox(vb::vbOK);
  f.btmImportObject.UserClick();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text,
            "File: \"" + path +
                "\" holds no component to store: it has no \"Attribute VB_Name\" line, with which "
                "VB ends the header of every .bas file");
  // The record keeps picture 0 and gets no List row.
  EXPECT_EQ(f.fgTree.CellPicture(RowOf("Reading list"), 0), 0);
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM List WHERE Id = 4"), 0);
}

// Some tools pad a file with a line of NUL bytes after its last line: Load stores it and Append
// inserts it whole. A NUL among the code is refused at once, with the file and the line, since
// no Append could ever insert it.
TEST_F(LoadTest, APaddedClassIsStoredAndAppendedAndANulInTheCodeIsRefusedAtOnce) {
  ComponentFiles padded = ClassModule("cPad");
  // Eight NUL bytes and two blank lines are added after the last line, the padding the comment
  // above describes.
  padded.text += std::string(8, '\0') + "\r\n\r\n";
  f.fgTree.SetRow(RowOf("Reading list"));
  Choose(WriteComponent(root / "files", padded));
  f.btmImportObject.UserClick();
  EXPECT_EQ(f.ShownRecord.TitleObj + f.ShownRecord.TextObj, padded.text);
  // Selecting another row and coming back shows the record as stored.
  f.fgTree.SetRow(RowOf("Start-up"));
  f.fgTree.SetRow(RowOf("Reading list"));
  ASSERT_TRUE(f.btmInsertObject.Enabled());
  f.btmInsertObject.UserClick();
  EXPECT_TRUE(MsgBoxes().empty());
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"cPad"});
  // The inserted component serializes back to the padded text, padding included.
  EXPECT_EQ(project->VBComponents()->Item("cPad")->Serialize(), padded.text);

  ComponentFiles nul = ClassModule("cNul");
  // A NUL byte is put on a comment line before the Text assignment.
  nul.text.insert(nul.text.find("    Text = mText"), std::string("' \0\r\n", 5));
  const std::string path = WriteComponent(root / "files", nul);
  Choose(path);
  person->AnswerMsgBox(vb::vbOK);
  f.btmImportObject.UserClick();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  // The refusal names the file and the line that holds the NUL.
  EXPECT_EQ(MsgBoxes()[0].text, "File: \"" + path +
                                    "\" holds no component to store: VB's import refuses it at "
                                    "line 16: a NUL byte stands in the line: this is a binary "
                                    "file, not VB source");
  // The refused file leaves the earlier record untouched.
  EXPECT_EQ(f.ShownRecord.TitleObj + f.ShownRecord.TextObj, padded.text);
}

TEST_F(LoadTest, ACancelledDialogChangesNothing) {
  f.fgTree.SetRow(RowOf("Reading list"));
  const auto rows = Grid();
  // An empty answer stands for the person cancelling the file dialog.
  person->AnswerFileDialog(std::nullopt);
  f.btmImportObject.UserClick();
  EXPECT_EQ(Grid(), rows);
  EXPECT_TRUE(MsgBoxes().empty());
}

// --- the drop ---

std::string OleForm(const std::string& name, const std::string& companion) {
  // A form head with an OLE control whose blob refers to the companion file, plus a label
  // captioned CLASS.
  return Lines({"VERSION 5.00", "Begin VB.Form " + name + " ", "   Caption         =   \"Drop\"",
                "   Begin VB.OLE oleThing ", "      OleObjectBlob   =   \"" + companion + "\":0000",
                "   End", "   Begin VB.Label lblClass ", "      Caption         =   \"CLASS\"",
                "   End", "End", "Attribute VB_Name = \"" + name + "\"",
                "Attribute VB_GlobalNameSpace = False", "Attribute VB_Creatable = False",
                "Attribute VB_PredeclaredId = True", "Attribute VB_Exposed = False",
                "Option Explicit"});
}

class DropTest : public ManagerTest {
 public:
  // Each test gets both databases and a drop folder for the files it drops.
  void SetUp() override {
    ManagerTest::SetUp();
    OpenBoth();
    drop = root / "drop";
    fs::create_directories(drop);
  }
  // Writes the bytes into the drop folder and answers the full path to drop.
  std::string Put(const std::string& name, const std::string& bytes) {
    zazav::test::WriteFileBytes(drop / name, bytes);
    return (drop / name).string();
  }
  // The component's file imported into the project, then handed over as the host's drag hands
  // it: exported into a private drag folder of the work base under its kind's extension, and
  // renamed to a .tmp. Answers the .tmp's path.
  std::string DragOut(const ComponentFiles& c, const std::string& original) {
    // The component goes into the project first, so the export below writes it the way the project
    // holds it.
    project->VBComponents()->Import(original);
    std::string folder = (vb::PrivateWorkBase() / "drag-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer with a unique name and creates the folder.
    EXPECT_NE(::mkdtemp(folder.data()), nullptr);
    const fs::path exported = fs::path(folder) / c.file;
    project->VBComponents()->Item(c.name)->Export(exported.string());
    fs::path tmp = exported;
    tmp.replace_extension(".tmp");
    fs::rename(exported, tmp);
    // The component is removed again, so only the .tmp carries it.
    project->VBComponents()->Remove(project->VBComponents()->Item(c.name));
    return tmp.string();
  }
  fs::path drop;
};

TEST_F(DropTest, ComponentsBecomeRecordsUnderTheDropRow) {
  struct Case {
    const char* name;
    // The name the file is dropped under; the record's name comes from the head instead.
    std::string file;
    std::string text;
    const char* on;
    const char* parent;  // the folder the record lands in
    const char* code;
    int32_t picture;
    // Whether a form's companion file is written next to the dropped file.
    bool companion;
  } cases[] = {
      {"module", "mDrop.tmp", Module("mDrop").text, "Code", "Code", "BAS", 115, false},
      {"TMP in capitals", "mDrop.TMP", Module("mDrop").text, "Team Snippets", "Team Snippets",
       "BAS", 115, false},
      {"class", "cDrop.tmp", ClassModule("cDrop").text, "Forms", "Forms", "CLS", 114, false},
      {"form with OleObjectBlob and lblClass", "frmDrop.tmp", OleForm("frmDrop", "old name.frx"),
       "Helpers", "Helpers", "FRM", 112, true},
      {"form without OleObjectBlob", "frmPlain.tmp", Form("frmPlain", false).text, "Code", "Code",
       "FRM", 112, false},
      {"on a record row", "mOnRecord.tmp", Module("mOnRecord").text, "Thing", "Code", "BAS", 115,
       false},
      {"form named with 45 characters, as the IDE loads it", "frmLong.tmp",
       Form("frmReviewOutstandingSupplierInvoicesByRegion1", false).text, "Code", "Code", "FRM",
       112, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record's expected name is taken from the head's Attribute VB_Name.
    const std::string file = Put(c.file, c.text);
    if (c.companion) Put("old name.frx", BinaryBytes());
    const std::string name = zazav::HeadComponentName(c.text);
    const int32_t parentRow = RowOf(c.parent);
    // The parent's level is read before the drop, since the new record must be one level below it.
    const int16_t parentLevel = f.fgTree.RowOutlineLevel(parentRow);
    f.fgTree.UserDropFiles(RowOf(c.on), {file});
    const int32_t row = f.fgTree.Row();
    EXPECT_EQ(f.fgTree.TextMatrix(row, 0), name);
    EXPECT_EQ(f.fgTree.RowOutlineLevel(row), parentLevel + 1);
    EXPECT_EQ(ParentRowText(row), c.parent);
    EXPECT_EQ(f.fgTree.CellPicture(row, 0), c.picture);
    EXPECT_EQ(f.ShownRecord.ClassObj, c.code);
    EXPECT_EQ(f.ShownRecord.NameObj, name);
    EXPECT_EQ(f.C1TCodeObject.CurrTab(), 0);
    EXPECT_TRUE(f.btmInsertObject.Enabled());
    if (c.companion) {
      EXPECT_EQ(f.ShownRecord.CompObj, BinaryBytes());
      // The head's reference to the companion is renamed after the component.
      EXPECT_NE(f.ShownRecord.TitleObj.find("\"frmDrop.frx\":0000"), std::string::npos);
      EXPECT_EQ(f.ShownRecord.TitleObj.find("old name"), std::string::npos);
    } else {
      EXPECT_EQ(f.ShownRecord.CompObj, "");
    }
    EXPECT_EQ(f.ShownRecord.TitleObj + f.ShownRecord.TextObj,
              c.companion ? OleForm("frmDrop", "frmDrop.frx") : c.text);
    // The drop reads the file and leaves it in place.
    EXPECT_TRUE(fs::exists(file));  // the dropped file stays where it was
    EXPECT_TRUE(WorkFolders().empty());
    EXPECT_TRUE(MsgBoxes().empty());
    ExpectMatchesReload();
    // Every level is expanded again, so the next case finds its rows.
    f.fgTree.Outline(100);
  }
}

TEST_F(DropTest, ComponentsExportedByTheIdeAndRenamedAsADragHandsThemOverBecomeRecords) {
  const struct {
    vbide::vbext_ComponentType type;
    const char* name;
    const char* code;
    int32_t picture;
  } cases[] = {{vbide::vbext_ct_StdModule, "mExported", "BAS", 115},
               {vbide::vbext_ct_ClassModule, "cExported", "CLS", 114}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddComponent(c.type, c.name);
    auto component = vbe->ActiveVBProject()->VBComponents()->Item(c.name);
    // A body is added, so the export holds code besides the head.
    component->CodeModule()->AddFromString("Public Sub Work()\r\n    Debug.Print 1\r\nEnd Sub");
    const std::string exported = (drop / (std::string(c.name) + ".x")).string();
    component->Export(exported);
    const fs::path file = drop / (std::string(c.name) + ".tmp");
    // The export is renamed to .tmp, as the dragged file arrives.
    fs::rename(exported, file);
    const std::string text = zazav::test::ReadFileBytes(file);
    f.fgTree.UserDropFiles(RowOf("Code"), {file.string()});
    const int32_t row = f.fgTree.Row();
    EXPECT_EQ(f.fgTree.TextMatrix(row, 0), c.name);
    EXPECT_EQ(ParentRowText(row), "Code");
    EXPECT_EQ(f.fgTree.CellPicture(row, 0), c.picture);
    EXPECT_EQ(f.ShownRecord.ClassObj, c.code);
    // The record is the exported file exactly, head and body.
    EXPECT_EQ(f.ShownRecord.TitleObj + f.ShownRecord.TextObj, text);
    EXPECT_NE(f.ShownRecord.TextObj.find("Debug.Print 1"), std::string::npos);
    EXPECT_TRUE(MsgBoxes().empty());
    ExpectMatchesReload();
    f.fgTree.Outline(100);
  }
}

TEST_F(DropTest, WhatTheDropDoesNotTakeIsIgnoredBeforeAnyFileWork) {
  const std::string bin = BinaryBytes();
  struct Case {
    const char* name;
    std::string file;
    std::string text;
    // With -1 the drop lands on no row.
    int32_t row;  // -1: no row under the pointer
  } cases[] = {
      {"no Attribute VB_Name", "x.tmp", "Option Explicit\r\n", 1},
      {"a .bas file", "mBas.bas", Module("mBas").text, 1},
      {"no point", "mNoPoint", Module("mNoPoint").text, 1},
      {"drop on no row", "mNoRow.tmp", Module("mNoRow").text, -1},
      {"name ..\\x", "h1.tmp", "Attribute VB_Name = \"..\\x\"\r\nOption Explicit\r\n", 1},
      {"name a/b", "h2.tmp", "Attribute VB_Name = \"a/b\"\r\nOption Explicit\r\n", 1},
      {"empty name", "h3.tmp", "Attribute VB_Name = \"\"\r\nOption Explicit\r\n", 1},
      {"a digit first", "h4.tmp",
       "Attribute VB_Name = \"1" + std::string(41, 'm') + "\"\r\nOption Explicit\r\n", 1},
      {"companion ..\\secret", "h5.tmp", OleForm("frmEvil", "..\\secret"), 1},
      {"another head", "h7.tmp",
       "VERSION 5.00\r\nBegin VB.UserControl ucX\r\nEnd\r\nAttribute VB_Name = \"ucX\"\r\n", 1},
  };
  // A real secret folder exists, so a companion path that climbs out of the drop folder would find
  // it.
  fs::create_directories(root / "secret");
  zazav::test::WriteFileBytes(root / "secret" / "data", "private");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Put(c.file, c.text);
    const auto rows = Grid();
    // A listing of the whole tree under the root, to show that no file or folder was made or
    // changed.
    const std::string listing = Listing(root);
    // Each case must be ignored without a box and without touching the grid or the files.
    f.fgTree.UserDropFiles(c.row, {file});
    EXPECT_EQ(Grid(), rows);
    EXPECT_EQ(Listing(root), listing);
    EXPECT_TRUE(MsgBoxes().empty());
  }
  // Neither database gained a row from any case.
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 8);
  EXPECT_EQ(Count(user, "SELECT COUNT(*) FROM Tree"), 3);
}

// Only the head's quoted references to the companion ("a":offset) follow the component's name;
// the companion's name elsewhere in the head (letters of a caption, of a control) stays.
TEST_F(DropTest, OnlyTheCompanionReferencesOfTheHeadAreRenamed) {
  // The companion's name "a" also occurs as letters in the caption and control names, so only its
  // quoted references may be renamed.
  const auto form = [](const std::string& companion) {
    return Lines({"VERSION 5.00", "Begin VB.Form frmA ", "   Caption         =   \"Panama\"",
                  "   Begin VB.OLE oleData ",
                  "      OleObjectBlob   =   \"" + companion + "\":0000", "   End",
                  "   Begin VB.Image imgMap ",
                  "      Picture         =   \"" + companion + "\":0010", "   End", "End",
                  "Attribute VB_Name = \"frmA\"", "Attribute VB_GlobalNameSpace = False",
                  "Attribute VB_Creatable = False", "Attribute VB_PredeclaredId = True",
                  "Attribute VB_Exposed = False", "Option Explicit"});
  };
  // A companion file named "a" lies beside the form.
  Put("a", BinaryBytes());
  f.fgTree.UserDropFiles(RowOf("Code"), {Put("frmA.tmp", form("a"))});
  EXPECT_EQ(f.fgTree.TextMatrix(f.fgTree.Row(), 0), "frmA");
  // Both quoted references now point to frmA.frx; every other "a" is unchanged.
  EXPECT_EQ(f.ShownRecord.TitleObj + f.ShownRecord.TextObj, form("frmA.frx"));
  EXPECT_EQ(f.ShownRecord.CompObj, BinaryBytes());
  EXPECT_TRUE(MsgBoxes().empty());
}

// A component the store would take nothing from (a form without its exposure attribute) adds no
// record, and the warning names the file the person dropped.
TEST_F(DropTest, AComponentTheStoreTakesNothingFromAddsNoRecord) {
  // A form head with no Attribute VB_Exposed line.
  const std::string file =
      Put("frmBare.tmp",
          Lines({"VERSION 5.00", "Begin VB.Form frmBare ", "   Caption         =   \"Bare\"", "End",
                 "Attribute VB_Name = \"frmBare\"", "Option Explicit"}));
  // Thing is selected first, to show that the selection stays where it was.
  f.fgTree.SetRow(RowOf("Thing"));
  const auto rows = Grid();
  person->AnswerMsgBox(vb::vbOK);
  f.fgTree.UserDropFiles(RowOf("Code"), {file});
  EXPECT_EQ(Grid(), rows);
  EXPECT_EQ(f.fgTree.TextMatrix(f.fgTree.Row(), 0), "Thing");
  ASSERT_EQ(MsgBoxes().size(), 1u);
  // The warning names the dropped file and the missing line.
  EXPECT_EQ(MsgBoxes()[0].text,
            "File: \"" + file +
                "\" holds no component to store: it has no \"Attribute VB_Exposed\" line, with "
                "which VB ends the header of every .frm file");
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 8);
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE Name = 'frmBare'"), 0);
  EXPECT_TRUE(WorkFolders().empty());
  ExpectMatchesReload();
}

// The record added for a drop goes again when the store refuses its content: the failure is
// reported, and no record without content is left behind.
TEST_F(DropTest, ARecordWhoseContentTheStoreRefusesIsRemovedAgain) {
  // A trigger aborts every insert into List, so the record's content is refused after its Tree row
  // was added.
  Sql(main, "CREATE TRIGGER refuse BEFORE INSERT ON List BEGIN SELECT RAISE(ABORT, 'no'); END;");
  const auto rows = Grid();
  // Abort is the answer to the error report shown when the store fails.
  person->AnswerMsgBox(vb::vbAbort);  // the error report: leave
  f.fgTree.UserDropFiles(RowOf("Code"), {Put("mRefused.tmp", Module("mRefused").text)});
  ASSERT_EQ(MsgBoxes().size(), 1u);
  // The report names the step that failed.
  EXPECT_NE(MsgBoxes()[0].text.find("ImportRecordFileObjectToTblList"), std::string::npos)
      << MsgBoxes()[0].text;
  EXPECT_EQ(Grid(), rows);
  // The drop row, Code, is selected again once the record is removed.
  EXPECT_EQ(f.fgTree.TextMatrix(f.fgTree.Row(), 0), "Code");
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE Name = 'mRefused'"), 0);
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 8);
  EXPECT_TRUE(WorkFolders().empty());
  ExpectMatchesReload();
}

// A form's companion is read under the same bound as the dropped file: one that is larger, or
// that is no regular file, makes the drop be ignored before any file work, as a dropped file
// over the bound is.
TEST_F(DropTest, ACompanionOverTheBoundOrNoFileIsIgnoredAsTheDroppedFileIs) {
  // The file is grown to one byte past the bound without its bytes being written.
  const auto oversized = [](const fs::path& p) {
    zazav::test::WriteFileBytes(p, "x");
    fs::resize_file(p, frmFragmentBuilder::kMaxDropBytes + 1);  // sparse: no disk space used
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path& companion)> make;
    bool bigDroppedFile;
  } cases[] = {
      {"companion larger than the bound", oversized, false},
      {"companion a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       false},
      {"companion a folder", [](const fs::path& p) { fs::create_directories(p); }, false},
      {"dropped file larger than the bound", [](const fs::path&) {}, true},
  };
  // Each case uses its own form name, so earlier cases' files do not clash.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "frmBig" + std::to_string(++n);
    c.make(drop / (name + ".bin"));
    const std::string file = Put(name + ".tmp", OleForm(name, name + ".bin"));
    // In this case the companion is real and small, and the form file itself exceeds the bound.
    if (c.bigDroppedFile) {
      Put(name + ".bin", BinaryBytes());
      fs::resize_file(file, frmFragmentBuilder::kMaxDropBytes + 1);
    }
    const auto rows = Grid();
    f.fgTree.UserDropFiles(RowOf("Code"), {file});
    // Each case is ignored quietly: no row, no box and no work folder.
    EXPECT_EQ(Grid(), rows);
    EXPECT_TRUE(MsgBoxes().empty());
    EXPECT_TRUE(WorkFolders().empty());
  }
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 8);
}

// A form whose head names a companion that is not beside it is no whole component: the person is
// told which file is missing, whatever the answer no record is added, and no work folder is left.
TEST_F(DropTest, AFormWhoseCompanionIsMissingIsReportedAndAddsNoRecord) {
  // Abort and Ignore are both tried, and neither may add a record.
  for (const int answer : {vb::vbAbort, vb::vbIgnore}) {
    SCOPED_TRACE(answer);
    const std::string name = answer == vb::vbAbort ? "frmLeft" : "frmIgnored";
    const std::string file = Put(name + ".tmp", OleForm(name, name + ".bin"));
    const auto rows = Grid();
    const size_t before = MsgBoxes().size();
    person->AnswerMsgBox(answer);
    f.fgTree.UserDropFiles(RowOf("Code"), {file});
    ASSERT_EQ(MsgBoxes().size(), before + 1);
    // The box gives the full path of the missing companion in the drop folder.
    EXPECT_NE(
        MsgBoxes().back().text.find("File not found: '" + (drop / (name + ".bin")).string() + "'"),
        std::string::npos)
        << MsgBoxes().back().text;
    EXPECT_EQ(Grid(), rows);
    EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE Name = '" + name + "'"), 0);
    EXPECT_TRUE(WorkFolders().empty());
  }
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 8);
}

// What the drop stores of a component is the record Load makes of the component's file: a form
// whose head names its companion through any property (Icon here, no OleObjectBlob), found beside
// the dropped file, whether the person dropped it from a folder of theirs or dragged it from the
// project window (exported to a .tmp in a private drag folder); and a module with comment lines
// above its name line. The form then goes back into a project whole.
TEST_F(DropTest, AComponentIsStoredAsLoadStoresItsFile) {
  ComponentFiles noted = Module("mNoted");
  // Two comment lines are put above the module's head.
  noted.text = Lines({"' Licence: keep this line", "' History: 2001 first written"}) + noted.text;
  const struct Case {
    const char* name;
    ComponentFiles component;
    bool dragged;  // exported from the project window, as the host's drag does
  } cases[] = {
      {"form naming its companion through Icon, from the person's folder", Form("fDrag", true),
       false},
      {"the same form dragged from the project window", Form("fDragged", true), true},
      {"module with comment lines above its name", noted, false},
  };
  fs::create_directories(root / "files");
  // Every box is answered Ignore, so the run goes on and any box is counted below as a failure.
  person->DefaultMsgBoxAnswer(vb::vbIgnore);  // an error report goes on with the next step
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = WriteComponent(root / "files", c.component);
    f.fgTree.SetRow(RowOf("Reading list"));
    Choose(original);
    // The file is first loaded through Load, which gives the record to compare with.
    f.btmImportObject.UserClick();
    ASSERT_EQ(f.ShownRecord.ClassObj, c.component.code);
    // A copy of the shown record, taken before the drop changes it.
    const auto loaded = f.ShownRecord;

    const std::string file = c.dragged ? DragOut(c.component, original)
                                       : Put(c.component.name + ".tmp", c.component.text);
    // A form dropped from a folder needs its companion beside it; a dragged one was exported with
    // its own.
    if (!c.dragged && !c.component.companion.empty())
      Put(c.component.companion, c.component.binary);
    const size_t before = MsgBoxes().size();
    f.fgTree.UserDropFiles(RowOf("Code"), {file});
    // Any box shown by the drop is a failure.
    for (size_t i = before; i < MsgBoxes().size(); ++i)
      ADD_FAILURE() << MsgBoxes()[i].text;
    const int32_t row = f.fgTree.Row();
    // Without the new record the remaining checks have nothing to read, so the case stops here.
    if (f.fgTree.TextMatrix(row, 0) != c.component.name) {
      ADD_FAILURE() << "no record added";
      continue;
    }
    EXPECT_EQ(ParentRowText(row), "Code");
    EXPECT_EQ(f.ShownRecord.TitleObj, loaded.TitleObj);
    EXPECT_EQ(f.ShownRecord.TextObj, loaded.TextObj);
    EXPECT_EQ(f.ShownRecord.CompObj, loaded.CompObj);
    // The companion's bytes must also match the component's own binary.
    EXPECT_EQ(f.ShownRecord.CompObj, c.component.binary);
    EXPECT_EQ(f.ShownRecord.NameObj, loaded.NameObj);
    EXPECT_EQ(f.ShownRecord.ClassObj, loaded.ClassObj);
    EXPECT_TRUE(f.btmInsertObject.Enabled());
    EXPECT_TRUE(WorkFolders().empty());
    ExpectMatchesReload();

    // The reload chose the root row, so the new record is selected again.
    f.fgTree.SetRow(RowOf(c.component.name));  // the reload above chose the root row
    f.btmInsertObject.UserClick();
    EXPECT_EQ(MsgBoxes().size(), before);
    const auto inserted = project->VBComponents()->Item(c.component.name);
    ASSERT_TRUE(inserted);
    // Inserted into the project, the form carries its companion's bytes whole.
    EXPECT_EQ(inserted->File().Companion(), c.component.binary);
    EXPECT_NE(inserted->CodeModule()
                  ->Lines(1, inserted->CodeModule()->CountOfLines())
                  .find("Option Explicit"),
              std::string::npos);
    // The component is removed, so the next case's names do not clash.
    project->VBComponents()->Remove(inserted);
    f.fgTree.Outline(100);
  }
}

// A form without the companion its head names is refused once, by the file the person knows
// (never a work folder's copy) and the companion it lacks; no record is added. A head naming its
// companion in another folder is not followed there.
TEST_F(DropTest, AFormWithoutTheCompanionItsHeadNamesIsRefusedOnceByThePersonsFile) {
  const std::string workBase = zazav::mVBScript::WorkFolderBase();
  // A second box is counted instead of failing the run.
  person->DefaultMsgBoxAnswer(vb::vbOK);  // a box past the scripted answer is counted, not fatal
  // Returns the component with its head's companion reference and companion name replaced.
  auto naming = [](ComponentFiles c, const std::string& companion) {
    const std::string was = "\"" + c.companion + "\"";
    c.text.replace(c.text.find(was), was.size(), "\"" + companion + "\"");
    c.companion = companion;
    return c;
  };
  const struct Case {
    const char* name;
    ComponentFiles component;
    bool dragged;
  } cases[] = {
      {"dropped from the person's folder", Form("fLacking", true), false},
      {"dragged from the project window", Form("fLost", true), true},
      {"dropped, its head naming it in a folder below", naming(Form("fSub", true), "sub\\fSub.frx"),
       false},
  };
  for (const Case& c : cases) {
    for (const int answer : {vb::vbAbort, vb::vbIgnore}) {
      SCOPED_TRACE(std::string(c.name) + ", answer " + std::to_string(answer));
      std::string file, shownFile, shownCompanion;
      if (c.dragged) {
        fs::create_directories(root / "lost");
        // Its companion gone, the project still holds the form, its head naming fLost.frx.
        const std::string original = WriteComponent(root / "lost", c.component);
        fs::remove(root / "lost" / c.component.companion);
        file = DragOut(c.component, original);
        // The dragged case must be reported by the component's own file names, never by its
        // work-folder copy.
        shownFile = "fLost.frm";
        shownCompanion = "fLost.frx";
      } else {
        // Where the head names it, but not beside the form.
        if (c.component.companion.find('\\') != std::string::npos)
          Put(vb::NativePath(c.component.companion), c.component.binary);
        file = Put(c.component.name + ".tmp", c.component.text);
        shownFile = file;
        // The reported companion is looked for in the drop folder, beside the form.
        shownCompanion = drop.string() + "/" + c.component.companion;
      }
      const auto rows = Grid();
      const size_t before = MsgBoxes().size();
      person->AnswerMsgBox(answer);
      f.fgTree.UserDropFiles(RowOf("Code"), {file});
      ASSERT_EQ(MsgBoxes().size(), before + 1);
      const std::string told = MsgBoxes().back().text;
      EXPECT_NE(told.find("File not found: '" + shownCompanion + "', the companion of '" +
                          shownFile + "'"),
                std::string::npos)
          << told;
      // No part of the work folders' base path may appear in the text.
      EXPECT_EQ(told.find(workBase), std::string::npos) << told;
      EXPECT_EQ(Grid(), rows);
      EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE Name = '" + c.component.name + "'"),
                0);
      EXPECT_TRUE(WorkFolders().empty());
    }
  }
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree"), 8);
}

TEST_F(DropTest, OnlyTheFirstFileIsTaken) {
  const std::string first = Put("mFirst.tmp", Module("mFirst").text);
  const std::string second = Put("mSecond.tmp", Module("mSecond").text);
  // Two files are dropped at once; only the first becomes a record.
  f.fgTree.UserDropFiles(RowOf("Code"), {first, second});
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE Name = 'mFirst'"), 1);
  EXPECT_EQ(Count(main, "SELECT COUNT(*) FROM Tree WHERE Name = 'mSecond'"), 0);
}

}  // namespace
}  // namespace transfertest
