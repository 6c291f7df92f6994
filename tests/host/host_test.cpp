// The host end to end, offscreen: the add-in registered and loaded from the registry through its
// exports, its toolbar and popups, the About box, greying while a tool form is open, the state
// saved at exit and the add-in's objects released; and the host's own designer and code windows.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <filesystem>
#include <functional>

#include "host/addin_loader.h"
#include "host/code_editor.h"
#include "host/code_window.h"
#include "host/designer_view.h"
#include "host/host_dialogs.h"
#include "host/host_window.h"
#include "host/project_window.h"
#include "host_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/vb/path.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;

const char* kSettings = "Software\\RurivUR\\ZazavUV6\\Settings";

using test::ExampleCopy;
using test::Library;
using HostTest = test::HostFixture;

TEST_F(HostTest, RegistrationPutsTheAddInWhereTheHostFindsIt) {
  std::string error;
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  const auto addins = RegisteredAddins();
  ASSERT_EQ(addins.size(), 1u);
  EXPECT_EQ(addins[0].progId, "ZazavUV6.Connect");
  EXPECT_EQ(addins[0].friendlyName, "Quarn Code for VB6");
  EXPECT_EQ(addins[0].description, "ZazavUV6 Code Description");
  EXPECT_EQ(addins[0].loadBehavior & 1, 1u);
  EXPECT_EQ(fs::path(addins[0].library), fs::canonical(Library()));
  ASSERT_EQ(RegisterLibrary(Library().string(), true, &error), vbide::S_OK) << error;
  EXPECT_TRUE(RegisteredAddins().empty());
  EXPECT_EQ(RegisterLibrary("/nonexistent/ZazavUV6.so", false, &error), vbide::E_FAIL);
  EXPECT_NE(error.find("/nonexistent/ZazavUV6.so"), std::string::npos);
  // The registry names the library in the code page: a library in a folder whose name the code
  // page cannot hold could not be found by it, and is not registered; the message names it.
  const fs::path folder = zazav::test::TestHome() / "Z\xC3\xBCrich-\xE6\xBA\x90";
  fs::create_directories(folder);
  fs::copy_file(Library(), folder / "ZazavUV6.so");
  error.clear();
  EXPECT_EQ(RegisterLibrary((folder / "ZazavUV6.so").string(), false, &error), vbide::E_FAIL);
  EXPECT_TRUE(RegisteredAddins().empty());
  EXPECT_NE(vb::MessageInUtf8(error).find((folder / "ZazavUV6.so").string() +
                                          "' cannot be registered: its path holds a character"),
            std::string::npos)
      << error;
}

