/*
 * Decodes device-independent bitmaps held as bytes into Qt images and turns a command-bar button's
 * face into an icon. DibToImage reads the BITMAPINFOHEADER fields and decodes 1-, 24- and 32-bit
 * pixels. FaceImage lays a mask over a decoded face. BuiltInFace draws a 16×16 picture for a face
 * id, and FaceIcon tries the button's own face before falling back to that picture.
 */
#include "host/faces.h"

#include <QPainter>
#include <cstdint>
#include <cstring>

namespace host {

namespace {

// Reads four bytes at the offset in the machine's byte order; DibToImage checks that the string
// holds the 40 header bytes first.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint16_t U16(const std::string& b, size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

}  // namespace

QImage DibToImage(const std::string& dib) {
  if (dib.size() < 40) return {};
  const uint32_t header = U32(dib, 0);
  const int32_t width = static_cast<int32_t>(U32(dib, 4));
  const int32_t rawHeight = static_cast<int32_t>(U32(dib, 8));
  const uint16_t bits = U16(dib, 14);
  const uint32_t colours = U32(dib, 32);
  // A header shorter than the 40-byte BITMAPINFOHEADER, or an empty or over-wide image, yields a
  // null image.
  if (header < 40 || width <= 0 || rawHeight == 0 || width > 4096) return {};
  // A positive height stores the rows bottom-up; a negative one stores them top-down.
  const bool bottomUp = rawHeight > 0;
  const int32_t height = bottomUp ? rawHeight : -rawHeight;
  if (height > 4096) return {};
  size_t palette = 0;
  // Images of 8 bits or fewer carry a palette of 4 bytes per colour, counting the colours-used
  // field or else 2^bits colours. A 1-bit image with no count has 8 bytes.
  if (bits <= 8) palette = (colours ? colours : (1u << bits)) * 4;
  // Rows are padded to whole 32-bit words: 10 pixels at 24 bits take (240+31)/32 = 8 words, which
  // is 32 bytes.
  const size_t rowSize = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t offset = header + palette;
  // All pixel rows must lie within the bytes.
  if (dib.size() < offset + rowSize * static_cast<size_t>(height)) return {};
  QImage image(width, height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < height; ++y) {
    // In a bottom-up image, the first row shown is the last row stored.
    const size_t row = offset + rowSize * static_cast<size_t>(bottomUp ? height - 1 - y : y);
    for (int32_t x = 0; x < width; ++x) {
      QRgb c = 0xFF000000;
      // Bytes come in blue, green, red order. A 32-bit pixel's fourth byte is not read, and every
      // pixel is opaque.
      if (bits == 24 || bits == 32) {
        const size_t at = row + static_cast<size_t>(x) * (bits / 8);
        const auto b = static_cast<uint8_t>(dib[at]);
        const auto g = static_cast<uint8_t>(dib[at + 1]);
        const auto r = static_cast<uint8_t>(dib[at + 2]);
        c = qRgb(r, g, b);
      } else if (bits == 1) {
        // Bit 7 of each byte is the leftmost pixel. A set bit becomes white and a clear one black,
        // without reading the palette.
        const bool set =
            (static_cast<uint8_t>(dib[row + static_cast<size_t>(x) / 8]) >> (7 - x % 8)) & 1;
        c = set ? 0xFFFFFFFF : 0xFF000000;
      } else {
        // Any other depth gives a null image.
        return {};
      }
      image.setPixel(x, y, c);
    }
  }
  return image;
}

QImage FaceImage(const win::ButtonFace& face) {
  QImage image = DibToImage(face.dib);
  if (image.isNull()) return image;
  const QImage mask = DibToImage(face.mask);
  if (!mask.isNull() && mask.size() == image.size()) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // White in the mask marks a transparent pixel; a mask that fails to decode or differs in
        // size is ignored.
        if (mask.pixel(x, y) == 0xFFFFFFFF) image.setPixel(x, y, 0x00000000);
      }
    }
  }
  return image;
}

QImage BuiltInFace(int32_t faceId) {
  if (faceId <= 0) return {};
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The host's own small pictures for the face ids the add-ins use; any other id gets a plain
  // coloured tile of its own.
  switch (faceId) {
    case 3253:  // a list of values
      p.setPen(QColor(30, 60, 140));
      for (int y = 3; y <= 12; y += 3)
        p.drawLine(3, y, 13, y);
      break;
    case 1714:  // settings: a gear-like ring
      p.setPen(QPen(QColor(80, 80, 80), 2));
      p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
      p.drawPoint(8, 8);
      break;
    case 3049:  // edit: a pencil
      p.setPen(QPen(QColor(160, 100, 20), 3));
      p.drawLine(3, 13, 12, 4);
      break;
    case 984:  // help: a round badge
      p.setBrush(QColor(40, 90, 200));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 12), 1.2, 1.2);
      p.drawRect(7, 4, 2, 5);
      break;
    case 201:  // about: an information badge
      p.setBrush(QColor(30, 130, 60));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 4.5), 1.2, 1.2);
      p.drawRect(7, 7, 2, 6);
      break;
    default:
      // Any other id gets a hue of 37 degrees per id, wrapped at 360, e.g. 185 for id 5.
      p.fillRect(3, 3, 10, 10, QColor::fromHsv((faceId * 37) % 360, 160, 200));
      break;
  }
  return image;
}

QIcon FaceIcon(const win::CommandBarControl& control) {
  // Only controls of type msoControlButton get an icon.
  if (control.Type() != win::msoControlButton) return {};
  if (!control.Face().empty()) {
    const QImage image = FaceImage(control.Face());
    if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
  }
  const QImage builtIn = BuiltInFace(control.FaceId());
  return builtIn.isNull() ? QIcon() : QIcon(QPixmap::fromImage(builtIn));
}

}  // namespace host
