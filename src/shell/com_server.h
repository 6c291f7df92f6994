#pragma once

// The in-process server side of the add-in: the class factory behind DllGetClassObject and the
// registry entries written by DllRegisterServer. The library's four exports (C linkage) are thin
// calls into these. The contract they serve (the connection interface, the factory interface,
// the export signatures) is the IDE's, in platform/vbide/addin_contract.h.

#include <string>

#include "platform/vbide/addin_contract.h"

namespace zazav::com {

using vbide::HRESULT;

// The classes this server makes.
inline constexpr const char* kCLSID_Connect = "{5D3A8C21-7E44-4B0A-9C1F-2B6E0D9A4C71}";
inline constexpr const char* kCLSID_udProjectExplorer = "{5D3A8C22-7E44-4B0A-9C1F-2B6E0D9A4C71}";
inline constexpr const char* kProgID_Connect = "ZazavUV6.Connect";
inline constexpr const char* kProgID_udProjectExplorer = "ZazavUV6.udProjectExplorer";

inline constexpr const char* kFriendlyName = "Quarn Code for VB6";
inline constexpr const char* kDescription = "ZazavUV6 Code Description";

// Writes the class entries (class ids, ProgIDs, InprocServer32 = libraryPath) under
// HKEY_CLASSES_ROOT and the add-in key with its display name, description and load behaviour
// "load at start-up". Answers S_OK or SELFREG_E_CLASS.
HRESULT RegisterServer(const std::string& libraryPath);
// Removes what RegisterServer wrote. A key that is missing already is no error.
HRESULT UnregisterServer();
// The class factory of ZazavUV6.Connect; iid must be kIID_IClassFactory.
HRESULT GetClassObject(const char* clsid, const char* iid, void** object);
// S_OK when no add-in object lives and no lock is held, else S_FALSE.
HRESULT CanUnloadNow();

}  // namespace zazav::com
