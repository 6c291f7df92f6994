/*
 * Implements VB's intrinsic controls on Qt widgets: text box, label, command button, check box,
 * option button, combo box, list box, vertical scroll bar and frame. Each control keeps its VB
 * property values in its own fields as the model and pushes them to its widget, mostly under a
 * QSignalBlocker so that changes made by code never come back as user events. Widget signals
 * return through UserAction into the control's User* methods, which update the fields and raise
 * VB's events. Combo and list boxes share the item list and indexes of ListControl, which calls
 * the subclass's Sync, SyncInserted, SyncAppended and selected-item hooks after each change. Every
 * property accessor calls Touch first.
 */
#include "platform/forms/intrinsic.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/forms/form.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/error.h"
#include "platform/vb/text_search.h"

namespace forms {

namespace {
// Qt's line breaks (LF) to VB's (CR LF) and back.
std::string ToCrLf(const std::string& lf) {
  // Puts a CR before each LF that lacks one: "a\nb" becomes "a\r\nb", and "a\r\nb" stays as it is.
  std::string out;
  out.reserve(lf.size());
  for (size_t i = 0; i < lf.size(); ++i) {
    if (lf[i] == '\n' && (i == 0 || lf[i - 1] != '\r')) out += '\r';
    out += lf[i];
  }
  return out;
}
std::string ToLf(const std::string& crlf) {
  std::string out;
  out.reserve(crlf.size());
  for (size_t i = 0; i < crlf.size(); ++i) {
    // A CR LF pair becomes the single LF, and a lone CR also becomes LF: "a\r\nb\rc" gives
    // "a\nb\nc".
    if (crlf[i] == '\r') {
      if (i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
      out += '\n';
      continue;
    }
    out += crlf[i];
  }
  return out;
}
// Any value other than right-justify or centre falls to left alignment. Every result is vertically
// centred.
Qt::Alignment ToQtAlign(int a) {
  switch (a) {
    case vbRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}
// Check boxes and option buttons keep VB's measures: a 13-pixel box and 4 pixels before the
// caption, so that a caption fits the width it was designed in.
class VbIndicatorStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Only the indicator size and label spacing are overridden. All other metrics come from the
  // wrapped base style.
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    switch (m) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return 13;
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing:
        return 4;
      default:
        return QProxyStyle::pixelMetric(m, o, w);
    }
  }
};
// A single proxy is shared by every check box and option button. It wraps a fresh instance of the
// application's style, looked up by name. Parenting it to qApp ties its lifetime to the
// application, and the QPointer turns null if the style is deleted, so the next call builds a new
// one.
QStyle* IndicatorStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new VbIndicatorStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style;
}

// A caption as shown: "&x" marks the access key x, "&&" is one ampersand.
QString WithoutMnemonics(const QString& caption) {
  QString shown;
  for (int i = 0; i < caption.size(); ++i) {
    // The character after each '&' is kept and the '&' is dropped: "&File" gives "File" and "a&&b"
    // gives "a&b". A trailing lone '&' has no next character, so it is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// The rows of a list, and of a combo box's drop-down, as tall as the whole line of their font,
// drawn by the delegate Qt gives the view. Qt makes a row as tall as the font's ascent and
// descent each rounded to the nearest pixel, and lays the line at its exact ascent, so the foot
// of the descent, where an underscore sits, falls below the row and is cut off. A row holds the
// ascent and the descent each rounded up, and a pixel for the fraction the line is laid at.
class WholeLineRows : public QAbstractItemDelegate {
 public:
  // Wraps the delegate Qt gave the view. The wrapper does not delete it; SetEditable manages the
  // drawer's lifetime.
  WholeLineRows(QAbstractItemDelegate* drawer, QObject* parent)
      : QAbstractItemDelegate(parent), drawer_(drawer) {}
  QAbstractItemDelegate* drawer() const { return drawer_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    drawer_->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // With ascent 11.2 and descent 2.6, the line is 12 + 3 = 15, so a row is at least 16 pixels
    // tall. The width and any larger height come from the drawer.
    const QFontMetricsF font(option.font);
    const int line =
        static_cast<int>(std::ceil(font.ascent())) + static_cast<int>(std::ceil(font.descent()));
    return drawer_->sizeHint(option, index).expandedTo(QSize(0, line + 1));
  }
  // Editing and tooltip events go to the drawer, so the wrapped rows behave as the drawer's own
  // rows would.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    return drawer_->editorEvent(event, model, option, index);
  }
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    return drawer_->helpEvent(event, view, option, index);
  }

 private:
  QAbstractItemDelegate* drawer_;
};

// Makes a combo box editable or not. Qt picks the delegate that draws its drop-down for the new
// state (a menu's look for a list-only box in some styles), whose rows then take a whole line.
void SetEditable(QComboBox* combo, bool editable) {
  QAbstractItemView* view = combo->view();
  // Any wrapper is removed first, so that setEditable finds Qt's own delegate in place when it
  // decides whether to swap in another one for the new state.
  auto* rows = dynamic_cast<WholeLineRows*>(view->itemDelegate());
  // The QPointer turns null if Qt deletes the old drawer itself, which keeps the later delete from
  // touching a freed object.
  QPointer<QAbstractItemDelegate> drawer = rows ? rows->drawer() : view->itemDelegate();
  if (rows) view->setItemDelegate(drawer);
  delete rows;
  combo->setEditable(editable);
  // VB's combo completes nothing: Qt's would turn a typed "Kunde" into "KundeS" of the list.
  if (editable) combo->setCompleter(nullptr);
  // A drawer Qt set aside for the new state is no longer needed.
  if (drawer && drawer != view->itemDelegate()) delete drawer;
  // Whichever delegate Qt now uses is wrapped. This runs after every change of editability, so the
  // drop-down rows always keep whole-line height.
  view->setItemDelegate(new WholeLineRows(view->itemDelegate(), view));
}

// A check box or option button whose caption wraps, as VB's do, when the control is tall enough
// for two lines of its font; a shorter one keeps its caption on one line. The wrapped caption is
// a label beside the box, and a click on it is a click on the button.
template <class Button, QStyle::SubElement kContents>
class CaptionButton : public Button {
 public:
  CaptionButton() {
    // The label is a child of the button and lets mouse events through, so a press anywhere on it
    // reaches the button. It stays hidden until Arrange decides to wrap.
    wrapped_ = new QLabel(this);
    wrapped_->setTextFormat(Qt::PlainText);
    wrapped_->setWordWrap(true);
    wrapped_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    wrapped_->setAttribute(Qt::WA_TransparentForMouseEvents);
    wrapped_->hide();
  }
  void SetCaption(const QString& caption) {
    // Every caption change goes through Arrange, which chooses between the button's own text and
    // the wrapping label.
    caption_ = caption;
    Arrange();
  }

