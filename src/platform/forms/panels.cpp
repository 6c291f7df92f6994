/*
 * Lays out and draws the panel-style controls: the sizing panel, the tab panel, the drop-down
 * button and the picture button, each a Control that owns a Qt widget and redraws or rebuilds it
 * from its own fields whenever a setter runs. The sizing panel's widget reports each resize, and
 * the panel then stretches or shifts its children by the change in size. It also paints a flood
 * bar, the panel text and a caption beside each tagged child that no label already names. The tab
 * panel keeps its bar, its pages and the current tab in step through SyncTabs, which every change
 * calls. Both buttons rebuild their Qt state in Sync with signals blocked, so code that sets a
 * value raises no Qt click.
 */
#include "platform/forms/panels.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/pictures.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/error.h"

namespace forms {

class PanelWidget : public QFrame {
 public:
  // life_ tracks the panel's lifetime, so the events below do nothing once the panel is gone while
  // the widget is still alive.
  explicit PanelWidget(SizingPanel* p) : panel_(p), life_(p->Life()) {}
  // The size the children stand for: the design's once the form applied it, then each size the
  // panel took or that code placed a child for.
  QSize laidFor;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QFrame::resizeEvent(e);
    // A panel sized before its form first shows hears of it only then, as one resize without an
    // old size (a placement put back as the form loads): the children follow from the design.
    const QSize from = laidFor.isValid() ? laidFor : e->oldSize();
    laidFor = e->size();
    // A zero or invalid old size has no ratio to scale from, so such a resize only records the new
    // size.
    if (life_ && from.isValid() && from.width() > 0 && from.height() > 0)
      panel_->Resized(from.width(), from.height(), e->size().width(), e->size().height());
  }
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (!life_) return;
    QPainter p(this);
    // The flood bar fills the percentage of the width, so 40 on a 200-pixel panel fills 80 pixels;
    // values outside 0 to 100 are clamped when drawn, not when stored.
    if (panel_->floodShow_) {
      const int pct = std::clamp<int>(panel_->flood_, 0, 100);
      p.fillRect(QRect(0, 0, width() * pct / 100, height()), ToQColor(panel_->floodColor_));
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setFont(panel_->FontValue().ToQFont());
    for (const auto& c : panel_->FieldCaptions())
      p.drawText(c.box, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, ToQt(c.text));
    const std::string text = panel_->ShownText();
    if (!text.empty()) {
      p.setFont(panel_->FontValue().ToQFont());
      p.drawText(rect().adjusted(4, 0, -4, 0),
                 panel_->floodShow_ ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop, ToQt(text));
    }
  }

 private:
  SizingPanel* panel_;
  QPointer<QObject> life_;  // the panel's, which may go first (see Control::Life)
};

// ---- SizingPanel ----

SizingPanel::SizingPanel(Container& parent, std::string name) : Control(parent, std::move(name)) {
  panel_ = new PanelWidget(this);
  SetWidget(panel_);
}

void SizingPanel::ChildAdded(Control* c) {
  children_.push_back(c);
}

void SizingPanel::ChildMoved(Control*) {
  // A child placed by code sets the reference size to the panel's current size, so the next resize
  // moves it only by the change from now on.
  panel_->laidFor = panel_->size();
}

void SizingPanel::Designed() {
  panel_->laidFor = panel_->size();
}

// Each child follows the panel on each axis separately: one wider than half the old panel
// stretches, one starting past the middle moves, and any other stays. For example, with oldW 400
// and newW 500 (dw 100), a child 250 wide becomes 350 wide, a child at left 300 and 80 wide moves
// to left 400, and a child at left 10 and 80 wide stays put. Shrinking never makes a width or
// height negative.
void SizingPanel::Resized(int oldW, int oldH, int newW, int newH) {
  const int dw = newW - oldW, dh = newH - oldH;
  if (dw == 0 && dh == 0) return;
  for (Control* c : children_) {
    QWidget* w = c->Widget();
    if (!w) continue;
    QRect g = w->geometry();
    if (g.width() * 2 > oldW)
      g.setWidth(std::max(0, g.width() + dw));
    else if (g.left() * 2 > oldW)
      g.moveLeft(g.left() + dw);
    if (g.height() * 2 > oldH)
      g.setHeight(std::max(0, g.height() + dh));
    else if (g.top() * 2 > oldH)
      g.moveTop(g.top() + dh);
    w->setGeometry(g);
  }
}

