// The IDE's events fire synchronously, inside the call that causes them.

#include <gtest/gtest.h>

#include "test_support.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

using test::Ide;

// A log of what happened, in order, with a marker for "inside the call".
struct Log {
  std::vector<std::string> lines;
  // Set around the call under test; since the handlers run synchronously, every line they log
  // meanwhile ends in "(inside)", and a late event would show "(after)".
  bool inCall = false;
  void Add(const std::string& s) { lines.push_back(s + (inCall ? " (inside)" : " (after)")); }
};

TEST(VbideEvents, ComponentAddedFiresInsideAddAndImport) {
  Ide ide;
  Log log;
  auto sink = ide.vbe->Events()->VBComponentsEvents(nullptr);
  sink->ItemAdded = [&](const std::shared_ptr<VBComponent>& c) {
    // The handler already sees the component in its project.
    log.Add("added " + c->Name() + " of " + std::to_string(c->Collection()->Count()));
  };
  log.inCall = true;
  auto m = ide.project->VBComponents()->Add(vbext_ct_StdModule);
  log.inCall = false;
  // "of 1" shows that the new Module1 is already in its collection when ItemAdded runs.
  EXPECT_EQ(log.lines, std::vector<std::string>{"added Module1 of 1 (inside)"});

  zazav::test::TempDir dir;
  m->Export((dir.path() / "Module1.bas").string());
  // Renamed first so that importing Module1.bas again brings in a second component, counted 2,
  // without a name clash.
  m->SetName("mOld");
  log.inCall = true;
  ide.project->VBComponents()->Import((dir.path() / "Module1.bas").string());
  log.inCall = false;
  EXPECT_EQ(log.lines.back(), "added Module1 of 2 (inside)");
}

TEST(VbideEvents, RenamingAComponentRaisesItemRenamedWithTheOldName) {
  Ide ide;
  Log log;
  auto sink = ide.vbe->Events()->VBComponentsEvents(ide.project);
  sink->ItemRenamed = [&](const std::shared_ptr<VBComponent>& c, const std::string& old) {
    log.Add(old + " -> " + c->Name());
  };
  auto c = ide.project->VBComponents()->Add(vbext_ct_ClassModule);
  log.inCall = true;
  // A rename made through the Name property, not only through SetName, raises ItemRenamed with the
  // old name.
  c->Properties()->Item("Name")->SetValue(vb::Variant("CThing"));
  log.inCall = false;
  EXPECT_EQ(log.lines, std::vector<std::string>{"Class1 -> CThing (inside)"});
}

TEST(VbideEvents, ControlEventsReenterTheirOwnCalls) {
  // As the control-naming handler does: inside ItemAdded it renames the new control, which
  // raises ItemRenamed before Add has returned.
  Ide ide;
  Log log;
  auto sink = ide.vbe->Events()->VBControlsEvents(nullptr, nullptr);
  sink->ItemAdded = [&](const std::shared_ptr<VBControl>& c) {
    // The designer's component is the selected one, as the naming handler expects.
    log.Add("added " + c->Name() + " " + c->ClassName() + " on " +
            c->VBE()->SelectedVBComponent()->Name());
    // This rename runs ItemRenamed nested inside this handler, so "renamed" is logged before
    // "handler done".
    c->Properties()->Item("Name")->SetValue(vb::Variant("cmdOK"));
    log.Add("handler done");
  };
  sink->ItemRenamed = [&](const std::shared_ptr<VBControl>& c, const std::string& old,
                          int32_t oldIndex) {
    // An oldIndex of -1 means the control was not a member of an array.
    log.Add("renamed " + old + " -> " + c->Name() + " index " + std::to_string(oldIndex));
  };
  sink->ItemRemoved = [&](const std::shared_ptr<VBControl>& c) { log.Add("removed " + c->Name()); };
  auto form = ide.project->VBComponents()->Add(vbext_ct_VBForm)->Designer();
  log.inCall = true;
  auto c = form->VBControls()->Add("VB.CommandButton");
  // ItemRemoved reports the control under the name the handler gave it.
  form->VBControls()->Remove(c);
  log.inCall = false;
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"added Command1 CommandButton on Form1 (inside)",
                                      "renamed Command1 -> cmdOK index -1 (inside)",
                                      "handler done (inside)", "removed cmdOK (inside)"}));
  // The rename made inside the handler holds on the control that Add returned.
  EXPECT_EQ(c->Name(), "cmdOK");
}

TEST(VbideEvents, ProjectAddedFiresForOpenedAndNewProjects) {
  auto vbe = VBE::Create();
  Log log;
  auto sink = vbe->Events()->VBProjectsEvents();
  sink->ItemAdded = [&](const std::shared_ptr<VBProject>& p) {
    // The project is whole and in the collection when the event comes.
    log.Add(p->Name() + " " + std::to_string(p->VBComponents()->Count()) + " of " +
            std::to_string(p->Collection()->Count()));
  };
  log.inCall = true;
  vbe->OpenProject(test::Examples() / "Example.vbp");
  vbe->VBProjects()->Add(vbext_pt_ActiveXDll);
  log.inCall = false;
  // Example opens with 7 components as the first project; the added Project1 has none and is
  // second.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"Example 7 of 1 (inside)", "Project1 0 of 2 (inside)"}));
}

TEST(VbideEvents, SinksHearTheirProjectOnlyAndStopWhenReleased) {
  Ide ide;
  auto other = ide.vbe->VBProjects()->Add(vbext_pt_StandardExe);
  int mine = 0, all = 0;
  // This sink hears only ide.project; the sink made without an argument hears every project.
  auto mineSink = ide.vbe->Events()->VBComponentsEvents(ide.project);
  mineSink->ItemAdded = [&](const std::shared_ptr<VBComponent>&) { ++mine; };
  auto allSink = ide.vbe->Events()->VBComponentsEvents();
  allSink->ItemAdded = [&](const std::shared_ptr<VBComponent>&) { ++all; };
  ide.project->VBComponents()->Add(vbext_ct_StdModule);
  other->VBComponents()->Add(vbext_ct_StdModule);
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(all, 2);
  // Releasing the last reference to a sink stops its events: the next Add counts only for
  // mineSink.
  allSink.reset();
  ide.project->VBComponents()->Add(vbext_ct_StdModule);
  EXPECT_EQ(mine, 2);
  EXPECT_EQ(all, 2);
}

TEST(VbideEvents, CommandBarEventsAreTheClickSinksOfControls) {
  auto vbe = VBE::Create();
  auto bar = vbe->CommandBars()->Add("ZazavUV6");
  auto button = bar->Controls()->Add(win::msoControlButton);
  int clicks = 0;
  // The click sink is tied to one button, and Execute raises its click inside the call.
  auto sink = vbe->Events()->CommandBarEvents(button);
  sink->OnClick([&](const std::shared_ptr<win::CommandBarControl>&, bool&, bool&) { ++clicks; });
  button->Execute();
  EXPECT_EQ(clicks, 1);
  // Asking for the click sink of a null control raises error 91.
  EXPECT_EQ(test::ErrorNumberOf([&] { vbe->Events()->CommandBarEvents(nullptr); }), 91);
  EXPECT_TRUE(vbe->CommandBars()->Find("Menu Bar"));
}

}  // namespace
}  // namespace vbide
