/*
 * Reads a whole regular file into a string, up to a byte bound, through one descriptor opened
 * relative to a folder; ReadRegularFile is the same call with the current directory as the folder.
 * The type and the size are checked with fstat on that same descriptor, so the check and the read
 * see one file. ReadFileProblem turns a result into message text, using the errno the caller saved
 * for kFailed.
 */
#include "platform/vb/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vb {

ReadFileResult ReadRegularFile(const std::filesystem::path& p, size_t maxBytes, std::string& out) {
  return ReadRegularFileAt(AT_FDCWD, p, maxBytes, out);
}

ReadFileResult ReadRegularFileAt(int folder, const std::filesystem::path& name, size_t maxBytes,
                                 std::string& out, bool followLink) {
  out.clear();
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type check below then
  // refuses it.
  const int fd = ::openat(folder, name.c_str(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadFileResult::kMissing;
    // With O_NOFOLLOW, a symbolic link at the name makes the open fail with ELOOP, which is
    // reported as not regular.
    return !followLink && errno == ELOOP ? ReadFileResult::kNotRegular : ReadFileResult::kFailed;
  }
  // Closes the descriptor but keeps errno from the call that failed, so the caller can pass it to
  // ReadFileProblem. Any result other than kOk leaves out empty.
  auto done = [&](ReadFileResult r) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (r != ReadFileResult::kOk) out.clear();
    return r;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return done(ReadFileResult::kFailed);
  if (!S_ISREG(st.st_mode)) return done(ReadFileResult::kNotRegular);
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
    return done(ReadFileResult::kTooLarge);
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    ssize_t n;
    // The fstat size may be stale. If the file shrank, read returns 0 early and the resize below
    // trims the buffer. If it grew, the extra bytes come in 4096-byte pieces, and the bound is
    // checked before each append.
    if (got == out.size()) {
      // All that fstat promised is in; look for more without growing the buffer first.
      char more[4096];
      n = ::read(fd, more, sizeof more);
      if (n > 0) {
        if (got + static_cast<size_t>(n) > maxBytes) return done(ReadFileResult::kTooLarge);
        out.append(more, static_cast<size_t>(n));
      }
    } else {
      n = ::read(fd, out.data() + got, out.size() - got);
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      return done(ReadFileResult::kFailed);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return done(ReadFileResult::kOk);
}

std::string ReadFileProblem(ReadFileResult r, size_t maxBytes, int savedErrno) {
  switch (r) {
    case ReadFileResult::kOk:
      return {};
    case ReadFileResult::kMissing:
      return "it does not exist";
    case ReadFileResult::kNotRegular:
      return "it is not a regular file";
    case ReadFileResult::kTooLarge:
      // The bound is shown in whole megabytes, rounded down: 64 << 20 shows as "64 MB", and a
      // bound below 1 MB shows as "0 MB".
      return "it is larger than " + std::to_string(maxBytes >> 20) + " MB";
    default:
      return std::strerror(savedErrno);
  }
}

}  // namespace vb
