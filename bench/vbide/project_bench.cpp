// Loading whole projects, as whole processes and as the loader alone.
//
// A real-shaped project: 540 components, about 20 MB: forms with nested designer blocks,
// property blocks, control arrays and .frx companions, classes with their BEGIN block and member
// attributes, modules of thousands of lines. vbide-dump loads it and indexes every module, against
// `wc -l` over the same files (which reads every byte). Goal: at most 3x.
//
// A project whose .vbp lists 100,000 files that are not there, loaded in-process, against one
// stat() of each of those paths. Goal: at most 5x.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "alternately.h"
#include "bench_folder.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "real_project.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kForms = 180;
constexpr int kClasses = 160;
constexpr int kModules = 200;

struct RealProject {
  bench::PrivateFolder folder{"vbide-real-project"};
  bench::RealShapedProject project{folder.path, {kForms, kClasses, kModules, true}};
};

const bench::RealShapedProject& Real() {
  static RealProject p;
  return p.project;
}

// Runs a program to its end with its output thrown away; the seconds it took.
double RunProcess(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    std::perror(args[0]);
    std::exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto t1 = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  // vbide-dump answers 0 for a project that loaded without an error.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed with status %d\n", args[0], status);
    std::exit(1);
  }
  return std::chrono::duration<double>(t1 - t0).count();
}

std::vector<std::string> WcCommand() {
  std::vector<std::string> argv{"/usr/bin/wc", "-l"};
  argv.insert(argv.end(), Real().files.begin(), Real().files.end());
  return argv;
}

std::vector<std::string> DumpCommand() {
  return {VBIDE_DUMP, Real().vbp.string()};
}

void BM_WcLinesOfTheRealProject(benchmark::State& state) {
  const auto argv = WcCommand();
  for (auto _ : state)
    state.SetIterationTime(RunProcess(argv));
  state.SetBytesProcessed(static_cast<int64_t>(Real().bytes) * state.iterations());
  state.counters["files"] = static_cast<double>(Real().files.size());
  for (const auto& [ext, n] : Real().bytesByExtension)
    state.counters[ext + "_MB"] = static_cast<double>(n) / 1e6;
}
BENCHMARK(BM_WcLinesOfTheRealProject)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadAndIndexTheRealProject(benchmark::State& state) {
  const auto argv = DumpCommand();
  for (auto _ : state)
    state.SetIterationTime(RunProcess(argv));
  state.SetBytesProcessed(static_cast<int64_t>(Real().bytes) * state.iterations());
}
BENCHMARK(BM_LoadAndIndexTheRealProject)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both alternately, so that a busy machine weighs on each alike: the ratio of the loader to wc.
void BM_LoadToWcRatio(benchmark::State& state) {
  const auto wc = WcCommand();
  const auto dump = DumpCommand();
  bench::Alternately(
      state, "wc", [&] { return RunProcess(wc); }, "load", [&] { return RunProcess(dump); });
  state.counters["MB"] = static_cast<double>(Real().bytes) / 1e6;
}
BENCHMARK(BM_LoadToWcRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ---------------------------------------------------------------------------------------------

constexpr int kMissing = 100000;

struct MissingProject {
  bench::PrivateFolder folder{"vbide-missing"};
  fs::path vbp;
  std::vector<std::string> paths;  // where each reference points

  MissingProject() {
    fs::create_directory(folder.path / "Modules");
    std::string text = "Type=Exe\r\n";
    for (int k = 0; k < kMissing; ++k) {
      const std::string n = std::to_string(k);
      switch (k % 3) {
        case 0:
          text += "Module=mMissing" + n + "; Modules\\mMissing" + n + ".bas\r\n";
          paths.push_back((folder.path / "Modules" / ("mMissing" + n + ".bas")).string());
          break;
        case 1:
          text += "Class=CMissing" + n + "; CMissing" + n + ".cls\r\n";
          paths.push_back((folder.path / ("CMissing" + n + ".cls")).string());
          break;
        default:
          text += "Form=Forms\\frmMissing" + n + ".frm\r\n";
          paths.push_back((folder.path / "Forms" / ("frmMissing" + n + ".frm")).string());
          break;
      }
    }
    text += "Name=\"Missing\"\r\n";
    vbp = folder.path / "Missing.vbp";
    vbide::WriteBytes(vbp, text);
  }
};

const MissingProject& Missing() {
  static MissingProject p;
  return p;
}

double StatEach() {
  const auto t0 = std::chrono::steady_clock::now();
  int missing = 0;
  struct stat st {};
  for (const auto& p : Missing().paths)
    missing += ::stat(p.c_str(), &st) != 0;
  const auto t1 = std::chrono::steady_clock::now();
  if (missing != kMissing) std::exit(1);
  return std::chrono::duration<double>(t1 - t0).count();
}

double LoadMissing() {
  const auto t0 = std::chrono::steady_clock::now();
  auto vbe = vbide::VBE::Create();
  auto p = vbe->OpenProject(Missing().vbp);
  const auto t1 = std::chrono::steady_clock::now();
  if (p->LoadErrors().size() != static_cast<size_t>(kMissing)) std::exit(1);
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_MissingFilesToStatRatio(benchmark::State& state) {
  Missing();
  bench::Alternately(state, "stat", StatEach, "load", LoadMissing);
}
BENCHMARK(BM_MissingFilesToStatRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
