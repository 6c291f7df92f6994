// The snippet tree store on the tree of the examples and on small hand-made trees: placing,
// deleting, renaming and moving nodes, the listings, the caption and the record content.
#include "snippets/sql_tree.h"

#include <gtest/gtest.h>

#include <functional>

#include "../common/database_fixture.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "tree_fixture.h"

using namespace treetest;

namespace {

// A cell of a NodeArray as text: "-" Empty, "~" Null.
std::string Cell(const vb::Variant& v) {
  // Any other value is printed through GetLong, so every number shows as a plain integer.
  if (v.IsEmpty()) return "-";
  if (v.IsNull()) return "~";
  if (v.IsString()) return v.GetString();
  return std::to_string(v.GetLong());
}

// A NodeArray row by row, cells joined by "|", rows by "; "; "Empty" for no array.
std::string Show(const vb::Variant& nodes) {
  // No array prints Empty; otherwise rows from 0 to UBound(1), columns from 0 to UBound(2).
  if (nodes.IsEmpty()) return "Empty";
  const vb::Array& a = nodes.GetArray();
  std::string out;
  for (int32_t r = 0; r <= a.UBound(1); ++r) {
    out += r ? "; " : "";
    for (int32_t c = 0; c <= a.UBound(2); ++c)
      out += (c ? "|" : "") + Cell(a(r, c));
  }
  return out;
}

// Runs f and answers the number of the VbError it raised. Only when that number is nonzero and
// source is given does it write Source and Description, joined by a slash, into *source.
int32_t ErrorOf(const std::function<void()>& f, std::string* source = nullptr) {
  const vb::VbError e = zazav::test::RaisedError(f);
  if (source && e.Number() != 0) *source = e.Source() + " / " + e.Description();
  return e.Number();
}

// The dynamic_cast on a reference throws std::bad_cast unless the installed person is the scripted
// one, whose MsgBox answers are set in advance and whose calls are kept as events.
vb::ScriptedPerson& Person() {
  return dynamic_cast<vb::ScriptedPerson&>(vb::person());
}

// --- the moves ---

struct MoveCase {
  const char* tree;  // setup SQL on a new database
  const char* move;  // Up, Down, Left, Right
  int32_t id;
  int32_t kind;
  const char* bounds;  // afterwards; "" for unchanged
};

// R spans 1..6 and holds the folder A (ID 3) at 2..3 before the record r1 (ID 2) at 4..5; the Root
// column is 1 for a folder and 0 for a record.
const char* const kSmallTree =
    "UPDATE Tree SET Name = 'R', rgt = 6 WHERE ID = 1;"
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'r1', 4, 5, 0), (3, 'A', 2, 3, 1);";

// By these cases, Up and Down swap a node with its neighbour of the same kind, Left takes a node
// out of its folder to the end of the parent's level, and Right puts it into the first folder of
// its level, a folder first inside it and a record last. Example: Down(2, 1) swaps A (2..7, six
// wide) with B (8..11): B becomes 2..5 and A 6..11.
TEST(SQLTreeMoves, TheExamplesMoveOrStayAsTheyShould) {
  const char* const ex = kExampleTree;
  const MoveCase cases[] = {
      {ex, "Down", 2, 1, "R|1|14; B|2|5; b1|3|4; A|6|11; a1|7|8; a2|9|10; r1|12|13"},
      {ex, "Down", 3, 1, ""},  // the next sibling r1 is a record
      {ex, "Up", 4, 0, ""},    // the previous sibling B is a folder
      {ex, "Up", 6, 0, "R|1|14; A|2|7; a2|3|4; a1|5|6; B|8|11; b1|9|10; r1|12|13"},
      {ex, "Up", 2, 1, ""},    // the first folder
      {ex, "Down", 4, 0, ""},  // the last record
      {ex, "Left", 5, 0, "R|1|14; A|2|5; a2|3|4; B|6|9; b1|7|8; r1|10|11; a1|12|13"},
      {ex, "Left", 3, 1, ""},  // a child of the root
      {ex, "Left", 4, 0, ""},
      {ex, "Right", 4, 0, "R|1|14; A|2|9; a1|3|4; a2|5|6; r1|7|8; B|10|13; b1|11|12"},
      {ex, "Right", 3, 1, "R|1|14; A|2|11; B|3|6; b1|4|5; a1|7|8; a2|9|10; r1|12|13"},
      {ex, "Right", 2, 1, ""},  // A is the first folder of its level
      {ex, "Right", 5, 0, ""},  // A holds no folder
      {kSmallTree, "Right", 2, 0, "R|1|6; A|2|5; r1|3|4"},
  };
  for (const MoveCase& c : cases) {
    TreeDb db(c.tree);
    CheckedTree tree(db.tree(), db.path());
    const std::string before = Bounds(db.path());
    const std::string what =
        std::string(c.move) + "(" + std::to_string(c.id) + ", " + std::to_string(c.kind) + ")";
    if (std::string(c.move) == "Up") tree.MoveUpNode(c.id, c.kind);
    if (std::string(c.move) == "Down") tree.MoveDownNode(c.id, c.kind);
    if (std::string(c.move) == "Left") tree.MoveLeftNode(c.id, c.kind);
    if (std::string(c.move) == "Right") tree.MoveRightNode(c.id, c.kind);
    // An empty expected string means the move is refused, so the bounds must equal those read
    // before it.
    EXPECT_EQ(Bounds(db.path()), *c.bounds ? c.bounds : before) << what;
  }
}

