#pragma once

// The IDE's extensibility object model (VBE, projects, components, code modules, panes,
// designers and their controls, windows and events), over real VB6 project files.
//
// Opening a project:
//   auto vbe = vbide::VBE::Create();
//   auto project = vbe->OpenProject("/path/to/App.vbp");   // or a .vbg group
//   auto module = project->VBComponents()->Item("Module1")->CodeModule();
//   module->InsertLines(module->CountOfLines() + 1, "Private Sub Foo()\r\nEnd Sub");
//   project->Save();
// Files that fail to load are listed in VBProject::LoadErrors(); the rest of the project loads.
//
// Objects are reference counted (std::shared_ptr); "none" is a null pointer. Failures are
// vb::VbError with the IDE's numbers: 5 bad argument, 9 no such item, 35 no procedure of that
// kind, 91 object not set, 380 invalid name, 457 name already used, 50289 protected project.
// Code text is ANSI bytes, one byte per character; lines count from 1.
// Events fire synchronously, inside the call that causes them.
// VBE::Create also makes the IDE's windows in the win layer (main window, MDI client,
// Properties window); code panes and designers open their windows inside the MDI client when
// first used, and Window::HWnd is the win handle. Releasing the VBE destroys them all.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vb/error.h"
#include "platform/vb/variant.h"
#include "platform/win/commandbars.h"

namespace vbide {

// The registry key (below HKEY_CURRENT_USER) where the IDE keeps its options: TabWidth,
// RequireDeclaration ...
inline constexpr char kIdeOptionsKey[] = "Software\\Microsoft\\VBA\\6.0\\Common";

enum vbext_ProcKind : int32_t {
  vbext_pk_Proc = 0,
  vbext_pk_Let = 1,
  vbext_pk_Set = 2,
  vbext_pk_Get = 3,
};

enum vbext_ComponentType : int32_t {
  vbext_ct_StdModule = 1,
  vbext_ct_ClassModule = 2,
  vbext_ct_MSForm = 3,
  vbext_ct_ResFile = 4,
  vbext_ct_VBForm = 5,
  vbext_ct_VBMDIForm = 6,
  vbext_ct_PropPage = 7,
  vbext_ct_UserControl = 8,
  vbext_ct_DocObject = 9,
  vbext_ct_RelatedDocument = 10,
  vbext_ct_ActiveXDesigner = 11,
};

enum vbext_ProjectProtection : int32_t {
  vbext_pp_none = 0,
  vbext_pp_locked = 1,
};

enum vbext_ProjectType : int32_t {
  vbext_pt_StandardExe = 0,
  vbext_pt_ActiveXExe = 1,
  vbext_pt_ActiveXDll = 2,
  vbext_pt_ActiveXControl = 3,
};

enum vbext_WindowType : int32_t {
  vbext_wt_CodeWindow = 0,
  vbext_wt_Designer = 1,
  vbext_wt_Browser = 2,
  vbext_wt_Immediate = 5,
  vbext_wt_ProjectWindow = 6,
  vbext_wt_PropertyWindow = 7,
  vbext_wt_Toolbox = 10,
  vbext_wt_MainWindow = 12,
  vbext_wt_ToolWindow = 15,
};

enum vbext_CodePaneview : int32_t {
  vbext_cv_ProcedureView = 0,
  vbext_cv_FullModuleView = 1,
};

class VBE;
class VBProjects;
class VBProject;
class VBComponents;
class VBComponent;
class CodeModule;
class CodePane;
class Window;
class Windows;
class Events;
class VBForm;
class VBControls;
class Controls;
class VBControl;
class Properties;
class Property;
class VBProjectsEvents;
class VBComponentsEvents;
class VBControlsEvents;
class ComponentFile;  // the parsed file of a component (vbfile.h)
class FileBatch;      // files written as one save (vbfile.h)
struct HeldFolder;    // a folder a save writes beneath (vbfile.h)
class PathResolver;   // file references found as Windows finds them (vbfile.h)
struct FileFinding;   // how a load finds the files it reads (vbfile.h)
struct ProcIndex;     // the procedure index of a code module (code_text.h)
class LineStore;      // the lines of a code module (code_text.h)

// Raises error 91 (object variable not set) for a null reference, as VB does when a member of
// Nothing is used; otherwise gives the object.
template <class T>
T& Need(const std::shared_ptr<T>& p) {
  if (!p) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  return *p;
}

// ---------------------------------------------------------------------------------------------
// Windows.

class Window : public std::enable_shared_from_this<Window> {
 public:
  // hwnd: the window of the win layer that shows it (0 for none).
  Window(vbext_WindowType type, std::string caption, int32_t hwnd);

  vbext_WindowType Type() const { return type_; }
  const std::string& Caption() const { return caption_; }
  // Also the text of its window in the win layer.
  void SetCaption(const std::string& caption);
  bool Visible() const { return visible_; }
  // A closed code or designer window stays hidden.
  void SetVisible(bool visible);
  // The handle of its window in the win layer (a win::HWND).
  int32_t HWnd() const { return hwnd_; }
  void SetHWnd(int32_t hwnd) { hwnd_ = hwnd; }
  // The document object of a tool window (the object CreateToolWindow made); none otherwise.
  const std::shared_ptr<vb::Object>& DocObject() const { return doc_; }
  void SetDocObject(std::shared_ptr<vb::Object> doc) { doc_ = std::move(doc); }
  // The GUID a tool window was created under; "" otherwise.
  const std::string& GuidPosition() const { return guid_; }
  void SetGuidPosition(const std::string& guid) { guid_ = guid; }
  // A code or designer window closes as the IDE closes it: its window in the win layer is
  // destroyed (the MDI client hears WM_PARENTNOTIFY), it leaves Windows, and neither
  // VBE.ActiveWindow nor VBE.ActiveCodePane names it any more; when it was the active window,
  // the window active before it becomes active again, as the MDI client does. Its pane or
  // designer opens a new window when next shown. Any other window is only hidden.
  void Close();
  bool Closed() const { return closed_; }
  // Makes the window visible, gives it the keyboard focus and makes it VBE.ActiveWindow (a code
  // window's pane becomes VBE.ActiveCodePane, the component of a code or designer window
  // VBE.SelectedVBComponent). Nothing for a closed window.
  void SetFocus();

