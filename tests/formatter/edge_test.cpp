// The formatter's module state at the IDE's edge: the IDE's tab width, the rule loader, and
// the guarded steps.

#include <gmock/gmock.h>

#include <limits>

#include "../common/database_fixture.h"
#include "../common/error_service_env.h"
#include "formatter/format_text.h"
#include "formatter/sql_formating.h"
#include "platform/registry/registry.h"
#include "platform/vb/person.h"
#include "run_fixture.h"

namespace {

namespace mFormatText = zazav::mFormatText;
constexpr const char* kVbaKey = "Software\\Microsoft\\VBA\\6.0\\Common";

// Each test starts with a fresh scripted person, so the MsgBox events it counts are its own, an
// installed error service, and no VBA settings, so the tab width reads as absent until the test
// writes one.
class EdgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    person = std::make_shared<vb::ScriptedPerson>();
    vb::SetPerson(person);
    zazav::test::InstallErrorService();
    // Without this delete a TabWidth left by an earlier test would be read, and the first
    // expectation, -1 for no key, would not hold.
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\Microsoft\\VBA");
  }
  void TearDown() override { zazav::gErrorHandler.reset(); }
  std::shared_ptr<vb::ScriptedPerson> person;
};

TEST_F(EdgeTest, TheIdesTabWidthIsItsDoubleWordOnly) {
  EXPECT_EQ(zazav::mOptionsVBA::GetVBEEditorTabWidth(), -1);  // no key
  auto key = reg::Key::Create(reg::HKEY_CURRENT_USER, kVbaKey);
  EXPECT_EQ(zazav::mOptionsVBA::GetVBEEditorTabWidth(), -1);  // no value
  key.SetDword("TabWidth", 4);
  EXPECT_EQ(zazav::mOptionsVBA::GetVBEEditorTabWidth(), 4);
  key.SetDword("TabWidth", 0x102);  // the low byte, as the IDE's value is read
  // 0x102 is 258; its low byte is 0x02, so the width read is 2.
  EXPECT_EQ(zazav::mOptionsVBA::GetVBEEditorTabWidth(), 2);
  key.SetString("TabWidth", "4");  // a text would read as 52
  // A text value answers -1 just as a missing one does: only a DWORD sets the width.
  EXPECT_EQ(zazav::mOptionsVBA::GetVBEEditorTabWidth(), -1);

  // The width the formatter indents with, 4 when there is none.
  zazav::fmt::Options o = fmttest::RunOptions();
  mFormatText::SetOptions(o);
  key.SetDword("TabWidth", 2);
  dbtest::PersonalDatabase db(fmttest::RuleRowsSql());
  mFormatText::Init_mRecord_FormatText();
  const std::string code = "Sub A()\r\n' c\r\nx = 1\r\nEnd Sub";
  EXPECT_EQ(mFormatText::FormatTextComponent(code),
            "\r\n\r\nSub A()\r\n  ' c\r\n  x = 1\r\nEnd Sub\r\n\r\n");
  key.SetDword("TabWidth", 0);
  // A width of 0 counts as none, so the indentation falls back to four spaces a level.
  EXPECT_EQ(mFormatText::FormatTextComponent(code),
            "\r\n\r\nSub A()\r\n    ' c\r\n    x = 1\r\nEnd Sub\r\n\r\n");
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

TEST_F(EdgeTest, TheRuleTableIsReadInItsOwnOrder) {
  dbtest::PersonalDatabase db(
      "INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES "
      "('If', 1, 1, 0), ('IF', 1, 0, 2), ('End If', 0, 0, 0), ('END IF', 1, 1, 1), "
      "('Select Case', 1, 2, 0), ('', 1, 3, 3), ('FOR', 1, 2, 1), ('NEXT', 1, 0, 1), "
      "('DO', 1, 0, 0), ('LOOP', 1, 0, 0);");
  zazav::CSQLFormating sql;
  const vb::Variant table = sql.GetTable();
  const vb::Array& a = table.GetArray();
  // UBound 9 on the first dimension means ten rows, as many as the table has; UBound 3 on the
  // second means four fields, KeyWords first.
  ASSERT_EQ(a.UBound(1), 9);
  ASSERT_EQ(a.UBound(2), 3);
  EXPECT_EQ(a(0, 0).GetString(), "If");
  // Rows 0 to 4 hold If, IF, End If, END IF and Select Case; the empty key is sixth in the table,
  // so FOR, seventh, lands at row 5.
  EXPECT_EQ(a(5, 0).GetString(), "FOR");  // the empty key is skipped ...
  EXPECT_TRUE(a(9, 0).IsEmpty());         // ... and leaves an empty row at the end

  mFormatText::InsertBlank(true);
  mFormatText::Init_mRecord_FormatText();
  EXPECT_EQ(mFormatText::mRecord_FormatText().Rules().size(), 10u);
  int32_t before = -1, after = -1;
  // 'IF' gets 1 and 0, the counts of the first row 'If', not the 0 and 2 of the second row 'IF':
  // the lookup ignores case and the first row in table order decides.
  EXPECT_TRUE(mFormatText::ReturnBeforeAfter("IF", before, after));
  EXPECT_EQ(std::make_pair(before, after), std::make_pair(1, 0));
  // The first match, 'End If', is disabled, so the answer is false with both counts 0, though the
  // later 'END IF' row is enabled with 1 and 1.
  EXPECT_FALSE(mFormatText::ReturnBeforeAfter("END IF", before, after));
  EXPECT_EQ(std::make_pair(before, after), std::make_pair(0, 0));
  EXPECT_TRUE(mFormatText::ReturnBeforeAfter("SELECT CASE", before, after));
  EXPECT_EQ(before, 2);
  mFormatText::InsertBlank(false);
  // With blank lines turned off the lookup answers false even for the enabled rule.
  EXPECT_FALSE(mFormatText::ReturnBeforeAfter("IF", before, after));
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

TEST_F(EdgeTest, ATableWithOneRowIsReadAndAnEmptyOneKeepsTheRules) {
  {
    dbtest::PersonalDatabase db(
        "INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES ('FOR', 1, 1, 1);");
    mFormatText::Init_mRecord_FormatText();
    ASSERT_EQ(mFormatText::mRecord_FormatText().Rules().size(), 1u);
  }
  dbtest::PersonalDatabase empty;
  // A table without rows reads as Null, not as an empty array, and the load that follows keeps the
  // rules it had.
  EXPECT_TRUE(zazav::CSQLFormating().GetTable().IsNull());
  mFormatText::Init_mRecord_FormatText();
  ASSERT_EQ(mFormatText::mRecord_FormatText().Rules().size(), 1u);
  EXPECT_EQ(mFormatText::mRecord_FormatText().Rules()[0].KeyWords, "FOR");
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

TEST_F(EdgeTest, ALoadFailureIsReportedOnceAndKeepsTheRules) {
  {
    dbtest::PersonalDatabase db(
        "INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES ('DO', 1, 0, 0);");
    mFormatText::Init_mRecord_FormatText();
  }
  // No personal database: reported by the loader, once.
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  person->AnswerMsgBox(vb::vbAbort);
  mFormatText::Init_mRecord_FormatText();
  ASSERT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
  EXPECT_THAT(person->EventsOfKind("MsgBox")[0].text,
              ::testing::HasSubstr("ZazavUV6.mFormatText.Init_mRecord_FormatText at line 10"));
  ASSERT_EQ(mFormatText::mRecord_FormatText().Rules().size(), 1u);
  // Lookups then report nothing.
  mFormatText::InsertBlank(true);
  int32_t before, after;
  // DO, kept from the first load, still answers, and looking it up raises no further box.
  EXPECT_TRUE(mFormatText::ReturnBeforeAfter("DO", before, after));
  EXPECT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
  zazav::gConnectionMDBs.reset();

  // A Null count: error 94 at the row, abandoned: the rules stay.
  dbtest::PersonalDatabase db(
      "INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES "
      "('IF', 1, NULL, 0), ('FOR', 1, 1, 1);");
  person->AnswerMsgBox(vb::vbAbort);
  // Abort on the error 94 from the Null Before count ends the load, so the rules still hold only
  // DO.
  mFormatText::Init_mRecord_FormatText();
  ASSERT_EQ(person->EventsOfKind("MsgBox").size(), 2u);
  EXPECT_THAT(person->EventsOfKind("MsgBox")[1].text, ::testing::HasSubstr("Error: 94"));
  EXPECT_EQ(mFormatText::mRecord_FormatText().Rules()[0].KeyWords, "DO");
  // Ignored: the row stays without a key, the others load.
  person->AnswerMsgBox(vb::vbIgnore);
  // With Ignore the load goes on past the bad row: two rules, the IF row without its key, so IF is
  // not found while FOR is.
  mFormatText::Init_mRecord_FormatText();
  ASSERT_EQ(mFormatText::mRecord_FormatText().Rules().size(), 2u);
  EXPECT_FALSE(mFormatText::ReturnBeforeAfter("IF", before, after));
  EXPECT_TRUE(mFormatText::ReturnBeforeAfter("FOR", before, after));
}

TEST_F(EdgeTest, TheGuardedStepsAnswerAsTheIdeCallsThem) {
  const vb::Variant none = mFormatText::ProcessingColon(" : : ");
  EXPECT_TRUE(none.IsNull());
  // One statement answers a plain string, trimmed; the colon of the named argument := does not
  // split it.
  const vb::Variant one = mFormatText::ProcessingColon(" Foo a:=1 ");
  EXPECT_EQ(one.GetString(), "Foo a:=1");
  // The colon inside the quoted x:y is no separator, so two statements come back, in an array with
  // upper bound 1.
  const vb::Variant many = mFormatText::ProcessingColon("a = \"x:y\": b = 2");
  ASSERT_TRUE(many.IsArray());
  EXPECT_EQ(many.GetArray().UBound(1), 1);
  EXPECT_EQ(many.GetArray()(1).GetString(), "b = 2");

  // Bounds 3 to 5 on the input; the result starts at 0 all the same.
  vb::Array lines(3, 5);
  lines(3) = vb::Variant(std::string("  a  "));
  lines(4) = vb::Variant(std::string("   "));
  lines(5) = vb::Variant(std::string("\tb"));
  const vb::Variant kept = mFormatText::DeleteNullLines(vb::Variant(lines));
  ASSERT_TRUE(kept.IsArray());
  EXPECT_EQ(kept.GetArray().LBound(1), 0);
  EXPECT_EQ(kept.GetArray()(0).GetString(), "a");
  EXPECT_EQ(kept.GetArray()(1).GetString(), "\tb");
  EXPECT_TRUE(mFormatText::DeleteNullLines(vb::Variant(std::string("   "))).IsNull());

  // The apostrophe inside quotes is skipped: counting from 1, the quoted one is at 6 and the
  // comment's at 9.
  EXPECT_EQ(mFormatText::ProcessingCommentarary("x = \"'\" ' c"), 9);
  // The space inside the quotes is skipped; with 1 as the second argument the answer 2 is the
  // space right after a.
  EXPECT_EQ(mFormatText::ProcessingSpace("a \"b c\" d", 1), 2);
  std::string piece = "  Retry ";
  EXPECT_TRUE(mFormatText::CheckTextLabel(piece));
  EXPECT_EQ(piece, "Retry");

  // A failure inside a step is reported under that step's location: the indentation of a
  // statement two levels in overflows.
  const zazav::fmt::Options options = mFormatText::Options();
  // SpacesPerLevel at the int32 maximum makes the spaces for two levels overflow inside
  // CheckTextInKey.
  zazav::fmt::Options overflowing = options;
  overflowing.SpaceCharacters = true;
  overflowing.SpacesPerLevel = std::numeric_limits<int32_t>::max();
  mFormatText::SetOptions(overflowing);
  person->AnswerMsgBox(vb::vbIgnore);
  std::string statement = "x = 1";
  int32_t current = 2, next = 2;
  EXPECT_EQ(mFormatText::CheckTextInKey(statement, current, next), "");
  // The options go back before the assertions, so a failing ASSERT below does not leave the
  // overflowing value to later tests.
  mFormatText::SetOptions(options);
  ASSERT_EQ(person->EventsOfKind("MsgBox").size(), 1u);
  EXPECT_THAT(person->EventsOfKind("MsgBox")[0].text,
              ::testing::HasSubstr("ZazavUV6.mFormatText.CheckTextInKey at line 10"));
}

}  // namespace
