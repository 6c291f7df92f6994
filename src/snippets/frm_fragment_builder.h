#pragma once

// frmFragmentBuilder, the Snippet Manager: the one modeless tool window. Its outline fgTree shows
// every open snippet database but the personal one (the main database first, from row 0) as one
// block of rows each: the database's root row, then its folders and records in tree order. Beside
// it either the information panel of a database's file, or the three pages of a record's texts.
//
// Every row carries the node's Tree.ID as its row data (1 on a root row) and its SnippetRowTag,
// "<connection name>.<1|0>" (1 a root or folder row, 0 a record row), as the cell data of column
// 0. A row without a tag (the empty row 0 when the main database is not open) belongs to no
// database and every command passes it by.
//
// The outline never drifts from the databases: a command that the store refuses leaves the rows
// as they were (warning 21 says so), and the grid after any command equals a fresh RunLoadTree
// but for the collapsed states.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/tool_forms.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/panels.h"
#include "platform/forms/rich_text_box.h"
#include "runtime/file.h"
#include "runtime/font_restore.h"
#include "snippets/sql_tree.h"
#include "snippets/sql_trees.h"

namespace vbide {
class VBE;
}

namespace zazav {

// A row's SnippetRowTag, parsed.
struct SnippetRowTag {
  std::string connection;
  int32_t kind = 0;  // 1 a root or folder row, 0 a record row
};
std::string MakeSnippetRowTag(const std::string& connection, int32_t kind);
// Nothing for an empty cell data or a text that is no tag.
std::optional<SnippetRowTag> ParseSnippetRowTag(const vb::Variant& cellData);

// The kind label of a record: by its ClassObj (exact comparison), a form's by its head.
std::string KindLabel(const std::string& classObj, const std::string& titleObj);

// The information panel's size text: the size in KB with two decimals, then the byte count with
// digit grouping, both in the user's locale: "196.00KB (200,704 bytes)".
std::string DatabaseSizeText(int64_t bytes);

// What a file dropped on the outline holds, when it is a component the drop takes: a ".tmp"
// file (any letter case) with an "Attribute VB_Name" line naming a valid component name, whose
// head is empty or comment lines alone (a module), starts with "VERSION 1.0 CLASS" (a class) or
// holds a form's "Begin VB.Form " or "Begin VB.MDIForm " (a form). `companion` is the bare file
// name that a form's head assigns to "OleObjectBlob" ("" when the head has none); the text's
// references to it name the component's own companion, name & ".frx", instead.
struct DroppedComponent {
  std::string name;
  std::string code;       // "BAS", "CLS" or "FRM"
  std::string text;       // the whole file
  std::string companion;  // a form's companion file name, or ""
};
std::optional<DroppedComponent> ReadDroppedComponent(const std::string& fileName,
                                                     const std::string& text);

class frmFragmentBuilder : public ToolFormWindow {
 public:
  frmFragmentBuilder();

  // The registry section of the window's layout.
  static constexpr const char* kSettings = "Settings\\Nerlix\\frmFragmentBuild";
  // The largest file a drop reads.
  static constexpr int64_t kMaxDropBytes = 16 * 1024 * 1024;

