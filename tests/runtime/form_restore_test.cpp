/*
 * Tests CFormRestore through frmTool, a form that restores its placement on load and saves it on
 * unload, with CAppSettings as the store. Placement is kept as nine text values in the section
 * formed by KeyName and the form's name. A form opened with nothing stored is either centred on
 * the desktop or left where its design put it. The fixture reads the desktop's normal rectangle so
 * that expected centred positions can be worked out. Move takes twips, 15 per pixel, while
 * NormalRect reports pixels.
 */
#include <gtest/gtest.h>

#include "platform/forms/forms_person.h"
#include "platform/forms/window_placement.h"
#include "platform/vb/error.h"
#include "runtime/app_settings.h"
#include "runtime/form_restore.h"
#include "test_support.h"

namespace zazav {
namespace {

// A tool form that restores its placement in its load handler, as the tool forms do.
class frmTool : public forms::Form {
 public:
  frmTool(std::shared_ptr<CAppSettings> s, int border, int widthPx, int heightPx)
      : Form("frmTool"), settings_(std::move(s)), border_(border), w_(widthPx), h_(heightPx) {}
  CFormRestore restore;
  bool centered = true;

 protected:
  // The design puts the form at 30,20 pixels with the requested size; that placement stays when
  // nothing is stored and centring is off.
  void Design() override {
    SetBorderStyle(border_);
    Move(15 * 30, 15 * 20, 15 * w_, 15 * h_);
  }
  void Form_Load() override {
    // Init runs on every load with the centered field, so setting that field before Show decides
    // the first placement.
    restore.Init(settings_, centered);
    restore.GetPosition(*this);
  }
  // Saving on unload is what fills the store in the restore test.
  void Form_Unload(int16_t&) override { restore.SavePosition(*this); }

 private:
  std::shared_ptr<CAppSettings> settings_;
  int border_, w_, h_;
};

class FormRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vb::SetPerson(std::make_shared<forms::ScriptedFormsPerson>());
    settings = std::make_shared<CAppSettings>();
    settings->Init("RurivUR", "ZazavUV6");
    forms::WindowPlacement d;
    d.length = 44;
    // The desktop's width and height are what the centring splits; the first test's sizes are
    // derived from them.
    ASSERT_TRUE(forms::GetWindowPlacement(forms::GetDesktopWindow(), &d));
    deskW = d.normalRight - d.normalLeft;
    deskH = d.normalBottom - d.normalTop;
  }
  void Store(const char* name, const std::string& v) {
    settings->SaveSetting("Windows settings\\frmTool", name, vb::Variant(v));
  }
  std::shared_ptr<CAppSettings> settings;
  int deskW = 0, deskH = 0;
};

TEST_F(FormRestoreTest, FirstOpeningIsCentredWithTheHalfPixelToTheEvenSide) {
  // 301 pixels to spare give 150, 303 give 152.
  for (int spare : {301, 303}) {
    frmTool f(settings, forms::vbSizable, deskW - spare, deskH - 101);
    f.Show();
    const auto r = f.NormalRect();
    // Spares of 301 and 303 halve to 150.5 and 151.5, and both go to the even side, 150 and 152;
    // the 101 spare rows give 50.5, so 50.
    EXPECT_EQ(r.left, spare == 301 ? 150 : 152);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, deskW - spare);  // the size does not change
    EXPECT_EQ(f.WindowState(), forms::vbNormal);
  }
  frmTool g(settings, forms::vbSizable, 200, 100);
  g.centered = false;
  g.Show();
  // With centring off, the design position of 30,20 pixels stays.
  EXPECT_EQ(g.NormalRect().left, 30);
  EXPECT_EQ(g.NormalRect().top, 20);
}

TEST_F(FormRestoreTest, SavesNineTextValuesAndRestoresPlaceAndSize) {
  {
    frmTool f(settings, forms::vbSizable, 200, 100);
    f.Show();
    f.Move(15 * 40, 15 * 50, 15 * 300, 15 * 250);
    // Unload runs Form_Unload, which saves before the block ends and a new form reads the store.
    f.Unload();
  }
  const std::string section = "Windows settings\\frmTool";
  for (const char* name : {"WindowState", "MinPosX", "MinPosY", "MaxPosX", "MaxPosY",
                           "NormalPosLeft", "NormalPosTop", "NormalPosRight", "NormalPosBottom"})
    EXPECT_TRUE(settings->GetSetting(section, name, vb::Variant()).IsString()) << name;
  EXPECT_EQ(settings->GetSetting(section, "WindowState", vb::Variant()), vb::Variant("1"));
  // The right edge is left plus width, 40 + 300 = 340 pixels, stored as text.
  EXPECT_EQ(settings->GetSetting(section, "NormalPosRight", vb::Variant()), vb::Variant("340"));

  frmTool f(settings, forms::vbSizable, 200, 100);
  f.Show();
  // The stored place and size replace the design's 200 by 100.
  EXPECT_EQ(f.Left(), 15 * 40);
  EXPECT_EQ(f.Top(), 15 * 50);
  EXPECT_EQ(f.Width(), 15 * 300);
  EXPECT_EQ(f.Height(), 15 * 250);
}

