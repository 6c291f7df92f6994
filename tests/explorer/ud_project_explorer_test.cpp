// The explorer document: its outline of the model, the progress panel, the window's life and its
// filter buttons, the Tree handler and the selection it makes.

#include "explorer/ud_project_explorer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "common/help_topics.h"
#include "explorer/registration.h"
#include "forms_mouse.h"
#include "platform/forms/pictures.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "resources/res_file.h"
#include "runtime/app_settings.h"
#include "ud_project_explorer_fixture.h"

namespace zazav::test {
namespace {

constexpr const char* kSettings = "Settings\\Nerlix\\frmSettings";

enum Shown { kAlways, kCtl, kMethod, kProperty };

struct GoldenRow {
  OutlineRow row;
  Shown shownBy;
  // The model entry the row stands for: component name, and procedure name and kind.
  const char* component;
  const char* procedure;
  int kind;
};

std::vector<GoldenRow> Golden(const std::string& goldenFile) {
  const std::string g = "Golden\r\n" + goldenFile;
  const std::string s = "Scratch\r\n";
  const auto c = [](const std::string& p, const std::string& name) { return p + "\r\n" + name; };
  return {
      {{"Golden[Golden.vbp]", 0, 133, true, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"ActiveX Designers", 1, 135, false, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"Designer1", 2, 113, false, c(g, "Designer1"), 1}, kAlways, "Designer1", nullptr, 0},
      {{"Class Modules", 1, 135, false, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"Class1", 2, 114, false, c(g, "Class1"), 0}, kAlways, "Class1", nullptr, 0},
      {{"Area [Proc]", 3, 123, false, c(c(g, "Class1"), "1"), 0}, kMethod, "Class1", "Area", 0},
      {{"Forms", 1, 135, false, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"Form1", 2, 112, false, c(g, "Form1"), 1}, kAlways, "Form1", nullptr, 0},
      {{"Command1_Click [Ctl]", 3, 129, false, c(c(g, "Form1"), "2"), 1},
       kCtl,
       "Form1",
       "Command1_Click",
       99},
      {{"Helper [Proc]", 3, 123, false, c(c(g, "Form1"), "5"), 1}, kMethod, "Form1", "Helper", 0},
      {{"Modules", 1, 135, false, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"Module1", 2, 115, false, c(g, "Module1"), 0}, kAlways, "Module1", nullptr, 0},
      {{"Value [Let]", 3, 121, false, c(c(g, "Module1"), "3"), 0},
       kProperty,
       "Module1",
       "Value",
       1},
      {{"Value [Get]", 3, 122, false, c(c(g, "Module1"), "6"), 0},
       kProperty,
       "Module1",
       "Value",
       3},
      {{"Run [Proc]", 3, 123, false, c(c(g, "Module1"), "9"), 0}, kMethod, "Module1", "Run", 0},
      {{"User Controls", 1, 135, false, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"UserControl1", 2, 116, false, c(g, "UserControl1"), 1},
       kAlways,
       "UserControl1",
       nullptr,
       0},
      {{"Form MDI", 1, 135, false, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"MDIForm1", 2, 117, false, c(g, "MDIForm1"), 1}, kAlways, "MDIForm1", nullptr, 0},
      {{"Property Pages", 1, 135, false, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"PropertyPage1", 2, 119, false, c(g, "PropertyPage1"), 1},
       kAlways,
       "PropertyPage1",
       nullptr,
       0},
      {{"User Documents", 1, 135, false, g, 2}, kAlways, nullptr, nullptr, 0},
      {{"UserDocument1", 2, 118, false, c(g, "UserDocument1"), 1},
       kAlways,
       "UserDocument1",
       nullptr,
       0},
      {{"Scratch", 0, 133, true, s, 2}, kAlways, nullptr, nullptr, 0},
      {{"Modules", 1, 135, false, s, 2}, kAlways, nullptr, nullptr, 0},
      {{"Tools", 2, 115, false, c(s, "Tools"), 0}, kAlways, "Tools", nullptr, 0},
      {{"Go [Proc]", 3, 123, false, c(c(s, "Tools"), "1"), 0}, kMethod, "Tools", "Go", 0},
  };
}

// The model's Row of a component or of one kind of a procedure, looked up without creating.
int32_t ModelRow(const cProjecteses& model, const std::string& component, const char* procedure,
                 int kind) {
  int32_t row = -1;
  model.ForEach([&](const std::shared_ptr<cProjectes>& p) {
    p->ForEach([&](const std::shared_ptr<cTypeComponentes>& t) {
      auto c = t->Find(component);
      if (!c) return;
      if (!procedure) {
        row = c->Row();
        return;
      }
      auto n = c->Find(procedure);
      auto k = n ? n->Find(kind) : nullptr;
      if (k) row = k->Row();
    });
  });
  return row;
}

// The outline of the test projects under each of the eight filter states: every row's text,
// level, picture, bold, key and row code, and the row written back into the model.
TEST_F(ExplorerDocTest, GoldenOutlineUnderEveryFilterState) {
  OpenTestProjects();
  Show();
  const std::vector<GoldenRow> golden = Golden(goldenFile);
  for (int state = 0; state < 8; ++state) {
    const bool ctl = state & 1, method = state & 2, property = state & 4;
    SCOPED_TRACE("ctl " + std::to_string(ctl) + " method " + std::to_string(method) + " property " +
                 std::to_string(property));
    doc->btnCtl.SetValue(ctl);
    doc->btnMethod.SetValue(method);
    doc->btnProperty.SetValue(property);
    doc->LoadTree();
    std::vector<OutlineRow> expected;
    std::vector<const GoldenRow*> shown;
    for (const GoldenRow& g : golden) {
      const bool on = g.shownBy == kAlways || (g.shownBy == kCtl && ctl) ||
                      (g.shownBy == kMethod && method) || (g.shownBy == kProperty && property);
      if (!on) continue;
      expected.push_back(g.row);
      shown.push_back(&g);
    }
    EXPECT_EQ(Outline(), expected);
    for (size_t r = 0; r < shown.size(); ++r) {
      if (!shown[r]->component) continue;
      SCOPED_TRACE(shown[r]->row.text);
      EXPECT_EQ(
          ModelRow(*doc->Projects(), shown[r]->component, shown[r]->procedure, shown[r]->kind),
          static_cast<int32_t>(r));
    }
    // Projects and folders show; everything beneath the folders is hidden.
    for (int32_t r = 0; r < doc->fgTree.Rows(); ++r)
      EXPECT_EQ(doc->fgTree.RowIsVisible(r), doc->fgTree.RowOutlineLevel(r) <= 1) << r;
    EXPECT_FALSE(doc->btmObject.Enabled());
    EXPECT_FALSE(doc->ViewObject());
  }
}

// The document in a dock of the IDE, shown at the given size in pixels; the document's window
// leaves the dock before the dock goes.
struct Docked {
  Docked(udProjectExplorer& doc, int width, int height) : window(doc.Window()) {
    auto* layout = new QVBoxLayout(&dock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(doc.Widget());
    dock.resize(width, height);
    dock.show();
  }
  ~Docked() { window->setParent(nullptr); }
  QWidget dock;
  QWidget* window;
};

// A press on a name selects its row at every level; only the drawn mark opens or closes a node,
// and a component without procedure rows neither closes nor changes its picture.
TEST_F(ExplorerDocTest, PressesAtTheDrawnPlacesSelectOrToggle) {
  OpenTestProjects();
  const Docked docked(*doc, 320, 700);
  Show();
  auto& g = doc->fgTree;
  const int32_t folder = RowOf("Forms"), form1 = RowOf("Form1");
  PressNodeMark(g, folder);
  EXPECT_EQ(g.IsCollapsed(folder), forms::flexOutlineExpanded);
  EXPECT_EQ(g.CellPicture(folder, 0), 135);
  ASSERT_TRUE(g.RowIsVisible(form1));
  PressName(g, form1);
  EXPECT_EQ(g.Row(), form1);
  EXPECT_EQ(g.IsCollapsed(form1), forms::flexOutlineCollapsed);
  PressNodeMark(g, form1);
  EXPECT_TRUE(g.RowIsVisible(RowOf("Command1_Click [Ctl]")));
  EXPECT_EQ(g.CellPicture(form1, 0), 112);
  PressNodeMark(g, folder);
  EXPECT_EQ(g.CellPicture(folder, 0), 124);
  EXPECT_FALSE(g.RowIsVisible(form1));
  const int32_t designers = RowOf("ActiveX Designers"), designer1 = RowOf("Designer1");
  PressNodeMark(g, designers);
  PressNodeMark(g, designer1);
  EXPECT_EQ(g.Row(), designer1);
  EXPECT_EQ(g.IsCollapsed(designer1), forms::flexOutlineExpanded);
  EXPECT_EQ(g.CellPicture(designer1, 0), 113);
}

// A picture of the explorer with the pictures the add-in draws: the outline open to the
// procedures, one folder closed by its mark.
TEST_F(ExplorerDocTest, AScreenshotOfTheOutline) {
  forms::SetPictureProvider(ResControlPicture);
  OpenTestProjects();
  Docked docked(*doc, 320, 640);
  Show();
  doc->fgTree.Outline(100);
  PressNodeMark(doc->fgTree, RowOf("User Controls"));
  const auto dir = BuildDir() / "screenshots";
  std::filesystem::create_directories(dir);
  QApplication::processEvents();  // the grid draws what it holds
  const QPixmap shot = docked.dock.grab();
  forms::SetPictureProvider(nullptr);
  EXPECT_TRUE(shot.save(QString::fromStdString((dir / "explorer_outline.png").string())));
}

// A kind the filters leave out keeps the row of the last load that listed it.
TEST_F(ExplorerDocTest, AKindLeftOutKeepsItsRow) {
  OpenTestProjects();
  Show();
  const int32_t run = RowOf("Run [Proc]");
  ASSERT_GT(run, 0);
  doc->btnMethod.SetValue(false);
  doc->LoadTree();
  EXPECT_EQ(RowOf("Run [Proc]"), -1);
  EXPECT_EQ(ModelRow(*doc->Projects(), "Module1", "Run", 0), run);
}

TEST_F(ExplorerDocTest, AProtectedProjectIsOneBoldRowWithTheKey) {
  OpenTestProjects();
  scratch->SetProtection(vbide::vbext_pp_locked);
  Show();
  const int32_t row = RowOf("Scratch");
  ASSERT_GE(row, 0);
  EXPECT_EQ(Outline()[static_cast<size_t>(row)],
            (OutlineRow{"Scratch", 0, 126, true, "Scratch\r\n", 2}));
  EXPECT_EQ(row, doc->fgTree.Rows() - 1);  // nothing beneath it
}

TEST_F(ExplorerDocTest, AnEmptyModelGivesAnEmptyOutline) {
  Show();
  EXPECT_EQ(doc->fgTree.Rows(), 0);
  EXPECT_EQ(doc->fgTree.OutlineBar(), 4);
  EXPECT_TRUE(doc->fgTree.Redraw());
}

TEST_F(ExplorerDocTest, ProgressShowsTheWholePercentOfTheCount) {
  struct Case {
    int32_t count, n;
    int16_t percent;
  } cases[] = {{3, 1, 33}, {3, 2, 66}, {3, 3, 100}, {0, 1, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.n));
    doc->C1ElaProgressBar.SetFloodPercent(-1);
    doc->PRBCount(c.count);
    doc->PRBsi(c.n);
    EXPECT_EQ(doc->PRBsi(), c.n);
    EXPECT_EQ(doc->C1ElaProgressBar.FloodPercent(), c.percent);
  }
}

TEST_F(ExplorerDocTest, SaveAndRestoreCollapsedStatesOnlyForTheSameRows) {
  OpenTestProjects();
  Show();
  doc->RestoreCollapsedExpanded();  // before any save: nothing
  const int32_t forms = RowOf("Forms");
  doc->fgTree.SetIsCollapsed(forms, forms::flexOutlineExpanded);
  doc->SaveCollapsedExpanded();
  doc->LoadTree();
  EXPECT_EQ(doc->fgTree.IsCollapsed(forms), forms::flexOutlineCollapsed);
  doc->RestoreCollapsedExpanded();
  EXPECT_EQ(doc->fgTree.IsCollapsed(forms), forms::flexOutlineExpanded);
  // With a row fewer the stored states no longer fit.
  doc->SaveCollapsedExpanded();
  doc->btnMethod.SetValue(false);
  doc->LoadTree();
  const int32_t formsNow = RowOf("Forms");
  doc->RestoreCollapsedExpanded();
  EXPECT_EQ(doc->fgTree.IsCollapsed(formsNow), forms::flexOutlineCollapsed);
}

// ---- the window's life ----

TEST_F(ExplorerDocTest, FiltersComeFromTheRegistryAndAreSavedOnClick) {
  struct Case {
    const char* stored;  // nullptr: no value
    bool pressed;
  } cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"yes", false}};  // none first
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    if (c.stored) gAppSettings->SaveSetting(kSettings, "btmMethod", std::string(c.stored));
    udProjectExplorer fresh;
    fresh.UserDocument_Initialize();
    EXPECT_EQ(fresh.btnMethod.Value(), c.pressed);
    EXPECT_TRUE(fresh.btnCtl.Value());
    EXPECT_TRUE(fresh.btnProperty.Value());
  }
  OpenTestProjects();
  Show();
  const std::vector<OutlineRow> first = Outline();
  doc->btnMethod.UserClick();
  EXPECT_FALSE(doc->btnMethod.Value());
  EXPECT_EQ(vb::TextOf(gAppSettings->GetSetting(kSettings, "btmMethod", std::string())), "0");
  EXPECT_EQ(RowOf("Run [Proc]"), -1);
  doc->btnMethod.UserClick();
  EXPECT_EQ(vb::TextOf(gAppSettings->GetSetting(kSettings, "btmMethod", std::string())), "1");
  EXPECT_EQ(Outline(), first);
  EXPECT_TRUE(doc->btnRefresh.Enabled());
}

