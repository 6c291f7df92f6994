#include "platform/ado/jet_sql.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* jet;
  const char* sqlite;
  std::vector<std::string> params;
};

TEST(JetSql, TranslatesTheDialectDifferences) {
  const Case cases[] = {
      // DELETE with a column list.
      {"DELETE ErrorHandlerScheme.NameError From ErrorHandlerScheme WHERE "
       "(ErrorHandlerScheme.NameError=@NameError)",
       "DELETE From ErrorHandlerScheme WHERE (ErrorHandlerScheme.NameError=?1)",
       {"@NameError"}},
      {"DELETE * FROM List WHERE Id = 3", "DELETE FROM List WHERE Id = 3", {}},
      {"DELETE FROM Tree WHERE lft BETWEEN @Lft AND @Rgt",
       "DELETE FROM Tree WHERE lft BETWEEN ?1 AND ?2",
       {"@Lft", "@Rgt"}},
      // UPDATE with a qualified column to set; qualifiers elsewhere stay.
      {"UPDATE ErrorHandlerScheme SET ErrorHandlerScheme.NameError = @NameError WHERE "
       "(ErrorHandlerScheme.NameError=@NameErrorWhere)",
       "UPDATE ErrorHandlerScheme SET NameError = ?1 WHERE (ErrorHandlerScheme.NameError=?2)",
       {"@NameError", "@NameErrorWhere"}},
      {"UPDATE [Tree] SET [Tree].[lft] = Tree.lft + 1",
       "UPDATE [Tree] SET [lft] = Tree.lft + 1",
       {}},
      // A repeated name is one parameter, and names compare without case.
      {"UPDATE Tree SET lft = lft + @Con , rgt= rgt + @Con WHERE ( lft Between @Start And @End )",
       "UPDATE Tree SET lft = lft + ?1 , rgt= rgt + ?1 WHERE ( lft Between ?2 And ?3 )",
       {"@Con", "@Start", "@End"}},
      {"SELECT * FROM Tree WHERE ID = @id OR ID = @ID",
       "SELECT * FROM Tree WHERE ID = ?1 OR ID = ?1",
       {"@id"}},
      // Bare ? marks are positional, one each.
      {"SELECT * FROM t WHERE a = ? AND b = ?",
       "SELECT * FROM t WHERE a = ?1 AND b = ?2",
       {"", ""}},
      // Nothing inside literals or brackets is a parameter; double quotes are text in Jet.
      {"SELECT '@x', [@y] FROM t WHERE n = \"it's\"",
       "SELECT '@x', [@y] FROM t WHERE n = 'it''s'",
       {}},
      {"SELECT 'a''@b' FROM t", "SELECT 'a''@b' FROM t", {}},
      // Jet's Yes/No literals where a value stands; a name that is Yes or No elsewhere stays.
      {"SELECT Name, Prefix FROM ControlType WHERE Name = @Name AND Enable = Yes",
       "SELECT Name, Prefix FROM ControlType WHERE Name = ?1 AND Enable = TRUE",
       {"@Name"}},
      {"INSERT INTO t (a, b) VALUES (No, 'Yes')", "INSERT INTO t (a, b) VALUES (FALSE, 'Yes')", {}},
      {"SELECT No FROM t", "SELECT No FROM t", {}},
      // The autonumber of the last insert.
      {"SELECT @@IDENTITY", "SELECT last_insert_rowid()", {}},
      {"SELECT @@identity AS NewID, @Id", "SELECT last_insert_rowid() AS NewID, ?1", {"@Id"}},
      // Ordinary statements pass unchanged.
      {"SELECT K2.ID, K2.Name FROM Tree AS K1, Tree AS K2 WHERE (((P1.lft) Between [P2].[lft] And "
       "[P2].[rgt]))",
       "SELECT K2.ID, K2.Name FROM Tree AS K1, Tree AS K2 WHERE (((P1.lft) Between [P2].[lft] And "
       "[P2].[rgt]))",
       {}},
  };
  for (const Case& c : cases) {
    ado::JetStatement js = ado::TranslateJetSql(c.jet);
    EXPECT_EQ(js.sql, c.sqlite) << c.jet;
    EXPECT_EQ(js.parameters, c.params) << c.jet;
  }
}

}  // namespace
