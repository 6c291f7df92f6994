#include "builders/control_naming.h"

#include <vector>

#include "builders/builder_frame.h"
#include "builders/builder_text.h"
#include "builders/control_name.h"
#include "common/help_topics.h"
#include "common/sql_control_type.h"
#include "common/warnings.h"
#include "platform/vb/error.h"
#include "platform/vb/names.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005);

// What a pointer points to (the add-in object a dialog was given, a dialog); error 91 for none.
template <class P>
auto& Needed(const P& p) {
  if (!p) vb::Raise(vb::err::kObjectNotSet, "ZazavUV6");
  return *p;
}

// The selected text of a line: `count` characters from column `start` (from 1), as Mid gives it.
std::string Selected(const std::string& line, int32_t start, int32_t count) {
  const auto from = static_cast<size_t>(start > 0 ? start - 1 : 0);
  if (from >= line.size() || count <= 0) return "";
  return line.substr(from, static_cast<size_t>(count));
}

// The name of a designer's control as its "Name" property gives it.
std::string ControlName(vbide::VBControl& control) {
  return vb::TextOf(vbide::Need(vbide::Need(control.Properties()).Item("Name")).Value());
}

// The component whose designer holds the control.
std::shared_ptr<vbide::VBComponent> ComponentOf(const vbide::VBControl& control) {
  return vbide::Need(vbide::Need(control.Collection()).Parent()).Parent();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// frmAddControl

frmAddControl::frmAddControl() : ToolFormWindow("frmAddControl", FlagAtUnload::kLeaves) {
  txtText.Change += [this] { txtText_Change(); };
  btmOK.Click += [this] { btmOK_Click(); };
  btmCansel.Click += [this] { btmCansel_Click(); };
  btmStandards.Click += [this] { btmStandards_Click(); };
  btmHelp.Click += [this] { btmHelp_Click(); };
}

frmAddControl::~frmAddControl() = default;

void frmAddControl::Design() {
  SetCaption("Add Conrtol");
  SetMinButton(false);
  SetMaxButton(false);
  SetClientSize(6345, 2160);
  C1EAll.Move(0, 0, 6345, 2160);
  lblText.Move(90, 90, 4965, 780);
  lblText.SetBorderStyle(1);
  lblText.SetBackColor(kWindowBackground);
  lblText.SetWordWrap(true);
  lblText.SetCaption(
      "Use this feature to modify the Name and Text/Caption properties of the selected control "
      "according to the naming standards.");
  txtName.Move(1665, 930, 3390, 360);
  txtName.SetTag("Name");
  txtText.Move(1665, 1350, 3390, 360);
  btmOK.Move(5115, 90, 1140, 360);
  btmOK.SetCaption("OK");
  btmCansel.Move(5115, 510, 1140, 360);
  btmCansel.SetCaption("Cansel");
  btmStandards.Move(5115, 930, 1140, 360);
  btmStandards.SetCaption("Standards");
  btmHelp.Move(5115, 1350, 1140, 360);
  btmHelp.SetCaption("Help");
}

void frmAddControl::Form_Load() {
  ProcGuard proc(Name(), "Form_Load");
  proc.Step(10, [&] { RestorePlacement(); });
}

// The flag stays: ItemAdded clears it once the name is set, so the rename finds it set.
void frmAddControl::UnloadSteps(int16_t&) {
  ProcGuard proc(Name(), "Form_Unload");
  proc.Step(10, [&] { SavePlacement(); });
}

void frmAddControl::txtText_Change() {
  ProcGuard proc("frmAddControl", "txtText_Change");
  // Every change of the text rebuilds the whole name, an edit of the name box included.
  proc.Step(10, [&] { txtName.SetText(Needed(mConnect).ItemAddedName() + txtText.Text()); });
}

bool frmAddControl::DuplicatNameControl(const std::string& name) {
  bool found = false;
  // Errors are cleared: the answer is what was found before them.
  LeaveQuietly([&] {
    auto controls = vbide::Need(Designer).VBControls();
    const int32_t count = vbide::Need(controls).Count();
    for (int32_t i = 1; i <= count && !found; ++i)
      found = vb::SameText(ControlName(vbide::Need(controls->Item(i))), name);
  });
  return found;
}

void frmAddControl::btmOK_Click() {
  ProcGuard proc("frmAddControl", "btmOK_Click");
  const std::string name = txtName.Text();
  if (name.empty()) {
    if (!proc.Step(10, [&] { mFunctions::myBreak(4, txtName.Tag(), "", ""); })) return;
    proc.Step(20, [&] { txtName.SetFocus(); });
    return;
  }
  bool duplicate = false;
  if (!proc.Step(30, [&] { duplicate = DuplicatNameControl(name); })) return;
  if (duplicate) {
    if (!proc.Step(40, [&] { mFunctions::myBreak(19, name, "", ""); })) return;
    proc.Step(50, [&] { txtName.SetFocus(); });
    return;
  }
  // VB's rules for a control's name: the dialog stays open for one it would refuse, the first
  // character it takes in no name named.
  builders::CheckResult refused;
  if (!proc.Step(55, [&] {
        refused =
            builders::CheckName(name, txtName.Tag(), "txtName", builders::NameKind::kComponent);
      }))
    return;
  if (!refused.empty()) {
    const builders::Refusal& r = refused.front();
    proc.Step(60, [&] { mFunctions::myBreak(r.message, r.text, r.text2, ""); });
    return;
  }
  if (!proc.Step(70, [&] { Needed(mConnect).ItemAddedName(name); })) return;
  if (txtText.Enabled() && !proc.Step(80, [&] { Needed(mConnect).ItemAddedText(txtText.Text()); }))
    return;
  if (!proc.Step(90, [&] { Needed(mConnect).ReturnOkCancel(1); })) return;
  proc.Step(100, [&] { Unload(); });
}

void frmAddControl::btmCansel_Click() {
  ProcGuard proc("frmAddControl", "btmCansel_Click");
  if (!proc.Step(10, [&] { Needed(mConnect).ReturnOkCancel(2); })) return;
  proc.Step(20, [&] { Unload(); });
}

void frmAddControl::btmStandards_Click() {
  ProcGuard proc("frmAddControl", "btmStandards_Click");
  proc.Step(10, [&] { Needed(mConnect).ShowSettings("Control Type"); });
}

void frmAddControl::btmHelp_Click() {
  ProcGuard proc("frmAddControl", "btmHelp_Click");
  proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix(std::string("Controls.htm")); });
}

