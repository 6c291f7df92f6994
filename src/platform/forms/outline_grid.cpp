#include "platform/forms/outline_grid.h"

#include <QAbstractTableModel>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/forms/form.h"
#include "platform/forms/pictures.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/strings.h"

namespace forms {

namespace {
constexpr int kIndentPixels = 16;
constexpr int32_t kDefaultRowHeight = 255;  // twips: a text line of the default font
// The model's role for a cell's picture alignment.
constexpr int kPictureAlignmentRole = Qt::UserRole + 1;

// The model's roles for a cell of the outline column: its row's outline level (none where the
// row takes no indent) and its node mark (0 none, 1 open, 2 closed).
constexpr int kOutlineLevelRole = Qt::UserRole + 2;
constexpr int kNodeMarkRole = Qt::UserRole + 3;
// The model's role that tells a fixed cell (a caption) from the cells of the table.
constexpr int kFixedCellRole = Qt::UserRole + 4;

// Draws each cell's picture where the cell's picture alignment puts it, and the outline column
// indented by level: kIndentPixels per level, then the node mark's place, then picture and text.
class GridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QVariant level = index.data(kOutlineLevelRole);
    if (!level.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const int markLeft = option.rect.left() + kIndentPixels * level.toInt();
    QStyleOptionViewItem content = option;
    content.rect.setLeft(markLeft + kIndentPixels);
    if (content.rect.isValid()) QStyledItemDelegate::paint(painter, content, index);
    const int mark = index.data(kNodeMarkRole).toInt();
    if (mark == 0) return;
    // A boxed minus for an open node, a boxed plus for a closed one.
    const QRect box(markLeft + 3, option.rect.top() + (option.rect.height() - 9) / 2, 8, 8);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(QPalette::Dark));
    painter->setBrush(option.palette.base());
    painter->drawRect(box);
    painter->setPen(option.palette.color(QPalette::Text));
    const int cx = box.left() + 4, cy = box.top() + 4;
    painter->drawLine(box.left() + 2, cy, box.right() - 2, cy);
    if (mark == 2) painter->drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
    painter->restore();
  }

  // The in-place editor covers the text, not the indent.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    QStyleOptionViewItem content = option;
    const QVariant level = index.data(kOutlineLevelRole);
    if (level.isValid())
      content.rect.setLeft(option.rect.left() + kIndentPixels * (level.toInt() + 1));
    QStyledItemDelegate::updateEditorGeometry(editor, content, index);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // A caption is never drawn selected: the current cell may stand in a fixed row (Row 0 after
    // a load), where the person has selected nothing.
    if (index.data(kFixedCellRole).toBool())
      option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QVariant v = index.data(kPictureAlignmentRole);
    if (!v.isValid()) return;
    int a = v.toInt();
    if (a > flexPicAlignRightBottom) a = flexPicAlignCenterCenter;  // stretch and tile
    static constexpr Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (a < flexPicAlignCenterTop) {
      option->decorationPosition = QStyleOptionViewItem::Left;
      option->decorationAlignment = Qt::AlignLeft | kVertical[a % 3];
    } else if (a < flexPicAlignRightTop) {
      option->decorationPosition = QStyleOptionViewItem::Top;
      option->decorationAlignment = Qt::AlignHCenter | kVertical[a % 3];
    } else {
      option->decorationPosition = QStyleOptionViewItem::Right;
      option->decorationAlignment = Qt::AlignRight | kVertical[a % 3];
    }
  }
};
}  // namespace

// The grid's cells as the view reads them: straight from the grid's own rows, so nothing is made
// per cell until the view paints it. The view learns of a new shape and of changed cells only in
// Refresh, from the grid's posted update.
class GridModel : public QAbstractTableModel {
 public:
  GridModel(OutlineGrid* g, QObject* parent)
      : QAbstractTableModel(parent), grid_(g), life_(g->Life()) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : cols_;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const OutlineGrid::CellT* cell = Cell(index);
    if (!cell) return {};
    const int32_t r = index.row(), c = index.column();
    const bool boolCell = BoolCell(r, c);
    switch (role) {
      case Qt::DisplayRole: {
        if (boolCell && !cell->text.empty()) return {};  // the check box shows the value
        return ToQt(cell->text);
      }
      case Qt::EditRole:
        return boolCell ? QVariant() : QVariant(ToQt(cell->text));
      case kOutlineLevelRole:
        return grid_->Indented(r, c)
                   ? QVariant(static_cast<int>(grid_->rows_[static_cast<size_t>(r)].level))
                   : QVariant();
      case kNodeMarkRole:
        if (!grid_->Indented(r, c) || !grid_->HasChildren(r)) return 0;
        return grid_->rows_[static_cast<size_t>(r)].collapsed == flexOutlineExpanded ? 1 : 2;
      case Qt::CheckStateRole:
        if (!boolCell || cell->text.empty()) return {};
        return static_cast<int>(OutlineGrid::IsTrueText(cell->text) ? Qt::Checked : Qt::Unchecked);
      case Qt::FontRole:
        return cell->bold ? bold_ : regular_;
      case Qt::DecorationRole: {
        if (!cell->picture) return {};
        auto it = icons_.find(cell->picture);
        if (it == icons_.end())
          it = icons_.emplace(cell->picture, QIcon(Picture(cell->picture))).first;
        return it->second;
      }
      case kPictureAlignmentRole:
        return cell->picture ? QVariant(static_cast<int>(cell->pictureAlignment)) : QVariant();
      case Qt::BackgroundRole:
        if (r < grid_->fixedRows_ || c < grid_->fixedCols_) return fixedBrush_;
        return {};
      case kFixedCellRole:
        return r < grid_->fixedRows_ || c < grid_->fixedCols_;
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!Cell(index)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int32_t r = index.row(), c = index.column();
    if ((grid_->editable_ != flexEDNone || grid_->forceEdit_) && r >= grid_->fixedRows_ &&
        c >= grid_->fixedCols_ && !BoolCell(r, c))
      f |= Qt::ItemIsEditable;
    return f;
  }

