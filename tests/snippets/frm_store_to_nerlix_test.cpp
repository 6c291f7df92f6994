#include "snippets/frm_store_to_nerlix.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/connect_reestr.h"
#include "forms_mouse.h"
#include "platform/forms/pictures.h"
#include "platform/vb/strings.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"
#include "snippets/frm_get_from_nerlix.h"
#include "test_support.h"
#include "transfer_fixture.h"
#include "tree_fixture.h"

namespace transfertest {
namespace {

namespace fs = std::filesystem;
using zazav::frmStoreToNerlix;

// The main database: "Library" with a subfolder and a record, and "Other".
constexpr const char* kMainTree =
    "DELETE FROM NameMDB; INSERT INTO NameMDB (Name) VALUES ('Main Library');"
    "UPDATE Tree SET rgt = 12 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'Library', 2, 9, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (3, 'Deep', 3, 6, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (4, 'Deeper', 4, 5, 1);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (5, 'Old', 7, 8, 0);"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (6, 'Other', 10, 11, 1);";

// The tree of a database as indented names, in tree order (the root left out).
std::vector<std::string> Outline(const std::string& db) {
  auto rows = treetest::TreeRows(db);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.lft < b.lft; });
  std::vector<std::string> out;
  std::vector<int32_t> open;  // rgt of the enclosing nodes
  for (const auto& r : rows) {
    while (!open.empty() && open.back() < r.lft)
      open.pop_back();
    if (r.id != 1) out.push_back(std::string(2 * (open.size() - 1), ' ') + r.name);
    open.push_back(r.rgt);
  }
  return out;
}

class StoreToNerlixTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    try {  // a section left by an earlier run of the program
      zazav::gAppSettings->DeleteSetting(frmStoreToNerlix::kSettings, "");
    } catch (const vb::VbError&) {
    }
    main = MakeSnippetDb(dataDir, "Nerlix.MDB", kMainTree);
    user = MakeSnippetDb(dataDir, "Team.MDB");
    personal = MakeSnippetDb(dataDir, "Personal.MDB", kMainTree);
    connect.form = &f;
    f.mConnect = &connect;
    f.VBInstance = vbe;
    project->SetName("Alpha");
  }
  void TearDown() override {
    if (f.IsLoaded()) f.Unload();
    TransferTest::TearDown();
  }

  // A second project, loaded from files: a resource file first, then the given components.
  std::shared_ptr<vbide::VBProject> LoadProject(const std::string& name,
                                                const std::vector<ComponentFiles>& components) {
    const fs::path dir = root / ("project_" + std::to_string(++projects));
    fs::create_directories(dir);
    std::string vbp = "Type=Exe\r\nResFile32=\"App.RES\"\r\n";
    for (const auto& c : components) {
      WriteComponent(dir, c);
      if (c.code == "BAS")
        vbp += "Module=" + c.name + "; " + c.file + "\r\n";
      else if (c.code == "CLS")
        vbp += "Class=" + c.name + "; " + c.file + "\r\n";
      else
        vbp += std::string(c.code == "CTL" ? "UserControl=" : "Form=") + c.file + "\r\n";
    }
    vbp += "Name=\"" + name + "\"\r\n";
    zazav::test::WriteFileBytes(dir / "App.RES", std::string("\0\0\0\0 \0\0\0", 8));
    zazav::test::WriteFileBytes(dir / (name + ".vbp"), vbp);
    return vbe->VBProjects()->AddFromFile(dir / (name + ".vbp"));
  }

  // The component grid below its header: level, text, check, key, picture.
  std::vector<std::string> Components() {
    std::vector<std::string> rows;
    auto& g = f.fgTreeBack;
    for (int32_t r = 1; r < g.Rows(); ++r)
      rows.push_back(std::to_string(g.RowOutlineLevel(r)) + " " + g.TextMatrix(r, 0) + "|" +
                     g.TextMatrix(r, 1) + "|" + vb::TextOf(g.CellData(r, 0)) + "|" +
                     std::to_string(g.CellPicture(r, 0)));
    return rows;
  }
  // The folder grid: level, text, key, row data, picture, bold.
  std::vector<std::string> Folders() {
    std::vector<std::string> rows;
    auto& g = f.fgTreeNext;
    for (int32_t r = 0; r < g.Rows(); ++r)
      rows.push_back(std::to_string(g.RowOutlineLevel(r)) + " " + g.TextMatrix(r, 0) + "|" +
                     vb::TextOf(g.CellData(r, 0)) + "|" + vb::TextOf(g.RowData(r)) + "|" +
                     std::to_string(g.CellPicture(r, 0)) + (g.CellFontBold(r, 0) ? "|bold" : ""));
    return rows;
  }
  int32_t BackRow(const std::string& text) { return FindRow(f.fgTreeBack, text); }
  int32_t NextRow(const std::string& text) { return FindRow(f.fgTreeNext, text); }
  static int32_t FindRow(forms::OutlineGrid& g, const std::string& text) {
    for (int32_t r = 0; r < g.Rows(); ++r)
      if (g.TextMatrix(r, 0) == text) return r;
    ADD_FAILURE() << text;
    return -1;
  }
  // Next, then the folder row made current.
  void ToFolderPage(const std::string& folder) {
    f.btmNext.UserClick();
    ASSERT_EQ(f.btmNext.Caption(), "Run");
    if (!folder.empty()) f.fgTreeNext.UserSelect(NextRow(folder), 0);
  }
  std::string Enabled() {
    return std::string(f.btmAddFolder.Enabled() ? "A" : "-") +
           (f.btmEditFolder.Enabled() ? "E" : "-") + (f.btmDeleteFolder.Enabled() ? "D" : "-") +
           (f.btmNext.Enabled() ? "R" : "-");
  }

  std::string main, user, personal;
  int projects = 0;
  RecordingConnect connect;
  frmStoreToNerlix f;
};

// --- the component page ---

