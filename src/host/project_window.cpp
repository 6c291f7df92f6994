/*
 * Keeps a tree of projects, type folders and components in step with the object model. The
 * constructor hooks the model's project and component events (added, removed, renamed, selected)
 * to handlers that add, remove, re-sort or select rows, then fills the tree from the projects
 * already open. Rows are found through three maps: projects_ by project, components_ by component,
 * and byItem_ from a tree item back to its component. following_ marks changes the window makes
 * itself, so that they are not sent back to the model as the person's choice. Dragging a component
 * exports it into a private folder that is removed with the window.
 */
#include "host/project_window.h"

#include <stdlib.h>

#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/forms/qt_bridge.h"
#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/user_folder.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"

namespace host {

namespace {

// The folders in the order VB6 shows them.
constexpr std::array<const char*, 8> kFolders = {
    "Forms",          "Modules",        "Class Modules", "User Controls",
    "Property Pages", "User Documents", "Designers",     "Related Documents"};

// Maps a component type to its slot in kFolders: forms and MDI forms share slot 0, ActiveX
// designers and MSForms share slot 6, and every other type, known or not, falls to 7, so the
// result always indexes kFolders.
int FolderIndex(int32_t type) {
  switch (type) {
    case vbide::vbext_ct_VBForm:
    case vbide::vbext_ct_VBMDIForm:
      return 0;
    case vbide::vbext_ct_StdModule:
      return 1;
    case vbide::vbext_ct_ClassModule:
      return 2;
    case vbide::vbext_ct_UserControl:
      return 3;
    case vbide::vbext_ct_PropPage:
      return 4;
    case vbide::vbext_ct_DocObject:
      return 5;
    case vbide::vbext_ct_ActiveXDesigner:
    case vbide::vbext_ct_MSForm:
      return 6;
    default:  // related documents and the resource file
      return 7;
  }
}

// The last part of a path (either separator).
std::string FilePart(const std::string& path) {
  // For "C:\p/Form1.frm" this gives "Form1.frm"; a path with no separator comes back whole, and
  // one ending in a separator gives "".
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The components of a project; none for a protected one, which hides them.
std::vector<std::shared_ptr<vbide::VBComponent>> ComponentsOf(const vbide::VBProject& p) {
  // Any VbError from listing is swallowed, so such a project still gets its row, only with no
  // folders under it.
  try {
    auto all = p.VBComponents();
    return {all->begin(), all->end()};
  } catch (const vb::VbError&) {
    return {};
  }
}

// Compares lower-cased names, so "apple" sorts before "Banana".
bool NameBefore(const std::string& a, const std::string& b) {
  return vb::AnsiLCase(a) < vb::AnsiLCase(b);
}

}  // namespace

// One per open project, owned through a unique_ptr in projects_, so references to it stay valid as
// the map grows. Each folders slot is null until a component of that folder is shown.
struct ProjectWindow::ProjectRow {
  QTreeWidgetItem* item = nullptr;
  std::weak_ptr<vbide::VBProject> project;
  std::array<QTreeWidgetItem*, kFolders.size()> folders{};
  std::string shown;  // the row's text as last set
};

const char* ProjectWindow::FolderOf(int32_t componentType) {
  return kFolders[static_cast<size_t>(FolderIndex(componentType))];
}

std::string ProjectWindow::RowText(const vbide::VBComponent& c) {
  std::string text = c.Name();
  // Component "Form1" with its own file "C:\p\Form1.frm", unsaved, reads "Form1 (Form1.frm) *".
  if (c.HasOwnFile()) text += " (" + FilePart(c.FileNames(1)) + ")";
  if (!c.Saved()) text += " *";
  return text;
}

std::string ProjectWindow::RowText(const vbide::VBProject& p) {
  std::string text = p.Name();
  const std::string file = FilePart(p.FileName());
  // A project with no file name gets no parentheses.
  if (!file.empty()) text += " (" + file + ")";
  if (!p.Saved()) text += " *";
  return text;
}

ProjectWindow::ProjectWindow(std::shared_ptr<vbide::VBE> vbe, QWidget* parent)
    : QTreeWidget(parent), vbe_(std::move(vbe)) {
  setObjectName("ProjectTree");
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);

