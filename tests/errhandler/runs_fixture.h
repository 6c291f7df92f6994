#pragma once

// Error-handler runs on the IDE stand-in: the error service asking through the scripted person,
// the personal database holding test schemes, a manual clock, and projects written as files.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../common/database_fixture.h"
#include "../common/ide_project.h"
#include "common/progress_bar_window.h"
#include "platform/forms/forms_person.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "test_support.h"

namespace ehtest {

// One row of table ErrorHandlerScheme; header and footer are typed text, stored as the scheme
// editor stores them (RTF).
struct SchemeRow {
  std::string name;
  std::string header;
  std::string footer;
  bool insertLine = false;
  int32_t base = 10;
  int32_t step = 10;
  bool changeError = false;
  std::string label;
};
// The SQL that adds the rows.
std::string SchemeRowsSql(const std::vector<SchemeRow>& rows);

// The test schemes: "Standard" (numbered, label ErrHandler, the default content's blocks),
// "A" to "E" and "skip" (a header "' scheme <name> in <component>.<member>" and nothing else),
// "Typed" (label Err_{MemberType}), "Clock" (a header with {Time}), "BadLabel" (a label with a
// blank once expanded).
std::vector<SchemeRow> TestSchemes();

// "VERSION ..." headers and attribute lines of a component file of that extension and name.
std::string ComponentFile(const std::string& extension, const std::string& name,
                          const std::string& code);

class RunTest : public zazav::test::IdeProjectTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the files (name -> code after the header; a ".frm" whose name starts with "mdi" is an
  // MDI form) and a project file listing them, then opens it.
  std::shared_ptr<vbide::VBProject> OpenProject(const std::map<std::string, std::string>& files,
                                                const std::string& name = "Demo");

  void Insert(const std::shared_ptr<vbide::VBProject>& p, const std::string& scope,
              const std::string& scheme);
  void Remove(const std::shared_ptr<vbide::VBProject>& p, const std::string& scope);

  // Looks at the progress window at every pump of a run.
  void EveryPump(std::function<void(zazav::ProgressBarWindow&)> f);

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<win::ManualTimerService> timers;
  std::unique_ptr<dbtest::PersonalDatabase> db;
  std::shared_ptr<vbide::VBE> vbe;
  zazav::test::TempDir dir;
};

// Every procedure of a module, by name and kind, in module order; a procedure written whole in
// more than one branch of an #If once per copy.
std::vector<std::pair<std::string, vbide::vbext_ProcKind>> Procedures(
    const std::shared_ptr<vbide::CodeModule>& m);

// Where every procedure of a module stands (copies included), in module order: from its
// declaration to the last line of its range.
struct ProcedureRange {
  std::string name;
  vbide::vbext_ProcKind kind;
  int32_t body, last;
};
std::vector<ProcedureRange> ProcedureRanges(const std::shared_ptr<vbide::CodeModule>& m);
// The text of each of them.
std::vector<std::string> ProcedureTexts(const std::shared_ptr<vbide::CodeModule>& m);

// The text of a module with every procedure cleaned (the removal with no label), procedure by
// procedure as the IDE delimits them; or only every copy of the procedure of that name and kind.
std::string CleanedModule(const std::shared_ptr<vbide::CodeModule>& m);
std::string CleanedModule(const std::shared_ptr<vbide::CodeModule>& m, const std::string& name,
                          vbide::vbext_ProcKind kind);
// A text without its marker lines.
std::string WithoutMarkers(const std::string& text);

}  // namespace ehtest
