// The hard-case fixture modules, read from the source tree.

#include <algorithm>
#include <filesystem>

#include "format_fixture.h"
#include "test_support.h"

namespace fmttest {

// Each .bas and .cls file in the fixture directory becomes one fixture, named by its file name;
// other files are skipped. The static local builds the list once, on the first call.
const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures = [] {
    std::vector<Fixture> out;
    for (const auto& entry : std::filesystem::directory_iterator(
             zazav::test::SourceDir() / "tests" / "codetext" / "format_fixtures")) {
      const auto ext = entry.path().extension().string();
      if (ext != ".bas" && ext != ".cls") continue;
      out.push_back(
          {entry.path().filename().string(), CodeOf(zazav::test::ReadFileBytes(entry.path()))});
    }
    // The sort by name gives the tests a fixed order whatever order the directory iterator yields.
    std::sort(out.begin(), out.end(),
              [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return out;
  }();
  return fixtures;
}

}  // namespace fmttest
