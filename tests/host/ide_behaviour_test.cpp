// The host behaving as the IDE where the add-in's tools depend on it, offscreen, through the
// person seam and the manual clock: the active pane follows the person, the project window
// follows the object model, no work is lost, and code windows live and die below the MDI client.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "host/code_editor.h"
#include "host/code_window.h"
#include "host/designer_view.h"
#include "host/host_window.h"
#include "host/project_window.h"
#include "host_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/panels.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/path.h"
#include "platform/vb/user_folder.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test::ExampleCopy;
using test::FilesBelow;

class HostIde : public test::HostFixture {
 protected:
  // A left click into the text of a code window, as the person makes it.
  static void ClickInto(CodeEditor* editor) {
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
    QApplication::processEvents();
  }

  // The rows below a row, as their texts.
  static std::vector<std::string> Children(const QTreeWidgetItem* row) {
    std::vector<std::string> out;
    for (int i = 0; i < row->childCount(); ++i)
      out.push_back(forms::FromQt(row->child(i)->text(0)));
    return out;
  }
};

TEST_F(HostIde, TheActivePaneWindowAndComponentFollowThePersonAndAClosedWindow) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  window.show();
  QApplication::setActiveWindow(&window);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &window);
  auto main = Component("mMain");
  auto strings = Component("mStrings");
  CodeEditor* first = window.OpenCode(main);
  CodeEditor* second = window.OpenCode(strings);
  ASSERT_TRUE(first && second);
  auto firstPane = main->CodeModule()->CodePane();
  auto secondPane = strings->CodeModule()->CodePane();
  EXPECT_EQ(CodeWindowsUnderMdiClient(), 2);

  // The MDI client hears a code window go (a hook detaches there).
  std::vector<int32_t> destroyed;
  const int32_t proc = win::RegisterWndProc(
      [&](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
        if (msg == win::WM_PARENTNOTIFY && win::LoWordOf(w) == win::WM_DESTROY)
          destroyed.push_back(l);
        return 0;
      });
  win::SetWindowLongA(vbe->MdiClientHWnd(), win::GWL_WNDPROC, proc);

  struct Step {
    const char* what;
    std::function<void()> act;
    std::shared_ptr<vbide::CodePane> pane;
    std::shared_ptr<vbide::VBComponent> component;
  };
  const std::shared_ptr<vbide::Window> secondWindow = secondPane->Window();
  const int32_t secondHwnd = secondWindow->HWnd();
  const Step steps[] = {
      {"click into the first", [&] { ClickInto(first); }, firstPane, main},
      {"click into the second", [&] { ClickInto(second); }, secondPane, strings},
      {"click into the first again", [&] { ClickInto(first); }, firstPane, main},
      {"click into the second again", [&] { ClickInto(second); }, secondPane, strings},
      {"close the second", [&] { window.SubWindowOf(secondWindow)->close(); }, firstPane, main},
  };
  for (const auto& step : steps) {
    step.act();
    window.SyncWithModel();
    EXPECT_EQ(vbe->ActiveCodePane(), step.pane) << step.what;
    EXPECT_EQ(vbe->ActiveWindow(), step.pane->Window()) << step.what;
    EXPECT_EQ(vbe->SelectedVBComponent(), step.component) << step.what;
    EXPECT_EQ(window.Mdi()->activeSubWindow(), window.SubWindowOf(step.pane->Window()))
        << step.what;
    // The project window shows the selected component.
    EXPECT_EQ(window.ProjectTree()->currentItem(),
              window.ProjectTree()->RowOf(step.component.get()))
        << step.what;
  }
  EXPECT_EQ(CodeWindowsUnderMdiClient(), 1);
  EXPECT_EQ(destroyed, std::vector<int32_t>{secondHwnd});
  EXPECT_TRUE(secondWindow->Closed());
  EXPECT_EQ(window.Mdi()->subWindowList().size(), 1);
  // Opening it again makes a new window below the MDI client.
  ASSERT_TRUE(window.OpenCode(strings));
  EXPECT_EQ(CodeWindowsUnderMdiClient(), 2);
  EXPECT_EQ(vbe->ActiveCodePane(), secondPane);
  win::ReleaseWndProc(proc);
}

