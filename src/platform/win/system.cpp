/*
 * Supplies random GUIDs and their text form, the executable name of a process read from /proc, and
 * the host and user names. SetSystemNames can pin either name to a fixed value, which ComputerName
 * and UserName then answer without asking the system.
 */
#include "platform/win/system.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include "platform/vb/read_file.h"

namespace win {

int32_t CoCreateGuid(GUID* guid) {
  static std::random_device device;  // the kernel's random source
  uint8_t b[16];
  // Fills the 16 bytes four at a time from one 32-bit draw each, lowest byte first.
  for (int i = 0; i < 16; i += 4) {
    const uint32_t r = device();
    for (int k = 0; k < 4; ++k)
      b[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
  // Data1 to Data3 are built big-endian from the bytes, so the text form shows b[0] to b[15] in
  // order.
  guid->Data1 = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  guid->Data2 = static_cast<uint16_t>((b[4] << 8) | b[5]);
  guid->Data3 = static_cast<uint16_t>((b[6] << 8) | b[7]);
  for (int i = 0; i < 8; ++i)
    guid->Data4[i] = b[8 + i];
  return 0;
}

int32_t StringFromGUID2(const GUID& guid, char16_t* buffer, int32_t capacity) {
  // 38 characters of braces, hex digits and dashes plus the terminating zero make 39.
  if (capacity < 39) return 0;
  static const char hex[] = "0123456789ABCDEF";
  int32_t n = 0;
  auto put = [&](char c) { buffer[n++] = static_cast<char16_t>(c); };
  auto hexOf = [&](uint64_t v, int digits) {
    for (int i = digits - 1; i >= 0; --i)
      put(hex[(v >> (4 * i)) & 0xF]);
  };
  put('{');
  hexOf(guid.Data1, 8);
  put('-');
  hexOf(guid.Data2, 4);
  put('-');
  hexOf(guid.Data3, 4);
  put('-');
  hexOf(guid.Data4[0], 2);
  hexOf(guid.Data4[1], 2);
  put('-');
  for (int i = 2; i < 8; ++i)
    hexOf(guid.Data4[i], 2);
  put('}');
  buffer[n++] = 0;
  return n;
}

std::string ProcessImageName(int32_t processId) {
  if (processId <= 0) return "";
  const std::filesystem::path proc = "/proc/" + std::to_string(processId);
  std::error_code ec;
  auto exe = std::filesystem::read_symlink(proc / "exe", ec);
  if (!ec && !exe.empty()) {
    std::string name = exe.filename().string();
    // A replaced executable reads "name (deleted)".
    const std::string deleted = " (deleted)";
    // The size check keeps a name that is only " (deleted)" from being cut to nothing.
    if (name.size() > deleted.size() && name.ends_with(deleted))
      name.resize(name.size() - deleted.size());
    return name;
  }
  // The short name the system keeps (one line, at most 16 bytes) stands in when the executable
  // cannot be named: a process of another user, or one that has ended.
  constexpr size_t kMaxCommBytes = 4096;
  std::string comm;
  // The read is capped at kMaxCommBytes; any failure gives "", and the trailing newline is cut
  // off.
  if (vb::ReadRegularFile(proc / "comm", kMaxCommBytes, comm) != vb::ReadFileResult::kOk) return "";
  return comm.substr(0, comm.find('\n'));
}

namespace {
struct FixedNames {
  std::optional<std::string> computer, user;
};
FixedNames& Fixed() {
  static FixedNames names;
  return names;
}
}  // namespace

std::string ComputerName() {
  if (Fixed().computer) return *Fixed().computer;
  char buffer[256] = {};
  // The buffer is zeroed and one byte held back, so the name stays terminated even when truncated.
  if (gethostname(buffer, sizeof buffer - 1) != 0) return "";
  return buffer;
}

std::string UserName() {
  if (Fixed().user) return *Fixed().user;
  std::vector<char> buffer(4096);
  passwd pw{};
  passwd* found = nullptr;
  // A lookup error or no password entry for the effective user both give "".
  if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) != 0 || !found) return "";
  return found->pw_name;
}

void SetSystemNames(std::optional<std::string> computer, std::optional<std::string> user) {
  Fixed() = FixedNames{std::move(computer), std::move(user)};
}

}  // namespace win