 protected:
  bool hitButton(const QPoint& pos) const override {
    // While wrapped, the button's own text is empty, so Qt's hit area would cover only the box.
    // The whole rectangle counts instead, so a click on the caption presses the button.
    return Wraps() ? this->rect().contains(pos) : Button::hitButton(pos);
  }
  void resizeEvent(QResizeEvent* e) override {
    // A new size can cross the two-line threshold and moves the style's contents rectangle, so the
    // layout is redone.
    Button::resizeEvent(e);
    Arrange();
  }
  void changeEvent(QEvent* e) override {
    Button::changeEvent(e);
    // Fonts and styles change the two-line height and the contents rectangle, so the layout is
    // redone for them too.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) Arrange();
  }
  void paintEvent(QPaintEvent* e) override {
    Button::paintEvent(e);
    if (!Wraps() || !this->hasFocus()) return;
    // The style draws the focus frame around a caption of its own only.
    QStylePainter p(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The frame is fitted to the wrapped text's bounds inside the label's geometry, widened by one
    // pixel on each side and clipped to the button.
    const QRect text =
        QFontMetrics(this->font())
            .boundingRect(wrapped_->geometry(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          wrapped_->text());
    focus.rect = text.adjusted(-1, 0, 1, 0) & this->rect();
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }

 private:
  bool Wraps() const { return !wrapped_->isHidden(); }
  void Arrange() {
    // Two lines as they are laid out, which may take more than twice the font's line spacing.
    const int twoLines = QFontMetrics(this->font())
                             .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, "A\nA")
                             .height();
    // Wrapping needs a non-empty caption and a height of at least two laid-out lines. If two lines
    // measure 32 pixels, a 30-pixel-tall button keeps its caption on one line.
    const bool wrap = !caption_.isEmpty() && this->height() >= twoLines;
    if (!wrap) {
      // On one line the button shows the caption itself, '&' access key included, so the explicit
      // accessible name is cleared.
      wrapped_->hide();
      this->setAccessibleName({});
      Button::setText(caption_);
      return;
    }
    // The button's text is emptied, so the access key is set from the caption's '&' and the
    // accessible name from the shown text, which the button would otherwise have taken from its
    // own text.
    Button::setText({});
    this->setShortcut(QKeySequence::mnemonic(caption_));
    this->setAccessibleName(WithoutMnemonics(caption_));
    QStyleOptionButton opt;
    this->initStyleOption(&opt);
    // The label sits in the style's contents rectangle, the area beside the indicator where the
    // button's own text would be drawn.
    wrapped_->setGeometry(this->style()->subElementRect(kContents, &opt, this));
    wrapped_->setText(WithoutMnemonics(caption_));
    wrapped_->show();
  }
  QString caption_;
  QLabel* wrapped_;
};
using CaptionCheckBox = CaptionButton<QCheckBox, QStyle::SE_CheckBoxContents>;
using CaptionOptionButton = CaptionButton<QRadioButton, QStyle::SE_RadioButtonContents>;

void CheckIndex(int32_t index, size_t count, const std::string& name) {
  // Both a negative index and one at or past the count raise 381. With no items, every index
  // raises.
  if (index < 0 || static_cast<size_t>(index) >= count)
    vb::Raise(381, name, "Invalid property array index");
}
}  // namespace

// ---- TextBox ----

TextBox::TextBox(Container& parent, std::string name) : Control(parent, std::move(name)) {
  // The widget kind depends on multiLine_, so construction and SetMultiLine share BuildWidget.
  BuildWidget();
}

void TextBox::BuildWidget() {
  // A multi-line box uses QPlainTextEdit and a single-line box uses QLineEdit. The pointer for the
  // other kind is set to null, because each method picks its branch by which pointer is set.
  if (multiLine_) {
    auto* w = new QPlainTextEdit;
    multi_ = w;
    line_ = nullptr;
    // textChanged fires for every change, but ShowText blocks signals while it writes, so only the
    // user's edits reach here. The widget's LF breaks become CR LF for the model.
    QObject::connect(w, &QPlainTextEdit::textChanged, Life(), [this] {
      UserAction([&] { UserEdited(ToCrLf(FromQt(multi_->toPlainText()))); });
    });
    QObject::connect(w, &QPlainTextEdit::cursorPositionChanged, Life(), [this] { UserSelected(); });
    ReplaceWidget(w);
  } else {
    auto* w = new QLineEdit;
    line_ = w;
    multi_ = nullptr;
    // textEdited fires only for the user's edits, never for setText.
    QObject::connect(w, &QLineEdit::textEdited, Life(),
                     [this](const QString& t) { UserAction([&] { UserEdited(FromQtTyped(t)); }); });
    // Both selection changes and bare caret moves update SelStart and SelLength.
    QObject::connect(w, &QLineEdit::selectionChanged, Life(), [this] { UserSelected(); });
    QObject::connect(w, &QLineEdit::cursorPositionChanged, Life(), [this] { UserSelected(); });
    ReplaceWidget(w);
  }
  // The new widget is filled from the model fields, so switching MultiLine keeps the text, lock
  // and scroll-bar settings.
  ShowText();
  ApplyScrollBars();
}

void TextBox::ApplyScrollBars() {
  // Only a multi-line box honours ScrollBars. The vertical bit keeps the vertical bar always
  // shown, and the horizontal bit turns wrapping off so long lines scroll sideways. Otherwise
  // lines wrap at the widget's width.
  if (!multi_) return;
  multi_->setVerticalScrollBarPolicy((scrollBars_ & vbVertical) ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAsNeeded);
  multi_->setLineWrapMode((scrollBars_ & vbHorizontal) ? QPlainTextEdit::NoWrap
                                                       : QPlainTextEdit::WidgetWidth);
}

void TextBox::ShowText() {
  if (line_) {
    // The blocker keeps the rewrite from coming back as a user edit and raising Change twice.
    QSignalBlocker b(line_);
    line_->setText(ToQt(text_));
    line_->setReadOnly(locked_);
    // Only the single-line widget receives the Alignment property.
    line_->setAlignment(ToQtAlign(alignment_));
  } else if (multi_) {
    QSignalBlocker b(multi_);
    // The model keeps CR LF and the widget keeps LF.
    multi_->setPlainText(ToQt(ToLf(text_)));
    multi_->setReadOnly(locked_);
    // Read-only text can still be selected and copied.
    multi_->setTextInteractionFlags(locked_
                                        ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                        : Qt::TextEditorInteraction);
  }
}

