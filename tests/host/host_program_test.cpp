// The host program run as a person runs it: asked for its usage, it prints it and exits without
// starting, so that it needs no display and opens no window.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace host {
namespace {

using ::testing::HasSubstr;

TEST(HostProgram, HelpPrintsTheUsageAndExitsWithoutStarting) {
  const std::string program = (zazav::test::BuildDir() / "src" / "host" / "zazav-host").string();
  const std::string project = (zazav::test::SourceDir() / "examples" / "Example.vbp").string();
  // No display and no platform chosen: a host that started would fail for want of a display
  // (or, given one, run until stopped).
  std::vector<std::string> none;
  const std::vector<char*> env =
      zazav::test::ExecEnvironment({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, none);
  zazav::test::TempDir dir;
  const auto shot = dir.path() / "shot.png";
  const std::vector<std::vector<std::string>> cases = {
      {"--help"}, {"-h"}, {project, "--help"}, {"--screenshot", shot.string(), "--help"}};
  for (const auto& args : cases) {
    const std::string label = ::testing::PrintToString(args);
    const std::string out = (dir.path() / "stdout.txt").string();
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    const std::vector<char*> argv = zazav::test::ExecArgv(words);
    zazav::test::ChildProcess child([&] {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || dup2(fd, 1) < 0) return 127;
      execve(program.c_str(), argv.data(), env.data());
      return 127;
    });
    const int code = child.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    EXPECT_EQ(code, 0) << label;
    const std::string usage = zazav::test::ReadFileBytes(out);
    EXPECT_THAT(usage, HasSubstr("usage: zazav-host [PROJECT.vbp|GROUP.vbg]\n")) << label;
    EXPECT_THAT(usage, HasSubstr("--register LIBRARY")) << label;
    EXPECT_FALSE(std::filesystem::exists(shot)) << label;
  }
}

}  // namespace
}  // namespace host
