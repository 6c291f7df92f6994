/*
 * Runs the scheme editor: a grid of scheme names with one header row, and beside it the header and
 * footer rich-text boxes, two switches and their boxes. Form_Load creates the CSQLErrorHandler and
 * LoadParametr fills the grid from its table. A row selection calls ViewAllField to show that
 * scheme's record. Leaving a field or clicking a switch calls UpdateRecord, which writes every
 * field of the current row's scheme in one call. The Fill counter filling_ stops those writes
 * while the form fills its own fields. mActiveRichBox picks the rich box that the clipboard and
 * placeholder tools act on.
 */
#include "errhandler/frm_error_handler_scheme.h"

#include <algorithm>
#include <array>

#include "codetext/rtf.h"
#include "common/preview_colouring.h"
#include "common/warnings.h"
#include "errhandler/sql_error_handler.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "platform/vb/rounding.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/win/clipboard.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

// The object name that every ProcGuard in this form reports.
constexpr const char* kObject = "frmErrorHandlerScheme";
// Column 0 is the narrow fixed column, so scheme names are always read and written in column 1.
constexpr int32_t kNameCol = 1;
// The client area the controls are placed for, in twips.
constexpr int32_t kDesignWidth = 10755, kDesignHeight = 5880;

// The placeholder menu: key, caption, inserted text; an empty key is a separator.
struct Placeholder {
  const char* key;
  const char* caption;
  const char* text;
};
// btmStandard reports the key of the item clicked; btmStandard_DropdownItemClick maps it back to
// the text. The separators' empty keys can never match.
constexpr std::array<Placeholder, 10> kPlaceholders = {{
    {"PROJECTNAME", "Project Name", "{ProjectName}"},
    {"COMPONENTNAME", "Component Name", "{ComponentName}"},
    {"MEMBERNAME", "Member Name", "{MemberName}"},
    {"MEMBERTYPE", "Member Type", "{MemberType}"},
    {"", "-", ""},
    {"COMPUTERNAME", "Computer Name", "{ComputerName}"},
    {"USERNAME", "User Name", "{UserName}"},
    {"", "-", ""},
    {"DATE", "Date", "{Date}"},
    {"TIME", "Time", "{Time}"},
}};

// The values index kNames in ClipboardTool, so this order must match that array's order.
enum Tool { kCut, kCopy, kPaste };

// A text in the box's own font with no other formatting: what a copy of a scheme keeps. (Setting
// Text alone would give it the format at the box's caret, a bold one after a bold header.)
void ShowPlainText(forms::RichTextBox& box, const std::string& text) {
  codetext::RtfDocument doc;
  doc.fonts.push_back({box.Font().Name(), box.Font().Charset()});
  // RTF sizes are in half-points. A 9 pt font gives 18, and 8.25 pt gives 16.5, which rounds
  // half-even to 16.
  doc.defaultHalfPoints = static_cast<int16_t>(vb::RoundHalfEven(box.Font().Size() * 2));
  doc.text = text;
  // One default format per character keeps formats as long as text.
  doc.formats.assign(text.size(), codetext::RtfCharFormat{});
  box.SetTextRTF(codetext::WriteRtf(doc));
}

forms::StdFont FontOf(const char* name, double size) {
  forms::StdFont f;
  f.SetName(name);
  f.SetSize(size);
  return f;
}

}  // namespace

// The editor's own fills: while one is open the switches only follow the enabling rule and no
// field handler writes.
class frmErrorHandlerScheme::Fill {
 public:
  // A counter, not a flag, so a fill nested inside another fill (ViewAllField run from AppendRow)
  // still suppresses writes until the outer one ends.
  explicit Fill(frmErrorHandlerScheme& f) : f_(f) { ++f_.filling_; }
  ~Fill() {
    // The enabling rules run after all values are set and while filling_ is still raised, so the
    // boxes match the switches that were filled.
    f_.ApplyInsertLineRule();
    f_.ApplyChangeOnRule();
    --f_.filling_;
  }
  Fill(const Fill&) = delete;
  Fill& operator=(const Fill&) = delete;

 private:
  frmErrorHandlerScheme& f_;
};

