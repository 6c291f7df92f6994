// Code windows closed by the person while what their close runs lets the loop run (DoEvents): the
// add-in's hooks do so as a code window goes, and the host's sync timer fires there, bringing
// the host's own lists in step with the model under the close. Each close, and every close after
// it, must still find its window; sanitized builds catch a list walked after it changed. A
// designer closed while a change made on it lets the loop run must not be used after it went.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/designer_view.h"
#include "host/host_window.h"
#include "host/project_window.h"
#include "host_fixture.h"
#include "platform/forms/form.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"

namespace host {
namespace {

using test::ExampleCopy;

// The tests' clock, with the host's loop in each DoEvents: its sync timer is due there, as it is
// in a running host whenever a close takes a moment.
class LoopingTimers : public win::ManualTimerService {
 public:
  std::function<void()> loop;
  int turns = 0;  // DoEvents calls that ran the loop

  void DoEvents() override {
    ManualTimerService::DoEvents();
    if (!loop) return;
    ++turns;
    loop();
  }
};

class LoopInClose : public test::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    timers = std::make_shared<LoopingTimers>();
    win::SetTimerService(timers);
  }

  // A form's View Code, then a double-click on a module in the Project window; then each window
  // closed by its [x], the first one first, with the host's sync in every DoEvents.
  void OpenTwoAndCloseEach(HostWindow& window) {
    window.resize(1100, 720);
    window.show();
    window.SyncWithModel();
    QApplication::processEvents();

    auto form = Component("frmMain");
    ASSERT_TRUE(window.OpenCode(form));
    ProjectWindow* tree = window.ProjectTree();
    QTreeWidgetItem* row = tree->RowOf(Component("mMain").get());
    ASSERT_TRUE(row);
    tree->scrollToItem(row);
    emit tree->itemActivated(row, 0);
    window.SyncWithModel();
    timers->RunFor(1000);
    const std::vector<std::shared_ptr<vbide::Window>> windows = {
        form->CodeModule()->CodePane()->Window(),
        Component("mMain")->CodeModule()->CodePane()->Window()};
    for (const auto& w : windows)
      ASSERT_TRUE(window.SubWindowOf(w)) << w->Caption();
    ASSERT_EQ(window.Mdi()->subWindowList().size(), 2);
    ASSERT_EQ(CodeWindowsUnderMdiClient(), 2);

    timers->loop = [&] { window.SyncWithModel(); };
    for (size_t i = 0; i < windows.size(); ++i) {
      const auto& w = windows[i];
      const std::string what = w->Caption();
      QMdiSubWindow* sub = window.SubWindowOf(w);
      ASSERT_TRUE(sub) << what;
      const int turns = timers->turns;
      sub->close();
      // The close let the loop run: the sync ran inside it.
      EXPECT_GT(timers->turns, turns) << what;
      QApplication::processEvents();
      window.SyncWithModel();
      EXPECT_TRUE(w->Closed()) << what;
      EXPECT_FALSE(window.SubWindowOf(w)) << what;
      EXPECT_EQ(window.Mdi()->subWindowList().size(), static_cast<qsizetype>(1 - i)) << what;
      EXPECT_EQ(CodeWindowsUnderMdiClient(), static_cast<int>(1 - i)) << what;
      timers->RunFor(1000);
    }
    // The last window open is the second one until it closes.
    timers->loop = nullptr;
    EXPECT_FALSE(vbe->ActiveCodePane());
  }

  std::shared_ptr<LoopingTimers> timers;
};

// The add-in's hooks as they run in the host: the explorer open, so that a code window going
// starts a project refresh, which lets the loop run.
TEST_F(LoopInClose, TheAddInsHooksLetTheLoopRunAsEachCodeWindowCloses) {
  HostWindow window(vbe);
  StartWithAddin(window);
  window.SyncWithModel();
  QAction* command = ActionOf(window.ToolBarOf("ZazavUV6"), "Project Explorer");
  ASSERT_TRUE(command);
  command->trigger();
  window.SyncWithModel();
  timers->RunFor(1000);
  OpenTwoAndCloseEach(window);
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  window.ShutDownAddins();
}

