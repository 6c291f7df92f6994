// The add-in as the host loads it answers the designer's control events: a control renamed on a
// form's designer brings up the add-in's question, whose Yes makes the form's code follow the new
// name and whose No leaves the code as it was.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>

#include "host/addin_loader.h"
#include "host/designer_view.h"
#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/intrinsic.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"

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

}  // namespace
}  // namespace host
