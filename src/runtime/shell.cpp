/*
 * Carries out CShell's desktop requests. Mail and web addresses go to vb::person().OpenUrl,
 * documents and folders go to the desktop opener started through the process launcher, and
 * programs start directly from an argument vector that SplitCommandLine builds. Every public
 * member runs its body through Member: an error in the class's range raised for CShell passes as
 * it is, and any other failure becomes kErrComponentFailure. The launcher is one process-wide
 * slot, created on first use as a PosixLauncher and replaceable through SetProcessLauncher.
 * OpenWithDesktop and LaunchProgram reach it only through ProcessLauncher(), so a replaced
 * launcher receives every later start.
 */
#include "runtime/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "platform/vb/text_search.h"
#include "runtime/file.h"
#include "runtime/proc_guard.h"

extern char** environ;

namespace zazav {

namespace {

const char kClass[] = "CShell";

// Raises one of the class's numbers with its fixed text. A number not listed below,
// kErrComponentFailure among them, gets the catch-all text. Because the function never returns,
// callers may place it as the last statement of a switch case with no break.
[[noreturn]] void Fail(uint32_t number) {
  const char* text = "CShell component failure";
  switch (number) {
    case CShell::kErrFileNotFound:
      text = "File not found";
      break;
    case CShell::kErrPathNotFound:
      text = "Path not found";
      break;
    case CShell::kErrOutOfMemory:
      text = "Out of memory";
      break;
    case CShell::kErrDllNotFound:
      text = "DLL not found";
      break;
    case CShell::kErrSharingViolation:
      text = "A sharing violation occurred";
      break;
    case CShell::kErrInvalidAssociation:
      text = "Incomplete or invalid file association";
      break;
    case CShell::kErrDdeTimeout:
      text = "DDE timeout";
      break;
    case CShell::kErrDdeFailed:
      text = "DDE transaction failed";
      break;
    case CShell::kErrDdeBusy:
      text = "DDE busy";
      break;
    case CShell::kErrNoAssociation:
      text = "No association for file extension";
      break;
    case CShell::kErrInvalidExe:
      text = "Invalid EXE file or error in EXE image";
      break;
    case CShell::kErrCannotCreateProcess:
      text = "Cannot create process";
      break;
    case CShell::kErrCannotShowProperties:
      text = "Cannot show properties";
      break;
    default:
      break;
  }
  vb::RaiseClassError(number, kClass, text);
}

template <class F>
void Member(F&& f) {
  // The class's own range runs from kErrFileNotFound to kErrComponentFailure. Any number that Fail
  // raises lies in it, so it reaches the caller unchanged.
  ClassMember(kClass, CShell::kErrFileNotFound, CShell::kErrComponentFailure, f);
}

// Programs started without waiting are collected when they have ended, at the next start and
// when the launcher goes. No thread waits for them: a thread of ours still running when the
// add-in's library is unloaded would crash the IDE.
class PosixLauncher : public IProcessLauncher {
 public:
  ~PosixLauncher() override { Reap(); }

  SpawnResult Spawn(const SpawnRequest& request) override {
    // Reaping at every start keeps running_ from growing with programs that have already ended.
    Reap();
    SpawnResult result;
    // An empty argv would leave no argv[0] to spawn, so it is answered as EINVAL without starting
    // anything.
    if (request.argv.empty()) {
      result.error = EINVAL;
      return result;
    }
    // The pointers point into request.argv's strings, which outlive this call. posix_spawn wants
    // char*, which is why the const_cast is needed. The trailing nullptr ends the vector as exec
    // requires.
    std::vector<char*> argv;
    for (const std::string& a : request.argv)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child changes into workDir before the program runs, so the add-in's own current folder
    // never moves.
    if (!request.workDir.empty())
      posix_spawn_file_actions_addchdir_np(&actions, request.workDir.c_str());
    pid_t pid = 0;
    const int rc = request.searchPath
                       ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                       : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      result.error = rc;
      return result;
    }
    if (!request.wait) {
      std::lock_guard<std::mutex> lock(mutex_);
      running_.push_back(pid);
      return result;
    }
    int status = 0;
    // waitpid interrupted by a signal is simply retried. Any other failure is reported as the
    // errno, with exitCode left at 0.
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) {
        result.error = errno;
        return result;
      }
    }
    // A program killed by a signal reports 128 plus the signal number, as shells do. For example,
    // a program killed by signal 9 reports 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
  }

  // Collects the programs started without waiting that have ended; answers how many still run.
  size_t Reap() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(running_, [](pid_t pid) {
      // WNOHANG makes the call answer at once. A pid is dropped when it has ended (r == pid), or
      // when it is no longer a child to wait for (ECHILD).
      const pid_t r = waitpid(pid, nullptr, WNOHANG);
      return r == pid || (r < 0 && errno == ECHILD);
    });
    return running_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<pid_t> running_;
};

