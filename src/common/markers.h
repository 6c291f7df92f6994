#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "codetext/markers_text.h"

namespace vbide {
class CodeModule;
}

// Scheme markers read from a module, and placeholder values read from the system.
namespace zazav::mFunctions {

// True when the line directly above `line` is a marker; its scheme name goes to `schemeName`
// ("" otherwise).
bool GetKEYDeclare(const std::shared_ptr<vbide::CodeModule>& module, int32_t line,
                   std::string& schemeName);
// The scheme of the whole component: the marker on line 1 of a module whose declarations section
// has lines; "" otherwise.
std::string GetKEYDeclareComponent(const std::shared_ptr<vbide::CodeModule>& module);

// Sets {Date} (short date format) and {Time} (long time format) from one reading of the clock.
void ReadClock(PlaceholderValues& values);

// ExpandPlaceholders with the computer name, user name, today's date (short date format) and the
// time (long time format) fetched once at this call.
std::string DekodeKeyWord(const std::string& text, const std::string& projectName,
                          const std::string& componentName, const std::string& memberName,
                          const std::string& memberType, const std::string& controlName);
// The values DekodeKeyWord expands with, read the same way: for callers that expand through
// ExpandPlaceholders or a PlaceholderTemplate themselves. After an aborted step the values not
// yet read stay empty.
PlaceholderValues DekodeValues(const std::string& projectName, const std::string& componentName,
                               const std::string& memberName, const std::string& memberType,
                               const std::string& controlName);

}  // namespace zazav::mFunctions
