#include "platform/ado/value.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <limits>

#include "platform/vb/ansi.h"
#include "platform/vb/error.h"

namespace ado {
namespace {

bool Contains(const std::string& upper, const char* word) {
  return upper.find(word) != std::string::npos;
}

bool IsAscii(const char* s, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, s + i, 8);
    if (w & 0x8080808080808080ULL) return false;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

vb::Variant IntegerValue(sqlite3_int64 v) {
  if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
    return vb::Variant(static_cast<int32_t>(v));
  return vb::Variant(static_cast<double>(v));
}

vb::Variant TextValue(sqlite3_stmt* stmt, int i) {
  const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  const int n = sqlite3_column_bytes(stmt, i);
  return vb::Variant(FromDbText(p ? p : "", static_cast<size_t>(n)));
}

}  // namespace

ColumnKind KindFromDeclaredType(const char* declared) {
  if (!declared) return ColumnKind::Auto;
  std::string u(declared);
  for (char& c : u)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Order matters: "LONGTEXT" is text, "LONG" alone is a Long.
  if (Contains(u, "CHAR") || Contains(u, "TEXT") || Contains(u, "MEMO") || Contains(u, "CLOB"))
    return ColumnKind::Text;
  if (Contains(u, "BOOL") || Contains(u, "YESNO") || u == "BIT") return ColumnKind::Boolean;
  if (Contains(u, "SMALLINT") || Contains(u, "SHORT") || Contains(u, "BYTE"))
    return ColumnKind::Integer;
  if (Contains(u, "INT") || Contains(u, "LONG") || Contains(u, "COUNTER") ||
      Contains(u, "AUTONUMBER"))
    return ColumnKind::Long;
  if (Contains(u, "CURRENCY") || Contains(u, "MONEY")) return ColumnKind::Currency;
  if (Contains(u, "DATE") || Contains(u, "TIME")) return ColumnKind::Date;
  if (Contains(u, "REAL") || Contains(u, "FLOA") || Contains(u, "DOUB") || Contains(u, "SINGLE") ||
      Contains(u, "NUMERIC") || Contains(u, "DECIMAL"))
    return ColumnKind::Double;
  if (Contains(u, "BLOB") || Contains(u, "BINARY") || Contains(u, "OLE")) return ColumnKind::Binary;
  return ColumnKind::Auto;
}

DataTypeEnum AdoType(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Long:
      return adInteger;
    case ColumnKind::Integer:
      return adSmallInt;
    case ColumnKind::Double:
      return adDouble;
    case ColumnKind::Currency:
      return adCurrency;
    case ColumnKind::Date:
      return adDate;
    case ColumnKind::Boolean:
      return adBoolean;
    case ColumnKind::Text:
      return adLongVarWChar;
    case ColumnKind::Binary:
      return adLongVarBinary;
    case ColumnKind::Auto:
      break;
  }
  return adVariant;
}

vb::Variant ReadColumn(sqlite3_stmt* stmt, int i, ColumnKind kind) {
  const int type = sqlite3_column_type(stmt, i);
  if (type == SQLITE_NULL) return vb::Variant::Null();
  switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Binary:
      return TextValue(stmt, i);
    case ColumnKind::Boolean:
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return vb::Variant(sqlite3_column_double(stmt, i) != 0);
      break;
    case ColumnKind::Long:
      if (type == SQLITE_INTEGER) return IntegerValue(sqlite3_column_int64(stmt, i));
      break;
    case ColumnKind::Integer:
      if (type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, i);
        if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
          return vb::Variant(static_cast<int16_t>(v));
        return IntegerValue(v);
      }
      break;
    case ColumnKind::Double:
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return vb::Variant(sqlite3_column_double(stmt, i));
      break;
    case ColumnKind::Currency:
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return vb::Variant(vb::Currency::FromDouble(sqlite3_column_double(stmt, i)));
      break;
    case ColumnKind::Date:
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return vb::Variant(vb::Date{sqlite3_column_double(stmt, i)});
      break;
    case ColumnKind::Auto:
      break;
  }
  // By storage class: expressions, and values a column's type did not take.
  switch (type) {
    case SQLITE_INTEGER:
      return IntegerValue(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return vb::Variant(sqlite3_column_double(stmt, i));
    default:
      return TextValue(stmt, i);
  }
}

int BindVariant(sqlite3_stmt* stmt, int i, const vb::Variant& v) {
  switch (v.Type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
      return sqlite3_bind_null(stmt, i);
    case vb::VarType::Integer:
      return sqlite3_bind_int(stmt, i, v.GetInteger());
    case vb::VarType::Long:
      return sqlite3_bind_int(stmt, i, v.GetLong());
    case vb::VarType::Boolean:
      return sqlite3_bind_int(stmt, i, v.GetBoolean() ? 1 : 0);
    case vb::VarType::Double:
      return sqlite3_bind_double(stmt, i, v.GetDouble());
    case vb::VarType::Currency:
      return sqlite3_bind_double(stmt, i, v.GetCurrency().ToDouble());
    case vb::VarType::Date:
      return sqlite3_bind_double(stmt, i, v.GetDate().serial);
    case vb::VarType::String: {
      std::string t = ToDbText(v.GetString());
      return sqlite3_bind_text(stmt, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    default:
      vb::Raise(vb::err::kTypeMismatch);
  }
}

std::string ToDbText(const std::string& ansi) {
  if (IsAscii(ansi.data(), ansi.size())) return ansi;
  return vb::AnsiToUtf8(ansi);
}

std::string FromDbText(const char* utf8, size_t n) {
  if (IsAscii(utf8, n)) return std::string(utf8, n);
  return vb::Utf8ToAnsi(std::string(utf8, n));
}

}  // namespace ado
