// The host's failures, each reported to the person with its reason: an Open Project or Add File
// that fails, a project named on the command line that cannot be opened, an add-in that cannot
// be loaded (a message box and the status bar, not only standard error), help that cannot be
// opened. Commands the host does not have are greyed.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/vb/path.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test::ExampleCopy;
using test::Library;
using test::Picked;
using HostFailures = test::HostFixture;

// An add-in entry whose class names `library`.
void RegisterBrokenAddin(const std::string& library) {
  // The same class identifier goes into two keys: the ProgID's CLSID key points at it, and under
  // it InprocServer32 names the library, so the host goes from the add-in entry to the library
  // path through this string.
  const std::string clsid = "{0BAD0BAD-0000-4000-8000-000000000001}";
  auto addin =
      reg::Key::Create(reg::HKEY_CURRENT_USER, std::string(vbide::kAddinsKey) + "\\Broken.Connect");
  addin.SetString("FriendlyName", "Broken");
  // A LoadBehavior of 1 marks the entry for start-up load, which is what makes LoadStartupAddins
  // in the cases below try it.
  addin.SetDword("LoadBehavior", 1);
  reg::Key::Create(reg::HKEY_CLASSES_ROOT, "Broken.Connect\\CLSID").SetString("", clsid);
  reg::Key::Create(reg::HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32")
      .SetString("", library);
}

TEST_F(HostFailures, EachFailureIsReportedWithItsReason) {
  // Each file sets up one failure: a text file that is no component, a text file named like a
  // library, and a group whose StartupProject does not exist.
  const fs::path home = zazav::test::TestHome();
  zazav::test::WriteFileBytes(home / "notes.txt", "not a component\r\n");
  zazav::test::WriteFileBytes(home / "NotALibrary.so", "plain text, no library\n");
  zazav::test::WriteFileBytes(home / "Lost.vbg",
                              "VBGROUP 5.0\r\nStartupProject=Gone\\Gone.vbp\r\n");
  // One failure: `act` makes it happen, and then the loop checks the single message box it raised
  // against `title` and `says`.
  struct Case {
    const char* name;
    std::function<void(HostWindow&)> act;
    std::string title;
    std::string says;  // a part of the message
  };
  const Case cases[] = {
      {"Open Project of a missing file",
       [&](HostWindow&) {
         // The answer is queued before the click, so the file dialog that the command opens takes
         // it.
         person->AnswerFileDialog(Picked(home / "nowhere" / "Missing.vbp"));
         Click("File", "Open Project...");
       },
       "Open Project", "File not found: " + (home / "nowhere" / "Missing.vbp").string()},
      {"Open Project of a group whose projects are missing",
       [&](HostWindow&) {
         // The group file exists but the project it names does not, so the message has to name
         // Gone.vbp rather than the group.
         person->AnswerFileDialog(Picked(home / "Lost.vbg"));
         Click("File", "Open Project...");
       },
       "Open Project", "Gone.vbp"},
      {"the project named on the command line is missing",
       [&](HostWindow& w) {
         // A failed start-up also hands its reason back to the caller, beside the message box that
         // the loop checks.
         std::string error;
         EXPECT_FALSE(w.StartUp(home / "nowhere" / "Start.vbp", &error));
         EXPECT_NE(error.find("Start.vbp"), std::string::npos) << error;
       },
       "Microsoft Visual Basic", "File not found: " + (home / "nowhere" / "Start.vbp").string()},
      {"Add File of a file that is no component",
       [&](HostWindow&) {
         person->AnswerFileDialog(Picked(home / "notes.txt"));
         Click("Project", "Add File...");
       },
       "Add File", "is no component file"},
      {"Add File of a missing file",
       [&](HostWindow&) {
         person->AnswerFileDialog(Picked(home / "Gone.bas"));
         Click("Project", "Add File...");
       },
       "Add File", "Cannot add " + (home / "Gone.bas").string()},
      // Messages are the code page's text, and name files so.
      {"Add File of a missing file in a folder named outside ASCII",
       [&](HostWindow&) {
         // The expected text runs the path through vb::AnsiPath, because messages carry the code
         // page's text and not the UTF-8 that the file system was given.
         person->AnswerFileDialog(Picked(home / "Jos\xC3\xA9" / "Gone.bas"));
         Click("Project", "Add File...");
       },
       "Add File",
       "File not found: '" + vb::AnsiPath((home / "Jos\xC3\xA9" / "Gone.bas").string()) + "'"},
      {"an add-in whose library is missing from a folder named outside ASCII",
       [&](HostWindow& w) {
         // The expected message holds the path twice: once after "Cannot load" and once at the
         // head of the reason that follows it.
         RegisterBrokenAddin("/nonexistent/Z\xFCrich/Broken.so");
         w.LoadStartupAddins();
       },
       "Microsoft Visual Basic",
       "Cannot load /nonexistent/Z\xFCrich/Broken.so: /nonexistent/Z\xFCrich/Broken.so: "},
      {"an add-in whose library is missing",
       [&](HostWindow& w) {
         RegisterBrokenAddin("/nonexistent/Broken.so");
         w.LoadStartupAddins();
       },
       "Microsoft Visual Basic", "Cannot load /nonexistent/Broken.so"},
      {"an add-in whose library is no library",
       [&](HostWindow& w) {
         // Here the file exists, so loading fails because it is no library, not because it is
         // missing.
         RegisterBrokenAddin((home / "NotALibrary.so").string());
         w.LoadStartupAddins();
       },
       "Microsoft Visual Basic", "Cannot load " + (home / "NotALibrary.so").string()},
  };
  // Every box is answered OK, so no case waits on the person.
  person->DefaultMsgBoxAnswer(vb::vbOK);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh VBE for each case, so that no project or add-in from an earlier case is still open.
    vbe = vbide::VBE::Create();
    HostWindow window(vbe);
    std::string error;
    // Each case copies the example into its own folder named after the case; ExampleCopy would
    // fail on a folder that is already filled.
    ASSERT_TRUE(window.OpenProject(ExampleCopy(std::string("copy ") + c.name), &error)) << error;
    // Only boxes raised after this count is taken belong to the case, and exactly one may come.
    const size_t before = person->EventsOfKind("MsgBox").size();
    // The open project is not asked about: nothing in it changed.
    c.act(window);
    const auto boxes = person->EventsOfKind("MsgBox");
    // Asserted, so that back() below is never read from an empty list.
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().title, c.title);
    EXPECT_NE(boxes.back().text.find(c.says), std::string::npos) << boxes.back().text;
    // Only the bits under 0x70 are compared, so the buttons the box offers do not matter.
    EXPECT_EQ(boxes.back().buttons & 0x70, vb::vbExclamation);
    // The status bar says it too.
    EXPECT_NE(forms::FromQt(window.statusBar()->currentMessage()).find(c.says), std::string::npos)
        << forms::FromQt(window.statusBar()->currentMessage());
    // The broken entry goes after each case; left in place, the next case's LoadStartupAddins
    // would try it again and raise a second box.
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER,
                       (std::string(vbide::kAddinsKey) + "\\Broken.Connect").c_str());
  }
}

