#include "snippets/snippet_transfer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/vb/ansi.h"
#include "platform/vb/atomic_write.h"
#include "platform/vb/path.h"
#include "platform/vbide/vbfile.h"
#include "runtime/error_handler.h"
#include "test_support.h"
#include "transfer_fixture.h"
#include "tree_fixture.h"

namespace transfertest {
namespace {

namespace fs = std::filesystem;
using zazav::CSQLTrees;
using zazav::SnippetRecordUpdate;
using zazav::test::ReadFileBytes;
using zazav::test::WriteFileBytes;
namespace mFunctions = zazav::mFunctions;

// One record node (ID 2) below the root of a snippet database "ViduzAZI".
constexpr const char* kOneRecord =
    "UPDATE Tree SET rgt = 4 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'r', 2, 3, 0);";

class SnippetTransferTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    db = MakeSnippetDb(dataDir, "Nerlix.MDB", kOneRecord);
    OpenDatabase("ViduzAZI", db);
    trees = Trees();
    files = root / "files";
    fs::create_directories(files);
    // The files each import reads, caught while the import runs (its work folder is gone after).
    sink = vbe->Events()->VBComponentsEvents();
    sink->ItemAdded = [this](const std::shared_ptr<vbide::VBComponent>& c) {
      if (c->FilePath().empty()) return;  // added, not imported
      imported.clear();
      const fs::path folder = fs::path(c->FilePath()).parent_path();
      for (const auto& e : fs::directory_iterator(folder))
        imported[e.path().filename().string()] = ReadFileBytes(e.path());
      importedFolder = folder;
    };
  }

  std::string Insert(bool interactive = false, int32_t id = 2) {
    return mFunctions::InsertObjectInUserProject(*trees, "ViduzAZI", vbe, id, interactive);
  }
  bool Store(const std::string& path, mFunctions::StoreOutcome* outcome = nullptr) {
    return mFunctions::ImportRecordFileObjectToTblList(*trees, "ViduzAZI", path, 2, outcome);
  }
  treetest::Content Row() { return treetest::ListRows(db)[2]; }

  std::string db;
  std::shared_ptr<CSQLTrees> trees;
  fs::path files;
  std::shared_ptr<vbide::VBComponentsEvents> sink;
  std::map<std::string, std::string> imported;  // file name -> bytes, of the last import
  fs::path importedFolder;
};

// --- file to record ---

TEST_F(SnippetTransferTest, SplitTableFileToFields) {
  struct Case {
    const char* what;
    std::string file;  // relative to files
    std::string bytes;
    std::optional<std::vector<std::optional<std::string>>> fields;  // Title, Text, Comp, Name,
                                                                    // Class, TextModule
  };
  const std::string nameLine = "Attribute VB_Name = \"mMain\"\r\n";
  const std::string body = "Option Explicit\r\nSub A()\r\nEnd Sub\r\n";
  const std::string classHead =
      "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"c\"\r\n";
  const std::vector<Case> cases = {
      {"a module with its name line first", "mMain.bas", nameLine + body,
       std::vector<std::optional<std::string>>{nameLine, body, "", "mMain", "BAS", std::nullopt}},
      {"the marker found whatever its case", "cLow.CLS",
       classHead + "attribute vb_exposed\r\nX\r\n",
       std::vector<std::optional<std::string>>{classHead + "attribute vb_exposed\r\n", "X\r\n", "",
                                               "cLow", "CLS", std::nullopt}},
      {"the line break searched from m + 17", "c17.cls", classHead + "Attribute VB_Exposed\r\nrest",
       std::vector<std::optional<std::string>>{classHead + "Attribute VB_Exposed\r\n", "rest", "",
                                               "c17", "CLS", std::nullopt}},
      {"a text file", "notes.txt", "Dim a\r\n",
       std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, std::nullopt, "Dim a\r\n"}},
      {"an empty text file", "empty.TXT", "",
       std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, std::nullopt, ""}},
      {"an unknown extension", "mMain.xyz", nameLine + body, std::nullopt},
      {"a .frd file is no component file", "m.frd", nameLine + body, std::nullopt},
      {"no extension at all", "dir.x/mMain", nameLine + body, std::nullopt},
      {"no marker", "mNo.bas", body, std::nullopt},
      {"a marker with no line break", "mEnd.bas", "Attribute VB_Name = \"mEnd\"", std::nullopt},
  };
  for (const Case& c : cases) {
    const fs::path p = files / c.file;
    WriteFileBytes(p, c.bytes);
    const auto record = mFunctions::ReadRecordFile(p.string());
    ASSERT_EQ(record.has_value(), c.fields.has_value()) << c.what;
    if (!record) continue;
    const std::vector<std::optional<std::string>> got = {record->TitleObj, record->TextObj,
                                                         record->CompObj,  record->NameObj,
                                                         record->ClassObj, record->TextModule};
    EXPECT_EQ(got, *c.fields) << c.what;
    EXPECT_FALSE(record->TextUserNotes.has_value()) << c.what;
  }
}

