// Code-module analysis and code colouring against a plain scan of the same text.
//
// AllNameProcedures walks a 5,000-line module through the IDE's procedure queries; MakeRTF
// colours a 2,000-line text. Each is compared with LineScan over the same text: one pass that
// splits the text at CR LF and looks at every line, the least any per-line work can cost.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/code_converter.h"
#include "common/procedures.h"
#include "line_scan.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"

namespace {

// A module of `lines` lines: declarations, then procedures of ten lines each with comments,
// literals, a Property Get/Let pair now and then, and control-event names.
std::string MakeModule(int lines) {
  std::string text =
      "Option Explicit\r\n"
      "Private mCount As Long\r\n"
      "Private Const kName As String = \"Module\" ' the name\r\n";
  int n = 3;
  for (int p = 0; n + 10 <= lines; ++p) {
    const std::string id = std::to_string(p);
    if (p % 7 == 3) {
      text +=
          "\r\n"
          "Public Property Get Value" +
          id +
          "() As Long\r\n"
          "    Value" +
          id +
          " = mCount ' current\r\n"
          "End Property\r\n"
          "Public Property Let Value" +
          id +
          "(ByVal v As Long)\r\n"
          "    If v < 0 Then Err.Raise 5\r\n"
          "    mCount = v\r\n"
          "End Property\r\n"
          "' ----\r\n"
          "'\r\n";
    } else {
      text +=
          "\r\n"
          "' Handles item " +
          id +
          "\r\n"
          "Private Sub cmdItem" +
          id +
          "_Click()\r\n"
          "    Dim s As String\r\n"
          "    s = \"Item \" & CStr(" +
          id +
          ") ' label\r\n"
          "    For i = 1 To 10\r\n"
          "        If Len(s) > i Then mCount = mCount + 1\r\n"
          "    Next\r\n"
          "    MsgBox s, vbInformation\r\n"
          "End Sub\r\n";
    }
    n += 10;
  }
  while (n < lines) {
    text += "' tail\r\n";
    ++n;
  }
  return text;
}

struct ErrorService {
  ErrorService() {
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(8, "Error Log.txt", true, false, 2, "Tracing Log.txt");
  }
};
const ErrorService kErrorService;

struct ModuleFixture {
  std::shared_ptr<vbide::VBE> vbe = vbide::VBE::Create();
  std::shared_ptr<vbide::CodeModule> module;
  std::string text;
  explicit ModuleFixture(int lines) : text(MakeModule(lines)) {
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    module = project->VBComponents()->Add(vbide::vbext_ct_StdModule)->CodeModule();
    module->InsertLines(1, text);
    module->ProcOfLine(1);  // the IDE keeps its procedure index; build it before timing
  }
};

void BM_AllNameProcedures5000(benchmark::State& state) {
  static ModuleFixture f(5000);
  for (auto _ : state) {
    vb::Variant table = zazav::mFunctions::AllNameProcedures(f.module, "");
    benchmark::DoNotOptimize(table);
  }
  state.counters["lines"] = f.module->CountOfLines();
}
BENCHMARK(BM_AllNameProcedures5000)->Unit(benchmark::kMicrosecond);

void BM_LineScan5000(benchmark::State& state) {
  static const std::string text = MakeModule(5000);
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(text));
}
BENCHMARK(BM_LineScan5000)->Unit(benchmark::kMicrosecond);

void BM_MakeRTF2000(benchmark::State& state) {
  static const std::string text = MakeModule(2000);
  for (auto _ : state) {
    std::string rtf = zazav::mCodeConverter::MakeRTF(text, 0);
    benchmark::DoNotOptimize(rtf);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MakeRTF2000)->Unit(benchmark::kMicrosecond);

void BM_LineScan2000(benchmark::State& state) {
  static const std::string text = MakeModule(2000);
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LineScan2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
