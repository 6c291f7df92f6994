#include "platform/forms/qt_person.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/ansi.h"
#include "platform/vb/error.h"
#include "platform/vb/path.h"

namespace forms {

namespace {
// Places a dialog as the hook of a centred common dialog does.
void Centre(QDialog& dlg,
            DialogOrigin (*origin)(int32_t, int32_t, int32_t, int32_t) = CentredOrigin) {
  dlg.adjustSize();
  const QRect screen = dlg.screen() ? dlg.screen()->geometry() : QRect(0, 0, 1024, 768);
  const DialogOrigin at = origin(screen.width(), screen.height(), dlg.width(), dlg.height());
  dlg.move(screen.left() + at.left, screen.top() + at.top);
}

// The lines of a prompt a box shows itself; a longer prompt (a closing report can name hundreds
// of procedures) would make it taller than the screen, its buttons out of reach.
constexpr qsizetype kShownLines = 24;

int ShowMessageBox(const QString& prompt, int buttons, const QString& title) {
  QMessageBox box;
  box.setWindowTitle(title);
  QStringList lines = QString(prompt).replace("\r\n", "\n").split('\n');
  if (lines.size() > kShownLines) {
    // The whole text stays there to read, in the box's details, which scroll.
    box.setDetailedText(lines.join('\n'));
    const qsizetype more = lines.size() - kShownLines;
    lines.resize(kShownLines);
    lines << ""
          << QString("... and %1 more %2: Show Details...")
                 .arg(more)
                 .arg(more == 1 ? "line" : "lines");
    box.setText(lines.join('\n'));
  } else {
    box.setText(prompt);
  }
  switch (buttons & 0x70) {
    case vb::vbCritical:
      box.setIcon(QMessageBox::Critical);
      break;
    case vb::vbQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case vb::vbExclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case vb::vbInformation:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  std::vector<std::pair<QString, int>> set;
  switch (buttons & 0x7) {
    case vb::vbOKCancel:
      set = {{"OK", vb::vbOK}, {"Cancel", vb::vbCancel}};
      break;
    case vb::vbAbortRetryIgnore:
      set = {{"&Abort", vb::vbAbort}, {"&Retry", vb::vbRetry}, {"&Ignore", vb::vbIgnore}};
      break;
    case vb::vbYesNoCancel:
      set = {{"&Yes", vb::vbYes}, {"&No", vb::vbNo}, {"Cancel", vb::vbCancel}};
      break;
    case vb::vbYesNo:
      set = {{"&Yes", vb::vbYes}, {"&No", vb::vbNo}};
      break;
    case vb::vbRetryCancel:
      set = {{"&Retry", vb::vbRetry}, {"Cancel", vb::vbCancel}};
      break;
    default:
      set = {{"OK", vb::vbOK}};
      break;
  }
  std::map<QAbstractButton*, int> answers;
  for (const auto& [text, answer] : set)
    answers[box.addButton(
        text, answer == vb::vbCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole)] = answer;
  const size_t def = (buttons & vb::vbDefaultButton3)   ? 2
                     : (buttons & vb::vbDefaultButton2) ? 1
                                                        : 0;
  if (def < set.size())
    for (auto& [b, a] : answers)
      if (a == set[def].second) box.setDefaultButton(static_cast<QPushButton*>(b));
  box.exec();
  auto it = answers.find(box.clickedButton());
  if (it != answers.end()) return it->second;
  // Closed by the window: Cancel when there is one, else the only answer.
  for (const auto& [text, a] : set)
    if (a == vb::vbCancel) return a;
  return set.front().second;
}
}  // namespace

int QtPerson::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  EnsureApp();
  return ShowMessageBox(ToQt(prompt), buttons, ToQt(title));
}

int QtPerson::MsgBoxUtf8(const std::string& prompt, int buttons, const std::string& title) {
  EnsureApp();
  return ShowMessageBox(QString::fromStdString(prompt), buttons, QString::fromStdString(title));
}

std::optional<std::string> QtPerson::InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) {
  EnsureApp();
  QInputDialog dlg;
  dlg.setWindowTitle(ToQt(title));
  dlg.setLabelText(ToQt(prompt));
  dlg.setTextValue(ToQt(defaultText));
  // As wide as VB's box, and wider where the title would be cut: the title bar's font is bold,
  // and its icon and buttons take about 140 pixels. The dialog's layout sets its least size from
  // its fields, so the width goes to the text field.
  QFont bold = dlg.font();
  bold.setBold(true);
  const int width = std::max(360, QFontMetrics(bold).horizontalAdvance(dlg.windowTitle()) + 140);
  if (auto* edit = dlg.findChild<QLineEdit*>()) {
    const QMargins m = dlg.layout() ? dlg.layout()->contentsMargins() : QMargins();
    edit->setMinimumWidth(width - m.left() - m.right());
  }
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return FromQtTyped(dlg.textValue());
}

