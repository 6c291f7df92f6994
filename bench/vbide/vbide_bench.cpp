// Opening a large project: 500 modules of 2,000 lines each, every module's procedure index
// built, against reading the same files' bytes. Also the procedure-by-procedure rewrite of a big
// module that the error-handler engine does (delete a procedure, insert it anew, query).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generated_project.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"

namespace fs = std::filesystem;

namespace {

using bench::kModules;

const fs::path& GeneratedProject() {
  static bench::GeneratedProjectFolder folder("vbide-bench");
  return folder.path;
}

std::vector<fs::path> ProjectFiles() {
  std::vector<fs::path> files{GeneratedProject() / "Generated.vbp"};
  for (int m = 0; m < kModules; ++m)
    files.push_back(GeneratedProject() / ("mGen" + std::to_string(m) + ".bas"));
  return files;
}

// The project's bytes read into memory and kept, as a loader holds them.
std::vector<std::string> ReadAll(const std::vector<fs::path>& files) {
  std::vector<std::string> out;
  out.reserve(files.size());
  for (const auto& f : files)
    out.push_back(vbide::ReadBytes(f));
  return out;
}

size_t Bytes(const std::vector<std::string>& v) {
  size_t n = 0;
  for (const auto& s : v)
    n += s.size();
  return n;
}

// Opens the project and builds every module's procedure index.
std::shared_ptr<vbide::VBE> OpenAndIndex(size_t* procedures = nullptr) {
  auto vbe = vbide::VBE::Create();
  auto p = vbe->OpenProject(GeneratedProject() / "Generated.vbp");
  size_t procs = 0;
  for (const auto& c : *p->VBComponents()) {
    auto m = c->CodeModule();
    benchmark::DoNotOptimize(m->CountOfDeclarationLines());
    procs += m->Index().procs.size();
  }
  if (procedures) *procedures = procs;
  return vbe;
}

// What is kept is released outside the timed part in both (a loaded project stays loaded), and
// the freed memory goes back to the system, so that each timed part starts alike.
void Release() {
  ::malloc_trim(0);
}

long MinorFaults() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

void BM_ReadProjectBytes(benchmark::State& state) {
  auto files = ProjectFiles();
  size_t bytes = 0;
  for (auto _ : state) {
    auto kept = ReadAll(files);
    bytes = Bytes(kept);
    state.PauseTiming();
    kept.clear();
    Release();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ReadProjectBytes)->Unit(benchmark::kMillisecond);

void BM_OpenProjectWithIndexes(benchmark::State& state) {
  GeneratedProject();
  size_t procs = 0;
  for (auto _ : state) {
    auto vbe = OpenAndIndex(&procs);
    state.PauseTiming();
    vbe.reset();
    Release();
    state.ResumeTiming();
  }
  state.counters["procedures"] = static_cast<double>(procs);
}
BENCHMARK(BM_OpenProjectWithIndexes)->Unit(benchmark::kMillisecond);

// Both, alternately, in one run: the ratio of opening to reading.
void BM_OpenToReadRatio(benchmark::State& state) {
  auto files = ProjectFiles();
  double readSeconds = 0, openSeconds = 0;
  long readFaults = 0, openFaults = 0;
  for (auto _ : state) {
    long f0 = MinorFaults();
    auto t0 = std::chrono::steady_clock::now();
    auto kept = ReadAll(files);
    auto t1 = std::chrono::steady_clock::now();
    readFaults += MinorFaults() - f0;
    benchmark::DoNotOptimize(kept.data());
    state.PauseTiming();
    kept.clear();
    Release();
    state.ResumeTiming();
    long f2 = MinorFaults();
    auto t2 = std::chrono::steady_clock::now();
    auto vbe = OpenAndIndex();
    auto t3 = std::chrono::steady_clock::now();
    openFaults += MinorFaults() - f2;
    state.PauseTiming();
    vbe.reset();
    Release();
    state.ResumeTiming();
    readSeconds += std::chrono::duration<double>(t1 - t0).count();
    openSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["read_ms"] = 1000 * readSeconds / static_cast<double>(state.iterations());
  state.counters["open_ms"] = 1000 * openSeconds / static_cast<double>(state.iterations());
  state.counters["ratio"] = openSeconds / readSeconds;
  const double n = static_cast<double>(state.iterations());
  state.counters["read_faults"] = static_cast<double>(readFaults) / n;
  state.counters["open_faults"] = static_cast<double>(openFaults) / n;
}
BENCHMARK(BM_OpenToReadRatio)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The parsing and indexing alone, from bytes already in memory.
void BM_ParseAndIndexFromMemory(benchmark::State& state) {
  auto files = ProjectFiles();
  files.erase(files.begin());  // the project file
  auto bytes = ReadAll(files);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> copies = bytes;
    std::vector<std::unique_ptr<vbide::ComponentFile>> parsed;
    parsed.reserve(copies.size());
    state.ResumeTiming();
    for (auto& b : copies) {
      parsed.push_back(vbide::ComponentFile::Parse(std::move(b), vbide::vbext_ct_StdModule));
      benchmark::DoNotOptimize(parsed.back()->Code().Index().declLines);
    }
    state.PauseTiming();
    parsed.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ParseAndIndexFromMemory)->Unit(benchmark::kMillisecond);

// Rewrites every procedure of one 2,000-line module as the error-handler engine does: take its
// text, delete it, insert it again with a marker line above, and query the next procedure.
void BM_RewriteEveryProcedure(benchmark::State& state) {
  auto vbe = vbide::VBE::Create();
  auto p = vbe->OpenProject(GeneratedProject() / "Generated.vbp");
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    auto m = fresh->VBComponents()->Add(vbide::vbext_ct_StdModule)->CodeModule();
    auto src = p->VBComponents()->Item(1)->CodeModule();
    m->InsertLines(1, src->Lines(1, src->CountOfLines()));
    std::vector<std::pair<std::string, vbide::vbext_ProcKind>> procs;
    for (const auto& proc : m->Index().procs)
      procs.emplace_back(proc.name, proc.kind);
    state.ResumeTiming();
    for (const auto& [name, kind] : procs) {
      int32_t start = m->ProcStartLine(name, kind);
      int32_t count = m->ProcCountLines(name, kind);
      int32_t body = m->ProcBodyLine(name, kind);
      std::string text = m->Lines(body, start + count - body);
      m->DeleteLines(body, start + count - body);
      m->InsertLines(body, "'errMarker: Skip\r\n" + text);
      benchmark::DoNotOptimize(m->ProcOfLine(body + 1));
    }
    state.PauseTiming();
    vbe->VBProjects()->Remove(fresh);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RewriteEveryProcedure)->Unit(benchmark::kMillisecond);

// Lines inserted one by one into the middle of a procedure, each followed by a query: the
// index moves with the edit instead of being rebuilt.
void BM_TypeLinesIntoABigModule(benchmark::State& state) {
  auto vbe = vbide::VBE::Create();
  auto p = vbe->OpenProject(GeneratedProject() / "Generated.vbp");
  auto m = p->VBComponents()->Item(2)->CodeModule();
  int32_t line = m->ProcBodyLine("Proc49", vbide::vbext_pk_Proc) + 2;
  for (auto _ : state) {
    m->InsertLines(line, "    total = total + 1");
    benchmark::DoNotOptimize(m->ProcStartLine("Proc97", vbide::vbext_pk_Proc));
    m->DeleteLines(line, 1);
    benchmark::DoNotOptimize(m->ProcCountLines("Proc97", vbide::vbext_pk_Proc));
  }
}
BENCHMARK(BM_TypeLinesIntoABigModule);

}  // namespace

BENCHMARK_MAIN();
