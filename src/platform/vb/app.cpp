#include "platform/vb/app.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>

#include "platform/vb/path.h"

namespace vb {

namespace {

std::mutex gMutex;
std::string gOverride;

// The file this function was loaded from: the add-in library, or the program it is linked into.
std::string LoadedFrom() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LoadedFrom), &info) == 0 || !info.dli_fname) return "";
  char* real = realpath(info.dli_fname, nullptr);
  if (!real) return info.dli_fname;
  std::string path(real);
  free(real);
  return path;
}

}  // namespace

std::string App::Title() {
  return "ZazavUV6";
}

std::string App::Path() {
  {
    std::lock_guard lock(gMutex);
    if (!gOverride.empty()) return gOverride;
  }
  // The file system names the folder in its own bytes; the add-in holds paths as ANSI text.
  std::string file = LoadedFrom();
  if (file.empty()) return AnsiPath(std::filesystem::current_path().string());
  return AnsiPath(std::filesystem::path(file).parent_path().string());
}

void App::SetPath(const std::string& folder) {
  std::lock_guard lock(gMutex);
  gOverride = folder;
  while (gOverride.size() > 1 && (gOverride.back() == '/' || gOverride.back() == '\\'))
    gOverride.pop_back();
}

int32_t App::Major() {
  return 1;
}
int32_t App::Minor() {
  return 0;
}
int32_t App::Revision() {
  return 9;
}

}  // namespace vb
