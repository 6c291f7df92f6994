#include "codetext/continued_lines.h"

#include "platform/vb/strings.h"

namespace zazav::mFunctions {

namespace {

// Where the next continuation starts: a blank or a tab, "_", CR LF. VB reads a tab before the
// "_" as it reads a blank.
size_t NextJoin(const std::string& text) {
  static const std::string kMark = "_\r\n";
  for (size_t at = text.find(kMark, 1); at != std::string::npos; at = text.find(kMark, at + 1))
    if (text[at - 1] == ' ' || text[at - 1] == '\t') return at - 1;
  return std::string::npos;
}

}  // namespace

std::string JoinContinuedLines(const std::string& text) {
  constexpr size_t kJoinSize = 4;  // blank, "_", CR, LF
  static const std::string kLoneMark = "_\r\n";
  std::string result;
  std::string rest = text;
  do {
    // A continued line that holds "_" alone goes on too: the join put the blank before it.
    if (!result.empty() && rest.compare(0, kLoneMark.size(), kLoneMark) == 0) {
      rest = vb::Trim(rest.substr(kLoneMark.size()));
      continue;
    }
    const size_t at = NextJoin(rest);
    if (at == std::string::npos) {
      result += rest;
      break;
    }
    result += rest.substr(0, at) + " ";
    rest = vb::Trim(rest.substr(at + kJoinSize));
  } while (!rest.empty());
  return result;
}

}  // namespace zazav::mFunctions