// The selection the user makes, in positions of Text (a line break of a multi-line box is CR LF
// there and one character in the widget).
void TextBox::UserSelected() {
  int start = 0, end = 0;
  if (line_) {
    // With no selection, start and end are both the caret's position.
    start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    end = line_->hasSelectedText() ? line_->selectionEnd() : start;
  } else if (multi_) {
    const QTextCursor c = multi_->textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
  }
  // Walks q widget characters through text_, taking each CR LF pair as two model characters. For
  // "ab\r\ncd", widget position 3 (just after the break) is model position 4. The walk stops at
  // the end of text_.
  auto toModel = [&](int q) {
    int32_t i = 0;
    for (int k = 0; k < q && static_cast<size_t>(i) < text_.size(); ++k)
      i += (text_[static_cast<size_t>(i)] == '\r' && static_cast<size_t>(i) + 1 < text_.size() &&
            text_[static_cast<size_t>(i) + 1] == '\n')
               ? 2
               : 1;
    return i;
  };
  selStart_ = toModel(start);
  // Start and end are converted separately, so a selected line break counts as 2 in SelLength.
  selLength_ = toModel(end) - selStart_;
}

void TextBox::UserEdited(const std::string& newText) {
  std::string t = newText;
  // MaxLength 0 means no limit. The multi-line widget has no length limit of its own, so an
  // over-long edit is cut here and the cut text is written back to the widget.
  if (maxLength_ > 0 && static_cast<int32_t>(t.size()) > maxLength_) {
    t.resize(static_cast<size_t>(maxLength_));
    text_ = t;
    ShowText();
  }
  // An edit that leaves the text unchanged raises no Change.
  if (t == text_) return;
  text_ = t;
  // The caret has moved past what was typed before Change runs, as in VB: a handler that reads
  // SelStart, rewrites the text and puts SelStart back keeps the typing in order.
  UserSelected();
  Raise(Change);
}

// The widget shows the selection of SelStart and SelLength.
void TextBox::ShowSelection() {
  // The inverse of UserSelected's mapping: a CR LF pair counts as one widget position. For
  // "ab\r\ncd", model position 4 is widget position 3.
  auto toQt = [&](int32_t m) {
    int q = 0;
    for (int32_t i = 0; i < m && static_cast<size_t>(i) < text_.size(); ++i, ++q)
      if (text_[static_cast<size_t>(i)] == '\r' && static_cast<size_t>(i) + 1 < text_.size() &&
          text_[static_cast<size_t>(i) + 1] == '\n')
        ++i;
    return q;
  };
  const int start = toQt(selStart_), end = toQt(selStart_ + selLength_);
  if (line_) {
    QSignalBlocker b(line_);
    // QLineEdit cannot select zero characters, so an empty selection only places the caret.
    if (end > start)
      line_->setSelection(start, end - start);
    else
      line_->setCursorPosition(start);
  } else if (multi_) {
    QSignalBlocker b(multi_);
    QTextCursor c = multi_->textCursor();
    // The anchor goes at the start and the cursor at the end, which selects start..end.
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    multi_->setTextCursor(c);
  }
}

const std::string& TextBox::Text() const {
  Touch();
  return text_;
}
void TextBox::SetText(const std::string& v) {
  Touch();
  // Setting the same text does nothing and raises no Change.
  if (v == text_) return;
  text_ = v;
  // New text puts the caret at its end with nothing selected. ShowText runs before ShowSelection,
  // so the positions apply to the new text.
  selStart_ = static_cast<int32_t>(v.size());
  selLength_ = 0;
  ShowText();
  ShowSelection();
  Raise(Change);
}
bool TextBox::MultiLine() const {
  Touch();
  return multiLine_;
}
void TextBox::SetMultiLine(bool v) {
  Touch();
  if (v == multiLine_) return;
  multiLine_ = v;
  // Switching kinds replaces the widget and keeps text_.
  BuildWidget();
}
int TextBox::ScrollBars() const {
  Touch();
  return scrollBars_;
}
void TextBox::SetScrollBars(int v) {
  Touch();
  scrollBars_ = v;
  ApplyScrollBars();
}
bool TextBox::Locked() const {
  Touch();
  return locked_;
}
void TextBox::SetLocked(bool v) {
  Touch();
  locked_ = v;
  ShowText();
}
int32_t TextBox::MaxLength() const {
  Touch();
  return maxLength_;
}
void TextBox::SetMaxLength(int32_t v) {
  Touch();
  if (v < 0) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  maxLength_ = v;
  // A limit of 0 means no limit, which the line edit gets as 32767, its own default maximum.
  if (line_) line_->setMaxLength(v > 0 ? v : 32767);
}
int TextBox::Alignment() const {
  Touch();
  return alignment_;
}
void TextBox::SetAlignment(int v) {
  Touch();
  alignment_ = v;
  ShowText();
}
int32_t TextBox::SelStart() const {
  Touch();
  // The stored start may pass the end once the text has shrunk, so reads are clamped to the text's
  // length.
  return std::min<int32_t>(selStart_, static_cast<int32_t>(text_.size()));
}
void TextBox::SetSelStart(int32_t v) {
  Touch();
  if (v < 0) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  // A start past the end is clamped to the end. Setting SelStart always collapses the selection.
  selStart_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()));
  selLength_ = 0;
  ShowSelection();
}
int32_t TextBox::SelLength() const {
  Touch();
  return selLength_;
}
void TextBox::SetSelLength(int32_t v) {
  Touch();
  if (v < 0) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  const int32_t start = SelStart();
  // The length is clamped to what lies after SelStart: with 10 characters and SelStart 7, setting
  // 5 gives 3.
  selLength_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()) - start);
  ShowSelection();
}
std::string TextBox::SelText() const {
  Touch();
  return text_.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(selLength_));
}
void TextBox::SetSelText(const std::string& v) {
  Touch();
  // SelStart is read through its getter, so the clamped start is used.
  const int32_t start = SelStart();
  std::string t = text_;
  // The selection is replaced in a copy, and SetText then raises Change and moves the caret to the
  // end. After that, the caret is put just after the inserted text: "hello" with "ell" selected
  // and "EY" typed gives "hEYo" and SelStart 3.
  t.replace(static_cast<size_t>(start), static_cast<size_t>(selLength_), v);
  SetText(t);
  selStart_ = start + static_cast<int32_t>(v.size());
  selLength_ = 0;
  ShowSelection();
}
void TextBox::Reset() {
  Control::Reset();
  text_.clear();
  locked_ = false;
  maxLength_ = 0;
  selStart_ = selLength_ = 0;
  alignment_ = vbLeftJustify;
  ShowText();
}

// ---- Label ----

namespace {
// Mouse clicks on widgets that have no click signal of their own (labels).
class ClickFilter : public QObject {
 public:
  // The filter holds a QPointer to the control's Life object. Once that object is gone, events are
  // ignored and c_ is not used.
  ClickFilter(QObject* parent, Control* c) : QObject(parent), c_(c), life_(c->Life()) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (!life_) return false;
    if (e->type() == QEvent::MouseButtonRelease) UserAction([&] { c_->UserClick(); });
    if (e->type() == QEvent::MouseButtonDblClick) UserAction([&] { c_->UserDblClick(); });
    // Returning false lets the label still handle every event itself.
    return false;
  }

 private:
  Control* c_;
  QPointer<QObject> life_;
};
}  // namespace

