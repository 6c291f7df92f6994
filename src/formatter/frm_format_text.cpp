/*
 * Runs the Code Formatter dialog: it lays out its three tabs, fills them from the saved settings
 * and from table FormatText of the personal database, and keeps the sample, the enabled states and
 * each number box paired with its spin. Run pushes the controls' values into mFormatText's
 * options, hides the dialog, formats the scope picked in the combo, shows the closing report,
 * writes the grid's rules back, saves the settings and asks mConnect to hide the form. Every
 * method works in ProcGuard steps: a step that fails ends the method there. The connection and
 * recordset members live from LoadParametr until CloseRules or UnloadSteps resets them.
 */
#include "formatter/frm_format_text.h"

#include <string>

#include "common/code_converter.h"
#include "common/connection_mdb.h"
#include "common/help_topics.h"
#include "common/scope_list.h"
#include "common/warnings.h"
#include "formatter/format_text.h"
#include "formatter/sql_formating.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "platform/vb/rounding.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"
#include "runtime/recordset_source.h"

namespace zazav {

namespace {

// Passed to ToolFormWindow and to every ProcGuard as the module name.
constexpr char kForm[] = "frmFormatText";
// Every control's value is saved and read under this section, keyed by the control's own name.
constexpr char kSection[] = "Settings\\Nerlix\\frmFormatText";

// The spins' bounds: lower, upper.
constexpr int32_t kPcsLow = 1, kPcsHigh = 20;
// NumberBoxChange clamps typed text to these same pairs, and Design sets them on the spins
// reversed.
constexpr int32_t kCharactersLow = 40, kCharactersHigh = 140;
constexpr int32_t kTabsLow = 0, kTabsHigh = 10;

// The fallback comes back when nothing is saved under the key.
vb::Variant Setting(const char* key, const vb::Variant& fallback) {
  return gAppSettings->GetSetting(kSection, key, fallback);
}

// The spins' value for the number a box holds.
int32_t Rounded(const std::string& text) {
  // The box's text goes through CDbl and is rounded to a whole number, so "90" gives 90.
  return vb::RoundToLong(vb::CDbl(vb::Variant(text)));
}

}  // namespace

// Only wires each control's event to the handler of the same name; layout is in Design and state
// is set in Form_Load.
frmFormatText::frmFormatText() : ToolFormWindow(kForm, FlagAtUnload::kClears) {
  btmRun.Click += [this] { btmRun_Click(); };
  btmCancel.Click += [this] { btmCancel_Click(); };
  btmHelp.Click += [this] { btmHelp_Click(); };
  chkIndentEntire.Click += [this] { chkIndentEntire_Click(); };
  chkIndentCase.Click += [this] { chkIndentCase_Click(); };
  chkInsertBlank.Click += [this] { chkInsertBlank_Click(); };
  chkEnableCodeLines.Click += [this] { chkEnableCodeLines_Click(); };
  OptTabChfracters.Click += [this] { OptTabChfracters_Click(); };
  OptSpaceCharacters.Click += [this] { OptSpaceCharacters_Click(); };
  OptCompactWrapped.Click += [this] { OptCompactWrapped_Click(); };
  OptWrapCode.Click += [this] { OptWrapCode_Click(); };
  txtPcs.Change += [this] { txtPcs_Change(); };
  txtCharacrers.Change += [this] { txtCharacrers_Change(); };
  txtAdditionalTabs.Change += [this] { txtAdditionalTabs_Change(); };
  VScrollPcs.Change += [this] { VScrollPcs_Change(); };
  VScrollCharacters.Change += [this] { VScrollCharacters_Change(); };
  VScrollTabsAdditional.Change += [this] { VScrollTabsAdditional_Change(); };
  VSFFormatLines.BeforeEdit += [this](int32_t row, int32_t col, bool& cancel) {
    VSFFormatLines_BeforeEdit(row, col, cancel);
  };
}

frmFormatText::~frmFormatText() = default;

// The values set here are only a first state: Form_Load's LoadParametr overwrites the checks,
// options and number boxes with saved values or its own fallbacks.
void frmFormatText::Design() {
  SetCaption("Code Formatter");
  SetBorderStyle(forms::vbSizable);
  SetMinButton(false);
  SetClientSize(7860, 5520);
  const forms::StdFont sans("MS Sans Serif", 8.25);
  SetFont(sans);

  lblScope.Move(120, 165, 720, 255);
  lblScope.SetCaption("Scope:");
  ComModule.Move(840, 120, 6900, 315);
  ComModule.SetStyle(forms::vbComboDropdownList);
  ComModule.SetFont(forms::StdFont("Courier New", 9));

  C1TCodeObject.Move(120, 555, 7620, 4320);
  // The three captions, split at the pipes, name the tabs whose controls follow in this order;
  // LoadParametr ends by showing the first.
  C1TCodeObject.SetCaption("&Code Indentation|&Blank Lines|&Line Wrapping");

  // Code Indentation.
  lblUseAs.Move(120, 150, 1500, 255);
  lblUseAs.SetCaption("Use as space:");
  OptTabChfracters.Move(1680, 120, 2100, 285);
  OptTabChfracters.SetCaption("Tab Characters");
  // Tab characters start selected, so the spaces box starts disabled once Form_Load runs
  // OptTabChfracters_Click.
  OptTabChfracters.SetValue(true);
  OptSpaceCharacters.Move(1680, 435, 2100, 285);
  OptSpaceCharacters.SetCaption("Space Characters");
  lblPcs.Move(3900, 465, 420, 255);
  lblPcs.SetCaption("pcs:");
  txtPcs.Move(4320, 435, 600, 285);
  VScrollPcs.Move(4920, 435, 255, 285);
  lblAppearance.Move(120, 810, 1500, 255);
  lblAppearance.SetCaption("Code appearance:");
  chkIndentEntire.Move(1680, 780, 5700, 285);
  chkIndentEntire.SetCaption("Indent entire code within procedures");
  chkIndentEntire.SetValue(forms::vbChecked);
  chkIndentCase.Move(1680, 1095, 5700, 285);
  chkIndentCase.SetCaption("Indent 'Case' blocks within 'Select Case' structures");
  chkIndentCase.SetValue(forms::vbChecked);
  RicCode.Move(120, 1470, 7260, 2430);
  RicCode.SetFont(forms::StdFont("Courier New", 9));
  RicCode.SetLocked(true);

  // Blank Lines.
  chkInsertBlank.Move(120, 120, 7260, 285);
  chkInsertBlank.SetCaption("Insert blank lines before/after the following statements");
  VSFFormatLines.Move(120, 480, 7260, 3420);
  VSFFormatLines.SetEditable(forms::flexEDKbdMouse);

  // Line Wrapping.
  chkEnableCodeLines.Move(120, 120, 7260, 285);
  chkEnableCodeLines.SetCaption(
      "Enable code lines wrapping/compacting/at line continuation sequencec (\"_\")");
  OptCompactWrapped.Move(360, 480, 4000, 285);
  OptCompactWrapped.SetCaption("Compact wrapped lines");
  OptWrapCode.Move(360, 810, 3600, 285);
  OptWrapCode.SetCaption("Wrap code lines that are longer than:");
  txtCharacrers.Move(4020, 810, 600, 285);
  VScrollCharacters.Move(4620, 810, 255, 285);
  lblCharacrers.Move(4935, 840, 2400, 255);
  // The literal is split so the hex escape ends before "140"; joined, those digits would be read
  // as part of the escape.
  lblCharacrers.SetCaption(
      "characrers (40\x85"
      "140)");
  lblUse.Move(360, 1170, 420, 255);
  lblUse.SetCaption("Use");
  lblUse.SetAlignment(forms::vbRightJustify);
  txtAdditionalTabs.Move(840, 1140, 600, 285);
  VScrollTabsAdditional.Move(1440, 1140, 255, 285);
  lblAdditionalTabs.Move(1755, 1170, 5600, 255);
  lblAdditionalTabs.SetCaption("additional tabs in order to indent the wrapped code lines");

  // Each spin's top end is its upper bound, so its up arrow raises the number.
  const struct {
    forms::VScrollBar* spin;
    int32_t low, high;
  } spins[] = {{&VScrollPcs, kPcsLow, kPcsHigh},
               {&VScrollCharacters, kCharactersLow, kCharactersHigh},
               {&VScrollTabsAdditional, kTabsLow, kTabsHigh}};
  for (const auto& s : spins) {
    // For VScrollCharacters Min is 140 and Max is 40, so with a small change of 1 the up arrow
    // moves 90 to 91.
    s.spin->SetMin(s.high);
    s.spin->SetMax(s.low);
    // The large change is 1 too, so a click on the track also moves a single step.
    s.spin->SetSmallChange(1);
    s.spin->SetLargeChange(1);
  }
  // LoadParametr replaces these texts; its fallback for the additional tabs is "1", not this "2".
  txtPcs.SetText("4");
  txtCharacrers.SetText("90");
  txtAdditionalTabs.SetText("2");

  const struct {
    forms::CommandButton* button;
    int32_t left;
    const char* caption;
  } buttons[] = {{&btmRun, 3480, "Run"}, {&btmCancel, 4920, "Cancel"}, {&btmHelp, 6360, "Help"}};
  for (const auto& b : buttons) {
    b.button->Move(b.left, 5040, 1380, 360);
    b.button->SetCaption(b.caption);
  }
}

// The order matters: placement, saved values, the scope list, spins matched to the texts, the
// sample, the enabled states, and last Run's state. A failed step leaves every later one undone.
void frmFormatText::Form_Load() {
  ProcGuard proc(kForm, "Form_Load");
  // The sample's lines are not to wrap at the box's edge.
  if (!proc.Step(10, [&] { RicCode.SetRightMargin(6 * RicCode.Width()); })) return;
  if (!proc.Step(20, [&] { RestorePlacement(); })) return;
  // Runs before the spin steps so the spins take the saved numbers, not Design's.
  if (!proc.Step(30, [&] { LoadParametr(); })) return;
  if (!proc.Step(40, [&] {
        ComModule.Clear();
        // The scope text is split into entries for the combo, and the first entry is selected when
        // there is one.
        mFunctions::AddListInCombobox(
            ComModule, mFunctions::SplitList(mFormatText::GetProjectForFormated(VBInstance)));
        if (ComModule.ListCount() > 0) ComModule.SetText(ComModule.List(0));
      }))
    return;
  // The texts are already loaded, so each spin is set from its box here.
  if (!proc.Step(50, [&] { VScrollPcs.SetValue(Rounded(txtPcs.Text())); })) return;
  if (!proc.Step(60, [&] { VScrollCharacters.SetValue(Rounded(txtCharacrers.Text())); })) return;
  if (!proc.Step(70, [&] { VScrollTabsAdditional.SetValue(Rounded(txtAdditionalTabs.Text())); }))
    return;
  if (!proc.Step(80, [&] { ViewRTF(); })) return;
  if (!proc.Step(90, [&] {
        // Handlers that share controls run in this order, so the later one settles them: the
        // option handlers after chkEnableCodeLines_Click decide the characters and tabs boxes.
        OptTabChfracters_Click();
        OptSpaceCharacters_Click();
        chkEnableCodeLines_Click();
        OptCompactWrapped_Click();
        OptWrapCode_Click();
        chkInsertBlank_Click();
      }))
    return;
  proc.Step(100, [&] {
    // With no scope entry to pick there is nothing to format, so Run stays disabled.
    if (ComModule.Text().empty()) btmRun.SetEnabled(false);
  });
}

// Fills the controls from the saved settings, then opens table FormatText and binds it to the
// grid; a failure in a step skips the rest, including the grid.
void frmFormatText::LoadParametr() {
  ProcGuard proc(kForm, "LoadParametr");
  const auto check = [](forms::CheckBox& box, const char* key) {
    // Stored as a number; unsaved boxes get 1 and so start checked.
    box.SetValue(vb::CInt(Setting(key, vb::Variant(int32_t{1}))));
  };
  const auto text = [](forms::TextBox& box, const char* key, const char* fallback) {
    box.SetText(vb::TextOf(Setting(key, vb::Variant(std::string(fallback)))));
  };
  const auto option = [](const char* key, const char* fallback) {
    return vb::TextOf(Setting(key, vb::Variant(std::string(fallback))));
  };
  // The second member of each pair is read after the first, so it wins when both say selected.
  if (!proc.Step(10, [&] { check(chkEnableCodeLines, "chkEnableCodeLines"); })) return;
  if (!proc.Step(20, [&] { text(txtPcs, "txtPcs", "4"); })) return;
  if (!proc.Step(30, [&] { check(chkInsertBlank, "chkInsertBlank"); })) return;
  // Compact is selected only by exactly "1" while WrapCode is selected by anything but "0"; with
  // nothing saved Compact ends selected and WrapCode not.
  if (!proc.Step(40, [&] { OptCompactWrapped.SetValue(option("OptCompactWrapped", "1") == "1"); }))
    return;
  if (!proc.Step(50, [&] { OptWrapCode.SetValue(option("OptWrapCode", "0") != "0"); })) return;
  if (!proc.Step(60, [&] { OptTabChfracters.SetValue(option("OptTabChfracters", "1") == "1"); }))
    return;
  if (!proc.Step(70,
                 [&] { OptSpaceCharacters.SetValue(option("OptSpaceCharacters", "0") != "0"); }))
    return;
  if (!proc.Step(80, [&] { check(chkIndentCase, "chkIndentCase"); })) return;
  if (!proc.Step(90, [&] { check(chkIndentEntire, "chkIndentEntire"); })) return;
  if (!proc.Step(100, [&] { text(txtCharacrers, "txtCharacrers", "90"); })) return;
  if (!proc.Step(110, [&] { text(txtAdditionalTabs, "txtAdditionalTabs", "1"); })) return;
  // A null connection raises in the next step, naming Connection, so no recordset is opened.
  if (!proc.Step(120, [&] { mConnectionPersonal = PersonalConnection(); })) return;
  if (!proc.Step(130, [&] {
        if (!mConnectionPersonal) vb::Raise(vb::err::kObjectNotSet, "Connection");
        auto rs = std::make_shared<ado::Recordset>();
        // A static, optimistically locked recordset lets grid edits be written back with Update in
        // btmRun_Click, CloseRules and UnloadSteps.
        rs->CursorType(ado::adOpenStatic);
        rs->LockType(ado::adLockOptimistic);
        rs->Open(CSQLFormating::kSelectAll, mConnectionPersonal);
        mRecordsetFormatText = rs;
      }))
    return;
  if (!proc.Step(140, [&] {
        if (!mRecordsetFormatText) vb::Raise(vb::err::kObjectNotSet, "Recordset");
        // Column 0 gets 255, the first field column 2400 and the rest 1380; with one fixed column,
        // column 1 is 2400 wide.
        VSFFormatLines.BindTo(std::make_shared<RecordsetSource>(mRecordsetFormatText));
        VSFFormatLines.SetColWidth(0, 255);
        for (int32_t col = 1; col < VSFFormatLines.Cols(); ++col)
          VSFFormatLines.SetColWidth(col, col == VSFFormatLines.FixedCols() ? 2400 : 1380);
      }))
    return;
  proc.Step(150, [&] { C1TCodeObject.SetCurrTab(0); });
}

// Writes every value under the same keys LoadParametr reads: checks as numbers, options as "1" or
// "0", number boxes as their text.
void frmFormatText::SaveForm() {
  ProcGuard proc(kForm, "SaveForm");
  const auto check = [](const char* key, forms::CheckBox& box) {
    gAppSettings->SaveSetting(kSection, key, vb::Variant(int32_t{box.Value()}));
  };
  const auto text = [](const char* key, forms::TextBox& box) {
    gAppSettings->SaveSetting(kSection, key, vb::Variant(box.Text()));
  };
  const auto option = [](const char* key, forms::OptionButton& button) {
    gAppSettings->SaveSetting(kSection, key, vb::Variant(std::string(button.Value() ? "1" : "0")));
  };
  if (!proc.Step(10, [&] { check("chkEnableCodeLines", chkEnableCodeLines); })) return;
  if (!proc.Step(20, [&] { check("chkInsertBlank", chkInsertBlank); })) return;
  if (!proc.Step(30, [&] { check("chkIndentCase", chkIndentCase); })) return;
  if (!proc.Step(40, [&] { check("chkIndentEntire", chkIndentEntire); })) return;
  if (!proc.Step(50, [&] { text("txtPcs", txtPcs); })) return;
  if (!proc.Step(60, [&] { option("OptCompactWrapped", OptCompactWrapped); })) return;
  if (!proc.Step(70, [&] { option("OptWrapCode", OptWrapCode); })) return;
  if (!proc.Step(80, [&] { option("OptTabChfracters", OptTabChfracters); })) return;
  if (!proc.Step(90, [&] { option("OptSpaceCharacters", OptSpaceCharacters); })) return;
  if (!proc.Step(100, [&] { text("txtCharacrers", txtCharacrers); })) return;
  proc.Step(110, [&] { text("txtAdditionalTabs", txtAdditionalTabs); });
}

// Copies the controls' values into mFormatText's options; the chain stops at the first failed step
// and returns false, which makes btmRun_Click stop before hiding the dialog.
bool frmFormatText::CheckField() {
  ProcGuard proc(kForm, "CheckField");
  const auto number = [](forms::TextBox& box) { return vb::Val(box.Text()); };
  // The values go over whatever their controls' enabled state.
  const bool done =
      proc.Step(10, [&] { mFormatText::TabCharacters(OptTabChfracters.Value()); }) &&
      proc.Step(20, [&] { mFormatText::SpaceCharacters(OptSpaceCharacters.Value()); }) &&
      proc.Step(30, [&] { mFormatText::IndentEntire(chkIndentEntire.Value() != 0); }) &&
      proc.Step(40, [&] { mFormatText::IndentCase(chkIndentCase.Value() != 0); }) &&
      proc.Step(50, [&] { mFormatText::InsertBlank(chkInsertBlank.Value() != 0); }) &&
      proc.Step(60, [&] { mFormatText::EnableCodeLines(chkEnableCodeLines.Value() != 0); }) &&
      proc.Step(70, [&] { mFormatText::CompactWrapped(OptCompactWrapped.Value()); }) &&
      proc.Step(80, [&] { mFormatText::WrapLength(vb::RoundToInteger(number(txtCharacrers))); }) &&
      proc.Step(90, [&] { mFormatText::SpacesPerLevel(vb::RoundToLong(number(txtPcs))); }) &&
      proc.Step(
          100, [&] { mFormatText::AdditionalTabs(vb::RoundToInteger(number(txtAdditionalTabs))); });
  return done;
}

// Builds the sample from the two switches alone. With both checked p is 4 and c is 8, so "Case 0"
// gets 12 blanks and its body 16; with both unchecked Case gets 4 and its body 8.
std::string frmFormatText::GenerateExampleText() {
  ProcGuard proc(kForm, "GenerateExampleText");
  std::string sample;
  proc.Step(10, [&] {
    // The sample's steps are always four blanks; only the two switches shape it.
    const size_t p = chkIndentEntire.Value() == forms::vbChecked ? 4 : 0;
    const size_t c = chkIndentCase.Value() == forms::vbChecked ? 8 : 4;
    const struct {
      size_t blanks;
      const char* text;
    } lines[] = {
        {0, "Private Function SampleCode(bFlag As Boolean, iIndex As Integer _"},
        {8, "Optional Default As String = \") As Long"},
        {p, "' Comment"},
        {p, "If Flag Then"},
        {p + 4, "' Comment that can be aligned or not"},
        {p + 4, "Select Case Index"},
        {p + c, "Case 0"},
        {p + c + 4, "' Comment that can be aligned or not"},
        {p + c + 4, "Call SomeCodeHere"},
        {p + 4, "End Select"},
        {p, "End If"},
        {0, "End Function"},
    };
    for (const auto& line : lines) {
      // Lines are joined with CR LF; the last gets none.
      if (!sample.empty()) sample += "\r\n";
      sample += std::string(line.blanks, ' ') + line.text;
    }
  });
  return sample;
}

void frmFormatText::ViewRTF() {
  ProcGuard proc(kForm, "ViewRTF");
  proc.Step(10, [&] {
    // The box's font charset goes to the RTF conversion; RicCode is locked, so the sample is
    // display only.
    RicCode.SetTextRTF(mCodeConverter::MakeRTF(GenerateExampleText(), RicCode.Font().Charset()));
  });
}

// Both failure messages end with the same closing sentence; false means Run formats nothing.
bool frmFormatText::RulesReady() {
  constexpr const char* kNothing = "Nothing was formatted.";
  if (!PersonalDatabaseReady(std::string("The Code Formatter takes its rules from there. ") +
                             kNothing))
    return false;
  // PersonalDatabaseReady passed, but LoadParametr may still have failed before the recordset was
  // set.
  if (mRecordsetFormatText) return true;
  vb::person().MsgBox(
      std::string("The rules of the Code Formatter (table FormatText of the personal database) "
                  "could not be read.\r\n\r\n") +
          kNothing,
      vb::vbExclamation, vb::App::Title());
  return false;
}

// Uses steps line and line + 1, so each caller keeps its own numbering: Run passes 50 and Cancel
// 10. On a failed step it returns false and keeps both members, which UnloadSteps then tries
// again.
bool frmFormatText::CloseRules(ProcGuard& proc, int32_t line) {
  // Rules never read (the personal database not open): nothing to write back or close.
  if (!mRecordsetFormatText) {
    mConnectionPersonal.reset();
    return true;
  }
  if (!proc.Step(line, [&] {
        if (!mRecordsetFormatText) vb::Raise(vb::err::kObjectNotSet, "Recordset");
        if (mRecordsetFormatText->EditMode() != ado::adEditNone) mRecordsetFormatText->Update();
      }))
    return false;
  // The grid lets go of the recordset before it closes.
  if (!proc.Step(line + 1, [&] {
        if (!mRecordsetFormatText) vb::Raise(vb::err::kObjectNotSet, "Recordset");
        // Unbinding happens in the same step as the close, so a failed unbind leaves the recordset
        // open.
        VSFFormatLines.BindTo(nullptr);
        mRecordsetFormatText->Close();
      }))
    return false;
  // Reset only after both steps went through.
  mConnectionPersonal.reset();
  mRecordsetFormatText.reset();
  return true;
}

// Checks the rules, commits a pending grid edit, copies the options, hides, runs, reports, closes
// the rules and saves the settings, in that order.
void frmFormatText::btmRun_Click() {
  ProcGuard proc(kForm, "btmRun_Click");
  if (!RulesReady()) return;
  // An edit still open in the grid belongs to the rules this run uses.
  if (!proc.Step(10, [&] {
        if (mRecordsetFormatText && mRecordsetFormatText->EditMode() != ado::adEditNone)
          mRecordsetFormatText->Update();
      }))
    return;
  bool checked = false;
  if (!proc.Step(20, [&] { checked = CheckField(); })) return;
  // A failed option step leaves the dialog shown and nothing run.
  if (!checked) return;
  if (!proc.Step(30, [&] {
        // DoEvents lets the hidden dialog leave the screen before the long run starts.
        Hide();
        win::DoEvents();
      }))
    return;
  // Only a run that went through goes on to write back the rules (steps 50 and 51) and save the
  // options (step 60); each of these stops the chain when it fails.
  const bool ran = proc.Step(40, [&] {
    mFormatText::RunFormatText(
        vbide::Need(vbide::Need(VBInstance).ActiveVBProject()).VBComponents(), ComModule.Text());
  });
  // The person learns which statements the run wrapped to fit and which components it left.
  if (ran)
    ResumeNext([&] {
      // ResumeNext keeps a failing message box from stopping the closing steps; nothing is shown
      // when the report is empty.
      if (const std::string report = mFormatText::ClosingReport(); !report.empty())
        vb::person().MsgBox(report, vb::vbInformation, "ZazavUV6");
    });
  (void)(ran && CloseRules(proc, 50) && proc.Step(60, [&] { SaveForm(); }));
  // A hidden dialog left loaded would keep every command greyed: it closes on every way out
  // once hidden, with the options saved only after a run that went through.
  if (mConnect) ResumeNext([&] { mConnect->HideFormatText(); });
}

// Steps 10 and 11 close the rules, so the hide step is 20; when closing fails the dialog stays as
// it is.
void frmFormatText::btmCancel_Click() {
  ProcGuard proc(kForm, "btmCancel_Click");
  if (!CloseRules(proc, 10)) return;
  proc.Step(20, [&] {
    if (mConnect) mConnect->HideFormatText();
  });
}

void frmFormatText::btmHelp_Click() {
  ProcGuard proc(kForm, "btmHelp_Click");
  // Opens the help page for this dialog.
  proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix(std::string("Format_Text.htm")); });
}

