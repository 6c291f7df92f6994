#include "host/host_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "host/code_editor.h"
#include "host/code_window.h"
#include "host/designer_view.h"
#include "host/faces.h"
#include "host/host_dialogs.h"
#include "host/project_window.h"
#include "platform/forms/form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "platform/win/commandbars.h"

namespace host {

namespace {

QString Q(const std::string& ansi) {
  return forms::ToQt(ansi);
}

// Messages one a line.
std::string Lines(const std::vector<std::string>& messages) {
  std::string text;
  for (const auto& m : messages)
    text += m + "\n";
  return text;
}

// The Project menu's Add commands the host carries out (the others stay greyed).
const std::pair<const char*, int32_t> kAddCommands[] = {
    {"Add Form", vbide::vbext_ct_VBForm},
    {"Add MDI Form", vbide::vbext_ct_VBMDIForm},
    {"Add Module", vbide::vbext_ct_StdModule},
    {"Add Class Module", vbide::vbext_ct_ClassModule},
    {"Add User Control", vbide::vbext_ct_UserControl},
    {"Add Property Page", vbide::vbext_ct_PropPage},
    {"Add User Document", vbide::vbext_ct_DocObject},
};

// Commands of the IDE the host does not have: shown, greyed.
const char* const kMissingCommands[] = {"Add Data Report", "Add Data Environment", "References...",
                                        "Components...", "Project Properties..."};

constexpr const char* kDesignTitle = "Microsoft Visual Basic [design]";
constexpr const char* kProjectFilter = "Project Files (*.vbp;*.vbg)|*.vbp;*.vbg";
constexpr const char* kVbpFilter = "Project Files (*.vbp)|*.vbp";
constexpr const char* kComponentFilter =
    "VB Files (*.bas;*.cls;*.frm;*.ctl;*.pag;*.dob;*.dsr)|*.bas;*.cls;*.frm;*.ctl;*.pag;*.dob;"
    "*.dsr";

Qt::ToolBarArea AreaOf(int32_t position) {
  switch (position) {
    case win::msoBarLeft:
      return Qt::LeftToolBarArea;
    case win::msoBarRight:
      return Qt::RightToolBarArea;
    case win::msoBarBottom:
      return Qt::BottomToolBarArea;
    default:
      return Qt::TopToolBarArea;
  }
}

int32_t PositionOf(Qt::ToolBarArea area) {
  switch (area) {
    case Qt::LeftToolBarArea:
      return win::msoBarLeft;
    case Qt::RightToolBarArea:
      return win::msoBarRight;
    case Qt::BottomToolBarArea:
      return win::msoBarBottom;
    default:
      return win::msoBarTop;
  }
}

// Sets a control's caption and state only when they differ, so that no needless change notice
// rebuilds the bars.
void SetState(const std::shared_ptr<win::CommandBarControl>& c, bool enabled,
              const std::string* caption = nullptr) {
  if (!c || c->Deleted()) return;
  if (caption && c->Caption() != *caption) c->Caption(*caption);
  if (c->Enabled() != enabled) c->Enabled(enabled);
}

// The one rule of the View commands, wherever they are offered (the View menu, the Standard bar,
// the Project window): Code for a component with a code module, Object for one with a designer.
bool CanViewCode(const std::shared_ptr<vbide::VBComponent>& c) {
  return c && c->CodeModule();
}
bool CanViewObject(const std::shared_ptr<vbide::VBComponent>& c) {
  return c && c->Designer();
}

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a bar's widgets are made from, in the order they are made: each control with whether a
// group starts before it and whether it shows (a menu puts a separator only after a shown item),
// and a popup's own controls after it, closed by a null entry. Widgets made from an equal shape
// stand where widgets made anew would stand.
using BarShape = std::vector<std::pair<const win::CommandBarControl*, int>>;

void AddShape(const std::vector<std::shared_ptr<win::CommandBarControl>>& controls,
              BarShape& shape) {
  for (const auto& c : controls) {
    shape.emplace_back(c.get(), (c->BeginGroup() ? 1 : 0) | (c->Visible() ? 2 : 0));
    if (c->Type() == win::msoControlPopup) {
      AddShape(c->Controls()->All(), shape);
      shape.emplace_back(nullptr, 0);
    }
  }
}

// A button's or menu item's caption, states and face.
void ShowControlState(QAction& action, const win::CommandBarControl& control) {
  action.setText(Q(control.Caption()));
  action.setObjectName(Q(control.Caption()));
  action.setEnabled(control.Enabled());
  action.setVisible(control.Visible());
  action.setIcon(FaceIcon(control));
}

// A popup's menu: its caption, greyed with the popup, and greyed when none of its commands
// shows (a menu of commands the host does not have).
void ShowPopupState(QMenu& menu, win::CommandBarControl& popup) {
  menu.setTitle(Q(popup.Caption()));
  menu.setObjectName(Q(popup.Caption()));
  bool any = false;
  for (const auto& c : popup.Controls()->All())
    any = any || c->Visible();
  menu.setEnabled(popup.Enabled() && any);
}

// A button with a face shows the face, its caption as the tip, as Office buttons do.
void ShowFaceOrCaption(QToolBar& bar, QAction* action) {
  if (auto* w = qobject_cast<QToolButton*>(bar.widgetForAction(action))) {
    w->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                  : Qt::ToolButtonIconOnly);
  }
}

}  // namespace

// A widget of a bar and the control it shows, so that the control's changes reach it in place.
struct HostWindow::ShownControl {
  std::weak_ptr<win::CommandBarControl> control;
  QPointer<QAction> action;      // a button's or item's action; a popup's place on its bar or menu
  QPointer<QMenu> menu;          // a popup's menu
  QPointer<QToolButton> button;  // a popup's button on the bar
};

struct HostWindow::BarView {
  std::weak_ptr<win::CommandBar> bar;
  QPointer<QToolBar> toolBar;
  bool contentDirty = true;
  bool placeDirty = true;
  bool filled = false;
  BarShape shape;  // what the widgets were made from
  std::vector<ShownControl> shown;
};

