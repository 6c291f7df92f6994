#pragma once

// The outline grid stand-in (the VSFlexGrid members the add-in calls): a grid of text cells with
// fixed rows and columns, per-cell data, pictures, bold and check boxes, per-row data, and an
// outline made of node rows (IsSubtotal) with levels that can be collapsed and expanded.
//
// Outline rules. A row's parent node is the nearest node row above it with a lower outline
// level. A row is hidden while any of its parent nodes is collapsed (IsCollapsed 2); a node with
// IsCollapsed 1 hides the rows below it that are not nodes. Outline(n) expands every node above
// level n and collapses the nodes at level n and deeper. A node without children (the next row
// is not deeper) has nothing to hide: it stays expanded, whatever collapses it.
//
// Drawing. The outline column is indented by level: 16 pixels per level, then the place of the
// node mark (a boxed minus or plus, drawn only on rows with children), then picture and text. A
// press on the drawn mark opens or closes the node; a press anywhere else selects.
//
// Events. BeforeEdit (which may cancel) and AfterEdit frame every in-place edit by the user,
// check-box clicks included; ValidateEdit sees the new text first and may refuse it. AfterSelChange
// runs when the selected cell changes, by code or by the user; AfterCollapse when a node's state
// changes, by code (IsCollapsed) or by the user. Outline and data loads raise nothing.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/vb/variant.h"

class QTableView;

namespace forms {

class GridModel;

enum OutlineStates : int16_t {
  flexOutlineExpanded = 0,
  flexOutlineSubtotals = 1,
  flexOutlineCollapsed = 2
};
enum NodeTypes : int16_t {
  flexNTRoot = 0,
  flexNTParent = 1,
  flexNTFirstChild = 2,
  flexNTLastChild = 3,
  flexNTFirstSibling = 4,
  flexNTLastSibling = 5,
  flexNTNextSibling = 6,
  flexNTPreviousSibling = 7
};
enum PictureAlignmentSettings : int16_t {
  flexPicAlignLeftTop = 0,
  flexPicAlignLeftCenter = 1,
  flexPicAlignLeftBottom = 2,
  flexPicAlignCenterTop = 3,
  flexPicAlignCenterCenter = 4,
  flexPicAlignCenterBottom = 5,
  flexPicAlignRightTop = 6,
  flexPicAlignRightCenter = 7,
  flexPicAlignRightBottom = 8,
  flexPicAlignStretch = 9,
  flexPicAlignTile = 10
};
enum EditableSettings : int { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };
enum DataTypeSettings : int { flexDTString = 8, flexDTBoolean = 11 };

// What a grid can be bound to: a table of records and fields (the data layer's recordsets are
// adapted to it). Record and field numbers count from 0.
class GridDataSource {
 public:
  virtual ~GridDataSource() = default;
  virtual int32_t FieldCount() = 0;
  virtual std::string FieldName(int32_t field) = 0;
  virtual int32_t RecordCount() = 0;
  virtual vb::Variant Value(int32_t record, int32_t field) = 0;
  virtual void SetValue(int32_t record, int32_t field, const vb::Variant& value) = 0;
};

class OutlineGrid : public Control {
 public:
  OutlineGrid(Container& parent, std::string name);
  ~OutlineGrid() override;

  int32_t Rows() const;
  void SetRows(int32_t n);
  int32_t Cols() const;
  void SetCols(int32_t n);
  int32_t FixedRows() const;
  void SetFixedRows(int32_t n);
  int32_t FixedCols() const;
  void SetFixedCols(int32_t n);
  // Removes every row's content and settings (keeps Rows and Cols).
  void Clear();
  // Adds a row at the end (or before index) whose cells are the tab-separated parts of text.
  // A text without a tab becomes the first cell as it is (moved in when the caller gives it up).
  void AddItem(std::string text, int32_t index = -1);
  void RemoveItem(int32_t row);