  // The in-place editor's text goes through the grid's own edit, events and all. An unchanged
  // text is no edit.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    const OutlineGrid::CellT* cell = Cell(index);
    if (!cell || role != Qt::EditRole || BoolCell(index.row(), index.column())) return false;
    const std::string text = FromQtTyped(value.toString());
    if (text == cell->text) return false;
    UserAction([&] { grid_->CommitEdit(index.row(), index.column(), text); });
    if (life_) grid_->ScheduleView();  // a refused value shows the cell's own text again
    return true;
  }

  // Brings the view to the grid's shape (rows and columns come and go at the end, as the view's
  // scroll place and current cell expect), then marks every cell as changed in one notice.
  void Refresh(const QFont& regular, const QFont& bold, const QBrush& fixed) {
    regular_ = regular;
    bold_ = bold;
    fixedBrush_ = fixed;
    icons_.clear();  // the pictures may come from a new provider
    const int rows = static_cast<int>(grid_->rows_.size()), cols = grid_->cols_;
    if (cols < cols_) {
      beginRemoveColumns({}, cols, cols_ - 1);
      cols_ = cols;
      endRemoveColumns();
    }
    if (rows < rows_) {
      beginRemoveRows({}, rows, rows_ - 1);
      rows_ = rows;
      endRemoveRows();
    }
    if (cols > cols_) {
      beginInsertColumns({}, cols_, cols - 1);
      cols_ = cols;
      endInsertColumns();
    }
    if (rows > rows_) {
      beginInsertRows({}, rows_, rows - 1);
      rows_ = rows;
      endInsertRows();
    }
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  }

 private:
  // The grid's cell behind an index; null where the grid has shrunk before the view has caught up.
  const OutlineGrid::CellT* Cell(const QModelIndex& index) const {
    if (!life_ || !index.isValid()) return nullptr;
    const auto r = static_cast<size_t>(index.row()), c = static_cast<size_t>(index.column());
    if (r >= grid_->rows_.size() || c >= grid_->rows_[r].cells.size()) return nullptr;
    return &grid_->rows_[r].cells[c];
  }
  bool BoolCell(int32_t r, int32_t c) const {
    return r >= grid_->fixedRows_ && static_cast<size_t>(c) < grid_->colTypes_.size() &&
           grid_->colTypes_[static_cast<size_t>(c)] == flexDTBoolean;
  }

  OutlineGrid* grid_;
  QPointer<QObject> life_;   // the grid's, which may go first (see Control::Life)
  int rows_ = 0, cols_ = 0;  // the shape the view knows
  QFont regular_, bold_;
  QBrush fixedBrush_;
  mutable std::unordered_map<int32_t, QIcon> icons_;
};

