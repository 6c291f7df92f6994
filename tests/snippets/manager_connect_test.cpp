// The Snippet Manager on a connected add-in: its command opens it modeless under the tool-form
// flag, other tool forms are refused while it is open, the IDE stays usable, its Exit gives the
// commands back, and shut-down with the window open unloads it, layout saved, before the
// services go.

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "common/tool_forms.h"
#include "forms_mouse.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/vb/app.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/error_handler.h"
#include "shell/connect.h"
#include "snippets/frm_fragment_builder.h"
#include "test_support.h"

namespace zazav::test {
namespace {

// Another tool form, shown modally; it gives the flag back when it unloads, as every tool form.
class frmOtherTool : public forms::Form {
 public:
  frmOtherTool() : Form("frmFormatText") {}
  std::shared_ptr<vbide::VBE> VBInstance;
  AddinObject* mConnect = nullptr;

 protected:
  void Form_Unload(int16_t&) override {
    if (mConnect) mConnect->WindowsFormQuarnNerlix(false);
  }
};

class ManagerOnConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApp();
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    person = std::make_shared<forms::ScriptedFormsPerson>();
    person->DefaultMsgBoxAnswer(vb::vbOK);
    vb::SetPerson(person);
    win::SetTimerService(std::make_shared<win::ManualTimerService>());
    // The add-in's folder: the build's, with the default databases in Data/ (only read here).
    vb::App::SetPath((BuildDir() / "addin").string());
    RegisterToolForm<frmFragmentBuilder>("frmFragmentBuilder");
    RegisterToolForm<frmOtherTool>("frmFormatText");
    person->OnShowModal("frmFormatText", [this](forms::Form& f) {
      modalShows.push_back(f.Name());
      f.Unload();
    });
    person->OnShowModal("frmFragmentBuilder", [this](forms::Form& f) {
      modalShows.push_back(f.Name());
      f.Unload();
    });
    person->OnShowModal("frmErrorMessage", [this](forms::Form& f) {
      modalShows.push_back(f.Name());
      f.Hide();
    });
    vbe = vbide::VBE::Create();
    project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    vbe->SetActiveVBProject(project);
    connect = std::make_unique<Connect>();
    connect->AddinInstance_OnConnection(vbe, 1, std::make_shared<vb::Object>(), custom);
  }
  void TearDown() override {
    if (connect && gErrorHandler) connect->AddinInstance_OnDisconnection(0, custom);
    UnregisterToolForm("frmFormatText");
  }

  std::shared_ptr<win::CommandBarControl> Button(const std::string& caption) const {
    for (int row = 1; row <= kCommandRows; ++row)
      if (auto control = connect->Control(row); control && control->Caption() == caption)
        return control;
    ADD_FAILURE() << caption;
    return nullptr;
  }
  frmFragmentBuilder* Manager() const {
    ToolForm* tool = connect->FormReference("frmFragmentBuilder");
    return tool ? &static_cast<ToolFormOf<frmFragmentBuilder>*>(tool)->get() : nullptr;
  }

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::VBProject> project;
  std::unique_ptr<Connect> connect;
  vb::Variant custom;
  std::vector<std::string> modalShows;
};

