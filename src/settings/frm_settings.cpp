/*
 * Runs the add-in's settings dialog, a page list beside a tabbed area of fields, font pickers and
 * two editable tables. The constructor wires each control's event to a member, and Design places
 * and captions every control. Form_Load must come first: it creates the font restorer, the
 * personal connection, the two recordsets and the type reader, and then LoadParametr fills every
 * field from the kSection settings and binds the tables. SaveParamert writes the same keys back,
 * one guarded step per value. Form_Activate fills the page list from the tab captions. UnloadSteps
 * unbinds the grids, commits and closes both tables, and releases what Form_Load created.
 */
#include "settings/frm_settings.h"

#include <initializer_list>
#include <optional>

#include "common/connection_mdb.h"
#include "common/help_topics.h"
#include "common/sql_data_type.h"
#include "common/warnings.h"
#include "platform/vb/app.h"
#include "platform/vb/datetime.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "runtime/app_settings.h"
#include "runtime/font_dialog.h"
#include "runtime/font_restore.h"
#include "runtime/proc_guard.h"
#include "runtime/recordset_source.h"

namespace zazav {

namespace {
// The object name under which every ProcGuard of this dialog reports its failures.
constexpr char kForm[] = "frmSettings";

// The member types without the "(None)" entry that the first list starts with: what reading the
// table again without a default gives (Null when no named type is left), without reading it.
vb::Variant WithoutFirstEntry(const vb::Variant& types) {
  if (!types.IsArray()) return types;
  const vb::Array& all = types.GetArray();
  // The default entry is taken to sit at index 0. For example, an array 0..3 of (None), Boolean,
  // Long, String gives Boolean, Long, String (0..2). An array holding only (None) gives last = -1
  // and answers Null.
  const int32_t last = all.UBound() - 1;
  if (last < 0) return vb::Variant::Null();
  vb::Array rest(0, last);
  for (int32_t i = 0; i <= last; ++i)
    rest(i) = all(i + 1);
  return vb::Variant(rest);
}

// The pages' captions, separated by |. Their order fixes each page's tab index, and Form_Activate
// copies them into List1 in the same order, so a list index is also a tab index.
constexpr char kPages[] =
    "Author|Procedure|Property|Class|Enum|Snippet Manager|Exceptions|Control Type|Explorer";
constexpr int32_t kFontDialogFlags = 513;
// Labels stand left of their fields; the fields start at one column of every page.
constexpr int32_t kLabelLeft = 120, kFieldLeft = 2280, kFieldWidth = 3000, kRow = 420;
// The tables' row-header column, as narrow as in the add-in's other bound grids.
constexpr int32_t kRowHeaderWidth = 255;
// Where the builders, the header lines and the explorer read what this dialog saves.
constexpr char kSection[] = "Settings\\Nerlix\\frmSettings";

// Raises kObjectNotSet when no settings store exists. Otherwise it answers the value stored under
// kSection for key, or fallback when there is none.
vb::Variant Setting(const char* key, const vb::Variant& fallback) {
  if (!gAppSettings) vb::Raise(vb::err::kObjectNotSet, "gAppSettings");
  return gAppSettings->GetSetting(kSection, key, fallback);
}

// The choices as an array from 0, for AddListInCombobox.
vb::Variant Choices(std::initializer_list<const char*> items) {
  // For example, Choices({"", "Static"}) gives an array with bounds 0..1.
  vb::Array list(0, static_cast<int32_t>(items.size()) - 1);
  int32_t i = 0;
  for (const char* item : items)
    list(i++) = std::string(item);
  return vb::Variant(std::move(list));
}

vb::Variant Number(int32_t n) {
  return vb::Variant(n);
}
vb::Variant Text(const char* t) {
  return vb::Variant(std::string(t));
}

void FillCheck(forms::CheckBox& box, const char* key, int32_t fallback) {
  // The stored value is converted through CInt, so a number saved either as text or as a number
  // loads the same way.
  box.SetValue(vb::CInt(Setting(key, Number(fallback))));
}
void FillText(forms::TextBox& box, const char* key, const char* fallback) {
  box.SetText(vb::TextOf(Setting(key, Text(fallback))));
}
void FillCombo(forms::ComboBox& combo, const char* key, const vb::Variant& choices,
               const char* fallback) {
  // The stored choice is handed to AddListInCombobox together with the list.
  mFunctions::AddListInCombobox(combo, choices, Setting(key, Text(fallback)));
}

// A drop-down stores its selected choice, or nothing when none is selected.
std::string ComboText(const forms::ComboBox& combo) {
  // ListIndex is -1 when nothing is selected, and that saves as an empty text.
  return combo.ListIndex() < 0 ? std::string() : combo.List(combo.ListIndex());
}

// Raises kObjectNotSet without a settings store, just as Setting does.
void Save(const char* key, const vb::Variant& value) {
  if (!gAppSettings) vb::Raise(vb::err::kObjectNotSet, "gAppSettings");
  gAppSettings->SaveSetting(kSection, key, value);
}
}  // namespace

frmSettings::frmSettings() : ToolFormWindow(kForm, FlagAtUnload::kLeaves) {
  // Each handler opens its own ProcGuard, so a failure is reported under the handler's own
  // procedure name.
  List1.Click += [this] {
    ProcGuard proc(kForm, "List1_Click");
    // The selected list index becomes the visible page; this works because List1 holds the
    // captions in tab order.
    proc.Step(10, [&] { VSIndexTab1.SetCurrTab(static_cast<int16_t>(List1.ListIndex())); });
  };
  btmSave.Click += [this] {
    ProcGuard proc(kForm, "btmSave_Click");
    proc.Step(10, [&] { SaveParamert(); });
  };
  // Cancel and Exit both unload without saving. Only the Save button writes the settings.
  const auto close = [this](const char* procedure) {
    ProcGuard proc(kForm, procedure);
    proc.Step(10, [&] { Unload(); });
  };
  btmCancel.Click += [close] { close("btmCancel_Click"); };
  btmExit.Click += [close] { close("btmExit_Click"); };
  btmHelp.Click += [] {
    ProcGuard proc(kForm, "btmHelp_Click");
    proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix(std::string("Settings.htm")); });
  };
  const auto fontButton = [this](forms::CommandButton& button, forms::RichTextBox& box,
                                 forms::TextBox& name) {
    // box and name are the form's own controls, so the captured references stay valid as long as
    // the handler can fire.
    button.Click += [this, &box, &name] { ChooseFont(box, name); };
  };
  fontButton(btmRicViewProcedureBuilder, RicViewProcedureBuilder, txtRicViewProcedureBuilder);
  fontButton(btmRicViewPropertyBuilder, RicViewPropertyBuilder, txtRicViewPropertyBuilder);
  fontButton(btmRicViewClassBuilder, RicViewClassBuilder, txtRicViewClassBuilder);
  fontButton(btmRicViewEnumBuilder, RicViewEnumBuilder, txtRicViewEnumBuilder);
  fontButton(btmRicCodeFragmentBuilder, RicCodeFragmentBuilder, txtRicCodeFragmentBuilder);
  fontButton(btmRicCodeObjectFragmentBuilder, RicCodeObjectFragmentBuilder,
             txtRicCodeObjectFragmentBuilder);
  fontButton(btmRicUserCode, RicUserCode, txtRicUserCode);
  btmAdd.Click += [this] { AddRecord("btmAdd_Click", fgTable, rsMemberType_); };
  btmAddControl.Click +=
      [this] { AddRecord("btmAddControl_Click", fgTableControl, rsControlType_); };
  btmDelete.Click += [this] { DeleteRecord("btmDelete_Click", fgTable, rsMemberType_); };
  btmDeleteControl.Click +=
      [this] { DeleteRecord("btmDeleteControl_Click", fgTableControl, rsControlType_); };
  // Setting cancel rejects the cell's new text; only column 1 is checked.
  fgTable.ValidateEdit += [this](int32_t row, int32_t col, const std::string& text, bool& cancel) {
    CheckInPlaceEdit(fgTable, "CheckDuplicateName", row, col, text, cancel);
  };
  fgTableControl.ValidateEdit +=
      [this](int32_t row, int32_t col, const std::string& text, bool& cancel) {
        CheckInPlaceEdit(fgTableControl, "CheckDuplicateNameControls", row, col, text, cancel);
      };
}

