/*
 * Tests CFileOpenSaveDialog against a scripted forms person that records each file dialog request
 * and replies with a prepared answer. Each test sets options through Init or the property setters,
 * queues an answer with Answer, and calls Show. It then checks both the results parsed from the
 * answer and the request the dialog sent: filter, buffer size and dialog type.
 */
#include <gtest/gtest.h>

#include "platform/forms/forms_person.h"
#include "platform/vb/error.h"
#include "runtime/file_open_save_dialog.h"
#include "test_support.h"

namespace zazav {
namespace {

using std::string_literals::operator""s;

// Each test gets its own scripted person through vb::SetPerson, so Show talks to it and its
// LastFileRequest and events start empty.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    person = std::make_shared<forms::ScriptedFormsPerson>();
    vb::SetPerson(person);
  }
  // The answer fields are NUL-separated, so callers build them with the s literal to keep the
  // embedded NULs.
  void Answer(const std::string& buffer, const std::string& title = "") {
    person->AnswerFileDialog(forms::FileAnswer{buffer, title});
  }
  std::shared_ptr<forms::ScriptedFormsPerson> person;
};

TEST_F(FileDialogTest, SingleSelection) {
  CFileOpenSaveDialog d;
  d.Init("MS Access (*.mdb)|*.mdb", 1, "C:\\", "C:\\Data\\proposed-long-name.mdb", "Open", 0,
         CFileOpenSaveDialog::OFN_EXPLORER);
  // FileName ends at the first NUL of the answer, so whatever is left of the longer proposed name
  // in the buffer is dropped.
  Answer("C:\\Data\\a.mdb\0"s, "a.mdb\0"s);
  EXPECT_TRUE(d.Show(0));
  EXPECT_EQ(d.FileName(), "C:\\Data\\a.mdb");  // the longer proposal's tail is cut off
  EXPECT_EQ(d.FileTitle(), "a.mdb");
  EXPECT_EQ(d.SelectedPath(), "C:\\Data\\");
  EXPECT_EQ(d.FileCount(), 1);
  EXPECT_EQ(d.GetNextFileName(1), "C:\\Data\\a.mdb");
  const auto& r = *person->LastFileRequest();
  // Each '|' of the filter becomes a NUL, and the list ends with a second NUL.
  EXPECT_EQ(r.filter, "MS Access (*.mdb)\0*.mdb\0\0"s);
  EXPECT_EQ(r.fileBuffer.size(), 1024u);
  EXPECT_EQ(r.dialogType, 0);
}

// A multi-selection answer holds the folder, then each name, separated by NULs and closed by two
// NULs. FileName joins the folder and first name with the folder's own separator, and SelectedPath
// drops a trailing backslash ("C:\\" gives "C:").
TEST_F(FileDialogTest, MultipleSelection) {
  struct Case {
    std::string buffer, fileName, selectedPath, second;
  };
  const std::vector<Case> cases = {
      {"C:\\Data\0a.txt\0b.txt\0\0"s, "C:\\Data\\a.txt", "C:\\Data", "C:\\Data\\b.txt"},
      {"C:\\\0a.txt\0b.txt\0\0"s, "C:\\a.txt", "C:", "C:\\b.txt"},
      {"/home/me/src\0a.bas\0b.cls\0\0"s, "/home/me/src/a.bas", "/home/me/src",
       "/home/me/src/b.cls"},
  };
  for (const auto& c : cases) {
    CFileOpenSaveDialog d;
    d.Flags(CFileOpenSaveDialog::OFN_ALLOWMULTISELECT | CFileOpenSaveDialog::OFN_EXPLORER);
    Answer(c.buffer);
    EXPECT_TRUE(d.Show(0));
    EXPECT_EQ(d.FileCount(), 2);
    EXPECT_EQ(d.FileName(), c.fileName);
    EXPECT_EQ(d.SelectedPath(), c.selectedPath);
    EXPECT_EQ(d.GetNextFileName(2), c.second);
    // An index past the count, or 0, gives the first file back.
    EXPECT_EQ(d.GetNextFileName(3), c.fileName);
    EXPECT_EQ(d.GetNextFileName(0), c.fileName);
  }
  CFileOpenSaveDialog one;  // one file comes back as a full path
  one.Flags(CFileOpenSaveDialog::OFN_ALLOWMULTISELECT);
  Answer("C:\\Data\\x.txt\0"s);
  EXPECT_TRUE(one.Show(0));
  EXPECT_EQ(one.FileCount(), 1);
  // Unlike the multi-selection form, the folder here keeps its trailing backslash.
  EXPECT_EQ(one.SelectedPath(), "C:\\Data\\");
}

TEST_F(FileDialogTest, CancelTypeAndFlags) {
  CFileOpenSaveDialog d;
  d.FileName("keep.txt");
  // Centering is done through a hook, which is why OFN_ENABLEHOOK turns up in Flags below.
  d.CenterDialog(true);
  d.MaxFileSize(255);
  // A nullopt answer is a cancel: Show returns false and leaves FileName unchanged.
  person->AnswerFileDialog(std::nullopt);
  EXPECT_FALSE(d.Show(1));
  EXPECT_EQ(d.FileName(), "keep.txt");
  EXPECT_TRUE(d.Flags() & CFileOpenSaveDialog::OFN_ENABLEHOOK);
  EXPECT_EQ(person->LastFileRequest()->fileBuffer.size(), 1024u);  // MaxFileSize is not used
  EXPECT_EQ(person->LastFileRequest()->filter, "\0\0"s);
  EXPECT_EQ(person->LastFileRequest()->dialogType, 1);
  EXPECT_FALSE(d.Show(2));  // shows nothing
  EXPECT_EQ(person->EventsOfKind("FileDialog").size(), 1u);
  // A 1025-character name, one more than the 1024-byte buffer, makes Show raise instead of
  // showing.
  d.FileName(std::string(1025, 'x'));
  try {
    d.Show(0);
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x80044436u);
  }
  try {
    d.Init("f", 2, "dir", "name", "title", 12345, 7);  // no such window
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x80044435u);
  }
  EXPECT_EQ(d.Filter(), "f");  // stored before the check
  EXPECT_NE(d.Flags(), 7);     // not after it
}

}  // namespace
}  // namespace zazav