const std::string& SizingPanel::Caption() const {
  Touch();
  return caption_;
}
void SizingPanel::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  panel_->update();
}
// Tag and caption are joined with one space, so tag "A" and caption "B" show "A B", and either one
// alone shows by itself.
std::string SizingPanel::ShownText() const {
  const std::string& tag = Tag();
  if (tag.empty()) return caption_;
  if (caption_.empty()) return tag;
  return tag + " " + caption_;
}
int16_t SizingPanel::FloodPercent() const {
  Touch();
  return flood_;
}
void SizingPanel::SetFloodPercent(int16_t v) {
  Touch();
  flood_ = v;
  // Setting a percentage also turns the bar on; only SetFloodShow turns it off.
  floodShow_ = true;
  panel_->update();
}
bool SizingPanel::FloodShow() const {
  Touch();
  return floodShow_;
}
void SizingPanel::SetFloodShow(bool v) {
  Touch();
  floodShow_ = v;
  panel_->update();
}
int32_t SizingPanel::FloodColor() const {
  Touch();
  return floodColor_;
}
void SizingPanel::SetFloodColor(int32_t c) {
  Touch();
  floodColor_ = c;
  panel_->update();
}
int32_t SizingPanel::GridColWidth(int32_t col) const {
  Touch();
  if (col < 0) vb::Raise(381, Name(), "Invalid property array index");
  // Columns never set read as 0 rather than raising; only a negative index is an error.
  if (static_cast<size_t>(col) >= gridCols_.size()) return 0;
  return gridCols_[static_cast<size_t>(col)];
}
void SizingPanel::SetGridColWidth(int32_t col, int32_t twips) {
  Touch();
  if (col < 0 || twips < 0) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  // Growing the list fills the skipped columns with 0, so setting column 3 first leaves columns 0
  // to 2 at 0.
  if (static_cast<size_t>(col) >= gridCols_.size()) gridCols_.resize(static_cast<size_t>(col) + 1);
  gridCols_[static_cast<size_t>(col)] = twips;
}
std::vector<SizingPanel::FieldCaption> SizingPanel::FieldCaptions() const {
  std::vector<FieldCaption> out;
  const QFontMetrics fm(FontValue().ToQFont());
  const int lineH = fm.height();
  auto shown = [](const Control* c) {
    return c->Widget() && !c->Widget()->isHidden() && c->Widget()->parentWidget();
  };
  for (const Control* c : children_) {
    // A caption is drawn only for a shown child with a Tag that is not itself a sizing panel, and
    // only when no other shown Label's caption equals that Tag.
    if (!shown(c) || c->Tag().empty() || dynamic_cast<const SizingPanel*>(c)) continue;
    bool named = false;
    for (const Control* other : children_) {
      const auto* label = dynamic_cast<const Label*>(other);
      if (label && other != c && shown(other) && label->Caption() == c->Tag()) named = true;
    }
    if (named) continue;
    const QRect g = c->Widget()->geometry();
    const int textW = fm.horizontalAdvance(ToQt(c->Tag())) + 2;
    // The free band above the field: up to the lowest sibling that overlaps it sideways.
    int freeTop = 0;
    int freeLeft = 0;
    for (const Control* other : children_) {
      if (other == c || !shown(other)) continue;
      const QRect o = other->Widget()->geometry();
      // freeTop ends up one below the lowest sibling bottom that lies above the field and overlaps
      // the caption's width sideways; freeLeft is found the same way for siblings to the left that
      // overlap the field's height.
      if (o.bottom() < g.top() && o.right() >= g.left() && o.left() <= g.left() + textW)
        freeTop = std::max(freeTop, o.bottom() + 1);
      if (o.right() < g.left() && o.bottom() >= g.top() && o.top() <= g.bottom())
        freeLeft = std::max(freeLeft, o.right() + 1);
    }
    QRect box;
    // The caption goes above the field when the free band is at least one line high, one pixel
    // clear of the field and as wide as the field or the text, whichever is wider. Otherwise it
    // goes to the left, vertically centred, narrowed to the room left after a 4-pixel gap.
    if (g.top() - freeTop >= lineH) {
      box = QRect(g.left(), g.top() - lineH - 1, std::max(g.width(), textW), lineH);
    } else {
      const int w = std::min(textW, g.left() - freeLeft - 4);
      box = QRect(g.left() - 4 - w, g.top() + (g.height() - lineH) / 2, w, lineH);
    }
    out.push_back({c, c->Tag(), box});
  }
  return out;
}

