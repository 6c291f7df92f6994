/*
 * Reads and builds the ScopeList. ScopeKindOf and ScopeNameOf take apart one entry.
 * GetProjectForFormated reads the active pane's selection, finds the procedure at its start line,
 * and appends the method, component and project entries in that order. On the way it records the
 * caret's line, procedure name and kind in file-level globals that the accessors expose. Each
 * build overwrites the line and name, and when a step fails the entries gathered so far are
 * returned.
 */
#include "common/scope_list.h"

#include "common/procedures.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav {

ScopeKind ScopeKindOf(const std::string& entry) {
  // An entry shorter than the prefix yields a shorter prefix that matches neither constant, so it
  // counts as the method scope.
  const std::string prefix = entry.substr(0, kScopePrefixLength);
  if (prefix == kScopeProject) return ScopeKind::kProject;
  if (prefix == kScopeComponent) return ScopeKind::kComponent;
  return ScopeKind::kMethod;
}

std::string ScopeNameOf(const std::string& entry) {
  if (entry.empty()) return {};
  const size_t open = entry.find('[');
  const size_t start = open == std::string::npos ? 0 : open + 1;
  const size_t end = entry.size() - 1;
  // Example: for "Current Method    [Foo]" the '[' is at index 18, so start is 19 and end is the
  // index of ']', giving "Foo". Without '[' the whole text but its last character is returned, and
  // "[]" gives "".
  return end > start ? entry.substr(start, end - start) : std::string();
}

namespace mFormatText {
namespace {
std::string gCurrentProcName;
int32_t gSelStartLine = 0;
int32_t gCurrentProcKind = 0;

std::string Entry(const char* prefix, const std::string& name) {
  return std::string(prefix) + " [" + name + "]";
}
}  // namespace

const std::string& CurrentProcName() {
  return gCurrentProcName;
}
void CurrentProcName(const std::string& v) {
  gCurrentProcName = v;
}
int32_t SelStartLine() {
  return gSelStartLine;
}
void SelStartLine(int32_t v) {
  gSelStartLine = v;
}
int32_t CurrentProcKind() {
  return gCurrentProcKind;
}
void CurrentProcKind(int32_t v) {
  gCurrentProcKind = v;
}

std::string GetProjectForFormated(const std::shared_ptr<vbide::VBE>& vbe) {
  ProcGuard proc("mFormatText", "GetProjectForFormated");
  std::string result;
  std::shared_ptr<vbide::VBProject> project;
  if (!proc.Step(10, [&] { project = vbide::Need(vbe).ActiveVBProject(); })) return result;
  if (!project) return result;
  std::shared_ptr<vbide::CodePane> pane;
  if (!proc.Step(20, [&] { pane = vbe->ActiveCodePane(); })) return result;
  // Without a code pane the list holds the project entry alone.
  if (pane) {
    std::shared_ptr<vbide::CodeModule> module;
    if (!proc.Step(30, [&] {
          int32_t sl, sc, el, ec;
          pane->GetSelection(sl, sc, el, ec);
          // Only the start line of the selection is kept; the other corners are discarded.
          gSelStartLine = sl;
        }))
      return result;
    // A caret past the module's last line (an empty module) is outside every procedure.
    if (!proc.Step(40, [&] {
          module = pane->CodeModule();
          vbide::Need(module);
          gCurrentProcName =
              gSelStartLine <= module->CountOfLines() ? module->ProcOfLine(gSelStartLine) : "";
        }))
      return result;
    if (!gCurrentProcName.empty()) result += Entry(kScopeMethod, gCurrentProcName) + "|";
    // The component entry is appended even when the caret is outside every procedure.
    if (!proc.Step(50, [&] { result += Entry(kScopeComponent, module->Name()) + "|"; }))
      return result;
    if (!gCurrentProcName.empty() && !proc.Step(60, [&] {
          gCurrentProcKind =
              mFunctions::ReturnTypeProcedure(module, gCurrentProcName, gSelStartLine, false);
        }))
      return result;
  }
  proc.Step(70, [&] { result += Entry(kScopeProject, project->Name()); });
  return result;
}

}  // namespace mFormatText
}  // namespace zazav
