/*
 * Reads the formatter's rule table through the personal connection, opened static with optimistic
 * locking, into a rows-by-four array, and closes the recordset before returning.
 */
#include "formatter/sql_formating.h"

#include "common/connection_mdb.h"
#include "platform/ado/recordset.h"

namespace zazav {
namespace {
// Column order of the array GetTable builds: column c of each row holds field kNames[c].
const char* const kNames[CSQLFormating::kColumns] = {"KeyWords", "Enabled", "Before", "After"};
}  // namespace

CSQLFormating::CSQLFormating() : mConnection(PersonalConnection()) {}

CSQLFormating::~CSQLFormating() {
  mConnection.reset();
}

vb::Variant CSQLFormating::GetTable() const {
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(kSelectAll, mConnection, ado::adOpenStatic, ado::adLockOptimistic, -1);
  const int32_t n = rs->RecordCount();
  if (n == 0) return vb::Variant::Null();
  vb::Array table(0, n - 1, 0, kColumns - 1);
  int32_t k = 0;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const vb::Variant& key = rs->Fields("KeyWords").Value();
    // A skipped row does not advance k, so five records with one blank key fill rows 0 to 3.
    if (!key.IsString() || key.GetString().empty()) continue;
    for (int c = 0; c < kColumns; ++c)
      table(k, c) = rs->Fields(kNames[c]).Value();
    ++k;
  }
  rs->Close();
  return vb::Variant(table);
}

}  // namespace zazav
