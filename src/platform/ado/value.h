#pragma once

// Between SQLite's values and VB's Variants. Internal to the ado layer.

#include <string>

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

// ANSI text as SQLite holds it (UTF-8) and back; plain ASCII passes without conversion.
std::string ToDbText(const std::string& ansi);
std::string FromDbText(const char* utf8, size_t n);

}  // namespace ado
