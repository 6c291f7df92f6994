#pragma once

#include <memory>

#include "runtime/error_handler.h"

namespace zazav::test {

// The error service as the add-in sets it up at connection, but asking through a message box
// (action 1) so that tests script the answer through the person seam.
inline void InstallErrorService() {
  gErrorHandler = std::make_shared<CErrorHandler>();
  gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");
}

}  // namespace zazav::test
