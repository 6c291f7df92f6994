// The window hooks: the code-window hook's messages, the collection of hooks, the MDI client and
// Properties window hooks, and the order in which start-up and shut-down make and release them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "explorer/event_code.h"
#include "explorer/explorer_hooks.h"
#include "explorer/mdi_client.h"
#include "explorer/vba_window.h"
#include "explorer/window_lookup.h"
#include "explorer_fixture.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"
#include "test_support.h"

namespace zazav::test {
namespace {

using Tree = std::pair<int32_t, int32_t>;

class HooksTest : public ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    vbe = vbide::VBE::Create();
    mdiClient = vbe->MdiClientHWnd();
  }
  void TearDown() override {
    document.reset();
    if (propertiesHook || mdiClientHook) {
      for (int step = 2; step <= 5; ++step)
        StopRelayAndHooks(step, propertiesHook, mdiClientHook);
    }
    vbe.reset();
    ExplorerTest::TearDown();
  }
  // Start-up step 9, and the document's side of the relay.
  void StartUp() {
    StartRelayAndHooks(vbe, propertiesHook, mdiClientHook);
    document = std::make_unique<DocumentStandIn>(gEventCODE);
  }
  std::shared_ptr<cMDIClient> MdiHook() const {
    return std::dynamic_pointer_cast<cMDIClient>(mdiClientHook);
  }
  std::shared_ptr<cWinProperties> PropertiesHook() const {
    return std::dynamic_pointer_cast<cWinProperties>(propertiesHook);
  }
  bool Hooked(int32_t hwnd) const { return gVbaWindows && gVbaWindows->Hooked(hwnd); }

  std::shared_ptr<vbide::VBE> vbe;
  int32_t mdiClient = 0;
  std::shared_ptr<vb::Object> propertiesHook;
  std::shared_ptr<vb::Object> mdiClientHook;
  std::unique_ptr<DocumentStandIn> document;
};