frmErrorHandlerScheme::frmErrorHandlerScheme() : ToolFormWindow(kObject, FlagAtUnload::kClears) {
  // 2 tracks the header and 1 the footer. The tool buttons take no part in tracking, so clicking
  // them keeps the tracked box.
  RicHeader.GotFocus += [this] { TrackBox(2); };
  RicFooter.GotFocus += [this] { TrackBox(1); };
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &btmAdd, &btmDup, &btmDelete, &chkInsertLine, &chkChangeOn, &txtBaseNumber, &txtStep})
    c->GotFocus += [this] { TrackBox(0); };
  // The label box has no focus handler: a change of its text, typed or filled, ends the tracking.
  txtLabelName.Change += [this] { TrackBox(0); };
  RicHeader.Change += [this] { RichBoxChanged(RicHeader); };
  RicFooter.Change += [this] { RichBoxChanged(RicFooter); };
  RicHeader.LostFocus += [this] { FieldLeft(); };
  RicFooter.LostFocus += [this] { FieldLeft(); };
  txtLabelName.LostFocus += [this] { FieldLeft(); };
  txtBaseNumber.LostFocus += [this] { NumberBoxLeft(txtBaseNumber); };
  txtStep.LostFocus += [this] { NumberBoxLeft(txtStep); };
  // Both Click and LostFocus lead to SwitchClicked, so a switch writes the record when clicked and
  // again when it loses focus.
  chkInsertLine.Click += [this] { SwitchClicked(true); };
  chkInsertLine.LostFocus += [this] { SwitchClicked(true); };
  chkChangeOn.Click += [this] { SwitchClicked(false); };
  chkChangeOn.LostFocus += [this] { SwitchClicked(false); };
  btmAdd.Click += [this] { AddRecord(); };
  btmDup.Click += [this] { DuplicateRecord(); };
  btmDelete.Click += [this] { btmDelete_Click(); };
  btmCut.Click += [this] { ClipboardTool(kCut); };
  btmCopy.Click += [this] { ClipboardTool(kCopy); };
  btmPaste.Click += [this] { ClipboardTool(kPaste); };
  btmStandard.DropdownItemClick +=
      [this](const std::string& key) { btmStandard_DropdownItemClick(key); };
  // The cancel flag is left unchanged, so an edit is never cancelled here; AfterEdit rejects bad
  // names instead.
  VSFErrorHandler.BeforeEdit +=
      [this](int32_t row, int32_t col, bool&) { VSFErrorHandler_BeforeEdit(row, col); };
  VSFErrorHandler.AfterEdit +=
      [this](int32_t row, int32_t col) { VSFErrorHandler_AfterEdit(row, col); };
  // Each change of selection reloads the fields from the table. AppendRow and LoadParametr rely on
  // this when they set the row.
  VSFErrorHandler.AfterSelChange += [this](int32_t, int32_t, int32_t, int32_t) {
    ProcGuard proc(kObject, "VSFErrorHandler_AfterSelChange");
    proc.Step(10, [&] { ViewAllField(); });
  };
  VSFErrorHandler.GotFocus += [this] { VSFErrorHandler_GotFocus(); };
}

frmErrorHandlerScheme::~frmErrorHandlerScheme() = default;

