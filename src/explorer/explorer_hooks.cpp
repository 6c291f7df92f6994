/*
 * Builds and tears down the relay and its window hooks. Start-up creates the relay first and gives
 * it to each hook before that hook starts. Shut-down runs one numbered step per call, detaching
 * hooks and cutting their links to the relay before dropping the last references.
 * RequestTreeRefresh only arms the relay's caret nudge.
 */
#include "explorer/explorer_hooks.h"

#include "explorer/event_code.h"
#include "explorer/mdi_client.h"
#include "explorer/vba_window.h"
#include "platform/vbide/vbide.h"

namespace zazav {

void StartRelayAndHooks(const std::shared_ptr<vbide::VBE>& VBInstance,
                        std::shared_ptr<vb::Object>& PropertiesHook,
                        std::shared_ptr<vb::Object>& MDIClientHook) {
  // Any relay already in gEventCODE is replaced.
  gEventCODE = std::make_shared<clsEventCODE>();
  gEventCODE->VBInstance(VBInstance);

  auto properties = std::make_shared<cWinProperties>();
  PropertiesHook = properties;
  properties->EventCODE(gEventCODE);
  properties->Start(VBInstance);

  gVbaWindows = std::make_shared<cVbaWindows>();
  gVbaWindows->EventCODE(gEventCODE);

  auto mdiClient = std::make_shared<cMDIClient>();
  MDIClientHook = mdiClient;
  mdiClient->EventCODE(gEventCODE);
  mdiClient->Start(VBInstance);
}

void StopRelayAndHooks(int step, std::shared_ptr<vb::Object>& PropertiesHook,
                       std::shared_ptr<vb::Object>& MDIClientHook) {
  switch (step) {
    case 2:
      // A snapshot: removing entries while walking the collection skips none.
      for (const auto& hook : vbide::Need(gVbaWindows).NewEnum()) {
        // Read before UnSubClass, because Remove takes this handle.
        const int32_t hwnd = hook->hwndWinCode();
        hook->UnSubClass();
        gVbaWindows->Remove(hwnd);
      }
      break;
    case 3: {
      auto& properties = vbide::Need(std::dynamic_pointer_cast<cWinProperties>(PropertiesHook));
      properties.UnSubClass();
      // The hook's link to the relay is cut before its last reference goes.
      properties.EventCODE(nullptr);
      PropertiesHook.reset();
      break;
    }
    case 4: {
      auto& mdiClient = vbide::Need(std::dynamic_pointer_cast<cMDIClient>(MDIClientHook));
      mdiClient.UnSubClass();
      mdiClient.EventCODE(nullptr);
      MDIClientHook.reset();
      break;
    }
    case 5:
      vbide::Need(gEventCODE).VBInstance(nullptr);
      // The explorer document may still hold the relay: releasing it here kills its timers.
      gEventCODE->Release();
      gEventCODE.reset();
      vbide::Need(gVbaWindows).EventCODE(nullptr);
      gVbaWindows.reset();
      break;
    // Any other step number does nothing.
    default:
      break;
  }
}

void RequestTreeRefresh(bool TwitchCursor) {
  clsEventCODE& relay = vbide::Need(gEventCODE);
  // Set before the timer starts, so the nudge reads this call's value when it fires.
  relay.TwitchCursor(TwitchCursor);
  relay.RunTimerActiveWindowCode();
}

}  // namespace zazav