// The Qt face of the grid: edits, check boxes and outline buttons go back to the grid's user
// actions, so the events run the same way as when tests drive them.
class GridView : public QTableView {
 public:
  GridView(OutlineGrid* g, GridModel* model) : grid_(g), life_(g->Life()) {
    setModel(model);
    setItemDelegate(new GridDelegate(this));
    setMouseTracking(true);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, g->Life(),
            [this](const QModelIndex& current, const QModelIndex&) {
              if (!updating_ && current.isValid())
                UserAction([&] { grid_->UserSelect(current.row(), current.column()); });
            });
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
  }
  bool updating_ = false;

  // Ends the in-place editor that is open, storing its text first unless cancelled.
  void FinishEditing(bool cancel) {
    QWidget* editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
    editing_ = QPersistentModelIndex();
    if (!editor || state() != EditingState) return;
    if (!cancel) commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (!life_) return false;
    // Qt asks about every trigger, the current cell's moving among them: only one that the view
    // takes (or an edit asked for from code) begins an edit and raises BeforeEdit.
    const bool begins = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (updating_ || !index.isValid() || !begins)
      return Opened(index, QTableView::edit(index, trigger, event));
    const int r = index.row(), c = index.column();
    if (r < grid_->FixedRows() || c < grid_->FixedCols() ||
        (grid_->Editable() == flexEDNone && !grid_->forceEdit_))
      return false;
    if (grid_->ColDataType(c) == flexDTBoolean) return false;  // clicks toggle, see below
    bool cancel = false;
    UserAction([&] { grid_->Raise(grid_->BeforeEdit, r, c, cancel); });
    if (cancel || !life_) return false;
    return Opened(index, QTableView::edit(index, trigger, event));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!life_) return;
    {
      int16_t button = 0;
      if (e->button() == Qt::LeftButton) button = 1;
      if (e->button() == Qt::RightButton) button = 2;
      if (e->button() == Qt::MiddleButton) button = 4;
      int16_t shift = 0;
      if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
      if (e->modifiers() & Qt::ControlModifier) shift |= 2;
      if (e->modifiers() & Qt::AltModifier) shift |= 4;
      const QPointF at = e->position();
      UserAction([&] {
        grid_->UserMouseDown(button, shift,
                             static_cast<float>(at.x() * TwipsPerUnit(vbPixels, true)),
                             static_cast<float>(at.y() * TwipsPerUnit(vbPixels, false)));
      });
      if (button == 2 || !life_) return;
    }
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid()) {
      const int r = idx.row(), c = idx.column();
      // Only a press on the drawn node mark opens or closes the node; elsewhere it selects.
      const int markLeft = visualRect(idx).left() + kIndentPixels * grid_->RowOutlineLevel(r);
      const double x = e->position().x();
      if (grid_->Indented(r, c) && grid_->HasChildren(r) && x >= markLeft &&
          x < markLeft + kIndentPixels) {
        UserAction([&] { grid_->UserToggleNode(r); });
        return;
      }
      if (grid_->ColDataType(c) == flexDTBoolean && r >= grid_->FixedRows()) {
        QTableView::mousePressEvent(e);
        UserAction([&] { grid_->UserToggleCheck(r, c); });
        return;
      }
    }
    QTableView::mousePressEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!life_) return;
    const QModelIndex idx = indexAt(e->position().toPoint());
    const QPointF at = e->position();
    UserAction([&] {
      grid_->UserPoint(idx.isValid() ? idx.row() : -1, idx.isValid() ? idx.column() : -1,
                       static_cast<float>(at.x() * TwipsPerUnit(vbPixels, true)),
                       static_cast<float>(at.y() * TwipsPerUnit(vbPixels, false)));
    });
    QTableView::mouseMoveEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!life_) return;
    const int32_t r = grid_->Row(), c = grid_->Col();
    if (e->key() == Qt::Key_Space && r >= grid_->FixedRows() && c >= 0 &&
        grid_->ColDataType(c) == flexDTBoolean) {
      UserAction([&] { grid_->UserToggleCheck(r, c); });
      return;
    }
    QTableView::keyPressEvent(e);
  }
  // Files are taken only where the form handles OLEDragDrop; elsewhere the drag is refused.
  void dragEnterEvent(QDragEnterEvent* e) override { TakeAsCopy(e, Wanted(e)); }
  void dragMoveEvent(QDragMoveEvent* e) override { TakeAsCopy(e, Wanted(e)); }
  void dropEvent(QDropEvent* e) override {
    if (!life_) return e->ignore();
    std::vector<std::string> files;
    for (const QUrl& url : e->mimeData()->urls())
      if (url.isLocalFile()) files.push_back(vb::AnsiPath(url.toLocalFile().toStdString()));
    Form& form = grid_->Parent();
    if (!TakeAsCopy(e, Wanted(e) && !files.empty() && form.IsLoaded())) return;
    const QModelIndex idx = indexAt(e->position().toPoint());
    const int32_t row = idx.isValid() ? idx.row() : -1;
    // The drop comes inside the drag's own loop (on X11 the source's QDrag::exec, which holds
    // the pointer and waits for this answer), and the handler may run a loop of its own (a
    // message box, a modal form) while the drag and its data are still in use. So the handler
    // runs once the drop is over, with the files and the row taken now: the drag's data goes
    // with the drag. A form unloaded in between takes no drop.
    QTimer::singleShot(0, grid_->Life(), [this, row, files = std::move(files), load = form.hWnd()] {
      Form& f = grid_->Parent();
      if (!f.IsLoaded() || f.hWnd() != load) return;
      UserAction([&] { grid_->UserDropFiles(row, files); });
    });
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QTableView::mouseDoubleClickEvent(e);
    if (life_) UserAction([&] { grid_->Raise(grid_->DblClick); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QTableView::mouseReleaseEvent(e);
    if (life_) UserAction([&] { grid_->Raise(grid_->Click); });
  }

 private:
  bool Wanted(const QDropEvent* e) const {
    return life_ && e->mimeData()->hasUrls() && grid_->OLEDragDrop.HasHandlers();
  }
  // Files are taken as a copy, whatever the source proposes: a source told "moved" removes what
  // it dragged. Answers whether the event was taken.
  static bool TakeAsCopy(QDropEvent* e, bool wanted) {
    if (!wanted || !(e->possibleActions() & Qt::CopyAction)) {
      e->ignore();
      return false;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
  }
  bool Opened(const QModelIndex& index, bool opened) {
    if (opened && state() == EditingState) editing_ = QPersistentModelIndex(index);
    return opened;
  }

  OutlineGrid* grid_;
  QPointer<QObject> life_;         // the grid's, which may go first (see Control::Life)
  QPersistentModelIndex editing_;  // the cell whose editor is open
};

OutlineGrid::OutlineGrid(Container& parent, std::string name) : Control(parent, std::move(name)) {
  model_ = new GridModel(this, nullptr);
  view_ = new GridView(this, model_);
  model_->setParent(view_);
  SetWidget(view_);
  // Rows are drawn as tall as RowHeight answers, so a point's row can be found from the heights.
  view_->verticalHeader()->setDefaultSectionSize(TwipsToPixels(kDefaultRowHeight));
  rows_.resize(2);
  for (auto& r : rows_)
    r.cells.resize(static_cast<size_t>(cols_));
  colTypes_.assign(static_cast<size_t>(cols_), flexDTString);
  colWidths_.assign(static_cast<size_t>(cols_), -1);
}

OutlineGrid::~OutlineGrid() = default;

void OutlineGrid::FinishEditing(bool cancel) {
  Touch();
  if (Widget()) static_cast<GridView*>(view_)->FinishEditing(cancel);
}

bool OutlineGrid::HasChildren(int32_t row) const {
  const auto next = static_cast<size_t>(row) + 1;
  return rows_[static_cast<size_t>(row)].subtotal && next < rows_.size() &&
         rows_[next].level > rows_[static_cast<size_t>(row)].level;
}

bool OutlineGrid::Indented(int32_t row, int32_t col) const {
  if (col != outlineCol_ || row < fixedRows_ || static_cast<size_t>(row) >= rows_.size())
    return false;
  const RowT& r = rows_[static_cast<size_t>(row)];
  return r.subtotal || r.level > 0;
}

void OutlineGrid::CheckRow(int32_t row) const {
  if (row < 0 || row >= static_cast<int32_t>(rows_.size()))
    vb::Raise(381, Name(), "Subscript out of range");
}
void OutlineGrid::CheckCell(int32_t row, int32_t col) const {
  CheckRow(row);
  if (col < 0 || col >= cols_) vb::Raise(381, Name(), "Subscript out of range");
}

bool OutlineGrid::IsTrueText(const std::string& t) {
  return t == "True" || t == "-1" || t == "1" || t == "true";
}

int32_t OutlineGrid::Rows() const {
  Touch();
  return static_cast<int32_t>(rows_.size());
}
void OutlineGrid::SetRows(int32_t n) {
  Touch();
  if (n < 0) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  rows_.resize(static_cast<size_t>(n));
  for (auto& r : rows_)
    r.cells.resize(static_cast<size_t>(cols_));
  if (fixedRows_ > n) fixedRows_ = n;
  if (row_ >= n) row_ = rowSel_ = n - 1;
  ScheduleView();
}
int32_t OutlineGrid::Cols() const {
  Touch();
  return cols_;
}
void OutlineGrid::SetCols(int32_t n) {
  Touch();
  if (n < 0) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  cols_ = n;
  for (auto& r : rows_)
    r.cells.resize(static_cast<size_t>(n));
  colTypes_.resize(static_cast<size_t>(n), flexDTString);
  colWidths_.resize(static_cast<size_t>(n), -1);
  if (fixedCols_ > n) fixedCols_ = n;
  if (col_ >= n) col_ = colSel_ = n - 1;
  ScheduleView();
}
int32_t OutlineGrid::FixedRows() const {
  Touch();
  return fixedRows_;
}
void OutlineGrid::SetFixedRows(int32_t n) {
  Touch();
  if (n < 0 || n > static_cast<int32_t>(rows_.size()))
    vb::Raise(vb::err::kInvalidPropertyValue, Name());
  fixedRows_ = n;
  ScheduleView();
}
int32_t OutlineGrid::FixedCols() const {
  Touch();
  return fixedCols_;
}
void OutlineGrid::SetFixedCols(int32_t n) {
  Touch();
  if (n < 0 || n > cols_) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  fixedCols_ = n;
  ScheduleView();
}
void OutlineGrid::Clear() {
  Touch();
  for (auto& r : rows_) {
    const size_t n = r.cells.size();
    r = RowT{};
    r.cells.resize(n);
  }
  ScheduleView();
}
void OutlineGrid::AddItem(std::string text, int32_t index) {
  Touch();
  if (index < -1 || index > static_cast<int32_t>(rows_.size()))
    vb::Raise(vb::err::kInvalidProcedureCall, Name());
  RowT r;
  r.cells.resize(static_cast<size_t>(cols_));
  size_t start = 0;
  for (int32_t c = 0; c < cols_; ++c) {
    const size_t tab = text.find('\t', start);
    if (c == 0 && tab == std::string::npos) {  // one cell: the text itself, not a copy
      r.cells[0].text = std::move(text);
      break;
    }
    r.cells[static_cast<size_t>(c)].text =
        text.substr(start, tab == std::string::npos ? tab : tab - start);
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  if (index == -1)
    rows_.push_back(std::move(r));
  else
    rows_.insert(rows_.begin() + index, std::move(r));
  ScheduleView();
}
void OutlineGrid::RemoveItem(int32_t row) {
  Touch();
  CheckRow(row);
  rows_.erase(rows_.begin() + row);
  if (row_ >= static_cast<int32_t>(rows_.size()))
    row_ = rowSel_ = static_cast<int32_t>(rows_.size()) - 1;
  ScheduleView();
}

std::string OutlineGrid::TextMatrix(int32_t row, int32_t col) const {
  Touch();
  CheckCell(row, col);
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text;
}
void OutlineGrid::SetTextMatrix(int32_t row, int32_t col, const std::string& v) {
  Touch();
  CheckCell(row, col);
  std::string t = v;
  if (colTypes_[static_cast<size_t>(col)] == flexDTBoolean && row >= fixedRows_ && !t.empty())
    t = IsTrueText(t) ? "True" : "False";
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text = t;
  ScheduleView();
}
vb::Variant OutlineGrid::CellValue(int32_t row, int32_t col) const {
  const std::string t = TextMatrix(row, col);
  if (colTypes_[static_cast<size_t>(col)] == flexDTBoolean && row >= fixedRows_)
    return t.empty() ? vb::Variant() : vb::Variant(IsTrueText(t));
  return vb::Variant(t);
}
vb::Variant OutlineGrid::CellData(int32_t row, int32_t col) const {
  Touch();
  CheckCell(row, col);
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].data;
}
void OutlineGrid::SetCellData(int32_t row, int32_t col, const vb::Variant& v) {
  Touch();
  CheckCell(row, col);
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].data = v;
}
void OutlineGrid::SetCellData(int32_t row, int32_t col, vb::Variant&& v) {
  Touch();
  CheckCell(row, col);
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].data = std::move(v);
}
int32_t OutlineGrid::CellPicture(int32_t row, int32_t col) const {
  Touch();
  CheckCell(row, col);
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].picture;
}
void OutlineGrid::SetCellPicture(int32_t row, int32_t col, int32_t picture) {
  Touch();
  CheckCell(row, col);
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].picture = picture;
  ScheduleView();
}
int16_t OutlineGrid::CellPictureAlignment(int32_t row, int32_t col) const {
  Touch();
  CheckCell(row, col);
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].pictureAlignment;
}
void OutlineGrid::SetCellPictureAlignment(int32_t row, int32_t col, int16_t v) {
  Touch();
  CheckCell(row, col);
  if (v < flexPicAlignLeftTop || v > flexPicAlignTile)
    vb::Raise(vb::err::kInvalidPropertyValue, Name());
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].pictureAlignment = v;
  ScheduleView();
}
bool OutlineGrid::CellFontBold(int32_t row, int32_t col) const {
  Touch();
  CheckCell(row, col);
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].bold;
}
void OutlineGrid::SetCellFontBold(int32_t row, int32_t col, bool v) {
  Touch();
  CheckCell(row, col);
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].bold = v;
  ScheduleView();
}
vb::Variant OutlineGrid::RowData(int32_t row) const {
  Touch();
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].data;
}
void OutlineGrid::SetRowData(int32_t row, const vb::Variant& v) {
  Touch();
  CheckRow(row);
  rows_[static_cast<size_t>(row)].data = v;
}
int OutlineGrid::ColDataType(int32_t col) const {
  Touch();
  if (col < 0 || col >= cols_) vb::Raise(381, Name(), "Subscript out of range");
  return colTypes_[static_cast<size_t>(col)];
}
void OutlineGrid::SetColDataType(int32_t col, int type) {
  Touch();
  if (col < 0 || col >= cols_) vb::Raise(381, Name(), "Subscript out of range");
  colTypes_[static_cast<size_t>(col)] = type;
  ScheduleView();
}

