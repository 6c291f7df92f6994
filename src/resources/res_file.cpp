#include "resources/res_file.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <vector>

#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "resources/empty_snippet_db.h"

namespace zazav {

namespace {

[[noreturn]] void NotFound(int32_t id) {
  vb::Raise(326, "ZazavUV6", "Resource with identifier '" + std::to_string(id) + "' not found");
}

constexpr QRgb kMagenta = 0xFFFF00FF;

// Each face drawn on a magenta ground.
void Draw(int32_t id, QPainter& p) {
  const QColor ink(20, 40, 120), paper(250, 250, 240), accent(30, 140, 60), warn(190, 40, 30);
  p.setPen(ink);
  switch (id) {
    case 102:  // Collection Builder: a stack of cards
      for (int i = 0; i < 3; ++i) {
        p.fillRect(2 + 2 * i, 2 + 3 * i, 9, 7, paper);
        p.drawRect(2 + 2 * i, 2 + 3 * i, 9, 7);
      }
      break;
    case 103:  // Property Builder: a card with a key-value line
      p.fillRect(2, 2, 12, 12, paper);
      p.drawRect(2, 2, 12, 12);
      p.fillRect(4, 5, 3, 2, accent);
      p.drawLine(8, 6, 12, 6);
      p.fillRect(4, 9, 3, 2, accent);
      p.drawLine(8, 10, 12, 10);
      break;
    case 104:  // Procedure Builder: a code block between brackets
      p.drawLine(3, 2, 3, 13);
      p.drawLine(3, 2, 5, 2);
      p.drawLine(3, 13, 5, 13);
      p.drawLine(12, 2, 12, 13);
      p.drawLine(10, 2, 12, 2);
      p.drawLine(10, 13, 12, 13);
      p.setPen(accent);
      p.drawLine(6, 5, 9, 5);
      p.drawLine(6, 8, 10, 8);
      p.drawLine(6, 11, 8, 11);
      break;
    case 105:  // Project Explorer: a tree
      p.fillRect(2, 2, 5, 4, QColor(230, 190, 60));
      p.drawLine(4, 6, 4, 13);
      p.drawLine(4, 9, 8, 9);
      p.drawLine(4, 13, 8, 13);
      p.fillRect(9, 8, 5, 3, paper);
      p.drawRect(9, 8, 5, 3);
      p.fillRect(9, 12, 5, 3, paper);
      p.drawRect(9, 12, 5, 3);
      break;
    case 106:  // Snippet Manager: a folder
      p.fillRect(1, 5, 14, 9, QColor(230, 190, 60));
      p.drawRect(1, 5, 14, 9);
      p.fillRect(2, 3, 6, 2, QColor(230, 190, 60));
      break;
    case 107:    // Insert Snippet: an arrow into a page
    case 108: {  // Store to Snippets: an arrow out of a page
      p.fillRect(6, 2, 9, 12, paper);
      p.drawRect(6, 2, 9, 12);
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      const QPolygon in{{1, 6}, {6, 6}, {6, 4}, {10, 8}, {6, 12}, {6, 10}, {1, 10}};
      const QPolygon out{{10, 6}, {5, 6}, {5, 4}, {1, 8}, {5, 12}, {5, 10}, {10, 10}};
      p.drawPolygon(id == 107 ? in : out);
      break;
    }
    case 109:    // Insert Error Handler Code: a shield with a plus
    case 110: {  // Remove Error Handler Code: a shield with a minus
      p.setBrush(id == 109 ? accent : warn);
      const QPolygon shield{{2, 2}, {13, 2}, {13, 8}, {8, 14}, {7, 14}, {2, 8}};
      p.drawPolygon(shield);
      p.setPen(QColor(255, 255, 255));
      p.drawLine(5, 7, 10, 7);
      if (id == 109) p.drawLine(7, 5, 7, 10);
      break;
    }
    case 111:  // Code Formatter: indented lines
      p.drawLine(2, 3, 12, 3);
      p.drawLine(5, 6, 13, 6);
      p.drawLine(5, 9, 11, 9);
      p.drawLine(2, 12, 9, 12);
      break;
    default:
      break;
  }
}

}  // namespace

std::string LoadResData(int32_t id, const std::string& type) {
  if (id != kSnippetTemplateId ||
      vb::StrComp(type, kSnippetTemplateType, vb::CompareMethod::Text) != 0)
    NotFound(id);
  return std::string(resources::EmptySnippetDatabase());
}

std::shared_ptr<win::StdPicture> LoadResPicture(int32_t id) {
  if (id < kFirstFaceBitmap || id > kLastFaceBitmap) NotFound(id);
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(kMagenta);
  {
    QPainter p(&image);
    Draw(id, p);
  }
  std::vector<uint32_t> pixels;
  pixels.reserve(256);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb c = image.pixel(x, y);
      // COLORREF: 0x00BBGGRR.
      pixels.push_back(static_cast<uint32_t>(qRed(c)) | (static_cast<uint32_t>(qGreen(c)) << 8) |
                       (static_cast<uint32_t>(qBlue(c)) << 16));
    }
  }
  return win::BitmapPicture(16, 16, std::move(pixels));
}

}  // namespace zazav
