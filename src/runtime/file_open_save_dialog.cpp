/*
 * Wraps the open and save dialogs. The properties hold the settings. Show copies them into a
 * forms::FileRequest, with the name and title as fixed 1024-byte buffers and the filter as
 * NUL-separated text. It then reads the chosen names back from the buffers the dialog fills. A
 * multiple selection is kept as a folder plus names in names_. Show sets fileCount_, selectedPath_
 * and separator_, and GetNextFileName reads them, so it only means something after a Show that
 * returned true.
 */
#include "runtime/file_open_save_dialog.h"

#include "platform/forms/window_placement.h"
#include "platform/vb/error.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
const char* const kClass = "CFileOpenSaveDialog";

// Paths come back with backslashes on Windows and slashes here; both separate folders.
size_t LastSeparator(const std::string& s) {
  return s.find_last_of("\\/");
}
// Gives '/' only when the folder has a slash and no backslash. "C:\dir" and a folder with no
// separator both give '\\'.
char SeparatorOf(const std::string& folder) {
  return folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos ? '/'
                                                                                         : '\\';
}

std::string Padded(const std::string& s) {
  // A name longer than the buffer raises overflow instead of being cut short. A 5-character
  // "a.txt" becomes those 5 bytes followed by 1019 NULs.
  if (s.size() > CFileOpenSaveDialog::kBufferSize) vb::Raise(vb::err::kOverflow, kClass);
  std::string b = s;
  b.resize(CFileOpenSaveDialog::kBufferSize, '\0');
  return b;
}

// What the dialog leaves in a buffer: its answer written over the start of what was there.
std::string Overlay(const std::string& before, const std::string& written) {
  // With a 1024-byte buffer and the 9-byte answer "C:\x.txt" plus a NUL, this gives those 9 bytes
  // followed by bytes 9 to 1023 of the old buffer.
  if (written.size() >= before.size()) return written;
  return written + before.substr(written.size());
}
}  // namespace

void CFileOpenSaveDialog::Init(const std::string& filter, int16_t defaultFilter,
                               const std::string& initialDir, const std::string& fileName,
                               const std::string& dialogTitle, int32_t hWndOwner, int32_t flags) {
  filter_ = filter;
  defaultFilter_ = defaultFilter;
  fileName_ = fileName;
  dialogTitle_ = dialogTitle;
  initialDir_ = initialDir;
  // The handle goes through its checking setter. A positive handle that is not a window raises
  // here, after filter, name, title and folder are already stored and before flags_ is.
  HWndOwner(hWndOwner);
  flags_ = flags;
}

void CFileOpenSaveDialog::HWndOwner(int32_t v) {
  if (v > 0 && !forms::IsWindow(v))
    vb::RaiseClassError(kErrInvalidWindowHandle, kClass, "Invalid window handle");
  hWndOwner_ = v;
}

std::string CFileOpenSaveDialog::FilterText(const std::string& filter) {
  std::string out = filter;
  for (char& c : out)
    if (c == '|') c = '\0';
  // "Text|*.txt" becomes "Text", NUL, "*.txt", NUL, NUL.
  out += std::string(2, '\0');
  return out;
}

std::string CFileOpenSaveDialog::GetNextFileName(int16_t index) const {
  // Index 1 is the first chosen name, because names_[0] holds the folder. A single selection
  // (fileCount_ 1) or an index out of range answers the plain FileName.
  if (index >= 1 && fileCount_ != 1 && index <= fileCount_ &&
      static_cast<size_t>(index) < names_.size())
    return selectedPath_ + separator_ + names_[static_cast<size_t>(index)];
  return fileName_;
}

