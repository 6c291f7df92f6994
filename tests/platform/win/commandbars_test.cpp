/*
 * Checks the emulated command bar model: a bar collection, bars holding controls, popups nesting
 * further controls, click sinks bound to controls, change listeners, and pasting a button face
 * from the clipboard. Failures surface as VB errors, and ErrorNumberOf reads back their number.
 * CreateForIde builds a collection with the IDE's built-in bars such as "Menu Bar"; Create is used
 * where no built-in bar is needed. Deleting a bar or popup marks its controls deleted, and using
 * those controls afterwards fails.
 */
#include "platform/win/commandbars.h"

#include <gtest/gtest.h>

#include "platform/vb/error.h"
#include "platform/win/clipboard.h"
#include "test_support.h"

namespace win {
namespace {

using zazav::test::ErrorNumberOf;

TEST(CommandBars, AddLooksUpByNameAndRefusesDuplicates) {
  auto bars = CommandBars::CreateForIde();
  // The fourth argument marks the bar temporary, as Temporary() here and the DropTemporary test
  // below show.
  auto bar = bars->Add("ZazavUV6", msoBarFloating, false, true);
  EXPECT_TRUE(bar->Temporary());
  EXPECT_FALSE(bar->Visible());  // a new bar is hidden until shown
  // Names match without regard to case, so a lookup in other case returns the same bar object.
  EXPECT_EQ(bars->Item("zazavuv6"), bar);
  EXPECT_EQ(bars->Find("Nope"), nullptr);
  // For an unknown name, Item raises error 5 where Find returns null. Adding a name that differs
  // only in case is refused with the same error.
  EXPECT_EQ(ErrorNumberOf([&] { bars->Item("Nope"); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { bars->Add("ZAZAVUV6"); }), 5);
  auto accented = bars->Add(
      "\xC9"
      "diteur",
      msoBarFloating, false, true);
  // Case folding also covers the escaped non-ASCII byte, both for lookup here and for refusing the
  // duplicate below.
  EXPECT_EQ(bars->Find("\xE9"
                       "DITEUR"),
            accented);
  EXPECT_EQ(ErrorNumberOf([&] {
              bars->Add(
                  "\xE9"
                  "diteur");
            }),
            5);
}

TEST(CommandBars, BarStateAndDelete) {
  auto bars = CommandBars::CreateForIde();
  auto bar = bars->Add("ZazavUV6", msoBarFloating, false, true);
  bar->Visible(true);
  bar->Position(msoBarTop);
  bar->Top(7);
  bar->Left(9);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Position(), msoBarTop);
  EXPECT_EQ(bar->Top(), 7);
  EXPECT_EQ(bar->Left(), 9);
  // Position accepts only the bar position constants, so 9 is refused.
  EXPECT_EQ(ErrorNumberOf([&] { bar->Position(9); }), 5);
  auto button = bar->Controls()->Add(msoControlButton, 1);
  // Count is taken before the delete so that a drop of exactly one can be checked.
  const int count = bars->Count();
  bar->Delete();
  EXPECT_EQ(bars->Count(), count - 1);
  EXPECT_EQ(bars->Find("ZazavUV6"), nullptr);
  EXPECT_TRUE(button->Deleted());
  // Enabling or binding a sink to a control that no longer exists fails.
  EXPECT_NE(ErrorNumberOf([&] { button->Enabled(false); }), 0);
  EXPECT_EQ(ErrorNumberOf([&] { CommandBarEventsFor(button); }), 5);
  // A null control raises 91, unlike the 5 raised for a deleted one.
  EXPECT_EQ(ErrorNumberOf([&] { CommandBarEventsFor(nullptr); }), 91);
  EXPECT_NE(ErrorNumberOf([&] { bars->Item("Menu Bar")->Delete(); }), 0);  // built in
}

TEST(CommandBars, TemporaryBarsGoWhenTheIdeCloses) {
  auto bars = CommandBars::CreateForIde();
  bars->Add("Kept");
  bars->Add("Gone", msoBarFloating, false, true);
  // DropTemporary removes only bars added as temporary; "Kept" was added with the defaults.
  bars->DropTemporary();
  EXPECT_NE(bars->Find("Kept"), nullptr);
  EXPECT_EQ(bars->Find("Gone"), nullptr);
}

TEST(CommandBarControls, ButtonsPopupsAndTheirProperties) {
  auto bars = CommandBars::Create();
  auto bar = bars->Add("B");
  auto b1 = bar->Controls()->Add(msoControlButton, 1);
  auto popup = bar->Controls()->Add(msoControlPopup);
  // The third argument places the new control before position 1, which shifts b1 from index 1 to
  // 2.
  auto first = bar->Controls()->Add(msoControlButton, 1, 1);  // inserted before b1
  EXPECT_EQ(bar->Controls()->Count(), 3);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(b1->Index(), 2);

  b1->Caption("&Code Formatter");
  b1->BeginGroup(true);
  b1->OnAction("Code Formatter");
  b1->Style(msoButtonAutomatic);
  b1->FaceId(3253);
  // Lookup by caption ignores case and the ampersand in "&Code Formatter".
  EXPECT_EQ(bar->Controls()->Item("code formatter"), b1);
  EXPECT_TRUE(b1->BeginGroup());
  EXPECT_EQ(b1->FaceId(), 3253);
  // OnAction can also be read through the generic Property lookup by name.
  EXPECT_EQ(b1->Property("OnAction").GetString(), "Code Formatter");

  popup->Caption("Help");
  auto item = popup->Controls()->Add(msoControlButton, 1);
  item->Caption("About");
  // A control inside a popup reports both the bar that holds the popup and the popup itself.
  EXPECT_EQ(item->Bar(), bar);
  EXPECT_EQ(item->ParentPopup(), popup);
  // Members a control type lacks raise 438: a button has no Controls and a popup has no FaceId.
  EXPECT_EQ(ErrorNumberOf([&] { b1->Controls(); }), 438);  // a button has no controls
  EXPECT_EQ(ErrorNumberOf([&] { popup->FaceId(1); }), 438);
  // Type 4 is not accepted, and with three controls index 4 is past the end; both give error 5.
  EXPECT_EQ(ErrorNumberOf([&] { bar->Controls()->Add(4); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { bar->Controls()->Item(4); }), 5);

  popup->Delete();
  EXPECT_TRUE(item->Deleted());
  // Count falls from 3 to 2, and the popup's own item goes with it.
  EXPECT_EQ(bar->Controls()->Count(), 2);
}

TEST(CommandBarEvents, ClickSinksRunThenTheBuiltInAction) {
  auto bars = CommandBars::CreateForIde();
  auto add = bars->Item("Menu Bar")->Controls()->Item("Project")->Controls()->Item("Add Module");
  std::vector<std::string> log;
  add->OnExecute([&] { log.push_back("built-in"); });
  // CommandBarEventsFor binds a new sink to the control, and each sink's click handler runs before
  // the built-in action.
  auto sink = CommandBarEventsFor(add);
  sink->OnClick([&](const std::shared_ptr<CommandBarControl>& c, bool&, bool&) {
    log.push_back("sink:" + c->Caption());
  });
  add->Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"sink:Add Module", "built-in"}));

