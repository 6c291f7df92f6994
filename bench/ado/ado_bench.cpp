// Reading a List-like table of 100,000 rows through the Recordset, against the same query
// through SQLite's own API. The goal: the Recordset under twice SQLite's own time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

namespace {

constexpr int kRows = 100000;
const char* kQuery =
    "SELECT Id, Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes FROM List";

std::string SourceFile(const char* relative) {
  const char* dir = std::getenv("ZAZAV_SOURCE_DIR");
  std::ifstream in(std::string(dir ? dir : ZAZAV_SOURCE_DIR_DEFAULT) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The database, made once: the snippet schema and rows shaped like stored snippets.
const std::string& Database() {
  static const std::string path = [] {
    const auto p = std::filesystem::temp_directory_path() / "zazav_ado_bench.mdb";
    std::filesystem::remove(p);
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, SourceFile("src/resources/sql/snippet_schema.sql").c_str(), nullptr, nullptr,
                 nullptr);
    // The relation is not the subject here; the rows need no Tree rows.
    sqlite3_exec(db, "PRAGMA foreign_keys = OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO List (Id, Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, "
                       "TextUserNotes) VALUES (?, ?, ?, ?, NULL, ?, ?, ?)",
                       -1, &st, nullptr);
    const std::string text(220, 'c'), title(60, 't'), body(320, 'b'), notes(40, 'n');
    for (int i = 1; i <= kRows; ++i) {
      const std::string name = "mModule" + std::to_string(i);
      sqlite3_bind_int(st, 1, i);
      sqlite3_bind_text(st, 2, text.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, title.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 4, body.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 5, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 6, "BAS", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 7, notes.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return p.string();
  }();
  return path;
}

// SQLite's own API: every value of every row copied out, as a reader that keeps them would.
void BM_SqliteOwnApi(benchmark::State& state) {
  sqlite3* db = nullptr;
  // Opened as the layer opens its files: no mutex, since one thread uses the connection.
  sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  std::string cells[8];
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
    int64_t rows = 0, bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      bytes += sqlite3_column_int(st, 0);
      for (int c = 1; c < 8; ++c) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        cells[c].assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
        bytes += static_cast<int64_t>(cells[c].size());
      }
      ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
    if (rows != kRows) state.SkipWithError("row count");
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}

std::shared_ptr<ado::Connection> Open() {
  auto cn = std::make_shared<ado::Connection>();
  cn->Provider("Microsoft.Jet.OLEDB.4.0");
  cn->Properties("Data Source").Value(vb::Variant(Database()));
  cn->CursorLocation(ado::adUseClient);
  cn->Open();
  return cn;
}

// The Recordset as the add-in reads a table: a static cursor, fields by name, row by row.
void BM_RecordsetByName(benchmark::State& state) {
  auto cn = Open();
  const char* names[] = {"Id",      "Text",    "TitleObj", "TextObj",
                         "CompObj", "NameObj", "ClassObj", "TextUserNotes"};
  for (auto _ : state) {
    ado::Recordset rs;
    rs.Open(kQuery, cn, ado::adOpenStatic, ado::adLockOptimistic);
    int64_t rows = 0, bytes = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      bytes += rs.Fields(names[0]).Value().GetLong();
      for (int c = 1; c < 8; ++c) {
        const vb::Variant& v = rs.Fields(names[c]).Value();
        if (v.IsString()) bytes += static_cast<int64_t>(v.GetString().size());
      }
      ++rows;
    }
    benchmark::DoNotOptimize(bytes);
    if (rows != kRows || rs.RecordCount() != kRows) state.SkipWithError("row count");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The same with the fields taken once and read by position.
void BM_RecordsetByField(benchmark::State& state) {
  auto cn = Open();
  for (auto _ : state) {
    ado::Recordset rs;
    rs.Open(kQuery, cn, ado::adOpenStatic, ado::adLockReadOnly);
    ado::Field* fields[8];
    for (int c = 0; c < 8; ++c)
      fields[c] = &rs.Fields(c);
    int64_t rows = 0, bytes = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      bytes += fields[0]->Value().GetLong();
      for (int c = 1; c < 8; ++c) {
        const vb::Variant& v = fields[c]->Value();
        if (v.IsString()) bytes += static_cast<int64_t>(v.GetString().size());
      }
      ++rows;
    }
    benchmark::DoNotOptimize(bytes);
    if (rows != kRows) state.SkipWithError("row count");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_SqliteOwnApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsetByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsetByField)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
