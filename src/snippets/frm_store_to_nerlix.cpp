/*
 * Runs the two-page Store to Snippets wizard: page 0 (fgTreeBack) lists each project component
 * whose type is one of ComponentKinds, with a check box, and page 1 (fgTreeNext) lists the folders
 * and records of the shown snippet databases. Run exports each ticked component and stores it as a
 * record under the chosen folder, or under one new folder per kind when the check box is set.
 * Component rows carry a key "project.component.type" of positions and type, and folder rows carry
 * a key "connection.flag.kind" built by MakeFolderRowKey and read back by ParseFolderRowKey; the
 * button states and the edit handlers decide from these keys. btmNext_Click either moves to page 1
 * or stores, and btmBask_Click goes back.
 */
#include "snippets/frm_store_to_nerlix.h"

#include <QFontMetricsF>
#include <cmath>

#include "common/help_topics.h"
#include "common/warnings.h"
#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"
#include "snippets/component_record.h"
#include "snippets/snippet_dialogs.h"
#include "snippets/snippet_transfer.h"

namespace zazav {

namespace {

constexpr const char* kObject = "frmStoreToNerlix";
// btmNext_Click tells its two modes apart by comparing the button's caption with kRunCaption, so
// these two texts must stay distinct.
constexpr const char* kNextCaption = "Next >>";
constexpr const char* kRunCaption = "Run";
// The name every folder from AddFolder gets, both in the database and in its new grid row, until
// the person renames it.
constexpr const char* kNewFolder = "New Folder";

// The picture of a component row: that of the records its kind is stored as.
int32_t PictureOfType(int32_t type) {
  // A type that no kind matches gets picture 0, no picture.
  const ComponentKind* kind = KindOfType(type);
  return kind ? kind->picture : 0;
}

// The three numbers of a component key; error 13 for a text that is not one.
struct ComponentKey {
  int32_t project = 0, component = 0, type = 0;
};
ComponentKey ParseComponentKey(const std::string& key) {
  ComponentKey k;
  int32_t* parts[] = {&k.project, &k.component, &k.type};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t dot = key.find('.', start);
    // The first two parts must end at a dot, and the last must run to the end of the text.
    if ((dot == std::string::npos) != (i == 2)) vb::Raise(vb::err::kTypeMismatch, kObject);
    // For the last part, npos as the length takes the rest of the text.
    const std::string part = key.substr(start, dot == std::string::npos ? dot : dot - start);
    if (part.empty() || part.size() > 9 ||
        part.find_first_not_of("0123456789") != std::string::npos)
      vb::Raise(vb::err::kTypeMismatch, kObject);
    *parts[i] = std::stoi(part);
    // After the last part dot is npos and start wraps round to 0, but the loop ends there.
    start = dot + 1;
  }
  return k;
}

}  // namespace

std::string MakeFolderRowKey(const std::string& connection, bool newFolder, int32_t kind) {
  // Example: connection "Main", a folder added on the page, kind 1 gives "Main.True.1".
  return connection + (newFolder ? ".True." : ".False.") + std::to_string(kind);
}

std::optional<FolderRowKey> ParseFolderRowKey(const std::string& key) {
  // The connection is the text before the first dot, the flag lies between the first two dots, and
  // the kind is everything after the second. Example: "Main.False.0" gives connection Main, not
  // new, kind 0 (a record).
  const size_t first = key.find('.');
  const size_t second = first == std::string::npos ? first : key.find('.', first + 1);
  // A key without a second dot, or with an empty connection, is no folder row key.
  if (second == std::string::npos || first == 0) return std::nullopt;
  const std::string flag = key.substr(first + 1, second - first - 1);
  const std::string kind = key.substr(second + 1);
  // Only the exact texts MakeFolderRowKey writes pass; "Main.True.2" or "Main.yes.1" give nullopt.
  if ((flag != "True" && flag != "False") || (kind != "0" && kind != "1")) return std::nullopt;
  return FolderRowKey{key.substr(0, first), flag == "True", kind == "1" ? 1 : 0};
}