TEST_F(StoreToNerlixTest, ComponentKeysAndCategories) {
  // Project 1: forms scattered between a module and a class; project 2 of the same name starts
  // with a resource file; project 3 holds nothing the page lists.
  AddComponent(vbide::vbext_ct_VBForm, "frmMain");
  AddComponent(vbide::vbext_ct_StdModule, "mMain");
  AddComponent(vbide::vbext_ct_VBForm, "frmAbout");
  AddComponent(vbide::vbext_ct_ClassModule, "cThing");
  AddComponent(vbide::vbext_ct_UserControl, "ucDial");
  AddComponent(vbide::vbext_ct_PropPage, "ppDial");
  AddComponent(vbide::vbext_ct_DocObject, "udHome");
  AddComponent(vbide::vbext_ct_VBMDIForm, "mdiMain");
  LoadProject("Alpha", {Form("frmOther", true), Module("mOther")});
  LoadProject("Empty", {});
  OpenDatabase("ViduzAZI", main);
  f.Load();
  EXPECT_EQ(f.fgTreeBack.TextMatrix(0, 0), "Tree");
  EXPECT_EQ(f.fgTreeBack.TextMatrix(0, 1), " ");
  const std::vector<std::string> expected = {
      "0 Alpha|||135",
      "1 Forms|||135",
      "2 frmMain|False|1.1.5|112",
      "2 frmAbout|False|1.3.5|112",
      "1 Modules|||135",
      "2 mMain|False|1.2.1|115",
      "1 Class Modules|||135",
      "2 cThing|False|1.4.2|114",
      "1 User Documents|||135",
      "2 udHome|False|1.7.9|118",
      "1 Forms MDI|||135",
      "2 mdiMain|False|1.8.6|117",
      "1 User Controls|||135",
      "2 ucDial|False|1.5.8|116",
      "1 Property Pages|||135",
      "2 ppDial|False|1.6.7|119",
      "0 Alpha|||135",
      "1 Forms|||135",
      "2 frmOther|False|2.2.5|112",
      "1 Modules|||135",
      "2 mOther|False|2.3.1|115",
      "0 Empty|||135",
  };
  EXPECT_EQ(Components(), expected);
  EXPECT_EQ(f.C1TFirstNext.CurrTab(), 0);
  EXPECT_EQ(f.btmNext.Caption(), "Next >>");
  EXPECT_FALSE(f.btmNext.Enabled());
  EXPECT_FALSE(f.btmBask.Enabled());
  EXPECT_EQ(f.fgTreeBack.ColWidth(0), 2910);
  EXPECT_EQ(f.fgTreeBack.ColWidth(1), 750);
  EXPECT_EQ(f.chkCreateClasses.Value(), forms::vbUnchecked);
}

TEST_F(StoreToNerlixTest, NoProjectOpen) {
  vbe->VBProjects()->Remove(project);
  OpenDatabase("ViduzAZI", main);
  f.Load();
  EXPECT_EQ(f.fgTreeBack.Rows(), 1);
  f.btmSelectAll.UserClick();
  EXPECT_FALSE(f.btmNext.Enabled());
}

TEST_F(StoreToNerlixTest, TheNextRuleBackAndTheChecks) {
  AddComponent(vbide::vbext_ct_StdModule, "mMain");
  AddComponent(vbide::vbext_ct_ClassModule, "cThing");
  OpenDatabase("ViduzAZI", main);
  f.Load();
  auto& g = f.fgTreeBack;
  const int32_t module = BackRow("mMain"), cls = BackRow("cThing");
  // Project and category rows carry no check box; names are read-only.
  EXPECT_FALSE(g.UserToggleCheck(BackRow("Alpha"), 1));
  EXPECT_FALSE(g.UserToggleCheck(BackRow("Modules"), 1));
  EXPECT_FALSE(g.UserEdit(module, 0, "mRenamed"));
  EXPECT_EQ(g.TextMatrix(module, 0), "mMain");
  struct Step {
    int32_t row;
    bool enabled;
  };
  for (const Step& s :
       {Step{module, true}, Step{cls, true}, Step{module, true}, Step{cls, false}}) {
    EXPECT_TRUE(g.UserToggleCheck(s.row, 1));
    EXPECT_EQ(f.btmNext.Enabled(), s.enabled) << s.row;
  }
  f.btmSelectAll.UserClick();
  EXPECT_TRUE(f.btmNext.Enabled());
  EXPECT_EQ(g.TextMatrix(module, 1), "True");
  EXPECT_EQ(g.TextMatrix(BackRow("Alpha"), 1), "");
  f.btmSelectNone.UserClick();
  EXPECT_FALSE(f.btmNext.Enabled());
  EXPECT_EQ(g.TextMatrix(cls, 1), "False");

  // Next and Back keep both pages as the user left them.
  g.UserToggleCheck(cls, 1);
  ToFolderPage("Old");  // a record: Run is disabled
  EXPECT_EQ(f.C1TFirstNext.CurrTab(), 1);
  EXPECT_TRUE(f.btmBask.Enabled());
  EXPECT_FALSE(f.btmNext.Enabled());
  f.btmBask.UserClick();
  EXPECT_EQ(f.C1TFirstNext.CurrTab(), 0);
  EXPECT_EQ(f.btmNext.Caption(), "Next >>");
  EXPECT_TRUE(f.btmNext.Enabled());
  EXPECT_FALSE(f.btmBask.Enabled());
  EXPECT_EQ(g.TextMatrix(cls, 1), "True");
  f.btmNext.UserClick();
  EXPECT_EQ(f.fgTreeNext.TextMatrix(f.fgTreeNext.Row(), 0), "Old");
  // The tabs do not change the page by themselves.
  f.C1TFirstNext.SetCurrTab(0);
  EXPECT_EQ(f.C1TFirstNext.CurrTab(), 1);
}

TEST_F(StoreToNerlixTest, RunWithNoCurrentRowWarnsAndStays) {
  AddComponent(vbide::vbext_ct_StdModule, "mMain");
  OpenDatabase("ViduzAZI", main);
  f.Load();
  f.btmSelectAll.UserClick();
  ToFolderPage("");
  f.fgTreeNext.SetRow(-1);
  const auto before = treetest::TreeRows(main);
  person->AnswerMsgBox(vb::vbOK);
  f.btmNext.UserClick();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text, "It is necessary to choose the node to add objects");
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.C1TFirstNext.CurrTab(), 1);
  EXPECT_EQ(treetest::TreeRows(main), before);
}

