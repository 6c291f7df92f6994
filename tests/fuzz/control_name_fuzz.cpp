// The code update after a control rename, over any module text. The input's first three bytes
// pick the old and the new name (identifiers that share letters, one inside another, one with
// "_", and words of the language that VB saves as control names: keywords, and words its
// statements read as their own, as in On Error or Line Input), the control's event procedures
// and the name the form's code calls itself by (frmA, FRMA, UserControl or none); the rest is the
// text of the form:
//  - the rename touches no line break: the text keeps its lines, CR and LF alike;
//  - a text without the old name, in any letter case, comes back as it was;
//  - every member of another object (the old name after a dot or a bang, after a name that is
//    neither Me nor the form's, or after ")") is still there;
//  - when the new name stands nowhere in the text, in any letter case (VB reads Print as print),
//    and every handler of the old name is spelled as the old name, renaming back gives the text
//    again: byte for byte where the text spells the old name one way only, and else but for the
//    letter case of the old name's places, which VB reads as one name;
//  - for two names that are no words of the language, in a text that holds no With, the rename
//    is what its rules, written plainly (tests/codetext/rename_fixture), give: in code in any
//    letter case, where VB binds the name to the control (not to a procedure's own argument or
//    local, a type, a label, or a name a declaration gives otherwise);
//  - the uses listed as still naming the control, in the form's code and in another component's
//    (the control and its Click procedure), are on lines of the text, in order, each line once
//    for the control and once for an object that may be a form, each quoted as its line writes
//    it, ending in the name; asking besides for a name with a blank in it, which makes every
//    line read (it could stand across a continued line's break), lists the same uses;
//  - a word of the language is renamed wherever it stands as the control: when the text spells
//    it one way only, no use of it as the control is listed after the rename (a member of an
//    object that may be a form, f.Load of f As Form, is left, and listed as such);
//  - a statement that reads a word as VB's own (On Error GoTo, Line Input #, End Property, As
//    Object, Me.Print "x" ...) at the start of a line that no other continues stays as it was.
// ZAZAV_FUZZ_SHOW=1 prints the texts, for reading a reproducer.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codetext/control_rename.h"
#include "fuzz_check.h"
#include "platform/vb/names.h"
#include "platform/vb/text_search.h"
#include "rename_fixture.h"

namespace {

using zazav::mControlName::UpdateCodeNameText;
using zazav::mControlName::UsesNaming;

const char* const kNames[] = {
    "Command1", "Command10", "cmdOK", "C",     "cmdC",  "Text1",    "a_b",    "Command1_",
    "Exit",     "cmdExit",   "Close", "print", "New",   "seek",     "Debug",  "Print",
    "Error",    "lblError",  "Line",  "Name",  "Step",  "Property", "Object", "Text",
    "txtText",  "Date",      "Time",  "Mid",   "Input", "Width",    "Load",   "Local"};
// The names the form's code calls itself by besides Me; "frmA" is its name in other components.
const char* const kSelves[] = {"frmA", "FRMA", "UserControl", ""};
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

bool NameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u == '_' || u >= 0x80;
}

// How many times `name` stands as a member of another named object than the form, or of an
// expression (renametest::MemberOfNamedOther).
size_t MembersOfOthers(const std::string& text, const std::string& name, const std::string& self) {
  size_t n = 0;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
    n += renametest::MemberOfNamedOther(text, at, self);
  return n;
}

// Statements that read their words as VB's own, whatever control bears their names, as a line
// starts with them.
const char* const kStatements[] = {"On Error GoTo ",
                                   "On Error Resume Next",
                                   "On Local Error ",
                                   "Error 5",
                                   "Line Input #",
                                   "Input #",
                                   "Open s For Input As #",
                                   "Option Compare Text",
                                   "Public Property Get ",
                                   "End Property",
                                   "Exit Property",
                                   "Name a As ",
                                   "For i = 1 To 9 Step 2",
                                   "Dim o As Object",
                                   "Time = ",
                                   "Date = ",
                                   "Mid(s, 1, 1) = ",
                                   "Load frmB",
                                   "Unload Me",
                                   "Width #",
                                   "Print #",
                                   "Close #",
                                   "Exit Sub",
                                   "Me.Print \"",
                                   "Me.Line (",
                                   "frmA.Print ;"};

// The statement of kStatements that the line starts with, blanks before it aside; "" for none.
// One that ends in a word ends there: Option Compare Text(0).Top is no such statement.
std::string StatementOf(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  for (const char* statement : kStatements) {
    const size_t end = first + std::strlen(statement);
    if (line.compare(first, end - first, statement) != 0) continue;
    if (end < line.size() && NameChar(line[end - 1]) &&
        (NameChar(line[end]) || line[end] == '.' || line[end] == '!' || line[end] == '('))
      continue;
    return statement;
  }
  return "";
}

