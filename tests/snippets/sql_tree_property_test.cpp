// The tree store against a plain in-memory tree, over random trees and random sequences of
// changes; and its listings against the grouped self-join queries they stand for.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "snippets/sql_tree.h"
#include "tree_fixture.h"

using namespace treetest;

namespace {

// --- random sequences of changes ---

class RandomChanges : public ::testing::TestWithParam<int> {};

// Builds zero to four pieces drawn at random from a set that mixes quotes, wildcard signs, line
// breaks, tabs, brackets and non-ASCII bytes, then cuts the result to maxLength. Zero pieces give
// an empty string, so empty names and fields come up too. Example: the single piece O'Brien with
// maxLength 3 gives O'B.
std::string RandomText(std::mt19937& rng, size_t maxLength) {
  static const std::string pieces[] = {"Sub ", "x", "O'Brien", "\"q\"", "%_*", "\xE9t\xE9",
                                       "\r\n", " ", "End If",  "\t",    "[b]"};
  std::string s;
  const size_t n = std::uniform_int_distribution<size_t>(0, 4)(rng);
  for (size_t i = 0; i < n; ++i)
    s += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(rng)];
  return s.substr(0, maxLength);
}

// Writes a random model tree of 0 to 200 nodes into a new database, then makes 100 random changes
// to both the store and the model. Each change compares what the two answer, and after every step
// the Tree and List tables must equal the model's rows, so a failure names its step, operation and
// id.
TEST_P(RandomChanges, TheStoreAgreesWithTheModelAfterEveryStep) {
  // Each parameter gives its own fixed seed, so a failing seed replays the same tree and steps.
  std::mt19937 rng(static_cast<unsigned>(GetParam()) * 7919u);
  // True with the given percent chance: a draw from 0 to 99 that lies below percent, so chance(85)
  // holds for 85 of the 100 values.
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
  };
  const int size = std::uniform_int_distribution<int>(0, 200)(rng);
  TreeModel model = TreeModel::Random(rng, size);
  TreeDb db;
  model.Store(db.path());
  db.Reopen();
  CheckedTree tree(db.tree(), db.path());
  ASSERT_EQ(CheckInvariants(db.path()), "");

  auto anyId = [&]() -> int32_t {
    if (chance(4)) return chance(50) ? 1 : 9999;  // the root, or no node at all
    const std::vector<int32_t> ids = model.Ids();
    return ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(rng)];
  };
  auto kindOf = [&](int32_t id) {
    const int32_t real = model.Has(id) ? model.At(id).kind : 0;
    return chance(85) ? real : 1 - real;  // now and then the caller's kind is wrong
  };
  auto field = [&]() -> std::optional<std::string> {
    if (chance(40)) return std::nullopt;
    if (chance(5)) return std::string(51, 'n');  // too long for NameObj
    return RandomText(rng, 3);
  };

  // Eleven operations drawn evenly: 0 and 1 add, 2 deletes, 3 renames, 4 to 7 are the four moves,
  // 8 and 9 write record content in its two forms, and 10 checks Up followed by Down.
  for (int step = 0; step < 100; ++step) {
    const int op = std::uniform_int_distribution<int>(0, 10)(rng);
    const int32_t id = anyId();
    std::string what =
        "step " + std::to_string(step) + " op " + std::to_string(op) + " id " + std::to_string(id);
    switch (op) {
      case 0:
      case 1: {
        // Kind 1 is a folder and kind 0 a record, as in the moves and the listings.
        const int32_t kind = op == 0 ? 1 : 0;
        // One name in twenty is 256 characters, one over the accepted length, so both sides must
        // refuse it and answer 0.
        const std::string name = chance(5) ? std::string(256, 'n') : RandomText(rng, 300);
        // AddNode answers the new ID or 0, so the model must predict the very ID the store hands
        // out.
        EXPECT_EQ(tree.AddNode(name, id, 0, 0, kind), model.AddNode(name, id, kind)) << what;
        break;
      }
      case 2:
        EXPECT_EQ(tree.DeleteNode(id), model.DeleteNode(id)) << what;
        break;
      case 3: {
        const std::string name = chance(5) ? std::string(256, 'n') : RandomText(rng, 300);
        EXPECT_EQ(tree.UpdateNodeName(id, name), model.UpdateNodeName(id, name)) << what;
        break;
      }
      case 4:
      case 5:
      case 6:
      case 7: {
        using StoreMove = void (CheckedTree::*)(int32_t, int32_t);
        using ModelMove = void (TreeModel::*)(int32_t, int32_t);
        // Pairs the store's and the model's moves in the order Up, Down, Left, Right, so op minus
        // 4 picks the same move on both. Moves answer nothing; they are compared only through the
        // tables checked after the step.
        const std::pair<StoreMove, ModelMove> moves[] = {
            {&CheckedTree::MoveUpNode, &TreeModel::MoveUpNode},
            {&CheckedTree::MoveDownNode, &TreeModel::MoveDownNode},
            {&CheckedTree::MoveLeftNode, &TreeModel::MoveLeftNode},
            {&CheckedTree::MoveRightNode, &TreeModel::MoveRightNode}};
        // A wrong kind changes where the store places the node, and the model must make the same
        // choice.
        const int32_t kind = kindOf(id);
        (tree.*moves[op - 4].first)(id, kind);
        (model.*moves[op - 4].second)(id, kind);
        break;
      }
      case 10: {
        // Up then Down of the same node, of its own kind, gives back the table when Up moved it.
        const int32_t kind = model.Has(id) ? model.At(id).kind : 0;
        const std::string before = Snapshot(db.path());
        tree.MoveUpNode(id, kind);
        model.MoveUpNode(id, kind);
        // When Up leaves the table as it was, Down would be a different move rather than an undo,
        // so the round trip is only checked after a real Up.
        if (Snapshot(db.path()) == before) break;
        tree.MoveDownNode(id, kind);
        model.MoveDownNode(id, kind);
        EXPECT_EQ(Snapshot(db.path()), before) << what;
        break;
      }
      case 8:
      case 9: {
        // A field left out is not written; a given field is written even when empty.
        zazav::SnippetRecordUpdate v;
        v.TitleObj = field();
        v.TextObj = field();
        v.CompObj = field();
        v.NameObj = field();
        // ClassObj is usually at most three characters, the length the store accepts, so most
        // writes go through.
        v.ClassObj = chance(90) ? std::optional<std::string>(RandomText(rng, 3)) : field();
        v.TextModule = field();
        v.TextUserNotes = field();
        if (op == 9) {
          // The form in which an empty text keeps the stored value.
          auto text = [](const std::optional<std::string>& f) { return f.value_or(""); };
          for (auto* f : {&v.TitleObj, &v.TextObj, &v.CompObj, &v.NameObj, &v.ClassObj,
                          &v.TextModule, &v.TextUserNotes})
            if (*f && (*f)->empty()) f->reset();
          bool raised = false;
          try {
            tree.UpdateListFragment(id, text(v.TitleObj), text(v.TextObj), text(v.CompObj),
                                    text(v.NameObj), text(v.ClassObj), text(v.TextModule),
                                    text(v.TextUserNotes));
          } catch (const vb::VbError& e) {
            // Only the store's own error number counts as a refused write; WriteList answers
            // whether the write should go through.
            raised = e.Number() == zazav::CSQLTree::kError;
          }
          EXPECT_EQ(!raised, model.WriteList(id, v)) << what;
        } else {
          bool raised = false;
          try {
            tree.UpdateListFragment(id, v);
          } catch (const vb::VbError& e) {
            raised = e.Number() == zazav::CSQLTree::kError;
          }
          EXPECT_EQ(!raised, model.WriteList(id, v)) << what;
        }
        break;
      }
    }
    // ASSERT, since once the tables differ every later step would repeat the failure.
    ASSERT_EQ(TreeRows(db.path()), model.Rows()) << what;
    ASSERT_EQ(ListRows(db.path()), model.List()) << what;
  }
}

