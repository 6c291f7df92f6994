#pragma once

// Snippet databases for the tree store's tests: made from the built-in template, read back with
// SQLite directly, checked against the nested-set invariants, and a plain in-memory tree model
// that the store must agree with.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ado/connection.h"
#include "snippets/sql_tree.h"
#include "test_support.h"

namespace treetest {

// One row of table Tree.
struct Row {
  int32_t id;
  std::string name;
  int32_t lft;
  int32_t rgt;
  int32_t root;
  friend bool operator==(const Row&, const Row&) = default;
};

// The seven content fields of a List row, in the order of GetRecordsetFromList (Text,
// TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes); nullopt is Null.
using Content = std::array<std::optional<std::string>, 7>;

// Raw access to a database file, beside the layer under test.
void Exec(const std::string& path, const std::string& sql);
std::vector<Row> TreeRows(const std::string& path);  // by ID
std::map<int32_t, Content> ListRows(const std::string& path);
// Every table (Tree, List, NameMDB and the autonumber counters) cell by cell, with each value's
// type and bytes: equal snapshots mean equal databases.
std::string Snapshot(const std::string& path);
// "" when the eight invariants of the snippet tree hold; else what is wrong.
std::string CheckInvariants(const std::string& path);
// The bounds in tree order, "name|lft|rgt" joined by "; " (the root named "R").
std::string Bounds(const std::string& path);

// A snippet database made from the template, with the given SQL run on it, and a CSQLTree
// on it ready for use (Connection and TableName set).
class TreeDb {
 public:
  explicit TreeDb(const std::string& setupSql = "");
  const std::string& path() const { return path_; }
  zazav::CSQLTree& tree() { return *tree_; }
  const std::shared_ptr<ado::Connection>& cn() const { return cn_; }
  // Opens the file anew on a fresh connection and tree.
  void Reopen();

 private:
  zazav::test::TempDir dir_;
  std::string path_;
  std::shared_ptr<ado::Connection> cn_;
  std::shared_ptr<zazav::CSQLTree> tree_;
};

// The tree of the examples: root R (1, 14) with folder A (2, 7) holding records a1 (3, 4) and
// a2 (5, 6), folder B (8, 11) holding record b1 (9, 10), and record r1 (12, 13). IDs: A 2,
// B 3, r1 4, a1 5, a2 6, b1 7.
extern const char* const kExampleTree;

// The store, with the invariants checked after every operation (EXPECT failures name it).
class CheckedTree {
 public:
  CheckedTree(zazav::CSQLTree& tree, std::string path) : t_(tree), path_(std::move(path)) {}
  int32_t AddNode(const std::string& name, int32_t parent, int32_t before, int32_t after,
                  int32_t kind);
  bool DeleteNode(int32_t id);
  bool UpdateNodeName(int32_t id, const std::string& name);
  void MoveUpNode(int32_t id, int32_t kind);
  void MoveDownNode(int32_t id, int32_t kind);
  void MoveLeftNode(int32_t id, int32_t kind);
  void MoveRightNode(int32_t id, int32_t kind);
  void UpdateListFragment(int32_t id, const zazav::SnippetRecordUpdate& values);
  void UpdateListFragment(int32_t id, const std::string& TitleObj, const std::string& TextObj,
                          const std::string& CompObj, const std::string& NameObj,
                          const std::string& ClassObj, const std::string& TextModule,
                          const std::string& TextUserNotes);
  zazav::CSQLTree& raw() { return t_; }

 private:
  template <class F>
  auto Checked(const char* op, F&& f) -> decltype(f());
  zazav::CSQLTree& t_;
  std::string path_;
};

// A plain tree: nodes with their children in order, as the store must keep them.
class TreeModel {
 public:
  struct Node {
    int32_t id;
    std::string name;
    int32_t kind;  // 1 folder, 0 record
    int32_t parent;
    std::vector<int32_t> children;
  };

  TreeModel();  // the root alone, as in a new database
  // The model of a database's Tree rows (which must be a valid nested set).
  static TreeModel FromRows(const std::vector<Row>& rows, int32_t nextId);

  // The operations, as the store gives them; each answers what the store answers.
  int32_t AddNode(const std::string& name, int32_t parent, int32_t kind);
  bool DeleteNode(int32_t id);
  bool UpdateNodeName(int32_t id, const std::string& name);
  void MoveUpNode(int32_t id, int32_t kind);
  void MoveDownNode(int32_t id, int32_t kind);
  void MoveLeftNode(int32_t id, int32_t kind);
  void MoveRightNode(int32_t id, int32_t kind);
  // The two forms of UpdateListFragment (Content order), false when id has no node.
  bool WriteList(int32_t id, const zazav::SnippetRecordUpdate& values);

  // The Tree rows the model stands for, by ID.
  std::vector<Row> Rows() const;
  const std::map<int32_t, Content>& List() const { return list_; }
  bool Has(int32_t id) const { return nodes_.count(id) != 0; }
  const Node& At(int32_t id) const { return nodes_.at(id); }
  std::vector<int32_t> Ids() const;
  // Writes the model into a database's Tree and List tables (nothing else changes).
  void Store(const std::string& path) const;

  // A random tree of `count` nodes besides the root: folders of up to `fanout` children.
  static TreeModel Random(std::mt19937& rng, int count, int fanout = 6);

 private:
  void Detach(int32_t id);
  // Puts the node into parent: a folder (kind 1) first, a record last.
  void Attach(int32_t id, int32_t parent, int32_t kind);
  void Subtree(int32_t id, std::vector<int32_t>& out) const;
  std::map<int32_t, Node> nodes_;
  std::map<int32_t, Content> list_;
  int32_t nextId_ = 2;
};

}  // namespace treetest
