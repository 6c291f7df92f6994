#include "shell/connect.h"

#include <atomic>

#include "common/connect_reestr.h"
#include "common/connection_mdb.h"
#include "common/guid_win_class.h"
#include "platform/ado/connection.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "runtime/frm_error_message.h"
#include "runtime/proc_guard.h"
#include "shell/shell_support.h"

namespace zazav {

namespace {
std::atomic<int> gLiveConnects{0};
}  // namespace

Connect::Connect() {
  ++gLiveConnects;
}

Connect::~Connect() {
  --gLiveConnects;
}

int Connect::LiveObjects() {
  return gLiveConnects.load();
}

// ---------------------------------------------------------------------------------------------
// Start-up.

void Connect::AddinInstance_OnConnection(const std::shared_ptr<vbide::VBE>& Application,
                                         int32_t /*ConnectMode*/,
                                         const std::shared_ptr<vb::Object>& AddInInst,
                                         vb::Variant& /*custom*/) {
  // Steps 1 and 2 ignore every error: the services may stay empty or unset.
  ResumeNext([&] {
    gErrorHandler = std::make_shared<CErrorHandler>();
    gErrorHandler->SetErrorDialog(std::make_shared<ErrorMessageDialog>());
    gErrorHandler->Init(8, "Error Log.txt", true, false, 2, "Tracing Log.txt");
  });
  ResumeNext([&] {
    gAppSettings = std::make_shared<CAppSettings>();
    vbide::Need(gAppSettings).Init("RurivUR", "ZazavUV6");
  });
  // From step 3 on the first error ends start-up with its description in a message box.
  OnErrorGoTo([&] { StartUp(Application, AddInInst); },
              [&](const vb::VbError& e) {
                vb::person().MsgBox(e.Description(), vb::vbOKOnly, vb::App::Title());
              });
}

void Connect::StartUp(const std::shared_ptr<vbide::VBE>& app,
                      const std::shared_ptr<vb::Object>& addInInst) {
  VBInstance = app;                  // 3
  BindIdeEvents();                   // 4
  OpenDatabases();                   // 5
  win::DoEvents();                   // 6
  std::string caption = "ZazavUV6";  // 7
  AddToAddInCommandBar(caption);
  AddToAddInCommandBarEvents();
  win::DoEvents();                                          // 8
  if (Services().StartHooks) Services().StartHooks(*this);  // 9
  // 10: the tool window keeps its docking place under the same GUID at every start-up.
  if (vb::TextOf(vbide::Need(gAppSettings).GetSetting("Settings", "ProjectExplorerGUID", "0")) ==
      "0") {
    explorerGUID_ = mGlobals::GUIDGen();
    vbide::Need(gAppSettings).SaveSetting("Settings", "ProjectExplorerGUID", explorerGUID_);
  } else {
    explorerGUID_ =
        vb::TextOf(vbide::Need(gAppSettings).GetSetting("Settings", "ProjectExplorerGUID", ""));
  }
  CreateExplorerWindow(addInInst);  // 11
  WindowsFormQuarnNerlix(false);    // 12
}

void Connect::BindIdeEvents() {
  auto& events = vbide::Need(vbide::Need(VBInstance).Events());
  auto controls = events.VBControlsEvents(nullptr, nullptr);
  controls->ItemAdded = [this](const std::shared_ptr<vbide::VBControl>& c) {
    ctrQuarnNerlixEvents_ItemAdded(c);
  };
  controls->ItemRemoved = [this](const std::shared_ptr<vbide::VBControl>& c) {
    ctrQuarnNerlixEvents_ItemRemoved(c);
  };
  controls->ItemRenamed = [this](const std::shared_ptr<vbide::VBControl>& c,
                                 const std::string& oldName, int32_t oldIndex) {
    ctrQuarnNerlixEvents_ItemRenamed(c, oldName, oldIndex);
  };
  auto projects = events.VBProjectsEvents();
  projects->ItemAdded = [this](const std::shared_ptr<vbide::VBProject>&) {
    ctrVBProjectsEvents_ItemAdded(nullptr);
  };
  auto components = events.VBComponentsEvents(nullptr);
  components->ItemAdded = [this](const std::shared_ptr<vbide::VBComponent>&) {
    ctrVBComponentsEvents_ItemAdded(nullptr);
  };
  ideSinks_ = {controls, projects, components};
}

void Connect::OpenDatabases() {
  gConnectionMDBs = std::make_shared<cConnectionMDBs>();
  gConnectReestr = std::make_shared<cConnectReestr>();
  gConnectReestr->Init(gAppSettings);
  // The two built-in databases are registered again at every start-up, whatever the user
  // changed in the list.
  const std::string data = vb::App::Path() + "/Data/";
  gConnectReestr->SaveConnect("ViduzAZI", data + "Nerlix.MDB");
  gConnectReestr->SaveConnect("PersonalViduzAZI", data + "Personal.MDB");
  vb::Variant list = gConnectReestr->GetAllConnect();
  if (!list.IsArray()) return;
  const vb::Array& rows = list.GetArray();
  for (int32_t i = rows.LBound(1); i <= rows.UBound(1); ++i) {
    const std::string name = vb::TextOf(rows(i, 0));
    const std::string file = vb::TextOf(rows(i, 1));
    auto item = std::make_shared<cConnectionMDB>();
    gConnectionMDBs->Add(item, name);
    item->mConnectMDB(std::make_shared<ado::Connection>());
    item->NameConnect(name);
    item->FileName(file);
    if (!item->OpenConnection()) {
      // Reported by the connection itself; skipped for this session. The registration is kept,
      // so a database that is only unreachable for now comes back at the next start-up.
      item->mConnectMDB(nullptr);
      gConnectionMDBs->Remove(name);
      gConnectionMDBs->NotOpened(name, item->Failure());
    }
  }
}

void Connect::CreateExplorerWindow(const std::shared_ptr<vb::Object>& addInInst) {
  // The explorer is a subsystem of its own; without it the add-in runs without the window.
  if (!Services().BindExplorerDocument) return;
  std::shared_ptr<vb::Object> document;
  explorerWindow_ = vbide::Need(vbide::Need(VBInstance).Windows())
                        .CreateToolWindow(addInInst, "ZazavUV6.udProjectExplorer",
                                          "ZazavUV6 Project Explorer", explorerGUID_, document);
  explorerDocument_ = document;
  // The IDE may show its tool window itself (its menu of docks): the document has what it
  // builds from before the first ShowProjectExplorer.
  if (explorerDocument_) Services().BindExplorerDocument(explorerDocument_, *this);
}

// ---------------------------------------------------------------------------------------------
// Shut-down.

void Connect::AddinInstance_OnDisconnection(int32_t /*RemoveMode*/, vb::Variant& /*custom*/) {
  // A Snippet Manager still open would call back into services released below.
  ResumeNext([&] {
    if (auto& f = Reference("frmFragmentBuilder"); f && f->form().IsLoaded()) f->form().Unload();
  });
  ResumeNext([&] { Reference("frmFragmentBuilder").reset(); });

  bool ended = false;
  if (gErrorHandler) {
    // Steps 2 to 5 report through the error service; its answer decides.
    ProcGuard proc("Connect", "AddinInstance_OnDisconnection");
    for (int step = 2; step <= 5 && !ended; ++step) {
      ended = !proc.Step(step * 10, [&] {
        if (!Services().StopHooks) return;
        Services().StopHooks(*this, step);
      });
    }
    if (!ended) ShutDownRest();
  } else {
    ShutDownRest();
  }
}

void Connect::ShutDownRest() {
  // 6 to 9: errors are ignored.
  ResumeNext([&] {
    auto bars = IdeCommandBars(VBInstance);
    auto bar = bars ? bars->Find("ZazavUV6") : nullptr;
    if (!bar) return;
    ResumeNext([&] {
      vbide::Need(gAppSettings)
          .SaveSetting("Settings", "ToolBarVisible", static_cast<int32_t>(bar->Visible() ? 1 : 0));
    });
    ResumeNext([&] {
      vbide::Need(gAppSettings).SaveSetting("Settings", "ToolBarPosition", bar->Position());
    });
    ResumeNext(
        [&] { vbide::Need(gAppSettings).SaveSetting("Settings", "ToolBarLeft", bar->Left()); });
    ResumeNext(
        [&] { vbide::Need(gAppSettings).SaveSetting("Settings", "ToolBarTop", bar->Top()); });
    ResumeNext([&] { bar->Delete(); });
  });
  ResumeNext([&] { VBInstance.reset(); });  // 7
  ResumeNext([&] {                          // 8
    if (gConnectionMDBs) {
      for (const auto& item : gConnectionMDBs->NewEnum())
        item->mConnectMDB(nullptr);
    }
  });
  ResumeNext([&] { gConnectReestr.reset(); });
  ResumeNext([&] { gConnectionMDBs.reset(); });
  ResumeNext([&] { ideSinks_.clear(); });  // 9
  // 10: an error leaves at once; the services then stay.
  LeaveQuietly([&] {
    if (explorerWindow_) {
      vbide::Need(gAppSettings)
          .SaveSetting("Settings", "ProjectExplorerWindow",
                       std::string(explorerWindow_->Visible() ? "1" : "0"));
      // The IDE destroys the tool windows of an add-in that disconnects.
      explorerWindow_->Destroy();
      explorerWindow_.reset();
    } else {
      if (gAppSettings)
        vbide::Need(gAppSettings).SaveSetting("Settings", "ProjectExplorerWindow", "0");
    }
    explorerDocument_.reset();
    if (gAppSettings) gAppSettings.reset();
    if (gErrorHandler) gErrorHandler.reset();
  });
}

// ---------------------------------------------------------------------------------------------
// State.

int32_t Connect::ReturnOkCancel() {
  ProcGuard proc("Connect", "ReturnOkCancel");
  int32_t v = 0;
  proc.Step(10, [&] { v = returnOkCancel_; });
  return v;
}

void Connect::ReturnOkCancel(int32_t v) {
  ProcGuard proc("Connect", "ReturnOkCancel");
  proc.Step(10, [&] { returnOkCancel_ = v; });
}

void Connect::WindowsFormQuarnNerlix(bool v) {
  windowsFormQuarnNerlix_ = v;
  bool enable = !v;
  EnableDisableCmd(enable);
}

// ---------------------------------------------------------------------------------------------
// Control events.

void Connect::ctrQuarnNerlixEvents_ItemAdded(const std::shared_ptr<vbide::VBControl>& VBControl) {
  if (Services().ControlAdded) Services().ControlAdded(*this, VBInstance, VBControl);
}

void Connect::ctrQuarnNerlixEvents_ItemRemoved(const std::shared_ptr<vbide::VBControl>&) {}

void Connect::ctrQuarnNerlixEvents_ItemRenamed(const std::shared_ptr<vbide::VBControl>& VBControl,
                                               const std::string& oldName, int32_t /*OldIndex*/) {
  MsgBoxGuard guard(SubsystemWord::QuarnCode, "Connect", "ctrQuarnNerlixEvents_ItemRenamed");
  std::string newName;
  guard.Step(10, [&] {
    newName = vb::TextOf(
        vbide::Need(vbide::Need(vbide::Need(VBControl).Properties()).Item("Name")).Value());
  });
  // The form that holds the control, not a form of that name in the active project.
  std::shared_ptr<vbide::VBComponent> component;
  guard.Step(
      20, [&] { component = vbide::Need(vbide::Need(VBControl->Collection()).Parent()).Parent(); });
  guard.Step(30, [&] { ShowControlName(oldName, newName, component); });
}

void Connect::ShowControlName(const std::string& oldName, const std::string& NewName,
                              const std::shared_ptr<vbide::VBComponent>& component) {
  if (Services().ShowControlName)
    Services().ShowControlName(*this, VBInstance, oldName, NewName, component);
}

void Connect::VBAUpdateControlName() {
  if (Services().UpdateControlName) Services().UpdateControlName(*this, VBInstance);
}

// ---------------------------------------------------------------------------------------------
// IDE events that show the explorer again when it was open at the last shut-down.

namespace {
// Whether the explorer was open at the last shut-down, read anew at each event. A failed read
// is reported and counts as open, so the explorer is shown all the same.
bool ExplorerWasOpen(MsgBoxGuard& guard) {
  bool open = true;
  guard.Step(10, [&] {
    open =
        vb::TextOf(
            vbide::Need(gAppSettings).GetSetting("Settings", "ProjectExplorerWindow", "0")) == "1";
  });
  return open;
}
}  // namespace

void Connect::ctrVBProjectsEvents_ItemAdded(const std::shared_ptr<vb::Object>& /*VBProject*/) {
  if (!gAppSettings) return;
  MsgBoxGuard guard(SubsystemWord::QuarnCode, "Connect", "ctrVBProjectsEvents_ItemAdded");
  if (!ExplorerWasOpen(guard)) return;
  // The component events the IDE raises meanwhile find ExplorerShowing set.
  guard.Step(20, [&] { explorerShowing_ = true; });
  guard.Step(30, [&] { ShowProjectExplorer(); });
  guard.Step(40, [&] { explorerShowing_ = false; });
}

void Connect::ctrVBComponentsEvents_ItemAdded(const std::shared_ptr<vb::Object>& /*VBComponent*/) {
  if (!gAppSettings) return;
  MsgBoxGuard guard(SubsystemWord::QuarnCode, "Connect", "ctrVBComponentsEvents_ItemAdded");
  if (!ExplorerWasOpen(guard)) return;
  if (!explorerShowing_) guard.Step(20, [&] { ShowProjectExplorer(); });
}

}  // namespace zazav
