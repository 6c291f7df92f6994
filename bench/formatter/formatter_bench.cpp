// The code formatter against a plain scan of the same code (line_scan.h), on a generated project
// of 500 modules of 2,000 lines, rules and wrapping on. Times are the thread's CPU time.
//
// TextPipelineRatio: FormatTextComponent over the text of every module; goal at most 5 times
//   the line scan of the same bytes. TextCoreRatio: the same through the text core alone.
// ProjectRunRatio: a whole project run through the IDE stand-in (read, format and write back
//   every module, progress window and all); goal at most 10 times the line scan.
// RunPhases: where a run's time goes: reading the lines, formatting, and the IDE's InsertLines
//   and DeleteLines.
// The generated code is indented at random, so that every module is rewritten.
//
// The heap is prepared as the IDE host prepares it (vb::PrepareHeapForProjects); BENCH_PLAIN_HEAP=1
// leaves glibc's defaults, under which every block over 128 KB is mapped afresh and each first
// touch of a fresh page is a fault.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/connection_mdb.h"
#include "common/scope_list.h"
#include "formatter/format_text.h"
#include "line_scan.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/heap.h"
#include "platform/vb/person.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"

namespace fs = std::filesystem;

namespace {

constexpr int kModules = 500;
constexpr int kLines = 2000;

// One module of kLines lines as people leave code before it is formatted: declarations, then
// procedures with nested blocks, comments, strings and dates, single-line Ifs with colons,
// labels and line numbers, continued headers and long statements, indented at random.
std::string ModuleText(int m) {
  std::mt19937 rng(static_cast<uint32_t>(m) * 2654435761u + 1);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  auto ind = [&](int depth) {
    return std::string(static_cast<size_t>(pick(3) == 0 ? pick(9) : depth * 4), ' ');
  };
  std::vector<std::string> lines = {
      "Option Explicit",
      "",
      "Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
      "Private Const MODULE_NAME As String = \"mGen" + std::to_string(m) + "\"",
  };
  for (int k = 0; k < 8; ++k)
    lines.push_back("Private mValue" + std::to_string(k) + " As Long");
  lines.push_back("");
  for (int p = 0; static_cast<int>(lines.size()) < kLines; ++p) {
    const std::string name = "Proc" + std::to_string(p);
    lines.push_back("' " + name + ": adds up the values: \"quoted\" and 'not code'");
    if (p % 3 == 0) {
      lines.push_back("Public Function " + name + "(ByVal A As Long, _");
      lines.push_back("                ByVal B As Long) As Long");
    } else {
      lines.push_back("Private Sub " + name + "(ByVal A As Long)");
    }
    lines.push_back(ind(1) + "Dim i As Long, total As Long, s As String, d As Date");
    lines.push_back(ind(1) + "On Error GoTo ErrHandler");
    lines.push_back(ind(1) + "d = #1/1/2000 10:00:00 AM#: s = \"a: b\"");
    lines.push_back(ind(1) + "For i = 1 To A");
    lines.push_back(ind(2) + "If i Mod 2 = 0 Then");
    lines.push_back(ind(3) + "total = total + mValue" + std::to_string(p % 8) + " * i ' even");
    lines.push_back(ind(2) + "ElseIf i Mod 3 = 0 Then");
    lines.push_back(ind(3) + "Select Case total");
    lines.push_back(ind(4) + "Case 0: total = 1");
    lines.push_back(ind(4) + "Case 1 To 10");
    lines.push_back(ind(5) + "total = total * 2");
    lines.push_back(ind(4) + "Case Else");
    lines.push_back(ind(5) + "s = s & \"x\"");
    lines.push_back(ind(3) + "End Select");
    lines.push_back(ind(2) + "Else");
    lines.push_back(ind(3) + "If total > 100 Then total = 0: Debug.Print \"reset: \" & i");
    lines.push_back(ind(2) + "End If");
    lines.push_back(ind(1) + "Next i");
    lines.push_back(ind(1) + "s = \"" + name + ": \" & CStr(total) & \" of \" & CStr(A) & " +
                    "\" at \" & Format$(d, \"hh:nn:ss\") & \" in \" & MODULE_NAME & \" (\" & " +
                    "CStr(GetTickCount()) & \")\"");
    lines.push_back(ind(1) + "With Screen");
    lines.push_back(ind(2) + ".MousePointer = vbDefault");
    lines.push_back(ind(1) + "End With");
    lines.push_back("10  Debug.Print s");
    lines.push_back(ind(1) + (p % 3 == 0 ? "Exit Function" : "Exit Sub"));
    lines.push_back("ErrHandler:");
    lines.push_back(ind(1) + "Err.Raise Err.Number, MODULE_NAME & \"." + name +
                    "\", Err.Description");
    lines.push_back(p % 3 == 0 ? "End Function" : "End Sub");
    if (pick(2)) lines.push_back("");
  }
  lines.resize(kLines);
  std::string t = "Attribute VB_Name = \"mGen" + std::to_string(m) + "\"\r\n";
  for (const auto& l : lines)
    t += l + "\r\n";
  return t;
}

// The generated project in a private folder, removed at exit.
struct GeneratedFolder {
  fs::path path;
  GeneratedFolder() {
    std::string pattern = (fs::temp_directory_path() / "formatter-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path = pattern;
    std::string vbp = "Type=Exe\r\n";
    for (int m = 0; m < kModules; ++m) {
      const std::string name = "mGen" + std::to_string(m);
      vbide::WriteBytes(path / (name + ".bas"), ModuleText(m));
      vbp += "Module=" + name + "; " + name + ".bas\r\n";
    }
    vbp += "Name=\"Generated\"\r\n";
    vbide::WriteBytes(path / "Generated.vbp", vbp);
  }
  ~GeneratedFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& GeneratedProject() {
  static GeneratedFolder folder;
  return folder.path;
}

// The add-in's services as the run finds them: the error service (nobody answers: a failure
// ends the benchmark), the rules of the delivered personal database, the options.
class QuietPerson : public vb::Person {
 public:
  int MsgBox(const std::string& prompt, int, const std::string&) override {
    std::fprintf(stderr, "formatter_bench: %s\n", prompt.c_str());
    std::exit(1);
  }
  int MsgBoxUtf8(const std::string& prompt, int buttons, const std::string& title) override {
    return MsgBox(prompt, buttons, title);
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    std::exit(1);
  }
  void OpenUrl(const std::string&) override {}
  void OpenHelp(const std::string&) override {}
};

struct Services {
  Services() {
    if (!getenv("BENCH_PLAIN_HEAP")) vb::PrepareHeapForProjects();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vb::SetPerson(std::make_shared<QuietPerson>());
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    auto item = std::make_shared<zazav::cConnectionMDB>();
    item->NameConnect(zazav::cConnectionMDB::kPersonal);
    item->FileName(PERSONAL_MDB);
    if (!item->OpenConnection()) std::exit(1);
    zazav::gConnectionMDBs->Add(item, zazav::cConnectionMDB::kPersonal);
    zazav::fmt::Options o = zazav::mFormatText::DialogDefaults();
    o.CompactWrapped = false;  // wrapping at 90 characters
    zazav::mFormatText::SetOptions(o);
    zazav::mFormatText::Init_mRecord_FormatText();
    forms::EnsureApp();  // the IDE's window system is up before any run
  }
};
const Services& TheServices() {
  static Services s;
  return s;
}

// Every module's code as the run reads it: the lines after the declarations.
std::vector<std::string> ReadBlocks() {
  auto vbe = vbide::VBE::Create();
  auto p = vbe->OpenProject(GeneratedProject() / "Generated.vbp");
  std::vector<std::string> out;
  for (const auto& c : *p->VBComponents()) {
    auto m = c->CodeModule();
    const int32_t d = m->CountOfDeclarationLines(), n = m->CountOfLines();
    out.push_back(m->Lines(d + 1, n - d));
  }
  return out;
}
const std::vector<std::string>& Blocks() {
  static const std::vector<std::string> blocks = ReadBlocks();
  return blocks;
}

long MinorFaults() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

size_t ScanAll(const std::vector<std::string>& texts) {
  size_t n = 0;
  for (const auto& t : texts)
    n += LineScanOf(t);
  return n;
}

// The thread's own CPU time: the machine is shared, and time spent waiting for a core is no cost
// of the code measured.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};

void BM_TextPipelineRatio(benchmark::State& state) {
  TheServices();
  const std::vector<std::string>& blocks = Blocks();
  double scan = 0, format = 0;
  size_t bytes = 0;
  for (const auto& b : blocks)
    bytes += b.size();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ScanAll(blocks));
    const auto t1 = Clock::now();
    size_t out = 0;
    for (const auto& b : blocks)
      out += zazav::mFormatText::FormatTextComponent(b).size();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(out);
    scan += std::chrono::duration<double>(t1 - t0).count();
    format += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["scan_ms"] = 1000 * scan / n;
  state.counters["format_ms"] = 1000 * format / n;
  state.counters["ratio"] = format / scan;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_TextPipelineRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The text core alone, without the guard, the registry read and the rule lookups of each block.
void BM_TextCoreRatio(benchmark::State& state) {
  TheServices();
  const std::vector<std::string>& blocks = Blocks();
  const zazav::fmt::Context ctx = zazav::fmt::Context::Make(
      zazav::mFormatText::Options(), zazav::mFormatText::mRecord_FormatText(), 4);
  double scan = 0, format = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ScanAll(blocks));
    const auto t1 = Clock::now();
    size_t out = 0;
    for (const auto& b : blocks) {
      zazav::fmt::MarkerState marker;
      out += zazav::fmt::FormatTextComponent(ctx, marker, b).text.size();
    }
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(out);
    scan += std::chrono::duration<double>(t1 - t0).count();
    format += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["scan_ms"] = 1000 * scan / static_cast<double>(state.iterations());
  state.counters["format_ms"] = 1000 * format / static_cast<double>(state.iterations());
  state.counters["ratio"] = format / scan;
}
BENCHMARK(BM_TextCoreRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Diagnostic: a digest (FNV-1a) of the text core's output over the generated project, so that two
// builds of the formatter can be shown to write the same bytes.
void BM_TextCoreDigest(benchmark::State& state) {
  TheServices();
  const std::vector<std::string>& blocks = Blocks();
  const zazav::fmt::Context ctx = zazav::fmt::Context::Make(
      zazav::mFormatText::Options(), zazav::mFormatText::mRecord_FormatText(), 4);
  uint64_t digest = 14695981039346656037ull;
  double in = 0, out = 0;
  for (auto _ : state) {
    digest = 14695981039346656037ull;
    in = out = 0;
    for (const auto& b : blocks) {
      zazav::fmt::MarkerState marker;
      const zazav::fmt::Result r = zazav::fmt::FormatTextComponent(ctx, marker, b);
      in += static_cast<double>(b.size());
      out += static_cast<double>(r.text.size());
      for (const char c : r.text)
        digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      digest = (digest ^ static_cast<uint64_t>(r.outcome)) * 1099511628211ull;
    }
  }
  state.SetLabel(std::to_string(digest));
  state.counters["out_per_in"] = out / in;
}
BENCHMARK(BM_TextCoreDigest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProjectRunRatio(benchmark::State& state) {
  TheServices();
  double scan = 0, run = 0;
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto vbe = vbide::VBE::Create();
    auto p = vbe->OpenProject(GeneratedProject() / "Generated.vbp");
    std::vector<std::string> texts;
    for (const auto& c : *p->VBComponents()) {
      auto m = c->CodeModule();
      texts.push_back(m->Lines(1, m->CountOfLines()));
      m->ProcOfLine(1);  // the IDE keeps its procedure index; build it before timing
    }
    const std::string before = texts.front();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ScanAll(texts));
    const auto t1 = Clock::now();
    state.PauseTiming();
    texts.clear();  // the run holds only what the IDE holds
    texts.shrink_to_fit();
    state.ResumeTiming();
    const auto t1r = Clock::now();
    const long f0 = MinorFaults();
    zazav::mFormatText::RunFormatText(p->VBComponents(),
                                      std::string(zazav::kScopeProject) + " [Generated]");
    const auto t2 = Clock::now();
    faults += MinorFaults() - f0;
    state.PauseTiming();
    auto m = p->VBComponents()->Item(1)->CodeModule();
    if (m->Lines(1, m->CountOfLines()) == before) {
      std::fprintf(stderr, "formatter_bench: the run changed nothing\n");
      std::exit(1);
    }
    scan += std::chrono::duration<double>(t1 - t0).count();
    run += std::chrono::duration<double>(t2 - t1r).count();
    texts.clear();
    vbe.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["scan_ms"] = 1000 * scan / n;
  state.counters["run_ms"] = 1000 * run / n;
  state.counters["run_faults"] = static_cast<double>(faults) / n;
  state.counters["ratio"] = run / scan;
}
BENCHMARK(BM_ProjectRunRatio)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(getenv("RUNS") ? atoi(getenv("RUNS")) : 5);

void BM_RunPhases(benchmark::State& state) {
  TheServices();
  for (auto _ : state) {
    state.PauseTiming();
    auto vbe = vbide::VBE::Create();
    auto p = vbe->OpenProject(GeneratedProject() / "Generated.vbp");
    for (const auto& c : *p->VBComponents())
      c->CodeModule()->ProcOfLine(1);
    state.ResumeTiming();
    double tl = 0, tf = 0, ti = 0, td = 0;  // reading, formatting, inserting, deleting
    for (const auto& c : *p->VBComponents()) {
      auto m = c->CodeModule();
      auto t0 = Clock::now();
      const int32_t d = m->CountOfDeclarationLines(), n = m->CountOfLines();
      std::string text = m->Lines(d + 1, n - d);
      auto t1 = Clock::now();
      std::string f = zazav::mFormatText::FormatTextComponent(text);
      auto t2 = Clock::now();
      m->InsertLines(d + 1, f);
      auto t3 = Clock::now();
      int32_t lines = 0;
      for (char ch : f)
        lines += ch == '\n';
      m->DeleteLines(d + 1 + lines, n - d);
      auto t4 = Clock::now();
      tl += std::chrono::duration<double>(t1 - t0).count();
      tf += std::chrono::duration<double>(t2 - t1).count();
      ti += std::chrono::duration<double>(t3 - t2).count();
      td += std::chrono::duration<double>(t4 - t3).count();
    }
    state.counters["lines_ms"] = 1000 * tl;
    state.counters["format_ms"] = 1000 * tf;
    state.counters["insert_ms"] = 1000 * ti;
    state.counters["delete_ms"] = 1000 * td;
    state.PauseTiming();
    vbe.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RunPhases)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
