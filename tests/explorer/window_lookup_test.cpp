#include "explorer/window_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/vb/person.h"
#include "platform/win/windows.h"
#include "runtime/error_handler.h"

namespace zazav {
namespace {

class WindowLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gErrorHandler = std::make_shared<CErrorHandler>();
    gErrorHandler->ErrorHandlerActions(1);
    // Clears windows left by earlier tests, which would otherwise show up in desktop searches.
    win::ResetWindows();
    // root
    //   a    VbaWindow "Module1" (id 11)
    //     a1 VbaWindow "inner"   (id 12)
    //     a2 ComboBox  ""        (id 1)
    //   b    VbaWindow "Form1"   (id 13)
    //   c    Other     "Module2" (id 14)
    root = win::CreateWindowExA(0, "MDIClient", "", 0);
    a = win::CreateWindowExA(0, "VbaWindow", "Module1", root, 11);
    a1 = win::CreateWindowExA(0, "VbaWindow", "inner", a, 12);
    a2 = win::CreateWindowExA(0, "ComboBox", "", a, 1);
    b = win::CreateWindowExA(0, "VbaWindow", "Form1", root, 13);
    c = win::CreateWindowExA(0, "Other", "Module2", root, 14);
  }
  void TearDown() override { gErrorHandler.reset(); }

  std::vector<int32_t> Find(const std::string& title, const std::string& cls,
                            const vb::Variant& id = vb::Variant::NullT{}, int32_t parent = -1) {
    // Seeded with junk so the checks show the function replaces the vector's contents instead of
    // appending to them.
    std::vector<int32_t> handles = {99, 98};
    const int32_t n = mHwnds::FindWindowLike(handles, parent == -1 ? root : parent, title, cls, id);
    // The count excludes the leading 0 slot.
    EXPECT_EQ(static_cast<size_t>(n) + 1, handles.size());
    return handles;
  }

  int32_t root = 0, a = 0, a1 = 0, a2 = 0, b = 0, c = 0;
};

