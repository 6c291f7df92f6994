#pragma once

// The project window, as VB6 shows it: every open project with its components grouped by kind in
// folders (Forms, Modules, Class Modules, User Controls, Property Pages, User Documents,
// Designers, Related Documents), each row the component's name with its file name beside it,
// sorted by name within a folder. It follows the object model through its events: a component
// added, removed or renamed by anyone (an add-in, an import, the host's own commands) shows,
// goes or changes at once. Selecting a row makes its component the IDE's selected component, and
// the row follows the selected component back. Unsaved work is marked with a trailing " *".
// A row's file follows the component's own file, which no event announces: a save gives one, and
// the folder an add-in imported a component from may be gone by the next turn.
// A component row can be dragged out, as its exported file: into a window that takes dropped
// files (the Snippet Manager's outline) it arrives as "<name>.tmp" in a private folder of its
// own, with its companion beside it under the name its head references.

#include <QTreeWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vbide {
class VBE;
class VBProject;
class VBComponent;
class VBProjectsEvents;
class VBComponentsEvents;
}  // namespace vbide

namespace host {

class ProjectWindow : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ProjectWindow(std::shared_ptr<vbide::VBE> vbe, QWidget* parent = nullptr);
  ~ProjectWindow() override;

  // The folder a component of that type goes into ("Forms" ...).
  static const char* FolderOf(int32_t componentType);
  // The row's text for a component: "frmMain (frmMain.frm)", or the name alone while the
  // component has no file of its own (never saved, or imported from a folder removed since);
  // " *" follows while it has unsaved changes.
  static std::string RowText(const vbide::VBComponent& c);
  static std::string RowText(const vbide::VBProject& p);

  // The row of a component or project; nullptr when it has none.
  QTreeWidgetItem* RowOf(const vbide::VBComponent* c) const;
  QTreeWidgetItem* RowOf(const vbide::VBProject* p) const;
  // The component a row stands for; none for project and folder rows.
  std::shared_ptr<vbide::VBComponent> ComponentOf(const QTreeWidgetItem* row) const;
  // Rows show the files and the saved state as they are now: edits, and a folder removed under
  // an imported component, raise no events, so the host calls this on its turns.
  void RefreshRows();
  // Runs when the person opens a row (double click, Enter): the host opens its designer or code.
  std::function<void(const std::shared_ptr<vbide::VBComponent>&)> OnOpen;
  // The component exported for a drag: into a new private folder (mkdtemp, mode 0700) as
  // "<name>.tmp", a companion beside it under its usual name, so the head still names it.
  // Answers the file's path (an add-in path); raises the IDE's error when the export fails. The
  // folders go with the window.
  std::string ExportForDrag(const std::shared_ptr<vbide::VBComponent>& c) const;

 protected:
  QStringList mimeTypes() const override;
  // A component row's drag: its exported file as a local file's URL; nothing for other rows or
  // when the export fails.
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  // A drag hands over a copy, and only a copy: told "moved", the view would take the row away
  // while its component stays in the project.
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

 private:
  struct ProjectRow;
  struct ComponentRow {
    QTreeWidgetItem* item = nullptr;
    std::weak_ptr<vbide::VBComponent> component;
    std::string shown;  // the row's text as last set
  };
  // Sets the row's text when it differs from what it shows.
  static void SetRowText(QTreeWidgetItem* item, std::string& shown, std::string text);
  void AddProject(const std::shared_ptr<vbide::VBProject>& p);
  void RemoveProject(const vbide::VBProject* p);
  void AddComponent(const std::shared_ptr<vbide::VBComponent>& c);
  void RemoveComponent(const vbide::VBComponent* c);
  QTreeWidgetItem* FolderFor(ProjectRow& project, int32_t componentType);
  // Puts a row into its folder at its place by name.
  void Place(QTreeWidgetItem* folder, QTreeWidgetItem* row);
  void ShowSelected(const std::shared_ptr<vbide::VBComponent>& c);
  void RowChosen(QTreeWidgetItem* row);

  std::shared_ptr<vbide::VBE> vbe_;
  std::shared_ptr<vbide::VBProjectsEvents> projectEvents_;
  std::shared_ptr<vbide::VBComponentsEvents> componentEvents_;
  std::unordered_map<const vbide::VBProject*, std::unique_ptr<ProjectRow>> projects_;
  std::unordered_map<const vbide::VBComponent*, ComponentRow> components_;
  std::unordered_map<const QTreeWidgetItem*, const vbide::VBComponent*> byItem_;
  bool following_ = false;  // the row is being set from the model
  // The drags' folders: a drag changes nothing the window shows.
  mutable std::vector<std::filesystem::path> dragFolders_;
};

}  // namespace host
