// The RTF reader and writer: every format of a document read points into its font table, and a
// document written, read back and written again gives the same RTF.

#include <cstdint>
#include <string>

#include "codetext/rtf.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string rtf(reinterpret_cast<const char*>(data), size);
  const codetext::RtfDocument doc = codetext::ReadRtf(rtf);
  FUZZ_CHECK(!doc.fonts.empty());
  FUZZ_CHECK(doc.formats.size() == doc.text.size());
  for (const auto& f : doc.formats)
    FUZZ_CHECK(f.font >= 0 && static_cast<size_t>(f.font) < doc.fonts.size());
  const std::string written = codetext::WriteRtf(doc);
  const codetext::RtfDocument again = codetext::ReadRtf(written);
  FUZZ_CHECK(codetext::WriteRtf(again) == written);
  return 0;
}
