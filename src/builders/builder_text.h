#pragma once

// The texts of the code builders, as pure functions of what the dialogs hold: no form, no IDE,
// no settings store. The forms read their controls (and the date and author of the header from
// mFunctions.IncludeDate and IncludeAuthor) into these inputs and show or write what comes out.
//
// Every generated text is ANSI, one line per CR LF, the last line ended too, except the
// collection class, whose last line has no line break.

#include <cstdint>
#include <string>
#include <vector>

namespace zazav::builders {

// ---------------------------------------------------------------------------------------------
// The header comment block.

// The labels of one builder's header, each with the blanks up to its colon and one after it.
struct HeaderLabels {
  const char* kind;              // "' Procedure  : "
  const char* date;              // "' DateTime   : "
  const char* author;            // "' Author     : "
  const char* description;       // "' Description: "
  const char* shortDescription;  // the description label of the three-line block
};

inline constexpr HeaderLabels kProcedureLabels = {
    "' Procedure  : ", "' DateTime   : ", "' Author     : ", "' Description: ", "' Description: "};
inline constexpr HeaderLabels kFunctionLabels = {
    "' Function   : ", "' DateTime   : ", "' Author     : ", "' Description: ", "' Description: "};
// The property's template; each procedure puts its own label in place of "Procedure    :".
inline constexpr HeaderLabels kPropertyLabels = {
    "' Procedure    : ", "' DateTime     : ", "' Author       : ", "' Description  : ",
    "' Description  : "};
inline constexpr HeaderLabels kClassLabels = {
    "' Class Module : ", "' DateTime     : ", "' Author       : ", "' Description  : ",
    "' Description: "};
inline constexpr HeaderLabels kEnumLabels = {
    "' Enum       : ", "' DateTime   : ", "' Author     : ", "' Description: ", "' Description: "};

inline constexpr char kRuleLine[] = "'==========================";
inline constexpr char kDashLine[] = "'--------------------------";

// What the header shows besides the declared name.
struct HeaderInput {
  bool header = true;       // chkHeader holds 1
  std::string description;  // txtDescription
  std::string date;         // mFunctions.IncludeDate
  std::string author;       // mFunctions.IncludeAuthor
};

// Six lines with the header on; three (rule, description, dashes) with it off and a
// description; otherwise nothing.
std::string HeaderBlock(const HeaderLabels& labels, const HeaderInput& head,
                        const std::string& name);

// The number of lines HeaderBlock gives (6, 3 or 0).
int32_t HeaderLines(const HeaderInput& head);

// ---------------------------------------------------------------------------------------------
// Procedure Builder.

struct ProcedureInput {
  std::string accessibility;           // ComAccessibility: "", "Public", "Private", "Friend"
  std::string staticWord;              // ComStatic: "" or "Static"
  std::string type;                    // ComType: "Function" or "Sub"
  std::string name;                    // txtName
  std::vector<std::string> arguments;  // ListProcedureArguments, in list order
  std::string returnType;              // ComReturnValueType
  HeaderInput head;
};

// The return type counts (and is enabled) unless the type is "Sub".
bool ReturnTypeEnabled(const std::string& type);
std::string ProcedureText(const ProcedureInput& in);

// ---------------------------------------------------------------------------------------------
// Argument Builder.

struct ArgumentEnabling {
  bool optional = true, byRef = true, byVal = true, paramArray = true, type = true,
       defaultValue = true;  // chkArray and txtName are always enabled
};

// The enabling table: Array shuts everything but itself and the name; Param Array everything
// but Array, itself and the name; otherwise the default value follows Optional.
ArgumentEnabling EnableArgumentControls(bool array, bool paramArray, bool optional);

struct ArgumentInput {
  bool optional = false, byRef = false, byVal = false, paramArray = false, array = false;
  std::string type;  // ComType's text
  std::string name;
  std::string defaultValue;
};

// The argument declaration; disabled controls keep their values but count for nothing, except
// Param Array, which counts whenever it is checked.
std::string ArgumentText(const ArgumentInput& in, const ArgumentEnabling& enabled);

// ---------------------------------------------------------------------------------------------
// Property Builder.

struct PropertyInput {
  std::string accessibility;   // ComAccessibility
  std::string staticWord;      // ComStatic
  std::string name;            // N
  std::string type;            // T, ComValueType's text
  std::string memberVariable;  // V
  std::string argument;        // P, see PropertyArgument
  int16_t get = 1;             // chkGet: the Get procedure only for 1
  int16_t letSet = 1;          // chkLetSet: Set for any value but 0; the Get's Set body only for 1
  HeaderInput head;
};

struct PropertyTexts {
  std::string declaration;  // "Private V As T" and an empty line
  std::string procedures;   // the Get (when asked) and the Let or Set, each with its header
  std::string Whole() const { return declaration + procedures; }
};

// The member variable the type's prefix gives: the prefix followed by the name; "m" stands for
// an empty prefix.
std::string PropertyMemberVariable(const std::string& prefix, const std::string& name);
// The argument of the assigning procedure: the prefix, or "NewValue" for a type without one.
std::string PropertyArgument(const std::string& prefix);
PropertyTexts PropertyText(const PropertyInput& in);

// ---------------------------------------------------------------------------------------------
// Collection Class Builder.

struct ClassInput {
  std::string prefix;     // P, txtPrefixClass
  std::string name;       // N, the collection class
  std::string itemClass;  // I
  bool exists = false;    // chkImplementsPublic
  // The new module already declares Option Explicit (the IDE's require-declaration switch):
  // the text leaves its own line out.
  bool moduleHasOptionExplicit = false;
  HeaderInput head;
};

// The module text; its last line has no line break.
std::string CollectionClassText(const ClassInput& in);
// The collection's name the item class suggests: the item class and the suffix.
std::string CollectionClassName(const std::string& itemClass, const std::string& suffix);
// "Collection Class for " and the item class.
std::string CollectionClassDescription(const std::string& itemClass);

// ---------------------------------------------------------------------------------------------
// Enum Builder and its member dialog.

struct EnumInput {
  std::string accessibility;         // ComAccessibility: "", "Public", "Private"
  std::string name;                  // txtName
  std::vector<std::string> members;  // ListParameters, in list order
  HeaderInput head;
};

std::string EnumText(const EnumInput& in);
// The member line: prefix, name, and " = " with the value when there is one.
std::string EnumMemberText(const std::string& prefix, const std::string& name,
                           const std::string& value);
// The member's name: its text before " = " (all of it when it has none).
std::string EnumMemberName(const std::string& member);

// ---------------------------------------------------------------------------------------------
// The checks. Each answers nothing when the fields may be written, or the refusal: the numbered
// warning with its first text (the second and third are always empty), the control that takes
// the focus and, for a list, the item to select.

struct Refusal {
  int32_t message = 0;
  std::string text;     // AdditionalInformation1
  std::string control;  // the control's name
  int32_t item = -1;    // the list item to select; -1 for none
  // AdditionalInformation2: the character refused (mFunctions::SymbolShown), or the longest
  // name allowed
  std::string text2 = {};
  bool operator==(const Refusal&) const = default;
};

using CheckResult = std::vector<Refusal>;  // empty: passed; otherwise the one refusal

// The warnings of a name VB does not take: longer than its kind allows (the limit as the second
// text), or a reserved word.
inline constexpr int32_t kWarnNameTooLong = 23;
inline constexpr int32_t kWarnReservedWord = 24;

// What a name names: something in the code (a procedure, property, variable, enum, member or
// argument), which no reserved word may be; or a component or control, held to VB's identifier
// and length rules alone (VB saves modules named Global and controls named Exit).
enum class NameKind { kCode, kComponent };

// The name check every builder begins with: a leading digit (2), then empty (4), then a
// forbidden character or any other VB does not take in a name, a letter not first included (3,
// the first such character as the second text), then too long (23), then, in the code, a
// reserved word (24); the field's Tag as the text.
CheckResult CheckName(const std::string& value, const std::string& tag, const std::string& control,
                      NameKind kind = NameKind::kCode);

// The argument order of the Procedure Builder: after an optional argument only optional ones
// (6), a ParamArray only last (7).
CheckResult CheckArgumentOrder(const std::vector<std::string>& arguments);

// The Procedure Builder's CheckField: the name, the arguments, an empty type (4), and for a
// Function an empty return type (4).
CheckResult CheckProcedure(const ProcedureInput& in);

// The Property Builder's CheckField: the name, the member variable, a member variable equal to
// the name or the argument (20), an empty value type (4).
CheckResult CheckProperty(const PropertyInput& in);

// The Collection Class Builder's CheckField: the name, then the item class, each a class the
// builder adds; an item class the project holds already is only named in the code.
CheckResult CheckCollectionClass(const std::string& name, const std::string& itemClass,
                                 bool itemClassExists);

// The Enum Builder's CheckField: the name, at least one member (9), each member's name.
CheckResult CheckEnum(const std::string& name, const std::vector<std::string>& members);

// The member dialog's CheckField: the whole member name (prefix and name); the prefix's field
// is blamed for what lies in the prefix, the name's for the rest.
CheckResult CheckEnumMember(const std::string& prefix, const std::string& name);

// The texts of the warnings the checks give, as mFunctions.myBreak shows them.
inline constexpr int32_t kWarnMemberVariable = 20;

// ---------------------------------------------------------------------------------------------
// The argument and member lists: one item selected whenever the list holds any.

struct ItemList {
  std::vector<std::string> items;
  int32_t selected = -1;
  bool operator==(const ItemList&) const = default;
};

// A non-empty item goes last and is selected; an empty one (a cancelled dialog) changes nothing.
void ListAdd(ItemList& list, const std::string& item);
// Removes the selected item and selects the last one left.
void ListDel(ItemList& list);
// Swap the selected item with its neighbour; at the ends nothing changes.
void ListUp(ItemList& list);
void ListDown(ItemList& list);

}  // namespace zazav::builders
