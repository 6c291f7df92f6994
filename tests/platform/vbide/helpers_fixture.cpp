/*
 * Builds VBA code modules from line lists and compares directory trees for tests. ModuleWith fills
 * a new standard module with CRLF-joined lines; TreeDifferences lists relative file paths missing
 * from either tree or differing in bytes.
 */
#include <fstream>
#include <set>

#include "test_support.h"
#include "vbide_test_helpers.h"

namespace fs = std::filesystem;

namespace vbide::test {

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t k = 0; k < lines.size(); ++k) {
    // The separator goes only between lines, so {"a","b"} gives "a\r\nb" with no trailing break.
    if (k) out += "\r\n";
    out += lines[k];
  }
  return out;
}

std::shared_ptr<CodeModule> ModuleWith(const std::shared_ptr<VBProject>& project,
                                       const std::vector<std::string>& lines) {
  auto m = project->VBComponents()->Add(vbext_ct_StdModule)->CodeModule();
  // The appended CRLF ends the last line; an empty list leaves the new module untouched.
  if (!lines.empty()) m->InsertLines(1, JoinCrLf(lines) + "\r\n");
  return m;
}

fs::path Fixtures() {
  return zazav::test::SourceDir() / "tests/platform/vbide/fixtures";
}
fs::path Examples() {
  return zazav::test::SourceDir() / "examples";
}

void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

static std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))  // not the .gitattributes
    if (e.is_regular_file() && e.path().filename().string()[0] != '.')
      out.insert(e.path().lexically_relative(root).generic_string());
  return out;
}

std::vector<std::string> TreeDifferences(const fs::path& a, const fs::path& b) {
  std::vector<std::string> out;
  auto fa = FilesBelow(a);
  auto fb = FilesBelow(b);
  for (const auto& f : fa) {
    if (!fb.count(f)) {
      out.push_back(f + " (missing on the right)");
    } else if (zazav::test::ReadFileBytes(a / f) != zazav::test::ReadFileBytes(b / f)) {
      out.push_back(f + " (differs)");
    }
  }
  // This second pass adds only right-side extras; an empty result means the trees match.
  for (const auto& f : fb)
    if (!fa.count(f)) out.push_back(f + " (missing on the left)");
  return out;
}

}  // namespace vbide::test
