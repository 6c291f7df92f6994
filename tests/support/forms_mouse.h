#pragma once

// A person's mouse on the forms' windows: clicks on a control's widget, and presses at the places
// where an outline grid draws a row's node mark and its name, sent as the window system sends
// them (focus moves as a real press moves it).

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/outline_grid.h"

namespace zazav::test {

// The grid's view with what the grid holds drawn.
inline QTableView* DrawnGrid(forms::OutlineGrid& grid) {
  QApplication::processEvents();
  return qobject_cast<QTableView*>(grid.Widget());
}

// A left press and release at a point of the widget, as the window system gives them to Qt: to
// the widget's window, which hands them to the widget under the point, so that every step Qt
// takes for a person's click runs (its own use of the widget after the handlers included).
// `released`, when given, runs as soon as Qt is done with the release, before anything posted
// meanwhile (a deletion put off until the event is over) is processed.
inline void ClickAt(QWidget* widget, QPoint at, const std::function<void()>& released = {}) {
  QWidget* top = widget->window();
  ASSERT_TRUE(top->isVisible()) << "a person clicks only in a window that shows";
  QWindow* window = top->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPointF local = QPointF(widget->mapTo(top, at));
  const QPointF global = QPointF(widget->mapToGlobal(at));
  // Each click a while after the last, so that two are never taken for a double click.
  QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
  qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                      QEvent::MouseButtonPress, Qt::NoModifier, QTest::lastMouseTimestamp);
  QTest::lastMouseTimestamp += 1;
  qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                      QEvent::MouseButtonRelease, Qt::NoModifier, QTest::lastMouseTimestamp);
  if (released) released();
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

// The middle of the row's name as the grid draws it: the name ends where the last drawing of
// the cell ends (anything after it is the cell's background).
inline QPoint NamePoint(forms::OutlineGrid& grid, int32_t row) {
  QTableView* view = DrawnGrid(grid);
  const QModelIndex index = view->model()->index(row, grid.OutlineCol());
  const QRect cell = view->visualRect(index);
  const QImage image = view->viewport()->grab(cell).toImage();
  const QColor background = image.pixelColor(image.width() - 2, 1);
  int end = 0;
  for (int x = 0; x < image.width() - 2; ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y) != background) end = x + 1;
  const QVariant font = index.data(Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
  const int width =
      metrics.horizontalAdvance(QString::fromStdString(grid.TextMatrix(row, grid.OutlineCol())));
  return {cell.left() + end - width / 2, cell.center().y()};
}

// The header cells of the grid's fixed row 0 whose drawn background (at the cell's right end,
// past its caption) is not the header colour: a caption drawn as if selected, by column.
inline std::vector<int32_t> HighlightedCaptions(forms::OutlineGrid& grid) {
  QTableView* view = DrawnGrid(grid);
  const QImage drawn = view->viewport()->grab().toImage();
  std::vector<int32_t> out;
  for (int32_t col = 0; col < grid.Cols(); ++col) {
    const QRect cell = view->visualRect(view->model()->index(0, col));
    if (drawn.pixelColor(cell.right() - 2, cell.center().y()) != view->palette().button().color())
      out.push_back(col);
  }
  return out;
}

// A press on the row's node mark or on its name, as a person aims at what is drawn.
inline void PressNodeMark(forms::OutlineGrid& grid, int32_t row) {
  ClickAt(DrawnGrid(grid)->viewport(), NodeMarkPoint(grid, row));
}
inline void PressName(forms::OutlineGrid& grid, int32_t row) {
  ClickAt(DrawnGrid(grid)->viewport(), NamePoint(grid, row));
}

}  // namespace zazav::test
