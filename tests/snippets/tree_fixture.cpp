/*
 * Test helpers for the nested-set snippet tree: they read and write a snippet database's Tree and
 * List tables through raw SQLite, check the nested-set invariants, and keep an in-memory TreeModel
 * whose numbering can be stored and compared. Strings go into the database as UTF-8 and come back
 * as ANSI, with Null kept apart from empty. TreeDb makes a database from the template, runs setup
 * SQL on it and opens a CSQLTree over it. CheckedTree wraps each tree operation so the invariants
 * are checked once it returns. TreeModel mirrors the operations on a parent-and-children map and
 * numbers lft and rgt by a depth-first walk.
 */
#include "tree_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/vb/ansi.h"
#include "snippets/snippet_db_format.h"

namespace treetest {
namespace {

// A raw SQLite connection to a file, closed on leaving scope.
class Raw {
 public:
  // Opening read-write without the create flag makes a missing file an error instead of a new
  // empty database. Foreign keys are switched on per connection, since SQLite leaves them off by
  // default.
  explicit Raw(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("open " + path);
    sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  }
  ~Raw() { sqlite3_close_v2(db_); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  // The error text is copied before sqlite3_free releases it, and a failure throws with that text
  // and the SQL. Several statements separated by semicolons run in one call.
  void Exec(const std::string& sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    const std::string why = msg ? msg : "";
    sqlite3_free(msg);
    if (rc != SQLITE_OK) throw std::runtime_error("sql: " + why + " in " + sql);
  }
  // Runs a statement, binding the values (nullopt binds Null), and calls row() per row.
  void Query(const std::string& sql, const std::vector<std::optional<std::string>>& values,
             const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db_) + " in " + sql);
    // Values bind to parameters 1 upward in order, and SQLITE_TRANSIENT has SQLite keep its own
    // copy of each.
    for (size_t i = 0; i < values.size(); ++i) {
      if (values[i])
        sqlite3_bind_text(st, static_cast<int>(i + 1), values[i]->data(),
                          static_cast<int>(values[i]->size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(st, static_cast<int>(i + 1));
    }
    // Stepping stops at the first result other than SQLITE_ROW. The statement is finalized before
    // the check so it is freed on error too, and anything but SQLITE_DONE throws. A null row
    // callback runs the statement for its effect only.
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      if (row) row(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
};

// The blob pointer is null for a zero-length or Null value, so the empty literal stands in. The
// byte count, read after the blob, sets the length and keeps embedded NULs.
std::string Bytes(sqlite3_stmt* st, int i) {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
  return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
}

// Null stays nullopt; any other value is read as UTF-8 bytes and converted to ANSI.
std::optional<std::string> Ansi(sqlite3_stmt* st, int i) {
  if (sqlite3_column_type(st, i) == SQLITE_NULL) return std::nullopt;
  return vb::Utf8ToAnsi(Bytes(st, i));
}

// The reverse of Ansi: nullopt stays Null for binding, and text goes in as UTF-8.
std::optional<std::string> Db(const std::optional<std::string>& ansi) {
  if (!ansi) return std::nullopt;
  return vb::AnsiToUtf8(*ansi);
}

// Counts characters as they would be in UTF-8: each byte that is not a 10xxxxxx continuation byte
// starts one, so a character taking two UTF-8 bytes adds 1.
size_t Characters(const std::string& ansi) {
  size_t n = 0;
  for (unsigned char c : vb::AnsiToUtf8(ansi))
    n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// The root R spans 1 to 14 and holds folders A (2 to 7) and B (8 to 11) and the record r1 (12 to
// 13). A holds records a1 and a2, and B holds b1. Seven nodes give bounds 1 to 14. The root is
// updated, not inserted, so ID 1 must already exist.
const char* const kExampleTree =
    "UPDATE Tree SET Name = 'R', rgt = 14 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'A', 2, 7, 1), (3, 'B', 8, 11, 1),"
    "(4, 'r1', 12, 13, 0), (5, 'a1', 3, 4, 0), (6, 'a2', 5, 6, 0), (7, 'b1', 9, 10, 0);";

// The temporary Raw closes the file before returning, so the next connection opens a file no
// longer held by this one.
void Exec(const std::string& path, const std::string& sql) {
  Raw(path).Exec(sql);
}

// Rows come ordered by ID, and a Null name reads as the text <Null> so it stays distinct from an
// empty name.
std::vector<Row> TreeRows(const std::string& path) {
  std::vector<Row> rows;
  Raw(path).Query("SELECT ID, Name, lft, rgt, Root FROM Tree ORDER BY ID", {},
                  [&](sqlite3_stmt* st) {
                    rows.push_back({sqlite3_column_int(st, 0), Ansi(st, 1).value_or("<Null>"),
                                    sqlite3_column_int(st, 2), sqlite3_column_int(st, 3),
                                    sqlite3_column_int(st, 4)});
                  });
  return rows;
}

std::map<int32_t, Content> ListRows(const std::string& path) {
  std::map<int32_t, Content> rows;
  Raw(path).Query(
      "SELECT Id, Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes FROM List", {},
      [&](sqlite3_stmt* st) {
        Content c;
        // Columns 1 to 7 fill Content in select order, Text first and TextUserNotes last; column
        // 0, the id, is the map key.
        for (int i = 0; i < 7; ++i)
          c[static_cast<size_t>(i)] = Ansi(st, i + 1);
        rows[sqlite3_column_int(st, 0)] = c;
      });
  return rows;
}

// Dumps four tables as each value's column type and the hex of its bytes, so two snapshots are
// equal only when types and bytes match. The type is read before the bytes, because reading bytes
// may convert the value. sqlite_sequence is included so counter changes show up too.
std::string Snapshot(const std::string& path) {
  std::ostringstream out;
  Raw raw(path);
  for (const char* sql :
       {"SELECT * FROM Tree ORDER BY ID", "SELECT * FROM List ORDER BY Id",
        "SELECT * FROM NameMDB ORDER BY rowid", "SELECT * FROM sqlite_sequence ORDER BY name"}) {
    out << sql << "\n";
    raw.Query(sql, {}, [&](sqlite3_stmt* st) {
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        out << sqlite3_column_type(st, i) << ":";
        for (unsigned char c : Bytes(st, i))
          out << "0123456789ABCDEF"[c >> 4] << "0123456789ABCDEF"[c & 15];
        out << " ";
      }
      out << "\n";
    });
  }
  return out.str();
}

// Each broken rule adds a phrase ending in a semicolon, so an empty result means Tree and List
// pass every check.
std::string CheckInvariants(const std::string& path) {
  std::ostringstream bad;
  std::vector<Row> rows = TreeRows(path);
  const auto n = static_cast<int32_t>(rows.size());
  // 1: the bounds are 1 to 2N, each once, and lft < rgt.
  std::vector<int32_t> bounds;
  for (const Row& r : rows) {
    bounds.push_back(r.lft);
    bounds.push_back(r.rgt);
    if (r.lft >= r.rgt) bad << "node " << r.id << " has lft >= rgt; ";
  }
  std::sort(bounds.begin(), bounds.end());
  // With N nodes the sorted bounds must read 1, 2, ..., 2N, and only the first mismatch is
  // reported; for the example tree, 7 nodes give 1 to 14.
  for (int32_t i = 0; i < 2 * n; ++i)
    if (bounds[static_cast<size_t>(i)] != i + 1) {
      bad << "the bounds are not 1 to " << 2 * n << " (at " << i + 1 << "); ";
      break;
    }
  // 2: the root.
  const auto root = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.id == 1; });
  if (root == rows.end() || root->lft != 1 || root->rgt != 2 * n || root->root != 1)
    bad << "the root is not ID 1 with bounds 1 and 2N, a folder; ";
  // 3 and 5: every two ranges are nested or apart, so lft order is pre-order.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.lft < b.lft; });
  std::vector<const Row*> open;
  std::map<int32_t, int32_t> level, children;
  // Walking in lft order, ranges that end before this lft are closed, and the one left on top is
  // the parent, so a node ending past it overlaps it. The stack depth before the push is the
  // node's level, and each node adds a child to the top.
  for (const Row& r : rows) {
    while (!open.empty() && open.back()->rgt < r.lft)
      open.pop_back();
    if (!open.empty()) {
      if (r.rgt > open.back()->rgt)
        bad << "node " << r.id << " overlaps " << open.back()->id << "; ";
      ++children[open.back()->id];
    }
    level[r.id] = static_cast<int32_t>(open.size());
    open.push_back(&r);
  }
  for (const Row& r : rows) {
    // 4: a leaf has rgt = lft + 1; a subtree holds (rgt - lft + 1) / 2 nodes.
    int32_t inside = 0, holding = 0;
    // inside counts nodes whose lft falls in r's range, r included; holding counts ranges
    // containing r's lft, r's own included. For A in the example, inside is 3 (A, a1, a2), and 7 -
    // 2 + 1 = 6 = 2 × 3.
    for (const Row& o : rows) {
      inside += o.lft >= r.lft && o.lft <= r.rgt;
      holding += r.lft >= o.lft && r.lft <= o.rgt;
    }
    if ((children[r.id] == 0) != (r.rgt == r.lft + 1)) bad << "leaf " << r.id << " is wide; ";
    if (inside * 2 != r.rgt - r.lft + 1) bad << "subtree " << r.id << " has a gap; ";
    // 6: the level is the number of ranges holding the node's lft, minus one.
    if (holding - 1 != level[r.id]) bad << "level of " << r.id << " is off; ";
    // 7: folders 1, records 0, and records hold nothing.
    if (r.root != 0 && r.root != 1) bad << "node " << r.id << " is of kind " << r.root << "; ";
    if (r.root == 0 && children[r.id] != 0) bad << "record " << r.id << " has children; ";
  }
  // 8: one List row at most per node, and none without its node.
  Raw(path).Query(
      "SELECT Id, count(*), (SELECT count(*) FROM Tree WHERE ID = List.Id) FROM List "
      "GROUP BY Id",
      {}, [&](sqlite3_stmt* st) {
        // A count(*) above 1 means two List rows share an Id, and a subquery count of 0 means the
        // row has no Tree node.
        if (sqlite3_column_int(st, 1) != 1 || sqlite3_column_int(st, 2) != 1)
          bad << "List row " << sqlite3_column_int(st, 0) << " is stray; ";
      });
  return bad.str();
}

// Names with their lft and rgt in pre-order, joined by "; " with no trailing separator; the
// example tree starts R|1|14; A|2|7; a1|3|4.
std::string Bounds(const std::string& path) {
  std::vector<Row> rows = TreeRows(path);
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.lft < b.lft; });
  std::string out;
  for (const Row& r : rows)
    out += (out.empty() ? "" : "; ") + r.name + "|" + std::to_string(r.lft) + "|" +
           std::to_string(r.rgt);
  return out;
}

// --- TreeDb ---

TreeDb::TreeDb(const std::string& setupSql) : path_((dir_.path() / "Snippets.mdb").string()) {
  // Setup SQL runs through raw SQLite before the tree's connection opens, so the tree starts out
  // seeing it.
  zazav::SnippetDatabase::WriteTemplate(path_);
  if (!setupSql.empty()) Exec(path_, setupSql);
  Reopen();
}

// The tree is dropped before its connection closes, and fresh objects replace both, so a reopen
// sees what other connections wrote to the file.
void TreeDb::Reopen() {
  tree_.reset();
  if (cn_ && cn_->State() == ado::adStateOpen) cn_->Close();
  cn_ = std::make_shared<ado::Connection>();
  cn_->Provider("Microsoft.Jet.OLEDB.4.0");
  cn_->Properties("Data Source").Value(vb::Variant(path_));
  cn_->CursorLocation(ado::adUseClient);
  cn_->Open();
  tree_ = std::make_shared<zazav::CSQLTree>();
  tree_->Connection(cn_);
  tree_->TableName("Tree");
}

// --- CheckedTree ---

template <class F>
auto CheckedTree::Checked(const char* op, F&& f) -> decltype(f()) {
  // The check runs in After's destructor, so it happens both when f returns and when f leaves by
  // an exception. The result of f, void included, passes through unchanged.
  struct After {
    const char* op;
    const std::string& path;
    ~After() { EXPECT_EQ(CheckInvariants(path), "") << "after " << op; }
  } after{op, path_};
  return f();
}

int32_t CheckedTree::AddNode(const std::string& name, int32_t parent, int32_t before, int32_t after,
                             int32_t kind) {
  return Checked("AddNode", [&] { return t_.AddNode(name, parent, before, after, kind); });
}
bool CheckedTree::DeleteNode(int32_t id) {
  return Checked("DeleteNode", [&] { return t_.DeleteNode(id); });
}
bool CheckedTree::UpdateNodeName(int32_t id, const std::string& name) {
  return Checked("UpdateNodeName", [&] { return t_.UpdateNodeName(id, name); });
}
void CheckedTree::MoveUpNode(int32_t id, int32_t kind) {
  Checked("MoveUpNode", [&] { t_.MoveUpNode(id, kind); });
}
void CheckedTree::MoveDownNode(int32_t id, int32_t kind) {
  Checked("MoveDownNode", [&] { t_.MoveDownNode(id, kind); });
}
void CheckedTree::MoveLeftNode(int32_t id, int32_t kind) {
  Checked("MoveLeftNode", [&] { t_.MoveLeftNode(id, kind); });
}
void CheckedTree::MoveRightNode(int32_t id, int32_t kind) {
  Checked("MoveRightNode", [&] { t_.MoveRightNode(id, kind); });
}
void CheckedTree::UpdateListFragment(int32_t id, const zazav::SnippetRecordUpdate& values) {
  Checked("UpdateListFragment", [&] { t_.UpdateListFragment(id, values); });
}
void CheckedTree::UpdateListFragment(int32_t id, const std::string& TitleObj,
                                     const std::string& TextObj, const std::string& CompObj,
                                     const std::string& NameObj, const std::string& ClassObj,
                                     const std::string& TextModule,
                                     const std::string& TextUserNotes) {
  Checked("UpdateListFragment", [&] {
    t_.UpdateListFragment(id, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextModule,
                          TextUserNotes);
  });
}

// --- TreeModel ---

TreeModel::TreeModel() {
  // A new model holds only the root: ID 1, a folder (kind 1), with no parent (0).
  nodes_[1] = Node{1, "root", 1, 0, {}};
}

// Rebuilds parent links from bounds with the same stack walk as CheckInvariants. Children are
// appended in lft order, so sibling order is kept. nextId is taken as given, since bounds do not
// show it.
TreeModel TreeModel::FromRows(const std::vector<Row>& rows, int32_t nextId) {
  std::vector<Row> sorted = rows;
  std::sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) { return a.lft < b.lft; });
  TreeModel m;
  // The default root is cleared, so the root comes from the rows like any other node.
  m.nodes_.clear();
  std::vector<const Row*> open;
  for (const Row& r : sorted) {
    while (!open.empty() && open.back()->rgt < r.lft)
      open.pop_back();
    const int32_t parent = open.empty() ? 0 : open.back()->id;
    m.nodes_[r.id] = Node{r.id, r.name, r.root, parent, {}};
    if (parent) m.nodes_[parent].children.push_back(r.id);
    open.push_back(&r);
  }
  m.nextId_ = nextId;
  return m;
}

