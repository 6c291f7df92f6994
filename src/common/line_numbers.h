#pragma once

// How the add-in's messages number the lines of a module's code. In the IDE a person reads them
// in the code window, whose line 1 is the first line below the file's head. A program that shows
// a person the files instead (zazav-batch) numbers the lines of the file, head and hidden
// attribute lines included.

#include <cstdint>
#include <functional>

namespace vbide {
class CodeModule;
}

namespace zazav {

// Line `line` (from 1) of a module's code as a message names it.
using LineNumbering = std::function<int32_t(const vbide::CodeModule& module, int32_t line)>;

// Sets how messages number lines from now on; an empty one gives back the code window's.
void SetLineNumbering(LineNumbering numbering);

// Line `line` (from 1) of the module's code as a message names it: the code window's line
// unless SetLineNumbering said otherwise.
int32_t ShownLine(const vbide::CodeModule& module, int32_t line);

}  // namespace zazav
