/*
 * The Snippet Manager window: an outline grid (fgTree) lists the folders and records of each
 * connected snippet database, and the right side shows either a database's file details (C1EMDB)
 * or the selected record's three text fields on tabbed pages (C1TCodeObject). Every grid row keeps
 * its node id in RowData (1 on a database's root row) and a "connection.kind" tag in its first
 * cell; handlers parse that tag to find the database's CSQLTrees entry and to tell a folder (1)
 * from a record (0). A selection change runs ViewObject, which fills ShownRecord and the pages and
 * enables the toolbar. Edits, moves, imports and drops write through the connection's tree and
 * then patch or rebuild the grid. Each step runs under a ProcGuard and a failed step ends the
 * method, while loading_ mutes selection handling during RunLoadTree's rebuild.
 */
#include "snippets/frm_fragment_builder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/code_converter.h"
#include "common/components.h"
#include "common/connect_reestr.h"
#include "common/connection_mdb.h"
#include "common/help_topics.h"
#include "common/system_helpers.h"
#include "common/warnings.h"
#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/datetime.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "platform/vb/read_file.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"
#include "runtime/file_system.h"
#include "runtime/proc_guard.h"
#include "snippets/component_record.h"
#include "snippets/snippet_db_format.h"
#include "snippets/snippet_dialogs.h"
#include "snippets/snippet_transfer.h"

namespace zazav {

namespace {

// The object name every ProcGuard in this file reports its steps under.
constexpr const char* kObject = "frmFragmentBuilder";
// Width of the elastic control's first grid column when the saved setting is absent or not
// positive; Form_Load step 90 falls back to it.
constexpr int32_t kDefaultColWidth = 2790;
// Default names AddFolder gives a new folder or record when it is passed no name.
constexpr const char* kNewFolder = "New Folder";
constexpr const char* kNewRecord = "New Record";
// The open dialog's filter for the Code page's Load button; the Example page's Load uses
// kTextFilter.
constexpr const char* kComponentFilter =
    "Vb File (*.frm;*.bas;*.cls;*dsr;*.dob;*.ctl;*.pag)|*.frm;*.bas;*.cls;*dsr;*.dob;*.ctl;*.pag";
constexpr const char* kTextFilter = "Text File (*.txt)|*.txt";
constexpr const char* kDatabaseFilter = "DataBase File (*.mdb)|*.mdb";
constexpr const char* kNewDatabaseFilter = "MS Access (*.mdb)|*.mdb";

// Directions btmMove_Click dispatches on; the four move buttons each bind one in the constructor.
enum Move { kLeft, kUp, kDown, kRight };

// The text from `from` up to `stop` (or the end), without "=" and double quotes, trimmed.
std::string AssignedValue(const std::string& text, size_t from, const std::string& stop) {
  const size_t end = text.find(stop, from);
  std::string value = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
  std::erase(value, '=');
  std::erase(value, '"');
  return TrimBlanks(value);
}

// A path as the registered list would name it: resolved (".." and links followed) and in upper
// case, so that one file has one spelling whatever way it was chosen.
std::string ResolvedKey(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path native(vb::NativePath(path));
  // weakly_canonical resolves the part of the path that exists and normalises the rest, so a
  // database file not yet written still gets a key; on an error the absolute, lexically normalised
  // path is used.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(native, ec);
  if (ec) resolved = std::filesystem::absolute(native, ec).lexically_normal();
  return vb::AnsiUCase(vb::AnsiPath(resolved.string()));
}

// The grid row of the parent node of `row` (the nearest row above with a lower level), or -1.
int32_t ParentRow(forms::OutlineGrid& grid, int32_t row) {
  const int16_t level = grid.RowOutlineLevel(row);
  // Rows above with the same or a deeper level are siblings or their children. With levels 0, 1,
  // 2, 2 on rows 0 to 3, row 3's parent is row 1.
  for (int32_t r = row - 1; r >= 0; --r)
    if (grid.RowOutlineLevel(r) < level) return r;
  return -1;
}

// Restores the default pointer on every way out of a Save.
class PointerScope {
 public:
  // With hourglass false neither the constructor nor the destructor touches the pointer; SavePage
  // passes false for the User Code page.
  PointerScope(forms::Form& form, bool hourglass) : form_(form), set_(hourglass) {
    if (set_) form_.SetMousePointer(forms::vbHourglass);
  }
  ~PointerScope() {
    if (set_) ResumeNext([&] { form_.SetMousePointer(forms::vbDefault); });
  }
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;

 private:
  forms::Form& form_;
  bool set_;
};

}  // namespace

// Any kind other than 1 is written as ".0", so a tag records only folder or record. Example:
// ("Main", 1) gives "Main.1".
std::string MakeSnippetRowTag(const std::string& connection, int32_t kind) {
  return connection + (kind == 1 ? ".1" : ".0");
}

// Splits at the first point: the connection is the text before it, and the kind is the text up to
// the next point or the end. "Main.1" gives {"Main", 1}. Nothing comes back for an empty or Null
// cell, a text without a point, an empty connection, or a kind other than "0" or "1", so a
// connection name with a point cannot be read back.
std::optional<SnippetRowTag> ParseSnippetRowTag(const vb::Variant& cellData) {
  if (cellData.IsEmpty() || cellData.IsNull()) return std::nullopt;
  const std::string text = vb::TextOf(cellData);
  const size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string kind = text.substr(dot + 1, text.find('.', dot + 1) - dot - 1);
  if (kind != "0" && kind != "1") return std::nullopt;
  return SnippetRowTag{text.substr(0, dot), kind == "1" ? 1 : 0};
}

// The caption of lblType: the kind's label for a known ClassObj, "" for any other. For FRM it asks
// CheckVBAorVBForm about the head: 2 gives the FRD label, 1 gives "Form VBA", 0 keeps the FRM
// label.
std::string KindLabel(const std::string& classObj, const std::string& titleObj) {
  const ComponentKind* kind = KindOfCode(classObj);
  if (!kind) return "";
  // A form's record may hold an MDI form, or a form the IDE cannot import.
  if (classObj == "FRM") {
    const int32_t form = CheckVBAorVBForm(titleObj);
    if (form == 2) return KindOfCode("FRD")->label;
    if (form != 0) return "Form VBA";
  }
  return kind->label;
}

std::string DatabaseSizeText(int64_t bytes) {
  const vb::Locale& locale = vb::CurrentLocale();
  const auto grouped = [&](int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
      // A separator goes before each digit that has a multiple of three digits after it: for
      // "1536" only before the "5".
      if (i > 0 && (digits.size() - i) % 3 == 0) out += locale.thousands;
      out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
  };
  // Hundredths of a KB, rounded half away from zero as Format does.
  const int64_t hundredths = std::llround(static_cast<double>(bytes) * 100.0 / 1024.0);
  std::string cents = std::to_string(std::llabs(hundredths) % 100);
  // Pads the hundredths to two digits: 5 hundredths shows as "05", not "5".
  if (cents.size() < 2) cents.insert(0, "0");
  const std::string kb = std::to_string(std::llabs(hundredths) / 100) + locale.decimal + cents;
  return (hundredths < 0 ? "-" : "") + kb + "KB (" + grouped(bytes) + " bytes)";
}

namespace {

// True when the head is comment and blank lines alone, as VB reads a licence or a history above
// a module's name line: a comment continued with " _" takes its next line, whatever it holds.
bool CommentLinesAlone(std::string_view head) {
  bool continued = false;
  for (size_t at = 0; at < head.size();) {
    // The last line may have no CR LF; min takes it to the end of the head.
    const size_t end = std::min(head.find("\r\n", at), head.size());
    const vbide::scan::LineClass line = vbide::scan::Classify(head.substr(at, end - at));
    // A line that a previous " _" comment carries on counts whatever it holds; only lines outside
    // a continuation must be blank or comment.
    if (!continued && line.kind != vbide::scan::kBlank && line.kind != vbide::scan::kComment)
      return false;
    continued = vbide::scan::CommentGoesOn(continued, line);
    // Steps past the CR LF; after the last line this passes the end and ends the loop.
    at = end + 2;
  }
  return true;
}

}  // namespace

// Turns a dropped file into a component to store: the extension must contain "tmp" (any case) and
// the text must hold an "Attribute VB_Name" line with a valid name. The text before that line
// decides the kind: comments and blank lines alone make BAS, a first line with "VERSION 1.0 CLASS"
// makes CLS, a form's Begin line makes FRM, and anything else gives nothing. The returned text is
// that head, possibly rewritten, followed by the rest from the attribute on.
std::optional<DroppedComponent> ReadDroppedComponent(const std::string& fileName,
                                                     const std::string& text) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  const size_t sep = fileName.find_last_of("\\/");
  if (sep != std::string::npos && sep > dot) return std::nullopt;  // a point in a folder name
  // Only the extension after the last point is searched: "Form1.tmp" passes, "Form1.frm" does not.
  if (vb::FindNoCaseAscii(fileName.substr(dot + 1), "tmp") == std::string::npos)
    return std::nullopt;
  const std::string attribute = "Attribute VB_Name";
  const size_t at = vb::FindNoCaseAscii(text, attribute);
  if (at == std::string::npos) return std::nullopt;
  DroppedComponent c;
  // The value runs to the end of the attribute's line: ` = "Module1"` gives "Module1".
  c.name = AssignedValue(text, at + attribute.size(), "\r\n");
  if (!IsComponentName(c.name)) return std::nullopt;
  // Only the text before the name line is classified; the code after it plays no part.
  std::string head = text.substr(0, at);
  const size_t firstLineEnd = head.find("\r\n");
  const std::string firstLine = head.substr(0, firstLineEnd);
  // The comment-only test comes first, so a head of comments alone is a module even if a comment
  // mentions a class or a form.
  if (CommentLinesAlone(head)) {
    c.code = "BAS";
  } else if (vb::FindNoCaseAscii(firstLine, "VERSION 1.0 CLASS") != std::string::npos) {
    c.code = "CLS";
  } else if (vb::FindNoCaseAscii(head, "Begin VB.Form ") != std::string::npos ||
             vb::FindNoCaseAscii(head, "Begin VB.MDIForm ") != std::string::npos) {
    c.code = "FRM";
    const std::string blob = "OleObjectBlob";
    // A form head holding OleObjectBlob refers to a companion file; a form without it has no
    // companion to carry.
    const size_t b = vb::FindNoCaseAscii(head, blob);
    if (b != std::string::npos) {
      // From `OleObjectBlob = "Form1.frx":0000` the value up to the colon is "Form1.frx".
      c.companion = AssignedValue(head, b + blob.size(), ":");
      // The companion must be a plain, non-empty file name: no folder separator, drive colon,
      // "..", or line break.
      const bool bare = !c.companion.empty() &&
                        c.companion.find_first_of("\\/:") == std::string::npos &&
                        c.companion.find("..") == std::string::npos &&
                        c.companion.find_first_of("\r\n") == std::string::npos;
      if (!bare) return std::nullopt;
      // The head's references to the companion ("name":offset) name it under the component's
      // name from now on; the name elsewhere (inside a caption) stays as it is.
      PointCompanionReferences(head, c.name + ".frx", c.companion);
    }
  } else {
    return std::nullopt;
  }
  // Rebuilt from `head` because PointCompanionReferences may have rewritten it.
  c.text = head + text.substr(at);
  return c;
}

