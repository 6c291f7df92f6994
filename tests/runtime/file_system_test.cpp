/*
 * Tests the mVBScript file helpers. They keep work folders under a private base in the test home
 * and report failures through a MsgBox on the installed person rather than by throwing. The
 * fixture installs a scripted person that answers every box with OK and records each one, so
 * Messages gives the texts in order. TearDown removes the TempVB6 tree and restores the previous
 * person. Deletions are expected to stay inside the base, and every refusal shows up as one
 * message.
 */
#include "runtime/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "test_support.h"

namespace zazav::mVBScript {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    person = std::make_shared<vb::ScriptedPerson>();
    person->DefaultMsgBoxAnswer(vb::vbOK);
    old = vb::SetPerson(person);
    // SetUp does not create this folder, so tests that need it call CreateFolder first.
    work = fs::path(SessionWorkFolder()) / "TempVB6" / "20261213_957";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps TearDown from throwing when a test never created the folder.
    fs::remove_all(fs::path(SessionWorkFolder()) / "TempVB6", ec);
    vb::SetPerson(old);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& e : person->EventsOfKind("MsgBox"))
      texts.push_back(e.text);
    return texts;
  }
  std::shared_ptr<vb::ScriptedPerson> person;
  std::shared_ptr<vb::Person> old;
  fs::path work;
};

