#include "snippets/sql_tree.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/ado/recordset.h"
#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav {
namespace {

const char* const kDefaultCaption = "User Database";
const char* const kFailure = "CSQLTree component failure";

// The failure of a member that raises: whatever went wrong inside becomes the class's error,
// with the member as its source.
template <class F>
void Raising(const char* member, F&& body) {
  OnErrorGoTo(std::forward<F>(body), [&](const vb::VbError&) {
    vb::Raise(CSQLTree::kError, std::string("ViduzAZI.CSQLTree.") + member, kFailure);
  });
}

// One change of the tree: a transaction (a save point inside the caller's), rolled back unless
// committed, so that a failure anywhere leaves the tables as they were.
class Change {
 public:
  explicit Change(ado::Connection& cn) : cn_(cn) { cn_.BeginTrans(); }
  ~Change() {
    // A rollback that fails leaves nothing more to undo.
    if (!committed_) ResumeNext([&] { cn_.RollbackTrans(); });
  }
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  void Commit() {
    cn_.CommitTrans();
    committed_ = true;
  }

 private:
  ado::Connection& cn_;
  bool committed_ = false;
};

int32_t Long(const vb::Variant& v) {
  return vb::CLng(v);
}

// Characters as the database counts them (the ANSI text may hold multi-byte characters).
size_t Characters(const std::string& ansi) {
  size_t n = 0;
  for (unsigned char c : vb::AnsiToUtf8(ansi))
    n += (c & 0xC0) != 0x80;
  return n;
}

// How many of the ranges [lft, rgt] hold a point: what the grouped self-join of the listings
// counts (K1.lft <= point <= K1.rgt), found by two binary searches instead of a join.
class RangeCounter {
 public:
  void Reserve(size_t n) {
    lefts_.reserve(n);
    rights_.reserve(n);
  }
  void Add(int32_t lft, int32_t rgt) {
    if (lft > rgt) return;  // holds no point
    lefts_.push_back(lft);
    rights_.push_back(rgt);
  }
  void Seal() {
    std::sort(lefts_.begin(), lefts_.end());
    std::sort(rights_.begin(), rights_.end());
  }
  // Every range that ends before the point also starts before it.
  size_t Holding(int32_t point) const {
    const auto started = std::upper_bound(lefts_.begin(), lefts_.end(), point) - lefts_.begin();
    const auto ended = std::lower_bound(rights_.begin(), rights_.end(), point) - rights_.begin();
    return static_cast<size_t>(started - ended);
  }

 private:
  std::vector<int32_t> lefts_;
  std::vector<int32_t> rights_;
};

struct NodeRow {
  vb::Variant id;
  vb::Variant name;
  int32_t lft;
  int32_t rgt;
  vb::Variant root;
};

}  // namespace

// The statements, prepared once per TableName. The tree's table is named as set; List and
// NameMDB are fixed.
struct CSQLTree::Commands {
  std::shared_ptr<ado::Command> cmdNodeByID, cmdFolderByID, cmdShiftFrom, cmdDeleteRange,
      cmdInsertNode, cmdIdentity, cmdRename, cmdNodeDepth, cmdSwapBlocks, cmdSwapWideBlocks,
      cmdRowCount, cmdNodeBounds, cmdNextSibling, cmdPreviousSibling, cmdParent, cmdFirstFolder,
      cmdNodesInOrder, cmdListNames, cmdCaption, cmdListRow, cmdListRowExists, cmdInsertListRow,
      cmdUpdateListRow;
};

CSQLTree::CSQLTree() = default;

CSQLTree::~CSQLTree() {
  commands_.reset();
  connection_.reset();
}

void CSQLTree::Connection(std::shared_ptr<ado::Connection> Conn) {
  connection_ = std::move(Conn);
}

void CSQLTree::TableName(const std::string& sTableName) {
  tableName_ = sTableName;
  PrepareCommands();
}

