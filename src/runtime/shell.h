#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zazav {

// How CShell starts a process: always an argument vector, never a command shell.
struct SpawnRequest {
  std::vector<std::string> argv;  // argv[0] is the program
  std::string workDir;            // "" keeps the add-in's current folder
  bool searchPath = false;        // look argv[0] up on PATH (only for the desktop opener)
  bool wait = false;              // wait for the process and report its exit code
};

struct SpawnResult {
  int error = 0;     // errno of a process that could not be started, else 0
  int exitCode = 0;  // the exit code, when the request waited
};

// The process starter, replaceable by tests so that nothing is opened on the desktop.
class IProcessLauncher {
 public:
  virtual ~IProcessLauncher() = default;
  virtual SpawnResult Spawn(const SpawnRequest& request) = 0;
};

// The launcher in use (posix_spawn by default); SetProcessLauncher returns the one replaced.
IProcessLauncher& ProcessLauncher();
std::shared_ptr<IProcessLauncher> SetProcessLauncher(std::shared_ptr<IProcessLauncher> launcher);

// Splits a parameter text into arguments the way a Windows program splits its command line:
// blanks separate, double quotes group, backslashes escape only quotation marks.
std::vector<std::string> SplitCommandLine(const std::string& parameters);

// Stateless wrapper over the desktop: addresses and new mail go to the person's browser or
// mail program; documents and folders open with the desktop opener (xdg-open); programs start
// directly. Every failure is raised with the class's own numbers.
class CShell {
 public:
  static constexpr uint32_t kErrFileNotFound = 0x80044679;
  static constexpr uint32_t kErrPathNotFound = 0x8004467A;
  static constexpr uint32_t kErrOutOfMemory = 0x8004467C;
  static constexpr uint32_t kErrDllNotFound = 0x8004467D;
  static constexpr uint32_t kErrSharingViolation = 0x8004467E;
  static constexpr uint32_t kErrInvalidAssociation = 0x8004467F;
  static constexpr uint32_t kErrDdeTimeout = 0x80044680;
  static constexpr uint32_t kErrDdeFailed = 0x80044681;
  static constexpr uint32_t kErrDdeBusy = 0x80044682;
  static constexpr uint32_t kErrNoAssociation = 0x80044683;
  static constexpr uint32_t kErrInvalidExe = 0x80044684;
  static constexpr uint32_t kErrCannotCreateProcess = 0x80044685;
  static constexpr uint32_t kErrCannotShowProperties = 0x80044686;
  static constexpr uint32_t kErrComponentFailure = 0x80044687;

  void CreateNewMailMessage(const std::string& recipientAddress,
                            const std::string& ccRecipientAddress = "",
                            const std::string& subject = "", const std::string& body = "");
  void ExploreFolder(const std::string& folderName);
  void LaunchProgram(const std::string& pathFileName, const std::string& parameters = "",
                     bool waitToFinish = false, const std::string& startDirectory = "");
  void OpenDocument(const std::string& pathFileName);
  void OpenFolder(const std::string& folderName);
  void OpenUrl(const std::string& url);
  void ShowProperties(const std::string& pathFileName, int32_t hWndOwner = 0);

  // The folder part of a path, its last separator included ("" when it has none).
  static std::string FolderPart(const std::string& path);
  // The mail address text CreateNewMailMessage hands on.
  static std::string MailAddress(const std::string& recipientAddress,
                                 const std::string& ccRecipientAddress, const std::string& subject,
                                 const std::string& body);
};

}  // namespace zazav