void QtPerson::OpenUrl(const std::string& url) {
  const QUrl u = QUrl::fromEncoded(QByteArray::fromStdString(vb::AnsiToUtf8(url)));
  const QString scheme = u.scheme().toLower();
  // A refused address or one that nothing opens is a failure the caller gets to see.
  if (scheme != "mailto" && scheme != "http" && scheme != "https")
    vb::Raise(vb::err::kInvalidProcedureCall, "", "Only mail and web addresses are opened: " + url);
  if (!QDesktopServices::openUrl(u))
    vb::Raise(vb::err::kPathFileAccessError, "", "No program opens the address " + url);
}

namespace {
// Whether a help page handed to the desktop reaches a person: only on a desktop platform, and
// only where the desktop names a program for HTML. Elsewhere (offscreen, VNC, a desktop without a
// browser) xdg-open still starts and then finds nothing, while Qt reports success.
bool DesktopShowsHtml() {
  const QString platform = QGuiApplication::platformName();
  if (platform != "xcb" && !platform.startsWith("wayland")) return false;
  const QString mime = QStandardPaths::findExecutable("xdg-mime");
  if (mime.isEmpty() || QStandardPaths::findExecutable("xdg-open").isEmpty()) return false;
  QProcess query;
  query.start(mime, {"query", "default", "text/html"});
  if (!query.waitForFinished(3000)) {
    query.kill();
    query.waitForFinished(1000);
    return false;
  }
  return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

// The host's own help window: one text browser, shown again for each page.
QTextBrowser& HelpWindow() {
  static QPointer<QTextBrowser> window;
  if (!window) {
    window = new QTextBrowser;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setOpenExternalLinks(false);
    window->setOpenLinks(true);
    window->resize(720, 560);
    QObject::connect(window.data(), &QTextBrowser::sourceChanged, window.data(),
                     [w = window.data()] { w->setWindowTitle(w->documentTitle()); });
  }
  return *window;
}
}  // namespace

QRect FitOnScreen(const QRect& client, const QMargins& frame, const QRect& available) {
  const int width =
      std::max(1, std::min(client.width(), available.width() - frame.left() - frame.right()));
  const int height =
      std::max(1, std::min(client.height(), available.height() - frame.top() - frame.bottom()));
  const int leftMost = available.left() + frame.left();
  const int topMost = available.top() + frame.top();
  const int left = std::max(leftMost, std::min(client.left(), available.left() + available.width() -
                                                                  frame.right() - width));
  const int top = std::max(topMost, std::min(client.top(), available.top() + available.height() -
                                                               frame.bottom() - height));
  return QRect(left, top, width, height);
}

namespace {
// The margins the window system's frame adds around a window's client area.
QMargins FrameMargins(const QWidget& w) {
  const QRect client = w.geometry(), frame = w.frameGeometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

// Puts the shown help window on the screen: over its owner (or amid the screen) when it comes up,
// where the person left it when it was up already; moved in and sized down until its frame lies
// inside the screen's available area.
void PlaceHelpWindow(QWidget& window, QWidget* owner, bool keepPlace) {
  QScreen* screen = owner ? owner->screen() : window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect client = window.geometry();
  if (!keepPlace)
    client.moveCenter(owner ? owner->frameGeometry().center()
                            : screen->availableGeometry().center());
  // Until the window system has framed the window, the owner's frame stands in for its own.
  QMargins frame = FrameMargins(window);
  if (frame.isNull() && owner) frame = FrameMargins(*owner);
  window.setGeometry(FitOnScreen(client, frame, screen->availableGeometry()));
}
}  // namespace

void QtPerson::OpenHelp(const std::string& path) {
  // A page that is missing is reported to the caller; one that no viewer would show goes to the
  // host's own help window, so a help request is never dropped.
  const std::string native = vb::NativePath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(native, ec))
    vb::Raise(vb::err::kFileNotFound, "", "The help page is missing: " + path);
  EnsureApp();
  const QUrl page = QUrl::fromLocalFile(QString::fromStdString(native));
  // A modal dialog takes the input from every window it does not own. While one is up, the page
  // goes to the host's help window, owned by the topmost modal dialog, so that it stands over the
  // dialog and answers.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner && DesktopShowsHtml() && QDesktopServices::openUrl(page)) return;
  QTextBrowser& window = HelpWindow();
  const bool keepPlace = window.isVisible() && window.parentWidget() == owner;
  if (window.parentWidget() != owner) window.setParent(owner, Qt::Window);
  window.setSource(page);
  window.setWindowTitle(window.documentTitle().isEmpty() ? QFileInfo(page.toLocalFile()).fileName()
                                                         : window.documentTitle());
  window.show();
  PlaceHelpWindow(window, owner, keepPlace);
  window.raise();
  window.activateWindow();
}

QWidget* QtPerson::HelpWindowShown() {
  QTextBrowser& window = HelpWindow();
  return window.isVisible() ? &window : nullptr;
}

void QtPerson::Beep() {
  QApplication::beep();
}

void QtPerson::ShowModal(Form& form) {
  if (!form.IsLoaded() || !form.Visible()) return;
  QEventLoop loop;
  form.SetModalEnd([&loop] { loop.quit(); });
  loop.exec();
}

namespace {
void AddItems(QMenu* q, Menu& m, std::map<QAction*, Menu*>& map) {
  for (Menu* item : m.Items()) {
    if (!item->Visible()) continue;
    if (item->IsSeparator()) {
      q->addSeparator();
      continue;
    }
    if (!item->Items().empty()) {
      QMenu* sub = q->addMenu(ToQt(item->Caption()));
      sub->setEnabled(item->Enabled());
      AddItems(sub, *item, map);
      continue;
    }
    QAction* a = q->addAction(ToQt(item->Caption()));
    a->setEnabled(item->Enabled());
    a->setCheckable(item->Checked());
    a->setChecked(item->Checked());
    map[a] = item;
  }
}
}  // namespace

Menu* QtPerson::PopupMenu(Form& form, Menu& menu) {
  QMenu q(form.Window());
  std::map<QAction*, Menu*> map;
  AddItems(&q, menu, map);
  QAction* picked = q.exec(QCursor::pos());
  auto it = map.find(picked);
  return it == map.end() ? nullptr : it->second;
}

std::optional<FontAnswer> QtPerson::ChooseFont(const FontRequest& r) {
  EnsureApp();
  QFont f(ToQt(r.faceName));
  if (r.pointSize10 > 0) f.setPointSizeF(r.pointSize10 / 10.0);
  f.setWeight(static_cast<QFont::Weight>(std::clamp(r.weight, 100, 900)));
  f.setItalic(r.italic);
  f.setUnderline(r.underline);
  f.setStrikeOut(r.strikeOut);
  bool ok = false;
  const QString title = r.title.empty() ? QString("Font") : ToQt(r.title);
  QFontDialog dlg(f);
  dlg.setWindowTitle(title);
  if (r.centre) Centre(dlg);
  ok = dlg.exec() == QDialog::Accepted;
  const QFont chosen = dlg.selectedFont();
  if (!ok) return std::nullopt;
  FontAnswer a;
  a.flags = r.flags;  // the Qt dialog leaves the flags as they were
  a.faceName = FromQt(chosen.family());
  a.pointSize10 = static_cast<int32_t>(chosen.pointSizeF() * 10 + 0.5);
  a.weight = chosen.weight();
  a.bold = chosen.bold();
  a.italic = chosen.italic();
  a.underline = chosen.underline();
  a.strikeOut = chosen.strikeOut();
  a.charset = r.charset;
  a.color = r.color;
  return a;
}

QStringList QtNameFilters(const std::string& filter) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : filter) {
    if (c == '\0') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  QStringList out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString pats = ToQt(parts[i + 1]);
    pats.replace(';', ' ');
    QString desc = ToQt(parts[i]);
    out << (desc.contains('(') ? desc.left(desc.indexOf('(')).trimmed() : desc) + " (" + pats + ")";
  }
  return out;
}

