/*
 * Tests the mFunctions helpers that touch the system. They read and write whole files byte for
 * byte, and they take paths given in ANSI with backslashes that must reach files named in UTF-8.
 * Others answer the computer and user names, build and name the timestamped temp folder, drive the
 * open and save file dialogs, and give the short name of a project. The fixture installs the error
 * service and a scripted person. TearDown restores the wall clock and the previous person and
 * checks that the error handler's call stack has emptied, so every helper must leave it balanced,
 * even after a failure.
 */
#include "common/system_helpers.h"

#include "platform/win/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "error_service_env.h"
#include "platform/ado/connection.h"
#include "platform/forms/forms_person.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "platform/vbide/vbide.h"
#include "platform/win/system.h"
#include "runtime/error_handler.h"
#include "runtime/file.h"
#include "runtime/file_system.h"
#include "test_support.h"

namespace zazav::mFunctions {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

class SystemHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallErrorService();
    // The previous person is kept, so TearDown can put it back.
    person = std::make_shared<forms::ScriptedFormsPerson>();
    old = vb::SetPerson(person);
  }
  void TearDown() override {
    // Some tests set a fixed clock; the wall clock is restored for whatever runs next.
    vb::SetClock(zazav::test::WallClock());
    vb::SetPerson(old);
    // Each helper must pop every frame it pushed, including on the failure paths these tests
    // drive.
    EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
    // The handler is reset, so the next SetUp installs a fresh one.
    gErrorHandler.reset();
  }
  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<vb::Person> old;
};

TEST_F(SystemHelpersTest, GetFileAndPutFileKeepEveryByte) {
  TempDir dir;
  const std::string path = (dir.path() / "a.bas").string();
  // A CR LF pair and a NUL byte: GetFile must neither stop at the NUL nor translate line ends.
  WriteFileBytes(path, std::string("A\r\n\0", 4));
  EXPECT_EQ(GetFile(path), std::string("A\r\n\0", 4));

  std::string all;
  // Every byte value from 1 to 255 goes through PutFile and back unchanged.
  for (int i = 1; i < 256; ++i)
    all += static_cast<char>(i);
  PutFile(path, all);
  EXPECT_EQ(GetFile(path), all);
  // A shorter text replaces the whole content.
  PutFile(path, "short");
  EXPECT_EQ(ReadFileBytes(path), "short");
  PutFile(path, "");
  EXPECT_EQ(ReadFileBytes(path), "");
  // None of these reads or writes raised a message box.
  EXPECT_TRUE(person->Events().empty());
}

TEST_F(SystemHelpersTest, APathOutsideAsciiReachesOneFileFromEveryCaller) {
  // The file system holds "zoë/Snippets ñ" in UTF-8; the add-in names it in ANSI, with the
  // backslashes a VB6 user types.
  TempDir dir;
  const fs::path native = dir.path() / "zo\xC3\xAB" / "Snippets \xC3\xB1";
  fs::create_directories(native);
  // AnsiPath gives the temp folder in the add-in's form, and the rest is appended as single-byte
  // ANSI with backslash separators.
  const std::string folder = vb::AnsiPath(dir.str()) + "\\zo\xEB\\Snippets \xF1\\";

  PutFile(folder + "n\xFC.bas", "Attribute VB_Name = \"n\xFC\"\r\n");
  // The file lands under the UTF-8 name, while its contents stay exactly the bytes given, with no
  // conversion.
  EXPECT_EQ(ReadFileBytes(native / "n\xC3\xBC.bas"), "Attribute VB_Name = \"n\xFC\"\r\n");
  EXPECT_EQ(GetFile(folder + "n\xFC.bas"), "Attribute VB_Name = \"n\xFC\"\r\n");
  CFile file;
  file.Init(folder + "n\xFC.bas");
  EXPECT_TRUE(file.Exists());
  // CFile, GetFile and PutFile all reach the same file through the same ANSI path.
  EXPECT_EQ(file.Contents(), GetFile(folder + "n\xFC.bas"));
  // The pattern's letter case differs from the file's, and the match still succeeds; the name
  // comes back in ANSI.
  EXPECT_EQ(FindFirstEntry(folder + "N*.BAS")->name, "n\xFC.bas");

  // The database layer opens the same folder's database.
  fs::copy_file(test::BuildDir() / "addin" / "Data" / "Personal.MDB",
                native / "Pers\xC3\xB6nlich.MDB");
  auto cn = std::make_shared<ado::Connection>();
  cn->Provider("Microsoft.Jet.OLEDB.4.0");
  cn->Properties("Data Source").Value(vb::Variant(folder + "Pers\xF6nlich.MDB"));
  // The open succeeds only if the connection converts the ANSI data source the same way the file
  // helpers do.
  cn->Open("", "", "", -1);
  EXPECT_EQ(cn->State(), ado::adStateOpen);
  cn->Close();
  EXPECT_TRUE(person->Events().empty());
}