TEST_F(HostFailures, AnOpenProjectThatFailsLeavesTheOpenProjectAlone) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  // The failed open hands back its reason, and the project that was already open stays the only
  // one.
  EXPECT_FALSE(window.OpenProject(zazav::test::TestHome() / "Missing.vbp", &error));
  EXPECT_NE(error.find("File not found"), std::string::npos) << error;
  EXPECT_EQ(vbe->VBProjects()->Count(), 1);
}

TEST_F(HostFailures, HelpThatCannotBeOpenedIsReported) {
  std::string error;
  // The real add-in is registered and loaded, and the sync builds its toolbar so that PopupOf can
  // find the Help popup.
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  HostWindow window(vbe);
  window.LoadStartupAddins();
  ASSERT_TRUE(window.Addins().IsLoaded("ZazavUV6.Connect"));
  window.SyncWithModel();
  // The person's help viewer cannot open the page.
  person->FailHelpViewer(53, "The help page is missing: ");
  std::string shown;
  // The text of every edit control on the error form is gathered, whichever of them holds the
  // message; closing the form ends the modal show.
  person->OnShowModal("frmErrorMessage", [&](forms::Form& f) {
    for (auto* e : f.Window()->findChildren<QPlainTextEdit*>())
      shown += forms::FromQt(e->toPlainText());
    for (auto* e : f.Window()->findChildren<QTextEdit*>())
      shown += forms::FromQt(e->toPlainText());
    for (auto* e : f.Window()->findChildren<QLineEdit*>())
      shown += forms::FromQt(e->text());
    f.CloseBox();
  });
  QMenu* help = PopupOf(window.ToolBarOf("ZazavUV6"), "Help");
  ASSERT_TRUE(help);
  ItemOf(help, "Help")->trigger();
  // Exactly one attempt to open help, and the message names what that attempt asked for.
  ASSERT_EQ(person->EventsOfKind("OpenHelp").size(), 1u);
  EXPECT_NE(shown.find("The help page is missing: " + person->EventsOfKind("OpenHelp")[0].text),
            std::string::npos)
      << shown;
  window.ShutDownAddins();
}

TEST_F(HostFailures, CommandsTheHostHasNotGotAreGreyed) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  window.SyncWithModel();
  // The model's Project menu, checked here before the Qt menu below.
  auto project = vbe->CommandBars()->Item("Menu Bar")->Controls()->Item("Project")->Controls();
  for (const char* caption :
       {"Add Data Report", "Add Data Environment", "References...", "Components...",
        "Project Properties...", "Add WebClass", "Add DHTML Page"}) {
    EXPECT_FALSE(project->Item(caption)->Enabled()) << caption;
  }
  // A command the host has keeps its control enabled in the same menu.
  EXPECT_TRUE(project->Item("Add Module")->Enabled());
  // In the menu the person sees, too; a menu of nothing but missing commands is greyed whole.
  QMenu* menu = window.MenuOf("Project");
  ASSERT_TRUE(menu);
  // The Qt action's text keeps the mnemonic '&', which the model's caption "Components..." does
  // not have.
  EXPECT_FALSE(ItemOf(menu, "Co&mponents...")->isEnabled());
  EXPECT_TRUE(ItemOf(menu, "Add Module")->isEnabled());
  ASSERT_TRUE(window.MenuOf("Debug"));
  // The whole Debug menu is greyed, since it holds only commands the host lacks.
  EXPECT_FALSE(window.MenuOf("Debug")->isEnabled());
}

}  // namespace
}  // namespace host
