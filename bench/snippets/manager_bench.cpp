// The Snippet Manager's full reload (RunLoadTree) of one database of 20,000 nodes, depth 6, into
// its outline grid, against a plain SELECT ID, Name, lft, rgt, Root FROM Tree ORDER BY lft of the
// same rows through SQLite's own API. Goal: the reload at most 10 times the plain read. The ratio
// is printed at the end.
//
// The tree: the root holds 5 folders, each 4 folders, each 4, each 4, each 4 folders (1,705
// folders, 1,280 of them at level 5) that share 18,295 records (14 or 15 each, at level 6); half
// of the records hold a stored module.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench_folder.h"
#include "common/connection_mdb.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/person.h"
#include "platform/vbide/vbide.h"
#include "ratio_reporter.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "snippets/frm_fragment_builder.h"
#include "snippets/snippet_db_format.h"

namespace {

constexpr int32_t kNodes = 20000;
constexpr const char* kQuery = "SELECT ID, Name, lft, rgt, Root FROM Tree ORDER BY lft";

void Exec(sqlite3* db, const std::string& sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", msg ? msg : "sqlite failure");
    std::exit(1);
  }
}

struct Fixture {
  bench::PrivateFolder folder{"zazav-manager-bench"};
  std::string path;
  std::unique_ptr<zazav::frmFragmentBuilder> form;

  Fixture() {
    ::setenv("ZAZAV_HOME", folder.path.c_str(), 1);  // the registry hives stay private
    path = (folder.path / "Nerlix.MDB").string();
    zazav::SnippetDatabase::WriteTemplate(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    Exec(db, "DELETE FROM Tree; BEGIN");
    sqlite3_stmt* node = nullptr;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (?, ?, ?, ?, ?)", -1,
                       &node, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO List (Id, NameObj, ClassObj) VALUES (?, ?, 'BAS')", -1,
                       &list, nullptr);
    int32_t next = 1, bound = 1, records = 0;
    const int32_t folders = 1 + 5 + 20 + 80 + 320 + 1280;
    const int32_t recordsTotal = kNodes - (folders - 1);  // the root is no node of the grid
    const auto put = [&](int32_t id, const std::string& name, int32_t lft, int32_t rgt,
                         int32_t root) {
      sqlite3_bind_int(node, 1, id);
      sqlite3_bind_text(node, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(node, 3, lft);
      sqlite3_bind_int(node, 4, rgt);
      sqlite3_bind_int(node, 5, root);
      sqlite3_step(node);
      sqlite3_reset(node);
    };
    int32_t leafFolders = 0;
    std::function<void(int)> folderOf = [&](int depth) {
      const int32_t id = next++, lft = bound++;
      if (depth == 5) {
        // The deepest folders share the records out evenly.
        const int32_t n = recordsTotal / 1280 + (leafFolders < recordsTotal % 1280 ? 1 : 0);
        ++leafFolders;
        for (int32_t r = 0; r < n; ++r) {
          const int32_t rid = next++;
          put(rid, "Record " + std::to_string(rid), bound, bound + 1, 0);
          if (rid % 2 == 0) {  // half of them hold a stored module
            sqlite3_bind_int(list, 1, rid);
            const std::string name = "mModule" + std::to_string(rid);
            sqlite3_bind_text(list, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(list);
            sqlite3_reset(list);
          }
          bound += 2;
          ++records;
        }
      } else {
        for (int c = 0; c < (depth == 0 ? 5 : 4); ++c)
          folderOf(depth + 1);
      }
      put(id, id == 1 ? "root" : "Folder " + std::to_string(id), lft, bound++, 1);
    };
    folderOf(0);
    sqlite3_finalize(node);
    sqlite3_finalize(list);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    if (next - 2 != kNodes) {
      std::fprintf(stderr, "generated %d nodes\n", next - 2);
      std::exit(1);
    }

    forms::EnsureApp();
    vb::SetPerson(std::make_shared<forms::ScriptedFormsPerson>());
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(2, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    zazav::gAppSettings = std::make_shared<zazav::CAppSettings>();
    zazav::gAppSettings->Init("RurivUR", "ZazavUV6");
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    auto item = std::make_shared<zazav::cConnectionMDB>();
    item->NameConnect(zazav::cConnectionMDB::kMain);
    item->FileName(path);
    item->OpenConnection();
    zazav::gConnectionMDBs->Add(item, zazav::cConnectionMDB::kMain);
    form = std::make_unique<zazav::frmFragmentBuilder>();
    form->VBInstance = vbide::VBE::Create();  // as the add-in opens it: an IDE behind it
    form->Load();
  }
};

Fixture& Data() {
  static Fixture f;
  return f;
}

void BM_SqliteSelectTree(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(Data().path.c_str(), &db);
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
    int64_t sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(st, 1);
      std::string name = text ? reinterpret_cast<const char*>(text) : "";
      sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 2) + sqlite3_column_int(st, 3) +
             sqlite3_column_int(st, 4) + static_cast<int64_t>(name.size());
      benchmark::DoNotOptimize(name);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
}

void BM_RunLoadTree(benchmark::State& state) {
  zazav::frmFragmentBuilder& f = *Data().form;
  for (auto _ : state) {
    f.RunLoadTree("", 0);
    if (f.fgTree.Rows() != kNodes + 1) {
      state.SkipWithError("the grid was not filled");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_SqliteSelectTree)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RunLoadTree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  Data();
  bench::RatioReporter reporter("BM_SqliteSelectTree",
                                "a plain SELECT of the same 20,000 nodes through SQLite",
                                {{"BM_RunLoadTree", 10}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
