#include "platform/vbide/vbfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "platform/vb/ansi.h"
#include "platform/vb/atomic_write.h"
#include "platform/vb/names.h"
#include "platform/vb/path.h"
#include "platform/vb/read_file.h"
#include "platform/vb/text_search.h"

namespace vbide {

namespace fs = std::filesystem;

namespace {

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
    ++i;
  return s.substr(i);
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t'))
    --e;
  return s.substr(0, e);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool StartsWithText(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && vb::SameText(s.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string Excerpt(std::string_view line) {
  constexpr size_t kMax = 48;
  std::string out;
  for (size_t k = 0; k < line.size() && k < kMax; ++k) {
    const unsigned char c = static_cast<unsigned char>(line[k]);
    out.push_back(c < 0x20 || c == 0x7F ? ' ' : line[k]);
  }
  if (line.size() > kMax) out += "...";
  return out;
}

bool IsComponentFileName(std::string_view name) {
  return vb::IsIdentifier(name);
}

namespace {

// Reads a byte buffer line by line; each line with and without its break.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : b_(bytes) {}
  bool More() const { return pos_ < b_.size(); }
  size_t Pos() const { return pos_; }
  int LineNo() const { return line_; }
  // text: without the break; raw: with it.
  void Next(std::string_view& text, std::string_view& raw) {
    size_t start = pos_;
    size_t nl = b_.find('\n', pos_);
    size_t end = nl == std::string_view::npos ? b_.size() : nl;
    pos_ = nl == std::string_view::npos ? b_.size() : nl + 1;
    size_t textEnd = (end > start && b_[end - 1] == '\r') ? end - 1 : end;
    text = b_.substr(start, textEnd - start);
    raw = b_.substr(start, pos_ - start);
    ++line_;
  }

 private:
  std::string_view b_;
  size_t pos_ = 0;
  int line_ = 0;
};

// The text after "=" of a property line, without its trailing comment.
std::string ValueTextOf(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.remove_suffix(1);
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view v = line.substr(eq + 1);
  bool inString = false;
  size_t cut = v.size();
  for (size_t k = 0; k < v.size(); ++k) {
    if (v[k] == '"') inString = !inString;
    if (v[k] == '\'' && !inString) {
      cut = k;
      break;
    }
  }
  return std::string(Trim(v.substr(0, cut)));
}

std::string EolOf(std::string_view raw) {
  if (raw.size() >= 2 && raw.substr(raw.size() - 2) == "\r\n") return "\r\n";
  if (!raw.empty() && raw.back() == '\n') return "\n";
  return "\r\n";
}

// "Begin <progId> <name>" into the node's parts; false when class or name are missing.
bool SplitBegin(std::string_view text, std::string_view raw, VBControl::Node& node) {
  auto blank = [&](size_t p) { return text[p] == ' ' || text[p] == '\t'; };
  auto skipBlanks = [&](size_t p) {
    while (p < text.size() && blank(p))
      ++p;
    return p;
  };
  auto skipWord = [&](size_t p) {
    while (p < text.size() && !blank(p))
      ++p;
    return p;
  };
  size_t indent = skipBlanks(0);
  size_t progStart = skipBlanks(indent + 5);  // after "Begin"
  size_t progEnd = skipWord(progStart);
  size_t nameStart = skipBlanks(progEnd);
  size_t nameEnd = skipWord(nameStart);
  if (progEnd == progStart || nameEnd == nameStart) return false;
  node.indent.assign(text.substr(0, indent));
  node.progId.assign(text.substr(progStart, progEnd - progStart));
  node.name.assign(text.substr(nameStart, nameEnd - nameStart));
  node.beginPrefix.assign(raw.substr(0, nameStart));
  node.beginSuffix.assign(raw.substr(nameEnd));
  return true;
}

// The rest of a BeginProperty ... EndProperty block (nested ones inside), appended to raw.
void ReadPropertyBlock(LineReader& r, std::string& raw, int firstLine) {
  int depth = 1;
  while (depth > 0) {
    if (!r.More()) throw FileFormatError(firstLine, "'BeginProperty' without 'EndProperty'");
    std::string_view text, lineRaw;
    r.Next(text, lineRaw);
    std::string_view t = Trim(text);
    if (StartsWith(t, "BeginProperty")) ++depth;
    if (t == "EndProperty") --depth;
    raw.append(lineRaw);
  }
}

// Where a trimmed part of a line starts in the line.
size_t OffsetIn(std::string_view line, std::string_view part) {
  return static_cast<size_t>(part.data() - line.data());
}

// Controls nested deeper than this are refused: no real form comes near it, and every walk over
// the controls (reading, writing, the designer) goes that deep.
constexpr int kMaxDesignerDepth = 100;

std::shared_ptr<VBControl::Node> ReadNode(LineReader& r, std::string_view text,
                                          std::string_view raw, int line, int depth = 1) {
  auto node = std::make_shared<VBControl::Node>();
  if (!SplitBegin(text, raw, *node))
    throw FileFormatError(line, "'Begin' without a class and a name");
  if (depth > kMaxDesignerDepth)
    throw FileFormatError(line, "controls are nested more than " +
                                    std::to_string(kMaxDesignerDepth) + " levels deep");
  auto what = [&] {
    return "'Begin " + Excerpt(node->progId + " " + node->name) + "' (line " +
           std::to_string(line) + ")";
  };
  using Item = VBControl::Node::Item;
  for (;;) {
    if (!r.More()) throw FileFormatError(line, what() + " has no matching 'End'");
    std::string_view t, lr;
    r.Next(t, lr);
    int ln = r.LineNo();
    std::string_view tt = Trim(t);
    if (StartsWith(tt, "Begin ") || StartsWith(tt, "Begin\t")) {
      auto child = ReadNode(r, t, lr, ln, depth + 1);
      child->parent = node;
      node->items.push_back(VBControl::Node::ChildItem(std::move(child)));
    } else if (StartsWith(tt, "BeginProperty")) {
      std::string_view key = Trim(tt.substr(13));
      key = key.substr(0, key.find_first_of(" \t"));
      Item it = node->MakeLines(Item::kRaw, lr, OffsetIn(lr, key), key.size());
      ReadPropertyBlock(r, node->text, ln);
      it.len = static_cast<uint32_t>(node->text.size() - it.off);
      node->items.push_back(it);
    } else if (tt == "End") {
      node->endRaw.assign(lr);
      // Grown by doubling while read: the slack would stay for the life of the project.
      node->items.shrink_to_fit();
      node->text.shrink_to_fit();
      return node;
    } else if (tt.empty()) {
      node->items.push_back(node->MakeLines(Item::kRaw, lr, 0, 0));
    } else if (StartsWith(t, "Attribute ")) {
      // The attributes follow the designer block: its End is missing.
      throw FileFormatError(ln, what() + " has no matching 'End' before this line");
    } else if (const size_t eq = tt.find('='); eq != std::string_view::npos) {
      const std::string_view key = Trim(tt.substr(0, eq));
      node->items.push_back(node->MakeLines(Item::kProperty, lr, OffsetIn(lr, key), key.size()));
    } else {
      throw FileFormatError(ln, "unexpected line in the designer block: '" + Excerpt(tt) + "'");
    }
  }
}

// A class's BEGIN ... END block: a node without name.
std::shared_ptr<VBControl::Node> ReadClassBlock(LineReader& r, std::string_view raw, int line) {
  auto node = std::make_shared<VBControl::Node>();
  node->beginPrefix.assign(raw.substr(0, raw.find_first_of("\r\n")));
  node->beginSuffix.assign(raw.substr(node->beginPrefix.size()));
  for (;;) {
    if (!r.More()) throw FileFormatError(line, "'BEGIN' has no matching 'END'");
    std::string_view t, lr;
    r.Next(t, lr);
    std::string_view tt = Trim(t);
    if (tt == "END") {
      node->endRaw.assign(lr);
      // Grown by doubling while read: the slack would stay for the life of the project.
      node->items.shrink_to_fit();
      node->text.shrink_to_fit();
      return node;
    }
    if (const size_t eq = tt.find('='); eq != std::string_view::npos) {
      const std::string_view key = Trim(tt.substr(0, eq));
      node->items.push_back(
          node->MakeLines(VBControl::Node::Item::kProperty, lr, OffsetIn(lr, key), key.size()));
    } else {
      node->items.push_back(node->MakeLines(VBControl::Node::Item::kRaw, lr, 0, 0));
    }
  }
}

// From this size of the header on, the code is kept apart from the file's bytes.
constexpr size_t kOwnCodeTextFrom = 4096;

const char* const kFormAttributes =
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = False\r\n"
    "Attribute VB_PredeclaredId = True\r\n"
    "Attribute VB_Exposed = False\r\n";
const char* const kObjectAttributes =
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = True\r\n"
    "Attribute VB_PredeclaredId = False\r\n"
    "Attribute VB_Exposed = False\r\n";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Designer nodes.

VBControl::Node::Item VBControl::Node::MakeLines(Item::Kind kind, std::string_view raw,
                                                 size_t keyAt, size_t keyLen) {
  Item it;
  it.kind = kind;
  it.off = static_cast<uint32_t>(text.size());
  it.len = static_cast<uint32_t>(raw.size());
  it.keyAt = static_cast<uint32_t>(keyAt);
  it.keyLen = static_cast<uint32_t>(keyLen);
  text.append(raw);
  return it;
}

void VBControl::Node::SetRaw(Item& it, std::string_view raw) {
  deadBytes += it.len;
  it.off = static_cast<uint32_t>(text.size());
  it.len = static_cast<uint32_t>(raw.size());
  text.append(raw);
  // Edits leave dead lines behind; once they are most of the text, it is made anew.
  if (deadBytes > 4096 && deadBytes * 2 > text.size()) {
    std::string live;
    live.reserve(text.size() - deadBytes);
    for (auto& x : items) {
      if (x.kind == Item::kChild) continue;
      const uint32_t at = static_cast<uint32_t>(live.size());
      live.append(Raw(x));
      x.off = at;
    }
    text = std::move(live);
    deadBytes = 0;
  }
}

std::string VBControl::Node::PropertyText(const std::string& key, bool* has) const {
  for (const auto& it : items) {
    if (it.kind == Item::kProperty && vb::SameText(Key(it), key)) {
      if (has) *has = true;
      return ValueTextOf(Raw(it));
    }
  }
  if (has) *has = false;
  return {};
}

void VBControl::Node::SetPropertyText(const std::string& key, const std::string& valueText) {
  for (auto& it : items) {
    if (it.kind != Item::kProperty || !vb::SameText(Key(it), key)) continue;
    // Keep the line's layout up to the value: "   Caption         =   ".
    const std::string_view raw = Raw(it);
    size_t eq = raw.find('=');
    size_t v = eq + 1;
    while (v < raw.size() && (raw[v] == ' ' || raw[v] == '\t'))
      ++v;
    SetRaw(it, std::string(raw.substr(0, v)) + valueText + EolOf(raw));
    return;
  }
  std::string pad = key;
  if (pad.size() < 16) pad.resize(16, ' ');
  Item fresh = MakeLines(Item::kProperty, indent + "   " + pad + "=   " + valueText + "\r\n",
                         indent.size() + 3, key.size());
  // Properties are kept in alphabetical order, before the controls inside.
  const std::string lowerKey = vb::AnsiLCase(key);
  auto pos = items.begin();
  for (; pos != items.end(); ++pos) {
    if (pos->kind == Item::kChild) break;
    if (pos->keyLen != 0 && vb::AnsiLCase(std::string(Key(*pos))) > lowerKey) break;
  }
  items.insert(pos, fresh);
}

void VBControl::Node::RemoveProperty(const std::string& key) {
  std::erase_if(items, [&](const Item& it) {
    if (it.kind != Item::kProperty || !vb::SameText(Key(it), key)) return false;
    deadBytes += it.len;
    return true;
  });
}

std::vector<std::string> VBControl::Node::PropertyNames() const {
  std::vector<std::string> out;
  for (const auto& it : items)
    if (it.kind == Item::kProperty) out.emplace_back(Key(it));
  return out;
}

std::vector<std::shared_ptr<VBControl::Node>> VBControl::Node::Children() const {
  std::vector<std::shared_ptr<Node>> out;
  for (const auto& it : items)
    if (it.kind == Item::kChild) out.push_back(it.child);
  return out;
}

void VBControl::Node::Descendants(std::vector<std::shared_ptr<Node>>& out) const {
  for (const auto& it : items) {
    if (it.kind != Item::kChild) continue;
    out.push_back(it.child);
    it.child->Descendants(out);
  }
}

int32_t VBControl::Node::Index() const {
  bool has = false;
  std::string t = PropertyText("Index", &has);
  if (!has) return -1;
  int32_t v = -1;
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

void VBControl::Node::Serialize(std::string& out,
                                const std::function<void(std::string&)>& lines) const {
  out.append(beginPrefix);
  out.append(name);
  out.append(beginSuffix);
  for (const auto& it : items) {
    if (it.kind == Item::kChild) {
      it.child->Serialize(out, lines);
    } else if (lines) {
      std::string raw(Raw(it));
      lines(raw);
      out.append(raw);
    } else {
      out.append(Raw(it));
    }
  }
  out.append(endRaw);
}

// ---------------------------------------------------------------------------------------------
// Property values.

vb::Variant ParsePropertyValue(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    std::string s;
    for (size_t k = 1; k + 1 < text.size(); ++k) {
      s.push_back(text[k]);
      if (text[k] == '"' && k + 2 < text.size() && text[k + 1] == '"') ++k;
    }
    return vb::Variant(s);
  }
  const char* b = text.data();
  const char* e = b + text.size();
  if (!text.empty()) {
    int64_t n = 0;
    auto r = std::from_chars(b, e, n);
    if (r.ec == std::errc() && r.ptr == e && n >= INT32_MIN && n <= INT32_MAX)
      return vb::Variant(static_cast<int32_t>(n));
    double d = 0;
    auto rd = std::from_chars(b, e, d);
    if (rd.ec == std::errc() && rd.ptr == e) return vb::Variant(d);
    if (text.size() > 2 && (text[0] == '&') && (text[1] == 'H' || text[1] == 'h')) {
      std::string_view hex(text);
      hex.remove_prefix(2);
      if (!hex.empty() && hex.back() == '&') hex.remove_suffix(1);
      uint32_t u = 0;
      auto rh = std::from_chars(hex.data(), hex.data() + hex.size(), u, 16);
      if (rh.ec == std::errc() && rh.ptr == hex.data() + hex.size())
        return vb::Variant(static_cast<int32_t>(u));
    }
  }
  return vb::Variant(text);
}

std::string FormatPropertyValue(const vb::Variant& v) {
  switch (v.Type()) {
    case vb::VarType::Boolean:
      return v.GetBoolean() ? "-1  'True" : "0   'False";
    case vb::VarType::Integer:
      return std::to_string(v.GetInteger());
    case vb::VarType::Long:
      return std::to_string(v.GetLong());
    case vb::VarType::Double: {
      double d = v.GetDouble();
      if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(int64_t(d));
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
    case vb::VarType::String: {
      std::string out = "\"";
      for (char c : v.GetString()) {
        out.push_back(c);
        if (c == '"') out.push_back('"');
      }
      out.push_back('"');
      return out;
    }
    default:
      vb::Raise(vb::err::kInvalidPropertyValue, "VBIDE");
  }
}

// ---------------------------------------------------------------------------------------------
// Component files.

vbext_ComponentType ComponentFile::TypeOfExtension(const std::string& ext) {
  std::string e = vb::AnsiLCase(ext);
  if (e == ".bas") return vbext_ct_StdModule;
  if (e == ".cls") return vbext_ct_ClassModule;
  if (e == ".frm") return vbext_ct_VBForm;
  if (e == ".ctl") return vbext_ct_UserControl;
  if (e == ".pag") return vbext_ct_PropPage;
  if (e == ".dob") return vbext_ct_DocObject;
  if (e == ".dsr") return vbext_ct_ActiveXDesigner;
  return static_cast<vbext_ComponentType>(0);
}

std::string ComponentFile::ExtensionOf(vbext_ComponentType type) {
  switch (type) {
    case vbext_ct_StdModule:
      return ".bas";
    case vbext_ct_ClassModule:
      return ".cls";
    case vbext_ct_VBForm:
    case vbext_ct_VBMDIForm:
      return ".frm";
    case vbext_ct_UserControl:
      return ".ctl";
    case vbext_ct_PropPage:
      return ".pag";
    case vbext_ct_DocObject:
      return ".dob";
    case vbext_ct_ActiveXDesigner:
      return ".dsr";
    case vbext_ct_ResFile:
      return ".res";
    default:
      return "";
  }
}

std::string ComponentFile::CompanionExtensionOf(const std::string& mainExt) {
  std::string e = vb::AnsiLCase(mainExt);
  if (e == ".frm") return ".frx";
  if (e == ".ctl") return ".ctx";
  if (e == ".dob") return ".dox";
  if (e == ".pag") return ".pgx";
  if (e == ".dsr") return ".dca";
  return "";
}

std::string ComponentFile::CompanionExtensionOf(const std::string& mainExt,
                                                std::string_view reference) {
  std::string ext = CompanionExtensionOf(mainExt);
  if (ext == ".dca") {
    const size_t dot = reference.rfind('.');
    if (dot != std::string_view::npos && vb::SameTextAscii(reference.substr(dot), ".dsx"))
      ext = reference.substr(dot);
  }
  return ext;
}

namespace {

// The line that gives the component its name: "Attribute VB_Name", at the start of its line, in
// any case, as VB reads its keywords.
bool IsNameAttributeLine(std::string_view text) {
  return StartsWithText(text, "Attribute ") && StartsWithText(TrimLeft(text.substr(10)), "VB_Name");
}

// What an editor that saves UTF-8 puts before the first line (Notepad does).
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A character no person types into code: a control character other than the tab.
bool IsControlInCode(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && c != '\t') || b == 0x7F;
}

bool IsOutsideAscii(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// The bytes outside ASCII at the start of a line, after its blanks, with any blanks between them:
// what an editor or a conversion leaves there (a byte-order mark, read as text or encoded twice,
// a no-break space, a zero-width space in UTF-8); VB reads none of it as a blank.
std::string_view LeadingBytesOutsideAscii(std::string_view text) {
  text = TrimLeft(text);
  size_t n = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (IsOutsideAscii(text[k]))
      n = k + 1;
    else if (text[k] != ' ' && text[k] != '\t')
      break;
  }
  return text.substr(0, n);
}

// Whether a line would name the file but for what VB reads as code in it: blanks before it,
// bytes outside ASCII in front of it or control characters in it (a form feed, a Ctrl-Z, a
// carriage return inside the keyword).
bool NameLineAmidCode(std::string_view text) {
  std::string printable;
  if (std::any_of(text.begin(), text.end(), IsControlInCode)) {
    printable.assign(text);
    std::erase_if(printable, IsControlInCode);
    text = printable;
  }
  text = TrimLeft(text);
  text.remove_prefix(LeadingBytesOutsideAscii(text).size());
  return IsNameAttributeLine(TrimLeft(text));
}

// What in a line VB reads as code other than a person wrote it: "a UTF-8 byte-order mark", "the
// control character 0x0C", "the bytes 0xFF 0xFE" (outside ASCII at its start; `leading` tells
// so); "" for a plain line.
std::string OddBytesOf(std::string_view text, bool* leading = nullptr) {
  static const char kHex[] = "0123456789ABCDEF";
  auto hex = [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return std::string("0x") + kHex[b >> 4] + kHex[b & 15];
  };
  if (leading) *leading = false;
  const std::string_view outside = LeadingBytesOutsideAscii(text);
  if (outside == kByteOrderMark) return "a UTF-8 byte-order mark";
  if (const auto odd = std::find_if(text.begin(), text.end(), IsControlInCode); odd != text.end())
    return "the control character " + hex(*odd);
  if (outside.empty()) return {};
  if (leading) *leading = true;
  std::string said = outside.size() == 1 ? "the byte" : "the bytes";
  constexpr size_t kShown = 8;
  for (size_t k = 0; k < outside.size() && k < kShown; ++k)
    said += " " + hex(outside[k]);
  return outside.size() > kShown ? said + " ..." : said;
}

// Where the head's lines above the name attribute end, from the line just read (`text`, r past
// it). Comment and blank lines (a licence, a history) that lead down to an Attribute VB_Name line
// stay in the head: this answers that line. A comment continued with " _" takes its next line,
// whatever it holds, but the name line: that line is the file's name, never a comment's rest
// (taken into the comment, it would leave the file unnamed alone and named twice in a project).
// A line VB reads as code that a name line follows, or a line that would name the file but for
// what VB reads as code in it: VB would read the file unnamed, its name line among its code, and
// a save would name it twice. Throws, naming the line. Answers 0 when no name line follows: the
// file goes by the name its project gives it.
int NameBelowComments(LineReader r, std::string_view text) {
  bool inComment = false;
  int codeLine = 0;
  std::string_view code;
  for (;;) {
    const bool named = IsNameAttributeLine(text);
    if (!codeLine && named) return r.LineNo();
    if (!codeLine) {
      const scan::LineClass c = scan::Classify(text);
      if ((!inComment && c.kind != scan::kBlank && c.kind != scan::kComment) ||
          (inComment && NameLineAmidCode(text))) {
        codeLine = r.LineNo();
        code = text;
      }
      inComment = scan::CommentGoesOn(inComment, c);
    }
    if (codeLine && (named || NameLineAmidCode(text))) {
      bool leading = false;
      const std::string odd = OddBytesOf(code, &leading);
      if (codeLine == r.LineNo())
        throw FileFormatError(codeLine, "'Attribute VB_Name' is written with " +
                                            (odd.empty() ? "blanks" : odd) +
                                            (odd.empty() || leading ? " before it" : "") +
                                            ": VB reads the line as code, and a save would name "
                                            "the module twice");
      throw FileFormatError(
          codeLine, (odd.empty() ? "'" + Excerpt(Trim(code)) + "'" : "a line with " + odd) +
                        " stands above 'Attribute VB_Name' on line " + std::to_string(r.LineNo()) +
                        ": VB reads it as code, and a save would name the "
                        "module twice");
    }
    if (!r.More()) return 0;
    std::string_view raw;
    r.Next(text, raw);
  }
}

}  // namespace

static bool NeedsDesigner(vbext_ComponentType t) {
  return t == vbext_ct_VBForm || t == vbext_ct_VBMDIForm || t == vbext_ct_PropPage ||
         t == vbext_ct_UserControl || t == vbext_ct_DocObject || t == vbext_ct_ActiveXDesigner;
}

std::unique_ptr<ComponentFile> ComponentFile::Parse(std::string bytes, vbext_ComponentType type,
                                                    const std::string& givenName) {
  // VB source holds no NUL byte: such a file is binary, and read as code it would be written back
  // changed (its blanks and line breaks, a name attribute added). Only lines of NUL bytes and
  // blanks after the last line of text, as some tools pad a file, are kept as code lines.
  if (const size_t nul = bytes.find('\0'); nul != std::string::npos) {
    const size_t lastText = bytes.find_last_not_of(std::string_view("\0 \t\r\n", 5));
    const size_t padding = lastText == std::string::npos ? 0 : bytes.find('\n', lastText);
    if (lastText == std::string::npos || padding == std::string::npos || nul < padding)
      throw FileFormatError(
          1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + nul, '\n')),
          "a NUL byte stands in the line: this is a binary file, not VB source");
  }
  auto f = std::make_unique<ComponentFile>();
  f->type_ = type;
  LineReader r(bytes);
  bool sawName = false;
  bool sawDesigner = false;
  size_t codeStart = bytes.size();
  int codeLine = 0;
  int designerEnd = 0;  // the line of the designer block's End
  int nameBelow = 0;    // the name attribute's line, below comment lines that stand above it
  while (r.More()) {
    size_t at = r.Pos();
    std::string_view text, raw;
    r.Next(text, raw);
    int ln = r.LineNo();
    std::string_view t = TrimLeft(text);
    if (ln < nameBelow) {
      f->header_.push_back({HeaderItem::kRaw, std::string(raw), nullptr});
    } else if (ln == 1 && StartsWith(t, "VERSION ")) {
      f->header_.push_back({HeaderItem::kRaw, std::string(raw), nullptr});
    } else if (!sawName && StartsWithText(t, "Object") && t.find('=') != std::string_view::npos &&
               Trim(t.substr(6)).substr(0, 1) == "=") {
      f->header_.push_back({HeaderItem::kRaw, std::string(raw), nullptr});
    } else if (!sawName && !sawDesigner && (StartsWith(t, "Begin ") || StartsWith(t, "Begin\t"))) {
      f->root_ = ReadNode(r, text, raw, ln);
      f->header_.push_back({HeaderItem::kDesigner, {}, f->root_});
      sawDesigner = true;
      designerEnd = r.LineNo();
    } else if (!sawName && !sawDesigner && Trim(t) == "BEGIN") {
      // A class holds one BEGIN block; a second one is kept where it stands all the same.
      auto block = ReadClassBlock(r, raw, ln);
      if (!f->classBlock_) f->classBlock_ = block;
      f->header_.push_back({HeaderItem::kClassBlock, {}, block});
    } else if (!sawName && Trim(t) == "End") {
      throw FileFormatError(ln, "'End' without a matching 'Begin'");
    } else if (!sawName && sawDesigner && (StartsWith(t, "Begin ") || StartsWith(t, "Begin\t"))) {
      throw FileFormatError(ln, "'" + Excerpt(Trim(t)) +
                                    "' after the designer block has ended at line " +
                                    std::to_string(designerEnd));
    } else if (!sawName && IsNameAttributeLine(text)) {
      if (text.find('\r') != std::string_view::npos)
        throw FileFormatError(
            ln, "a carriage return without a line feed ends a line: '" + Excerpt(text) + "'");
      std::string v = ValueTextOf(TrimLeft(text.substr(10)));
      vb::Variant name = ParsePropertyValue(v);
      if (!name.IsString() || v.empty() || v.front() != '"')
        throw FileFormatError(ln, "the name in 'Attribute VB_Name' is not quoted");
      f->name_ = name.GetString();
      if (!IsComponentFileName(f->name_))
        throw FileFormatError(ln, "'" + Excerpt(f->name_) + "' is not a valid component name");
      f->nameEol_ = EolOf(raw);
      f->header_.push_back({HeaderItem::kNameAttribute, std::string(raw), nullptr});
      sawName = true;
    } else if (StartsWith(text, "Attribute ")) {
      f->header_.push_back({HeaderItem::kRaw, std::string(raw), nullptr});
    } else if (!sawName && (nameBelow = NameBelowComments(r, text)) > 0) {
      // Comment lines above the name attribute (a licence, a history) stay where they stand, and
      // so does the attribute: the file is named by it, never given a second one.
      f->header_.push_back({HeaderItem::kRaw, std::string(raw), nullptr});
    } else {
      codeStart = at;
      codeLine = ln;
      break;
    }
  }
  if (NeedsDesigner(type) && !sawDesigner)
    throw FileFormatError(1, "the designer block ('Begin ...' ... 'End') is missing");
  if (!sawName && IsComponentFileName(givenName)) {
    // Written outside the IDE: the file goes by the name the project gives it, and gets the
    // attribute where VB writes it, ahead of the other attributes, once it is saved changed.
    f->name_ = givenName;
    f->nameMissing_ = true;
    auto at = std::find_if(f->header_.begin(), f->header_.end(), [](const HeaderItem& h) {
      return h.kind == HeaderItem::kRaw && StartsWith(h.raw, "Attribute ");
    });
    f->header_.insert(at, {HeaderItem::kNameAttribute, {}, nullptr});
    sawName = true;
  }
  if (!sawName)
    throw FileFormatError(codeLine ? codeLine : std::max(r.LineNo(), 1),
                          "'Attribute VB_Name' is missing before the code");
  if (type == vbext_ct_VBForm && f->root_ && vb::SameText(f->root_->progId, "VB.MDIForm"))
    f->type_ = vbext_ct_VBMDIForm;

  // The code: every line but the hidden attribute lines.
  CodeText& code = f->code_;
  LineStore& store = code.Store();
  std::vector<HiddenAttribute>& hidden = code.Hidden();
  // A form's designer block, now in its nodes, is often most of the file: the code goes into a
  // text of its own and the file's buffer is freed for the next file, so that a large project
  // does not hold its designer blocks twice.
  std::string codeBytes =
      codeStart >= kOwnCodeTextFrom ? bytes.substr(codeStart) : std::move(bytes);
  if (codeStart >= kOwnCodeTextFrom) {
    codeStart = 0;
    std::string().swap(bytes);
  }
  store.Assign(std::move(codeBytes), codeStart, [&](std::string_view text, size_t rawLen) {
    if (text.size() < 10 || text[0] != 'A' || !StartsWith(text, "Attribute ")) return true;
    HiddenAttribute h;
    h.raw.assign(text.data(), rawLen);
    h.afterLine = static_cast<int32_t>(store.Count());
    hidden.push_back(std::move(h));
    return false;
  });
  if (!hidden.empty()) code.AnchorHidden();
  return f;
}

std::unique_ptr<ComponentFile> ComponentFile::Opaque(std::string bytes, vbext_ComponentType type,
                                                     const std::string& name) {
  auto f = std::make_unique<ComponentFile>();
  f->type_ = type;
  f->name_ = name;
  f->opaque_ = true;
  f->hasCode_ = false;
  f->opaqueBytes_ = std::move(bytes);
  return f;
}

namespace {

// A designer file as the IDE writes a new one: its Begin block with the properties padded as
// the IDE pads them, then the name and the other attributes.
std::string DesignerText(const std::string& progId, const std::string& name,
                         std::initializer_list<std::pair<const char*, std::string>> props,
                         const char* attributes) {
  std::string text = "VERSION 5.00\r\nBegin " + progId + " " + name + " \r\n";
  for (const auto& [key, value] : props) {
    std::string padded = key;
    if (padded.size() < 16) padded.resize(16, ' ');
    text += "   " + padded + "=   " + value + "\r\n";
  }
  return text + "End\r\nAttribute VB_Name = \"" + name + "\"\r\n" + attributes;
}

}  // namespace

std::unique_ptr<ComponentFile> ComponentFile::New(vbext_ComponentType type,
                                                  const std::string& name) {
  const std::string q = "\"" + name + "\"";
  std::string text;
  switch (type) {
    case vbext_ct_StdModule:
      text = "Attribute VB_Name = " + q + "\r\n";
      break;
    case vbext_ct_ClassModule:
      text =
          "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n"
          "  Persistable = 0  'NotPersistable\r\n  DataBindingBehavior = 0  'vbNone\r\n"
          "  DataSourceBehavior  = 0  'vbNone\r\n  MTSTransactionMode  = 0  'NotAnMTSObject\r\n"
          "END\r\nAttribute VB_Name = " +
          q + "\r\n" + kObjectAttributes;
      break;
    case vbext_ct_VBForm:
      text = DesignerText("VB.Form", name,
                          {{"Caption", q},
                           {"ClientHeight", "3090"},
                           {"ClientLeft", "60"},
                           {"ClientTop", "450"},
                           {"ClientWidth", "4680"},
                           {"LinkTopic", q},
                           {"ScaleHeight", "3090"},
                           {"ScaleWidth", "4680"},
                           {"StartUpPosition", "3  'Windows Default"}},
                          kFormAttributes);
      break;
    case vbext_ct_VBMDIForm:
      text = DesignerText("VB.MDIForm", name,
                          {{"BackColor", "&H8000000C&"},
                           {"Caption", q},
                           {"ClientHeight", "3195"},
                           {"ClientLeft", "60"},
                           {"ClientTop", "345"},
                           {"ClientWidth", "4680"},
                           {"LinkTopic", "\"MDIForm1\""},
                           {"StartUpPosition", "3  'Windows Default"}},
                          kFormAttributes);
      break;
    case vbext_ct_UserControl:
      text = DesignerText("VB.UserControl", name,
                          {{"ClientHeight", "3600"},
                           {"ClientLeft", "0"},
                           {"ClientTop", "0"},
                           {"ClientWidth", "4800"},
                           {"ScaleHeight", "3600"},
                           {"ScaleWidth", "4800"}},
                          kObjectAttributes);
      break;
    case vbext_ct_PropPage:
      text = DesignerText("VB.PropertyPage", name,
                          {{"Caption", q},
                           {"ClientHeight", "3600"},
                           {"ClientLeft", "0"},
                           {"ClientTop", "0"},
                           {"ClientWidth", "4800"},
                           {"PaletteMode", "0  'Halftone"},
                           {"ScaleHeight", "3600"},
                           {"ScaleWidth", "4800"}},
                          kObjectAttributes);
      break;
    case vbext_ct_DocObject:
      text = DesignerText("VB.UserDocument", name,
                          {{"ClientHeight", "3600"},
                           {"ClientLeft", "0"},
                           {"ClientTop", "0"},
                           {"ClientWidth", "4800"},
                           {"HScrollSmallChange", "225"},
                           {"ScaleHeight", "3600"},
                           {"ScaleWidth", "4800"},
                           {"VScrollSmallChange", "225"}},
                          kObjectAttributes);
      break;
    default:
      vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE",
                "A component of type " + std::to_string(int(type)) + " cannot be added");
  }
  auto f = Parse(std::move(text), type);
  f->headerChanged_ = true;
  return f;
}

void ComponentFile::MarkSaved() {
  // A file saved with changes holds the attribute it was read without from now on.
  if (nameMissing_ && Changed()) {
    nameMissing_ = false;
    nameChanged_ = true;
  }
  crlf_ = crlf_ || Changed();
  ClearChanged();
}

void ComponentFile::SetName(const std::string& name) {
  name_ = name;
  nameChanged_ = true;
  headerChanged_ = true;
  if (root_) root_->name = name;
}

std::string ComponentFile::CompanionReference() const {
  if (!root_) return {};
  std::vector<std::shared_ptr<VBControl::Node>> nodes{root_};
  root_->Descendants(nodes);
  for (const auto& n : nodes) {
    for (const auto& it : n->items) {
      if (it.kind == VBControl::Node::Item::kChild) continue;
      // "Form1.frx":0000 or $"Form1.frx":0000
      const std::string_view raw = n->Raw(it);
      size_t q = raw.find('"');
      while (q != std::string_view::npos) {
        size_t close = raw.find('"', q + 1);
        if (close == std::string_view::npos) break;
        if (close + 1 < raw.size() && raw[close + 1] == ':')
          return std::string(raw.substr(q + 1, close - q - 1));
        q = raw.find('"', close + 1);
      }
    }
  }
  return {};
}

namespace {

// Points every "oldName": of text (letter case ignored) at newName; renamed(k) is told the place of
// each, in the text as it is by then.
bool ReplaceCompanionReferences(std::string& text, std::string_view oldName,
                                std::string_view newName,
                                const std::function<void(size_t)>& renamed = {}) {
  const std::string pattern = "\"" + std::string(oldName) + "\":";
  bool any = false;
  for (size_t k = 0; k + pattern.size() <= text.size(); ++k) {
    if (vb::SameText(std::string_view(text).substr(k, pattern.size()), pattern)) {
      text.replace(k + 1, oldName.size(), newName);
      if (renamed) renamed(k);
      k += newName.size();
      any = true;
    }
  }
  return any;
}

}  // namespace

void ComponentFile::RenameCompanionReferences(const std::string& oldName,
                                              const std::string& newName) {
  if (!root_ || oldName.empty() || vb::SameText(oldName, newName)) return;
  std::vector<std::shared_ptr<VBControl::Node>> nodes{root_};
  root_->Descendants(nodes);
  for (const auto& n : nodes) {
    for (auto& it : n->items) {
      if (it.kind == VBControl::Node::Item::kChild) continue;
      std::string raw(n->Raw(it));
      // A name before the key moves it.
      const bool renamed = ReplaceCompanionReferences(raw, oldName, newName, [&](size_t k) {
        if (k < it.keyAt)
          it.keyAt = static_cast<uint32_t>(it.keyAt + newName.size() - oldName.size());
      });
      if (renamed) {
        n->SetRaw(it, raw);
        headerChanged_ = true;
      }
    }
  }
}

namespace {

// Every LF without a CR before it gets one.
void EndLinesWithCrLf(std::string& text) {
  size_t lone = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    lone += at == 0 || text[at - 1] != '\r';
  if (lone == 0) return;
  std::string out;
  out.reserve(text.size() + lone);
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out.push_back('\r');
    out.push_back(text[k]);
  }
  text.swap(out);
}

}  // namespace

