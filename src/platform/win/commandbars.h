#pragma once

// Office-style command bars, as the IDE hands them to an add-in.
//
// How it is used:
//   - The IDE object model owns one `CommandBars` per IDE (`VBE.CommandBars`); make it with
//     `CommandBars::CreateForIde()`, which also builds the IDE's own "Menu Bar" with its "Project"
//     popup ("Add Form", "Add Module", ... "Add File..."). The host gives those built-in commands
//     their work with `CommandBarControl::OnExecute(...)`, and greys them with `Enabled(false)`.
//   - `VBE.Events.CommandBarEvents(control)` is `win::CommandBarEventsFor(control)`: one click sink
//     object per call; the add-in keeps it and hooks its handler with `OnClick`. A null or deleted
//     control raises an error there, as does `Enabled(...)` on a deleted control.
//   - The add-in builds its bar with `CommandBars::Add(name, position, menuBar, temporary)`, then
//     `bar->Controls()->Add(msoControlButton | msoControlPopup, 1)` and sets Caption, BeginGroup,
//     OnAction, Visible, Style, FaceId, or `PasteFace()` from the clipboard.
//   - The host shows the bars as its toolbars and menus: it reads the model, listens with
//     `CommandBars::Subscribe` for changes, and calls `Execute()` when the person clicks a control
//     (sinks first; a sink may cancel the built-in action).
// Lookups by name or caption ignore letter case and the "&" accelerator marks. Missing items
// raise error 5, as the real collections do.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace win {

// Control types.
enum MsoControlType : int32_t { msoControlButton = 1, msoControlPopup = 10 };
// Bar positions.
enum MsoBarPosition : int32_t {
  msoBarLeft = 0,
  msoBarTop = 1,
  msoBarRight = 2,
  msoBarBottom = 3,
  msoBarFloating = 4,
  msoBarPopup = 5,
  msoBarMenuBar = 6,
};
// Button styles.
enum MsoButtonStyle : int32_t {
  msoButtonAutomatic = 0,
  msoButtonIcon = 1,
  msoButtonCaption = 2,
  msoButtonIconAndCaption = 3,
};

class CommandBar;
class CommandBarControl;
class CommandBarControls;
class CommandBarEvents;
class CommandBars;

// A picture pasted onto a button: the packed DIB ("Toolbar Button Face", or CF_DIB when that is
// all the clipboard held) and the one-bit mask ("Toolbar Button Mask"; empty when none).
struct ButtonFace {
  std::string dib;
  std::string mask;
  bool empty() const { return dib.empty(); }
};

