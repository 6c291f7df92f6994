#pragma once

// The builders on the IDE stand-in: a project, the settings store, a personal database with
// member types, the scripted person, the add-in object that opens and closes the builders,
// and the error service's reports recorded.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../common/database_fixture.h"
#include "platform/forms/forms_person.h"
#include "platform/vb/variant.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "shell/connect.h"

namespace zazav::test {

// The member types every test database holds: (name, prefix), in the order of the names.
inline const char kMemberTypes[] =
    "INSERT INTO MemberType (Name, Prefix) VALUES ('Boolean', 'b'), ('Collection', 'col'), "
    "('Long', 'l'), ('String', 's'), ('Variant', NULL);";

// A standard module with declarations and one procedure, for the builders to write into.
inline constexpr char kModule[] =
    "Option Explicit\r\n"
    "Private mCount As Long\r\n"
    "\r\n"
    "Public Sub Main()\r\n"
    "    mCount = 1\r\n"
    "End Sub";

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A default of the settings dialog's section, as it stores them.
  void Store(const std::string& key, const vb::Variant& value);
  // The IDE's option Require Variable Declaration.
  static void RequireDeclaration(bool on);
  // Runs `f` inside the modal display of the named form (the builder or its sub-dialog).
  template <class F>
  void WhenShown(const std::string& formName, std::function<void(F&)> f) {
    person->OnShowModal(formName, [f](forms::Form& form) { f(static_cast<F&>(form)); });
  }
  // A component of the active project, named.
  std::shared_ptr<vbide::VBComponent> AddComponent(vbide::vbext_ComponentType type,
                                                   const std::string& name,
                                                   const std::string& code = "");
  std::string Text(const std::string& component) const;
  std::vector<std::string> Names() const;
  // The caret line of the active code pane.
  int32_t CaretLine() const;
  // The exclamation boxes shown so far, as their texts.
  std::vector<std::string> Warnings() const;

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<win::ManualTimerService> timers;
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::VBProject> project;
  std::unique_ptr<dbtest::PersonalDatabase> database;
  std::unique_ptr<Connect> connect;
  std::vector<std::string> errorReports;
  bool errorsExpected = false;
};

}  // namespace zazav::test