Label::Label(Container& parent, std::string name) : Control(parent, std::move(name)) {
  label_ = new QLabel;
  SetWidget(label_);
  // The filter is parented to the label, so it is deleted with it.
  label_->installEventFilter(new ClickFilter(label_, this));
}
const std::string& Label::Caption() const {
  Touch();
  return caption_;
}
void Label::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  label_->setText(ToQt(v));
}
int Label::Alignment() const {
  Touch();
  return alignment_;
}
void Label::SetAlignment(int v) {
  Touch();
  alignment_ = v;
  // Labels keep their text at the top. Only the horizontal part of ToQtAlign is used.
  label_->setAlignment((ToQtAlign(v) & ~Qt::AlignVCenter) | Qt::AlignTop);
}
int Label::BorderStyle() const {
  Touch();
  return borderStyle_;
}
void Label::SetBorderStyle(int v) {
  Touch();
  borderStyle_ = v;
  // Any non-zero BorderStyle gives a sunken panel, and 0 gives no frame.
  label_->setFrameStyle(v ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}
bool Label::WordWrap() const {
  Touch();
  return wordWrap_;
}
void Label::SetWordWrap(bool v) {
  Touch();
  wordWrap_ = v;
  label_->setWordWrap(v);
}
void Label::Reset() {
  Control::Reset();
  caption_.clear();
  label_->clear();
  alignment_ = vbLeftJustify;
  borderStyle_ = 0;
  label_->setFrameStyle(QFrame::NoFrame);
}

// ---- CommandButton ----

CommandButton::CommandButton(Container& parent, std::string name)
    : Control(parent, std::move(name)) {
  button_ = new QPushButton;
  // Without auto-default, a focused button does not become the dialog's default. Enter then goes
  // only to the button that Default chose.
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, Life(),
                   [this] { UserAction([&] { UserClick(); }); });
  SetWidget(button_);
}
const std::string& CommandButton::Caption() const {
  Touch();
  return caption_;
}
void CommandButton::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  button_->setText(ToQt(v));
}
bool CommandButton::Default() const {
  Touch();
  return default_;
}
void CommandButton::SetDefault(bool v) {
  Touch();
  default_ = v;
  button_->setDefault(v);
}
bool CommandButton::Cancel() const {
  Touch();
  return cancel_;
}
void CommandButton::SetCancel(bool v) {
  Touch();
  // Cancel is only stored here; AnswersKey reads it.
  cancel_ = v;
}
void CommandButton::SetValue(bool v) {
  Touch();
  // Setting Value to True clicks the button. Setting False does nothing.
  if (v) Raise(Click);
}
bool CommandButton::AnswersKey(int vbKeyCode) const {
  // Key code 13 (Enter) is answered by the Default button, and 27 (Escape) by the Cancel button.
  return (vbKeyCode == 13 && default_) || (vbKeyCode == 27 && cancel_);
}
void CommandButton::Reset() {
  Control::Reset();
  caption_.clear();
  button_->setText({});
  default_ = cancel_ = false;
  button_->setDefault(false);
}

// ---- CheckBox ----

CheckBox::CheckBox(Container& parent, std::string name) : Control(parent, std::move(name)) {
  box_ = new CaptionCheckBox;
  // The check box shares the 13-pixel indicator style with the option buttons.
  box_->setStyle(IndicatorStyle());
  QObject::connect(box_, &QCheckBox::clicked, Life(), [this] {
    const QPointer<QObject> life(Life());
    // VB's own toggle is applied: checked becomes unchecked, and unchecked or grayed becomes
    // checked. The Click handler may unload the control, so its life is checked before Show runs.
    UserAction([&] { SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); });
    if (life) Show();  // Qt's own toggle may differ from VB's (from grayed)
  });
  SetWidget(box_);
}
void CheckBox::Show() {
  QSignalBlocker b(box_);
  // Tri-state is on only while the value is grayed, so a user click never cycles the box into
  // grayed itself.
  box_->setTristate(value_ == vbGrayed);
  box_->setCheckState(value_ == vbChecked  ? Qt::Checked
                      : value_ == vbGrayed ? Qt::PartiallyChecked
                                           : Qt::Unchecked);
}
const std::string& CheckBox::Caption() const {
  Touch();
  return caption_;
}
void CheckBox::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  static_cast<CaptionCheckBox*>(box_)->SetCaption(ToQt(v));
}
int16_t CheckBox::Value() const {
  Touch();
  return value_;
}
void CheckBox::SetValue(int16_t v) {
  Touch();
  // Only 0, 1 and 2 are accepted. An unchanged value raises no Click.
  if (v < 0 || v > 2) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  if (v == value_) return;
  value_ = v;
  Show();
  Raise(Click);
}
void CheckBox::Reset() {
  Control::Reset();
  caption_.clear();
  static_cast<CaptionCheckBox*>(box_)->SetCaption({});
  value_ = vbUnchecked;
  Show();
}

// ---- OptionButton ----

namespace {
std::vector<OptionButton*>& AllOptions() {
  // Every live option button, scanned by SetValue to find the others in the same container.
  static std::vector<OptionButton*> v;
  return v;
}
}  // namespace

OptionButton::OptionButton(Container& parent, std::string name) : Control(parent, std::move(name)) {
  button_ = new CaptionOptionButton;
  button_->setStyle(IndicatorStyle());
  button_->setAutoExclusive(false);  // VB allows a group with nothing selected
  QObject::connect(button_, &QRadioButton::clicked, Life(), [this] {
    {
      QSignalBlocker b(button_);
      // Qt has already toggled the widget, so it is first put back to the model's value, and
      // SetValue then decides. Clicking an option that is already selected changes nothing and
      // raises no Click.
      button_->setChecked(value_);
    }
    UserAction([&] { SetValue(true); });
  });
  SetWidget(button_);
  // Registered here and removed in the destructor, so the list never holds a destroyed button.
  AllOptions().push_back(this);
}
OptionButton::~OptionButton() {
  std::erase(AllOptions(), this);
}
const std::string& OptionButton::Caption() const {
  Touch();
  return caption_;
}
void OptionButton::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  static_cast<CaptionOptionButton*>(button_)->SetCaption(ToQt(v));
}
bool OptionButton::Value() const {
  Touch();
  return value_;
}
void OptionButton::SetValue(bool v) {
  Touch();
  if (v == value_) return;
  value_ = v;
  {
    QSignalBlocker b(button_);
    button_->setChecked(v);
  }
  // Clearing an option raises no Click and leaves the other options alone.
  if (!v) return;
  for (OptionButton* o : AllOptions()) {
    // Only options in the same container that are set get cleared, and they are cleared directly,
    // without raising a Click of their own.
    if (o == this || &o->GetContainer() != &GetContainer() || !o->value_) continue;
    o->value_ = false;
    QSignalBlocker b(o->button_);
    o->button_->setChecked(false);
  }
  Raise(Click);
}
void OptionButton::Reset() {
  Control::Reset();
  caption_.clear();
  static_cast<CaptionOptionButton*>(button_)->SetCaption({});
  value_ = false;
  QSignalBlocker b(button_);
  button_->setChecked(false);
}