// ---------------------------------------------------------------------------------------------
// The rename dialogs

RenameDialog::RenameDialog(std::string name)
    : ToolFormWindow(std::move(name), FlagAtUnload::kClears) {}

RenameDialog::~RenameDialog() = default;

void RenameDialog::DesignFrame(const std::string& caption) {
  SetCaption(caption);
  SetMinButton(false);
  SetMaxButton(false);
  SetClientSize(5595, 1830);
  C1EAll.Move(0, 0, 5595, 1830);
  lblText.Move(90, 90, 5415, 285);
  lblText.SetBorderStyle(1);
  lblText.SetBackColor(kWindowBackground);
  lblText.SetCaption("Update code to reflect the new control name?");
}

void RenameDialog::Form_Load() {
  ProcGuard proc(Name(), "Form_Load");
  proc.Step(10, [&] { RestorePlacement(); });
}

void RenameDialog::UnloadSteps(int16_t&) {
  ResumeNext([&] { ClearToolFormFlag(); });
  ProcGuard proc(Name(), "Form_Unload");
  proc.Step(10, [&] { SavePlacement(); });
}

void RenameDialog::UpdateCode(const char* procedure, const std::string& oldName,
                              const std::string& newName) {
  ProcGuard proc(Name(), procedure);
  std::shared_ptr<vbide::CodeModule> module;
  if (!proc.Step(10, [&] { module = vbide::Need(Component).CodeModule(); })) return;
  bool updated = false;
  if (!proc.Step(20, [&] { updated = mControlName::RunUpdateCodeName(module, oldName, newName); }))
    return;
  // A refused update said why and changed nothing: no uses of the old name are left by it.
  if (updated) {
    updatedFrom_ = oldName;
    updatedTo_ = newName;
  }
  proc.Step(30, [&] { Unload(); });
}