TEST_F(SystemHelpersTest, GetFileAnswersEmptyQuietly) {
  TempDir dir;
  WriteFileBytes(dir.path() / "empty.txt", "");
  EXPECT_EQ(GetFile((dir.path() / "empty.txt").string()), "");
  EXPECT_EQ(GetFile((dir.path() / "missing.txt").string()), "");
  // A missing file and a folder both answer "" without a message box, like an empty file.
  EXPECT_EQ(GetFile(dir.str()), "");  // a folder is no file
  EXPECT_TRUE(person->Events().empty());
}

// A named pipe (no writer ever comes) and a file over the bound are unreadable: "" at once,
// and quietly. The pipe is read in a child process, so that a read waiting for a writer fails
// the test instead of hanging it.
TEST_F(SystemHelpersTest, GetFileOfAPipeOrAnOversizedFileAnswersEmptyAtOnce) {
  TempDir dir;
  const fs::path fifo = dir.path() / "mDrop.tmp";
  // mkfifo makes a named pipe with owner read and write; with no writer, opening it for reading
  // could wait forever.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The child exits 0 when GetFile answered empty, so any other result, or a read that blocks,
  // fails only the child.
  test::ChildProcess child([&] { return GetFile(fifo.string()).empty() ? 0 : 1; });
  // The wait is bounded to twenty seconds.
  EXPECT_EQ(child.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(20)), 0);

  const fs::path big = dir.path() / "big.txt";
  WriteFileBytes(big, "x");
  fs::resize_file(big, kMaxGetFileBytes + 1);  // sparse: no disk space is used
  EXPECT_EQ(GetFile(big.string()).size(), 0u);  // no 256 MB text in a failure message
  // Below the bound the content is read in full: the "x" and the two zero bytes the resize added.
  fs::resize_file(big, 3);
  EXPECT_EQ(GetFile(big.string()), std::string("x\0\0", 3));
  EXPECT_TRUE(person->Events().empty());
}

TEST_F(SystemHelpersTest, PutFileFailureGoesToTheErrorService) {
  TempDir dir;
  // The error service's box is answered Abort.
  person->AnswerMsgBox(vb::vbAbort);
  // The parent folders do not exist, so the write fails and is reported.
  PutFile((dir.path() / "no" / "such" / "folder.txt").string(), "x");
  const auto boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  // The report names the procedure and the line it failed at.
  EXPECT_NE(boxes[0].text.find("in ZazavUV6.mFunctions.PutFile at line 20"), std::string::npos);
}

