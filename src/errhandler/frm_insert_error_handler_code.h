#pragma once

// frmInsertErrorHandlerCode: the modal tool form that starts the engine's insertion run. The
// person picks the scope (the procedure at the caret, the active component or the active
// project), the scheme of a method or component run, and one default scheme per kind of
// component for a project run; the form previews the chosen scheme on a fixed sample procedure
// and opens the scheme editor over itself. Opened by ShowInsertErrorHandlerCode, closed by
// HideInsertErrorHandlerCode (Begin, Cancel) or by its close box.
//
// The page follows the scope: "&Summary" (the defaults) for the project scope, "&Module" (the
// current scheme and its preview) otherwise. A run gets the empty scheme exactly when the
// Summary page is shown. Only Begin stores the defaults, in the section kSection.

#include <cstdint>
#include <memory>
#include <string>

#include "common/tool_forms.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/panels.h"
#include "platform/forms/rich_text_box.h"

namespace vbide {
class VBE;
}

namespace zazav {

class frmErrorHandlerScheme;

class frmInsertErrorHandlerCode : public ToolFormWindow {
 public:
  frmInsertErrorHandlerCode();
  ~frmInsertErrorHandlerCode() override;

  // Where the five default schemes are stored, one value per box, named as the box.
  static constexpr const char* kSection = "Settings\\Nerlix\\frmInsertErrorHandlerCode";
  // The sample procedure's names in the preview.
  static constexpr const char* kSampleProject = "Project1";
  static constexpr const char* kSampleComponent = "Module1";
  static constexpr const char* kSampleMember = "Example";
  static constexpr const char* kSampleMemberType = "Sub";

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::Label lblInsertIN{C1EAll, "lblInsertIN"};
  forms::ComboBox ComInsertIN{C1EAll, "ComInsertIN"};
  forms::TabPanel C1TTab1Tab2{C1EAll, "C1TTab1Tab2"};
  forms::SizingPanel C1ESummary{C1TTab1Tab2, "C1ESummary"};
  forms::Label lblDefaultScheme{C1ESummary, "lblDefaultScheme"};
  forms::Label lblForm{C1ESummary, "lblForm"};
  forms::ComboBox ComForm{C1ESummary, "ComForm"};
  forms::Label lblModule{C1ESummary, "lblModule"};
  forms::ComboBox ComModule{C1ESummary, "ComModule"};
  forms::Label lblClass{C1ESummary, "lblClass"};
  forms::ComboBox ComClass{C1ESummary, "ComClass"};
  forms::Label lblDocument{C1ESummary, "lblDocument"};
  forms::ComboBox ComDocument{C1ESummary, "ComDocument"};
  forms::Label lblActiveX{C1ESummary, "lblActiveX"};
  forms::ComboBox ComActiveX{C1ESummary, "ComActiveX"};
  forms::SizingPanel C1EModule{C1TTab1Tab2, "C1EModule"};
  forms::Label lblCurrentScheme{C1EModule, "lblCurrentScheme"};
  forms::ComboBox ComCurrentScheme{C1EModule, "ComCurrentScheme"};
  forms::RichTextBox RicPreView{C1EModule, "RicPreView"};
  forms::CommandButton btmEditSchtmes{C1EAll, "btmEditSchtmes"};
  forms::CommandButton btmBegin{C1EAll, "btmBegin"};
  forms::CommandButton btmCancel{C1EAll, "btmCancel"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

  // Fills the current-scheme box (first scheme selected, with its preview) and the five default
  // boxes (each with its stored value selected, or nothing when no scheme has that name).
  void LoadParametr();
  // Stores the five default boxes' texts.
  void SaveForm();
  // The preview text of a scheme: the sample procedure with the scheme's header and footer
  // blocks as the engine writes them; "" when there is no such scheme.
  std::string GeneratorText(const std::string& SchemeName);

  void ComInsertIN_Click();
  void ComCurrentScheme_Click();
  void btmBegin_Click();
  void btmCancel_Click();
  void btmEditSchtmes_Click();
  void btmHelp_Click();

  // The scheme editor while it is open over this form; null otherwise.
  frmErrorHandlerScheme* SchemeEditor() const { return mSchemeEditor.get(); }

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;
  void Form_Resize() override;

 private:
  std::unique_ptr<frmErrorHandlerScheme> mSchemeEditor;
};

}  // namespace zazav