TEST(ProjectWindowRows, AComponentShowsItsOwnFileOnly) {
  zazav::test::TempDir work;
  const fs::path folder = work.path() / "TempVB6";
  fs::create_directories(folder);
  zazav::test::WriteFileBytes(folder / "mStrings1.BAS", "Attribute VB_Name = \"mStrings1\"\r\n");
  auto vbe = vbide::VBE::Create();
  auto p = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  auto added = p->VBComponents()->Add(vbide::vbext_ct_StdModule);
  EXPECT_EQ(ProjectWindow::RowText(*added), "Module1 *");  // never saved: no file yet
  auto imported = p->VBComponents()->Import((folder / "mStrings1.BAS").string());
  EXPECT_EQ(ProjectWindow::RowText(*imported), "mStrings1 (mStrings1.BAS) *");
  fs::remove_all(folder);  // an Insert Snippet's work folder, gone once the import is done
  EXPECT_EQ(ProjectWindow::RowText(*imported), "mStrings1 *");  // no file of its own any more
}

TEST_F(HostIde, SelectingARowSelectsItsComponent) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  ProjectWindow* tree = window.ProjectTree();
  auto items = Component("CItems");
  tree->setCurrentItem(tree->RowOf(items.get()));
  EXPECT_EQ(vbe->SelectedVBComponent(), items);
  // A project or folder row selects no component.
  tree->setCurrentItem(tree->RowOf(vbe->ActiveVBProject().get()));
  EXPECT_FALSE(vbe->SelectedVBComponent());
  // The model's selection shows in the window.
  vbe->SetSelectedVBComponent(Component("ucLed"));
  EXPECT_EQ(tree->currentItem(), tree->RowOf(Component("ucLed").get()));
}

// The Project window's View Code and View Object follow the row the person picks by the rule of
// the IDE's View commands: Object is greyed for a module and a class, and for a form or a user
// control it opens the designer.
TEST_F(HostIde, TheProjectWindowsViewButtonsFollowTheSelectedRow) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  window.show();
  window.SyncWithModel();
  ProjectWindow* tree = window.ProjectTree();
  auto* buttons = window.findChild<QToolBar*>("ProjectButtons");
  ASSERT_TRUE(buttons);
  QAction* viewCode = ActionOf(buttons, "View Code");
  QAction* viewObject = ActionOf(buttons, "View Object");
  ASSERT_TRUE(viewCode && viewObject);
  QToolBar* standard = window.ToolBarOf("Standard");
  ASSERT_TRUE(standard);

  const struct {
    const char* component;  // none: the project's row
    bool code, object;
  } rows[] = {
      {"mMain", true, false}, {"frmMain", true, true}, {"CItem", true, false},
      {"ucLed", true, true},  {nullptr, false, false}, {"mStrings", true, false},
  };
  for (const auto& row : rows) {
    const std::string what = row.component ? row.component : "the project";
    tree->setCurrentItem(row.component ? tree->RowOf(Component(row.component).get())
                                       : tree->RowOf(vbe->ActiveVBProject().get()));
    EXPECT_EQ(viewCode->isEnabled(), row.code) << what;
    EXPECT_EQ(viewObject->isEnabled(), row.object) << what;
    // The Standard bar's buttons say the same.
    window.SyncWithModel();
    EXPECT_EQ(ActionOf(standard, "View Code")->isEnabled(), row.code) << what;
    EXPECT_EQ(ActionOf(standard, "View Object")->isEnabled(), row.object) << what;
  }

  // For a form View Object opens its designer.
  auto form = Component("frmMain");
  tree->setCurrentItem(tree->RowOf(form.get()));
  ASSERT_TRUE(viewObject->isEnabled());
  viewObject->trigger();
  QApplication::processEvents();
  QMdiSubWindow* sub = window.SubWindowOf(form->Designer()->Window());
  ASSERT_TRUE(sub);
  EXPECT_TRUE(qobject_cast<DesignerView*>(sub->widget()));
  EXPECT_EQ(window.Mdi()->activeSubWindow(), sub);
  EXPECT_EQ(vbe->ActiveWindow(), form->Designer()->Window());
}

