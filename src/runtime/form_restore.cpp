/*
 * Saves a form's window placement as nine numbers in the settings section KeyName\<form name> and
 * restores it later, or centres a form that has no saved entry. SavePosition copies the placement
 * record field by field into the store. GetPosition reads the same names back, adjusts the show
 * state to whether the form is visible yet, and hands the record to SetWindowPlacement. Both
 * methods need an AppSettings object from Init or the setter first.
 */
#include "runtime/form_restore.h"

#include "platform/forms/window_placement.h"
#include "platform/vb/error.h"
#include "platform/vb/rounding.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
const char* const kClass = "CFormRestore";

// Runs a member: its own errors pass unchanged, any other failure becomes the catch-all.

// A stored value as a whole number: the number its text starts with, halves to even.
int32_t ReadNumber(const CAppSettings& s, const std::string& section, const char* name,
                   const char* def) {
  const vb::Variant v = s.GetSetting(section, name, vb::Variant(std::string(def)));
  return vb::RoundToLong(vb::Val(vb::CStr(v)));
}
}  // namespace

void CFormRestore::Init(std::shared_ptr<CAppSettings> appSettings, bool centeredByDefault) {
  if (!appSettings)
    vb::RaiseClassError(kErrInvalidAppSettings, kClass, "Invalid AppSettings object");
  appSettings_ = std::move(appSettings);
  centeredByDefault_ = centeredByDefault;
}

void CFormRestore::AppSettings(std::shared_ptr<CAppSettings> v) {
  if (!v) vb::RaiseClassError(kErrInvalidAppSettings, kClass, "Invalid AppSettings object");
  appSettings_ = std::move(v);
}

void CFormRestore::KeyName(const std::string& v) {
  if (v.empty()) vb::RaiseClassError(kErrInvalidKeyName, kClass, "Invalid KeyName value");
  keyName_ = v;
}

void CFormRestore::SavePosition(forms::Form& form) {
  if (!appSettings_)
    vb::RaiseClassError(kErrNotInitialized, kClass, "Object not properly initialized");
  ClassMember(kClass, CFormRestore::kErrNotInitialized, CFormRestore::kErrComponentFailure, [&] {
    const std::string section = keyName_ + "\\" + form.Name();
    forms::WindowPlacement wp;
    wp.length = 44;
    // When the placement cannot be read nothing is saved, so any earlier entry stays as it was.
    if (!forms::GetWindowPlacement(form.hWnd(), &wp)) return;
    // Every value is stored as decimal text, which ReadNumber parses back.
    auto save = [&](const char* name, int64_t value) {
      appSettings_->SaveSetting(section, name, vb::Variant(std::to_string(value)));
    };
    save("WindowState", wp.showCmd);
    save("MinPosX", wp.minX);
    save("MinPosY", wp.minY);
    save("MaxPosX", wp.maxX);
    save("MaxPosY", wp.maxY);
    save("NormalPosLeft", wp.normalLeft);
    save("NormalPosTop", wp.normalTop);
    save("NormalPosRight", wp.normalRight);
    save("NormalPosBottom", wp.normalBottom);
  });
}

void CFormRestore::GetPosition(forms::Form& form) {
  if (!appSettings_)
    vb::RaiseClassError(kErrNotInitialized, kClass, "Object not properly initialized");
  ClassMember(kClass, CFormRestore::kErrNotInitialized, CFormRestore::kErrComponentFailure, [&] {
    const std::string section = keyName_ + "\\" + form.Name();
    const CAppSettings& s = *appSettings_;
    forms::WindowPlacement wp;
    // The "-1" default marks a form that was never saved: any negative value skips restoring and
    // may centre the form instead.
    int32_t showCmd = ReadNumber(s, section, "WindowState", "-1");
    if (showCmd >= 0) {
      if (form.Visible()) {
        // A visible form keeps the stored show state, which SetWindowPlacement applies; the states
        // the switch below treats as minimized become 1 when NeverStartMinimized is set.
        if ((showCmd == 2 || showCmd == 6 || showCmd == 7) && neverStartMinimized_) showCmd = 1;
      } else {
        // A form not yet shown gets its state through WindowState instead, and showCmd is then
        // reset to 0 so the record does not carry the stored state; 8 and 10 leave WindowState
        // unchanged.
        switch (showCmd) {
          case 2:
          case 6:
          case 7:
            form.SetWindowState(neverStartMinimized_ ? forms::vbNormal : forms::vbMinimized);
            break;
          case 3:
            form.SetWindowState(forms::vbMaximized);
            break;
          case 8:
          case 10:
            break;
          default:
            form.SetWindowState(forms::vbNormal);
            break;  // 1, 5, 9, 0, 4, 11 and above
        }
        showCmd = 0;
      }
      wp.showCmd = static_cast<uint32_t>(showCmd);
      wp.minX = ReadNumber(s, section, "MinPosX", "");
      wp.minY = ReadNumber(s, section, "MinPosY", "");
      wp.maxX = ReadNumber(s, section, "MaxPosX", "");
      wp.maxY = ReadNumber(s, section, "MaxPosY", "");
      wp.normalLeft = ReadNumber(s, section, "NormalPosLeft", "");
      wp.normalTop = ReadNumber(s, section, "NormalPosTop", "");
      const int border = form.BorderStyle();
      if (border == forms::vbSizable || border == forms::vbSizableToolWindow) {
        wp.normalRight = ReadNumber(s, section, "NormalPosRight", "");
        wp.normalBottom = ReadNumber(s, section, "NormalPosBottom", "");
      } else {  // a fixed border keeps the form's own size
        // Width and Height are converted from the form's scale mode to pixels; for example, a left
        // of 100 and a width of 300 pixels give a right of 400.
        wp.normalRight = vb::RoundToLong(
            wp.normalLeft + form.ScaleX(form.Width(), form.ScaleMode(), forms::vbPixels));
        wp.normalBottom = vb::RoundToLong(
            wp.normalTop + form.ScaleY(form.Height(), form.ScaleMode(), forms::vbPixels));
      }
      wp.length = 44;
      forms::SetWindowPlacement(form.hWnd(), &wp);
    } else if (centeredByDefault_) {
      wp.length = 44;
      if (!forms::GetWindowPlacement(form.hWnd(), &wp)) return;
      // Centring applies only when the form's placement is SW_SHOWNORMAL; the desktop's rectangle
      // comes from its own placement record.
      if (wp.showCmd == forms::SW_SHOWNORMAL) {
        forms::WindowPlacement desk;
        desk.length = 44;
        if (forms::GetWindowPlacement(forms::GetDesktopWindow(), &desk)) {
          const int32_t w = wp.normalRight - wp.normalLeft, h = wp.normalBottom - wp.normalTop;
          // For example, a desktop from 0 to 1920 and a form 400 wide give left (1920 - 400) / 2 =
          // 760 and right 1160; the width and height are kept.
          wp.normalLeft = vb::RoundToLong((desk.normalRight - desk.normalLeft - w) / 2.0);
          wp.normalTop = vb::RoundToLong((desk.normalBottom - desk.normalTop - h) / 2.0);
          wp.normalRight = wp.normalLeft + w;
          wp.normalBottom = wp.normalTop + h;
        }
      }
      // The show command follows the form's current visibility, so centring neither shows nor
      // hides it.
      wp.showCmd = form.Visible() ? forms::SW_SHOW : forms::SW_HIDE;
      forms::SetWindowPlacement(form.hWnd(), &wp);
    }
  });
}

}  // namespace zazav
