#include "common/components.h"

#include "platform/vb/text_search.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav::mGlobals {

namespace {

std::shared_ptr<vbide::VBProject> ActiveProject(const std::shared_ptr<vbide::VBE>& vbe) {
  return vbide::Need(vbe).ActiveVBProject();
}

// The component of that name, letter case ignored; none when there is none.
std::shared_ptr<vbide::VBComponent> Named(vbide::VBComponents& components,
                                          const std::string& name) {
  for (int32_t i = 1; i <= components.Count(); ++i) {
    auto c = components.Item(i);
    if (vb::SameText(vbide::Need(c).Name(), name)) return c;
  }
  return nullptr;
}

// The name a component added for `name` is given, when it is free.
std::string WithoutBlanks(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

std::string GetProjectComponent(const std::shared_ptr<vbide::VBE>& vbe, int32_t mode) {
  ProcGuard proc("mGlobals", "GetProjectComponent");
  std::string result;
  std::shared_ptr<vbide::VBProject> project;
  if (!proc.Step(20, [&] { project = ActiveProject(vbe); })) return result;
  if (!project) return result;
  std::shared_ptr<vbide::VBComponents> components;
  if (!proc.Step(30, [&] { components = vbide::Need(project).VBComponents(); })) return result;
  if (mode == 1) result = "All Modules|";
  int32_t count = 0;
  if (!proc.Step(40, [&] { count = vbide::Need(components).Count(); })) return result;
  for (int32_t i = 1; i <= count; ++i) {
    if (!proc.Step(50, [&] { result += vbide::Need(components->Item(i)).Name() + "|"; }))
      return result;
  }
  if (mode == 2) result += "New Module";
  if (!result.empty() && result.back() == '|') result.pop_back();
  return result;
}

std::string GetProjectComponentType(const std::shared_ptr<vbide::VBE>& vbe, int32_t type) {
  ProcGuard proc("mGlobals", "GetProjectComponentType");
  std::string result;
  std::shared_ptr<vbide::VBProject> project;
  if (!proc.Step(10, [&] { project = ActiveProject(vbe); })) return result;
  if (!project) return result;
  std::shared_ptr<vbide::VBComponents> components;
  int32_t count = 0;
  if (!proc.Step(20, [&] {
        components = vbide::Need(project).VBComponents();
        count = vbide::Need(components).Count();
      }))
    return result;
  for (int32_t i = 1; i <= count; ++i) {
    if (!proc.Step(30, [&] {
          auto& c = vbide::Need(components->Item(i));
          if (c.Type() == type) result += c.Name() + "|";
        }))
      return result;
  }
  if (!result.empty()) result.pop_back();
  return result;
}

std::string SelectedVBComponentName(const std::shared_ptr<vbide::VBE>& vbe) {
  ProcGuard proc("mGlobals", "SelectedVBComponentName");
  // Failures leave the answer empty.
  return LeaveQuietly(std::string(), [&] {
    auto selected = vbide::Need(vbe).SelectedVBComponent();
    return selected ? selected->Name() : std::string();
  });
}

bool CheckComponentName(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name) {
  ProcGuard proc("mGlobals", "CheckComponentName");
  // No active project, or no component of that name: the IDE's lookup fails, the answer is False.
  return LeaveQuietly(false, [&] {
    auto project = ActiveProject(vbe);
    if (!project) return false;
    return vbide::Need(project->VBComponents()).Item(name) != nullptr;
  });
}

bool ComponentNameTaken(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                        int32_t type, std::string* lineWhy) {
  ProcGuard proc("mGlobals", "ComponentNameTaken");
  if (lineWhy) lineWhy->clear();
  // No active project: nothing is taken.
  return LeaveQuietly(false, [&] {
    auto project = ActiveProject(vbe);
    if (!project) return false;
    const vbide::NameClash clash =
        vbide::Need(project->VBComponents())
            .WhyNameTaken(name, static_cast<vbide::vbext_ComponentType>(type));
    if (lineWhy && clash.cause == vbide::NameClash::kLine) *lineWhy = clash.text;
    return static_cast<bool>(clash);
  });
}

namespace {

// The component of that name in the active project (letter case ignored), or a new one of the
// type, named after the name without its blanks when that name is free; its code window shown.
// Null when there is no active project or a step was abandoned.
std::shared_ptr<vbide::VBComponent> TargetComponent(ProcGuard& proc,
                                                    const std::shared_ptr<vbide::VBE>& vbe,
                                                    const std::string& name, int32_t type) {
  std::shared_ptr<vbide::VBProject> project;
  if (!proc.Step(20, [&] { project = ActiveProject(vbe); })) return nullptr;
  if (!project) return nullptr;

  std::shared_ptr<vbide::VBComponents> components;
  std::shared_ptr<vbide::VBComponent> target;
  if (!proc.Step(30, [&] {
        components = vbide::Need(project).VBComponents();
        target = Named(vbide::Need(components), name);
      }))
    return nullptr;

  if (!target) {
    // The component-added event runs inside Add and may add or rename components itself, so
    // the target is the component Add made, not whatever stands last afterwards.
    if (!proc.Step(40, [&] {
          target = vbide::Need(components).Add(static_cast<vbide::vbext_ComponentType>(type));
        }))
      return nullptr;
    const std::string newName = WithoutBlanks(name);
    bool taken = false;
    if (!proc.Step(50, [&] {
          taken = components->NameTaken(newName, static_cast<vbide::vbext_ComponentType>(type));
        }))
      return nullptr;
    if (!taken && !newName.empty()) {
      if (!proc.Step(60, [&] { vbide::Need(target).SetName(newName); })) return nullptr;
    }
  }
  if (!proc.Step(70, [&] {
        auto pane = vbide::Need(vbide::Need(target).CodeModule()).CodePane();
        vbide::Need(pane).Show();
        vbide::Need(pane->Window()).SetVisible(true);
      }))
    return nullptr;
  return target;
}

}  // namespace

void InsertTextActiveVbComponent(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                                 const std::string& text, int32_t mode,
                                 const std::string& /*ignored*/, int32_t type,
                                 int32_t caretOffset) {
  ProcGuard proc("mGlobals", "InsertTextActiveVbComponent");
  if (text.empty()) return;
  const auto target = TargetComponent(proc, vbe, name, type);
  if (!target) return;
  const auto module = target->CodeModule();
  // One change to the module per step: a Retry reruns the whole step.
  if (!proc.Step(80, [&] { module->InsertLines(1, " "); })) return;
  if (!proc.Step(85, [&] { module->DeleteLines(1, 1); })) return;
  int32_t caretLine = 0;
  if (!proc.Step(90, [&] {
        const int32_t at =
            mode == 2 ? module->CountOfDeclarationLines() + 1 : module->CountOfLines() + 1;
        module->InsertLines(at, text);
        caretLine = at + caretOffset;
      }))
    return;
  if (!proc.Step(
          100, [&] { vbide::Need(module->CodePane()).SetTopLine(caretLine > 0 ? caretLine : 1); }))
    return;
  proc.Step(110, [&] { module->CodePane()->SetSelection(caretLine, 1, caretLine, 1); });
}

std::string NameForNewComponent(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                                int32_t type) {
  ProcGuard proc("mGlobals", "NameForNewComponent");
  std::string newName;
  proc.Step(10, [&] {
    auto project = ActiveProject(vbe);
    if (!project) return;
    auto& components = vbide::Need(project->VBComponents());
    const std::string stripped = WithoutBlanks(name);
    if (!stripped.empty() && !Named(components, name) &&
        !components.NameTaken(stripped, static_cast<vbide::vbext_ComponentType>(type)))
      newName = stripped;
  });
  return newName;
}

std::string AddVbComponent(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name,
                           int32_t type) {
  ProcGuard proc("mGlobals", "AddVbComponent");
  const auto target = TargetComponent(proc, vbe, name, type);
  return target ? target->Name() : std::string();
}

}  // namespace zazav::mGlobals
