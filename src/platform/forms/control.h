#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/event.h"
#include "platform/forms/font.h"

namespace forms {

class Form;
class Control;
class KeyFilter;

// Runs what a user's action sets off. A failure no handler dealt with is shown in a message box,
// as the VB runtime shows an unhandled error, instead of unwinding through Qt's event loop.
void UserAction(const std::function<void()>& action);
// True while a user's action runs: Qt is inside an event of one of the forms' widgets, which it
// goes on reading once the handlers are done (a button after its Click). A form released then
// keeps its widgets until that event is over (Form's destructor).
bool InUserAction();

// VB key code of a Qt key (vbKeyA = 65, vbKeyReturn = 13 ...), 0 when VB has none.
int VbKeyCode(int qtKey);

// Anything that holds controls: a form, a frame, a sizing panel. Child positions are in twips
// within the container's client area.
class Container {
 public:
  virtual ~Container() = default;
  virtual QWidget* ClientWidget() = 0;
  virtual Form* OwnerForm() = 0;
  // A control has been placed in this container (its widget exists).
  virtual void ChildAdded(Control*) {}
  // Code has moved or sized a child: it stands where the container's present size wants it.
  virtual void ChildMoved(Control*) {}
  // Shows or hides a child's widget as the child's Visible says. A container that shows one
  // child at a time (the pages of a tab panel) keeps the others hidden whatever they say.
  virtual void ShowChild(QWidget* w, bool visible) { w->setVisible(visible); }
};

// The members every VB control has. A control belongs to one form for the form's whole life;
// its design values are set in the form's Design() (see form.h) and come back at every load.
//
// Every public member "touches" the form first: a form that is not loaded is loaded on first use,
// as in VB. Events raised while the form applies its design (or resets at unload) are not raised.
class Control {
 public:
  Control(Container& parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  Form& Parent() const { return *form_; }
  Container& GetContainer() const { return *container_; }

  const std::string& Tag() const;
  void SetTag(const std::string& v);
  bool Enabled() const;
  void SetEnabled(bool v);
  bool Visible() const;
  void SetVisible(bool v);
  // Position and size in twips within the container.
  int32_t Left() const;
  int32_t Top() const;
  int32_t Width() const;
  int32_t Height() const;
  void SetLeft(int32_t v) { Move(v, top_, width_, height_); }
  void SetTop(int32_t v) { Move(left_, v, width_, height_); }
  void SetWidth(int32_t v) { Move(left_, top_, v, height_); }
  void SetHeight(int32_t v) { Move(left_, top_, width_, v); }
  void Move(int32_t left, int32_t top, int32_t width, int32_t height);
  const std::string& ToolTipText() const;
  void SetToolTipText(const std::string& v);
  int32_t ForeColor() const;
  void SetForeColor(int32_t c);
  int32_t BackColor() const;
  void SetBackColor(int32_t c);
  int16_t TabIndex() const;
  void SetTabIndex(int16_t v);
  // The control's font, changed in place (Font.Bold = True) or replaced as a whole.
  StdFont& Font();
  void SetFont(const StdFont& f);

  // As the user clicks the control: an in-place edit in progress on the form ends first, keeping
  // what was typed, then Click runs.
  void UserClick();
  void UserDblClick() { Raise(DblClick); }

  // Gives the control the focus: LostFocus of the control that had it, then GotFocus of this one.
  // A disabled or hidden control raises error 5, as VB does.
  void SetFocus();
  bool HasFocus() const;
  void Refresh();

  Event<> GotFocus;
  Event<> LostFocus;
  Event<> Click;
  Event<> DblClick;
  Event<int16_t&> KeyPress;                 // KeyAscii
  Event<int16_t&, int16_t> KeyDown, KeyUp;  // KeyCode, Shift

  QWidget* Widget() const { return widget_; }
  // The control that shows a Qt widget, or nullptr.
  static Control* FromWidget(QWidget* w);
  // A Qt object that lives exactly as long as the control. The control's handlers of its
  // widgets' signals are connected with it as their context, so that they end with the control;
  // and a QPointer to it tells the widgets' own code, which may outlive the control for a moment
  // (its form released inside its own Click), whether the control is still there.
  QObject* Life() const { return life_.get(); }

  // Back to the values a new control of this kind has (the form is unloading).
  virtual void Reset();
  // The form has applied its design: every control stands where the design put it.
  virtual void Designed() {}
  // Ends an in-place edit in progress: its text is stored (cancel False), as when the control
  // loses the focus, or dropped. Nothing for a control that edits no cells.
  virtual void FinishEditing(bool /*cancel*/) {}

 protected:
  // Loads the form when it is not loaded (first use).
  void Touch() const;
  // True while events may be raised: the form is loaded and is not applying its design.
  bool EventsLive() const;
  template <class E, class... A>
  void Raise(const E& e, A&&... args) {
    if (EventsLive()) e.Fire(std::forward<A>(args)...);
  }
  // Puts the control's widget in place inside the container. Call once from the constructor.
  void SetWidget(QWidget* w);
  void ReplaceWidget(QWidget* w);
  void ApplyGeometry();
  virtual void ApplyColors();
  // The font without touching the form, and a hook after each change of it.
  const StdFont& FontValue() const { return font_; }
  virtual void FontChanged() {}

 private:
  friend class Form;
  friend class KeyFilter;
  std::unique_ptr<QObject> life_;
  std::string name_;
  Container* container_;
  Form* form_;
  QPointer<QWidget> widget_;
  std::string tag_, toolTip_;
  bool enabled_ = true, visible_ = true;
  int32_t left_ = 0, top_ = 0, width_ = 1215, height_ = 375;
  int32_t foreColor_ = static_cast<int32_t>(0x80000012);
  int32_t backColor_ = static_cast<int32_t>(0x8000000F);
  bool colorsSet_ = false;
  int16_t tabIndex_ = 0;
  StdFont font_;
};

}  // namespace forms
