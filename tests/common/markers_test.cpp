/*
 * Tests reading error markers and expanding header placeholders. ParseMarkerLine is checked on
 * single lines, and GetKEYDeclare and GetKEYDeclareComponent are checked against modules built in
 * a fresh IDE project per test. ExpandPlaceholders and a prebuilt PlaceholderTemplate are held to
 * the same results. DekodeKeyWord is run under a fixed clock and the default locale. TearDown puts
 * back the wall clock and default locale, expects an empty error call stack, then drops the error
 * handler, so clock, locale and handler state do not carry over into later tests.
 */
#include "common/markers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/system_helpers.h"
#include "error_service_env.h"
#include "platform/vb/datetime.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"
#include "test_support.h"

namespace zazav::mFunctions {
namespace {

class MarkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallErrorService();
    vbe = vbide::VBE::Create();
    project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  }
  // Restores the clock and locale that DekodeKeyWordFetchesTheSystemValuesAtTheCall replaces; a
  // nonzero call stack count means something the tests ran left an entry on the handler's stack.
  void TearDown() override {
    vb::SetClock(zazav::test::WallClock());
    vb::SetLocale(vb::Locale{});
    EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
    gErrorHandler.reset();
  }
  // Each call adds a new standard module to the same project; empty code skips InsertLines and
  // leaves the module with no lines.
  std::shared_ptr<vbide::CodeModule> Module(const std::string& code) {
    auto m = project->VBComponents()->Add(vbide::vbext_ct_StdModule)->CodeModule();
    if (!code.empty()) m->InsertLines(1, code);
    return m;
  }
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::VBProject> project;
};

// A marker must start at the margin or after spaces only, with "'errMarker:" in any letter case,
// one space, then a non-blank scheme whose outer spaces are trimmed; a tab, a space after the
// quote, no space after the colon, or a blank scheme all fail.
TEST(MarkerLine, Table) {
  struct Case {
    const char* line;
    bool marker;
    const char* scheme;
  } cases[] = {
      {"'errMarker: Standard", true, "Standard"},
      {"'ERRMARKER: Standard", true, "Standard"},
      {"    'errmarker:    Log Errors   ", true, "Log Errors"},
      {"'errMarker: Skip", true, "Skip"},
      {"'errMarker: ", false, ""},  // only the prefix: its space is trimmed away
      {"'errMarker:Standard", false, ""},
      {"\t'errMarker: Standard", false, ""},  // tabs are not removed
      {"' errMarker: Standard", false, ""},
      {"'errMarker:  ", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Seeded so that a true result proves the scheme was written; on a false result the value is
    // not checked here.
    std::string scheme = "unchanged";
    EXPECT_EQ(ParseMarkerLine(c.line, scheme), c.marker);
    if (c.marker) {
      EXPECT_EQ(scheme, c.scheme);
    }
  }
}

TEST_F(MarkersTest, MarkerAboveAProcedure) {
  auto m = Module(
      "'errMarker: Module Scheme\r\n"  // 1
      "Option Explicit\r\n"            // 2
      "\r\n"                           // 3
      "  'ERRMARKER:   Verbose  \r\n"  // 4
      "Sub A()\r\n"                    // 5
      "End Sub\r\n"                    // 6
      "Sub B()\r\n"                    // 7
      "End Sub\r\n");                  // 8
  struct Case {
    int32_t line;
    bool marker;
    const char* scheme;
  } cases[] = {
      {5, true, "Verbose"}, {7, false, ""}, {2, true, "Module Scheme"},
      {1, false, ""},       {0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Every case expects the scheme afterwards, so a miss must clear "old" to an empty string.
    std::string scheme = "old";
    EXPECT_EQ(GetKEYDeclare(m, c.line, scheme), c.marker);
    EXPECT_EQ(scheme, c.scheme);
  }
  EXPECT_EQ(GetKEYDeclareComponent(m), "Module Scheme");
}

TEST_F(MarkersTest, ComponentMarkerNeedsADeclarationsSection) {
  // Without declarations the marker on line 1 belongs to the first procedure.
  auto m = Module("'errMarker: Standard\r\nSub A()\r\nEnd Sub\r\n");
  ASSERT_EQ(m->CountOfDeclarationLines(), 0);
  EXPECT_EQ(GetKEYDeclareComponent(m), "");
  std::string scheme;
  EXPECT_TRUE(GetKEYDeclare(m, 2, scheme));
  EXPECT_EQ(scheme, "Standard");
  // A declarations section with no marker in it still gives an empty component scheme.
  EXPECT_EQ(GetKEYDeclareComponent(Module("Option Explicit\r\n")), "");
}

// The expected texts map the nine values, in order, to ProjectName, ComponentName, MemberName,
// MemberType, ControlName, ComputerName, UserName, Date and Time. Names match only in their exact
// case and spelling, an empty value removes its placeholder, and doubled braces keep one brace on
// each side.
TEST(Placeholders, Table) {
  const PlaceholderValues v{"Project1",  "Module1", "Example",    "Sub",       "",
                            "BUILDHOST", "alice",   "12/13/2026", "9:05:07 AM"};
  struct Case {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"{ProjectName}.{ComponentName}.{MemberName}", "Project1.Module1.Example"},
      {"' {MemberType} by {UserName} on {ComputerName}", "' Sub by alice on BUILDHOST"},
      {"{Date} {Time} {Date}", "12/13/2026 9:05:07 AM 12/13/2026"},
      {"[{ControlName}]", "[]"},
      {"{projectname} {PROJECTNAME} {Project Name}", "{projectname} {PROJECTNAME} {Project Name}"},
      {"{{ProjectName}}", "{Project1}"},
      {"", ""},
  };
  // Both expanders must give the same text, so a template built once from the text stays
  // interchangeable with direct replacement.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExpandPlaceholders(c.text, v), c.expanded);
    EXPECT_EQ(PlaceholderTemplate(c.text).Expand(v), c.expanded);
  }
}