  log.clear();
  auto canceller = CommandBarEventsFor(add);
  // This sink only sets cancel. The first sink still logs, and only the built-in action is
  // skipped.
  canceller->OnClick([&](const auto&, bool&, bool& cancel) { cancel = true; });
  add->Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"sink:Add Module"}));

  log.clear();
  // The caller's shared pointers keep the sinks alive; resetting them unbinds the sinks, so only
  // the built-in action runs.
  sink.reset();  // a released sink hears nothing more
  canceller.reset();
  add->Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"built-in"}));

  add->Enabled(false);
  // A disabled control refuses Execute.
  EXPECT_NE(ErrorNumberOf([&] { add->Execute(); }), 0);
}

TEST(CommandBars, IdeProjectMenuHoldsTheAddCommands) {
  auto bars = CommandBars::CreateForIde();
  auto project = bars->Item("Menu Bar")->Controls()->Item("Project")->Controls();
  // Every caption from IdeProjectAddCommands must be present in the Project menu, and the streamed
  // caption names any that is missing.
  for (const auto& caption : IdeProjectAddCommands())
    EXPECT_NE(project->Find(caption), nullptr) << caption;
  EXPECT_TRUE(project->Item("Add Form")->Enabled());
  EXPECT_FALSE(project->Item("Add WebClass")->Enabled());
  EXPECT_EQ(project->Find("Add HTML Page"), nullptr);
}

TEST(CommandBars, ListenersHearChanges) {
  auto bars = CommandBars::Create();
  std::vector<CommandBarChange::Kind> kinds;
  // Subscribe returns a ticket that Unsubscribe takes back. Changes made after that, such as the
  // bar deletion, are not heard.
  int ticket = bars->Subscribe([&](const CommandBarChange& c) { kinds.push_back(c.kind); });
  auto bar = bars->Add("B");
  auto c = bar->Controls()->Add();
  c->Caption("x");
  c->Delete();
  bar->Visible(true);
  bars->Unsubscribe(ticket);
  bar->Delete();
  // The five kinds follow the calls in order: add bar, add control, set caption, delete control,
  // show bar. The bar's deletion is absent because it came after Unsubscribe.
  EXPECT_EQ(kinds, (std::vector<CommandBarChange::Kind>{
                       CommandBarChange::BarAdded, CommandBarChange::ControlAdded,
                       CommandBarChange::ControlChanged, CommandBarChange::ControlDeleted,
                       CommandBarChange::BarChanged}));
}

TEST(CommandBarControl, PasteFaceTakesTheClipboardPicture) {
  ResetClipboard();
  auto bars = CommandBars::Create();
  auto button = bars->Add("B")->Controls()->Add();
  // An empty clipboard has no face to paste, so PasteFace raises.
  EXPECT_NE(ErrorNumberOf([&] { button->PasteFace(); }), 0);  // nothing to paste

  ASSERT_TRUE(OpenClipboard(0));
  SetClipboardData(CF_DIB, "plain");
  // The picture comes from the registered face and mask formats; the plain CF_DIB entry is not
  // used.
  SetClipboardData(RegisterClipboardFormatA("Toolbar Button Face"), "face");
  SetClipboardData(RegisterClipboardFormatA("Toolbar Button Mask"), "mask");
  CloseClipboard();
  button->FaceId(12);
  button->PasteFace();
  EXPECT_EQ(button->Face().dib, "face");
  EXPECT_EQ(button->Face().mask, "mask");
  // Pasting a picture resets the FaceId that was set before it to 0.
  EXPECT_EQ(button->FaceId(), 0);
}

}  // namespace
}  // namespace win
