#pragma once

// The add-in's bitmap resources: the toolbar faces 102 to 111, 16 x 16 pixels, magenta
// (&HFF00FF) where the face is transparent.

#include <cstdint>
#include <memory>

#include "platform/win/gdi.h"

namespace zazav {

inline constexpr int32_t kFirstFaceBitmap = 102;
inline constexpr int32_t kLastFaceBitmap = 111;

// LoadResPicture(id, vbResBitmap): a bitmap picture; error 326 ("Resource not found") for an
// id the library does not hold.
std::shared_ptr<win::StdPicture> LoadResPicture(int32_t id);

}  // namespace zazav