int16_t OutlineGrid::RowOutlineLevel(int32_t row) const {
  Touch();
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].level;
}
void OutlineGrid::SetRowOutlineLevel(int32_t row, int16_t level) {
  Touch();
  CheckRow(row);
  rows_[static_cast<size_t>(row)].level = level;
  ScheduleView();
}
bool OutlineGrid::IsSubtotal(int32_t row) const {
  Touch();
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].subtotal;
}
void OutlineGrid::SetIsSubtotal(int32_t row, bool v) {
  Touch();
  CheckRow(row);
  rows_[static_cast<size_t>(row)].subtotal = v;
  ScheduleView();
}
int16_t OutlineGrid::IsCollapsed(int32_t row) const {
  Touch();
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].collapsed;
}
void OutlineGrid::SetIsCollapsed(int32_t row, int16_t state) {
  Touch();
  CheckRow(row);
  if (state < 0 || state > 2) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  auto& r = rows_[static_cast<size_t>(row)];
  if (state != flexOutlineExpanded && !HasChildren(row)) return;  // nothing to hide
  if (r.collapsed == state) return;
  r.collapsed = state;
  ScheduleView();
  Raise(AfterCollapse, row, state);
}

int32_t OutlineGrid::ParentNode(int32_t row) const {
  const int16_t level = rows_[static_cast<size_t>(row)].level;
  for (int32_t i = row - 1; i >= fixedRows_; --i) {
    const auto& r = rows_[static_cast<size_t>(i)];
    if (r.subtotal && r.level < level) return i;
  }
  return -1;
}

