#pragma once

// frmClassBuilder: a collection class module over a private Collection of one item class, and
// the item class itself when the project lacks it.

#include <memory>
#include <string>

#include "builders/builder_frame.h"
#include "platform/forms/panels.h"

namespace zazav {

class frmClassBuilder : public builders::BuilderForm {
 public:
  frmClassBuilder();
  ~frmClassBuilder() override;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::RichTextBox RicViewClassBuilder{C1EAll, "RicViewClassBuilder"};
  forms::ComboBox ComBaseClass{C1EAll, "ComBaseClass"};
  forms::TextBox txtCollectionClassName{C1EAll, "txtCollectionClassName"};
  forms::CheckBox chkImplementsPublic{C1EAll, "chkImplementsPublic"};
  forms::TextBox txtDescription{C1EAll, "txtDescription"};
  forms::CheckBox chkHeader{C1EAll, "chkHeader"};
  forms::CommandButton btmOK{C1EAll, "btmOK"};
  forms::CommandButton btmCancel{C1EAll, "btmCancel"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};

  // The module text for the fields as they stand; `moduleHasOptionExplicit` leaves out the
  // text's own Option Explicit for a module that already declares it.
  std::string GeneratorTextClass(bool moduleHasOptionExplicit = false);

 protected:
  void Design() override;
  void Form_Load() override;

 private:
  void LoadParametr();
  void ComBaseClass_Click_Change();
  void ViewRTF();
  bool CheckField();
  // Adds a class module named `name` (or finds the one of that name) and writes `text` into
  // it, leaving out a first line Option Explicit that the new module already holds.
  void WriteClassModule(const std::string& name, bool itemClass);
  void btmOK_Click();
};

}  // namespace zazav
