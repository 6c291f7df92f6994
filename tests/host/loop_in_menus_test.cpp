// The host's own menus, run as Qt runs them, where what they start lets the loop run: the add-in's
// explorer shows itself (its outline build lets the loop run after each component) when the person
// ticks it in the main window's menu of docks, a popup that deletes itself once it closes. The
// host's loop runs in each DoEvents here, as it does in the host. The explorer must not change
// inside the menu's trigger (the menu is still on the stack there), only on the next turn; each
// tick and untick must then leave the explorer, its dock and the tick in the menu in step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"

namespace host {
namespace {

using test::InTheLoop;
using test::PumpingTimers;
using test::Turn;

constexpr const char* kExplorer = "ZazavUV6 Project Explorer";

class LoopInMenus : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    timers = std::make_shared<PumpingTimers>();
    win::SetTimerService(timers);
  }

  // The person right-clicks the empty end of the tool bar: the main window opens its menu of
  // docks there. Answers the menu; nullptr (with a failure) when none came up.
  static QMenu* RightClickTheToolBarsEnd(HostWindow& window) {
    QToolBar* last = nullptr;
    for (auto* tb : window.findChildren<QToolBar*>()) {
      if (tb->isVisible() && window.toolBarArea(tb) == Qt::TopToolBarArea &&
          (!last || tb->geometry().right() > last->geometry().right()))
        last = tb;
    }
    if (!last) {
      ADD_FAILURE() << "no tool bar";
      return nullptr;
    }
    const QPoint end = last->mapTo(&window, QPoint(last->width() - 4, last->height() / 2));
    if (window.childAt(end) != last) {
      ADD_FAILURE() << "the tool bar's end is covered";
      return nullptr;
    }
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, end);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) ADD_FAILURE() << "no menu of docks came up";
    return menu;
  }

  static QAction* EntryOf(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions())
      if (a->text() == text) return a;
    ADD_FAILURE() << "the menu of docks has no " << text.toStdString();
    return nullptr;
  }

  // Right-click, then a click on the explorer's entry, each on its own turn of the loop.
  // `inTrigger` runs inside the menu's trigger of the entry, right after the host's own handler
  // of it; `nextTurn` on the turn after the click.
  static void ClickTheExplorersEntry(HostWindow& window, const std::function<void()>& inTrigger,
                                     const std::function<void()>& nextTurn) {
    QMenu* menu = nullptr;
    InTheLoop({[&] { menu = RightClickTheToolBarsEnd(window); },
               [&] {
                 QAction* entry = menu ? EntryOf(*menu, kExplorer) : nullptr;
                 if (!entry) return;
                 const QPoint at = menu->actionGeometry(entry).center();
                 // Connected after the host's handler, so called after it; the window, not the
                 // menu, holds the connection, as the menu may be gone by then.
                 const QMetaObject::Connection hook =
                     QObject::connect(entry, &QAction::triggered, &window, inTrigger);
                 QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, at);
                 QObject::disconnect(hook);
               },
               nextTurn});
  }

  // The tick as the person sees it in the menu of docks opened again, which Escape then closes.
  // -1 when the menu or the entry is missing.
  static int TickShown(HostWindow& window) {
    int tick = -1;
    InTheLoop({[&] {
      QMenu* menu = RightClickTheToolBarsEnd(window);
      QAction* entry = menu ? EntryOf(*menu, kExplorer) : nullptr;
      if (entry) tick = entry->isChecked() ? 1 : 0;
      if (menu) QTest::keyClick(menu, Qt::Key_Escape);
    }});
    return tick;
  }

  std::shared_ptr<PumpingTimers> timers;
};

TEST_F(LoopInMenus, TheExplorerTickedAndUntickedInTheMenuOfDocksFollowsEachClick) {
  HostWindow window(vbe);
  ShowWithAddin(window);
  QDockWidget* dock = window.DockOf(kExplorer);
  ASSERT_TRUE(dock);
  const std::shared_ptr<vbide::Window> tool = test::ToolWindowOf(*vbe, kExplorer);
  ASSERT_TRUE(tool);
  ASSERT_FALSE(tool->Visible());
  ASSERT_FALSE(dock->isVisible());
  ASSERT_EQ(TickShown(window), 0);

  for (int click = 1; click <= 6; ++click) {
    const bool open = click % 2 == 1;  // ticked, then unticked, three times each
    const std::string what = (open ? "tick " : "untick ") + std::to_string((click + 1) / 2);
    const int turns = timers->turns;
    // The add-in's Show or Hide lets the loop run: inside the trigger it would free the menu
    // still in use. It is queued: the tool window has not changed when the trigger is over, and
    // has on the next turn.
    int triggers = 0;
    ClickTheExplorersEntry(
        window,
        [&] {
          ++triggers;
          EXPECT_EQ(tool->Visible(), !open) << what << ": changed inside the menu's trigger";
        },
        [&] { EXPECT_EQ(tool->Visible(), open) << what << ": not changed on the next turn"; });
    EXPECT_EQ(triggers, 1) << what;
    Turn(window);
    EXPECT_EQ(tool->Visible(), open) << what;
    EXPECT_EQ(dock->isVisible(), open) << what;
    EXPECT_EQ(dock->toggleViewAction()->isChecked(), open) << what;
    EXPECT_EQ(TickShown(window), open ? 1 : 0) << what;
    if (open) {
      // The explorer built its outline, letting the loop run after each component.
      EXPECT_GT(timers->turns, turns) << what;
      auto* grid = dock->findChild<QTableView*>();
      ASSERT_TRUE(grid) << what;
      ASSERT_GT(grid->model()->rowCount(), 0) << what;
      EXPECT_EQ(grid->model()->index(0, 0).data().toString().toStdString(), "Example[Example.vbp]")
          << what;
    }
  }
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  window.ShutDownAddins();
}

}  // namespace
}  // namespace host
