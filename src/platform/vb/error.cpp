/*
 * Maps VB runtime error numbers to their standard texts and carries raised errors as VbError
 * exceptions. The constructor fills a missing description from ErrorText, or from a generic text
 * when the number is unknown. Raise and RaiseClassError throw VbError, FileFailureOf translates
 * the errno values of file operations, and ToVbError turns any caught exception back into a
 * VbError.
 */
#include "platform/vb/error.h"

#include <cerrno>
#include <new>
#include <utility>

namespace vb {

std::string ErrorText(int32_t number) {
  switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "This array is fixed or temporarily locked";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 18: return "User interrupt occurred";
    case 28: return "Out of stack space";
    case 35: return "Sub or Function not defined";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 92: return "For loop not initialized";
    case 93: return "Invalid pattern string";
    case 94: return "Invalid use of Null";
    case 361: return "Can't load or unload this object";
    case 380: return "Invalid property value";
    case 438: return "Object doesn't support this property or method";
    case 445: return "Object doesn't support this action";
    case 457: return "This key is already associated with an element of this collection";
    case 481: return "Invalid picture";
    case 50289: return "Can't perform operation since the project is protected.";
    case err::kAutomationError: return "Automation error";
    // An empty text makes the VbError constructor fall back to its generic description.
    default: return "";
  }
}

VbError::VbError(int32_t number, std::string source, std::string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
  // Example: VbError(9) gets "Subscript out of range"; a number ErrorText does not know, such as
  // 1000, gets the generic text below.
  if (description_.empty()) description_ = ErrorText(number_);
  if (description_.empty()) description_ = "Application-defined or object-defined error";
}

VbError::VbError(int32_t number, std::string source) : VbError(number, std::move(source), "") {}

void Raise(int32_t number, const std::string& source, const std::string& description) {
  throw VbError(number, source, description);
}

void RaiseClassError(uint32_t hresult, const std::string& className,
                     const std::string& description) {
  // An empty description is filled in by the constructor, as for Raise.
  throw VbError(ClassError(hresult), "ZazavUV6." + className, description);
}

FileFailure FileFailureOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return {61, ErrorText(61)};
    case ENOENT:
    // A part of the path that is not a folder counts as a missing path too, so both raise 76.
    case ENOTDIR:
      return {err::kPathNotFound, ErrorText(err::kPathNotFound)};
    case ENAMETOOLONG:
      return {err::kPathFileAccessError, "File name too long"};
    case EPERM:
      return {err::kPathFileAccessError, "Operation not permitted"};
    case EROFS:
      return {err::kPathFileAccessError, "Read-only file system"};
    default:
      // Each errno not listed, EACCES or EISDIR among them, raises 75 with VB's generic text.
      return {err::kPathFileAccessError, ErrorText(err::kPathFileAccessError)};
  }
}

VbError ToVbError(const std::exception& e) {
  // VbError is tested first, so that a raised error passes through with its own number, source and
  // description.
  if (auto* v = dynamic_cast<const VbError*>(&e)) return *v;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return VbError(err::kOutOfMemory);
  // Any other exception keeps only its what() text, under the generic automation error number.
  return VbError(err::kAutomationError, "", e.what());
}

}  // namespace vb