void CSQLTree::PrepareCommands() {
  commands_.reset();
  if (!connection_) return;
  // The name goes into the statements in brackets; one that would end them early is refused.
  if (tableName_.empty() || tableName_.find(']') != std::string::npos) return;
  LeaveQuietly([&] {
    if (connection_->State() != ado::adStateOpen) connection_->Open();
  });
  const std::string t = "[" + tableName_ + "]";
  auto c = std::make_unique<Commands>();
  auto make = [&](std::shared_ptr<ado::Command>& cmd, const std::string& sql) {
    cmd = std::make_shared<ado::Command>();
    cmd->ActiveConnection(connection_);
    cmd->CommandType(ado::adCmdText);
    cmd->CommandText(sql);
    cmd->Prepared(true);
  };
  make(c->cmdNodeByID, "SELECT ID, Name, lft, rgt, Root FROM " + t + " WHERE ID = @ItemID");
  make(c->cmdFolderByID,
       "SELECT ID, Name, lft, rgt, Root FROM " + t + " WHERE (ID = @ItemID And Root=1)");
  // Opens or closes a gap of Gap bound values at NewLeft: every bound at or after it moves.
  // One pass: a row whose lft moves has its rgt after it too.
  make(c->cmdShiftFrom, "UPDATE " + t +
                            " SET lft = lft + IIf(lft >= @NewLeft, @Gap, 0), rgt = rgt + @Gap "
                            "WHERE rgt >= @NewLeft");
  make(c->cmdDeleteRange, "DELETE FROM " + t + " WHERE lft BETWEEN @Lft AND @Rgt");
  make(c->cmdInsertNode,
       "INSERT INTO " + t + " (Name, lft, rgt, Root) VALUES (@Name, @Lft, @Rgt, @Root)");
  make(c->cmdIdentity, "SELECT @@IDENTITY AS NewID");
  make(c->cmdRename, "UPDATE " + t + " SET Name = @Name WHERE ID = @Id");
  // The depth count: the rows whose range holds the node's lft, the node itself included.
  make(c->cmdNodeDepth, "SELECT Count(P2.ID) AS indentation FROM " + t + " AS P1, " + t +
                            " AS P2 WHERE P1.ID = @Id AND P2.lft <= P1.lft AND P2.rgt >= P1.lft");
  // Two neighbouring blocks of bounds, [First, Mid] and (Mid, Last], change places. Over a
  // short range the lft index finds the rows; over most of the table one pass over the rows
  // costs less than collecting them through the index first (+lft keeps the index out).
  const std::string swap =
      "UPDATE " + t +
      " SET lft = lft + IIf(lft Between @First And @Mid, @Up, IIf(lft Between @First And @Last, "
      "@Down, 0)), rgt = rgt + IIf(rgt Between @First And @Mid, @Up, IIf(rgt Between @First And "
      "@Last, @Down, 0)) WHERE ";
  make(c->cmdSwapBlocks, swap + "lft Between @Low And @Last And (lft >= @First Or rgt >= @First)");
  make(c->cmdSwapWideBlocks,
       swap + "+lft Between @Low And @Last And (lft >= @First Or rgt >= @First)");
  make(c->cmdRowCount, "SELECT Count(*) AS N FROM " + t);
  make(c->cmdNodeBounds, "SELECT ID, lft, rgt FROM " + t + " WHERE (ID=@Id)");
  make(c->cmdNextSibling, "SELECT P3.ID AS ReturnID FROM " + t + " AS P5, " + t +
                              " AS P3 WHERE P5.ID = @Id And P5.Root = @Kind And P3.lft = "
                              "P5.rgt + 1 And P3.Root = @Kind");
  make(c->cmdPreviousSibling, "SELECT P3.ID AS ReturnID FROM " + t + " AS P5, " + t +
                                  " AS P3 WHERE P5.ID = @Id And P3.rgt = P5.lft - 1 And "
                                  "P3.Root = @Kind");
  // The parent: of the nodes whose range holds the node's lft, the one that starts last before
  // it. Max stops the scan of the lft index there, instead of reading every row before the node.
  make(c->cmdParent, "SELECT ID AS ReturnID FROM " + t + " WHERE lft = (SELECT Max(P2.lft) FROM " +
                         t + " AS P1, " + t +
                         " AS P2 WHERE P1.ID = @Id AND P2.lft < P1.lft AND P2.rgt >= P1.lft)");
  // The first folder child: the first folder after the node's lft inside its range (children
  // before it are records, which hold nothing).
  make(c->cmdFirstFolder, "SELECT ID AS ReturnID FROM " + t +
                              " WHERE lft = (SELECT Min(P2.lft) FROM " + t + " AS P1, " + t +
                              " AS P2 WHERE P1.ID = @Id AND P2.lft > P1.lft AND P2.lft <= P1.rgt "
                              "AND P2.Root = 1)");
  make(c->cmdNodesInOrder, "SELECT ID, Name, lft, rgt, Root FROM " + t + " ORDER BY lft");
  make(c->cmdListNames, "SELECT Id, NameObj, ClassObj From List ORDER BY Id");
  make(c->cmdCaption, "SELECT Name FROM NameMDB");
  make(c->cmdListRow,
       "SELECT Id, Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes FROM List "
       "WHERE Id = @Id");
  make(c->cmdListRowExists, "SELECT List.Id From List WHERE (List.Id= @Id)");
  make(c->cmdInsertListRow, "INSERT INTO List (Id) VALUES (@Id)");
  // Each column is written when its flag is set, else kept.
  make(c->cmdUpdateListRow,
       "UPDATE List SET TitleObj = IIf(@SetTitleObj, @TitleObj, TitleObj), TextObj = "
       "IIf(@SetTextObj, @TextObj, TextObj), CompObj = IIf(@SetCompObj, @CompObj, CompObj), "
       "NameObj = IIf(@SetNameObj, @NameObj, NameObj), ClassObj = IIf(@SetClassObj, @ClassObj, "
       "ClassObj), Text = IIf(@SetText, @Text, Text), TextUserNotes = IIf(@SetTextUserNotes, "
       "@TextUserNotes, TextUserNotes) WHERE Id = @Id");
  commands_ = std::move(c);
}