frmSettings::~frmSettings() = default;

void frmSettings::Design() {
  SetCaption("Settings");
  SetBorderStyle(forms::vbFixedDialog);
  SetMinButton(false);
  SetMaxButton(false);
  SetClientSize(8400, 5130);
  List1.Move(75, 75, 1800, 4395);
  VSIndexTab1.Move(1950, 75, 6375, 4395);
  VSIndexTab1.SetCaption(kPages);
  // The page list is the one way to the pages: tabs of their own would show a page the list
  // does not highlight.
  VSIndexTab1.SetTabsVisible(false);
  btmSave.Move(1950, 4620, 1500, 390);
  btmSave.SetCaption("Save");
  btmCancel.Move(3575, 4620, 1500, 390);
  btmCancel.SetCaption("Cancel");
  btmExit.Move(5200, 4620, 1500, 390);
  btmExit.SetCaption("Exit");
  btmHelp.Move(6825, 4620, 1500, 390);
  btmHelp.SetCaption("Help");

  // Rows are kRow apart from 180: row 0 sits at 180 and row 3 at 1440. A label is pushed down by
  // 30 to line its text up with the field, and it ends 60 before kFieldLeft.
  const auto at = [](int32_t row) { return 180 + row * kRow; };
  const auto label = [&](forms::Label& l, const char* caption, int32_t row) {
    l.Move(kLabelLeft, at(row) + 30, kFieldLeft - kLabelLeft - 60, 255);
    l.SetCaption(caption);
  };
  const auto field = [&](forms::Control& c, int32_t row, int32_t width = kFieldWidth) {
    c.Move(kFieldLeft, at(row), width, 315);
  };
  const auto check = [&](forms::CheckBox& c, const char* caption, int32_t left, int32_t row) {
    c.Move(left, at(row), 1500, 285);
    c.SetCaption(caption);
  };
  const auto list = [&](forms::ComboBox& c) { c.SetStyle(forms::vbComboDropdownList); };
  const auto font = [&](forms::Label& l, forms::TextBox& t, forms::CommandButton& b,
                        forms::RichTextBox& box, const char* caption, int32_t row) {
    label(l, caption, row);
    t.SetTag(caption);
    field(t, row, kFieldWidth - 420);
    // The picker button sits at 4920, 360 wide. The name field before it is 2580 wide and ends at
    // 4860, which leaves a gap of 60.
    b.Move(kFieldLeft + kFieldWidth - 360, at(row), 360, 315);
    b.SetCaption("...");
    // The hidden box only carries the font between CFontRestore and the dialog. The text box
    // beside the button shows the font's name.
    box.Move(0, 0, 300, 300);
    box.SetVisible(false);
  };

  pgAuthor.Move(0, 0, 6375, 4000);
  label(lblAuthor, "Author:", 0);
  field(txtAuthor, 0);
  // The Include boxes start at 5400, 120 to the right of where the fields end.
  check(chkIncludeA, "Include", kFieldLeft + kFieldWidth + 120, 0);
  label(lblDateTimeCaption, "Date Time:", 1);
  field(lblDateTime, 1);
  check(chkIncludeD, "Include", kFieldLeft + kFieldWidth + 120, 1);

  // Each page's controls count their rows from 0 again.
  label(lblStaticProcedure, "Static:", 0);
  field(ComStaticProcedure, 0);
  label(lblAccessibilityProcedure, "Accessibility:", 1);
  field(ComAccessibilityProcedure, 1);
  label(lblTypeProcedure, "Type:", 2);
  field(ComTypeProcedure, 2);
  label(lblReturnValueTypeProcedure, "Return Value Type:", 3);
  field(ComReturnValueTypeProcedure, 3);
  label(lblTypeArgument, "Type Argument:", 4);
  field(ComTypeArgument, 4);
  label(lblDescriptionProcedure, "Description:", 5);
  field(txtDescriptionProcedure, 5);
  check(chkHeaderProcedure, "Header", kFieldLeft, 6);
  check(chkOptional, "Optional", kFieldLeft + 1560, 6);
  OptByRef.Move(kFieldLeft, at(7), 1500, 285);
  OptByRef.SetCaption("ByRef");
  OptByVal.Move(kFieldLeft + 1560, at(7), 1500, 285);
  OptByVal.SetCaption("ByVal");
  font(lblRicViewProcedureBuilder, txtRicViewProcedureBuilder, btmRicViewProcedureBuilder,
       RicViewProcedureBuilder, "View Font:", 8);
  // Drop-down lists let the user pick only a listed entry, so ComboText always saves one of the
  // choices or an empty text.
  for (auto* c : {&ComStaticProcedure, &ComAccessibilityProcedure, &ComTypeProcedure,
                  &ComReturnValueTypeProcedure, &ComTypeArgument})
    list(*c);

  label(lblStaticProperty, "Static:", 0);
  field(ComStaticProperty, 0);
  label(lblAccessibilityProperty, "Accessibility:", 1);
  field(ComAccessibilityProperty, 1);
  label(lblValueTipeProperty, "ValueTipe:", 2);
  field(ComValueTipeProperty, 2);
  check(chkGet, "Get", kFieldLeft, 3);
  check(chkLetSet, "Let/Set", kFieldLeft + 1560, 3);
  label(lblDescriptionProperty, "Description:", 4);
  field(txtDescriptionProperty, 4);
  check(chkHeaderProperty, "Header", kFieldLeft, 5);
  font(lblRicViewPropertyBuilder, txtRicViewPropertyBuilder, btmRicViewPropertyBuilder,
       RicViewPropertyBuilder, "View Font:", 6);
  for (auto* c : {&ComStaticProperty, &ComAccessibilityProperty, &ComValueTipeProperty})
    list(*c);

  label(lblCollectionClassName, "Collection Class Name:", 0);
  field(txtCollectionClassName, 0);
  label(lblPrefixCollectionClassName, "Prefix Collection Name:", 1);
  field(txtPrefixCollectionClassName, 1);
  label(lblDescriptionClass, "Description:", 2);
  field(txtDescriptionClass, 2);
  check(chkHeaderClass, "Header", kFieldLeft, 3);
  label(lblPrefixClass, "Prefix text Class:", 4);
  field(txtPrefixClass, 4);
  font(lblRicViewClassBuilder, txtRicViewClassBuilder, btmRicViewClassBuilder, RicViewClassBuilder,
       "View Font:", 5);

  label(lblAccessibilityEnum, "Accessibility:", 0);
  field(ComAccessibilityEnum, 0);
  list(ComAccessibilityEnum);
  label(lblDescriptionEnum, "Description:", 1);
  field(txtDescriptionEnum, 1);
  check(chkHeaderEnum, "Header", kFieldLeft, 2);
  label(lblPrefixEnum, "Prefix:", 3);
  field(txtPrefixEnum, 3);
  font(lblRicViewEnumBuilder, txtRicViewEnumBuilder, btmRicViewEnumBuilder, RicViewEnumBuilder,
       "View Font:", 4);

  font(lblRicCodeFragmentBuilder, txtRicCodeFragmentBuilder, btmRicCodeFragmentBuilder,
       RicCodeFragmentBuilder, "Code Font:", 0);
  font(lblRicCodeObjectFragmentBuilder, txtRicCodeObjectFragmentBuilder,
       btmRicCodeObjectFragmentBuilder, RicCodeObjectFragmentBuilder, "Code Object Font:", 1);
  font(lblRicUserCode, txtRicUserCode, btmRicUserCode, RicUserCode, "User Code Font:", 2);

  // Both table pages share this layout: the grid on the left, with Add and Delete stacked to its
  // right.
  const auto table = [](forms::OutlineGrid& grid, forms::CommandButton& add,
                        forms::CommandButton& del) {
    grid.Move(120, 120, 4800, 3700);
    grid.SetEditable(forms::flexEDKbdMouse);
    add.Move(5040, 120, 1200, 360);
    add.SetCaption("Add");
    del.Move(5040, 540, 1200, 360);
    del.SetCaption("Delete");
  };
  table(fgTable, btmAdd, btmDelete);
  table(fgTableControl, btmAddControl, btmDeleteControl);

  chkAutoPosition.Move(kLabelLeft, at(0), 3000, 285);
  chkAutoPosition.SetCaption("AutoPosition");
}

