// The explorer's model built from the IDE stand-in, and kept in step with it by reconciliation.

#include "explorer/project_explorer_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer_fixture.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/error_handler.h"
#include "test_support.h"

namespace zazav::test {
namespace {

// The model as text: "Name: type/Component(procedures) ..." per project, " | " between projects.
// A procedure shows its name and, in brackets, its kinds with body line and line count.
std::string Dump(const std::shared_ptr<cProjecteses>& root, bool withLines = false) {
  // A missing model prints "(none)", while a model with no projects prints an empty string, so a
  // test can tell a released model from an empty one.
  if (!root) return "(none)";
  std::string out;
  for (const auto& p : root->NewEnum()) {
    if (!out.empty()) out += " | ";
    // A saved project's name carries its file in brackets, as in "Alpha[Alpha.vbp]"; a project
    // never saved shows its bare name.
    out += p->Name() + ":";
    for (const auto& t : p->NewEnum()) {
      for (const auto& c : t->NewEnum()) {
        // Components are printed inside their type group, with the group's type number before the
        // slash, as in "5/Form1(".
        out += " " + std::to_string(t->TypeComponent()) + "/" + c->Name() + "(";
        bool first = true;
        for (const auto& n : c->NewEnum()) {
          if (!first) out += ",";
          first = false;
          out += n->Name();
          // Without withLines only the procedure names show, as in "Module1(Value,Run)".
          if (!withLines) continue;
          out += "[";
          for (const auto& k : n->NewEnum())
            out += std::to_string(k->vbext()) + ":" + std::to_string(k->ProcBodyLine()) + "+" +
                   std::to_string(k->ProcCountLines()) + ";";
          out += "]";
        }
        out += ")";
      }
      // A type group left with no components prints "type/-", as in "5/-" once Form1 is removed,
      // which shows that the group itself stays in the model.
      if (t->Count() == 0) out += " " + std::to_string(t->TypeComponent()) + "/-";
    }
  }
  return out;
}

// Records every percentage the core reports through ProgressSink, so a test can compare the whole
// sequence of a build.
class Explorer : public udProjectExplorerCore {
 public:
  Explorer() {
    ProgressSink = [this](int16_t percent) { progress.push_back(percent); };
  }
  std::vector<int16_t> progress;
};

class ExplorerCoreTest : public ExplorerTest {
 public:  // the table's cases change the IDE through the fixture
  void SetUp() override {
    ExplorerTest::SetUp();
    vbe = vbide::VBE::Create();
    explorer.VBInstance(vbe);
  }
  void TearDown() override {
    explorer.ReleaseModel();
    vbe.reset();
    ExplorerTest::TearDown();
  }

  // Names need not be unique; some tests add two projects called "Draft" or "Project1".
  std::shared_ptr<vbide::VBProject> Project(
      const std::string& name, vbide::vbext_ProjectType type = vbide::vbext_pt_StandardExe) {
    auto p = vbe->VBProjects()->Add(type);
    p->SetName(name);
    return p;
  }
  std::shared_ptr<vbide::VBComponent> Component(const std::shared_ptr<vbide::VBProject>& p,
                                                vbide::vbext_ComponentType type,
                                                const std::string& name,
                                                const std::string& code = "") {
    auto c = p->VBComponents()->Add(type);
    c->SetName(name);
    if (!code.empty()) c->CodeModule()->InsertLines(1, code);
    return c;
  }
  // Saves the project as <folder>/<file>, in a folder of its own below the test's.
  void SaveAs(const std::shared_ptr<vbide::VBProject>& p, const std::string& folder,
              const std::string& file) {
    // Each project gets its own folder, so two files of one name, such as Project1.vbp in "a" and
    // in "b", can exist side by side.
    std::filesystem::create_directories(dir.path() / folder);
    p->SaveAs(dir.path() / folder / file);
  }
  // Builds the model anew and prints it without line numbers.
  std::string Built() {
    explorer.ProjectTree();
    return Dump(explorer.Projects());
  }