TEST_F(ManagerOnConnect, OpenHoldsTheFlagRefusesOtherToolFormsAndLeavesTheIdeUsable) {
  auto manager = Button("Snippet Manager");
  auto formatter = Button("Code Formatter");
  ASSERT_TRUE(manager && formatter);
  ASSERT_TRUE(manager->Enabled() && formatter->Enabled());
  manager->Execute();
  // Shown modeless: the command returned with the window open.
  frmFragmentBuilder* f = Manager();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->IsLoaded());
  EXPECT_TRUE(f->Visible());
  EXPECT_TRUE(modalShows.empty());
  EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
  EXPECT_FALSE(manager->Enabled());
  EXPECT_FALSE(formatter->Enabled());
  // The window shows the databases the add-in opened, the personal one aside.
  EXPECT_GT(f->fgTree.Rows(), 0);
  EXPECT_TRUE(f->Trees && f->Trees->Count() >= 1);

  // Another tool form is refused: its command is grey, and its Show procedure does nothing.
  connect->ShowFormatText();
  connect->ShowProjectFragment();  // a second Snippet Manager neither
  EXPECT_TRUE(modalShows.empty());
  EXPECT_EQ(Manager(), f);

  // The IDE goes on: a module added while the window is open is there, the window still open.
  auto module = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
  module->CodeModule()->AddFromString("Sub Main()\r\nEnd Sub");
  EXPECT_EQ(project->VBComponents()->Count(), 1);
  EXPECT_TRUE(f->IsLoaded());
  EXPECT_TRUE(connect->WindowsFormQuarnNerlix());

  // Exit gives the commands back; the other tool form opens again.
  f->btmExit.UserClick();
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  EXPECT_EQ(Manager(), nullptr);
  EXPECT_TRUE(manager->Enabled());
  EXPECT_TRUE(formatter->Enabled());
  connect->ShowFormatText();
  EXPECT_EQ(modalShows, std::vector<std::string>{"frmFormatText"});
}

// Exit closes the window from inside its own Click, and the dispatcher drops the window then.
// Pressed and released as a person does, the button is still there when Qt has done with the
// release, and goes with the window afterwards.
TEST_F(ManagerOnConnect, ExitPressedAndReleasedClosesTheWindowOnceItsClickIsOver) {
  Button("Snippet Manager")->Execute();
  frmFragmentBuilder* f = Manager();
  ASSERT_TRUE(f);
  const QPointer<QWidget> exit = f->btmExit.Widget();
  const QPointer<QWidget> window = f->Window();
  bool heldThroughTheClick = false;
  ClickAt(exit, exit->rect().center(),
          [&] { heldThroughTheClick = !exit.isNull() && !window.isNull(); });
  EXPECT_EQ(Manager(), nullptr);
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  EXPECT_TRUE(heldThroughTheClick);
  EXPECT_TRUE(exit.isNull());
  EXPECT_TRUE(window.isNull());
}

TEST_F(ManagerOnConnect, ShutDownWithTheWindowOpenUnloadsItAndSavesItsLayoutFirst) {
  // What start-up said (without the error-handler subsystem: no scheme list) is not shut-down's.
  const size_t boxesBefore = person->EventsOfKind("MsgBox").size();
  Button("Snippet Manager")->Execute();
  frmFragmentBuilder* f = Manager();
  ASSERT_TRUE(f);
  ASSERT_GT(f->fgTree.Rows(), 2);
  f->fgTree.SetRow(2);
  f->C1TCodeObject.SetCurrTab(2);
  connect->AddinInstance_OnDisconnection(0, custom);
  EXPECT_EQ(connect->FormReference("frmFragmentBuilder"), nullptr);
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  EXPECT_FALSE(gErrorHandler);
  // Unload ran while the settings store was still there.
  const auto layout =
      reg::Key::Open(reg::HKEY_CURRENT_USER,
                     std::string("Software\\RurivUR\\ZazavUV6\\") + frmFragmentBuilder::kSettings);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->GetDword("fgTreeRow"), 2u);
  EXPECT_EQ(layout->GetDword("C1TCodeObject"), 2u);
  EXPECT_TRUE(reg::Key::Open(reg::HKEY_CURRENT_USER,
                             "Software\\RurivUR\\ZazavUV6\\Windows settings\\frmFragmentBuilder"));
  // Nothing was reported on the way out.
  EXPECT_TRUE(modalShows.empty());
  const auto boxes = person->EventsOfKind("MsgBox");
  for (size_t i = boxesBefore; i < boxes.size(); ++i)
    ADD_FAILURE() << boxes[i].text;
}

}  // namespace
}  // namespace zazav::test
