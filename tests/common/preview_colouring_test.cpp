/*
 * Tests ViewTextRichtextbox, which sets a RichTextBox's text and colours comment, angle-bracket
 * and brace spans. It also tests the header options IncludeAutoPosition, IncludeAuthor and
 * IncludeDate, read from the application settings. frmScheme re-colours its box from its own
 * Change handler and counts the Change events raised. The fixture installs a scripted forms
 * person, the error service and freshly initialised settings before each test. Colours reduces the
 * box to one letter per character, so each expected colouring reads as a string.
 */
#include <gtest/gtest.h>

#include "common/preview_colouring.h"
#include "error_service_env.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/vb/datetime.h"
#include "runtime/app_settings.h"
#include "test_support.h"

namespace zazav {
namespace {

using mFunctions::kAngleColor;
using mFunctions::kBraceColor;
using mFunctions::kCommentColor;

class frmScheme : public forms::Form {
 public:
  frmScheme() : Form("frmScheme") {
    // As the scheme editor does: re-colour the box from its own Change event.
    RicHeader.Change += [this] {
      // The count lets a test see whether the colouring done inside this handler raised Change
      // again.
      ++changes;
      mFunctions::ViewTextRichtextbox(RicHeader, RicHeader.Text());
    };
  }
  forms::RichTextBox RicHeader{*this, "RicHeader"};
  int changes = 0;
};

class PreviewColouringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vb::SetPerson(std::make_shared<forms::ScriptedFormsPerson>());
    test::InstallErrorService();
    gAppSettings = std::make_shared<CAppSettings>();
    gAppSettings->Init("RurivUR", "ZazavUV6");
  }
  void TearDown() override { gAppSettings.reset(); }
  // The colour of each character, one letter per colour: g comment, a angle, b brace, . black.
  std::string Colours(forms::RichTextBox& box) {
    // Any colour other than the three span colours maps to '.', so unexpected colours show up only
    // as mismatches against '.'.
    std::string out;
    for (int32_t i = 0; i < static_cast<int32_t>(box.Text().size()); ++i) {
      const int32_t c = box.CharFormat(i).color;
      out += c == kCommentColor ? 'g' : c == kAngleColor ? 'a' : c == kBraceColor ? 'b' : '.';
    }
    return out;
  }
  frmScheme f;
};

// Traced: in "x = 1 ' note\r\ny" the seven characters from the quote through the CR are
// comment-coloured. The angle span runs from '<' to '>' across the line break. After "{a{b}c}" the
// first '}' closes the span, leaving "c}" plain. Brace colouring wins over comment colouring where
// they overlap.
TEST_F(PreviewColouringTest, SpansAreColouredPassByPass) {
  struct Case {
    std::string text, colours;
  };
  const std::vector<Case> cases = {
      {"x = 1 ' note\r\ny", "......ggggggg.."},  // up to and with the CR
      {"x ' last line", "............."},        // no CR after it: not coloured
      {"If a < b\r\nc > d", ".....aaaaaaaa.."},  // across the line break
      {"{a{b}c}", "bbbbb.."},                    // spans do not nest
      {"' {Date} here\r\n", "ggbbbbbbgggggg."},  // a placeholder in a comment is blue
      {"plain text", ".........."},
  };
  for (const auto& c : cases) {
    mFunctions::ViewTextRichtextbox(f.RicHeader, c.text);
    // Colouring must leave the text exactly as given, line breaks included.
    EXPECT_EQ(f.RicHeader.Text(), c.text);
    EXPECT_EQ(Colours(f.RicHeader), c.colours) << c.text;
  }
}

TEST_F(PreviewColouringTest, TheCaretGoesBackAndTheChangeEventDoesNotRecolourOverAndOver) {
  mFunctions::ViewTextRichtextbox(f.RicHeader, "first {x}");
  f.RicHeader.SetSelStart(3);
  // Resets the count because the first ViewTextRichtextbox call may itself raise Change.
  f.changes = 0;
  // Inserting at 3 gives "firZst {x}"; the caret must end after the Z at 4 with nothing selected,
  // and "{x}" at 7 to 9 keeps its brace colour.
  f.RicHeader.SetSelText("Z");  // as typing: one Change, which colours the box in place
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(f.RicHeader.Text(), "firZst {x}");
  EXPECT_EQ(f.RicHeader.SelStart(), 4);
  EXPECT_EQ(f.RicHeader.SelLength(), 0);
  EXPECT_EQ(Colours(f.RicHeader), ".......bbb");
}

// With an empty settings store, auto position defaults to on, the author to empty, and the date to
// date plus time; a clock at exactly midnight drops the time part.
TEST_F(PreviewColouringTest, HeaderOptions) {
  EXPECT_TRUE(mFunctions::IncludeAutoPosition());
  EXPECT_EQ(mFunctions::IncludeAuthor(), "");
  vb::SetClock(std::make_shared<vb::FixedClock>(vb::DateTime(2026, 3, 4, 5, 6, 7)));
  EXPECT_EQ(mFunctions::IncludeDate(), "3/4/2026 5:06:07 AM");
  vb::SetClock(std::make_shared<vb::FixedClock>(vb::DateSerial(2026, 3, 4)));
  EXPECT_EQ(mFunctions::IncludeDate(), "3/4/2026");  // exactly midnight: no time part

  // All four keys are saved under this one section.
  const char* section = "Settings\\Nerlix\\frmSettings";
  gAppSettings->SaveSetting(section, "AutoPosition", vb::Variant(int32_t{0}));
  gAppSettings->SaveSetting(section, "Author", vb::Variant("Ann"));
  gAppSettings->SaveSetting(section, "IncludeDateTime", vb::Variant(int32_t{0}));
  EXPECT_FALSE(mFunctions::IncludeAutoPosition());
  EXPECT_EQ(mFunctions::IncludeAuthor(), "Ann");
  EXPECT_EQ(mFunctions::IncludeDate(), "");
  // IncludeAutor at 0 empties the author even though Author still holds "Ann".
  gAppSettings->SaveSetting(section, "IncludeAutor", vb::Variant(int32_t{0}));
  EXPECT_EQ(mFunctions::IncludeAuthor(), "");
  // The fixture's TearDown does not restore the clock, so this test puts back the wall clock
  // itself.
  vb::SetClock(zazav::test::WallClock());
}

// With no settings object, each of the three calls shows one MsgBox carrying error 91 and returns
// false or empty, and the handler's call stack is left empty afterwards.
TEST_F(PreviewColouringTest, HeaderOptionsWithoutASettingsStoreReportError91) {
  gAppSettings.reset();
  auto person = std::make_shared<forms::ScriptedFormsPerson>();
  vb::SetPerson(person);
  // One Ignore answer for each box the three calls are expected to show, given before the calls
  // run.
  for (int i = 0; i < 3; ++i)
    person->AnswerMsgBox(vb::vbIgnore);
  EXPECT_FALSE(mFunctions::IncludeAutoPosition());
  EXPECT_EQ(mFunctions::IncludeAuthor(), "");
  EXPECT_EQ(mFunctions::IncludeDate(), "");
  const auto boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 3u);
  for (const auto& box : boxes)
    EXPECT_NE(box.text.find("Error: 91, (Object variable or With block variable not set)"),
              std::string::npos)
        << box.text;
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

}  // namespace
}  // namespace zazav
