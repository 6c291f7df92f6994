/*
 * Implements the VB form on a Qt dialog. FormWindow passes the window's close, resize, activate,
 * move and key events back to its Form, each wrapped in UserAction. Form keeps its own state
 * (loaded, visible, the restored rectangle in pixels) and pushes it to the window. Three
 * process-wide registries are shared by every form: the map from handle to form, the active stack
 * whose top is the active form, and the main window. Nearly every property accessor calls Touch
 * first, so the form loads on first use: Load runs Design and then Form_Load, and UnloadWith runs
 * Form_QueryUnload and Form_Unload before returning the form to its design values.
 */
#include "platform/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <map>

#include "platform/forms/forms_person.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/menu.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/error.h"
#include "platform/vb/rounding.h"
#include "platform/win/windows.h"

namespace forms {

// The Qt window of a form. The close box asks the form to unload instead of closing itself.
class FormWindow : public QDialog {
 public:
  // The form is held by a raw pointer; the form's destructor calls Detach, so events that arrive
  // later find nullptr and do nothing.
  explicit FormWindow(Form* f) : form_(f) {}
  // The window system's window of the form, made before it shows so that it can be given an
  // owner first.
  QWindow* Handle() {
    // create() makes the native window without showing it, so that ApplyOwner can set the
    // transient parent before the first show.
    if (!windowHandle()) create();
    return windowHandle();
  }
  // The form has gone while Qt still holds an event of this window's: the window stays until
  // then, on its own.
  void Detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event keeps Qt from hiding the window itself: UnloadWith hides it, and when
    // Form_QueryUnload or Form_Unload cancels, the window stays open.
    e->ignore();
    if (form_ && form_->IsLoaded()) UserAction([&] { form_->CloseBox(); });
  }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    // Forwarded even before the form loads; WindowResized checks EventsLive itself before it
    // raises Form_Resize.
    if (form_) UserAction([&] { form_->WindowResized(); });
  }
  // The user bringing another of the add-in's forms to the front makes it the active form;
  // coming back from another program to the same form activates nothing.
  bool event(QEvent* e) override {
    // An activation while visible_ is false (before Show sets it, or after Hide) makes no form
    // active. Returning to the form that is already on top does nothing, because BecomeActive
    // returns early.
    if (e->type() == QEvent::WindowActivate && form_ && form_->IsLoaded() && form_->visible_)
      UserAction([&] { form_->BecomeActive(); });
    return QDialog::event(e);
  }
  void moveEvent(QMoveEvent* e) override {
    QDialog::moveEvent(e);
    // The rectangle is recorded only in the normal state, so a maximised or minimised geometry
    // never replaces the restored one that Left, Top, Width and Height report. Right and bottom
    // are left plus width and top plus height: left 100 with width 320 gives right 420.
    if (form_ && form_->windowState_ == vbNormal && isVisible() && !isMinimized() &&
        !isMaximized()) {
      const QRect g = geometry();
      form_->normal_ = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!form_) return;
    // Enter and Escape click the form's Default and Cancel buttons, as VB's do.
    const int code = VbKeyCode(e->key());
    // Only Enter (13) and Escape (27) look for a Default or Cancel button; every other key goes
    // straight on.
    if (code == 13 || code == 27) {
      // Buttons are tried in declaration order and the first enabled, visible one that answers the
      // key wins.
      for (Control* c : form_->controls_) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (b && b->AnswersKey(code) && b->Widget() && b->Widget()->isEnabled() &&
            b->Widget()->isVisible()) {
          UserAction([&] { b->SetValue(true); });
          return;
        }
      }
    }
    // This calls QWidget's handler rather than QDialog's, so QDialog's own Enter and Escape
    // handling (its default button, reject on Escape) never runs.
    QWidget::keyPressEvent(e);
  }

 private:
  Form* form_;
};

