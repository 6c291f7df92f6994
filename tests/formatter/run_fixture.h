#pragma once

// A formatting run on the IDE stand-in: the error service asking through the scripted person,
// the personal database with the rules, a manual clock, and projects written as files.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../common/database_fixture.h"
#include "../common/ide_project.h"
#include "codetext/format_core.h"
#include "platform/forms/forms_person.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "test_support.h"

namespace fmttest {

// The options of the run tests: tab width (4 with no TabWidth value), bodies and Case lines
// indented, rules on, wrapping at 90 with one tab.
zazav::fmt::Options RunOptions();

// SQL rows for table FormatText: every keyword enabled, blank lines around loops and blocks, two
// before a procedure header and one after its End line.
std::string RuleRowsSql();

// Text with LF for each CR LF, as the project writer of these tests takes it.
std::string Lf(const std::string& text);

// The hard-case module of real SQL building code (mSql.bas of the formatter's fixtures), with LF
// for CR LF: a note, SQL text, a trailing comment and a Rem, each continued over many lines and
// longer than 1023 characters once joined.
std::string SqlModuleText();

class RunTest : public zazav::test::IdeProjectTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the files (name -> text, LF turned into CR LF) and a project file listing the .bas
  // and .cls ones (and a resource file when `resource`), then opens it.
  std::shared_ptr<vbide::VBProject> OpenProject(const std::map<std::string, std::string>& files,
                                                bool resource = false,
                                                const std::string& name = "Demo");
  void Run(const std::shared_ptr<vbide::VBProject>& p, const std::string& scope);

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<win::ManualTimerService> timers;
  std::unique_ptr<dbtest::PersonalDatabase> db;
  std::shared_ptr<vbide::VBE> vbe;
  zazav::test::TempDir dir;
};

}  // namespace fmttest
