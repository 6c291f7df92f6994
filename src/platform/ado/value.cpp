/*
 * Converts values between SQLite columns, compact StoredValue cells and vb::Variant, and manages
 * the memory that recordsets keep their cells and text in. A row is read by StoreColumn, which
 * picks a tag from the column's kind (see KindFromDeclaredType) and the value's storage class, and
 * appends any text to a TextStore. LoadVariant builds the Variant only when a field is asked for;
 * ReadColumn does both steps at once. Text is ANSI on the VB side and UTF-8 in SQLite, and plain
 * ASCII passes unconverted both ways. Blocks of exactly one MiB are recycled through one
 * process-wide pool, which holds them only while ConnectionOpened calls outnumber ConnectionClosed
 * calls.
 */
#include "platform/ado/value.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <mutex>

#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/vb/text_search.h"

namespace ado {
namespace {

// A declared type names its kind in any letter case ("varchar", "LongText").
bool Contains(std::string_view declared, std::string_view word) {
  return vb::FindNoCaseAscii(declared, word) != std::string_view::npos;
}

// Tests eight bytes per step: a byte of 0x80 or above sets its top bit, which the mask with 0x80
// in every byte catches. memcpy reads the word without an alignment requirement. Bytes left over
// are checked one at a time, so n = 11 gives one word and then three single bytes. An empty range
// answers true.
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

}  // namespace

// Substring tests in a fixed order, and the first match wins: "INTEGER" is a Long, "DATETIME" a
// Date, "VARCHAR(50)" Text. A null declared type gives Auto.
ColumnKind KindFromDeclaredType(const char* declared) {
  if (!declared) return ColumnKind::Auto;
  const std::string_view u(declared);
  // Order matters: "LONGTEXT" is text, "LONG" alone is a Long.
  if (Contains(u, "CHAR") || Contains(u, "TEXT") || Contains(u, "MEMO") || Contains(u, "CLOB"))
    return ColumnKind::Text;
  // "BIT" must be the whole declared type, in any case; every other word may appear anywhere in
  // it.
  if (Contains(u, "BOOL") || Contains(u, "YESNO") || vb::SameTextAscii(u, "BIT"))
    return ColumnKind::Boolean;
  // Tested before "INT", so "SMALLINT" reads as Integer and not as Long.
  if (Contains(u, "SMALLINT") || Contains(u, "SHORT") || Contains(u, "BYTE"))
    return ColumnKind::Integer;
  if (Contains(u, "INT") || Contains(u, "LONG") || Contains(u, "COUNTER") ||
      Contains(u, "AUTONUMBER"))
    return ColumnKind::Long;
  if (Contains(u, "CURRENCY") || Contains(u, "MONEY")) return ColumnKind::Currency;
  if (Contains(u, "DATE") || Contains(u, "TIME")) return ColumnKind::Date;
  // "FLOA" and "DOUB" catch FLOAT and DOUBLE. NUMERIC and DECIMAL also read as Double.
  if (Contains(u, "REAL") || Contains(u, "FLOA") || Contains(u, "DOUB") || Contains(u, "SINGLE") ||
      Contains(u, "NUMERIC") || Contains(u, "DECIMAL"))
    return ColumnKind::Double;
  if (Contains(u, "BLOB") || Contains(u, "BINARY") || Contains(u, "OLE")) return ColumnKind::Binary;
  return ColumnKind::Auto;
}

// Text of any declared length is reported as adLongVarWChar; Auto, and any kind not listed, falls
// through to adVariant.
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

// Takes the same path as loading a recordset. The text is copied into the Variant before the
// temporary TextStore and its blocks go.
vb::Variant ReadColumn(sqlite3_stmt* stmt, int i, ColumnKind kind) {
  StoredValue stored;
  TextStore texts;
  StoreColumn(stmt, i, kind, stored, texts);
  vb::Variant out;
  LoadVariant(stored, texts, out);
  return out;
}

int BindVariant(sqlite3_stmt* stmt, int i, const vb::Variant& v) {
  switch (v.Type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
      // Empty and Null both bind SQL NULL.
      return sqlite3_bind_null(stmt, i);
    case vb::VarType::Integer:
      return sqlite3_bind_int(stmt, i, v.GetInteger());
    case vb::VarType::Long:
      return sqlite3_bind_int(stmt, i, v.GetLong());
    case vb::VarType::Boolean:
      // True is stored as 1, not as VB's -1.
      return sqlite3_bind_int(stmt, i, v.GetBoolean() ? 1 : 0);
    case vb::VarType::Double:
      return sqlite3_bind_double(stmt, i, v.GetDouble());
    case vb::VarType::Currency:
      // Currency and Date go to SQLite as doubles; a Date as its serial number.
      return sqlite3_bind_double(stmt, i, v.GetCurrency().ToDouble());
    case vb::VarType::Date:
      return sqlite3_bind_double(stmt, i, v.GetDate().serial);
    case vb::VarType::String: {
      std::string t = ToDbText(v.GetString());
      // SQLITE_TRANSIENT makes SQLite copy the text, because t is destroyed when this case ends.
      return sqlite3_bind_text(stmt, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    default:
      vb::Raise(vb::err::kTypeMismatch);
  }
}

namespace {

// Non-ASCII text is converted from UTF-8 to ANSI first, so the stored length is that of the
// converted bytes and can differ from n. No terminator is stored; readers rely on length.
void StoreText(const char* p, size_t n, StoredValue& out, TextStore& texts) {
  out.tag = StoredValue::kText;
  if (IsAscii(p, n)) {
    out.number = texts.Add(p, n);
    out.length = static_cast<uint32_t>(n);
  } else {
    const std::string ansi = vb::Utf8ToAnsi(std::string_view(p, n));
    out.number = texts.Add(ansi.data(), ansi.size());
    out.length = static_cast<uint32_t>(ansi.size());
  }
}

// Values that fit in 32 bits become a Long; larger ones become a Double, e.g. 3000000000 gives
// 3e9. Beyond 2^53 the Double is no longer exact.
void StoreInteger(sqlite3_int64 v, StoredValue& out) {
  if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
    out.tag = StoredValue::kLong;
    out.number = v;
  } else {
    out.tag = StoredValue::kDouble;
    out.real = static_cast<double>(v);
  }
}

}  // namespace

void StoreColumn(sqlite3_stmt* stmt, int i, ColumnKind kind, StoredValue& out, TextStore& texts) {
  if (kind == ColumnKind::Text) {
    // Text columns need no type test: SQLite answers no pointer for Null only.
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    if (!p) {
      out.tag = StoredValue::kNull;
      return;
    }
    StoreText(p, static_cast<size_t>(sqlite3_column_bytes(stmt, i)), out, texts);
    return;
  }
  // Every other kind first looks at the storage class of this row's value.
  const int type = sqlite3_column_type(stmt, i);
  if (type == SQLITE_NULL) {
    out.tag = StoredValue::kNull;
    return;
  }
  const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
  switch (kind) {
    // Any nonzero number is True, so 0.5 reads as True.
    case ColumnKind::Boolean:
      if (numeric) {
        out.tag = StoredValue::kBoolean;
        out.number = sqlite3_column_double(stmt, i) != 0;
        return;
      }
      break;
    case ColumnKind::Integer:
      // Only an integer value within -32768..32767 becomes an Integer. 40000 falls through to the
      // general path and reads as a Long, and 2.5 reads as a Double.
      if (type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
        if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()) {
          out.tag = StoredValue::kInteger;
          out.number = v;
          return;
        }
      }
      break;
    case ColumnKind::Double:
      if (numeric) {
        out.tag = StoredValue::kDouble;
        out.real = sqlite3_column_double(stmt, i);
        return;
      }
      break;
    case ColumnKind::Currency:
      if (numeric) {
        out.tag = StoredValue::kCurrency;
        // The value is rounded through FromDouble, and its scaled form is kept in number.
        out.number = vb::Currency::FromDouble(sqlite3_column_double(stmt, i)).scaled;
        return;
      }
      break;
    case ColumnKind::Date:
      if (numeric) {
        out.tag = StoredValue::kDate;
        out.real = sqlite3_column_double(stmt, i);
        return;
      }
      break;
    case ColumnKind::Text:
    case ColumnKind::Binary:
    case ColumnKind::Long:
    case ColumnKind::Auto:
      break;
  }
  // Values that did not suit their kind, and every Long or Auto column, keep their storage class:
  // integers through StoreInteger, floats as Double.
  if (kind != ColumnKind::Text && kind != ColumnKind::Binary) {
    if (type == SQLITE_INTEGER) return StoreInteger(sqlite3_column_int64(stmt, i), out);
    if (type == SQLITE_FLOAT) {
      out.tag = StoredValue::kDouble;
      out.real = sqlite3_column_double(stmt, i);
      return;
    }
  }
  // Text and blob values, and every value of a Binary column, take the text route. A number in a
  // Binary column comes back as its text, e.g. 42 as "42". A null pointer, as for an empty blob,
  // is stored as empty text.
  const char* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  StoreText(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)), out, texts);
}