// Which messages of a code window start a code refresh: each with AutoPosition 1 and 0, with
// the explorer shown and hidden.
TEST_F(HooksTest, MessageTable) {
  StartUp();
  const int32_t code = win::CreateCodeWindow(mdiClient, "Project1 - Module1 (Code)");
  const int32_t objectCombo = win::CodeWindowCombo(code, 1);
  const int32_t procedureCombo = win::CodeWindowCombo(code, 2);
  clock->RunFor(1000);
  struct Message {
    const char* name;
    std::function<void()> send;
    bool refreshes;
  } messages[] = {
      {"key released", [&] { win::KeyStroke(win::VK_DOWN, code); }, true},
      {"left button released", [&] { win::SendMessageA(code, win::WM_LBUTTONUP, 0, 0); }, true},
      {"left button pressed over a child",
       [&] { win::MouseButton(procedureCombo, win::WM_LBUTTONDOWN); }, true},
      {"right button pressed over a child",
       [&] { win::MouseButton(procedureCombo, win::WM_RBUTTONDOWN); }, false},
      {"procedure combo: selection changed",
       [&] { win::NotifyParent(procedureCombo, win::CBN_SELCHANGE); }, true},
      {"object combo: selection changed",
       [&] { win::NotifyParent(objectCombo, win::CBN_SELCHANGE); }, true},
      {"combo opening its list (7)", [&] { win::NotifyParent(procedureCombo, win::CBN_DROPDOWN); },
       false},
      {"another message", [&] { win::SendMessageA(code, win::WM_CHAR, 'a', 0); }, false},
  };
  for (const Message& m : messages) {
    for (int32_t autoPosition : {1, 0}) {
      for (bool shown : {true, false}) {
        SCOPED_TRACE(std::string(m.name) + ", AutoPosition " + std::to_string(autoPosition) +
                     (shown ? ", shown" : ", hidden"));
        AutoPosition(autoPosition);
        if (shown) {
          document->Show();
        } else {
          document->Hide();
        }
        document->trees.clear();
        gEventCODE->hwndCODE(0);
        const std::string before = Flags(*gEventCODE);
        m.send();
        const bool refresh = m.refreshes && autoPosition == 1 && shown;
        EXPECT_EQ(Flags(*gEventCODE), refresh ? "0 1 1 0" : before);
        EXPECT_EQ(gEventCODE->hwndCODE(), refresh ? code : 0);
        clock->RunFor(100);
        EXPECT_EQ(document->trees.size(), refresh ? 1u : 0u);
        EXPECT_EQ(clock->PendingTimers(), 0);
      }
    }
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

// A hook of a window whose class is not "VbaWindow" (letter case counts) starts nothing.
TEST_F(HooksTest, OnlyAHookOfAVbaWindowRefreshes) {
  StartUp();
  document->Show();
  const int32_t other = win::CreateWindowExA(0, "vbawindow", "", 0);
  auto hook = gVbaWindows->item(other);
  EXPECT_EQ(hook->ClassHwnd(), "vbawindow");
  hook->Start(other, false);
  win::KeyStroke(win::VK_DOWN, other);
  EXPECT_EQ(Flags(*gEventCODE), "1 1 1 1");
  EXPECT_EQ(clock->PendingTimers(), 0);
}

TEST_F(HooksTest, AHookMadeByItemAndNeverStartedDetachesNothing) {
  StartUp();
  document->Show();
  const int32_t code = win::CreateWindowExA(0, "VbaWindow", "", 0);
  auto hook = gVbaWindows->item(code);
  EXPECT_EQ(hook->ClassHwnd(), "VbaWindow");
  EXPECT_FALSE(hook->Attached());
  EXPECT_FALSE(gVbaWindows->Hooked(code));
  hook->UnSubClass();
  EXPECT_EQ(Flags(*gEventCODE), "1 1 1 1");
  EXPECT_EQ(clock->PendingTimers(), 0);
  win::KeyStroke(win::VK_DOWN, code);  // nothing hears the window
  EXPECT_EQ(clock->PendingTimers(), 0);
}

TEST_F(HooksTest, TheEntryOfAHandleIsFoundByTheNumberAndByItsText) {
  StartUp();
  auto hook = gVbaWindows->item(1234);
  EXPECT_EQ(gVbaWindows->item(vb::Variant("1234")), hook);
  EXPECT_EQ(gVbaWindows->item(vb::Variant(int32_t{1234})), hook);
  EXPECT_EQ(gVbaWindows->Count(), 1);
  gVbaWindows->Remove("1234");
  EXPECT_EQ(gVbaWindows->Count(), 0);
  EXPECT_TRUE(MsgBoxes().empty());
  // A missing entry is reported in a message box; nothing else happens.
  gVbaWindows->Remove(1234);
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("in ViduzAZI.cVbaWindows.Remove at line 10"),
            std::string::npos);
}

// Code windows and designer windows created and destroyed under the MDI client.
TEST_F(HooksTest, CodeAndDesignerWindowsComeAndGo) {
  StartUp();
  document->Show();
  AutoPosition(0);  // a window opened or closed refreshes whatever the setting

  const int32_t code = win::CreateCodeWindow(mdiClient, "Project1 - Module1 (Code)");
  EXPECT_TRUE(Hooked(code));
  EXPECT_EQ(gVbaWindows->Count(), 1);
  EXPECT_EQ(Flags(*gEventCODE), "0 0 1 1");
  clock->RunFor(199);
  EXPECT_TRUE(document->trees.empty());
  clock->RunFor(1);
  EXPECT_EQ(document->trees, (std::vector<Tree>{{0, 2}}));

  const int32_t designer = win::CreateWindowExA(0, "DesignerWindow", "Form1", mdiClient);
  EXPECT_FALSE(Hooked(designer));
  EXPECT_EQ(gVbaWindows->Count(), 1);
  EXPECT_EQ(Flags(*gEventCODE), "0 0 1 1");
  clock->RunFor(200);
  EXPECT_EQ(document->trees.size(), 2u);

  win::DestroyWindow(designer);  // starts nothing and leaves no entry
  EXPECT_EQ(Flags(*gEventCODE), "1 1 1 1");
  EXPECT_EQ(gVbaWindows->Count(), 1);

  const int32_t procBefore = win::GetWindowLongA(code, win::GWL_WNDPROC);
  win::DestroyWindow(code);
  EXPECT_EQ(gVbaWindows->Count(), 0);
  EXPECT_NE(procBefore, 0);
  EXPECT_EQ(Flags(*gEventCODE), "0 0 1 1");
  clock->RunFor(200);
  EXPECT_EQ(document->trees, (std::vector<Tree>{{0, 2}, {0, 2}, {0, 2}}));

  // With the explorer hidden a code window still gets its hook, and nothing refreshes.
  document->Hide();
  const int32_t hiddenCode = win::CreateCodeWindow(mdiClient, "Project1 - Module2 (Code)");
  EXPECT_TRUE(Hooked(hiddenCode));
  win::CreateWindowExA(0, "DesignerWindow", "Form2", mdiClient);
  EXPECT_EQ(clock->PendingTimers(), 0);
  EXPECT_TRUE(MsgBoxes().empty());
}

// The IDE's own code panes open their windows under the MDI client and are hooked the same way.
TEST_F(HooksTest, AnIdeCodePaneGetsItsHook) {
  StartUp();
  auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  auto module = project->VBComponents()->Add(vbide::vbext_ct_StdModule)->CodeModule();
  const int32_t hwnd = module->CodePane()->Window()->HWnd();
  EXPECT_TRUE(Hooked(hwnd));
}

TEST_F(HooksTest, CodeWindowsOpenAtStartUpGetHooksAndStartNoRefresh) {
  const int32_t first = win::CreateCodeWindow(mdiClient, "Project1 - Module1 (Code)");
  const int32_t second = win::CreateCodeWindow(mdiClient, "Project1 - Class1 (Code)");
  const int32_t designer = win::CreateWindowExA(0, "DesignerWindow", "Form1", mdiClient);
  StartUp();
  EXPECT_TRUE(Hooked(first));
  EXPECT_TRUE(Hooked(second));
  EXPECT_FALSE(Hooked(designer));
  EXPECT_EQ(gVbaWindows->Count(), 2);
  EXPECT_EQ(Flags(*gEventCODE), "1 1 1 1");
  EXPECT_EQ(clock->PendingTimers(), 0);
  EXPECT_EQ(gEventCODE->NameGlobalProcesses(), mHwnds::GetFileNameProcesses(mdiClient));
  EXPECT_FALSE(gEventCODE->NameGlobalProcesses().empty());
  EXPECT_EQ(MdiHook()->Hwnd(), mdiClient);
  EXPECT_EQ(PropertiesHook()->Hwnd(),
            win::FindWindowExA(vbe->MainWindow()->HWnd(), 0, win::kPropertiesWindowClass, ""));
}

// No MDI client: reported once, nothing hooked, not even a code window of another program.
TEST_F(HooksTest, AMissingMdiClientIsReportedOnceAndHooksNothing) {
  const int32_t stray = win::CreateWindowExA(0, "VbaWindow", "another program", 0);
  win::CreateCodeWindow(mdiClient, "Project1 - Module1 (Code)");
  win::DestroyWindow(mdiClient);
  StartUp();
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("no MDI client"), std::string::npos);
  EXPECT_NE(MsgBoxes()[0].text.find("in ViduzAZI.cMDIClient.Start at line 20"), std::string::npos);
  EXPECT_EQ(gVbaWindows->Count(), 0);
  EXPECT_FALSE(Hooked(stray));
  EXPECT_EQ(MdiHook()->Hwnd(), 0);
  EXPECT_NE(PropertiesHook()->Hwnd(), 0);  // the rest of start-up went on
}