// Positions are in twips and relative to each control's container, laid out for the design client
// size.
void frmErrorHandlerScheme::Design() {
  SetCaption("Error Handler Scheme");
  SetBorderStyle(forms::vbSizable);
  SetMinButton(false);
  SetMaxButton(true);
  SetClientSize(kDesignWidth, kDesignHeight);
  const forms::StdFont buttons = FontOf("MS Sans Serif", 8.25);
  const forms::StdFont code = FontOf("Courier New", 9);

  C1EAll.Move(0, 0, kDesignWidth, kDesignHeight);
  C1ESmaTableErrorHandlerSheme.Move(90, 90, 2640, 360);
  btmAdd.Move(0, 0, 840, 360);
  btmAdd.SetCaption("Add");
  btmDup.Move(840, 0, 825, 360);
  btmDup.SetCaption("Dup");
  btmDelete.Move(1665, 0, 975, 360);
  btmDelete.SetCaption("Delete");
  for (forms::CommandButton* b : {&btmAdd, &btmDup, &btmDelete})
    b->SetFont(buttons);

  VSFErrorHandler.Move(90, 510, 2640, 5280);
  VSFErrorHandler.SetEditable(forms::flexEDKbdMouse);
  VSFErrorHandler.SetCols(2);
  VSFErrorHandler.SetRows(1);
  VSFErrorHandler.SetFixedRows(1);
  VSFErrorHandler.SetFixedCols(1);
  VSFErrorHandler.SetColWidth(0, 255);
  VSFErrorHandler.SetColWidth(1, 2300);
  VSFErrorHandler.SetTextMatrix(0, kNameCol, "Name Error");

  C1ESmaHeaderFooter.Move(2790, 90, 7875, 360);
  // Picture buttons: their names are their tool tips.
  const struct {
    forms::DropDownButton* button;
    const char* tip;
    int32_t left;
  } tools[] = {{&btmCut, "Cut", 0}, {&btmCopy, "Copy", 420}, {&btmPaste, "Paste", 840}};
  // Cut, Copy and Paste take consecutive picture faces, starting at kFirstClipboardFace.
  int32_t face = kFirstClipboardFace;
  for (const auto& t : tools) {
    t.button->Move(t.left, 0, 420, 360);
    t.button->SetToolTipText(t.tip);
    t.button->SetPicture(face++);
    t.button->SetFont(buttons);
  }
  btmStandard.Move(1260, 0, 1170, 360);
  btmStandard.SetCaption("Standard");
  btmStandard.SetDropdownOnly(true);
  btmStandard.SetFont(buttons);

  C1EHeader.Move(2790, 510, 7875, 1800);
  C1EHeader.SetCaption("Header");
  RicHeader.Move(0, 225, 7875, 1575);
  RicHeader.SetFont(code);
  C1EFooter.Move(2790, 2370, 7875, 2460);
  C1EFooter.SetCaption("Footer");
  RicFooter.Move(0, 225, 7875, 2235);
  RicFooter.SetFont(code);

  chkInsertLine.Move(2790, 5160, 3750, 285);
  chkInsertLine.SetCaption("Insert line numbers before code statements");
  lblBaseNumber.Move(6570, 5190, 1215, 255);
  lblBaseNumber.SetCaption("Base Number:");
  lblBaseNumber.SetAlignment(forms::vbRightJustify);
  txtBaseNumber.Move(7815, 5160, 585, 285);
  txtBaseNumber.SetText("0");
  lblStep.Move(8430, 5190, 555, 255);
  lblStep.SetCaption("Step:");
  lblStep.SetAlignment(forms::vbRightJustify);
  txtStep.Move(9030, 5160, 570, 285);
  txtStep.SetText("0");
  chkChangeOn.Move(2790, 5505, 4965, 285);
  chkChangeOn.SetCaption("Change \"On Error Goto 0\" statements to \"On error Goto <Label>\"");
  lblLabelName.Move(7800, 5535, 1185, 255);
  lblLabelName.SetCaption("Label name:");
  lblLabelName.SetAlignment(forms::vbRightJustify);
  txtLabelName.Move(9030, 5505, 1635, 285);
  // Both switches start off, so their boxes start disabled.
  txtBaseNumber.SetEnabled(false);
  txtStep.SetEnabled(false);
  txtLabelName.SetEnabled(false);
}

void frmErrorHandlerScheme::Form_Load() {
  ProcGuard proc(kObject, "Form_Load");
  // Lines wrap only beyond six box widths.
  if (!proc.Step(10, [&] { RicFooter.SetRightMargin(RicFooter.Width() * 6); })) return;
  if (!proc.Step(20, [&] { RicHeader.SetRightMargin(RicHeader.Width() * 6); })) return;
  if (!proc.Step(30, [&] { BindPlacement(); })) return;
  if (!proc.Step(40, [&] { PutBackPlacement(); })) return;
  // Must come before step 60: LoadParametr reads the table through Schemes(), which raises while
  // the handler is unset.
  if (!proc.Step(50, [&] { mSQLErrorHandler = std::make_shared<CSQLErrorHandler>(); })) return;
  if (!proc.Step(60, [&] { LoadParametr(); })) return;
  if (!proc.Step(70, [&] {
        btmStandard.ClearItems();
        for (const auto& p : kPlaceholders)
          btmStandard.AddItem(p.key, p.caption);
      }))
    return;
  // No rich box is tracked at load, so the four tools start disabled.
  if (!proc.Step(80, [&] { TrackBox(0); })) return;
  proc.Step(90, [&] {
    // A missing settings object is raised as an error, so the guard reports it instead of
    // dereferencing null.
    if (!gAppSettings) vb::Raise(vb::err::kObjectNotSet);
    const vb::Variant width =
        gAppSettings->GetSetting(kSection, kColWidthValue, vb::Variant(kDefaultColWidth));
    C1EAll.SetGridColWidth(0, vb::CLng(width));
  });
}

void frmErrorHandlerScheme::UnloadSteps(int16_t&) {
  ProcGuard proc(kObject, "Form_Unload");
  // The number boxes are not checked here: their texts are written as they read.
  if (!proc.Step(10, [&] { UpdateRecord(); })) return;
  if (!proc.Step(20, [&] {
        if (!gAppSettings) vb::Raise(vb::err::kObjectNotSet);
        gAppSettings->SaveSetting(kSection, kColWidthValue,
                                  vb::Variant(int32_t{C1EAll.GridColWidth(0)}));
      }))
    return;
  if (!proc.Step(30, [&] { mSQLErrorHandler.reset(); })) return;
  if (!proc.Step(40, [&] { ClearToolFormFlag(); })) return;
  proc.Step(50, [&] { SavePlacement(); });
}