void frmSettings::Form_Load() {
  ProcGuard proc(kForm, "Form_Load");
  // The steps run in the order later code needs. LoadFont needs fontRestore_, BindTable needs
  // personal_ and the recordsets, and step 30 of LoadParametr needs dataType_. An abort at any
  // step skips LoadParametr.
  if (!proc.Step(10, [&] { RestorePlacement(); })) return;
  if (!proc.Step(20, [&] {
        fontRestore_ = std::make_unique<CFontRestore>();
        fontRestore_->Init(gAppSettings);
      }))
    return;
  if (!proc.Step(30, [&] { personal_ = PersonalConnection(); })) return;
  if (!proc.Step(40, [&] {
        rsMemberType_ = std::make_shared<ado::Recordset>();
        rsControlType_ = std::make_shared<ado::Recordset>();
      }))
    return;
  if (!proc.Step(50, [&] { dataType_ = std::make_unique<CSQLDataType>(); })) return;
  proc.Step(60, [&] { LoadParametr(); });
}

void frmSettings::BindTable(std::shared_ptr<ado::Recordset>& rs, forms::OutlineGrid& grid,
                            const char* query, int32_t cols, int32_t nameWidth) {
  // rs is null when Form_Load ended before it created the recordsets.
  if (!rs) vb::Raise(vb::err::kObjectNotSet, "Recordset");
  rs->ActiveConnection(personal_);
  // A dynamic cursor with optimistic locking makes the recordset editable, so grid edits made
  // through RecordsetSource reach the table.
  rs->CursorType(ado::adOpenDynamic);
  rs->LockType(ado::adLockOptimistic);
  rs->Open(query, personal_);
  grid.BindTo(std::make_shared<RecordsetSource>(rs));
  // For example, a 3-column table gives a 255-wide row header, a name column of nameWidth, and
  // column 2 extended to the grid's edge. With 5 columns, columns 2 and 3 are sized to their
  // contents and column 4 takes the rest.
  grid.SetCols(cols);
  grid.SetColWidth(1, nameWidth);
  // Every column within the grid at the dialog's size: the row-header column a narrow strip,
  // the middle fields as wide as their captions and values, the last field the rest.
  grid.SetColWidth(0, kRowHeaderWidth);
  if (cols > 3) grid.AutoSize(2, cols - 2);
  grid.SetExtendLastCol(true);
}

