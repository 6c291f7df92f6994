// The two caret commands against a plain scan of the module they write into (line_scan.h).
//
// TemplateAtCaret20000 and MarkerAtCaret20000: one insertion per round through the add-in
// object, the caret on the next of 1,000 random lines of a 20,000-line module; the module is
// put back untimed after every 1,000 insertions. Goal: each insertion under one line scan.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "big_module.h"
#include "common/caret_insertions.h"
#include "errhandler/caret_lines.h"
#include "line_scan.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"
#include "shell/connect.h"

namespace {

// Shared state of both caret benchmarks: a 20,000-line module named Big with its code pane shown,
// 1,000 fixed caret lines, and an add-in Connect bound to the VBE. Big() keeps one instance for
// the whole run.
struct Fixture {
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::CodeModule> module;
  std::unique_ptr<zazav::Connect> connect;
  std::string text;
  std::vector<int32_t> carets;

  Fixture() {
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(2, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    // The two caret hooks are set here, before any benchmark calls the add-in commands below.
    zazav::CaretInsertions().TemplateLine = &zazav::caretlines::TemplateLine;
    zazav::CaretInsertions().MarkerLine = &zazav::caretlines::MarkerLine;
    text = BigModuleText();
    vbe = vbide::VBE::Create();
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    vbe->SetActiveVBProject(project);
    auto c = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    c->SetName("Big");
    module = c->CodeModule();
    module->InsertLines(1, text);
    module->CodePane()->Show();
    // The fixed seed gives the same 1,000 caret lines on every run, each drawn from 1 to the line
    // count of the fresh module.
    std::mt19937 random(15);
    std::uniform_int_distribution<int32_t> line(1, module->CountOfLines());
    for (int i = 0; i < 1000; ++i)
      carets.push_back(line(random));
    connect = std::make_unique<zazav::Connect>();
    connect->VBInstance = vbe;
  }

  // Puts the module back to its generated text, so each round of 1,000 insertions starts from the
  // same lines.
  void Restore() {
    module->DeleteLines(1, module->CountOfLines());
    module->InsertLines(1, text);
  }
};

Fixture& Big() {
  static Fixture f;
  return f;
}

void BM_LineScan20000(benchmark::State& state) {
  const std::string& text = Big().text;
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(text));
}
BENCHMARK(BM_LineScan20000)->Unit(benchmark::kMicrosecond);

// Each round puts the caret at column 5 of the next caret line and runs `insert`. After the
// 1,000th the carets wrap and the module is restored untimed, so at most 1,000 insertions pile up
// in it.
template <class Insert>
void Insertions(benchmark::State& state, Insert insert) {
  Fixture& f = Big();
  // The other caret benchmark may have left its insertions in the shared module.
  f.Restore();
  auto pane = f.module->CodePane();
  const int32_t before = f.module->CountOfLines();
  size_t next = 0;
  for (auto _ : state) {
    const int32_t line = f.carets[next];
    pane->SetSelection(line, 5, line, 5);
    insert(f);
    if (++next == f.carets.size()) {
      state.PauseTiming();
      next = 0;
      f.Restore();
      state.ResumeTiming();
    }
  }
  // Only checked when rounds ran since the last restore (next > 0); right after a restore an
  // unchanged count says nothing.
  if (f.module->CountOfLines() == before && next > 0) state.SkipWithError("nothing was inserted");
}

void BM_TemplateAtCaret20000(benchmark::State& state) {
  Insertions(state, [](Fixture& f) {
    vb::Array lines(0, 4);
    lines(0) = std::string("If Condition Then");
    lines(1) = std::string("");
    lines(2) = std::string("Else");
    lines(3) = std::string("");
    lines(4) = std::string("End If");
    f.connect->InsertTextInComponent(vb::Variant(std::move(lines)), 4, 0, 9);
  });
}
BENCHMARK(BM_TemplateAtCaret20000)->Unit(benchmark::kMicrosecond);

void BM_MarkerAtCaret20000(benchmark::State& state) {
  Insertions(state, [](Fixture& f) {
    std::string name = "Standard";
    f.connect->InsertErrStrInComponent(name);
  });
}
BENCHMARK(BM_MarkerAtCaret20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
