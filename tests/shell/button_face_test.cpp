/*
 * Tests the routine that copies a bitmap picture to the clipboard as a toolbar button face. The
 * picture goes out as CF_DIB, as a byte-identical copy under the registered "Toolbar Button Face"
 * format, and as a 1-bit mask under "Toolbar Button Mask" whose set bits mark pixels equal to the
 * mask colour. Helpers build a test picture, read back one clipboard block and decode
 * little-endian header fields. The fixture installs a fresh global error handler and empties the
 * clipboard before each test, so every test starts with no formats. Tests that copy twice reset
 * the clipboard again in between.
 */
#include "shell/button_face.h"

#include <gtest/gtest.h>

#include "platform/vb/person.h"
#include "platform/win/clipboard.h"
#include "runtime/error_handler.h"

namespace zazav {
namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kGreen = 0x00FF00;

// Reads four bytes at offset at as a little-endian value: the loop starts at the highest byte and
// shifts each lower one in, so bytes 28 00 00 00 give 40. The caller must keep at + 3 inside the
// string.
uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

// A null name selects CF_DIB; any other name is turned into a format number through registration.
// An absent block comes back as an empty string, so tests check emptiness rather than a missing
// value.
std::string ClipboardBlock(const char* formatName) {
  const uint32_t format = formatName ? win::RegisterClipboardFormatA(formatName) : win::CF_DIB;
  EXPECT_TRUE(win::OpenClipboard(0));
  auto block = win::GetClipboardData(format);
  win::CloseClipboard();
  return block.value_or("");
}

// A face whose top row and column 3 are magenta (transparent); the rest green.
std::vector<uint32_t> TestFace(int32_t width, int32_t height) {
  // Pixels are stored row-major from the top row at index y * width + x, so in a 16-pixel row the
  // magenta at x = 3 is the fourth pixel from the left.
  std::vector<uint32_t> px(static_cast<size_t>(width * height), kGreen);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (y == 0 || x == 3) px[static_cast<size_t>(y * width + x)] = kMagenta;
  return px;
}

class ButtonFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gErrorHandler = std::make_shared<CErrorHandler>();
    gErrorHandler->ErrorHandlerActions(1);  // ask through a message box
    // Each test starts from an empty clipboard, so blocks left by an earlier test cannot satisfy
    // its reads.
    win::ResetClipboard();
  }
  // Dropping the global handler keeps one test's error number and call stack from reaching the
  // next.
  void TearDown() override { gErrorHandler.reset(); }
  // A reference dynamic_cast throws std::bad_cast if the installed person is not scripted; the
  // tests need it scripted to answer message boxes.
  vb::ScriptedPerson& Person() { return dynamic_cast<vb::ScriptedPerson&>(vb::person()); }
};

TEST_F(ButtonFaceTest, MaskBuilderMarksExactlyTheMaskColour) {
  // Only the low 24 bits are compared: 0x01FF00FF matches the mask colour despite its top byte,
  // while 0xFF00FE differs in its lowest byte and stays 0.
  EXPECT_EQ(mClipboard::ButtonMaskBits({kMagenta, kGreen, 0x01FF00FF, 0xFF00FE}, kMagenta),
            (std::vector<uint32_t>{1, 0, 1, 0}));  // the byte above the colour does not count
}

