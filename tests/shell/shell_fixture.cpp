#include "shell_fixture.h"

#include "common/caret_insertions.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/app.h"
#include "platform/win/clipboard.h"
#include "platform/win/windows.h"
#include "runtime/error_handler.h"
#include "runtime/frm_error_message.h"
#include "runtime/proc_guard.h"
#include "shell/registration.h"
#include "shell/shell_services.h"
#include "test_support.h"

namespace zazav::test {

namespace {

// Adapts a FakeToolForm to the ToolForm interface the factories return; get() lets a
// registration's prepare callback reach the concrete form and set its failure.
class FakeTool final : public ToolForm {
 public:
  explicit FakeTool(const std::string& name) : form_(name) {}
  FakeToolForm& get() { return form_; }
  forms::Form& form() override { return form_; }
  // Both setters write straight into the wrapped form's fields, so whoever calls them before
  // loading gives the form its VBInstance and mConnect.
  void SetVBInstance(const std::shared_ptr<vbide::VBE>& vbe) override { form_.VBInstance = vbe; }
  void SetConnect(AddinObject* connect) override { form_.mConnect = connect; }

 private:
  FakeToolForm form_;
};

}  // namespace

void FakeToolForm::Form_Load() {
  if (failure == Failure::kLoad) vb::Raise(vb::err::kOutOfMemory);
}

void FakeToolForm::UnloadSteps(int16_t&) {
  // This raise comes before the ProcGuard exists, so it happens outside any step.
  if (failure == Failure::kUnloadOutright) vb::Raise(vb::err::kOutOfMemory);
  ProcGuard proc(Name(), "Form_Unload");
  // When step 10 reports false, the method returns before step 20, so ClearToolFormFlag is not
  // called on that path.
  if (!proc.Step(10, [&] {
        if (failure == Failure::kUnloadStep) vb::Raise(vb::err::kOutOfMemory);
      }))
    return;
  proc.Step(20, [&] { ClearToolFormFlag(); });
}

const std::vector<std::string>& ToolFormNames() {
  // Built once, on the first call; the same order drives registration, unregistration and the
  // modal handlers in SetUp.
  static const std::vector<std::string> names = {"frmFragmentBuilder",
                                                 "frmGetFromNerlix",
                                                 "frmStoreToNerlix",
                                                 "frmProcedureBuilder",
                                                 "frmPropertyBuilder",
                                                 "frmClassBuilder",
                                                 "frmEnumBuilder",
                                                 "frmFormatText",
                                                 "frmInsertErrorHandlerCode",
                                                 "frmRemoveErrorHandlerCode",
                                                 "frmErrorHandlerScheme",
                                                 "frmSettings"};
  return names;
}

void RegisterFakeToolForm(const std::string& name, std::function<void(FakeToolForm&)> prepare) {
  // The factory keeps its own copies of name and prepare, because it runs long after this call
  // returns; each instance is new, and an empty prepare is skipped.
  RegisterToolFormFactory(name, [name, prepare] {
    auto tool = std::make_unique<FakeTool>(name);
    if (prepare) prepare(tool->get());
    return tool;
  });
}

void RegisterFakeToolForms() {
  for (const auto& name : ToolFormNames())
    RegisterFakeToolForm(name, {});
}

void UnregisterFakeToolForms() {
  for (const auto& name : ToolFormNames())
    UnregisterToolForm(name);
}

vb::Variant ShellTest::SchemeList(int count) {
  // As CSQLErrorHandler answers: Null for no scheme, a one-element list for one.
  if (count < 1) return vb::Variant::Null();
  vb::Array names(0, count - 1);
  for (int i = 0; i < count; ++i)
    names(i) = "Scheme" + std::to_string(i);
  return vb::Variant(std::move(names));
}

void ShellTest::SetUp() {
  forms::EnsureApp();
  person = std::make_shared<forms::ScriptedFormsPerson>();
  person->DefaultMsgBoxAnswer(vb::vbOK);
  vb::SetPerson(person);
  timers = std::make_shared<win::ManualTimerService>();
  win::SetTimerService(timers);
  win::ResetClipboard();
  // The add-in's folder: the build's, with the default databases in Data/.
  vb::App::SetPath((BuildDir() / "addin").string());
  Services() = ShellServices{};
  // The services are reset first, so each test starts with the default answer of three schemes
  // unless it replaces this.
  Services().GetListNameError = [] { return SchemeList(3); };
  // Code written at the caret: nowhere, unless a test says where.
  CaretInsertions() = CaretInsertionServices{};
  CaretInsertions().TemplateLine = [](const std::shared_ptr<vbide::CodeModule>&, int32_t,
                                      int32_t&) { return 0; };
  CaretInsertions().MarkerLine = [](const std::shared_ptr<vbide::CodeModule>&, int32_t,
                                    const std::string&, int32_t&) { return MarkerPlace{}; };
  // The shell's own About box, and fakes for the other subsystems' forms.
  shell::Register();
  RegisterFakeToolForms();
  for (const auto& name : ToolFormNames()) {
    // Each handler records the name and unloads the form, so the modal show returns at once.
    person->OnShowModal(name, [this, name](forms::Form& f) {
      modalShows.push_back(name);
      f.Unload();
    });
  }
  person->OnShowModal("frmAbout", [this](forms::Form& f) {
    modalShows.push_back("frmAbout");
    f.Unload();
  });
  // The error service's dialog: the report is recorded and answered as the test says.
  person->OnShowModal("frmErrorMessage", [this](forms::Form& f) {
    // The form shown under this name is cast to frmErrorMessage; its tag is set to errorAnswer,
    // "IGNORE" unless the test changes it, and the form is hidden, not unloaded.
    errorReports.push_back(static_cast<frmErrorMessage&>(f).ErrorMessage());
    f.SetTag(errorAnswer);
    f.Hide();
  });
  vbe = vbide::VBE::Create();
}

void ShellTest::ConnectAddin() {
  connect = std::make_unique<Connect>();
  auto addIn = std::make_shared<vb::Object>();
  vb::Variant custom;
  connect->AddinInstance_OnConnection(vbe, 1, addIn, custom);
}

void ShellTest::DisconnectAddin() {
  vb::Variant custom;
  connect->AddinInstance_OnDisconnection(0, custom);
}

std::shared_ptr<win::CommandBar> ShellTest::Bar() const {
  return vbe->CommandBars()->Find("ZazavUV6");
}

void ShellTest::TearDown() {
  // The test's own services may refer to its locals, which are gone by now.
  Services() = ShellServices{};
  // Disconnection runs only when a Connect exists and gErrorHandler is still set; the services
  // were emptied just before, so it cannot call a test's lambda over dead locals.
  if (connect && gErrorHandler) DisconnectAddin();
  connect.reset();
  UnregisterFakeToolForms();
  // Emptied again after the disconnection, so whatever ran in between leaves default services
  // behind.
  Services() = ShellServices{};
  CaretInsertions() = CaretInsertionServices{};
  // Dropped last, after the disconnection that the check above makes depend on it.
  gErrorHandler.reset();
}

}  // namespace zazav::test
