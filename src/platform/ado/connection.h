#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/ado.h"
#include "platform/vb/variant.h"

struct sqlite3;

namespace ado {

class Recordset;

// One entry of a Properties collection ("Data Source", "Mode", ...).
class Property {
 public:
  explicit Property(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  const vb::Variant& Value() const { return value_; }
  void Value(const vb::Variant& v) { value_ = v; }

 private:
  std::string name_;
  vb::Variant value_;
};

// A connection to one database file. Releasing the last reference closes it.
class Connection : public vb::Object, public std::enable_shared_from_this<Connection> {
 public:
  Connection();
  ~Connection() override;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // "Microsoft.Jet.OLEDB.4.0" (the add-in's), "Microsoft.ACE.OLEDB.12.0" or "SQLite".
  const std::string& Provider() const { return provider_; }
  void Provider(const std::string& provider);

  // Properties("Data Source"), "Mode", "User ID", "Password"; other names raise 3265.
  Property& Properties(const std::string& name);
  int32_t PropertiesCount() const { return static_cast<int32_t>(properties_.size()); }

  CursorLocationEnum CursorLocation() const { return cursorLocation_; }
  void CursorLocation(CursorLocationEnum location) { cursorLocation_ = location; }

  // adModeUnknown (the default) and adModeReadWrite open for changes; adModeRead opens a file
  // that may not be changed.
  ConnectModeEnum Mode() const { return mode_; }
  void Mode(ConnectModeEnum mode);

  const std::string& ConnectionString() const { return connectionString_; }
  void ConnectionString(const std::string& s) { connectionString_ = s; }

  // Opens the file named by "Data Source" (or by the connection string). A file that is missing,
  // is no database of ours (a Jet .MDB, for example), is damaged or truncated, or is read-only
  // while changes are asked for, raises an error whose text names the file; nothing is written.
  void Open(const std::string& connectionString = "", const std::string& userId = "",
            const std::string& password = "", int32_t options = -1);
  ObjectStateEnum State() const { return db_ ? adStateOpen : adStateClosed; }
  void Close();

  // Runs one statement; a statement that gives rows answers a forward-only, read-only
  // recordset, any other a closed one.
  std::shared_ptr<Recordset> Execute(const std::string& commandText,
                                     int32_t* recordsAffected = nullptr, int32_t options = -1);

  // How long a statement waits for a lock that another connection or process holds before it
  // fails as "locked by another user", in milliseconds: kBusyTimeoutMs unless set; a setting
  // holds from now on and for later opens.
  static constexpr int32_t kBusyTimeoutMs = 5000;
  int32_t BusyTimeout() const { return busyTimeout_; }
  void BusyTimeout(int32_t ms);

  // Transactions nest: the first level is a transaction, deeper levels are save points. On a
  // connection open for changes the first level takes the write lock at once (waiting for it as
  // for any lock), so that a transaction never fails half-way for a writer in another process.
  int32_t BeginTrans();
  void CommitTrans();
  void RollbackTrans();

  // --- for the layer's own classes ---
  sqlite3* Handle() const;  // raises 3709 when closed
  // Changes each time the connection is opened or closed, so that prepared statements notice.
  uint64_t Generation() const { return generation_; }
  // The file as the caller named it, for error texts.
  std::string DataSource() const;
  // Raises the provider error for the last SQLite failure on this connection.
  [[noreturn]] void RaiseLastError(int rc) const;
  // Called before each statement the layer runs on this connection; raises the failure that
  // FailStatement arranged when it is due.
  void CountStatement();

  // --- a test seam, for proving that callers leave nothing half-written ---
  // The n-th statement run on this connection from now on (1: the next one) fails once, before
  // it runs, as a disk error would; 0 turns this off. Every statement counts: each Execute,
  // recordset Open, Update and Delete, command Execute, and BeginTrans and CommitTrans; a
  // rollback does not, since it is the way back from a failure.
  void FailStatement(int64_t n) { failAt_ = n > 0 ? statements_ + n : 0; }
  // The statements run on this connection so far.
  int64_t StatementCount() const { return statements_; }

 private:
  void ApplyConnectionString(const std::string& s);
  void Exec(const char* sql, bool counted = true);

  std::string provider_;
  std::vector<Property> properties_;
  CursorLocationEnum cursorLocation_ = adUseServer;
  ConnectModeEnum mode_ = adModeUnknown;
  std::string connectionString_;
  sqlite3* db_ = nullptr;
  uint64_t generation_ = 0;
  int32_t transactionLevel_ = 0;
  int64_t statements_ = 0;
  int64_t failAt_ = 0;
  int32_t busyTimeout_ = kBusyTimeoutMs;
};

// Why changes to the database file could not be kept, naming the file as given: the file is
// read-only, or its folder is, where a change puts its journal. The mode bits decide, as the
// read-only attribute does, also for root. "" when both may be changed, or the file is not there.
std::string WhyReadOnlyDatabase(const std::string& dataSource);

}  // namespace ado