const CSQLDataType& frmSettings::TypeReader() const {
  // Raises kObjectNotSet when Form_Load did not create the reader.
  if (!dataType_) vb::Raise(vb::err::kObjectNotSet, "CSQLDataType");
  return *dataType_;
}

void frmSettings::LoadParametr() {
  ProcGuard proc(kForm, "LoadParametr");
  // Each step's answer is not looked at. After an abort the guard has ended, so every later step
  // answers false without running, while Ignore goes on with the next field.
  const auto step = [&](int32_t line, auto&& f) { return proc.Step(line, f); };
  step(10, [&] {
    BindTable(rsMemberType_, fgTable, "SELECT * FROM MemberType ORDER BY MemberType.Name", 3, 2000);
  });
  step(20, [&] {
    BindTable(rsControlType_, fgTableControl, "SELECT * FROM ControlType ORDER BY ControlType.Name",
              5, 1400);
  });
  vb::Variant types;
  // Without a reader (no personal database) the type drop-downs stay empty.
  bool typesRead = false;
  // typesRead stays false when this step failed and was ignored. Step 190 then reads the table
  // again instead of trimming a value that was never read.
  step(30, [&] {
    types = TypeReader().GetAllType("(None)");
    typesRead = true;
  });

  step(40, [&] { FillCheck(chkIncludeA, "IncludeAutor", 1); });
  step(50, [&] { FillText(txtAuthor, "Author", ""); });
  step(60, [&] { FillCheck(chkIncludeD, "IncludeDateTime", 1); });
  // The caption shows the current time. It is not a stored setting, and SaveParamert does not
  // write it.
  step(70, [&] { lblDateTime.SetCaption(vb::CStr(vb::Variant(vb::Now()))); });

  step(80, [&] {
    FillCombo(ComStaticProcedure, "ComStaticProcedure", Choices({"", "Static"}), "");
  });
  step(90, [&] {
    FillCombo(ComAccessibilityProcedure, "ComAccessibilityProcedure",
              Choices({"", "Public", "Private", "Friend"}), "");
  });
  step(100, [&] {
    FillCombo(ComTypeProcedure, "ComTypeProcedure", Choices({"Function", "Sub"}), "Sub");
  });
  step(110, [&] {
    FillCombo(ComReturnValueTypeProcedure, "ComReturnValueTypeProcedure", types, "(None)");
  });
  step(120, [&] { FillCombo(ComTypeArgument, "ComTypeArgument", types, "(None)"); });
  step(130, [&] { FillText(txtDescriptionProcedure, "txtDescriptionProcedure", ""); });
  step(140, [&] { FillCheck(chkHeaderProcedure, "chkHeaderProcedure", 1); });
  step(150, [&] { FillCheck(chkOptional, "chkOptional", 1); });
  // The option buttons are stored as the texts "1" and "0". With nothing stored, the fallbacks
  // select ByRef and clear ByVal.
  step(160, [&] { OptByRef.SetValue(vb::TextOf(Setting("OptByRef", Text("1"))) == "1"); });
  step(170, [&] { OptByVal.SetValue(vb::TextOf(Setting("OptByVal", Text("0"))) == "1"); });
  step(180, [&] { LoadFont(RicViewProcedureBuilder, txtRicViewProcedureBuilder); });

  // The same table without the default: taken from the first reading when there was one.
  step(190, [&] { types = typesRead ? WithoutFirstEntry(types) : TypeReader().GetAllType(""); });
  step(200, [&] {
    FillCombo(ComStaticProperty, "ComStaticProperty", Choices({"", "Static"}), "");
  });
  step(210, [&] {
    FillCombo(ComAccessibilityProperty, "ComAccessibilityProperty",
              Choices({"", "Public", "Private", "Friend"}), "");
  });
  step(220, [&] { FillCombo(ComValueTipeProperty, "ComValueTipeProperty", types, "Boolean"); });
  step(230, [&] { FillCheck(chkGet, "chkGet", 1); });
  step(240, [&] { FillCheck(chkLetSet, "chkLetSet", 1); });
  step(250, [&] { FillText(txtDescriptionProperty, "txtDescriptionProperty", ""); });
  step(260, [&] { FillCheck(chkHeaderProperty, "chkHeaderProperty", 1); });
  step(270, [&] { LoadFont(RicViewPropertyBuilder, txtRicViewPropertyBuilder); });

  step(280, [&] { FillText(txtCollectionClassName, "txtCollectionClassName", "NameS"); });
  step(290, [&] { FillText(txtPrefixCollectionClassName, "txtPrefixCollectionClassName", "S"); });
  step(300, [&] { FillText(txtDescriptionClass, "txtDescriptionClass", "Collection Class for "); });
  step(310, [&] { FillCheck(chkHeaderClass, "chkHeaderClass", 1); });
  step(320, [&] { FillText(txtPrefixClass, "txtPrefixClass", "m_Col"); });
  step(330, [&] { LoadFont(RicViewClassBuilder, txtRicViewClassBuilder); });

  step(340, [&] {
    FillCombo(ComAccessibilityEnum, "ComAccessibilityEnum", Choices({"", "Public", "Private"}), "");
  });
  step(350, [&] { FillText(txtDescriptionEnum, "txtDescriptionEnum", ""); });
  step(360, [&] { FillCheck(chkHeaderEnum, "chkHeaderEnum", 1); });
  step(370, [&] { FillText(txtPrefixEnum, "txtPrefixEnum", "nn_"); });
  step(380, [&] { LoadFont(RicViewEnumBuilder, txtRicViewEnumBuilder); });

  step(390, [&] { LoadFont(RicCodeFragmentBuilder, txtRicCodeFragmentBuilder); });
  step(400, [&] { LoadFont(RicCodeObjectFragmentBuilder, txtRicCodeObjectFragmentBuilder); });
  step(410, [&] { LoadFont(RicUserCode, txtRicUserCode); });

  step(420, [&] { FillCheck(chkAutoPosition, "AutoPosition", 1); });
}

