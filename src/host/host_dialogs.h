#pragma once

// The host's own dialogs, all through the person seam (a person at the screen in the program, a
// script in tests): the file choosers, the Add-In Manager and the designer's control chooser.
// Message and input boxes are vb::person()'s.

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"

namespace host {

// The title of the IDE's own message boxes.
inline constexpr const char* kIdeTitle = "Microsoft Visual Basic";

// An open (or save) file chooser. filter: pairs of description and patterns, "|" between them
// ("Project Files (*.vbp;*.vbg)|*.vbp;*.vbg"). Answers the chosen path (ANSI), or nothing when
// the person cancels.
std::optional<std::string> ChooseFile(bool save, const std::string& title,
                                      const std::string& filter, const std::string& proposed = "");

// The Add-In Manager: every registered add-in, the loaded ones selected; OK keeps the choice.
class frmAddInManager : public forms::Form {
 public:
  frmAddInManager();
  forms::Label lblAddIns{*this, "lblAddIns"};
  forms::ListBox lstAddIns{*this, "lstAddIns"};
  forms::CommandButton btmOK{*this, "btmOK"};
  forms::CommandButton btmCancel{*this, "btmCancel"};

  // Filled before the show: the add-ins' display texts and whether each is loaded.
  std::vector<std::string> Names;
  std::vector<bool> Loaded;
  // After the show: true when OK closed it, with the wanted state in Loaded.
  bool Accepted = false;

 protected:
  void Design() override;
  void Form_Load() override;
};

// The designer's Add command: one of the control classes.
class frmAddControl : public forms::Form {
 public:
  frmAddControl();
  forms::Label lblClass{*this, "lblClass"};
  forms::ComboBox cboClass{*this, "cboClass"};
  forms::CommandButton btmOK{*this, "btmOK"};
  forms::CommandButton btmCancel{*this, "btmCancel"};

  std::vector<std::string> Classes;
  // After the show: the class chosen; "" when cancelled.
  std::string Chosen;

 protected:
  void Design() override;
  void Form_Load() override;
};

}  // namespace host
