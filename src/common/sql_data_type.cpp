/*
 * Read serves both public queries. It opens a static recordset on the personal connection and
 * gathers (name, prefix) pairs, led by the default row when one is given. It then copies the names
 * into a one-dimensional array, or the pairs into a two-column table, both indexed from 0.
 */
#include "common/sql_data_type.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/connection_mdb.h"
#include "platform/ado/recordset.h"

namespace zazav {

CSQLDataType::CSQLDataType() : connection_(PersonalConnection()) {}

CSQLDataType::~CSQLDataType() {
  connection_.reset();
}

vb::Variant CSQLDataType::Read(const char* query, const std::string& pDefault,
                               bool withPrefix) const {
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(query, connection_, ado::adOpenStatic, ado::adLockOptimistic, -1);
  // An empty table answers Null, whatever the default: the callers handle Null.
  if (rs->Eof()) {
    rs->Close();
    return vb::Variant::Null();
  }
  std::vector<std::pair<vb::Variant, vb::Variant>> rows;
  // The static cursor has every row already: one allocation instead of a copy at each growth.
  rows.reserve(static_cast<size_t>(std::max(rs->RecordCount(), 0)) + 1);
  // The default row is added ahead of the records, so it always comes first whatever the sort.
  if (!pDefault.empty()) rows.emplace_back(vb::Variant(pDefault), vb::Variant(std::string()));
  for (; !rs->Eof(); rs->MoveNext()) {
    const vb::Variant& name = rs->Fields("Name").Value();
    // Null, Empty and "" names are skipped, so a table whose names are all blank still returns
    // Null when there is no default, or the default alone when there is one.
    if (name.IsNull() || name.IsEmpty() || (name.IsString() && name.GetString().empty())) continue;
    // Without prefixes the second value stays an unused Empty, and only the names are copied out.
    rows.emplace_back(name, withPrefix ? rs->Fields("Prefix").Value() : vb::Variant());
  }
  rs->Close();
  if (rows.empty()) return vb::Variant::Null();
  // Example: a default plus two named rows gives three entries, so last is 2 and the table runs
  // over rows 0 to 2 and columns 0 to 1, with row 0 holding (pDefault, "").
  const auto last = static_cast<int32_t>(rows.size()) - 1;
  if (!withPrefix) {
    vb::Array list(0, last);
    for (int32_t i = 0; i <= last; ++i)
      list(i) = rows[static_cast<size_t>(i)].first;
    return vb::Variant(list);
  }
  vb::Array table(0, last, 0, 1);
  for (int32_t i = 0; i <= last; ++i) {
    table(i, 0) = rows[static_cast<size_t>(i)].first;
    table(i, 1) = rows[static_cast<size_t>(i)].second;
  }
  return vb::Variant(table);
}

vb::Variant CSQLDataType::GetAllType(const std::string& pDefault) const {
  return Read("SELECT Name From MemberType ORDER BY MemberType.Name", pDefault, false);
}

vb::Variant CSQLDataType::GetAllTypeMemberVariable(const std::string& pDefault) const {
  return Read("SELECT Name, Prefix From MemberType ORDER BY MemberType.Name", pDefault, true);
}

}  // namespace zazav