std::vector<int32_t> OutlineGrid::ChildNodes(int32_t node) const {
  std::vector<int32_t> out;
  const int16_t level = rows_[static_cast<size_t>(node)].level;
  for (int32_t i = node + 1; i < static_cast<int32_t>(rows_.size()); ++i) {
    const auto& r = rows_[static_cast<size_t>(i)];
    if (r.level <= level) break;
    if (r.subtotal && ParentNode(i) == node) out.push_back(i);
  }
  return out;
}

int32_t OutlineGrid::GetNodeRow(int32_t row, int16_t which) const {
  Touch();
  CheckRow(row);
  switch (which) {
    case flexNTRoot: {
      int32_t r = row, p;
      while ((p = ParentNode(r)) >= 0)
        r = p;
      return rows_[static_cast<size_t>(r)].subtotal ? r : -1;
    }
    case flexNTParent:
      return ParentNode(row);
    case flexNTFirstChild:
    case flexNTLastChild: {
      const auto kids = ChildNodes(row);
      if (kids.empty()) return -1;
      return which == flexNTFirstChild ? kids.front() : kids.back();
    }
    default:
      break;
  }
  // Siblings: the nodes with the same parent (top-level nodes share "no parent").
  const int32_t parent = ParentNode(row);
  std::vector<int32_t> sibs;
  if (parent >= 0) {
    sibs = ChildNodes(parent);
  } else {
    for (int32_t i = fixedRows_; i < static_cast<int32_t>(rows_.size()); ++i)
      if (rows_[static_cast<size_t>(i)].subtotal && ParentNode(i) < 0) sibs.push_back(i);
  }
  const auto it = std::find(sibs.begin(), sibs.end(), row);
  switch (which) {
    case flexNTFirstSibling:
      return sibs.empty() ? -1 : sibs.front();
    case flexNTLastSibling:
      return sibs.empty() ? -1 : sibs.back();
    case flexNTNextSibling:
      return (it == sibs.end() || it + 1 == sibs.end()) ? -1 : *(it + 1);
    case flexNTPreviousSibling:
      return (it == sibs.end() || it == sibs.begin()) ? -1 : *(it - 1);
    default:
      vb::Raise(vb::err::kInvalidProcedureCall, Name());
  }
}

