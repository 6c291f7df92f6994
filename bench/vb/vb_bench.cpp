#include <benchmark/benchmark.h>

#include "platform/vb/rounding.h"
#include "platform/vb/variant.h"

// Tables of the add-in are 2-D Variant arrays filled row by row; this measures that fill.
static void BM_FillTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    vb::Array t(0, 2, 0, -1);
    for (int r = 0; r < rows; ++r) {
      t.RedimPreserve(r);
      t(0, r) = vb::Variant("name");
      t(1, r) = vb::Variant(int32_t{r});
      t(2, r) = vb::Variant(vb::RoundHalfEven(r * 0.5));
    }
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_FillTable)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