int32_t TreeModel::AddNode(const std::string& name, int32_t parent, int32_t kind) {
  // A name over kMaxName characters, or a parent that is missing or not a folder, gives 0 without
  // using an id; otherwise ids count up from nextId_.
  if (Characters(name) > zazav::CSQLTree::kMaxName) return 0;
  if (!Has(parent) || nodes_[parent].kind != 1) return 0;
  const int32_t id = nextId_++;
  nodes_[id] = Node{id, name, kind, parent, {}};
  Attach(id, parent, kind);
  return id;
}

// Folders go first among the siblings and anything else goes last: with children [a1, a2],
// attaching folder F gives [F, a1, a2] and record r gives [a1, a2, r].
void TreeModel::Attach(int32_t id, int32_t parent, int32_t kind) {
  nodes_[id].parent = parent;
  auto& siblings = nodes_[parent].children;
  if (kind == 1)
    siblings.insert(siblings.begin(), id);
  else
    siblings.push_back(id);
}

// Pre-order list of id and all its descendants; at() throws on an unknown id.
void TreeModel::Subtree(int32_t id, std::vector<int32_t>& out) const {
  out.push_back(id);
  for (int32_t c : nodes_.at(id).children)
    Subtree(c, out);
}

// The root and unknown ids give false. Otherwise the node is unhooked from its parent, and it and
// its whole subtree are erased, List content included.
bool TreeModel::DeleteNode(int32_t id) {
  if (id <= 1 || !Has(id)) return false;
  std::vector<int32_t> gone;
  Subtree(id, gone);
  Detach(id);
  for (int32_t g : gone) {
    nodes_.erase(g);
    list_.erase(g);
  }
  return true;
}

