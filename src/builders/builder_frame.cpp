/*
 * Shared helpers and a base form for the builder dialogs. The helpers read defaults from the
 * settings section, copy list boxes to ItemList models and back, run modal sub-dialogs, look for
 * Option Explicit in a module and show a refused check. Each BuilderForm handler wraps its stages
 * in ProcGuard steps and returns at the first step that reports failure, so text is inserted and
 * the form hidden only after the earlier steps succeed. The font restorer made in LoadFrame is
 * released in UnloadSteps, after UnloadFrame.
 */
#include "builders/builder_frame.h"

#include <utility>

#include "common/components.h"
#include "common/help_topics.h"
#include "common/preview_colouring.h"
#include "common/sql_data_type.h"
#include "common/warnings.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbide.h"
#include "runtime/app_settings.h"
#include "runtime/font_restore.h"
#include "runtime/proc_guard.h"

namespace zazav::builders {

vb::Variant Setting(const std::string& key, const vb::Variant& fallback) {
  // With no settings object the call raises object-not-set instead of dereferencing null.
  if (!gAppSettings) vb::Raise(vb::err::kObjectNotSet, "gAppSettings");
  return gAppSettings->GetSetting(kSettingsSection, key, fallback);
}

ItemList ReadList(forms::ListBox& list) {
  ItemList model;
  for (int32_t i = 0; i < list.ListCount(); ++i)
    model.items.push_back(list.List(i));
  // The selection is stored as ListIndex returns it, -1 included, and WriteList puts it back
  // unchanged.
  model.selected = list.ListIndex();
  return model;
}

void WriteList(forms::ListBox& list, const ItemList& model) {
  // The box is rebuilt from scratch, so the selection is set only after every item exists again.
  list.Clear();
  for (const auto& item : model.items)
    list.AddItem(item);
  list.SetListIndex(model.selected);
}

void ApplyToList(forms::ListBox& list, const std::function<void(ItemList&)>& op) {
  auto model = ReadList(list);
  // A copy taken before the operation lets an unchanged list skip the Clear and refill and keep
  // its state.
  const auto before = model;
  op(model);
  if (!(model == before)) WriteList(list, model);
}

bool DeclaresOptionExplicit(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name) {
  auto project = vbide::Need(vbe).ActiveVBProject();
  if (!project) return false;
  auto module = vbide::Need(vbide::Need(project->VBComponents()).Item(name)).CodeModule();
  if (!module) return false;
  const int32_t declarations = module->CountOfDeclarationLines();
  for (int32_t line = 1; line <= declarations; ++line) {
    if (vb::SameText(vb::Trim(module->Lines(line, 1)), "Option Explicit")) return true;
  }
  return false;
}

HeaderInput ReadHeader(const forms::CheckBox& chkHeader, const forms::TextBox& txtDescription) {
  HeaderInput head;
  head.header = chkHeader.Value() == forms::vbChecked;
  head.description = txtDescription.Text();
  head.date = mFunctions::IncludeDate();
  head.author = mFunctions::IncludeAuthor();
  return head;
}

std::string RunSubDialog(forms::Form& dialog, const std::function<void()>& prepare) {
  std::string result;
  // Clearing Tag first makes a dialog closed without setting it return an empty string, which
  // AddFromDialog treats as nothing added.
  dialog.SetTag("");
  if (prepare) prepare();
  dialog.Show(forms::vbModal);
  // After the close box the dialog is unloaded: reading its Tag loads it again, empty.
  result = dialog.Tag();
  // The dialog is unloaded whatever Tag held.
  dialog.Unload();
  return result;
}

// ---------------------------------------------------------------------------------------------

const CSQLDataType& MemberTypes(const std::unique_ptr<CSQLDataType>& reader) {
  if (!reader) vb::Raise(vb::err::kObjectNotSet, "CSQLDataType");
  return *reader;
}

BuilderForm::BuilderForm(std::string name, FrameValues frame)
    : ToolFormWindow(std::move(name), FlagAtUnload::kClears), frame_(frame) {}

BuilderForm::~BuilderForm() = default;

void BuilderForm::LoadFrame(forms::RichTextBox& preview) {
  ProcGuard proc(Name(), "LoadFrame");
  // A right margin of six widths lets long preview lines run past the visible edge instead of
  // wrapping.
  if (!proc.Step(10, [&] { preview.SetRightMargin(preview.Width() * 6); })) return;
  if (!proc.Step(20, [&] { RestorePlacement(); })) return;
  proc.Step(30, [&] {
    fontRestore_ = std::make_unique<CFontRestore>();
    fontRestore_->Init(gAppSettings);
    fontRestore_->GetFont(preview);
  });
}

void BuilderForm::LoadModuleList(forms::ComboBox& ComModule) {
  ProcGuard proc(Name(), "LoadModuleList");
  if (!proc.Step(10, [&] { ComModule.Clear(); })) return;
  std::string names;
  // Without an active project the list stays empty.
  if (!proc.Step(20, [&] {
        if (VBInstance && VBInstance->ActiveVBProject())
          names = mGlobals::GetProjectComponent(VBInstance, 2);
      }))
    return;
  std::string selected;
  if (!proc.Step(30, [&] { selected = mGlobals::SelectedVBComponentName(VBInstance); })) return;
  proc.Step(40, [&] {
    mFunctions::AddListInCombobox(ComModule, SplitList(names), vb::Variant(selected));
  });
}

void BuilderForm::UnloadSteps(int16_t&) {
  UnloadFrame();
  fontRestore_.reset();
}

void BuilderForm::FrameOk(const std::function<bool()>& check,
                          const std::function<std::string()>& text, const std::string& module,
                          bool header) {
  ProcGuard proc(Name(), "btmOK_Click");
  bool passed = false;
  // A failed step and a refused check both end the click before anything is inserted.
  if (!proc.Step(10, [&] { passed = check(); }) || !passed) return;
  // A module the insertion would add takes the list's text for its name: one VB refuses is
  // refused here, before the module is added.
  std::string newModule;
  if (!proc.Step(15, [&] {
        // When newModule stays empty, the name check below is skipped.
        if (VBInstance) newModule = mGlobals::NameForNewComponent(VBInstance, module, 1);
      }))
    return;
  if (!newModule.empty() &&
      !Passes(*this, CheckName(newModule, "Module", "ComModule", NameKind::kComponent)))
    return;
  std::string code;
  if (!proc.Step(20, [&] { code = text(); })) return;
  if (!proc.Step(30, [&] {
        // The caret offset applies only when the header is included; otherwise 0 is passed.
        mGlobals::InsertTextActiveVbComponent(VBInstance, module, code, frame_.mode, "", 1,
                                              header ? frame_.offsetWithHeader : 0);
      }))
    return;
  proc.Step(40, [&] {
    // The builder's own Hide member is called through its pointer on mConnect, and the call is
    // skipped when mConnect is null.
    if (mConnect) (mConnect->*frame_.hide)();
  });
}

void BuilderForm::FrameCancel() {
  ProcGuard proc(Name(), "btmCancel_Click");
  proc.Step(10, [&] {
    if (mConnect) (mConnect->*frame_.hide)();
  });
}

void BuilderForm::FrameHelp() {
  ProcGuard proc(Name(), "btmHelp_Click");
  proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix(std::string(frame_.helpTopic)); });
}

