#include <benchmark/benchmark.h>

#include "explorer/subclass.h"
#include "platform/win/windows.h"

namespace {
struct QuietOwner : zazav::iSubclass {
  void After(int32_t&, int32_t, int32_t, int32_t, int32_t) override {}
  void Before(bool&, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&) override {}
};
}  // namespace

// A hooked code window's messages: the four listed ones reach the owner, every other message
// must pass straight through. Argument 0: an unlisted message; 1: a listed one.
static void BM_SubclassedMessage(benchmark::State& state) {
  win::ResetWindows();
  const win::HWND w = win::CreateWindowExA(0, "VbaWindow", "", 0);
  auto owner = std::make_shared<QuietOwner>();
  zazav::cSubclass sc;
  sc.Subclass(w, owner);
  for (int32_t m : {0x101, 0x202, 0x111, 0x210})
    sc.AddMsg(m, 0);
  const int32_t msg = state.range(0) ? 0x210 : 0x0F;
  for (auto _ : state)
    benchmark::DoNotOptimize(win::SendMessageA(w, msg, 0, 0));
}
BENCHMARK(BM_SubclassedMessage)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
