#pragma once

#include <cstdint>

namespace vb {

// Rounds to the nearest whole number with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4),
// as CLng, CInt and every conversion of a fraction to a whole number do.
double RoundHalfEven(double v);

// CLng and CInt on a number: banker's rounding, error 6 (overflow) outside the type's range.
int32_t RoundToLong(double v);
int16_t RoundToInteger(double v);

}  // namespace vb