TEST_F(FormRestoreTest, StoredShowCommandsSetTheWindowState) {
  struct Case {
    const char* stored;
    bool neverMinimized;
    int state;
  };
  const std::vector<Case> cases = {
      {"1", false, forms::vbNormal},     {"5", false, forms::vbNormal},
      {"9", false, forms::vbNormal},     {"2", false, forms::vbMinimized},
      {"6", false, forms::vbMinimized},  {"7", false, forms::vbMinimized},
      {"2", true, forms::vbNormal},      {"3", false, forms::vbMaximized},
      {"0", false, forms::vbNormal},     {"4", false, forms::vbNormal},
      {"11", false, forms::vbNormal},    {"8", false, forms::vbMaximized},  // left as it was
      {"10", false, forms::vbMaximized},
  };
  for (const auto& c : cases) {
    Store("WindowState", c.stored);
    frmTool f(settings, forms::vbSizable, 200, 100);
    // Load already runs GetPosition once. Forcing the state to maximized afterwards lets the
    // stored values that leave the state alone show as maximized on the second call.
    f.Load();
    f.SetWindowState(forms::vbMaximized);
    // With this set, the stored minimizing values give a normal window instead, as the case for
    // "2" shows.
    f.restore.NeverStartMinimized(c.neverMinimized);
    f.restore.GetPosition(f);
    EXPECT_EQ(f.WindowState(), c.state) << c.stored << " never " << c.neverMinimized;
    EXPECT_FALSE(f.Visible()) << c.stored;  // the form's own Show displays it
  }
}

TEST_F(FormRestoreTest, AFixedBorderKeepsItsSizeAndMissingValuesReadAsZero) {
  Store("WindowState", "1");
  Store("NormalPosLeft", "12.5");  // halves to even
  Store("NormalPosTop", "x");      // no number
  Store("NormalPosRight", "900");
  Store("NormalPosBottom", "900");
  frmTool fixed(settings, forms::vbFixedDialog, 200, 100);
  fixed.Show();
  EXPECT_EQ(fixed.NormalRect().left, 12);
  EXPECT_EQ(fixed.NormalRect().top, 0);
  // A fixed border keeps the design size, so right and bottom are 12 + 200 and 0 + 100, and the
  // stored 900s are ignored.
  EXPECT_EQ(fixed.NormalRect().right, 212);
  EXPECT_EQ(fixed.NormalRect().bottom, 100);

  frmTool sizable(settings, forms::vbSizableToolWindow, 200, 100);
  sizable.Show();
  // A sizable tool window takes the stored right edge.
  EXPECT_EQ(sizable.NormalRect().right, 900);

  // An empty value name deletes the whole section, so only WindowState is stored afterwards.
  settings->DeleteSetting("Windows settings\\frmTool", "");
  Store("WindowState", "1");  // and nothing else
  frmTool bare(settings, forms::vbSizable, 200, 100);
  bare.Show();
  // The missing edges read as zero, which gives a rectangle of no size at 0,0 rather than the
  // design size.
  EXPECT_EQ(bare.NormalRect().left, 0);
  EXPECT_EQ(bare.NormalRect().right, 0);

  Store("WindowState", "-7");  // any negative value counts as nothing stored: centred
  frmTool centred(settings, forms::vbSizable, deskW - 301, 100);
  centred.Show();
  // A width of deskW - 301 leaves 301 pixels to spare, which halves to 150.
  EXPECT_EQ(centred.NormalRect().left, 150);
}

TEST_F(FormRestoreTest, ErrorsOfTheClass) {
  auto number = [](const std::function<void()>& f) {
    return static_cast<uint32_t>(test::ErrorNumberOf(f));
  };
  CFormRestore r;
  frmTool f(settings, forms::vbSizable, 10, 10);
  EXPECT_EQ(number([&] { r.GetPosition(f); }), 0x80044499u);
  EXPECT_EQ(number([&] { r.SavePosition(f); }), 0x80044499u);
  EXPECT_EQ(number([&] { r.Init(nullptr, false); }), 0x8004449Au);
  EXPECT_TRUE(r.CenteredByDefault());  // nothing stored
  r.Init(settings, true);
  // A null settings object is refused here as in Init, and the object given to Init stays.
  EXPECT_EQ(number([&] { r.AppSettings(nullptr); }), 0x8004449Au);
  EXPECT_EQ(r.AppSettings(), settings);
  // An empty key name is refused, and the name stays "Windows settings".
  EXPECT_EQ(number([&] { r.KeyName(""); }), 0x8004449Bu);
  EXPECT_EQ(r.KeyName(), "Windows settings");
}

}  // namespace
}  // namespace zazav
