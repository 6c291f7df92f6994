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
// A tool form is a forms::Form with two public members the shell fills before the form loads:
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
