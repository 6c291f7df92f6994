// The refresh nudge reaches only a focused code window of the host.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "shell/tool_forms.h"

namespace zazav::test {
namespace {

class NudgeTest : public ::testing::Test {
 protected:
  // The window list is reset and a manual timer service is installed before the host windows and a
  // code window inside its MDI client are built.
  void SetUp() override {
    win::ResetWindows();
    win::SetTimerService(std::make_shared<win::ManualTimerService>());
    ide = win::CreateIdeWindows();
    code = win::CreateCodeWindow(ide.mdiClient, "Project1 - Module1 (Code)");
  }
  // The key messages a window receives from now on.
  void Listen(win::HWND w) {
    // Records the virtual-key code (wParam) of every key-down and key-up, then installs that
    // procedure as the window's GWL_WNDPROC.
    const int32_t proc = win::RegisterWndProc(
        [this](win::HWND, win::UINT msg, win::WPARAM key, win::LPARAM) -> win::LRESULT {
          if (msg == win::WM_KEYDOWN || msg == win::WM_KEYUP) keys.push_back(key);
          return 0;
        });
    win::SetWindowLongA(w, win::GWL_WNDPROC, proc);
  }

  win::IdeWindows ide;
  win::HWND code = 0;
  std::vector<int32_t> keys;
};

TEST_F(NudgeTest, AFocusedCodeWindowGetsRightThenLeft) {
  Listen(code);
  win::SetFocus(code);
  // Keys are checked only after DoEvents pumps messages. Right down, right up, left down, left up
  // leaves the caret where it was.
  EXPECT_TRUE(NudgeFocusedCodeWindow());
  win::DoEvents();
  EXPECT_EQ(keys, (std::vector<int32_t>{win::VK_RIGHT, win::VK_RIGHT, win::VK_LEFT, win::VK_LEFT}));
}

TEST_F(NudgeTest, AWindowInsideACodeWindowCountsAsTheCodeWindow) {
  // A combo inside the code window is focused, and the four key messages reach that combo itself.
  const win::HWND combo = win::CodeWindowCombo(code, 2);
  Listen(combo);
  win::SetFocus(combo);
  EXPECT_TRUE(NudgeFocusedCodeWindow());
  win::DoEvents();
  EXPECT_EQ(keys.size(), 4u);
}

TEST_F(NudgeTest, NoKeysGoToOtherWindowsOrToNoWindow) {
  Listen(ide.properties);
  win::SetFocus(ide.properties);
  EXPECT_FALSE(NudgeFocusedCodeWindow());
  win::SetFocus(0);
  EXPECT_FALSE(NudgeFocusedCodeWindow());
  // A code window of another process is not the host's.
  const win::HWND foreign = win::CreateWindowExA(0, "VbaWindow", "other", 0, 0, 4242);
  Listen(foreign);
  win::SetFocus(foreign);
  EXPECT_FALSE(NudgeFocusedCodeWindow());
  win::DoEvents();
  // Even after pumping messages, neither listened window received a key.
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace zazav::test