void frmErrorHandlerScheme::Form_Resize() {
  ProcGuard proc(kObject, "Form_Resize");
  if (WindowState() == forms::vbMinimized) return;
  // The panel stretches the list and the header and moves the switches down; the footer takes
  // the height the window gained. A window smaller than its design keeps the footer readable.
  ResumeNext([&] {
    const auto width = static_cast<int32_t>(ScaleWidth());
    const auto height = static_cast<int32_t>(ScaleHeight());
    C1EAll.Move(0, 0, width, height);
    // For example, a client area 2000 twips wider than the design gives a footer 9875 wide. One
    // 1000 twips shorter gives a footer 1460 high, and one 2880 shorter would give -420, which is
    // clamped to 600.
    C1EFooter.Move(2790, 2370, std::max(0, 7875 + width - kDesignWidth),
                   std::max(600, 2460 + height - kDesignHeight));
  });
}

CSQLErrorHandler& frmErrorHandlerScheme::Schemes() {
  // Without the personal database the editor has no table access: VB's "object not set".
  if (!mSQLErrorHandler) vb::Raise(vb::err::kObjectNotSet);
  return *mSQLErrorHandler;
}

// Converts the box text with vb::Val and rounds the result to a 32-bit integer.
int32_t frmErrorHandlerScheme::BoxNumber(const std::string& text) {
  return vb::RoundToLong(vb::Val(text));
}

// Returns whichever comes first: the first character the platform cannot hold, or the first
// control character (below 32, or 127). It returns npos when there is neither. The scan stops at
// `first`, so for "a\tb" the tab at 1 wins over any later unheld character.
size_t frmErrorHandlerScheme::FirstRefusedCharacter(const std::string& typed) {
  size_t first = forms::FirstUnheldCharacter(typed);
  for (size_t k = 0; k < std::min(first, typed.size()); ++k) {
    const auto b = static_cast<unsigned char>(typed[k]);
    if (b < 32 || b == 127) return k;
  }
  return first;
}

void frmErrorHandlerScheme::UpdateRecord() {
  ProcGuard proc(kObject, "UpdateRecord");
  // Every value is read before the one write, so a number out of range writes nothing.
  proc.Step(10, [&] {
    const std::string name = CurrentName();
    // The header row or an empty grid has no name, so nothing is written.
    if (name.empty()) return;
    const std::string header = RicHeader.TextRTF();
    const std::string footer = RicFooter.TextRTF();
    const int32_t insertLine = chkInsertLine.Value() == forms::vbChecked ? 1 : 0;
    // A disabled box writes 0 (or "" for the label) instead of its text, so turning a switch off
    // clears the stored values.
    const int32_t base = txtBaseNumber.Enabled() ? BoxNumber(txtBaseNumber.Text()) : 0;
    const int32_t step = txtStep.Enabled() ? BoxNumber(txtStep.Text()) : 0;
    const int32_t changeError = chkChangeOn.Value() == forms::vbChecked ? 1 : 0;
    const std::string label = txtLabelName.Enabled() ? txtLabelName.Text() : std::string();
    // Header and footer are stored as RTF, so their formatting is kept.
    Schemes().UpdateRecord(name, header, footer, insertLine, base, step, changeError, label);
  });
}

void frmErrorHandlerScheme::EnabledStandardMenu() {
  ProcGuard proc(kObject, "EnabledStandardMenu");
  // All four tools share one rule: they are enabled exactly when a rich box is tracked.
  const bool on = mActiveRichBox != 0;
  if (!proc.Step(10, [&] { btmCut.SetEnabled(on); })) return;
  if (!proc.Step(20, [&] { btmCopy.SetEnabled(on); })) return;
  if (!proc.Step(30, [&] { btmPaste.SetEnabled(on); })) return;
  proc.Step(40, [&] { btmStandard.SetEnabled(on); });
}

void frmErrorHandlerScheme::TrackBox(int32_t which) {
  // 0 stands for no box, 1 for the footer and 2 for the header. TrackedBox maps the value back to
  // the box.
  mActiveRichBox = which;
  EnabledStandardMenu();
}

forms::RichTextBox* frmErrorHandlerScheme::TrackedBox() {
  if (mActiveRichBox == 1) return &RicFooter;
  if (mActiveRichBox == 2) return &RicHeader;
  return nullptr;
}

void frmErrorHandlerScheme::ApplyInsertLineRule() {
  const bool on = chkInsertLine.Value() == forms::vbChecked;
  txtBaseNumber.SetEnabled(on);
  txtStep.SetEnabled(on);
}

