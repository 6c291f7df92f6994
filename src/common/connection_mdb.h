#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/connection.h"

namespace zazav {

// One open database of the add-in: its connection name (the value name in the registered list
// and the key in gConnectionMDBs), its file and its connection.
class cConnectionMDB {
 public:
  cConnectionMDB() = default;
  ~cConnectionMDB();
  cConnectionMDB(const cConnectionMDB&) = delete;
  cConnectionMDB& operator=(const cConnectionMDB&) = delete;

  const std::shared_ptr<ado::Connection>& mConnectMDB() const { return connection_; }
  // Replaces (and releases) the reference without closing the old connection.
  void mConnectMDB(std::shared_ptr<ado::Connection> objValue) { connection_ = std::move(objValue); }
  const std::string& NameConnect() const { return nameConnect_; }
  void NameConnect(const std::string& strValue) { nameConnect_ = strValue; }
  const std::string& FileName() const { return fileName_; }
  void FileName(const std::string& strValue) { fileName_ = strValue; }

  // Opens FileName in a new connection; every database but the personal one must hold the
  // snippet tables. A failure is shown in one message box and answers False; never raises.
  // adModeRead opens it for reading only: a file that may not be changed serves. A snippet
  // database that cannot be changed (the file or its folder read-only, as a team's library on a
  // read-only share) is opened so too, without a word: ReadOnly says why.
  bool OpenConnection(ado::ConnectModeEnum mode = ado::adModeUnknown);
  // Why the last OpenConnection failed, as its message box said; "" after one that opened.
  const std::string& Failure() const { return failure_; }
  // Why the snippet database was opened for reading only, naming its file ("The database '...'
  // is read-only; it cannot be opened for changes."); "" when it takes changes.
  const std::string& ReadOnly() const { return readOnly_; }
  // Closes an open connection and drops it; a closed one stays referenced. Errors pass on.
  void CloseConnection();

  // The queries of the table check, in order, with the table a failure names. Opening them
  // proves the snippet tables and their columns.
  struct TableCheck {
    const char* table;
    const char* query;
  };
  static constexpr TableCheck kTableChecks[] = {
      {"Tree", "SELECT ID, Name, lft, rgt, Root FROM Tree"},
      {"List",
       "SELECT Id, Text, TitleObj, TextObj, CompObj, NameObj, ClassObj, TextUserNotes FROM List"},
      {"NameMDB", "SELECT Name FROM NameMDB"},
  };

  static constexpr const char* kPersonal = "PersonalViduzAZI";
  static constexpr const char* kMain = "ViduzAZI";

 private:
  bool CheckTables();

  std::shared_ptr<ado::Connection> connection_;
  std::string nameConnect_;
  std::string fileName_;
  std::string failure_;
  std::string readOnly_;
};

// The open databases, keyed by connection name (keys compare without case), in the order they
// were added. Missing keys raise error 5, a key added twice 457, a position out of range 9.
class cConnectionMDBs {
 public:
  void Add(std::shared_ptr<cConnectionMDB> cCoItem, const std::string& varKey);
  void Remove(const std::string& varIndex);
  void Remove(int32_t varIndex);
  std::shared_ptr<cConnectionMDB> item(const std::string& varIndex) const;
  std::shared_ptr<cConnectionMDB> item(int32_t varIndex) const;
  bool Contains(const std::string& key) const { return Find(key) != items_.size(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  void Clear() { items_ = {}; }

  // NewEnum: the items in the order they were added.
  std::vector<std::shared_ptr<cConnectionMDB>> NewEnum() const;

  // A registered database that start-up could not open, and why: what its readers say later.
  void NotOpened(const std::string& key, const std::string& why);
  std::string WhyNotOpen(const std::string& key) const;

 private:
  size_t Find(const std::string& key) const;
  std::vector<std::pair<std::string, std::shared_ptr<cConnectionMDB>>> items_;
  std::vector<std::pair<std::string, std::string>> notOpened_;
};

// The add-in's open databases, from start-up to shut-down.
inline std::shared_ptr<cConnectionMDBs> gConnectionMDBs;

// The connection of the personal database in gConnectionMDBs; error 5 when it is not open,
// saying so and why start-up could not open it.
std::shared_ptr<ado::Connection> PersonalConnection();
// True while the personal database is open.
bool PersonalDatabaseOpen();
// "The personal database is not open: " and why start-up could not open it.
std::string PersonalNotOpenText();
// Before a run that reads the personal database (its rules or its schemes): true while it is
// open; else one box says why and what the run needs it for (`need`), and the caller changes
// nothing. A run without them would take the code's indentation, blank lines or error handling
// away by empty rules.
bool PersonalDatabaseReady(const std::string& need);

}  // namespace zazav