std::string ComponentFile::Serialize(NameAttribute name) const {
  return SerializeNamingCompanion({}, name);
}

std::string ComponentFile::SerializeNamingCompanion(const std::string& reference,
                                                    NameAttribute name) const {
  if (opaque_) return opaqueBytes_;
  const std::string old = reference.empty() ? std::string() : CompanionReference();
  const bool rename = !old.empty() && !vb::SameText(old, reference);
  // Under new references the head is written as a changed one: the component keeps its own.
  const bool changed = Changed() || rename;
  std::function<void(std::string&)> lines;
  if (rename) lines = [&](std::string& raw) { ReplaceCompanionReferences(raw, old, reference); };
  std::string out;
  SerializeHead(out, lines, changed, name);
  code_.Serialize(out);
  // An unchanged file goes out byte for byte; a changed one as VB saves it, every line break a
  // CR LF, so that rewritten lines and the others do not end apart.
  if (crlf_ || changed) EndLinesWithCrLf(out);
  return out;
}

void ComponentFile::SerializeHead(std::string& out, const std::function<void(std::string&)>& lines,
                                  bool changed, NameAttribute name) const {
  for (const auto& h : header_) {
    switch (h.kind) {
      case HeaderItem::kRaw:
        out.append(h.raw);
        break;
      case HeaderItem::kNameAttribute:
        if (nameChanged_ || (nameMissing_ && (changed || name == kWithName))) {
          out.append("Attribute VB_Name = \"" + name_ + "\"" + nameEol_);
        } else {
          out.append(h.raw);
        }
        break;
      case HeaderItem::kDesigner:
        h.block->Serialize(out, lines);
        break;
      case HeaderItem::kClassBlock:
        h.block->Serialize(out);
        break;
    }
  }
}