// A Variant's string is already ANSI and is stored without conversion. Empty, Null and any other
// type become kNull.
void StoreVariant(const vb::Variant& v, StoredValue& out, TextStore& texts) {
  switch (v.Type()) {
    case vb::VarType::Integer:
      out.tag = StoredValue::kInteger;
      out.number = v.GetInteger();
      break;
    case vb::VarType::Long:
      out.tag = StoredValue::kLong;
      out.number = v.GetLong();
      break;
    case vb::VarType::Double:
      out.tag = StoredValue::kDouble;
      out.real = v.GetDouble();
      break;
    case vb::VarType::Currency:
      out.tag = StoredValue::kCurrency;
      out.number = v.GetCurrency().scaled;
      break;
    case vb::VarType::Date:
      out.tag = StoredValue::kDate;
      out.real = v.GetDate().serial;
      break;
    case vb::VarType::Boolean:
      out.tag = StoredValue::kBoolean;
      out.number = v.GetBoolean();
      break;
    case vb::VarType::String: {
      const std::string& t = v.GetString();
      out.tag = StoredValue::kText;
      out.number = texts.Add(t.data(), t.size());
      out.length = static_cast<uint32_t>(t.size());
      break;
    }
    default:
      out.tag = StoredValue::kNull;
      break;
  }
}

