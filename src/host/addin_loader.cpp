/*
 * Finds the add-ins listed under the IDE's Addins registry key, resolves each ProgID to its class
 * ID and in-process library, and runs their connection life cycle. Load opens the library with
 * dlopen, checks the DllGetClassObject and DllCanUnloadNow exports, gets the class factory,
 * creates the add-in object and calls its OnConnection; Unload calls OnDisconnection and drops the
 * object. The manager never calls dlclose: libraries_ keeps every handle it opened, for
 * CanUnloadNow. RegisterLibrary is a separate regsvr path that opens a library, calls one export
 * and closes its handle again.
 */
#include "host/addin_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "platform/registry/registry.h"
#include "platform/vb/ansi.h"
#include "platform/vb/path.h"
#include "platform/vb/variant.h"
#include "platform/vbide/vbide.h"

namespace host {

namespace {

// The key's unnamed value, or an empty string when the key or the value is missing; callers read
// empty as not registered.
std::string Default(reg::HKEY root, const std::string& path) {
  auto key = reg::Key::Open(root, path);
  if (!key) return "";
  return key->GetString("").value_or("");
}

// path is the file system's; the error, as every message, ANSI text.
void* OpenLibrary(const std::string& path, std::string* error) {
  // The library stays mapped after its last object goes: code of it may still be on the stack
  // of a Qt event or in a timer's closure until the loop settles.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  // dlerror is read only on failure; without an error pointer the reason is dropped and only the
  // null handle reports it.
  if (!handle && error) {
    const char* why = dlerror();
    // The system's text is UTF-8.
    *error = "Cannot load " + vb::PathForMessage(path) +
             (why ? ": " + vb::Utf8ToAnsi(why) : std::string());
  }
  return handle;
}

}  // namespace

std::vector<RegisteredAddin> RegisteredAddins() {
  std::vector<RegisteredAddin> list;
  auto addins = reg::Key::Open(reg::HKEY_CURRENT_USER, vbide::kAddinsKey);
  if (!addins) return list;
  // A subkey that cannot be opened is skipped; a missing FriendlyName falls back to the ProgID,
  // and a missing LoadBehavior to 0, which LoadStartupAddins treats as not at start-up.
  for (const std::string& progId : addins->SubKeyNames()) {
    auto key =
        reg::Key::Open(reg::HKEY_CURRENT_USER, std::string(vbide::kAddinsKey) + "\\" + progId);
    if (!key) continue;
    RegisteredAddin a;
    a.progId = progId;
    a.friendlyName = key->GetString("FriendlyName").value_or(progId);
    a.description = key->GetString("Description").value_or("");
    a.loadBehavior = key->GetDword("LoadBehavior").value_or(0);
    a.clsid = Default(reg::HKEY_CLASSES_ROOT, progId + "\\CLSID");
    // Without a CLSID the library stays empty, which Load reports as not registered.
    if (!a.clsid.empty()) {
      a.library = Default(reg::HKEY_CLASSES_ROOT, "CLSID\\" + a.clsid + "\\InprocServer32");
    }
    list.push_back(std::move(a));
  }
  return list;
}

vbide::HRESULT RegisterLibrary(const std::string& path, bool unregister, std::string* error) {
  // The library registers itself under its path in the code page, where the host finds it again:
  // a path the code page cannot hold would name no file.
  std::error_code ec;
  // canonical resolves relative parts and links; when it fails, ec is set, the code-page check is
  // skipped and OpenLibrary reports the missing file.
  const std::string real = std::filesystem::canonical(path, ec).string();
  // A path that changes on a round trip to ANSI and back holds a character the code page lost;
  // unregistering does not make this check.
  if (!unregister && !ec && vb::NativePath(vb::AnsiPath(real)) != real) {
    if (error)
      *error = "'" + vb::PathForMessage(real) +
               "' cannot be registered: its path holds a character that the code page " +
               vb::CodePage() + " cannot hold";
    return vbide::E_FAIL;
  }
  void* handle = OpenLibrary(path, error);
  if (!handle) return vbide::E_FAIL;
  const char* name = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto fn = reinterpret_cast<vbide::DllRegisterServerFn>(dlsym(handle, name));
  if (!fn) {
    if (error) *error = vb::PathForMessage(path) + " has no " + name;
    // dlclose drops this call's reference; with RTLD_NODELETE from OpenLibrary the mapping itself
    // stays.
    dlclose(handle);
    return vbide::E_FAIL;
  }
  const vbide::HRESULT hr = fn();
  dlclose(handle);
  return hr;
}

// One connected add-in: the object whose OnConnection was called and the AddIn record handed to
// it, which Unload marks disconnected.
struct AddinManager::Loaded {
  std::string progId;
  std::shared_ptr<vbide::AddIn> addIn;
  std::shared_ptr<vbide::IDTExtensibility> object;
};

AddinManager::AddinManager(std::shared_ptr<vbide::VBE> vbe) : vbe_(std::move(vbe)) {}

AddinManager::~AddinManager() {
  // Disconnects every add-in still connected, with the host-shutdown remove mode.
  UnloadAll(vbide::ext_dm_HostShutdown);
}

void AddinManager::LoadStartupAddins() {
  for (const auto& a : RegisteredAddins()) {
    // Only bit value 1 of LoadBehavior selects start-up: a value of 3 loads, 2 does not.
    if ((a.loadBehavior & 1) != 0 && !IsLoaded(a.progId)) Load(a.progId, vbide::ext_cm_Startup);
  }
}

bool AddinManager::Load(const std::string& progId, int32_t connectMode) {
  // An add-in already connected counts as loaded, with no second OnConnection.
  if (IsLoaded(progId)) return true;
  const auto all = RegisteredAddins();
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const RegisteredAddin& a) { return a.progId == progId; });
  if (it == all.end() || it->library.empty()) {
    errors_.push_back(progId + " is not registered");
    return false;
  }
  std::string error;
  // The registry holds the add-in path as ANSI text.
  void* handle = OpenLibrary(vb::NativePath(it->library), &error);
  if (!handle) {
    errors_.push_back(error);
    return false;
  }
  // The handle is recorded before the export checks, so a library that fails them still stays in
  // libraries_ and mapped.
  libraries_.emplace_back(progId, handle);
  auto getClassObject =
      reinterpret_cast<vbide::DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (!getClassObject || !dlsym(handle, "DllCanUnloadNow")) {
    errors_.push_back(it->library + " lacks the in-process server exports");
    return false;
  }
  void* factoryPtr = nullptr;
  // A failing result or a null factory is reported as the CLSID not being available.
  if (getClassObject(it->clsid.c_str(), vbide::kIID_IClassFactory, &factoryPtr) != vbide::S_OK ||
      !factoryPtr) {
    errors_.push_back(progId + ": the class " + it->clsid + " is not available");
    return false;
  }
  auto* factory = static_cast<vbide::IClassFactory*>(factoryPtr);
  auto loaded = std::make_unique<Loaded>();
  loaded->progId = progId;
  if (factory->CreateInstance(vbide::kIID_IDTExtensibility, &loaded->object) != vbide::S_OK ||
      !loaded->object) {
    errors_.push_back(progId + ": the add-in object cannot be created");
    return false;
  }
  loaded->addIn = std::make_shared<vbide::AddIn>();
  loaded->addIn->ProgId = progId;
  loaded->addIn->Description = it->description;
  // The AddIn record is marked connected before the add-in sees it in OnConnection.
  loaded->addIn->Connect = true;
  vb::Variant custom;
  auto* object = loaded->object.get();
  auto addIn = loaded->addIn;
  // The entry is stored before OnConnection, so IsLoaded is already true while it runs; the raw
  // object pointer and the AddIn copy are taken first because loaded is moved here.
  loaded_.push_back(std::move(loaded));
  object->OnConnection(vbe_, connectMode, addIn, custom);
  return true;
}