TEST_F(HostIde, TheProjectWindowGroupsByKindAndFollowsTheObjectModel) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  ProjectWindow* tree = window.ProjectTree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  const QTreeWidgetItem* project = tree->topLevelItem(0);
  EXPECT_EQ(forms::FromQt(project->text(0)), "Example (Example.vbp)");
  EXPECT_EQ(Children(project),
            (std::vector<std::string>{"Forms", "Modules", "Class Modules", "User Controls"}));
  EXPECT_EQ(Children(project->child(0)),
            (std::vector<std::string>{"frmAbout (frmAbout.frm)", "frmMain (frmMain.frm)"}));
  EXPECT_EQ(Children(project->child(1)),
            (std::vector<std::string>{"mMain (mMain.bas)", "mStrings (mStrings.bas)"}));
  EXPECT_EQ(Children(project->child(2)),
            (std::vector<std::string>{"CItem (CItem.cls)", "CItems (CItems.cls)"}));
  EXPECT_EQ(Children(project->child(3)), (std::vector<std::string>{"ucLed (ucLed.ctl)"}));

  // Through VBComponents, as an add-in does: each change shows at once, without a sync.
  auto components = vbe->ActiveVBProject()->VBComponents();
  auto added = components->Add(vbide::vbext_ct_ClassModule);
  QTreeWidgetItem* row = tree->RowOf(added.get());
  ASSERT_TRUE(row);
  EXPECT_EQ(forms::FromQt(row->parent()->text(0)), "Class Modules");
  EXPECT_EQ(Children(row->parent()),
            (std::vector<std::string>{"CItem (CItem.cls)", "CItems (CItems.cls)", "Class1 *"}));
  added->SetName("CAccount");
  EXPECT_EQ(Children(row->parent()),
            (std::vector<std::string>{"CAccount *", "CItem (CItem.cls)", "CItems (CItems.cls)"}));
  components->Remove(added);
  EXPECT_FALSE(tree->RowOf(added.get()));
  EXPECT_EQ(Children(project->child(2)),
            (std::vector<std::string>{"CItem (CItem.cls)", "CItems (CItems.cls)"}));

  // A kind the project had not got gets its folder in its place, and loses it with its last row.
  auto page = components->Add(vbide::vbext_ct_PropPage);
  EXPECT_EQ(Children(project), (std::vector<std::string>{"Forms", "Modules", "Class Modules",
                                                         "User Controls", "Property Pages"}));
  auto doc = components->Add(vbide::vbext_ct_DocObject);
  auto mdi = components->Add(vbide::vbext_ct_VBMDIForm);
  EXPECT_EQ(Children(project),
            (std::vector<std::string>{"Forms", "Modules", "Class Modules", "User Controls",
                                      "Property Pages", "User Documents"}));
  EXPECT_EQ(forms::FromQt(tree->RowOf(mdi.get())->parent()->text(0)), "Forms");
  components->Remove(page);
  components->Remove(doc);
  EXPECT_EQ(Children(project),
            (std::vector<std::string>{"Forms", "Modules", "Class Modules", "User Controls"}));

  // An import shows with its file name; a second project gets its own tree.
  fs::copy_file(ExampleCopy("other").parent_path() / "CItem.cls",
                zazav::test::TestHome() / "CPart.cls");
  std::string text = zazav::test::ReadFileBytes(zazav::test::TestHome() / "CPart.cls");
  text.replace(text.find("\"CItem\""), 7, "\"CPart\"");
  zazav::test::WriteFileBytes(zazav::test::TestHome() / "CPart.cls", text);
  auto imported = components->Import((zazav::test::TestHome() / "CPart.cls").string());
  EXPECT_EQ(forms::FromQt(tree->RowOf(imported.get())->text(0)), "CPart (CPart.cls) *");
  ASSERT_TRUE(window.AddProject(zazav::test::TestHome() / "other" / "Example.vbp", &error))
      << error;
  EXPECT_EQ(tree->topLevelItemCount(), 2);
}

// The data a drag of the row carries, as the view asks its model for it when the drag starts;
// nothing when the row gives none.
std::unique_ptr<QMimeData> DragOf(ProjectWindow* tree, const QTreeWidgetItem* row) {
  std::vector<int> path;
  for (const QTreeWidgetItem* r = row; r; r = r->parent())
    path.insert(path.begin(), r->parent()
                                  ? r->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(r))
                                  : tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(r)));
  QModelIndex index;
  for (int at : path)
    index = tree->model()->index(at, 0, index);
  return std::unique_ptr<QMimeData>(tree->model()->mimeData({index}));
}

