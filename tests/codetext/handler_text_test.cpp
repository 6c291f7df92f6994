// Golden tables of the error-handler engine's text core, in the style of clang-format's
// verifyFormat: a scheme, a procedure, and the exact text the insertion or the removal gives.

#include "codetext/handler_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../errhandler/vb_checks.h"
#include "codetext/format_core.h"
#include "codetext/rtf.h"
#include "platform/vb/ansi.h"
#include "platform/vb/error.h"

namespace zazav::mInsertErrorHandlerCode {
namespace {

std::string Text(std::initializer_list<std::string> lines) {
  std::string out;
  bool first = true;
  for (const std::string& l : lines) {
    if (!first) out += "\r\n";
    out += l;
    first = false;
  }
  return out;
}

// Stored RTF of a typed text, as the scheme editor's box writes it.
std::string Rtf(const std::string& plain) {
  codetext::RtfDocument doc;
  doc.fonts.push_back({"Courier New", 0});
  doc.text = plain;
  doc.formats.assign(plain.size(), codetext::RtfCharFormat{});
  return codetext::WriteRtf(doc);
}

struct Scheme {
  bool insertLine = true;
  int32_t base = 10;
  int32_t step = 10;
  bool changeError = true;
  std::string label = "L";
  std::string header = "H";
  std::string footer = "F1\r\nF2";

