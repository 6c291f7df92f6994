#include "builders/control_name.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/line_numbers.h"
#include "common/procedures.h"
#include "platform/vb/app.h"
#include "platform/vb/names.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/vb/variant.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav::mControlName {

namespace {

// The name a component's code calls itself by besides Me: its designer's object in a user
// control, a user document or a property page, the form's name otherwise.
std::string SelfName(const vbide::VBComponent& component) {
  const vbide::vbext_ComponentType type = component.Type();
  if (type == vbide::vbext_ct_UserControl || type == vbide::vbext_ct_PropPage ||
      type == vbide::vbext_ct_DocObject)
    return vbide::ObjectWordOf(type);
  return component.Name();
}

// What the new name of a control of `component` must not be besides the names of its code: the
// component's own name, its project's and the project's other components'.
NamesAround NamesAroundOf(const vbide::VBComponent& component) {
  NamesAround around;
  around.component = component.Name();
  if (const auto components = component.Collection()) {
    if (const auto project = components->Parent()) around.project = project->Name();
    for (const auto& c : *components)
      if (c.get() != &component) around.components.push_back(c->Name());
  }
  return around;
}

// The box's text of a rename refused for the names it would write: each clash, on the line of the
// form's code that gives it.
std::string ClashesSaid(const vbide::CodeModule& module, const std::string& oldName,
                        const std::string& newName, const std::vector<Clash>& clashes) {
  std::string said = oldName + " was not renamed to " + newName + " in the code of " +
                     module.Name() + ", which was left as it was: VB would read " + newName +
                     " there as something else.";
  for (const Clash& c : clashes)
    said +=
        "\r\n" +
        (c.line > 0 ? module.Name() + ", line " + std::to_string(ShownLine(module, c.line)) + ": "
                    : std::string()) +
        c.name + " " + c.why + ".";
  return said + "\r\nRename the control again.";
}

std::string CodeOf(vbide::CodeModule& module) {
  const int32_t count = module.CountOfLines();
  return count < 1 ? std::string() : module.Lines(1, count);
}

}  // namespace

OldNameOnDesigner OldNameStays(vbide::VBComponent& component, const std::string& oldName,
                               const std::string& newName) {
  if (vb::SameText(oldName, newName)) return OldNameOnDesigner::kNone;
  const auto designer = component.Designer();
  if (!designer) return OldNameOnDesigner::kNone;
  const auto controls = designer->VBControls()->All();
  const auto named = [&](const std::string& name, const vbide::VBControl* like) {
    return std::find_if(controls.begin(), controls.end(), [&](const auto& c) {
      return vb::SameText(c->Name(), name) &&
             (!like || (c->Index() >= 0 && vb::SameText(c->ProgId(), like->ProgId())));
    });
  };
  const auto old = named(oldName, nullptr);
  if (old == controls.end()) return OldNameOnDesigner::kNone;
  if ((*old)->Index() >= 0 && named(newName, old->get()) != controls.end())
    return OldNameOnDesigner::kArrayMembers;
  return OldNameOnDesigner::kControl;
}

