// The explorer's model of a large project against a plain scan of the same code (line_scan.h).
//
// A generated project of 500 modules of 2,000 lines each, open in the IDE stand-in with its
// procedure index built (the IDE keeps it):
//   ProjectTree: the full build, which reads the procedure index and never the text again;
//     goal at most 0.5 times the line scan of the project's code;
//   Reconciliations: ConformityAllProject, ConformityComponent and ConformityActiveComponent
//     on the unchanged project, as a project refresh runs them; goal at most 0.5 times the scan.
//   CodeRefresh: one code refresh of the explorer window; goal at most 1 time the scan.
// The ratios come from runs that alternate with the scan in one process (*ToScanRatio).

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "explorer/project_explorer_core.h"
#include "explorer/ud_project_explorer.h"
#include "line_scan.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbide.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "vb_code_gen.h"

namespace {

constexpr int kModules = 500;
constexpr int kLines = 2000;

int LinesOf(const std::string& text) {
  int n = 1;
  for (char c : text)
    n += c == '\n';
  return n;
}

// One module of exactly kLines lines: declarations, then generated procedures of every kind
// (comments, continued lines, blocks, labels, one-line procedures), the last one padded.
std::string ModuleText(zazav::test::VbCodeGen& g) {
  std::string text = "Option Explicit\r\n\r\nPrivate mCount As Long";
  int lines = 3;
  for (;;) {
    zazav::test::VbCodeGen::Proc p = g.Procedure(false);
    const int more = LinesOf(p.text) + 1;
    if (lines + more > kLines) break;
    text += "\r\n\r\n" + p.text;
    lines += more;
  }
  for (; lines < kLines; ++lines)
    text += "\r\n' ----";
  return text;
}

struct Project {
  std::shared_ptr<vbide::VBE> vbe = vbide::VBE::Create();
  std::vector<std::string> texts;
  size_t procedures = 0;

