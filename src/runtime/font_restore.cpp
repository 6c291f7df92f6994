/*
 * Reads and writes one control's font as eight named values in the settings section
 * KeyName\<control name>. GetFont applies each stored value to the control's font, and SaveFont
 * writes them back under the same names. Both need an AppSettings object set through Init or the
 * setter, and both setters refuse a null one; KeyName refuses empty text and starts as "Font
 * settings".
 */
#include "runtime/font_restore.h"

#include "platform/vb/error.h"
#include "platform/vb/rounding.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
const char* const kClass = "CFontRestore";

}  // namespace

void CFontRestore::Init(std::shared_ptr<CAppSettings> appSettings) {
  if (!appSettings)
    vb::RaiseClassError(kErrInvalidAppSettings, kClass, "Invalid AppSettings object");
  appSettings_ = std::move(appSettings);
}

void CFontRestore::AppSettings(std::shared_ptr<CAppSettings> v) {
  if (!v) vb::RaiseClassError(kErrInvalidAppSettings, kClass, "Invalid AppSettings object");
  appSettings_ = std::move(v);
}

void CFontRestore::KeyName(const std::string& v) {
  if (v.empty()) vb::RaiseClassError(kErrInvalidKeyName, kClass, "Invalid KeyName value");
  keyName_ = v;
}

void CFontRestore::GetFont(forms::Control& box) {
  // Checked before the guarded body, so a missing store raises the class's own not-initialized
  // error at once.
  if (!appSettings_)
    vb::RaiseClassError(kErrNotInitialized, kClass, "Object not properly initialized");
  ClassMember(kClass, CFontRestore::kErrNotInitialized, CFontRestore::kErrComponentFailure, [&] {
    const std::string section = keyName_ + "\\" + box.Name();
    const CAppSettings& s = *appSettings_;
    // Each value is read as text with a text default, so a missing entry yields that default: no
    // Name entry gives "Courier New" and no Size entry gives 9.
    auto text = [&](const char* name, const char* def) {
      return vb::CStr(s.GetSetting(section, name, vb::Variant(std::string(def))));
    };
    // Val takes the number the text starts with; Charset and Weight are then rounded to whole
    // numbers before the 16-bit cast.
    auto number = [&](const char* name, const char* def) { return vb::Val(text(name, def)); };
    forms::StdFont& font = box.Font();
    // In the table's order, each applied at once: Weight, set last, decides the boldness.
    font.SetBold(text("Bold", "0") == "1");
    font.SetCharset(static_cast<int16_t>(vb::RoundToInteger(number("Charset", "0"))));
    font.SetItalic(text("Italic", "0") == "1");
    font.SetName(text("Name", "Courier New"));
    font.SetSize(number("Size", "9"));
    font.SetStrikethrough(text("Strikethrough", "0") == "1");
    font.SetUnderline(text("Underline", "0") == "1");
    font.SetWeight(static_cast<int16_t>(vb::RoundToInteger(number("Weight", "400"))));
  });
}

void CFontRestore::SaveFont(forms::Control& box) {
  if (!appSettings_)
    vb::RaiseClassError(kErrNotInitialized, kClass, "Object not properly initialized");
  ClassMember(kClass, CFontRestore::kErrNotInitialized, CFontRestore::kErrComponentFailure, [&] {
    const std::string section = keyName_ + "\\" + box.Name();
    const forms::StdFont& font = box.Font();
    // Flags are written as "1" or "0", the exact text GetFont compares against.
    auto flag = [](bool b) { return vb::Variant(std::string(b ? "1" : "0")); };
    CAppSettings& s = *appSettings_;
    s.SaveSetting(section, "Bold", flag(font.Bold()));
    s.SaveSetting(section, "Charset", vb::Variant(std::to_string(font.Charset())));
    s.SaveSetting(section, "Italic", flag(font.Italic()));
    s.SaveSetting(section, "Name", vb::Variant(font.Name()));
    // The size goes as a Currency, which the store writes as a double word, halves to even.
    s.SaveSetting(section, "Size", vb::Variant(vb::Currency::FromDouble(font.Size())));
    s.SaveSetting(section, "Strikethrough", flag(font.Strikethrough()));
    s.SaveSetting(section, "Underline", flag(font.Underline()));
    s.SaveSetting(section, "Weight", vb::Variant(static_cast<int16_t>(font.Weight())));
  });
}

}  // namespace zazav