void frmErrorHandlerScheme::ApplyChangeOnRule() {
  txtLabelName.SetEnabled(chkChangeOn.Value() == forms::vbChecked);
}

// With no name, or a name not found, the first scheme becomes current.
void frmErrorHandlerScheme::LoadParametr(const std::optional<std::string>& name) {
  ProcGuard proc(kObject, "LoadParametr");
  vb::Variant table;
  if (!proc.Step(10, [&] { table = Schemes().GetTable(); })) return;
  // The fill starts only after the table was read, so a failed read leaves the grid and fields as
  // they were.
  Fill fill(*this);
  if (!proc.Step(20, [&] {
        VSFErrorHandler.Clear();
        // Clear empties every cell and one row keeps only the header, so the caption is written
        // again.
        VSFErrorHandler.SetRows(1);
        VSFErrorHandler.SetCols(2);
        VSFErrorHandler.SetTextMatrix(0, kNameCol, "Name Error");
      }))
    return;
  if (!table.IsArray()) {
    proc.Step(30, [&] { VSFErrorHandler.SetRow(0); });
    return;
  }
  const vb::Array& t = table.GetArray();
  // The read packs the named schemes at the front; the empty slots after them are no schemes.
  int32_t shown = 0, current = 0;
  if (!proc.Step(40, [&] {
        for (int32_t i = t.LBound(1); i <= t.UBound(1); ++i) {
          const std::string n = vb::TextOf(t(i, 0));
          if (n.empty()) break;
          VSFErrorHandler.AddItem("");
          VSFErrorHandler.SetTextMatrix(VSFErrorHandler.Rows() - 1, kNameCol, n);
          ++shown;
          // current is an offset from LBound. With LBound 0 and a match at i = 2, current is 2 and
          // step 60 selects grid row 3.
          if (name && current == 0 && vb::SameText(n, *name)) current = i - t.LBound(1);
        }
      }))
    return;
  if (shown == 0) {
    proc.Step(50, [&] { VSFErrorHandler.SetRow(0); });
    return;
  }
  if (!proc.Step(60, [&] { VSFErrorHandler.SetRow(current + 1); })) return;
  const int32_t r = t.LBound(1) + current;
  // Columns 1 to 7 are read in the order UpdateRecord writes them: header, footer, insert switch,
  // base, step, change switch, label.
  proc.Step(70, [&] {
    RicHeader.SetTextRTF(vb::TextOf(t(r, 1)));
    RicFooter.SetTextRTF(vb::TextOf(t(r, 2)));
    chkInsertLine.SetValue(vb::CBool(t(r, 3)) ? forms::vbChecked : forms::vbUnchecked);
    txtBaseNumber.SetText(vb::TextOf(t(r, 4)));
    txtStep.SetText(vb::TextOf(t(r, 5)));
    chkChangeOn.SetValue(vb::CBool(t(r, 6)) ? forms::vbChecked : forms::vbUnchecked);
    txtLabelName.SetText(vb::TextOf(t(r, 7)));
  });
}

void frmErrorHandlerScheme::ViewAllField() {
  ProcGuard proc(kObject, "ViewAllField");
  vb::Variant record;
  if (!proc.Step(10, [&] {
        const std::string name = CurrentName();
        if (!name.empty()) record = Schemes().GetRecordTable(name);
      }))
    return;
  // With no current name or no record, the fields keep what they show.
  if (!record.IsArray()) return;
  const vb::Array& r = record.GetArray();
  Fill fill(*this);
  proc.Step(20, [&] {
    // The record is one row that uses the same column numbers as the table in LoadParametr.
    RicHeader.SetTextRTF(vb::TextOf(r(1)));
    RicFooter.SetTextRTF(vb::TextOf(r(2)));
    chkInsertLine.SetValue(vb::CBool(r(3)) ? forms::vbChecked : forms::vbUnchecked);
    txtBaseNumber.SetText(vb::TextOf(r(4)));
    txtStep.SetText(vb::TextOf(r(5)));
    chkChangeOn.SetValue(vb::CBool(r(6)) ? forms::vbChecked : forms::vbUnchecked);
    txtLabelName.SetText(vb::TextOf(r(7)));
  });
}

void frmErrorHandlerScheme::ResetFields() {
  // Inside a fill, so any switch click that SetValue raises does not write these blanks to the
  // table.
  Fill fill(*this);
  RicFooter.SetText("");
  RicHeader.SetText("");
  chkInsertLine.SetValue(forms::vbUnchecked);
  chkChangeOn.SetValue(forms::vbUnchecked);
  txtBaseNumber.SetText("0");
  txtStep.SetText("0");
  txtLabelName.SetText("");
}