TEST_F(SnippetTransferTest, CompanionsAreFoundByTheFinalExtensionOnly) {
  // A folder named like a form: only the file's own extension changes.
  const fs::path dir = files / "Old.frm";
  const ComponentFiles form = Form("Form1", true);
  WriteFileBytes(dir / "Form1.FRM", form.text);
  WriteFileBytes(dir / "Form1.frx", form.binary);
  WriteFileBytes(files / "Old.frx" / "Form1.frx", "elsewhere");
  auto record = mFunctions::ReadRecordFile((dir / "Form1.FRM").string());
  ASSERT_TRUE(record);
  EXPECT_EQ(*record->CompObj, form.binary);
  EXPECT_EQ(*record->ClassObj, "FRM");
  // A missing companion reads as empty; an MDI form is "FRD".
  WriteFileBytes(files / "Form2.frm", Form("Form2", false).text);
  EXPECT_EQ(*mFunctions::ReadRecordFile((files / "Form2.frm").string())->CompObj, "");
  WriteComponent(files, MdiForm("mdiMain"));
  EXPECT_EQ(*mFunctions::ReadRecordFile((files / "mdiMain.frm").string())->ClassObj, "FRD");
}

TEST_F(SnippetTransferTest, StoringWritesEveryComponentFieldAndATextFileOnlyItsText) {
  const ComponentFiles form = Form("frmA", true);
  const std::string path = WriteComponent(files, form);
  mFunctions::StoreOutcome outcome{};
  ASSERT_TRUE(Store(path, &outcome));
  EXPECT_EQ(outcome, mFunctions::StoreOutcome::Stored);
  treetest::Content row = Row();
  EXPECT_EQ(*row[1] + *row[2], form.text);
  EXPECT_EQ(*row[3], form.binary);
  EXPECT_EQ(*row[4], "frmA");
  EXPECT_EQ(*row[5], "FRM");

  // A text file writes the code text, the component stays.
  WriteFileBytes(files / "note.txt", "' a note\r\n");
  ASSERT_TRUE(Store((files / "note.txt").string()));
  row = Row();
  EXPECT_EQ(*row[0], "' a note\r\n");
  EXPECT_EQ(*row[3], form.binary);

  // Stored again as a form without a companion: the stale one goes; the code text stays.
  const ComponentFiles bare = Form("frmA", false);
  fs::remove(files / "frmA.frx");
  WriteComponent(files, bare);
  ASSERT_TRUE(Store(path));
  row = Row();
  EXPECT_FALSE(row[3].has_value());
  EXPECT_EQ(*row[0], "' a note\r\n");
  EXPECT_EQ(*row[1] + *row[2], bare.text);

  // An empty text file clears the code text.
  WriteFileBytes(files / "empty.txt", "");
  ASSERT_TRUE(Store((files / "empty.txt").string()));
  EXPECT_FALSE(Row()[0].has_value());
}

// What the IDE's import refuses is never stored, for no insertion could bring it back: the
// reason names the line.
TEST_F(SnippetTransferTest, AFileWithNothingToStoreMakesNoRow) {
  using namespace std::string_literals;
  WriteFileBytes(files / "mNo.bas", "Option Explicit\r\n");
  std::string nulInCode = ClassModule("cNul").text;
  nulInCode.insert(nulInCode.find("    Text = mText"), "' \0\r\n"s);
  WriteFileBytes(files / "cNul.cls", nulInCode);
  WriteFileBytes(files / "mIndented.bas", "  Attribute VB_Name = \"mIndented\"\r\nSub A()\r\n");
  WriteFileBytes(files / "mLow.bas", "Option Explicit\r\nattribute vb_name = \"mLow\"\r\n");
  WriteFileBytes(files / "mUnnamed.bas", "Attribute VB_Name\r\nSub A()\r\nEnd Sub\r\n");
  const struct {
    fs::path file;
    std::string why;
  } cases[] = {
      {files / "mNo.bas",
       "it has no \"Attribute VB_Name\" line, with which VB ends the header of every .bas file"},
      {files / "cNul.cls",
       "VB's import refuses it at line 16: a NUL byte stands in the line: this is a binary file, "
       "not VB source"},
      {files / "mIndented.bas",
       "VB's import refuses it at line 1: 'Attribute VB_Name' is written with blanks before it: "
       "VB reads the line as code, and a save would name the module twice"},
      {files / "mLow.bas",
       "VB's import refuses it at line 1: 'Option Explicit' stands above 'Attribute VB_Name' on "
       "line 2: VB reads it as code, and a save would name the module twice"},
      {files / "mUnnamed.bas",
       "VB's import refuses it at line 1: the name in 'Attribute VB_Name' is not quoted"},
      {files / "a.xyz",
       "a snippet is stored from a .bas, .cls, .frm, .ctl, .pag, .dob, .dsr or .txt file"},
      {files / "noext",
       "a snippet is stored from a .bas, .cls, .frm, .ctl, .pag, .dob, .dsr or "
       ".txt file"},
  };
  for (const auto& c : cases) {
    mFunctions::StoreOutcome outcome{};
    std::string why;
    EXPECT_FALSE(mFunctions::ImportRecordFileObjectToTblList(*trees, "ViduzAZI", c.file.string(), 2,
                                                             &outcome, &why))
        << c.file;
    EXPECT_EQ(outcome, mFunctions::StoreOutcome::NothingToStore) << c.file;
    EXPECT_EQ(why, c.why) << c.file;
  }
  EXPECT_TRUE(treetest::ListRows(db).empty());
  EXPECT_TRUE(MsgBoxes().empty());
}

// Some tools pad a file with a line of NUL bytes after its last line: stored and inserted, the
// class comes back byte for byte, and the project saves it so.
TEST_F(SnippetTransferTest, AClassPaddedWithNulBytesIsStoredAndInsertedWhole) {
  const std::string cls = ClassModule("cPad").text + std::string(8, '\0') + "\r\n\r\n";
  WriteFileBytes(files / "cPad.cls", cls);
  mFunctions::StoreOutcome outcome{};
  ASSERT_TRUE(Store((files / "cPad.cls").string(), &outcome));
  EXPECT_EQ(outcome, mFunctions::StoreOutcome::Stored);
  EXPECT_EQ(*Row()[1] + *Row()[2], cls);
  ASSERT_EQ(Insert(), "");
  EXPECT_EQ(imported, (std::map<std::string, std::string>{{"cPad.CLS", cls}}));
  EXPECT_EQ(project->VBComponents()->Item("cPad")->Serialize(), cls);
  EXPECT_TRUE(MsgBoxes().empty());
}

