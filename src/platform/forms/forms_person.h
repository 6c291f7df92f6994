#pragma once

// The person seam for forms: modal forms, popup menus, the font dialog and the open/save dialog.
// vb::Person (platform/vb/person.h) covers message boxes, input boxes, addresses and help; a
// person that also answers these derives from both. Programs install QtPerson (qt_person.h);
// tests install ScriptedFormsPerson, which never blocks.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/vb/person.h"

namespace forms {

class Form;
class Menu;

// What the font dialog opens with: the fields a CHOOSEFONT/LOGFONT pair carries.
struct FontRequest {
  std::string title;    // caption for the dialog; empty keeps the dialog's own
  bool centre = false;  // centre on the screen
  int32_t ownerHwnd = 0;
  int32_t flags = 0;  // CF_ flags
  int32_t color = 0;  // rgbColors
  int16_t sizeMin = 0, sizeMax = 0;
  int32_t lfHeight = 0;     // negative: character height in pixels
  int32_t pointSize10 = 0;  // iPointSize, tenths of a point
  int32_t weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  uint8_t charset = 0;
  std::string faceName;  // ANSI, at most 31 bytes
};

// Where a centred common dialog goes: left = |screen width - w| / 2 and top = |screen height -
// h| / 2, each rounded half to even, as the dialogs' hooks place them. A dialog taller than the
// screen by 40 pixels gets top 20 (never -20); a 501-pixel dialog on 1024 pixels gets left 262.
struct DialogOrigin {
  int32_t left = 0;
  int32_t top = 0;
};
DialogOrigin CentredOrigin(int32_t screenWidth, int32_t screenHeight, int32_t width,
                           int32_t height);
// Where the open and save dialog's hook puts it: the same halves without the absolute value, so a
// dialog larger than the screen starts above and left of it (taller by 40 pixels: top -20).
DialogOrigin CentredFileDialogOrigin(int32_t screenWidth, int32_t screenHeight, int32_t width,
                                     int32_t height);

// The user's choice in the font dialog.
struct FontAnswer {
  std::string faceName;  // ANSI
  int32_t pointSize10 = 90;
  int32_t weight = 400;
  bool bold = false;  // BOLD_FONTTYPE of nFontType
  bool italic = false, underline = false, strikeOut = false;
  uint8_t charset = 0;
  int32_t color = 0;
  // The structure's Flags as the dialog hands them back; none: as they were passed.
  std::optional<int32_t> flags = std::nullopt;
};

// What the open/save dialog opens with, in the buffer forms the system gets.
struct FileRequest {
  int dialogType = 0;  // 0 open, 1 save
  std::string title;
  bool centre = false;
  int32_t ownerHwnd = 0;
  int32_t flags = 0;        // OFN_ flags
  std::string filter;       // description\0pattern\0...\0\0
  int16_t filterIndex = 1;  // pairs counted from 1
  std::string fileBuffer;   // proposed name, NUL-padded
  std::string titleBuffer;
  std::string initialDir;
  std::string defaultExt;
};

// The dialog's result buffers as the system fills them: a full path; or, for a multiple selection
// of several files, the folder, a NUL, the names each followed by a NUL, and a final NUL.
struct FileAnswer {
  std::string fileBuffer;
  std::string titleBuffer;
};

class FormsPerson {
 public:
  virtual ~FormsPerson() = default;
  // The modal display of a form: returns when the form has been hidden or unloaded.
  virtual void ShowModal(Form& form) = 0;
  // A popup menu: the item picked, or nullptr when dismissed.
  virtual Menu* PopupMenu(Form& form, Menu& menu) = 0;
  virtual std::optional<FontAnswer> ChooseFont(const FontRequest& request) = 0;
  virtual std::optional<FileAnswer> ChooseFile(const FileRequest& request) = 0;
};

// The installed person's forms side. When the installed vb::Person does not answer forms, a
// stand-in raises error 5 for every question, so nothing ever blocks unasked.
FormsPerson& formsPerson();

// A scripted person for tests: message and input boxes as vb::ScriptedPerson, and the forms
// questions from scripts. Unscripted questions raise error 5.
class ScriptedFormsPerson : public vb::ScriptedPerson, public FormsPerson {
 public:
  // Runs while the named form is shown modally (inside the "modal loop"); it must end the
  // display (a button that hides or unloads the form, or Hide/Unload/CloseBox), or the modal
  // show raises error 5.
  void OnShowModal(const std::string& formName, std::function<void(Form&)> f) {
    modal_[formName] = std::move(f);
  }
  // The popup menu item to pick next, by name; "" dismisses the menu.
  void AnswerPopupMenu(const std::string& itemName) { popupAnswers_.push_back(itemName); }
  void AnswerFontDialog(std::optional<FontAnswer> a) { fontAnswers_.push_back(std::move(a)); }
  void AnswerFileDialog(std::optional<FileAnswer> a) { fileAnswers_.push_back(std::move(a)); }

  const std::optional<FontRequest>& LastFontRequest() const { return lastFont_; }
  const std::optional<FileRequest>& LastFileRequest() const { return lastFile_; }

  void ShowModal(Form& form) override;
  Menu* PopupMenu(Form& form, Menu& menu) override;
  std::optional<FontAnswer> ChooseFont(const FontRequest& request) override;
  std::optional<FileAnswer> ChooseFile(const FileRequest& request) override;

 private:
  std::map<std::string, std::function<void(Form&)>> modal_;
  std::deque<std::string> popupAnswers_;
  std::deque<std::optional<FontAnswer>> fontAnswers_;
  std::deque<std::optional<FileAnswer>> fileAnswers_;
  std::optional<FontRequest> lastFont_;
  std::optional<FileRequest> lastFile_;
};

}  // namespace forms