TEST_F(ExplorerDocTest, HideDropsTheModelAndShowRebuildsIt) {
  OpenTestProjects();
  Show();
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  doc->UserDocument_Hide();
  EXPECT_FALSE(doc->Projects());
  EXPECT_EQ(Flags(*relay), "0 0 0 0");
  EXPECT_FALSE(mGlobals::ProjectExplorerOpen());
  // A change made while hidden shows at the next Show.
  auto added = golden->VBComponents()->Add(vbide::vbext_ct_StdModule);
  added->SetName("Added");
  Show();
  EXPECT_GE(RowOf("Added"), 0);
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
}

// The tool window's visibility drives Show and Hide, the dock's close box included.
TEST_F(ExplorerDocTest, TheToolWindowsVisibilityRunsShowAndHide) {
  OpenTestProjects();
  zazav::explorer::Register();
  const int32_t windows = vbe->Windows()->Count();
  std::shared_ptr<vb::Object> object;
  auto window = vbe->Windows()->CreateToolWindow(nullptr, kExplorerProgId,
                                                 "ZazavUV6 Project Explorer", "{GUID}", object);
  auto* explorer = dynamic_cast<udProjectExplorer*>(object.get());
  ASSERT_NE(explorer, nullptr);
  explorer->VBInstance(vbe);
  window->SetVisible(true);
  EXPECT_TRUE(explorer->Projects());
  EXPECT_GT(explorer->fgTree.Rows(), 0);
  window->Close();  // the dock's close box
  EXPECT_FALSE(explorer->Projects());
  window->Destroy();
  EXPECT_EQ(vbe->Windows()->Count(), windows);
  vbide::Windows::UnregisterToolWindowClass(kExplorerProgId);
}

