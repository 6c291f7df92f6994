/*
 * Colours template previews in a rich-text box and reads the settings dialog's options for
 * generated headers. ViewTextRichtextbox sets the text, then runs PicoutStartEnd once for each of
 * the comment, angle-bracket and brace spans, and finally restores the caret. A set of boxes being
 * coloured guards against the box's Change event calling back in. The option readers look up one
 * settings section, where a missing value counts as switched on.
 */
#include "common/preview_colouring.h"

#include <set>

#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"

namespace zazav::mFunctions {

namespace {
constexpr const char* kSection = "Settings\\Nerlix\\frmSettings";

// The boxes being coloured now: the box's Change event may call back while its text is set.
std::set<const forms::RichTextBox*>& Colouring() {
  static std::set<const forms::RichTextBox*> boxes;
  return boxes;
}

// The settings store; a missing one is error 91, as a VB object variable set to Nothing.
CAppSettings& Settings() {
  if (!gAppSettings) vb::Raise(vb::err::kObjectNotSet);
  return *gAppSettings;
}

bool SettingIsOne(const char* name) {
  // The default 1 makes a setting that was never saved count as on; "0" or "" reads as off.
  const vb::Variant v = Settings().GetSetting(kSection, name, vb::Variant(int32_t{1}));
  return vb::Val(vb::TextOf(v)) == 1;
}
}  // namespace

void ViewTextRichtextbox(forms::RichTextBox& box, const std::string& text) {
  ProcGuard proc("mFunctions", "ViewTextRichtextbox");
  if (Colouring().count(&box)) return;
  // The Leave destructor takes the box out of the set on every return, including after a failed
  // step.
  Colouring().insert(&box);
  struct Leave {
    const forms::RichTextBox* b;
    ~Leave() { Colouring().erase(b); }
  } leave{&box};
  int32_t start = 0;
  if (!proc.Step(10, [&] { start = box.SelStart(); })) return;
  // Five characters, not the text's length: what follows the caret turns black.
  if (!proc.Step(20, [&] { box.SetSelLength(5); })) return;
  if (!proc.Step(30, [&] { box.SetSelColor(0); })) return;
  // Setting the text may raise the box's Change event, which re-enters here and returns at once.
  if (!proc.Step(40, [&] { box.SetText(text); })) return;
  // Comments are coloured first, so angle and brace spans inside a comment are coloured over it
  // afterwards.
  if (!proc.Step(50, [&] { PicoutStartEnd(box, "'", "\r", kCommentColor); })) return;
  if (!proc.Step(60, [&] { PicoutStartEnd(box, "<", ">", kAngleColor); })) return;
  if (!proc.Step(70, [&] { PicoutStartEnd(box, "{", "}", kBraceColor); })) return;
  proc.Step(80, [&] { box.SetSelStart(start); });
}

void PicoutStartEnd(forms::RichTextBox& box, const std::string& opening, const std::string& closing,
                    int32_t color) {
  ProcGuard proc("mFunctions", "PicoutStartEnd");
  int32_t pos = -1;
  if (!proc.Step(10, [&] { pos = box.Find(opening, 0, -1, forms::rtfNoHighlight); })) return;
  while (pos >= 0) {
    int32_t end = -1, length = 0;
    if (!proc.Step(20, [&] { end = box.Find(closing, pos, -1, forms::rtfNoHighlight); })) return;
    // The span includes the closing character: for "'x\r" at position 2 the closing is found at 4,
    // giving length 3.
    length = end - pos + 1;
    if (!proc.Step(30, [&] { box.SetSelStart(pos); })) return;
    // With no closing found, end is -1 and the length is at most 0, so colouring ends with the
    // caret at the unclosed opening.
    if (length <= 0) break;
    if (!proc.Step(40, [&] {
          box.SetSelLength(length);
          box.SetSelColor(color);
        }))
      return;
    // The search resumes after the span, so an opening inside a coloured span does not start a new
    // one.
    if (!proc.Step(50, [&] { pos = box.Find(opening, pos + length, -1, forms::rtfNoHighlight); }))
      return;
  }
}

bool IncludeAutoPosition() {
  ProcGuard proc("mFunctions", "IncludeAutoPosition");
  bool on = false;
  proc.Step(10, [&] { on = SettingIsOne("AutoPosition"); });
  return on;
}

std::string IncludeAuthor() {
  ProcGuard proc("mFunctions", "IncludeAuthor");
  std::string author;
  proc.Step(10, [&] {
    if (SettingIsOne("IncludeAutor"))
      author = vb::TextOf(Settings().GetSetting(kSection, "Author", vb::Variant(std::string())));
  });
  return author;
}

std::string IncludeDate() {
  ProcGuard proc("mFunctions", "IncludeDate");
  std::string date;
  proc.Step(10, [&] {
    // The date and time come from one clock reading, in the default text form of a date.
    if (SettingIsOne("IncludeDateTime")) date = vb::CStr(vb::Variant(vb::Now()));
  });
  return date;
}

}  // namespace zazav::mFunctions
