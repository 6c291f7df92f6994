#include "platform/forms/qt_bridge.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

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

namespace {

// A text a person typed: the bytes the add-in read, and each character the code page could not
// hold (UTF-8) by the byte that stands for it.
struct TypedNote {
  std::string ansi;
  std::vector<std::pair<size_t, std::string>> unheld;
};
// The latest texts typed, the newest last: names and the like, not documents.
constexpr size_t kNotes = 32;
constexpr qsizetype kLongestNoted = 4096;
std::deque<TypedNote>& Notes() {
  static std::deque<TypedNote> notes;
  return notes;
}

std::string UnheldIn(const TypedNote& note, size_t at) {
  for (const auto& [where, character] : note.unheld)
    if (where == at) return character;
  return "";
}

}  // namespace

std::string FromQtTyped(const QString& text) {
  const std::string ansi = FromQt(text);
  if (text.size() > kLongestNoted) return ansi;
  TypedNote note{ansi, {}};
  if (std::count(ansi.begin(), ansi.end(), '?') != text.count('?')) {
    // Character by character, so that each "?" is found by the bytes before it, whatever the
    // width of the code page's characters.
    size_t at = 0;
    for (const char32_t cp : text.toUcs4()) {
      const std::string one = QString::fromUcs4(&cp, 1).toStdString();
      const std::string bytes = vb::Utf8ToAnsi(one);
      if (bytes == "?" && cp != U'?') note.unheld.emplace_back(at, one);
      at += bytes.size();
    }
    if (at != ansi.size()) note.unheld.clear();  // no byte-for-character reading
  }
  auto& notes = Notes();
  std::erase_if(notes, [&](const TypedNote& n) { return n.ansi == ansi; });
  notes.push_back(std::move(note));
  if (notes.size() > kNotes) notes.pop_front();
  return ansi;
}

std::string UnheldCharacter(const std::string& ansi, size_t at) {
  if (at >= ansi.size() || ansi[at] != '?') return "";
  const auto& notes = Notes();
  // The text as typed decides; in a text the add-in made of one typed (a prefix put before it),
  // the latest text typed that stands over that byte.
  for (auto it = notes.rbegin(); it != notes.rend(); ++it)
    if (it->ansi == ansi) return UnheldIn(*it, at);
  for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
    const size_t n = it->ansi.size();
    const size_t o = ansi.find(it->ansi, at + 1 >= n ? at + 1 - n : 0);
    if (o != std::string::npos && o <= at) return UnheldIn(*it, at - o);
  }
  return "";
}

size_t FirstUnheldCharacter(const std::string& ansi) {
  for (size_t at = ansi.find('?'); at != std::string::npos; at = ansi.find('?', at + 1))
    if (!UnheldCharacter(ansi, at).empty()) return at;
  return std::string::npos;
}

std::string TypedText(const std::string& ansi) {
  std::string utf8;
  size_t from = 0;
  for (size_t at = ansi.find('?'); at != std::string::npos; at = ansi.find('?', at + 1)) {
    const std::string c = UnheldCharacter(ansi, at);
    if (c.empty()) continue;
    utf8 += vb::AnsiToUtf8(ansi.substr(from, at - from)) + c;
    from = at + 1;
  }
  return utf8 + vb::AnsiToUtf8(ansi.substr(from));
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
