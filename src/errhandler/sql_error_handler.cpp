/*
 * Reads and writes the scheme table through the personal connection that the constructor borrows.
 * The readers open static recordsets and copy each named row into VB arrays; they go through Cell,
 * so Null or Empty columns come back as typed defaults. Rows whose name is not a non-empty string
 * are skipped. UpdateRecord edits the fetched row in place, while insert, rename and delete run
 * prepared parameterized commands, and an empty name turns each of those three into a no-op.
 */
#include "errhandler/sql_error_handler.h"

#include "common/connection_mdb.h"
#include "platform/ado/command.h"
#include "platform/ado/recordset.h"
#include "platform/vb/text_search.h"

namespace zazav {
namespace {

// Column names by index. This order is the column order of every array the class returns, and
// Cell's switch relies on it: 3 and 6 are flags, 4 and 5 are numbers.
const char* const kNames[CSQLErrorHandler::kColumns] = {"NameError",   "Header",        "Footer",
                                                        "InsertLine",  "BaseNumber",    "Step",
                                                        "ChangeError", "LabelNameError"};

// A name counts only when it is a non-empty string; Null, Empty or a number never does.
bool IsNamed(const vb::Variant& v) {
  return v.IsString() && !v.GetString().empty();
}

// A column as the readers hand it on: a scheme row holding only its name reads as empty texts,
// both flags clear and both numbers 0.
vb::Variant Cell(ado::Recordset& rs, int column) {
  const vb::Variant& v = rs.Fields(kNames[column]).Value();
  // A stored value passes through unchanged, whatever its type.
  if (!v.IsNull() && !v.IsEmpty()) return v;
  switch (column) {
    case 3:
    case 6:
      return vb::Variant(false);
    case 4:
    case 5:
      return vb::Variant(int32_t{0});
    default:
      return vb::Variant(std::string());
  }
}

std::shared_ptr<ado::Recordset> OpenStatic(const std::shared_ptr<ado::Connection>& cn,
                                           const char* sql) {
  auto rs = std::make_shared<ado::Recordset>();
  // The static cursor lets RecordCount give the row count before the walk, and the readers size
  // their arrays by it.
  rs->Open(sql, cn, ado::adOpenStatic, ado::adLockOptimistic, -1);
  return rs;
}

std::shared_ptr<ado::Recordset> OpenByName(const std::shared_ptr<ado::Connection>& cn,
                                           const std::string& name) {
  auto cmd = std::make_shared<ado::Command>();
  cmd->ActiveConnection(cn);
  cmd->CommandType(ado::adCmdText);
  cmd->CommandText(CSQLErrorHandler::kSelectByName);
  // The name is bound as a parameter, never spliced into the SQL text.
  cmd->Parameters("@NameError").Value(vb::Variant(name));
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(cmd, ado::adOpenStatic, ado::adLockOptimistic, -1);
  return rs;
}

void RunPrepared(const std::shared_ptr<ado::Connection>& cn, const char* sql,
                 std::initializer_list<std::pair<const char*, std::string>> values) {
  auto cmd = std::make_shared<ado::Command>();
  cmd->ActiveConnection(cn);
  cmd->CommandType(ado::adCmdText);
  cmd->CommandText(sql);
  // A fresh command is made and prepared on every call; nothing is reused between calls.
  cmd->Prepared(true);
  for (const auto& [name, value] : values)
    cmd->Parameters(name).Value(vb::Variant(value));
  cmd->Execute();
}

}  // namespace

CSQLErrorHandler::CSQLErrorHandler() : mConnection(PersonalConnection()) {}

CSQLErrorHandler::~CSQLErrorHandler() {
  // Only this object's reference goes; anyone else holding the connection keeps it open.
  mConnection.reset();
}

vb::Variant CSQLErrorHandler::GetRecordTable(const std::string& nameError) const {
  auto rs = OpenByName(mConnection, nameError);
  // A match whose first row is unnamed still returns an array, with all eight slots left Empty.
  if (rs->RecordCount() == 0) return vb::Variant::Null();
  vb::Array row(0, kColumns - 1);
  rs->MoveFirst();
  if (IsNamed(rs->Fields("NameError").Value()))
    for (int c = 0; c < kColumns; ++c)
      row(c) = Cell(*rs, c);
  rs->Close();
  return vb::Variant(row);
}

vb::Variant CSQLErrorHandler::GetTable() const {
  auto rs = OpenStatic(mConnection, kSelectAll);
  const int32_t n = rs->RecordCount();
  if (n == 0) return vb::Variant::Null();
  // Sized by the full row count, so skipped rows leave trailing slots Empty. Example: with 3 rows
  // and the middle one unnamed, rows 0 and 1 are filled and row 2 stays Empty.
  vb::Array table(0, n - 1, 0, kColumns - 1);
  // k counts the named rows written so far, and each one lands at the next free row.
  int32_t k = 0;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    if (!IsNamed(rs->Fields("NameError").Value())) continue;
    for (int c = 0; c < kColumns; ++c)
      table(k, c) = Cell(*rs, c);
    ++k;
  }
  rs->Close();
  return vb::Variant(table);
}