// Comment lines above the name attribute: the IDE names the module by that line, so the module is
// stored, its head running through it, and inserted whole under that name.
TEST_F(SnippetTransferTest, AModuleWithCommentLinesAboveItsNameIsStoredAndInsertedWhole) {
  const std::string head = "' Lead: the first module\r\n\r\nAttribute VB_Name = \"Lead\"\r\n";
  const std::string module = head + "Public Sub Go()\r\nEnd Sub\r\n";
  WriteFileBytes(files / "Lead.bas", module);
  ASSERT_TRUE(Store((files / "Lead.bas").string()));
  EXPECT_EQ(*Row()[1], head);
  ASSERT_EQ(Insert(), "");
  EXPECT_EQ(imported, (std::map<std::string, std::string>{{"Lead.BAS", module}}));
  EXPECT_EQ(project->VBComponents()->Item("Lead")->Serialize(), module);
}

TEST_F(SnippetTransferTest, ARefusedWriteIsReportedAndAnswersRefused) {
  // The record has no node: the database refuses the write.
  WriteFileBytes(files / "m.bas", "Attribute VB_Name = \"m\"\r\nX\r\n");
  person->AnswerMsgBox(vb::vbIgnore);
  mFunctions::StoreOutcome outcome{};
  EXPECT_FALSE(mFunctions::ImportRecordFileObjectToTblList(
      *trees, "ViduzAZI", (files / "m.bas").string(), 99, &outcome));
  EXPECT_EQ(outcome, mFunctions::StoreOutcome::Refused);
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("ImportRecordFileObjectToTblList at line 20"),
            std::string::npos)
      << MsgBoxes()[0].text;
  EXPECT_TRUE(treetest::ListRows(db).empty());
}

// The work copy cannot be written and the person answers Ignore: the import that follows has no
// file to read, and its failure is reported as any other (it names no work copy), nothing added.
TEST_F(SnippetTransferTest, AnIgnoredFailureToWriteTheWorkCopyIsReported) {
  WriteFileBytes(files / "mTool.bas", "Attribute VB_Name = \"mTool\"\r\nSub A()\r\nEnd Sub\r\n");
  ASSERT_TRUE(Store((files / "mTool.bas").string()));
  const int32_t before = project->VBComponents()->Count();
  person->AnswerMsgBox(vb::vbIgnore);
  vb::FailNextWrite(vb::WriteStep::Create, ENOSPC);
  const std::string failure = Insert();
  vb::FailNextWrite(vb::WriteStep::Create, 0);
  EXPECT_EQ(failure.rfind("Object : mTool\r\n", 0), 0u) << failure;
  EXPECT_EQ(project->VBComponents()->Count(), before);
}

// --- companions ---

// A designer whose head names a companion of its other kind (a DHTML page's .dsx, where a
// designer's own is a .dca) keeps it: stored, written back under that kind, the head unchanged.
TEST_F(SnippetTransferTest, ADesignersOtherCompanionKeepsItsKindAndComesBackWhole) {
  const ComponentFiles page = DhtmlPage("Page");
  ASSERT_TRUE(Store(WriteComponent(files, page)));
  EXPECT_EQ(Row()[3], page.binary);
  EXPECT_EQ(Row()[5], "DSR");
  ASSERT_EQ(Insert(), "");
  EXPECT_EQ(imported, (std::map<std::string, std::string>{{"Page.DSR", page.text},
                                                          {"Page.DSX", page.binary}}));
  EXPECT_EQ(project->VBComponents()->Item("Page")->Serialize(), page.text);
  EXPECT_EQ(project->VBComponents()->Item("Page")->File().Companion(), page.binary);

  // Under a new name the reference follows the file written, of the same kind.
  ASSERT_EQ(Insert(), "");
  EXPECT_NE(imported.at("Page1.DSR").find("HTMLDocument    =   \"Page1.dsx\":0000"),
            std::string::npos);
  EXPECT_EQ(imported.at("Page1.DSX"), page.binary);
  EXPECT_EQ(project->VBComponents()->Item("Page1")->File().Companion(), page.binary);

  // A record that holds no companion writes none, and names the .dsx as it did.
  ComponentFiles web = DhtmlPage("Web");
  web.binary.clear();
  PutComponent(db, 2, web);
  ASSERT_EQ(Insert(), "");
  EXPECT_EQ(imported, (std::map<std::string, std::string>{{"Web.DSR", web.text}}));
  EXPECT_TRUE(MsgBoxes().empty());
}