void RenameDialog::ReportUsesLeft() {
  if (updatedFrom_.empty()) return;
  mControlName::ShowUsesLeft(Component, updatedFrom_, updatedTo_);
  updatedFrom_.clear();
}

frmControlName::frmControlName() : RenameDialog("frmControlName") {
  btmYes.Click +=
      [this] { UpdateCode("btmYes_Click", lblOldName.Caption(), lblNewName.Caption()); };
  btmNo.Click += [this] {
    ProcGuard proc(Name(), "btmNo_Click");
    proc.Step(10, [&] { Unload(); });
  };
}

void frmControlName::Design() {
  DesignFrame("Control Name  Change");
  for (auto* label : {&lblOldName, &lblNewName}) {
    label->SetBorderStyle(1);
    label->SetBackColor(kWindowBackground);
  }
  lblOldName.Move(1380, 435, 2700, 285);
  lblOldName.SetCaption("Old Name");
  lblNewName.Move(1380, 780, 2700, 285);
  lblNewName.SetCaption("New Name");
  btmYes.Move(2715, 1380, 1365, 360);
  btmYes.SetCaption("Yes");
  btmNo.Move(4140, 1380, 1365, 360);
  btmNo.SetCaption("No");
}

frmUpdateControlName::frmUpdateControlName() : RenameDialog("frmUpdateControlName") {
  btmYes.Click += [this] { btmYes_Click(); };
  btmNo.Click += [this] {
    ProcGuard proc(Name(), "btmNo_Click");
    proc.Step(10, [&] { Unload(); });
  };
}

void frmUpdateControlName::Design() {
  DesignFrame("Control Name");
  txtOldName.Move(1380, 435, 2700, 285);
  txtOldName.SetTag("Old Name");
  cmbNewName.SetStyle(forms::vbComboDropdownList);
  cmbNewName.Move(1380, 780, 2700, 315);
  cmbNewName.SetTag("New Name");
  btmYes.Move(2715, 1380, 1365, 360);
  btmYes.SetCaption("Yes");
  btmNo.Move(4140, 1380, 1365, 360);
  btmNo.SetCaption("No");
}

void frmUpdateControlName::btmYes_Click() {
  const std::string oldName = txtOldName.Text();
  // The old name was a control's: an identifier, of any length a file may give it. The first
  // character VB takes in no name is named.
  const size_t refused = vb::FirstNonIdentifierChar(oldName);
  const int warning = oldName.empty() ? 4 : refused < oldName.size() ? 3 : 0;
  if (warning != 0) {
    ProcGuard proc(Name(), "btmYes_Click");
    const std::string symbol = warning == 3 ? mFunctions::SymbolShown(oldName, refused) : "";
    proc.Step(10, [&] { mFunctions::myBreak(warning, txtOldName.Tag(), symbol, ""); });
    return;
  }
  // The new name is one of the designer's own: it needs no check.
  UpdateCode("btmYes_Click", oldName, cmbNewName.Text());
}

// ---------------------------------------------------------------------------------------------
// The add-in object's procedures.