// Binds every control event to its handler. Edit Record and Delete Record share the folder
// handlers, since both work on whatever node the current row holds.
frmFragmentBuilder::frmFragmentBuilder()
    : ToolFormWindow("frmFragmentBuilder", FlagAtUnload::kClears) {
  btmFile.DropdownItemClick += [this](const std::string& key) { btmFile_DropdownItemClick(key); };
  btmAddFolder.Click += [this] { btmAddFolder_Click(); };
  btmAddRecord.Click += [this] { btmAddRecord_Click(); };
  btmEditFolder.Click += [this] { btmEditFolder_Click(); };
  btmEditRecord.Click += [this] { btmEditFolder_Click(); };
  btmDeleteFolder.Click += [this] { btmDeleteFolder_Click(); };
  btmDeleteRecord.Click += [this] { btmDeleteFolder_Click(); };
  btmCollapse.Click += [this] { btmCollapse_Click(); };
  btmExpand.Click += [this] { btmExpand_Click(); };
  btmMoveLeft.Click += [this] { btmMove_Click(kLeft); };
  btmMoveUp.Click += [this] { btmMove_Click(kUp); };
  btmMoveDown.Click += [this] { btmMove_Click(kDown); };
  btmMoveRight.Click += [this] { btmMove_Click(kRight); };
  btmHelp.Click += [this] { btmHelp_Click(); };
  btmExit.Click += [this] { btmExit_Click(); };
  btmCodeSave.Click += [this] { btmCodeSave_Click(); };
  btmSave.Click += [this] { btmSave_Click(); };
  btmSaveUserCode.Click += [this] { btmSaveUserCode_Click(); };
  btmInsertObject.Click += [this] { btmInsertObject_Click(); };
  btmInsert.Click += [this] { btmInsert_Click(); };
  btmInsertSelected.Click += [this] { btmInsertSelected_Click(); };
  btmInsertSelectedsExample.Click += [this] { btmInsertSelectedsExample_Click(); };
  btmImportObject.Click += [this] { btmImportObject_Click(); };
  btmImportCode.Click += [this] { btmImportCode_Click(); };
  // The new tab index is all the handler needs; the cancel flag is left unchanged.
  C1TCodeObject.Switch += [this](int16_t, int16_t newTab, bool&) { C1TCodeObject_Switch(newTab); };
  fgTree.AfterSelChange += [this](int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol) {
    fgTree_AfterSelChange(oldRow, oldCol, newRow, newCol);
  };
  fgTree.AfterCollapse += [this](int32_t row, int16_t state) { fgTree_AfterCollapse(row, state); };
  // The coordinates are dropped: the handler asks the grid for MouseRow.
  fgTree.MouseMove += [this](int16_t, int16_t, float, float) { fgTree_MouseMove(); };
  fgTree.DblClick += [this] { fgTree_DblClick(); };
  fgTree.BeforeEdit +=
      [this](int32_t row, int32_t col, bool& cancel) { fgTree_BeforeEdit(row, col, cancel); };
  fgTree.AfterEdit += [this](int32_t row, int32_t col) { fgTree_AfterEdit(row, col); };
  fgTree.OLEDragDrop +=
      [this](const std::vector<std::string>& files) { fgTree_OLEDragDrop(files); };
}

void frmFragmentBuilder::Design() {
  SetCaption("Snippet Manager");
  SetClientSize(9345, 5475);
  C1EElasticAll.Move(0, 0, 9345, 5475);
  C1ESmTools.Move(90, 90, 9165, 360);
  // One font, set up once, is given to the File button and every toolbar button.
  forms::StdFont font = btmFile.Font();
  font.SetName("MS Sans Serif");
  font.SetSize(8.25);
  font.SetCharset(204);
  // The toolbar: x, button, tooltip, and the face it shows (the explorer's faces for Collapse
  // and Expand, which do the same there).
  const struct {
    forms::DropDownButton& button;
    int32_t left;
    const char* tooltip;
    int32_t face;
  } tools[] = {
      {btmAddFolder, 840, "Add Folder", kFirstManagerButtonFace},
      {btmEditFolder, 1215, "Edit Folder", kFirstManagerButtonFace + 1},
      {btmDeleteFolder, 1590, "Delete Folder", kFirstManagerButtonFace + 2},
      {btmAddRecord, 2070, "Add Record", kFirstManagerButtonFace + 3},
      {btmEditRecord, 2445, "Edit Record", kFirstManagerButtonFace + 4},
      {btmDeleteRecord, 2820, "Delete Record", kFirstManagerButtonFace + 5},
      {btmCollapse, 3300, "Collapse all projects", kFirstExplorerButtonFace + 7},
      {btmExpand, 3675, "Expand all projects", kFirstExplorerButtonFace + 6},
      {btmMoveLeft, 4155, "Move Left", kFirstManagerButtonFace + 6},
      {btmMoveUp, 4530, "Move Up", kFirstManagerButtonFace + 7},
      {btmMoveDown, 4905, "Move Down", kFirstManagerButtonFace + 8},
      {btmMoveRight, 5280, "Move Right", kFirstManagerButtonFace + 9},
      {btmHelp, 5760, "", kFirstManagerButtonFace + 10},
      {btmExit, 6240, "", kLastManagerButtonFace},
  };
  btmFile.SetCaption("File");
  btmFile.SetDropdownOnly(true);
  btmFile.Move(0, 0, 735, 360);
  btmFile.SetFont(font);
  // Buttons are 375 wide at their given left and have no caption, so only the face is shown; Help
  // and Exit get an empty tooltip.
  for (const auto& t : tools) {
    t.button.Move(t.left, 0, 375, 360);
    t.button.SetCaption("");
    t.button.SetPicture(t.face);
    t.button.SetToolTipText(t.tooltip);
    t.button.SetFont(font);
  }
  // Only the selection handling enables the tree commands.
  for (forms::DropDownButton* b :
       {&btmAddFolder, &btmEditFolder, &btmDeleteFolder, &btmAddRecord, &btmEditRecord,
        &btmDeleteRecord, &btmMoveLeft, &btmMoveUp, &btmMoveDown, &btmMoveRight})
    b->SetEnabled(false);

  fgTree.Move(90, 510, 2730, 4875);
  fgTree.SetRows(1);
  fgTree.SetCols(1);
  fgTree.SetFixedRows(0);
  fgTree.SetFixedCols(0);
  // Column 0 is the only column and carries the outline tree.
  fgTree.SetOutlineCol(0);
  fgTree.SetOutlineBar(2);
  // Cells may be edited by keyboard or mouse; fgTree_BeforeEdit cancels edits of root rows and of
  // databases that refuse changes.
  fgTree.SetEditable(forms::flexEDKbdMouse);

  C1TCodeObject.Move(2880, 510, 6375, 4875);
  // Three tabs: page 0 Code, 1 Example, 2 User Code, the indexes PageBox and ShowPageText use.
  C1TCodeObject.SetCaption("&Code|&Example|&User Code");
  C1TCodeObject.SetVisible(false);
  // Lays controls left to right at top 45 and height 360, with a 45 gap: a 735-wide Load at 45
  // puts Save at 825.
  const auto row = [&](std::initializer_list<std::pair<forms::Control*, int32_t>> controls) {
    int32_t x = 45;
    for (const auto& [c, width] : controls) {
      c->Move(x, 45, width, 360);
      x += width + 45;
    }
  };
  btmImportObject.SetCaption("Load");
  btmCodeSave.SetCaption("Save");
  lblNameObject.SetBorderStyle(1);
  lblType.SetBorderStyle(1);
  lblType.SetForeColor(0x800000);
  btmInsertObject.SetCaption("Append");
  btmInsertSelected.SetCaption("Append Selected");
  row({{&btmImportObject, 735},
       {&btmCodeSave, 735},
       {&lblNameObject, 1335},
       {&lblType, 1095},
       {&btmInsertObject, 735},
       {&btmInsertSelected, 1335}});
  btmImportCode.SetCaption("Load");
  btmSave.SetCaption("Save");
  ComListObject.SetStyle(forms::vbComboDropdownList);
  btmInsert.SetCaption("Append");
  btmInsertSelectedsExample.SetCaption("Append Selected");
  row({{&btmImportCode, 735},
       {&btmSave, 735},
       {&ComListObject, 2040},
       {&btmInsert, 735},
       {&btmInsertSelectedsExample, 1335}});
  btmSaveUserCode.SetCaption("Save");
  row({{&btmSaveUserCode, 735}});
  // The three rich text boxes share one position and size.
  for (forms::RichTextBox* box :
       {&RicCodeObjectFragmentBuilder, &RicCodeFragmentBuilder, &RicUserCode})
    box->Move(45, 450, 6285, 4050);

  // C1EMDB takes the same rectangle as C1TCodeObject; ViewObject makes at most one of them
  // visible.
  C1EMDB.Move(2880, 510, 6375, 4875);
  C1EMDB.SetVisible(false);
  lblInformation.SetCaption("Information:");
  lblInformation.Font().SetBold(true);
  lblInformation.Move(120, 120, 2000, 255);
  // The four detail labels are stacked 405 apart, starting at 480.
  int32_t y = 480;
  for (forms::Label* l : {&lblName, &lblExt, &lblPath, &lblSize}) {
    l->SetBorderStyle(1);
    l->Move(120, y, 6000, 285);
    y += 405;
  }
}

