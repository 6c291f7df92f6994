/*
 * Tests the mGlobals component helpers against a scripted IDE. The helpers list a project's
 * components as names joined by '|', check and choose component names, and insert text into a
 * component that they find or add. Each test starts from a fresh VBE whose active project is an
 * empty standard EXE. The error service is installed first. TearDown requires the error handler's
 * call stack to be back at zero, so every helper must leave as many frames as it entered. Add and
 * Names are shorthands over the project's VBComponents collection, and later expectations compare
 * against them.
 */
#include "common/components.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "error_service_env.h"
#include "platform/vb/person.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"
#include "test_support.h"

namespace zazav::mGlobals {
namespace {

class ComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the IDE is built so that gErrorHandler exists for every helper call;
    // TearDown reads it and then resets it.
    test::InstallErrorService();
    vbe = vbide::VBE::Create();
    // This is the only project in the IDE. It is made active because the helpers look only at the
    // active project.
    project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    vbe->SetActiveVBProject(project);
  }
  void TearDown() override {
    // A nonzero count here means some helper returned without leaving a frame it had entered.
    EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
    gErrorHandler.reset();
  }
  // Adds a component of the given type, renames it, and returns it so the test can reach its code
  // module and pane.
  std::shared_ptr<vbide::VBComponent> Add(vbide::vbext_ComponentType type, const char* name) {
    auto c = project->VBComponents()->Add(type);
    c->SetName(name);
    return c;
  }
  // Component names in collection order, the same order the joined lists are expected to follow.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& c : *project->VBComponents())
      names.push_back(c->Name());
    return names;
  }
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::VBProject> project;
};

