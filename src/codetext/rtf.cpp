/*
 * Converts between the rich-text boxes' content (an RtfDocument: ANSI text with one format per
 * byte and a font table) and RTF strings. WriteRtf builds the font and colour tables from the
 * document, then walks the text and writes control words only where a character's look differs
 * from the one before, escaping bytes as it goes. ReadRtf takes non-RTF input as plain text;
 * otherwise Reader makes one pass with a stack of group states and sends each character to the
 * font table, the colour table, a skipped destination or the text. At the end Reader drops the
 * trailing paragraph mark that WriteRtf always writes and turns RTF font numbers into table
 * indexes.
 */
#include "codetext/rtf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "platform/vb/ansi.h"

namespace codetext {

namespace {

// Collects the digits of the platform's code page name in order, ignoring any other characters:
// "1251" or "cp1251" give 1251, and a name with no digits gives 1252.
int AnsiCodePage() {
  const std::string cp = vb::CodePage();
  int n = 0;
  for (char c : cp)
    if (std::isdigit(static_cast<unsigned char>(c))) n = n * 10 + (c - '0');
  return n > 0 ? n : 1252;
}

}  // namespace

std::string WriteRtf(const RtfDocument& doc) {
  std::vector<RtfFont> fonts = doc.fonts;
  // \deff0 and the text's \f words refer to table entries, so an empty table still gets a default
  // font 0.
  if (fonts.empty()) fonts.push_back({"MS Sans Serif", 0});
  // Colour table: entry 0 is "auto"; the colours used follow in order of first use.
  std::vector<int32_t> colors;
  std::map<int32_t, int> colorIndex;
  // Indexes start at 1 because the table opens with the empty "auto" entry. For colours 0xFF, 0,
  // 0xFF the table reads ";\red255\green0\blue0;\red0\green0\blue0;", with indexes 1 and 2; colour
  // 0 gets an entry of its own and never uses auto.
  for (const auto& f : doc.formats)
    if (!colorIndex.count(f.color)) {
      colorIndex[f.color] = static_cast<int>(colors.size()) + 1;
      colors.push_back(f.color);
    }

  std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(AnsiCodePage()) + "\\deff0";
  out += "{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(fonts[i].charset) + " ";
    std::string name;
    for (char c : fonts[i].name) {
      const auto u = static_cast<unsigned char>(c);
      if (c == ';' || c == '{' || c == '}' || c == '\\') continue;  // they would end the entry
      // Control bytes and bytes above 0x7F are written as \'hh, so the name needs no character-set
      // conversion here.
      if (u < 0x20 || u >= 0x80) {
        // As the text's bytes go: a damaged name comes back as it was written.
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\'%02x", u);
        name += buf;
      } else {
        name += c;
      }
    }
    // The reader drops a name's trailing blanks; a character left out above may have bared some.
    while (!name.empty() && name.back() == ' ')
      name.pop_back();
    out += name + ";}";
  }
  out += "}\r\n{\\colortbl ;";
  for (int32_t c : colors) {
    // A VB colour is 0x00BBGGRR, so red is the low byte: 0x0000FF80 gives red 128, green 255, blue
    // 0.
    const auto u = static_cast<uint32_t>(c);
    out += "\\red" + std::to_string(u & 0xFF) + "\\green" + std::to_string((u >> 8) & 0xFF) +
           "\\blue" + std::to_string((u >> 16) & 0xFF) + ";";
  }
  out += "}\r\n\\viewkind4\\uc1\\pard";