// --- load, activate, unload ---

void frmFragmentBuilder::Form_Load() {
  // Steps run in order; a step that fails ends the load, leaving the later settings unapplied.
  ProcGuard proc(kObject, "Form_Load");
  if (!proc.Step(10, [&] {
        for (forms::RichTextBox* box :
             {&RicCodeFragmentBuilder, &RicCodeObjectFragmentBuilder, &RicUserCode})
          box->SetRightMargin(box->Width() * 6);
      }))
    return;
  // DatabaseFile has to exist before step 100, whose view of a root row reads it in
  // ViewParameterMDB.
  if (!proc.Step(20, [&] { DatabaseFile = std::make_unique<CFile>(); })) return;
  if (!proc.Step(30, [&] { RestorePlacement(); })) return;
  if (!proc.Step(40, [&] {
        fonts_ = std::make_unique<CFontRestore>();
        fonts_->Init(gAppSettings);
        fonts_->GetFont(RicCodeFragmentBuilder);
        fonts_->GetFont(RicCodeObjectFragmentBuilder);
        fonts_->GetFont(RicUserCode);
      }))
    return;
  if (!proc.Step(50, [&] {
        ComListObject.Clear();
        // Fills the combo with the project's component names, preselecting the component selected
        // in the IDE.
        mFunctions::AddListInCombobox(
            ComListObject, mFunctions::SplitList(mGlobals::GetProjectComponent(VBInstance, 2), '|'),
            vb::Variant(mGlobals::SelectedVBComponentName(VBInstance)));
      }))
    return;
  if (!proc.Step(60, [&] {
        btmFile.ClearItems();
        btmFile.AddItem("NEWDATABASE", "New Database");
        btmFile.AddItem("OPENDATABASE", "Open Database");
        btmFile.AddItem("CLOSECURRENTDATABASE", "Close Current Database");
      }))
    return;
  // Builds the grid with no node asked for, so LoadTree leaves row 0 current.
  if (!proc.Step(70, [&] { RunLoadTree("", 0); })) return;
  if (!proc.Step(80, [&] {
        const int32_t page = vb::CLng(gAppSettings->GetSetting(kSettings, "C1TCodeObject", 0));
        // A stored tab outside 0..2 falls back to the Code page.
        C1TCodeObject.SetCurrTab(static_cast<int16_t>(page >= 0 && page <= 2 ? page : 0));
      }))
    return;
  if (!proc.Step(90, [&] {
        const int32_t width = vb::CLng(gAppSettings->GetSetting(
            kSettings, "C1EElasticAll_Grid_0_gsColWidth", kDefaultColWidth));
        C1EElasticAll.SetGridColWidth(0, width > 0 ? width : kDefaultColWidth);
      }))
    return;
  if (!proc.Step(100, [&] {
        // Shows the panel for the current row directly, since loading_ muted the selection event
        // during the rebuild.
        if (const auto tag = CurrentTag()) ViewObject(tag->connection, tag->kind);
      }))
    return;
  if (!proc.Step(110, [&] {
        // The saved outline level is applied first so the tree has its old collapse depth before
        // step 120 selects the saved row.
        fgTree.Outline(static_cast<int16_t>(
            vb::CLng(gAppSettings->GetSetting(kSettings, "fgTreeOutline", 0))));
      }))
    return;
  proc.Step(120, [&] {
    if (fgTree.Rows() == 0) return;
    int32_t row = vb::CLng(gAppSettings->GetSetting(kSettings, "fgTreeRow", 0));
    // A saved row past the end (a database closed since, say) falls back to row 0.
    if (row < 0 || row >= fgTree.Rows()) row = 0;
    Select(row);
    fgTree.SetTopRow(row);
  });
}

void frmFragmentBuilder::Form_Activate() {
  ProcGuard proc(kObject, "Form_Activate");
  ResumeNext([&] { fgTree.SetFocus(); });
}

// Saves the current row, that row's outline level, the tab and the column width, then lets go of
// the trees. The cancel flag is never set, so unloading always goes on.
void frmFragmentBuilder::UnloadSteps(int16_t& /*cancel*/) {
  ProcGuard proc(kObject, "Form_Unload");
  if (!proc.Step(10, [&] {
        const int32_t row = fgTree.Row();
        gAppSettings->SaveSetting(kSettings, "fgTreeRow", vb::Variant(row));
        // The level of the current row is saved as the outline depth Form_Load passes to Outline;
        // with no valid row, 0.
        gAppSettings->SaveSetting(
            kSettings, "fgTreeOutline",
            vb::Variant(static_cast<int32_t>(
                row >= 0 && row < fgTree.Rows() ? fgTree.RowOutlineLevel(row) : 0)));
      }))
    return;
  if (!proc.Step(20, [&] {
        gAppSettings->SaveSetting(kSettings, "C1TCodeObject",
                                  vb::Variant(int32_t{C1TCodeObject.CurrTab()}));
      }))
    return;
  if (!proc.Step(30, [&] {
        gAppSettings->SaveSetting(kSettings, "C1EElasticAll_Grid_0_gsColWidth",
                                  vb::Variant(C1EElasticAll.GridColWidth(0)));
      }))
    return;
  if (!proc.Step(40, [&] {
        // Each tree's connection is detached before the collection is released.
        if (Trees)
          for (const auto& tree : Trees->NewEnum())
            tree->Connection(nullptr);
        Trees.reset();
        CurrentTree.reset();
      }))
    return;
  if (!proc.Step(50, [&] { ClearToolFormFlag(); })) return;
  if (!proc.Step(60, [&] { SavePlacement(); })) return;
  // Reached only when every step succeeded; it clears what a reopened window would otherwise find
  // from the last session.
  fonts_.reset();
  DatabaseFile.reset();
  lastMouseRow_ = -1;
  ShownRecord = {};
  recordExists_ = false;
}

// --- loading and views ---

void frmFragmentBuilder::RunLoadTree(const std::string& selectedConnection, int32_t selectedId) {
  // Rebuilds the whole grid from every shown database; selectedConnection and selectedId name the
  // node to make current ("" and 0 for none).
  ProcGuard proc(kObject, "RunLoadTree");
  if (!proc.Step(10, [&] {
        Trees = std::make_shared<CSQLTrees>();
        CurrentTree.reset();
      }))
    return;
  // loading_ stays set for the whole rebuild; Done clears it on every return, including one after
  // a failed step.
  loading_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};
  // Each database adds its own rows, the main one first: without any the grid holds no row.
  if (!proc.Step(20, [&] {
        fgTree.Clear();
        fgTree.SetRows(0);
        // Row -1 lets LoadTree see whether any node has been selected so far.
        fgTree.SetRow(-1);
      }))
    return;
  // LoadShownTrees passes each database's name and root caption to LoadTree, which appends that
  // database's rows.
  LoadShownTrees(proc, 30, *Trees, CurrentTree,
                 [&](const std::string& name, const std::string& caption) {
                   LoadTree(name, caption, selectedConnection, selectedId);
                 });
}