// Without a snippet database that takes changes (the main one damaged, so that start-up could not
// open it; or open for reading only, its file without write bits, which decide also for root) the
// folder page would have no folder to store into. Next says why, naming the file, and the wizard
// stays on its first page; nothing is written.
TEST_F(StoreToNerlixTest, WithoutASnippetDatabaseThatTakesChangesNextSaysWhyAndStays) {
  const struct {
    const char* what;
    bool damaged;  // else read-only
    std::vector<std::string> folders;
    const char* why;  // after the file's name
  } cases[] = {
      {"damaged", true, {}, "' is damaged: the file is shorter than its contents."},
      {"read-only",
       false,
       {"0 Main Library|ViduzAZI.False.1|1|135|bold", "1 Library|ViduzAZI.False.1|2|135",
        "2 Deep|ViduzAZI.False.1|3|135", "3 Deeper|ViduzAZI.False.1|4|135",
        "2 Old|ViduzAZI.False.0|5|0", "1 Other|ViduzAZI.False.1|6|135"},
       "' is read-only; it cannot be opened for changes."},
  };
  AddComponent(vbide::vbext_ct_StdModule, "mMain");
  zazav::gConnectReestr = std::make_shared<zazav::cConnectReestr>();
  zazav::gConnectReestr->Init(zazav::gAppSettings);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(dataDir / std::to_string(++n));
    const std::string library = MakeSnippetDb(dataDir / std::to_string(n), "Nerlix.MDB", kMainTree);
    zazav::gConnectReestr->SaveConnect("ViduzAZI", library);
    if (c.damaged) {
      fs::resize_file(library, fs::file_size(library) / 2);
    } else {
      fs::permissions(library,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      OpenDatabase("ViduzAZI", library);
    }
    const std::string before = zazav::test::ReadFileBytes(library);
    const size_t shown = MsgBoxes().size();
    f.Load();
    EXPECT_EQ(Folders(), c.folders);
    f.btmSelectAll.UserClick();
    person->AnswerMsgBox(vb::vbOK);
    f.btmNext.UserClick();
    ASSERT_EQ(MsgBoxes().size(), shown + 1);
    EXPECT_EQ(MsgBoxes().back().text,
              "The snippet library can not be changed.\r\nThe database '" + library + c.why);
    EXPECT_EQ(f.C1TFirstNext.CurrTab(), 0);
    EXPECT_EQ(f.btmNext.Caption(), "Next >>");
    EXPECT_FALSE(f.btmBask.Enabled());
    EXPECT_EQ(zazav::test::ReadFileBytes(library), before);
    f.Unload();
    if (!c.damaged) zazav::gConnectionMDBs->Remove("ViduzAZI");
    zazav::gConnectReestr->DeleteConnection(library);
  }
  zazav::gConnectReestr.reset();
}

// A main database that cannot be changed (its folder without write bits: no journal could be
// made there) is shown beside a user database that takes changes. A folder added under it, or a
// store into it, is refused, naming the file; the wizard stays on the folder page, and the user
// database's folder takes the components.
TEST_F(StoreToNerlixTest, AReadOnlyDatabaseRefusesItsFoldersAndAnotherTakesTheStore) {
  AddComponent(vbide::vbext_ct_StdModule, "mMain");
  const fs::path share = root / "share";
  fs::create_directories(share);
  const std::string library = MakeSnippetDb(share, "Nerlix.MDB", kMainTree);
  fs::permissions(share, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  struct Unlock {  // the test's folder must be removable afterwards
    fs::path path;
    ~Unlock() { fs::permissions(path, fs::perms::owner_write, fs::perm_options::add); }
  } unlock{share};
  OpenDatabase("ViduzAZI", library);
  OpenDatabase("UserConnect1", user);
  const std::string before = zazav::test::ReadFileBytes(library);
  const auto outline = Outline(library);
  f.Load();
  f.btmSelectAll.UserClick();
  ToFolderPage("Library");
  const auto folders = Folders();
  const std::string refused = "The snippet library can not be changed.\r\nThe database '" +
                              library +
                              "' is in a read-only folder; it cannot be opened for changes.";
  person->DefaultMsgBoxAnswer(vb::vbOK);
  f.btmAddFolder.UserClick();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text, refused);
  EXPECT_EQ(Folders(), folders);
  f.btmNext.UserClick();  // Run into "Library"
  ASSERT_EQ(MsgBoxes().size(), 2u);
  EXPECT_EQ(MsgBoxes()[1].text, refused);
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.C1TFirstNext.CurrTab(), 1);
  EXPECT_EQ(zazav::test::ReadFileBytes(library), before);
  EXPECT_EQ(Outline(library), outline);
  f.fgTreeNext.UserSelect(NextRow("User Database"), 0);
  f.btmNext.UserClick();  // Run into the user database
  EXPECT_EQ(MsgBoxes().size(), 2u);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(Outline(user), std::vector<std::string>{"mMain"});
}

TEST_F(StoreToNerlixTest, SettingsAreKept) {
  OpenDatabase("ViduzAZI", main);
  f.Load();
  f.fgTreeBack.SetColWidth(0, 3100);
  f.chkCreateClasses.SetValue(forms::vbChecked);
  f.btmCancel.UserClick();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(connect.calls,
            (std::vector<std::string>{"HideStoreToNerlix", "WindowsFormQuarnNerlix=False",
                                      "RefreshTreeExplorer"}));
  const auto stored = [](const char* name) {
    return zazav::gAppSettings->GetSetting(frmStoreToNerlix::kSettings, name, "missing");
  };
  EXPECT_EQ(stored("BackColWidth0"), vb::Variant(int32_t{3100}));
  EXPECT_EQ(stored("BackColWidth1"), vb::Variant(int32_t{750}));
  EXPECT_EQ(stored("chkCreateClasses"), vb::Variant("1"));
  f.Load();
  EXPECT_EQ(f.fgTreeBack.ColWidth(0), 3100);
  EXPECT_EQ(f.chkCreateClasses.Value(), forms::vbChecked);
  f.chkCreateClasses.SetValue(forms::vbUnchecked);
  f.Unload();
  EXPECT_EQ(stored("chkCreateClasses"), vb::Variant("0"));
}