TEST_F(ComponentsTest, ComponentListsTable) {
  // A project without components.
  for (const auto& c :
       std::vector(project->VBComponents()->begin(), project->VBComponents()->end()))
    project->VBComponents()->Remove(c);
  // The loop above removes components from a copy because Remove shrinks the collection it would
  // otherwise iterate. With no components left, modes 1 and 2 give only their fixed entry, and
  // mode 0 gives an empty string.
  EXPECT_EQ(GetProjectComponent(vbe, 1), "All Modules");
  EXPECT_EQ(GetProjectComponent(vbe, 2), "New Module");
  EXPECT_EQ(GetProjectComponent(vbe, 0), "");
  EXPECT_EQ(GetProjectComponentType(vbe, vbide::vbext_ct_ClassModule), "");

  Add(vbide::vbext_ct_VBForm, "Form1");
  Add(vbide::vbext_ct_StdModule, "Module1");
  Add(vbide::vbext_ct_ClassModule, "cItem");
  Add(vbide::vbext_ct_ClassModule, "cItems");
  // Mode 1 puts "All Modules" first and mode 2 puts "New Module" last. Any other mode, such as 0
  // or 7, gives only the component names joined by '|'.
  struct Case {
    int32_t mode;
    const char* list;
  } cases[] = {
      {1, "All Modules|Form1|Module1|cItem|cItems"},
      {2, "Form1|Module1|cItem|cItems|New Module"},
      {0, "Form1|Module1|cItem|cItems"},
      {7, "Form1|Module1|cItem|cItems"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetProjectComponent(vbe, c.mode), c.list);
  // Filtering by type keeps collection order, so two class modules come out as "cItem|cItems". A
  // type with no components gives an empty string.
  EXPECT_EQ(GetProjectComponentType(vbe, vbide::vbext_ct_ClassModule), "cItem|cItems");
  EXPECT_EQ(GetProjectComponentType(vbe, vbide::vbext_ct_StdModule), "Module1");
  EXPECT_EQ(GetProjectComponentType(vbe, vbide::vbext_ct_UserControl), "");

  // Lookup ignores letter case, so "CITEM" finds cItem. An empty name finds nothing.
  EXPECT_TRUE(CheckComponentName(vbe, "cItem"));
  EXPECT_TRUE(CheckComponentName(vbe, "CITEM"));
  EXPECT_FALSE(CheckComponentName(vbe, "cThing"));
  EXPECT_FALSE(CheckComponentName(vbe, ""));
}

// Without an active project the lists are empty, no name is found, the insert returns without
// adding anything, and the selected name is empty.
TEST_F(ComponentsTest, NoActiveProject) {
  vbe->SetActiveVBProject(nullptr);
  ASSERT_EQ(vbe->ActiveVBProject(), nullptr);
  EXPECT_EQ(GetProjectComponent(vbe, 1), "");
  EXPECT_EQ(GetProjectComponentType(vbe, 1), "");
  EXPECT_FALSE(CheckComponentName(vbe, "Module1"));
  InsertTextActiveVbComponent(vbe, "Module1", "Sub A()\r\nEnd Sub", 1, "", 1, 0);
  EXPECT_EQ(SelectedVBComponentName(vbe), "");
}

// The name is empty until a component is selected. A null VBE also gives an empty name rather than
// failing.
TEST_F(ComponentsTest, SelectedComponent) {
  EXPECT_EQ(SelectedVBComponentName(vbe), "");
  auto c = Add(vbide::vbext_ct_StdModule, "Tools");
  vbe->SetSelectedVBComponent(c);
  EXPECT_EQ(SelectedVBComponentName(vbe), "Tools");
  EXPECT_EQ(SelectedVBComponentName(nullptr), "");
}

TEST_F(ComponentsTest, InsertIntoAnExistingComponentPlacesTheCaret) {
  auto c = Add(vbide::vbext_ct_StdModule, "Module1");
  auto m = c->CodeModule();
  std::string ten;
  for (int i = 1; i <= 10; ++i)
    ten += "' line " + std::to_string(i) + "\r\n";
  m->InsertLines(1, ten);
  ASSERT_EQ(m->CountOfLines(), 10);
  std::string text;
  for (int i = 1; i <= 8; ++i)
    text += "' new " + std::to_string(i) + "\r\n";
  InsertTextActiveVbComponent(vbe, "MODULE1", text, 1, "", 2, 6);  // the name's case differs
  // "MODULE1" matches Module1 despite the case difference, so nothing is added, even though the
  // type argument 2 would add a class module.
  EXPECT_EQ(project->VBComponents()->Count(), 1);
  EXPECT_EQ(m->Lines(11, 1), "' new 1");
  EXPECT_EQ(m->CountOfLines(), 18);
  auto pane = m->CodePane();
  // The last argument 6 puts the caret 6 lines below the first inserted line: 11 + 6 = 17, column
  // 1. That line is also scrolled to the top of the pane.
  EXPECT_EQ(pane->TopLine(), 17);
  int32_t sl, sc, el, ec;
  pane->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(sl, 17);
  EXPECT_EQ(sc, 1);
  EXPECT_EQ(el, 17);
  EXPECT_EQ(ec, 1);
  EXPECT_TRUE(pane->Window()->Visible());
}

TEST_F(ComponentsTest, ModeTwoGoesAfterTheDeclarations) {
  auto c = Add(vbide::vbext_ct_StdModule, "Module1");
  auto m = c->CodeModule();
  m->InsertLines(1, "Sub A()\r\nEnd Sub\r\n");
  ASSERT_EQ(m->CountOfDeclarationLines(), 0);
  InsertTextActiveVbComponent(vbe, "Module1", "Private mX As Long", 2, "", 1, 0);
  EXPECT_EQ(m->Lines(1, 3), "Private mX As Long\r\nSub A()\r\nEnd Sub");

  m->InsertLines(1, "Option Explicit");
  ASSERT_EQ(m->CountOfDeclarationLines(), 2);
  InsertTextActiveVbComponent(vbe, "Module1", "Private mY As Long", 2, "", 1, 0);
  EXPECT_EQ(m->Lines(3, 1), "Private mY As Long");
}

TEST_F(ComponentsTest, NewModuleIsAddedAndNamedOnce) {
  Add(vbide::vbext_ct_StdModule, "Module1");
  InsertTextActiveVbComponent(vbe, "New Module", "Sub A()\r\nEnd Sub", 1, "", 1, 0);
  // "New Module" is a request for a new module. Its blank is dropped, so the module is named
  // NewModule and placed after Module1.
  EXPECT_EQ(GetProjectComponent(vbe, 0), "Module1|NewModule");
  EXPECT_EQ(project->VBComponents()->Item("NewModule")->CodeModule()->Lines(1, 2),
            "Sub A()\r\nEnd Sub");
  // NewModule is taken now: the next one keeps the IDE's default name.
  InsertTextActiveVbComponent(vbe, "New Module", "Sub B()\r\nEnd Sub", 1, "", 1, 0);
  auto names = Names();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_NE(names[2], "NewModule");
  // Item indexes start at 1, so Item(3) is the module added second, which holds Sub B.
  EXPECT_EQ(project->VBComponents()->Item(3)->CodeModule()->Lines(1, 1), "Sub B()");
  // An empty name adds a component of the given type under its default name.
  InsertTextActiveVbComponent(vbe, "", "Option Explicit", 1, "", 2, 0);
  // Type 2 with an empty name added a class module as the fourth component.
  EXPECT_EQ(project->VBComponents()->Item(4)->Type(), vbide::vbext_ct_ClassModule);
}

TEST_F(ComponentsTest, AddVbComponentAddsAndShowsWithoutWriting) {
  auto existing = Add(vbide::vbext_ct_VBForm, "Invoice");
  existing->CodeModule()->InsertLines(1, "' kept");
  // Found, of whatever type; the answer is the component's own name.
  EXPECT_EQ(AddVbComponent(vbe, "invoice", vbide::vbext_ct_ClassModule), "Invoice");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Invoice"}));
  EXPECT_EQ(existing->CodeModule()->Lines(1, existing->CodeModule()->CountOfLines()), "' kept");
  EXPECT_EQ(vbe->ActiveCodePane(), existing->CodeModule()->CodePane());

  // "c Item" loses its blank and becomes "cItem". The new class starts empty, with its pane shown
  // and active.
  EXPECT_EQ(AddVbComponent(vbe, "c Item", vbide::vbext_ct_ClassModule), "cItem");
  auto added = project->VBComponents()->Item(2);
  EXPECT_EQ(added->Name(), "cItem");
  EXPECT_EQ(added->Type(), vbide::vbext_ct_ClassModule);
  EXPECT_EQ(added->CodeModule()->CountOfLines(), 0);
  EXPECT_TRUE(added->CodeModule()->CodePane()->Window()->Visible());
  EXPECT_EQ(vbe->ActiveCodePane(), added->CodeModule()->CodePane());
  // A name that is taken once its blanks are gone: the new component keeps the IDE's name.
  EXPECT_EQ(AddVbComponent(vbe, "In voice", vbide::vbext_ct_StdModule), "Module1");

  vbe->SetActiveVBProject(nullptr);
  // Without an active project nothing is added and the answer is an empty string; the count stays
  // at the 3 components added above.
  EXPECT_EQ(AddVbComponent(vbe, "cOther", vbide::vbext_ct_ClassModule), "");
  EXPECT_EQ(project->VBComponents()->Count(), 3);
}

// A name that a line of the active project's file gives (the component's file missing), or whose
// file beside the project file a line names under another name, is taken as a component's name
// is, letter case ignored: a component added for it keeps the IDE's name, which skips those too.
TEST_F(ComponentsTest, ANameOrFileALineOfTheProjectGivesIsTaken) {
  zazav::test::TempDir dir;
  zazav::test::WriteFileBytes(dir.path() / "P.vbp",
                              "Type=Exe\r\nModule=Module1; Gone.bas\r\nModule=mTools; Gone2.bas\r\n"
                              "Class=cX; CITEM.cls\r\nName=\"P\"\r\n");
  // Opening the project gives no components because none of the listed files exist.
  project = vbe->OpenProject(dir.path() / "P.vbp");
  ASSERT_EQ(project->VBComponents()->Count(), 0);
  // Each case: the name, the type it is checked for, whether it is taken, and the text that must
  // appear in the reason. "cItem" is taken only as a class, because CITEM.cls is listed under the
  // name cX; as a module it is free. "Module1" is taken even as a class, because the name alone is
  // listed.
  const int32_t module = vbide::vbext_ct_StdModule, classModule = vbide::vbext_ct_ClassModule;
  const struct {
    const char* name;
    int32_t type;
    bool taken;
    const char* line;  // the line the reason quotes; "" for none
  } cases[] = {
      {"mtools", module, true, "Module=mTools; Gone2.bas"},
      {"Module1", classModule, true, "Module=Module1; Gone.bas"},
      {"cItem", classModule, true, "Class=cX; CITEM.cls"},
      {"cItem", module, false, ""},
      {"cX", module, true, "Class=cX; CITEM.cls"},
      {"Module2", module, false, ""},
      {"P", classModule, true, ""},  // the project's own name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
    EXPECT_EQ(ComponentNameTaken(vbe, c.name, c.type), c.taken);
    // The reason starts out non-empty to show that the call overwrites it, clearing it when no
    // project line is involved.
    std::string why = "left over";
    ComponentNameTaken(vbe, c.name, c.type, &why);
    EXPECT_EQ(why.empty(), !*c.line) << why;
    EXPECT_NE(why.find(c.line), std::string::npos) << why;
  }
  // NameForNewComponent drops blanks and gives an empty string when the result is taken. "c Item"
  // is free as a module but taken as a class.
  EXPECT_EQ(NameForNewComponent(vbe, "m Tools", module), "");
  EXPECT_EQ(NameForNewComponent(vbe, "c Item", classModule), "");
  EXPECT_EQ(NameForNewComponent(vbe, "c Item", module), "cItem");
  // "mTools" is taken, so the IDE's name is used. It skips Module1 because a project line names
  // it, and lands on Module2.
  EXPECT_EQ(AddVbComponent(vbe, "m Tools", module), "Module2");
  EXPECT_EQ(AddVbComponent(vbe, "c Item", classModule), "Class1");
  // "Module 1" becomes Module1, which is taken. The IDE's name then skips Module1 (listed in the
  // project) and Module2 (now a component), giving Module3.
  InsertTextActiveVbComponent(vbe, "Module 1", "Sub A()\r\nEnd Sub", 1, "", module, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Module2", "Class1", "Module3"}));
  EXPECT_EQ(project->VBComponents()->Item("Module3")->CodeModule()->Lines(1, 1), "Sub A()");

  // A component's name: taken, with no line to name.
  std::string why = "left over";
  // A name is taken by an existing component ignoring case, and then the reason is empty because
  // no project line applies.
  EXPECT_TRUE(ComponentNameTaken(vbe, "MODULE2", module, &why));
  EXPECT_EQ(why, "");

  vbe->SetActiveVBProject(nullptr);
  // Without an active project nothing is taken, and the reason is still cleared.
  EXPECT_FALSE(ComponentNameTaken(vbe, "mTools", module, &why));
  EXPECT_EQ(why, "");
}

TEST_F(ComponentsTest, EmptyTextDoesNothing) {
  // Empty text ends the call before any lookup, so not even the missing component is added.
  InsertTextActiveVbComponent(vbe, "Missing", "", 1, "", 1, 0);
  EXPECT_EQ(project->VBComponents()->Count(), 0);
}

TEST_F(ComponentsTest, ComponentAddedEventReentersAndTheTextGoesToTheNewComponent) {
  // ItemAdded fires inside Add, so this handler runs while InsertTextActiveVbComponent is still
  // adding cStack.
  auto sink = vbe->Events()->VBComponentsEvents();
  std::vector<std::string> seen;
  bool reentered = false;
  sink->ItemAdded = [&](const std::shared_ptr<vbide::VBComponent>& c) {
    seen.push_back(c->Name());
    // The add-in's own handler runs inside Add and calls back into the IDE: it writes a line
    // into the new component and, once, adds another component itself.
    c->CodeModule()->InsertLines(1, "Option Explicit");
    if (!reentered) {
      reentered = true;
      auto extra = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
      extra->SetName("AddedByHandler");
    }
  };
  InsertTextActiveVbComponent(vbe, "cStack", "Public Sub Push()\r\nEnd Sub", 1, "", 2, 0);
  // Two additions were seen: cStack first, then the module that the handler added.
  ASSERT_EQ(seen.size(), 2u);  // our class, then the handler's own module
  auto target = project->VBComponents()->Item("cStack");
  EXPECT_EQ(target->Type(), vbide::vbext_ct_ClassModule);
  EXPECT_EQ(target->CodeModule()->Lines(1, 3), "Option Explicit\r\nPublic Sub Push()\r\nEnd Sub");
  auto extra = project->VBComponents()->Item("AddedByHandler");
  EXPECT_EQ(extra->CodeModule()->Lines(1, extra->CodeModule()->CountOfLines()), "Option Explicit");
}

}  // namespace
}  // namespace zazav::mGlobals