struct HostWindow::DocumentView {
  std::shared_ptr<vbide::Window> window;
  QPointer<QMdiSubWindow> sub;
  std::string title;
};

HostWindow::HostWindow(std::shared_ptr<vbide::VBE> vbe, QWidget* parent)
    : QMainWindow(parent), vbe_(std::move(vbe)), addins_(vbe_) {
  setWindowTitle(kDesignTitle);
  setObjectName("HostWindow");
  resize(1100, 720);
  // The main window owns the add-in's modeless forms (the Snippet Manager), as the IDE's does:
  // they stay above it when the person works in it.
  forms::Form::SetMainWindow(this);
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("MDIClient");
  // Closing the active window activates the one active before it, as the MDI client does.
  mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (!sub || syncing_ || closingFromModel_) return;
    // The model's events may let the loop run, and a sync change the list: found first.
    const std::shared_ptr<vbide::Window> activated = DocumentOf(sub);
    if (activated && !activated->Closed() && vbe_->ActiveWindow() != activated) {
      const SyncHold hold(*this);
      activated->SetFocus();
    }
  });

  auto* projectDock = new QDockWidget("Project", this);
  projectDock->setObjectName("ProjectWindow");
  auto* projectPanel = new QWidget(projectDock);
  auto* projectLayout = new QVBoxLayout(projectPanel);
  projectLayout->setContentsMargins(0, 0, 0, 0);
  auto* projectButtons = new QToolBar(projectPanel);
  projectButtons->setObjectName("ProjectButtons");
  projectViewCode_ = projectButtons->addAction("View Code", this, [this] { CmdViewCode(); });
  projectViewObject_ = projectButtons->addAction("View Object", this, [this] { CmdViewObject(); });
  tree_ = new ProjectWindow(vbe_, projectPanel);
  // Its buttons follow the row the person picks at once (after the window made its component
  // the selected one).
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { UpdateCommandStates(); });
  tree_->OnOpen = [this](const std::shared_ptr<vbide::VBComponent>& c) {
    if (c->Designer()) {
      OpenDesigner(c);
    } else {
      OpenCode(c);
    }
  };
  projectLayout->addWidget(projectButtons);
  projectLayout->addWidget(tree_);
  projectDock->setWidget(projectPanel);
  addDockWidget(Qt::RightDockWidgetArea, projectDock);

  BuildHostCommands();
  barTicket_ = vbe_->CommandBars()->Subscribe(
      [this](const win::CommandBarChange& change) { BarChanged(change); });
  statusBar()->showMessage("Ready");

  // The object model changes under the add-ins' hands (new panes, tool windows, bars, edits);
  // the widgets follow it on the next turn of the loop.
  sync_ = new QTimer(this);
  sync_->setInterval(100);
  connect(sync_, &QTimer::timeout, this, [this] { SyncWithModel(); });
  sync_->start();
  SyncWithModel();
}

HostWindow::~HostWindow() {
  // The project window goes with the widgets, after this window's own members.
  disconnect(tree_, nullptr, this, nullptr);
  ShutDownAddins();
  if (vbe_ && vbe_->CommandBars()) vbe_->CommandBars()->Unsubscribe(barTicket_);
  // The sub-windows and docks go before the maps that know them.
  for (auto& [w, doc] : documents_) {
    if (doc->sub) doc->sub->removeEventFilter(this);
  }
  for (auto& [w, dock] : docks_) {
    if (dock) dock->removeEventFilter(this);
  }
}

void HostWindow::ShutDownAddins() {
  if (shutDown_) return;
  shutDown_ = true;
  addins_.UnloadAll(vbide::ext_dm_HostShutdown);
  SyncWithModel();
}

void HostWindow::closeEvent(QCloseEvent* event) {
  if (!shutDown_) {
    const std::vector<std::shared_ptr<vbide::VBProject>> all(vbe_->VBProjects()->begin(),
                                                             vbe_->VBProjects()->end());
    if (!SaveChangesFirst(all)) {
      event->ignore();
      return;
    }
  }
  ShutDownAddins();
  QMainWindow::closeEvent(event);
}

void HostWindow::Report(const std::string& text, const std::string& title) {
  statusBar()->showMessage(Q(text));
  vb::person().MsgBox(text, vb::vbExclamation, title);
}

// ---------------------------------------------------------------------------------------------
// Commands.

// The IDE's own commands go into its command bar model, so that add-ins see them as they would
// in the IDE; the host gives them their work.
void HostWindow::BuildHostCommands() {
  auto bars = vbe_->CommandBars();
  auto menu = bars->Item("Menu Bar")->Controls();
  auto add = [](const std::shared_ptr<win::CommandBarControls>& to, const std::string& caption,
                bool group, std::function<void()> work) {
    auto item = to->Add(win::msoControlButton, 1);
    item->Caption(caption);
    item->BeginGroup(group);
    item->OnExecute(std::move(work));
    return item;
  };
  auto file = menu->Item("File")->Controls();
  add(file, "&Open Project...", false, [this] { CmdOpenProject(); });
  add(file, "A&dd Project...", false, [this] { CmdAddProject(); });
  needProject_.push_back(add(file, "Remo&ve Project", false, [this] { CmdRemoveProject(); }));
  needProject_.push_back(add(file, "&Save Project", true, [this] { CmdSave(); }));
  add(file, "E&xit", true, [this] { close(); });

  auto view = menu->Item("View")->Controls();
  needCode_.push_back(add(view, "&Code", false, [this] { CmdViewCode(); }));
  needDesigner_.push_back(add(view, "O&bject", false, [this] { CmdViewObject(); }));
  toolbarsPopup_ = view->Add(win::msoControlPopup, 1);
  toolbarsPopup_->Caption("&Toolbars");
  toolbarsPopup_->BeginGroup(true);

  auto project = menu->Item("Project")->Controls();
  for (const auto& [caption, type] : kAddCommands) {
    auto item = project->Find(caption);
    if (!item) continue;
    const int32_t t = type;
    item->OnExecute([this, t] { AddComponent(t); });
    needProject_.push_back(item);
  }
  if (auto item = project->Find("Add File...")) {
    item->OnExecute([this] { CmdAddFile(); });
    needProject_.push_back(item);
  }
  removeItem_ = project->Find("Remove");
  if (removeItem_) removeItem_->OnExecute([this] { CmdRemoveComponent(); });
  for (const char* caption : kMissingCommands) {
    if (auto item = project->Find(caption)) item->Enabled(false);
  }

  auto addIns = menu->Item("Add-Ins")->Controls();
  add(addIns, "&Add-In Manager...", false, [this] { ShowAddinManager(); });

  // The Standard toolbar holds the host's everyday commands.
  if (auto standard = bars->Find("Standard")) {
    auto controls = standard->Controls();
    auto button = [&](const std::string& caption, bool group, std::function<void()> work) {
      auto item = add(controls, caption, group, std::move(work));
      item->Style(win::msoButtonCaption);
      return item;
    };
    button("Open Project", false, [this] { CmdOpenProject(); });
    needProject_.push_back(button("Save Project", false, [this] { CmdSave(); }));
    needProject_.push_back(
        button("Add Module", true, [this] { AddComponent(vbide::vbext_ct_StdModule); }));
    needCode_.push_back(button("View Code", true, [this] { CmdViewCode(); }));
    needDesigner_.push_back(button("View Object", false, [this] { CmdViewObject(); }));
  }
  UpdateCommandStates();
}

