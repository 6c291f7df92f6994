/*
 * Checks CFontRestore, which writes a control's StdFont into CAppSettings and reads it back.
 * Values live in a section made of KeyName and the control's name joined by a backslash. The
 * form's name plays no part, so controls of the same name on different forms share one section.
 * GetFont and SaveFont need Init to have been given a settings object first, which SetUp does for
 * every fixture test. Reading a section that holds nothing resets the font to fixed defaults.
 */
#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/rich_text_box.h"
#include "platform/vb/error.h"
#include "runtime/app_settings.h"
#include "runtime/font_restore.h"
#include "test_support.h"

namespace zazav {
namespace {

// A form whose only control is a rich text box named RicUserCode; that name picks the settings
// section.
class frmPreview : public forms::Form {
 public:
  explicit frmPreview(const char* name) : Form(name) {}
  forms::RichTextBox RicUserCode{*this, "RicUserCode"};
};

class FontRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = std::make_shared<CAppSettings>();
    settings->Init("RurivUR", "ZazavUV6");
    restore.Init(settings);
  }
  std::shared_ptr<CAppSettings> settings;
  CFontRestore restore;
  frmPreview form{"frmFragmentBuilder"};
};

TEST_F(FontRestoreTest, AControlWithoutASectionGetsTheDefaults) {
  forms::StdFont& f = form.RicUserCode.Font();
  f.SetName("Tahoma");
  f.SetBold(true);
  f.SetItalic(true);
  f.SetCharset(204);
  // No section exists yet, so every property falls back, including those just set: Courier New, 9,
  // weight 400, charset 0 and no styles.
  restore.GetFont(form.RicUserCode);
  EXPECT_EQ(f.Name(), "Courier New");
  EXPECT_DOUBLE_EQ(f.Size(), 9);
  EXPECT_EQ(f.Weight(), 400);
  EXPECT_EQ(f.Charset(), 0);
  EXPECT_FALSE(f.Bold() || f.Italic() || f.Underline() || f.Strikethrough());
}

TEST_F(FontRestoreTest, SizesAreStoredAsWholeNumbersHalvesToEven) {
  const std::vector<std::pair<double, double>> cases = {
      {8.25, 8}, {9.75, 10}, {10.5, 10}, {11.5, 12}, {12, 12}};
  // Sizes are stored as whole numbers, with halves going to the even side: 10.5 becomes 10 but
  // 11.5 becomes 12, while 8.25 and 9.75 round to the nearest.
  for (const auto& [size, back] : cases) {
    form.RicUserCode.Font().SetSize(size);
    restore.SaveFont(form.RicUserCode);
    // Changing the size to 20 between save and read makes the checked size come from the store,
    // not from the font as it was left.
    form.RicUserCode.Font().SetSize(20);
    restore.GetFont(form.RicUserCode);
    EXPECT_DOUBLE_EQ(form.RicUserCode.Font().Size(), back) << size;
  }
}

TEST_F(FontRestoreTest, WritesTheTableAndReadsItBack) {
  forms::StdFont& f = form.RicUserCode.Font();
  f.SetName("Lucida Console");
  f.SetSize(10);
  f.SetItalic(true);
  f.SetUnderline(true);
  f.SetWeight(700);
  f.SetCharset(204);
  restore.SaveFont(form.RicUserCode);
  const std::string section = "Font settings\\RicUserCode";
  auto get = [&](const char* n) { return settings->GetSetting(section, n, vb::Variant()); };
  // Style flags are stored as the text "1" or "0". Size and Weight are stored as 32-bit integers.
  // Bold reads "1" only because weight 700 was set.
  EXPECT_EQ(get("Bold"), vb::Variant("1"));
  EXPECT_EQ(get("Charset"), vb::Variant("204"));
  EXPECT_EQ(get("Italic"), vb::Variant("1"));
  EXPECT_EQ(get("Name"), vb::Variant("Lucida Console"));
  EXPECT_EQ(get("Size"), vb::Variant(int32_t{10}));  // a double word
  EXPECT_EQ(get("Strikethrough"), vb::Variant("0"));
  EXPECT_EQ(get("Underline"), vb::Variant("1"));
  EXPECT_EQ(get("Weight"), vb::Variant(int32_t{700}));

  // Another form with a control of the same name shares the section.
  frmPreview other("frmSettings");
  // The form named frmSettings reads the section written through frmFragmentBuilder.
  restore.GetFont(other.RicUserCode);
  const forms::StdFont& g = other.RicUserCode.Font();
  EXPECT_EQ(g.Name(), "Lucida Console");
  EXPECT_TRUE(g.Bold() && g.Italic() && g.Underline());
  EXPECT_EQ(g.Charset(), 204);
}

TEST_F(FontRestoreTest, WeightReadLastDecidesTheBoldness) {
  const std::string section = "Font settings\\RicUserCode";
  settings->SaveSetting(section, "Bold", vb::Variant("1"));
  settings->SaveSetting(section, "Weight", vb::Variant("400"));
  // The weight is applied after Bold when reading, so a stored weight of 400 clears a stored Bold
  // of "1".
  restore.GetFont(form.RicUserCode);
  EXPECT_FALSE(form.RicUserCode.Font().Bold());
}

TEST_F(FontRestoreTest, ErrorsOfTheClass) {
  auto number = [](const std::function<void()>& f) {
    return static_cast<uint32_t>(test::ErrorNumberOf(f));
  };
  CFontRestore fresh;
  EXPECT_EQ(number([&] { fresh.GetFont(form.RicUserCode); }), 0x800444ADu);
  EXPECT_EQ(number([&] { fresh.SaveFont(form.RicUserCode); }), 0x800444ADu);
  EXPECT_EQ(number([&] { fresh.Init(nullptr); }), 0x800444AEu);
  // The empty key name is refused, and the name stays "Font settings".
  EXPECT_EQ(number([&] { restore.KeyName(""); }), 0x800444AFu);
  EXPECT_EQ(restore.KeyName(), "Font settings");
  settings->SaveSetting("Font settings\\RicUserCode", "Size", vb::Variant("0"));  // refused size
  // The zero size is only refused on reading, with its own number, once the class is initialised.
  EXPECT_EQ(number([&] { restore.GetFont(form.RicUserCode); }), 0x800444B0u);
}

}  // namespace
}  // namespace zazav
