// Golden tables of the builders' texts, checks and list operations: inputs to exact bytes.

#include "builders/builder_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zazav::builders {
namespace {

// The lines, each ended by CR LF.
std::string Lines(std::initializer_list<std::string> lines) {
  // Every line gets CR LF, the last one included. For example, Lines({"a", "b"}) gives
  // "a\r\nb\r\n", and an empty list gives "". Texts that end without a break, like the collection
  // class body, are checked through Split instead.
  std::string text;
  for (const auto& l : lines)
    text += l + "\r\n";
  return text;
}

// Counts lines as an editor shows them. An empty text has none; any other text has one, plus one
// for each CR LF that more text follows. For "a\r\nb\r\n" the count starts at 1. The break at 1
// ends before the end, so the count becomes 2. The break at 4 ends at 6, the text's size, so it
// adds nothing: the result is 2.
int32_t CountLines(const std::string& text) {
  int32_t n = text.empty() ? 0 : 1;
  // The search goes on two bytes past each hit, so a CR LF is never counted twice.
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
    if (at + 2 < text.size()) ++n;
  return n;
}

// A fixed stamp passed as text, which the builders copy as it stands into the DateTime line, so
// every expected header can be spelled out in full.
const char kDate[] = "3/5/2024 2:07:09 PM";

// The fields go in the order flag, description, date, author. With the flag set, the full six-line
// header is written. With it clear, a non-empty description still brings a three-line block, and
// an empty one brings none.
HeaderInput Head(bool header, std::string description = "", std::string author = "") {
  return HeaderInput{header, std::move(description), kDate, std::move(author)};
}

// ---------------------------------------------------------------------------------------------

struct ProcedureCase {
  // The label SCOPED_TRACE shows when a row fails.
  const char* what;
  ProcedureInput in;
  std::string text;
};

// The rows show these rules. The header's label follows the kind: "Procedure" for Sub, "Function"
// for Function. A return type of "(None)" drops the As clause in any letter case. A Sub never
// writes its return type. The End line reads "End Sub" even when the kind was typed as "sub".
// Arguments are joined by ", " exactly as given, blanks kept.
TEST(ProcedureText, GoldenTable) {
  const ProcedureCase cases[] = {
      {"the defaults",
       {"", "", "Sub", "Name", {}, "(None)", Head(true)},
       Lines({"'==========================", "' Procedure  : Name",
              std::string("' DateTime   : ") + kDate,
              "' Author     : ", "' Description: ", "'--------------------------", "Sub Name ()",
              "   'TODO: Add 'Name' body here.", "End Sub"})},
      {"private static function with two arguments",
       {"Private",
        "Static",
        "Function",
        "Total",
        {"ByVal A As Long", "Optional B As String"},
        "Long",
        Head(false)},
       Lines({"Private Static Function Total (ByVal A As Long, Optional B As String) As Long",
              "   'TODO: Add 'Total' body here.", "End Function"})},
      {"a function without a return type, the header's kind label",
       {"", "", "Function", "F", {}, "(None)", Head(true, "Adds up", "Ann")},
       Lines({"'==========================", "' Function   : F",
              std::string("' DateTime   : ") + kDate, "' Author     : Ann",
              "' Description: Adds up", "'--------------------------", "Function F ()",
              "   'TODO: Add 'F' body here.", "End Function"})},
      {"the return type's (None) compares as text",
       {"", "", "Function", "F", {}, "(NONE)", Head(false)},
       Lines({"Function F ()", "   'TODO: Add 'F' body here.", "End Function"})},
      {"Friend Static",
       {"Friend", "Static", "Function", "Calc", {}, "Double", Head(false)},
       Lines({"Friend Static Function Calc () As Double", "   'TODO: Add 'Calc' body here.",
              "End Function"})},
      {"a Sub ignores the return type it keeps",
       {"Public", "", "sub", "Go", {}, "Long", Head(false)},
       Lines({"Public sub Go ()", "   'TODO: Add 'Go' body here.", "End Sub"})},
      {"no header with a description: the three-line block",
       {"", "", "Sub", "Go", {}, "(None)", Head(false, "Starts it")},
       Lines({"'==========================", "' Description: Starts it",
              "'--------------------------", "Sub Go ()", "   'TODO: Add 'Go' body here.",
              "End Sub"})},
      {"no header and no description: the declaration first",
       {"", "", "Sub", "Go", {}, "(None)", Head(false)},
       Lines({"Sub Go ()", "   'TODO: Add 'Go' body here.", "End Sub"})},
      {"three arguments",
       {"", "", "Sub", "S", {"A", "ByRef B ", "Optional C  As Long = 1"}, "(None)", Head(false)},
       Lines({"Sub S (A, ByRef B , Optional C  As Long = 1)", "   'TODO: Add 'S' body here.",
              "End Sub"})},
  };
  // Each row runs inside its own trace, so a failing comparison names the row and the loop goes on
  // to the rest.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProcedureText(c.in), c.text);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(ArgumentText, EnablingTable) {
  // Three check box states in; the six enabled flags the argument dialog would show out.
  struct Case {
    bool array, paramArray, optional;
    ArgumentEnabling enabled;
  } cases[] = {
      // array, param array, optional -> optional, byRef, byVal, paramArray, type, default value
      {true, false, false, {false, false, false, false, false, false}},
      {true, true, true, {false, false, false, false, false, false}},
      {false, true, false, {false, false, false, true, false, false}},
      {false, true, true, {false, false, false, true, false, false}},
      {false, false, true, {true, true, true, true, true, true}},
      {false, false, false, {true, true, true, true, true, false}},
  };
  // Read together, the rows say this. Array disables all six controls. Param Array alone leaves
  // only Param Array enabled. Otherwise everything is enabled, and the default value only when
  // Optional is checked.
  for (const auto& c : cases) {
    // The three bools stream as digits, so a failing row reads like "101" for array, param array,
    // optional.
    SCOPED_TRACE(testing::Message() << c.array << c.paramArray << c.optional);
    const ArgumentEnabling e = EnableArgumentControls(c.array, c.paramArray, c.optional);
    // Each flag is compared on its own, so a failure names the control whose state differs.
    EXPECT_EQ(e.optional, c.enabled.optional);
    EXPECT_EQ(e.byRef, c.enabled.byRef);
    EXPECT_EQ(e.byVal, c.enabled.byVal);
    EXPECT_EQ(e.paramArray, c.enabled.paramArray);
    EXPECT_EQ(e.type, c.enabled.type);
    EXPECT_EQ(e.defaultValue, c.enabled.defaultValue);
  }
}

// The fields of ArgumentInput, in the order the rows use them: optional, byRef, byVal, paramArray,
// array, type, name, default value.
TEST(ArgumentText, TextTable) {
  struct Case {
    const char* what;
    ArgumentInput in;
    const char* text;
  } cases[] = {
      {"registry defaults: a bare name ends in one blank",
       {true, true, false, false, false, "(None)", "N", ""},
       "Optional ByRef N "},
      {"a type and a default value after the name's blank",
       {true, false, true, false, false, "Long", "N", "5"},
       "Optional ByVal N  As Long = 5"},
      {"a type alone gives two blanks before As",
       {false, true, false, false, false, "String", "N", ""},
       "ByRef N  As String"},
      {"a default value without a type gives two blanks before the equals sign",
       {true, false, false, false, false, "(None)", "N", "0"},
       "Optional N  = 0"},
      {"a default value kept while Optional is clear counts for nothing",
       {false, true, false, false, false, "(None)", "N", "5"},
       "ByRef N "},
      {"Array wins over everything", {true, true, false, true, true, "Long", "N", "5"}, "N()"},
      {"Param Array without Array",
       {true, true, false, true, false, "Long", "N", "5"},
       "ParamArray N()"},
      {"(None) is compared exactly: another spelling is a type",
       {false, false, false, false, false, "(none)", "N", ""},
       "N  As (none)"},
      {"an empty type list gives no As clause",
       {false, false, false, false, false, "", "N", ""},
       "N "},
      {"name and value as typed, blanks kept",
       {true, false, false, false, false, "(None)", " x ", " 1 "},
       "Optional  x   =  1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The enabling is worked out from the same marks, as the dialog does. ArgumentText reads it to
    // decide which kept marks still count, which is why a disabled default value drops out.
    const ArgumentEnabling e = EnableArgumentControls(c.in.array, c.in.paramArray, c.in.optional);
    EXPECT_EQ(ArgumentText(c.in, e), c.text);
  }
}

// A check box that is disabled keeps its mark. Whether it counts depends on the enabling passed
// in, not on the mark alone.
TEST(ArgumentText, ParamArrayDisabledUnderArrayStillCounts) {
  // Param Array checked, then Array: Param Array is disabled but keeps its mark.
  ArgumentInput in{true, true, false, true, true, "Long", "N", ""};
  // All three marks are set. Array disables Param Array, and Array's "N()" wins whatever else is
  // held.
  ArgumentEnabling e = EnableArgumentControls(true, true, true);
  EXPECT_FALSE(e.paramArray);
  EXPECT_EQ(ArgumentText(in, e), "N()");
  // Array cleared again: the mark counts.
  in.array = false;
  // With Array clear, Param Array is enabled again, and its kept mark gives "ParamArray N()". The
  // Optional and ByRef marks still held are left out of the text.
  e = EnableArgumentControls(false, true, true);
  EXPECT_EQ(ArgumentText(in, e), "ParamArray N()");
  // Param Array cleared as well: the Optional form comes back with what it held.
  in.paramArray = false;
  in.defaultValue = "7";
  // With both array marks clear, Optional enables the default value again. The kept ByRef, the
  // type Long and the new value 7 all come back into the text.
  e = EnableArgumentControls(false, false, true);
  EXPECT_EQ(ArgumentText(in, e), "Optional ByRef N  As Long = 7");
}

// ---------------------------------------------------------------------------------------------

PropertyInput Property(int16_t get, int16_t letSet, HeaderInput head) {
  // Builds the Boolean property "Name" the way the dialog proposes it. The member variable and
  // argument come from the prefix "bln" through the same functions, giving "blnName" and "bln".
  PropertyInput in;
  in.name = "Name";
  in.type = "Boolean";
  in.memberVariable = PropertyMemberVariable("bln", "Name");
  in.argument = PropertyArgument("bln");
  // get and letSet are check box states. In the table, letSet 1 gives the Set procedure and a Get
  // with "Set Name =". A value of 0 gives Let. A value of 2 gives Set with a plain value Get. A
  // get of 0 leaves the Get out.
  in.get = get;
  in.letSet = letSet;
  in.head = std::move(head);
  return in;
}

// The property builder's full header, with wider columns than the procedure builder's. The label
// carries its colon, as in "' Property Get : Name".
std::vector<std::string> HeaderOf(const char* label, const std::string& name,
                                  const std::string& description = "") {
  return {"'==========================",
          std::string("' ") + label + " " + name,
          std::string("' DateTime     : ") + kDate,
          "' Author       : ",
          "' Description  : " + description,
          "'--------------------------"};
}

// Flattens groups of lines into one text, each line ended by CR LF, so an expected text can be
// built from header blocks and procedure bodies.
std::string Join(std::vector<std::vector<std::string>> parts) {
  std::string text;
  for (const auto& p : parts)
    for (const auto& l : p)
      text += l + "\r\n";
  return text;
}

TEST(PropertyText, GoldenTable) {
  struct Case {
    const char* what;
    PropertyInput in;
    std::string declaration, procedures;
  };
  // With no header but a description, each procedure gets its own three-line block. Friend and
  // Static go before both procedures.
  PropertyInput friendStatic = Property(1, 0, Head(false, "Flag"));
  friendStatic.accessibility = "Friend";
  friendStatic.staticWord = "Static";
  // With both states 0, only a Let procedure is written. The empty type leaves "As " bare in both
  // the declaration and the argument, and the body uses the member variable set here.
  PropertyInput noType = Property(0, 0, Head(false));
  noType.type = "";
  noType.memberVariable = "MemberVariable";
  noType.argument = PropertyArgument("bln");  // row 0's prefix
  // The expected text shows that every "Procedure    :" in the header becomes "Property Set :",
  // inside the name and the description too. The declaration line keeps the name as typed.
  PropertyInput labelInName = Property(0, 1, Head(true, "Procedure    : here"));
  labelInName.name = "XProcedure    :Y";
  labelInName.memberVariable = "mX";
  const Case cases[] = {
      {"the object form, every part present", Property(1, 1, Head(true)),
       Lines({"Private blnName As Boolean", ""}),
       Join({HeaderOf("Property Get :", "Name"),
             {"Property Get Name() As Boolean", "    Set Name = blnName", "End Property", ""},
             HeaderOf("Property Set :", "Name"),
             {"Property Set Name(ByVal bln As Boolean)", "    Set blnName = bln", "End Property",
              ""}})},
      {"the value form", Property(1, 0, Head(true)), Lines({"Private blnName As Boolean", ""}),
       Join(
           {HeaderOf("Property Get :", "Name"),
            {"Property Get Name() As Boolean", "    Name = blnName", "End Property", ""},
            HeaderOf("Property Let :", "Name"),
            {"Property Let Name(ByVal bln As Boolean)", "    blnName = bln", "End Property", ""}})},
      {"no Get", Property(0, 1, Head(true)), Lines({"Private blnName As Boolean", ""}),
       Join({HeaderOf("Property Set :", "Name"),
             {"Property Set Name(ByVal bln As Boolean)", "    Set blnName = bln", "End Property",
              ""}})},
      {"no header", Property(1, 0, Head(false)), Lines({"Private blnName As Boolean", ""}),
       Lines({"Property Get Name() As Boolean", "    Name = blnName", "End Property", "",
              "Property Let Name(ByVal bln As Boolean)", "    blnName = bln", "End Property", ""})},
      {"the three-line header above each procedure, modifiers on both", friendStatic,
       Lines({"Private blnName As Boolean", ""}),
       Lines({"'==========================", "' Description  : Flag", "'--------------------------",
              "Friend Static Property Get Name() As Boolean", "    Name = blnName", "End Property",
              "", "'==========================", "' Description  : Flag",
              "'--------------------------",
              "Friend Static Property Let Name(ByVal bln As Boolean)", "    blnName = bln",
              "End Property", ""})},
      {"chkLetSet 2: the Get's value body, the Set procedure", Property(1, 2, Head(false)),
       Lines({"Private blnName As Boolean", ""}),
       Lines({"Property Get Name() As Boolean", "    Name = blnName", "End Property", "",
              "Property Set Name(ByVal bln As Boolean)", "    Set blnName = bln", "End Property",
              ""})},
      {"a stored type that is not in the table", noType, Lines({"Private MemberVariable As ", ""}),
       Lines({"Property Let Name(ByVal bln As )", "    MemberVariable = bln", "End Property", ""})},
      {"the label text inside the name and the description is labelled too", labelInName,
       Lines({"Private mX As Boolean", ""}),
       Join({{"'==========================", "' Property Set : XProperty Set :Y",
              std::string("' DateTime     : ") + kDate, "' Author       : ",
              "' Description  : Property Set : here", "'--------------------------"},
             {"Property Set XProcedure    :Y(ByVal bln As Boolean)", "    Set mX = bln",
              "End Property", ""}})},
  };
  // The declaration and the procedures are checked apart. Whole() is checked to be exactly the two
  // joined, declaration first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PropertyTexts t = PropertyText(c.in);
    EXPECT_EQ(t.declaration, c.declaration);
    EXPECT_EQ(t.procedures, c.procedures);
    EXPECT_EQ(t.Whole(), c.declaration + c.procedures);
  }
  // The declaration's 2 lines, plus 6 header and 4 body lines for each of the two procedures, make
  // 22. The final CR LF starts no line.
  EXPECT_EQ(CountLines(PropertyText(Property(1, 1, Head(true))).Whole()), 22);
}

// The member variable is prefix plus name, and the argument is the prefix itself. An empty prefix
// falls back to "m" and "NewValue".
TEST(PropertyText, MemberVariableAndArgumentFollowThePrefix) {
  EXPECT_EQ(PropertyMemberVariable("b", "Name"), "bName");
  EXPECT_EQ(PropertyArgument("b"), "b");
  EXPECT_EQ(PropertyMemberVariable("", "Name"), "mName");
  EXPECT_EQ(PropertyArgument(""), "NewValue");
}

// Whatever the type's prefix, the proposed member variable passes the dialog's own check.
TEST(PropertyText, ProposedMemberVariablePassesTheCheck) {
  // Twenty-five pairs, among them names equal to a prefix or to "NewValue". For example, prefix
  // "New" and name "Value" give member "NewValue" with argument "New". None of the pairs makes the
  // member variable clash with the name or the argument, so CheckProperty finds nothing.
  for (const char* prefix : {"", "bln", "m", "New", "obj"})
    for (const char* name : {"Name", "Value", "NewValue", "m", "Count"}) {
      SCOPED_TRACE(std::string("prefix '") + prefix + "', name " + name);
      PropertyInput in;
      in.name = name;
      in.type = "Variant";
      in.memberVariable = PropertyMemberVariable(prefix, name);
      in.argument = PropertyArgument(prefix);
      EXPECT_EQ(CheckProperty(in), CheckResult{});
    }
}

// ---------------------------------------------------------------------------------------------

ClassInput Invoice(bool exists, HeaderInput head) {
  // The collection "InvoiceS" of items of class "Invoice", with its variable prefix "m_Col".
  // exists chooses the body that adds an Exists function.
  ClassInput in;
  in.prefix = "m_Col";
  in.name = "InvoiceS";
  in.itemClass = "Invoice";
  in.exists = exists;
  in.head = std::move(head);
  return in;
}

// Cuts at each CR LF and keeps whatever follows the last one. A text ending in CR LF therefore
// yields a final empty string, and the line counts checked below depend on this.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t hit; (hit = text.find("\r\n", at)) != std::string::npos; at = hit + 2)
    lines.push_back(text.substr(at, hit - at));
  lines.push_back(text.substr(at));
  return lines;
}