  // Called whenever Visible changes (the host shows or hides its widget).
  std::function<void(Window&)> OnVisibleChanged;

  void SetVBE(const std::shared_ptr<VBE>& vbe) { vbe_ = vbe; }
  // Internal: what a code window (its pane and component) or a designer window (its component)
  // shows; none for other windows.
  void SetShown(const std::shared_ptr<vbide::CodePane>& pane,
                const std::shared_ptr<VBComponent>& component);
  std::shared_ptr<vbide::CodePane> Pane() const { return pane_.lock(); }
  std::shared_ptr<VBComponent> Component() const { return component_.lock(); }
  // Code and designer windows: the MDI client's children.
  bool IsDocument() const { return type_ == vbext_wt_CodeWindow || type_ == vbext_wt_Designer; }
  // The IDE destroys the window (a tool window when its add-in disconnects): it leaves the
  // IDE's list and its document, told first, is released.
  void Destroy();

 private:
  vbext_WindowType type_;
  std::string caption_;
  bool visible_ = false;
  bool closed_ = false;
  int32_t hwnd_;
  std::shared_ptr<vb::Object> doc_;
  std::string guid_;
  std::weak_ptr<VBE> vbe_;
  std::weak_ptr<vbide::CodePane> pane_;
  std::weak_ptr<VBComponent> component_;
};

class Windows : public std::enable_shared_from_this<Windows> {
 public:
  explicit Windows(const std::shared_ptr<VBE>& vbe) : vbe_(vbe) {}

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // From 1; error 9 outside.
  std::shared_ptr<Window> Item(int32_t index) const;
  // A tool window hosting a new document of the registered class progId (see
  // RegisterToolWindowClass). The document is handed back in docObj. The window starts hidden.
  // An unknown class raises error 429; an empty caption or GUID raises error 5.
  std::shared_ptr<Window> CreateToolWindow(const std::shared_ptr<vb::Object>& addInInst,
                                           const std::string& progId, const std::string& caption,
                                           const std::string& guidPosition,
                                           std::shared_ptr<vb::Object>& docObj);

  // The stand-in for the COM class registry: how a tool window's document is made.
  using DocumentFactory = std::function<std::shared_ptr<vb::Object>()>;
  static void RegisterToolWindowClass(const std::string& progId, DocumentFactory factory);
  static void UnregisterToolWindowClass(const std::string& progId);

  // Adds a window to the list (code panes and designers add theirs when first opened).
  void Add(const std::shared_ptr<Window>& w) { items_.push_back(w); }
  // By value: a caller may pass a reference into this collection, which the removal erases.
  void Remove(std::shared_ptr<Window> w);
  std::vector<std::shared_ptr<Window>>::const_iterator begin() const { return items_.begin(); }
  std::vector<std::shared_ptr<Window>>::const_iterator end() const { return items_.end(); }

 private:
  std::weak_ptr<VBE> vbe_;
  std::vector<std::shared_ptr<Window>> items_;
};

// ---------------------------------------------------------------------------------------------
// Events: sinks that callers hold. A sink stays bound while the caller keeps it; releasing it
// unbinds it. Handlers run inside the call that causes the event.

class VBProjectsEvents {
 public:
  std::function<void(const std::shared_ptr<VBProject>&)> ItemAdded;
  std::function<void(const std::shared_ptr<VBProject>&)> ItemRemoved;
  std::function<void(const std::shared_ptr<VBProject>&, const std::string& oldName)> ItemRenamed;
  std::function<void(const std::shared_ptr<VBProject>&)> ItemActivated;
};

class VBComponentsEvents {
 public:
  std::function<void(const std::shared_ptr<VBComponent>&)> ItemAdded;
  std::function<void(const std::shared_ptr<VBComponent>&)> ItemRemoved;
  std::function<void(const std::shared_ptr<VBComponent>&, const std::string& oldName)> ItemRenamed;
  std::function<void(const std::shared_ptr<VBComponent>&)> ItemSelected;
  std::function<void(const std::shared_ptr<VBComponent>&)> ItemActivated;
  std::function<void(const std::shared_ptr<VBComponent>&)> ItemReloaded;

  // The project whose components this sink hears; none for every project.
  std::weak_ptr<VBProject> project;
  bool allProjects = true;
};

class VBControlsEvents {
 public:
  std::function<void(const std::shared_ptr<VBControl>&)> ItemAdded;
  std::function<void(const std::shared_ptr<VBControl>&)> ItemRemoved;
  std::function<void(const std::shared_ptr<VBControl>&, const std::string& oldName,
                     int32_t oldIndex)>
      ItemRenamed;

  std::weak_ptr<VBProject> project;
  bool allProjects = true;
  std::weak_ptr<VBForm> designer;
  bool allDesigners = true;
};

class Events {
 public:
  Events() = default;

  // The click sink of a command-bar control: a new sink per call, bound while the caller keeps
  // it. Error 91 for a null control, 5 for a deleted one.
  std::shared_ptr<win::CommandBarEvents> CommandBarEvents(
      const std::shared_ptr<win::CommandBarControl>& control);

  std::shared_ptr<vbide::VBProjectsEvents> VBProjectsEvents();
  // project none: the components of every project.
  std::shared_ptr<vbide::VBComponentsEvents> VBComponentsEvents(
      const std::shared_ptr<VBProject>& project = nullptr);
  // project and designer none: the controls of every designer of every project.
  std::shared_ptr<vbide::VBControlsEvents> VBControlsEvents(
      const std::shared_ptr<VBProject>& project = nullptr,
      const std::shared_ptr<VBForm>& designer = nullptr);

