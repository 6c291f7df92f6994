// The Jet statements that the formatter rules, the snippet tree store, its moves, its record
// access and the settings tables run, copied as those parts write them, run through the layer on
// the tree of the examples: R (1, 14) with folder A (2, 7) holding a1 (3, 4) and a2 (5, 6),
// folder B (8, 11) holding b1 (9, 10), and record r1 (12, 13).
#include <gtest/gtest.h>

#include <map>

#include "ado_fixture.h"
#include "test_support.h"

using namespace adotest;

namespace {

// The IDs follow the tree in the file's overview comment: 1 root, 2 A, 3 B, 4 r1, 5 a1, 6 a2, 7
// b1. The List rows hold the content of records a1 (Id 5) and b1 (Id 7).
const char* kTree =
    "INSERT INTO Tree (ID, Name, lft, rgt, Root) VALUES (1, 'root', 1, 14, 1), (2, 'A', 2, 7, 1),"
    "(3, 'B', 8, 11, 1), (4, 'r1', 12, 13, 0), (5, 'a1', 3, 4, 0), (6, 'a2', 5, 6, 0),"
    "(7, 'b1', 9, 10, 0);"
    "INSERT INTO List (Id, Text, NameObj, ClassObj) VALUES (5, 'code', 'mA1', 'BAS'),"
    "(7, NULL, 'CB1', 'CLS');"
    "INSERT INTO NameMDB (Name) VALUES ('Snippets');";

// The prepared commands of the tree store, with the table name "Tree" put in.
const std::map<std::string, std::string> kCommands = {
    {"cmdNodeByID", "SELECT ID, Name, lft, rgt, Root FROM Tree WHERE ID = @ItemID"},
    {"cmdFolderByID", "SELECT ID, Name, lft, rgt, Root FROM Tree WHERE (ID = @ItemID And Root=1)"},
    {"cmdShiftLftFrom", "UPDATE Tree SET lft = lft + @Gap WHERE lft >= @NewLeft"},
    {"cmdShiftRgtFrom", "UPDATE Tree SET rgt = rgt + @Gap WHERE rgt >= @NewLeft"},
    {"cmdDeleteRange", "DELETE FROM Tree WHERE lft BETWEEN @Lft AND @Rgt"},
    {"cmdNodeDepth",
     "SELECT Count(P2.ID) AS indentation, P1.ID AS tmpID FROM Tree AS P1, tree AS P2 WHERE "
     "(((P1.lft) Between P2.lft And P2.rgt)) GROUP BY P1.ID Having (((P1.Id) = @Id)) ORDER BY "
     "P1.ID"},
    {"cmdSetBounds", "UPDATE Tree SET lft = @ift , rgt=@rgt WHERE id = @Id"},
    {"cmdShiftRange",
     "UPDATE Tree SET lft = lft + @Con , rgt= rgt + @Con WHERE ( lft Between @Start And @End )"},
    {"cmdShiftLftRange", "UPDATE Tree SET lft = lft + @Con WHERE ( lft Between @Start And @End )"},
    {"cmdShiftRgtRange", "UPDATE Tree SET rgt= rgt + @Con WHERE ( rgt Between @Start And @End )"},
};

// Every row as "v|v|v", rows joined by "; ". Null shows as "-".
std::string Rows(ado::Recordset& rs) {
  // Fields are joined with "|" in field order and rows with "; " in recordset order. Booleans show
  // as True or False, and every other non-string, non-null value goes through GetLong. The
  // recordset is left at EOF.
  std::string out;
  for (; !rs.Eof(); rs.MoveNext()) {
    if (!out.empty()) out += "; ";
    for (int32_t c = 0; c < rs.Fields().Count(); ++c) {
      const vb::Variant& v = rs.Fields(c).Value();
      if (c) out += "|";
      if (v.IsNull())
        out += "-";
      else if (v.IsString())
        out += v.GetString();
      else if (v.Type() == vb::VarType::Boolean)
        out += v.GetBoolean() ? "True" : "False";
      else
        out += std::to_string(v.GetLong());
    }
  }
  return out;
}

class JetStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    path = MakeDatabase(dir.path(), kTree);
    cn = OpenJet(path);
    // Each entry becomes a prepared text command on the fixture's connection, kept under its name
    // for Run.
    for (const auto& [name, sql] : kCommands) {
      auto cmd = std::make_shared<ado::Command>();
      cmd->ActiveConnection(cn);
      cmd->CommandType(ado::adCmdText);
      cmd->CommandText(sql);
      cmd->Prepared(true);
      commands[name] = cmd;
    }
  }
  // The integers are bound positionally in the order their parameter names first appear in the
  // command's text. An unknown name makes commands.at throw std::out_of_range.
  std::shared_ptr<ado::Recordset> Run(const std::string& name, std::vector<int32_t> values) {
    std::vector<vb::Variant> v;
    for (int32_t x : values)
      v.emplace_back(x);
    return commands.at(name)->Execute(v);
  }
  std::string Query(const std::string& sql) { return Rows(*OpenStatic(cn, sql)); }
  // Ordering by lft lists the nodes in tree order: each node comes before its children.
  std::string Bounds() { return Query("SELECT Name, lft, rgt FROM Tree ORDER BY lft"); }

  zazav::test::TempDir dir;
  std::string path;
  std::shared_ptr<ado::Connection> cn;
  std::map<std::string, std::shared_ptr<ado::Command>> commands;
};