// Docked, the window takes the size of its dock: the grid fills the height below the progress
// panel and, like the button rows and the panel, the width, as the dock grows and shrinks.
TEST_F(ExplorerDocTest, TheLayoutFollowsTheDocksSize) {
  OpenTestProjects();
  QWidget dock;
  auto* layout = new QVBoxLayout(&dock);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(doc->Widget());
  // The document's window belongs to the document: it leaves the dock before the dock goes.
  struct Undock {
    QWidget* w;
    ~Undock() { w->setParent(nullptr); }
  } undock{doc->Window()};
  dock.show();
  Show();
  const struct {
    int width, height;  // pixels
  } sizes[] = {{300, 700}, {520, 900}, {240, 400}, {300, 700}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    dock.resize(size.width, size.height);
    QApplication::processEvents();
    ASSERT_EQ(doc->Window()->size(), QSize(size.width, size.height));
    const int32_t width = forms::PixelsToTwips(size.width);
    const int32_t height = forms::PixelsToTwips(size.height);
    EXPECT_EQ(static_cast<int32_t>(doc->ScaleWidth()), width);
    EXPECT_EQ(static_cast<int32_t>(doc->ScaleHeight()), height);
    // One pixel is the most that converting twips to pixels and back may move an edge.
    const int32_t px = forms::PixelsToTwips(1);
    EXPECT_EQ(doc->fgTree.Top(), 975);
    EXPECT_NEAR(doc->fgTree.Left(), 60, px);
    EXPECT_NEAR(doc->fgTree.Height(), height - 975 - 60, px);
    EXPECT_NEAR(doc->fgTree.Width(), width - 120, px);
    for (forms::Control* c : {static_cast<forms::Control*>(&doc->C1ElasticObjCode),
                              static_cast<forms::Control*>(&doc->elaButtons),
                              static_cast<forms::Control*>(&doc->C1ElaProgressBar)}) {
      EXPECT_NEAR(c->Width(), width - 120, px) << c->Name();
    }
    // The grid's widget is where the control says.
    EXPECT_EQ(doc->fgTree.Widget()->geometry().bottom() + 1,
              size.height - forms::TwipsToPixels(60));
  }
}

