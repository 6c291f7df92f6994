/*
 * Implements the registry-backed settings store. Each setter checks its value and stores it, and
 * SectionPath joins MainBranch, CompanyName, AppName and the section into the key path that every
 * registry member opens below RootKey. Every public member runs its body through Trapped: the
 * class's own errors pass through unchanged, and any other failure becomes kErrComponentFailure.
 * Each registry member holds its key in an OpenKey, so the key is closed whether the member
 * returns or throws.
 */
#include "runtime/app_settings.h"

#include <exception>

#include "platform/registry/registry.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

// ClassMember lets an error through only when its source is "ZazavUV6." followed by exactly this
// name.
constexpr const char* kClass = "CAppSettings";

[[noreturn]] void RaiseOwn(uint32_t number, const char* text) {
  vb::RaiseClassError(number, kClass, text);
}

// Every member traps what fails inside it: its own errors pass, anything else becomes the
// class's catch-all.
template <typename Body>
auto Trapped(Body body) -> decltype(body()) {
  // The range from kErrInvalidAppName to kErrComponentFailure (0x8004427D to 0x80044284) covers
  // all eight of the class's error codes.
  return ClassMember(kClass, CAppSettings::kErrInvalidAppName, CAppSettings::kErrComponentFailure,
                     body);
}

// Closes the key on every way out.
class OpenKey {
 public:
  OpenKey() = default;
  ~OpenKey() {
    if (handle) reg::RegCloseKey(handle);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  // A handle of 0 means nothing was opened, so the destructor closes nothing.
  reg::HKEY handle = 0;
};

}  // namespace

// With MainBranch "Software", CompanyName "A", AppName "B" and section "Options", the path is
// "Software\A\B\Options".
std::string CAppSettings::SectionPath(const std::string& section) const {
  return mainBranch_ + "\\" + companyName_ + "\\" + appName_ + "\\" + section;
}

// CompanyName is set before AppName, so an empty appName raises after companyName has already been
// stored.
void CAppSettings::Init(const std::string& companyName, const std::string& appName) {
  Trapped([&] {
    CompanyName(companyName);
    AppName(appName);
  });
}

void CAppSettings::AppName(const std::string& v) {
  Trapped([&] {
    if (v.empty()) RaiseOwn(kErrInvalidAppName, "Invalid AppName value");
    appName_ = v;
  });
}

void CAppSettings::CompanyName(const std::string& v) {
  Trapped([&] {
    if (v.empty()) RaiseOwn(kErrInvalidCompanyName, "Invalid CompanyName value");
    companyName_ = v;
  });
}

void CAppSettings::MainBranch(const std::string& v) {
  Trapped([&] {
    if (v.empty()) RaiseOwn(kErrInvalidMainBranch, "Invalid MainBranch value");
    mainBranch_ = v;
  });
}

// Only these two root handles are accepted, because every registry call casts rootKey_ straight to
// an HKEY.
void CAppSettings::RootKey(int32_t v) {
  Trapped([&] {
    if (v != kHKeyCurrentUser && v != kHKeyLocalMachine)
      RaiseOwn(kErrInvalidRootKey, "Invalid root key value");
    rootKey_ = v;
  });
}

void CAppSettings::DeleteSetting(const std::string& section, const std::string& key) {
  Trapped([&] {
    std::string path = SectionPath(section);
    // With a key, the deleted key is Section\Key, so Key names a sub-key and not a value; any
    // failure code from RegDeleteKey raises kErrDeleteSetting.
    if (!key.empty()) path += "\\" + key;
    if (reg::RegDeleteKey(static_cast<reg::HKEY>(rootKey_), path.c_str()) != reg::ERROR_SUCCESS)
      RaiseOwn(kErrDeleteSetting, "Failed deleting the application setting");
  });
}

void CAppSettings::GetAllKeys(const std::string& section, vb::Array& keys) const {
  Trapped([&] {
    // The array is emptied first, so a failed query leaves no elements.
    keys = vb::Array();
    OpenKey key;
    if (reg::RegOpenKeyEx(static_cast<reg::HKEY>(rootKey_), SectionPath(section).c_str(), 0,
                          reg::KEY_QUERY_VALUE, &key.handle) != reg::ERROR_SUCCESS) {
      // The handle is reset so that OpenKey does not close a key that was never opened.
      key.handle = 0;
      RaiseOwn(kErrGetAllKeys, "Failed getting all the application keys");
    }
    // The longest value name's length comes without its NUL, so the buffer and each size get one
    // more.
    reg::DWORD longest = 0;
    if (reg::RegQueryInfoKey(key.handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, &longest, nullptr, nullptr, nullptr) != reg::ERROR_SUCCESS)
      return;
    std::string name(longest + 1, '\0');
    for (reg::DWORD index = 0;; ++index) {
      // The size is reset on each pass because RegEnumValue overwrites it with the length of the
      // name it returned.
      reg::DWORD size = longest + 1;
      if (reg::RegEnumValue(key.handle, index, name.data(), &size, nullptr, nullptr, nullptr,
                            nullptr) != reg::ERROR_SUCCESS)
        break;
      // The names are counted in an Integer: a section of more names than it holds overflows.
      if (index >= 32767) vb::Raise(vb::err::kOverflow);
      // The array is 1-based, so index 0 fills Keys(1).
      const int32_t element = static_cast<int32_t>(index) + 1;
      // The first element sets the lower bound to 1; later ones only grow the upper bound. For
      // three names the calls are Redim(1, 1), then RedimPreserve(2), then RedimPreserve(3).
      if (element == 1) {
        keys.Redim(1, 1);
      } else {
        keys.RedimPreserve(element);
      }
      // size now holds the name's length without the NUL.
      keys(element) = vb::Variant(name.substr(0, size));
    }
  });
}

