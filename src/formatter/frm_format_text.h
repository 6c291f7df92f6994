#pragma once

// frmFormatText: the modal tool form "Code Formatter". It reads the formatter's options from the
// registry each time it opens, lets the user set them (indentation, the blank-line rules of
// table FormatText edited in place, wrapping), shows a sample procedure shaped by the two
// indentation switches, and on Run copies the options into mFormatText, formats the chosen
// scope and saves the options. Opened by ShowFormatText, closed by HideFormatText.

#include <cstdint>
#include <memory>
#include <string>

#include "common/tool_forms.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/panels.h"
#include "platform/forms/rich_text_box.h"

namespace vbide {
class VBE;
}

namespace zazav {

class ProcGuard;

class frmFormatText : public ToolFormWindow {
 public:
  frmFormatText();
  ~frmFormatText() override;

  forms::Label lblScope{*this, "lblScope"};
  forms::ComboBox ComModule{*this, "ComModule"};
  forms::TabPanel C1TCodeObject{*this, "C1TCodeObject"};

  forms::SizingPanel C1ECode{C1TCodeObject, "C1ECode"};
  forms::Label lblUseAs{C1ECode, "lblUseAs"};
  forms::OptionButton OptTabChfracters{C1ECode, "OptTabChfracters"};
  forms::OptionButton OptSpaceCharacters{C1ECode, "OptSpaceCharacters"};
  forms::Label lblPcs{C1ECode, "lblPcs"};
  forms::TextBox txtPcs{C1ECode, "txtPcs"};
  forms::VScrollBar VScrollPcs{C1ECode, "VScrollPcs"};
  forms::Label lblAppearance{C1ECode, "lblAppearance"};
  forms::CheckBox chkIndentEntire{C1ECode, "chkIndentEntire"};
  forms::CheckBox chkIndentCase{C1ECode, "chkIndentCase"};
  forms::RichTextBox RicCode{C1ECode, "RicCode"};

  forms::SizingPanel C1EObject{C1TCodeObject, "C1EObject"};
  forms::CheckBox chkInsertBlank{C1EObject, "chkInsertBlank"};
  forms::OutlineGrid VSFFormatLines{C1EObject, "VSFFormatLines"};

  forms::SizingPanel C1EWrapping{C1TCodeObject, "C1EWrapping"};
  forms::CheckBox chkEnableCodeLines{C1EWrapping, "chkEnableCodeLines"};
  forms::OptionButton OptCompactWrapped{C1EWrapping, "OptCompactWrapped"};
  forms::OptionButton OptWrapCode{C1EWrapping, "OptWrapCode"};
  forms::TextBox txtCharacrers{C1EWrapping, "txtCharacrers"};
  forms::VScrollBar VScrollCharacters{C1EWrapping, "VScrollCharacters"};
  forms::Label lblCharacrers{C1EWrapping, "lblCharacrers"};
  forms::Label lblUse{C1EWrapping, "lblUse"};
  forms::TextBox txtAdditionalTabs{C1EWrapping, "txtAdditionalTabs"};
  forms::VScrollBar VScrollTabsAdditional{C1EWrapping, "VScrollTabsAdditional"};
  forms::Label lblAdditionalTabs{C1EWrapping, "lblAdditionalTabs"};

  forms::CommandButton btmRun{*this, "btmRun"};
  forms::CommandButton btmCancel{*this, "btmCancel"};
  forms::CommandButton btmHelp{*this, "btmHelp"};

  // The rule recordset the grid is bound to, from loading to Run, Cancel or unloading.
  const std::shared_ptr<ado::Recordset>& RulesRecordset() const { return mRecordsetFormatText; }

  // Copies the options into mFormatText; False only when an error in it was abandoned.
  bool CheckField();
  // The preview's sample procedure, shaped by chkIndentEntire and chkIndentCase.
  std::string GenerateExampleText();
  void ViewRTF();
  void SaveForm();

  void btmRun_Click();
  void btmCancel_Click();
  void btmHelp_Click();
  void chkIndentEntire_Click();
  void chkIndentCase_Click();
  void chkInsertBlank_Click();
  void chkEnableCodeLines_Click();
  void OptTabChfracters_Click();
  void OptSpaceCharacters_Click();
  void OptCompactWrapped_Click();
  void OptWrapCode_Click();
  void txtPcs_Change();
  void txtCharacrers_Change();
  void txtAdditionalTabs_Change();
  void VScrollPcs_Change();
  void VScrollCharacters_Change();
  void VScrollTabsAdditional_Change();
  void VSFFormatLines_BeforeEdit(int32_t row, int32_t col, bool& cancel);

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  void LoadParametr();
  // Writes the rule recordset's pending edit, closes it and lets go of it and the connection
  // (only the connection when the rules were never read).
  // Steps line and line + 1 of the caller's guard; False when one was abandoned.
  bool CloseRules(ProcGuard& proc, int32_t line);
  // Whether Run has the rules it formats by; without them (the personal database not open, or
  // its table FormatText not read) one box says why and Run formats nothing: empty rules would
  // take the code's indentation and blank lines away.
  bool RulesReady();
  void NumberBoxChange(const char* procedure, forms::TextBox& box, forms::VScrollBar& spin,
                       int32_t low, int32_t high);
  void SpinChange(const char* procedure, forms::VScrollBar& spin, forms::TextBox& box);
  void EnableSet(const char* procedure, forms::SizingPanel& panel,
                 std::initializer_list<forms::Control*> controls, bool enabled);

  std::shared_ptr<ado::Connection> mConnectionPersonal;
  std::shared_ptr<ado::Recordset> mRecordsetFormatText;
};

}  // namespace zazav
