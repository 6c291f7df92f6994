// Start-up and shut-down of the add-in object: what they build, save and release, and the
// failure table with each step failing in turn.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/connect_reestr.h"
#include "common/connection_mdb.h"
#include "common/help_topics.h"
#include "common/system_helpers.h"
#include "platform/ado/recordset.h"
#include "platform/forms/forms_person.h"
#include "platform/registry/registry.h"
#include "platform/vb/app.h"
#include "platform/vb/path.h"
#include "platform/vb/strings.h"
#include "platform/win/clipboard.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "runtime/file.h"
#include "shell/shell_services.h"
#include "shell_fixture.h"
#include "snippets/snippet_db_format.h"
#include "test_support.h"

namespace zazav::test {
namespace {

namespace fs = std::filesystem;

const char* kSettings = "Software\\RurivUR\\ZazavUV6\\Settings";
const char* kConnectMDB = "Software\\RurivUR\\ZazavUV6\\Connect MDB";

std::optional<std::string> RegText(const char* key, const char* value) {
  auto k = reg::Key::Open(reg::HKEY_CURRENT_USER, key);
  return k ? k->GetString(value) : std::nullopt;
}
std::optional<uint32_t> RegDword(const char* key, const char* value) {
  auto k = reg::Key::Open(reg::HKEY_CURRENT_USER, key);
  return k ? k->GetDword(value) : std::nullopt;
}

class StartUpTest : public ShellTest {};

TEST_F(StartUpTest, BuildsTheBarRegistersTheDatabasesAndEnablesTheCommands) {
  ConnectAddin();
  EXPECT_TRUE(MsgBoxes().empty()) << MsgBoxes().front().text;
  auto bar = Bar();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->Temporary());
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Position(), win::msoBarTop);
  // Both built-in databases registered beside the library and open.
  const fs::path data = fs::path(vb::App::Path()) / "Data";
  EXPECT_EQ(RegText(kConnectMDB, "ViduzAZI"), (data / "Nerlix.MDB").string());
  EXPECT_EQ(RegText(kConnectMDB, "PersonalViduzAZI"), (data / "Personal.MDB").string());
  ASSERT_TRUE(gConnectionMDBs);
  EXPECT_EQ(gConnectionMDBs->Count(), 2);
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  for (int row = 1; row <= kCommandRows; ++row) {
    if (auto c = connect->Control(row); c && *Connect::SinkName(row)) {
      // The explorer commands wait for the explorer subsystem, the manual rename for control
      // naming.
      EXPECT_EQ(c->Enabled(), row != 1 && row != 13 && row != 52) << "row " << row;
      EXPECT_TRUE(connect->Sink(row) || row == 1 || row == 13) << "row " << row;
    }
  }
}

TEST_F(StartUpTest, TheExplorerGuidIsMadeOnceAndKeptUntilResetByHand) {
  Services().BindExplorerDocument = [](const std::shared_ptr<vb::Object>&, Connect&) {};
  vbide::Windows::RegisterToolWindowClass("ZazavUV6.udProjectExplorer",
                                          [] { return std::make_shared<vb::Object>(); });
  ConnectAddin();
  const std::string first = connect->ExplorerGUID();
  EXPECT_EQ(first.size(), 38u);
  EXPECT_EQ(RegText(kSettings, "ProjectExplorerGUID"), first);
  ASSERT_TRUE(connect->ExplorerWindow());
  EXPECT_FALSE(connect->ExplorerWindow()->Visible());
  EXPECT_EQ(connect->ExplorerWindow()->GuidPosition(), first);
  DisconnectAddin();
  EXPECT_EQ(RegText(kSettings, "ProjectExplorerWindow"), "0");

  ConnectAddin();
  EXPECT_EQ(connect->ExplorerGUID(), first);
  DisconnectAddin();

  reg::Key::Create(reg::HKEY_CURRENT_USER, kSettings).SetString("ProjectExplorerGUID", "0");
  ConnectAddin();
  EXPECT_NE(connect->ExplorerGUID(), first);
  EXPECT_EQ(RegText(kSettings, "ProjectExplorerGUID"), connect->ExplorerGUID());
  vbide::Windows::UnregisterToolWindowClass("ZazavUV6.udProjectExplorer");
}

