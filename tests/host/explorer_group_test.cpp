// The add-in's explorer docked in the host while a person works with groups of projects: the host
// started on a group of three projects from three folders, then File/Open Project of another
// group. After each, once the host has idled a moment, the explorer lists exactly the open
// projects, in the Project window's order, without its Refresh button.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFont>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/addin_loader.h"
#include "host/host_window.h"
#include "host/project_window.h"
#include "host_fixture.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test::Turn;

constexpr const char* kExplorer = "ZazavUV6 Project Explorer";

// The example project copied into a folder of its own as `name`.vbp, under that project name.
fs::path ProjectNamed(const std::string& name) {
  const fs::path example = test::ExampleCopy(name);
  std::string text = zazav::test::ReadFileBytes(example);
  text.replace(text.find("Name=\"Example\""), 14, "Name=\"" + name + "\"");
  const fs::path vbp = example.parent_path() / (name + ".vbp");
  zazav::test::WriteFileBytes(vbp, text);
  fs::remove(example);
  return vbp;
}

// A group file in the test's home naming the projects, the first as the start-up project, each
// by its path relative to the group's folder with backslashes, as the IDE writes them.
fs::path GroupOf(const std::string& file, const std::vector<std::string>& names) {
  std::string text = "VBGROUP 5.0\r\n";
  for (size_t i = 0; i < names.size(); ++i)
    text += std::string(i == 0 ? "StartupProject=" : "Project=") + names[i] + "\\" + names[i] +
            ".vbp\r\n";
  const fs::path group = zazav::test::TestHome() / file;
  zazav::test::WriteFileBytes(group, text);
  return group;
}

// The projects the Project window lists, top to bottom, each as the explorer captions it:
// "Alpha (Alpha.vbp)" as "Alpha[Alpha.vbp]".
std::vector<std::string> ProjectWindowProjects(HostWindow& window) {
  std::vector<std::string> projects;
  QTreeWidget* tree = window.ProjectTree();
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    std::string text = tree->topLevelItem(i)->text(0).toStdString();
    const size_t open = text.find(" (");
    if (open != std::string::npos && text.back() == ')')
      text = text.substr(0, open) + "[" + text.substr(open + 2, text.size() - open - 3) + "]";
    projects.push_back(text);
  }
  return projects;
}

// The project rows of the explorer's outline (its bold rows), top to bottom.
std::vector<std::string> ExplorerProjects(QTableView* grid) {
  QApplication::processEvents();
  std::vector<std::string> projects;
  for (int r = 0; r < grid->model()->rowCount(); ++r) {
    const QModelIndex cell = grid->model()->index(r, 0);
    if (cell.data(Qt::FontRole).value<QFont>().bold())
      projects.push_back(cell.data().toString().toStdString());
  }
  return projects;
}

struct GroupCase {
  const char* name;
  // The projects of the group opened second, in its file's order; a name of the first group
  // opens that project's folder again.
  std::vector<std::string> second;
  // The person works in code: mMain of the first group's start-up project is open when the
  // second group opens, and then mMain of the second's start-up project.
  bool inCode;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.name;
}

