#include "codetext/continued_lines.h"

#include "platform/vb/strings.h"

namespace zazav::mFunctions {

std::string JoinContinuedLines(const std::string& text) {
  static const std::string kJoin = " _\r\n";
  std::string result;
  std::string rest = text;
  do {
    const size_t at = rest.find(kJoin);
    if (at == std::string::npos) {
      result += rest;
      break;
    }
    result += rest.substr(0, at) + " ";
    rest = vb::Trim(rest.substr(at + kJoin.size()));
  } while (!rest.empty());
  return result;
}

}  // namespace zazav::mFunctions
