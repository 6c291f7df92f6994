/*
 * Runs a Jet statement through SQLite and holds all of its rows in memory, where navigation, Find,
 * Filter and editing then work. Every Open overload ends in OpenWith, which translates, compiles,
 * binds and then loads through Load. For an updatable single-table query, OpenWith first adds the
 * row id as a hidden leading column. Reads go from Field::Value to Cell to ValueAt, which turns
 * the stored cells of one row into Variants and caches them until Forget or a different row is
 * read. Edits gather in edit_ and dirty_ until Update writes them by row id, rereads the row and
 * stores it back; Delete removes the row from both the table and the cells. pos_ counts positions
 * in the filtered view, and StoredRow maps them to stored rows.
 */
#include "platform/ado/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/criteria.h"
#include "platform/ado/jet_sql.h"
#include "platform/ado/statement.h"
#include "platform/ado/value.h"
#include "platform/vb/error.h"
#include "platform/vb/text_search.h"

namespace ado {

// Describes one result column; an empty origin makes SetCell refuse the column, and kind decides
// how Load stores its cells and how RereadRow reads them.
struct Recordset::Column {
  std::string name;
  std::string origin;  // the table column it reads, "" for an expression
  ColumnKind kind = ColumnKind::Auto;
};

namespace {

[[noreturn]] void NoCurrentRecord() {
  RaiseAdo(err::kNoCurrentRecord,
           "Either BOF or EOF is True, or the current record has been deleted. Requested "
           "operation requires a current record.");
}

[[noreturn]] void Closed() {
  RaiseAdo(err::kObjectClosed, "Operation is not allowed when the object is closed.");
}

// Doubles each embedded double quote, so a"b becomes "a""b" and can be used as an SQL identifier.
std::string QuoteName(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Puts the row id in front of the selected columns: "SELECT a FROM t" -> "SELECT _rowid_, a ...".
// Answers "" for a statement it cannot extend.
std::string WithRowid(const std::string& sql) {
  size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
    ++i;
  if (sql.size() < i + 6 || !vb::SameText(sql.substr(i, 6), "SELECT")) return "";
  size_t after = i + 6;
  size_t j = after;
  while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j])))
    ++j;
  // A DISTINCT query is not extended, because a leading row id would make every row distinct and
  // change the result.
  if (sql.size() >= j + 8 && vb::SameText(sql.substr(j, 8), "DISTINCT")) return "";
  // The text goes in right after the keyword and the rest keeps its spacing, so "SELECT  a"
  // becomes "SELECT _rowid_,  a".
  return sql.substr(0, after) + " _rowid_," + sql.substr(after);
}

}  // namespace

// --- statements ---

sqlite3_stmt* Compile(const Connection& cn, const std::string& sql) {
  // Prepares exactly one statement; a null statement with SQLITE_OK means the text held nothing to
  // run, such as only whitespace.
  sqlite3* db = cn.Handle();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
  if (rc != SQLITE_OK) cn.RaiseLastError(rc);
  if (!stmt) RaiseAdo(err::kSyntax, "Invalid SQL statement; expected a statement.");
  // prepare_v2 stops after the first statement, so anything other than whitespace or semicolons in
  // the tail is a second statement and is rejected instead of being ignored.
  for (; tail && *tail; ++tail) {
    if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';') {
      // The statement is finalized before raising because the raise leaves the function and
      // nothing else owns it.
      sqlite3_finalize(stmt);
      RaiseAdo(err::kSyntax, "Characters found after end of SQL statement.");
    }
  }
  return stmt;
}

void BindValues(const Connection& cn, sqlite3_stmt* stmt, const JetStatement& js,
                const std::vector<vb::Variant>& values) {
  // The count must match exactly: "@A = @A OR @B" has two parameters and needs two values, bound
  // in that order as ?1 and ?2.
  if (values.size() < js.parameters.size())
    RaiseAdo(err::kMissingParameter, "No value given for one or more required parameters.");
  if (values.size() > js.parameters.size())
    RaiseAdo(err::kWrongArguments,
             "Arguments are of the wrong type, are out of acceptable range, or are in conflict "
             "with one another.");
  for (size_t i = 0; i < values.size(); ++i) {
    int rc = BindVariant(stmt, static_cast<int>(i + 1), values[i]);
    if (rc != SQLITE_OK) cn.RaiseLastError(rc);
  }
}