TEST_F(SystemHelpersTest, NamesOfTheSystem) {
  // The buffer is zeroed and one byte less than its size is passed, so the host name always ends
  // with NUL.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(GetComputerName(), host);
  const std::string user = GetUserName();
  EXPECT_FALSE(user.empty());
  // Fixed names answer until they are given back; each name is fixed on its own.
  win::SetSystemNames("WORKSTATION7", "jdoe");
  EXPECT_EQ(GetComputerName(), "WORKSTATION7");
  EXPECT_EQ(GetUserName(), "jdoe");
  // Giving back only the computer name restores the real host name while the fixed user name
  // stays.
  win::SetSystemNames(std::nullopt, "jdoe");
  EXPECT_EQ(GetComputerName(), host);
  win::SetSystemNames(std::nullopt, std::nullopt);
  // Once both are given back, the real user name answers again.
  EXPECT_EQ(GetUserName(), user);
}

// The stamp is the date as eight digits, an underscore, then hour, minute and second without
// leading zeros. So 1:11:05 and 11:01:05 both give "1115", and midnight gives "000".
TEST_F(SystemHelpersTest, TempFolderStampTable) {
  struct Case {
    int h, m, s;
    const char* stamp;
  } cases[] = {
      {9, 5, 7, "20261213_957"},   {14, 30, 0, "20261213_14300"}, {1, 11, 5, "20261213_1115"},
      {11, 1, 5, "20261213_1115"}, {0, 0, 0, "20261213_000"},     {23, 59, 59, "20261213_235959"},
  };
  for (const Case& c : cases) {
    // The helper takes the serial date value, not the DateTime itself.
    EXPECT_EQ(TempFolderStamp(vb::DateTime(2026, 12, 13, c.h, c.m, c.s).serial), c.stamp);
  }
  // Month and day keep two digits each (01, 02), while the time parts drop their zeros: 3:04:05
  // gives "345".
  EXPECT_EQ(TempFolderStamp(vb::DateTime(2027, 1, 2, 3, 4, 5).serial), "20270102_345");
}

TEST_F(SystemHelpersTest, GetTempFolderLiesInThePrivateWorkFolder) {
  // A fixed clock makes the stamp known in advance.
  auto clock = std::make_shared<vb::FixedClock>(vb::DateTime(2026, 12, 13, 9, 5, 7));
  vb::SetClock(clock);
  const std::string first = GetTempFolder();
  // The folder is the session work folder, then TempVB6, then the stamp.
  EXPECT_EQ(first, mVBScript::SessionWorkFolder() + "/TempVB6/20261213_957");
  EXPECT_EQ(GetTempFolder(), first);  // the same second, the same name
  EXPECT_FALSE(fs::exists(first));    // named, not created
  // The named folder lies inside the work base.
  EXPECT_TRUE(mVBScript::IsInsideWorkBase(first));
}

TEST_F(SystemHelpersTest, GetTempFolderRaisesRatherThanAnsweringEmpty) {
  // The work base (with any session folder in it) is replaced by a link: no private folder can
  // be had.
  const fs::path base = test::TestHome() / "work";
  TempDir elsewhere;
  std::error_code ec;
  fs::remove_all(base, ec);
  // The work base becomes a symbolic link to another temp folder, so no private folder can be made
  // under it.
  fs::create_directory_symlink(elsewhere.path(), base);
  // Every message box is answered Abort from here on.
  person->DefaultMsgBoxAnswer(vb::vbAbort);
  int32_t raised = 0;
  try {
    GetTempFolder();
  } catch (const vb::VbError& e) {
    raised = e.Number();
  }
  EXPECT_EQ(raised, vb::err::kPathFileAccessError);
  // The failure was reported once through the error service before the raise.
  ASSERT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
  EXPECT_NE(person->EventsOfKind("MsgBox")[0].text.find("ZazavUV6.mFunctions.GetTempFolder"),
            std::string::npos);
  // Removes the link itself, not the folder it points to.
  fs::remove(base);
}