bool TreeModel::UpdateNodeName(int32_t id, const std::string& name) {
  if (!Has(id) || Characters(name) > zazav::CSQLTree::kMaxName) return false;
  nodes_[id].name = name;
  return true;
}

// Requires id to be listed among its parent's children.
void TreeModel::Detach(int32_t id) {
  auto& siblings = nodes_[nodes_[id].parent].children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), id));
}

void TreeModel::MoveUpNode(int32_t id, int32_t kind) {
  if (!Has(id) || id == 1) return;
  auto& s = nodes_[nodes_[id].parent].children;
  const auto i = std::find(s.begin(), s.end(), id) - s.begin();
  // Only the previous sibling's kind is compared with kind; the node swaps with it, and nothing
  // happens for the first child.
  if (i > 0 && nodes_[s[static_cast<size_t>(i - 1)]].kind == kind)
    std::swap(s[static_cast<size_t>(i - 1)], s[static_cast<size_t>(i)]);
}

void TreeModel::MoveDownNode(int32_t id, int32_t kind) {
  // Unlike MoveUpNode, the node itself must be of the given kind, as must its next sibling; the
  // last child does not move.
  if (!Has(id) || id == 1 || nodes_[id].kind != kind) return;
  auto& s = nodes_[nodes_[id].parent].children;
  const auto i = static_cast<size_t>(std::find(s.begin(), s.end(), id) - s.begin());
  if (i + 1 < s.size() && nodes_[s[i + 1]].kind == kind) std::swap(s[i], s[i + 1]);
}

