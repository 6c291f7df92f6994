// The Code Formatter dialog on the add-in object, over the example project and a personal
// database with rules: what it shows as it opens, the number boxes and spins, the option pairs
// and the enabling they drive, the preview, the rule grid, Run through the toolbar command,
// Cancel, Help and the close box.

#include <QAbstractSlider>
#include <QApplication>
#include <QScrollBar>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/connection_mdb.h"
#include "formatter/format_text.h"
#include "formatter/frm_format_text.h"
#include "formatter/registration.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/vb/app.h"
#include "run_fixture.h"
#include "runtime/app_settings.h"
#include "shell/connect.h"
#include "shell/shell_services.h"
#include "shown_whole.h"

namespace fmttest {
namespace {

namespace fs = std::filesystem;
using zazav::frmFormatText;

// Registry section where the dialog keeps its options; Saved reads it back, and some tests write
// it first to set what the dialog loads.
constexpr const char* kSection = "Software\\RurivUR\\ZazavUV6\\Settings\\Nerlix\\frmFormatText";

// Puts every Options field into one line, bools as 0 or 1, so comparing two Options shows which
// field differs when they do not match.
std::string OptionsText(const zazav::fmt::Options& o) {
  return "tab " + std::to_string(o.TabCharacters) + " space " + std::to_string(o.SpaceCharacters) +
         " pcs " + std::to_string(o.SpacesPerLevel) + " entire " + std::to_string(o.IndentEntire) +
         " case " + std::to_string(o.IndentCase) + " blank " + std::to_string(o.InsertBlank) +
         " lines " + std::to_string(o.EnableCodeLines) + " compact " +
         std::to_string(o.CompactWrapped) + " wrap " + std::to_string(o.WrapLength) + " tabs " +
         std::to_string(o.AdditionalTabs);
}

// Each test starts with no saved options or window placement, fresh application settings, the
// formatter registered and a Connect bound to the fixture's VBE; refresh requests are recorded in
// refreshes instead of acted on.
class FormatDialogTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    forms::EnsureApp();
    // Ignore answers any box a test does not script, so an unexpected error report does not stop
    // the dialog; ErrorReports still counts it.
    person->DefaultMsgBoxAnswer(vb::vbIgnore);
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    zazav::gAppSettings = std::make_shared<zazav::CAppSettings>();
    zazav::gAppSettings->Init("RurivUR", "ZazavUV6");
    zazav::formatter::Register();
    // Kept so TearDown can put the service's own refresh back.
    savedRefresh = zazav::Services().RequestRefresh;
    zazav::Services().RequestRefresh = [this](bool twitch) { refreshes.push_back(twitch); };
    connect = std::make_unique<zazav::Connect>();
    connect->VBInstance = vbe;
  }
  // Undoes SetUp in reverse order.
  void TearDown() override {
    connect.reset();
    zazav::Services().RequestRefresh = savedRefresh;
    zazav::gAppSettings.reset();
    RunTest::TearDown();
  }

  // Opens the example project into the given IDE, fails the test if it loaded with errors, and
  // makes it the active project so the dialog offers its scopes.
  std::shared_ptr<vbide::VBProject> Example(const std::shared_ptr<vbide::VBE>& in) {
    auto p = in->OpenProject(zazav::test::SourceDir() / "examples" / "Example.vbp");
    EXPECT_TRUE(p->LoadErrors().empty());
    in->SetActiveVBProject(p);
    return p;
  }

  // Opens the dialog through the add-in object; `f` runs while it is shown and must close it.
  void Open(const std::function<void(frmFormatText&)>& f) {
    // Set by the show handler, so a dialog that never appears fails the expectation after
    // ShowFormatText returns.
    bool shown = false;
    person->OnShowModal("frmFormatText", [&](forms::Form& form) {
      shown = true;
      // The flag is true while the dialog is up and false again once it has closed.
      EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
      f(static_cast<frmFormatText&>(form));
    });
    connect->ShowFormatText();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  }

  // Only the error reports, whose text holds a tab before Error:, so plain messages such as a
  // run's summary are not counted.
  std::vector<std::string> ErrorReports() const {
    std::vector<std::string> out;
    for (const auto& e : person->EventsOfKind("MsgBox"))
      if (e.text.find("\tError: ") != std::string::npos) out.push_back(e.text);
    return out;
  }
  static std::vector<std::string> Entries(frmFormatText& f) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < f.ComModule.ListCount(); ++i)
      out.push_back(f.ComModule.List(i));
    return out;
  }
  // The saved options, name=value in the registry's order ("" when none is saved).
  static std::string Saved() {
    auto key = reg::Key::Open(reg::HKEY_CURRENT_USER, kSection);
    if (!key) return "";
    std::string out;
    for (const auto& name : key->ValueNames()) {
      // DWORD values show with a leading #, text values as they are, and ? when neither reads;
      // each pair ends in a space.
      const auto dword = key->GetDword(name);
      out += name + "=" +
             (dword ? "#" + std::to_string(*dword) : key->GetString(name).value_or("?")) + " ";
    }
    return out;
  }
  // True once the dialog's WindowState is stored; "none" is only the default asked for when
  // nothing is.
  static bool HasPlacement() {
    return zazav::gAppSettings->GetSetting("Windows settings\\frmFormatText", "WindowState",
                                           vb::Variant("none")) != vb::Variant("none");
  }
  // The grid row of a rule.
  static int32_t RuleRow(frmFormatText& f, const std::string& key) {
    // KeyWords is the first column after the fixed ones, so the search looks there, from the first
    // row below the fixed heading rows.
    const int32_t col = f.VSFFormatLines.FixedCols();
    for (int32_t r = f.VSFFormatLines.FixedRows(); r < f.VSFFormatLines.Rows(); ++r)
      if (f.VSFFormatLines.TextMatrix(r, col) == key) return r;
    ADD_FAILURE() << "no rule " << key;
    return -1;
  }
  std::string RuleBefore(const std::string& key) const {
    // Reads the database, not the grid, so it shows only what has been written; the key goes into
    // the SQL as it is.
    return db->Scalar("SELECT Before FROM FormatText WHERE KeyWords = '" + key + "'");
  }

  std::unique_ptr<zazav::Connect> connect;
  std::function<void(bool)> savedRefresh;
  // One entry per refresh request, its twitch flag, in order.
  std::vector<bool> refreshes;
};

