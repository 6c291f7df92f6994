#pragma once

// Naming controls as they come onto a form designer, and the code update after a rename: the
// add-in object's handlers of the IDE's control events, the manual rename started from a code
// window, and their three dialogs. The add-in object reaches these through its services; each
// works on the control's own component, never on a name looked up again.

#include <cstdint>
#include <memory>
#include <string>

#include "common/tool_forms.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/panels.h"

namespace vbide {
class VBE;
class VBComponent;
class VBControl;
class VBForm;
}  // namespace vbide

namespace zazav {

// "Add Conrtol": the proposal for a new control's Name and Caption or Text.
class frmAddControl : public ToolFormWindow {
 public:
  frmAddControl();
  ~frmAddControl() override;

  // The component that received the control, and its designer (the duplicate test reads it).
  const std::string& NameCodeModule() const { return nameCodeModule_; }
  void NameCodeModule(const std::string& v) { nameCodeModule_ = v; }
  std::shared_ptr<vbide::VBForm> Designer;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::Label lblText{C1EAll, "lblText"};
  forms::TextBox txtName{C1EAll, "txtName"};
  forms::TextBox txtText{C1EAll, "txtText"};
  forms::CommandButton btmOK{C1EAll, "btmOK"};
  forms::CommandButton btmCansel{C1EAll, "btmCansel"};
  forms::CommandButton btmStandards{C1EAll, "btmStandards"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  bool DuplicatNameControl(const std::string& name);
  void txtText_Change();
  void btmOK_Click();
  void btmCansel_Click();
  void btmStandards_Click();
  void btmHelp_Click();

  std::string nameCodeModule_;
};

// What the two rename dialogs share: the add-in object, the component whose code Yes updates,
// the question, the placement, the commands enabled again at unload, and the uses of the old
// name listed once the dialog is closed.
class RenameDialog : public ToolFormWindow {
 public:
  ~RenameDialog() override;

  const std::string& NameComponent() const { return nameComponent_; }
  void NameComponent(const std::string& v) { nameComponent_ = v; }
  std::shared_ptr<vbide::VBComponent> Component;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::Label lblText{C1EAll, "lblText"};

  // After Yes updated the code: the box of the lines that still name the control by its old name
  // (mControlName::ShowUsesLeft). Nothing after No.
  void ReportUsesLeft();

 protected:
  explicit RenameDialog(std::string name);
  // The form, its panel and the question; the derived dialog places its own controls.
  void DesignFrame(const std::string& caption);
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;
  // Yes: the code of Component updated for the rename, then the dialog unloaded.
  void UpdateCode(const char* procedure, const std::string& oldName, const std::string& newName);

 private:
  std::string nameComponent_;
  std::string updatedFrom_, updatedTo_;  // the names of the update Yes ran; empty before
};

// "Control Name  Change": Yes updates the component's code after a rename.
class frmControlName : public RenameDialog {
 public:
  frmControlName();

  forms::Label lblOldName{C1EAll, "lblOldName"};
  forms::Label lblNewName{C1EAll, "lblNewName"};
  forms::CommandButton btmYes{C1EAll, "btmYes"};
  forms::CommandButton btmNo{C1EAll, "btmNo"};

 protected:
  void Design() override;
};

// "Control Name": the old name typed or selected in the code, the new one picked among the
// designer's controls.
class frmUpdateControlName : public RenameDialog {
 public:
  frmUpdateControlName();

  forms::TextBox txtOldName{C1EAll, "txtOldName"};
  forms::ComboBox cmbNewName{C1EAll, "cmbNewName"};
  forms::CommandButton btmYes{C1EAll, "btmYes"};
  forms::CommandButton btmNo{C1EAll, "btmNo"};

 protected:
  void Design() override;

 private:
  void btmYes_Click();
};

namespace ControlNaming {

// The control-added event: offers the new control a name of its class's prefix and its text,
// and sets what the person confirms. Nothing while a tool form is open.
void ItemAdded(AddinObject& connect, const std::shared_ptr<vbide::VBE>& vbe,
               const std::shared_ptr<vbide::VBControl>& control);

// Asks whether the code of `component` should follow the rename of a control from `oldName` to
// `newName`, and updates it on Yes. Nothing while a tool form is open; the explorer is
// refreshed whatever the answer.
void ShowControlName(AddinObject& connect, const std::shared_ptr<vbide::VBE>& vbe,
                     const std::string& oldName, const std::string& newName,
                     const std::shared_ptr<vbide::VBComponent>& component);

// The manual rename for the active code pane: the old name from a one-line selection, the new
// one among the controls of the pane's designer. Nothing opens without a pane or a designer.
void VBAUpdateControlName(AddinObject& connect, const std::shared_ptr<vbide::VBE>& vbe);

}  // namespace ControlNaming

}  // namespace zazav
