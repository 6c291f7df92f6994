#pragma once

// The ADO object model the add-in was written against (Connection, Recordset, Command,
// Parameters, Fields), standing on SQLite. The add-in speaks Jet SQL; the few places where
// SQLite reads it differently are rewritten in one place (jet_sql.h).

#include <cstdint>
#include <string>

namespace ado {

enum CursorLocationEnum : int32_t { adUseServer = 2, adUseClient = 3 };

enum CursorTypeEnum : int32_t {
  adOpenUnspecified = -1,
  adOpenForwardOnly = 0,
  adOpenKeyset = 1,
  adOpenDynamic = 2,
  adOpenStatic = 3,
};

enum LockTypeEnum : int32_t {
  adLockUnspecified = -1,
  adLockReadOnly = 1,
  adLockPessimistic = 2,
  adLockOptimistic = 3,
  adLockBatchOptimistic = 4,
};

enum ObjectStateEnum : int32_t { adStateClosed = 0, adStateOpen = 1 };

enum CommandTypeEnum : int32_t {
  adCmdUnspecified = -1,
  adCmdText = 1,
  adCmdTable = 2,
  adCmdUnknown = 8,
  adExecuteNoRecords = 128,
};

enum ConnectModeEnum : int32_t {
  adModeUnknown = 0,
  adModeRead = 1,
  adModeWrite = 2,
  adModeReadWrite = 3,
};

enum EditModeEnum : int32_t { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

// The state of the current record, by ADO's bits.
enum RecordStatusEnum : int32_t {
  adRecNew = 0x1,
  adRecModified = 0x2,
  adRecDeleted = 0x4,
  adRecUnmodified = 0x8,
};

enum SearchDirectionEnum : int32_t { adSearchBackward = -1, adSearchForward = 1 };

enum ParameterDirectionEnum : int32_t { adParamInput = 1 };

// Field and parameter types, by ADO's numbers.
enum DataTypeEnum : int32_t {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBoolean = 11,
  adVariant = 12,
  adBigInt = 20,
  adLongVarBinary = 205,
  adVarWChar = 202,
  adLongVarWChar = 203,
};

// Provider errors, as the signed numbers VB shows.
namespace err {
inline constexpr int32_t kUnspecified = static_cast<int32_t>(0x80004005);  // file, format, r/o
inline constexpr int32_t kSyntax = static_cast<int32_t>(0x80040E14);       // statement failed
inline constexpr int32_t kMissingParameter = static_cast<int32_t>(0x80040E10);
inline constexpr int32_t kIntegrity = static_cast<int32_t>(0x80040E2F);  // key, relation, size
inline constexpr int32_t kNoCurrentRecord = static_cast<int32_t>(0x800A0BCD);    // 3021
inline constexpr int32_t kWrongArguments = static_cast<int32_t>(0x800A0BB9);     // 3001
inline constexpr int32_t kRecordDeleted = static_cast<int32_t>(0x800A0C5F);      // 3167
inline constexpr int32_t kNotUpdatable = static_cast<int32_t>(0x800A0CB3);       // 3251
inline constexpr int32_t kItemNotFound = static_cast<int32_t>(0x800A0CC1);       // 3265
inline constexpr int32_t kObjectClosed = static_cast<int32_t>(0x800A0E78);       // 3704
inline constexpr int32_t kObjectOpen = static_cast<int32_t>(0x800A0E79);         // 3705
inline constexpr int32_t kNoProvider = static_cast<int32_t>(0x800A0E7A);         // 3706
inline constexpr int32_t kInvalidConnection = static_cast<int32_t>(0x800A0E7D);  // 3709
inline constexpr int32_t kContext = static_cast<int32_t>(0x800A0CC3);            // 3219
inline constexpr int32_t kNoTransaction = static_cast<int32_t>(0x8004D00E);
}  // namespace err

// Raises a provider or ADO error with the source these errors carry.
[[noreturn]] void RaiseAdo(int32_t number, const std::string& description);

}  // namespace ado
