// The object and procedure drop-downs of a code window: what they list for hard modules, how they
// follow the caret, and a choice in them moving the caret and telling the code window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <vector>

#include "host/code_editor.h"
#include "host/code_window.h"
#include "host/host_window.h"
#include "host_fixture.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"

namespace host {
namespace {

using test::ExampleCopy;
using CodeWindowTest = test::HostFixture;

// The lists as "object: entry, entry ..." lines.
std::vector<std::string> Listed(vbide::CodeModule& module) {
  std::vector<std::string> out;
  for (const auto& o : DropDowns(module)) {
    std::string line = o.name + ":";
    for (const auto& e : o.entries)
      line += " " + e.label + ",";
    out.push_back(line);
  }
  return out;
}

std::shared_ptr<vbide::CodeModule> NewModule(const std::shared_ptr<vbide::VBProject>& p,
                                             vbide::vbext_ComponentType type,
                                             const std::string& text) {
  auto m = p->VBComponents()->Add(type)->CodeModule();
  m->InsertLines(1, text);
  return m;
}

TEST_F(CodeWindowTest, TheListsNameEveryObjectAndProcedureOfAModule) {
  auto p = vbe->OpenProject(ExampleCopy());
  // A form: its controls (menus too), a control array, a WithEvents variable and the form.
  auto form = p->VBComponents()->Item("frmMain")->CodeModule();
  EXPECT_EQ(Listed(*form), (std::vector<std::string>{
                               "(General): (Declarations),",
                               "Form: Load,",
                               "cmdAdd: Click,",
                               "mItems: Changed,",
                               "mnuFileAbout: Click,",
                               "mnuFileExit: Click,",
                               "optSize: Click,",
                           }));
  // A class: Class_ events apart, properties with their kind, the rest by name.
  auto items = p->VBComponents()->Item("CItems")->CodeModule();
  EXPECT_EQ(Listed(*items), (std::vector<std::string>{
                                "(General): (Declarations), Add, Count [PropertyGet], Item "
                                "[PropertyGet], NewEnum [PropertyGet], Remove,",
                                "Class: Initialize, Terminate,",
                            }));

  // Hard cases: an object name holding "_" (the longest name wins), names that only look like
  // events, a WithEvents in a comment, Get and Let of one property, a continued header.
  auto hard = NewModule(p, vbide::vbext_ct_VBForm,
                        "Option Explicit\r\n"
                        "' Private WithEvents mGhost As CItems\r\n"
                        "Dim WithEvents  mList As CItems, mOther As Long\r\n"
                        "Private Sub Form_Click()\r\nEnd Sub\r\n"
                        "Private Sub mList_Changed(ByVal Count As Long)\r\nEnd Sub\r\n"
                        "Private Sub mGhost_Changed(ByVal Count As Long)\r\nEnd Sub\r\n"
                        "Public Property Get Size() As Long\r\nEnd Property\r\n"
                        "Public Property Let Size(ByVal v As Long)\r\nEnd Property\r\n"
                        "Private Sub Formula_Run()\r\nEnd Sub\r\n"
                        "Private Sub Form_Resize _\r\n  ()\r\nEnd Sub\r\n");
  auto designer = hard->Parent()->Designer();
  designer->VBControls()
      ->Add("VB.CommandButton")
      ->Properties()
      ->Item("Name")
      ->SetValue(std::string("cmd"));
  designer->VBControls()
      ->Add("VB.CommandButton")
      ->Properties()
      ->Item("Name")
      ->SetValue(std::string("cmd_OK"));
  hard->InsertLines(hard->CountOfLines() + 1,
                    "Private Sub cmd_OK_Click()\r\nEnd Sub\r\nPrivate Sub cmd_Click()\r\nEnd Sub");
  EXPECT_EQ(Listed(*hard), (std::vector<std::string>{
                               "(General): (Declarations), Formula_Run, mGhost_Changed, Size "
                               "[PropertyGet], Size [PropertyLet],",
                               "Form: Click, Resize,",
                               "cmd: Click,",
                               "cmd_OK: Click,",
                               "mList: Changed,",
                           }));
  // A standard module has no object of its own.
  auto plain = NewModule(p, vbide::vbext_ct_StdModule, "Sub Form_Load()\r\nEnd Sub");
  EXPECT_EQ(Listed(*plain), (std::vector<std::string>{"(General): (Declarations), Form_Load,"}));
}

TEST_F(CodeWindowTest, AChoiceMovesTheCaretAndNotifiesTheCodeWindow) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  auto form = vbe->ActiveVBProject()->VBComponents()->Item("frmMain");
  auto module = form->CodeModule();
  ASSERT_TRUE(window.OpenCode(form));
  auto pane = module->CodePane();
  CodeWindow* code = window.CodeWindowOf(pane->Window());
  ASSERT_TRUE(code);
  const int32_t hwnd = pane->Window()->HWnd();

