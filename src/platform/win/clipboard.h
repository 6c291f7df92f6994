#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/types.h"

// The system clipboard: standard and registered formats, each holding one memory block (bytes).
// One clipboard per process; the host may mirror plain text to the desktop's clipboard.
namespace win {

inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_BITMAP = 2;
inline constexpr uint32_t CF_DIB = 8;

// RegisterClipboardFormatA: the number of a named format, 0xC000 and up; the same name (letter
// case aside) always gives the same number. An empty name gives 0.
uint32_t RegisterClipboardFormatA(const std::string& name);
// The name of a registered format; "" for standard formats and unknown numbers.
std::string GetClipboardFormatNameA(uint32_t format);

// OpenClipboard: fails (false) while another owner holds it open. Owner 0 is "no window".
bool OpenClipboard(HWND owner);
// CloseClipboard: false when it was not open.
bool CloseClipboard();
// EmptyClipboard: only while open; drops every format.
bool EmptyClipboard();
// SetClipboardData: only while open (else the block is refused: false); replaces that format.
bool SetClipboardData(uint32_t format, std::string block);
// GetClipboardData: only while open; nullopt when closed or the format is absent.
std::optional<std::string> GetClipboardData(uint32_t format);
// IsClipboardFormatAvailable: works whether open or not.
bool IsClipboardFormatAvailable(uint32_t format);
// The formats present, in the order they were placed.
std::vector<uint32_t> ClipboardFormats();

// Plain text (CF_TEXT, ANSI bytes with the terminating zero byte, as the system stores it).
bool SetClipboardText(const std::string& text);
std::string GetClipboardText();

// Everything the clipboard holds, to put back later.
struct ClipboardContent {
  std::vector<std::pair<uint32_t, std::string>> formats;
  bool operator==(const ClipboardContent&) const = default;
};
ClipboardContent SaveClipboard();
// Puts saved content back (opening and closing the clipboard); false when it is held open.
bool RestoreClipboard(const ClipboardContent& content);

// Tests: forget every format and any open state (registered names stay).
void ResetClipboard();

}  // namespace win