ado::Connection& CSQLTree::Need() const {
  if (!connection_ || !commands_) vb::Raise(vb::err::kObjectNotSet);
  return *connection_;
}

const CSQLTree::Commands& CSQLTree::Cmds() const {
  Need();
  return *commands_;
}

std::shared_ptr<ado::Recordset> CSQLTree::Run(const std::shared_ptr<ado::Command>& cmd,
                                              std::initializer_list<vb::Variant> values) {
  Need();
  return cmd->Execute(std::vector<vb::Variant>(values));
}

int32_t CSQLTree::RunChange(const std::shared_ptr<ado::Command>& cmd,
                            std::initializer_list<vb::Variant> values) {
  Need();
  int32_t affected = 0;
  cmd->Execute(std::vector<vb::Variant>(values), &affected);
  return affected;
}

// --- adding, deleting, renaming ---

int32_t CSQLTree::AddNode(const std::string& sName, int32_t Parent, int32_t Before, int32_t After,
                          int32_t TreeRoot) {
  if (Characters(sName) > kMaxName) return 0;
  return LeaveQuietly(int32_t{0}, [&] {
    Change change(Need());
    const Commands& c = Cmds();
    // The new node's lft: the first case that applies decides; the node looked up must be a
    // folder.
    int32_t p = 0;
    const int32_t lookup = Parent > 0 ? Parent : Before > 0 ? Before : After > 0 ? After : 1;
    auto folder = Run(c.cmdFolderByID, {lookup});
    if (!folder->Eof()) {
      const int32_t lft = Long(folder->Fields("lft").Value());
      const int32_t rgt = Long(folder->Fields("rgt").Value());
      if (Parent > 0)
        p = TreeRoot == 1 ? lft + 1 : rgt;
      else if (Before > 0)
        p = lft;
      else if (After > 0)
        p = rgt + 1;
      else
        p = rgt;
    }
    if (p < 1) return int32_t{0};
    RunChange(c.cmdShiftFrom, {p, 2});
    RunChange(c.cmdInsertNode, {vb::Variant(sName), p, p + 1, TreeRoot});
    const int32_t id = Long(Run(c.cmdIdentity, {})->Fields("NewID").Value());
    change.Commit();
    return id;
  });
}

