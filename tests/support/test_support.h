#pragma once

#include <filesystem>
#include <string>

namespace zazav::test {

// A fresh private folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The folder ZAZAV_HOME points at for this test program: fresh for every run of it, so the
// registry hives and work folders of one test never meet another's.
const std::filesystem::path& TestHome();

// The source tree (for fixtures) and the build tree (for screenshots and built data).
std::filesystem::path SourceDir();
std::filesystem::path BuildDir();

// Whole file as bytes, and writing bytes to a file.
std::string ReadFileBytes(const std::filesystem::path& p);
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes);

}  // namespace zazav::test
