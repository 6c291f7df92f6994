// Tool forms, opened by the add-in object as its commands open them, stand again where the person
// left them: moved and resized by the person, closed, and opened again by the same command.

#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "library_addin.h"
#include "platform/forms/forms_person.h"
#include "shell/connect.h"
#include "test_support.h"

namespace zazav::test {
namespace {

std::string Text(const QRect& r) {
  return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " +
         std::to_string(r.width()) + "x" + std::to_string(r.height());
}

class PlacementTest : public LibraryAddinTest {
 protected:
  void SetUp() override {
    LibraryAddinTest::SetUp();
    vbe->SetActiveVBProject(vbe->OpenProject(SourceDir() / "examples" / "Example.vbp"));
    Connect();
  }

  // Opens the form by its command; `inside` runs while it is shown, then the person closes it
  // by its close box. Answers the window's rectangle as it stood when shown.
  QRect OpenAndClose(const std::string& form, void (zazav::Connect::*command)(),
                     const std::function<void(forms::Form&)>& inside = {}) {
    QRect shownAt;
    bool shown = false;
    person->OnShowModal(form, [&](forms::Form& f) {
      shown = true;
      QApplication::processEvents();
      shownAt = f.Window()->geometry();
      EXPECT_TRUE(f.Window()->isVisible());
      if (inside) inside(f);
      f.CloseBox();
    });
    (connect.get()->*command)();
    EXPECT_TRUE(shown) << form << " did not open";
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix()) << form;
    return shownAt;
  }
};

TEST_F(PlacementTest, AToolFormOpensWhereThePersonLeftIt) {
  const struct {
    const char* form;
    void (zazav::Connect::*command)();
  } cases[] = {
      {"frmFormatText", &zazav::Connect::ShowFormatText},
      {"frmProcedureBuilder", &zazav::Connect::ShowProcedureBuilder},
      {"frmEnumBuilder", &zazav::Connect::ShowEnum},
      {"frmInsertErrorHandlerCode", &zazav::Connect::ShowInsertErrorHandlerCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    // Never placed: the form opens centred on the screen.
    const QRect first = OpenAndClose(c.form, c.command);
    ASSERT_FALSE(first.isEmpty());
    const QRect screen = QApplication::primaryScreen()->geometry();
    EXPECT_LE(std::abs(first.center().x() - screen.center().x()), 1) << Text(first);
    EXPECT_LE(std::abs(first.center().y() - screen.center().y()), 1) << Text(first);

    // The person drags it towards the top left corner and pulls its lower right corner out.
    const QRect left(first.left() / 3 + 7, first.top() / 3 + 11, first.width() + 29,
                     first.height() + 17);
    ASSERT_NE(left.topLeft(), first.topLeft());
    OpenAndClose(c.form, c.command, [&](forms::Form& f) {
      f.Window()->setGeometry(left);
      QApplication::processEvents();
      ASSERT_EQ(Text(f.Window()->geometry()), Text(left));
    });

    // Opened again, it stands where it was left, in the size it was left.
    EXPECT_EQ(Text(OpenAndClose(c.form, c.command)), Text(left));
    // And so once more: reopening without a move keeps the place.
    EXPECT_EQ(Text(OpenAndClose(c.form, c.command)), Text(left));
  }
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
}

}  // namespace
}  // namespace zazav::test
