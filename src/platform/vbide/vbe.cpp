// The root object, its windows and its events.

#include <algorithm>
#include <functional>
#include <map>

#include "platform/vb/ansi.h"
#include "platform/vb/names.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"

namespace vbide {

namespace fs = std::filesystem;

// A name is valid only if it passes both tests: its length is at most vb::kMaxNameLength, and
// vb::IsIdentifier accepts it.
bool IsValidName(const std::string& name) {
  return name.size() <= vb::kMaxNameLength && vb::IsIdentifier(name);
}

// Control names follow exactly the same rule as any other name, so a change to IsValidName changes
// both.
bool IsValidControlName(const std::string& name) {
  return IsValidName(name);
}

// Returns the object word for a component type, and an empty string for any type the switch does
// not list, such as a standard module.
const char* ObjectWordOf(vbext_ComponentType type) {
  switch (type) {
    case vbext_ct_VBForm:
      return "Form";
    case vbext_ct_VBMDIForm:
      return "MDIForm";
    case vbext_ct_ClassModule:
      return "Class";
    case vbext_ct_UserControl:
      return "UserControl";
    case vbext_ct_PropPage:
      return "PropertyPage";
    case vbext_ct_DocObject:
      return "UserDocument";
    default:
      return "";
  }
}

// ---------------------------------------------------------------------------------------------
// Windows.

Window::Window(vbext_WindowType type, std::string caption, int32_t hwnd)
    : type_(type), caption_(std::move(caption)), hwnd_(hwnd) {}

// The caption is stored even when there is no native window; the window text is pushed to Windows
// only when hwnd_ is nonzero.
void Window::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (hwnd_) win::SetWindowTextA(hwnd_, caption);
}

void Window::SetVisible(bool visible) {
  // Setting the current state again does nothing and fires no callback. A closed window can still
  // be hidden but can never be shown again.
  if (visible_ == visible || (visible && closed_)) return;
  visible_ = visible;
  if (OnVisibleChanged) OnVisibleChanged(*this);
}

// The document is moved into a local so that it stays alive through Terminate even though doc_ is
// already empty. The callback is cleared first, so visibility changes made during or after
// teardown never reach a terminated document.
void Window::Destroy() {
  std::shared_ptr<vb::Object> doc = std::move(doc_);
  doc_.reset();
  OnVisibleChanged = nullptr;
  if (auto* d = dynamic_cast<ToolWindowDocument*>(doc.get())) d->Terminate();
  if (auto vbe = vbe_.lock()) {
    // shared_from_this requires this window to be owned by a shared_ptr; Remove matches it by
    // pointer.
    if (vbe->Windows()) vbe->Windows()->Remove(shared_from_this());
  }
}

void Window::SetFocus() {
  // A closed window ignores focus. Otherwise it is shown and focused, then made the VBE's active
  // window, which also moves it in the document order and updates the active pane and the selected
  // component.
  if (closed_) return;
  SetVisible(true);
  if (hwnd_) win::SetFocus(hwnd_);
  if (auto vbe = vbe_.lock()) vbe->SetActiveWindow(shared_from_this());
}

void Window::SetShown(const std::shared_ptr<vbide::CodePane>& pane,
                      const std::shared_ptr<VBComponent>& component) {
  // Both are held weakly, so a window never keeps its pane or component alive; Close and the VBE
  // reach them through lock().
  pane_ = pane;
  component_ = component;
}

void Window::Close() {
  // A window that is not a document is only hidden and can be shown again later; only document
  // windows are really closed, and only once.
  if (!IsDocument()) {
    SetVisible(false);
    return;
  }
  if (closed_) return;
  // self keeps the window alive while VBE::ForgetWindow drops it from the window list, which may
  // hold the last owning reference.
  auto self = shared_from_this();
  // Hiding before closed_ is set lets OnVisibleChanged report the change while the window still
  // counts as open.
  SetVisible(false);
  closed_ = true;
  if (auto pane = pane_.lock()) pane->ForgetWindow(*this);
  // Only designer windows are registered with the component's designer, so only they are removed
  // from it.
  if (auto c = component_.lock(); c && type_ == vbext_wt_Designer) {
    if (auto d = c->Designer()) d->ForgetWindow(*this);
  }
  if (auto vbe = vbe_.lock()) vbe->ForgetWindow(self);
  const int32_t hwnd = hwnd_;
  // hwnd_ is zeroed before DestroyWindow, so any code that runs during destruction sees a window
  // with no native handle and cannot destroy it twice.
  hwnd_ = 0;
  if (hwnd) win::DestroyWindow(hwnd);
}

