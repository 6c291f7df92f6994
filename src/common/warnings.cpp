/*
 * Shows the add-in's numbered warnings and prepares the values its forms show and check. myBreak
 * takes a text from the 25-entry table through WarningText, fills its three places in order and
 * shows it in a message box; CheckNumberValue uses it for warning 1. SplitList and TextList build
 * the 0-based text arrays that AddListInCombobox loads into a combo box. SymbolShown and
 * GetBadSymbols find and name the characters a name may not hold. The guarded routines run their
 * work as numbered ProcGuard steps, and most of them return as soon as Step answers false.
 */
#include "common/warnings.h"

#include <array>

#include "platform/forms/qt_bridge.h"
#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav::mFunctions {

namespace {
// Warning n sits at index n-1, so warning 1 is the first entry. myBreak fills each quoted place
// name in an entry, and a place name that an entry does not hold is simply not found by the
// replacement.
const std::array<const char*, 25> kWarnings = {
    "The meaning can not be a number",
    "Number can not be the first symbol in the name, field: \"AdditionalInformation1\"",
    "Impossible symbols in the field: \"AdditionalInformation1\"  \"AdditionalInformation2\"",
    "It is required to fill in the filed: \"AdditionalInformation1\"",
    "It is not possible to increase the quantity of Arguments,\r\ni.e.in "
    "\"AdditionalInformation1\" in the field: in \"AdditionalInformation2\" meaning = "
    "\"AdditionalInformation3\"",
    "Argument must have the meaning \"AdditionalInformation1\"",
    "The meaning \"ParamArray\" must be the last in the list of parameters",
    "The \"AdditionalInformation1\" component already exits in this project.",
    "It is necessary to have at least one meaning for  Enum parameter",
    "The meaning must be >= 0",
    "The name of the record must not be empty",
    "Duplicating the names in the table. Name \"AdditionalInformation1\"",
    "Form: \"AdditionalInformation1\" is created not in the VBA format",
    "It is necessary to choose the node to add objects",
    "File with the name: \"AdditionalInformation1\" is already opened, choose another file",
    "It is not possible to close Data Base: \"AdditionalInformation1\"",
    "Form: \"AdditionalInformation1\" is created not in the VB format",
    "Form: \"AdditionalInformation1\" is created not in the MDI format",
    "The name of the control: \"AdditionalInformation1\" is already in use on the form",
    "The member variable must differ from the property name and its argument: "
    "\"AdditionalInformation1\"",
    "The snippet database refused the change: \"AdditionalInformation1\"",
    "File: \"AdditionalInformation1\" holds no component to store: AdditionalInformation2",
    "The name can not be longer than AdditionalInformation2 characters, field: "
    "\"AdditionalInformation1\"",
    "A reserved word can not be the name, field: \"AdditionalInformation1\"",
    "The snippet library can not be changed.\r\nAdditionalInformation1",
};
}  // namespace

std::string WarningText(int32_t number) {
  // Zero, a negative number or anything above 25 answers an empty text; number 3 reads index 2.
  if (number < 1 || number > static_cast<int32_t>(kWarnings.size())) return "";
  return kWarnings[static_cast<size_t>(number - 1)];
}

void myBreak(int32_t number, const std::string& text1, const std::string& text2,
             const std::string& text3) {
  ProcGuard proc("mFunctions", "myBreak");
  std::string text;
  if (!proc.Step(10, [&] { text = WarningText(number); })) return;
  // One after the other over the whole text: a first text holding a later place is filled too.
  if (!proc.Step(20, [&] { text = vb::Replace(text, "AdditionalInformation1", text1); })) return;
  if (!proc.Step(30, [&] { text = vb::Replace(text, "AdditionalInformation2", text2); })) return;
  if (!proc.Step(40, [&] { text = vb::Replace(text, "AdditionalInformation3", text3); })) return;
  proc.Step(50, [&] { vb::person().MsgBox(text, vb::vbExclamation, vb::App::Title()); });
}

void AddListInCombobox(forms::ComboBox& combo, const vb::Variant& list,
                       const std::optional<vb::Variant>& selectText) {
  ProcGuard proc("mFunctions", "AddListInCombobox");
  // The box is emptied before anything else, so after a later failure it holds at most what this
  // call added.
  if (!proc.Step(10, [&] { combo.Clear(); })) return;
  if (list.IsArray()) {
    const vb::Array& a = list.GetArray();
    int32_t found = -1;
    std::string wanted;
    if (selectText && !proc.Step(20, [&] { wanted = vb::CStr(*selectText); })) return;
    int32_t lower = 0, upper = -1;  // an array without elements has no bounds to ask for
    if (a.Dimensions() > 0 && !proc.Step(25, [&] {
          lower = a.LBound();
          upper = a.UBound();
        }))
      return;
    // The texts go into the list together: a list of thousands of types is told once.
    std::vector<std::string> items;
    // Example: bounds 1 to 3 reserve 3 entries; the default bounds 0 and -1 reserve none, and the
    // loop below does not run.
    items.reserve(static_cast<size_t>(std::max(0, upper - lower + 1)));
    bool left = false;
    for (int32_t i = lower; i <= upper; ++i) {
      std::string item;
      bool taken = false;
      // Only a conversion that completes sets taken, so an element whose step did not finish is
      // never pushed half-made.
      if (!proc.Step(30, [&] {
            item = vb::CStr(a(i));
            taken = true;
          })) {
        left = true;
        break;
      }
      if (!taken) continue;  // an element passed over is not in the list
      // The first match wins when texts repeat, and Text comparison ignores case, so "Long"
      // matches "long".
      if (selectText && found < 0 && vb::StrComp(item, wanted, vb::CompareMethod::Text) == 0)
        found = static_cast<int32_t>(items.size());
      items.push_back(std::move(item));
    }
    if (left) {  // the procedure ends; the elements before the failure stay in the list
      // ResumeNext still adds the texts collected before the failure, even though the procedure is
      // leaving.
      ResumeNext([&] { combo.AddItems(items); });
      return;
    }
    if (!proc.Step(35, [&] { combo.AddItems(items); })) return;
    proc.Step(40, [&] {
      // When a text to select matches nothing, no entry is selected; without such a text, the
      // first entry is selected unless the list stayed empty.
      if (selectText) {
        if (found >= 0) combo.SetListIndex(found);
      } else if (combo.ListCount() > 0) {
        combo.SetListIndex(0);
      }
    });
    return;
  }
  proc.Step(50, [&] {
    // A single value becomes a one-entry list that is also selected; Null, Empty or a value whose
    // text is empty add nothing.
    if (list.IsNull() || list.IsEmpty()) return;
    const std::string text = vb::CStr(list);
    if (text.empty()) return;
    combo.AddItem(text);
    combo.SetListIndex(0);
  });
}

