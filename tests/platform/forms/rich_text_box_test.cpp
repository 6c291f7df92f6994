#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <string>

#include "codetext/rtf.h"
#include "platform/forms/form.h"
#include "platform/forms/rich_text_box.h"

using namespace forms;

namespace {

class frmRich : public Form {
 public:
  frmRich() : Form("frmRich") {
    RicCode.Change += [this] { ++changes; };
  }
  RichTextBox RicCode{*this, "RicCode"};
  int changes = 0;

 protected:
  void Design() override {
    StdFont f("Courier New", 9);
    f.SetCharset(204);
    RicCode.SetFont(f);
  }
};

constexpr int32_t kGreen = 0x008000, kBlue = 0xFF0000, kGrey = 0x808080;

TEST(Rtf, ReaderReadsBackWhatTheWriterWroteWithPerCharacterColours) {
  RtfDocument doc;
  doc.fonts = {{"Courier New", 204}, {"Tahoma", 0}};
  doc.defaultHalfPoints = 18;
  doc.text = "' {a} \\ x\r\n\tIf a < b Then\r\nEnd \xE9t\xE9";
  doc.formats.assign(doc.text.size(), RtfCharFormat{});
  for (size_t i = 0; i < 6; ++i)
    doc.formats[i].color = kGreen;
  for (size_t i = 2; i < 5; ++i)
    doc.formats[i].color = kBlue;
  doc.formats[13].bold = true;
  doc.formats[13].font = 1;
  doc.formats[14].halfPoints = 24;
  doc.formats[15].italic = true;
  doc.formats[16].underline = true;

  const std::string rtf = WriteRtf(doc);
  EXPECT_THAT(rtf, ::testing::HasSubstr("\\fcharset204 Courier New;"));
  EXPECT_THAT(rtf, ::testing::HasSubstr("\\red0\\green128\\blue0;"));
  EXPECT_THAT(rtf, ::testing::HasSubstr("\\par"));
  EXPECT_THAT(rtf, ::testing::HasSubstr("\\'e9"));

  const RtfDocument back = ReadRtf(rtf);
  EXPECT_EQ(back.text, doc.text);
  ASSERT_EQ(back.formats.size(), doc.formats.size());
  for (size_t i = 0; i < doc.text.size(); ++i) {
    RtfCharFormat want = doc.formats[i];
    if (want.halfPoints == 0) want.halfPoints = 18;  // written out explicitly
    EXPECT_EQ(back.formats[i], want) << "character " << i;
  }
  EXPECT_EQ(back.fonts[1], (RtfFont{"Tahoma", 0}));
}

TEST(Rtf, ReaderHandlesForeignDocuments) {
  // A document as another program writes it: ignorable groups, \u with fallback, \line, a colour
  // table without the auto entry, \plain.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
      "{\\colortbl\\red255\\green0\\blue0;}{\\*\\generator Writer 1.0;}{\\info{\\title x}}"
      "\\pard\\cf0 A\\cf1 B\\line C\\plain D\\u233?\\~\\{\\}}";
  const RtfDocument d = ReadRtf(rtf);
  EXPECT_EQ(d.text, "AB\r\nCD\xE9\xA0{}");
  EXPECT_EQ(d.formats[1].color, 0x0000FF);  // red
  EXPECT_EQ(d.formats[0].color, 0);
  EXPECT_EQ(d.formats[5].color, 0);  // \plain
  EXPECT_EQ(ReadRtf("plain text").text, "plain text");
}

// The rich-text control keeps a final paragraph mark of its own: the last \par of a document
// ends its last paragraph and adds no line break, so a text survives a write and a read.
TEST(Rtf, TheLastParagraphMarkIsTheDocumentsOwn) {
  struct Case {
    std::string rtf, text;
  } cases[] = {
      {"{\\rtf1 a\\par b\\par}", "a\r\nb"},
      {"{\\rtf1 a\\par b\\par }\r\n", "a\r\nb"},
      {"{\\rtf1 a\\par\\par}", "a\r\n"},
      {"{\\rtf1 a\\par b}", "a\r\nb"},
      {"{\\rtf1 a\\par{\\*\\generator x\\par}}", "a"},
      {"{\\rtf1 a\\line}", "a\r\n"},
      {"{\\rtf1\\par}", ""},
  };
  for (const Case& c : cases) {
    const RtfDocument d = ReadRtf(c.rtf);
    EXPECT_EQ(d.text, c.text) << c.rtf;
    EXPECT_EQ(d.formats.size(), d.text.size()) << c.rtf;
  }
  for (const std::string text : {"", "x", "x\r\n", "x\r\n\r\ny", "\r\n\r\n"}) {
    RtfDocument doc;
    doc.fonts.push_back({"Courier New", 0});
    doc.text = text;
    doc.formats.resize(text.size());
    EXPECT_EQ(ReadRtf(WriteRtf(doc)).text, text);
  }
}

// Stored documents may be damaged or hand-edited: the reader takes what it can and never throws.
TEST(Rtf, ReaderSurvivesBrokenEscapesAndHugeNumbers) {
  struct Case {
    const char* name;
    std::string rtf;
    std::string text;
  };
  const Case cases[] = {
      {"hex escape without digits", "{\\rtf1 A\\'zzB}", "AzzB"},
      {"hex escape with one digit", "{\\rtf1 A\\'4}", "A4"},
      {"hex escape with a sign", "{\\rtf1 A\\'-1B}", "A-1B"},
      {"hex escape cut off", "{\\rtf1 A\\'", "A"},
      {"parameter beyond any integer", "{\\rtf1\\fs99999999999999999999999 A\\cf-99999999999999 B}",
       "AB"},
      {"unicode beyond the 16-bit range", "{\\rtf1\\u99999999999999999999?A}", "?A"},
  };
  for (const Case& c : cases) {
    RtfDocument d;
    ASSERT_NO_THROW(d = ReadRtf(c.rtf)) << c.name;
    EXPECT_EQ(d.text, c.text) << c.name;
    EXPECT_EQ(d.formats.size(), d.text.size()) << c.name;
  }
}

// A colour component beyond a byte is read as the writer writes it, so a document read and
// written keeps its colours through every further write.
TEST(Rtf, ColourComponentsBeyondAByteKeepTheirColourThroughWrites) {
  struct Case {
    std::string table;
    int32_t color;
  } cases[] = {
      {"\\red0\\green0\\blue256;", 0x000000},
      {"\\red0\\green256\\blue0;", 0x000000},
      {"\\red300\\green1\\blue2;", 0x02012C},
      {"\\red-1\\green0\\blue0;", 0x0000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const RtfDocument d = ReadRtf("{\\rtf1{\\colortbl ;" + c.table + "}\\cf1 A}");
    ASSERT_EQ(d.formats.size(), 1u);
    EXPECT_EQ(d.formats[0].color, c.color);
    const std::string written = WriteRtf(d);
    EXPECT_EQ(WriteRtf(ReadRtf(written)), written);
  }
}

// Blanks before the ";" that ends a font's entry are no part of its name; those before the name
// are.
TEST(Rtf, AFontNameIsReadWithoutTheBlanksAtItsEnd) {
  struct Case {
    std::string entry, name;
  } cases[] = {
      {"{\\f0\\fnil Arial ;}", "Arial"},
      {"{\\f0\\fnil\\fcharset0 Courier New   ;}", "Courier New"},
      {"{\\f0\\fnil Arial }", "Arial"},  // the group ends the entry
      {"{\\f0\\fnil  Lead;}", " Lead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const RtfDocument d = ReadRtf("{\\rtf1{\\fonttbl" + c.entry + "}\\f0 x}");
    ASSERT_EQ(d.fonts.size(), 1u);
    EXPECT_EQ(d.fonts[0].name, c.name);
  }
}

// A font name with characters the table cannot carry loses them, and the blanks they leave at
// its end as the reader would: the name written reads back the same.
TEST(Rtf, AFontNameWritesAsItReadsBack) {
  struct Case {
    std::string name, back;
  } cases[] = {
      {"Arial {", "Arial"},           {"Arial ;", "Arial"}, {"\xff \\", "\xff"},
      {"Courier New", "Courier New"}, {" Lead", " Lead"},   {"A{B}", "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtfDocument doc;
    doc.fonts.push_back({c.name, 0});
    doc.text = "x";
    doc.formats.resize(1);
    const std::string written = WriteRtf(doc);
    const RtfDocument back = ReadRtf(written);
    ASSERT_EQ(back.fonts.size(), 1u);
    EXPECT_EQ(back.fonts[0].name, c.back);
    EXPECT_EQ(WriteRtf(back), written);
  }
}

TEST(RichTextBox, AFontTableBeyondSixteenBitsStaysInRange) {
  // 40,000 fonts: entries past the 16-bit indexes are ignored, their text shows in the default
  // font, and every index points into the table.
  std::string table;
  for (int k = 0; k < 40000; ++k)
    table += "{\\f" + std::to_string(k) + "\\fnil Font" + std::to_string(k) + ";}";
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl" + table + "}\\f1 a\\f32766 b\\f39999 c}";
  const RtfDocument d = ReadRtf(rtf);
  ASSERT_EQ(d.fonts.size(), kMaxRtfFonts);
  ASSERT_EQ(d.text, "abc");
  EXPECT_EQ(d.formats[0].font, 1);
  EXPECT_EQ(d.formats[1].font, 32766);
  EXPECT_EQ(d.formats[2].font, 0);

  frmRich f;
  f.RicCode.SetTextRTF(rtf);
  EXPECT_EQ(f.RicCode.Text(), "abc");
  const RtfDocument shown = ReadRtf(f.RicCode.TextRTF());
  for (const auto& fmt : shown.formats)
    EXPECT_LT(static_cast<size_t>(fmt.font), shown.fonts.size());
  EXPECT_EQ(shown.fonts[static_cast<size_t>(shown.formats[0].font)].name, "Font1");
  // A second document with other fonts finds the box's table full: its text is still shown.
  std::string other;
  for (int k = 0; k < 20; ++k)
    other += "{\\f" + std::to_string(k) + "\\fnil Other" + std::to_string(k) + ";}";
  f.RicCode.SetTextRTF("{\\rtf1{\\fonttbl" + other + "}\\f3 d}");
  EXPECT_EQ(f.RicCode.Text(), "d");
}

TEST(RichTextBox, PositionsCountALineBreakAsTextDoes) {
  frmRich f;
  auto& r = f.RicCode;
  r.SetText("ab\r\n'cd\r\nx");
  EXPECT_EQ(r.Find("'", 0, -1, rtfNoHighlight), 4);
  EXPECT_EQ(r.Find("\r", 5, -1, rtfNoHighlight), 7);
  EXPECT_EQ(r.Find("CD", 0, -1, rtfNoHighlight), 5);  // case ignored
  EXPECT_EQ(r.Find("CD", 0, -1, rtfNoHighlight | rtfMatchCase), -1);
  EXPECT_EQ(r.Find("zz"), -1);
  EXPECT_EQ(r.Find("cd"), 5);  // selects the match
  EXPECT_EQ(r.SelStart(), 5);
  EXPECT_EQ(r.SelText(), "cd");
  r.SetSelStart(4);
  r.SetSelLength(4);
  r.SetSelColor(kGreen);
  EXPECT_EQ(r.CharFormat(3).color, 0);
  EXPECT_EQ(r.CharFormat(4).color, kGreen);
  EXPECT_EQ(r.CharFormat(7).color, kGreen);
  EXPECT_EQ(r.CharFormat(8).color, 0);
}

TEST(RichTextBox, FindKeepsToItsRangeAndOptions) {
  frmRich f;
  auto& r = f.RicCode;
  r.SetText("Dim caf\xE9, CAF\xC9s, x_cafe");  // café, CAFÉs
  struct Case {
    const char* what;
    int32_t start, end;
    int options;
    int32_t found;
  } cases[] = {
      {"CAF\xC9", 0, -1, 0, 4},  // the code page's letters match in either case
      {"caf\xE9", 5, -1, 0, 10},
      {"caf\xE9", 0, -1, rtfMatchCase, 4},
      {"caf\xE9", 5, -1, rtfMatchCase, -1},
      {"CAF\xC9", 0, 12, 0, 4},
      {"CAF\xC9", 5, 13, 0, -1},          // a match must end inside the range
      {"cafe", 0, -1, rtfWholeWord, -1},  // "x_cafe": "_" joins it to the word before
      {"x_cafe", 0, -1, rtfWholeWord, 17},
      {"dim", 0, -1, rtfWholeWord, 0},
      {"", 0, -1, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(r.Find(c.what, c.start, c.end, c.options | rtfNoHighlight), c.found) << c.what;
}

TEST(RichTextBox, TextRtfRoundTripKeepsColoursAndRaisesChangeOnlyOnChange) {
  frmRich f;
  auto& r = f.RicCode;
  r.SetText("{Date} <x> ' c");
  EXPECT_EQ(f.changes, 1);
  r.SetText("{Date} <x> ' c");
  EXPECT_EQ(f.changes, 1);
  r.SetSelStart(0);
  r.SetSelLength(6);
  r.SetSelColor(kBlue);
  r.SetSelStart(7);
  r.SetSelLength(3);
  r.SetSelColor(kGrey);
  EXPECT_EQ(f.changes, 1);  // colours alone change no text
  const std::string rtf = r.TextRTF();
  EXPECT_THAT(rtf, ::testing::HasSubstr("\\fcharset204 Courier New;"));
  EXPECT_THAT(rtf, ::testing::HasSubstr("\\fs18"));

  frmRich g;
  g.RicCode.SetTextRTF(rtf);
  EXPECT_EQ(g.RicCode.Text(), "{Date} <x> ' c");
  EXPECT_EQ(g.RicCode.CharFormat(0).color, kBlue);
  EXPECT_EQ(g.RicCode.CharFormat(5).color, kBlue);
  EXPECT_EQ(g.RicCode.CharFormat(6).color, 0);
  EXPECT_EQ(g.RicCode.CharFormat(8).color, kGrey);
  EXPECT_EQ(g.RicCode.TextRTF(), rtf);
  EXPECT_EQ(g.changes, 1);
  g.RicCode.SetTextRTF(rtf);
  EXPECT_EQ(g.changes, 1);
}

TEST(RichTextBox, SelTextAndTheInsertionColour) {
  frmRich f;
  auto& r = f.RicCode;
  r.SetText("abcdef");
  r.SetSelStart(2);
  r.SetSelLength(5);  // only four left
  EXPECT_EQ(r.SelLength(), 4);
  r.SetSelColor(0);
  r.SetSelText("XY");
  EXPECT_EQ(r.Text(), "abXY");
  EXPECT_EQ(r.SelStart(), 4);
  EXPECT_EQ(f.changes, 2);
  r.SetSelColor(kBlue);  // nothing selected: what comes next is blue
  r.SetSelText("!");
  EXPECT_EQ(r.CharFormat(4).color, kBlue);
}

}  // namespace

namespace {

TEST(RichTextBox, TypingGoesIntoTheTextWithCrLfBreaksAndTheNeighboursColour) {
  frmRich f;
  auto& r = f.RicCode;
  r.SetText("ab\r\ncd");
  r.SetSelStart(0);
  r.SetSelLength(2);
  r.SetSelColor(0x0000FF);
  QCoreApplication::processEvents();  // the widget shows the content
  r.SetSelStart(2);                   // the caret after "ab"
  const int before = f.changes;
  for (const auto& [key, text] :
       std::vector<std::pair<int, QString>>{{Qt::Key_X, "X"}, {Qt::Key_Return, "\r"}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(r.Widget(), &press);
  }
  EXPECT_EQ(r.Text(), "abX\r\n\r\ncd");
  EXPECT_EQ(f.changes, before + 2);
  EXPECT_EQ(r.CharFormat(2).color, 0x0000FF);  // typed text takes the colour before it
  EXPECT_EQ(r.SelStart(), 5);                  // after the new line break
  EXPECT_EQ(r.Find("cd", 0, -1, rtfNoHighlight), 7);
}

}  // namespace