// Appends one database's block: its root row at `base`, then one row per node, reading from each
// node column 0 id, 1 name, 2 outline level, 3 folder flag (1) and 5 ClassObj.
void frmFragmentBuilder::LoadTree(const std::string& nameConnect, const std::string& nameRoot,
                                  const std::string& selectedConnection, int32_t selectedId) {
  ProcGuard proc(kObject, "LoadTree");
  vb::Variant nodes;
  if (!proc.Step(10, [&] { nodes = CurrentTree->GetNodesAndList(); })) return;
  if (!proc.Step(20, [&] { fgTree.SetRedraw(false); })) return;
  // A result that is no array counts as a database without nodes.
  const int32_t n = nodes.IsArray() ? nodes.GetArray().UBound(1) + 1 : 0;
  int32_t base = 0;
  if (n > 0) {
    if (!proc.Step(30, [&] {
          base = fgTree.Rows();
          // One row more than the nodes for the root. With 3 rows already and 4 nodes, the grid
          // grows to 8: root at 3, nodes at rows 4 to 7.
          fgTree.SetRows(base + n + 1);
        }))
      return;
    for (int32_t k = 0; k < n; ++k) {
      if (!proc.Step(40, [&] {
            const vb::Array& a = nodes.GetArray();
            const int32_t row = base + 1 + k;
            const int32_t id = vb::CLng(a(k, 0));
            const bool folder = vb::CLng(a(k, 3)) == 1;
            fgTree.SetRowData(row, vb::Variant(id));
            // Only the database named by selectedConnection can supply the selected row.
            if (nameConnect == selectedConnection && id == selectedId) fgTree.SetRow(row);
            fgTree.SetTextMatrix(row, 0, vb::TextOf(a(k, 1)));
            fgTree.SetRowOutlineLevel(row, static_cast<int16_t>(vb::CLng(a(k, 2))));
            // Every row is flagged as a subtotal so that the outline treats it as a node that can
            // hold others.
            fgTree.SetIsSubtotal(row, true);
            fgTree.SetCellData(row, 0, vb::Variant(MakeSnippetRowTag(nameConnect, folder ? 1 : 0)));
            int32_t picture = kOpenFolderPicture;
            if (!folder) {
              const ComponentKind* kind = KindOfCode(vb::TextOf(a(k, 5)));
              // A record whose ClassObj is no known kind shows picture 0.
              picture = kind ? kind->picture : 0;
            }
            fgTree.SetCellPicture(row, 0, picture);
            fgTree.SetCellPictureAlignment(row, 0, forms::flexPicAlignLeftCenter);
          }))
        return;
    }
    if (!proc.Step(50, [&] {
          // When no node was asked for, row 0 (the first database's root) becomes current; when
          // this database holds the asked-for node, it is scrolled to the top.
          if (fgTree.Row() < 0)
            fgTree.SetRow(0);
          else if (nameConnect == selectedConnection)
            fgTree.SetTopRow(fgTree.Row());
        }))
      return;
  } else {
    if (!proc.Step(60, [&] {
          base = fgTree.Rows();
          fgTree.SetRows(base + 1);
        }))
      return;
  }
  if (!proc.Step(70, [&] {
        fgTree.SetTextMatrix(base, 0, nameRoot);
        // RowData 1 marks a root row: ViewObject shows the database panel for it,
        // EnableCmdEditAndDelete disables moves, and BeforeEdit and DeleteFolder refuse ids of 1
        // or less.
        fgTree.SetRowData(base, vb::Variant(int32_t{1}));
        fgTree.SetIsSubtotal(base, true);
        fgTree.SetRowOutlineLevel(base, 0);
        fgTree.SetCellPicture(base, 0, kOpenFolderPicture);
        fgTree.SetCellPictureAlignment(base, 0, forms::flexPicAlignLeftCenter);
        // The root is tagged as a folder, so Add Folder and Add Record can add under it.
        fgTree.SetCellData(base, 0, vb::Variant(MakeSnippetRowTag(nameConnect, 1)));
        fgTree.SetCellFontBold(base, 0, true);
      }))
    return;
  if (!proc.Step(80, [&] {
        fgTree.AutoSize(0, fgTree.Cols() - 1);
        // AutoSize fits the column to its text; 30 more leaves a little room.
        fgTree.SetColWidth(0, fgTree.ColWidth(0) + 30);
      }))
    return;
  proc.Step(90, [&] { fgTree.SetRedraw(true); });
}

// Picks the right-hand panel by row: a root row (RowData 1) shows the database panel, a folder
// shows neither panel, and a record shows its pages.
void frmFragmentBuilder::ViewObject(const std::string& nameConnect, int32_t kind) {
  ProcGuard proc(kObject, "ViewObject");
  const int32_t row = fgTree.Row();
  if (row < 0) return;
  if (!proc.Step(10, [&] {
        if (vb::CLng(fgTree.RowData(row)) == 1) {
          C1EMDB.SetVisible(true);
          C1TCodeObject.SetVisible(false);
          ViewParameterMDB(nameConnect);
        } else if (kind == 1) {
          C1EMDB.SetVisible(false);
          C1TCodeObject.SetVisible(false);
        } else {
          C1EMDB.SetVisible(false);
          C1TCodeObject.SetVisible(true);
          ViewWindowsRichTextBox(nameConnect);
        }
      }))
    return;
  // Reads the grid's current row and column, not the ones ViewObject started from.
  proc.Step(20, [&] { EnableCmdEditAndDelete(fgTree.Row(), fgTree.Col(), kind); });
}

// Clears ShownRecord first, so a failed read leaves no previous record's text behind.
void frmFragmentBuilder::ViewWindowsRichTextBox(const std::string& nameConnect) {
  ProcGuard proc(kObject, "ViewWindowsRichTextBox");
  if (nameConnect.empty()) return;
  if (!proc.Step(10, [&] {
        ShownRecord = {};
        recordExists_ = false;
      }))
    return;
  if (!proc.Step(20, [&] {
        Record r;
        const int32_t row = fgTree.Row();
        const int32_t id = row >= 0 ? vb::CLng(fgTree.RowData(row)) : 0;
        // recordExists_ is the read's own answer; ShownRecord takes the fields whatever it was.
        recordExists_ = Trees->item(nameConnect)
                            ->GetRecordsetFromList(id, r.Text, r.TitleObj, r.TextObj, r.CompObj,
                                                   r.NameObj, r.ClassObj, r.TextUserNotes);
        ShownRecord = std::move(r);
      }))
    return;
  if (!proc.Step(30, [&] { lblNameObject.SetCaption(ShownRecord.NameObj); })) return;
  if (!proc.Step(
          40, [&] { lblType.SetCaption(KindLabel(ShownRecord.ClassObj, ShownRecord.TitleObj)); }))
    return;
  proc.Step(50, [&] { ViewC1TCodeObject(); });
}

// Page 0 (Code, TextObj) shows in RicCodeObjectFragmentBuilder, page 1 (Example, Text) in
// RicCodeFragmentBuilder, any other in RicUserCode.
forms::RichTextBox& frmFragmentBuilder::PageBox(int16_t page) {
  switch (page) {
    case 0:
      return RicCodeObjectFragmentBuilder;
    case 1:
      return RicCodeFragmentBuilder;
    default:
      return RicUserCode;
  }
}

void frmFragmentBuilder::ViewC1TCodeObject() {
  ProcGuard proc(kObject, "ViewC1TCodeObject");
  proc.Step(10, [&] { ShowPageText(C1TCodeObject.CurrTab()); });
}

// Shows one field in its page's box and keeps the box's text next to the field it came from, which
// SavePage compares to tell an unedited page.
void frmFragmentBuilder::ShowPageText(int16_t page) {
  if (page < 0 || page > 2) return;
  const std::string& field = page == 0   ? ShownRecord.TextObj
                             : page == 1 ? ShownRecord.Text
                                         : ShownRecord.TextUserNotes;
  forms::RichTextBox& box = PageBox(page);
  box.SetSelStart(0);
  // The field is converted to RTF in the box's font charset.
  box.SetTextRTF(mCodeConverter::MakeRTF(field, box.Font().Charset()));
  shownPages_[static_cast<size_t>(page)] = {box.Text(), field};
}

// Fills the four detail labels from the database file of the named connection.
void frmFragmentBuilder::ViewParameterMDB(const std::string& nameConnect) {
  ProcGuard proc(kObject, "ViewParameterMDB");
  if (nameConnect.empty()) return;
  std::string file;
  if (!proc.Step(10, [&] { file = gConnectionMDBs->item(nameConnect)->FileName(); })) return;
  bool exists = false;
  if (!proc.Step(20, [&] {
        // A blank file name leaves `exists` false, so step 30 clears the labels.
        if (TrimBlanks(file).empty()) return;
        DatabaseFile->Init(file);
        exists = DatabaseFile->Exists();
      }))
    return;
  proc.Step(30, [&] {
    if (!exists) {
      // No details of another database stay on show.
      for (forms::Label* l : {&lblName, &lblExt, &lblPath, &lblSize})
        l->SetCaption("");
      return;
    }
    lblName.SetCaption(DatabaseFile->FileName());
    lblExt.SetCaption(DatabaseFile->FileExt());
    lblPath.SetCaption(DatabaseFile->FilePath());
    lblSize.SetCaption(DatabaseSizeText(DatabaseFile->Size()));
  });
}

// Enables the toolbar by row: a root row allows only Add Folder and Add Record; a folder also
// allows Edit, Delete and the moves; a record allows Edit Record, Delete Record and the moves but
// no adding under it. `row` and `col` only guard the call.
void frmFragmentBuilder::EnableCmdEditAndDelete(int32_t row, int32_t col, int32_t kind) {
  ProcGuard proc(kObject, "EnableCmdEditAndDelete");
  if (row < 0 || col < 0) return;
  proc.Step(10, [&] {
    const int32_t current = fgTree.Row();
    const bool root = current >= 0 && vb::CLng(fgTree.RowData(current)) == 1;
    const bool folder = !root && kind == 1;
    const bool record = !root && kind != 1;
    btmDeleteFolder.SetEnabled(folder);
    btmEditFolder.SetEnabled(folder);
    for (forms::DropDownButton* b : {&btmMoveDown, &btmMoveLeft, &btmMoveRight, &btmMoveUp})
      b->SetEnabled(!root);
    btmAddRecord.SetEnabled(!record);
    btmAddFolder.SetEnabled(!record);
    btmDeleteRecord.SetEnabled(record);
    btmEditRecord.SetEnabled(record);
  });
}