std::shared_ptr<IProcessLauncher>& LauncherSlot() {
  // The static is created on the first call and is shared by every later caller.
  static std::shared_ptr<IProcessLauncher> launcher = std::make_shared<PosixLauncher>();
  return launcher;
}

bool Exists(const std::string& path) {
  return FindFirstEntry(path).has_value();
}

// Hands a document or folder to the desktop opener and turns its answer into our errors.
void OpenWithDesktop(const std::string& target, uint32_t missingError) {
  SpawnRequest request;
  request.argv = {"xdg-open", vb::NativePath(target)};
  request.searchPath = true;
  request.wait = true;
  // The request waits, so the opener's exit code can be turned into one of the class's errors
  // below.
  const SpawnResult r = ProcessLauncher().Spawn(request);
  if (r.error == ENOENT) Fail(CShell::kErrNoAssociation);  // no desktop opener installed
  if (r.error == ENOMEM) Fail(CShell::kErrOutOfMemory);
  if (r.error != 0) Fail(CShell::kErrCannotCreateProcess);
  switch (r.exitCode) {
    case 0:
      return;
    case 2:
      Fail(missingError);
    case 3:
      Fail(CShell::kErrNoAssociation);
    case 4:
      Fail(CShell::kErrInvalidAssociation);
    default:
      Fail(CShell::kErrComponentFailure);
  }
}

}  // namespace

IProcessLauncher& ProcessLauncher() {
  return *LauncherSlot();
}

std::shared_ptr<IProcessLauncher> SetProcessLauncher(std::shared_ptr<IProcessLauncher> launcher) {
  std::shared_ptr<IProcessLauncher> old = LauncherSlot();
  // A null launcher puts a fresh default PosixLauncher back. The returned old launcher lets a test
  // restore the one it replaced.
  LauncherSlot() = launcher ? std::move(launcher) : std::make_shared<PosixLauncher>();
  return old;
}