// Commands that need a project or a selected component are greyed without one; Remove names the
// component it removes, as the IDE's does.
void HostWindow::UpdateCommandStates() {
  auto selected = vbe_->SelectedVBComponent();
  auto active = vbe_->ActiveVBProject();
  const std::string remove = selected ? "&Remove " + selected->Name() : "&Remove";
  SetState(removeItem_, selected != nullptr, &remove);
  const bool code = CanViewCode(selected);
  const bool object = CanViewObject(selected);
  for (const auto& c : needCode_)
    SetState(c, code);
  for (const auto& c : needDesigner_)
    SetState(c, object);
  if (projectViewCode_) projectViewCode_->setEnabled(code);
  if (projectViewObject_) projectViewObject_->setEnabled(object);
  for (const auto& c : needProject_)
    SetState(c, active != nullptr);
}

void HostWindow::CmdOpenProject() {
  auto path = ChooseFile(false, "Open Project", kProjectFilter);
  if (!path) return;
  std::string error;
  if (!OpenProject(vb::NativePath(*path), &error) && !error.empty()) Report(error, "Open Project");
}

void HostWindow::CmdAddProject() {
  auto path = ChooseFile(false, "Add Project", kVbpFilter);
  if (!path) return;
  std::string error;
  if (!AddProject(vb::NativePath(*path), &error) && !error.empty()) Report(error, "Add Project");
}

void HostWindow::CmdRemoveProject() {
  auto project = vbe_->ActiveVBProject();
  if (!project || !SaveChangesFirst({project})) return;
  vbe_->VBProjects()->Remove(project);
  SyncWithModel();
}

void HostWindow::CmdSave() {
  std::string error;
  if (!SaveAll(&error) && !error.empty()) Report(error, "Save Project");
}

void HostWindow::CmdAddFile() {
  auto p = vbe_->ActiveVBProject();
  if (!p) return;
  auto path = ChooseFile(false, "Add File", kComponentFilter);
  if (!path) return;
  try {
    p->VBComponents()->Import(*path);
    statusBar()->showMessage(Q("Added " + FileName(*path)));
  } catch (const std::exception& e) {
    Report(std::string("Cannot add ") + *path + ":\r\n" + e.what(), "Add File");
  }
  SyncWithModel();
}

void HostWindow::CmdRemoveComponent() {
  auto c = vbe_->SelectedVBComponent();
  if (!c) return;
  std::string question = "Remove " + c->Name() + " from the project?";
  if (!c->Saved()) question += "\r\n\r\nIts changes since it was last saved will be lost.";
  if (vb::person().MsgBox(question, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2,
                          kIdeTitle) != vb::vbYes)
    return;
  try {
    c->Collection()->Remove(c);
  } catch (const std::exception& e) {
    Report(e.what(), "Remove");
  }
  SyncWithModel();
}

void HostWindow::CmdViewCode() {
  if (auto c = vbe_->SelectedVBComponent(); CanViewCode(c)) OpenCode(c);
}

void HostWindow::CmdViewObject() {
  if (auto c = vbe_->SelectedVBComponent(); CanViewObject(c)) OpenDesigner(c);
}

void HostWindow::AddComponent(int32_t type) {
  auto p = vbe_->ActiveVBProject();
  if (!p) return;
  try {
    auto c = p->VBComponents()->Add(static_cast<vbide::vbext_ComponentType>(type));
    if (c->Designer()) {
      OpenDesigner(c);
    } else {
      OpenCode(c);
    }
  } catch (const std::exception& e) {
    Report(e.what(), "Add");
  }
}

void HostWindow::LoadStartupAddins() {
  const size_t before = addins_.Errors().size();
  addins_.LoadStartupAddins();
  ReportAddinErrors(before);
  SyncWithModel();
}

bool HostWindow::StartUp(const std::filesystem::path& project, std::string* error) {
  if (error) error->clear();
  LoadStartupAddins();
  return project.empty() || OpenStartupProject(project, error);
}

void HostWindow::ReportAddinErrors(size_t from) {
  const auto& errors = addins_.Errors();
  for (size_t i = from; i < errors.size(); ++i)
    Report("The add-in could not be loaded:\r\n" + errors[i], kIdeTitle);
}

void HostWindow::ShowAddinManager() {
  frmAddInManager manager;
  const auto registered = RegisteredAddins();
  for (const auto& a : registered) {
    manager.Names.push_back(a.friendlyName + "  (" + a.description + ")");
    manager.Loaded.push_back(addins_.IsLoaded(a.progId));
  }
  try {
    manager.Show(forms::vbModal);
  } catch (const std::exception& e) {
    Report(e.what(), "Add-In Manager");
    return;
  }
  if (!manager.Accepted) return;
  const size_t before = addins_.Errors().size();
  for (size_t i = 0; i < registered.size() && i < manager.Loaded.size(); ++i) {
    const bool want = manager.Loaded[i];
    const auto& id = registered[i].progId;
    if (want && !addins_.IsLoaded(id)) addins_.Load(id, vbide::ext_cm_AfterStartup);
    if (!want && addins_.IsLoaded(id)) addins_.Unload(id, vbide::ext_dm_UserClosed);
  }
  ReportAddinErrors(before);
  SyncWithModel();
}

