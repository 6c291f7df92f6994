#pragma once

// The container stand-ins: the sizing panel (C1Elastic), the tab panel (C1Tab) and the button with
// a drop-down (ButtonPlus).

#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/control.h"

class QStackedWidget;
class QTabBar;
class QToolButton;
class QMenu;

namespace forms {

class PanelWidget;

// A panel that holds controls and keeps them in place when it is resized: a control wider (or
// taller) than half the panel stretches with it, one that starts in the right (or lower) half
// moves with the edge. It shows its Tag as a label followed by its Caption, and can draw a
// progress fill (FloodPercent) behind them. Its sizing grid has column widths in twips.
class SizingPanel : public Control, public Container {
 public:
  SizingPanel(Container& parent, std::string name);
  const std::string& Caption() const;
  void SetCaption(const std::string& v);
  // The text the panel shows: its Tag, a blank and its Caption (either may be empty).
  std::string ShownText() const;
  int16_t FloodPercent() const;
  void SetFloodPercent(int16_t v);
  bool FloodShow() const;
  void SetFloodShow(bool v);
  int32_t FloodColor() const;
  void SetFloodColor(int32_t c);
  int32_t GridColWidth(int32_t col) const;
  void SetGridColWidth(int32_t col, int32_t twips);
  // The captions the panel draws for its fields: each visible child's Tag, above the child (or at
  // its left where nothing is free above), in pixels of the panel. A child that is a panel shows
  // its own Tag, and a field that a label of the panel already names gets no second caption.
  struct FieldCaption {
    const Control* field;
    std::string text;
    QRect box;
  };
  std::vector<FieldCaption> FieldCaptions() const;

  QWidget* ClientWidget() override;
  Form* OwnerForm() override { return &Parent(); }
  void ChildAdded(Control* c) override;
  void ChildMoved(Control* c) override;
  void Reset() override;
  void Designed() override;

 private:
  friend class PanelWidget;
  void Resized(int oldW, int oldH, int newW, int newH);
  std::string caption_;
  int16_t flood_ = 0;
  bool floodShow_ = false;
  int32_t floodColor_ = 0xE6AA78;  // a light blue the caption stays readable on
  std::vector<int32_t> gridCols_;
  std::vector<Control*> children_;
  PanelWidget* panel_;
};

// A tab control whose pages are the containers placed in it, in the order they are declared.
// Its Caption holds the tab captions joined by "|". Switch runs before the current tab changes,
// by code or by the user, and may cancel.
class TabPanel : public Control, public Container {
 public:
  TabPanel(Container& parent, std::string name);
  const std::string& Caption() const;
  void SetCaption(const std::string& v);
  int16_t CurrTab() const;
  void SetCurrTab(int16_t v);
  int16_t TabCount() const;
  std::string TabCaption(int16_t index) const;
  // Whether the tab bar shows; without it only code changes the page.
  bool TabsVisible() const;
  void SetTabsVisible(bool v);

  Event<int16_t, int16_t, bool&> Switch;  // old tab, new tab, cancel

  QWidget* ClientWidget() override;
  Form* OwnerForm() override { return &Parent(); }
  void ChildAdded(Control* c) override;
  // Only the current page shows.
  void ShowChild(QWidget* w, bool visible) override;
  void Reset() override;
  void Designed() override;

 private:
  void SyncTabs();
  std::string caption_;
  int16_t current_ = 0;
  std::vector<Control*> pages_;
  QWidget* box_;
  QTabBar* bar_;
  QStackedWidget* stack_;
};

// A push button with a picture and an optional drop-down list of keyed items; an item whose
// caption is "-" is a separator. A toggle button keeps its pressed state in Value.
class DropDownButton : public Control {
 public:
  DropDownButton(Container& parent, std::string name);
  const std::string& Caption() const;
  void SetCaption(const std::string& v);
  int32_t Picture() const;
  void SetPicture(int32_t id);
  bool Toggle() const;
  void SetToggle(bool v);
  // Pressed down (toggle buttons); a change from code or by the user raises Click.
  bool Value() const;
  void SetValue(bool v);
  // Only the drop-down: a click on the button opens the list instead of raising Click.
  bool DropdownOnly() const;
  void SetDropdownOnly(bool v);

  void AddItem(const std::string& key, const std::string& caption);
  void ClearItems();
  int32_t ItemCount() const;
  std::string ItemKey(int32_t index) const;
  std::string ItemCaption(int32_t index) const;
  // As the user picks an item of the list: DropdownItemClick with the item's key.
  void ChooseItem(const std::string& key);

  Event<const std::string&> DropdownItemClick;
  void Reset() override;

 private:
  void Sync();
  void UserClicked();
  struct Item {
    std::string key, caption;
  };
  std::string caption_;
  int32_t picture_ = 0;
  bool toggle_ = false, value_ = false, dropdownOnly_ = false;
  std::vector<Item> items_;
  QToolButton* button_;
  QMenu* menu_;
};

// A picture button (ButtonPlus). A toggle button shows its pressed state (Value) sunken; the
// state changes only from code: a person's click raises Click and nothing else, and the handler
// decides. Value2 is a second pressed state that the button only keeps.
class ButtonPlus : public Control {
 public:
  ButtonPlus(Container& parent, std::string name);
  int32_t Picture() const;
  void SetPicture(int32_t id);
  bool Toggle() const;
  void SetToggle(bool v);
  bool Value() const;
  void SetValue(bool v);
  bool Value2() const;
  void SetValue2(bool v);
  int BorderStyle() const;
  void SetBorderStyle(int v);
  void Reset() override;

 private:
  void Sync();
  int32_t picture_ = 0;
  bool toggle_ = false, value_ = false, value2_ = false;
  int borderStyle_ = 0;
  QToolButton* button_;
};

}  // namespace forms
