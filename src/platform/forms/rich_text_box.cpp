/*
 * A rich-text control that keeps its own model and uses a QTextEdit only as a view of it. The
 * model is text_ with CR LF line breaks, one RtfCharFormat per byte in fmt_, and a font table.
 * Property setters edit the model and call Render, which schedules a single RenderNow on the event
 * loop; RenderNow rebuilds the Qt document from runs of equal format. User edits and caret moves
 * come back through Qt signals into ContentsChanged and CursorMoved, which map positions with
 * ModelPos and QtPos, splice the model and raise Change and SelChange. rendering_ and
 * renderPending_ stop the widget's own rebuilds from being read back as user edits.
 */
#include "platform/forms/rich_text_box.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include "platform/forms/form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/error.h"
#include "platform/vb/rounding.h"
#include "platform/vb/text_search.h"

namespace forms {

// Each connection is scoped to Life() and runs its handler inside UserAction, so the model hears
// every document edit, caret move and selection change the widget makes.
RichTextBox::RichTextBox(Container& parent, std::string name) : Control(parent, std::move(name)) {
  edit_ = new QTextEdit;
  // Pastes arrive as plain text, so ContentsChanged only has to splice characters and choose their
  // format itself.
  edit_->setAcceptRichText(false);
  QObject::connect(edit_->document(), &QTextDocument::contentsChange, Life(),
                   [this](int p, int r, int a) { UserAction([&] { ContentsChanged(p, r, a); }); });
  QObject::connect(edit_, &QTextEdit::cursorPositionChanged, Life(),
                   [this] { UserAction([&] { CursorMoved(); }); });
  QObject::connect(edit_, &QTextEdit::selectionChanged, Life(),
                   [this] { UserAction([&] { CursorMoved(); }); });
  SetWidget(edit_);
  // Slot 0 is the box's own font: Document overwrites its name and charset from FontValue, and
  // RenderNow uses the base font for index 0, so the name given here is not what is shown.
  fonts_.push_back({"MS Sans Serif", 0});
}

// The document's default font is the control's Font.
void RichTextBox::FontChanged() {
  Render();
}

// A line break is CR LF in the text and one character in Qt's document.
int RichTextBox::QtPos(int32_t modelPos) const {
  // Counts the model characters before modelPos but skips the CR of each CR LF pair, so the pair
  // counts once, as Qt's single block break does. For "a\r\nb", model position 4 gives 3.
  // Positions past the end are clamped to the text.
  int q = 0;
  for (int32_t i = 0; i < modelPos && i < static_cast<int32_t>(text_.size()); ++i) {
    if (text_[static_cast<size_t>(i)] == '\r' && static_cast<size_t>(i) + 1 < text_.size() &&
        text_[static_cast<size_t>(i) + 1] == '\n')
      continue;
    ++q;
  }
  return q;
}

// The inverse of QtPos: each Qt character advances one model character, or two over a CR LF pair.
// For "a\r\nb", Qt position 2 gives model position 3, just after the break; a lone CR or LF counts
// as one on both sides.
int32_t RichTextBox::ModelPos(int qtPos) const {
  int q = 0;
  size_t i = 0;
  while (i < text_.size() && q < qtPos) {
    if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n')
      i += 2;
    else
      ++i;
    ++q;
  }
  return static_cast<int32_t>(i);
}

// Font slot 0 and the default size follow the control's Font, given in half points; for example,
// 10 pt becomes 20.
RtfDocument RichTextBox::Document() const {
  RtfDocument d;
  d.fonts = fonts_;
  d.fonts[0] = {FontValue().Name(), FontValue().Charset()};
  d.defaultHalfPoints = static_cast<int16_t>(vb::RoundToLong(FontValue().Size() * 2));
  d.text = text_;
  d.formats = fmt_;
  return d;
}

// The widget follows the content once control returns to the event loop, so that a run of
// changes (colouring span by span) redraws once.
void RichTextBox::Render() {
  // While a render is pending, further calls do nothing, so any number of model changes before the
  // event loop runs cost one rebuild.
  if (renderPending_ || !edit_) return;
  renderPending_ = true;
  QTimer::singleShot(0, Life(), [this] { RenderNow(); });
}

void RichTextBox::ShowSelection() {
  // While a render is pending, the widget still holds old content that model positions would not
  // match, and RenderNow sets the selection itself. The blocker and rendering_ keep CursorMoved
  // from reporting this move back.
  if (renderPending_ || !edit_) return;
  rendering_ = true;
  QSignalBlocker block(edit_);
  QTextCursor sel(edit_->document());
  sel.setPosition(QtPos(selStart_));
  sel.setPosition(QtPos(selStart_ + selLength_), QTextCursor::KeepAnchor);
  edit_->setTextCursor(sel);
  rendering_ = false;
}

void RichTextBox::RenderNow() {
  renderPending_ = false;
  if (!edit_) return;
  rendering_ = true;
  // Both the widget and its document are blocked, so clearing and reinserting reaches neither
  // ContentsChanged nor CursorMoved.
  QSignalBlocker block(edit_);
  QTextDocument* doc = edit_->document();
  const QSignalBlocker blockDoc(doc);
  doc->clear();
  QTextCursor cur(doc);
  const QFont base = FontValue().ToQFont();
  size_t i = 0;
  while (i < text_.size()) {
    size_t j = i;
    // A run ends where the format changes or at a CR or LF; when it ends at once (j == i),
    // text_[i] is a line break.
    while (j < text_.size() && fmt_[j] == fmt_[i] && text_[j] != '\r' && text_[j] != '\n')
      ++j;
    if (j == i) {  // a line break
      cur.insertBlock();
      // A CR LF pair is consumed whole and a lone CR or LF alone; each becomes one Qt block,
      // matching how QtPos counts them.
      i += (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    const RtfCharFormat& f = fmt_[i];
    QTextCharFormat cf;
    QFont font = base;
    // Font index 0, or one outside the table, keeps the control's own family.
    if (f.font > 0 && static_cast<size_t>(f.font) < fonts_.size())
      font.setFamily(ToQt(fonts_[static_cast<size_t>(f.font)].name));
    // A halfPoints of 0 keeps the base size; 24 gives 12 pt.
    if (f.halfPoints > 0) font.setPointSizeF(f.halfPoints / 2.0);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strike);
    cf.setFont(font);
    cf.setForeground(ToQColor(f.color));
    cur.insertText(ToQt(text_.substr(i, j - i)), cf);
    i = j;
  }
  // After the rebuild, the widget's selection is put back from the model.
  QTextCursor sel(doc);
  sel.setPosition(QtPos(selStart_));
  sel.setPosition(QtPos(selStart_ + selLength_), QTextCursor::KeepAnchor);
  edit_->setTextCursor(sel);
  rendering_ = false;
}

void RichTextBox::ContentsChanged(int qtPos, int removed, int added) {
  if (rendering_) return;
  // text_ still holds the old content here, which is what Qt's positions refer to; text before
  // qtPos is unchanged, so both mappings hold.
  const int32_t start = ModelPos(qtPos);
  const int32_t end = ModelPos(qtPos + removed);
  QTextCursor c(edit_->document());
  c.setPosition(qtPos);
  c.setPosition(qtPos + added, QTextCursor::KeepAnchor);
  QString ins = c.selectedText();
  // Qt returns each block break in selectedText as U+2029, which becomes the model's CR LF.
  ins.replace(QChar(0x2029), QStringLiteral("\r\n"));
  const std::string inserted = FromQt(ins);
  // New characters continue the format of the character before them, or take insertFmt_ at the
  // very start.
  const RtfCharFormat f = start > 0 ? fmt_[static_cast<size_t>(start) - 1] : insertFmt_;
  text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), inserted);
  fmt_.erase(fmt_.begin() + start, fmt_.begin() + end);
  fmt_.insert(fmt_.begin() + start, inserted.size(), f);
  // Change comes after the caret has moved past what was typed, as in VB: a handler that
  // re-colours the box and puts SelStart back keeps the typing in order.
  const QTextCursor caret = edit_->textCursor();
  const int32_t s = ModelPos(caret.selectionStart());
  const int32_t e = ModelPos(caret.selectionEnd());
  // Compared before the fields are overwritten, so SelChange is raised only when the edit actually
  // moved the caret or selection.
  const bool moved = s != selStart_ || e - s != selLength_;
  selStart_ = s;
  selLength_ = e - s;
  Raise(Change);
  if (moved) Raise(SelChange);
}