  // Raising, for the object model itself.
  void RaiseProjectAdded(const std::shared_ptr<VBProject>& p);
  void RaiseProjectRemoved(const std::shared_ptr<VBProject>& p);
  void RaiseProjectRenamed(const std::shared_ptr<VBProject>& p, const std::string& oldName);
  void RaiseProjectActivated(const std::shared_ptr<VBProject>& p);
  void RaiseComponentAdded(const std::shared_ptr<VBComponent>& c);
  void RaiseComponentRemoved(const std::shared_ptr<VBComponent>& c);
  void RaiseComponentRenamed(const std::shared_ptr<VBComponent>& c, const std::string& oldName);
  void RaiseComponentSelected(const std::shared_ptr<VBComponent>& c);
  void RaiseComponentActivated(const std::shared_ptr<VBComponent>& c);
  void RaiseControlAdded(const std::shared_ptr<VBControl>& c);
  void RaiseControlRemoved(const std::shared_ptr<VBControl>& c);
  void RaiseControlRenamed(const std::shared_ptr<VBControl>& c, const std::string& oldName,
                           int32_t oldIndex);

 private:
  template <class Sink>
  static std::vector<std::shared_ptr<Sink>> Live(std::vector<std::weak_ptr<Sink>>& sinks);
  std::vector<std::shared_ptr<vbide::VBComponentsEvents>> ComponentSinks(
      const std::shared_ptr<VBComponent>& c);
  std::vector<std::shared_ptr<vbide::VBControlsEvents>> ControlSinks(
      const std::shared_ptr<VBControl>& c);

  std::vector<std::weak_ptr<vbide::VBProjectsEvents>> projectSinks_;
  std::vector<std::weak_ptr<vbide::VBComponentsEvents>> componentSinks_;
  std::vector<std::weak_ptr<vbide::VBControlsEvents>> controlSinks_;
};

// ---------------------------------------------------------------------------------------------
// The root object.

class VBE : public std::enable_shared_from_this<VBE> {
 public:
  static std::shared_ptr<VBE> Create();
  ~VBE();

  std::string Version() const { return "6.00"; }
  std::shared_ptr<vbide::VBProjects> VBProjects() const { return projects_; }
  // Loads a .vbp project or a .vbg group (every project of it); answers the project (of a group:
  // its start-up project) and makes it active. A missing or unreadable project file raises
  // error 53 or 75; files of the project that fail to load are listed in its LoadErrors(). A
  // file that holds no project (NotAProjectError) opens nothing: it answers none, and
  // LoadErrors() says why.
  std::shared_ptr<VBProject> OpenProject(const std::filesystem::path& path);
  // The same, every file found through `finding`.
  std::shared_ptr<VBProject> OpenProject(const std::filesystem::path& path, FileFinding& finding);
  // Why OpenProject(path) would open no project, found without opening one or changing what is
  // open: the reasons it would list in LoadErrors(); none when a project would open. A project or
  // group file that cannot be read raises as OpenProject raises.
  std::vector<std::string> WhyNoProjectOpens(const std::filesystem::path& path) const;
  // The group file a group was opened from; "" otherwise.
  const std::filesystem::path& GroupFileName() const { return groupFile_; }
  // Writes the open group file (if one was opened) back; projects are saved with Save(). While
  // the group holds the projects it was opened with, its bytes are written back as read;
  // otherwise it lists the projects open now, the start-up project first. Into the group file it
  // was opened from, bytes as read (or last written) leave another program's change there; a
  // group changed here goes over such a change only when overChange is true, else error 75,
  // nothing written.
  void SaveGroup(const std::filesystem::path& path, bool overChange = false);
  // Whether SaveGroup(path) would write a group changed here over the change another program
  // made to the group file since it was opened or last written.
  bool GroupFileChangedOutside(const std::filesystem::path& path) const;
  // The open group file's bytes, as read.
  const std::string& GroupText() const { return groupText_; }
  // Removes every project (each raising the project-removed event) and forgets the group.
  void CloseProjects();

  std::shared_ptr<VBProject> ActiveVBProject() const;
  // A project that does not hold the selected component leaves no component selected.
  void SetActiveVBProject(const std::shared_ptr<VBProject>& p);
  std::shared_ptr<vbide::CodePane> ActiveCodePane() const { return activePane_.lock(); }
  void SetActiveCodePane(const std::shared_ptr<vbide::CodePane>& pane);
  // The component selected in the project window; none when there is none. It always belongs
  // to the active project.
  std::shared_ptr<VBComponent> SelectedVBComponent() const { return selected_.lock(); }
  // Also makes the component's project active, whether or not it was selected already.
  void SetSelectedVBComponent(const std::shared_ptr<VBComponent>& c);

  std::shared_ptr<Window> MainWindow() const { return mainWindow_; }
  std::shared_ptr<Window> ActiveWindow() const { return activeWindow_.lock(); }
  // The window the person works in now: a code window's pane becomes ActiveCodePane, the
  // component of a code or designer window SelectedVBComponent (Window::SetFocus does this and
  // gives the window the focus).
  void SetActiveWindow(const std::shared_ptr<Window>& w);
  std::shared_ptr<vbide::Windows> Windows() const { return windows_; }
  std::shared_ptr<vbide::Events> Events() const { return events_; }
  // The IDE's menu bar and toolbars; add-ins add their own bars here.
  std::shared_ptr<win::CommandBars> CommandBars() const { return commandBars_; }
  // The MDI client window below the main window (code and designer windows open inside it).
  int32_t MdiClientHWnd() const { return mdiClient_; }
  // Problems met while opening a group (a project file that is missing); each project lists
  // its own in VBProject::LoadErrors().
  const std::vector<std::string>& LoadErrors() const { return loadErrors_; }

  // Internal: a closed window leaves the IDE (Window::Close).
  void ForgetWindow(const std::shared_ptr<Window>& w);