// A Hide inside the build's yield ends the build; the outline of the Show stays empty and a Show
// afterwards builds it whole.
TEST_F(ExplorerDocTest, AHideDuringABuild) {
  OpenTestProjects();
  // Due at once: it fires at the build's first yield.
  AtNextYield([this] { doc->UserDocument_Hide(); });
  Show();
  EXPECT_FALSE(doc->Projects());
  EXPECT_EQ(doc->fgTree.Rows(), 0);
  EXPECT_TRUE(MsgBoxes().empty());
  Show();
  EXPECT_EQ(Outline().size(), Golden(goldenFile).size());
}

// A Tree event inside the build's yield is held until the build and its load are done; it then
// re-arms the relay and selects as usual.
TEST_F(ExplorerDocTest, ATreeEventDuringABuildIsHeldUntilItEnds) {
  OpenTestProjects();
  CaretAt("Module1", 7);  // inside Property Get Value
  std::vector<int32_t> rowsSeen;
  AtNextYield([this, &rowsSeen] {
    SetFlags(*relay, "0 1 1 0");
    doc->cTreeVBA_Tree(2, 1);
    rowsSeen.push_back(doc->fgTree.Rows());
  });
  Show();
  EXPECT_EQ(rowsSeen, std::vector<int32_t>{0});  // nothing was loaded twice meanwhile
  EXPECT_EQ(Flags(*relay), "1 1 1 1");
  EXPECT_EQ(doc->fgTree.TextMatrix(doc->fgTree.Row(), 0), "Value [Get]");
  EXPECT_EQ(Outline().size(), Golden(goldenFile).size());
}