class ExplorerWithGroups : public test::HostFixture,
                           public ::testing::WithParamInterface<GroupCase> {
 protected:
  // The person's last run: the host started with no project, the explorer opened by its
  // command, then quit; so the explorer comes back docked.
  void LeaveTheExplorerOpen() {
    std::string error;
    ASSERT_EQ(RegisterLibrary(test::Library().string(), false, &error), vbide::S_OK) << error;
    HostWindow window(vbe);
    ASSERT_TRUE(window.StartUp({}, &error)) << error;
    window.show();
    Turn(window);
    QAction* command = ActionOf(window.ToolBarOf("ZazavUV6"), "Project Explorer");
    ASSERT_TRUE(command);
    command->trigger();
    Turn(window);
    ASSERT_TRUE(window.DockOf(kExplorer) && window.DockOf(kExplorer)->isVisible());
    window.ShutDownAddins();
  }

  // The host idles: its loop turns and the add-in's timers come due.
  static void Idle(HostWindow& window, win::ManualTimerService& timers) {
    Turn(window);
    timers.RunFor(1000);
    Turn(window);
  }

  // The person opens the File menu and clicks Open Project..., each on its own turn of the loop,
  // and picks the file in the file chooser.
  void OpenProjectFromTheFileMenu(HostWindow& window, const fs::path& file) {
    person->AnswerFileDialog(test::Picked(file));
    QMenu* menu = window.MenuOf("File");
    ASSERT_TRUE(menu);
    QAction* open = nullptr;
    for (QAction* a : menu->actions())
      if (QString(a->text()).remove('&') == "Open Project...") open = a;
    ASSERT_TRUE(open);
    test::InTheLoop({[&] { menu->popup(window.mapToGlobal(QPoint(40, 40))); },
                     [&] {
                       ASSERT_TRUE(menu->isVisible());
                       QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                                         menu->actionGeometry(open).center());
                     },
                     [] {}});
  }
};

TEST_P(ExplorerWithGroups, TheExplorerListsTheOpenProjectsInTheProjectWindowsOrder) {
  ASSERT_NO_FATAL_FAILURE(LeaveTheExplorerOpen());
  for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"})
    ProjectNamed(name);
  const fs::path first = GroupOf("First.vbg", {"Alpha", "Beta", "Gamma"});
  const fs::path second = GroupOf("Second.vbg", GetParam().second);

  auto timers = std::make_shared<test::PumpingTimers>();
  win::SetTimerService(timers);
  vbe = vbide::VBE::Create();
  HostWindow window(vbe);
  window.resize(1100, 720);
  std::string error;
  ASSERT_TRUE(window.StartUp(first, &error)) << error;
  window.show();
  Idle(window, *timers);
  QDockWidget* dock = window.DockOf(kExplorer);
  ASSERT_TRUE(dock && dock->isVisible());
  auto* grid = dock->findChild<QTableView*>();
  ASSERT_TRUE(grid);
  ASSERT_EQ(ProjectWindowProjects(window),
            (std::vector<std::string>{"Alpha[Alpha.vbp]", "Beta[Beta.vbp]", "Gamma[Gamma.vbp]"}));
  EXPECT_EQ(ExplorerProjects(grid), ProjectWindowProjects(window));

  if (GetParam().inCode) {
    ASSERT_TRUE(window.OpenCode(vbe->VBProjects()->Item("Alpha")->VBComponents()->Item("mMain")));
    Idle(window, *timers);
  }

  ASSERT_NO_FATAL_FAILURE(OpenProjectFromTheFileMenu(window, second));
  ASSERT_EQ(person->EventsOfKind("FileDialog").size(), 1u);
  if (GetParam().inCode) {
    Turn(window);
    ASSERT_TRUE(window.OpenCode(vbe->ActiveVBProject()->VBComponents()->Item("mMain")));
  }
  Idle(window, *timers);
  std::vector<std::string> expected;
  for (const std::string& name : GetParam().second)
    expected.push_back(name + "[" + name + ".vbp]");
  ASSERT_EQ(ProjectWindowProjects(window), expected);
  EXPECT_EQ(ExplorerProjects(grid), expected);

  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  window.ShutDownAddins();
}

const GroupCase kGroupCases[] = {
    {"OfOtherProjects", {"Delta", "Epsilon", "Zeta"}, false},
    {"OfOtherProjectsWhileInCode", {"Delta", "Epsilon", "Zeta"}, true},
    {"SharingProjectsAtOtherPlaces", {"Delta", "Gamma", "Alpha"}, false},
    {"SharingProjectsAtOtherPlacesWhileInCode", {"Delta", "Gamma", "Alpha"}, true},
};

INSTANTIATE_TEST_SUITE_P(Groups, ExplorerWithGroups, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
