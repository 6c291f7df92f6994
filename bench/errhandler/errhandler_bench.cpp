// The error-handler engine against a plain scan of the same code (line_scan.h).
//
// InsertRemove20000: every procedure of a generated 20,000-line module gets the "Standard"
// scheme (numbered, label, header and footer) and has it taken out again; goal at most 4 times
// the line scan of the module.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "errhandler/handler_text.h"
#include "line_scan.h"
#include "vb_code_gen.h"

namespace {

using namespace zazav::mInsertErrorHandlerCode;

struct ModuleFixture {
  std::vector<zazav::test::VbCodeGen::Proc> procedures;
  std::string module;
  int lines = 0;

  explicit ModuleFixture(int target) {
    zazav::test::VbCodeGen g(20240601);
    module = "Option Explicit\r\n";
    lines = 1;
    while (lines < target) {
      procedures.push_back(g.Procedure(false));
      const std::string& text = procedures.back().text;
      module += "\r\n" + text + "\r\n";
      lines += 2;
      for (char c : text)
        lines += c == '\n';
    }
  }
};

const ModuleFixture& Module20000() {
  static const ModuleFixture f(20000);
  return f;
}

PreparedScheme Standard() {
  PreparedScheme s;
  s.record.NameError = "Standard";
  s.record.InsertLine = true;
  s.record.BaseNumber = 10;
  s.record.Step = 10;
  s.record.ChangeError = true;
  s.record.LabelNameError = "ErrHandler";
  s.header = "On Error GoTo ErrHandler";
  s.footer =
      "ExitProc:\r\n"
      "    Exit {MemberType}\r\n"
      "\r\n"
      "ErrHandler:\r\n"
      "    MsgBox \"Error \" & Err.Number & \" (\" & Err.Description & \")\" & vbCrLf & _\r\n"
      "        \"in {ComponentName}.{MemberName} at line \" & Erl, vbExclamation, "
      "\"{ProjectName}\"\r\n"
      "    Resume ExitProc";
  return s;
}

void BM_InsertRemove20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  const PreparedScheme scheme = Standard();
  zazav::mFunctions::PlaceholderValues values{"Project1", "Module1", "",         "",        "",
                                              "PC1",      "ann",     "1/2/2024", "10:20:30"};
  size_t changed = 0;
  for (auto _ : state) {
    for (const auto& p : f.procedures) {
      values.memberName = p.name;
      Rewrite r = WorkTextComponentMember(p.text, &scheme, values);
      auto back = RemoveErrorHandlerScheme(r.text ? *r.text : p.text, "ErrHandler");
      changed += back.has_value();
      benchmark::DoNotOptimize(back);
    }
  }
  state.counters["lines"] = f.lines;
  state.counters["procedures"] = static_cast<double>(f.procedures.size());
  benchmark::DoNotOptimize(changed);
}
BENCHMARK(BM_InsertRemove20000)->Unit(benchmark::kMicrosecond);

void BM_CleanOnly20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  for (auto _ : state)
    for (const auto& p : f.procedures)
      benchmark::DoNotOptimize(RemoveErrorHandlerScheme(p.text, ""));
}
BENCHMARK(BM_CleanOnly20000)->Unit(benchmark::kMicrosecond);

void BM_InsertOnly20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  const PreparedScheme scheme = Standard();
  zazav::mFunctions::PlaceholderValues values{"Project1", "Module1", "",         "",        "",
                                              "PC1",      "ann",     "1/2/2024", "10:20:30"};
  for (auto _ : state)
    for (const auto& p : f.procedures) {
      values.memberName = p.name;
      benchmark::DoNotOptimize(WorkTextComponentMember(p.text, &scheme, values));
    }
}
BENCHMARK(BM_InsertOnly20000)->Unit(benchmark::kMicrosecond);

void BM_LineScan20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(f.module));
  state.counters["lines"] = f.lines;
}
BENCHMARK(BM_LineScan20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
