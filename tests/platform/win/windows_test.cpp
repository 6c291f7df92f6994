/*
 * Tests the emulated window system: a window tree with classes, texts, ids and owning processes;
 * window procedures registered as numbers and chained by subclassing; parent notifications; posted
 * versus sent messages; and focus. Recorder subclasses a window to log each message and then hands
 * it to the procedure it replaced, so the normal handling still runs. The fixture starts from
 * ResetWindows and builds the IDE's main window, MDI client and properties window.
 */
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace win {
namespace {

// One logged message; the defaulted equality lets whole logs be compared.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Seen&) const = default;
};

// Records every message a window receives, then passes it to the procedure it replaced.
struct Recorder {
  std::vector<Seen> seen;
  // The procedure installed before Attach, to which every message is passed on.
  int32_t previous = 0;
  int32_t proc = 0;
  void Attach(HWND h) {
    proc = RegisterWndProc([this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      seen.push_back({w, m, wp, lp});
      return CallWindowProcA(previous, w, m, wp, lp);
    });
    // proc is registered first because SetWindowLongA takes the procedure's number. Its return
    // value, the old procedure, is kept so the chain goes on.
    previous = SetWindowLongA(h, GWL_WNDPROC, proc);
  }
  // Filters the log to one message kind and keeps the order.
  std::vector<Seen> Only(UINT msg) const {
    std::vector<Seen> out;
    for (auto& s : seen)
      if (s.msg == msg) out.push_back(s);
    return out;
  }
};

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindows();
    ide = CreateIdeWindows();
  }
  IdeWindows ide;
};

TEST_F(WindowsTest, TreeClassesTextsAndIds) {
  EXPECT_EQ(GetParent(ide.main), 0);  // top level
  EXPECT_EQ(GetParent(ide.mdiClient), ide.main);
  EXPECT_EQ(FindWindowExA(ide.main, 0, "MDIClient", ""), ide.mdiClient);
  EXPECT_EQ(FindWindowExA(ide.main, 0, "wndclass_pbrs", ""), ide.properties);
  EXPECT_EQ(FindWindowExA(ide.main, 0, "Nothing", ""), 0);

  HWND a = CreateCodeWindow(ide.mdiClient, "Project1 - Module1 (Code)");
  HWND b = CreateCodeWindow(ide.mdiClient, "Project1 - Form1 (Code)");
  // Children are kept in creation order: the first one made is GW_CHILD, and the next follows
  // through GW_HWNDNEXT.
  EXPECT_EQ(GetWindow(ide.mdiClient, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), 0);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  // The search starts after the given child a, so it finds b.
  EXPECT_EQ(FindWindowExA(ide.mdiClient, a, "VbaWindow", ""), b);
  EXPECT_EQ(ClassNameOf(a), "VbaWindow");
  // The combo's id 2 is read back through GWL_ID.
  EXPECT_EQ(GetWindowLongA(CodeWindowCombo(a, 2), GWL_ID), 2);

  std::string buf;
  // The class name is cut to fit the buffer, and the return value counts the characters copied.
  EXPECT_EQ(GetClassNameA(a, buf, 4), 3);  // room for 3 characters and the zero
  EXPECT_EQ(buf, "Vba");
  EXPECT_EQ(GetWindowTextA(b, buf, 255), 23);
  EXPECT_EQ(buf, "Project1 - Form1 (Code)");
  // An unknown window yields 0 and clears the buffer.
  EXPECT_EQ(GetClassNameA(0x7777, buf, 255), 0);
  EXPECT_EQ(buf, "");

  int32_t pid = 0;
  // The return value is the window's thread id, 1 here; the process id comes back through the
  // pointer.
  EXPECT_EQ(GetWindowThreadProcessId(a, &pid), 1);
  EXPECT_EQ(pid, HostProcessId());
  // The sixth argument sets the owning process id.
  HWND foreign = CreateWindowExA(0, "Other", "", 0, 0, 424242);
  GetWindowThreadProcessId(foreign, &pid);
  EXPECT_EQ(pid, 424242);
}

TEST_F(WindowsTest, ParentNotifyOnCreateAndDestroy) {
  Recorder mdi, main;
  mdi.Attach(ide.mdiClient);
  main.Attach(ide.main);
  HWND code = CreateCodeWindow(ide.mdiClient, "Module1");
  // The fifth argument, 7, is the child id, which travels in the high word of the notice.
  HWND designer = CreateWindowExA(0, "DesignerWindow", "Form1", ide.mdiClient, 7);

  // The inner windows of the code window stay quiet; the MDI client and, above it, the main
  // window hear of each new child.
  std::vector<Seen> created = {{ide.mdiClient, WM_PARENTNOTIFY, MakeLong(WM_CREATE, 0), code},
                               {ide.mdiClient, WM_PARENTNOTIFY, MakeLong(WM_CREATE, 7), designer}};
  // wParam packs the event with the child's id, and lParam names the new child; the code window
  // carries id 0.
  EXPECT_EQ(mdi.Only(WM_PARENTNOTIFY), created);
  // The main window hears both notices too, as they climb up from the MDI client.
  EXPECT_EQ(main.Only(WM_PARENTNOTIFY).size(), 2u);

  Recorder child;
  child.Attach(code);
  mdi.seen.clear();
  EXPECT_TRUE(DestroyWindow(code));
  // Destroying a child sends exactly one notice to its parent, and the child itself gets
  // WM_DESTROY.
  ASSERT_EQ(mdi.seen.size(), 1u);
  EXPECT_EQ(mdi.seen[0], (Seen{ide.mdiClient, WM_PARENTNOTIFY, MakeLong(WM_DESTROY, 0), code}));
  EXPECT_EQ(child.Only(WM_DESTROY).size(), 1u);
  EXPECT_FALSE(IsWindow(code));
  // With code gone, designer becomes the first child.
  EXPECT_EQ(GetWindow(ide.mdiClient, GW_CHILD), designer);
  // A destroyed window cannot be destroyed a second time.
  EXPECT_FALSE(DestroyWindow(code));
}