// ---- ListControl ----

void ListControl::AddItem(const std::string& item, int32_t index) {
  Touch();
  // Index -1 means "append, or find the sorted place". Any other value must lie in 0..ListCount,
  // or error 5 is raised.
  if (index < -1 || index > static_cast<int32_t>(items_.size()))
    vb::Raise(vb::err::kInvalidProcedureCall, Name());
  // The item goes before the first existing item that does not compare less under std::string's
  // byte order. "b" added to ["a","b","c"] lands at index 1, ahead of the existing "b".
  if (index == -1 && sorted_) {
    index = 0;
    while (index < static_cast<int32_t>(items_.size()) &&
           items_[static_cast<size_t>(index)].text < item)
      ++index;
  }
  if (index == -1) index = static_cast<int32_t>(items_.size());
  items_.insert(items_.begin() + index, Item{item, 0, false});
  // A selection at or after the insertion point moves down with its item.
  if (listIndex_ >= index) ++listIndex_;
  newIndex_ = index;
  SyncInserted(index);
}
void ListControl::AddItems(const std::vector<std::string>& items) {
  Touch();
  if (items.empty()) return;
  // Unsorted items are appended in one batch with a single SyncAppended, and NewIndex is the last
  // one appended. An empty vector changes nothing.
  if (sorted_) {  // each item finds its own place
    for (const auto& item : items)
      AddItem(item);
    return;
  }
  const auto first = static_cast<int32_t>(items_.size());
  items_.reserve(items_.size() + items.size());
  for (const auto& item : items)
    items_.push_back(Item{item, 0, false});
  newIndex_ = static_cast<int32_t>(items_.size()) - 1;
  SyncAppended(first);
}
void ListControl::RemoveItem(int32_t index) {
  Touch();
  CheckIndex(index, items_.size(), Name());
  items_.erase(items_.begin() + index);
  // Removing the selected item leaves nothing selected, and the subclass hook decides what becomes
  // of the shown text. Removing an earlier item shifts the selection up by one.
  if (listIndex_ == index) {
    listIndex_ = -1;
    SelectedItemGone(false);
  } else if (listIndex_ > index) {
    --listIndex_;
  }
  Sync();
}
void ListControl::Clear() {
  Touch();
  items_.clear();
  listIndex_ = newIndex_ = -1;
  // true tells the hook the whole list went, as opposed to a single removed item.
  SelectedItemGone(true);
  Sync();
}
int32_t ListControl::ListCount() const {
  Touch();
  return static_cast<int32_t>(items_.size());
}
std::string ListControl::List(int32_t index) const {
  Touch();
  // List returns "" for an index out of range, where ItemData and SetList raise.
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return "";
  return items_[static_cast<size_t>(index)].text;
}
void ListControl::SetList(int32_t index, const std::string& v) {
  Touch();
  CheckIndex(index, items_.size(), Name());
  items_[static_cast<size_t>(index)].text = v;
  // A renamed item keeps its place even in a sorted list. Renaming the selected item updates the
  // subclass's shown text.
  if (index == listIndex_) SelectedItemRenamed(v);
  Sync();
}
int32_t ListControl::ItemData(int32_t index) const {
  Touch();
  CheckIndex(index, items_.size(), Name());
  return items_[static_cast<size_t>(index)].data;
}
void ListControl::SetItemData(int32_t index, int32_t v) {
  Touch();
  CheckIndex(index, items_.size(), Name());
  items_[static_cast<size_t>(index)].data = v;
}
int32_t ListControl::NewIndex() const {
  Touch();
  return newIndex_;
}
int32_t ListControl::ListIndex() const {
  Touch();
  return listIndex_;
}
bool ListControl::Sorted() const {
  Touch();
  return sorted_;
}
void ListControl::SetSorted(bool v) {
  Touch();
  // Sorted affects only later AddItem calls; items already in the list keep their order.
  sorted_ = v;
}
void ListControl::Reset() {
  // No Sync runs here. Each subclass's Reset brings its widget up to date.
  Control::Reset();
  items_.clear();
  listIndex_ = newIndex_ = -1;
  sorted_ = false;
}

// ---- ComboBox ----

namespace {

// A combo's items as its drop-down reads them: straight from the control's own list, so a list of
// thousands of items makes nothing per item until the drop-down shows it. The widget hears of
// items only through Reset and Inserted.
class ComboItems : public QAbstractListModel {
 public:
  // The model reads the count and the texts through callbacks into the control's items_, so it
  // holds no copy of them.
  ComboItems(std::function<int()> count, std::function<const std::string&(int)> text, QObject* life,
             QObject* parent)
      : QAbstractListModel(parent), count_(std::move(count)), text_(std::move(text)), life_(life) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    // Rows come from known_, not from the live count, so Qt sees rows appear only inside the
    // begin/end notifications of Reset and Inserted.
    return parent.isValid() ? 0 : known_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // A row beyond the current items, for example after items_ shrank and before Reset ran, gives
    // an empty value instead of reading past the end.
    if (!life_ || !index.isValid() || index.row() >= count_()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return ToQt(text_(index.row()));
  }
  void Reset() {
    beginResetModel();
    known_ = count_();
    endResetModel();
  }
  void Inserted(int first, int n) {
    // Announces n rows starting at first, so the last new row is first + n - 1.
    beginInsertRows({}, first, first + n - 1);
    known_ += n;
    endInsertRows();
  }

 private:
  std::function<int()> count_;
  std::function<const std::string&(int)> text_;
  QPointer<QObject> life_;  // the control's, which may go first (see Control::Life)
  int known_ = 0;           // the items the widget knows of
};

ComboItems& ItemsOf(QComboBox* combo) {
  // The static cast holds because the constructor installs a ComboItems as every combo's model.
  return *static_cast<ComboItems*>(combo->model());
}

}  // namespace

ComboBox::ComboBox(Container& parent, std::string name) : ListControl(parent, std::move(name)) {
  combo_ = new QComboBox;
  combo_->setModel(new ComboItems(
      [this] { return static_cast<int>(items_.size()); },
      [this](int i) -> const std::string& { return items_[static_cast<size_t>(i)].text; }, Life(),
      combo_));
  // The box starts editable, matching the vbComboDropdown style that Reset sets.
  SetEditable(combo_, true);
  // activated fires only when the user picks an item, never for setCurrentIndex.
  QObject::connect(combo_, QOverload<int>::of(&QComboBox::activated), Life(),
                   [this](int i) { UserAction([&] { UserSelect(i); }); });
  SetWidget(combo_);
  HookEdit();
}

