#pragma once

// The console report of a benchmark program that measures against a baseline: after the usual
// table, each named benchmark's median as a ratio to the baseline's median, beside its goal.
// Run the benchmarks with repetitions, so that medians are reported.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Goal {
    std::string name;
    double most;           // the largest ratio that meets the goal
    std::string baseline;  // its own baseline, when not the report's
  };
  // `baseline` is the benchmark's function name; `what` says what it measures.
  RatioReporter(std::string baseline, std::string what, std::vector<Goal> goals)
      : baseline_(std::move(baseline)), what_(std::move(what)), goals_(std::move(goals)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto base = medians_.find(baseline_);
    if (base == medians_.end() || base->second <= 0) return;
    std::printf("\nRatio to %s (median %.2f ms):\n", what_.c_str(), base->second);
    for (const Goal& g : goals_) {
      const auto own = g.baseline.empty() ? base : medians_.find(g.baseline);
      if (own == medians_.end() || own->second <= 0) continue;
      if (const auto m = medians_.find(g.name); m != medians_.end())
        std::printf("  %-36s %5.2fx (goal <= %gx)%s%s\n", g.name.c_str(), m->second / own->second,
                    g.most, g.baseline.empty() ? "" : " of ", g.baseline.c_str());
    }
  }

 private:
  std::string baseline_, what_;
  std::vector<Goal> goals_;
  std::map<std::string, double> medians_;
};

}  // namespace bench
