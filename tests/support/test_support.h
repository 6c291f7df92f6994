#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/error.h"

namespace vb {
class FixedClock;
}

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

// The folder ZAZAV_HOME points at for the running test: fresh for every test, whether its
// program runs it alone or with the others, so the registry hives and work folders of one test
// never meet another's. It is removed when the test ends.
const std::filesystem::path& TestHome();

// The wall clock (vb::Now) of every test, installed as the person seam is: at the start of each
// test it stands at 2026-01-15 09:30:00, and it moves only when the test sets it. A test that
// installs a clock of its own puts this one back when it ends.
std::shared_ptr<vb::FixedClock> WallClock();

// The source tree (for fixtures) and the build tree (for screenshots and built data).
std::filesystem::path SourceDir();
std::filesystem::path BuildDir();

// The screen of this test program's offscreen platform: one screen of width x height pixels at
// 0,0. Call it before the program's first widget, in SetUpTestSuite; the platform reads it when
// the application starts.
void UseOffscreenScreen(int width, int height);

// The VB error the call raises, with its number, source and description; number 0 when it
// raises none. Any other exception passes through.
vb::VbError RaisedError(const std::function<void()>& call);
// The number of the VB error the call raises; 0 when it raises none.
int32_t ErrorNumberOf(const std::function<void()>& call);

// Whole file as bytes, and writing bytes to a file.
std::string ReadFileBytes(const std::filesystem::path& p);
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes);

// Each file below a folder, by its relative path, with its inode and its modification time: a
// file written over and put back has its bytes again, not these.
std::map<std::string, std::string> FileIdentities(const std::filesystem::path& folder);

// What an exec call takes, pointing into the strings given (which must outlive them): the words
// of a command line (the program first), and this process's environment without the variables
// named in `unset` and with those of `set` ("NAME=VALUE") added; each ended by a null.
std::vector<char*> ExecArgv(std::vector<std::string>& words);
std::vector<char*> ExecEnvironment(const std::vector<std::string>& unset,
                                   std::vector<std::string>& set);

// A child process (fork) running one body, for calls that could hang or that need a second
// process: the test bounds the wait instead of hanging with the call. The child ends with the
// body's answer (255 when the body throws) and never returns into the test.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int()>& body);
  // A child still running is killed.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // The child's exit code; -1 when it has not ended by the deadline (it is killed then) or was
  // ended by a signal.
  int Wait(std::chrono::steady_clock::time_point deadline);

 private:
  pid_t pid_ = -1;
  int done_ = -1;  // read end of a pipe whose write end only the child holds
};

}  // namespace zazav::test