vb::Variant TransMatrix(const vb::Variant& matrix) {
  ProcGuard proc("mFunctions", "TransMatrix");
  vb::Variant result;
  if (!matrix.IsArray()) return result;
  proc.Step(10, [&] {
    const vb::Array& src = matrix.GetArray();
    // The result's first dimension takes the source's second bounds, and its second dimension the
    // first's: a source 0 to 1 by 0 to 2 gives 0 to 2 by 0 to 1, and src(1, 2) lands at out(2, 1).
    vb::Array out(src.LBound(2), src.UBound(2), src.LBound(1), src.UBound(1));
    for (int32_t i = src.LBound(1); i <= src.UBound(1); ++i)
      for (int32_t j = src.LBound(2); j <= src.UBound(2); ++j)
        out(j, i) = src(i, j);
    result = vb::Variant(std::move(out));
  });
  return result;
}

std::string SymbolShown(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (c == ' ') return "blank";
  const auto chr = [&] { return "Chr(" + std::to_string(code) + ")"; };
  // Control bytes and DEL are shown by their number, so a tab appears as Chr(9).
  if (code < 0x20 || code == 0x7F) return chr();
  if (code < 0x80) return std::string(1, c);
  // Above ASCII the code page says what the byte is: a character of its own is shown (the
  // message converts it where it is shown), one that leaves no mark is named.
  const std::string utf8 = vb::AnsiToUtf8(std::string(1, c));
  size_t at = 0;
  char32_t cp = 0;
  // The byte is shown as itself only when the code page maps it to exactly one code point from
  // U+00A1 up, other than the soft hyphen U+00AD and the replacement U+FFFD. A byte mapped to
  // U+00A0, or one that does not decode, is shown as Chr(n).
  if (!vb::DecodeUtf8(utf8, at, cp) || at != utf8.size() || cp < 0xA1 || cp == 0xAD || cp == 0xFFFD)
    return chr();
  // The original byte is returned, not its UTF-8 form.
  return std::string(1, c);
}

std::string SymbolShown(const std::string& name, size_t at) {
  // The text names the current code page; a character the code page can hold falls back to the
  // display of its byte.
  if (!forms::UnheldCharacter(name, at).empty())
    return "a character that the code page (" + vb::CodePage() + ") cannot hold";
  // A position past the end of the name answers an empty text.
  return at < name.size() ? SymbolShown(name[at]) : "";
}

bool GetBadSymbols(const vb::Variant& value, const std::string& forbidden) {
  ProcGuard proc("mFunctions", "GetBadSymbols");
  bool bad = false;
  proc.Step(10, [&] {
    const std::string text = vb::CStr(value);
    // Bytes are compared one by one, and the return leaves the step at the first forbidden byte;
    // an empty forbidden set never matches.
    for (char c : text)
      if (forbidden.find(c) != std::string::npos) {
        bad = true;
        return;
      }
  });
  return bad;
}

bool CheckNumberValue(const vb::Variant& value) {
  // Empty and the empty string pass before IsNumeric is asked, so a cleared field counts as valid.
  if (value.IsEmpty()) return true;
  if (value.IsString() && value.GetString().empty()) return true;
  if (vb::IsNumeric(value)) return true;
  myBreak(1, "", "", "");
  return false;
}

vb::Variant SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (!text.empty()) {
    size_t start = 0;
    for (;;) {
      // When no separator remains, at is npos and substr takes the rest: "a||b" gives a, an empty
      // text and b, and "a|" gives a followed by an empty last element.
      const size_t at = text.find(separator, start);
      parts.push_back(text.substr(start, at - start));
      if (at == std::string::npos) break;
      start = at + 1;
    }
  }
  return TextList(parts);
}

vb::Variant TextList(const std::vector<std::string>& items) {
  // No items give a default array instead of bounds 0 to -1.
  if (items.empty()) return vb::Variant(vb::Array());
  // Bounds run from 0 to count - 1, the shape VB's Split gives.
  vb::Array list(0, static_cast<int32_t>(items.size()) - 1);
  for (size_t i = 0; i < items.size(); ++i)
    list(static_cast<int32_t>(i)) = items[i];
  return vb::Variant(std::move(list));
}

}  // namespace zazav::mFunctions