  PreparedScheme Prepared() const {
    ErrorHandlerSchemeRecord r;
    r.NameError = "Scheme";
    r.Header = Rtf(header);
    r.Footer = Rtf(footer);
    r.InsertLine = insertLine;
    r.BaseNumber = base;
    r.Step = step;
    r.ChangeError = changeError;
    r.LabelNameError = label;
    return PrepareScheme(r, RtfToPlainText);
  }
};

mFunctions::PlaceholderValues Values() {
  return {"Project1", "Module1", "Work", "", "", "PC1", "ann", "1/2/2024", "10:20:30"};
}

void VerifyInsert(const Scheme& scheme, const std::string& procedure, const std::string& expected) {
  const PreparedScheme s = scheme.Prepared();
  const Rewrite r = WorkTextComponentMember(procedure, &s, Values());
  ASSERT_TRUE(r.text.has_value());
  EXPECT_EQ(r.outcome.reason, Unchanged::kNo) << DescribeOutcome(r.outcome);
  EXPECT_EQ(*r.text, expected) << "got:\n" << *r.text << "\n--- expected:\n" << expected;
}

void VerifyRemove(const std::string& procedure, const std::string& label,
                  const std::string& expected) {
  Outcome why;
  const auto r = RemoveErrorHandlerScheme(procedure, label, &why);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(why.reason, Unchanged::kNo) << DescribeOutcome(why);
  EXPECT_EQ(*r, expected) << "got:\n" << *r << "\n--- expected:\n" << expected;
}

// ---------------------------------------------------------------------------------------------
// The worked example.

TEST(ProcedureRewrite, WorkedExample) {
  VerifyInsert(Scheme{},
               Text({"Public Sub Work(ByVal a As Long, _", "    ByVal b As Long)",
                     "    Dim x As Long", "    x = a + b", "    If x > 0 Then",
                     "        On Error GoTo 0", "    End If", "End Sub"}),
               Text({"Public Sub Work(ByVal a As Long, _", "   ByVal b As Long)", "   '<errHeader>",
                     "H", "   '</errHeader>", "", "   Dim x As Long", "10 x = a + b",
                     "20 If x > 0 Then", "       On Error GoTo L", "   End If", "   '<errFooter>",
                     "F1", "F2", "   '</errFooter>", "End Sub"}));
}

// ---------------------------------------------------------------------------------------------
// The edges of the insertion.

TEST(ProcedureRewrite, SelectCase) {
  VerifyInsert(Scheme{.header = "", .footer = ""},
               Text({"Sub A()", "Select Case n", "Case 1", "x = 1", "Case 2", "Case Else", "x = 2",
                     "End Select", "End Sub"}),
               Text({"Sub A()", "", "", "10 Select Case n", "   Case 1", "20 x = 1", "30 Case 2",
                     "40 Case Else", "50 x = 2", "   End Select", "", "End Sub"}));
}

TEST(ProcedureRewrite, NumberingEdges) {
  const std::string body = Text({"Sub A()", "a = 1", "Dim b", "c = 2", "d = 3", "End Sub"});
  struct Case {
    const char* name;
    Scheme scheme;
    std::string expected;
  } cases[] = {
      // Base 0, Step 0: nothing is numbered; every body line takes the width of "0" plus one.
      // (Numbered-class lines are padded too, so that the cleaning can move the body back.)
      {"base 0, step 0", Scheme{.base = 0, .step = 0, .header = "", .footer = ""},
       Text({"Sub A()", "", "", "  a = 1", "  Dim b", "  c = 2", "  d = 3", "", "End Sub"})},
      // Base 5, Step 0: 5 once; a second 5 would define the label twice.
      {"base 5, step 0", Scheme{.base = 5, .step = 0, .header = "", .footer = ""},
       Text({"Sub A()", "", "", "5 a = 1", "  Dim b", "  c = 2", "  d = 3", "", "End Sub"})},
      // Base 10, Step -5: 10, then no number (5 - 5 is not above 0); the rest padded.
      {"base 10, step -5", Scheme{.base = 10, .step = -5, .header = "", .footer = ""},
       Text({"Sub A()", "", "", "10 a = 1", "   Dim b", "   c = 2", "   d = 3", "", "End Sub"})},
      // Base 90: the numbers stand in a column as wide as the widest, 100.
      {"base 90", Scheme{.base = 90, .step = 10, .header = "", .footer = ""},
       Text(
           {"Sub A()", "", "", "90  a = 1", "    Dim b", "100 c = 2", "110 d = 3", "", "End Sub"})},
      // Base -5: no negative line number; the count goes on from there.
      {"base -5", Scheme{.base = -5, .step = 10, .header = "", .footer = ""},
       Text({"Sub A()", "", "", "   a = 1", "   Dim b", "5  c = 2", "15 d = 3", "", "End Sub"})},
      // Numbering off: no numbers, no spaces; the fences at the left margin.
      {"numbering off", Scheme{.insertLine = false},
       Text({"Sub A()", "'<errHeader>", "H", "'</errHeader>", "", "a = 1", "Dim b", "c = 2",
             "d = 3", "'<errFooter>", "F1", "F2", "'</errFooter>", "End Sub"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyInsert(c.scheme, body, c.expected);
  }
}

TEST(ProcedureRewrite, BlocksOfEmptyTexts) {
  VerifyInsert(
      Scheme{.header = "", .footer = "F"}, Text({"Sub A()", "a = 1", "End Sub"}),
      Text({"Sub A()", "", "", "10 a = 1", "   '<errFooter>", "F", "   '</errFooter>", "End Sub"}));
  VerifyInsert(
      Scheme{.header = "H", .footer = ""}, Text({"Sub A()", "a = 1", "End Sub"}),
      Text({"Sub A()", "   '<errHeader>", "H", "   '</errHeader>", "", "10 a = 1", "", "End Sub"}));
  // A procedure of the declaration and the End line only.
  VerifyInsert(Scheme{}, Text({"Private Function F() As Long", "End Function"}),
               Text({"Private Function F() As Long", "   '<errHeader>", "H", "   '</errHeader>", "",
                     "   '<errFooter>", "F1", "F2", "   '</errFooter>", "End Function"}));
}

TEST(ProcedureRewrite, ContinuedStatementsCommentsAndLabels) {
  VerifyInsert(Scheme{.header = "", .footer = ""},
               Text({"Sub A()", "s = \"a\" & _", "    \"b\"",
                     "t = my_",  // a name ending in "_" continues nothing: no blank before it
                     "u = 1",
                     "' On Error GoTo 0 here",      // comments are the user's text
                     "MsgBox \"On Error GoTo 0\"",  // strings are the program's
                     "Retry:", "Done: x = 1", "On Error GoTo 0", "End Sub"}),
               Text({"Sub A()", "", "", "10 s = \"a\" & _", "       \"b\"", "20 t = my_",
                     "30 u = 1", "   ' On Error GoTo 0 here", "40 MsgBox \"On Error GoTo 0\"",
                     "Retry:", "Done: x = 1", "   On Error GoTo L", "", "End Sub"}));
}

// VB's continuation takes the next line even when it is blank: the comment ends there and
// "x = 1" is a statement, numbered. Without the blank line it would be part of the comment.
TEST(ProcedureRewrite, ABlankLineThatAContinuationTakesStays) {
  const std::string inserted =
      Text({"Sub A()", "", "", "   ' note _", "", "10 x = 1", "", "End Sub"});
  VerifyInsert(Scheme{.header = "", .footer = ""},
               Text({"Sub A()", "    ' note _", "", "    x = 1", "End Sub"}), inserted);
  VerifyRemove(inserted, "L", Text({"Sub A()", "' note _", "", "x = 1", "End Sub"}));
}

// Names that end in "_" at the end of a line: the lines after them are statements of their own,
// so a jump to a line number among them is seen, and the inserted code comes out again.
TEST(ProcedureRewrite, NamesEndingInAnUnderscoreAtTheEndOfALine) {
  const PreparedScheme s = Scheme{}.Prepared();
  const std::string jumps = Text(
      {"Sub A()", "    a_ = m_", "    GoTo 100", "    Debug.Print a_", "100 m_ = 1", "End Sub"});
  const Rewrite r = WorkTextComponentMember(jumps, &s, Values());
  EXPECT_EQ(r.outcome.reason, Unchanged::kLineNumberJump);
  EXPECT_EQ(r.outcome.label, "100");

  const std::string plain =
      Text({"Sub A()", "    ' about m_", "    On Error GoTo 0", "    a_ = m_", "End Sub"});
  const Rewrite inserted = WorkTextComponentMember(plain, &s, Values());
  ASSERT_TRUE(inserted.text.has_value());
  EXPECT_NE(inserted.text->find("   On Error GoTo L\r\n10 a_ = m_"), std::string::npos)
      << *inserted.text;
  EXPECT_EQ(RemoveErrorHandlerScheme(*inserted.text, "L"), RemoveErrorHandlerScheme(plain, ""));
}

// Real code continues a statement through a line of "_" alone, at the margin or after blanks or a
// tab. VB joins it after the blank that ends the line above, so the statement goes on: its lines
// take no number ("x = 1 20 + 2" would not compile), and the cleaning moves them together.
TEST(ProcedureRewrite, AStatementGoesOnThroughALineOfAnUnderscoreAlone) {
  struct Case {
    std::string lone;
    std::vector<std::string> inserted;  // the body as the insertion writes it
    std::vector<std::string> cleaned;   // "F = 1 + _", the line, "100", as the removal moves them
  } cases[] = {
      {"_",
       {"10     x = 1 _", "   _", "           + 2", "20     F = x"},
       {"    F = 1 + _", "_", "        100"}},
      {" _",
       {"10    x = 1 _", "   _", "          + 2", "20    F = x"},
       {"   F = 1 + _", "_", "       100"}},
      {"    _", {"10 x = 1 _", "   _", "       + 2", "20 F = x"}, {"F = 1 + _", "_", "    100"}},
      {"\t_",
       {"10     x = 1 _", "   \t_", "           + 2", "20     F = x"},
       {"    F = 1 + _", "\t_", "        100"}},
      {"  \t_",
       {"10   x = 1 _", "   \t_", "         + 2", "20   F = x"},
       {"  F = 1 + _", "\t_", "      100"}},
  };
  const PreparedScheme s = Scheme{.header = "", .footer = ""}.Prepared();
  for (const Case& c : cases) {
    SCOPED_TRACE("the line \"" + c.lone + "\"");
    const std::string procedure = Text({"Public Function F() As Long", "    x = 1 _", c.lone,
                                        "        + 2", "    F = x", "End Function"});
    std::string expected = "Public Function F() As Long\r\n\r\n\r\n";
    for (const std::string& l : c.inserted)
      expected += l + "\r\n";
    expected += "\r\nEnd Function";
    VerifyInsert(Scheme{.header = "", .footer = ""}, procedure, expected);
    // The promises hold: a second insertion changes nothing, the removal gives the cleaned text.
    const Rewrite once = WorkTextComponentMember(procedure, &s, Values());
    ASSERT_TRUE(once.text.has_value());
    EXPECT_EQ(WorkTextComponentMember(*once.text, &s, Values()).text, once.text);
    EXPECT_EQ(RemoveErrorHandlerScheme(*once.text, "L"), RemoveErrorHandlerScheme(procedure, ""));

    VerifyRemove(
        Text({"Function F() As Long", "    F = 1 + _", c.lone, "        100", "End Function"}), "",
        Text({"Function F() As Long", c.cleaned[0], c.cleaned[1], c.cleaned[2], "End Function"}));
  }
}

TEST(ProcedureRewrite, UserLineNumbersAreNumberedAfresh) {
  const std::string numbered = Text(
      {"Sub A()", "10    a = 1", "20    If a Then", "30       b = 2", "40    End If", "End Sub"});
  VerifyInsert(Scheme{.base = 100, .step = 5, .header = "", .footer = ""}, numbered,
               Text({"Sub A()", "", "", "100 a = 1", "105 If a Then", "110    b = 2", "    End If",
                     "", "End Sub"}));
  VerifyInsert(
      Scheme{.insertLine = false, .header = "", .footer = ""}, numbered,
      Text({"Sub A()", "", "", "a = 1", "If a Then", "   b = 2", "End If", "", "End Sub"}));
}

TEST(ProcedureRewrite, DirectivesAndTheCasesOfNestedAndEmptySelects) {
  VerifyInsert(Scheme{.header = "", .footer = ""},
               Text({"Sub A()", "#If DEBUG_MODE Then", "Select Case a", "' which one",
                     "Rem the cases",  // no line number between Select Case and its first Case
                     "Case 1", "    Select Case b",
                     "    End Select",  // empty: the flag stays set until the next Case
                     "Case 2", "    Select Case c", "    Case 3", "    Case 4", "    End Select",
                     "End Select", "#Else", "x = 1", "#End If", "End Sub"}),
               Text({"Sub A()",
                     "",
                     "",
                     "   #If DEBUG_MODE Then",
                     "10 Select Case a",
                     "   ' which one",
                     "   Rem the cases",
                     "   Case 1",
                     "20     Select Case b",
                     "       End Select",
                     "   Case 2",
                     "30     Select Case c",
                     "       Case 3",
                     "40     Case 4",
                     "       End Select",
                     "   End Select",
                     "   #Else",
                     "50 x = 1",
                     "   #End If",
                     "",
                     "End Sub"}));
}

// VB refuses a number on the first Case however the Select Case statement stands on its line:
// after a statement and a colon, after a label, or after a line number the cleaning keeps; and
// however either is written: "Case(1)" and "Case\"a\"" begin with the word Case, and
// "Select Case(x)" opens a Select.
TEST(ProcedureRewrite, TheFirstCaseTakesNoNumber) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"after a colon",
       Text({"Sub A()", "x = 1: Select Case x", "Case 1", "End Select", "End Sub"}),
       Text({"Sub A()", "", "", "10 x = 1: Select Case x", "   Case 1", "   End Select", "",
             "End Sub"})},
      {"after a label",
       Text({"Sub A()", "Again: Select Case x", "Case 1", "End Select", "End Sub"}),
       Text({"Sub A()", "", "", "Again: Select Case x", "   Case 1", "   End Select", "",
             "End Sub"})},
      {"after a line number and a tab",
       Text({"Sub A()", "100\tSelect Case x", "Case 1", "End Select", "End Sub"}),
       Text(
           {"Sub A()", "", "", "100\tSelect Case x", "   Case 1", "   End Select", "", "End Sub"})},
      {"a Case on the Select's own line is its first",
       Text({"Sub A()", "Select Case x: Case 1", "Case 2", "End Select", "End Sub"}),
       Text({"Sub A()", "", "", "10 Select Case x: Case 1", "20 Case 2", "   End Select", "",
             "End Sub"})},
      {"a colon inside a string or a comment opens no statement",
       Text({"Sub A()", "s = \": Select Case x\"", "t = 1 ' : Select Case x", "Case 1", "End Sub"}),
       Text({"Sub A()", "", "", "10 s = \": Select Case x\"", "20 t = 1 ' : Select Case x",
             "30 Case 1", "", "End Sub"})},
      {"Case(1)",
       Text({"Sub A()", "Select Case x", "Case(1)", "y = 1", "Case(2)", "End Select", "End Sub"}),
       Text({"Sub A()", "", "", "10 Select Case x", "   Case(1)", "20 y = 1", "30 Case(2)",
             "   End Select", "", "End Sub"})},
      {"Case\"a\"",
       Text({"Sub A()", "Select Case s", "Case\"a\"", "Case\"b\"", "End Select", "End Sub"}),
       Text({"Sub A()", "", "", "10 Select Case s", "   Case\"a\"", "20 Case\"b\"", "   End Select",
             "", "End Sub"})},
      {"Select Case(x)",
       Text({"Sub A()", "Select Case(x)", "Case 1", "Case 2", "End Select", "End Sub"}),
       Text({"Sub A()", "", "", "10 Select Case(x)", "   Case 1", "20 Case 2", "   End Select", "",
             "End Sub"})},
      {"Select Case(x) after a colon, then Case(1)",
       Text({"Sub A()", "x = 1: Select Case(x)", "Case(1)", "End Select", "End Sub"}),
       Text({"Sub A()", "", "", "10 x = 1: Select Case(x)", "   Case(1)", "   End Select", "",
             "End Sub"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyInsert(Scheme{.header = "", .footer = ""}, c.text, c.expected);
  }
}

TEST(ProcedureRewrite, LinesAfterTheEndLineTakeNoNumber) {
  VerifyInsert(Scheme{.header = "", .footer = ""},
               Text({"Sub A()", "a = 1", "End Sub", "Rem the module ends here", "' really"}),
               Text({"Sub A()", "", "", "10 a = 1", "", "End Sub", "   Rem the module ends here",
                     "   ' really"}));
  // A stray End statement there stays where it stands, however often the scheme goes in.
  const std::string once = Text({"Sub A()", "", "", "10 a = 1", "", "End Sub", "End Sub"});
  VerifyInsert(Scheme{.header = "", .footer = ""}, Text({"Sub A()", "a = 1", "End Sub", "End Sub"}),
               once);
  VerifyInsert(Scheme{.header = "", .footer = ""}, once, once);
  // A directive there is padded with the lines around it, and its padding goes with theirs.
  const std::string padded =
      Text({"Sub A()", "", "", "10 a = 1", "", "End Sub", "   #Else:", "   b"});
  VerifyInsert(Scheme{.header = "", .footer = ""},
               Text({"Sub A()", "a = 1", "End Sub", "#Else:", "b"}), padded);
  VerifyRemove(padded, "L", Text({"Sub A()", "a = 1", "End Sub", "#Else:", "b"}));
}

// What stands after the End line (the last procedure of a module: the #End If of a procedure
// written in #If branches, a line of NUL bytes that pads the file, a comment) takes no part in
// the body's common indent: the body comes out as it would with nothing after its End. Those
// lines take the number column's blanks, which the removal takes back and no more; a line of NUL
// bytes is no code and comes back as it stands, or, once its line number is blanks, as the
// cleaning leaves it.
TEST(ProcedureRewrite, WhatFollowsTheEndLineLeavesTheBodyAlone) {
  const std::string nul(8, '\0');
  const std::string footer = "   '<errFooter>\r\nF1\r\nF2\r\n   '</errFooter>";
  const std::string header = "   '<errHeader>\r\nH\r\n   '</errHeader>\r\n";
  const struct Case {
    const char* name;
    std::vector<std::string> procedure;  // up to its End line
    std::vector<std::string> after;      // the lines after it
    std::string inserted;
    std::vector<std::string> afterInserted;
    std::vector<std::string> afterCleaned = {};  // when not `after`
  } cases[] = {
      {"the #Else copy of a Function written in #If branches",
       {"Public Function F() As Long", "    Dim i As Long", "    F = 2", "End Function"},
       {"#End If"},
       Text({"Public Function F() As Long", header, "   Dim i As Long", "10 F = 2", footer,
             "End Function"}),
       {"   #End If"}},
      {"a class padded with NUL bytes",
       {"Public Sub Hello()", "    Debug.Print 1", "End Sub"},
       {nul},
       Text({"Public Sub Hello()", header, "10 Debug.Print 1", footer, "End Sub"}),
       {nul}},
      {"a comment indented as the person wrote it, and one at the margin",
       {"Private Sub Go()", "        If a Then", "            b = 1", "        End If", "End Sub"},
       {"    ' the module ends here", "'"},
       Text({"Private Sub Go()", header, "10 If a Then", "20     b = 1", "   End If", footer,
             "End Sub"}),
       {"       ' the module ends here", "   '"}},
      {"an indented #End If, a Rem and NUL bytes after a tab",
       {"Sub A()", "  a = 1", "End Sub"},
       {"  #End If", "Rem done", "\t" + nul},
       Text({"Sub A()", header, "10 a = 1", footer, "End Sub"}),
       {"     #End If", "   Rem done", "\t" + nul}},
      // The NUL bytes stay as they stand after a line that goes on onto them, and that line
      // keeps its colon and its continuation.
      {"statements going on onto NUL bytes after a colon",
       {"Sub A()", "  a = 1", "End Sub"},
       {"b = 2:  _", nul},
       Text({"Sub A()", header, "10 a = 1", footer, "End Sub"}),
       {"   b = 2:  _", nul}},
      // The cleaning turns the number into blanks, which leaves a line of NUL bytes: the
      // insertion writes it so too, with no column that the removal could not tell.
      {"a line number before NUL bytes",
       {"Sub A()", "  a = 1", "End Sub"},
       {"0 " + nul, "7   \t" + nul},
       Text({"Sub A()", header, "10 a = 1", footer, "End Sub"}),
       {"  " + nul, "    \t" + nul},
       {"  " + nul, "    \t" + nul}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> whole = c.procedure;
    whole.insert(whole.end(), c.after.begin(), c.after.end());
    std::vector<std::string> expected = {c.inserted};
    expected.insert(expected.end(), c.afterInserted.begin(), c.afterInserted.end());
    std::string procedure, text, once;
    for (const std::string& l : c.procedure)
      procedure += (procedure.empty() ? "" : "\r\n") + l;
    for (const std::string& l : whole)
      text += (text.empty() ? "" : "\r\n") + l;
    for (const std::string& l : expected)
      once += (once.empty() ? "" : "\r\n") + l;
    // The body as without the lines after the End line, then those lines padded.
    VerifyInsert(Scheme{}, procedure, c.inserted);
    VerifyInsert(Scheme{}, text, once);
    VerifyInsert(Scheme{}, once, once);
    // The removal takes the padding back: the lines after the End come back as they were.
    const std::string cleaned = *RemoveErrorHandlerScheme(procedure, "");
    std::string back = cleaned;
    for (const std::string& l : c.afterCleaned.empty() ? c.after : c.afterCleaned)
      back += "\r\n" + l;
    VerifyRemove(once, "L", back);
    VerifyRemove(text, "", back);
  }
}

// An insertion made before the lines after the End line stopped counting padded them, and they
// held the body back: "   #End If" after a body that did not move. The removal takes back the
// padding alone (a line of NUL bytes, no code, stays as it stands) and moves the body to the
// margin; an insertion over it gives what an insertion over the cleaned text gives.
TEST(ProcedureRewrite, AnOlderInsertionThatPaddedTheLinesAfterTheEndLine) {
  const std::string nul(8, '\0');
  const struct Case {
    const char* name;
    std::string older;    // as the older insertion wrote it
    std::string cleaned;  // as the removal gives it back
  } cases[] = {
      {"the #Else copy of a Function: the fences show the padding",
       Text({"Public Function F() As Long", "   '<errHeader>", "On Error GoTo ErrHandler",
             "   '</errHeader>", "", "       Dim i As Long", "10     F = 2", "   '<errFooter>",
             "ExitProc:", "    Exit Function", "", "ErrHandler:",
             "    MsgBox \"Error \" & Err.Number & \" (\" & Err.Description & \")\" & vbCrLf & _",
             "        \"in mTwin.F at line \" & Erl, vbExclamation, \"Project1\"",
             "    Resume ExitProc", "   '</errFooter>", "End Function", "   #End If"}),
       Text({"Public Function F() As Long", "Dim i As Long", "F = 2", "End Function", "#End If"})},
      {"a class padded with NUL bytes, which stay as they stand",
       Text({"Public Sub Hello()", "   '<errHeader>", "On Error GoTo ErrHandler",
             "   '</errHeader>", "", "10     Debug.Print 1", "   '<errFooter>",
             "ExitProc:", "    Exit Sub", "", "ErrHandler:", "    Resume ExitProc",
             "   '</errFooter>", "End Sub", "   " + nul}),
       Text({"Public Sub Hello()", "Debug.Print 1", "End Sub", "   " + nul})},
      {"no fences: the line numbers show it; an indented note keeps its own indent",
       Text({"Sub A()", "", "", "10     a = 1", "       If a Then", "20         b = 2",
             "       End If", "", "End Sub", "   ' note", "       ' indented note"}),
       Text({"Sub A()", "a = 1", "If a Then", "    b = 2", "End If", "End Sub", "' note",
             "    ' indented note"})},
      {"no fences, and a line number before NUL bytes: the number goes, the blanks stay",
       Text({"Sub A()", "10     a = 1", "End Sub", "   ' note", "0   " + nul}),
       Text({"Sub A()", "a = 1", "End Sub", "' note", "    " + nul})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyRemove(c.older, "ErrHandler", c.cleaned);
    const PreparedScheme s = Scheme{}.Prepared();
    const Rewrite over = WorkTextComponentMember(c.older, &s, Values());
    const Rewrite fresh = WorkTextComponentMember(c.cleaned, &s, Values());
    EXPECT_EQ(over.text, fresh.text);
  }
}

TEST(ProcedureRewrite, PlaceholdersInBlocksAndLabel) {
  VerifyInsert(Scheme{.insertLine = false,
                      .label = "Err_{MemberName}",
                      .header = "' {ProjectName}.{ComponentName}.{MemberName}",
                      .footer = "Exit {MemberType}\r\nErr_{MemberName}:\r\n' "
                                "{UserName}@{ComputerName} {Date} {Time}"},
               Text({"Property Get Work() As Long", "On Error GoTo 0", "End Property"}),
               Text({"Property Get Work() As Long", "'<errHeader>", "' Project1.Module1.Work",
                     "'</errHeader>", "", "On Error GoTo Err_Work", "'<errFooter>", "Exit Property",
                     "Err_Work:", "' ann@PC1 1/2/2024 10:20:30", "'</errFooter>", "End Property"}));
}

TEST(ProcedureRewrite, NotInTheCacheGivesTheCleanedProcedure) {
  const Rewrite r = WorkTextComponentMember(
      Text({"Sub A()", "   '<errHeader>", "On Error GoTo L", "   '</errHeader>", "", "10 a = 1",
            "   On Error GoTo L", "   '<errFooter>", "L:", "   '</errFooter>", "End Sub"}),
      nullptr, Values());
  ASSERT_TRUE(r.text.has_value());
  EXPECT_EQ(*r.text, Text({"Sub A()", "a = 1", "On Error GoTo 0", "End Sub"}));
  EXPECT_EQ(r.memberType, "Sub");
}

TEST(ProcedureRewrite, AnEmptyTextGivesNoResult) {
  EXPECT_FALSE(WorkTextComponentMember("", nullptr, Values()).text.has_value());
  EXPECT_FALSE(RemoveErrorHandlerScheme("", "").has_value());
  EXPECT_FALSE(RemoveErrorHandlerScheme("  \r\n\t\r\n", "").has_value());
}

TEST(ProcedureRewrite, ALineNumberOutsideTheLongRangeOverflows) {
  Scheme s{.base = 2147483640, .step = 10, .header = "", .footer = ""};
  const PreparedScheme p = s.Prepared();
  try {
    WorkTextComponentMember(Text({"Sub A()", "a = 1", "b = 2", "End Sub"}), &p, Values());
    FAIL() << "no overflow";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::err::kOverflow);
  }
}

// ---------------------------------------------------------------------------------------------
// Procedures left as they are, with the reason.

TEST(ProcedureRewrite, ProceduresLeftAsTheyAre) {
  struct Case {
    const char* name;
    std::string text;
    Unchanged reason;
    const char* label;
  } cases[] = {
      {"jumps to its own line number",
       Text({"Sub A()", "10 a = 1", "20 If a Then GoTo 10", "End Sub"}), Unchanged::kLineNumberJump,
       "10"},
      {"Resume to a line number", Text({"Sub A()", "10 a = 1", "20 Resume 10", "End Sub"}),
       Unchanged::kLineNumberJump, "10"},
      {"On Error GoTo a line number",
       Text({"Sub A()", "10 On Error GoTo 30", "20 a = 1", "30 b = 2", "End Sub"}),
       Unchanged::kLineNumberJump, "30"},
      {"a line number after Then",
       Text({"Sub A()", "10 a = 1", "20 If a Then 10 Else 30", "30 b = 2", "End Sub"}),
       Unchanged::kLineNumberJump, "10"},
      {"On ... GoSub list",
       Text({"Sub A()", "10 On n GoSub 20, 30", "20 a = 1", "30 Return", "End Sub"}),
       Unchanged::kLineNumberJump, "20"},
      {"a jump after a continued comment and the blank line it takes",
       Text({"Sub A()", "10 a = 1 ' note _", "", "20 GoTo 10", "End Sub"}),
       Unchanged::kLineNumberJump, "10"},
      {"defines the scheme's label", Text({"Sub A()", "a = 1", "L:", "b = 2", "End Sub"}),
       Unchanged::kLabelTaken, "L"},
      {"jumps to the scheme's label", Text({"Sub A()", "GoTo L", "End Sub"}),
       Unchanged::kLabelTaken, "L"},
      {"Resume to the scheme's label", Text({"Sub A()", "Resume L", "End Sub"}),
       Unchanged::kLabelTaken, "L"},
      {"points On Error at it already", Text({"Sub A()", "On Error GoTo L", "End Sub"}),
       Unchanged::kLabelTaken, "L"},
      {"defines a label of the footer", Text({"Sub A()", "ExitProc:", "End Sub"}),
       Unchanged::kLabelTaken, "ExitProc"},
      {"jumps to a label of the footer it lacks", Text({"Sub A()", "GoTo ExitProc", "End Sub"}),
       Unchanged::kLabelTaken, "ExitProc"},
      {"jumps to a line number it lacks",
       Text({"Sub A()", "a = 1", "If a Then GoTo 20", "End Sub"}), Unchanged::kLineNumberJump,
       "20"},
      {"one-line procedure", Text({"Sub A(): End Sub"}), Unchanged::kNoPlaceForBlocks, ""},
      {"End after a colon", Text({"Sub A()", "a = 1: End Sub"}), Unchanged::kNoPlaceForBlocks, ""},
      // The IDE reads one procedure from the first declaration to the one End line.
      {"declared under #If and again under #Else",
       Text({"Public Function Handle(ByVal h As LongPtr) As Long", "#Else",
             "Public Function Handle(ByVal h As Long) As Long", "#End If", "    Handle = 1",
             "End Function"}),
       Unchanged::kDeclaredInBranches, ""},
      {"declared under #If, #ElseIf and #Else, with a continued declaration",
       Text({"Private Sub Go(ByVal a As Long, _", "    ByVal b As Long)", "  #ElseIf Win16 Then",
             "Private Sub Go(ByVal a As Integer)", "#Else", "Private Sub Go()", "#End If",
             "End Sub"}),
       Unchanged::kDeclaredInBranches, ""},
      // Written whole in each branch, and given as one text: a header in the first copy alone
      // would leave the other without one.
      {"written whole under #If 0 and again under #Else",
       Text({"Public Sub Go()", "    x = 1", "End Sub", "#Else", "Public Sub Go()", "    x = 2",
             "    y = 3", "End Sub", "#End If"}),
       Unchanged::kDeclaredInBranches, ""},
      {"written whole under #If, #ElseIf and #Else",
       Text({"Property Get Value() As Long", "    Value = 1", "End Property", "#ElseIf Win16 Then",
             "' the 16-bit one", "Property Get Value() As Long", "    Value = 2", "End Property",
             "  #Else", "Property Get Value() As Long", "End Property"}),
       Unchanged::kDeclaredInBranches, ""},
      // The number makes the name a call; turned into spaces it would make the name a label.
      {"a line number before a name and a colon", Text({"Sub A()", "10 Beep: a = 1", "End Sub"}),
       Unchanged::kNumberBeforeLabel, "Beep"},
  };
  Scheme s{.footer = "ExitProc:\r\nL:"};
  const PreparedScheme p = s.Prepared();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rewrite r = WorkTextComponentMember(c.text, &p, Values());
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(*r.text, c.text);
    EXPECT_EQ(r.outcome.reason, c.reason);
    EXPECT_EQ(r.outcome.label, c.label);
    EXPECT_FALSE(DescribeOutcome(r.outcome).empty());
  }
  // Without numbers of its own the scheme gives that jump no target.
  const PreparedScheme unnumbered = Scheme{.insertLine = false}.Prepared();
  EXPECT_EQ(WorkTextComponentMember(Text({"Sub A()", "If a Then GoTo 20", "End Sub"}), &unnumbered,
                                    Values())
                .outcome.reason,
            Unchanged::kNo);
  // Jumps to line numbers keep the removal away too.
  Outcome why;
  const std::string numbered = Text({"Sub A()", "10 a = 1", "20 GoTo 10", "End Sub"});
  EXPECT_EQ(RemoveErrorHandlerScheme(numbered, "", &why), numbered);
  EXPECT_EQ(why.reason, Unchanged::kLineNumberJump);
  // And a line number before a name and a colon.
  const std::string call = Text({"Sub A()", "    a = 1", "10 DoEvents: b = 2", "End Sub"});
  EXPECT_EQ(RemoveErrorHandlerScheme(call, "", &why), call);
  EXPECT_EQ(why.reason, Unchanged::kNumberBeforeLabel);
  EXPECT_EQ(why.label, "DoEvents");
  // Also to a line number that stands alone on its line.
  const std::string alone = Text({"Sub A()", "GoTo 500", "500 ", "End Sub"});
  EXPECT_EQ(RemoveErrorHandlerScheme(alone, "", &why), alone);
  EXPECT_EQ(why.reason, Unchanged::kLineNumberJump);
  // A label that is no name.
  const PreparedScheme bad = Scheme{.label = "Err {Time}"}.Prepared();
  const Rewrite r = WorkTextComponentMember(Text({"Sub A()", "End Sub"}), &bad, Values());
  EXPECT_EQ(r.outcome.reason, Unchanged::kBadLabel);
  EXPECT_EQ(r.outcome.label, "Err 10:20:30");
}

// A line number before a statement that a colon ends is the line's label: the statement is no
// name before ":" (as "10 Beep: a = 1" is), so the procedure gets its handlers, and the number
// goes as any other. A first statement without blanks reads as a label to the formatter, and
// stays unnumbered.
TEST(ProcedureRewrite, ALineNumberBeforeAStatementWithAColon) {
  const struct Case {
    const char* line;     // after "10 "
    const char* written;  // the line the insertion writes
    const char* cleaned;  // the line the removal gives
  } cases[] = {
      {"a=1: b=2", "a=1: b=2", "a=1: b=2"},
      {"a = 1: b = 2", "20 a = 1: b = 2", "a = 1: b = 2"},
      {"x(1)=2: Beep", "x(1)=2: Beep", "x(1)=2: Beep"},
      {"Debug.Print 1: Beep", "20 Debug.Print 1: Beep", "Debug.Print 1: Beep"},
  };
  const Scheme s{.header = "", .footer = ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = Text({"Sub A()", "   c = 0", "10 " + std::string(c.line), "End Sub"});
    const std::string once = Text({"Sub A()", "", "", "10 c = 0", c.written, "", "End Sub"});
    VerifyInsert(s, text, once);
    VerifyInsert(s, once, once);
    VerifyRemove(text, "L", Text({"Sub A()", "c = 0", c.cleaned, "End Sub"}));
  }
}

// VB refuses a line longer than 1023 characters: a procedure where a line, numbered or padded,
// would pass that is left as it is, with the line named.
TEST(ProcedureRewrite, NoLineLongerThanTheIdeHolds) {
  // A line of `length` characters: a statement, or a comment, of x's.
  const auto statement = [](size_t length) {
    return "Debug.Print \"" + std::string(length - 14, 'x') + "\"";
  };
  const auto comment = [](size_t length) { return "'" + std::string(length - 1, 'x'); };
  const Scheme s{.header = "", .footer = ""};
  const PreparedScheme p = s.Prepared();
  for (const size_t length : {1019u, 1020u, 1021u, 1023u}) {
    for (const bool isComment : {false, true}) {
      const std::string line = isComment ? comment(length) : statement(length);
      ASSERT_EQ(line.size(), length);
      SCOPED_TRACE(std::to_string(length) + (isComment ? " comment" : " statement"));
      // At the left margin, and indented below a line that keeps the body where it stands: the
      // number column comes on top of the indentation.
      const std::string alone = Text({"Sub A()", line, "End Sub"});
      const std::string indented = Text({"Sub A()", "x = 1", "    " + line.substr(4), "End Sub"});
      for (const std::string* text : {&alone, &indented}) {
        const Rewrite r = WorkTextComponentMember(*text, &p, Values());
        ASSERT_TRUE(r.text.has_value());
        if (length + 3 <= 1023) {
          EXPECT_EQ(r.outcome.reason, Unchanged::kNo);
          EXPECT_EQ(test::LongestLine(*r.text), length + 3);
          continue;
        }
        EXPECT_EQ(*r.text, *text);
        EXPECT_EQ(r.outcome.reason, Unchanged::kLineTooLong);
        EXPECT_EQ(r.outcome.label, text == &alone ? "2" : "3");
        EXPECT_EQ(DescribeOutcome(r.outcome),
                  "its line " + r.outcome.label +
                      " (the declaration is line 1) would be longer than 1023 characters");
      }
    }
  }
  // "On Error GoTo 0" pointed at a longer label, in a padded line.
  const std::string onError = "On Error GoTo 0 ' " + std::string(995, 'x');
  for (const char* label : {"Err12345", "Err123456"}) {
    SCOPED_TRACE(label);
    const PreparedScheme labelled = Scheme{.label = label, .header = "", .footer = ""}.Prepared();
    const Rewrite r =
        WorkTextComponentMember(Text({"Sub A()", onError, "End Sub"}), &labelled, Values());
    // 3 spaces, then the line with its 0 become the label: 1,023 and 1,024 characters.
    const bool fits = std::string(label).size() == 8;
    EXPECT_EQ(r.outcome.reason, fits ? Unchanged::kNo : Unchanged::kLineTooLong);
    if (fits) {
      EXPECT_EQ(test::LongestLine(*r.text), 1023u);
    }
  }
  // A line of the scheme's blocks.
  const PreparedScheme longHeader =
      Scheme{.header = "' " + std::string(1022, 'h'), .footer = ""}.Prepared();
  const Rewrite r =
      WorkTextComponentMember(Text({"Sub A()", "x = 1", "End Sub"}), &longHeader, Values());
  EXPECT_EQ(r.outcome.reason, Unchanged::kLineTooLong);
  EXPECT_EQ(r.outcome.label, "");
  EXPECT_EQ(DescribeOutcome(r.outcome),
            "a line of the scheme's header or footer would be longer than 1023 characters");
}

// A line number of the scheme's blocks is a name they define, as a label is: a jump to it that
// the procedure cannot resolve would land in the block.
TEST(ProcedureRewrite, AJumpToALineNumberOfTheBlocks) {
  const PreparedScheme s = Scheme{.insertLine = false,
                                  .label = "ErrHandler",
                                  .header = "On Error GoTo ErrHandler",
                                  .footer = "100 Exit Sub\r\nErrHandler:\r\n    Resume 100"}
                               .Prepared();
  for (const std::string& text :
       {Text({"Sub A()", "GoTo 100", "End Sub"}), Text({"Sub A()", "If x Then 100", "End Sub"}),
        Text({"Sub A()", "If x Then GoTo 0100", "End Sub"})}) {
    SCOPED_TRACE(text);
    const Rewrite r = WorkTextComponentMember(text, &s, Values());
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(*r.text, text);
    EXPECT_EQ(r.outcome.reason, Unchanged::kLabelTaken);
    EXPECT_EQ(r.outcome.label, text.find("0100") != std::string::npos ? "0100" : "100");
  }
  // The jump inside the blocks is theirs: a procedure without one takes them, and takes them
  // again unchanged.
  const Rewrite r = WorkTextComponentMember(Text({"Sub A()", "x = 1", "End Sub"}), &s, Values());
  ASSERT_TRUE(r.text.has_value());
  EXPECT_EQ(r.outcome.reason, Unchanged::kNo);
  EXPECT_EQ(WorkTextComponentMember(*r.text, &s, Values()).text, r.text);
  // Blocks written before, whose number the body jumps to, stay with the removal.
  const std::string written = Text({"Sub A()", "'<errHeader>", "On Error GoTo ErrHandler",
                                    "'</errHeader>", "", "GoTo 100", "'<errFooter>", "100 Exit Sub",
                                    "ErrHandler:", "    Resume 100", "'</errFooter>", "End Sub"});
  Outcome why;
  EXPECT_EQ(RemoveErrorHandlerScheme(written, "ErrHandler", &why), written);
  EXPECT_EQ(why.reason, Unchanged::kJumpToRemovedLabel);
  EXPECT_EQ(why.label, "100");
}

// ---------------------------------------------------------------------------------------------
// The removal.

TEST(Removal, Edges) {
  struct Case {
    const char* name;
    std::string text;
    const char* label;
    std::string expected;
  } cases[] = {
      {"indented body moves left; declaration and End stay",
       Text({"Sub A()", "    a = 1", "    b = 2", "End Sub"}), "",
       Text({"Sub A()", "a = 1", "b = 2", "End Sub"})},
      {"a numbered fence line with blanks before its number",
       Text({"Sub A()", "  10 '<errHeader>", "x", " 20 '</errHeader>", "a = 1", "End Sub"}), "",
       Text({"Sub A()", "a = 1", "End Sub"})},
      // The cleaning turns the first number into blanks: the line must be a fence before as after.
      {"the first line is no fence, whatever it begins with",
       Text({"   '<errHeader>", "x = 1", "   '</errHeader>", "a = 1", "   '</errHeader>",
             "End Sub"}),
       "",
       Text({"   '<errHeader>", "x = 1", "   '</errHeader>", "a = 1", "   '</errHeader>",
             "End Sub"})},
      {"a fence line that goes on with the line above is none",
       Text({"Sub A()", "x = 1 + _", "'<errFooter>", "y = 2", "End Sub"}), "",
       Text({"Sub A()", "x = 1 + _", "'<errFooter>", "y = 2", "End Sub"})},
      {"nor is one that goes on with the line below",
       Text({"Sub A()", "'<errHeader> _", "'<errFooter>", "y = 2", "End Sub"}), "",
       Text({"Sub A()", "'<errHeader> _", "'<errFooter>", "y = 2", "End Sub"})},
      // A lone "_" goes on, wherever it stands: the line below it is no fence, and the closing
      // fence without its opening one is the user's text.
      {"a lone \"_\" after blanks right above a fence",
       Text({"Sub A()", "    a = 1", "    _", "'<errHeader>", "On Error GoTo L", "'</errHeader>",
             "    b = 2", "End Sub"}),
       "",
       Text({"Sub A()", "    a = 1", "    _", "'<errHeader>", "On Error GoTo L", "'</errHeader>",
             "    b = 2", "End Sub"})},
      {"a lone \"_\" after a line number right above a fence",
       Text({"Sub A()", "10 a = 1", "20 _", "'<errFooter>", "30 Exit Sub", "'</errFooter>",
             "End Sub"}),
       "",
       Text({"Sub A()", "   a = 1", "   _", "'<errFooter>", "   Exit Sub", "'</errFooter>",
             "End Sub"})},
      // Read so, moving, numbering or padding the line does not change what it continues. The
      // blank line it takes ends the statement and stays.
      {"a lone \"_\" after blanks goes on into a blank line",
       Text({"Sub A()", "    a = 1", "    _", "", "    b = 2", "End Sub"}), "",
       Text({"Sub A()", "a = 1", "_", "", "b = 2", "End Sub"})},
      {"numbers and blanks before the tag, however many",
       Text({"Sub A()", "30 10 '<errHeader>", "x", "20\t5 '</errHeader>", "a = 1", "End Sub"}), "",
       Text({"Sub A()", "a = 1", "End Sub"})},
      {"a directive is no label, whatever its first word ends with",
       Text({"Sub A()", "   #Else:", "   a = 1", "End Sub"}), "",
       Text({"Sub A()", "#Else:", "a = 1", "End Sub"})},
      {"blank lines above the declaration go; the body moves as below it",
       Text({"", "  ", "Sub A()", "    a = 1", "  b = 2", "End Sub"}), "",
       Text({"Sub A()", "  a = 1", "b = 2", "End Sub"})},
      {"an inserted line number becomes spaces",
       Text({"Sub A()", "10 a = 1", "   If a Then", "20     b = 2", "   End If", "End Sub"}), "",
       Text({"Sub A()", "a = 1", "If a Then", "    b = 2", "End If", "End Sub"})},
      {"a number after spaces and a numeric label stay",
       Text({"Sub A()", "    10 a = 1", "100: b = 2", "End Sub"}), "",
       Text({"Sub A()", "    10 a = 1", "100: b = 2", "End Sub"})},
      {"fence tags in any case, anywhere",
       Text({"Sub A()", "   '<ERRHEADER> typed in capitals", "x", "  '</ErrHeader>", "", "a = 1",
             "End Sub"}),
       "", Text({"Sub A()", "a = 1", "End Sub"})},
      {"one line opens and closes", Text({"Sub A()", "'<errHeader>'</errHeader>", "a", "End Sub"}),
       "", Text({"Sub A()", "a", "End Sub"})},
      {"tags inside string literals are the program's text",
       Text({"Sub A()", "s = \"'<errHeader>\"", "a = 1", "t = \"x'</errHeader>\" ' <errFooter>",
             "End Sub"}),
       "",
       Text({"Sub A()", "s = \"'<errHeader>\"", "a = 1", "t = \"x'</errHeader>\" ' <errFooter>",
             "End Sub"})},
      {"a tag in the comment after a statement is the user's note",
       Text({"Sub A()", "s = \"'\" ' '<errHeader>", "x = 1 '</errHeader>", "a = 1", "End Sub"}), "",
       Text({"Sub A()", "s = \"'\" ' '<errHeader>", "x = 1 '</errHeader>", "a = 1", "End Sub"})},
      {"a fence line may begin with a line number",
       Text({"Sub A()", "10 '<errFooter>", "20 x = 1", "30 '</errFooter> closed", "a = 1",
             "End Sub"}),
       "", Text({"Sub A()", "a = 1", "End Sub"})},
      {"the label turned back, exact keyword case",
       Text({"Sub A()", "On Error GoTo L", "on error goto L", "End Sub"}), "L",
       Text({"Sub A()", "On Error GoTo 0", "on error goto L", "End Sub"})},
      {"no label, no rewrite", Text({"Sub A()", "On Error GoTo L", "End Sub"}), "",
       Text({"Sub A()", "On Error GoTo L", "End Sub"})},
      {"the label as a whole name", Text({"Sub A()", "On Error GoTo LX", "End Sub"}), "L",
       Text({"Sub A()", "On Error GoTo LX", "End Sub"})},
      {"strings and comments stay",
       Text({"Sub A()", "s = \"On Error GoTo L\"", "' On Error GoTo L", "x = 1 ' On Error GoTo L",
             "Rem On Error GoTo L", "' a note _", "On Error GoTo L",
             "On Error GoTo L ' On Error GoTo L", "End Sub"}),
       "L",
       Text({"Sub A()", "s = \"On Error GoTo L\"", "' On Error GoTo L", "x = 1 ' On Error GoTo L",
             "Rem On Error GoTo L", "' a note _", "On Error GoTo L",
             "On Error GoTo 0 ' On Error GoTo L", "End Sub"})},
      {"a bare line at the margin stops the move",
       Text({"Sub A()", "    Do", "        a = 1", "Loop", "End Sub"}), "",
       Text({"Sub A()", "    Do", "        a = 1", "Loop", "End Sub"})},
      {"declaration and End only", Text({"Sub A()", "End Sub"}), "", Text({"Sub A()", "End Sub"})},
      {"blank lines and tab-only lines go", Text({"Sub A()", "", "  a = 1", "\t", "  ", "End Sub"}),
       "", Text({"Sub A()", "a = 1", "End Sub"})},
      {"an unindented statement stops the move: cleaning twice changes nothing",
       Text({"Sub A()", "If a Then", "    b = 1", "End If", "End Sub"}), "",
       Text({"Sub A()", "If a Then", "    b = 1", "End If", "End Sub"})},
      {"an unclosed fence drops its own line; the End line stays",
       Text({"Sub A()", "a = 1", "'<errFooter>", "b = 2", "End Sub"}), "",
       Text({"Sub A()", "a = 1", "b = 2", "End Sub"})},
      {"a footer that swallows the End line keeps it",
       Text({"Sub A()", "'<errFooter>", "x", "End Sub", "'</errFooter>"}), "",
       Text({"Sub A()", "End Sub"})},
      {"a blank line that a continuation takes stays, written empty",
       Text({"Sub A()", "    ' note _", "  ", "    x = 1", "", "    y = 2 + _", "", "End Sub"}), "",
       Text({"Sub A()", "' note _", "", "x = 1", "y = 2 + _", "", "End Sub"})},
      {"the number of a continued line is the user's",
       Text({"Sub A()", "x = 1 + _", "100 + y", "End Sub"}), "",
       Text({"Sub A()", "x = 1 + _", "100 + y", "End Sub"})},
      {"a tab before \"_\" continues the line as a space does",
       Text({"Sub A()", "x = 1 +\t_", "100 + y", "End Sub"}), "",
       Text({"Sub A()", "x = 1 +\t_", "100 + y", "End Sub"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyRemove(c.text, c.label, c.expected);
  }
}

TEST(Removal, TurnsBackTheLabelsOfTheRemovedBlocks) {
  // The scheme was renamed since: no label is given, but L is defined only inside the footer.
  VerifyRemove(
      Text({"Sub A()", "   '<errHeader>", "On Error GoTo L", "   '</errHeader>", "", "10 a = 1",
            "   On Error GoTo L", "   ' On Error GoTo L in a note", "   '<errFooter>",
            "ExitProc:", "Exit Sub", "L:", "Resume ExitProc", "   '</errFooter>", "End Sub"}),
      "", Text({"Sub A()", "a = 1", "On Error GoTo 0", "' On Error GoTo L in a note", "End Sub"}));
  // A label still defined outside the fences is left alone.
  VerifyRemove(
      Text({"Sub A()", "On Error GoTo L", "'<errFooter>", "L:", "'</errFooter>", "L:", "End Sub"}),
      "L", Text({"Sub A()", "On Error GoTo L", "L:", "End Sub"}));
  // A jump that cannot be turned back keeps the blocks.
  const std::string withGoTo = Text({"Sub A()", "If a Then GoTo ExitProc", "'<errFooter>",
                                     "ExitProc:", "'</errFooter>", "End Sub"});
  Outcome why;
  EXPECT_EQ(RemoveErrorHandlerScheme(withGoTo, "", &why), withGoTo);
  EXPECT_EQ(why.reason, Unchanged::kJumpToRemovedLabel);
  EXPECT_EQ(why.label, "ExitProc");
}

// A comment that names the scheme's label is the user's text: the insertion goes ahead, and the
// removal gives the procedure back as it was.
TEST(Removal, ACommentNamingTheLabelMakesTheRoundTrip) {
  const PreparedScheme s = Scheme{.insertLine = false,
                                  .label = "ErrHandler",
                                  .header = "",
                                  .footer = "ErrHandler:\r\nResume Next"}
                               .Prepared();
  for (const std::string& text :
       {Text({"Sub A()", "' On Error GoTo ErrHandler", "End Sub"}),
        Text({"Sub A()", "x = 1 ' On Error GoTo ErrHandler", "On Error GoTo 0", "End Sub"})}) {
    SCOPED_TRACE(text);
    const Rewrite r = WorkTextComponentMember(text, &s, Values());
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(r.outcome.reason, Unchanged::kNo) << DescribeOutcome(r.outcome);
    EXPECT_NE(*r.text, text);
    EXPECT_EQ(RemoveErrorHandlerScheme(*r.text, "ErrHandler"), text);
    // Removed from the untouched procedure too.
    EXPECT_EQ(RemoveErrorHandlerScheme(text, "ErrHandler"), text);
  }
}

TEST(Removal, ModifyWorkStringAndDeleteNullLines) {
  struct Case {
    const char* line;
    bool counts;
    const char* result;
    int32_t indent;  // from 9999
  } cases[] = {
      {"10 a = 1", true, "   a = 1", 3},
      {"10  a = 1", true, "    a = 1", 4},
      {"    a = 1", true, "    a = 1", 4},
      {"a = 1", true, "a = 1", 0},
      {"Loop", true, "Loop", 0},
      {"   10 a", true, "   10 a", 3},
      {"100: a", false, "100: a", 9999},
      {"10\ta = 1", true, "10\ta = 1", 0},
      {"    a = 1", false, "    a = 1", 9999},
      {"", true, "", 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int32_t indent = 9999;
    EXPECT_EQ(ModifyWorkString(c.line, indent, c.counts), c.result);
    EXPECT_EQ(indent, c.indent);
  }
  const auto moved =
      DeleteNullLinesAndMoveText({"Sub A()", "    a", "", "  b", "  ", "    c", "End Sub"}, 4,
                                 {false, true, true, true, true, true, false});
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(*moved, (std::vector<std::string>{"Sub A()", "a", "  b", "c", "End Sub"}));
  EXPECT_FALSE(DeleteNullLinesAndMoveText({"", "   "}, 9999, {true, true}).has_value());
}

// ---------------------------------------------------------------------------------------------
// Lines with a colon, labels, and fence tags in the user's comments.

// A comment, or a statement whose first word ends with ":", is no label: it moves with the lines
// around it, and sets the common indent as they do.
TEST(Removal, CommentsAndStatementsWithAColonMoveWithTheBody) {
  const std::string lines[] = {
      "'TODO: check A",
      "'Note: positive",
      "'(see: the manual)",
      "' TODO: two words",
      "Rem TODO: check",
      "Rem: see below",
      "f(0).Close: Set f(0) = Nothing",
      "Else: x = 2",
      "End: x = 2",
      "Do: DoEvents: Loop Until n > 3",
      "'Caf\xE9: pr\xEAt",  // letters of code page 1252
      "'\xA7 3: \xAB note \xBB",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    VerifyRemove(
        Text({"Sub A()", "    If a Then", "        b = 1", "    " + line, "        c = 2",
              "    End If", "End Sub"}),
        "", Text({"Sub A()", "If a Then", "    b = 1", line, "    c = 2", "End If", "End Sub"}));
    // Left of the body: it sets the common indent.
    VerifyRemove(Text({"Sub A()", "      a = 1", "    " + line, "      b = 2", "End Sub"}), "",
                 Text({"Sub A()", "  a = 1", line, "  b = 2", "End Sub"}));
  }
}

// A label, named or numbered, at the left margin where VB keeps it, holds no line back; an
// indented one moves with the body, and the number column's spaces go with the others'.
TEST(Removal, LabelsAtTheLeftMarginStayAndIndentedOnesMove) {
  VerifyRemove(Text({"Sub A()", "Retry:", "    a = 1", "Caf\xE9: b = 2", "    c = 3", "100: d = 4",
                     "    e = 5", "End Sub"}),
               "",
               Text({"Sub A()", "Retry:", "a = 1", "Caf\xE9: b = 2", "c = 3", "100: d = 4", "e = 5",
                     "End Sub"}));
  const std::string indented =
      Text({"Sub A()", "    a = 1", "      Retry:", "    b = 2", "    Done: c = 3", "End Sub"});
  VerifyRemove(indented, "",
               Text({"Sub A()", "a = 1", "  Retry:", "b = 2", "Done: c = 3", "End Sub"}));
  const std::string once =
      Text({"Sub A()", "", "", "5 a = 1", "    Retry:", "  b = 2", "Done: c = 3", "", "End Sub"});
  const Scheme s{.base = 5, .step = 0, .header = "", .footer = ""};
  VerifyInsert(s, indented, once);
  VerifyInsert(s, once, once);
  // With no other line to set the common indent, a label stays where it stands.
  const std::string alone = Text({"Sub A()", "  Retry:", "End Sub"});
  VerifyRemove(alone, "", alone);
  const std::string aloneOnce = Text({"Sub A()", "", "", "  Retry:", "", "End Sub"});
  VerifyInsert(s, alone, aloneOnce);
  VerifyInsert(s, aloneOnce, aloneOnce);
}

// Lines that look like labels, read as the formatter reads them: a label is neither numbered nor
// padded, stays where VB keeps it, and the removal keeps it; a statement takes a number, a
// comment the number column's spaces. Insertion, a second insertion, and the removal after it.
TEST(ProcedureRewrite, LabelLikeLines) {
  enum Kind { kLabel, kStatement, kComment };
  const struct Case {
    const char* line;
    Kind kind;
  } cases[] = {
      {"error:", kLabel},  // Error is a statement's keyword, but none the formatter reserves
      {"Error:", kLabel},
      {"ERROR: Debug.Print 3", kLabel},
      {"error :", kLabel},  // a blank before the colon
      {"error\t: Debug.Print 3", kLabel},
      {"Salir:", kLabel},
      {"Beep:", kLabel},  // a procedure of the library: VB reads the word before a colon as a label
      {"DoEvents: Debug.Print 3", kLabel},
      {"Resume:", kLabel},  // not reserved by the formatter: read as a label, and kept where it is
      {"Close:", kLabel},
      {"Stop:", kStatement},  // reserved: statements
      {"End: Debug.Print 3", kStatement},
      {"stop: Debug.Print 3", kStatement},
      {"x(1): Debug.Print 3", kLabel},  // one word, so a label to the formatter: never numbered
      {"Foo(a:=1): Debug.Print 3", kLabel},
      {"Foo a:=1", kStatement},  // a named argument, no colon of a label
      {"Foo a:=1: Debug.Print 3", kStatement},
      {": error: Debug.Print 3", kStatement},  // after a leading colon a name is no label
      {"Debug.Print \"a:b\": Debug.Print 3", kStatement},
      {"s = \"error:\"", kStatement},
      {"'error: a note", kComment},
      {"Rem error: a note", kStatement},  // Rem is a statement; it takes a number
  };
  const Scheme s{.header = "", .footer = ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = c.line;
    const std::string text =
        Text({"Sub S()", "    Debug.Print 1", "    " + line, "    Debug.Print 2", "End Sub"});
    const std::string written =
        c.kind == kLabel ? line : (c.kind == kStatement ? "20 " : "   ") + line;
    const std::string once =
        Text({"Sub S()", "", "", "10 Debug.Print 1", written,
              std::string(c.kind == kStatement ? "30" : "20") + " Debug.Print 2", "", "End Sub"});
    VerifyInsert(s, text, once);
    VerifyInsert(s, once, once);
    VerifyRemove(once, "L", Text({"Sub S()", "Debug.Print 1", line, "Debug.Print 2", "End Sub"}));
    // One reading of labels: the formatter's.
    EXPECT_EQ(fmt::LineLabel(line).empty(), c.kind != kLabel);
  }
}

// The procedure of real code: "error:" stays a label at the left margin, and the jump to it keeps
// its target.
TEST(ProcedureRewrite, ALabelNamedError) {
  const std::string text = Text({"Public Sub S()", "    On Error GoTo error", "    Debug.Print 1",
                                 "    Exit Sub", "error:", "    Debug.Print 2", "End Sub"});
  const std::string once =
      Text({"Public Sub S()", "", "", "   On Error GoTo error", "10 Debug.Print 1", "20 Exit Sub",
            "error:", "30 Debug.Print 2", "", "End Sub"});
  const Scheme s{.header = "", .footer = ""};
  VerifyInsert(s, text, once);
  VerifyInsert(s, once, once);
  VerifyRemove(once, "L",
               Text({"Public Sub S()", "On Error GoTo error", "Debug.Print 1", "Exit Sub",
                     "error:", "Debug.Print 2", "End Sub"}));
  // An older insertion numbered the label ("30 error:", which VB reads as an Error statement
  // with no number): the removal, and so a new insertion, give the label back.
  const std::string broken =
      Text({"Public Sub S()", "", "", "   On Error GoTo error", "10 Debug.Print 1", "20 Exit Sub",
            "30 Error:", "40 Debug.Print 2", "", "End Sub"});
  VerifyRemove(broken, "L",
               Text({"Public Sub S()", "On Error GoTo error", "Debug.Print 1", "Exit Sub",
                     "Error:", "Debug.Print 2", "End Sub"}));
  VerifyInsert(s, broken,
               Text({"Public Sub S()", "", "", "   On Error GoTo error", "10 Debug.Print 1",
                     "20 Exit Sub", "Error:", "30 Debug.Print 2", "", "End Sub"}));
}

TEST(ProcedureRewrite, CommentsAndStatementsWithAColonArePaddedAndNumbered) {
  const std::string text =
      Text({"Sub A()", "    'TODO: check A", "    If a Then",
            "        f(0).Close: Set f(0) = Nothing", "    Else: x = 2", "        'Note: positive",
            "    End If", "    Rem TODO: more", "Retry:", "    '(see: the manual)", "End Sub"});
  const std::string once =
      Text({"Sub A()", "", "", "   'TODO: check A", "10 If a Then",
            "20     f(0).Close: Set f(0) = Nothing", "   Else: x = 2", "       'Note: positive",
            "   End If", "30 Rem TODO: more", "Retry:", "   '(see: the manual)", "", "End Sub"});
  const Scheme s{.header = "", .footer = ""};
  VerifyInsert(s, text, once);
  VerifyInsert(s, once, once);
  VerifyRemove(once, "L",
               Text({"Sub A()", "'TODO: check A", "If a Then", "    f(0).Close: Set f(0) = Nothing",
                     "Else: x = 2", "    'Note: positive", "End If", "Rem TODO: more",
                     "Retry:", "'(see: the manual)", "End Sub"}));
}

// Code text in a double-byte code page: a comment of its letters that ends its first word with
// ":" moves like any other comment, and a label of its letters stays a label.
TEST(ProcedureRewrite, ACommentInADoubleByteCodePage) {
  struct CodePage {
    CodePage() { vb::SetCodePage("CP936"); }
    ~CodePage() { vb::SetCodePage("WINDOWS-1252"); }
  } cp936;
  const std::string note = vb::Utf8ToAnsi("'\xE6\x8F\x90\xE7\xA4\xBA: \xE6\xA3\x80\xE6\x9F\xA5");
  const std::string name = vb::Utf8ToAnsi("\xE9\x87\x8D\xE8\xAF\x95");  // a label's name
  // Two bytes a letter, every one a high byte.
  ASSERT_EQ(note, "'\xCC\xE1\xCA\xBE: \xBC\xEC\xB2\xE9");
  ASSERT_EQ(name, "\xD6\xD8\xCA\xD4");
  const std::string text = Text(
      {"Sub A()", "    " + note, "    a = 1", name + ":", "    If a Then GoTo " + name, "End Sub"});
  VerifyRemove(text, "",
               Text({"Sub A()", note, "a = 1", name + ":", "If a Then GoTo " + name, "End Sub"}));
  const Scheme s{.header = "", .footer = ""};
  const std::string once = Text({"Sub A()", "", "", "   " + note, "10 a = 1", name + ":",
                                 "20 If a Then GoTo " + name, "", "End Sub"});
  VerifyInsert(s, text, once);
  VerifyInsert(s, once, once);
}

// A fence line begins with its tag. The user's comment that names a tag further on is the
// user's: it opens no block, alone or above a block the insertion wrote.
TEST(Removal, ACommentThatNamesAFenceTagIsTheUsers) {
  const std::string note = "' the block below '<errFooter> holds the handler";
  const std::string closing = "' it ends at '</errFooter>, or '</errHeader>";
  const std::string text = Text(
      {"Sub A()", "    " + note, "    a = 1", "    " + closing, "    On Error GoTo 0", "End Sub"});
  const std::string cleaned =
      Text({"Sub A()", note, "a = 1", closing, "On Error GoTo 0", "End Sub"});
  VerifyRemove(text, "", cleaned);
  const Scheme s{.footer = "L:\r\nResume Next"};
  const std::string once =
      Text({"Sub A()", "   '<errHeader>", "H", "   '</errHeader>", "", "   " + note, "10 a = 1",
            "   " + closing, "   On Error GoTo L", "   '<errFooter>", "L:", "Resume Next",
            "   '</errFooter>", "End Sub"});
  VerifyInsert(s, text, once);
  VerifyInsert(s, once, once);
  VerifyRemove(once, "L", cleaned);
  // Above a block the insertion wrote: the lines between stay.
  const std::string above =
      Text({"Sub A()", "   '<errHeader>", "H", "   '</errHeader>", "", "   " + note, "10 a = 1",
            "20 b = 2", "   '<errFooter>", "F1", "F2", "   '</errFooter>", "End Sub"});
  VerifyRemove(above, "L", Text({"Sub A()", note, "a = 1", "b = 2", "End Sub"}));
  VerifyInsert(Scheme{}, above, above);
}

// ---------------------------------------------------------------------------------------------
// The classifier and the member types.

TEST(Classifier, EveryRule) {
  struct Case {
    const char* line;
    int32_t cls;
    bool afterSelectBefore;
    bool afterSelectAfter;
  } cases[] = {
      {"Sub A()", 0, false, false},
      {"Function F() As Long", 0, false, false},
      {"Property Get P() As Long", 0, false, false},
      {"Public Sub A()", 0, false, false},
      {"Private Function F()", 0, false, false},
      {"Friend Property Let P(v)", 0, false, false},
      {"Static Sub A()", 0, false, false},
      {"Private Static Sub A()", 0, false, false},
      {"Public Static Function F()", 0, false, false},
      {"Friend Static Sub A()", 0, false, false},
      {"Static Function F()", 0, false, false},
      {"Static Property Get P()", 0, false, false},
      {"Public _", 0, false, false},
      {"Private _", 0, false, false},
      {"Friend _", 0, false, false},
      {"Static _", 0, false, false},
      {"End Sub", 1, false, false},
      {"End Function", 1, false, false},
      {"End Property", 1, false, false},
      {"  end sub ' lower case", 1, false, false},
      {"Retry:", 2, false, false},
      {"Retry: a = 1", 2, false, false},
      {"Retry:a = 1", 2, false, false},  // a label without its space
      {"'note:", 4, false, false},       // a comment, whatever its first word ends with
      {"10 a = 1", 2, false, false},     // a line number the cleaning kept
      {"Dim a As Long", 4, false, false},
      {"ReDim v(10)", 4, false, false},
      {"On Error GoTo 0", 4, false, false},
      {"Const K = 1", 4, false, false},
      {"Else", 4, false, false},
      {"Next i", 4, false, false},
      {"' a comment", 4, false, false},
      {"End If", 4, false, false},
      {"End With", 4, false, false},
      {"End Select", 4, false, false},
      {"#If DEBUG_MODE Then", 4, false, false},
      {"#Else", 4, false, false},
      {"#End If", 4, false, false},
      {"#Const DEBUG_MODE = 1", 4, false, false},
      {"\t#If X Then", 4, false, false},
      {"Case 1", 4, true, false},
      {"Case Else", 5, false, false},
      {"Rem note", 4, true, true},
      {"Rem note", 5, false, false},
      {"Select Case n", 5, false, true},
      {"ElseIf a Then", 5, false, false},
      {"Exit Sub", 5, false, false},
      {"GoTo Retry", 5, false, false},
      {"Resume Next", 5, false, false},
      {"Loop", 5, false, false},
      {"Static n As Long", 5, false, false},
      {"End", 5, false, false},
      {"x = 1", 5, false, false},
      {"\tx = 1", 5, false, false},
      {"\tCase 2", 4, true, false},  // tabs separate words too
      // The statements after a label, a line number or a colon.
      {"x = 1: Select Case x", 5, false, true},
      {"x = 1:Select Case x", 5, false, true},
      {"Again: Select Case x", 2, false, true},
      {"10\tSelect Case x", 2, false, true},
      {"10: Select Case x", 2, false, true},
      {"Select Case x: Case 1", 5, false, false},
      {"Case 1: Select Case y", 4, true, true},
      {"x = F(a:=1): Select Case x", 5, false, true},
      {"s = \": Select Case x\"", 5, false, false},
      {"x = 1 ' : Select Case x", 5, false, false},
      {"x = 1: Rem : Select Case x", 5, false, false},
      {"x = 1: Case 1", 5, true, false},
      // A word ends where a name does: at a blank, or at any byte a name cannot hold.
      {"Case(1)", 4, true, false},
      {"Case\"a\"", 4, true, false},
      {"Case(1)", 5, false, false},
      {"Select Case(x)", 5, false, true},
      {"Select Case\"a\" & x", 5, false, true},
      {"End If'done", 4, false, false},
      {"Else'otherwise", 4, false, false},
      {"End Sub'done", 1, false, false},
      {"Cases = 1", 5, true, true},
      // No label: comments, statements, and reserved words before a colon.
      {"'TODO: check A", 4, false, false},
      {"'(see: the manual)", 4, false, false},
      {"Rem TODO: check", 5, false, false},
      {"Rem: see below", 4, true, true},
      {"f(0).Close: Set f(0) = Nothing", 5, false, false},
      {"Else: x = 2", 4, false, false},
      {"Next: x = 2", 4, false, false},
      {"Loop: x = 2", 5, false, false},
      {"Else: Select Case x", 4, false, true},
      {"Caf\xE9: x = 1", 2, false, false},  // a name of the code page's letters
      // Labels as the formatter reads them: any word it does not reserve, a blank before the
      // colon, one word that is no name; no name after a leading colon, no directive.
      {"error:", 2, false, false},
      {"Resume: x = 1", 2, false, false},
      {"Foo : x = 1", 2, false, false},
      {"x(1): Select Case y", 2, false, true},
      {"Stop: x = 1", 5, false, false},
      {": Foo: x = 1", 5, false, false},
      {"#Else:", 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool afterSelect = c.afterSelectBefore;
    EXPECT_EQ(ReturnTypeProcessing(c.line, afterSelect), c.cls);
    EXPECT_EQ(afterSelect, c.afterSelectAfter);
  }
}

TEST(MemberType, Declarations) {
  struct Case {
    std::string text;
    const char* type;
  } cases[] = {
      {"Sub X()", "Sub"},
      {"Sub X(ByVal fFunction As Long)", "Sub"},
      {"Private Sub cmdOK_Click()\r\nEnd Sub", "Sub"},
      {"Public Function F() As Long", "Function"},
      {"Friend Function F(ByVal sSub As String)", "Function"},
      {"Private Static Function F()", "Function"},
      {"Public Property Get Value() As Long", "Property"},
      {"Property Let Value(ByVal v As Long)", "Property"},
      {"Friend Property Set Item(ByVal o As Object)", "Property"},
      {"Public _\r\n    Sub X()", "Sub"},
      {"Public\t_\r\nFunction F()", "Function"},  // a tab before the "_" continues too
      // A line of "_" alone goes on too.
      {"Public _\r\n_\r\nFunction F()", "Function"},
      {"Private _\r\n    _\r\n    Sub X()", "Sub"},
      {"Public _\r\n\t_\r\nProperty Get P()", "Property"},
      {"\r\n  \r\nFunction F()\r\nEnd Function", "Function"},  // blank lines above it
      {"Public Function F( _\r\n    ByVal a As Long) As Long", "Function"},
      {"public sub X()", "Sub"},
      {"Public" + std::string(100, ' ') + "Sub X()", ""},
      {"Dim x", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GetMemberType(c.text), c.type);
  }
}

// ---------------------------------------------------------------------------------------------
// Stored RTF and the blocks.

TEST(SchemeText, TheTypedTextComesBackAndAFinalParagraphMarkAddsNoLine) {
  // What was typed into the editor's box, stored as the box writes it, comes back whole: a line
  // break typed at the end included.
  for (const char* typed : {"On Error GoTo L", "On Error GoTo L\r\n", "A\r\n\r\nB\r\n", "\r\n", ""})
    EXPECT_EQ(RtfToPlainText(Rtf(typed)), typed) << typed;
  // The document's own final paragraph mark ends the last line and adds none.
  EXPECT_EQ(RtfToPlainText("{\\rtf1\\ansi A\\par B\\par\r\n}"), "A\r\nB");
  EXPECT_EQ(RtfToPlainText("{\\rtf1\\ansi A\\par B\\par\\par\r\n}"), "A\r\nB\r\n");
  EXPECT_EQ(RtfToPlainText(""), "");
  const mFunctions::PlaceholderValues v = Values();
  EXPECT_EQ(ReturnHeader(Rtf("H {MemberName}"), "  ", v, RtfToPlainText),
            "  '<errHeader>\r\nH Work\r\n  '</errHeader>\r\n");
  EXPECT_EQ(ReturnFooter(Rtf(""), "  ", v, RtfToPlainText), "\r\n");
  EXPECT_EQ(ReturnFooter("", "  ", v, RtfToPlainText), "\r\n");
}

}  // namespace
}  // namespace zazav::mInsertErrorHandlerCode
