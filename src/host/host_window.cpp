#include "host/host_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "host/code_editor.h"
#include "host/designer_view.h"
#include "host/faces.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "platform/win/commandbars.h"

namespace host {

namespace {

QString Q(const std::string& ansi) {
  return forms::ToQt(ansi);
}

// A menu caption with VB's "&" accelerator mark as Qt reads it (the same mark).
QString Caption(const std::string& ansi) {
  return Q(ansi);
}

const std::pair<const char*, int32_t> kAddCommands[] = {
    {"Add Form", vbide::vbext_ct_VBForm},
    {"Add MDI Form", vbide::vbext_ct_VBMDIForm},
    {"Add Module", vbide::vbext_ct_StdModule},
    {"Add Class Module", vbide::vbext_ct_ClassModule},
    {"Add User Control", vbide::vbext_ct_UserControl},
    {"Add Property Page", vbide::vbext_ct_PropPage},
    {"Add User Document", vbide::vbext_ct_DocObject},
    {"Add Data Report", vbide::vbext_ct_ActiveXDesigner},
    {"Add Data Environment", vbide::vbext_ct_ActiveXDesigner},
};

// The code pane a code window belongs to. The window's caption names the project and the module,
// so only that module's pane is asked for its window (asking makes one when there is none).
std::shared_ptr<vbide::CodePane> PaneOf(const vbide::VBE& vbe,
                                        const std::shared_ptr<vbide::Window>& w) {
  for (const auto& p : *vbe.VBProjects()) {
    try {
      for (const auto& c : *p->VBComponents()) {
        if (w->Caption() != p->Name() + " - " + c->Name() + " (Code)") continue;
        auto m = c->CodeModule();
        if (m && m->CodePane()->Window() == w) return m->CodePane();
      }
    } catch (const std::exception&) {
      // A protected project hides its components.
    }
  }
  return nullptr;
}

}  // namespace

HostWindow::HostWindow(std::shared_ptr<vbide::VBE> vbe, QWidget* parent)
    : QMainWindow(parent), vbe_(std::move(vbe)), addins_(vbe_) {
  setWindowTitle("Microsoft Visual Basic [design]");
  setObjectName("HostWindow");
  resize(1100, 720);
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("MDIClient");
  setCentralWidget(mdi_);

  auto* projectDock = new QDockWidget("Project", this);
  projectDock->setObjectName("ProjectWindow");
  tree_ = new QTreeWidget(projectDock);
  tree_->setHeaderHidden(true);
  projectDock->setWidget(tree_);
  addDockWidget(Qt::RightDockWidgetArea, projectDock);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    const QString project = item->data(0, Qt::UserRole).toString();
    const QString component = item->data(0, Qt::UserRole + 1).toString();
    if (component.isEmpty()) return;
    try {
      auto c = vbe_->VBProjects()
                   ->Item(forms::FromQt(project))
                   ->VBComponents()
                   ->Item(forms::FromQt(component));
      if (c->Designer()) {
        OpenDesigner(c);
      } else {
        OpenCode(c);
      }
    } catch (const std::exception& e) {
      statusBar()->showMessage(QString::fromUtf8(e.what()));
    }
  });
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QTreeWidgetItem* item = tree_->itemAt(pos);
    if (!item || item->data(0, Qt::UserRole + 1).toString().isEmpty()) return;
    QMenu menu;
    QAction* code = menu.addAction("View Code");
    QAction* object = menu.addAction("View Object");
    QAction* chosen = menu.exec(tree_->viewport()->mapToGlobal(pos));
    if (!chosen) return;
    auto c = vbe_->VBProjects()
                 ->Item(forms::FromQt(item->data(0, Qt::UserRole).toString()))
                 ->VBComponents()
                 ->Item(forms::FromQt(item->data(0, Qt::UserRole + 1).toString()));
    if (chosen == code) OpenCode(c);
    if (chosen == object && c->Designer()) OpenDesigner(c);
  });

  BuildHostCommands();
  barTicket_ =
      vbe_->CommandBars()->Subscribe([this](const win::CommandBarChange&) { barsDirty_ = true; });
  statusBar()->showMessage("Ready");

  // The object model changes under the add-ins' hands (new panes, tool windows, bars); the
  // widgets follow it on the next turn of the loop.
  sync_ = new QTimer(this);
  sync_->setInterval(100);
  connect(sync_, &QTimer::timeout, this, [this] { SyncWithModel(); });
  sync_->start();
  SyncWithModel();
}