// Each lambda forwards its event to the handler of the same name.
frmStoreToNerlix::frmStoreToNerlix() : ToolFormWindow("frmStoreToNerlix", FlagAtUnload::kClears) {
  btmNext.Click += [this] { btmNext_Click(); };
  btmBask.Click += [this] { btmBask_Click(); };
  btmCancel.Click += [this] { btmCancel_Click(); };
  btmHelp.Click += [this] { btmHelp_Click(); };
  btmSelectAll.Click += [this] { btmSelectAll_Click(); };
  btmSelectNone.Click += [this] { btmSelectNone_Click(); };
  btmAddFolder.Click += [this] { btmAddFolder_Click(); };
  btmEditFolder.Click += [this] { btmEditFolder_Click(); };
  btmDeleteFolder.Click += [this] { btmDeleteFolder_Click(); };
  fgTreeBack.AfterCollapse +=
      [this](int32_t row, int16_t state) { fgTreeBack_AfterCollapse(row, state); };
  fgTreeBack.BeforeEdit +=
      [this](int32_t row, int32_t col, bool& cancel) { fgTreeBack_BeforeEdit(row, col, cancel); };
  fgTreeBack.AfterEdit += [this](int32_t row, int32_t col) { fgTreeBack_AfterEdit(row, col); };
  fgTreeNext.AfterSelChange += [this](int32_t oldRow, int32_t oldCol, int32_t row, int32_t col) {
    fgTreeNext_AfterSelChange(oldRow, oldCol, row, col);
  };
  fgTreeNext.AfterCollapse +=
      [this](int32_t row, int16_t state) { fgTreeNext_AfterCollapse(row, state); };
  fgTreeNext.BeforeEdit +=
      [this](int32_t row, int32_t col, bool& cancel) { fgTreeNext_BeforeEdit(row, col, cancel); };
  fgTreeNext.AfterEdit += [this](int32_t row, int32_t col) { fgTreeNext_AfterEdit(row, col); };
  fgTreeNext.MouseMove += [this](int16_t button, int16_t shift, float x, float y) {
    fgTreeNext_MouseMove(button, shift, x, y);
  };
  // The pages change only through Next and Back.
  C1TFirstNext.Switch += [this](int16_t, int16_t, bool& cancel) {
    // pageByCode_ is true only inside ShowPage, so any tab change the person starts is cancelled.
    if (!pageByCode_) cancel = true;
  };
}

void frmStoreToNerlix::Design() {
  SetCaption("Store to Snippets");
  SetBorderStyle(forms::vbFixedDialog);
  SetMinButton(false);
  SetMaxButton(false);
  SetClientSize(5715, 4530);
  btmHelp.SetCaption("Help");
  btmHelp.Move(90, 4080, 1110, 360);
  btmBask.SetCaption("<< Bask");
  btmBask.Move(2175, 4080, 1110, 360);
  btmNext.SetCaption(kNextCaption);
  btmNext.Move(3345, 4080, 1110, 360);
  btmCancel.SetCaption("Cancel");
  btmCancel.Move(4515, 4080, 1110, 360);
  // Makes Cancel the button that Escape presses.
  btmCancel.SetCancel(true);
  C1TFirstNext.SetCaption("First|Next");
  C1TFirstNext.Move(90, 90, 5535, 3930);
  fgTreeBack.Move(90, 90, 4095, 3375);
  btmSelectAll.SetCaption("Select All");
  btmSelectAll.Move(4245, 90, 1110, 360);
  btmSelectNone.SetCaption("Select None");
  btmSelectNone.Move(4245, 510, 1110, 360);
  fgTreeNext.Move(90, 90, 4725, 2910);
  C1ESmTools.Move(4875, 90, 480, 1800);
  const struct {
    forms::DropDownButton& button;
    const char* symbol;
    const char* tip;
    int32_t top;
  } tools[] = {{btmAddFolder, "+", "Add Folder", 0},
               {btmEditFolder, "Ab", "Rename Folder", 420},
               {btmDeleteFolder, "X", "Delete Folder", 840}};
  // The three folder buttons stack in C1ESmTools at tops 0, 420 and 840, each 420 high, so they
  // fill 1260 of its 1800.
  for (const auto& t : tools) {
    t.button.SetCaption(t.symbol);
    t.button.SetToolTipText(t.tip);
    t.button.Move(0, t.top, 480, 420);
  }
  chkCreateClasses.SetCaption(
      "Create Classes/Folders/Modules etc. Folders structure to mimic the prodject's components "
      "organization");
  chkCreateClasses.Move(90, 3060, 5265, 405);
}

void frmStoreToNerlix::ShowPage(int16_t page) {
  // Sets the flag the Switch handler checks, so this change goes through, and clears it right
  // after so tab clicks stay refused.
  pageByCode_ = true;
  C1TFirstNext.SetCurrTab(page);
  pageByCode_ = false;
}

// --- loading and unloading ---

void frmStoreToNerlix::Form_Load() {
  ProcGuard proc(kObject, "Form_Load");
  // Both grids are loaded before any page is shown; step 40 sets page 1's outline to level 1.
  if (!proc.Step(10, [&] { RestorePlacement(); })) return;
  if (!proc.Step(20, [&] { RunLoadTreeBack(); })) return;
  if (!proc.Step(30, [&] { RunLoadNext("", 0); })) return;
  if (!proc.Step(40, [&] { fgTreeNext.Outline(1); })) return;
  if (!proc.Step(50, [&] {
        // The check box comes back from the text "1" written at unload; any other stored text, or
        // none, leaves it unchecked.
        chkCreateClasses.SetValue(
            vb::TextOf(gAppSettings->GetSetting(kSettings, "chkCreateClasses", "0")) == "1"
                ? forms::vbChecked
                : forms::vbUnchecked);
      }))
    return;
  // Every component row loads as False, so Next starts disabled until something is ticked; Back is
  // off on the first page.
  if (!proc.Step(60, [&] { btmNext.SetEnabled(EnablebtmNext()); })) return;
  if (!proc.Step(70, [&] { btmBask.SetEnabled(false); })) return;
  proc.Step(80, [&] { ShowPage(0); });
}