// Nothing when no row is current or its first cell holds no readable tag.
std::optional<SnippetRowTag> frmFragmentBuilder::CurrentTag() {
  const int32_t row = fgTree.Row();
  if (row < 0 || row >= fgTree.Rows()) return std::nullopt;
  return ParseSnippetRowTag(fgTree.CellData(row, 0));
}

void frmFragmentBuilder::Select(int32_t row) {
  if (row < 0 || row >= fgTree.Rows()) return;
  // A column of -1 would make the selection handler return at once, so column 0 is chosen first.
  if (fgTree.Col() < 0) fgTree.SetCol(0);
  if (fgTree.Row() != row) {
    fgTree.SetRow(row);  // the selection handling runs from the grid's event
    return;
  }
  // The row is already current, so the handler is called directly to refresh the panel and
  // buttons.
  fgTree_AfterSelChange(row, fgTree.Col(), row, fgTree.Col());
}

void frmFragmentBuilder::ShowInsertObject() {
  // Append is offered only when lblType names a known kind.
  btmInsertObject.SetEnabled(!lblType.Caption().empty());
}

// --- the outline's events ---

void frmFragmentBuilder::fgTree_AfterSelChange(int32_t, int32_t, int32_t newRow, int32_t newCol) {
  // The handler reads the tag from the new cell; it returns on any tag it cannot parse.
  if (loading_) return;  // the reload sets the current row before the row's data
  ProcGuard proc(kObject, "fgTree_AfterSelChange");
  if (newRow < 0 || newCol < 0 || newRow >= fgTree.Rows()) return;
  std::optional<SnippetRowTag> tag;
  if (!proc.Step(10, [&] { tag = ParseSnippetRowTag(fgTree.CellData(newRow, newCol)); })) return;
  if (!tag) return;
  if (!proc.Step(20, [&] { ViewObject(tag->connection, tag->kind); })) return;
  if (!proc.Step(30, [&] { EnableCmdEditAndDelete(newRow, newCol, tag->kind); })) return;
  proc.Step(40, [&] { ShowInsertObject(); });
}

void frmFragmentBuilder::fgTree_AfterCollapse(int32_t row, int16_t /*state*/) {
  ProcGuard proc(kObject, "fgTree_AfterCollapse");
  if (row < 0) return;
  // Then the collapsed row is made current, so the panel and buttons match it.
  if (!proc.Step(10, [&] { ShowFolderState(fgTree, row); })) return;
  proc.Step(20, [&] { Select(row); });
}

void frmFragmentBuilder::fgTree_MouseMove() {
  // No error handling of its own: it reads only rows that exist.
  const int32_t row = fgTree.MouseRow();
  // The tooltip is recomputed only when the pointer enters another row; UnloadSteps resets
  // lastMouseRow_ to -1.
  if (row == lastMouseRow_) return;
  lastMouseRow_ = row;
  if (row < 0 || row >= fgTree.Rows()) return;
  fgTree.SetToolTipText(RowNameTooltip(fgTree, row, 0.0));
}

void frmFragmentBuilder::fgTree_DblClick() {
  ProcGuard proc(kObject, "fgTree_DblClick");
  proc.Step(10, [&] {
    // Row 0, the first database's root, is never opened for editing by a double click.
    if (fgTree.Row() > 0 && fgTree.Col() >= 0) fgTree.EditCell();
  });
}

void frmFragmentBuilder::fgTree_BeforeEdit(int32_t row, int32_t col, bool& cancel) {
  ProcGuard proc(kObject, "fgTree_BeforeEdit");
  proc.Step(10, [&] {
    const auto tag =
        row > 0 && row < fgTree.Rows() ? ParseSnippetRowTag(fgTree.CellData(row, 0)) : std::nullopt;
    // Cancels unless the row has a readable tag and a node id above 1 (not a root), and also when
    // the database refuses changes. A missing tag short-circuits before tag->connection is read.
    cancel = !(tag && vb::CLng(fgTree.RowData(row)) > 1) || RefusedChange(tag->connection);
    // Kept so fgTree_AfterEdit can put the old name back when the database does not take the new
    // one.
    if (!cancel) nameBeforeEdit_ = fgTree.TextMatrix(row, col);
  });
}

void frmFragmentBuilder::fgTree_AfterEdit(int32_t row, int32_t col) {
  ProcGuard proc(kObject, "fgTree_AfterEdit");
  if (row < 0 || col < 0) return;
  std::optional<SnippetRowTag> tag;
  if (!proc.Step(10, [&] { tag = ParseSnippetRowTag(fgTree.CellData(row, col)); })) return;
  if (!tag) return;
  bool written = false;
  std::string name;
  if (!proc.Step(20, [&] {
        name = fgTree.TextMatrix(row, col);
        // The node's new name goes to the database; on false the grid goes back to nameBeforeEdit_
        // and the person is told.
        written = Trees->item(tag->connection)->UpdateNodeName(vb::CLng(fgTree.RowData(row)), name);
      }))
    return;
  if (written) return;
  // The grid shows what the database holds.
  if (!proc.Step(30, [&] { fgTree.SetTextMatrix(row, col, nameBeforeEdit_); })) return;
  proc.Step(40, [&] { mFunctions::myBreak(21, name, "", ""); });
}

// --- editing the outline ---

void frmFragmentBuilder::AddFolder(const std::string& nameConnect, int32_t parent, int32_t kind,
                                   const std::string& name, const std::string& componentCode) {
  ProcGuard proc(kObject, "AddFolder");
  ResumeNext([&] { fgTree.SetFocus(); });
  const int32_t current = fgTree.Row();
  if (current < 0 || !CurrentTag()) return;  // nothing to add under
  bool refused = false;
  if (!proc.Step(5, [&] { refused = RefusedChange(nameConnect); }) || refused) return;
  int32_t place = 0;
  int16_t level = 0;
  std::string text;
  if (!proc.Step(10, [&] {
        if (parent == 0) parent = vb::CLng(fgTree.RowData(current));
        const int16_t l = fgTree.RowOutlineLevel(current);
        level = static_cast<int16_t>(l + 1);
        place = current + 1;
        if (kind != 1)
          while (place < fgTree.Rows() && fgTree.RowOutlineLevel(place) > l)
            ++place;
        // Without a name, a folder is "New Folder" and a record "New Record".
        text = !name.empty() ? name : kind == 1 ? kNewFolder : kNewRecord;
      }))
    return;
  int32_t id = 0;
  if (!proc.Step(20, [&] { id = Trees->item(nameConnect)->AddNode(text, parent, 0, 0, kind); }))
    return;
  if (id == 0) {  // the database refused: no row for a node that is not there
    proc.Step(25, [&] { mFunctions::myBreak(21, text, "", ""); });
    return;
  }
  if (!proc.Step(30, [&] {
        // The parent shows its children, the new one among them.
        if (fgTree.IsCollapsed(current) != forms::flexOutlineExpanded) {
          // Only a collapsed parent is expanded and its state picture updated.
          fgTree.SetIsCollapsed(current, forms::flexOutlineExpanded);
          ShowFolderState(fgTree, current);
        }
        // AddItem inserts at `place`, moving the rows from there down by one.
        fgTree.AddItem(text, place);
        fgTree.SetRowOutlineLevel(place, level);
        fgTree.SetCellData(place, 0, vb::Variant(MakeSnippetRowTag(nameConnect, kind)));
        fgTree.SetRowData(place, vb::Variant(id));
        fgTree.SetIsSubtotal(place, true);
        int32_t picture = kOpenFolderPicture;
        if (kind != 1) {
          const ComponentKind* k = KindOfCode(componentCode);
          // A record's picture comes from componentCode only for kinds with a droppedFile; Add
          // Record passes "" and so shows picture 0.
          picture = k && k->droppedFile ? k->picture : 0;
        }
        fgTree.SetCellPicture(place, 0, picture);
        fgTree.SetCellPictureAlignment(place, 0, forms::flexPicAlignLeftCenter);
      }))
    return;
  if (!proc.Step(40, [&] { Select(place); })) return;
  // Opening the new row's cell lets the person type its name straight away.
  proc.Step(50, [&] { fgTree.EditCell(); });
}

void frmFragmentBuilder::EditFolder() {
  ProcGuard proc(kObject, "EditFolder");
  proc.Step(10, [&] {
    // Any current row's cell may be opened; fgTree_BeforeEdit decides whether the edit goes on.
    if (fgTree.Row() >= 0) fgTree.EditCell();
  });
}

