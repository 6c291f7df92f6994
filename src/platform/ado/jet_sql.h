#pragma once

#include <string>
#include <vector>

namespace ado {

// A Jet statement as SQLite runs it. This is the one place where the two dialects meet:
// - named parameters (@Name) become numbered ones; a name is one parameter however often it
//   occurs, names compare without case, and a bare ? is a parameter of its own;
// - "DELETE col FROM t" loses its column list;
// - "UPDATE t SET t.col = ..." loses the qualifier before the assigned column;
// - "text" in double quotes is a text literal, as Jet reads it;
// - @@IDENTITY, the autonumber of the connection's last insert, is last_insert_rowid();
// - the literals Yes and No, where a value stands, are TRUE and FALSE. Yes/No columns hold 1 and
//   0, so "= True", "= Yes" and "<> 0" find the set ones (Jet's own -1 does not).
// Bracketed names, single-quoted literals and everything else pass unchanged.
struct JetStatement {
  std::string sql;
  // The parameters in the order of their first occurrence: the name with its @, or "" for ?.
  std::vector<std::string> parameters;
};

JetStatement TranslateJetSql(const std::string& jet);

}  // namespace ado
