// Toolbars keep what the person did: a bar moved, floated or hidden by the person is what the
// add-in saves at shut-down, comes back so at the next start, and View/Toolbars lists every bar
// and shows a hidden one again. The Standard bar holds the host's own commands. A change of a
// control's caption or state reaches the widgets the bar has. A button or popup of a bar outlives
// the command it runs, whatever the command changes on the bars meanwhile.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <ostream>

#include "host/code_editor.h"
#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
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

// The person's sequence that crashed the host twice: Insert Error Handler Code on the current
// project, File/Save Project, an edit in a code window, the main window closed and the save
// question cancelled, then the add-in's popup opened. The tool form greys the add-in's commands
// when it opens, and the host's turns while it is up (its timer brings the widgets in step) find
// the bar changed. The button or popup the person clicked is inside its own click until the form
// closes: a bar rebuilt then deletes it under the click, whose end writes into the freed memory,
// and the host crashed later in whatever had taken that memory (a registry key, a menu's icon).
struct ClickCase {
  const char* name;
  bool fromPopup;  // the command from the popup "ZazavUV6"; else the bar's own button
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

// Reading and working a bar's widgets as the person does.
class HostBarsWidgets : public test::HostFixture {
 protected:
  // A turn of an event loop as the host gets one while a modal tool form is up: its timer brings
  // the widgets in step, and what was let go of meanwhile is deleted on the next turn.
  static void HostTurnInsideTheForm(HostWindow& window) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      window.SyncWithModel();
      QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
  }

  // The person clicks a popup's button; `inside` runs while its menu is up, which is closed after
  // unless `inside` picked an item. False when no menu came up.
  static bool OpenPopup(QToolButton* button, const std::function<void(QMenu&)>& inside) {
    bool shown = false;
    QTimer::singleShot(0, qApp, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      shown = true;
      inside(*menu);
      if (QApplication::activePopupWidget() == menu) menu->close();
    });
    // The press opens the menu and returns once it is closed; the release goes to the button
    // only while there is one.
    const QPointer<QToolButton> pressed = button;
    QTest::mousePress(button, Qt::LeftButton);
    if (pressed) QTest::mouseRelease(button, Qt::LeftButton);
    QApplication::processEvents();
    return shown;
  }

  // The person runs a command: a click on the bar's button, or, given an item, a click on that
  // item of the popup the button opens.
  static void RunFrom(QToolButton* button, const QString& item) {
    if (item.isEmpty()) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
    EXPECT_TRUE(OpenPopup(button, [&](QMenu& menu) {
      QAction* a = ItemOf(&menu, item);
      ASSERT_TRUE(a);
      QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
    }));
  }

  static QToolButton* ButtonOf(QToolBar* bar, const QString& text) {
    QAction* a = ActionOf(bar, text);
    return a ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
  }

  // What the bar shows, in order: each button's or popup's text.
  static QStringList BarTexts(QToolBar* bar) {
    QStringList texts;
    for (QAction* a : bar->actions()) {
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
      if (!a->isSeparator()) texts << (button ? button->text() : a->text());
    }
    return texts;
  }
};

class HostBarsClick : public HostBarsWidgets, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(HostBarsClick, TheClickedWidgetOutlivesTheToolFormItOpened) {
  const ClickCase& c = GetParam();
  HostWindow window(vbe);
  StartWithAddin(window);
  window.resize(1100, 720);
  window.show();
  window.SyncWithModel();
  QApplication::processEvents();
  QToolBar* tb = window.ToolBarOf("ZazavUV6");
  ASSERT_TRUE(tb);
  const QString command = "Insert Error Handler Code";
  QPointer<QToolButton> clicked = ButtonOf(tb, c.fromPopup ? "ZazavUV6" : command);
  ASSERT_TRUE(clicked);

  person->DefaultMsgBoxAnswer(vb::vbOK);  // the report of the procedures left as they were
  bool formShown = false, clickedLived = false, greyed = false;
  person->OnShowModal("frmInsertErrorHandlerCode", [&](forms::Form& f) {
    formShown = true;
    HostTurnInsideTheForm(window);
    clickedLived = !clicked.isNull();
    QAction* button = ActionOf(tb, command);
    greyed = button && !button->isEnabled();
    // Every default scheme "Standard", then Begin on the current project.
    forms::Control* begin = nullptr;
    for (forms::Control* control : f.Controls()) {
      const std::string& name = control->Name();
      if (name == "ComForm" || name == "ComModule" || name == "ComClass" || name == "ComDocument" ||
          name == "ComActiveX")
        static_cast<forms::ComboBox*>(control)->UserSelect(0);
      if (name == "btmBegin") begin = control;
    }
    ASSERT_TRUE(begin);
    begin->UserClick();
  });
  RunFrom(clicked, c.fromPopup ? command : QString());
  ASSERT_TRUE(formShown);
  EXPECT_TRUE(clickedLived);
  EXPECT_TRUE(greyed);
  EXPECT_TRUE(clicked);
  auto project = vbe->ActiveVBProject();
  auto mMain = project->VBComponents()->Item("mMain");
  EXPECT_NE(mMain->CodeModule()->Lines(1, mMain->CodeModule()->CountOfLines()).find("<errHeader>"),
            std::string::npos);
  // The commands come back once the form is gone.
  QApplication::processEvents();
  tb = window.ToolBarOf("ZazavUV6");
  ASSERT_TRUE(tb);
  ASSERT_TRUE(ActionOf(tb, command));
  EXPECT_TRUE(ActionOf(tb, command)->isEnabled());

