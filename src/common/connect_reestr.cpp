/*
 * Keeps a list of named connections in one section (keyName_) of an application settings store:
 * each value's name is the connection and its data is a file name. A store must be given through
 * Init or AppSettings first, or ReadList raises. ReadList turns the section into a two-column
 * table of names and files, which NewNameConnect, AddNewConnection and DeleteConnection search,
 * comparing file names without regard to letter case. The members that read or write run inside
 * Trapped.
 */
#include "common/connect_reestr.h"

#include "platform/registry/registry.h"
#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav {
namespace {

const char* const kClass = "cConnectReestr";

// Deletes one value of a section of the store. The store itself deletes only whole keys.
void DeleteValue(const CAppSettings& store, const std::string& section, const std::string& name) {
  const std::string path =
      store.MainBranch() + "\\" + store.CompanyName() + "\\" + store.AppName() + "\\" + section;
  // The key is opened for value writes only, under the store's own root key. A key that cannot be
  // opened raises the path/file access error.
  reg::HKEY key = 0;
  if (reg::RegOpenKeyEx(static_cast<reg::HKEY>(store.RootKey()), path.c_str(), 0,
                        reg::KEY_SET_VALUE, &key) != reg::ERROR_SUCCESS)
    vb::Raise(vb::err::kPathFileAccessError);
  const auto rc = reg::RegDeleteValue(key, name.c_str());
  // The key is closed before the result is checked, so a failed delete raises without leaving the
  // handle open.
  reg::RegCloseKey(key);
  if (rc != reg::ERROR_SUCCESS) vb::Raise(vb::err::kPathFileAccessError);
}

// The class-member trap; with a failure text, every failure becomes the catch-all with it.
template <typename F>
auto Trapped(const char* failureText, F&& f) {
  return ClassMember(kClass, cConnectReestr::kErrNotInitialized,
                     cConnectReestr::kErrComponentFailure, f, failureText);
}

}  // namespace

void cConnectReestr::Init(std::shared_ptr<CAppSettings> appSettings) {
  AppSettings(std::move(appSettings));
}

void cConnectReestr::AppSettings(std::shared_ptr<CAppSettings> value) {
  // A null store is refused before the assignment, so any store set earlier stays in place.
  if (!value) vb::RaiseClassError(kErrInvalidAppSettings, kClass, "Invalid AppSettings object");
  appSettings_ = std::move(value);
}

void cConnectReestr::KeyName(const std::string& value) {
  // An empty section name is refused, and keyName_ keeps its earlier value.
  if (value.empty()) vb::RaiseClassError(kErrInvalidKeyName, kClass, "Invalid KeyName value");
  keyName_ = value;
}

vb::Variant cConnectReestr::ReadList() const {
  if (!appSettings_)
    vb::RaiseClassError(kErrNotInitialized, kClass, "Object not properly initialized");
  vb::Array keys;
  try {
    appSettings_->GetAllKeys(keyName_, keys);
  } catch (const vb::VbError& e) {
    // A section that is not there (its last value was deleted) is an empty list.
    if (static_cast<uint32_t>(e.Number()) == CAppSettings::kErrGetAllKeys) return {};
    throw;
  }
  // No keys give an empty Variant, the same answer as a missing section, so callers test IsArray.
  if (keys.Size() == 0) return {};
  // Rows follow the keys' own bounds. Keys 0..2 give n = 3 and a table with rows 0..2; column 0
  // holds the name and column 1 its value, read with "" as the default.
  const int32_t n = keys.UBound() - keys.LBound() + 1;
  vb::Array table(0, n - 1, 0, 1);
  for (int32_t j = 0; j < n; ++j) {
    const std::string name = vb::TextOf(keys(keys.LBound() + j));
    table(j, 0) = vb::Variant(name);
    table(j, 1) =
        vb::Variant(vb::TextOf(appSettings_->GetSetting(keyName_, name, vb::Variant(""))));
  }
  return vb::Variant(table);
}

vb::Variant cConnectReestr::GetAllConnect() const {
  return Trapped(nullptr, [&] { return ReadList(); });
}

void cConnectReestr::SaveConnect(const std::string& nameNewConnect, const std::string& fileName) {
  Trapped(nullptr, [&] {
    if (!appSettings_)
      vb::RaiseClassError(kErrNotInitialized, kClass, "Object not properly initialized");
    appSettings_->SaveSetting(keyName_, nameNewConnect, vb::Variant(fileName));
    // The 0 is discarded.
    return 0;
  });
}

std::string cConnectReestr::NewNameConnect(const vb::Variant& list,
                                           const std::string& fileName) const {
  // With no list yet, the first name is free.
  if (!list.IsArray()) return "UserConnect1";
  const vb::Array& a = list.GetArray();
  const std::string file = vb::AnsiUCase(fileName);
  // A file already listed (compared in upper case) gets no name, and the "" tells AddNewConnection
  // to write nothing.
  for (int32_t r = a.LBound(1); r <= a.UBound(1); ++r)
    if (vb::AnsiUCase(vb::TextOf(a(r, 1))) == file) return "";
  // The smallest free number wins, with names compared in upper case. With UserConnect1 and
  // USERCONNECT3 listed, n = 1 is taken and UserConnect2 is answered.
  for (int32_t n = 1;; ++n) {
    const std::string candidate = "UserConnect" + std::to_string(n);
    const std::string upper = vb::AnsiUCase(candidate);
    bool taken = false;
    for (int32_t r = a.LBound(1); r <= a.UBound(1) && !taken; ++r)
      taken = vb::AnsiUCase(vb::TextOf(a(r, 0))) == upper;
    if (!taken) return candidate;
  }
}

bool cConnectReestr::AddNewConnection(const std::string& fileName) {
  return Trapped("Invalid AppName value", [&] {
    // ReadList raises when no store is set, so appSettings_ is present below.
    const vb::Variant list = ReadList();
    const std::string name = NewNameConnect(list, fileName);
    if (name.empty()) return false;
    appSettings_->SaveSetting(keyName_, name, vb::Variant(fileName));
    return true;
  });
}

vb::Variant cConnectReestr::DeleteConnection(const std::string& fileName) {
  return Trapped("Invalid DelName value", [&] {
    const vb::Variant list = ReadList();
    if (!list.IsArray()) return vb::Variant();
    const vb::Array& a = list.GetArray();
    const std::string file = vb::AnsiUCase(fileName);
    // Only the matching values go; the section itself stays, so the others keep their order
    // and nothing is lost if a write fails half-way.
    for (int32_t r = a.LBound(1); r <= a.UBound(1); ++r) {
      // Every row whose file matches is deleted, so duplicates written through SaveConnect go too.
      if (vb::AnsiUCase(vb::TextOf(a(r, 1))) == file)
        DeleteValue(*appSettings_, keyName_, vb::TextOf(a(r, 0)));
    }
    return vb::Variant();
  });
}

}  // namespace zazav
