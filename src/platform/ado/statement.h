#pragma once

// Compiling and binding statements on a connection. Internal to the ado layer.

#include <string>
#include <vector>

#include "platform/ado/jet_sql.h"
#include "platform/vb/variant.h"

struct sqlite3_stmt;

namespace ado {

class Connection;

// Compiles one SQLite statement; raises the provider's error. A second statement after the
// first is refused, as Jet refuses it. The caller finalizes the result.
sqlite3_stmt* Compile(const Connection& cn, const std::string& sql);

// Binds the values by position; fewer values than parameters raises Jet's missing-parameter
// error, more raises 3001.
void BindValues(const Connection& cn, sqlite3_stmt* stmt, const JetStatement& js,
                const std::vector<vb::Variant>& values);

// Finalizes on leaving scope.
struct StatementGuard {
  sqlite3_stmt* stmt = nullptr;
  ~StatementGuard();
};

}  // namespace ado