// ---------------------------------------------------------------------------------------------
// Projects.

bool HostWindow::OpenProject(const std::filesystem::path& path, std::string* error) {
  if (error) error->clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "File not found: " + vb::PathForMessage(path.string());
    return false;
  }
  auto nothingOpened = [&](const std::vector<std::string>& why) {
    if (error)
      *error = "No project could be opened from " + vb::PathForMessage(path.string()) + ":\r\n" +
               Lines(why);
    return false;
  };
  auto cannotOpen = [&](const std::exception& e) {
    if (error) *error = "Cannot open " + vb::PathForMessage(path.string()) + ":\r\n" + e.what();
    return false;
  };
  // A file that opens no project is refused before the open projects close: they stay as they
  // are, their changes unsaved, and nothing is asked.
  try {
    if (const auto why = vbe_->WhyNoProjectOpens(path); !why.empty()) return nothingOpened(why);
  } catch (const std::exception& e) {
    return cannotOpen(e);
  }
  const std::vector<std::shared_ptr<vbide::VBProject>> open(vbe_->VBProjects()->begin(),
                                                            vbe_->VBProjects()->end());
  if (!SaveChangesFirst(open)) return false;
  vbe_->CloseProjects();
  try {
    auto project = vbe_->OpenProject(path);
    titled_ = project;
    std::vector<std::string> problems = vbe_->LoadErrors();
    for (const auto& p : *vbe_->VBProjects())
      problems.insert(problems.end(), p->LoadErrors().begin(), p->LoadErrors().end());
    SyncWithModel();
    // Changed on disk since the check, it may open none all the same.
    if (!project) return nothingOpened(problems);
    // A project that opened with some files missing says so.
    if (!problems.empty()) statusBar()->showMessage(Q(Lines(problems)));
    return true;
  } catch (const std::exception& e) {
    SyncWithModel();
    return cannotOpen(e);
  }
}

bool HostWindow::OpenStartupProject(const std::filesystem::path& path, std::string* error) {
  std::string reason;
  const bool opened = OpenProject(path, &reason);
  if (!opened && !reason.empty()) Report(reason, kIdeTitle);
  if (error) *error = reason;
  return opened;
}

bool HostWindow::AddProject(const std::filesystem::path& path, std::string* error) {
  if (error) error->clear();
  try {
    auto project = vbe_->VBProjects()->AddFromFile(path);
    for (const auto& e : project->LoadErrors())
      statusBar()->showMessage(Q(e));
    SyncWithModel();
    return true;
  } catch (const vbide::NotAProjectError& e) {
    if (error) {
      *error = "Cannot add " + vb::PathForMessage(path.string()) + " as a project:\r\n" +
               e.Description();
      if (e.IsGroup()) *error += "\r\n\r\nA group of projects opens with File > Open Project.";
    }
    return false;
  } catch (const std::exception& e) {
    if (error) *error = "Cannot open " + vb::PathForMessage(path.string()) + ":\r\n" + e.what();
    return false;
  }
}

bool HostWindow::SaveProjects(const std::vector<std::shared_ptr<vbide::VBProject>>& projects,
                              std::string* error) {
  if (error) error->clear();
  // A file the save would put over that the project did not read or write (a new component goes
  // beside the project file under its name) goes only when the person says so, as VB's Save As
  // box asks; the first No stops the save before it writes anything of the project.
  std::vector<std::filesystem::path> replace, keep, kept;
  auto mayReplace = [&](const std::vector<std::filesystem::path>& files) {
    for (const auto& f : files) {
      const std::string file = vb::PathForMessage(f.string());
      if (vb::person().MsgBox("'" + file + "' already exists.\r\nReplace it?",
                              vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2,
                              kIdeTitle) != vb::vbYes) {
        statusBar()->showMessage(Q("Not saved: '" + file + "' is kept"));
        tree_->RefreshRows();  // a project saved before this one
        return false;
      }
    }
    replace = files;
    return true;
  };
  // A file of a component changed here that was changed on disk since it was opened (by a pull
  // of source control, or by the save of another project of the group that shares it) is written
  // over only when the person says so; No keeps the file as it is on disk and the component's
  // text unsaved, and the rest is saved. The question holds for a module's text, a form's .frx
  // and the project and group files alike.
  auto askOverChanges = [&](const std::vector<std::filesystem::path>& files) {
    keep.clear();
    for (const auto& f : files) {
      const int answer = vb::person().MsgBox(
          "'" + vb::PathForMessage(f.string()) +
              "' was changed on disk since it was opened. Replace it with the IDE's copy?",
          vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2, kIdeTitle);
      (answer == vb::vbYes ? replace : keep).push_back(f);
    }
    kept.insert(kept.end(), keep.begin(), keep.end());
  };
  try {
    for (const auto& p : projects) {
      if (p->FileName().empty()) {
        auto path = ChooseFile(true, "Save Project As", kVbpFilter, p->Name() + ".vbp");
        if (!path) return false;
        const std::filesystem::path file = vb::NativePath(*path);
        if (!mayReplace(p->FilesInTheWay(file))) return false;
        askOverChanges(p->FilesChangedOutside(file));
        p->SaveAs(file, replace, keep);
      } else if (!p->Saved()) {
        if (!mayReplace(p->FilesInTheWay())) return false;
        askOverChanges(p->FilesChangedOutside());
        p->Save(replace, keep);
      }
    }
    if (const std::filesystem::path group = vbe_->GroupFileName(); !group.empty()) {
      replace.clear();
      askOverChanges(vbe_->GroupFileChangedOutside(group) ? std::vector{group}
                                                          : std::vector<std::filesystem::path>{});
      if (keep.empty()) vbe_->SaveGroup(group, !replace.empty());
    }
    tree_->RefreshRows();
    if (kept.empty()) {
      statusBar()->showMessage("Saved");
      return true;
    }
    std::string files;
    for (const auto& f : kept)
      files += (files.empty() ? "'" : ", '") + vb::PathForMessage(f.string()) + "'";
    statusBar()->showMessage(Q("Not saved over the change on disk: " + files));
    return false;
  } catch (const std::exception& e) {
    if (error) *error = std::string("The project could not be saved:\r\n") + e.what();
    return false;
  }
}

