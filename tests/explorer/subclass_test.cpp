#include "explorer/subclass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/windows.h"
#include "runtime/error_handler.h"

namespace zazav {
namespace {

constexpr int32_t kBefore = 1;
constexpr int32_t kAfter = 0;

// An owner that records its callbacks and can answer or rewrite messages.
struct Owner : iSubclass {
  std::vector<std::string> calls;
  bool handle = false;           // Before sets bHandled
  int32_t handledReturn = 0;     // ... with this answer
  int32_t addToWParam = 0;       // Before changes wParam
  int32_t replaceReturn = -999;  // After changes lReturn (unless -999)
  std::vector<int32_t> afterReturns;

  void Before(bool& bHandled, int32_t& lReturn, int32_t&, int32_t& uMsg, int32_t& wParam,
              int32_t&) override {
    calls.push_back("Before " + std::to_string(uMsg));
    wParam += addToWParam;
    if (handle) {
      bHandled = true;
      lReturn = handledReturn;
    }
  }
  void After(int32_t& lReturn, int32_t, int32_t uMsg, int32_t, int32_t) override {
    calls.push_back("After " + std::to_string(uMsg));
    afterReturns.push_back(lReturn);
    if (replaceReturn != -999) lReturn = replaceReturn;
  }
};

class SubclassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gErrorHandler = std::make_shared<CErrorHandler>();
    win::ResetWindows();
    hwnd = win::CreateWindowExA(0, "VbaWindow", "", 0);
    // The window's own procedure answers message + wParam and notes what it saw.
    baseProc = win::RegisterWndProc([this](int32_t, int32_t m, int32_t w, int32_t) {
      base.push_back(m);
      return m + w;
    });
    win::SetWindowLongA(hwnd, win::GWL_WNDPROC, baseProc);
    owner = std::make_shared<Owner>();
  }
  void TearDown() override { gErrorHandler.reset(); }

  int32_t Send(int32_t msg, int32_t wParam = 0) { return win::SendMessageA(hwnd, msg, wParam, 0); }

  int32_t hwnd = 0;
  int32_t baseProc = 0;
  std::vector<int32_t> base;
  std::shared_ptr<Owner> owner;
};

TEST_F(SubclassTest, EmptyListsLeaveTheWindowAsItWas) {
  cSubclass sc;
  sc.Subclass(hwnd, owner);
  EXPECT_NE(win::GetWindowLongA(hwnd, win::GWL_WNDPROC), baseProc);
  EXPECT_EQ(Send(0x101, 5), 0x106);
  EXPECT_EQ(base, (std::vector<int32_t>{0x101}));
  EXPECT_TRUE(owner->calls.empty());
  EXPECT_EQ(sc.MsgCount(kBefore), 0);
  EXPECT_EQ(sc.MsgCount(kAfter), 0);
}

// Counts 0, -1 and n on both lists.
TEST_F(SubclassTest, ListCountsDecideWhoIsCalledBack) {
  struct Case {
    int32_t when;
    std::vector<int32_t> add;
    int32_t count;
    std::vector<std::string> callsFor0x101And0x202;
  } cases[] = {
      {kAfter, {}, 0, {}},
      {kAfter, {-1}, -1, {"After 257", "After 514"}},
      {kAfter, {-1, 0x202}, 1, {"After 514"}},  // one message after "all" leaves only it
      {kAfter, {0x101, 0x202}, 2, {"After 257", "After 514"}},
      {kBefore, {}, 0, {}},
      {kBefore, {-1}, -1, {"Before 257", "Before 514"}},
      {kBefore, {0x202}, 1, {"Before 514"}},
  };
  for (const auto& c : cases) {
    owner->calls.clear();
    cSubclass sc;
    sc.Subclass(hwnd, owner);
    for (int32_t m : c.add)
      sc.AddMsg(m, c.when);
    EXPECT_EQ(sc.MsgCount(c.when), c.count);
    EXPECT_EQ(sc.MsgCount(c.when == kBefore ? kAfter : kBefore), 0);
    EXPECT_EQ(Send(0x101), 0x101);  // answers pass through unchanged
    EXPECT_EQ(Send(0x202), 0x202);
    EXPECT_EQ(owner->calls, c.callsFor0x101And0x202) << "count " << c.count;
  }
}