// ---- the Tree handler ----

struct HandlerCase {
  const char* name;
  int typeEvent;
  const char* state;  // hidden, navigating, no-project, no-component, changed, unchanged
  const char* flagsAfter;
  bool reloaded;
  const char* selected;  // the current row's text afterwards
};

TEST_F(ExplorerDocTest, HandlerTable) {
  const HandlerCase cases[] = {
      {"project refresh while hidden", 0, "hidden", "0 0 0 0", false, "Helper [Proc]"},
      {"code refresh while hidden", 2, "hidden", "0 0 0 0", false, "Helper [Proc]"},
      {"project refresh while navigating", 0, "navigating", "1 1 1 1", false, "Helper [Proc]"},
      {"code refresh while navigating", 2, "navigating", "1 1 1 1", false, "Helper [Proc]"},
      {"project refresh, no active project", 0, "no-project", "1 1 1 1", true,
       "Golden[Golden.vbp]"},
      {"project refresh, no selected component", 0, "no-component", "1 1 1 1", true,
       "Golden[Golden.vbp]"},
      {"project refresh after a change", 0, "changed", "1 1 1 1", true, "Module1"},
      {"project refresh, nothing changed", 0, "unchanged", "1 1 1 1", true, "Module1"},
      {"component refresh after a change", 1, "changed", "1 1 1 1", true, "Module1"},
      {"component refresh, nothing changed", 1, "unchanged", "1 1 1 1", false, "Module1"},
      {"code refresh after a change", 2, "changed", "1 1 1 1", true, "Value [Let]"},
      {"code refresh, nothing changed", 2, "unchanged", "1 1 1 1", true, "Value [Let]"},
      {"an unknown kind of refresh", 3, "unchanged", "0 0 0 0", false, "Helper [Proc]"},
  };
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    OpenTestProjects();
    Show();
    const std::string state = c.state;
    CaretAt("Module1", 4);  // inside Property Let Value
    doc->fgTree.SetRow(RowOf("Helper [Proc]"));
    if (state == "hidden") doc->UserDocument_Hide();
    if (state == "no-project") vbe->SetActiveVBProject(nullptr);
    if (state == "no-component") vbe->SetSelectedVBComponent(nullptr);
    if (state == "changed") golden->VBComponents()->Add(vbide::vbext_ct_StdModule)->SetName("New1");
    // The gate cleared RunEvents and the kind's flag before the timer that raised the event.
    const char* cleared[] = {"0 0 1 1", "0 1 0 1", "0 1 1 0", "0 0 0 0"};
    if (state != "hidden") SetFlags(*relay, cleared[c.typeEvent]);
    doc->fgTree.SetRowData(0, std::string("marker"));  // a reload writes every row again
    const int32_t typeObj = c.typeEvent == 2 ? 1 : 2;
    if (state == "navigating") {
      // The event arrives while a double-click moves the IDE to the procedure.
      AtNextYield([&] { doc->cTreeVBA_Tree(c.typeEvent, typeObj); });
      doc->fgTree.SetRow(RowOf("Helper [Proc]"));
      doc->fgTree_DblClick();
    } else {
      doc->cTreeVBA_Tree(c.typeEvent, typeObj);
    }
    EXPECT_EQ(Flags(*relay), c.flagsAfter);
    EXPECT_EQ(vb::TextOf(doc->fgTree.RowData(0)) != "marker", c.reloaded);
    const int32_t row = doc->fgTree.Row();
    EXPECT_EQ(row >= 0 && row < doc->fgTree.Rows() ? doc->fgTree.TextMatrix(row, 0) : "",
              std::string(c.selected));
    // View Object follows the current row; View Code is left alone.
    if (c.reloaded) {
      EXPECT_EQ(doc->btmObject.Enabled(), vb::CLng(doc->fgTree.RowData(row)) == 1);
    }
    EXPECT_TRUE(MsgBoxes().empty());
  }
}

}  // namespace
}  // namespace zazav::test
