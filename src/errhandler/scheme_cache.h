#pragma once

// The engine's copy of table ErrorHandlerScheme: read once at the start of every insertion and
// removal run, looked up by name for every procedure without touching the database again.

#include <cstdint>
#include <string>
#include <vector>

#include "codetext/handler_text.h"

namespace zazav::mInsertErrorHandlerCode {

// One record per row that CSQLErrorHandler::GetTable gives, in its order and with its indexes
// (from 0); empty until the first fill.
const std::vector<ErrorHandlerSchemeRecord>& mRecord_ErrorHandlerScheme();

// Fills the cache from the scheme table. Failures (no personal database, a damaged table, a
// row whose flag or number holds Null) go through the error service; when the table gives no
// rows, the cache keeps what it held.
void Init_mRecord_ErrorHandlerScheme();

// The index of the first record of that name (letter case ignored); kSchemeNotFound when there
// is none, and for an empty name or one holding a control character, which never stand for a
// scheme.
int32_t ReturnIndexErrorHandlerScheme(const std::string& name);

// The record of that index made ready for a run: its stored RTF read through the lent
// RtfConverter (the forms layer's reader when none is lent), once per fill of the cache and
// converter. Null for kSchemeNotFound.
const PreparedScheme* PreparedSchemeAt(int32_t index);

// True for a name that may be written into code as a marker: no control characters, and no
// space at either end.
bool IsWritableSchemeName(const std::string& name);

}  // namespace zazav::mInsertErrorHandlerCode
