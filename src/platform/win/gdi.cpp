/*
 * Emulates a small part of GDI inside the process: each bitmap and palette lives in one map keyed
 * by a handle number from Store, and the free functions look objects up by that handle. Bitmaps
 * keep their pixels top row first, as COLORREFs for 24-bit ones and 0 or 1 for monochrome ones.
 * PackDib turns such pixels into bottom-up packed DIB bytes, and PackedDib does so for a stored
 * bitmap. StdPicture releases its non-zero bitmap and palette handles through DeleteObject when it
 * is destroyed.
 */
#include "platform/win/gdi.h"

#include <map>

namespace win {
namespace {

struct GdiObject {
  enum Kind { Bitmap, Palette } kind;
  BitmapInfo info;
  std::vector<uint32_t> pixels;
};

struct GdiState {
  // DeleteObject erases the entry, so no lookup finds a deleted handle.
  std::map<HGDIOBJ, GdiObject> objects;
  HGDIOBJ next = 0x05000010;
};

GdiState& G() {
  static GdiState g;
  return g;
}

// Handles grow by 4 and are not handed out again after a delete, so a stale handle does not reach
// a newer object.
HGDIOBJ Store(GdiObject o) {
  HGDIOBJ h = G().next;
  G().next += 4;
  G().objects.emplace(h, std::move(o));
  return h;
}

// Null for a palette as well, so the bitmap functions fail on palette handles.
GdiObject* FindBitmap(HGDIOBJ h) {
  auto it = G().objects.find(h);
  return (it == G().objects.end() || it->second.kind != GdiObject::Bitmap) ? nullptr : &it->second;
}

void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

}  // namespace

HGDIOBJ CreateColorBitmap(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
  // A pixel count other than width * height gives 0 and stores nothing; e.g. 3 x 2 needs exactly 6
  // pixels.
  if (width < 1 || height < 1 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return 0;
  return Store({GdiObject::Bitmap, {width, height, 24}, std::move(pixels)});
}

HGDIOBJ CreateMonochromeBitmap(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return 0;
  return Store(
      {GdiObject::Bitmap,
       {width, height, 1},
       std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), 0)});
}

HGDIOBJ CreateHalftonePalette() {
  return Store({GdiObject::Palette, {}, {}});
}

bool DeleteObject(HGDIOBJ object) {
  return G().objects.erase(object) > 0;
}

int32_t LiveGdiObjects() {
  return static_cast<int32_t>(G().objects.size());
}

bool IsPalette(HGDIOBJ object) {
  auto it = G().objects.find(object);
  return it != G().objects.end() && it->second.kind == GdiObject::Palette;
}

bool GetBitmapInfo(HGDIOBJ bitmap, BitmapInfo& info) {
  GdiObject* o = FindBitmap(bitmap);
  if (!o) return false;
  info = o->info;
  return true;
}

const std::vector<uint32_t>* BitmapPixels(HGDIOBJ bitmap) {
  GdiObject* o = FindBitmap(bitmap);
  return o ? &o->pixels : nullptr;
}

bool SetBitmapPixels(HGDIOBJ bitmap, const std::vector<uint32_t>& pixels) {
  GdiObject* o = FindBitmap(bitmap);
  if (!o || pixels.size() != o->pixels.size()) return false;
  // Stored values are normalised: any non-zero monochrome pixel becomes 1, and a colour pixel
  // keeps only its low 24 bits.
  for (size_t i = 0; i < pixels.size(); ++i)
    o->pixels[i] = o->info.bitsPerPixel == 1 ? (pixels[i] ? 1u : 0u) : (pixels[i] & 0xFFFFFF);
  return true;
}

