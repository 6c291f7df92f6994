/*
 * Implements the members every control shares, on top of a Qt widget. A registry maps widgets to
 * controls, so that Qt's focus changes and widget lookups find their control. A focus hook
 * installed once sends the user's focus moves through SetFocus, and a KeyFilter on each widget
 * turns key events into KeyDown, KeyPress and KeyUp. Each handler runs inside UserAction, which
 * counts nesting and shows an unhandled error in a message box. Getters and setters touch the form
 * first, keep the value in the control, and pass it to the widget when there is one.
 */
#include "platform/forms/control.h"

#include <QApplication>
#include <QKeyEvent>
#include <unordered_map>

#include "platform/forms/form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"

namespace forms {

namespace {
// Entries are added in SetWidget and removed in ReplaceWidget and in the destructor.
std::unordered_map<const QWidget*, Control*>& Registry() {
  static std::unordered_map<const QWidget*, Control*> map;
  return map;
}

// Focus the user moves with the mouse or the keyboard takes the same road as SetFocus.
void HookFocusOnce() {
  // Connected once per process, when the first control gets its widget.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
    // FromWidget walks up the parents, so focus on an inner child widget still finds its control.
    Control* c = Control::FromWidget(now);
    if (!c || !c->Parent().IsLoaded()) return;
    // A focus change that the form already records as its own needs no second SetFocus.
    if (c->Parent().ActiveControl() == c) return;
    UserAction([c] { c->SetFocus(); });
  });
}
}  // namespace

namespace {
int gUserActions = 0;  // user actions in progress, nested ones counted
}  // namespace

bool InUserAction() {
  return gUserActions > 0;
}

void UserAction(const std::function<void()>& action) {
  // Lowers the count even when the action throws something that is not a std::exception, which
  // then passes on out of here.
  struct Running {
    Running() { ++gUserActions; }
    ~Running() { --gUserActions; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running;
  try {
    action();
  } catch (const std::exception& e) {
    const vb::VbError err = vb::ToVbError(e);
    // For error 5 the message reads "Run-time error '5':", then a blank line, then the
    // description.
    vb::person().MsgBox(
        "Run-time error '" + std::to_string(err.Number()) + "':\r\n\r\n" + err.Description(),
        vb::vbCritical, vb::App::Title());
  }
}

int VbKeyCode(int k) {
  // Qt's codes for letters and digits already equal VB's, which are the upper-case ASCII codes. F1
  // gives 112 and F12 gives 123.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F16) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_End:
      return 35;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    default:
      return 0;
  }
}

// KeyDown, KeyPress and KeyUp of a control, from its widget's key events. A KeyPress handler
// that sets KeyAscii to 0 swallows the key.
class KeyFilter : public QObject {
 public:
  // The filter is a child of the widget, so Qt deletes it with the widget. life_ tells it whether
  // the control still exists.
  explicit KeyFilter(Control* c) : QObject(c->Widget()), c_(c), life_(c->Life()) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    if (!life_) return false;  // the control has gone; its widget is about to
    auto* k = static_cast<QKeyEvent*>(e);
    // Shift = 1, Ctrl = 2, Alt = 4, added together; Ctrl+Shift gives 3.
    int16_t shift = 0;
    if (k->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (k->modifiers() & Qt::ControlModifier) shift |= 2;
    if (k->modifiers() & Qt::AltModifier) shift |= 4;
    int16_t code = static_cast<int16_t>(VbKeyCode(k->key()));
    if (e->type() == QEvent::KeyRelease) {
      UserAction([&] { c_->Raise(c_->KeyUp, code, shift); });
      return false;
    }
    UserAction([&] { c_->Raise(c_->KeyDown, code, shift); });
    if (!life_) return false;  // KeyDown released the form
    const QString text = k->text();
    // Only a key with one character of text raises KeyPress, with that character's first ANSI byte
    // as KeyAscii; arrows and other keys without text raise none.
    if (text.size() == 1) {
      const std::string ansi = FromQt(text);
      int16_t ascii = ansi.empty() ? 0 : static_cast<unsigned char>(ansi[0]);
      if (ascii != 0) {
        UserAction([&] { c_->Raise(c_->KeyPress, ascii); });
        // Returning true consumes the event, so the widget never sees the key.
        if (ascii == 0) return true;
      }
    }
    return false;
  }

 private:
  Control* c_;
  QPointer<QObject> life_;
};

Control::Control(Container& parent, std::string name)
    : life_(std::make_unique<QObject>()),
      name_(std::move(name)),
      container_(&parent),
      form_(parent.OwnerForm()) {
  EnsureApp();
  form_->Register(this);
}

// life_ goes first, so the KeyFilter and the connected handlers see the control as gone before it
// leaves the form.
Control::~Control() {
  life_.reset();  // the handlers connected to the widget end here, whatever becomes of it
  if (widget_) Registry().erase(widget_);
  form_->Unregister(this);
}

Control* Control::FromWidget(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    auto it = Registry().find(w);
    if (it != Registry().end()) return it->second;
  }
  return nullptr;
}

void Control::Touch() const {
  form_->Touch();
}

bool Control::EventsLive() const {
  return form_->EventsLive();
}

