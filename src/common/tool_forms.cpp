#include "common/tool_forms.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "platform/vb/error.h"
#include "runtime/app_settings.h"
#include "runtime/form_restore.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
std::map<std::string, ToolFormFactory>& Factories() {
  static std::map<std::string, ToolFormFactory> factories;
  return factories;
}
}  // namespace

ToolFormWindow::ToolFormWindow(std::string name, FlagAtUnload flag)
    : Form(std::move(name)), flag_(flag) {}

ToolFormWindow::~ToolFormWindow() = default;

void ToolFormWindow::RestorePlacement() {
  BindPlacement();
  PutBackPlacement();
}

void ToolFormWindow::BindPlacement() {
  auto keeper = std::make_unique<CFormRestore>();
  keeper->Init(gAppSettings, true);
  placement_ = std::move(keeper);
  const forms::Form::PixelRect design = NormalRect();
  designWidth_ = design.right - design.left;
  designHeight_ = design.bottom - design.top;
}

void ToolFormWindow::PutBackPlacement() {
  if (!placement_) return;
  placement_->GetPosition(*this);
  // The form's layout does not shrink with it: a size saved smaller than the design (by a
  // version whose form was smaller, or a placement saved only in part) is raised to it, so that
  // the form shows its content whole; a larger one stays.
  const forms::Form::PixelRect r = NormalRect();
  const int32_t width = std::max(r.right - r.left, designWidth_);
  const int32_t height = std::max(r.bottom - r.top, designHeight_);
  if (width != r.right - r.left || height != r.bottom - r.top)
    SetNormalRect({r.left, r.top, r.left + width, r.top + height});
}

void ToolFormWindow::ClearToolFormFlag() {
  if (flag_ == FlagAtUnload::kClears && mConnect) mConnect->WindowsFormQuarnNerlix(false);
  flagCleared_ = true;
}

void ToolFormWindow::SavePlacement() {
  if (placement_) placement_->SavePosition(*this);
}

void ToolFormWindow::UnloadFrame() {
  ProcGuard proc(Name(), "Form_Unload");
  if (!proc.Step(10, [&] { ClearToolFormFlag(); })) return;
  proc.Step(20, [&] { SavePlacement(); });
}

void ToolFormWindow::Form_Unload(int16_t& cancel) {
  flagCleared_ = false;
  std::optional<vb::VbError> failure;
  OnErrorGoTo([&] { UnloadSteps(cancel); }, [&](const vb::VbError& e) { failure = e; });
  // The commands come back whatever the steps did: a step aborted before the flag was cleared,
  // or a failure that left them (the form then stays loaded, and the failure goes on).
  if (!cancel && !flagCleared_) ResumeNext([&] { ClearToolFormFlag(); });
  if (failure) throw *failure;
  if (!cancel) placement_.reset();
}

void RegisterToolFormFactory(const std::string& name, ToolFormFactory factory) {
  Factories()[name] = std::move(factory);
}

void UnregisterToolForm(const std::string& name) {
  Factories().erase(name);
}

bool ToolFormAvailable(const std::string& name) {
  return Factories().count(name) != 0;
}

std::unique_ptr<ToolForm> NewToolForm(const std::string& name) {
  auto it = Factories().find(name);
  if (it == Factories().end()) vb::Raise(429, "ZazavUV6", "ActiveX component can't create object");
  return it->second();
}

}  // namespace zazav