// A page whose head names its companion in another letter case or with a second dot stores it,
// and is inserted with it written as the page's .dsx, which the head names.
TEST_F(SnippetTransferTest, APagesCompanionNamedInAnotherCaseOrWithTwoDotsStaysADsx) {
  const struct {
    const char* reference;  // as the stored head names it
    const char* inserted;   // as the inserted head names it
  } cases[] = {{"PAGE.DSX", "PAGE.DSX"}, {"Page.v2.dsx", "Page.dsx"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    ComponentFiles page = DhtmlPage("Page");
    const std::string named = "\"Page.dsx\":0000";
    page.text.replace(page.text.find(named), named.size(),
                      "\"" + std::string(c.reference) + "\":0000");
    page.companion = c.reference;
    treetest::Exec(db, "DELETE FROM List");
    ASSERT_TRUE(Store(WriteComponent(files / std::to_string(++n), page)));
    EXPECT_EQ(Row()[3], page.binary);
    ASSERT_EQ(Insert(), "");
    std::string head = page.text;
    head.replace(head.find(c.reference), std::string(c.reference).size(), c.inserted);
    EXPECT_EQ(imported,
              (std::map<std::string, std::string>{{"Page.DSR", head}, {"Page.DSX", page.binary}}));
    auto inserted = project->VBComponents()->Item("Page");
    EXPECT_EQ(inserted->File().CompanionReference(), c.inserted);
    EXPECT_EQ(inserted->File().Companion(), page.binary);
    project->VBComponents()->Remove(inserted);
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

// A form saved under another name than its companion (Task(Main).frm whose head names
// "Task.frx") takes its own companion when there is one, else the one its head names beside
// it; with neither, the person is told which file is missing and nothing is stored. A head that
// names its companion in another folder ("sub\Task.frx") is not followed there: without its own
// companion beside it, the form is not stored.
TEST_F(SnippetTransferTest, AFormTakesTheCompanionItsHeadNamesWhenItsOwnIsAbsent) {
  ComponentFiles form = Form("Task", true);
  form.file = "Task(Main).frm";
  const std::string own = std::string("own\0frx", 7);
  struct Case {
    const char* what;
    bool ownThere, namedThere;
    std::optional<std::string> stored;  // CompObj; nothing: not stored
    std::string named = "Task.frx";     // as the head names it
  };
  const std::vector<Case> cases = {
      {"only the one the head names", false, true, form.binary},
      {"both: its own", true, true, own},
      {"only its own", true, false, own},
      {"neither", false, false, std::nullopt},
      {"named in a folder below", false, true, std::nullopt, "sub\\Task.frx"},
      {"named in a folder below, its own beside it", true, true, own, "sub\\Task.frx"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = files / std::to_string(++n);
    std::string text = form.text;
    text.replace(text.find("\"Task.frx\""), 10, "\"" + c.named + "\"");
    WriteFileBytes(dir / form.file, text);
    if (c.ownThere) WriteFileBytes(dir / "Task(Main).frx", own);
    if (c.namedThere) WriteFileBytes(dir / vb::NativePath(c.named), form.binary);
    treetest::Exec(db, "DELETE FROM List");
    const size_t boxes = MsgBoxes().size();
    if (!c.stored) person->AnswerMsgBox(vb::vbIgnore);
    mFunctions::StoreOutcome outcome{};
    EXPECT_EQ(Store((dir / form.file).string(), &outcome), c.stored.has_value());
    if (c.stored) {
      EXPECT_EQ(outcome, mFunctions::StoreOutcome::Stored);
      EXPECT_EQ(Row()[3], *c.stored);
      EXPECT_EQ(Row()[4], "Task(Main)");
      EXPECT_EQ(MsgBoxes().size(), boxes);
    } else {
      EXPECT_EQ(outcome, mFunctions::StoreOutcome::Unreadable);
      EXPECT_TRUE(treetest::ListRows(db).empty());
      ASSERT_EQ(MsgBoxes().size(), boxes + 1);
      EXPECT_NE(
          MsgBoxes().back().text.find("File not found: '" + dir.string() + "/" + c.named + "'"),
          std::string::npos)
          << MsgBoxes().back().text;
    }
  }

  // Written back, the companion the head names comes back whole beside the form.
  const fs::path back = files / "back";
  WriteFileBytes(back / form.file, form.text);
  WriteFileBytes(back / "Task.frx", form.binary);
  ASSERT_TRUE(Store((back / form.file).string()));
  ASSERT_EQ(Insert(), "");
  EXPECT_EQ(imported, (std::map<std::string, std::string>{{"Task.FRM", form.text},
                                                          {"Task.FRX", form.binary}}));
  EXPECT_EQ(project->VBComponents()->Item("Task")->Serialize(), form.text);
  EXPECT_EQ(project->VBComponents()->Item("Task")->File().Companion(), form.binary);
}

// A file whose name the code page cannot hold reaches the add-in with "?" for each such
// character ("??.frm" for a form named in Chinese, in code page 1252). It is read by its own
// name, its companion too, and comes back whole. Where that cannot be (two files of the folder
// read alike, or no file is there), the person is told which file could not be read and
// nothing is stored.
TEST_F(SnippetTransferTest, AFileNamedOutsideTheCodePageIsReadByItsOwnName) {
  ASSERT_EQ(vb::CodePage(), "WINDOWS-1252");
  const std::string chinese = "\xE7\xAA\x97\xE4\xBD\x93";  // two characters, in UTF-8 on disk
  ComponentFiles form = Form("frmCn", true);
  form.file = chinese + ".frm";
  form.companion = chinese + ".frx";
  // The head names the companion as VB writes that name in this code page.
  const std::string ref = "\"frmCn.frx\":0000";
  form.text.replace(form.text.find(ref), ref.size(), "\"??.frx\":0000");
  WriteComponent(files / "cn", form);
  const std::string path = vb::AnsiPath((files / "cn" / form.file).string());
  ASSERT_EQ(path.substr(path.size() - 7), "/??.frm");
  ASSERT_TRUE(Store(path));
  EXPECT_EQ(*Row()[1] + *Row()[2], form.text);
  EXPECT_EQ(Row()[3], form.binary);
  EXPECT_EQ(Row()[4], "??");
  EXPECT_EQ(Row()[5], "FRM");
  ASSERT_EQ(Insert(), "");
  std::string written = form.text;
  written.replace(written.find("\"??.frx\""), 8, "\"frmCn.frx\"");
  EXPECT_EQ(imported, (std::map<std::string, std::string>{{"frmCn.FRM", written},
                                                          {"frmCn.FRX", form.binary}}));
  EXPECT_EQ(project->VBComponents()->Item("frmCn")->File().Companion(), form.binary);
  EXPECT_TRUE(MsgBoxes().empty());

  // Two forms whose names read alike, and a file that is not there.
  WriteComponent(files / "twins", form);
  WriteFileBytes(files / "twins" / "\xE8\xA1\xA8\xE5\x8D\x95.frm", Form("frmB", false).text);
  const std::vector<std::string> unreadable = {vb::AnsiPath((files / "twins" / form.file).string()),
                                               (files / "gone.bas").string()};
  for (const std::string& file : unreadable) {
    SCOPED_TRACE(file);
    treetest::Exec(db, "DELETE FROM List");
    const size_t boxes = MsgBoxes().size();
    person->AnswerMsgBox(vb::vbAbort);
    mFunctions::StoreOutcome outcome{};
    EXPECT_FALSE(Store(file, &outcome));
    EXPECT_EQ(outcome, mFunctions::StoreOutcome::Unreadable);
    EXPECT_TRUE(treetest::ListRows(db).empty());
    ASSERT_EQ(MsgBoxes().size(), boxes + 1);
    EXPECT_NE(MsgBoxes().back().text.find("File not found: '" + file + "'"), std::string::npos)
        << MsgBoxes().back().text;
  }
}

// --- record to project ---

TEST_F(SnippetTransferTest, EveryKindRoundTripsByteForByte) {
  const std::vector<ComponentFiles> kinds = {
      Module("mRound"),
      ClassModule("cRound"),
      Form("frmRound", true),
      Form("frmPlain", false),
      MdiForm("mdiRound"),
      UserDocument("docWith", true),
      UserDocument("docBare", false),
      UserControl("ucRound"),
      PropertyPage("ppRound"),
      Designer("deRound"),
  };
  for (const ComponentFiles& c : kinds) {
    SCOPED_TRACE(c.file);
    const std::string path = WriteComponent(files, c);
    ASSERT_TRUE(Store(path));
    EXPECT_EQ(*Row()[5], c.code);
    ASSERT_EQ(Insert(), "");
    const zazav::ComponentKind& kind = *zazav::KindOfCode(c.code);
    // The files written: the main file under the name and the kind's extension, and the
    // companion when there is one (a user document always has one).
    std::map<std::string, std::string> expected = {{c.name + kind.extension, c.text}};
    if (!c.companion.empty())
      expected[c.name + kind.companion] = c.binary;
    else if (kind.companionAlways)
      expected[c.name + kind.companion] = "";
    EXPECT_EQ(imported, expected);
    // The component is in the project, whole, and its work folder is gone.
    auto component = project->VBComponents()->Item(c.name);
    EXPECT_EQ(component->Serialize(), c.text);
    EXPECT_EQ(component->File().Companion(),
              expected.size() == 2 ? expected[c.name + kind.companion] : std::string());
    EXPECT_FALSE(fs::exists(importedFolder));
    EXPECT_EQ(vbe->SelectedVBComponent(), component);
    if (c.code == "FRD") {
      EXPECT_EQ(component->Type(), vbide::vbext_ct_VBMDIForm);
    }
  }
  EXPECT_TRUE(WorkFolders().empty());
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(SnippetTransferTest, AClashingNameIsRenamedInTheHeadOnly) {
  AddComponent(vbide::vbext_ct_VBForm, "Form1");
  AddComponent(vbide::vbext_ct_StdModule, "Form11");
  const ComponentFiles form = Form("Form1", true);
  ASSERT_TRUE(Store(WriteComponent(files, form)));
  ASSERT_EQ(Insert(), "");  // batch: no question
  EXPECT_TRUE(MsgBoxes().empty());
  EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"Form1", "Form11", "Form12"}));
  const std::string main = imported.at("Form12.FRM");
  EXPECT_EQ(imported.at("Form12.FRX"), form.binary);
  const size_t split = main.find("Attribute VB_Exposed = False\r\n") + 30;
  const std::string head = main.substr(0, split);
  EXPECT_NE(head.find("Begin VB.Form Form12 \r\n"), std::string::npos);
  EXPECT_NE(head.find("Attribute VB_Name = \"Form12\"\r\n"), std::string::npos);
  EXPECT_NE(head.find("\"Form12.frx\":0000"), std::string::npos);
  EXPECT_NE(head.find("Caption         =   \"Form10\""), std::string::npos);
  EXPECT_NE(head.find("Begin VB.CommandButton cmdForm1 "), std::string::npos);
  // The code keeps the old name.
  EXPECT_EQ(main.substr(split), form.text.substr(form.text.find("Option Explicit")));
  EXPECT_EQ(project->VBComponents()->Item("Form12")->File().Companion(), form.binary);
}

// A component inserted into a project whose lines name components whose files are missing is
// renamed as for a component of the project: past the names those lines give (letter case
// ignored) and past a name whose file beside the project file a line names under another name.
// Saved and opened again, the project file names each component and each file once.
TEST_F(SnippetTransferTest, AClashWithALineOfTheProjectIsRenamedToo) {
  const std::string lines =
      "Type=Exe\r\nModule=MTOOLS; Gone.bas\r\nModule=mX; mtools1.BAS\r\n"
      "Form=frmMain.frm\r\nForm=frmmain1.FRM\r\n";
  WriteFileBytes(projectDir / "P.vbp", lines + "Name=\"P\"\r\n");
  WriteFileBytes(projectDir / "mtools1.BAS", "Attribute VB_Name = \"mX\"\r\n");
  project = vbe->OpenProject(projectDir / "P.vbp");
  const std::vector<std::string> missing = project->LoadErrors();
  ASSERT_EQ(missing.size(), 3u);
  const struct {
    ComponentFiles component;
    const char* insertedAs;
  } cases[] = {{Module("mTools"), "mTools2"}, {Form("frmMain", true), "frmMain2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component.name);
    PutComponent(db, 2, c.component);
    ASSERT_EQ(Insert(), "");
    EXPECT_EQ(ComponentNames().back(), c.insertedAs);
  }
  EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"mX", "mTools2", "frmMain2"}));

  project->Save();
  EXPECT_EQ(ReadFileBytes(projectDir / "P.vbp"),
            lines + "Module=mTools2; mTools2.bas\r\nForm=frmMain2.frm\r\nName=\"P\"\r\n");
  EXPECT_EQ(ReadFileBytes(projectDir / "frmMain2.frx"), BinaryBytes());
  auto again = vbide::VBE::Create()->OpenProject(projectDir / "P.vbp");
  EXPECT_EQ(again->LoadErrors(), missing);
  EXPECT_EQ(again->VBComponents()->Count(), 3);
}