 private:
  VBE() = default;
  std::shared_ptr<vbide::VBProjects> projects_;
  std::shared_ptr<vbide::Windows> windows_;
  std::shared_ptr<vbide::Events> events_;
  std::shared_ptr<win::CommandBars> commandBars_;
  std::shared_ptr<Window> mainWindow_;
  int32_t mdiClient_ = 0;
  std::vector<std::string> loadErrors_;
  std::weak_ptr<VBProject> active_;
  std::weak_ptr<vbide::CodePane> activePane_;
  std::weak_ptr<VBComponent> selected_;
  std::weak_ptr<Window> activeWindow_;
  // The open code and designer windows, the most recently active first (the MDI z-order).
  std::vector<std::weak_ptr<Window>> documentOrder_;
  std::filesystem::path groupFile_;
  std::string groupText_;   // the group file's lines, kept for writing it back
  size_t groupDigest_ = 0;  // of the group file as read or last written there
  // The bytes SaveGroup writes to path.
  std::string GroupTextFor(const std::filesystem::path& path) const;
  std::vector<std::weak_ptr<VBProject>> groupProjects_;  // as the group listed them
  std::weak_ptr<VBProject> groupStartup_;
};

class VBProjects : public std::enable_shared_from_this<VBProjects> {
 public:
  explicit VBProjects(const std::shared_ptr<vbide::VBE>& vbe) : vbe_(vbe) {}

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // From 1, or by name (case ignored); error 9 when missing.
  std::shared_ptr<VBProject> Item(int32_t index) const;
  std::shared_ptr<VBProject> Item(const std::string& name) const;
  std::shared_ptr<VBProject> Item(const char* name) const { return Item(std::string(name)); }
  std::shared_ptr<VBProject> Item(const vb::Variant& index) const;
  // A new, never saved project of the type; raises the project-added event.
  std::shared_ptr<VBProject> Add(vbext_ProjectType type);
  // Loads a .vbp file as a new project; raises the project-added event. A file that holds no
  // project (a group among them) raises NotAProjectError and adds nothing.
  std::shared_ptr<VBProject> AddFromFile(const std::filesystem::path& path);
  std::shared_ptr<VBProject> AddFromFile(const std::filesystem::path& path, FileFinding& finding);
  // By value: a caller may pass a reference into this collection, which the removal erases.
  void Remove(std::shared_ptr<VBProject> project);
  std::shared_ptr<vbide::VBE> VBE() const { return vbe_.lock(); }

  std::vector<std::shared_ptr<VBProject>>::const_iterator begin() const { return items_.begin(); }
  std::vector<std::shared_ptr<VBProject>>::const_iterator end() const { return items_.end(); }

 private:
  friend class vbide::VBE;
  void Append(const std::shared_ptr<VBProject>& p);
  std::weak_ptr<vbide::VBE> vbe_;
  std::vector<std::shared_ptr<VBProject>> items_;
};

// ---------------------------------------------------------------------------------------------
// Projects.

// A file read or saved as a project file that holds no project: a group of projects, a file of
// no line, one whose lines are not a project file's (a module, any other file), or one of which
// no line names a project type (Type=Exe, OleExe, OleDll or Control: a settings file). Nothing is
// loaded from it, and no save writes project lines over it. The description names the file and
// the line: "<file>(<line>): <why>".
class NotAProjectError : public vb::VbError {
 public:
  static constexpr int32_t kNumber = 321;  // VB's "Invalid file format"
  NotAProjectError(std::string description, bool group)
      : vb::VbError(kNumber, "VBIDE", std::move(description)), group_(group) {}
  // The file is a group (.vbg, or its first line VBGROUP): it opens as a group, not as a project.
  bool IsGroup() const { return group_; }

 private:
  bool group_;
};

class VBProject : public std::enable_shared_from_this<VBProject> {
 public:
  static std::shared_ptr<VBProject> Make(const std::shared_ptr<vbide::VBE>& vbe,
                                         vbext_ProjectType type);
  VBProject(const std::shared_ptr<vbide::VBE>& vbe, vbext_ProjectType type);
  ~VBProject();

  const std::string& Name() const { return name_; }
  // Error 380 for a name that is no identifier; raises the project-renamed event.
  void SetName(const std::string& name);
  // The full path of the project file, as an add-in path (ANSI); "" for a project never saved.
  std::string FileName() const;
  // The same as the file system names it.
  const std::filesystem::path& FilePath() const { return file_; }
  vbext_ProjectType Type() const { return type_; }
  const std::string& Description() const { return description_; }
  vbext_ProjectProtection Protection() const { return protection_; }
  // The host's lock; a locked project refuses access to its components with error 50289.
  void SetProtection(vbext_ProjectProtection p) { protection_ = p; }
  // Error 50289 when the project is protected.
  std::shared_ptr<vbide::VBComponents> VBComponents() const;
  std::shared_ptr<vbide::VBProjects> Collection() const;
  std::shared_ptr<vbide::VBE> VBE() const { return vbe_.lock(); }
  bool Saved() const;

  // Writes the project file and every component (and companion) to their files. A file at the
  // project file's place that holds lines but no project raises NotAProjectError, nothing written.
  // A file among FilesInTheWay() that `replace` does not list raises error 58 naming it, nothing
  // written. A file among FilesChangedOutside() is written when `replace` lists it; when `keep`
  // lists it, its component is not written and stays unsaved, its files as they are; else it
  // raises error 75 naming it, nothing written.
  void Save(const std::vector<std::filesystem::path>& replace = {},
            const std::vector<std::filesystem::path>& keep = {});
  // Gives the project a new project file and saves it. Components keep their files; components
  // never saved go beside the project file.
  void SaveAs(const std::filesystem::path& projectFile,
              const std::vector<std::filesystem::path>& replace = {},
              const std::vector<std::filesystem::path>& keep = {});
  // The files already there that a save (to projectFile; "" for the project's own) would replace
  // although the project did not read or write them: a component without a file of its own goes
  // beside the project file under its name, with its companion, where a file of another project
  // or the person's own may stand. A component's own file is never among them.
  std::vector<std::filesystem::path> FilesInTheWay(
      const std::filesystem::path& projectFile = {}) const;
  // The files that a save (to projectFile; "" for the project's own) would write over although
  // another program changed them since the project read or last wrote them: the file of a
  // component changed here, and its companion; the project file, when its lines changed here. A
  // component (a project file) not changed here writes nothing over such a change, and a file
  // that holds what the save would write loses nothing.
  std::vector<std::filesystem::path> FilesChangedOutside(
      const std::filesystem::path& projectFile = {}) const;
  // Writes every file of the project to newRoot / (its path relative to oldRoot): a copy of the
  // project tree, written as one save (all of it or none). Files outside oldRoot raise error 5.
  // The copied project file names the copies: a file it names by an absolute path is named by
  // its path relative to the copied project file. A project never saved has no project file to
  // copy: its components read from files (a module imported alone) are copied, each head as it
  // is; a component without a file of its own raises error 5.
  void WriteTree(const std::filesystem::path& oldRoot, const std::filesystem::path& newRoot) const;
  // The same files added to a save that the caller commits (several projects and their group).
  // Companions are found through `resolver`.
  void AddTreeTo(FileBatch& batch, const std::filesystem::path& oldRoot,
                 const std::filesystem::path& newRoot, PathResolver& resolver) const;
  // Every file the project is made of: the project file, component files and companions.
  std::vector<std::filesystem::path> Files() const;
  std::vector<std::filesystem::path> Files(PathResolver& resolver) const;
  // The highest folder that each reference to those files passes through: a line of the project
  // file from the project file's folder, a head naming its companion from its component file's.
  // A reference that climbs out of its folder and back in ("..\P\Form1.frm" in P) passes through
  // a folder above every file.
  std::vector<std::filesystem::path> FoldersReached() const;

