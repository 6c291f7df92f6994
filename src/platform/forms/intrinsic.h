#pragma once

// VB's intrinsic controls on Qt widgets. Each keeps VB's event semantics: a value set from code
// raises the same Click or Change as the user's action, a value set to what the control already
// holds raises nothing, and events run synchronously inside the call that causes them.

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/vb/variant.h"

class QLineEdit;
class QPlainTextEdit;
class QComboBox;
class QListWidget;
class QScrollBar;
class QGroupBox;
class QLabel;
class QPushButton;
class QCheckBox;
class QRadioButton;

namespace forms {

enum AlignmentConstants : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
enum CheckBoxConstants : int16_t { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
enum ComboBoxStyle : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };
enum ScrollBarConstants : int { vbSBNone = 0, vbHorizontal = 1, vbVertical = 2, vbBoth = 3 };

// Text box. Multi-line text uses CR LF line breaks, as VB's does.
class TextBox : public Control {
 public:
  TextBox(Container& parent, std::string name);
  const std::string& Text() const;
  void SetText(const std::string& v);
  // Design: multi-line and scroll bars are fixed at design time in VB; here Design() sets them.
  bool MultiLine() const;
  void SetMultiLine(bool v);
  int ScrollBars() const;
  void SetScrollBars(int v);
  bool Locked() const;
  void SetLocked(bool v);
  int32_t MaxLength() const;
  void SetMaxLength(int32_t v);
  int Alignment() const;
  void SetAlignment(int v);
  // Selection, 0-based, in characters of Text (a line break counts 2).
  int32_t SelStart() const;
  void SetSelStart(int32_t v);
  int32_t SelLength() const;
  void SetSelLength(int32_t v);
  std::string SelText() const;
  void SetSelText(const std::string& v);

  Event<> Change;
  void Reset() override;

 private:
  void BuildWidget();
  void ApplyScrollBars();
  void ShowText();
  void UserEdited(const std::string& newText);
  void UserSelected();
  void ShowSelection();
  std::string text_;
  bool multiLine_ = false, locked_ = false;
  int scrollBars_ = vbSBNone, alignment_ = vbLeftJustify;
  int32_t maxLength_ = 0, selStart_ = 0, selLength_ = 0;
  QPointer<QLineEdit> line_;
  QPointer<QPlainTextEdit> multi_;
};

class Label : public Control {
 public:
  Label(Container& parent, std::string name);
  const std::string& Caption() const;
  void SetCaption(const std::string& v);
  int Alignment() const;
  void SetAlignment(int v);
  int BorderStyle() const;
  void SetBorderStyle(int v);
  bool WordWrap() const;
  void SetWordWrap(bool v);
  void Reset() override;

 private:
  std::string caption_;
  int alignment_ = vbLeftJustify, borderStyle_ = 0;
  bool wordWrap_ = false;
  QLabel* label_;
};

class CommandButton : public Control {
 public:
  CommandButton(Container& parent, std::string name);
  const std::string& Caption() const;
  void SetCaption(const std::string& v);
  bool Default() const;
  void SetDefault(bool v);
  bool Cancel() const;
  void SetCancel(bool v);
  // Value = True clicks the button from code.
  void SetValue(bool v);
  // The Enter (Default) and Escape (Cancel) keys of the form.
  bool AnswersKey(int vbKeyCode) const;
  void Reset() override;

 private:
  std::string caption_;
  bool default_ = false, cancel_ = false;
  QPushButton* button_;
};

// Check box with VB's three values: 0 unchecked, 1 checked, 2 grayed. A user click toggles between
// 0 and 1; 2 is set only from code. Click runs whenever the value changes.
class CheckBox : public Control {
 public:
  CheckBox(Container& parent, std::string name);
  const std::string& Caption() const;
  void SetCaption(const std::string& v);
  int16_t Value() const;
  void SetValue(int16_t v);
  void Reset() override;

 private:
  void Show();
  std::string caption_;
  int16_t value_ = vbUnchecked;
  QCheckBox* box_;
};

// Option button: one of a group, the group being the option buttons of one container. Setting
// Value to True clears the others of the group (they raise nothing) and raises Click; setting it to
// False raises nothing.
class OptionButton : public Control {
 public:
  OptionButton(Container& parent, std::string name);
  ~OptionButton() override;
  const std::string& Caption() const;
  void SetCaption(const std::string& v);
  bool Value() const;
  void SetValue(bool v);
  void Reset() override;

 private:
  std::string caption_;
  bool value_ = false;
  QRadioButton* button_;
};

// The list part that combo boxes and list boxes share: items with their ItemData, the selected
// index and the index of the item added last.
class ListControl : public Control {
 public:
  ListControl(Container& parent, std::string name) : Control(parent, std::move(name)) {}
  void AddItem(const std::string& item, int32_t index = -1);
  // AddItem of each text at the end, in order, with the widget told once.
  void AddItems(const std::vector<std::string>& items);
  void RemoveItem(int32_t index);
  void Clear();
  int32_t ListCount() const;
  std::string List(int32_t index) const;
  void SetList(int32_t index, const std::string& v);
  int32_t ItemData(int32_t index) const;
  void SetItemData(int32_t index, int32_t v);
  int32_t NewIndex() const;
  int32_t ListIndex() const;
  bool Sorted() const;
  void SetSorted(bool v);
  void Reset() override;

