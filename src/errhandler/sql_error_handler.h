#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ado/connection.h"
#include "platform/vb/variant.h"

namespace zazav {

// The error-handler schemes: table ErrorHandlerScheme of the personal database. The only code
// that reads or writes the table; no error handling of its own, so database errors reach the
// caller. Names are always bound as parameters and compare without case.
//
// Columns, in the order of every read: 0 NameError, 1 Header (RTF), 2 Footer (RTF),
// 3 InsertLine (flag), 4 BaseNumber, 5 Step, 6 ChangeError (flag), 7 LabelNameError.
class CSQLErrorHandler {
 public:
  static constexpr int kColumns = 8;

  // Borrows the personal connection from gConnectionMDBs; error 5 when it is not open.
  CSQLErrorHandler();
  ~CSQLErrorHandler();

  // The first row of that name as a row array (0 To 7), or Null when no row has it.
  vb::Variant GetRecordTable(const std::string& nameError) const;
  // Every row as a table (row, column); Null when the table has no row. Rows without a name
  // are skipped: the named ones fill the front and the slots left over stay Empty.
  vb::Variant GetTable() const;
  // The names, packed the same way; Null when the table has no row.
  vb::Variant GetListNameError() const;

  // Writes all eight columns of the first row of that name (a difference of letter case in the
  // name is taken over); nothing when no row has it.
  void UpdateRecord(const std::string& fNameError, const std::string& fHeader,
                    const std::string& fFooter, int32_t fInsertLine, int32_t fBaseNumber,
                    int32_t fStep, int32_t fChangeError, const std::string& fLabelNameError);
  // Adds a row holding only the name; nothing for an empty name.
  void InsertRecord(const std::string& fNameError);
  // Renames every row of the old name; nothing when either name is empty.
  void UpdateRecordKey(const std::string& newNameError, const std::string& oldNameError);
  // Deletes every row of the name; nothing for an empty name.
  void DeleteRecord(const std::string& fNameError);

  // The statements, as the class runs them.
  static constexpr const char* kSelectAll = "SELECT ErrorHandlerScheme.* FROM ErrorHandlerScheme";
  static constexpr const char* kSelectNames =
      "SELECT ErrorHandlerScheme.NameError FROM ErrorHandlerScheme";
  static constexpr const char* kSelectByName =
      "SELECT ErrorHandlerScheme.* FROM ErrorHandlerScheme "
      "WHERE (ErrorHandlerScheme.NameError=@NameError)";
  static constexpr const char* kInsert =
      "INSERT INTO ErrorHandlerScheme (NameError) VALUES (@NameError)";
  static constexpr const char* kRename =
      "UPDATE ErrorHandlerScheme SET ErrorHandlerScheme.NameError = @NameError "
      "WHERE (ErrorHandlerScheme.NameError=@NameErrorWhere)";
  static constexpr const char* kDelete =
      "DELETE ErrorHandlerScheme.NameError From ErrorHandlerScheme "
      "WHERE (ErrorHandlerScheme.NameError=@NameError)";

 private:
  std::shared_ptr<ado::Connection> mConnection;
};

}  // namespace zazav
