#pragma once

// The IDE's add-in manager: the add-ins registered under
// HKCU\Software\Microsoft\Visual Basic\6.0\Addins, loaded through their library's four exports.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vbide/addin_contract.h"

namespace vbide {
class VBE;
}

namespace host {

struct RegisteredAddin {
  std::string progId;
  std::string friendlyName;
  std::string description;
  uint32_t loadBehavior = 0;  // bit 1: load at start-up
  std::string clsid;          // from HKEY_CLASSES_ROOT\<ProgID>\CLSID
  std::string library;        // from HKEY_CLASSES_ROOT\CLSID\<clsid>\InprocServer32
};

// Every add-in of the Addins key, in the registry's order, with its class entries resolved.
std::vector<RegisteredAddin> RegisteredAddins();

// regsvr: loads a library (a file-system path) and calls its DllRegisterServer (or
// DllUnregisterServer). Answers the call's result; a library that cannot be loaded or lacks the
// export gives E_FAIL, with the reason in `error` (ANSI text, as every message). So does one whose
// path the code page cannot hold, which the registry could not name: it is not loaded.
vbide::HRESULT RegisterLibrary(const std::string& path, bool unregister, std::string* error);

class AddinManager {
 public:
  explicit AddinManager(std::shared_ptr<vbide::VBE> vbe);
  // Unloads every add-in still loaded (host shut-down).
  ~AddinManager();
  AddinManager(const AddinManager&) = delete;
  AddinManager& operator=(const AddinManager&) = delete;

  // Loads every registered add-in whose load behaviour says "at start-up". Failures are kept
  // in Errors().
  void LoadStartupAddins();
  // Loads one add-in (connect mode: start-up or after start-up). False, with the reason in
  // Errors(), when it cannot be loaded.
  bool Load(const std::string& progId, int32_t connectMode);
  // Disconnects and releases it; its library stays mapped.
  void Unload(const std::string& progId, int32_t removeMode);
  void UnloadAll(int32_t removeMode);
  bool IsLoaded(const std::string& progId) const;
  // The library's DllCanUnloadNow for a library loaded before (S_FALSE while objects live).
  vbide::HRESULT CanUnloadNow(const std::string& progId) const;
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  struct Loaded;
  std::shared_ptr<vbide::VBE> vbe_;
  std::vector<std::unique_ptr<Loaded>> loaded_;
  std::vector<std::pair<std::string, void*>> libraries_;  // every library opened, by ProgID
  std::vector<std::string> errors_;
};

}  // namespace host
