#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/ado.h"
#include "platform/ado/value.h"
#include "platform/vb/variant.h"

struct sqlite3_stmt;

namespace ado {

class Command;
class Connection;
class Recordset;
struct Criteria;

// One column of a recordset, seen at the current row.
class Field {
 public:
  const std::string& Name() const { return name_; }
  DataTypeEnum Type() const { return type_; }
  // The value at the current row (the edited value while an edit is pending). Raises 3021 when
  // there is no current row. The reference holds until the recordset moves, is searched or
  // changes: copy the Variant to keep the value, as VB's assignment does.
  const vb::Variant& Value() const;
  // Changes the value at the current row; the change is written by Update (or by moving away).
  void Value(const vb::Variant& v);
  // The value as read from the database, before any pending change.
  const vb::Variant& OriginalValue() const;

 private:
  friend class Recordset;
  Recordset* owner_ = nullptr;
  int index_ = 0;
  std::string name_;
  DataTypeEnum type_ = adVariant;
};

class Fields {
 public:
  int32_t Count() const { return static_cast<int32_t>(fields_.size()); }
  // By name without regard to case, or by position from 0; raises 3265 when there is none.
  Field& Item(std::string_view name);
  Field& Item(int32_t index);
  Field& operator()(std::string_view name) { return Item(name); }
  Field& operator()(int32_t index) { return Item(index); }
  auto begin() { return fields_.begin(); }
  auto end() { return fields_.end(); }

 private:
  friend class Recordset;
  std::vector<Field> fields_;
};

// The rows of one query. Every cursor type holds the rows in memory once opened, so the row
// count is known before reading, as with a client-side cursor. A recordset over the columns of
// one table can be changed (AddNew, Update, Delete) unless it was opened read-only.
class Recordset : public vb::Object {
 public:
  Recordset();
  ~Recordset() override;
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // Settings used by Open() without arguments.
  void ActiveConnection(std::shared_ptr<Connection> cn) { connection_ = std::move(cn); }
  const std::shared_ptr<Connection>& ActiveConnection() const { return connection_; }
  void Source(const std::string& sql) { source_ = sql; }
  const std::string& Source() const { return source_; }
  CursorTypeEnum CursorType() const { return cursorType_; }
  void CursorType(CursorTypeEnum t);
  LockTypeEnum LockType() const { return lockType_; }
  void LockType(LockTypeEnum t);

  // Opens a query text on a connection.
  void Open(const std::string& source, std::shared_ptr<Connection> cn,
            CursorTypeEnum cursorType = adOpenUnspecified,
            LockTypeEnum lockType = adLockUnspecified, int32_t options = -1);
  // Opens a command, with the values of its Parameters.
  void Open(const std::shared_ptr<Command>& command, CursorTypeEnum cursorType = adOpenUnspecified,
            LockTypeEnum lockType = adLockUnspecified, int32_t options = -1);
  // Opens again with the settings above (after Close, for example).
  void Open();
  void Close();
  ObjectStateEnum State() const { return open_ ? adStateOpen : adStateClosed; }
  // Runs the query again, keeping the settings.
  void Requery();

  int32_t RecordCount() const;
  bool Bof() const;  // VB's BOF
  bool Eof() const;  // VB's EOF
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  // Position of the current row from 1; -1 (unknown) at BOF or EOF.
  int32_t AbsolutePosition() const;
  void AbsolutePosition(int32_t position);

  ado::Fields& Fields();
  Field& Fields(std::string_view name) { return Fields().Item(name); }
  Field& Fields(int32_t index) { return Fields().Item(index); }

  void AddNew();
  // Writes the pending change of the current row; after AddNew the new row's values, the
  // database's own (an autonumber, defaults) included, can be read.
  void Update();
  void CancelUpdate();
  // Deletes the current row from the table; the position stays on it until the next move.
  void Delete();
  EditModeEnum EditMode() const { return editMode_; }
  // The current record's state: added or changed and not yet written, deleted (it stays current
  // until the next move), or as read. Raises 3021 when there is no current record.
  RecordStatusEnum Status() const;

  // Moves to the next row (skipping skipRows first) that meets one criterion such as "ID = 5"
  // or "Name = 'x'"; past the end when none does (BOF when searching backward).
  void Find(const std::string& criteria, int32_t skipRows = 0,
            SearchDirectionEnum direction = adSearchForward);
  // A criteria text ("lvl = 2", "Root = 1 AND Name LIKE 'A*'") shows only the rows that meet
  // it; "" or 0 shows every row again. Moves to the first row.
  void Filter(const vb::Variant& criteria);
  const vb::Variant& Filter() const { return filter_; }

  // --- for the layer's own classes ---
  // Runs a translated statement with parameter values; rows become a read-only recordset.
  void OpenForExecute(const std::string& jetSql, std::shared_ptr<Connection> cn,
                      const std::vector<vb::Variant>& values, int32_t* recordsAffected);
  // Steps a compiled, bound statement (which stays the caller's) into a read-only recordset.
  void OpenCompiled(std::shared_ptr<Connection> cn, sqlite3_stmt* stmt, int32_t* recordsAffected);

 private:
  friend class Field;
  struct Column;

  void OpenWith(const std::string& jetSql, std::shared_ptr<Connection> cn,
                const std::vector<vb::Variant>& values, CursorTypeEnum ct, LockTypeEnum lt,
                int32_t* recordsAffected);
  void Load(sqlite3_stmt* stmt, bool rowidFirst, int32_t* recordsAffected);
  void RequireOpen() const;
  void RequireCurrent() const;
  void RequireUpdatable() const;
  size_t Rows() const { return view_ ? view_->size() : rowCount_; }
  size_t StoredRow(size_t viewPos) const;
  const vb::Variant& Cell(int column) const;
  // The value of a stored row, made into the row cache.
  const vb::Variant& ValueAt(size_t storedRow, int column) const;
  void StoreRow(size_t storedRow, const std::vector<vb::Variant>& values);
  void Forget() const { cachedRow_ = static_cast<size_t>(-1); }
  void SetCell(int column, const vb::Variant& v);
  void FinishPendingEdit();
  void RereadRow(int64_t rowid, std::vector<vb::Variant>& out);
  void ClearRows();

  std::shared_ptr<Connection> connection_;
  std::shared_ptr<Command> command_;
  std::string source_;
  CursorTypeEnum cursorType_ = adOpenForwardOnly;
  LockTypeEnum lockType_ = adLockReadOnly;
  bool open_ = false;

  std::vector<Column> columns_;
  ado::Fields fields_;
  CellStore cells_;                            // row after row
  TextStore texts_;                            // the text of the cells
  mutable std::vector<vb::Variant> rowCache_;  // the Variants of one row, made on demand
  mutable std::vector<uint8_t> cached_;
  mutable size_t cachedRow_ = static_cast<size_t>(-1);
  std::vector<int64_t> rowids_;  // per row, when the recordset can be changed
  size_t rowCount_ = 0;
  std::string table_;  // the one table behind the columns; "" when read-only
  std::unique_ptr<std::vector<size_t>> view_;  // the filtered rows, when a filter is set
  vb::Variant filter_;
  std::ptrdiff_t pos_ = 0;  // in view coordinates; -1 BOF, Rows() EOF
  bool deletedCurrent_ = false;

  EditModeEnum editMode_ = adEditNone;
  std::vector<vb::Variant> edit_;
  std::vector<bool> dirty_;
};

}  // namespace ado
