#pragma once

// Reading a whole file that comes from the user: only a regular file is read, and only up to a
// bound. A pipe, a device or a folder is refused at once (the open does not wait for a writer),
// and so is a file larger than the bound, however large it claims to be or grows while read.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vb {

enum class ReadFileResult {
  kOk,
  kMissing,     // no such file (or a folder on the way is missing)
  kNotRegular,  // a pipe, a device, a folder ...
  kTooLarge,    // more than the bound
  kFailed,      // any other failure: errno tells
};

ReadFileResult ReadRegularFile(const std::filesystem::path& p, size_t maxBytes, std::string& out);
// The same, of the file `name` in a folder held open (a descriptor, O_PATH serves; a plain name
// or a path from there). With `followLink` false a symbolic link at the name is not followed: it
// is no regular file (kNotRegular).
ReadFileResult ReadRegularFileAt(int folder, const std::filesystem::path& name, size_t maxBytes,
                                 std::string& out, bool followLink = true);

// What went wrong, for a message ("it is not a regular file", "it is larger than 64 MB" ...).
std::string ReadFileProblem(ReadFileResult r, size_t maxBytes, int savedErrno);

}  // namespace vb
