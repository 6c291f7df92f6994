#include "common/sql_control_type.h"

#include <gtest/gtest.h>

#include "database_fixture.h"
#include "platform/vb/error.h"

namespace {

const char kRows[] =
    "INSERT INTO ControlType (Name, Prefix, Enable) VALUES "
    "('CommandButton', 'cmd', 1), ('TextBox', 'txt', 0), ('Label', NULL, 1), "
    "('Frame', '', 1), ('ListBox', 'lst', 1), ('ListBox', 'lbx', 1), "
    "('Tab''s \"Box\"', 'tab', 1), ('Timer', 'tmr', 0), ('Timer', 'tim', 1);";

TEST(CSQLControlType, AnswersTheFirstEnabledNonEmptyPrefixOfTheClass) {
  dbtest::PersonalDatabase db(kRows);
  zazav::CSQLControlType types;
  const struct {
    const char* className;
    const char* prefix;
  } cases[] = {
      {"CommandButton", "cmd"},
      {"commandbutton", "cmd"},  // letter case ignored
      {"TextBox", ""},           // not enabled
      {"Label", ""},             // Null prefix
      {"Frame", ""},             // empty prefix
      {"ListBox", "lst"},        // the first of two rows
      {"Timer", "tim"},          // the disabled row is not the answer
      {"Tab's \"Box\"", "tab"},  // quotes reach the query as a value
      {"CheckBox", ""},          // no row
      {"", ""},                  // no class
      {"x' OR '1'='1", ""},      // text, not SQL
      {"CommandButton' --", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(types.GetPrefixControl(c.className), c.prefix);
  }
}

TEST(CSQLControlType, FailuresReachTheCaller) {
  {
    dbtest::PersonalDatabase db("DROP TABLE ControlType;");
    zazav::CSQLControlType types;
    EXPECT_NE(dbtest::ErrorOf([&] { types.GetPrefixControl("CommandButton"); }), 0);
  }
  // No personal database open.
  EXPECT_NE(dbtest::ErrorOf([] { zazav::CSQLControlType types; }), 0);
}

}  // namespace
