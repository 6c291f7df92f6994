#pragma once

// The code update after a control is renamed, as text: the control's event procedures take the
// new name, and the old name is replaced wherever it stands between the delimiters of a
// reference.

#include <string>
#include <vector>

namespace zazav::mControlName {

// The module text (lines joined by CR LF) with `oldName` renamed to `newName`:
//  - every name of `eventProcedures` whose part before its last "_" is exactly `oldName` is
//    renamed to `newName` followed by its own rest, as a whole identifier only;
//  - then seven passes, in order, replace `oldName` between the delimiters "." ".", " " " ",
//    "." " ", " " ".", CRLF CRLF, " " CRLF and "." CRLF, each over the whole text from its start,
//    left to right without overlap (of two occurrences sharing one delimiter only the first).
// Strings and comments are not told apart from code. An empty old or new name, or two equal
// names, give the text unchanged.
std::string UpdateCodeNameText(const std::string& text, const std::string& oldName,
                               const std::string& newName,
                               const std::vector<std::string>& eventProcedures);

}  // namespace zazav::mControlName
