#pragma once

// The add-in object of the library as the IDE gets it: the library's class factory answers first,
// so the library's wiring of the subsystems is the one in force, and the databases are the
// build's, beside the add-in library.

#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/app.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "shell/com_server.h"
#include "shell/connect.h"
#include "test_support.h"

extern "C" vbide::HRESULT DllGetClassObject(const char* clsid, const char* iid, void** object);

namespace zazav::test {

// A new add-in object connected to the IDE at its start; none when the factory fails.
inline std::unique_ptr<zazav::Connect> ConnectedAddin(const std::shared_ptr<vbide::VBE>& vbe) {
  void* object = nullptr;
  const vbide::HRESULT hr =
      DllGetClassObject(com::kCLSID_Connect, vbide::kIID_IClassFactory, &object);
  EXPECT_EQ(hr, vbide::S_OK);
  EXPECT_NE(object, nullptr);
  if (hr != vbide::S_OK || !object) return nullptr;
  vb::App::SetPath((BuildDir() / "addin").string());
  auto connect = std::make_unique<zazav::Connect>();
  vb::Variant custom;
  connect->AddinInstance_OnConnection(vbe, vbide::ext_cm_Startup, std::make_shared<vbide::AddIn>(),
                                      custom);
  return connect;
}

// An IDE with a scripted person (message boxes answered OK) and the manual clock, and the
// library's add-in object once Connect() made it; a connected one is disconnected at the end.
template <class Person = forms::ScriptedFormsPerson>
class LibraryAddinFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApp();
    person = std::make_shared<Person>();
    person->DefaultMsgBoxAnswer(vb::vbOK);
    vb::SetPerson(person);
    clock = std::make_shared<win::ManualTimerService>();
    win::SetTimerService(clock);
    win::ResetWindows();
    vbe = vbide::VBE::Create();
  }
  void TearDown() override {
    if (connect && connected) Disconnect();
    connect.reset();
    vbe.reset();
    win::SetTimerService(std::make_shared<win::ManualTimerService>());
    vb::SetPerson(nullptr);
  }

  void Connect() {
    connect = ConnectedAddin(vbe);
    ASSERT_TRUE(connect);
    connected = true;
  }
  void Disconnect() {
    vb::Variant custom;
    connect->AddinInstance_OnDisconnection(vbide::ext_dm_HostShutdown, custom);
    connected = false;
  }

  std::shared_ptr<Person> person;
  std::shared_ptr<win::ManualTimerService> clock;
  std::shared_ptr<vbide::VBE> vbe;
  std::unique_ptr<zazav::Connect> connect;
  bool connected = false;
};

using LibraryAddinTest = LibraryAddinFixture<>;

}  // namespace zazav::test