// The close box unloads the wizard without releasing it, so the next opening loads the same form
// again, here with the maximised placement it was closed in: page First shows its own controls
// and the frame's, and nothing of page Next, whichever page it was closed on.
TEST_F(StoreToNerlixTest, PageFirstShowsOnlyItsOwnControlsAfterAMaximisedClose) {
  OpenDatabase("ViduzAZI", main);
  const std::vector<std::string> first = {"btmHelp",    "btmBask",      "btmNext",
                                          "btmCancel",  "C1TFirstNext", "C1EFirst",
                                          "fgTreeBack", "btmSelectAll", "btmSelectNone"};
  for (const bool onNext : {false, true}) {
    SCOPED_TRACE(onNext ? "closed on page Next" : "closed on page First");
    f.Show(forms::vbModeless);
    f.SetWindowState(forms::vbMaximized);
    if (onNext) ToFolderPage("");
    f.CloseBox();
    ASSERT_FALSE(f.IsLoaded());
    EXPECT_EQ(vb::TextOf(zazav::gAppSettings->GetSetting("Windows settings\\frmStoreToNerlix",
                                                         "WindowState", "")),
              "3");
    f.Show(forms::vbModeless);
    QApplication::processEvents();
    EXPECT_EQ(f.WindowState(), forms::vbMaximized);
    EXPECT_EQ(f.C1TFirstNext.CurrTab(), 0);
    std::vector<std::string> shown;
    for (forms::Control* c : f.Controls())
      if (c->Widget()->isVisibleTo(f.Window())) shown.push_back(c->Name());
    EXPECT_EQ(shown, first);
    f.Unload();
  }
}

// --- the folder page ---

TEST_F(StoreToNerlixTest, FolderBlocksAndTheEnablingTable) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string*>> open;
    std::vector<std::string> grid;
  };
  const std::vector<std::string> mainBlock = {"0 Main Library|ViduzAZI.False.1|1|135|bold",
                                              "1 Library|ViduzAZI.False.1|2|135",
                                              "2 Deep|ViduzAZI.False.1|3|135",
                                              "3 Deeper|ViduzAZI.False.1|4|135",
                                              "2 Old|ViduzAZI.False.0|5|0",
                                              "1 Other|ViduzAZI.False.1|6|135"};
  const std::string userRoot = "0 User Database|UserConnect1.False.1|1|135|bold";
  std::vector<std::string> both = mainBlock;
  both.push_back(userRoot);
  const std::vector<Case> cases = {
      {"main listed last",
       {{"UserConnect1", &user}, {"PersonalViduzAZI", &personal}, {"ViduzAZI", &main}},
       both},
      {"no main database", {{"PersonalViduzAZI", &personal}, {"UserConnect1", &user}}, {userRoot}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    for (const auto& [name, path] : c.open)
      OpenDatabase(name, *path);
    AddComponent(vbide::vbext_ct_StdModule, "mMain" + std::to_string(projects++));
    f.Load();
    EXPECT_EQ(Folders(), c.grid);
    // Outlined to level 1: the level-1 nodes are collapsed.
    for (int32_t r = 0; r < f.fgTreeNext.Rows(); ++r)
      EXPECT_EQ(f.fgTreeNext.RowIsVisible(r), f.fgTreeNext.RowOutlineLevel(r) <= 1) << r;
    f.btmSelectAll.UserClick();
    ToFolderPage("");
    EXPECT_EQ(f.fgTreeNext.Row(), 0);
    EXPECT_EQ(Enabled(), "A--R") << "row 0: the first database's root";
    f.Unload();
  }

  // The table, on the main database: record, loaded folder, root row, new folder.
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  OpenDatabase("ViduzAZI", main);
  f.Load();
  f.btmSelectAll.UserClick();
  ToFolderPage("Old");
  EXPECT_EQ(Enabled(), "----");
  f.fgTreeNext.UserSelect(NextRow("Library"), 0);
  EXPECT_EQ(Enabled(), "A--R");
  f.fgTreeNext.UserSelect(NextRow("Main Library"), 0);
  EXPECT_EQ(Enabled(), "A--R");
  f.btmAddFolder.UserClick();
  EXPECT_EQ(f.fgTreeNext.TextMatrix(f.fgTreeNext.Row(), 0), "New Folder");
  EXPECT_EQ(Enabled(), "AEDR");
  // Folder pictures follow the outline buttons.
  const int32_t library = NextRow("Library");
  f.fgTreeNext.UserToggleNode(library);
  EXPECT_EQ(f.fgTreeNext.CellPicture(library, 0), 135);
  f.fgTreeNext.UserToggleNode(library);
  EXPECT_EQ(f.fgTreeNext.CellPicture(library, 0), 124);
}

