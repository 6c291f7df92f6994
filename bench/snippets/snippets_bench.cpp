// The snippet tree store's changes on a generated tree of about 100,000 nodes, each against one
// full-table shift of the bounds (UPDATE Tree SET lft = lft + 1, rgt = rgt + 1, then -1), run in
// its own transaction through SQLite's own API on the same file. Goals: each AddNode at most
// twice the shift, each move at most three times. The ratios are printed at the end.
//
// The tree (101,111 nodes, depth 5): the root holds nine folders; each holds ten folders, which
// hold ten, which hold ten folders of ten records (11,111 nodes a top folder, 1,111 a level-2
// folder). The root's tenth child is a level-2-sized folder at the very end of the table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "ratio_reporter.h"
#include "runtime/file_system.h"
#include "snippets/snippet_db_format.h"
#include "snippets/sql_tree.h"

namespace {

void Exec(sqlite3* db, const std::string& sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", msg ? msg : "sqlite failure");
    std::exit(1);
  }
}

struct Node {
  int32_t id, lft, rgt, root;
};

// The nodes the benchmarks work on.
struct Places {
  int32_t middleTop = 0;  // the fifth top folder: the middle of the table
  int32_t siblingA = 0;   // its fifth and sixth level-2 folders, side by side
  int32_t siblingB = 0;
  int32_t lastOfMiddle = 0;  // its last level-2 folder
  int32_t middleFolder = 0;  // a level-4 folder in the middle of the table
  int32_t lastTop = 0;       // the 1,111-node folder at the end
  std::map<int32_t, Node> nodes;
  int32_t count = 0;
};

// The database: a new snippet database from the template, in this process's private work
// folder (removed when the program ends), filled with the generated tree.
struct Generated {
  std::string path;
  Places places;

  Generated() {
    path = zazav::mVBScript::SessionWorkFolder() + "/Tree.mdb";
    zazav::SnippetDatabase::WriteTemplate(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    Exec(db, "DELETE FROM Tree");
    Exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (?, ?, ?, ?, ?)", -1,
                       &st, nullptr);
    int32_t next = 1, bound = 1;
    // Writes a folder of the given depth below it (records at depth 0) and answers its ID.
    std::function<int32_t(int, int)> folderOf = [&](int depth, int top) -> int32_t {
      const int32_t id = next++;
      Node n{id, bound++, 0, 1};
      for (int c = 0; c < 10; ++c) {
        if (depth == 1) {
          const int32_t r = next++;
          places.nodes[r] = Node{r, bound, bound + 1, 0};
          bound += 2;
        } else {
          const int32_t child = folderOf(depth - 1, top);
          if (top == 5 && depth == 4) {
            if (c == 4) places.siblingA = child;
            if (c == 5) places.siblingB = child;
            if (c == 9) places.lastOfMiddle = child;
          }
        }
      }
      n.rgt = bound++;
      places.nodes[id] = n;
      return id;
    };
    const int32_t root = next++;
    const int32_t rootLft = bound++;
    for (int top = 1; top <= 9; ++top) {
      const int32_t f = folderOf(4, top);
      if (top == 5) places.middleTop = f;
    }
    places.lastTop = folderOf(3, 0);
    places.nodes[root] = Node{root, rootLft, bound++, 1};
    // The level-4 folder holding the middle bound.
    const int32_t middle = bound / 2;
    int32_t best = 0;
    for (const auto& [id, n] : places.nodes)
      if (n.root == 1 && n.rgt - n.lft == 21 && n.lft <= middle && n.rgt >= middle) best = id;
    places.middleFolder = best;
    for (const auto& [id, n] : places.nodes) {
      sqlite3_bind_int(st, 1, id);
      const std::string name = (n.root ? "Folder " : "Record ") + std::to_string(id);
      sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 3, n.lft);
      sqlite3_bind_int(st, 4, n.rgt);
      sqlite3_bind_int(st, 5, n.root);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Exec(db, "COMMIT");
    sqlite3_close(db);
    places.count = static_cast<int32_t>(places.nodes.size());
  }
};

Generated& Data() {
  static Generated g;
  return g;
}

// The store on the file, as a snippet dialog opens it.
struct Store {
  std::shared_ptr<ado::Connection> cn = std::make_shared<ado::Connection>();
  zazav::CSQLTree tree;
  Store() {
    cn->Provider("Microsoft.Jet.OLEDB.4.0");
    cn->Properties("Data Source").Value(vb::Variant(Data().path));
    cn->CursorLocation(ado::adUseClient);
    cn->Open();
    tree.Connection(cn);
    tree.TableName("Tree");
  }
};

