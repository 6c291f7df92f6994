#pragma once

#include <QMargins>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/forms/forms_person.h"
#include "platform/vb/person.h"

namespace forms {

// The person at the screen: Qt's message box, input dialog, font and file dialogs, popup menus,
// and a modal loop for forms. Programs (the host) install it with vb::SetPerson; tests never do.
class QtPerson : public vb::Person, public FormsPerson {
 public:
  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
  int MsgBoxUtf8(const std::string& prompt, int buttons, const std::string& title) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  // Opens mailto:, http: and https: addresses only; anything else, or an address that no
  // program opens, raises.
  void OpenUrl(const std::string& url) override;
  // A missing page raises 53. The page opens in the desktop's HTML viewer where there is one and
  // no modal dialog is up, otherwise in the host's own help window, which a modal dialog owns
  // while it is up. That window is put on the screen whole.
  void OpenHelp(const std::string& path) override;
  // The host's help window while it is shown, or nullptr.
  static QWidget* HelpWindowShown();
  void Beep() override;

  void ShowModal(Form& form) override;
  Menu* PopupMenu(Form& form, Menu& menu) override;
  std::optional<FontAnswer> ChooseFont(const FontRequest& request) override;
  std::optional<FileAnswer> ChooseFile(const FileRequest& request) override;
};

// The client rectangle of a window whose frame (these margins around the client area) must lie
// inside `available`: sized down where it is larger, then moved in as little as needed.
QRect FitOnScreen(const QRect& client, const QMargins& frame, const QRect& available);

// The filter list of a file request ("desc\0pattern\0...") as Qt's name filters.
QStringList QtNameFilters(const std::string& nulSeparatedFilter);
// The dialog's chosen paths as the result buffer the system fills (see FileAnswer).
std::string FileResultBuffer(const std::vector<std::string>& paths, bool multiSelect);

}  // namespace forms
