/*
 * Builds what the snippet transfer tests work on: component files of each kind with CR LF line
 * ends, written to disk with their companions, snippet databases made from the template, and List
 * rows written straight through SQLite. The TransferTest fixture gives each test its own folder
 * below the test home, makes the project folder the current directory, and makes a new project the
 * active one in a fresh IDE. It also installs fresh connection and settings globals. TearDown
 * restores the directory, releases those globals and checks that the error handler's call stack is
 * empty. Listing and WorkFolders let tests compare what ended up on disk.
 */
#include "transfer_fixture.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "../common/error_service_env.h"
#include "platform/forms/form.h"
#include "platform/vb/ansi.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "runtime/file_system.h"
#include "snippets/component_record.h"
#include "snippets/snippet_db_format.h"
#include "snippets/snippet_dialogs.h"
#include "tree_fixture.h"

namespace transfertest {

namespace fs = std::filesystem;

namespace {

// Every line, the last included, ends in CR LF, so pieces joined with + never lose a line end; an
// empty list gives the empty string.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines)
    out += l + "\r\n";
  return out;
}

// The five attribute lines that follow a component's header block, with the three flags written as
// True or False.
std::string Attributes(const std::string& name, bool creatable, bool predeclared, bool exposed) {
  return Lines({"Attribute VB_Name = \"" + name + "\"", "Attribute VB_GlobalNameSpace = False",
                std::string("Attribute VB_Creatable = ") + (creatable ? "True" : "False"),
                std::string("Attribute VB_PredeclaredId = ") + (predeclared ? "True" : "False"),
                std::string("Attribute VB_Exposed = ") + (exposed ? "True" : "False")});
}

}  // namespace

// The explicit lengths given to std::string keep the embedded NUL bytes, which a plain literal
// would end at.
std::string BinaryBytes() {
  std::string b = "lt";
  b += std::string("\0\0\x01\0", 4);
  for (int c = 0x80; c <= 0xFF; ++c)
    b += static_cast<char>(c);
  b += std::string("\r\n\0\x1A\0", 5);
  return b;
}

// A standard module has no companion, so both companion fields are empty and WriteComponent writes
// only the .bas file.
ComponentFiles Module(const std::string& name) {
  return {name,
          "BAS",
          name + ".bas",
          Lines({"Attribute VB_Name = \"" + name + "\"", "Option Explicit", "", "Public Sub Main()",
                 "    MsgBox \"" + name + " says hello\"", "End Sub"}),
          "",
          ""};
}

// A class module starts with its own header block, followed by attributes marking it creatable,
// not predeclared and not exposed.
ComponentFiles ClassModule(const std::string& name) {
  return {name,
          "CLS",
          name + ".cls",
          Lines({"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True",
                 "  Persistable = 0  'NotPersistable", "END"}) +
              Attributes(name, true, false, false) +
              Lines({"Option Explicit", "", "Private mText As String", "",
                     "Public Property Get Text() As String", "    Text = mText", "End Property"}),
          "",
          ""};
}

// With withFrx the head gains an Icon line pointing at offset 0000 of the .frx, and the companion
// holds BinaryBytes. Without it the form names no companion and both companion fields are empty.
ComponentFiles Form(const std::string& name, bool withFrx) {
  std::string head = Lines({"VERSION 5.00", "Begin VB.Form " + name + " ",
                            "   Caption         =   \"" + name + "0\"",
                            "   ClientHeight    =   3195", "   ClientWidth     =   4680"});
  if (withFrx) head += Lines({"   Icon            =   \"" + name + ".frx\":0000"});
  head +=
      Lines({"   ScaleHeight     =   3195", "   Begin VB.CommandButton cmd" + name + " ",
             "      Caption         =   \"Go\"", "      Height          =   375", "   End", "End"});
  return {name,
          "FRM",
          name + ".frm",
          head + Attributes(name, false, true, false) +
              Lines({"Option Explicit", "", "Private Sub cmd" + name + "_Click()",
                     "    Me.Caption = \"" + name + "\"", "End Sub"}),
          withFrx ? name + ".frx" : "",
          withFrx ? BinaryBytes() : ""};
}

