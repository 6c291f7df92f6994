#include "platform/vb/ansi.h"

#include <iconv.h>
#include <locale.h>
#include <strings.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vb/error.h"

namespace vb {
namespace {

// Where the run of ASCII bytes starting at `i` ends: the first byte above 127, or `n`.
size_t AsciiRunEnd(const char* s, size_t i, size_t n) {
  // Code is mostly ASCII: a block without a byte above 127 is passed over in one test, which
  // the compiler makes a few wide loads.
  constexpr size_t kBlock = 32;
  while (n - i >= kBlock) {
    unsigned char any = 0;
    for (size_t k = 0; k < kBlock; ++k)
      any |= static_cast<unsigned char>(s[i + k]);
    if (any & 0x80) break;
    i += kBlock;
  }
  while (i < n && static_cast<unsigned char>(s[i]) < 0x80)
    ++i;
  return i;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return false;
  }
  if (i + extra >= s.size()) {  // truncated
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += extra + 1;
  return true;
}

namespace {

struct IconvHandle {
  iconv_t h;
  explicit IconvHandle(iconv_t handle) : h(handle) {}
  ~IconvHandle() {
    if (h != reinterpret_cast<iconv_t>(-1)) iconv_close(h);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool ok() const { return h != reinterpret_cast<iconv_t>(-1); }
};

// One code page. Single-byte code pages (all the Windows ANSI pages but the East Asian ones)
// are turned into lookup tables once, with iconv; multi-byte ones are converted by iconv.
struct CodePageState {
  std::string name;
  bool singleByte = false;                // when false, only the ASCII case tables are filled
  std::array<char32_t, 256> toUnicode{};  // single-byte: code point of each byte
  std::unordered_map<char32_t, unsigned char> fromUnicode;
  // The same two maps as direct tables, for converting long texts: each byte's UTF-8 form
  // (length in [3]) and, for the Basic Multilingual Plane, each code point's byte (-1: none).
  std::array<std::array<char, 4>, 256> utf8Of{};
  std::vector<int16_t> byteOfBmp;
  std::array<char, 256> upper{};  // case tables of the page's letters
  std::array<char, 256> lower{};
};

// Unicode's simple case mapping, from the C library's UTF-8 locale (always installed with the C
// library), so that this layer needs no toolkit to start.
locale_t UnicodeCase() {
  static const locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return l;
}

char32_t UpperOf(char32_t cp) {
  const locale_t l = UnicodeCase();
  return l ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), l)) : cp;
}
char32_t LowerOf(char32_t cp) {
  const locale_t l = UnicodeCase();
  return l ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), l)) : cp;
}

void BuildCaseTables(CodePageState& st) {
  for (int b = 0; b < 256; ++b) {
    const char self = static_cast<char>(b);
    st.upper[b] = st.lower[b] = self;
    if (b < 0x80) {
      if (b >= 'a' && b <= 'z') st.upper[b] = static_cast<char>(b - 32);
      if (b >= 'A' && b <= 'Z') st.lower[b] = static_cast<char>(b + 32);
      continue;
    }
    if (!st.singleByte) continue;
    const char32_t cp = st.toUnicode[b];
    const char32_t upper = UpperOf(cp);
    const char32_t lower = LowerOf(cp);
    const auto up = st.fromUnicode.find(upper);
    const auto low = st.fromUnicode.find(lower);
    // Only letters whose other case the page holds, and never through an undefined byte.
    if (up != st.fromUnicode.end() && st.toUnicode[up->second] == upper)
      st.upper[b] = static_cast<char>(up->second);
    if (low != st.fromUnicode.end() && st.toUnicode[low->second] == lower)
      st.lower[b] = static_cast<char>(low->second);
  }
}

