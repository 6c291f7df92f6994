#pragma once

#include <memory>
#include <string>

#include "platform/forms/control.h"
#include "runtime/app_settings.h"

namespace zazav {

// Saves a control's font in the section KeyName\<control name> of the settings store and applies
// it again; the control's name links the writer (the settings dialog) and its readers. Failures
// raise the class's own errors (source "ZazavUV6.CFontRestore").
class CFontRestore {
 public:
  static constexpr uint32_t kErrNotInitialized = 0x800444AD;
  static constexpr uint32_t kErrInvalidAppSettings = 0x800444AE;
  static constexpr uint32_t kErrInvalidKeyName = 0x800444AF;
  static constexpr uint32_t kErrComponentFailure = 0x800444B0;

  void Init(std::shared_ptr<CAppSettings> appSettings);
  const std::shared_ptr<CAppSettings>& AppSettings() const { return appSettings_; }
  void AppSettings(std::shared_ptr<CAppSettings> v);
  const std::string& KeyName() const { return keyName_; }
  void KeyName(const std::string& v);

  void GetFont(forms::Control& fontRichTextBox);
  void SaveFont(forms::Control& fontRichTextBox);

 private:
  std::shared_ptr<CAppSettings> appSettings_;
  std::string keyName_ = "Font settings";
};

}  // namespace zazav
