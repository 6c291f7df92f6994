/*
 * Shows a code pane's module in a Qt plain-text editor and keeps the two in step both ways.
 * SyncFromModel reloads the widget when the module's revision changes, and TextEdited writes the
 * person's edits back as line deletions and insertions. CaretMoved and ShowSelection mirror the
 * selection between widget and pane. The updating_ flag is raised around each change one side
 * makes to the other, so the signal that change fires is not echoed back. Key releases, left
 * clicks and focus also reach the code window as the Windows messages the add-in's hooks watch,
 * and drags of local files are refused.
 */
#include "host/code_editor.h"

#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QUrl>
#include <string>
#include <vector>

#include "platform/forms/qt_bridge.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"

namespace host {

namespace {

// Qt key codes to the virtual keys the add-in's hooks look at.
int32_t VirtualKey(int key) {
  // Letters and digits pass unchanged because Qt's codes for them equal the virtual-key codes:
  // Qt::Key_A and the virtual key for A are both 0x41.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  switch (key) {
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Delete:
      return 0x2E;
    case Qt::Key_Tab:
      return 0x09;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    default:
      // Any other key gives 0, which keyReleaseEvent does not forward.
      return 0;
  }
}

std::string ModuleText(const vbide::CodeModule& m) {
  const int32_t n = m.CountOfLines();
  // An empty module gives empty text, so Lines is never asked for zero lines.
  return n > 0 ? m.Lines(1, n) : std::string();
}

// A module's text as its lines; no text is no line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      // The text after the last CRLF is always a line, so "a\r\nb" gives two lines and "a\r\n"
      // gives "a" and an empty line.
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace

CodeEditor::CodeEditor(std::shared_ptr<vbide::CodePane> pane, std::shared_ptr<vbide::Window> window,
                       QWidget* parent)
    : QPlainTextEdit(parent), pane_(std::move(pane)), window_(std::move(window)) {
  setObjectName("VbaWindow");
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // The text is loaded before the signals are connected, so filling the editor runs neither
  // TextEdited nor CaretMoved.
  SyncFromModel();
  connect(this, &QPlainTextEdit::textChanged, this, [this] { TextEdited(); });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { CaretMoved(); });
  // The pane reports selection changes; updating_ drops those caused by this editor's own
  // CaretMoved.
  pane_->OnSelectionChanged = [this](vbide::CodePane&) {
    if (!updating_) ShowSelection();
  };
}

CodeEditor::~CodeEditor() {
  // The callback captures this, so it is cleared before the editor is destroyed.
  if (pane_) pane_->OnSelectionChanged = nullptr;
}

int32_t CodeEditor::Hwnd() const {
  return window_ ? window_->HWnd() : 0;
}

void CodeEditor::SyncFromModel() {
  auto module = pane_->CodeModule();
  if (!module) return;
  // The text is read again only after an edit of the module.
  if (module->Revision() == shownRevision_) return;
  shownRevision_ = module->Revision();
  const std::string text = ModuleText(*module);
  if (text == shown_) return;
  updating_ = true;
  shown_ = text;
  QString q = forms::ToQt(text);
  // The module keeps CRLF line ends and the widget LF; TextEdited converts back.
  q.replace("\r\n", "\n");
  setPlainText(q);
  updating_ = false;
  ShowSelection();
}

void CodeEditor::TextEdited() {
  if (updating_) return;
  auto module = pane_->CodeModule();
  if (!module) return;
  QString q = toPlainText();
  q.replace("\n", "\r\n");
  const std::string text = forms::FromQt(q);
  // An edit that leaves the text as last shown writes nothing to the module.
  if (text == shown_) return;
  updating_ = true;
  try {
    // Only the lines that changed are replaced, so the module's procedure index follows the
    // edit instead of being rebuilt, as typing in a long module needs.
    const std::vector<std::string> before = SplitLines(shown_);
    const std::vector<std::string> after = SplitLines(text);
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
      ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
      ++tail;
    }
    const auto removed = static_cast<int32_t>(before.size() - head - tail);
    if (removed > 0) module->DeleteLines(static_cast<int32_t>(head) + 1, removed);
    for (size_t i = head; i < after.size() - tail; ++i) {
      // Inserting at i + 1 in rising order puts each new line after the one before it.
      module->InsertLines(static_cast<int32_t>(i) + 1, after[i]);
    }
    // shown_ is reread from the module rather than set to text, so later edits are compared with
    // what the module actually holds.
    shown_ = ModuleText(*module);
    shownRevision_ = module->Revision();
  } catch (const std::exception&) {
    shown_.clear();  // the next sync shows the module as it stands
    // The all-ones revision differs from the one just read, so the next SyncFromModel reloads
    // unless the module reports that very value.
    shownRevision_ = ~uint64_t{0};
  }
  updating_ = false;
  // Runs after updating_ is lowered, so the pane learns where the caret is after the edit.
  CaretMoved();
}