std::shared_ptr<Window> Windows::Item(int32_t index) const {
  // Indexes are 1-based: with 3 windows, Item(3) returns items_[2], while Item(0) or Item(4)
  // raises subscript out of range.
  if (index < 1 || index > Count()) vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
  return items_[static_cast<size_t>(index) - 1];
}

namespace {
std::map<std::string, Windows::DocumentFactory>& ToolWindowClasses() {
  // A function-local static, so the registry is shared by every Windows instance and is built on
  // first use. Keys are lower-cased ProgIDs.
  static std::map<std::string, Windows::DocumentFactory> classes;
  return classes;
}
}  // namespace

void Windows::RegisterToolWindowClass(const std::string& progId, DocumentFactory factory) {
  // Because keys are lower-cased, "My.View" and "my.view" name the same class; registering a class
  // again replaces its factory.
  ToolWindowClasses()[vb::AnsiLCase(progId)] = std::move(factory);
}

void Windows::UnregisterToolWindowClass(const std::string& progId) {
  // Unregistering a ProgID that was never registered does nothing.
  ToolWindowClasses().erase(vb::AnsiLCase(progId));
}

// The add-in instance is ignored. The document comes from the registered factory, and the native
// DockingView window is parented to the IDE's main window, or to no window when the VBE is gone.
std::shared_ptr<Window> Windows::CreateToolWindow(const std::shared_ptr<vb::Object>& /*addInInst*/,
                                                  const std::string& progId,
                                                  const std::string& caption,
                                                  const std::string& guidPosition,
                                                  std::shared_ptr<vb::Object>& docObj) {
  // An empty caption or an empty position GUID raises error 5 before anything is created.
  if (caption.empty() || guidPosition.empty())
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "A tool window needs a caption and a GUID");
  auto it = ToolWindowClasses().find(vb::AnsiLCase(progId));
  // An unregistered ProgID, or one registered with an empty factory, raises error 429.
  if (it == ToolWindowClasses().end() || !it->second)
    vb::Raise(429, "VBIDE", "ActiveX component can't create object: " + progId);
  std::shared_ptr<vb::Object> doc = it->second();
  auto vbe = vbe_.lock();
  int32_t parent = vbe ? vbe->MainWindow()->HWnd() : 0;
  auto w = std::make_shared<Window>(vbext_wt_ToolWindow, caption,
                                    win::CreateWindowExA(0, "DockingView", caption, parent));
  w->SetDocObject(doc);
  w->SetGuidPosition(guidPosition);
  // The document hears of every change of the window's visibility.
  w->OnVisibleChanged = [doc = std::weak_ptr<vb::Object>(doc)](Window& window) {
    auto d = doc.lock();
    if (auto* view = dynamic_cast<ToolWindowDocument*>(d.get()))
      view->VisibleChanged(window.Visible());
  };
  if (vbe) w->SetVBE(vbe);
  items_.push_back(w);
  // docObj is written only after every step above has succeeded, so a call that raises leaves the
  // caller's variable untouched.
  docObj = doc;
  return w;
}

void Windows::Remove(std::shared_ptr<Window> w) {
  // Removes every entry equal to w by pointer; removing a window that is not listed does nothing.
  items_.erase(std::remove(items_.begin(), items_.end(), w), items_.end());
}

// ---------------------------------------------------------------------------------------------
// Events.

std::shared_ptr<win::CommandBarEvents> Events::CommandBarEvents(
    const std::shared_ptr<win::CommandBarControl>& control) {
  // A null control raises object-not-set instead of being passed on to the command bar layer.
  if (!control) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  return win::CommandBarEventsFor(control);
}

std::shared_ptr<vbide::VBProjectsEvents> Events::VBProjectsEvents() {
  // Each call makes a new sink, and the list keeps only a weak reference to it. The sink hears
  // events only while the caller holds the returned pointer.
  auto s = std::make_shared<vbide::VBProjectsEvents>();
  projectSinks_.push_back(s);
  return s;
}

std::shared_ptr<vbide::VBComponentsEvents> Events::VBComponentsEvents(
    const std::shared_ptr<VBProject>& project) {
  auto s = std::make_shared<vbide::VBComponentsEvents>();
  s->project = project;
  // A null project binds the sink to components of every project.
  s->allProjects = project == nullptr;
  componentSinks_.push_back(s);
  return s;
}

