// The registry hive reader: a hive that reads writes out as REGEDIT4 text that reads back to the
// same tree, and writes out again to the same text.

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/registry/hive.h"

namespace {

bool SameTree(const reg::HiveKey& a, const reg::HiveKey& b) {
  if (a.name != b.name || a.values.size() != b.values.size() ||
      a.subKeys.size() != b.subKeys.size())
    return false;
  for (size_t k = 0; k < a.values.size(); ++k) {
    const auto& x = a.values[k];
    const auto& y = b.values[k];
    if (x.name != y.name || x.type != y.type || x.data != y.data) return false;
  }
  for (size_t k = 0; k < a.subKeys.size(); ++k)
    if (!SameTree(*a.subKeys[k], *b.subKeys[k])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<reg::HiveKey> root;
  try {
    root = reg::ParseRegedit4(text, "HKEY_CURRENT_USER");
  } catch (const reg::HiveFormatError& e) {
    FUZZ_CHECK(e.Line() >= 1);
    return 0;
  }
  const std::string written = reg::WriteRegedit4(*root, "HKEY_CURRENT_USER");
  std::unique_ptr<reg::HiveKey> again;
  try {
    again = reg::ParseRegedit4(written, "HKEY_CURRENT_USER");
  } catch (const reg::HiveFormatError& e) {
    std::fprintf(stderr, "line %d: %s\n", e.Line(), e.what());
    FUZZ_CHECK(!"the written hive reads back");
  }
  FUZZ_CHECK(SameTree(*root, *again));
  FUZZ_CHECK(reg::WriteRegedit4(*again, "HKEY_CURRENT_USER") == written);
  return 0;
}