// Right puts r1 last inside A (R 1..6, A 2..5, r1 3..4), and Left takes it out to the end of the
// root's level, which is where it started.
TEST(SQLTreeMoves, LeftUndoesRightAndTheRootOrAMissingNodeNeverMoves) {
  TreeDb db(kSmallTree);
  CheckedTree tree(db.tree(), db.path());
  const std::string start = Bounds(db.path());
  tree.MoveRightNode(2, 0);
  tree.MoveLeftNode(2, 0);
  EXPECT_EQ(Bounds(db.path()), start);

  TreeDb ex(kExampleTree);
  CheckedTree t(ex.tree(), ex.path());
  const std::string snapshot = Snapshot(ex.path());
  // The root, a missing ID, zero and a negative ID, with both kinds and all four moves, must
  // change no row.
  for (int32_t id : {1, 99, 0, -3})
    for (int32_t kind : {0, 1}) {
      t.MoveUpNode(id, kind);
      t.MoveDownNode(id, kind);
      t.MoveLeftNode(id, kind);
      t.MoveRightNode(id, kind);
    }
  EXPECT_EQ(Snapshot(ex.path()), snapshot);
}

// List rows are keyed by the node's ID, so a move must not change which content ID 5 reads back.
TEST(SQLTreeMoves, UpThenDownRestoresTheTableAndContentStaysWithItsNode) {
  TreeDb db(std::string(kExampleTree) +
            "INSERT INTO List (Id, Text, NameObj) VALUES (5, 'a1 code', 'mA1'), (7, 'b1', 'b');");
  CheckedTree tree(db.tree(), db.path());
  const std::string start = Snapshot(db.path());
  tree.MoveUpNode(3, 1);  // B above A
  // Makes sure Up really moved B, so the restore check below is not comparing an unchanged table.
  ASSERT_NE(Snapshot(db.path()), start);
  tree.MoveDownNode(3, 1);
  EXPECT_EQ(Snapshot(db.path()), start);
  // A record's content goes where it goes.
  tree.MoveLeftNode(5, 0);
  std::string text, title, obj, comp, name, cls, notes;
  EXPECT_TRUE(db.tree().GetRecordsetFromList(5, text, title, obj, comp, name, cls, notes));
  EXPECT_EQ(text, "a1 code");
  EXPECT_EQ(name, "mA1");
}

TEST(SQLTreeMoves, AFolderMovedAsARecordTakesItsWholeSubtree) {
  // The caller's kind decides the place; a folder passed as a record goes last, children and all.
  TreeDb db(kExampleTree);
  CheckedTree tree(db.tree(), db.path());
  // B and its child b1, four wide, go last inside A, so A grows from 2..7 to 2..11 and r1 moves to
  // 12..13.
  tree.MoveRightNode(3, 0);
  EXPECT_EQ(Bounds(db.path()), "R|1|14; A|2|11; a1|3|4; a2|5|6; B|7|10; b1|8|9; r1|12|13");
  // Left takes B out to the end of the root's level, after r1, not back to its first place.
  tree.MoveLeftNode(3, 0);
  EXPECT_EQ(Bounds(db.path()), "R|1|14; A|2|7; a1|3|4; a2|5|6; r1|8|9; B|10|13; b1|11|12");
}

