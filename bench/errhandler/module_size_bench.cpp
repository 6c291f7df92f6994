// The insertion's project run through the IDE stand-in over one module of many small procedures,
// as the Insert dialog starts it, against the line scan of the same module (line_scan.h), at
// 10,000, 40,000 and 160,000 procedures. A run must cost time in proportion to the module's size:
// the ratio stays the same from one size to the next. Goal: at most 500 times the line scan at
// every size (the procedures are four lines each, so the run's work per procedure, its progress
// window included, weighs much against the scan). It would catch an edit that moves every later
// procedure of the module, or a look-up that reads them all.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "line_scan.h"
#include "platform/vbide/vbide.h"
#include "ratio_reporter.h"
#include "run_services.h"

namespace {

// Option Explicit, then `procedures` small Subs and Functions, a blank line between them.
std::string ModuleOf(int procedures) {
  std::string text = "Option Explicit\r\nPrivate mCount As Long\r\n";
  for (int i = 0; i < procedures; ++i) {
    const std::string n = std::to_string(i);
    if (i % 3 == 2)
      text += "\r\nPublic Function F" + n + "(ByVal x As Long) As Long\r\n    F" + n +
              " = x + mCount\r\nEnd Function\r\n";
    else
      text += "\r\nPrivate Sub P" + n + "()\r\n    mCount = mCount + " + n + "\r\nEnd Sub\r\n";
  }
  return text;
}

struct ModuleProject {
  std::shared_ptr<vbide::VBE> vbe = vbide::VBE::Create();
  std::shared_ptr<vbide::VBProject> project;
  std::shared_ptr<vbide::CodeModule> module;
  std::string text;

  explicit ModuleProject(int procedures) : text(ModuleOf(procedures)) {
    project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    project->SetName("Bench");
    module = project->VBComponents()->Add(vbide::vbext_ct_StdModule)->CodeModule();
  }
  // The module back to its text, its procedure index built, as the IDE keeps it.
  void Restore() {
    if (module->CountOfLines() > 0) module->DeleteLines(1, module->CountOfLines());
    module->InsertLines(1, text);
    module->ProcOfLine(1);
  }
};

ModuleProject& Project(int procedures) {
  static ModuleProject small(10000), middle(40000), large(160000);
  return procedures == 10000 ? small : procedures == 40000 ? middle : large;
}

void BM_LineScan(benchmark::State& state, int procedures) {
  const ModuleProject& p = Project(procedures);
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(p.text));
}

void BM_ProjectInsert(benchmark::State& state, int procedures) {
  ModuleProject& p = Project(procedures);
  TimeProjectInsert(state, p);
  // Every procedure was rewritten: the module grew.
  state.counters["lines"] = p.module->CountOfLines();
  if (p.module->CountOfLines() <= 4 * procedures) state.SkipWithError("nothing was inserted");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::vector<bench::RatioReporter::Goal> goals;
  std::map<std::string, std::string> scans;  // each run's own baseline
  for (const int procedures : {10000, 40000, 160000}) {
    const std::string scan = "BM_LineScan/" + std::to_string(procedures);
    const std::string run = "BM_ProjectInsert/" + std::to_string(procedures);
    benchmark::RegisterBenchmark(scan.c_str(), BM_LineScan, procedures)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly();
    // One run a repetition: a run rewrites the whole module.
    benchmark::RegisterBenchmark(run.c_str(), BM_ProjectInsert, procedures)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly();
    goals.push_back({run, 500});
    scans[run] = scan;
  }
  bench::RatioReporter reporter("BM_LineScan/10000", "the line scan of each module",
                                std::move(goals), std::move(scans));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