TEST_F(StartUpTest, ShutDownSavesTheBarAndReleasesTheServices) {
  ConnectAddin();
  Bar()->Position(win::msoBarFloating);
  Bar()->Left(140);
  Bar()->Top(60);
  Bar()->Visible(false);
  DisconnectAddin();
  EXPECT_EQ(RegDword(kSettings, "ToolBarVisible"), 0u);
  EXPECT_EQ(RegDword(kSettings, "ToolBarPosition"), static_cast<uint32_t>(win::msoBarFloating));
  EXPECT_EQ(RegDword(kSettings, "ToolBarLeft"), 140u);
  EXPECT_EQ(RegDword(kSettings, "ToolBarTop"), 60u);
  EXPECT_EQ(RegText(kSettings, "ProjectExplorerWindow"), "0");
  EXPECT_FALSE(Bar());
  EXPECT_FALSE(connect->VBInstance);
  EXPECT_FALSE(gConnectionMDBs);
  EXPECT_FALSE(gConnectReestr);
  EXPECT_FALSE(gAppSettings);
  EXPECT_FALSE(gErrorHandler);

  // The next start-up puts the bar back as it was left.
  ConnectAddin();
  EXPECT_FALSE(Bar()->Visible());
  EXPECT_EQ(Bar()->Position(), win::msoBarFloating);
  EXPECT_EQ(Bar()->Left(), 140);
  EXPECT_EQ(Bar()->Top(), 60);
}

TEST_F(StartUpTest, ABarDeletedByTheUserLeavesTheEarlierValues) {
  ConnectAddin();
  Bar()->Left(33);
  DisconnectAddin();
  ConnectAddin();
  Bar()->Left(99);
  Bar()->Delete();
  DisconnectAddin();
  EXPECT_EQ(RegDword(kSettings, "ToolBarLeft"), 33u);
}

TEST_F(StartUpTest, AnExistingBarIsUsedAsFoundWithoutRestoring) {
  auto existing = vbe->CommandBars()->Add("ZazavUV6", win::msoBarBottom, false, true);
  existing->Visible(false);
  reg::Key::Create(reg::HKEY_CURRENT_USER, kSettings).SetDword("ToolBarVisible", 1);
  ConnectAddin();
  EXPECT_EQ(Bar(), existing);
  EXPECT_FALSE(existing->Visible());
  EXPECT_EQ(existing->Position(), win::msoBarBottom);
  EXPECT_EQ(existing->Controls()->Count(), 14);  // 11 buttons and 3 popups
}

TEST_F(StartUpTest, TheUsersClipboardSurvivesTheFaces) {
  win::SetClipboardText("user text");
  ConnectAddin();
  EXPECT_EQ(win::GetClipboardText(), "user text");
  EXPECT_FALSE(connect->Control(1)->Face().empty());
}

TEST_F(StartUpTest, TheStartUpGoesOnWhenASecondShutDownFollows) {
  // Connecting, disconnecting and connecting again gives a fresh set of services.
  ConnectAddin();
  DisconnectAddin();
  connect.reset();
  EXPECT_EQ(Connect::LiveObjects(), 0);
  ConnectAddin();
  EXPECT_TRUE(gErrorHandler);
  EXPECT_TRUE(Bar());
}

// ---- the failure table ----

TEST_F(StartUpTest, Step4NoIdeEndsStartUpWithItsMessageAndMakesNothingMore) {
  connect = std::make_unique<Connect>();
  vb::Variant custom;
  connect->AddinInstance_OnConnection(nullptr, 1, nullptr, custom);
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text, "Object variable or With block variable not set");
  EXPECT_EQ(MsgBoxes()[0].buttons, vb::vbOKOnly);
  // Steps 1 and 2 stand; nothing after step 3 was made.
  EXPECT_TRUE(gErrorHandler);
  EXPECT_TRUE(gAppSettings);
  EXPECT_FALSE(gConnectionMDBs);
  EXPECT_FALSE(Bar());
}