bool HostWindow::SaveAll(std::string* error) {
  const std::vector<std::shared_ptr<vbide::VBProject>> all(vbe_->VBProjects()->begin(),
                                                           vbe_->VBProjects()->end());
  return SaveProjects(all, error);
}

bool HostWindow::SaveChangesFirst(const std::vector<std::shared_ptr<vbide::VBProject>>& projects) {
  std::vector<std::shared_ptr<vbide::VBProject>> unsaved;
  std::string files;
  for (const auto& p : projects) {
    if (p->Saved()) continue;
    unsaved.push_back(p);
    files += "\r\n" + (p->FileName().empty() ? p->Name() : FileName(p->FileName()));
    try {
      for (const auto& c : *p->VBComponents()) {
        if (!c->Saved())
          files += "\r\n    " + (c->HasOwnFile() ? FileName(c->FileNames(1)) : c->Name());
      }
    } catch (const std::exception&) {
      // A protected project's components are not listed.
    }
  }
  if (unsaved.empty()) return true;
  const int answer = vb::person().MsgBox("Save changes to the following files?\r\n" + files,
                                         vb::vbYesNoCancel | vb::vbExclamation, kIdeTitle);
  if (answer == vb::vbNo) return true;
  if (answer != vb::vbYes) return false;
  std::string error;
  if (SaveProjects(unsaved, &error)) return true;
  if (!error.empty()) Report(error, "Save Project");
  return false;
}

// ---------------------------------------------------------------------------------------------
// Windows.

CodeEditor* HostWindow::OpenCode(const std::shared_ptr<vbide::VBComponent>& component) {
  auto module = component->CodeModule();
  if (!module) return nullptr;
  auto pane = module->CodePane();
  pane->Show();  // visible and active: the sync opens its window
  SyncWithModel();
  auto* w = CodeWindowOf(pane->Window());
  return w ? w->Editor() : nullptr;
}

DesignerView* HostWindow::OpenDesigner(const std::shared_ptr<vbide::VBComponent>& component) {
  auto designer = component->Designer();
  if (!designer) return nullptr;
  designer->Window()->SetFocus();
  SyncWithModel();
  auto* sub = SubWindowOf(designer->Window());
  return sub ? qobject_cast<DesignerView*>(sub->widget()) : nullptr;
}

// A new window opens inside the visible part of the MDI area, as the IDE's do: the cascade
// moves each one further down and right until it would hang over the edge.
void HostWindow::FitInsideArea(QMdiSubWindow* sub) const {
  if (!mdi_->isVisible()) return;  // no area to fit yet
  const QSize area = mdi_->viewport()->size();
  QRect g = sub->geometry();
  g.setSize(g.size().boundedTo(area));
  if (g.right() >= area.width()) g.moveLeft(std::max(0, area.width() - g.width()));
  if (g.bottom() >= area.height()) g.moveTop(std::max(0, area.height() - g.height()));
  if (g.left() < 0) g.moveLeft(0);
  if (g.top() < 0) g.moveTop(0);
  sub->setGeometry(g);
}

QMdiSubWindow* HostWindow::SubWindowOf(const std::shared_ptr<vbide::Window>& window) const {
  auto it = window ? documents_.find(window.get()) : documents_.end();
  return it == documents_.end() ? nullptr : it->second->sub.data();
}

