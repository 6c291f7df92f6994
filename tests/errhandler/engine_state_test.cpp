// The error-handler engine's state and its scheme cache.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "codetext/rtf.h"
#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "errhandler/scheme_cache.h"
#include "platform/forms/form.h"
#include "platform/forms/rich_text_box.h"
#include "platform/vb/person.h"
#include "runs_fixture.h"

namespace ehtest {
namespace {

namespace eh = zazav::mInsertErrorHandlerCode;
using ::testing::HasSubstr;

// Checks the state as the add-in finds it at load; answers the exit code of the process that
// checks it: 0 when it holds.
int StateAtLoad() {
  for (const std::string* v :
       {&eh::DefaultSchemeForm(), &eh::DefaultSchemeModule(), &eh::DefaultSchemeClass(),
        &eh::DefaultSchemeDocument(), &eh::DefaultSchemeActiveX(), &eh::CurrentProjectName(),
        &eh::CurrentComponentName(), &eh::CurrentMemberName(), &eh::CurrentMemberType()})
    EXPECT_EQ(*v, "");
  EXPECT_EQ(eh::CurrentProcKind(), 0);
  EXPECT_EQ(eh::RtfConverter(), nullptr);
  EXPECT_TRUE(eh::mRecord_ErrorHandlerScheme().empty());
  EXPECT_EQ(eh::ReturnIndexErrorHandlerScheme("Standard"), eh::kSchemeNotFound);  // never filled
  return ::testing::Test::HasFailure() ? 1 : 0;
}

// Read in a process of its own (the program run again for this test alone), whatever the tests
// before it in this process left.
TEST(EngineState, NothingSetYetReadsEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(StateAtLoad()), ::testing::ExitedWithCode(0), "");
}

TEST_F(RunTest, TheValuesStayFromOneRunToTheNext) {
  auto p = OpenProject({{"mOne.bas", "Option Explicit\n\nSub P1()\n    x = 1\nEnd Sub\n"}});
  eh::DefaultSchemeModule("A");
  eh::DefaultSchemeClass("C");
  Insert(p, Scope(zazav::kScopeProject, "Demo"), "");
  // The removal run that follows sees what the insertion's dialog set; it does not read it.
  Remove(p, Scope(zazav::kScopeProject, "Demo"));
  EXPECT_EQ(eh::DefaultSchemeModule(), "A");
  EXPECT_EQ(eh::DefaultSchemeClass(), "C");
  EXPECT_EQ(eh::CurrentComponentName(), "mOne");
  EXPECT_EQ(eh::CurrentMemberName(), "P1");
  EXPECT_EQ(eh::CurrentMemberType(), "Sub");
  EXPECT_EQ(eh::CurrentProjectName(), "Demo");
}

// A form that lends its rich-text box, as the Insert dialog lends its preview box.
class Lender : public forms::Form {
 public:
  Lender() : Form("frmLender") {}
  forms::RichTextBox RicPreView{*this, "RicPreView"};
};

TEST_F(RunTest, TheLentConverterIsUsedForTheRunAndGivenBack) {
  auto p = OpenProject({{"mOne.bas", "Option Explicit\n\nSub P1()\n    x = 1\nEnd Sub\n"}});
  Lender form;
  eh::RtfConverter(&form.RicPreView);
  Insert(p, Scope(zazav::kScopeComponent, "mOne"), "Standard");
  EXPECT_EQ(form.RicPreView.Text(), TestSchemes()[0].footer);  // the last text it read
  EXPECT_EQ(eh::RtfConverter(), nullptr);                      // not kept past the run
  EXPECT_THAT(Text(p, "mOne"), HasSubstr("in mOne.P1"));

  // Without a lent converter the engine reads the stored RTF itself.
  auto q = OpenProject({{"mOne.bas", "Option Explicit\n\nSub P1()\n    x = 1\nEnd Sub\n"}}, "Q");
  Insert(q, Scope(zazav::kScopeComponent, "mOne"), "Standard");
  EXPECT_EQ(Text(q, "mOne"), Text(p, "mOne"));
}

// The lent box and the engine's own reading give the same text for the same stored RTF, a line
// break typed at the end included.
TEST_F(RunTest, TheLentBoxAndTheEnginesOwnReadingAgree) {
  Lender form;
  for (const char* typed : {"On Error GoTo L", "H\r\n", "A\r\n\r\nB\r\n", ""}) {
    codetext::RtfDocument doc;
    doc.text = typed;
    doc.formats.assign(doc.text.size(), codetext::RtfCharFormat{});
    const std::string stored = codetext::WriteRtf(doc);
    form.RicPreView.SetTextRTF(stored);
    EXPECT_EQ(form.RicPreView.Text(), typed);
    EXPECT_EQ(eh::RtfToPlainText(stored), typed);
  }
}

TEST_F(RunTest, TheCacheHoldsTheTableInItsOrder) {
  eh::Init_mRecord_ErrorHandlerScheme();
  const auto& cache = eh::mRecord_ErrorHandlerScheme();
  const auto rows = TestSchemes();
  ASSERT_EQ(cache.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(cache[i].NameError, rows[i].name);
    EXPECT_EQ(cache[i].InsertLine, rows[i].insertLine);
    EXPECT_EQ(cache[i].BaseNumber, rows[i].base);
    EXPECT_EQ(cache[i].Step, rows[i].step);
    EXPECT_EQ(cache[i].ChangeError, rows[i].changeError);
    EXPECT_EQ(cache[i].LabelNameError, rows[i].label);
    EXPECT_EQ(eh::RtfToPlainText(cache[i].Header), rows[i].header);
    EXPECT_EQ(eh::ReturnIndexErrorHandlerScheme(rows[i].name), static_cast<int32_t>(i));
  }
  EXPECT_EQ(eh::ReturnIndexErrorHandlerScheme("STANDARD"), 0);  // letter case ignored
  EXPECT_EQ(eh::ReturnIndexErrorHandlerScheme("Missing"), eh::kSchemeNotFound);
  EXPECT_EQ(eh::ReturnIndexErrorHandlerScheme(""), eh::kSchemeNotFound);
  EXPECT_EQ(eh::ReturnIndexErrorHandlerScheme("Standard\r\n"), eh::kSchemeNotFound);
  EXPECT_EQ(eh::PreparedSchemeAt(eh::kSchemeNotFound), nullptr);
  EXPECT_EQ(eh::PreparedSchemeAt(0)->header, "On Error GoTo ErrHandler");
}

TEST_F(RunTest, AnEmptyTableKeepsWhatTheCacheHeldAndAnEmptySlotIsNoScheme) {
  eh::Init_mRecord_ErrorHandlerScheme();
  const size_t held = eh::mRecord_ErrorHandlerScheme().size();
  dbtest::RawExec(db->path(), "DELETE FROM ErrorHandlerScheme;");
  eh::Init_mRecord_ErrorHandlerScheme();
  EXPECT_EQ(eh::mRecord_ErrorHandlerScheme().size(), held);

  dbtest::RawExec(db->path(),
                  "INSERT INTO ErrorHandlerScheme (NameError) VALUES ('One');"
                  "INSERT INTO ErrorHandlerScheme (NameError) VALUES ('');");
  eh::Init_mRecord_ErrorHandlerScheme();
  ASSERT_EQ(eh::mRecord_ErrorHandlerScheme().size(), 2u);
  EXPECT_EQ(eh::mRecord_ErrorHandlerScheme()[1].NameError, "");
  EXPECT_EQ(eh::ReturnIndexErrorHandlerScheme(""), eh::kSchemeNotFound);
}

TEST_F(RunTest, ARowThatCannotBeReadIsReported) {
  // A number outside the Long range (the table reads Null as 0 already; a number this size only
  // a damaged or foreign file can hold).
  dbtest::RawExec(db->path(),
                  "INSERT INTO ErrorHandlerScheme (NameError, BaseNumber) VALUES ('Huge', "
                  "99999999999);");
  person->AnswerMsgBox(vb::vbIgnore);
  eh::Init_mRecord_ErrorHandlerScheme();
  const auto boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0].text, HasSubstr("Error: 6"));
  EXPECT_THAT(
      boxes[0].text,
      HasSubstr("ZazavUV6.mInsertErrorHandlerCode.Init_mRecord_ErrorHandlerScheme at line 40"));
  // Ignored: the other rows are read.
  EXPECT_EQ(eh::ReturnIndexErrorHandlerScheme("BadLabel"),
            static_cast<int32_t>(TestSchemes().size()) - 1);
}

TEST_F(RunTest, WithoutThePersonalDatabaseTheRunReportsAndKeepsTheCache) {
  auto p = OpenProject({{"mOne.bas", "Option Explicit\n\nSub P1()\n    x = 1\nEnd Sub\n"}});
  eh::Init_mRecord_ErrorHandlerScheme();
  db.reset();  // the personal database is not among the open connections any more
  person->DefaultMsgBoxAnswer(vb::vbIgnore);
  Insert(p, Scope(zazav::kScopeComponent, "mOne"), "A");
  const auto boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_THAT(boxes[0].text, HasSubstr("Init_mRecord_ErrorHandlerScheme at line 10"));
  // Passed over, the next step finds no table object: reported as such, never a crash.
  EXPECT_THAT(boxes[1].text, HasSubstr("Error: 91"));
  // The run goes on with the cache of the last fill.
  EXPECT_EQ(Text(p, "mOne"),
            "'errMarker: A\r\nOption Explicit\r\n\r\nSub P1()\r\n'<errHeader>\r\n"
            "' scheme A in mOne.P1\r\n'</errHeader>\r\n\r\nx = 1\r\n\r\nEnd Sub");
}

}  // namespace
}  // namespace ehtest