void frmFormatText::chkIndentEntire_Click() {
  ProcGuard proc(kForm, "chkIndentEntire_Click");
  // Redraws the sample, which depends only on this switch and chkIndentCase.
  proc.Step(10, [&] { ViewRTF(); });
}

void frmFormatText::chkIndentCase_Click() {
  ProcGuard proc(kForm, "chkIndentCase_Click");
  proc.Step(10, [&] { ViewRTF(); });
}

// Shared by the six click handlers: sets each listed control to one state, then refreshes the
// panel. The procedure name reaches the guard so a failure names the handler; if setting a control
// fails, the panel is not refreshed.
void frmFormatText::EnableSet(const char* procedure, forms::SizingPanel& panel,
                              std::initializer_list<forms::Control*> controls, bool enabled) {
  ProcGuard proc(kForm, procedure);
  if (!proc.Step(10, [&] {
        for (forms::Control* c : controls)
          c->SetEnabled(enabled);
      }))
    return;
  proc.Step(20, [&] { panel.Refresh(); });
}

// Each handler looks at its own control only; the last one run decides.
void frmFormatText::chkInsertBlank_Click() {
  // The grid is editable only while blank lines are to be inserted.
  EnableSet("chkInsertBlank_Click", C1EObject, {&VSFFormatLines},
            chkInsertBlank.Value() == forms::vbChecked);
}