TEST_F(StoreToNerlixTest, AddingRenamingAndDeletingFolders) {
  OpenDatabase("ViduzAZI", main);
  f.Load();
  auto& g = f.fgTreeNext;
  ToFolderPage("Library");
  const int32_t library = g.Row();
  f.btmAddFolder.UserClick();
  EXPECT_TRUE(g.UserEdit(library + 1, 0, "First"));
  g.UserSelect(library, 0);
  f.btmAddFolder.UserClick();
  EXPECT_TRUE(g.UserEdit(library + 1, 0, "Second"));
  // The second stands above the first, in the grid and in the database.
  EXPECT_EQ(g.TextMatrix(library + 1, 0), "Second");
  EXPECT_EQ(g.TextMatrix(library + 2, 0), "First");
  EXPECT_EQ(vb::TextOf(g.CellData(library + 1, 0)), "ViduzAZI.True.1");
  EXPECT_EQ(g.RowOutlineLevel(library + 1), 2);
  EXPECT_EQ(g.CellPicture(library + 1, 0), 124);
  EXPECT_EQ(Outline(main), (std::vector<std::string>{"Library", "  Second", "  First", "  Deep",
                                                     "    Deeper", "  Old", "Other"}));

  // Only new folders are renamed; a loaded name cannot even be edited.
  EXPECT_FALSE(g.UserEdit(NextRow("Deep"), 0, "Shallow"));
  EXPECT_FALSE(g.UserEdit(0, 0, "Renamed root"));
  EXPECT_EQ(g.TextMatrix(NextRow("Deep"), 0), "Deep");
  // A name the database refuses is put back, with a warning.
  person->AnswerMsgBox(vb::vbOK);
  EXPECT_TRUE(g.UserEdit(NextRow("First"), 0, std::string(300, 'n')));
  EXPECT_EQ(g.TextMatrix(library + 2, 0), "First");
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text,
            "The snippet database refused the change: \"" + std::string(300, 'n') + "\"");
  EXPECT_EQ(Outline(main)[2], "  First");

  // Delete with subfolders: the new folder and its two new subfolders go, Deep stays.
  g.UserSelect(NextRow("Second"), 0);
  f.btmAddFolder.UserClick();
  g.UserSelect(NextRow("Second"), 0);
  f.btmAddFolder.UserClick();
  g.UserSelect(NextRow("Second"), 0);
  person->AnswerMsgBox(vb::vbNo);
  f.btmDeleteFolder.UserClick();
  EXPECT_EQ(Outline(main).size(), 9u);
  person->AnswerMsgBox(vb::vbYes);
  f.btmDeleteFolder.UserClick();
  const auto asked = MsgBoxes();
  EXPECT_EQ(asked.back().text, "Are you sure to delete folder 'Second' and subfolders?");
  EXPECT_EQ(asked.back().buttons, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2);
  EXPECT_EQ(Outline(main), (std::vector<std::string>{"Library", "  First", "  Deep", "    Deeper",
                                                     "  Old", "Other"}));
  EXPECT_EQ(g.TextMatrix(library + 1, 0), "First");
  EXPECT_EQ(g.Rows(), 7);
  EXPECT_EQ(treetest::CheckInvariants(main), "");

  // A loaded folder is never deleted here, and with no current row nothing is added.
  g.UserSelect(NextRow("Deep"), 0);
  f.btmDeleteFolder.UserClick();
  g.SetRow(-1);
  f.btmAddFolder.UserClick();
  EXPECT_EQ(g.Rows(), 7);
  EXPECT_EQ(Outline(main).size(), 6u);
}