TEST_F(WindowLookupTest, VisitsDescendantsBeforeTheWindowAndSiblingsInOrder) {
  // a1 and a2 come before a, so children are listed before their parent, and siblings are listed
  // in creation order.
  EXPECT_EQ(Find("*", "*"), (std::vector<int32_t>{0, a1, a2, a, b, c}));
  EXPECT_EQ(Find("*", "VbaWindow"), (std::vector<int32_t>{0, a1, a, b}));
  EXPECT_EQ(Find("*", "*", vb::Variant::NullT{}, a2), (std::vector<int32_t>{0}));  // no children
  // A search that succeeds leaves no entries on the error handler's call stack.
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

TEST_F(WindowLookupTest, LikePatterns) {
  struct Case {
    const char* title;
    const char* cls;
    std::vector<int32_t> found;  // filled in below by name
    const char* names;
  } cases[] = {
      {"*", "vbawindow", {}, ""},  // patterns keep letter case
      {"*", "Vba*", {}, "a1 a b"},
      {"*", "?baWindow", {}, "a1 a b"},
      {"*", "[A-Z]baWindow", {}, "a1 a b"},
      {"*", "[!V]*", {}, "a2 c"},
      {"Module#", "*", {}, "a c"},
      {"*[0-9]", "VbaWindow", {}, "a b"},
      {"", "*", {}, "a2"},
      {"Form1", "VbaWindow", {}, "b"},
      {"?", "*", {}, ""},
  };
  const std::map<std::string, int32_t> byName = {
      {"a", a}, {"a1", a1}, {"a2", a2}, {"b", b}, {"c", c}};
  for (const auto& k : cases) {
    std::vector<int32_t> expected = {0};
    std::string names = k.names;
    // Splits the names on spaces; an empty string leaves the expected list as just {0}.
    for (size_t at = 0; at < names.size();) {
      size_t end = names.find(' ', at);
      if (end == std::string::npos) end = names.size();
      expected.push_back(byName.at(names.substr(at, end - at)));
      at = end + 1;
    }
    EXPECT_EQ(Find(k.title, k.cls), expected) << k.title << " / " << k.cls;
  }
}

TEST_F(WindowLookupTest, ControlIdFilter) {
  EXPECT_EQ(Find("*", "*", int32_t{12}), (std::vector<int32_t>{0, a1}));
  // The id also matches when it is given as a numeric string.
  EXPECT_EQ(Find("*", "*", std::string("13")), (std::vector<int32_t>{0, b}));
  // A top-level window has no id, whatever its id field holds.
  const int32_t top = win::CreateWindowExA(0, "VbaWindow", "Top", 0, 5);
  std::vector<int32_t> handles;
  mHwnds::FindWindowLike(handles, 0, "Top", "VbaWindow", vb::Variant::NullT{});
  EXPECT_EQ(handles, (std::vector<int32_t>{0, top}));  // 0 searches the desktop
  mHwnds::FindWindowLike(handles, 0, "Top", "VbaWindow", int32_t{5});
  // With id 5 the top-level window is not found, even though it was created with id 5.
  EXPECT_EQ(handles, (std::vector<int32_t>{0}));
}

TEST_F(WindowLookupTest, TitlesAreComparedByTheirFirst254Characters) {
  const int32_t longTitle = win::CreateWindowExA(0, "Long", std::string(300, 'x'), root);
  // The title is 300 characters long: a 254-character pattern matches it, but a 255-character one
  // does not, so only the first 254 characters are compared.
  EXPECT_EQ(Find(std::string(254, 'x'), "Long"), (std::vector<int32_t>{0, longTitle}));
  EXPECT_EQ(Find(std::string(255, 'x'), "Long"), (std::vector<int32_t>{0}));
}

TEST_F(WindowLookupTest, PendingEventsRunDuringTheSearch) {
  int delivered = 0;
  win::SetWindowLongA(b, win::GWL_WNDPROC,
                      win::RegisterWndProc([&](int32_t, int32_t m, int32_t, int32_t) {
                        if (m == win::WM_KEYUP) ++delivered;
                        return 0;
                      }));
  // The message is posted before the search starts; the count of 1 shows the search delivered it
  // exactly once.
  win::PostMessageA(b, win::WM_KEYUP, 0, 0);
  Find("*", "VbaWindow");
  EXPECT_EQ(delivered, 1);
}

TEST_F(WindowLookupTest, AnAbandonedSearchAnswersZeroAndTheNextStartsAfresh) {
  auto& person = dynamic_cast<vb::ScriptedPerson&>(vb::person());
  // Abort answers the error box raised by the bad "[" pattern. The search then returns 0 with
  // error 93, and the following search still finds the usual windows.
  person.AnswerMsgBox(vb::vbAbort);
  std::vector<int32_t> handles;
  EXPECT_EQ(mHwnds::FindWindowLike(handles, root, "*", "[", vb::Variant::NullT{}),
            0);  // bad pattern
  EXPECT_EQ(gErrorHandler->ErrorNumber(), 93);
  EXPECT_EQ(Find("*", "VbaWindow"), (std::vector<int32_t>{0, a1, a, b}));
}

TEST_F(WindowLookupTest, ClassNameIgnoresCase) {
  EXPECT_TRUE(mHwnds::ReturnHWNDClassName(a, "vbawindow"));
  EXPECT_TRUE(mHwnds::ReturnHWNDClassName(a, "VbaWindow"));
  EXPECT_FALSE(mHwnds::ReturnHWNDClassName(a2, "VbaWindow"));
  // A handle that was never created matches no class name except the empty one.
  EXPECT_FALSE(mHwnds::ReturnHWNDClassName(0x7777, "VbaWindow"));
  EXPECT_TRUE(mHwnds::ReturnHWNDClassName(0x7777, ""));
}

TEST_F(WindowLookupTest, ProcessNames) {
  struct Case {
    const char* file;
    const char* base;
  } cases[] = {{"VB6.EXE", "VB6"},         {"vb6.exe", "VB6"}, {"zazav-ide", "ZAZAV-IDE"},
               {"my.tool.exe", "MY.TOOL"}, {"", ""},           {".hidden", ""}};
  for (auto k : cases)
    EXPECT_EQ(mHwnds::ProcessBaseName(k.file), k.base) << k.file;

  // The test's own executable name, which the lookup by this process's id must return.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  EXPECT_EQ(mHwnds::GetWTSProcessesName(static_cast<int32_t>(getpid())), self);
  EXPECT_EQ(mHwnds::GetFileNameProcesses(a), mHwnds::ProcessBaseName(self));
  const int32_t gone = win::CreateWindowExA(0, "Foreign", "", 0, 0, 0x7FFFFFF0);
  // The window created with that last argument yields an empty name, as does handle 0.
  EXPECT_EQ(mHwnds::GetFileNameProcesses(gone), "");
  EXPECT_EQ(mHwnds::GetFileNameProcesses(0), "");
}

}  // namespace
}  // namespace zazav