  // "<file>(<line>): <message>" for every file or line that failed to load.
  const std::vector<std::string>& LoadErrors() const { return loadErrors_; }
  // Those of LoadErrors() after which the project is whole all the same: a component file that
  // is not there, a companion a head names that is not there, a file listed a second time. The
  // project file keeps its line, and nothing was read that a save could lose.
  const std::vector<std::string>& LoadWarnings() const { return loadWarnings_; }

  // Internal.
  void LoadFromFile(const std::filesystem::path& path, FileFinding& finding);
  // The project file a load reads from path, found as the load finds it, with its bytes; nothing
  // is loaded. NotAProjectError for a file that holds no project; error 53 or 75 for one that
  // cannot be read.
  struct FileRead {
    std::filesystem::path file;
    std::string text;
  };
  static FileRead ReadProjectFile(const std::filesystem::path& path, PathResolver& resolver);
  void CheckUnlocked() const;
  // forCopy: the text for a copy of the project tree (absolute references made relative).
  std::string SerializeProjectFile(const std::filesystem::path& projectDir,
                                   bool forCopy = false) const;

 private:
  struct Line;
  std::vector<Line> RenderLines(const std::filesystem::path& projectDir,
                                bool forCopy = false) const;
  // A load error after which the project is whole all the same.
  void Warn(std::string text);
  // Whether the project file `file`, to be written with `text`, holds other bytes than the
  // project read from it or last wrote there, put there by another program since, while the
  // project's lines changed here too.
  bool ProjectFileChangedOutside(const std::filesystem::path& file, const std::string& text) const;
  std::weak_ptr<vbide::VBE> vbe_;
  vbext_ProjectType type_;
  vbext_ProjectProtection protection_ = vbext_pp_none;
  std::string name_;
  std::string description_;
  std::filesystem::path file_;
  std::vector<Line> lines_;         // the project file's lines, for writing it back
  std::filesystem::path linesDir_;  // the folder their references are relative to
  bool nameChanged_ = false;
  // The project file the project last read or wrote, and a digest of its bytes then.
  std::filesystem::path fileOnDisk_;
  size_t fileDigest_ = 0;
  bool linesKept_ = false;  // a save left the project file as another program changed it
  std::vector<std::string> loadErrors_, loadWarnings_;
  std::shared_ptr<vbide::VBComponents> components_;
  friend class vbide::VBComponents;
};

// What keeps a component from taking a name (VBComponents::WhyNameTaken), and error 457's text
// that says so.
struct NameClash {
  enum Cause {
    kFree,
    // A component or the project bears the name, or the file it would go to is a component's.
    kInUse,
    // Only a line of the project file whose file is missing or did not load gives the name or
    // names that file: the text quotes the line, since no component shows it.
    kLine,
  };
  Cause cause = kFree;
  std::string text;  // "" when free
  explicit operator bool() const { return cause != kFree; }
};

class VBComponents : public std::enable_shared_from_this<VBComponents> {
 public:
  explicit VBComponents(const std::shared_ptr<VBProject>& project) : project_(project) {}

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // From 1, or by name (case ignored); error 9 when missing.
  std::shared_ptr<VBComponent> Item(int32_t index) const;
  std::shared_ptr<VBComponent> Item(const std::string& name) const;
  std::shared_ptr<VBComponent> Item(const char* name) const { return Item(std::string(name)); }
  std::shared_ptr<VBComponent> Item(const vb::Variant& index) const;
  // A new component of the type under the first default name (Module1, Class1, Form1 ...) that
  // NameTaken leaves free; raises the component-added event before it returns. Error 5 for a type
  // that cannot be added. With the IDE's option "Require Variable Declaration" on (the value
  // RequireDeclaration of kIdeOptionsKey), its code begins with the line Option Explicit.
  std::shared_ptr<VBComponent> Add(vbext_ComponentType type);
  // Whether a component of `type` added under `name` would clash with the project, letter case
  // ignored as VB and Windows compare: a component or the project bears the name, a line of the
  // project file gives it (also the line of a component whose file is missing, which the project
  // keeps), or the file the component would be saved to beside the project file (the name and
  // the kind's extension) is a component's file or one a line names. A file of that name that
  // nothing of the project names does not count: the save asks before it replaces it.
  bool NameTaken(const std::string& name, vbext_ComponentType type) const;
  // The same rule with what takes the name, the first that does: the name before the file, a
  // component or the project before a line.
  NameClash WhyNameTaken(const std::string& name, vbext_ComponentType type) const;
  // Whether the project, a component or a line of the project file (also one whose file is
  // missing) gives the name, letter case ignored: no other component may take it.
  bool NameGiven(const std::string& name) const;
  NameClash WhyNameGiven(const std::string& name) const;
  // Loads a component file (.bas .cls .frm .ctl .pag .dob .dsr) with its companion; raises the
  // component-added event. Error 53 for a missing file, 5 for a malformed one (the text names
  // the file and the line), 457 when the name is given already (WhyNameGiven's text).
  std::shared_ptr<VBComponent> Import(const std::string& fileName);
  // The same for a file-system path (see vb/path.h), taken as it is: a path a program was given.
  std::shared_ptr<VBComponent> ImportFile(const std::filesystem::path& file);
  // The same, the file and its companion found through `finding`.
  std::shared_ptr<VBComponent> ImportFile(const std::filesystem::path& file, FileFinding& finding);
  // For tests: the next Import, in any project, raises error `number` with `description` before
  // it reads anything (failures of the IDE's own, such as 50058, that files cannot provoke).
  static void FailNextImport(int32_t number, std::string description);
  // Raises the component-removed event. Error 5 for a component of another project.
  // By value: a caller may pass a reference into this collection, which the removal erases.
  void Remove(std::shared_ptr<VBComponent> component);
  std::shared_ptr<VBProject> Parent() const { return project_.lock(); }
  std::shared_ptr<vbide::VBE> VBE() const;