// The "+" opens the new folder's name box with "New Folder" selected, as a tree's label edit
// does: the name a person types replaces it.
TEST_F(StoreToNerlixTest, TheNameTypedIntoANewFoldersBoxReplacesTheDefaultName) {
  OpenDatabase("ViduzAZI", main);
  f.Show(forms::vbModeless);
  f.Window()->activateWindow();
  ToFolderPage("Library");
  QApplication::processEvents();
  QTest::mouseClick(f.btmAddFolder.Widget(), Qt::LeftButton);
  QApplication::processEvents();
  auto& g = f.fgTreeNext;
  const int32_t row = g.Row();
  auto* view = zazav::test::DrawnGrid(g);
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  ASSERT_TRUE(editor);
  const fs::path shots = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(shots);
  EXPECT_TRUE(f.Window()->grab().save(
      QString::fromStdString((shots / "store_to_snippets_new_folder_name.png").string())));
  for (const char ch : std::string("My name")) {
    QTest::keyClick(editor, ch);
    QApplication::processEvents();
  }
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(g.TextMatrix(row, 0), "My name");
  EXPECT_EQ(Outline(main), (std::vector<std::string>{"Library", "  My name", "  Deep", "    Deeper",
                                                     "  Old", "Other"}));
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(StoreToNerlixTest, AFolderTheDatabaseRefusesGetsNoRow) {
  OpenDatabase("ViduzAZI", main);
  f.Load();
  ToFolderPage("Other");
  // The folder is gone from the database behind the page's back.
  treetest::Exec(main, "DELETE FROM Tree WHERE ID = 6; UPDATE Tree SET rgt = 10 WHERE ID = 1;");
  const int32_t rows = f.fgTreeNext.Rows();
  f.btmAddFolder.UserClick();
  EXPECT_EQ(f.fgTreeNext.Rows(), rows);
  EXPECT_EQ(Outline(main).size(), 4u);
}

TEST_F(StoreToNerlixTest, TheTooltipShowsClippedNames) {
  treetest::Exec(main,
                 "UPDATE Tree SET Name = 'A rather long folder name that the column clips' "
                 "WHERE ID = 4;");
  OpenDatabase("ViduzAZI", main);
  f.Load();
  ToFolderPage("Other");
  auto& g = f.fgTreeNext;
  g.Outline(100);
  g.SetColWidth(0, 2600);
  g.UserPoint(NextRow("Other"), 0);
  EXPECT_EQ(g.ToolTipText(), "");
  const int32_t deeper = NextRow("A rather long folder name that the column clips");
  g.UserPoint(deeper, 0);
  EXPECT_EQ(g.ToolTipText(), "A rather long folder name that the column clips");
  g.UserPoint(-1, -1);
  EXPECT_EQ(g.ToolTipText(), "A rather long folder name that the column clips");
  g.UserPoint(NextRow("Other"), 0);
  EXPECT_EQ(g.ToolTipText(), "");
}

// --- the store run ---

class StoreRunTest : public StoreToNerlixTest {
 protected:
  void SetUp() override {
    StoreToNerlixTest::SetUp();
    // Project 1 (the active one): a form with its .frx, a module, an MDI form, a user control.
    LoadProject("Beta", {Form("frmMain", true), Module("mMain"), MdiForm("mdiMain"),
                         UserControl("ucDial")});
    LoadProject("Gamma", {Module("mTools"), Form("frmTools", false), ClassModule("cTool")});
    vbe->VBProjects()->Remove(project);
    OpenDatabase("ViduzAZI", main);
  }
  // Checks the named components, goes to the folder and runs.
  void Run(const std::vector<std::string>& names, const std::string& folder, bool categories) {
    if (!f.IsLoaded()) f.Load();
    for (const auto& n : names)
      f.fgTreeBack.UserToggleCheck(BackRow(n), 1);
    f.chkCreateClasses.SetValue(categories ? forms::vbChecked : forms::vbUnchecked);
    ToFolderPage(folder);
    f.btmNext.UserClick();
    EXPECT_FALSE(f.IsLoaded());
  }
  // The record of the node of that name (the last one of that name).
  treetest::Content Record(const std::string& name) {
    int32_t id = 0;
    for (const auto& r : treetest::TreeRows(main))
      if (r.name == name) id = r.id;
    return treetest::ListRows(main)[id];
  }
};

TEST_F(StoreRunTest, NothingCheckedAddsNothing) {
  f.Load();
  f.RunStoreToNerlix("ViduzAZI", 6, 1);
  f.RunStoreToNerlix("ViduzAZI", 6, 0);
  EXPECT_EQ(Outline(main).size(), 5u);
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(StoreRunTest, WithoutCategoriesRecordsFollowThePageOrder) {
  Run({"mTools", "mMain", "frmMain"}, "Other", false);
  EXPECT_EQ(Outline(main), (std::vector<std::string>{"Library", "  Deep", "    Deeper", "  Old",
                                                     "Other", "  frmMain", "  mMain", "  mTools"}));
  const auto form = Record("frmMain");
  EXPECT_EQ(form[5], "FRM");
  EXPECT_EQ(form[4], "frmMain");
  EXPECT_EQ(form[3], BinaryBytes());
  EXPECT_EQ(*form[1] + *form[2], Form("frmMain", true).text);
  EXPECT_EQ(Record("mTools")[5], "BAS");
  EXPECT_TRUE(WorkFolders().empty());
  EXPECT_EQ(connect.calls.front(), "HideStoreToNerlix");
}

TEST_F(StoreRunTest, CategoryFoldersInTheirOrder) {
  Run({"mMain", "frmMain", "mdiMain", "ucDial", "mTools", "frmTools"}, "Other", true);
  EXPECT_EQ(Outline(main),
            (std::vector<std::string>{"Library", "  Deep", "    Deeper", "  Old", "Other",
                                      "  User Control", "    ucDial", "  Forms MDI", "    mdiMain",
                                      "  Modules", "    mMain", "    mTools", "  Forms",
                                      "    frmMain", "    frmTools"}));
  const auto mdi = Record("mdiMain");
  EXPECT_EQ(mdi[5], "FRD");
  EXPECT_EQ(*mdi[1] + *mdi[2], MdiForm("mdiMain").text);
  EXPECT_EQ(Record("ucDial")[5], "CTL");
  EXPECT_EQ(Record("frmMain")[3], BinaryBytes());
  EXPECT_EQ(treetest::CheckInvariants(main), "");

  // A second run into the same folder makes a second folder of each caption.
  Run({"mMain", "frmTools"}, "Other", true);
  const auto tree = Outline(main);
  EXPECT_EQ(std::count(tree.begin(), tree.end(), "  Modules"), 2);
  EXPECT_EQ(std::count(tree.begin(), tree.end(), "  Forms"), 2);
  EXPECT_EQ(std::vector<std::string>(tree.begin() + 5, tree.begin() + 9),
            (std::vector<std::string>{"  Modules", "    mMain", "  Forms", "    frmTools"}));
}

TEST_F(StoreRunTest, AFailedExportLeavesNoNode) {
  f.Load();
  f.fgTreeBack.UserToggleCheck(BackRow("mMain"), 1);
  f.fgTreeBack.UserToggleCheck(BackRow("mTools"), 1);
  // mMain is gone from its project after the page was filled: its key names nothing.
  const auto beta = vbe->VBProjects()->Item(1);
  beta->VBComponents()->Remove(beta->VBComponents()->Item("mdiMain"));
  beta->VBComponents()->Remove(beta->VBComponents()->Item("ucDial"));
  beta->VBComponents()->Remove(beta->VBComponents()->Item("mMain"));
  person->AnswerMsgBox(vb::vbAbort);
  ToFolderPage("Other");
  f.btmNext.UserClick();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("AddNewPointInTree"), std::string::npos) << MsgBoxes()[0].text;
  EXPECT_EQ(Outline(main), (std::vector<std::string>{"Library", "  Deep", "    Deeper", "  Old",
                                                     "Other", "  mTools"}));
  EXPECT_TRUE(WorkFolders().empty());
}

// A form whose companion was not there when its project was loaded exports a head that names
// a file it does not write: the person is told which file is missing, and no record is left
// for the form while the others are stored.
TEST_F(StoreRunTest, AFormWhoseCompanionIsMissingIsToldAndNotStored) {
  ComponentFiles lost = Form("frmLost", true);
  lost.companion.clear();  // the head names frmLost.frx; no such file
  LoadProject("Delta", {lost});
  f.Load();
  person->AnswerMsgBox(vb::vbIgnore);
  Run({"frmLost", "mTools"}, "Other", false);
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("/frmLost.frx'"), std::string::npos) << MsgBoxes()[0].text;
  EXPECT_NE(MsgBoxes()[0].text.find("Error: 53"), std::string::npos) << MsgBoxes()[0].text;
  EXPECT_EQ(Outline(main), (std::vector<std::string>{"Library", "  Deep", "    Deeper", "  Old",
                                                     "Other", "  mTools"}));
  EXPECT_TRUE(WorkFolders().empty());
}