bool CSQLTree::DeleteNode(int32_t NodeID) {
  // The hidden root holds the whole tree; it is never deleted.
  if (NodeID <= 1) return false;
  return LeaveQuietly(false, [&] {
    Change change(Need());
    const Commands& c = Cmds();
    auto node = Run(c.cmdNodeByID, {NodeID});
    if (node->Eof()) return false;
    const int32_t l = Long(node->Fields("lft").Value());
    const int32_t r = Long(node->Fields("rgt").Value());
    // The subtree's List rows go with it, through the cascading relationship.
    RunChange(c.cmdDeleteRange, {l, r});
    RunChange(c.cmdShiftFrom, {l, l - r - 1});
    change.Commit();
    return true;
  });
}

bool CSQLTree::UpdateNodeName(int32_t NodeID, const std::string& sNewName) {
  if (Characters(sNewName) > kMaxName) return false;
  return LeaveQuietly(false, [&] {
    Change change(Need());
    if (RunChange(Cmds().cmdRename, {vb::Variant(sNewName), NodeID}) != 1) return false;
    change.Commit();
    return true;
  });
}

// --- listings ---

vb::Variant CSQLTree::ListNodes(bool withList) {
  auto rs = Run(Cmds().cmdNodesInOrder, {});
  // Two passes over the read rows: the ranges first, then the array straight from the rows,
  // so no copy of the whole table is made in between.
  const auto count = static_cast<size_t>(std::max(rs->RecordCount(), 0));
  std::vector<int32_t> lfts;
  lfts.reserve(count);
  RangeCounter ranges;
  ranges.Reserve(count);
  for (; !rs->Eof(); rs->MoveNext()) {
    const int32_t lft = Long(rs->Fields(2).Value());
    ranges.Add(lft, Long(rs->Fields(3).Value()));
    lfts.push_back(lft);
  }
  ranges.Seal();
  // The rows of the grouped query: every node some range holds, with the count as lvl.
  std::vector<int32_t> levels(lfts.size());
  size_t held = 0;
  for (size_t i = 0; i < lfts.size(); ++i) {
    levels[i] = static_cast<int32_t>(ranges.Holding(lfts[i]));
    if (levels[i] > 0) ++held;
  }
  if (held < 2) return vb::Variant();
  const auto last = static_cast<int32_t>(held) - 2;
  vb::Array nodes(0, last, 0, withList ? 5 : 3);
  std::unordered_map<int32_t, int32_t> rowOfId;
  if (withList) rowOfId.reserve(held);
  int32_t next = 0;
  rs->MoveFirst();
  for (size_t i = 0; i < levels.size(); ++i, rs->MoveNext()) {
    if (levels[i] == 0) continue;
    const vb::Variant& id = rs->Fields(0).Value();
    const int32_t idValue = Long(id);
    if (idValue <= 1) continue;  // the hidden root
    // More rows than the array holds (a tree without its root) is a failure.
    if (next > last) vb::Raise(vb::err::kSubscriptOutOfRange);
    nodes(next, 0) = id;
    nodes(next, 1) = rs->Fields(1).Value();
    nodes(next, 2) = vb::Variant(levels[i] - 1);
    nodes(next, 3) = rs->Fields(4).Value();
    if (withList) rowOfId.emplace(idValue, next);
    ++next;
  }
  if (withList) {
    auto list = Run(Cmds().cmdListNames, {});
    for (; !list->Eof(); list->MoveNext()) {
      const vb::Variant& id = list->Fields(0).Value();
      if (id.IsNull() || Long(id) <= 1) continue;
      const auto at = rowOfId.find(Long(id));
      if (at == rowOfId.end()) continue;
      nodes(at->second, 4) = list->Fields(1).Value();
      nodes(at->second, 5) = list->Fields(2).Value();
    }
  }
  return vb::Variant(std::move(nodes));
}

