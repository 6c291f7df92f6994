/*
 * Test helpers for the relay tests. Flags and SetFlags map the relay's four flags to and from a
 * string such as "0 1 1 0". DocumentStandIn subscribes to the relay's Tree event, records every
 * Tree, and re-arms flags only while shown. ExplorerTest installs a scripted person, a manual
 * clock, fresh windows, the error service and settings. ListenForKeys records key messages on a
 * window.
 */
#include "explorer_fixture.h"

#include "common/help_topics.h"
#include "explorer/vba_window.h"
#include "platform/win/windows.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"

namespace zazav::test {

// Fields are in the order RunEvents, Project, Component, Code, at string indexes 0, 2, 4 and 6.
std::string Flags(const clsEventCODE& relay) {
  auto bit = [](bool b) { return b ? '1' : '0'; };
  return std::string{bit(relay.RunEvents()),          ' ', bit(relay.RunEventsProject()), ' ',
                     bit(relay.RunEventsComponent()), ' ', bit(relay.RunEventsCode())};
}

// Reads only indexes 0, 2, 4 and 6, so the string needs at least seven characters in the layout
// Flags produces.
void SetFlags(clsEventCODE& relay, const std::string& flags) {
  relay.RunEvents(flags[0] == '1');
  relay.RunEventsProject(flags[2] == '1');
  relay.RunEventsComponent(flags[4] == '1');
  relay.RunEventsCode(flags[6] == '1');
}

DocumentStandIn::DocumentStandIn(const std::shared_ptr<clsEventCODE>& relay) : relay_(relay) {
  sink_ = relay_->TreeEvents();
  sink_->Tree = [this](int32_t TypeEvent, int32_t TypeObj) {
    trees.emplace_back(TypeEvent, TypeObj);
    if (!shown_) return;  // no model: the flags stay as Hide left them
    relay_->RunEvents(true);
    // Beyond RunEvents, the handler re-arms only the flag of the event's kind. For example, Tree
    // (2, 1) sets "1 x x 1", and a TypeEvent outside 0 to 2 restores RunEvents alone.
    switch (TypeEvent) {
      case 0:
        relay_->RunEventsProject(true);
        break;
      case 1:
        relay_->RunEventsComponent(true);
        break;
      case 2:
        relay_->RunEventsCode(true);
        break;
      default:
        break;
    }
  };
}

void DocumentStandIn::Show() {
  mGlobals::ProjectExplorerOpen(true);
  SetFlags(*relay_, "1 1 1 1");
  shown_ = true;
}

void DocumentStandIn::Hide() {
  SetFlags(*relay_, "0 0 0 0");
  mGlobals::ProjectExplorerOpen(false);
  shown_ = false;
}

void ExplorerTest::SetUp() {
  person = std::make_shared<vb::ScriptedPerson>();
  person->DefaultMsgBoxAnswer(vb::vbIgnore);
  vb::SetPerson(person);
  clock = std::make_shared<win::ManualTimerService>(1000);
  win::SetTimerService(clock);
  win::ResetWindows();
  gErrorHandler = std::make_shared<CErrorHandler>();
  gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");
  gAppSettings = std::make_shared<CAppSettings>();
  gAppSettings->Init("RurivUR", "ZazavUV6");
  AutoPosition(1);
  mGlobals::ProjectExplorerOpen(false);
}

void ExplorerTest::TearDown() {
  gVbaWindows.reset();
  gEventCODE.reset();
  // Each test must leave the error service's call stack balanced.
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
  gAppSettings.reset();
  gErrorHandler.reset();
  mGlobals::ProjectExplorerOpen(false);
  // A fresh clock keeps timers still pending in this test from reaching the next test.
  win::SetTimerService(std::make_shared<win::ManualTimerService>());
  vb::SetPerson(nullptr);
}

void ExplorerTest::AutoPosition(int32_t value) {
  gAppSettings->SaveSetting("Settings\\Nerlix\\frmSettings", "AutoPosition", vb::Variant(value));
}

std::vector<vb::PersonEvent> ExplorerTest::MsgBoxes() const {
  return person->EventsOfKind("MsgBox");
}

void ExplorerTest::ListenForKeys(int32_t hwnd) {
  const int32_t previous = win::GetWindowLongA(hwnd, win::GWL_WNDPROC);
  const int32_t proc = win::RegisterWndProc(
      [this, previous](win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
        // Both key down and key up are recorded, so one nudge logs right, right, left, left. The
        // message is then chained on, so the hook beneath still sees it.
        if (msg == win::WM_KEYDOWN || msg == win::WM_KEYUP) keys.push_back(w);
        return win::CallWindowProcA(previous, h, msg, w, l);
      });
  win::SetWindowLongA(hwnd, win::GWL_WNDPROC, proc);
}

}  // namespace zazav::test
