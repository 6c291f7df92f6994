#include "codetext/control_rename.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/vb/text_search.h"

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

// Where `needle` starts in `text`, every place, overlapping ones included. A module's text is
// full of the first letter of its control names, so the search looks for the whole needle.
std::vector<size_t> FindAll(const std::string& text, std::string_view needle) {
  std::vector<size_t> found;
  if (needle.empty()) return found;
  for (size_t at = vb::FindText(text, needle); at != std::string_view::npos;
       at = vb::FindText(text, needle, at + 1))
    found.push_back(at);
  return found;
}

bool IsName(std::string_view s) {
  for (char c : s)
    if (!IsNameChar(c)) return false;
  return true;
}

// Renames every event procedure of `events` whose part before its last "_" is `oldName`, as a
// whole identifier, in one pass over the occurrences of the old name. The renamed names are
// whole identifiers again and none of them is another name of the list, so one pass gives what
// renaming the procedures one after the other gives.
std::string RenameEventProcedures(const std::string& text, const std::string& oldName,
                                  const std::string& newName,
                                  const std::vector<std::string>& events) {
  std::vector<std::string_view> rests;  // "_Click" of oldName_Click
  for (const std::string& procedure : events) {
    const size_t underscore = procedure.rfind('_');
    if (underscore == oldName.size() && procedure.compare(0, underscore, oldName) == 0)
      rests.push_back(std::string_view(procedure).substr(underscore));
  }
  if (rests.empty()) return text;
  std::string out;
  size_t copied = 0;
  for (size_t at : FindAll(text, oldName)) {
    if (at < copied || (at > 0 && IsNameChar(text[at - 1]))) continue;
    size_t end = at + oldName.size();
    if (end >= text.size() || text[end] != '_') continue;
    const size_t restAt = end;
    while (end < text.size() && IsNameChar(text[end]))
      ++end;
    const std::string_view rest(text.data() + restAt, end - restAt);
    if (std::find(rests.begin(), rests.end(), rest) == rests.end()) continue;
    if (out.empty()) out.reserve(text.size() + 64);
    out.append(text, copied, at - copied);
    out.append(newName);
    out.append(rest);
    copied = end;
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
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

struct Pass {
  std::string_view before, after;
};
constexpr Pass kPasses[] = {
    {".", "."},        {" ", " "},       {".", " "}, {" ", "."}, {kLineBreak, kLineBreak},
    {" ", kLineBreak}, {".", kLineBreak}};

// The seven passes, each as VB's Replace of `before` + `from` + `after` by the same delimiters
// around `to`: left to right, each match going on after its own last delimiter, so two
// occurrences sharing a delimiter give one replacement. A pass can only match an occurrence of
// `from` that stood in the text before the first pass (a replaced name never holds `from`
// between delimiters unless it equals it), and delimiters are never replaced; so the occurrences
// are found once and the passes decide among them, in the text's own places.
void ReplaceInPasses(std::string& text, std::string_view from, std::string_view to) {
  const std::vector<size_t> found = FindAll(text, from);
  if (found.empty()) return;
  std::vector<char> replaced(found.size(), 0);
  size_t count = 0;
  for (const Pass& p : kPasses) {
    size_t fromHere = 0;  // a match must start here or later, its delimiter included
    for (size_t i = 0; i < found.size(); ++i) {
      const size_t at = found[i];
      if (replaced[i] || at < p.before.size()) continue;
      const size_t start = at - p.before.size();
      const size_t end = at + from.size();
      if (start < fromHere || text.compare(start, p.before.size(), p.before) != 0 ||
          text.compare(end, p.after.size(), p.after) != 0)
        continue;
      replaced[i] = 1;
      ++count;
      fromHere = end + p.after.size();
    }
  }
  if (count == 0) return;
  std::string out;
  out.reserve(text.size() + count * to.size());
  size_t copied = 0;
  for (size_t i = 0; i < found.size(); ++i) {
    if (!replaced[i]) continue;
    out.append(text, copied, found[i] - copied);
    out.append(to);
    copied = found[i] + from.size();
  }
  out.append(text, copied, std::string::npos);
  text.swap(out);
}

}  // namespace

std::string UpdateCodeNameText(const std::string& text, const std::string& oldName,
                               const std::string& newName,
                               const std::vector<std::string>& eventProcedures) {
  // An empty new name would strip the old one out of the code; nothing to do for the others.
  if (oldName.empty() || newName.empty() || oldName == newName) return text;
  std::string code;
  if (IsName(newName)) {
    code = RenameEventProcedures(text, oldName, newName, eventProcedures);
  } else {
    // A new name that is no identifier could make a later procedure's name: one at a time.
    code = text;
    for (const std::string& procedure : eventProcedures) {
      const size_t underscore = procedure.rfind('_');
      if (underscore == std::string::npos || procedure.compare(0, underscore, oldName) != 0 ||
          underscore != oldName.size())
        continue;
      code = ReplaceWholeName(code, procedure, newName + procedure.substr(underscore));
    }
  }
  ReplaceInPasses(code, oldName, newName);
  return code;
}

}  // namespace zazav::mControlName
