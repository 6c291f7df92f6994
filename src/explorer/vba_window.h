#pragma once

// The code-window hooks: one cVbaWindow on every code window of the IDE (class "VbaWindow"),
// and the collection of them, gVbaWindows, keyed by the decimal text of the window handle.
// A hook turns a key release, a left-button release, a left-button press over one of the
// window's children, or a selection change in one of its combo boxes into a code refresh of the
// explorer; attaching it to a new window and detaching it from a closing one each ask for a
// project refresh.

#include <cstdint>
#include <memory>
#include <string>

#include "explorer/keyed_collection.h"
#include "explorer/subclass.h"
#include "platform/vb/variant.h"

namespace zazav {

class clsEventCODE;

class cVbaWindow : public iSubclass, public std::enable_shared_from_this<cVbaWindow> {
 public:
  // The class name of the hooked window, set when the collection makes the hook.
  const std::string& ClassHwnd() const { return classHwnd_; }
  void ClassHwnd(std::string v) { classHwnd_ = std::move(v); }
  void EventCODE(const std::shared_ptr<clsEventCODE>& ObjValue) { eventCode_ = ObjValue; }
  int32_t hwndWinCode() const { return hwndWinCode_; }
  void hwndWinCode(int32_t v) { hwndWinCode_ = v; }

  // Attaches the hook to the window; with bRunTimer, asks for a project refresh.
  void Start(int32_t hwnd, bool bRunTimer);
  // Detaches the hook and asks for a project refresh; a hook never attached does nothing.
  void UnSubClass();
  bool Attached() const { return mSubclasser_.Attached(); }

  void After(int32_t& lReturn, int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) override;
  void Before(bool&, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&) override {}

 private:
  std::string classHwnd_;
  std::shared_ptr<clsEventCODE> eventCode_;
  int32_t hwndWinCode_ = 0;
  HookedWindow mSubclasser_;
};

class cVbaWindows : public CollectionClass<cVbaWindow> {
 public:
  // The relay given to every hook `item` makes.
  void EventCODE(const std::shared_ptr<clsEventCODE>& ObjValue) { eventCode_ = ObjValue; }
  // The hook of the window handle (a number, or its decimal text), made detached when there is
  // none: given the relay and the window's class name, not attached until its Start.
  std::shared_ptr<cVbaWindow> item(const vb::Variant& VarIndex);
  // Removes the entry; a missing one is reported in a message box.
  void Remove(const vb::Variant& VarIndex);
  // Whether the window has an attached hook here; makes no entry.
  bool Hooked(int32_t hwnd) const;

 private:
  std::shared_ptr<clsEventCODE> eventCode_;
};

// The hooks of the open code windows, from start-up step 9 until shut-down.
inline std::shared_ptr<cVbaWindows> gVbaWindows;

}  // namespace zazav