// The same without the add-in: a hook of the MDI client that lets the loop run as a child goes.
TEST_F(LoopInClose, AHookOfTheMdiClientLetsTheLoopRunAsEachCodeWindowCloses) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  const int32_t proc = win::RegisterWndProc(
      [](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM) -> win::LRESULT {
        if (msg == win::WM_PARENTNOTIFY && win::LoWordOf(w) == win::WM_DESTROY) win::DoEvents();
        return 0;
      });
  win::SetWindowLongA(vbe->MdiClientHWnd(), win::GWL_WNDPROC, proc);
  OpenTwoAndCloseEach(window);
  win::ReleaseWndProc(proc);
}

// The person brings a window to the front, and a close of it that was waiting arrives while its
// activation lets the loop run (a hook of the code window pumps as it gets the focus).
TEST_F(LoopInClose, AWindowClosedWhileItsActivationLetsTheLoopRun) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  window.show();
  auto first = Component("mMain");
  auto second = Component("mStrings");
  ASSERT_TRUE(window.OpenCode(first));
  ASSERT_TRUE(window.OpenCode(second));
  const std::shared_ptr<vbide::Window> closing = first->CodeModule()->CodePane()->Window();
  QMdiSubWindow* sub = window.SubWindowOf(closing);
  ASSERT_TRUE(sub);
  ASSERT_EQ(vbe->ActiveWindow(), second->CodeModule()->CodePane()->Window());

  const int32_t proc =
      win::RegisterWndProc([](win::HWND, win::UINT msg, win::WPARAM, win::LPARAM) -> win::LRESULT {
        if (msg == win::WM_SETFOCUS) win::DoEvents();
        return 0;
      });
  win::SetWindowLongA(closing->HWnd(), win::GWL_WNDPROC, proc);
  timers->loop = [&] {
    closing->Close();
    window.SyncWithModel();
  };
  window.Mdi()->setActiveSubWindow(sub);
  timers->loop = nullptr;
  EXPECT_GT(timers->turns, 0);
  QApplication::processEvents();
  window.SyncWithModel();
  EXPECT_TRUE(closing->Closed());
  EXPECT_FALSE(window.SubWindowOf(closing));
  EXPECT_EQ(window.Mdi()->subWindowList().size(), 1);
  EXPECT_EQ(CodeWindowsUnderMdiClient(), 1);
  win::ReleaseWndProc(proc);
}

// The person picks a project's row, and the project goes while the activation's events let the
// loop run (its Remove Project was waiting there).
TEST_F(LoopInClose, AProjectRemovedWhileItsActivationLetsTheLoopRun) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  ASSERT_TRUE(window.AddProject(ExampleCopy("second"), &error)) << error;
  ASSERT_EQ(vbe->VBProjects()->Count(), 2);
  std::shared_ptr<vbide::VBProject> removed;
  for (const auto& p : *vbe->VBProjects())
    if (p != vbe->ActiveVBProject()) removed = p;
  ASSERT_TRUE(removed);
  ProjectWindow* tree = window.ProjectTree();
  QTreeWidgetItem* row = tree->RowOf(removed.get());
  ASSERT_TRUE(row);

  auto sink = vbe->Events()->VBProjectsEvents();
  sink->ItemActivated = [](const std::shared_ptr<vbide::VBProject>&) { win::DoEvents(); };
  bool gone = false;
  timers->loop = [&] {
    if (gone) return;
    gone = true;
    vbe->VBProjects()->Remove(removed);
  };
  tree->setCurrentItem(row);
  timers->loop = nullptr;
  EXPECT_GT(timers->turns, 0);
  EXPECT_EQ(vbe->VBProjects()->Count(), 1);
  EXPECT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_FALSE(tree->RowOf(removed.get()));
}

// A button of a form's designer whose change raises a control event: what the person answers,
// the event, and what the designer's controls are afterwards.
struct DesignerCase {
  const char* name;
  const char* button;
  std::function<void(forms::ScriptedFormsPerson&)> answer;
  std::function<void(vbide::VBControlsEvents&, std::function<void()>)> hear;
  const char* gone;     // a control no longer there afterwards; "" for none
  const char* present;  // a control there afterwards; "" for none
};

