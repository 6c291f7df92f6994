#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace vbide {
class VBProject;
}
namespace forms {
class Control;
}

// Plain contact with files and the system: whole files as text, the computer and user names of
// the template placeholders, the work folder of the snippet transfer, and a project's display
// name in the explorer.
namespace zazav::mFunctions {

// The largest file GetFile reads.
inline constexpr size_t kMaxGetFileBytes = size_t{256} << 20;
// The whole file as text, one character per byte; "" when the file is missing, empty or
// unreadable (nothing is shown). Only a regular file of at most kMaxGetFileBytes is read: a pipe
// or a device answers "" at once.
std::string GetFile(const std::string& path);
// The file holds exactly the text's bytes afterwards (a longer old content does not survive).
void PutFile(const std::string& path, const std::string& text);
// The computer's and the user's names; "" when the system cannot give them.
std::string GetComputerName();
std::string GetUserName();
// The open dialog for one file that must exist: True when a file was chosen, and then fileName
// holds its full path; a cancelled dialog leaves fileName as it was. ownerButton is the button
// that opened the dialog; the dialog opens where the system places it.
bool OPENFILENAME(const std::string& filter, std::string& fileName,
                  const forms::Control* ownerButton);
// The save dialog "Create Database", proposing fileName: True when a name was chosen, and then
// fileName holds it.
bool SaveFileName(const std::string& filter, std::string& fileName,
                  const forms::Control* ownerButton);
// A fresh work folder name inside this process's private work folder: ".../TempVB6/" and the
// date and time as YYYYMMDD_HMS (hour, minute and second without leading zeros). The folder is
// not created here. Never answers an empty text: it raises error 75 instead.
std::string GetTempFolder();
// A new, empty work folder for one transfer, made now with mode 0700: GetTempFolder's name
// followed by "_" and six random characters (mkdtemp), so two transfers never share a folder,
// not even within one second. Raises error 75 when it cannot be made.
std::string MakeWorkFolder();
// The work folder's name for a given moment (the date and time parts of an OLE date serial).
std::string TempFolderStamp(double dateSerial);
// The project's display name, Name[File.vbp] (the bare name for a project never saved), and
// its file path. Failures leave the outputs as they stood.
void ShortFileName(const std::shared_ptr<vbide::VBProject>& project, std::string& name,
                   std::string& fileName);

}  // namespace zazav::mFunctions
