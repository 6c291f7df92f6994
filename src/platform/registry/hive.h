#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace reg {

// One registry key in memory: its values in creation order and its sub-keys in creation order.
// Names are ANSI bytes; they compare without case, and keep the case they were created with.
struct HiveValue {
  std::string name;  // "" is the key's default value
  uint32_t type = 0;
  std::string data;  // raw bytes, as RegQueryValueEx hands them out
};

struct HiveKey {
  std::string name;
  std::vector<HiveValue> values;
  std::vector<std::unique_ptr<HiveKey>> subKeys;

  HiveKey* FindSubKey(const std::string& name) const;
  HiveValue* FindValue(const std::string& name);
  const HiveValue* FindValue(const std::string& name) const;
  // Sets a value; a value that exists keeps its place and its first spelling.
  void SetValue(const std::string& name, uint32_t type, std::string data);
  bool DeleteValue(const std::string& name);
  HiveKey& AddSubKey(const std::string& name);
  bool RemoveSubKey(const std::string& name);
  std::unique_ptr<HiveKey> Clone() const;
};

// A hive file that cannot be read as REGEDIT4.
class HiveFormatError : public std::runtime_error {
 public:
  HiveFormatError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// REGEDIT4 text of a hive whose root is named rootName ("HKEY_CURRENT_USER"). REG_SZ values
// are written as quoted text, REG_DWORD as dword:, everything else (and a REG_SZ that quoted
// text cannot carry exactly: no terminating NUL, or a NUL or line break inside) as hex(n):.
std::string WriteRegedit4(const HiveKey& root, const std::string& rootName);

// Reads REGEDIT4 text back. Throws HiveFormatError with the 1-based line of the fault.
std::unique_ptr<HiveKey> ParseRegedit4(const std::string& text, const std::string& rootName);

}  // namespace reg
