#include "common/system_helpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/vb/atomic_write.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"
#include "platform/vb/read_file.h"
#include "platform/vbide/vbide.h"
#include "platform/win/system.h"
#include "runtime/file_open_save_dialog.h"
#include "runtime/file_system.h"
#include "runtime/proc_guard.h"

namespace zazav::mFunctions {

namespace {

std::string GetTempFolderGuarded() {
  ProcGuard proc("mFunctions", "GetTempFolder");
  std::string stamp;
  std::string result;
  if (!proc.Step(10, [&] { stamp = TempFolderStamp(vb::Now().serial); })) return result;
  proc.Step(20, [&] { result = mVBScript::SessionWorkFolder() + "/TempVB6/" + stamp; });
  return result;
}

}  // namespace

std::string GetFile(const std::string& path) {
  ProcGuard proc("mFunctions", "GetFile");
  // Every failure here means "no text": a missing or unreadable file is no error to report. The
  // bounded reader refuses a pipe or a device at once instead of waiting for a writer.
  return LeaveQuietly(std::string(), [&] {
    std::string bytes;
    if (vb::ReadRegularFile(vb::NativePath(path), kMaxGetFileBytes, bytes) !=
        vb::ReadFileResult::kOk)
      return std::string();
    return bytes;
  });
}

void PutFile(const std::string& path, const std::string& text) {
  ProcGuard proc("mFunctions", "PutFile");
  // The whole file is replaced at once: a failure leaves the old one whole.
  proc.Step(20, [&] { vb::WriteFileAtomically(vb::NativePath(path), text); });
}

std::string GetComputerName() {
  ProcGuard proc("mFunctions", "GetComputerName");
  std::string result;
  proc.Step(10, [&] { result = win::ComputerName(); });
  return result;
}

std::string GetUserName() {
  ProcGuard proc("mFunctions", "GetUserName");
  std::string result;
  proc.Step(10, [&] { result = win::UserName(); });
  return result;
}

bool OPENFILENAME(const std::string& filter, std::string& fileName,
                  const forms::Control* /*ownerButton*/) {
  ProcGuard proc("mFunctions", "OPENFILENAME");
  bool chosen = false;
  CFileOpenSaveDialog dialog;
  // The owner button never asks for centring: the dialog opens where the system places it.
  if (!proc.Step(20, [&] { dialog.CenterDialog(false); })) return chosen;
  if (!proc.Step(30, [&] { dialog.Init(filter, 3, "", "", "", 0, 0x81004); })) return chosen;
  if (!proc.Step(40, [&] { dialog.MaxFileSize(255); })) return chosen;
  proc.Step(50, [&] {
    if (dialog.Show(0)) {
      fileName = dialog.GetNextFileName(1);
      chosen = true;
    }
  });
  return chosen;
}

bool SaveFileName(const std::string& filter, std::string& fileName,
                  const forms::Control* /*ownerButton*/) {
  ProcGuard proc("mFunctions", "SaveFileName");
  bool chosen = false;
  CFileOpenSaveDialog dialog;
  if (!proc.Step(20, [&] { dialog.CenterDialog(false); })) return chosen;
  if (!proc.Step(30, [&] {
        dialog.DialogTitle("Create Database");
        dialog.Filter(filter);
        dialog.FileName(fileName);
        dialog.Flags(0x82806);
        dialog.MaxFileSize(255);
      }))
    return chosen;
  proc.Step(40, [&] {
    if (dialog.Show(1)) {
      fileName = dialog.FileName();
      chosen = true;
    }
  });
  return chosen;
}

std::string TempFolderStamp(double dateSerial) {
  const vb::DateParts p = vb::SplitDate(vb::Date{dateSerial});
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", p.year, p.month, p.day);
  return std::string(date) + "_" + std::to_string(p.hour) + std::to_string(p.minute) +
         std::to_string(p.second);
}

std::string GetTempFolder() {
  std::string result = GetTempFolderGuarded();
  if (result.empty())
    vb::Raise(vb::err::kPathFileAccessError, "mFunctions",
              "Path/File access error: no work folder");
  return result;
}

std::string MakeWorkFolder() {
  const std::string name = vb::NativePath(GetTempFolder());
  // The level above (".../TempVB6") is made here too, as privately as the folder itself.
  const std::string parent = name.substr(0, name.find_last_of('/'));
  if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
    vb::Raise(vb::err::kPathFileAccessError, "mFunctions",
              "Path/File access error: cannot create " + vb::AnsiPath(parent));
  std::string templ = name + "_XXXXXX";
  if (!mkdtemp(templ.data()))
    vb::Raise(vb::err::kPathFileAccessError, "mFunctions",
              "Path/File access error: cannot create a work folder in " + vb::AnsiPath(parent));
  return vb::AnsiPath(templ);
}

void ShortFileName(const std::shared_ptr<vbide::VBProject>& project, std::string& name,
                   std::string& fileName) {
  ProcGuard proc("mFunctions", "ShortFileName");
  // A failure leaves quietly with what the outputs hold at that moment.
  LeaveQuietly([&] {
    name.clear();
    fileName.clear();
    name = vbide::Need(project).Name();
    fileName = project->FileName();
    if (!fileName.empty()) {
      const size_t sep = fileName.find_last_of("\\/");
      name += "[" + (sep == std::string::npos ? fileName : fileName.substr(sep + 1)) + "]";
    }
  });
}

}  // namespace zazav::mFunctions
