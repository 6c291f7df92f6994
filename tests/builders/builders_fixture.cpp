/*
 * Builds and tears down the per-test world for builder tests: a forms app with the builders
 * registered, a cleared settings tree, a scripted person who answers boxes with OK, manual timers,
 * a fixed clock, an error handler that records its reports, app settings, a member-type database,
 * and an IDE with one active standard project wired to a Connect. TearDown releases the add-in and
 * database before checking for unexpected error reports and an empty call stack. The helpers read
 * and write the project's modules, the caret and the boxes shown.
 */
#include "builders_fixture.h"

#include "../common/error_service_env.h"

#include "builders/registration.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/vb/app.h"
#include "platform/vb/datetime.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "shell/shell_services.h"
#include "test_support.h"

namespace zazav::test {

void BuilderTest::SetUp() {
  forms::EnsureApp();
  // As the add-in library does.
  builders::Register();
  // Cleared first so that no setting stored by an earlier test survives into this one.
  reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
  RequireDeclaration(false);
  person = std::make_shared<forms::ScriptedFormsPerson>();
  person->DefaultMsgBoxAnswer(vb::vbOK);
  vb::SetPerson(person);
  timers = std::make_shared<win::ManualTimerService>();
  win::SetTimerService(timers);
  // A fixed clock makes any date or time the code reads the same on every run.
  vb::SetClock(std::make_shared<vb::FixedClock>(vb::DateTime(2026, 3, 14, 15, 9, 26)));
  vb::App::SetPath((BuildDir() / "addin").string());
  gErrorHandler = std::make_shared<CErrorHandler>();
  gErrorHandler->SetErrorDialog(std::make_shared<RecordingDialog>(errorReports));
  gErrorHandler->Init(8, "Error Log.txt", true, false, 2, "Tracing Log.txt");
  gAppSettings = std::make_shared<CAppSettings>();
  gAppSettings->Init("RurivUR", "ZazavUV6");
  database = std::make_unique<dbtest::PersonalDatabase>(kMemberTypes);
  vbe = vbide::VBE::Create();
  project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  vbe->SetActiveVBProject(project);
  connect = std::make_unique<Connect>();
  connect->VBInstance = vbe;
}

void BuilderTest::TearDown() {
  // Released before the checks, so anything reported while the add-in and database close is
  // counted too.
  connect.reset();
  database.reset();
  if (!errorsExpected) {
    EXPECT_EQ(errorReports, std::vector<std::string>{});
  }
  // A nonzero count means some traced procedure entered the handler's stack without leaving it.
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
  gAppSettings.reset();
  gErrorHandler.reset();
  vb::SetClock(nullptr);
  // The registry tree of this option is not deleted, so it is switched off here for the next test.
  RequireDeclaration(false);
}

void BuilderTest::Store(const std::string& key, const vb::Variant& value) {
  gAppSettings->SaveSetting("Settings\\Nerlix\\frmSettings", key, value);
}

void BuilderTest::RequireDeclaration(bool on) {
  reg::HKEY key = 0;
  ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, vbide::kIdeOptionsKey, 0, nullptr, 0,
                                reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
            reg::ERROR_SUCCESS);
  const reg::DWORD value = on ? 1 : 0;
  reg::RegSetValueEx(key, "RequireDeclaration", 0, reg::REG_DWORD,
                     reinterpret_cast<const reg::BYTE*>(&value), sizeof value);
  reg::RegCloseKey(key);
}

std::shared_ptr<vbide::VBComponent> BuilderTest::AddComponent(vbide::vbext_ComponentType type,
                                                              const std::string& name,
                                                              const std::string& code) {
  auto c = project->VBComponents()->Add(type);
  c->SetName(name);
  auto m = c->CodeModule();
  // A new component may already hold lines; they are cleared so the module holds exactly `code`.
  if (m->CountOfLines()) m->DeleteLines(1, m->CountOfLines());
  if (!code.empty()) m->InsertLines(1, code);
  return c;
}

std::string BuilderTest::Text(const std::string& component) const {
  auto m = project->VBComponents()->Item(component)->CodeModule();
  // An empty module gives an empty string, and Lines is never called with a count of zero.
  return m->CountOfLines() ? m->Lines(1, m->CountOfLines()) : std::string();
}

std::vector<std::string> BuilderTest::Names() const {
  std::vector<std::string> names;
  for (const auto& c : *project->VBComponents())
    names.push_back(c->Name());
  return names;
}

int32_t BuilderTest::CaretLine() const {
  int32_t sl = 0, sc = 0, el = 0, ec = 0;
  // Only the selection's start line is returned; the other three values are ignored.
  vbe->ActiveCodePane()->GetSelection(sl, sc, el, ec);
  return sl;
}

std::vector<std::string> BuilderTest::Warnings() const {
  std::vector<std::string> texts;
  // Every MsgBox event the person recorded, in the order shown.
  for (const auto& e : person->EventsOfKind("MsgBox"))
    texts.push_back(e.text);
  return texts;
}

}  // namespace zazav::test