namespace ControlNaming {

void ItemAdded(AddinObject& connect, const std::shared_ptr<vbide::VBE>& vbe,
               const std::shared_ptr<vbide::VBControl>& control) {
  // 1: while any tool form is open the control keeps the name the designer gave it.
  if (connect.WindowsFormQuarnNerlix()) return;
  MsgBoxGuard guard(SubsystemWord::QuarnCode, "Connect", "ctrQuarnNerlixEvents_ItemAdded");
  guard.Step(20, [&] { connect.WindowsFormQuarnNerlix(true); });
  std::string className;
  guard.Step(30, [&] { className = vbide::Need(control).ClassName(); });
  // 4: the text property as the control names it; a later one in the list wins.
  guard.Step(40, [&] {
    connect.ItemAddedTag("");
    auto& props = vbide::Need(vbide::Need(control).Properties());
    const int32_t count = props.Count();
    for (int32_t i = 1; i <= count; ++i) {
      const std::string name = vbide::Need(props.Item(i)).Name();
      if (vb::SameText(name, "Caption") || vb::SameText(name, "Text")) connect.ItemAddedTag(name);
    }
  });
  guard.Step(50, [&] { connect.ItemAddedText(ControlName(vbide::Need(control))); });
  // 6: a failed lookup leaves the prefix empty, so the class name's start is offered.
  guard.Step(60, [&] {
    connect.ItemAddedName("");
    CSQLControlType types;
    connect.ItemAddedName(types.GetPrefixControl(className));
  });
  guard.Step(70, [&] {
    if (connect.ItemAddedName().empty()) connect.ItemAddedName(className.substr(0, 3));
  });
  // 8: the close box leaves the answer at 0, which counts as Cancel.
  guard.Step(80, [&] { connect.ReturnOkCancel(0); });
  std::unique_ptr<frmAddControl> form;
  guard.Step(90, [&] {
    auto dialog = std::make_unique<frmAddControl>();
    dialog->VBInstance = vbe;
    dialog->mConnect = &connect;
    auto component = ComponentOf(vbide::Need(control));
    dialog->Designer = vbide::Need(component).Designer();
    dialog->NameCodeModule(component->Name());
    form = std::move(dialog);
  });
  guard.Step(100, [&] { Needed(form).txtName.SetText(connect.ItemAddedName()); });
  guard.Step(110, [&] {
    auto& f = Needed(form);
    if (connect.ItemAddedTag().empty()) {
      f.txtText.SetEnabled(false);
    } else {
      f.txtText.SetEnabled(true);
      f.txtText.SetTag(connect.ItemAddedTag());
      f.txtText.SetText(connect.ItemAddedText());  // its Change builds the proposal
    }
  });
  guard.Step(120, [&] { Needed(form).Show(forms::vbModal); });
  ResumeNext([&] {
    if (form && form->IsLoaded()) form->Unload();
  });
  form.reset();
  const bool ok = LeaveQuietly(false, [&] { return connect.ReturnOkCancel() == 1; });
  if (ok) {
    // The rename event this raises finds the tool-form flag still set: no code question.
    guard.Step(130, [&] {
      vbide::Need(vbide::Need(control).Properties())
          .Item("Name")
          ->SetValue(vb::Variant(connect.ItemAddedName()));
    });
    if (!connect.ItemAddedTag().empty()) {
      guard.Step(140, [&] {
        vbide::Need(vbide::Need(control).Properties())
            .Item(connect.ItemAddedTag())
            ->SetValue(vb::Variant(connect.ItemAddedText()));
      });
    }
  }
  guard.Step(150, [&] { connect.WindowsFormQuarnNerlix(false); });
  if (ok) guard.Step(160, [&] { connect.RefreshTreeExplorer(true); });
}

void ShowControlName(AddinObject& connect, const std::shared_ptr<vbide::VBE>& vbe,
                     const std::string& oldName, const std::string& newName,
                     const std::shared_ptr<vbide::VBComponent>& component) {
  ProcGuard proc("Connect", "ShowControlName");
  // Each step that fails is skipped unreported, so the flag is always cleared again.
  if (connect.WindowsFormQuarnNerlix()) return;
  ResumeNext([&] { connect.WindowsFormQuarnNerlix(true); });
  std::unique_ptr<frmControlName> form;
  ResumeNext([&] {
    auto dialog = std::make_unique<frmControlName>();
    dialog->VBInstance = vbe;
    dialog->mConnect = &connect;
    dialog->lblOldName.SetCaption(oldName);
    dialog->lblNewName.SetCaption(newName);
    dialog->Component = component;
    dialog->NameComponent(vbide::Need(component).Name());
    form = std::move(dialog);
  });
  ResumeNext([&] { Needed(form).Show(forms::vbModal); });
  ResumeNext([&] {
    if (form && form->IsLoaded()) form->Unload();
  });
  ResumeNext([&] { Needed(form).ReportUsesLeft(); });
  ResumeNext([&] { connect.WindowsFormQuarnNerlix(false); });
  form.reset();
  ResumeNext([&] { connect.RefreshTreeExplorer(true); });
}

void VBAUpdateControlName(AddinObject& connect, const std::shared_ptr<vbide::VBE>& vbe) {
  ProcGuard proc("Connect", "VBAUpdateControlName");
  if (connect.WindowsFormQuarnNerlix()) return;
  if (!proc.Step(10, [&] { connect.WindowsFormQuarnNerlix(true); })) return;
  // Whatever happens on the way, the commands come back at the end.
  const auto open = [&] {
    std::shared_ptr<vbide::CodePane> pane;
    if (!proc.Step(20, [&] { pane = vbide::Need(vbe).ActiveCodePane(); }) || !pane) return;
    std::string oldName;
    if (!proc.Step(30, [&] {
          int32_t sl = 0, sc = 0, el = 0, ec = 0;
          pane->GetSelection(sl, sc, el, ec);
          if (sl == el) {
            const std::string line = vbide::Need(pane->CodeModule()).Lines(sl, 1);
            oldName = Selected(line, sc, ec - sc);
          }
        }))
      return;
    std::shared_ptr<vbide::VBComponent> component;
    if (!proc.Step(40, [&] { component = vbide::Need(pane->CodeModule()).Parent(); })) return;
    std::shared_ptr<vbide::VBForm> designer;
    if (!proc.Step(50, [&] { designer = vbide::Need(component).Designer(); }) || !designer) return;
    std::vector<std::string> names;
    if (!proc.Step(60, [&] {
          auto controls = designer->Controls();
          const int32_t count = vbide::Need(controls).Count();
          for (int32_t i = 0; i < count; ++i)
            names.push_back(ControlName(vbide::Need(controls->Item(i))));
        }))
      return;
    std::unique_ptr<frmUpdateControlName> form;
    if (!proc.Step(70, [&] {
          auto dialog = std::make_unique<frmUpdateControlName>();
          dialog->VBInstance = vbe;
          dialog->mConnect = &connect;
          dialog->txtOldName.SetText(oldName);
          dialog->Component = component;
          dialog->NameComponent(component->Name());
          mFunctions::AddListInCombobox(dialog->cmbNewName, mFunctions::TextList(names));
          form = std::move(dialog);
        }))
      return;
    if (!proc.Step(80, [&] { form->Show(forms::vbModal); })) return;
    ResumeNext([&] {
      if (form->IsLoaded()) form->Unload();
    });
    proc.Step(85, [&] { form->ReportUsesLeft(); });
    if (!proc.Step(90, [&] { connect.WindowsFormQuarnNerlix(false); })) return;
    form.reset();
    proc.Step(100, [&] { connect.RefreshTreeExplorer(true); });
  };
  open();
  // Also after a failure the person left: the commands must not stay greyed.
  ResumeNext([&] { connect.WindowsFormQuarnNerlix(false); });
}

}  // namespace ControlNaming

}  // namespace zazav
