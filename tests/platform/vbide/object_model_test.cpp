// The object model's members as the add-in calls them: collections, names, errors, panes,
// windows and designers.

#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "platform/win/windows.h"
#include "test_support.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

using test::ErrorNumberOf;
using test::Ide;

// Lookups by 1-based position and by name reach the same objects; any lookup that matches nothing
// raises error 9 instead of returning null.
TEST(VbideObjectModel, ItemsByPlaceAndByName) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  EXPECT_EQ(vbe->ActiveVBProject(), p);
  EXPECT_EQ(vbe->VBProjects()->Item("EXAMPLE"), p);
  auto comps = p->VBComponents();
  // The test stops here on a wrong count, since every check below indexes positions 1 to 7.
  ASSERT_EQ(comps->Count(), 7);
  // Project order, as the project file lists them.
  const char* names[] = {"frmMain", "frmAbout", "mMain", "mStrings", "CItem", "CItems", "ucLed"};
  const vbext_ComponentType types[] = {
      vbext_ct_VBForm,      vbext_ct_VBForm,      vbext_ct_StdModule,  vbext_ct_StdModule,
      vbext_ct_ClassModule, vbext_ct_ClassModule, vbext_ct_UserControl};
  for (int32_t k = 1; k <= 7; ++k) {
    EXPECT_EQ(comps->Item(k)->Name(), names[k - 1]);
    EXPECT_EQ(comps->Item(k)->Type(), types[k - 1]);
  }
  // Compared by pointer: a case-blind name lookup and a position lookup return one and the same
  // object.
  EXPECT_EQ(comps->Item("citems"), comps->Item(6));  // names ignore letter case
  EXPECT_EQ(comps->Item(vb::Variant("mMain")), comps->Item(3));
  EXPECT_EQ(ErrorNumberOf([&] { comps->Item("Nope"); }), 9);
  EXPECT_EQ(ErrorNumberOf([&] { comps->Item(""); }), 9);
  // 0 and 8 are the first positions outside the valid range 1 to 7.
  EXPECT_EQ(ErrorNumberOf([&] { comps->Item(0); }), 9);
  EXPECT_EQ(ErrorNumberOf([&] { comps->Item(8); }), 9);
  // Only one project is open, so position 2 is out of range.
  EXPECT_EQ(ErrorNumberOf([&] { vbe->VBProjects()->Item(2); }), 9);
  EXPECT_EQ(std::filesystem::path(p->FileName()).filename(), "Example.vbp");
}

// Add names a component after its type with the lowest unused number. It refuses with error 5 a
// second MDI form, a resource file and a type value no enumerator has.
TEST(VbideObjectModel, AddNamesNewComponentsAndRefusesWhatItCannotAdd) {
  Ide ide;
  auto comps = ide.project->VBComponents();
  EXPECT_EQ(comps->Add(vbext_ct_StdModule)->Name(), "Module1");
  EXPECT_EQ(comps->Add(vbext_ct_StdModule)->Name(), "Module2");
  // With mFirst and Module2 present, 1 is the lowest free number again, so the next standard
  // module is Module1, not Module3.
  comps->Item("Module1")->SetName("mFirst");
  EXPECT_EQ(comps->Add(vbext_ct_StdModule)->Name(), "Module1");  // the first free number
  EXPECT_EQ(comps->Add(vbext_ct_ClassModule)->Name(), "Class1");
  auto form = comps->Add(vbext_ct_VBForm);
  EXPECT_EQ(form->Name(), "Form1");
  // A new form has an empty code module but, unlike a class module, it has a designer.
  EXPECT_EQ(form->CodeModule()->CountOfLines(), 0);
  EXPECT_TRUE(form->Designer());
  EXPECT_EQ(comps->Add(vbext_ct_UserControl)->Name(), "UserControl1");
  EXPECT_EQ(comps->Add(vbext_ct_VBMDIForm)->Type(), vbext_ct_VBMDIForm);
  EXPECT_EQ(ErrorNumberOf([&] { comps->Add(vbext_ct_VBMDIForm); }), 5);  // one per project
  EXPECT_EQ(ErrorNumberOf([&] { comps->Add(vbext_ct_ResFile); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { comps->Add(static_cast<vbext_ComponentType>(42)); }), 5);
  EXPECT_EQ(ide.project->FileName(), "");  // never saved
}

// The IDE reads the RequireDeclaration DWORD under its options key at each Add. Nonzero puts
// Option Explicit into the new code module before the added event runs; zero or no value leaves
// the module empty.
TEST(VbideObjectModel, RequireDeclarationPutsOptionExplicitIntoNewModules) {
  Ide ide;
  auto comps = ide.project->VBComponents();
  // An ASSERT inside the lambda returns only from the lambda, so a failed key creation skips the
  // write without stopping the test.
  auto setOption = [](reg::DWORD value) {
    reg::HKEY key = 0;
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, kIdeOptionsKey, 0, nullptr, 0,
                                  reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
              reg::ERROR_SUCCESS);
    reg::RegSetValueEx(key, "RequireDeclaration", 0, reg::REG_DWORD,
                       reinterpret_cast<const reg::BYTE*>(&value), sizeof value);
    reg::RegCloseKey(key);
  };
  EXPECT_EQ(comps->Add(vbext_ct_StdModule)->CodeModule()->CountOfLines(), 0);  // no value: off
  setOption(1);
  // The line is there when the component-added event runs.
  std::string seen;
  auto sink = ide.vbe->Events()->VBComponentsEvents();
  // The handler copies the module text at event time, so checking seen after each Add proves the
  // line was inserted before ItemAdded fired.
  sink->ItemAdded = [&](const std::shared_ptr<VBComponent>& c) {
    seen = c->CodeModule()->Lines(1, c->CodeModule()->CountOfLines());
  };
  for (auto type : {vbext_ct_StdModule, vbext_ct_ClassModule, vbext_ct_VBForm}) {
    auto m = comps->Add(type)->CodeModule();
    EXPECT_EQ(m->Lines(1, m->CountOfLines()), "Option Explicit");
    EXPECT_EQ(m->CountOfDeclarationLines(), 1);
    EXPECT_EQ(seen, "Option Explicit");
  }
  setOption(0);
  EXPECT_EQ(comps->Add(vbext_ct_StdModule)->CodeModule()->CountOfLines(), 0);
}