// A component the store takes nothing from is refused with its own file named, the one in its
// project's folder (never the work copy the run exported it to), and the reason; the others are
// stored, and no record is left for it.
TEST_F(StoreRunTest, ARefusalNamesTheComponentsOwnFileAndWhy) {
  const auto endingIn = [](std::string text, const std::string& eol) {
    std::string out;
    for (const char ch : text)
      if (ch != '\r') out += ch == '\n' ? eol : std::string(1, ch);
    return out;
  };
  ComponentFiles bare = ClassModule("cBare");  // the class header left out
  bare.text = "Option Explicit\r\n\r\nPublic Count As Long\r\n";
  ComponentFiles lf = ClassModule("cLf");
  lf.text = endingIn(lf.text, "\n");
  ComponentFiles cr = ClassModule("cCr");  // as the IDE exports a class it read so
  cr.text = endingIn(cr.text, "\r");
  ComponentFiles last = ClassModule("cLast");
  last.text = last.text.substr(0, last.text.find("Attribute VB_Exposed = False") + 28);
  ComponentFiles form = Form("frmPlain", false);
  form.text.erase(form.text.find("Attribute VB_Exposed"), 30);
  ComponentFiles lost = Form("frmLost", true);
  lost.companion.clear();                   // the head names frmLost.frx; no such file
  const fs::path dir = root / "project_3";  // the folder LoadProject gives Delta
  const std::string noExposed =
      "\" holds no component to store: it has no \"Attribute VB_Exposed\" line, with which VB "
      "ends the header of every ";
  const struct Case {
    ComponentFiles component;
    std::string message;  // the error's description, as the report shows it
  } cases[] = {
      {bare, "File: \"" + (dir / "cBare.cls").string() + noExposed + ".cls file"},
      {lf, "File: \"" + (dir / "cLf.cls").string() +
               "\" holds no component to store: its lines end in a line feed alone, where VB ends "
               "every line of a .cls file with a carriage return and line feed"},
      {cr, "File: \"" + (dir / "cCr.cls").string() +
               "\" holds no component to store: its lines end in a carriage return alone, where VB "
               "ends every line of a .cls file with a carriage return and line feed"},
      {last, "File: \"" + (dir / "cLast.cls").string() +
                 "\" holds no component to store: nothing follows its \"Attribute VB_Exposed\" "
                 "line, not even a line break"},
      {form, "File: \"" + (dir / "frmPlain.frm").string() + noExposed + ".frm file"},
      {lost, "File not found: '" + (dir / "frmLost.frx").string() + "'"},
  };
  std::vector<ComponentFiles> components;
  for (const Case& c : cases)
    components.push_back(c.component);
  LoadProject("Delta", components);
  ASSERT_EQ(vbe->VBProjects()->Item(3)->VBComponents()->Item("cBare")->FileNames(1),
            (dir / "cBare.cls").string());
  f.Load();
  std::vector<std::string> names = {"mTools"};
  for (const Case& c : cases) {
    names.push_back(c.component.name);
    person->AnswerMsgBox(vb::vbIgnore);
  }
  Run(names, "Other", false);
  // One report each, in the page's order (forms first).
  const auto boxes = MsgBoxes();
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (const Case& c : cases) {
    const auto told = std::find_if(boxes.begin(), boxes.end(), [&](const vb::PersonEvent& e) {
      return e.text.find("(" + c.message + ")\r\n") != std::string::npos;
    });
    EXPECT_NE(told, boxes.end()) << c.message;
  }
  for (const auto& e : boxes)
    EXPECT_EQ(e.text.find("TempVB6"), std::string::npos) << e.text;
  EXPECT_EQ(Outline(main), (std::vector<std::string>{"Library", "  Deep", "    Deeper", "  Old",
                                                     "Other", "  mTools"}));
  EXPECT_TRUE(WorkFolders().empty());
}

// Some tools pad a file with a line of NUL bytes after its last line: such a class is stored
// whole, and so is one with code added at its end, which goes in front of the padding. A NUL
// among the code is where the import refuses it: the run says so at once, naming the class's own
// file and the line, and stores nothing of it.
TEST_F(StoreRunTest, APaddedClassIsStoredAndANulAmongItsCodeIsRefusedAtOnce) {
  const std::string padding = std::string(8, '\0') + "\r\n\r\n";
  ComponentFiles padded = ClassModule("cPad");
  padded.text += padding;
  ComponentFiles added = ClassModule("cAdded");
  const std::string addedText = added.text + "Public Sub Later()\r\nEnd Sub\r\n" + padding;
  added.text += padding;
  ComponentFiles nul = ClassModule("cNul");
  nul.text += padding;
  const auto delta = LoadProject("Delta", {padded, added, nul});
  ASSERT_EQ(delta->LoadErrors(), std::vector<std::string>{});
  const auto code = delta->VBComponents()->Item("cAdded")->CodeModule();
  code->InsertLines(code->CountOfLines() + 1, "Public Sub Later()\r\nEnd Sub");
  delta->VBComponents()->Item("cNul")->CodeModule()->InsertLines(1, std::string(4, '\0'));
  f.Load();
  person->AnswerMsgBox(vb::vbIgnore);
  Run({"cPad", "cAdded", "cNul"}, "Other", false);
  ASSERT_EQ(MsgBoxes().size(), 1u);
  const fs::path written = root / "project_3" / "cNul.cls";
  // The NUL line stands first in the code, right below the last attribute line: after the lines
  // that end before the break in front of that attribute, the line that break ends, and it.
  const size_t lastAttribute = nul.text.rfind("\r\nAttribute ");
  const auto line = std::count(nul.text.begin(), nul.text.begin() + lastAttribute, '\n') + 3;
  EXPECT_NE(MsgBoxes()[0].text.find("(File: \"" + written.string() +
                                    "\" holds no component to store: VB's import refuses it at "
                                    "line " +
                                    std::to_string(line) +
                                    ": a NUL byte stands in the line: this is a binary "
                                    "file, not VB source)\r\n"),
            std::string::npos)
      << MsgBoxes()[0].text;
  EXPECT_EQ(Outline(main), (std::vector<std::string>{"Library", "  Deep", "    Deeper", "  Old",
                                                     "Other", "  cPad", "  cAdded"}));
  EXPECT_EQ(*Record("cPad")[1] + *Record("cPad")[2], padded.text);
  EXPECT_EQ(*Record("cAdded")[1] + *Record("cAdded")[2], addedText);
  EXPECT_TRUE(WorkFolders().empty());
}