std::string frmErrorHandlerScheme::CurrentName() {
  const int32_t row = VSFErrorHandler.Row();
  // Row 0 is the header, so it and any row outside the grid give "".
  if (row < 1 || row >= VSFErrorHandler.Rows()) return "";
  return VSFErrorHandler.TextMatrix(row, kNameCol);
}

bool frmErrorHandlerScheme::Confirmed(const char* verb, const std::string& name) {
  return vb::person().MsgBox(
             "Are you sure that you want to " + std::string(verb) + " the record '" + name + "' ?",
             vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, vb::App::Title()) == vb::vbYes;
}

void frmErrorHandlerScheme::AppendRow(const std::string& name) {
  // The name is in place before the row becomes current, so the list's own selection handling
  // shows the new scheme's stored values first.
  VSFErrorHandler.AddItem("");
  VSFErrorHandler.SetTextMatrix(VSFErrorHandler.Rows() - 1, kNameCol, name);
  VSFErrorHandler.SetRow(VSFErrorHandler.Rows() - 1);
}

bool frmErrorHandlerScheme::CheckDuplicateName(const std::string& name) {
  ProcGuard proc(kObject, "CheckDuplicateName");
  bool found = false;
  // The comparison ignores case, so "Std" and "STD" count as the same name. It returns false if
  // the step aborts.
  proc.Step(10, [&] {
    for (int32_t r = 1; r < VSFErrorHandler.Rows() && !found; ++r)
      found = vb::SameText(VSFErrorHandler.TextMatrix(r, kNameCol), name);
  });
  return found;
}

void frmErrorHandlerScheme::AddRecord() {
  ProcGuard proc(kObject, "AddRecord");
  std::string name;
  // A refused character asks for the name again, and so does a duplicate name. Only Cancel, a
  // blank answer, a new name or an aborted step leave the loop.
  for (;;) {
    std::optional<std::string> answer;
    if (!proc.Step(10, [&] {
          answer = vb::person().InputBox("Specify below the new scheme name:", "New Scheme", "");
        }))
      return;
    // Cancel, an empty answer and one of blanks alone end the command.
    if (!answer) return;
    name = vb::Trim(*answer);
    if (name.empty()) return;
    // The untrimmed answer is checked, so a control character among leading or trailing blanks is
    // refused too.
    if (const size_t bad = FirstRefusedCharacter(*answer); bad != std::string::npos) {
      if (!proc.Step(20, [&] {
            mFunctions::myBreak(3, "Name Error", mFunctions::SymbolShown(*answer, bad), "");
          }))
        return;
      continue;
    }
    if (!CheckDuplicateName(name)) break;
    if (!proc.Step(30, [&] { mFunctions::myBreak(12, name, "", ""); })) return;
  }
  // The list takes the scheme only when the table did.
  bool inserted = false;
  // inserted is set only after InsertRecord returns, so the row is appended only if that call
  // completed.
  if (!proc.Step(40,
                 [&] {
                   Schemes().InsertRecord(name);
                   inserted = true;
                 }) ||
      !inserted)
    return;
  // The fill covers both the new row's selection and the blanks, so neither writes. When it ends,
  // both switches are off and their boxes are disabled.
  Fill fill(*this);
  if (!proc.Step(50, [&] { AppendRow(name); })) return;
  proc.Step(60, [&] { ResetFields(); });
}

void frmErrorHandlerScheme::DuplicateRecord() {
  ProcGuard proc(kObject, "DuplicateRecord");
  std::string name;
  if (!proc.Step(10, [&] { name = CurrentName(); })) return;
  if (name.empty()) return;
  bool yes = false;
  if (!proc.Step(20, [&] { yes = Confirmed("copy", name); })) return;
  if (!yes) return;
  // For example, "Std" gives "Copy Std". If that name is already listed, the command stops before
  // anything is written.
  const std::string copy = "Copy " + name;
  if (CheckDuplicateName(copy)) {
    proc.Step(30, [&] { mFunctions::myBreak(12, copy, "", ""); });
    return;
  }
  // The shown values, read before anything is written.
  int16_t insertLine = 0, changeOn = 0;
  std::string footer, header, label;
  int32_t base = 0, step = 0;
  if (!proc.Step(40, [&] {
        insertLine = chkInsertLine.Value();
        changeOn = chkChangeOn.Value();
        // Text, not TextRTF: the copy keeps the words but not the formatting, which ShowPlainText
        // then shows in the box's own font.
        footer = RicFooter.Text();
        header = RicHeader.Text();
        // Any failure while reading ends the command at step 40, before the insert.
        base = vb::CLng(vb::Variant(txtBaseNumber.Text()));
        step = vb::CLng(vb::Variant(txtStep.Text()));
        label = txtLabelName.Text();
      }))
    return;
  bool inserted = false;
  if (!proc.Step(50,
                 [&] {
                   Schemes().InsertRecord(copy);
                   inserted = true;
                 }) ||
      !inserted)
    return;
  {
    // The braces end the fill before step 80. Its destructor enables the boxes by the copied
    // switches, and UpdateRecord reads base, step and label only from enabled boxes.
    Fill fill(*this);
    if (!proc.Step(60, [&] { AppendRow(copy); })) return;
    if (!proc.Step(70, [&] {
          ShowPlainText(RicFooter, footer);
          ShowPlainText(RicHeader, header);
          chkInsertLine.SetValue(insertLine);
          chkChangeOn.SetValue(changeOn);
          txtBaseNumber.SetText(std::to_string(base));
          txtStep.SetText(std::to_string(step));
          txtLabelName.SetText(label);
        }))
      return;
  }
  // Writes the copied values, header and footer included as the RTF of the plain text shown, to
  // the new scheme.
  proc.Step(80, [&] { UpdateRecord(); });
}