TEST_F(SubclassTest, AddDelAddDelNeverListsTwice) {
  cSubclass sc;
  sc.Subclass(hwnd, owner);
  const int32_t A = 0x101, B = 0x202, C = 0x111;
  sc.AddMsg(A, kAfter);
  sc.AddMsg(B, kAfter);
  sc.AddMsg(B, kAfter);  // already listed: no change
  EXPECT_EQ(sc.MsgEntries(kAfter), (std::vector<int32_t>{A, B}));
  sc.DelMsg(A, kAfter);
  EXPECT_EQ(sc.MsgEntries(kAfter), (std::vector<int32_t>{-1, B}));
  EXPECT_EQ(sc.MsgCount(kAfter), 2);  // the count stays; the slot is freed
  sc.AddMsg(B, kAfter);               // B is still listed: the freed slot is not filled with it
  EXPECT_EQ(sc.MsgEntries(kAfter), (std::vector<int32_t>{-1, B}));
  sc.DelMsg(B, kAfter);
  EXPECT_EQ(sc.MsgEntries(kAfter), (std::vector<int32_t>{-1, -1}));
  Send(A);
  Send(B);
  EXPECT_TRUE(owner->calls.empty());  // one DelMsg took B out for good

  sc.AddMsg(C, kAfter);  // reuses the first freed slot; the list keeps its length
  EXPECT_EQ(sc.MsgEntries(kAfter), (std::vector<int32_t>{C, -1}));
  sc.DelMsg(0x999, kAfter);  // not listed: nothing happens
  EXPECT_EQ(sc.MsgEntries(kAfter), (std::vector<int32_t>{C, -1}));

  sc.AddMsg(-1, kAfter);
  sc.DelMsg(C, kAfter);  // one message cannot leave the all-messages state
  EXPECT_EQ(sc.MsgCount(kAfter), -1);
  sc.DelMsg(-1, kAfter);
  EXPECT_EQ(sc.MsgCount(kAfter), 0);
  sc.AddMsg(B, kAfter);  // starts afresh
  EXPECT_EQ(sc.MsgEntries(kAfter), (std::vector<int32_t>{B}));
}

TEST_F(SubclassTest, BeforeMayAnswerOrRewriteAndAfterMayChangeTheAnswer) {
  cSubclass sc;
  sc.Subclass(hwnd, owner);
  sc.AddMsg(0x101, kBefore);
  sc.AddMsg(0x101, kAfter);

  owner->handle = true;
  owner->handledReturn = 42;
  EXPECT_EQ(Send(0x101, 1), 42);
  EXPECT_TRUE(base.empty());  // the window's own procedure never saw it
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"Before 257"}));

  owner->handle = false;
  owner->addToWParam = 10;
  owner->replaceReturn = 7;
  owner->calls.clear();
  EXPECT_EQ(Send(0x101, 1), 7);
  EXPECT_EQ(owner->afterReturns, (std::vector<int32_t>{0x101 + 11}));  // saw the changed wParam
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"Before 257", "After 257"}));
}

TEST_F(SubclassTest, UnSubClassPutsThePreviousProcedureBack) {
  cSubclass sc;
  EXPECT_EQ(sc.CallOrigWndProc(0x101, 1, 0), 0);  // idle
  sc.Subclass(hwnd, owner);
  sc.AddMsg(-1, kAfter);
  EXPECT_EQ(sc.CallOrigWndProc(0x101, 1, 0), 0x102);
  EXPECT_TRUE(owner->calls.empty());  // straight to the previous procedure
  sc.UnSubClass();
  EXPECT_EQ(win::GetWindowLongA(hwnd, win::GWL_WNDPROC), baseProc);
  EXPECT_EQ(sc.Hwnd(), 0);
  EXPECT_EQ(sc.MsgCount(kAfter), 0);
  Send(0x101);
  EXPECT_TRUE(owner->calls.empty());
  sc.UnSubClass();  // twice is harmless
}