TEST_F(HostTest, TheHostRunsTheAddInFromStartToExit) {
  std::string error;
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;

  auto window = std::make_unique<HostWindow>(vbe);
  ASSERT_TRUE(window->OpenProject(ExampleCopy(), &error)) << error;
  window->Addins().LoadStartupAddins();
  ASSERT_TRUE(window->Addins().Errors().empty()) << window->Addins().Errors().front();
  ASSERT_TRUE(window->Addins().IsLoaded("ZazavUV6.Connect"));
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  // App.Path is the library's folder: the databases are registered beside it.
  auto databases =
      reg::Key::Open(reg::HKEY_CURRENT_USER, "Software\\RurivUR\\ZazavUV6\\Connect MDB");
  ASSERT_TRUE(databases);
  EXPECT_EQ(databases->GetString("PersonalViduzAZI"),
            (fs::canonical(Library()).parent_path() / "Data" / "Personal.MDB").string());
  window->resize(1100, 700);
  window->show();
  window->SyncWithModel();

  // The toolbar "ZazavUV6": eleven buttons with their faces, then three popups.
  QToolBar* bar = window->ToolBarOf("ZazavUV6");
  ASSERT_TRUE(bar);
  const QStringList buttons = {"Project Explorer",         "Snippet Manager",
                               "Insert Snippet",           "Store to Snippets",
                               "Procedure Builder",        "Property Builder",
                               "Collection Builder",       "Enum Builder",
                               "Code Formatter",           "Insert Error Handler Code",
                               "Remove Error Handler Code"};
  for (const QString& b : buttons) {
    QAction* a = ActionOf(bar, b);
    ASSERT_TRUE(a) << b.toStdString();
    EXPECT_FALSE(a->icon().isNull()) << b.toStdString();
  }
  QMenu* main = PopupOf(bar, "ZazavUV6");
  QMenu* modifiers = PopupOf(bar, "Modifiers");
  QMenu* help = PopupOf(bar, "Help");
  ASSERT_TRUE(main && modifiers && help);
  EXPECT_EQ(Texts(main),
            (QStringList{"Project Explorer", "Snippet Manager", "Insert Snippet",
                         "Store to Snippets", "Procedure Builder", "Property Builder",
                         "Collection Builder", "Enum Builder", "Setttings", "Code Formatter",
                         "Insert Error Handler Code", "Remove Error Handler Code",
                         "Update Control Name", "IF", "Select / With", "For / Do", "On Error"}));
  const QStringList schemes = Texts(modifiers);
  ASSERT_GE(schemes.size(), 2);
  EXPECT_EQ(schemes.mid(schemes.size() - 2), (QStringList{"Skip", "Edit Error Handler Scheme"}));
  EXPECT_EQ(Texts(help), (QStringList{"Help", "About"}));

  // Commands are enabled when no tool form is open (those whose form exists).
  QAction* formatter = ActionOf(bar, "Code Formatter");
  ASSERT_TRUE(formatter);
  EXPECT_TRUE(formatter->isEnabled());
  for (const QString& command :
       {QString("Insert Snippet"), QString("Store to Snippets"),
        QString("Insert Error Handler Code"), QString("Remove Error Handler Code")}) {
    ASSERT_TRUE(ActionOf(bar, command));
    EXPECT_TRUE(ActionOf(bar, command)->isEnabled()) << command.toStdString();
  }

  // Greying follows the tool-form flag: while the form is open the command controls are grey,
  // About stays usable; when it unloads they come back.
  bool checkedInside = false;
  person->OnShowModal("frmFormatText", [&](forms::Form& f) {
    window->SyncWithModel();
    QToolBar* inside = window->ToolBarOf("ZazavUV6");
    EXPECT_FALSE(ActionOf(inside, "Code Formatter")->isEnabled());
    EXPECT_FALSE(ItemOf(PopupOf(inside, "ZazavUV6"), "Code Formatter")->isEnabled());
    EXPECT_TRUE(ItemOf(PopupOf(inside, "Help"), "About")->isEnabled());
    checkedInside = true;
    f.Unload();
  });
  formatter->trigger();
  EXPECT_TRUE(checkedInside);
  window->SyncWithModel();
  bar = window->ToolBarOf("ZazavUV6");
  EXPECT_TRUE(ActionOf(bar, "Code Formatter")->isEnabled());

  // About opens modally with its labels, and closes when it loses the focus.
  std::string aboutCaption;
  person->OnShowModal("frmAbout", [&](forms::Form& f) {
    aboutCaption = f.Caption();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(f.Window(), &deactivate);
    EXPECT_FALSE(f.IsLoaded());
  });
  ItemOf(PopupOf(bar, "Help"), "About")->trigger();
  EXPECT_EQ(aboutCaption, "About");

  // A picture of the host with the toolbar and a code window.
  auto module = vbe->ActiveVBProject()->VBComponents()->Item("mMain");
  ASSERT_TRUE(window->OpenCode(module));
  window->SyncWithModel();
  QApplication::processEvents();
  const fs::path shots = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(shots);
  EXPECT_TRUE(window->grab().save(QString::fromStdString((shots / "host.png").string())));

  // At exit: the toolbar's state is saved, the bar goes, the add-in's objects are released.
  auto addinBar = vbe->CommandBars()->Find("ZazavUV6");
  ASSERT_TRUE(addinBar);
  addinBar->Left(48);
  addinBar->Top(24);
  const int32_t position = addinBar->Position();
  window->ShutDownAddins();
  auto settings = reg::Key::Open(reg::HKEY_CURRENT_USER, kSettings);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->GetDword("ToolBarVisible"), 1u);
  EXPECT_EQ(settings->GetDword("ToolBarPosition"), static_cast<uint32_t>(position));
  EXPECT_EQ(settings->GetDword("ToolBarLeft"), 48u);
  EXPECT_EQ(settings->GetDword("ToolBarTop"), 24u);
  EXPECT_FALSE(vbe->CommandBars()->Find("ZazavUV6"));
  EXPECT_FALSE(window->Addins().IsLoaded("ZazavUV6.Connect"));
  EXPECT_EQ(window->Addins().CanUnloadNow("ZazavUV6.Connect"), vbide::S_OK);
  window->SyncWithModel();
  EXPECT_FALSE(window->ToolBarOf("ZazavUV6"));
}

