#include "runtime/recordset_source.h"

#include "platform/vb/rounding.h"
#include "platform/vb/strings.h"

namespace zazav {

int32_t RecordsetSource::FieldCount() {
  return rs_->Fields().Count();
}

std::string RecordsetSource::FieldName(int32_t field) {
  return rs_->Fields(field).Name();
}

int32_t RecordsetSource::RecordCount() {
  return rs_->RecordCount();
}

void RecordsetSource::MoveTo(int32_t record) {
  // A record deleted through the recordset stays current at its position until the next move,
  // while the records after it have moved up: that position now names the next record.
  if (rs_->AbsolutePosition() != record + 1 || rs_->Status() == ado::adRecDeleted)
    rs_->AbsolutePosition(record + 1);
}

vb::Variant RecordsetSource::Value(int32_t record, int32_t field) {
  MoveTo(record);
  return rs_->Fields(field).Value();
}

void RecordsetSource::SetValue(int32_t record, int32_t field, const vb::Variant& value) {
  MoveTo(record);
  ado::Field& f = rs_->Fields(field);
  vb::Variant v = value;
  const bool emptyText = v.IsString() && v.GetString().empty();
  switch (f.Type()) {
    case ado::adBoolean:
      v = vb::Variant(vb::CBool(v));
      break;
    case ado::adSmallInt:
      v = emptyText ? vb::Variant::Null() : vb::Variant(vb::RoundToInteger(vb::Val(vb::CStr(v))));
      break;
    case ado::adInteger:
      v = emptyText ? vb::Variant::Null() : vb::Variant(vb::RoundToLong(vb::Val(vb::CStr(v))));
      break;
    case ado::adDouble:
      v = emptyText ? vb::Variant::Null() : vb::Variant(vb::Val(vb::CStr(v)));
      break;
    default:
      break;
  }
  f.Value(v);
}

}  // namespace zazav