  std::vector<std::shared_ptr<VBComponent>>::const_iterator begin() const { return items_.begin(); }
  std::vector<std::shared_ptr<VBComponent>>::const_iterator end() const { return items_.end(); }

  // Internal.
  void Append(const std::shared_ptr<VBComponent>& c);
  std::shared_ptr<VBComponent> Find(const std::string& name) const;

 private:
  struct Taken;
  Taken TakenNow() const;
  std::weak_ptr<VBProject> project_;
  std::vector<std::shared_ptr<VBComponent>> items_;
};

// ---------------------------------------------------------------------------------------------
// Components.

class VBComponent : public std::enable_shared_from_this<VBComponent> {
 public:
  VBComponent(const std::shared_ptr<VBComponents>& owner, std::unique_ptr<ComponentFile> file);
  ~VBComponent();

  const std::string& Name() const;
  // Error 380 for a name that is no identifier, 457 when another component, the project or a
  // line of the project file gives it (case ignored; WhyNameGiven's text, or WhyNameTaken's for a
  // component that has no file of its own yet). Raises the component-renamed event.
  void SetName(const std::string& name);
  vbext_ComponentType Type() const;
  // None for a component without code (resource file, related document).
  std::shared_ptr<vbide::CodeModule> CodeModule();
  // The designer (form, user control ...); none for modules and classes.
  std::shared_ptr<VBForm> Designer();
  bool HasOpenDesigner() const;
  // The component's own properties: "Name" first, then those of its header block.
  std::shared_ptr<vbide::Properties> Properties();
  // Writes the component's file, and beside it the companion (.frx .ctx .dox .pgx .dca) when the
  // component has one.
  void Export(const std::string& fileName);
  // The same for a file-system path, taken as it is.
  void ExportFile(const std::filesystem::path& file);
  // Makes the component selected and active: its designer when it has one, else its code pane.
  void Activate();
  // The path of file 1 (the component file); "" for a component never saved.
  std::string FileNames(int16_t index = 1) const;
  // The name of the file that saving the project writes the component to: its own file's, or
  // the name and the kind's extension when it has none or its folder is gone (an import from a
  // work folder removed since).
  std::string SaveFileName() const;
  int16_t FileCount() const;
  bool Saved() const;
  std::shared_ptr<VBComponents> Collection() const { return owner_.lock(); }
  std::shared_ptr<vbide::VBE> VBE() const;

  // Internal.
  ComponentFile& File() { return *file_; }
  const ComponentFile& File() const { return *file_; }
  std::shared_ptr<VBProject> Project() const;
  void SetFilePath(const std::filesystem::path& p);
  const std::filesystem::path& FilePath() const { return path_; }
  // True while the component's file is where a save writes it: it was loaded from, imported
  // from or saved to a file whose folder is still there. A component never saved, or imported
  // from a folder removed since, has none: a save puts it beside the project file.
  bool HasOwnFile() const;
  // The serialized file bytes.
  std::string Serialize() const;
  // Digests (DigestOf) of what the component's file and its companion held when it last read or
  // wrote them; none for a file it has not. By them a save finds a change another program made
  // there since.
  struct Digests {
    std::optional<size_t> file, companion;
  };
  const Digests& FileDigests() const { return digests_; }
  void SetFileDigests(const Digests& d) { digests_ = d; }
  // Adds the component's file, written at `place`, and its companion to a save; `to` maps a path
  // of the project's tree to where the save writes it (a copy of the tree, or the path itself).
  // The companion goes where the head names it; under a new file name it takes that name, and
  // the head's references follow it: answers the reference the written head holds ("" for its
  // own). *added (when given) takes the digests of the bytes added.
  std::string AddFilesTo(
      FileBatch& batch, const std::filesystem::path& place, PathResolver& resolver,
      const std::function<std::filesystem::path(const std::filesystem::path&)>& to,
      Digests* added = nullptr) const;
  void MarkSaved();
  void CheckUnlocked() const;
  void Detach() { owner_.reset(); }
  // The caption of its code window or designer window ("Project1 - Form1 (Form)").
  std::string WindowCaption(vbext_WindowType type) const;
  // Its code and designer windows take the names as they are now.
  void RefreshWindowCaptions();
  // Closes its code and designer windows (the component leaves the IDE).
  void CloseWindows();

 private:
  std::weak_ptr<VBComponents> owner_;
  std::unique_ptr<ComponentFile> file_;
  std::filesystem::path path_;
  Digests digests_;
  std::shared_ptr<vbide::CodeModule> code_;
  std::shared_ptr<VBForm> designer_;
  std::shared_ptr<vbide::Properties> props_;
};

// ---------------------------------------------------------------------------------------------
// Code.

class CodeModule : public std::enable_shared_from_this<CodeModule> {
 public:
  explicit CodeModule(const std::shared_ptr<VBComponent>& parent);

