#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/vb/variant.h"

namespace zazav {

// The fields of a record's List row that one write changes. A field that holds a value is
// written, also when the value is empty (the column is then cleared: stored as Null, read back
// as ""); a field without a value keeps what is stored. TextModule is stored in column Text.
struct SnippetRecordUpdate {
  std::optional<std::string> TitleObj;
  std::optional<std::string> TextObj;
  std::optional<std::string> CompObj;
  std::optional<std::string> NameObj;
  std::optional<std::string> ClassObj;
  std::optional<std::string> TextModule;
  std::optional<std::string> TextUserNotes;
};

// One snippet database's tree of folders and records (table Tree, a nested set: the hidden
// root has ID 1 and bounds 1 and 2N) and the content of its records (table List).
//
// Use: set Connection, then TableName ("Tree"), which prepares the statements; then any
// operation. A tree whose connection is replaced keeps its statements on the old connection
// until TableName is set again.
//
// Every change (AddNode, DeleteNode, UpdateNodeName, the four moves, UpdateListFragment) runs in
// one transaction (a save point inside a transaction the caller opened on the connection
// through BeginTrans). When any statement of it fails, everything it did is rolled back and the
// change reports the failure: AddNode answers 0, DeleteNode and UpdateNodeName False, the moves
// and UpdateListFragment raise kError with the source "ViduzAZI.CSQLTree.<member>" and the
// description "CSQLTree component failure". Text reaches the database only as parameters. A
// database another process is writing is waited for (the connection's busy timeout), as Jet
// waits for a lock.
//
// A snippet dialog loads its trees and stores a component like this:
//
//   auto tree = std::make_shared<CSQLTree>();
//   tree->Connection(item->mConnectMDB());        // item: a cConnectionMDB of gConnectionMDBs
//   tree->TableName("Tree");
//   trees.Add(tree, item->NameConnect());          // trees: the dialog's CSQLTrees
//   const vb::Variant nodes = tree->GetNodesAndList();
//   ...
//   const int32_t id = trees.item(name)->AddNode("mMain", folderId, 0, 0, 0);  // 0: failed
//   SnippetRecordUpdate record;
//   record.TitleObj = head;  record.TextObj = body;  record.NameObj = "mMain";
//   record.ClassObj = "BAS";  record.CompObj = "";  // a module has no companion: cleared
//   trees.item(name)->UpdateListFragment(id, record);  // raises on a failure
class CSQLTree {
 public:
  // The error number of CSQLTree and CSQLTrees: hexadecimal 80040064.
  static constexpr int32_t kError = -2147221404;
  // The most rows a move works on (the Snippet Manager's limit; no real library comes close).
  static constexpr int32_t kMaxMoveRows = 500000;
  // The longest node name, in characters.
  static constexpr size_t kMaxName = 255;
  // The longest List.NameObj and List.ClassObj, in characters.
  static constexpr size_t kMaxNameObj = 50;
  static constexpr size_t kMaxClassObj = 3;
  // The name's first kMaxNameObj characters, as List.NameObj holds them; the name itself when it
  // fits.
  static std::string FitNameObj(const std::string& name);

  CSQLTree();
  ~CSQLTree();
  CSQLTree(const CSQLTree&) = delete;
  CSQLTree& operator=(const CSQLTree&) = delete;

  // The database's open connection (shared with its cConnectionMDB); nullptr detaches the tree.
  const std::shared_ptr<ado::Connection>& Connection() const { return connection_; }
  void Connection(std::shared_ptr<ado::Connection> Conn);

  // The tree table's name; setting it prepares the statements on the connection (nothing
  // without one). A name that is no plain table name leaves every operation failing.
  const std::string& TableName() const { return tableName_; }
  void TableName(const std::string& sTableName);

  // Adds a node named sName of kind TreeRoot (1 folder, 0 record) and answers its new ID; 0
  // when nothing was added (a name over 255 characters, no such folder, a failure). The place:
  // under the folder Parent (a folder as its first child, a record as its last); else just
  // before the folder Before; else just after the folder After; else last under the root.
  int32_t AddNode(const std::string& sName, int32_t Parent, int32_t Before, int32_t After,
                  int32_t TreeRoot);
  // Deletes the node and its subtree (their List rows go with them) and closes the gap.
  // Answers whether it deleted: False for a missing node, for the root (ID 1) and on a failure.
  bool DeleteNode(int32_t NodeID);
  // Renames the node. False when no node has the ID, the name is over 255 characters, or the
  // write failed.
  bool UpdateNodeName(int32_t NodeID, const std::string& sNewName);

