#pragma once

// The add-in runs in the IDE host's process, whose heap the host prepares for large projects
// (vb::PrepareHeapForProjects): benchmarks of code that edits modules measure under the same heap.
// BENCH_PLAIN_HEAP=1 keeps the allocator's defaults, under which a module-sized text may be
// mapped and unmapped anew at every round.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/vb/heap.h"

inline void PrepareHeapAsTheHost() {
  if (!std::getenv("BENCH_PLAIN_HEAP")) vb::PrepareHeapForProjects();
}

// BENCHMARK_MAIN with the host's heap prepared first.
#define BENCHMARK_MAIN_ON_HOST_HEAP()                                 \
  int main(int argc, char** argv) {                                   \
    PrepareHeapAsTheHost();                                           \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }                                                                   \
  int main(int, char**)
