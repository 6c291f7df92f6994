/*
 * Builds test databases with SQLite directly from the add-in's schema scripts, opens them through
 * the ado layer with the Jet provider, and reports the VB error a callable raises. RawExec and
 * RawScalar each open and close their own handle, so a test can prepare or inspect a file beside a
 * layer connection without sharing that connection's state.
 */
#include "ado_fixture.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/vb/error.h"
#include "test_support.h"

namespace adotest {

void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open " + path);
  char* msg = nullptr;
  // SQLite keeps foreign key enforcement per handle and leaves it off, so it is switched on in the
  // same script run.
  int rc = sqlite3_exec(db, ("PRAGMA foreign_keys = ON;" + sql).c_str(), nullptr, nullptr, &msg);
  // The message is copied before sqlite3_free releases it; the runtime_error thrown below carries
  // it.
  std::string why = msg ? msg : "";
  sqlite3_free(msg);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("sql: " + why);
}

// The result is the empty string alike when preparing fails, when no row comes back or when the
// first column is NULL.
std::string RawScalar(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    if (t) out = reinterpret_cast<const char*>(t);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

std::string MakeDatabase(const std::filesystem::path& dir, const std::string& extraSql,
                         const std::string& fileName) {
  const auto res = zazav::test::SourceDir() / "src" / "resources" / "sql";
  const std::string path = (dir / fileName).string();
  // Any earlier file of that name is removed first, so the snippet schema, the personal schema and
  // extraSql run in that order, as one script, on a fresh file.
  std::filesystem::remove(path);
  RawExec(path, zazav::test::ReadFileBytes(res / "snippet_schema.sql") +
                    zazav::test::ReadFileBytes(res / "personal_schema.sql") + extraSql);
  return path;
}

std::shared_ptr<ado::Connection> OpenJet(const std::string& path) {
  auto cn = std::make_shared<ado::Connection>();
  cn->Provider("Microsoft.Jet.OLEDB.4.0");
  cn->Properties("Data Source").Value(vb::Variant(path));
  cn->CursorLocation(ado::adUseClient);
  cn->Open("", "", "", -1);
  return cn;
}

std::shared_ptr<ado::Recordset> OpenStatic(const std::shared_ptr<ado::Connection>& cn,
                                           const std::string& sql) {
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(sql, cn, ado::adOpenStatic, ado::adLockOptimistic, -1);
  return rs;
}

// description is written only when an error number other than 0 came back, so otherwise it keeps
// its earlier text.
int32_t ErrorOf(const std::function<void()>& f, std::string* description) {
  const vb::VbError e = zazav::test::RaisedError(f);
  if (description && e.Number() != 0) *description = e.Description();
  return e.Number();
}

}  // namespace adotest
