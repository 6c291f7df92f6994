#pragma once

#include <cstdint>
#include <functional>

#include "platform/vb/error.h"

namespace vb::test {

// The number of the VB error a call raises; 0 when it raises none.
inline int32_t RaisedNumber(const std::function<void()>& call) {
  try {
    call();
  } catch (const VbError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace vb::test
