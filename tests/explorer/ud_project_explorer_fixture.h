#pragma once

// The explorer document over the IDE stand-in: a scripted person that answers popup menus, the
// manual clock, a relay, and a test project with every kind of folder.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer/ud_project_explorer.h"
#include "explorer_fixture.h"
#include "platform/forms/forms_person.h"
#include "test_support.h"

namespace zazav::test {

// One outline row as the tests compare it.
struct OutlineRow {
  std::string text;
  int level = 0;
  int picture = 0;
  bool bold = false;
  std::string key;
  int code = 0;
  bool operator==(const OutlineRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const OutlineRow& r);
// Every row of a document's outline, top to bottom.
std::vector<OutlineRow> OutlineOf(const udProjectExplorer& doc);

class ExplorerDocTest : public ExplorerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The golden project "Golden", saved on disk with all eight folder types and a resource file,
  // and the never-saved project "Scratch". Golden is the active project, Module1 selected.
  void OpenTestProjects();
  // A new IDE, relay and document, as at the start of a test.
  void Fresh();
  // Runs `work` at the next yield to the event loop (a timer due by then).
  void AtNextYield(std::function<void()> work);
  // Shows the window as the shell does.
  void Show();
  std::vector<OutlineRow> Outline() const;
  // The visible rows' texts, top to bottom.
  std::vector<std::string> VisibleTexts() const;
  // The row whose text is `text`, or -1.
  int32_t RowOf(const std::string& text) const;
  // A code pane of the component, active, with the caret on `line`.
  void CaretAt(const std::string& component, int32_t line);

  std::shared_ptr<forms::ScriptedFormsPerson> formsPerson;
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<clsEventCODE> relay;
  std::shared_ptr<udProjectExplorer> doc;
  std::shared_ptr<vbide::VBProject> golden, scratch;
  std::string goldenFile;  // the full file name of Golden.vbp
  TempDir dir;
};

}  // namespace zazav::test
