// The add-in object of the library, wired as its export wires it: every command is live, its
// start-up reaches the explorer's relay and window hooks, RefreshTreeExplorer nudges a focused code
// window through the relay's timer, and shut-down takes the hooks off and kills the timers still
// pending.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "library_addin.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/app.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "shell/com_server.h"
#include "shell/connect.h"
#include "test_support.h"

namespace zazav::test {
namespace {

class ExplorerWiringTest : public LibraryAddinTest {
 protected:
  // A code window under the IDE's MDI client whose key messages are recorded.
  int32_t ListenedCodeWindow() {
    const int32_t code = win::CreateCodeWindow(vbe->MdiClientHWnd(), "Project1 - Module1 (Code)");
    const int32_t previous = win::GetWindowLongA(code, win::GWL_WNDPROC);
    listener = win::RegisterWndProc(
        [this, previous](win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
          if (msg == win::WM_KEYDOWN || msg == win::WM_KEYUP) keys.push_back(w);
          return win::CallWindowProcA(previous, h, msg, w, l);
        });
    win::SetWindowLongA(code, win::GWL_WNDPROC, listener);
    return code;
  }

  int32_t listener = 0;
  std::vector<int32_t> keys;
};

// A subsystem the library leaves unwired shows only as a grey command: its tool form, its caret
// writer or its engine is missing.
TEST_F(ExplorerWiringTest, EveryCommandIsLiveWithTheLibrarysWiring) {
  Connect();
  ASSERT_TRUE(person->EventsOfKind("MsgBox").empty())
      << person->EventsOfKind("MsgBox").front().text;
  int commands = 0;
  for (int row = 1; row <= kCommandRows; ++row) {
    const auto control = connect->Control(row);
    if (!control) continue;
    ++commands;
    EXPECT_TRUE(control->Enabled()) << "row " << row << " " << zazav::Connect::SinkName(row);
  }
  // The rows the bar makes: all but the scheme items' template row.
  EXPECT_EQ(commands, kCommandRows - 1);
}

TEST_F(ExplorerWiringTest, RefreshTreeExplorerReachesTheRelayFromStartUpToShutDown) {
  const int32_t code = ListenedCodeWindow();
  Connect();
  ASSERT_TRUE(person->EventsOfKind("MsgBox").empty())
      << person->EventsOfKind("MsgBox").front().text;
  // Start-up hooked the code window that was open: its window procedure is the hook's now.
  EXPECT_NE(win::GetWindowLongA(code, win::GWL_WNDPROC), listener);
  win::SetFocus(code);

  // True: 50 ms later Right then Left reach the focused code window, each pressed and released.
  connect->RefreshTreeExplorer(true);
  clock->RunFor(49);
  EXPECT_TRUE(keys.empty());
  clock->RunFor(1);
  EXPECT_EQ(keys, (std::vector<int32_t>{win::VK_RIGHT, win::VK_RIGHT, win::VK_LEFT, win::VK_LEFT}));

  // True and at once False: the second call decides for both timers.
  keys.clear();
  connect->RefreshTreeExplorer(true);
  connect->RefreshTreeExplorer(false);
  clock->RunFor(1000);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(clock->PendingTimers(), 0);

  // A nudge still pending at shut-down never runs, and the code window gets its procedure back.
  connect->RefreshTreeExplorer(true);
  EXPECT_EQ(clock->PendingTimers(), 1);
  Disconnect();
  EXPECT_EQ(clock->PendingTimers(), 0);
  clock->RunFor(1000);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(win::GetWindowLongA(code, win::GWL_WNDPROC), listener);
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

}  // namespace
}  // namespace zazav::test