void frmSettings::Form_Activate() {
  ProcGuard proc(kForm, "Form_Activate");
  // The list stays hidden while it is refilled and is shown again before a page is selected.
  if (!proc.Step(10, [&] { List1.SetVisible(false); })) return;
  // Cleared first: a second activation must not double the list.
  if (!proc.Step(20, [&] { List1.Clear(); })) return;
  if (!proc.Step(30, [&] {
        for (int16_t i = 0; i < VSIndexTab1.TabCount(); ++i)
          List1.AddItem(VSIndexTab1.TabCaption(i));
      }))
    return;
  if (!proc.Step(40, [&] { List1.SetVisible(true); })) return;
  proc.Step(50, [&] {
    int32_t index = 0;  // a Tag that names no page opens the first page
    const std::string tag = Tag();
    // With an empty Tag the loop is skipped. A Tag equal to a caption, such as Explorer, opens
    // that page, which is index 8 in kPages.
    for (int32_t i = 0; !tag.empty() && i < List1.ListCount(); ++i) {
      if (List1.List(i) == tag) {
        index = i;
        break;
      }
    }
    List1.SetListIndex(index);
  });
}

void frmSettings::SaveParamert() {
  ProcGuard proc(kForm, "SaveParamert");
  // Each value gets its own step, so Retry writes only the value that failed, and Ignore goes on
  // with the next value. The keys must match the ones LoadParametr reads.
  const auto step = [&](int32_t line, auto&& f) { return proc.Step(line, f); };
  const auto check = [](const forms::CheckBox& c) { return Number(c.Value()); };
  const auto text = [](const forms::TextBox& t) { return vb::Variant(t.Text()); };
  const auto combo = [](const forms::ComboBox& c) { return vb::Variant(ComboText(c)); };
  // Options are saved as "1" or "0" text, the form that LoadParametr compares against.
  const auto option = [](const forms::OptionButton& o) { return Text(o.Value() ? "1" : "0"); };

  step(10, [&] { Save("IncludeAutor", check(chkIncludeA)); });
  step(20, [&] { Save("Author", text(txtAuthor)); });
  step(30, [&] { Save("IncludeDateTime", check(chkIncludeD)); });

  step(40, [&] { Save("ComStaticProcedure", combo(ComStaticProcedure)); });
  step(50, [&] { Save("ComAccessibilityProcedure", combo(ComAccessibilityProcedure)); });
  step(60, [&] { Save("ComTypeProcedure", combo(ComTypeProcedure)); });
  step(70, [&] { Save("ComReturnValueTypeProcedure", combo(ComReturnValueTypeProcedure)); });
  step(80, [&] { Save("ComTypeArgument", combo(ComTypeArgument)); });
  step(90, [&] { Save("txtDescriptionProcedure", text(txtDescriptionProcedure)); });
  step(100, [&] { Save("chkHeaderProcedure", check(chkHeaderProcedure)); });
  step(110, [&] { Save("chkOptional", check(chkOptional)); });
  step(120, [&] { Save("OptByRef", option(OptByRef)); });
  step(130, [&] { Save("OptByVal", option(OptByVal)); });
  // Fonts go through CFontRestore rather than Save, so they are stored wherever it keeps them.
  step(140, [&] { SaveFont(RicViewProcedureBuilder); });

  step(150, [&] { Save("ComStaticProperty", combo(ComStaticProperty)); });
  step(160, [&] { Save("ComAccessibilityProperty", combo(ComAccessibilityProperty)); });
  step(170, [&] { Save("ComValueTipeProperty", combo(ComValueTipeProperty)); });
  step(180, [&] { Save("chkGet", check(chkGet)); });
  step(190, [&] { Save("chkLetSet", check(chkLetSet)); });
  step(200, [&] { Save("txtDescriptionProperty", text(txtDescriptionProperty)); });
  step(210, [&] { Save("chkHeaderProperty", check(chkHeaderProperty)); });
  step(220, [&] { SaveFont(RicViewPropertyBuilder); });

  step(230, [&] { Save("txtCollectionClassName", text(txtCollectionClassName)); });
  step(240, [&] { Save("txtPrefixCollectionClassName", text(txtPrefixCollectionClassName)); });
  step(250, [&] { Save("txtDescriptionClass", text(txtDescriptionClass)); });
  step(260, [&] { Save("chkHeaderClass", check(chkHeaderClass)); });
  step(270, [&] { Save("txtPrefixClass", text(txtPrefixClass)); });
  step(280, [&] { SaveFont(RicViewClassBuilder); });

  step(290, [&] { Save("ComAccessibilityEnum", combo(ComAccessibilityEnum)); });
  step(300, [&] { Save("txtDescriptionEnum", text(txtDescriptionEnum)); });
  step(310, [&] { Save("chkHeaderEnum", check(chkHeaderEnum)); });
  step(320, [&] { Save("txtPrefixEnum", text(txtPrefixEnum)); });
  step(330, [&] { SaveFont(RicViewEnumBuilder); });
  step(340, [&] { SaveFont(RicCodeFragmentBuilder); });
  step(350, [&] { SaveFont(RicCodeObjectFragmentBuilder); });
  step(360, [&] { SaveFont(RicUserCode); });

  step(370, [&] { Save("AutoPosition", check(chkAutoPosition)); });
}

