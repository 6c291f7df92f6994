#pragma once

// frmAbout: the About box, with the product name, the version and a link to the home page over
// a decorative background. It closes on a click on its surface or when it loses the focus.

#include <QObject>
#include <memory>
#include <string>

#include "common/tool_forms.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"

namespace zazav {

class frmAbout : public ToolFormWindow {
 public:
  frmAbout();
  ~frmAbout() override;

  forms::Label lblNerlix{*this, "lblNerlix"};
  forms::Label lblVersion{*this, "lblVersion"};
  forms::Label lblURL{*this, "lblURL"};

  // The home page the link opens: the setting "HomePage" of the section "Settings", or the
  // product's own address.
  static std::string HomePageAddress();
  static constexpr const char* kDefaultHomePage = "https://zazavuv6.example.org/";

  // The window events, as the Qt window reports them.
  void Form_Click();
  void Form_LostFocus();

 protected:
  void Design() override;
  void Form_Load() override;

 private:
  void lblURL_Click();
  class WindowEvents;
  std::unique_ptr<QObject> filter_;
};

}  // namespace zazav