int32_t DibRowSize(int32_t width, int32_t bitsPerPixel) {
  // Widened to 64 bits before multiplying; e.g. width 5 at 1 bit: (5 + 31) / 32 = 1 word, 4 bytes;
  // width 16 at 24 bits: (384 + 31) / 32 = 12 words, 48 bytes.
  return static_cast<int32_t>(((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32) * 4);
}

std::string PackDib(int32_t width, int32_t height, int32_t bitsPerPixel,
                    const std::vector<uint32_t>& topDownPixels) {
  const int32_t row = DibRowSize(width, bitsPerPixel);
  const uint32_t imageSize = static_cast<uint32_t>(row) * static_cast<uint32_t>(height);
  // Bits start 48 bytes in for 1 bit per pixel (two 4-byte table entries), 40 for 24 bits. The
  // buffer starts zeroed, so row padding and unset monochrome bits stay 0.
  const size_t colours = bitsPerPixel == 1 ? 2 : 0;
  const size_t bitsAt = 40 + 4 * colours;
  std::string dib(bitsAt + imageSize, '\0');
  Put32(dib, 0, 40);
  Put32(dib, 4, static_cast<uint32_t>(width));
  Put32(dib, 8, static_cast<uint32_t>(height));
  Put16(dib, 12, 1);
  Put16(dib, 14, static_cast<uint16_t>(bitsPerPixel));
  Put32(dib, 16, 0);  // BI_RGB
  Put32(dib, 20, imageSize);
  // Resolution and colour counts (offsets 24 to 39) stay 0.
  if (colours) Put32(dib, 44, 0x00FFFFFF);  // colour 0 black, colour 1 white
  for (int32_t y = 0; y < height; ++y) {
    // Row y = 0 goes last in the buffer, since a positive header height means bottom-up rows.
    const size_t rowAt = bitsAt + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(row);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = topDownPixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                       static_cast<size_t>(x)];
      if (bitsPerPixel == 1) {
        // Pixel x = 10 sets byte 1 with mask 0x80 >> 2 = 0x20.
        if (p) dib[rowAt + x / 8] = static_cast<char>(dib[rowAt + x / 8] | (0x80 >> (x % 8)));
      } else {
        const size_t at = rowAt + static_cast<size_t>(x) * 3;
        dib[at] = static_cast<char>((p >> 16) & 0xFF);     // blue
        dib[at + 1] = static_cast<char>((p >> 8) & 0xFF);  // green
        dib[at + 2] = static_cast<char>(p & 0xFF);         // red
      }
    }
  }
  return dib;
}

std::string PackedDib(HGDIOBJ bitmap) {
  GdiObject* o = FindBitmap(bitmap);
  if (!o) return "";
  return PackDib(o->info.width, o->info.height, o->info.bitsPerPixel, o->pixels);
}

uint32_t GetSysColor(int32_t index) {
  static const uint32_t colours[] = {
      0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
      0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
      0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF};
  if (index < 0 || index >= static_cast<int32_t>(std::size(colours))) return 0;
  return colours[index];
}

bool OleTranslateColor(uint32_t oleColour, HGDIOBJ, uint32_t* rgb) {
  uint32_t out = oleColour & 0xFFFFFF;
  // Only a high byte of exactly 0x80 selects a system colour, taken from the low 16 bits; e.g.
  // 0x8000000F reads index 15. Any other high byte is dropped and the low 24 bits are used as they
  // are; the palette argument is not consulted.
  if ((oleColour & 0xFF000000u) == 0x80000000u) {
    const uint32_t index = oleColour & 0xFFFF;
    if (index > 24) return false;
    out = GetSysColor(static_cast<int32_t>(index));
  }
  if (rgb) *rgb = out;
  return true;
}

StdPicture::~StdPicture() {
  if (handle_) DeleteObject(handle_);
  if (palette_) DeleteObject(palette_);
}

std::shared_ptr<StdPicture> BitmapPicture(int32_t width, int32_t height,
                                          std::vector<uint32_t> topDownPixels, bool withPalette) {
  // When the pixel count does not fit, the handle is 0; the picture is still made, and its
  // destructor skips a 0 handle.
  HGDIOBJ bmp = CreateColorBitmap(width, height, std::move(topDownPixels));
  return std::make_shared<StdPicture>(vbPicTypeBitmap, bmp,
                                      withPalette ? CreateHalftonePalette() : 0);
}

}  // namespace win
