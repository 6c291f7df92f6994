#pragma once

// Test databases for the classes that own the add-in's tables: files made from the schema
// scripts of src/resources with SQLite directly, and the global connection collection set up
// around them. Header-only, so that the errhandler and snippets tests can share it.

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/connection_mdb.h"
#include "platform/vb/error.h"
#include "test_support.h"

namespace dbtest {

// The VB error number f raises (0 when none), with its description.
inline int32_t ErrorOf(const std::function<void()>& f, std::string* text = nullptr) {
  const vb::VbError e = zazav::test::RaisedError(f);
  if (text && e.Number() != 0) *text = e.Description();
  return e.Number();
}

inline void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open " + path);
  char* msg = nullptr;
  const int rc =
      sqlite3_exec(db, ("PRAGMA foreign_keys = ON;" + sql).c_str(), nullptr, nullptr, &msg);
  const std::string why = msg ? msg : "";
  sqlite3_free(msg);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("sql: " + why);
}

inline std::string RawScalar(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

inline std::string SchemaScript(const char* name) {
  return zazav::test::ReadFileBytes(zazav::test::SourceDir() / "src" / "resources" / "sql" / name);
}

// A file with every table of the add-in and the given rows.
inline std::string MakeDatabase(const std::filesystem::path& dir, const std::string& extraSql = "",
                                const std::string& fileName = "Personal.MDB") {
  const std::string path = (dir / fileName).string();
  std::filesystem::remove(path);
  RawExec(path,
          SchemaScript("snippet_schema.sql") + SchemaScript("personal_schema.sql") + extraSql);
  return path;
}

// gConnectionMDBs holding the personal database opened on path; released at the end.
class PersonalDatabase {
 public:
  explicit PersonalDatabase(const std::string& extraSql = "")
      : path_(MakeDatabase(dir_.path(), extraSql)) {
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    auto item = std::make_shared<zazav::cConnectionMDB>();
    item->NameConnect(zazav::cConnectionMDB::kPersonal);
    item->FileName(path_);
    if (!item->OpenConnection()) throw std::runtime_error("personal database did not open");
    zazav::gConnectionMDBs->Add(item, zazav::cConnectionMDB::kPersonal);
  }
  ~PersonalDatabase() { zazav::gConnectionMDBs.reset(); }
  const std::string& path() const { return path_; }
  std::string Scalar(const std::string& sql) const { return RawScalar(path_, sql); }

 private:
  zazav::test::TempDir dir_;
  std::string path_;
};

}  // namespace dbtest