void frmSettings::LoadFont(forms::RichTextBox& box, forms::TextBox& name) {
  // Raises kObjectNotSet when Form_Load did not create the restorer.
  if (!fontRestore_) vb::Raise(vb::err::kObjectNotSet, "CFontRestore");
  fontRestore_->GetFont(box);
  // The name field shows the font the box received, not a stored text.
  name.SetText(box.Font().Name());
}

void frmSettings::SaveFont(forms::RichTextBox& box) {
  if (!fontRestore_) vb::Raise(vb::err::kObjectNotSet, "CFontRestore");
  fontRestore_->SaveFont(box);
}

void frmSettings::ChooseFont(forms::RichTextBox& box, forms::TextBox& name) {
  // The procedure name is built from the box's name. For example, RicUserCode gives
  // btmRicUserCode_Click, the name of the button that opened the dialog.
  ProcGuard proc(kForm, "btm" + box.Name() + "_Click");
  // The dialog edits a copy; the box changes only when the user confirms.
  forms::StdFont font = box.Font();
  CFontDialog dialog;
  if (!proc.Step(10, [&] { dialog.Init(&font, "Change font settings", hWnd(), kFontDialogFlags); }))
    return;
  bool confirmed = false;
  // A dialog the user dismisses leaves confirmed false, so the name and the box keep their fonts.
  if (!proc.Step(20, [&] { confirmed = dialog.Show(); }) || !confirmed) return;
  if (!proc.Step(30, [&] { name.SetText(font.Name()); })) return;
  proc.Step(40, [&] { UpdateRTB(box, font); });
}

