#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/forms_person.h"

namespace zazav {

// The open and save common dialogs behind one property per setting. Show hands the dialog the
// buffers the system expects and reads the chosen file names back from what the dialog leaves in
// them. Failures raise the class's own errors (source "ZazavUV6.CFileOpenSaveDialog").
class CFileOpenSaveDialog {
 public:
  static constexpr uint32_t kErrInvalidWindowHandle = 0x80044435;
  static constexpr uint32_t kErrComponentFailure = 0x80044436;
  static constexpr int32_t OFN_OVERWRITEPROMPT = 0x2, OFN_ENABLEHOOK = 0x20,
                           OFN_ALLOWMULTISELECT = 0x200, OFN_EXPLORER = 0x80000,
                           OFN_LONGNAMES = 0x200000;
  static constexpr size_t kBufferSize = 1024;

  void Init(const std::string& filter, int16_t defaultFilter, const std::string& initialDir,
            const std::string& fileName, const std::string& dialogTitle, int32_t hWndOwner,
            int32_t flags);

  bool CenterDialog() const { return centerDialog_; }
  void CenterDialog(bool v) { centerDialog_ = v; }
  const std::string& DefaultExt() const { return defaultExt_; }
  void DefaultExt(const std::string& strExt) { defaultExt_ = strExt; }
  int16_t DefaultFilter() const { return defaultFilter_; }
  void DefaultFilter(int16_t v) { defaultFilter_ = v; }
  const std::string& DialogTitle() const { return dialogTitle_; }
  void DialogTitle(const std::string& strTitle) { dialogTitle_ = strTitle; }
  int16_t FileCount() const { return fileCount_; }
  const std::string& FileName() const { return fileName_; }
  void FileName(const std::string& strFileName) { fileName_ = strFileName; }
  const std::string& FileTitle() const { return fileTitle_; }
  void FileTitle(const std::string& strFileTitle) { fileTitle_ = strFileTitle; }
  const std::string& Filter() const { return filter_; }
  void Filter(const std::string& strFilter) { filter_ = strFilter; }
  int32_t Flags() const { return flags_; }
  void Flags(int32_t eFlags) { flags_ = eFlags; }
  int32_t HWndOwner() const { return hWndOwner_; }
  void HWndOwner(int32_t v);
  const std::string& InitialDir() const { return initialDir_; }
  void InitialDir(const std::string& strInitialDir) { initialDir_ = strInitialDir; }
  int16_t MaxFileSize() const { return maxFileSize_; }
  void MaxFileSize(int16_t intMaxFileSize) { maxFileSize_ = intMaxFileSize; }
  const std::string& SelectedPath() const { return selectedPath_; }

  std::string GetNextFileName(int16_t index) const;
  // 0 open, 1 save; True when the user accepted a file.
  bool Show(int32_t dialogType);

  // The filter text the dialog gets: every "|" a NUL, then two NULs.
  static std::string FilterText(const std::string& filter);

 private:
  std::string ReadFileResult(const std::string& buffer);
  static std::string ReadTitleResult(const std::string& buffer);

  bool centerDialog_ = false;
  int32_t flags_ = OFN_LONGNAMES | OFN_EXPLORER;
  int16_t fileCount_ = 0, defaultFilter_ = 1, maxFileSize_ = 1024;
  int32_t hWndOwner_ = 0;
  std::string defaultExt_, dialogTitle_, fileName_, fileTitle_, filter_, initialDir_, selectedPath_;
  std::vector<std::string> names_{""};
  char separator_ = '\\';  // of the folder of the last multiple selection
};

}  // namespace zazav
