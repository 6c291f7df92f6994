/*
 * Tests the emulated GDI layer: packing pixels into a device-independent bitmap, computing row
 * sizes, bitmap objects and their pixels, pictures that own their handles, and OLE colour
 * translation. U32 reads header fields back out of a packed DIB.
 */
#include "platform/win/gdi.h"

#include <gtest/gtest.h>

namespace win {
namespace {

// Reads four bytes at the offset as a little-endian value, with the least significant byte first
// in the string.
uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

TEST(PackDib, ColourRowsAreBgrBottomUpAndPadded) {
  // 2 x 2: top row red, green; bottom row blue, white.
  std::string dib = PackDib(2, 2, 24, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF});
  // A 24-bit pixel takes 3 bytes, so a row of 2 pixels is 6 bytes, padded to 8. The 40-byte header
  // comes before the rows.
  ASSERT_EQ(dib.size(), 40u + 2 * 8);  // rows of 6 bytes padded to 8
  EXPECT_EQ(U32(dib, 0), 40u);
  EXPECT_EQ(U32(dib, 4), 2u);
  EXPECT_EQ(U32(dib, 8), 2u);
  // The plane count and the bit count are two 16-bit fields read here as one value.
  EXPECT_EQ(U32(dib, 12), 0x00180001u);  // 1 plane, 24 bits
  // Offset 20 holds the size of the pixel data: two rows of 8 bytes, so 16.
  EXPECT_EQ(U32(dib, 20), 16u);
  const std::string bottom = dib.substr(40, 8), top = dib.substr(48, 8);
  // Rows are stored bottom row first, and each pixel is written as blue, green, red bytes, so
  // 0xFF0000 becomes FF 00 00.
  EXPECT_EQ(bottom, std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8));
  EXPECT_EQ(top, std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8));
}

TEST(PackDib, RowSizes) {
  struct Case {
    int32_t width, bits, row;
  } cases[] = {{16, 1, 4}, {17, 1, 4}, {32, 1, 4}, {33, 1, 8}, {1, 24, 4}, {2, 24, 8}, {4, 24, 12}};
  // The expected sizes match rounding width times bits up to a multiple of 32 bits. For example,
  // 33 one-bit pixels need 33 bits, so 8 bytes, and four 24-bit pixels need 96 bits, so 12 bytes.
  for (auto c : cases)
    EXPECT_EQ(DibRowSize(c.width, c.bits), c.row) << c.width << "x" << c.bits;
}

TEST(Gdi, BitmapsKeepTheirPixels) {
  HGDIOBJ colour = CreateColorBitmap(3, 1, {0xFF00FF, 0x123456, 0xFF00FF});
  BitmapInfo info;
  ASSERT_TRUE(GetBitmapInfo(colour, info));
  EXPECT_EQ(info.bitsPerPixel, 24);
  HGDIOBJ mono = CreateMonochromeBitmap(3, 1);
  EXPECT_EQ(*BitmapPixels(mono), (std::vector<uint32_t>{0, 0, 0}));
  ASSERT_TRUE(SetBitmapPixels(mono, {5, 0, 1}));
  // A monochrome bitmap stores any nonzero pixel as 1, and a pixel list of the wrong length is
  // refused.
  EXPECT_EQ(*BitmapPixels(mono), (std::vector<uint32_t>{1, 0, 1}));
  EXPECT_FALSE(SetBitmapPixels(mono, {1, 0}));
  EXPECT_EQ(CreateMonochromeBitmap(0, 5), 0);
  // A zero size, or a pixel count other than width times height (3 given for 2x2), creates nothing
  // and returns 0.
  EXPECT_EQ(CreateColorBitmap(2, 2, {1, 2, 3}), 0);
  EXPECT_TRUE(DeleteObject(colour));
  EXPECT_FALSE(DeleteObject(colour));
  EXPECT_FALSE(GetBitmapInfo(colour, info));
  DeleteObject(mono);
}

TEST(Gdi, PicturesOwnTheirObjects) {
  const int32_t before = LiveGdiObjects();
  {
    auto pic = BitmapPicture(1, 1, {0}, true);
    EXPECT_EQ(pic->Type(), vbPicTypeBitmap);
    EXPECT_TRUE(IsPalette(pic->hPal()));
    // With the last argument true, the picture holds a bitmap and a palette, so two live objects.
    // Both are freed when the picture leaves scope.
    EXPECT_EQ(LiveGdiObjects(), before + 2);
  }
  EXPECT_EQ(LiveGdiObjects(), before);
}

TEST(Gdi, OleColours) {
  uint32_t rgb = 0;
  EXPECT_TRUE(OleTranslateColor(0xFF00FF, 0, &rgb));
  EXPECT_EQ(rgb, 0xFF00FFu);
  // A value with the high bit set names a system colour by index and translates through
  // GetSysColor.
  EXPECT_TRUE(OleTranslateColor(0x80000005, 0, &rgb));  // window background
  EXPECT_EQ(rgb, GetSysColor(5));
  EXPECT_FALSE(OleTranslateColor(0x800000FF, 0, &rgb));
}

}  // namespace
}  // namespace win