vb::Variant CSQLErrorHandler::GetListNameError() const {
  auto rs = OpenStatic(mConnection, kSelectNames);
  const int32_t n = rs->RecordCount();
  if (n == 0) return vb::Variant::Null();
  // Sized the same way: unnamed rows leave Empty slots at the end.
  vb::Array names(0, n - 1);
  int32_t k = 0;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const vb::Variant& v = rs->Fields("NameError").Value();
    if (IsNamed(v)) names(k++) = v;
  }
  rs->Close();
  return vb::Variant(names);
}

void CSQLErrorHandler::UpdateRecord(const std::string& fNameError, const std::string& fHeader,
                                    const std::string& fFooter, int32_t fInsertLine,
                                    int32_t fBaseNumber, int32_t fStep, int32_t fChangeError,
                                    const std::string& fLabelNameError) {
  auto rs = OpenByName(mConnection, fNameError);
  // Eof means no row has the name; otherwise only the first row is edited.
  if (!rs->Eof()) {
    const vb::Variant& stored = rs->Fields("NameError").Value();
    // The stored name is checked again without case before writing. The caller's spelling is
    // written back, which takes over a change of letter case.
    if (stored.IsString() && vb::SameText(stored.GetString(), fNameError)) {
      rs->Fields("NameError").Value(vb::Variant(fNameError));
      rs->Fields("Header").Value(vb::Variant(fHeader));
      rs->Fields("Footer").Value(vb::Variant(fFooter));
      // Flags arrive as integers: any non-zero value is stored as True.
      rs->Fields("InsertLine").Value(vb::Variant(fInsertLine != 0));
      rs->Fields("BaseNumber").Value(vb::Variant(fBaseNumber));
      rs->Fields("Step").Value(vb::Variant(fStep));
      rs->Fields("ChangeError").Value(vb::Variant(fChangeError != 0));
      rs->Fields("LabelNameError").Value(vb::Variant(fLabelNameError));
      rs->Update();
    }
  }
  rs->Close();
}

void CSQLErrorHandler::InsertRecord(const std::string& fNameError) {
  if (fNameError.empty()) return;
  RunPrepared(mConnection, kInsert, {{"@NameError", fNameError}});
}

void CSQLErrorHandler::UpdateRecordKey(const std::string& newNameError,
                                       const std::string& oldNameError) {
  if (newNameError.empty() || oldNameError.empty()) return;
  // Every row of the old name is renamed, not only the first.
  RunPrepared(mConnection, kRename,
              {{"@NameError", newNameError}, {"@NameErrorWhere", oldNameError}});
}

void CSQLErrorHandler::DeleteRecord(const std::string& fNameError) {
  if (fNameError.empty()) return;
  RunPrepared(mConnection, kDelete, {{"@NameError", fNameError}});
}

}  // namespace zazav