void frmStoreToNerlix::UnloadSteps(int16_t& /*cancel*/) {
  ProcGuard proc(kObject, "Form_Unload");
  if (!proc.Step(10, [&] { ClearToolFormFlag(); })) return;
  if (!proc.Step(20, [&] {
        // BackColWidth0 and BackColWidth1 are the keys RunLoadTreeBack reads, falling back to 2910
        // and 750 when none is stored.
        gAppSettings->SaveSetting(kSettings, "BackColWidth0", vb::Variant(fgTreeBack.ColWidth(0)));
        gAppSettings->SaveSetting(kSettings, "BackColWidth1", vb::Variant(fgTreeBack.ColWidth(1)));
      }))
    return;
  if (!proc.Step(30, [&] {
        gAppSettings->SaveSetting(kSettings, "chkCreateClasses",
                                  chkCreateClasses.Value() == forms::vbChecked ? "1" : "0");
      }))
    return;
  proc.Step(40, [&] { SavePlacement(); });
}

// --- the component page ---

void frmStoreToNerlix::RunLoadTreeBack() {
  ProcGuard proc(kObject, "RunLoadTreeBack");
  if (!proc.Step(10, [&] {
        // Column 0 holds the outline of projects, kinds and components, and column 1 a Boolean
        // check box.
        fgTreeBack.SetRows(1);
        fgTreeBack.SetCols(2);
        fgTreeBack.SetFixedRows(1);
        fgTreeBack.SetFixedCols(0);
        fgTreeBack.SetTextMatrix(0, 0, "Tree");
        fgTreeBack.SetTextMatrix(0, 1, " ");
        fgTreeBack.SetColWidth(
            0, vb::CLng(gAppSettings->GetSetting(kSettings, "BackColWidth0", int32_t{2910})));
        fgTreeBack.SetColWidth(
            1, vb::CLng(gAppSettings->GetSetting(kSettings, "BackColWidth1", int32_t{750})));
        fgTreeBack.SetColDataType(1, forms::flexDTBoolean);
        fgTreeBack.SetEditable(forms::flexEDKbdMouse);
        fgTreeBack.SetOutlineCol(0);
        fgTreeBack.SetOutlineBar(2);
      }))
    return;
  proc.Step(20, [&] { LoadTreeBack(); });
}

void frmStoreToNerlix::LoadTreeBack() {
  ProcGuard proc(kObject, "LoadTreeBack");
  if (!proc.Step(10, [&] {
        fgTreeBack.SetRedraw(false);
        // Cuts the grid back to the header before rows are appended, so a reload starts empty.
        fgTreeBack.SetRows(1);
      }))
    return;
  // Appends one row at the end, with text and picture in column 0, check text in column 1 and the
  // key in column 0's cell data; an empty key marks a project or kind row.
  const auto append = [&](const std::string& text, int16_t level, int32_t picture,
                          const std::string& check, const std::string& key) {
    const int32_t row = fgTreeBack.Rows();
    fgTreeBack.SetRows(row + 1);
    fgTreeBack.SetTextMatrix(row, 0, text);
    fgTreeBack.SetRowOutlineLevel(row, level);
    fgTreeBack.SetIsSubtotal(row, true);
    fgTreeBack.SetCellPicture(row, 0, picture);
    fgTreeBack.SetTextMatrix(row, 1, check);
    fgTreeBack.SetCellData(row, 0, vb::Variant(key));
  };
  if (!proc.Step(20, [&] {
        // p and c are 1-based positions of the project and the component in their collections;
        // AddNewPointInTree passes them back to Item to find the component to export.
        int32_t p = 1;
        for (const auto& project : *vbide::Need(VBInstance).VBProjects()) {
          append(project->Name(), 0, kOpenFolderPicture, "", "");
          // Components are grouped by kind in ComponentKinds order, so a kind row appears only for
          // a kind the project has, just before its first component.
          for (const ComponentKind& kind : ComponentKinds()) {
            bool added = false;
            // c counts every component, matching or not, so it stays the component's position in
            // the project. Example: components of types 1, 2, 1 give keys p.1.1 and p.3.1 under
            // the kind of type 1, and p.2.2 under that of type 2.
            int32_t c = 1;
            for (const auto& component : *project->VBComponents()) {
              const int32_t type = component->Type();
              if (type == kind.type) {
                if (!added) append(kind.pageCaption, 1, kOpenFolderPicture, "", "");
                added = true;
                append(component->Name(), 2, PictureOfType(type), "False",
                       std::to_string(p) + "." + std::to_string(c) + "." + std::to_string(type));
              }
              ++c;
            }
          }
          ++p;
        }
      }))
    return;
  proc.Step(30, [&] { fgTreeBack.SetRedraw(true); });
}

bool frmStoreToNerlix::Ticked(int32_t row) {
  // Rows without a key (projects and kinds) never count as ticked, whatever their check cell
  // holds.
  if (vb::TextOf(fgTreeBack.CellData(row, 0)).empty()) return false;
  const vb::Variant check = fgTreeBack.CellValue(row, 1);
  return !check.IsEmpty() && check.GetBoolean();
}

bool frmStoreToNerlix::EnablebtmNext() {
  ProcGuard proc(kObject, "EnablebtmNext");
  bool result = false;
  proc.Step(10, [&] {
    // Stops at the first ticked component row; with none ticked, or only the header, the result is
    // false.
    for (int32_t row = 1; row < fgTreeBack.Rows() && !result; ++row)
      result = Ticked(row);
  });
  return result;
}