// Typing into a style-0 box: its line edit is made anew whenever the box becomes editable.
void ComboBox::HookEdit() {
  QLineEdit* e = combo_->lineEdit();
  // hookedEdit_ stops the same line edit being connected twice. A list-only box has no line edit.
  if (!e || e == hookedEdit_) return;
  hookedEdit_ = e;
  QObject::connect(e, &QLineEdit::textEdited, Life(), [this](const QString& t) {
    const std::string s = FromQtTyped(t);
    if (s == editText_) return;
    editText_ = s;
    // Typing anything other than the selected item's text drops ListIndex to -1. Typing it exactly
    // keeps the selection.
    if (listIndex_ >= 0 && items_[static_cast<size_t>(listIndex_)].text != s) listIndex_ = -1;
    UserAction([&] { Raise(Change); });
  });
}

void ComboBox::Sync() {
  QSignalBlocker b(combo_);
  // Only a drop-down-list style is read-only; the other styles take typed text.
  const bool editable = style_ != vbComboDropdownList;
  if (combo_->isEditable() != editable) SetEditable(combo_, editable);
  ItemsOf(combo_).Reset();
  // The index is set before the edit text, because choosing an index makes the widget show that
  // item's text.
  combo_->setCurrentIndex(listIndex_);
  if (editable) combo_->setEditText(ToQt(editText_));
  HookEdit();
}

void ComboBox::SyncInserted(int32_t index) {
  const bool editable = style_ != vbComboDropdownList;
  // The quick path needs editability already right and exactly one row fewer in the widget than in
  // items_, for example 4 rows and 5 items. Anything else falls back to a full Sync.
  if (combo_->isEditable() != editable || combo_->count() + 1 != static_cast<int>(items_.size())) {
    Sync();
    return;
  }
  {
    QSignalBlocker b(combo_);
    ItemsOf(combo_).Inserted(index, 1);
  }
  // The widget selects the first item of a drop-down list on its own; the items decide.
  SyncSelection();
}

void ComboBox::SyncAppended(int32_t first) {
  const bool editable = style_ != vbComboDropdownList;
  // The appended batch can be announced only if the widget holds exactly the items that came
  // before it.
  if (combo_->isEditable() != editable || combo_->count() != first) {
    Sync();
    return;
  }
  {
    QSignalBlocker b(combo_);
    ItemsOf(combo_).Inserted(first, static_cast<int>(items_.size()) - first);
  }
  SyncSelection();
}

// Only the selection and the edit text changed; the widget keeps its items.
void ComboBox::SyncSelection() {
  // If the counts differ, the widget's items are stale, so a full Sync replaces this.
  if (combo_->count() != static_cast<int>(items_.size())) {
    Sync();
    return;
  }
  QSignalBlocker b(combo_);
  if (combo_->currentIndex() != listIndex_) combo_->setCurrentIndex(listIndex_);
  const QString edit = ToQt(editText_);
  if (style_ != vbComboDropdownList && combo_->currentText() != edit) combo_->setEditText(edit);
}

int ComboBox::Style() const {
  Touch();
  return style_;
}
void ComboBox::SetStyle(int v) {
  Touch();
  // Only styles 0 to 2 are accepted. Sync then rebuilds the widget, editability included.
  if (v < 0 || v > 2) vb::Raise(vb::err::kInvalidPropertyValue, Name());
  style_ = v;
  Sync();
}
void ComboBox::SetListIndex(int32_t v) {
  Touch();
  if (v < -1 || v >= static_cast<int32_t>(items_.size()))
    vb::Raise(vb::err::kInvalidPropertyValue, Name());
  if (v == listIndex_) return;
  listIndex_ = v;
  const std::string oldText = editText_;
  // In a drop-down list, -1 empties the text. In the editable styles, -1 keeps what was typed, and
  // choosing an item puts its text in the edit field.
  editText_ = v >= 0 ? items_[static_cast<size_t>(v)].text : std::string();
  if (style_ != vbComboDropdownList && v < 0) editText_ = oldText;
  SyncSelection();
  // Change is raised only in editable styles whose text actually changed. Click is raised for
  // every change of index.
  if (style_ != vbComboDropdownList && editText_ != oldText) Raise(Change);
  Raise(Click);
}
std::string ComboBox::Text() const {
  Touch();
  // In a drop-down list, Text is the selected item's text, or "" when nothing is selected.
  if (style_ == vbComboDropdownList)
    return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)].text : std::string();
  return editText_;
}
void ComboBox::SetText(const std::string& v) {
  Touch();
  int32_t match = -1;
  // The first item that vb::SameText accepts is the match.
  for (size_t i = 0; i < items_.size(); ++i)
    if (vb::SameText(items_[i].text, v)) {
      match = static_cast<int32_t>(i);
      break;
    }
  if (style_ == vbComboDropdownList) {
    // A drop-down list cannot show text outside its items, so an unmatched value raises 383. A
    // match is selected through SetListIndex, which raises Click.
    if (match < 0) vb::Raise(383, Name(), "'Text' property is read-only");
    SetListIndex(match);
    return;
  }
  if (v == editText_) return;
  editText_ = v;
  // The selection moves only to an item whose text equals v exactly. If v does not equal the
  // selected item's text, the selection is dropped. Otherwise it stays. Only Change is raised,
  // never Click.
  if (match >= 0 && items_[static_cast<size_t>(match)].text == v)
    listIndex_ = match;
  else if (listIndex_ >= 0 && items_[static_cast<size_t>(listIndex_)].text != v)
    listIndex_ = -1;
  SyncSelection();
  Raise(Change);
}
void ComboBox::UserSelect(int32_t index) {
  // Qt's out-of-range rows, such as -1, are ignored.
  if (index < 0 || index >= static_cast<int32_t>(items_.size())) return;
  if (index == listIndex_) {
    SyncSelection();
    Raise(Click);  // picking the selected item again still clicks, as in VB
    return;
  }
  SetListIndex(index);
}
void ComboBox::SelectedItemGone(bool listCleared) {
  // An editable box keeps its typed text when only the selected item is removed, but Clear empties
  // it in every style.
  if (style_ == vbComboDropdownList || listCleared) editText_.clear();
}
void ComboBox::SelectedItemRenamed(const std::string& text) {
  // The shown text follows a rename of the selected item in every style.
  editText_ = text;
}
void ComboBox::Reset() {
  ListControl::Reset();
  editText_.clear();
  style_ = vbComboDropdown;
  Sync();
}

// ---- ListBox ----