TEST(CollectionClassText, PlainBody) {
  const std::string text = CollectionClassText(Invoice(false, Head(false)));
  const auto lines = Split(text);
  // Forty-one pieces, and the last is "End Function" rather than "", so the body has no final
  // break.
  ASSERT_EQ(lines.size(), 41u);
  // The 14 bytes are CR LF plus the 12 characters of "End Function".
  EXPECT_EQ(text.substr(text.size() - 14), "\r\nEnd Function");  // no final line break
  // Matched byte for byte, wording included. The variable is prefix plus class name,
  // "m_ColInvoiceS", and the item class appears in Add, Item and the comments.
  const std::vector<std::string> expected = {
      "Option Explicit",
      "",
      "' The private collection object",
      "Private m_ColInvoiceS As Collection",
      "",
      "Private Sub Class_Initialize()",
      "    Set m_ColInvoiceS = New Collection",
      "End Sub",
      "",
      "' This sub adds a new Invoice item to the collection.",
      "Sub Add(InvoiceItem As Invoice, Optional VarKey As Variant)",
      "    'TODO: Initialize the new Invoice item's properties here",
      "    m_ColInvoiceS.Add InvoiceItem, VarKey",
      "End Sub",
      "",
      "' This sub remove an item from the collection.",
      "Sub Remove(VarIndex As Variant)",
      "    m_ColInvoiceS.Remove VarIndex",
      "End Sub",
      "",
      "' This function returns a Invoice item from the collection.",
      "' It's the default method.",
      "Function Item(VarIndex As Variant) As Invoice",
      "    Set Item = m_ColInvoiceS.Item(VarIndex)",
      "End Function",
      "",
      "' This property returns the number of items in the collection.",
      "Property Get Count() As Long",
      "    Count = m_ColInvoiceS.Count",
      "End Property",
      "",
      "' This sub remove all items from the collection.",
      "Sub Clear()",
      "    Set m_ColInvoiceS = New Collection",
      "End Sub",
      "",
      "' This function InvoiceS\"For Each\" enumeration support.",
      "' Must have a -4 DispID.",
      "Function NewEnum() As IUnknown",
      "    Set NewEnum = m_ColInvoiceS.[_NewEnum]",
      "End Function",
  };
  EXPECT_EQ(lines, expected);
}