// The Code Formatter from the host's toolbar, on the example project: the dialog opens over the
// add-in's own databases, Run formats the procedure at the caret, saves the eleven options in
// their order and gives the commands back.
TEST_F(HostTest, TheCodeFormatterRunsFromTheToolbar) {
  std::string error;
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  HostWindow window(vbe);
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  window.Addins().LoadStartupAddins();
  ASSERT_TRUE(window.Addins().Errors().empty()) << window.Addins().Errors().front();
  auto component = vbe->ActiveVBProject()->VBComponents()->Item("mStrings");
  ASSERT_TRUE(window.OpenCode(component));
  auto module = component->CodeModule();
  const std::string before = module->Lines(1, module->CountOfLines());
  module->CodePane()->SetSelection(13, 1, 13, 1);  // in Pad
  window.SyncWithModel();
  QAction* formatter = ActionOf(window.ToolBarOf("ZazavUV6"), "Code Formatter");
  ASSERT_TRUE(formatter);
  std::string scope;
  bool greyInside = false;
  person->OnShowModal("frmFormatText", [&](forms::Form& f) {
    window.SyncWithModel();
    greyInside = !ActionOf(window.ToolBarOf("ZazavUV6"), "Code Formatter")->isEnabled();
    for (forms::Control* c : f.Controls()) {
      if (c->Name() == "ComModule") scope = static_cast<forms::ComboBox*>(c)->Text();
      if (c->Name() == "OptSpaceCharacters") static_cast<forms::OptionButton*>(c)->SetValue(true);
      if (c->Name() == "txtPcs") static_cast<forms::TextBox*>(c)->SetText("3");
    }
    for (forms::Control* c : f.Controls())
      if (c->Name() == "btmRun") c->UserClick();
  });
  formatter->trigger();
  EXPECT_TRUE(greyInside);
  EXPECT_EQ(scope, "Current Method    [Pad]");
  const std::string after = module->Lines(1, module->CountOfLines());
  EXPECT_NE(after, before);
  // Pad's body three blanks a level; the other procedure kept its text.
  EXPECT_NE(after.find("\r\n   If Len(Text) >= Width Then\r\n      Pad = Text\r\n"),
            std::string::npos)
      << after;
  const std::string quote =
      "Public Function Quote(ByVal Text As String) As String: Quote = \"\"\"\" & Text & "
      "\"\"\"\": End Function";
  EXPECT_NE(after.find(quote), std::string::npos) << after;
  auto saved = reg::Key::Open(reg::HKEY_CURRENT_USER,
                              "Software\\RurivUR\\ZazavUV6\\Settings\\Nerlix\\frmFormatText");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->ValueNames(),
            (std::vector<std::string>{"chkEnableCodeLines", "chkInsertBlank", "chkIndentCase",
                                      "chkIndentEntire", "txtPcs", "OptCompactWrapped",
                                      "OptWrapCode", "OptTabChfracters", "OptSpaceCharacters",
                                      "txtCharacrers", "txtAdditionalTabs"}));
  EXPECT_EQ(saved->GetString("txtPcs"), "3");
  EXPECT_EQ(saved->GetString("OptSpaceCharacters"), "1");
  window.SyncWithModel();
  EXPECT_TRUE(ActionOf(window.ToolBarOf("ZazavUV6"), "Code Formatter")->isEnabled());
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  window.ShutDownAddins();
}

