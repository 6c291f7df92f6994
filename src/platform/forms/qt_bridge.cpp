#include "platform/forms/qt_bridge.h"

#include <QApplication>
#include <QPalette>

#include "platform/vb/ansi.h"
#include "platform/vb/rounding.h"

namespace forms {

void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "ZazavUV6";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives for the whole process, as the host's would
}

QString ToQt(const std::string& ansi) {
  return QString::fromStdString(vb::AnsiToUtf8(ansi));
}

std::string FromQt(const QString& text) {
  return vb::Utf8ToAnsi(text.toStdString());
}

int TwipsToPixels(double twips) {
  return vb::RoundToLong(twips / kTwipsPerPixel);
}

int32_t PixelsToTwips(int pixels) {
  return pixels * kTwipsPerPixel;
}

QColor ToQColor(int32_t vbColor) {
  const auto u = static_cast<uint32_t>(vbColor);
  if (u & 0x80000000u) {
    EnsureApp();
    const QPalette pal = QApplication::palette();
    switch (u & 0xFF) {
      case 0x05:
        return pal.color(QPalette::Base);
      case 0x08:
        return pal.color(QPalette::Text);
      case 0x0F:
        return pal.color(QPalette::Button);
      case 0x12:
        return pal.color(QPalette::ButtonText);
      case 0x0D:
        return pal.color(QPalette::Highlight);
      case 0x0E:
        return pal.color(QPalette::HighlightedText);
      default:
        return pal.color(QPalette::WindowText);
    }
  }
  return QColor(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

int32_t FromQColor(const QColor& c) {
  return static_cast<int32_t>(static_cast<uint32_t>(c.red()) |
                              (static_cast<uint32_t>(c.green()) << 8) |
                              (static_cast<uint32_t>(c.blue()) << 16));
}

}  // namespace forms
