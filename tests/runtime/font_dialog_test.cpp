/*
 * Exercises CFontDialog, which copies a StdFont into a font request, takes the answer from the
 * scripted forms person and copies an OK answer back into the font. It also tests CentredOrigin,
 * the centring arithmetic the dialog's hook uses. Each fixture test installs a fresh
 * ScriptedFormsPerson, whose scripted answer the next Show consumes and whose LastFontRequest
 * shows what Show asked for. A nullopt answer stands for Cancel, which leaves the font untouched.
 */
#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/rich_text_box.h"
#include "platform/vb/error.h"
#include "runtime/font_dialog.h"
#include "test_support.h"

namespace zazav {
namespace {

class FontDialogTest : public ::testing::Test {
 protected:
  // Show talks to whatever person is set, so each test gets one with no queued answer and no
  // recorded request.
  void SetUp() override {
    person = std::make_shared<forms::ScriptedFormsPerson>();
    vb::SetPerson(person);
  }
  std::shared_ptr<forms::ScriptedFormsPerson> person;
};

TEST_F(FontDialogTest, FlagsAsTheSettingsDialogCallsIt) {
  forms::StdFont font("Courier New", 9);
  CFontDialog d;
  // Whatever the last argument of Init asks for, the cancelled Show below leaves 0x49 in both the
  // property and the request, and Cancel does not clear it.
  d.Init(&font, "Change font settings", 0, 0x201);
  person->AnswerFontDialog(std::nullopt);  // cancelled
  EXPECT_FALSE(d.Show());
  EXPECT_EQ(d.Flags(), 0x49);  // the additions stay
  EXPECT_EQ(font.Name(), "Courier New");
  const auto& r = *person->LastFontRequest();
  EXPECT_EQ(r.flags, 0x49);
  EXPECT_EQ(r.title, "Change font settings");
  EXPECT_TRUE(r.centre);
  // The request height is minus the point size times 4/3, so 9 points give -12; pointSize10 holds
  // the size in tenths, 90.
  EXPECT_EQ(r.lfHeight, -12);
  EXPECT_EQ(r.pointSize10, 90);
}

TEST_F(FontDialogTest, OkCopiesTheChoiceIntoTheFont) {
  forms::StdFont font("Courier New", 9.5);
  CFontDialog d;
  d.Init(&font, "", 0, 0);
  d.Color(0x0000FF);
  d.Min(6);
  // 9.5 points times 4/3 is 12.67, which rounds to 13, giving -13; the tenths are 95.
  EXPECT_EQ(d.Request().lfHeight, -13);
  EXPECT_EQ(d.Request().pointSize10, 95);
  forms::FontAnswer a;
  a.faceName = "Tahoma";
  a.pointSize10 = 105;
  a.weight = 700;
  a.bold = true;
  a.italic = true;
  // Charset and colour both come from the answer: 204 goes into the font, and the colour replaces
  // the 0x0000FF set on the dialog before.
  a.charset = 204;
  a.color = 0x00FF00;
  person->AnswerFontDialog(a);
  EXPECT_TRUE(d.Show());
  // The answer's own flags field is still zero here, so the property keeps only the bits Show
  // added.
  EXPECT_EQ(d.Flags(), 0x1 | 0x100 | 0x2000 | 0x40 | 0x8);
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_DOUBLE_EQ(font.Size(), 10.5);
  EXPECT_TRUE(font.Bold());
  EXPECT_TRUE(font.Italic());
  EXPECT_EQ(font.Charset(), 204);
  EXPECT_EQ(d.Color(), 0x00FF00);

  // After OK the dialog's own Flags come back into the property.
  a.flags = 0x49 | 0x100000;
  person->AnswerFontDialog(a);
  EXPECT_TRUE(d.Show());
  EXPECT_EQ(d.Flags(), 0x49 | 0x100000);
}

TEST(DialogCentring, TheHooksArithmetic) {
  struct Case {
    int32_t screenW, screenH, w, h, left, top;
  } cases[] = {
      {1024, 768, 501, 300, 262, 234},  // 261.5 and 234: halves go to even
      {1024, 768, 499, 301, 262, 234},  // 262.5 -> 262, 233.5 -> 234
      {1024, 768, 400, 808, 312, 20},   // 40 pixels taller than the screen: top 20, not -20
      {800, 600, 1000, 600, 100, 0},    // wider than the screen
      {1920, 1080, 1920, 1080, 0, 0},
  };
  for (const Case& c : cases) {
    // Halves go to the even side. When the window is bigger than the screen, the expected origin
    // is the half-difference without its sign: (800-1000)/2 = -100 gives left 100, and (768-808)/2
    // = -20 gives top 20.
    const forms::DialogOrigin at = forms::CentredOrigin(c.screenW, c.screenH, c.w, c.h);
    EXPECT_EQ(at.left, c.left) << c.w;
    EXPECT_EQ(at.top, c.top) << c.h;
  }
}

TEST_F(FontDialogTest, NoFontSetEditsANewDefaultFont) {
  CFontDialog d;
  forms::FontAnswer a;
  a.faceName = "Arial";
  a.pointSize10 = 120;
  person->AnswerFontDialog(a);
  EXPECT_TRUE(d.Show());
  ASSERT_NE(d.Font(), nullptr);
  EXPECT_EQ(d.Font()->Name(), "Arial");
  // A pointSize10 of 120 tenths becomes a size of 12 points in the new default font.
  EXPECT_DOUBLE_EQ(d.Font()->Size(), 12);
}

TEST_F(FontDialogTest, TitleAndCentreFlagAreSharedAndDecideTheHook) {
  CFontDialog first;
  first.DialogTitle("   ");
  first.CenterDialog(false);
  CFontDialog second;  // a new object sets the centre flag again, the title stays
  // Reading true through first shows that the flag is shared and that constructing second set it
  // again.
  EXPECT_TRUE(first.CenterDialog());
  EXPECT_EQ(second.DialogTitle(), "   ");
  second.CenterDialog(false);
  person->AnswerFontDialog(std::nullopt);
  second.Show();
  EXPECT_TRUE(second.Flags() & CFontDialog::CF_ENABLEHOOK);  // the blanks count
  EXPECT_EQ(person->LastFontRequest()->title, "");           // but keep the dialog's caption
  second.DialogTitle("");
  // Show keeps the bits it adds, so the hook bit left by the previous Show must be cleared here,
  // or the check below would still see it.
  second.Flags(0);
  person->AnswerFontDialog(std::nullopt);
  second.Show();
  EXPECT_FALSE(second.Flags() & CFontDialog::CF_ENABLEHOOK);
  // With an empty title and centring off, Show neither sets the hook bit nor asks for centring.
  EXPECT_FALSE(person->LastFontRequest()->centre);
}

TEST_F(FontDialogTest, OwnerHandleIsChecked) {
  forms::Form owner("frmSettings");
  const int32_t h = owner.hWnd();
  CFontDialog d;
  d.HWndOwner(h);
  EXPECT_EQ(d.HWndOwner(), h);
  // Both 0 and -5 are accepted; only the handle of a window that has been closed raises below.
  d.HWndOwner(0);
  d.HWndOwner(-5);
  owner.Unload();  // a closed window's handle
  try {
    d.HWndOwner(h);
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x80044471u);
  }
  // The refused assignment leaves the last accepted value, -5, in place.
  EXPECT_EQ(d.HWndOwner(), -5);
  forms::StdFont bad;
  // A charset of 300 is accepted when set and when the font is assigned; it is only refused when
  // Show builds the request.
  bad.SetCharset(300);
  d.Font(&bad);
  try {
    d.Show();
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x80044472u);
  }
}

}  // namespace
}  // namespace zazav
