#pragma once

// The tool forms the add-in object opens, as the subsystems make them known.
//
// The add-in is one library, but its subsystems are separate layers, peers of the shell. Each
// subsystem makes its tool forms known here in its one registration function, which the add-in
// library calls before it makes its first add-in object:
//
//   // src/formatter/registration.cpp
//   void Register() {
//     RegisterToolForm<frmFormatText>("frmFormatText");
//   }
//
// A tool form derives from ToolFormWindow (below), whose two public members the shell fills
// before the form loads:
//   std::shared_ptr<vbide::VBE> VBInstance;   // the IDE root object
//   AddinObject* mConnect = nullptr;          // the add-in object; valid while it is loaded
// (the Settings dialog and the scheme editor only need mConnect). Commands whose form is not
// registered stay greyed.

#include <functional>
#include <memory>
#include <string>

#include "common/addin_object.h"
#include "platform/forms/form.h"

namespace vbide {
class VBE;
}  // namespace vbide

namespace zazav {

class CFormRestore;

// The frame of every tool form: the members its opener fills, its placement put back when it
// loads (section "Windows settings\<form name>"), and at unload the tool-form flag cleared (the
// commands come back) and the placement saved.
//
// The form runs the frame's steps inside its own handlers, each under its own guard and line,
// where its loading and unloading place them:
//
//   void frmExample::Form_Load() {
//     ProcGuard proc("frmExample", "Form_Load");
//     if (!proc.Step(10, [&] { RestorePlacement(); })) return;
//     ...
//   }
//   void frmExample::UnloadSteps(int16_t&) {
//     ProcGuard proc("frmExample", "Form_Unload");
//     if (!proc.Step(10, [&] { SaveMySettings(); })) return;
//     if (!proc.Step(20, [&] { ClearToolFormFlag(); })) return;
//     proc.Step(30, [&] { SavePlacement(); });
//   }
//
// Form_Unload itself is the frame's: after the form's UnloadSteps, whatever they did (an aborted
// step, a load that failed half-way, a failure that left them and goes on to the caller), a form
// that clears the flag has cleared it, and the placement keeper is released.
class ToolFormWindow : public forms::Form {
 public:
  std::shared_ptr<vbide::VBE> VBInstance;
  AddinObject* mConnect = nullptr;

  ~ToolFormWindow() override;

 protected:
  // What the form's unload does with the tool-form flag: kClears for a form opened with the flag
  // set; kLeaves for one opened without it (the settings dialog, the About box, a builder's
  // sub-dialog) or whose opener clears it once the answer is read (the add-control dialog).
  enum class FlagAtUnload { kClears, kLeaves };
  ToolFormWindow(std::string name, FlagAtUnload flag);

  // The placement keeper bound to the settings store (kept once bound), then the form put back
  // where it was saved, never smaller than its design size; centred when it never was.
  void RestorePlacement();
  // The two halves of RestorePlacement, for a form that runs them as two steps, or puts the
  // form back again later (nothing without a keeper). Binding takes the form's size as its design
  // size: the form binds at load, before anything resizes it.
  void BindPlacement();
  void PutBackPlacement();
  // The tool-form flag stored False through mConnect (nothing without it or for kLeaves).
  void ClearToolFormFlag();
  // The placement saved (nothing when it was never bound).
  void SavePlacement();
  // The unload of a form with nothing else to do: under its guard "Form_Unload", line 10 clears
  // the flag, then line 20 saves the placement.
  void UnloadFrame();

  // The form's own unload handler; the frame's Form_Unload runs it first.
  virtual void UnloadSteps(int16_t& /*cancel*/) {}
  void Form_Unload(int16_t& cancel) final;

 private:
  FlagAtUnload flag_;
  bool flagCleared_ = false;
  std::unique_ptr<CFormRestore> placement_;
  int32_t designWidth_ = 0, designHeight_ = 0;  // pixels
};

// One open tool form as the dispatcher drives it.
class ToolForm {
 public:
  virtual ~ToolForm() = default;
  virtual forms::Form& form() = 0;
  virtual void SetVBInstance(const std::shared_ptr<vbide::VBE>& vbe) = 0;
  virtual void SetConnect(AddinObject* connect) = 0;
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
  void SetConnect(AddinObject* connect) override {
    if constexpr (requires(F & f) { f.mConnect = connect; }) form_->mConnect = connect;
  }

 private:
  std::unique_ptr<F> form_;
};

template <class F>
void RegisterToolForm(const std::string& name) {
  RegisterToolFormFactory(name, [] { return std::make_unique<ToolFormOf<F>>(); });
}

}  // namespace zazav