std::shared_ptr<vbide::VBControlsEvents> Events::VBControlsEvents(
    const std::shared_ptr<VBProject>& project, const std::shared_ptr<VBForm>& designer) {
  auto s = std::make_shared<vbide::VBControlsEvents>();
  s->project = project;
  s->allProjects = project == nullptr;
  s->designer = designer;
  // The project filter and the designer filter are independent: a null project means all projects,
  // and a null designer means all designers.
  s->allDesigners = designer == nullptr;
  controlSinks_.push_back(s);
  return s;
}

// The sinks still held by someone, in binding order; released ones are dropped.
template <class Sink>
std::vector<std::shared_ptr<Sink>> Events::Live(std::vector<std::weak_ptr<Sink>>& sinks) {
  std::vector<std::shared_ptr<Sink>> out;
  // A single pass drops expired sinks in place and collects strong references to the live ones,
  // keeping binding order. The strong references keep each sink alive for the whole dispatch, even
  // if a handler drops the caller's own reference.
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                             [&](const std::weak_ptr<Sink>& w) {
                               auto s = w.lock();
                               if (!s) return true;
                               out.push_back(std::move(s));
                               return false;
                             }),
              sinks.end());
  return out;
}

std::vector<std::shared_ptr<vbide::VBComponentsEvents>> Events::ComponentSinks(
    const std::shared_ptr<VBComponent>& c) {
  auto all = Live(componentSinks_);
  // A sink passes if it is bound to all projects or if its bound project is the component's
  // project; a null component is treated as having a null project.
  auto project = c ? c->Project() : nullptr;
  std::erase_if(all, [&](const std::shared_ptr<vbide::VBComponentsEvents>& s) {
    return !s->allProjects && s->project.lock() != project;
  });
  return all;
}

std::vector<std::shared_ptr<vbide::VBControlsEvents>> Events::ControlSinks(
    const std::shared_ptr<VBControl>& c) {
  auto all = Live(controlSinks_);
  // The chain runs control, form, the form's component, then the project. A null link leaves every
  // later value null.
  auto form = c ? c->Form() : nullptr;
  auto component = form ? form->Parent() : nullptr;
  auto project = component ? component->Project() : nullptr;
  std::erase_if(all, [&](const std::shared_ptr<vbide::VBControlsEvents>& s) {
    // A sink must pass both tests: the project filter first, then the designer filter, which
    // compares against the control's form.
    if (!s->allProjects && s->project.lock() != project) return true;
    return !s->allDesigners && s->designer.lock() != form;
  });
  return all;
}

void Events::RaiseProjectAdded(const std::shared_ptr<VBProject>& p) {
  // Each Raise method below follows the same pattern: every live sink that passes the filter is
  // called in binding order, and a sink whose handler is empty is skipped.
  for (auto& s : Live(projectSinks_))
    if (s->ItemAdded) s->ItemAdded(p);
}
void Events::RaiseProjectRemoved(const std::shared_ptr<VBProject>& p) {
  for (auto& s : Live(projectSinks_))
    if (s->ItemRemoved) s->ItemRemoved(p);
}
void Events::RaiseProjectRenamed(const std::shared_ptr<VBProject>& p, const std::string& old) {
  for (auto& s : Live(projectSinks_))
    if (s->ItemRenamed) s->ItemRenamed(p, old);
}
void Events::RaiseProjectActivated(const std::shared_ptr<VBProject>& p) {
  for (auto& s : Live(projectSinks_))
    if (s->ItemActivated) s->ItemActivated(p);
}
void Events::RaiseComponentAdded(const std::shared_ptr<VBComponent>& c) {
  // Component events go only to sinks bound to all projects or to this component's project.
  for (auto& s : ComponentSinks(c))
    if (s->ItemAdded) s->ItemAdded(c);
}
void Events::RaiseComponentRemoved(const std::shared_ptr<VBComponent>& c) {
  for (auto& s : ComponentSinks(c))
    if (s->ItemRemoved) s->ItemRemoved(c);
}
void Events::RaiseComponentRenamed(const std::shared_ptr<VBComponent>& c, const std::string& old) {
  for (auto& s : ComponentSinks(c))
    if (s->ItemRenamed) s->ItemRenamed(c, old);
}
void Events::RaiseComponentSelected(const std::shared_ptr<VBComponent>& c) {
  for (auto& s : ComponentSinks(c))
    if (s->ItemSelected) s->ItemSelected(c);
}
void Events::RaiseComponentActivated(const std::shared_ptr<VBComponent>& c) {
  for (auto& s : ComponentSinks(c))
    if (s->ItemActivated) s->ItemActivated(c);
}
void Events::RaiseControlAdded(const std::shared_ptr<VBControl>& c) {
  // Control events are filtered by project and by designer, as ControlSinks decides.
  for (auto& s : ControlSinks(c))
    if (s->ItemAdded) s->ItemAdded(c);
}
void Events::RaiseControlRemoved(const std::shared_ptr<VBControl>& c) {
  for (auto& s : ControlSinks(c))
    if (s->ItemRemoved) s->ItemRemoved(c);
}
void Events::RaiseControlRenamed(const std::shared_ptr<VBControl>& c, const std::string& old,
                                 int32_t oldIndex) {
  for (auto& s : ControlSinks(c))
    if (s->ItemRenamed) s->ItemRenamed(c, old, oldIndex);
}

