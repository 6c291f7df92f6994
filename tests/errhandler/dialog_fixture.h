#pragma once

// The Insert and Remove Error Handler Code dialogs on a connected add-in object: the runs'
// fixture with a settings store, the explorer refresh requests recorded, and fixed computer and
// user names.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tool_forms.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/win/system.h"
#include "runs_fixture.h"
#include "runtime/app_settings.h"
#include "shell/connect.h"
#include "shell/shell_services.h"

namespace ehtest {

class DialogTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    forms::EnsureApp();
    win::SetSystemNames("WORKSTATION7", "jdoe");
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    zazav::gAppSettings = std::make_shared<zazav::CAppSettings>();
    zazav::gAppSettings->Init("RurivUR", "ZazavUV6");
    savedRefresh = zazav::Services().RequestRefresh;
    zazav::Services().RequestRefresh = [this](bool twitch) { refreshes.push_back(twitch); };
    connect = std::make_unique<zazav::Connect>();
    connect->VBInstance = vbe;
  }
  void TearDown() override {
    connect.reset();
    zazav::Services().RequestRefresh = savedRefresh;
    zazav::gAppSettings.reset();
    win::SetSystemNames(std::nullopt, std::nullopt);
    RunTest::TearDown();
  }

  // The example project, opened and active.
  std::shared_ptr<vbide::VBProject> Example() {
    auto p = vbe->OpenProject(zazav::test::SourceDir() / "examples" / "Example.vbp");
    EXPECT_TRUE(p->LoadErrors().empty());
    vbe->SetActiveVBProject(p);
    return p;
  }
  // Closes every project.
  void CloseProjects() {
    for (const auto& p : *vbe->VBProjects())
      vbe->VBProjects()->Remove(p);
  }

  // Opens a dialog through `show`; `f` runs while it is shown and must close it. The tool-form
  // flag is set while the dialog is open and clear afterwards.
  template <class Form>
  void OpenDialog(const char* name, const std::function<void()>& show,
                  const std::function<void(Form&)>& f) {
    bool shown = false;
    person->OnShowModal(name, [&](forms::Form& form) {
      shown = true;
      EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
      f(static_cast<Form&>(form));
    });
    show();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  }

  // The items of a combo box.
  static std::vector<std::string> Items(const forms::ComboBox& box) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < box.ListCount(); ++i)
      out.push_back(box.List(i));
    return out;
  }
  // Selects the first item of the box that starts with `prefix`; false when there is none.
  static bool Choose(forms::ComboBox& box, const std::string& prefix) {
    for (int32_t i = 0; i < box.ListCount(); ++i) {
      if (box.List(i).rfind(prefix, 0) == 0) {
        box.UserSelect(i);
        return true;
      }
    }
    return false;
  }

  static bool HasPlacement(const std::string& form) {
    return zazav::gAppSettings->GetSetting("Windows settings\\" + form, "WindowState",
                                           vb::Variant("none")) != vb::Variant("none");
  }

  // The error reports shown (a run's closing report is no error).
  std::vector<std::string> ErrorReports() const {
    std::vector<std::string> out;
    for (const auto& e : person->EventsOfKind("MsgBox"))
      if (e.text.find("\tError: ") != std::string::npos) out.push_back(e.text);
    return out;
  }

  std::unique_ptr<zazav::Connect> connect;
  std::function<void(bool)> savedRefresh;
  std::vector<bool> refreshes;
};

}  // namespace ehtest
