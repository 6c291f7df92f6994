#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/font.h"
#include "platform/forms/forms_person.h"

namespace zazav {

// The font common dialog for a standard font object, which it changes in place when the user
// confirms. The dialog title and the centre flag are shared by every CFontDialog (module-wide in
// MFontDialog); creating one sets the centre flag again. Failures raise the class's own errors
// (source "ZazavUV6.CFontDialog").
class CFontDialog {
 public:
  static constexpr uint32_t kErrInvalidWindowHandle = 0x80044471;
  static constexpr uint32_t kErrComponentFailure = 0x80044472;
  // CF_ flags the class itself sets or clears.
  static constexpr int32_t CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_ENABLEHOOK = 0x8,
                           CF_ENABLETEMPLATE = 0x10, CF_INITTOLOGFONTSTRUCT = 0x40,
                           CF_EFFECTS = 0x100, CF_USESTYLE = 0x200, CF_LIMITSIZE = 0x2000;

  CFontDialog();

  void Init(forms::StdFont* font, const std::string& dialogTitle, int32_t hWndOwner, int32_t flags);
  bool CenterDialog() const;
  void CenterDialog(bool v);
  int32_t Color() const { return color_; }
  void Color(int32_t v) { color_ = v; }
  std::string DialogTitle() const;
  void DialogTitle(const std::string& v);
  int32_t Flags() const { return flags_; }
  void Flags(int32_t v) { flags_ = v; }
  // The font the dialog edits (not owned); Show makes a default one when none is set.
  forms::StdFont* Font() const { return font_; }
  void Font(forms::StdFont* v) { font_ = v; }
  int32_t FontType() const { return fontType_; }
  void FontType(int32_t v) { fontType_ = v; }
  int32_t HWndOwner() const { return hWndOwner_; }
  void HWndOwner(int32_t v);
  int16_t Max() const { return max_; }
  void Max(int16_t v) { max_ = v; }
  int16_t Min() const { return min_; }
  void Min(int16_t v) { min_ = v; }
  int16_t Style() const { return style_; }
  void Style(int16_t v) { style_ = v; }

  // Shows the dialog modally; True when the user confirmed a font.
  bool Show();

  // The request Show hands to the dialog for the current properties (after its flag changes).
  forms::FontRequest Request() const;

 private:
  int32_t flags_ = 0, fontType_ = 0, color_ = 0, hWndOwner_ = 0;
  int16_t max_ = 0, min_ = 0, style_ = 0;
  forms::StdFont* font_ = nullptr;
  std::unique_ptr<forms::StdFont> owned_;
};

}  // namespace zazav
