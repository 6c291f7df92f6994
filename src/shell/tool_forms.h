#pragma once

// What the add-in object opens and what later subsystems plug into it.
//
// The add-in is one library, but its subsystems are separate layers above the shell. A tool
// form (or an engine the shell calls) makes itself known here once, from its own .cpp file,
// with a namespace-scope registrar; the add-in library links every layer whole, so the
// registrar always runs when the library loads:
//
//   // src/formatter/frm_format_text.cpp
//   #include "shell/tool_forms.h"
//   namespace zazav {
//   static const bool kRegistered = RegisterToolForm<frmFormatText>("frmFormatText");
//   }
//
// A tool form is a forms::Form with two public members the shell fills before the form loads:
//   std::shared_ptr<vbide::VBE> VBInstance;   // the IDE root object
//   Connect* mConnect = nullptr;               // the add-in object; valid while it is loaded
// (the Settings dialog and the scheme editor only need mConnect; a form without VBInstance
// declares `static constexpr bool kTakesVBInstance = false;`).
// Commands whose form is not registered stay greyed.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/forms/form.h"
#include "platform/vb/variant.h"

namespace vbide {
class VBE;
class VBControl;
}  // namespace vbide

namespace zazav {

class Connect;

// One open tool form as the dispatcher drives it.
class ToolForm {
 public:
  virtual ~ToolForm() = default;
  virtual forms::Form& form() = 0;
  virtual void SetVBInstance(const std::shared_ptr<vbide::VBE>& vbe) = 0;
  virtual void SetConnect(Connect* connect) = 0;
};

using ToolFormFactory = std::function<std::unique_ptr<ToolForm>()>;

// Registers the maker of a tool form under its VB name ("frmFormatText"). A later
// registration under the same name replaces the earlier one.
void RegisterToolFormFactory(const std::string& name, ToolFormFactory factory);
// Forgets a registration (tests).
void UnregisterToolForm(const std::string& name);
bool ToolFormAvailable(const std::string& name);
// A new instance; error 429 ("ActiveX component can't create object") when none is registered.
std::unique_ptr<ToolForm> NewToolForm(const std::string& name);

template <class F>
class ToolFormOf final : public ToolForm {
 public:
  ToolFormOf() : form_(std::make_unique<F>()) {}
  forms::Form& form() override { return *form_; }
  F& get() { return *form_; }
  void SetVBInstance(const std::shared_ptr<vbide::VBE>& vbe) override {
    if constexpr (requires(F & f) { f.VBInstance = vbe; }) form_->VBInstance = vbe;
  }
  void SetConnect(Connect* connect) override {
    if constexpr (requires(F & f) { f.mConnect = connect; }) form_->mConnect = connect;
  }

 private:
  std::unique_ptr<F> form_;
};

template <class F>
bool RegisterToolForm(const std::string& name) {
  RegisterToolFormFactory(name, [] { return std::make_unique<ToolFormOf<F>>(); });
  return true;
}

// The engines behind the command items and start-up steps that belong to later subsystems.
// Each is empty until its subsystem registers it; the items it serves stay greyed meanwhile,
// and a start-up step whose subsystem is missing is left out.
struct ShellServices {
  // The scheme names of the personal database, as CSQLErrorHandler.GetListNameError answers
  // them: Null, or an array of names (the "Modifiers" popup). Raises when the personal
  // database is not open.
  std::function<vb::Variant()> GetListNameError;
  // A statement-template item clicked (its sink name, "MenuComBarIf" ...).
  std::function<void(Connect&, const std::string& sinkName)> StatementTemplate;
  // A scheme item or "Skip" clicked, with the item's OnAction text.
  std::function<void(Connect&, const std::string& schemeName)> SchemeItem;
  // The IDE's control-added and control-renamed events (control naming).
  std::function<void(Connect&, const std::shared_ptr<vbide::VBControl>& control)> ControlAdded;
  std::function<void(Connect&, const std::shared_ptr<vbide::VBControl>& control,
                     const std::string& oldName)>
      ControlRenamed;

  // The explorer side: the relay and the window hooks (start-up step 9), their release
  // (shut-down steps 2 to 5; each call may raise), the refresh request of RefreshTreeExplorer
  // (stores TwitchCursor in the relay and starts its 50 ms timer; raises without a relay), and
  // the three members ShowProjectExplorer gives the explorer document (VBInstance, SetTreeVBA,
  // mConnect). The document itself is made by the tool window (the explorer registers the class
  // "ZazavUV6.udProjectExplorer" with vbide::Windows::RegisterToolWindowClass); without
  // BindExplorerDocument start-up makes no explorer window.
  std::function<void(Connect&)> StartHooks;
  std::function<void(int step)> StopHooks;
  std::function<void(bool twitchCursor)> RequestRefresh;
  std::function<void(const std::shared_ptr<vb::Object>& document, Connect&)> BindExplorerDocument;
};
ShellServices& Services();

// The explorer's refresh nudge: "{RIGHT}" then "{LEFT}" to the window that has the keyboard
// focus, but only when that is one of the host's code windows (a "VbaWindow" or a window inside
// one); anywhere else the keys would edit or move something the person is using. Answers
// whether the keys went.
bool NudgeFocusedCodeWindow();

}  // namespace zazav
