#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/vb/variant.h"
#include "runtime/app_settings.h"

namespace zazav {

// The registered databases: one text value per database in the settings section KeyName
// ("Connect MDB"), the connection name mapped to the file's path. Nothing is cached; every
// call reads the registry. Failures raise the class's errors (source "ZazavUV6.cConnectReestr").
class cConnectReestr {
 public:
  static constexpr uint32_t kErrNotInitialized = 0x80044511;
  static constexpr uint32_t kErrInvalidAppSettings = 0x80044512;
  static constexpr uint32_t kErrInvalidKeyName = 0x80044513;
  static constexpr uint32_t kErrComponentFailure = 0x80044514;

  void Init(std::shared_ptr<CAppSettings> appSettings);
  const std::shared_ptr<CAppSettings>& AppSettings() const { return appSettings_; }
  void AppSettings(std::shared_ptr<CAppSettings> value);
  const std::string& KeyName() const { return keyName_; }
  void KeyName(const std::string& value);

  // The ConnectionList: Empty when nothing is registered (a missing section included), else a
  // table (row, column) from 0: column 0 the connection name, column 1 the path, as texts.
  vb::Variant GetAllConnect() const;
  void SaveConnect(const std::string& nameNewConnect, const std::string& fileName);
  // Registers FileName under "UserConnect" and the smallest free number; False, writing nothing,
  // when the path is registered already (letter case aside).
  bool AddNewConnection(const std::string& fileName);
  // Unregisters every name whose path is FileName (letter case aside); the other values keep
  // their order.
  vb::Variant DeleteConnection(const std::string& fileName);

 private:
  std::string NewNameConnect(const vb::Variant& list, const std::string& fileName) const;
  vb::Variant ReadList() const;

  std::shared_ptr<CAppSettings> appSettings_;
  std::string keyName_ = "Connect MDB";
};

inline std::shared_ptr<cConnectReestr> gConnectReestr;

}  // namespace zazav