// The merge markers sit inside the designer block after the Begin line; the first one is the
// file's third line, which is the line kConflictRefused reports.
ComponentFiles ConflictedForm(const std::string& name) {
  return {name,
          "FRM",
          name + ".frm",
          Lines({"VERSION 5.00", "Begin VB.Form " + name + " ", "<<<<<<< HEAD",
                 "   Caption         =   \"Ours\"", "   Begin VB.CommandButton cmdOK ",
                 "=======", "   Caption         =   \"Theirs\"", "   Begin VB.CommandButton cmdGo ",
                 ">>>>>>> theirs", "   End", "End"}) +
              Attributes(name, false, true, false) + Lines({"Option Explicit"}),
          "",
          ""};
}

// Object, number and text of the message shown when that import is refused, with CR LF between its
// parts.
const char* const kConflictRefused =
    "Object : frmConflict\r\nNumber : 5\r\nSnippet \"Broken\", component frmConflict, line 3: "
    "unexpected line in the designer block: '<<<<<<< HEAD'";

// Stored under the code FRD though its file still ends in .frm, so the code, not the extension,
// tells it apart from a plain form.
ComponentFiles MdiForm(const std::string& name) {
  return {
      name,
      "FRD",
      name + ".frm",
      Lines({"VERSION 5.00", "Begin VB.MDIForm " + name + " ", "   BackColor       =   &H8000000C&",
             "   Caption         =   \"Shell\"", "   ClientHeight    =   3195", "End"}) +
          Attributes(name, false, true, false) + Lines({"Option Explicit"}),
      "",
      ""};
}

// The .dox companion exists only with withDox; its bytes include a NUL, so their length is given
// explicitly.
ComponentFiles UserDocument(const std::string& name, bool withDox) {
  return {name,
          "DOB",
          name + ".dob",
          Lines({"VERSION 5.00", "Begin VB.UserDocument " + name + " ",
                 "   ClientHeight    =   3600", "   ClientWidth     =   4800", "End"}) +
              Attributes(name, true, false, true) + Lines({"Option Explicit"}),
          withDox ? name + ".dox" : "",
          withDox ? std::string("dox\0\x80\xFF", 6) : ""};
}

// A user control always has a .ctx companion, the one its Picture line points at.
ComponentFiles UserControl(const std::string& name) {
  return {name,
          "CTL",
          name + ".ctl",
          Lines({"VERSION 5.00", "Begin VB.UserControl " + name + " ", "   ClientHeight    =   480",
                 "   Picture         =   \"" + name + ".ctx\":0000", "End"}) +
              Attributes(name, true, false, true) + Lines({"Option Explicit"}),
          name + ".ctx",
          std::string("ctx\0\x01\xFE\xFF", 7)};
}

ComponentFiles PropertyPage(const std::string& name) {
  return {name,
          "PAG",
          name + ".pag",
          Lines({"VERSION 5.00", "Begin VB.PropertyPage " + name + " ",
                 "   Caption         =   \"General\"", "   ClientHeight    =   3495", "End"}) +
              Attributes(name, true, false, true) + Lines({"Option Explicit"}),
          "",
          ""};
}

// Its Begin line names a braced identifier rather than a VB type, and it has no companion.
ComponentFiles Designer(const std::string& name) {
  return {name,
          "DSR",
          name + ".dsr",
          Lines({"VERSION 5.00", "Begin {C0E45035-5775-11D0-B388-00A0C9055D8E} " + name + " ",
                 "   ClientHeight    =   6015", "End"}) +
              Attributes(name, true, true, false) + Lines({"Option Explicit"}),
          "",
          ""};
}