TEST_F(HostIde, AComponentDraggedOutArrivesAsATmpFileWithItsCompanionBeside) {
  const fs::path source = ExampleCopy();
  std::vector<fs::path> folders;
  {
    HostWindow window(vbe);
    std::string error;
    ASSERT_TRUE(window.OpenProject(source, &error)) << error;
    ProjectWindow* tree = window.ProjectTree();
    EXPECT_EQ(tree->dragDropMode(), QAbstractItemView::DragOnly);
    const struct {
      const char* component;
      const char* head;       // what the file starts with
      const char* companion;  // the companion's name beside it, or nullptr
    } cases[] = {{"mMain", "Attribute VB_Name = \"mMain\"", nullptr},
                 {"CItem", "VERSION 1.0 CLASS\r\n", nullptr},
                 {"frmMain", "VERSION 5.00\r\nBegin VB.Form frmMain ", "frmMain.frx"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.component);
      auto data = DragOf(tree, tree->RowOf(Component(c.component).get()));
      ASSERT_TRUE(data);
      ASSERT_EQ(data->urls().size(), 1);
      ASSERT_TRUE(data->urls()[0].isLocalFile());
      const fs::path file = data->urls()[0].toLocalFile().toStdString();
      EXPECT_EQ(file.filename(), std::string(c.component) + ".tmp");
      // A private folder of its own for each drag, among the user's work folders.
      const fs::path folder = file.parent_path();
      EXPECT_EQ(folder.parent_path(), vb::PrivateWorkBase());
      EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
      EXPECT_EQ(std::count(folders.begin(), folders.end(), folder), 0);
      folders.push_back(folder);
      const std::string text = zazav::test::ReadFileBytes(file);
      EXPECT_EQ(text.rfind(c.head, 0), 0u) << text.substr(0, 60);
      EXPECT_NE(text.find("Attribute VB_Name = \"" + std::string(c.component) + "\""),
                std::string::npos);
      std::vector<std::string> beside;
      for (const auto& e : fs::directory_iterator(folder))
        beside.push_back(e.path().filename().string());
      std::sort(beside.begin(), beside.end());
      if (c.companion) {
        // The head names the companion that lies beside the file.
        EXPECT_NE(text.find("\"" + std::string(c.companion) + "\":0000"), std::string::npos);
        EXPECT_EQ(beside, (std::vector<std::string>{c.companion, file.filename().string()}));
        EXPECT_EQ(zazav::test::ReadFileBytes(folder / c.companion),
                  zazav::test::ReadFileBytes(source.parent_path() / c.companion));
      } else {
        EXPECT_EQ(beside, std::vector<std::string>{file.filename().string()});
      }
    }
    // Project and folder rows carry nothing.
    const QTreeWidgetItem* project = tree->RowOf(vbe->ActiveVBProject().get());
    EXPECT_FALSE(DragOf(tree, project));
    EXPECT_FALSE(DragOf(tree, project->child(0)));
    // The drag exported a copy: the project's own files are as they were.
    EXPECT_EQ(FilesBelow(source.parent_path()), FilesBelow(ExampleCopy("again").parent_path()));
  }
  for (const fs::path& folder : folders)
    EXPECT_FALSE(fs::exists(folder)) << folder;  // gone with the window
}

// A window with an outline grid that takes dropped files, as the Snippet Manager's does.
class frmDropTarget : public forms::Form {
 public:
  frmDropTarget() : Form("frmDropTarget") {
    fgTree.OLEDragDrop += [this](const std::vector<std::string>& files) {
      dropped = files;
      droppedOnRow = fgTree.MouseRow();
    };
  }
  forms::OutlineGrid fgTree{*this, "fgTree"};
  std::vector<std::string> dropped;
  int32_t droppedOnRow = -2;

 protected:
  void Design() override {
    SetClientSize(4800, 3000);
    fgTree.Move(0, 0, 4800, 3000);
  }
};