  // Holds the saved project files; ReconciliationTable empties it before each case.
  TempDir dir;
  std::shared_ptr<vbide::VBE> vbe;
  Explorer explorer;
};

// ---- the build ----

TEST_F(ExplorerCoreTest, BuildReadsProjectsComponentsAndProcedures) {
  auto alpha = Project("Alpha");
  Component(alpha, vbide::vbext_ct_StdModule, "Module1",
            "Option Explicit\r\n"
            "Public Property Get Value() As Long\r\n"  // 2: Get before Let in the code
            "End Property\r\n"
            "Public Property Let Value(ByVal v As Long)\r\n"  // 4
            "End Property\r\n"
            "Sub Run()\r\n"  // 6
            "  x = 1\r\n"
            "End Sub\r\n");
  // A module with declarations only has no procedures and prints "()", though its line count, 2,
  // is still read.
  Component(alpha, vbide::vbext_ct_StdModule, "Declarations", "Option Explicit\r\nDim x\r\n");
  auto form = Component(alpha, vbide::vbext_ct_VBForm, "Form1");
  // Command1_Click names a control on the form and is expected with kind 99, while Helper_Do names
  // no control and keeps kind 0.
  form->Designer()->VBControls()->Add("VB.CommandButton");  // Command1
  form->CodeModule()->InsertLines(1,
                                  "Private Sub Command1_Click()\r\nEnd Sub\r\n"
                                  "Private Sub Helper_Do()\r\nEnd Sub\r\n");
  // Saving gives the project its bracketed display name and a full file name for lookups.
  SaveAs(alpha, "a", "Alpha.vbp");
  // A project with no components prints just "Empty:", with no type groups.
  Project("Empty");

  explorer.ProjectTree();
  const auto root = explorer.Projects();
  EXPECT_EQ(Dump(root, true),
            "Alpha[Alpha.vbp]: 1/Module1(Value[1:4+2;3:2+2;],Run[0:6+3;]) 1/Declarations() "
            "5/Form1(Command1_Click[99:1+2;],Helper_Do[0:3+2;]) | Empty:");
  // A project entry is looked up by its display name together with its full file name.
  auto entry = root->item("Alpha[Alpha.vbp]", alpha->FileName());
  EXPECT_EQ(entry->VBProjectName(), "Alpha");
  EXPECT_EQ(entry->FullFileName(), alpha->FileName());
  // 133 is the picture that ProjectPicture gives type 0, a standard EXE.
  EXPECT_EQ(entry->IcoProject(), 133);
  EXPECT_EQ(entry->Protection(), 0);
  // item(1) is the type group of standard modules; Module1's eight lines include the Option
  // Explicit line.
  EXPECT_EQ(entry->item(1)->item("Declarations")->CountLines(), 2);
  EXPECT_EQ(entry->item(1)->item("Module1")->CountLines(), 8);
  EXPECT_EQ(entry->item(1)->item("Module1")->Row(), 0);
  // A project that was never saved is looked up with an empty file name.
  EXPECT_EQ(root->item("Empty", "")->Count(), 0);
  EXPECT_EQ(root->Count(), 2);
  EXPECT_TRUE(MsgBoxes().empty());
}

// Each project reports 0 at its start and i*100/n after its i-th of n components, truncated: Four
// gives 25, 50, 75, 100 and Three gives 33, 66, 100.
TEST_F(ExplorerCoreTest, ProgressRunsThroughEachProjectAndEndsAtZero) {
  auto four = Project("Four");
  for (int i = 1; i <= 4; ++i)
    Component(four, vbide::vbext_ct_StdModule, "M" + std::to_string(i));
  Project("None");
  auto three = Project("Three");
  for (int i = 1; i <= 3; ++i)
    Component(three, vbide::vbext_ct_ClassModule, "C" + std::to_string(i));
  explorer.ProjectTree();
  // The project None adds only its 0, and the build ends with a last 0, which PRBsi also reads
  // afterwards.
  EXPECT_EQ(explorer.progress, (std::vector<int16_t>{0, 25, 50, 75, 100, 0, 0, 33, 66, 100, 0}));
  EXPECT_EQ(explorer.PRBsi(), 0);
}

TEST_F(ExplorerCoreTest, TheBuildWithoutAnIdeOrWithoutProjects) {
  // With no project open, the build makes an empty model and reports only its opening 0.
  explorer.ProjectTree();  // no project open: a new, empty model
  ASSERT_TRUE(explorer.Projects());
  EXPECT_EQ(explorer.Projects()->Count(), 0);
  EXPECT_EQ(explorer.progress, std::vector<int16_t>{0});
  Project("Later");
  const auto kept = explorer.Projects();
  // Without an IDE the build changes nothing, not even to pick up the project added since the last
  // build.
  explorer.VBInstance(nullptr);
  explorer.ProjectTree();  // no IDE: the model stays
  EXPECT_EQ(explorer.Projects(), kept);
}

TEST_F(ExplorerCoreTest, ProjectPicturesAndHostKinds) {
  struct Picture {
    int32_t type;
    int32_t picture;
  } pictures[] = {{0, 133}, {1, 132}, {2, 131}, {3, 130}, {100, 124}};
  for (const Picture& p : pictures)
    EXPECT_EQ(udProjectExplorerCore::ProjectPicture(p.type), p.picture) << p.type;
  struct Host {
    const char* name;
    int32_t kind;
  } hosts[] = {{"EXCEL", 1}, {"MSACCESS", 2}, {"MSPUB", 5},   {"WINWORD", 6}, {"OUTLOOK", 7},
               {"VB6", 0},   {"POWERPNT", 0}, {"FRONTPG", 0}, {"excel", 0},   {"", 0}};
  for (const Host& h : hosts)
    EXPECT_EQ(udProjectExplorerCore::HostKind(h.name), h.kind) << h.name;

  // The relay's host name reaches every type group of every project.
  auto relay = std::make_shared<clsEventCODE>();
  relay->NameGlobalProcesses("EXCEL");
  // The relay's host name, EXCEL, is expected to give every type group the kind 1 that HostKind
  // returns for it.
  explorer.SetTreeVBA(relay);
  auto a = Project("A", vbide::vbext_pt_ActiveXDll);
  Component(a, vbide::vbext_ct_StdModule, "M");
  Component(a, vbide::vbext_ct_ClassModule, "C");
  auto b = Project("B");
  Component(b, vbide::vbext_ct_StdModule, "M");
  explorer.ProjectTree();
  int groups = 0;
  for (const auto& p : explorer.Projects()->NewEnum())
    for (const auto& t : p->NewEnum()) {
      EXPECT_EQ(t->TypeExtendProject(), 1);
      ++groups;
    }
  // A has two groups (modules and classes) and B has one, so there are three in all.
  EXPECT_EQ(groups, 3);
  // An ActiveX DLL is type 2, which maps to picture 131.
  EXPECT_EQ(explorer.Projects()->item("A", "")->IcoProject(), 131);
}

// Projects of one name saved as files of one name in different folders are two projects; two
// never saved under one name share an entry, their components merged.
TEST_F(ExplorerCoreTest, ProjectsAreTellApartByTheirWholeFileName) {
  // Both projects print as "Project1[Project1.vbp]"; only their full file names, in folders a and
  // b, keep them apart.
  auto first = Project("Project1");
  Component(first, vbide::vbext_ct_StdModule, "First");
  SaveAs(first, "a", "Project1.vbp");
  auto second = Project("Project1");
  Component(second, vbide::vbext_ct_StdModule, "Second");
  SaveAs(second, "b", "Project1.vbp");
  auto unsavedA = Project("Draft");
  Component(unsavedA, vbide::vbext_ct_StdModule, "FromA");
  auto unsavedB = Project("Draft", vbide::vbext_pt_ActiveXDll);
  Component(unsavedB, vbide::vbext_ct_StdModule, "FromB");
  EXPECT_EQ(Built(),
            "Project1[Project1.vbp]: 1/First() | Project1[Project1.vbp]: 1/Second() | "
            "Draft: 1/FromA() 1/FromB()");
  // The two drafts share one entry, and its picture comes from the ActiveX DLL draft, the one
  // added second.
  EXPECT_EQ(explorer.Projects()->item("Draft", "")->IcoProject(), 131);  // the last one wins
  // Nothing changed: the reconciliations agree, instead of reading the projects anew each time.
  EXPECT_FALSE(explorer.ConformityAllProject());
  EXPECT_FALSE(explorer.ConformityComponent());
  EXPECT_EQ(Dump(explorer.Projects()),
            "Project1[Project1.vbp]: 1/First() | Project1[Project1.vbp]: 1/Second() | "
            "Draft: 1/FromA() 1/FromB()");
}

TEST_F(ExplorerCoreTest, AProtectedProjectIsListedWithoutItsComponents) {
  auto locked = Project("Locked");
  Component(locked, vbide::vbext_ct_StdModule, "Secret", "Sub Hidden()\r\nEnd Sub\r\n");
  // A locked project is listed with no type groups at all, and its components are never read.
  locked->SetProtection(vbide::vbext_pp_locked);
  auto open = Project("Open");
  Component(open, vbide::vbext_ct_StdModule, "Module1");
  explorer.ProjectTree();
  EXPECT_EQ(Dump(explorer.Projects()), "Locked: | Open: 1/Module1()");
  EXPECT_EQ(explorer.Projects()->item("Locked", "")->Protection(), 1);
  // Locked contributes only its opening 0, since none of its components is read; Open gives 0 and
  // 100, and the build ends with 0.
  EXPECT_EQ(explorer.progress, (std::vector<int16_t>{0, 0, 100, 0}));
  // The locked project's unread components do not count as a change.
  EXPECT_FALSE(explorer.ConformityComponent());
  EXPECT_TRUE(MsgBoxes().empty());
}

// Building a component again adds and overwrites, and never removes.
TEST_F(ExplorerCoreTest, ReadingAComponentAgainKeepsNamesSinceDeleted) {
  auto p = Project("P");
  auto m =
      Component(p, vbide::vbext_ct_StdModule, "M", "Sub A()\r\nEnd Sub\r\nSub B()\r\nEnd Sub\r\n");
  explorer.ProjectTree();
  m->CodeModule()->DeleteLines(1, 2);
  m->CodeModule()->InsertLines(1, "Sub C()\r\n\r\nEnd Sub\r\n");
  explorer.ProjectTree_Component("P", "", m);
  EXPECT_EQ(Dump(explorer.Projects(), true), "P: 1/M(A[0:1+2;],B[0:4+2;],C[0:1+3;])");
}

// Entries of a built model that a caller still holds outlive the model, and stay as they were
// while later builds make and drop models of their own.
TEST_F(ExplorerCoreTest, HeldEntriesOutliveTheirModel) {
  auto p = Project("P");
  Component(p, vbide::vbext_ct_StdModule, "M", "Sub A()\r\nEnd Sub\r\nSub B()\r\nEnd Sub\r\n");
  explorer.ProjectTree();
  // Holds one procedure entry past the model that made it.
  auto held = explorer.Projects()->item("P", "")->item(1)->item("M")->item("B");
  explorer.ReleaseModel();
  // Three more models are built and dropped; none of them is expected to touch the held entry.
  for (int i = 0; i < 3; ++i) {
    explorer.ProjectTree();
    explorer.ReleaseModel();
  }
  EXPECT_EQ(held->Name(), "B");
  EXPECT_EQ(held->item(0)->ProcBodyLine(), 3);
  // item with a kind not yet present adds that kind, so the count goes from 1 to 2.
  held->item(3)->ProcCountLines(9);  // and it can still grow
  EXPECT_EQ(held->Count(), 2);
  EXPECT_EQ(held->item(3)->ProcCountLines(), 9);
}

// The model dropped while the build yields: the build ends at its next step, without a report,
// and writes nothing more into the dropped model.
TEST_F(ExplorerCoreTest, TheModelReleasedDuringABuildsYield) {
  auto p = Project("P");
  for (int i = 1; i <= 3; ++i)
    Component(p, vbide::vbext_ct_StdModule, "M" + std::to_string(i));
  Project("Q");
  std::shared_ptr<cProjecteses> dropped;
  size_t progressAtRelease = 0;
  // The Hide handler runs in the first yield.
  win::SetTimer(0, 0, 10, [&](win::HWND, win::UINT, int32_t id, uint32_t) {
    win::KillTimer(0, id);
    dropped = explorer.Projects();
    progressAtRelease = explorer.progress.size();
    explorer.ReleaseModel();
  });
  // The clock is moved on until the timer is due; as the test expects, the timer fires at the
  // build's first yield, after M1 was read.
  clock->Advance(10);
  explorer.ProjectTree();
  EXPECT_FALSE(explorer.Projects());
  ASSERT_TRUE(dropped);
  // The dropped model holds only P with M1; Q and the rest of P were never written into it.
  EXPECT_EQ(Dump(dropped), "P: 1/M1()");
  EXPECT_EQ(explorer.progress.size(), progressAtRelease);
  EXPECT_TRUE(MsgBoxes().empty());
  // A reconciliation that reads a project in stops the same way.
  explorer.ProjectTree();
  Project("R");
  Component(vbe->VBProjects()->Item("R"), vbide::vbext_ct_StdModule, "M1");
  Component(vbe->VBProjects()->Item("R"), vbide::vbext_ct_StdModule, "M2");
  win::SetTimer(0, 0, 10, [&](win::HWND, win::UINT, int32_t id, uint32_t) {
    win::KillTimer(0, id);
    dropped = explorer.Projects();
    explorer.ReleaseModel();
  });
  clock->Advance(10);
  // A reconciliation stopped by the release answers False, and R in the dropped model has only M1.
  EXPECT_FALSE(explorer.ConformityAllProject());
  EXPECT_EQ(Dump(dropped), "P: 1/M1() 1/M2() 1/M3() | Q: | R: 1/M1()");
  EXPECT_TRUE(MsgBoxes().empty());
}

// ---- the reconciliation ----

// Each case changes the IDE stand-in after a build, runs the reconciliations as a project
// refresh does, and compares their answers and the model; a second run then finds nothing.
TEST_F(ExplorerCoreTest, ReconciliationTable) {
  // Each case pairs a change with the answers expected from both reconciliations and the model
  // expected afterwards.
  struct Case {
    const char* name;
    std::function<void(ExplorerCoreTest&)> change;
    bool projects;    // ConformityAllProject's answer
    bool components;  // ConformityComponent's answer
    const char* model;
  };
  using T = ExplorerCoreTest;
  // Reads through t.vbe, so every case looks in the IDE made for that case.
  auto project = [](T& t, const char* name) { return t.vbe->VBProjects()->Item(name); };
  const std::vector<Case> cases = {
      {"nothing changed", [](T&) {}, false, false,
       "Alpha[Alpha.vbp]: 1/Module1(A) 2/Class1() | Beta: 1/Module1(B) 5/Form1()"},
      {"a project saved for the first time",
       [&](T& t) { t.SaveAs(project(t, "Beta"), "b", "Beta.vbp"); }, true, false,
       "Alpha[Alpha.vbp]: 1/Module1(A) 2/Class1() | Beta[Beta.vbp]: 1/Module1(B) 5/Form1()"},
      {"a project saved to a new file",
       [&](T& t) { t.SaveAs(project(t, "Alpha"), "c", "Other.vbp"); }, true, false,
       "Beta: 1/Module1(B) 5/Form1() | Alpha[Other.vbp]: 1/Module1(A) 2/Class1()"},
      {"a project renamed", [&](T& t) { project(t, "Beta")->SetName("Gamma"); }, true, false,
       "Alpha[Alpha.vbp]: 1/Module1(A) 2/Class1() | Gamma: 1/Module1(B) 5/Form1()"},
      {"a project closed", [&](T& t) { t.vbe->VBProjects()->Remove(project(t, "Alpha")); }, true,
       false, "Beta: 1/Module1(B) 5/Form1()"},
      // The IDE lists it after Beta now; its code as the file holds it, without the line added.
      {"a project closed and opened again",
       [&](T& t) {
         auto alpha = project(t, "Alpha");
         auto module = alpha->VBComponents()->Item("Module1");
         module->CodeModule()->InsertLines(1, "Sub Added()\r\nEnd Sub");
         t.vbe->SetSelectedVBComponent(module);
         // The model reads Added here; reopening the file brings back the saved code without it,
         // and the expected model shows only A.
         t.explorer.ConformityActiveComponent();  // the model reads the line added
         t.vbe->VBProjects()->Remove(alpha);
         t.vbe->VBProjects()->AddFromFile(t.dir.path() / "a" / "Alpha.vbp");
       },
       true, false, "Beta: 1/Module1(B) 5/Form1() | Alpha[Alpha.vbp]: 1/Module1(A) 2/Class1()"},
      {"a project opened",
       [](T& t) {
         auto p = t.Project("Delta");
         t.Component(p, vbide::vbext_ct_StdModule, "Module1", "Sub D()\r\nEnd Sub\r\n");
       },
       true, false,
       "Alpha[Alpha.vbp]: 1/Module1(A) 2/Class1() | Beta: 1/Module1(B) 5/Form1() | Delta: "
       "1/Module1(D)"},
      {"a component added",
       [&](T& t) {
         t.Component(project(t, "Beta"), vbide::vbext_ct_StdModule, "Module2",
                     "Sub E()\r\nEnd Sub\r\n");
       },
       false, true,
       "Alpha[Alpha.vbp]: 1/Module1(A) 2/Class1() | Beta: 1/Module1(B) 1/Module2(E) 5/Form1()"},
      {"a component removed",
       [&](T& t) {
         // Removing Form1 empties its group, which stays as "5/-".
         auto p = project(t, "Beta");
         p->VBComponents()->Remove(p->VBComponents()->Item("Form1"));
       },
       false, true, "Alpha[Alpha.vbp]: 1/Module1(A) 2/Class1() | Beta: 1/Module1(B) 5/-"},
      {"a component renamed only in letter case",
       [&](T& t) { project(t, "Alpha")->VBComponents()->Item("Class1")->SetName("CLASS1"); }, false,
       true, "Alpha[Alpha.vbp]: 1/Module1(A) 2/CLASS1() | Beta: 1/Module1(B) 5/Form1()"},
      {"a component added to a project that had lost all its components",
       [&](T& t) {
         auto p = project(t, "Beta");
         // The components are copied out first, so the loop does not iterate the collection it
         // removes from.
         for (const auto& c : std::vector<std::shared_ptr<vbide::VBComponent>>(
                  p->VBComponents()->begin(), p->VBComponents()->end()))
           p->VBComponents()->Remove(c);
         // The groups 1/- and 5/- stay in the model, and a class module added later opens a new
         // group at the end, "2/Fresh()".
         t.explorer.ConformityComponent();  // the model loses them all first
         t.Component(p, vbide::vbext_ct_ClassModule, "Fresh");
       },
       false, true, "Alpha[Alpha.vbp]: 1/Module1(A) 2/Class1() | Beta: 1/- 5/- 2/Fresh()"},
      {"a project protected",
       [&](T& t) { project(t, "Alpha")->SetProtection(vbide::vbext_pp_locked); }, false, true,
       "Alpha[Alpha.vbp]: 1/- 2/- | Beta: 1/Module1(B) 5/Form1()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh IDE: Alpha saved, Beta never saved; no file of an earlier case stands in the way.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove_all(e.path());
    vbe = vbide::VBE::Create();
    explorer.VBInstance(vbe);
    auto alpha = Project("Alpha");
    Component(alpha, vbide::vbext_ct_StdModule, "Module1", "Sub A()\r\nEnd Sub\r\n");
    Component(alpha, vbide::vbext_ct_ClassModule, "Class1");
    SaveAs(alpha, "a", "Alpha.vbp");
    auto beta = Project("Beta");
    Component(beta, vbide::vbext_ct_StdModule, "Module1", "Sub B()\r\nEnd Sub\r\n");
    Component(beta, vbide::vbext_ct_VBForm, "Form1");
    explorer.ProjectTree();

    // Projects are reconciled before components, as a project refresh does.
    c.change(*this);
    EXPECT_EQ(explorer.ConformityAllProject(), c.projects);
    EXPECT_EQ(explorer.ConformityComponent(), c.components);
    EXPECT_EQ(Dump(explorer.Projects()), c.model);
    // A second run finds nothing more and leaves the model as the first run did.
    EXPECT_FALSE(explorer.ConformityAllProject());
    EXPECT_FALSE(explorer.ConformityComponent());
    EXPECT_EQ(Dump(explorer.Projects()), c.model);
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(ExplorerCoreTest, AnEmptyModelReadsEveryOpenProject) {
  // Leaves an empty model, so both projects added next are new to the reconciliation.
  explorer.ProjectTree();  // no project yet
  Project("One");
  Project("Two");
  EXPECT_TRUE(explorer.ConformityAllProject());
  EXPECT_EQ(Dump(explorer.Projects()), "One: | Two:");
  explorer.ProjectTree();
  vbe->VBProjects()->Remove(vbe->VBProjects()->Item("One"));
  vbe->VBProjects()->Remove(vbe->VBProjects()->Item("Two"));
  // Every project closed: the model is emptied and prints nothing.
  EXPECT_TRUE(explorer.ConformityAllProject());
  EXPECT_EQ(Dump(explorer.Projects()), "");
  EXPECT_TRUE(explorer.ConformityAllProject());  // an empty model answers True, also now
}

// The rows kept by the outline stay on what no step touched; what is new has row 0.
TEST_F(ExplorerCoreTest, ReconciliationLeavesUntouchedEntriesAsTheyWere) {
  auto p = Project("P");
  Component(p, vbide::vbext_ct_StdModule, "Kept");
  explorer.ProjectTree();
  auto kept = explorer.Projects()->item("P", "")->item(1)->item("Kept");
  // Stands in for a row set by the outline.
  kept->Row(7);
  Component(p, vbide::vbext_ct_StdModule, "New");
  EXPECT_TRUE(explorer.ConformityComponent());
  // The component entry is the same object after the reconciliation, so its row is kept.
  EXPECT_EQ(explorer.Projects()->item("P", "")->item(1)->item("Kept"), kept);
  EXPECT_EQ(kept->Row(), 7);
  EXPECT_EQ(explorer.Projects()->item("P", "")->item(1)->item("New")->Row(), 0);
}

TEST_F(ExplorerCoreTest, TheSelectedComponentIsReadAgainEveryTime) {
  auto p = Project("P");
  auto m =
      Component(p, vbide::vbext_ct_StdModule, "M", "Sub A()\r\nEnd Sub\r\nSub B()\r\nEnd Sub\r\n");
  explorer.ProjectTree();
  vbe->SetActiveVBProject(p);
  vbe->SetSelectedVBComponent(m);
  // The active component is read again even when nothing changed, so the answer is True.
  EXPECT_TRUE(explorer.ConformityActiveComponent());
  EXPECT_EQ(Dump(explorer.Projects()), "P: 1/M(A,B)");
  // A procedure renamed keeps the line count: it is caught all the same.
  m->CodeModule()->ReplaceLine(1, "Sub A2()");
  m->CodeModule()->InsertLines(5, "Sub C()\r\nEnd Sub");
  m->CodeModule()->DeleteLines(3, 2);
  EXPECT_TRUE(explorer.ConformityActiveComponent());
  // Unlike ProjectTree_Component, this reading drops A and B, which are gone from the code.
  EXPECT_EQ(Dump(explorer.Projects(), true), "P: 1/M(A2[0:1+2;],C[0:3+2;])");
  EXPECT_TRUE(explorer.ConformityActiveComponent());
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(ExplorerCoreTest, LookupsOfFileNamesAndComponents) {
  auto saved = Project("Saved");
  Component(saved, vbide::vbext_ct_StdModule, "Module1");
  SaveAs(saved, "s", "Saved.vbp");
  auto draft1 = Project("Draft");
  Component(draft1, vbide::vbext_ct_StdModule, "OnlyInFirst");
  auto draft2 = Project("Draft");
  Component(draft2, vbide::vbext_ct_StdModule, "OnlyInSecond");
  auto locked = Project("Locked");
  Component(locked, vbide::vbext_ct_StdModule, "Module1");
  locked->SetProtection(vbide::vbext_pp_locked);
  explorer.ProjectTree();

  // An unsaved project, like a null one, has an empty file name.
  EXPECT_EQ(explorer.FileNameProject(draft1), "");
  EXPECT_EQ(explorer.FileNameProject(saved), saved->FileName());
  EXPECT_EQ(explorer.FileNameProject(nullptr), "");
  // Names match without regard to letter case, but the file name must match too, so an empty one
  // misses the saved project.
  EXPECT_TRUE(explorer.FindProjectConponent("SAVED", "module1", saved->FileName()));
  EXPECT_FALSE(explorer.FindProjectConponent("Saved", "Module2", saved->FileName()));
  EXPECT_FALSE(explorer.FindProjectConponent("Saved", "Module1", ""));
  // Two drafts of one name: a component of either is found.
  EXPECT_TRUE(explorer.FindProjectConponent("Draft", "OnlyInFirst", ""));
  EXPECT_TRUE(explorer.FindProjectConponent("Draft", "OnlyInSecond", ""));
  // The locked project's components were never read, so none of them is found.
  EXPECT_FALSE(explorer.FindProjectConponent("Locked", "Module1", ""));
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(ExplorerCoreTest, ConformityProjectTreeReadsTheActiveComponentWhenItsLinesChanged) {
  auto p = Project("P");
  auto m = Component(p, vbide::vbext_ct_StdModule, "M", "Sub A()\r\nEnd Sub\r\n");
  explorer.ProjectTree();
  m->CodeModule()->CodePane()->Show();
  vbe->SetActiveVBProject(p);
  vbe->SetSelectedVBComponent(m);
  // Nothing changed yet, so the answer is False.
  EXPECT_FALSE(explorer.ConformityProjectTree());
  // Adding B changes the module's line count, which makes the active component be read again.
  m->CodeModule()->InsertLines(3, "Sub B()\r\nEnd Sub\r\n");
  EXPECT_TRUE(explorer.ConformityProjectTree());
  EXPECT_EQ(Dump(explorer.Projects()), "P: 1/M(A,B)");
  EXPECT_TRUE(MsgBoxes().empty());
}

}  // namespace
}  // namespace zazav::test