TEST_F(StartUpTest, Step5ARegistryThatCannotBeWrittenEndsStartUpBeforeTheBar) {
  // The user's hive is unreadable: the database list cannot be written.
  WriteFileBytes(reg::HiveFile(reg::HKEY_CURRENT_USER), "not a registry file\n");
  ConnectAddin();
  ASSERT_GE(MsgBoxes().size(), 1u);
  EXPECT_FALSE(Bar());
  EXPECT_FALSE(connect->ExplorerWindow());
}

TEST_F(StartUpTest, Step5AMissingDatabaseIsReportedSkippedAndStaysRegistered) {
  const auto folder = TestHome() / "addin-no-data";
  fs::create_directories(folder / "Data");
  fs::copy_file(BuildDir() / "addin" / "Data" / "Nerlix.MDB", folder / "Data" / "Nerlix.MDB");
  vb::App::SetPath(folder.string());
  ConnectAddin();
  // The personal database is missing: reported, dropped for the session, still registered.
  ASSERT_GE(MsgBoxes().size(), 1u);
  EXPECT_EQ(gConnectionMDBs->Count(), 1);
  EXPECT_EQ(gConnectionMDBs->item(1)->NameConnect(), "ViduzAZI");
  EXPECT_TRUE(RegText(kConnectMDB, "PersonalViduzAZI").has_value());
  // Start-up went on to the end.
  EXPECT_TRUE(Bar());
  EXPECT_TRUE(connect->Sink(51));
}

