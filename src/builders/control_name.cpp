#include "builders/control_name.h"

#include <cstdint>
#include <string_view>

#include "common/procedures.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"

namespace zazav::mControlName {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// A character that can continue an identifier: a letter (the code page's letters above 127
// too), a digit or "_".
bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

// Replaces every occurrence of `from` that no name character touches on either side.
std::string ReplaceWholeName(const std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  size_t copied = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
    const size_t end = at + from.size();
    if ((at > 0 && IsNameChar(text[at - 1])) || (end < text.size() && IsNameChar(text[end])))
      continue;
    if (out.empty()) out.reserve(text.size() + 64);
    out.append(text, copied, at - copied);
    out.append(to);
    copied = end;
    at = end - 1;
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

// The replacement of `before` + `from` + `after` by `before` + `to` + `after`, as VB's Replace
// makes it: left to right, each match going on after its own last delimiter, so two occurrences
// sharing a delimiter give one replacement.
void ReplaceBetween(std::string& text, std::string_view before, std::string_view from,
                    std::string_view after, std::string_view to) {
  std::string out;
  size_t copied = 0;     // text before it is in `out` (or unchanged when nothing matched yet)
  size_t from_here = 0;  // a match must start here or later, delimiter included
  for (size_t at = text.find(from, before.size()); at != std::string::npos;
       at = text.find(from, at + 1)) {
    const size_t start = at - before.size();
    const size_t end = at + from.size();
    if (start < from_here) continue;
    if (text.compare(start, before.size(), before) != 0) continue;
    if (text.compare(end, after.size(), after) != 0) continue;
    if (out.empty()) out.reserve(text.size() + 64);
    out.append(text, copied, at - copied);
    out.append(to);
    copied = end;
    from_here = end + after.size();
    at = from_here - 1;
  }
  if (copied == 0) return;
  out.append(text, copied, std::string::npos);
  text.swap(out);
}

}  // namespace

std::string UpdateCodeNameText(const std::string& text, const std::string& oldName,
                               const std::string& newName,
                               const std::vector<std::string>& eventProcedures) {
  // An empty new name would strip the old one out of the code; nothing to do for the others.
  if (oldName.empty() || newName.empty() || oldName == newName) return text;
  std::string code = text;
  for (const std::string& procedure : eventProcedures) {
    const size_t underscore = procedure.rfind('_');
    if (underscore == std::string::npos || procedure.compare(0, underscore, oldName) != 0 ||
        underscore != oldName.size())
      continue;
    code = ReplaceWholeName(code, procedure, newName + procedure.substr(underscore));
  }
  struct Pass {
    std::string_view before, after;
  };
  static constexpr Pass kPasses[] = {
      {".", "."},        {" ", " "},       {".", " "}, {" ", "."}, {kLineBreak, kLineBreak},
      {" ", kLineBreak}, {".", kLineBreak}};
  for (const Pass& p : kPasses)
    ReplaceBetween(code, p.before, oldName, p.after, newName);
  return code;
}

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
  const std::string updated = UpdateCodeNameText(text, oldName, newName, events);
  if (updated == text) return;
  // The new text goes in above the old lines, which go only once it stands.
  int32_t written = 1;
  for (char c : updated)
    written += c == '\n';
  bool inserted = false;
  if (!proc.Step(40,
                 [&] {
                   module->InsertLines(1, updated);
                   inserted = true;
                 }) ||
      !inserted)
    return;
  bool deleted = false;
  proc.Step(50, [&] {
    module->DeleteLines(written + 1, count);
    deleted = true;
  });
  if (deleted) return;
  // The old lines stayed: the new ones go again, so the module keeps its old text whole.
  if (!proc.Ended()) {
    proc.Step(60, [&] { module->DeleteLines(1, written); });
  } else {
    ResumeNext([&] { module->DeleteLines(1, written); });
  }
}

}  // namespace zazav::mControlName