void TreeModel::MoveLeftNode(int32_t id, int32_t kind) {
  // A child of the root cannot move left. Otherwise the node joins its grandparent, placed by the
  // kind passed in: first for kind 1, last for any other.
  if (!Has(id) || id == 1 || nodes_[id].parent == 1) return;
  const int32_t g = nodes_[nodes_[id].parent].parent;
  Detach(id);
  Attach(id, g, kind);
}

void TreeModel::MoveRightNode(int32_t id, int32_t kind) {
  if (!Has(id) || id == 1) return;
  const auto& s = nodes_[nodes_[id].parent].children;
  // The target is the first folder among the siblings. With none, or when that folder is the node
  // itself, nothing moves; otherwise the node becomes a child of that folder, first for kind 1 and
  // last otherwise.
  const auto t =
      std::find_if(s.begin(), s.end(), [&](int32_t c) { return nodes_.at(c).kind == 1; });
  if (t == s.end() || *t == id) return;
  const int32_t target = *t;
  Detach(id);
  Attach(id, target, kind);
}

// Unknown ids, a NameObj over 50 characters and a ClassObj over 3 characters give false with
// nothing changed. Fields left as nullopt keep their content, and a given empty string stores
// Null. An id gets a List entry once written, even with no field given.
bool TreeModel::WriteList(int32_t id, const zazav::SnippetRecordUpdate& v) {
  if (!Has(id)) return false;
  if ((v.NameObj && Characters(*v.NameObj) > 50) || (v.ClassObj && Characters(*v.ClassObj) > 3))
    return false;
  Content& c = list_[id];
  // Content is in the order Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes.
  const std::optional<std::string>* given[] = {&v.TextModule,   &v.TitleObj, &v.TextObj,
                                               &v.CompObj,      &v.NameObj,  &v.ClassObj,
                                               &v.TextUserNotes};
  for (size_t i = 0; i < 7; ++i)
    if (given[i]->has_value())
      c[i] = (*given[i])->empty() ? std::nullopt : std::optional<std::string>(**given[i]);
  return true;
}

