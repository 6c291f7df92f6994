#pragma once

// frmArgumentBuilder: one argument declaration for the Procedure Builder. The caller clears
// Tag (which loads the dialog), sets TableType, shows it modally, reads Tag (empty when
// nothing was built) and unloads it.

#include <string>

#include "builders/builder_text.h"
#include "common/tool_forms.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/panels.h"
#include "platform/vb/variant.h"

namespace zazav {

class frmArgumentBuilder : public ToolFormWindow {
 public:
  frmArgumentBuilder();
  ~frmArgumentBuilder() override;

  // The type names offered: an array, a single text, or nothing.
  const vb::Variant& TableType() const { return tableType_; }
  void TableType(const vb::Variant& v) { tableType_ = v; }

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::Label lblResult{C1EAll, "lblResult"};
  forms::CheckBox chkOptional{C1EAll, "chkOptional"};
  forms::OptionButton OptByVal{C1EAll, "OptByVal"};
  forms::OptionButton OptByRef{C1EAll, "OptByRef"};
  forms::CheckBox chkParamArray{C1EAll, "chkParamArray"};
  forms::ComboBox ComType{C1EAll, "ComType"};
  forms::TextBox txtName{C1EAll, "txtName"};
  forms::CheckBox chkArray{C1EAll, "chkArray"};
  forms::TextBox txtDefaultValue{C1EAll, "txtDefaultValue"};
  forms::CommandButton btmOK{C1EAll, "btmOK"};
  forms::CommandButton btmCansel{C1EAll, "btmCansel"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

  // The argument text for the controls as they stand.
  std::string GeneratorStrok();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  void LoadParametr();
  void EnableControls();
  bool CheckField();
  void RebuildResult();
  void Check_Click();
  void btmOK_Click();
  void btmCansel_Click();
  void btmHelp_Click();

  vb::Variant tableType_;
};

}  // namespace zazav