// The person picks the target folder by pressing on its name, at any depth, and Run stores into
// that folder; only a press on a folder's drawn mark closes it, and a Run then still stores
// into the folder selected.
TEST_F(StoreRunTest, APressOnAFoldersNameChoosesItForTheRun) {
  struct Case {
    const char* folder;
    bool closeAfterPicking;
    std::vector<std::string> tree;
  };
  const std::vector<Case> cases = {
      {"Deep", false, {"Library", "  Deep", "    Deeper", "    mTools", "  Old", "Other"}},
      {"Deeper", false, {"Library", "  Deep", "    Deeper", "      mTools", "  Old", "Other"}},
      {"Deep", true, {"Library", "  Deep", "    Deeper", "    mTools", "  Old", "Other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    main = MakeSnippetDb(dataDir, "Nerlix.MDB", kMainTree);
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    OpenDatabase("ViduzAZI", main);
    f.Show(forms::vbModeless);
    f.fgTreeBack.UserToggleCheck(BackRow("mTools"), 1);
    f.chkCreateClasses.SetValue(forms::vbUnchecked);
    ToFolderPage("Library");
    auto& g = f.fgTreeNext;
    // The page shows the folders closed below the first level: the person opens the way down.
    zazav::test::PressNodeMark(g, NextRow("Library"));
    zazav::test::PressNodeMark(g, NextRow("Deep"));
    const int32_t row = NextRow(c.folder);
    ASSERT_TRUE(g.RowIsVisible(row));
    zazav::test::PressName(g, row);
    EXPECT_EQ(g.Row(), row);
    EXPECT_EQ(g.IsCollapsed(row), forms::flexOutlineExpanded);
    if (c.closeAfterPicking) {
      zazav::test::PressNodeMark(g, row);
      EXPECT_EQ(g.IsCollapsed(row), forms::flexOutlineCollapsed);
      EXPECT_EQ(g.CellPicture(row, 0), 124);  // a closed folder
      EXPECT_FALSE(g.RowIsVisible(NextRow("Deeper")));
    }
    zazav::test::ClickControl(f.btmNext);  // Run
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Outline(main), c.tree);
  }
}

// Forms named at length, as real projects name them (the IDE loads them from their files),
// stored by the run and inserted back whole by Insert Snippet. A record's name holds the first
// 50 characters of a longer one, so two forms whose names part only after that share it; each
// still goes back in under its own name, with its companion.
TEST_F(StoreRunTest, LongNamesAreStoredAndInsertedBackWhole) {
  const std::string first50 = "frmReviewOutstandingSupplierInvoicesByRegionAndYea";
  ASSERT_EQ(first50.size(), 50u);
  const std::vector<ComponentFiles> forms = {
      Form("frmReviewOutstandingSupplierInvoicesByRegion1", true),  // 45 characters
      Form(first50 + "r", true),                                    // 51
      Form(first50 + "rOne", true), Form(first50 + "rTwo", true)};
  LoadProject("Long", forms);
  std::vector<std::string> names;
  for (const auto& c : forms)
    names.push_back(c.name);
  Run(names, "Other", false);
  EXPECT_TRUE(MsgBoxes().empty());
  std::vector<std::string> tree = {"Library", "  Deep", "    Deeper", "  Old", "Other"};
  for (const auto& c : forms)
    tree.push_back("  " + c.name);
  EXPECT_EQ(Outline(main), tree);
  EXPECT_EQ(treetest::CheckInvariants(main), "");
  for (const auto& c : forms) {
    SCOPED_TRACE(c.name);
    const auto record = Record(c.name);
    EXPECT_EQ(record[4], c.name.substr(0, 50));
    EXPECT_EQ(record[5], "FRM");
    EXPECT_EQ(*record[1] + *record[2], c.text);
    EXPECT_EQ(record[3], c.binary);
  }
  EXPECT_TRUE(WorkFolders().empty());

  // Insert Snippet, every record, into a new project.
  vbe->SetActiveVBProject(vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe));
  RecordingConnect insertConnect;
  zazav::frmGetFromNerlix insert;
  insertConnect.form = &insert;
  insert.mConnect = &insertConnect;
  insert.VBInstance = vbe;
  insert.Load();
  insert.btmSelectAll.UserClick();
  insert.btmRun.UserClick();
  EXPECT_FALSE(insert.IsLoaded());
  EXPECT_TRUE(MsgBoxes().empty());
  const auto inserted = vbe->ActiveVBProject()->VBComponents();
  ASSERT_EQ(inserted->Count(), static_cast<int32_t>(forms.size()));
  const fs::path out = root / "exported";
  fs::create_directories(out);
  for (const auto& c : forms) {
    SCOPED_TRACE(c.name);
    const auto component = inserted->Item(c.name);
    ASSERT_TRUE(component);
    component->Export((out / c.file).string());
    EXPECT_EQ(zazav::test::ReadFileBytes(out / c.file), c.text);
    EXPECT_EQ(zazav::test::ReadFileBytes(out / c.companion), c.binary);
  }
  EXPECT_TRUE(WorkFolders().empty());
}

// The component page as it opens: the current cell stands in the caption row, where nothing is
// selected, and no caption is drawn highlighted; a ticked component changes nothing there.
TEST_F(StoreRunTest, NoCaptionIsDrawnHighlighted) {
  f.Show(forms::vbModeless);
  zazav::test::DrawnGrid(f.fgTreeBack);
  EXPECT_EQ(zazav::test::HighlightedCaptions(f.fgTreeBack), std::vector<int32_t>{});
  f.fgTreeBack.UserToggleCheck(BackRow("frmMain"), 1);
  EXPECT_EQ(zazav::test::HighlightedCaptions(f.fgTreeBack), std::vector<int32_t>{});
}

// Both pages with the pictures the add-in draws: the folder page open to the deepest folder.
TEST_F(StoreRunTest, Screenshots) {
  forms::SetPictureProvider(zazav::ResControlPicture);
  f.Show(forms::vbModeless);
  f.fgTreeBack.UserToggleCheck(BackRow("frmMain"), 1);
  const auto dir = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(dir);
  QCoreApplication::processEvents();  // the grids draw what they hold
  const QPixmap first = f.Window()->grab();
  ToFolderPage("Library");
  f.fgTreeNext.Outline(100);
  QCoreApplication::processEvents();  // the grids draw what they hold
  const QPixmap second = f.Window()->grab();
  forms::SetPictureProvider(nullptr);
  EXPECT_TRUE(first.save(QString::fromStdString((dir / "store_to_snippets_1.png").string())));
  EXPECT_TRUE(second.save(QString::fromStdString((dir / "store_to_snippets_2.png").string())));
  EXPECT_TRUE(f.btmNext.Enabled());
}

}  // namespace
}  // namespace transfertest