// A module that Insert Snippet puts into the project comes from a work folder that is gone once
// the insertion is done: its row in the project window shows the name alone, as a new module's
// does, until a save gives it a file of its own beside the project.
TEST_F(HostTest, AnInsertedSnippetsRowShowsAFileOnlyOnceSaved) {
  std::string error;
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  HostWindow window(vbe);
  const fs::path vbp = ExampleCopy();
  ASSERT_TRUE(window.OpenProject(vbp, &error)) << error;
  window.Addins().LoadStartupAddins();
  ASSERT_TRUE(window.Addins().Errors().empty()) << window.Addins().Errors().front();
  window.show();
  window.SyncWithModel();
  bool ran = false;
  person->OnShowModal("frmGetFromNerlix", [&](forms::Form& f) {
    forms::OutlineGrid* grid = nullptr;
    forms::Control* run = nullptr;
    for (forms::Control* c : f.Controls()) {
      if (c->Name() == "fgTree") grid = static_cast<forms::OutlineGrid*>(c);
      if (c->Name() == "btmRun") run = c;
    }
    ASSERT_TRUE(grid && run);
    for (int32_t r = 1; r < grid->Rows(); ++r) {
      if (grid->TextMatrix(r, 2) == "mStrings") grid->UserToggleCheck(r, 1);
    }
    run->UserClick();
    ran = true;
  });
  ActionOf(window.ToolBarOf("ZazavUV6"), "Insert Snippet")->trigger();
  ASSERT_TRUE(ran);
  QApplication::processEvents();  // the host's turn after the command
  auto inserted = vbe->ActiveVBProject()->VBComponents()->Item("mStrings1");
  const QTreeWidgetItem* row = window.ProjectTree()->RowOf(inserted.get());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0).toStdString(), "mStrings1 *");
  EXPECT_EQ(row->parent()->text(0).toStdString(), "Modules");
  const fs::path shots = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(shots);
  EXPECT_TRUE(window.ProjectTree()->grab().save(
      QString::fromStdString((shots / "host_inserted_snippet_row.png").string())));
  // The question on closing names the new module as the row does: by its name, no work file.
  person->AnswerMsgBox(vb::vbCancel);
  EXPECT_FALSE(window.close());
  const auto asked = person->EventsOfKind("MsgBox");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].text.find("\r\n    mStrings1"), std::string::npos) << asked[0].text;
  EXPECT_EQ(asked[0].text.find("mStrings1."), std::string::npos) << asked[0].text;

  Click("File", "Save Project");
  QApplication::processEvents();
  EXPECT_EQ(row->text(0).toStdString(), "mStrings1 (mStrings1.bas)");
  EXPECT_TRUE(fs::exists(vbp.parent_path() / "mStrings1.bas"));
  EXPECT_EQ(person->EventsOfKind("MsgBox").size(), 1u)
      << person->EventsOfKind("MsgBox").back().text;
  window.ShutDownAddins();
}

TEST_F(HostTest, TheAddInsMenuUnloadsAndLoadsTheAddInAgain) {
  std::string error;
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  HostWindow window(vbe);
  ASSERT_TRUE(window.Addins().Load("ZazavUV6.Connect", vbide::ext_cm_AfterStartup));
  EXPECT_EQ(window.Addins().CanUnloadNow("ZazavUV6.Connect"), vbide::S_FALSE);
  window.Addins().Unload("ZazavUV6.Connect", vbide::ext_dm_UserClosed);
  window.SyncWithModel();
  EXPECT_FALSE(window.ToolBarOf("ZazavUV6"));
  EXPECT_EQ(window.Addins().CanUnloadNow("ZazavUV6.Connect"), vbide::S_OK);
  // Loaded again: a new add-in object builds its bar anew.
  ASSERT_TRUE(window.Addins().Load("ZazavUV6.Connect", vbide::ext_cm_AfterStartup));
  window.SyncWithModel();
  ASSERT_TRUE(window.ToolBarOf("ZazavUV6"));
  EXPECT_TRUE(ActionOf(window.ToolBarOf("ZazavUV6"), "Enum Builder"));
  EXPECT_TRUE(window.Addins().Errors().empty());
}