// Error 457 means another component holds the name in any letter case; 380 means the name is no
// valid identifier or is too long.
TEST(VbideObjectModel, ComponentNamesAreCheckedAndUnique) {
  Ide ide;
  auto comps = ide.project->VBComponents();
  auto a = comps->Add(vbext_ct_StdModule);
  auto b = comps->Add(vbext_ct_StdModule);
  // MODULE1 differs from a's name Module1 only in letter case, which still clashes.
  EXPECT_EQ(ErrorNumberOf([&] { b->SetName("MODULE1"); }), 457);
  EXPECT_EQ(ErrorNumberOf([&] { b->SetName("New Module"); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { b->SetName("1st"); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { b->SetName(""); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { b->SetName(std::string(41, 'm')); }), 380);
  // The literal is split after the escape because a hex escape takes every hex digit that follows,
  // and b would otherwise join it.
  EXPECT_EQ(ErrorNumberOf([&] {
              b->SetName(
                  "a\xd7"
                  "b");
            }),
            380);          // the sign ×
  b->SetName("mCaf\xe9");  // a letter é
  EXPECT_EQ(b->Name(), "mCaf\xe9");
  // A component's own name in other letters does not clash with itself, and its code module
  // follows the new spelling.
  a->SetName("MODULE1");  // its own name in other letters
  EXPECT_EQ(a->Name(), "MODULE1");
  EXPECT_EQ(a->CodeModule()->Name(), "MODULE1");
}

// Locking makes component access, code edits and renames raise 50289, even through a module
// reference taken before the lock; unlocking restores access.
TEST(VbideObjectModel, AProtectedProjectRefusesItsComponents) {
  Ide ide;
  auto m = test::ModuleWith(ide.project, {"Sub A()", "End Sub"});
  ide.project->SetProtection(vbext_pp_locked);
  EXPECT_EQ(ide.project->Protection(), vbext_pp_locked);
  EXPECT_EQ(ErrorNumberOf([&] { ide.project->VBComponents(); }), 50289);
  EXPECT_EQ(ErrorNumberOf([&] { m->InsertLines(1, "x"); }), 50289);
  EXPECT_EQ(ErrorNumberOf([&] { m->Parent()->SetName("mOther"); }), 50289);
  ide.project->SetProtection(vbext_pp_none);
  EXPECT_EQ(ide.project->VBComponents()->Count(), 1);
}

TEST(VbideObjectModel, AbsentObjectsAreNullAndUsingThemRaises91) {
  auto vbe = VBE::Create();
  EXPECT_FALSE(vbe->ActiveVBProject());
  EXPECT_FALSE(vbe->ActiveCodePane());
  EXPECT_FALSE(vbe->SelectedVBComponent());
  EXPECT_EQ(ErrorNumberOf([&] { Need(vbe->ActiveVBProject()).Name(); }), 91);
  auto p = vbe->VBProjects()->Add(vbext_pt_StandardExe);
  // A class module has no designer, so Designer returns null.
  EXPECT_FALSE(p->VBComponents()->Add(vbext_ct_ClassModule)->Designer());
  // A code module of a removed component can no longer be used.
  auto c = p->VBComponents()->Add(vbext_ct_StdModule);
  auto m = c->CodeModule();
  p->VBComponents()->Remove(c);
  // With the component removed and c no longer holding it, the module handle m is expected to
  // raise 91.
  c.reset();
  EXPECT_EQ(ErrorNumberOf([&] { m->CountOfLines(); }), 91);
}

// Show activates a pane and selects its component. Selection and top line count from 1, raise
// error 5 when out of order or below 1, and clamp lines past the end to the last line.
TEST(VbideObjectModel, CodePanesShowSelectAndScroll) {
  Ide ide;
  auto m = test::ModuleWith(ide.project, {"a", "b", "c", "d"});
  auto pane = m->CodePane();
  EXPECT_EQ(pane->CodeModule(), m);
  EXPECT_EQ(m->CodePane(), pane);
  pane->Show();
  EXPECT_EQ(ide.vbe->ActiveCodePane(), pane);
  EXPECT_EQ(ide.vbe->SelectedVBComponent(), m->Parent());
  EXPECT_TRUE(pane->Window()->Visible());
  // The code window is a window of the IDE's MDI client, as the hooks expect.
  EXPECT_EQ(win::ClassNameOf(pane->Window()->HWnd()), win::kCodeWindowClass);
  EXPECT_EQ(win::GetParent(pane->Window()->HWnd()), ide.vbe->MdiClientHWnd());
  EXPECT_EQ(win::ClassNameOf(ide.vbe->MainWindow()->HWnd()), win::kIdeMainWindowClass);

  pane->SetSelection(3, 2, 3, 2);
  int32_t sl, sc, el, ec;
  pane->GetSelection(sl, sc, el, ec);
  EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{3, 2, 3, 2}));
  pane->SetTopLine(4);
  EXPECT_EQ(pane->TopLine(), 4);
  pane->Window()->SetVisible(false);
  pane->Show();
  EXPECT_TRUE(pane->Window()->Visible());
  EXPECT_EQ(ErrorNumberOf([&] { pane->SetSelection(2, 1, 1, 1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { pane->SetSelection(1, 0, 1, 1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { pane->SetSelection(0, 1, 1, 1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { pane->SetTopLine(0); }), 5);
  // A caret line past the end (a builder's offset beyond short text) goes to the last line.
  pane->SetSelection(9, 1, 9, 1);
  pane->GetSelection(sl, sc, el, ec);
  EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}), (std::vector<int32_t>{4, 1, 4, 1}));
  pane->SetTopLine(17);
  EXPECT_EQ(pane->TopLine(), 4);
  // An empty module still has line 1 for the caret.
  auto empty = test::ModuleWith(ide.project, {});
  empty->CodePane()->SetSelection(1, 1, 1, 1);
  empty->CodePane()->SetTopLine(1);
}

// A form opens its designer, whose window becomes the active one; a standard module opens its code
// pane.
TEST(VbideObjectModel, ActivateOpensTheDesignerOrTheCode) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  auto form = p->VBComponents()->Item("frmAbout");
  form->Activate();
  EXPECT_EQ(vbe->SelectedVBComponent(), form);
  EXPECT_TRUE(form->HasOpenDesigner());
  EXPECT_EQ(vbe->ActiveWindow(), form->Designer()->Window());
  auto module = p->VBComponents()->Item("mMain");
  module->Activate();
  EXPECT_EQ(vbe->ActiveCodePane(), module->CodeModule()->CodePane());
}

TEST(VbideObjectModel, DesignerControlsFromOneAndFromZero) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  auto designer = p->VBComponents()->Item("frmMain")->Designer();
  auto vbControls = designer->VBControls();
  auto controls = designer->Controls();
  ASSERT_EQ(vbControls->Count(), 11);
  ASSERT_EQ(controls->Count(), 11);
  // Controls counts from 0 and VBControls from 1 over the same objects, so item k of one is item k
  // + 1 of the other.
  for (int32_t k = 0; k < 11; ++k)
    EXPECT_EQ(controls->Item(k), vbControls->Item(k + 1));
  EXPECT_EQ(ErrorNumberOf([&] { vbControls->Item(0); }), 9);
  EXPECT_EQ(ErrorNumberOf([&] { controls->Item(11); }), 9);
  EXPECT_EQ(vbControls->Item(1)->Collection()->Parent(), designer);
  EXPECT_EQ(designer->Parent()->Name(), "frmMain");
  // Walking a control's properties finds its text property, as the naming handler does.
  auto text = vbControls->Item(5);
  ASSERT_EQ(text->Name(), "txtName");
  std::vector<std::string> names;
  auto props = text->Properties();
  for (int32_t k = 1; k <= props->Count(); ++k)
    names.push_back(props->Item(k)->Name());
  EXPECT_EQ(names.front(), "Name");
  EXPECT_NE(std::find(names.begin(), names.end(), "Text"), names.end());
  // Property lookup by name ignores letter case.
  EXPECT_EQ(props->Item("TEXT")->Value(), vb::Variant("Caf\xe9"));
  EXPECT_EQ(vbControls->Item(4)->Properties()->Item("Index")->Value(), vb::Variant(int32_t{0}));
  EXPECT_EQ(text->Properties()->Item("Index")->Value(), vb::Variant(int32_t{-1}));
}

// Rename refuses with 457 a name held by another control or by the form, in any letter case. It
// refuses an invalid identifier with 380, leaving the name unchanged.
TEST(VbideObjectModel, ControlNamesAreCheckedOnTheDesigner) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  auto controls = p->VBComponents()->Item("frmMain")->Designer()->VBControls();
  auto add = controls->Item(6);
  ASSERT_EQ(add->Name(), "cmdAdd");
  EXPECT_EQ(ErrorNumberOf([&] { add->Rename("TXTNAME"); }), 457);
  EXPECT_EQ(ErrorNumberOf([&] { add->Rename("frmMain"); }), 457);
  EXPECT_EQ(ErrorNumberOf([&] { add->Rename("cmd Add"); }), 380);
  // VB refuses what is no identifier, and names past 40 characters.
  for (const std::string& refused :
       std::vector<std::string>{"1st", "_cmd", "a.b", "\xE9 b", "cmd$", std::string(41, 'c')}) {
    EXPECT_EQ(ErrorNumberOf([&] { add->Rename(refused); }), 380) << refused;
    EXPECT_EQ(add->Name(), "cmdAdd");
  }
  // It takes its own keywords: real forms hold controls it saved as Exit, New, Close, print and
  // seek; and a change of letter case only.
  for (const std::string& taken :
       std::vector<std::string>{"cmdIf", "Ends", "End_", "Subtotal", std::string(40, 'c'), "Exit",
                                "New", "Close", "print", "seek", "If", "PRINT", "\xE9t\xE9"}) {
    // Through the Name property each name replaces the one before; 40 characters and keywords in
    // any letter case are all accepted.
    add->Properties()->Item("Name")->SetValue(vb::Variant(taken));
    EXPECT_EQ(add->Name(), taken);
  }
  add->Rename("cmdAdd");
  // A member of a control array keeps sharing its name with the other members.
  auto member = controls->Item(2);
  ASSERT_EQ(member->Name(), "optSize");
  member->Rename("optWidth");
  // Item 3 may share optWidth with item 2, both being members of one control array.
  controls->Item(3)->Rename("optWidth");
  EXPECT_EQ(controls->Item(3)->Name(), "optWidth");
  EXPECT_EQ(controls->Add("VB.OptionButton")->Name(), "Option1");
}

// A registered tool-window class is found in other letter case. The window starts hidden, comes
// last in Windows and hands back its created object through doc. An unknown class raises 429 and
// leaves the out parameter null.
TEST(VbideObjectModel, ToolWindowsHostARegisteredDocument) {
  struct Doc : vb::Object {};
  Windows::RegisterToolWindowClass("ZazavUV6.udProjectExplorer",
                                   [] { return std::make_shared<Doc>(); });
  auto vbe = VBE::Create();
  std::shared_ptr<vb::Object> doc;
  auto w = vbe->Windows()->CreateToolWindow(nullptr, "zazavuv6.udprojectexplorer",
                                            "ZazavUV6 Project Explorer",
                                            "{11111111-2222-3333-4444-555555555555}", doc);
  ASSERT_TRUE(doc);
  EXPECT_EQ(w->DocObject(), doc);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(w->Caption(), "ZazavUV6 Project Explorer");
  EXPECT_EQ(w->Type(), vbext_wt_ToolWindow);
  EXPECT_EQ(vbe->Windows()->Item(vbe->Windows()->Count()), w);
  std::shared_ptr<vb::Object> none;
  EXPECT_EQ(ErrorNumberOf(
                [&] { vbe->Windows()->CreateToolWindow(nullptr, "No.Such", "x", "{1}", none); }),
            429);
  EXPECT_FALSE(none);
}

}  // namespace
}  // namespace vbide