  const std::string& Name() const;
  void SetName(const std::string& name);
  int32_t CountOfLines() const;
  // The declarations are lines 1 to CountOfDeclarationLines: up to the last declaration
  // statement before the first procedure.
  int32_t CountOfDeclarationLines() const;
  // count lines from start, joined by CR LF. Error 5 for a start outside 1..CountOfLines (when
  // count > 0) or a negative count; a count past the end stops at the last line.
  std::string Lines(int32_t start, int32_t count) const;
  // Puts text in front of line; CR LF (or a lone LF) splits it into lines, a lone CR being a
  // character of its line, and a final CR LF adds no empty line. Line CountOfLines + 1 (or beyond)
  // appends. Error 5 below 1.
  void InsertLines(int32_t line, const std::string& text);
  // Error 5 unless the lines exist.
  void DeleteLines(int32_t start, int32_t count = 1);
  void ReplaceLine(int32_t line, const std::string& text);
  // Adds text in front of the first procedure (after the declarations).
  void AddFromString(const std::string& text);

  // The procedure whose range holds the line, with its kind; "" (kind 0) in the declarations.
  // Error 5 for a line outside 1..CountOfLines.
  std::string ProcOfLine(int32_t line, vbext_ProcKind& kind) const;
  std::string ProcOfLine(int32_t line) const;
  // Name compared without case. Error 35 when the module has no procedure of that name and kind.
  // StartLine: first line of the range (comments and blank lines above the header included);
  // BodyLine: the header's first line; CountLines: from the start line to the End line (for the
  // last procedure, to the module's last line).
  int32_t ProcStartLine(const std::string& name, vbext_ProcKind kind) const;
  int32_t ProcBodyLine(const std::string& name, vbext_ProcKind kind) const;
  int32_t ProcCountLines(const std::string& name, vbext_ProcKind kind) const;

  std::shared_ptr<vbide::CodePane> CodePane();
  std::shared_ptr<VBComponent> Parent() const { return parent_.lock(); }
  std::shared_ptr<vbide::VBE> VBE() const;

  // Internal: the procedure index (built when first needed, kept in step with every edit).
  const ProcIndex& Index() const;
  const LineStore& Store() const;
  // Grows with every edit of the text.
  uint64_t Revision() const;
  // The pane when one was made; none otherwise.
  const std::shared_ptr<vbide::CodePane>& PaneIfMade() const { return pane_; }

 private:
  std::weak_ptr<VBComponent> parent_;
  std::shared_ptr<vbide::CodePane> pane_;
};

class CodePane : public std::enable_shared_from_this<CodePane> {
 public:
  explicit CodePane(const std::shared_ptr<vbide::CodeModule>& module);

  std::shared_ptr<vbide::CodeModule> CodeModule() const { return module_.lock(); }
  // The pane's code window, opened (hidden) when it has none.
  std::shared_ptr<vbide::Window> Window();
  // Internal: the open code window; none when the pane has none. ForgetWindow: it closed.
  const std::shared_ptr<vbide::Window>& WindowIfOpen() const { return window_; }
  void ForgetWindow(const vbide::Window& w);
  int32_t TopLine() const { return topLine_; }
  // Error 5 below 1; a line past the end scrolls to the last line.
  void SetTopLine(int32_t line);
  int32_t CountOfVisibleLines() const { return visibleLines_; }
  void SetCountOfVisibleLines(int32_t n) { visibleLines_ = n; }
  void GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                    int32_t& endColumn) const;
  // Places the selection (columns from 1); the caret is at the end. Error 5 for lines or
  // columns below 1 or an end before the start; lines past the end go to the last line.
  void SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine, int32_t endColumn);
  // Opens the code window, makes it visible and active, and selects its component.
  void Show();
  vbext_CodePaneview CodePaneView() const { return vbext_cv_FullModuleView; }
  std::shared_ptr<vbide::VBE> VBE() const;

  // Called by the host when the user moves the caret; also after SetSelection.
  std::function<void(CodePane&)> OnSelectionChanged;

 private:
  std::weak_ptr<vbide::CodeModule> module_;
  std::shared_ptr<vbide::Window> window_;
  int32_t topLine_ = 1;
  int32_t visibleLines_ = 30;
  int32_t sl_ = 1, sc_ = 1, el_ = 1, ec_ = 1;
};

// ---------------------------------------------------------------------------------------------
// Designers and controls.

// One property of a control or component. Value is a Variant: quoted texts are Strings, whole
// numbers Longs, other numbers Doubles, anything else the text as written.
class Property : public std::enable_shared_from_this<Property> {
 public:
  const std::string& Name() const { return name_; }
  vb::Variant Value() const;
  // Setting "Name" renames the control (control-renamed event) or the component.
  void SetValue(const vb::Variant& v);
  std::shared_ptr<vbide::Properties> Parent() const { return parent_.lock(); }

  // Internal.
  Property(const std::shared_ptr<vbide::Properties>& parent, std::string name)
      : parent_(parent), name_(std::move(name)) {}

 private:
  std::weak_ptr<vbide::Properties> parent_;
  std::string name_;
};

class Properties : public std::enable_shared_from_this<Properties> {
 public:
  int32_t Count() const;
  // From 1, or by name (case ignored); error 9 when missing.
  std::shared_ptr<Property> Item(int32_t index);
  std::shared_ptr<Property> Item(const std::string& name);
  std::shared_ptr<Property> Item(const char* name) { return Item(std::string(name)); }
  std::shared_ptr<vbide::VBE> VBE() const;

  // Internal: a property list over a control, or over a component's header block.
  struct Source {
    virtual ~Source() = default;
    virtual std::vector<std::string> Names() const = 0;
    virtual vb::Variant Get(const std::string& name) const = 0;
    virtual void Set(const std::string& name, const vb::Variant& v) = 0;
    virtual std::shared_ptr<vbide::VBE> VBE() const = 0;
  };
  explicit Properties(std::shared_ptr<Source> source) : source_(std::move(source)) {}
  Source& Src() { return *source_; }

 private:
  std::shared_ptr<Source> source_;
};