// ---------------------------------------------------------------------------------------------
// VBE.

std::shared_ptr<VBE> VBE::Create() {
  // The collections are given the VBE's shared_ptr when they are built, so the VBE must already be
  // owned by a shared_ptr. That is why construction goes through Create.
  std::shared_ptr<VBE> v(new VBE());
  v->projects_ = std::make_shared<vbide::VBProjects>(v);
  v->windows_ = std::make_shared<vbide::Windows>(v);
  v->events_ = std::make_shared<vbide::Events>();
  v->commandBars_ = win::CommandBars::CreateForIde();
  const std::string caption = "Project1 - Microsoft Visual Basic [design]";
  win::IdeWindows ide = win::CreateIdeWindows(caption);
  v->mdiClient_ = ide.mdiClient;
  v->mainWindow_ = std::make_shared<Window>(vbext_wt_MainWindow, caption, ide.main);
  v->mainWindow_->SetVBE(v);
  // Only the main window is made visible here; the Properties window keeps its initial visibility.
  // The window list starts with the main window at index 1 and Properties at index 2.
  v->mainWindow_->SetVisible(true);
  v->windows_->Add(v->mainWindow_);
  auto props = std::make_shared<Window>(vbext_wt_PropertyWindow, "Properties", ide.properties);
  props->SetVBE(v);
  v->windows_->Add(props);
  return v;
}

VBE::~VBE() {
  // The IDE's windows go with it: the main window takes the MDI client, the Properties window and
  // every code, designer and tool window below them out of the window table.
  if (mainWindow_ && mainWindow_->HWnd()) win::DestroyWindow(mainWindow_->HWnd());
}

std::shared_ptr<VBProject> VBE::ActiveVBProject() const {
  // active_ is weak, so being active never keeps a project alive; a released project reads as no
  // active project.
  if (auto p = active_.lock()) return p;
  return nullptr;
}

void VBE::SetActiveVBProject(const std::shared_ptr<VBProject>& p) {
  // Setting the current project again returns early, so ProjectActivated is not raised twice.
  if (active_.lock() == p) return;
  active_ = p;
  // The selected component is always one of the active project's: another project's goes.
  if (auto sel = selected_.lock(); sel && sel->Project() != p) selected_.reset();
  // A null project clears the active project without raising any event.
  if (p) events_->RaiseProjectActivated(p);
}

void VBE::SetActiveCodePane(const std::shared_ptr<vbide::CodePane>& pane) {
  // No check and no event: the caller decides which pane is active.
  activePane_ = pane;
}

void VBE::SetActiveWindow(const std::shared_ptr<Window>& w) {
  activeWindow_ = w;
  if (!w) return;
  // Document windows are kept in most-recent-first order. Activating C in [A, B, C] gives [C, A,
  // B], and dead entries are pruned along the way.
  if (w->IsDocument()) {
    std::erase_if(documentOrder_, [&](const std::weak_ptr<Window>& o) {
      auto open = o.lock();
      return !open || open == w;
    });
    documentOrder_.insert(documentOrder_.begin(), w);
  }
  if (auto pane = w->Pane()) activePane_ = pane;
  // Activating a window that shows a component selects that component, and selecting a component
  // can in turn change the active project.
  if (auto c = w->Component()) SetSelectedVBComponent(c);
}