// A listing that cannot be read raises: an empty answer would show the database as empty.
vb::Variant CSQLTree::GetNodes() {
  vb::Variant nodes;
  Raising("GetNodes", [&] { nodes = ListNodes(false); });
  return nodes;
}

vb::Variant CSQLTree::GetNodesAndList() {
  vb::Variant nodes;
  Raising("GetNodesAndList", [&] { nodes = ListNodes(true); });
  return nodes;
}

vb::Variant CSQLTree::GetNodesForParent(int32_t ParentID) {
  vb::Variant children;
  Raising("GetNodesForParent", [&] { children = ChildNodes(ParentID); });
  return children;
}

vb::Variant CSQLTree::ChildNodes(int32_t ParentID) {
  auto rs = Run(Cmds().cmdNodesInOrder, {});
  std::vector<NodeRow> all;
  all.reserve(static_cast<size_t>(std::max(rs->RecordCount(), 0)));
  for (; !rs->Eof(); rs->MoveNext())
    all.push_back({rs->Fields(0).Value(), rs->Fields(1).Value(), Long(rs->Fields(2).Value()),
                   Long(rs->Fields(3).Value()), rs->Fields(4).Value()});
  const auto parent = std::find_if(all.begin(), all.end(),
                                   [&](const NodeRow& n) { return Long(n.id) == ParentID; });
  if (parent == all.end()) return vb::Variant();
  // The ranges inside the parent's range; a direct child is held by two of them (the parent
  // and itself).
  RangeCounter ranges;
  for (const NodeRow& n : all)
    if (n.lft >= parent->lft && n.lft <= parent->rgt) ranges.Add(n.lft, n.rgt);
  ranges.Seal();
  std::vector<const NodeRow*> children;
  for (const NodeRow& n : all)
    if (ranges.Holding(n.lft) == 2) children.push_back(&n);
  if (children.empty()) return vb::Variant();
  std::sort(children.begin(), children.end(),
            [](const NodeRow* a, const NodeRow* b) { return Long(a->id) < Long(b->id); });
  vb::Array out(0, static_cast<int32_t>(children.size()) - 1, 0, 2);
  for (int32_t i = 0; i < static_cast<int32_t>(children.size()); ++i) {
    out(i, 0) = children[static_cast<size_t>(i)]->id;
    out(i, 1) = children[static_cast<size_t>(i)]->name;
    out(i, 2) = vb::Variant(int32_t{1});
  }
  return vb::Variant(std::move(out));
}

std::string CSQLTree::GetNameRootTree() {
  return LeaveQuietly(std::string(kDefaultCaption), [&] {
    auto rs = Run(Cmds().cmdCaption, {});
    if (rs->Eof()) return std::string(kDefaultCaption);
    const vb::Variant& name = rs->Fields("Name").Value();
    return name.IsNull() ? std::string(kDefaultCaption) : vb::TextOf(name);
  });
}

// --- the private queries of the moves ---

int32_t CSQLTree::LevelNode(int32_t id) {
  auto rs = Run(Cmds().cmdNodeDepth, {id});
  return rs->Eof() ? 0 : Long(rs->Fields("indentation").Value());
}

std::pair<int32_t, int32_t> CSQLTree::LevelNodeDown(int32_t id, int32_t kind) {
  auto rs = Run(Cmds().cmdNextSibling, {id, kind});
  if (rs->Eof()) return {0, 0};
  const int32_t next = Long(rs->Fields("ReturnID").Value());
  return {next, LevelNode(next)};
}

std::pair<int32_t, int32_t> CSQLTree::LevelNodeUp(int32_t id, int32_t kind) {
  auto rs = Run(Cmds().cmdPreviousSibling, {id, kind});
  if (rs->Eof()) return {0, 0};
  const int32_t previous = Long(rs->Fields("ReturnID").Value());
  return {previous, LevelNode(previous)};
}

CSQLTree::Bounds CSQLTree::GetNodeID(int32_t id) {
  auto rs = Run(Cmds().cmdNodeBounds, {id});
  if (rs->Eof()) return {};
  return {Long(rs->Fields("lft").Value()), Long(rs->Fields("rgt").Value())};
}