QWidget* SizingPanel::ClientWidget() {
  return panel_;
}
void SizingPanel::Reset() {
  Control::Reset();
  caption_.clear();
  flood_ = 0;
  floodShow_ = false;
  // Reset puts back the default flood colour and drops every grid column width.
  floodColor_ = 0xE6AA78;
  gridCols_.clear();
  panel_->update();
}

// ---- TabPanel ----

namespace {
// The tab panel's frame: the bar on top, the pages below it. It places both itself at every
// resize, so the bar shows from the first frame on, also inside a sizing panel, where a layout
// of the frame was not yet in force when the form was first drawn.
class TabBox : public QWidget {
 public:
  QTabBar* bar = nullptr;
  QStackedWidget* stack = nullptr;
  // A hidden bar takes no height, so the pages fill the whole box. Every page gets the stack's
  // full rect, including pages that are not current.
  void Place() {
    if (!bar || !stack) return;
    const int h = bar->isHidden() ? 0 : bar->sizeHint().height();
    bar->setGeometry(0, 0, width(), h);
    stack->setGeometry(0, h, width(), std::max(0, height() - h));
    for (int i = 0; i < stack->count(); ++i)
      stack->widget(i)->setGeometry(stack->rect());
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Place();
  }
};
}  // namespace

TabPanel::TabPanel(Container& parent, std::string name) : Control(parent, std::move(name)) {
  auto* box = new TabBox;
  box_ = box;
  bar_ = box->bar = new QTabBar(box_);
  stack_ = box->stack = new QStackedWidget(box_);
  QObject::connect(bar_, &QTabBar::tabBarClicked, Life(), [this](int i) {
    const QPointer<QObject> life(Life());
    // The click goes through SetCurrTab, so the Switch event can refuse it just as it can a change
    // made by code.
    if (i >= 0) UserAction([&] { SetCurrTab(static_cast<int16_t>(i)); });
    // SyncTabs puts the bar back on current_, which undoes the bar's own move when Switch
    // cancelled or raised.
    if (life) SyncTabs();  // unless the page's handlers released the form
  });
  SetWidget(box_);
}

// The pages take the size the design gives the panel now, so that the sizing panels on them know
// the size their children were placed for before the form first shows.
void TabPanel::Designed() {
  static_cast<TabBox*>(box_)->Place();
}

void TabPanel::ChildAdded(Control* c) {
  pages_.push_back(c);
  stack_->addWidget(c->Widget());
  SyncTabs();
}

void TabPanel::ShowChild(QWidget* w, bool visible) {
  // A page being placed is not in the stack yet; the stack hides it there unless it is current.
  const int page = stack_->indexOf(w);
  // A page already in the stack is shown only while it is current and visible. A page not yet
  // added (index -1) just follows visible.
  w->setVisible(visible && (page < 0 || page == stack_->currentIndex()));
}

