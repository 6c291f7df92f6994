// The tool-form dispatcher: one tool form at a time, the explorer window and the refresh request.

#include "common/help_topics.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/proc_guard.h"
#include "shell/connect.h"
#include "shell/shell_support.h"

namespace zazav {

namespace {
// How a Hide procedure asks for the explorer refresh.
enum Refresh { kNoRefresh, kRefreshFalse, kRefreshTrue, kRefreshTwice };
}  // namespace

// Linear search by name. A name seen for the first time gets an empty slot appended, so the
// returned reference can be filled by the caller.
std::shared_ptr<ToolForm>& Connect::Reference(const std::string& name) {
  for (auto& [n, form] : forms_) {
    if (n == name) return form;
  }
  forms_.emplace_back(name, nullptr);
  return forms_.back().second;
}

// Unlike Reference, it never adds a slot. It returns nullptr for an unknown name or a slot that
// has been reset.
ToolForm* Connect::FormReference(const std::string& name) const {
  for (const auto& [n, form] : forms_) {
    if (n == name) return form.get();
  }
  return nullptr;
}

// Returns false without opening anything while another guarded form is open. On success the open
// state set here stays set; this function clears it only when the open failed and no form is left
// loaded.
bool Connect::ShowGuarded(const char* procedure, const char* formName, bool withVBInstance,
                          bool modal) {
  ProcGuard proc("Connect", procedure);
  if (windowsFormQuarnNerlix_) return false;  // another tool form is open
  WindowsFormQuarnNerlix(true);
  std::shared_ptr<ToolForm> form;  // keeps the form alive while its Hide runs inside Show
  const bool failed = !LeaveQuietly([&] {
    auto& ref = Reference(formName);
    if (!ref) ref = NewToolForm(formName);
    form = ref;
    if (withVBInstance) form->SetVBInstance(VBInstance);
    form->SetConnect(this);
    // A modal Show returns only after the form closes. The form's Hide procedure can reset the
    // slot meanwhile, which is why the local copy above exists.
    form->form().Show(modal ? forms::vbModal : forms::vbModeless, nullptr);
  });
  // A form that could not be opened must not leave the commands greyed. One whose loading failed
  // is loaded but never shown, and nothing would ever close it: it is unloaded again.
  if (failed && form && form->form().IsLoaded() && !form->form().Visible())
    ResumeNext([&] { form->form().Unload(); });
  // A form that failed but is still loaded and visible counts as open: the result is true and the
  // open state stays set.
  if (failed && (!form || !form->form().IsLoaded())) {
    WindowsFormQuarnNerlix(false);
    return false;
  }
  return true;
}

// Errors in hiding or unloading are ignored. The local copy keeps the form alive during Unload,
// and the slot is then cleared so the next Show builds a fresh form.
void Connect::HideForm(const char* procedure, const char* formName, int refresh) {
  ProcGuard proc("Connect", procedure);
  std::shared_ptr<ToolForm> form = Reference(formName);
  if (form) {
    ResumeNext([&] { form->form().Hide(); });
    ResumeNext([&] { form->form().Unload(); });
  }
  Reference(formName).reset();
  // Values outside the enum, kNoRefresh included, request no refresh.
  switch (refresh) {
    case kRefreshFalse:
      ResumeNext([&] { RefreshTreeExplorer(false); });
      break;
    case kRefreshTrue:
      ResumeNext([&] { RefreshTreeExplorer(true); });
      break;
    case kRefreshTwice:
      ResumeNext([&] { win::DoEvents(); });
      ResumeNext([&] { RefreshTreeExplorer(true); });
      ResumeNext([&] { RefreshTreeExplorer(false); });
      break;
    default:
      break;
  }
}

// No open-form check is made, and the form is always modal. Without a tag, as for About,
// SetConnect is not called. After Show returns, both references are dropped.
void Connect::ShowUnguarded(const char* procedure, const char* formName, const std::string* tag) {
  ProcGuard proc("Connect", procedure);
  ResumeNext([&] { win::DoEvents(); });
  std::shared_ptr<ToolForm> form;
  ResumeNext([&] {
    auto& ref = Reference(formName);
    if (!ref) ref = NewToolForm(formName);
    form = ref;
  });
  if (form) {
    if (tag) {
      ResumeNext([&] { form->SetConnect(this); });
      ResumeNext([&] { form->form().SetTag(*tag); });
    }
    ResumeNext([&] { form->form().Show(forms::vbModal, nullptr); });
  }
  form.reset();
  Reference(formName).reset();
}

// The Snippet Manager opens modeless, so the refresh runs right after Show returns. It does not
// run when the form was refused because another form is open.
void Connect::ShowProjectFragment() {
  // The Snippet Manager stays open; the explorer catches up with what it changes.
  if (ShowGuarded("ShowProjectFragment", "frmFragmentBuilder", true, false)) {
    ResumeNext([&] { RefreshTreeExplorer(true); });
  }
}
void Connect::HideProjectFragment() {
  HideForm("HideProjectFragment", "frmFragmentBuilder", kRefreshFalse);
}
void Connect::ShowProcedureBuilder() {
  ShowGuarded("ShowProcedureBuilder", "frmProcedureBuilder", true, true);
}
void Connect::HideProcedureBuilder() {
  HideForm("HideProcedureBuilder", "frmProcedureBuilder", kRefreshTwice);
}
void Connect::ShowPropertyBuilder() {
  ShowGuarded("ShowPropertyBuilder", "frmPropertyBuilder", true, true);
}
void Connect::HidePropertyBuilder() {
  HideForm("HidePropertyBuilder", "frmPropertyBuilder", kRefreshTrue);
}
void Connect::ShowClassBuilder() {
  ShowGuarded("ShowClassBuilder", "frmClassBuilder", true, true);
}
void Connect::HideClassBuilder() {
  HideForm("HideClassBuilder", "frmClassBuilder", kRefreshTrue);
}
void Connect::ShowEnum() {
  ShowGuarded("ShowEnum", "frmEnumBuilder", true, true);
}
void Connect::HideEnum() {
  HideForm("HideEnum", "frmEnumBuilder", kRefreshTrue);
}
void Connect::ShowFormatText() {
  ShowGuarded("ShowFormatText", "frmFormatText", true, true);
}
void Connect::HideFormatText() {
  HideForm("HideFormatText", "frmFormatText", kRefreshFalse);
}
void Connect::ShowEditErrorHandlerScheme() {
  ShowGuarded("ShowEditErrorHandlerScheme", "frmErrorHandlerScheme", false, true);
}
void Connect::HideEditErrorHandlerScheme() {
  // Only the reference goes: the editor may still be open (opened from the insert dialog).
  ProcGuard proc("Connect", "HideEditErrorHandlerScheme");
  // Every slot with this name is cleared. No Hide or Unload is called.
  ResumeNext([&] {
    for (auto& [n, form] : forms_) {
      if (n == "frmErrorHandlerScheme") form.reset();
    }
  });
}
void Connect::ShowInsertErrorHandlerCode() {
  ShowGuarded("ShowInsertErrorHandlerCode", "frmInsertErrorHandlerCode", true, true);
}
void Connect::HideInsertErrorHandlerCode() {
  HideForm("HideInsertErrorHandlerCode", "frmInsertErrorHandlerCode", kRefreshFalse);
}
void Connect::ShowGetFromNerlix() {
  ShowGuarded("ShowGetFromNerlix", "frmGetFromNerlix", true, true);
}
void Connect::HideGetFromNerlix() {
  HideForm("HideGetFromNerlix", "frmGetFromNerlix", kRefreshFalse);
}
void Connect::ShowStoreToNerlix() {
  ShowGuarded("ShowStoreToNerlix", "frmStoreToNerlix", true, true);
}
void Connect::HideStoreToNerlix() {
  HideForm("HideStoreToNerlix", "frmStoreToNerlix", kRefreshFalse);
}
void Connect::ShowRemoveErrorHandlerCode() {
  ShowGuarded("ShowRemoveErrorHandlerCode", "frmRemoveErrorHandlerCode", true, true);
}
void Connect::HideRemoveErrorHandlerCode() {
  HideForm("HideRemoveErrorHandlerCode", "frmRemoveErrorHandlerCode", kRefreshTrue);
}
void Connect::ShowSettings(const std::string& ListText) {
  ShowUnguarded("ShowSettings", "frmSettings", &ListText);
}
void Connect::ShowAbout() {
  ShowUnguarded("ShowAbout", "frmAbout", nullptr);
}

// Each step is independent, so a failure to bind the document still shows the window. Binding
// happens only when both the document and the binding service exist.
void Connect::ShowProjectExplorer() {
  ProcGuard proc("Connect", "ShowProjectExplorer");
  ResumeNext([&] { mGlobals::ProjectExplorerOpen(true); });
  ResumeNext([&] {
    if (explorerDocument_ && Services().BindExplorerDocument) {
      Services().BindExplorerDocument(explorerDocument_, *this);
    }
  });
  ResumeNext([&] { vbide::Need(explorerWindow_).SetVisible(true); });
}

void Connect::HideProjectExplorer() {
  ProcGuard proc("Connect", "HideProjectExplorer");
  ResumeNext([&] { vbide::Need(explorerWindow_).SetVisible(false); });
}

// Pending messages are processed first. If that step fails, the refresh request is skipped.
void Connect::RefreshTreeExplorer(bool TwitchCursor) {
  ProcGuard proc("Connect", "RefreshTreeExplorer");
  if (!proc.Step(10, [&] { win::DoEvents(); })) return;
  // Without the explorer subsystem there is nothing to bring up to date.
  proc.Step(20, [&] {
    if (Services().RequestRefresh) Services().RequestRefresh(TwitchCursor);
  });
}

}  // namespace zazav