CodeWindow* HostWindow::CodeWindowOf(const std::shared_ptr<vbide::Window>& window) const {
  auto* sub = SubWindowOf(window);
  return sub ? qobject_cast<CodeWindow*>(sub->widget()) : nullptr;
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    auto* dock = qobject_cast<QDockWidget*>(watched);
    if (dock && dock->features().testFlag(QDockWidget::DockWidgetClosable)) {
      std::shared_ptr<vbide::Window> closed;
      for (const auto& w : *vbe_->Windows()) {
        auto it = docks_.find(w.get());
        if (it != docks_.end() && it->second == dock) closed = w;
      }
      if (closed) ShowToolWindowLater(closed, false);
    }
  }
  if (event->type() == QEvent::Close && !closingFromModel_) {
    // The person closes a code or designer window: it closes in the model, which destroys its
    // window below the MDI client and activates the one before it. The add-ins' hooks there may
    // let the loop run: the window is found first, and the sync waits until the close is over.
    const std::shared_ptr<vbide::Window> closing = DocumentOf(watched);
    if (closing && !closing->Closed()) {
      const SyncHold hold(*this);
      closing->Close();
    }
  }
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
    for (auto& [bar, view] : bars_) {
      if (view->toolBar == watched) WriteBack(*view, false, false);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

std::shared_ptr<vbide::Window> HostWindow::DocumentOf(const QObject* sub) const {
  for (const auto& [w, doc] : documents_) {
    if (doc->sub == sub) return doc->window;
  }
  return nullptr;
}

HostWindow::SyncHold::SyncHold(HostWindow& window) : window_(window) {
  ++window_.syncHolds_;
}

HostWindow::SyncHold::~SyncHold() {
  if (--window_.syncHolds_ > 0 || !window_.syncAsked_) return;
  window_.syncAsked_ = false;
  QTimer::singleShot(0, &window_, [w = &window_] { w->SyncWithModel(); });
}

void HostWindow::SyncWithModel() {
  // The sync walks the host's lists and calls into the model and the add-ins, which may let the
  // loop run; one asked for meanwhile (the timer's, in DoEvents) comes on the next turn.
  if (syncHolds_ > 0) {
    syncAsked_ = true;
    return;
  }
  const SyncHold hold(*this);
  SyncDocuments();
  SyncToolWindows();
  SyncTitle();
  UpdateCommandStates();
  SyncBars();
  tree_->RefreshRows();
}

void HostWindow::SyncTitle() {
  std::shared_ptr<vbide::VBProject> named = titled_.lock();
  const auto& projects = *vbe_->VBProjects();
  if (!named || std::find(projects.begin(), projects.end(), named) == projects.end()) {
    named = vbe_->ActiveVBProject();
    titled_ = named;
  }
  setWindowTitle(named ? Q(named->Name()) + " - " + kDesignTitle : QString(kDesignTitle));
}

void HostWindow::SyncDocuments() {
  // Windows the model made since the last turn. The walk is over a copy: a new view may make
  // the model add windows.
  const std::vector<std::shared_ptr<vbide::Window>> windows(vbe_->Windows()->begin(),
                                                            vbe_->Windows()->end());
  syncing_ = true;
  for (const auto& w : windows) {
    if (!w->IsDocument()) continue;
    auto& slot = documents_[w.get()];
    if (!slot) slot = std::make_unique<DocumentView>();
    DocumentView& doc = *slot;
    doc.window = w;
    if (!doc.sub) {
      if (!w->Visible() || w->Closed()) continue;
      QWidget* content = nullptr;
      if (auto pane = w->Pane()) {
        content = new CodeWindow(pane, w);
      } else if (auto c = w->Component()) {
        content = new DesignerView(c);
      }
      if (!content) continue;
      auto* sub = new QMdiSubWindow();
      sub->setWidget(content);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      sub->installEventFilter(this);
      mdi_->addSubWindow(sub);
      sub->resize(w->Pane() ? QSize(640, 420) : QSize(420, 320));
      FitInsideArea(sub);
      doc.sub = sub;
      doc.title.clear();
      sub->show();
    }
    auto component = w->Component();
    const std::string title =
        w->Caption() + (component && !component->Saved() ? std::string(" *") : std::string());
    if (title != doc.title) {
      doc.title = title;
      doc.sub->setWindowTitle(Q(title));
    }
    if (auto* code = qobject_cast<CodeWindow*>(doc.sub->widget())) code->SyncFromModel();
    if (w->Visible() != doc.sub->isVisible() && isVisible()) doc.sub->setVisible(w->Visible());
  }
  syncing_ = false;
  // Windows the model closed.
  for (auto it = documents_.begin(); it != documents_.end();) {
    const auto& w = it->second->window;
    const bool open =
        w && !w->Closed() && std::find(windows.begin(), windows.end(), w) != windows.end();
    if (open) {
      ++it;
      continue;
    }
    if (QMdiSubWindow* sub = it->second->sub) {
      closingFromModel_ = true;
      sub->removeEventFilter(this);
      sub->close();
      closingFromModel_ = false;
    }
    it = documents_.erase(it);
  }
  // The model's active window is the MDI area's.
  if (auto active = vbe_->ActiveWindow(); active && active->IsDocument()) {
    QMdiSubWindow* sub = SubWindowOf(active);
    if (sub && mdi_->activeSubWindow() != sub) {
      syncing_ = true;
      mdi_->setActiveSubWindow(sub);
      syncing_ = false;
    }
  }
}

void HostWindow::SyncToolWindows() {
  // Over a copy: a document showing its widget may make the model add windows.
  const std::vector<std::shared_ptr<vbide::Window>> windows(vbe_->Windows()->begin(),
                                                            vbe_->Windows()->end());
  for (const auto& w : windows) {
    if (w->Type() != vbide::vbext_wt_ToolWindow) continue;
    auto& dock = docks_[w.get()];
    if (!dock) {
      dock = new QDockWidget(Q(w->Caption()), this);
      dock->setObjectName(Q(w->GuidPosition()));
      auto* view = dynamic_cast<vbide::ToolWindowDocument*>(w->DocObject().get());
      QWidget* content = view ? view->Widget() : nullptr;
      dock->setWidget(content ? content : new QWidget(dock));
      dock->widget()->show();
      addDockWidget(Qt::LeftDockWidgetArea, dock);
      // Only the person closing the dock hides the tool window: its close button (the window
      // manager's, floating; the close event) or its entry in the main window's menu of docks.
      // Qt also hides a dock while the main window is minimised or hidden, behind another dock's
      // tab, and for a moment while it floats or docks again; it comes back by itself then.
      // Ticking the entry shows the tool window, as its add-in's own command does.
      dock->installEventFilter(this);
      connect(dock->toggleViewAction(), &QAction::triggered, this,
              [this, w = std::weak_ptr(w)](bool checked) {
                if (auto window = w.lock()) ShowToolWindowLater(window, checked);
              });
      // Always explicit: a dock the layout has not shown yet would otherwise be shown by it.
      dock->setVisible(w->Visible());
    } else if (dock->isVisible() != w->Visible()) {
      dock->setVisible(w->Visible());
    }
  }
  // Tool windows that left the model.
  for (auto it = docks_.begin(); it != docks_.end();) {
    bool alive = false;
    for (const auto& w : *vbe_->Windows())
      alive = alive || w.get() == it->first;
    if (!alive) {
      if (it->second) it->second->deleteLater();
      it = docks_.erase(it);
    } else {
      ++it;
    }
  }
}

void HostWindow::ShowToolWindowLater(const std::shared_ptr<vbide::Window>& window, bool visible) {
  // The window's document runs the add-in's Show or Hide, which may let the loop run (the
  // explorer builds its outline). Qt is still inside the menu's trigger or the dock's close here,
  // and the menu of docks deletes itself once it has closed: the call waits for the next turn.
  QTimer::singleShot(0, this, [this, weak = std::weak_ptr(window), visible] {
    const std::shared_ptr<vbide::Window> w = weak.lock();
    if (!w) return;
    w->SetVisible(visible);
    // The dock and its tick follow what the window became, whatever the add-in made of it. Found
    // after the call, which may have changed the docks.
    auto it = docks_.find(w.get());
    if (it != docks_.end() && it->second && it->second->isVisible() != w->Visible())
      it->second->setVisible(w->Visible());
  });
}

QDockWidget* HostWindow::DockOf(const std::string& caption) const {
  for (const auto& [w, dock] : docks_) {
    if (dock && dock->windowTitle() == Q(caption)) return dock;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Command bars.

void HostWindow::BarChanged(const win::CommandBarChange& change) {
  if (change.bar && change.bar->IsMenuBar()) {
    menuDirty_ = true;
    return;
  }
  if (!change.bar) {
    // A control off any bar: a popup of the menu bar, or a deleted one.
    menuDirty_ = true;
    for (auto& [bar, view] : bars_)
      view->contentDirty = true;
    return;
  }
  auto it = bars_.find(change.bar);
  if (it == bars_.end()) return;  // a new bar: the next sync makes its view
  switch (change.kind) {
    case win::CommandBarChange::BarChanged:
      if (!writingBack_) it->second->placeDirty = true;
      break;
    case win::CommandBarChange::BarDeleted:
      it->second->bar.reset();
      break;
    default:
      it->second->contentDirty = true;
      break;
  }
  // The Toolbars menu lists the bars.
  if (change.kind != win::CommandBarChange::BarChanged) menuDirty_ = true;
}

void HostWindow::SyncBars() {
  auto bars = vbe_->CommandBars();
  for (const auto& bar : bars->All()) {
    if (bar->IsMenuBar()) continue;
    auto& slot = bars_[bar.get()];
    if (!slot) {
      slot = std::make_unique<BarView>();
      slot->bar = bar;
      auto* tb = new QToolBar(Q(bar->Name()), this);
      tb->setObjectName(Q(bar->Name()));
      tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      slot->toolBar = tb;
      addToolBar(AreaOf(bar->Position()), tb);
      BarView* view = slot.get();
      // The person's own changes go back into the bar.
      connect(tb->toggleViewAction(), &QAction::triggered, this,
              [this, view](bool checked) { WriteBack(*view, true, checked); });
      connect(tb, &QToolBar::topLevelChanged, this,
              [this, view](bool) { WriteBack(*view, false, false); });
      tb->installEventFilter(this);
      menuDirty_ = true;
    }
    if (slot->contentDirty) FillToolBar(*slot);
    if (slot->placeDirty) ApplyPlacement(*slot);
  }
  // Bars that went.
  for (auto it = bars_.begin(); it != bars_.end();) {
    auto bar = it->second->bar.lock();
    if (bar && !bar->Deleted()) {
      ++it;
      continue;
    }
    if (QToolBar* tb = it->second->toolBar) {
      tb->removeEventFilter(this);
      removeToolBar(tb);
      tb->deleteLater();
    }
    it = bars_.erase(it);
    menuDirty_ = true;
  }
  // The menus too stay while a command of theirs runs; they are made anew once it is over.
  if (menuDirty_ && (menus_.empty() || !BarsBusy())) RebuildMenuBar();
}

bool HostWindow::BarsBusy() const {
  return running_ > 0 || QApplication::activePopupWidget() != nullptr;
}

void HostWindow::FillToolBar(BarView& view) {
  auto bar = view.bar.lock();
  QToolBar* tb = view.toolBar;
  if (!bar || !tb) {
    view.contentDirty = false;
    return;
  }
  BarShape shape;
  AddShape(bar->Controls()->All(), shape);
  if (view.filled && shape == view.shape) {
    view.contentDirty = false;
    RefreshToolBar(view);
    return;
  }
  // New widgets replace the old ones, which Qt then deletes. A button still inside the click that
  // runs a command (a tool form's modal loop, where the host syncs) would be deleted under that
  // click, whose end writes into the button: the bar waits, dirty, until the command is over.
  if (!tb->actions().isEmpty() && BarsBusy()) return;
  view.contentDirty = false;
  view.filled = true;
  view.shape = std::move(shape);
  // The popups' menus belong to the bar, not to the buttons going: they go with them.
  for (const ShownControl& s : view.shown)
    if (s.menu && s.menu->parent() == tb) s.menu->deleteLater();
  view.shown.clear();
  for (QAction* a : tb->actions()) {
    tb->removeAction(a);
    a->deleteLater();
  }
  for (const auto& c : bar->Controls()->All()) {
    if (c->BeginGroup() && !tb->actions().isEmpty()) tb->addSeparator();
    if (c->Type() == win::msoControlPopup) {
      QMenu* menu = MenuFor(c, tb, &view.shown);
      auto* button = new QToolButton(tb);
      button->setText(Q(c->Caption()));
      button->setObjectName(Q(c->Caption()));
      button->setMenu(menu);
      button->setPopupMode(QToolButton::InstantPopup);
      QAction* a = tb->addWidget(button);
      a->setVisible(c->Visible());
      view.shown.push_back({c, a, menu, button});
    } else {
      QAction* a = ActionFor(c, tb);
      tb->addAction(a);
      ShowFaceOrCaption(*tb, a);
      view.shown.push_back({c, a, nullptr, nullptr});
    }
  }
}

// The bar's widgets stand where they would stand if made anew: they take the controls' captions,
// states and faces as they are.
void HostWindow::RefreshToolBar(BarView& view) {
  QToolBar* tb = view.toolBar;
  for (const ShownControl& s : view.shown) {
    auto c = s.control.lock();
    if (!c || c->Deleted()) continue;
    if (s.menu) {
      ShowPopupState(*s.menu, *c);
      if (s.action) s.action->setVisible(c->Visible());
      if (s.button) {
        s.button->setText(Q(c->Caption()));
        s.button->setObjectName(Q(c->Caption()));
      }
    } else if (s.action) {
      ShowControlState(*s.action, *c);
      ShowFaceOrCaption(*tb, s.action);
    }
  }
}

void HostWindow::ApplyPlacement(BarView& view) {
  view.placeDirty = false;
  auto bar = view.bar.lock();
  QToolBar* tb = view.toolBar;
  if (!bar || !tb) return;
  applyingModel_ = true;
  const int32_t position = bar->Position();
  if (position == win::msoBarFloating) {
    if (!tb->isFloating()) {
      tb->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
      tb->adjustSize();
    }
    if (tb->pos() != QPoint(bar->Left(), bar->Top())) tb->move(bar->Left(), bar->Top());
  } else {
    const Qt::ToolBarArea area = AreaOf(position);
    if (tb->isFloating()) {
      tb->setWindowFlags(Qt::Widget);
      addToolBar(area, tb);
    } else if (toolBarArea(tb) != area) {
      addToolBar(area, tb);
    }
  }
  // Always explicit: a toolbar the layout has not shown yet would otherwise be shown by it.
  tb->setVisible(bar->Visible());
  applyingModel_ = false;
}

// What the person did with a toolbar goes into its bar, so that what an add-in reads (and saves
// at shut-down) is where the person left it.
void HostWindow::WriteBack(BarView& view, bool visibleFromPerson, bool visible) {
  auto bar = view.bar.lock();
  QToolBar* tb = view.toolBar;
  if (applyingModel_ || !bar || bar->Deleted() || !tb) return;
  writingBack_ = true;
  try {
    if (visibleFromPerson && bar->Visible() != visible) bar->Visible(visible);
    if (tb->isFloating()) {
      if (bar->Position() != win::msoBarFloating) bar->Position(win::msoBarFloating);
      if (bar->Left() != tb->x()) bar->Left(tb->x());
      if (bar->Top() != tb->y()) bar->Top(tb->y());
    } else if (toolBarArea(tb) != Qt::NoToolBarArea) {
      const int32_t position = PositionOf(toolBarArea(tb));
      if (bar->Position() != position) bar->Position(position);
      if (!tb->isHidden()) {
        if (bar->Left() != tb->x()) bar->Left(tb->x());
        if (bar->Top() != tb->y()) bar->Top(tb->y());
      }
    }
  } catch (const std::exception& e) {
    statusBar()->showMessage(Q(e.what()));
  }
  writingBack_ = false;
  if (visibleFromPerson) menuDirty_ = true;
}

QToolBar* HostWindow::ToolBarOf(const std::string& barName) const {
  auto bar = vbe_->CommandBars()->Find(barName);
  if (!bar) return nullptr;
  auto it = bars_.find(bar.get());
  return it == bars_.end() ? nullptr : it->second->toolBar.data();
}

QAction* HostWindow::ActionFor(const std::shared_ptr<win::CommandBarControl>& control,
                               QObject* parent) {
  auto* action = new QAction(parent);
  ShowControlState(*action, *control);
  std::weak_ptr<win::CommandBarControl> weak = control;
  connect(action, &QAction::triggered, this, [this, weak] {
    auto c = weak.lock();
    if (!c || c->Deleted()) return;
    // The widget clicked is on the stack until the command returns (see BarsBusy).
    ++running_;
    struct Done {
      int& running;
      ~Done() { --running; }
    } done{running_};
    try {
      c->Execute();
    } catch (const std::exception& e) {
      Report(e.what(), kIdeTitle);
    }
    // The bars are rebuilt on the next turn, not under the action that is running.
    QTimer::singleShot(0, this, [this] { SyncWithModel(); });
  });
  return action;
}

QMenu* HostWindow::MenuFor(const std::shared_ptr<win::CommandBarControl>& popup, QWidget* parent,
                           std::vector<ShownControl>* shown) {
  auto* menu = new QMenu(Q(popup->Caption()), parent);
  menu->setObjectName(Q(popup->Caption()));
  menu->setEnabled(popup->Enabled());
  if (popup == toolbarsPopup_) {
    FillToolbarsMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillToolbarsMenu(menu); });
    return menu;
  }
  for (const auto& c : popup->Controls()->All()) {
    if (c->BeginGroup() && !menu->isEmpty()) menu->addSeparator();
    if (c->Type() == win::msoControlPopup) {
      QMenu* sub = MenuFor(c, menu, shown);
      QAction* a = menu->addMenu(sub);
      a->setVisible(c->Visible());
      if (shown) shown->push_back({c, a, sub, nullptr});
    } else {
      QAction* a = ActionFor(c, menu);
      menu->addAction(a);
      if (shown) shown->push_back({c, a, nullptr, nullptr});
    }
  }
  ShowPopupState(*menu, *popup);
  return menu;
}

void HostWindow::FillToolbarsMenu(QMenu* menu) {
  menu->clear();
  for (const auto& bar : vbe_->CommandBars()->All()) {
    auto it = bars_.find(bar.get());
    if (bar->IsMenuBar() || it == bars_.end() || !it->second->toolBar) continue;
    // The toolbar's own show/hide action: checked while the bar is shown.
    QAction* toggle = it->second->toolBar->toggleViewAction();
    toggle->setText(Q(bar->Name()));
    {
      // Only the mark: the toolbar itself follows its bar elsewhere.
      const QSignalBlocker quiet(toggle);
      toggle->setChecked(bar->Visible());
    }
    menu->addAction(toggle);
  }
}

void HostWindow::RebuildMenuBar() {
  menuDirty_ = false;
  QMenuBar* mb = menuBar();
  mb->clear();
  for (const auto& m : menus_) {
    if (m) m->deleteLater();
  }
  menus_.clear();
  if (auto menu = vbe_->CommandBars()->Find("Menu Bar")) {
    for (const auto& popup : menu->Controls()->All()) {
      if (popup->Type() != win::msoControlPopup) continue;
      QMenu* m = MenuFor(popup, mb);
      menus_.push_back(m);
      mb->addMenu(m);
    }
  }
}

QMenu* HostWindow::MenuOf(const std::string& caption) const {
  const QString wanted = Q(caption);
  for (const auto& m : menus_) {
    if (m && QString(m->title()).remove('&') == wanted) return m;
  }
  return nullptr;
}

QMenu* HostWindow::ToolbarsMenu() {
  QMenu* view = MenuOf("View");
  if (!view) return nullptr;
  for (QAction* a : view->actions()) {
    if (a->menu() && QString(a->text()).remove('&') == "Toolbars") {
      FillToolbarsMenu(a->menu());
      return a->menu();
    }
  }
  return nullptr;
}

}  // namespace host
