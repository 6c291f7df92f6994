#pragma once

// What the host's tests share: a fresh IDE on a scripted person and the manual clock, the
// example project copied into the test's home, and lookups into the host's widgets.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms_person.h"
#include "platform/win/timers.h"

namespace vbide {
class VBE;
class VBComponent;
class CodePane;
class Window;
}  // namespace vbide

namespace host {
class CodeEditor;
class HostWindow;
}  // namespace host

namespace host::test {

// The add-in library the build made.
std::filesystem::path Library();
// The project the README runs, copied into the test's home under `folder`, so that saving
// cannot touch the sources; answers the copy's Example.vbp.
std::filesystem::path ExampleCopy(const std::string& folder = "example");
// Every file below a folder with its bytes, by relative path.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder);
// An answer of the file chooser: the path as the person picked it.
forms::FileAnswer Picked(const std::filesystem::path& path);
// A turn of the host: its timer brings the widgets in step with the model.
void Turn(HostWindow& window);
// The tool window of that caption in the object model; nullptr for none.
std::shared_ptr<vbide::Window> ToolWindowOf(vbide::VBE& vbe, const std::string& caption);

// The tests' clock, with Qt's loop in each DoEvents, as the host's own clock has it.
class PumpingTimers : public win::ManualTimerService {
 public:
  int turns = 0;  // DoEvents calls that ran Qt's loop

  void DoEvents() override;
};

// Runs each step on its own turn of a loop, as the person's clicks reach a running host.
void InTheLoop(const std::vector<std::function<void()>>& steps);

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // The toolbar's controls by their text: buttons' actions and popups' tool buttons.
  static QAction* ActionOf(QToolBar* bar, const QString& text);
  static QMenu* PopupOf(QToolBar* bar, const QString& text);
  static QStringList Texts(QMenu* menu);
  static QAction* ItemOf(QMenu* menu, const QString& text);
  // A command of the IDE's menu bar ("File", "Save Project"), as the person clicks it.
  void Click(const std::string& menu, const std::string& caption);
  // The person presses and releases the Right key in a code window whose caret was put at that
  // line and column.
  static void KeyAt(CodeEditor* editor, vbide::CodePane& pane, int32_t line, int32_t column);
  // A component of the active project by its name.
  std::shared_ptr<vbide::VBComponent> Component(const std::string& name) const;
  // The person types text at the end of the component's code window, which opens; the model
  // takes the edit.
  static void TypeAtEnd(HostWindow& window, const std::shared_ptr<vbide::VBComponent>& component,
                        const std::string& text);
  // The code windows below the MDI client in the win layer.
  int CodeWindowsUnderMdiClient() const;
  // The add-in library registered, and the host started on a copy of the example project as the
  // README's run command starts it: the add-ins registered for start-up load, then it opens.
  void StartWithAddin(HostWindow& window);
  // The same, then the main window shown at its usual size, after a turn.
  void ShowWithAddin(HostWindow& window);

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<vbide::VBE> vbe;
};

}  // namespace host::test