// Range excludes its end, so the seeds are 1 through 8.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomChanges, ::testing::Range(1, 9));

// --- the listings against the grouped self-joins ---

// A Variant with its type: "L5", "S'x'", "N" (Null), "E" (Empty).
std::string Typed(const vb::Variant& v) {
  if (v.IsEmpty()) return "E";
  if (v.IsNull()) return "N";
  if (v.IsString()) return "S'" + v.GetString() + "'";
  if (v.Type() == vb::VarType::Long) return "L" + std::to_string(v.GetLong());
  // Any other type prints ? and its VarType number, so a listing with right values in another type
  // still fails the comparison.
  return "?" + std::to_string(static_cast<int>(v.Type()));
}

// Prints each cell from index 0 to each UBound, cells split by | and each row ending in a newline.
std::string Typed(const vb::Array& a) {
  std::string out;
  for (int32_t r = 0; r <= a.UBound(1); ++r) {
    for (int32_t c = 0; c <= a.UBound(2); ++c)
      out += Typed(a(r, c)) + (c < a.UBound(2) ? "|" : "");
    out += "\n";
  }
  return out;
}

// The bool only selects this overload; arrays go row by row, anything else, such as Empty, prints
// as one token.
std::string Typed(const vb::Variant& v, bool) {
  return v.IsArray() ? Typed(v.GetArray()) : Typed(v);
}

