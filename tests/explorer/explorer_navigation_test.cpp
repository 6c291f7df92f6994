// The explorer's selection of the IDE's state, its navigation from the outline, its right-click
// menu with the Add items that mirror the IDE's Project menu, and the caret popup list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/frm_context_menu.h"
#include "explorer/ud_project_explorer.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/commandbars.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "ud_project_explorer_fixture.h"

namespace zazav::test {
namespace {

std::string CurrentText(const udProjectExplorer& doc) {
  const int32_t row = doc.fgTree.Row();
  return row >= 0 && row < doc.fgTree.Rows() ? doc.fgTree.TextMatrix(row, 0) : "(none)";
}

// The selection made by a code refresh: for each filter state and AutoPosition, the row sought
// for the caret in each place.
TEST_F(ExplorerDocTest, SelectionTable) {
  struct Case {
    const char* component;
    int32_t line;
    const char* withFilter;     // its kind's button pressed
    const char* withoutFilter;  // its kind's button released
    const char* filter;         // the button of the procedure's kind
  } cases[] = {
      {"Module1", 4, "Value [Let]", "Module1", "property"},
      {"Module1", 7, "Value [Get]", "Module1", "property"},
      {"Module1", 10, "Run [Proc]", "Module1", "method"},
      {"Module1", 1, "Module1", "Module1", "method"},  // the declarations
      {"Form1", 3, "Command1_Click [Ctl]", "Form1", "ctl"},
      {"Form1", 5, "Helper [Proc]", "Form1", "method"},
      {"Class1", 1, "Area [Proc]", "Class1", "method"},
  };
  OpenTestProjects();
  Show();
  for (const int autoPosition : {1, 0}) {
    AutoPosition(autoPosition);
    for (const bool pressed : {true, false}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " line " + std::to_string(c.line) +
                     (pressed ? " pressed" : " released") + " AutoPosition " +
                     std::to_string(autoPosition));
        const std::string filter = c.filter;
        doc->btnCtl.SetValue(filter != "ctl" || pressed);
        doc->btnMethod.SetValue(filter != "method" || pressed);
        doc->btnProperty.SetValue(filter != "property" || pressed);
        CaretAt(c.component, c.line);
        doc->fgTree.SetRow(0);
        SetFlags(*relay, "0 1 1 0");
        doc->cTreeVBA_Tree(2, 1);
        const std::string expected =
            autoPosition == 1 ? (pressed ? c.withFilter : c.withoutFilter) : c.component;
        EXPECT_EQ(CurrentText(*doc), expected);
        EXPECT_EQ(doc->fgTree.TopRow(), doc->fgTree.Row());
        // Its component, folder and project rows are open.
        for (int32_t r = doc->fgTree.GetNodeRow(doc->fgTree.Row(), forms::flexNTParent); r >= 0;
             r = doc->fgTree.GetNodeRow(r, forms::flexNTParent))
          EXPECT_EQ(doc->fgTree.IsCollapsed(r), forms::flexOutlineExpanded) << r;
        EXPECT_TRUE(doc->fgTree.RowIsVisible(doc->fgTree.Row()));
      }
    }
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(ExplorerDocTest, SelectionEdges) {
  OpenTestProjects();
  Show();
  const size_t rows = Outline().size();
  struct Case {
    const char* name;
    const char* component;
    int32_t line, mode;
    const char* selected;
  } cases[] = {
      {"a component the project lacks", "Missing", 1, 1, "Golden[Golden.vbp]"},
      {"an empty component name", "", 1, 1, "Golden[Golden.vbp]"},
      {"mode 3", "Module1", 4, 3, "Golden[Golden.vbp]"},
      {"mode 2 with a line", "Module1", 4, 2, "Module1"},
      {"line 1 inside a procedure", "Class1", 1, 1, "Area [Proc]"},
      {"line 0", "Class1", 0, 1, "Class1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->SelectRowTree(0);
    doc->SelectItemTree("Golden", c.component, c.line, c.mode);
    EXPECT_EQ(CurrentText(*doc), c.selected);
  }
  // Nothing was added to the model: a reload gives the same rows.
  doc->LoadTree();
  EXPECT_EQ(Outline().size(), rows);
  EXPECT_TRUE(MsgBoxes().empty());
  // By number: a row past the last moves nothing.
  doc->SelectRowTree(3);
  doc->SelectRowTree(static_cast<int32_t>(rows));
  EXPECT_EQ(doc->fgTree.Row(), 3);
}

TEST_F(ExplorerDocTest, ReadsOfTheIdesState) {
  EXPECT_EQ(doc->GetStartLine(), 1);  // no code pane
  EXPECT_EQ(doc->GetActiveVBProjectName(), "");
  EXPECT_EQ(doc->GetSelectedVBComponent(), "");
  OpenTestProjects();
  CaretAt("Form1", 5);
  EXPECT_EQ(doc->GetStartLine(), 5);
  EXPECT_EQ(doc->GetActiveVBProjectName(), "Golden");
  EXPECT_EQ(doc->GetSelectedVBComponent(), "Form1");
  doc->SelectRowTree(0);  // an empty grid: nothing happens
  EXPECT_TRUE(MsgBoxes().empty());
}

// ---- the view buttons ----

TEST_F(ExplorerDocTest, ViewButtonsFollowTheRowAfterClickRightClickAndHandler) {
  OpenTestProjects();
  Show();
  doc->btnExpand_Click();
  struct Case {
    const char* row;
    bool object, code;
  } cases[] = {
      {"Golden[Golden.vbp]", false, false},
      {"Modules", false, false},
      {"Module1", false, true},
      {"Run [Proc]", false, true},
      {"Form1", true, true},
      {"Helper [Proc]", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A click.
    doc->fgTree.SetRow(RowOf(c.row));
    doc->fgTree.UserClick();
    EXPECT_EQ(doc->btmObject.Enabled(), c.object);
    EXPECT_EQ(doc->btmCode.Enabled(), c.code);
    // A right-click on the row.
    doc->btmObject.SetEnabled(!c.object);
    doc->btmCode.SetEnabled(!c.code);
    formsPerson->AnswerPopupMenu("");
    const int32_t row = RowOf(c.row);
    doc->fgTree.SetTopRow(row);
    doc->fgTree.UserMouseDown(2, 0, 0, 10);
    EXPECT_EQ(doc->fgTree.Row(), row);
    EXPECT_EQ(doc->btmObject.Enabled(), c.object);
    EXPECT_EQ(doc->btmCode.Enabled(), c.code);
    EXPECT_EQ(doc->mnuObjectVB6.Enabled(), c.object);
    EXPECT_EQ(doc->mnuCodeVB6.Enabled(), c.code);
    EXPECT_EQ(doc->mnuExport.Enabled(), doc->fgTree.RowOutlineLevel(row) > 1);
    // The handler: View Object from the current row, View Code untouched.
    doc->btmObject.SetEnabled(!c.object);
    doc->btmCode.SetEnabled(!c.code);
    SetFlags(*relay, "0 1 1 0");
    AutoPosition(0);
    vbe->SetSelectedVBComponent(nullptr);
    doc->SelectRowTree(row);
    doc->cTreeVBA_Tree(1, 2);  // nothing changed: no reload, the row stays
    EXPECT_EQ(doc->fgTree.Row(), row);
    EXPECT_EQ(doc->btmObject.Enabled(), c.object);
    EXPECT_EQ(doc->btmCode.Enabled(), !c.code);
  }
  // No row: both grey.
  doc->fgTree.SetRow(-1);
  doc->fgTree.UserClick();
  EXPECT_FALSE(doc->btmObject.Enabled());
  EXPECT_FALSE(doc->btmCode.Enabled());
}

// ---- the right-click ----

TEST_F(ExplorerDocTest, RightClickWalksToTheRowUnderThePointer) {
  OpenTestProjects();
  Show();
  doc->LoadTree();  // the folders closed
  doc->fgTree.SetTopRow(0);
  doc->fgTree.SetRowHeight(0, 300);  // rows of other heights are counted as they are
  const int32_t h = doc->fgTree.RowHeight(1);
  const int32_t modules = RowOf("Modules");
  const int32_t scratchRow = RowOf("Scratch");
  struct Case {
    const char* name;
    int16_t button;
    float y;
    int32_t selected;  // -2: unchanged
  } cases[] = {
      {"the top edge", 2, 0, 0},
      {"inside the first row", 2, 150, 0},
      {"the second visible row", 2, 300 + h / 2.0f, 1},
      // The folders are collapsed: the next visible row after a folder is the next folder.
      {"the third visible row", 2, 300 + h * 1.5f, RowOf("Class Modules")},
      // The last visible row is Scratch's folder, closed, with nothing after it.
      {"below the last row", 2, 100000, scratchRow + 1},
      {"a left press", 1, 150, -2},
      {"a middle press", 4, 150, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->fgTree.SetRow(modules);
    const size_t popups = formsPerson->EventsOfKind("PopupMenu").size();
    formsPerson->AnswerPopupMenu("");
    doc->fgTree.UserMouseDown(c.button, 0, 0, c.y);
    EXPECT_EQ(doc->fgTree.Row(), c.selected == -2 ? modules : c.selected);
    EXPECT_EQ(formsPerson->EventsOfKind("PopupMenu").size(), popups + (c.button == 2 ? 1 : 0));
  }
  // A collapsed last component with another project below: the other project's row.
  doc->fgTree.Outline(100);
  const int32_t lastComponent = RowOf("UserDocument1");
  doc->fgTree.SetIsCollapsed(lastComponent, forms::flexOutlineCollapsed);
  doc->fgTree.SetTopRow(lastComponent);
  formsPerson->AnswerPopupMenu("");
  doc->fgTree.UserMouseDown(2, 0, 0, doc->fgTree.RowHeight(lastComponent) + h / 2.0f);
  EXPECT_EQ(doc->fgTree.Row(), scratchRow);
}

TEST_F(ExplorerDocTest, RightClickInAnEmptyOutline) {
  Show();
  formsPerson->AnswerPopupMenu("");
  doc->fgTree.UserMouseDown(2, 0, 0, 100);
  EXPECT_EQ(doc->fgTree.Row(), -1);
  EXPECT_FALSE(doc->mnuObjectVB6.Enabled());
  EXPECT_FALSE(doc->mnuCodeVB6.Enabled());
  EXPECT_FALSE(doc->btmObject.Enabled());
  EXPECT_FALSE(doc->btmCode.Enabled());
  EXPECT_FALSE(doc->mnuExport.Enabled());
  EXPECT_EQ(formsPerson->EventsOfKind("PopupMenu").size(), 1u);
}

// The Add items mirror the IDE's Project menu, each its own command only.
TEST_F(ExplorerDocTest, AddItemsFollowTheIdesProjectMenu) {
  OpenTestProjects();
  Show();
  auto project = vbe->CommandBars()->Item("Menu Bar")->Controls()->Item("Project")->Controls();
  for (size_t greyed = 0; greyed < doc->AddItems().size(); ++greyed) {
    const auto& target = doc->AddItems()[greyed];
    SCOPED_TRACE(target.command);
    for (const auto& item : doc->AddItems())
      if (auto c = project->Find(item.command)) c->Enabled(item.item != target.item);
    formsPerson->AnswerPopupMenu("");
    doc->fgTree.UserMouseDown(2, 0, 0, 10);
    for (const auto& item : doc->AddItems()) {
      const bool exists = project->Find(item.command) != nullptr;
      EXPECT_EQ(item.item->Enabled(), exists && item.item != target.item) << item.command;
    }
  }
  // The stand-in's menu names it "Add DHTML Page": the item looking for "Add HTML Page" is grey.
  EXPECT_FALSE(doc->CheckEnableButtonADD("Add HTML Page"));
  EXPECT_FALSE(doc->CheckEnableButtonADD("Add Nothing"));
  // Without the IDE: grey, and no message.
  doc->VBInstance(nullptr);
  EXPECT_FALSE(doc->CheckEnableButtonADD("Add Form"));
  EXPECT_TRUE(MsgBoxes().empty());
}

TEST_F(ExplorerDocTest, ChoosingModuleAddsOneAndTheProjectRefreshShowsIt) {
  OpenTestProjects();
  Show();
  auto command = vbe->CommandBars()
                     ->Item("Menu Bar")
                     ->Controls()
                     ->Item("Project")
                     ->Controls()
                     ->Item("Add Module");
  int added = 0;
  command->OnExecute([&] {
    ++added;
    golden->VBComponents()->Add(vbide::vbext_ct_StdModule);
  });
  formsPerson->AnswerPopupMenu("mnuModuleVB6");
  doc->fgTree.UserMouseDown(2, 0, 0, 10);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(RowOf("Module2"), -1);  // the item itself reloads nothing
  SetFlags(*relay, "0 0 1 1");
  doc->cTreeVBA_Tree(0, 2);
  EXPECT_GE(RowOf("Module2"), 0);
}

TEST_F(ExplorerDocTest, HelpersOfTheSecondMenu) {
  OpenTestProjects();
  Show();
  doc->btnExpand_Click();
  doc->fgTree.SetRow(RowOf("Module1"));
  EXPECT_EQ(doc->nameRemoveComponent(RowOf("Module1")), "Remove Module1");
  EXPECT_EQ(doc->nameRemoveComponent(RowOf("Modules")), "Remove");
  EXPECT_TRUE(doc->CheckObjEnable(RowOf("Module1")));
  EXPECT_FALSE(doc->CheckObjEnable(RowOf("Modules")));
  doc->fgTree.SetRow(-1);
  EXPECT_EQ(doc->nameRemoveComponent(RowOf("Module1")), "");
}

// ---- navigation ----

TEST_F(ExplorerDocTest, DoubleClicksOpenCodeAndDesigners) {
  OpenTestProjects();
  Show();
  doc->btnExpand_Click();
  struct Case {
    const char* row;
    bool viewObject;
    const char* opened;  // the component whose code pane is active, or whose designer opened
    int32_t line;        // the caret's and the top line; 0 for a designer
  } cases[] = {
      {"Golden[Golden.vbp]", false, "", 0}, {"Modules", false, "", 0},
      {"Module1", false, "Module1", 1},     {"Run [Proc]", false, "Module1", 9},
      {"Value [Get]", false, "Module1", 6}, {"Helper [Proc]", true, "Form1", 0},
      {"Form1", true, "Form1", 0},
  };
  auto form = golden->VBComponents()->Item("Form1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    vbe->SetActiveCodePane(nullptr);
    vbe->SetActiveWindow(nullptr);
    doc->fgTree.SetRow(RowOf(c.row));
    if (c.viewObject) {
      doc->btmObject_Click();
    } else {
      doc->btmCode_Click();
    }
    EXPECT_FALSE(doc->ViewObject());
    EXPECT_FALSE(doc->Positioning());
    auto pane = vbe->ActiveCodePane();
    if (std::string(c.opened).empty()) {
      EXPECT_FALSE(pane);
      EXPECT_FALSE(vbe->ActiveWindow());
    } else if (c.line > 0) {
      ASSERT_TRUE(pane);
      EXPECT_EQ(pane->CodeModule()->Parent()->Name(), c.opened);
      EXPECT_EQ(vbe->ActiveWindow(), pane->Window());
      EXPECT_TRUE(pane->Window()->Visible());
      EXPECT_EQ(pane->TopLine(), c.line);
      int32_t sl = 0, sc = 0, el = 0, ec = 0;
      pane->GetSelection(sl, sc, el, ec);
      EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}),
                (std::vector<int32_t>{c.line, 1, c.line, 1}));
    } else {
      // The designer, not the code.
      EXPECT_FALSE(pane);
      EXPECT_EQ(vbe->ActiveWindow(), form->Designer()->Window());
    }
  }
  EXPECT_TRUE(MsgBoxes().empty());
}

// A refresh timer that fires while the double-click moves the IDE only re-arms the relay.
TEST_F(ExplorerDocTest, ARefreshDuringPositionProcedureMovesNothing) {
  OpenTestProjects();
  Show();
  doc->btnExpand_Click();
  const int32_t run = RowOf("Run [Proc]");
  doc->fgTree.SetRow(run);
  CaretAt("Form1", 5);
  SetFlags(*relay, "1 1 1 1");
  ASSERT_TRUE(RefreshGate(*relay, RefreshKind::Code, 0));
  clock->Advance(100);  // the code refresh is due at the double-click's yield
  doc->fgTree_DblClick();
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  EXPECT_EQ(doc->fgTree.Row(), run);
  EXPECT_EQ(clock->PendingTimers(), 0);
}

TEST_F(ExplorerDocTest, ARemovedComponentIsReportedAndOpensNothing) {
  OpenTestProjects();
  Show();
  doc->btnExpand_Click();
  doc->fgTree.SetRow(RowOf("Class1"));
  golden->VBComponents()->Remove(golden->VBComponents()->Item("Class1"));
  doc->btmCode_Click();
  EXPECT_FALSE(vbe->ActiveCodePane());
  // Reported through the error service, as the IDE's lookup failing.
  ASSERT_EQ(MsgBoxes().size(), 1u);
  EXPECT_NE(MsgBoxes()[0].text.find("PositionProcedure"), std::string::npos) << MsgBoxes()[0].text;
  EXPECT_FALSE(doc->Positioning());
}

TEST_F(ExplorerDocTest, FolderPicturesFollowCollapseAndExpand) {
  OpenTestProjects();
  Show();
  const int32_t forms = RowOf("Forms");
  doc->fgTree.UserToggleNode(forms);  // opens it
  EXPECT_EQ(doc->fgTree.CellPicture(forms, 0), 135);
  doc->fgTree.UserToggleNode(forms);
  EXPECT_EQ(doc->fgTree.CellPicture(forms, 0), 124);
  doc->fgTree.UserToggleNode(0);  // a project row keeps its picture
  EXPECT_EQ(doc->fgTree.CellPicture(0, 0), 133);
}

TEST_F(ExplorerDocTest, ToolTipOfClippedRows) {
  OpenTestProjects();
  Show();
  doc->btnExpand_Click();
  const int32_t wide = RowOf("Command1_Click [Ctl]");
  const int32_t narrow = RowOf("Forms");
  doc->fgTree.SetColWidth(0, 195 * 4 + doc->fgTree.CellTextWidth(narrow, 0) + 400);
  doc->fgTree.SetToolTipText("old");
  doc->fgTree.UserPoint(0, 0);  // the remembered row starts at 0: nothing decided
  EXPECT_EQ(doc->fgTree.ToolTipText(), "old");
  doc->fgTree.UserPoint(wide, 0);
  EXPECT_EQ(doc->fgTree.ToolTipText(), "Command1_Click [Ctl]");
  doc->fgTree.UserPoint(narrow, 0);
  EXPECT_EQ(doc->fgTree.ToolTipText(), "");
  doc->fgTree.UserPoint(-1, -1);  // off the rows: the tip stays
  EXPECT_EQ(doc->fgTree.ToolTipText(), "");
  doc->fgTree.SetToolTipText("x");
  doc->fgTree.UserPoint(narrow, 0);  // back on the same row: decided again
  EXPECT_EQ(doc->fgTree.ToolTipText(), "");
}

// ---- the caret popup ----

TEST_F(ExplorerDocTest, ContextMenuHeightsFollowTheArraysUpperBound) {
  struct Case {
    int32_t upper, height;
  } cases[] = {{1, 225}, {8, 1800}, {9, 1935}, {12, 2580}, {13, 2665}, {24, 4920}, {25, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upper);
    frmContextMenu menu;
    vb::Array items(1, c.upper);
    for (int32_t i = 1; i <= c.upper; ++i)
      items(i) = vb::Variant("item " + std::to_string(i));
    menu.ArrayMenu = vb::Variant(items);
    menu.Show();
    EXPECT_EQ(menu.lstMenu.ListCount(), c.upper);
    EXPECT_EQ(menu.lstMenu.Height(), c.height);
    EXPECT_EQ(menu.lstMenu.List(c.upper - 1), "item " + std::to_string(c.upper));
    menu.Unload();
  }
}

TEST_F(ExplorerDocTest, ContextMenuKeys) {
  win::ResetWindows();
  const auto ide = win::CreateIdeWindows();
  const int32_t code = win::CreateCodeWindow(ide.mdiClient, "Project1 - Module1 (Code)");
  std::string typed;  // the characters that reach the code window
  const int32_t previous = win::GetWindowLongA(code, win::GWL_WNDPROC);
  win::SetWindowLongA(code, win::GWL_WNDPROC,
                      win::RegisterWndProc([&typed, previous](win::HWND h, win::UINT msg,
                                                              win::WPARAM w, win::LPARAM l) {
                        if (msg == win::WM_CHAR) typed += static_cast<char>(w);
                        return win::CallWindowProcA(previous, h, msg, w, l);
                      }));
  struct Case {
    int16_t key;
    const char* item;
    const char* typed;
  } cases[] = {
      {27, "Beta", ""},  // Escape picks, it does not cancel
      {10, "Beta", ""}, {'x', "", "x"}, {'+', "", "+"},
      {'(', "", "("},   {'{', "", "{"}, {'~', "", "~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    frmContextMenu menu;
    vb::Array items(1, 2);
    items(1) = vb::Variant(std::string("Alpha"));
    items(2) = vb::Variant(std::string("Beta"));
    menu.ArrayMenu = vb::Variant(items);
    menu.ItemMenu = "stale";
    menu.Show();
    menu.lstMenu.SetListIndex(1);
    typed.clear();
    win::SetFocus(code);
    int16_t key = c.key;
    menu.lstMenu_KeyPress(key);
    EXPECT_EQ(menu.ItemMenu, c.item);
    EXPECT_FALSE(menu.Visible());
    win::DoEvents();
    EXPECT_EQ(typed, c.typed);
    menu.Unload();
  }
  EXPECT_TRUE(MsgBoxes().empty());
  // A double-click picks the highlighted text.
  frmContextMenu menu;
  vb::Array items(1, 1);
  items(1) = vb::Variant(std::string("Only"));
  menu.ArrayMenu = vb::Variant(items);
  menu.Show();
  menu.lstMenu.SetListIndex(0);
  menu.lstMenu.UserDblClick();
  EXPECT_EQ(menu.ItemMenu, "Only");
  EXPECT_FALSE(menu.Visible());
  menu.Unload();
}

}  // namespace
}  // namespace zazav::test