void TabPanel::SyncTabs() {
  // Blocking the bar's signals keeps the index and tab changes below from reaching the handlers as
  // if the user had made them.
  QSignalBlocker b(bar_);
  std::vector<std::string> caps;
  size_t start = 0;
  // The caption is split at each '|': "A|B|" gives "A", "B" and "", while an empty caption gives
  // no parts.
  while (!caption_.empty()) {
    const size_t bar = caption_.find('|', start);
    caps.push_back(caption_.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // The bar has as many tabs as there are caption parts or pages, whichever is more; tabs without
  // a part get empty text.
  const size_t n = std::max(caps.size(), pages_.size());
  while (bar_->count() > static_cast<int>(n))
    bar_->removeTab(bar_->count() - 1);
  while (bar_->count() < static_cast<int>(n))
    bar_->addTab({});
  for (size_t i = 0; i < n; ++i) {
    QString t = i < caps.size() ? ToQt(caps[i]) : QString();
    // A single '&' is an access-key mark and is dropped, while "&&" shows one '&': "Save && &Exit"
    // shows as "Save & Exit".
    t.replace("&&", "\x01").replace("&", "").replace("\x01", "&");
    bar_->setTabText(static_cast<int>(i), t);
  }
  if (current_ < bar_->count()) bar_->setCurrentIndex(current_);
  if (current_ < stack_->count()) stack_->setCurrentIndex(current_);
  static_cast<TabBox*>(box_)->Place();
}

const std::string& TabPanel::Caption() const {
  Touch();
  return caption_;
}
void TabPanel::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  SyncTabs();
}
int16_t TabPanel::CurrTab() const {
  Touch();
  return current_;
}
void TabPanel::SetCurrTab(int16_t v) {
  Touch();
  // With no tabs, index 0 is still accepted, so a panel with no pages can be reset to its first
  // tab.
  if (v < 0 || v >= std::max<int16_t>(TabCount(), 1))
    vb::Raise(vb::err::kInvalidPropertyValue, Name());
  // Setting the current tab again raises no Switch.
  if (v == current_) return;
  bool cancel = false;
  Raise(Switch, current_, v, cancel);
  if (cancel) {
    // On cancel, current_ stays as it was and the tabs are redrawn from it.
    SyncTabs();
    return;
  }
  current_ = v;
  SyncTabs();
}
bool TabPanel::TabsVisible() const {
  Touch();
  return !bar_->isHidden();
}
void TabPanel::SetTabsVisible(bool v) {
  Touch();
  bar_->setHidden(!v);
  static_cast<TabBox*>(box_)->Place();
}
int16_t TabPanel::TabCount() const {
  Touch();
  return static_cast<int16_t>(std::max<int>(bar_->count(), static_cast<int>(pages_.size())));
}
std::string TabPanel::TabCaption(int16_t index) const {
  Touch();
  // The text returned is the one shown on the tab, with access-key marks already removed; an index
  // out of range gives "".
  if (index < 0 || index >= bar_->count()) return "";
  return FromQt(bar_->tabText(index));
}
QWidget* TabPanel::ClientWidget() {
  return stack_;
}
void TabPanel::Reset() {
  Control::Reset();
  caption_.clear();
  current_ = 0;
  bar_->setHidden(false);
  SyncTabs();
}

// ---- DropDownButton ----

DropDownButton::DropDownButton(Container& parent, std::string name)
    : Control(parent, std::move(name)) {
  button_ = new QToolButton;
  menu_ = new QMenu(button_);
  button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QObject::connect(button_, &QToolButton::clicked, Life(),
                   [this] { UserAction([&] { UserClicked(); }); });
  SetWidget(button_);
}

// The menu is rebuilt from items_ on every change, and each action captures its item's key by
// value. A "-" caption becomes a separator with no action.
void DropDownButton::Sync() {
  QSignalBlocker b(button_);
  button_->setText(ToQt(caption_));
  button_->setIcon(picture_ ? QIcon(forms::Picture(picture_)) : QIcon());
  button_->setCheckable(toggle_);
  button_->setChecked(value_);
  menu_->clear();
  for (const auto& it : items_) {
    if (it.caption == "-") {
      menu_->addSeparator();
      continue;
    }
    const std::string key = it.key;
    QObject::connect(menu_->addAction(ToQt(it.caption)), &QAction::triggered, Life(),
                     [this, key] { UserAction([&] { ChooseItem(key); }); });
  }
  button_->setMenu(items_.empty() ? nullptr : menu_);
  // With no items the button has no menu. DropdownOnly makes the whole button open the menu;
  // otherwise only its arrow part does, and the face raises Click.
  button_->setPopupMode(items_.empty()  ? QToolButton::DelayedPopup
                        : dropdownOnly_ ? QToolButton::InstantPopup
                                        : QToolButton::MenuButtonPopup);
}

void DropDownButton::UserClicked() {
  if (toggle_) {
    // Any edit still open on the form is ended before the button's own event runs.
    Parent().FinishEditing();
    // A toggle button's click flips Value, and SetValue raises Click for it.
    SetValue(!value_);
  } else {
    UserClick();
  }
}

const std::string& DropDownButton::Caption() const {
  Touch();
  return caption_;
}
void DropDownButton::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  Sync();
}
int32_t DropDownButton::Picture() const {
  Touch();
  return picture_;
}
void DropDownButton::SetPicture(int32_t id) {
  Touch();
  picture_ = id;
  Sync();
}
bool DropDownButton::Toggle() const {
  Touch();
  return toggle_;
}
void DropDownButton::SetToggle(bool v) {
  Touch();
  toggle_ = v;
  Sync();
}
bool DropDownButton::Value() const {
  Touch();
  return value_;
}
void DropDownButton::SetValue(bool v) {
  Touch();
  // Click is raised only on a real change, whether code or a click made it.
  if (v == value_) return;
  value_ = v;
  Sync();
  Raise(Click);
}
bool DropDownButton::DropdownOnly() const {
  Touch();
  return dropdownOnly_;
}
void DropDownButton::SetDropdownOnly(bool v) {
  Touch();
  dropdownOnly_ = v;
  Sync();
}
void DropDownButton::AddItem(const std::string& key, const std::string& caption) {
  Touch();
  items_.push_back({key, caption});
  Sync();
}
void DropDownButton::ClearItems() {
  Touch();
  items_.clear();
  Sync();
}
int32_t DropDownButton::ItemCount() const {
  Touch();
  return static_cast<int32_t>(items_.size());
}
std::string DropDownButton::ItemKey(int32_t index) const {
  Touch();
  if (index < 0 || static_cast<size_t>(index) >= items_.size())
    vb::Raise(381, Name(), "Invalid property array index");
  return items_[static_cast<size_t>(index)].key;
}
std::string DropDownButton::ItemCaption(int32_t index) const {
  Touch();
  if (index < 0 || static_cast<size_t>(index) >= items_.size())
    vb::Raise(381, Name(), "Invalid property array index");
  return items_[static_cast<size_t>(index)].caption;
}
void DropDownButton::ChooseItem(const std::string& key) {
  Touch();
  // A separator never matches, so choosing a key that only a "-" item has raises just as an
  // unknown key does. With duplicate keys the first real item is used.
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [&](const Item& i) { return i.key == key && i.caption != "-"; });
  if (it == items_.end()) vb::Raise(vb::err::kInvalidProcedureCall, Name(), "No item " + key);
  // An unknown key raises even while the button is disabled; a known key on a disabled button is
  // ignored without error.
  if (!Enabled()) return;
  Parent().FinishEditing();
  Raise(DropdownItemClick, key);
}
void DropDownButton::Reset() {
  Control::Reset();
  caption_.clear();
  picture_ = 0;
  toggle_ = value_ = dropdownOnly_ = false;
  items_.clear();
  Sync();
}