// The Add-In Manager as the person uses it: a click clears the loaded add-in's row and OK unloads
// it; the manager opened again shows it cleared, and the space bar on the row and OK load it back.
TEST_F(HostTest, TheAddInManagerUnloadsAndReloadsTheAddInThePersonChooses) {
  HostWindow window(vbe);
  StartWithAddin(window);
  window.show();
  window.SyncWithModel();
  ASSERT_TRUE(window.ToolBarOf("ZazavUV6"));
  // One opening of the manager: what its row shows, then the person's action on it and OK.
  const auto manage = [&](const std::function<void(QListWidget*)>& act) {
    bool shownSelected = false;
    int opened = 0;
    person->OnShowModal("frmAddInManager", [&](forms::Form& f) {
      ++opened;
      auto& manager = static_cast<frmAddInManager&>(f);
      auto* list = qobject_cast<QListWidget*>(manager.lstAddIns.Widget());
      ASSERT_TRUE(list);
      ASSERT_EQ(list->count(), 1);
      EXPECT_EQ(list->item(0)->text().toStdString(),
                "Quarn Code for VB6  (ZazavUV6 Code Description)");
      shownSelected = list->item(0)->isSelected();
      act(list);
      QTest::mouseClick(manager.btmOK.Widget(), Qt::LeftButton);
    });
    Click("Add-Ins", "&Add-In Manager...");
    EXPECT_EQ(opened, 1);
    window.SyncWithModel();
    return shownSelected;
  };
  EXPECT_TRUE(manage([](QListWidget* list) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
  }));
  EXPECT_FALSE(window.Addins().IsLoaded("ZazavUV6.Connect"));
  EXPECT_FALSE(window.ToolBarOf("ZazavUV6"));
  EXPECT_FALSE(manage([](QListWidget* list) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
  }));
  EXPECT_TRUE(window.Addins().IsLoaded("ZazavUV6.Connect"));
  ASSERT_TRUE(window.ToolBarOf("ZazavUV6"));
  EXPECT_TRUE(ActionOf(window.ToolBarOf("ZazavUV6"), "Snippet Manager"));
  EXPECT_TRUE(manage([](QListWidget*) {}));  // OK alone keeps it loaded
  EXPECT_TRUE(window.Addins().IsLoaded("ZazavUV6.Connect"));
  EXPECT_TRUE(window.Addins().Errors().empty());
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  window.ShutDownAddins();
}

TEST_F(HostTest, TheProjectMenuAddsComponentsAndFileSaveWritesThem) {
  HostWindow window(vbe);
  std::string error;
  const fs::path vbp = ExampleCopy();
  ASSERT_TRUE(window.OpenProject(vbp, &error)) << error;
  auto sink = vbe->Events()->VBComponentsEvents();
  std::vector<std::string> added;
  sink->ItemAdded = [&](const std::shared_ptr<vbide::VBComponent>& c) {
    added.push_back(c->Name());
  };
  auto project = vbe->CommandBars()->Item("Menu Bar")->Controls()->Item("Project")->Controls();
  project->Item("Add Module")->Execute();
  ASSERT_EQ(added.size(), 1u);
  auto module = vbe->ActiveVBProject()->VBComponents()->Item(added[0]);
  EXPECT_EQ(module->Type(), vbide::vbext_ct_StdModule);
  // The new module's code window is open; what is typed there is saved by File/Save.
  auto* code = qobject_cast<CodeWindow*>(window.Mdi()->activeSubWindow()->widget());
  ASSERT_TRUE(code);
  CodeEditor* editor = code->Editor();
  editor->insertPlainText("Public Sub Hello()\nEnd Sub");
  auto file = vbe->CommandBars()->Item("Menu Bar")->Controls()->Item("File")->Controls();
  file->Item("Save Project")->Execute();
  const std::string saved = zazav::test::ReadFileBytes(module->FileNames(1));
  EXPECT_NE(saved.find("Public Sub Hello()\r\nEnd Sub"), std::string::npos);
  EXPECT_NE(zazav::test::ReadFileBytes(vbp).find(added[0]), std::string::npos);
}