void frmStoreToNerlix::SetChecks(bool value) {
  // Project and kind rows keep their empty check cell.
  for (int32_t row = 1; row < fgTreeBack.Rows(); ++row)
    if (!vb::TextOf(fgTreeBack.CellData(row, 0)).empty())
      fgTreeBack.SetTextMatrix(row, 1, value ? "True" : "False");
}

void frmStoreToNerlix::btmSelectAll_Click() {
  ProcGuard proc(kObject, "btmSelectAll_Click");
  if (!proc.Step(10, [&] { SetChecks(true); })) return;
  proc.Step(20, [&] { btmNext.SetEnabled(EnablebtmNext()); });
}

void frmStoreToNerlix::btmSelectNone_Click() {
  ProcGuard proc(kObject, "btmSelectNone_Click");
  if (!proc.Step(10, [&] { SetChecks(false); })) return;
  proc.Step(20, [&] { btmNext.SetEnabled(EnablebtmNext()); });
}

void frmStoreToNerlix::fgTreeBack_AfterCollapse(int32_t row, int16_t /*state*/) {
  ProcGuard proc(kObject, "fgTreeBack_AfterCollapse");
  proc.Step(10, [&] { ShowFolderState(fgTreeBack, row); });
}

void frmStoreToNerlix::fgTreeBack_BeforeEdit(int32_t row, int32_t col, bool& cancel) {
  ProcGuard proc(kObject, "fgTreeBack_BeforeEdit");
  // Only the check boxes of component rows change; project and category rows have none.
  proc.Step(10, [&] {
    if (col != 1 || vb::TextOf(fgTreeBack.CellData(row, 0)).empty()) cancel = true;
  });
}

void frmStoreToNerlix::fgTreeBack_AfterEdit(int32_t /*row*/, int32_t col) {
  ProcGuard proc(kObject, "fgTreeBack_AfterEdit");
  proc.Step(10, [&] {
    if (col == 1) btmNext.SetEnabled(EnablebtmNext());
  });
}

// --- the frame ---

void frmStoreToNerlix::btmNext_Click() {
  ProcGuard proc(kObject, "btmNext_Click");
  // While Next still shows kNextCaption the click moves to page 1; once it shows kRunCaption the
  // click stores.
  if (btmNext.Caption() != kRunCaption) {
    // Without a snippet database that takes changes there is no folder to store into: the person
    // is told why.
    bool refused = false;
    // A failing step and a refusal both end the click on page 0 with the buttons unchanged.
    if (!proc.Step(5, [&] { refused = RefusedWithoutChangeableSnippetDatabase(); }) || refused)
      return;
    if (!proc.Step(10, [&] { btmBask.SetEnabled(true); })) return;
    if (!proc.Step(20, [&] { btmNext.SetCaption(kRunCaption); })) return;
    if (!proc.Step(30, [&] { ShowPage(1); })) return;
    // The folder buttons and Run take the state of the cell now current on page 1, so a record row
    // leaves Run disabled.
    proc.Step(40, [&] { EnableBtmEditAndDelete(fgTreeNext.Row(), fgTreeNext.Col()); });
    return;
  }
  int32_t row = -1;
  if (!proc.Step(50, [&] { row = fgTreeNext.Row(); })) return;
  // With no current row there is no target folder: myBreak gets number 14 and the wizard stays
  // open.
  if (row < 0) {
    proc.Step(60, [&] { mFunctions::myBreak(14, "", "", ""); });
    return;
  }
  std::string connection;
  int32_t parentId = 0;
  int16_t createClasses = 0;
  if (!proc.Step(70, [&] {
        const auto key = KeyOfFolderRow(row);
        connection = key ? key->connection : "";
        // The row data is the target node id: 1 for a database root, the node's own id for a
        // folder.
        parentId = vb::CLng(fgTreeNext.RowData(row));
        createClasses = chkCreateClasses.Value() == forms::vbChecked ? 1 : 0;
      }))
    return;
  // Record rows keep Run disabled; a click that comes anyway has no folder to store into. A
  // database open for reading only keeps the wizard on this page, for another folder.
  if (!connection.empty()) {
    bool refused = false;
    if (!proc.Step(75, [&] { refused = RefusedChange(connection); }) || refused) return;
    if (!proc.Step(80, [&] { RunStoreToNerlix(connection, parentId, createClasses); })) return;
  }
  // Reached after a store that returns, and also when no connection could be read; a failing step
  // before it returns and keeps the wizard open.
  proc.Step(90, [&] {
    if (mConnect) mConnect->HideStoreToNerlix();
  });
}

void frmStoreToNerlix::btmBask_Click() {
  ProcGuard proc(kObject, "btmBask_Click");
  // Back undoes Next in reverse: page 0, Back off, the Next caption, and Next enabled by the ticks
  // instead of by the folder row.
  if (!proc.Step(10, [&] { ShowPage(0); })) return;
  if (!proc.Step(20, [&] { btmBask.SetEnabled(false); })) return;
  if (!proc.Step(30, [&] { btmNext.SetCaption(kNextCaption); })) return;
  proc.Step(40, [&] { btmNext.SetEnabled(EnablebtmNext()); });
}