void OutlineGrid::Outline(int16_t level) {
  Touch();
  for (int32_t i = fixedRows_; i < static_cast<int32_t>(rows_.size()); ++i) {
    auto& r = rows_[static_cast<size_t>(i)];
    if (!r.subtotal) continue;
    r.collapsed = (level >= 0 && r.level >= level && HasChildren(i)) ? flexOutlineCollapsed
                                                                     : flexOutlineExpanded;
  }
  ScheduleView();
}

bool OutlineGrid::RowIsVisible(int32_t row) const {
  Touch();
  CheckRow(row);
  return VisibleRows()[static_cast<size_t>(row)];
}
bool OutlineGrid::RowHidden(int32_t row) const {
  Touch();
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].hidden;
}
void OutlineGrid::SetRowHidden(int32_t row, bool v) {
  Touch();
  CheckRow(row);
  rows_[static_cast<size_t>(row)].hidden = v;
  ScheduleView();
}

int32_t OutlineGrid::Row() const {
  Touch();
  return row_;
}
void OutlineGrid::SetRow(int32_t v) {
  Touch();
  if (v < -1 || v >= static_cast<int32_t>(rows_.size()))
    vb::Raise(381, Name(), "Subscript out of range");
  MoveSelection(v, col_, v, col_);
}
int32_t OutlineGrid::Col() const {
  Touch();
  return col_;
}
void OutlineGrid::SetCol(int32_t v) {
  Touch();
  if (v < -1 || v >= cols_) vb::Raise(381, Name(), "Subscript out of range");
  MoveSelection(row_, v, row_, v);
}
int32_t OutlineGrid::RowSel() const {
  Touch();
  return rowSel_;
}
int32_t OutlineGrid::ColSel() const {
  Touch();
  return colSel_;
}
void OutlineGrid::Select(int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
  Touch();
  CheckCell(row, col);
  MoveSelection(row, col, rowSel < 0 ? row : rowSel, colSel < 0 ? col : colSel);
}
void OutlineGrid::MoveSelection(int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
  const int32_t oldRow = row_, oldCol = col_;
  const bool changed = row != row_ || col != col_ || rowSel != rowSel_ || colSel != colSel_;
  row_ = row;
  col_ = col;
  rowSel_ = rowSel;
  colSel_ = colSel;
  if (!changed) return;
  ScheduleView();
  Raise(AfterSelChange, oldRow, oldCol, row, col);
}
int32_t OutlineGrid::TopRow() const {
  Touch();
  // A shown grid answers the row at the top of its view: a view cannot scroll a row near the
  // end up to the top.
  if (view_ && view_->isVisible() && !viewPending_) {
    const int top = view_->rowAt(0);
    if (top >= 0) return top;
  }
  return topRow_;
}
void OutlineGrid::SetTopRow(int32_t v) {
  Touch();
  CheckRow(v);
  topRow_ = std::max(v, fixedRows_);
  if (view_ && redraw_)
    view_->scrollTo(model_->index(topRow_, 0), QAbstractItemView::PositionAtTop);
}
int32_t OutlineGrid::MouseRow() const {
  Touch();
  return mouseRow_;
}
int32_t OutlineGrid::MouseCol() const {
  Touch();
  return mouseCol_;
}
int32_t OutlineGrid::RowHeight(int32_t row) const {
  Touch();
  CheckRow(row);
  const int32_t h = rows_[static_cast<size_t>(row)].height;
  return h > 0 ? h : kDefaultRowHeight;
}
void OutlineGrid::SetRowHeight(int32_t row, int32_t twips) {
  Touch();
  CheckRow(row);
  rows_[static_cast<size_t>(row)].height = twips;
  ScheduleView();
}
int32_t OutlineGrid::ColWidth(int32_t col) const {
  Touch();
  if (col < 0 || col >= cols_) vb::Raise(381, Name(), "Subscript out of range");
  const int32_t w = colWidths_[static_cast<size_t>(col)];
  return w >= 0 ? w : 960;
}
void OutlineGrid::SetColWidth(int32_t col, int32_t twips) {
  Touch();
  if (col < 0 || col >= cols_) vb::Raise(381, Name(), "Subscript out of range");
  colWidths_[static_cast<size_t>(col)] = twips;
  ScheduleView();
}
void OutlineGrid::AutoSize(int32_t col1, int32_t col2) {
  Touch();
  if (col2 < 0) col2 = col1;
  // Bold cells are measured in the bold face.
  QFont regular = FontValue().ToQFont(), bold = regular;
  bold.setBold(true);
  std::optional<QFontMetricsF> metrics[2];
  double ascii[2][128];
  // Plain ASCII text is measured as the platform's grid measures it, by adding up each
  // character's advance; shaping every cell's text whole made a reload of a large outline spend
  // most of its time here. Other text is measured whole, since a byte is not a character in
  // every code page. Advances are fractional: rounding each one would overstate a long text.
  const auto textWidth = [&](const CellT& cell) {
    const int weight = cell.bold && !regular.bold() ? 1 : 0;
    if (!metrics[weight]) {
      const QFontMetricsF& fm = metrics[weight].emplace(weight ? bold : regular);
      for (int b = 0; b < 128; ++b)
        ascii[weight][b] = fm.horizontalAdvance(QChar(b));
    }
    double w = 0;
    for (const char ch : cell.text) {
      const auto b = static_cast<unsigned char>(ch);
      if (b >= 128)
        return static_cast<int>(std::ceil(metrics[weight]->horizontalAdvance(ToQt(cell.text))));
      w += ascii[weight][b];
    }
    return static_cast<int>(std::ceil(w));
  };
  for (int32_t c = std::max(0, col1); c <= col2 && c < cols_; ++c) {
    int px = 0;
    for (const auto& r : rows_) {
      const CellT& cell = r.cells[static_cast<size_t>(c)];
      int w = textWidth(cell) + 8;
      if (c == outlineCol_) w += kIndentPixels * (r.level + 1);
      if (cell.picture) w += 22;  // the picture with the margins drawn around it
      px = std::max(px, w);
    }
    colWidths_[static_cast<size_t>(c)] = PixelsToTwips(px);
  }
  ScheduleView();
}

