#include "runtime/font_dialog.h"

#include "platform/forms/window_placement.h"
#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/vb/rounding.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
const char* const kClass = "CFontDialog";

// MFontDialog's module-wide values, read by its hook.
std::string& ModuleTitle() {
  static std::string title;
  return title;
}
bool& ModuleCentre() {
  static bool centre = true;
  return centre;
}

// The screen's twips per pixel in the vertical direction.
constexpr double kTwipsPerPixelY = 15.0;

bool IsBlank(const std::string& s) {
  return s.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

CFontDialog::CFontDialog() {
  ModuleCentre() = true;
}

void CFontDialog::Init(forms::StdFont* font, const std::string& dialogTitle, int32_t hWndOwner,
                       int32_t flags) {
  font_ = font;
  ModuleTitle() = dialogTitle;
  HWndOwner(hWndOwner);
  flags_ = flags;
}

bool CFontDialog::CenterDialog() const {
  return ModuleCentre();
}
void CFontDialog::CenterDialog(bool v) {
  ModuleCentre() = v;
}
std::string CFontDialog::DialogTitle() const {
  return ModuleTitle();
}
void CFontDialog::DialogTitle(const std::string& v) {
  ModuleTitle() = v;
}

void CFontDialog::HWndOwner(int32_t v) {
  if (v > 0 && !forms::IsWindow(v))
    vb::RaiseClassError(kErrInvalidWindowHandle, kClass, "Invalid window handle");
  hWndOwner_ = v;
}

forms::FontRequest CFontDialog::Request() const {
  forms::FontRequest r;
  const forms::StdFont& f = *font_;
  // The hook sets the caption only for a title that is not blank, and centres when asked.
  r.title = IsBlank(ModuleTitle()) ? std::string() : ModuleTitle();
  r.centre = (flags_ & CF_ENABLEHOOK) && ModuleCentre();
  r.ownerHwnd = hWndOwner_;
  r.flags = flags_;
  r.color = color_;
  r.sizeMin = min_;
  r.sizeMax = max_;
  r.lfHeight = -vb::RoundToLong(f.Size() * 20.0 / kTwipsPerPixelY);
  r.pointSize10 = vb::RoundToLong(f.Size() * 10.0);
  r.weight = f.Weight();
  r.italic = f.Italic();
  r.underline = f.Underline();
  r.strikeOut = f.Strikethrough();
  if (f.Charset() < 0 || f.Charset() > 255) vb::Raise(vb::err::kOverflow, kClass);
  r.charset = static_cast<uint8_t>(f.Charset());
  r.faceName = f.Name().substr(0, 31);  // at least one NUL stays in the 32-byte field
  return r;
}

bool CFontDialog::Show() {
  return ClassMember(
      kClass, CFontDialog::kErrInvalidWindowHandle, CFontDialog::kErrComponentFailure, [&] {
        if (!font_) {
          owned_ = std::make_unique<forms::StdFont>();
          font_ = owned_.get();
        }
        // Steps 3 to 7 change Flags itself, whatever the outcome.
        if (!(flags_ & CF_PRINTERFONTS)) flags_ |= CF_SCREENFONTS;  // no printer fonts here
        if (color_ != 0) flags_ |= CF_EFFECTS;
        if (min_ != 0) flags_ |= CF_LIMITSIZE;
        if (max_ != 0) flags_ |= CF_LIMITSIZE;
        flags_ =
            (flags_ & ~(CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_USESTYLE)) | CF_INITTOLOGFONTSTRUCT;
        if (!ModuleTitle().empty() || ModuleCentre()) flags_ |= CF_ENABLEHOOK;

        const auto answer = forms::formsPerson().ChooseFont(Request());
        if (!answer) return false;
        // Copied back in the structure's order: Flags, then the colour, then the font.
        flags_ = answer->flags.value_or(flags_);
        color_ = answer->color;
        forms::StdFont& f = *font_;
        f.SetBold(answer->bold);
        f.SetItalic(answer->italic);
        f.SetStrikethrough(answer->strikeOut);
        f.SetUnderline(answer->underline);
        f.SetWeight(static_cast<int16_t>(answer->weight));
        f.SetSize(answer->pointSize10 / 10.0);
        f.SetName(answer->faceName);
        f.SetCharset(answer->charset);
        return true;
      });
}

}  // namespace zazav