// Only a real change of the model's selection raises SelChange; Qt may report moves that map to
// the same model range.
void RichTextBox::CursorMoved() {
  // While a render is pending the widget shows an older content, and the caret to come is the
  // model's.
  if (rendering_ || renderPending_) return;
  const QTextCursor c = edit_->textCursor();
  const int32_t s = ModelPos(c.selectionStart());
  const int32_t e = ModelPos(c.selectionEnd());
  if (s == selStart_ && e - s == selLength_) return;
  selStart_ = s;
  selLength_ = e - s;
  Raise(SelChange);
}

const std::string& RichTextBox::Text() const {
  Touch();
  return text_;
}

// Every character takes insertFmt_ and the caret goes to the start; an unchanged text raises
// nothing and is not redrawn.
void RichTextBox::SetText(const std::string& v) {
  Touch();
  if (v == text_) return;
  text_ = v;
  fmt_.assign(v.size(), insertFmt_);
  selStart_ = 0;
  selLength_ = 0;
  Render();
  Raise(Change);
}

std::string RichTextBox::TextRTF() const {
  Touch();
  return WriteRtf(Document());
}

// Replaces both text and formats and puts the caret at the start. Change is raised only when the
// content differs after fonts have been mapped into this box's table.
void RichTextBox::SetTextRTF(const std::string& rtf) {
  Touch();
  RtfDocument d = ReadRtf(rtf);
  // Fonts of the document join the box's table; the default font stays the box's own.
  std::vector<int16_t> map(d.fonts.size(), 0);
  for (size_t i = 0; i < d.fonts.size(); ++i) {
    if (d.fonts[i].name == FontValue().Name() && d.fonts[i].charset == FontValue().Charset())
      continue;
    // FontIndex reuses a known font or appends it; when the table is full, the font falls back to
    // slot 0.
    map[i] = FontIndex(d.fonts[i]);
  }
  for (auto& f : d.formats)
    f.font = map[static_cast<size_t>(f.font)];
  // The formats now use this box's font indices, so comparing them with fmt_ is meaningful.
  const bool changed = d.text != text_ || d.formats != fmt_;
  text_ = d.text;
  fmt_ = d.formats;
  selStart_ = 0;
  selLength_ = 0;
  Render();
  if (changed) Raise(Change);
}

