#pragma once

// A private folder for a benchmark's generated files (never a guessable shared path), removed
// when the object goes. Keep it in a function-local static: its destructor then runs at exit,
// after every benchmark, while its path is still alive. With ZAZAV_BENCH_KEEP set, the folder is
// kept (and named on stderr) for a profiler to run on.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

struct PrivateFolder {
  std::filesystem::path path;
  explicit PrivateFolder(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path = pattern;
  }
  ~PrivateFolder() {
    if (std::getenv("ZAZAV_BENCH_KEEP")) {
      std::fprintf(stderr, "kept %s\n", path.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
};

}  // namespace bench
