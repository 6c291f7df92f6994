// The one bounded reader: a file up to the bound is read whole, a byte more is refused, whether
// its size is known before the read or shows only while it is read.

#include "platform/vb/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using zazav::test::TempDir;
using zazav::test::WriteFileBytes;

// Bytes of every value, so that a short or shifted read shows.
std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return s;
}

TEST(ReadRegularFile, AFileUpToTheBoundIsReadAndOneByteMoreIsRefused) {
  const struct {
    size_t size;
    size_t bound;
    ReadFileResult expected;
  } cases[] = {
      {0, 0, ReadFileResult::kOk},
      {1, 0, ReadFileResult::kTooLarge},
      {99, 100, ReadFileResult::kOk},
      {100, 100, ReadFileResult::kOk},
      {101, 100, ReadFileResult::kTooLarge},
      {8192, 8192, ReadFileResult::kOk},
      {8193, 8192, ReadFileResult::kTooLarge},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, bound " + std::to_string(c.bound));
    const fs::path file = dir.path() / ("f" + std::to_string(c.size));
    const std::string bytes = Bytes(c.size);
    WriteFileBytes(file, bytes);
    std::string out = "left over";
    EXPECT_EQ(ReadRegularFile(file, c.bound, out), c.expected);
    const std::string expected = c.expected == ReadFileResult::kOk ? bytes : "";
    EXPECT_EQ(out.size(), expected.size());
    EXPECT_TRUE(out == expected);
  }
}

// A file of the proc file system tells no size before it is read (its size is 0), so the bound
// is kept while its bytes come in. The command line of this program stays the same while it
// runs.
TEST(ReadRegularFile, AFileThatShowsItsSizeOnlyWhileReadIsBoundToo) {
  const fs::path cmdline = "/proc/self/cmdline";
  struct stat st {};
  ASSERT_EQ(stat(cmdline.c_str(), &st), 0);
  ASSERT_EQ(st.st_size, 0);
  std::string whole;
  ASSERT_EQ(ReadRegularFile(cmdline, 1 << 20, whole), ReadFileResult::kOk);
  ASSERT_FALSE(whole.empty());
  std::string out;
  EXPECT_EQ(ReadRegularFile(cmdline, whole.size(), out), ReadFileResult::kOk);
  EXPECT_EQ(out, whole);
  EXPECT_EQ(ReadRegularFile(cmdline, whole.size() - 1, out), ReadFileResult::kTooLarge);
  EXPECT_EQ(out, "");
}

TEST(ReadRegularFile, WhatIsNoRegularFileOrIsMissingIsTold) {
  TempDir dir;
  const fs::path fifo = dir.path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    fs::path path;
    ReadFileResult expected;
  } cases[] = {
      {dir.path() / "missing", ReadFileResult::kMissing},
      {dir.path() / "missing" / "below", ReadFileResult::kMissing},
      {dir.path(), ReadFileResult::kNotRegular},
      {fifo, ReadFileResult::kNotRegular},  // refused at once, no writer awaited
      {"/dev/null", ReadFileResult::kNotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string out = "left over";
    EXPECT_EQ(ReadRegularFile(c.path, 100, out), c.expected);
    EXPECT_EQ(out, "");
  }
}

}  // namespace
}  // namespace vb