TEST_F(WindowsTest, CodeWindowInput) {
  HWND code = CreateCodeWindow(ide.mdiClient, "Module1");
  Recorder rec, mdi;
  rec.Attach(code);
  mdi.Attach(ide.mdiClient);
  HWND combo = CodeWindowCombo(code, 2);

  MouseButton(combo, WM_LBUTTONDOWN, 5, 6);
  // A click on the combo reaches the code window as WM_PARENTNOTIFY, carrying the button message
  // and the point packed by MakeLong(5, 6).
  EXPECT_EQ(rec.Only(WM_PARENTNOTIFY),
            (std::vector<Seen>{{code, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MakeLong(5, 6)}}));
  EXPECT_EQ(mdi.Only(WM_PARENTNOTIFY).size(), 1u);  // the notice climbs on

  MouseButton(code, WM_LBUTTONUP);
  EXPECT_EQ(rec.Only(WM_LBUTTONUP).size(), 1u);

  NotifyParent(combo, CBN_SELCHANGE);
  // NotifyParent sends WM_COMMAND with the child's id 2 and the notify code packed in wParam, and
  // the child in lParam.
  EXPECT_EQ(rec.Only(WM_COMMAND),
            (std::vector<Seen>{{code, WM_COMMAND, MakeLong(2, CBN_SELCHANGE), combo}}));

  SetFocus(code);
  // KeyStroke goes to the focused window, here code, with the key in wParam.
  KeyStroke(0x27);
  EXPECT_EQ(rec.Only(WM_KEYUP).size(), 1u);
  EXPECT_EQ(rec.Only(WM_KEYUP)[0].wParam, 0x27);
  // SetFocus delivers exactly one WM_SETFOCUS.
  EXPECT_EQ(rec.Only(WM_SETFOCUS).size(), 1u);
  EXPECT_EQ(GetFocus(), code);
  DestroyWindow(code);
  // Destroying the focused window leaves no window focused.
  EXPECT_EQ(GetFocus(), 0);
}

TEST_F(WindowsTest, SubclassChainPassesMessagesAlong) {
  HWND w = CreateWindowExA(0, "Edit", "", ide.main);
  std::vector<std::string> order;
  int32_t base = RegisterWndProc([&](HWND, UINT m, WPARAM wp, LPARAM) {
    order.push_back("base");
    return m == 0x400 ? wp * 2 : 0;
  });
  SetWindowLongA(w, GWL_WNDPROC, base);
  int32_t prevA = 0, prevB = 0;
  int32_t a = RegisterWndProc([&](HWND h, UINT m, WPARAM wp, LPARAM lp) {
    order.push_back("a");
    return CallWindowProcA(prevA, h, m, wp + 1, lp);
  });
  prevA = SetWindowLongA(w, GWL_WNDPROC, a);
  int32_t b = RegisterWndProc([&](HWND h, UINT m, WPARAM wp, LPARAM lp) {
    order.push_back("b");
    return CallWindowProcA(prevB, h, m, wp, lp) + 100;
  });
  prevB = SetWindowLongA(w, GWL_WNDPROC, b);
  // Each SetWindowLongA returns the procedure it replaced, which gives the chain b, then a, then
  // base.
  EXPECT_EQ(prevA, base);
  EXPECT_EQ(prevB, a);

  EXPECT_EQ(SendMessageA(w, 0x400, 10, 0), 122);  // (10 + 1) * 2 + 100
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "base"}));

  // Putting back the saved procedure takes b out of the chain, so the result loses the added 100.
  EXPECT_EQ(SetWindowLongA(w, GWL_WNDPROC, prevB), b);  // b unhooks
  order.clear();
  EXPECT_EQ(SendMessageA(w, 0x400, 10, 0), 22);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "base"}));
  // a is the window's procedure again, so releasing it leaves nothing to answer.
  ReleaseWndProc(a);
  EXPECT_EQ(SendMessageA(w, 0x400, 10, 0), 0);  // a released procedure answers nothing
}

TEST_F(WindowsTest, PostedMessagesWaitForDispatch) {
  Recorder rec;
  HWND w = CreateWindowExA(0, "Edit", "", ide.main);
  rec.Attach(w);
  // PostMessageA queues the message without delivering it, and an unknown window is refused.
  EXPECT_TRUE(PostMessageA(w, WM_KEYUP, 1, 0));
  EXPECT_FALSE(PostMessageA(0x7777, WM_KEYUP, 1, 0));
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_EQ(PendingPostedMessages(), 1);
  // DispatchPostedMessages delivers the queue and returns how many messages it delivered.
  EXPECT_EQ(DispatchPostedMessages(), 1);
  EXPECT_EQ(rec.Only(WM_KEYUP).size(), 1u);
}

TEST_F(WindowsTest, SetTextNotifiesTheWindow) {
  Recorder rec;
  rec.Attach(ide.properties);
  SetWindowTextA(ide.properties, "Properties - Form1");
  // SetWindowTextA both stores the text and sends WM_SETTEXT to the window.
  EXPECT_EQ(rec.Only(WM_SETTEXT).size(), 1u);
  EXPECT_EQ(WindowTextOf(ide.properties), "Properties - Form1");
}

}  // namespace
}  // namespace win