namespace {

// Freed blocks kept for the next recordset while a database is open; leaked on purpose, so that
// no recordset outlives it. Once the last connection closes the blocks go back to the system:
// the add-in lives in the IDE's process and must not hold memory it no longer reads with.
class BlockPool {
 public:
  // Hands out the most recently given block, or nullptr when none is held.
  std::byte* Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) return nullptr;
    std::byte* b = free_.back();
    free_.pop_back();
    return b;
  }
  // False tells the caller to delete the block itself: no connection is open, or 128 blocks are
  // already held.
  bool Give(std::byte* b) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (openConnections_ == 0 || free_.size() >= kKeep) return false;
    free_.push_back(b);
    return true;
  }
  void Opened() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++openConnections_;
  }
  // The blocks are taken out under the lock but deleted after it is released. The count never
  // drops below zero.
  void Closed() {
    std::vector<std::byte*> blocks;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (openConnections_ > 0) --openConnections_;
      if (openConnections_ == 0) blocks.swap(free_);
    }
    for (std::byte* b : blocks)
      delete[] b;
  }
  size_t Bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return free_.size() * Block::kBytes;
  }

 private:
  // 128 MiB: a 100,000-row table read again reuses its blocks; with 16 or 32 MiB the fresh
  // pages cost reading such a table at over twice SQLite's own time.
  static constexpr size_t kKeep = 128;  // blocks of 1 MiB
  std::mutex mutex_;
  std::vector<std::byte*> free_;
  size_t openConnections_ = 0;
};