namespace {
// Maps each loaded form's handle to its form. Entries are added by Load and erased by UnloadWith
// and the destructor.
std::map<int32_t, Form*>& Handles() {
  static std::map<int32_t, Form*> m;
  return m;
}
// The top of the stack is the active form. BecomeActive removes a form before pushing it, so each
// form appears at most once.
std::vector<Form*>& ActiveStack() {
  static std::vector<Form*> v;
  return v;
}
// A QPointer becomes null when the main window is destroyed, so modeless forms then get no owner.
QPointer<QWidget>& MainWindow() {
  static QPointer<QWidget> w;
  return w;
}
}  // namespace

void Form::SetMainWindow(QWidget* window) {
  MainWindow() = window;
}

// Multiply a value by this factor to get twips; for example, 2 centimetres are 2 × 1440 / 2.54 ≈
// 1133.9 twips. A character is 120 twips wide and 240 high, and vbUser counts as twips.
double TwipsPerUnit(int scaleMode, bool horizontal) {
  switch (scaleMode) {
    case vbPoints:
      return 20.0;
    case vbPixels:
      return kTwipsPerPixel;
    case vbCharacters:
      return horizontal ? 120.0 : 240.0;
    case vbInches:
      return 1440.0;
    case vbMillimeters:
      return 1440.0 / 25.4;
    case vbCentimeters:
      return 1440.0 / 2.54;
    case vbHimetric:
      return 1440.0 / 2540.0;
    case vbUser:
    case vbTwips:
    default:
      return 1.0;
  }
}

Form::Form(std::string name) : name_(std::move(name)) {
  // The application object must exist before any widget is made. The window exists from
  // construction on, while the handle comes only with Load.
  EnsureApp();
  window_ = std::make_unique<FormWindow>(this);
  window_->setObjectName(QString::fromStdString(name_));
  ApplyWindowFlags();
}

Form::~Form() {
  // Only the form is removed from the active stack here; unlike LeaveActive, the form below it
  // gets no Form_Activate, and a pending modal end is dropped without being called.
  if (hwnd_) {
    Handles().erase(hwnd_);
    win::DestroyWindow(hwnd_);
  }
  auto& s = ActiveStack();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  modalEnd_ = nullptr;
  window_->Detach();
  // A form released from inside one of its own controls' events (its Exit button's Click) must
  // not take the control's widget from under Qt, which reads the button again once the Click is
  // done: the window goes, hidden, when the event is over. The controls have gone already, and
  // their handlers with them.
  if (InUserAction()) {
    // Releasing the window keeps unique_ptr from deleting it at once; deleteLater deletes it once
    // control is back in the event loop.
    FormWindow* w = window_.release();
    w->hide();
    w->deleteLater();
  }
}

void Form::Register(Control* c) {
  controls_.push_back(c);
}
void Form::Unregister(Control* c) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  // Clearing the active control and any queued focus moves keeps MoveFocus from reaching a control
  // that has gone.
  if (activeControl_ == c) activeControl_ = nullptr;
  std::erase(focusQueue_, c);
}

void Form::Touch() {
  // The loading_ and unloading_ checks let Design, Form_Load and the unload path read properties
  // without starting another load.
  if (!loaded_ && !loading_ && !unloading_) Load();
}

void Form::Load() {
  if (loaded_ || loading_) return;
  loading_ = true;
  // designing_ makes EventsLive false, so property sets inside Design raise no form events.
  designing_ = true;
  try {
    Design();
  } catch (...) {
    // The flags are put back so that the next Touch tries the load again; loaded_ is still false.
    designing_ = false;
    loading_ = false;
    throw;
  }
  designing_ = false;
  // Each control hears Designed only after the whole design has run.
  for (Control* c : controls_)
    c->Designed();
  loaded_ = true;
  // Clearing this lets the StartUpPosition centring apply again at the first Show after a reload.
  placedOnce_ = false;
  // The form's window among the platform's windows: a new handle for every load, as Win32 makes.
  hwnd_ = win::CreateWindowExA(0, "ThunderFormDC", caption_, 0);
  Handles()[hwnd_] = this;
  ApplyWindowFlags();
  try {
    Form_Load();
  } catch (...) {
    // loaded_ is already set here, so a failing Form_Load leaves the form loaded and its handle
    // registered; only loading_ is cleared.
    loading_ = false;
    throw;
  }
  loading_ = false;
}