std::shared_ptr<const CodePageState> Build(const std::string& name) {
  IconvHandle probe(iconv_open("UTF-32LE", name.c_str()));
  IconvHandle back(iconv_open(name.c_str(), "UTF-32LE"));
  if (!probe.ok() || !back.ok()) return nullptr;
  auto st = std::make_shared<CodePageState>();
  st->name = name;
  st->singleByte = true;
  std::array<bool, 256> defined;
  defined.fill(true);
  for (int b = 0; b < 256 && st->singleByte; ++b) {
    char in = static_cast<char>(b);
    char out[16];
    char* ip = &in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    iconv(probe.h, nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(probe.h, &ip, &il, &op, &ol);
    if (r == static_cast<size_t>(-1)) {
      if (errno == EINVAL) {
        st->singleByte = false;  // a lead byte: the page is multi-byte
        break;
      }
      st->toUnicode[b] = static_cast<char32_t>(b);  // undefined byte: keep its number
      defined[b] = false;
      continue;
    }
    if (sizeof out - ol != 4) {
      st->singleByte = false;
      break;
    }
    char32_t cp = 0;
    for (int k = 3; k >= 0; --k)
      cp = (cp << 8) | static_cast<unsigned char>(out[k]);
    st->toUnicode[b] = cp;
  }
  if (st->singleByte) {
    // Defined bytes first, so an undefined byte never shadows a real mapping.
    for (int pass = 0; pass < 2; ++pass)
      for (int b = 0; b < 256; ++b)
        if (defined[b] == (pass == 0))
          st->fromUnicode.emplace(st->toUnicode[b], static_cast<unsigned char>(b));
    st->byteOfBmp.assign(0x10000, -1);
    for (const auto& [cp, b] : st->fromUnicode)
      if (cp < 0x10000) st->byteOfBmp[cp] = b;
    for (int b = 0; b < 256; ++b) {
      if (b < 0x80) {  // ASCII stands for itself, as in every conversion here
        st->utf8Of[b] = {static_cast<char>(b), 0, 0, 1};
        continue;
      }
      std::string enc;
      AppendUtf8(enc, st->toUnicode[b]);
      auto& slot = st->utf8Of[b];
      for (size_t k = 0; k < enc.size() && k < 3; ++k)
        slot[k] = enc[k];
      slot[3] = static_cast<char>(enc.size());  // code points of a byte are in the BMP: at most 3
    }
  }
  BuildCaseTables(*st);
  return st;
}

// Every fold and conversion reads the code page, so reading takes no lock; the mutex only keeps
// two first readers from building the default twice.
std::mutex gMutex;
std::atomic<std::shared_ptr<const CodePageState>> gState;

std::shared_ptr<const CodePageState> Current() {
  if (auto st = gState.load()) return st;
  std::lock_guard lock(gMutex);
  if (auto st = gState.load()) return st;
  auto st = Build("WINDOWS-1252");
  if (!st) throw VbError(err::kInvalidProcedureCall, "", "Code page WINDOWS-1252 is unavailable");
  gState.store(st);
  return st;
}

// iconv over a whole string; every character it cannot convert becomes '?', and sets *lost
// (when given), as an encoding iconv does not know does.
std::string IconvConvert(const std::string& from, const std::string& to, std::string_view in,
                         bool inputIsUtf8, bool* lost = nullptr) {
  IconvHandle cd(iconv_open(to.c_str(), from.c_str()));
  if (!cd.ok()) {
    if (lost) *lost = true;
    return std::string(in);
  }
  std::string out;
  out.reserve(in.size() * 2);
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  char buf[4096];
  while (il > 0) {
    char* op = buf;
    size_t ol = sizeof buf;
    const size_t r = iconv(cd.h, &ip, &il, &op, &ol);
    out.append(buf, static_cast<size_t>(op - buf));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // An unconvertible or incomplete character: skip it whole and mark it.
    size_t skip = 1;
    if (inputIsUtf8) {
      size_t i = 0;
      char32_t cp;
      DecodeUtf8(std::string_view(ip, il), i, cp);
      skip = i;
    }
    ip += skip;
    il -= skip;
    out += '?';
    if (lost) *lost = true;
    iconv(cd.h, nullptr, nullptr, nullptr, nullptr);
  }
  char* op = buf;
  size_t ol = sizeof buf;
  iconv(cd.h, nullptr, nullptr, &op, &ol);
  out.append(buf, static_cast<size_t>(op - buf));
  return out;
}

}  // namespace

