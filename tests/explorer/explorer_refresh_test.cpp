// The explorer kept in step through the real refresh path: a gate, the relay's timer, then the
// Tree event. Projects renamed or saved as, code windows of one project clicked while another is
// active, empty modules, and refreshes put off while another one is in progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "explorer/ud_project_explorer.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "ud_project_explorer_fixture.h"

namespace zazav::test {
namespace {

class ExplorerRefreshTest : public ExplorerDocTest {
 protected:
  // Runs the timers until none is pending, as an idle IDE would.
  void Settle() {
    for (int i = 0; i < 100 && clock->PendingTimers() > 0; ++i)
      clock->RunFor(250);
  }
  void ProjectRefresh() {
    RefreshGate(*relay, RefreshKind::Project);
    Settle();
  }
  // A click in the active code window.
  void CodeRefresh() {
    RefreshGate(*relay, RefreshKind::Code);
    Settle();
  }
  // A saved project of one module, opened as File > Add Project does; it becomes active.
  std::shared_ptr<vbide::VBProject> OpenSaved(const std::string& name, const std::string& module) {
    const std::filesystem::path folder = dir.path() / name;
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder / (module + ".bas"),
                   "Attribute VB_Name = \"" + module + "\"\r\nPublic Sub Main()\r\nEnd Sub\r\n");
    WriteFileBytes(folder / (name + ".vbp"), "Type=Exe\r\nModule=" + module + "; " + module +
                                                 ".bas\r\nName=\"" + name + "\"\r\n");
    return vbe->OpenProject(folder / (name + ".vbp"));
  }
  // The texts of the rows at an outline level, top to bottom.
  std::vector<std::string> TextsAtLevel(int level) const {
    std::vector<std::string> texts;
    for (const OutlineRow& r : Outline())
      if (r.level == level) texts.push_back(r.text);
    return texts;
  }
  std::string CurrentText() const {
    const int32_t row = doc->fgTree.Row();
    return row >= 0 && row < doc->fgTree.Rows() ? doc->fgTree.TextMatrix(row, 0) : "(none)";
  }
};

// A project given a new name, or saved to a file for the first time, opens no window: the next
// refresh is a click in a code window. The outline then shows the project once, under its new
// name, and a project refresh afterwards keeps it there.
TEST_F(ExplorerRefreshTest, ARenamedOrSavedProjectShowsOnceUnderItsNewName) {
  struct Case {
    const char* name;
    const char* component;  // clicked after the change
    const char* before;
    const char* after;
  } cases[] = {
      {"rename", "Module1", "Golden[Golden.vbp]", "Renamed[Golden.vbp]"},
      {"save as", "Tools", "Scratch", "Scratch[Scratch.vbp]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    OpenTestProjects();
    Show();
    const std::string how = c.name;
    if (how == "rename") {
      golden->SetName("Renamed");
    } else {
      std::filesystem::create_directories(dir.path() / "Scratch");
      scratch->SaveAs(dir.path() / "Scratch" / "Scratch.vbp");
      vbe->SetActiveVBProject(scratch);
    }
    CaretAt(c.component, 1);
    CodeRefresh();
    const std::vector<std::string> projects = TextsAtLevel(0);
    EXPECT_EQ(std::count(projects.begin(), projects.end(), c.after), 1);
    EXPECT_EQ(std::count(projects.begin(), projects.end(), c.before), 0);
    const std::vector<std::string> components = TextsAtLevel(2);
    EXPECT_EQ(std::count(components.begin(), components.end(), c.component), 1);
    ProjectRefresh();
    EXPECT_EQ(TextsAtLevel(0).size(), 2u);
    EXPECT_GE(RowOf(c.after), 0);
    EXPECT_EQ(CurrentText(), c.component);
    EXPECT_TRUE(MsgBoxes().empty());
  }
}

// A model that holds an entry under the key an open project has now (left there by an earlier
// lookup) keeps it through the project reconciliation, filled from the IDE.
TEST_F(ExplorerRefreshTest, AProjectRefreshNeverRemovesAnOpenProject) {
  OpenTestProjects();
  Show();
  golden->SetName("Renamed");
  doc->Projects()->item("Renamed[Golden.vbp]", goldenFile);  // an empty entry under the new key
  EXPECT_TRUE(doc->ConformityAllProject());
  auto entry = doc->Projects()->Find(ProjectKey("Renamed[Golden.vbp]", goldenFile));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->VBProjectName(), "Renamed");
  EXPECT_FALSE(doc->Projects()->Find(ProjectKey("Golden[Golden.vbp]", goldenFile)));
  EXPECT_EQ(doc->Projects()->Count(), 2);
  EXPECT_TRUE(MsgBoxes().empty());
}

// Module1's code window of Golden is clicked again after another project was opened: the IDE
// makes Golden active again, and Module1 shows only under Golden.
TEST_F(ExplorerRefreshTest, AComponentShowsOnlyUnderItsOwnProject) {
  OpenTestProjects();
  auto module1 = golden->VBComponents()->Item("Module1");
  auto pane = module1->CodeModule()->CodePane();
  pane->Show();
  Show();
  auto other = OpenSaved("Other", "Main1");
  EXPECT_EQ(vbe->ActiveVBProject()->Name(), "Other");
  EXPECT_FALSE(vbe->SelectedVBComponent());  // Golden's Module1 is no component of Other
  pane->Window()->SetFocus();
  EXPECT_EQ(vbe->SelectedVBComponent(), module1);
  EXPECT_EQ(vbe->ActiveVBProject()->Name(), "Golden");
  CodeRefresh();
  ProjectRefresh();
  const std::vector<std::string> components = TextsAtLevel(2);
  EXPECT_EQ(std::count(components.begin(), components.end(), "Module1"), 1);
  const int32_t row = RowOf("Module1");
  ASSERT_GE(row, 0);
  EXPECT_EQ(Outline()[static_cast<size_t>(row)].key, "Golden\r\n" + goldenFile + "\r\nModule1");
  EXPECT_EQ(CurrentText(), "Module1");
  EXPECT_TRUE(MsgBoxes().empty());
}

// The stand-in keeps the selected component within the active project whichever way either
// changes.
TEST_F(ExplorerRefreshTest, TheSelectedComponentBelongsToTheActiveProject) {
  OpenTestProjects();
  auto module1 = golden->VBComponents()->Item("Module1");
  auto tools = scratch->VBComponents()->Item("Tools");
  const auto activeName = [&] { return vbe->ActiveVBProject()->Name(); };
  vbe->SetActiveVBProject(scratch);
  EXPECT_FALSE(vbe->SelectedVBComponent());
  vbe->SetSelectedVBComponent(module1);
  EXPECT_EQ(activeName(), "Golden");
  vbe->SetSelectedVBComponent(tools);
  EXPECT_EQ(activeName(), "Scratch");
  // Another project made active, then the component chosen again: its project is active again.
  vbe->SetSelectedVBComponent(module1);
  vbe->SetActiveVBProject(scratch);
  vbe->SetSelectedVBComponent(module1);
  EXPECT_EQ(activeName(), "Golden");
  EXPECT_EQ(vbe->SelectedVBComponent(), module1);
}

// A module of no lines, selected: every way the selection runs picks the module's row, and no
// message is shown.
TEST_F(ExplorerRefreshTest, AnEmptyModuleIsSelectedSilently) {
  OpenTestProjects();
  Show();
  auto added = golden->VBComponents()->Add(vbide::vbext_ct_StdModule);
  ASSERT_EQ(added->CodeModule()->CountOfLines(), 0);
  const std::string name = added->Name();
  CaretAt(name, 1);
  ProjectRefresh();
  EXPECT_EQ(CurrentText(), name);
  const struct {
    const char* how;
    std::function<void()> run;
  } ways[] = {
      {"code refresh", [&] { CodeRefresh(); }},
      {"Refresh button", [&] { doc->btnRefresh_Click(); }},
      {"filter button", [&] { doc->btnMethod_Click(); }},
      {"Show", [&] { doc->UserDocument_Show(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    doc->fgTree.SetRow(0);
    w.run();
    EXPECT_EQ(CurrentText(), name);
    EXPECT_TRUE(MsgBoxes().empty());
  }
}

// A code refresh's Tree arrives during the yield of the Refresh button's build and is held; a
// class added meanwhile asks for a project refresh, which has to wait for the code refresh. It
// runs once the held handler has armed the flags again, and the class shows.
TEST_F(ExplorerRefreshTest, APostponedProjectRefreshRunsOnceTheFlagsAreArmed) {
  OpenTestProjects();
  Show();
  CaretAt("Module1", 1);
  ASSERT_TRUE(RefreshGate(*relay, RefreshKind::Code));
  clock->Advance(clsEventCODE::kCodeMs);  // due at the build's first yield
  AtNextYield([this] {
    golden->VBComponents()->Add(vbide::vbext_ct_ClassModule)->SetName("Added");
    EXPECT_FALSE(RefreshGate(*relay, RefreshKind::Project));  // put off: a refresh is pending
  });
  doc->btnRefresh_Click();
  Settle();
  EXPECT_GE(RowOf("Added"), 0);
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  EXPECT_FALSE(relay->Deferred(RefreshKind::Project));
  EXPECT_TRUE(MsgBoxes().empty());
}

// Projects the IDE opens or closes reach the explorer with no window opening: each asks for a
// project refresh. One opened while a project refresh reads in another (in its yield) was not
// among the projects that refresh took: one more refresh after it reads it. While the window is
// hidden, nothing is asked for.
TEST_F(ExplorerRefreshTest, ProjectsOpenedOrClosedAreFollowedAlsoDuringAProjectRefresh) {
  OpenTestProjects();
  Show();
  OpenSaved("First", "Alpha");
  EXPECT_EQ(Flags(*relay), "0 0 1 1");  // a project refresh is pending
  clock->Advance(clsEventCODE::kProjectMs);
  AtNextYield([this] {  // inside that refresh, as it reads First
    OpenSaved("Second", "Beta");
    vbe->VBProjects()->Remove(scratch);
  });
  Settle();
  EXPECT_EQ(TextsAtLevel(0), (std::vector<std::string>{"Golden[Golden.vbp]", "First[First.vbp]",
                                                       "Second[Second.vbp]"}));
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  EXPECT_FALSE(relay->Deferred(RefreshKind::Project));

  doc->UserDocument_Hide();
  OpenSaved("Third", "Gamma");
  vbe->VBProjects()->Remove(golden);
  EXPECT_EQ(clock->PendingTimers(), 0);
  EXPECT_FALSE(relay->Deferred(RefreshKind::Project));
  EXPECT_TRUE(MsgBoxes().empty());
}

// ---- a person at work in the IDE, at random ----

// One project, component or procedure of an outline with what it holds. Projects and the
// components of a folder are compared without their order: the reconciliation appends what it
// reads in, where a full build follows the IDE's order.
struct Node {
  OutlineRow row;
  std::vector<Node> children;
  bool operator==(const Node&) const = default;
  bool operator<(const Node& other) const { return row.key < other.row.key; }
};

void PrintTo(const Node& node, std::ostream* os) {
  *os << node.row.text;
}

std::vector<Node> Tree(const std::vector<OutlineRow>& rows, size_t& at, int level) {
  std::vector<Node> nodes;
  while (at < rows.size() && rows[at].level == level) {
    Node node{rows[at++], {}};
    node.children = Tree(rows, at, level + 1);
    nodes.push_back(std::move(node));
  }
  if (level == 0 || level == 2) std::sort(nodes.begin(), nodes.end());
  return nodes;
}

std::vector<Node> Canonical(const std::vector<OutlineRow>& rows) {
  size_t at = 0;
  std::vector<Node> tree = Tree(rows, at, 0);
  EXPECT_EQ(at, rows.size()) << "an outline row out of its level";
  return tree;
}

std::string Describe(const std::vector<OutlineRow>& rows) {
  std::string text;
  for (const OutlineRow& r : rows)
    text += std::string(static_cast<size_t>(r.level) * 2, ' ') + r.text + "\n";
  return text;
}

class ExplorerModelTest : public ExplorerRefreshTest {
 protected:
  using Gates = std::vector<RefreshKind>;

  // The outline a window shown now would build.
  std::vector<OutlineRow> FullBuild() {
    udProjectExplorer fresh;
    fresh.UserDocument_Initialize();
    fresh.VBInstance(vbe);
    fresh.ProjectTree();
    fresh.LoadTree();
    return OutlineOf(fresh);
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool Chance(int percent) { return Pick(100) < percent; }
  std::string Unique(const char* stem) { return stem + std::to_string(++counter); }

  std::vector<std::shared_ptr<vbide::VBProject>> Projects() const {
    return {vbe->VBProjects()->begin(), vbe->VBProjects()->end()};
  }
  std::vector<std::shared_ptr<vbide::VBComponent>> Components(
      const std::shared_ptr<vbide::VBProject>& project, bool modulesOnly = false) const {
    std::vector<std::shared_ptr<vbide::VBComponent>> out;
    for (const auto& c : *project->VBComponents()) {
      const auto type = c->Type();
      if (modulesOnly && type != vbide::vbext_ct_StdModule && type != vbide::vbext_ct_ClassModule)
        continue;
      if (c->CodeModule()) out.push_back(c);
    }
    return out;
  }
  std::vector<std::shared_ptr<vbide::VBComponent>> AllComponents(bool modulesOnly = false) const {
    std::vector<std::shared_ptr<vbide::VBComponent>> out;
    for (const auto& p : Projects())
      for (const auto& c : Components(p, modulesOnly))
        out.push_back(c);
    return out;
  }
  // A click in the component's code window, the caret on a line of its code.
  void ClickIn(const std::shared_ptr<vbide::VBComponent>& component) {
    const int32_t lines = component->CodeModule()->CountOfLines();
    const int32_t line = lines > 0 ? 1 + Pick(lines) : 1;
    auto pane = component->CodeModule()->CodePane();
    pane->SetSelection(line, 1, line, 1);
    pane->Show();
  }
  // The lines at which the procedures this person wrote begin.
  std::vector<int32_t> OwnProcedures(const std::shared_ptr<vbide::VBComponent>& component) {
    std::vector<int32_t> lines;
    auto module = component->CodeModule();
    for (int32_t l = 1; l < module->CountOfLines(); ++l)
      if (module->Lines(l, 1).rfind("Public Sub Proc", 0) == 0 &&
          module->Lines(l + 1, 1) == "End Sub")
        lines.push_back(l);
    return lines;
  }
  // After a project-level change: a click in a code window of the project, or a new module in
  // it when it has none.
  Gates ClickInto(const std::shared_ptr<vbide::VBProject>& project) {
    auto components = Components(project);
    if (components.empty()) return AddComponent(project);
    ClickIn(components[static_cast<size_t>(Pick(static_cast<int>(components.size())))]);
    return {RefreshKind::Code};
  }
  Gates AddComponent(const std::shared_ptr<vbide::VBProject>& project) {
    auto added = project->VBComponents()->Add(Chance(50) ? vbide::vbext_ct_StdModule
                                                         : vbide::vbext_ct_ClassModule);
    added->SetName(Unique("Part"));
    if (Chance(50))
      added->CodeModule()->InsertLines(1, "Public Sub " + Unique("Proc") + "()\r\nEnd Sub");
    ClickIn(added);  // its code window opens
    return {RefreshKind::Project, RefreshKind::Code};
  }

  // Makes one change as a person does and answers the refreshes the IDE's windows ask for,
  // in order.
  Gates Act(std::string& what) {
    auto projects = Projects();
    auto project = projects[static_cast<size_t>(Pick(static_cast<int>(projects.size())))];
    auto components = AllComponents();
    auto modules = AllComponents(true);
    switch (Pick(12)) {
      case 0: {
        const std::string name = Unique("Saved");
        what = "open saved project " + name;
        auto opened = OpenSaved(name, Unique("Main"));
        ClickIn(Components(opened).front());
        return {RefreshKind::Project, RefreshKind::Code};
      }
      case 1: {
        auto added = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
        what = "new project " + added->Name();
        return AddComponent(added);
      }
      case 2:
        if (projects.size() < 2) break;
        what = "close project " + project->Name();
        vbe->VBProjects()->Remove(project);
        return {RefreshKind::Project};
      case 3: {
        const std::string name = Unique("Renamed");
        what = "rename project " + project->Name() + " to " + name;
        project->SetName(name);
        return ClickInto(project);
      }
      case 4: {
        const std::filesystem::path folder = dir.path() / Unique("SavedAs");
        std::filesystem::create_directories(folder);
        what = "save project " + project->Name() + " as " + folder.filename().string();
        project->SaveAs(folder / (project->Name() + ".vbp"));
        return ClickInto(project);
      }
      case 5:
        what = "add a component to " + project->Name();
        return AddComponent(project);
      case 6: {
        if (components.empty()) break;
        auto c = components[static_cast<size_t>(Pick(static_cast<int>(components.size())))];
        const std::string name = Unique("Named");
        what = "rename component " + c->Name() + " to " + name;
        c->SetName(name);
        ClickIn(c);  // selected in the project window for its Name property, then clicked
        return {RefreshKind::Code};
      }
      case 7: {
        if (components.empty()) break;
        auto c = components[static_cast<size_t>(Pick(static_cast<int>(components.size())))];
        what = "remove component " + c->Name();
        c->Collection()->Remove(c);
        return {RefreshKind::Project};
      }
      case 8: {
        if (components.empty()) break;
        auto c = components[static_cast<size_t>(Pick(static_cast<int>(components.size())))];
        const std::string name = Unique("Proc");
        what = "add procedure " + name + " to " + c->Name();
        auto module = c->CodeModule();
        module->InsertLines(module->CountOfLines() + 1, "Public Sub " + name + "()\r\nEnd Sub");
        ClickIn(c);
        return {RefreshKind::Code};
      }
      case 9: {
        if (components.empty()) break;
        auto c = components[static_cast<size_t>(Pick(static_cast<int>(components.size())))];
        const auto own = OwnProcedures(c);
        if (own.empty()) break;
        const int32_t line = own[static_cast<size_t>(Pick(static_cast<int>(own.size())))];
        if (Chance(50)) {
          const std::string name = Unique("Proc");
          what = "rename a procedure of " + c->Name() + " to " + name;
          c->CodeModule()->ReplaceLine(line, "Public Sub " + name + "()");
        } else {
          what = "remove a procedure of " + c->Name();
          c->CodeModule()->DeleteLines(line, 2);
        }
        ClickIn(c);
        return {RefreshKind::Code};
      }
      case 10: {
        if (modules.empty()) break;
        auto c = modules[static_cast<size_t>(Pick(static_cast<int>(modules.size())))];
        what = "empty module " + c->Name();
        if (const int32_t lines = c->CodeModule()->CountOfLines(); lines > 0)
          c->CodeModule()->DeleteLines(1, lines);
        ClickIn(c);
        return {RefreshKind::Code};
      }
      default:
        break;
    }
    if (components.empty()) return AddComponent(project);
    auto c = components[static_cast<size_t>(Pick(static_cast<int>(components.size())))];
    what = "switch to the code window of " + c->Name() + " in " + c->Collection()->Parent()->Name();
    ClickIn(c);
    return {RefreshKind::Code};
  }

  // The refreshes asked for, as the hooks run their gates, with a little time between them.
  void RunGates(const Gates& gates) {
    for (size_t i = 0; i < gates.size(); ++i) {
      if (i > 0)
        clock->RunFor(std::array<int64_t, 4>{0, 50, 150, 300}[static_cast<size_t>(Pick(4))]);
      RefreshGate(*relay, gates[i]);
    }
  }

  void Check(const std::string& step) {
    SCOPED_TRACE(step);
    const std::vector<OutlineRow> shown = Outline(), built = FullBuild();
    EXPECT_EQ(Canonical(shown), Canonical(built)) << "shown:\n"
                                                  << Describe(shown) << "a full build:\n"
                                                  << Describe(built);
    std::set<std::string> projects, components;
    for (const OutlineRow& r : shown) {
      if (r.level == 0) {
        EXPECT_TRUE(projects.insert(r.text).second) << "twice: " << r.text;
      }
      if (r.level == 2) {
        EXPECT_TRUE(components.insert(r.key).second) << "twice: " << r.text;
      }
    }
    EXPECT_TRUE(MsgBoxes().empty());
    EXPECT_EQ(Flags(*relay), "1 1 1 1");
    EXPECT_FALSE(relay->Deferred(RefreshKind::Project));
    EXPECT_FALSE(relay->Deferred(RefreshKind::Code));
  }

  std::mt19937 rng;
  int counter = 0;
};

// Random sequences of what a person does in the IDE, each change followed by the refreshes its
// windows ask for through the gates, the relay's timers and the Tree event. One step in four
// happens inside the Refresh button's build, with a code refresh's timer due there. After every
// step the outline is what a full build shows. ZAZAV_EXPLORER_SEED repeats a run.
TEST_F(ExplorerModelTest, TheOutlineFollowsRandomIdeChanges) {
  uint32_t seed = std::random_device{}();
  if (const char* given = std::getenv("ZAZAV_EXPLORER_SEED"))
    seed = static_cast<uint32_t>(std::stoul(given));
  std::printf("seed %u (ZAZAV_EXPLORER_SEED=%u repeats this run)\n", seed, seed);
  RecordProperty("seed", std::to_string(seed));
  rng.seed(seed);
  OpenTestProjects();
  ClickIn(golden->VBComponents()->Item("Module1"));
  Show();
  for (int step = 1; step <= 150 && !HasFailure(); ++step) {
    std::string what = "?";
    if (Chance(25)) {
      // A click starts a code refresh whose timer is due when the Refresh button's build first
      // yields; the change comes right after it, inside the build.
      RefreshGate(*relay, RefreshKind::Code);
      clock->Advance(clsEventCODE::kCodeMs);
      AtNextYield([&] { RunGates(Act(what)); });
      doc->btnRefresh_Click();
      what += " (inside a build)";
    } else {
      RunGates(Act(what));
    }
    Settle();
    Check("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + what);
  }
}
}  // namespace
}  // namespace zazav::test
