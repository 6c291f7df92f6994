#pragma once

#include <cstdint>
#include <string>

namespace zazav::mCodeConverter {

// Turns VB code text into a complete RTF document for the preview boxes: comments green,
// string literals red, keywords blue, in Courier New 10 pt. `charset` is the Charset of the
// target box's font; it only picks the face suffix (Courier New Cyr, CE, ...). Every line break
// of the code (CR LF, a lone CR or a lone LF) ends one paragraph.
// The entry point of the add-in's dialogs: a failure goes to the error service.
std::string MakeRTF(std::string code, int16_t charset);
// The same document, made without any service (no error service, settings or IDE): a failure
// reaches the caller.
std::string CodeToRTF(const std::string& code, int16_t charset);

// The face suffix for a Windows font character set ("" for Western and unknown sets).
std::string CharsetFontSuffix(int16_t charset);

// Replaces every non-overlapping occurrence of `from` in `text` by `to`, left to right;
// the inserted text is not scanned again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);

}  // namespace zazav::mCodeConverter
