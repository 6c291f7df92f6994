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
    double most;  // the largest ratio that meets the goal
  };
  // `baseline` is the benchmark's function name; `what` says what it measures. `own` gives a goal
  // a baseline of its own (goal name to baseline name).
  RatioReporter(std::string baseline, std::string what, std::vector<Goal> goals,
                std::map<std::string, std::string> own = {})
      : baseline_(std::move(baseline)),
        what_(std::move(what)),
        goals_(std::move(goals)),
        own_(std::move(own)) {}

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
      const auto named = own_.find(g.name);
      const std::string* of = named == own_.end() ? nullptr : &named->second;
      const auto b = of ? medians_.find(*of) : base;
      if (b == medians_.end() || b->second <= 0) continue;
      if (const auto m = medians_.find(g.name); m != medians_.end())
        std::printf("  %-36s %5.2fx (goal <= %gx)%s%s\n", g.name.c_str(), m->second / b->second,
                    g.most, of ? " of " : "", of ? of->c_str() : "");
    }
  }

 private:
  std::string baseline_, what_;
  std::vector<Goal> goals_;
  std::map<std::string, std::string> own_;
  std::map<std::string, double> medians_;
};

}  // namespace bench