  // The sinks' handlers capture this, which is why the destructor resets the sinks first.
  projectEvents_ = vbe_->Events()->VBProjectsEvents();
  projectEvents_->ItemAdded = [this](const std::shared_ptr<vbide::VBProject>& p) { AddProject(p); };
  projectEvents_->ItemRemoved = [this](const std::shared_ptr<vbide::VBProject>& p) {
    RemoveProject(p.get());
  };
  projectEvents_->ItemRenamed = [this](const std::shared_ptr<vbide::VBProject>& p,
                                       const std::string&) {
    auto it = projects_.find(p.get());
    if (it != projects_.end()) SetRowText(it->second->item, it->second->shown, RowText(*p));
  };
  componentEvents_ = vbe_->Events()->VBComponentsEvents();
  componentEvents_->ItemAdded = [this](const std::shared_ptr<vbide::VBComponent>& c) {
    AddComponent(c);
  };
  componentEvents_->ItemRemoved = [this](const std::shared_ptr<vbide::VBComponent>& c) {
    RemoveComponent(c.get());
  };
  componentEvents_->ItemRenamed = [this](const std::shared_ptr<vbide::VBComponent>& c,
                                         const std::string&) {
    auto it = components_.find(c.get());
    if (it == components_.end()) return;
    QTreeWidgetItem* row = it->second.item;
    SetRowText(row, it->second.shown, RowText(*c));
    // A new name can change the row's place, so the row is taken out and put back in order. Taking
    // out the current row moves the current item, and following_ keeps that from reaching the
    // model; wasCurrent puts the selection back.
    following_ = true;
    const bool wasCurrent = currentItem() == row;
    QTreeWidgetItem* folder = row->parent();
    folder->removeChild(row);
    Place(folder, row);
    if (wasCurrent) setCurrentItem(row);
    following_ = false;
  };
  componentEvents_->ItemSelected = [this](const std::shared_ptr<vbide::VBComponent>& c) {
    ShowSelected(c);
  };

  // Only a change the person makes reaches RowChosen; changes made while following_ is set are
  // ignored.
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
            if (!following_) RowChosen(current);
          });
  // Activating a project or folder row does nothing, because ComponentOf returns null for it.
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row, int) {
    if (auto c = ComponentOf(row); c && OnOpen) OnOpen(c);
  });

  for (const auto& p : *vbe_->VBProjects())
    AddProject(p);
  ShowSelected(vbe_->SelectedVBComponent());
}

ProjectWindow::~ProjectWindow() {
  // The sinks go with the window: no event reaches it any more.
  projectEvents_.reset();
  componentEvents_.reset();
  for (const auto& folder : dragFolders_) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);  // removes links, never follows them
  }
}

std::string ProjectWindow::ExportForDrag(const std::shared_ptr<vbide::VBComponent>& c) const {
  const vbide::VBComponent& component = vbide::Need(c);
  std::error_code ec;
  // A private work folder of this user's, as the add-in's own are.
  std::string pattern = (vb::PrivateWorkBase() / "drag-XXXXXX").string();
  // mkdtemp fills in the XXXXXX and creates the folder. The folder is recorded before the export,
  // so the destructor removes it even when the export below fails.
  if (!::mkdtemp(pattern.data()))
    vb::Raise(vb::err::kPathFileAccessError, "ProjectWindow", "Path/File access error");
  dragFolders_.emplace_back(pattern);
  // Exported under its kind's extension, so that the companion gets its usual name, then
  // renamed: the head keeps naming the companion beside it.
  const std::string base = vb::AnsiPath(pattern) + "/" + component.Name();
  // For component "Form1" of a form, the file is exported as base plus ExtensionOf(type), then
  // renamed to "Form1.tmp".
  const std::string exported = base + vbide::ComponentFile::ExtensionOf(component.Type());
  c->Export(exported);
  std::filesystem::rename(vb::NativePath(exported), vb::NativePath(base + ".tmp"), ec);
  if (ec) vb::Raise(vb::err::kPathFileAccessError, "ProjectWindow", "Path/File access error");
  return base + ".tmp";
}

QStringList ProjectWindow::mimeTypes() const {
  return {"text/uri-list"};
}

QMimeData* ProjectWindow::mimeData(const QList<QTreeWidgetItem*>& items) const {
  // Only a single component row can be dragged. Any exception from the export returns nullptr, so
  // no drag starts.
  if (items.size() != 1) return nullptr;
  auto c = ComponentOf(items.front());
  if (!c) return nullptr;
  try {
    const std::string file = ExportForDrag(c);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(vb::NativePath(file)))});
    return data;
  } catch (const std::exception&) {
    return nullptr;  // nothing to drag
  }
}

