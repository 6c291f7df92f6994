#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/vb/variant.h"

namespace zazav {

// The add-in's settings in the registry: a setting is a value in a section, and a section is a
// key below RootKey\MainBranch\CompanyName\AppName (a section name may hold backslashes).
// Every call opens the key it needs and closes it again; nothing is cached, so what another
// program writes is seen by the next call.
//
// Strings, Dates and Booleans are stored as REG_SZ text; every other value as a REG_DWORD,
// rounded half to even. The type follows the value's own type: "1" is text, 1 is a number.
// Failures raise the class's own errors (source "ZazavUV6.CAppSettings").
class CAppSettings {
 public:
  static constexpr uint32_t kErrInvalidAppName = 0x8004427D;
  static constexpr uint32_t kErrInvalidCompanyName = 0x8004427E;
  static constexpr uint32_t kErrInvalidMainBranch = 0x8004427F;
  static constexpr uint32_t kErrInvalidRootKey = 0x80044280;
  static constexpr uint32_t kErrSaveSetting = 0x80044281;
  static constexpr uint32_t kErrDeleteSetting = 0x80044282;
  static constexpr uint32_t kErrGetAllKeys = 0x80044283;
  static constexpr uint32_t kErrComponentFailure = 0x80044284;

  static constexpr int32_t kHKeyCurrentUser = static_cast<int32_t>(0x80000001);
  static constexpr int32_t kHKeyLocalMachine = static_cast<int32_t>(0x80000002);

  virtual ~CAppSettings() = default;

  void Init(const std::string& companyName, const std::string& appName);

  const std::string& AppName() const { return appName_; }
  void AppName(const std::string& v);
  const std::string& CompanyName() const { return companyName_; }
  void CompanyName(const std::string& v);
  const std::string& MainBranch() const { return mainBranch_; }
  void MainBranch(const std::string& v);
  int32_t RootKey() const { return rootKey_; }
  void RootKey(int32_t v);

  // Deletes the key Section (Key empty) or the key Section\Key; never a single value, and never
  // a key that has sub-keys.
  void DeleteSetting(const std::string& section, const std::string& key);
  // The value names of Section, in the registry's order, as Keys(1 To n); no elements when the
  // section has no values.
  void GetAllKeys(const std::string& section, vb::Array& keys) const;
  // A REG_SZ value as its String, a REG_DWORD as a Long; Default, as passed, when the section
  // or the value is missing or the value has another type.
  vb::Variant GetSetting(const std::string& section, const std::string& key,
                         const vb::Variant& defaultValue) const;
  // Overridable so that a store can be watched: what is written, and in which order.
  virtual void SaveSetting(const std::string& section, const std::string& key,
                           const vb::Variant& setting);

 private:
  std::string SectionPath(const std::string& section) const;

  int32_t rootKey_ = kHKeyCurrentUser;
  std::string mainBranch_ = "Software";
  std::string companyName_ = "RurivUR";
  std::string appName_ = "QuarnVB";
};

// The add-in's one store, for "RurivUR" and "ZazavUV6"; set at connection, released at
// disconnection.
inline std::shared_ptr<CAppSettings> gAppSettings;

}  // namespace zazav