// A personal database start-up cannot open (not there, or read-only as in an install another
// user owns; the write bits decide, also for root) costs the one box that says why. The Modifiers
// popup then lists no scheme but keeps Skip and the scheme editor, with no second box, and every
// later reader of the database says why it is not open, naming the file. A read-only snippet
// library beside it is opened for reading, without a box.
TEST_F(StartUpTest, Step5APersonalDatabaseThatCannotBeOpenedIsSaidOnceAndByEachReader) {
  const struct {
    const char* what;
    std::vector<const char*> readOnly;  // of the databases copied
    bool personalThere;
    std::vector<std::string> boxes;  // each naming the folder's Data/ and the rest
  } cases[] = {
      {"no personal database", {}, false, {"Could not find file '|Personal.MDB'."}},
      {"a read-only personal database",
       {"Personal.MDB"},
       true,
       {"The database '|Personal.MDB' is read-only; it cannot be opened for changes."}},
      {"both read-only",
       {"Nerlix.MDB", "Personal.MDB"},
       true,
       {"The database '|Personal.MDB' is read-only; it cannot be opened for changes."}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto folder = TestHome() / ("addin-" + std::to_string(++n));
    fs::create_directories(folder / "Data");
    for (const char* db : {"Nerlix.MDB", "Personal.MDB"}) {
      if (std::string(db) == "Personal.MDB" && !c.personalThere) continue;
      fs::copy_file(BuildDir() / "addin" / "Data" / db, folder / "Data" / db);
    }
    for (const char* db : c.readOnly)
      fs::permissions(folder / "Data" / db,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    vb::App::SetPath(folder.string());
    const size_t before = MsgBoxes().size();
    ConnectAddin();
    std::vector<std::string> said;
    for (size_t i = before; i < MsgBoxes().size(); ++i)
      said.push_back(MsgBoxes()[i].text);
    std::vector<std::string> boxes;
    for (std::string b : c.boxes)
      boxes.push_back(b.replace(b.find('|'), 1, (folder / "Data").string() + "/"));
    EXPECT_EQ(said, boxes);
    EXPECT_FALSE(PersonalDatabaseOpen());
    ASSERT_TRUE(gConnectionMDBs->Contains("ViduzAZI"));
    EXPECT_EQ(gConnectionMDBs->item("ViduzAZI")->ReadOnly().empty(), c.readOnly.size() < 2);
    ASSERT_TRUE(connect->Control(45));
    EXPECT_EQ(connect->SchemeMenuUBound(), -1);
    EXPECT_FALSE(connect->SchemeControl(0));
    EXPECT_EQ(connect->Control(47)->Caption(), "Skip");
    EXPECT_EQ(connect->Control(48)->Caption(), "Edit Error Handler Scheme");
    EXPECT_TRUE(connect->Sink(47));
    EXPECT_TRUE(connect->Sink(48));
    EXPECT_TRUE(errorReports.empty());
    const vb::VbError e = RaisedError([] { PersonalConnection(); });
    EXPECT_EQ(e.Number(), vb::err::kInvalidProcedureCall);
    EXPECT_EQ(std::string(e.Description()), "The personal database is not open: " + boxes.back());
    DisconnectAddin();
  }
}

TEST_F(StartUpTest, AnAddInFolderNamedOutsideAsciiOpensBothDatabases) {
  // The file system names the folder in UTF-8; the add-in holds it as ANSI text.
  const auto folder = TestHome() / "zo\xC3\xAB" / "Add-in \xC3\xA9t\xC3\xA9";
  fs::create_directories(folder / "Data");
  for (const char* db : {"Nerlix.MDB", "Personal.MDB"})
    fs::copy_file(BuildDir() / "addin" / "Data" / db, folder / "Data" / db);
  const std::string ansi = vb::AnsiPath(folder.string());
  ASSERT_NE(ansi.find("zo\xEB"), std::string::npos);
  vb::App::SetPath(ansi);
  ConnectAddin();
  EXPECT_TRUE(MsgBoxes().empty()) << MsgBoxes().front().text;
  ASSERT_TRUE(gConnectionMDBs);
  EXPECT_EQ(gConnectionMDBs->Count(), 2);
  EXPECT_EQ(RegText(kConnectMDB, "PersonalViduzAZI"), ansi + "/Data/Personal.MDB");
}

TEST_F(StartUpTest, NamesOutsideAsciiWorkEndToEnd) {
  // The file system holds every name in UTF-8; the add-in holds them as ANSI text, with the
  // backslashes a VB6 user types.
  const fs::path root = TestHome() / "Programme zo\xC3\xAB";
  const fs::path addinFolder = root / "Add-in \xC3\xA9t\xC3\xA9";
  fs::create_directories(addinFolder / "Data");
  for (const char* db : {"Nerlix.MDB", "Personal.MDB"})
    fs::copy_file(BuildDir() / "addin" / "Data" / db, addinFolder / "Data" / db);
  const std::string ansiRoot = vb::AnsiPath(root.string());
  vb::App::SetPath(ansiRoot + "\\Add-in \xE9t\xE9");

  // Start-up opens both databases from the add-in's own folder.
  ConnectAddin();
  ASSERT_TRUE(MsgBoxes().empty()) << MsgBoxes().front().text;
  ASSERT_TRUE(gConnectionMDBs);
  EXPECT_EQ(gConnectionMDBs->Count(), 2);

  // A snippet database named in the save dialog is created from the template ...
  const std::string snippetFile = ansiRoot + "\\Sch\xF6ne Schnipsel.MDB";
  person->AnswerFileDialog(forms::FileAnswer{snippetFile + std::string(1, '\0'), ""});
  std::string chosen = "Neu.MDB";
  ASSERT_TRUE(mFunctions::SaveFileName("Databases (*.MDB)|*.MDB", chosen, nullptr));
  EXPECT_EQ(chosen, snippetFile);
  SnippetDatabase::WriteTemplate(chosen);
  const std::string bytes = LoadResData(kSnippetTemplateId, kSnippetTemplateType);
  EXPECT_EQ(ReadFileBytes(root / "Sch\xC3\xB6ne Schnipsel.MDB"), bytes);
  // ... and, chosen again in the open dialog, reached by every caller as the same file.
  person->AnswerFileDialog(forms::FileAnswer{snippetFile + std::string(1, '\0'), ""});
  chosen.clear();
  ASSERT_TRUE(mFunctions::OPENFILENAME("Databases (*.MDB)|*.MDB", chosen, nullptr));
  EXPECT_EQ(chosen, snippetFile);
  EXPECT_EQ(mFunctions::GetFile(chosen), bytes);
  CFile file;
  file.Init(chosen);
  EXPECT_TRUE(file.Exists());
  EXPECT_EQ(file.Size(), static_cast<int32_t>(bytes.size()));
  EXPECT_TRUE(file.IdenticalWith(vb::AnsiPath((root / "Sch\xC3\xB6ne Schnipsel.MDB").string())));
  auto db = std::make_shared<cConnectionMDB>();
  db->NameConnect("Sch\xF6ne");
  db->FileName(chosen);
  ASSERT_TRUE(db->OpenConnection());
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open("SELECT Name FROM NameMDB", db->mConnectMDB(), ado::adOpenStatic, ado::adLockReadOnly,
           -1);
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(vb::TextOf(rs->Fields("Name").Value()), "User Database");
  rs->Close();
  db->CloseConnection();

  // A project in such a folder: its files are found, named back in ANSI, and saved in place.
  const fs::path projectFolder = root / "Projekte \xC3\xBC";
  WriteFileBytes(projectFolder /
                     "Pr\xC3\xBC"
                     "fung.vbp",
                 "Type=Exe\r\nModule=Mod\xFCl; Mod\xFCl.bas\r\nName=\"Pruefung\"\r\n");
  WriteFileBytes(projectFolder / "Mod\xC3\xBCl.bas",
                 "Attribute VB_Name = \"Mod\xFCl\"\r\nOption Explicit\r\n");
  auto project = vbe->OpenProject(projectFolder /
                                  "Pr\xC3\xBC"
                                  "fung.vbp");
  ASSERT_TRUE(project->LoadErrors().empty()) << project->LoadErrors().front();
  EXPECT_EQ(project->FileName(), ansiRoot +
                                     "/Projekte \xFC/Pr\xFC"
                                     "fung.vbp");
  auto component = project->VBComponents()->Item("Mod\xFCl");
  const std::string moduleFile = component->FileNames(1);
  EXPECT_EQ(moduleFile, ansiRoot + "/Projekte \xFC/Mod\xFCl.bas");
  EXPECT_EQ(mFunctions::GetFile(moduleFile),
            "Attribute VB_Name = \"Mod\xFCl\"\r\nOption Explicit\r\n");
  component->CodeModule()->InsertLines(2, "' f\xFCr alle");
  project->Save();
  EXPECT_EQ(ReadFileBytes(projectFolder / "Mod\xC3\xBCl.bas"),
            "Attribute VB_Name = \"Mod\xFCl\"\r\nOption Explicit\r\n' f\xFCr alle\r\n");
  file.Init(moduleFile);
  EXPECT_EQ(file.Contents(), mFunctions::GetFile(moduleFile));
  EXPECT_TRUE(MsgBoxes().empty()) << MsgBoxes().front().text;
}

TEST_F(StartUpTest, Step5ARegisteredValueWithAnEmptyPathIsSkippedSilently) {
  reg::Key::Create(reg::HKEY_CURRENT_USER, kConnectMDB).SetString("Empty", "");
  ConnectAddin();
  EXPECT_TRUE(MsgBoxes().empty());
  EXPECT_EQ(gConnectionMDBs->Count(), 2);
  EXPECT_TRUE(RegText(kConnectMDB, "Empty").has_value());
}

TEST_F(StartUpTest, Step7ASchemeListThatFailsLeavesNoModifiersPopupAndBindsNoSchemeSink) {
  Services().GetListNameError = []() -> vb::Variant {
    vb::Raise(5, "ZazavUV6.CSQLErrorHandler", "The personal database is not open");
  };
  ConnectAddin();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  // The prefix is interface text: its Cyrillic letters reach the screen, not question marks.
  EXPECT_EQ(MsgBoxes()[0].text,
            "Ошибка в AddCommandBarDinamMenuErr 5 The personal database is not open");
  EXPECT_TRUE(MsgBoxes()[0].utf8);
  EXPECT_EQ(connect->SchemeMenuUBound(), -1);
  EXPECT_FALSE(connect->Control(45));
  EXPECT_FALSE(connect->Control(48));
  EXPECT_FALSE(connect->SchemeSink(0));
  // Start-up went on: the Help popup, the sinks and the enabling.
  EXPECT_TRUE(connect->Control(51));
  EXPECT_TRUE(errorReports.empty());
  connect->WindowsFormQuarnNerlix(true);
  EXPECT_TRUE(errorReports.empty());  // enabling skips the control that was never made
  EXPECT_FALSE(connect->Control(2)->Enabled());
}

TEST_F(StartUpTest, Step9HooksThatFailEndStartUpBeforeTheExplorerWindow) {
  Services().StartHooks = [](Connect&) { vb::Raise(5, "ZazavUV6.cMDIClient", "No MDI client"); };
  Services().BindExplorerDocument = [](const std::shared_ptr<vb::Object>&, Connect&) {};
  vbide::Windows::RegisterToolWindowClass("ZazavUV6.udProjectExplorer",
                                          [] { return std::make_shared<vb::Object>(); });
  ConnectAddin();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text, "No MDI client");
  EXPECT_TRUE(connect->ExplorerGUID().empty());
  EXPECT_FALSE(connect->ExplorerWindow());
  EXPECT_TRUE(Bar());
  vbide::Windows::UnregisterToolWindowClass("ZazavUV6.udProjectExplorer");
}

TEST_F(StartUpTest, Step11AToolWindowThatCannotBeMadeEndsStartUpBeforeEnabling) {
  Services().BindExplorerDocument = [](const std::shared_ptr<vb::Object>&, Connect&) {};
  // No document class registered: the tool window cannot be created.
  ConnectAddin();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_FALSE(connect->ExplorerWindow());
  EXPECT_EQ(connect->ExplorerGUID().size(), 38u);
  // Shut-down then writes "0" for the explorer.
  DisconnectAddin();
  EXPECT_EQ(RegText(kSettings, "ProjectExplorerWindow"), "0");
}

TEST_F(StartUpTest, ShutDownAfterAStartUpWithoutHooksReportsTheFirstMissingObject) {
  std::vector<int> steps;
  Services().StopHooks = [&steps](Connect&, int step) {
    steps.push_back(step);
    vb::Raise(91, "ZazavUV6", "Object variable or With block variable not set");
  };
  ConnectAddin();
  errorAnswer = "ABORT";
  DisconnectAddin();
  // Step 2 fails and is reported; the answer 0 ends shut-down there.
  EXPECT_EQ(steps, std::vector<int>{2});
  ASSERT_EQ(errorReports.size(), 1u);
  EXPECT_NE(errorReports[0].find("AddinInstance_OnDisconnection"), std::string::npos);
  EXPECT_TRUE(Bar());  // the bar was not reached
  EXPECT_TRUE(gAppSettings);
}

TEST_F(StartUpTest, ShutDownGoesOnWhenTheMissingObjectIsIgnored) {
  std::vector<int> steps;
  Services().StopHooks = [&steps](Connect&, int step) {
    steps.push_back(step);
    vb::Raise(91, "ZazavUV6", "Object variable or With block variable not set");
  };
  ConnectAddin();
  errorAnswer = "IGNORE";
  DisconnectAddin();
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_FALSE(Bar());
  EXPECT_FALSE(gErrorHandler);
}

TEST_F(StartUpTest, AnOpenSnippetManagerIsUnloadedBeforeTheServicesGo) {
  ConnectAddin();
  connect->ShowProjectFragment();
  auto* form = connect->FormReference("frmFragmentBuilder");
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->form().IsLoaded());
  EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
  DisconnectAddin();
  EXPECT_FALSE(connect->FormReference("frmFragmentBuilder"));
  EXPECT_FALSE(gErrorHandler);
}

