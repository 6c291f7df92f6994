/*
 * Builds the Visual Basic source text that the Procedure, Argument, Property, Collection Class and
 * Enum builders insert, and checks the names they would write. Each text generator starts from
 * HeaderBlock and appends CR LF-terminated lines through Line. Each check runs its tests in a
 * fixed order and returns a CheckResult holding at most one Refusal: the warning number, the tag,
 * the control to focus and, for a list, the item to select. The ItemList helpers add, delete and
 * move items in the argument and member lists while keeping `selected` on a valid item, or at -1
 * when the list is empty.
 */
#include "builders/builder_text.h"

#include <utility>

#include "common/code_converter.h"
#include "common/warnings.h"
#include "platform/vb/names.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"

namespace zazav::builders {

namespace {

// Every line that Line writes ends with this pair, so a text built only through Line also ends
// with a line break.
constexpr char kCrLf[] = "\r\n";

// An empty string gives false here, so NameWarning's empty-name test still reports 4 for it.
bool StartsWithDigit(const std::string& s) {
  return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

bool StartsWith(const std::string& s, const char* prefix) {
  // With a start position of 0, rfind can only match at the very beginning, so this is a pure
  // prefix test.
  return s.rfind(prefix, 0) == 0;
}

void Line(std::string& text, const std::string& line) {
  text += line;
  text += kCrLf;
}

// Wraps one Refusal in a CheckResult and leaves its second text empty.
CheckResult Refuse(int32_t message, std::string text, std::string control, int32_t item = -1) {
  return {Refusal{message, std::move(text), std::move(control), item}};
}

// The warning a name earns, 0 when VB takes it (CheckName gives the order). A prefix is only the
// start of a name, and a component or control may bear a keyword: `reserved` says whether a
// reserved word is a fault.
int32_t NameWarning(const std::string& name, size_t longest, bool reserved) {
  // The order decides which warning a name gets: "1abc" fails both the digit test and the
  // identifier test, and it gets 2 because the digit test runs first.
  if (StartsWithDigit(name)) return 2;
  if (name.empty()) return 4;
  if (!vb::IsIdentifier(name)) return 3;
  // The length is counted in bytes of the ANSI string.
  if (name.size() > longest) return kWarnNameTooLong;
  if (reserved && vb::IsReservedWord(name)) return kWarnReservedWord;
  return 0;
}

size_t Longest(NameKind kind) {
  // Components and code names are held to different limits, so each caller passes the limit that
  // matches the NameKind it checks.
  return kind == NameKind::kComponent ? vb::kMaxNameLength : vb::kMaxIdentifierLength;
}

// The second text of a refusal: the character refused (message 3) or the longest name allowed.
std::string SecondText(int32_t warning, const std::string& name, size_t longest) {
  // For a name that is too long, the second text is the limit in decimal, the same value
  // NameWarning compared against.
  if (warning == kWarnNameTooLong) return std::to_string(longest);
  if (warning != 3) return "";
  const size_t at = vb::FirstNonIdentifierChar(name);
  // If IsIdentifier rejected the name but no single offending character is found, the second text
  // stays empty.
  return at < name.size() ? mFunctions::SymbolShown(name, at) : "";
}

CheckResult RefuseName(int32_t warning, const std::string& name, std::string text,
                       std::string control, size_t longest, int32_t item = -1) {
  // Warning 0 means the name passed, and an empty CheckResult is the pass value every check
  // returns.
  if (warning == 0) return {};
  return {Refusal{warning, std::move(text), std::move(control), item,
                  SecondText(warning, name, longest)}};
}

// The modifier words, each followed by a blank.
std::string Modifiers(const std::string& accessibility, const std::string& staticWord) {
  // For example, "Public" and "Static" give "Public Static ", and two empty words give "", so the
  // type word that follows never gets a stray leading blank.
  std::string m;
  if (!accessibility.empty()) m += accessibility + " ";
  if (!staticWord.empty()) m += staticWord + " ";
  return m;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string HeaderBlock(const HeaderLabels& labels, const HeaderInput& head,
                        const std::string& name) {
  std::string text;
  // With the header on, six lines are written even when the description is empty; with it off,
  // three lines appear only when there is a description.
  if (head.header) {
    Line(text, kRuleLine);
    Line(text, labels.kind + name);
    Line(text, labels.date + head.date);
    Line(text, labels.author + head.author);
    Line(text, labels.description + head.description);
    Line(text, kDashLine);
  } else if (!head.description.empty()) {
    Line(text, kRuleLine);
    Line(text, labels.shortDescription + head.description);
    Line(text, kDashLine);
  }
  return text;
}

int32_t HeaderLines(const HeaderInput& head) {
  // These counts must match the branches of HeaderBlock.
  return head.header ? 6 : (head.description.empty() ? 0 : 3);
}

// ---------------------------------------------------------------------------------------------

bool ReturnTypeEnabled(const std::string& type) {
  return !vb::SameText(type, "Sub");
}

std::string ProcedureText(const ProcedureInput& in) {
  const bool function = ReturnTypeEnabled(in.type);
  // For example, accessibility Public, type Function, name Foo, arguments a and b, and return type
  // Long give "Public Function Foo (a, b) As Long", with a blank before the parenthesis.
  std::string text = HeaderBlock(function ? kFunctionLabels : kProcedureLabels, in.head, in.name);
  std::string declaration =
      Modifiers(in.accessibility, in.staticWord) + in.type + " " + in.name + " (";
  for (size_t i = 0; i < in.arguments.size(); ++i)
    declaration += (i ? ", " : "") + in.arguments[i];
  declaration += ")";
  // A return type of "(None)" leaves the "As" clause out, so the Function is declared without a
  // type.
  if (function && !vb::SameText(in.returnType, "(None)")) declaration += " As " + in.returnType;
  Line(text, declaration);
  Line(text, "   'TODO: Add '" + in.name + "' body here.");
  Line(text, function ? "End Function" : "End Sub");
  return text;
}

// ---------------------------------------------------------------------------------------------

ArgumentEnabling EnableArgumentControls(bool array, bool paramArray, bool optional) {
  ArgumentEnabling e;
  // Array takes precedence: with both boxes checked, paramArray is also disabled, and only the
  // name and Array stay usable.
  if (array || paramArray) {
    e.optional = e.byRef = e.byVal = e.type = e.defaultValue = false;
    e.paramArray = !array;
  } else {
    e.defaultValue = optional;
  }
  return e;
}

std::string ArgumentText(const ArgumentInput& in, const ArgumentEnabling& enabled) {
  std::string text;
  if (enabled.optional && in.optional) text += "Optional ";
  if (enabled.byRef && in.byRef) text += "ByRef ";
  if (enabled.byVal && in.byVal) text += "ByVal ";
  // Checking ParamArray replaces everything built so far, even when its control is disabled, so
  // Optional, ByRef and ByVal never precede it.
  if (in.paramArray)
    text = "ParamArray " + in.name + "()";
  else
    text += in.name + " ";
  // Array overrides even ParamArray, leaving only the name and its parentheses before any type or
  // default.
  if (in.array) text = in.name + "()";
  // An empty type list gives no type: " As " with nothing after it would not compile.
  if (enabled.type && in.type != "(None)" && !in.type.empty()) text += " As " + in.type;
  if (enabled.defaultValue && !in.defaultValue.empty()) text += " = " + in.defaultValue;
  return text;
}

// ---------------------------------------------------------------------------------------------

std::string PropertyMemberVariable(const std::string& prefix, const std::string& name) {
  // Without a prefix the name alone would be the property itself, which OK refuses.
  return (prefix.empty() ? "m" : prefix) + name;
}

std::string PropertyArgument(const std::string& prefix) {
  return prefix.empty() ? "NewValue" : prefix;
}

PropertyTexts PropertyText(const PropertyInput& in) {
  PropertyTexts out;
  // The member variable's declaration is followed by one empty line, which separates it from the
  // procedures.
  Line(out.declaration, "Private " + in.memberVariable + " As " + in.type);
  out.declaration += kCrLf;

  const std::string header = HeaderBlock(kPropertyLabels, in.head, in.name);
  const std::string modifiers = Modifiers(in.accessibility, in.staticWord);
  // Each procedure's copy of the header names it in place of the template's label.
  const auto labelled = [&](const char* label) {
    std::string copy = header;
    // "Procedure    :" and "Property Get :" are both 14 characters long, so swapping the label
    // keeps the header's colons aligned.
    mCodeConverter::ReplaceAll(copy, "Procedure    :", label);
    return copy;
  };
  // Only a value of exactly 1 writes the Get; any other value leaves only the assigning procedure.
  if (in.get == 1) {
    out.procedures += labelled("Property Get :");
    Line(out.procedures, modifiers + "Property Get " + in.name + "() As " + in.type);
    // The Get uses Set for its assignment only when letSet is 1, but any nonzero letSet still
    // makes the second procedure a Property Set.
    Line(out.procedures,
         (in.letSet == 1 ? "    Set " : "    ") + in.name + " = " + in.memberVariable);
    Line(out.procedures, "End Property");
    out.procedures += kCrLf;
  }
  // The Let or Set procedure is always written, whatever `get` holds.
  const bool set = in.letSet != 0;
  out.procedures += labelled(set ? "Property Set :" : "Property Let :");
  Line(out.procedures, modifiers + (set ? "Property Set " : "Property Let ") + in.name + "(ByVal " +
                           in.argument + " As " + in.type + ")");
  Line(out.procedures, (set ? "    Set " : "    ") + in.memberVariable + " = " + in.argument);
  Line(out.procedures, "End Property");
  out.procedures += kCrLf;
  return out;
}

// ---------------------------------------------------------------------------------------------

std::string CollectionClassName(const std::string& itemClass, const std::string& suffix) {
  return itemClass + suffix;
}

std::string CollectionClassDescription(const std::string& itemClass) {
  return "Collection Class for " + itemClass;
}

std::string CollectionClassText(const ClassInput& in) {
  // The Collection variable is the prefix joined to the class name, so an empty prefix names it
  // after the class itself.
  const std::string col = in.prefix + in.name;  // the private Collection variable
  const std::string& item = in.itemClass;
  std::string t = HeaderBlock(kClassLabels, in.head, in.name);
  // The line is left out when the new module already declares Option Explicit, because a second
  // declaration in the module would not compile.
  if (!in.moduleHasOptionExplicit) Line(t, "Option Explicit");
  Line(t, "");
  Line(t, "' The private collection object");
  Line(t, "Private " + col + " As Collection");
  Line(t, "");
  Line(t, "Private Sub Class_Initialize()");
  Line(t, "    Set " + col + " = New Collection");
  Line(t, "End Sub");
  Line(t, "");
  Line(t, "' This sub adds a new " + item + " item to the collection.");
  Line(t, "Sub Add(" + item + "Item As " + item + ", Optional VarKey As Variant)");
  Line(t, "    'TODO: Initialize the new " + item + " item's properties here");
  Line(t, "    " + col + ".Add " + item + "Item, VarKey");
  Line(t, "End Sub");
  Line(t, "");
  Line(t, "' This sub remove an item from the collection.");
  Line(t, "Sub Remove(VarIndex As Variant)");
  Line(t, "    " + col + ".Remove VarIndex");
  Line(t, "End Sub");
  Line(t, "");
  Line(t, "' This function returns a " + item + " item from the collection.");
  Line(t, "' It's the default method.");
  Line(t, "Function Item(VarIndex As Variant) As " + item);
  // With `exists` set, Item returns Nothing instead of raising an error for a missing key, and
  // Exists relies on that behaviour through Item.
  if (!in.exists) {
    Line(t, "    Set Item = " + col + ".Item(VarIndex)");
    Line(t, "End Function");
  } else {
    Line(t, "    Set Item = Nothing");
    Line(t, "    On Error Resume Next");
    Line(t, "    Set Item = " + col + ".Item(VarIndex)");
    Line(t, "    On Error GoTo 0");
    Line(t, "End Function");
    Line(t, "");
    Line(t, "' This function returns a boolean value indicating whether ");
    Line(t, "'  the item exists in the collection or not.");
    Line(t, "Function Exists(VarIndex As Variant) As Boolean");
    Line(t, "    Dim objTest As " + item);
    Line(t, "    Set objTest = Nothing");
    Line(t, "    If Count > 0 Then");
    Line(t, "        On Error Resume Next");
    Line(t, "        Set objTest = Item(VarIndex)");
    Line(t, "        On Error GoTo 0");
    Line(t, "    End If");
    Line(t, "    Exists = Not (objTest Is Nothing)");
    Line(t, "End Function");
  }
  Line(t, "");
  Line(t, "' This property returns the number of items in the collection.");
  Line(t, "Property Get Count() As Long");
  Line(t, "    Count = " + col + ".Count");
  Line(t, "End Property");
  Line(t, "");
  Line(t, "' This sub remove all items from the collection.");
  Line(t, "Sub Clear()");
  Line(t, "    Set " + col + " = New Collection");
  Line(t, "End Sub");
  Line(t, "");
  Line(t, "' This function " + in.name + "\"For Each\" enumeration support.");
  Line(t, "' Must have a -4 DispID.");
  Line(t, "Function NewEnum() As IUnknown");
  Line(t, "    Set NewEnum = " + col + ".[_NewEnum]");
  // Per the header's contract, this is the one generated text whose final line has no CR LF.
  t += "End Function";  // the last line: no line break
  return t;
}

// ---------------------------------------------------------------------------------------------

std::string EnumText(const EnumInput& in) {
  std::string text = HeaderBlock(kEnumLabels, in.head, in.name);
  Line(text, (in.accessibility.empty() ? "" : in.accessibility + " ") + "Enum " + in.name);
  for (const auto& member : in.members)
    Line(text, "   " + member);
  Line(text, "End Enum");
  return text;
}

std::string EnumMemberText(const std::string& prefix, const std::string& name,
                           const std::string& value) {
  // For example, prefix "e", name "Red" and value "1" give "eRed = 1"; an empty value gives just
  // "eRed".
  return prefix + name + (value.empty() ? "" : " = " + value);
}

std::string EnumMemberName(const std::string& member) {
  // When there is no " = ", find returns npos and substr keeps the whole text, so "eRed" stays
  // "eRed".
  return member.substr(0, member.find(" = "));
}

// ---------------------------------------------------------------------------------------------

CheckResult CheckName(const std::string& value, const std::string& tag, const std::string& control,
                      NameKind kind) {
  // Reserved words are refused only for kCode names, and the same limit is passed to RefuseName so
  // that its second text matches the test.
  return RefuseName(NameWarning(value, Longest(kind), kind == NameKind::kCode), value, tag, control,
                    Longest(kind));
}

CheckResult CheckArgumentOrder(const std::vector<std::string>& arguments) {
  const char* list = "ListProcedureArguments";
  bool optionalSeen = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const auto item = static_cast<int32_t>(i);
    // For example, the arguments "Optional a" and "b" give refusal 6 with item 1 selected.
    if (StartsWith(arguments[i], "Optional "))
      optionalSeen = true;
    else if (optionalSeen)
      return Refuse(6, "Optional", list, item);
    // A ParamArray that is not last gives 7 at its own index; the Optional test on that same item
    // runs first.
    if (StartsWith(arguments[i], "ParamArray ") && i + 1 < arguments.size())
      return Refuse(7, "", list, item);
  }
  return {};
}

CheckResult CheckProcedure(const ProcedureInput& in) {
  if (auto r = CheckName(in.name, "Name", "txtName"); !r.empty()) return r;
  if (auto r = CheckArgumentOrder(in.arguments); !r.empty()) return r;
  // Without a type the declaration could not compile.
  if (in.type.empty()) return Refuse(4, "Type", "ComType");
  // A Sub has no return type to check.
  if (!ReturnTypeEnabled(in.type)) return {};
  if (in.returnType.empty()) return Refuse(4, "Return Value Type", "ComReturnValueType");
  return {};
}

CheckResult CheckProperty(const PropertyInput& in) {
  if (auto r = CheckName(in.name, "Name", "txtName"); !r.empty()) return r;
  if (auto r = CheckName(in.memberVariable, "Member Variable", "txtMemberVariable"); !r.empty())
    return r;
  // The assignments would write the argument to itself, or the property to itself.
  if (vb::SameText(in.memberVariable, in.name) || vb::SameText(in.memberVariable, in.argument))
    return Refuse(kWarnMemberVariable, in.memberVariable, "txtMemberVariable");
  if (in.type.empty()) return Refuse(4, "Value Type", "ComValueType");
  return {};
}

CheckResult CheckCollectionClass(const std::string& name, const std::string& itemClass,
                                 bool itemClassExists) {
  // A collection class name is held to component rules, so a reserved word is accepted here.
  if (auto r =
          CheckName(name, "Collection Class Name", "txtCollectionClassName", NameKind::kComponent);
      !r.empty())
    return r;
  // The item class stands in the code as a type (As Invoice): no reserved word. One the builder
  // adds is a component's name; one the project holds may be longer, as read from its file.
  const size_t longest = Longest(itemClassExists ? NameKind::kCode : NameKind::kComponent);
  return RefuseName(NameWarning(itemClass, longest, true), itemClass, "Base Class", "ComBaseClass",
                    longest);
}

CheckResult CheckEnum(const std::string& name, const std::vector<std::string>& members) {
  if (auto r = CheckName(name, "Name", "txtName"); !r.empty()) return r;
  const char* list = "ListParameters";
  // An enum with no members gives 9 before any member is checked.
  if (members.empty()) return Refuse(9, "", list);
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string member = EnumMemberName(members[i]);
    const size_t longest = vb::kMaxIdentifierLength;
    // The member's own name is used as the text, and its index selects the faulty line in the
    // list.
    if (auto r = RefuseName(NameWarning(member, longest, true), member, member, list, longest,
                            static_cast<int32_t>(i));
        !r.empty())
      return r;
  }
  return {};
}

CheckResult CheckEnumMember(const std::string& prefix, const std::string& name) {
  // Without a prefix, the check is the plain name check against the Name field.
  if (prefix.empty()) return CheckName(name, "Name", "txtName");
  const size_t longest = vb::kMaxIdentifierLength;
  if (auto r =
          RefuseName(NameWarning(prefix, longest, false), prefix, "Prefix", "txtPrefix", longest);
      !r.empty())
    return r;
  // The joined name is checked against the length limit and for reserved words, and any fault left
  // is blamed on the Name field.
  return RefuseName(NameWarning(prefix + name, longest, true), prefix + name, "Name", "txtName",
                    longest);
}

// ---------------------------------------------------------------------------------------------

void ListAdd(ItemList& list, const std::string& item) {
  // An empty item, which is what a cancelled dialog gives, leaves both the items and the selection
  // unchanged.
  if (item.empty()) return;
  list.items.push_back(item);
  list.selected = static_cast<int32_t>(list.items.size()) - 1;
}

void ListDel(ItemList& list) {
  if (list.selected < 0 || list.selected >= static_cast<int32_t>(list.items.size())) return;
  list.items.erase(list.items.begin() + list.selected);
  // After an erase the last item is selected; when the list becomes empty, size minus one gives
  // -1.
  list.selected = static_cast<int32_t>(list.items.size()) - 1;
}

void ListUp(ItemList& list) {
  const int32_t s = list.selected;
  // A selection of 0 is already at the top, and -1 or an out-of-range value has no item to move.
  if (s <= 0 || s >= static_cast<int32_t>(list.items.size())) return;
  std::swap(list.items[static_cast<size_t>(s)], list.items[static_cast<size_t>(s - 1)]);
  list.selected = s - 1;
}

void ListDown(ItemList& list) {
  const int32_t s = list.selected;
  // The last item has no neighbour below it, and -1 selects nothing to move.
  if (s < 0 || s + 1 >= static_cast<int32_t>(list.items.size())) return;
  std::swap(list.items[static_cast<size_t>(s)], list.items[static_cast<size_t>(s + 1)]);
  list.selected = s + 1;
}

}  // namespace zazav::builders