int32_t ComponentFile::FileLineOf(int32_t line) const {
  if (opaque_) return line;
  std::string head;
  SerializeHead(head, {}, Changed(), kAsRead);
  return static_cast<int32_t>(std::count(head.begin(), head.end(), '\n')) +
         code_.HiddenLinesBefore(line) + line;
}

// ---------------------------------------------------------------------------------------------
// Paths and files.

const PathResolver::Folder& PathResolver::Listing(const std::string& dir) {
  auto [it, added] = folders_.try_emplace(dir);
  Folder& f = it->second;
  if (!added) return f;
  std::error_code ec;
  for (fs::directory_iterator d(dir.empty() ? "/" : dir, ec), end; !ec && d != end;
       d.increment(ec)) {
    std::string name = d->path().filename().string();
    f.byLowerName.try_emplace(vb::NativeLCase(name), name);
    f.names.insert(std::move(name));
    f.listed = true;
  }
  if (!ec) f.listed = true;
  return f;
}

const std::string* PathResolver::OnlyNameReadingAs(const Folder& folder, std::string_view part) {
  const std::string wanted = vb::AnsiLCase(vb::Utf8ToAnsi(part));
  const std::string* found = nullptr;
  for (const std::string& name : folder.names) {
    if (vb::AnsiLCase(vb::Utf8ToAnsi(name)) != wanted) continue;
    if (found) return nullptr;  // two files read alike: neither is taken for the other
    found = &name;
  }
  return found;
}