  // NodeArray: every node but the root, in tree order (ascending lft), as a 2-D array
  // (row, column) from 0: columns 0 ID, 1 Name (Null stays Null), 2 level (1 for a child of the
  // root), 3 Root (1 folder, 0 record). Empty when the tree holds only its root. A listing
  // that cannot be read (a locked or damaged file, no table) raises kError with the source
  // "ViduzAZI.CSQLTree.<member>": it is never shown as an empty tree. GetNodesAndList adds
  // 4 NameObj and 5 ClassObj of the node's List row: Empty when the node has none, Null kept as
  // Null.
  vb::Variant GetNodes();
  vb::Variant GetNodesAndList();
  // The direct children of ParentID in ascending ID: columns 0 ID, 1 Name, 2 level 1. Empty
  // when it has none; a failure raises as the listings above do.
  vb::Variant GetNodesForParent(int32_t ParentID);
  // The caption of the database: the first NameMDB.Name; "User Database" when there is none,
  // it is Null, or it cannot be read.
  std::string GetNameRootTree();

  // The moves; CurrentRoot is the node's kind (1 folder, 0 record) as the caller knows it.
  // A move that finds no place to go changes nothing and raises nothing.
  // Up and Down swap the node (with its subtree) with its previous or next sibling when that
  // sibling is of the kind CurrentRoot (Down: the node too).
  void MoveUpNode(int32_t myID, int32_t CurrentRoot);
  void MoveDownNode(int32_t myID, int32_t CurrentRoot);
  // Left moves the node out of its parent into its grandparent: as the first child when
  // CurrentRoot is 1, else as the last.
  void MoveLeftNode(int32_t myID, int32_t CurrentRoot);
  // Right moves the node into the first folder among its siblings (unless that is the node):
  // as its first child when CurrentRoot is 1, else as its last.
  void MoveRightNode(int32_t myID, int32_t CurrentRoot);

  // Reads the List row of id into the seven texts (Null as "") and answers True; False, with
  // seven empty texts, when there is no row. A failure is shown in a message box and answers
  // False; the texts then hold what was read before it.
  bool GetRecordsetFromList(int32_t id, std::string& Text, std::string& TitleObj,
                            std::string& TextObj, std::string& CompObj, std::string& NameObj,
                            std::string& ClassObj, std::string& TextUserNotes);
  // Makes sure the List row of id exists, then writes the texts that are not empty; an empty
  // text keeps the stored value (the Snippet Manager's three save commands rely on this).
  void UpdateListFragment(int32_t id, const std::string& TitleObj, const std::string& TextObj,
                          const std::string& CompObj, const std::string& NameObj,
                          const std::string& ClassObj, const std::string& TextModule,
                          const std::string& TextUserNotes);
  // The same with one optional value per field (see SnippetRecordUpdate): a cleared field is
  // stored cleared. A row of no node, a NameObj over 50 or a ClassObj over 3 characters fail.
  void UpdateListFragment(int32_t id, const SnippetRecordUpdate& values);

 private:
  struct Commands;
  struct Bounds {
    int32_t lft = 0;
    int32_t rgt = 0;
    explicit operator bool() const { return lft != 0 || rgt != 0; }
  };

  void PrepareCommands();
  ado::Connection& Need() const;
  // The prepared commands; error 91 before the table is set, as Need.
  const Commands& Cmds() const;
  std::shared_ptr<ado::Recordset> Run(const std::shared_ptr<ado::Command>& cmd,
                                      std::initializer_list<vb::Variant> values);
  int32_t RunChange(const std::shared_ptr<ado::Command>& cmd,
                    std::initializer_list<vb::Variant> values);
  vb::Variant ListNodes(bool withList);
  vb::Variant ChildNodes(int32_t ParentID);

  // The private queries of the moves.
  int32_t LevelNode(int32_t id);
  std::pair<int32_t, int32_t> LevelNodeDown(int32_t id, int32_t kind);  // (ReturnID, LevelOut)
  std::pair<int32_t, int32_t> LevelNodeUp(int32_t id, int32_t kind);
  Bounds GetNodeID(int32_t id);
  int32_t GetParentID(int32_t id);
  int32_t GetChildrenID(int32_t id);
  // Every bound in [first, mid] moves up past (mid, last], every bound in (mid, last] down to
  // start at first: two neighbouring blocks of the nested set change places. low (<= first) is
  // the least lft of a row whose rgt lies in the blocks.
  void SwapBlocks(int32_t low, int32_t first, int32_t mid, int32_t last);
  // Up (previous) or Down: the node and its sibling of the kind change places.
  void SwapWithSibling(int32_t id, int32_t kind, bool previous);
  // The checks every move makes first: the row limit. Answers the node's bounds (none when
  // it does not exist).
  Bounds StartMove(int32_t id);

  // The record access of UpdateListFragment.
  void InsertIdTableList(int32_t id);
  bool CheckIdTableList(int32_t id);

  std::shared_ptr<ado::Connection> connection_;
  std::string tableName_;
  std::unique_ptr<Commands> commands_;
};

}  // namespace zazav