// A button (type 1) or a popup (type 10) of a bar or of a popup.
class CommandBarControl : public vb::Object,
                          public std::enable_shared_from_this<CommandBarControl> {
 public:
  CommandBarControl(int32_t type, int32_t id);

  int32_t Type() const { return type_; }
  int32_t Id() const { return id_; }
  // 1-based place among its siblings; raises when deleted.
  int32_t Index() const;

  const std::string& Caption() const;
  void Caption(const std::string& v);
  bool BeginGroup() const;
  void BeginGroup(bool v);
  const std::string& OnAction() const;
  void OnAction(const std::string& v);
  const std::string& Tag() const;
  void Tag(const std::string& v);
  bool Visible() const;
  void Visible(bool v);
  bool Enabled() const;
  void Enabled(bool v);
  // Buttons only (a popup raises error 438).
  int32_t Style() const;
  void Style(int32_t v);
  int32_t FaceId() const;
  void FaceId(int32_t v);
  // Takes the picture on the clipboard as the button's face: "Toolbar Button Face" with
  // "Toolbar Button Mask", or a plain CF_DIB. Raises when the clipboard holds no picture.
  void PasteFace();
  const ButtonFace& Face() const { return face_; }

  // Popups only: the controls of the popup (a button raises error 438).
  std::shared_ptr<CommandBarControls> Controls();

  // Runs the control as a click does: every live click sink first, then, unless a sink set
  // CancelDefault, the built-in action. Raises on a deleted or disabled control.
  void Execute();
  // Removes the control (and a popup's own controls) from its parent.
  void Delete();

  bool Deleted() const { return deleted_; }
  // The bar the control sits on (through any popups); null once deleted.
  std::shared_ptr<CommandBar> Bar() const;
  // The popup that holds the control; null for a control directly on a bar.
  std::shared_ptr<CommandBarControl> ParentPopup() const;

  // Host side: the work of a built-in command (the IDE's own menu items).
  void OnExecute(std::function<void()> action) { builtIn_ = std::move(action); }

  // vb::Object: late-bound reads by property name ("Caption", "OnAction", "Tag", "Enabled",
  // "Visible", "BeginGroup", "FaceId", "Style", "Type", "Id").
  vb::Variant Property(const std::string& name) const;

 private:
  friend class CommandBar;
  friend class CommandBarControls;
  friend class CommandBarEvents;
  friend std::shared_ptr<CommandBarEvents> CommandBarEventsFor(
      const std::shared_ptr<CommandBarControl>&);
  void CheckAlive() const;
  void Changed();
  void MarkDeleted();

  int32_t type_;
  int32_t id_;
  std::string caption_, onAction_, tag_;
  bool beginGroup_ = false, visible_ = true, enabled_ = true, deleted_ = false;
  int32_t style_ = msoButtonAutomatic;
  int32_t faceId_ = 0;
  ButtonFace face_;
  std::shared_ptr<CommandBarControls> children_;  // popups only
  std::weak_ptr<CommandBarControls> owner_;
  std::function<void()> builtIn_;
  std::vector<std::weak_ptr<CommandBarEvents>> sinks_;
};

// The controls of a bar or of a popup, 1-based.
class CommandBarControls : public std::enable_shared_from_this<CommandBarControls> {
 public:
  // Type 1 or 10 (anything else raises error 5). `before` is the 1-based place to insert at,
  // 0 (omitted) for the end. `id` 1 is a custom control.
  std::shared_ptr<CommandBarControl> Add(int32_t type = msoControlButton, int32_t id = 1,
                                         int32_t before = 0);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // By 1-based index, or by caption; raises error 5 when there is no such control.
  std::shared_ptr<CommandBarControl> Item(int32_t index) const;
  std::shared_ptr<CommandBarControl> Item(const std::string& caption) const;
  // By caption; null when missing.
  std::shared_ptr<CommandBarControl> Find(const std::string& caption) const;
  const std::vector<std::shared_ptr<CommandBarControl>>& All() const { return items_; }

  std::shared_ptr<CommandBar> Bar() const { return bar_.lock(); }
  std::shared_ptr<CommandBarControl> Popup() const { return popup_.lock(); }

 private:
  friend class CommandBar;
  friend class CommandBarControl;
  void Remove(const CommandBarControl* c);

  std::vector<std::shared_ptr<CommandBarControl>> items_;
  std::weak_ptr<CommandBar> bar_;
  std::weak_ptr<CommandBarControl> popup_;  // set for a popup's controls
};

// A toolbar or menu bar.
class CommandBar : public vb::Object, public std::enable_shared_from_this<CommandBar> {
 public:
  CommandBar(std::string name, bool builtIn, bool temporary, bool menuBar);

  const std::string& Name() const { return name_; }
  bool BuiltIn() const { return builtIn_; }
  bool Temporary() const { return temporary_; }
  bool IsMenuBar() const { return menuBar_; }

  bool Visible() const;
  void Visible(bool v);
  int32_t Position() const;
  void Position(int32_t v);  // 0..6; anything else raises error 5
  int32_t Top() const;
  void Top(int32_t v);
  int32_t Left() const;
  void Left(int32_t v);

  std::shared_ptr<CommandBarControls> Controls();
  // Removes the bar and all its controls from the IDE; a built-in bar raises.
  void Delete();
  bool Deleted() const { return deleted_; }