// A floating Properties window is not a child of the main window: no hook, no message.
TEST_F(HooksTest, AFloatingPropertiesWindowIsLeftAlone) {
  const int32_t main = vbe->MainWindow()->HWnd();
  win::DestroyWindow(win::FindWindowExA(main, 0, win::kPropertiesWindowClass, ""));
  const int32_t floating =
      win::CreateWindowExA(0, win::kPropertiesWindowClass, "Properties - Project1", 0);
  const int32_t procBefore = win::GetWindowLongA(floating, win::GWL_WNDPROC);
  StartUp();
  EXPECT_EQ(PropertiesHook()->Hwnd(), 0);
  EXPECT_EQ(win::GetWindowLongA(floating, win::GWL_WNDPROC), procBefore);
  EXPECT_EQ(MdiHook()->Hwnd(), mdiClient);
  EXPECT_TRUE(MsgBoxes().empty());
}

// Start-up makes the relay first and the MDI client hook last, which finds gVbaWindows and the
// relay in place; shut-down takes them down step by step in the reverse order.
TEST_F(HooksTest, StartUpAndShutDownInTheirOrder) {
  std::vector<int32_t> code;
  for (int i = 0; i < 5; ++i)
    code.push_back(win::CreateCodeWindow(mdiClient, "Module" + std::to_string(i) + " (Code)"));
  const int32_t properties =
      win::FindWindowExA(vbe->MainWindow()->HWnd(), 0, win::kPropertiesWindowClass, "");
  std::vector<int32_t> procs;
  for (int32_t w : code)
    procs.push_back(win::GetWindowLongA(w, win::GWL_WNDPROC));
  const int32_t propertiesProc = win::GetWindowLongA(properties, win::GWL_WNDPROC);
  const int32_t mdiProc = win::GetWindowLongA(mdiClient, win::GWL_WNDPROC);

  StartUp();
  ASSERT_TRUE(gEventCODE);
  ASSERT_TRUE(gVbaWindows);
  EXPECT_EQ(gVbaWindows->Count(), 5);
  EXPECT_EQ(PropertiesHook()->Hwnd(), properties);
  EXPECT_EQ(MdiHook()->Hwnd(), mdiClient);
  EXPECT_NE(win::GetWindowLongA(properties, win::GWL_WNDPROC), propertiesProc);
  EXPECT_NE(win::GetWindowLongA(mdiClient, win::GWL_WNDPROC), mdiProc);
  auto relay = gEventCODE;
  document->Show();

  // Step 2: every code-window hook is detached and removed; each asks for a project refresh,
  // of which the first starts and the rest find it pending.
  StopRelayAndHooks(2, propertiesHook, mdiClientHook);
  EXPECT_EQ(gVbaWindows->Count(), 0);
  for (size_t i = 0; i < code.size(); ++i)
    EXPECT_EQ(win::GetWindowLongA(code[i], win::GWL_WNDPROC), procs[i]);
  EXPECT_EQ(clock->PendingTimers(), 1);
  EXPECT_NE(PropertiesHook()->Hwnd(), 0);
  // Step 3: the Properties window hook.
  StopRelayAndHooks(3, propertiesHook, mdiClientHook);
  EXPECT_FALSE(propertiesHook);
  EXPECT_EQ(win::GetWindowLongA(properties, win::GWL_WNDPROC), propertiesProc);
  EXPECT_NE(win::GetWindowLongA(mdiClient, win::GWL_WNDPROC), mdiProc);
  EXPECT_TRUE(mdiClientHook);
  // Step 4: the MDI client hook; a code window opened now gets no hook.
  StopRelayAndHooks(4, propertiesHook, mdiClientHook);
  EXPECT_FALSE(mdiClientHook);
  EXPECT_EQ(win::GetWindowLongA(mdiClient, win::GWL_WNDPROC), mdiProc);
  win::CreateCodeWindow(mdiClient, "Late (Code)");
  EXPECT_EQ(gVbaWindows->Count(), 0);
  // Step 5: the relay, whose release kills the refresh step 2 started, then gVbaWindows.
  StopRelayAndHooks(5, propertiesHook, mdiClientHook);
  EXPECT_FALSE(gEventCODE);
  EXPECT_FALSE(gVbaWindows);
  EXPECT_TRUE(relay->Released());
  EXPECT_EQ(clock->PendingTimers(), 0);
  clock->RunFor(1000);
  EXPECT_TRUE(document->trees.empty());
  EXPECT_TRUE(MsgBoxes().empty());
}

// Shut-down after a start-up that never reached the hooks: the first missing object raises 91
// for the add-in's error service to report.
TEST_F(HooksTest, ShutDownStepsRaiseForAMissingObject) {
  for (int step = 2; step <= 5; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(ErrorNumberOf([&] { StopRelayAndHooks(step, propertiesHook, mdiClientHook); }), 91);
  }
  EXPECT_EQ(ErrorNumberOf([] { RequestTreeRefresh(true); }), 91);
}

}  // namespace
}  // namespace zazav::test
