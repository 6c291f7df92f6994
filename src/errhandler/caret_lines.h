#pragma once

// Where the caret commands write: the line a statement template goes in at, and the line a
// scheme marker takes. The rules as pure functions over text, and their reading of the IDE's
// code module; the add-in object does the writing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/caret_insertions.h"

namespace vbide {
class CodeModule;
}  // namespace vbide

namespace zazav::caretlines {

// The template's line inside one procedure. `procText` holds the procedure's lines from its
// header line `bodyLine` to the end of its range (CR LF between lines), `continuation` the
// number of the header's continuation lines. The block goes in at the caret's line, directly
// below the header when the caret is on one of its continuation lines; 0 when that place is
// not above or on the procedure's End line (the caret below End, a one-line procedure).
int32_t TemplateLineInProcedure(std::string_view procText, int32_t bodyLine, int32_t continuation,
                                int32_t caretLine);

// A line the marker writer takes as a marker: the prefix in column 1, letter case ignored.
bool StartsWithMarker(std::string_view line);

// A scheme name that can stand in a marker line: not empty, no control character (a line
// break would put lines into the code, a tab or other control would not be read back).
bool MarkerNameWritable(std::string_view name);

// Reads the module: the template line for the caret's line (0: insert nothing).
int32_t TemplateLine(const std::shared_ptr<vbide::CodeModule>& module, int32_t caretLine,
                     int32_t& procKind);
// Reads the module: where the marker for the caret's line goes (line 0: write nothing).
MarkerPlace MarkerLine(const std::shared_ptr<vbide::CodeModule>& module, int32_t caretLine,
                       const std::string& name, int32_t& procKind);

}  // namespace zazav::caretlines