bool CFileOpenSaveDialog::Show(int32_t dialogType) {
  return ClassMember(kClass, CFileOpenSaveDialog::kErrInvalidWindowHandle,
                     CFileOpenSaveDialog::kErrComponentFailure, [&] {
                       forms::FileRequest r;
                       r.title = dialogTitle_;
                       r.defaultExt = defaultExt_;
                       r.filterIndex = defaultFilter_;
                       // The hook bit is written into flags_ itself, so Flags keeps it after the
                       // call, even if CenterDialog is later turned off.
                       if (centerDialog_) flags_ |= OFN_ENABLEHOOK;  // stays in Flags
                       r.centre = (flags_ & OFN_ENABLEHOOK) != 0;  // either hook centres the dialog
                       r.flags = flags_;
                       r.filter = FilterText(filter_);
                       r.fileBuffer = Padded(fileName_);
                       r.titleBuffer = Padded(fileTitle_);
                       r.initialDir = initialDir_;
                       r.ownerHwnd = hWndOwner_;
                       r.dialogType = dialogType;
                       // Any other dialog type returns false without showing a dialog. The request
                       // is already built, so a name too long for its buffer has raised before
                       // this point.
                       if (dialogType != 0 && dialogType != 1) return false;
                       const auto answer = forms::formsPerson().ChooseFile(r);
                       if (!answer) return false;
                       // The dialog may write less than the whole buffer. The rest of the old
                       // buffer is kept, so the NULs that end the answer come from the answer or
                       // from the padding.
                       const std::string fileBuffer = Overlay(r.fileBuffer, answer->fileBuffer);
                       const std::string titleBuffer = Overlay(r.titleBuffer, answer->titleBuffer);
                       fileName_ = ReadFileResult(fileBuffer);
                       fileTitle_ = ReadTitleResult(titleBuffer);
                       return true;
                     });
}

namespace {
bool BlankBuffer(const std::string& b) {
  return b.find_first_not_of(' ') == std::string::npos;
}
std::string CutAtDoubleNul(const std::string& b) {
  // The search starts at position 1, so a NUL pair at the very start does not cut the buffer down
  // to nothing.
  const size_t p = b.find(std::string(2, '\0'), 1);
  return p == std::string::npos ? b : b.substr(0, p);
}
}  // namespace

std::string CFileOpenSaveDialog::ReadTitleResult(const std::string& buffer) {
  // A buffer of nothing but blanks, or an empty one, gives an empty title.
  if (BlankBuffer(buffer)) return "";
  const std::string b = CutAtDoubleNul(buffer);
  return b.substr(0, b.find('\0'));
}

std::string CFileOpenSaveDialog::ReadFileResult(const std::string& buffer) {
  if (BlankBuffer(buffer)) return "";
  const std::string b = CutAtDoubleNul(buffer);
  // Without multiple selection the text runs up to the first NUL. selectedPath_ changes only when
  // the text holds a separator, otherwise it keeps its earlier value.
  if (!(flags_ & OFN_ALLOWMULTISELECT)) {
    const std::string text = b.substr(0, b.find('\0'));
    fileCount_ = 1;
    const size_t sep = LastSeparator(text);
    if (sep != std::string::npos) selectedPath_ = text.substr(0, sep + 1);
    return text;
  }
  names_.clear();
  size_t start = 0;
  for (;;) {
    const size_t nul = b.find('\0', start);
    names_.push_back(b.substr(start, nul == std::string::npos ? nul : nul - start));
    if (nul == std::string::npos) break;
    start = nul + 1;
  }
  // "C:\dir", NUL, "a.txt", NUL, "b.txt" splits into three names, so fileCount_ is 2 and the
  // result is "C:\dir\a.txt". A single name with no NUL splits into one, so the count is 0 until
  // the line below sets it to 1.
  fileCount_ = static_cast<int16_t>(names_.size() - 1);
  if (fileCount_ > 1) {
    std::string folder = names_[0];
    separator_ = SeparatorOf(folder);
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    selectedPath_ = folder;
    return folder + separator_ + names_[1];
  }
  const std::string& text = names_[0];
  const size_t sep = LastSeparator(text);
  // A separator at position 0 or 1 leaves the folder empty.
  selectedPath_ = (sep != std::string::npos && sep >= 2) ? text.substr(0, sep + 1) : "";
  fileCount_ = 1;
  return text;
}

}  // namespace zazav