// A control on a designer. Its Name and Index live on the designer; other properties as written
// in the form file.
class VBControl : public std::enable_shared_from_this<VBControl> {
 public:
  // "CommandButton" for VB.CommandButton.
  std::string ClassName() const;
  // "VB.CommandButton".
  const std::string& ProgId() const;
  std::string Name() const;
  // The array index; -1 for a control that is no member of a control array.
  int32_t Index() const;
  std::shared_ptr<vbide::Properties> Properties();
  std::shared_ptr<VBControls> Collection() const;
  // The control that contains it (a frame, a picture box); none on the form itself.
  std::shared_ptr<VBControl> Container() const;
  // The controls directly inside it.
  std::vector<std::shared_ptr<VBControl>> ContainedVBControls() const;
  std::shared_ptr<vbide::VBE> VBE() const;

  // Internal: the designer node the control stands for.
  struct Node;
  VBControl(std::shared_ptr<Node> node, const std::shared_ptr<VBForm>& form)
      : node_(std::move(node)), form_(form) {}
  Node& N() const { return *node_; }
  const std::shared_ptr<Node>& NodePtr() const { return node_; }
  std::shared_ptr<VBForm> Form() const { return form_.lock(); }
  // Sets the control's name (and with index >= -1 its array index), raising the rename event.
  void Rename(const std::string& newName);

 private:
  std::shared_ptr<Node> node_;
  std::weak_ptr<VBForm> form_;
  std::shared_ptr<vbide::Properties> props_;
};

// The controls of a designer, from 1, in designer order; each member of a control array is an
// entry of its own.
class VBControls : public std::enable_shared_from_this<VBControls> {
 public:
  explicit VBControls(const std::shared_ptr<VBForm>& form) : form_(form) {}

  int32_t Count() const;
  // From 1; error 9 outside.
  std::shared_ptr<VBControl> Item(int32_t index) const;
  // A new control of the class (a ProgID such as "VB.CommandButton") under its first free
  // default name (Command1); inside container when given (it must be on this designer).
  // Raises the control-added event before it returns.
  std::shared_ptr<VBControl> Add(const std::string& progId,
                                 const std::shared_ptr<VBControl>& container = nullptr);
  // Removes the control and the controls inside it; raises the control-removed event.
  void Remove(const std::shared_ptr<VBControl>& control);
  std::shared_ptr<VBForm> Parent() const { return form_.lock(); }
  std::shared_ptr<vbide::VBE> VBE() const;

  std::vector<std::shared_ptr<VBControl>> All() const;

 private:
  std::weak_ptr<VBForm> form_;
};

// The designer's Controls collection, from 0, in the same order as VBControls.
class Controls {
 public:
  explicit Controls(const std::shared_ptr<VBForm>& form) : form_(form) {}
  int32_t Count() const;
  // From 0; error 9 outside.
  std::shared_ptr<VBControl> Item(int32_t index) const;

 private:
  std::weak_ptr<VBForm> form_;
};

// A component's designer.
class VBForm : public std::enable_shared_from_this<VBForm> {
 public:
  explicit VBForm(const std::shared_ptr<VBComponent>& parent) : parent_(parent) {}

  std::shared_ptr<vbide::VBControls> VBControls();
  std::shared_ptr<vbide::Controls> Controls();
  std::shared_ptr<VBComponent> Parent() const { return parent_.lock(); }
  std::shared_ptr<vbide::VBE> VBE() const;
  // The designer window (opened by Activate), opened (hidden) when it has none.
  std::shared_ptr<vbide::Window> Window();

  // Internal.
  // The open designer window; none when there is none. ForgetWindow: it closed.
  const std::shared_ptr<vbide::Window>& WindowIfOpen() const { return window_; }
  void ForgetWindow(const vbide::Window& w);
  std::shared_ptr<VBControl> ControlFor(const std::shared_ptr<VBControl::Node>& node);
  void Forget(const VBControl::Node* node) { controlsByNode_.erase(node); }

 private:
  std::weak_ptr<VBComponent> parent_;
  std::unordered_map<const VBControl::Node*, std::shared_ptr<VBControl>> controlsByNode_;
  std::shared_ptr<vbide::VBControls> controls_;
  std::shared_ptr<vbide::Window> window_;
};

// Writes every file of the open projects, and the group file when a group was opened, into
// `folder`, each at its place relative to the deepest folder that holds them all and every
// folder their references pass through (FoldersReached, and the group file's lines): a copy of
// the projects' tree in which every reference, kept as it is, finds the copy of its file, written
// as one save (every file or none). A project never saved is copied as WriteTree copies it.
// Companions are found through `resolver` (one of its own when not given).
void WriteProjectFiles(const VBE& vbe, const std::filesystem::path& folder);
void WriteProjectFiles(const VBE& vbe, const std::filesystem::path& folder, PathResolver& resolver);
// The same into a folder held open, written through it (HeldFolder: a link put on the way since
// the caller checked it stops the save, LinkInTheWay, and it takes back what it wrote).
void WriteProjectFiles(const VBE& vbe, const HeldFolder& folder, PathResolver& resolver);
// The files WriteProjectFiles(vbe, folder) copies, each with the place of its copy.
std::vector<std::pair<std::filesystem::path, std::filesystem::path>> ProjectFileCopies(
    const VBE& vbe, const std::filesystem::path& folder);
std::vector<std::pair<std::filesystem::path, std::filesystem::path>> ProjectFileCopies(
    const VBE& vbe, const std::filesystem::path& folder, PathResolver& resolver);

// Whether a person may give the name to a project or a component: an identifier (a letter,
// then letters, digits and "_") of at most 40 characters. Names read from files are held to the
// identifier rule alone (IsComponentFileName): real projects hold longer ones.
bool IsValidName(const std::string& name);
// Whether a person may give the name to a control: a valid name, as for a component. VB takes its
// own keywords there: forms it saved hold controls named Exit, New, Close and Print.
bool IsValidControlName(const std::string& name);

// The word a component of the type goes by in its own event procedures (Form_Load,
// Class_Initialize, UserControl_Paint) and in its designer window's caption: "Form", "MDIForm",
// "Class", "UserControl", "PropertyPage", "UserDocument"; "" for the other types.
const char* ObjectWordOf(vbext_ComponentType type);

}  // namespace vbide
