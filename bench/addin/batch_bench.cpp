// zazav-batch's runs in a crowded folder. A generated real-shaped project of 300 components (150
// forms, each with its .frx, 75 classes, 75 modules) is formatted, has error handlers inserted
// and has a control renamed, each a whole run of zazav-batch, in a folder of its own and in a
// folder that also holds 6,000 other files (backups, logs, pictures), as a person's project folder
// does. Goal: each run in the crowded folder at most 1.3 times the same run in the folder of its
// own. The runs are timed by the processor time of the process (user and system), alternately, so
// that a busy machine weighs on both alike.
//
// ZAZAV_BENCH_BATCH names another build's zazav-batch to measure (an earlier one, for the figures
// before a change); the runs' standard output and error are thrown away.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alternately.h"
#include "bench_folder.h"
#include "platform/vbide/vbfile.h"
#include "real_project.h"

namespace fs = std::filesystem;

namespace {

constexpr bench::ProjectShape kShape{150, 75, 75, false};
constexpr int kOtherFiles = 6000;

// The project alone, and the same project among other files; the settings folder of the runs,
// and the folder their outputs go to.
struct Folders {
  bench::PrivateFolder alone{"batch-alone"};
  bench::PrivateFolder crowded{"batch-crowded"};
  bench::PrivateFolder home{"batch-home"};
  bench::PrivateFolder outs{"batch-outs"};
  bench::RealShapedProject aloneProject{alone.path, kShape};
  bench::RealShapedProject crowdedProject{crowded.path, kShape};
  std::string form, control;  // a form and a text box of it, for the rename

  Folders() {
    // What a project folder gathers over the years: backups of its files, build logs, pictures.
    for (int k = 0; k < kOtherFiles; ++k) {
      const std::string n = std::to_string(k);
      std::string name;
      switch (k % 3) {
        case 0:
          name = "frmForm" + std::to_string(k % kShape.forms) + ".frm." + n + ".bak";
          break;
        case 1:
          name = "build-" + n + ".log";
          break;
        default:
          name = "IMG_" + n + ".JPG";
          break;
      }
      vbide::WriteBytes(crowded.path / name, "x" + n + "\r\n");
    }
    for (int f = 0; f < kShape.forms && control.empty(); ++f) {
      form = "frmForm" + std::to_string(f);
      const std::string text = vbide::ReadBytes(alone.path / (form + ".frm"));
      const std::string begin = "Begin VB.TextBox ";
      if (const size_t at = text.find(begin); at != std::string::npos)
        control =
            text.substr(at + begin.size(), text.find(' ', at + begin.size()) - at - begin.size());
    }
  }
};

const Folders& TheFolders() {
  static Folders f;
  return f;
}

// The processor time (user and system) of a run of zazav-batch over the project of `folder` with
// the action's arguments, into a new output folder; exits the benchmark when the run fails.
double RunBatch(const fs::path& folder, const std::vector<std::string>& action) {
  const Folders& f = TheFolders();
  const fs::path out = f.outs.path / "out";
  fs::remove_all(out);
  const char* program = std::getenv("ZAZAV_BENCH_BATCH");
  std::vector<std::string> argv{program ? program : ZAZAV_BATCH,
                                (folder / "RealShaped.vbp").string()};
  argv.insert(argv.end(), action.begin(), action.end());
  argv.insert(argv.end(), {"--out", out.string()});
  std::vector<char*> args;
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env{"ZAZAV_HOME=" + f.home.path.string(), "QT_QPA_PLATFORM=offscreen",
                               "LC_ALL=C.UTF-8"};
  std::vector<char*> envp;
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &io, nullptr, args.data(), envp.data()) != 0) {
    std::perror(args[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&io);
  int status = 0;
  struct rusage use {};
  ::wait4(pid, &status, 0, &use);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "zazav-batch %s failed with status %d\n", action.front().c_str(), status);
    std::exit(1);
  }
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// The run in the folder of its own and in the crowded folder, alternately; the ratio of their
// times beside the goal.
void Compare(benchmark::State& state, const std::vector<std::string>& action) {
  const Folders& f = TheFolders();
  bench::Alternately(
      state, "alone", [&] { return RunBatch(f.alone.path, action); }, "crowded",
      [&] { return RunBatch(f.crowded.path, action); });
  state.counters["goal"] = 1.3;
}

void BM_FormatCrowdedToAlone(benchmark::State& state) {
  Compare(state, {"--format"});
}
BENCHMARK(BM_FormatCrowdedToAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_InsertHandlersCrowdedToAlone(benchmark::State& state) {
  Compare(state, {"--insert-handlers", "Standard"});
}
BENCHMARK(BM_InsertHandlersCrowdedToAlone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0);

void BM_RenameControlCrowdedToAlone(benchmark::State& state) {
  const Folders& f = TheFolders();
  Compare(state, {"--rename-control", f.form, f.control, f.control + "Renamed"});
}
BENCHMARK(BM_RenameControlCrowdedToAlone)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();