// Enabled, Visible, the font and the geometry are applied here; colors and the tool tip are not.
void Control::SetWidget(QWidget* w) {
  HookFocusOnce();
  widget_ = w;
  w->setParent(container_->ClientWidget());
  Registry()[w] = this;
  w->installEventFilter(new KeyFilter(this));
  w->setFont(font_.ToQFont());
  font_.OnChange([this] {
    if (widget_) widget_->setFont(font_.ToQFont());
    FontChanged();
  });
  ApplyGeometry();
  w->setEnabled(enabled_);
  container_->ShowChild(w, visible_);
  container_->ChildAdded(this);
}

// The old widget leaves the registry before the new one is added. It is deleted later, because it
// may be inside one of its own events.
void Control::ReplaceWidget(QWidget* w) {
  QWidget* old = widget_;
  if (old) Registry().erase(old);
  SetWidget(w);
  ApplyColors();
  if (!toolTip_.empty()) w->setToolTip(ToQt(toolTip_));
  if (old) old->deleteLater();
}

void Control::ApplyGeometry() {
  if (!widget_) return;
  widget_->setGeometry(TwipsToPixels(left_), TwipsToPixels(top_), TwipsToPixels(width_),
                       TwipsToPixels(height_));
}

void Control::ApplyColors() {
  // Until a color has been set, the widget keeps its default palette.
  if (!widget_ || !colorsSet_) return;
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::WindowText, ToQColor(foreColor_));
  pal.setColor(QPalette::Text, ToQColor(foreColor_));
  pal.setColor(QPalette::ButtonText, ToQColor(foreColor_));
  pal.setColor(QPalette::Base, ToQColor(backColor_));
  widget_->setPalette(pal);
}

const std::string& Control::Tag() const {
  Touch();
  return tag_;
}
void Control::SetTag(const std::string& v) {
  Touch();
  tag_ = v;
}
bool Control::Enabled() const {
  Touch();
  return enabled_;
}
void Control::SetEnabled(bool v) {
  Touch();
  enabled_ = v;
  if (widget_) widget_->setEnabled(v);
}
bool Control::Visible() const {
  Touch();
  return visible_;
}
void Control::SetVisible(bool v) {
  Touch();
  visible_ = v;
  if (widget_) container_->ShowChild(widget_, v);
}
int32_t Control::Left() const {
  Touch();
  return left_;
}
int32_t Control::Top() const {
  Touch();
  return top_;
}
int32_t Control::Width() const {
  Touch();
  return width_;
}
int32_t Control::Height() const {
  Touch();
  return height_;
}
void Control::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  Touch();
  // A negative width or height raises the error and changes nothing; a negative Left or Top is
  // allowed.
  if (width < 0 || height < 0) vb::Raise(vb::err::kInvalidPropertyValue, name_);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
  container_->ChildMoved(this);
}
const std::string& Control::ToolTipText() const {
  Touch();
  return toolTip_;
}
void Control::SetToolTipText(const std::string& v) {
  Touch();
  toolTip_ = v;
  if (widget_) widget_->setToolTip(ToQt(v));
}
int32_t Control::ForeColor() const {
  Touch();
  return foreColor_;
}
void Control::SetForeColor(int32_t c) {
  Touch();
  foreColor_ = c;
  colorsSet_ = true;
  ApplyColors();
}
int32_t Control::BackColor() const {
  Touch();
  return backColor_;
}
void Control::SetBackColor(int32_t c) {
  Touch();
  backColor_ = c;
  colorsSet_ = true;
  ApplyColors();
}
int16_t Control::TabIndex() const {
  Touch();
  return tabIndex_;
}
void Control::SetTabIndex(int16_t v) {
  Touch();
  tabIndex_ = v;
}
StdFont& Control::Font() {
  Touch();
  return font_;
}
void Control::SetFont(const StdFont& f) {
  Touch();
  font_ = f;
}

void Control::UserClick() {
  // Only ends the edit while events are live; Raise makes the same test for Click.
  if (EventsLive()) form_->FinishEditing();
  Raise(Click);
}

void Control::SetFocus() {
  Touch();
  // Error 5 is raised before the focus moves, so the form's ActiveControl stays unchanged.
  if (!enabled_ || !visible_) vb::Raise(vb::err::kInvalidProcedureCall, name_);
  form_->MoveFocus(this);
}

bool Control::HasFocus() const {
  return form_->ActiveControl() == this;
}

void Control::Refresh() {
  Touch();
  if (widget_) widget_->update();
}

// No Touch, so a form that is unloading is not loaded again. Values go back to the member
// initializers' defaults, and the widget gets a default palette.
void Control::Reset() {
  tag_.clear();
  toolTip_.clear();
  enabled_ = true;
  visible_ = true;
  foreColor_ = static_cast<int32_t>(0x80000012);
  backColor_ = static_cast<int32_t>(0x8000000F);
  colorsSet_ = false;
  tabIndex_ = 0;
  font_ = StdFont();
  if (widget_) {
    widget_->setEnabled(true);
    container_->ShowChild(widget_, true);
    widget_->setToolTip({});
    widget_->setPalette(QPalette());
  }
}

}  // namespace forms