// The four moves succeed on the example rows, so each failure comes from the missing table, and
// each must raise the store's error number with a source naming its member.
TEST(SQLTreeMoves, AMoveThatFailsRaisesWithItsSourceAndATooLargeTableIsRefused) {
  TreeDb db(kExampleTree);
  db.tree().TableName("Missing");
  CheckedTree tree(db.tree(), db.path());
  const char* const sources[] = {"MoveUpNode", "MoveDownNode", "MoveLeftNode", "MoveRightNode"};
  const std::function<void()> moves[] = {
      [&] { tree.MoveUpNode(6, 0); }, [&] { tree.MoveDownNode(5, 0); },
      [&] { tree.MoveLeftNode(5, 0); }, [&] { tree.MoveRightNode(4, 0); }};
  for (size_t i = 0; i < 4; ++i) {
    std::string source;
    EXPECT_EQ(ErrorOf(moves[i], &source), zazav::CSQLTree::kError);
    EXPECT_EQ(source,
              std::string("ViduzAZI.CSQLTree.") + sources[i] + " / CSQLTree component failure");
  }
  // Over the row limit nothing moves, and the move says so. (The filler rows lie outside the
  // root, so the invariants are not checked on this table; a checksum shows it unchanged.)
  TreeDb big(std::string(kExampleTree) +
             "WITH RECURSIVE n(i) AS (SELECT 8 UNION ALL SELECT i + 1 FROM n WHERE i < 500001) "
             "INSERT INTO Tree (ID, Name, lft, rgt, Root) SELECT i, 'x', 2 * i, 2 * i + 1, 0 FROM "
             "n;");
  // The filler adds IDs 8 to 500001, each a one-wide interval at 2i..2i+1. The checksum joins the
  // row count to a weighted sum of ID, lft and rgt, so any changed bound changes it.
  const char* const sum = "SELECT count(*) || ':' || total(ID + 3 * lft + 5 * rgt) FROM Tree";
  const std::string before = dbtest::RawScalar(big.path(), sum);
  for (size_t i = 0; i < 4; ++i) {
    std::string source;
    EXPECT_EQ(ErrorOf(
                  [&] {
                    auto& t = big.tree();
                    // The same moves as above, now refused for the size of the table.
                    if (i == 0) t.MoveUpNode(6, 0);
                    if (i == 1) t.MoveDownNode(5, 0);
                    if (i == 2) t.MoveLeftNode(5, 0);
                    if (i == 3) t.MoveRightNode(4, 0);
                  },
                  &source),
              zazav::CSQLTree::kError);
    EXPECT_EQ(source,
              std::string("ViduzAZI.CSQLTree.") + sources[i] + " / CSQLTree component failure");
  }
  // Not one bound moved in any of the four refused calls.
  EXPECT_EQ(dbtest::RawScalar(big.path(), sum), before);
}

// --- adding, deleting, renaming ---

TEST(SQLTreeNodes, ANewDatabaseListsNothingAndTakesItsFirstFolder) {
  // A new database holds only its root, so each listing answers Empty and the caption its
  // fallback.
  TreeDb db;
  CheckedTree tree(db.tree(), db.path());
  EXPECT_EQ(Show(db.tree().GetNodes()), "Empty");
  EXPECT_EQ(Show(db.tree().GetNodesAndList()), "Empty");
  EXPECT_EQ(Show(db.tree().GetNodesForParent(1)), "Empty");
  EXPECT_EQ(db.tree().GetNameRootTree(), "User Database");
  // Parent 0 places the node at the top level; the first node takes ID 2 and the root's rgt
  // becomes 4.
  EXPECT_EQ(tree.AddNode("New Folder", 0, 0, 0, 1), 2);
  EXPECT_EQ(Bounds(db.path()), "root|1|4; New Folder|2|3");
  // GetNodes columns: ID, Name, level below the root, kind.
  EXPECT_EQ(Show(db.tree().GetNodes()), "2|New Folder|1|1");
}

