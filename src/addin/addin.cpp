// The add-in library's four exports, and the wiring of the subsystems the shell calls.

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "builders/control_naming.h"
#include "errhandler/sql_error_handler.h"
#include "explorer/event_code.h"
#include "explorer/explorer_hooks.h"
#include "explorer/ud_project_explorer.h"
#include "platform/forms/pictures.h"
#include "platform/vb/app.h"
#include "platform/vb/path.h"
#include "platform/vbide/vbide.h"
#include "resources/res_file.h"
#include "shell/com_server.h"
#include "shell/connect.h"
#include "shell/shell_services.h"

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

// The subsystems below the composition that the shell calls through its services.
const bool kWired = [] {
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
  // The explorer's tool window: its document, and what ShowProjectExplorer hands it.
  vbide::Windows::RegisterToolWindowClass(zazav::kExplorerProgId, [] {
    auto document = std::make_shared<zazav::udProjectExplorer>();
    document->UserDocument_Initialize();
    return document;
  });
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
  return true;
}();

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
  return zazav::com::GetClassObject(clsid, iid, object);
}

__attribute__((visibility("default"))) vbide::HRESULT DllCanUnloadNow() {
  return zazav::com::CanUnloadNow();
}

}  // extern "C"
