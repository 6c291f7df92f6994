// The builder commands of the add-in's toolbar, on a connected add-in: live while no tool form
// is open, grey while a builder is, and live again after its close box.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builders/registration.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/vb/app.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/error_handler.h"
#include "shell/connect.h"
#include "test_support.h"

namespace zazav::test {
namespace {

TEST(BuilderCommands, LiveGreyWhileABuilderIsOpenAndLiveAgainAfterItsCloseBox) {
  forms::EnsureApp();
  reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
  auto person = std::make_shared<forms::ScriptedFormsPerson>();
  person->DefaultMsgBoxAnswer(vb::vbOK);
  vb::SetPerson(person);
  win::SetTimerService(std::make_shared<win::ManualTimerService>());
  vb::App::SetPath((BuildDir() / "addin").string());
  builders::Register();
  auto vbe = vbide::VBE::Create();
  auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  vbe->SetActiveVBProject(project);
  Connect connect;
  vb::Variant custom;
  connect.AddinInstance_OnConnection(vbe, 1, std::make_shared<vb::Object>(), custom);

  struct Command {
    const char* caption;
    const char* form;
  } commands[] = {{"Procedure Builder", "frmProcedureBuilder"},
                  {"Property Builder", "frmPropertyBuilder"},
                  {"Collection Builder", "frmClassBuilder"},
                  {"Enum Builder", "frmEnumBuilder"}};
  for (const Command& c : commands) {
    SCOPED_TRACE(c.caption);
    std::shared_ptr<win::CommandBarControl> button;
    for (int row = 1; row <= kCommandRows && !button; ++row) {
      auto control = connect.Control(row);
      if (control && control->Caption() == c.caption) button = control;
    }
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->Enabled());
    bool greyInside = false;
    person->OnShowModal(c.form, [&](forms::Form& f) {
      greyInside = !button->Enabled();
      f.CloseBox();
    });
    button->Execute();
    EXPECT_TRUE(greyInside);
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ(project->VBComponents()->Count(), 0);  // the close box wrote nothing
  }
  connect.AddinInstance_OnDisconnection(0, custom);
}

}  // namespace
}  // namespace zazav::test
