#pragma once

// The RTF subset the add-in writes and reads in its rich-text boxes: a font table with character
// sets, a colour table, \cf, \f, \fs, \b, \i, \ul, \par, \line, \tab, escaped symbols, \'hh bytes,
// \u with its \uc fallback, and ignored destinations. Text is ANSI bytes; a paragraph mark is
// CR LF in the text.

#include <cstdint>
#include <string>
#include <vector>

namespace codetext {

struct RtfFont {
  std::string name;
  int16_t charset = 0;
  bool operator==(const RtfFont&) const = default;
};

// The look of one character.
struct RtfCharFormat {
  int32_t color = 0;       // VB colour 0x00BBGGRR
  int16_t font = 0;        // index into RtfDocument::fonts
  int16_t halfPoints = 0;  // font size in half points; 0: the document's default
  bool bold = false, italic = false, underline = false, strike = false;
  bool operator==(const RtfCharFormat&) const = default;
};

// The most fonts a document or a box can hold: indexes into the table are 16-bit.
inline constexpr size_t kMaxRtfFonts = 32767;

struct RtfDocument {
  std::vector<RtfFont> fonts;          // at least one: the default font is fonts[0]
  std::string text;                    // ANSI, CR LF between paragraphs
  std::vector<RtfCharFormat> formats;  // one per byte of text
  int16_t defaultHalfPoints = 24;
};

std::string WriteRtf(const RtfDocument& doc);
// Reads an RTF document; text that is not RTF at all is taken as plain text. As in the rich-text
// control, a document holds a final paragraph mark of its own: a \par with no text after it
// adds no line break ("a\par b\par}" reads "a" CR LF "b"), and the writer ends every document
// with one.
RtfDocument ReadRtf(const std::string& rtf);

}  // namespace codetext
