#include "resources/res_file.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QTransform>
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

// A page with a folded corner and a band of colour: a component of one type.
void Page(QPainter& p, const QColor& band) {
  const QColor ink(20, 40, 120), paper(250, 250, 240);
  p.fillRect(3, 1, 10, 14, paper);
  p.setPen(ink);
  p.drawRect(3, 1, 10, 14);
  p.fillRect(4, 2, 9, 3, band);
}

void Folder(QPainter& p, bool open) {
  const QColor ink(120, 90, 20), body(230, 190, 60);
  p.setPen(ink);
  p.fillRect(1, 3, 6, 2, body);
  p.fillRect(1, 5, 14, 9, body);
  p.drawRect(1, 5, 14, 9);
  if (open) {
    p.fillRect(3, 8, 13, 6, QColor(245, 215, 110));
    p.drawLine(3, 8, 15, 8);
  }
}

// The explorer's outline pictures (112 to 135) and its button faces (150 to 157).
void DrawExplorer(int32_t id, QPainter& p) {
  const QColor ink(20, 40, 120), paper(250, 250, 240), accent(30, 140, 60), warn(190, 40, 30);
  const QColor kinds[] = {QColor(60, 110, 200), QColor(160, 60, 170), QColor(30, 140, 60),
                          QColor(200, 120, 30), QColor(40, 160, 170), QColor(110, 70, 30),
                          QColor(190, 40, 30),  QColor(90, 90, 90)};
  switch (id) {
    case 112:
    case 113:
    case 114:
    case 115:  // forms, designers, classes, modules
    case 116:
    case 117:
    case 118:
    case 119:  // user controls, MDI forms, documents, pages
      Page(p, kinds[id - 112]);
      p.setPen(ink);
      p.drawLine(5, 8, 11, 8);
      p.drawLine(5, 11, 10, 11);
      break;
    case 120:
    case 121:
    case 122: {  // Property Set, Let and Get: a hand of a colour each
      const QColor c = id == 120 ? warn : id == 121 ? accent : QColor(60, 110, 200);
      p.setPen(ink);
      p.setBrush(c);
      p.drawRect(2, 5, 8, 6);
      p.drawLine(10, 8, 14, 8);
      break;
    }
    case 123:  // Sub or Function: a purple block
      p.setPen(ink);
      p.setBrush(QColor(160, 60, 170));
      p.drawPolygon(QPolygon{{2, 8}, {8, 3}, {14, 8}, {8, 13}});
      break;
    case 124:  // closed folder, and a project of another kind
      Folder(p, false);
      break;
    case 135:  // open folder
      Folder(p, true);
      break;
    case 126:  // a protected project: a key
      p.setPen(ink);
      p.setBrush(QColor(230, 190, 60));
      p.drawEllipse(1, 4, 7, 7);
      p.drawLine(8, 7, 14, 7);
      p.drawLine(12, 7, 12, 10);
      p.drawLine(14, 7, 14, 10);
      break;
    case 129:  // event procedure of a control: a lightning bolt
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(230, 170, 20));
      p.drawPolygon(QPolygon{{9, 1}, {3, 9}, {7, 9}, {5, 15}, {12, 6}, {8, 6}});
      break;
    case 130:
    case 131:
    case 132:
    case 133: {  // control, DLL, EXE and standard projects
      const QColor c = kinds[id - 130];
      p.setPen(ink);
      p.fillRect(1, 2, 14, 12, paper);
      p.drawRect(1, 2, 14, 12);
      p.fillRect(2, 3, 13, 3, c);
      p.fillRect(3, 8, 4, 4, c);
      break;
    }
    case 150:  // View Code: lines of text
      p.setPen(ink);
      p.fillRect(2, 1, 12, 14, paper);
      p.drawRect(2, 1, 12, 14);
      for (int y = 4; y <= 12; y += 3)
        p.drawLine(4, y, y % 2 ? 11 : 9, y);
      break;
    case 151:  // View Object: a window with a button
      p.setPen(ink);
      p.fillRect(1, 2, 14, 12, QColor(210, 210, 210));
      p.drawRect(1, 2, 14, 12);
      p.fillRect(2, 3, 13, 2, QColor(60, 110, 200));
      p.drawRect(4, 8, 7, 3);
      break;
    case 152:  // event procedures
      DrawExplorer(129, p);
      break;
    case 153:  // standard procedures
      DrawExplorer(123, p);
      break;
    case 154:  // property procedures
      DrawExplorer(122, p);
      break;
    case 155:  // Refresh: a circular arrow
      p.setPen(QPen(accent, 2));
      p.drawArc(3, 3, 10, 10, 30 * 16, 280 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(accent);
      p.drawPolygon(QPolygon{{10, 1}, {15, 4}, {10, 7}});
      break;
    case 156:  // Expand all: a plus
    case 157:  // Collapse all: a minus
      p.setPen(ink);
      p.fillRect(2, 2, 12, 12, paper);
      p.drawRect(2, 2, 12, 12);
      p.drawLine(5, 8, 11, 8);
      if (id == 156) p.drawLine(8, 5, 8, 11);
      break;
    default:
      break;
  }
}

// A mark in the bottom-right corner of a face: a plus, a pencil or a cross.
void Mark(QPainter& p, int32_t kind) {
  const QColor add(30, 140, 60), edit(40, 40, 40), remove(190, 40, 30);
  switch (kind) {
    case 0:
      p.setPen(QPen(add, 2));
      p.drawLine(9, 12, 15, 12);
      p.drawLine(12, 9, 12, 15);
      break;
    case 1:
      p.setPen(QPen(edit, 2));
      p.drawLine(9, 15, 15, 9);
      p.setPen(QColor(230, 170, 20));
      p.drawLine(9, 14, 14, 9);
      break;
    default:
      p.setPen(QPen(remove, 2));
      p.drawLine(9, 9, 15, 15);
      p.drawLine(15, 9, 9, 15);
      break;
  }
}

