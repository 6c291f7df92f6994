/*
 * Keeps one process-wide clipboard in a function-local static. It holds registered format names,
 * where a name's position gives its number from 0xC000, and an ordered list of (format, byte
 * block) pairs, plus an open flag and owner. Writes follow OpenClipboard, then EmptyClipboard or
 * SetClipboardData, then CloseClipboard, and GetClipboardData also needs the clipboard open.
 * IsClipboardFormatAvailable, ClipboardFormats, GetClipboardText and SaveClipboard read the list
 * directly. SetClipboardText and RestoreClipboard do their own open and close, so they fail while
 * the clipboard is already open.
 */
#include "platform/win/clipboard.h"

#include <algorithm>
#include <cctype>

#include "platform/vb/text_search.h"

namespace win {
namespace {

struct ClipboardState {
  std::vector<std::string> registered;  // index i is format 0xC000 + i
  // Kept in placement order; replacing a format keeps its original position.
  std::vector<std::pair<uint32_t, std::string>> formats;
  bool open = false;
  HWND owner = 0;
};

ClipboardState& State() {
  static ClipboardState s;
  return s;
}

constexpr uint32_t kFirstRegistered = 0xC000;

}  // namespace

uint32_t RegisterClipboardFormatA(const std::string& name) {
  if (name.empty()) return 0;
  auto& reg = State().registered;
  // The search ignores letter case, so after "Foo" is registered first, "FOO" also gives 0xC000.
  for (size_t i = 0; i < reg.size(); ++i)
    if (vb::SameText(reg[i], name)) return kFirstRegistered + static_cast<uint32_t>(i);
  reg.push_back(name);
  return kFirstRegistered + static_cast<uint32_t>(reg.size() - 1);
}

std::string GetClipboardFormatNameA(uint32_t format) {
  auto& reg = State().registered;
  // The lower bound is checked before subtracting, so the unsigned difference cannot wrap. With
  // two names, 0xC002 gives index 2 >= 2 and returns "".
  if (format < kFirstRegistered || format - kFirstRegistered >= reg.size()) return "";
  return reg[format - kFirstRegistered];
}

bool OpenClipboard(HWND owner) {
  auto& s = State();
  // A second open fails even from the same owner.
  if (s.open) return false;
  s.open = true;
  s.owner = owner;
  return true;
}

bool CloseClipboard() {
  auto& s = State();
  if (!s.open) return false;
  s.open = false;
  s.owner = 0;
  return true;
}

bool EmptyClipboard() {
  auto& s = State();
  if (!s.open) return false;
  s.formats.clear();
  return true;
}

bool SetClipboardData(uint32_t format, std::string block) {
  auto& s = State();
  // Format 0, which RegisterClipboardFormatA returns for an empty name, is refused.
  if (!s.open || format == 0) return false;
  for (auto& f : s.formats) {
    if (f.first == format) {
      f.second = std::move(block);
      return true;
    }
  }
  s.formats.emplace_back(format, std::move(block));
  return true;
}

std::optional<std::string> GetClipboardData(uint32_t format) {
  auto& s = State();
  if (!s.open) return std::nullopt;
  for (auto& f : s.formats)
    if (f.first == format) return f.second;
  return std::nullopt;
}

bool IsClipboardFormatAvailable(uint32_t format) {
  for (auto& f : State().formats)
    if (f.first == format) return true;
  return false;
}

std::vector<uint32_t> ClipboardFormats() {
  std::vector<uint32_t> out;
  for (auto& f : State().formats)
    out.push_back(f.first);
  return out;
}

bool SetClipboardText(const std::string& text) {
  if (!OpenClipboard(0)) return false;
  EmptyClipboard();
  std::string block = text;
  // The terminating zero byte is stored, so "hi" becomes a 3-byte block.
  block.push_back('\0');
  bool ok = SetClipboardData(CF_TEXT, std::move(block));
  CloseClipboard();
  return ok;
}

std::string GetClipboardText() {
  for (auto& f : State().formats) {
    if (f.first != CF_TEXT) continue;
    // Text is cut at the first zero byte; a block without one is returned whole.
    auto end = f.second.find('\0');
    return end == std::string::npos ? f.second : f.second.substr(0, end);
  }
  return "";
}

ClipboardContent SaveClipboard() {
  return ClipboardContent{State().formats};
}

bool RestoreClipboard(const ClipboardContent& content) {
  if (!OpenClipboard(0)) return false;
  // Replaces the whole list, order included, without going through EmptyClipboard.
  State().formats = content.formats;
  CloseClipboard();
  return true;
}

// Registered names are kept, so format numbers stay stable across resets.
void ResetClipboard() {
  auto& s = State();
  s.formats.clear();
  s.open = false;
  s.owner = 0;
}

}  // namespace win
