// The add-in as the host loads it answers the designer's control events: a control renamed on a
// form's designer brings up the add-in's question, whose Yes makes the form's code follow the new
// name and whose No leaves the code as it was; the docked explorer then lists the form's
// procedures as the code now stands.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "forms_keys.h"
#include "host/addin_loader.h"
#include "host/designer_view.h"
#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/intrinsic.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"

namespace host {
namespace {

using HostControlEvents = test::HostFixture;

forms::Control* ControlOf(forms::Form& f, const std::string& name) {
  for (forms::Control* c : f.Controls())
    if (c->Name() == name) return c;
  ADD_FAILURE() << f.Name() << " has no " << name;
  return nullptr;
}

std::string CaptionOf(forms::Form& f, const std::string& name) {
  auto* label = dynamic_cast<forms::Label*>(ControlOf(f, name));
  return label ? label->Caption() : "";
}

// Selects the control in the designer's list and renames it by the Rename button, the person
// typing the new name.
void RenameByHand(DesignerView& designer, std::shared_ptr<forms::ScriptedFormsPerson>& person,
                  const std::string& from, const std::string& to) {
  const auto items = designer.List()->findItems(QString::fromStdString(from), Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << from;
  designer.List()->setCurrentItem(items.front());
  person->AnswerInputBox(to);
  auto* rename = designer.findChild<QPushButton*>("Rename");
  ASSERT_TRUE(rename);
  rename->click();
}

TEST_F(HostControlEvents, ARenameOnTheDesignerAsksAndYesUpdatesTheFormsCode) {
  HostWindow window(vbe);
  ASSERT_NO_FATAL_FAILURE(StartWithAddin(window));
  ASSERT_TRUE(window.Addins().IsLoaded("ZazavUV6.Connect"));
  auto form = vbe->ActiveVBProject()->VBComponents()->Item("frmMain");
  auto code = form->CodeModule();
  const std::string before = code->Lines(1, code->CountOfLines());
  ASSERT_NE(before.find("Private Sub cmdAdd_Click()"), std::string::npos);
  DesignerView* designer = window.OpenDesigner(form);
  ASSERT_TRUE(designer);

  // Yes: the event procedure and the references take the new name.
  int asked = 0;
  person->OnShowModal("frmControlName", [&](forms::Form& f) {
    ++asked;
    EXPECT_EQ(f.Caption(), "Control Name  Change");
    EXPECT_EQ(CaptionOf(f, "lblOldName"), "cmdAdd");
    EXPECT_EQ(CaptionOf(f, "lblNewName"), "cmdOK");
    ControlOf(f, "btmYes")->UserClick();
  });
  RenameByHand(*designer, person, "cmdAdd", "cmdOK");
  EXPECT_EQ(asked, 1);
  const std::string after = code->Lines(1, code->CountOfLines());
  EXPECT_NE(after.find("Private Sub cmdOK_Click()"), std::string::npos) << after;
  EXPECT_EQ(after.find("cmdAdd"), std::string::npos) << after;

  // No: the question is asked again, and the code stays as it was.
  person->OnShowModal("frmControlName", [&](forms::Form& f) {
    ++asked;
    EXPECT_EQ(CaptionOf(f, "lblOldName"), "cmdOK");
    EXPECT_EQ(CaptionOf(f, "lblNewName"), "cmdGo");
    ControlOf(f, "btmNo")->UserClick();
  });
  RenameByHand(*designer, person, "cmdOK", "cmdGo");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(code->Lines(1, code->CountOfLines()), after);
  EXPECT_EQ(designer->List()->findItems("cmdGo", Qt::MatchExactly).size(), 1);

  // The person seam saw each question, and nothing else waited for the person.
  const auto shown = person->EventsOfKind("ShowModal");
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& e : shown)
    EXPECT_EQ(e.text, "frmControlName");
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  window.ShutDownAddins();
}

// A name typed with characters the code page cannot hold would stand there with a "?" for each:
// the rename is refused before anything changes, the box naming the name and the character as
// typed, and why. The add-in hears of no rename.
TEST_F(HostControlEvents, ANameTypedWithCharactersTheCodePageCannotHoldIsRefusedAsTyped) {
  HostWindow window(vbe);
  ASSERT_NO_FATAL_FAILURE(StartWithAddin(window));
  auto form = vbe->ActiveVBProject()->VBComponents()->Item("frmMain");
  const std::string before = form->CodeModule()->Lines(1, form->CodeModule()->CountOfLines());
  DesignerView* designer = window.OpenDesigner(form);
  ASSERT_TRUE(designer);
  const struct {
    const char* typed;
    const char* said;
  } cases[] = {
      {"lst\u0391\u03B2\u03B3\u03B4\u03B5",
       "'lst\u0391\u03B2\u03B3\u03B4\u03B5' is no valid name: '\u0391' is a character that the "
       "code page (WINDOWS-1252) cannot hold."},
      {"cmd\u4FDD\u5B58",
       "'cmd\u4FDD\u5B58' is no valid name: '\u4FDD' is a character that the code page "
       "(WINDOWS-1252) cannot hold."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto typing = std::make_shared<zazav::test::TypingPerson>();
    typing->DefaultMsgBoxAnswer(vb::vbOK);
    typing->typed = {QString::fromUtf8(c.typed)};
    vb::SetPerson(typing);
    const auto items = designer->List()->findItems("cmdAdd", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    designer->List()->setCurrentItem(items.front());
    designer->findChild<QPushButton*>("Rename")->click();
    const auto boxes = typing->EventsOfKind("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.said);
    EXPECT_TRUE(boxes[0].utf8);
    EXPECT_EQ(boxes[0].title, "Rename Control");
    EXPECT_TRUE(typing->EventsOfKind("ShowModal").empty());  // no question of the add-in
    EXPECT_EQ(designer->List()->findItems("cmdAdd", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(form->CodeModule()->Lines(1, form->CodeModule()->CountOfLines()), before);
  }
  vb::SetPerson(person);
  window.ShutDownAddins();
}

// The rows of the explorer's outline that the person sees, top to bottom.
std::vector<std::string> ShownRows(QTableView* grid) {
  QApplication::processEvents();
  std::vector<std::string> rows;
  for (int r = 0; r < grid->model()->rowCount(); ++r)
    if (!grid->isRowHidden(r))
      rows.push_back(grid->model()->index(r, 0).data().toString().toStdString());
  return rows;
}

// The procedure rows the explorer shows under a component, its node opened first by a click on
// its mark as the person opens it.
std::vector<std::string> ProceduresShown(QTableView* grid, const std::string& component) {
  QApplication::processEvents();
  int row = -1;
  for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r)
    if (!grid->isRowHidden(r) &&
        grid->model()->index(r, 0).data().toString().toStdString() == component)
      row = r;
  if (row < 0) {
    ADD_FAILURE() << "no row " << component << " is shown";
    return {};
  }
  if (row + 1 < grid->model()->rowCount() && grid->isRowHidden(row + 1)) {
    // A component's row is at outline level 2: its mark is two indents in.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.left() + 2 * 16 + 8, cell.center().y()));
  }
  std::vector<std::string> procedures;
  const std::vector<std::string> shown = ShownRows(grid);
  bool inside = false;
  for (const std::string& text : shown) {
    if (text == component) {
      inside = true;
    } else if (inside && text.find(" [") != std::string::npos) {
      procedures.push_back(text);
    } else if (inside) {
      break;
    }
  }
  return procedures;
}

// Renames on frmMain's designer, each answered Yes or No, with the explorer docked: after each
// one the explorer lists frmMain's procedures as the code now stands.
class HostRenameAndExplorer : public test::HostFixture {
 protected:
  void RenameAndReadTheExplorer(bool codeWindowOpen) {
    struct Step {
      const char* from;
      const char* to;
      bool yes;
      std::vector<std::string> procedures;
    };
    const std::vector<Step> steps = {
        {"cmdAdd",
         "cmdInsert",
         true,
         {"cmdInsert_Click [Ctl]", "Form_Load [Proc]", "mItems_Changed [Proc]",
          "mnuFileAbout_Click [Ctl]", "mnuFileExit_Click [Ctl]", "optSize_Click [Ctl]"}},
        {"cmdInsert",
         "cmdAdd",
         true,
         {"cmdAdd_Click [Ctl]", "Form_Load [Proc]", "mItems_Changed [Proc]",
          "mnuFileAbout_Click [Ctl]", "mnuFileExit_Click [Ctl]", "optSize_Click [Ctl]"}},
        // No: the code keeps cmdAdd_Click, which is no control's event any more.
        {"cmdAdd",
         "cmdGo",
         false,
         {"cmdAdd_Click [Proc]", "Form_Load [Proc]", "mItems_Changed [Proc]",
          "mnuFileAbout_Click [Ctl]", "mnuFileExit_Click [Ctl]", "optSize_Click [Ctl]"}},
    };
    auto timers = std::make_shared<win::ManualTimerService>();
    win::SetTimerService(timers);
    HostWindow window(vbe);
    ASSERT_NO_FATAL_FAILURE(StartWithAddin(window));
    window.resize(1100, 900);
    window.show();
    window.SyncWithModel();
    ActionOf(window.ToolBarOf("ZazavUV6"), "Project Explorer")->trigger();
    window.SyncWithModel();
    QDockWidget* dock = window.DockOf("ZazavUV6 Project Explorer");
    ASSERT_TRUE(dock);
    auto* grid = dock->findChild<QTableView*>();
    ASSERT_TRUE(grid);
    auto form = vbe->ActiveVBProject()->VBComponents()->Item("frmMain");
    if (codeWindowOpen) {
      ASSERT_TRUE(window.OpenCode(form));
      timers->RunFor(1000);
    }
    // The person works in the designer, in front of any code window.
    DesignerView* designer = window.OpenDesigner(form);
    ASSERT_TRUE(designer);
    timers->RunFor(1000);
    EXPECT_EQ(ProceduresShown(grid, "frmMain"),
              (std::vector<std::string>{"cmdAdd_Click [Ctl]", "Form_Load [Proc]",
                                        "mItems_Changed [Proc]", "mnuFileAbout_Click [Ctl]",
                                        "mnuFileExit_Click [Ctl]", "optSize_Click [Ctl]"}));
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.from) + " to " + step.to + (step.yes ? ", Yes" : ", No"));
      int asked = 0;
      person->OnShowModal("frmControlName", [&](forms::Form& f) {
        ++asked;
        ControlOf(f, step.yes ? "btmYes" : "btmNo")->UserClick();
      });
      RenameByHand(*designer, person, step.from, step.to);
      EXPECT_EQ(asked, 1);
      window.SyncWithModel();
      timers->RunFor(1000);
      EXPECT_EQ(ProceduresShown(grid, "frmMain"), step.procedures);
    }
    EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
    window.ShutDownAddins();
  }
};

TEST_F(HostRenameAndExplorer, OnTheDesignerAlone) {
  RenameAndReadTheExplorer(false);
}

TEST_F(HostRenameAndExplorer, WithTheFormsCodeWindowOpen) {
  RenameAndReadTheExplorer(true);
}

}  // namespace
}  // namespace host