  // File/Save Project, and an edit in the code window.
  QAction* save = ItemOf(window.MenuOf("File"), "&Save Project");
  ASSERT_TRUE(save);
  save->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(project->Saved());
  CodeEditor* editor = window.OpenCode(mMain);
  ASSERT_TRUE(editor);
  editor->setFocus();
  editor->moveCursor(QTextCursor::Start);
  QTest::keyClicks(editor, "' edited");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(mMain->Saved());

  // The main window closed, the question cancelled: the host and its add-in stay as they were.
  person->AnswerMsgBox(vb::vbCancel);
  EXPECT_FALSE(window.close());
  const auto asked = person->EventsOfKind("MsgBox");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().text.rfind("Save changes to the following files?", 0), 0u);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.Addins().IsLoaded("ZazavUV6.Connect"));

  // The add-in's popup opens with its commands and their faces.
  QApplication::processEvents();
  tb = window.ToolBarOf("ZazavUV6");
  ASSERT_TRUE(tb);
  QStringList items;
  bool face = false;
  EXPECT_TRUE(OpenPopup(ButtonOf(tb, "ZazavUV6"), [&](QMenu& menu) {
    items = Texts(&menu);
    if (QAction* item = ItemOf(&menu, command)) face = !item->icon().isNull() && item->isEnabled();
  }));
  EXPECT_TRUE(items.contains(command)) << items.join(", ").toStdString();
  EXPECT_TRUE(face);
  window.ShutDownAddins();
}

// A bar whose controls change is made anew; the menus of its old popups go with their buttons.
TEST_F(HostBars, ABarMadeAnewKeepsNoMenuOfItsOldPopups) {
  HostWindow window(vbe);
  StartWithAddin(window);
  window.show();
  window.SyncWithModel();
  QApplication::processEvents();
  QToolBar* tb = window.ToolBarOf("ZazavUV6");
  ASSERT_TRUE(tb);
  const auto menus = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return tb->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size();
  };
  const auto before = menus();
  ASSERT_GT(before, 0);
  auto bar = vbe->CommandBars()->Find("ZazavUV6");
  ASSERT_TRUE(bar);
  for (int i = 0; i < 3; ++i) {
    auto extra = bar->Controls()->Add(win::msoControlButton);
    extra->Caption("Extra");
    window.SyncWithModel();
    QApplication::processEvents();
    extra->Delete();
    window.SyncWithModel();
    QApplication::processEvents();
    EXPECT_EQ(menus(), before) << "round " << i;
  }
  window.ShutDownAddins();
}

// A bar of an add-in's own, shown in the window: a button "Run" and a popup "Tools" with the items
// "First" and "Second".
class HostBarsInPlace : public HostBarsWidgets {
 protected:
  void SetUp() override {
    HostBarsWidgets::SetUp();
    bar = vbe->CommandBars()->Add("Checks", win::msoBarTop);
    bar->Visible(true);
    button = bar->Controls()->Add(win::msoControlButton);
    button->Caption("Run");
    popup = bar->Controls()->Add(win::msoControlPopup);
    popup->Caption("Tools");
    first = popup->Controls()->Add(win::msoControlButton);
    first->Caption("First");
    popup->Controls()->Add(win::msoControlButton)->Caption("Second");
    window = std::make_unique<HostWindow>(vbe);
    window->show();
    window->SyncWithModel();
    QApplication::processEvents();
    tb = window->ToolBarOf("Checks");
  }
  void TearDown() override {
    window.reset();
    HostBarsWidgets::TearDown();
  }