// One case per state of the IDE; the scope list grows from project to component to method as the
// caret goes deeper.
TEST_F(FormatDialogTest, OpeningOffersTheScopesAndRunOnlyWithAProject) {
  struct Case {
    const char* name;
    bool project;
    int caretLine;  // in mStrings; 0: no code pane
    std::vector<std::string> entries;
  } cases[] = {
      {"no project", false, 0, {}},
      {"no code pane", true, 0, {"Current Project   [Example]"}},
      {"caret in the declarations",
       true,
       4,
       {"Current Component [mStrings]", "Current Project   [Example]"}},
      {"caret in Pad",
       true,
       13,
       {"Current Method    [Pad]", "Current Component [mStrings]", "Current Project   [Example]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new IDE per case, so the project and caret of an earlier case do not carry over.
    vbe = vbide::VBE::Create();
    connect->VBInstance = vbe;
    if (c.project) {
      auto p = Example(vbe);
      if (c.caretLine) PutCaret(p, "mStrings", c.caretLine);
    }
    refreshes.clear();
    // Counted first so each case checks for exactly one new help event.
    const size_t helpBefore = person->EventsOfKind("OpenHelp").size();
    Open([&](frmFormatText& f) {
      EXPECT_EQ(f.Caption(), "Code Formatter");
      EXPECT_EQ(Entries(f), c.entries);
      EXPECT_EQ(f.ComModule.Text(), c.entries.empty() ? "" : c.entries.front());
      EXPECT_EQ(f.ComModule.ListIndex(), c.entries.empty() ? -1 : 0);
      // Run is enabled only when there is a scope to run on.
      EXPECT_EQ(f.btmRun.Enabled(), !c.entries.empty());
      EXPECT_EQ(f.C1TCodeObject.CurrTab(), 0);
      // Help opens its topic and leaves the dialog open; Cancel closes it.
      f.btmHelp.UserClick();
      EXPECT_TRUE(f.Visible());
      f.btmCancel.UserClick();
      EXPECT_FALSE(f.IsLoaded());
    });
    const auto help = person->EventsOfKind("OpenHelp");
    ASSERT_EQ(help.size(), helpBefore + 1);
    EXPECT_NE(help.back().text.find("Format_Text.htm"), std::string::npos);
    // Each closing through Cancel asks for one refresh, with false.
    EXPECT_EQ(refreshes, std::vector<bool>{false});
  }
  // Opening, Help and Cancel together save no option.
  EXPECT_EQ(Saved(), "");
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// With nothing saved: tabs rather than spaces, so the spaces-per-level controls are greyed; all
// three check boxes ticked; Compact selected, which greys the four wrapping numbers.
TEST_F(FormatDialogTest, TheFirstOpeningShowsTheDefaults) {
  Example(vbe);
  Open([&](frmFormatText& f) {
    EXPECT_TRUE(f.OptTabChfracters.Value());
    EXPECT_FALSE(f.OptSpaceCharacters.Value());
    EXPECT_EQ(f.txtPcs.Text(), "4");
    EXPECT_EQ(f.VScrollPcs.Value(), 4);
    EXPECT_FALSE(f.txtPcs.Enabled());
    EXPECT_FALSE(f.VScrollPcs.Enabled());
    EXPECT_EQ(f.chkIndentEntire.Value(), forms::vbChecked);
    EXPECT_EQ(f.chkIndentCase.Value(), forms::vbChecked);
    EXPECT_EQ(f.chkInsertBlank.Value(), forms::vbChecked);
    EXPECT_TRUE(f.VSFFormatLines.Enabled());
    EXPECT_EQ(f.chkEnableCodeLines.Value(), forms::vbChecked);
    EXPECT_TRUE(f.OptCompactWrapped.Enabled());
    EXPECT_TRUE(f.OptWrapCode.Enabled());
    EXPECT_TRUE(f.OptCompactWrapped.Value());
    EXPECT_FALSE(f.OptWrapCode.Value());
    EXPECT_EQ(f.txtCharacrers.Text(), "90");
    EXPECT_EQ(f.VScrollCharacters.Value(), 90);
    EXPECT_EQ(f.txtAdditionalTabs.Text(), "1");
    EXPECT_EQ(f.VScrollTabsAdditional.Value(), 1);
    for (forms::Control* c : {static_cast<forms::Control*>(&f.txtCharacrers),
                              static_cast<forms::Control*>(&f.VScrollCharacters),
                              static_cast<forms::Control*>(&f.txtAdditionalTabs),
                              static_cast<forms::Control*>(&f.VScrollTabsAdditional)})
      EXPECT_FALSE(c->Enabled()) << c->Name();
    // The grid shows the table: a heading of its fields and one row per rule.
    const int32_t fixed = f.VSFFormatLines.FixedCols();
    // Before sits two columns after KeyWords.
    EXPECT_EQ(f.VSFFormatLines.TextMatrix(0, fixed), "KeyWords");
    EXPECT_EQ(f.VSFFormatLines.TextMatrix(0, fixed + 2), "Before");
    // One heading row, so the rows less one are the table's rule count.
    EXPECT_EQ(std::to_string(f.VSFFormatLines.Rows() - 1),
              db->Scalar("SELECT COUNT(*) FROM FormatText"));
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// Each text typed and what it becomes: below the range goes to its low end, above to its high end,
// and anything not a number, 12abc included, to the low end.
TEST_F(FormatDialogTest, NumberBoxesCorrectOnEveryChange) {
  Example(vbe);
  struct Case {
    const char* typed;
    const char* shown;
    int32_t spin;
  };
  // A box and its spin as member pointers, so one loop drives all three; pcs keeps 1 to 20,
  // characters 40 to 140 and additional tabs 0 to 10.
  struct Box {
    const char* name;
    forms::TextBox frmFormatText::*box;
    forms::VScrollBar frmFormatText::*spin;
    std::vector<Case> cases;
  } boxes[] = {
      {"pcs",
       &frmFormatText::txtPcs,
       &frmFormatText::VScrollPcs,
       {{"25", "20", 20},
        {"0", "1", 1},
        {"", "1", 1},
        {"abc", "1", 1},
        {"7", "7", 7},
        {"7.4", "7.4", 7},  // rounds to what the spin holds: stays as typed
        {"8.5", "8", 8},    // rounds to another value: the spin's number replaces it
        {"12abc", "1", 1}}},
      {"characters",
       &frmFormatText::txtCharacrers,
       &frmFormatText::VScrollCharacters,
       {{"1", "40", 40}, {"150", "140", 140}, {"75", "75", 75}}},
      {"additional tabs",
       &frmFormatText::txtAdditionalTabs,
       &frmFormatText::VScrollTabsAdditional,
       {{"-3", "0", 0}, {"12", "10", 10}, {"5", "5", 5}}},
  };
  Open([&](frmFormatText& f) {
    // Spaces selected so the pcs box is enabled; the other two boxes stay greyed, as Compact is
    // selected, and are corrected all the same.
    f.OptSpaceCharacters.SetValue(true);
    EXPECT_TRUE(f.txtPcs.Enabled());
    for (const Box& b : boxes) {
      for (const Case& c : b.cases) {
        SCOPED_TRACE(std::string(b.name) + " typed '" + c.typed + "'");
        (f.*b.box).SetText(c.typed);
        EXPECT_EQ((f.*b.box).Text(), c.shown);
        EXPECT_EQ((f.*b.spin).Value(), c.spin);
      }
    }
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// Real keys, one at a time: each key's Change corrects the box, and the next key lands after it.
TEST_F(FormatDialogTest, KeysTypedIntoANumberBoxAreCorrectedKeyByKey) {
  Example(vbe);
  // tab is the page of the dialog the box is on: 0 for pcs, 2 for the wrapping numbers.
  const struct {
    int16_t tab;
    forms::TextBox frmFormatText::*box;
    forms::VScrollBar frmFormatText::*spin;
    const char* keys;
    const char* shown;
    int32_t value;
  } cases[] = {
      {0, &frmFormatText::txtPcs, &frmFormatText::VScrollPcs, "12", "12", 12},
      {2, &frmFormatText::txtCharacrers, &frmFormatText::VScrollCharacters, "75", "140", 140},
      {2, &frmFormatText::txtCharacrers, &frmFormatText::VScrollCharacters, "1x", "40", 40},
      {2, &frmFormatText::txtAdditionalTabs, &frmFormatText::VScrollTabsAdditional, "3", "3", 3},
  };
  Open([&](frmFormatText& f) {
    // Spaces, wrapping and Wrap selected so all three boxes are enabled.
    f.OptSpaceCharacters.SetValue(true);
    f.chkEnableCodeLines.SetValue(forms::vbChecked);
    f.OptWrapCode.SetValue(true);
    for (const auto& c : cases) {
      forms::TextBox& box = f.*c.box;
      SCOPED_TRACE(box.Name() + " keys '" + c.keys + "'");
      f.C1TCodeObject.SetCurrTab(c.tab);
      // Lets the page change take effect before the box takes focus.
      QApplication::processEvents();
      EXPECT_TRUE(box.Enabled());
      box.SetFocus();
      // The whole text selected, so the first key replaces it.
      box.SetSelStart(0);
      box.SetSelLength(static_cast<int32_t>(box.Text().size()));
      // For 75: 7 is below 40 and becomes 40, then 5 lands after it, and 405, above 140, becomes
      // 140. For 1x: 1 becomes 40, then 40x, not a number, becomes 40 again.
      for (const char* k = c.keys; *k; ++k) {
        QTest::keyClick(box.Widget(), *k);
        QApplication::processEvents();
      }
      EXPECT_EQ(box.Text(), c.shown);
      EXPECT_EQ((f.*c.spin).Value(), c.value);
    }
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// Each start sits two below the upper bound, so two presses reach it and the third leaves it
// there; down from one above the lower bound, the second press stays at the bound.
TEST_F(FormatDialogTest, SpinsStepByOneAndStopAtTheirBounds) {
  Example(vbe);
  struct Case {
    const char* name;
    forms::TextBox frmFormatText::*box;
    forms::VScrollBar frmFormatText::*spin;
    const char* start;
    int32_t low, high;
  } cases[] = {
      {"pcs", &frmFormatText::txtPcs, &frmFormatText::VScrollPcs, "18", 1, 20},
      {"characters", &frmFormatText::txtCharacrers, &frmFormatText::VScrollCharacters, "138", 40,
       140},
      {"additional tabs", &frmFormatText::txtAdditionalTabs, &frmFormatText::VScrollTabsAdditional,
       "8", 0, 10},
  };
  Open([&](frmFormatText& f) {
    f.OptSpaceCharacters.SetValue(true);
    f.OptWrapCode.SetValue(true);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE((f.*c.spin).Enabled());
      // The Qt scroll bar behind the spin, driven with its own step actions.
      QScrollBar* bar = (f.*c.spin).ScrollBarWidget();
      (f.*c.box).SetText(c.start);
      const int32_t start = std::stoi(c.start);
      // The up arrow: one more each press, then nothing at the upper bound.
      for (int32_t expected : {start + 1, start + 2, c.high}) {
        // SliderSingleStepSub, the step toward the top of the bar, raises the number by one.
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ((f.*c.box).Text(), std::to_string(expected));
        EXPECT_EQ((f.*c.spin).Value(), expected);
      }
      // The down arrow to the lower bound and past it.
      (f.*c.box).SetText(std::to_string(c.low + 1));
      for (int32_t expected : {c.low, c.low}) {
        // SliderSingleStepAdd, the step toward the bottom, lowers it by one.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ((f.*c.box).Text(), std::to_string(expected));
      }
    }
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// Each handler sets enabling from its own control alone, so the order of the steps below leaves
// states no single rule would give.
TEST_F(FormatDialogTest, EachEnablingHandlerLooksAtItsOwnControlOnly) {
  Example(vbe);
  Open([&](frmFormatText& f) {
    // The enabled state of the two wrapping number boxes and their spins.
    auto numbers = [&] {
      return std::vector<bool>{f.txtCharacrers.Enabled(), f.VScrollCharacters.Enabled(),
                               f.txtAdditionalTabs.Enabled(), f.VScrollTabsAdditional.Enabled()};
    };
    const std::vector<bool> on(4, true), off(4, false);
    f.OptWrapCode.SetValue(true);
    EXPECT_EQ(numbers(), on);
    // Unchecking wrapping greys all six, whatever the pair says.
    f.chkEnableCodeLines.SetValue(forms::vbUnchecked);
    EXPECT_FALSE(f.OptCompactWrapped.Enabled());
    EXPECT_FALSE(f.OptWrapCode.Enabled());
    EXPECT_EQ(numbers(), off);
    // Checking it lights all six, Compact selected or not.
    f.OptCompactWrapped.SetValue(true);
    EXPECT_EQ(numbers(), off);
    f.chkEnableCodeLines.SetValue(forms::vbChecked);
    EXPECT_TRUE(f.OptWrapCode.Enabled());
    EXPECT_EQ(numbers(), on);
    // The pair sets the four without looking at the check box.
    f.chkEnableCodeLines.SetValue(forms::vbUnchecked);
    // Wrap selected while the check box is unchecked: the pair stays greyed, yet the four numbers
    // light.
    f.OptWrapCode.SetValue(true);
    EXPECT_FALSE(f.OptWrapCode.Enabled());
    EXPECT_EQ(numbers(), on);
    // The blank-lines check box greys and lights the rule grid.
    f.chkInsertBlank.SetValue(forms::vbUnchecked);
    EXPECT_FALSE(f.VSFFormatLines.Enabled());
    f.chkInsertBlank.SetValue(forms::vbChecked);
    EXPECT_TRUE(f.VSFFormatLines.Enabled());
    // The spaces-per-level box and spin follow the tab or space pair.
    f.OptSpaceCharacters.SetValue(true);
    EXPECT_TRUE(f.txtPcs.Enabled() && f.VScrollPcs.Enabled());
    f.OptTabChfracters.SetValue(true);
    EXPECT_FALSE(f.txtPcs.Enabled() || f.VScrollPcs.Enabled());
    f.btmCancel.UserClick();
  });
}

// Each case stores the four option texts and the wrapping check box, then opens the dialog; within
// each pair the second member loads after the first.
TEST_F(FormatDialogTest, OptionPairsLoadWithTheSecondMemberWinning) {
  Example(vbe);
  struct Case {
    const char* name;
    const char *compact, *wrap, *tab, *space;  // stored texts; nullptr: not stored
    int32_t enableLines;                       // -1: not stored
    bool compactOn, wrapOn, tabOn, spaceOn;
    bool pairEnabled, numbersEnabled, pcsEnabled;
  } cases[] = {
      {"nothing stored", nullptr, nullptr, nullptr, nullptr, -1, true, false, true, false, true,
       false, false},
      {"both say selected", "1", "1", "1", "1", 1, false, true, false, true, true, true, true},
      {"both say not selected", "0", "0", "0", "0", 1, false, false, false, false, true, false,
       false},
      {"anything but 0 selects the second", "0", "yes", "0", "2", 1, false, true, false, true, true,
       true, true},
      {"only 1 selects the first", "yes", "0", "true", "0", 1, false, false, false, false, true,
       false, false},
      {"wrapping unchecked and Wrap selected", "0", "1", "1", "0", 0, false, true, true, false,
       false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so a value stored by the case before cannot be read.
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    {
      // The key is released at the end of this block, before the dialog reads the section.
      auto key = reg::Key::Create(reg::HKEY_CURRENT_USER, kSection);
      if (c.compact) key.SetString("OptCompactWrapped", c.compact);
      if (c.wrap) key.SetString("OptWrapCode", c.wrap);
      if (c.tab) key.SetString("OptTabChfracters", c.tab);
      if (c.space) key.SetString("OptSpaceCharacters", c.space);
      if (c.enableLines >= 0) key.SetDword("chkEnableCodeLines", c.enableLines);
    }
    // For both say selected, Compact is selected and then Wrap, which unselects it, so only the
    // second shows on; the last case shows the pair greyed by the unchecked box while Wrap still
    // lights the numbers.
    Open([&](frmFormatText& f) {
      EXPECT_EQ(f.OptCompactWrapped.Value(), c.compactOn);
      EXPECT_EQ(f.OptWrapCode.Value(), c.wrapOn);
      EXPECT_EQ(f.OptTabChfracters.Value(), c.tabOn);
      EXPECT_EQ(f.OptSpaceCharacters.Value(), c.spaceOn);
      EXPECT_EQ(f.OptCompactWrapped.Enabled(), c.pairEnabled);
      EXPECT_EQ(f.OptWrapCode.Enabled(), c.pairEnabled);
      EXPECT_EQ(f.txtCharacrers.Enabled(), c.numbersEnabled);
      EXPECT_EQ(f.VScrollTabsAdditional.Enabled(), c.numbersEnabled);
      EXPECT_EQ(f.txtPcs.Enabled(), c.pcsEnabled);
      f.btmCancel.UserClick();
    });
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// Stored values go through the same correction as typed ones: 99 to the pcs high end 20, a
// non-number to the characters low end 40, and -1 to the tabs low end 0.
TEST_F(FormatDialogTest, StoredNumbersOutOfRangeAreCorrectedAsTheyLoad) {
  Example(vbe);
  {
    auto key = reg::Key::Create(reg::HKEY_CURRENT_USER, kSection);
    key.SetString("txtPcs", "99");
    key.SetString("txtCharacrers", "x");
    key.SetString("txtAdditionalTabs", "-1");
  }
  Open([&](frmFormatText& f) {
    EXPECT_EQ(f.txtPcs.Text(), "20");
    EXPECT_EQ(f.VScrollPcs.Value(), 20);
    EXPECT_EQ(f.txtCharacrers.Text(), "40");
    EXPECT_EQ(f.VScrollCharacters.Value(), 40);
    EXPECT_EQ(f.txtAdditionalTabs.Text(), "0");
    EXPECT_EQ(f.VScrollTabsAdditional.Value(), 0);
    f.btmCancel.UserClick();
  });
}

// IndentEntire indents the whole body one level and IndentCase indents the Case lines one level
// under Select Case; in the cases the other options leave the sample as it is.
TEST_F(FormatDialogTest, ThePreviewFollowsTheTwoIndentationSwitches) {
  Example(vbe);
  const std::string head =
      "Private Function SampleCode(bFlag As Boolean, iIndex As Integer _\r\n"
      "        Optional Default As String = \") As Long\r\n";
  struct Case {
    forms::CheckBoxConstants entire, caseBlocks;
    const char* body;
  } cases[] = {
      {forms::vbChecked, forms::vbChecked,
       "    ' Comment\r\n"
       "    If Flag Then\r\n"
       "        ' Comment that can be aligned or not\r\n"
       "        Select Case Index\r\n"
       "            Case 0\r\n"
       "                ' Comment that can be aligned or not\r\n"
       "                Call SomeCodeHere\r\n"
       "        End Select\r\n"
       "    End If\r\n"},
      {forms::vbChecked, forms::vbUnchecked,
       "    ' Comment\r\n"
       "    If Flag Then\r\n"
       "        ' Comment that can be aligned or not\r\n"
       "        Select Case Index\r\n"
       "        Case 0\r\n"
       "            ' Comment that can be aligned or not\r\n"
       "            Call SomeCodeHere\r\n"
       "        End Select\r\n"
       "    End If\r\n"},
      {forms::vbUnchecked, forms::vbChecked,
       "' Comment\r\n"
       "If Flag Then\r\n"
       "    ' Comment that can be aligned or not\r\n"
       "    Select Case Index\r\n"
       "        Case 0\r\n"
       "            ' Comment that can be aligned or not\r\n"
       "            Call SomeCodeHere\r\n"
       "    End Select\r\n"
       "End If\r\n"},
      {forms::vbUnchecked, forms::vbUnchecked,
       "' Comment\r\n"
       "If Flag Then\r\n"
       "    ' Comment that can be aligned or not\r\n"
       "    Select Case Index\r\n"
       "    Case 0\r\n"
       "        ' Comment that can be aligned or not\r\n"
       "        Call SomeCodeHere\r\n"
       "    End Select\r\n"
       "End If\r\n"},
  };
  Open([&](frmFormatText& f) {
    // The right margin is set to six widths of the box.
    EXPECT_EQ(f.RicCode.RightMargin(), 6 * f.RicCode.Width());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.entire) + std::to_string(c.caseBlocks));
      f.chkIndentEntire.SetValue(c.entire);
      f.chkIndentCase.SetValue(c.caseBlocks);
      // The head ends in a continuation, so its second line is indented whatever the switches say.
      const std::string golden = head + c.body + "End Function";
      EXPECT_EQ(f.GenerateExampleText(), golden);
      // The box shows the sample, coloured (keywords in their own colour).
      EXPECT_EQ(f.RicCode.Text(), golden);
      EXPECT_NE(f.RicCode.TextRTF().find("\\colortbl"), std::string::npos);
      // Neither the tab or space choice nor the wrapping changes it.
      f.OptSpaceCharacters.SetValue(true);
      f.txtPcs.SetText("2");
      f.chkEnableCodeLines.SetValue(forms::vbUnchecked);
      EXPECT_EQ(f.GenerateExampleText(), golden);
      // Tabs and wrapping put back so the next case starts from the same options.
      f.OptTabChfracters.SetValue(true);
      f.chkEnableCodeLines.SetValue(forms::vbChecked);
    }
    f.btmCancel.UserClick();
  });
}

// FixedCols of 1, 0 and 2 move the KeyWords column; each time the edit of the key is refused and
// its text kept, while After, three columns on, still takes one.
TEST_F(FormatDialogTest, TheKeyWordsColumnRefusesEditsWhereverTheFixedColumnsPutIt) {
  Example(vbe);
  const std::string forBefore = RuleBefore("FOR");
  Open([&](frmFormatText& f) {
    auto& grid = f.VSFFormatLines;
    for (int32_t fixed : {1, 0, 2}) {
      SCOPED_TRACE("fixed columns " + std::to_string(fixed));
      grid.SetFixedCols(fixed);
      // Refreshed after each change of fixed columns so the rows are laid out again.
      grid.DataRefresh();
      const int32_t row = RuleRow(f, "FOR");
      ASSERT_GT(row, 0);
      EXPECT_FALSE(grid.UserEdit(row, fixed, "NOT A KEY"));
      EXPECT_EQ(grid.TextMatrix(row, fixed), "FOR");
      EXPECT_TRUE(grid.UserEdit(row, fixed + 3, "4"));  // After
    }
    f.btmCancel.UserClick();
  });
  // Before, never edited, is as it was, and no row holds the refused key.
  EXPECT_EQ(RuleBefore("FOR"), forBefore);
  EXPECT_EQ(db->Scalar("SELECT After FROM FormatText WHERE KeyWords = 'FOR'"), "4");
  EXPECT_EQ(db->Scalar("SELECT COUNT(*) FROM FormatText WHERE KeyWords = 'NOT A KEY'"), "0");
}

// Cancel throws the option changes away but writes the pending grid edit, leaves the code as it
// was, asks for one refresh and saves the window placement.
TEST_F(FormatDialogTest, CancelKeepsAGridEditAndSavesNoOption) {
  auto p = Example(vbe);
  const auto before = zazav::test::ModuleTexts(p);
  // Options saved by an earlier run.
  {
    // A DWORD for the check box and text for the others, the same types Saved shows the dialog
    // writes.
    auto key = reg::Key::Create(reg::HKEY_CURRENT_USER, kSection);
    key.SetDword("chkIndentCase", 0);
    key.SetString("OptSpaceCharacters", "1");
    key.SetString("txtPcs", "3");
  }
  const std::string saved = Saved();
  Open([&](frmFormatText& f) {
    f.chkIndentCase.SetValue(forms::vbChecked);
    f.OptTabChfracters.SetValue(true);
    f.txtPcs.SetText("7");
    f.txtCharacrers.SetText("120");
    ASSERT_TRUE(f.VSFFormatLines.UserEdit(RuleRow(f, "DO"), f.VSFFormatLines.FixedCols() + 2, "3"));
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(RuleBefore("DO"), "3");
  EXPECT_EQ(Saved(), saved);
  EXPECT_EQ(zazav::test::ModuleTexts(p), before);
  EXPECT_EQ(refreshes, std::vector<bool>{false});
  EXPECT_TRUE(HasPlacement());
  // Reopened, the dialog shows the saved options again.
  Open([&](frmFormatText& f) {
    EXPECT_EQ(f.chkIndentCase.Value(), forms::vbUnchecked);
    EXPECT_TRUE(f.OptSpaceCharacters.Value());
    EXPECT_FALSE(f.OptTabChfracters.Value());
    EXPECT_EQ(f.txtPcs.Text(), "3");
    // 120 was typed but never saved, and nothing was stored before, so the default 90 shows.
    EXPECT_EQ(f.txtCharacrers.Text(), "90");
    EXPECT_EQ(f.VSFFormatLines.TextMatrix(RuleRow(f, "DO"), f.VSFFormatLines.FixedCols() + 2), "3");
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// The close box writes the pending edit too and saves the placement but no option, and, unlike
// Cancel, asks for no refresh.
TEST_F(FormatDialogTest, TheCloseBoxWritesTheGridEditAndSavesNoOption) {
  auto p = Example(vbe);
  const auto before = zazav::test::ModuleTexts(p);
  Open([&](frmFormatText& f) {
    f.txtPcs.SetText("9");
    ASSERT_TRUE(f.VSFFormatLines.UserEdit(RuleRow(f, "IF"), f.VSFFormatLines.FixedCols() + 2, "2"));
    // The edit is pending in the recordset until something writes it.
    EXPECT_EQ(RuleBefore("IF"), "0");
    f.CloseBox();
  });
  EXPECT_EQ(RuleBefore("IF"), "2");
  EXPECT_EQ(Saved(), "");
  EXPECT_TRUE(HasPlacement());
  EXPECT_TRUE(refreshes.empty());
  EXPECT_EQ(zazav::test::ModuleTexts(p), before);
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// Run copies the pair's choice into CompactWrapped whatever the check box says, and the check box
// into EnableCodeLines; each case has a new IDE with the caret in Pad, so Run acts on the first
// entry, the method.
TEST_F(FormatDialogTest, CompactWrappedGoesOverWhateverTheWrappingCheckBoxSays) {
  struct Case {
    const char* name;
    forms::CheckBoxConstants lines;
    bool compact;
  } cases[] = {{"wrapping on, compact", forms::vbChecked, true},
               {"wrapping off, compact", forms::vbUnchecked, true},
               {"wrapping off, wrap", forms::vbUnchecked, false},
               {"wrapping on, wrap", forms::vbChecked, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vbe = vbide::VBE::Create();
    connect->VBInstance = vbe;
    auto p = Example(vbe);
    PutCaret(p, "mStrings", 13);
    Open([&](frmFormatText& f) {
      if (c.compact)
        f.OptCompactWrapped.SetValue(true);
      else
        f.OptWrapCode.SetValue(true);
      f.chkEnableCodeLines.SetValue(c.lines);
      f.btmRun.UserClick();
    });
    EXPECT_EQ(zazav::mFormatText::CompactWrapped(), c.compact);
    EXPECT_EQ(zazav::mFormatText::EnableCodeLines(), c.lines == forms::vbChecked);
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// "Insert blank lines before/after the following statements" unticked, Run leaves out the rules'
// blank lines and indents as with the box ticked.
TEST_F(FormatDialogTest, RunWithTheBlankLineBoxUntickedKeepsTheIndentation) {
  const std::string module =
      "Attribute VB_Name = \"mLoops\"\nSub A()\nFor i = 1 To 2\nIf i > 1 Then\nx = i\nEnd If\n"
      "Next i\nEnd Sub\n";
  // Runs once with the box set as given, on a project of its own name, for the component entry.
  const auto run = [&](forms::CheckBoxConstants box) {
    auto p = OpenProject({{"mLoops.bas", module}}, false, box ? "Ticked" : "Unticked");
    vbe->SetActiveVBProject(p);
    PutCaret(p, "mLoops", 3);
    Open([&](frmFormatText& f) {
      f.chkInsertBlank.SetValue(box);
      EXPECT_EQ(f.VSFFormatLines.Enabled(), box == forms::vbChecked);
      // Entry 1 is the component, as the caret inside the procedure puts the method entry first.
      f.ComModule.UserSelect(1);
      f.btmRun.UserClick();
    });
    return zazav::test::ModuleTexts(p).at("mLoops");
  };
  const std::string ticked = run(forms::vbChecked);
  const std::string unticked = run(forms::vbUnchecked);
  EXPECT_EQ(unticked,
            "Sub A()\r\n    For i = 1 To 2\r\n        If i > 1 Then\r\n            x = i\r\n"
            "        End If\r\n    Next i\r\nEnd Sub");
  // The ticked output with each run of blank lines shrunk to one line break, repeating while two
  // breaks stand together, then one leading and one trailing break cut.
  std::string withoutBlankLines = ticked;
  while (withoutBlankLines.find("\r\n\r\n") != std::string::npos)
    withoutBlankLines.replace(withoutBlankLines.find("\r\n\r\n"), 4, "\r\n");
  if (withoutBlankLines.rfind("\r\n", 0) == 0) withoutBlankLines.erase(0, 2);
  if (withoutBlankLines.ends_with("\r\n")) withoutBlankLines.resize(withoutBlankLines.size() - 2);
  // The ticked run must have had blank lines, or the comparison below would prove nothing.
  EXPECT_NE(withoutBlankLines, ticked);
  EXPECT_EQ(unticked, withoutBlankLines);
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// Without its rules (the personal database not open, as start-up said, or its table FormatText
// not read) Run says why in one box and formats nothing: empty rules would take the code's
// indentation and blank lines away. The dialog stays, and Cancel closes it without a report.
TEST_F(FormatDialogTest, RunWithoutTheRulesSaysWhyAndFormatsNothing) {
  // The reason the connection set gives for the personal database; the message Run shows must
  // quote it whole.
  const std::string why =
      "The database '/opt/zazav/Data/Personal.MDB' is read-only; it cannot be opened for changes.";
  const struct {
    const char* what;
    std::function<void()> loseRules;
    std::string says;
  } cases[] = {
      {"the personal database not open",
       [&] {
         // The test's database goes first, then a connection set that names the personal database
         // as not opened.
         db.reset();
         zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
         zazav::gConnectionMDBs->NotOpened(zazav::cConnectionMDB::kPersonal, why);
       },
       "The personal database is not open: " + why +
           "\r\n\r\nThe Code Formatter takes its rules from there. Nothing was formatted."},
      {"the table of rules not read",
       [&] { dbtest::RawExec(db->path(), "DROP TABLE FormatText;"); },
       "The rules of the Code Formatter (table FormatText of the personal database) could not "
       "be read.\r\n\r\nNothing was formatted."},
  };
  const std::string module =
      "Attribute VB_Name = \"mLoops\"\nSub A()\n    For i = 1 To 2\n\n        x = i\n    Next i\n"
      "End Sub\n";
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh personal database with the rules for each case, which the case then takes away.
    db = std::make_unique<dbtest::PersonalDatabase>(RuleRowsSql());
    c.loseRules();
    // A numbered name so each case's project is its own.
    auto p = OpenProject({{"mLoops.bas", module}}, false, "Rules" + std::to_string(++n));
    vbe->SetActiveVBProject(p);
    PutCaret(p, "mLoops", 3);
    const auto before = zazav::test::ModuleTexts(p);
    // Abort answers every box from here on.
    person->DefaultMsgBoxAnswer(vb::vbAbort);
    const size_t reported = ErrorReports().size();
    Open([&](frmFormatText& f) {
      // The dialog's opening has already reported the missing rules once.
      ASSERT_EQ(ErrorReports().size(), reported + 1);  // the opening, as the rules went missing
      const size_t boxes = person->EventsOfKind("MsgBox").size();
      f.ComModule.UserSelect(1);
      f.btmRun.UserClick();
      const auto told = person->EventsOfKind("MsgBox");
      // Run adds exactly one box, with the reason, and Cancel afterwards adds none.
      ASSERT_EQ(told.size(), boxes + 1);
      EXPECT_EQ(told.back().text, c.says);
      EXPECT_TRUE(f.Visible());
      f.btmCancel.UserClick();
      EXPECT_EQ(person->EventsOfKind("MsgBox").size(), boxes + 1);
    });
    EXPECT_EQ(zazav::test::ModuleTexts(p), before);
    // Nothing saved, as the run formatted nothing.
    EXPECT_EQ(Saved(), "");
  }
}

// After a run the person is told which statements it wrapped to fit rather than joining them
// onto a line too long for the IDE, and which components it left as they were; a run with
// nothing to tell tells nothing.
TEST_F(FormatDialogTest, TheRunTellsWhatItWrappedToFitAndWhatItLeft) {
  // Three components: the SQL one with a statement too long to join, one whose line is already
  // over 1023 characters, and a short one whose continued statement can be joined.
  auto p = OpenProject(
      {{"mSql.bas", SqlModuleText()},
       {"mLong.bas", "Attribute VB_Name = \"mLong\"\nSub A()\nx = \"" + std::string(1030, 'a') +
                         "\"\nEnd Sub\n"},
       {"mShort.bas", "Attribute VB_Name = \"mShort\"\nSub B()\nx = _\n  1\nEnd Sub\n"}});
  vbe->SetActiveVBProject(p);
  const auto before = zazav::test::ModuleTexts(p);
  // Entry 2 is the project and entry 1 the component, the caret being put inside a procedure each
  // time.
  auto run = [&](int entry) {
    PutCaret(p, entry == 1 ? "mShort" : "mSql", entry == 1 ? 2 : 28);
    Open([&](frmFormatText& f) {
      f.chkEnableCodeLines.SetValue(forms::vbChecked);
      f.OptCompactWrapped.SetValue(true);
      f.ComModule.UserSelect(entry);
      f.btmRun.UserClick();
    });
  };
  // Only the run's summaries, which begin with These.
  auto told = [&] {
    std::vector<std::string> out;
    for (const auto& e : person->EventsOfKind("MsgBox"))
      if (e.text.rfind("These ", 0) == 0) out.push_back(e.text);
    return out;
  };
  run(2);  // the project
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(
      told()[0],
      "These statements were wrapped rather than joined onto one line, which would be longer than "
      "1023 characters:\r\n\r\n"
      "mSql.BuildOrderReport, line 22\r\n\r\n"
      "These components were left as they were:\r\n\r\n"
      "mLong: a line of the formatted code would be longer than 1023 characters");
  const auto after = zazav::test::ModuleTexts(p);
  EXPECT_NE(after.at("mSql"), before.at("mSql"));
  EXPECT_EQ(after.at("mLong"), before.at("mLong"));
  // mShort was joined and indented; the summary leaves it out, as nothing in it was wrapped or
  // left.
  EXPECT_EQ(after.at("mShort"), "\r\n\r\nSub B()\r\n    x = 1\r\nEnd Sub\r\n");
  run(1);  // the component mShort: nothing to tell
  // Formatting mShort alone had nothing to tell, so no new summary appears.
  EXPECT_EQ(told().size(), 1u);
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// A component's name runs to 40 characters; with names that long in each scope, every entry the
// person picks shows whole in the scope box.
TEST_F(FormatDialogTest, EachScopeShowsWholeInTheBoxWithNamesOf40Characters) {
  // The helper opens a project with 40-character names and answers the entries the scope box
  // should list.
  const std::vector<std::string> entries = zazav::test::OpenLongNamesProject(vbe, dir.path());
  Open([&](frmFormatText& f) {
    // The window is shown before the entries are checked for cutting.
    f.Window()->show();
    EXPECT_EQ(Entries(f), entries);
    EXPECT_EQ(zazav::test::EntriesCut(f.ComModule, f.Window()), std::vector<std::string>{});
    f.btmCancel.UserClick();
  });
}

// Saves one picture per page of the dialog into the build folder; each must be a non-empty file.
TEST_F(FormatDialogTest, ScreenshotsOfTheThreeTabs) {
  auto p = Example(vbe);
  PutCaret(p, "mStrings", 13);
  Open([&](frmFormatText& f) {
    const auto dir = zazav::test::BuildDir() / "screenshots";
    fs::create_directories(dir);
    const char* files[] = {"format_text_indentation.png", "format_text_blank_lines.png",
                           "format_text_wrapping.png"};
    for (int16_t tab = 0; tab < 3; ++tab) {
      f.C1TCodeObject.SetCurrTab(tab);
      // Lets the page change paint before the window is grabbed.
      QApplication::processEvents();
      const auto file = dir / files[tab];
      EXPECT_TRUE(f.Window()->grab().save(QString::fromStdString(file.string())));
      EXPECT_GT(fs::file_size(file), 0u);
    }
    f.btmCancel.UserClick();
  });
}

// ---------------------------------------------------------------------------------------------
// Run through the toolbar command of a connected add-in.

class FormatCommandTest : public FormatDialogTest {
 protected:
  // Builds an add-in folder with both databases, opens the example project, then connects the
  // add-in, so the toolbar command exists.
  void SetUp() override {
    FormatDialogTest::SetUp();
    // The add-in's folder: its two databases, the personal one with the test's rules.
    fs::create_directories(addin.path() / "Data");
    dbtest::MakeDatabase(addin.path() / "Data", RuleRowsSql());
    dbtest::MakeDatabase(addin.path() / "Data", "", "Nerlix.MDB");
    vb::App::SetPath(addin.path().string());
    project = Example(vbe);
    vb::Variant custom;
    connect->AddinInstance_OnConnection(vbe, 1, std::make_shared<vb::Object>(), custom);
    // Set again after connecting, so the recorder is in place whatever the connection put there.
    zazav::Services().RequestRefresh = [this](bool twitch) { refreshes.push_back(twitch); };
  }
  // Disconnects first, then clears the add-in path, before the base undoes its own SetUp.
  void TearDown() override {
    vb::Variant custom;
    connect->AddinInstance_OnDisconnection(0, custom);
    vb::App::SetPath("");
    FormatDialogTest::TearDown();
  }
  // Searches every command row for the caption; nullptr when no control has it.
  std::shared_ptr<win::CommandBarControl> Button(const std::string& caption) {
    for (int row = 1; row <= zazav::kCommandRows; ++row) {
      auto control = connect->Control(row);
      if (control && control->Caption() == caption) return control;
    }
    return nullptr;
  }
  // Reads the add-in's own Personal.MDB, which holds the rules the connected add-in loaded.
  std::string Personal(const std::string& sql) const {
    return dbtest::RawScalar((addin.path() / "Data" / "Personal.MDB").string(), sql);
  }

  zazav::test::TempDir addin;
  std::shared_ptr<vbide::VBProject> project;
};

// The options set in the dialog and a rule edited just before Run must all reach the run and be
// saved, and only the chosen component may change.
TEST_F(FormatCommandTest, RunFormatsTheChosenScopeWithTheDialogsOptionsAndSavesThem) {
  PutCaret(project, "mStrings", 13);
  auto button = Button("Code Formatter");
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->Enabled());
  bool greyInside = false;
  person->OnShowModal("frmFormatText", [&](forms::Form& form) {
    auto& f = static_cast<frmFormatText&>(form);
    // The button is greyed while the dialog is up.
    greyInside = !button->Enabled();
    f.OptSpaceCharacters.SetValue(true);
    f.txtPcs.SetText("2");
    f.chkIndentCase.SetValue(forms::vbUnchecked);
    f.OptWrapCode.SetValue(true);
    f.txtCharacrers.SetText("60");
    f.txtAdditionalTabs.SetText("3");
    ASSERT_EQ(f.ComModule.List(1), "Current Component [mStrings]");
    f.ComModule.UserSelect(1);
    // A rule edited just before Run: pending in the recordset, and used by the run.
    ASSERT_TRUE(f.VSFFormatLines.UserEdit(RuleRow(f, "IF"), f.VSFFormatLines.FixedCols() + 2, "2"));
    // The edit is still pending in the recordset when Run is clicked.
    EXPECT_EQ(Personal("SELECT Before FROM FormatText WHERE KeyWords = 'IF'"), "0");
    f.btmRun.UserClick();
  });
  button->Execute();
  EXPECT_TRUE(greyInside);
  EXPECT_TRUE(button->Enabled());
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  EXPECT_EQ(refreshes, std::vector<bool>{false});

  zazav::fmt::Options expected;
  expected.TabCharacters = false;
  expected.SpaceCharacters = true;
  expected.SpacesPerLevel = 2;
  expected.IndentEntire = true;
  expected.IndentCase = false;
  expected.InsertBlank = true;
  expected.EnableCodeLines = true;
  expected.CompactWrapped = false;
  expected.WrapLength = 60;
  expected.AdditionalTabs = 3;
  EXPECT_EQ(OptionsText(zazav::mFormatText::Options()), OptionsText(expected));
  EXPECT_EQ(Personal("SELECT Before FROM FormatText WHERE KeyWords = 'IF'"), "2");
  // Every option saved, the check boxes as DWORDs, the rest as text.
  EXPECT_EQ(Saved(),
            "chkEnableCodeLines=#1 chkInsertBlank=#1 chkIndentCase=#0 chkIndentEntire=#1 "
            "txtPcs=2 OptCompactWrapped=0 OptWrapCode=1 OptTabChfracters=0 "
            "OptSpaceCharacters=1 txtCharacrers=60 txtAdditionalTabs=3 ");

  // The same run made directly on a second copy gives the same module.
  auto otherVbe = vbide::VBE::Create();
  auto other = Example(otherVbe);
  PutCaret(other, "mStrings", 13);
  // The same options and scope given straight to RunFormatText on a second copy.
  zazav::mFormatText::SetOptions(expected);
  zazav::mFormatText::RunFormatText(other->VBComponents(), "Current Component [mStrings]");
  const auto formatted = project->VBComponents()->Item("mStrings")->CodeModule();
  // The whole module text.
  const std::string text = formatted->Lines(1, formatted->CountOfLines());
  // Both copies are read for the same number of lines, counted in the dialog's copy.
  EXPECT_EQ(
      text,
      other->VBComponents()->Item("mStrings")->CodeModule()->Lines(1, formatted->CountOfLines()));
  // Two spaces a level, and the edited rule's two blank lines before the If block.
  EXPECT_NE(text.find("\r\n\r\n\r\n  If Len(Text) >= Width Then\r\n    Pad = Text\r\n"),
            std::string::npos)
      << text;
  // Only the chosen component changed.
  auto untouched = vbide::VBE::Create();
  const auto original = zazav::test::ModuleTexts(Example(untouched));
  auto now = zazav::test::ModuleTexts(project);
  EXPECT_NE(now["mStrings"], original.at("mStrings"));
  // mStrings put back, so any other change shows in the comparison.
  now["mStrings"] = original.at("mStrings");
  EXPECT_EQ(now, original);
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

}  // namespace
}  // namespace fmttest
