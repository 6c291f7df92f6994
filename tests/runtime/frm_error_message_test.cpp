/*
 * Tests ErrorMessageDialog and its form frmErrorMessage, shown modally through the scripted forms
 * person, both on its own and as the dialog CErrorHandler uses. The answer is the form's Tag, set
 * by the button that is clicked; activation first sets the Tag to ABORT and beeps. The tests also
 * check the report text and that Send is enabled only when a support address is given. They then
 * check the mailto link Send opens, with reserved and non-ASCII bytes percent-encoded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/forms_person.h"
#include "runtime/error_handler.h"
#include "runtime/frm_error_message.h"
#include "test_support.h"

using namespace zazav;

namespace {

class ErrorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    person = std::make_shared<forms::ScriptedFormsPerson>();
    vb::SetPerson(person);
  }
  // Scripts the person to click one of the dialog's buttons (or its close box) when it shows.
  void AnswerWith(std::function<void(frmErrorMessage&)> act) {
    // The callback runs while the form is shown. It records the form, its Tag and Send's enabled
    // state before act clicks anything, since the form is unloaded by the time Show returns.
    person->OnShowModal("frmErrorMessage", [this, act](forms::Form& f) {
      shown = static_cast<frmErrorMessage*>(&f);
      tagWhileShown = f.Tag();
      sendEnabledWhileShown = shown->btnSend.Enabled();
      act(*shown);
    });
  }
  std::shared_ptr<forms::ScriptedFormsPerson> person;
  frmErrorMessage* shown = nullptr;
  std::string tagWhileShown;
  bool sendEnabledWhileShown = true;
};

TEST_F(ErrorDialogTest, AnswersAreTheTagOfTheButtonAndTheCloseBoxCountsAsIgnore) {
  struct Case {
    const char* what;
    std::function<void(frmErrorMessage&)> act;
    std::string tag;
    int32_t answer;
  };
  const std::vector<Case> cases = {
      {"abort", [](frmErrorMessage& f) { f.btnAbort.Click.Fire(); }, "ABORT", 0},
      {"retry", [](frmErrorMessage& f) { f.btnRetry.Click.Fire(); }, "RETRY", 1},
      {"ignore", [](frmErrorMessage& f) { f.btnIgnore.Click.Fire(); }, "IGNORE", 2},
      {"close box", [](frmErrorMessage& f) { f.CloseBox(); }, "", 2},
  };
  for (const auto& c : cases) {
    auto dialog = std::make_shared<ErrorMessageDialog>();
    AnswerWith(c.act);
    // The close box returns an empty Tag, so the ABORT set on activation does not survive it; the
    // handler below turns that empty answer into 2, the same as Ignore.
    EXPECT_EQ(dialog->Show("report", ""), c.tag) << c.what;
    EXPECT_EQ(tagWhileShown, "ABORT") << c.what;  // activation sets the pending answer
    EXPECT_FALSE(dialog->Form().IsLoaded()) << c.what;

    // The same through the error service, which turns the Tag into its answer.
    CErrorHandler handler;
    handler.Init(8, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    handler.SetErrorDialog(dialog);
    // HandleError shows the same dialog again, giving each case a second activation.
    EXPECT_EQ(handler.HandleError("ZazavUV6.mTest.Proc", vb::VbError(5, "src", "boom"), 10),
              c.answer)
        << c.what;
  }
  // Four cases, each showing the dialog once directly and once through the handler, give eight
  // activations.
  EXPECT_EQ(person->EventsOfKind("Beep").size(), 8u);  // one beep per activation
}

TEST_F(ErrorDialogTest, ShowsTheReportWithTheVersionAndDisablesSendWithoutAnAddress) {
  ErrorMessageDialog dialog;
  AnswerWith([](frmErrorMessage& f) {
    EXPECT_EQ(f.elaTitleCaption.Caption(), "An error occurred in ZazavUV6");
    // The version line is joined to the report with a CRLF.
    EXPECT_EQ(f.ErrorMessage(), "line 1\r\nline 2\r\nVersion: 1.0.9");
    EXPECT_TRUE(f.txtErrorMessage.Locked());
    EXPECT_EQ(f.Caption(), "Error");
    // A screenshot of the dialog as shown, for a person to look at.
    const auto dir = zazav::test::BuildDir() / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(
        f.Window()->grab().save(QString::fromStdString((dir / "error_dialog.png").string())));
    f.btnIgnore.Click.Fire();
  });
  // With an empty address, Send was disabled while the form was shown.
  dialog.Show("line 1\r\nline 2", "");
  EXPECT_FALSE(sendEnabledWhileShown);

  AnswerWith([](frmErrorMessage& f) { f.btnRetry.Click.Fire(); });
  dialog.Show("again", "support@example.com");
  EXPECT_TRUE(sendEnabledWhileShown);
}

TEST_F(ErrorDialogTest, SendToSupportOpensAFullyEncodedMailLinkAndStaysOpen) {
  ErrorMessageDialog dialog;
  AnswerWith([](frmErrorMessage& f) {
    f.btnSend.Click.Fire();
    // Send neither closes the form nor changes its pending answer; Abort then ends it.
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Tag(), "ABORT");
    f.btnAbort.Click.Fire();
  });
  // In the body, CRLF becomes %0A and the tab %09. The text %20 is encoded again as %2520, so the
  // mail shows it literally.
  dialog.Show("a=b&c\r\n\t100%20 x?", "help@example.com");
  const auto urls = person->EventsOfKind("OpenUrl");
  ASSERT_EQ(urls.size(), 1u);
  const std::string& url = urls[0].text;
  EXPECT_EQ(
      url.rfind("mailto:help@example.com?subject=An%20error%20occurred%20in%20ZazavUV6&body=", 0),
      0u)
      << url;
  EXPECT_THAT(url, ::testing::HasSubstr("a%3Db%26c%0A%09100%2520%20x%3F%0AVersion%3A%201.0.9"));
  // The body opens with two line breaks and a dashed line before the report.
  EXPECT_THAT(url, ::testing::HasSubstr("&body=%0A%0A--------------------%0A"));
}

TEST(ErrorDialogMailLink, EncodesEveryReservedAndNonAsciiByte) {
  // The single byte E9 comes out as %C3%A9, so body bytes are taken as one-byte characters and
  // sent as UTF-8; the report sits between two dashed lines, and nothing follows the closing one.
  const std::string link = frmErrorMessage::MailLink("x@y.z", "S u", "\xE9&=?/:#");
  EXPECT_EQ(link,
            "mailto:x@y.z?subject=S%20u&body=%0A%0A--------------------%0A%C3%A9%26%3D%3F%2F%3A%23"
            "%0A--------------------");
}

}  // namespace
