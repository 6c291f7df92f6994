// The builder commands of the add-in's toolbar, on a connected add-in: live while no tool form
// is open, grey while a builder is, and live again after its close box; the Collection Builder's
// refusal of the name it proposes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "builders/frm_class_builder.h"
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

// A connected add-in on the IDE stand-in, the person scripted.
class BuilderCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApp();
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    person->DefaultMsgBoxAnswer(vb::vbOK);
    vb::SetPerson(person);
    win::SetTimerService(std::make_shared<win::ManualTimerService>());
    vb::App::SetPath((BuildDir() / "addin").string());
    builders::Register();
    connect.AddinInstance_OnConnection(vbe, 1, std::make_shared<vb::Object>(), custom);
  }
  void TearDown() override { connect.AddinInstance_OnDisconnection(0, custom); }

  // The toolbar's button of that caption; null when there is none.
  std::shared_ptr<win::CommandBarControl> Button(const std::string& caption) {
    for (int row = 1; row <= kCommandRows; ++row)
      if (auto control = connect.Control(row); control && control->Caption() == caption)
        return control;
    return nullptr;
  }

  std::shared_ptr<forms::ScriptedFormsPerson> person =
      std::make_shared<forms::ScriptedFormsPerson>();
  std::shared_ptr<vbide::VBE> vbe = vbide::VBE::Create();
  Connect connect;
  vb::Variant custom;
};

TEST_F(BuilderCommands, LiveGreyWhileABuilderIsOpenAndLiveAgainAfterItsCloseBox) {
  auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  vbe->SetActiveVBProject(project);
  struct Command {
    const char* caption;
    const char* form;
  } commands[] = {{"Procedure Builder", "frmProcedureBuilder"},
                  {"Property Builder", "frmPropertyBuilder"},
                  {"Collection Builder", "frmClassBuilder"},
                  {"Enum Builder", "frmEnumBuilder"}};
  for (const Command& c : commands) {
    SCOPED_TRACE(c.caption);
    const auto button = Button(c.caption);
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
}

// The Collection Builder proposes CItemS for the item class CItem. Where only a line of the
// project file takes that name (its file missing, or there and not loaded) or names the file the
// class would be saved to, OK is refused with a message that names the line, and a missing
// file's path: no window shows that line. A class that bears the name keeps message 8. Nothing
// is added, and the builder stays open for another name.
TEST_F(BuilderCommands, TheCollectionBuilderNamesTheLineThatTakesTheNameItProposes) {
  const auto classFile = [](const std::string& name) {
    return "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
           "Attribute VB_Name = \"" +
           name + "\"\r\n";
  };
  const std::string malformed = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n";
  TempDir work;
  const auto missing = [&](int n, const char* file) {
    return " (File not found: '" + (work.path() / std::to_string(n) / file).string() + "')";
  };
  const struct {
    const char* what;
    std::string line;                          // of P.vbp, beside the item class's
    std::map<std::string, std::string> files;  // beside P.vbp, besides CItem.cls
    std::string says;
  } cases[] = {
      {"a line whose file is missing",
       "Class=CItemS; CItemS.cls",
       {},
       "Name conflicts with a line of the project whose file is missing: "
       "Class=CItemS; CItemS.cls" +
           missing(1, "CItemS.cls")},
      {"a line whose file did not load",
       "Class=CItemS; CItemS.cls",
       {{"CItemS.cls", malformed}},
       "Name conflicts with a line of the project whose file did not load: "
       "Class=CItemS; CItemS.cls"},
      {"a line of another name whose file is the proposal's and missing",
       "Class=cOld; CItemS.cls",
       {},
       "The file of CItemS conflicts with a line of the project whose file is missing: "
       "Class=cOld; CItemS.cls" +
           missing(3, "CItemS.cls")},
      {"a class of that name",
       "Class=CItemS; Items.cls",
       {{"Items.cls", classFile("CItemS")}},
       "The \"CItemS\" component already exits in this project."},
  };
  const auto button = Button("Collection Builder");
  ASSERT_TRUE(button);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = work.path() / std::to_string(++n);
    WriteFileBytes(dir / "P.vbp",
                   "Type=Exe\r\nClass=CItem; CItem.cls\r\n" + c.line + "\r\nName=\"P\"\r\n");
    WriteFileBytes(dir / "CItem.cls", classFile("CItem"));
    for (const auto& [name, bytes] : c.files)
      WriteFileBytes(dir / name, bytes);
    vbe->CloseProjects();
    auto project = vbe->OpenProject(dir / "P.vbp");
    ASSERT_TRUE(project);
    const int32_t components = project->VBComponents()->Count();
    const size_t boxes = person->EventsOfKind("MsgBox").size();

    std::string proposed;
    bool stayedOpen = false;
    person->OnShowModal("frmClassBuilder", [&](forms::Form& form) {
      auto& f = static_cast<frmClassBuilder&>(form);
      f.ComBaseClass.SetText("CItem");
      proposed = f.txtCollectionClassName.Text();
      f.btmOK.UserClick();
      stayedOpen = f.IsLoaded() && f.Visible();
      if (f.IsLoaded()) f.CloseBox();
    });
    button->Execute();

    EXPECT_EQ(proposed, "CItemS");
    EXPECT_TRUE(stayedOpen);
    const auto told = person->EventsOfKind("MsgBox");
    ASSERT_EQ(told.size(), boxes + 1);
    EXPECT_EQ(told.back().text, c.says);
    EXPECT_EQ(told.back().title, vb::App::Title());
    EXPECT_EQ(told.back().buttons, vb::vbExclamation);
    EXPECT_EQ(project->VBComponents()->Count(), components);
  }
}

}  // namespace
}  // namespace zazav::test