void VBE::ForgetWindow(const std::shared_ptr<Window>& w) {
  windows_->Remove(w);
  // The closed window leaves both the window list and the document order, and expired entries are
  // pruned too.
  std::erase_if(documentOrder_, [&](const std::weak_ptr<Window>& o) {
    auto open = o.lock();
    return !open || open == w;
  });
  // The active pane is cleared only if it is the pane this window showed.
  if (auto pane = w->Pane(); pane && activePane_.lock() == pane) activePane_.reset();
  // Closing a window that is not the active one changes nothing else.
  if (activeWindow_.lock() != w) return;
  activeWindow_.reset();
  // The MDI client activates the window that was active before the closed one.
  for (const auto& o : documentOrder_) {
    auto next = o.lock();
    if (next && next->Visible()) {
      next->SetFocus();
      return;
    }
  }
}

void VBE::SetSelectedVBComponent(const std::shared_ptr<VBComponent>& c) {
  // same is computed before the assignment, because it decides below whether ComponentSelected is
  // raised.
  const bool same = selected_.lock() == c;
  selected_ = c;
  // Selecting a component makes its project active, even when it was selected already and
  // another project has been made active since.
  if (auto p = c ? c->Project() : nullptr) SetActiveVBProject(p);
  // A null component clears the selection without raising an event.
  if (c && !same) events_->RaiseComponentSelected(c);
}

std::shared_ptr<VBProject> VBE::OpenProject(const fs::path& path) {
  // Uses a default FileFinding; the overload below takes one from the caller.
  FileFinding finding;
  return OpenProject(path, finding);
}

namespace {
bool IsGroupFile(const fs::path& path) {
  // The extension is compared after lower-casing, so "All.VBG" counts as a group file too.
  return vb::AnsiLCase(path.extension().string()) == ".vbg";
}

// The project file a line of a group names, found through the resolver; error 5 for a name that
// holds a control character.
fs::path GroupProjectFile(const fs::path& group, const std::string& ref, PathResolver& resolver) {
  if (HasControlCharacter(ref))
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "the file name holds a control character");
  // A relative reference is resolved from the folder that holds the group file.
  return resolver.ResolveReference(group.parent_path(), ref);
}

// A line of a group that opens no project, as the load errors list it.
std::string GroupLineError(const fs::path& group, int lineNo, const vb::VbError& e) {
  // Produces the group's path, the line number in parentheses, then the error's description, e.g.
  // "<group>(3): <description>".
  return PathForMessage(group) + "(" + std::to_string(lineNo) + "): " + e.Description();
}

// Why a group whose file names no project opens none.
std::string NoProjectNamed(const fs::path& group, std::string_view text) {
  return PathForMessage(group) + (HoldsNoLine(text)
                                      ? "(1): the group file is empty: it names no project"
                                      : "(1): the group file names no project");
}
}  // namespace

std::shared_ptr<VBProject> VBE::OpenProject(const fs::path& path, FileFinding& finding) {
  if (!IsGroupFile(path)) {
    // A file of no project opens nothing, as a group of no project does, and says why.
    try {
      // Only NotAProjectError is turned into a load error; any other error raised while loading
      // propagates to the caller.
      auto p = projects_->AddFromFile(path, finding);
      SetActiveVBProject(p);
      return p;
    } catch (const NotAProjectError& e) {
      loadErrors_.push_back(e.Description());
      return nullptr;
    }
  }
  // A group: VBGROUP 5.0, then StartupProject= and Project= lines.
  fs::path file = fs::absolute(path).lexically_normal();
  std::string text = ReadBytes(file);
  std::shared_ptr<VBProject> startup;
  bool namesProject = false;
  ForEachGroupProject(text, [&](int lineNo, bool isStartup, const std::string& ref) {
    namesProject = true;
    try {
      // Each line is loaded on its own; a line that raises records its error, and the rest of the
      // group still loads.
      auto p = projects_->AddFromFile(GroupProjectFile(file, ref, finding.resolver), finding);
      groupProjects_.push_back(p);
      // The startup is the last StartupProject line that loads, or else the first project that
      // loads. For example, if a.vbp loads and the StartupProject b.vbp fails, a becomes the
      // startup.
      if (isStartup || !startup) startup = p;
    } catch (const vb::VbError& e) {
      loadErrors_.push_back(GroupLineError(file, lineNo, e));
    }
  });
  // A group of no project opens nothing, and a caller must not go on as if it had.
  if (!namesProject) loadErrors_.push_back(NoProjectNamed(file, text));
  groupFile_ = file;
  groupText_ = text;
  // The digest of the text as read is the baseline for spotting changes made by another program
  // and for telling whether a save writes back what was read.
  groupDigest_ = DigestOf(text);
  groupStartup_ = startup;
  // When nothing loads, the group state is still recorded, no project is made active, and null is
  // returned.
  if (startup) SetActiveVBProject(startup);
  return startup;
}