// Blank or empty text gives no arguments, while an empty quoted pair still gives one empty
// argument: x "" gives {"x", ""}.
std::vector<std::string> SplitCommandLine(const std::string& parameters) {
  std::vector<std::string> args;
  std::string current;
  bool inArg = false;
  bool quoted = false;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const char c = parameters[i];
    // Here n backslashes before a quotation mark give n/2 backslashes. An odd n makes the mark
    // literal, and an even n lets the mark open or close a quoted part. For example, a\\\"b gives
    // a\"b, while a\b keeps its single backslash.
    if (c == '\\') {
      size_t n = 0;
      while (i < parameters.size() && parameters[i] == '\\') {
        ++n;
        ++i;
      }
      if (i < parameters.size() && parameters[i] == '"') {
        current.append(n / 2, '\\');
        if (n % 2 == 1) {
          current += '"';
        } else {
          quoted = !quoted;
        }
      } else {
        current.append(n, '\\');
        // Stepping back one place lets the loop's ++i land on the character after the backslashes,
        // so that character is not skipped.
        --i;
      }
      inArg = true;
    } else if (c == '"') {
      // Two quotation marks inside a quoted part stand for one.
      if (quoted && i + 1 < parameters.size() && parameters[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
      inArg = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArg) args.push_back(current);
      current.clear();
      inArg = false;
    } else {
      current += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(current);
  return args;
}

std::string CShell::FolderPart(const std::string& path) {
  // For example, C:\a\b.exe gives C:\a\, and b.exe gives "".
  const size_t sep = path.find_last_of("\\/");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string CShell::MailAddress(const std::string& recipientAddress,
                                const std::string& ccRecipientAddress, const std::string& subject,
                                const std::string& body) {
  // Empty parts are left out, and the first part present opens with "?". For example, recipient
  // a@b with subject Hi gives mailto:a@b?subject=Hi. The values are appended as given.
  std::string address = "mailto:" + recipientAddress;
  bool first = true;
  auto field = [&](const char* name, const std::string& value) {
    if (value.empty()) return;
    address += first ? "?" : "&";
    address += name;
    address += value;
    first = false;
  };
  field("subject=", subject);
  field("cc=", ccRecipientAddress);
  field("body=", body);
  return address;
}

void CShell::CreateNewMailMessage(const std::string& recipientAddress,
                                  const std::string& ccRecipientAddress, const std::string& subject,
                                  const std::string& body) {
  Member([&] {
    vb::person().OpenUrl(MailAddress(recipientAddress, ccRecipientAddress, subject, body));
  });
}

void CShell::OpenUrl(const std::string& url) {
  Member([&] {
    // Only web and mail addresses are opened: a file or program address could run code.
    static constexpr std::string_view kOpened[] = {"mailto:", "http://", "https://"};
    const std::string_view address(url);
    if (std::none_of(std::begin(kOpened), std::end(kOpened), [&](std::string_view scheme) {
          return vb::SameTextAscii(address.substr(0, scheme.size()), scheme);
        }))
      Fail(kErrNoAssociation);
    vb::person().OpenUrl(url);
  });
}

void CShell::ExploreFolder(const std::string& folderName) {
  Member([&] {
    if (!Exists(folderName)) Fail(kErrPathNotFound);
    OpenWithDesktop(folderName, kErrPathNotFound);
  });
}

void CShell::OpenFolder(const std::string& folderName) {
  Member([&] {
    if (!Exists(folderName)) Fail(kErrPathNotFound);
    OpenWithDesktop(folderName, kErrPathNotFound);
  });
}

void CShell::OpenDocument(const std::string& pathFileName) {
  Member([&] {
    if (!Exists(pathFileName)) Fail(kErrFileNotFound);
    OpenWithDesktop(pathFileName, kErrFileNotFound);
  });
}

void CShell::LaunchProgram(const std::string& pathFileName, const std::string& parameters,
                           bool waitToFinish, const std::string& startDirectory) {
  Member([&] {
    // A missing program is reported before anything is spawned.
    if (!Exists(pathFileName)) Fail(kErrFileNotFound);
    SpawnRequest request;
    // The program is named absolutely: the working folder changes before it starts.
    request.argv.push_back(std::filesystem::absolute(vb::NativePath(pathFileName)).string());
    for (std::string& a : SplitCommandLine(parameters))
      request.argv.push_back(std::move(a));
    request.wait = waitToFinish;
    // When waiting, the program runs in startDirectory, or in the add-in's folder when that is
    // empty. Its exit code is not looked at, and only a failed start raises an error.
    if (waitToFinish) {
      if (!startDirectory.empty()) request.workDir = vb::NativePath(startDirectory);
      const SpawnResult r = ProcessLauncher().Spawn(request);
      if (r.error != 0) Fail(kErrCannotCreateProcess);
      return;
    }
    // Without waiting, startDirectory is not used: the program runs in its own folder. For
    // example, tools\run.exe with -a "b c" starts as {absolute path, "-a", "b c"} in tools\.
    if (!FolderPart(pathFileName).empty())
      request.workDir = vb::NativePath(FolderPart(pathFileName));
    const SpawnResult r = ProcessLauncher().Spawn(request);
    switch (r.error) {
      case 0:
        return;
      case ENOENT:
        Fail(kErrFileNotFound);
      case ENOMEM:
        Fail(kErrOutOfMemory);
      case EACCES:
      case ENOEXEC:
        Fail(kErrInvalidExe);
      default:
        Fail(kErrCannotCreateProcess);
    }
  });
}

void CShell::ShowProperties(const std::string& pathFileName, int32_t /*hWndOwner*/) {
  Member([&] {
    // A missing file reports kErrFileNotFound. An existing one always ends with
    // kErrCannotShowProperties.
    if (!Exists(pathFileName)) Fail(kErrFileNotFound);
    // The desktop here has no property sheet to show.
    Fail(kErrCannotShowProperties);
  });
}

}  // namespace zazav