namespace {

// A reference without its quotes and its drive; absolute tells whether it starts at a drive or
// at the root.
std::string_view UnquotedReference(std::string_view s, bool& absolute) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  absolute = false;
  if (s.size() >= 2 && s[1] == ':') {
    s.remove_prefix(2);
    absolute = true;
  }
  if (!s.empty() && (s[0] == '/' || s[0] == '\\')) absolute = true;
  return s;
}

}  // namespace

fs::path PathResolver::Resolve(const fs::path& baseDir, const std::string& ref, bool* missing) {
  bool absolute = false;
  const std::string_view s = UnquotedReference(ref, absolute);
  // cur holds the folder reached, without a trailing slash ("" stands for the root).
  const bool fromHere = !absolute && baseDir.empty();
  std::string cur = absolute ? std::string() : fromHere ? std::string(".") : baseDir.string();
  while (!cur.empty() && cur.back() == '/')
    cur.pop_back();
  std::vector<size_t> marks;     // where each name appended to cur begins (its slash)
  size_t probedUpTo = SIZE_MAX;  // names from this one on were not found: no more looking
  bool knownMissing = false;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view part = s.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!marks.empty()) {
        cur.resize(marks.back());
        marks.pop_back();
        if (marks.size() < probedUpTo) {
          probedUpTo = SIZE_MAX;
          knownMissing = false;
        }
      } else {
        const size_t slash = cur.rfind('/');
        cur.resize(slash == std::string::npos ? 0 : slash);
      }
      continue;
    }
    marks.push_back(cur.size());
    cur.push_back('/');
    if (marks.size() > probedUpTo) {
      cur.append(part);
      continue;
    }
    const Folder& folder = Listing(cur.substr(0, cur.size() - 1));
    if (folder.listed) {
      if (folder.names.count(std::string(part))) {
        cur.append(part);
        continue;
      }
      auto it = folder.byLowerName.find(vb::NativeLCase(part));
      if (it != folder.byLowerName.end()) {
        cur.append(it->second);
        continue;
      }
      if (lost_ == LostCharacters::kMatched && part.find('?') != std::string_view::npos) {
        if (const std::string* name = OnlyNameReadingAs(folder, part)) {
          cur.append(*name);
          continue;
        }
      }
      knownMissing = true;
    } else {
      // A folder that cannot be listed may still let a name through.
      cur.append(part);
      std::error_code ec;
      if (fs::exists(cur, ec)) continue;
      cur.resize(cur.size() - part.size());
    }
    cur.append(part);
    probedUpTo = marks.size();
  }
  if (missing) *missing = knownMissing;
  if (fromHere) return cur.size() > 2 ? fs::path(cur.substr(2)) : fs::path(".");
  return cur.empty() ? fs::path("/") : fs::path(cur);
}

