/*
 * Implements the explorer's tool-window document: a button bar, a progress panel and an outline
 * grid that shows the core's model of the open projects. Showing the window turns on the relay's
 * events, builds the model and loads the outline; hiding releases the model and turns them off.
 * Relay events, refreshes and filter clicks go through Exclusive, so one runs at a time and those
 * arriving during a yield run afterwards in order. Each row's cell data holds a CR LF–joined key
 * of project name, file name, component and body line, which double-click splits to move the IDE's
 * code pane. Most handlers run in ProcGuard steps, and a step that answers false ends its handler
 * there.
 */
#include "explorer/ud_project_explorer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/help_topics.h"
#include "common/preview_colouring.h"
#include "common/procedures.h"
#include "common/system_helpers.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "platform/win/commandbars.h"
#include "platform/win/timers.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"

namespace zazav {

using vbide::Need;

namespace {

// The procedure-owner name the guards report under; the form is also given it.
constexpr const char* kObject = "udProjectExplorer";
// The settings section that holds the three filter buttons' states as "1" or "0".
constexpr const char* kSettings = "Settings\\Nerlix\\frmSettings";
constexpr const char* kCrLf = "\r\n";
// The design size in the form's scale units: Design lays the panels out for it, and Form_Resize
// then stretches them.
constexpr int32_t kDesignWidth = 2565, kDesignHeight = 1695;

// Pictures for a folder row shown collapsed or expanded, and for a protected project's row.
constexpr int32_t kClosedFolder = 124, kOpenFolder = 135, kProtectedProject = 126;

// The folders under a project, in their order, with what their rows get.
struct FolderKind {
  int32_t type;
  const char* caption;
  int32_t picture;
  // Becomes the row's RowData: 1 gives a component both View Object and View Code, 0 gives code
  // only (see ViewStates); project and folder rows hold 2, which gives neither.
  int32_t rowCode;
};
// This order is the order of the folders in the outline, whatever order the project's types were
// read in; a type not listed here gets no folder.
constexpr FolderKind kFolders[] = {
    {vbide::vbext_ct_ActiveXDesigner, "ActiveX Designers", 113, 1},
    {vbide::vbext_ct_ClassModule, "Class Modules", 114, 0},
    {vbide::vbext_ct_VBForm, "Forms", 112, 1},
    {vbide::vbext_ct_StdModule, "Modules", 115, 0},
    {vbide::vbext_ct_UserControl, "User Controls", 116, 1},
    {vbide::vbext_ct_VBMDIForm, "Form MDI", 117, 1},
    {vbide::vbext_ct_PropPage, "Property Pages", 119, 1},
    {vbide::vbext_ct_DocObject, "User Documents", 118, 1},
};

// The procedure kinds, with their suffix, picture and filter button.
enum class Filter { Property, Method, Ctl };
struct ProcKind {
  int16_t kind;
  const char* suffix;
  int32_t picture;
  Filter filter;
};
// Let, Set and Get share the property filter. A kind missing from this table (KindOf answers null)
// never gets a row.
constexpr ProcKind kKinds[] = {
    {2, " [Set]", 120, Filter::Property}, {1, " [Let]", 121, Filter::Property},
    {3, " [Get]", 122, Filter::Property}, {0, " [Proc]", 123, Filter::Method},
    {99, " [Ctl]", 129, Filter::Ctl},
};

const ProcKind* KindOf(int32_t kind) {
  for (const ProcKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// Splits at each CR LF and keeps empty parts, so "P\r\n\r\nC" gives three parts with an empty file
// name, the form a never-saved project's key takes; a text without CR LF gives one part.
std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = key.find(kCrLf, start);
    if (at == std::string::npos) {
      parts.push_back(key.substr(start));
      return parts;
    }
    parts.push_back(key.substr(start, at - start));
    start = at + 2;
  }
}

// Runs `done` when it leaves scope, whatever way the scope is left.
class OnExit {
 public:
  explicit OnExit(std::function<void()> done) : done_(std::move(done)) {}
  ~OnExit() {
    if (done_) ResumeNext(done_);
  }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  std::function<void()> done_;
};

}  // namespace

udProjectExplorer::udProjectExplorer() : Form(kObject) {
  // The core reports the build's percentages through ProgressSink; here they go to the progress
  // panel.
  ProgressSink = [this](int16_t percent) { C1ElaProgressBar.SetFloodPercent(percent); };

  btmCode.Click += [this] { btmCode_Click(); };
  btmObject.Click += [this] { btmObject_Click(); };
  btnCtl.Click += [this] { btnCtl_Click(); };
  btnMethod.Click += [this] { btnMethod_Click(); };
  btnProperty.Click += [this] { btnProperty_Click(); };
  btnRefresh.Click += [this] { btnRefresh_Click(); };
  btnExpand.Click += [this] { btnExpand_Click(); };
  btnCollapse.Click += [this] { btnCollapse_Click(); };
  fgTree.Click += [this] { fgTree_Click(); };
  fgTree.DblClick += [this] { fgTree_DblClick(); };
  fgTree.AfterCollapse += [this](int32_t row, int16_t state) { fgTree_AfterCollapse(row, state); };
  // The pointer position is dropped: fgTree_MouseMove asks the grid for the row under the pointer.
  fgTree.MouseMove += [this](int16_t, int16_t, float, float) { fgTree_MouseMove(); };
  fgTree.MouseDown += [this](int16_t button, int16_t shift, float x, float y) {
    fgTree_MouseDown(button, shift, x, y);
  };

  // The menus.
  const struct {
    forms::Menu* menu;
    const char* caption;
  } captions[] = {
      {&mnuExplorerVB6, "ExplorerVB6"},
      {&mnuObjectVB6, "View Object"},
      {&mnuCodeVB6, "View Code"},
      {&ID9, "-"},
      {&mnuAddVB6, "Add"},
      {&mnuAddFormVB6, "Form"},
      {&mnuMDIFormVB6, "MDI Form"},
      {&mnuModuleVB6, "Module"},
      {&mnuClassModuleVB6, "Class Module"},
      {&mnuUserControlsVB6, "User Controls"},
      {&mnuPropertyPageVB6, "Property Page"},
      {&mnuUserDocumentVB6, "User Document"},
      {&mnuWebClassVB6, "WebClass"},
      {&mnuDataReportVB6, "Data Report"},
      {&mnuDHTMLPageVB6, "DHTML Page"},
      {&mnuDataEnvironmentVB6, "Data Environment"},
      {&mnuFileVB6, "File ..."},
      {&ID10, "Code Builders"},
      {&mnuProcedureBuilderVB6, "Procedure Builder"},
      {&mnuPropertyBuilderVB6, "Property Builder"},
      {&mnuCollectionBuilderVB6, "Collection Builder"},
      {&mnuEnumBuilderVB6, "Enum Builder"},
      {&ID12, "-"},
      {&mnuHideVB6, "Hide"},
      {&mnuExplorerVBA, "Explorer"},
      {&mnuObject, "View Object"},
      {&mnuCode, "View Code"},
      {&ID4, "-"},
      {&mnuProperties, "Properties..."},
      {&ID0, "-"},
      {&mnuInsert, "Insert"},
      {&mnuForm, "UserForm"},
      {&mnuModule, "Module"},
      {&mnuClass, "Class"},
      {&ID5, "Code Builders"},
      {&mnuProcedureBuilder, "Procedure Builder"},
      {&mnuPropertyBuilder, "Property Builder"},
      {&mnuCollectionBuilder, "Collection Builder"},
      {&mnuEnumBuilder, "Enum Builder"},
      {&ID1, "-"},
      {&mnuImport, "Import"},
      {&mnuExport, "Export"},
      {&mnuRemove, "Remove"},
      {&ID2, "-"},
      {&mnuHide, "Hide"},
  };
  for (const auto& c : captions)
    c.menu->SetCaption(c.caption);
  // The two top menus stay off the menu bar; mnuExplorerVB6 appears only as the grid's popup.
  mnuExplorerVB6.SetVisible(false);
  mnuExplorerVBA.SetVisible(false);

  // Each Add item pairs a menu with the caption of the IDE's own Project-menu command. The one
  // caption serves both as the enabling test in the mouse-down handler and as the command executed
  // on click.
  addItems_ = {{&mnuAddFormVB6, "Add Form"},
               {&mnuMDIFormVB6, "Add MDI Form"},
               {&mnuModuleVB6, "Add Module"},
               {&mnuClassModuleVB6, "Add Class Module"},
               {&mnuUserControlsVB6, "Add User Control"},
               {&mnuPropertyPageVB6, "Add Property Page"},
               {&mnuUserDocumentVB6, "Add User Document"},
               {&mnuWebClassVB6, "Add WebClass"},
               {&mnuDataReportVB6, "Add Data Report"},
               {&mnuDHTMLPageVB6, "Add HTML Page"},
               {&mnuDataEnvironmentVB6, "Add Data Environment"},
               {&mnuFileVB6, "Add File..."}};
  for (const AddItem& a : addItems_) {
    // The caption pointer is copied into the handler, so each item runs its own command rather
    // than depending on the loop variable.
    const char* command = a.command;
    a.item->Click += [this, command] { ExecuteAddCommand("mnuAddVB6_Click", command); };
  }
  mnuObjectVB6.Click += [this] { btmObject_Click(); };
  mnuCodeVB6.Click += [this] { btmCode_Click(); };
  mnuObject.Click += [this] { btmObject_Click(); };
  mnuCode.Click += [this] { btmCode_Click(); };
  // Properties, Import, Export and Remove all run the double-click navigation.
  for (forms::Menu* m : {&mnuProperties, &mnuImport, &mnuExport, &mnuRemove})
    m->Click += [this] { fgTree_DblClick(); };
  // Makes a handler that, under the given procedure name, raises "object not set" when no add-in
  // object is held and otherwise calls the given member on it.
  const auto builder = [this](const char* procedure, void (AddinObject::*show)()) {
    return [this, procedure, show] {
      ProcGuard proc(kObject, procedure);
      proc.Step(10, [&] {
        if (!mConnect) vb::Raise(vb::err::kObjectNotSet);
        (mConnect->*show)();
      });
    };
  };
  mnuProcedureBuilderVB6.Click +=
      builder("mnuProcedureBuilderVB6_Click", &AddinObject::ShowProcedureBuilder);
  mnuPropertyBuilderVB6.Click +=
      builder("mnuPropertyBuilderVB6_Click", &AddinObject::ShowPropertyBuilder);
  mnuCollectionBuilderVB6.Click +=
      builder("mnuCollectionBuilderVB6_Click", &AddinObject::ShowClassBuilder);
  mnuEnumBuilderVB6.Click += builder("mnuEnumBuilderVB6_Click", &AddinObject::ShowEnum);
  mnuProcedureBuilder.Click +=
      builder("mnuProcedureBuilder_Click", &AddinObject::ShowProcedureBuilder);
  mnuPropertyBuilder.Click +=
      builder("mnuPropertyBuilder_Click", &AddinObject::ShowPropertyBuilder);
  mnuCollectionBuilder.Click +=
      builder("mnuCollectionBuilder_Click", &AddinObject::ShowClassBuilder);
  mnuEnumBuilder.Click += builder("mnuEnumBuilder_Click", &AddinObject::ShowEnum);
  mnuHideVB6.Click += builder("mnuHideVB6_Click", &AddinObject::HideProjectExplorer);
  mnuHide.Click += builder("mnuHide_Click", &AddinObject::HideProjectExplorer);
}

udProjectExplorer::~udProjectExplorer() {
  // The relay's subscription ends before the controls go.
  SetTreeVBA(nullptr);
}

void udProjectExplorer::Design() {
  SetBorderStyle(forms::vbBSNone);
  SetClientSize(kDesignWidth, kDesignHeight);
  elaControls.Move(0, 0, kDesignWidth, kDesignHeight);
  C1ElasticObjCode.Move(60, 60, 2445, 345);
  elaButtons.Move(60, 435, 2445, 345);
  C1ElaProgressBar.Move(60, 810, 2445, 135);
  C1ElaProgressBar.SetFloodShow(true);
  fgTree.Move(60, 975, 2445, 660);
  const struct {
    forms::ButtonPlus* button;
    int32_t left, width;
    const char* tip;
    int32_t face;
    bool toggle;
  } buttons[] = {
      {&btmCode, 0, 360, "View Code", 150, false},
      {&btmObject, 390, 360, "View Object", 151, false},
      {&btnCtl, 0, 360, "Show event procedures", 152, true},
      {&btnMethod, 390, 345, "Show standard procedures", 153, true},
      {&btnProperty, 765, 360, "Show property procedures", 154, true},
      {&btnRefresh, 1155, 360, "Refresh", 155, false},
      {&btnExpand, 1695, 360, "Expand all projects", 156, false},
      {&btnCollapse, 2085, 360, "Collapse all projects", 157, false},
  };
  for (const auto& b : buttons) {
    b.button->Move(b.left, 0, b.width, 345);
    b.button->SetToolTipText(b.tip);
    b.button->SetPicture(b.face);
    b.button->SetToggle(b.toggle);
    if (b.toggle) b.button->SetBorderStyle(3);
  }
  // A single-column outline with no fixed rows or columns and no editing; column 0 carries the
  // tree.
  fgTree.SetFixedRows(0);
  fgTree.SetFixedCols(0);
  fgTree.SetCols(1);
  fgTree.SetRows(0);
  fgTree.SetCol(0);
  fgTree.SetOutlineCol(0);
  fgTree.SetEditable(forms::flexEDNone);
}

QWidget* udProjectExplorer::Widget() {
  // Docked as a child of the IDE's dock, whose size it takes.
  QWidget* w = DocumentWidget();
  // Keeps the widget at least 220 wide however narrow the dock gets.
  w->setMinimumWidth(220);
  return w;
}

void udProjectExplorer::Form_Resize() {
  // The panels follow the tool window: the button rows, the progress panel and the grid take its
  // width, and the grid the height below the progress panel.
  LeaveQuietly([&] {
    const int32_t width = static_cast<int32_t>(ScaleWidth());
    const int32_t height = static_cast<int32_t>(ScaleHeight());
    // The panels keep a 60-unit margin on each side; a width under 120 clamps the inner width to 0
    // instead of going negative.
    const int32_t inner = std::max(0, width - 120);
    elaControls.Move(0, 0, width, height);
    C1ElasticObjCode.Move(60, 60, inner, 345);
    elaButtons.Move(60, 435, inner, 345);
    C1ElaProgressBar.Move(60, 810, inner, 135);
    // The grid starts at 975 and leaves 60 below it: a height of 1695 gives 1695 − 1035 = 660, the
    // design height.
    fgTree.Move(60, 975, inner, std::max(0, height - 1035));
  });
}

void udProjectExplorer::VisibleChanged(bool visible) {
  if (visible) {
    // Open whoever showed the window (the add-in's command or the IDE), as Hide closes it
    // whoever hid it: the hooks refresh it from now on.
    mGlobals::ProjectExplorerOpen(true);
    UserDocument_Show();
  } else {
    UserDocument_Hide();
  }
}

// ---------------------------------------------------------------------------------------------
// The window's life.

void udProjectExplorer::UserDocument_Initialize() {
  // Each filter button starts pressed unless its saved value is other than "1"; a missing setting
  // defaults to "1", so all three filters are on at first use.
  ProcGuard proc(kObject, "UserDocument_Initialize");
  const struct {
    const char* value;
    forms::ButtonPlus* button;
  } filters[] = {{"btmCtl", &btnCtl}, {"btmProperty", &btnProperty}, {"btmMethod", &btnMethod}};
  for (const auto& f : filters) {
    std::string text = "1";
    // A failed read ends initialization and leaves this and the later buttons as they were.
    if (!proc.Step(10, [&] {
          text = vb::TextOf(Need(gAppSettings).GetSetting(kSettings, f.value, std::string("1")));
        }))
      return;
    if (!proc.Step(20, [&] { f.button->SetValue(text == "1"); })) return;
  }
}

void udProjectExplorer::UserDocument_Show() {
  // Runs under Exclusive, so relay events arriving during the build's or load's yields wait until
  // the outline is loaded.
  Exclusive([this] {
    ProcGuard proc(kObject, "UserDocument_Show");
    if (!proc.Step(10, [&] {
          // Without a relay the flags are left alone, but the build and load still run.
          if (!cTreeVBA) return;
          cTreeVBA->RunEvents(true);
          cTreeVBA->RunEventsProject(true);
          cTreeVBA->RunEventsComponent(true);
          cTreeVBA->RunEventsCode(true);
        }))
      return;
    if (!proc.Step(20, [&] { ProjectTree(); })) return;
    if (!proc.Step(30, [&] { LoadTree(); })) return;
    proc.Step(40,
              [&] { SelectItemTree(GetActiveVBProjectName(), GetSelectedVBComponent(), 1, 1); });
  });
}

void udProjectExplorer::UserDocument_Hide() {
  // The model goes first: a build or reconciliation waiting in a yield sees it gone and stops. The
  // relay's four flags are then cleared, the reverse of Show, and the global open flag falls.
  ReleaseModel();
  if (cTreeVBA) {
    cTreeVBA->RunEvents(false);
    cTreeVBA->RunEventsProject(false);
    cTreeVBA->RunEventsComponent(false);
    cTreeVBA->RunEventsCode(false);
  }
  mGlobals::ProjectExplorerOpen(false);
}

void udProjectExplorer::UserDocument_Terminate() {
  VBInstance(nullptr);
}

// Runs work at once unless earlier Exclusive work is still running, for instance re-entered
// through a DoEvents yield. In that case the work is queued in arrival order and runs after the
// current work returns.
void udProjectExplorer::Exclusive(std::function<void()> work) {
  if (busy_) {
    held_.push_back(std::move(work));
    return;
  }
  busy_ = true;
  {
    // busy_ is cleared however work ends, errors included, so the queue is never stuck behind a
    // failed handler.
    OnExit done([this] { busy_ = false; });
    work();
  }
  // What arrived meanwhile, in its order; each may hold more.
  while (!held_.empty() && !busy_) {
    std::function<void()> next = std::move(held_.front());
    held_.erase(held_.begin());
    Exclusive(std::move(next));
  }
}

// ---------------------------------------------------------------------------------------------
// The outline.

void udProjectExplorer::LoadTree() {
  // Clears the grid and rebuilds every row from the model. Component and procedure rows write
  // their grid row back into the model, where SelectItemTree reads it.
  ProcGuard proc(kObject, "LoadTree");
  if (!proc.Step(10, [&] {
        // Redraw stays off through the fill and comes back on once the rows are in.
        fgTree.SetRedraw(false);
        fgTree.SetCols(1);
        fgTree.SetRows(0);
      }))
    return;
  if (!proc.Step(20, [&] { win::DoEvents(); })) return;
  // The model as it stands after the yield; a Hide meanwhile leaves the outline empty.
  const std::shared_ptr<cProjecteses> projects = mProjects;
  if (projects) {
    bool go = true;
    // Once a project's step fails, go stays false and the callback skips the later projects.
    projects->ForEach([&](const std::shared_ptr<cProjectes>& project) {
      if (go) go = proc.Step(30, [&] { LoadTree_Project(*project); });
    });
    if (!go) return;
  }
  // Sizes the column to its widest text.
  if (!proc.Step(40, [&] { fgTree.AutoSize(0, fgTree.Cols() - 1); })) return;
  if (!proc.Step(50, [&] {
        fgTree.SetRedraw(true);
        fgTree.SetOutlineBar(4);
        // The outline is folded to level 1, the folder rows, after every reload; the expand and
        // collapse buttons use the same call with 100 and 0.
        fgTree.Outline(1);
      }))
    return;
  proc.Step(60, [&] {
    // A reload drops any pending View Object choice and disables its button until a row is chosen.
    mViewObject = false;
    btmObject.SetEnabled(false);
  });
}

// Adds the project's level-0 row, then one folder per type in the order of kFolders.
void udProjectExplorer::LoadTree_Project(const cProjectes& project) {
  ProcGuard proc(kObject, "LoadTree_Project");
  int32_t row = 0;
  if (!proc.Step(10, [&] {
        fgTree.AddItem(project.Name());
        row = fgTree.Rows() - 1;
        fgTree.SetRowOutlineLevel(row, 0);
      }))
    return;
  const bool locked = project.Protection() != 0;
  if (!proc.Step(20, [&] {
        fgTree.SetIsSubtotal(row, true);
        // A protected project shows the lock picture instead of its own icon.
        fgTree.SetCellPicture(row, 0, locked ? kProtectedProject : project.IcoProject());
        // A project row's key holds only the IDE project name and file name; with fewer than three
        // parts, double-click does nothing on it.
        fgTree.SetCellData(row, 0, project.VBProjectName() + kCrLf + project.FullFileName());
        fgTree.SetRowData(row, int32_t{2});
        fgTree.SetCellFontBold(row, 0, true);
      }))
    return;
  // A protected project shows nothing of what it holds.
  if (locked) return;
  for (const FolderKind& folder : kFolders) {
    bool go = true;
    // Groups are matched to each folder in turn, so each folder's pass walks all of the project's
    // groups.
    project.ForEach([&](const std::shared_ptr<cTypeComponentes>& group) {
      if (!go || group->TypeComponent() != folder.type) return;
      go = proc.Step(30, [&] {
        // Row keys take VBProjectName, the IDE's name for the project, not the display key;
        // PositionProcedure matches them against the IDE's project names.
        LoadTree_TypeComponent(*group, project.VBProjectName(), project.FullFileName());
      });
    });
    if (!go) return;
  }
}

void udProjectExplorer::LoadTree_TypeComponent(const cTypeComponentes& group,
                                               const std::string& projectName,
                                               const std::string& fullFileName) {
  ProcGuard proc(kObject, "LoadTree_TypeComponent");
  const FolderKind* folder = nullptr;
  for (const FolderKind& f : kFolders)
    if (f.type == group.TypeComponent()) folder = &f;
  // A type with no folder entry or with no components adds no row.
  if (!folder || group.Count() <= 0) return;
  if (!proc.Step(10, [&] {
        // Folder rows sit at level 1 with the open-folder picture and RowData 2; their two-part
        // key leaves double-click inert.
        AddItemInTree(folder->caption, kOpenFolder, 1, projectName + kCrLf + fullFileName, 2);
      }))
    return;
  bool go = true;
  group.ForEach([&](const std::shared_ptr<cComponentes>& component) {
    if (!go) return;
    go = proc.Step(20, [&] {
      LoadTree_Component(*component, projectName, folder->picture, fullFileName, folder->rowCode);
    });
  });
}

void udProjectExplorer::LoadTree_Component(cComponentes& component, const std::string& projectName,
                                           int32_t picture, const std::string& fullFileName,
                                           int32_t rowCode) {
  ProcGuard proc(kObject, "LoadTree_Component");
  std::string key;
  key.reserve(projectName.size() + fullFileName.size() + component.Name().size() + 4);
  key.append(projectName).append(kCrLf).append(fullFileName).append(kCrLf).append(component.Name());
  if (!proc.Step(10, [&] {
        fgTree.AddItem(component.Name());
        // The grid row goes into the model so SelectItemTree can find the row without searching
        // the grid.
        component.Row(fgTree.Rows() - 1);
      }))
    return;
  const int32_t row = component.Row();
  if (!proc.Step(20, [&] {
        fgTree.SetRowOutlineLevel(row, 2);
        fgTree.SetIsSubtotal(row, true);
        fgTree.SetCellPicture(row, 0, picture);
        fgTree.SetCellData(row, 0, key);
        fgTree.SetRowData(row, rowCode);
      }))
    return;
  // The filter states are read once for the whole component.
  const bool showCtl = btnCtl.Value(), showMethod = btnMethod.Value(),
             showProperty = btnProperty.Value();
  bool go = true;
  // Procedure rows are added per name and then per kind under that name, in model order; a kind
  // hidden by its filter or unknown to kKinds adds no row.
  component.ForEach([&](const std::shared_ptr<cNameProcedures>& name) {
    name->ForEach([&](const std::shared_ptr<cTypeProcedures>& kind) {
      if (!go) return;
      const ProcKind* k = KindOf(kind->vbext());
      if (!k) return;
      const bool shown = k->filter == Filter::Ctl      ? showCtl
                         : k->filter == Filter::Method ? showMethod
                                                       : showProperty;
      if (!shown) return;
      go = proc.Step(30, [&] {
        // Each row's own texts, made at their final size.
        char line[16];
        char* end = std::to_chars(line, line + sizeof line, kind->ProcBodyLine()).ptr;
        std::string caption, rowKey;
        caption.reserve(name->Name().size() + std::strlen(k->suffix));
        // Example: a name Value of kind 3 shows as "Value [Get]".
        caption.append(name->Name()).append(k->suffix);
        rowKey.reserve(key.size() + 2 + static_cast<size_t>(end - line));
        rowKey.append(key).append(kCrLf).append(line, static_cast<size_t>(end - line));
        // The component's row code is passed on, so a form's procedure rows also enable View
        // Object.
        AddItemInTree(std::move(caption), k->picture, 3, std::move(rowKey), rowCode);
        kind->Row(fgTree.Rows() - 1);
      });
    });
  });
}

void udProjectExplorer::AddItemInTree(std::string caption, int32_t picture, int16_t level,
                                      std::string key, int32_t rowCode) {
  // Appends one row at the end; the callers rely on the new row being Rows() − 1.
  ProcGuard proc(kObject, "AddItemInTree");
  proc.Step(10, [&] {
    fgTree.AddItem(std::move(caption));
    const int32_t row = fgTree.Rows() - 1;
    fgTree.SetCellPicture(row, 0, picture);
    fgTree.SetRowOutlineLevel(row, level);
    fgTree.SetIsSubtotal(row, true);
    fgTree.SetCellData(row, 0, vb::Variant(std::move(key)));
    fgTree.SetRowData(row, rowCode);
  });
}

void udProjectExplorer::SaveCollapsedExpanded() {
  ProcGuard proc(kObject, "SaveCollapsedExpanded");
  proc.Step(10, [&] {
    // The states are kept by row position, not by key.
    mRowStates.assign(static_cast<size_t>(fgTree.Rows()), 0);
    for (int32_t r = 0; r < fgTree.Rows(); ++r)
      mRowStates[static_cast<size_t>(r)] = fgTree.IsCollapsed(r);
  });
}

void udProjectExplorer::RestoreCollapsedExpanded() {
  ProcGuard proc(kObject, "RestoreCollapsedExpanded");
  proc.Step(10, [&] {
    // Restores only when the row count matches exactly; any added or removed row discards the
    // saved states.
    if (static_cast<int32_t>(mRowStates.size()) != fgTree.Rows()) return;
    for (int32_t r = 0; r < fgTree.Rows(); ++r)
      fgTree.SetIsCollapsed(r, static_cast<int16_t>(mRowStates[static_cast<size_t>(r)]));
  });
}

// ---------------------------------------------------------------------------------------------
// Change handling and selection.

void udProjectExplorer::cTreeVBA_Tree(int32_t TypeEvent, int32_t TypeObj) {
  // Inside a build or load the event is held, and handled once that has returned.
  Exclusive([this, TypeEvent, TypeObj] {
    ProcGuard proc(kObject, "cTreeVBA_Tree");
    // Events while hidden, with no model, do nothing.
    if (!mProjects) return;
    // A local copy, so the positioning branch and the rearm use the relay seen on entry even if
    // SetTreeVBA replaces it meanwhile.
    const std::shared_ptr<clsEventCODE> relay = cTreeVBA;
    // While double-click is positioning the IDE, the events that move raises are not handled: the
    // relay's flags are set again and its deferred work run, with no model or outline work.
    if (mPositioning) {
      proc.Step(10, [&] {
        if (!relay) return;
        relay->RunEvents(true);
        relay->RunEventsProject(true);
        relay->RunEventsComponent(true);
        relay->RunEventsCode(true);
        relay->RunDeferred();
      });
      return;
    }
    // Only 0 (projects), 1 (components) and 2 (code) are handled, matching the three flags the
    // rearm sets again.
    if (TypeEvent < 0 || TypeEvent > 2) return;
    // The branch's flags are set again however the branch ends; a Hide meanwhile (the model
    // released in a yield) keeps the flags it cleared. A refresh put off while this one was
    // pending gets its gate then: when this handler was held, the relay's own try came too early.
    OnExit rearm([this, relay, TypeEvent] {
      if (!relay || !mProjects) return;
      relay->RunEvents(true);
      if (TypeEvent == 0) relay->RunEventsProject(true);
      if (TypeEvent == 1) relay->RunEventsComponent(true);
      if (TypeEvent == 2) relay->RunEventsCode(true);
      relay->RunDeferred();
    });
    std::string P, C;
    // Stays 1 unless a code event reads the cursor line.
    int32_t L = 1;
    const auto select = [&](int32_t line) {
      if (mFunctions::IncludeAutoPosition()) {
        SelectItemTree(P, C, line, TypeObj);
      } else {
        SelectItemTree(GetActiveVBProjectName(), GetSelectedVBComponent(), 0, 1);
      }
    };
    // A full rebuild from the IDE that selects the first row, the first project.
    const auto rebuild = [&] {
      ProjectTree();
      LoadTree();
      SelectRowTree(0);
    };
    if (!proc.Step(20, [&] {
          P = GetActiveVBProjectName();
          C = GetSelectedVBComponent();
          if (TypeEvent == 2) L = GetStartLine();
        }))
      return;
    bool go = true;
    // An empty active project name rebuilds everything. Otherwise the projects are reconciled
    // first; with no change there, an empty component name rebuilds, and otherwise the active
    // component is read again only when reconciling the components changed nothing.
    if (TypeEvent == 0) {
      go = proc.Step(30, [&] {
        if (P.empty()) {
          rebuild();
        } else if (ConformityAllProject()) {
          LoadTree();
          select(1);
        } else if (C.empty()) {
          rebuild();
        } else if (ConformityComponent() || ConformityActiveComponent()) {
          LoadTree();
          select(1);
        }
      });
    } else if (TypeEvent == 1) {
      go = proc.Step(40, [&] {
        // A component event reloads only when the components changed, but selects either way.
        if (ConformityComponent()) LoadTree();
      });
      // Keeps a failed reconciliation step from going on to selection.
      go = go && proc.Step(50, [&] { select(1); });
    } else {
      go = proc.Step(60, [&] {
        // A code event reads the active component's procedures again, then selects the procedure
        // at the cursor line L.
        if (ConformityActiveComponent()) LoadTree();
      });
      go = go && proc.Step(70, [&] { select(L); });
    }
    if (!go) return;
    proc.Step(80, [&] {
      const int32_t row = fgTree.Row();
      // View Object follows the row left selected: only a row code of 1 enables it.
      if (row >= 0 && row < fgTree.Rows()) btmObject.SetEnabled(vb::CLng(fgTree.RowData(row)) == 1);
    });
  });
}

void udProjectExplorer::SelectItemTree(const std::string& /*projectName*/,
                                       const std::string& componentName, int32_t line,
                                       int32_t mode) {
  // Finds, in the model alone, the row of a component of the IDE's active project, or of the
  // procedure that holds a line, and then opens its ancestors and scrolls to it.
  ProcGuard proc(kObject, "SelectItemTree");
  MsgBoxGuard guard(SubsystemWord::QuarnCode, kObject, "SelectItemTree");
  // These codes end the procedure without a report; others go through the message-box guard.
  const std::initializer_list<int32_t> quiet = {vb::err::kSubscriptOutOfRange,
                                                vb::err::kObjectNotSet, 50289};
  std::shared_ptr<vbide::VBProject> project;
  std::string displayKey, fileName;
  int32_t sought = -1;
  if (!guard.StepOrLeave(10, quiet, [&] {
        project = Need(mVBInstance).ActiveVBProject();
        // ShortFileName gives the display key and file name under which the model keys the
        // project.
        if (project) mFunctions::ShortFileName(project, displayKey, fileName);
      }))
    return;
  if (project) {
    std::shared_ptr<vbide::VBComponent> component;
    if (!guard.StepOrLeave(
            20, quiet, [&] { component = Need(Need(project).VBComponents()).Item(componentName); }))
      return;
    // The model is only read here: what it lacks is sought nowhere.
    const auto componentEntry = [&]() -> std::shared_ptr<cComponentes> {
      if (!mProjects) return nullptr;
      auto p = mProjects->Find(ProjectKey(displayKey, fileName));
      auto t = p ? p->Find(static_cast<int32_t>(component->Type())) : nullptr;
      return t ? t->Find(componentName) : nullptr;
    };
    if (!guard.StepOrLeave(30, quiet, [&] {
          if (!component) return;
          if ((mode == 1 && line == 0) || mode == 2) {
            if (auto c = componentEntry()) sought = c->Row();
          } else if (mode == 1) {
            const auto module = component->CodeModule();
            // A line past the end (a module of no lines has no line 1) lies in no procedure.
            const std::string name = module && line >= 1 && line <= module->CountOfLines()
                                         ? module->ProcOfLine(line)
                                         : std::string();
            const auto c = componentEntry();
            if (c) sought = c->Row();
            if (!name.empty()) {
              // The kind is worked out from the procedure's name and the line within it.
              const int32_t kind = mFunctions::ReturnTypeProcedure(module, name, line, true);
              const ProcKind* k = KindOf(kind);
              const bool shown = k && (k->filter == Filter::Ctl      ? btnCtl.Value()
                                       : k->filter == Filter::Method ? btnMethod.Value()
                                                                     : btnProperty.Value());
              if (shown) {
                const auto n = c ? c->Find(name) : nullptr;
                const auto entry = n ? n->Find(kind) : nullptr;
                // A shown kind the model lacks leaves sought at 0, and then nothing is selected.
                sought = entry ? entry->Row() : 0;
              }
            }
          }
        }))
      return;
  }
  guard.StepOrLeave(40, quiet, [&] {
    // Row 0, the first project row, and rows past the end are never selected here.
    if (sought <= 0 || sought >= fgTree.Rows()) return;
    // Every ancestor up to the project row is expanded, so the row is visible before it becomes
    // current and is scrolled to the top.
    for (int32_t r = fgTree.GetNodeRow(sought, forms::flexNTParent); r >= 0;
         r = fgTree.GetNodeRow(r, forms::flexNTParent)) {
      fgTree.SetIsCollapsed(r, forms::flexOutlineExpanded);
      if (fgTree.RowOutlineLevel(r) == 0) break;
    }
    fgTree.SetRow(sought);
    fgTree.SetTopRow(sought);
  });
}

void udProjectExplorer::SelectRowTree(int32_t row) {
  ProcGuard proc(kObject, "SelectRowTree");
  proc.Step(10, [&] {
    if (row < 0 || row >= fgTree.Rows()) return;
    fgTree.SetRow(row);
    fgTree.SetTopRow(fgTree.Row());
  });
}

std::string udProjectExplorer::GetActiveVBProjectName() {
  ProcGuard proc(kObject, "GetActiveVBProjectName");
  std::string name;
  proc.Step(10, [&] {
    // Empty without an IDE or active project; the Tree handler takes empty as no project and
    // rebuilds.
    if (!mVBInstance) return;
    if (auto project = mVBInstance->ActiveVBProject()) name = project->Name();
  });
  return name;
}

std::string udProjectExplorer::GetSelectedVBComponent() {
  ProcGuard proc(kObject, "GetSelectedVBComponent");
  std::string name;
  proc.Step(10, [&] {
    if (!mVBInstance) return;
    if (auto component = mVBInstance->SelectedVBComponent()) name = component->Name();
  });
  return name;
}

int32_t udProjectExplorer::GetStartLine() {
  ProcGuard proc(kObject, "GetStartLine");
  // Stays 1 without an IDE or an active code pane; otherwise the selection's start line.
  int32_t line = 1;
  proc.Step(10, [&] {
    if (!mVBInstance) return;
    if (auto pane = mVBInstance->ActiveCodePane()) {
      int32_t startColumn = 0, endLine = 0, endColumn = 0;
      pane->GetSelection(line, startColumn, endLine, endColumn);
    }
  });
  return line;
}

// ---------------------------------------------------------------------------------------------
// Buttons.

void udProjectExplorer::ButtonEnabled(bool bEnable) {
  // Expand and Collapse stay enabled: only the filters and Refresh are locked while the outline
  // reloads.
  btnCtl.SetEnabled(bEnable);
  btnMethod.SetEnabled(bEnable);
  btnProperty.SetEnabled(bEnable);
  btnRefresh.SetEnabled(bEnable);
}

void udProjectExplorer::FilterClick(forms::ButtonPlus& button, const char* procedure,
                                    const char* value) {
  // Flips one filter, saves it, reloads the outline from the current model without reading the IDE
  // again, and selects again.
  Exclusive([this, &button, procedure, value] {
    ProcGuard proc(kObject, procedure);
    if (!proc.Step(10, [&] { ButtonEnabled(false); })) return;
    // The four buttons come back however the handler ends.
    OnExit enable([this] { ButtonEnabled(true); });
    if (!proc.Step(20, [&] {
          button.SetValue(!button.Value());
          button.SetValue2(button.Value());
        }))
      return;
    if (!proc.Step(30, [&] {
          Need(gAppSettings).SaveSetting(kSettings, value, std::string(button.Value() ? "1" : "0"));
        }))
      return;
    if (!proc.Step(40, [&] { LoadTree(); })) return;
    if (!proc.Step(
            50, [&] { SelectItemTree(GetActiveVBProjectName(), GetSelectedVBComponent(), 1, 1); }))
      return;
    if (!proc.Step(60, [&] { ButtonEnabled(true); })) return;
    proc.Step(70, [&] {
      // Focus goes to Refresh only when it is visible.
      if (btnRefresh.Widget() && btnRefresh.Widget()->isVisible()) btnRefresh.SetFocus();
    });
  });
}

void udProjectExplorer::btnCtl_Click() {
  FilterClick(btnCtl, "btnCtl_Click", "btmCtl");
}
void udProjectExplorer::btnMethod_Click() {
  FilterClick(btnMethod, "btnMethod_Click", "btmMethod");
}
void udProjectExplorer::btnProperty_Click() {
  FilterClick(btnProperty, "btnProperty_Click", "btmProperty");
}

void udProjectExplorer::btnRefresh_Click() {
  Exclusive([this] {
    ProcGuard proc(kObject, "btnRefresh_Click");
    if (!proc.Step(10, [&] { ButtonEnabled(false); })) return;
    OnExit enable([this] { ButtonEnabled(true); });
    // Unlike a filter click, a refresh rebuilds the model from the IDE before reloading.
    if (!proc.Step(20, [&] {
          ProjectTree();
          LoadTree();
        }))
      return;
    proc.Step(30,
              [&] { SelectItemTree(GetActiveVBProjectName(), GetSelectedVBComponent(), 1, 1); });
  });
}

void udProjectExplorer::OutlineAll(const char* procedure, int16_t level) {
  ProcGuard proc(kObject, procedure);
  if (!proc.Step(10, [&] { fgTree.Outline(level); })) return;
  proc.Step(20, [&] {
    if (btnRefresh.Widget() && btnRefresh.Widget()->isVisible()) btnRefresh.SetFocus();
  });
}

void udProjectExplorer::btnExpand_Click() {
  // Level 100 lies above every outline level used (0 to 3), so every row opens.
  OutlineAll("btnExpand_Click", 100);
}

void udProjectExplorer::btnCollapse_Click() {
  OutlineAll("btnCollapse_Click", 0);
}

void udProjectExplorer::btmCode_Click() {
  ProcGuard proc(kObject, "btmCode_Click");
  // View Code is a double-click on the current row with View Object off.
  if (!proc.Step(10, [&] { mViewObject = false; })) return;
  if (!proc.Step(20, [&] {
        if (fgTree.Widget() && fgTree.Widget()->isVisible()) fgTree.SetFocus();
      }))
    return;
  proc.Step(30, [&] { fgTree_DblClick(); });
}

void udProjectExplorer::btmObject_Click() {
  ProcGuard proc(kObject, "btmObject_Click");
  // View Object is a double-click with mViewObject set, which is cleared again afterwards.
  if (!proc.Step(10, [&] { mViewObject = true; })) return;
  if (!proc.Step(20, [&] {
        if (fgTree.Widget() && fgTree.Widget()->isVisible()) fgTree.SetFocus();
      }))
    return;
  if (!proc.Step(30, [&] { fgTree_DblClick(); })) return;
  proc.Step(40, [&] { mViewObject = false; });
}

// ---------------------------------------------------------------------------------------------
// Navigation.

void udProjectExplorer::ViewStates(bool& object, bool& code) {
  // Both stay false outside the grid's rows.
  object = code = false;
  const int32_t row = fgTree.Row();
  if (row < 0 || row >= fgTree.Rows()) return;
  const int32_t rowCode = vb::CLng(fgTree.RowData(row));
  object = rowCode == 1;
  code = rowCode == 0 || rowCode == 1;
}

void udProjectExplorer::fgTree_Click() {
  ProcGuard proc(kObject, "fgTree_Click");
  bool object = false, code = false;
  if (!proc.Step(10, [&] { ViewStates(object, code); })) return;
  if (!proc.Step(20, [&] { btmObject.SetEnabled(object); })) return;
  proc.Step(30, [&] { btmCode.SetEnabled(code); });
}

void udProjectExplorer::fgTree_DblClick() {
  ProcGuard proc(kObject, "fgTree_DblClick");
  std::vector<std::string> parts;
  if (!proc.Step(10, [&] {
        const int32_t row = fgTree.Row();
        // Row 0, the first project row, and project and folder rows (fewer than three key parts)
        // do nothing.
        if (row <= 0 || row >= fgTree.Rows() || fgTree.Col() < 0) return;
        parts = SplitKey(vb::TextOf(fgTree.CellData(row, 0)));
      }))
    return;
  if (parts.size() < 3) return;
  int32_t line = 0;
  if (!proc.Step(20, [&] {
        if (parts.size() > 3) line = vb::CLng(vb::Variant(parts[3]));
      }))
    return;
  // While set, the relay events the IDE raises as the pane moves only re-arm the relay; OnExit
  // clears the flag however positioning ends.
  if (!proc.Step(30, [&] { mPositioning = true; })) return;
  {
    OnExit done([this] { mPositioning = false; });
    proc.Step(40, [&] { PositionProcedure(parts[0], parts[1], parts[2], line); });
  }
}

void udProjectExplorer::PositionProcedure(std::string sProject, std::string sFileName,
                                          std::string sComponent, int32_t nLine) {
  ProcGuard proc(kObject, "PositionProcedure");
  std::shared_ptr<vbide::VBProject> found;
  if (!proc.Step(10, [&] {
        // Projects are matched by IDE name and file name, compared without case, as the row keys
        // hold them; the first match wins.
        for (const auto& project : Need(Need(mVBInstance).VBProjects())) {
          if (vb::StrComp(project->Name(), sProject, vb::CompareMethod::Text) == 0 &&
              vb::StrComp(FileNameProject(project), sFileName, vb::CompareMethod::Text) == 0) {
            found = project;
            break;
          }
        }
      }))
    return;
  if (!found) return;
  std::shared_ptr<vbide::VBComponent> component;
  if (!proc.Step(20, [&] { component = Need(found->VBComponents()).Item(sComponent); })) return;
  if (!component) return;
  if (nLine > 0 && mViewObject) {
    proc.Step(30, [&] { component->Activate(); });
    return;
  }
  if (nLine <= 0) {
    if (mViewObject) {
      proc.Step(40, [&] { component->Activate(); });
      return;
    }
    nLine = 1;
  }
  std::shared_ptr<vbide::CodePane> pane;
  if (!proc.Step(50, [&] {
        pane = Need(component->CodeModule()).CodePane();
        Need(pane);
      }))
    return;
  if (!proc.Step(60, [&] { pane->SetTopLine(nLine); })) return;
  if (!proc.Step(70, [&] { pane->SetSelection(nLine, 1, nLine, 1); })) return;
  if (!proc.Step(80, [&] { Need(pane->Window()).SetVisible(false); })) return;
  if (!proc.Step(90, [&] { pane->Show(); })) return;
  proc.Step(100, [&] { win::DoEvents(); });
}

void udProjectExplorer::fgTree_AfterCollapse(int32_t row, int16_t /*state*/) {
  ProcGuard proc(kObject, "fgTree_AfterCollapse");
  proc.Step(10, [&] {
    // Only folder rows, at level 1, switch between the closed and open pictures.
    if (row < 0 || row >= fgTree.Rows() || fgTree.RowOutlineLevel(row) != 1) return;
    fgTree.SetCellPicture(
        row, 0,
        fgTree.IsCollapsed(row) == forms::flexOutlineCollapsed ? kClosedFolder : kOpenFolder);
  });
}

void udProjectExplorer::fgTree_MouseMove() {
  // Runs at every move of the pointer: a failed read is not worth a report.
  LeaveQuietly([&] {
    const int32_t row = fgTree.MouseRow();
    // The tooltip is worked out again only when the pointer enters another row.
    if (row == mLastMouseRow) return;
    mLastMouseRow = row;
    if (row < 0) return;
    const std::string text = fgTree.TextMatrix(row, 0);
    // Example: a level-3 procedure row is indented (3 + 4) × 195 = 1365; the tip shows the full
    // text only when that plus the text's width is wider than column 0.
    const int16_t indent = static_cast<int16_t>((fgTree.RowOutlineLevel(row) + 4) * 195);
    const int32_t needed = indent + fgTree.CellTextWidth(row, 0);
    fgTree.SetToolTipText(needed > fgTree.ColWidth(0) ? text : std::string());
  });
}

// ---------------------------------------------------------------------------------------------
// The context menus.

void udProjectExplorer::fgTree_MouseDown(int16_t button, int16_t /*shift*/, float /*x*/, float y) {
  ProcGuard proc(kObject, "fgTree_MouseDown");
  // Only the right button, bit 2, opens the menu.
  if ((button & 2) == 0) return;
  int32_t r = 0;
  if (!proc.Step(10, [&] {
        const int32_t rows = fgTree.Rows();
        // Finds the row under y by adding the heights of visible rows from the top row. Example,
        // with expanded rows 240 high: y = 500 passes 240 and 480 and stops in the third row. A
        // collapsed row's descendants are skipped by jumping to its next sibling, or to the next
        // sibling of the nearest ancestor that has one.
        r = std::min(fgTree.TopRow(), rows);
        double bottom = 0;
        while (y > bottom && r < rows) {
          bottom += fgTree.RowHeight(r);
          if (y < bottom) break;
          int32_t next = r + 1;
          if (fgTree.IsCollapsed(r) != forms::flexOutlineExpanded) {
            next = fgTree.GetNodeRow(r, forms::flexNTNextSibling);
            for (int32_t up = r; next < 0;) {
              up = fgTree.GetNodeRow(up, forms::flexNTParent);
              if (up < 0) break;
              next = fgTree.GetNodeRow(up, forms::flexNTNextSibling);
            }
            if (next < 0) break;  // nothing visible below r
          }
          r = next;
        }
        // Below the last row r reaches Rows, and the last row is taken.
        fgTree.SetRow(r == rows ? r - 1 : r);
      }))
    return;
  bool object = false, code = false;
  if (!proc.Step(20, [&] { ViewStates(object, code); })) return;
  if (!proc.Step(30, [&] {
        btmObject.SetEnabled(object);
        mnuObjectVB6.SetEnabled(object);
        mnuObject.SetEnabled(object);
        btmCode.SetEnabled(code);
        mnuCodeVB6.SetEnabled(code);
        mnuCode.SetEnabled(code);
        const int32_t row = fgTree.Row();
        // Export is enabled only below the folder level, on component and procedure rows.
        mnuExport.SetEnabled(row >= 0 && row < fgTree.Rows() && fgTree.RowOutlineLevel(row) > 1);
      }))
    return;
  for (const AddItem& a : addItems_)
    if (!proc.Step(40, [&] { a.item->SetEnabled(CheckEnableButtonADD(a.command)); })) return;
  proc.Step(50, [&] { PopupMenu(mnuExplorerVB6); });
}

namespace {

// The IDE's own Project-menu command of that caption ("&" accelerators ignored); none when the
// path to it is missing.
std::shared_ptr<win::CommandBarControl> ProjectCommand(const std::shared_ptr<vbide::VBE>& vbe,
                                                       const std::string& caption) {
  // Need raises when no IDE is held; CheckEnableButtonADD drops that quietly, ExecuteAddCommand
  // reports it.
  auto bars = Need(vbe).CommandBars();
  auto bar = bars ? bars->Find("Menu Bar") : nullptr;
  auto project = bar ? Need(bar->Controls()).Find("Project") : nullptr;
  auto controls = project ? project->Controls() : nullptr;
  return controls ? controls->Find(caption) : nullptr;
}

}  // namespace

bool udProjectExplorer::CheckEnableButtonADD(const std::string& caption) {
  ProcGuard proc(kObject, "CheckEnableButtonADD");
  bool enabled = false;
  // Any failure in reading the command leaves the item disabled.
  LeaveQuietly([&] {
    auto command = ProjectCommand(mVBInstance, caption);
    enabled = command && command->Enabled();
  });
  return enabled;
}

void udProjectExplorer::ExecuteAddCommand(const char* procedure, const char* command) {
  ProcGuard proc(kObject, procedure);
  proc.Step(10, [&] {
    auto control = ProjectCommand(mVBInstance, command);
    // A command not found raises invalid procedure call under the menu's procedure name.
    if (!control) vb::Raise(vb::err::kInvalidProcedureCall);
    control->Execute();
  });
}

std::string udProjectExplorer::nameRemoveComponent(int32_t row) {
  ProcGuard proc(kObject, "nameRemoveComponent");
  std::string caption;
  proc.Step(10, [&] {
    if (fgTree.Row() < 0) return;
    const auto parts = SplitKey(vb::TextOf(fgTree.CellData(row, 0)));
    // Example: a component row keyed "P\r\n\r\nForm1" gives "Remove Form1"; project and folder
    // rows give "Remove".
    caption = parts.size() < 3 ? "Remove" : "Remove " + parts[2];
  });
  return caption;
}

bool udProjectExplorer::CheckObjEnable(int32_t row) {
  ProcGuard proc(kObject, "CheckObjEnable");
  // Starts true; project and folder rows answer false, and so does a component whose properties
  // hold an OnSheetActivate item. A failed read is dropped quietly and answers what was set so
  // far.
  bool enable = true;
  LeaveQuietly([&] {
    if (fgTree.Row() < 0) return;
    const auto parts = SplitKey(vb::TextOf(fgTree.CellData(row, 0)));
    if (parts.size() < 3) {
      enable = false;
      return;
    }
    for (const auto& project : Need(Need(mVBInstance).VBProjects())) {
      if (vb::StrComp(project->Name(), parts[0], vb::CompareMethod::Text) != 0 ||
          vb::StrComp(FileNameProject(project), parts[1], vb::CompareMethod::Text) != 0)
        continue;
      auto component = Need(project->VBComponents()).Item(parts[2]);
      if (Need(Need(component).Properties()).Item("OnSheetActivate")) enable = false;
      // Only the first project that matches is examined.
      return;
    }
  });
  return enable;
}

}  // namespace zazav