void frmErrorHandlerScheme::DeleteRecord(const std::optional<std::string>& name) {
  ProcGuard proc(kObject, "DeleteRecord");
  std::string target;
  if (!proc.Step(10, [&] { target = name ? *name : CurrentName(); })) return;
  if (target.empty()) return;
  bool yes = false;
  if (!proc.Step(20, [&] { yes = Confirmed("delete", target); })) return;
  if (!yes) return;
  // The list loses the scheme only when the table did.
  bool deleted = false;
  if (!proc.Step(30,
                 [&] {
                   Schemes().DeleteRecord(target);
                   deleted = true;
                 }) ||
      !deleted)
    return;
  proc.Step(40, [&] {
    // Without a name the current row is taken directly. With one, the first row that matches it,
    // ignoring case, is removed.
    int32_t row = -1;
    if (!name) row = VSFErrorHandler.Row();
    for (int32_t r = 1; r < VSFErrorHandler.Rows() && row < 0; ++r) {
      if (vb::SameText(VSFErrorHandler.TextMatrix(r, kNameCol), target)) row = r;
    }
    // Row 0 is the header and is never removed; a name not found in the grid removes nothing.
    if (row >= 1) VSFErrorHandler.RemoveItem(row);
    VSFErrorHandler.Refresh();
  });
}

void frmErrorHandlerScheme::btmDelete_Click() {
  ProcGuard proc(kObject, "btmDelete_Click");
  if (!proc.Step(10, [&] { DeleteRecord(); })) return;
  // Declined or not, the fields show the current row's scheme again.
  proc.Step(20, [&] { ViewAllField(); });
}

void frmErrorHandlerScheme::SwitchClicked(bool insertLine) {
  ProcGuard proc(kObject, insertLine ? "chkInsertLine_Click" : "chkChangeOn_Click");
  // The rule runs even during a fill, so the boxes always follow the switch; only the write is
  // skipped.
  if (!proc.Step(10, [&] {
        if (insertLine)
          ApplyInsertLineRule();
        else
          ApplyChangeOnRule();
      }))
    return;
  if (filling_) return;
  proc.Step(20, [&] { UpdateRecord(); });
}

void frmErrorHandlerScheme::FieldLeft() {
  ProcGuard proc(kObject, "FieldLeft");
  if (filling_) return;
  proc.Step(10, [&] { UpdateRecord(); });
}

void frmErrorHandlerScheme::NumberBoxLeft(forms::TextBox& box) {
  ProcGuard proc(kObject, box.Name() + "_LostFocus");
  // Values filled into the box must not be checked or written.
  if (filling_) return;
  bool accepted = false;
  if (!proc.Step(10, [&] { accepted = mFunctions::CheckNumberValue(vb::Variant(box.Text())); }))
    return;
  // A refused value writes nothing and keeps focus in the box, so the stored number stays as it
  // was.
  if (accepted) {
    proc.Step(20, [&] { UpdateRecord(); });
  } else {
    proc.Step(30, [&] { box.SetFocus(); });
  }
}

void frmErrorHandlerScheme::RichBoxChanged(forms::RichTextBox& box) {
  ProcGuard proc(kObject, box.Name() + "_Change");
  // Runs on every change, filled or typed, and never writes to the table.
  proc.Step(10, [&] { mFunctions::ViewTextRichtextbox(box, box.Text()); });
}

