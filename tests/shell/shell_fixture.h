#pragma once

// A connected add-in over a fresh IDE: scripted person, manual clock, the add-in's folder at the
// built databases, and stand-in tool forms that record how the dispatcher drives them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tool_forms.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "shell/connect.h"

namespace zazav::test {

// A tool form as the later subsystems write them: VBInstance and mConnect filled before it
// loads, the flag cleared when it unloads. It can be made to fail on the way.
class FakeToolForm : public ToolFormWindow {
 public:
  explicit FakeToolForm(std::string name)
      : ToolFormWindow(std::move(name), FlagAtUnload::kClears) {}
  enum class Failure {
    kNone,
    kLoad,           // its loading raises
    kUnloadStep,     // the unload step before the flag's fails (the error service answers)
    kUnloadOutright  // its unload raises outside any step
  };
  Failure failure = Failure::kNone;

 protected:
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;
};

// Every tool form the commands open, by VB name.
const std::vector<std::string>& ToolFormNames();
// Registers stand-ins for every tool form (frmAbout stays the real one).
void RegisterFakeToolForms();
// Registers the stand-in of one, `prepare` run on each new instance.
void RegisterFakeToolForm(const std::string& name, std::function<void(FakeToolForm&)> prepare);
void UnregisterFakeToolForms();

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Connects a new Connect to the IDE (start-up).
  void ConnectAddin();
  // Disconnects it (shut-down); the object stays for inspection.
  void DisconnectAddin();

  std::shared_ptr<win::CommandBar> Bar() const;
  // Message boxes shown so far.
  std::vector<vb::PersonEvent> MsgBoxes() const { return person->EventsOfKind("MsgBox"); }
  // A scheme list as the personal database answers it.
  static vb::Variant SchemeList(int count);

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<win::ManualTimerService> timers;
  std::shared_ptr<vbide::VBE> vbe;
  std::unique_ptr<Connect> connect;
  std::vector<std::string> modalShows;    // forms shown modally, in order
  std::vector<std::string> errorReports;  // reports of the error service's dialog
  std::string errorAnswer = "IGNORE";
};

}  // namespace zazav::test
