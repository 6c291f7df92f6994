#pragma once

#include <string>

// The file-system helpers of the snippet import and transfer: create, test, copy and delete
// files and folders of the work folder. They follow the message-box convention: a failure is
// shown with its location and line, and the procedure goes on with its next step.
//
// Paths are add-in paths (ANSI, see platform/vb/path.h); "\" or "/" separate folders.
namespace zazav::mVBScript {

// True when the folder exists.
bool ReportFolderStatus(const std::string& folderPath);
// Deletes the folder with everything in it. Only folders inside the work-folder base are
// deleted; symbolic links inside are removed, never followed.
void DeleteAFolder(const std::string& folderPath);
// Deletes a file, or the files matching a pattern such as "<folder>\*.*". Only files inside the
// work-folder base are deleted, and a bare pattern without its folder is refused.
void DeleteAFile(const std::string& filePath);
// Creates every missing folder along the path, the parent before the child (mode 0700).
void CreateFolder(const std::string& folderPath);
// Copies a file, replacing an existing destination.
void CopyFileFolder(const std::string& source, const std::string& destination);

// The per-user base of all work folders: "work" in the one folder that also holds the settings
// (vb::PrivateWorkBase). Created with mode 0700 when missing; raises error 75 when it is not a
// private folder of this user (a symbolic link, another owner, or open to others). An add-in
// path, as are the folders below.
std::string WorkFolderBase();
// This process's private folder inside the base, made once with mkdtemp (mode 0700) and removed
// with its contents when the process ends.
std::string SessionWorkFolder();
// True when the path lies inside the work-folder base (after resolving links and "..").
bool IsInsideWorkBase(const std::string& path);

}  // namespace zazav::mVBScript
