/*
 * Helpers that the host tests share. SetUp gives each test a scripted person, a manual timer
 * service and a new VBE, held in the fixture's `person` and `vbe`. The file helpers copy the
 * example project into the test home, read files back and build file-dialog answers that a test
 * queues before it clicks a menu command through the model's command bars. The Qt helpers find
 * toolbar actions, popups and menu items by their text, pump Qt's loop around SyncWithModel, and
 * run steps one per loop turn. Under AddressSanitizer, default options for filling freed memory
 * are set.
 */
#include "host_fixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <iterator>

#include "host/addin_loader.h"
#include "host/code_editor.h"
#include "host/host_window.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/path.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "test_support.h"

namespace host::test {

namespace fs = std::filesystem;

fs::path Library() {
  return zazav::test::BuildDir() / "addin" / "ZazavUV6.so";
}

fs::path ExampleCopy(const std::string& folder) {
  const fs::path to = zazav::test::TestHome() / folder;
  // No overwrite option is passed, so copying into a folder that already holds these files fails;
  // each call within a test needs its own folder.
  fs::copy(zazav::test::SourceDir() / "examples", to, fs::copy_options::recursive);
  return to / "Example.vbp";
}

std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    // The keys are relative paths with forward slashes and the values are raw bytes; the map keeps
    // them sorted, so two folders compare as whole maps.
    if (e.is_regular_file())
      files[e.path().lexically_relative(folder).generic_string()] =
          zazav::test::ReadFileBytes(e.path());
  }
  return files;
}

forms::FileAnswer Picked(const fs::path& path) {
  forms::FileAnswer a;
  // Both buffers end in one NUL and hold the code page's text: for /h/t/a.vbp, the file buffer is
  // "/h/t/a.vbp\0" and the title buffer is "a.vbp\0".
  a.fileBuffer = vb::AnsiPath(path.string()) + std::string(1, '\0');
  a.titleBuffer = vb::AnsiPath(path.filename().string()) + std::string(1, '\0');
  return a;
}

void Turn(HostWindow& window) {
  // Events are handled before the sync so the model sees queued edits, and again after it so the
  // widgets apply what the sync changed.
  QApplication::processEvents();
  window.SyncWithModel();
  QApplication::processEvents();
}

std::shared_ptr<vbide::Window> ToolWindowOf(vbide::VBE& vbe, const std::string& caption) {
  for (const auto& w : *vbe.Windows())
    if (w->Caption() == caption) return w;
  return nullptr;
}

void PumpingTimers::DoEvents() {
  ManualTimerService::DoEvents();
  // `turns` counts each DoEvents that ran Qt's loop.
  ++turns;
  QApplication::processEvents();
}

void InTheLoop(const std::vector<std::function<void()>>& steps) {
  QEventLoop loop;
  size_t next = 0;
  // Each step is run from inside loop.exec() and queues the next with a zero-length timer, so
  // every step gets a turn of its own; once none are left the loop quits, at once if `steps` is
  // empty.
  std::function<void()> run = [&] {
    if (next == steps.size()) {
      loop.quit();
      return;
    }
    steps[next++]();
    QTimer::singleShot(0, &loop, run);
  };
  QTimer::singleShot(0, &loop, run);
  loop.exec();
}

void HostFixture::SetUp() {
  // The application must exist before any widget is made, and the person and the timer service
  // before the VBE, which is created last.
  forms::EnsureApp();
  person = std::make_shared<forms::ScriptedFormsPerson>();
  vb::SetPerson(person);
  win::SetTimerService(std::make_shared<win::ManualTimerService>());
  vbe = vbide::VBE::Create();
}

QAction* HostFixture::ActionOf(QToolBar* bar, const QString& text) {
  for (QAction* a : bar->actions()) {
    if (a->text() == text) return a;
    // A popup's action may carry no text of its own, so the text of its tool button is matched as
    // well.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
      if (button->text() == text) return a;
    }
  }
  return nullptr;
}

QMenu* HostFixture::PopupOf(QToolBar* bar, const QString& text) {
  for (QAction* a : bar->actions()) {
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    if (button && button->text() == text) return button->menu();
  }
  return nullptr;
}

QStringList HostFixture::Texts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) {
    // Separators are left out, so the lists compare commands only.
    if (!a->isSeparator()) texts << a->text();
  }
  return texts;
}

QAction* HostFixture::ItemOf(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    // The match is exact, including any mnemonic '&'.
    if (a->text() == text) return a;
  }
  return nullptr;
}

void HostFixture::Click(const std::string& menu, const std::string& caption) {
  vbe->CommandBars()
      ->Item("Menu Bar")
      ->Controls()
      ->Item(menu)
      ->Controls()
      ->Item(caption)
      ->Execute();
}

void HostFixture::KeyAt(CodeEditor* editor, vbide::CodePane& pane, int32_t line, int32_t column) {
  // An empty selection at one point puts the caret there; the focus comes before the key events,
  // which are sent directly, not queued.
  pane.SetSelection(line, column, line, column);
  editor->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(editor, &press);
  QApplication::sendEvent(editor, &release);
}

void HostFixture::TypeAtEnd(HostWindow& window,
                            const std::shared_ptr<vbide::VBComponent>& component,
                            const std::string& text) {
  CodeEditor* editor = window.OpenCode(component);
  QTextCursor c = editor->textCursor();
  c.movePosition(QTextCursor::End);
  editor->setTextCursor(c);
  editor->insertPlainText(forms::ToQt(text));
  window.SyncWithModel();
}

std::shared_ptr<vbide::VBComponent> HostFixture::Component(const std::string& name) const {
  return vbe->ActiveVBProject()->VBComponents()->Item(name);
}

int HostFixture::CodeWindowsUnderMdiClient() const {
  int n = 0;
  // Walks the children of the MDI client with GW_CHILD, then GW_HWNDNEXT, until there is no next
  // window.
  for (auto c = win::GetWindow(vbe->MdiClientHWnd(), win::GW_CHILD); c;
       c = win::GetWindow(c, win::GW_HWNDNEXT)) {
    if (win::ClassNameOf(c) == win::kCodeWindowClass) ++n;
  }
  return n;
}

void HostFixture::StartWithAddin(HostWindow& window) {
  std::string error;
  // Registration must come before StartUp, or the start-up load finds no add-in; the message after
  // << reads front() only when the assertion fails, that is, when Errors() is not empty.
  ASSERT_EQ(RegisterLibrary(Library().string(), false, &error), vbide::S_OK) << error;
  ASSERT_TRUE(window.StartUp(ExampleCopy(), &error)) << error;
  ASSERT_TRUE(window.Addins().Errors().empty()) << window.Addins().Errors().front();
}

void HostFixture::ShowWithAddin(HostWindow& window) {
  // A failed assertion inside the helper only returns from the helper, so it is checked here
  // before the window is shown.
  ASSERT_NO_FATAL_FAILURE(StartWithAddin(window));
  window.resize(1100, 720);
  window.show();
  Turn(window);
}

}  // namespace host::test

#if defined(__SANITIZE_ADDRESS__)
// Freed memory is filled under AddressSanitizer, so that a read of it from code built without
// the sanitizer (libstdc++'s tree walk, Qt) goes wrong at once instead of finding what was there.
extern "C" const char* __asan_default_options() {
  // These options apply to the whole test binary when it is built with the sanitizer.
  return "max_free_fill_size=4096:free_fill_byte=165";
}
#endif
