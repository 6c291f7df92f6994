/*
 * Tests the VB-to-RTF code colouring: the tests compare whole documents and the bodies between a
 * fixed head and tail, where \cf3 marks keywords, \cf1 comments and \cf2 string literals. Header
 * and Document rebuild the expected frame, and Body strips it after checking that MakeRTF and the
 * bare CodeToRTF agree. A global environment installs the error service before any test and resets
 * gErrorHandler afterwards; the CodeToRTF test clears it and puts it back. Further tests check
 * that charset only changes the font face, that previews read back as the code, that every kind of
 * line break counts, and how ReplaceAll scans.
 */
#include "common/code_converter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "codetext/rtf.h"
#include "error_service_env.h"
#include "runtime/error_handler.h"

namespace zazav::mCodeConverter {
namespace {

// Every procedure of the add-in runs with the error service in place, as after connection.
class ErrorServiceEnvironment : public ::testing::Environment {
 public:
  // Runs once before the first test, so MakeRTF always finds the error service in place.
  void SetUp() override { test::InstallErrorService(); }
  void TearDown() override { gErrorHandler.reset(); }
};
// The call runs during static initialisation, and gtest takes ownership of the environment; kEnv
// only exists so that the call is made.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new ErrorServiceEnvironment);

// Index 0 is the empty auto entry that \cf0 returns to; 1 is green (comments), 2 is red (literals)
// and 3 is blue (keywords).
const std::string kColours =
    "{\\colortbl ;\\red0\\green187\\blue0;\\red187\\green0\\blue0;\\red0\\green0\\blue187;}\r\n";

// Only the face differs between documents. The head ends in a space after \fs20, so the body
// starts right after it.
std::string Header(const std::string& face) {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 " + face +
         ";}}\r\n" + kColours + "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
}

std::string Document(const std::string& face, const std::string& body) {
  return Header(face) + body + "\r\n\\par }";
}

// The body between the fixed head and the closing paragraph.
std::string Body(const std::string& code) {
  // With charset 0 the face is "Courier New", which is the head that is cut off below.
  const std::string doc = MakeRTF(code, 0);
  EXPECT_EQ(CodeToRTF(code, 0), doc);  // the bare core makes the same document
  const std::string head = Header("Courier New");
  const std::string tail = "\r\n\\par }";
  EXPECT_EQ(doc.substr(0, head.size()), head);
  EXPECT_EQ(doc.substr(doc.size() - tail.size()), tail);
  // The text between the head and the fixed six-character tail "\r\n\par }". An empty body leaves
  // a length of zero.
  return doc.substr(head.size(), doc.size() - head.size() - tail.size());
}

const std::string kExample = "If x Then\r\n    y = 1 ' set\r\nEnd If";
// A space after a control word only ends that word, so "\cf0  x" shows one real space before x.
// Each CRLF of the code is kept and followed by "\par ".
const std::string kExampleBody =
    "\\cf3If\\cf0  x \\cf3Then\\cf0 \r\n"
    "\\par     y = 1 \\cf1 ' set\\cf0 \r\n"
    "\\par \\cf3End If\\cf0 ";

TEST(MakeRTF, WorkedExampleIsTheGoldenDocument) {
  const std::string expected =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Courier "
      "New;}}\r\n"
      "{\\colortbl ;\\red0\\green187\\blue0;\\red187\\green0\\blue0;\\red0\\green0\\blue187;}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 \\cf3If\\cf0  x \\cf3Then\\cf0 \r\n"
      "\\par     y = 1 \\cf1 ' set\\cf0 \r\n"
      "\\par \\cf3End If\\cf0 \r\n"
      "\\par }";
  EXPECT_EQ(MakeRTF(kExample, 0), expected);
}

TEST(MakeRTF, CharsetPicksTheFaceSuffixOnly) {
  struct Case {
    int16_t charset;
    const char* face;
  } cases[] = {
      {0, "Courier New"},          {204, "Courier New Cyr"}, {238, "Courier New CE"},
      {128, "Courier New Jap"},    {77, "Courier New"},      {1, "Courier New"},
      {2, "Courier New"},          {255, "Courier New"},     {161, "Courier New Greek"},
      {186, "Courier New Baltic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    // Every charset expects the same body, including charsets with no suffix such as 77, 1, 2 and
    // 255.
    EXPECT_EQ(MakeRTF(kExample, c.charset), Document(c.face, kExampleBody));
  }
}

TEST(MakeRTF, GoldenProcedureDocument) {
  const std::string code =
      "Private Function F(ByVal s As String) As Long\r\n"
      "    F = Len(s) ' count \"x\"\r\n"
      "End Function";
  // The quoted "x" stays inside the green comment run, and Len is blue only because "(" follows
  // it.
  const std::string body =
      "\\cf3Private\\cf0  \\cf3Function\\cf0  F(\\cf3ByVal\\cf0  s \\cf3As\\cf0  "
      "\\cf3String\\cf0 ) \\cf3As\\cf0  \\cf3Long\\cf0 \r\n"
      "\\par     F = \\cf3Len\\cf0 (s) \\cf1 ' count \"x\"\\cf0 \r\n"
      "\\par \\cf3End Function\\cf0 ";
  EXPECT_EQ(MakeRTF(code, 0), Document("Courier New", body));
  EXPECT_EQ(MakeRTF(code, 204), Document("Courier New Cyr", body));
}

TEST(MakeRTF, EmptyTextGivesAnEmptyBody) {
  EXPECT_EQ(MakeRTF("", 0), Header("Courier New") + "\r\n\\par }");
}

TEST(CodeToRTF, NeedsNoErrorService) {
  // The dialogs' previews go through MakeRTF; anything else that colours code calls the core,
  // which works before connection and after shut-down alike.
  const auto service = gErrorHandler;
  gErrorHandler.reset();
  EXPECT_EQ(CodeToRTF(kExample, 204), Document("Courier New Cyr", kExampleBody));
  EXPECT_EQ(CodeToRTF("", 0), Header("Courier New") + "\r\n\\par }");
  // EXPECT_EQ does not stop the test on a failure, so this restore always runs and TearDown and
  // later tests still find the service.
  gErrorHandler = service;
}

TEST(MakeRTF, BodyTable) {
  struct Case {
    const char* what;
    std::string code;
    std::string body;
  } cases[] = {
      {"backslash and braces are escaped", "a\\b{c}", "a\\\\b\\{c\\}"},
      {"keyword needing a space matches in column 1", "Dim x", "\\cf3Dim\\cf0  x"},
      {"keyword at the start of a later line", "x\r\nDim y", "x\r\n\\par \\cf3Dim\\cf0  y"},
      {"lower case is not a keyword", "dim x", "dim x"},
      {"Dim at the end of a line needs its space", "x = 1: Dim", "x = 1: Dim"},
      {"apostrophe inside the first literal starts no comment", "s = \"it's\" ' note",
       "s = \\cf2 \"it's\"\\cf0  ' note"},
      {"apostrophe in a later literal starts a comment", "x = \"a\" & \"b'c\" ' z",
       "x = \\cf2 \"a\"\\cf0  & \"b\\cf1 'c\" ' z\\cf0 "},
      {"a comment continued with _ stays green", "' a _\r\nb", "\\cf1 ' a _\r\n\\par b\\cf0 "},
      {"Rem is a keyword, not a comment", "Rem Dim x", "\\cf3Rem\\cf0  \\cf3Dim\\cf0  x"},
      {"keywords in comments are not coloured", "' Dim x Then", "\\cf1 ' Dim x Then\\cf0 "},
      {"keywords in closed literals are not coloured", "x = \" Then \"",
       "x = \\cf2 \" Then \"\\cf0 "},
      {"keywords in an unclosed literal are coloured", "x = \"a Then", "x = \"a \\cf3Then\\cf0 "},
      {"a doubled quotation mark splits the literal", "x = \"a\"\"b\"",
       "x = \\cf2 \"a\"\\cf0 \\cf2 \"b\"\\cf0 "},
      {"a line of 80 dashes becomes empty", "x\r\n" + std::string(80, '-'), "x\r\n\\par "},
      {"a run of 100 dashes keeps 20", std::string(100, '-'), std::string(20, '-')},
      {"End If is one phrase", "End If", "\\cf3End If\\cf0 "},
      {"Select Case is one phrase", "Select Case x", "\\cf3Select Case\\cf0  x"},
      {"For Each is one phrase", "For Each c In d", "\\cf3For Each\\cf0  c \\cf3In\\cf0  d"},
      {"parts met later colour again inside a phrase, text unchanged", "On Error Resume Next",
       "\\cf3On Error \\cf3Resume \\cf3Next\\cf0 \\cf0 \\cf0 "},
      {"Double is blue as a whole", "Dim d As Double",
       "\\cf3Dim\\cf0  d \\cf3As\\cf0  \\cf3Double\\cf0 "},
      {"Module keeps the default colour", "Option Private Module",
       "\\cf3Option \\cf3Private\\cf0  Module\\cf0 "},
      {"a function entry needs its parenthesis", "x = Len(s) + Len", "x = \\cf3Len\\cf0 (s) + Len"},
      {"an entry without a leading space shows the code unchanged", "F(ByVal x)",
       "F(\\cf3ByVal\\cf0  x)"},
      {"an entry colours the start of a longer identifier", "Dim x As LongValue",
       "\\cf3Dim\\cf0  x \\cf3As\\cf0  \\cf3Long\\cf0 Value"},
      {"code text shaped like the old placeholders is kept", "k1k = 2\r\nk x = \"?0?\"",
       "k1k = 2\r\n\\par k x = \\cf2 \"?0?\"\\cf0 "},
      {"code text shaped like our placeholders is kept", "x = \"{C0}\" ' {S0} {L} _",
       "x = \\cf2 \"\\{C0\\}\"\\cf0  \\cf1 ' \\{S0\\} \\{L\\} _\\cf0 "},
      {"characters beyond ASCII pass unescaped", "s = \"\xe4\xf6\" ' \xfc",
       "s = \\cf2 \"\xe4\xf6\"\\cf0  \\cf1 ' \xfc\\cf0 "},
  };
  // SCOPED_TRACE puts the case's description into any failure message, since all cases share one
  // test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Body(c.code), c.body);
  }
}

TEST(MakeRTF, LeavesTheCallersTextAlone) {
  std::string code = "Dim x ' c";
  const std::string copy = code;
  // The code is passed as an lvalue, so the check below catches any change made to the caller's
  // string.
  MakeRTF(code, 0);
  EXPECT_EQ(code, copy);
  // After MakeRTF returns, the error service's call stack is back to empty.
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

// A preview box shows exactly the code it was given: every character, every line break.
TEST(MakeRTF, ThePreviewReadsBackAsTheCode) {
  // The cases cover an empty text, trailing empty lines, braces and backslashes inside literals
  // and comments, and characters beyond ASCII. Each must come back byte for byte through ReadRtf.
  const std::string codes[] = {
      "",
      kExample,
      kExample + "\r\n",
      "Sub A ()\r\n   'TODO: Add 'A' body here.\r\nEnd Sub\r\n\r\n",
      "s = \"{x} \\ }{\" ' {Date} <y>\r\n\r\n\r\n",
      "x = \"\xe4\" & vbTab\r\n",
  };
  for (const std::string& code : codes)
    EXPECT_EQ(codetext::ReadRtf(MakeRTF(code, 0)).text, code);
}

// Text read from a file may break its lines with a lone LF or a lone CR: each is one line break,
// as CR LF is, for the colouring (keywords at a line's start, comments ending with the line) and
// in the preview, which reads every break back as CR LF.
TEST(MakeRTF, EveryKindOfLineBreakEndsOneParagraph) {
  // The reference that every other break style must match, both as a body and as read-back text.
  const std::string crlf = "Dim a As Long ' one\r\na = 1\r\n\r\nDebug.Print a\r\n";
  struct Case {
    const char* what;
    std::string code;
  } cases[] = {
      {"LF", "Dim a As Long ' one\na = 1\n\nDebug.Print a\n"},
      {"CR", "Dim a As Long ' one\ra = 1\r\rDebug.Print a\r"},
      {"mixed", "Dim a As Long ' one\ra = 1\n\r\nDebug.Print a\r"},
  };
  // In "mixed", "\n\r\n" counts as a lone LF followed by one CRLF, so it matches the two breaks of
  // "\r\n\r\n" and does not count as three.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Body(c.code), Body(crlf));
    EXPECT_EQ(codetext::ReadRtf(MakeRTF(c.code, 0)).text, crlf);
  }
  // A comment ends at a lone break: the next line's keyword is coloured.
  EXPECT_EQ(Body("' note\nDim x"), "\\cf1 ' note\\cf0 \r\n\\par \\cf3Dim\\cf0  x");
}

TEST(ReplaceAll, ScansLeftToRightWithoutRescanning) {
  std::string t = "aaaa";
  // The matches are found at 0 and 2, and scanning resumes after each replacement, so "aaaa"
  // becomes "aa" and not "a".
  ReplaceAll(t, "aa", "a");
  EXPECT_EQ(t, "aa");
  t = "abc";
  // The inserted "bb" is not scanned again, so a replacement that contains its own pattern ends
  // after one pass.
  ReplaceAll(t, "b", "bb");
  EXPECT_EQ(t, "abbc");
  t = "abc";
  // An empty pattern matches nothing and leaves the text as it was.
  ReplaceAll(t, "", "x");
  EXPECT_EQ(t, "abc");
}

}  // namespace
}  // namespace zazav::mCodeConverter
