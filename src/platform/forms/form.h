#pragma once

// The VB form runtime on Qt Widgets.
//
// Declaring a form
// ----------------
// A VB form becomes a class derived from forms::Form. Its controls are members, constructed with
// the container that holds them and their VB name; its event procedures are member functions,
// wired to the controls' events in the constructor. Design-time values (captions, places in
// twips, fonts, tags, list styles) go into Design(), which runs at every load before Form_Load,
// because unloading a form returns its controls to their design values as VB does:
//
//   class frmExample : public forms::Form {
//    public:
//     frmExample() : Form("frmExample") {
//       btmOK.Click += [this] { btmOK_Click(); };
//       txtName.Change += [this] { txtName_Change(); };
//     }
//     forms::SizingPanel C1EAll{*this, "C1EAll"};
//     forms::TextBox txtName{C1EAll, "txtName"};        // inside the panel
//     forms::CommandButton btmOK{C1EAll, "btmOK"};
//    protected:
//     void Design() override {
//       SetCaption("Example");
//       SetClientSize(4800, 3000);                         // twips
//       txtName.Move(120, 120, 3000, 285);
//       btmOK.SetCaption("OK");
//       btmOK.Move(120, 600, 1200, 360);
//     }
//     void Form_Load() override { ... }
//     void Form_Unload(int16_t& cancel) override { ... }
//    private:
//     void btmOK_Click() { Hide(); }
//   };
//
// Life cycle, as in VB:
// - Load() (or the first use of any property or control of the form) applies the design, gives
//   the form a new hWnd and runs Form_Load.
// - Show(vbModal) loads, shows, activates and then waits in the modal loop of the person seam
//   (forms_person.h) until the form is hidden or unloaded. Show(vbModeless) returns at once.
// - Hide() hides the form and ends its modal display; the form stays loaded.
// - Unload() ends an in-place edit in progress (FinishEditing), so that its events find the form
//   whole, then runs Form_QueryUnload and Form_Unload (either may cancel), hides the form, ends its
//   modal display and returns the form and its controls to their design values. The object stays
//   usable: its next use loads it again. The close box (CloseBox(), or the window's own) unloads
//   with the unload mode vbFormControlMenu.
// - Form_Activate runs each time the form becomes the active form of the add-in; Form_Deactivate
//   when another of its forms becomes active.
//
// The controls: intrinsic.h (TextBox, Label, CommandButton, CheckBox, OptionButton, ComboBox,
// ListBox, VScrollBar, Frame), menu.h (menus and popup menus), panels.h (SizingPanel, TabPanel,
// DropDownButton), outline_grid.h (OutlineGrid) and rich_text_box.h (RichTextBox). Everything
// that waits for a person (a modal show, a popup menu, the common dialogs) goes through
// forms_person.h; tests install ScriptedFormsPerson, programs QtPerson (qt_person.h).
//
// Controls raise their events synchronously: a value set from code raises the same Click or
// Change as the user's action, and setting a value the control already holds raises nothing.
// Focus moves with LostFocus of the old control before GotFocus of the new one; SetFocus inside a
// focus event is carried out after the move in progress, in order. Design() raises no events.
// A failure that leaves a handler run by the user's action (a click, typing) is shown as the VB
// runtime shows an unhandled error; from code, it reaches the caller.
//
// The constructor only wires events: using a control or a property there would load the form.

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/font.h"

namespace forms {

class Menu;

enum FormShow : int { vbModeless = 0, vbModal = 1 };
enum WindowStateConstants : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum FormBorderStyle : int {
  vbBSNone = 0,
  vbFixedSingle = 1,
  vbSizable = 2,
  vbFixedDialog = 3,
  vbFixedToolWindow = 4,
  vbSizableToolWindow = 5
};
enum ScaleModeConstants : int {
  vbUser = 0,
  vbTwips = 1,
  vbPoints = 2,
  vbPixels = 3,
  vbCharacters = 4,
  vbInches = 5,
  vbMillimeters = 6,
  vbCentimeters = 7,
  vbHimetric = 8
};
enum QueryUnloadConstants : int {
  vbFormControlMenu = 0,
  vbFormCode = 1,
  vbAppWindows = 2,
  vbAppTaskManager = 3,
  vbFormMDIForm = 4
};
enum MousePointerConstants : int16_t { vbDefault = 0, vbHourglass = 11 };
enum StartUpPositionConstants : int {
  vbStartUpManual = 0,
  vbStartUpOwner = 1,
  vbStartUpScreen = 2,
  vbStartUpWindowsDefault = 3
};

class FormWindow;

class Form : public Container {
 public:
  explicit Form(std::string name);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }

  // Life cycle (see the header comment).
  void Load();
  void Show(int modal = vbModeless, Form* owner = nullptr);
  void Hide();
  // Makes the form the active form (error 5 when it is hidden or disabled).
  void SetFocus();
  void Unload();
  // The window's close box, as the user clicks it.
  void CloseBox();
  bool IsLoaded() const { return loaded_; }
  bool IsModal() const { return modal_; }
  // Ends the in-place edit in progress in any of the form's controls, keeping what was typed:
  // a command that a click starts, and the unload, find the edit done.
  void FinishEditing();