TEST(CollectionClassText, ExistsVariantReplacesTwoLinesByEighteen) {
  const auto plain = Split(CollectionClassText(Invoice(false, Head(false))));
  const auto lines = Split(CollectionClassText(Invoice(true, Head(false))));
  // The plain body's 41 lines, less 2 and plus 18, make 57.
  ASSERT_EQ(lines.size(), 57u);
  const std::vector<std::string> middle = {
      "    Set Item = Nothing",
      "    On Error Resume Next",
      "    Set Item = m_ColInvoiceS.Item(VarIndex)",
      "    On Error GoTo 0",
      "End Function",
      "",
      "' This function returns a boolean value indicating whether ",
      "'  the item exists in the collection or not.",
      "Function Exists(VarIndex As Variant) As Boolean",
      "    Dim objTest As Invoice",
      "    Set objTest = Nothing",
      "    If Count > 0 Then",
      "        On Error Resume Next",
      "        Set objTest = Item(VarIndex)",
      "        On Error GoTo 0",
      "    End If",
      "    Exists = Not (objTest Is Nothing)",
      "End Function",
  };
  // Rows 0 to 22, up to "Function Item(...) As Invoice", are the plain body's own.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 23),
            std::vector<std::string>(plain.begin(), plain.begin() + 23));
  // Rows 23 to 40 stand where the plain body had its single Set line and Item's "End Function".
  // They add the guarded lookup and the whole Exists function.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 23, lines.begin() + 41), middle);
  // The rest follows plain row 25 on, shifted by the 16 rows added.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 41, lines.end()),
            std::vector<std::string>(plain.begin() + 25, plain.end()));
}

