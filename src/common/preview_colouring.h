#pragma once

#include <string>

#include "platform/forms/rich_text_box.h"

namespace zazav::mFunctions {

// Colours of the template preview (VB colour values, red in the low byte).
inline constexpr int32_t kCommentColor = 0x8000;  // green
inline constexpr int32_t kAngleColor = 0x808080;  // grey
inline constexpr int32_t kBraceColor = 0xFF0000;  // blue

// Writes a template text into a rich-text box and colours its comments green, the spans in angle
// brackets grey and the spans in braces blue; the caret goes back where it was. A call for a box
// that is already being coloured (from its own Change event) does nothing.
void ViewTextRichtextbox(forms::RichTextBox& box, const std::string& text);

// Colours every span from `opening` to the first `closing` after it; spans do not nest.
void PicoutStartEnd(forms::RichTextBox& box, const std::string& opening, const std::string& closing,
                    int32_t color);

// The settings dialog's options for the explorer and the header comments of generated code.
bool IncludeAutoPosition();
std::string IncludeAuthor();
std::string IncludeDate();

}  // namespace zazav::mFunctions
