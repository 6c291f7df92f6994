#pragma once

#include <string>

namespace zazav::mFunctions {

// Joins continued lines (" _" CR LF, or a tab before the "_") into one: each break becomes one
// space, and the spaces that indent the next line go. A continued line of "_" alone goes on too.
std::string JoinContinuedLines(const std::string& text);

}  // namespace zazav::mFunctions