// A form named outside ASCII, inserted with its companion, saved with the project and opened
// again: its files bear its name in the file system's bytes, the project file and the form's head
// name them in the code page, and the form comes back with its companion.
TEST_F(SnippetTransferTest, AFormNamedOutsideAsciiIsSavedWithItsCompanionAndOpensAgain) {
  const ComponentFiles form = Form("Form\xFC", true);
  PutComponent(db, 2, form);
  ASSERT_EQ(Insert(), "");
  EXPECT_EQ(imported, (std::map<std::string, std::string>{{"Form\xC3\xBC.FRM", form.text},
                                                          {"Form\xC3\xBC.FRX", form.binary}}));
  project->SaveAs(projectDir / "P.vbp");
  EXPECT_EQ(ReadFileBytes(projectDir / "Form\xC3\xBC.frm"), form.text);
  EXPECT_NE(form.text.find("\"Form\xFC.frx\":0000"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(projectDir / "Form\xC3\xBC.frx"), form.binary);
  EXPECT_NE(ReadFileBytes(projectDir / "P.vbp").find("\r\nForm=Form\xFC.frm\r\n"),
            std::string::npos);
  auto again = vbide::VBE::Create()->OpenProject(projectDir / "P.vbp");
  EXPECT_EQ(again->LoadErrors(), std::vector<std::string>{});
  EXPECT_EQ(again->VBComponents()->Item("Form\xFC")->Serialize(), form.text);
  EXPECT_EQ(again->VBComponents()->Item("Form\xFC")->File().Companion(), form.binary);
}

TEST_F(SnippetTransferTest, InteractiveAsksBeforeARenameAndNoInsertsNothing) {
  AddComponent(vbide::vbext_ct_StdModule, "mTools");
  ASSERT_TRUE(Store(WriteComponent(files, Module("mTools"))));
  const std::string before = Listing(zazav::test::TestHome());
  person->AnswerMsgBox(vb::vbNo);
  EXPECT_EQ(Insert(true), "");
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_EQ(MsgBoxes()[0].text,
            "Name \"mTools\" is already used in the project.\r\n"
            "It will be replaced with the name \"mTools1\".\r\nDo you agree ?");
  EXPECT_EQ(MsgBoxes()[0].buttons, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2);
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"mTools"});
  EXPECT_EQ(Listing(zazav::test::TestHome()), before);  // no work folder was made

  person->AnswerMsgBox(vb::vbYes);
  EXPECT_EQ(Insert(true), "");
  EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"mTools", "mTools1"}));
}

