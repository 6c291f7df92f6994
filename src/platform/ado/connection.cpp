#include "platform/ado/connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/ado/jet_sql.h"
#include "platform/ado/recordset.h"
#include "platform/ado/value.h"
#include "platform/vb/ansi.h"
#include "platform/vb/atomic_write.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/text_search.h"

namespace ado {

void RaiseAdo(int32_t number, const std::string& description) {
  vb::Raise(number, "Microsoft OLE DB Provider for Jet (SQLite)", description);
}

namespace {

const char* const kProviders[] = {"Microsoft.Jet.OLEDB.4.0", "Microsoft.ACE.OLEDB.12.0", "SQLite"};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

uint32_t BigEndian(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i)
    v = (v << 8) | p[i];
  return v;
}

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

std::string ReadOnlyText(const std::string& shown) {
  return "The database " + Quoted(shown) + " is read-only; it cannot be opened for changes.";
}

// Looks at the file before SQLite does: SQLite would take an empty file for a new database and
// notice a short one only when it reads the missing page.
void CheckFile(const std::string& shown, const std::string& native, bool forChanges) {
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    RaiseAdo(err::kUnspecified, "Could not find file " + Quoted(shown) + ".");
  unsigned char head[100] = {};
  std::ifstream in(native, std::ios::binary);
  if (!in) RaiseAdo(err::kUnspecified, "The file " + Quoted(shown) + " cannot be read.");
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const auto got = in.gcount();
  if (got < 100 || std::memcmp(head, "SQLite format 3", 16) != 0)
    RaiseAdo(err::kUnspecified, "Unrecognized database format " + Quoted(shown) + ".");
  uint32_t pageSize = BigEndian(head + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const uint32_t changeCounter = BigEndian(head + 24, 4);
  const uint32_t pages = BigEndian(head + 28, 4);
  const uint32_t validFor = BigEndian(head + 92, 4);
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size < pageSize || (validFor == changeCounter && uint64_t{pages} * pageSize > size))
    RaiseAdo(err::kUnspecified, "The database " + Quoted(shown) +
                                    " is damaged: the file is shorter than its contents.");
  // The read-only attribute, read by the bits also for root, whom access() would not stop.
  if (forChanges && vb::IsReadOnlyFile(native)) RaiseAdo(err::kUnspecified, ReadOnlyText(shown));
}

// NOCASE as Jet compares: every letter of the code page, not only A to Z ("\xDC" finds "\xFC").
// The files keep the built-in name, so the stock sqlite3 tool reads them with its own NOCASE;
// no index is built on a NOCASE column, so the two orders never meet in one index.
int JetNoCase(void*, int lengthA, const void* a, int lengthB, const void* b) {
  const std::string_view x(static_cast<const char*>(a), static_cast<size_t>(lengthA));
  const std::string_view y(static_cast<const char*>(b), static_cast<size_t>(lengthB));
  // Sorting a table calls this for every pair it compares: plain ASCII is decided in one pass
  // without the code page. ASCII bytes stay themselves in the code page, so the first
  // difference between two ASCII bytes, or a common prefix, decides as the full comparison would.
  {
    const size_t n = std::min(x.size(), y.size());
    size_t i = 0;
    for (; i < n; ++i) {
      auto cl = static_cast<unsigned char>(x[i]);
      auto cr = static_cast<unsigned char>(y[i]);
      if ((cl | cr) >= 0x80) break;
      if (cl == cr) continue;
      if (cl >= 'A' && cl <= 'Z') cl += 'a' - 'A';
      if (cr >= 'A' && cr <= 'Z') cr += 'a' - 'A';
      if (cl != cr) return cl < cr ? -1 : 1;
    }
    if (i == n) return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
  }
  auto ascii = [](std::string_view s) {
    for (char c : s)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
  };
  // The stored text is UTF-8; it is compared as the code page's letters (ASCII as it stands).
  std::string lAnsi, rAnsi;
  std::string_view l = x, r = y;
  if (!ascii(x)) l = lAnsi = vb::Utf8ToAnsi(std::string(x));
  if (!ascii(y)) r = rAnsi = vb::Utf8ToAnsi(std::string(y));
  return vb::CompareNoCase(l, r);
}

}  // namespace

std::string WhyReadOnlyDatabase(const std::string& dataSource) {
  const std::filesystem::path file(vb::NativePath(dataSource));
  if (vb::IsReadOnlyFile(file)) return ReadOnlyText(dataSource);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "";
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (vb::IsReadOnlyFile(folder))
    return "The database " + Quoted(dataSource) +
           " is in a read-only folder; it cannot be opened for changes.";
  return "";
}

