#pragma once

// The IDE host's main window: the project window, code windows and designers in the MDI area,
// the IDE's menus and the command bars as menus and toolbars, tool windows as docks.
//
// It behaves as the IDE does where add-ins depend on it:
// - the window the person works in is VBE.ActiveWindow, a code window's pane VBE.ActiveCodePane
//   and its component VBE.SelectedVBComponent; a closed code window is destroyed below the
//   "MDIClient" and the window active before it becomes active again;
// - the project window follows the object model's events;
// - unsaved work is marked, and closing the host, removing a project or opening another asks
//   Save / Don't Save / Cancel first;
// - what the person does with a toolbar (move, dock, float, hide) is written back into its
//   command bar, and View/Toolbars lists every bar;
// - every dialog goes through the person seam, and every failure is reported.

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/addin_loader.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QDockWidget;
class QTimer;
class QMenu;
class QAction;

namespace vbide {
class VBE;
class VBProject;
class VBComponent;
class Window;
}  // namespace vbide

namespace win {
class CommandBar;
class CommandBarControl;
struct CommandBarChange;
}  // namespace win

namespace host {

class CodeEditor;
class CodeWindow;
class DesignerView;
class ProjectWindow;

class HostWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit HostWindow(std::shared_ptr<vbide::VBE> vbe, QWidget* parent = nullptr);
  ~HostWindow() override;

  const std::shared_ptr<vbide::VBE>& Vbe() const { return vbe_; }
  AddinManager& Addins() { return addins_; }

  // Loads the add-ins registered to load at start-up; each one that fails is reported in a
  // message box and in the status bar.
  void LoadStartupAddins();
  // Starts as the IDE does: the add-ins registered to load at start-up connect first, then the
  // project named on the command line ("" for none) opens, so that they hear it added. False when
  // the project could not be opened, with the reason in `error` (shown as OpenStartupProject
  // shows it).
  bool StartUp(const std::filesystem::path& project, std::string* error);
  // File/Open Project: the open projects are closed first (unsaved work is asked about), then
  // the .vbp or .vbg opens. A file that would open no project (no project file, a group naming
  // none that opens) is refused before that: the open projects stay, unsaved changes and all, and
  // nothing is asked. False with the reason in `error`; "" when the person cancelled.
  bool OpenProject(const std::filesystem::path& path, std::string* error);
  // The project named on the command line: as OpenProject, and a failure is shown to the person
  // (a message box and the status bar) as the IDE shows it. False with the reason in `error`.
  bool OpenStartupProject(const std::filesystem::path& path, std::string* error);
  // File/Add Project: one more project, beside those open (in the group). A group, or a file that
  // holds no project, is refused with why, naming the file. False with the reason in `error`.
  bool AddProject(const std::filesystem::path& path, std::string* error);
  // File/Save Project: every project with unsaved changes (and the group, when one is open).
  // A file already there that the project did not read or write is replaced only when the person
  // answers Yes to "... already exists. Replace it?"; a file of a component changed here that
  // was changed on disk since (by another program, or by another project of the group that shares
  // it), only on Yes to "... was changed on disk since it was opened. Replace it with the IDE's
  // copy?" (No saves the rest and keeps that component unsaved). False
  // with the reason in `error`; "" when the person cancelled a file chooser or kept such a file.
  bool SaveAll(std::string* error);
  // The code window of a component, opened (and shown) when needed.
  CodeEditor* OpenCode(const std::shared_ptr<vbide::VBComponent>& component);
  DesignerView* OpenDesigner(const std::shared_ptr<vbide::VBComponent>& component);
  // The widget of an open code window of the model; nullptr when it has none.
  CodeWindow* CodeWindowOf(const std::shared_ptr<vbide::Window>& window) const;
  QMdiSubWindow* SubWindowOf(const std::shared_ptr<vbide::Window>& window) const;
  void FitInsideArea(QMdiSubWindow* sub) const;
  // Brings the widgets in step with the object model: new windows, bars, texts, marks.
  void SyncWithModel();
  // The toolbar showing a command bar (hidden when the bar is); nullptr for no such bar.
  QToolBar* ToolBarOf(const std::string& barName) const;
  QDockWidget* DockOf(const std::string& caption) const;
  QMdiArea* Mdi() const { return mdi_; }
  ProjectWindow* ProjectTree() const { return tree_; }
  // The menu-bar menu of that caption ("View"), and View/Toolbars filled as when it opens.
  QMenu* MenuOf(const std::string& caption) const;
  QMenu* ToolbarsMenu();
  // Unloads the add-ins (as at exit); the window stays.
  void ShutDownAddins();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct BarView;
  struct ShownControl;
  struct DocumentView;