// Stored under DSR like Designer, but its head points HTMLDocument at a .dsx companion, which
// WriteComponent writes next to the main file.
ComponentFiles DhtmlPage(const std::string& name) {
  return {name,
          "DSR",
          name + ".dsr",
          Lines({"VERSION 5.00", "Begin {90290CCD-F27D-11D0-8031-00C04FB6C701} " + name + " ",
                 "   ClientHeight    =   5445", "   ClientWidth     =   8535",
                 "   AsyncLoad       =   0   'False", "   id              =   \"" + name + "\"",
                 "   HTMLDocument    =   \"" + name + ".dsx\":0000", "End"}) +
              Attributes(name, true, false, true) + Lines({"Option Explicit"}),
          name + ".dsx",
          std::string("dsx\0<HTML>\x80\xFF", 12)};
}

// The companion is written only when it has a name, so an empty companion name also skips its
// bytes; the main file's path comes back as a string.
std::string WriteComponent(const fs::path& dir, const ComponentFiles& c) {
  zazav::test::WriteFileBytes(dir / c.file, c.text);
  if (!c.companion.empty()) zazav::test::WriteFileBytes(dir / c.companion, c.binary);
  return (dir / c.file).string();
}

// lstat is used instead of the iterator's status so that a symbolic link shows as a link with its
// target, not as what it points to. Directories end in a slash and files show their size, and
// sorting makes the output independent of iteration order.
std::string Listing(const fs::path& root) {
  std::vector<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    struct stat st {};
    lstat(it->path().c_str(), &st);
    std::string line = fs::relative(it->path(), root).string();
    if (S_ISLNK(st.st_mode)) {
      line += " -> " + fs::read_symlink(it->path()).string();
    } else if (S_ISDIR(st.st_mode)) {
      line += "/";
    } else {
      line += " " + std::to_string(st.st_size);
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& l : lines)
    out += l + "\n";
  return out;
}

// Collects every directory, at any depth below the work-folder base, whose parent folder is named
// TempVB6.
std::vector<fs::path> WorkFolders() {
  std::vector<fs::path> out;
  const fs::path base = zazav::mVBScript::WorkFolderBase();
  for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory() && it->path().parent_path().filename() == "TempVB6")
      out.push_back(it->path());
  }
  return out;
}

// WriteTemplate lays down the snippet database first; a non-empty sql string then runs on the file
// through treetest::Exec.
std::string MakeSnippetDb(const fs::path& dir, const std::string& fileName,
                          const std::string& sql) {
  const std::string path = (dir / fileName).string();
  zazav::SnippetDatabase::WriteTemplate(path);
  if (!sql.empty()) treetest::Exec(path, sql);
  return path;
}

// Records the caller's name, hides and unloads the form if one is set, then records
// RefreshTreeExplorer directly without calling the override. Either way the calls list gains the
// same pair.
void RecordingConnect::Hide(const char* what) {
  calls.push_back(what);
  if (form) {
    form->Hide();
    form->Unload();
  }
  calls.push_back("RefreshTreeExplorer");
}

void TransferTest::SetUp() {
  person = std::make_shared<forms::ScriptedFormsPerson>();
  vb::SetPerson(person);
  zazav::test::InstallErrorService();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The folder is named after suite and test, so each test writes below its own folder in the test
  // home.
  root = zazav::test::TestHome() / (std::string(info->test_suite_name()) + "." + info->name());
  // Deep enough that a name climbing out of the project's folder stays inside root.
  projectDir = root / "a" / "b" / "c" / "project";
  dataDir = root / "data";
  fs::create_directories(projectDir);
  fs::create_directories(dataDir);
  // The old current directory is saved for TearDown before switching, and relative paths resolve
  // against the project folder for the rest of the test.
  oldCwd = fs::current_path();
  fs::current_path(projectDir);
  vbe = vbide::VBE::Create();
  project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  vbe->SetActiveVBProject(project);
  // Fresh connection and settings objects replace the globals for each test, and TearDown resets
  // them so no open database outlives the test.
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  zazav::gAppSettings = std::make_shared<zazav::CAppSettings>();
  zazav::gAppSettings->Init("RurivUR", "ZazavUV6");
}