bool RunUpdateCodeName(const std::shared_ptr<vbide::CodeModule>& module, const std::string& oldName,
                       const std::string& newName) {
  ProcGuard proc("mControlName", "RunUpdateCodeName");
  if (!module) return true;
  // While other members of the control's array keep the old name, its code is theirs.
  bool stays = false;
  if (!proc.Step(5,
                 [&] {
                   const auto component = module->Parent();
                   stays = component &&
                           OldNameStays(*component, oldName, newName) != OldNameOnDesigner::kNone;
                 }) ||
      stays)
    return true;
  int32_t count = 0;
  if (!proc.Step(10, [&] { count = module->CountOfLines(); })) return true;
  if (count < 1) return true;
  std::string text;
  if (!proc.Step(20, [&] { text = module->Lines(1, count); })) return true;
  vb::Variant table;
  if (!proc.Step(30, [&] { table = mFunctions::AllNameProcedures(module, oldName); })) return true;
  if (!table.IsArray()) return true;
  std::vector<std::string> events;
  const vb::Array& t = table.GetArray();
  for (int32_t row = 1; row <= t.UBound(1); ++row) {
    if (!t(row, mFunctions::kColEventLine).IsEmpty() &&
        !t(row, mFunctions::kColEventCount).IsEmpty())
      events.push_back(vb::TextOf(t(row, mFunctions::kColName)));
  }
  // The name the code calls the form by qualifies its controls (frmMain!Exit); other objects'
  // members keep the old name. The names around the form are what the new name must not be.
  std::string self;
  NamesAround around;
  if (!proc.Step(35, [&] {
        const auto component = module->Parent();
        if (!component) return;
        self = SelfName(*component);
        around = NamesAroundOf(*component);
      }))
    return true;
  CheckedRename renamed = RenameChecked(text, oldName, newName, events, self, around);
  // A name the rename would write that VB binds to something else: the code stays as it was, and
  // the person is told why, so that the control can be renamed again.
  if (!renamed.clashes.empty()) {
    proc.Step(37, [&] {
      vb::person().MsgBox(ClashesSaid(*module, oldName, newName, renamed.clashes),
                          vb::vbExclamation, vb::App::Title());
    });
    return false;
  }
  std::string& updated = renamed.text;
  if (updated == text) return true;
  // VB refuses a line longer than 1023 characters: the code stays as it was, and the person is
  // told which line the new name would make too long. Every change puts the new name in place
  // of the old one, so only a longer name can lengthen a line.
  if (const int32_t line = newName.size() > oldName.size() ? LineMadeTooLong(text, updated) : 0) {
    proc.Step(38, [&] {
      vb::person().MsgBox(module->Name() + ", line " + std::to_string(ShownLine(*module, line)) +
                              ": with the name " + newName +
                              " the line would be longer than 1023 characters. The code was "
                              "left as it was.",
                          vb::vbExclamation, vb::App::Title());
    });
    return true;
  }
  // The new text goes in above the old lines, which go only once it stands. A final break adds
  // no line, so the one written after the text keeps a last line that is empty (a module ending
  // in an empty line) and is no line of its own otherwise.
  updated += "\r\n";
  bool inserted = false;
  if (!proc.Step(40,
                 [&] {
                   module->InsertLines(1, updated);
                   inserted = true;
                 }) ||
      !inserted)
    return true;
  // The old lines are the module's last `count` ones, whatever the text split into: the counts
  // come from the module itself.
  bool deleted = false;
  proc.Step(50, [&] {
    const int32_t total = module->CountOfLines();
    module->DeleteLines(total - count + 1, count);
    deleted = true;
  });
  if (deleted) return true;
  // The old lines stayed: the new ones go again, so the module keeps its old text whole.
  auto takeBack = [&] {
    const int32_t total = module->CountOfLines();
    module->DeleteLines(1, total - count);
  };
  if (!proc.Ended()) {
    proc.Step(60, takeBack);
  } else {
    ResumeNext(takeBack);
  }
  return true;
}