TEST_F(SubclassTest, ReleasingTheObjectUnsubclasses) {
  {
    cSubclass sc;
    sc.Subclass(hwnd, owner);
    sc.AddMsg(-1, kAfter);
  }
  EXPECT_EQ(win::GetWindowLongA(hwnd, win::GWL_WNDPROC), baseProc);
}

TEST_F(SubclassTest, AGoneOwnerUnhooksAtTheNextListedMessage) {
  cSubclass sc;
  sc.Subclass(hwnd, owner);
  sc.AddMsg(0x101, kAfter);
  owner.reset();
  EXPECT_EQ(Send(0x202, 1), 0x203);  // unlisted: passes on
  EXPECT_EQ(Send(0x101, 1), 0);      // listed: unhooks and answers 0
  EXPECT_EQ(base, (std::vector<int32_t>{0x202}));
  EXPECT_EQ(win::GetWindowLongA(hwnd, win::GWL_WNDPROC), baseProc);
  EXPECT_EQ(Send(0x101, 1), 0x102);
}

TEST_F(SubclassTest, TwoHooksOnOneWindowAndEitherMayLeave) {
  auto second = std::make_shared<Owner>();
  auto first = std::make_unique<cSubclass>();
  cSubclass later;
  first->Subclass(hwnd, owner);
  first->AddMsg(0x101, kAfter);
  later.Subclass(hwnd, second);
  later.AddMsg(0x101, kAfter);
  Send(0x101);
  EXPECT_EQ(owner->calls.size(), 1u);
  EXPECT_EQ(second->calls.size(), 1u);
  // The first one leaves (and goes) while the later one sits on top: the later one keeps hearing
  // and the window's own procedure keeps answering.
  first->UnSubClass();
  first.reset();
  Send(0x101);
  EXPECT_EQ(owner->calls.size(), 1u);
  EXPECT_EQ(second->calls.size(), 2u);
  EXPECT_EQ(base.size(), 2u);
  later.UnSubClass();
  EXPECT_EQ(win::CallWindowProcA(win::GetWindowLongA(hwnd, win::GWL_WNDPROC), hwnd, 0x101, 0, 0),
            0x101);
}

TEST_F(SubclassTest, SubclassingASecondWindowLetsTheFirstGo) {
  const int32_t other = win::CreateWindowExA(0, "VbaWindow", "", 0);
  cSubclass sc;
  sc.Subclass(hwnd, owner);
  sc.Subclass(other, owner);
  EXPECT_EQ(win::GetWindowLongA(hwnd, win::GWL_WNDPROC), baseProc);
  EXPECT_EQ(sc.Hwnd(), other);
  sc.AddMsg(0x101, kAfter);
  EXPECT_EQ(win::SendMessageA(other, 0x101, 0, 0), 0);  // the default procedure, no endless loop
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"After 257"}));
}

TEST_F(SubclassTest, LoWordAndHiWord) {
  struct Case {
    int32_t value;
    int16_t lo, hi;
  } cases[] = {{513 * 65536 + 1, 1, 513},   {0, 0, 0},
               {0x00010111, 0x0111, 1},  // WM_COMMAND from a combo box: CBN_SELCHANGE
               {0x00070111, 0x0111, 7},     {0x0201, 0x0201, 0},
               {0x7FFF7FFF, 0x7FFF, 0x7FFF}};
  for (auto c : cases) {
    EXPECT_EQ(mSubclass::LoWord(c.value), c.lo) << c.value;
    EXPECT_EQ(mSubclass::HiWord(c.value), c.hi) << c.value;
  }
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

}  // namespace
}  // namespace zazav