// A static cursor knows RecordCount before the rows are read, which the arrays below are sized
// from.
std::shared_ptr<ado::Recordset> Open(const std::shared_ptr<ado::Connection>& cn,
                                     const std::string& sql) {
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(sql, cn, ado::adOpenStatic, ado::adLockOptimistic);
  return rs;
}

// The node lists as the grouped self-join gives them, filled step by step.
vb::Variant JoinedNodes(const std::shared_ptr<ado::Connection>& cn, bool withList) {
  auto rs = Open(cn, withList ? "SELECT K2.ID, K2.Name, COUNT(*) AS lvl, K2.Root  FROM Tree as K1, "
                                "Tree as K2 WHERE K2.lft BETWEEN K1.lft AND K1.rgt GROUP BY "
                                "K2.ID, K2.Name, K2.Root, K2.lft ORDER BY K2.lft"
                              : "SELECT K2.ID, K2.Name, Count(*) AS lvl, K2.Root FROM Tree AS K1, "
                                "Tree AS K2 WHERE K2.lft Between K1.lft And K1.rgt GROUP BY "
                                "K2.ID, K2.Name, K2.Root, K2.lft ORDER BY K2.lft");
  // Root alone, or no row, answers Empty, as the store does for a database without nodes.
  if (rs->RecordCount() < 2) return vb::Variant();
  // One row fewer than the result, since the root row is skipped. Example: 7 rows give UBound 5,
  // six nodes.
  vb::Array a(0, rs->RecordCount() - 2, 0, withList ? 5 : 3);
  int32_t i = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    if (rs->Fields("ID").Value().GetLong() <= 1) continue;
    a(i, 0) = rs->Fields("ID").Value();
    a(i, 1) = rs->Fields("Name").Value();
    a(i, 2) = vb::Variant(rs->Fields("lvl").Value().GetLong() - 1);
    a(i, 3) = rs->Fields("Root").Value();
    ++i;
  }
  // List rows fill columns 4 and 5 of their node by ID; nodes without one keep Empty, and a Null
  // NameObj stays Null.
  if (withList) {
    auto list = Open(cn, "SELECT Id, NameObj, ClassObj From List ORDER BY Id");
    for (; !list->Eof(); list->MoveNext()) {
      const int32_t id = list->Fields("Id").Value().GetLong();
      if (id <= 1) continue;
      for (int32_t r = 0; r <= a.UBound(1); ++r)
        if (!a(r, 0).IsEmpty() && a(r, 0).GetLong() == id) {
          a(r, 4) = list->Fields("NameObj").Value();
          a(r, 5) = list->Fields("ClassObj").Value();
          break;
        }
    }
  }
  return vb::Variant(a);
}