std::vector<UseLeft> UsesLeft(const std::shared_ptr<vbide::VBComponent>& form,
                              const std::string& oldName, const std::string& newName) {
  std::vector<UseLeft> left;
  if (!form || oldName.empty() || vb::SameText(oldName, newName)) return left;
  const auto add = [&](const std::shared_ptr<vbide::VBComponent>& c, vbide::CodeModule& module,
                       const std::vector<NameUse>& uses) {
    for (const NameUse& u : uses) {
      std::string line = module.Lines(u.line, 1);
      line.erase(0, line.find_first_not_of(" \t"));
      const bool saved = !c->FilePath().empty();
      left.push_back({c->Name(), ShownLine(module, u.line),
                      saved ? vb::AnsiPath(c->FilePath().filename().string()) : c->Name(),
                      saved ? c->File().FileLineOf(u.line) : u.line, u.written,
                      vbide::Excerpt(line), u.name > 0, u.formObject});
    }
  };
  const auto own = form->CodeModule();
  // The form's event procedures: while another control keeps the old name, those of the old name,
  // which the renamed control no longer has; otherwise those that took the new name and left no
  // procedure of the old one, whose calls from other components by the old name are left.
  const bool stays = OldNameStays(*form, oldName, newName) != OldNameOnDesigner::kNone;
  std::vector<std::string> events;
  if (own) {
    const std::string& now = stays ? oldName : newName;
    const std::vector<mFunctions::ProcedureRow> rows = mFunctions::ProcedureRows(own, now);
    const auto has = [&](const std::string& name) {
      return std::any_of(rows.begin(), rows.end(),
                         [&](const auto& r) { return vb::SameText(r.name, name); });
    };
    for (const auto& row : rows) {
      if (!row.pairs.back().Present() || !vb::IsEventProcedureOf(row.name, now)) continue;
      const std::string called = oldName + std::string(row.name.substr(now.size()));
      if (stays || !has(called)) events.push_back(called);
    }
  }
  // Every component's code, read once: the names the project's standard modules reach
  // everywhere as objects of a form (Public gF As Form), whose members may be the control, and
  // then the uses.
  struct Code {
    std::shared_ptr<vbide::VBComponent> component;
    std::shared_ptr<vbide::CodeModule> module;
    std::string text;
  };
  std::vector<Code> others;
  std::vector<std::string> formObjects;
  if (const auto components = form->Collection())
    for (const auto& c : *components) {
      const auto module = c == form ? nullptr : c->CodeModule();
      if (!module) continue;
      others.push_back({c, module, CodeOf(*module)});
      if (c->Type() == vbide::vbext_ct_StdModule)
        for (std::string& f : FormObjectNames(others.back().text, form->Name(), true))
          formObjects.push_back(std::move(f));
    }
  std::vector<std::string> names = {oldName};
  names.insert(names.end(), events.begin(), events.end());
  const std::vector<std::string> control = {oldName};
  if (own)
    add(form, *own,
        UsesNaming(CodeOf(*own), stays ? names : control, SelfName(*form), true, formObjects));
  if (stays) names = control;
  for (const Code& c : others)
    add(c.component, *c.module, UsesNaming(c.text, names, form->Name(), false, formObjects));
  return left;
}

std::string Described(const UseLeft& use) {
  return use.component + ", line " + std::to_string(use.line) + ": " + use.written +
         (use.call ? ", the old name of the control's event procedure"
                   : ", the control's old name") +
         (use.formObject ? " on an object declared as a form, which may be this one," : ",") +
         " is still in the code: " + use.text;
}

void ShowUsesLeft(const std::shared_ptr<vbide::VBComponent>& form, const std::string& oldName,
                  const std::string& newName) {
  ProcGuard proc("mControlName", "ShowUsesLeft");
  std::vector<UseLeft> left;
  OldNameOnDesigner stays = OldNameOnDesigner::kNone;
  if (!proc.Step(10, [&] {
        left = UsesLeft(form, oldName, newName);
        if (form) stays = OldNameStays(*form, oldName, newName);
      }))
    return;
  // An old name given by hand that a control still bears: its code is that control's.
  if (stays == OldNameOnDesigner::kControl) {
    proc.Step(20, [&] {
      vb::person().MsgBox(
          oldName + " is still the name of a control of " + form->Name() + "; nothing was changed.",
          vb::vbExclamation, vb::App::Title());
    });
    return;
  }
  if (left.empty()) return;
  // One short line each, so that a long list stays within the screen: the file, its line and
  // the text.
  const auto listed = [&](bool formObjects) {
    std::string lines;
    for (const UseLeft& use : left)
      if (use.formObject == formObjects)
        lines += "\r\n" + use.file + ", line " + std::to_string(use.fileLine) + ": " + use.text;
    return lines;
  };
  const std::string controls = listed(false), formObjects = listed(true);
  std::string text;
  if (stays == OldNameOnDesigner::kArrayMembers) {
    text = "Another control of " + form->Name() + " still bears the name " + oldName +
           " (the other members of its control array), so the code of " + oldName +
           " was left as it is. Check these lines for the control now named " + newName + ":\r\n" +
           controls;
  } else if (!controls.empty()) {
    text = oldName + " is now " + newName + ", but these lines still name it by its old name:\r\n" +
           controls;
  }
  if (!formObjects.empty()) {
    text += (text.empty() ? "" : "\r\n\r\n") + oldName + " is now " + newName +
            ". These lines name " + oldName + " on an object declared as a form, which may be " +
            form->Name() + ":\r\n" + formObjects;
  }
  proc.Step(20, [&] { vb::person().MsgBox(text, vb::vbExclamation, vb::App::Title()); });
}

}  // namespace zazav::mControlName