// A dry run: project files are read but no project is added. An empty result means the path would
// open something.
std::vector<std::string> VBE::WhyNoProjectOpens(const fs::path& path) const {
  PathResolver resolver;
  if (!IsGroupFile(path)) {
    try {
      VBProject::ReadProjectFile(path, resolver);
      return {};
    } catch (const NotAProjectError& e) {
      return {e.Description()};
    }
  }
  const fs::path file = fs::absolute(path).lexically_normal();
  const std::string text = ReadBytes(file);
  std::vector<std::string> why;
  bool opens = false, namesProject = false;
  ForEachGroupProject(text, [&](int lineNo, bool, const std::string& ref) {
    namesProject = true;
    // After the first line that reads, later lines are not tried, though they still count as
    // naming a project.
    if (opens) return;
    try {
      VBProject::ReadProjectFile(GroupProjectFile(file, ref, resolver), resolver);
      opens = true;
    } catch (const vb::VbError& e) {
      why.push_back(GroupLineError(file, lineNo, e));
    }
  });
  // Once any line reads, the errors of the lines before it are dropped and the result is empty.
  if (opens) return {};
  if (!namesProject) why.push_back(NoProjectNamed(file, text));
  return why;
}

std::string VBE::GroupTextFor(const fs::path& path) const {
  // Without an open group this raises error 5, and so do GroupFileChangedOutside and SaveGroup,
  // which call it.
  if (groupFile_.empty()) vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "No group is open");
  std::vector<std::shared_ptr<VBProject>> now(projects_->begin(), projects_->end());
  bool same = now.size() == groupProjects_.size();
  for (size_t i = 0; same && i < now.size(); ++i)
    same = groupProjects_[i].lock() == now[i];
  if (same) return groupText_;
  auto startup = groupStartup_.lock();
  if (!startup || std::find(now.begin(), now.end(), startup) == now.end())
    startup = now.empty() ? nullptr : now.front();
  std::string text = "VBGROUP 5.0\r\n";
  // References are written relative to the folder of the target path, so "save as" into another
  // folder rewrites every reference.
  const fs::path dir = fs::absolute(path).lexically_normal().parent_path();
  auto line = [&](const char* key, const VBProject& p) {
    // A project with no file path gets no line.
    if (!p.FilePath().empty())
      text += std::string(key) + "=" + RelativeReference(dir, p.FilePath()) + "\r\n";
  };
  if (startup) line("StartupProject", *startup);
  for (const auto& p : now)
    if (p != startup) line("Project", *p);
  return text;
}

bool VBE::GroupFileChangedOutside(const fs::path& path) const {
  const std::string text = GroupTextFor(path);
  // This is true only when writing back to the file that was read, the text to write differs from
  // what was read, and ChangedSince reports a change on disk: that is, both sides changed.
  return fs::absolute(path).lexically_normal() == groupFile_ && DigestOf(text) != groupDigest_ &&
         ChangedSince(path, groupDigest_, text);
}

void VBE::SaveGroup(const fs::path& path, bool overChange) {
  std::string text = GroupTextFor(path);
  // Passing overChange skips the check and writes over the other program's change.
  if (!overChange && GroupFileChangedOutside(path))
    vb::Raise(vb::err::kPathFileAccessError, "VBIDE",
              "Cannot write '" + PathForMessage(path) +
                  "': another program changed it since it was opened, and the group was changed "
                  "here too");
  // Back where it was read, a group as it was read (or last written) leaves another program's
  // change there, as a project file does; a file already holding its bytes is left alone.
  const bool inPlace = fs::absolute(path).lexically_normal() == groupFile_;
  const size_t digest = DigestOf(text);
  const bool asRead = inPlace && digest == groupDigest_;
  FileBatch batch;
  batch.Add(path, std::move(text), asRead ? FileBatch::kAsRead : FileBatch::kNew,
            asRead ? FileBatch::kWhereRead : FileBatch::kElsewhere);
  batch.Commit();
  // The baseline moves only for the group's own file; saving elsewhere leaves the original file's
  // digest as it was.
  if (inPlace) groupDigest_ = digest;
}

