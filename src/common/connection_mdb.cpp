/*
 * Keeps the add-in's open databases: each cConnectionMDB opens its file through the Jet provider
 * and, unless it is the personal database, proves the snippet tables by opening one query per
 * table. cConnectionMDBs holds them under case-insensitive keys in insertion order, and also
 * records why start-up could not open a database. The free functions at the end read the personal
 * database through gConnectionMDBs and turn its absence into a message that names the recorded
 * reason.
 */
#include "common/connection_mdb.h"

#include "platform/ado/recordset.h"
#include "platform/vb/app.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "platform/vb/text_search.h"
#include "runtime/proc_guard.h"

namespace zazav {

// Only drops this object's reference; Close is not called here.
cConnectionMDB::~cConnectionMDB() {
  connection_.reset();
}

bool cConnectionMDB::OpenConnection(ado::ConnectModeEnum mode) {
  bool result = false;
  // Both texts are cleared first, so a call that opens leaves Failure and ReadOnly empty.
  failure_.clear();
  readOnly_.clear();
  OnErrorGoTo(
      [&] {
        // Any earlier connection is closed first. Without a name or a file the call answers False
        // with no message box and an empty Failure.
        CloseConnection();
        if (nameConnect_.empty() || fileName_.empty()) return;
        // Only an unknown mode is checked for read-only, and never for the personal database; a
        // mode the caller gave is used as it stands.
        if (mode == ado::adModeUnknown && nameConnect_ != kPersonal) {
          readOnly_ = ado::WhyReadOnlyDatabase(fileName_);
          if (!readOnly_.empty()) mode = ado::adModeRead;
        }
        connection_ = std::make_shared<ado::Connection>();
        connection_->Provider("Microsoft.Jet.OLEDB.4.0");
        connection_->Properties("Data Source").Value(vb::Variant(fileName_));
        connection_->CursorLocation(ado::adUseClient);
        connection_->Mode(mode);
        connection_->Open("", "", "", -1);
        // The personal database holds no snippet tables, so opening it is enough.
        if (nameConnect_ == kPersonal)
          result = true;
        else
          result = CheckTables();
      },
      [&](const vb::VbError& e) {
        failure_ = e.Description();
        // Nothing stays open for reading only after a failure, so the read-only reason is dropped.
        readOnly_.clear();
        vb::person().MsgBox(e.Description(), vb::vbOKOnly, "");
        result = false;
      });
  return result;
}

bool cConnectionMDB::CheckTables() {
  // Stops at the first query that fails, so later tables are not tried; its box names both the
  // file and the table.
  for (const auto& check : kTableChecks) {
    // Opening the query proves the table and its columns; no row is read.
    const bool opened = OnErrorGoTo(
        [&] {
          auto rs = std::make_shared<ado::Recordset>();
          rs->Open(check.query, connection_, ado::adOpenStatic, ado::adLockOptimistic, -1);
        },
        [&](const vb::VbError& e) {
          vb::person().MsgBox(
              e.Description() + "\r\nFile: " + fileName_ + "\r\nTable: " + check.table,
              vb::vbOKOnly, "");
        });
    if (!opened) return false;
  }
  return true;
}

void cConnectionMDB::CloseConnection() {
  // No connection at all is a no-op.
  if (!connection_) return;
  if (connection_->State() != ado::adStateClosed) {
    connection_->Close();
    connection_.reset();
  }
}

// Linear search for the first case-insensitive match; answers items_.size() as the "not found"
// mark that Add, Remove, item and Contains test for.
size_t cConnectionMDBs::Find(const std::string& key) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (vb::SameText(items_[i].first, key)) return i;
  return items_.size();
}

void cConnectionMDBs::Add(std::shared_ptr<cConnectionMDB> cCoItem, const std::string& varKey) {
  // "viduzazi" after "ViduzAZI" counts as the same key and raises.
  if (Find(varKey) != items_.size()) vb::Raise(vb::err::kKeyAlreadyAssociated);
  items_.emplace_back(varKey, std::move(cCoItem));
}

void cConnectionMDBs::Remove(const std::string& varIndex) {
  const size_t i = Find(varIndex);
  if (i == items_.size()) vb::Raise(vb::err::kInvalidProcedureCall);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

// Positions start at 1: Remove(1) erases the first item added.
void cConnectionMDBs::Remove(int32_t varIndex) {
  if (varIndex < 1 || varIndex > Count()) vb::Raise(vb::err::kSubscriptOutOfRange);
  items_.erase(items_.begin() + (varIndex - 1));
}

std::shared_ptr<cConnectionMDB> cConnectionMDBs::item(const std::string& varIndex) const {
  const size_t i = Find(varIndex);
  if (i == items_.size()) vb::Raise(vb::err::kInvalidProcedureCall);
  return items_[i].second;
}

std::shared_ptr<cConnectionMDB> cConnectionMDBs::item(int32_t varIndex) const {
  if (varIndex < 1 || varIndex > Count()) vb::Raise(vb::err::kSubscriptOutOfRange);
  return items_[static_cast<size_t>(varIndex - 1)].second;
}

// A copy of the references, so a caller may go on iterating while items are added or removed.
std::vector<std::shared_ptr<cConnectionMDB>> cConnectionMDBs::NewEnum() const {
  std::vector<std::shared_ptr<cConnectionMDB>> out;
  for (const auto& entry : items_)
    out.push_back(entry.second);
  return out;
}

void cConnectionMDBs::NotOpened(const std::string& key, const std::string& why) {
  // Reasons are only appended; WhyNotOpen answers the first one recorded for a key.
  notOpened_.emplace_back(key, why);
}

std::string cConnectionMDBs::WhyNotOpen(const std::string& key) const {
  for (const auto& [name, why] : notOpened_)
    if (vb::SameText(name, key)) return why;
  return {};
}

bool PersonalDatabaseOpen() {
  // False also when the collection was never created.
  return gConnectionMDBs && gConnectionMDBs->Contains(cConnectionMDB::kPersonal);
}

std::string PersonalNotOpenText() {
  const std::string why =
      gConnectionMDBs ? gConnectionMDBs->WhyNotOpen(cConnectionMDB::kPersonal) : std::string();
  // A reason "file missing" gives "The personal database is not open: file missing"; no reason
  // drops the colon.
  return "The personal database is not open" + (why.empty() ? "" : ": " + why);
}

bool PersonalDatabaseReady(const std::string& need) {
  if (PersonalDatabaseOpen()) return true;
  vb::person().MsgBox(PersonalNotOpenText() + "\r\n\r\n" + need, vb::vbExclamation,
                      vb::App::Title());
  return false;
}

std::shared_ptr<ado::Connection> PersonalConnection() {
  // A missing collection raises 91 before the open check could raise 5.
  if (!gConnectionMDBs) vb::Raise(vb::err::kObjectNotSet);
  // Start-up said why in its own box; each reader says it again, not a bare error 5.
  if (!PersonalDatabaseOpen())
    vb::Raise(vb::err::kInvalidProcedureCall, "ZazavUV6", PersonalNotOpenText());
  return gConnectionMDBs->item(cConnectionMDB::kPersonal)->mConnectMDB();
}

}  // namespace zazav
