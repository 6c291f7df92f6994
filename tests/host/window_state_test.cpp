// The add-in's explorer docked in the host through what the main window and the dock go through,
// offscreen: minimised and restored, hidden and shown, tabbed behind the Project window, floated
// and docked again. Qt hides the dock for each of these; only the person closing it (its close
// button, the menu of docks) closes the tool window, and the add-in sees it so: its window's
// Visible, the outline it keeps loaded, and the "ProjectExplorerWindow" it saves at exit.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QTableView>
#include <functional>
#include <ostream>

#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/registry/registry.h"
#include "platform/vbide/vbide.h"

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
  std::shared_ptr<vbide::Window> tool;
  for (const auto& w : *vbe->Windows())
    if (w->Caption() == kExplorer) tool = w;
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

}  // namespace
}  // namespace host
