#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "runtime/app_settings.h"

namespace zazav {

// Remembers where a tool form was and how it was shown, in the section KeyName\<form name> of the
// settings store, and puts it back there; a form never saved opens centred on the screen (when
// CenteredByDefault). Failures raise the class's own errors (source "ZazavUV6.CFormRestore").
class CFormRestore {
 public:
  static constexpr uint32_t kErrNotInitialized = 0x80044499;
  static constexpr uint32_t kErrInvalidAppSettings = 0x8004449A;
  static constexpr uint32_t kErrInvalidKeyName = 0x8004449B;
  static constexpr uint32_t kErrComponentFailure = 0x8004449C;

  void Init(std::shared_ptr<CAppSettings> appSettings, bool centeredByDefault);
  const std::shared_ptr<CAppSettings>& AppSettings() const { return appSettings_; }
  void AppSettings(std::shared_ptr<CAppSettings> v);
  bool CenteredByDefault() const { return centeredByDefault_; }
  void CenteredByDefault(bool v) { centeredByDefault_ = v; }
  const std::string& KeyName() const { return keyName_; }
  void KeyName(const std::string& v);
  bool NeverStartMinimized() const { return neverStartMinimized_; }
  void NeverStartMinimized(bool v) { neverStartMinimized_ = v; }

  void GetPosition(forms::Form& form);
  void SavePosition(forms::Form& form);

 private:
  std::shared_ptr<CAppSettings> appSettings_;
  bool centeredByDefault_ = true;
  std::string keyName_ = "Windows settings";
  bool neverStartMinimized_ = false;
};

}  // namespace zazav