TEST_F(ButtonFaceTest, SixteenBySixteenFaceAndItsMaskBlock) {
  auto picture = win::BitmapPicture(16, 16, TestFace(16, 16));
  mClipboard::CopyBitmapAsButtonFace(picture, kMagenta);

  const std::string dib = ClipboardBlock(nullptr);
  const std::string face = ClipboardBlock("Toolbar Button Face");
  const std::string mask = ClipboardBlock("Toolbar Button Mask");
  ASSERT_FALSE(dib.empty());
  EXPECT_EQ(face, dib);  // byte for byte

  // 112 bytes = a 40-byte header + two 4-byte colour entries + 16 rows of 4 bytes; a 16-pixel row
  // needs only 2 bytes but each row is padded to 4.
  ASSERT_EQ(mask.size(), 112u);
  EXPECT_EQ(U32(mask, 0), 40u);           // header size
  EXPECT_EQ(U32(mask, 4), 16u);           // width
  EXPECT_EQ(U32(mask, 8), 16u);           // height, positive: bottom row first
  EXPECT_EQ(U32(mask, 12), 0x00010001u);  // 1 plane, 1 bit per pixel
  EXPECT_EQ(U32(mask, 16), 0u);           // uncompressed
  EXPECT_EQ(U32(mask, 20), 64u);          // 4-byte rows x 16
  EXPECT_EQ(U32(mask, 40), 0x00000000u);  // colour 0 black
  EXPECT_EQ(U32(mask, 44), 0x00FFFFFFu);  // colour 1 white
  for (int row = 0; row < 16; ++row) {
    // Bits are packed with the leftmost pixel in the high bit, so column 3 sets 0x10 in every
    // other row's first byte; the top row sets all 16 bits as 0xFF 0xFF, then two padding bytes.
    const std::string bits = mask.substr(48 + 4 * row, 4);
    // Stored row 15 is the picture's top row: all 16 pixels magenta.
    const std::string expected =
        row == 15 ? std::string("\xFF\xFF\x00\x00", 4) : std::string("\x10\x00\x00\x00", 4);
    EXPECT_EQ(bits, expected) << "stored row " << row;
  }
  // A call stack count back at 0 shows the copy left no entries on the handler's stack.
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

TEST_F(ButtonFaceTest, RowSizesFollowTheWidth) {
  // Row bytes are the width in bits rounded up to a multiple of 32: 17 and 32 pixels both take 4
  // bytes, 33 takes 8. With 2 rows the block is 48 + 2 × row.
  struct Case {
    int32_t width;
    size_t row;
  } cases[] = {{17, 4}, {32, 4}, {33, 8}};
  for (auto c : cases) {
    win::ResetClipboard();
    mClipboard::CopyBitmapAsButtonFace(win::BitmapPicture(c.width, 2, TestFace(c.width, 2)),
                                       kMagenta);
    EXPECT_EQ(ClipboardBlock("Toolbar Button Mask").size(), 48 + 2 * c.row) << c.width;
  }
}

TEST_F(ButtonFaceTest, SidesUpTo30000PixelsGetAMask) {
  mClipboard::CopyBitmapAsButtonFace(
      win::BitmapPicture(30000, 1, std::vector<uint32_t>(30000, kMagenta)), kMagenta);
  // 30000 bits is 3750 bytes, padded up to 3752 for the single row, after the 48 bytes of header
  // and colours.
  EXPECT_EQ(ClipboardBlock("Toolbar Button Mask").size(), 48u + 3752u);

  win::ResetClipboard();
  // One pixel past the limit, both button formats are skipped entirely.
  mClipboard::CopyBitmapAsButtonFace(
      win::BitmapPicture(30001, 1, std::vector<uint32_t>(30001, kMagenta)), kMagenta);
  EXPECT_FALSE(ClipboardBlock(nullptr).empty());  // the picture itself still goes
  EXPECT_TRUE(ClipboardBlock("Toolbar Button Face").empty());
  EXPECT_TRUE(ClipboardBlock("Toolbar Button Mask").empty());
}

TEST_F(ButtonFaceTest, PalettesMadeForTheCallGoWithIt) {
  auto plain = win::BitmapPicture(16, 16, TestFace(16, 16));
  auto withPalette = win::BitmapPicture(16, 16, TestFace(16, 16), true);
  // Counting live GDI objects before and after each call catches any palette or mask bitmap the
  // call creates and fails to delete.
  const int32_t live = win::LiveGdiObjects();
  mClipboard::CopyBitmapAsButtonFace(plain, kMagenta);
  EXPECT_EQ(win::LiveGdiObjects(), live);  // halftone palette and mask both deleted
  mClipboard::CopyBitmapAsButtonFace(withPalette, kMagenta);
  EXPECT_EQ(win::LiveGdiObjects(), live);
  EXPECT_TRUE(win::IsPalette(withPalette->hPal()));  // the picture's own palette stays
}

TEST_F(ButtonFaceTest, NotABitmapIsError481AndLeavesTheClipboard) {
  win::SetClipboardText("kept");
  const auto before = win::SaveClipboard();
  // Each way a picture can fail to be a usable bitmap: none at all, an icon, a metafile, and a
  // bitmap with a zero handle.
  std::vector<std::shared_ptr<win::StdPicture>> bad = {
      nullptr, std::make_shared<win::StdPicture>(win::vbPicTypeIcon, 0),
      std::make_shared<win::StdPicture>(win::vbPicTypeMetafile, 0),
      std::make_shared<win::StdPicture>(win::vbPicTypeBitmap, 0)};
  for (const auto& picture : bad) {
    // Each failure raises a message box; answering Ignore lets the call return, so the error
    // number and the clipboard can be checked.
    Person().AnswerMsgBox(vb::vbIgnore);
    mClipboard::CopyBitmapAsButtonFace(picture, kMagenta);
    EXPECT_EQ(gErrorHandler->ErrorNumber(), 481);
    EXPECT_EQ(win::SaveClipboard(), before);
  }
  // Exactly one message box per bad picture.
  EXPECT_EQ(Person().EventsOfKind("MsgBox").size(), bad.size());
  EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
}

TEST_F(ButtonFaceTest, NoFaceCopyWithoutACfDibBlock) {
  auto picture = win::BitmapPicture(16, 16, TestFace(16, 16));
  win::HGDIOBJ mask = 0;
  // Building the mask alone leaves no CF_DIB for the face copy to duplicate, so only the mask
  // format is written.
  mClipboard::CreateButtonMask(picture->Handle(), kMagenta, 0, mask);
  ASSERT_NE(mask, 0);
  mClipboard::CopyButtonMaskToClipboard(mask);
  EXPECT_TRUE(ClipboardBlock("Toolbar Button Face").empty());
  EXPECT_EQ(ClipboardBlock("Toolbar Button Mask").size(), 112u);
  win::DeleteObject(mask);

  // A clipboard held by someone else gets neither format.
  win::ResetClipboard();
  mask = 0;
  mClipboard::CreateButtonMask(picture->Handle(), kMagenta, 0, mask);
  // With another owner holding the clipboard, the copy cannot open it, so neither format is
  // written.
  ASSERT_TRUE(win::OpenClipboard(0x1234));
  mClipboard::CopyButtonMaskToClipboard(mask);
  win::CloseClipboard();
  EXPECT_TRUE(win::ClipboardFormats().empty());
  win::DeleteObject(mask);
}

TEST_F(ButtonFaceTest, PastingAFaceGivesTheUserTheirClipboardBack) {
  win::SetClipboardText("the user's copy");
  ASSERT_TRUE(win::OpenClipboard(0));
  win::SetClipboardData(win::RegisterClipboardFormatA("Rich Text Format"), "{\\rtf1 x}");
  win::CloseClipboard();
  const auto before = win::SaveClipboard();

  auto bars = win::CommandBars::Create();
  auto button = bars->Add("ZazavUV6")->Controls()->Add(win::msoControlButton, 1);
  mClipboard::PasteButtonFace(button, win::BitmapPicture(16, 16, TestFace(16, 16)), kMagenta);

  EXPECT_EQ(button->Face().mask.size(), 112u);
  // The face is a 40-byte header plus 16 rows of 48 bytes, which is 3 bytes per pixel with no
  // padding needed.
  EXPECT_EQ(button->Face().dib.size(), 40u + 16 * 48);
  // The saved text and RTF blocks are back, so the paste borrowed the clipboard and then restored
  // it.
  EXPECT_EQ(win::SaveClipboard(), before);
  EXPECT_EQ(win::GetClipboardText(), "the user's copy");
}

}  // namespace
}  // namespace zazav