// Whether the line ends in a continuation mark, so that the next goes on with it.
bool Continues(const std::string& line) {
  const size_t last = line.find_last_not_of(" \t\r");
  return last != std::string::npos && line[last] == '_';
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

// The same in any letter case.
size_t CountNoCase(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = vb::FindNoCase(text, part); at != std::string::npos;
       at = vb::FindNoCase(text, part, at + 1))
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
  const std::string oldName = kNames[data[0] & 31];
  const std::string newName = kNames[data[1] & 31];
  if (oldName == newName) return 0;
  const std::string self = kSelves[(data[2] >> 5) & 3];
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::string renamed =
      UpdateCodeNameText(text, oldName, newName, EventsOf(oldName, data[2]), self);
  // Handlers follow their control in any letter case and come back in the control's: the round
  // trip gives the text when it spells every handler of the old name as the old name, and holds
  // the new name nowhere, in any case.
  const bool reversible = vb::FindNoCase(text, newName) == std::string::npos &&
                          CountNoCase(text, oldName + "_") == CountOf(text, oldName + "_");
  const std::string back =
      reversible ? UpdateCodeNameText(renamed, newName, oldName, EventsOf(newName, data[2]), self)
                 : std::string();
  if (std::getenv("ZAZAV_FUZZ_SHOW")) {
    Show("text", text);
    Show((oldName + " renamed to " + newName + " in " + self).c_str(), renamed);
    if (reversible) Show("renamed back", back);
  }

  FUZZ_CHECK(CountOf(renamed, '\n') == CountOf(text, '\n'));
  FUZZ_CHECK(CountOf(renamed, '\r') == CountOf(text, '\r'));
  if (vb::FindNoCase(text, oldName) == std::string::npos) FUZZ_CHECK(renamed == text);
  FUZZ_CHECK(MembersOfOthers(renamed, oldName, self) == MembersOfOthers(text, oldName, self));
  if (reversible) {
    if (CountNoCase(text, oldName) == CountOf(text, oldName)) {
      FUZZ_CHECK(back == text);
    } else {
      // Only letters of the old name's places changed, and only in case.
      FUZZ_CHECK(back.size() == text.size());
      for (size_t k = 0; k < text.size() && back.size() == text.size(); ++k) {
        if (back[k] == text[k]) continue;
        FUZZ_CHECK(vb::SameText(back.substr(k, 1), text.substr(k, 1)));
        bool inside = false;
        const size_t from = k + 1 >= oldName.size() ? k + 1 - oldName.size() : 0;
        for (size_t at = vb::FindNoCase(text, oldName, from); at != std::string::npos && at <= k;
             at = vb::FindNoCase(text, oldName, at + 1))
          inside = inside || k < at + oldName.size();
        FUZZ_CHECK(inside);
      }
    }
  }
  const auto lower = [](std::string s) {
    for (char& c : s)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  if (!vb::IsLanguageWord(oldName) && !vb::IsLanguageWord(newName) &&
      lower(text).find("with") == std::string::npos) {
    const auto rules =
        renametest::RulesRename(text, oldName, newName, EventsOf(oldName, data[2]), self);
    if (rules) FUZZ_CHECK(renamed == *rules);
  }

  // The lines of a text as UsesNaming numbers them: split at LF.
  const auto linesOf = [](const std::string& t) {
    std::vector<std::string> out;
    for (size_t start = 0; start < t.size();) {
      size_t end = t.find('\n', start);
      if (end == std::string::npos) end = t.size();
      out.push_back(t.substr(start, end - start));
      start = end + 1;
    }
    return out;
  };
  const std::vector<std::string> lines = linesOf(text);
  const std::vector<std::string> renamedLines = linesOf(renamed);
  FUZZ_CHECK(renamedLines.size() == lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string statement = StatementOf(lines[k]);
    if (!statement.empty() && (k == 0 || !Continues(lines[k - 1])))
      FUZZ_CHECK(StatementOf(renamedLines[k]) == statement);
  }
  const std::vector<std::string> names = {oldName, oldName + "_Click"};
  std::vector<std::string> everyLine = names;
  everyLine.push_back("a b");
  const bool readAlike = vb::FindNoCase(text, "a b") == std::string::npos;
  const auto shown = [](const std::vector<zazav::mControlName::NameUse>& uses) {
    std::string s;
    for (const auto& u : uses)
      s += std::to_string(u.line) + ":" + std::to_string(u.name) + ":" + u.written +
           (u.formObject ? " form\n" : "\n");
    return s;
  };
  for (const bool ownCode : {true, false}) {
    const auto uses = UsesNaming(text, names, ownCode ? self : kForm, ownCode);
    if (readAlike)
      FUZZ_CHECK(shown(UsesNaming(text, everyLine, ownCode ? self : kForm, ownCode)) ==
                 shown(uses));
    for (size_t k = 0; k < uses.size(); ++k) {
      const auto& u = uses[k];
      FUZZ_CHECK(u.line >= 1 && static_cast<size_t>(u.line) <= lines.size());
      FUZZ_CHECK(k == 0 || u.line > uses[k - 1].line ||
                 (u.line == uses[k - 1].line && u.formObject != uses[k - 1].formObject));
      FUZZ_CHECK(u.name < names.size());
      FUZZ_CHECK(lines[static_cast<size_t>(u.line) - 1].find(u.written) != std::string::npos);
      const std::string name = lower(names[u.name]);
      const std::string written = lower(u.written);
      FUZZ_CHECK(written.ends_with(name) || written.ends_with(name + "]"));
    }
  }
  // Renamed to Me, Debug or New, which are never the control before a member or after With,
  // a.Top or With a stays for the warnings to list; so does a member of an object that may be a
  // form.
  if (vb::IsLanguageWord(oldName) && !vb::SameText(oldName, newName) &&
      !vb::SameTextAscii(newName, "Me") && !vb::SameTextAscii(newName, "Debug") &&
      !vb::SameTextAscii(newName, "New") &&
      CountOf(lower(text), lower(oldName)) == CountOf(text, oldName))
    for (const auto& u : UsesNaming(renamed, {oldName}, self, true))
      FUZZ_CHECK(u.formObject);
  return 0;
}