// Where only a line whose file is missing takes the name, which no tree shows, the question
// names that line and its file.
TEST_F(SnippetTransferTest, TheQuestionNamesTheLineOfAMissingFileThatTakesTheName) {
  WriteFileBytes(projectDir / "P.vbp", "Type=Exe\r\nModule=mTools; Gone.bas\r\nName=\"P\"\r\n");
  project = vbe->OpenProject(projectDir / "P.vbp");
  ASSERT_TRUE(Store(WriteComponent(files, Module("mTools"))));
  person->AnswerMsgBox(vb::vbNo);
  EXPECT_EQ(Insert(true), "");
  ASSERT_EQ(MsgBoxes().size(), 1u);
  const std::string text = MsgBoxes()[0].text;
  const std::string first = "Name \"mTools\" is already used in the project.\r\n";
  const std::string line =
      "Name conflicts with a line of the project whose file is missing: Module=mTools; Gone.bas (";
  const std::string last = ")\r\nIt will be replaced with the name \"mTools1\".\r\nDo you agree ?";
  EXPECT_EQ(text.substr(0, first.size() + line.size()), first + line) << text;
  EXPECT_TRUE(text.ends_with(last)) << text;
  EXPECT_NE(text.find("Gone.bas", first.size() + line.size()), std::string::npos) << text;
  EXPECT_EQ(project->VBComponents()->Count(), 0);
}