// ---- ButtonPlus ----

ButtonPlus::ButtonPlus(Container& parent, std::string name) : Control(parent, std::move(name)) {
  button_ = new QToolButton;
  button_->setAutoRaise(true);
  button_->setIconSize(QSize(16, 16));
  QObject::connect(button_, &QToolButton::clicked, Life(), [this] {
    // Qt flips a checkable button when it is clicked; Sync puts it back, so only Value set by code
    // decides the pressed look.
    Sync();  // the person's click does not change the pressed state
    UserAction([&] { UserClick(); });
  });
  SetWidget(button_);
}

void ButtonPlus::Sync() {
  QSignalBlocker b(button_);
  button_->setIcon(picture_ ? QIcon(forms::Picture(picture_)) : QIcon());
  button_->setCheckable(toggle_);
  // The button shows pressed only while it is a toggle and Value is True.
  button_->setChecked(toggle_ && value_);
}
int32_t ButtonPlus::Picture() const {
  Touch();
  return picture_;
}
void ButtonPlus::SetPicture(int32_t id) {
  Touch();
  picture_ = id;
  Sync();
}
bool ButtonPlus::Toggle() const {
  Touch();
  return toggle_;
}
void ButtonPlus::SetToggle(bool v) {
  Touch();
  toggle_ = v;
  Sync();
}
bool ButtonPlus::Value() const {
  Touch();
  return value_;
}
void ButtonPlus::SetValue(bool v) {
  Touch();
  value_ = v;
  Sync();
}
bool ButtonPlus::Value2() const {
  Touch();
  return value2_;
}
// Value2 and BorderStyle are only stored and read back; Sync draws neither.
void ButtonPlus::SetValue2(bool v) {
  Touch();
  value2_ = v;
}
int ButtonPlus::BorderStyle() const {
  Touch();
  return borderStyle_;
}
void ButtonPlus::SetBorderStyle(int v) {
  Touch();
  borderStyle_ = v;
}
void ButtonPlus::Reset() {
  Control::Reset();
  picture_ = 0;
  toggle_ = value_ = value2_ = false;
  borderStyle_ = 0;
  Sync();
}

}  // namespace forms