  std::string TextMatrix(int32_t row, int32_t col) const;
  void SetTextMatrix(int32_t row, int32_t col, const std::string& v);
  // The cell's value: a Boolean in a Boolean column (Empty when the cell is empty), else its text.
  vb::Variant CellValue(int32_t row, int32_t col) const;
  vb::Variant CellData(int32_t row, int32_t col) const;
  void SetCellData(int32_t row, int32_t col, const vb::Variant& v);
  void SetCellData(int32_t row, int32_t col, vb::Variant&& v);
  int32_t CellPicture(int32_t row, int32_t col) const;  // picture number; 0: none
  void SetCellPicture(int32_t row, int32_t col, int32_t picture);
  // Where the picture sits in its cell (PictureAlignmentSettings; stretch and tile draw it
  // centred).
  int16_t CellPictureAlignment(int32_t row, int32_t col) const;
  void SetCellPictureAlignment(int32_t row, int32_t col, int16_t v);
  bool CellFontBold(int32_t row, int32_t col) const;
  void SetCellFontBold(int32_t row, int32_t col, bool v);
  vb::Variant RowData(int32_t row) const;
  void SetRowData(int32_t row, const vb::Variant& v);
  int ColDataType(int32_t col) const;
  void SetColDataType(int32_t col, int type);

  int16_t RowOutlineLevel(int32_t row) const;
  void SetRowOutlineLevel(int32_t row, int16_t level);
  bool IsSubtotal(int32_t row) const;
  void SetIsSubtotal(int32_t row, bool v);
  int16_t IsCollapsed(int32_t row) const;
  void SetIsCollapsed(int32_t row, int16_t state);
  // The related node row, or -1.
  int32_t GetNodeRow(int32_t row, int16_t which) const;
  void Outline(int16_t level);
  // Hidden by a collapsed node (or by RowHidden).
  bool RowIsVisible(int32_t row) const;
  bool RowHidden(int32_t row) const;
  void SetRowHidden(int32_t row, bool v);

  int32_t Row() const;
  void SetRow(int32_t v);
  int32_t Col() const;
  void SetCol(int32_t v);
  int32_t RowSel() const;
  int32_t ColSel() const;
  void Select(int32_t row, int32_t col, int32_t rowSel = -1, int32_t colSel = -1);
  int32_t TopRow() const;
  void SetTopRow(int32_t v);
  // The cell under the mouse pointer (-1 outside the cells).
  int32_t MouseRow() const;
  int32_t MouseCol() const;
  int32_t RowHeight(int32_t row) const;  // twips
  void SetRowHeight(int32_t row, int32_t twips);
  int32_t ColWidth(int32_t col) const;  // twips
  void SetColWidth(int32_t col, int32_t twips);
  void AutoSize(int32_t col1, int32_t col2 = -1);
  // The last column drawn as wide as the room left in the grid's client area (beside a
  // vertical scroll bar when there is one); ColWidth keeps answering its own width.
  bool ExtendLastCol() const;
  void SetExtendLastCol(bool v);

  // Opens the in-place editor on the current cell, whatever Editable says (BeforeEdit first).
  void EditCell();
  // Ends the in-place editor that is open: what was typed goes through the edit's events into
  // the cell, or is dropped when cancel is True.
  void FinishEditing(bool cancel) override;
  int Editable() const;
  void SetEditable(int v);
  bool Redraw() const;
  void SetRedraw(bool v);
  int OutlineBar() const;
  void SetOutlineBar(int v);
  int32_t OutlineCol() const;
  void SetOutlineCol(int32_t v);