void PrintTo(const DesignerCase& c, std::ostream* os) {
  *os << c.name;
}

const DesignerCase kDesignerCases[] = {
    {"Add", "Add",
     [](forms::ScriptedFormsPerson& person) {
       person.OnShowModal("frmAddControl", [](forms::Form& f) {
         for (forms::Control* c : f.Controls())
           if (c->Name() == "btmOK") c->UserClick();
       });
     },
     [](vbide::VBControlsEvents& sink, std::function<void()> pump) {
       sink.ItemAdded = [pump](const std::shared_ptr<vbide::VBControl>&) { pump(); };
     },
     "", "Command1"},
    {"Rename", "Rename", [](forms::ScriptedFormsPerson& person) { person.AnswerInputBox("cmdGo"); },
     [](vbide::VBControlsEvents& sink, std::function<void()> pump) {
       sink.ItemRenamed = [pump](const std::shared_ptr<vbide::VBControl>&, const std::string&,
                                 int32_t) { pump(); };
     },
     "cmdAdd", "cmdGo"},
    {"Delete", "Delete", [](forms::ScriptedFormsPerson&) {},
     [](vbide::VBControlsEvents& sink, std::function<void()> pump) {
       sink.ItemRemoved = [pump](const std::shared_ptr<vbide::VBControl>&) { pump(); };
     },
     "cmdAdd", ""},
};

class DesignerLoop : public LoopInClose, public ::testing::WithParamInterface<DesignerCase> {};

// The person clicks a button of a form's designer, and closes the designer while an add-in's
// handler of the change lets the loop run (the add-in's own naming and rename do so once their
// question is answered). The click runs in the loop, as the person's does: the designer goes
// inside it, and the button's work must not go on with it.
TEST_P(DesignerLoop, ADesignerClosedWhileItsChangeLetsTheLoopRun) {
  const DesignerCase& c = GetParam();
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  window.show();
  auto form = Component("frmMain");
  const QPointer<DesignerView> designer = window.OpenDesigner(form);
  ASSERT_TRUE(designer);
  const std::shared_ptr<vbide::Window> closing = form->Designer()->Window();
  const QPointer<QMdiSubWindow> sub = window.SubWindowOf(closing);
  ASSERT_TRUE(sub);
  const auto rows = designer->List()->findItems("cmdAdd", Qt::MatchExactly);
  ASSERT_EQ(rows.size(), 1);
  designer->List()->setCurrentItem(rows.front());
  auto* button = designer->findChild<QPushButton*>(c.button);
  ASSERT_TRUE(button);

  // The handler lets the loop run a few times, as the explorer's build does after each component.
  bool goneInside = false;
  auto sink = vbe->Events()->VBControlsEvents();
  c.hear(*sink, [&] {
    for (int i = 0; i < 3; ++i)
      win::DoEvents();
    goneInside = !designer;
  });
  c.answer(*person);
  // The person's click on the designer's close box is waiting: the loop delivers it.
  timers->loop = [&] {
    if (sub && sub->isVisible())
      QMetaObject::invokeMethod(sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    QApplication::processEvents();
  };
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    QTest::mouseClick(button, Qt::LeftButton);
    loop.quit();
  });
  loop.exec();
  timers->loop = nullptr;
  EXPECT_TRUE(goneInside);
  QApplication::processEvents();
  window.SyncWithModel();
  EXPECT_TRUE(closing->Closed());
  EXPECT_FALSE(sub);
  bool gone = true, present = false;
  for (const auto& control : form->Designer()->VBControls()->All()) {
    gone = gone && control->Name() != c.gone;
    present = present || control->Name() == c.present;
  }
  EXPECT_TRUE(gone) << c.gone;
  if (*c.present) {
    EXPECT_TRUE(present) << c.present;
  }
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
}

INSTANTIATE_TEST_SUITE_P(Buttons, DesignerLoop, ::testing::ValuesIn(kDesignerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
