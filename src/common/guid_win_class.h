#pragma once

#include <cstdint>
#include <string>

namespace zazav::mGlobals {

// A new GUID in registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", 38 characters.
std::string GUIDGen();

// The class name of a window ("" for a handle that is no window).
std::string winClass(int32_t hwnd);

}  // namespace zazav::mGlobals
