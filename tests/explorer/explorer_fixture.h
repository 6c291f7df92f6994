#pragma once

// What the explorer's tests share: the IDE and window stand-ins on the manual clock, the error
// service and the settings store, a scripted person, and a stand-in for the explorer document's
// side of the relay (Show, Hide and a Tree handler that re-arms the flags as the document does).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "explorer/event_code.h"
#include "platform/vb/person.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"

namespace zazav::test {

// The flags of a relay as one text: "E P C K" for RunEvents, RunEventsProject,
// RunEventsComponent and RunEventsCode, each 1 or 0.
std::string Flags(const clsEventCODE& relay);
void SetFlags(clsEventCODE& relay, const std::string& flags);

// The document's side of the relay, as far as the hooks and timers see it.
class DocumentStandIn {
 public:
  explicit DocumentStandIn(const std::shared_ptr<clsEventCODE>& relay);
  // As the Show handler: the explorer is open and the four flags are set.
  void Show();
  // As the Hide handler: the four flags are cleared and the explorer is closed.
  void Hide();
  // The Tree events received, in order.
  std::vector<std::pair<int32_t, int32_t>> trees;

 private:
  std::shared_ptr<clsEventCODE> relay_;
  std::shared_ptr<clsEventCODE::TreeSink> sink_;
  bool shown_ = false;
};

class ExplorerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The setting AutoPosition ("Settings\Nerlix\frmSettings").
  void AutoPosition(int32_t value);
  // The message boxes shown so far.
  std::vector<vb::PersonEvent> MsgBoxes() const;
  // The key messages (WM_KEYDOWN and WM_KEYUP, by key code) a window receives from now on.
  void ListenForKeys(int32_t hwnd);

  std::shared_ptr<vb::ScriptedPerson> person;
  std::shared_ptr<win::ManualTimerService> clock;
  std::vector<int32_t> keys;
};

}  // namespace zazav::test
