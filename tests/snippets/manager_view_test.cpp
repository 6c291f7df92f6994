// The Snippet Manager's outline, views, layout and page saves.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/connect_reestr.h"
#include "manager_fixture.h"
#include "platform/forms/pictures.h"
#include "platform/vb/datetime.h"
#include "platform/vb/path.h"
#include "platform/vb/strings.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"

namespace transfertest {
namespace {

namespace fs = std::filesystem;
using zazav::frmFragmentBuilder;

const std::vector<std::string> kMainRows = {
    "0 Main Library|135|1|ViduzAZI.1|bold",
    "1 Forms|135|2|ViduzAZI.1",
    "2 Main form|112|3|ViduzAZI.0",
    "2 Reading list|0|4|ViduzAZI.0",
    "1 Code|135|5|ViduzAZI.1",
    "2 Start-up|115|6|ViduzAZI.0",
    "2 Thing|114|7|ViduzAZI.0",
    "2 Broken|0|8|ViduzAZI.0",
};
std::vector<std::string> UserRows(const std::string& name) {
  return {"0 Team Snippets|135|1|" + name + ".1|bold", "1 Helpers|135|2|" + name + ".1",
          "2 Helper|115|3|" + name + ".0"};
}
std::vector<std::string> EmptyRows(const std::string& name) {
  return {"0 User Database|135|1|" + name + ".1|bold"};
}
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(ManagerTest, GoldenGrids) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string ManagerTest::*>> open;  // in the collection
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"two databases",
       {{"ViduzAZI", &ManagerTest::main}, {"UserConnect1", &ManagerTest::user}},
       Join({kMainRows, UserRows("UserConnect1")})},
      {"an empty database",
       {{"ViduzAZI", &ManagerTest::main}, {"UserConnect2", &ManagerTest::empty}},
       Join({kMainRows, EmptyRows("UserConnect2")})},
      {"main database not open: no row of its own",
       {{"UserConnect1", &ManagerTest::user}, {"UserConnect2", &ManagerTest::empty}},
       Join({UserRows("UserConnect1"), EmptyRows("UserConnect2")})},
      {"main database listed after a user database, personal never shown",
       {{"UserConnect2", &ManagerTest::empty},
        {"PersonalViduzAZI", &ManagerTest::personal},
        {"ViduzAZI", &ManagerTest::main},
        {"UserConnect1", &ManagerTest::user}},
       Join({kMainRows, EmptyRows("UserConnect2"), UserRows("UserConnect1")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (f.IsLoaded()) f.Unload();
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    for (const auto& [name, file] : c.open)
      OpenDatabase(name, this->*file);
    f.Load();
    EXPECT_EQ(Grid(), c.rows);
    EXPECT_EQ(f.fgTree.Row(), 0);  // nothing is selected by its id
    int32_t shown = 0;
    for (const auto& entry : c.open)
      shown += entry.first == "PersonalViduzAZI" ? 0 : 1;
    EXPECT_EQ(f.Trees->Count(), shown);
  }
}

TEST_F(ManagerTest, ReloadSelectsTheNamedNodeAndScrollsItToTheTop) {
  Open("ViduzAZI", main);
  Open("UserConnect1", user);
  f.Load();
  // The same id in another database is not the node asked for.
  f.RunLoadTree("UserConnect1", 3);
  EXPECT_EQ(f.fgTree.Row(), 10);
  EXPECT_EQ(f.fgTree.TextMatrix(f.fgTree.Row(), 0), "Helper");
  EXPECT_EQ(f.fgTree.TopRow(), 10);
  f.RunLoadTree("ViduzAZI", 7);
  EXPECT_EQ(f.fgTree.TextMatrix(f.fgTree.Row(), 0), "Thing");
  EXPECT_EQ(f.fgTree.TopRow(), f.fgTree.Row());
  f.RunLoadTree("", 0);
  EXPECT_EQ(f.fgTree.Row(), 0);
}

TEST_F(ManagerTest, SelectionShowsThePanelOfTheRowAndSetsTheButtons) {
  Open("ViduzAZI", main);
  Open("UserConnect1", user);
  f.Load();
  // Nothing is enabled before a row is shown, whatever the design had.
  struct Case {
    const char* row;
    bool info, pages;
    const char* buttons;  // AddF EditF DelF AddR EditR DelR Left Up Down Right
  };
  const Case cases[] = {
      {"Team Snippets", true, false, "1001000000"},
      {"Code", false, false, "1111001111"},
      {"Thing", false, true, "0000111111"},
      {"Main Library", true, false, "1001000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    f.fgTree.SetRow(RowOf(c.row));
    EXPECT_EQ(f.C1EMDB.Visible(), c.info);
    EXPECT_EQ(f.C1TCodeObject.Visible(), c.pages);
    EXPECT_EQ(TreeButtons(), c.buttons);
  }
  // A negative row or column leaves every button as it is.
  f.EnableCmdEditAndDelete(-1, 0, 0);
  f.EnableCmdEditAndDelete(3, -1, 1);
  EXPECT_EQ(TreeButtons(), "1001000000");
}

TEST_F(ManagerTest, WithoutTheMainDatabaseTheFirstRowIsAnotherDatabasesRoot) {
  Open("UserConnect1", user);
  f.Load();  // no main database: the grid begins with the user database's root, selected
  EXPECT_EQ(f.fgTree.Row(), 0);
  EXPECT_EQ(f.fgTree.TextMatrix(0, 0), "Team Snippets");
  EXPECT_EQ(TreeButtons(), "1001000000");
  f.fgTree.SetRow(RowOf("Helper"));
  EXPECT_EQ(TreeButtons(), "0000111111");
  EXPECT_TRUE(f.C1TCodeObject.Visible());
}

// The main database with no write bit is refused at start-up, as the database layer refuses a
// file with no write bit also to root. The manager then shows no row, and every change the person
// asks for (a drop, a page saved, a file loaded) says why, naming the file; nothing is written.
// A main database that start-up cannot open (damaged) is said once and not kept. The manager
// then shows no row, and every change the person asks for (a drop, a page saved, a file loaded)
// says why, naming the file; nothing is written.
TEST_F(ManagerTest, AMainDatabaseThatCannotBeOpenedShowsNoRowAndEachChangeSaysWhy) {
  person->DefaultMsgBoxAnswer(vb::vbOK);
  fs::resize_file(main, fs::file_size(main) / 2);
  const std::string before = zazav::test::ReadFileBytes(main);
  zazav::gConnectReestr->SaveConnect("ViduzAZI", main);
  {  // start-up: the opening is refused, said once, and the database is not kept
    zazav::cConnectionMDB item;
    item.NameConnect("ViduzAZI");
    item.FileName(main);
    EXPECT_FALSE(item.OpenConnection());
  }
  const std::string why =
      "The database '" + main + "' is damaged: the file is shorter than its contents.";
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text, why);
  f.Load();
  EXPECT_EQ(Grid(), std::vector<std::string>{});
  EXPECT_EQ(TreeButtons(), "0000000000");
  const std::string refused = "The snippet library can not be changed.\r\n" + why;
  const std::string module = (root / "mDrop.bas").string();
  zazav::test::WriteFileBytes(module, Module("mDrop").text);
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a drop on the empty grid", [&] { f.fgTree.UserDropFiles(-1, {module}); }},
      {"the code page saved",
       [&] {
         f.RicCodeObjectFragmentBuilder.SetText("x = 1");
         f.btmCodeSave.UserClick();
       }},
      {"the module page saved", [&] { f.btmSave.UserClick(); }},
      {"the notes saved", [&] { f.btmSaveUserCode.UserClick(); }},
      {"a component loaded", [&] { f.btmImportObject.UserClick(); }},
      {"a text loaded", [&] { f.btmImportCode.UserClick(); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const size_t shown = MsgBoxes().size();
    c.change();
    ASSERT_EQ(MsgBoxes().size(), shown + 1);
    EXPECT_EQ(MsgBoxes().back().text, refused);
    EXPECT_EQ(MsgBoxes().back().buttons, vb::vbExclamation);
  }
  EXPECT_TRUE(person->EventsOfKind("FileDialog").empty());  // no file is asked for in vain
  EXPECT_EQ(Grid(), std::vector<std::string>{});
  EXPECT_EQ(zazav::test::ReadFileBytes(main), before);
}

// A snippet library that cannot be changed, as a team's library on a read-only share: the file
// without write bits, or its folder, where a change would put its journal. The mode bits decide,
// also for root, whom the system would let write.
struct ReadOnlyLibrary {
  const char* what;
  bool folder;      // the folder is read-only, else the file
  const char* why;  // after the file's name
  friend void PrintTo(const ReadOnlyLibrary& c, std::ostream* out) { *out << c.what; }
};

class ReadOnlyLibraryTest : public ManagerTest,
                            public ::testing::WithParamInterface<ReadOnlyLibrary> {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    const fs::path share = root / "share";
    fs::create_directories(share);
    library = (share / "Nerlix.MDB").string();
    fs::copy_file(main, library);
    locked = GetParam().folder ? share : fs::path(library);
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  void TearDown() override {
    ManagerTest::TearDown();
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);  // removable again
  }
  std::string library;
  fs::path locked;
};

// It is opened for reading, as start-up opens it, without a word. Its snippets show and insert
// as usual; every change the person asks of it is refused before anything is asked or written,
// naming the file and why; another database takes its changes.
TEST_P(ReadOnlyLibraryTest, ItsSnippetsShowAndInsertAndEachChangeIsRefused) {
  person->DefaultMsgBoxAnswer(vb::vbOK);
  const std::string before = zazav::test::ReadFileBytes(library);
  Open("ViduzAZI", library);
  Open("UserConnect1", user);
  EXPECT_TRUE(MsgBoxes().empty());
  f.Load();
  f.fgTree.Outline(100);
  const auto rows = Join({kMainRows, UserRows("UserConnect1")});
  EXPECT_EQ(Grid(), rows);

  // Shown and inserted as usual.
  f.fgTree.SetRow(RowOf("Start-up"));
  EXPECT_EQ(f.lblNameObject.Caption(), "mMain");
  EXPECT_EQ(f.RicCodeObjectFragmentBuilder.Text(), f.ShownRecord.TextObj);
  EXPECT_NE(f.ShownRecord.TextObj.find("says hello"), std::string::npos);
  f.btmInsertObject.UserClick();
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"mMain"});
  EXPECT_TRUE(MsgBoxes().empty());

