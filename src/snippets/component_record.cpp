#include "snippets/component_record.h"

#include <array>

#include "platform/vb/ansi.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"

namespace zazav {

namespace {

// The companions are those the IDE writes beside a component: an MDI form keeps the .frx of its
// icon and pictures as a form does. A form's label is that of a standard form; its text tells
// the others apart (KindLabel).
constexpr std::array<ComponentKind, 8> kKinds = {{
    {"FRM", 5, ".FRM", ".FRX", "Attribute VB_Exposed", false, 112, "Form VB", "Forms", "Forms",
     ".frm"},
    {"BAS", 1, ".BAS", "", "Attribute VB_Name", false, 115, "Module", "Modules", "Modules", ".Bas"},
    {"CLS", 2, ".CLS", "", "Attribute VB_Exposed", false, 114, "Class", "Class Modules",
     "Class Modules", ".cls"},
    {"DSR", 11, ".DSR", ".DCA", "Attribute VB_Exposed", false, 113, "ActiveX Designer",
     "ActiveX Designers", "ActiveX Designers", nullptr},
    {"DOB", 9, ".DOB", ".DOX", "Attribute VB_Exposed", true, 118, "User Document", "User Documents",
     "User Documents", nullptr},
    {"FRD", 6, ".FRM", ".FRX", "Attribute VB_Exposed", false, 117, "Form MDI", "Forms MDI",
     "Forms MDI", nullptr},
    {"CTL", 8, ".CTL", ".CTX", "Attribute VB_Exposed", false, 116, "User Control", "User Controls",
     "User Control", nullptr},
    {"PAG", 7, ".PAG", ".PGX", "Attribute VB_Exposed", false, 119, "Property Page",
     "Property Pages", "Property Page", nullptr},
}};

// The offset from a marker's start at which the search for its line break begins.
constexpr size_t kBreakSearchOffset = 17;

// A character that a name may hold (a letter of the code page, a digit or "_"), by the IDE's own
// rule for names.
bool IsNameChar(char c) {
  return vbide::IsComponentFileName(std::string("A") + c);
}

}  // namespace

std::span<const ComponentKind> ComponentKinds() {
  return kKinds;
}

const ComponentKind* KindOfCode(std::string_view code) {
  for (const ComponentKind& k : kKinds)
    if (code == k.code) return &k;
  return nullptr;
}

const ComponentKind* KindOfType(int32_t type) {
  for (const ComponentKind& k : kKinds)
    if (type == k.type) return &k;
  return nullptr;
}

std::optional<ComponentText> SplitComponentText(std::string_view text, std::string_view marker) {
  if (marker.empty()) return std::nullopt;
  const size_t m = vb::FindNoCaseAscii(text, marker);
  if (m == std::string_view::npos) return std::nullopt;
  // The marker's line ends in CR LF, as VB ends every line. Lines that end in a CR or a LF alone
  // (a class the IDE read so exports them as they are) would run the head on past the marker.
  const size_t q = text.find_first_of("\r\n", m + kBreakSearchOffset);
  if (q == std::string_view::npos || text.substr(q, 2) != "\r\n") return std::nullopt;
  return ComponentText{std::string(text.substr(0, q + 2)), std::string(text.substr(q + 2))};
}

std::string SplitProblem(std::string_view text, const ComponentKind& kind) {
  if (SplitComponentText(text, kind.marker)) return "";
  const std::string marker = std::string("\"") + kind.marker + "\"";
  const std::string file = vb::AnsiLCase(kind.extension) + " file";
  const size_t m = vb::FindNoCaseAscii(text, kind.marker);
  if (m == std::string_view::npos)
    return "it has no " + marker + " line, with which VB ends the header of every " + file;
  const size_t end = text.find_first_of("\r\n", m + kBreakSearchOffset);
  if (end == std::string_view::npos)
    return "nothing follows its " + marker + " line, not even a line break";
  return std::string("its lines end in a ") +
         (text[end] == '\n' ? "line feed" : "carriage return") +
         " alone, where VB ends every line of a " + file + " with a carriage return and line feed";
}

std::string JoinComponentText(const ComponentText& parts) {
  return parts.title + parts.text;
}

int32_t CheckVBAorVBForm(std::string_view text) {
  const size_t form = vb::FindNoCaseAscii(text, "Begin VB.Form ");
  if (form != std::string_view::npos && form > 0) return 0;
  const size_t mdi = vb::FindNoCaseAscii(text, "Begin VB.MDIForm ");
  if (mdi != std::string_view::npos && mdi > 0) return 2;
  return 1;
}

std::string HeadComponentName(std::string_view head) {
  static constexpr std::string_view kNameLine = "Attribute VB_Name";
  for (size_t at = vb::FindNoCaseAscii(head, kNameLine); at != std::string_view::npos;
       at = vb::FindNoCaseAscii(head, kNameLine, at + 1)) {
    // Only the attribute itself: the text starts its line and "=" follows it.
    size_t lineStart = at;
    while (lineStart > 0 && head[lineStart - 1] != '\r' && head[lineStart - 1] != '\n')
      --lineStart;
    if (head.substr(lineStart, at - lineStart).find_first_not_of(" \t") != std::string_view::npos)
      continue;
    size_t p = at + kNameLine.size();
    while (p < head.size() && (head[p] == ' ' || head[p] == '\t'))
      ++p;
    if (p >= head.size() || head[p] != '=') continue;
    const size_t open = head.find('"', p);
    const size_t eol = head.find_first_of("\r\n", p);
    if (open == std::string_view::npos || (eol != std::string_view::npos && open > eol)) return "";
    const size_t close = head.find('"', open + 1);
    if (close == std::string_view::npos || (eol != std::string_view::npos && close > eol))
      return "";
    return std::string(head.substr(open + 1, close - open - 1));
  }
  return "";
}

bool IsComponentName(std::string_view name) {
  return vbide::IsComponentFileName(name);
}

std::string ComponentNameProblem(std::string_view name) {
  if (IsComponentName(name)) return "";
  if (name.empty()) return "the record names no component";
  return "a component's name is a letter followed by letters, digits and \"_\"";
}

std::string RenameHead(std::string_view head, std::string_view oldName, std::string_view newName) {
  if (oldName.empty()) return std::string(head);
  std::string out;
  out.reserve(head.size() + 64);
  size_t from = 0;
  for (size_t at = head.find(oldName); at != std::string_view::npos;
       at = head.find(oldName, at + 1)) {
    const size_t end = at + oldName.size();
    const bool joinedBefore = at > 0 && IsNameChar(head[at - 1]);
    const bool joinedAfter = end < head.size() && IsNameChar(head[end]);
    if (joinedBefore || joinedAfter) continue;
    out.append(head, from, at - from);
    out.append(newName);
    from = end;
    at = end - 1;
  }
  out.append(head, from);
  return out;
}

std::string CompanionExtensionFor(const ComponentKind& kind, std::string_view reference) {
  if (!*kind.companion) return "";
  return vb::AnsiUCase(vbide::ComponentFile::CompanionExtensionOf(kind.extension, reference));
}

int32_t PointCompanionReferences(std::string& head, std::string_view target,
                                 std::string_view only) {
  int32_t replaced = 0;
  std::string out;
  out.reserve(head.size() + 64);
  size_t lineStart = 0;
  while (lineStart < head.size()) {
    size_t lineEnd = head.find_first_of("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = head.size();
    // Quotes in pairs along the line; a pair followed by ":" encloses a companion reference.
    size_t copied = lineStart;
    for (size_t open = head.find('"', lineStart); open < lineEnd;) {
      const size_t close = head.find('"', open + 1);
      if (close >= lineEnd) break;
      if (close + 1 < lineEnd && head[close + 1] == ':') {
        const std::string_view ref(head.data() + open + 1, close - open - 1);
        if (!vb::SameText(ref, target) && (only.empty() || vb::SameText(ref, only))) {
          out.append(head, copied, open + 1 - copied);
          out.append(target);
          copied = close;
          ++replaced;
        }
      }
      open = head.find('"', close + 1);
    }
    size_t next = lineEnd;
    while (next < head.size() && (head[next] == '\r' || head[next] == '\n'))
      ++next;
    out.append(head, copied, next - copied);
    lineStart = next;
  }
  if (replaced) head = std::move(out);
  return replaced;
}

}  // namespace zazav
