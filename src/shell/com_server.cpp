/*
 * Serves the add-in as an in-process COM server. RegisterServer and UnregisterServer write and
 * remove the class entries and the add-in key. GetClassObject hands out a single process-wide
 * ConnectFactory. Each CreateInstance makes a ConnectObject that owns one Connect and forwards the
 * connection calls to it. CanUnloadNow combines the count of live Connect objects with the lock
 * count that LockServer keeps.
 */
#include "shell/com_server.h"

#include <atomic>
#include <cstring>

#include "platform/registry/registry.h"
#include "shell/connect.h"

namespace zazav::com {

using vbide::CLASS_E_CLASSNOTAVAILABLE;
using vbide::E_NOINTERFACE;
using vbide::E_POINTER;
using vbide::IClassFactory;
using vbide::IDTExtensibility;
using vbide::kAddinsKey;
using vbide::kIID_IClassFactory;
using vbide::kIID_IDTExtensibility;
using vbide::S_FALSE;
using vbide::S_OK;
using vbide::SELFREG_E_CLASS;

namespace {

// Raised by LockServer(true) and lowered by LockServer(false); CanUnloadNow needs it at 0.
std::atomic<int> gLocks{0};

// The add-in object as the IDE holds it: the connection interface over one Connect.
class ConnectObject final : public IDTExtensibility {
 public:
  void OnConnection(const std::shared_ptr<vbide::VBE>& application, int32_t connectMode,
                    const std::shared_ptr<vb::Object>& addInInst, vb::Variant& custom) override {
    connect_.AddinInstance_OnConnection(application, connectMode, addInInst, custom);
  }
  void OnDisconnection(int32_t removeMode, vb::Variant& custom) override {
    connect_.AddinInstance_OnDisconnection(removeMode, custom);
  }
  // Start-up does the same work whatever the connect mode; nothing else is handled.
  void OnAddInsUpdate(vb::Variant&) override {}
  void OnStartupComplete(vb::Variant&) override {}
  void OnBeginShutdown(vb::Variant&) override {}

 private:
  Connect connect_;
};

class ConnectFactory final : public IClassFactory {
 public:
  // Clears the out value first, so every failure except a null pointer leaves it empty.
  HRESULT CreateInstance(const char* iid, std::shared_ptr<IDTExtensibility>* object) override {
    if (!object) return E_POINTER;
    object->reset();
    // An exact, case-sensitive string match on the interface id.
    if (!iid || std::strcmp(iid, kIID_IDTExtensibility) != 0) return E_NOINTERFACE;
    *object = std::make_shared<ConnectObject>();
    return S_OK;
  }
  HRESULT LockServer(bool lock) override {
    gLocks += lock ? 1 : -1;
    return S_OK;
  }
};

ConnectFactory& Factory() {
  static ConnectFactory factory;
  return factory;
}

struct ClassEntry {
  const char* clsid;
  const char* progId;
};
// Both classes are registered, but GetClassObject serves only Connect.
constexpr ClassEntry kClasses[] = {{kCLSID_Connect, kProgID_Connect},
                                   {kCLSID_udProjectExplorer, kProgID_udProjectExplorer}};

}  // namespace

HRESULT RegisterServer(const std::string& libraryPath) {
  try {
    for (const auto& c : kClasses) {
      const std::string clsidKey = std::string("CLSID\\") + c.clsid;
      reg::Key::Create(reg::HKEY_CLASSES_ROOT, clsidKey).SetString("", c.progId);
      auto server = reg::Key::Create(reg::HKEY_CLASSES_ROOT, clsidKey + "\\InprocServer32");
      server.SetString("", libraryPath);
      server.SetString("ThreadingModel", "Apartment");
      reg::Key::Create(reg::HKEY_CLASSES_ROOT, clsidKey + "\\ProgID").SetString("", c.progId);
      reg::Key::Create(reg::HKEY_CLASSES_ROOT, c.progId).SetString("", c.progId);
      reg::Key::Create(reg::HKEY_CLASSES_ROOT, std::string(c.progId) + "\\CLSID")
          .SetString("", c.clsid);
    }
    // The add-in key goes under HKEY_CURRENT_USER, so it is written only for the registering user.
    auto addin =
        reg::Key::Create(reg::HKEY_CURRENT_USER, std::string(kAddinsKey) + "\\" + kProgID_Connect);
    addin.SetString("FriendlyName", kFriendlyName);
    addin.SetString("Description", kDescription);
    addin.SetDword("LoadBehavior", 1);  // load at start-up
    addin.SetDword("CommandLineSafe", 0);
    return S_OK;
  } catch (const std::exception&) {
    return SELFREG_E_CLASS;
  }
}

HRESULT UnregisterServer() {
  try {
    for (const auto& c : kClasses) {
      // The delete results are not checked, so a missing key does not change the answer.
      reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, (std::string("CLSID\\") + c.clsid).c_str());
      reg::RegDeleteTree(reg::HKEY_CLASSES_ROOT, c.progId);
    }
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER,
                       (std::string(kAddinsKey) + "\\" + kProgID_Connect).c_str());
    return S_OK;
  } catch (const std::exception&) {
    return SELFREG_E_CLASS;
  }
}

HRESULT GetClassObject(const char* clsid, const char* iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // A request for the udProjectExplorer class also lands here.
  if (!clsid || std::strcmp(clsid, kCLSID_Connect) != 0) return CLASS_E_CLASSNOTAVAILABLE;
  if (!iid || std::strcmp(iid, kIID_IClassFactory) != 0) return E_NOINTERFACE;
  *object = static_cast<IClassFactory*>(&Factory());
  return S_OK;
}

HRESULT CanUnloadNow() {
  return Connect::LiveObjects() == 0 && gLocks.load() == 0 ? S_OK : S_FALSE;
}

}  // namespace zazav::com
