/*
 * Checks the databases the build writes into addin/Data, and the embedded empty template.
 * BuiltDatabase copies a built file into a temporary folder, opens the copy the way start-up does
 * and runs read-only queries on it. ExpectValidTree checks the Tree table's nested-set numbering.
 * The tests then check folders, records, line endings, code components, type prefixes, control
 * types, formatter rules and error-handler schemes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "codetext/rtf.h"
#include "common/connection_mdb.h"
#include "common/sql_data_type.h"
#include "platform/ado/recordset.h"
#include "platform/vb/person.h"
#include "resources/empty_snippet_db.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The scripted person records what the code asked of the user; dynamic_cast on a reference throws
// std::bad_cast when another kind of person is installed.
vb::ScriptedPerson& Person() {
  return dynamic_cast<vb::ScriptedPerson&>(vb::person());
}

// A copy of a built database, opened as start-up opens it; the build's own file stays as it is.
class BuiltDatabase {
 public:
  // The copy is made before the connection exists, so whatever opening does to the file reaches
  // only the copy. The open result is kept rather than asserted, so each test decides whether a
  // failed open stops it.
  BuiltDatabase(const fs::path& built, const std::string& name) {
    const fs::path copy = dir_.path() / built.filename();
    fs::copy_file(built, copy);
    db_ = std::make_shared<zazav::cConnectionMDB>();
    db_->NameConnect(name);
    db_->FileName(copy.string());
    opened_ = db_->OpenConnection();
  }
  bool opened() const { return opened_; }
  // Each call opens a new static, read-only recordset on the copy's connection; the tests rely on
  // its RecordCount and on MoveFirst.
  std::shared_ptr<ado::Recordset> Query(const std::string& sql) const {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, db_->mConnectMDB(), ado::adOpenStatic, ado::adLockReadOnly);
    return rs;
  }
  const std::shared_ptr<zazav::cConnectionMDB>& item() const { return db_; }

 private:
  // Declared before db_, so it is built first and destroyed last: this object's hold on the
  // connection ends before the folder is removed.
  zazav::test::TempDir dir_;
  std::shared_ptr<zazav::cConnectionMDB> db_;
  bool opened_ = false;
};

fs::path Data(const char* name) {
  return zazav::test::BuildDir() / "addin" / "Data" / name;
}

// The tree is a valid nested set: bounds 1..2N each once, root (1, 2N), ranges nested or apart.
void ExpectValidTree(const BuiltDatabase& db) {
  // With N rows the bounds must be exactly 1..2N. For example, a root with one child gives N = 2,
  // with root (1, 4) and child (2, 3).
  auto rs = db.Query("SELECT ID, lft, rgt, Root FROM Tree");
  const int32_t n = rs->RecordCount();
  std::set<int32_t> bounds;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (; !rs->Eof(); rs->MoveNext()) {
    const int32_t l = rs->Fields("lft").Value().GetLong(), r = rs->Fields("rgt").Value().GetLong();
    EXPECT_LT(l, r);
    bounds.insert(l);
    bounds.insert(r);
    ranges.emplace_back(l, r);
    if (rs->Fields("ID").Value().GetLong() == 1) {
      EXPECT_EQ(l, 1);
      EXPECT_EQ(r, 2 * n);
      EXPECT_EQ(rs->Fields("Root").Value().GetLong(), 1);
    }
  }
  // Size 2N with minimum 1 and maximum 2N means each integer from 1 to 2N appears exactly once. A
  // duplicate bound fails here, and the ASSERT leaves before the pair check.
  ASSERT_EQ(bounds.size(), static_cast<size_t>(2 * n));
  EXPECT_EQ(*bounds.begin(), 1);
  EXPECT_EQ(*bounds.rbegin(), 2 * n);
  // Every ordered pair is compared, including a range with itself, which passes through a == b.
  // Partial overlaps fail: (2, 5) and (3, 7) are neither apart nor nested.
  for (const auto& a : ranges)
    for (const auto& b : ranges) {
      const bool apart = a.second < b.first || b.second < a.first;
      const bool nested = (a.first < b.first && b.second < a.second) ||
                          (b.first < a.first && a.second < b.second) || a == b;
      EXPECT_TRUE(apart || nested)
          << a.first << "-" << a.second << " / " << b.first << "-" << b.second;
    }
}

TEST(DefaultDatabases, BothPassTheTableCheck) {
  for (const char* file : {"Nerlix.MDB", "Personal.MDB"}) {
    BuiltDatabase db(Data(file), "ViduzAZI");
    EXPECT_TRUE(db.opened()) << file;
    ExpectValidTree(db);
  }
  EXPECT_TRUE(Person().Events().empty());
}

TEST(DefaultDatabases, MainDatabaseHoldsAStarterLibraryInFolders) {
  BuiltDatabase db(Data("Nerlix.MDB"), "ViduzAZI");
  // Root = 1 marks folders, and ID 1 is the top folder itself, so it is left out; Root = 0 marks
  // records.
  auto folders = db.Query("SELECT ID FROM Tree WHERE Root = 1 AND ID > 1");
  auto records = db.Query("SELECT ID FROM Tree WHERE Root = 0");
  EXPECT_GE(folders->RecordCount(), 4);
  EXPECT_GE(records->RecordCount(), 15);
  // Every record has its content, every content row belongs to a record, texts use CR LF.
  auto list = db.Query(
      "SELECT List.Id, List.Text, List.TextObj, Tree.Root FROM List, Tree WHERE Tree.ID = List.Id");
  // The inner join keeps only List rows that have a Tree row. Its count must equal the record
  // count, and every joined row must be a record.
  EXPECT_EQ(list->RecordCount(), records->RecordCount());
  for (; !list->Eof(); list->MoveNext()) {
    EXPECT_EQ(list->Fields("Root").Value().GetLong(), 0);
    for (const char* column : {"Text", "TextObj"}) {
      const vb::Variant& v = list->Fields(column).Value();
      if (!v.IsString()) continue;
      const std::string& t = v.GetString();
      // Each LF must have a CR right before it. i > 0 is tested first so that t[i - 1] stays in
      // range for an LF at the start, and the ASSERT ends the test at the first bare LF.
      for (size_t i = t.find('\n'); i != std::string::npos; i = t.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && t[i - 1] == '\r')
            << "bare line feed in record " << list->Fields("Id").Value().GetLong();
    }
  }
  // Rows with a ClassObj hold code components. Each TitleObj must contain the VB_Name attribute
  // naming its own row, so NameObj Foo needs Attribute VB_Name = "Foo".
  auto components =
      db.Query("SELECT NameObj, ClassObj, TitleObj FROM List WHERE ClassObj IS NOT NULL");
  EXPECT_GE(components->RecordCount(), 2);
  for (; !components->Eof(); components->MoveNext()) {
    const std::string title = components->Fields("TitleObj").Value().GetString();
    EXPECT_NE(title.find("Attribute VB_Name = \"" +
                         components->Fields("NameObj").Value().GetString() + "\""),
              std::string::npos);
  }
  EXPECT_EQ(db.Query("SELECT Name FROM NameMDB")->Fields("Name").Value().GetString(),
            "Quarn Code Snippets");
}

TEST(DefaultDatabases, PersonalDatabaseHoldsTypesControlsRulesAndSchemes) {
  BuiltDatabase db(Data("Personal.MDB"), "PersonalViduzAZI");
  ASSERT_TRUE(db.opened());
  // The type lookup reaches the copy through the global connection collection under the same name.
  // The global is reset right after the block, so no later code finds it.
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  zazav::gConnectionMDBs->Add(db.item(), "PersonalViduzAZI");
  {
    zazav::CSQLDataType types;
    // The result is a 2-D array with rows 0..UBound(1); column 0 holds a type name and column 1
    // its prefix.
    vb::Variant t = types.GetAllTypeMemberVariable("");
    const vb::Array& a = t.GetArray();
    std::map<std::string, std::string> prefix;
    for (int32_t r = 0; r <= a.UBound(1); ++r)
      prefix[a(r, 0).GetString()] = a(r, 1).GetString();
    EXPECT_EQ(prefix["String"], "str");
    EXPECT_EQ(prefix["Long"], "lng");
    EXPECT_EQ(prefix["Boolean"], "bln");
    EXPECT_EQ(prefix["Variant"], "var");
  }
  zazav::gConnectionMDBs.reset();
  auto button =
      db.Query("SELECT Name, Prefix, Enable FROM ControlType WHERE Name = 'commandbutton'");
  ASSERT_EQ(button->RecordCount(), 1);
  EXPECT_EQ(button->Fields("Prefix").Value().GetString(), "cmd");
  EXPECT_EQ(button->Fields("Enable").Value(), vb::Variant(true));
  EXPECT_GE(db.Query("SELECT Name FROM ControlType")->RecordCount(), 20);
  // A rule for every keyword the formatter knows, each enabled, so that each indents.
  const char* keys[] = {"FUNCTION",
                        "SUB",
                        "PROPERTY",
                        "WITH",
                        "FOR",
                        "DO",
                        "IF",
                        "ELSE",
                        "ELSEIF",
                        "CASE",
                        "NEXT",
                        "LOOP",
                        "END FUNCTION",
                        "END SUB",
                        "END PROPERTY",
                        "END IF",
                        "END WITH",
                        "END SELECT",
                        "SELECT CASE",
                        "PRIVATE FUNCTION",
                        "PUBLIC FUNCTION",
                        "FRIEND FUNCTION",
                        "STATIC FUNCTION",
                        "PRIVATE SUB",
                        "PUBLIC SUB",
                        "FRIEND SUB",
                        "STATIC SUB",
                        "PRIVATE STATIC",
                        "PUBLIC STATIC",
                        "FRIEND STATIC",
                        "PRIVATE PROPERTY",
                        "PUBLIC PROPERTY",
                        "FRIEND PROPERTY",
                        "STATIC PROPERTY"};
  // The table holds 34 rows and the list holds 34 distinct keys. If every key matches a row
  // exactly, the table holds one rule per key and nothing else.
  auto rules = db.Query("SELECT FormatText.* FROM FormatText");
  EXPECT_EQ(rules->RecordCount(), 34);
  for (const char* key : keys) {
    // Find searches forward from the current row, so each search restarts at the first row;
    // otherwise a key stored before the previous hit would be missed.
    rules->MoveFirst();
    rules->Find(std::string("KeyWords = '") + key + "'");
    ASSERT_FALSE(rules->Eof()) << key;
    EXPECT_EQ(rules->Fields("Enabled").Value(), vb::Variant(true)) << key;
  }
  auto schemes = db.Query("SELECT ErrorHandlerScheme.* FROM ErrorHandlerScheme");
  EXPECT_EQ(schemes->RecordCount(), 3);
  for (; !schemes->Eof(); schemes->MoveNext()) {
    EXPECT_EQ(schemes->Fields("Header").Value().GetString().rfind("{\\rtf1", 0), 0u);
    // RTF escapes literal braces with a backslash, so the placeholder is searched for in its
    // escaped form.
    EXPECT_NE(schemes->Fields("Footer").Value().GetString().find("\\{MemberName\\}"),
              std::string::npos);
    EXPECT_FALSE(schemes->Fields("LabelNameError").Value().GetString().empty());
  }
}

TEST(DefaultDatabases, SchemeTextsReadBackAsTheCodeTheyInsert) {
  BuiltDatabase db(Data("Personal.MDB"), "PersonalViduzAZI");
  auto rs = db.Query("SELECT ErrorHandlerScheme.* FROM ErrorHandlerScheme");
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->Fields("NameError").Value().GetString(), "Standard");
  // ReadRtf turns the stored RTF back into plain text, which must be exactly the code the scheme
  // inserts.
  EXPECT_EQ(codetext::ReadRtf(rs->Fields("Header").Value().GetString()).text,
            "On Error GoTo ErrHandler");
  const std::string footer = codetext::ReadRtf(rs->Fields("Footer").Value().GetString()).text;
  EXPECT_EQ(footer.rfind("ExitProc:\r\n    Exit {MemberType}\r\n\r\nErrHandler:\r\n", 0), 0u);
  EXPECT_NE(footer.find("in {ComponentName}.{MemberName} at line \" & Erl"), std::string::npos)
      << footer;
  // 19 is the length of four spaces plus Resume ExitProc, so the footer must end with that line
  // and no trailing line break.
  EXPECT_EQ(footer.substr(footer.size() - 19), "    Resume ExitProc");
}

TEST(DefaultDatabases, EmbeddedTemplateIsTheBuiltEmptyDatabase) {
  const std::string_view bytes = zazav::resources::EmptySnippetDatabase();
  const std::string built = zazav::test::ReadFileBytes(zazav::test::BuildDir() / "generated" /
                                                       "resources" / "EmptySnippet.mdb");
  ASSERT_EQ(bytes.size(), built.size());
  EXPECT_TRUE(bytes == built);
  // The length is passed explicitly so that the literal's trailing NUL is among the 16 bytes
  // compared.
  EXPECT_EQ(bytes.substr(0, 16), std::string_view("SQLite format 3\0", 16));
}

}  // namespace
