/*
 * Tests RunHelpQuarnNerlix, the help pages shipped in the sources, and the ProjectExplorerOpen
 * flag. RunHelpQuarnNerlix opens pages from the Help folder under the add-in's path through the
 * person seam. HelpTest points App's path at a temporary folder and swaps in a ScriptedPerson,
 * restoring both afterwards. Opened lists the paths of the OpenHelp events in order.
 */
#include "common/help_topics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "error_service_env.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "test_support.h"

namespace zazav::mGlobals {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFileBytes;

// Every topic the add-in's commands and dialogs ask for.
const char* const kTopics[] = {
    "support.htm",
    "Snippet_Manager.htm",
    "Procedure_Builder.htm",
    "Property_Builder.htm",
    "Create_Collection_Class.htm",
    "Create_Enum.htm",
    "Settings.htm",
    "Format_Text.htm",
    "Insert_Error_Handler_Code.htm",
    "Remove_Error_Handler_Code.htm",
    "Insert_Snippet.htm",
    "Store_to_ Snippets.htm",
    "Controls.htm",
    "Support.htm",
};

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallErrorService();
    person = std::make_shared<vb::ScriptedPerson>();
    old = vb::SetPerson(person);
    vb::App::SetPath(addin.str());
  }
  void TearDown() override {
    vb::App::SetPath("");
    vb::SetPerson(old);
    EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
    gErrorHandler.reset();
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> paths;
    for (const auto& e : person->EventsOfKind("OpenHelp"))
      paths.push_back(e.text);
    return paths;
  }
  TempDir addin;
  std::shared_ptr<vb::ScriptedPerson> person;
  std::shared_ptr<vb::Person> old;
};

TEST_F(HelpTest, TopicsOpenAsPagesOfTheHelpFolder) {
  const fs::path help = addin.path() / "Help";
  WriteFileBytes(help / "Support.htm", "<html></html>");
  WriteFileBytes(help / "Store_to_ Snippets.htm", "<html></html>");
  // With no argument the Support page opens. Its lowercase spelling finds the same file.
  RunHelpQuarnNerlix();
  RunHelpQuarnNerlix("support.htm");  // the toolbar's spelling finds the same page
  RunHelpQuarnNerlix("Store_to_ Snippets.htm");
  // A topic with no file is still passed on, as a path inside the Help folder.
  RunHelpQuarnNerlix("Missing.htm");  // left to the viewer, as a missing topic was
  const std::vector<std::string> expected = {
      (help / "Support.htm").string(), (help / "Support.htm").string(),
      (help / "Store_to_ Snippets.htm").string(), (help / "Missing.htm").string()};
  EXPECT_EQ(Opened(), expected);
}

TEST_F(HelpTest, ATopicCannotLeaveTheHelpFolder) {
  // Each refused topic raises an error that is reported in a message box, answered here with
  // Abort. None of them opens a page.
  person->DefaultMsgBoxAnswer(vb::vbAbort);
  for (const char* topic : {"../Data/Nerlix.MDB", "/etc/passwd", "..", "a\\b.htm", ""}) {
    RunHelpQuarnNerlix(std::string(topic));
  }
  EXPECT_TRUE(Opened().empty());
  const auto reports = person->EventsOfKind("MsgBox");
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_NE(reports[0].text.find("in ZazavUV6.mGlobals.RunHelpQuarnNerlix at line 10"),
            std::string::npos);
}

// Each topic must match a file in src/resources/help ignoring case, and that page must contain
// title, h1 and p tags.
TEST(HelpPages, EveryTopicHasARealPage) {
  const fs::path pages = test::SourceDir() / "src" / "resources" / "help";
  for (const char* topic : kTopics) {
    SCOPED_TRACE(topic);
    // Topics are found without regard to letter case.
    fs::path page;
    for (const auto& e : fs::directory_iterator(pages)) {
      std::string a = e.path().filename().string(), b = topic;
      for (auto* s : {&a, &b})
        for (char& c : *s)
          c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (a == b) page = e.path();
    }
    ASSERT_FALSE(page.empty()) << "no page";
    const std::string html = test::ReadFileBytes(page);
    EXPECT_NE(html.find("<title>"), std::string::npos);
    EXPECT_NE(html.find("<h1>"), std::string::npos);
    EXPECT_NE(html.find("<p>"), std::string::npos);
  }
}

// The flag starts false and holds whatever value was last set.
TEST(ExplorerFlag, FalseUntilSet) {
  EXPECT_FALSE(ProjectExplorerOpen());
  ProjectExplorerOpen(true);
  EXPECT_TRUE(ProjectExplorerOpen());
  ProjectExplorerOpen(false);
  EXPECT_FALSE(ProjectExplorerOpen());
}

}  // namespace
}  // namespace zazav::mGlobals
