/*
 * Rounds doubles half to even and narrows them to 32-bit and 16-bit whole numbers, raising
 * overflow outside their ranges.
 */
#include "platform/vb/rounding.h"

#include <cmath>

#include "platform/vb/error.h"

namespace vb {

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  return std::nearbyint(v);  // the default floating-point rounding mode is to-nearest-even
}

int32_t RoundToLong(double v) {
  const double r = RoundHalfEven(v);
  // Written as a negated range test so that NaN, which compares false, also raises overflow.
  // Infinities pass through RoundHalfEven unchanged and fail here as well.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(err::kOverflow);
  return static_cast<int32_t>(r);
}

int16_t RoundToInteger(double v) {
  const double r = RoundHalfEven(v);
  if (!(r >= -32768.0 && r <= 32767.0)) Raise(err::kOverflow);
  return static_cast<int16_t>(r);
}

}  // namespace vb