  void BuildHostCommands();
  void UpdateCommandStates();
  // The host's commands.
  void CmdOpenProject();
  void CmdAddProject();
  void CmdRemoveProject();
  void CmdSave();
  void CmdAddFile();
  void CmdRemoveComponent();
  void CmdViewCode();
  void CmdViewObject();
  void AddComponent(int32_t type);
  void ShowAddinManager();
  void ReportAddinErrors(size_t from);
  // Asks Save / Don't Save / Cancel when any of the projects has unsaved changes; saves on
  // Save. False when the person cancels (or saving fails, which is reported).
  bool SaveChangesFirst(const std::vector<std::shared_ptr<vbide::VBProject>>& projects);
  bool SaveProjects(const std::vector<std::shared_ptr<vbide::VBProject>>& projects,
                    std::string* error);
  void Report(const std::string& text, const std::string& title);

  // Holds the syncs back while it lives: the host's lists stay as they are under a walk of them
  // or a close. A sync asked for meanwhile runs on the next turn of the loop.
  class SyncHold {
   public:
    explicit SyncHold(HostWindow& window);
    ~SyncHold();
    SyncHold(const SyncHold&) = delete;
    SyncHold& operator=(const SyncHold&) = delete;

   private:
    HostWindow& window_;
  };
  // The model's window shown in that sub-window; nullptr for none.
  std::shared_ptr<vbide::Window> DocumentOf(const QObject* sub) const;
  void SyncDocuments();
  void SyncToolWindows();
  // The title names the project it named while that one stays open; once it has gone, the
  // active project, or none.
  void SyncTitle();
  // The person ticked or unticked a tool window (its dock's entry in the menu of docks, its close
  // button): the window takes that on the next turn of the loop, and its dock follows it.
  void ShowToolWindowLater(const std::shared_ptr<vbide::Window>& window, bool visible);
  void SyncBars();
  void BarChanged(const win::CommandBarChange& change);
  void RebuildMenuBar();
  // True while the bars' widgets may be on the stack: a command of theirs is running (it may
  // show a modal form, in whose loop the host syncs) or a popup of theirs is open. Their
  // widgets are not deleted then.
  bool BarsBusy() const;
  void FillToolBar(BarView& view);
  void RefreshToolBar(BarView& view);
  void ApplyPlacement(BarView& view);
  void WriteBack(BarView& view, bool visibleFromPerson, bool visible);
  void FillToolbarsMenu(QMenu* menu);
  // `shown` (when given) collects each widget made with its control.
  QMenu* MenuFor(const std::shared_ptr<win::CommandBarControl>& popup, QWidget* parent,
                 std::vector<ShownControl>* shown = nullptr);
  QAction* ActionFor(const std::shared_ptr<win::CommandBarControl>& control, QObject* parent);

  std::shared_ptr<vbide::VBE> vbe_;
  AddinManager addins_;
  QMdiArea* mdi_ = nullptr;
  ProjectWindow* tree_ = nullptr;
  QTimer* sync_ = nullptr;
  int barTicket_ = 0;
  bool menuDirty_ = true;
  bool writingBack_ = false;    // the host is writing the person's change into a bar
  bool applyingModel_ = false;  // the host is placing a toolbar as its bar says
  bool syncing_ = false;        // new sub-windows are being made: activation follows the model
  bool closingFromModel_ = false;
  int running_ = 0;  // commands of the bars' widgets running, nested
  int syncHolds_ = 0;
  bool syncAsked_ = false;  // a sync came while they were held
  // The project the title names.
  std::weak_ptr<vbide::VBProject> titled_;
  std::map<const win::CommandBar*, std::unique_ptr<BarView>> bars_;
  std::map<const vbide::Window*, std::unique_ptr<DocumentView>> documents_;
  std::map<const vbide::Window*, QPointer<QDockWidget>> docks_;
  std::vector<QPointer<QMenu>> menus_;
  // The host's own controls in the IDE's menus.
  std::shared_ptr<win::CommandBarControl> removeItem_, toolbarsPopup_;
  // Greyed without a project open; without a selected component with code; with a designer.
  std::vector<std::shared_ptr<win::CommandBarControl>> needProject_, needCode_, needDesigner_;
  // The Project window's own View Code and View Object buttons.
  QPointer<QAction> projectViewCode_, projectViewObject_;
  bool shutDown_ = false;
};

}  // namespace host