std::string FileResultBuffer(const std::vector<std::string>& paths, bool multiSelect) {
  if (paths.empty()) return {};
  if (!multiSelect || paths.size() == 1) return paths.front() + std::string(1, '\0');
  const QFileInfo first(ToQt(paths.front()));
  std::string out = FromQt(first.absolutePath());
  out += '\0';
  for (const auto& p : paths) {
    out += FromQt(QFileInfo(ToQt(p)).fileName());
    out += '\0';
  }
  out += '\0';
  return out;
}

std::optional<FileAnswer> QtPerson::ChooseFile(const FileRequest& r) {
  EnsureApp();
  QFileDialog dlg(nullptr, ToQt(r.title), QString::fromStdString(vb::NativePath(r.initialDir)));
  const QStringList filters = QtNameFilters(r.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
      dlg.selectNameFilter(filters[r.filterIndex - 1]);
  }
  const std::string proposed(r.fileBuffer.c_str());
  if (!proposed.empty()) dlg.selectFile(ToQt(proposed));
  if (!r.defaultExt.empty()) dlg.setDefaultSuffix(ToQt(r.defaultExt));
  const bool multi = (r.flags & 0x200) != 0;
  if (r.dialogType == 1) {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    if (!(r.flags & 0x2)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  } else {
    dlg.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  if (r.centre) Centre(dlg, CentredFileDialogOrigin);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> paths;
  for (const QString& p : dlg.selectedFiles())
    paths.push_back(FromQt(p));
  if (paths.empty()) return std::nullopt;
  FileAnswer a;
  a.fileBuffer = FileResultBuffer(paths, multi);
  a.titleBuffer = FromQt(QFileInfo(ToQt(paths.front())).fileName()) + std::string(1, '\0');
  return a;
}

}  // namespace forms