TEST(CollectionClassText, HeadersAndOptionExplicit) {
  const std::string body = CollectionClassText(Invoice(false, Head(false)));
  // The full header, labelled "Class Module" and naming the collection, goes before the unchanged
  // body.
  EXPECT_EQ(CollectionClassText(Invoice(false, Head(true, "", "Ann"))),
            Lines({"'==========================", "' Class Module : InvoiceS",
                   std::string("' DateTime     : ") + kDate, "' Author       : Ann",
                   "' Description  : ", "'--------------------------"}) +
                body);
  // Without the header flag, the description brings the three-line block. Its column is narrower
  // ("Description: ") than the full header's.
  EXPECT_EQ(CollectionClassText(Invoice(false, Head(false, "Collection Class for Invoice"))),
            Lines({"'==========================", "' Description: Collection Class for Invoice",
                   "'--------------------------"}) +
                body);
  // A module that already declares Option Explicit gets the text without its own line.
  ClassInput in = Invoice(false, Head(false));
  // The text then starts at the blank line. Only the "Option Explicit" line and its CR LF are
  // dropped.
  in.moduleHasOptionExplicit = true;
  EXPECT_EQ(CollectionClassText(in), body.substr(std::string("Option Explicit\r\n").size()));
  // An empty prefix names the collection variable after the class.
  in.prefix = "";
  EXPECT_NE(CollectionClassText(in).find("Private InvoiceS As Collection\r\n"), std::string::npos);
}

