// Every change of the tree store is all or nothing: the database layer fails each statement of
// it in turn, and every table must then be as it was, with the failure reported. A file locked
// for writing by another connection fails every change the same way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "platform/vb/error.h"
#include "snippets/sql_tree.h"
#include "tree_fixture.h"

using namespace treetest;

namespace {

// The example tree with a folder C (ID 8) inside A, holding record c1 (ID 9), and content for
// a1 and c1: every move has somewhere to go.
const std::string kTree =
    "UPDATE Tree SET Name = 'R', rgt = 18 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'A', 2, 11, 1), (8, 'C', 3, 6, 1),"
    "(9, 'c1', 4, 5, 0), (5, 'a1', 7, 8, 0), (6, 'a2', 9, 10, 0), (3, 'B', 12, 15, 1),"
    "(7, 'b1', 13, 14, 0), (4, 'r1', 16, 17, 0);"
    "INSERT INTO List (Id, Text, CompObj, NameObj, ClassObj) VALUES (5, 'a1 code', 'x', 'mA1', "
    "'BAS'), (9, 'c1 code', NULL, 'mC1', 'CLS');";

// A change, run through the checked store; answers whether it reported a failure.
struct ChangeCase {
  const char* name;
  std::function<bool(CheckedTree&)> run;
};

bool Raises(const std::function<void()>& f) {
  const vb::VbError e = zazav::test::RaisedError(f);
  if (e.Number() == 0) return false;
  EXPECT_EQ(e.Number(), zazav::CSQLTree::kError);
  EXPECT_EQ(e.Description(), "CSQLTree component failure");
  EXPECT_EQ(e.Source().rfind("ViduzAZI.CSQLTree.", 0), 0u) << e.Source();
  return true;
}

const ChangeCase kChanges[] = {
    {"AddNode folder", [](CheckedTree& t) { return t.AddNode("New Folder", 2, 0, 0, 1) == 0; }},
    {"AddNode record", [](CheckedTree& t) { return t.AddNode("New Record", 3, 0, 0, 0) == 0; }},
    {"AddNode before", [](CheckedTree& t) { return t.AddNode("x", 0, 3, 0, 1) == 0; }},
    {"AddNode after", [](CheckedTree& t) { return t.AddNode("x", 0, 0, 2, 0) == 0; }},
    {"AddNode at the root", [](CheckedTree& t) { return t.AddNode("x", 0, 0, 0, 0) == 0; }},
    {"DeleteNode folder", [](CheckedTree& t) { return !t.DeleteNode(2); }},
    {"DeleteNode record", [](CheckedTree& t) { return !t.DeleteNode(7); }},
    {"UpdateNodeName", [](CheckedTree& t) { return !t.UpdateNodeName(6, "Renamed"); }},
    {"MoveUpNode", [](CheckedTree& t) { return Raises([&] { t.MoveUpNode(3, 1); }); }},
    {"MoveDownNode", [](CheckedTree& t) { return Raises([&] { t.MoveDownNode(5, 0); }); }},
    {"MoveLeftNode folder", [](CheckedTree& t) { return Raises([&] { t.MoveLeftNode(8, 1); }); }},
    {"MoveLeftNode record", [](CheckedTree& t) { return Raises([&] { t.MoveLeftNode(9, 0); }); }},
    {"MoveRightNode folder", [](CheckedTree& t) { return Raises([&] { t.MoveRightNode(3, 1); }); }},
    {"MoveRightNode record", [](CheckedTree& t) { return Raises([&] { t.MoveRightNode(4, 0); }); }},
    {"UpdateListFragment new row",
     [](CheckedTree& t) {
       return Raises([&] { t.UpdateListFragment(6, "VERSION", "body", "", "mA2", "BAS", "", ""); });
     }},
    {"UpdateListFragment existing row",
     [](CheckedTree& t) {
       return Raises([&] { t.UpdateListFragment(5, "", "", "", "", "", "new code", "notes"); });
     }},
    {"UpdateListFragment given fields",
     [](CheckedTree& t) {
       zazav::SnippetRecordUpdate v;
       v.TextModule = "";
       v.CompObj = std::string("\0\xFF", 2);
       return Raises([&] { t.UpdateListFragment(9, v); });
     }},
};

TEST(Atomicity, EachStatementOfEachChangeFailingLeavesEveryTableAsItWas) {
  for (const ChangeCase& change : kChanges) {
    // The change as it should go: it succeeds, changes something, and runs K statements.
    TreeDb clean(kTree);
    CheckedTree cleanTree(clean.tree(), clean.path());
    const std::string before = Snapshot(clean.path());
    const int64_t start = clean.cn()->StatementCount();
    ASSERT_FALSE(change.run(cleanTree)) << change.name;
    const int64_t statements = clean.cn()->StatementCount() - start;
    const std::string after = Snapshot(clean.path());
    ASSERT_NE(after, before) << change.name;

    for (int64_t k = 1; k <= statements; ++k) {
      const std::string what = std::string(change.name) + ", statement " + std::to_string(k);
      TreeDb db(kTree);
      CheckedTree tree(db.tree(), db.path());
      db.cn()->FailStatement(k);
      EXPECT_TRUE(change.run(tree)) << what;
      EXPECT_EQ(Snapshot(db.path()), before) << what;
      // Nothing is left open: the same change then goes through.
      EXPECT_FALSE(change.run(tree)) << what;
      EXPECT_EQ(Snapshot(db.path()), after) << what;
    }
  }
}

TEST(Atomicity, AFailingChangeInsideTheCallersTransactionUndoesOnlyItself) {
  TreeDb expected(kTree + "INSERT INTO NameMDB (Name) VALUES ('caller');");
  const std::string callerOnly = Snapshot(expected.path());
  for (const ChangeCase& change : kChanges) {
    TreeDb clean(kTree);
    CheckedTree cleanTree(clean.tree(), clean.path());
    const int64_t start = clean.cn()->StatementCount();
    change.run(cleanTree);
    const int64_t statements = clean.cn()->StatementCount() - start;
    for (int64_t k = 1; k <= statements; ++k) {
      const std::string what = std::string(change.name) + ", statement " + std::to_string(k);
      TreeDb db(kTree);
      CheckedTree tree(db.tree(), db.path());
      db.cn()->BeginTrans();
      db.cn()->Execute("INSERT INTO NameMDB (Name) VALUES ('caller')");
      db.cn()->FailStatement(k);
      EXPECT_TRUE(change.run(tree)) << what;
      db.cn()->CommitTrans();
      EXPECT_EQ(Snapshot(db.path()), callerOnly) << what;
    }
  }
}

TEST(Atomicity, AFileLockedForWritingFailsEveryChangeAndStillReads) {
  TreeDb db(kTree);
  db.cn()->BusyTimeout(20);  // the lock is never released while a change waits
  CheckedTree tree(db.tree(), db.path());
  const std::string before = Snapshot(db.path());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (const ChangeCase& change : kChanges)
    EXPECT_TRUE(change.run(tree)) << change.name;
  EXPECT_FALSE(db.tree().GetNodesAndList().IsEmpty());
  std::string text, title, obj, comp, name, cls, notes;
  EXPECT_TRUE(db.tree().GetRecordsetFromList(5, text, title, obj, comp, name, cls, notes));
  EXPECT_EQ(text, "a1 code");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(Snapshot(db.path()), before);
  // Once the other writer is gone, changes go through again.
  EXPECT_GT(tree.AddNode("after the lock", 2, 0, 0, 0), 0);
}

}  // namespace
