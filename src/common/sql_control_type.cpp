/*
 * Looks up a control class's prefix with a parameterised text command on the personal connection,
 * then reads the Prefix field of the first matching row from a static recordset. The recordset is
 * closed before returning.
 */
#include "common/sql_control_type.h"

#include "common/connection_mdb.h"
#include "platform/ado/command.h"
#include "platform/ado/recordset.h"
#include "platform/vb/strings.h"

namespace zazav {

CSQLControlType::CSQLControlType() : connection_(PersonalConnection()) {}

CSQLControlType::~CSQLControlType() {
  connection_.reset();
}

std::string CSQLControlType::GetPrefixControl(const std::string& className) const {
  // An empty class name returns before any command is built or the database is queried.
  if (className.empty()) return "";
  auto cmd = std::make_shared<ado::Command>();
  cmd->ActiveConnection(connection_);
  cmd->CommandType(ado::adCmdText);
  cmd->CommandText(kSelectPrefix);
  cmd->Parameters("@Name").Value(vb::Variant(className));
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(cmd, ado::adOpenStatic, ado::adLockOptimistic, -1);
  std::string prefix;
  // With several matching rows only the first in recordset order is read.
  if (!rs->Eof()) prefix = vb::TextOf(rs->Fields("Prefix").Value());
  rs->Close();
  return prefix;
}

}  // namespace zazav
