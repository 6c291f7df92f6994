// The host program run as a person runs it: asked for its usage, it prints it and exits without
// starting, so that it needs no display and opens no window; given a command line it does not
// take, it says why with the usage and exits the same way.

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

struct Ran {
  int code = -1;
  std::string out, err;
};

// The host run with the arguments, with no display and no platform chosen: a host that started
// would fail for want of a display (or, given one, run until stopped).
Ran RunHost(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  const std::string program = (zazav::test::BuildDir() / "src" / "host" / "zazav-host").string();
  std::vector<std::string> none;
  const std::vector<char*> env =
      zazav::test::ExecEnvironment({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, none);
  const std::string out = (scratch / "stdout.txt").string();
  const std::string err = (scratch / "stderr.txt").string();
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  const std::vector<char*> argv = zazav::test::ExecArgv(words);
  zazav::test::ChildProcess child([&] {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) return 127;
    execve(program.c_str(), argv.data(), env.data());
    return 127;
  });
  Ran ran;
  ran.code = child.Wait(std::chrono::steady_clock::now() + std::chrono::seconds(60));
  ran.out = zazav::test::ReadFileBytes(out);
  ran.err = zazav::test::ReadFileBytes(err);
  return ran;
}

const std::string kProject = (zazav::test::SourceDir() / "examples" / "Example.vbp").string();

TEST(HostProgram, HelpPrintsTheUsageAndExitsWithoutStarting) {
  zazav::test::TempDir dir;
  const auto shot = dir.path() / "shot.png";
  const std::vector<std::vector<std::string>> cases = {
      {"--help"}, {"-h"}, {kProject, "--help"}, {"--screenshot", shot.string(), "--help"}};
  for (const auto& args : cases) {
    const std::string label = ::testing::PrintToString(args);
    const Ran ran = RunHost(args, dir.path());
    EXPECT_EQ(ran.code, 0) << label;
    EXPECT_THAT(ran.out, HasSubstr("usage: zazav-host [PROJECT.vbp|GROUP.vbg]\n")) << label;
    EXPECT_THAT(ran.out, HasSubstr("--register LIBRARY")) << label;
    EXPECT_FALSE(std::filesystem::exists(shot)) << label;
  }
}

// An option the program does not know, or one without the value it needs, is said with the usage
// on standard error, and the program exits with 2 without starting, as zazav-batch does.
TEST(HostProgram, AWrongCommandLineIsRefusedWithTheUsageWithoutStarting) {
  zazav::test::TempDir dir;
  const auto shot = dir.path() / "shot.png";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{kProject, "-x"}, "unknown option '-x'"},
      {{"--register"}, "--register needs a library"},
      {{"--unregister", ""}, "--unregister needs a library"},
      {{"--screenshot"}, "--screenshot needs a file"},
      {{"--screenshot", "--bogus", shot.string()}, "--screenshot needs a file"},
      {{"--register", "--screenshot", shot.string()}, "--register needs a library"},
      {{kProject, kProject}, "more than one project: " + kProject + " and " + kProject},
  };
  for (const auto& [args, why] : cases) {
    const std::string label = ::testing::PrintToString(args);
    const Ran ran = RunHost(args, dir.path());
    EXPECT_EQ(ran.code, 2) << label << ": " << ran.err;
    EXPECT_THAT(ran.err, HasSubstr("zazav-host: " + why + "\nusage: zazav-host [PROJECT.vbp"))
        << label;
    EXPECT_EQ(ran.out, "") << label;
    EXPECT_FALSE(std::filesystem::exists(shot)) << label;
  }
}

}  // namespace
}  // namespace host
