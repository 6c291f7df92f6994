#pragma once

// The help viewer of a person at the screen, for tests of what a help page shows: a scripted
// person whose help pages open in the host's own help window, and a person's click on a text of
// that window, sent as the window system sends it.

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>
#include <string>

#include "platform/forms/forms_person.h"
#include "platform/forms/qt_person.h"

namespace zazav::test {

class HelpViewingPerson : public forms::ScriptedFormsPerson {
 public:
  void OpenHelp(const std::string& path) override {
    Record({"OpenHelp", path, "", 0});
    viewer_.OpenHelp(path);
  }

 private:
  forms::QtPerson viewer_;
};

// A left click on the first place the help window shows `text`, through the window system: a
// window that a modal dialog blocks never gets it. False when the text is not shown.
inline bool ClickHelpText(QTextBrowser& help, const QString& text) {
  QTextCursor at = help.document()->find(text);
  if (at.isNull()) return false;
  at.setPosition(at.selectionStart() + 1);
  QApplication::processEvents();
  const QPoint point = help.viewport()->mapTo(help.window(), help.cursorRect(at).center());
  QTest::mouseClick(help.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
  QApplication::processEvents();
  return true;
}

}  // namespace zazav::test
