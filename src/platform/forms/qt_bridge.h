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

// A text a person typed into a widget, as the add-in reads it: a character that the code page
// cannot hold becomes "?", as in a VB program's text box. The edge keeps note of the latest texts
// typed and of where such characters stood, so that a refusal can name what the person typed
// instead of a "?" never typed.
std::string FromQtTyped(const QString& text);
// The character (UTF-8) a person typed where byte `at` of `ansi` stands as "?" because the code
// page cannot hold it; "" for any other byte. `ansi` is a text typed, or one the add-in made of a
// text typed and what it put before or after it; the latest text typed decides.
std::string UnheldCharacter(const std::string& ansi, size_t at);
// The first byte of `ansi` that stands so for a character typed, or npos.
size_t FirstUnheldCharacter(const std::string& ansi);
// The text as the person typed it (UTF-8): each such "?" the character typed.
std::string TypedText(const std::string& ansi);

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
