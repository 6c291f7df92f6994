#pragma once

#include <cstdint>

// The Win32 scalar types as the add-in sees them: 32-bit Longs, as VB declares them.
namespace win {

using HWND = int32_t;
using UINT = int32_t;
using WPARAM = int32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;

inline constexpr int16_t LoWordOf(int32_t v) {
  return static_cast<int16_t>(v & 0xFFFF);
}
inline constexpr int16_t HiWordOf(int32_t v) {
  return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF);
}
inline constexpr int32_t MakeLong(int32_t lo, int32_t hi) {
  return static_cast<int32_t>((static_cast<uint32_t>(lo) & 0xFFFF) |
                              ((static_cast<uint32_t>(hi) & 0xFFFF) << 16));
}

}  // namespace win
