// The settings store on the hive files: reads and writes of one setting in a hive of a few
// hundred values, with the file trusted by its time stamp and with the file just written (every
// call compares the file's bytes again).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/registry/registry.h"
#include "runtime/app_settings.h"

namespace {

namespace fs = std::filesystem;

struct Home {
  fs::path dir;
  Home() {
    std::string t = (fs::temp_directory_path() / "zazav-bench-XXXXXX").string();
    if (!mkdtemp(t.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    dir = t;
    setenv("ZAZAV_HOME", dir.c_str(), 1);
  }
  ~Home() { fs::remove_all(dir); }
};

zazav::CAppSettings& Filled(Home&) {
  static zazav::CAppSettings s;
  s.Init("RurivUR", "ZazavUV6");
  for (int f = 0; f < 20; ++f)
    for (int v = 0; v < 15; ++v)
      s.SaveSetting("Settings\\Nerlix\\frm" + std::to_string(f), "Value" + std::to_string(v),
                    vb::Variant("some text " + std::to_string(v)));
  return s;
}

void AgeHive() {
  const fs::path file = reg::HiveFile(reg::HKEY_CURRENT_USER);
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 60;
  times[1] = times[0];
  utimensat(AT_FDCWD, file.c_str(), times, 0);
}

void BM_GetSettingTrusted(benchmark::State& state) {
  Home home;
  auto& s = Filled(home);
  AgeHive();
  for (auto _ : state)
    benchmark::DoNotOptimize(s.GetSetting("Settings\\Nerlix\\frm7", "Value9", vb::Variant("")));
}
BENCHMARK(BM_GetSettingTrusted);

void BM_GetSettingJustWritten(benchmark::State& state) {
  Home home;
  auto& s = Filled(home);
  for (auto _ : state)
    benchmark::DoNotOptimize(s.GetSetting("Settings\\Nerlix\\frm7", "Value9", vb::Variant("")));
}
BENCHMARK(BM_GetSettingJustWritten);

void BM_SaveSetting(benchmark::State& state) {
  Home home;
  auto& s = Filled(home);
  int32_t i = 0;
  for (auto _ : state)
    s.SaveSetting("Settings\\Nerlix\\frm7", "Counter", vb::Variant(++i));
}
BENCHMARK(BM_SaveSetting);

}  // namespace

BENCHMARK_MAIN();