  // The user's actions, as the view delivers them (and tests drive them): an in-place edit of a
  // cell, a click on a check box, a click on a node's outline button, the pointer over a cell.
  bool UserEdit(int32_t row, int32_t col, const std::string& text);
  bool UserToggleCheck(int32_t row, int32_t col);
  void UserToggleNode(int32_t row);
  // The pointer over a cell (x and y in twips within the grid): raises MouseMove.
  void UserPoint(int32_t row, int32_t col, float x = 0, float y = 0);
  void UserSelect(int32_t row, int32_t col);
  // A mouse button pressed over the grid (button bits 1 left, 2 right, 4 middle; x and y in
  // twips from the grid's top-left corner): raises MouseDown. A right press selects nothing.
  void UserMouseDown(int16_t button, int16_t shift, float x, float y);
  // The width of the cell's text in the cell's font (bold included), in twips.
  int32_t CellTextWidth(int32_t row, int32_t col) const;
  // Files dropped on the grid with the pointer over `row` (-1: over no row): MouseRow becomes
  // that row, then OLEDragDrop runs with the files' paths (add-in paths). The view takes files
  // only while OLEDragDrop has a handler, always as a copy, and calls this once Qt's drop is
  // over, on the next turn of the loop.
  void UserDropFiles(int32_t row, const std::vector<std::string>& files);

  // Binds the grid to a data source: a heading row of field names and one row per record;
  // edits go into the source. nullptr unbinds.
  void BindTo(std::shared_ptr<GridDataSource> source);
  void DataRefresh();

  Event<int32_t, int32_t, bool&> BeforeEdit;  // row, col, cancel
  // The edited text before it is stored; refusing keeps the cell's old text.
  Event<int32_t, int32_t, const std::string&, bool&> ValidateEdit;  // row, col, text, refuse
  Event<int32_t, int32_t> AfterEdit;
  Event<int32_t, int32_t, int32_t, int32_t> AfterSelChange;  // old row, old col, new row, new col
  Event<int32_t, int16_t> AfterCollapse;                     // row, new state
  Event<int16_t, int16_t, float, float> MouseMove;           // button, shift, x, y (twips)
  Event<int16_t, int16_t, float, float> MouseDown;           // button, shift, x, y (twips)
  Event<const std::vector<std::string>&> OLEDragDrop;        // the dropped files

  void Reset() override;

 private:
  struct CellT {
    std::string text;
    vb::Variant data;
    int32_t picture = 0;
    int16_t pictureAlignment = flexPicAlignLeftCenter;
    bool bold = false;
  };
  struct RowT {
    std::vector<CellT> cells;
    vb::Variant data;
    int16_t level = 0;
    bool subtotal = false;
    int16_t collapsed = flexOutlineExpanded;
    bool hidden = false;
    int32_t height = 0;
  };
  void CheckCell(int32_t row, int32_t col) const;
  void CheckRow(int32_t row) const;
  int32_t ParentNode(int32_t row) const;
  // A node row followed by deeper rows: the only rows that collapse and show a node mark.
  bool HasChildren(int32_t row) const;
  // A cell drawn indented by its row's level: the outline column of a node or a deeper row.
  bool Indented(int32_t row, int32_t col) const;
  std::vector<int32_t> ChildNodes(int32_t node) const;
  bool CommitEdit(int32_t row, int32_t col, const std::string& text);
  void MoveSelection(int32_t row, int32_t col, int32_t rowSel, int32_t colSel);
  std::vector<bool> VisibleRows() const;
  void ScheduleView();
  void UpdateView();
  static bool IsTrueText(const std::string& t);

  std::vector<RowT> rows_;
  int32_t cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
  std::vector<int> colTypes_;
  std::vector<int32_t> colWidths_;
  int32_t row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1, topRow_ = 1;
  int32_t mouseRow_ = -1, mouseCol_ = -1;
  int editable_ = flexEDNone, outlineBar_ = 0;
  int32_t outlineCol_ = 0;
  bool redraw_ = true, viewPending_ = false, forceEdit_ = false, extendLastCol_ = false;
  std::shared_ptr<GridDataSource> source_;
  QTableView* view_;
  GridModel* model_;
  friend class GridView;
  friend class GridModel;
};

}  // namespace forms