// Both base and session folder must be mode 0700. lstat checks that the session folder is itself a
// directory and not a link to one.
TEST_F(FileSystemTest, WorkFoldersArePrivateAndUnderTheHome) {
  const fs::path base = WorkFolderBase();
  EXPECT_EQ(base, test::TestHome() / "work");
  struct stat st {};
  ASSERT_EQ(stat(base.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const fs::path session = SessionWorkFolder();
  EXPECT_EQ(session.parent_path(), base);
  ASSERT_EQ(lstat(session.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(SessionWorkFolder(), session.string());  // one per process
}

// A later WorkFolderBase call tightens a base opened to 0777 back to 0700. A base replaced by a
// directory link raises kPathFileAccessError instead.
TEST_F(FileSystemTest, BaseOpenToOthersIsClosedAndALinkedBaseIsRefused) {
  const fs::path base = WorkFolderBase();
  chmod(base.c_str(), 0777);
  WorkFolderBase();
  struct stat st {};
  stat(base.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  TempDir elsewhere;
  const fs::path moved = test::TestHome() / "work-real";
  fs::rename(base, moved);
  fs::create_directory_symlink(elsewhere.path(), base);
  try {
    WorkFolderBase();
    ADD_FAILURE() << "a linked base was accepted";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::err::kPathFileAccessError);
  }
  // The real base is put back so later tests in this process find it.
  fs::remove(base);
  fs::rename(moved, base);
}

// Each folder CreateFolder makes is mode 0700.
TEST_F(FileSystemTest, CreateFolderMakesEveryMissingLevelParentFirst) {
  const fs::path deep = work / "A" / "B";
  CreateFolder(deep.string());
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(ReportFolderStatus(deep.string()));
  struct stat st {};
  stat(deep.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // All present, with a trailing separator, and with backslashes: nothing to say.
  CreateFolder(deep.string() + "/");
  std::string backslashed = deep.string();
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  // Backslashes count as separators, so this call creates only the new level C.
  CreateFolder(backslashed + "\\C");
  EXPECT_TRUE(fs::is_directory(deep / "C"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FileSystemTest, CreateFolderReportsEachFailingLevelAndGoesOn) {
  // An empty path fails at once and gives exactly one message.
  CreateFolder("");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("\r\nin ViduzAZI.mVBScript.CreateFolder at line 106"),
            std::string::npos);

  CreateFolder(work.string());
  WriteFileBytes(work / "file", "x");
  // Below a regular file every level fails separately: the file, then X, then Y. Those three plus
  // the empty-path message make four.
  CreateFolder((work / "file" / "X" / "Y").string());
  const auto texts = Messages();
  ASSERT_EQ(texts.size(), 4u);  // the file itself, then each level below it
  // Starts at 1 to skip the empty-path message, whose text differs.
  for (size_t i = 1; i < texts.size(); ++i)
    EXPECT_NE(texts[i].find("in ViduzAZI.mVBScript.CreateFolder at line 114"), std::string::npos);
  EXPECT_EQ(person->EventsOfKind("MsgBox").back().buttons, vb::vbOKOnly);
  EXPECT_EQ(person->EventsOfKind("MsgBox").back().title, "ZazavUV6");
}

// Only an existing directory gives true. A missing path, a regular file and an empty string all
// give false.
TEST_F(FileSystemTest, ReportFolderStatusTable) {
  CreateFolder(work.string());
  WriteFileBytes(work / "f.txt", "x");
  EXPECT_TRUE(ReportFolderStatus(work.string()));
  EXPECT_FALSE(ReportFolderStatus((work / "missing").string()));
  EXPECT_FALSE(ReportFolderStatus((work / "f.txt").string()));
  EXPECT_FALSE(ReportFolderStatus(""));
}

TEST_F(FileSystemTest, DeleteAFileEmptiesTheWorkFolder) {
  CreateFolder(work.string());
  WriteFileBytes(work / "Module1.bas", "x");
  WriteFileBytes(work / "Form1.frx", "x");
  WriteFileBytes(work / "noext", "x");
  fs::create_directory(work / "sub");
  // "*.*" matches names without an extension too, as noext shows below.
  std::string pattern = work.string() + "\\*.*";
  DeleteAFile(pattern);
  EXPECT_FALSE(fs::exists(work / "Module1.bas"));
  EXPECT_FALSE(fs::exists(work / "Form1.frx"));
  EXPECT_FALSE(fs::exists(work / "noext"));
  EXPECT_TRUE(fs::is_directory(work / "sub"));  // files only
  DeleteAFile(pattern);                         // already empty: no message
  DeleteAFile("");
  EXPECT_TRUE(Messages().empty());

  WriteFileBytes(work / "One.cls", "x");
  DeleteAFile((work / "One.cls").string());
  EXPECT_FALSE(fs::exists(work / "One.cls"));
  DeleteAFile((work / "One.cls").string());  // a named file that is missing is reported
  EXPECT_EQ(Messages().size(), 1u);
}

// Seven refusals are expected: the two bare patterns, the pattern, file and folder outside, the
// path climbing out through "..", and the base itself.
TEST_F(FileSystemTest, DeleteRefusesBarePatternsAndPathsOutsideTheBase) {
  TempDir outside;
  WriteFileBytes(outside.path() / "keep.txt", "x");
  const char* refused[] = {"*.*", "*"};
  for (const char* p : refused)
    DeleteAFile(p);
  DeleteAFile((outside.path() / "*.*").string());
  DeleteAFile((outside.path() / "keep.txt").string());
  DeleteAFolder(outside.str());
  CreateFolder(work.string());
  // The ".." steps are resolved before the check, so this pattern lands outside the base and is
  // refused.
  DeleteAFile((work / ".." / ".." / ".." / ".." / "*.*").string());
  DeleteAFolder(WorkFolderBase());  // the base itself is no work folder
  EXPECT_TRUE(fs::exists(outside.path() / "keep.txt"));
  EXPECT_TRUE(fs::is_directory(WorkFolderBase()));
  const auto texts = Messages();
  ASSERT_EQ(texts.size(), 7u);
  for (const auto& t : texts)
    EXPECT_NE(t.find("Path/File access error"), std::string::npos) << t;
}

// Links inside the tree are removed as entries, never followed, so their targets outside survive.
TEST_F(FileSystemTest, DeleteAFolderRemovesContentsWithoutFollowingLinks) {
  TempDir outside;
  WriteFileBytes(outside.path() / "precious.txt", "x");
  CreateFolder((work / "sub").string());
  WriteFileBytes(work / "sub" / "a.bas", "x");
  fs::create_directory_symlink(outside.path(), work / "link");
  fs::create_symlink(outside.path() / "precious.txt", work / "sub" / "filelink");
  DeleteAFolder(work.string());
  EXPECT_FALSE(fs::exists(work));
  EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
  EXPECT_TRUE(Messages().empty());

  // A link inside the base that leads outside is no way out either.
  CreateFolder(work.string());
  fs::create_directory_symlink(outside.path(), work / "escape");
  DeleteAFolder((work / "escape").string());
  DeleteAFile((work / "escape" / "*.*").string());
  EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
  // One message each for the folder delete and the file delete through the escaping link.
  EXPECT_EQ(Messages().size(), 2u);
}

// The helpers do not force write permission: both deletes report a refusal and the read-only file
// stays.
TEST_F(FileSystemTest, ReadOnlyFilesAreLeftToTheRefusal) {
  CreateFolder(work.string());
  WriteFileBytes(work / "ro.txt", "x");
  chmod((work / "ro.txt").c_str(), 0444);
  DeleteAFile((work / "*.*").string());
  DeleteAFolder(work.string());
  EXPECT_TRUE(fs::exists(work / "ro.txt"));
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[0].find("in ViduzAZI.mVBScript.DeleteAFile at line 106"), std::string::npos);
  EXPECT_NE(Messages()[1].find("in ViduzAZI.mVBScript.DeleteAFolder at line 106"),
            std::string::npos);
  // Write permission is given back before TearDown removes the tree.
  chmod((work / "ro.txt").c_str(), 0644);
}

TEST_F(FileSystemTest, CopyFileFolderReplacesTheDestination) {
  CreateFolder(work.string());
  WriteFileBytes(work / "src.bas", "new");
  WriteFileBytes(work / "dst.bas", "old and longer");
  // The destination is replaced whole, not overwritten in place, so no tail of the longer old
  // content remains.
  CopyFileFolder((work / "src.bas").string(), (work / "dst.bas").string());
  EXPECT_EQ(ReadFileBytes(work / "dst.bas"), "new");
  // A missing source is reported once, and nothing is created at the target.
  CopyFileFolder((work / "missing.bas").string(), (work / "x.bas").string());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("in ViduzAZI.mVBScript.CopyFileFolder at line 102"),
            std::string::npos);
}

}  // namespace
}  // namespace zazav::mVBScript
