#pragma once

// frmPropertyBuilder: a property with its member variable, its Get and its Let or Set, written
// after the declarations of a module of the active project.

#include <memory>
#include <string>

#include "builders/builder_frame.h"
#include "platform/forms/panels.h"

namespace zazav {

class CSQLDataType;

class frmPropertyBuilder : public builders::BuilderForm {
 public:
  frmPropertyBuilder();
  ~frmPropertyBuilder() override;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::RichTextBox RicViewPropertyBuilder{C1EAll, "RicViewPropertyBuilder"};
  forms::ComboBox ComAccessibility{C1EAll, "ComAccessibility"};
  forms::ComboBox ComStatic{C1EAll, "ComStatic"};
  forms::CheckBox chkGet{C1EAll, "chkGet"};
  forms::CheckBox chkLetSet{C1EAll, "chkLetSet"};
  forms::TextBox txtName{C1EAll, "txtName"};
  forms::ComboBox ComValueType{C1EAll, "ComValueType"};
  forms::TextBox txtMemberVariable{C1EAll, "txtMemberVariable"};
  forms::TextBox txtDescription{C1EAll, "txtDescription"};
  forms::CheckBox chkHeader{C1EAll, "chkHeader"};
  forms::ComboBox ComModule{C1EAll, "ComModule"};
  forms::CommandButton btmOK{C1EAll, "btmOK"};
  forms::CommandButton btmCancel{C1EAll, "btmCancel"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

  // The declaration text and the procedure text for the fields as they stand.
  builders::PropertyTexts GeneratorTextProperty();

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  void LoadParametr();
  void ViewTextRichtextboxWindow();
  bool CheckField();
  builders::PropertyInput Inputs();
  // The prefix of the selected type's row (row 0 while none is selected); "" without rows.
  std::string SelectedPrefix(bool selectedOnly);
  void SetMemberVariable();

  std::unique_ptr<CSQLDataType> dataType_;
  vb::Variant typeTable_;
};

}  // namespace zazav