void frmStoreToNerlix::btmCancel_Click() {
  ProcGuard proc(kObject, "btmCancel_Click");
  proc.Step(10, [&] {
    if (mConnect) mConnect->HideStoreToNerlix();
  });
}

void frmStoreToNerlix::btmHelp_Click() {
  ProcGuard proc(kObject, "btmHelp_Click");
  proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix("Store_to_ Snippets.htm"); });
}

// --- the folder page ---

std::optional<FolderRowKey> frmStoreToNerlix::KeyOfFolderRow(int32_t row) {
  // Rows outside the grid, including -1 for no current row, give no key.
  if (row < 0 || row >= fgTreeNext.Rows()) return std::nullopt;
  return ParseFolderRowKey(vb::TextOf(fgTreeNext.CellData(row, 0)));
}

void frmStoreToNerlix::RunLoadNext(const std::string& /*text*/, int32_t /*nodeId*/) {
  ProcGuard proc(kObject, "RunLoadNext");
  if (!proc.Step(10, [&] {
        // A new collection at every load; the folder handlers later find each database in it by
        // connection name.
        Trees = std::make_shared<CSQLTrees>();
        fgTreeNext.Clear();
        fgTreeNext.SetCols(1);
        fgTreeNext.SetRows(0);  // each database adds its own rows, the main one first
        // Without a fixed row, row 0 is the first root and a Row() below 0 means no row is
        // current.
        fgTreeNext.SetFixedRows(0);
        fgTreeNext.SetFixedCols(0);
        fgTreeNext.SetOutlineCol(0);
        fgTreeNext.SetOutlineBar(2);
        fgTreeNext.SetEditable(forms::flexEDKbdMouse);
      }))
    return;
  LoadShownTrees(
      proc, 20, *Trees, CurrentTree,
      [&](const std::string& name, const std::string& caption) { LoadTreeNext(name, caption); });
}

void frmStoreToNerlix::LoadTreeNext(const std::string& NameConnect, const std::string& NameRoot) {
  ProcGuard proc(kObject, "LoadTreeNext");
  vb::Variant nodes;
  if (!proc.Step(10, [&] {
        // The node array is read below as 0 node id, 1 text, 2 outline level, 3 kind (1 a folder).
        nodes = CurrentTree->GetNodes();
        fgTreeNext.SetRedraw(false);
      }))
    return;
  int32_t root = 0;
  if (!proc.Step(20, [&] {
        // root is the first row of this database, and its nodes follow it. Example: a first
        // database of 4 nodes takes rows 0 to 4, and the next one starts at 5.
        root = fgTreeNext.Rows();
        fgTreeNext.SetRows(root + 1);
      }))
    return;
  const int32_t n = nodes.IsArray() ? nodes.GetArray().UBound(1) + 1 : 0;
  if (n > 0) {
    if (!proc.Step(30, [&] {
          fgTreeNext.SetRows(root + 1 + n);
          const vb::Array& a = nodes.GetArray();
          for (int32_t i = 0; i < n; ++i) {
            const int32_t row = root + 1 + i;
            // Any value but 1 counts as a record, kind 0.
            const int32_t kind = vb::CLng(a(i, 3)) == 1 ? 1 : 0;
            fgTreeNext.SetRowData(row, a(i, 0));
            fgTreeNext.SetTextMatrix(row, 0, vb::TextOf(a(i, 1)));
            fgTreeNext.SetRowOutlineLevel(row, static_cast<int16_t>(vb::CLng(a(i, 2))));
            fgTreeNext.SetIsSubtotal(row, true);
            // Nodes loaded from the database are never marked new, so they cannot be renamed or
            // deleted here.
            fgTreeNext.SetCellData(row, 0, vb::Variant(MakeFolderRowKey(NameConnect, false, kind)));
            fgTreeNext.SetCellPicture(row, 0, kind == 1 ? kOpenFolderPicture : 0);
          }
          if (fgTreeNext.Row() < 0) fgTreeNext.SetRow(0);
        }))
      return;
  }
  if (!proc.Step(40, [&] {
        fgTreeNext.SetTextMatrix(root, 0, NameRoot);
        // Row data 1 is the root's id and becomes the parent when storing or adding under the
        // root; DeleteFolder refuses any id up to 1.
        fgTreeNext.SetRowData(root, vb::Variant(int32_t{1}));
        fgTreeNext.SetIsSubtotal(root, true);
        fgTreeNext.SetRowOutlineLevel(root, 0);
        fgTreeNext.SetCellPicture(root, 0, kOpenFolderPicture);
        // Kind 1 makes the root a valid target for Run and Add Folder.
        fgTreeNext.SetCellData(root, 0, vb::Variant(MakeFolderRowKey(NameConnect, false, 1)));
        fgTreeNext.SetCellFontBold(root, 0, true);
        if (fgTreeNext.Row() < 0) fgTreeNext.SetRow(0);  // a first database without folders
      }))
    return;
  proc.Step(50, [&] {
    // The column is fitted to its widest text, then widened by 30.
    fgTreeNext.AutoSize(0);
    fgTreeNext.SetColWidth(0, fgTreeNext.ColWidth(0) + 30);
    fgTreeNext.SetRedraw(true);
  });
}

