#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

namespace forms {

// Makes sure a QApplication exists before the first widget is made. Programs make their own;
// tests get one made here (on the platform QT_QPA_PLATFORM names, offscreen under ctest).
void EnsureApp();

// ANSI bytes of the add-in to and from Qt's UTF-16, at the widget edge only.
QString ToQt(const std::string& ansi);
std::string FromQt(const QString& text);

// VB measures forms and controls in twips: 1440 per inch, 15 per pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(double twips);
int32_t PixelsToTwips(int pixels);

// VB colours: 0x00BBGGRR, or a system colour 0x800000nn (nn a GetSysColor index).
QColor ToQColor(int32_t vbColor);
int32_t FromQColor(const QColor& c);
inline constexpr int32_t vbButtonText = static_cast<int32_t>(0x80000012);
inline constexpr int32_t vbWindowText = static_cast<int32_t>(0x80000008);
inline constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005);
inline constexpr int32_t vbButtonFace = static_cast<int32_t>(0x8000000F);

}  // namespace forms