  // What the code window hears of its combo boxes.
  std::vector<std::pair<int, int>> heard;  // (combo id, notification code)
  const int32_t proc = win::RegisterWndProc(
      [&](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (msg == win::WM_COMMAND) {
          EXPECT_EQ(l, win::CodeWindowCombo(hwnd, win::LoWordOf(w)));
          heard.push_back({win::LoWordOf(w), win::HiWordOf(w)});
        }
        return 0;
      });
  win::SetWindowLongA(hwnd, win::GWL_WNDPROC, proc);

  // The caret in Form_Load: the boxes show Form and Load.
  const int32_t load = module->ProcBodyLine("Form_Load", vbide::vbext_pk_Proc);
  pane->SetSelection(load + 1, 5, load + 1, 5);
  EXPECT_EQ(code->ObjectBox()->currentText(), "Form");
  EXPECT_EQ(code->ProcedureBox()->currentText(), "Load");
  EXPECT_TRUE(heard.empty());  // following the caret tells nobody

  // The person picks mItems in the object box: the caret goes into its only event.
  code->PickObject(code->ObjectBox()->findText("mItems"));
  int32_t sl, sc, el, ec;
  pane->GetSelection(sl, sc, el, ec);
  const int32_t changed = module->ProcBodyLine("mItems_Changed", vbide::vbext_pk_Proc);
  EXPECT_EQ((std::vector<int32_t>{sl, sc, el, ec}),
            (std::vector<int32_t>{changed + 1, 1, changed + 1, 1}));
  EXPECT_EQ(pane->TopLine(), module->ProcStartLine("mItems_Changed", vbide::vbext_pk_Proc));
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, win::CBN_SELCHANGE}}));
  EXPECT_EQ(code->Editor()->textCursor().blockNumber() + 1, changed + 1);

  // The person picks (General) and then (Declarations) in the procedure box.
  code->PickObject(0);
  EXPECT_EQ(code->ProcedureBox()->currentText(), "(Declarations)");
  code->PickProcedure(0);
  pane->GetSelection(sl, sc, el, ec);
  EXPECT_EQ(el, 1);
  EXPECT_EQ(heard.back(), (std::pair<int, int>{2, win::CBN_SELCHANGE}));

  // Opening a list tells the window too (the hooks leave that one alone).
  code->ProcedureBox()->showPopup();
  code->ProcedureBox()->hidePopup();
  EXPECT_EQ(heard.back(), (std::pair<int, int>{2, win::CBN_DROPDOWN}));

  // The lists follow an edit of the module.
  module->InsertLines(module->CountOfLines() + 1, "Private Sub txtName_Change()\r\nEnd Sub");
  window.SyncWithModel();
  EXPECT_NE(code->ObjectBox()->findText("txtName"), -1);
  win::ReleaseWndProc(proc);
}

}  // namespace
}  // namespace host
