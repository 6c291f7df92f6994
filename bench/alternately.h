#pragma once

// Two measures taken alternately, so that a busy machine weighs on each alike: each iteration's
// time is their sum, and the counters give each one's mean (<name>_ms) and the ratio of the
// second to the first.

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// first and second answer the seconds they took.
template <class First, class Second>
void Alternately(benchmark::State& state, const std::string& firstName, First first,
                 const std::string& secondName, Second second) {
  double firstSeconds = 0, secondSeconds = 0;
  for (auto _ : state) {
    const double a = first();
    const double b = second();
    firstSeconds += a;
    secondSeconds += b;
    state.SetIterationTime(a + b);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[firstName + "_ms"] = 1000 * firstSeconds / n;
  state.counters[secondName + "_ms"] = 1000 * secondSeconds / n;
  state.counters["ratio"] = secondSeconds / firstSeconds;
}

}  // namespace bench