vb::Variant CAppSettings::GetSetting(const std::string& section, const std::string& key,
                                     const vb::Variant& defaultValue) const {
  return Trapped([&]() -> vb::Variant {
    // Every early return below yields Default exactly as it was passed.
    vb::Variant result = defaultValue;
    OpenKey k;
    if (reg::RegOpenKeyEx(static_cast<reg::HKEY>(rootKey_), SectionPath(section).c_str(), 0,
                          reg::KEY_READ, &k.handle) != reg::ERROR_SUCCESS) {
      k.handle = 0;
      return result;
    }
    reg::DWORD type = 0, size = 0;
    // This first query passes no buffer, so it reports only the value's type and its size in
    // bytes.
    if (reg::RegQueryValueEx(k.handle, key.c_str(), nullptr, &type, nullptr, &size) !=
        reg::ERROR_SUCCESS)
      return result;
    if (type == reg::REG_SZ) {
      // The text without its terminating NUL; an empty buffer has no NUL to drop.
      if (size == 0) vb::Raise(vb::err::kInvalidProcedureCall);
      // The buffer is sized to the reported byte count, which includes the NUL.
      std::string data(size, '\0');
      if (reg::RegQueryValueEx(k.handle, key.c_str(), nullptr, &type,
                               reinterpret_cast<reg::BYTE*>(data.data()),
                               &size) == reg::ERROR_SUCCESS) {
        // The size from the second read is used, in case the value changed between the two
        // queries.
        data.resize(size);
        data.pop_back();
        result = vb::Variant(std::move(data));
      }
    } else if (type == reg::REG_DWORD) {
      reg::BYTE bytes[4] = {};
      size = sizeof bytes;
      if (reg::RegQueryValueEx(k.handle, key.c_str(), nullptr, &type, bytes, &size) ==
          reg::ERROR_SUCCESS) {
        // The bytes are read as little-endian, so {0x2A, 0, 0, 0} gives 42.
        const uint32_t u = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
        // Any other value type, such as binary data, leaves result as Default.
        result = vb::Variant(static_cast<int32_t>(u));
      }
    }
    return result;
  });
}

void CAppSettings::SaveSetting(const std::string& section, const std::string& key,
                               const vb::Variant& setting) {
  Trapped([&] {
    OpenKey k;
    const reg::REGSAM access = reg::KEY_QUERY_VALUE | reg::KEY_SET_VALUE | reg::KEY_CREATE_SUB_KEY |
                               reg::KEY_ENUMERATE_SUB_KEYS | reg::KEY_NOTIFY | reg::KEY_CREATE_LINK;
    // RegCreateKeyEx opens the section if it exists and otherwise creates it.
    if (reg::RegCreateKeyEx(static_cast<reg::HKEY>(rootKey_), SectionPath(section).c_str(), 0,
                            nullptr, reg::REG_OPTION_NON_VOLATILE, access, nullptr, &k.handle,
                            nullptr) != reg::ERROR_SUCCESS) {
      k.handle = 0;
      RaiseOwn(kErrSaveSetting, "Failed saving the application setting");
    }
    reg::LONG rc;
    switch (setting.Type()) {
      case vb::VarType::String:
      case vb::VarType::Date:
      case vb::VarType::Boolean: {
        const std::string text = vb::CStr(setting);  // "True", a date in the user's formats
        rc = reg::RegSetValueEx(k.handle, key.c_str(), 0, reg::REG_SZ,
                                reinterpret_cast<const reg::BYTE*>(text.c_str()),
                                static_cast<reg::DWORD>(text.size() + 1));
        break;
      }
      default: {
        // Values of any other type go through CLng: 2.5 becomes 2, and -1 is stored as the bytes
        // FF FF FF FF.
        const uint32_t u = static_cast<uint32_t>(vb::CLng(setting));
        const reg::BYTE bytes[4] = {static_cast<reg::BYTE>(u), static_cast<reg::BYTE>(u >> 8),
                                    static_cast<reg::BYTE>(u >> 16),
                                    static_cast<reg::BYTE>(u >> 24)};
        rc = reg::RegSetValueEx(k.handle, key.c_str(), 0, reg::REG_DWORD, bytes, 4);
      }
    }
    // rc comes from whichever branch wrote the value.
    if (rc != reg::ERROR_SUCCESS)
      RaiseOwn(kErrSaveSetting, "Failed saving the application setting");
  });
}

}  // namespace zazav
