// The Property Builder's OK against a plain scan of the module it writes into (line_scan.h).
//
// PropertyOk20000: the property text is generated and written after the declarations of a
// 20,000-line module, with the caret placed, as OK does; the lines are taken out again between
// rounds, untimed. Goal: at most 2 times the line scan of the module, so that no step rescans it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "builders/builder_text.h"
#include "common/components.h"
#include "line_scan.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"
#include "vb_code_gen.h"

namespace {

struct Fixture {
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::CodeModule> module;
  std::string text;

  Fixture() {
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(2, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    zazav::test::VbCodeGen g(20261214);
    text = "Option Explicit\r\n";
    for (int i = 0; i < 100; ++i)
      text += "Private m_Value" + std::to_string(i) + " As Long\r\n";
    int lines = 101;
    while (lines < 20000) {
      const std::string p = g.Procedure(false).text;
      text += "\r\n" + p + "\r\n";
      lines += 2;
      for (char c : p)
        lines += c == '\n';
    }
    text.resize(text.size() - 2);
    vbe = vbide::VBE::Create();
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    vbe->SetActiveVBProject(project);
    auto c = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    c->SetName("Big");
    module = c->CodeModule();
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

void BM_PropertyOk20000(benchmark::State& state) {
  Fixture& f = Big();
  zazav::builders::PropertyInput in;
  in.name = "Visible";
  in.type = "Boolean";
  in.memberVariable = "bVisible";
  in.argument = "b";
  in.head.date = "12/14/2026 3:09:26 PM";
  in.head.author = "ann";
  const int32_t at = f.module->CountOfDeclarationLines() + 1;
  const int32_t lines = f.module->CountOfLines();
  for (auto _ : state) {
    const std::string text = zazav::builders::PropertyText(in).Whole();
    zazav::mGlobals::InsertTextActiveVbComponent(f.vbe, "Big", text, 2, "", 1, 8);
    state.PauseTiming();
    if (f.module->CountOfLines() != lines + 22 ||
        f.module->Lines(at, 1) != "Private bVisible As Boolean")
      state.SkipWithError("the property was not written after the declarations");
    f.module->DeleteLines(at, 22);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PropertyOk20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
