#include "platform/vb/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace vb {

void PrepareHeapForProjects() {
  constexpr size_t kStep = size_t{64} << 20;
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  // File texts up to 32 MB come from the heap, which grows by 64 MB and is not given back below
  // that, so the advice below keeps applying to memory that is used again.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, static_cast<int>(kStep));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kStep));
  constexpr size_t kProbe = 64 << 10;
  void* probe = std::malloc(kProbe);  // makes the heap grow by a step
  if (!probe) return;
  const uintptr_t from =
      (reinterpret_cast<uintptr_t>(probe) + kProbe + 4096 + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
  // Only advice: where the system has no huge pages, nothing changes.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(probe);
}

}  // namespace vb