// Code windows opened one after another cascade down and right, but each opens inside the visible
// part of the MDI area.
TEST_F(HostTest, NewCodeWindowsOpenInsideTheVisibleArea) {
  HostWindow window(vbe);
  window.resize(900, 600);
  window.show();
  QApplication::processEvents();
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  auto project = vbe->CommandBars()->Item("Menu Bar")->Controls()->Item("Project")->Controls();
  for (int i = 0; i < 12; ++i) {
    project->Item("Add Module")->Execute();
    QApplication::processEvents();
  }
  const QRect area(QPoint(0, 0), window.Mdi()->viewport()->size());
  int opened = 0;
  for (QMdiSubWindow* sub : window.Mdi()->subWindowList()) {
    if (!sub->isVisible()) continue;
    ++opened;
    EXPECT_TRUE(area.contains(sub->geometry()))
        << sub->windowTitle().toStdString() << " at " << sub->x() << "," << sub->y();
  }
  EXPECT_GE(opened, 12);
}

TEST_F(HostTest, AnAddInThatIsNotRegisteredIsReportedAndNothingLoads) {
  HostWindow window(vbe);
  EXPECT_FALSE(window.Addins().Load("ZazavUV6.Connect", vbide::ext_cm_AfterStartup));
  ASSERT_EQ(window.Addins().Errors().size(), 1u);
  EXPECT_FALSE(vbe->CommandBars()->Find("ZazavUV6"));
}

TEST_F(HostTest, TheDesignerAddsRenamesAndDeletesControlsRaisingTheirEvents) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  auto sink = vbe->Events()->VBControlsEvents();
  std::vector<std::string> events;
  sink->ItemAdded = [&](const std::shared_ptr<vbide::VBControl>& c) {
    events.push_back("added " + c->Name());
  };
  sink->ItemRenamed = [&](const std::shared_ptr<vbide::VBControl>& c, const std::string& old,
                          int32_t) { events.push_back("renamed " + old + " " + c->Name()); };
  sink->ItemRemoved = [&](const std::shared_ptr<vbide::VBControl>& c) {
    events.push_back("removed " + c->Name());
  };
  auto form = vbe->ActiveVBProject()->VBComponents()->Item("frmMain");
  DesignerView* designer = window.OpenDesigner(form);
  ASSERT_TRUE(designer);
  const int before = designer->List()->count();
  ASSERT_TRUE(designer->AddControl("VB.CommandButton", &error)) << error;
  ASSERT_EQ(events.size(), 1u);
  const std::string added = events[0].substr(6);
  EXPECT_EQ(designer->List()->count(), before + 1);
  ASSERT_TRUE(designer->RenameControl(added, "btmGo", &error)) << error;
  EXPECT_EQ(events.back(), "renamed " + added + " btmGo");
  EXPECT_FALSE(designer->RenameControl("btmGo", "9bad", &error));
  EXPECT_EQ(error, "'9bad' is no valid name");
  EXPECT_EQ(events.back(), "renamed " + added + " btmGo");
  // VB's keywords name controls, as in the forms it saves (Exit, New, Close, print), and a
  // change of letter case alone is a rename.
  ASSERT_TRUE(designer->RenameControl("btmGo", "Exit", &error)) << error;
  ASSERT_TRUE(designer->RenameControl("Exit", "EXIT", &error)) << error;
  ASSERT_TRUE(designer->RenameControl("EXIT", "btmGo", &error)) << error;
  EXPECT_EQ(events.back(), "renamed EXIT btmGo");
  ASSERT_TRUE(designer->DeleteControl("btmGo", &error)) << error;
  EXPECT_EQ(events.back(), "removed btmGo");
  EXPECT_EQ(designer->List()->count(), before);
}