QTreeWidgetItem* ProjectWindow::RowOf(const vbide::VBComponent* c) const {
  auto it = components_.find(c);
  return it == components_.end() ? nullptr : it->second.item;
}

QTreeWidgetItem* ProjectWindow::RowOf(const vbide::VBProject* p) const {
  auto it = projects_.find(p);
  return it == projects_.end() ? nullptr : it->second->item;
}

std::shared_ptr<vbide::VBComponent> ProjectWindow::ComponentOf(const QTreeWidgetItem* row) const {
  // Goes from item to component pointer to map entry; the lock gives nullptr once the component
  // itself has gone.
  auto it = byItem_.find(row);
  if (it == byItem_.end()) return nullptr;
  auto c = components_.find(it->second);
  return c == components_.end() ? nullptr : c->second.component.lock();
}

void ProjectWindow::AddProject(const std::shared_ptr<vbide::VBProject>& p) {
  // Ignores null and a project already shown. The reference `project` is taken before the move,
  // which the unique_ptr keeps valid.
  if (!p || projects_.count(p.get())) return;
  auto row = std::make_unique<ProjectRow>();
  row->project = p;
  row->item = new QTreeWidgetItem;
  SetRowText(row->item, row->shown, RowText(*p));
  addTopLevelItem(row->item);
  ProjectRow& project = *row;
  projects_.emplace(p.get(), std::move(row));

  // A whole project at once: rows sorted per folder and added in one call each.
  auto components = ComponentsOf(*p);
  // Components with equal names keep the model's order. A folder is made only for a non-empty
  // list, and the folders are added in kFolders order.
  std::stable_sort(components.begin(), components.end(),
                   [](const auto& a, const auto& b) { return NameBefore(a->Name(), b->Name()); });
  std::array<QList<QTreeWidgetItem*>, kFolders.size()> rows;
  for (const auto& c : components) {
    auto* item = new QTreeWidgetItem;
    ComponentRow& added = components_[c.get()] = ComponentRow{item, c, {}};
    SetRowText(item, added.shown, RowText(*c));
    byItem_[item] = c.get();
    rows[static_cast<size_t>(FolderIndex(c->Type()))].append(item);
  }
  for (size_t f = 0; f < kFolders.size(); ++f) {
    if (rows[f].isEmpty()) continue;
    project.folders[f] = new QTreeWidgetItem(QStringList(kFolders[f]));
    project.folders[f]->addChildren(rows[f]);
    project.item->addChild(project.folders[f]);
  }
  project.item->setExpanded(true);
  for (QTreeWidgetItem* folder : project.folders) {
    if (folder) folder->setExpanded(true);
  }
}

// Makes a missing folder on demand. It goes before the nearest later folder already shown, so the
// order of kFolders holds: with Forms and Class Modules shown, Modules (slot 1) goes in at Class
// Modules' index 1, and with no later folder it is appended.
QTreeWidgetItem* ProjectWindow::FolderFor(ProjectRow& project, int32_t componentType) {
  const size_t f = static_cast<size_t>(FolderIndex(componentType));
  if (project.folders[f]) return project.folders[f];
  auto* folder = new QTreeWidgetItem(QStringList(kFolders[f]));
  project.folders[f] = folder;
  // Before the first folder that comes after it.
  int at = project.item->childCount();
  for (size_t later = f + 1; later < kFolders.size(); ++later) {
    if (QTreeWidgetItem* next = project.folders[later]; next && next->parent() == project.item) {
      at = project.item->indexOfChild(next);
      break;
    }
  }
  project.item->insertChild(at, folder);
  folder->setExpanded(true);
  return folder;
}

// A linear scan that inserts before the first child whose name sorts after this one, so an equal
// name goes after the rows already there. A row with no live component counts as "".
void ProjectWindow::Place(QTreeWidgetItem* folder, QTreeWidgetItem* row) {
  const auto name = [this](const QTreeWidgetItem* item) {
    auto c = ComponentOf(item);
    return c ? c->Name() : std::string();
  };
  const std::string mine = name(row);
  int at = 0;
  while (at < folder->childCount() && !NameBefore(mine, name(folder->child(at))))
    ++at;
  folder->insertChild(at, row);
}

