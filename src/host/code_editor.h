#pragma once

// The text of a code window: an editable view of one code module whose caret and selection are
// the code pane's. What the person does in it reaches the pane's windows in the win layer as the
// IDE passes it on: the focus and key releases to the "VbaWindow", a left-button press to its code
// pane (which tells the "VbaWindow" through WM_PARENTNOTIFY), a left-button release to the
// "VbaWindow".

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vbide {
class CodePane;
class Window;
}  // namespace vbide

namespace host {

class CodeEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  CodeEditor(std::shared_ptr<vbide::CodePane> pane, std::shared_ptr<vbide::Window> window,
             QWidget* parent = nullptr);
  ~CodeEditor() override;

  // Takes the module's text and the pane's selection when they changed in the model.
  void SyncFromModel();
  const std::shared_ptr<vbide::CodePane>& Pane() const { return pane_; }
  int32_t Hwnd() const;
  // Runs after the caret moved, by the person or by the model.
  std::function<void()> OnCaretMoved;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // Dragged text is taken; a dragged file or component is not, even where the drag offers its
  // path as text too: it would land in the code as a line of its own.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void TextEdited();
  void CaretMoved();
  void ShowSelection();

  std::shared_ptr<vbide::CodePane> pane_;
  std::shared_ptr<vbide::Window> window_;
  std::string shown_;  // the module text the editor shows (ANSI)
  uint64_t shownRevision_ = ~uint64_t{0};
  bool updating_ = false;
};

}  // namespace host
