#pragma once

// Where the two caret commands of the add-in object write into the user's code: a statement
// template inside the procedure at the caret, and a scheme marker line above that procedure or
// on line 1 of the module. The error-handler subsystem answers the questions and registers
// itself here; the add-in object asks and does the writing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vbide {
class CodeModule;
}  // namespace vbide

namespace zazav {

// Where a marker line goes: `line` 0 writes nothing; `replace` puts it in place of that line,
// otherwise it is inserted there (and the text from that line on moves down one line).
struct MarkerPlace {
  int32_t line = 0;
  bool replace = false;
};

struct CaretInsertionServices {
  // The line a template goes in at for the caret on `caretLine` (the text from that line on
  // moves down), or 0 when the caret lies in no procedure's body. `procKind` receives the kind
  // of the procedure at the caret when one owns the line.
  std::function<int32_t(const std::shared_ptr<vbide::CodeModule>& module, int32_t caretLine,
                        int32_t& procKind)>
      TemplateLine;
  // Where the marker naming `name` goes for the caret on `caretLine` (line 0 for a name that
  // cannot stand in a marker); `procKind` as above.
  std::function<MarkerPlace(const std::shared_ptr<vbide::CodeModule>& module, int32_t caretLine,
                            const std::string& name, int32_t& procKind)>
      MarkerLine;
};
CaretInsertionServices& CaretInsertions();

}  // namespace zazav