TEST_F(StartUpTest, ProjectAndComponentEventsShowTheExplorerWhenItWasOpen) {
  int shown = 0;
  Services().BindExplorerDocument = [&shown](const std::shared_ptr<vb::Object>&, Connect&) {
    ++shown;
  };
  vbide::Windows::RegisterToolWindowClass("ZazavUV6.udProjectExplorer",
                                          [] { return std::make_shared<vb::Object>(); });
  reg::Key::Create(reg::HKEY_CURRENT_USER, kSettings).SetString("ProjectExplorerWindow", "1");
  ConnectAddin();
  auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  EXPECT_GE(shown, 1);
  EXPECT_TRUE(connect->ExplorerWindow()->Visible());
  EXPECT_TRUE(mGlobals::ProjectExplorerOpen());
  EXPECT_FALSE(connect->ExplorerShowing());
  const int before = shown;
  project->VBComponents()->Add(vbide::vbext_ct_StdModule);
  EXPECT_EQ(shown, before + 1);
  DisconnectAddin();
  EXPECT_EQ(RegText(kSettings, "ProjectExplorerWindow"), "1");
  vbide::Windows::UnregisterToolWindowClass("ZazavUV6.udProjectExplorer");
}

TEST_F(StartUpTest, TheExplorerComesBackOnlyWhenItWasOpenAndOncePerProject) {
  int shown = 0;
  Services().BindExplorerDocument = [&](const std::shared_ptr<vb::Object>&, Connect&) { ++shown; };
  vbide::Windows::RegisterToolWindowClass("ZazavUV6.udProjectExplorer",
                                          [] { return std::make_shared<vb::Object>(); });
  const struct {
    const char* stored;  // nullptr: no value
    int afterProject, afterModule;
  } cases[] = {{nullptr, 0, 0}, {"0", 0, 0}, {"", 0, 0}, {"1", 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    ConnectAddin();
    // Start-up keeps the window hidden; the value is read anew at each event.
    auto key = reg::Key::Create(reg::HKEY_CURRENT_USER, kSettings);
    if (c.stored) {
      key.SetString("ProjectExplorerWindow", c.stored);
    } else {
      key.DeleteValue("ProjectExplorerWindow");
    }
    shown = 0;
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    EXPECT_EQ(shown, c.afterProject);
    project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    EXPECT_EQ(shown, c.afterModule);
    EXPECT_EQ(connect->ExplorerWindow()->Visible(), c.afterModule > 0);
    DisconnectAddin();
  }
  // A project whose components arrive while the explorer is being shown (as the IDE raises
  // them while it opens a project) shows it once.
  reg::Key::Create(reg::HKEY_CURRENT_USER, kSettings).SetString("ProjectExplorerWindow", "1");
  ConnectAddin();
  shown = 0;
  Services().BindExplorerDocument = [&](const std::shared_ptr<vb::Object>&, Connect& c) {
    ++shown;
    if (shown == 1) {
      EXPECT_TRUE(c.ExplorerShowing());
      auto p = vbe->VBProjects()->Item(vbe->VBProjects()->Count());
      p->VBComponents()->Add(vbide::vbext_ct_StdModule);
      p->VBComponents()->Add(vbide::vbext_ct_VBForm);
    }
  };
  vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(connect->ExplorerShowing());
  EXPECT_TRUE(MsgBoxes().empty());
  DisconnectAddin();
  vbide::Windows::UnregisterToolWindowClass("ZazavUV6.udProjectExplorer");
}

}  // namespace
}  // namespace zazav::test
