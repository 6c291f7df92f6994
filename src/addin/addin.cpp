// The add-in library's four exports, and the wiring of the subsystems the shell calls.

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "builders/control_naming.h"
#include "builders/registration.h"
#include "errhandler/registration.h"
#include "errhandler/sql_error_handler.h"
#include "explorer/event_code.h"
#include "explorer/explorer_hooks.h"
#include "explorer/registration.h"
#include "explorer/ud_project_explorer.h"
#include "formatter/registration.h"
#include "platform/forms/pictures.h"
#include "platform/vb/app.h"
#include "platform/vb/path.h"
#include "platform/vbide/vbide.h"
#include "resources/res_file.h"
#include "settings/registration.h"
#include "shell/com_server.h"
#include "shell/connect.h"
#include "shell/registration.h"
#include "shell/shell_services.h"
#include "snippets/registration.h"

namespace {

// The library's own file, wherever the host loaded it from.
std::string LibraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&zazav::com::GetClassObject), &info) == 0 || !info.dli_fname) {
    return "";
  }
  std::error_code ec;
  auto path = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::string(info.dli_fname) : path.string();
}

// App.Path answers the folder of the add-in library.
void SetAppPath() {
  const std::string path = LibraryPath();
  if (!path.empty())
    vb::App::SetPath(vb::AnsiPath(std::filesystem::path(path).parent_path().string()));
}

// The one place the subsystems are wired: each hands its tool forms and services over, and the
// shell's services are filled with the engines of the subsystems below the composition.
void WireSubsystems() {
  zazav::shell::Register();
  zazav::formatter::Register();
  zazav::errhandler::Register();
  zazav::explorer::Register();
  zazav::builders::Register();
  zazav::snippets::Register();
  zazav::settings::Register();
  // The "Modifiers" popup reads the scheme names once per connection.
  zazav::Services().GetListNameError = [] {
    zazav::CSQLErrorHandler schemes;
    return schemes.GetListNameError();
  };
  // The explorer's relay and window hooks: start-up step 9, shut-down steps 2 to 5, and the
  // refresh request of RefreshTreeExplorer.
  zazav::Services().StartHooks = [](zazav::Connect& connect) {
    zazav::StartRelayAndHooks(connect.VBInstance, connect.PropertiesHook, connect.MDIClientHook);
  };
  zazav::Services().StopHooks = [](zazav::Connect& connect, int step) {
    zazav::StopRelayAndHooks(step, connect.PropertiesHook, connect.MDIClientHook);
  };
  zazav::Services().RequestRefresh = [](bool twitchCursor) {
    zazav::RequestTreeRefresh(twitchCursor);
  };
  // Control naming works on the add-in object and its IDE.
  zazav::Services().ControlAdded = zazav::ControlNaming::ItemAdded;
  zazav::Services().ShowControlName = zazav::ControlNaming::ShowControlName;
  zazav::Services().UpdateControlName = zazav::ControlNaming::VBAUpdateControlName;
  // What ShowProjectExplorer hands the explorer's document.
  zazav::Services().BindExplorerDocument = [](const std::shared_ptr<vb::Object>& document,
                                              zazav::Connect& connect) {
    auto* explorer = dynamic_cast<zazav::udProjectExplorer*>(document.get());
    if (!explorer) return;
    explorer->VBInstance(connect.VBInstance);
    explorer->SetTreeVBA(zazav::gEventCODE);
    explorer->mConnect = &connect;
  };
  // Controls draw the add-in's bitmaps by number, magenta showing what lies behind.
  forms::SetPictureProvider(zazav::ResControlPicture);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) vbide::HRESULT DllRegisterServer() {
  const std::string path = LibraryPath();
  if (path.empty()) return vbide::SELFREG_E_CLASS;
  return zazav::com::RegisterServer(vb::AnsiPath(path));
}

__attribute__((visibility("default"))) vbide::HRESULT DllUnregisterServer() {
  return zazav::com::UnregisterServer();
}

__attribute__((visibility("default"))) vbide::HRESULT DllGetClassObject(const char* clsid,
                                                                        const char* iid,
                                                                        void** object) {
  SetAppPath();
  // Before the first add-in object: the factory's objects find every subsystem in place.
  static std::once_flag wired;
  std::call_once(wired, WireSubsystems);
  return zazav::com::GetClassObject(clsid, iid, object);
}

__attribute__((visibility("default"))) vbide::HRESULT DllCanUnloadNow() {
  return zazav::com::CanUnloadNow();
}

}  // extern "C"
