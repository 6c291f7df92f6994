/*
 * Holds the one line-numbering function the messages use, replaceable at run time.
 */
#include "common/line_numbers.h"

#include <utility>

namespace zazav {

namespace {

LineNumbering& Numbering() {
  // A function-local static, built on first use from whichever caller comes first.
  static LineNumbering numbering;
  return numbering;
}

}  // namespace

void SetLineNumbering(LineNumbering numbering) {
  Numbering() = std::move(numbering);
}

int32_t ShownLine(const vbide::CodeModule& module, int32_t line) {
  const LineNumbering& numbering = Numbering();
  // An empty function leaves the line as the code window numbers it.
  return numbering ? numbering(module, line) : line;
}

}  // namespace zazav