std::string AnsiToUtf8(const std::string& ansi) {
  const char* s = ansi.data();
  const size_t n = ansi.size();
  size_t i = AsciiRunEnd(s, 0, n);
  if (i == n) return ansi;
  const auto st = Current();
  if (!st->singleByte) return IconvConvert(st->name, "UTF-8", ansi, false);
  // The size first, so that each byte is one write into its place.
  size_t size = i;
  for (size_t k = i; k < n; ++k)
    size += static_cast<size_t>(st->utf8Of[static_cast<unsigned char>(s[k])][3]);
  std::string out(size, '\0');
  char* o = out.data();
  std::memcpy(o, s, i);
  o += i;
  for (; i < n; ++i) {
    const auto& enc = st->utf8Of[static_cast<unsigned char>(s[i])];
    const auto length = static_cast<size_t>(enc[3]);
    std::memcpy(o, enc.data(), length);
    o += length;
  }
  return out;
}

namespace {

// The byte of code point cp in the code page, or '?' when the page has none.
char ByteOfCodePoint(const CodePageState& st, char32_t cp) {
  int byte = -1;
  if (cp < 0x10000) {
    byte = st.byteOfBmp[cp];
  } else if (const auto it = st.fromUnicode.find(cp); it != st.fromUnicode.end()) {
    byte = it->second;
  }
  return byte < 0 ? '?' : static_cast<char>(byte);
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
  const char* s = utf8.data();
  const size_t n = utf8.size();
  size_t i = AsciiRunEnd(s, 0, n);
  if (i == n) return std::string(utf8);
  const auto st = Current();
  if (!st->singleByte) return IconvConvert("UTF-8", st->name, utf8, true);
  // Never longer than the UTF-8 text: one byte for each character.
  std::string out;
  out.reserve(n);
  out.append(s, i);
  while (i < n) {
    char32_t cp;
    out += DecodeUtf8(utf8, i, cp) ? ByteOfCodePoint(*st, cp) : '?';
    const size_t run = AsciiRunEnd(s, i, n);
    out.append(s + i, run - i);
    i = run;
  }
  return out;
}

namespace {

bool IsUtf8(const std::string& encoding) {
  return strcasecmp(encoding.c_str(), "UTF-8") == 0 || strcasecmp(encoding.c_str(), "UTF8") == 0;
}

bool IsWellFormedUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    if (!DecodeUtf8(s, i, cp)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> EncodedToAnsi(std::string_view text, const std::string& encoding,
                                         bool* wellFormed) {
  bool lost = false;
  std::string utf8;
  if (!IsUtf8(encoding)) {
    utf8 = IconvConvert(encoding, "UTF-8", text, false, &lost);
  } else if (IsWellFormedUtf8(text)) {
    utf8 = text;
  } else {
    lost = true;
  }
  if (wellFormed) *wellFormed = !lost;
  if (lost) return std::nullopt;
  std::string ansi = Utf8ToAnsi(utf8);
  // Each character the page has not became a '?' of its own.
  if (std::count(ansi.begin(), ansi.end(), '?') != std::count(utf8.begin(), utf8.end(), '?'))
    return std::nullopt;
  return ansi;
}

std::string Utf8ToEncoded(std::string_view utf8, const std::string& encoding) {
  if (IsUtf8(encoding)) return std::string(utf8);
  return IconvConvert("UTF-8", encoding, utf8, true);
}

void SetCodePage(const std::string& iconvName) {
  auto st = Build(iconvName);
  if (!st) throw VbError(err::kInvalidProcedureCall, "", "Unknown code page: " + iconvName);
  gState.store(std::move(st));
}

std::string CodePage() {
  return Current()->name;
}

std::string AnsiUCase(const std::string& ansi) {
  const auto st = Current();
  std::string out(ansi);
  for (char& c : out)
    c = st->upper[static_cast<unsigned char>(c)];
  return out;
}

std::string AnsiLCase(const std::string& ansi) {
  const auto st = Current();
  std::string out(ansi);
  for (char& c : out)
    c = st->lower[static_cast<unsigned char>(c)];
  return out;
}

AnsiCaseRules::AnsiCaseRules() {
  const auto st = Current();
  upper_ = st->upper.data();
  lower_ = st->lower.data();
  state_ = st;
}

AnsiCaseRules AnsiCaseRules::InUse() {
  return AnsiCaseRules();
}

void AnsiCaseRules::UpperInto(std::string_view text, std::string& out) const {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    out[i] = Upper(text[i]);
}

char AnsiUpper(char c) {
  return Current()->upper[static_cast<unsigned char>(c)];
}
char AnsiLower(char c) {
  return Current()->lower[static_cast<unsigned char>(c)];
}

}  // namespace vb