// A successful add takes ID 8, the next after the example's highest ID, 7.
TEST(SQLTreeNodes, PlacesNewNodesByParentBeforeAndAfter) {
  struct Case {
    const char* name;
    int32_t parent, before, after, kind;
    int32_t id;  // 0: nothing added
    const char* bounds;
  } cases[] = {
      {"f", 2, 0, 0, 1, 8, "R|1|16; A|2|9; f|3|4; a1|5|6; a2|7|8; B|10|13; b1|11|12; r1|14|15"},
      {"r", 2, 0, 0, 0, 8, "R|1|16; A|2|9; a1|3|4; a2|5|6; r|7|8; B|10|13; b1|11|12; r1|14|15"},
      {"x", 0, 3, 0, 1, 8, "R|1|16; A|2|7; a1|3|4; a2|5|6; x|8|9; B|10|13; b1|11|12; r1|14|15"},
      {"x", 0, 0, 2, 0, 8, "R|1|16; A|2|7; a1|3|4; a2|5|6; x|8|9; B|10|13; b1|11|12; r1|14|15"},
      {"x", 0, 0, 0, 0, 8, "R|1|16; A|2|7; a1|3|4; a2|5|6; B|8|11; b1|9|10; r1|12|13; x|14|15"},
      // Parent decides before Before and After.
      {"x", 3, 2, 2, 0, 8, "R|1|16; A|2|7; a1|3|4; a2|5|6; B|8|13; b1|9|10; x|11|12; r1|14|15"},
      // A record, or a node that does not exist, takes nothing.
      {"x", 4, 0, 0, 1, 0, ""},
      {"x", 0, 4, 0, 1, 0, ""},
      {"x", 0, 0, 5, 0, 0, ""},
      {"x", 99, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    TreeDb db(kExampleTree);
    CheckedTree tree(db.tree(), db.path());
    const std::string before = Snapshot(db.path());
    // By these cases, with a parent a folder goes first inside it and a record last; Before puts
    // the node ahead of that sibling, After behind it, and with none of the three it goes last at
    // the top level.
    EXPECT_EQ(tree.AddNode(c.name, c.parent, c.before, c.after, c.kind), c.id)
        << c.parent << "," << c.before << "," << c.after;
    // A refused add must leave every row as it was, so the whole snapshot is compared, not only
    // bounds.
    if (c.id)
      EXPECT_EQ(Bounds(db.path()), c.bounds);
    else
      EXPECT_EQ(Snapshot(db.path()), before);
  }
  // Without its root a database takes no top-level node.
  TreeDb rootless("DELETE FROM Tree;");
  EXPECT_EQ(rootless.tree().AddNode("x", 0, 0, 0, 1), 0);  // no invariant holds without a root
  EXPECT_TRUE(TreeRows(rootless.path()).empty());
}

// For both kinds under the root, A and B, deleting the new node must close its gap and give every
// lft and rgt back.
TEST(SQLTreeNodes, InsertThenRemoveGivesBackEveryRow) {
  for (int32_t kind : {0, 1})
    for (int32_t parent : {1, 2, 3}) {
      TreeDb db(kExampleTree);
      CheckedTree tree(db.tree(), db.path());
      const std::vector<Row> before = TreeRows(db.path());
      const int32_t id = tree.AddNode("New", parent, 0, 0, kind);
      ASSERT_GT(id, 0);
      EXPECT_TRUE(tree.DeleteNode(id));
      EXPECT_EQ(TreeRows(db.path()), before) << parent << "," << kind;
    }
}

// F spans 2..9 with three records inside; deleting it removes eight places, so keep goes from
// 10..11 to 2..3 and the root's rgt from 12 to 4, and the List rows of F's records go too.
TEST(SQLTreeNodes, DeletingAFolderTakesItsRecordsAndTheirContent) {
  TreeDb db(
      "UPDATE Tree SET rgt = 12 WHERE ID = 1;"
      "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'F', 2, 9, 1), (3, 'a', 3, 4, 0),"
      "(4, 'b', 5, 6, 0), (5, 'c', 7, 8, 0), (6, 'keep', 10, 11, 0);"
      "INSERT INTO List (Id, Text) VALUES (3, 'a'), (4, 'b'), (5, 'c'), (6, 'keep');");
  CheckedTree tree(db.tree(), db.path());
  EXPECT_TRUE(tree.DeleteNode(2));
  EXPECT_EQ(Bounds(db.path()), "root|1|4; keep|2|3");
  EXPECT_EQ(ListRows(db.path()).size(), 1u);
  EXPECT_EQ(ListRows(db.path()).count(6), 1u);
  // Nothing to delete: a missing node, and the root, which holds the whole tree.
  const std::string before = Snapshot(db.path());
  // F is already gone, so a second delete answers false.
  EXPECT_FALSE(tree.DeleteNode(2));
  EXPECT_FALSE(tree.DeleteNode(1));
  EXPECT_EQ(Snapshot(db.path()), before);
}

// 255 characters is the most a name may have: exactly that is stored, one more is refused.
TEST(SQLTreeNodes, NamesUpTo255CharactersAreStoredWholeAndLongerOnesRefused) {
  TreeDb db(kExampleTree);
  CheckedTree tree(db.tree(), db.path());
  const std::string longest(255, 'n');
  auto nameOf = [&](int32_t id) {
    for (const Row& r : TreeRows(db.path()))
      if (r.id == id) return r.name;
    return std::string("<none>");
  };
  EXPECT_TRUE(tree.UpdateNodeName(5, longest));
  EXPECT_EQ(nameOf(5), longest);
  // Windows-1252 letters count as one character each.
  const std::string accented(255, '\xE9');
  // A record added last inside A, with a name as long as the limit allows.
  const int32_t id = tree.AddNode(accented, 2, 0, 0, 0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(nameOf(id), accented);
  const std::string before = Snapshot(db.path());
  EXPECT_FALSE(tree.UpdateNodeName(5, longest + "n"));
  EXPECT_EQ(tree.AddNode(longest + "n", 2, 0, 0, 0), 0);
  // A rename of a node that is not there reports it.
  EXPECT_FALSE(tree.UpdateNodeName(99, "x"));
  EXPECT_EQ(Snapshot(db.path()), before);
  EXPECT_TRUE(tree.UpdateNodeName(5, ""));  // an empty name is allowed
  EXPECT_EQ(nameOf(5), "");
}

// A change inside the caller's transaction neither commits nor ends it: the add survives a failing
// delete, and the caller's rollback removes both the add and the rename.
TEST(SQLTreeNodes, AChangeInsideTheCallersTransactionIsASavePoint) {
  TreeDb db(kExampleTree);
  CheckedTree tree(db.tree(), db.path());
  const std::string start = Snapshot(db.path());
  db.cn()->BeginTrans();
  const int32_t id = tree.AddNode("kept", 2, 0, 0, 0);
  EXPECT_GT(id, 0);
  // A failing change undoes only itself...
  db.cn()->FailStatement(3);
  // The injected statement failure makes this delete answer false; the rename below shows the
  // earlier add survived it.
  EXPECT_FALSE(tree.DeleteNode(3));
  EXPECT_TRUE(tree.UpdateNodeName(id, "renamed"));
  // ...and the caller's rollback undoes everything.
  db.cn()->RollbackTrans();
  EXPECT_EQ(Snapshot(db.path()), start);
  db.cn()->BeginTrans();
  // The committed move gives the same bounds as Down(2, 1) in the moves table.
  tree.MoveDownNode(2, 1);
  db.cn()->CommitTrans();
  EXPECT_EQ(Bounds(db.path()), "R|1|14; B|2|5; b1|3|4; A|6|11; a1|7|8; a2|9|10; r1|12|13");
}

// Covers an unset table name and a name carrying brackets and SQL text: changes answer failure or
// raise, the caption still answers its fallback, and no row changes.
TEST(SQLTreeNodes, BeforeItsTableIsSetTheTreeReportsEveryOperationAsFailed) {
  TreeDb db(kExampleTree);
  for (const char* table : {"", "Tree] WHERE 1=1 OR [x"}) {
    zazav::CSQLTree raw;
    raw.Connection(db.cn());
    // An empty entry leaves TableName unset rather than set to an empty string.
    if (*table) raw.TableName(table);
    CheckedTree t(raw, db.path());
    const std::string before = Snapshot(db.path());
    EXPECT_EQ(t.AddNode("x", 2, 0, 0, 0), 0);
    EXPECT_FALSE(t.DeleteNode(3));
    EXPECT_FALSE(t.UpdateNodeName(3, "x"));
    EXPECT_EQ(ErrorOf([&] { raw.GetNodes(); }), zazav::CSQLTree::kError);
    EXPECT_EQ(raw.GetNameRootTree(), "User Database");
    EXPECT_EQ(ErrorOf([&] { t.MoveDownNode(2, 1); }), zazav::CSQLTree::kError);
    EXPECT_EQ(ErrorOf([&] { t.UpdateListFragment(5, "", "", "", "", "", "x", ""); }),
              zazav::CSQLTree::kError);
    EXPECT_EQ(Snapshot(db.path()), before) << table;
  }
  // Detached, it fails the same way.
  db.tree().Connection(nullptr);
  db.tree().TableName("Tree");
  EXPECT_EQ(CheckedTree(db.tree(), db.path()).AddNode("x", 2, 0, 0, 0), 0);
}

// --- listings and caption ---

TEST(SQLTreeListings, NodesComeInTreeOrderWithLevelsKindsAndContentNames) {
  TreeDb db(std::string(kExampleTree) +
            "INSERT INTO List (Id, NameObj, ClassObj) VALUES (5, 'mA1', 'BAS'), (7, NULL, 'CLS');"
            "UPDATE Tree SET Name = NULL WHERE ID = 6;");
  // Rows in lft order as ID, Name, level, kind; the Null name of a2 prints as ~.
  EXPECT_EQ(Show(db.tree().GetNodes()), "2|A|1|1; 5|a1|2|0; 6|~|2|0; 3|B|1|1; 7|b1|2|0; 4|r1|1|0");
  // Nodes without a List row keep Empty; a Null stays Null.
  EXPECT_EQ(Show(db.tree().GetNodesAndList()),
            "2|A|1|1|-|-; 5|a1|2|0|mA1|BAS; 6|~|2|0|-|-; 3|B|1|1|-|-; 7|b1|2|0|~|CLS; "
            "4|r1|1|0|-|-");
  // Only direct children, as ID, Name and level 1; a record or a missing ID gives Empty.
  EXPECT_EQ(Show(db.tree().GetNodesForParent(1)), "2|A|1; 3|B|1; 4|r1|1");
  EXPECT_EQ(Show(db.tree().GetNodesForParent(2)), "5|a1|1; 6|~|1");
  EXPECT_EQ(Show(db.tree().GetNodesForParent(4)), "Empty");
  EXPECT_EQ(Show(db.tree().GetNodesForParent(99)), "Empty");
  const vb::Variant nodes = db.tree().GetNodes();
  // IDs and levels must come as Long, not another integer type.
  EXPECT_EQ(nodes.GetArray()(0, 0).Type(), vb::VarType::Long);
  EXPECT_EQ(nodes.GetArray()(0, 2).Type(), vb::VarType::Long);
}

// A listing that cannot be read raises instead of answering Empty, which the dialogs would show
// as a database without nodes.
TEST(SQLTreeListings, OneRecordShowsItsContentNamesAndAFailureRaises) {
  TreeDb db(
      "UPDATE Tree SET rgt = 4 WHERE ID = 1;"
      "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (2, 'mod', 2, 3, 0);"
      "INSERT INTO List (Id, NameObj, ClassObj) VALUES (2, 'mMain', 'BAS');");
  EXPECT_EQ(Show(db.tree().GetNodesAndList()), "2|mod|1|0|mMain|BAS");
  Exec(db.path(), "DROP TABLE List;");
  db.Reopen();
  std::string source;
  EXPECT_EQ(ErrorOf([&] { db.tree().GetNodesAndList(); }, &source), zazav::CSQLTree::kError);
  EXPECT_EQ(source, "ViduzAZI.CSQLTree.GetNodesAndList / CSQLTree component failure");
  // GetNodes still lists after List is gone, since it does not read that table.
  EXPECT_EQ(Show(db.tree().GetNodes()), "2|mod|1|0");
  // With the tree table renamed, both remaining listings raise with their own member in the
  // source.
  Exec(db.path(), "ALTER TABLE Tree RENAME TO Gone;");
  db.Reopen();
  const struct {
    const char* member;
    std::function<vb::Variant()> read;
  } reads[] = {
      {"GetNodes", [&] { return db.tree().GetNodes(); }},
      {"GetNodesForParent", [&] { return db.tree().GetNodesForParent(1); }},
  };
  for (const auto& r : reads) {
    EXPECT_EQ(ErrorOf([&] { r.read(); }, &source), zazav::CSQLTree::kError) << r.member;
    EXPECT_EQ(source,
              std::string("ViduzAZI.CSQLTree.") + r.member + " / CSQLTree component failure");
  }
}

// The caption comes from the first NameMDB row; a Null name, no row or no table falls back to User
// Database.
TEST(SQLTreeListings, TheCaptionFallsBackToUserDatabase) {
  struct Case {
    const char* sql;
    const char* caption;
  } cases[] = {
      {"", "User Database"},
      {"UPDATE NameMDB SET Name = 'My Snippets';", "My Snippets"},
      {"UPDATE NameMDB SET Name = NULL;", "User Database"},
      {"DELETE FROM NameMDB;", "User Database"},
      {"DROP TABLE NameMDB;", "User Database"},
      {"UPDATE NameMDB SET Name = 'first'; INSERT INTO NameMDB VALUES ('second');", "first"},
  };
  for (const Case& c : cases) {
    TreeDb db(c.sql);
    EXPECT_EQ(db.tree().GetNameRootTree(), c.caption) << c.sql;
  }
}

// --- record content ---

struct Record {
  // The seven outputs in the order GetRecordsetFromList takes them.
  std::string text, title, obj, comp, name, cls, notes;
  bool found = false;
};

Record Read(zazav::CSQLTree& t, int32_t id) {
  Record r;
  r.found = t.GetRecordsetFromList(id, r.text, r.title, r.obj, r.comp, r.name, r.cls, r.notes);
  return r;
}

// found as True or False, then the seven texts joined by |, so Null columns and cleared outputs
// both show as empty fields.
std::string All(const Record& r) {
  return (r.found ? "True:" : "False:") + r.text + "|" + r.title + "|" + r.obj + "|" + r.comp +
         "|" + r.name + "|" + r.cls + "|" + r.notes;
}

// A record with a List row answers true with Null columns as empty texts; a folder or a record
// never saved answers false and clears outputs that held stale text.
TEST(SQLTreeRecords, ReadingGivesSevenTextsOrFalse) {
  TreeDb db(std::string(kExampleTree) +
            "INSERT INTO List (Id) VALUES (6);"
            "INSERT INTO List VALUES (5, 'code', 'head', 'body', 'comp', 'mA1', 'BAS', 'notes');");
  EXPECT_EQ(All(Read(db.tree(), 5)), "True:code|head|body|comp|mA1|BAS|notes");
  EXPECT_EQ(All(Read(db.tree(), 6)), "True:||||||");  // every column Null
  Record folder;
  folder.text = folder.notes = "stale";
  folder.found = db.tree().GetRecordsetFromList(2, folder.text, folder.title, folder.obj,
                                                folder.comp, folder.name, folder.cls, folder.notes);
  EXPECT_EQ(All(folder), "False:||||||");
  EXPECT_EQ(All(Read(db.tree(), 7)), "False:||||||");  // never saved
  // None of these reads shows a message.
  EXPECT_TRUE(Person().Events().empty());
}

// A read on a closed connection answers false and shows one message box, OK only with an empty
// title, whose text mentions the closed connection.
TEST(SQLTreeRecords, AFailedReadIsShownAndAnswersFalse) {
  TreeDb db(kExampleTree);
  db.cn()->Close();
  // Scripts the answer to the message box the failed read will show.
  Person().AnswerMsgBox(vb::vbOK);
  EXPECT_FALSE(Read(db.tree(), 5).found);
  const auto shown = Person().EventsOfKind("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].buttons, vb::vbOKOnly);
  EXPECT_EQ(shown[0].title, "");
  EXPECT_NE(shown[0].text.find("closed"), std::string::npos) << shown[0].text;
}

TEST(SQLTreeRecords, EmptyTextsKeepWhatIsStored) {
  TreeDb db(kExampleTree);
  CheckedTree tree(db.tree(), db.path());
  // Seven empty texts make the row and nothing else; again, no second row.
  tree.UpdateListFragment(5, "", "", "", "", "", "", "");
  tree.UpdateListFragment(5, "", "", "", "", "", "", "");
  EXPECT_EQ(ListRows(db.path()).size(), 1u);
  EXPECT_EQ(All(Read(db.tree(), 5)), "True:||||||");
  // The three tabs save one field each; an emptied Example tab keeps the old code.
  tree.UpdateListFragment(5, "", "", "", "", "", "old code", "");
  tree.UpdateListFragment(5, "", "", "", "", "", "", " ");
  tree.UpdateListFragment(5, "", "", "", "", "", "", "");
  EXPECT_EQ(All(Read(db.tree(), 5)), "True:old code|||||| ");
  // Storing a component keeps the code and the notes; an empty companion keeps the old one.
  tree.UpdateListFragment(5, "VERSION 5.00", "Form body", "\x01\x02", "frmOld", "FRM", "", "");
  // A new component replaces title, body, name and class, but its empty CompObj keeps the bytes
  // stored by the call before.
  tree.UpdateListFragment(5, "Attribute VB_Name", "Module body", "", "mNew", "BAS", "", "");
  EXPECT_EQ(All(Read(db.tree(), 5)),
            "True:old code|Attribute VB_Name|Module body|\x01\x02|mNew|BAS| ");
}

// The struct form writes each given field, an empty one included, and leaves the others as stored.
TEST(SQLTreeRecords, GivenFieldsAreWrittenEvenWhenEmpty) {
  TreeDb db(std::string(kExampleTree) +
            "INSERT INTO List VALUES (5, 'code', 'head', 'body', 'comp', 'mA1', 'BAS', 'notes');");
  CheckedTree tree(db.tree(), db.path());
  zazav::SnippetRecordUpdate clear;
  clear.TextModule = "";
  clear.CompObj = "";
  clear.TextUserNotes = "new notes";
  // Clears the code and the companion and replaces the notes; title, body, name and class stay.
  tree.UpdateListFragment(5, clear);
  EXPECT_EQ(All(Read(db.tree(), 5)), "True:|head|body||mA1|BAS|new notes");
  // Stored as Null.
  EXPECT_FALSE(ListRows(db.path())[5][0].has_value());
  // Nothing given: the row is made for a new record, nothing else changes.
  tree.UpdateListFragment(6, zazav::SnippetRecordUpdate{});
  EXPECT_EQ(All(Read(db.tree(), 6)), "True:||||||");
}

// NameObj takes at most 50 characters and ClassObj at most 3; a write with either too long raises
// and changes no row, whether the row exists or would be new.
TEST(SQLTreeRecords, FieldsThatDoNotFitStoreNothing) {
  TreeDb db(std::string(kExampleTree) + "INSERT INTO List (Id, Text) VALUES (5, 'code');");
  CheckedTree tree(db.tree(), db.path());
  const std::string before = Snapshot(db.path());
  const std::function<void()> writes[] = {
      [&] { tree.UpdateListFragment(5, "h", "b", "", std::string(51, 'm'), "BAS", "x", "n"); },
      [&] { tree.UpdateListFragment(5, "h", "b", "", "m", "FRMX", "x", "n"); },
      // A NUL counts as a character: the database's own count would stop there.
      [&] {
        tree.UpdateListFragment(5, "h", "b", "", std::string("a\0", 2) + std::string(60, 'm'),
                                "BAS", "x", "n");
      },
      [&] { tree.UpdateListFragment(5, "h", "b", "", "m", std::string("B\0XYZW", 6), "x", "n"); },
      // A new row fails too, and is not left behind.
      [&] { tree.UpdateListFragment(6, "h", "b", "", std::string(51, 'm'), "BAS", "x", "n"); },
      // No node, no row.
      [&] { tree.UpdateListFragment(99, "", "", "", "", "", "x", ""); },
  };
  for (const auto& w : writes) {
    std::string source;
    EXPECT_EQ(ErrorOf(w, &source), zazav::CSQLTree::kError);
    EXPECT_EQ(source, "ViduzAZI.CSQLTree.UpdateListFragment / CSQLTree component failure");
    EXPECT_EQ(Snapshot(db.path()), before);
  }
  // The longest that fit are stored whole.
  tree.UpdateListFragment(5, "", "", "", std::string(50, 'm'), "CTL", "", "");
  EXPECT_EQ(Read(db.tree(), 5).name, std::string(50, 'm'));
}

TEST(SQLTreeRecords, CompanionBytesSurviveByteForByte) {
  TreeDb db(kExampleTree);
  CheckedTree tree(db.tree(), db.path());
  std::string block;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b)
      block += static_cast<char>(b);
  // Three rounds of all 256 byte values, a NUL and a tail: 773 bytes that must come back
  // unchanged.
  block += std::string(1, '\0') + "tail";
  tree.UpdateListFragment(5, "VERSION 5.00", "body", block, "frmBytes", "FRM", "", "");
  EXPECT_TRUE(Read(db.tree(), 5).comp == block);
  zazav::SnippetRecordUpdate again;
  again.CompObj = block.substr(0, 256);
  // The shorter value replaces the stored one whole, with none of the old tail left, and keeps the
  // title, since only CompObj is given; it must still read back so after a reopen.
  tree.UpdateListFragment(5, again);
  db.Reopen();
  const Record r = Read(db.tree(), 5);
  EXPECT_EQ(r.comp.size(), 256u);
  EXPECT_TRUE(r.comp == block.substr(0, 256));
  EXPECT_EQ(r.title, "VERSION 5.00");
}

}  // namespace