HostWindow::~HostWindow() {
  ShutDownAddins();
  if (vbe_ && vbe_->CommandBars()) vbe_->CommandBars()->Unsubscribe(barTicket_);
}

void HostWindow::ShutDownAddins() {
  if (shutDown_) return;
  shutDown_ = true;
  addins_.UnloadAll(vbide::ext_dm_HostShutdown);
  SyncWithModel();
}

void HostWindow::closeEvent(QCloseEvent* event) {
  ShutDownAddins();
  QMainWindow::closeEvent(event);
}

// The IDE's own commands go into its command bar model, so that add-ins see them as they would
// in the IDE; the host gives them their work.
void HostWindow::BuildHostCommands() {
  auto bars = vbe_->CommandBars();
  auto menu = bars->Item("Menu Bar");
  auto file = menu->Controls()->Item("File")->Controls();
  auto add = [](const std::shared_ptr<win::CommandBarControls>& to, const std::string& caption,
                bool group, std::function<void()> work) {
    auto item = to->Add(win::msoControlButton, 1);
    item->Caption(caption);
    item->BeginGroup(group);
    item->OnExecute(std::move(work));
    return item;
  };
  add(file, "&Open Project...", false, [this] {
    const QString path =
        QFileDialog::getOpenFileName(this, "Open Project", QString(), "Projects (*.vbp *.vbg)");
    if (path.isEmpty()) return;
    std::string error;
    if (!OpenProject(path.toStdString(), &error)) {
      QMessageBox::warning(this, "Open Project", QString::fromStdString(error));
    }
  });
  add(file, "&Save Project", false, [this] {
    std::string error;
    if (!SaveAll(&error)) QMessageBox::warning(this, "Save", QString::fromStdString(error));
  });
  add(file, "E&xit", true, [this] { close(); });

  auto project = menu->Controls()->Item("Project")->Controls();
  for (const auto& [caption, type] : kAddCommands) {
    auto item = project->Find(caption);
    if (!item) continue;
    const int32_t t = type;
    item->OnExecute([this, t] { AddComponent(t); });
  }
  if (auto item = project->Find("Add File...")) {
    item->OnExecute([this] {
      auto p = vbe_->ActiveVBProject();
      if (!p) return;
      const QString path = QFileDialog::getOpenFileName(
          this, "Add File", QString(), "VB files (*.bas *.cls *.frm *.ctl *.pag *.dob *.dsr)");
      if (path.isEmpty()) return;
      try {
        p->VBComponents()->Import(path.toStdString());
        RebuildProjectTree();
      } catch (const std::exception& e) {
        QMessageBox::warning(this, "Add File", QString::fromUtf8(e.what()));
      }
    });
  }
  if (auto item = project->Find("Remove")) {
    item->OnExecute([this] {
      auto c = vbe_->SelectedVBComponent();
      if (!c) return;
      c->Collection()->Remove(c);
      RebuildProjectTree();
    });
  }

  auto addIns = menu->Controls()->Item("Add-Ins")->Controls();
  add(addIns, "&Add-In Manager...", false, [this] { ShowAddinManager(); });
}

void HostWindow::AddComponent(int32_t type) {
  auto p = vbe_->ActiveVBProject();
  if (!p) return;
  try {
    auto c = p->VBComponents()->Add(static_cast<vbide::vbext_ComponentType>(type));
    RebuildProjectTree();
    if (c->Designer()) {
      OpenDesigner(c);
    } else {
      OpenCode(c);
    }
  } catch (const std::exception& e) {
    QMessageBox::warning(this, "Add", QString::fromUtf8(e.what()));
  }
}