StatementGuard::~StatementGuard() {
  // Finalizes whatever statement the guard holds when it goes out of scope, also when a raise
  // unwinds it, so OpenWith can swap in a replacement.
  if (stmt) sqlite3_finalize(stmt);
}

// --- Field and Fields ---

const vb::Variant& Field::Value() const {
  return owner_->Cell(index_);
}

void Field::Value(const vb::Variant& v) {
  owner_->SetCell(index_, v);
}

const vb::Variant& Field::OriginalValue() const {
  owner_->RequireCurrent();
  // During AddNew no stored row exists yet, so the original value is a shared Null.
  if (owner_->editMode_ == adEditAdd) {
    static const vb::Variant null = vb::Variant::Null();
    return null;
  }
  // Reads the stored row directly and skips edit_, unlike Value.
  return owner_->ValueAt(owner_->StoredRow(static_cast<size_t>(owner_->pos_)), index_);
}

Field& Fields::Item(std::string_view name) {
  // Code names its fields as the query does, so the exact spelling is tried first.
  for (Field& f : fields_)
    if (f.Name() == name) return f;
  // The case-blind pass runs only when no exact spelling matched, so with fields "id" and "ID",
  // Item("ID") finds the second one.
  for (Field& f : fields_)
    if (vb::SameText(f.Name(), std::string(name))) return f;
  RaiseAdo(err::kItemNotFound,
           "Item cannot be found in the collection corresponding to the requested name or "
           "ordinal (" +
               std::string(name) + ").");
}

Field& Fields::Item(int32_t index) {
  if (index < 0 || index >= Count())
    RaiseAdo(err::kItemNotFound,
             "Item cannot be found in the collection corresponding to the requested name or "
             "ordinal.");
  return fields_[static_cast<size_t>(index)];
}

// --- Recordset ---

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::CursorType(CursorTypeEnum t) {
  // Cursor and lock types can change only while the recordset is closed.
  if (open_) RaiseAdo(err::kObjectOpen, "Operation is not allowed when the object is open.");
  cursorType_ = t;
}

void Recordset::LockType(LockTypeEnum t) {
  if (open_) RaiseAdo(err::kObjectOpen, "Operation is not allowed when the object is open.");
  lockType_ = t;
}

void Recordset::Open(const std::string& source, std::shared_ptr<Connection> cn,
                     CursorTypeEnum cursorType, LockTypeEnum lockType, int32_t /*options*/) {
  if (open_) RaiseAdo(err::kObjectOpen, "Operation is not allowed when the object is open.");
  // A null connection or an empty source keeps the earlier setting; the command is dropped so
  // Open() takes no parameter values from it.
  if (cn) connection_ = std::move(cn);
  if (!source.empty()) source_ = source;
  command_.reset();
  if (cursorType != adOpenUnspecified) cursorType_ = cursorType;
  if (lockType != adLockUnspecified) lockType_ = lockType;
  Open();
}

void Recordset::Open(const std::shared_ptr<Command>& command, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, int32_t /*options*/) {
  if (open_) RaiseAdo(err::kObjectOpen, "Operation is not allowed when the object is open.");
  if (!command) vb::Raise(vb::err::kObjectNotSet);
  command_ = command;
  // Connection and source always come from the command and replace any earlier settings.
  connection_ = command->ActiveConnection();
  source_ = command->CommandText();
  if (cursorType != adOpenUnspecified) cursorType_ = cursorType;
  if (lockType != adLockUnspecified) lockType_ = lockType;
  Open();
}