int32_t CSQLTree::GetParentID(int32_t id) {
  auto rs = Run(Cmds().cmdParent, {id});
  return rs->Eof() ? 0 : Long(rs->Fields("ReturnID").Value());
}

int32_t CSQLTree::GetChildrenID(int32_t id) {
  auto rs = Run(Cmds().cmdFirstFolder, {id});
  return rs->Eof() ? 0 : Long(rs->Fields("ReturnID").Value());
}

void CSQLTree::SwapBlocks(int32_t low, int32_t first, int32_t mid, int32_t last) {
  // The root's rgt is twice the row count: wide blocks span over half the rows.
  const bool wide = 2 * (last - low + 1) > GetNodeID(1).rgt;
  RunChange(wide ? Cmds().cmdSwapWideBlocks : Cmds().cmdSwapBlocks,
            {first, mid, last - mid, last, first - mid - 1, low});
}

CSQLTree::Bounds CSQLTree::StartMove(int32_t id) {
  const Bounds node = GetNodeID(id);
  if (!node) return node;
  if (Long(Run(Cmds().cmdRowCount, {})->Fields("N").Value()) > kMaxMoveRows)
    vb::Raise(kError, "", kFailure);
  return node;
}

// --- the moves ---
// Each is one exchange of two neighbouring blocks of bounds, so the table is a valid nested set
// before and after its one write, and a node's List row stays with it.

void CSQLTree::SwapWithSibling(int32_t id, int32_t kind, bool previous) {
  Change change(Need());
  const Bounds m = StartMove(id);
  if (!m) return;
  // A sibling lies at the node's own depth.
  const int32_t d = LevelNode(id);
  const auto [sibling, dSibling] = previous ? LevelNodeUp(id, kind) : LevelNodeDown(id, kind);
  if (sibling == 0 || dSibling != d) return;
  const Bounds s = GetNodeID(sibling);
  if (previous)
    SwapBlocks(s.lft, s.lft, s.rgt, m.rgt);
  else
    SwapBlocks(m.lft, m.lft, m.rgt, s.rgt);
  change.Commit();
}

void CSQLTree::MoveUpNode(int32_t myID, int32_t CurrentRoot) {
  Raising("MoveUpNode", [&] { SwapWithSibling(myID, CurrentRoot, true); });
}

void CSQLTree::MoveDownNode(int32_t myID, int32_t CurrentRoot) {
  Raising("MoveDownNode", [&] { SwapWithSibling(myID, CurrentRoot, false); });
}

void CSQLTree::MoveLeftNode(int32_t myID, int32_t CurrentRoot) {
  Raising("MoveLeftNode", [&] {
    Change change(Need());
    const Bounds m = StartMove(myID);
    if (!m) return;
    const int32_t parent = GetParentID(myID);
    const int32_t grandparent = GetParentID(parent);
    if (grandparent < 1) return;
    const Bounds g = GetNodeID(grandparent);
    if (CurrentRoot == 1)
      // The grandparent's children before the node, and the node: it becomes the first child.
      SwapBlocks(g.lft + 1, g.lft + 1, m.lft - 1, m.rgt);
    else
      // The node, and what follows it inside the grandparent: it becomes the last child. The
      // parent's rgt lies in the second block.
      SwapBlocks(GetNodeID(parent).lft, m.lft, m.rgt, g.rgt - 1);
    change.Commit();
  });
}

void CSQLTree::MoveRightNode(int32_t myID, int32_t CurrentRoot) {
  Raising("MoveRightNode", [&] {
    Change change(Need());
    const Bounds m = StartMove(myID);
    if (!m) return;
    const int32_t parent = GetParentID(myID);
    const int32_t target = GetChildrenID(parent);
    if (target == myID || target < 1) return;
    const Bounds t = GetNodeID(target);
    if (t.lft < m.lft) {
      // The target before the node: the node goes down into it, past its rgt.
      if (CurrentRoot == 1)
        SwapBlocks(t.lft, t.lft + 1, m.lft - 1, m.rgt);
      else
        SwapBlocks(t.lft, t.rgt, m.lft - 1, m.rgt);
    } else {
      // The target after the node: it comes up past the node's block.
      if (CurrentRoot == 1)
        SwapBlocks(m.lft, m.lft, m.rgt, t.lft);
      else
        SwapBlocks(m.lft, m.lft, m.rgt, t.rgt - 1);
    }
    change.Commit();
  });
}

