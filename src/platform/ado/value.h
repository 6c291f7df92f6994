#pragma once

// Between SQLite's values and VB's Variants. Internal to the ado layer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ado/ado.h"
#include "platform/vb/variant.h"

struct sqlite3_stmt;

namespace ado {

// How a column's values read, from its declared type. Auto: by each value's storage class.
enum class ColumnKind { Auto, Long, Integer, Double, Currency, Date, Boolean, Text, Binary };

ColumnKind KindFromDeclaredType(const char* declared);
DataTypeEnum AdoType(ColumnKind kind);

// Column i of the current row. Text comes back as ANSI bytes.
vb::Variant ReadColumn(sqlite3_stmt* stmt, int i, ColumnKind kind);

// Binds a Variant to parameter i (1-based); returns SQLite's code. Objects and arrays are a
// type mismatch (error 13).
int BindVariant(sqlite3_stmt* stmt, int i, const vb::Variant& v);

// A value held compactly: numbers in place, text in a shared buffer of the recordset. Reading
// the rows this way costs little more than SQLite's own reading; the Variant is made when a
// field is asked for.
struct StoredValue {
  enum Tag : uint8_t { kNull, kInteger, kLong, kDouble, kCurrency, kDate, kBoolean, kText };
  Tag tag;
  uint32_t length;  // text
  union {
    int64_t number;  // Integer, Long, Boolean, Currency (scaled), where the text begins
    double real;     // Double, Date
  };
};
static_assert(sizeof(StoredValue) == 16);

// A block of memory for recordset storage. Freed blocks go back to a pool (up to 128 MiB) so
// that reading a large table again does not fault in fresh pages for every row. The pool holds
// blocks only while a connection is open.
// Connections report opening and closing: when none is open the pool is emptied.
void ConnectionOpened();
void ConnectionClosed();
// What the pool holds now, in bytes.
size_t PooledBlockBytes();

class Block {
 public:
  static constexpr size_t kBytes = size_t{1} << 20;
  explicit Block(size_t bytes = kBytes);
  ~Block();
  Block(Block&& other) noexcept : data_(other.data_), bytes_(other.bytes_) {
    other.data_ = nullptr;
  }
  Block& operator=(Block&&) = delete;
  Block(const Block&) = delete;
  std::byte* data() const { return data_; }
  size_t bytes() const { return bytes_; }

 private:
  std::byte* data_;
  size_t bytes_;
};

// The text of a recordset's cells, in blocks that never move once written, so that reading a
// large table copies each text once.
class TextStore {
 public:
  // Appends the text; answers where it begins.
  int64_t Add(const char* p, size_t n) {
    if (blocks_.empty() || used_ + n > blocks_.back().bytes()) NewBlock(n);
    const auto where =
        (static_cast<int64_t>(blocks_.size() - 1) << 32) | static_cast<int64_t>(used_);
    if (n) std::memcpy(blocks_.back().data() + used_, p, n);
    used_ += n;
    return where;
  }
  const char* At(int64_t where) const {
    return reinterpret_cast<const char*>(blocks_[static_cast<size_t>(where >> 32)].data()) +
           (where & 0xFFFFFFFF);
  }
  void Clear() {
    blocks_.clear();
    used_ = 0;
  }

 private:
  void NewBlock(size_t atLeast);
  std::vector<Block> blocks_;
  size_t used_ = 0;
};

// The cells of a recordset, row after row, in blocks that never move: a large table grows
// without copying what it already holds.
class CellStore {
 public:
  size_t size() const { return size_; }
  StoredValue& operator[](size_t i) { return Cells(i >> kShift)[i & kMask]; }
  const StoredValue& operator[](size_t i) const { return Cells(i >> kShift)[i & kMask]; }
  // Adds n cells (Null) at the end; answers the index of the first.
  size_t Grow(size_t n);
  // Removes the cells [first, first + n), moving the later ones down.
  void Erase(size_t first, size_t n);
  void Clear() {
    blocks_.clear();
    size_ = 0;
  }

 private:
  static constexpr size_t kShift = 16;  // 65536 cells of 16 bytes: one Block
  static constexpr size_t kMask = (size_t{1} << kShift) - 1;
  StoredValue* Cells(size_t block) const {
    return reinterpret_cast<StoredValue*>(blocks_[block].data());
  }
  std::vector<Block> blocks_;
  size_t size_ = 0;
};

// Column i of the current row into a StoredValue, its text appended to texts.
void StoreColumn(sqlite3_stmt* stmt, int i, ColumnKind kind, StoredValue& out, TextStore& texts);
// A Variant into a StoredValue (text appended to texts).
void StoreVariant(const vb::Variant& v, StoredValue& out, TextStore& texts);
// The Variant of a StoredValue. Text reuses the string out already holds, so reading row after
// row into the same Variant does not allocate.
void LoadVariant(const StoredValue& v, const TextStore& texts, vb::Variant& out);

// ANSI text as SQLite holds it (UTF-8) and back; plain ASCII passes without conversion.
std::string ToDbText(const std::string& ansi);
std::string FromDbText(const char* utf8, size_t n);

}  // namespace ado