TEST(Placeholders, TheTemplateExpandsAsTheReplacementDoes) {
  // Braces in the text or in a value can make a placeholder only the replacement in turn sees.
  const PlaceholderValues v{"", "{MemberName}", "Work", "", "", "PC", "ann", "1/2/2024", "10:20"};
  // Only agreement between the two expanders is checked, not the text they produce for these
  // nested or brace-bearing inputs.
  for (const char* text : {"{Member{ProjectName}Name}", "{ComponentName}", "{Date{ControlName}}",
                           "a {ProjectName} b {Time}", "{ComponentName}{MemberName}"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(PlaceholderTemplate(text).Expand(v), ExpandPlaceholders(text, v));
  }
}

// With the clock fixed at 9:05:07 AM on 12/13/2026, both {Date} placeholders expand to the same
// text, so the values are read once per call and reused.
TEST_F(MarkersTest, DekodeKeyWordFetchesTheSystemValuesAtTheCall) {
  vb::SetClock(std::make_shared<vb::FixedClock>(vb::DateTime(2026, 12, 13, 9, 5, 7)));
  vb::SetLocale(vb::Locale{});  // M/d/yyyy, h:mm:ss tt
  EXPECT_EQ(DekodeKeyWord("{ProjectName}.{ComponentName}.{MemberName} ({MemberType}) {Date} "
                          "{Time} {Date}",
                          "Project1", "Module1", "Example", "Sub", ""),
            "Project1.Module1.Example (Sub) 12/13/2026 9:05:07 AM 12/13/2026");
  // Computer and user names are compared with the live system helpers, not with fixed strings, so
  // the test holds on any machine.
  EXPECT_EQ(DekodeKeyWord("{ComputerName}|{UserName}", "", "", "", "", ""),
            GetComputerName() + "|" + GetUserName());
  // Empty text stays empty even when every value is given.
  EXPECT_EQ(DekodeKeyWord("", "P", "C", "M", "T", ""), "");
}

}  // namespace
}  // namespace zazav::mFunctions