void HostWindow::ShowAddinManager() {
  QDialog dialog(this);
  dialog.setWindowTitle("Add-In Manager");
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  const auto registered = RegisteredAddins();
  for (const auto& a : registered) {
    auto* item = new QListWidgetItem(Q(a.friendlyName) + "  (" + Q(a.description) + ")", list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(addins_.IsLoaded(a.progId) ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(new QLabel("Loaded add-ins are checked:", &dialog));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return;
  for (int i = 0; i < list->count() && i < static_cast<int>(registered.size()); ++i) {
    const bool want = list->item(i)->checkState() == Qt::Checked;
    const auto& id = registered[static_cast<size_t>(i)].progId;
    if (want && !addins_.IsLoaded(id)) addins_.Load(id, vbide::ext_cm_AfterStartup);
    if (!want && addins_.IsLoaded(id)) addins_.Unload(id, vbide::ext_dm_UserClosed);
  }
  SyncWithModel();
}

bool HostWindow::OpenProject(const std::filesystem::path& path, std::string* error) {
  try {
    auto project = vbe_->OpenProject(path);
    std::string problems;
    for (const auto& e : project->LoadErrors())
      problems += e + "\n";
    if (!problems.empty()) statusBar()->showMessage(Q(problems));
    setWindowTitle(Q(project->Name()) + " - Microsoft Visual Basic [design]");
    RebuildProjectTree();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool HostWindow::SaveAll(std::string* error) {
  try {
    for (const auto& p : *vbe_->VBProjects())
      p->Save();
    if (!vbe_->GroupFileName().empty()) vbe_->SaveGroup(vbe_->GroupFileName());
    statusBar()->showMessage("Saved");
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

void HostWindow::RebuildProjectTree() {
  tree_->clear();
  for (const auto& p : *vbe_->VBProjects()) {
    auto* top = new QTreeWidgetItem(tree_, QStringList(Q(p->Name())));
    top->setData(0, Qt::UserRole, Q(p->Name()));
    try {
      for (const auto& c : *p->VBComponents()) {
        auto* item = new QTreeWidgetItem(top, QStringList(Q(c->Name())));
        item->setData(0, Qt::UserRole, Q(p->Name()));
        item->setData(0, Qt::UserRole + 1, Q(c->Name()));
      }
    } catch (const std::exception&) {
      // A protected project shows no components.
    }
    top->setExpanded(true);
  }
}

CodeEditor* HostWindow::OpenCode(const std::shared_ptr<vbide::VBComponent>& component) {
  auto module = component->CodeModule();
  if (!module) return nullptr;
  auto pane = module->CodePane();
  pane->Show();  // visible and active: the next sync opens its editor
  SyncWithModel();
  auto window = pane->Window();
  auto it = codeWindows_.find(window.get());
  if (it == codeWindows_.end() || !it->second) return nullptr;
  mdi_->setActiveSubWindow(it->second);
  return qobject_cast<CodeEditor*>(it->second->widget());
}

DesignerView* HostWindow::OpenDesigner(const std::shared_ptr<vbide::VBComponent>& component) {
  auto designer = component->Designer();
  if (!designer) return nullptr;
  auto& slot = designers_[component.get()];
  if (!slot) {
    auto* view = new DesignerView(component);
    slot = mdi_->addSubWindow(view);
    slot->setWindowTitle(Q(component->Name()) + " (Form)");
    slot->resize(420, 320);
  }
  slot->show();
  mdi_->setActiveSubWindow(slot);
  vbe_->SetSelectedVBComponent(component);
  return qobject_cast<DesignerView*>(slot->widget());
}

void HostWindow::SyncWithModel() {
  // Windows the model made since the last turn: code panes and tool windows. The walk is over
  // a copy: finding a pane may make the model add windows.
  const std::vector<std::shared_ptr<vbide::Window>> windows(vbe_->Windows()->begin(),
                                                            vbe_->Windows()->end());
  for (const auto& w : windows) {
    if (w->Type() == vbide::vbext_wt_CodeWindow) {
      auto& slot = codeWindows_[w.get()];
      if (!slot && w->Visible()) {
        if (auto pane = PaneOf(*vbe_, w)) {
          auto* editor = new CodeEditor(pane, w);
          slot = mdi_->addSubWindow(editor);
          slot->setWindowTitle(Q(w->Caption()));
          slot->resize(640, 420);
          slot->show();
          mdi_->setActiveSubWindow(slot);
        }
      } else if (slot) {
        if (auto* editor = qobject_cast<CodeEditor*>(slot->widget())) editor->SyncFromModel();
        if (w->Visible() != slot->isVisible()) slot->setVisible(w->Visible());
      }
    } else if (w->Type() == vbide::vbext_wt_ToolWindow) {
      auto& dock = docks_[w.get()];
      if (!dock) {
        dock = new QDockWidget(Q(w->Caption()), this);
        dock->setObjectName(Q(w->GuidPosition()));
        auto* view = dynamic_cast<vbide::ToolWindowDocument*>(w->DocObject().get());
        QWidget* content = view ? view->Widget() : nullptr;
        dock->setWidget(content ? content : new QWidget(dock));
        addDockWidget(Qt::LeftDockWidgetArea, dock);
        // The person closing the dock hides the tool window.
        connect(dock, &QDockWidget::visibilityChanged, this, [w = std::weak_ptr(w), this](bool v) {
          auto window = w.lock();
          if (window && !v && window->Visible() && !isHidden()) window->SetVisible(false);
        });
      }
      if (dock->isVisible() != w->Visible()) dock->setVisible(w->Visible());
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
  if (barsDirty_) RebuildBars();
}

QAction* HostWindow::ActionFor(const std::shared_ptr<win::CommandBarControl>& control,
                               QObject* parent) {
  auto* action = new QAction(Caption(control->Caption()), parent);
  action->setObjectName(Q(control->Caption()));
  action->setEnabled(control->Enabled());
  action->setVisible(control->Visible());
  const QIcon icon = FaceIcon(*control);
  if (!icon.isNull()) action->setIcon(icon);
  std::weak_ptr<win::CommandBarControl> weak = control;
  connect(action, &QAction::triggered, this, [this, weak] {
    auto c = weak.lock();
    if (!c || c->Deleted()) return;
    try {
      c->Execute();
    } catch (const std::exception& e) {
      statusBar()->showMessage(QString::fromUtf8(e.what()));
    }
    SyncWithModel();
  });
  return action;
}

QMenu* HostWindow::MenuFor(const std::shared_ptr<win::CommandBarControl>& popup, QWidget* parent) {
  auto* menu = new QMenu(Caption(popup->Caption()), parent);
  menu->setObjectName(Q(popup->Caption()));
  menu->setEnabled(popup->Enabled());
  for (const auto& c : popup->Controls()->All()) {
    if (c->BeginGroup() && !menu->isEmpty()) menu->addSeparator();
    if (c->Type() == win::msoControlPopup) {
      QMenu* sub = MenuFor(c, menu);
      QAction* a = menu->addMenu(sub);
      a->setVisible(c->Visible());
    } else {
      menu->addAction(ActionFor(c, menu));
    }
  }
  return menu;
}

void HostWindow::RebuildBars() {
  barsDirty_ = false;
  auto bars = vbe_->CommandBars();
  // The menu bar.
  QMenuBar* mb = menuBar();
  mb->clear();
  if (auto menu = bars->Find("Menu Bar")) {
    for (const auto& popup : menu->Controls()->All()) {
      if (popup->Type() != win::msoControlPopup) continue;
      mb->addMenu(MenuFor(popup, mb));
    }
  }
  // Every other visible bar as a toolbar, in the order the bars were added.
  for (QToolBar* tb : toolBars_) {
    removeToolBar(tb);
    tb->deleteLater();
  }
  toolBars_.clear();
  barByName_.clear();
  for (const auto& bar : bars->All()) {
    if (bar->IsMenuBar() || !bar->Visible()) continue;
    auto* tb = new QToolBar(Q(bar->Name()), this);
    tb->setObjectName(Q(bar->Name()));
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& c : bar->Controls()->All()) {
      if (c->BeginGroup() && !tb->actions().isEmpty()) tb->addSeparator();
      if (c->Type() == win::msoControlPopup) {
        QMenu* menu = MenuFor(c, tb);
        auto* button = new QToolButton(tb);
        button->setText(Caption(c->Caption()));
        button->setObjectName(Q(c->Caption()));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        QAction* a = tb->addWidget(button);
        a->setVisible(c->Visible());
      } else {
        QAction* a = ActionFor(c, tb);
        // A button with a face shows the face, its caption as the tip, as Office buttons do.
        tb->addAction(a);
        if (auto* w = qobject_cast<QToolButton*>(tb->widgetForAction(a))) {
          w->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly
                                                   : Qt::ToolButtonIconOnly);
        }
      }
    }
    const int position = bar->Position();
    Qt::ToolBarArea area = position == win::msoBarLeft     ? Qt::LeftToolBarArea
                           : position == win::msoBarRight  ? Qt::RightToolBarArea
                           : position == win::msoBarBottom ? Qt::BottomToolBarArea
                                                           : Qt::TopToolBarArea;
    addToolBar(area, tb);
    toolBars_.push_back(tb);
    barByName_[bar->Name()] = tb;
  }
}

QToolBar* HostWindow::ToolBarOf(const std::string& barName) const {
  auto it = barByName_.find(barName);
  return it == barByName_.end() ? nullptr : it->second;
}

QDockWidget* HostWindow::DockOf(const std::string& caption) const {
  for (const auto& [w, dock] : docks_) {
    if (dock && dock->windowTitle() == Q(caption)) return dock;
  }
  return nullptr;
}

}  // namespace host