TEST_F(SnippetTransferTest, TheHeadsNameIsInsertedWhenTheFileTitleDiffers) {
  // Stored from Main.frm whose head names frmMain, and its companion Main.frx.
  ComponentFiles form = Form("frmMain", true);
  form.file = "Main.frm";
  form.companion = "Main.frx";
  const std::string ref = "\"frmMain.frx\":0000";
  form.text.replace(form.text.find(ref), ref.size(), "\"Main.frx\":0000");
  ASSERT_TRUE(Store(WriteComponent(files, form)));
  EXPECT_EQ(*Row()[4], "Main");
  EXPECT_EQ(Insert(), "");
  auto component = project->VBComponents()->Item("frmMain");
  EXPECT_EQ(component->File().Companion(), form.binary);
  EXPECT_NE(imported.at("frmMain.FRM").find("\"frmMain.frx\":0000"), std::string::npos);
  EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(SnippetTransferTest, ACompanionReferenceNeverReachesOutsideTheWorkFolder) {
  // A head whose companion reference climbs out: it is pointed at the file written.
  WriteFileBytes(zazav::test::TestHome() / "secret.frx", "secret");  // four levels up
  ComponentFiles form = Form("frmOut", true);
  const std::string ref = "\"frmOut.frx\":0000";
  form.text.replace(form.text.find(ref), ref.size(), "\"../../../../secret.frx\":0000");
  const auto parts = zazav::SplitComponentText(form.text, "Attribute VB_Exposed");
  PutRecord(db, 2, parts->title, parts->text, form.binary, "frmOut", "FRM");
  EXPECT_EQ(Insert(), "");
  EXPECT_EQ(project->VBComponents()->Item("frmOut")->File().Companion(), form.binary);
  // So it is when the record holds no companion and none is written.
  PutRecord(db, 2, parts->title, parts->text, "", "frmOut", "FRM");
  EXPECT_EQ(Insert(), "");
  EXPECT_NE(imported.at("frmOut1.FRM").find("\"frmOut1.frx\":0000"), std::string::npos);
  EXPECT_EQ(imported.count("frmOut1.FRX"), 0u);
  EXPECT_EQ(project->VBComponents()->Item("frmOut1")->File().Companion(), "");
}

TEST_F(SnippetTransferTest, HostileRecordsWriteNothingAnywhere) {
  const std::string body = "Option Explicit\r\n";
  struct Case {
    std::string name;   // NameObj
    std::string head;   // TitleObj
    std::string code;   // ClassObj
    std::string shown;  // the name the failure text gives
    std::string why;    // and the reason it gives
  };
  const std::string noName = "VERSION 1.0 CLASS\r\nAttribute VB_Exposed = False\r\n";
  const std::string notAName =
      "a component's name is a letter followed by letters, digits and \"_\"";
  const std::vector<Case> cases = {
      {"..\\..\\evil", noName, "CLS", "..\\..\\evil", notAName},
      {"a/b", noName, "CLS", "a/b", notAName},
      {"C:x", noName, "CLS", "C:x", notAName},
      {"", noName, "CLS", "", "the record names no component"},
      {"1" + std::string(40, 'x'), noName, "CLS", "1" + std::string(40, 'x'), notAName},
      {std::string("ev\0il", 5), noName, "CLS", std::string("ev\0il", 5), notAName},
      {"mFine", "Attribute VB_Name = \"..\\x\"\r\n", "BAS", "..\\x", notAName},
      {"mFine", "Attribute VB_Name = \"mFine\"\r\n", "../", "mFine",
       "the record's kind \"../\" is no component kind"},
      {"mFine", "Attribute VB_Name = \"mFine\"\r\n", "XYZ", "mFine",
       "the record's kind \"XYZ\" is no component kind"},
  };
  const std::vector<std::string> before = ComponentNames();
  for (const Case& c : cases) {
    PutRecord(db, 2, c.head, body, "", c.name, c.code);
    const std::string listing = Listing(zazav::test::TestHome());
    EXPECT_EQ(Insert(), "Object : " + c.shown + "\r\nNot a valid component: " + c.why) << c.code;
    EXPECT_EQ(Listing(zazav::test::TestHome()), listing) << c.code;
    EXPECT_EQ(ComponentNames(), before);
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

// Components named at length, as real projects name them, stored from their files and inserted
// back whole: the IDE loads names of any length from files, and so does the record. A file
// title longer than the record's name holds is kept to its first 50 characters there; the head
// keeps the whole name, and inserting goes by it.
TEST_F(SnippetTransferTest, LongNamesAreStoredAndInsertedWhole) {
  const std::string long45 = "frmReviewOutstandingSupplierInvoicesByRegion1";
  const std::string long51 = "frmReviewOutstandingSupplierInvoicesByRegionAndYear";
  const std::string long60 = "mCalculateOutstandingSupplierInvoiceTotalsPerRegionAndMonth1";
  ASSERT_EQ(long45.size(), 45u);
  ASSERT_EQ(long51.size(), 51u);
  ASSERT_EQ(long60.size(), 60u);
  // A file whose 51-character title is not its component's name.
  ComponentFiles titled = Form("frmShort", true);
  titled.file = long51 + ".frm";
  titled.companion = long51 + ".frx";
  const std::string ref = "\"frmShort.frx\":0000";
  titled.text.replace(titled.text.find(ref), ref.size(), "\"" + long51 + ".frx\":0000");
  struct Case {
    const char* what;
    ComponentFiles files;
    std::string taken;     // a name the project holds already ("" none)
    std::string inserted;  // the name it goes in under
  };
  const std::vector<Case> cases = {
      {"a form of 45 characters", Form(long45, true), "", long45},
      {"a form of 51 characters", Form(long51, true), "", long51},
      {"a 51-character file title", titled, "", "frmShort"},
      {"a module renamed past its 60 characters to be free", Module(long60), long60, long60 + "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : ComponentNames())
      project->VBComponents()->Remove(project->VBComponents()->Item(name));
    if (!c.taken.empty()) {  // loaded from its file, as the IDE takes a long name
      fs::create_directories(files / "taken");
      project->VBComponents()->Import(WriteComponent(files / "taken", Module(c.taken)));
    }
    mFunctions::StoreOutcome outcome = mFunctions::StoreOutcome::Unreadable;
    ASSERT_TRUE(Store(WriteComponent(files, c.files), &outcome));
    EXPECT_EQ(outcome, mFunctions::StoreOutcome::Stored);
    const std::string title = c.files.file.substr(0, c.files.file.rfind('.'));
    EXPECT_EQ(*Row()[4], title.substr(0, 50));
    EXPECT_EQ(*Row()[1] + *Row()[2], c.files.text);
    EXPECT_EQ(Insert(), "");
    const auto component = project->VBComponents()->Item(c.inserted);
    ASSERT_TRUE(component);
    EXPECT_EQ(component->File().Companion(), c.files.binary);
    const zazav::ComponentKind& kind = *zazav::KindOfCode(c.files.code);
    const std::string inserted = imported.at(c.inserted + kind.extension);
    if (c.inserted == title) {
      EXPECT_EQ(inserted, c.files.text);  // byte for byte
    } else {
      EXPECT_EQ(zazav::HeadComponentName(inserted), c.inserted);
      EXPECT_EQ(inserted.substr(inserted.find("Option Explicit")),
                c.files.text.substr(c.files.text.find("Option Explicit")));
    }
    EXPECT_TRUE(WorkFolders().empty());
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(SnippetTransferTest, TheImportStepsFailureTexts) {
  ASSERT_TRUE(Store(WriteComponent(files, Module("mOne"))));
  struct Case {
    int32_t number;
    const char* description;
    const char* text;
  };
  const Case cases[] = {
      {50058, "Failed to load", "Object : mOne\r\nFailed to load"},
      {59999, "Other IDE failure", "Object : mOne\r\nOther IDE failure"},
      {53, "File not found", "Object : mOne\r\nNumber : 53\r\nFile not found"},
  };
  for (const Case& c : cases) {
    vbide::VBComponents::FailNextImport(c.number, c.description);
    EXPECT_EQ(Insert(), c.text);
    EXPECT_TRUE(ComponentNames().empty());
    EXPECT_TRUE(WorkFolders().empty());
  }
  // The lookup by the new name fails when the component is renamed as it arrives.
  sink->ItemAdded = [](const std::shared_ptr<vbide::VBComponent>& c) { c->SetName("mOther"); };
  EXPECT_EQ(Insert(), "Object : mOne\r\nNumber : 9\r\nSubscript out of range");
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"mOther"});
  EXPECT_TRUE(WorkFolders().empty());
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(SnippetTransferTest, FormsInAnotherFormatAndEmptyRecords) {
  const std::string head =
      "VERSION 5.00\r\nBegin Forms.Form frmX \r\nEnd\r\n"
      "Attribute VB_Name = \"frmX\"\r\nAttribute VB_Exposed = False\r\n";
  PutRecord(db, 2, head, "Option Explicit\r\n", "", "frmX", "FRM");
  const std::string listing = Listing(zazav::test::TestHome());
  person->AnswerMsgBox(vb::vbOK);
  EXPECT_EQ(Insert(), "Click Yes to continue");
  person->AnswerMsgBox(vb::vbOK);
  EXPECT_EQ(Insert(true), "");
  ASSERT_EQ(MsgBoxes().size(), 2u);
  for (const auto& box : MsgBoxes()) {
    EXPECT_EQ(box.text, "Form: \"frmX\" is created not in the VB format");
    EXPECT_EQ(box.buttons, vb::vbExclamation);
  }
  EXPECT_TRUE(ComponentNames().empty());
  EXPECT_EQ(Listing(zazav::test::TestHome()), listing);

  // A record without a component, or without a List row, inserts nothing and says nothing.
  treetest::Exec(db, "UPDATE List SET ClassObj = NULL");
  EXPECT_EQ(Insert(), "");
  treetest::Exec(db, "DELETE FROM List");
  EXPECT_EQ(Insert(), "");
  EXPECT_EQ(MsgBoxes().size(), 2u);
  EXPECT_EQ(Listing(zazav::test::TestHome()), listing);
}

TEST_F(SnippetTransferTest, WorkFoldersAreFreshAndTheirFilesStayInside) {
  zazav::WorkFolder a, b;
  EXPECT_NE(a.Path(), b.Path());
  EXPECT_EQ(fs::status(a.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(a.FileIn("Form1.FRM"), a.Path() + "/Form1.FRM");
  for (const std::string& bad :
       std::vector<std::string>{"", ".", "..", "../x", "a\\b", "a/b", std::string("a\0b", 3)}) {
    try {
      a.FileIn(bad);
      ADD_FAILURE() << bad;
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Number(), 75) << bad;
    }
  }
  // A link inside is removed with the folder, never followed.
  const fs::path outside = root / "keep";
  fs::create_directories(outside);
  WriteFileBytes(outside / "file", "x");
  fs::path folder;
  {
    zazav::WorkFolder c;
    folder = c.Path();
    fs::create_directory_symlink(outside, fs::path(c.Path()) / "link");
  }
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(ReadFileBytes(outside / "file"), "x");
}

}  // namespace
}  // namespace transfertest