fs::path PathResolver::ResolveReference(const fs::path& baseDir, const std::string& ref,
                                        bool* missing) {
  return Resolve(baseDir, vb::NativePath(ref), missing);
}

fs::path ResolvePath(const fs::path& baseDir, const std::string& ref) {
  PathResolver resolver;
  return resolver.Resolve(baseDir, ref);
}

fs::path FolderReached(const fs::path& baseDir, const std::string& ref) {
  bool absolute = false;
  const std::string_view s = UnquotedReference(ref, absolute);
  if (absolute) return {};
  // The depth below baseDir after each name, and the least it comes to.
  ptrdiff_t depth = 0, least = 0;
  for (size_t start = 0; start <= s.size();) {
    size_t end = s.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view part = s.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    depth += part == ".." ? -1 : 1;
    least = std::min(least, depth);
  }
  fs::path folder = baseDir.lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // "dir/"
  const ptrdiff_t climbs = -least;
  for (; least < 0 && folder != folder.parent_path(); ++least)
    folder = folder.parent_path();
  // The system stops a climb at the root, a copy's folder does not: kept in a copy, the reference
  // would name this very file.
  if (least < 0)
    vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE",
              "'" + ref + "' climbs " + std::to_string(climbs) + " folders up from " +
                  PathForMessage(baseDir) + ", which lies " + std::to_string(climbs + least) +
                  " below the root: a copy elsewhere would name the file itself, not its copy");
  return folder;
}

