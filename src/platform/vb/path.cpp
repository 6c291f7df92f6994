#include "platform/vb/path.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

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

namespace {

// The paths named in messages whose text holds a '?' (a character the code page lost, or a '?'
// of the name itself), by that text: the file system's name, or none when two paths read alike.
// A few hundred at most, the oldest forgotten first: a message is shown soon after it is made.
struct NamedPaths {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> nativeOf;  // "" when ambiguous
  std::deque<std::string> order;
};
constexpr size_t kMaxNamedPaths = 512;

NamedPaths& Named() {
  // Never destroyed: a message may still be made while the program's statics go.
  static NamedPaths* named = new NamedPaths;
  return *named;
}

void Remember(const std::string& shown, const std::string& native) {
  if (shown.find('?') == std::string::npos) return;
  NamedPaths& named = Named();
  std::lock_guard lock(named.mutex);
  const auto [it, added] = named.nativeOf.try_emplace(shown, native);
  if (!added) {
    if (it->second != native) it->second.clear();
    return;
  }
  named.order.push_back(shown);
  if (named.order.size() > kMaxNamedPaths) {
    named.nativeOf.erase(named.order.front());
    named.order.pop_front();
  }
}

}  // namespace

std::string PathForMessage(const std::string& nativePath) {
  std::string shown = AnsiPath(nativePath);
  Remember(shown, nativePath);
  return shown;
}

std::string MessageInUtf8(std::string_view message) {
  std::vector<std::pair<std::string, std::string>> named;  // in this message
  if (message.find('?') != std::string_view::npos) {
    NamedPaths& all = Named();
    std::lock_guard lock(all.mutex);
    for (const auto& [shown, native] : all.nativeOf)
      if (!native.empty() && message.find(shown) != std::string_view::npos)
        named.emplace_back(shown, native);
  }
  if (named.empty()) return AnsiToUtf8(std::string(message));
  std::string out;
  size_t from = 0;
  for (size_t i = 0; i < message.size();) {
    // The longest path named here: a file's, not its folder's.
    const std::pair<std::string, std::string>* found = nullptr;
    for (const auto& n : named)
      if (message.substr(i).starts_with(n.first) &&
          (!found || n.first.size() > found->first.size()))
        found = &n;
    if (!found) {
      ++i;
      continue;
    }
    out += AnsiToUtf8(std::string(message.substr(from, i - from)));
    out += found->second;
    i += found->first.size();
    from = i;
  }
  out += AnsiToUtf8(std::string(message.substr(from)));
  return out;
}

}  // namespace vb
