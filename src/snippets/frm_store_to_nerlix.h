#pragma once

// frmStoreToNerlix, the Store to Snippets wizard. Page 1 lists the components of every open
// project, by project and category, each with a check box; page 2 shows the folder trees of the
// open snippet databases, where folders can be added, and those added here renamed and deleted.
// Run stores each checked component as a new record under the chosen folder (or under category
// folders made inside it) and closes the wizard.
//
// Rows of the component grid carry the component key "P.C.T" (the project's and the
// component's 1-based places in the IDE's collections, and the component type) as the cell data
// of column 0; project and category rows carry none. Rows of the folder grid carry the row key
// "<connection name>.<True|False>.<1|0>" (the new-folder flag, then 1 folder or root, 0 record)
// the same way, and the node's Tree.ID as row data.

#include <cstdint>
#include <memory>
#include <optional>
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

// A folder-page row key, parsed.
struct FolderRowKey {
  std::string connection;
  bool newFolder = false;
  int32_t kind = 0;  // 1 folder or database root, 0 record
};
std::string MakeFolderRowKey(const std::string& connection, bool newFolder, int32_t kind);
// Nothing for a text that is no row key (the empty row 0).
std::optional<FolderRowKey> ParseFolderRowKey(const std::string& key);

class frmStoreToNerlix : public ToolFormWindow {
 public:
  frmStoreToNerlix();

  static constexpr const char* kSettings = "Settings\\Nerlix\\frmStoreToNerlix";

  forms::CommandButton btmHelp{*this, "btmHelp"};
  forms::CommandButton btmBask{*this, "btmBask"};
  forms::CommandButton btmNext{*this, "btmNext"};
  forms::CommandButton btmCancel{*this, "btmCancel"};
  forms::TabPanel C1TFirstNext{*this, "C1TFirstNext"};
  forms::SizingPanel C1EFirst{C1TFirstNext, "C1EFirst"};
  forms::SizingPanel C1ENext{C1TFirstNext, "C1ENext"};
  // The component page.
  forms::OutlineGrid fgTreeBack{C1EFirst, "fgTreeBack"};
  forms::CommandButton btmSelectAll{C1EFirst, "btmSelectAll"};
  forms::CommandButton btmSelectNone{C1EFirst, "btmSelectNone"};
  // The folder page.
  forms::OutlineGrid fgTreeNext{C1ENext, "fgTreeNext"};
  forms::SizingPanel C1ESmTools{C1ENext, "C1ESmTools"};
  forms::DropDownButton btmAddFolder{C1ESmTools, "btmAddFolder"};
  forms::DropDownButton btmEditFolder{C1ESmTools, "btmEditFolder"};
  forms::DropDownButton btmDeleteFolder{C1ESmTools, "btmDeleteFolder"};
  forms::CheckBox chkCreateClasses{C1ENext, "chkCreateClasses"};

  // The trees of the shown databases, by connection name, built once at load.
  std::shared_ptr<CSQLTrees> Trees;
  std::shared_ptr<CSQLTree> CurrentTree;

  // The component page.
  void RunLoadTreeBack();
  void LoadTreeBack();
  bool EnablebtmNext();
  // The folder page.
  void RunLoadNext(const std::string& text, int32_t nodeId);
  void LoadTreeNext(const std::string& NameConnect, const std::string& NameRoot);
  void AddFolder(const std::string& NameConnect);
  void EditFolder();
  void DeleteFolder(const std::string& NameConnect);
  void EnableBtmEditAndDelete(int32_t row, int32_t col);
  // The store run.
  void RunStoreToNerlix(const std::string& NameConnect, int32_t parentId, int16_t createClasses);
  // Stores one component as a new record below parentId; False when the run must stop.
  bool AddNewPointInTree(const std::string& NameConnect, const std::string& componentName,
                         int32_t parentId, const std::string& componentKey);

  void btmNext_Click();
  void btmBask_Click();
  void btmCancel_Click();
  void btmHelp_Click();
  void btmSelectAll_Click();
  void btmSelectNone_Click();
  void btmAddFolder_Click();
  void btmEditFolder_Click();
  void btmDeleteFolder_Click();
  void fgTreeBack_AfterCollapse(int32_t row, int16_t state);
  void fgTreeBack_BeforeEdit(int32_t row, int32_t col, bool& cancel);
  void fgTreeBack_AfterEdit(int32_t row, int32_t col);
  void fgTreeNext_AfterSelChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol);
  void fgTreeNext_AfterCollapse(int32_t row, int16_t state);
  void fgTreeNext_BeforeEdit(int32_t row, int32_t col, bool& cancel);
  void fgTreeNext_AfterEdit(int32_t row, int32_t col);
  void fgTreeNext_MouseMove(int16_t button, int16_t shift, float x, float y);

 protected:
  void Design() override;
  void Form_Load() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  void ShowPage(int16_t page);
  void SetChecks(bool value);
  std::optional<FolderRowKey> KeyOfFolderRow(int32_t row);
  bool Ticked(int32_t row);

  int32_t lastMouseRow_ = 0;
  bool pageByCode_ = false;
  std::string nameBeforeEdit_;
};

}  // namespace zazav
