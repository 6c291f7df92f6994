#pragma once

// frmErrorHandlerScheme: the editor of the error-handler schemes of the personal database. The
// list on the left holds the scheme names; the fields on the right show the selected scheme.
// There is no OK button: each field is written to its scheme when the user leaves it (or clicks a
// switch), and once more when the window closes.
//
// Two openers: the add-in object's ShowEditErrorHandlerScheme, which sets mConnect and the
// tool-form flag; and the insert dialog, which shows it modally over itself without mConnect:
//
//   auto editor = std::make_unique<zazav::frmErrorHandlerScheme>();
//   editor->Show(forms::vbModal);   // its unload leaves the tool-form flag alone
//
// The editor's own fills (loading, showing a scheme, Add's reset, Dup's refill) go through one
// guard: the switches follow the enabling rule and the header and footer are coloured again, but
// nothing is written. A field left by picking another scheme in the list is saved before the list
// changes, since its LostFocus runs before the list's selection moves.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/tool_forms.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/panels.h"
#include "platform/forms/rich_text_box.h"

namespace zazav {

class CSQLErrorHandler;

class frmErrorHandlerScheme : public ToolFormWindow {
 public:
  frmErrorHandlerScheme();
  ~frmErrorHandlerScheme() override;

  // The registry place of the list column's width.
  static constexpr const char* kSection = "Settings\\Nerlix\\frmErrorHandlerScheme";
  static constexpr const char* kColWidthValue = "C1EAll_Grid_0_gsColWidth";
  static constexpr int32_t kDefaultColWidth = 2700;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::SizingPanel C1ESmaTableErrorHandlerSheme{C1EAll, "C1ESmaTableErrorHandlerSheme"};
  forms::CommandButton btmAdd{C1ESmaTableErrorHandlerSheme, "btmAdd"};
  forms::CommandButton btmDup{C1ESmaTableErrorHandlerSheme, "btmDup"};
  forms::CommandButton btmDelete{C1ESmaTableErrorHandlerSheme, "btmDelete"};
  forms::OutlineGrid VSFErrorHandler{C1EAll, "VSFErrorHandler"};
  forms::SizingPanel C1ESmaHeaderFooter{C1EAll, "C1ESmaHeaderFooter"};
  forms::DropDownButton btmCut{C1ESmaHeaderFooter, "btmCut"};
  forms::DropDownButton btmCopy{C1ESmaHeaderFooter, "btmCopy"};
  forms::DropDownButton btmPaste{C1ESmaHeaderFooter, "btmPaste"};
  forms::DropDownButton btmStandard{C1ESmaHeaderFooter, "btmStandard"};
  forms::SizingPanel C1EHeader{C1EAll, "C1EHeader"};
  forms::RichTextBox RicHeader{C1EHeader, "RicHeader"};
  forms::SizingPanel C1EFooter{C1EAll, "C1EFooter"};
  forms::RichTextBox RicFooter{C1EFooter, "RicFooter"};
  forms::CheckBox chkInsertLine{C1EAll, "chkInsertLine"};
  forms::Label lblBaseNumber{C1EAll, "lblBaseNumber"};
  forms::TextBox txtBaseNumber{C1EAll, "txtBaseNumber"};
  forms::Label lblStep{C1EAll, "lblStep"};
  forms::TextBox txtStep{C1EAll, "txtStep"};
  forms::CheckBox chkChangeOn{C1EAll, "chkChangeOn"};
  forms::Label lblLabelName{C1EAll, "lblLabelName"};
  forms::TextBox txtLabelName{C1EAll, "txtLabelName"};

  // Writes the shown fields into the scheme of the list's current row; nothing while no scheme
  // row is current.
  void UpdateRecord();
  // Enables the clipboard tools and the placeholder menu exactly while a text editor is tracked.
  void EnabledStandardMenu();
  // Fills the list; the named scheme's row (found without case) becomes current, else row 1.
  void LoadParametr(const std::optional<std::string>& name = std::nullopt);
  // Shows the scheme of the current row in the fields (a fill: nothing is written).
  void ViewAllField();
  // The list's record commands.
  void AddRecord();
  void DuplicateRecord();
  // Deletes the named scheme, or the current row's when no name is given.
  void DeleteRecord(const std::optional<std::string>& name = std::nullopt);
  // True when a scheme row of the list holds the name, compared without case.
  bool CheckDuplicateName(const std::string& name);

  // The text editor the tools act on: 0 none, 1 RicFooter, 2 RicHeader.
  int32_t ActiveRichBox() const { return mActiveRichBox; }
  // The name kept when an in-place edit of the list starts.
  const std::string& OldName() const { return mOldName; }

  // The value of a number box as UpdateRecord writes it: the number the text starts with,
  // rounded half to even; error 6 outside the 32-bit range.
  static int32_t BoxNumber(const std::string& text);
  // A scheme name goes into users' code on a marker line: no control characters, and none that
  // the code page cannot hold (typed, it would stand there as "?"). The place of the first one
  // in the name as typed, npos when there is none.
  static size_t FirstRefusedCharacter(const std::string& typed);

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;
  // The sizing panel fills the window, as the panel of the list and the fields.
  void Form_Resize() override;

 private:
  class Fill;
  CSQLErrorHandler& Schemes();
  forms::RichTextBox* TrackedBox();
  void TrackBox(int32_t which);
  void ApplyInsertLineRule();
  void ApplyChangeOnRule();
  void ResetFields();
  // The name in the current list row; "" while no scheme row is current.
  std::string CurrentName();
  // Asks "Are you sure that you want to <verb> the record '<name>' ?", No by default.
  static bool Confirmed(const char* verb, const std::string& name);
  // Adds a list row for a new scheme and makes it current.
  void AppendRow(const std::string& name);
  void SwitchClicked(bool insertLine);
  void NumberBoxLeft(forms::TextBox& box);
  void FieldLeft();
  void RichBoxChanged(forms::RichTextBox& box);
  void btmDelete_Click();
  void ClipboardTool(int tool);
  void btmStandard_DropdownItemClick(const std::string& key);
  void VSFErrorHandler_BeforeEdit(int32_t row, int32_t col);
  void VSFErrorHandler_AfterEdit(int32_t row, int32_t col);
  void VSFErrorHandler_GotFocus();

  std::shared_ptr<CSQLErrorHandler> mSQLErrorHandler;
  std::string mOldName;
  int32_t mActiveRichBox = 0;
  int filling_ = 0;
};

}  // namespace zazav