// --- record access ---

bool CSQLTree::GetRecordsetFromList(int32_t id, std::string& Text, std::string& TitleObj,
                                    std::string& TextObj, std::string& CompObj,
                                    std::string& NameObj, std::string& ClassObj,
                                    std::string& TextUserNotes) {
  std::string* const outputs[] = {&Text,    &TitleObj, &TextObj,      &CompObj,
                                  &NameObj, &ClassObj, &TextUserNotes};
  bool found = false;
  OnErrorGoTo(
      [&] {
        auto rs = Run(Cmds().cmdListRow, {id});
        if (rs->Eof()) {
          for (std::string* out : outputs)
            out->clear();
          return;
        }
        const char* const columns[] = {"Text",    "TitleObj", "TextObj",      "CompObj",
                                       "NameObj", "ClassObj", "TextUserNotes"};
        for (size_t i = 0; i < std::size(columns); ++i) {
          *outputs[i] = vb::TextOf(rs->Fields(columns[i]).Value());
        }
        found = true;
      },
      [](const vb::VbError& e) { vb::person().MsgBox(e.Description(), vb::vbOKOnly, ""); });
  return found;
}

bool CSQLTree::CheckIdTableList(int32_t id) {
  return !Run(Cmds().cmdListRowExists, {id})->Eof();
}

void CSQLTree::InsertIdTableList(int32_t id) {
  if (CheckIdTableList(id)) return;
  RunChange(Cmds().cmdInsertListRow, {id});
}

std::string CSQLTree::FitNameObj(const std::string& name) {
  if (Characters(name) <= kMaxNameObj) return name;
  const std::string utf8 = vb::AnsiToUtf8(name);
  size_t n = 0, end = 0;
  while (end < utf8.size()) {
    if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && n++ == kMaxNameObj) break;
    ++end;
  }
  return vb::Utf8ToAnsi(std::string_view(utf8).substr(0, end));
}

void CSQLTree::UpdateListFragment(int32_t id, const SnippetRecordUpdate& values) {
  Raising("UpdateListFragment", [&] {
    // The column limits are counted here: the database's own check stops counting at a NUL.
    if ((values.NameObj && Characters(*values.NameObj) > kMaxNameObj) ||
        (values.ClassObj && Characters(*values.ClassObj) > kMaxClassObj))
      vb::Raise(kError, "", kFailure);
    Change change(Need());
    InsertIdTableList(id);
    const std::optional<std::string>* const fields[] = {
        &values.TitleObj, &values.TextObj,    &values.CompObj,      &values.NameObj,
        &values.ClassObj, &values.TextModule, &values.TextUserNotes};
    std::vector<vb::Variant> bound;
    bool any = false;
    for (const auto* f : fields) {
      any = any || f->has_value();
      bound.emplace_back(f->has_value());
      // An empty value clears the column.
      bound.push_back(f->has_value() && !(*f)->empty() ? vb::Variant(**f) : vb::Variant::Null());
    }
    bound.emplace_back(id);
    if (any) Cmds().cmdUpdateListRow->Execute(bound);
    change.Commit();
  });
}

void CSQLTree::UpdateListFragment(int32_t id, const std::string& TitleObj,
                                  const std::string& TextObj, const std::string& CompObj,
                                  const std::string& NameObj, const std::string& ClassObj,
                                  const std::string& TextModule, const std::string& TextUserNotes) {
  auto given = [](const std::string& s) {
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
  };
  UpdateListFragment(
      id, SnippetRecordUpdate{given(TitleObj), given(TextObj), given(CompObj), given(NameObj),
                              given(ClassObj), given(TextModule), given(TextUserNotes)});
}

}  // namespace zazav
