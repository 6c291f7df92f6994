#pragma once

// A connected add-in over a fresh IDE: scripted person, manual clock, the add-in's folder at the
// built databases, and stand-in tool forms that record how the dispatcher drives them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "shell/connect.h"

namespace zazav::test {

// A tool form as the later subsystems write them: VBInstance and mConnect filled before it
// loads, the flag cleared when it unloads.
class FakeToolForm : public forms::Form {
 public:
  explicit FakeToolForm(std::string name) : Form(std::move(name)) {}
  std::shared_ptr<vbide::VBE> VBInstance;
  AddinObject* mConnect = nullptr;
  bool clearsFlag = true;

 protected:
  void Form_Unload(int16_t&) override {
    if (mConnect && clearsFlag) mConnect->WindowsFormQuarnNerlix(false);
  }
};

// Every tool form the commands open, by VB name.
const std::vector<std::string>& ToolFormNames();
// Registers stand-ins for every tool form (frmAbout stays the real one).
void RegisterFakeToolForms();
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
