/*
 * Holds an in-memory tree of registry keys and values, with names matched case-insensitively, and
 * converts it to and from REGEDIT4 text. WriteRegedit4 walks the tree depth first, writing a
 * [path] section per key and each value as quoted text, dword: or hex. ParseRegedit4 splits the
 * text into lines, requires the REGEDIT4 header and builds keys from [path] lines below the root
 * name. It attaches each value line to the latest key and throws HiveFormatError with a line
 * number on malformed input.
 */
#include "platform/registry/hive.h"

#include <algorithm>
#include <cstdio>

#include "platform/vb/ansi.h"
#include "platform/vb/text_search.h"

namespace reg {

namespace {
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;
}  // namespace

HiveKey* HiveKey::FindSubKey(const std::string& n) const {
  for (const auto& k : subKeys)
    if (vb::SameText(k->name, n)) return k.get();
  return nullptr;
}

HiveValue* HiveKey::FindValue(const std::string& n) {
  for (auto& v : values)
    if (vb::SameText(v.name, n)) return &v;
  return nullptr;
}

const HiveValue* HiveKey::FindValue(const std::string& n) const {
  return const_cast<HiveKey*>(this)->FindValue(n);
}

// An existing value of the same name in any case is overwritten and keeps its stored spelling;
// otherwise the value is appended.
void HiveKey::SetValue(const std::string& n, uint32_t type, std::string data) {
  if (HiveValue* v = FindValue(n)) {
    v->type = type;
    v->data = std::move(data);
    return;
  }
  values.push_back(HiveValue{n, type, std::move(data)});
}

bool HiveKey::DeleteValue(const std::string& n) {
  const auto it = std::find_if(values.begin(), values.end(),
                               [&](const HiveValue& v) { return vb::SameText(v.name, n); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

// Returns the existing subkey when one matches by name, so repeated paths share keys.
HiveKey& HiveKey::AddSubKey(const std::string& n) {
  if (HiveKey* k = FindSubKey(n)) return *k;
  subKeys.push_back(std::make_unique<HiveKey>());
  subKeys.back()->name = n;
  return *subKeys.back();
}

bool HiveKey::RemoveSubKey(const std::string& n) {
  const auto it =
      std::find_if(subKeys.begin(), subKeys.end(),
                   [&](const std::unique_ptr<HiveKey>& k) { return vb::SameText(k->name, n); });
  if (it == subKeys.end()) return false;
  subKeys.erase(it);
  return true;
}

std::unique_ptr<HiveKey> HiveKey::Clone() const {
  auto copy = std::make_unique<HiveKey>();
  copy->name = name;
  copy->values = values;
  for (const auto& k : subKeys)
    copy->subKeys.push_back(k->Clone());
  return copy;
}

// ---- writing ----

namespace {

// Only backslash and double quote are escaped, the two escapes that ReadQuoted accepts.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

// Text is written quoted only when it ends in one NUL and has no earlier NUL, CR or LF; "ab\0"
// becomes "ab", and anything else falls to hex(1).
bool QuotableText(const HiveValue& v) {
  if (v.type != kRegSz || v.data.empty() || v.data.back() != '\0') return false;
  for (size_t i = 0; i + 1 < v.data.size(); ++i) {
    const char c = v.data[i];
    if (c == '\0' || c == '\r' || c == '\n') return false;
  }
  return true;
}

void WriteValue(std::string& out, const HiveValue& v) {
  std::string line = v.name.empty() ? "@=" : Quote(v.name) + "=";
  char buf[16];
  if (QuotableText(v)) {
    out += line + Quote(v.data.substr(0, v.data.size() - 1)) + "\r\n";
    return;
  }
  // The four bytes are little-endian: 01 00 00 00 is written as dword:00000001. A DWORD of any
  // other size is written as hex(4).
  if (v.type == kRegDword && v.data.size() == 4) {
    uint32_t d = 0;
    for (int i = 3; i >= 0; --i)
      d = (d << 8) | static_cast<unsigned char>(v.data[i]);
    std::snprintf(buf, sizeof buf, "%08x", d);
    out += line + "dword:" + buf + "\r\n";
    return;
  }
  if (v.type == kRegBinary) {
    line += "hex:";
  } else {
    std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
    line += buf;
  }
  // Long data wraps the way regedit wraps it: a trailing backslash, the rest indented.
  for (size_t i = 0; i < v.data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(v.data[i]));
    line += buf;
    if (i + 1 < v.data.size()) {
      line += ',';
      // Lines break only after a comma once they pass 74 characters, so the last byte never ends
      // in a backslash.
      if (line.size() > 74) {
        out += line + "\\\r\n";
        line = "  ";
      }
    }
  }
  out += line + "\r\n";
}

void WriteKey(std::string& out, const HiveKey& key, const std::string& path, bool isRoot) {
  // A root without values gets no section, but every other key does, even when empty, so empty
  // keys survive a round trip.
  if (!isRoot || !key.values.empty()) {
    out += "[" + path + "]\r\n";
    for (const auto& v : key.values)
      WriteValue(out, v);
    out += "\r\n";
  }
  for (const auto& k : key.subKeys)
    WriteKey(out, *k, path + "\\" + k->name, false);
}

}  // namespace

std::string WriteRegedit4(const HiveKey& root, const std::string& rootName) {
  std::string out = "REGEDIT4\r\n\r\n";
  WriteKey(out, root, rootName, true);
  return out;
}

// ---- reading ----

namespace {

struct Parser {
  std::vector<std::string> lines;
  size_t next = 0;
  // lineNo is 1-based and stays at the starting line while HexBytes consumes continuation lines.
  int lineNo = 0;  // of the logical line being parsed

  [[noreturn]] void Fail(const std::string& what) const { throw HiveFormatError(lineNo, what); }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // A quoted name or text starting at s[i] == '"'; i ends after the closing quote.
  std::string ReadQuoted(const std::string& s, size_t& i) const {
    std::string out;
    for (++i; i < s.size(); ++i) {
      if (s[i] == '"') {
        ++i;
        return out;
      }
      if (s[i] == '\\') {
        if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
          Fail("a backslash in quoted text must be followed by \\ or \"");
        ++i;
      }
      out += s[i];
    }
    Fail("quoted text has no closing quote");
  }

  static std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
      ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
      --e;
    return s.substr(b, e - b);
  }

  // Continuation lines are taken from next, which advances so Parse does not read them again. For
  // example, "01, ab" gives bytes 0x01 and 0xAB, and an empty list gives empty data.
  std::string HexBytes(std::string s) {
    // Continuation lines: a trailing backslash carries the list on to the next line.
    while (!s.empty() && s.back() == '\\') {
      s.pop_back();
      if (next >= lines.size()) Fail("hex data ends with a backslash on the last line");
      s += Trim(lines[next++]);
    }
    std::string out;
    size_t i = 0;
    s = Trim(s);
    while (i < s.size()) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
      if (i >= s.size()) break;
      const int hi = i < s.size() ? HexDigit(s[i]) : -1;
      const int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
      if (hi < 0 || lo < 0) Fail("hex data must be two-digit bytes separated by commas");
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
      if (i < s.size()) {
        if (s[i] != ',') Fail("hex data must be two-digit bytes separated by commas");
        ++i;
        if (i >= s.size()) Fail("hex data ends with a comma");
      }
    }
    return out;
  }

  // The caller has already checked that the trimmed line starts with '@' (the default value, empty
  // name) or a quote.
  void ParseValue(const std::string& line, HiveKey& key) {
    size_t i = 0;
    std::string name;
    if (line[0] == '@') {
      i = 1;
    } else {
      name = ReadQuoted(line, i);
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    if (i >= line.size() || line[i] != '=') Fail("expected = after the value name");
    ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    const std::string rest = line.substr(i);
    if (!rest.empty() && rest[0] == '"') {
      size_t j = 0;
      std::string text = ReadQuoted(rest, j);
      if (!Trim(rest.substr(j)).empty()) Fail("unexpected text after the closing quote");
      // The stored text gets the terminating NUL that WriteValue strips when it writes quoted
      // text.
      key.SetValue(name, kRegSz, text + '\0');
    } else if (rest.rfind("dword:", 0) == 0) {
      const std::string digits = Trim(rest.substr(6));
      // At most 8 digits fit in 32 bits; the value is stored little-endian, the reverse of
      // WriteValue.
      if (digits.empty() || digits.size() > 8) Fail("dword data must be 1 to 8 hex digits");
      uint32_t d = 0;
      for (char c : digits) {
        const int h = HexDigit(c);
        if (h < 0) Fail("dword data must be 1 to 8 hex digits");
        d = d * 16 + static_cast<uint32_t>(h);
      }
      std::string data(4, '\0');
      for (int b = 0; b < 4; ++b)
        data[b] = static_cast<char>((d >> (8 * b)) & 0xFF);
      key.SetValue(name, kRegDword, data);
    } else if (rest.rfind("hex:", 0) == 0) {
      key.SetValue(name, kRegBinary, HexBytes(rest.substr(4)));
    } else if (rest.rfind("hex(", 0) == 0) {
      const size_t close = rest.find("):");
      // close == 4 means hex(): with no type, and close > 12 means more than 8 digits; hex(7):
      // gives type 7.
      if (close == std::string::npos || close == 4 || close > 12)
        Fail("expected hex(type): with a hexadecimal type");
      uint32_t type = 0;
      for (size_t k = 4; k < close; ++k) {
        const int h = HexDigit(rest[k]);
        if (h < 0) Fail("expected hex(type): with a hexadecimal type");
        type = type * 16 + static_cast<uint32_t>(h);
      }
      key.SetValue(name, type, HexBytes(rest.substr(close + 2)));
    } else {
      Fail("value data must be quoted text, dword: or hex:");
    }
  }

  std::unique_ptr<HiveKey> Parse(const std::string& text, const std::string& rootName) {
    size_t start = 0;
    // Using <= makes text ending in '\n' give a final empty line, and empty text give one empty
    // line, which then fails the header check.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string l = text.substr(start, end - start);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(std::move(l));
      start = end + 1;
    }
    auto root = std::make_unique<HiveKey>();
    root->name = rootName;
    lineNo = 1;
    if (lines.empty() || Trim(lines[0]) != "REGEDIT4") Fail("the first line must be REGEDIT4");
    next = 1;
    HiveKey* current = nullptr;
    while (next < lines.size()) {
      // next moves past the line before it is read, so lineNo is that line's 1-based number.
      lineNo = static_cast<int>(++next);
      const std::string line = Trim(lines[next - 1]);
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        if (line.back() != ']') Fail("a key line must end with ]");
        const std::string path = line.substr(1, line.size() - 2);
        if (!path.empty() && path[0] == '-') Fail("key deletions are not allowed in a hive file");
        // Every key line resolves from the root. Its first part must equal rootName in any case,
        // and the later parts are created as needed, so [R\A\B] makes A and B below the root.
        current = root.get();
        size_t p = 0;
        bool first = true;
        // The registry's own limit; deeper trees would also be walked past the stack's end.
        constexpr size_t kMaxDepth = 512;
        if (static_cast<size_t>(std::count(path.begin(), path.end(), '\\')) > kMaxDepth)
          Fail("a key path is more than 512 levels deep");
        while (true) {
          const size_t bs = path.find('\\', p);
          const std::string part = path.substr(p, bs == std::string::npos ? bs : bs - p);
          if (part.empty()) Fail("a key path has an empty name");
          if (first) {
            if (!vb::SameText(part, rootName)) Fail("the key is not below " + rootName);
            first = false;
          } else {
            current = &current->AddSubKey(part);
          }
          if (bs == std::string::npos) break;
          p = bs + 1;
        }
        continue;
      }
      // Lines that are not comments, blank, key lines or value lines fail, as do values before any
      // key line.
      if (line[0] != '"' && line[0] != '@') Fail("expected a [key] line or a value line");
      if (!current) Fail("a value comes before any [key] line");
      ParseValue(line, *current);
    }
    return root;
  }
};

}  // namespace

std::unique_ptr<HiveKey> ParseRegedit4(const std::string& text, const std::string& rootName) {
  Parser p;
  return p.Parse(text, rootName);
}

}  // namespace reg
