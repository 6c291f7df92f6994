// Code and designer windows as the IDE keeps them: the active window, pane and component follow
// the window the person works in; closing a window destroys it below the MDI client, which
// hears of it, and activates the window active before it; captions follow renames.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/windows.h"
#include "test_support.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

// The children of the MDI client, and what it heard through WM_PARENTNOTIFY.
struct MdiClientWatch {
  explicit MdiClientWatch(int32_t mdi) : mdi(mdi) {
    proc = win::RegisterWndProc(
        [this](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
          if (msg == win::WM_PARENTNOTIFY) heard.push_back({win::LoWordOf(w), l});
          return 0;
        });
    win::SetWindowLongA(mdi, win::GWL_WNDPROC, proc);
  }
  ~MdiClientWatch() { win::ReleaseWndProc(proc); }
  int Children() const {
    int n = 0;
    for (auto c = win::GetWindow(mdi, win::GW_CHILD); c; c = win::GetWindow(c, win::GW_HWNDNEXT))
      ++n;
    return n;
  }
  struct Note {
    int32_t what;
    int32_t child;
    bool operator==(const Note&) const = default;
  };
  int32_t mdi;
  int32_t proc;
  std::vector<Note> heard;
};

TEST(VbideWindows, TheActivePaneWindowAndComponentFollowTheWindowInFocus) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  auto main = p->VBComponents()->Item("mMain");
  auto strings = p->VBComponents()->Item("mStrings");
  auto form = p->VBComponents()->Item("frmMain");
  auto first = main->CodeModule()->CodePane();
  auto second = strings->CodeModule()->CodePane();
  first->Show();
  second->Show();
  EXPECT_EQ(vbe->ActiveCodePane(), second);
  EXPECT_EQ(vbe->ActiveWindow(), second->Window());
  EXPECT_EQ(vbe->SelectedVBComponent(), strings);
  EXPECT_EQ(win::GetFocus(), second->Window()->HWnd());

  // The person clicks into the first window again.
  first->Window()->SetFocus();
  EXPECT_EQ(vbe->ActiveCodePane(), first);
  EXPECT_EQ(vbe->ActiveWindow(), first->Window());
  EXPECT_EQ(vbe->SelectedVBComponent(), main);
  EXPECT_EQ(win::GetFocus(), first->Window()->HWnd());

  // A designer window selects its component; the last code pane stays the active one.
  form->Designer()->Window()->SetFocus();
  EXPECT_EQ(vbe->ActiveWindow(), form->Designer()->Window());
  EXPECT_EQ(vbe->SelectedVBComponent(), form);
  EXPECT_EQ(vbe->ActiveCodePane(), first);
}

TEST(VbideWindows, ClosingAWindowDestroysItAndActivatesTheOneBefore) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  MdiClientWatch mdi(vbe->MdiClientHWnd());
  auto main = p->VBComponents()->Item("mMain");
  auto strings = p->VBComponents()->Item("mStrings");
  auto first = main->CodeModule()->CodePane();
  auto second = strings->CodeModule()->CodePane();
  first->Show();
  second->Show();
  ASSERT_EQ(mdi.Children(), 2);
  const auto firstWindow = first->Window();
  const auto secondWindow = second->Window();
  const int32_t secondHwnd = secondWindow->HWnd();
  ASSERT_EQ(mdi.heard, (std::vector<MdiClientWatch::Note>{{win::WM_CREATE, firstWindow->HWnd()},
                                                          {win::WM_CREATE, secondHwnd}}));
  const int windows = vbe->Windows()->Count();

  secondWindow->Close();
  EXPECT_TRUE(secondWindow->Closed());
  EXPECT_FALSE(secondWindow->Visible());
  EXPECT_EQ(secondWindow->HWnd(), 0);
  EXPECT_FALSE(win::IsWindow(secondHwnd));
  EXPECT_EQ(mdi.Children(), 1);
  EXPECT_EQ(mdi.heard.back(), (MdiClientWatch::Note{win::WM_DESTROY, secondHwnd}));
  EXPECT_EQ(vbe->Windows()->Count(), windows - 1);
  // The window before it is active again, with its pane and its component.
  EXPECT_EQ(vbe->ActiveWindow(), firstWindow);
  EXPECT_EQ(vbe->ActiveCodePane(), first);
  EXPECT_EQ(vbe->SelectedVBComponent(), main);
  EXPECT_EQ(win::GetFocus(), firstWindow->HWnd());

  // A closed window stays closed; the pane opens a new one when shown.
  secondWindow->SetVisible(true);
  secondWindow->SetFocus();
  EXPECT_FALSE(secondWindow->Visible());
  second->Show();
  EXPECT_NE(second->Window(), secondWindow);
  EXPECT_EQ(mdi.heard.back(), (MdiClientWatch::Note{win::WM_CREATE, second->Window()->HWnd()}));
  EXPECT_EQ(vbe->ActiveCodePane(), second);

  // Closing the last windows leaves nothing active.
  second->Window()->Close();
  firstWindow->Close();
  EXPECT_FALSE(vbe->ActiveWindow());
  EXPECT_FALSE(vbe->ActiveCodePane());
  EXPECT_EQ(mdi.Children(), 0);
}

TEST(VbideWindows, ClosingAWindowThatIsNotActiveLeavesTheActiveOne) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  auto first = p->VBComponents()->Item("mMain")->CodeModule()->CodePane();
  auto second = p->VBComponents()->Item("mStrings")->CodeModule()->CodePane();
  first->Show();
  second->Show();
  first->Window()->Close();
  EXPECT_EQ(vbe->ActiveCodePane(), second);
  EXPECT_EQ(vbe->ActiveWindow(), second->Window());
}