void Form::ApplyWindowFlags() {
  if (document_) {
    window_->setWindowFlags(Qt::Widget);  // a child of its container, never a window
    return;
  }
  // CustomizeWindowHint drops the platform's default decorations, leaving only the hints added
  // below.
  Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint;
  if (borderStyle_ != vbBSNone) f |= Qt::WindowTitleHint;
  if (borderStyle_ == vbBSNone) f |= Qt::FramelessWindowHint;
  if (controlBox_ && borderStyle_ != vbBSNone) {
    f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Only vbSizable and vbFixedSingle get minimise and maximise buttons; fixed dialogs and tool
    // windows keep only the close box.
    const bool sizable = borderStyle_ == vbSizable || borderStyle_ == vbFixedSingle;
    if (minButton_ && sizable) f |= Qt::WindowMinimizeButtonHint;
    if (maxButton_ && sizable) f |= Qt::WindowMaximizeButtonHint;
  }
  // A modeless form with an owner is the owner's tool window, as an owned window is on Windows:
  // the window system keeps it above the owner and gives it no place of its own in the taskbar.
  const bool owned = owner_ && window_->windowModality() == Qt::NonModal;
  if (owned || borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow)
    f |= Qt::Tool;
  // Qt hides a visible widget when its window flags change, so the window is shown again
  // afterwards.
  const bool wasVisible = window_->isVisible();
  window_->setWindowFlags(f);
  window_->setSizeGripEnabled(borderStyle_ == vbSizable || borderStyle_ == vbSizableToolWindow);
  if (wasVisible) window_->show();
}

void Form::ApplyOwner() {
  // With no owner now and none given before, there is nothing to set or take back.
  if (document_ || (!owner_ && !ownerApplied_)) return;
  QWindow* parent = nullptr;
  if (owner_) {
    // winId() forces the owner's native window into existence, so windowHandle() is not null.
    owner_->window()->winId();  // the owner's window exists before it can own another
    parent = owner_->window()->windowHandle();
  }
  window_->Handle()->setTransientParent(parent);
  ownerApplied_ = parent != nullptr;
}

