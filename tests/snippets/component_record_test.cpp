/*
 * Table-driven tests for the component-record helpers. They cover splitting a component's exported
 * text into a header "title" and the rest, and rejoining it; explaining a failed split for a given
 * kind; classifying form text; renaming a component within its header; reading and validating
 * component names; repointing companion-file references; and choosing companion extensions. The
 * kind table maps codes to types and pictures. Each case carries its inputs, the expected result
 * and a description that is streamed into the failure message. SplitProblem and
 * CompanionExtensionFor are called through a dereferenced KindOfCode, so every code their tables
 * use must be a known one.
 */
#include "snippets/component_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zazav {
namespace {

// The split ends the title at the first CR LF found after the marker, which is matched in any
// letter case. It fails when there is no marker or no CR LF, or when a lone CR or LF ends the
// marker's line before a CR LF comes. "Attribute VB_Name" is 17 characters, so in the third case
// the search starts exactly at the CR, and the title is 19 characters with "rest" left over.
TEST(ComponentRecord, SplitTable) {
  struct Case {
    const char* what;
    std::string text;
    const char* marker;
    // Besides the title, a case fixes whether the split succeeds at all.
    std::optional<std::string> title;  // nullopt: nothing to split
  };
  const std::string nameLine = "Attribute VB_Name = \"mMain\"\r\n";
  const std::vector<Case> cases = {
      {"a module's name line first", nameLine + "Option Explicit\r\n", "Attribute VB_Name",
       nameLine},
      {"the marker in another case", "ATTRIBUTE vb_name = \"m\"\r\nSub X()\r\n",
       "Attribute VB_Name", "ATTRIBUTE vb_name = \"m\"\r\n"},
      {"the break right after a 17-character marker", "Attribute VB_Name\r\nrest",
       "Attribute VB_Name", "Attribute VB_Name\r\n"},
      // The search starts 17 characters past the marker's start, inside "VB_Exposed".
      {"the break searched from m + 17", "Attribute VB_Exposed\r\nOption Explicit\r\n",
       "Attribute VB_Exposed", "Attribute VB_Exposed\r\n"},
      {"a class: up to the VB_Exposed line",
       "VERSION 1.0 CLASS\r\nAttribute VB_Name = \"c\"\r\nAttribute VB_Exposed = False\r\n"
       "Option Explicit\r\n",
       "Attribute VB_Exposed",
       "VERSION 1.0 CLASS\r\nAttribute VB_Name = \"c\"\r\nAttribute VB_Exposed = False\r\n"},
      {"no marker", "Option Explicit\r\n", "Attribute VB_Name", std::nullopt},
      {"a marker with no line break after it", "Attribute VB_Name = \"m\"", "Attribute VB_Name",
       std::nullopt},
      {"a lone line feed is no line break", "Attribute VB_Name = \"m\"\nSub X()\n",
       "Attribute VB_Name", std::nullopt},
      // As the IDE exports a class it read with CR line ends: the name line it adds ends in CR LF.
      {"a lone carriage return ends the marker's line, a CR LF comes later",
       "VERSION 1.0 CLASS\rAttribute VB_Exposed = False\rOption Explicit\r"
       "Attribute VB_Name = \"c\"\r\n",
       "Attribute VB_Exposed", std::nullopt},
      {"a lone line feed ends the marker's line, a CR LF comes later",
       "Attribute VB_Name = \"m\"\nSub X()\r\n", "Attribute VB_Name", std::nullopt},
      {"an empty text", "", "Attribute VB_Name", std::nullopt},
  };
  // The presence check is an ASSERT so that *c.title is never read for a case that should not
  // split; each successful split must also rejoin to the exact original text.
  for (const Case& c : cases) {
    const auto parts = SplitComponentText(c.text, c.marker);
    ASSERT_EQ(parts.has_value(), c.title.has_value()) << c.what;
    if (!parts) continue;
    EXPECT_EQ(parts->title, *c.title) << c.what;
    EXPECT_EQ(JoinComponentText(*parts), c.text) << c.what;
  }
}

// Why a file does not split, as the person reads it after the file's name.
TEST(ComponentRecord, SplitProblemTable) {
  // SplitProblem gives an empty string for text that splits. Otherwise it names the missing marker
  // (VB_Exposed for CLS and FRD, VB_Name for BAS), a lone LF or CR line end, or a marker line with
  // nothing after it. FRD's message says ".frm", matching its .FRM extension in the kind table.
  struct Case {
    const char* code;
    std::string text;
    std::string problem;
  };
  // Each use completes this prefix with the kind's extension in lower case.
  const std::string noExposed =
      "it has no \"Attribute VB_Exposed\" line, with which VB ends the header of every ";
  const std::vector<Case> cases = {
      {"CLS", "Attribute VB_Name = \"c\"\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n",
       ""},
      {"CLS", "Attribute VB_Name = \"c\"\r\nOption Explicit\r\n", noExposed + ".cls file"},
      {"FRD", "VERSION 5.00\r\nBegin VB.MDIForm M \r\nEnd\r\n", noExposed + ".frm file"},
      {"BAS", "Option Explicit\r\n",
       "it has no \"Attribute VB_Name\" line, with which VB ends the header of every .bas file"},
      {"BAS", "Attribute VB_Name = \"m\"\nSub X()\nEnd Sub\n",
       "its lines end in a line feed alone, where VB ends every line of a .bas file with a "
       "carriage return and line feed"},
      {"FRM", "VERSION 5.00\rAttribute VB_Exposed = False\rOption Explicit\r",
       "its lines end in a carriage return alone, where VB ends every line of a .frm file with a "
       "carriage return and line feed"},
      {"CLS",
       "VERSION 1.0 CLASS\rAttribute VB_Exposed = False\rOption Explicit\r"
       "Attribute VB_Name = \"c\"\r\n",
       "its lines end in a carriage return alone, where VB ends every line of a .cls file with a "
       "carriage return and line feed"},
      {"CTL", "Attribute VB_Name = \"u\"\r\nAttribute VB_Exposed = False",
       "nothing follows its \"Attribute VB_Exposed\" line, not even a line break"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitProblem(c.text, *KindOfCode(c.code)), c.problem) << c.code << " " << c.text;
}

// Expected results are 0 when "Begin VB.Form " follows at least one character, 2 for "Begin
// VB.MDIForm " found the same way, and 1 for everything else here, including empty text; matching
// ignores letter case.
TEST(ComponentRecord, CheckVBAorVBFormTable) {
  struct Case {
    std::string text;
    int32_t kind;
  };
  const std::vector<Case> cases = {
      {"VERSION 5.00\r\nBegin VB.Form Form1 \r\nEnd\r\n", 0},
      {"VERSION 5.00\r\nbegin vb.form Form1 \r\n", 0},
      {"VERSION 5.00\r\nBegin VB.MDIForm MDIForm1 \r\n", 2},
      {"VERSION 5.00\r\nBEGIN VB.MDIFORM M \r\n", 2},
      // At the very start the text does not count: the first occurrence must follow a character.
      {"Begin VB.Form Form1 \r\n", 1},
      {"Begin VB.Form Form1 \r\nBegin VB.Form Again \r\n", 1},
      {"Begin VB.MDIForm M \r\n", 1},
      // A standard form wins over an MDI form; without the blank the text does not count.
      {"x Begin VB.MDIForm M \r\nBegin VB.Form F \r\n", 0},
      {"VERSION 5.00\r\nBegin VB.Form\r\n", 1},
      {"VERSION 5.00\r\nBegin Forms.Form Form1 \r\n", 1},
      {"", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckVBAorVBForm(c.text), c.kind) << c.text;
}

// Only whole-word, exact-case matches change: in the header, "Form10", "cmdForm1" and "Form1_x"
// stay, because a letter, digit or underscore beside the match joins it to a longer name, while
// "Form1.frx", the quoted name and the lone Form1 in the tag become Form12.
TEST(ComponentRecord, RenameTable) {
  const std::string head =
      "VERSION 5.00\r\n"
      "Begin VB.Form Form1 \r\n"
      "   Caption         =   \"Form10\"\r\n"
      "   Icon            =   \"Form1.frx\":0000\r\n"
      "   Begin VB.CommandButton cmdForm1 \r\n"
      "      Tag             =   \"Form1_x Form1\"\r\n"
      "   End\r\n"
      "End\r\n"
      "Attribute VB_Name = \"Form1\"\r\n"
      "Attribute VB_Exposed = False\r\n";
  const std::string renamed = RenameHead(head, "Form1", "Form12");
  EXPECT_EQ(renamed,
            "VERSION 5.00\r\n"
            "Begin VB.Form Form12 \r\n"
            "   Caption         =   \"Form10\"\r\n"
            "   Icon            =   \"Form12.frx\":0000\r\n"
            "   Begin VB.CommandButton cmdForm1 \r\n"
            "      Tag             =   \"Form1_x Form12\"\r\n"
            "   End\r\n"
            "End\r\n"
            "Attribute VB_Name = \"Form12\"\r\n"
            "Attribute VB_Exposed = False\r\n");
  // Exact letter case; an empty old name changes nothing; letters of the code page join names.
  EXPECT_EQ(RenameHead("form1 Form1", "Form1", "F"), "form1 F");
  EXPECT_EQ(RenameHead("abc", "", "X"), "abc");
  // Of the three occurrences, only the one in parentheses has a character that cannot join a name
  // on both sides, so only it becomes F2.
  EXPECT_EQ(RenameHead("\xE9"
                       "Form1 Form1\xE9 (Form1)",
                       "Form1", "F2"),
            "\xE9"
            "Form1 Form1\xE9 (F2)");
  // Renaming a component to its own name gives back the same text.
  EXPECT_EQ(RenameHead("Form1", "Form1", "Form1"), "Form1");
}

// HeadComponentName reads the quoted value of an "Attribute VB_Name" line in any letter case, with
// or without blanks around "=". It returns "" when that text sits inside another quoted value,
// when the attribute name runs on, when the quote is not closed on its line, or when the line is
// missing. A path-like value comes back unchanged; IsComponentName is what rejects it.
TEST(ComponentRecord, HeadNameAndValidNames) {
  EXPECT_EQ(HeadComponentName("VERSION 5.00\r\nAttribute VB_Name = \"frmMain\"\r\n"), "frmMain");
  EXPECT_EQ(HeadComponentName("attribute vb_name=\"m\"\r\n"), "m");
  EXPECT_EQ(HeadComponentName("Attribute VB_Name = \"..\\x\"\r\n"), "..\\x");
  EXPECT_EQ(HeadComponentName("   Tag = \"Attribute VB_Name = \"\"no\"\"\"\r\n"), "");
  EXPECT_EQ(HeadComponentName("Attribute VB_NameX = \"no\"\r\n"), "");
  EXPECT_EQ(HeadComponentName("Attribute VB_Name = \"open\r\n\"\r\n"), "");
  EXPECT_EQ(HeadComponentName("VERSION 5.00\r\n"), "");

  // A valid name starts with a letter and then holds only letters, digits and underscores; a
  // length past 40 is still accepted. The three-argument string keeps its embedded NUL, which a
  // plain literal would cut off, leaving a valid "a".
  struct Case {
    std::string name;
    bool valid;
  };
  const std::vector<Case> names = {
      {"Form1", true},
      {"m_Main2", true},
      {"\xC4rger", true},
      {std::string(40, 'a'), true},
      {std::string(41, 'a'), true},  // as the IDE loads it from a file
      {"frmReviewOutstandingSupplierInvoicesByRegionAndYear", true},
      {"", false},
      {"1Form", false},
      {"_x", false},
      {"..\\..\\evil", false},
      {"a/b", false},
      {"C:x", false},
      {std::string("a\0b", 3), false},
      {"a b", false},
      {"a.b", false},
  };
  for (const Case& c : names)
    EXPECT_EQ(IsComponentName(c.name), c.valid) << c.name;
}

// Every quoted text that a colon follows counts as a reference, and each is replaced unless it
// already names the target in some letter case. Here Main.frx, "a" and the secret path change, so
// the count is 3, while FORM12.FRX stays; "Time:" has its colon inside the quotes, and the
// unclosed quote is left alone.
TEST(ComponentRecord, CompanionReferencesPointAtTheFileWritten) {
  std::string head =
      "   Icon            =   \"Main.frx\":0000\r\n"
      "   Picture         =   \"FORM12.FRX\":0442\r\n"
      "   Caption         =   \"Time:\"\r\n"
      "   Tag             =   \"a\":\"..\\..\\secret.frx\":0010\r\n"
      "   ToolTipText     =   \"odd";
  EXPECT_EQ(PointCompanionReferences(head, "Form12.frx"), 3);
  EXPECT_EQ(head,
            "   Icon            =   \"Form12.frx\":0000\r\n"
            "   Picture         =   \"FORM12.FRX\":0442\r\n"
            "   Caption         =   \"Time:\"\r\n"
            "   Tag             =   \"Form12.frx\":\"Form12.frx\":0010\r\n"
            "   ToolTipText     =   \"odd");
  std::string plain = "Attribute VB_Name = \"m\"\r\n";
  EXPECT_EQ(PointCompanionReferences(plain, "m.frx"), 0);
  EXPECT_EQ(plain, "Attribute VB_Name = \"m\"\r\n");
}

// Given the reference that names the companion being written, only references to that file
// follow it; another file's reference stays as it is.
TEST(ComponentRecord, OnlyTheReferencesToTheCompanionWrittenFollowIt) {
  std::string head =
      "   HTMLDocument    =   \"Page.dsx\":0000\r\n"
      "   Cache           =   \"Page.dca\":0000\r\n"
      "   Picture         =   \"PAGE.DSX\":0010\r\n"
      "   Other           =   \"Page1.DSX\":0020\r\n";
  // With an old name given, only references equal to it in any letter case follow: Page.dsx and
  // PAGE.DSX, so the count is 2.
  EXPECT_EQ(PointCompanionReferences(head, "Page1.dsx", "Page.dsx"), 2);
  EXPECT_EQ(head,
            "   HTMLDocument    =   \"Page1.dsx\":0000\r\n"
            "   Cache           =   \"Page.dca\":0000\r\n"
            "   Picture         =   \"Page1.dsx\":0010\r\n"
            "   Other           =   \"Page1.DSX\":0020\r\n");
  // Naming the file written already, in any letter case: nothing changes.
  EXPECT_EQ(PointCompanionReferences(head, "PAGE1.DSX", "page1.dsx"), 0);
}

// A DSR keeps its reference's .DSX or .DCA, in upper case, and otherwise takes .DCA, which shows
// that a ".dsx" in a folder part does not count. Other kinds always get their own extension, and
// BAS gets none.
TEST(ComponentRecord, TheCompanionKeepsAnExtensionItsKindMayCarry) {
  struct Case {
    const char* code;
    const char* reference;
    const char* extension;
  };
  const Case cases[] = {
      {"DSR", "Page.dsx", ".DSX"}, {"DSR", "Page.DCA", ".DCA"},      {"DSR", "Page.frx", ".DCA"},
      {"DSR", "", ".DCA"},         {"DSR", "dir.dsx\\Page", ".DCA"}, {"FRM", "Task.FRX", ".FRX"},
      {"FRM", "Page.dsx", ".FRX"}, {"FRD", "mdi.frx", ".FRX"},       {"CTL", "uc.ctx", ".CTX"},
      {"DOB", "doc", ".DOX"},      {"PAG", "pp.pgx", ".PGX"},        {"BAS", "m.frx", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompanionExtensionFor(*KindOfCode(c.code), c.reference), c.extension)
        << c.code << " " << c.reference;
}

TEST(ComponentRecord, KindTable) {
  // The three arrays are parallel, indexed by k, and KindOfType must return the very pointer that
  // KindOfCode returns.
  const char* codes[] = {"BAS", "CLS", "FRM", "FRD", "DOB", "CTL", "PAG", "DSR"};
  const int32_t types[] = {1, 2, 5, 6, 9, 8, 7, 11};
  const int32_t pictures[] = {115, 114, 112, 117, 118, 116, 119, 113};
  // Checked first so that the loop's count of 8 covers the whole table.
  ASSERT_EQ(ComponentKinds().size(), 8u);
  for (size_t k = 0; k < 8; ++k) {
    const ComponentKind* kind = KindOfCode(codes[k]);
    ASSERT_NE(kind, nullptr) << codes[k];
    EXPECT_EQ(kind->type, types[k]);
    EXPECT_EQ(kind->picture, pictures[k]);
    EXPECT_EQ(KindOfType(types[k]), kind);
  }
  EXPECT_EQ(std::string(KindOfCode("FRD")->extension), ".FRM");
  // Code lookup is case-sensitive, so "frm" is not found.
  EXPECT_EQ(KindOfCode("frm"), nullptr);
  EXPECT_EQ(KindOfCode("XYZ"), nullptr);
  EXPECT_EQ(KindOfCode("../"), nullptr);
  EXPECT_EQ(KindOfType(3), nullptr);
}

}  // namespace
}  // namespace zazav