void VBE::CloseProjects() {
  // Removing from the end keeps Item(Count()) valid. Each removal closes that project's windows
  // and raises its events.
  while (projects_->Count() > 0)
    projects_->Remove(projects_->Item(projects_->Count()));
  groupFile_.clear();
  groupText_.clear();
  // With the group state cleared, GroupTextFor and SaveGroup raise until another group is opened.
  groupProjects_.clear();
  groupStartup_.reset();
  loadErrors_.clear();
}

namespace {
// The deepest folder holding every one of the folders.
fs::path CommonRoot(const std::vector<fs::path>& folders) {
  // For example, C:\a\b\x and C:\a\c give C:\a. An empty list gives an empty path, and folders
  // that share no first element give an empty path too.
  fs::path root;
  for (const auto& f : folders) {
    fs::path dir = f.lexically_normal();
    if (root.empty()) {
      root = dir;
      continue;
    }
    auto a = root.begin();
    auto b = dir.begin();
    // Paths are compared element by element rather than character by character, so C:\ab is not
    // taken to be inside C:\a.
    while (a != root.end() && b != dir.end() && *a == *b)
      ++a, ++b;
    if (a == root.end()) continue;  // the root holds this folder already
    fs::path common;
    for (auto k = root.begin(); k != a; ++k)
      common /= *k;
    root = common;
  }
  return root;
}

// The group file, when a group was opened, and every file of the open projects.
std::vector<fs::path> OpenFiles(const VBE& vbe, PathResolver& resolver) {
  std::vector<fs::path> files;
  // The group file comes first, then each project's files in collection order; duplicates are
  // kept.
  if (!vbe.GroupFileName().empty()) files.push_back(vbe.GroupFileName());
  for (const auto& p : *vbe.VBProjects())
    for (const auto& f : p->Files(resolver))
      files.push_back(f);
  return files;
}

// The folder the copy of the open files is laid out from: the deepest one holding every file
// and every folder that a reference to them passes through, so that each reference, kept as it
// is, finds the copy of its file.
fs::path LayoutRoot(const VBE& vbe, const std::vector<fs::path>& files) {
  std::vector<fs::path> folders;
  for (const auto& f : files)
    folders.push_back(f.parent_path());
  for (const auto& p : *vbe.VBProjects())
    for (auto& f : p->FoldersReached())
      folders.push_back(std::move(f));
  if (!vbe.GroupFileName().empty())
    ForEachGroupProject(vbe.GroupText(), [&](int, bool, const std::string& ref) {
      // A reference that reaches no folder yields an empty path and is skipped.
      if (fs::path f = FolderReached(vbe.GroupFileName().parent_path(), ref); !f.empty())
        folders.push_back(std::move(f));
    });
  return CommonRoot(folders);
}
}  // namespace

std::vector<std::pair<fs::path, fs::path>> ProjectFileCopies(const VBE& vbe,
                                                             const fs::path& folder) {
  // Uses a fresh PathResolver for each call.
  PathResolver resolver;
  return ProjectFileCopies(vbe, folder, resolver);
}

std::vector<std::pair<fs::path, fs::path>> ProjectFileCopies(const VBE& vbe, const fs::path& folder,
                                                             PathResolver& resolver) {
  const std::vector<fs::path> files = OpenFiles(vbe, resolver);
  const fs::path root = LayoutRoot(vbe, files);
  // The target is made absolute against the current directory at the time of the call.
  const fs::path target = fs::absolute(folder);
  std::vector<std::pair<fs::path, fs::path>> copies;
  for (const auto& f : files)
    copies.emplace_back(f, target / f.lexically_normal().lexically_relative(root));
  return copies;
}

void WriteProjectFiles(const VBE& vbe, const fs::path& folder) {
  PathResolver resolver;
  WriteProjectFiles(vbe, folder, resolver);
}

namespace {
void WriteProjectFilesInto(const VBE& vbe, const fs::path& folder, PathResolver& resolver,
                           const HeldFolder* held) {
  // The same layout root as ProjectFileCopies, so both agree on where each file lands.
  const fs::path root = LayoutRoot(vbe, OpenFiles(vbe, resolver));
  const fs::path target = fs::absolute(folder);
  // One save: the output folder ends up with every file or with none.
  FileBatch batch;
  for (const auto& p : *vbe.VBProjects())
    p->AddTreeTo(batch, root, target, resolver);
  if (!vbe.GroupFileName().empty())
    batch.Add(target / vbe.GroupFileName().lexically_relative(root), vbe.GroupText());
  // held is null for a plain folder path; when given, the batch commits into that held folder.
  batch.Commit(held);
}
}  // namespace