void frmFormatText::chkEnableCodeLines_Click() {
  // Wrapping off disables all six controls; the option handlers may enable four of them again when
  // they run after this one.
  EnableSet("chkEnableCodeLines_Click", C1EWrapping,
            {&OptCompactWrapped, &OptWrapCode, &txtCharacrers, &VScrollCharacters,
             &txtAdditionalTabs, &VScrollTabsAdditional},
            chkEnableCodeLines.Value() == forms::vbChecked);
}

void frmFormatText::OptTabChfracters_Click() {
  // The spaces box is enabled only when tab characters are not selected.
  EnableSet("OptTabChfracters_Click", C1ECode, {&txtPcs, &VScrollPcs}, !OptTabChfracters.Value());
}

void frmFormatText::OptSpaceCharacters_Click() {
  EnableSet("OptSpaceCharacters_Click", C1ECode, {&txtPcs, &VScrollPcs},
            OptSpaceCharacters.Value());
}

void frmFormatText::OptCompactWrapped_Click() {
  // The characters and tabs boxes are enabled only when compacting is not selected.
  EnableSet("OptCompactWrapped_Click", C1EWrapping,
            {&txtCharacrers, &VScrollCharacters, &txtAdditionalTabs, &VScrollTabsAdditional},
            !OptCompactWrapped.Value());
}

