#pragma once

// A code window as VB6 shows it: the object and procedure drop-downs above the code. The object
// box lists "(General)" and the objects whose event procedures the module holds (the form or
// class itself, its controls, its WithEvents variables); the procedure box lists the procedures
// of the chosen object, "(Declarations)" first for "(General)", property procedures with their
// kind. Both follow the caret. A choice the person makes moves the caret there and tells the
// code window, as the IDE's combo boxes do: WM_COMMAND with CBN_SELCHANGE from combo box 1
// (object) or 2 (procedure) to the "VbaWindow"; opening a list sends CBN_DROPDOWN.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;

namespace vbide {
class CodeModule;
class CodePane;
class Window;
}  // namespace vbide

namespace host {

class CodeEditor;

// What the two drop-downs list for a module.
struct DropDownEntry {
  std::string label;  // "Click", "Value [PropertyGet]", "(Declarations)"
  std::string name;   // the procedure's name; "" for "(Declarations)"
  int32_t kind = 0;   // vbext_ProcKind
};
struct DropDownObject {
  std::string name;  // "(General)", "Form", "Command1"
  std::vector<DropDownEntry> entries;
};
// The objects in the order of the object box: "(General)" first, then the module's own object
// word ("Form", "Class", "UserControl" ...), then the others by name; the entries of each by
// label. An object without procedures is not listed.
std::vector<DropDownObject> DropDowns(vbide::CodeModule& module);
// Where the procedure at a line stands in those lists: the object's and the entry's index;
// (0, 0), "(General)"/"(Declarations)", for the declarations.
std::pair<int, int> DropDownPlace(const std::vector<DropDownObject>& lists,
                                  vbide::CodeModule& module, int32_t line);

class CodeWindow : public QWidget {
  Q_OBJECT

 public:
  CodeWindow(std::shared_ptr<vbide::CodePane> pane, std::shared_ptr<vbide::Window> window,
             QWidget* parent = nullptr);

  CodeEditor* Editor() const { return editor_; }
  QComboBox* ObjectBox() const { return objects_; }
  QComboBox* ProcedureBox() const { return procedures_; }
  const std::shared_ptr<vbide::Window>& ModelWindow() const { return window_; }
  // Takes the module's text, the caret and the lists when they changed in the model.
  void SyncFromModel();
  // A choice in the drop-downs, as the person makes it.
  void PickObject(int index);
  void PickProcedure(int index);

 private:
  void RebuildLists();
  void FollowCaret();
  void FillProcedures(int object);
  void GoTo(const DropDownEntry& entry);

  std::shared_ptr<vbide::CodePane> pane_;
  std::shared_ptr<vbide::Window> window_;
  CodeEditor* editor_;
  QComboBox* objects_;
  QComboBox* procedures_;
  std::vector<DropDownObject> lists_;
  uint64_t listsRevision_ = ~uint64_t{0};
  int shownObject_ = -1;
};

}  // namespace host