Connection::Connection() {
  for (const char* name : {"Data Source", "Mode", "User ID", "Password"})
    properties_.emplace_back(name);
  properties_[0].Value(vb::Variant(std::string()));
}

Connection::~Connection() {
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    ConnectionClosed();
  }
}

void Connection::Provider(const std::string& provider) {
  if (db_) RaiseAdo(err::kObjectOpen, "Operation is not allowed when the object is open.");
  provider_ = provider;
}

Property& Connection::Properties(const std::string& name) {
  for (Property& p : properties_)
    if (vb::SameText(p.Name(), name)) return p;
  RaiseAdo(err::kItemNotFound,
           "Item cannot be found in the collection corresponding to the requested name or "
           "ordinal.");
}

void Connection::Mode(ConnectModeEnum mode) {
  if (db_) RaiseAdo(err::kObjectOpen, "Operation is not allowed when the object is open.");
  mode_ = mode;
}

std::string Connection::DataSource() const {
  const vb::Variant& v = properties_[0].Value();
  return v.IsString() ? v.GetString() : std::string();
}

void Connection::ApplyConnectionString(const std::string& s) {
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(';', start);
    if (end == std::string::npos) end = s.size();
    std::string part = s.substr(start, end - start);
    size_t eq = part.find('=');
    if (eq != std::string::npos) {
      std::string key = Trim(part.substr(0, eq));
      std::string value = Trim(part.substr(eq + 1));
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      if (vb::SameText(key, "Provider")) {
        provider_ = value;
      } else {
        for (Property& p : properties_)
          if (vb::SameText(p.Name(), key)) p.Value(vb::Variant(value));
      }
    }
    start = end + 1;
  }
}

void Connection::Open(const std::string& connectionString, const std::string& userId,
                      const std::string& password, int32_t /*options*/) {
  if (db_) RaiseAdo(err::kObjectOpen, "Operation is not allowed when the object is open.");
  if (!connectionString.empty()) connectionString_ = connectionString;
  if (!connectionString_.empty()) ApplyConnectionString(connectionString_);
  if (!userId.empty()) Properties("User ID").Value(vb::Variant(userId));
  if (!password.empty()) Properties("Password").Value(vb::Variant(password));

  bool known = false;
  for (const char* p : kProviders)
    known = known || vb::SameText(p, provider_);
  if (!known)
    RaiseAdo(err::kNoProvider, "Provider cannot be found. It may not be properly installed.");

  const std::string shown = DataSource();
  if (shown.empty()) RaiseAdo(err::kUnspecified, "Could not find file ''.");
  const std::string native = vb::NativePath(shown);
  const bool forChanges = mode_ != adModeRead;
  CheckFile(shown, native, forChanges);

  sqlite3* db = nullptr;
  const int flags =
      (forChanges ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(native.c_str(), &db, flags, nullptr);
  if (rc == SQLITE_OK) sqlite3_extended_result_codes(db, 1);
  // A lock that another connection holds (another process writing the file) is waited for, as
  // Jet waits, instead of failing at once.
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, busyTimeout_);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, JetNoCase, nullptr);
  // Reading the schema proves the file is a database we can use.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA foreign_keys = ON; SELECT count(*) FROM sqlite_master;", nullptr,
                      nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    const int primary = rc & 0xFF;
    sqlite3_close_v2(db);
    if (primary == SQLITE_NOTADB)
      RaiseAdo(err::kUnspecified, "Unrecognized database format " + Quoted(shown) + ".");
    if (primary == SQLITE_CORRUPT)
      RaiseAdo(err::kUnspecified, "The database " + Quoted(shown) + " is damaged: " + why + ".");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
      RaiseAdo(err::kUnspecified, "The database " + Quoted(shown) + " is locked by another user.");
    RaiseAdo(err::kUnspecified,
             "The database " + Quoted(shown) + " cannot be opened: " + why + ".");
  }
  db_ = db;
  ++generation_;
  transactionLevel_ = 0;
  ConnectionOpened();
}

