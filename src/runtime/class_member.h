#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/error.h"

namespace zazav {

// Runs a member of a class that reports its own errors: an error of the class's own range
// (firstOwn to catchAll, raised by the class) passes as it is; any other failure becomes the
// class's catch-all error, "<class> component failure".
template <class F>
auto ClassMember(const char* className, uint32_t firstOwn, uint32_t catchAll, F&& body)
    -> decltype(body()) {
  try {
    return body();
  } catch (const vb::VbError& e) {
    const auto n = static_cast<uint32_t>(e.Number());
    if (n >= firstOwn && n <= catchAll && e.Source() == std::string("ZazavUV6.") + className) throw;
  } catch (...) {
  }
  vb::RaiseClassError(catchAll, className, std::string(className) + " component failure");
}

}  // namespace zazav