// A component dragged from the Project window and dropped on an outline grid. The drag offers a
// copy only, also with Shift held: a view told "moved" takes the dragged row away while the
// component stays in the project. The grid takes the drop as a copy and hands the file to its
// handler once Qt's drop is over, when the drag and its data are gone.
TEST_F(HostIde, ADraggedComponentDroppedOnAnOutlineGridArrivesAsItsFileAfterTheDrop) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  ProjectWindow* tree = window.ProjectTree();
  frmDropTarget target;
  target.Show(forms::vbModeless);
  target.fgTree.SetRows(3);
  QApplication::processEvents();
  auto* view = qobject_cast<QAbstractItemView*>(target.fgTree.Widget());
  ASSERT_TRUE(view);
  // Over the second row.
  const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
  // What the view's drag offers.
  const Qt::DropActions offered = tree->model()->supportedDragActions();
  for (const Qt::KeyboardModifiers keys :
       {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    SCOPED_TRACE(keys == Qt::ShiftModifier ? "Shift held" : "no key held");
    target.dropped.clear();
    target.droppedOnRow = -2;
    auto data = DragOf(tree, tree->RowOf(Component("mMain").get()));
    ASSERT_TRUE(data);
    const std::string file = vb::AnsiPath(data->urls()[0].toLocalFile().toStdString());
    QDragEnterEvent enter(at, offered, data.get(), Qt::LeftButton, keys);
    EXPECT_EQ(enter.proposedAction(), Qt::CopyAction);
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), offered, data.get(), Qt::LeftButton, keys);
    QApplication::sendEvent(view->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);  // the answer the drag gets
    EXPECT_TRUE(target.dropped.empty()) << "handled inside Qt's drop";
    data.reset();
    QApplication::processEvents();
    ASSERT_EQ(target.dropped.size(), 1u);
    EXPECT_EQ(target.dropped[0], file);
    EXPECT_EQ(fs::path(target.dropped[0]).filename(), "mMain.tmp");
    EXPECT_TRUE(fs::exists(target.dropped[0]));  // the export stays while the window does
    EXPECT_EQ(target.droppedOnRow, 1);           // the row under the pointer
  }
  target.Unload();
}

// A component dragged from the Project window onto a code window changes no code, and neither
// does a file dragged from elsewhere: the X11 drop offers their paths as text too, which the code
// window would take as a line of code. Dragged text is taken.
TEST_F(HostIde, ACodeWindowTakesDraggedTextButNoDraggedComponentOrFile) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  window.show();
  CodeEditor* editor = window.OpenCode(Component("mMain"));
  ASSERT_TRUE(editor);
  QApplication::processEvents();
  ProjectWindow* tree = window.ProjectTree();
  // As the X11 drop offers a drag of files: their paths as text besides the list of files.
  const auto withPathsAsText = [](std::unique_ptr<QMimeData> data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
      paths << url.toString();
    data->setText(paths.join('\n'));
    return data;
  };
  struct Case {
    const char* what;
    std::function<std::unique_ptr<QMimeData>()> data;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"a component from the Project window",
       [&] { return withPathsAsText(DragOf(tree, tree->RowOf(Component("mStrings").get()))); },
       false},
      {"a file from elsewhere",
       [&] {
         auto data = std::make_unique<QMimeData>();
         data->setUrls({QUrl::fromLocalFile("/tmp/Other.bas")});
         return withPathsAsText(std::move(data));
       },
       false},
      {"text",
       [] {
         auto data = std::make_unique<QMimeData>();
         data->setText("' dropped text");
         return data;
       },
       true},
  };
  auto module = Component("mMain")->CodeModule();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = module->Lines(1, module->CountOfLines());
    std::unique_ptr<QMimeData> data = c.data();
    ASSERT_TRUE(data);
    const QPoint at = editor->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
    EXPECT_EQ(drop.isAccepted(), c.taken);
    QApplication::processEvents();
    const std::string after = module->Lines(1, module->CountOfLines());
    if (c.taken)
      EXPECT_NE(after.find("' dropped text"), std::string::npos);
    else
      EXPECT_EQ(after, before);
  }
}

