// The About box: its labels, and what closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "shell/frm_about.h"

namespace zazav::test {
namespace {

// Each test gets a scripted person, whose recorded events the tests read through EventsOfKind, and
// a fresh error handler. TearDown releases only the error handler, so a test that sets
// gAppSettings must reset it itself.
class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApp();
    person = std::make_shared<forms::ScriptedFormsPerson>();
    vb::SetPerson(person);
    gErrorHandler = std::make_shared<CErrorHandler>();
    gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");
  }
  void TearDown() override { gErrorHandler.reset(); }

  // A left click at a point of the window's client area, as the person makes it.
  static void ClickAt(QWidget* window, QPoint at) {
    // childAt finds the deepest child under the point. When there is none, the window itself takes
    // the click, and the point stays in window coordinates.
    QWidget* target = window->childAt(at);
    QWidget* receiver = target ? target : window;
    // Mouse events carry positions relative to their receiver, so a point on a label is mapped
    // from window to label coordinates.
    const QPoint local = target ? target->mapFrom(window, at) : at;
    QMouseEvent press(QEvent::MouseButtonPress, local, receiver->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // On release the left button is no longer held, so the buttons state is NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, local, receiver->mapToGlobal(local),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &press);
    QApplication::sendEvent(receiver, &release);
  }

  std::shared_ptr<forms::ScriptedFormsPerson> person;
};

TEST_F(AboutTest, LoadShowsTheProductAndTheVersionWithoutLeadingZeros) {
  frmAbout about;
  about.Load();
  EXPECT_EQ(about.lblNerlix.Caption(), "ZazavUV6");
  EXPECT_EQ(about.lblVersion.Caption(), "version: 1.0.9");
  EXPECT_EQ(about.lblURL.Caption(), "zazavuv6.example.org");
  EXPECT_EQ(about.Caption(), "About");
  // A second opening is a fresh load with the labels filled again.
  about.Unload();
  about.Load();
  EXPECT_EQ(about.lblVersion.Caption(), "version: 1.0.9");
}

TEST_F(AboutTest, AClickOnTheBackgroundClosesAndOneOnALabelDoesNot) {
  frmAbout about;
  about.Show(forms::vbModeless);
  QWidget* window = about.Window();
  ASSERT_TRUE(window);
  // Positions are given in twips and converted to pixels. The first two land on labels, which must
  // leave the form loaded; only the third, on bare background, unloads it.
  ClickAt(window, QPoint(forms::TwipsToPixels(300), forms::TwipsToPixels(400)));  // lblNerlix
  EXPECT_TRUE(about.IsLoaded());
  ClickAt(window, QPoint(forms::TwipsToPixels(4000), forms::TwipsToPixels(700)));  // lblVersion
  EXPECT_TRUE(about.IsLoaded());
  ClickAt(window, QPoint(forms::TwipsToPixels(4500), forms::TwipsToPixels(2400)));  // background
  EXPECT_FALSE(about.IsLoaded());
}

TEST_F(AboutTest, LosingTheFocusCloses) {
  frmAbout about;
  about.Show(forms::vbModeless);
  // The deactivate event is sent straight to the window, as when another window takes the focus.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(about.Window(), &deactivate);
  EXPECT_FALSE(about.IsLoaded());
}

TEST_F(AboutTest, TheLinkOpensTheHomePageAndStaysOpen) {
  frmAbout about;
  about.Show(forms::vbModeless);
  // The Click event is fired directly, and the scripted person records the OpenUrl call instead of
  // starting a browser.
  about.lblURL.Click.Fire();
  auto opened = person->EventsOfKind("OpenUrl");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, frmAbout::kDefaultHomePage);
  EXPECT_TRUE(about.IsLoaded());
}

TEST_F(AboutTest, TheHomePageIsASettingOfOurs) {
  gAppSettings = std::make_shared<CAppSettings>();
  gAppSettings->Init("RurivUR", "ZazavUV6");
  gAppSettings->SaveSetting("Settings", "HomePage", std::string("https://example.org/zazav/"));
  frmAbout about;
  about.Show(forms::vbModeless);
  EXPECT_EQ(about.lblURL.Caption(), "example.org/zazav");
  about.lblURL.Click.Fire();
  auto opened = person->EventsOfKind("OpenUrl");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, "https://example.org/zazav/");
  gAppSettings.reset();
}

// A person whose browser cannot be started.
class NoBrowser : public forms::ScriptedFormsPerson {
 public:
  // Every attempt to open a link raises error 429.
  void OpenUrl(const std::string&) override { vb::Raise(429, "", "No browser"); }
};

TEST_F(AboutTest, ALinkWithoutABrowserChangesNothingAndSaysNothing) {
  auto noBrowser = std::make_shared<NoBrowser>();
  // Installed after SetUp, this replaces the fixture's person. The raised error must neither
  // unload the form nor reach the person as a message box.
  vb::SetPerson(noBrowser);
  frmAbout about;
  about.Show(forms::vbModeless);
  about.lblURL.Click.Fire();
  EXPECT_TRUE(about.IsLoaded());
  EXPECT_TRUE(noBrowser->EventsOfKind("MsgBox").empty());
}

}  // namespace
}  // namespace zazav::test