void Form::Show(int modal, Form* owner) {
  Touch();
  // A modal show is refused with error 400 when the form is already modal or already visible.
  if (modal != vbModeless && modal_)
    vb::Raise(400, name_, "Form already displayed; can't show modally");
  if (modal != vbModeless && visible_)
    vb::Raise(400, name_, "Form already displayed; can't show modally");
  if (!visible_) {
    if (!placedOnce_) {
      placedOnce_ = true;
      // Centring example: on a 1920×1080 screen a 320×240 form goes to left 0 + round(1600 / 2) =
      // 800, top round(840 / 2) = 420. vbStartUpManual and vbStartUpWindowsDefault leave area
      // invalid and keep the stored rectangle.
      const int w = normal_.right - normal_.left, h = normal_.bottom - normal_.top;
      QRect area;
      // vbStartUpOwner with no loaded owner centres on the primary screen instead.
      if (startUpPosition_ == vbStartUpOwner && owner && owner->IsLoaded()) {
        const PixelRect o = owner->NormalRect();
        area = QRect(o.left, o.top, o.right - o.left, o.bottom - o.top);
      } else if (startUpPosition_ == vbStartUpOwner || startUpPosition_ == vbStartUpScreen) {
        area = QGuiApplication::primaryScreen()->geometry();
      }
      if (area.isValid()) {
        const int left = area.left() + vb::RoundToLong((area.width() - w) / 2.0);
        const int top = area.top() + vb::RoundToLong((area.height() - h) / 2.0);
        normal_ = {left, top, left + w, top + h};
      }
    }
    visible_ = true;
    // Modality takes effect only when set before the window shows.
    window_->setWindowModality(modal != vbModeless ? Qt::ApplicationModal : Qt::NonModal);
    // A modal form takes the input from every window anyway; only the owner it is shown with
    // owns it. A modeless one without an owner belongs to the main window.
    QWidget* ownerWindow = owner ? owner->Window() : nullptr;
    // Example: modeless with no owner form gives the main window (or null); modal with no owner
    // gives null, so ApplyOwner clears any earlier transient parent.
    owner_ = ownerWindow || modal != vbModeless ? ownerWindow : MainWindow().data();
    ApplyWindowFlags();
    ApplyShowState();
  }
  // This also runs for a form that is already visible, which is how Show brings it to the front.
  BecomeActive();
  // A form that Form_Activate hid or unloaded has no modal display left to wait for.
  if (modal != vbModeless && loaded_ && visible_) {
    modal_ = true;
    try {
      // Blocks until Hide or UnloadWith calls the modalEnd_ that the person seam installs; modal_
      // is cleared on both the normal and the failing path.
      formsPerson().ShowModal(*this);
    } catch (...) {
      modal_ = false;
      modalEnd_ = nullptr;
      throw;
    }
    modal_ = false;
    modalEnd_ = nullptr;
  }
}

void Form::SetFocus() {
  Touch();
  if (!visible_ || !enabled_) vb::Raise(vb::err::kInvalidProcedureCall, name_);
  BecomeActive();
  // On the offscreen platform window activation is skipped; only the active stack changes.
  if (QGuiApplication::platformName() != "offscreen") window_->activateWindow();
  if (activeControl_ && activeControl_->Widget()) activeControl_->Widget()->setFocus();
}

void Form::Hide() {
  Touch();
  const bool wasVisible = visible_;
  visible_ = false;
  window_->hide();
  // Only a form that was visible leaves the active stack, so hiding a hidden form hands activation
  // to no one.
  if (wasVisible) LeaveActive();
  if (modalEnd_) {
    // The callback is moved out and cleared before it runs, so a Hide or Unload that it sets off
    // cannot call it a second time.
    auto end = std::move(modalEnd_);
    modalEnd_ = nullptr;
    end();
  }
}

void Form::Unload() {
  // unloading_ makes an Unload called from inside Form_Unload or the unload steps do nothing.
  if (!loaded_ || unloading_) return;
  UnloadWith(vbFormCode);
}

void Form::CloseBox() {
  if (!loaded_ || unloading_) return;
  UnloadWith(vbFormControlMenu);
}

void Form::FinishEditing() {
  if (!loaded_) return;
  const std::vector<Control*> controls = controls_;  // an edit's events may change the form
  for (Control* c : controls)
    c->FinishEditing(false);
}