// The Snippet Manager is the one modeless tool window. It stays above the main window, which
// owns it: what decides that is its window, a tool window whose transient parent is the main
// window, kept so when the person clicks on the main window. A component dragged from the Project
// window and dropped on its outline becomes a record there.
TEST_F(HostIde, TheSnippetManagerStaysAboveTheMainWindowAndTakesADraggedComponent) {
  HostWindow window(vbe);
  StartWithAddin(window);
  window.show();
  window.SyncWithModel();
  QAction* open = ActionOf(window.ToolBarOf("ZazavUV6"), "Snippet Manager");
  ASSERT_TRUE(open);
  open->trigger();
  QApplication::processEvents();
  forms::Form* manager = forms::Form::ActiveForm();
  ASSERT_TRUE(manager);
  ASSERT_EQ(manager->Name(), "frmFragmentBuilder");
  QWidget* shown = manager->Window();
  const auto ownedAndShown = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isMinimized());
    EXPECT_TRUE(shown->isWindow());
    EXPECT_EQ(shown->windowType(), Qt::Tool);
    EXPECT_TRUE(shown->windowFlags() & Qt::WindowTitleHint);        // a title bar to move it by
    EXPECT_FALSE(shown->windowFlags() & Qt::WindowStaysOnTopHint);  // above its owner only
    ASSERT_TRUE(shown->windowHandle());
    ASSERT_TRUE(window.windowHandle());
    EXPECT_EQ(shown->windowHandle()->transientParent(), window.windowHandle());
  };
  ownedAndShown("shown");
  QTest::mouseClick(window.centralWidget(), Qt::LeftButton);
  window.activateWindow();
  QApplication::processEvents();
  ownedAndShown("after a click on the main window");
  // While it is open the add-in's commands stay grey.
  window.SyncWithModel();
  EXPECT_FALSE(ActionOf(window.ToolBarOf("ZazavUV6"), "Code Formatter")->isEnabled());

  // A database of the person's own to drop into, so that the add-in's own stay as they are.
  forms::DropDownButton* file = nullptr;
  forms::OutlineGrid* outline = nullptr;
  for (forms::Control* c : manager->Controls()) {
    if (c->Name() == "btmFile") file = static_cast<forms::DropDownButton*>(c);
    if (c->Name() == "fgTree") outline = static_cast<forms::OutlineGrid*>(c);
  }
  ASSERT_TRUE(file && outline);
  person->AnswerFileDialog(test::Picked(zazav::test::TestHome() / "Mine.mdb"));
  file->ChooseItem("NEWDATABASE");
  const int32_t database = outline->Rows() - 1;
  ASSERT_EQ(outline->Row(), database);
  auto data = DragOf(window.ProjectTree(), window.ProjectTree()->RowOf(Component("mMain").get()));
  ASSERT_TRUE(data);
  QApplication::processEvents();
  auto* view = qobject_cast<QAbstractItemView*>(outline->Widget());
  ASSERT_TRUE(view);
  const QPoint at =
      view->visualRect(view->model()->index(database, outline->OutlineCol())).center();
  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &drop);
  QApplication::processEvents();  // the drop's handler runs once Qt's drop is over
  ASSERT_EQ(outline->Rows(), database + 2);
  EXPECT_EQ(outline->TextMatrix(database + 1, outline->OutlineCol()), "mMain");
  EXPECT_EQ(outline->RowOutlineLevel(database + 1), outline->RowOutlineLevel(database) + 1);
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty()) << person->EventsOfKind("MsgBox")[0].text;
  manager->Unload();
  window.ShutDownAddins();
}