// Fonts are matched by exact name and charset through fontIds_. A new font gets the next slot;
// once kMaxRtfFonts entries exist, 0 is returned and nothing is added.
int16_t RichTextBox::FontIndex(const RtfFont& f) {
  const auto key = std::make_pair(f.name, f.charset);
  if (auto it = fontIds_.find(key); it != fontIds_.end()) return it->second;
  if (fonts_.size() >= kMaxRtfFonts) return 0;  // a full table: the box's own font
  fonts_.push_back(f);
  const auto id = static_cast<int16_t>(fonts_.size() - 1);
  fontIds_.emplace(key, id);
  return id;
}

int32_t RichTextBox::SelStart() const {
  Touch();
  return selStart_;
}
// Values past the end clamp to the text length, and the selection collapses. insertFmt_ takes the
// format of the character before the caret, so typing continues it; at position 0 it is left as it
// was.
void RichTextBox::SetSelStart(int32_t v) {
  Touch();
  if (v < 0) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  selStart_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()));
  selLength_ = 0;
  if (selStart_ > 0) insertFmt_ = fmt_[static_cast<size_t>(selStart_) - 1];
  ShowSelection();
}
int32_t RichTextBox::SelLength() const {
  Touch();
  return selLength_;
}
// The length is clamped to the characters after selStart_; a non-empty selection makes its first
// character's format the insertion format.
void RichTextBox::SetSelLength(int32_t v) {
  Touch();
  if (v < 0) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  selLength_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()) - selStart_);
  if (selLength_ > 0) insertFmt_ = fmt_[static_cast<size_t>(selStart_)];
  ShowSelection();
}
std::string RichTextBox::SelText() const {
  Touch();
  return text_.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}
// The new text takes the format of the first replaced character, or insertFmt_ when nothing is
// selected. The caret ends after the inserted text, and Change is skipped only when nothing was
// removed and nothing inserted.
void RichTextBox::SetSelText(const std::string& v) {
  Touch();
  const RtfCharFormat f = selLength_ > 0 ? fmt_[static_cast<size_t>(selStart_)] : insertFmt_;
  const bool changed = selLength_ > 0 || !v.empty();
  text_.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), v);
  fmt_.erase(fmt_.begin() + selStart_, fmt_.begin() + selStart_ + selLength_);
  fmt_.insert(fmt_.begin() + selStart_, v.size(), f);
  selStart_ += static_cast<int32_t>(v.size());
  selLength_ = 0;
  Render();
  if (changed) Raise(Change);
}

// insertFmt_ is always changed so the next typing takes the new format; a redraw happens only when
// selected characters changed.
void RichTextBox::ApplyToSelection(const std::function<void(RtfCharFormat&)>& f) {
  f(insertFmt_);
  for (int32_t i = selStart_; i < selStart_ + selLength_; ++i)
    f(fmt_[static_cast<size_t>(i)]);
  if (selLength_ > 0) Render();
}

