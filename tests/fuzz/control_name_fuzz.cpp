// The code update after a control rename, over any module text. The input's first three bytes
// pick the old and the new name (identifiers that share letters, one inside another, one with
// "_", and words of the language that VB saves as control names), the control's event procedures
// and the project's other components (some named as the controls, and the old and new names
// themselves); the rest is the text of form frmA:
//  - the rename touches no line break: the text keeps its lines, CR and LF alike;
//  - a text without the old name comes back as it was;
//  - every member of another component (the old name after a dot and that component's name)
//    is still there;
//  - when the new name stands nowhere in the text, renaming back gives the text byte for byte;
//  - the lines listed as still naming the control are lines of the text, each once and in
//    order, and each holds the name in some letter case;
//  - a word of the language is renamed wherever it stands as the control: when the text spells
//    it one way only, no line is listed after the rename.
// ZAZAV_FUZZ_SHOW=1 prints the texts, for reading a reproducer.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codetext/control_rename.h"
#include "fuzz_check.h"
#include "platform/vb/names.h"
#include "platform/vb/text_search.h"

namespace {

using zazav::mControlName::LinesNaming;
using zazav::mControlName::UpdateCodeNameText;

const char* const kNames[] = {"Command1", "Command10", "cmdOK", "C",       "cmdC",  "Text1",
                              "a_b",      "Command1_", "Exit",  "cmdExit", "Close", "print",
                              "New",      "seek",      "Debug", "Print"};
constexpr char kForm[] = "frmA";
const char* const kEvents[] = {"_Click", "_Change", "_KeyDown", "_GotFocus"};

// The event procedures of control `name` that the bits pick, and one of another control.
std::vector<std::string> EventsOf(const std::string& name, uint8_t bits) {
  std::vector<std::string> events;
  for (int k = 0; k < 4; ++k)
    if (bits & (1 << k)) events.push_back(name + kEvents[k]);
  if (bits & 0x10) events.push_back("Form_Load");
  return events;
}

// The project's other components that the bits pick: frmB, the control C and, for the top bit,
// the old and the new name, which qualify the control itself.
std::vector<std::string> OthersOf(const std::string& oldName, const std::string& newName,
                                  uint8_t bits) {
  std::vector<std::string> others;
  if (bits & 0x20) others.push_back("frmB");
  if (bits & 0x40) others.push_back("C");
  if (bits & 0x80) others.insert(others.end(), {oldName, newName});
  return others;
}

bool NameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u == '_' || u >= 0x80;
}

// How many times `name` follows a dot whose qualifier, the whole identifier before it, is one of
// the others other than the old and new names (the ASCII names above).
size_t MembersOfOthers(const std::string& text, const std::string& name,
                       const std::vector<std::string>& others, const std::string& oldName,
                       const std::string& newName) {
  size_t n = 0;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    if (at < 1 || text[at - 1] != '.') continue;
    size_t start = at - 1;
    while (start > 0 && NameChar(text[start - 1]))
      --start;
    const std::string qualifier = text.substr(start, at - 1 - start);
    const auto same = [&](const std::string& o) {
      return o.size() == qualifier.size() &&
             std::equal(o.begin(), o.end(), qualifier.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) ==
                      std::tolower(static_cast<unsigned char>(q));
             });
    };
    if (!same(oldName) && !same(newName) && std::any_of(others.begin(), others.end(), same)) ++n;
  }
  return n;
}

size_t CountOf(const std::string& text, char c) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// How many times `part` stands in the text, overlapping places included.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The text as a C string literal would spell its line breaks, one line of the text a line.
void Show(const char* what, const std::string& text) {
  std::fprintf(stderr, "--- %s:\n", what);
  for (char c : text) {
    if (c == '\r')
      std::fputs("\\r", stderr);
    else if (c == '\n')
      std::fputs("\\n\n", stderr);
    else
      std::fputc(c, stderr);
  }
  std::fputc('\n', stderr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string oldName = kNames[data[0] & 15];
  const std::string newName = kNames[data[1] & 15];
  if (oldName == newName) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::vector<std::string> others = OthersOf(oldName, newName, data[2]);
  const std::string renamed =
      UpdateCodeNameText(text, oldName, newName, EventsOf(oldName, data[2]), others, kForm);
  const bool reversible = text.find(newName) == std::string::npos;
  const std::string back =
      reversible
          ? UpdateCodeNameText(renamed, newName, oldName, EventsOf(newName, data[2]), others, kForm)
          : std::string();
  if (std::getenv("ZAZAV_FUZZ_SHOW")) {
    Show("text", text);
    Show((oldName + " renamed to " + newName).c_str(), renamed);
    if (reversible) Show("renamed back", back);
  }

  FUZZ_CHECK(CountOf(renamed, '\n') == CountOf(text, '\n'));
  FUZZ_CHECK(CountOf(renamed, '\r') == CountOf(text, '\r'));
  if (text.find(oldName) == std::string::npos) FUZZ_CHECK(renamed == text);
  FUZZ_CHECK(MembersOfOthers(renamed, oldName, others, oldName, newName) ==
             MembersOfOthers(text, oldName, others, oldName, newName));
  if (reversible) FUZZ_CHECK(back == text);

  // The lines of the text as LinesNaming numbers them: split at LF.
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const auto lower = [](std::string s) {
    for (char& c : s)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const bool qualified : {false, true}) {
    const std::vector<int32_t> named = LinesNaming(text, oldName, others, qualified, kForm);
    for (size_t k = 0; k < named.size(); ++k) {
      FUZZ_CHECK(named[k] >= 1 && static_cast<size_t>(named[k]) <= lines.size());
      FUZZ_CHECK(k == 0 || named[k] > named[k - 1]);
      FUZZ_CHECK(lower(lines[static_cast<size_t>(named[k]) - 1]).find(lower(oldName)) !=
                 std::string::npos);
    }
  }
  if (vb::IsReservedWord(oldName) && !vb::SameText(oldName, newName) &&
      CountOf(lower(text), lower(oldName)) == CountOf(text, oldName))
    FUZZ_CHECK(LinesNaming(renamed, oldName, others, false, kForm).empty());
  return 0;
}