TEST(CollectionClassText, NameAndDescriptionFollowTheItemClass) {
  // The collection's name is the item class with the suffix added. An empty item class leaves the
  // suffix alone.
  EXPECT_EQ(CollectionClassName("Invoice", "S"), "InvoiceS");
  EXPECT_EQ(CollectionClassName("", "S"), "S");
  EXPECT_EQ(CollectionClassDescription("Alpha"), "Collection Class for Alpha");
}

// ---------------------------------------------------------------------------------------------

TEST(EnumText, GoldenTable) {
  // In the rows, members are indented three blanks, each in the order given, with a duplicate
  // kept. The full header is labelled "Enum", and a description without the flag brings the
  // three-line block.
  struct Case {
    const char* what;
    EnumInput in;
    std::string text;
  } cases[] = {
      {"the defaults",
       {"", "Name", {}, Head(true)},
       Lines({"'==========================", "' Enum       : Name",
              std::string("' DateTime   : ") + kDate, "' Author     : ", "' Description: ",
              "'--------------------------", "Enum Name", "End Enum"})},
      {"the eColor example",
       {"Public", "eColor", {"nn_Red = 1", "nn_Green"}, Head(false, "Colours")},
       Lines({"'==========================", "' Description: Colours",
              "'--------------------------", "Public Enum eColor", "   nn_Red = 1", "   nn_Green",
              "End Enum"})},
      {"no header and no description: exactly two lines",
       {"", "Name", {}, Head(false)},
       Lines({"Enum Name", "End Enum"})},
      {"the same member twice is written twice",
       {"Private", "e", {"a", "a"}, Head(false)},
       Lines({"Private Enum e", "   a", "   a", "End Enum"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EnumText(c.in), c.text);
  }
}

// Each row's text is rebuilt into its member name. This shows EnumMemberName gives back prefix
// plus name, blanks inside the name included.
TEST(EnumText, MemberTextAndName) {
  struct Case {
    const char *prefix, *name, *value, *text, *memberName;
  } cases[] = {
      {"nn_", "N", "", "nn_N", "nn_N"},
      {"nn_", "N", "5", "nn_N = 5", "nn_N"},
      {"", "Red", "2", "Red = 2", "Red"},
      {"nn_", "My Name", "&H10", "nn_My Name = &H10", "nn_My Name"},
      {"nn_", "", "  ", "nn_ =   ", "nn_"},
  };
  for (const auto& c : cases) {
    // " = value" is added whenever the value is not empty, even a value of blanks. So prefix
    // "nn_", an empty name and "  " give "nn_ =   ".
    EXPECT_EQ(EnumMemberText(c.prefix, c.name, c.value), c.text);
    EXPECT_EQ(EnumMemberName(c.text), c.memberName);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(Checks, NameTable) {
  // The message codes the rows use: 2 for a digit first, 3 for a character refused, 4 for an empty
  // name, 23 for too long, 24 for a reserved word. A code component is held to 40 characters and
  // skips the reserved words; a name in the code may run to 255.
  const auto code = NameKind::kCode;
  const auto component = NameKind::kComponent;
  struct Case {
    std::string name;
    NameKind kind;
    int32_t message;     // 0: passes
    const char* second;  // the second text: the character refused, or the longest name allowed
  } cases[] = {
      {"1 a", code, 2, ""},
      {"1st", code, 2, ""},
      {"", code, 4, ""},
      {"my arg", code, 3, "blank"},
      {"a-b", code, 3, "-"},
      {"x$", code, 3, "$"},
      {"a\"b", code, 3, "\""},
      {"a_b", code, 0, ""},
      {"x1", code, 0, ""},
      {"Gr\xF6\xDF"
       "e",
       code, 0, ""},  // the code page's letters
      // Characters outside the forbidden set that VB takes in no name either; the first is named.
      {"a.b", code, 3, "."},
      {"a,b;c=d", code, 3, ","},
      {"{x}", code, 3, "{"},
      {"_a", code, 3, "_"},
      {"\xA7x", code, 3, "\xA7"},
      {"\xE9 b", component, 3, "blank"},  // é is a letter; the blank is not
      {"a\xE9.b", code, 3, "."},
      {"ab c.d", code, 3, "blank"},
      // Characters that leave no mark are named by their code.
      {"a\tb", code, 3, "Chr(9)"},
      {"a\xA0"
       "b",
       component, 3, "Chr(160)"},
      {"a\xAD"
       "b",
       code, 3, "Chr(173)"},
      {"a\x81", code, 3, "Chr(129)"},
      {"a\x7F", code, 3, "Chr(127)"},
      // Reserved words in the code, letter case ignored.
      {"Print", code, 24, ""},
      {"dIM", code, 24, ""},
      {"Len", code, 24, ""},
      {"Printer", code, 0, ""},
      // Words VB takes as names in the code: real classes have Property Get Error() and
      // Sub Step().
      {"Error", code, 0, ""},
      {"Step", code, 0, ""},
      // A component is held to the identifier and length rules alone: VB saves modules named
      // Global, Else, Function and CDate.
      {"Global", component, 0, ""},
      {"Else", component, 0, ""},
      {"dIM", component, 0, ""},
      {"CDate", component, 0, ""},
      // A name in the code runs to 255 characters, a component's to 40.
      {std::string(255, 'a'), code, 0, ""},
      {std::string(256, 'a'), code, 23, "255"},
      {std::string(40, 'a'), component, 0, ""},
      {std::string(41, 'a'), component, 23, "40"},
      {std::string(41, 'a') + " b", component, 3, "blank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The label and the control name are passed in and come back inside the refusal, so each
    // builder's warning and focus follow from what it passes.
    const CheckResult r = CheckName(c.name, "Name", "txtName", c.kind);
    if (c.message == 0) {
      EXPECT_TRUE(r.empty());
    } else {
      // At most one refusal comes back, and the order of checks decides which. "1 a" is refused
      // for its digit before its blank. 41 letters plus " b" is refused for the blank before its
      // length.
      ASSERT_EQ(r.size(), 1u);
      // An index of -1 ties the refusal to a field rather than to a row of a list.
      EXPECT_EQ(r[0], (Refusal{c.message, "Name", "txtName", -1, c.second}));
    }
  }
}

TEST(Checks, ProcedureTable) {
  struct Case {
    const char* what;
    ProcedureInput in;
    CheckResult result;
  };
  // Every row has a header and, unless given, a Sub named "P" with no return type, so each row
  // changes only what it tests.
  auto proc = [](std::vector<std::string> args, std::string type = "Sub",
                 std::string returnType = "(None)", std::string name = "P") {
    return ProcedureInput{
        "",        "", std::move(type), std::move(name), std::move(args), std::move(returnType),
        Head(true)};
  };
  const char* list = "ListProcedureArguments";
  // Argument refusals name the list and the row at fault. A plain argument after an Optional is
  // refused as code 6 at its own row: 2 in {"A", "Optional B", "C"}. A ParamArray that is not last
  // is code 7 at its row, and a ParamArray after an Optional is code 6 at its row.
  const Case cases[] = {
      {"plain after optional", proc({"A", "Optional B", "C"}), {{6, "Optional", list, 2}}},
      {"ParamArray not last", proc({"ParamArray P()", "A"}), {{7, "", list, 0}}},
      {"ParamArray last after optional",
       proc({"Optional A", "ParamArray P()"}),
       {{6, "Optional", list, 1}}},
      {"ParamArray last", proc({"A", "Optional B", "Optional C"}), {}},
      {"the name before the arguments",
       proc({"ParamArray P()", "A"}, "Sub", "(None)", "1 a"),
       {{2, "Name", "txtName", -1}}},
      {"a Function without a return type",
       proc({}, "Function", ""),
       {{4, "Return Value Type", "ComReturnValueType", -1}}},
      {"a Sub without a return type", proc({}, "Sub", ""), {}},
      {"an empty type", proc({}, "", "Long"), {{4, "Type", "ComType", -1}}},
      {"a Function with a type", proc({}, "Function", "Long"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A bad name comes back alone even when the arguments are bad too, so the name is checked
    // first. An empty return type is refused only for a Function.
    EXPECT_EQ(CheckProcedure(c.in), c.result);
  }
}

// Code 20 refuses a member variable equal to the argument or to the name, in any letter case. The
// refusal carries the member variable as typed where other refusals hold the label, as in "BLN"
// against "bln".
TEST(Checks, PropertyTable) {
  struct Case {
    const char *what, *name, *memberVariable, *argument, *type;
    CheckResult result;
  } cases[] = {
      {"valid", "Name", "blnName", "bln", "Boolean", {}},
      {"a name with a digit first", "1x", "blnName", "bln", "Boolean", {{2, "Name", "txtName"}}},
      {"a member variable with a blank",
       "Name",
       "bln Name",
       "bln",
       "Boolean",
       {{3, "Member Variable", "txtMemberVariable", -1, "blank"}}},
      {"a property named Error", "Error", "mError", "NewValue", "Variant", {}},
      {"an empty member variable",
       "Name",
       "",
       "bln",
       "Boolean",
       {{4, "Member Variable", "txtMemberVariable"}}},
      {"a member variable equal to the argument",
       "Name",
       "BLN",
       "bln",
       "Boolean",
       {{20, "BLN", "txtMemberVariable"}}},
      {"a member variable equal to the name",
       "Name",
       "name",
       "NewValue",
       "Variant",
       {{20, "name", "txtMemberVariable"}}},
      {"an empty type", "Name", "blnName", "NewValue", "", {{4, "Value Type", "ComValueType"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PropertyInput in;
    in.name = c.name;
    in.memberVariable = c.memberVariable;
    in.argument = c.argument;
    in.type = c.type;
    EXPECT_EQ(CheckProperty(in), c.result);
  }
}

// The collection name is checked first: "2S" with no item class brings only its own refusal. When
// the item class already exists, its length is no longer checked ("Orders" with 41 letters
// passes), but its characters and the reserved words still are ("In-voice", "Else").
TEST(Checks, CollectionClassTable) {
  const std::string c40(40, 'C'), c41(41, 'C');
  struct Case {
    std::string name, item;
    bool itemExists;
    CheckResult result;
  } cases[] = {
      {"InvoiceS", "Invoice", false, {}},
      {"Invoice S",
       "Invoice",
       false,
       {{3, "Collection Class Name", "txtCollectionClassName", -1, "blank"}}},
      {"2S", "", false, {{2, "Collection Class Name", "txtCollectionClassName"}}},
      {"InvoiceS", "", false, {{4, "Base Class", "ComBaseClass"}}},
      {"InvoiceS", "In-voice", true, {{3, "Base Class", "ComBaseClass", -1, "-"}}},
      // Both are classes the builder adds, 40 characters at most. The collection may bear any
      // name VB gives a module (Global, Else); the item class stands in the code as a type, and
      // no reserved word may.
      {c40, "Invoice", false, {}},
      {c40 + "S", c40, false, {{23, "Collection Class Name", "txtCollectionClassName", -1, "40"}}},
      {"Orders", c41, false, {{23, "Base Class", "ComBaseClass", -1, "40"}}},
      {"Global", "Invoice", false, {}},
      {"Else", "Invoice", true, {}},
      {"Sub", "Invoice", false, {}},
      {"LongS", "Long", false, {{24, "Base Class", "ComBaseClass"}}},
      {"ElseS", "Else", true, {{24, "Base Class", "ComBaseClass"}}},
      {"ErrorS", "Error", true, {}},
      // An item class the project holds (a file may name it longer) is not added.
      {"Orders", c41, true, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckCollectionClass(c.name, c.item, c.itemExists), c.result)
        << c.name << "/" << c.item;
}

// An empty list is code 9, with no label. A bad member is named without its value and carries its
// row, and only the first bad one is reported. In {"nn_a", "nn_a-b", "nn_c d"}, row 1's hyphen is
// refused and row 2's blank is not reached. The enum's name is checked before the list.
TEST(Checks, EnumTable) {
  struct Case {
    const char* what;
    const char* name;
    std::vector<std::string> members;
    CheckResult result;
  } cases[] = {
      {"valid", "eColor", {"nn_Red = 1", "nn_Green"}, {}},
      {"an empty list", "eColor", {}, {{9, "", "ListParameters"}}},
      {"the name first", "e Color", {}, {{3, "Name", "txtName", -1, "blank"}}},
      {"a member with a hyphen",
       "e",
       {"nn_a", "nn_a-b", "nn_c d"},
       {{3, "nn_a-b", "ListParameters", 1, "-"}}},
      {"a member with a blank in its name",
       "e",
       {"nn_My Name = 3"},
       {{3, "nn_My Name", "ListParameters", 0, "blank"}}},
      {"a member starting with a digit", "e", {"Red", "1x = 2"}, {{2, "1x", "ListParameters", 1}}},
      {"a member with a full stop",
       "e",
       {"Red", "a.b = 2"},
       {{3, "a.b", "ListParameters", 1, "."}}},
      {"a member named Step", "e", {"Step", "Error = 2"}, {}},
      {"a member named by a reserved word", "e", {"Date"}, {{24, "Date", "ListParameters", 0}}},
      {"an enum named by a reserved word", "Enum", {"Red"}, {{24, "Name", "txtName"}}},
      {"the value is not checked", "e", {"nn_1 = a-b", "nn_"}, {}},
  };
  // The value after " = " is never checked, so "nn_1 = a-b" passes, and so does a lone "nn_".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckEnum(c.name, c.members), c.result);
  }
}

// The prefix is checked alone first, then prefix plus name as the member's whole name, with any
// fault there blamed on Name. "nn_" plus "1" passes; "D" plus "ate" makes the reserved "Date"; 3
// plus 253 letters make 256, one past the 255 allowed.
TEST(Checks, EnumMemberTable) {
  struct Case {
    std::string prefix, name;
    CheckResult result;
  } cases[] = {
      {"nn_", "N", {}},
      {"nn_", "1", {}},
      {"nn_", "", {}},
      {"nn_", "My Name", {{3, "Name", "txtName", -1, "blank"}}},
      {"1x", "N", {{2, "Prefix", "txtPrefix"}}},
      {"n n", "N", {{3, "Prefix", "txtPrefix", -1, "blank"}}},
      {"", "1abc", {{2, "Name", "txtName"}}},
      {"", "", {{4, "Name", "txtName"}}},
      {"", "a b", {{3, "Name", "txtName", -1, "blank"}}},
      {"", "Red", {}},
      // The member's whole name is held to VB's rules; the prefix alone is only its start.
      {"_", "N", {{3, "Prefix", "txtPrefix", -1, "_"}}},
      {"nn_", "a.b", {{3, "Name", "txtName", -1, "."}}},
      {"", "Date", {{24, "Name", "txtName"}}},
      {"D", "ate", {{24, "Name", "txtName"}}},
      {"Int", "Value", {}},
      {"nn_", std::string(252, 'M'), {}},
      {"nn_", std::string(253, 'M'), {{23, "Name", "txtName", -1, "255"}}},
      {std::string(256, 'p'), "N", {{23, "Prefix", "txtPrefix", -1, "255"}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckEnumMember(c.prefix, c.name), c.result) << c.prefix << "/" << c.name;
}

// ---------------------------------------------------------------------------------------------

TEST(ItemList, OperationTable) {
  using Op = void (*)(ItemList&);
  // An ItemList is its items and the selected row, -1 for none. Each operation changes the list in
  // place, and the whole result is compared, selection included.
  struct Case {
    const char* what;
    ItemList before;
    Op op;
    ItemList after;
  } cases[] = {
      {"Del selects the last item", {{"a", "b", "c", "d"}, 1}, ListDel, {{"a", "c", "d"}, 2}},
      {"Del of the only item", {{"a"}, 0}, ListDel, {{}, -1}},
      {"Del without a selection", {{"a", "b"}, -1}, ListDel, {{"a", "b"}, -1}},
      {"Del on an empty list", {{}, -1}, ListDel, {{}, -1}},
      {"Up", {{"a", "b", "c"}, 2}, ListUp, {{"a", "c", "b"}, 1}},
      {"Up on the first", {{"a", "b", "c"}, 0}, ListUp, {{"a", "b", "c"}, 0}},
      {"Up on an empty list", {{}, -1}, ListUp, {{}, -1}},
      {"Down", {{"a", "b", "c"}, 0}, ListDown, {{"b", "a", "c"}, 1}},
      {"Down on the last", {{"a", "b", "c"}, 2}, ListDown, {{"a", "b", "c"}, 2}},
      {"Down on an empty list", {{}, -1}, ListDown, {{}, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ItemList list = c.before;
    c.op(list);
    EXPECT_EQ(list, c.after);
  }
}

TEST(ItemList, AddAppendsAndSelectsAndACancelAddsNothing) {
  ItemList list{{"a", "b"}, 0};
  // An empty text, as a cancelled sub-dialog gives, leaves the items and the selection alone.
  ListAdd(list, "");
  EXPECT_EQ(list, (ItemList{{"a", "b"}, 0}));
  // A text already in the list is appended again, and the new last row, 2, becomes the selection.
  ListAdd(list, "a");
  EXPECT_EQ(list, (ItemList{{"a", "b", "a"}, 2}));
}

}  // namespace
}  // namespace zazav::builders