 protected:
  struct Item {
    std::string text;
    int32_t data = 0;
    bool selected = false;
  };
  // The widget follows the items.
  virtual void Sync() = 0;
  // The widget follows one item inserted at index; filling a list item by item stays linear
  // instead of rebuilding the widget for every item.
  virtual void SyncInserted(int32_t /*index*/) { Sync(); }
  // The widget follows the items appended from index first on.
  virtual void SyncAppended(int32_t /*first*/) { Sync(); }
  // The selected item was removed (or the list cleared) / renamed.
  virtual void SelectedItemGone(bool /*listCleared*/) {}
  virtual void SelectedItemRenamed(const std::string&) {}
  std::vector<Item> items_;
  int32_t listIndex_ = -1, newIndex_ = -1;
  bool sorted_ = false;
};

// Combo box, styles 0 (drop-down combo: the user may type) and 2 (drop-down list).
// Click runs when the selected item changes (from code through ListIndex or Text, or by the user
// picking an item); Change runs when the text of a style-0 box changes by typing or from code.
class ComboBox : public ListControl {
 public:
  ComboBox(Container& parent, std::string name);
  int Style() const;
  void SetStyle(int v);
  void SetListIndex(int32_t v);
  // Style 0: the edit text. Style 2: the selected item's text; setting it selects the item of that
  // text (compared without case) and raises error 383 when there is none.
  std::string Text() const;
  void SetText(const std::string& v);
  // As the user picks an item from the drop-down.
  void UserSelect(int32_t index);

  Event<> Change;
  Event<> DropDown;
  void Reset() override;

 protected:
  void Sync() override;
  void SyncInserted(int32_t index) override;
  void SyncAppended(int32_t first) override;
  void SelectedItemGone(bool listCleared) override;
  void SelectedItemRenamed(const std::string& text) override;

 private:
  void HookEdit();
  void SyncSelection();
  int style_ = vbComboDropdown;
  std::string editText_;
  QComboBox* combo_;
  QPointer<QLineEdit> hookedEdit_;
};

// List box. MultiSelect 0 holds one selected item, the one of ListIndex. MultiSelect 1 (simple)
// and 2 (extended) hold several, chosen by the person as VB's list box takes them: in a simple
// list a click or the space bar toggles an item; in an extended list a click selects the item
// alone, Ctrl+click toggles it, Shift+click selects the items from the anchor (the item last
// clicked without Shift) to it, and the arrow keys move the selection (with Shift, extending it
// from the anchor; with Ctrl, moving only the focus, for Ctrl+space to toggle). ListIndex is the
// item with the focus. Each such click and key raises Click once.
class ListBox : public ListControl {
 public:
  ListBox(Container& parent, std::string name);
  void SetListIndex(int32_t v);
  std::string Text() const;
  int MultiSelect() const;
  void SetMultiSelect(int v);
  bool Selected(int32_t index) const;
  void SetSelected(int32_t index, bool v);
  int32_t TopIndex() const;
  void SetTopIndex(int32_t v);
  void Reset() override;

 protected:
  void Sync() override;
  void SyncInserted(int32_t index) override;

 private:
  // The person in a multi-select list: a press on a row (-1: below the items), a drag onto a
  // row with the button down, the release that ends the press, and a key that moves the focus
  // to a row or (space) acts on the row with the focus.
  void UserPress(int32_t row, bool shift, bool ctrl);
  void UserDrag(int32_t row);
  void UserRelease();
  void UserKey(int32_t row, bool space, bool shift, bool ctrl);
  // Selects the items from the anchor to row alone; row becomes the anchor unless extending.
  void SelectFromAnchor(int32_t row, bool extend);
  // The widget shows the selection and the focus without being rebuilt.
  void ShowSelection();
  int multiSelect_ = 0;
  int32_t anchor_ = -1;
  bool pressed_ = false;  // a press on an item whose release raises Click
  QListWidget* list_;
};

// Vertical scroll bar. Min is at the top end and may be greater than Max (a spin whose up arrow
// raises the value has Min above Max). Change runs when Value changes, by code or by the user.
class VScrollBar : public Control {
 public:
  VScrollBar(Container& parent, std::string name);
  int32_t Min() const;
  void SetMin(int32_t v);
  int32_t Max() const;
  void SetMax(int32_t v);
  int32_t Value() const;
  void SetValue(int32_t v);
  int32_t SmallChange() const;
  void SetSmallChange(int32_t v);
  int32_t LargeChange() const;
  void SetLargeChange(int32_t v);
  QScrollBar* ScrollBarWidget() const { return bar_; }

  Event<> Change;
  Event<> Scroll;
  void Reset() override;

 private:
  void Sync();
  int32_t min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
  QScrollBar* bar_;
};

class Frame : public Control, public Container {
 public:
  Frame(Container& parent, std::string name);
  const std::string& Caption() const;
  void SetCaption(const std::string& v);
  QWidget* ClientWidget() override;
  Form* OwnerForm() override { return &Parent(); }
  void Reset() override;

 private:
  std::string caption_;
  QGroupBox* box_;
};

}  // namespace forms