bool OutlineGrid::ExtendLastCol() const {
  Touch();
  return extendLastCol_;
}
void OutlineGrid::SetExtendLastCol(bool v) {
  Touch();
  extendLastCol_ = v;
  ScheduleView();
}

int OutlineGrid::Editable() const {
  Touch();
  return editable_;
}
void OutlineGrid::SetEditable(int v) {
  Touch();
  editable_ = v;
}
bool OutlineGrid::Redraw() const {
  Touch();
  return redraw_;
}
void OutlineGrid::SetRedraw(bool v) {
  Touch();
  redraw_ = v;
  if (v) ScheduleView();
}
int OutlineGrid::OutlineBar() const {
  Touch();
  return outlineBar_;
}
void OutlineGrid::SetOutlineBar(int v) {
  Touch();
  outlineBar_ = v;
}
int32_t OutlineGrid::OutlineCol() const {
  Touch();
  return outlineCol_;
}
void OutlineGrid::SetOutlineCol(int32_t v) {
  Touch();
  outlineCol_ = v;
  ScheduleView();
}

void OutlineGrid::EditCell() {
  Touch();
  if (row_ < fixedRows_ || col_ < fixedCols_ ||
      colTypes_[static_cast<size_t>(col_)] == flexDTBoolean)
    return;
  if (viewPending_) UpdateView();
  const QModelIndex index = model_->index(row_, col_);
  if (!index.isValid()) return;
  forceEdit_ = true;   // the cell is editable while the editor opens
  view_->edit(index);  // BeforeEdit runs as the editor opens
  forceEdit_ = false;
}

bool OutlineGrid::UserEdit(int32_t row, int32_t col, const std::string& text) {
  Touch();
  CheckCell(row, col);
  FinishEditing(true);  // this edit takes the place of an editor left open
  if (editable_ == flexEDNone || row < fixedRows_ || col < fixedCols_) return false;
  bool cancel = false;
  Raise(BeforeEdit, row, col, cancel);
  if (cancel) {
    ScheduleView();
    return false;
  }
  return CommitEdit(row, col, text);
}

bool OutlineGrid::CommitEdit(int32_t row, int32_t col, const std::string& text) {
  bool refused = false;
  Raise(ValidateEdit, row, col, text, refused);
  if (refused) {
    ScheduleView();  // the cell shows its old text again
    return false;
  }
  // The record takes the value first: a value it refuses never shows in the cell.
  if (source_ && row >= fixedRows_ && col >= fixedCols_)
    source_->SetValue(row - fixedRows_, col - fixedCols_,
                      colTypes_[static_cast<size_t>(col)] == flexDTBoolean
                          ? vb::Variant(IsTrueText(text))
                          : vb::Variant(text));
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text = text;
  ScheduleView();
  Raise(AfterEdit, row, col);
  return true;
}

bool OutlineGrid::UserToggleCheck(int32_t row, int32_t col) {
  Touch();
  CheckCell(row, col);
  if (colTypes_[static_cast<size_t>(col)] != flexDTBoolean) return false;
  const std::string t = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text;
  return UserEdit(row, col, IsTrueText(t) ? "False" : "True");
}

void OutlineGrid::UserToggleNode(int32_t row) {
  Touch();
  CheckRow(row);
  if (!HasChildren(row)) return;
  SetIsCollapsed(row, rows_[static_cast<size_t>(row)].collapsed == flexOutlineExpanded
                          ? flexOutlineCollapsed
                          : flexOutlineExpanded);
}

void OutlineGrid::UserPoint(int32_t row, int32_t col, float x, float y) {
  mouseRow_ = row;
  mouseCol_ = col;
  Raise(MouseMove, int16_t{0}, int16_t{0}, x, y);
}

void OutlineGrid::UserMouseDown(int16_t button, int16_t shift, float x, float y) {
  Touch();
  Raise(MouseDown, button, shift, x, y);
}

int32_t OutlineGrid::CellTextWidth(int32_t row, int32_t col) const {
  Touch();
  CheckCell(row, col);
  const CellT& cell = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
  QFont font = FontValue().ToQFont();
  font.setBold(font.bold() || cell.bold);
  return PixelsToTwips(QFontMetrics(font).horizontalAdvance(ToQt(cell.text)));
}

void OutlineGrid::UserDropFiles(int32_t row, const std::vector<std::string>& files) {
  Touch();
  mouseRow_ = row;
  Raise(OLEDragDrop, files);
}