void frmStoreToNerlix::EnableBtmEditAndDelete(int32_t row, int32_t col) {
  ProcGuard proc(kObject, "EnableBtmEditAndDelete");
  // A negative row or column keeps the buttons as they were.
  if (row < 0 || col < 0) return;
  proc.Step(10, [&] {
    const auto key = KeyOfFolderRow(row);
    // Add and Run need a folder row, and Rename and Delete need a folder added on this page.
    // Example: an existing folder enables Add and Run only; a record row disables all four.
    const bool folder = key && key->kind == 1;
    const bool added = folder && key->newFolder;
    btmAddFolder.SetEnabled(folder);
    btmEditFolder.SetEnabled(added);
    btmDeleteFolder.SetEnabled(added);
    btmNext.SetEnabled(folder);
  });
}

void frmStoreToNerlix::AddFolder(const std::string& NameConnect) {
  ProcGuard proc(kObject, "AddFolder");
  ResumeNext([&] { fgTreeNext.SetFocus(); });
  const int32_t current = fgTreeNext.Row();
  if (current < 0) return;  // nothing to add under
  bool refused = false;
  // A refusal from RefusedChange ends the add before anything is written.
  if (!proc.Step(5, [&] { refused = RefusedChange(NameConnect); }) || refused) return;
  int32_t parent = 1, place = 0;
  int16_t level = 0;
  if (!proc.Step(10, [&] {
        // The current row's node id becomes the parent, and the new row goes directly below it one
        // level deeper, as its first child. Example: current row 4 at level 2 gives place 5 and
        // level 3.
        parent = vb::CLng(fgTreeNext.RowData(current));
        place = current + 1;
        level = static_cast<int16_t>(fgTreeNext.RowOutlineLevel(current) + 1);
      }))
    return;
  int32_t id = 0;
  // The last argument is 1 for every folder added in this file and 0 for records.
  if (!proc.Step(20, [&] { id = Trees->item(NameConnect)->AddNode(kNewFolder, parent, 0, 0, 1); }))
    return;
  if (id == 0) return;  // the database refused: no row for a folder that is not there
  if (!proc.Step(30, [&] {
        // The parent shows its children, the new one among them.
        if (fgTreeNext.IsCollapsed(current) != forms::flexOutlineExpanded)
          fgTreeNext.SetIsCollapsed(current, forms::flexOutlineExpanded);
        fgTreeNext.AddItem(kNewFolder, place);
        fgTreeNext.SetRowOutlineLevel(place, level);
        // The True flag marks the row as added here, which enables rename and delete for it.
        fgTreeNext.SetCellData(place, 0, vb::Variant(MakeFolderRowKey(NameConnect, true, 1)));
        fgTreeNext.SetRowData(place, vb::Variant(id));
        fgTreeNext.SetIsSubtotal(place, true);
      }))
    return;
  if (!proc.Step(40, [&] {
        // The new row becomes current, with the closed folder picture.
        fgTreeNext.SetRow(place);
        fgTreeNext.SetCellPicture(place, 0, kClosedFolderPicture);
      }))
    return;
  // Starts the rename at once; BeforeEdit lets it through because the row is new, and AfterEdit
  // writes the name to the database.
  proc.Step(50, [&] { fgTreeNext.EditCell(); });
}

void frmStoreToNerlix::EditFolder() {
  ProcGuard proc(kObject, "EditFolder");
  proc.Step(10, [&] {
    // BeforeEdit still cancels this for rows not added on this page.
    if (fgTreeNext.Row() >= 0) fgTreeNext.EditCell();
  });
}

void frmStoreToNerlix::DeleteFolder(const std::string& NameConnect) {
  ProcGuard proc(kObject, "DeleteFolder");
  const int32_t i = fgTreeNext.Row();
  if (i < 0) return;
  int32_t id = 0;
  std::string text;
  if (!proc.Step(10, [&] {
        id = vb::CLng(fgTreeNext.RowData(i));
        text = fgTreeNext.TextMatrix(i, 0);
      }))
    return;
  // An id of 1 or less (the root's 1, or 0 for a missing id) is never deleted.
  if (i >= fgTreeNext.Rows() || id <= 1) return;
  bool yes = false;
  // Nothing is deleted unless the person agrees.
  if (!proc.Step(20, [&] { yes = AskDeleteNode(text); })) return;
  if (!yes) return;
  bool deleted = false;
  if (!proc.Step(30, [&] { deleted = Trees->item(NameConnect)->DeleteNode(id); })) return;
  if (!deleted) return;  // the rows stay while the database keeps the folder
  proc.Step(40, [&] { RemoveNodeRows(fgTreeNext, i); });
}

void frmStoreToNerlix::btmAddFolder_Click() {
  ProcGuard proc(kObject, "btmAddFolder_Click");
  std::optional<FolderRowKey> key;
  if (!proc.Step(10, [&] { key = KeyOfFolderRow(fgTreeNext.Row()); })) return;
  // Add needs a folder row; the root is one too.
  if (!key || key->kind != 1) return;
  if (!proc.Step(20, [&] { AddFolder(key->connection); })) return;
  // The buttons follow the row that AddFolder made current.
  proc.Step(30, [&] { EnableBtmEditAndDelete(fgTreeNext.Row(), fgTreeNext.Col()); });
}