TEST_F(HostIde, ClosingWithUnsavedWorkAsksAndCancelDontSaveAndSaveDoWhatTheySay) {
  const fs::path vbp = ExampleCopy();
  const fs::path folder = vbp.parent_path();
  const auto original = FilesBelow(folder);
  auto typeInto = [&](HostWindow& window) {
    TypeAtEnd(window, Component("mMain"), "\n' typed by the person");
  };
  {
    auto window = std::make_unique<HostWindow>(vbe);
    std::string error;
    ASSERT_TRUE(window->OpenProject(vbp, &error)) << error;
    typeInto(*window);
    // The unsaved edit is marked in the project window and on the code window.
    auto* tree = window->ProjectTree();
    EXPECT_EQ(forms::FromQt(tree->RowOf(Component("mMain").get())->text(0)), "mMain (mMain.bas) *");
    EXPECT_EQ(forms::FromQt(tree->topLevelItem(0)->text(0)), "Example (Example.vbp) *");
    auto pane = Component("mMain")->CodeModule()->CodePane();
    EXPECT_EQ(forms::FromQt(window->SubWindowOf(pane->Window())->windowTitle()),
              "Example - mMain (Code) *");

    // Cancel: nothing closes, nothing is written, the edit stays.
    person->AnswerMsgBox(vb::vbCancel);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
    const auto asked = person->EventsOfKind("MsgBox")[0];
    EXPECT_EQ(asked.buttons & 7, vb::vbYesNoCancel);
    EXPECT_NE(asked.text.find("Save changes to the following files?"), std::string::npos);
    EXPECT_NE(asked.text.find("mMain.bas"), std::string::npos);
    EXPECT_EQ(asked.text.find("mStrings.bas"), std::string::npos);
    EXPECT_EQ(FilesBelow(folder), original);
    EXPECT_NE(Component("mMain")->CodeModule()->Lines(1, 999).find("' typed by the person"),
              std::string::npos);
    EXPECT_TRUE(window->Addins().Errors().empty());

    // Don't Save: the host closes, and no file changes.
    person->AnswerMsgBox(vb::vbNo);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(FilesBelow(folder), original);
  }
  // Save: the edited module is written, every other file keeps its bytes.
  vbe = vbide::VBE::Create();
  auto window = std::make_unique<HostWindow>(vbe);
  std::string error;
  ASSERT_TRUE(window->OpenProject(vbp, &error)) << error;
  typeInto(*window);
  person->AnswerMsgBox(vb::vbYes);
  EXPECT_TRUE(window->close());
  auto after = FilesBelow(folder);
  EXPECT_NE(after["mMain.bas"].find("' typed by the person\r\n"), std::string::npos);
  EXPECT_EQ(after["mMain.bas"].rfind(original.at("mMain.bas").substr(0, 40), 0), 0u);
  after.erase("mMain.bas");
  auto untouched = original;
  untouched.erase("mMain.bas");
  EXPECT_EQ(after, untouched);
}

TEST_F(HostIde, RemoveAsksAndRemovesTheSelectedComponentOnly) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  auto project = vbe->CommandBars()->Item("Menu Bar")->Controls()->Item("Project")->Controls();
  auto remove = project->Find("Remove");
  ASSERT_TRUE(remove);
  EXPECT_FALSE(remove->Enabled());  // no selection

  ProjectWindow* tree = window.ProjectTree();
  auto strings = Component("mStrings");
  tree->setCurrentItem(tree->RowOf(strings.get()));
  window.SyncWithModel();
  EXPECT_TRUE(remove->Enabled());
  EXPECT_EQ(remove->Caption(), "&Remove mStrings");

  person->AnswerMsgBox(vb::vbNo);
  remove->Execute();
  ASSERT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
  EXPECT_EQ(person->EventsOfKind("MsgBox")[0].text, "Remove mStrings from the project?");
  EXPECT_EQ(vbe->ActiveVBProject()->VBComponents()->Count(), 7);

  person->AnswerMsgBox(vb::vbYes);
  remove->Execute();
  auto components = vbe->ActiveVBProject()->VBComponents();
  EXPECT_EQ(components->Count(), 6);
  EXPECT_FALSE(components->Find("mStrings"));
  for (const char* other : {"frmMain", "frmAbout", "mMain", "CItem", "CItems", "ucLed"})
    EXPECT_TRUE(components->Find(other)) << other;
  EXPECT_FALSE(tree->RowOf(strings.get()));
  window.SyncWithModel();
  EXPECT_FALSE(remove->Enabled());
  EXPECT_EQ(remove->Caption(), "&Remove");
}