void Recordset::Open() {
  if (open_) RaiseAdo(err::kObjectOpen, "Operation is not allowed when the object is open.");
  if (!connection_ || connection_->State() != adStateOpen)
    RaiseAdo(err::kInvalidConnection,
             "The connection cannot be used to perform this operation. It is either closed or "
             "invalid in this context.");
  std::vector<vb::Variant> values;
  // Only a command supplies values, so a plain source that has parameters fails in BindValues with
  // a missing parameter.
  if (command_) values = command_->ParameterValues();
  OpenWith(source_, connection_, values, cursorType_, lockType_, nullptr);
}

void Recordset::OpenForExecute(const std::string& jetSql, std::shared_ptr<Connection> cn,
                               const std::vector<vb::Variant>& values, int32_t* recordsAffected) {
  source_ = jetSql;
  connection_ = std::move(cn);
  // Always forward-only and read-only, so the query is never extended with row ids.
  OpenWith(jetSql, connection_, values, adOpenForwardOnly, adLockReadOnly, recordsAffected);
}

void Recordset::OpenCompiled(std::shared_ptr<Connection> cn, sqlite3_stmt* stmt,
                             int32_t* recordsAffected) {
  connection_ = std::move(cn);
  // The statement is neither finalized nor extended here; it stays the caller's, and table_ is
  // cleared so the result is read-only.
  source_ = sqlite3_sql(stmt) ? sqlite3_sql(stmt) : "";
  cursorType_ = adOpenForwardOnly;
  lockType_ = adLockReadOnly;
  table_.clear();
  Load(stmt, false, recordsAffected);
}

void Recordset::OpenWith(const std::string& jetSql, std::shared_ptr<Connection> cn,
                         const std::vector<vb::Variant>& values, CursorTypeEnum ct, LockTypeEnum lt,
                         int32_t* recordsAffected) {
  const JetStatement js = TranslateJetSql(jetSql);
  cn->CountStatement();
  StatementGuard g{Compile(*cn, js.sql)};
  bool rowid = false;
  table_.clear();
  // A recordset that may change rows needs every column from one table, and the row ids.
  const int n = sqlite3_column_count(g.stmt);
  // Only an updatable lock type tries the row id form; a column from an expression has no table
  // name, and a column from a second table breaks the single-table match.
  if (lt != adLockReadOnly && lt != adLockUnspecified && n > 0) {
    std::string table;
    bool one = true;
    for (int i = 0; i < n && one; ++i) {
      const char* t = sqlite3_column_table_name(g.stmt, i);
      if (!t || (!table.empty() && table != t)) one = false;
      if (t) table = t;
    }
    // With "SELECT a, b FROM t", both columns come from t, and the extended form must compile to
    // exactly n + 1 columns; otherwise the original statement stays and table_ stays empty, which
    // leaves the recordset read-only.
    const std::string extended = one ? WithRowid(js.sql) : "";
    if (!extended.empty()) {
      sqlite3_stmt* s2 = nullptr;
      if (sqlite3_prepare_v2(cn->Handle(), extended.c_str(), -1, &s2, nullptr) == SQLITE_OK && s2 &&
          sqlite3_column_count(s2) == n + 1) {
        // The guard now owns the extended statement, and the original one is freed.
        sqlite3_finalize(g.stmt);
        g.stmt = s2;
        rowid = true;
        table_ = table;
      } else if (s2) {
        sqlite3_finalize(s2);
      }
    }
  }
  // Values are bound only after the swap, so they land on the statement that is actually stepped.
  BindValues(*cn, g.stmt, js, values);
  // Unspecified settings resolve to forward-only and read-only.
  cursorType_ = ct == adOpenUnspecified ? adOpenForwardOnly : ct;
  lockType_ = lt == adLockUnspecified ? adLockReadOnly : lt;
  Load(g.stmt, rowid, recordsAffected);
}