// An arrow across the face: 0 left, 1 up, 2 down, 3 right.
void Arrow(QPainter& p, int32_t direction) {
  QPolygon right{{2, 6}, {8, 6}, {8, 3}, {14, 8}, {8, 13}, {8, 10}, {2, 10}};
  QTransform turn;
  turn.translate(8, 8);
  turn.rotate(direction == 0 ? 180 : direction == 1 ? 270 : direction == 2 ? 90 : 0);
  turn.translate(-8, -8);
  p.setPen(QColor(20, 40, 120));
  p.setBrush(QColor(60, 110, 200));
  p.drawPolygon(turn.map(right));
}

// The Snippet Manager's toolbar faces (160 to 171).
void DrawManager(int32_t id, QPainter& p) {
  const QColor ink(20, 40, 120), paper(250, 250, 240);
  switch (id) {
    case 160:
    case 161:
    case 162:  // Add, Edit and Delete Folder
      p.save();
      p.scale(0.8, 0.8);
      Folder(p, false);
      p.restore();
      Mark(p, id - 160);
      break;
    case 163:
    case 164:
    case 165:  // Add, Edit and Delete Record
      p.fillRect(2, 1, 9, 12, paper);
      p.setPen(ink);
      p.drawRect(2, 1, 9, 12);
      p.drawLine(4, 4, 9, 4);
      p.drawLine(4, 7, 8, 7);
      Mark(p, id - 163);
      break;
    case 166:
    case 167:
    case 168:
    case 169:  // Move Left, Up, Down and Right
      Arrow(p, id - 166);
      break;
    case 170:  // Help: a question mark in a circle
      p.setPen(ink);
      p.setBrush(QColor(60, 110, 200));
      p.drawEllipse(1, 1, 13, 13);
      p.setPen(QPen(QColor(255, 255, 255), 2));
      p.drawArc(5, 3, 6, 5, -90 * 16, 270 * 16);
      p.drawLine(8, 8, 8, 9);
      p.drawPoint(8, 12);
      break;
    case 171:  // Exit: a door left open
      p.setPen(ink);
      p.fillRect(3, 1, 10, 14, QColor(200, 160, 100));
      p.drawRect(3, 1, 10, 14);
      p.setBrush(QColor(120, 80, 30));
      p.drawPolygon(QPolygon{{3, 1}, {9, 3}, {9, 15}, {3, 15}});
      break;
    default:
      break;
  }
}

// The scheme editor's clipboard tools (172 to 174).
void DrawClipboard(int32_t id, QPainter& p) {
  const QColor ink(20, 40, 120), paper(250, 250, 240), steel(90, 90, 110);
  switch (id) {
    case 172:  // Cut: open scissors
      p.setPen(QPen(steel, 1));
      p.drawLine(5, 1, 9, 9);
      p.drawLine(10, 1, 6, 9);
      p.setPen(QPen(ink, 1));
      p.drawEllipse(2, 9, 4, 5);
      p.drawEllipse(9, 9, 4, 5);
      break;
    case 173:  // Copy: two pages, one over the other
      for (const int at : {0, 5}) {
        p.fillRect(1 + at, 1 + at, 9, 10, paper);
        p.setPen(ink);
        p.drawRect(1 + at, 1 + at, 9, 10);
        p.drawLine(3 + at, 4 + at, 8 + at, 4 + at);
        p.drawLine(3 + at, 7 + at, 7 + at, 7 + at);
      }
      break;
    case 174:  // Paste: a clipboard with a page on it
      p.fillRect(1, 2, 11, 13, QColor(200, 160, 100));
      p.setPen(ink);
      p.drawRect(1, 2, 11, 13);
      p.fillRect(4, 1, 5, 3, steel);
      p.fillRect(6, 6, 9, 9, paper);
      p.drawRect(6, 6, 9, 9);
      p.drawLine(8, 9, 13, 9);
      p.drawLine(8, 12, 12, 12);
      break;
    default:
      break;
  }
}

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
      if (id >= kFirstClipboardFace) {
        DrawClipboard(id, p);
      } else if (id >= kFirstManagerButtonFace) {
        DrawManager(id, p);
      } else {
        DrawExplorer(id, p);
      }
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

bool HasResBitmap(int32_t id) {
  if (id >= kFirstFaceBitmap && id <= kLastFaceBitmap) return true;
  if (id >= 112 && id <= 124) return true;
  if (id == 126 || id == 135 || (id >= 129 && id <= 133)) return true;
  if (id >= kFirstExplorerButtonFace && id < kFirstExplorerButtonFace + 8) return true;
  if (id >= kFirstClipboardFace && id <= kLastClipboardFace) return true;
  return id >= kFirstManagerButtonFace && id <= kLastManagerButtonFace;
}

QImage ResBitmapImage(int32_t id) {
  if (!HasResBitmap(id)) NotFound(id);
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(kMagenta);
  {
    QPainter p(&image);
    Draw(id, p);
  }
  return image;
}

QImage ResBitmapMasked(int32_t id) {
  QImage image = ResBitmapImage(id).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) == 0xFF00FFu) image.setPixel(x, y, 0);
  return image;
}

QPixmap ResControlPicture(int32_t id) {
  return HasResBitmap(id) ? QPixmap::fromImage(ResBitmapMasked(id)) : QPixmap();
}

std::shared_ptr<win::StdPicture> LoadResPicture(int32_t id) {
  const QImage image = ResBitmapImage(id);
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