void frmFormatText::OptWrapCode_Click() {
  EnableSet("OptWrapCode_Click", C1EWrapping,
            {&txtCharacrers, &VScrollCharacters, &txtAdditionalTabs, &VScrollTabsAdditional},
            OptWrapCode.Value());
}

// Keeps a box inside its bounds and sets its spin to match. For txtCharacrers, "abc" becomes "40",
// "200" becomes "140", and "95.6" stays but sets the spin to 96.
void frmFormatText::NumberBoxChange(const char* procedure, forms::TextBox& box,
                                    forms::VScrollBar& spin, int32_t low, int32_t high) {
  ProcGuard proc(kForm, procedure);
  // Every correction runs this handler again for the new text before this call goes on, so
  // each step reads the text afresh.
  const auto number = [&] { return vb::CDbl(vb::Variant(box.Text())); };
  if (!proc.Step(10, [&] {
        if (!vb::IsNumeric(vb::Variant(box.Text()))) box.SetText(std::to_string(low));
      }))
    return;
  if (!proc.Step(20, [&] {
        if (number() < low) box.SetText(std::to_string(low));
      }))
    return;
  if (!proc.Step(30, [&] {
        if (number() > high) box.SetText(std::to_string(high));
      }))
    return;
  proc.Step(40, [&] { spin.SetValue(vb::RoundToLong(number())); });
}

