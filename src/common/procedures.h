#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codetext/continued_lines.h"
#include "platform/vb/variant.h"

namespace vbide {
class CodeModule;
}

// Code-module analysis: which kind of procedure holds a line, the table of a module's
// procedures, the names of a designer's controls, and joining of continued lines.
namespace zazav::mFunctions {

// The IDE's procedure kinds (0 to 3, passed to it unchanged) and the add-in's own 99 for the
// event procedure of a control on the module's designer.
enum ProcedureKind : int32_t {
  kProcSubOrFunction = 0,
  kProcPropertyLet = 1,
  kProcPropertySet = 2,
  kProcPropertyGet = 3,
  kProcControlEvent = 99,
};

// Columns of the procedure table (rows from 1, columns 1 to 11): the name, then a header line
// and a line count per kind. A kind the name lacks leaves its pair Empty.
enum ProcedureTableColumn : int32_t {
  kColName = 1,
  kColSetLine = 2,
  kColSetCount = 3,
  kColLetLine = 4,
  kColLetCount = 5,
  kColGetLine = 6,
  kColGetCount = 7,
  kColProcLine = 8,
  kColProcCount = 9,
  kColEventLine = 10,
  kColEventCount = 11,
};

// One row of a module's procedure table without the Variants: the name, and per kind the header
// line and line count of the name's procedure of that kind (a count of 0: the name has none).
// The pairs stand in the table's order: Set, Let, Get, Sub or Function, event procedure.
struct ProcedureLines {
  int32_t bodyLine = 0;
  int32_t countLines = 0;
  bool Present() const { return countLines > 0; }
};
inline constexpr int kProcedurePairs = 5;
// The ProcedureKind of each pair, and its first column in the table.
inline constexpr std::array<int32_t, kProcedurePairs> kPairKind = {
    kProcPropertySet, kProcPropertyLet, kProcPropertyGet, kProcSubOrFunction, kProcControlEvent};
inline constexpr std::array<int32_t, kProcedurePairs> kPairColumn = {
    kColSetLine, kColLetLine, kColGetLine, kColProcLine, kColEventLine};
struct ProcedureRow {
  std::string_view name;  // into the module's procedure index: valid until its code changes
  std::array<ProcedureLines, kProcedurePairs> pairs;
};

// The rows of AllNameProcedures, read from the IDE's procedure index in one pass without
// touching the code's text: one row per procedure name (letter case included) in the order of
// first occurrence. A kind is recorded for the first procedure of each name (letter case
// ignored) and kind, as the IDE's queries by name answer it. Raises what reading the module
// raises; none for a null module.
std::vector<ProcedureRow> ProcedureRows(const std::shared_ptr<vbide::CodeModule>& module,
                                        const std::string& extraObjectName);

// Where a procedure stands: its first line (the comments above its header included), its header
// line, its line count, and which copy it is (from 0, in module order). A procedure written whole
// in more than one branch of an #If stands once per branch under one name and kind; the IDE's
// queries by name answer the first copy.
struct ProcedurePlace {
  int32_t start = 0;
  int32_t body = 0;
  int32_t count = 0;
  int32_t copy = 0;
};
// The copy of procedure `name` of that kind whose lines hold `line`; the first when none does.
// Error 35 when the module has no procedure of that name and kind.
ProcedurePlace ProcedureAtLine(vbide::CodeModule& module, const std::string& name, int32_t kind,
                               int32_t line);

// The kind of procedure `name` whose lines hold `line` (0 when none does). With `eventTest`, a
// Sub or Function that is the event procedure of a control of the designer answers 99.
int32_t ReturnTypeProcedure(const std::shared_ptr<vbide::CodeModule>& module,
                            const std::string& name, int32_t line, bool eventTest);

// The procedure table of the module: a 2-D array (rows 1..n, columns 1..11), one row per
// procedure name in module order; Empty for a null module or one without procedures. Event
// procedures of the designer's controls, and of `extraObjectName` when given, have their lines in
// columns 10 and 11 instead of 8 and 9.
vb::Variant AllNameProcedures(const std::shared_ptr<vbide::CodeModule>& module,
                              const std::string& extraObjectName);

// One step of the table walk: finds the kind of `name` holding `line` and gives the table
// columns of its pair, its header line and its line count. The outputs are 0 when no kind holds
// the line.
void StartEndLineProc(const std::shared_ptr<vbide::CodeModule>& module, const std::string& name,
                      int32_t line, int32_t& firstColumn, int32_t& secondColumn,
                      int32_t& headerLine, int32_t& lineCount);

// The Name of every control of the module's designer, from 1, in designer order (each member of
// a control array apart); Empty without a designer or controls.
vb::Variant VBAArrayControlName(const std::shared_ptr<vbide::CodeModule>& module);

// Joins lines continued with " _" and a line break into one line.
std::string DeleteUnderline(const std::string& text);
// The number of lines at the head of the text that end in "_".
int32_t DopLine(const std::string& text);

}  // namespace zazav::mFunctions
