/*
 * Two Windows helpers: one makes a new GUID and narrows its wide text to a narrow string, the
 * other reads a window's class name; each answers "" when a guarded step fails.
 */
#include "common/guid_win_class.h"

#include "platform/win/system.h"
#include "platform/win/windows.h"
#include "runtime/proc_guard.h"

namespace zazav::mGlobals {

std::string GUIDGen() {
  ProcGuard proc("mGlobals", "GUIDGen");
  char16_t buffer[40] = {};
  win::GUID guid;
  int32_t count = 0;
  if (!proc.Step(10, [&] { win::CoCreateGuid(&guid); })) return "";
  // 40 wide characters hold the 38 of the text plus its terminating zero.
  if (!proc.Step(20, [&] { count = win::StringFromGUID2(guid, buffer, 40); })) return "";
  // The count includes the terminating zero.
  if (count > 0 && buffer[count - 1] == 0) --count;
  std::string text;
  proc.Step(30, [&] {
    for (int32_t i = 0; i < count; ++i)
      text.push_back(static_cast<char>(buffer[i]));
  });
  return text;
}

std::string winClass(int32_t hwnd) {
  ProcGuard proc("mGlobals", "winClass");
  std::string buffer;
  int32_t length = 0;
  if (!proc.Step(10, [&] { length = win::GetClassNameA(hwnd, buffer, 250); })) return "";
  // Only the first `length` characters are the name; a length of 0 gives "".
  return buffer.substr(0, static_cast<size_t>(length));
}

}  // namespace zazav::mGlobals
