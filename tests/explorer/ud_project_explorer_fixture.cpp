#include "ud_project_explorer_fixture.h"

#include <ostream>

#include "common/help_topics.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"

namespace zazav::test {

namespace {

// Appended after the VB_Name line in every designer and class file, so each file ends its header
// the same way.
const char* const kAttributes =
    "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
    "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n";

// Builds a designer file's text: the version line, a Begin block with fixed client geometry, any
// nested control blocks just before End, then VB_Name and the attributes. For example,
// Designer("VB.Form", "Form1", kButton) gives a form that holds Command1.
std::string Designer(const std::string& progId, const std::string& name,
                     const std::string& controls = "") {
  return "VERSION 5.00\r\nBegin " + progId + " " + name +
         " \r\n   ClientHeight    =   3090\r\n   ClientLeft      =   60\r\n"
         "   ClientTop       =   450\r\n   ClientWidth     =   4680\r\n" +
         controls + "End\r\nAttribute VB_Name = \"" + name + "\"\r\n" + kAttributes;
}

// The nested block for Command1, the control whose Command1_Click handler Form1's code defines.
const char* const kButton =
    "   Begin VB.CommandButton Command1 \r\n      Height          =   375\r\n"
    "      Left            =   120\r\n      TabIndex        =   0\r\n"
    "      Top             =   120\r\n      Width           =   1215\r\n   End\r\n";

}  // namespace

std::ostream& operator<<(std::ostream& os, const OutlineRow& r) {
  std::string key = r.key;
  for (size_t at; (at = key.find("\r\n")) != std::string::npos;)
    key.replace(at, 2, "|");
  return os << "{" << r.text << ", L" << r.level << ", pic " << r.picture
            << (r.bold ? ", bold" : "") << ", key " << key << ", code " << r.code << "}";
}

// Every message box without a scripted answer gets Ignore. The same person is kept both by the
// base fixture and as the global person.
void ExplorerDocTest::SetUp() {
  forms::EnsureApp();
  ExplorerTest::SetUp();
  formsPerson = std::make_shared<forms::ScriptedFormsPerson>();
  formsPerson->DefaultMsgBoxAnswer(vb::vbIgnore);
  person = formsPerson;
  vb::SetPerson(formsPerson);
  Fresh();
}

// The document is dropped before the projects and the old IDE, and a new document is built only
// after the new IDE and relay exist. gEventCODE and the document share one relay. Tests may call
// this again to start a case over.
void ExplorerDocTest::Fresh() {
  doc.reset();
  golden.reset();
  scratch.reset();
  vbe = vbide::VBE::Create();
  relay = std::make_shared<clsEventCODE>();
  gEventCODE = relay;
  doc = std::make_shared<udProjectExplorer>();
  doc->UserDocument_Initialize();
  doc->VBInstance(vbe);
  doc->SetTreeVBA(relay);
}

// The callback kills its own timer by id, so the work runs once. Advancing the clock makes the
// timer due, so the work runs at the next point where the event loop runs, such as inside the
// document's build.
void ExplorerDocTest::AtNextYield(std::function<void()> work) {
  win::SetTimer(0, 0, 0, [work](win::HWND, win::UINT, int32_t id, uint32_t) {
    win::KillTimer(0, id);
    work();
  });
  clock->Advance(win::USER_TIMER_MINIMUM);  // the shortest period a timer has
}

// Releases the document and relay before the projects and the IDE, then runs the base teardown.
void ExplorerDocTest::TearDown() {
  doc.reset();
  relay.reset();
  golden.reset();
  scratch.reset();
  vbe.reset();
  ExplorerTest::TearDown();
}

void ExplorerDocTest::OpenTestProjects() {
  const std::filesystem::path folder = dir.path() / "Golden";
  std::filesystem::create_directories(folder);
  // The trailing numbers mark code lines counted after the attribute header; the outline keys end
  // in them, for example "3" for Property Let Value.
  const std::pair<const char*, std::string> files[] = {
      {"Module1.bas",
       "Attribute VB_Name = \"Module1\"\r\n"
       "Option Explicit\r\n"
       "Private mValue As Long\r\n"
       "Public Property Let Value(ByVal v As Long)\r\n"  // 3
       "    mValue = v\r\n"
       "End Property\r\n"
       "Public Property Get Value() As Long\r\n"  // 6
       "    Value = mValue\r\n"
       "End Property\r\n"
       "Public Sub Run()\r\n"  // 9
       "    Value = 1\r\n"
       "End Sub\r\n"},
      {"Class1.cls",
       "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
       "Attribute VB_Name = \"Class1\"\r\n" +
           std::string(kAttributes) + "Public Function Area() As Double\r\nEnd Function\r\n"},
      {"Form1.frm", Designer("VB.Form", "Form1", kButton) + "Option Explicit\r\n"
                                                            "Private Sub Command1_Click()\r\n"  // 2
                                                            "    Helper\r\n"
                                                            "End Sub\r\n"
                                                            "Private Sub Helper()\r\n"  // 5
                                                            "End Sub\r\n"},
      {"MDIForm1.frm", Designer("VB.MDIForm", "MDIForm1")},
      {"UserControl1.ctl", Designer("VB.UserControl", "UserControl1")},
      {"PropertyPage1.pag", Designer("VB.PropertyPage", "PropertyPage1")},
      {"UserDocument1.dob", Designer("VB.UserDocument", "UserDocument1")},
      {"Designer1.dsr", Designer("{C0E45035-5775-11D0-B388-00A0C9055D8E}", "Designer1")},
  };
  for (const auto& [name, text] : files)
    WriteFileBytes(folder / name, text);
  // The resource file that the project's ResFile32 entry names.
  WriteFileBytes(folder / "App.RES", std::string(32, '\0'));
  WriteFileBytes(folder / "Golden.vbp",
                 "Type=Exe\r\n"
                 "Form=Form1.frm\r\n"
                 "Module=Module1; Module1.bas\r\n"
                 "Class=Class1; Class1.cls\r\n"
                 "Form=MDIForm1.frm\r\n"
                 "UserControl=UserControl1.ctl\r\n"
                 "PropertyPage=PropertyPage1.pag\r\n"
                 "UserDocument=UserDocument1.dob\r\n"
                 "Designer=Designer1.dsr\r\n"
                 "ResFile32=\"App.RES\"\r\n"
                 "Name=\"Golden\"\r\n");
  // A failed ASSERT returns from this method, so the remaining setup is skipped.
  golden = vbe->OpenProject(folder / "Golden.vbp");
  ASSERT_TRUE(golden);
  ASSERT_TRUE(golden->LoadErrors().empty());
  // Kept because Golden's outline keys include its full file name.
  goldenFile = golden->FileName();
  scratch = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  scratch->SetName("Scratch");
  auto tools = scratch->VBComponents()->Add(vbide::vbext_ct_StdModule);
  tools->SetName("Tools");
  tools->CodeModule()->InsertLines(1, "Sub Go()\r\nEnd Sub");
  vbe->SetActiveVBProject(golden);
  vbe->SetSelectedVBComponent(golden->VBComponents()->Item("Module1"));
}

// Sets the global open flag before the document's Show, in the same order as the shell.
void ExplorerDocTest::Show() {
  mGlobals::ProjectExplorerOpen(true);
  doc->UserDocument_Show();
}

// Reads every row, hidden ones included. The key comes from the cell data as text and the code
// from RowData through CLng.
std::vector<OutlineRow> OutlineOf(const udProjectExplorer& doc) {
  std::vector<OutlineRow> rows;
  const forms::OutlineGrid& g = doc.fgTree;
  for (int32_t r = 0; r < g.Rows(); ++r)
    rows.push_back({g.TextMatrix(r, 0), g.RowOutlineLevel(r), g.CellPicture(r, 0),
                    g.CellFontBold(r, 0), vb::TextOf(g.CellData(r, 0)), vb::CLng(g.RowData(r))});
  return rows;
}

std::vector<OutlineRow> ExplorerDocTest::Outline() const {
  return OutlineOf(*doc);
}

std::vector<std::string> ExplorerDocTest::VisibleTexts() const {
  std::vector<std::string> out;
  for (int32_t r = 0; r < doc->fgTree.Rows(); ++r)
    if (doc->fgTree.RowIsVisible(r)) out.push_back(doc->fgTree.TextMatrix(r, 0));
  return out;
}

// Returns the first match, so a text that both projects show, such as "Modules", gives Golden's
// row.
int32_t ExplorerDocTest::RowOf(const std::string& text) const {
  for (int32_t r = 0; r < doc->fgTree.Rows(); ++r)
    if (doc->fgTree.TextMatrix(r, 0) == text) return r;
  return -1;
}

// Looks the component up in the active project, not in Golden by name. A zero-width selection at
// column 1 puts the caret on the line, and the pane is made active only after that.
void ExplorerDocTest::CaretAt(const std::string& component, int32_t line) {
  auto c = vbe->ActiveVBProject()->VBComponents()->Item(component);
  vbe->SetSelectedVBComponent(c);
  auto pane = c->CodeModule()->CodePane();
  pane->SetSelection(line, 1, line, 1);
  vbe->SetActiveCodePane(pane);
}

}  // namespace zazav::test
