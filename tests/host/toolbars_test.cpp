// Toolbars keep what the person did: a bar moved, floated or hidden by the person is what the
// add-in saves at shut-down, comes back so at the next start, and View/Toolbars lists every bar
// and shows a hidden one again. The Standard bar holds the host's own commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QToolBar>

#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/registry/registry.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "platform/win/commandbars.h"

namespace host {
namespace {

using test::Library;
using HostBars = test::HostFixture;

const char* kSettings = "Software\\RurivUR\\ZazavUV6\\Settings";

uint32_t Saved(const char* value) {
  auto settings = reg::Key::Open(reg::HKEY_CURRENT_USER, kSettings);
  return settings ? settings->GetDword(value).value_or(0xFFFFFFFF) : 0xFFFFFFFF;
}

TEST_F(HostBars, ABarThePersonMovedAndHidIsSavedSoAndViewToolbarsShowsItAgain) {
  std::string error;
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  HostWindow window(vbe);
  window.resize(1000, 700);
  window.show();
  window.LoadStartupAddins();
  ASSERT_TRUE(window.Addins().IsLoaded("ZazavUV6.Connect"));
  window.SyncWithModel();
  QApplication::processEvents();
  QToolBar* tb = window.ToolBarOf("ZazavUV6");
  ASSERT_TRUE(tb);
  EXPECT_FALSE(tb->isHidden());
  EXPECT_EQ(window.toolBarArea(tb), Qt::TopToolBarArea);

  // The person drags the bar to the left edge and hides it from its own menu.
  window.addToolBar(Qt::LeftToolBarArea, tb);
  QApplication::processEvents();
  auto bar = vbe->CommandBars()->Find("ZazavUV6");
  EXPECT_EQ(bar->Position(), win::msoBarLeft);
  EXPECT_EQ(bar->Left(), tb->x());
  EXPECT_EQ(bar->Top(), tb->y());
  const int left = tb->x(), top = tb->y();
  tb->toggleViewAction()->trigger();
  EXPECT_TRUE(tb->isHidden());
  EXPECT_FALSE(bar->Visible());

  // View/Toolbars lists every bar, checked while shown.
  QMenu* toolbars = window.ToolbarsMenu();
  ASSERT_TRUE(toolbars);
  EXPECT_EQ(Texts(toolbars), (QStringList{"Standard", "ZazavUV6"}));
  EXPECT_TRUE(ItemOf(toolbars, "Standard")->isChecked());
  EXPECT_FALSE(ItemOf(toolbars, "ZazavUV6")->isChecked());

  // Shut-down saves the bar as the person left it.
  window.Addins().Unload("ZazavUV6.Connect", vbide::ext_dm_UserClosed);
  EXPECT_EQ(Saved("ToolBarVisible"), 0u);
  EXPECT_EQ(Saved("ToolBarPosition"), static_cast<uint32_t>(win::msoBarLeft));
  EXPECT_EQ(Saved("ToolBarLeft"), static_cast<uint32_t>(left));
  EXPECT_EQ(Saved("ToolBarTop"), static_cast<uint32_t>(top));
  window.SyncWithModel();
  EXPECT_FALSE(window.ToolBarOf("ZazavUV6"));
  EXPECT_EQ(Texts(window.ToolbarsMenu()), (QStringList{"Standard"}));

  // The next start puts it back there, hidden; View/Toolbars shows it again.
  ASSERT_TRUE(window.Addins().Load("ZazavUV6.Connect", vbide::ext_cm_AfterStartup));
  window.SyncWithModel();
  QApplication::processEvents();
  tb = window.ToolBarOf("ZazavUV6");
  ASSERT_TRUE(tb);
  EXPECT_TRUE(tb->isHidden());
  EXPECT_EQ(window.toolBarArea(tb), Qt::LeftToolBarArea);
  bar = vbe->CommandBars()->Find("ZazavUV6");
  ItemOf(window.ToolbarsMenu(), "ZazavUV6")->trigger();
  EXPECT_FALSE(tb->isHidden());
  EXPECT_TRUE(bar->Visible());
  EXPECT_TRUE(ItemOf(window.ToolbarsMenu(), "ZazavUV6")->isChecked());
  window.ShutDownAddins();
  EXPECT_EQ(Saved("ToolBarVisible"), 1u);
  EXPECT_EQ(Saved("ToolBarPosition"), static_cast<uint32_t>(win::msoBarLeft));
}

TEST_F(HostBars, AFloatingBarKeepsItsPlace) {
  std::string error;
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  HostWindow window(vbe);
  window.show();
  window.LoadStartupAddins();
  window.SyncWithModel();
  QToolBar* tb = window.ToolBarOf("ZazavUV6");
  ASSERT_TRUE(tb);
  // The person tears the bar off and drops it on the screen.
  tb->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  tb->move(300, 200);
  tb->show();
  QApplication::processEvents();
  auto bar = vbe->CommandBars()->Find("ZazavUV6");
  EXPECT_EQ(bar->Position(), win::msoBarFloating);
  EXPECT_EQ(bar->Left(), 300);
  EXPECT_EQ(bar->Top(), 200);
  window.Addins().Unload("ZazavUV6.Connect", vbide::ext_dm_UserClosed);
  EXPECT_EQ(Saved("ToolBarPosition"), static_cast<uint32_t>(win::msoBarFloating));
  ASSERT_TRUE(window.Addins().Load("ZazavUV6.Connect", vbide::ext_cm_AfterStartup));
  window.SyncWithModel();
  QApplication::processEvents();
  tb = window.ToolBarOf("ZazavUV6");
  ASSERT_TRUE(tb);
  EXPECT_TRUE(tb->isFloating());
  EXPECT_EQ(tb->pos(), QPoint(300, 200));
  // Docked again by the model (an add-in setting its position).
  vbe->CommandBars()->Find("ZazavUV6")->Position(win::msoBarBottom);
  window.SyncWithModel();
  QApplication::processEvents();
  EXPECT_FALSE(tb->isFloating());
  EXPECT_EQ(window.toolBarArea(tb), Qt::BottomToolBarArea);
}

TEST_F(HostBars, TheStandardBarHoldsTheHostsCommands) {
  HostWindow window(vbe);
  window.SyncWithModel();
  QToolBar* standard = window.ToolBarOf("Standard");
  ASSERT_TRUE(standard);
  QStringList texts;
  for (QAction* a : standard->actions()) {
    if (!a->isSeparator()) texts << a->text();
  }
  EXPECT_EQ(texts, (QStringList{"Open Project", "Save Project", "Add Module", "View Code",
                                "View Object"}));
  // Without a project or a selection the commands that need one are greyed.
  EXPECT_TRUE(ActionOf(standard, "Open Project")->isEnabled());
  EXPECT_FALSE(ActionOf(standard, "Save Project")->isEnabled());
  EXPECT_FALSE(ActionOf(standard, "View Code")->isEnabled());
}

}  // namespace
}  // namespace host
