#include "builders/control_name.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "common/line_numbers.h"
#include "common/procedures.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/vb/variant.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav::mControlName {

void RunUpdateCodeName(const std::shared_ptr<vbide::CodeModule>& module, const std::string& oldName,
                       const std::string& newName) {
  ProcGuard proc("mControlName", "RunUpdateCodeName");
  if (!module) return;
  int32_t count = 0;
  if (!proc.Step(10, [&] { count = module->CountOfLines(); })) return;
  if (count < 1) return;
  std::string text;
  if (!proc.Step(20, [&] { text = module->Lines(1, count); })) return;
  vb::Variant table;
  if (!proc.Step(30, [&] { table = mFunctions::AllNameProcedures(module, oldName); })) return;
  if (!table.IsArray()) return;
  std::vector<std::string> events;
  const vb::Array& t = table.GetArray();
  for (int32_t row = 1; row <= t.UBound(1); ++row) {
    if (!t(row, mFunctions::kColEventLine).IsEmpty() &&
        !t(row, mFunctions::kColEventCount).IsEmpty())
      events.push_back(vb::TextOf(t(row, mFunctions::kColName)));
  }
  // The project's other components: their controls of the same name keep it. The form's own
  // name qualifies its controls (frmMain!Exit).
  std::vector<std::string> others;
  std::string form;
  if (!proc.Step(35, [&] {
        const auto component = module->Parent();
        if (component) form = component->Name();
        const auto components = component ? component->Collection() : nullptr;
        if (!components) return;
        for (const auto& c : *components)
          if (c && c != component) others.push_back(c->Name());
      }))
    return;
  std::string updated = UpdateCodeNameText(text, oldName, newName, events, others, form);
  if (updated == text) return;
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
    return;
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
    return;
  // The old lines are the module's last `count` ones, whatever the text split into: the counts
  // come from the module itself.
  bool deleted = false;
  proc.Step(50, [&] {
    const int32_t total = module->CountOfLines();
    module->DeleteLines(total - count + 1, count);
    deleted = true;
  });
  if (deleted) return;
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
}

}  // namespace zazav::mControlName
