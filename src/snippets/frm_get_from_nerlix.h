#pragma once

// frmGetFromNerlix, the Insert Snippet dialog: one check outline over every open snippet
// database but the personal one (the main database on top); Run inserts the checked records
// that hold a stored component into the active project, top to bottom, without questions about
// names, and asks whether to go on only when an insertion answers with a text.

#include <cstdint>
#include <memory>
#include <string>

#include "common/tool_forms.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/panels.h"
#include "snippets/sql_tree.h"
#include "snippets/sql_trees.h"

namespace vbide {
class VBE;
}

namespace zazav {

class frmGetFromNerlix : public ToolFormWindow {
 public:
  frmGetFromNerlix();

  // The registry section of the column widths.
  static constexpr const char* kSettings = "Settings\\Nerlix\\frmGetFromNerlix";
  // The grid's columns: the outline, the check box, the stored component's name.
  static constexpr int32_t kColTree = 0, kColCheck = 1, kColObject = 2;

  forms::SizingPanel C1EAll{*this, "C1EAll"};
  forms::OutlineGrid fgTree{C1EAll, "fgTree"};
  forms::CommandButton btmSelectAll{C1EAll, "btmSelectAll"};
  forms::CommandButton btmSelectNone{C1EAll, "btmSelectNone"};
  forms::CommandButton btmCollapse{C1EAll, "btmCollapse"};
  forms::CommandButton btmExpand{C1EAll, "btmExpand"};
  forms::CommandButton btmHelp{C1EAll, "btmHelp"};
  forms::CommandButton btmRun{C1EAll, "btmRun"};
  forms::CommandButton btmCancel{C1EAll, "btmCancel"};

  // The trees of the shown databases, by connection name; made anew at each load.
  std::shared_ptr<CSQLTrees> Trees;
  std::shared_ptr<CSQLTree> CurrentTree;

  void RunLoadTree();
  void LoadTree(const std::string& nameConnect, const std::string& nameRoot);
  // True when a selectable row (one with a stored component) is checked.
  bool EnablebtmRun();

  void btmSelectAll_Click();
  void btmSelectNone_Click();
  void btmCollapse_Click();
  void btmExpand_Click();
  void btmHelp_Click();
  void btmRun_Click();
  void btmCancel_Click();
  void fgTree_AfterCollapse(int32_t row, int16_t state);
  void fgTree_BeforeEdit(int32_t row, int32_t col, bool& cancel);
  void fgTree_AfterEdit(int32_t row, int32_t col);

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  bool Selectable(int32_t row);
  void SetChecks(bool value);
};

}  // namespace zazav