// Built on first use and never destroyed, so Block destructors that run late in the process still
// find it.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

}  // namespace

void ConnectionOpened() {
  Pool().Opened();
}

void ConnectionClosed() {
  Pool().Closed();
}

size_t PooledBlockBytes() {
  return Pool().Bytes();
}

// Requests under one MiB are rounded up to one MiB; only blocks of exactly that size come from the
// pool. Block(10) may reuse a pooled block, while Block(3 MiB) is always a fresh allocation.
Block::Block(size_t bytes) : data_(nullptr), bytes_(bytes < kBytes ? kBytes : bytes) {
  if (bytes_ == kBytes) data_ = Pool().Take();
  if (!data_) data_ = new std::byte[bytes_];
}

Block::~Block() {
  // A moved-from block has no data and does nothing here.
  if (data_ && !(bytes_ == kBytes && Pool().Give(data_))) delete[] data_;
}

// Whatever was left unused in the previous block is abandoned. A position in the store is the
// block's index in the high 32 bits and the offset in the low 32.
void TextStore::NewBlock(size_t atLeast) {
  blocks_.emplace_back(atLeast);
  used_ = 0;
}

// Appends blocks of 65536 cells until they cover size_ + n. With 65530 cells and n = 10, 65540
// needs a second block. With n = 0 nothing changes, and the present size is returned.
size_t CellStore::Grow(size_t n) {
  const size_t first = size_;
  while ((blocks_.size() << kShift) < size_ + n)
    blocks_.emplace_back();
  for (size_t i = first; i < first + n; ++i) {
    StoredValue& v = (*this)[i];
    v.tag = StoredValue::kNull;
    v.length = 0;
    v.number = 0;
  }
  size_ += n;
  return first;
}

// Cells are copied down one by one; no block is released, and text of the removed cells stays in
// the TextStore. Requires first + n <= size_.
void CellStore::Erase(size_t first, size_t n) {
  for (size_t i = first; i + n < size_; ++i)
    (*this)[i] = (*this)[i + n];
  size_ -= n;
}

void LoadVariant(const StoredValue& v, const TextStore& texts, vb::Variant& out) {
  switch (v.tag) {
    case StoredValue::kNull:
      out = vb::Variant::Null();
      return;
    case StoredValue::kInteger:
      // Integer and Long narrow number back to 16 and 32 bits; StoreColumn and StoreVariant store
      // them only within those ranges.
      out = vb::Variant(static_cast<int16_t>(v.number));
      return;
    case StoredValue::kLong:
      out = vb::Variant(static_cast<int32_t>(v.number));
      return;
    case StoredValue::kDouble:
      out = vb::Variant(v.real);
      return;
    case StoredValue::kCurrency:
      out = vb::Variant(vb::Currency{v.number});
      return;
    case StoredValue::kDate:
      out = vb::Variant(vb::Date{v.real});
      return;
    case StoredValue::kBoolean:
      out = vb::Variant(v.number != 0);
      return;
    case StoredValue::kText: {
      std::string buffer;
      // The Variant is ours and not const: its old string's buffer is taken back for reuse.
      if (out.IsString()) buffer = std::move(const_cast<std::string&>(out.GetString()));
      // The stored text has no terminator, so its length is given explicitly.
      buffer.assign(texts.At(v.number), v.length);
      out = vb::Variant(std::move(buffer));
      return;
    }
  }
}

// Plain ASCII is returned as a copy, unconverted.
std::string ToDbText(const std::string& ansi) {
  if (IsAscii(ansi.data(), ansi.size())) return ansi;
  return vb::AnsiToUtf8(ansi);
}

std::string FromDbText(const char* utf8, size_t n) {
  if (IsAscii(utf8, n)) return std::string(utf8, n);
  return vb::Utf8ToAnsi(std::string(utf8, n));
}

}  // namespace ado
