// Opening the Settings dialog on a personal database with 10,000 rows in each of MemberType and
// ControlType, both grids filled, against reading the same rows through SQLite's own API.
// Goal: the dialog's opening at most 5 times the plain read.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <QCoreApplication>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench_folder.h"
#include "common/connection_mdb.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/person.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "settings/frm_settings.h"

namespace {

// Each of MemberType and ControlType gets this many rows, and each grid must then show kRows + 1
// rows, one more than the data.
constexpr int kRows = 10000;
// The yardstick runs these two queries, each ordered by Name, to read the rows the dialog's grids
// show.
const char* const kQueries[] = {"SELECT * FROM MemberType ORDER BY MemberType.Name",
                                "SELECT * FROM ControlType ORDER BY ControlType.Name"};

// Reads a file below the source tree, which ZAZAV_SOURCE_DIR can point elsewhere; a file that
// cannot be opened gives an empty string.
std::string SourceFile(const char* relative) {
  const char* dir = std::getenv("ZAZAV_SOURCE_DIR");
  std::ifstream in(std::string(dir ? dir : ZAZAV_SOURCE_DIR_DEFAULT) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Built once: the file is written and closed before the connection is opened on it, and the
// globals the dialog reads are set up after that.
struct Fixture {
  bench::PrivateFolder folder{"zazav-settings-bench"};
  std::string path;

  Fixture() {
    // The registry hives go into the private folder too.
    ::setenv("ZAZAV_HOME", folder.path.c_str(), 1);
    path = (folder.path / "Personal.MDB").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, SourceFile("src/resources/sql/personal_schema.sql").c_str(), nullptr, nullptr,
                 nullptr);
    // One transaction for all 20,000 inserts, so they commit together instead of one at a time.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* member = nullptr;
    sqlite3_stmt* control = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MemberType (Name, Prefix) VALUES (?, ?)", -1, &member,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO ControlType (Name, Prefix, Enable, Description) "
                       "VALUES (?, ?, 1, ?)",
                       -1, &control, nullptr);
    for (int i = 0; i < kRows; ++i) {
      const std::string n = std::to_string(i);
      const std::string type = "Type" + n, prefix = "t" + n, cls = "Control" + n;
      // SQLITE_TRANSIENT makes SQLite copy the text, since these strings end with the loop pass.
      sqlite3_bind_text(member, 1, type.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(member, 2, prefix.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(member);
      // Reset lets the same prepared statement run again for the next row, and each bind replaces
      // the last one.
      sqlite3_reset(member);
      const std::string description = "The control class number " + n;
      sqlite3_bind_text(control, 1, cls.c_str(), -1, SQLITE_TRANSIENT);
      // Row i of both tables shares the prefix "t" followed by i.
      sqlite3_bind_text(control, 2, prefix.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(control, 3, description.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(control);
      sqlite3_reset(control);
    }
    sqlite3_finalize(member);
    sqlite3_finalize(control);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    forms::EnsureApp();
    vb::SetPerson(std::make_shared<forms::ScriptedFormsPerson>());
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(2, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    zazav::gAppSettings = std::make_shared<zazav::CAppSettings>();
    zazav::gAppSettings->Init("RurivUR", "ZazavUV6");
    // The dialog finds the database through this list, with the file registered under kPersonal.
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    auto item = std::make_shared<zazav::cConnectionMDB>();
    item->NameConnect(zazav::cConnectionMDB::kPersonal);
    item->FileName(path);
    item->OpenConnection();
    zazav::gConnectionMDBs->Add(item, zazav::cConnectionMDB::kPersonal);
  }
};

// A function-local static, so both benchmarks share one fixture and only the first call builds it,
// outside any timing.
Fixture& Data() {
  static Fixture f;
  return f;
}

// Every column is read as text and copied into a string, so the plain read pays the copying that
// filled grids also pay.
void BM_SqliteRead10000x2(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3* db = nullptr;
  sqlite3_open(f.path.c_str(), &db);
  for (auto _ : state) {
    size_t cells = 0;
    for (const char* query : kQueries) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, query, -1, &st, nullptr);
      while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
          const auto* text = sqlite3_column_text(st, c);
          // A NULL cell counts as an empty string.
          std::string cell = text ? reinterpret_cast<const char*>(text) : "";
          cells += cell.size();
          benchmark::DoNotOptimize(cell);
        }
      }
      sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(cells);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteRead10000x2)->Unit(benchmark::kMillisecond);

void BM_OpenSettings10000x2(benchmark::State& state) {
  // Called before the loop so that building the fixture is never timed.
  Data();
  for (auto _ : state) {
    auto dialog = std::make_unique<zazav::frmSettings>();
    dialog->Load();
    // The grids and lists build their widgets' rows from the posted updates.
    QCoreApplication::processEvents();
    // Only creating the dialog, Load and the event processing are timed; the check and the
    // teardown are not.
    state.PauseTiming();
    if (dialog->fgTable.Rows() != kRows + 1 || dialog->fgTableControl.Rows() != kRows + 1)
      state.SkipWithError("the grids were not filled");
    // Unload runs before the dialog is destroyed, and both stay inside the paused part.
    dialog->Unload();
    dialog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSettings10000x2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