  forms::SizingPanel C1EElasticAll{*this, "C1EElasticAll"};
  forms::SizingPanel C1ESmTools{C1EElasticAll, "C1ESmTools"};
  forms::DropDownButton btmFile{C1ESmTools, "btmFile"};
  forms::DropDownButton btmAddFolder{C1ESmTools, "btmAddFolder"};
  forms::DropDownButton btmEditFolder{C1ESmTools, "btmEditFolder"};
  forms::DropDownButton btmDeleteFolder{C1ESmTools, "btmDeleteFolder"};
  forms::DropDownButton btmAddRecord{C1ESmTools, "btmAddRecord"};
  forms::DropDownButton btmEditRecord{C1ESmTools, "btmEditRecord"};
  forms::DropDownButton btmDeleteRecord{C1ESmTools, "btmDeleteRecord"};
  forms::DropDownButton btmCollapse{C1ESmTools, "btmCollapse"};
  forms::DropDownButton btmExpand{C1ESmTools, "btmExpand"};
  forms::DropDownButton btmMoveLeft{C1ESmTools, "btmMoveLeft"};
  forms::DropDownButton btmMoveUp{C1ESmTools, "btmMoveUp"};
  forms::DropDownButton btmMoveDown{C1ESmTools, "btmMoveDown"};
  forms::DropDownButton btmMoveRight{C1ESmTools, "btmMoveRight"};
  forms::DropDownButton btmHelp{C1ESmTools, "btmHelp"};
  forms::DropDownButton btmExit{C1ESmTools, "btmExit"};
  forms::OutlineGrid fgTree{C1EElasticAll, "fgTree"};
  forms::TabPanel C1TCodeObject{C1EElasticAll, "C1TCodeObject"};
  forms::SizingPanel C1EObject{C1TCodeObject, "C1EObject"};
  forms::SizingPanel C1ECode{C1TCodeObject, "C1ECode"};
  forms::SizingPanel C1EUserCode{C1TCodeObject, "C1EUserCode"};
  // Page 0, the stored component's code.
  forms::CommandButton btmImportObject{C1EObject, "btmImportObject"};
  forms::CommandButton btmCodeSave{C1EObject, "btmCodeSave"};
  forms::Label lblNameObject{C1EObject, "lblNameObject"};
  forms::Label lblType{C1EObject, "lblType"};
  forms::CommandButton btmInsertObject{C1EObject, "btmInsertObject"};
  forms::CommandButton btmInsertSelected{C1EObject, "btmInsertSelected"};
  forms::RichTextBox RicCodeObjectFragmentBuilder{C1EObject, "RicCodeObjectFragmentBuilder"};
  // Page 1, the code snippet.
  forms::CommandButton btmImportCode{C1ECode, "btmImportCode"};
  forms::CommandButton btmSave{C1ECode, "btmSave"};
  forms::ComboBox ComListObject{C1ECode, "ComListObject"};
  forms::CommandButton btmInsert{C1ECode, "btmInsert"};
  forms::CommandButton btmInsertSelectedsExample{C1ECode, "btmInsertSelectedsExample"};
  forms::RichTextBox RicCodeFragmentBuilder{C1ECode, "RicCodeFragmentBuilder"};
  // Page 2, the user's notes.
  forms::CommandButton btmSaveUserCode{C1EUserCode, "btmSaveUserCode"};
  forms::RichTextBox RicUserCode{C1EUserCode, "RicUserCode"};
  // The database information panel, in the pages' place.
  forms::SizingPanel C1EMDB{C1EElasticAll, "C1EMDB"};
  forms::Label lblInformation{C1EMDB, "lblInformation"};
  forms::Label lblName{C1EMDB, "lblName"};
  forms::Label lblExt{C1EMDB, "lblExt"};
  forms::Label lblPath{C1EMDB, "lblPath"};
  forms::Label lblSize{C1EMDB, "lblSize"};

  // The record the pages show.
  struct Record {
    std::string Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes;
  };

  // The window's state, from Load to Unload.
  std::shared_ptr<CSQLTrees> Trees;       // one tree per shown database, by connection name
  std::shared_ptr<CSQLTree> CurrentTree;  // the tree a reload has just made
  std::unique_ptr<CFile> DatabaseFile;    // the information panel's file
  Record ShownRecord;                     // the shown record's seven texts
  bool RecordExists() const { return recordExists_; }
  void RecordExists(bool v) { recordExists_ = v; }