int32_t RichTextBox::SelColor() const {
  Touch();
  return selLength_ > 0 ? fmt_[static_cast<size_t>(selStart_)].color : insertFmt_.color;
}
void RichTextBox::SetSelColor(int32_t c) {
  Touch();
  ApplyToSelection([c](RtfCharFormat& f) { f.color = c; });
}
bool RichTextBox::SelBold() const {
  Touch();
  return selLength_ > 0 ? fmt_[static_cast<size_t>(selStart_)].bold : insertFmt_.bold;
}
void RichTextBox::SetSelBold(bool v) {
  Touch();
  ApplyToSelection([v](RtfCharFormat& f) { f.bold = v; });
}
bool RichTextBox::SelItalic() const {
  Touch();
  return selLength_ > 0 ? fmt_[static_cast<size_t>(selStart_)].italic : insertFmt_.italic;
}
void RichTextBox::SetSelItalic(bool v) {
  Touch();
  ApplyToSelection([v](RtfCharFormat& f) { f.italic = v; });
}

// A negative start becomes 0, and an end of -1 or past the text becomes its length. The search
// runs only over text before end, so a match must finish by end.
int32_t RichTextBox::Find(const std::string& text, int32_t start, int32_t end, int options) {
  Touch();
  const auto n = static_cast<int32_t>(text_.size());
  if (start < 0) start = 0;
  if (end < 0 || end > n) end = n;
  if (text.empty()) return -1;
  const auto len = static_cast<int32_t>(text.size());
  const std::string_view within = std::string_view(text_).substr(0, static_cast<size_t>(end));
  auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t from = static_cast<size_t>(start);;) {
    const size_t at = (options & rtfMatchCase) ? vb::FindText(within, text, from)
                                               : vb::FindNoCase(within, text, from);
    if (at == std::string_view::npos) return -1;
    // Searching resumes one past each rejected match, so a whole-word miss does not skip
    // overlapping candidates.
    from = at + 1;
    const auto p = static_cast<int32_t>(at);
    if (options & rtfWholeWord) {
      // Word characters are letters, digits and underscore, checked in the whole text. For
      // example, "cat" in "concat" at 3 is rejected because 'n' precedes it.
      if (p > 0 && wordChar(text_[static_cast<size_t>(p) - 1])) continue;
      if (p + len < n && wordChar(text_[static_cast<size_t>(p + len)])) continue;
    }
    if (!(options & rtfNoHighlight)) {
      selStart_ = p;
      selLength_ = len;
      ShowSelection();
    }
    return p;
  }
}

bool RichTextBox::Locked() const {
  Touch();
  return locked_;
}
void RichTextBox::SetLocked(bool v) {
  Touch();
  locked_ = v;
  edit_->setReadOnly(v);
}
int32_t RichTextBox::RightMargin() const {
  Touch();
  return rightMargin_;
}
// A positive margin wraps lines at that width converted to pixels; 0 or less wraps at the widget's
// width.
void RichTextBox::SetRightMargin(int32_t twips) {
  Touch();
  rightMargin_ = twips;
  // Lines wrap only at the right margin, as the rich-text box does.
  if (twips > 0) {
    edit_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit_->setLineWrapColumnOrWidth(TwipsToPixels(twips));
  } else {
    edit_->setLineWrapMode(QTextEdit::WidgetWidth);
  }
}
bool RichTextBox::MultiLine() const {
  Touch();
  return multiLine_;
}
void RichTextBox::SetMultiLine(bool v) {
  Touch();
  multiLine_ = v;
}
int RichTextBox::ScrollBars() const {
  Touch();
  return scrollBars_;
}
// Value 1 forces the horizontal bar, 2 the vertical, and 3 both; bars that are not forced appear
// as needed.
void RichTextBox::SetScrollBars(int v) {
  Touch();
  scrollBars_ = v;
  edit_->setVerticalScrollBarPolicy((v & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  edit_->setHorizontalScrollBarPolicy((v & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

// Raises for any position outside the text, including every position when the text is empty.
RtfCharFormat RichTextBox::CharFormat(int32_t pos) const {
  Touch();
  if (pos < 0 || pos >= static_cast<int32_t>(fmt_.size()))
    vb::Raise(vb::err::kInvalidPropertyValue, Name());
  return fmt_[static_cast<size_t>(pos)];
}

// The font table shrinks back to slot 0 alone and the widget is redrawn empty.
void RichTextBox::Reset() {
  Control::Reset();
  text_.clear();
  fmt_.clear();
  fonts_.assign(1, {"MS Sans Serif", 0});
  fontIds_.clear();
  insertFmt_ = {};
  selStart_ = selLength_ = 0;
  locked_ = false;
  rightMargin_ = 0;
  edit_->setReadOnly(false);
  Render();
}

}  // namespace forms
