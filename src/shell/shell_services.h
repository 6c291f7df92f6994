#pragma once

// What the shell calls in the later subsystems. The tool forms themselves make themselves known
// through common/tool_forms.h.

#include <functional>
#include <memory>
#include <string>

#include "common/tool_forms.h"
#include "platform/vb/variant.h"

namespace vbide {
class VBE;
class VBComponent;
class VBControl;
}  // namespace vbide

namespace zazav {

class Connect;

// The engines behind the command items and start-up steps that belong to later subsystems.
// Each is empty until its subsystem registers it; the items it serves stay greyed meanwhile,
// and a start-up step whose subsystem is missing is left out.
struct ShellServices {
  // The scheme names of the personal database, as CSQLErrorHandler.GetListNameError answers
  // them: Null, or an array of names (the "Modifiers" popup). Raises when the personal
  // database is not open.
  std::function<vb::Variant()> GetListNameError;
  // Control naming, given the add-in object and its IDE: the IDE's control-added event, the
  // question after a rename of a control of `component`, and the manual rename for the active
  // code pane.
  std::function<void(Connect&, const std::shared_ptr<vbide::VBE>&,
                     const std::shared_ptr<vbide::VBControl>& control)>
      ControlAdded;
  std::function<void(Connect&, const std::shared_ptr<vbide::VBE>&, const std::string& oldName,
                     const std::string& newName,
                     const std::shared_ptr<vbide::VBComponent>& component)>
      ShowControlName;
  std::function<void(Connect&, const std::shared_ptr<vbide::VBE>&)> UpdateControlName;

  // The explorer side: the relay and the window hooks (start-up step 9; the add-in object keeps
  // the two hooks in PropertiesHook and MDIClientHook), their release (shut-down steps 2 to 5;
  // each call may raise), the refresh request of RefreshTreeExplorer (stores TwitchCursor in the
  // relay and starts its 50 ms timer; raises without a relay), and the three members
  // ShowProjectExplorer gives the explorer document (VBInstance, SetTreeVBA, mConnect). The
  // document itself is made by the tool window (the explorer registers the class
  // "ZazavUV6.udProjectExplorer" with vbide::Windows::RegisterToolWindowClass); without
  // BindExplorerDocument start-up makes no explorer window.
  std::function<void(Connect&)> StartHooks;
  std::function<void(Connect&, int step)> StopHooks;
  std::function<void(bool twitchCursor)> RequestRefresh;
  std::function<void(const std::shared_ptr<vb::Object>& document, Connect&)> BindExplorerDocument;
};
ShellServices& Services();

}  // namespace zazav
