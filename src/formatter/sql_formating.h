#pragma once

#include <memory>

#include "platform/ado/connection.h"
#include "platform/vb/variant.h"

namespace zazav {

// The formatter's rules: table FormatText of the personal database (KeyWords, Enabled, Before,
// After). No error handling of its own: database errors reach the caller.
class CSQLFormating {
 public:
  static constexpr int kColumns = 4;
  static constexpr const char* kSelectAll = "SELECT FormatText.* FROM FormatText";

  // Borrows the personal connection from gConnectionMDBs; error 5 when it is not open.
  CSQLFormating();
  ~CSQLFormating();

  // The rows as a table (row, column 0 KeyWords, 1 Enabled, 2 Before, 3 After), values as
  // stored; rows without a key are skipped and leave their slots Empty at the end. Null for a
  // table without rows.
  vb::Variant GetTable() const;

 private:
  std::shared_ptr<ado::Connection> mConnection;
};

}  // namespace zazav