namespace {

// A list box's widget. In a multi-select list it moves no selection itself: the presses, drags
// and keys that choose items go to the control, which applies VB's rules, and the widget shows
// the items, their selection and the focus rectangle.
class ListBoxWidget : public QListWidget {
 public:
  // Set by the ListBox constructor before the widget receives any event; each handler calls them
  // without checking.
  std::function<void(int, Qt::KeyboardModifiers)> press;
  std::function<void(int)> drag;
  std::function<void()> release;
  // The row a key moves the focus to (or, for the space bar, the row with the focus), the key
  // and its modifiers; answers whether the list took the key.
  std::function<bool(int, bool, Qt::KeyboardModifiers)> key;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QListWidget::mousePressEvent(e);
    // Qt's handler runs first. The row under the pointer is -1 when the press misses every item.
    if (e->button() == Qt::LeftButton)
      press(indexAt(e->position().toPoint()).row(), e->modifiers());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QListWidget::mouseMoveEvent(e);
    // Drags are reported only while the left button is held.
    if (e->buttons() & Qt::LeftButton) drag(indexAt(e->position().toPoint()).row());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QListWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) release();
  }
  void keyPressEvent(QKeyEvent* e) override {
    const bool space = e->key() == Qt::Key_Space;
    int row = -1;
    if (space) {
      // The space bar acts on the focused row, or on row 0 when nothing has focus.
      row = currentRow() >= 0 ? currentRow() : 0;
    } else if (const auto action = CursorActionOf(e->key())) {
      // moveCursor gives the row Qt would move the focus to, without moving it.
      row = moveCursor(*action, e->modifiers()).row();
    }
    // The key goes to Qt's own handling when it names no row, or when the control declines it, as
    // it does in a single-select list.
    if (row >= 0 && row < count() && key(row, space, e->modifiers())) {
      e->accept();
      return;
    }
    QListWidget::keyPressEvent(e);
  }

 private:
  // The keys that move the focus of a list box; left and right move it as up and down do.
  static std::optional<CursorAction> CursorActionOf(int k) {
    switch (k) {
      case Qt::Key_Up:
      case Qt::Key_Left:
        return MoveUp;
      case Qt::Key_Down:
      case Qt::Key_Right:
        return MoveDown;
      case Qt::Key_Home:
        return MoveHome;
      case Qt::Key_End:
        return MoveEnd;
      case Qt::Key_PageUp:
        return MovePageUp;
      case Qt::Key_PageDown:
        return MovePageDown;
      default:
        return std::nullopt;
    }
  }
};

// Selects or clears a row on the screen. The item's own setSelected does nothing in a list that
// takes no selection from the widget, which is how a multi-select list box is made.
void ShowSelected(QListWidget* list, int row, bool selected) {
  // Goes through the selection model directly, which still works when the view's selection mode is
  // NoSelection.
  list->selectionModel()->select(list->model()->index(row, 0), selected
                                                                   ? QItemSelectionModel::Select
                                                                   : QItemSelectionModel::Deselect);
}

}  // namespace

ListBox::ListBox(Container& parent, std::string name) : ListControl(parent, std::move(name)) {
  auto* widget = new ListBoxWidget;
  widget->press = [this](int row, Qt::KeyboardModifiers keys) {
    // Only the Shift and Ctrl states are passed on to UserPress.
    UserPress(row, keys & Qt::ShiftModifier, keys & Qt::ControlModifier);
  };
  widget->drag = [this](int row) { UserDrag(row); };
  widget->release = [this] { UserRelease(); };
  widget->key = [this](int row, bool space, Qt::KeyboardModifiers keys) {
    // A single-select list leaves keys to Qt, whose current-row signal then sets ListIndex.
    if (multiSelect_ == 0) return false;
    UserKey(row, space, keys & Qt::ShiftModifier, keys & Qt::ControlModifier);
    return true;
  };
  list_ = widget;
  list_->setItemDelegate(new WholeLineRows(list_->itemDelegate(), list_));
  QObject::connect(list_, &QListWidget::currentRowChanged, Life(), [this](int row) {
    // Only single-select lists follow Qt's current row. In multi-select lists, UserPress and
    // UserKey set ListIndex.
    if (multiSelect_ == 0 && row != listIndex_) UserAction([&] { SetListIndex(row); });
  });
  QObject::connect(list_, &QListWidget::itemDoubleClicked, Life(),
                   [this] { UserAction([&] { Raise(DblClick); }); });
  SetWidget(list_);
}
void ListBox::Sync() {
  // Every row is rebuilt from items_, along with its selection and the current row, all with
  // signals blocked.
  QSignalBlocker b(list_);
  list_->clear();
  for (const auto& it : items_) {
    list_->addItem(ToQt(it.text));
    if (it.selected) ShowSelected(list_, list_->count() - 1, true);
  }
  list_->setCurrentRow(listIndex_);
}
void ListBox::SyncInserted(int32_t index) {
  // A single new row is inserted in place only if the widget is exactly one row behind. Otherwise
  // a full Sync runs.
  if (list_->count() + 1 != static_cast<int>(items_.size())) {
    Sync();
    return;
  }
  QSignalBlocker b(list_);
  list_->insertItem(index, ToQt(items_[static_cast<size_t>(index)].text));
  // The items after it moved down with their selection; the new one, even inside a selected
  // range, is not selected.
  ShowSelected(list_, index, false);
  if (list_->currentRow() != listIndex_) list_->setCurrentRow(listIndex_);
}
void ListBox::ShowSelection() {
  QSignalBlocker b(list_);
  for (size_t i = 0; i < items_.size(); ++i) {
    const int row = static_cast<int>(i);
    // Only rows whose shown state differs from the model are changed.
    if (list_->item(row)->isSelected() != items_[i].selected)
      ShowSelected(list_, row, items_[i].selected);
  }
  if (list_->currentRow() != listIndex_) list_->setCurrentRow(listIndex_);
}
void ListBox::SelectFromAnchor(int32_t row, bool extend) {
  const auto count = static_cast<int32_t>(items_.size());
  // The anchor moves to row unless the selection extends from a valid anchor. Anchor 2 with row 5
  // selects rows 2 to 5 and clears every other row.
  if (!extend || anchor_ < 0 || anchor_ >= count) anchor_ = row;
  const int32_t first = std::min(anchor_, row), last = std::max(anchor_, row);
  for (int32_t i = 0; i < count; ++i)
    items_[static_cast<size_t>(i)].selected = i >= first && i <= last;
}
void ListBox::UserPress(int32_t row, bool shift, bool ctrl) {
  if (multiSelect_ == 0 || row < 0 || row >= static_cast<int32_t>(items_.size())) return;
  auto& item = items_[static_cast<size_t>(row)];
  // In a simple list (1), or with Ctrl held, a press toggles the item and moves the anchor to it.
  // In an extended list (2), a plain press selects only that row, and Shift selects from the
  // anchor to it.
  if (multiSelect_ == 1 || ctrl) {
    item.selected = !item.selected;
    anchor_ = row;
  } else {
    SelectFromAnchor(row, shift);
  }
  listIndex_ = row;
  // Click waits for the button to come up (see UserRelease). pressed_ marks that a press started
  // in the list.
  pressed_ = true;
  ShowSelection();
}
void ListBox::UserDrag(int32_t row) {
  // Dragging in an extended list selects from the anchor to the item under the pointer.
  if (!pressed_ || multiSelect_ != 2 || row < 0 || row == listIndex_) return;
  SelectFromAnchor(row, true);
  listIndex_ = row;
  ShowSelection();
}
void ListBox::UserRelease() {
  // The click is over when the button comes up, and VB's Click with it.
  if (!pressed_) return;
  pressed_ = false;
  UserAction([&] { Raise(Click); });
}
void ListBox::UserKey(int32_t row, bool space, bool shift, bool ctrl) {
  // Space toggles the focused item in a simple list, or with Ctrl held. Other keys in an extended
  // list without Ctrl select from the anchor, extending with Shift. Ctrl with arrows only moves
  // the focus, and each key raises Click.
  if (space && (multiSelect_ == 1 || ctrl)) {
    auto& item = items_[static_cast<size_t>(row)];
    item.selected = !item.selected;
    anchor_ = row;
  } else if (multiSelect_ == 2 && !ctrl) {
    SelectFromAnchor(row, shift);
  }
  listIndex_ = row;
  ShowSelection();
  UserAction([&] { Raise(Click); });
}
void ListBox::SetListIndex(int32_t v) {
  Touch();
  if (v < -1 || v >= static_cast<int32_t>(items_.size()))
    vb::Raise(vb::err::kInvalidPropertyValue, Name());
  if (v == listIndex_) return;
  listIndex_ = v;
  // In a single-select list the selection follows the index exactly. In a multi-select list only
  // the focus moves.
  if (multiSelect_ == 0)
    for (size_t i = 0; i < items_.size(); ++i)
      items_[i].selected = static_cast<int32_t>(i) == v;
  Sync();
  Raise(Click);
}
std::string ListBox::Text() const {
  Touch();
  return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)].text : std::string();
}
int ListBox::MultiSelect() const {
  Touch();
  return multiSelect_;
}
void ListBox::SetMultiSelect(int v) {
  Touch();
  multiSelect_ = v;
  // A list of several selections chooses them itself (see UserPress and UserKey).
  list_->setSelectionMode(v == 0 ? QAbstractItemView::SingleSelection
                                 : QAbstractItemView::NoSelection);
}
bool ListBox::Selected(int32_t index) const {
  Touch();
  CheckIndex(index, items_.size(), Name());
  return items_[static_cast<size_t>(index)].selected;
}
void ListBox::SetSelected(int32_t index, bool v) {
  Touch();
  CheckIndex(index, items_.size(), Name());
  if (items_[static_cast<size_t>(index)].selected == v) return;
  // A single-select list routes through SetListIndex: true selects the item, and false leaves
  // nothing selected. A multi-select list flips the one item, moves the focus to it and raises
  // Click.
  if (multiSelect_ == 0) {
    SetListIndex(v ? index : -1);
    return;
  }
  items_[static_cast<size_t>(index)].selected = v;
  listIndex_ = index;
  Sync();
  Raise(Click);
}
int32_t ListBox::TopIndex() const {
  Touch();
  // The row at the viewport's top-left corner. An empty list, with no row there, gives 0.
  return list_->indexAt(QPoint(1, 1)).row() < 0 ? 0 : list_->indexAt(QPoint(1, 1)).row();
}
void ListBox::SetTopIndex(int32_t v) {
  Touch();
  CheckIndex(v, items_.size(), Name());
  // An index out of range raises 381. Otherwise the view scrolls so that item is at the top, as
  // far as scrolling allows.
  list_->scrollToItem(list_->item(v), QAbstractItemView::PositionAtTop);
}
void ListBox::Reset() {
  ListControl::Reset();
  multiSelect_ = 0;
  anchor_ = -1;
  pressed_ = false;
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  Sync();
}

