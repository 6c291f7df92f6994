#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/panels.h"
#include "platform/forms/qt_bridge.h"
#include "runtime/error_handler.h"

namespace zazav {

// The error dialog: shows an error report with the add-in's version and answers Abort, Retry or
// Ignore through its Tag ("ABORT", "RETRY", "IGNORE"). The close box unloads it, so the Tag then
// reads "" (taken as Ignore). "Send to Support" mails the report when SupportMail is set.
// Its handlers go on with their next step when one fails; it does not report through the error
// service (it is the error service's own dialog).
class frmErrorMessage : public forms::Form {
 public:
  frmErrorMessage();

  std::string SupportMail;
  // The report, followed by CR LF and "Version: " with the add-in's version.
  void SetErrorMessage(const std::string& report);
  std::string ErrorMessage();

  // The mail link of "Send to Support": the whole text and subject percent-encoded.
  static std::string MailLink(const std::string& supportMail, const std::string& subject,
                              const std::string& text);

  forms::SizingPanel elaControls{*this, "elaControls"};
  forms::SizingPanel elaInfo{elaControls, "elaInfo"};
  forms::SizingPanel elaTitle{elaInfo, "elaTitle"};
  forms::SizingPanel elaTitleCaption{elaTitle, "elaTitleCaption"};
  forms::TextBox txtErrorMessage{elaInfo, "txtErrorMessage"};
  forms::SizingPanel elaButtons{elaControls, "elaButtons"};
  forms::DropDownButton btnAbort{elaButtons, "btnAbort"};
  forms::DropDownButton btnRetry{elaButtons, "btnRetry"};
  forms::DropDownButton btnIgnore{elaButtons, "btnIgnore"};
  forms::DropDownButton btnSend{elaButtons, "btnSend"};

 protected:
  void Design() override;
  void Form_Activate() override;

 private:
  void Answer(const char* tag);
  void btnSend_Click();
};

// The error service's dialog: loads the one frmErrorMessage, shows it modally through the person
// seam, reads its Tag and unloads it again.
class ErrorMessageDialog : public IErrorDialog {
 public:
  std::string Show(const std::string& report, const std::string& supportMail) override;
  frmErrorMessage& Form() { return form_; }

 private:
  frmErrorMessage form_;
};

}  // namespace zazav
