#pragma once

// frmRemoveErrorHandlerCode: the modal tool form that picks where inserted error-handling code is
// removed (the procedure at the caret, the active component or the active project) and starts
// the engine's removal run over it. Opened by ShowRemoveErrorHandlerCode, closed by
// HideRemoveErrorHandlerCode.

#include <cstdint>
#include <memory>

#include "common/tool_forms.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/panels.h"

namespace vbide {
class VBE;
}

namespace zazav {

class frmRemoveErrorHandlerCode : public ToolFormWindow {
 public:
  frmRemoveErrorHandlerCode();
  ~frmRemoveErrorHandlerCode() override;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::ComboBox ComRemoveFrom{C1EAll, "ComRemoveFrom"};
  forms::CommandButton btmCancel{C1EAll, "btmCancel"};
  forms::CommandButton btmBegin{C1EAll, "btmBegin"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

  void btmBegin_Click();
  void btmCancel_Click();
  void btmHelp_Click();

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;
  void Form_Resize() override;

 private:
};

}  // namespace zazav