// K3 is the parent, K1 any node inside it and K2 any node inside K1, so the count is K2's depth
// below the parent plus one. Example: for parent 1, A counts R and A, lvl 2, listed as level 1.
// Rows come by depth, then ID.
vb::Variant JoinedChildren(const std::shared_ptr<ado::Connection>& cn, int32_t parent) {
  auto rs = Open(cn,
                 "SELECT K2.ID, K2.Name, COUNT(*) AS lvl  FROM Tree as K1, Tree as K2, Tree as K3 "
                 "WHERE (K2.lft BETWEEN K1.lft AND K1.rgt) AND (K1.lft BETWEEN K3.lft AND K3.rgt) "
                 "AND (K3.ID = " +
                     std::to_string(parent) +
                     ") GROUP BY K2.lft, K2.ID, K2.Name  ORDER BY COUNT(*), K2.ID");
  // Keeps only the direct children; RecordCount then counts the filtered rows that size the array.
  rs->Filter(vb::Variant("lvl = 2"));
  // A record, a childless folder or a missing parent answers Empty.
  if (rs->Eof()) return vb::Variant();
  vb::Array a(0, rs->RecordCount() - 1, 0, 2);
  for (int32_t i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
    a(i, 0) = rs->Fields("ID").Value();
    a(i, 1) = rs->Fields("Name").Value();
    a(i, 2) = vb::Variant(rs->Fields("lvl").Value().GetLong() - 1);
  }
  return vb::Variant(a);
}

// Compares typed cells, not only values, over trees from empty upward, with List rows for about a
// third of the non-root nodes, a quarter of those with a Null NameObj.
TEST(Listings, EqualTheGroupedSelfJoinsOnRandomTrees) {
  std::mt19937 rng(20240611);
  for (int size : {0, 1, 2, 7, 40, 120, 200}) {
    TreeModel model = TreeModel::Random(rng, size);
    // Content names for some nodes, Null ones among them.
    std::string sql;
    for (int32_t id : model.Ids()) {
      // Skips the root and, by a draw from 0 to 2, two nodes in three.
      if (id == 1 || std::uniform_int_distribution<int>(0, 2)(rng) != 0) continue;
      const bool null = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
      sql += "INSERT INTO List (Id, NameObj, ClassObj) VALUES (" + std::to_string(id) + ", " +
             (null ? "NULL" : "'m" + std::to_string(id) + "'") + ", 'BAS');";
    }
    TreeDb db;
    model.Store(db.path());
    if (!sql.empty()) Exec(db.path(), sql);
    // One tree of the run gets a Null node name, which must stay Null in every listing.
    if (size == 40) Exec(db.path(), "UPDATE Tree SET Name = NULL WHERE ID = 5;");
    db.Reopen();
    const std::string what = "size " + std::to_string(size);
    EXPECT_EQ(Typed(db.tree().GetNodes(), true), Typed(JoinedNodes(db.cn(), false), true)) << what;
    EXPECT_EQ(Typed(db.tree().GetNodesAndList(), true), Typed(JoinedNodes(db.cn(), true), true))
        << what;
    for (int32_t id : model.Ids())
      EXPECT_EQ(Typed(db.tree().GetNodesForParent(id), true),
                Typed(JoinedChildren(db.cn(), id), true))
          << what << " parent " << id;
    // A parent ID that is in no tree answers Empty.
    EXPECT_EQ(Typed(db.tree().GetNodesForParent(9999), true), "E");
  }
}

}  // namespace
