#pragma once

#include <memory>

#include "platform/ado/recordset.h"
#include "platform/forms/outline_grid.h"

namespace zazav {

// The bridge between the two sibling platform layers, forms and ado, lives here above both.
//
// An open recordset as a grid's data source: record n is the recordset's row n + 1. An edit
// goes into the record's field as the field's own type (a number field takes the number the
// text starts with; an empty text is Null); the recordset writes its pending change when the
// caller updates it or moves to another record, as ADO does.
class RecordsetSource : public forms::GridDataSource {
 public:
  explicit RecordsetSource(std::shared_ptr<ado::Recordset> rs) : rs_(std::move(rs)) {}
  int32_t FieldCount() override;
  std::string FieldName(int32_t field) override;
  int32_t RecordCount() override;
  vb::Variant Value(int32_t record, int32_t field) override;
  void SetValue(int32_t record, int32_t field, const vb::Variant& value) override;

 private:
  void MoveTo(int32_t record);
  std::shared_ptr<ado::Recordset> rs_;
};

}  // namespace zazav