// A second, raw connection on the same file: the yardstick, and the undoing of a move that no
// other move undoes (outside the timing).
struct Raw {
  sqlite3* db = nullptr;
  Raw() {
    sqlite3_open_v2(Data().path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  ~Raw() { sqlite3_close_v2(db); }
  int32_t Scalar(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    const int32_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
  }
  Node Bounds(int32_t id) {
    return Node{id, Scalar("SELECT lft FROM Tree WHERE ID = " + std::to_string(id)),
                Scalar("SELECT rgt FROM Tree WHERE ID = " + std::to_string(id)), 1};
  }
  // The two neighbouring blocks [first, mid] and (mid, last] change places.
  void Swap(int32_t first, int32_t mid, int32_t last) {
    const std::string up = std::to_string(last - mid), down = std::to_string(first - mid - 1);
    const std::string a = std::to_string(first), m = std::to_string(mid), z = std::to_string(last);
    auto moved = [&](const char* col) {
      return std::string(col) + " = " + col + " + CASE WHEN " + col + " BETWEEN " + a + " AND " +
             m + " THEN " + up + " WHEN " + col + " BETWEEN " + a + " AND " + z + " THEN " + down +
             " ELSE 0 END";
    };
    Exec(db, "BEGIN; UPDATE Tree SET " + moved("lft") + ", " + moved("rgt") + " WHERE lft <= " + z +
                 " AND rgt >= " + a + "; COMMIT");
  }
};

// The yardstick: every row's bounds shifted by one, in a transaction of its own.
void BM_FullTableShift(benchmark::State& state) {
  Raw raw;
  int sign = 1;
  for (auto _ : state) {
    Exec(raw.db, sign > 0 ? "BEGIN; UPDATE Tree SET lft = lft + 1, rgt = rgt + 1; COMMIT"
                          : "BEGIN; UPDATE Tree SET lft = lft - 1, rgt = rgt - 1; COMMIT");
    sign = -sign;
  }
  if (sign < 0) Exec(raw.db, "UPDATE Tree SET lft = lft - 1, rgt = rgt - 1");
}

void Check(benchmark::State& state, bool ok, const char* what) {
  if (!ok) state.SkipWithError(what);
}

// AddNode (timed), then DeleteNode of the new node (not timed).
void AddAndTakeBack(benchmark::State& state, int32_t parent, int32_t kind) {
  Store store;
  for (auto _ : state) {
    const int32_t id = store.tree.AddNode("New", parent, 0, 0, kind);
    state.PauseTiming();
    Check(state, id > 0 && store.tree.DeleteNode(id), "AddNode");
    state.ResumeTiming();
  }
}

void BM_AddFolderAsTheRootsFirstChild(benchmark::State& state) {
  AddAndTakeBack(state, 1, 1);
}

void BM_AddRecordInTheMiddle(benchmark::State& state) {
  AddAndTakeBack(state, Data().places.middleFolder, 0);
}

using Move = void (zazav::CSQLTree::*)(int32_t, int32_t);

// Moves the folder (timed), checks that it went where it should (its new lft, or anywhere when
// 0), and puts it back with undo(store, raw, home bounds) (not timed).
template <class Undo>
void MoveAndTakeBack(benchmark::State& state, int32_t id, Move move, int32_t lands, Undo&& undo) {
  Store store;
  Raw raw;
  const Node home = raw.Bounds(id);
  for (auto _ : state) {
    (store.tree.*move)(id, 1);
    state.PauseTiming();
    const int32_t now = raw.Bounds(id).lft;
    Check(state, lands ? now == lands : now != home.lft, "the move did not happen");
    undo(store, raw, home);
    state.ResumeTiming();
  }
}

// MoveUpNode and MoveDownNode of two sibling level-2 folders; the other move takes it back.
void BM_MoveUpNode(benchmark::State& state) {
  MoveAndTakeBack(state, Data().places.siblingB, &zazav::CSQLTree::MoveUpNode, 0,
                  [](Store& s, Raw&, const Node& n) { s.tree.MoveDownNode(n.id, 1); });
}

void BM_MoveDownNode(benchmark::State& state) {
  MoveAndTakeBack(state, Data().places.siblingA, &zazav::CSQLTree::MoveDownNode, 0,
                  [](Store& s, Raw&, const Node& n) { s.tree.MoveUpNode(n.id, 1); });
}

// MoveLeftNode: the middle top folder's last level-2 folder becomes the root's first child,
// across half the table; put back by the opposite exchange.
void BM_MoveLeftNode(benchmark::State& state) {
  MoveAndTakeBack(state, Data().places.lastOfMiddle, &zazav::CSQLTree::MoveLeftNode, 2,
                  [](Store&, Raw& raw, const Node& n) { raw.Swap(2, n.rgt - n.lft + 2, n.rgt); });
}

// MoveRightNode: the 1,111-node folder at the end becomes the first child of the first top
// folder, across the whole table; put back by the opposite exchange.
void BM_MoveRightNode(benchmark::State& state) {
  MoveAndTakeBack(state, Data().places.lastTop, &zazav::CSQLTree::MoveRightNode, 3,
                  [](Store&, Raw& raw, const Node& n) { raw.Swap(3, n.rgt - n.lft + 3, n.rgt); });
}

// Keeps each benchmark's median and prints every change as a ratio to the yardstick.

}  // namespace

BENCHMARK(BM_FullTableShift)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_AddFolderAsTheRootsFirstChild)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_AddRecordInTheMiddle)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_MoveUpNode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MoveDownNode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MoveLeftNode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MoveRightNode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Data();
  bench::RatioReporter reporter("BM_FullTableShift", "one full-table shift",
                                {{"BM_AddFolderAsTheRootsFirstChild", 2},
                                 {"BM_AddRecordInTheMiddle", 2},
                                 {"BM_MoveUpNode", 3},
                                 {"BM_MoveDownNode", 3},
                                 {"BM_MoveLeftNode", 3},
                                 {"BM_MoveRightNode", 3}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