// ---- VScrollBar ----

VScrollBar::VScrollBar(Container& parent, std::string name) : Control(parent, std::move(name)) {
  bar_ = new QScrollBar(Qt::Vertical);
  QObject::connect(bar_, &QScrollBar::valueChanged, Life(), [this](int pos) {
    // The widget always runs 0..|Max - Min|. For Min <= Max, Value is Min + pos. For a reversed
    // bar, with Min 10 and Max 0, position 3 gives Value 7.
    const int32_t v = min_ <= max_ ? min_ + pos : min_ - pos;
    if (v == value_) return;
    value_ = v;
    UserAction([&] { Raise(Change); });
  });
  SetWidget(bar_);
  Sync();
}
void VScrollBar::Sync() {
  QSignalBlocker b(bar_);
  // The inverse mapping: position = |Value - Min|.
  bar_->setRange(0, std::abs(max_ - min_));
  bar_->setValue(std::abs(value_ - min_));
  bar_->setSingleStep(small_);
  bar_->setPageStep(large_);
}
int32_t VScrollBar::Min() const {
  Touch();
  return min_;
}
void VScrollBar::SetMin(int32_t v) {
  Touch();
  min_ = v;
  const int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
  // A new bound pulls Value into range without raising Change.
  value_ = std::clamp(value_, lo, hi);
  Sync();
}
int32_t VScrollBar::Max() const {
  Touch();
  return max_;
}
void VScrollBar::SetMax(int32_t v) {
  Touch();
  max_ = v;
  const int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
  value_ = std::clamp(value_, lo, hi);
  Sync();
}
int32_t VScrollBar::Value() const {
  Touch();
  return value_;
}
void VScrollBar::SetValue(int32_t v) {
  Touch();
  // A Value outside the range in either direction raises. An unchanged Value raises no Change.
  if (v < std::min(min_, max_) || v > std::max(min_, max_))
    vb::Raise(vb::err::kInvalidPropertyValue, Name());
  if (v == value_) return;
  value_ = v;
  Sync();
  Raise(Change);
}
int32_t VScrollBar::SmallChange() const {
  Touch();
  return small_;
}
void VScrollBar::SetSmallChange(int32_t v) {
  Touch();
  // SmallChange and LargeChange become Qt's single and page steps.
  small_ = v;
  Sync();
}
int32_t VScrollBar::LargeChange() const {
  Touch();
  return large_;
}
void VScrollBar::SetLargeChange(int32_t v) {
  Touch();
  large_ = v;
  Sync();
}
void VScrollBar::Reset() {
  Control::Reset();
  min_ = 0;
  max_ = 32767;
  value_ = 0;
  small_ = large_ = 1;
  Sync();
}

// ---- Frame ----

Frame::Frame(Container& parent, std::string name) : Control(parent, std::move(name)) {
  box_ = new QGroupBox;
  SetWidget(box_);
}
const std::string& Frame::Caption() const {
  Touch();
  return caption_;
}
void Frame::SetCaption(const std::string& v) {
  Touch();
  caption_ = v;
  box_->setTitle(ToQt(v));
}
QWidget* Frame::ClientWidget() {
  // The group box itself is the parent widget for the frame's child controls.
  return box_;
}
void Frame::Reset() {
  Control::Reset();
  caption_.clear();
  box_->setTitle({});
}

}  // namespace forms