void Connection::Close() {
  if (!db_) RaiseAdo(err::kObjectClosed, "Operation is not allowed when the object is closed.");
  if (transactionLevel_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  transactionLevel_ = 0;
  // Statements still prepared by commands keep the handle alive until they are finalized.
  sqlite3_close_v2(db_);
  db_ = nullptr;
  ++generation_;
  ConnectionClosed();
}

sqlite3* Connection::Handle() const {
  if (!db_)
    RaiseAdo(err::kInvalidConnection,
             "The connection cannot be used to perform this operation. It is either closed or "
             "invalid in this context.");
  return db_;
}

void Connection::RaiseLastError(int rc) const {
  const std::string msg = db_ ? sqlite3_errmsg(db_) : "";
  const std::string file = Quoted(DataSource());
  const int primary = rc & 0xFF;
  auto after = [&](const char* prefix) {
    size_t p = msg.find(prefix);
    return p == std::string::npos ? std::string() : msg.substr(p + std::strlen(prefix));
  };
  switch (rc) {
    case SQLITE_CONSTRAINT_CHECK:
      // Size limits are CHECK constraints named after their field ("List.NameObj").
      RaiseAdo(err::kIntegrity, "The field '" + after("failed: ") +
                                    "' is too small to accept the amount of data you attempted "
                                    "to add. Try inserting or pasting less data.");
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      RaiseAdo(err::kIntegrity,
               "You cannot add or change a record because a related record is required.");
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      RaiseAdo(err::kIntegrity,
               "The changes you requested to the table were not successful because they would "
               "create duplicate values in the index, primary key, or relationship (" +
                   after("failed: ") + ").");
    case SQLITE_CONSTRAINT_NOTNULL:
      RaiseAdo(err::kIntegrity,
               "The field '" + after("failed: ") + "' cannot contain a Null value.");
    default:
      break;
  }
  switch (primary) {
    case SQLITE_READONLY:
      RaiseAdo(err::kUnspecified, "Cannot update. Database or object is read-only (" + file + ").");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      RaiseAdo(err::kUnspecified, "The database " + file + " is damaged: " + msg + ".");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      RaiseAdo(err::kUnspecified, "The database " + file + " is locked by another user.");
    case SQLITE_FULL:
      RaiseAdo(err::kUnspecified, "The disk is full: the database " + file + " cannot grow.");
    case SQLITE_IOERR:
      RaiseAdo(err::kUnspecified, "Disk or network error while reading " + file + ".");
    case SQLITE_CONSTRAINT:
      RaiseAdo(err::kIntegrity, msg);
    default:
      break;
  }
  if (msg.rfind("no such table: ", 0) == 0)
    RaiseAdo(err::kSyntax,
             "Cannot find the table or query '" + after("no such table: ") + "' in " + file + ".");
  if (msg.rfind("no such column: ", 0) == 0)
    RaiseAdo(err::kMissingParameter,
             "No value given for one or more required parameters "
             "(unknown field '" +
                 after("no such column: ") + "').");
  RaiseAdo(err::kSyntax, msg);
}

void Connection::CountStatement() {
  ++statements_;
  if (failAt_ != 0 && statements_ == failAt_) {
    failAt_ = 0;
    RaiseLastError(SQLITE_IOERR);
  }
}

void Connection::Exec(const char* sql, bool counted) {
  sqlite3* db = Handle();
  if (counted) CountStatement();
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) RaiseLastError(rc);
}

std::shared_ptr<Recordset> Connection::Execute(const std::string& commandText,
                                               int32_t* recordsAffected, int32_t /*options*/) {
  Handle();
  auto rs = std::make_shared<Recordset>();
  rs->OpenForExecute(commandText, shared_from_this(), {}, recordsAffected);
  return rs;
}

void Connection::BusyTimeout(int32_t ms) {
  busyTimeout_ = std::max(ms, 0);
  if (db_) sqlite3_busy_timeout(db_, busyTimeout_);
}

int32_t Connection::BeginTrans() {
  // A transaction that reads first cannot wait for a writer when it comes to write (SQLite then
  // answers "busy" at once, to avoid a deadlock), so one that may write takes the write lock at
  // its start, waiting for it as long as any lock. Readers go on meanwhile.
  if (transactionLevel_ == 0)
    Exec(mode_ == adModeRead ? "BEGIN" : "BEGIN IMMEDIATE");
  else
    Exec(("SAVEPOINT level" + std::to_string(transactionLevel_ + 1)).c_str());
  return ++transactionLevel_;
}

void Connection::CommitTrans() {
  if (transactionLevel_ == 0) RaiseAdo(err::kNoTransaction, "No transaction is active.");
  if (transactionLevel_ == 1)
    Exec("COMMIT");
  else
    Exec(("RELEASE level" + std::to_string(transactionLevel_)).c_str());
  --transactionLevel_;
}

void Connection::RollbackTrans() {
  if (transactionLevel_ == 0) RaiseAdo(err::kNoTransaction, "No transaction is active.");
  // Some failures (a full disk, an I/O error) make SQLite roll the whole transaction back
  // itself; then there is nothing left to undo at this level.
  if (sqlite3_get_autocommit(Handle())) {
    --transactionLevel_;
    return;
  }
  if (transactionLevel_ == 1) {
    Exec("ROLLBACK", false);
  } else {
    const std::string name = "level" + std::to_string(transactionLevel_);
    Exec(("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), false);
  }
  --transactionLevel_;
}

}  // namespace ado