void OutlineGrid::UserSelect(int32_t row, int32_t col) {
  Touch();
  CheckCell(row, col);
  MoveSelection(row, col, row, col);
}

void OutlineGrid::BindTo(std::shared_ptr<GridDataSource> source) {
  Touch();
  source_ = std::move(source);
  DataRefresh();
}

void OutlineGrid::DataRefresh() {
  Touch();
  if (!source_) return;
  const int32_t fields = source_->FieldCount(), records = source_->RecordCount();
  rows_.clear();
  const int32_t fr = std::max<int32_t>(fixedRows_, 1);
  fixedRows_ = fr;
  SetCols(fixedCols_ + fields);
  rows_.resize(static_cast<size_t>(fr + records));
  for (auto& r : rows_)
    r.cells.resize(static_cast<size_t>(cols_));
  for (int32_t f = 0; f < fields; ++f) {
    rows_[0].cells[static_cast<size_t>(fixedCols_ + f)].text = source_->FieldName(f);
    colTypes_[static_cast<size_t>(fixedCols_ + f)] = flexDTString;
  }
  for (int32_t rec = 0; rec < records; ++rec)
    for (int32_t f = 0; f < fields; ++f) {
      const vb::Variant v = source_->Value(rec, f);
      if (v.Type() == vb::VarType::Boolean)
        colTypes_[static_cast<size_t>(fixedCols_ + f)] = flexDTBoolean;
      rows_[static_cast<size_t>(fr + rec)].cells[static_cast<size_t>(fixedCols_ + f)].text =
          vb::TextOf(v);
    }
  row_ = rowSel_ = records > 0 ? fr : -1;
  col_ = colSel_ = fixedCols_ < cols_ ? fixedCols_ : -1;
  ScheduleView();
}

// The visibility of every row in one pass (RowIsVisible asks for one row at a time).
std::vector<bool> OutlineGrid::VisibleRows() const {
  struct Node {
    int16_t level;
    bool hidesAll, hidesPlain;
  };
  std::vector<Node> stack;
  std::vector<bool> out(rows_.size(), true);
  for (size_t r = 0; r < rows_.size(); ++r) {
    const RowT& row = rows_[r];
    if (static_cast<int32_t>(r) < fixedRows_) {
      out[r] = !row.hidden;
      continue;
    }
    if (row.subtotal)
      while (!stack.empty() && stack.back().level >= row.level)
        stack.pop_back();
    const Node* parent = nullptr;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
      if (it->level < row.level) {
        parent = &*it;
        break;
      }
    const bool hiddenByParent =
        parent && (parent->hidesAll || (parent->hidesPlain && !row.subtotal));
    out[r] = !row.hidden && !hiddenByParent;
    if (row.subtotal)
      stack.push_back({row.level,
                       (parent && parent->hidesAll) || row.collapsed == flexOutlineCollapsed,
                       row.collapsed == flexOutlineSubtotals});
  }
  return out;
}

void OutlineGrid::ScheduleView() {
  if (!redraw_ || viewPending_) return;
  viewPending_ = true;
  // An update the view already had (EditCell brings it up to date at once) is not run again:
  // it would fill an open editor anew, taking away its selected text.
  QTimer::singleShot(0, Life(), [this] {
    if (viewPending_) UpdateView();
  });
}

void OutlineGrid::UpdateView() {
  viewPending_ = false;
  auto* v = static_cast<GridView*>(view_);
  v->updating_ = true;
  const QFont base = FontValue().ToQFont();
  QFont regular = base, bold = base;
  regular.setBold(false);
  bold.setBold(true);
  model_->Refresh(regular, bold, v->palette().button());
  const std::vector<bool> visible = VisibleRows();
  const int32_t rowCount = static_cast<int32_t>(rows_.size());
  for (int32_t r = 0; r < rowCount; ++r) {
    const RowT& row = rows_[static_cast<size_t>(r)];
    const bool hidden = !visible[static_cast<size_t>(r)];
    if (v->isRowHidden(r) != hidden) v->setRowHidden(r, hidden);
    if (row.height > 0) v->setRowHeight(r, TwipsToPixels(row.height));
  }
  // An extended last column takes its width from the view, whatever its own width says.
  const int32_t sized = extendLastCol_ ? cols_ - 1 : cols_;
  for (int32_t c = 0; c < sized; ++c)
    if (colWidths_[static_cast<size_t>(c)] >= 0)
      v->setColumnWidth(c, TwipsToPixels(colWidths_[static_cast<size_t>(c)]));
  v->horizontalHeader()->setStretchLastSection(extendLastCol_);
  if (row_ >= 0 && col_ >= 0 && row_ < rowCount && col_ < cols_)
    v->setCurrentIndex(model_->index(row_, col_));
  v->updating_ = false;
}

void OutlineGrid::Reset() {
  Control::Reset();
  rows_.assign(2, RowT{});
  cols_ = 2;
  for (auto& r : rows_)
    r.cells.resize(2);
  fixedRows_ = fixedCols_ = 1;
  colTypes_.assign(2, flexDTString);
  colWidths_.assign(2, -1);
  row_ = col_ = rowSel_ = colSel_ = topRow_ = 1;
  mouseRow_ = mouseCol_ = -1;
  editable_ = flexEDNone;
  outlineCol_ = 0;
  redraw_ = true;
  extendLastCol_ = false;
  source_.reset();
  ScheduleView();
}

}  // namespace forms
