#pragma once

// frmContextMenu: a small borderless list of texts beside a code window. The caller fills
// ArrayMenu and shows it; a double-click, Enter's line feed or Escape picks the highlighted text
// into ItemMenu, any other key empties ItemMenu and goes on to the code window as typed. Either
// way the list hides.

#include <cstdint>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/vb/variant.h"

namespace zazav {

class frmContextMenu : public forms::Form {
 public:
  frmContextMenu();

  int32_t CodeY = 0;
  int32_t CodeX = 0;
  int32_t hwndCODE = 0;
  vb::Variant ArrayMenu;
  std::string ItemMenu;

  forms::ListBox lstMenu{*this, "lstMenu"};

  void lstMenu_DblClick();
  void lstMenu_KeyPress(int16_t& KeyAscii);

  // The row height of a list whose array's upper bound is n, in twips.
  static int32_t RowHeight(int32_t n);
  // SendKeys text that types the character as itself.
  static std::string LiteralKey(char c);

 protected:
  void Design() override;
  void Form_Activate() override;
};

}  // namespace zazav
