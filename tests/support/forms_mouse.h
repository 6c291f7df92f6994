#pragma once

// A person's mouse on the forms' windows: clicks on a control's widget, and presses at the places
// where an outline grid draws a row's node mark and its name, sent as the window system sends
// them (focus moves as a real press moves it).

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <cstdint>

#include "platform/forms/control.h"
#include "platform/forms/outline_grid.h"

namespace zazav::test {

// The grid's view with what the grid holds drawn.
inline QTableView* DrawnGrid(forms::OutlineGrid& grid) {
  QApplication::processEvents();
  return qobject_cast<QTableView*>(grid.Widget());
}

// A left press and release at a point of the widget.
inline void ClickAt(QWidget* widget, QPoint at) {
  const QPointF global = widget->mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
  QApplication::processEvents();
}

// A click in the middle of a control, as on a toolbar button.
inline void ClickControl(forms::Control& control) {
  ClickAt(control.Widget(), control.Widget()->rect().center());
}

// Where the grid draws a row's node mark: in the 16 pixels that follow the row's indent of 16
// pixels per outline level.
inline QPoint NodeMarkPoint(forms::OutlineGrid& grid, int32_t row) {
  const QRect cell =
      DrawnGrid(grid)->visualRect(DrawnGrid(grid)->model()->index(row, grid.OutlineCol()));
  return {cell.left() + 16 * grid.RowOutlineLevel(row) + 8, cell.center().y()};
}

// A point on the row's name: past the indent, the mark's place and a picture.
inline QPoint NamePoint(forms::OutlineGrid& grid, int32_t row) {
  const QRect cell =
      DrawnGrid(grid)->visualRect(DrawnGrid(grid)->model()->index(row, grid.OutlineCol()));
  return {cell.left() + 16 * (grid.RowOutlineLevel(row) + 1) + 28, cell.center().y()};
}

// A press on the row's node mark or on its name, as a person aims at what is drawn.
inline void PressNodeMark(forms::OutlineGrid& grid, int32_t row) {
  ClickAt(DrawnGrid(grid)->viewport(), NodeMarkPoint(grid, row));
}
inline void PressName(forms::OutlineGrid& grid, int32_t row) {
  ClickAt(DrawnGrid(grid)->viewport(), NamePoint(grid, row));
}

}  // namespace zazav::test
