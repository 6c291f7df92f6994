// The host's File/Save Project on projects as real ones hold them: a form saved under another
// name than the companion its head names keeps that companion where its head says; a companion
// that is not there is listed among the load errors when the project opens.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTextCursor>
#include <filesystem>
#include <string>

#include "host/code_editor.h"
#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vbide/vbide.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test::FilesBelow;
using zazav::test::WriteFileBytes;
using HostProjectFiles = test::HostFixture;

const std::string kForm =
    "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Caption         =   \"A\"\r\n"
    "   Icon            =   \"A.frx\":0000\r\n   Begin VB.CommandButton cmdGo \r\n   End\r\nEnd\r\n"
    "Attribute VB_Name = \"frmA\"\r\nPrivate Sub cmdGo_Click()\r\nEnd Sub\r\n";

TEST_F(HostProjectFiles, SaveKeepsTheCompanionWhereTheFormsHeadNamesIt) {
  const fs::path folder = zazav::test::TestHome() / "companion";
  WriteFileBytes(folder / "P.vbp", "Type=Exe\r\nForm=A(1).frm\r\nName=\"P\"\r\n");
  WriteFileBytes(folder / "A(1).frm", kForm);
  WriteFileBytes(folder / "A.frx", std::string("\0\1\2\3\4\5\6\7", 8));
  const auto original = FilesBelow(folder);
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(folder / "P.vbp", &error)) << error;
  EXPECT_TRUE(vbe->ActiveVBProject()->LoadErrors().empty());

  CodeEditor* editor = window.OpenCode(vbe->ActiveVBProject()->VBComponents()->Item("frmA"));
  QTextCursor c = editor->textCursor();
  c.movePosition(QTextCursor::End);
  editor->setTextCursor(c);
  editor->insertPlainText("\n' typed by the person");
  window.SyncWithModel();
  Click("File", "Save Project");

  auto after = FilesBelow(folder);
  EXPECT_NE(after["A(1).frm"].find("' typed by the person\r\n"), std::string::npos);
  EXPECT_NE(after["A(1).frm"].find("\"A.frx\":0000"), std::string::npos);
  after.erase("A(1).frm");
  auto untouched = original;
  untouched.erase("A(1).frm");
  EXPECT_EQ(after, untouched);  // the companion as it was, and no other file
}

TEST_F(HostProjectFiles, ACompanionThatIsNotThereIsListedAmongTheLoadErrors) {
  const fs::path folder = zazav::test::TestHome() / "lost";
  WriteFileBytes(folder / "P.vbp", "Type=Exe\r\nForm=A(1).frm\r\nName=\"P\"\r\n");
  WriteFileBytes(folder / "A(1).frm", kForm);
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(folder / "P.vbp", &error)) << error;
  EXPECT_EQ(vbe->ActiveVBProject()->VBComponents()->Count(), 1);
  const std::string shown = forms::FromQt(window.statusBar()->currentMessage());
  EXPECT_NE(shown.find("A(1).frm: File not found: '" + (folder / "A.frx").string() + "'"),
            std::string::npos)
      << shown;
}

}  // namespace
}  // namespace host
