#include "platform/vb/path.h"

#include "platform/vb/ansi.h"

namespace vb {

std::string NativePath(const std::string& ansiPath) {
  std::string p = AnsiToUtf8(ansiPath);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string AnsiPath(const std::string& nativePath) {
  return Utf8ToAnsi(nativePath);
}

std::string NativeLCase(std::string_view nativeName) {
  const AnsiCaseRules rules = AnsiCaseRules::InUse();
  std::string out;
  out.reserve(nativeName.size());
  for (size_t i = 0; i < nativeName.size();) {
    const size_t start = i;
    char32_t cp = 0;
    if (!DecodeUtf8(nativeName, i, cp)) {
      out += nativeName[start];
      continue;
    }
    const std::string_view character = nativeName.substr(start, i - start);
    if (cp < 0x80) {
      out += rules.Lower(character[0]);
      continue;
    }
    // A letter of the code page folds as its byte does there; a character the page has not (it
    // comes back as '?', or as more than one byte of a multi-byte page) stays.
    const std::string ansi = Utf8ToAnsi(character);
    if (ansi.size() == 1 && ansi != "?") {
      out += AnsiToUtf8(std::string(1, rules.Lower(ansi[0])));
    } else {
      out += character;
    }
  }
  return out;
}

}  // namespace vb
