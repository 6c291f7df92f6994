#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Drawing objects the add-in handles: colour and monochrome bitmaps, palettes, system colours,
// OLE colour translation, packed device-independent bitmaps (the CF_DIB layout) and OLE pictures.
// Colours are COLORREF values, 0x00BBGGRR, as VB writes them (&HFF00FF is magenta).
namespace win {

using HGDIOBJ = int32_t;

struct BitmapInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
};

// A 24-bit colour bitmap from its pixels, top row first (width * height COLORREFs).
HGDIOBJ CreateColorBitmap(int32_t width, int32_t height, std::vector<uint32_t> pixels);
// CreateBitmap(width, height, 1, 1, no bits): a monochrome bitmap, all bits 0. 0 for sides below
// 1 or above 32767.
HGDIOBJ CreateMonochromeBitmap(int32_t width, int32_t height);
HGDIOBJ CreateHalftonePalette();
bool DeleteObject(HGDIOBJ object);
// How many bitmaps and palettes are alive (to check that nothing leaks).
int32_t LiveGdiObjects();
bool IsPalette(HGDIOBJ object);

bool GetBitmapInfo(HGDIOBJ bitmap, BitmapInfo& info);
// Pixels top row first: COLORREFs for colour bitmaps, 0 or 1 for monochrome ones.
const std::vector<uint32_t>* BitmapPixels(HGDIOBJ bitmap);

// SetDIBits: replaces a bitmap's pixels (same layout as BitmapPixels; monochrome pixels are
// taken as 1 when not 0). False when the count does not fit the bitmap.
bool SetBitmapPixels(HGDIOBJ bitmap, const std::vector<uint32_t>& pixels);

// A packed DIB: a 40-byte BITMAPINFOHEADER, the colour table (black and white for 1 bit per
// pixel; none for 24), then the rows bottom row first, each padded to a multiple of 4 bytes.
// Monochrome pixels are 0 or 1 (1 = white), most significant bit leftmost; colour pixels are
// COLORREFs written as blue, green, red.
std::string PackDib(int32_t width, int32_t height, int32_t bitsPerPixel,
                    const std::vector<uint32_t>& topDownPixels);
// The packed DIB of a bitmap (GetDIBits with the header it fills); "" for no bitmap.
std::string PackedDib(HGDIOBJ bitmap);
// Bytes in one DIB row: the width in bits brought up to a multiple of 32 bits.
int32_t DibRowSize(int32_t width, int32_t bitsPerPixel);

// System colours (COLOR_BTNFACE is 15 ...).
uint32_t GetSysColor(int32_t index);
// OleTranslateColor: an RGB value stays itself; 0x80000000 | index is a system colour. False for
// a system colour index that does not exist.
bool OleTranslateColor(uint32_t oleColour, HGDIOBJ palette, uint32_t* rgb);

// OLE picture types.
inline constexpr int16_t vbPicTypeNone = 0;
inline constexpr int16_t vbPicTypeBitmap = 1;
inline constexpr int16_t vbPicTypeMetafile = 2;
inline constexpr int16_t vbPicTypeIcon = 3;

// An OLE picture (StdPicture). It owns its handle and palette and deletes them when it goes.
class StdPicture {
 public:
  StdPicture(int16_t type, HGDIOBJ handle, HGDIOBJ palette = 0)
      : type_(type), handle_(handle), palette_(palette) {}
  ~StdPicture();
  StdPicture(const StdPicture&) = delete;
  StdPicture& operator=(const StdPicture&) = delete;

  int16_t Type() const { return type_; }
  HGDIOBJ Handle() const { return handle_; }
  HGDIOBJ hPal() const { return palette_; }

 private:
  int16_t type_;
  HGDIOBJ handle_;
  HGDIOBJ palette_;
};

// A bitmap picture made from pixels (what LoadResPicture gives for a bitmap resource).
std::shared_ptr<StdPicture> BitmapPicture(int32_t width, int32_t height,
                                          std::vector<uint32_t> topDownPixels,
                                          bool withPalette = false);

}  // namespace win
