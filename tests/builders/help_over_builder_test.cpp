// Help pressed in the Procedure Builder, on a screen 1000 pixels high: the page stands over the
// modal builder, answers while it is up, and lies on the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

#include "builders/frm_procedure_builder.h"
#include "builders_fixture.h"
#include "help_viewer.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/app.h"
#include "test_support.h"

namespace zazav::test {
namespace {

class HelpOverBuilderTest : public BuilderTest {
 protected:
  static void SetUpTestSuite() { UseOffscreenScreen(1280, 1000); }
  void SetUp() override {
    BuilderTest::SetUp();
    person = std::make_shared<HelpViewingPerson>();
    person->DefaultMsgBoxAnswer(vb::vbOK);
    vb::SetPerson(person);
  }
  void TearDown() override {
    if (QWidget* help = forms::QtPerson::HelpWindowShown()) help->close();
    BuilderTest::TearDown();
  }
};

TEST_F(HelpOverBuilderTest, TheProcedureBuildersHelpStandsOverItAndAnswers) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(screen, QRect(0, 0, 1280, 1000)) << "the test's screen is not in force";
  const std::string help = vb::App::Path() + "/Help/";
  bool looked = false;
  WhenShown<frmProcedureBuilder>("frmProcedureBuilder", [&](frmProcedureBuilder& f) {
    // The builder as a person may have left it, low on the screen.
    f.Move(f.Left(), 460 * forms::kTwipsPerPixel, f.Width(), f.Height());
    f.btmHelp.UserClick();
    QApplication::processEvents();
    auto* page = qobject_cast<QTextBrowser*>(forms::QtPerson::HelpWindowShown());
    ASSERT_NE(page, nullptr) << "no help window";
    EXPECT_EQ(page->source(),
              QUrl::fromLocalFile(QString::fromStdString(help + "Procedure_Builder.htm")));
    EXPECT_EQ(page->parentWidget(), f.Window()) << "not owned by the builder";
    EXPECT_EQ(page->windowHandle()->transientParent(), f.Window()->windowHandle());
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(screen.contains(page->frameGeometry()))
        << "frame from " << page->frameGeometry().top() << " to " << page->frameGeometry().bottom();
    // The page's link to the contents, clicked as a person clicks it.
    ASSERT_TRUE(ClickHelpText(*page, "ZazavUV6 Help"));
    EXPECT_EQ(page->source(), QUrl::fromLocalFile(QString::fromStdString(help + "Support.htm")))
        << "the link did not answer";
    looked = true;
    f.btmCancel.UserClick();
  });
  connect->ShowProcedureBuilder();
  EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace zazav::test