bool HasControlCharacter(std::string_view ref) {
  return std::any_of(ref.begin(), ref.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string PathForMessage(const fs::path& p) {
  // Windows counts characters; a byte that is no UTF-8 counts as one.
  constexpr size_t kMaxPath = 260, kKept = 120;
  const std::string& s = p.native();
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size();) {
    starts.push_back(i);
    char32_t cp = 0;
    vb::DecodeUtf8(s, i, cp);
  }
  if (starts.size() <= kMaxPath) return vb::PathForMessage(s);
  return vb::PathForMessage(s.substr(0, starts[kKept]) + "..." +
                            s.substr(starts[starts.size() - kKept]));
}

std::string FileNotFoundText(const fs::path& p) {
  return "File not found: '" + PathForMessage(p) + "'";
}

bool NextProjectLine(std::string_view text, size_t& pos, std::string_view& body,
                     std::string_view& raw) {
  if (pos >= text.size()) return false;
  const size_t begin = pos;
  size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    pos = text.size();
    body = raw = text.substr(begin);
  } else {
    pos = end + 1;
    if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    body = text.substr(begin, end - begin);
    raw = text.substr(begin, pos - begin);
  }
  // The mark belongs to the file, not to the first line's text: it stays in the line's bytes.
  if (begin == 0 && body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  return true;
}

void ForEachGroupProject(std::string_view text,
                         const std::function<void(int, bool, const std::string&)>& each) {
  size_t pos = 0;
  int lineNo = 0;
  std::string_view body, raw;
  while (NextProjectLine(text, pos, body, raw)) {
    ++lineNo;
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key(body.substr(0, eq));
    const bool startup = vb::SameText(key, "StartupProject");
    if (startup || vb::SameText(key, "Project"))
      each(lineNo, startup, std::string(body.substr(eq + 1)));
  }
}

bool HoldsNoLine(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

fs::path ResolveReference(const fs::path& baseDir, const std::string& ref) {
  PathResolver resolver;
  return resolver.ResolveReference(baseDir, ref);
}

std::string RelativeReference(const fs::path& dir, const fs::path& file) {
  std::string s = file.lexically_relative(dir).generic_string();
  if (s.empty()) s = file.generic_string();
  std::string ref = vb::AnsiPath(s);
  // A character the code page cannot hold would stand as "?", and a project reading the reference
  // would not find the file: it would be lost at the next load.
  if (vb::NativePath(ref) != s)
    vb::Raise(vb::err::kPathFileAccessError, "VBIDE",
              "'" + PathForMessage(file) +
                  "' cannot be named in a VB file: its path holds a character that the code "
                  "page " +
                  vb::CodePage() + " cannot hold");
  std::replace(ref.begin(), ref.end(), '/', '\\');
  return ref;
}

// No component file comes near this; a bound keeps a damaged reference (a sparse file, /proc)
// from filling the memory.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

std::string ReadBytes(const fs::path& p) {
  std::string out;
  const vb::ReadFileResult r = vb::ReadRegularFile(p, kMaxFileBytes, out);
  if (r == vb::ReadFileResult::kOk) return out;
  if (r == vb::ReadFileResult::kMissing)
    vb::Raise(vb::err::kFileNotFound, "VBIDE", FileNotFoundText(p));
  vb::Raise(
      vb::err::kPathFileAccessError, "VBIDE",
      "Cannot read '" + PathForMessage(p) + "': " + vb::ReadFileProblem(r, kMaxFileBytes, errno));
}

size_t DigestOf(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

bool ChangedSince(const fs::path& file, size_t digest, std::string_view bytes) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return false;
  const std::string there = ReadBytes(file);
  return DigestOf(there) != digest && there != bytes;
}

void FileBatch::Add(fs::path file, std::string bytes, Origin origin, Place place) {
  if (const auto found = index_.find(file); found != index_.end()) {
    Entry& f = files_[found->second];
    if (f.bytes == bytes) {
      // Written once.
    } else if (f.origin == kAsRead && origin == kChanged) {
      f.bytes = std::move(bytes);
      f.origin = kChanged;
    } else if (f.origin == kChanged && origin == kAsRead) {
      // The file as it was read yields to its change.
    } else {
      vb::Raise(vb::err::kPathFileAccessError, "VBIDE",
                "Cannot write '" + PathForMessage(file) +
                    "': two files of the save would go there with different contents");
    }
    return;
  }
  index_.emplace(file, files_.size());
  files_.push_back({std::move(file), std::move(bytes), origin, place});
}

std::optional<LinkId> LinkAt(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  std::error_code ec;
  const fs::path text = fs::read_symlink(p, ec);
  if (ec) return std::nullopt;
  return LinkId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                text.string()};
}

LinkInTheWay::LinkInTheWay(fs::path link, std::string text, fs::path file)
    : vb::VbError(vb::err::kPathFileAccessError, "VBIDE",
                  "Cannot write '" + PathForMessage(file) + "': '" + PathForMessage(link) +
                      "' on the way is a symbolic link to '" + PathForMessage(text) +
                      "' that the save may not follow"),
      link_(std::move(link)),
      text_(std::move(text)),
      file_(std::move(file)) {}

namespace {

// A descriptor, closed with its holder.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() {
    const int why = errno;  // of the failure a caller is about to read
    if (fd_ >= 0) ::close(fd_);
    errno = why;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The text of the link `name` in the folder; empty when it cannot be read.
std::string LinkText(int folder, const std::string& name) {
  std::string text(PATH_MAX, '\0');
  const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

// The folders of a save's files, opened for their writes: by their paths, or beneath a held
// folder (HeldFolder).
class SaveFolders {
 public:
  explicit SaveFolders(const HeldFolder* held) : held_(held) {}

  enum Need {
    kIfThere,  // none when a folder on the way is not there (errno says why)
    kMade,     // the folders missing on the way made, each added to `made`: 76 when one cannot be
    kThere,    // the writer's error when it cannot be opened
  };
  // The folder of `file`, open.
  Descriptor Open(const fs::path& file, Need need, std::vector<fs::path>* made = nullptr) const {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!held_ && need == kMade) MakeByPath(folder, *made);
    Descriptor d = held_ ? Beneath(file, need, made)
                         : Descriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!d && need == kThere) {
      const vb::FileFailure failure = vb::FileFailureOf(errno);
      vb::Raise(failure.number, "VBIDE",
                failure.text + ": cannot write '" + PathForMessage(file) + "'");
    }
    return d;
  }

  // Removes a folder that Open made, while it is empty; beneath a held folder only while the way
  // to it is still the one it was made on.
  void Remove(const fs::path& folder) const {
    if (!held_) {
      std::error_code ec;
      fs::remove(folder, ec);
      return;
    }
    try {
      if (const Descriptor up = Beneath(folder, kIfThere, nullptr))
        ::unlinkat(up.get(), folder.filename().c_str(), AT_REMOVEDIR);
    } catch (const LinkInTheWay&) {
      // Nothing the save made lies there.
    }
  }

  // Whether a link at a file's own place is followed (a save by paths), or is the file's place,
  // replaced by it (beneath a held folder).
  bool FollowsLinks() const { return !held_; }

 private:
  static void MakeByPath(const fs::path& folder, std::vector<fs::path>& made) {
    std::vector<fs::path> missing;
    for (fs::path d = folder; !d.empty() && !fs::exists(d); d = d.parent_path()) {
      missing.push_back(d);
      if (d == d.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      std::error_code ec;
      if (!fs::create_directory(*it, ec) || ec) NotFound(*it);
      made.push_back(*it);
    }
  }

  [[noreturn]] static void NotFound(const fs::path& folder) {
    vb::Raise(vb::err::kPathNotFound, "VBIDE", "Path not found: '" + PathForMessage(folder) + "'");
  }

  // The folder of `file` beneath the held folder, one name at a time from it, no link followed but
  // a checked one that leads beneath it.
  Descriptor Beneath(const fs::path& file, Need need, std::vector<fs::path>* made) const {
    const fs::path rel = file.lexically_normal().lexically_relative(held_->path.lexically_normal());
    if (rel.empty() || *rel.begin() == "..")
      vb::Raise(vb::err::kPathFileAccessError, "VBIDE",
                "Cannot write '" + PathForMessage(file) + "': it lies outside '" +
                    PathForMessage(held_->path) + "'");
    std::vector<Descriptor> way;
    way.emplace_back(::fcntl(held_->fd, F_DUPFD_CLOEXEC, 0));
    if (!way.back()) return Descriptor();
    std::deque<std::string> left;
    for (const auto& part : rel.parent_path())
      left.push_back(part.string());
    std::vector<std::string> names;  // of the folders of the way past the held folder
    fs::path shown = held_->path;    // where the way is, as the file's path names it
    fs::path link;                   // the last link followed, and its text
    std::string text;
    // Goes on from the held folder along `to`, an absolute path, when it lies beneath it (where
    // the folder is, or as its name spells it).
    auto rebase = [&](const fs::path& to) {
      auto below = [&](const fs::path& base) {
        const fs::path under = to.lexically_normal().lexically_relative(base.lexically_normal());
        return under.empty() || *under.begin() == ".." ? fs::path() : under;
      };
      fs::path inside = below(held_->real);
      if (inside.empty()) inside = below(held_->path);
      if (inside.empty()) throw LinkInTheWay(link, text, file);
      way.resize(1);
      names.clear();
      left.clear();
      for (const auto& part : inside)
        left.push_back(part.string());
    };
    int followed = 0, remade = 0;
    while (!left.empty()) {
      const std::string name = left.front();
      left.pop_front();
      if (name.empty() || name == ".") continue;
      if (name == "..") {
        shown /= name;
        if (way.size() > 1) {
          way.pop_back();
          names.pop_back();
        } else {
          fs::path to = held_->real.parent_path();
          for (const auto& rest : left)
            to /= rest;
          rebase(to);
        }
        continue;
      }
      const int at = way.back().get();
      Descriptor next(::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (next) {
        way.push_back(std::move(next));
        names.push_back(name);
        shown /= name;
        continue;
      }
      struct stat st {};
      if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || need != kMade) return Descriptor();
        // Made, then opened as any other folder: another program may make it first. Named by
        // the folders it lies in, not by the links on the way, for its take-back.
        if (::mkdirat(at, name.c_str(), 0777) == 0) {
          fs::path where = held_->path;
          for (const auto& n : names)
            where /= n;
          made->push_back(where / name);
        } else if (errno != EEXIST || ++remade > 3) {
          NotFound(shown / name);
        }
        left.push_front(name);
        continue;
      }
      if (!S_ISLNK(st.st_mode)) {
        if (need == kMade) NotFound(shown / name);
        errno = ENOTDIR;
        return Descriptor();
      }
      // A link: followed only as it stood when the save was checked.
      link = shown / name;
      text = LinkText(at, name);
      const LinkId id{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      text};
      if (text.empty() || !held_->links.count(id) || ++followed > 40)
        throw LinkInTheWay(link, text, file);
      shown = link;
      const fs::path to(text);
      if (to.is_absolute()) {
        std::deque<std::string> rest;
        rest.swap(left);
        rebase(to);
        left.insert(left.end(), rest.begin(), rest.end());
      } else {
        std::deque<std::string> parts;
        for (const auto& part : to)
          parts.push_back(part.string());
        left.insert(left.begin(), parts.begin(), parts.end());
      }
    }
    return std::move(way.back());
  }

  const HeldFolder* held_;
};

}  // namespace