// Deletes the node of the current row; the `node` argument is not read.
void frmFragmentBuilder::DeleteFolder(const std::string& nameConnect, int32_t /*node*/) {
  ProcGuard proc(kObject, "DeleteFolder");
  const int32_t r = fgTree.Row();
  if (r < 0 || !CurrentTag()) return;
  int32_t id = 0;
  std::string text;
  if (!proc.Step(10, [&] {
        id = vb::CLng(fgTree.RowData(r));
        text = fgTree.TextMatrix(r, 0);
      }))
    return;
  // Root rows (id 1) and rows without a readable id are never deleted.
  if (id <= 1) return;
  bool refused = false;
  if (!proc.Step(15, [&] { refused = RefusedChange(nameConnect); }) || refused) return;
  bool yes = false;
  if (!proc.Step(20, [&] { yes = AskDeleteNode(text); })) return;
  if (!yes) return;
  bool deleted = false;
  if (!proc.Step(30, [&] { deleted = Trees->item(nameConnect)->DeleteNode(id); })) return;
  if (!deleted) {  // the rows stay while the database keeps the node
    proc.Step(35, [&] { mFunctions::myBreak(21, text, "", ""); });
    return;
  }
  // The grid rows go only after the database has deleted the node.
  if (!proc.Step(40, [&] { RemoveNodeRows(fgTree, r); })) return;
  // The row that took the node's place is shown; no panel keeps the deleted record.
  proc.Step(50, [&] { Select(std::min(r, fgTree.Rows() - 1)); });
}

// The four moves share one pattern: node 0 means the current row's node, or 1 with no current row.
// The database moves the node, the grid is rebuilt with that node selected, and since loading_
// muted the selection event during the rebuild, Select runs the handler to show it.
void frmFragmentBuilder::MoveFolderUP(const std::string& nameConnect, int32_t node, int32_t kind) {
  ProcGuard proc(kObject, "MoveFolderUP");
  ResumeNext([&] { fgTree.SetFocus(); });
  if (node == 0) node = fgTree.Row() >= 0 ? vb::CLng(fgTree.RowData(fgTree.Row())) : 1;
  if (!proc.Step(10, [&] { Trees->item(nameConnect)->MoveUpNode(node, kind); })) return;
  if (!proc.Step(20, [&] { RunLoadTree(nameConnect, node); })) return;
  proc.Step(30, [&] { Select(fgTree.Row()); });
}

void frmFragmentBuilder::MoveFolderDown(const std::string& nameConnect, int32_t node,
                                        int32_t kind) {
  ProcGuard proc(kObject, "MoveFolderDown");
  ResumeNext([&] { fgTree.SetFocus(); });
  // As in MoveFolderUP, with the node moved down.
  if (node == 0) node = fgTree.Row() >= 0 ? vb::CLng(fgTree.RowData(fgTree.Row())) : 1;
  if (!proc.Step(10, [&] { Trees->item(nameConnect)->MoveDownNode(node, kind); })) return;
  if (!proc.Step(20, [&] { RunLoadTree(nameConnect, node); })) return;
  proc.Step(30, [&] { Select(fgTree.Row()); });
}

void frmFragmentBuilder::MoveFolderLeft(const std::string& nameConnect, int32_t node,
                                        int32_t kind) {
  ProcGuard proc(kObject, "MoveFolderLeft");
  ResumeNext([&] { fgTree.SetFocus(); });
  // As in MoveFolderUP, with the node moved one level out.
  if (node == 0) node = fgTree.Row() >= 0 ? vb::CLng(fgTree.RowData(fgTree.Row())) : 1;
  if (!proc.Step(10, [&] { Trees->item(nameConnect)->MoveLeftNode(node, kind); })) return;
  if (!proc.Step(20, [&] { RunLoadTree(nameConnect, node); })) return;
  proc.Step(30, [&] { Select(fgTree.Row()); });
}

void frmFragmentBuilder::MoveFolderRight(const std::string& nameConnect, int32_t node,
                                         int32_t kind) {
  ProcGuard proc(kObject, "MoveFolderRight");
  ResumeNext([&] { fgTree.SetFocus(); });
  // As in MoveFolderUP, with the node moved one level in.
  if (node == 0) node = fgTree.Row() >= 0 ? vb::CLng(fgTree.RowData(fgTree.Row())) : 1;
  if (!proc.Step(10, [&] { Trees->item(nameConnect)->MoveRightNode(node, kind); })) return;
  if (!proc.Step(20, [&] { RunLoadTree(nameConnect, node); })) return;
  proc.Step(30, [&] { Select(fgTree.Row()); });
}

// --- the toolbar ---

void frmFragmentBuilder::btmAddFolder_Click() {
  ProcGuard proc(kObject, "btmAddFolder_Click");
  const auto tag = CurrentTag();
  if (!tag) return;
  // Kind 1 makes AddFolder add a folder under the current row.
  proc.Step(10, [&] { AddFolder(tag->connection, 0, 1, "", ""); });
}

void frmFragmentBuilder::btmAddRecord_Click() {
  ProcGuard proc(kObject, "btmAddRecord_Click");
  const auto tag = CurrentTag();
  if (!tag) return;
  // Kind 0 makes AddFolder add a record, placed after the current row's descendants.
  proc.Step(10, [&] { AddFolder(tag->connection, 0, 0, "", ""); });
}

void frmFragmentBuilder::btmEditFolder_Click() {
  ProcGuard proc(kObject, "btmEditFolder_Click");
  proc.Step(10, [&] { EditFolder(); });
}

void frmFragmentBuilder::btmDeleteFolder_Click() {
  ProcGuard proc(kObject, "btmDeleteFolder_Click");
  const auto tag = CurrentTag();
  if (!tag) return;
  proc.Step(10, [&] { DeleteFolder(tag->connection, 0); });
}

void frmFragmentBuilder::btmCollapse_Click() {
  ProcGuard proc(kObject, "btmCollapse_Click");
  // Level 0 leaves only the databases' root rows open.
  proc.Step(10, [&] { fgTree.Outline(0); });
}

void frmFragmentBuilder::btmExpand_Click() {
  ProcGuard proc(kObject, "btmExpand_Click");
  // Opens the outline to level 100.
  proc.Step(10, [&] { fgTree.Outline(100); });
}

void frmFragmentBuilder::btmMove_Click(int direction) {
  ProcGuard proc(kObject, "btmMove_Click");
  const auto tag = CurrentTag();
  if (!tag) return;
  bool refused = false;
  // The refusal is checked once here, before the chosen move function runs.
  if (!proc.Step(5, [&] { refused = RefusedChange(tag->connection); }) || refused) return;
  proc.Step(10, [&] {
    switch (direction) {
      case kLeft:
        MoveFolderLeft(tag->connection, 0, tag->kind);
        break;
      case kUp:
        MoveFolderUP(tag->connection, 0, tag->kind);
        break;
      case kDown:
        MoveFolderDown(tag->connection, 0, tag->kind);
        break;
      default:
        MoveFolderRight(tag->connection, 0, tag->kind);
        break;
    }
  });
}

void frmFragmentBuilder::btmHelp_Click() {
  ProcGuard proc(kObject, "btmHelp_Click");
  proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix("Snippet_Manager.htm"); });
}

void frmFragmentBuilder::btmExit_Click() {
  ProcGuard proc(kObject, "btmExit_Click");
  proc.Step(10, [&] {
    // The window is hidden through mConnect; with no mConnect the click does nothing.
    if (mConnect) mConnect->HideProjectFragment();
  });
}

// --- the pages ---

void frmFragmentBuilder::C1TCodeObject_Switch(int16_t newTab) {
  ProcGuard proc(kObject, "C1TCodeObject_Switch");
  proc.Step(10, [&] { ShowPageText(newTab); });
}

void frmFragmentBuilder::SavePage(int16_t page) {
  // The guard is named after the Save button that called it, so reports name that button.
  ProcGuard proc(kObject, page == 0   ? "btmCodeSave_Click"
                          : page == 1 ? "btmSave_Click"
                                      : "btmSaveUserCode_Click");
  const auto tag = CurrentTag();
  bool refused = false;
  // The refusal check runs before the row is even looked at, with "" when no tag is readable.
  if (!proc.Step(5, [&] { refused = RefusedChange(tag ? tag->connection : ""); }) || refused)
    return;
  const int32_t row = fgTree.Row();
  if (row < 0) return;
  // A root row carries kind 1 as a folder does, so neither has pages to save.
  if (!tag || tag->kind != 0) return;  // the pages belong to a record
  // The hourglass shows for the Code and Example pages only.
  PointerScope pointer(*this, page != 2);
  std::string text;
  if (!proc.Step(10, [&] {
        text = PageBox(page).Text();
        // The box shows every line break as CR LF: one the person did not edit saves the field
        // exactly as it was read, whatever its line breaks.
        const ShownPage& shown = shownPages_[static_cast<size_t>(page)];
        if (text == shown.box) text = shown.field;
      }))
    return;
  if (!proc.Step(20, [&] {
        SnippetRecordUpdate update;
        (page == 0 ? update.TextObj : page == 1 ? update.TextModule : update.TextUserNotes) = text;
        Trees->item(tag->connection)->UpdateListFragment(vb::CLng(fgTree.RowData(row)), update);
      }))
    return;
  (page == 0   ? ShownRecord.TextObj
   : page == 1 ? ShownRecord.Text
               : ShownRecord.TextUserNotes) = text;
  recordExists_ = true;
}

void frmFragmentBuilder::btmCodeSave_Click() {
  SavePage(0);
}
void frmFragmentBuilder::btmSave_Click() {
  SavePage(1);
}
void frmFragmentBuilder::btmSaveUserCode_Click() {
  SavePage(2);
}

