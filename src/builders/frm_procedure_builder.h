#pragma once

// frmProcedureBuilder: the skeleton of a Sub or Function with its arguments, appended to a
// module of the active project.

#include <memory>
#include <string>

#include "builders/builder_frame.h"
#include "builders/frm_argument_builder.h"
#include "platform/forms/panels.h"

namespace zazav {

class CSQLDataType;

class frmProcedureBuilder : public builders::BuilderForm {
 public:
  frmProcedureBuilder();
  ~frmProcedureBuilder() override;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::RichTextBox RicViewProcedureBuilder{C1EAll, "RicViewProcedureBuilder"};
  forms::ComboBox ComStatic{C1EAll, "ComStatic"};
  forms::ComboBox ComAccessibility{C1EAll, "ComAccessibility"};
  forms::ComboBox ComType{C1EAll, "ComType"};
  forms::TextBox txtName{C1EAll, "txtName"};
  forms::ListBox ListProcedureArguments{C1EAll, "ListProcedureArguments"};
  forms::CommandButton btmAdd{C1EAll, "btmAdd"};
  forms::CommandButton btmDel{C1EAll, "btmDel"};
  forms::CommandButton btmMoveUp{C1EAll, "btmMoveUp"};
  forms::CommandButton btmMoweDown{C1EAll, "btmMoweDown"};
  forms::ComboBox ComReturnValueType{C1EAll, "ComReturnValueType"};
  forms::TextBox txtDescription{C1EAll, "txtDescription"};
  forms::CheckBox chkHeader{C1EAll, "chkHeader"};
  forms::ComboBox ComModule{C1EAll, "ComModule"};
  forms::CommandButton btmOK{C1EAll, "btmOK"};
  forms::CommandButton btmCancel{C1EAll, "btmCancel"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

  // The Argument Builder that Add shows.
  frmArgumentBuilder& ArgumentBuilder();

  // The text OK writes, for the controls as they stand.
  std::string GeneratorTextMethod();
  // The type list read at load: "(None)" and the member types, or Null.
  const vb::Variant& TypeList() const { return typeList_; }

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  void LoadParametr();
  void ViewRTF();
  bool CheckField();
  builders::ProcedureInput Inputs();
  void ComType_Click();

  std::unique_ptr<CSQLDataType> dataType_;
  vb::Variant typeList_;
  std::unique_ptr<frmArgumentBuilder> argumentBuilder_;
};

}  // namespace zazav