  RtfCharFormat cur;
  bool first = true;
  // The document's own size is used unless it is zero or negative, in which case 24 half points
  // (12 pt) is used.
  const int16_t defaultHp = doc.defaultHalfPoints > 0 ? doc.defaultHalfPoints : 24;
  for (size_t i = 0; i < doc.text.size(); ++i) {
    const RtfCharFormat f = i < doc.formats.size() ? doc.formats[i] : RtfCharFormat{};
    std::string words;
    // The first character always sets colour, font and size. Bold, italic, underline and strike
    // start off in RTF, so they are written there only when on; after that, each format word is
    // written only when it differs from `cur`, the previous character's format.
    if (first || f.color != cur.color) words += "\\cf" + std::to_string(colorIndex[f.color]);
    if (first || f.font != cur.font) words += "\\f" + std::to_string(f.font);
    const int16_t hp = f.halfPoints > 0 ? f.halfPoints : defaultHp;
    // Sizes are compared after the default is applied, so a 0 and an explicit default size do not
    // produce a redundant \fs.
    const int16_t curHp = cur.halfPoints > 0 ? cur.halfPoints : defaultHp;
    if (first || hp != curHp) words += "\\fs" + std::to_string(hp);
    if (first ? f.bold : f.bold != cur.bold) words += f.bold ? "\\b" : "\\b0";
    if (first ? f.italic : f.italic != cur.italic) words += f.italic ? "\\i" : "\\i0";
    if (first ? f.underline : f.underline != cur.underline)
      words += f.underline ? "\\ul" : "\\ulnone";
    if (first ? f.strike : f.strike != cur.strike) words += f.strike ? "\\strike" : "\\strike0";
    // The space ends the last control word, so a following letter or digit is not read as part of
    // it or as its parameter.
    if (!words.empty()) out += words + " ";
    cur = f;
    first = false;

    const auto c = static_cast<unsigned char>(doc.text[i]);
    // CR LF, a lone CR and a lone LF each become one \par. The reader turns every \par into CR LF,
    // so a lone CR or LF reads back as CR LF.
    if (c == '\r' && i + 1 < doc.text.size() && doc.text[i + 1] == '\n') {
      out += "\\par\r\n";
      ++i;  // the LF belongs to the same mark
    } else if (c == '\r' || c == '\n') {
      out += "\\par\r\n";
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\'%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  // The document's own final paragraph mark, which the reader takes as no line break.
  out += "\\par\r\n}\r\n";
  return out;
}

namespace {

enum class Dest { Text, FontTable, ColorTable, Skip };

// The state of one group. It is pushed at "{" and restored at "}", so a \b or a destination set
// inside a group ends with that group.
struct State {
  Dest dest = Dest::Text;
  RtfCharFormat fmt;
  int uc = 1;
  bool fontGroup = false;
};

class Reader {
 public:
  // Parameters are clamped here, so the digit loop cannot overflow a long.
  static constexpr long kMaxParam = 0x7FFFFFFF;

  explicit Reader(const std::string& s) : s_(s) {}

  RtfDocument Run() {
    State st;
    std::vector<State> stack;
    int skipChars = 0;  // \u fallback characters still to skip
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '{') {
        stack.push_back(st);
        continue;
      }
      if (c == '}') {
        // A font entry whose group closes before its ";" is still recorded, provided it has a
        // number and a name.
        if (st.dest == Dest::FontTable && fontNum_ >= 0 && !fontName_.empty()) EndFont();
        if (!stack.empty()) {
          st = stack.back();
          stack.pop_back();
        }
        continue;
      }
      // Raw line breaks in the RTF source are formatting only, never text.
      if (c == '\r' || c == '\n') continue;
      if (c == '\\') {
        if (pos_ >= s_.size()) break;
        const char n = s_[pos_];
        if (std::isalpha(static_cast<unsigned char>(n))) {
          std::string word;
          while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_])))
            word += s_[pos_++];
          bool hasParam = false;
          long param = 0;
          bool neg = false;
          if (pos_ < s_.size() && s_[pos_] == '-') {
            neg = true;
            ++pos_;
          }
          while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            hasParam = true;
            // A damaged document may hold any number of digits: stay within range.
            if (param < kMaxParam) param = std::min(kMaxParam, param * 10 + (s_[pos_] - '0'));
            ++pos_;
          }
          if (neg) param = -param;
          if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
          if (skipChars > 0 && word != "u") {
            // a control word counts as one fallback character only when it is text
            if (word == "par" || word == "line" || word == "tab") {
              --skipChars;
              continue;
            }
          }
          Word(st, word, hasParam, param, skipChars);
          continue;
        }
        ++pos_;
        if (n == '\'') {
          // Two hex digits make the byte; an escape without them is dropped.
          if (pos_ + 2 > s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[pos_])) ||
              !std::isxdigit(static_cast<unsigned char>(s_[pos_ + 1])))
            continue;
          const int byte = std::stoi(s_.substr(pos_, 2), nullptr, 16);
          pos_ += 2;
          if (skipChars > 0) {
            --skipChars;
            continue;
          }
          Char(st, static_cast<char>(byte));
        } else if (n == '*') {
          // \* marks an ignorable destination: everything in it is dropped until its group closes
          // and the saved state comes back.
          st.dest = Dest::Skip;
        } else if (n == '~') {
          Char(st, static_cast<char>(0xA0));
        } else if (n == '_') {
          Char(st, '-');
        } else if (n == '-') {
          // optional hyphen: nothing to show
        } else if (n == '\r' || n == '\n') {
          Text(st, "\r\n");
        } else {
          if (skipChars > 0) {
            --skipChars;
            continue;
          }
          Char(st, n);
        }
        continue;
      }
      if (skipChars > 0) {
        --skipChars;
        continue;
      }
      Char(st, c);
    }
    // A paragraph mark with nothing after it is the document's own final mark, as the
    // rich-text control keeps one: it ends the last paragraph and adds no line break.
    if (lastPar_ == doc_.text.size() && lastPar_ >= 2) {
      doc_.text.resize(lastPar_ - 2);
      doc_.formats.resize(lastPar_ - 2);
    }
    if (doc_.fonts.empty()) doc_.fonts.push_back({"MS Sans Serif", 0});
    // Font numbers in the text are RTF's \f numbers; turn them into table indexes.
    for (auto& f : doc_.formats) {
      auto it = fontIndex_.find(f.font);
      f.font = it == fontIndex_.end() ? 0 : static_cast<int16_t>(it->second);
    }
    return doc_;
  }

 private:
  void Word(State& st, const std::string& w, bool hasParam, long p, int& skipChars) {
    if (w == "fonttbl") {
      st.dest = Dest::FontTable;
      return;
    }
    if (w == "colortbl") {
      st.dest = Dest::ColorTable;
      colorOpen_ = false;
      return;
    }
    // These destinations hold no box text; their groups are skipped whole.
    if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" ||
        w == "object" || w == "listtable" || w == "listoverridetable" || w == "generator" ||
        w == "fldinst" || w == "themedata" || w == "latentstyles" || w == "rsidtbl") {
      st.dest = Dest::Skip;
      return;
    }
    if (st.dest == Dest::Skip) return;
    if (st.dest == Dest::FontTable) {
      // A \f inside the table starts a new entry; the previous one is closed first if it already
      // has a name.
      if (w == "f") {
        if (fontNum_ >= 0 && !fontName_.empty()) EndFont();
        fontNum_ = static_cast<int>(p);
        fontName_.clear();
        fontCharset_ = 0;
      } else if (w == "fcharset") {
        fontCharset_ = static_cast<int16_t>(p);
      }
      return;
    }
    // Any control word inside the colour table marks the current entry as having components, so
    // its ";" adds a real colour rather than the auto entry.
    if (st.dest == Dest::ColorTable) {
      colorOpen_ = true;
      if (w == "red") red_ = static_cast<int>(p);
      if (w == "green") green_ = static_cast<int>(p);
      if (w == "blue") blue_ = static_cast<int>(p);
      return;
    }
    if (w == "par" || w == "line") {
      const size_t before = doc_.text.size();
      Text(st, "\r\n");
      if (w == "par" && doc_.text.size() != before) lastPar_ = doc_.text.size();
    } else if (w == "tab") {
      Char(st, '\t');
    } else if (w == "cf") {
      const size_t i = hasParam ? static_cast<size_t>(p) : 0;
      // The auto entry is not stored, so \cfN reads colors_[N-1]. \cf0, a missing parameter or an
      // index past the table all give colour 0.
      st.fmt.color = (i >= 1 && i - 1 < colors_.size()) ? colors_[i - 1] : 0;
    } else if (w == "f") {
      st.fmt.font = static_cast<int16_t>(p);
    } else if (w == "fs") {
      st.fmt.halfPoints = static_cast<int16_t>(p);
    } else if (w == "b") {
      st.fmt.bold = !hasParam || p != 0;
    } else if (w == "i") {
      st.fmt.italic = !hasParam || p != 0;
    } else if (w == "ul") {
      st.fmt.underline = !hasParam || p != 0;
    } else if (w == "ulnone") {
      st.fmt.underline = false;
    } else if (w == "strike") {
      st.fmt.strike = !hasParam || p != 0;
    } else if (w == "plain") {
      st.fmt = RtfCharFormat{};
      st.fmt.font = deff_;
    } else if (w == "deff") {
      deff_ = static_cast<int16_t>(p);
      st.fmt.font = deff_;
    } else if (w == "uc") {
      st.uc = static_cast<int>(p);
    } else if (w == "u") {
      const long cp = p < 0 ? p + 65536 : p;
      std::string utf8;
      if (cp < 0 || cp > 0xFFFF) {
        utf8 = "?";
      } else if (cp < 0x80) {
        utf8 += static_cast<char>(cp);
      } else if (cp < 0x800) {
        utf8 += static_cast<char>(0xC0 | (cp >> 6));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        utf8 += static_cast<char>(0xE0 | (cp >> 12));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
      }
      Text(st, vb::Utf8ToAnsi(utf8));
      skipChars = st.uc;
    }
  }

  // Trailing spaces are trimmed to match the writer, and the RTF number fontNum_ is mapped to its
  // position in doc_.fonts.
  void EndFont() {
    while (!fontName_.empty() && fontName_.back() == ' ')
      fontName_.pop_back();
    // Font indexes are 16-bit: entries past what they can reach are ignored, and text in such a
    // font shows in the default one.
    if (doc_.fonts.size() < kMaxRtfFonts) {
      fontIndex_[fontNum_] = static_cast<int>(doc_.fonts.size());
      doc_.fonts.push_back({fontName_, fontCharset_});
    }
    fontNum_ = -1;
    fontName_.clear();
  }

  void Char(State& st, char c) {
    if (st.dest == Dest::Skip) return;
    if (st.dest == Dest::FontTable) {
      if (c == ';') {
        if (fontNum_ >= 0) EndFont();
      } else {
        fontName_ += c;
      }
      return;
    }
    if (st.dest == Dest::ColorTable) {
      // A ";" with no components before it is the auto entry the first time and colour 0 after
      // that; each ";" resets the components for the next entry.
      if (c == ';') {
        if (colorOpen_)
          // A component is one byte, as the writer puts it: \blue256 read whole came back as
          // another colour once written.
          colors_.push_back(static_cast<int32_t>((red_ & 0xFF) | ((green_ & 0xFF) << 8) |
                                                 ((blue_ & 0xFF) << 16)));
        else if (!autoSeen_)
          autoSeen_ = true;  // the "auto" entry
        else
          colors_.push_back(0);
        colorOpen_ = false;
        red_ = green_ = blue_ = 0;
      }
      return;
    }
    // Text and format are appended together, keeping exactly one format per byte of text.
    doc_.text += c;
    doc_.formats.push_back(st.fmt);
  }
  void Text(State& st, const std::string& t) {
    for (char c : t)
      Char(st, c);
  }

  const std::string& s_;
  size_t pos_ = 0;
  // Compared with the text's final length to recognise the document's closing \par.
  size_t lastPar_ = 0;  // the text's length after the last paragraph mark
  RtfDocument doc_;
  std::vector<int32_t> colors_;
  bool colorOpen_ = false, autoSeen_ = false;
  int red_ = 0, green_ = 0, blue_ = 0;
  int fontNum_ = -1;
  std::string fontName_;
  int16_t fontCharset_ = 0;
  int16_t deff_ = 0;
  std::map<int, int> fontIndex_;
};

}  // namespace

// Input that does not start with "{\rtf" is taken as plain text: the default font and one default
// format per byte.
RtfDocument ReadRtf(const std::string& rtf) {
  if (rtf.rfind("{\\rtf", 0) != 0) {
    RtfDocument doc;
    doc.fonts.push_back({"MS Sans Serif", 0});
    doc.text = rtf;
    doc.formats.assign(rtf.size(), RtfCharFormat{});
    return doc;
  }
  return Reader(rtf).Run();
}

}  // namespace codetext