void WriteProjectFiles(const VBE& vbe, const fs::path& folder, PathResolver& resolver) {
  WriteProjectFilesInto(vbe, folder, resolver, nullptr);
}

void WriteProjectFiles(const VBE& vbe, const HeldFolder& folder, PathResolver& resolver) {
  // Passes the held folder to the batch's commit as well as its path.
  WriteProjectFilesInto(vbe, folder.path, resolver, &folder);
}

// ---------------------------------------------------------------------------------------------
// VBProjects.

std::shared_ptr<VBProject> VBProjects::Item(int32_t index) const {
  // Indexes are 1-based, as in Windows::Item.
  if (index < 1 || index > Count()) vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
  return items_[static_cast<size_t>(index) - 1];
}

std::shared_ptr<VBProject> VBProjects::Item(const std::string& name) const {
  // Names are compared by vb::SameText and the first match wins; no match raises subscript out of
  // range.
  for (const auto& p : items_)
    if (vb::SameText(p->Name(), name)) return p;
  vb::Raise(vb::err::kSubscriptOutOfRange, "VBIDE");
}

std::shared_ptr<VBProject> VBProjects::Item(const vb::Variant& index) const {
  if (index.IsString()) return Item(index.GetString());
  // Numbers are truncated by static_cast, so 2.9 selects project 2. Variants that are neither
  // strings nor numbers raise type mismatch.
  if (index.IsNumber()) return Item(static_cast<int32_t>(index.GetDouble()));
  vb::Raise(vb::err::kTypeMismatch, "VBIDE");
}

void VBProjects::Append(const std::shared_ptr<VBProject>& p) {
  items_.push_back(p);
  auto vbe = vbe_.lock();
  // The first project added while none is active becomes active, so ProjectActivated is raised
  // before ProjectAdded.
  if (vbe && !vbe->ActiveVBProject()) vbe->SetActiveVBProject(p);
  if (vbe) vbe->Events()->RaiseProjectAdded(p);
}

std::shared_ptr<VBProject> VBProjects::Add(vbext_ProjectType type) {
  auto vbe = vbe_.lock();
  auto p = VBProject::Make(vbe, type);
  // Project1, Project2 ...: the first name no open project bears.
  for (int n = 1;; ++n) {
    std::string name = "Project" + std::to_string(n);
    bool taken = std::any_of(items_.begin(), items_.end(),
                             [&](const auto& q) { return vb::SameText(q->Name(), name); });
    if (!taken) {
      p->SetName(name);
      break;
    }
  }
  Append(p);
  return p;
}

std::shared_ptr<VBProject> VBProjects::AddFromFile(const fs::path& path) {
  FileFinding finding;
  return AddFromFile(path, finding);
}

std::shared_ptr<VBProject> VBProjects::AddFromFile(const fs::path& path, FileFinding& finding) {
  auto p = VBProject::Make(vbe_.lock(), vbext_pt_StandardExe);
  // If loading raises, the project is never appended, so no event fires and no project is made
  // active.
  p->LoadFromFile(path, finding);
  Append(p);
  return p;
}

// The project is taken by value so that it stays alive after it is erased from items_. A project
// not in the collection raises error 5.
void VBProjects::Remove(std::shared_ptr<VBProject> project) {
  auto it = std::find(items_.begin(), items_.end(), project);
  if (it == items_.end()) vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE");
  items_.erase(it);
  try {
    // The windows are closed after the project has left the list.
    for (const auto& c : *project->VBComponents())
      c->CloseWindows();
  } catch (const vb::VbError&) {
    // A protected project's components are out of reach; their windows were never opened.
  }
  auto vbe = vbe_.lock();
  if (!vbe) return;
  if (vbe->ActiveVBProject() == project)
    vbe->SetActiveVBProject(items_.empty() ? nullptr : items_.front());
  if (auto sel = vbe->SelectedVBComponent(); sel && sel->Project() == project)
    vbe->SetSelectedVBComponent(nullptr);
  if (auto pane = vbe->ActiveCodePane()) {
    auto m = pane->CodeModule();
    auto c = m ? m->Parent() : nullptr;
    if (c && c->Project() == project) vbe->SetActiveCodePane(nullptr);
  }
  // ProjectRemoved is raised last, after the active project, the selection and the active pane no
  // longer refer to the removed project.
  vbe->Events()->RaiseProjectRemoved(project);
}

}  // namespace vbide
