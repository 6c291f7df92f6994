/*
 * Fills and runs the Insert Snippet dialog: a three-column outline grid (tree text, check box,
 * component name) built from the snippet trees, with buttons that check, collapse, expand and
 * insert. RunLoadTree sets up the header and columns, then LoadShownTrees calls LoadTree once per
 * shown tree, and each call appends a bold root row and that tree's nodes below the rows already
 * there. Row data holds a node id, the tree cell's data holds the connection name, and text in the
 * object column marks a row as selectable; Run reads these three back to insert every checked
 * selectable row. Each event handler runs its work in numbered ProcGuard steps and stops at the
 * first step that reports failure.
 */
#include "snippets/frm_get_from_nerlix.h"

#include "common/help_topics.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"
#include "snippets/component_record.h"
#include "snippets/snippet_dialogs.h"
#include "snippets/snippet_transfer.h"

namespace zazav {

namespace {

// The object name ProcGuard reports for every procedure of this form.
constexpr const char* kObject = "frmGetFromNerlix";
// Column widths used when the settings hold none under ColWidth0, ColWidth1 or ColWidth2, in the
// order kColTree, kColCheck, kColObject.
constexpr int32_t kDefaultWidths[3] = {2910, 750, 1815};

}  // namespace

// Each lambda only forwards the event's arguments to the handler of the same name; the collapse
// state and the edit row go through and are ignored there.
frmGetFromNerlix::frmGetFromNerlix() : ToolFormWindow("frmGetFromNerlix", FlagAtUnload::kClears) {
  btmSelectAll.Click += [this] { btmSelectAll_Click(); };
  btmSelectNone.Click += [this] { btmSelectNone_Click(); };
  btmCollapse.Click += [this] { btmCollapse_Click(); };
  btmExpand.Click += [this] { btmExpand_Click(); };
  btmHelp.Click += [this] { btmHelp_Click(); };
  btmRun.Click += [this] { btmRun_Click(); };
  btmCancel.Click += [this] { btmCancel_Click(); };
  fgTree.AfterCollapse += [this](int32_t row, int16_t state) { fgTree_AfterCollapse(row, state); };
  fgTree.BeforeEdit +=
      [this](int32_t row, int32_t col, bool& cancel) { fgTree_BeforeEdit(row, col, cancel); };
  fgTree.AfterEdit += [this](int32_t row, int32_t col) { fgTree_AfterEdit(row, col); };
}

void frmGetFromNerlix::Design() {
  SetCaption("Insert Snippet");
  SetBorderStyle(forms::vbFixedDialog);
  SetMinButton(false);
  SetMaxButton(false);
  SetClientSize(7575, 5295);
  // The panel covers the whole client area, and every control is placed inside it.
  C1EAll.Move(0, 0, 7575, 5295);
  fgTree.Move(90, 90, 6165, 4695);
  // One entry per button with its caption and position; all share the height 360 and the font set
  // in the loop below.
  const struct {
    forms::CommandButton& button;
    const char* caption;
    int32_t left, top, width;
  } buttons[] = {
      {btmSelectAll, "Select All", 6315, 90, 1170},
      {btmSelectNone, "Select None", 6315, 510, 1170},
      {btmCollapse, "Collapse", 6315, 930, 1170},
      {btmExpand, "Expand", 6315, 1350, 1170},
      {btmHelp, "Help", 90, 4845, 1170},
      {btmRun, "Run", 5070, 4845, 1185},
      {btmCancel, "Cancel", 6315, 4845, 1170},
  };
  for (const auto& b : buttons) {
    b.button.SetCaption(b.caption);
    b.button.Move(b.left, b.top, b.width, 360);
    forms::StdFont font = b.button.Font();
    font.SetName("MS Sans Serif");
    font.SetSize(8.25);
    b.button.SetFont(font);
  }
  // Makes Cancel the button that Escape presses, so Escape runs btmCancel_Click.
  btmCancel.SetCancel(true);
}

void frmGetFromNerlix::Form_Load() {
  ProcGuard proc(kObject, "Form_Load");
  // Placement comes first, then the grid; Run's state is computed only after the rows exist, and
  // since LoadTree writes every check as False it starts disabled.
  if (!proc.Step(10, [&] { RestorePlacement(); })) return;
  if (!proc.Step(20, [&] { RunLoadTree(); })) return;
  proc.Step(30, [&] { btmRun.SetEnabled(EnablebtmRun()); });
}

void frmGetFromNerlix::UnloadSteps(int16_t& /*cancel*/) {
  ProcGuard proc(kObject, "Form_Unload");
  if (!proc.Step(10, [&] { ClearToolFormFlag(); })) return;
  // Writes the three widths under ColWidth0 to ColWidth2 in kSettings, the keys RunLoadTree step
  // 20 reads back; a failing write skips saving the placement.
  if (!proc.Step(20, [&] {
        for (int32_t c = 0; c < 3; ++c)
          gAppSettings->SaveSetting(kSettings, "ColWidth" + std::to_string(c),
                                    vb::Variant(fgTree.ColWidth(c)));
      }))
    return;
  proc.Step(30, [&] { SavePlacement(); });
}

void frmGetFromNerlix::RunLoadTree() {
  ProcGuard proc(kObject, "RunLoadTree");
  if (!proc.Step(10, [&] {
        // Clear and one row leave only the fixed header row; each LoadTree call appends below it.
        fgTree.Clear();
        fgTree.SetRows(1);
        fgTree.SetCols(3);
        fgTree.SetFixedRows(1);
        fgTree.SetFixedCols(0);
        fgTree.SetTextMatrix(0, kColTree, "Tree");
        fgTree.SetTextMatrix(0, kColCheck, " ");
        fgTree.SetTextMatrix(0, kColObject, "Name Object");
      }))
    return;
  if (!proc.Step(20, [&] {
        // A stored width wins over kDefaultWidths; CLng turns the stored variant into the width.
        for (int32_t c = 0; c < 3; ++c)
          fgTree.SetColWidth(c, vb::CLng(gAppSettings->GetSetting(
                                    kSettings, "ColWidth" + std::to_string(c), kDefaultWidths[c])));
      }))
    return;
  if (!proc.Step(30, [&] {
        // A Boolean column makes the grid draw a check box and return a Boolean from CellValue;
        // BeforeEdit then narrows editing to this column.
        fgTree.SetColDataType(kColCheck, forms::flexDTBoolean);
        fgTree.SetEditable(forms::flexEDKbdMouse);
        fgTree.SetOutlineCol(kColTree);
        fgTree.SetOutlineBar(2);
        // The object names take the grid's width beyond the stored column widths.
        fgTree.SetExtendLastCol(true);
      }))
    return;
  // A fresh collection at every load; CurrentTree goes in by reference because LoadTree reads its
  // nodes from it.
  if (!proc.Step(40, [&] { Trees = std::make_shared<CSQLTrees>(); })) return;
  LoadShownTrees(
      proc, 50, *Trees, CurrentTree,
      [&](const std::string& name, const std::string& caption) { LoadTree(name, caption); });
}

void frmGetFromNerlix::LoadTree(const std::string& nameConnect, const std::string& nameRoot) {
  ProcGuard proc(kObject, "LoadTree");
  vb::Variant nodes;
  // Each row of the node array is read as 0 node id, 1 text, 2 outline level, 3 folder flag (1
  // draws the open folder), 4 component name or empty, 5 kind code.
  if (!proc.Step(10, [&] { nodes = CurrentTree->GetNodesAndList(); })) return;
  // A result that is not an array means no nodes: n is 0 and only the root row is added.
  const int32_t n = nodes.IsArray() ? nodes.GetArray().UBound(1) + 1 : 0;
  int32_t s = 0;
  if (!proc.Step(20, [&] {
        fgTree.SetRedraw(false);
        fgTree.SetCols(3);
        // s is the first row of this tree: its root goes there and its n nodes follow. Example:
        // after the header alone s is 1, and a tree of 3 nodes fills rows 1 to 4; the next tree
        // starts at s = 5.
        s = fgTree.Rows();
        fgTree.SetRows(s + 1 + n);
      }))
    return;
  for (int32_t k = 0; k < n; ++k) {
    if (!proc.Step(30, [&] {
          const vb::Array& a = nodes.GetArray();
          const int32_t row = s + 1 + k;
          fgTree.SetRowData(row, a(k, 0));
          fgTree.SetTextMatrix(row, kColTree, vb::TextOf(a(k, 1)));
          const vb::Variant& nameObj = a(k, 4);
          // Only nodes that name a stored component get a check text and their kind's picture; an
          // unknown kind code leaves picture 0.
          if (!nameObj.IsEmpty() && !nameObj.IsNull()) {
            fgTree.SetTextMatrix(row, kColObject, vb::TextOf(nameObj));
            fgTree.SetTextMatrix(row, kColCheck, "False");
            const ComponentKind* kind = KindOfCode(vb::TextOf(a(k, 5)));
            fgTree.SetCellPicture(row, kColObject, kind ? kind->picture : 0);
          } else {
            // Empty check and object texts make the row not Selectable, so EnablebtmRun and Run
            // pass over it.
            fgTree.SetTextMatrix(row, kColCheck, "");
            fgTree.SetTextMatrix(row, kColObject, "");
          }
          fgTree.SetRowOutlineLevel(row, static_cast<int16_t>(vb::CLng(a(k, 2))));
          fgTree.SetIsSubtotal(row, true);
          // The connection name is kept in the tree cell so Run knows which database each row came
          // from.
          fgTree.SetCellData(row, kColTree, vb::Variant(nameConnect));
          if (vb::CLng(a(k, 3)) == 1) fgTree.SetCellPicture(row, kColTree, kOpenFolderPicture);
        }))
      return;
  }
  if (!proc.Step(40, [&] {
        if (fgTree.Row() < fgTree.FixedRows()) fgTree.SetRow(0);
        // The root row is written after its nodes, at the row s reserved in step 20; row data 1
        // and outline level 0 put it above them.
        fgTree.SetTextMatrix(s, kColTree, nameRoot);
        fgTree.SetTextMatrix(s, kColCheck, "");
        fgTree.SetTextMatrix(s, kColObject, "");
        fgTree.SetRowData(s, vb::Variant(int32_t{1}));
        fgTree.SetIsSubtotal(s, true);
        fgTree.SetRowOutlineLevel(s, 0);
        fgTree.SetCellPicture(s, kColTree, kOpenFolderPicture);
        fgTree.SetCellData(s, kColTree, vb::Variant(nameConnect));
        fgTree.SetCellFontBold(s, kColTree, true);
      }))
    return;
  proc.Step(50, [&] { fgTree.SetRedraw(true); });
}

bool frmGetFromNerlix::Selectable(int32_t row) {
  // A row is selectable exactly when its object column has text, which LoadTree writes only for
  // nodes with a component name.
  return !fgTree.TextMatrix(row, kColObject).empty();
}

bool frmGetFromNerlix::EnablebtmRun() {
  ProcGuard proc(kObject, "EnablebtmRun");
  bool result = false;
  proc.Step(10, [&] {
    // Row 0 is the header; the loop stops at the first checked selectable row. Checks on rows
    // without a component, which BeforeEdit does not block, never count.
    for (int32_t row = 1; row < fgTree.Rows() && !result; ++row) {
      const vb::Variant check = fgTree.CellValue(row, kColCheck);
      result = Selectable(row) && !check.IsEmpty() && check.GetBoolean();
    }
  });
  return result;
}

void frmGetFromNerlix::SetChecks(bool value) {
  // Writes the check text only to selectable rows, so root and folder rows keep their empty cell.
  for (int32_t row = 1; row < fgTree.Rows(); ++row)
    if (Selectable(row)) fgTree.SetTextMatrix(row, kColCheck, value ? "True" : "False");
}

void frmGetFromNerlix::btmSelectAll_Click() {
  ProcGuard proc(kObject, "btmSelectAll_Click");
  if (!proc.Step(10, [&] { SetChecks(true); })) return;
  proc.Step(20, [&] { btmRun.SetEnabled(EnablebtmRun()); });
}

void frmGetFromNerlix::btmSelectNone_Click() {
  ProcGuard proc(kObject, "btmSelectNone_Click");
  if (!proc.Step(10, [&] { SetChecks(false); })) return;
  proc.Step(20, [&] { btmRun.SetEnabled(EnablebtmRun()); });
}

void frmGetFromNerlix::btmCollapse_Click() {
  ProcGuard proc(kObject, "btmCollapse_Click");
  // Outline with 0 leaves only the level-0 rows, the tree roots, in view.
  proc.Step(10, [&] { fgTree.Outline(0); });
}

void frmGetFromNerlix::btmExpand_Click() {
  ProcGuard proc(kObject, "btmExpand_Click");
  // Outline with 100 opens the rows down to level 100.
  proc.Step(10, [&] { fgTree.Outline(100); });
}

void frmGetFromNerlix::btmHelp_Click() {
  ProcGuard proc(kObject, "btmHelp_Click");
  proc.Step(10, [&] { mGlobals::RunHelpQuarnNerlix("Insert_Snippet.htm"); });
}

void frmGetFromNerlix::btmRun_Click() {
  ProcGuard proc(kObject, "btmRun_Click");
  // Walks every row from the top, with one read step per row; the loop ends past the last row or
  // when the person answers anything but Yes.
  for (int32_t row = 1;; ++row) {
    bool more = false, taken = false;
    std::string nameConnect, snippet;
    int32_t id = 0;
    if (!proc.Step(10, [&] {
          more = row < fgTree.Rows();
          if (!more) return;
          const vb::Variant check = fgTree.CellValue(row, kColCheck);
          taken = Selectable(row) && !check.IsEmpty() && check.GetBoolean();
          if (!taken) return;
          nameConnect = vb::TextOf(fgTree.CellData(row, kColTree));
          snippet = fgTree.TextMatrix(row, kColTree);
          // The node id LoadTree stored as row data picks the record to insert; the tree cell's
          // text goes along as the snippet name.
          id = vb::CLng(fgTree.RowData(row));
        }))
      return;
    if (!more) break;
    if (!taken) continue;
    std::string answer;
    if (!proc.Step(20, [&] {
          // A non-empty answer is a text for the person; an empty one moves straight on to the
          // next row.
          answer = mFunctions::InsertObjectInUserProject(*Trees, nameConnect, VBInstance, id, false,
                                                         snippet);
        }))
      return;
    if (answer.empty()) continue;
    int reply = vb::vbNo;
    if (!proc.Step(30, [&] {
          // No is the default button, so Enter stops the run. Example: with rows 3 and 7 checked
          // and row 3 answering a text, No hides the dialog without inserting row 7.
          reply = vb::person().MsgBox(answer, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2,
                                      vb::App::Title());
        }))
      return;
    if (reply != vb::vbYes) break;
  }
  // Reached after the last row or after an answer other than Yes; a failing step returns earlier
  // and leaves the dialog shown.
  proc.Step(40, [&] {
    if (mConnect) mConnect->HideGetFromNerlix();
  });
}

void frmGetFromNerlix::btmCancel_Click() {
  ProcGuard proc(kObject, "btmCancel_Click");
  proc.Step(10, [&] {
    if (mConnect) mConnect->HideGetFromNerlix();
  });
}

void frmGetFromNerlix::fgTree_AfterCollapse(int32_t row, int16_t /*state*/) {
  ProcGuard proc(kObject, "fgTree_AfterCollapse");
  proc.Step(10, [&] { ShowFolderState(fgTree, row); });
}

void frmGetFromNerlix::fgTree_BeforeEdit(int32_t /*row*/, int32_t col, bool& cancel) {
  ProcGuard proc(kObject, "fgTree_BeforeEdit");
  proc.Step(10, [&] {
    // Any column but the check column is refused, so tree texts and component names stay
    // read-only.
    if (col != kColCheck) cancel = true;
  });
}

void frmGetFromNerlix::fgTree_AfterEdit(int32_t /*row*/, int32_t col) {
  ProcGuard proc(kObject, "fgTree_AfterEdit");
  proc.Step(10, [&] {
    // Only an edit in the check column can change which rows count, so only then is Run's state
    // recomputed.
    if (col == kColCheck) btmRun.SetEnabled(EnablebtmRun());
  });
}

}  // namespace zazav
