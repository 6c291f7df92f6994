#pragma once

// A person's keyboard on the forms' widgets: text typed key by key, each key with its text, as a
// keyboard sends it. QTest maps no "ä", "λ" or "名" to a key of its own, so these come as keys
// without a code, their text what was typed.

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/forms_person.h"
#include "platform/forms/qt_person.h"

namespace zazav::test {

inline void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// The same from UTF-8.
inline void TypeKeys(QWidget* widget, const char* utf8) {
  TypeKeys(widget, QString::fromUtf8(utf8));
}

// The scripted person, but each input box is Qt's own, into which a text is typed key by key
// and taken with OK; once the texts are used up, the box is cancelled.
class TypingPerson : public forms::ScriptedFormsPerson {
 public:
  std::vector<QString> typed;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override {
    Record({"InputBox", prompt, title});
    const bool cancel = asked_ >= typed.size();
    const QString text = cancel ? QString() : typed[asked_];
    ++asked_;
    QTimer::singleShot(0, [text, cancel] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!box) return;
      if (cancel) return box->reject();
      QLineEdit* edit = box->findChild<QLineEdit*>();
      edit->selectAll();
      TypeKeys(edit, text);
      box->accept();
    });
    return forms::QtPerson().InputBox(prompt, title, defaultText);
  }

 private:
  size_t asked_ = 0;
};

}  // namespace zazav::test
