/*
 * Shared test machinery: temporary folders removed with their contents, a per-test fresh start,
 * file helpers, and a forked child process waited on with a deadline. HomeEnvironment runs once
 * before any test and records the starting folder variables and code page. FreshStartListener then
 * restores them at every test start, makes the test's home folder (which TestHome needs) and
 * installs a scripted person and the fixed clock. main registers both, and the listener drops the
 * home at each test end. ChildProcess learns that its child has ended when the pipe they share
 * closes.
 */
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/vb/ansi.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"

namespace zazav::test {

namespace fs = std::filesystem;

// mkdtemp rewrites the six X's in place, so templ's buffer then holds the created folder's name.
TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "zazav-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

// Errors go into ec so a destructor never throws; a folder that cannot be removed is left behind.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {
std::unique_ptr<TempDir> gHome;
std::shared_ptr<vb::FixedClock> gWallClock;

// Each test's wall clock is set back to this one moment at its start, so no time a test reads
// depends on when it runs.
const vb::Date kTestMoment = vb::DateTime(2026, 1, 15, 9, 30, 0);

// The variables that choose the per-user folder, as the program was started with them.
const char* const kFolderVariables[] = {"HOME", "XDG_CONFIG_HOME"};
// nullopt marks a variable absent at start, so OnTestStart unsets it rather than setting it empty.
std::map<std::string, std::optional<std::string>> gStartEnvironment;
std::string gStartCodePage;

// Each test starts as if its program ran it alone, whatever the test before it left behind: a
// fresh home (registry hives, work folders), the variables that choose the per-user folder, the
// default code page, a person who answers only what the test scripts, and the fixed wall clock.
class FreshStartListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    for (const auto& [name, value] : gStartEnvironment) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    gHome = std::make_unique<TempDir>();
    setenv("ZAZAV_HOME", gHome->str().c_str(), 1);
    vb::SetCodePage(gStartCodePage);
    vb::SetPerson(std::make_shared<vb::ScriptedPerson>());
    // The same clock object is reset and installed, so a pointer a test took from WallClock()
    // stays the installed clock.
    WallClock()->Set(kTestMoment);
    vb::SetClock(WallClock());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { gHome.reset(); }
};

class HomeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const char* name : kFolderVariables) {
      const char* value = getenv(name);
      gStartEnvironment[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    gStartCodePage = vb::CodePage();
    // Overwrite flag 0 keeps a platform the runner already chose; UseOffscreenScreen later
    // replaces it with flag 1.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  void TearDown() override { gHome.reset(); }
};
}  // namespace

std::shared_ptr<vb::FixedClock> WallClock() {
  // Made on first use, so WallClock works even before the first test starts.
  if (!gWallClock) gWallClock = std::make_shared<vb::FixedClock>(kTestMoment);
  return gWallClock;
}

const fs::path& TestHome() {
  if (!gHome) throw std::runtime_error("test home not set up");
  return gHome->path();
}

fs::path SourceDir() {
  const char* s = getenv("ZAZAV_SOURCE_DIR");
  return s ? fs::path(s) : fs::path(ZAZAV_SOURCE_DIR_DEFAULT);
}

fs::path BuildDir() {
  const char* s = getenv("ZAZAV_BUILD_DIR");
  return s ? fs::path(s) : fs::path(ZAZAV_BUILD_DIR_DEFAULT);
}

void UseOffscreenScreen(int width, int height) {
  // Not in a test's home: the platform reads the file when the application starts, and it must
  // outlive the test that first called this.
  static const TempDir folder;
  const fs::path config = folder.path() / "screen.json";
  WriteFileBytes(config, "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " +
                             std::to_string(width) + ", \"height\": " + std::to_string(height) +
                             ", \"logicalDpi\": 96}]}");
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
}

vb::VbError RaisedError(const std::function<void()>& call) {
  try {
    call();
  } catch (const vb::VbError& e) {
    return e;
  }
  // Number 0 means nothing was raised, so ErrorNumberOf gives 0 when call returns normally;
  // exceptions of other types pass through.
  return vb::VbError(0, "", "nothing raised");
}

int32_t ErrorNumberOf(const std::function<void()>& call) {
  return RaisedError(call).Number();
}

std::string ReadFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& p, const std::string& bytes) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

// Inode plus write time to the nanosecond: a file replaced gets a new inode, a file rewritten a
// new time, so comparing two maps shows either. Keys are paths relative to folder with forward
// slashes.
std::map<std::string, std::string> FileIdentities(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    if (!e.is_regular_file() || ::stat(e.path().c_str(), &st) != 0) continue;
    out[e.path().lexically_relative(folder).generic_string()] =
        "inode " + std::to_string(st.st_ino) + ", written at " + std::to_string(st.st_mtim.tv_sec) +
        "." + std::to_string(st.st_mtim.tv_nsec);
  }
  return out;
}

// The pointers point into words, which must outlive argv and not change; the trailing nullptr ends
// the list as exec calls need.
std::vector<char*> ExecArgv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words)
    argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

std::vector<char*> ExecEnvironment(const std::vector<std::string>& unset,
                                   std::vector<std::string>& set) {
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    // The "NAME=" prefix is compared, so unsetting "HOME" drops "HOME=/x" but keeps "HOMEDIR=/y".
    const bool dropped = std::any_of(unset.begin(), unset.end(), [&](const std::string& name) {
      return entry.substr(0, name.size() + 1) == name + "=";
    });
    if (!dropped) env.push_back(*e);
  }
  for (auto& e : set)
    env.push_back(e.data());
  env.push_back(nullptr);
  return env;
}

ChildProcess::ChildProcess(const std::function<int()>& body) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(ends[0]);
    // 255 is the exit code when body throws.
    int code = 255;
    try {
      code = body();
    } catch (...) {
    }
    // _exit also skips atexit handlers and static destructors, which belong to the parent's state.
    _exit(code);  // no test machinery of the parent runs in the child
  }
  // Only the child holds the write end now, so the read end reaches end of file exactly when the
  // child exits.
  close(ends[1]);
  done_ = ends[0];
}

// A child not yet waited on is killed and reaped, leaving no zombie.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (done_ >= 0) close(done_);
}

int ChildProcess::Wait(std::chrono::steady_clock::time_point deadline) {
  if (pid_ <= 0) return -1;
  // The pipe's write end closes when the child ends: poll waits for that, and no longer than
  // the deadline.
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{done_, POLLIN, 0};
    // A deadline already past gives timeout 0: a single poll that does not block.
    const int n = poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
    if (n > 0) break;
    // A timeout or any error but EINTR kills the child; on EINTR the loop polls again with the
    // time left recomputed.
    if (n == 0 || errno != EINTR) {
      kill(pid_, SIGKILL);
      break;
    }
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  // pid_ -1 makes a second Wait return -1 and keeps the destructor from killing or reaping again.
  pid_ = -1;
  // A child killed at the deadline, or ended by any signal, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zazav::test

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new zazav::test::HomeEnvironment());
  ::testing::UnitTest::GetInstance()->listeners().Append(new zazav::test::FreshStartListener());
  return RUN_ALL_TESTS();
}
