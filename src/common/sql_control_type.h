#pragma once

#include <memory>
#include <string>

#include "platform/ado/connection.h"

namespace zazav {

// Reads the naming prefixes of control classes (table ControlType of the personal database).
// One instance per lookup; errors pass to the caller.
class CSQLControlType {
 public:
  // Takes the personal connection from gConnectionMDBs; error 5 when it is not open.
  CSQLControlType();
  ~CSQLControlType();

  // The prefix of the first enabled row whose Name is the class name (letter case ignored); ""
  // for an empty class name, no such row, or a Null or empty prefix. The class name reaches the
  // query only as a parameter.
  std::string GetPrefixControl(const std::string& className) const;

  static constexpr const char* kSelectPrefix =
      "SELECT ControlType.Name, ControlType.Prefix FROM ControlType "
      "WHERE (ControlType.Name=@Name) AND (ControlType.Enable=True)";

 private:
  std::shared_ptr<ado::Connection> connection_;
};

}  // namespace zazav