TEST_F(HostTest, ACodeWindowIsAVbaWindowWhoseTextAndCaretAreTheModulesAndThePanes) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  auto component = vbe->ActiveVBProject()->VBComponents()->Item("mMain");
  auto module = component->CodeModule();
  CodeEditor* editor = window.OpenCode(component);
  ASSERT_TRUE(editor);
  // In the win layer: a "VbaWindow" below the "MDIClient".
  const int32_t hwnd = editor->Hwnd();
  EXPECT_EQ(win::ClassNameOf(hwnd), "VbaWindow");
  EXPECT_EQ(win::GetParent(hwnd), vbe->MdiClientHWnd());
  EXPECT_EQ(win::ClassNameOf(vbe->MdiClientHWnd()), "MDIClient");
  // The model's edits reach the editor; the editor's reach the model.
  module->InsertLines(1, "' first line");
  window.SyncWithModel();
  EXPECT_TRUE(editor->toPlainText().startsWith("' first line\n"));
  QTextCursor c = editor->textCursor();
  c.movePosition(QTextCursor::End);
  editor->setTextCursor(c);
  editor->insertPlainText("\n' typed");
  EXPECT_EQ(module->Lines(module->CountOfLines(), 1), "' typed");
  // An edit in the middle, with empty lines, reaches the module line for line.
  const int32_t count = module->CountOfLines();
  QTextCursor middle(editor->document()->findBlockByNumber(1));
  middle.insertText("\n\n' two new lines above");
  EXPECT_EQ(module->CountOfLines(), count + 2);
  EXPECT_EQ(module->Lines(2, 2), "\r\n");
  EXPECT_EQ(module->Lines(4, 1).rfind("' two new lines above", 0), 0u);
  EXPECT_EQ(module->Lines(1, 1), "' first line");
  QString editorText = editor->toPlainText();
  editorText.replace("\n", "\r\n");
  EXPECT_EQ(module->Lines(1, module->CountOfLines()), forms::FromQt(editorText));
  // The caret and the selection are the pane's, both ways.
  int32_t sl, sc, el, ec;
  module->CodePane()->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(el, module->CountOfLines());
  EXPECT_EQ(ec, 8);
  module->CodePane()->SetSelection(1, 3, 1, 8);
  EXPECT_EQ(editor->textCursor().selectedText(), "first");
  // Keys the person releases reach the window's procedure.
  std::vector<int32_t> keys;
  const int32_t proc = win::RegisterWndProc(
      [&keys](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM) -> win::LRESULT {
        if (msg == win::WM_KEYUP) keys.push_back(w);
        return 0;
      });
  win::SetWindowLongA(hwnd, win::GWL_WNDPROC, proc);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(editor, &press);
  QApplication::sendEvent(editor, &release);
  EXPECT_EQ(keys, std::vector<int32_t>{0x27});
}

// A tool window's document that shows itself in the host's dock.
class DocumentView : public vb::Object, public vbide::ToolWindowDocument {
 public:
  QWidget* Widget() override {
    if (!widget_) {
      widget_ = new QLabel("outline");
      widget_->setObjectName("DocumentView");
    }
    return widget_;
  }

 private:
  QPointer<QLabel> widget_;
};

TEST_F(HostTest, AToolWindowIsADockThatFollowsItsVisibility) {
  vbide::Windows::RegisterToolWindowClass("Test.Document",
                                          [] { return std::make_shared<DocumentView>(); });
  HostWindow window(vbe);
  window.show();
  std::shared_ptr<vb::Object> doc;
  auto tool = vbe->Windows()->CreateToolWindow(nullptr, "Test.Document", "Test Explorer",
                                               "{11111111-2222-3333-4444-555555555555}", doc);
  window.SyncWithModel();
  QDockWidget* dock = window.DockOf("Test Explorer");
  ASSERT_TRUE(dock);
  EXPECT_EQ(dock->widget()->objectName(), "DocumentView");
  EXPECT_FALSE(dock->isVisible());
  tool->SetVisible(true);
  window.SyncWithModel();
  EXPECT_TRUE(dock->isVisible());
  // The person closing the dock hides the tool window, on the next turn of the loop: not inside
  // the dock's own close.
  dock->close();
  QApplication::processEvents();
  EXPECT_FALSE(tool->Visible());
  EXPECT_FALSE(dock->isVisible());
  vbide::Windows::UnregisterToolWindowClass("Test.Document");
}

