// The host's help window as a person sees it on a screen 1000 pixels high: over a modal form that
// is up, owned by it and answering, and always whole on the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <memory>
#include <string>

#include "help_viewer.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/qt_person.h"
#include "platform/vb/person.h"
#include "test_support.h"

using namespace forms;

namespace zazav::test {
namespace {

// A modal dialog with a Help button.
class frmWithHelp : public Form {
 public:
  frmWithHelp() : Form("frmWithHelp") {
    btmHelp.Click += [this] { vb::person().OpenHelp(page); };
  }
  CommandButton btmHelp{*this, "btmHelp"};
  std::string page;

 protected:
  void Design() override {
    SetCaption("With Help");
    SetBorderStyle(vbFixedDialog);
    SetClientSize(5790, 7935);
    btmHelp.SetCaption("Help");
    btmHelp.Move(120, 7440, 1110, 360);
  }
};

class HelpWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseOffscreenScreen(1280, 1000); }
  void SetUp() override {
    EnsureApp();
    person = std::make_shared<HelpViewingPerson>();
    vb::SetPerson(person);
    WriteFileBytes(pages.path() / "Topic.htm",
                   "<html><head><title>Topic</title></head><body><p>What the dialog does.</p>"
                   "<p><a href=\"Other.htm\">More about it</a></p></body></html>");
    WriteFileBytes(pages.path() / "Other.htm",
                   "<html><head><title>Other</title></head><body><p>More.</p></body></html>");
  }
  void TearDown() override {
    if (QWidget* help = QtPerson::HelpWindowShown()) help->close();
    vb::SetPerson(nullptr);
  }
  QRect Available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
  std::string Page(const char* name) const { return (pages.path() / name).string(); }

  std::shared_ptr<HelpViewingPerson> person;
  TempDir pages;
};

// The page opened from a modal dialog stands over it, owned by it: its links answer while the
// dialog is up, and it lies on the screen although the dialog stands low on it. Once the dialog
// is gone, the next page is owned by nothing.
TEST_F(HelpWindowTest, APageOpenedFromAModalDialogIsOwnedByItAndAnswers) {
  ASSERT_EQ(Available(), QRect(0, 0, 1280, 1000)) << "the test's screen is not in force";
  frmWithHelp dialog;
  dialog.page = Page("Topic.htm");
  bool looked = false;
  person->OnShowModal("frmWithHelp", [&](Form& f) {
    // Low on the screen: a window centred over it would run past the bottom.
    f.Move(f.Left(), 440 * kTwipsPerPixel, f.Width(), f.Height());
    dialog.btmHelp.UserClick();
    QApplication::processEvents();
    auto* help = qobject_cast<QTextBrowser*>(QtPerson::HelpWindowShown());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), f.Window()) << "the dialog is no longer modal";
    EXPECT_EQ(help->parentWidget(), f.Window());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->windowHandle()->transientParent(), f.Window()->windowHandle());
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(Available().contains(help->frameGeometry())) << help->frameGeometry().y();
    // A person's click on a link, as the window system brings it.
    ASSERT_TRUE(ClickHelpText(*help, "More about it"));
    EXPECT_EQ(help->source(), QUrl::fromLocalFile(QString::fromStdString(Page("Other.htm"))))
        << "the link did not answer";
    looked = true;
    f.Hide();
  });
  dialog.Show(vbModal);
  EXPECT_TRUE(looked);
  vb::person().OpenHelp(Page("Topic.htm"));
  auto* help = qobject_cast<QTextBrowser*>(QtPerson::HelpWindowShown());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->parentWidget(), nullptr);
  EXPECT_TRUE(Available().contains(help->frameGeometry()));
  dialog.Unload();
}

// A help window the person made taller than the screen and left below it comes back whole when
// a page is opened again, where the person put it as far as the screen allows.
TEST_F(HelpWindowTest, AWindowLeftOffTheScreenComesBackWhole) {
  ASSERT_EQ(Available(), QRect(0, 0, 1280, 1000)) << "the test's screen is not in force";
  vb::person().OpenHelp(Page("Topic.htm"));
  QWidget* help = QtPerson::HelpWindowShown();
  ASSERT_NE(help, nullptr);
  help->setGeometry(300, 800, 720, 1200);
  vb::person().OpenHelp(Page("Other.htm"));
  ASSERT_EQ(QtPerson::HelpWindowShown(), help);
  const QRect frame = help->frameGeometry();
  EXPECT_TRUE(Available().contains(frame)) << frame.y() << " " << frame.height();
  EXPECT_EQ(frame.height(), 1000);
  EXPECT_EQ(help->geometry().x(), 300);
}

// Sized down to the room inside the frame, then moved in no further than needed; the frame's
// margins count.
TEST(FitOnScreen, TheFrameLiesInsideTheAvailableArea) {
  const QMargins frame(4, 30, 4, 4);
  const struct {
    QRect client, available, fitted;
  } cases[] = {
      {{100, 100, 720, 560}, {0, 0, 1280, 1000}, {100, 100, 720, 560}},      // fits: stays
      {{100, 700, 720, 560}, {0, 0, 1280, 1000}, {100, 436, 720, 560}},      // past the bottom
      {{-50, 10, 720, 560}, {0, 0, 1280, 1000}, {4, 30, 720, 560}},          // left and top
      {{900, 100, 720, 560}, {0, 0, 1280, 1000}, {556, 100, 720, 560}},      // past the right
      {{0, 0, 720, 1200}, {0, 0, 1280, 1000}, {4, 30, 720, 966}},            // taller: sized down
      {{0, 0, 720, 560}, {0, 40, 800, 520}, {4, 70, 720, 486}},              // a taskbar above
      {{2000, 300, 720, 560}, {1280, 0, 1024, 768}, {1580, 204, 720, 560}},  // second screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.client.x()) + "," + std::to_string(c.client.y()));
    EXPECT_EQ(FitOnScreen(c.client, frame, c.available), c.fitted);
  }
}

}  // namespace
}  // namespace zazav::test