void frmSettings::UpdateRTB(forms::RichTextBox& box, const forms::StdFont& font) {
  ProcGuard proc(kForm, "UpdateRTB");
  // The box's own font object is changed in place, one property at a time, all in one step.
  forms::StdFont& f = box.Font();
  proc.Step(10, [&] {
    f.SetName(font.Name());
    f.SetBold(font.Bold());
    f.SetCharset(font.Charset());
    f.SetItalic(font.Italic());
    f.SetName(font.Name());
    f.SetSize(font.Size());
    f.SetStrikethrough(font.Strikethrough());
    f.SetUnderline(font.Underline());
    // Last, so the chosen weight stands where it differs from what bold alone gives.
    f.SetWeight(font.Weight());
  });
}

// Names are compared without regard to case, so Long matches long. exceptRow leaves out the row
// being edited, so a row may keep its own name. When the step fails, found answers what it held at
// the failure.
bool frmSettings::Duplicate(const char* procedure, forms::OutlineGrid& grid,
                            const std::string& name, int32_t exceptRow) {
  ProcGuard proc(kForm, procedure);
  bool found = false;
  proc.Step(10, [&] {
    // Data rows only: the header's caption "Name" is no name of the table.
    for (int32_t row = grid.FixedRows(); row < grid.Rows() && !found; ++row)
      found = row != exceptRow &&
              vb::StrComp(grid.TextMatrix(row, 1), name, vb::CompareMethod::Text) == 0;
  });
  return found;
}

bool frmSettings::CheckDuplicateName(const std::string& name) {
  // With -1 no data row is left out, so every name in the table counts.
  return Duplicate("CheckDuplicateName", fgTable, name, -1);
}

bool frmSettings::CheckDuplicateNameControls(const std::string& name) {
  return Duplicate("CheckDuplicateNameControls", fgTableControl, name, -1);
}

void frmSettings::CheckInPlaceEdit(forms::OutlineGrid& grid, const char* procedure, int32_t row,
                                   int32_t col, const std::string& text, bool& cancel) {
  // Only column 1, the name column, is checked; other columns are accepted as typed.
  if (col != 1) return;
  if (text.empty()) {
    cancel = true;
    ProcGuard proc(kForm, "ValidateEdit");
    // The warning names the field by its column's caption ("Name").
    proc.Step(10, [&] { mFunctions::myBreak(4, grid.TextMatrix(0, col), "", ""); });
    return;
  }
  if (Duplicate(procedure, grid, text, row)) {
    cancel = true;
    ProcGuard proc(kForm, "ValidateEdit");
    proc.Step(10, [&] { mFunctions::myBreak(12, text, "", ""); });
  }
}

