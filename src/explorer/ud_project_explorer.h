#pragma once

// udProjectExplorer: the document of the tool window "ZazavUV6 Project Explorer". Eight picture
// buttons over a progress panel and the outline grid fgTree, which shows the project model as
// projects, type folders, components and procedures. The window follows the IDE through the
// relay's Tree event, opens code and designers from its rows, and its right-click menu mirrors
// the IDE's own Add commands.
//
// Builds and outline loads yield to the event loop. They never nest: a Tree event or a Show that
// arrives inside such a yield is held and handled once the work in progress has returned.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/addin_object.h"
#include "explorer/project_explorer_core.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/panels.h"
#include "platform/vb/variant.h"
#include "platform/vbide/addin_contract.h"

namespace zazav {

// The registered class of the document, as the shell asks the IDE for its tool window.
inline constexpr const char* kExplorerProgId = "ZazavUV6.udProjectExplorer";

class udProjectExplorer : public vb::Object,
                          public vbide::ToolWindowDocument,
                          public forms::Form,
                          public udProjectExplorerCore {
 public:
  udProjectExplorer();
  ~udProjectExplorer() override;

  // The add-in object; set by the shell before each Show.
  AddinObject* mConnect = nullptr;

  // ---- the window's life ----
  void UserDocument_Initialize();
  void UserDocument_Show();
  void UserDocument_Hide();
  void UserDocument_Terminate();

  // ---- the tool window ----
  QWidget* Widget() override;
  void VisibleChanged(bool visible) override;
  void Terminate() override { UserDocument_Terminate(); }

  // ---- the outline ----
  void LoadTree();
  void SaveCollapsedExpanded();
  void RestoreCollapsedExpanded();

  // ---- selection and the IDE's state ----
  void SelectItemTree(const std::string& projectName, const std::string& componentName,
                      int32_t line, int32_t mode);
  void SelectRowTree(int32_t row);
  std::string GetActiveVBProjectName();
  std::string GetSelectedVBComponent();
  int32_t GetStartLine();

  // ---- buttons ----
  void btmCode_Click();
  void btmObject_Click();
  void btnCtl_Click();
  void btnMethod_Click();
  void btnProperty_Click();
  void btnRefresh_Click();
  void btnExpand_Click();
  void btnCollapse_Click();

  // ---- the grid's events ----
  void fgTree_Click();
  void fgTree_DblClick();
  void fgTree_AfterCollapse(int32_t row, int16_t state);
  void fgTree_MouseMove();
  void fgTree_MouseDown(int16_t button, int16_t shift, float x, float y);

  // ---- the menus ----
  bool CheckEnableButtonADD(const std::string& caption);
  std::string nameRemoveComponent(int32_t row);
  bool CheckObjEnable(int32_t row);

  // The Tree handler, public for the window's own callers and tests.
  void cTreeVBA_Tree(int32_t TypeEvent, int32_t TypeObj) override;

  bool Positioning() const { return mPositioning; }
  bool ViewObject() const { return mViewObject; }

  // ---- controls ----
  forms::SizingPanel elaControls{*this, "elaControls"};
  forms::SizingPanel C1ElasticObjCode{elaControls, "C1ElasticObjCode"};
  forms::ButtonPlus btmCode{C1ElasticObjCode, "btmCode"};
  forms::ButtonPlus btmObject{C1ElasticObjCode, "btmObject"};
  forms::SizingPanel elaButtons{elaControls, "elaButtons"};
  forms::ButtonPlus btnCtl{elaButtons, "btnCtl"};
  forms::ButtonPlus btnMethod{elaButtons, "btnMethod"};
  forms::ButtonPlus btnProperty{elaButtons, "btnProperty"};
  forms::ButtonPlus btnRefresh{elaButtons, "btnRefresh"};
  forms::ButtonPlus btnExpand{elaButtons, "btnExpand"};
  forms::ButtonPlus btnCollapse{elaButtons, "btnCollapse"};
  forms::SizingPanel C1ElaProgressBar{elaControls, "C1ElaProgressBar"};
  forms::OutlineGrid fgTree{elaControls, "fgTree"};

  // The popup menu of a right-click.
  forms::Menu mnuExplorerVB6{*this, "mnuExplorerVB6"};
  forms::Menu mnuObjectVB6{mnuExplorerVB6, "mnuObjectVB6"};
  forms::Menu mnuCodeVB6{mnuExplorerVB6, "mnuCodeVB6"};
  forms::Menu ID9{mnuExplorerVB6, "ID9"};
  forms::Menu mnuAddVB6{mnuExplorerVB6, "mnuAddVB6"};
  forms::Menu mnuAddFormVB6{mnuAddVB6, "mnuAddFormVB6"};
  forms::Menu mnuMDIFormVB6{mnuAddVB6, "mnuMDIFormVB6"};
  forms::Menu mnuModuleVB6{mnuAddVB6, "mnuModuleVB6"};
  forms::Menu mnuClassModuleVB6{mnuAddVB6, "mnuClassModuleVB6"};
  forms::Menu mnuUserControlsVB6{mnuAddVB6, "mnuUserControlsVB6"};
  forms::Menu mnuPropertyPageVB6{mnuAddVB6, "mnuPropertyPageVB6"};
  forms::Menu mnuUserDocumentVB6{mnuAddVB6, "mnuUserDocumentVB6"};
  forms::Menu mnuWebClassVB6{mnuAddVB6, "mnuWebClassVB6"};
  forms::Menu mnuDataReportVB6{mnuAddVB6, "mnuDataReportVB6"};
  forms::Menu mnuDHTMLPageVB6{mnuAddVB6, "mnuDHTMLPageVB6"};
  forms::Menu mnuDataEnvironmentVB6{mnuAddVB6, "mnuDataEnvironmentVB6"};
  forms::Menu mnuFileVB6{mnuAddVB6, "mnuFileVB6"};
  forms::Menu ID10{mnuExplorerVB6, "ID10"};
  forms::Menu mnuProcedureBuilderVB6{ID10, "mnuProcedureBuilderVB6"};
  forms::Menu mnuPropertyBuilderVB6{ID10, "mnuPropertyBuilderVB6"};
  forms::Menu mnuCollectionBuilderVB6{ID10, "mnuCollectionBuilderVB6"};
  forms::Menu mnuEnumBuilderVB6{ID10, "mnuEnumBuilderVB6"};
  forms::Menu ID12{mnuExplorerVB6, "ID12"};
  forms::Menu mnuHideVB6{mnuExplorerVB6, "mnuHideVB6"};

  // The second menu, which nothing pops up.
  forms::Menu mnuExplorerVBA{*this, "mnuExplorerVBA"};
  forms::Menu mnuObject{mnuExplorerVBA, "mnuObject"};
  forms::Menu mnuCode{mnuExplorerVBA, "mnuCode"};
  forms::Menu ID4{mnuExplorerVBA, "ID4"};
  forms::Menu mnuProperties{mnuExplorerVBA, "mnuProperties"};
  forms::Menu ID0{mnuExplorerVBA, "ID0"};
  forms::Menu mnuInsert{mnuExplorerVBA, "mnuInsert"};
  forms::Menu mnuForm{mnuInsert, "mnuForm"};
  forms::Menu mnuModule{mnuInsert, "mnuModule"};
  forms::Menu mnuClass{mnuInsert, "mnuClass"};
  forms::Menu ID5{mnuExplorerVBA, "ID5"};
  forms::Menu mnuProcedureBuilder{ID5, "mnuProcedureBuilder"};
  forms::Menu mnuPropertyBuilder{ID5, "mnuPropertyBuilder"};
  forms::Menu mnuCollectionBuilder{ID5, "mnuCollectionBuilder"};
  forms::Menu mnuEnumBuilder{ID5, "mnuEnumBuilder"};
  forms::Menu ID1{mnuExplorerVBA, "ID1"};
  forms::Menu mnuImport{mnuExplorerVBA, "mnuImport"};
  forms::Menu mnuExport{mnuExplorerVBA, "mnuExport"};
  forms::Menu mnuRemove{mnuExplorerVBA, "mnuRemove"};
  forms::Menu ID2{mnuExplorerVBA, "ID2"};
  forms::Menu mnuHide{mnuExplorerVBA, "mnuHide"};

  // Each Add item with the IDE's Project-menu command it mirrors, in menu order.
  struct AddItem {
    forms::Menu* item;
    const char* command;
  };
  const std::vector<AddItem>& AddItems() const { return addItems_; }

 protected:
  void Design() override;
  void Form_Resize() override;

 private:
  void LoadTree_Project(const cProjectes& project);
  void LoadTree_TypeComponent(const cTypeComponentes& group, const std::string& projectName,
                              const std::string& fullFileName);
  void LoadTree_Component(cComponentes& component, const std::string& projectName, int32_t picture,
                          const std::string& fullFileName, int32_t rowCode);
  void AddItemInTree(std::string caption, int32_t picture, int16_t level, std::string key,
                     int32_t rowCode);
  void PositionProcedure(std::string sProject, std::string sFileName, std::string sComponent,
                         int32_t nLine);
  void ButtonEnabled(bool bEnable);
  // Expand and Collapse: the outline opened down to `level`, then the focus to Refresh.
  void OutlineAll(const char* procedure, int16_t level);
  void FilterClick(forms::ButtonPlus& button, const char* procedure, const char* value);
  void ExecuteAddCommand(const char* procedure, const char* command);
  // The view states of the selected row: View Object and View Code.
  void ViewStates(bool& object, bool& code);
  // Runs work that builds or loads; inside another such work it is held until that returns.
  void Exclusive(std::function<void()> work);

  bool mPositioning = false;
  bool mViewObject = false;
  int32_t mLastMouseRow = 0;
  std::vector<int32_t> mRowStates;
  bool busy_ = false;
  std::vector<std::function<void()>> held_;
  std::vector<AddItem> addItems_;
};

}  // namespace zazav