TEST_F(JetStatements, ReadingQueriesOfTheTreeStoreAndItsMoves) {
  struct Case {
    std::string sql;
    std::string rows;
  } cases[] = {
      {"SELECT ID, Name, lft, rgt, Root FROM Tree ORDER BY lft",
       "1|root|1|14|1; 2|A|2|7|1; 5|a1|3|4|0; 6|a2|5|6|0; 3|B|8|11|1; 7|b1|9|10|0; 4|r1|12|13|0"},
      // GetNodes and GetNodesAndList: every node with its level count, in lft order.
      {"SELECT K2.ID, K2.Name, Count(*) AS lvl, K2.Root FROM Tree AS K1, Tree AS K2 WHERE K2.lft "
       "Between K1.lft And K1.rgt GROUP BY K2.ID, K2.Name, K2.Root, K2.lft ORDER BY K2.lft",
       "1|root|1|1; 2|A|2|1; 5|a1|3|0; 6|a2|3|0; 3|B|2|1; 7|b1|3|0; 4|r1|2|0"},
      {"SELECT K2.ID, K2.Name, COUNT(*) AS lvl, K2.Root  FROM Tree as K1, Tree as K2 WHERE K2.lft "
       "BETWEEN K1.lft AND K1.rgt GROUP BY K2.ID, K2.Name, K2.Root, K2.lft ORDER BY K2.lft",
       "1|root|1|1; 2|A|2|1; 5|a1|3|0; 6|a2|3|0; 3|B|2|1; 7|b1|3|0; 4|r1|2|0"},
      {"SELECT Id, NameObj, ClassObj From List ORDER BY Id", "5|mA1|BAS; 7|CB1|CLS"},
      {"SELECT Name FROM NameMDB", "Snippets"},
      // LevelNodeDown for A (a folder): the next folder B, depth count 2.
      {"SELECT Count(P2.ID) AS LevelOut, P1.ID AS ReturnID FROM Tree AS P1, tree AS P2 WHERE "
       "(P1.lft "
       "Between P2.lft And P2.rgt) GROUP BY P1.ID HAVING ((P1.ID=( SELECT P3.ID FROM Tree As P3 "
       "Where "
       "(P3.lft = (SELECT P5.rgt+1 FROM Tree as P5  WHERE (P5.ID=  2 And P5.Root=  1 ))  And "
       "P3.Root=  1  ) ))) ORDER BY P1.ID",
       "2|3"},
      // LevelNodeUp for a2 (a record): the previous record a1, depth count 3.
      {"SELECT Count(P2.ID) AS LevelOut, P1.ID AS ReturnID FROM Tree AS P1, tree AS P2 WHERE "
       "(((P1.lft) Between [P2].[lft] And [P2].[rgt])) GROUP BY P1.ID HAVING (((P1.ID)=(SELECT "
       "P3.ID "
       "FROM Tree As P3 Where (P3.rgt = (SELECT P5.lft-1 FROM Tree as P5  WHERE (P5.ID=  6 )) And "
       "P3.Root= 0 ) ))) ORDER BY P1.ID",
       "3|5"},
      {"SELECT ID, lft, rgt FROM Tree WHERE (ID= 5)", "5|3|4"},
      {"SELECT P2.ID AS ReturnID FROM Tree AS P1, Tree AS P2 WHERE ((P1.lft Between P2.lft And "
       "P2.rgt) AND P1.ID= 5 ) ORDER BY P2.lft DESC",
       "5; 2; 1"},
      {"SELECT P2.ID AS ReturnID FROM Tree AS P1, Tree AS P2 WHERE ((P2.lft Between P1.lft And "
       "P1.rgt) AND (P1.ID= 1) AND (P2.Root=1)) ORDER BY P2.lft",
       "1; 2; 3"},
      // Record access.
      {"Select * From List WHERE Id= 5", "5|code|-|-|-|mA1|BAS|-"},
      {"SELECT List.* From List WHERE (List.Id= 7)", "7|-|-|-|-|CB1|CLS|-"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Query(c.sql), c.rows) << c.sql;
  // a1 (ID 5) has depth 3.
  EXPECT_EQ(Rows(*Run("cmdNodeDepth", {5})), "3|5");
  EXPECT_EQ(Rows(*Run("cmdNodeByID", {4})), "4|r1|12|13|0");
  // r1 has Root 0, so the folder query finds no row and Rows gives an empty string.
  EXPECT_EQ(Rows(*Run("cmdFolderByID", {4})), "");
  EXPECT_EQ(Rows(*Run("cmdFolderByID", {3})), "3|B|8|11|1");
}

TEST_F(JetStatements, ChildrenOfAParentThroughTheLevelFilter) {
  // K3 is A (2..7), and K1 runs over A's subtree. Each K2 counts the nodes of that subtree holding
  // it: A counts 1, and a1 and a2 count 2.
  auto rs =
      OpenStatic(cn,
                 "SELECT K2.ID, K2.Name, COUNT(*) AS lvl  FROM Tree as K1, Tree as K2, Tree as K3 "
                 "WHERE (K2.lft BETWEEN K1.lft AND K1.rgt) AND (K1.lft BETWEEN K3.lft AND "
                 "K3.rgt) AND (K3.ID =  2) GROUP BY K2.lft, K2.ID, K2.Name  ORDER BY COUNT(*), "
                 "K2.ID");
  // The filter on the computed lvl column leaves only A's direct children.
  rs->Filter(vb::Variant("lvl = 2"));
  EXPECT_EQ(Rows(*rs), "5|a1|2; 6|a2|2");
}

TEST_F(JetStatements, AddAndDeleteANodeWithTheShiftCommands) {
  // AddNode: a folder under A becomes its first child.
  Run("cmdShiftLftFrom", {2, 3});
  Run("cmdShiftRgtFrom", {2, 3});
  auto tree = OpenStatic(cn, "SELECT ID, Name, lft, rgt, Root FROM Tree ORDER BY lft");
  tree->AddNew();
  tree->Fields("Name").Value(vb::Variant("New Folder"));
  tree->Fields("lft").Value(vb::Variant(int32_t{3}));
  tree->Fields("rgt").Value(vb::Variant(int32_t{4}));
  tree->Fields("Root").Value(vb::Variant(int32_t{1}));
  tree->Update();
  // After Update the recordset already shows the new row's autonumber, 8.
  EXPECT_EQ(tree->Fields("ID").Value().GetLong(), 8);
  // UpdateNodeName: find the row and write its name.
  tree->MoveFirst();
  tree->Find("ID = 8");
  tree->Fields("Name").Value(vb::Variant("Renamed"));
  tree->Update();
  EXPECT_EQ(Bounds(), "root|1|16; A|2|9; Renamed|3|4; a1|5|6; a2|7|8; B|10|13; b1|11|12; r1|14|15");
  // DeleteNode of B: its subtree and b1's content go, and the gap closes.
  Run("cmdDeleteRange", {10, 13});
  Run("cmdShiftLftFrom", {-4, 10});
  Run("cmdShiftRgtFrom", {-4, 10});
  EXPECT_EQ(Bounds(), "root|1|12; A|2|9; Renamed|3|4; a1|5|6; a2|7|8; r1|10|11");
  EXPECT_EQ(Query("SELECT Id FROM List ORDER BY Id"), "5");
}

TEST_F(JetStatements, MovesThroughTheRangeCommands) {
  // MoveDownNode(A): A and B swap.
  Run("cmdShiftRange", {1000000, 2, 7});
  Run("cmdShiftRange", {2 - 8, 8, 11});
  Run("cmdShiftRange", {4 - 1000000, 1000002, 1000007});
  EXPECT_EQ(Bounds(), "root|1|14; B|2|5; b1|3|4; A|6|11; a1|7|8; a2|9|10; r1|12|13");
  // MoveLeftNode(a1, record): a1 becomes the last child of the root.
  Run("cmdShiftRange", {1000000, 7, 8});
  Run("cmdShiftLftRange", {-2, 7, 14});
  Run("cmdShiftRgtRange", {-2, 7, 14});
  Run("cmdShiftRgtRange", {2, 12, 12});
  Run("cmdSetBounds", {12, 13, 5});
  EXPECT_EQ(Bounds(), "root|1|14; B|2|5; b1|3|4; A|6|9; a2|7|8; r1|10|11; a1|12|13");
}

TEST_F(JetStatements, RecordContentIsWrittenThroughTheRowAndTheInsertCommand) {
  auto insert = std::make_shared<ado::Command>();
  insert->ActiveConnection(cn);
  insert->CommandType(ado::adCmdText);
  insert->CommandText("INSERT INTO List (Id) VALUES (@Id)");
  insert->Prepared(true);
  // "@ID" reaches the text's @Id without regard to case, and Execute with no values binds the
  // parameter's stored value.
  insert->Parameters("@ID").Value(vb::Variant(int32_t{6}));
  insert->Execute();
  auto row = OpenStatic(cn, "SELECT List.* From List WHERE (List.Id= 6)");
  row->Fields("TextObj").Value(vb::Variant("Option Explicit\r\n"));
  row->Fields("TextUserNotes").Value(vb::Variant(" "));
  row->Update();
  // The expected text shows List's columns in table order, with TextObj fourth and TextUserNotes
  // last; unset columns read as Null.
  EXPECT_EQ(Query("Select * From List WHERE Id= 6"), "6|-|-|Option Explicit\r\n|-|-|-| ");
}

TEST_F(JetStatements, FormatterRulesAreReadAndEditedInPlace) {
  cn->Execute("INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES ('If', 1, 1, 0)");
  cn->Execute(
      "INSERT INTO FormatText (KeyWords, Enabled, Before, After) VALUES ('End If', 0, 0, 2)");
  auto rules = OpenStatic(cn, "SELECT FormatText.* FROM FormatText");
  // Enabled holds 1 and 0 and reads back as a Boolean, so Rows shows True and False.
  EXPECT_EQ(Rows(*rules), "If|True|1|0; End If|False|0|2");
  rules->MoveLast();
  rules->Fields("Enabled").Value(vb::Variant(true));
  rules->Fields("After").Value(vb::Variant(int32_t{1}));
  rules->Update();
  EXPECT_EQ(Query("SELECT FormatText.* FROM FormatText"), "If|True|1|0; End If|True|0|1");
}

TEST_F(JetStatements, SettingsTablesAreEditedThroughDynamicRecordsets) {
  cn->Execute("INSERT INTO MemberType VALUES ('String', 'str'), ('Long', 'lng')");
  cn->Execute("INSERT INTO ControlType (Name, Prefix, Enable) VALUES ('TextBox', 'txt', 1)");
  for (const char* sql : {"SELECT * FROM MemberType ORDER BY MemberType.Name",
                          "SELECT * FROM ControlType ORDER BY ControlType.Name"}) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, cn, ado::adOpenDynamic, ado::adLockOptimistic);
    EXPECT_EQ(rs->Fields(0).Name(), "Name");
    rs->AddNew();
    rs->Fields("Name").Value(vb::Variant("Byte"));
    rs->Update();
    // On a dynamic recordset the row added by AddNew stays at the end instead of taking its sorted
    // place, so MoveFirst then deletes the first row by name: Long in MemberType and TextBox in
    // ControlType.
    EXPECT_EQ(rs->AbsolutePosition(), rs->RecordCount());  // the new row stays last
    rs->MoveFirst();
    rs->Delete();
  }
  EXPECT_EQ(Query("SELECT * FROM MemberType ORDER BY MemberType.Name"), "Byte|-; String|str");
  // Only the added Byte row is left in ControlType, and its unset Enable reads False.
  EXPECT_EQ(Query("SELECT * FROM ControlType ORDER BY ControlType.Name"), "Byte|-|False|-");
}

}  // namespace
