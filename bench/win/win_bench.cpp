#include <benchmark/benchmark.h>

#include "platform/win/gdi.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"

// Every message of a hooked IDE window walks the chain of window procedures; this measures a
// message through `depth` procedures that each pass it on.
static void BM_SendMessageThroughChain(benchmark::State& state) {
  win::ResetWindows();
  const win::HWND w = win::CreateWindowExA(0, "VbaWindow", "", 0);
  std::vector<int32_t> previous(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < previous.size(); ++i) {
    const int32_t proc =
        win::RegisterWndProc([&previous, i](int32_t h, int32_t m, int32_t wp, int32_t lp) {
          return win::CallWindowProcA(previous[i], h, m, wp, lp);
        });
    previous[i] = win::SetWindowLongA(w, win::GWL_WNDPROC, proc);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(win::SendMessageA(w, 0x0F, 0, 0));
}
BENCHMARK(BM_SendMessageThroughChain)->Arg(0)->Arg(1)->Arg(4);

// DoEvents with many pending timers of which one is due: the cost a long loop pays per call.
static void BM_DoEventsWithPendingTimers(benchmark::State& state) {
  auto clock = std::make_shared<win::ManualTimerService>();
  win::SetTimerService(clock);
  for (int i = 0; i < state.range(0); ++i)
    win::SetTimer(0, 0, 1'000'000, nullptr);
  for (auto _ : state)
    win::DoEvents();
  win::SetTimerService(nullptr);
}
BENCHMARK(BM_DoEventsWithPendingTimers)->Arg(4)->Arg(64);

// A 16 x 16 face as a packed DIB, once per toolbar button at start-up.
static void BM_PackFace(benchmark::State& state) {
  const std::vector<uint32_t> pixels(256, 0xFF00FF);
  for (auto _ : state)
    benchmark::DoNotOptimize(win::PackDib(16, 16, 24, pixels));
}
BENCHMARK(BM_PackFace);

BENCHMARK_MAIN();
