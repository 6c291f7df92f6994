/*
 * Tests ado::Connection. They cover refusing unusable files, read-only mode, opening from a
 * connection string and from backslash paths, provider and property checks, rollback when the last
 * reference goes, how long pooled recordset storage is kept, nested transactions, when the write
 * lock is taken, Execute's results and error texts, arranged statement failures, and recovery
 * after SQLite ends a transaction itself. A raw SQLite handle stands in for another process where
 * a test needs one.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "ado_fixture.h"
#include "platform/ado/value.h"
#include "platform/vb/error.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace adotest;

namespace {

// One unusable file. make builds it under the given path, or leaves it absent for the missing
// case.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* words;  // what the message says besides the file
};

// For every case, Open must raise kUnspecified with the path and the case's words in the text. It
// must leave the connection closed, the file as it was (or still absent), and no -journal file
// behind.
TEST(Connection, RefusesBadFilesNamingThemAndWritingNothing) {
  zazav::test::TempDir dir;
  const std::string good =
      MakeDatabase(dir.path(), "INSERT INTO NameMDB VALUES ('x');", "good.mdb");
  const std::string goodBytes = zazav::test::ReadFileBytes(good);
  const BadFile cases[] = {
      {"missing.mdb", [](const std::string&) {}, "Could not find file"},
      {"jet.mdb",
       [](const std::string& p) {
         std::string jet(4096, '\0');
         // The (pointer, length) constructor keeps the embedded NUL bytes that the plain char*
         // constructor would stop at. The file carries a Jet header and is still an unrecognized
         // format to the layer.
         jet.replace(0, 19, std::string("\0\1\0\0Standard Jet DB", 19));
         zazav::test::WriteFileBytes(p, jet);
       },
       "Unrecognized database format"},
      {"empty.mdb", [](const std::string& p) { zazav::test::WriteFileBytes(p, ""); },
       "Unrecognized database format"},
      {"text.mdb", [](const std::string& p) { zazav::test::WriteFileBytes(p, "hello, world\r\n"); },
       "Unrecognized database format"},
      {"truncated.mdb",
       [&](const std::string& p) {
         // Drops the last 4196 bytes (4096 + 100) of a valid database.
         zazav::test::WriteFileBytes(p, goodBytes.substr(0, goodBytes.size() - 4096 - 100));
       },
       "damaged"},
      {"readonly.mdb",
       [&](const std::string& p) {
         // Mode 0444 removes write permission. An Open that does not ask for read-only access is
         // refused with "read-only".
         zazav::test::WriteFileBytes(p, goodBytes);
         ::chmod(p.c_str(), 0444);
       },
       "read-only"},
  };
  for (const BadFile& c : cases) {
    const std::string path = (dir.path() / c.name).string();
    c.make(path);
    // Whether the file exists and what it holds are taken before Open, so the checks below can
    // prove Open wrote nothing.
    const bool existed = fs::exists(path);
    const std::string before = existed ? zazav::test::ReadFileBytes(path) : "";
    auto cn = std::make_shared<ado::Connection>();
    cn->Provider("Microsoft.Jet.OLEDB.4.0");
    cn->Properties("Data Source").Value(vb::Variant(path));
    std::string text;
    EXPECT_EQ(ErrorOf([&] { cn->Open(); }, &text), ado::err::kUnspecified) << c.name;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    EXPECT_EQ(fs::exists(path), existed) << c.name;
    if (existed) {
      EXPECT_EQ(zazav::test::ReadFileBytes(path), before) << c.name;
    }
    EXPECT_FALSE(fs::exists(path + "-journal")) << c.name;
  }
}

// With adModeRead the 0444 file opens and can be read, while a write through it still raises
// kUnspecified.
TEST(Connection, ReadOnlyFileOpensWhenOnlyReadingIsAsked) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path(), "INSERT INTO NameMDB VALUES ('Caption');");
  ::chmod(path.c_str(), 0444);
  auto cn = std::make_shared<ado::Connection>();
  cn->Provider("Microsoft.Jet.OLEDB.4.0");
  cn->Mode(ado::adModeRead);
  cn->Open("Data Source=" + path);
  auto rs = OpenStatic(cn, "SELECT Name FROM NameMDB");
  EXPECT_EQ(rs->Fields("Name").Value().GetString(), "Caption");
  EXPECT_EQ(ErrorOf([&] { cn->Execute("DELETE FROM NameMDB"); }), ado::err::kUnspecified);
}

TEST(Connection, OpensWithTheConnectionStringAndBackslashPaths) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path());
  std::string windowsy = path;
  // Only the last '/' becomes '\', so the layer must accept a backslash separator. The Data Source
  // property then reads back exactly as it was given.
  windowsy.replace(windowsy.rfind('/'), 1, "\\");
  auto cn = std::make_shared<ado::Connection>();
  cn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + windowsy + ";");
  EXPECT_EQ(cn->State(), ado::adStateOpen);
  EXPECT_EQ(cn->Properties("data source").Value().GetString(), windowsy);
  cn->Close();
  EXPECT_EQ(cn->State(), ado::adStateClosed);
  // A second Close raises kObjectClosed. Open with no arguments then reuses the properties stored
  // by the first open.
  EXPECT_EQ(ErrorOf([&] { cn->Close(); }), ado::err::kObjectClosed);
  cn->Open();  // closed and opened again
  EXPECT_EQ(cn->State(), ado::adStateOpen);
}

TEST(Connection, UnknownProviderAndPropertyAreRefused) {
  auto cn = std::make_shared<ado::Connection>();
  cn->Provider("MSDASQL");
  cn->Properties("Data Source").Value(vb::Variant("/nowhere.mdb"));
  // An unsupported provider fails with kNoProvider at Open. An unknown property name fails at once
  // with kItemNotFound.
  EXPECT_EQ(ErrorOf([&] { cn->Open(); }), ado::err::kNoProvider);
  EXPECT_EQ(ErrorOf([&] { cn->Properties("Colour"); }), ado::err::kItemNotFound);
}

TEST(Connection, ReleasingTheLastReferenceClosesAndRollsBack) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path());
  {
    auto cn = OpenJet(path);
    cn->BeginTrans();
    // The scope ends with the transaction still open, and the last shared_ptr to the connection
    // goes with it.
    cn->Execute("INSERT INTO NameMDB (Name) VALUES ('pending')");
  }
  // Nothing was committed and nothing holds the file: a write from elsewhere goes through.
  EXPECT_EQ(RawScalar(path, "SELECT count(*) FROM NameMDB"), "0");
  RawExec(path, "INSERT INTO NameMDB VALUES ('other');");
  EXPECT_EQ(RawScalar(path, "SELECT count(*) FROM NameMDB"), "1");
}

// Freed recordset storage is kept for reuse only while some database is open: after the last
// connection is closed or released the add-in holds none of it.
TEST(Connection, RecordsetStorageIsKeptOnlyWhileAConnectionIsOpen) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path(), "INSERT INTO NameMDB (Name) VALUES ('x');");
  // This needs no connection to be left open by earlier code in the process, since the pool is
  // held only while one is open.
  ASSERT_EQ(ado::PooledBlockBytes(), 0u);
  auto first = OpenJet(path);
  auto second = OpenJet(path);
  // The recordset is a temporary destroyed at the end of this statement, so its blocks return to
  // the pool.
  OpenStatic(first, "SELECT Name FROM NameMDB");  // read and released at once
  const size_t kept = ado::PooledBlockBytes();
  EXPECT_GT(kept, 0u);
  {
    auto rs = OpenStatic(second, "SELECT Name FROM NameMDB");  // takes the kept blocks again
    EXPECT_LT(ado::PooledBlockBytes(), kept);
  }
  EXPECT_EQ(ado::PooledBlockBytes(), kept);
  first->Close();
  EXPECT_EQ(ado::PooledBlockBytes(), kept);  // the other database is still open
  second.reset();
  // Releasing the last open connection empties the pool. Reopening and reading fills it to the
  // same size again, and the final Close empties it.
  EXPECT_EQ(ado::PooledBlockBytes(), 0u);
  first->Open();
  OpenStatic(first, "SELECT Name FROM NameMDB");
  EXPECT_EQ(ado::PooledBlockBytes(), kept);
  first->Close();
  EXPECT_EQ(ado::PooledBlockBytes(), 0u);
}

TEST(Connection, TransactionsCommitRollBackAndNest) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path());
  auto cn = OpenJet(path);
  // BeginTrans returns the new nesting level. The inner rollback discards only 'b', and the commit
  // at level 1 keeps 'a'.
  EXPECT_EQ(cn->BeginTrans(), 1);
  cn->Execute("INSERT INTO NameMDB VALUES ('a')");
  EXPECT_EQ(cn->BeginTrans(), 2);
  cn->Execute("INSERT INTO NameMDB VALUES ('b')");
  cn->RollbackTrans();  // only 'b' goes
  cn->CommitTrans();
  EXPECT_EQ(RawScalar(path, "SELECT group_concat(Name) FROM NameMDB"), "a");
  cn->BeginTrans();
  cn->Execute("DELETE FROM NameMDB");
  cn->RollbackTrans();
  EXPECT_EQ(RawScalar(path, "SELECT count(*) FROM NameMDB"), "1");
  // With no transaction open, CommitTrans raises kNoTransaction.
  EXPECT_EQ(ErrorOf([&] { cn->CommitTrans(); }), ado::err::kNoTransaction);
}

// Another process's writer is waited for (as Jet waits for a lock); a transaction of a
// connection open for changes holds the write lock from its start, so it can never meet a writer
// half-way, when SQLite would refuse at once instead of waiting.
TEST(Connection, ATransactionForChangesTakesTheWriteLockAtItsStart) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path());
  auto cn = OpenJet(path);
  // The layer's default wait for a lock is at least two seconds.
  EXPECT_EQ(cn->BusyTimeout(), ado::Connection::kBusyTimeoutMs);
  EXPECT_GE(ado::Connection::kBusyTimeoutMs, 2000);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The raw handle has no busy timeout of its own, so BEGIN IMMEDIATE returns SQLITE_BUSY at once
  // while the lock is held. When it succeeds it rolls back, so the handle holds nothing
  // afterwards.
  const auto otherWrites = [&] {
    const int rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  };
  cn->BeginTrans();
  // Right after BeginTrans, before any statement, the connection already holds the write lock.
  EXPECT_EQ(otherWrites(), SQLITE_BUSY);
  cn->RollbackTrans();
  EXPECT_EQ(otherWrites(), SQLITE_OK);

  auto reader = std::make_shared<ado::Connection>();
  reader->Provider("Microsoft.Jet.OLEDB.4.0");
  reader->Mode(ado::adModeRead);
  reader->Open("Data Source=" + path);
  reader->BeginTrans();
  EXPECT_EQ(otherWrites(), SQLITE_OK);  // a reading connection holds no write lock
  reader->RollbackTrans();
  sqlite3_close(other);
}

TEST(Connection, ExecuteReportsAffectedRowsAndRefusesASecondStatement) {
  zazav::test::TempDir dir;
  auto cn = OpenJet(MakeDatabase(dir.path(), "INSERT INTO NameMDB VALUES ('a'),('b'),('c');"));
  int32_t n = -1;
  // Two rows match ('a' and 'c'), so n is 2. A statement that returns no rows gives a closed
  // recordset.
  auto rs = cn->Execute("DELETE FROM NameMDB WHERE Name <> 'b'", &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(rs->State(), ado::adStateClosed);
  rs = cn->Execute("SELECT Name FROM NameMDB");
  EXPECT_EQ(rs->State(), ado::adStateOpen);
  EXPECT_EQ(rs->Fields(0).Value().GetString(), "b");
  std::string text;
  // Text with two statements is refused with kSyntax before any part runs, so the DROP never
  // happens and the table keeps its one row.
  EXPECT_EQ(ErrorOf([&] { cn->Execute("SELECT 1; DROP TABLE NameMDB", &n); }, &text),
            ado::err::kSyntax);
  EXPECT_EQ(RawScalar(cn->DataSource(), "SELECT count(*) FROM NameMDB"), "1");
}

TEST(Connection, MissingTableErrorNamesTableAndFile) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path(), "DROP TABLE MemberType;");
  auto cn = OpenJet(path);
  std::string text;
  EXPECT_EQ(ErrorOf([&] { OpenStatic(cn, "SELECT Name From MemberType ORDER BY MemberType.Name"); },
                    &text),
            ado::err::kSyntax);
  EXPECT_NE(text.find("MemberType"), std::string::npos) << text;
  // The message names both the missing table and the database file's path.
  EXPECT_NE(text.find(path), std::string::npos) << text;
}

}  // namespace

namespace {

TEST(Connection, AnArrangedStatementFailureHitsExactlyThatStatementOnce) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path());
  auto cn = OpenJet(path);
  auto insert = std::make_shared<ado::Command>();
  insert->ActiveConnection(cn);
  insert->CommandText("INSERT INTO NameMDB (Name) VALUES (@Name)");
  insert->Prepared(true);
  // Each kind of statement counts once: a transaction statement, a command, an Execute, an
  // Open, an Update; the rollback does not.
  const std::vector<std::function<void()>> statements = {
      [&] { cn->BeginTrans(); },
      [&] { insert->Execute({vb::Variant("a")}); },
      [&] { cn->Execute("INSERT INTO NameMDB (Name) VALUES ('b')"); },
      [&] {
        auto rs = OpenStatic(cn, "SELECT Name FROM NameMDB");
        rs->Fields(0).Value(vb::Variant("c"));
        rs->Update();
      },
      [&] { cn->CommitTrans(); },
  };
  // StatementCount grows by 6 over five steps because the Open and the Update count separately.
  // The rows read "c,b" because the recordset's first row, 'a', was renamed 'c'.
  const int64_t before = cn->StatementCount();
  for (const auto& s : statements)
    s();
  EXPECT_EQ(cn->StatementCount() - before, 6);
  EXPECT_EQ(RawScalar(path, "SELECT group_concat(Name) FROM NameMDB"), "c,b");

  RawExec(path, "DELETE FROM NameMDB");
  // Statement k is run by the step failing[k - 1] (the Open and the Update are one step).
  const size_t failing[] = {0, 1, 2, 3, 3, 4};
  for (int64_t k = 1; k <= 6; ++k) {
    // The loop runs steps until the first error. After that error is recorded, no later step runs
    // in that round.
    cn->FailStatement(k);
    size_t failed = statements.size();
    std::string text;
    for (size_t i = 0; i < statements.size() && failed == statements.size(); ++i) {
      const int32_t n = ErrorOf(statements[i], &text);
      if (n != 0) {
        failed = i;
        EXPECT_EQ(n, ado::err::kUnspecified);
        EXPECT_NE(text.find("Disk or network error"), std::string::npos) << text;
      }
    }
    EXPECT_EQ(failed, failing[k - 1]) << k;
    // A failure after step 0 leaves the transaction from BeginTrans open. It is rolled back, and
    // the count of 0 shows the failed step committed nothing.
    if (failed > 0) {
      cn->FailStatement(1);  // the rollback is never failed
      cn->RollbackTrans();
    }
    EXPECT_EQ(RawScalar(path, "SELECT count(*) FROM NameMDB"), "0") << k;
    // Once failed, the statement runs again.
    cn->FailStatement(0);
  }
  // The first SELECT is statement 1 and passes, the second is statement 2 and fails, and the third
  // passes again, so an arranged failure strikes once.
  cn->FailStatement(2);
  cn->Execute("SELECT 1");
  EXPECT_NE(ErrorOf([&] { cn->Execute("SELECT 1"); }), 0);
  EXPECT_EQ(ErrorOf([&] { cn->Execute("SELECT 1"); }), 0);
}

TEST(Connection, RollbackAfterSqliteEndedTheTransactionItselfLeavesTheLevelsConsistent) {
  zazav::test::TempDir dir;
  const std::string path = MakeDatabase(dir.path());
  auto cn = OpenJet(path);
  cn->BeginTrans();
  cn->BeginTrans();
  cn->Execute("INSERT INTO NameMDB (Name) VALUES ('x')");
  // As SQLite does after a full disk or an I/O error: the whole transaction is gone.
  cn->Execute("ROLLBACK");
  // After SQLite has dropped both levels, the layer's two RollbackTrans calls still succeed, and
  // only a third raises kNoTransaction. The next BeginTrans starts again at level 1.
  EXPECT_EQ(ErrorOf([&] { cn->RollbackTrans(); }), 0);
  EXPECT_EQ(ErrorOf([&] { cn->RollbackTrans(); }), 0);
  EXPECT_EQ(ErrorOf([&] { cn->RollbackTrans(); }), ado::err::kNoTransaction);
  // A new transaction starts at the first level again.
  EXPECT_EQ(cn->BeginTrans(), 1);
  cn->Execute("INSERT INTO NameMDB (Name) VALUES ('y')");
  cn->CommitTrans();
  EXPECT_EQ(RawScalar(path, "SELECT group_concat(Name) FROM NameMDB"), "y");
}

}  // namespace