void AddinManager::Unload(const std::string& progId, int32_t removeMode) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(),
                         [&](const auto& l) { return l->progId == progId; });
  if (it == loaded_.end()) return;
  // The entry leaves loaded_ before OnDisconnection, so an Unload of the same ProgID during that
  // call finds nothing, and UnloadAll's loop shrinks on each pass.
  std::unique_ptr<Loaded> loaded = std::move(*it);
  loaded_.erase(it);
  vb::Variant custom;
  loaded->object->OnDisconnection(removeMode, custom);
  loaded->addIn->Connect = false;
  loaded.reset();  // the add-in object goes
}

void AddinManager::UnloadAll(int32_t removeMode) {
  // Taking the back each time disconnects add-ins in the reverse of their loading order.
  while (!loaded_.empty())
    Unload(loaded_.back()->progId, removeMode);
}

bool AddinManager::IsLoaded(const std::string& progId) const {
  return std::any_of(loaded_.begin(), loaded_.end(),
                     [&](const auto& l) { return l->progId == progId; });
}

vbide::HRESULT AddinManager::CanUnloadNow(const std::string& progId) const {
  // Only the first library opened for the ProgID is asked; E_FAIL when none was opened or it lacks
  // the export.
  for (const auto& [id, handle] : libraries_) {
    if (id != progId) continue;
    auto fn = reinterpret_cast<vbide::DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    return fn ? fn() : vbide::E_FAIL;
  }
  return vbide::E_FAIL;
}

}  // namespace host