  Project() {
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(8, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    zazav::test::VbCodeGen g(20260101);
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    project->SetName("Generated");
    for (int m = 0; m < kModules; ++m) {
      texts.push_back(ModuleText(g));
      auto c = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
      c->SetName("mGen" + std::to_string(m));
      auto module = c->CodeModule();
      module->InsertLines(1, texts.back());
      procedures += module->Index().procs.size();  // the IDE's index, built before timing
      if (m == kModules / 2) vbe->SetSelectedVBComponent(c);
    }
    vbe->SetActiveVBProject(project);
  }
};

Project& Generated() {
  static Project p;
  return p;
}

size_t ScanAll(const std::vector<std::string>& texts) {
  size_t n = 0;
  for (const auto& t : texts)
    n += LineScanOf(t);
  return n;
}

// The model is dropped when the window hides, not in the build. The allocator merges the
// freed blocks at its next large request; that request is made here, so that the merging of
// the dropped model is not counted as the next build's.
void ReleaseModel(zazav::udProjectExplorerCore& explorer) {
  explorer.ReleaseModel();
  void* large = ::malloc(64 * 1024);
  benchmark::DoNotOptimize(large);
  ::free(large);
}

void Reconcile(zazav::udProjectExplorerCore& explorer) {
  benchmark::DoNotOptimize(explorer.ConformityAllProject());
  benchmark::DoNotOptimize(explorer.ConformityComponent());
  benchmark::DoNotOptimize(explorer.ConformityActiveComponent());
}

void BM_LineScanProject(benchmark::State& state) {
  const Project& p = Generated();
  for (auto _ : state)
    benchmark::DoNotOptimize(ScanAll(p.texts));
  state.counters["lines"] = static_cast<double>(kModules) * kLines;
}
BENCHMARK(BM_LineScanProject)->Unit(benchmark::kMillisecond);

void BM_ProjectTree(benchmark::State& state) {
  Project& p = Generated();
  zazav::udProjectExplorerCore explorer;
  explorer.VBInstance(p.vbe);
  for (auto _ : state) {
    explorer.ProjectTree();
    state.PauseTiming();
    ReleaseModel(explorer);
    state.ResumeTiming();
  }
  state.counters["procedures"] = static_cast<double>(p.procedures);
}
BENCHMARK(BM_ProjectTree)->Unit(benchmark::kMillisecond);

void BM_Reconciliations(benchmark::State& state) {
  Project& p = Generated();
  zazav::udProjectExplorerCore explorer;
  explorer.VBInstance(p.vbe);
  explorer.ProjectTree();
  for (auto _ : state)
    Reconcile(explorer);
}
BENCHMARK(BM_Reconciliations)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The work and the scan alternately in one run: the ratio of their times, by the thread's CPU
// time (the machine is shared: time spent waiting for a core counts for neither) and by the
// clock. `after` runs untimed.
template <class Work, class After>
void Ratio(benchmark::State& state, Work&& work, After&& after) {
  const Project& p = Generated();
  double scanCpu = 0, workCpu = 0, scanWall = 0, workWall = 0;
  for (auto _ : state) {
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuSeconds();
    benchmark::DoNotOptimize(ScanAll(p.texts));
    const auto w1 = std::chrono::steady_clock::now();
    const double c1 = ThreadCpuSeconds();
    work();
    const auto w2 = std::chrono::steady_clock::now();
    const double c2 = ThreadCpuSeconds();
    after();
    scanCpu += c1 - c0;
    workCpu += c2 - c1;
    scanWall += std::chrono::duration<double>(w1 - w0).count();
    workWall += std::chrono::duration<double>(w2 - w1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["scan_ms"] = 1000 * scanCpu / n;
  state.counters["work_ms"] = 1000 * workCpu / n;
  state.counters["ratio"] = workCpu / scanCpu;
  state.counters["wall_ratio"] = workWall / scanWall;
}

void BM_BuildToScanRatio(benchmark::State& state) {
  zazav::udProjectExplorerCore explorer;
  explorer.VBInstance(Generated().vbe);
  Ratio(
      state, [&] { explorer.ProjectTree(); }, [&] { explorer.ReleaseModel(); });
}
BENCHMARK(BM_BuildToScanRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReconciliationsToScanRatio(benchmark::State& state) {
  zazav::udProjectExplorerCore explorer;
  explorer.VBInstance(Generated().vbe);
  explorer.ProjectTree();
  Ratio(
      state, [&] { Reconcile(explorer); }, [] {});
}
BENCHMARK(BM_ReconciliationsToScanRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One code refresh of the explorer window (the Tree handler's code branch): the active
// component read again, the whole outline of about 20,000 rows loaded again, and the procedure
// at the caret selected; goal at most 1 time the line scan of the project's code.
zazav::udProjectExplorer& Window() {
  static zazav::udProjectExplorer* window = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    forms::EnsureApp();
    Project& p = Generated();
    // AutoPosition is read at each refresh; the user's settings answer it.
    zazav::gAppSettings = std::make_shared<zazav::CAppSettings>();
    zazav::gAppSettings->Init("RurivUR", "ZazavUV6");
    auto* w = new zazav::udProjectExplorer();
    w->UserDocument_Initialize();  // the three filters as the settings have them
    w->VBInstance(p.vbe);
    auto selected = p.vbe->SelectedVBComponent();
    auto pane = selected->CodeModule()->CodePane();
    pane->SetSelection(kLines / 2, 1, kLines / 2, 1);
    p.vbe->SetActiveCodePane(pane);
    w->ProjectTree();
    w->LoadTree();
    return w;
  }();
  return *window;
}

void BM_CodeRefresh(benchmark::State& state) {
  zazav::udProjectExplorer& w = Window();
  for (auto _ : state)
    w.cTreeVBA_Tree(2, 1);
  state.counters["rows"] = static_cast<double>(w.fgTree.Rows());
}
BENCHMARK(BM_CodeRefresh)->Unit(benchmark::kMillisecond);

void BM_CodeRefreshToScanRatio(benchmark::State& state) {
  zazav::udProjectExplorer& w = Window();
  Ratio(
      state, [&] { w.cTreeVBA_Tree(2, 1); }, [] {});
  state.counters["rows"] = static_cast<double>(w.fgTree.Rows());
}
BENCHMARK(BM_CodeRefreshToScanRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