void Recordset::Load(sqlite3_stmt* stmt, bool rowidFirst, int32_t* recordsAffected) {
  ClearRows();
  // With a leading row id, column 0 is skipped, so field indexes start at the first selected
  // column.
  const int off = rowidFirst ? 1 : 0;
  const int n = sqlite3_column_count(stmt) - off;
  columns_.resize(static_cast<size_t>(n));
  fields_.fields_.resize(static_cast<size_t>(n));
  std::vector<ColumnKind> kinds(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Column& c = columns_[static_cast<size_t>(i)];
    const char* name = sqlite3_column_name(stmt, i + off);
    const char* origin = sqlite3_column_origin_name(stmt, i + off);
    c.name = name ? FromDbText(name, std::char_traits<char>::length(name)) : "";
    c.origin = origin ? origin : "";
    c.kind = KindFromDeclaredType(sqlite3_column_decltype(stmt, i + off));
    kinds[static_cast<size_t>(i)] = c.kind;
    Field& f = fields_.fields_[static_cast<size_t>(i)];
    f.owner_ = this;
    f.index_ = i;
    f.name_ = c.name;
    f.type_ = AdoType(c.kind);
  }
  sqlite3* db = sqlite3_db_handle(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (rowidFirst) rowids_.push_back(sqlite3_column_int64(stmt, 0));
    // Grow returns the index of the first new cell; cells are stored row after row, so row r,
    // column c sits at r * n + c.
    const size_t first = cells_.Grow(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      StoreColumn(stmt, i + off, kinds[static_cast<size_t>(i)],
                  cells_[first + static_cast<size_t>(i)], texts_);
    ++rowCount_;
  }
  if (rc != SQLITE_DONE) {
    // The extended error code is read before the reset, because the reset can change the
    // connection's error state.
    const int code = sqlite3_extended_errcode(db);
    ClearRows();
    // A prepared statement left unreset after a failure counts as still running: it would
    // block every later commit on the connection.
    sqlite3_reset(stmt);
    connection_->RaiseLastError(code);
  }
  // A statement that returns rows reports 0; otherwise this is the connection's change count, for
  // example 3 for an UPDATE that touched three rows.
  if (recordsAffected) *recordsAffected = n > 0 ? 0 : sqlite3_changes(db);
  sqlite3_reset(stmt);
  if (n == 0) {
    // A statement without rows leaves a closed recordset, as ADO's Execute does.
    open_ = false;
    return;
  }
  open_ = true;
  // With no rows, position 0 equals Rows(), so both Bof and Eof report true.
  pos_ = 0;
}

void Recordset::ClearRows() {
  // Filter, edit state, caches and position are all reset, so every reload starts without a
  // filter.
  columns_.clear();
  fields_.fields_.clear();
  cells_.Clear();
  texts_.Clear();
  rowCache_.clear();
  cached_.clear();
  Forget();
  rowids_.clear();
  rowCount_ = 0;
  view_.reset();
  filter_ = vb::Variant();
  pos_ = 0;
  deletedCurrent_ = false;
  editMode_ = adEditNone;
  edit_.clear();
  dirty_.clear();
}

void Recordset::Close() {
  if (!open_) Closed();
  // Close refuses while a change is pending instead of discarding it.
  if (editMode_ != adEditNone)
    RaiseAdo(err::kContext,
             "Operation is not allowed in this context (a change is pending; call "
             "Update or CancelUpdate first).");
  ClearRows();
  table_.clear();
  open_ = false;
}

void Recordset::Requery() {
  RequireOpen();
  // Requery discards a pending change without writing it; open_ is cleared because Open() refuses
  // an open recordset, and command parameter values are read again.
  CancelUpdate();
  open_ = false;
  Open();
}

void Recordset::RequireOpen() const {
  if (!open_) Closed();
}

void Recordset::RequireCurrent() const {
  RequireOpen();
  // A row being added counts as current even when pos_ is at EOF.
  if (editMode_ == adEditAdd) return;
  if (deletedCurrent_) RaiseAdo(err::kRecordDeleted, "Record is deleted.");
  if (pos_ < 0 || static_cast<size_t>(pos_) >= Rows()) NoCurrentRecord();
}

void Recordset::RequireUpdatable() const {
  RequireOpen();
  // table_ is empty for read-only opens and for queries that did not resolve to one table.
  if (table_.empty() || lockType_ == adLockReadOnly)
    RaiseAdo(err::kNotUpdatable,
             "Current Recordset does not support updating. This may be a limitation of the "
             "provider, or of the selected locktype.");
}

size_t Recordset::StoredRow(size_t viewPos) const {
  // With a view {2, 5}, view position 1 is stored row 5; without a filter the two positions are
  // the same.
  return view_ ? (*view_)[viewPos] : viewPos;
}

const vb::Variant& Recordset::Cell(int column) const {
  RequireCurrent();
  // During an edit the whole row comes from edit_, so untouched columns show their copied values.
  if (editMode_ != adEditNone) return edit_[static_cast<size_t>(column)];
  return ValueAt(StoredRow(static_cast<size_t>(pos_)), column);
}

const vb::Variant& Recordset::ValueAt(size_t storedRow, int column) const {
  const size_t n = columns_.size();
  // The cache is resized when the column count changes, for example after a reload.
  if (rowCache_.size() != n) {
    rowCache_.assign(n, vb::Variant());
    cached_.assign(n, 0);
    Forget();
  }
  // Only one row is cached; reading another row invalidates every column, which also invalidates
  // references returned earlier.
  if (cachedRow_ != storedRow) {
    std::fill(cached_.begin(), cached_.end(), 0);
    cachedRow_ = storedRow;
  }
  const auto c = static_cast<size_t>(column);
  if (!cached_[c]) {
    // Each column is converted only when first read for this row.
    LoadVariant(cells_[storedRow * n + c], texts_, rowCache_[c]);
    cached_[c] = 1;
  }
  return rowCache_[c];
}

void Recordset::StoreRow(size_t storedRow, const std::vector<vb::Variant>& values) {
  const size_t n = columns_.size();
  // Stores past the end append; with 3 columns and 4 rows, cells_ holds 12 cells, so storing row 4
  // grows it by 3.
  if (storedRow * n >= cells_.size()) cells_.Grow((storedRow + 1) * n - cells_.size());
  for (size_t c = 0; c < n; ++c)
    StoreVariant(values[c], cells_[storedRow * n + c], texts_);
  // The cache may hold this row's old values, so it is dropped.
  Forget();
}

void Recordset::SetCell(int column, const vb::Variant& v) {
  RequireCurrent();
  RequireUpdatable();
  if (columns_[static_cast<size_t>(column)].origin.empty())
    RaiseAdo(err::kNotUpdatable,
             "Field '" + columns_[static_cast<size_t>(column)].name + "' cannot be updated.");
  if (v.IsObject() || v.IsArray()) vb::Raise(vb::err::kTypeMismatch);
  // The first change copies the whole current row into edit_, so Update and Cell know the
  // untouched values as well.
  if (editMode_ == adEditNone) {
    const size_t row = StoredRow(static_cast<size_t>(pos_));
    edit_.clear();
    for (size_t c = 0; c < columns_.size(); ++c)
      edit_.push_back(ValueAt(row, static_cast<int>(c)));
    dirty_.assign(columns_.size(), false);
    editMode_ = adEditInProgress;
  }
  edit_[static_cast<size_t>(column)] = v;
  dirty_[static_cast<size_t>(column)] = true;
}

int32_t Recordset::RecordCount() const {
  RequireOpen();
  return static_cast<int32_t>(Rows());
}

bool Recordset::Bof() const {
  RequireOpen();
  // An empty recordset is at BOF and at EOF.
  return Rows() == 0 || pos_ < 0;
}

bool Recordset::Eof() const {
  RequireOpen();
  return Rows() == 0 || pos_ >= static_cast<std::ptrdiff_t>(Rows());
}

void Recordset::FinishPendingEdit() {
  // Moving away with a pending change writes it, so a failed write raises from the move.
  if (editMode_ != adEditNone) Update();
}

void Recordset::MoveFirst() {
  RequireOpen();
  FinishPendingEdit();
  deletedCurrent_ = false;
  pos_ = 0;
}

void Recordset::MoveLast() {
  RequireOpen();
  FinishPendingEdit();
  deletedCurrent_ = false;
  // An empty recordset gets position 0, which is EOF.
  pos_ = Rows() == 0 ? 0 : static_cast<std::ptrdiff_t>(Rows()) - 1;
}

void Recordset::MoveNext() {
  RequireOpen();
  FinishPendingEdit();
  if (deletedCurrent_) {
    // The rows after the deleted one have moved up into its place.
    deletedCurrent_ = false;
    return;
  }
  if (Eof()) NoCurrentRecord();
  ++pos_;
}

void Recordset::MovePrevious() {
  RequireOpen();
  FinishPendingEdit();
  deletedCurrent_ = false;
  // From position 0 this moves to -1, which is BOF; one more call raises.
  if (Bof()) NoCurrentRecord();
  --pos_;
}

int32_t Recordset::AbsolutePosition() const {
  RequireOpen();
  if (Bof() || Eof()) return -1;
  return static_cast<int32_t>(pos_ + 1);
}

void Recordset::AbsolutePosition(int32_t position) {
  RequireOpen();
  if (position < 1 || static_cast<size_t>(position) > Rows())
    RaiseAdo(err::kWrongArguments,
             "Arguments are of the wrong type, are out of acceptable range, or are in conflict "
             "with one another.");
  FinishPendingEdit();
  deletedCurrent_ = false;
  // Positions from 1 become view positions from 0.
  pos_ = position - 1;
}

RecordStatusEnum Recordset::Status() const {
  RequireOpen();
  // These checks come before the range check because an added or deleted record counts as current
  // even at BOF or EOF.
  if (editMode_ == adEditAdd) return adRecNew;
  if (deletedCurrent_) return adRecDeleted;
  if (pos_ < 0 || static_cast<size_t>(pos_) >= Rows()) NoCurrentRecord();
  return editMode_ == adEditInProgress ? adRecModified : adRecUnmodified;
}

ado::Fields& Recordset::Fields() {
  RequireOpen();
  return fields_;
}

void Recordset::AddNew() {
  RequireUpdatable();
  FinishPendingEdit();
  deletedCurrent_ = false;
  // The new row starts as all Nulls; the position moves only when Update writes it.
  edit_.assign(columns_.size(), vb::Variant::Null());
  dirty_.assign(columns_.size(), false);
  editMode_ = adEditAdd;
}

void Recordset::CancelUpdate() {
  RequireOpen();
  editMode_ = adEditNone;
  edit_.clear();
  dirty_.clear();
}

void Recordset::RereadRow(int64_t rowid, std::vector<vb::Variant>& out) {
  std::string sql = "SELECT ";
  for (size_t i = 0; i < columns_.size(); ++i)
    sql += (i ? ", " : "") + QuoteName(columns_[i].origin);
  sql += " FROM " + QuoteName(table_) + " WHERE _rowid_ = ?1";
  StatementGuard g{Compile(*connection_, sql)};
  sqlite3_bind_int64(g.stmt, 1, rowid);
  if (sqlite3_step(g.stmt) != SQLITE_ROW) return;
  for (size_t i = 0; i < columns_.size(); ++i)
    out[i] = ReadColumn(g.stmt, static_cast<int>(i), columns_[i].kind);
}

void Recordset::Update() {
  RequireUpdatable();
  if (editMode_ == adEditNone) return;
  const size_t n = columns_.size();
  std::vector<size_t> changed;
  for (size_t i = 0; i < n; ++i)
    if (dirty_[i]) changed.push_back(i);
  sqlite3* db = connection_->Handle();
  std::string sql;
  if (editMode_ == adEditAdd) {
    // An insert with no column set lets the table supply every value.
    if (changed.empty()) {
      sql = "INSERT INTO " + QuoteName(table_) + " DEFAULT VALUES";
    } else {
      sql = "INSERT INTO " + QuoteName(table_) + " (";
      std::string marks;
      for (size_t k = 0; k < changed.size(); ++k) {
        sql += (k ? ", " : "") + QuoteName(columns_[changed[k]].origin);
        // If the second and fourth columns changed, this gives ("b", "d") VALUES (?1, ?2),
        // numbered by the order of the changes.
        marks += (k ? ", ?" : "?") + std::to_string(k + 1);
      }
      sql += ") VALUES (" + marks + ")";
    }
  } else {
    if (changed.empty()) {
      // An edit with no changed column just ends the edit.
      CancelUpdate();
      return;
    }
    sql = "UPDATE " + QuoteName(table_) + " SET ";
    for (size_t k = 0; k < changed.size(); ++k)
      sql +=
          (k ? ", " : "") + QuoteName(columns_[changed[k]].origin) + " = ?" + std::to_string(k + 1);
    // The row id comes after the changed columns, so two changes give WHERE _rowid_ = ?3.
    sql += " WHERE _rowid_ = ?" + std::to_string(changed.size() + 1);
  }
  connection_->CountStatement();
  {
    StatementGuard g{Compile(*connection_, sql)};
    for (size_t k = 0; k < changed.size(); ++k) {
      int rc = BindVariant(g.stmt, static_cast<int>(k + 1), edit_[changed[k]]);
      if (rc != SQLITE_OK) connection_->RaiseLastError(rc);
    }
    if (editMode_ == adEditInProgress)
      sqlite3_bind_int64(g.stmt, static_cast<int>(changed.size() + 1),
                         rowids_[StoredRow(static_cast<size_t>(pos_))]);
    int rc = sqlite3_step(g.stmt);
    if (rc != SQLITE_DONE) connection_->RaiseLastError(sqlite3_extended_errcode(db));
    // No changed row means the row id no longer exists in the table.
    if (editMode_ == adEditInProgress && sqlite3_changes(db) == 0)
      RaiseAdo(err::kUnspecified,
               "Row cannot be located for updating. Some values may have been changed since it "
               "was last read.");
  }
  if (editMode_ == adEditAdd) {
    const int64_t rowid = sqlite3_last_insert_rowid(db);
    std::vector<vb::Variant> row(n, vb::Variant::Null());
    // Rereading picks up values the database set itself; if the row is not found, the Nulls stay.
    RereadRow(rowid, row);
    StoreRow(rowCount_, row);
    rowids_.push_back(rowid);
    ++rowCount_;
    // The new row joins the view even if the filter would exclude it, and becomes the current row.
    if (view_) view_->push_back(rowCount_ - 1);
    pos_ = static_cast<std::ptrdiff_t>(Rows()) - 1;
  } else {
    const size_t row = StoredRow(static_cast<size_t>(pos_));
    std::vector<vb::Variant> values(n, vb::Variant::Null());
    // The stored values seed the buffer, so they stay if the reread finds no row; otherwise the
    // database's values replace them.
    for (size_t c = 0; c < n; ++c)
      values[c] = ValueAt(row, static_cast<int>(c));
    RereadRow(rowids_[row], values);
    StoreRow(row, values);
  }
  editMode_ = adEditNone;
  edit_.clear();
  dirty_.clear();
}

void Recordset::Delete() {
  RequireUpdatable();
  // Deleting a row that is still being added just drops it.
  if (editMode_ == adEditAdd) {
    CancelUpdate();
    return;
  }
  // A pending change to the current row is discarded, not written.
  CancelUpdate();
  RequireCurrent();
  const size_t row = StoredRow(static_cast<size_t>(pos_));
  connection_->CountStatement();
  {
    StatementGuard g{
        Compile(*connection_, "DELETE FROM " + QuoteName(table_) + " WHERE _rowid_ = ?1")};
    sqlite3_bind_int64(g.stmt, 1, rowids_[row]);
    int rc = sqlite3_step(g.stmt);
    if (rc != SQLITE_DONE)
      connection_->RaiseLastError(sqlite3_extended_errcode(connection_->Handle()));
  }
  const size_t n = columns_.size();
  // Later rows shift up by one, so the view renumbers them: view {1, 3, 4} with row 3 deleted
  // becomes {1, 3}.
  cells_.Erase(row * n, n);
  Forget();
  rowids_.erase(rowids_.begin() + static_cast<std::ptrdiff_t>(row));
  --rowCount_;
  if (view_) {
    std::vector<size_t> kept;
    for (size_t r : *view_) {
      if (r == row) continue;
      kept.push_back(r > row ? r - 1 : r);
    }
    *view_ = std::move(kept);
  }
  // pos_ is unchanged and now indexes the next row; this flag makes MoveNext stay there.
  deletedCurrent_ = true;
}

void Recordset::Find(const std::string& criteria, int32_t skipRows, SearchDirectionEnum direction) {
  RequireOpen();
  if (Rows() == 0) return;
  // A deleted current row is accepted even at EOF, because deleting the last row leaves pos_ equal
  // to Rows().
  if (!deletedCurrent_ && (pos_ < 0 || pos_ >= static_cast<std::ptrdiff_t>(Rows())))
    NoCurrentRecord();
  FinishPendingEdit();
  // Names in the criteria resolve through Fields::Item, so an unknown column raises
  // item-not-found.
  auto column = [this](const std::string& name) { return fields_.Item(name).index_; };
  auto c = ParseCriteria(criteria, column, true);
  // The search starts at the current row itself when skipRows is 0.
  std::ptrdiff_t p = pos_ + (direction == adSearchBackward ? -skipRows : skipRows);
  // After a deletion pos_ already indexes the next row, so a backward search steps back one more
  // to reach the row before the deleted one.
  if (deletedCurrent_ && direction == adSearchBackward) --p;
  deletedCurrent_ = false;
  for (; p >= 0 && p < static_cast<std::ptrdiff_t>(Rows());
       p += direction == adSearchBackward ? -1 : 1) {
    const size_t row = StoredRow(static_cast<size_t>(p));
    if (c->Matches([&](int col) -> const vb::Variant& { return ValueAt(row, col); })) {
      pos_ = p;
      return;
    }
  }
  // No match leaves the position at BOF when searching backward and at EOF otherwise.
  pos_ = direction == adSearchBackward ? -1 : static_cast<std::ptrdiff_t>(Rows());
}

void Recordset::Filter(const vb::Variant& criteria) {
  RequireOpen();
  FinishPendingEdit();
  deletedCurrent_ = false;
  // Empty, Null, "" or any number clears the filter, and Filter() then reports 0.
  const bool none = criteria.IsEmpty() || criteria.IsNull() ||
                    (criteria.IsString() && criteria.GetString().empty()) ||
                    (criteria.IsNumber() && !criteria.IsString());
  if (none) {
    view_.reset();
    filter_ = vb::Variant(int32_t{0});
    pos_ = 0;
    return;
  }
  // Anything else that is not text, such as an object, is a type mismatch.
  if (!criteria.IsString()) vb::Raise(vb::err::kTypeMismatch);
  auto column = [this](const std::string& name) { return fields_.Item(name).index_; };
  auto c = ParseCriteria(criteria.GetString(), column, false);
  auto view = std::make_unique<std::vector<size_t>>();
  // The criteria are tested against every stored row and not the current view, so a new filter
  // replaces the old one instead of narrowing it.
  for (size_t r = 0; r < rowCount_; ++r) {
    if (c->Matches([&](int col) -> const vb::Variant& { return ValueAt(r, col); }))
      view->push_back(r);
  }
  view_ = std::move(view);
  filter_ = criteria;
  pos_ = 0;
}

}  // namespace ado
