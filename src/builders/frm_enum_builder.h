#pragma once

// frmEnumBuilder: an Enum declaration with its members, written after the declarations of a
// module of the active project.

#include <memory>
#include <string>

#include "builders/builder_frame.h"
#include "builders/frm_parameter_enum.h"
#include "platform/forms/panels.h"

namespace zazav {

class frmEnumBuilder : public builders::BuilderForm {
 public:
  frmEnumBuilder();
  ~frmEnumBuilder() override;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::RichTextBox RicViewEnumBuilder{C1EAll, "RicViewEnumBuilder"};
  forms::ComboBox ComAccessibility{C1EAll, "ComAccessibility"};
  forms::TextBox txtName{C1EAll, "txtName"};
  forms::ListBox ListParameters{C1EAll, "ListParameters"};
  forms::CommandButton btmAdd{C1EAll, "btmAdd"};
  forms::CommandButton btmDel{C1EAll, "btmDel"};
  forms::CommandButton btmMoveUp{C1EAll, "btmMoveUp"};
  forms::CommandButton btmMoveDown{C1EAll, "btmMoveDown"};
  forms::TextBox txtDescription{C1EAll, "txtDescription"};
  forms::CheckBox chkHeader{C1EAll, "chkHeader"};
  forms::ComboBox ComModule{C1EAll, "ComModule"};
  forms::CommandButton btmOK{C1EAll, "btmOK"};
  forms::CommandButton btmCancel{C1EAll, "btmCancel"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

  // The member dialog that Add shows.
  frmParameterEnum& MemberDialog();

  // The Enum text for the fields as they stand.
  std::string GeneratorText();

 protected:
  void Design() override;
  void Form_Load() override;

 private:
  void LoadParametr();
  void Render();
  bool CheckField();

  std::unique_ptr<frmParameterEnum> memberDialog_;
};

}  // namespace zazav