  // The host's turn after a change: widgets it let go of are deleted too.
  void Sync() {
    window->SyncWithModel();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::shared_ptr<win::CommandBar> bar;
  std::shared_ptr<win::CommandBarControl> button, popup, first;
  std::unique_ptr<HostWindow> window;
  QToolBar* tb = nullptr;
};

// Captions and states change while the bar's controls stay the same: the widgets the bar has show
// them, none is made anew.
TEST_F(HostBarsInPlace, CaptionsAndStatesReachTheWidgetsTheBarHas) {
  ASSERT_TRUE(tb);
  const QList<QAction*> actions = tb->actions();
  const QPointer<QToolButton> runButton = ButtonOf(tb, "Run");
  const QPointer<QToolButton> toolsButton = ButtonOf(tb, "Tools");
  ASSERT_TRUE(runButton && toolsButton);
  const QPointer<QMenu> menu = toolsButton->menu();
  ASSERT_TRUE(menu);
  const QPointer<QAction> firstItem = ItemOf(menu, "First");
  ASSERT_TRUE(firstItem);

  struct Shown {
    std::string button;
    bool buttonEnabled;
    std::string popup;
    bool menuEnabled;
    bool firstEnabled;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    Shown shown;
  } steps[] = {
      {"the button renamed",
       [&] { button->Caption("Run All"); },
       {"Run All", true, "Tools", true, true}},
      {"the button greyed",
       [&] { button->Enabled(false); },
       {"Run All", false, "Tools", true, true}},
      {"the popup renamed",
       [&] { popup->Caption("More Tools"); },
       {"Run All", false, "More Tools", true, true}},
      {"the popup greyed",
       [&] { popup->Enabled(false); },
       {"Run All", false, "More Tools", false, true}},
      {"an item of the popup greyed",
       [&] { first->Enabled(false); },
       {"Run All", false, "More Tools", false, false}},
      {"all enabled and named as at first",
       [&] {
         button->Caption("Run");
         button->Enabled(true);
         popup->Caption("Tools");
         popup->Enabled(true);
         first->Enabled(true);
       },
       {"Run", true, "Tools", true, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    Sync();
    ASSERT_TRUE(runButton && toolsButton && menu && firstItem) << "a widget was made anew";
    EXPECT_EQ(tb->actions(), actions);
    EXPECT_EQ(runButton->text().toStdString(), step.shown.button);
    EXPECT_EQ(runButton->isEnabled(), step.shown.buttonEnabled);
    EXPECT_EQ(toolsButton->text().toStdString(), step.shown.popup);
    EXPECT_EQ(menu->title().toStdString(), step.shown.popup);
    EXPECT_EQ(menu->isEnabled(), step.shown.menuEnabled);
    EXPECT_EQ(firstItem->isEnabled(), step.shown.firstEnabled);
    EXPECT_EQ(toolsButton->menu(), menu.data());
    EXPECT_EQ(BarTexts(tb).join(", ").toStdString(), step.shown.button + ", " + step.shown.popup);
  }
}

// A command that adds a control to its own bar, from the bar's button or from the popup's item.
// While it runs (a modal form's loop, where the host syncs) the bar keeps the widgets the click is
// inside of; once it is over the bar is made anew and shows the new control.
class HostBarsOwnControls : public HostBarsInPlace,
                            public ::testing::WithParamInterface<ClickCase> {};

TEST_P(HostBarsOwnControls, ACommandThatAddsAControlToItsBarSeesItShownAfterIt) {
  const ClickCase& c = GetParam();
  ASSERT_TRUE(tb);
  const auto command = c.fromPopup ? first : button;
  QPointer<QToolButton> clicked = ButtonOf(tb, c.fromPopup ? "Tools" : "Run");
  ASSERT_TRUE(clicked);
  const QList<QAction*> actions = tb->actions();
  bool ran = false, clickedLived = false, barKept = false;
  QStringList shownWhileRunning;
  auto sink = win::CommandBarEventsFor(command);
  sink->OnClick([&](const std::shared_ptr<win::CommandBarControl>&, bool&, bool&) {
    ran = true;
    bar->Controls()->Add(win::msoControlButton)->Caption("Added");
    HostTurnInsideTheForm(*window);
    clickedLived = !clicked.isNull();
    barKept = tb->actions() == actions;
    shownWhileRunning = BarTexts(tb);
  });
  RunFrom(clicked, c.fromPopup ? "First" : QString());
  ASSERT_TRUE(ran);
  EXPECT_TRUE(clickedLived);
  EXPECT_TRUE(barKept);
  EXPECT_EQ(shownWhileRunning.join(", ").toStdString(), "Run, Tools");
  // The turn after the command makes the bar anew; the bar lays out its new widgets on the next.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(BarTexts(tb).join(", ").toStdString(), "Run, Tools, Added");
  QAction* added = ActionOf(tb, "Added");
  ASSERT_TRUE(added);
  QWidget* shown = tb->widgetForAction(added);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Commands, HostBarsOwnControls,
                         ::testing::Values(ClickCase{"BarButton", false},
                                           ClickCase{"PopupItem", true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Commands, HostBarsClick,
                         ::testing::Values(ClickCase{"BarButton", false},
                                           ClickCase{"PopupItem", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