// Numbers bounds by a depth-first walk from the root: lft is taken on entering a node and rgt
// after all its children, so a leaf gets rgt = lft + 1. For the example tree the root gets 1 and
// 14. Rows come back sorted by id.
std::vector<Row> TreeModel::Rows() const {
  std::vector<Row> rows;
  int32_t next = 1;
  std::function<void(int32_t)> number = [&](int32_t id) {
    const Node& n = nodes_.at(id);
    const int32_t lft = next++;
    for (int32_t c : n.children)
      number(c);
    rows.push_back({id, n.name, lft, next++, n.kind});
  };
  number(1);
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
  return rows;
}

std::vector<int32_t> TreeModel::Ids() const {
  std::vector<int32_t> ids;
  for (const auto& [id, node] : nodes_)
    ids.push_back(id);
  return ids;
}

// Replaces both tables inside one transaction, clearing List before Tree. It then sets the Tree
// counter in sqlite_sequence to nextId_ - 1, so the next autoincrement id equals nextId_.
void TreeModel::Store(const std::string& path) const {
  Raw raw(path);
  raw.Exec("BEGIN; DELETE FROM List; DELETE FROM Tree;");
  for (const Row& r : Rows())
    raw.Query("INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (?, ?, ?, ?, ?)",
              {std::to_string(r.id), Db(r.name), std::to_string(r.lft), std::to_string(r.rgt),
               std::to_string(r.root)},
              nullptr);
  for (const auto& [id, c] : list_)
    raw.Query(
        "INSERT INTO List (Id, Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, "
        "TextUserNotes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {std::to_string(id), Db(c[0]), Db(c[1]), Db(c[2]), Db(c[3]), Db(c[4]), Db(c[5]), Db(c[6])},
        nullptr);
  raw.Exec(
      "DELETE FROM sqlite_sequence WHERE name = 'Tree'; INSERT INTO sqlite_sequence VALUES "
      "('Tree', " +
      std::to_string(nextId_ - 1) + "); COMMIT;");
}