void frmFormatText::SpinChange(const char* procedure, forms::VScrollBar& spin,
                               forms::TextBox& box) {
  ProcGuard proc(kForm, procedure);
  // Setting the text fires the box's own Change handler, which clamps the number and sets the
  // spin.
  proc.Step(10, [&] { box.SetText(std::to_string(spin.Value())); });
}

void frmFormatText::txtPcs_Change() {
  // Spaces per level run 1 to 20.
  NumberBoxChange("txtPcs_Change", txtPcs, VScrollPcs, kPcsLow, kPcsHigh);
}
void frmFormatText::txtCharacrers_Change() {
  // Wrap lengths run 40 to 140.
  NumberBoxChange("txtCharacrers_Change", txtCharacrers, VScrollCharacters, kCharactersLow,
                  kCharactersHigh);
}
void frmFormatText::txtAdditionalTabs_Change() {
  // Additional tabs run 0 to 10.
  NumberBoxChange("txtAdditionalTabs_Change", txtAdditionalTabs, VScrollTabsAdditional, kTabsLow,
                  kTabsHigh);
}
void frmFormatText::VScrollPcs_Change() {
  SpinChange("VScrollPcs_Change", VScrollPcs, txtPcs);
}
void frmFormatText::VScrollCharacters_Change() {
  SpinChange("VScrollCharacters_Change", VScrollCharacters, txtCharacrers);
}
void frmFormatText::VScrollTabsAdditional_Change() {
  SpinChange("VScrollTabsAdditional_Change", VScrollTabsAdditional, txtAdditionalTabs);
}