TEST(VbideWindows, RemovingAComponentOrAProjectClosesItsWindows) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  MdiClientWatch mdi(vbe->MdiClientHWnd());
  auto form = p->VBComponents()->Item("frmMain");
  auto module = p->VBComponents()->Item("mMain");
  form->Activate();
  form->CodeModule()->CodePane()->Show();
  module->CodeModule()->CodePane()->Show();
  ASSERT_EQ(mdi.Children(), 3);
  p->VBComponents()->Remove(form);
  EXPECT_EQ(mdi.Children(), 1);
  EXPECT_EQ(vbe->ActiveCodePane(), module->CodeModule()->CodePane());
  vbe->VBProjects()->Remove(p);
  EXPECT_EQ(mdi.Children(), 0);
  EXPECT_FALSE(vbe->ActiveWindow());
  EXPECT_FALSE(vbe->ActiveCodePane());
}

// A caller walking the collection hands Remove a reference into the collection itself, which the
// removal erases first: the object must stay whole while its windows close and the IDE forgets it.
TEST(VbideWindows, RemoveTakesAReferenceIntoTheCollectionItself) {
  auto vbe = VBE::Create();
  vbe->OpenProject(test::Examples() / "Example.vbp");
  MdiClientWatch mdi(vbe->MdiClientHWnd());
  std::vector<std::string> removed;
  auto components = vbe->Events()->VBComponentsEvents();
  components->ItemRemoved = [&](const std::shared_ptr<VBComponent>& c) {
    removed.push_back(c->Name());
  };
  auto projects = vbe->Events()->VBProjectsEvents();
  projects->ItemRemoved = [&](const std::shared_ptr<VBProject>& p) {
    removed.push_back(p->Name());
  };
  {
    auto p = vbe->ActiveVBProject();
    auto comps = p->VBComponents();
    auto last = comps->Item(comps->Count());
    const std::string name = last->Name();
    last->CodeModule()->CodePane()->Show();
    last.reset();
    comps->Remove(*std::prev(comps->end()));
    EXPECT_EQ(removed, std::vector<std::string>{name});
    EXPECT_FALSE(vbe->ActiveCodePane());
    EXPECT_EQ(mdi.Children(), 0);
    p->VBComponents()->Item("mMain")->CodeModule()->CodePane()->Show();
  }
  vbe->VBProjects()->Remove(*vbe->VBProjects()->begin());
  EXPECT_EQ(removed.back(), "Example");
  EXPECT_EQ(vbe->VBProjects()->Count(), 0);
  EXPECT_FALSE(vbe->ActiveVBProject());
  EXPECT_FALSE(vbe->ActiveCodePane());
  EXPECT_EQ(mdi.Children(), 0);
}

TEST(VbideWindows, CaptionsFollowRenames) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  auto module = p->VBComponents()->Item("mMain");
  auto control = p->VBComponents()->Item("ucLed");
  auto code = module->CodeModule()->CodePane()->Window();
  auto designer = control->Designer()->Window();
  EXPECT_EQ(code->Caption(), "Example - mMain (Code)");
  EXPECT_EQ(designer->Caption(), "Example - ucLed (UserControl)");
  module->SetName("mStart");
  p->SetName("Sample");
  EXPECT_EQ(code->Caption(), "Sample - mStart (Code)");
  EXPECT_EQ(win::WindowTextOf(code->HWnd()), "Sample - mStart (Code)");
  EXPECT_EQ(designer->Caption(), "Sample - ucLed (UserControl)");
}

// The IDE's windows go with it, whatever it had open: the table of windows is left as it was, and
// a window object someone still holds stays harmless.
TEST(VbideWindows, ReleasingTheIdeTakesItsWindowsOutOfTheTable) {
  auto topLevel = [] {
    std::vector<int32_t> all;
    for (auto w = win::GetWindow(win::GetDesktopWindow(), win::GW_CHILD); w;
         w = win::GetWindow(w, win::GW_HWNDNEXT))
      all.push_back(w);
    return all;
  };
  struct Doc : vb::Object {};
  Windows::RegisterToolWindowClass("Test.Doc", [] { return std::make_shared<Doc>(); });
  const std::vector<int32_t> before = topLevel();
  std::vector<int32_t> handles;
  std::shared_ptr<Window> kept;
  {
    auto vbe = VBE::Create();
    auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
    p->VBComponents()->Item("mMain")->CodeModule()->CodePane()->Show();
    std::shared_ptr<vb::Object> doc;
    vbe->Windows()->CreateToolWindow(nullptr, "Test.Doc", "Tool", "{1}", doc);
    kept = p->VBComponents()->Item("frmMain")->Designer()->Window();
    handles.push_back(vbe->MdiClientHWnd());
    for (const auto& w : *vbe->Windows())
      handles.push_back(w->HWnd());
    ASSERT_EQ(handles.size(), 6u);  // main, MDI client, Properties, code, tool, designer
    for (int32_t h : handles)
      ASSERT_TRUE(win::IsWindow(h));
  }
  Windows::UnregisterToolWindowClass("Test.Doc");
  for (int32_t h : handles)
    EXPECT_FALSE(win::IsWindow(h));
  EXPECT_EQ(topLevel(), before);
  kept->SetCaption("Gone");
  kept->Close();
  EXPECT_EQ(topLevel(), before);
}

}  // namespace
}  // namespace vbide
