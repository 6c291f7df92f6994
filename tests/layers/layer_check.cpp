#include "layer_check.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>

namespace zazav::test {

namespace fs = std::filesystem;

namespace {

// What a layer may stand on besides the levels below it.
enum class Reach {
  Below,         // every layer of a lower level
  PlatformOnly,  // the platform layers only (the host)
  VbOnly,        // platform/vb alone (the pure code-text cores)
};

struct Layer {
  const char* folder;  // below src/
  int level;
  Reach reach;
};

// Levels as in the header's picture; layers of one level are siblings.
constexpr Layer kLayers[] = {
    {"platform/vb", 0, Reach::Below},  {"platform/registry", 1, Reach::Below},
    {"platform/win", 2, Reach::Below}, {"platform/vbide", 3, Reach::Below},
    {"platform/ado", 3, Reach::Below}, {"platform/forms", 3, Reach::Below},
    {"runtime", 4, Reach::Below},      {"codetext", 1, Reach::VbOnly},
    {"common", 5, Reach::Below},       {"resources", 5, Reach::Below},
    {"shell", 6, Reach::Below},        {"formatter", 6, Reach::Below},
    {"errhandler", 6, Reach::Below},   {"explorer", 6, Reach::Below},
    {"builders", 6, Reach::Below},     {"snippets", 6, Reach::Below},
    {"settings", 6, Reach::Below},     {"addin", 7, Reach::Below},
    {"host", 7, Reach::PlatformOnly},
};
constexpr int kTopPlatformLevel = 3;

// The layer a path below src/ (a file, or an included "folder/file.h") belongs to.
const Layer* LayerOf(const std::string& relative) {
  const Layer* best = nullptr;
  for (const Layer& l : kLayers) {
    const std::string folder = l.folder;
    if (relative.size() > folder.size() && relative.compare(0, folder.size(), folder) == 0 &&
        relative[folder.size()] == '/' &&
        (!best || folder.size() > std::string(best->folder).size())) {
      best = &l;
    }
  }
  return best;
}

// Why `from` may not include `to`; nothing when it may.
std::optional<std::string> Refusal(const Layer& from, const Layer& to) {
  if (&from == &to) return std::nullopt;
  if (from.reach == Reach::PlatformOnly) {
    if (to.level <= kTopPlatformLevel) return std::nullopt;
    return std::string("the host stands on the platform layers only");
  }
  if (from.reach == Reach::VbOnly) {
    if (to.level == 0) return std::nullopt;
    return std::string("the code-text cores stand on platform/vb alone");
  }
  if (to.reach == Reach::PlatformOnly) return std::string("no layer includes the host");
  if (to.level < from.level) return std::nullopt;
  if (to.level == from.level) return std::string("a sibling layer");
  return std::string("a layer above it");
}

// A line with its comments blanked out; `inBlock` carries a /* comment over line ends.
std::string WithoutComments(const std::string& line, bool& inBlock) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (inBlock) {
      if (line.compare(i, 2, "*/") == 0) {
        inBlock = false;
        ++i;
        out += ' ';
      }
      continue;
    }
    if (line.compare(i, 2, "//") == 0) break;
    if (line.compare(i, 2, "/*") == 0) {
      inBlock = true;
      ++i;
      continue;
    }
    out += line[i];
    if (line[i] == '"') {  // a quoted path keeps any slash or star it holds
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) continue;
      out.append(line, i + 1, close - i);
      i = close;
    }
  }
  return out;
}

// The conditional blocks around a line: which of them the compiler never reads (#if 0).
class Conditionals {
 public:
  // Takes a directive line (comments already blanked); answers whether it was one.
  bool Take(const std::string& line) {
    static const std::regex kDirective(
        R"re(^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b\s*(.*?)\s*$)re");
    std::smatch m;
    if (!std::regex_match(line, m, kDirective)) return false;
    const std::string word = m[1].str();
    const bool outer = Skipping();
    if (word == "if" || word == "ifdef" || word == "ifndef") {
      const bool zero = word == "if" && m[2].str() == "0";
      blocks_.push_back({outer, zero, outer || zero});
    } else if (blocks_.empty()) {
      // An #else or #endif with no #if: the compiler refuses it; nothing to track.
    } else if (word == "endif") {
      blocks_.pop_back();
    } else {
      // The branch after an #if 0 is read; any other branch counts as read.
      Block& b = blocks_.back();
      b.skipping = b.outerSkipping;
      b.zero = false;
    }
    return true;
  }
  bool Skipping() const { return !blocks_.empty() && blocks_.back().skipping; }

 private:
  struct Block {
    bool outerSkipping;
    bool zero;
    bool skipping;
  };
  std::vector<Block> blocks_;
};

// The path below src/ that an include names. A quoted name is looked up beside the file first,
// as the compiler does (a name that starts with a step up is always taken from there), then
// from src/; `..` steps are resolved either way.
std::string Resolved(const fs::path& srcRoot, const fs::path& fileRelative, char quote,
                     const std::string& name) {
  if (quote == '"') {
    const fs::path beside = (fileRelative.parent_path() / name).lexically_normal();
    std::error_code ec;
    if (name.compare(0, 2, "..") == 0 || name.compare(0, 2, "./") == 0 ||
        fs::exists(srcRoot / beside, ec))
      return beside.generic_string();
  }
  return fs::path(name).lexically_normal().generic_string();
}

}  // namespace

std::vector<LayerViolation> CheckLayers(const fs::path& srcRoot) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  std::vector<LayerViolation> found;
  for (const fs::path& file : files) {
    const fs::path relative = file.lexically_relative(srcRoot);
    const Layer* from = LayerOf(relative.generic_string());
    if (!from) {
      found.push_back({relative, 0, "belongs to no layer"});
      continue;
    }
    std::ifstream in(file);
    std::string raw;
    int number = 0;
    bool inBlock = false;
    Conditionals conditionals;
    while (std::getline(in, raw)) {
      ++number;
      const std::string line = WithoutComments(raw, inBlock);
      if (conditionals.Take(line) || conditionals.Skipping()) continue;
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string included = Resolved(srcRoot, relative, m[1].str()[0], m[2].str());
      const Layer* to = LayerOf(included);
      if (!to) continue;  // a file beside it, or a header of no layer (generated, third party)
      if (auto why = Refusal(*from, *to)) {
        found.push_back({relative, number,
                         std::string(from->folder) + " includes \"" + included + "\" of " +
                             to->folder + ": " + *why});
      }
    }
  }
  return found;
}

std::string Describe(const std::vector<LayerViolation>& violations) {
  std::string text;
  for (const auto& v : violations)
    text += v.file.generic_string() + ":" + std::to_string(v.line) + ": " + v.message + "\n";
  return text;
}

}  // namespace zazav::test
