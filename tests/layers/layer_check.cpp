#include "layer_check.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>

namespace zazav::test {

namespace fs = std::filesystem;

namespace {

struct Layer {
  const char* folder;  // below src/
  int level;
  bool platformOnly;  // may include platform layers only (the host)
};

// Levels as in the header's picture; layers of one level are siblings.
constexpr Layer kLayers[] = {
    {"platform/vb", 0, false},  {"platform/registry", 1, false},
    {"platform/win", 2, false}, {"platform/vbide", 3, false},
    {"platform/ado", 3, false}, {"platform/forms", 3, false},
    {"runtime", 4, false},      {"common", 5, false},
    {"resources", 5, false},    {"shell", 6, false},
    {"formatter", 6, false},    {"errhandler", 6, false},
    {"explorer", 6, false},     {"builders", 6, false},
    {"snippets", 6, false},     {"settings", 6, false},
    {"addin", 7, false},        {"host", 7, true},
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
  if (from.platformOnly) {
    if (to.level <= kTopPlatformLevel) return std::nullopt;
    return std::string("the host stands on the platform layers only");
  }
  if (to.platformOnly) return std::string("no layer includes the host");
  if (to.level < from.level) return std::nullopt;
  if (to.level == from.level) return std::string("a sibling layer");
  return std::string("a layer above it");
}

}  // namespace

std::vector<LayerViolation> CheckLayers(const fs::path& srcRoot) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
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
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string included = m[1].str();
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