void frmErrorHandlerScheme::ClipboardTool(int tool) {
  static constexpr const char* kNames[] = {"btmCut_Click", "btmCopy_Click", "btmPaste_Click"};
  ProcGuard proc(kObject, kNames[tool]);
  forms::RichTextBox* box = TrackedBox();
  // With no rich box tracked, every tool does nothing.
  if (!box) return;
  if (tool == kPaste) {
    // Only plain text is pasted; a picture alone on the clipboard changes nothing.
    if (!win::IsClipboardFormatAvailable(win::CF_TEXT)) return;
    std::string text;
    if (!proc.Step(10, [&] { text = win::GetClipboardText(); })) return;
    if (!proc.Step(20, [&] { box->SetSelText(text); })) return;
  } else {
    if (!proc.Step(30, [&] {
          // A failed copy is raised, so step 40 never clears a selection that did not reach the
          // clipboard.
          if (!win::SetClipboardText(box->SelText())) vb::Raise(vb::err::kInvalidProcedureCall);
        }))
      return;
    if (tool == kCut && !proc.Step(40, [&] { box->SetSelText(""); })) return;
  }
  proc.Step(50, [&] { box->SetFocus(); });
}

void frmErrorHandlerScheme::btmStandard_DropdownItemClick(const std::string& key) {
  ProcGuard proc(kObject, "btmStandard_DropdownItemClick");
  const char* text = nullptr;
  for (const auto& p : kPlaceholders) {
    // The test on *p.key skips separators, so an empty key never picks the separator's empty text.
    if (*p.key && key == p.key) text = p.text;
  }
  forms::RichTextBox* box = TrackedBox();
  if (!text || !box) return;
  if (!proc.Step(10, [&] { box->SetSelText(text); })) return;
  proc.Step(20, [&] { box->SetFocus(); });
}

void frmErrorHandlerScheme::VSFErrorHandler_GotFocus() {
  ProcGuard proc(kObject, "VSFErrorHandler_GotFocus");
  proc.Step(10, [&] { TrackBox(0); });
}

void frmErrorHandlerScheme::VSFErrorHandler_BeforeEdit(int32_t row, int32_t col) {
  ProcGuard proc(kObject, "VSFErrorHandler_BeforeEdit");
  // Edits of fixed cells record nothing.
  if (row < 1 || col < 1) return;
  proc.Step(10, [&] { mOldName = VSFErrorHandler.TextMatrix(row, col); });
}

void frmErrorHandlerScheme::VSFErrorHandler_AfterEdit(int32_t row, int32_t col) {
  ProcGuard proc(kObject, "VSFErrorHandler_AfterEdit");
  if (row < 1 || col < 1) return;
  std::string typed, name;
  if (!proc.Step(10, [&] {
        typed = VSFErrorHandler.TextMatrix(row, col);
        name = vb::Trim(typed);
      }))
    return;
  // A refused name puts the previous one back, so the list and the table keep one name.
  const auto refuse = [&](int32_t line, int32_t warning, const std::string& text,
                          const std::string& text2 = "") {
    if (!proc.Step(line, [&] { mFunctions::myBreak(warning, text, text2, ""); })) return;
    proc.Step(line + 5, [&] { VSFErrorHandler.SetTextMatrix(row, col, mOldName); });
  };
  // The checks run in order: empty name, refused character, then a duplicate in any other row.
  // Each refusal shows its warning and then puts mOldName back.
  if (name.empty()) return refuse(20, 11, "");
  if (const size_t bad = FirstRefusedCharacter(typed); bad != std::string::npos)
    return refuse(30, 3, "Name Error", mFunctions::SymbolShown(typed, bad));
  bool duplicate = false;
  if (!proc.Step(40, [&] {
        for (int32_t r = 1; r < VSFErrorHandler.Rows() && !duplicate; ++r)
          duplicate = r != row && vb::SameText(VSFErrorHandler.TextMatrix(r, col), name);
      }))
    return;
  if (duplicate) return refuse(50, 12, mOldName);
  // The trimmed name replaces what was typed, so the grid never shows leading or trailing blanks.
  if (!proc.Step(60, [&] { VSFErrorHandler.SetTextMatrix(row, col, name); })) return;
  // The comparison is case-sensitive, so changing only the case of a name still renames the scheme
  // in the table.
  if (name == mOldName) return;  // nothing renamed
  bool renamed = false;
  proc.Step(70, [&] {
    Schemes().UpdateRecordKey(name, mOldName);
    renamed = true;
  });
  // If the table rename failed, the grid goes back to the old name so it still matches the table.
  if (!renamed) proc.Step(80, [&] { VSFErrorHandler.SetTextMatrix(row, col, mOldName); });
}

}  // namespace zazav
