#pragma once

#include <memory>
#include <string>

#include "platform/ado/connection.h"
#include "platform/vb/variant.h"

namespace zazav {

// Reads the member types (table MemberType of the personal database) for the builders and the
// settings dialog. Only reads; every call opens and closes its own recordset. Errors pass to
// the caller.
class CSQLDataType {
 public:
  // Takes the personal connection from gConnectionMDBs; error 5 when it is not open.
  CSQLDataType();
  ~CSQLDataType();

  // The type names sorted by name, without empty ones, after pDefault when it is not empty:
  // a one-dimensional array from 0, or Null when there is nothing to list.
  vb::Variant GetAllType(const std::string& pDefault) const;
  // The same as (name, prefix) rows of a table (row, column); the head row is (pDefault, "").
  // A Null prefix stays Null.
  vb::Variant GetAllTypeMemberVariable(const std::string& pDefault) const;

 private:
  vb::Variant Read(const char* query, const std::string& pDefault, bool withPrefix) const;

  std::shared_ptr<ado::Connection> connection_;
};

}  // namespace zazav
