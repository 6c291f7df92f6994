#pragma once

// A code window: an editable view of one code module whose caret and selection are the code
// pane's, shown in the win layer as the pane's "VbaWindow" below the "MDIClient".

#include <QPlainTextEdit>
#include <memory>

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

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void TextEdited();
  void CaretMoved();
  void ShowSelection();

  std::shared_ptr<vbide::CodePane> pane_;
  std::shared_ptr<vbide::Window> window_;
  std::string shown_;  // the module text the editor shows (ANSI)
  bool updating_ = false;
};

}  // namespace host