void BuilderForm::AddFromDialog(forms::Form& dialog, forms::ListBox& list,
                                const std::function<void()>& prepare,
                                const std::function<void()>& render) {
  ProcGuard proc(Name(), "btmAdd_Click");
  std::string entry;
  if (!proc.Step(10, [&] { entry = RunSubDialog(dialog, prepare); })) return;
  // An empty entry leaves the list alone, but the preview is still rendered at step 30.
  if (!entry.empty()) {
    if (!proc.Step(20, [&] { ApplyToList(list, [&](ItemList& l) { ListAdd(l, entry); }); })) return;
    // ResumeNext lets a failed SetFocus pass without ending the handler.
    ResumeNext([&] { list.SetFocus(); });
  }
  proc.Step(30, render);
}

void BuilderForm::ListStep(forms::ListBox& list, void (*op)(ItemList&),
                           const std::function<void()>& render) {
  ProcGuard proc(Name(), "ListStep");
  if (!proc.Step(10, [&] { ApplyToList(list, op); })) return;
  proc.Step(20, render);
}

bool Passes(forms::Form& form, const CheckResult& result) {
  // An empty result means every check passed and no control is touched.
  if (result.empty()) return true;
  // Only the first refusal is shown, even when several are listed.
  const Refusal& refusal = result.front();
  ProcGuard proc(form.Name(), "CheckField");
  forms::Control* control = nullptr;
  // The loop does not stop at a match, so with duplicate names the last control found wins.
  for (auto* c : form.Controls())
    if (c->Name() == refusal.control) control = c;
  if (control) {
    // A negative item means no list row to select, and only a list box gets its index set.
    if (refusal.item >= 0) {
      if (auto* list = dynamic_cast<forms::ListBox*>(control))
        proc.Step(10, [&] { list->SetListIndex(refusal.item); });
    }
    // A hidden form cannot take the focus; the warning is shown all the same.
    ResumeNext([&] { control->SetFocus(); });
  }
  // The warning is shown whether or not a control was found, and the function then always returns
  // false.
  proc.Step(20, [&] { mFunctions::myBreak(refusal.message, refusal.text, refusal.text2, ""); });
  return false;
}

}  // namespace zazav::builders