// The globals are released before the directory is restored. The call-stack check expects every
// error-handled procedure to have left its frame by the end of the test, and the handler itself is
// reset afterwards.
void TransferTest::TearDown() {
  zazav::gConnectionMDBs.reset();
  zazav::gAppSettings.reset();
  fs::current_path(oldCwd);
  EXPECT_EQ(zazav::gErrorHandler->CallStackCount(), 0u);
  zazav::gErrorHandler.reset();
}

// ASSERT_TRUE returns from this helper only, so a caller carries on after a failed open. On
// success the connection joins gConnectionMDBs under the name, and its file is remembered in
// databases.
void TransferTest::OpenDatabase(const std::string& name, const std::string& path) {
  auto item = std::make_shared<zazav::cConnectionMDB>();
  item->NameConnect(name);
  item->FileName(path);
  ASSERT_TRUE(item->OpenConnection()) << path;
  zazav::gConnectionMDBs->Add(item, name);
  databases[name] = path;
}

// Builds a new CSQLTrees on each call, with one tree per connection in the order gConnectionMDBs
// enumerates them.
std::shared_ptr<zazav::CSQLTrees> TransferTest::Trees() const {
  auto trees = std::make_shared<zazav::CSQLTrees>();
  for (const auto& item : zazav::gConnectionMDBs->NewEnum())
    zazav::AddSnippetTree(*trees, *item);
  return trees;
}

void TransferTest::PutRecord(const std::string& dbPath, int32_t id, const std::string& title,
                             const std::string& text, const std::string& comp,
                             const std::string& name, const std::string& code) const {
  // Any row with this id is deleted first, so writing the same id twice leaves one row.
  treetest::Exec(dbPath, "DELETE FROM List WHERE Id = " + std::to_string(id));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO List (Id, TitleObj, TextObj, CompObj, NameObj, "
                               "ClassObj) VALUES (?, ?, ?, ?, ?, ?)",
                               -1, &st, nullptr),
            SQLITE_OK);
  sqlite3_bind_int(st, 1, id);
  // Parameter 1 is the id. The five strings bind to parameters 2 to 6 in the insert's column
  // order, each converted from ANSI to UTF-8 and copied by SQLite because of SQLITE_TRANSIENT.
  int k = 2;
  for (const std::string* v : {&title, &text, &comp, &name, &code}) {
    const std::string utf8 = vb::AnsiToUtf8(*v);  // the database holds UTF-8, as the layer does
    sqlite3_bind_text(st, k++, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  }
  // The message is printed only on failure; finalize and close run either way, since EXPECT does
  // not return.
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

void TransferTest::PutComponent(const std::string& dbPath, int32_t id,
                                const ComponentFiles& c) const {
  // The code picks the component kind, and its marker splits the text into title and body the way
  // storing does. The companion bytes go to CompObj, the name to NameObj and the code to ClassObj.
  const zazav::ComponentKind* kind = zazav::KindOfCode(c.code);
  ASSERT_NE(kind, nullptr) << c.code;
  const auto parts = zazav::SplitComponentText(c.text, kind->marker);
  ASSERT_TRUE(parts.has_value()) << c.file;
  PutRecord(dbPath, id, parts->title, parts->text, c.binary, c.name, c.code);
}

void TransferTest::AddComponent(vbide::vbext_ComponentType type, const std::string& name) {
  project->VBComponents()->Add(type)->SetName(name);
}

// Names come in the order the project's component collection enumerates them.
std::vector<std::string> TransferTest::ComponentNames() const {
  std::vector<std::string> names;
  for (const auto& c : *project->VBComponents())
    names.push_back(c->Name());
  return names;
}

}  // namespace transfertest
