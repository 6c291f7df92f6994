// The add-in's explorer docked in the host through what the main window and the dock go through,
// offscreen: minimised and restored, hidden and shown, tabbed behind the Project window, floated
// and docked again. Qt hides the dock for each of these; only the person closing it (its close
// button, the menu of docks) closes the tool window, and the add-in sees it so: its window's
// Visible, the outline it keeps loaded, and the "ProjectExplorerWindow" it saves at exit. Ticking
// it in the menu of docks opens it again, and it comes back after a restart as it was left.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QTableView>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "host/addin_loader.h"
#include "host/code_editor.h"
#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/registry/registry.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"

namespace host {
namespace {

using test::Turn;

constexpr const char* kExplorer = "ZazavUV6 Project Explorer";
constexpr const char* kSettings = "Software\\RurivUR\\ZazavUV6\\Settings";

std::string SavedExplorerState() {
  auto settings = reg::Key::Open(reg::HKEY_CURRENT_USER, kSettings);
  return settings ? settings->GetString("ProjectExplorerWindow").value_or("") : "";
}

struct WindowStateCase {
  const char* name;
  // What happens to the main window or the dock after the explorer was shown.
  std::function<void(HostWindow&, QDockWidget&)> act;
  bool open;  // the explorer is open afterwards
};

void PrintTo(const WindowStateCase& c, std::ostream* os) {
  *os << c.name;
}

// The explorer as the person sees it open: its dock shown, its tool window visible, and the
// example project's outline in its grid. Answers the grid; nullptr when there is none.
QTableView* ShownExplorerGrid(HostWindow& window, vbide::VBE& vbe) {
  QDockWidget* dock = window.DockOf(kExplorer);
  const std::shared_ptr<vbide::Window> tool = test::ToolWindowOf(vbe, kExplorer);
  EXPECT_TRUE(dock && dock->isVisible());
  EXPECT_TRUE(tool && tool->Visible());
  auto* grid = dock ? dock->findChild<QTableView*>() : nullptr;
  if (!grid) return nullptr;
  EXPECT_GT(grid->model()->rowCount(), 0);
  if (grid->model()->rowCount() > 0) {
    EXPECT_EQ(grid->model()->index(0, 0).data().toString().toStdString(), "Example[Example.vbp]");
  }
  return grid;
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

class ExplorerFixture : public test::HostFixture {
 protected:
  // The person clicks the add-in's Project Explorer button; the host takes its turn.
  static void ClickProjectExplorer(HostWindow& window) {
    QAction* command = ActionOf(window.ToolBarOf("ZazavUV6"), "Project Explorer");
    ASSERT_TRUE(command);
    command->trigger();
    Turn(window);
  }
};

class HostExplorerDock : public ExplorerFixture,
                         public ::testing::WithParamInterface<WindowStateCase> {};

TEST_P(HostExplorerDock, OnlyThePersonClosingTheDockClosesTheExplorer) {
  const WindowStateCase& c = GetParam();
  HostWindow window(vbe);
  ShowWithAddin(window);
  ClickProjectExplorer(window);
  QDockWidget* dock = window.DockOf(kExplorer);
  ASSERT_TRUE(dock);
  ASSERT_TRUE(dock->isVisible());
  const std::shared_ptr<vbide::Window> tool = test::ToolWindowOf(*vbe, kExplorer);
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
  EXPECT_EQ(SavedExplorerState(), c.open ? "1" : "0");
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

class ExplorerTicked : public ExplorerFixture, public ::testing::WithParamInterface<TickCase> {};

// Ticked in the menu of docks, the explorer opens as the add-in's Project Explorer command opens
// it, also before that command ever ran: it shows the project's outline and follows the caret.
TEST_P(ExplorerTicked, InTheMenuOfDocksTheExplorerOpensAsItsCommandOpensIt) {
  auto timers = std::make_shared<win::ManualTimerService>();
  win::SetTimerService(timers);
  HostWindow window(vbe);
  ShowWithAddin(window);
  QDockWidget* dock = window.DockOf(kExplorer);
  ASSERT_TRUE(dock);
  ASSERT_FALSE(dock->isVisible());
  if (GetParam().shownBefore) {
    ClickProjectExplorer(window);
    ASSERT_TRUE(dock->isVisible());
    CloseByItsButton(*dock);
    Turn(window);
    ASSERT_FALSE(dock->isVisible());
  }

  ClickInTheMenuOfDocks(window, *dock);
  Turn(window);
  QTableView* grid = ShownExplorerGrid(window, *vbe);
  ASSERT_TRUE(grid);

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
  EXPECT_EQ(SavedExplorerState(), "1");
}

const TickCase kTickCases[] = {{"NeverShownBefore", false}, {"ClosedByItsButtonBefore", true}};

INSTANTIATE_TEST_SUITE_P(WindowStates, ExplorerTicked, ::testing::ValuesIn(kTickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the times a dock of that title is shown, from before it is made.
class DockShows : public QObject {
 public:
  explicit DockShows(QString title) : title_(std::move(title)) { qApp->installEventFilter(this); }
  ~DockShows() override { qApp->removeEventFilter(this); }
  int shows = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dock = event->type() == QEvent::Show ? qobject_cast<QDockWidget*>(watched) : nullptr;
    if (dock && dock->windowTitle() == title_) ++shows;
    return false;
  }

 private:
  QString title_;
};

struct HiddenDockCase {
  const char* name;
  bool connectsAfterTheWindowShows;
};

void PrintTo(const HiddenDockCase& c, std::ostream* os) {
  *os << c.name;
}

class ExplorerHidden : public ExplorerFixture,
                       public ::testing::WithParamInterface<HiddenDockCase> {};

// The explorer is closed when the add-in connects: its dock is hidden as it is made, and the
// person never sees it come and go, whether the main window is already up or shows later.
TEST_P(ExplorerHidden, TheDockOfAHiddenToolWindowIsNeverShown) {
  const DockShows watch(kExplorer);
  HostWindow window(vbe);
  window.resize(1100, 720);
  if (GetParam().connectsAfterTheWindowShows) {
    window.show();
    Turn(window);
  }
  StartWithAddin(window);
  window.show();
  Turn(window);
  Turn(window);
  QDockWidget* dock = window.DockOf(kExplorer);
  ASSERT_TRUE(dock);
  const std::shared_ptr<vbide::Window> tool = test::ToolWindowOf(*vbe, kExplorer);
  ASSERT_TRUE(tool);
  EXPECT_FALSE(tool->Visible());
  EXPECT_FALSE(dock->isVisible());
  EXPECT_FALSE(dock->toggleViewAction()->isChecked());
  EXPECT_EQ(watch.shows, 0);

  // It shows when the person opens it, and the watch sees that.
  ClickProjectExplorer(window);
  EXPECT_TRUE(dock->isVisible());
  EXPECT_GT(watch.shows, 0);
  window.ShutDownAddins();
}

const HiddenDockCase kHiddenDockCases[] = {{"ConnectedBeforeTheWindowShows", false},
                                           {"ConnectedAfterTheWindowShows", true}};

INSTANTIATE_TEST_SUITE_P(WindowStates, ExplorerHidden, ::testing::ValuesIn(kHiddenDockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// How the host starts again after a run that left the explorer open: with the project on its
// command line (the add-ins load first, then the project opens, as in the IDE), with no project
// and then one opened, or with the add-in loaded by the Add-In Manager once the project is open.
struct RestartCase {
  const char* name;
  // Starts the host; the explorer is to come back once `comesBack` has run.
  std::function<void(HostWindow&, const std::filesystem::path&project)> start, comesBack;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
  *os << c.name;
}

class ExplorerRestart : public ExplorerFixture,
                        public ::testing::WithParamInterface<RestartCase> {};

TEST_P(ExplorerRestart, TheExplorerComesBackAsItWasLeft) {
  const RestartCase& c = GetParam();
  std::string error;
  ASSERT_EQ(RegisterLibrary(test::Library().string(), false, &error), vbide::S_OK) << error;
  const std::filesystem::path project = test::ExampleCopy();
  {
    // The first run: started with the project, the explorer opened by its command, then quit.
    HostWindow window(vbe);
    ASSERT_TRUE(window.StartUp(project, &error)) << error;
    window.show();
    Turn(window);
    ClickProjectExplorer(window);
    ASSERT_TRUE(window.DockOf(kExplorer) && window.DockOf(kExplorer)->isVisible());
    window.ShutDownAddins();
    ASSERT_EQ(SavedExplorerState(), "1");
  }

  vbe = vbide::VBE::Create();
  HostWindow window(vbe);
  c.start(window, project);
  window.show();
  Turn(window);
  c.comesBack(window, project);
  Turn(window);
  EXPECT_TRUE(ShownExplorerGrid(window, *vbe));
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  window.ShutDownAddins();
  EXPECT_EQ(SavedExplorerState(), "1");
}

const RestartCase kRestartCases[] = {
    {"WithTheProjectOnTheCommandLine",
     [](HostWindow& w, const std::filesystem::path& project) {
       std::string error;
       ASSERT_TRUE(w.StartUp(project, &error)) << error;
     },
     [](HostWindow&, const std::filesystem::path&) {}},
    {"WithNoProjectThenOpeningOne",
     [](HostWindow& w, const std::filesystem::path&) {
       std::string error;
       ASSERT_TRUE(w.StartUp({}, &error)) << error;
       Turn(w);
       ASSERT_TRUE(w.DockOf(kExplorer));
       ASSERT_FALSE(w.DockOf(kExplorer)->isVisible());
     },
     [](HostWindow& w, const std::filesystem::path& project) {
       std::string error;
       ASSERT_TRUE(w.OpenProject(project, &error)) << error;
     }},
    // Connected after start-up the add-in keeps the explorer hidden, as at every connection,
    // until the IDE adds a project or a component.
    {"WithTheAddInLoadedAfterTheProject",
     [](HostWindow& w, const std::filesystem::path& project) {
       std::string error;
       ASSERT_TRUE(w.OpenProject(project, &error)) << error;
       ASSERT_TRUE(w.Addins().Load("ZazavUV6.Connect", vbide::ext_cm_AfterStartup));
       Turn(w);
       ASSERT_TRUE(w.DockOf(kExplorer));
       ASSERT_FALSE(w.DockOf(kExplorer)->isVisible());
     },
     [](HostWindow& w, const std::filesystem::path&) {
       w.Vbe()->ActiveVBProject()->VBComponents()->Add(vbide::vbext_ct_StdModule);
     }},
};

INSTANTIATE_TEST_SUITE_P(WindowStates, ExplorerRestart, ::testing::ValuesIn(kRestartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
