#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

// Finding windows and the process that owns a window.
namespace zazav::mHwnds {

// Searches every window below `hParent` (0: the desktop), depth first, a window's descendants
// before the window itself, siblings in order. A window is found when its text matches
// `sTitlePattern` and its class `sClassPattern` (VB's Like, with letter case) and, unless
// `vControlID` is Null, when it is a child window with that control id. `aHandles` becomes
// 0 at index 0 and the windows found at 1 to n; the answer is n. Pending events run once before
// each window is looked at.
int32_t FindWindowLike(std::vector<int32_t>& aHandles, int32_t hParent,
                       const std::string& sTitlePattern, const std::string& sClassPattern,
                       const vb::Variant& vControlID);

// True when the window's class name equals `sClassName`, letter case aside.
bool ReturnHWNDClassName(int32_t hWnd, const std::string& sClassName);

// The executable of the process that owns the window, upper case, without its last dot and what
// follows ("VB6" for VB6.EXE); "" when the process is not found.
std::string GetFileNameProcesses(int32_t hWnd);

// The executable's file name of a process, with its extension; "" when there is none.
std::string GetWTSProcessesName(int32_t nProcessId);

// Steps 3 to 5 of GetFileNameProcesses on a file name: "" stays "", the part before the last dot,
// upper case.
std::string ProcessBaseName(const std::string& fileName);

}  // namespace zazav::mHwnds
