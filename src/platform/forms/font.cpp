#include "platform/forms/font.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

#include "platform/forms/qt_bridge.h"
#include "platform/vb/error.h"
#include "platform/vb/text_search.h"

namespace forms {

void StdFont::CopyValues(const StdFont& o) {
  name_ = o.name_;
  size_ = o.size_;
  weight_ = o.weight_;
  charset_ = o.charset_;
  italic_ = o.italic_;
  underline_ = o.underline_;
  strikethrough_ = o.strikethrough_;
}

void StdFont::SetName(const std::string& v) {
  name_ = v;
  Changed();
}
void StdFont::SetSize(double points) {
  if (!(points > 0) || points > 2160) vb::Raise(vb::err::kInvalidPropertyValue, "StdFont");
  size_ = std::round(points * 10000.0) / 10000.0;
  Changed();
}
void StdFont::SetBold(bool v) {
  weight_ = v ? 700 : 400;
  Changed();
}
void StdFont::SetItalic(bool v) {
  italic_ = v;
  Changed();
}
void StdFont::SetUnderline(bool v) {
  underline_ = v;
  Changed();
}
void StdFont::SetStrikethrough(bool v) {
  strikethrough_ = v;
  Changed();
}
void StdFont::SetWeight(int16_t v) {
  if (v < 0 || v > 1000) vb::Raise(vb::err::kInvalidPropertyValue, "StdFont");
  weight_ = v;
  Changed();
}
void StdFont::SetCharset(int16_t v) {
  charset_ = v;
  Changed();
}

bool StdFont::operator==(const StdFont& o) const {
  return name_ == o.name_ && size_ == o.size_ && weight_ == o.weight_ && charset_ == o.charset_ &&
         italic_ == o.italic_ && underline_ == o.underline_ && strikethrough_ == o.strikethrough_;
}

namespace {
bool IsFixedPitchName(const std::string& name) {
  static const char* const kFixed[] = {"courier new", "courier",  "lucida console",
                                       "consolas",    "fixedsys", "terminal"};
  return std::any_of(std::begin(kFixed), std::end(kFixed),
                     [&](const char* f) { return vb::SameTextAscii(name, f); });
}
}  // namespace

// The faces the forms were laid out for (MS Sans Serif, Tahoma, Arial ...) are Windows faces. Where
// one is missing, this face stands in: its widths at the same point size match theirs closely
// enough for the designed twip sizes to hold their captions, where the system's default
// sans-serif face is about a sixth wider.
constexpr const char kSubstituteFace[] = "DejaVu Sans Condensed";
constexpr const char kSubstituteFixedFace[] = "DejaVu Sans Mono";
// Its advance widths still run about a twentieth above MS Sans Serif's at one point size, so it
// stands in at that much less, rounded to whole pixels (at 96 dots per inch) so that its glyphs
// keep whole-pixel advances: MS Sans Serif 8.25 point, 11 pixels, becomes 10.
constexpr double kSubstituteScale = 0.95;
int SubstitutePixels(double points) {
  return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * kSubstituteScale)));
}

QFont StdFont::ToQFont() const {
  QFont f;
  // A fixed-pitch face asked for by name falls back to another fixed-pitch face, so that
  // padded texts still line up where the face is missing.
  if (IsFixedPitchName(name_)) {
    f.setFamilies({ToQt(name_), kSubstituteFixedFace});
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(size_);
  } else {
    const QString face = ToQt(name_);
    f.setFamilies({face, kSubstituteFace});
    if (QFontDatabase::hasFamily(face))
      f.setPointSizeF(size_);
    else
      f.setPixelSize(SubstitutePixels(size_));
  }
  f.setWeight(static_cast<QFont::Weight>(weight_ < 100 ? 100 : (weight_ > 900 ? 900 : weight_)));
  f.setItalic(italic_);
  f.setUnderline(underline_);
  f.setStrikeOut(strikethrough_);
  return f;
}

}  // namespace forms