void frmStoreToNerlix::btmEditFolder_Click() {
  ProcGuard proc(kObject, "btmEditFolder_Click");
  proc.Step(10, [&] { EditFolder(); });
}

void frmStoreToNerlix::btmDeleteFolder_Click() {
  ProcGuard proc(kObject, "btmDeleteFolder_Click");
  std::optional<FolderRowKey> key;
  if (!proc.Step(10, [&] { key = KeyOfFolderRow(fgTreeNext.Row()); })) return;
  // Only folders added on this page are deleted from here.
  if (!key || !key->newFolder) return;
  if (!proc.Step(20, [&] { DeleteFolder(key->connection); })) return;
  proc.Step(30, [&] { EnableBtmEditAndDelete(fgTreeNext.Row(), fgTreeNext.Col()); });
}

void frmStoreToNerlix::fgTreeNext_AfterSelChange(int32_t, int32_t, int32_t newRow, int32_t newCol) {
  ProcGuard proc(kObject, "fgTreeNext_AfterSelChange");
  proc.Step(10, [&] { EnableBtmEditAndDelete(newRow, newCol); });
}

void frmStoreToNerlix::fgTreeNext_AfterCollapse(int32_t row, int16_t /*state*/) {
  ProcGuard proc(kObject, "fgTreeNext_AfterCollapse");
  proc.Step(10, [&] { ShowFolderState(fgTreeNext, row); });
}

void frmStoreToNerlix::fgTreeNext_BeforeEdit(int32_t row, int32_t /*col*/, bool& cancel) {
  ProcGuard proc(kObject, "fgTreeNext_BeforeEdit");
  // Only folders added on this page get a new name: every edit is written back at once.
  proc.Step(10, [&] {
    const auto key = KeyOfFolderRow(row);
    cancel = !key || !key->newFolder;
    // The old name is kept so AfterEdit can restore it if the database refuses the new one.
    if (!cancel) nameBeforeEdit_ = fgTreeNext.TextMatrix(row, 0);
  });
}

void frmStoreToNerlix::fgTreeNext_AfterEdit(int32_t row, int32_t col) {
  ProcGuard proc(kObject, "fgTreeNext_AfterEdit");
  if (row < 0 || col < 0) return;
  std::optional<FolderRowKey> key;
  if (!proc.Step(10, [&] { key = KeyOfFolderRow(row); })) return;
  if (!key || !key->newFolder) return;
  bool written = false;
  std::string name;
  if (!proc.Step(20, [&] {
        name = fgTreeNext.TextMatrix(row, 0);
        // The row data holds the folder's node id, the one AddFolder got back from AddNode.
        written =
            Trees->item(key->connection)->UpdateNodeName(vb::CLng(fgTreeNext.RowData(row)), name);
      }))
    return;
  if (written) return;
  // The grid shows what the database holds.
  if (!proc.Step(30, [&] { fgTreeNext.SetTextMatrix(row, 0, nameBeforeEdit_); })) return;
  // myBreak gets number 21 and the refused name.
  proc.Step(40, [&] { mFunctions::myBreak(21, name, "", ""); });
}

void frmStoreToNerlix::fgTreeNext_MouseMove(int16_t, int16_t, float, float) {
  // No error handling of its own: it reads only rows that exist.
  const int32_t row = fgTreeNext.MouseRow();
  // The tooltip is set only when the pointer enters another row, not on every move.
  if (row == lastMouseRow_) return;
  lastMouseRow_ = row;
  // A pointer outside the rows leaves the last tooltip in place.
  if (row < 0 || row >= fgTreeNext.Rows()) return;
  fgTreeNext.SetToolTipText(RowNameTooltip(fgTreeNext, row, 110.0));
}

// --- the store run ---

