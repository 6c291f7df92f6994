#pragma once

// The hooks on the IDE's MDI client window and on its Properties window.
//
// cMDIClient follows the children of the MDI client, the parent of the code and designer
// windows: at start it records the host's process name in the relay and hooks every code window
// that exists; later a new code window gets its hook, a destroyed one loses it, and any other new
// child asks for a project refresh while the explorer is shown. cWinProperties hooks the
// Properties window for WM_SETTEXT and takes no action on it.

#include <cstdint>
#include <memory>

#include "explorer/subclass.h"
#include "platform/vb/variant.h"

namespace vbide {
class VBE;
}

namespace zazav {

class clsEventCODE;

class cMDIClient : public vb::Object,
                   public iSubclass,
                   public std::enable_shared_from_this<cMDIClient> {
 public:
  void EventCODE(const std::shared_ptr<clsEventCODE>& ObjValue) { eventCode_ = ObjValue; }
  // Finds the MDI client below the IDE's main window, hooks the code windows there and then the
  // MDI client itself. A main window without an MDI client is reported once and nothing is
  // hooked: a search from the desktop would hook other programs' windows.
  void Start(const std::shared_ptr<vbide::VBE>& VBInstance);
  void UnSubClass();
  // The MDI client it hooks; 0 while detached.
  int32_t Hwnd() const { return mSubclasser_.Hwnd(); }

  void After(int32_t& lReturn, int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) override;
  void Before(bool&, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&) override {}

 private:
  void renewProject();

  std::shared_ptr<clsEventCODE> eventCode_;
  HookedWindow mSubclasser_;
};

class cWinProperties : public vb::Object,
                       public iSubclass,
                       public std::enable_shared_from_this<cWinProperties> {
 public:
  // Kept, not used.
  void EventCODE(const std::shared_ptr<clsEventCODE>& ObjValue) { eventCode_ = ObjValue; }
  // Hooks the main window's direct child of class "wndclass_pbrs"; a floating Properties window
  // (not a direct child) is left alone.
  void Start(const std::shared_ptr<vbide::VBE>& VBInstance);
  void UnSubClass();
  int32_t Hwnd() const { return mSubclasser_.Hwnd(); }

  void After(int32_t&, int32_t, int32_t, int32_t, int32_t) override {}
  void Before(bool&, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&) override {}

 private:
  std::shared_ptr<clsEventCODE> eventCode_;
  HookedWindow mSubclasser_;
  int32_t mHwndProperties_ = 0;
};

}  // namespace zazav