TEST_F(HostIde, OpenProjectReplacesTheProjectsAndAddProjectAddsOne) {
  HostWindow window(vbe);
  std::string error;
  const fs::path first = ExampleCopy("first");
  const fs::path second = ExampleCopy("second");
  ASSERT_TRUE(window.OpenProject(first, &error)) << error;
  // File/Add Project: two projects side by side.
  person->AnswerFileDialog(test::Picked(second));
  Click("File", "Add Project...");
  EXPECT_EQ(vbe->VBProjects()->Count(), 2);
  EXPECT_EQ(window.ProjectTree()->topLevelItemCount(), 2);
  // File/Open Project: an unsaved change is asked about, then both go and the new one opens.
  vbe->VBProjects()->Item(1)->VBComponents()->Item("mMain")->CodeModule()->InsertLines(1, "'x");
  person->AnswerMsgBox(vb::vbNo);
  person->AnswerFileDialog(test::Picked(second));
  Click("File", "Open Project...");
  EXPECT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
  EXPECT_EQ(vbe->VBProjects()->Count(), 1);
  EXPECT_EQ(vbe->ActiveVBProject()->FileName(), second.string());
  EXPECT_EQ(window.ProjectTree()->topLevelItemCount(), 1);
  // File/Remove Project asks about an unsaved change: Cancel keeps it, Don't Save closes it.
  vbe->ActiveVBProject()->VBComponents()->Item("mMain")->CodeModule()->InsertLines(1, "'y");
  person->AnswerMsgBox(vb::vbCancel);
  Click("File", "Remove Project");
  EXPECT_EQ(person->EventsOfKind("MsgBox").size(), 2u);
  EXPECT_EQ(vbe->VBProjects()->Count(), 1);
  EXPECT_EQ(window.ProjectTree()->topLevelItemCount(), 1);
  person->AnswerMsgBox(vb::vbNo);
  Click("File", "Remove Project");
  EXPECT_EQ(person->EventsOfKind("MsgBox").size(), 3u);
  EXPECT_EQ(vbe->VBProjects()->Count(), 0);
  EXPECT_EQ(window.ProjectTree()->topLevelItemCount(), 0);
}

// File/Remove Project: the main window's title stops naming the project removed; it names the
// project the IDE makes active next, or none when none is left.
TEST_F(HostIde, RemoveProjectTakesTheRemovedProjectOutOfTheTitle) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  for (const std::string name : {"Second", "Third"}) {
    const fs::path vbp = ExampleCopy(name);
    std::string text = zazav::test::ReadFileBytes(vbp);
    text.replace(text.find("Name=\"Example\""), 14, "Name=\"" + name + "\"");
    zazav::test::WriteFileBytes(vbp, text);
    person->AnswerFileDialog(test::Picked(vbp));
    Click("File", "Add Project...");
  }
  ASSERT_EQ(vbe->VBProjects()->Count(), 3);
  const std::string ide = "Microsoft Visual Basic [design]";
  EXPECT_EQ(window.windowTitle().toStdString(), "Example - " + ide);
  const struct {
    const char* removed;
    std::string title;
  } steps[] = {
      {"Second", "Example - " + ide},  // not the one named
      {"Example", "Third - " + ide},
      {"Third", ide},
  };
  int32_t left = 3;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.removed);
    vbe->SetActiveVBProject(vbe->VBProjects()->Item(step.removed));
    Click("File", "Remove Project");
    EXPECT_EQ(vbe->VBProjects()->Count(), --left);
    EXPECT_EQ(window.windowTitle().toStdString(), step.title);
  }
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

TEST_F(HostIde, ScreenshotOfTwoCodeWindowsAndTheGroupedProjectWindow) {
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(ExampleCopy(), &error)) << error;
  window.resize(1200, 760);
  window.show();
  ASSERT_TRUE(window.OpenCode(Component("frmMain")));
  CodeWindow* form = window.CodeWindowOf(Component("frmMain")->CodeModule()->CodePane()->Window());
  ASSERT_TRUE(form);
  form->PickObject(form->ObjectBox()->findText("cmdAdd"));
  ASSERT_TRUE(window.OpenCode(Component("CItems")));
  window.Mdi()->tileSubWindows();
  window.SyncWithModel();
  QApplication::processEvents();
  const fs::path shots = zazav::test::BuildDir() / "screenshots";
  fs::create_directories(shots);
  EXPECT_TRUE(window.grab().save(QString::fromStdString((shots / "host_ide.png").string())));
}

}  // namespace
}  // namespace host
