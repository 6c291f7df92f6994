#include "explorer/project_explorer_core.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/procedures.h"
#include "common/system_helpers.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/proc_guard.h"

namespace zazav {

using vbide::Need;

namespace {

constexpr const char* kObject = "udProjectExplorer";

std::vector<std::shared_ptr<vbide::VBProject>> OpenProjects(
    const std::shared_ptr<vbide::VBE>& vbe) {
  const vbide::VBProjects& projects = Need(Need(vbe).VBProjects());
  return {projects.begin(), projects.end()};
}

std::vector<std::shared_ptr<vbide::VBComponent>> ComponentsOf(
    const std::shared_ptr<vbide::VBProject>& project) {
  const vbide::VBComponents& components = Need(Need(project).VBComponents());
  return {components.begin(), components.end()};
}

bool IsProtected(const vbide::VBProject& project) {
  return project.Protection() != vbide::vbext_pp_none;
}

}  // namespace

udProjectExplorerCore::udProjectExplorerCore() = default;
udProjectExplorerCore::~udProjectExplorerCore() = default;

void udProjectExplorerCore::VBInstance(const std::shared_ptr<vbide::VBE>& aInstance) {
  if (aInstance == mVBInstance && projectEvents_) return;
  mVBInstance = aInstance;
  projectEvents_.reset();
  if (!mVBInstance || !mVBInstance->Events()) return;
  // The sink lives and dies with this object, as the relay's does.
  projectEvents_ = mVBInstance->Events()->VBProjectsEvents();
  projectEvents_->ItemAdded = [this](const std::shared_ptr<vbide::VBProject>&) {
    ProjectsChanged();
  };
  projectEvents_->ItemRemoved = [this](const std::shared_ptr<vbide::VBProject>& project) {
    if (!mProjects) return;
    std::string displayKey, fileName;
    mFunctions::ShortFileName(project, displayKey, fileName);
    closed_.push_back(ProjectKey(displayKey, fileName));
    ProjectsChanged();
  };
}

void udProjectExplorerCore::ProjectsChanged() {
  if (!mProjects || !cTreeVBA) return;
  if (RefreshGate(*cTreeVBA, RefreshKind::Project)) return;
  if (!cTreeVBA->RunEventsProject()) cTreeVBA->Defer(RefreshKind::Project, 0);
}

void udProjectExplorerCore::SetTreeVBA(const std::shared_ptr<clsEventCODE>& aTreeVBA) {
  treeSink_.reset();
  cTreeVBA = aTreeVBA;
  if (!cTreeVBA) return;
  treeSink_ = cTreeVBA->TreeEvents();
  // The sink lives and dies with this object, so the relay never calls it once it is gone.
  treeSink_->Tree = [this](int32_t TypeEvent, int32_t TypeObj) {
    cTreeVBA_Tree(TypeEvent, TypeObj);
  };
}

void udProjectExplorerCore::ReleaseModel() {
  mProjects.reset();
  closed_.clear();
  ++generation_;
}

void udProjectExplorerCore::PRBsi(int32_t n) {
  mPRBsi = n;
  int16_t percent = 0;
  if (mPRBCount > 0)
    percent = static_cast<int16_t>(std::floor(static_cast<double>(n) / mPRBCount * 100.0));
  if (ProgressSink) ProgressSink(percent);
}

int32_t udProjectExplorerCore::HostKind(const std::string& processName) {
  if (processName == "EXCEL") return 1;
  if (processName == "MSACCESS") return 2;
  if (processName == "MSPUB") return 5;
  if (processName == "WINWORD") return 6;
  if (processName == "OUTLOOK") return 7;
  return 0;
}

int32_t udProjectExplorerCore::ProjectPicture(int32_t projectType) {
  switch (projectType) {
    case vbide::vbext_pt_StandardExe:
      return 133;
    case vbide::vbext_pt_ActiveXExe:
      return 132;
    case vbide::vbext_pt_ActiveXDll:
      return 131;
    case vbide::vbext_pt_ActiveXControl:
      return 130;
    default:
      return 124;
  }
}

// ---------------------------------------------------------------------------------------------
// The build.

void udProjectExplorerCore::ProjectTree() {
  ProcGuard proc(kObject, "ProjectTree");
  if (!mVBInstance) return;
  std::vector<std::shared_ptr<vbide::VBProject>> projects;
  bool haveProjects = false;
  if (!proc.Step(10, [&] {
        if (!mVBInstance->VBProjects()) return;
        projects = OpenProjects(mVBInstance);
        haveProjects = true;
      }))
    return;
  if (!haveProjects) return;
  if (!proc.Step(20, [&] {
        mProjects = std::make_shared<cProjecteses>();
        closed_.clear();
        ++generation_;
      }))
    return;
  const uint64_t generation = generation_;
  for (const auto& project : projects) {
    if (!proc.Step(30, [&] { ProjectTree_Project(project); })) return;
    if (ModelGone(generation)) return;
  }
  proc.Step(40, [&] { PRBsi(0); });
}

void udProjectExplorerCore::ProjectTree_Project(const std::shared_ptr<vbide::VBProject>& project) {
  ProcGuard proc(kObject, "ProjectTree_Project");
  std::string displayKey, fileName;
  int32_t hostKind = 0;
  std::shared_ptr<cProjectes> entry;
  bool locked = false;
  if (!proc.Step(10, [&] { mFunctions::ShortFileName(project, displayKey, fileName); })) return;
  if (!proc.Step(20, [&] { hostKind = cTreeVBA ? HostKind(cTreeVBA->NameGlobalProcesses()) : 0; }))
    return;
  if (!proc.Step(30, [&] { entry = Need(mProjects).item(displayKey, fileName); })) return;
  if (!proc.Step(40, [&] {
        Need(entry).VBProjectName(Need(project).Name());
        entry->FullFileName(fileName);
        locked = IsProtected(*project);
        entry->Protection(static_cast<int16_t>(project->Protection()));
      }))
    return;
  if (!proc.Step(50, [&] { Need(entry).IcoProject(ProjectPicture(Need(project).Type())); })) return;
  // A protected project refuses its components: none is read.
  if (!proc.Step(60, [&] {
        mPRBCount = locked ? 0 : Need(Need(project).VBComponents()).Count();
        PRBsi(0);
      }))
    return;
  if (locked) return;
  proc.Step(70, [&] { ProjectTree_TypeComponent(project, displayKey, fileName, hostKind); });
}

void udProjectExplorerCore::ProjectTree_TypeComponent(
    const std::shared_ptr<vbide::VBProject>& project, const std::string& displayKey,
    const std::string& fullFileName, int32_t hostKind) {
  ProcGuard proc(kObject, "ProjectTree_TypeComponent");
  const uint64_t generation = generation_;
  std::shared_ptr<cProjectes> entry;
  std::vector<std::shared_ptr<vbide::VBComponent>> components;
  if (!proc.Step(10, [&] { entry = Need(mProjects).item(displayKey, fullFileName); })) return;
  if (!proc.Step(20, [&] { components = ComponentsOf(project); })) return;
  for (const auto& component : components) {
    if (!proc.Step(30, [&] {
          Need(Need(entry).item(Need(component).Type())).TypeExtendProject(hostKind);
        }))
      return;
    if (!proc.Step(40, [&] { ProjectTree_Component(displayKey, fullFileName, component); })) return;
    if (!proc.Step(50, [&] { PRBsi(mPRBsi + 1); })) return;
    // The IDE repaints and other events run; one of them may drop the model.
    if (!proc.Step(60, [] { win::DoEvents(); })) return;
    if (ModelGone(generation)) return;
  }
}

void udProjectExplorerCore::ProjectTree_Component(
    const std::string& displayKey, const std::string& fullFileName,
    const std::shared_ptr<vbide::VBComponent>& component) {
  // On the call stack like every procedure, but it handles its own errors: a missing item (9)
  // ends it quietly with what was recorded; anything else is shown, and it goes on.
  ProcGuard proc(kObject, "ProjectTree_Component");
  MsgBoxGuard guard(SubsystemWord::QuarnCode, kObject, "ProjectTree_Component");
  const std::initializer_list<int32_t> quiet = {vb::err::kSubscriptOutOfRange};
  std::shared_ptr<cComponentes> entry;
  std::shared_ptr<vbide::CodeModule> module;
  if (!guard.StepOrLeave(10, quiet, [&] {
        const vbide::VBComponent& c = Need(component);
        entry = Need(Need(Need(mProjects).item(displayKey, fullFileName)).item(c.Type()))
                    .item(c.Name());
      }))
    return;
  if (!guard.StepOrLeave(20, quiet, [&] { module = Need(component).CodeModule(); })) return;
  if (!entry || !module) return;
  if (!guard.StepOrLeave(30, quiet, [&] { entry->CountLines(module->CountOfLines()); })) return;
  std::vector<mFunctions::ProcedureRow> rows;
  if (!guard.StepOrLeave(40, quiet, [&] { rows = mFunctions::ProcedureRows(module, ""); })) return;
  if (entry->Count() == 0) entry->Reserve(rows.size());
  for (const mFunctions::ProcedureRow& row : rows) {
    std::shared_ptr<cNameProcedures> name;
    if (!guard.StepOrLeave(50, quiet, [&] {
          name = entry->item(row.name);
          if (name->Name() != row.name) name->Name(std::string(row.name));
        }))
      return;
    if (!name) continue;
    for (size_t k = 0; k < row.pairs.size(); ++k) {
      const mFunctions::ProcedureLines& lines = row.pairs[k];
      if (!lines.Present()) continue;
      if (!guard.StepOrLeave(60, quiet, [&] {
            cTypeProcedures& kind = Need(name->item(mFunctions::kPairKind[k]));
            kind.ProcBodyLine(lines.bodyLine);
            kind.ProcCountLines(lines.countLines);
          }))
        return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The reconciliation.

std::string udProjectExplorerCore::FileNameProject(
    const std::shared_ptr<vbide::VBProject>& project) {
  ProcGuard proc(kObject, "FileNameProject");
  std::string result;
  LeaveQuietly([&] { result = Need(project).FileName(); });
  return result;
}

bool udProjectExplorerCore::FindProjectConponent(const std::string& projectName,
                                                 const std::string& componentName,
                                                 const std::string& fullFileName) {
  ProcGuard proc(kObject, "FindProjectConponent");
  return LeaveQuietly(false, [&] {
    for (const auto& project : OpenProjects(mVBInstance)) {
      if (!vb::SameText(project->Name(), projectName) ||
          !vb::SameText(FileNameProject(project), fullFileName))
        continue;
      // A project that lacks the component, or refuses its components (protected), does not
      // end the search: two projects never saved can share one name and one (empty) file name.
      if (LeaveQuietly(
              false, [&] { return Need(project->VBComponents()).Item(componentName) != nullptr; }))
        return true;
    }
    return false;
  });
}

bool udProjectExplorerCore::MatchOpenProjects(ProcGuard& proc, uint64_t generation, bool& changed) {
  struct Row {
    std::string key;  // empty for a project read in during this call
    std::string name;
    std::string file;
    bool seen = false;
  };
  std::vector<Row> table;
  // A project the IDE closed loses its entry first: one of the same name and file open again
  // since (a group opened that holds it too) is read in afresh, after the others.
  if (!proc.Step(15, [&] {
        for (const std::string& key : closed_) {
          if (!Need(mProjects).Find(key)) continue;
          mProjects->Remove(key);
          changed = true;
        }
        closed_.clear();
      }))
    return false;
  if (!proc.Step(20, [&] {
        table.clear();
        for (const auto& p : Need(mProjects).NewEnum())
          table.push_back({ProjectKey(*p), p->VBProjectName(), p->FullFileName(), false});
      }))
    return false;
  std::vector<std::shared_ptr<vbide::VBProject>> open;
  if (!proc.Step(30, [&] { open = OpenProjects(mVBInstance); })) return false;
  // The keys the open projects go by now: an entry under one of them stands for an open project
  // and is never removed, whatever it held before.
  std::unordered_set<std::string> openKeys;
  for (const auto& project : open) {
    std::string name, file;
    if (!proc.Step(40, [&] {
          name = Need(project).Name();
          file = FileNameProject(project);
          std::string displayKey, fileName;
          mFunctions::ShortFileName(project, displayKey, fileName);
          openKeys.insert(FoldKey(ProjectKey(displayKey, fileName)));
        }))
      return false;
    bool matched = false;
    for (Row& row : table) {
      if (vb::SameText(row.name, name) && vb::SameText(row.file, file)) {
        row.seen = true;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (!proc.Step(50, [&] { ProjectTree_Project(project); })) return false;
    if (ModelGone(generation)) return false;
    if (!proc.Step(60, [&] { PRBsi(0); })) return false;
    table.push_back({"", name, file, true});
    changed = true;
  }
  for (const Row& row : table) {
    if (row.seen || openKeys.count(FoldKey(row.key))) continue;
    if (!proc.Step(70, [&] { Need(mProjects).Remove(row.key); })) return false;
    changed = true;
  }
  return true;
}

bool udProjectExplorerCore::ConformityAllProject() {
  ProcGuard proc(kObject, "ConformityAllProject");
  const uint64_t generation = generation_;
  bool changed = false;
  int32_t count = 0;
  if (!proc.Step(10, [&] { count = Need(mProjects).Count(); })) return false;
  if (count > 0) return MatchOpenProjects(proc, generation, changed) && changed;
  closed_.clear();
  std::vector<std::shared_ptr<vbide::VBProject>> open;
  if (!proc.Step(80, [&] {
        if (mVBInstance && mVBInstance->VBProjects()) open = OpenProjects(mVBInstance);
      }))
    return false;
  for (const auto& project : open) {
    if (!proc.Step(90, [&] { ProjectTree_Project(project); })) return false;
    if (ModelGone(generation)) return false;
  }
  if (!proc.Step(100, [&] { PRBsi(0); })) return false;
  return true;
}

bool udProjectExplorerCore::MatchComponents(ProcGuard& proc, uint64_t generation, bool& changed,
                                            const cProjectes* only) {
  // The open projects are read once; a model project stands for those of its name and file.
  struct Open {
    std::shared_ptr<vbide::VBProject> project;
    std::string name;
    std::string file;
    bool locked = false;
  };
  std::vector<Open> open;
  std::vector<std::shared_ptr<cProjectes>> model;
  if (!proc.Step(110, [&] {
        open.clear();
        for (const auto& p : OpenProjects(mVBInstance))
          open.push_back({p, p->Name(), FileNameProject(p), IsProtected(*p)});
        model = Need(mProjects).NewEnum();
      }))
    return false;
  for (const auto& project : model) {
    if (ModelGone(generation)) return false;
    if (only && project.get() != only) continue;
    // The components of the open projects it stands for, by name without letter case; a
    // protected project gives none.
    std::vector<const Open*> matching;
    std::unordered_map<std::string, std::string> present;
    if (!proc.Step(120, [&] {
          matching.clear();
          present.clear();
          for (const Open& o : open) {
            if (!vb::SameText(o.name, project->VBProjectName()) ||
                !vb::SameText(o.file, project->FullFileName()))
              continue;
            matching.push_back(&o);
            if (o.locked) continue;
            for (const auto& c : ComponentsOf(o.project))
              present.try_emplace(FoldKey(c->Name()), c->Name());
          }
        }))
      return false;
    // Removal: what no open project has any more goes; a rename in letter case only is taken.
    std::unordered_set<std::string> kept;
    for (const auto& type : project->NewEnum()) {
      for (const auto& component : type->NewEnum()) {
        if (!proc.Step(130, [&] {
              const auto it = present.find(FoldKey(component->Name()));
              if (it == present.end()) {
                type->Remove(component->Name());
                changed = true;
                return;
              }
              if (component->Name() != it->second) {
                component->Name(it->second);
                changed = true;
              }
              kept.insert(it->first);
            }))
          return false;
      }
    }
    // Addition: every component the model lacks, whatever the removal left.
    for (const Open* o : matching) {
      if (o->locked) continue;
      std::vector<std::shared_ptr<vbide::VBComponent>> components;
      if (!proc.Step(140, [&] { components = ComponentsOf(o->project); })) return false;
      for (const auto& component : components) {
        if (!proc.Step(150, [&] {
              if (kept.count(FoldKey(component->Name()))) return;
              ProjectTree_Component(project->Name(), project->FullFileName(), component);
              changed = true;
            }))
          return false;
      }
    }
  }
  return true;
}

bool udProjectExplorerCore::ConformityComponent() {
  ProcGuard proc(kObject, "ConformityComponent");
  bool changed = false;
  return MatchComponents(proc, generation_, changed) && changed;
}

bool udProjectExplorerCore::ConformityActiveComponent() {
  ProcGuard proc(kObject, "ConformityActiveComponent");
  const uint64_t generation = generation_;
  std::shared_ptr<vbide::VBComponent> selected;
  std::shared_ptr<vbide::VBProject> project;
  std::string displayKey, fileName;
  bool locked = false;
  if (!proc.Step(10, [&] {
        selected = Need(mVBInstance).SelectedVBComponent();
        // The component's own project, never another one that happens to be active.
        project = selected ? Need(selected->Collection()).Parent() : nullptr;
        if (!project) return;
        mFunctions::ShortFileName(project, displayKey, fileName);
        locked = IsProtected(*project);
      }))
    return false;
  // Nothing selected, or a protected project: there is nothing to read.
  if (!project || locked) return true;
  const auto findProject = [&] { return Need(mProjects).Find(ProjectKey(displayKey, fileName)); };
  std::shared_ptr<cProjectes> entry;
  if (!proc.Step(20, [&] { entry = findProject(); })) return false;
  // No entry under the project's key: it was opened, renamed or saved to a new file since the
  // last project refresh. The projects are reconciled, which also drops the entry under the old
  // key; a new entry made here would show the project twice.
  if (!entry) {
    bool changed = false;
    if (!MatchOpenProjects(proc, generation, changed)) return false;
    if (!proc.Step(30, [&] { entry = findProject(); })) return false;
    if (!entry) return true;
  }
  // A component the model lacks was added or renamed since: its project's components are
  // reconciled, so that a renamed one does not show under both names.
  bool known = false;
  if (!proc.Step(40, [&] {
        auto type = entry->Find(static_cast<int32_t>(selected->Type()));
        known = type && type->Find(selected->Name());
      }))
    return false;
  if (!known) {
    bool changed = false;
    if (!MatchComponents(proc, generation, changed, entry.get())) return false;
  }
  std::shared_ptr<cComponentes> component;
  if (!proc.Step(50,
                 [&] { component = Need(entry->item(selected->Type())).item(selected->Name()); }))
    return false;
  // Read afresh: this also catches edits that keep the line count, a procedure renamed.
  if (!proc.Step(60, [&] { Need(component).Clear(); })) return false;
  if (!proc.Step(70,
                 [&] { ProjectTree_Component(entry->Name(), entry->FullFileName(), selected); }))
    return false;
  return true;
}

bool udProjectExplorerCore::ConformityProjectTree() {
  ProcGuard proc(kObject, "ConformityProjectTree");
  const uint64_t generation = generation_;
  bool changed = false;
  int32_t count = 0;
  if (!proc.Step(10, [&] { count = Need(mProjects).Count(); })) return false;
  if (count > 0 && !MatchOpenProjects(proc, generation, changed)) return false;
  if (!MatchComponents(proc, generation, changed)) return false;
  std::string displayKey, fileName, name;
  int32_t lines = 0;
  std::shared_ptr<vbide::VBComponent> selected;
  std::shared_ptr<cTypeComponentes> type;
  if (!proc.Step(160, [&] {
        const vbide::CodeModule& module =
            Need(Need(Need(mVBInstance).ActiveCodePane()).CodeModule());
        name = module.Name();
        lines = module.CountOfLines();
        mFunctions::ShortFileName(mVBInstance->ActiveVBProject(), displayKey, fileName);
        selected = mVBInstance->SelectedVBComponent();
        type = Need(mProjects).item(displayKey, fileName)->item(Need(selected).Type());
      }))
    return false;
  if (!proc.Step(170, [&] {
        if (Need(Need(type).item(name)).CountLines() == lines) return;
        type->Remove(name);
        ProjectTree_Component(displayKey, fileName, selected);
        changed = true;
      }))
    return false;
  return changed;
}

}  // namespace zazav