void FileBatch::Commit(const HeldFolder* beneath) {
  auto refuse = [](const fs::path& p, const std::string& why) {
    vb::Raise(vb::err::kPathFileAccessError, "VBIDE",
              "Cannot write '" + PathForMessage(p) + "': " + why);
  };
  const SaveFolders folders(beneath);
  // A file's place, in its folder as opened.
  auto in = [](const Descriptor& folder, const fs::path& path) {
    return vb::FileIn{folder.get(), path.filename().string(), path};
  };
  // First every check, with nothing written: what each target holds now, and its folder.
  struct Target {
    const fs::path* path;
    const std::string* bytes;
    bool existed = false;
    std::string old;
    std::optional<std::string> link;  // the text of a link that stood at the place, replaced
  };
  std::vector<Target> targets;
  for (const Entry& f : files_) {
    const fs::path& path = f.file;
    const std::string& bytes = f.bytes;
    if (path.native().find('\0') != std::string::npos || !path.has_filename())
      refuse(path, "the name is not a file name");
    // Written through its folder, a file could lie at a path longer than the system takes, which
    // nothing could open again.
    if (path.native().size() >= PATH_MAX) refuse(path, std::strerror(ENAMETOOLONG));
    Target t{&path, &bytes, false, {}, {}};
    // A path the system cannot follow (too long, a loop of links, a folder that may not be read)
    // says why; a file that is not there yet is none of these.
    const Descriptor folder = folders.Open(path, SaveFolders::kIfThere);
    struct stat st {};
    if (!folder || ::fstatat(folder.get(), path.filename().c_str(), &st,
                             folders.FollowsLinks() ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) refuse(path, std::strerror(errno));
      targets.push_back(std::move(t));
      continue;
    }
    t.existed = true;
    if (S_ISLNK(st.st_mode)) {
      // Not the file: replaced by it, whatever it leads to.
      t.link = LinkText(folder.get(), path.filename().string());
      targets.push_back(std::move(t));
      continue;
    }
    const vb::ReadFileResult r = vb::ReadRegularFileAt(folder.get(), path.filename(), kMaxFileBytes,
                                                       t.old, folders.FollowsLinks());
    if (r != vb::ReadFileResult::kOk) refuse(path, vb::ReadFileProblem(r, kMaxFileBytes, errno));
    if (t.old == bytes) continue;  // already there
    // A file to go back as it was read holds other bytes now: someone changed it since (the
    // other project of a group that shares it, another program), and keeps the change. A copy
    // elsewhere holds what it copies: an earlier copy there is no change of the file read.
    if (f.origin == kAsRead && f.place == kWhereRead) continue;
    // Replaced through its folder, a read-only file would be written all the same.
    if (folders.FollowsLinks() ? vb::IsReadOnlyFile(path) : vb::IsReadOnlyFile(in(folder, path)))
      refuse(path, "the file is read-only");
    targets.push_back(std::move(t));
  }
  std::vector<fs::path> madeFolders;
  auto removeFolders = [&] {
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
      folders.Remove(*it);  // only while empty
  };
  try {
    for (const Target& t : targets)
      folders.Open(*t.path, SaveFolders::kMade, &madeFolders);
  } catch (...) {
    removeFolders();
    throw;
  }
  // Then the writes; a failure puts back what was written before it. A stop asked for before a
  // write, or after the last, puts back every file written so far as well. A file that no longer
  // holds what this save wrote (another program wrote there since) is that program's: left, and
  // so is one that the way to it no longer leads to.
  std::vector<vb::WrittenFile> written(targets.size());
  for (size_t k = 0; k <= targets.size(); ++k) {
    try {
      if (vb::WriteStopRequested()) vb::Raise(vb::err::kUserInterrupt, "VBIDE");
      if (k < targets.size()) {
        const Target& t = targets[k];
        const Descriptor folder = folders.Open(*t.path, SaveFolders::kThere);
        written[k] = vb::WriteFileAtomically(in(folder, *t.path), *t.bytes);
      }
    } catch (...) {
      for (size_t j = k; j-- > 0;) {
        const Target& t = targets[j];
        try {
          const Descriptor folder = folders.Open(*t.path, SaveFolders::kIfThere);
          if (!folder || !vb::StillHolds(in(folder, *t.path), written[j], *t.bytes)) continue;
          if (t.link)
            vb::PutLinkAtomically(in(folder, *t.path), *t.link);
          else if (t.existed)
            vb::WriteFileAtomically(in(folder, *t.path), t.old);
          else
            ::unlinkat(folder.get(), t.path->filename().c_str(), 0);
        } catch (...) {
          // The file stays written; the first error is the one to report.
        }
      }
      removeFolders();
      throw;
    }
  }
  files_.clear();
  index_.clear();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  vb::WriteFileAtomically(p, bytes);
}

}  // namespace vbide
