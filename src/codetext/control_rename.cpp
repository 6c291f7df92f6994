#include "codetext/control_rename.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "codetext/code_scan.h"
#include "codetext/format_core.h"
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

// The names whose members belong to another component: the project's other components, less the
// control's own old and new names (a qualifier spelled so is the control itself).
class OtherComponents {
 public:
  OtherComponents(const std::vector<std::string>& names, std::string_view oldName,
                  std::string_view newName) {
    for (const std::string& name : names)
      if (!name.empty() && !vb::SameText(name, oldName) && !vb::SameText(name, newName))
        names_.push_back(name);
  }

  // Whether the name at `at` follows a dot whose qualifier, the identifier just before it, is
  // one of the names: frmB.Frame1 in frmA's code is frmB's control.
  bool Qualify(std::string_view text, size_t at) const {
    if (names_.empty() || at < 2 || text[at - 1] != '.') return false;
    const size_t end = at - 1;
    size_t start = end;
    while (start > 0 && IsNameChar(text[start - 1]))
      --start;
    const std::string_view qualifier(text.data() + start, end - start);
    for (std::string_view name : names_)
      if (name.size() == qualifier.size() && vb::SameText(name, qualifier)) return true;
    return false;
  }

 private:
  std::vector<std::string_view> names_;
};

// Renames every event procedure of `events` whose part before its last "_" is `oldName`, as a
// whole identifier, in one pass over the occurrences of the old name. The renamed names are
// whole identifiers again and none of them is another name of the list, so one pass gives what
// renaming the procedures one after the other gives.
std::string RenameEventProcedures(const std::string& text, const std::string& oldName,
                                  const std::string& newName,
                                  const std::vector<std::string>& events,
                                  const OtherComponents& others) {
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
    if (at < copied || (at > 0 && IsNameChar(text[at - 1])) || others.Qualify(text, at)) continue;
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

// Replaces every occurrence of `from` that no name character touches on either side and that
// no other component qualifies.
std::string ReplaceWholeName(const std::string& text, std::string_view from, std::string_view to,
                             const OtherComponents& others) {
  std::string out;
  size_t copied = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
    const size_t end = at + from.size();
    if ((at > 0 && IsNameChar(text[at - 1])) || (end < text.size() && IsNameChar(text[end])) ||
        others.Qualify(text, at))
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
// are found once and the passes decide among them, in the text's own places. An occurrence
// another component qualifies is no occurrence: it takes no delimiter from its neighbours.
void ReplaceInPasses(std::string& text, std::string_view from, std::string_view to,
                     const OtherComponents& others) {
  std::vector<size_t> found = FindAll(text, from);
  std::erase_if(found, [&](size_t at) { return others.Qualify(text, at); });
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
                               const std::vector<std::string>& eventProcedures,
                               const std::vector<std::string>& otherComponents) {
  // An empty new name would strip the old one out of the code; nothing to do for the others.
  if (oldName.empty() || newName.empty() || oldName == newName) return text;
  const OtherComponents others(otherComponents, oldName, newName);
  std::string code;
  if (IsName(newName)) {
    code = RenameEventProcedures(text, oldName, newName, eventProcedures, others);
  } else {
    // A new name that is no identifier could make a later procedure's name: one at a time.
    code = text;
    for (const std::string& procedure : eventProcedures) {
      const size_t underscore = procedure.rfind('_');
      if (underscore == std::string::npos || procedure.compare(0, underscore, oldName) != 0 ||
          underscore != oldName.size())
        continue;
      code = ReplaceWholeName(code, procedure, newName + procedure.substr(underscore), others);
    }
  }
  ReplaceInPasses(code, oldName, newName, others);
  return code;
}

std::vector<int32_t> LinesNaming(std::string_view text, std::string_view name,
                                 const std::vector<std::string>& components, bool qualified) {
  std::vector<int32_t> lines;
  if (name.empty()) return lines;
  const OtherComponents qualifiers(components, name, {});
  bool inComment = false;  // the line goes on with a comment of the line before
  int32_t number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++number;
    const bool continuesComment = inComment;
    const size_t comment = errscan::CommentStart(line, continuesComment);
    inComment = comment < line.size() && errscan::IsContinued(line);
    const std::string_view code = line.substr(0, comment);
    for (size_t at = vb::FindNoCase(code, name); at != std::string_view::npos;
         at = vb::FindNoCase(code, name, at + 1)) {
      const size_t after = at + name.size();
      if ((at > 0 && IsNameChar(code[at - 1])) || (after < code.size() && IsNameChar(code[after])))
        continue;
      if (qualifiers.Qualify(line, at) != qualified) continue;
      if (errscan::InsideString(line, at, continuesComment)) continue;
      lines.push_back(number);
      break;
    }
  }
  return lines;
}

int32_t LineMadeTooLong(std::string_view before, std::string_view after) {
  // The length of the line from `at`, without its break, and `at` moved past the break. The
  // IDE's text ends its lines in CR LF (it splits a lone LF too, so none stands inside; a lone CR
  // is a character of its line).
  const auto nextLine = [](std::string_view text, size_t& at) {
    const size_t start = at;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    at = end + 1;
    return end - start - (end > start && text[end - 1] == '\r' ? 1 : 0);
  };
  // Only a line too long now needs its old length: the old text is read up to it then.
  size_t a = 0, b = 0;
  int32_t oldLine = 1;  // the next line of the old text to read
  for (int32_t line = 1; a < after.size(); ++line) {
    const size_t is = nextLine(after, a);
    if (is <= fmt::kMaxLineLength) continue;
    size_t was = 0;
    for (; oldLine <= line && b < before.size(); ++oldLine)
      was = nextLine(before, b);
    if (oldLine <= line) was = 0;  // the old text ended above it
    if (is > was) return line;
  }
  return 0;
}

}  // namespace zazav::mControlName