  const std::string refused =
      "The snippet library can not be changed.\r\nThe database '" + library + GetParam().why;
  const std::string dropped = (root / "mDrop.tmp").string();
  zazav::test::WriteFileBytes(dropped, Module("mDrop").text);
  const auto at = [&](const char* row, forms::Control& button) {
    return [this, row, &button] {
      f.fgTree.SetRow(RowOf(row));
      button.UserClick();
    };
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a folder added", at("Forms", f.btmAddFolder)},
      {"a record added", at("Forms", f.btmAddRecord)},
      {"a folder renamed", at("Forms", f.btmEditFolder)},
      {"a record renamed", at("Thing", f.btmEditRecord)},
      {"a folder deleted", at("Code", f.btmDeleteFolder)},
      {"a record deleted", at("Thing", f.btmDeleteRecord)},
      {"moved up", at("Thing", f.btmMoveUp)},
      {"moved down", at("Thing", f.btmMoveDown)},
      {"moved left", at("Thing", f.btmMoveLeft)},
      {"moved right", at("Start-up", f.btmMoveRight)},
      {"the code page saved",
       [&] {
         f.fgTree.SetRow(RowOf("Start-up"));
         f.RicCodeObjectFragmentBuilder.SetText("x = 1");
         f.btmCodeSave.UserClick();
       }},
      {"the module page saved", at("Start-up", f.btmSave)},
      {"the notes saved", at("Start-up", f.btmSaveUserCode)},
      {"a component loaded", at("Start-up", f.btmImportObject)},
      {"a text loaded", at("Start-up", f.btmImportCode)},
      {"a component dropped", [&] { f.fgTree.UserDropFiles(RowOf("Code"), {dropped}); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    const size_t shown = MsgBoxes().size();
    change.change();
    ASSERT_EQ(MsgBoxes().size(), shown + 1);  // no question before the refusal
    EXPECT_EQ(MsgBoxes().back().text, refused);
    EXPECT_EQ(MsgBoxes().back().buttons, vb::vbExclamation);
    EXPECT_EQ(Grid(), rows);
  }
  EXPECT_TRUE(person->EventsOfKind("FileDialog").empty());  // no file is asked for in vain
  EXPECT_EQ(zazav::test::ReadFileBytes(library), before);
  std::vector<std::string> beside;  // no journal was left there
  for (const auto& entry : fs::directory_iterator(fs::path(library).parent_path()))
    beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"Nerlix.MDB"});

