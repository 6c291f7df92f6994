// Opening the generated project of 500 modules of 2,000 lines in the host (the project opened
// and its grouped project window built, as File/Open Project does) against loading the same
// project in the IDE stand-in alone. Goal: at most 1.5 times. And the project window's share of
// each of the host's turns over that project.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "generated_project.h"
#include "host/host_window.h"
#include "host/project_window.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vbide/vbide.h"

namespace fs = std::filesystem;

namespace {

const fs::path& ProjectFile() {
  static bench::GeneratedProjectFolder folder("host-bench");
  static const fs::path file = folder.path / "Generated.vbp";
  return file;
}

// The IDE stand-in alone: the object model over the project's files.
std::shared_ptr<vbide::VBE> LoadInIde() {
  auto vbe = vbide::VBE::Create();
  benchmark::DoNotOptimize(vbe->OpenProject(ProjectFile()).get());
  return vbe;
}

// The host: its window is up (as when the person picks File/Open Project); the project opens and
// the project window fills with its rows, grouped and sorted.
void OpenInHost(host::HostWindow& window) {
  std::string error;
  if (!window.OpenProject(ProjectFile(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  benchmark::DoNotOptimize(window.ProjectTree()->topLevelItemCount());
}

void BM_LoadInIde(benchmark::State& state) {
  ProjectFile();
  for (auto _ : state) {
    auto vbe = LoadInIde();
    state.PauseTiming();
    vbe.reset();
    ::malloc_trim(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadInIde)->Unit(benchmark::kMillisecond);

void BM_OpenInHost(benchmark::State& state) {
  ProjectFile();
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<host::HostWindow>(vbide::VBE::Create());
    state.ResumeTiming();
    OpenInHost(*window);
    state.PauseTiming();
    window.reset();
    ::malloc_trim(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenInHost)->Unit(benchmark::kMillisecond);

// Both, alternately, in one run: the ratio of the host's opening to the stand-in's loading.
void BM_HostToIdeRatio(benchmark::State& state) {
  ProjectFile();
  double ide = 0, host = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<host::HostWindow>(vbide::VBE::Create());
    ::malloc_trim(0);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    auto vbe = LoadInIde();
    const auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    vbe.reset();
    ::malloc_trim(0);
    state.ResumeTiming();
    const auto t2 = std::chrono::steady_clock::now();
    OpenInHost(*window);
    const auto t3 = std::chrono::steady_clock::now();
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
    ide += std::chrono::duration<double>(t1 - t0).count();
    host += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ide_ms"] = 1000 * ide / n;
  state.counters["host_ms"] = 1000 * host / n;
  state.counters["ratio"] = host / ide;
}
BENCHMARK(BM_HostToIdeRatio)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One turn of the host over the open project: every row of the project window made to show the
// component's file and saved state as they are now (the host does this every 100 ms). Goal: at
// most 1% of a turn (1 ms) for the 500 modules.
void BM_ProjectWindowTurn(benchmark::State& state) {
  host::HostWindow window(vbide::VBE::Create());
  OpenInHost(window);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state)
    window.ProjectTree()->RefreshRows();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  state.counters["share_of_turn"] = seconds / static_cast<double>(state.iterations()) / 0.1;
}
BENCHMARK(BM_ProjectWindowTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  forms::EnsureApp();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
