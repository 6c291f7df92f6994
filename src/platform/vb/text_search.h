#pragma once

// Comparing and searching ANSI text, with and without letter case.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vb {

inline char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}

// The one vocabulary for comparing text without letter case. SameText and FindNoCase fold by
// the code page in use, as VB's text comparison does ("\xC9" and "\xE9" match in Windows-1252).
// The ASCII forms fold A-Z only: for text known to be ASCII, such as keywords and file headers.
bool SameText(std::string_view a, std::string_view b);
bool SameTextAscii(std::string_view a, std::string_view b);
// The order of two texts without letter case: -1, 0 or 1, as their lower-case forms compare
// byte by byte (without sign); letters of the code page fold as in SameText.
int CompareNoCase(std::string_view a, std::string_view b);
// The first place at or after `from` where the text holds the needle; npos when there is none.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from = 0);
size_t FindNoCaseAscii(std::string_view text, std::string_view needle, size_t from = 0);
// The same with letter case kept: text.find, faster on long texts.
size_t FindText(std::string_view text, std::string_view needle, size_t from = 0);

// How many LF bytes the text holds: the lines of a CR LF text, less one.
int64_t CountLineFeeds(std::string_view text);

// Some tools pad a file with lines of NUL bytes after its last line, blanks, tabs and CRs standing
// among them. Whether a line holds nothing but those characters (an empty line too), and whether
// it is such a padding line: one that holds a NUL.
bool NulPaddingOrBlank(std::string_view line);
bool IsNulPaddingLine(std::string_view line);

}  // namespace vb
