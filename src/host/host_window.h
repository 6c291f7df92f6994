#pragma once

// The IDE host's main window: the project window, code windows and designers in the MDI area,
// the IDE's menus and the add-ins' command bars as menus and toolbars, tool windows as docks.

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
class QTreeWidget;
class QToolBar;
class QDockWidget;
class QTimer;

namespace vbide {
class VBE;
class VBComponent;
class CodePane;
class Window;
}  // namespace vbide

namespace win {
class CommandBar;
class CommandBarControl;
}  // namespace win

namespace host {

class CodeEditor;
class DesignerView;

class HostWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit HostWindow(std::shared_ptr<vbide::VBE> vbe, QWidget* parent = nullptr);
  ~HostWindow() override;

  const std::shared_ptr<vbide::VBE>& Vbe() const { return vbe_; }
  AddinManager& Addins() { return addins_; }

  // File/Open: a .vbp or .vbg; false with the reason in `error`.
  bool OpenProject(const std::filesystem::path& path, std::string* error);
  // File/Save: every project (and the group, when one was opened).
  bool SaveAll(std::string* error);
  // The code window of a component, opened (and shown) when needed.
  CodeEditor* OpenCode(const std::shared_ptr<vbide::VBComponent>& component);
  DesignerView* OpenDesigner(const std::shared_ptr<vbide::VBComponent>& component);
  // Brings the widgets in step with the object model: new windows, bars, texts.
  void SyncWithModel();
  // The toolbar showing a command bar; nullptr when the bar is not shown.
  QToolBar* ToolBarOf(const std::string& barName) const;
  QDockWidget* DockOf(const std::string& caption) const;
  QMdiArea* Mdi() const { return mdi_; }
  QTreeWidget* ProjectTree() const { return tree_; }
  // Unloads the add-ins (as at exit); the window stays.
  void ShutDownAddins();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildHostCommands();
  void RebuildBars();
  void RebuildProjectTree();
  void AddComponent(int32_t type);
  void ShowAddinManager();
  QMenu* MenuFor(const std::shared_ptr<win::CommandBarControl>& popup, QWidget* parent);
  QAction* ActionFor(const std::shared_ptr<win::CommandBarControl>& control, QObject* parent);

  std::shared_ptr<vbide::VBE> vbe_;
  AddinManager addins_;
  QMdiArea* mdi_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QTimer* sync_ = nullptr;
  bool barsDirty_ = true;
  int barTicket_ = 0;
  std::vector<QToolBar*> toolBars_;
  std::map<std::string, QToolBar*> barByName_;
  std::map<const vbide::Window*, QPointer<QMdiSubWindow>> codeWindows_;
  std::map<const vbide::VBComponent*, QPointer<QMdiSubWindow>> designers_;
  std::map<const vbide::Window*, QPointer<QDockWidget>> docks_;
  std::vector<std::weak_ptr<vbide::Window>> knownWindows_;
  bool shutDown_ = false;
};

}  // namespace host