void frmFragmentBuilder::btmInsertObject_Click() {
  ProcGuard proc(kObject, "btmInsertObject_Click");
  const auto tag = CurrentTag();
  // Only a record row can be appended to the project.
  if (!tag || tag->kind != 0) return;
  std::string failure;
  if (!proc.Step(10, [&] {
        const int32_t row = fgTree.Row();
        // The helper answers a failure text; empty means the component was appended.
        failure = mFunctions::InsertObjectInUserProject(*Trees, tag->connection, VBInstance,
                                                        vb::CLng(fgTree.RowData(row)), true,
                                                        fgTree.TextMatrix(row, 0));
      }))
    return;
  if (!failure.empty())
    if (!proc.Step(20, [&] { vb::person().MsgBox(failure, vb::vbCritical, vb::App::Title()); }))
      return;
  // The explorer is refreshed after the message too, whatever the append did.
  proc.Step(30, [&] {
    if (mConnect) mConnect->RefreshTreeExplorer(true);
  });
}

void frmFragmentBuilder::btmInsert_Click() {
  ProcGuard proc(kObject, "btmInsert_Click");
  if (!proc.Step(10, [&] {
        // Appends the whole Example page to the component named in the combo.
        mGlobals::InsertTextActiveVbComponent(VBInstance, ComListObject.Text(),
                                              RicCodeFragmentBuilder.Text(), 1, "", 1, 0);
      }))
    return;
  proc.Step(20, [&] {
    if (mConnect) mConnect->RefreshTreeExplorer(true);
  });
}

void frmFragmentBuilder::btmInsertSelected_Click() {
  ProcGuard proc(kObject, "btmInsertSelected_Click");
  std::string text;
  if (!proc.Step(10, [&] { text = RicCodeObjectFragmentBuilder.SelText(); })) return;
  // With nothing selected nothing is inserted and the focus stays where it is.
  if (text.empty()) return;
  if (!proc.Step(20, [&] { InsertSelectedTextInComponent(text); })) return;
  ResumeNext([&] { RicCodeObjectFragmentBuilder.SetFocus(); });
}

void frmFragmentBuilder::btmInsertSelectedsExample_Click() {
  ProcGuard proc(kObject, "btmInsertSelectedsExample_Click");
  std::string text;
  if (!proc.Step(10, [&] { text = RicCodeFragmentBuilder.SelText(); })) return;
  if (text.empty()) return;
  if (!proc.Step(20, [&] { InsertSelectedTextInComponent(text); })) return;
  ResumeNext([&] { RicCodeFragmentBuilder.SetFocus(); });
}

void frmFragmentBuilder::InsertSelectedTextInComponent(const std::string& text) {
  ProcGuard proc(kObject, "InsertSelectedTextInComponent");
  if (!proc.Step(10, [&] {
        // With no project or code pane open nothing is inserted, yet step 20 still refreshes the
        // explorer.
        if (!VBInstance || !VBInstance->ActiveVBProject()) return;
        const auto pane = VBInstance->ActiveCodePane();
        if (!pane) return;
        int32_t startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        // Only the selection's start line is used: the text goes into the code module at that
        // line.
        vbide::Need(pane->CodeModule()).InsertLines(startLine, text);
      }))
    return;
  proc.Step(20, [&] {
    if (mConnect) mConnect->RefreshTreeExplorer(true);
  });
}

void frmFragmentBuilder::btmImportObject_Click() {
  ProcGuard proc(kObject, "btmImportObject_Click");
  proc.Step(10, [&] { WindowsImport(kComponentFilter, btmImportObject); });
}

void frmFragmentBuilder::btmImportCode_Click() {
  ProcGuard proc(kObject, "btmImportCode_Click");
  proc.Step(10, [&] { WindowsImport(kTextFilter, btmImportCode); });
}

void frmFragmentBuilder::WindowsImport(const std::string& filter, const forms::Control& owner) {
  ProcGuard proc(kObject, "WindowsImport");
  const auto tag = CurrentTag();
  bool refused = false;
  // The refusal is checked before the dialog opens.
  if (!proc.Step(5, [&] { refused = RefusedChange(tag ? tag->connection : ""); }) || refused)
    return;
  std::string file;
  bool chosen = false;
  if (!proc.Step(10, [&] { chosen = mFunctions::OPENFILENAME(filter, file, &owner); })) return;
  if (!chosen) return;
  // The dialog is shown even on a folder row, but only a record row stores the chosen file.
  if (!tag || tag->kind != 0) return;  // only a record holds a file's content
  bool stored = false;
  if (!proc.Step(20, [&] { stored = ImportFileInList(tag->connection, file, 0); })) return;
  // The pages are reread even when the store failed, so they show what the database holds.
  if (!proc.Step(30, [&] { ViewWindowsRichTextBox(tag->connection); })) return;
  if (!stored) return;
  // The picture the next reload shows: by the stored kind (a text file stores none).
  proc.Step(40, [&] {
    if (const ComponentKind* kind = KindOfCode(ShownRecord.ClassObj))
      fgTree.SetCellPicture(fgTree.Row(), 0, kind->picture);
  });
}

// Stores a file's content into a record; node 0 means the current row's node. shownFile, when
// given, is the name the person is told instead of `file`.
bool frmFragmentBuilder::ImportFileInList(const std::string& nameConnect, const std::string& file,
                                          int32_t node, const std::string& shownFile) {
  ProcGuard proc(kObject, "ImportFileInList");
  ResumeNext([&] { fgTree.SetFocus(); });
  if (node == 0) {
    const int32_t row = fgTree.Row();
    if (row < 0 || !CurrentTag()) return false;  // no record to store into
    node = vb::CLng(fgTree.RowData(row));
  }
  bool stored = false;
  mFunctions::StoreOutcome outcome = mFunctions::StoreOutcome::Refused;
  std::string why;
  if (!proc.Step(10, [&] {
        stored = mFunctions::ImportRecordFileObjectToTblList(*Trees, nameConnect, file, node,
                                                             &outcome, &why, shownFile);
      }))
    return false;
  // Only NothingToStore is reported here, naming the file and the store's reason.
  if (!stored && outcome == mFunctions::StoreOutcome::NothingToStore)
    proc.Step(20, [&] { mFunctions::myBreak(22, shownFile.empty() ? file : shownFile, why, ""); });
  return stored;
}

// --- the drop ---

