/*
 * Models command bars in memory. CommandBars owns CommandBar objects, each bar lazily owns a
 * CommandBarControls list, and popup controls lazily own a child list, with weak back-pointers
 * used to climb upward. Property setters go through Changed, which finds the owning bar and sends
 * a CommandBarChange to the CommandBars listeners; adds and deletes send their own kinds. Deleting
 * marks an object and its descendants before unlinking it, and later use raises the "Method 'Item'
 * ... failed" automation error. CommandBarEvents sinks bound to a control run on Execute before
 * its built-in action.
 */
#include "platform/win/commandbars.h"

#include <algorithm>

#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/win/clipboard.h"

namespace win {
namespace {

constexpr int32_t kNotSupported = 438;
constexpr const char* kSource = "Office";

// Caption and name comparison: letter case and "&" accelerator marks do not count.
std::string Key(const std::string& s) {
  std::string k;
  for (char c : s)
    if (c != '&') k.push_back(c);
  // Stripping comes before lower-casing, so "F&ormat" and "Format" both become "format".
  return vb::AnsiLCase(k);
}

// Builds messages such as "Method 'PasteFace' of object '_CommandBarButton' failed" with source
// "Office".
[[noreturn]] void MethodFailed(const char* member, const char* object) {
  vb::Raise(vb::err::kAutomationError, kSource,
            std::string("Method '") + member + "' of object '" + object + "' failed");
}

[[noreturn]] void NotSupported() {
  vb::Raise(kNotSupported, kSource, "Object doesn't support this property or method");
}

}  // namespace

// ---- CommandBarControl ----

CommandBarControl::CommandBarControl(int32_t type, int32_t id) : type_(type), id_(id) {}

// Every accessor calls this first, so a deleted control raises instead of returning stale values.
void CommandBarControl::CheckAlive() const {
  if (deleted_) MethodFailed("Item", "CommandBarControl");
}

// Only a popup's child list has a Popup, so controls directly on a bar give null.
std::shared_ptr<CommandBarControl> CommandBarControl::ParentPopup() const {
  auto owner = owner_.lock();
  return owner ? owner->Popup() : nullptr;
}

// Nested popups reach their bar through the recursion in popup->Bar(). Deleted or orphaned
// controls give null, so they send no notifications.
std::shared_ptr<CommandBar> CommandBarControl::Bar() const {
  if (deleted_) return nullptr;
  auto owner = owner_.lock();
  if (!owner) return nullptr;
  if (auto bar = owner->Bar()) return bar;
  auto popup = owner->Popup();
  return popup ? popup->Bar() : nullptr;
}

void CommandBarControl::Changed() {
  if (auto bar = Bar()) bar->Changed(this);
}

// Gives the 1-based position in the owner's list, or 0 once the owner is gone or the control was
// removed.
int32_t CommandBarControl::Index() const {
  CheckAlive();
  auto owner = owner_.lock();
  if (!owner) return 0;
  for (size_t i = 0; i < owner->items_.size(); ++i)
    if (owner->items_[i].get() == this) return static_cast<int32_t>(i + 1);
  return 0;
}

// Generates a checked getter and a setter that stores the value and then notifies through Changed.
#define ZZ_PROPERTY(Type, Name, field)   \
  Type CommandBarControl::Name() const { \
    CheckAlive();                        \
    return field;                        \
  }                                      \
  void CommandBarControl::Name(Type v) { \
    CheckAlive();                        \
    field = v;                           \
    Changed();                           \
  }

const std::string& CommandBarControl::Caption() const {
  CheckAlive();
  return caption_;
}
void CommandBarControl::Caption(const std::string& v) {
  CheckAlive();
  caption_ = v;
  Changed();
}
const std::string& CommandBarControl::OnAction() const {
  CheckAlive();
  return onAction_;
}
void CommandBarControl::OnAction(const std::string& v) {
  CheckAlive();
  onAction_ = v;
  Changed();
}
const std::string& CommandBarControl::Tag() const {
  CheckAlive();
  return tag_;
}
void CommandBarControl::Tag(const std::string& v) {
  CheckAlive();
  tag_ = v;
  Changed();
}
ZZ_PROPERTY(bool, BeginGroup, beginGroup_)
ZZ_PROPERTY(bool, Visible, visible_)
ZZ_PROPERTY(bool, Enabled, enabled_)
#undef ZZ_PROPERTY

int32_t CommandBarControl::Style() const {
  CheckAlive();
  // Style, FaceId and PasteFace exist only on buttons; popups raise error 438.
  if (type_ != msoControlButton) NotSupported();
  return style_;
}
void CommandBarControl::Style(int32_t v) {
  CheckAlive();
  if (type_ != msoControlButton) NotSupported();
  // Values outside msoButtonAutomatic..msoButtonIconAndCaption raise an invalid procedure call.
  if (v < msoButtonAutomatic || v > msoButtonIconAndCaption)
    vb::Raise(vb::err::kInvalidProcedureCall);
  style_ = v;
  Changed();
}
int32_t CommandBarControl::FaceId() const {
  CheckAlive();
  if (type_ != msoControlButton) NotSupported();
  return faceId_;
}
void CommandBarControl::FaceId(int32_t v) {
  CheckAlive();
  if (type_ != msoControlButton) NotSupported();
  faceId_ = v;
  // Clearing the face here pairs with PasteFace setting faceId_ to 0: whichever was set last wins.
  face_ = ButtonFace{};  // a built-in face replaces a pasted one
  Changed();
}

void CommandBarControl::PasteFace() {
  CheckAlive();
  if (type_ != msoControlButton) NotSupported();
  const uint32_t faceFormat = RegisterClipboardFormatA("Toolbar Button Face");
  const uint32_t maskFormat = RegisterClipboardFormatA("Toolbar Button Mask");
  // Fails when the clipboard is already open elsewhere.
  if (!OpenClipboard(0)) MethodFailed("PasteFace", "_CommandBarButton");
  ButtonFace face;
  // The private face format is preferred over plain CF_DIB; the mask is optional.
  if (auto dib = GetClipboardData(faceFormat)) {
    face.dib = *dib;
  } else if (auto plain = GetClipboardData(CF_DIB)) {
    face.dib = *plain;
  }
  if (auto mask = GetClipboardData(maskFormat)) face.mask = *mask;
  // Closed before the possible raise below, so a failed paste never leaves the clipboard open.
  CloseClipboard();
  if (face.dib.empty()) MethodFailed("PasteFace", "_CommandBarButton");
  face_ = std::move(face);
  faceId_ = 0;
  Changed();
}

std::shared_ptr<CommandBarControls> CommandBarControl::Controls() {
  CheckAlive();
  if (type_ != msoControlPopup) NotSupported();
  // Created on first use; popup_ is weak, so the child list does not keep its popup alive.
  if (!children_) {
    children_ = std::make_shared<CommandBarControls>();
    children_->popup_ = weak_from_this();
  }
  return children_;
}

void CommandBarControl::Execute() {
  if (deleted_ || !enabled_) MethodFailed("Execute", "CommandBarControl");
  // Keeps this control alive if a handler deletes it during the loop.
  auto self = shared_from_this();
  bool cancelDefault = false;
  // Copy first: a handler may bind or drop sinks while it runs.
  auto sinks = sinks_;
  for (auto& weak : sinks) {
    auto sink = weak.lock();
    if (!sink || !sink->handler_) continue;
    // handled is fresh for each sink, but cancelDefault is shared, so any one sink can cancel the
    // built-in action.
    bool handled = false;
    sink->handler_(self, handled, cancelDefault);
  }
  // Prunes sinks whose owners have released them.
  std::erase_if(sinks_, [](const auto& w) { return w.expired(); });
  if (!cancelDefault && builtIn_) builtIn_();
}

void CommandBarControl::MarkDeleted() {
  // Marking recurses through popups, so every descendant also fails CheckAlive and gets a null
  // Bar().
  deleted_ = true;
  if (children_) {
    for (auto& c : children_->items_)
      c->MarkDeleted();
  }
}

void CommandBarControl::Delete() {
  CheckAlive();
  // The bar is found before MarkDeleted because Bar() returns null once deleted_ is set.
  auto bar = Bar();
  auto owner = owner_.lock();
  // Holds a reference while owner->Remove drops what may be the last owning pointer.
  auto self = shared_from_this();
  MarkDeleted();
  if (owner) owner->Remove(this);
  if (bar) {
    if (auto bars = bar->Parent())
      bars->Notify({CommandBarChange::ControlDeleted, bar.get(), this});
  }
}

vb::Variant CommandBarControl::Property(const std::string& name) const {
  CheckAlive();
  // Names are matched through Key, so case and "&" are ignored. On popups, "faceid" and "style"
  // fall through to NotSupported.
  const std::string k = Key(name);
  if (k == "caption") return caption_;
  if (k == "onaction") return onAction_;
  if (k == "tag") return tag_;
  if (k == "enabled") return enabled_;
  if (k == "visible") return visible_;
  if (k == "begingroup") return beginGroup_;
  if (k == "type") return type_;
  if (k == "id") return id_;
  if (k == "faceid" && type_ == msoControlButton) return faceId_;
  if (k == "style" && type_ == msoControlButton) return style_;
  NotSupported();
}

// ---- CommandBarControls ----

std::shared_ptr<CommandBarControl> CommandBarControls::Add(int32_t type, int32_t id,
                                                           int32_t before) {
  // Only buttons and popups can be added.
  if (type != msoControlButton && type != msoControlPopup)
    vb::Raise(vb::err::kInvalidProcedureCall);
  // before 0 appends and 1..Count+1 inserts at that position; with Count 3, before 4 appends and 5
  // raises.
  if (before < 0 || before > Count() + 1) vb::Raise(vb::err::kInvalidProcedureCall);
  if (auto popup = popup_.lock(); popup && popup->Deleted())
    MethodFailed("Add", "CommandBarControls");
  if (auto bar = bar_.lock(); bar && bar->Deleted()) MethodFailed("Add", "CommandBarControls");
  auto c = std::make_shared<CommandBarControl>(type, id);
  // owner_ is set before c->Bar() runs, so the ControlAdded notification can find the bar.
  c->owner_ = weak_from_this();
  if (before == 0)
    items_.push_back(c);
  else
    items_.insert(items_.begin() + (before - 1), c);
  if (auto bar = c->Bar()) {
    if (auto bars = bar->Parent())
      bars->Notify({CommandBarChange::ControlAdded, bar.get(), c.get()});
  }
  return c;
}

std::shared_ptr<CommandBarControl> CommandBarControls::Item(int32_t index) const {
  if (index < 1 || index > Count()) vb::Raise(vb::err::kInvalidProcedureCall);
  return items_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<CommandBarControl> CommandBarControls::Find(const std::string& caption) const {
  const std::string k = Key(caption);
  for (auto& c : items_)
    if (Key(c->caption_) == k) return c;
  return nullptr;
}

std::shared_ptr<CommandBarControl> CommandBarControls::Item(const std::string& caption) const {
  auto c = Find(caption);
  if (!c) vb::Raise(vb::err::kInvalidProcedureCall);
  return c;
}

void CommandBarControls::Remove(const CommandBarControl* c) {
  std::erase_if(items_, [c](const auto& p) { return p.get() == c; });
}

// ---- CommandBar ----

CommandBar::CommandBar(std::string name, bool builtIn, bool temporary, bool menuBar)
    : name_(std::move(name)), builtIn_(builtIn), temporary_(temporary), menuBar_(menuBar) {}

void CommandBar::CheckAlive() const {
  if (deleted_) MethodFailed("Item", "CommandBar");
}

// A null control means a bar-level change.
void CommandBar::Changed(const CommandBarControl* control) {
  if (auto bars = parent_.lock())
    bars->Notify(
        {control ? CommandBarChange::ControlChanged : CommandBarChange::BarChanged, this, control});
}

bool CommandBar::Visible() const {
  CheckAlive();
  return visible_;
}
void CommandBar::Visible(bool v) {
  CheckAlive();
  visible_ = v;
  Changed(nullptr);
}
int32_t CommandBar::Position() const {
  CheckAlive();
  return position_;
}
void CommandBar::Position(int32_t v) {
  CheckAlive();
  if (v < msoBarLeft || v > msoBarMenuBar) vb::Raise(vb::err::kInvalidProcedureCall);
  position_ = v;
  Changed(nullptr);
}
int32_t CommandBar::Top() const {
  CheckAlive();
  return top_;
}
void CommandBar::Top(int32_t v) {
  CheckAlive();
  top_ = v;
  Changed(nullptr);
}
int32_t CommandBar::Left() const {
  CheckAlive();
  return left_;
}
void CommandBar::Left(int32_t v) {
  CheckAlive();
  left_ = v;
  Changed(nullptr);
}

std::shared_ptr<CommandBarControls> CommandBar::Controls() {
  CheckAlive();
  if (!controls_) {
    controls_ = std::make_shared<CommandBarControls>();
    controls_->bar_ = weak_from_this();
  }
  return controls_;
}

void CommandBar::Delete() {
  CheckAlive();
  // Built-in bars cannot be deleted.
  if (builtIn_) MethodFailed("Delete", "CommandBar");
  // Keeps the bar alive while the collection drops its pointer.
  auto self = shared_from_this();
  // Controls are marked so that references callers still hold fail from now on.
  if (controls_)
    for (auto& c : controls_->items_)
      c->MarkDeleted();
  deleted_ = true;
  if (auto bars = parent_.lock()) {
    bars->Remove(this);
    bars->Notify({CommandBarChange::BarDeleted, this, nullptr});
  }
}

// ---- CommandBars ----

std::shared_ptr<CommandBars> CommandBars::Create() {
  return std::make_shared<CommandBars>();
}

const std::vector<std::string>& IdeProjectAddCommands() {
  static const std::vector<std::string> commands = {
      "Add Form",         "Add MDI Form",      "Add Module",           "Add Class Module",
      "Add User Control", "Add Property Page", "Add User Document",    "Add WebClass",
      "Add Data Report",  "Add DHTML Page",    "Add Data Environment", "Add File..."};
  return commands;
}

std::shared_ptr<CommandBars> CommandBars::CreateForIde() {
  auto bars = Create();
  // The arguments are name, builtIn, temporary and menuBar.
  auto menu = std::make_shared<CommandBar>("Menu Bar", true, false, true);
  // Bars are linked directly rather than through Add, so no BarAdded notification is sent.
  menu->parent_ = bars;
  menu->position_ = msoBarTop;
  menu->visible_ = true;
  bars->bars_.push_back(menu);
  for (const char* caption : {"&File", "&Edit", "&View", "&Project", "F&ormat", "&Debug", "&Run",
                              "&Tools", "&Add-Ins", "&Window", "&Help"}) {
    auto popup = menu->Controls()->Add(msoControlPopup, 1);
    popup->Caption(caption);
  }
  // "Project" finds "&Project" because Key drops the accelerator mark.
  auto project = menu->Controls()->Item("Project")->Controls();
  for (const auto& command : IdeProjectAddCommands()) {
    auto item = project->Add(msoControlButton, 1);
    item->Caption(command);
    // Designers a standard project has not got are greyed until the host offers them.
    if (command == "Add WebClass" || command == "Add DHTML Page") item->Enabled(false);
  }
  for (const char* caption :
       {"Remove", "&References...", "Co&mponents...", "Project Properties..."}) {
    auto item = project->Add(msoControlButton, 1);
    item->Caption(caption);
  }
  // "Remove" and "References..." start separated groups; the second matches "&References..."
  // through Key.
  project->Item("Remove")->BeginGroup(true);
  project->Item("References...")->BeginGroup(true);

  auto standard = std::make_shared<CommandBar>("Standard", true, false, false);
  standard->parent_ = bars;
  standard->position_ = msoBarTop;
  standard->visible_ = true;
  standard->top_ = 24;
  bars->bars_.push_back(standard);
  return bars;
}

std::shared_ptr<CommandBar> CommandBars::Add(const std::string& name, int32_t position,
                                             bool menuBar, bool temporary) {
  // Empty names and names that match an existing bar, ignoring case and "&", raise.
  if (name.empty() || Find(name)) vb::Raise(vb::err::kInvalidProcedureCall);
  if (position < msoBarLeft || position > msoBarMenuBar) vb::Raise(vb::err::kInvalidProcedureCall);
  auto bar = std::make_shared<CommandBar>(name, false, temporary, menuBar);
  bar->parent_ = weak_from_this();
  bar->position_ = position;
  // A new floating bar appears below and to the right of the last one, as the host lays it out.
  const int32_t n = static_cast<int32_t>(bars_.size());
  // After the two IDE bars, n is 2 and the new bar sits at 140,140.
  bar->left_ = 100 + 20 * n;
  bar->top_ = 100 + 20 * n;
  bars_.push_back(bar);
  Notify({CommandBarChange::BarAdded, bar.get(), nullptr});
  return bar;
}

std::shared_ptr<CommandBar> CommandBars::Item(int32_t index) const {
  if (index < 1 || index > Count()) vb::Raise(vb::err::kInvalidProcedureCall);
  return bars_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<CommandBar> CommandBars::Find(const std::string& name) const {
  const std::string k = Key(name);
  for (auto& b : bars_)
    if (Key(b->name_) == k) return b;
  return nullptr;
}

std::shared_ptr<CommandBar> CommandBars::Item(const std::string& name) const {
  auto b = Find(name);
  if (!b) vb::Raise(vb::err::kInvalidProcedureCall);
  return b;
}

void CommandBars::DropTemporary() {
  // Iterates a copy because Delete removes each bar from bars_.
  auto copy = bars_;
  for (auto& b : copy)
    if (b->temporary_ && !b->deleted_) b->Delete();
}

int CommandBars::Subscribe(std::function<void(const CommandBarChange&)> listener) {
  listeners_.emplace_back(nextTicket_, std::move(listener));
  // Tickets increase and are never reused; unsubscribing an unknown ticket does nothing.
  return nextTicket_++;
}

void CommandBars::Unsubscribe(int ticket) {
  std::erase_if(listeners_, [ticket](const auto& l) { return l.first == ticket; });
}

void CommandBars::Notify(const CommandBarChange& change) {
  // Iterates a copy so listeners may subscribe or unsubscribe while being notified.
  auto copy = listeners_;
  for (auto& l : copy)
    l.second(change);
}

void CommandBars::Remove(const CommandBar* bar) {
  std::erase_if(bars_, [bar](const auto& p) { return p.get() == bar; });
}

// ---- CommandBarEvents ----

std::shared_ptr<CommandBarEvents> CommandBarEventsFor(
    const std::shared_ptr<CommandBarControl>& control) {
  // A null control raises object-not-set, and a deleted control raises invalid procedure call.
  if (!control) vb::Raise(vb::err::kObjectNotSet);
  if (control->Deleted()) vb::Raise(vb::err::kInvalidProcedureCall);
  auto sink = std::make_shared<CommandBarEvents>();
  sink->control_ = control;
  // The control stores the sink only as a weak reference, so the caller must keep the returned
  // pointer for handlers to run.
  control->sinks_.push_back(sink);
  return sink;
}

}  // namespace win