// The explorer docked in the host follows the caret: a key released in a code window selects
// the procedure at the caret 100 ms later.
TEST_F(HostTest, TheDockedExplorerFollowsTheCaretOfACodeWindow) {
  auto timers = std::make_shared<win::ManualTimerService>();
  win::SetTimerService(timers);
  std::string error;
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  auto window = std::make_unique<HostWindow>(vbe);
  ASSERT_TRUE(window->OpenProject(ExampleCopy(), &error)) << error;
  window->Addins().LoadStartupAddins();
  ASSERT_TRUE(window->Addins().Errors().empty()) << window->Addins().Errors().front();
  window->resize(1100, 700);
  window->show();
  window->SyncWithModel();

  // The Project Explorer command shows the docked explorer with the project's outline.
  QAction* command = ActionOf(window->ToolBarOf("ZazavUV6"), "Project Explorer");
  ASSERT_TRUE(command);
  ASSERT_TRUE(command->isEnabled());
  command->trigger();
  window->SyncWithModel();
  QDockWidget* dock = window->DockOf("ZazavUV6 Project Explorer");
  ASSERT_TRUE(dock);
  EXPECT_TRUE(dock->isVisible());
  auto* grid = dock->findChild<QTableView*>();
  ASSERT_TRUE(grid);
  QApplication::processEvents();
  ASSERT_GT(grid->model()->rowCount(), 0);
  // The view shows the row's own text; the node mark is drawn before it.
  const QString top = grid->model()->index(0, 0).data().toString();
  EXPECT_EQ(top.toStdString(), "Example[Example.vbp]");

  // The grid fills the dock below the buttons and the progress panel, and grows with it.
  const auto gridFillsTheDock = [&] {
    QApplication::processEvents();
    return grid->geometry().bottom() + 1 == dock->widget()->height() - forms::TwipsToPixels(60);
  };
  EXPECT_TRUE(gridFillsTheDock());
  const int gridHeight = grid->height();
  window->resize(1100, 900);
  EXPECT_TRUE(gridFillsTheDock());
  EXPECT_EQ(grid->height(), gridHeight + 200);

  // A right-click in the view selects the row under the pointer (the popup menu is dismissed).
  int third = -1;
  for (int r = 0, shown = 0; r < grid->model()->rowCount() && third < 0; ++r)
    if (!grid->isRowHidden(r) && ++shown == 3) third = r;
  ASSERT_GE(third, 0);
  const QPoint at = grid->visualRect(grid->model()->index(third, 0)).center();
  person->AnswerPopupMenu("");
  QMouseEvent right(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &right);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentIndex().row(), third);
  EXPECT_EQ(person->EventsOfKind("PopupMenu").size(), 1u);

  // The code window of mMain opens (its hook starts a project refresh), then a key is released
  // with the caret in Elapsed.
  auto module = vbe->ActiveVBProject()->VBComponents()->Item("mMain");
  CodeEditor* editor = window->OpenCode(module);
  ASSERT_TRUE(editor);
  window->SyncWithModel();
  timers->RunFor(1000);
  KeyAt(editor, *module->CodeModule()->CodePane(), 21, 5);
  const auto current = [&] {
    QApplication::processEvents();
    return grid->currentIndex().data().toString();
  };
  timers->RunFor(99);
  EXPECT_NE(current().toStdString(), "Elapsed [Proc]");
  timers->RunFor(1);
  EXPECT_EQ(current().toStdString(), "Elapsed [Proc]");

  // Choosing Main in the code window's procedure box selects its row 100 ms later.
  CodeWindow* code = window->CodeWindowOf(module->CodeModule()->CodePane()->Window());
  ASSERT_TRUE(code);
  code->PickProcedure(code->ProcedureBox()->findText("Main"));
  timers->RunFor(99);
  EXPECT_EQ(current().toStdString(), "Elapsed [Proc]");
  timers->RunFor(1);
  EXPECT_EQ(current().toStdString(), "Main [Proc]");

  // A picture of the host with the explorer docked.
  window->SyncWithModel();
  QApplication::processEvents();
  const fs::path shots = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(shots);
  EXPECT_TRUE(window->grab().save(QString::fromStdString((shots / "host_explorer.png").string())));
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  window->ShutDownAddins();
}

}  // namespace
}  // namespace host