void CodeEditor::CaretMoved() {
  if (updating_) return;
  const QTextCursor c = textCursor();
  auto lineCol = [this](int pos, int32_t& line, int32_t& col) {
    const QTextBlock b = document()->findBlock(pos);
    line = b.blockNumber() + 1;
    col = pos - b.position() + 1;
  };
  int32_t sl, sc, el, ec;
  lineCol(c.selectionStart(), sl, sc);
  lineCol(c.selectionEnd(), el, ec);
  updating_ = true;
  try {
    auto module = pane_->CodeModule();
    const int32_t maxLine = std::max(module ? module->CountOfLines() : 1, 1);
    pane_->SetSelection(std::min(sl, maxLine), sc, std::min(el, maxLine), ec);
  } catch (const std::exception&) {
  }
  updating_ = false;
  if (OnCaretMoved) OnCaretMoved();
}

void CodeEditor::ShowSelection() {
  int32_t sl, sc, el, ec;
  pane_->GetSelection(sl, sc, el, ec);
  auto position = [this](int32_t line, int32_t col) {
    // A line below 1 maps to the first block and one past the end to the document's last position;
    // the column is clamped into the block, so column 99 of a 5-character line lands after its
    // fifth character.
    const QTextBlock b = document()->findBlockByNumber(std::max(line - 1, 0));
    if (!b.isValid()) return document()->characterCount() - 1;
    return b.position() + std::clamp(col - 1, 0, b.length() - 1);
  };
  QTextCursor c(document());
  c.setPosition(position(sl, sc));
  // The anchor goes at the selection's start and the cursor at its end, as the pane reported them.
  c.setPosition(position(el, ec), QTextCursor::KeepAnchor);
  updating_ = true;
  // updating_ keeps the cursorPositionChanged this fires from sending the selection back to the
  // pane.
  setTextCursor(c);
  updating_ = false;
  if (OnCaretMoved) OnCaretMoved();
}

// The person working in the window makes it the IDE's active window, its pane the active pane
// and its component the selected one.
void CodeEditor::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  if (window_ && !window_->Closed()) window_->SetFocus();
}

void CodeEditor::keyReleaseEvent(QKeyEvent* e) {
  QPlainTextEdit::keyReleaseEvent(e);
  const int32_t vk = VirtualKey(e->key());
  // Sent only for keys VirtualKey maps and only when the window has a handle; a key-up goes out,
  // no key-down.
  if (Hwnd() && vk) win::SendMessageA(Hwnd(), win::WM_KEYUP, vk, 0);
}

void CodeEditor::mousePressEvent(QMouseEvent* e) {
  QPlainTextEdit::mousePressEvent(e);
  if (Hwnd() && e->button() == Qt::LeftButton) {
    // The click goes to the code window's pane when it has one, else to the window itself, in
    // widget coordinates.
    const int32_t paneHwnd = win::CodeWindowPane(Hwnd());
    win::MouseButton(paneHwnd ? paneHwnd : Hwnd(), win::WM_LBUTTONDOWN, e->position().toPoint().x(),
                     e->position().toPoint().y());
  }
}

void CodeEditor::mouseReleaseEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseReleaseEvent(e);
  if (Hwnd() && e->button() == Qt::LeftButton) {
    // The button-up is sent with no coordinates.
    win::SendMessageA(Hwnd(), win::WM_LBUTTONUP, 0, 0);
  }
}

namespace {
// A drag of files is refused (ignored); answers whether it was.
bool RefusedAsFiles(QDropEvent* e) {
  // Any local file among the URLs refuses the whole drag; other URLs and plain text go to the base
  // handler.
  for (const QUrl& url : e->mimeData()->urls()) {
    if (url.isLocalFile()) {
      e->ignore();
      return true;
    }
  }
  return false;
}
}  // namespace

void CodeEditor::dragEnterEvent(QDragEnterEvent* e) {
  if (!RefusedAsFiles(e)) QPlainTextEdit::dragEnterEvent(e);
}

void CodeEditor::dragMoveEvent(QDragMoveEvent* e) {
  if (!RefusedAsFiles(e)) QPlainTextEdit::dragMoveEvent(e);
}

void CodeEditor::dropEvent(QDropEvent* e) {
  if (!RefusedAsFiles(e)) QPlainTextEdit::dropEvent(e);
}

}  // namespace host
