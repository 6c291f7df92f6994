#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace vb {

// Runtime error numbers the add-in tests for.
namespace err {
inline constexpr int32_t kInvalidProcedureCall = 5;
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kOutOfMemory = 7;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kUserInterrupt = 18;
inline constexpr int32_t kSubOrFunctionNotDefined = 35;
inline constexpr int32_t kFileNotFound = 53;
inline constexpr int32_t kFileAlreadyOpen = 55;
inline constexpr int32_t kBadFileMode = 54;
inline constexpr int32_t kFileAlreadyExists = 58;
inline constexpr int32_t kPathFileAccessError = 75;
inline constexpr int32_t kPathNotFound = 76;
inline constexpr int32_t kObjectNotSet = 91;
inline constexpr int32_t kInvalidUseOfNull = 94;
inline constexpr int32_t kKeyAlreadyAssociated = 457;
inline constexpr int32_t kInvalidPropertyValue = 380;
inline constexpr int32_t kCantLoadOrUnloadObject = 361;
inline constexpr int32_t kInvalidPictureOrObject = 481;
inline constexpr int32_t kProjectProtected = 50289;
inline constexpr int32_t kAutomationError = -2147467259;  // 0x80004005, generic failure
}  // namespace err

// A COM-style class error number such as 0x800443FC, as the signed Long VB shows (-2147204100).
constexpr int32_t ClassError(uint32_t hresult) { return static_cast<int32_t>(hresult); }

// The standard text of a runtime error number ("Subscript out of range" for 9); "" when unknown.
std::string ErrorText(int32_t number);

// A raised VB error: Err.Number, Err.Source and Err.Description.
class VbError : public std::exception {
 public:
  VbError(int32_t number, std::string source, std::string description);
  // A runtime error with its standard text.
  explicit VbError(int32_t number, std::string source = "");

  int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

// Err.Raise.
[[noreturn]] void Raise(int32_t number, const std::string& source = "",
                        const std::string& description = "");

// The error a class reports as its own: source "ZazavUV6.<class>", as every add-in class does.
[[noreturn]] void RaiseClassError(uint32_t hresult, const std::string& className,
                                  const std::string& description);

// A failed file operation's system error (an errno value) as the error it raises: 61 "Disk full"
// for a full disk or quota, 76 "Path not found" for a missing folder, 75 for any other. The text
// is VB's, but where VB's "Path/File access error" would hide what went wrong the system's own
// words stand: "File name too long", "Operation not permitted" (an immutable or append-only
// file), "Read-only file system".
struct FileFailure {
  int32_t number;
  std::string text;
};
FileFailure FileFailureOf(int error);

// Any exception as the VbError it stands for: a VbError as it is, out of memory as 7,
// anything else as a generic automation failure carrying its text.
VbError ToVbError(const std::exception& e);

}  // namespace vb
