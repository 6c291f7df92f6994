#pragma once

// What the add-in's start-up and shut-down do with the relay and the window hooks, and the
// refresh request of Connect.RefreshTreeExplorer. The add-in object keeps the two hooks it is
// handed in its fields PropertiesHook and MDIClientHook.

#include <memory>

#include "platform/vb/variant.h"

namespace vbide {
class VBE;
}

namespace zazav {

// Start-up step 9, in this order: the relay into gEventCODE, given the IDE; the Properties
// window hook, started; gVbaWindows, given the relay; the MDI client hook, started, which hooks
// the code windows already open.
void StartRelayAndHooks(const std::shared_ptr<vbide::VBE>& VBInstance,
                        std::shared_ptr<vb::Object>& PropertiesHook,
                        std::shared_ptr<vb::Object>& MDIClientHook);

// Shut-down step 2 (every code-window hook detached and removed, from a snapshot), 3 (the
// Properties window hook detached and released), 4 (the MDI client hook likewise) or 5 (the
// relay released, which kills its pending timers, then gVbaWindows). A missing object raises 91.
void StopRelayAndHooks(int step, std::shared_ptr<vb::Object>& PropertiesHook,
                       std::shared_ptr<vb::Object>& MDIClientHook);

// The refresh request of Connect.RefreshTreeExplorer: TwitchCursor into the relay, then its
// 50 ms nudge timer. Error 91 without a relay.
void RequestTreeRefresh(bool TwitchCursor);

}  // namespace zazav
