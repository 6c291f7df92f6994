#pragma once

// Copies of the short pieces that the code engines write line by line: most are shorter than a
// library call's own work, so they are done inline, in chunks that may overlap.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vb {

// n bytes, sizeof(Chunk) <= n <= 2 * sizeof(Chunk), as two chunks that may overlap.
template <typename Chunk>
[[gnu::always_inline]] inline void CopyTwoChunks(char* d, const char* s, size_t n) {
  Chunk a, b;
  std::memcpy(&a, s, sizeof a);
  std::memcpy(&b, s + n - sizeof b, sizeof b);
  std::memcpy(d, &a, sizeof a);
  std::memcpy(d + n - sizeof b, &b, sizeof b);
}

// Copies n bytes, reading and writing only those n; pieces over 128 bytes go to the library.
[[gnu::always_inline]] inline void CopyShort(char* d, const char* s, size_t n) {
  struct Bytes16 {
    char b[16];
  };
  if (n > 128) {
    std::memcpy(d, s, n);
  } else if (n > 32) {
    // Sixteen at a time, the last sixteen ending where the piece ends.
    auto copy16 = [](char* to, const char* from) {
      Bytes16 b;
      std::memcpy(&b, from, sizeof b);
      std::memcpy(to, &b, sizeof b);
    };
    for (size_t i = 0; i + 16 < n; i += 16)
      copy16(d + i, s + i);
    copy16(d + n - 16, s + n - 16);
  } else if (n >= 16) {
    CopyTwoChunks<Bytes16>(d, s, n);
  } else if (n >= 8) {
    CopyTwoChunks<uint64_t>(d, s, n);
  } else if (n >= 4) {
    CopyTwoChunks<uint32_t>(d, s, n);
  } else if (n > 0) {
    d[0] = s[0];
    d[n / 2] = s[n / 2];
    d[n - 1] = s[n - 1];
  }
}

}  // namespace vb
