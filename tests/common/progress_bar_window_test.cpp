/*
 * Tests the progress window's two bars. Each bar shows position over count as a whole-number
 * percent, rounded down, in both its flood fill and its caption. A value the window already set is
 * pushed to the controls again after they changed or were reloaded. A fill too large for a 16-bit
 * integer goes through the error service. Cancel raises a stop request that reloading clears.
 * SetUp installs a scripted person and the error service, so message boxes are recorded and
 * answered from a script instead of being shown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/progress_bar_window.h"
#include "error_service_env.h"
#include "platform/forms/forms_person.h"
#include "test_support.h"

namespace zazav {
namespace {

class ProgressBarWindowTest : public ::testing::Test {
 protected:
  // A fresh scripted person for each test means the answers queued in one test and the events it
  // records never reach the next.
  void SetUp() override {
    person = std::make_shared<forms::ScriptedFormsPerson>();
    vb::SetPerson(person);
    test::InstallErrorService();
  }
  std::shared_ptr<forms::ScriptedFormsPerson> person;
};

TEST_F(ProgressBarWindowTest, PercentagesGoDownToTheWholeNumber) {
  // Each case sets the count first and then the position, because only setting the position
  // redraws the bar, as the check after the loop shows.
  struct Case {
    int32_t position, count;
    int16_t fill;
    const char* caption;
  };
  // A count of zero gives 0% rather than a division failure, and nothing caps the fill at 100: 4
  // of 2 gives 200. The value is rounded down, not toward zero: -1 of 3 is -33.3, which gives -34.
  const std::vector<Case> cases = {
      {1, 3, 33, "33%"}, {2, 3, 66, "66%"},   {3, 3, 100, "100%"},
      {5, 0, 0, "0%"},   {4, 2, 200, "200%"}, {-1, 3, -34, "-34%"},
  };
  ProgressBarWindow w;
  for (const auto& c : cases) {
    w.PRBCount1(c.count);
    w.PRBsi1(c.position);
    // The position and count are streamed into the failure message, so a failing row names itself.
    EXPECT_EQ(w.C1ElaProgressBar1.FloodPercent(), c.fill) << c.position << "/" << c.count;
    EXPECT_EQ(w.C1ElaProgressBar1.Caption(), c.caption);
    // The getter answers the position that was set, not the percent.
    EXPECT_EQ(w.PRBsi1(), c.position);
    w.PRBCount2(c.count);
    w.PRBsi2(c.position);
    // The second bar follows the same rule, so only its fill is checked.
    EXPECT_EQ(w.C1ElaProgressBar2.FloodPercent(), c.fill);
  }
  w.PRBCount1(7);  // the total alone changes nothing on screen
  EXPECT_EQ(w.C1ElaProgressBar1.Caption(), "-34%");
  // The new total is stored and answered even though the caption still shows the old percent.
  EXPECT_EQ(w.PRBCount1(), 7);
}

// A value is set again when what the window shows has changed under it, whatever the window
// last set itself.
TEST_F(ProgressBarWindowTest, ARepeatedValueIsShownAgainAfterTheDisplayChanged) {
  ProgressBarWindow w;
  w.PRBCount1(3);
  w.PRBsi1(1);
  w.Message1("Module1");
  // These three lines change the controls directly, behind the window, so they no longer show what
  // the window last set.
  w.C1ElaProgressBar1.SetFloodShow(false);
  w.C1ElaProgressBar1.SetCaption("");
  w.lblMessage1.SetCaption("other");
  // These are the same position and message as before. They must still be written, so the window
  // cannot skip a value just because it equals the one it set last.
  w.PRBsi1(1);
  w.Message1("Module1");
  EXPECT_TRUE(w.C1ElaProgressBar1.FloodShow());
  EXPECT_EQ(w.C1ElaProgressBar1.FloodPercent(), 33);
  EXPECT_EQ(w.C1ElaProgressBar1.Caption(), "33%");
  EXPECT_EQ(w.lblMessage1.Caption(), "Module1");
  // Reading the Qt widget's own text property shows that the caption reached the real widget, not
  // only the wrapper's stored value.
  EXPECT_EQ(w.lblMessage1.Widget()->property("text").toString().toStdString(), "Module1");

  w.Unload();  // the controls start over; the window's own values do not
  w.Load();
  // After reloading, the position and message equal the stored ones but the controls are new, so
  // they must be drawn again.
  w.PRBsi1(1);
  w.Message1("Module1");
  EXPECT_TRUE(w.C1ElaProgressBar1.FloodShow());
  EXPECT_EQ(w.C1ElaProgressBar1.Caption(), "33%");
  EXPECT_EQ(w.lblMessage1.Caption(), "Module1");
}

// With a count of 1 and a position of 400 the fill is 40000, which is beyond the 32767 a 16-bit
// integer holds. The error service reports this with the procedure and its line.
TEST_F(ProgressBarWindowTest, AFillBeyondAnIntegerIsReportedAtLine150) {
  ProgressBarWindow w;
  w.PRBCount1(1);
  person->AnswerMsgBox(vb::vbIgnore);  // go on with line 160
  w.PRBsi1(400);
  const auto boxes = person->EventsOfKind("MsgBox");
  // Exactly one box is expected: the failure is reported once.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0].text, ::testing::HasSubstr("ZazavUV6.ProgressBarWindow.PRBsi1 at line 150"));
  // After Ignore the caption still shows the full 40000%, so the caption is built from the whole
  // value even though the fill could not take it.
  EXPECT_EQ(w.C1ElaProgressBar1.Caption(), "40000%");
}

TEST_F(ProgressBarWindowTest, CancelAsksToStopAndTheWindowStaysOpen) {
  auto w = std::make_unique<ProgressBarWindow>();
  // A new window has no stop request.
  EXPECT_FALSE(w->ProgressBarStop());
  w->SetCaption("Insert Error Handler Code");
  w->PRBCount1(4);
  w->PRBsi1(1);
  w->PRBCount2(3);
  w->PRBsi2(2);
  w->Message1("Module1");
  w->Message2("Main");
  w->Show();
  // The screenshot is written under the build folder. The test checks only that grabbing and
  // saving the shown window succeeded.
  const auto dir = test::BuildDir() / "screenshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(
      w->Window()->grab().save(QString::fromStdString((dir / "progress_window.png").string())));
  EXPECT_EQ(w->lblMessage1.Caption(), "Module1");
  EXPECT_EQ(w->lblMessage2.Caption(), "Main");
  // Setting the Cancel button's value stands in for a click.
  w->btmCancel.SetValue(true);
  EXPECT_TRUE(w->ProgressBarStop());
  // A stop request leaves the window shown: the caller decides when to close it.
  EXPECT_TRUE(w->Visible());
  w->Unload();
  w->Load();  // loading again clears the request
  EXPECT_FALSE(w->ProgressBarStop());
  // The setter overload raises the request directly, without the button.
  w->ProgressBarStop(true);
  EXPECT_TRUE(w->ProgressBarStop());
}

}  // namespace
}  // namespace zazav