  std::shared_ptr<CommandBars> Parent() const { return parent_.lock(); }

 private:
  friend class CommandBars;
  friend class CommandBarControl;
  void CheckAlive() const;
  void Changed(const CommandBarControl* control);

  std::string name_;
  bool builtIn_, temporary_, menuBar_;
  bool visible_ = false, deleted_ = false;
  int32_t position_ = msoBarFloating;
  int32_t top_ = 0, left_ = 0;
  std::shared_ptr<CommandBarControls> controls_;
  std::weak_ptr<CommandBars> parent_;
};

// What changed, for the host that shows the bars.
struct CommandBarChange {
  enum Kind { BarAdded, BarChanged, BarDeleted, ControlAdded, ControlChanged, ControlDeleted };
  Kind kind;
  const CommandBar* bar;             // null for a control not (or no longer) on a bar
  const CommandBarControl* control;  // null for bar changes
};

// All bars of the IDE.
class CommandBars : public std::enable_shared_from_this<CommandBars> {
 public:
  // An empty set of bars.
  static std::shared_ptr<CommandBars> Create();
  // The IDE's bars: "Menu Bar" (File, Edit, View, Project, Format, Debug, Run, Tools, Add-Ins,
  // Window, Help) with the Project menu's Add commands, and the "Standard" toolbar.
  static std::shared_ptr<CommandBars> CreateForIde();

  // A new bar; a name that is taken raises error 5. `position` defaults to floating.
  std::shared_ptr<CommandBar> Add(const std::string& name, int32_t position = msoBarFloating,
                                  bool menuBar = false, bool temporary = false);
  int32_t Count() const { return static_cast<int32_t>(bars_.size()); }
  // By 1-based index or by name; raises error 5 when missing.
  std::shared_ptr<CommandBar> Item(int32_t index) const;
  std::shared_ptr<CommandBar> Item(const std::string& name) const;
  // By name; null when missing.
  std::shared_ptr<CommandBar> Find(const std::string& name) const;
  const std::vector<std::shared_ptr<CommandBar>>& All() const { return bars_; }

  // The IDE closing: temporary bars go.
  void DropTemporary();

  // Change notifications for the host; the answer is a ticket for Unsubscribe.
  int Subscribe(std::function<void(const CommandBarChange&)> listener);
  void Unsubscribe(int ticket);

 private:
  friend class CommandBar;
  friend class CommandBarControl;
  friend class CommandBarControls;
  void Notify(const CommandBarChange& change);
  void Remove(const CommandBar* bar);

  std::vector<std::shared_ptr<CommandBar>> bars_;
  std::vector<std::pair<int, std::function<void(const CommandBarChange&)>>> listeners_;
  int nextTicket_ = 1;
};

// The click sink of one control (the IDE's CommandBarEvents object).
class CommandBarEvents {
 public:
  using ClickHandler = std::function<void(const std::shared_ptr<CommandBarControl>& control,
                                          bool& handled, bool& cancelDefault)>;
  // The handler of the Click event; replaces an earlier one.
  void OnClick(ClickHandler handler) { handler_ = std::move(handler); }
  std::shared_ptr<CommandBarControl> Control() const { return control_.lock(); }

 private:
  friend class CommandBarControl;
  friend std::shared_ptr<CommandBarEvents> CommandBarEventsFor(
      const std::shared_ptr<CommandBarControl>&);
  std::weak_ptr<CommandBarControl> control_;
  ClickHandler handler_;
};

// `VBE.Events.CommandBarEvents(control)`: a new sink bound to the control; it lives as long as the
// caller keeps it. A null control raises error 91, a deleted one error 5.
std::shared_ptr<CommandBarEvents> CommandBarEventsFor(
    const std::shared_ptr<CommandBarControl>& control);

// The IDE's Project-menu commands that the explorer mirrors, in menu order.
const std::vector<std::string>& IdeProjectAddCommands();

}  // namespace win
