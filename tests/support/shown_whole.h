#pragma once

// Whether a text a form shows is seen whole: laid out in the font its widget draws it with, it
// lies inside the room the widget gives it and inside the part of the widget that can be seen
// (its rectangle clipped by every container up to the form's client area).

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMargins>
#include <QRect>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/forms/intrinsic.h"

namespace zazav::test {

// A widget's rectangle in the form's client area.
inline QRect InWindow(QWidget* w, QWidget* window, const QRect& r) {
  return QRect(w->mapTo(window, r.topLeft()), r.size());
}

// Where a widget can be seen: its rectangle clipped by every widget that holds it, up to the
// form's client area.
inline QRect VisibleRect(QWidget* w, QWidget* window) {
  QRect r = InWindow(w, window, w->rect());
  for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    r &= InWindow(p, window, p->rect());
  return r & window->rect();
}

// The text laid out in `box` (the widget's own coordinates) as the widget draws it: its lines
// (wrapped where `flags` say so) times the line height, and its widest line. It is shown whole
// when it lies inside the box and inside the part of the widget that can be seen.
inline bool ShownWhole(QWidget* w, QWidget* window, const QFont& font, const QRect& box, int flags,
                       const QString& text) {
  const QRect needed = QFontMetrics(font).boundingRect(box, flags, text);
  // A pixel of slack sideways and two upwards and downwards: the blank rows of a font's ascent
  // and descent may be cut without cutting a letter.
  const QMargins slack(1, 2, 1, 2);
  return (box + slack).contains(needed) &&
         (VisibleRect(w, window) + slack).contains(InWindow(w, window, needed));
}

// The text of a one-line edit: drawn inside its frame and text margins, two pixels from each side.
inline bool EditTextShownWhole(QLineEdit* edit, QWidget* window) {
  QStyleOptionFrame opt;
  opt.initFrom(edit);
  opt.rect = edit->contentsRect();
  opt.lineWidth =
      edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
  return ShownWhole(edit, window, edit->font(),
                    contents.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0),
                    Qt::AlignLeft | Qt::AlignVCenter, edit->text());
}

// The text of a one-line text box of a shown form.
inline bool TextShownWhole(forms::TextBox& box, QWidget* window) {
  auto* edit = qobject_cast<QLineEdit*>(box.Widget());
  return edit && EditTextShownWhole(edit, window);
}

// The text in a combo box's field: an editable one's edit draws it as a one-line edit; a
// list-only one in the field the style gives it.
inline bool ComboTextShownWhole(QComboBox* combo, QWidget* window) {
  if (QLineEdit* edit = combo->lineEdit()) return EditTextShownWhole(edit, window);
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                     QStyle::SC_ComboBoxEditField, combo);
  return ShownWhole(combo, window, combo->font(), field, Qt::AlignLeft | Qt::AlignVCenter,
                    combo->currentText());
}

// The entries of a combo box of a shown form that, picked by the person one after another, do
// not show whole in its field, each with the box's width in pixels.
inline std::vector<std::string> EntriesCut(forms::ComboBox& box, QWidget* window) {
  auto* combo = qobject_cast<QComboBox*>(box.Widget());
  if (!combo) return {box.Name() + " has no combo box"};
  std::vector<std::string> cut;
  for (int32_t i = 0; i < box.ListCount(); ++i) {
    box.UserSelect(i);
    QApplication::processEvents();
    if (!ComboTextShownWhole(combo, window))
      cut.push_back(box.Text() + " in " + std::to_string(combo->width()) + " pixels");
  }
  return cut;
}

}  // namespace zazav::test