  // The other database takes its change.
  const size_t shown = MsgBoxes().size();
  f.fgTree.SetRow(RowOf("Helpers"));
  f.btmAddFolder.UserClick();
  f.fgTree.FinishEditing(false);
  EXPECT_EQ(MsgBoxes().size(), shown);
  EXPECT_EQ(Count(user, "SELECT count(*) FROM Tree WHERE Name = 'New Folder'"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, ReadOnlyLibraryTest,
    ::testing::Values(ReadOnlyLibrary{"FileWithoutWriteBits", false,
                                      "' is read-only; it cannot be opened for changes."},
                      ReadOnlyLibrary{
                          "FolderWithoutWriteBits", true,
                          "' is in a read-only folder; it cannot be opened for changes."}),
    [](const ::testing::TestParamInfo<ReadOnlyLibrary>& info) { return info.param.what; });

TEST_F(ManagerTest, ToolbarButtonsShowFacesOfTheirOwnAndFileItsCaption) {
  f.Load();
  EXPECT_EQ(f.btmFile.Caption(), "File");
  const std::pair<forms::DropDownButton*, const char*> buttons[] = {
      {&f.btmAddFolder, "Add Folder"},
      {&f.btmEditFolder, "Edit Folder"},
      {&f.btmDeleteFolder, "Delete Folder"},
      {&f.btmAddRecord, "Add Record"},
      {&f.btmEditRecord, "Edit Record"},
      {&f.btmDeleteRecord, "Delete Record"},
      {&f.btmCollapse, "Collapse all projects"},
      {&f.btmExpand, "Expand all projects"},
      {&f.btmMoveLeft, "Move Left"},
      {&f.btmMoveUp, "Move Up"},
      {&f.btmMoveDown, "Move Down"},
      {&f.btmMoveRight, "Move Right"},
      {&f.btmHelp, ""},
      {&f.btmExit, ""}};
  std::set<int32_t> faces;
  for (const auto& [button, tooltip] : buttons) {
    SCOPED_TRACE(button->Name());
    EXPECT_EQ(button->Caption(), "");
    EXPECT_EQ(button->ToolTipText(), tooltip);
    EXPECT_TRUE(zazav::HasResBitmap(button->Picture()));
    faces.insert(button->Picture());
  }
  EXPECT_EQ(faces.size(), std::size(buttons));  // no two alike
}

TEST(KindLabel, ByClassObj) {
  const std::string vbForm = "VERSION 5.00\r\nBegin VB.Form frmA \r\nEnd\r\n";
  const std::string mdiForm = "VERSION 5.00\r\nBegin VB.MDIForm mdiA \r\nEnd\r\n";
  const std::string other = "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmA\r\n";
  struct Case {
    const char* code;
    std::string title;
    const char* label;
  } cases[] = {
      {"BAS", "", "Module"},
      {"bas", "", ""},
      {"FRM", vbForm, "Form VB"},
      {"FRM", mdiForm, "Form MDI"},
      {"FRM", other, "Form VBA"},
      {"FRD", vbForm, "Form MDI"},
      {"CLS", "", "Class"},
      {"CTL", "", "User Control"},
      {"DOB", "", "User Document"},
      {"DSR", "", "ActiveX Designer"},
      {"PAG", "", "Property Page"},
      {"", "", ""},
      {"TXT", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zazav::KindLabel(c.code, c.title), c.label) << c.code << " " << c.title;
}

TEST(DatabaseSizeText, InTheUsersLocale) {
  EXPECT_EQ(zazav::DatabaseSizeText(200704), "196.00KB (200,704 bytes)");
  EXPECT_EQ(zazav::DatabaseSizeText(0), "0.00KB (0 bytes)");
  EXPECT_EQ(zazav::DatabaseSizeText(1535), "1.50KB (1,535 bytes)");
  EXPECT_EQ(zazav::DatabaseSizeText(1234567890), "1205632.71KB (1,234,567,890 bytes)");
  const vb::Locale english = vb::CurrentLocale();
  vb::Locale german = english;
  german.decimal = ",";
  german.thousands = ".";
  vb::SetLocale(german);
  EXPECT_EQ(zazav::DatabaseSizeText(200704), "196,00KB (200.704 bytes)");
  vb::SetLocale(english);
}

TEST_F(ManagerTest, InformationPanelShowsTheFileAndEmptiesForAMissingOne) {
  Open("ViduzAZI", main);
  Open("UserConnect1", user);
  Open("UserConnect2", empty);
  f.Load();
  f.fgTree.SetRow(RowOf("User Database"));
  EXPECT_EQ(f.lblName.Caption(), "Empty");
  EXPECT_EQ(f.lblExt.Caption(), "MDB");
  EXPECT_EQ(f.lblPath.Caption(), vb::AnsiPath(dataDir.string()) + "/");
  EXPECT_EQ(f.lblSize.Caption(),
            zazav::DatabaseSizeText(static_cast<int64_t>(fs::file_size(empty))));
  f.fgTree.SetRow(RowOf("Main Library"));
  EXPECT_EQ(f.lblName.Caption(), "Nerlix");
  fs::remove(user);  // the file goes while the database is open
  f.fgTree.SetRow(RowOf("Team Snippets"));
  for (const forms::Label* l : {&f.lblName, &f.lblExt, &f.lblPath, &f.lblSize})
    EXPECT_EQ(l->Caption(), "") << l->Name();
  // A blank file name shows no other database's details either.
  f.fgTree.SetRow(RowOf("User Database"));
  zazav::gConnectionMDBs->item("UserConnect2")->FileName("  ");
  f.ViewParameterMDB("UserConnect2");
  EXPECT_EQ(f.lblName.Caption(), "");
  EXPECT_EQ(f.lblSize.Caption(), "");
}

TEST_F(ManagerTest, RecordPagesShowTheRecordsFieldsAndItsKind) {
  Open("ViduzAZI", main);
  f.Load();
  f.C1TCodeObject.SetCurrTab(0);
  f.fgTree.SetRow(RowOf("Thing"));
  EXPECT_TRUE(f.RecordExists());
  EXPECT_EQ(f.lblNameObject.Caption(), "cThing");
  EXPECT_EQ(f.lblType.Caption(), "Class");
  EXPECT_TRUE(f.btmInsertObject.Enabled());
  EXPECT_EQ(f.RicCodeObjectFragmentBuilder.Text(), f.ShownRecord.TextObj);
  EXPECT_NE(f.ShownRecord.TextObj.find("Private mText As String"), std::string::npos);
  EXPECT_EQ(f.ShownRecord.TitleObj.find("Option Explicit"), std::string::npos);
  // A record without a List row: every field and both labels empty, Append disabled.
  f.fgTree.SetRow(RowOf("Broken"));
  EXPECT_FALSE(f.RecordExists());
  EXPECT_EQ(f.lblNameObject.Caption(), "");
  EXPECT_EQ(f.lblType.Caption(), "");
  EXPECT_FALSE(f.btmInsertObject.Enabled());
  EXPECT_EQ(f.RicCodeObjectFragmentBuilder.Text(), "");
}

class PageSaveTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    Open("ViduzAZI", main);
    f.Load();
  }
  zazav::frmFragmentBuilder::Record Stored(int32_t id) {
    zazav::frmFragmentBuilder::Record r;
    Trees()
        ->item("ViduzAZI")
        ->GetRecordsetFromList(id, r.Text, r.TitleObj, r.TextObj, r.CompObj, r.NameObj, r.ClassObj,
                               r.TextUserNotes);
    return r;
  }
  void Reselect(const std::string& text) {
    f.fgTree.SetRow(RowOf("Code"));
    f.fgTree.SetRow(RowOf(text));
  }
};

TEST_F(PageSaveTest, EachPageWritesItsOwnFieldAndReadsBack) {
  struct Case {
    int16_t page;
    forms::RichTextBox frmFragmentBuilder::*box;
    forms::CommandButton frmFragmentBuilder::*save;
    std::string frmFragmentBuilder::Record::*field;
  } cases[] = {
      {0, &frmFragmentBuilder::RicCodeObjectFragmentBuilder, &frmFragmentBuilder::btmCodeSave,
       &frmFragmentBuilder::Record::TextObj},
      {1, &frmFragmentBuilder::RicCodeFragmentBuilder, &frmFragmentBuilder::btmSave,
       &frmFragmentBuilder::Record::Text},
      {2, &frmFragmentBuilder::RicUserCode, &frmFragmentBuilder::btmSaveUserCode,
       &frmFragmentBuilder::Record::TextUserNotes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const auto before = Stored(6);
    f.C1TCodeObject.SetCurrTab(c.page);
    f.fgTree.SetRow(RowOf("Start-up"));
    const std::string text = "Dim x" + std::to_string(c.page) + " As Long\r\nx = 1";
    (f.*c.box).SetText(text);
    (f.*c.save).UserClick();
    EXPECT_EQ(f.ShownRecord.*c.field, text);
    EXPECT_TRUE(f.RecordExists());
    auto expected = before;
    expected.*c.field = text;
    const auto after = Stored(6);
    EXPECT_EQ(after.TitleObj, expected.TitleObj);
    EXPECT_EQ(after.TextObj, expected.TextObj);
    EXPECT_EQ(after.CompObj, expected.CompObj);
    EXPECT_EQ(after.NameObj, expected.NameObj);
    EXPECT_EQ(after.ClassObj, expected.ClassObj);
    EXPECT_EQ(after.Text, expected.Text);
    EXPECT_EQ(after.TextUserNotes, expected.TextUserNotes);
    Reselect("Start-up");
    EXPECT_EQ((f.*c.box).Text(), text);
    EXPECT_EQ(f.MousePointer(), forms::vbDefault);
  }
}

TEST_F(PageSaveTest, ASaveCreatesAMissingListRow) {
  f.C1TCodeObject.SetCurrTab(1);
  f.fgTree.SetRow(RowOf("Reading list"));
  EXPECT_FALSE(f.RecordExists());
  f.RicCodeFragmentBuilder.SetText("Debug.Print 1");
  f.btmSave.UserClick();
  EXPECT_TRUE(f.RecordExists());
  const auto r = Stored(4);
  EXPECT_EQ(r.Text, "Debug.Print 1");
  EXPECT_EQ(r.TextObj, "");
  EXPECT_EQ(r.ClassObj, "");
  ExpectMatchesReload();
}

TEST_F(PageSaveTest, AnEmptiedPageStaysEmpty) {
  f.C1TCodeObject.SetCurrTab(0);
  f.fgTree.SetRow(RowOf("Start-up"));
  ASSERT_FALSE(f.RicCodeObjectFragmentBuilder.Text().empty());
  f.RicCodeObjectFragmentBuilder.SetText("");
  f.btmCodeSave.UserClick();
  Reselect("Start-up");
  EXPECT_EQ(f.RicCodeObjectFragmentBuilder.Text(), "");
  EXPECT_EQ(Stored(6).TextObj, "");
  EXPECT_EQ(Stored(6).NameObj, "mMain");  // the other fields stay
}

TEST_F(PageSaveTest, NoRowNoSave) {
  f.C1TCodeObject.SetCurrTab(1);
  f.fgTree.SetRow(RowOf("Broken"));
  f.RicCodeFragmentBuilder.SetText("text");
  f.fgTree.SetRow(-1);
  f.btmSave.UserClick();
  std::string t[7];
  EXPECT_FALSE(
      Trees()->item("ViduzAZI")->GetRecordsetFromList(8, t[0], t[1], t[2], t[3], t[4], t[5], t[6]));
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(PageSaveTest, PointerRestoredAfterAFailure) {
  f.C1TCodeObject.SetCurrTab(0);
  f.fgTree.SetRow(RowOf("Start-up"));
  f.RicCodeObjectFragmentBuilder.SetText("new code");
  f.Trees->item("ViduzAZI")->Connection(nullptr);  // every write now fails
  bool hourglass = false;
  person->OnMsgBox(
      [&](const vb::PersonEvent&) { hourglass = f.MousePointer() == forms::vbHourglass; });
  person->AnswerMsgBox(vb::vbAbort);
  f.btmCodeSave.UserClick();
  EXPECT_TRUE(hourglass);  // the pointer showed the hourglass while the write ran
  EXPECT_EQ(f.MousePointer(), forms::vbDefault);
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("btmCodeSave_Click"), std::string::npos);
  EXPECT_NE(f.ShownRecord.TextObj, "new code");
}

TEST_F(PageSaveTest, PageEventShowsTheSavedTextAndDropsAnUnsavedEdit) {
  f.C1TCodeObject.SetCurrTab(1);
  f.fgTree.SetRow(RowOf("Start-up"));
  f.RicCodeFragmentBuilder.SetText("saved");
  f.btmSave.UserClick();
  f.RicCodeFragmentBuilder.SetText("edited, not saved");
  f.C1TCodeObject.SetCurrTab(2);
  f.C1TCodeObject.SetCurrTab(1);
  EXPECT_EQ(f.RicCodeFragmentBuilder.Text(), "saved");
}

TEST_F(ManagerTest, LayoutRoundTripsThroughTheRegistry) {
  Open("ViduzAZI", main);
  Open("UserConnect1", user);
  // Nothing saved: page 0, the outline column 2790 wide, only the database rows open, row 0.
  f.Load();
  EXPECT_EQ(f.C1TCodeObject.CurrTab(), 0);
  EXPECT_EQ(f.C1EElasticAll.GridColWidth(0), 2790);
  EXPECT_EQ(f.fgTree.Row(), 0);
  EXPECT_TRUE(f.fgTree.RowIsVisible(RowOf("Team Snippets")));
  EXPECT_FALSE(f.fgTree.RowIsVisible(RowOf("Forms")));
  EXPECT_TRUE(f.C1EMDB.Visible());
  // A record two levels deep, page 2, a wider column.
  f.fgTree.Outline(100);
  f.fgTree.SetRow(RowOf("Helper"));
  f.C1TCodeObject.SetCurrTab(2);
  f.C1EElasticAll.SetGridColWidth(0, 3300);
  f.Unload();
  EXPECT_EQ(
      vb::CLng(zazav::gAppSettings->GetSetting(frmFragmentBuilder::kSettings, "fgTreeRow", -9)),
      10);
  EXPECT_EQ(
      vb::CLng(zazav::gAppSettings->GetSetting(frmFragmentBuilder::kSettings, "fgTreeOutline", -9)),
      2);
  f.Load();
  EXPECT_EQ(f.C1TCodeObject.CurrTab(), 2);
  EXPECT_EQ(f.C1EElasticAll.GridColWidth(0), 3300);
  EXPECT_EQ(f.fgTree.Row(), 10);
  EXPECT_EQ(f.fgTree.TopRow(), 10);
  EXPECT_TRUE(f.fgTree.RowIsVisible(10));  // opened just far enough
  EXPECT_TRUE(f.C1TCodeObject.Visible());
  EXPECT_EQ(f.lblNameObject.Caption(), "mHelper");
  // A saved row at or past the row count selects row 0.
  f.Unload();
  for (int32_t saved : {11, 40}) {
    zazav::gAppSettings->SaveSetting(frmFragmentBuilder::kSettings, "fgTreeRow",
                                     vb::Variant(saved));
    f.Load();
    EXPECT_EQ(f.fgTree.Row(), 0) << saved;
    f.Unload();
  }
}

TEST_F(ManagerTest, ToolFormFlagStaysSetWhileOpenAndTheIdeStaysUsable) {
  Open("ViduzAZI", main);
  connect.flag = true;  // set by the opener
  f.Show(forms::vbModeless);
  ASSERT_TRUE(f.IsLoaded());
  EXPECT_TRUE(connect.flag);
  // The window does not hold the IDE: the project changes while it is open.
  AddComponent(vbide::vbext_ct_StdModule, "mWhileOpen");
  EXPECT_EQ(ComponentNames().back(), "mWhileOpen");
  f.btmExit.UserClick();
  f.Unload();  // the recording add-in object does not unload on Hide
  EXPECT_FALSE(connect.flag);
  // Unload detached the trees: the connections stay open for the add-in.
  EXPECT_EQ(f.Trees, nullptr);
  EXPECT_NE(zazav::gConnectionMDBs->item("ViduzAZI")->mConnectMDB(), nullptr);
}

TEST_F(ManagerTest, ScreenshotWithTwoDatabases) {
  // The buttons' faces, as the add-in library hands them to the controls.
  forms::SetPictureProvider(zazav::ResControlPicture);
  Open("ViduzAZI", main);
  Open("UserConnect1", user);
  f.Show(forms::vbModeless);
  f.fgTree.Outline(100);
  f.fgTree.SetRow(RowOf("Start-up"));
  QCoreApplication::processEvents();  // the grid draws what it holds
  const auto dir = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(dir);
  const QPixmap shot = f.Window()->grab();
  ASSERT_FALSE(shot.isNull());
  forms::SetPictureProvider(nullptr);
  EXPECT_TRUE(shot.save(QString::fromStdString((dir / "snippet_manager.png").string())));
}

}  // namespace
}  // namespace transfertest