void frmStoreToNerlix::RunStoreToNerlix(const std::string& NameConnect, int32_t parentId,
                                        int16_t createClasses) {
  ProcGuard proc(kObject, "RunStoreToNerlix");
  // Stores one row under parent; it returns false, which ends the run, when the step fails or
  // AddNewPointInTree asks to stop.
  const auto store = [&](int32_t row, int32_t parent) {
    bool goOn = false;
    if (!proc.Step(30, [&] {
          goOn = AddNewPointInTree(NameConnect, fgTreeBack.TextMatrix(row, 0), parent,
                                   vb::TextOf(fgTreeBack.CellData(row, 0)));
        }))
      return false;
    return goOn;
  };
  // Without the folder structure, each ticked component goes straight under the chosen folder, in
  // grid order.
  if (createClasses != 1) {
    for (int32_t row = 1; row < fgTreeBack.Rows(); ++row) {
      bool taken = false;
      if (!proc.Step(10, [&] { taken = Ticked(row); })) return;
      if (taken && !store(row, parentId)) return;
    }
    return;
  }
  // With it, there is one pass over all rows per kind, in ComponentKinds order; ticked components
  // of every project share their kind's one folder.
  for (const ComponentKind& kind : ComponentKinds()) {
    int32_t folder = 0;
    // rows is read once per kind, so a pass covers the rows present when it starts.
    const int32_t rows = fgTreeBack.Rows();
    for (int32_t row = 1; row < rows; ++row) {
      bool taken = false;
      if (!proc.Step(10, [&] {
            // The key is parsed only for ticked rows, because && stops at an unticked one.
            taken = Ticked(row) &&
                    ParseComponentKey(vb::TextOf(fgTreeBack.CellData(row, 0))).type == kind.type;
          }))
        return;
      if (!taken) continue;
      // The kind's folder is made at its first ticked component, so a kind with nothing ticked
      // gets no folder. Example: two ticked rows of one kind and none of any other make one folder
      // that holds two records.
      if (folder == 0) {
        // A folder the database refuses stops the run: its records would have nowhere to go.
        if (!proc.Step(
                20,
                [&] {
                  // The folder takes kind.folderCaption and sits under the chosen folder parentId.
                  folder = Trees->item(NameConnect)->AddNode(kind.folderCaption, parentId, 0, 0, 1);
                  if (folder == 0)
                    vb::Raise(CSQLTree::kError, std::string("ZazavUV6.") + kObject,
                              std::string("The snippet database refused the new folder \"") +
                                  kind.folderCaption + "\"");
                }) ||
            folder == 0)
          return;
      }
      if (!store(row, folder)) return;
    }
  }
}

// Returns false only when the database refuses the record, which stops the whole run; every other
// failure returns true and leaves just this component out.
bool frmStoreToNerlix::AddNewPointInTree(const std::string& NameConnect,
                                         const std::string& componentName, int32_t parentId,
                                         const std::string& componentKey) {
  ProcGuard proc(kObject, "AddNewPointInTree");
  ComponentKey key;
  const ComponentKind* kind = nullptr;
  if (!proc.Step(10, [&] {
        // A type no kind matches, or a name that ComponentNameProblem reports a problem for, is
        // raised inside the step, so the step fails and this component is skipped.
        key = ParseComponentKey(componentKey);
        kind = KindOfType(key.type);
        const std::string problem =
            kind ? ComponentNameProblem(componentName)
                 : "its type " + std::to_string(key.type) + " is none a snippet record holds";
        if (!problem.empty())
          vb::Raise(vb::err::kInvalidProcedureCall, std::string("ZazavUV6.") + kObject,
                    mFunctions::NotValidComponentText(componentName, problem));
      }))
    return true;  // this component is left out; the others go on
  std::optional<WorkFolder> folder;
  if (!proc.Step(20, [&] { folder.emplace(); })) return true;
  std::string path, own;
  if (!proc.Step(30, [&] {
        // The export goes to a file in a work folder made for this component, named after the
        // component with its kind's extension.
        path = folder->FileIn(componentName + kind->extension);
        // The key's 1-based positions find the project and the component again in the collections
        // LoadTreeBack walked.
        const auto project = vbide::Need(vbide::Need(VBInstance).VBProjects()).Item(key.project);
        const auto component = vbide::Need(vbide::Need(project).VBComponents()).Item(key.component);
        vbide::Need(component).Export(path);
        // What the person is told about names the component's own file, never the work copy.
        own = component->FileNames(1);
        // When the first file name is empty, the save file name is used instead.
        if (own.empty()) own = component->SaveFileName();
      }))
    return true;  // nothing exported: no record made
  int32_t id = 0;
  if (!proc.Step(40,
                 [&] {
                   // The last argument 0 makes a record, not a folder.
                   id = Trees->item(NameConnect)->AddNode(componentName, parentId, 0, 0, 0);
                   if (id == 0)
                     vb::Raise(
                         CSQLTree::kError, std::string("ZazavUV6.") + kObject,
                         "The snippet database refused the new record \"" + componentName + "\"");
                 }) ||
      id == 0)
    return false;
  mFunctions::StoreOutcome outcome = mFunctions::StoreOutcome::Stored;
  std::string why;
  if (!proc.Step(50, [&] {
        // The import reports through outcome and why; own goes along as the name the person is
        // shown.
        mFunctions::ImportRecordFileObjectToTblList(*Trees, NameConnect, path, id, &outcome, &why,
                                                    own);
      }))
    return true;
  if (outcome == mFunctions::StoreOutcome::Stored) return true;
  // A record that holds nothing is not left behind.
  proc.Step(60, [&] { Trees->item(NameConnect)->DeleteNode(id); });
  if (outcome == mFunctions::StoreOutcome::NothingToStore) {
    // Only NothingToStore is told to the person: warning 22 with its two placeholders filled with
    // the component's own file and the reason. The raise happens inside the step and the run goes
    // on; other outcomes are removed without a message.
    proc.Step(70, [&] {
      const std::string text =
          vb::Replace(vb::Replace(mFunctions::WarningText(22), "AdditionalInformation1", own),
                      "AdditionalInformation2", why);
      vb::Raise(vb::err::kInvalidProcedureCall, std::string("ZazavUV6.") + kObject, text);
    });
  }
  return true;
}

}  // namespace zazav
