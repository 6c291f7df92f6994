/*
 * Shows a borderless list of the texts in ArrayMenu, rebuilt and resized on each activation, and
 * hides it once a pick or a keystroke arrives, leaving the picked text or an empty string in
 * ItemMenu.
 */
#include "explorer/frm_context_menu.h"

#include <cstring>

#include "platform/vb/strings.h"
#include "platform/win/timers.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
constexpr const char* kObject = "frmContextMenu";
}  // namespace

frmContextMenu::frmContextMenu() : Form(kObject) {
  lstMenu.DblClick += [this] { lstMenu_DblClick(); };
  lstMenu.KeyPress += [this](int16_t& KeyAscii) { lstMenu_KeyPress(KeyAscii); };
}

void frmContextMenu::Design() {
  SetBorderStyle(forms::vbBSNone);
  SetStartUpPosition(forms::vbStartUpWindowsDefault);
  SetClientSize(2295, 1815);
  lstMenu.Move(0, 0, 2295, 1815);
}

// Rows get shorter as the list grows: an n of 8 gives 225 twips, 12 gives 215, 20 gives 205 and 30
// gives 200.
int32_t frmContextMenu::RowHeight(int32_t n) {
  if (n <= 8) return 225;
  if (n <= 12) return 215;
  if (n <= 24) return 205;
  return 200;
}

std::string frmContextMenu::LiteralKey(char c) {
  // Characters SendKeys reads as modifiers or groups are typed from braces.
  if (c != '\0' && std::strchr("+^%~(){}[]", c)) return std::string("{") + c + "}";
  return std::string(1, c);
}

void frmContextMenu::Form_Activate() {
  ProcGuard proc(kObject, "Form_Activate");
  int32_t upper = 0;
  if (!proc.Step(10, [&] {
        lstMenu.Clear();
        const vb::Array& items = ArrayMenu.GetArray();
        upper = items.UBound();
        for (int32_t i = items.LBound(); i <= upper; ++i)
          lstMenu.AddItem(vb::TextOf(items(i)));
      }))
    return;
  proc.Step(20, [&] {
    // With an upper bound of 10 the list is 10 × 215 = 2150 twips high, and the client area then
    // takes on the list's size.
    lstMenu.SetHeight(upper * RowHeight(upper));
    SetClientSize(lstMenu.Width(), lstMenu.Height());
  });
}

void frmContextMenu::lstMenu_DblClick() {
  ProcGuard proc(kObject, "lstMenu_DblClick");
  if (!proc.Step(10, [&] { ItemMenu = lstMenu.Text(); })) return;
  proc.Step(20, [&] { Hide(); });
}

void frmContextMenu::lstMenu_KeyPress(int16_t& KeyAscii) {
  ProcGuard proc(kObject, "lstMenu_KeyPress");
  if (!proc.Step(10, [&] {
        // KeyAscii 10 or 27 takes the highlighted text.
        if (KeyAscii == 10 || KeyAscii == 27) {
          ItemMenu = lstMenu.Text();
        } else {
          ItemMenu.clear();
          win::SendKeys(LiteralKey(static_cast<char>(KeyAscii)), false);
        }
      }))
    return;
  proc.Step(20, [&] { Hide(); });
}

}  // namespace zazav
