#pragma once

// The part of the explorer document udProjectExplorer that has no widgets: the IDE and the relay
// it is handed, the project model, the build that reads the model from the IDE and the
// reconciliations that keep it in step, and the build's progress. The document derives from it
// and turns the progress sink into its progress panel.
//
// A project is held under its display key and its full file name together (ProjectKey): two
// projects of one name saved as files of one name in different folders are two projects.
//
// The build yields to the event loop after each component. When the model is released meanwhile
// (the Hide handler does it), the build or reconciliation ends at its next step, reports nothing
// and touches the released model no more.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer/event_code.h"
#include "explorer/project_model.h"

namespace vbide {
class VBE;
class VBProject;
class VBComponent;
class VBProjectsEvents;
}  // namespace vbide

namespace zazav {

class ProcGuard;

class udProjectExplorerCore {
 public:
  udProjectExplorerCore();
  virtual ~udProjectExplorerCore();
  udProjectExplorerCore(const udProjectExplorerCore&) = delete;
  udProjectExplorerCore& operator=(const udProjectExplorerCore&) = delete;

  // ---- what the shell hands over ----
  // Also follows the IDE's projects being added and removed (opening a group adds each of its
  // projects, File/Open Project removes the open ones first): while a model is held, each asks
  // for a project refresh through the relay's gate, as a window opening does. The entry of a
  // project removed goes at the next reconciliation of the projects, also when a project of the
  // same name and file is open again by then: that one is read afresh and takes its place after
  // the others, as the IDE lists it.
  void VBInstance(const std::shared_ptr<vbide::VBE>& aInstance);
  // Keeps the relay and subscribes cTreeVBA_Tree to its Tree event. Neither side calls the
  // other once that side is gone: the subscription ends with this object.
  void SetTreeVBA(const std::shared_ptr<clsEventCODE>& aTreeVBA);
  const std::shared_ptr<clsEventCODE>& TreeVBA() const { return cTreeVBA; }

  // ---- the model ----
  // The root; none while the window is hidden.
  const std::shared_ptr<cProjecteses>& Projects() const { return mProjects; }
  // Drops the model, as the Hide handler does.
  void ReleaseModel();

  // ---- the build ----
  // Replaces the model by a new one of all open projects; leaves the model alone without an IDE.
  void ProjectTree();
  // Finds or creates the project's entry, sets its fields and reads its components (none of a
  // protected project).
  void ProjectTree_Project(const std::shared_ptr<vbide::VBProject>& project);
  // Reads every component of the project into its entry, yielding after each.
  void ProjectTree_TypeComponent(const std::shared_ptr<vbide::VBProject>& project,
                                 const std::string& displayKey, const std::string& fullFileName,
                                 int32_t hostKind);
  // Finds or creates the component's entry and records its line count and procedures; adds and
  // overwrites, never removes.
  void ProjectTree_Component(const std::string& displayKey, const std::string& fullFileName,
                             const std::shared_ptr<vbide::VBComponent>& component);

  // ---- the reconciliation ----
  // The project's file name; "" for a project never saved, or when it cannot be read.
  std::string FileNameProject(const std::shared_ptr<vbide::VBProject>& project);
  // Whether an open project of that name and file name has a component of that name (letter
  // case ignored throughout).
  bool FindProjectConponent(const std::string& projectName, const std::string& componentName,
                            const std::string& fullFileName);
  // Projects opened, closed, renamed or saved to a new file. Answers whether the model changed.
  bool ConformityAllProject();
  // Components removed from or added to the open projects. Answers whether the model changed.
  bool ConformityComponent();
  // Reads the selected component's procedures again, under its own project. A project the
  // model lacks under its key (opened, renamed or saved as since) has the projects reconciled
  // first, and a component it lacks (added or renamed) its project's components. Answers True.
  // Never makes a project entry of its own.
  bool ConformityActiveComponent();
  // The steps of the first two, and the active component read again when its line count
  // changed. Answers whether a step changed the model.
  bool ConformityProjectTree();

  // ---- progress ----
  // Components of the project being read done so far; setting it shows the whole percentage of
  // PRBCount on the progress sink (0 while PRBCount is not above 0).
  int32_t PRBsi() const { return mPRBsi; }
  void PRBsi(int32_t n);
  int32_t PRBCount() const { return mPRBCount; }
  void PRBCount(int32_t v) { mPRBCount = v; }
  std::function<void(int16_t percent)> ProgressSink;

  // The host kind of a host process name: 1 Excel, 2 Access, 5 Publisher, 6 Word, 7 Outlook, 0
  // any other.
  static int32_t HostKind(const std::string& processName);
  // The outline picture of a project type.
  static int32_t ProjectPicture(int32_t projectType);

 protected:
  // The handler of the relay's Tree event; the document's.
  virtual void cTreeVBA_Tree(int32_t /*TypeEvent*/, int32_t /*TypeObj*/) {}

  std::shared_ptr<vbide::VBE> mVBInstance;
  std::shared_ptr<cProjecteses> mProjects;
  std::shared_ptr<clsEventCODE> cTreeVBA;
  int32_t mPRBCount = 0;
  int32_t mPRBsi = 0;

 private:
  // Each new or released model has a number of its own: work that began on another model stops.
  bool ModelGone(uint64_t generation) const { return generation != generation_ || !mProjects; }
  // The shared steps of the reconciliations; each answers false when the procedure is to end
  // (an abort, or a model gone).
  bool MatchOpenProjects(ProcGuard& proc, uint64_t generation, bool& changed);
  // Of every model project, or of `only`.
  bool MatchComponents(ProcGuard& proc, uint64_t generation, bool& changed,
                       const cProjectes* only = nullptr);

  // A project added to or removed from the IDE. A project refresh already pending or running
  // may have read the projects before the change: one more is put off until after it.
  void ProjectsChanged();

  uint64_t generation_ = 0;
  std::shared_ptr<clsEventCODE::TreeSink> treeSink_;
  std::shared_ptr<vbide::VBProjectsEvents> projectEvents_;
  // The keys of the projects the IDE removed since the projects were last read or
  // reconciled.
  std::vector<std::string> closed_;
};

}  // namespace zazav