// Returns false when either handler sets cancel; the form then stays loaded, visible and modal as
// before.
bool Form::UnloadWith(int16_t mode) {
  // The typed text goes in while everything its events use is still there: Form_Unload may
  // release it, and hiding the window would end the edit after that.
  FinishEditing();
  int16_t cancel = 0;
  Form_QueryUnload(cancel, mode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  unloading_ = true;
  const bool wasVisible = visible_;
  visible_ = false;
  window_->hide();
  if (wasVisible) LeaveActive();
  if (modalEnd_) {
    auto end = std::move(modalEnd_);
    modalEnd_ = nullptr;
    end();
  }
  // loaded_ is cleared only after the modal end, and ResetDesign runs while unloading_ is still
  // set, so Touch from a control's Reset does not load the form again.
  loaded_ = false;
  Handles().erase(hwnd_);
  win::DestroyWindow(hwnd_);
  hwnd_ = 0;
  ResetDesign();
  unloading_ = false;
  return true;
}

void Form::ResetDesign() {
  // Only the values listed here return to their defaults; the border style, buttons, rectangle,
  // scale mode and font keep what they held.
  designing_ = true;
  for (Control* c : controls_)
    c->Reset();
  activeControl_ = nullptr;
  focusQueue_.clear();
  caption_.clear();
  tag_.clear();
  windowState_ = vbNormal;
  mousePointer_ = vbDefault;
  window_->unsetCursor();
  enabled_ = true;
  window_->setEnabled(true);
  window_->setWindowTitle({});
  designing_ = false;
}

void Form::BecomeActive() {
  auto& s = ActiveStack();
  // The stack changes before any event runs, so ActiveForm inside Form_Deactivate and
  // Form_Activate already reports the new form. The old form is deactivated before the new one
  // activates.
  if (!s.empty() && s.back() == this) return;
  Form* prev = s.empty() ? nullptr : s.back();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
  if (QGuiApplication::platformName() != "offscreen") {
    window_->raise();
    window_->activateWindow();
  }
  if (prev && prev->EventsLive()) prev->Form_Deactivate();
  if (EventsLive()) Form_Activate();
}

void Form::LeaveActive() {
  auto& s = ActiveStack();
  const bool wasTop = !s.empty() && s.back() == this;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Only when the leaving form was on top does the next one get Form_Activate. With the stack [A,
  // B], hiding B activates A, while hiding A raises nothing.
  if (wasTop && !s.empty() && s.back()->EventsLive()) s.back()->Form_Activate();
}

Form* Form::ActiveForm() {
  auto& s = ActiveStack();
  return s.empty() ? nullptr : s.back();
}

Form* Form::FromHwnd(int32_t hwnd) {
  auto it = Handles().find(hwnd);
  return it == Handles().end() ? nullptr : it->second;
}

void Form::ApplyShowState() {
  if (!visible_) {
    window_->hide();
    return;
  }
  // The transient parent is set before the geometry and the show, while the window is not yet
  // mapped with its new state.
  ApplyOwner();
  window_->setGeometry(normal_.left, normal_.top, normal_.right - normal_.left,
                       normal_.bottom - normal_.top);
  switch (windowState_) {
    case vbMinimized:
      window_->showMinimized();
      break;
    case vbMaximized:
      window_->showMaximized();
      break;
    default:
      window_->showNormal();
      break;
  }
}

void Form::WindowResized() {
  if (windowState_ == vbNormal && window_->isVisible() && !window_->isMinimized() &&
      !window_->isMaximized()) {
    const QRect g = window_->geometry();
    normal_ = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  // A document form raises Form_Resize even though visible_ stays false.
  if (EventsLive() && (visible_ || document_)) Form_Resize();
}

void Form::MoveFocus(Control* to) {
  // A call made from inside a LostFocus or GotFocus only queues its target, and the outer loop
  // handles it next. Example: A's GotFocus calls SetFocus on B; once that handler returns, A's
  // LostFocus runs and then B's GotFocus.
  focusQueue_.push_back(to);
  if (inFocusMove_) return;
  inFocusMove_ = true;
  try {
    while (!focusQueue_.empty()) {
      Control* t = focusQueue_.front();
      focusQueue_.pop_front();
      // A target that is already the active control is skipped, so repeated requests raise
      // nothing.
      if (t == activeControl_) continue;
      Control* from = activeControl_;
      if (from) from->Raise(from->LostFocus);
      activeControl_ = t;
      // The focus already inside the control's widget (a grid's in-place editor) stays there.
      QWidget* w = t->Widget();
      if (w && !w->isAncestorOf(QApplication::focusWidget())) w->setFocus(Qt::OtherFocusReason);
      t->Raise(t->GotFocus);
    }
  } catch (...) {
    inFocusMove_ = false;
    // After a failing handler the queued moves are dropped, and the next MoveFocus starts afresh.
    focusQueue_.clear();
    throw;
  }
  inFocusMove_ = false;
}

const std::string& Form::Caption() {
  Touch();
  return caption_;
}
void Form::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  window_->setWindowTitle(ToQt(v));
  if (hwnd_) win::SetWindowTextA(hwnd_, v);
}
int16_t Form::MousePointer() {
  Touch();
  return mousePointer_;
}
void Form::SetMousePointer(int16_t v) {
  Touch();
  mousePointer_ = v;
  // Only vbHourglass has a cursor of its own; any other value is stored and shows the default
  // pointer.
  if (v == vbHourglass)
    window_->setCursor(Qt::WaitCursor);
  else
    window_->unsetCursor();
}
const std::string& Form::Tag() {
  Touch();
  return tag_;
}
void Form::SetTag(const std::string& v) {
  Touch();
  tag_ = v;
}
int Form::BorderStyle() {
  Touch();
  return borderStyle_;
}
void Form::SetBorderStyle(int v) {
  Touch();
  if (v < 0 || v > 5) vb::Raise(vb::err::kInvalidPropertyValue, name_);
  borderStyle_ = v;
  ApplyWindowFlags();
}
bool Form::MinButton() {
  Touch();
  return minButton_;
}
void Form::SetMinButton(bool v) {
  Touch();
  minButton_ = v;
  ApplyWindowFlags();
}
bool Form::MaxButton() {
  Touch();
  return maxButton_;
}
void Form::SetMaxButton(bool v) {
  Touch();
  maxButton_ = v;
  ApplyWindowFlags();
}
bool Form::ControlBox() {
  Touch();
  return controlBox_;
}
void Form::SetControlBox(bool v) {
  Touch();
  controlBox_ = v;
  ApplyWindowFlags();
}
int Form::StartUpPosition() {
  Touch();
  return startUpPosition_;
}
void Form::SetStartUpPosition(int v) {
  Touch();
  startUpPosition_ = v;
}
bool Form::Visible() {
  Touch();
  return visible_;
}
void Form::SetVisible(bool v) {
  if (v)
    Show(vbModeless);
  else
    Hide();
}
bool Form::Enabled() {
  Touch();
  return enabled_;
}
void Form::SetEnabled(bool v) {
  Touch();
  enabled_ = v;
  window_->setEnabled(v);
}
int Form::WindowState() {
  Touch();
  return windowState_;
}
void Form::SetWindowState(int v) {
  Touch();
  if (v < 0 || v > 2) vb::Raise(vb::err::kInvalidPropertyValue, name_);
  // Setting the current state returns early without Form_Resize.
  if (v == windowState_) return;
  windowState_ = v;
  if (visible_) ApplyShowState();
  if (EventsLive() && visible_) Form_Resize();
}

int32_t Form::Left() {
  Touch();
  return PixelsToTwips(normal_.left);
}
int32_t Form::Top() {
  Touch();
  return PixelsToTwips(normal_.top);
}
int32_t Form::Width() {
  Touch();
  // While maximised and visible, the window's actual size is reported; otherwise the restored
  // rectangle is.
  if (windowState_ == vbMaximized && visible_) return PixelsToTwips(window_->width());
  return PixelsToTwips(normal_.right - normal_.left);
}
int32_t Form::Height() {
  Touch();
  if (windowState_ == vbMaximized && visible_) return PixelsToTwips(window_->height());
  return PixelsToTwips(normal_.bottom - normal_.top);
}
void Form::SetLeft(int32_t v) {
  Move(v, Top(), Width(), Height());
}
void Form::SetTop(int32_t v) {
  Move(Left(), v, Width(), Height());
}
void Form::SetWidth(int32_t v) {
  Move(Left(), Top(), v, Height());
}
void Form::SetHeight(int32_t v) {
  Move(Left(), Top(), Width(), v);
}
void Form::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  Touch();
  // Negative widths and heights raise an error, while negative left and top values are accepted.
  if (width < 0 || height < 0) vb::Raise(vb::err::kInvalidPropertyValue, name_);
  const int l = TwipsToPixels(left), t = TwipsToPixels(top);
  SetNormalRect({l, t, l + TwipsToPixels(width), t + TwipsToPixels(height)});
}
void Form::SetClientSize(int32_t widthTwips, int32_t heightTwips) {
  Touch();
  SetNormalRect({normal_.left, normal_.top, normal_.left + TwipsToPixels(widthTwips),
                 normal_.top + TwipsToPixels(heightTwips)});
}
double Form::ScaleWidth() {
  Touch();
  // A document form, or a visible form that is not in the normal state, measures the live widget.
  // Example in inches: px × kTwipsPerPixel / 1440.
  const int px = !document_ && (windowState_ == vbNormal || !visible_)
                     ? normal_.right - normal_.left
                     : window_->width();
  return px * kTwipsPerPixel / TwipsPerUnit(scaleMode_, true);
}
double Form::ScaleHeight() {
  Touch();
  const int px = !document_ && (windowState_ == vbNormal || !visible_)
                     ? normal_.bottom - normal_.top
                     : window_->height();
  return px * kTwipsPerPixel / TwipsPerUnit(scaleMode_, false);
}
int Form::ScaleMode() {
  Touch();
  return scaleMode_;
}
void Form::SetScaleMode(int v) {
  Touch();
  if (v < 0 || v > 8) vb::Raise(vb::err::kInvalidPropertyValue, name_);
  scaleMode_ = v;
}
double Form::ScaleX(double value, int fromScale, int toScale) {
  Touch();
  // A negative toScale means the form's own ScaleMode. Example: ScaleX(2540, vbHimetric, vbTwips)
  // = 2540 × (1440 / 2540) / 1 = 1440.
  if (toScale < 0) toScale = scaleMode_;
  return value * TwipsPerUnit(fromScale, true) / TwipsPerUnit(toScale, true);
}
double Form::ScaleY(double value, int fromScale, int toScale) {
  Touch();
  if (toScale < 0) toScale = scaleMode_;
  return value * TwipsPerUnit(fromScale, false) / TwipsPerUnit(toScale, false);
}
StdFont& Form::Font() {
  Touch();
  return font_;
}
void Form::SetFont(const StdFont& f) {
  Touch();
  // StdFont's assignment copies only the values, so font_ keeps its own change hook and fires it.
  font_ = f;
  window_->setFont(font_.ToQFont());
}
int32_t Form::hWnd() {
  Touch();
  return hwnd_;
}

void Form::PopupMenu(Menu& menu) {
  Touch();
  // A null result means nothing was chosen, and then no Click runs.
  if (Menu* picked = formsPerson().PopupMenu(*this, menu)) picked->Choose();
}

void Form::Refresh() {
  Touch();
  window_->update();
}

QWidget* Form::ClientWidget() {
  return window_.get();
}
QWidget* Form::Window() const {
  return window_.get();
}
QWidget* Form::DocumentWidget() {
  Touch();
  // The switch is one-way: once it is a document, the window stays a plain child widget.
  if (!document_) {
    document_ = true;
    ApplyWindowFlags();
    window_->resize(normal_.right - normal_.left, normal_.bottom - normal_.top);
  }
  return window_.get();
}

Form::PixelRect Form::NormalRect() {
  Touch();
  return normal_;
}

void Form::SetNormalRect(const PixelRect& r) {
  Touch();
  normal_ = r;
  // Only a visible, normal-state window moves at once; otherwise only the size is applied, and the
  // stored place takes effect when ApplyShowState next shows the window.
  if (visible_ && windowState_ == vbNormal)
    window_->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  else
    window_->resize(r.right - r.left, r.bottom - r.top);
}

}  // namespace forms