TEST_F(SystemHelpersTest, OpenDialogForAnExistingFile) {
  std::string fileName = "kept";
  // No answer means the user cancelled the dialog.
  person->AnswerFileDialog(std::nullopt);  // cancelled
  // On cancel the helper answers false and leaves the caller's file name as it was.
  EXPECT_FALSE(OPENFILENAME("Snippet databases (*.mdb)|*.mdb", fileName, nullptr));
  EXPECT_EQ(fileName, "kept");

  person->AnswerFileDialog(forms::FileAnswer{"/home/u/Code/Lib.mdb", "Lib.mdb"});
  EXPECT_TRUE(OPENFILENAME("Snippet databases (*.mdb)|*.mdb", fileName, nullptr));
  EXPECT_EQ(fileName, "/home/u/Code/Lib.mdb");
  // The scripted person records what the helper last asked of the dialog, so the request's fields
  // can be checked.
  const auto& r = person->LastFileRequest();
  ASSERT_TRUE(r.has_value());
  // The open dialog is request type 0; the save dialog below is type 1.
  EXPECT_EQ(r->dialogType, 0);
  EXPECT_EQ(r->flags, 0x81004);
  EXPECT_EQ(r->filterIndex, 3);
  EXPECT_EQ(r->title, "");
  EXPECT_FALSE(r->centre);
  // The "|" separators become NULs and the list ends in a double NUL: 25 characters of
  // description, NUL, 5 of pattern, NUL, NUL, 33 bytes in all.
  EXPECT_EQ(r->filter, std::string("Snippet databases (*.mdb)\0*.mdb\0\0", 33));
}

TEST_F(SystemHelpersTest, SaveDialogForANewDatabase) {
  std::string fileName = "Snippets.mdb";
  person->AnswerFileDialog(std::nullopt);
  EXPECT_FALSE(SaveFileName("Databases|*.mdb", fileName, nullptr));
  // A cancelled save keeps the proposed name.
  EXPECT_EQ(fileName, "Snippets.mdb");
  const auto& r = person->LastFileRequest();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->dialogType, 1);
  EXPECT_EQ(r->title, "Create Database");
  EXPECT_EQ(r->flags, 0x82806);
  EXPECT_EQ(r->filterIndex, 1);
  // The current file name is passed in the buffer, ended by NUL.
  EXPECT_EQ(r->fileBuffer.substr(0, 13), std::string("Snippets.mdb\0", 13));

  person->AnswerFileDialog(forms::FileAnswer{"/home/u/New.mdb", "New.mdb"});
  EXPECT_TRUE(SaveFileName("Databases|*.mdb", fileName, nullptr));
  // A chosen path replaces the caller's file name.
  EXPECT_EQ(fileName, "/home/u/New.mdb");
}

TEST_F(SystemHelpersTest, ShortFileNameTable) {
  auto vbe = vbide::VBE::Create();
  auto unsaved = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  std::string name = "old", file = "old";
  // An unsaved project gives its plain name and an empty file.
  ShortFileName(unsaved, name, file);
  EXPECT_EQ(name, unsaved->Name());
  EXPECT_EQ(file, "");

  TempDir dir;
  WriteFileBytes(dir.path() / "App.vbp",
                 "Type=Exe\r\nModule=Module1; Module1.bas\r\nName=\"App\"\r\n");
  WriteFileBytes(dir.path() / "Module1.bas",
                 "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
  auto saved = vbe->OpenProject(dir.path() / "App.vbp");
  ShortFileName(saved, name, file);
  // A saved project gives its name followed by the project file's name in brackets, and the file
  // is the full path.
  EXPECT_EQ(name, "App[App.vbp]");
  EXPECT_EQ(file, (dir.path() / "App.vbp").string());

  name = "x";
  file = "y";
  // A null project clears both outputs and raises no box.
  ShortFileName(nullptr, name, file);
  EXPECT_EQ(name, "");
  EXPECT_EQ(file, "");
  EXPECT_TRUE(person->Events().empty());
}

}  // namespace
}  // namespace zazav::mFunctions