// Only the column decides; every other field column stays editable.
void frmFormatText::VSFFormatLines_BeforeEdit(int32_t, int32_t col, bool& cancel) {
  ProcGuard proc(kForm, "VSFFormatLines_BeforeEdit");
  // The first field column holds KeyWords, wherever the fixed columns put it.
  proc.Step(10, [&] {
    if (col == VSFFormatLines.FixedCols()) cancel = true;
  });
}

// Closes the rules and the form's state without stopping on a failure; the argument is not used.
void frmFormatText::UnloadSteps(int16_t&) {
  // Every step is tried; a recordset Run or Cancel already closed is no failure.
  ResumeNext([&] {
    if (mRecordsetFormatText && mRecordsetFormatText->State() == ado::adStateOpen &&
        mRecordsetFormatText->EditMode() != ado::adEditNone)
      mRecordsetFormatText->Update();
  });
  // The grid is unbound before the close that follows, as in CloseRules.
  ResumeNext([&] { VSFFormatLines.BindTo(nullptr); });
  ResumeNext([&] {
    if (mRecordsetFormatText && mRecordsetFormatText->State() == ado::adStateOpen)
      mRecordsetFormatText->Close();
  });
  // Reset whatever happened above, so nothing from this load survives into a later one.
  mConnectionPersonal.reset();
  mRecordsetFormatText.reset();
  // The placement saved here is what RestorePlacement reads in the next Form_Load.
  ResumeNext([&] { ClearToolFormFlag(); });
  ResumeNext([&] { SavePlacement(); });
}

}  // namespace zazav
