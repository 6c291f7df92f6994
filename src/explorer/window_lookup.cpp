/*
 * Finds windows by title and class pattern, compares a window's class name, and maps a window to
 * the upper-case base name of its process's executable. FindWindowLike calls itself for each child
 * window. The calls share gDepth, gCount and gAbandoned at file scope, so only the outermost call
 * resets the count and the array, and every nested call appends to the same array. A failing step
 * abandons the whole search.
 */
#include "explorer/window_lookup.h"

#include <algorithm>

#include "platform/vb/strings.h"
#include "platform/win/system.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "runtime/proc_guard.h"

namespace zazav::mHwnds {

namespace {
// One search's state, shared by the outer call and the calls it makes for child windows.
int32_t gDepth = 0;
// The last filled index of aHandles: the array holds gCount+1 entries, with slot 0 unused.
int32_t gCount = 0;
// Set by a nested call that failed, so every level above it returns 0 as well.
bool gAbandoned = false;

constexpr int32_t kTextBuffer = 255;
}  // namespace

int32_t FindWindowLike(std::vector<int32_t>& aHandles, int32_t hParent,
                       const std::string& sTitlePattern, const std::string& sClassPattern,
                       const vb::Variant& vControlID) {
  ProcGuard proc("mHwnds", "FindWindowLike");
  const bool outer = gDepth == 0;
  // A search abandoned after an error answers 0 at every level, and the next call starts afresh.
  auto abandon = [&] {
    // gDepth goes back to 0, so the next call from outside is outer again; the outer call itself
    // clears gAbandoned.
    gDepth = 0;
    gAbandoned = !outer;
    return 0;
  };
  if (outer) gAbandoned = false;
  if (!proc.Step(10, [&] {
        if (outer) {
          gCount = 0;
          aHandles.assign(1, 0);
          // A parent of 0 searches from the desktop.
          if (hParent == 0) hParent = win::GetDesktopWindow();
        }
        ++gDepth;
      }))
    return abandon();

  int32_t current = 0;
  // With no children the loop is skipped, and the call only lowers the depth.
  if (!proc.Step(20, [&] { current = win::GetWindow(hParent, win::GW_CHILD); })) return abandon();
  while (current != 0) {
    if (!proc.Step(30, [&] { win::DoEvents(); })) return abandon();
    if (!proc.Step(40, [&] {
          // The children are searched before the window itself is tested, so descendants come
          // ahead of their parent in aHandles; the count returned by the nested call is not used.
          FindWindowLike(aHandles, current, sTitlePattern, sClassPattern, vControlID);
        }))
      return abandon();
    if (gAbandoned) return abandon();
    bool found = false;
    if (!proc.Step(50, [&] {
          std::string text, className;
          win::GetWindowTextA(current, text, kTextBuffer);
          win::GetClassNameA(current, className, kTextBuffer);
          // A window without a parent has no control id, so when vControlID is given only child
          // windows can match.
          const bool hasId = win::GetParent(current) != 0;
          const int32_t id = hasId ? win::GetWindowLongA(current, win::GWL_ID) : 0;
          found = vb::Like(text, sTitlePattern) && vb::Like(className, sClassPattern) &&
                  (vControlID.IsNull() || (hasId && id == vb::CLng(vControlID)));
        }))
      return abandon();
    if (found) {
      ++gCount;
      // For example, on the third match gCount becomes 3, the array grows to 4 entries, and the
      // handle goes to index 3.
      aHandles.resize(static_cast<size_t>(gCount) + 1);
      aHandles[static_cast<size_t>(gCount)] = current;
    }
    if (!proc.Step(60, [&] { current = win::GetWindow(current, win::GW_HWNDNEXT); }))
      return abandon();
  }
  // std::max keeps the depth from going below 0 after an abandon has reset it.
  gDepth = std::max(gDepth - 1, 0);
  // A nested call returns the running total of the search, not only its own matches.
  return gCount;
}

bool ReturnHWNDClassName(int32_t hWnd, const std::string& sClassName) {
  ProcGuard proc("mHwnds", "ReturnHWNDClassName");
  bool same = false;
  proc.Step(10, [&] {
    std::string className;
    win::GetClassNameA(hWnd, className, kTextBuffer);
    same = vb::StrComp(className, sClassName, vb::CompareMethod::Text) == 0;
  });
  return same;
}

std::string ProcessBaseName(const std::string& fileName) {
  if (fileName.empty()) return "";
  // Only the last dot counts: "Tool.Setup.exe" gives "TOOL.SETUP".
  const size_t dot = fileName.rfind('.');
  return vb::UCase(dot == std::string::npos ? fileName : fileName.substr(0, dot));
}

std::string GetFileNameProcesses(int32_t hWnd) {
  ProcGuard proc("mHwnds", "GetFileNameProcesses");
  std::string name;
  int32_t processId = 0;
  if (!proc.Step(10, [&] { win::GetWindowThreadProcessId(hWnd, &processId); })) return "";
  if (!proc.Step(20, [&] { name = GetWTSProcessesName(processId); })) return "";
  // If this step fails, the unconverted name is returned.
  proc.Step(30, [&] { name = ProcessBaseName(name); });
  return name;
}

std::string GetWTSProcessesName(int32_t nProcessId) {
  ProcGuard proc("mHwnds", "GetWTSProcessesName");
  std::string name;
  // The process list of the system: the executable of the process, read from /proc.
  proc.Step(10, [&] { name = win::ProcessImageName(nProcessId); });
  return name;
}

}  // namespace zazav::mHwnds