  // Properties.
  const std::string& Caption();
  void SetCaption(const std::string& v);
  const std::string& Tag();
  void SetTag(const std::string& v);
  int BorderStyle();
  void SetBorderStyle(int v);
  bool MinButton();
  void SetMinButton(bool v);
  bool MaxButton();
  void SetMaxButton(bool v);
  bool ControlBox();
  void SetControlBox(bool v);
  int StartUpPosition();
  void SetStartUpPosition(int v);
  bool Visible();
  void SetVisible(bool v);
  bool Enabled();
  void SetEnabled(bool v);
  int WindowState();
  void SetWindowState(int v);
  // Outer size and place, in twips.
  int32_t Left();
  int32_t Top();
  int32_t Width();
  int32_t Height();
  void SetLeft(int32_t v);
  void SetTop(int32_t v);
  void SetWidth(int32_t v);
  void SetHeight(int32_t v);
  void Move(int32_t left, int32_t top, int32_t width, int32_t height);
  // Client area, in the units of ScaleMode.
  double ScaleWidth();
  double ScaleHeight();
  // Design helper: the client area in twips (the form's outer size follows).
  void SetClientSize(int32_t widthTwips, int32_t heightTwips);
  int ScaleMode();
  void SetScaleMode(int v);
  // Unit conversion between scale modes; VB's defaults convert from himetric to the form's mode.
  double ScaleX(double value, int fromScale = vbHimetric, int toScale = -1);
  double ScaleY(double value, int fromScale = vbHimetric, int toScale = -1);
  StdFont& Font();
  void SetFont(const StdFont& f);
  // The pointer over the form's window: vbDefault or vbHourglass.
  int16_t MousePointer();
  void SetMousePointer(int16_t v);
  int32_t hWnd();
  Control* ActiveControl() const { return activeControl_; }
  // The form's controls in the order they were declared (VB's Controls collection).
  const std::vector<Control*>& Controls() const { return controls_; }
  // Shows a popup menu at the pointer; the chosen item's Click runs before this returns.
  void PopupMenu(Menu& menu);
  void Refresh();

  // Container.
  QWidget* ClientWidget() override;
  Form* OwnerForm() override { return this; }

  // The Qt window behind the form (for screenshots and the host).
  QWidget* Window() const;
  // The form as the document of another window (a tool window in the IDE's dock): loads it and
  // answers its window as a plain child widget, at the form's size. From then on the form takes
  // the size its container gives it: each resize raises Form_Resize, and ScaleWidth and
  // ScaleHeight measure the widget.
  QWidget* DocumentWidget();
  // The form whose handle this is, while it is loaded; nullptr otherwise.
  static Form* FromHwnd(int32_t hwnd);
  // The add-in's active form, or nullptr.
  static Form* ActiveForm();
  // The window that owns every form shown modeless without an owner form, as the IDE's main
  // window owns the add-in's windows: the host sets its main window (none at first). A form
  // shown modeless with an owner is the owner's tool window: it stays above its owner, moves
  // and is minimised on its own or with it, and the owner's activation does not hide it.
  static void SetMainWindow(QWidget* window);

  // For the person seam: ends the modal display (called by Hide and Unload).
  void SetModalEnd(std::function<void()> f) { modalEnd_ = std::move(f); }

  // The normal (restored) rectangle in pixels and the show state, for window placements.
  struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  PixelRect NormalRect();
  void SetNormalRect(const PixelRect& r);

 protected:
  // Design-time values; runs at every load, before Form_Load, without raising events.
  virtual void Design() {}
  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Resize() {}
  virtual void Form_QueryUnload(int16_t& /*cancel*/, int16_t /*unloadMode*/) {}
  virtual void Form_Unload(int16_t& /*cancel*/) {}

 private:
  friend class Control;
  friend class FormWindow;
  void Touch();
  void Register(Control* c);
  void Unregister(Control* c);
  void MoveFocus(Control* to);
  bool EventsLive() const { return loaded_ && !designing_; }
  bool UnloadWith(int16_t mode);
  void ApplyWindowFlags();
  void ApplyOwner();
  void ApplyShowState();
  void BecomeActive();
  void LeaveActive();
  void WindowResized();
  void ResetDesign();

  std::string name_;
  std::unique_ptr<FormWindow> window_;
  std::vector<Control*> controls_;
  bool loaded_ = false, loading_ = false, designing_ = false, unloading_ = false;
  bool modal_ = false, visible_ = false, enabled_ = true, document_ = false;
  std::string caption_, tag_;
  int borderStyle_ = vbSizable;
  bool minButton_ = true, maxButton_ = true, controlBox_ = true;
  int startUpPosition_ = vbStartUpWindowsDefault;
  int windowState_ = vbNormal;
  int scaleMode_ = vbTwips;
  int16_t mousePointer_ = vbDefault;
  PixelRect normal_{0, 0, 320, 240};
  StdFont font_;
  int32_t hwnd_ = 0;
  Control* activeControl_ = nullptr;
  std::deque<Control*> focusQueue_;
  bool inFocusMove_ = false;
  std::function<void()> modalEnd_;
  bool placedOnce_ = false;
  // The window that owns the shown form (its transient parent), and whether it was given to the
  // window system, to be taken back when the form is next shown without one.
  QPointer<QWidget> owner_;
  bool ownerApplied_ = false;
};

// Creates a form object, as VB's "New frmX" does; the form loads on first use.
template <class F, class... A>
std::unique_ptr<F> New(A&&... args) {
  return std::make_unique<F>(std::forward<A>(args)...);
}

// Converts between VB scale units (twips as the common measure).
double TwipsPerUnit(int scaleMode, bool horizontal);

}  // namespace forms
