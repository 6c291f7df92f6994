#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The registry, kept as REGEDIT4 text files, one per hive, in a per-user folder:
// $ZAZAV_HOME when set, else $XDG_CONFIG_HOME/zazavuv6, else ~/.config/zazavuv6.
//
// Every call reads the hive file again when another process (or another hive object) has
// replaced it since, and every change is written at once, atomically, under a lock: the add-in
// and the host program see each other's settings. A hive file that cannot be read is never
// overwritten: calls on that hive fail with ERROR_REGISTRY_CORRUPT, and HiveProblem() names the
// file and line.
//
// The functions follow the Win32 ANSI registry calls; texts are ANSI bytes.
namespace reg {

using HKEY = uint32_t;
using LONG = int32_t;
using DWORD = uint32_t;
using REGSAM = uint32_t;
using BYTE = uint8_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;  // HKEY_CURRENT_USER\Software\Classes
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;  // also: deleting a key that has sub-keys
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_BAD_PATHNAME = 161;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The Win32 calls. Arguments the stand-in has no use for (reserved words, classes, security)
// are accepted and ignored. Sizes are in bytes, name lengths in characters without the NUL.
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, const char* className,
                    DWORD options, REGSAM access, const void* security, HKEY* result,
                    DWORD* disposition);
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCloseKey(HKEY key);
LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* dataSize);
LONG RegSetValueEx(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD dataSize);
LONG RegDeleteValue(HKEY key, const char* valueName);
LONG RegQueryInfoKey(HKEY key, char* className, DWORD* classNameSize, DWORD* reserved,
                     DWORD* subKeys, DWORD* maxSubKeyLen, DWORD* maxClassLen, DWORD* values,
                     DWORD* maxValueNameLen, DWORD* maxValueLen, DWORD* securityDescriptorSize,
                     void* lastWriteTime);
LONG RegEnumValue(HKEY key, DWORD index, char* valueName, DWORD* valueNameSize, DWORD* reserved,
                  DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* reserved,
                  char* className, DWORD* classNameSize, void* lastWriteTime);
// Deletes a key without sub-keys (a key with sub-keys gives ERROR_ACCESS_DENIED, as on NT).
LONG RegDeleteKey(HKEY key, const char* subKey);
// Deletes the key's sub-keys and values; with a sub-key name, that key itself too.
LONG RegDeleteTree(HKEY key, const char* subKey);

// ---- where the hives live ----

// The hive folder (see above) and the file of a predefined key.
std::filesystem::path HiveFolder();
std::filesystem::path HiveFile(HKEY root);
// "" when the hive can be read; else what is wrong with its file, naming the file and line.
std::string HiveProblem(HKEY root);

// ---- C++ helpers over the calls above ----

// A failed call: its Win32 code, and a text naming the key (and the file and line for a
// corrupt hive).
class RegistryError : public std::runtime_error {
 public:
  RegistryError(LONG code, const std::string& what) : std::runtime_error(what), code_(code) {}
  LONG Code() const { return code_; }

 private:
  LONG code_;
};

// An open key, closed when the object goes.
class Key {
 public:
  // Opens or creates the key (and the keys on the way). Throws RegistryError.
  static Key Create(HKEY root, const std::string& path);
  // Opens an existing key; nullopt when it does not exist. Throws RegistryError otherwise.
  static std::optional<Key> Open(HKEY root, const std::string& path, REGSAM access = KEY_READ);

  Key(Key&& other) noexcept;
  Key& operator=(Key&& other) noexcept;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key();

  HKEY Handle() const { return handle_; }

  // nullopt when the value is missing or of another type.
  std::optional<std::string> GetString(const std::string& name) const;
  std::optional<uint32_t> GetDword(const std::string& name) const;
  void SetString(const std::string& name, const std::string& text);
  void SetDword(const std::string& name, uint32_t value);
  void DeleteValue(const std::string& name);  // a missing value is not an error
  // Names in the order the registry enumerates them (creation order).
  std::vector<std::string> ValueNames() const;
  std::vector<std::string> SubKeyNames() const;

 private:
  Key(HKEY handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void Check(LONG code, const std::string& what) const;
  HKEY handle_;
  std::string path_;
};

}  // namespace reg
