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

}  // namespace vb
