/*
 * Registers a factory for the explorer's tool-window class; each window made gets a new document,
 * initialized before it is handed back.
 */
#include "explorer/registration.h"

#include <memory>

#include "explorer/ud_project_explorer.h"
#include "platform/vbide/vbide.h"

namespace zazav::explorer {

void Register() {
  vbide::Windows::RegisterToolWindowClass(kExplorerProgId, [] {
    auto document = std::make_shared<udProjectExplorer>();
    document->UserDocument_Initialize();
    return document;
  });
}

}  // namespace zazav::explorer
