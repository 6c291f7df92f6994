// The add-in's explorer docked in the host through what the main window and the dock go through,
// offscreen: minimised and restored, hidden and shown, tabbed behind the Project window, floated
// and docked again. Qt hides the dock for each of these; only the person closing it (its close
// button, the menu of docks) closes the tool window, and the add-in sees it so: its window's
// Visible, the outline it keeps loaded, and the "ProjectExplorerWindow" it saves at exit.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QTableView>
#include <functional>
#include <memory>
#include <ostream>

#include "host/code_editor.h"
#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/registry/registry.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"

namespace host {
namespace {

constexpr const char* kExplorer = "ZazavUV6 Project Explorer";

struct WindowStateCase {
  const char* name;
  // What happens to the main window or the dock after the explorer was shown.
  std::function<void(HostWindow&, QDockWidget&)> act;
  bool open;  // the explorer is open afterwards
};

void PrintTo(const WindowStateCase& c, std::ostream* os) {
  *os << c.name;
}

// The explorer's tool window in the object model.
std::shared_ptr<vbide::Window> ExplorerWindowOf(vbide::VBE& vbe) {
  for (const auto& w : *vbe.Windows())
    if (w->Caption() == kExplorer) return w;
  return nullptr;
}

// A turn of the host: its timer brings the widgets in step with the model.
void Turn(HostWindow& window) {
  QApplication::processEvents();
  window.SyncWithModel();
  QApplication::processEvents();
}

void MinimiseAndRestore(HostWindow& window) {
  window.showMinimized();
  Turn(window);
  ASSERT_TRUE(window.isMinimized());
  window.showNormal();
  Turn(window);
  ASSERT_FALSE(window.isMinimized());
}

// The person clicks the dock's own close button.
void CloseByItsButton(QDockWidget& dock) {
  auto* close = dock.findChild<QAbstractButton*>("qt_dockwidget_closebutton");
  ASSERT_TRUE(close);
  close->click();
}

// The person clicks the dock's entry in the main window's menu of docks (a right-click on a
// dock's title or on the toolbar area), which ticks or unticks it.
void ClickInTheMenuOfDocks(HostWindow& window, QDockWidget& dock) {
  std::unique_ptr<QMenu> menu(window.createPopupMenu());
  ASSERT_TRUE(menu);
  for (QAction* a : menu->actions()) {
    if (a->text() != dock.windowTitle()) continue;
    ASSERT_TRUE(a->isCheckable());
    a->trigger();
    return;
  }
  FAIL() << "the menu of docks has no " << dock.windowTitle().toStdString();
}

const WindowStateCase kCases[] = {
    {"MinimisedAndRestored", [](HostWindow& w, QDockWidget&) { MinimiseAndRestore(w); }, true},
    {"MinimisedAndRestoredThreeTimes",
     [](HostWindow& w, QDockWidget&) {
       for (int i = 0; i < 3; ++i)
         MinimiseAndRestore(w);
     },
     true},
    {"HiddenAndShown",
     [](HostWindow& w, QDockWidget&) {
       w.hide();
       Turn(w);
       w.show();
     },
     true},
    {"TabbedBehindTheProjectWindow",
     [](HostWindow& w, QDockWidget& dock) {
       auto* project = w.findChild<QDockWidget*>("ProjectWindow");
       ASSERT_TRUE(project);
       w.tabifyDockWidget(&dock, project);
       Turn(w);
       project->raise();
       Turn(w);
       dock.raise();
     },
     true},
    {"FloatedAndDockedAgain",
     [](HostWindow& w, QDockWidget& dock) {
       dock.setFloating(true);
       Turn(w);
       ASSERT_TRUE(dock.isFloating());
       MinimiseAndRestore(w);
       dock.setFloating(false);
     },
     true},
    {"ClosedByItsButton", [](HostWindow&, QDockWidget& dock) { CloseByItsButton(dock); }, false},
    {"ClosedByItsButtonWhileFloating",
     [](HostWindow& w, QDockWidget& dock) {
       dock.setFloating(true);
       Turn(w);
       CloseByItsButton(dock);
     },
     false},
    {"ClosedFromTheMenuOfDocks",
     [](HostWindow&, QDockWidget& dock) { dock.toggleViewAction()->trigger(); }, false},
    {"ClosedByItsButtonThenMinimisedAndRestored",
     [](HostWindow& w, QDockWidget& dock) {
       CloseByItsButton(dock);
       Turn(w);
       MinimiseAndRestore(w);
     },
     false},
    {"MinimisedAndRestoredThenClosedByItsButton",
     [](HostWindow& w, QDockWidget& dock) {
       MinimiseAndRestore(w);
       CloseByItsButton(dock);
     },
     false},
    {"UntickedInTheMenuOfDocks",
     [](HostWindow& w, QDockWidget& dock) { ClickInTheMenuOfDocks(w, dock); }, false},
    {"ClosedByItsButtonThenTickedInTheMenuOfDocks",
     [](HostWindow& w, QDockWidget& dock) {
       CloseByItsButton(dock);
       Turn(w);
       ASSERT_FALSE(dock.isVisible());
       ClickInTheMenuOfDocks(w, dock);
     },
     true},
    {"UntickedThenTickedInTheMenuOfDocks",
     [](HostWindow& w, QDockWidget& dock) {
       ClickInTheMenuOfDocks(w, dock);
       Turn(w);
       ASSERT_FALSE(dock.isVisible());
       ClickInTheMenuOfDocks(w, dock);
     },
     true},
};

class HostExplorerDock : public test::HostFixture,
                         public ::testing::WithParamInterface<WindowStateCase> {};

TEST_P(HostExplorerDock, OnlyThePersonClosingTheDockClosesTheExplorer) {
  const WindowStateCase& c = GetParam();
  HostWindow window(vbe);
  StartWithAddin(window);
  window.resize(1100, 720);
  window.show();
  Turn(window);
  QAction* command = ActionOf(window.ToolBarOf("ZazavUV6"), "Project Explorer");
  ASSERT_TRUE(command);
  command->trigger();
  Turn(window);
  QDockWidget* dock = window.DockOf(kExplorer);
  ASSERT_TRUE(dock);
  ASSERT_TRUE(dock->isVisible());
  const std::shared_ptr<vbide::Window> tool = ExplorerWindowOf(*vbe);
  ASSERT_TRUE(tool);
  ASSERT_TRUE(tool->Visible());

  c.act(window, *dock);
  Turn(window);

  EXPECT_EQ(dock->isVisible(), c.open);
  EXPECT_EQ(tool->Visible(), c.open);
  if (c.open) {
    // The explorer keeps its outline: it was never told it closed.
    auto* grid = dock->findChild<QTableView*>();
    ASSERT_TRUE(grid);
    EXPECT_GT(grid->model()->rowCount(), 0);
  }
  window.ShutDownAddins();
  auto settings = reg::Key::Open(reg::HKEY_CURRENT_USER, "Software\\RurivUR\\ZazavUV6\\Settings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->GetString("ProjectExplorerWindow"), std::string(c.open ? "1" : "0"));
}

INSTANTIATE_TEST_SUITE_P(WindowStates, HostExplorerDock, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TickCase {
  const char* name;
  bool shownBefore;  // by the add-in's command, then closed by its button
};

void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.name;
}

class ExplorerTicked : public test::HostFixture, public ::testing::WithParamInterface<TickCase> {};

// Ticked in the menu of docks, the explorer opens as the add-in's Project Explorer command opens
// it, also before that command ever ran: it shows the project's outline and follows the caret.
TEST_P(ExplorerTicked, InTheMenuOfDocksTheExplorerOpensAsItsCommandOpensIt) {
  auto timers = std::make_shared<win::ManualTimerService>();
  win::SetTimerService(timers);
  HostWindow window(vbe);
  StartWithAddin(window);
  window.resize(1100, 720);
  window.show();
  Turn(window);
  QDockWidget* dock = window.DockOf(kExplorer);
  ASSERT_TRUE(dock);
  ASSERT_FALSE(dock->isVisible());
  if (GetParam().shownBefore) {
    QAction* command = ActionOf(window.ToolBarOf("ZazavUV6"), "Project Explorer");
    ASSERT_TRUE(command);
    command->trigger();
    Turn(window);
    ASSERT_TRUE(dock->isVisible());
    CloseByItsButton(*dock);
    Turn(window);
    ASSERT_FALSE(dock->isVisible());
  }

  ClickInTheMenuOfDocks(window, *dock);
  Turn(window);
  EXPECT_TRUE(dock->isVisible());
  const std::shared_ptr<vbide::Window> tool = ExplorerWindowOf(*vbe);
  ASSERT_TRUE(tool);
  EXPECT_TRUE(tool->Visible());
  auto* grid = dock->findChild<QTableView*>();
  ASSERT_TRUE(grid);
  ASSERT_GT(grid->model()->rowCount(), 0);
  EXPECT_EQ(grid->model()->index(0, 0).data().toString().toStdString(), "Example[Example.vbp]");

  // A key released in a code window selects the procedure at the caret.
  auto module = Component("mMain");
  CodeEditor* editor = window.OpenCode(module);
  ASSERT_TRUE(editor);
  Turn(window);
  timers->RunFor(1000);
  KeyAt(editor, *module->CodeModule()->CodePane(), 21, 5);
  timers->RunFor(100);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentIndex().data().toString().toStdString(), "Elapsed [Proc]");
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;

  window.ShutDownAddins();
  auto settings = reg::Key::Open(reg::HKEY_CURRENT_USER, "Software\\RurivUR\\ZazavUV6\\Settings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->GetString("ProjectExplorerWindow"), std::string("1"));
}

const TickCase kTickCases[] = {{"NeverShownBefore", false}, {"ClosedByItsButtonBefore", true}};

INSTANTIATE_TEST_SUITE_P(WindowStates, ExplorerTicked, ::testing::ValuesIn(kTickCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
