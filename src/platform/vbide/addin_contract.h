#pragma once

// The IDE's side of the add-in contract, as its type library gives it to both parties: the
// add-in connection interface, the class factory, the IDE's AddIn object, the connect and
// disconnect modes, the signatures of an in-process server's four exports, and the interface a
// tool window's document shows itself through. The IDE (the host) and an add-in both include
// this; neither includes the other's code.
//
// How the IDE loads an add-in:
//   1. HKCU\Software\Microsoft\Visual Basic\6.0\Addins\<ProgID>, LoadBehavior bit 1 set;
//   2. HKEY_CLASSES_ROOT\<ProgID>\CLSID gives the class id, and
//      HKEY_CLASSES_ROOT\CLSID\<class id>\InprocServer32 the library's path;
//   3. dlopen, dlsym("DllGetClassObject"), call it with the class id and kIID_IClassFactory;
//   4. IClassFactory::CreateInstance with kIID_IDTExtensibility gives the add-in object, which
//      gets OnConnection(VBE, connect mode, AddIn object, custom) and, at unload,
//      OnDisconnection; then the IDE releases it and may ask DllCanUnloadNow.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/vb/variant.h"

class QWidget;

namespace vbide {

class VBE;

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201);

// The interface ids of the contract.
inline constexpr const char* kIID_IClassFactory = "{5D3A8C30-7E44-4B0A-9C1F-2B6E0D9A4C71}";
inline constexpr const char* kIID_IDTExtensibility = "{5D3A8C31-7E44-4B0A-9C1F-2B6E0D9A4C71}";

// Where the IDE looks for its add-ins (under HKEY_CURRENT_USER).
inline constexpr const char* kAddinsKey = "Software\\Microsoft\\Visual Basic\\6.0\\Addins";

// Connect modes and disconnect modes of the add-in connection interface.
enum ext_ConnectMode : int32_t {
  ext_cm_AfterStartup = 0,
  ext_cm_Startup = 1,
  ext_cm_External = 2,
  ext_cm_CommandLine = 3,
};
enum ext_DisconnectMode : int32_t { ext_dm_HostShutdown = 0, ext_dm_UserClosed = 1 };

// The IDE's AddIn object of one add-in, handed to OnConnection (and on to CreateToolWindow).
class AddIn : public vb::Object {
 public:
  std::string ProgId;
  std::string Description;
  bool Connect = false;
};

// The add-in connection interface.
class IDTExtensibility {
 public:
  virtual ~IDTExtensibility() = default;
  virtual void OnConnection(const std::shared_ptr<VBE>& application, int32_t connectMode,
                            const std::shared_ptr<vb::Object>& addInInst, vb::Variant& custom) = 0;
  virtual void OnDisconnection(int32_t removeMode, vb::Variant& custom) = 0;
  virtual void OnAddInsUpdate(vb::Variant& custom) = 0;
  virtual void OnStartupComplete(vb::Variant& custom) = 0;
  virtual void OnBeginShutdown(vb::Variant& custom) = 0;
};

class IClassFactory {
 public:
  virtual ~IClassFactory() = default;
  // A new object answering the interface iid.
  virtual HRESULT CreateInstance(const char* iid, std::shared_ptr<IDTExtensibility>* object) = 0;
  virtual HRESULT LockServer(bool lock) = 0;
};

// The signatures of the four exports.
extern "C" {
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const char* clsid, const char* iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
}

// The document of a tool window (the object Windows::CreateToolWindow makes) shows itself in
// the IDE's dock through this interface.
class ToolWindowDocument {
 public:
  virtual ~ToolWindowDocument() = default;
  virtual QWidget* Widget() = 0;
  // The window became visible or invisible, whoever changed it (code or the dock's close box).
  virtual void VisibleChanged(bool /*visible*/) {}
  // The window is being destroyed.
  virtual void Terminate() {}
};

}  // namespace vbide