// Adds count nodes below the root. Each one's parent is picked among folders with fewer than
// fanout children, or among all folders once every folder is full. About two in five nodes are
// folders (pick(5) < 2), and each lands at a random position among its siblings.
TreeModel TreeModel::Random(std::mt19937& rng, int count, int fanout) {
  TreeModel m;
  std::vector<int32_t> folders = {1};
  // pick(n) draws uniformly from 0 to n - 1, so n must be at least 1, which s.size() + 1 and the
  // non-empty open list both are.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  for (int i = 0; i < count; ++i) {
    std::vector<int32_t> open;
    for (int32_t f : folders)
      if (static_cast<int>(m.nodes_[f].children.size()) < fanout) open.push_back(f);
    if (open.empty()) open = folders;
    const int32_t parent = open[pick(open.size())];
    const int32_t kind = pick(5) < 2 ? 1 : 0;
    const int32_t id = m.nextId_++;
    m.nodes_[id] = Node{id, (kind ? "F" : "r") + std::to_string(id), kind, parent, {}};
    // Siblings in any order, records before folders too, as imported databases may hold them.
    auto& s = m.nodes_[parent].children;
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(pick(s.size() + 1)), id);
    if (kind == 1) folders.push_back(id);
  }
  return m;
}

}  // namespace treetest
