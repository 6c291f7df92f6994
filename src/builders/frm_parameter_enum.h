#pragma once

// frmParameterEnum: one enum member for the Enum Builder. The caller clears Tag (which loads
// the dialog), shows it modally, reads Tag (empty when nothing was built) and unloads it.

#include <memory>
#include <string>

#include "common/tool_forms.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/panels.h"

namespace zazav {

class frmParameterEnum : public ToolFormWindow {
 public:
  frmParameterEnum();
  ~frmParameterEnum() override;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::Label lblResult{C1EAll, "lblResult"};
  forms::TextBox txtPrefix{C1EAll, "txtPrefix"};
  forms::TextBox txtName{C1EAll, "txtName"};
  forms::TextBox txtDefaultValue{C1EAll, "txtDefaultValue"};
  forms::CommandButton btmOK{C1EAll, "btmOK"};
  forms::CommandButton btmCancel{C1EAll, "btmCancel"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

  // The member text for the fields as they stand.
  std::string GeneratorStrok();

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  bool CheckField();
  void RebuildResult();
  void btmOK_Click();
  void btmCancel_Click();
  void btmHelp_Click();
};

}  // namespace zazav