void frmFragmentBuilder::fgTree_OLEDragDrop(const std::vector<std::string>& files) {
  ProcGuard proc(kObject, "fgTree_OLEDragDrop");
  if (files.empty()) return;
  const std::string& file = files.front();
  const int32_t dropRow = fgTree.MouseRow();
  const bool onRow = dropRow >= 0 && dropRow < fgTree.Rows();
  auto tag = onRow ? ParseSnippetRowTag(fgTree.CellData(dropRow, 0)) : std::nullopt;
  bool refused = false;
  // The refusal is checked before the file is read, with "" when the drop row has no tag.
  if (!proc.Step(5, [&] { refused = RefusedChange(tag ? tag->connection : ""); }) || refused)
    return;
  if (!tag) return;
  // The dropped file and a form's companion are each read whole only when they are regular
  // files of at most kMaxDropBytes; anything else (a pipe, a device, a larger file) is ignored.
  const auto read = [](const std::filesystem::path& path, std::string& bytes) {
    return vb::ReadRegularFile(path, static_cast<size_t>(kMaxDropBytes), bytes);
  };
  std::string dropped;
  // A file that is not read in full is dropped silently.
  if (read(vb::NativePath(file), dropped) != vb::ReadFileResult::kOk) return;
  std::optional<DroppedComponent> component;
  if (!proc.Step(10, [&] { component = ReadDroppedComponent(file, dropped); })) return;
  if (!component) return;
  // The kind used for the shown name and the companion search comes from StoredKind; the work
  // copy's extension still comes from the parsed code.
  const ComponentKind* kind = mFunctions::StoredKind(KindOfCode(component->code), dropped);
  // The file as the person knows it. A component dragged from the project window comes as a copy
  // in a private work folder, whose path the person never saw: it goes by its component file's
  // name, as the IDE exported it.
  std::string shown = file;
  if (!proc.Step(13, [&] {
        // A file from the work base is shown as the component's name plus the IDE's extension for
        // its type.
        if (mVBScript::IsInsideWorkBase(file))
          shown = component->name + vbide::ComponentFile::ExtensionOf(
                                        static_cast<vbide::vbext_ComponentType>(kind->type));
      }))
    return;
  // The companion is found as Load finds it beside a component file: its own, else the one its
  // head names, in the dropped file's folder. A form without it is no whole component: the person
  // is told which file lacks which companion, and no record is added for it.
  std::string companion;
  bool hasCompanion = false, whole = false;
  if (!proc.Step(15, [&] {
        const mFunctions::CompanionSource source =
            mFunctions::FindCompanion(*kind, vb::NativePath(file), shown, dropped);
        vb::ReadFileResult companionRead = vb::ReadFileResult::kOk;
        if (!source.missing && !source.path.empty()) companionRead = read(source.path, companion);
        // A companion that cannot be found, or whose file is gone, raises a file-not-found error
        // that names both files and ends step 15.
        if (source.missing || companionRead == vb::ReadFileResult::kMissing)
          vb::Raise(vb::err::kFileNotFound, kObject,
                    "File not found: '" + source.shown + "', the companion of '" + shown + "'");
        // hasCompanion tells whether a companion file is to be written; `whole` is false when that
        // file could not be read in full for any other reason, and the drop stops silently.
        hasCompanion = !source.path.empty();
        whole = companionRead == vb::ReadFileResult::kOk;
      }))
    return;
  if (!whole) return;
  // The parent: the drop row, or the folder of a record dropped on.
  int32_t targetRow = dropRow;
  // A record row cannot hold children, so its parent folder takes the new record; a row with no
  // parent ends the drop.
  if (tag->kind == 0) {
    targetRow = ParentRow(fgTree, dropRow);
    if (targetRow < 0) return;
    tag = ParseSnippetRowTag(fgTree.CellData(targetRow, 0));
    if (!tag) return;
  }
  std::unique_ptr<WorkFolder> work;
  std::string written;
  if (!proc.Step(20, [&] {
        work = std::make_unique<WorkFolder>();
        // The work copy is the component's name with the kind's dropped-file extension; the
        // companion is written as name + ".frx", the name ReadDroppedComponent pointed the head's
        // references at.
        written = work->FileIn(component->name + KindOfCode(component->code)->droppedFile);
        if (hasCompanion) mFunctions::PutFile(work->FileIn(component->name + ".frx"), companion);
        mFunctions::PutFile(written, component->text);
      }))
    return;
  // A component the store takes nothing from (a form without its exposure attribute) adds no
  // record; the warning names the file the person dropped, not the work folder's copy.
  bool storable = false;
  std::string why;
  if (!proc.Step(25,
                 [&] { storable = mFunctions::ReadRecordFile(written, &why, shown).has_value(); }))
    return;
  if (!storable) {
    proc.Step(27, [&] { mFunctions::myBreak(22, shown, why, ""); });
    return;
  }
  // AddFolder may return without adding (a refusal, or the database giving no id); an unchanged
  // row count tells.
  const int32_t rowsBefore = fgTree.Rows();
  if (!proc.Step(30, [&] {
        Select(targetRow);
        AddFolder(tag->connection, vb::CLng(fgTree.RowData(targetRow)), 0, component->name,
                  component->code);
      }))
    return;
  if (fgTree.Rows() == rowsBefore) return;  // no record was added
  bool stored = false;
  if (!proc.Step(40, [&] { stored = ImportFileInList(tag->connection, written, 0, shown); }))
    return;
  if (!stored) {
    // The store refused the content (and said so): the record added for it goes again.
    proc.Step(45, [&] {
      const int32_t row = fgTree.Row();
      // AddFolder made the new record the current row, so that row's id is the node to delete.
      if (Trees->item(tag->connection)->DeleteNode(vb::CLng(fgTree.RowData(row)))) {
        RemoveNodeRows(fgTree, row);
        Select(targetRow);
      }
    });
    return;
  }
  // The work copies are released once the store has taken them.
  work.reset();
  if (!proc.Step(50, [&] { ViewWindowsRichTextBox(tag->connection); })) return;
  if (!proc.Step(60, [&] {
        if (const ComponentKind* kind = KindOfCode(ShownRecord.ClassObj))
          fgTree.SetCellPicture(fgTree.Row(), 0, kind->picture);
        ShowInsertObject();
      }))
    return;
  // The Code page shows the component text just stored.
  proc.Step(70, [&] { C1TCodeObject.SetCurrTab(0); });
}

// --- the databases ---

void frmFragmentBuilder::btmFile_DropdownItemClick(const std::string& key) {
  ProcGuard proc(kObject, "btmFile_DropdownItemClick");
  if (key == "NEWDATABASE") {
    if (!proc.Step(10, [&] { NewDataBase(); })) return;
  } else if (key == "OPENDATABASE") {
    if (!proc.Step(20, [&] { OpenDatabase(); })) return;
  } else if (key == "CLOSECURRENTDATABASE") {
    const auto tag = CurrentTag();
    if (!tag) return;
    // The main database cannot be closed; the person is told instead.
    if (tag->connection == cConnectionMDB::kMain) {
      proc.Step(30, [&] { mFunctions::myBreak(16, tag->connection, "", ""); });
      return;
    }
    if (!proc.Step(40, [&] { CloseDatabase(tag->connection); })) return;
    if (!proc.Step(50, [&] {
          // After the close the first row is made current, refreshing the panel.
          if (fgTree.Rows() > 0) Select(0);
        }))
      return;
  }
  ResumeNext([&] { fgTree.SetFocus(); });
}

namespace {

// True when the file is one of the registered databases: the same file, resolved, whatever the
// letter case.
bool RegisteredFile(const std::string& file) {
  if (!gConnectReestr) return false;
  const vb::Variant list = gConnectReestr->GetAllConnect();
  if (!list.IsArray()) return false;
  const vb::Array& a = list.GetArray();
  const std::string key = ResolvedKey(file);
  for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i)
    if (ResolvedKey(vb::TextOf(a(i, 1))) == key) return true;
  return false;
}

}  // namespace

void frmFragmentBuilder::NewDataBase() {
  ProcGuard proc(kObject, "NewDataBase");
  std::string file;
  bool chosen = false;
  if (!proc.Step(10,
                 [&] { chosen = mFunctions::SaveFileName(kNewDatabaseFilter, file, &btmSave); }))
    return;
  if (!chosen) return;
  // An open database is never overwritten by an empty one.
  bool registered = false;
  // A file that is already registered is reported and left untouched.
  if (!proc.Step(20, [&] { registered = RegisteredFile(file); })) return;
  if (registered) {
    proc.Step(25, [&] { mFunctions::myBreak(15, file, "", ""); });
    return;
  }
  // The template is written to the chosen file before it is connected.
  if (!proc.Step(30, [&] { SnippetDatabase::WriteTemplate(file); })) return;
  if (!proc.Step(40, [&] { DynamicConnect(file); })) return;
  // The grid's last row becomes current.
  proc.Step(50, [&] { Select(fgTree.Rows() - 1); });
}

void frmFragmentBuilder::OpenDatabase() {
  ProcGuard proc(kObject, "OpenDatabase");
  std::string file;
  bool chosen = false;
  if (!proc.Step(10,
                 [&] { chosen = mFunctions::OPENFILENAME(kDatabaseFilter, file, &btmCodeSave); }))
    return;
  if (!chosen) return;
  proc.Step(20, [&] { DynamicConnect(file); });
}

void frmFragmentBuilder::DynamicConnect(const std::string& file) {
  ProcGuard proc(kObject, "DynamicConnect");
  bool added = false;
  // Adding fails for a file already registered or one the registry does not take; both are
  // reported alike.
  if (!proc.Step(10,
                 [&] { added = !RegisteredFile(file) && gConnectReestr->AddNewConnection(file); }))
    return;
  if (!added) {
    proc.Step(15, [&] { mFunctions::myBreak(15, file, "", ""); });
    return;
  }
  vb::Variant list;
  if (!proc.Step(20, [&] { list = gConnectReestr->GetAllConnect(); })) return;
  if (list.IsArray()) {
    const vb::Array& a = list.GetArray();
    for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i) {
      const std::string name = vb::TextOf(a(i, 0)), path = vb::TextOf(a(i, 1));
      // Only the registry entry whose path matches the file (letter case ignored) gets a
      // connection.
      if (!vb::SameText(path, file)) continue;
      if (!proc.Step(30, [&] {
            auto item = std::make_shared<cConnectionMDB>();
            gConnectionMDBs->Add(item, name);
            item->mConnectMDB(std::make_shared<ado::Connection>());
            item->NameConnect(name);
            item->FileName(path);
            // When the connection opens the entry stays; otherwise it is dropped from the
            // collection and the registry.
            if (item->OpenConnection()) return;
            // Reported by the connection itself; the file is not kept registered.
            item->mConnectMDB(nullptr);
            gConnectionMDBs->Remove(name);
            gConnectReestr->DeleteConnection(path);
          }))
        return;
    }
  }
  // The grid is rebuilt so the new database's rows appear, and then the current row is shown.
  if (!proc.Step(40, [&] { RunLoadTree("", 0); })) return;
  proc.Step(50, [&] { Select(fgTree.Row() >= 0 ? fgTree.Row() : 0); });
}

void frmFragmentBuilder::CloseDatabase(const std::string& nameConnect) {
  ProcGuard proc(kObject, "CloseDatabase");
  if (!proc.Step(10, [&] {
        // Rows are removed from the bottom up, so the indexes of rows not yet visited stay valid.
        for (int32_t r = fgTree.Rows() - 1; r >= 0; --r) {
          const auto tag = ParseSnippetRowTag(fgTree.CellData(r, 0));
          if (tag && tag->connection == nameConnect) fgTree.RemoveItem(r);
        }
      }))
    return;
  std::shared_ptr<cConnectionMDB> item;
  if (!proc.Step(20, [&] {
        item = gConnectionMDBs->item(nameConnect);
        // The file leaves the registry first, so the next load no longer shows it.
        gConnectReestr->DeleteConnection(item->FileName());
      }))
    return;
  if (!proc.Step(30, [&] {
        // The tree lets go of the connection before it leaves the collection.
        Trees->item(nameConnect)->Connection(nullptr);
        Trees->Remove(nameConnect);
      }))
    return;
  proc.Step(40, [&] {
    // Closing the connection is attempted; the connection object is dropped and the entry removed
    // either way.
    ResumeNext([&] { item->CloseConnection(); });
    item->mConnectMDB(nullptr);
    gConnectionMDBs->Remove(nameConnect);
  });
}

}  // namespace zazav
