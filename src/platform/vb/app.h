#pragma once

#include <cstdint>
#include <string>

namespace vb {

// VB's App object for the add-in.
struct App {
  static std::string Title();  // "ZazavUV6"
  // The folder of the add-in library (no trailing separator), found from where this code was
  // loaded, as an add-in path (ANSI, see path.h); SetPath overrides it with an add-in path (the
  // host and tests), SetPath("") goes back to finding it.
  static std::string Path();
  static void SetPath(const std::string& folder);
  static int32_t Major();     // 1
  static int32_t Minor();     // 0
  static int32_t Revision();  // 9
};

}  // namespace vb
