#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/error_handler.h"

namespace zazav::test {

// The error service as the add-in sets it up at connection, but asking through a message box
// (action 1) so that tests script the answer through the person seam.
inline void InstallErrorService() {
  gErrorHandler = std::make_shared<CErrorHandler>();
  gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");
}

// An error dialog that records every report and answers Ignore, so a procedure goes on with
// its next step.
class RecordingDialog : public IErrorDialog {
 public:
  explicit RecordingDialog(std::vector<std::string>& reports) : reports_(reports) {}
  std::string Show(const std::string& report, const std::string&) override {
    reports_.push_back(report);
    return "IGNORE";
  }

 private:
  std::vector<std::string>& reports_;
};

}  // namespace zazav::test