void frmSettings::AddRecord(const char* procedure, forms::OutlineGrid& grid,
                            const std::shared_ptr<ado::Recordset>& rs) {
  ProcGuard proc(kForm, procedure);
  std::string name;
  // The user is asked again until the name is new. An empty answer, or none at all, ends the work
  // without adding a record.
  for (;;) {
    std::optional<std::string> answer;
    if (!proc.Step(10, [&] {
          answer = vb::person().InputBox("Enter a name for the new Record", "New Record", "");
        }))
      return;
    name = answer.value_or("");
    if (name.empty()) return;
    if (!Duplicate(&grid == &fgTable ? "CheckDuplicateName" : "CheckDuplicateNameControls", grid,
                   name, -1))
      break;
    if (!proc.Step(20, [&] { mFunctions::myBreak(12, name, "", ""); })) return;
  }
  // A pending edit of the current record is written before AddNew starts a new one.
  if (!proc.Step(30, [&] {
        if (!rs) vb::Raise(vb::err::kObjectNotSet, "Recordset");
        if (!rs->Eof() && rs->EditMode() != ado::adEditNone) rs->Update();
      }))
    return;
  if (!proc.Step(40, [&] {
        if (!rs || rs->State() != ado::adStateOpen) vb::Raise(vb::err::kObjectNotSet, "Recordset");
        rs->AddNew();
        rs->Fields(0).Value(vb::Variant(name));
      }))
    return;
  // The write gets a step of its own, so Retry repeats only the Update and never adds the record a
  // second time.
  if (!proc.Step(50, [&] { rs->Update(); })) return;
  if (!proc.Step(60, [&] {
        // After the refresh the column count is set again, and the last row's name cell is
        // selected.
        grid.DataRefresh();
        grid.SetCols(grid.Cols());
        grid.Select(grid.Rows() - 1, 1);
      }))
    return;
  // A grid that cannot take the focus is no reason to report anything.
  ResumeNext([&] { grid.SetFocus(); });
}

void frmSettings::DeleteRecord(const char* procedure, forms::OutlineGrid& grid,
                               const std::shared_ptr<ado::Recordset>& rs) {
  ProcGuard proc(kForm, procedure);
  std::string name;
  int32_t row = -1;
  if (!proc.Step(10, [&] {
        // Only a data row counts; a header row or a position past the end leaves row at -1.
        if (grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows()) {
          row = grid.Row();
          name = grid.TextMatrix(row, 1);
        }
      }))
    return;
  // With no data row selected, or an empty name, the work ends unreported.
  if (name.empty() || row < 0) return;
  int answer = vb::vbNo;
  if (!proc.Step(20, [&] {
        // The default button is No, so pressing Enter keeps the record.
        answer = vb::person().MsgBox(
            "Are you sure that you want to delete the record '" + name + "' ?",
            vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, vb::App::Title());
      }))
    return;
  if (answer != vb::vbYes) return;
  if (!proc.Step(30, [&] {
        if (!rs) vb::Raise(vb::err::kObjectNotSet, "Recordset");
        // Data row FixedRows is recordset position 1. For example, with one fixed row, grid row 3
        // is position 3.
        rs->AbsolutePosition(row - grid.FixedRows() + 1);
        rs->Delete();
      }))
    return;
  if (!proc.Step(40, [&] { grid.RemoveItem(row); })) return;
  if (!proc.Step(50, [&] { grid.SetRedraw(true); })) return;
  proc.Step(60, [&] {
    if (rs->EditMode() != ado::adEditNone) rs->Update();
  });
}

void frmSettings::CloseTable(std::shared_ptr<ado::Recordset>& rs, int32_t line) {
  ProcGuard proc(kForm, "Form_Unload");
  // Nothing to commit in a table never opened or without rows; asking it would only fail.
  if (!rs || rs->State() != ado::adStateOpen) {
    rs.reset();
    return;
  }
  if (rs->RecordCount() > 0) {
    // Moving to another record makes the recordset write its pending change. The Update that
    // follows handles an edit still pending after the moves.
    if (!proc.Step(line, [&] { rs->MoveLast(); })) return;
    if (!proc.Step(line + 1, [&] { rs->MoveFirst(); })) return;
    if (!proc.Step(line + 2, [&] {
          if (rs->EditMode() != ado::adEditNone) rs->Update();
        }))
      return;
  }
  if (!proc.Step(line + 3, [&] { rs->Close(); })) return;
  // After an abort the recordset stays held; it is released only once Close has run.
  rs.reset();
}

void frmSettings::UnloadSteps(int16_t&) {
  // The grids let go of the recordsets before they close.
  ResumeNext([&] { fgTable.BindTo(nullptr); });
  ResumeNext([&] { fgTableControl.BindTo(nullptr); });
  CloseTable(rsMemberType_, 10);
  CloseTable(rsControlType_, 20);
  ProcGuard proc(kForm, "Form_Unload");
  // The connection is released only after both tables are closed.
  personal_.reset();
  // An abort here keeps the type reader and the font restorer until the form itself goes.
  if (!proc.Step(40, [&] { SavePlacement(); })) return;
  dataType_.reset();
  fontRestore_.reset();
}

}  // namespace zazav
