#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zazav {

// What a directory search reports for the first entry that matches a path or a wildcard
// pattern ("*" and "?" in the last part), as the system's find-first-file call does.
struct FoundEntry {
  std::string name;
  int32_t attributes = 0;  // Windows attribute bits (read-only 0x1, hidden 0x2, folder 0x10 ...)
};
std::optional<FoundEntry> FindFirstEntry(const std::string& path);

// The Windows attribute bits for what lies at `path`: 0x10 for a folder, 0x20 for a file,
// plus 0x1 when the owner cannot write it and 0x2 for a dot name. nullopt when nothing is there.
std::optional<int32_t> EntryAttributes(const std::string& path);

// Text without the blanks at either end, as VB's Trim.
std::string TrimBlanks(const std::string& text);

// Paths are add-in paths (ANSI, see platform/vb/path.h).

// One file, named by its full path: path parts, existence, attributes, size, whole-file text,
// copy, move, delete and comparison. Every failure is raised with the class's own numbers.
class CFile {
 public:
  static constexpr uint32_t kErrNotInitialized = 0x8004440D;
  static constexpr uint32_t kErrInvalidFileName = 0x8004440E;
  static constexpr uint32_t kErrFileNotFound = 0x8004440F;
  static constexpr uint32_t kErrCopyFailed = 0x80044410;
  static constexpr uint32_t kErrMoveFailed = 0x80044411;
  static constexpr uint32_t kErrDeleteFailed = 0x80044412;
  static constexpr uint32_t kErrComponentFailure = 0x80044413;
  // The largest file Contents reads; a larger one fails as the component.
  static constexpr size_t kMaxContentsBytes = size_t{256} << 20;

  void Init(const std::string& pathFileName);

  int32_t Attributes() const;
  std::string Contents() const;
  void Contents(const std::string& text);
  std::string FileName() const;
  std::string FileExt() const;
  std::string FilePath() const;
  const std::string& PathFileName() const { return path_; }
  void PathFileName(const std::string& pathFileName) { Init(pathFileName); }
  bool ReadOnly() const;
  std::string ShortFileName() const;
  int32_t Size() const;

  void Copy(const std::string& newFileName) const;
  void Delete() const;
  bool Exists() const;
  bool IdenticalWith(const std::string& referenceFileName) const;
  void Move(const std::string& newFileName) const;

 private:
  void CheckInitialized() const;
  void CheckExists() const;
  std::string NamePart() const;

  std::string path_;
};

}  // namespace zazav