void ProjectWindow::AddComponent(const std::shared_ptr<vbide::VBComponent>& c) {
  // Ignores null, duplicates, and a component whose project has no row.
  if (!c || components_.count(c.get())) return;
  auto p = c->Project();
  auto it = p ? projects_.find(p.get()) : projects_.end();
  if (it == projects_.end()) return;
  auto* item = new QTreeWidgetItem;
  ComponentRow& added = components_[c.get()] = ComponentRow{item, c, {}};
  SetRowText(item, added.shown, RowText(*c));
  byItem_[item] = c.get();
  following_ = true;
  QTreeWidgetItem* folder = FolderFor(*it->second, c->Type());
  Place(folder, item);
  following_ = false;
}

void ProjectWindow::RemoveComponent(const vbide::VBComponent* c) {
  auto it = components_.find(c);
  if (it == components_.end()) return;
  QTreeWidgetItem* row = it->second.item;
  QTreeWidgetItem* folder = row->parent();
  // The map entries are erased before the item is deleted. Deleting the current row moves the
  // current item, and following_ keeps that from reaching the model.
  byItem_.erase(row);
  components_.erase(it);
  following_ = true;
  delete row;
  // An empty folder goes, as in VB6.
  if (folder && folder->childCount() == 0) {
    // The deleted folder's pointer is cleared in every project, so that FolderFor makes a new one
    // next time.
    for (auto& [p, project] : projects_) {
      for (auto& f : project->folders) {
        if (f == folder) f = nullptr;
      }
    }
    delete folder;
  }
  // Puts the tree's selection back on the model's selected component, if that one still has a row.
  ShowSelected(vbe_->SelectedVBComponent());
  following_ = false;
}

void ProjectWindow::RemoveProject(const vbide::VBProject* p) {
  auto it = projects_.find(p);
  if (it == projects_.end()) return;
  QTreeWidgetItem* top = it->second->item;
  // The project's component rows are found by walking each one up to its top item. This has to
  // come before delete top, because deleting the top item deletes its children and their pointers
  // would dangle.
  for (auto c = components_.begin(); c != components_.end();) {
    const QTreeWidgetItem* item = c->second.item;
    while (item->parent())
      item = item->parent();
    if (item == top) {
      byItem_.erase(c->second.item);
      c = components_.erase(c);
    } else {
      ++c;
    }
  }
  projects_.erase(it);
  following_ = true;
  delete top;
  ShowSelected(vbe_->SelectedVBComponent());
  following_ = false;
}

void ProjectWindow::ShowSelected(const std::shared_ptr<vbide::VBComponent>& c) {
  QTreeWidgetItem* row = c ? RowOf(c.get()) : nullptr;
  if (!row || row == currentItem()) return;
  // Restores the previous value rather than clearing it, since RemoveComponent and RemoveProject
  // call this while following_ is already set.
  const bool was = following_;
  following_ = true;
  setCurrentItem(row);
  following_ = was;
}

void ProjectWindow::RowChosen(QTreeWidgetItem* row) {
  // A component row selects that component in the model.
  if (!row) return;
  if (auto c = ComponentOf(row)) {
    vbe_->SetSelectedVBComponent(c);
    return;
  }
  // A project or folder row: its project is the active one, and no component is selected.
  const QTreeWidgetItem* top = row;
  while (top->parent())
    top = top->parent();
  // Found first: the model's events may let the loop run, which may change the rows.
  std::shared_ptr<vbide::VBProject> chosen;
  for (const auto& [p, project] : projects_) {
    if (project->item == top) chosen = project->project.lock();
  }
  if (chosen) vbe_->SetActiveVBProject(chosen);
  // Clears the selection even when the project row was not found.
  vbe_->SetSelectedVBComponent(nullptr);
}

void ProjectWindow::SetRowText(QTreeWidgetItem* item, std::string& shown, std::string text) {
  // shown caches the text last set, so unchanged rows are not touched.
  if (text == shown) return;
  item->setText(0, forms::ToQt(text));
  shown = std::move(text);
}

void ProjectWindow::RefreshRows() {
  for (auto& [c, row] : components_) {
    // Recomputes every row's text, which picks up saved marks and file names. Rows whose component
    // or project has expired are skipped.
    if (auto live = row.component.lock()) SetRowText(row.item, row.shown, RowText(*live));
  }
  for (auto& [p, project] : projects_) {
    if (auto live = project->project.lock())
      SetRowText(project->item, project->shown, RowText(*live));
  }
}

}  // namespace host