  // Loading and views.
  void RunLoadTree(const std::string& selectedConnection, int32_t selectedId);
  void LoadTree(const std::string& nameConnect, const std::string& nameRoot,
                const std::string& selectedConnection, int32_t selectedId);
  void ViewObject(const std::string& nameConnect, int32_t kind);
  void ViewWindowsRichTextBox(const std::string& nameConnect);
  void ViewC1TCodeObject();
  void ViewParameterMDB(const std::string& nameConnect);
  void EnableCmdEditAndDelete(int32_t row, int32_t col, int32_t kind);

  // Editing the outline.
  void AddFolder(const std::string& nameConnect, int32_t parent, int32_t kind,
                 const std::string& name, const std::string& componentCode);
  void EditFolder();
  void DeleteFolder(const std::string& nameConnect, int32_t node);
  void MoveFolderUP(const std::string& nameConnect, int32_t node, int32_t kind);
  void MoveFolderDown(const std::string& nameConnect, int32_t node, int32_t kind);
  void MoveFolderLeft(const std::string& nameConnect, int32_t node, int32_t kind);
  void MoveFolderRight(const std::string& nameConnect, int32_t node, int32_t kind);

  // Files, insertion and databases.
  void WindowsImport(const std::string& filter, const forms::Control& owner);
  // False when nothing was stored. `shownFile`, when given, is the file as the person knows it
  // (the dropped file a work copy was made from): what is told names it.
  bool ImportFileInList(const std::string& nameConnect, const std::string& file, int32_t node = 0,
                        const std::string& shownFile = {});
  void InsertSelectedTextInComponent(const std::string& text);
  void NewDataBase();
  void OpenDatabase();
  void DynamicConnect(const std::string& file);
  void CloseDatabase(const std::string& nameConnect);

  // The handlers.
  void btmFile_DropdownItemClick(const std::string& key);
  void btmAddFolder_Click();
  void btmAddRecord_Click();
  void btmEditFolder_Click();
  void btmDeleteFolder_Click();
  void btmCollapse_Click();
  void btmExpand_Click();
  void btmMove_Click(int direction);
  void btmHelp_Click();
  void btmExit_Click();
  void btmCodeSave_Click();
  void btmSave_Click();
  void btmSaveUserCode_Click();
  void btmInsertObject_Click();
  void btmInsert_Click();
  void btmInsertSelected_Click();
  void btmInsertSelectedsExample_Click();
  void btmImportObject_Click();
  void btmImportCode_Click();
  void C1TCodeObject_Switch(int16_t newTab);
  void fgTree_AfterSelChange(int32_t oldRow, int32_t oldCol, int32_t newRow, int32_t newCol);
  void fgTree_AfterCollapse(int32_t row, int16_t state);
  void fgTree_MouseMove();
  void fgTree_DblClick();
  void fgTree_BeforeEdit(int32_t row, int32_t col, bool& cancel);
  void fgTree_AfterEdit(int32_t row, int32_t col);
  void fgTree_OLEDragDrop(const std::vector<std::string>& files);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;
  void UnloadSteps(int16_t& cancel) override;

 private:
  // The tag of the current row; nothing without a current row or for a row without a tag.
  std::optional<SnippetRowTag> CurrentTag();
  // Makes the row current and runs the selection handling, also when it was current already.
  void Select(int32_t row);
  // One page's Save: the field the page writes, and whether the pointer shows the hourglass.
  void SavePage(int16_t page);
  void ShowInsertObject();
  forms::RichTextBox& PageBox(int16_t page);
  // Fills the page's box from the shown record (the page event runs before the page changes).
  void ShowPageText(int16_t page);

  std::unique_ptr<CFontRestore> fonts_;
  // Each page's box as it was last filled, and the field text it was filled from.
  struct ShownPage {
    std::string box, field;
  };
  std::array<ShownPage, 3> shownPages_;
  bool recordExists_ = false;
  bool loading_ = false;  // a reload is filling the grid
  int32_t lastMouseRow_ = -1;
  std::string nameBeforeEdit_;
};

}  // namespace zazav
