/*
 * Builds the About window and closes it on the person's first gesture away from the link. Design
 * paints a generated background into the window palette, lays out the three labels and installs an
 * event filter once. Form_Load then replaces the name label's caption and appends the version to
 * the version label. The filter sends clicks on bare window surface and window deactivation to
 * Form_Click and Form_LostFocus, and both unload the form. The link label shows a shortened home
 * page address, and a click opens the full address, which is read from the settings again at that
 * moment.
 */
#include "shell/frm_about.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QRadialGradient>
#include <QWidget>

#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "runtime/app_settings.h"
#include "runtime/proc_guard.h"
#include "shell/shell_support.h"

namespace zazav {

namespace {

// The background: abstract blue shapes, no text, 434 x 275 pixels.
QPixmap Background() {
  QPixmap pixmap(434, 275);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient runs diagonally from the top-left to the bottom-right corner, from dark to
  // lighter blue.
  QLinearGradient sky(0, 0, 434, 275);
  sky.setColorAt(0.0, QColor(8, 24, 72));
  sky.setColorAt(1.0, QColor(20, 70, 160));
  p.fillRect(pixmap.rect(), sky);
  // Each circle is a glow: its colour starts at the given alpha at the centre and fades to fully
  // transparent at radius r. For example, {60, 220, 140, 70} glows around (60, 220) out to 140
  // pixels.
  const struct {
    int x, y, r, alpha;
  } circles[] = {{60, 220, 140, 70}, {330, 40, 120, 60}, {250, 240, 90, 50}, {400, 200, 70, 80}};
  for (const auto& c : circles) {
    QRadialGradient g(c.x, c.y, c.r);
    g.setColorAt(0.0, QColor(90, 160, 255, c.alpha));
    g.setColorAt(1.0, QColor(90, 160, 255, 0));
    p.setBrush(g);
    // With no pen, only the gradient fill is drawn and no outline shows.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(c.x, c.y), c.r, c.r);
  }
  // The wave's top edge starts at y 170 on the left and ends at y 150 on the right, and the path
  // closes along the bottom edge before the translucent fill.
  QPainterPath wave;
  wave.moveTo(0, 170);
  wave.cubicTo(120, 120, 260, 230, 434, 150);
  wave.lineTo(434, 275);
  wave.lineTo(0, 275);
  p.fillPath(wave, QColor(40, 110, 210, 90));
  return pixmap;
}

// The address as the link shows it: without the scheme and the closing slash.
std::string ShortAddress(std::string url) {
  const auto scheme = url.find("://");
  if (scheme != std::string::npos) url.erase(0, scheme + 3);
  if (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

// Clicks on the bare window (not on a label) and the loss of the keyboard focus.
class frmAbout::WindowEvents : public QObject {
 public:
  explicit WindowEvents(frmAbout* form) : form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    QWidget* window = form_->Window();
    if (watched != window) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // childAt gives null only on bare window surface. A press on a label is not consumed here,
      // so the label still gets its own click.
      if (!window->childAt(mouse->position().toPoint())) {
        form_->Form_Click();
        return true;
      }
    } else if (event->type() == QEvent::WindowDeactivate) {
      // The check keeps a deactivation that arrives after unload, or while the form is hidden,
      // from unloading it again.
      if (form_->IsLoaded() && form_->Visible()) form_->Form_LostFocus();
    }
    // Returning false lets Qt deliver the event as usual.
    return false;
  }

 private:
  frmAbout* form_;
};

frmAbout::frmAbout() : ToolFormWindow("frmAbout", FlagAtUnload::kLeaves) {
  lblURL.Click += [this] { lblURL_Click(); };
}

frmAbout::~frmAbout() = default;

std::string frmAbout::HomePageAddress() {
  std::string address;
  // A failed read, a missing settings object and an empty value all leave the address empty, so
  // the default is used.
  ResumeNext([&] {
    if (gAppSettings) address = vb::TextOf(gAppSettings->GetSetting("Settings", "HomePage", ""));
  });
  return address.empty() ? kDefaultHomePage : address;
}

void frmAbout::Design() {
  SetCaption("About");
  SetBorderStyle(forms::vbSizableToolWindow);
  SetStartUpPosition(forms::vbStartUpOwner);
  SetClientSize(5610, 2775);
  // When there is no window yet, the form gets neither the background nor the filter.
  if (QWidget* w = Window()) {
    QPalette palette = w->palette();
    palette.setBrush(QPalette::Window, QBrush(Background()));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    // The check keeps a repeated Design from installing a second filter.
    if (!filter_) {
      filter_ = std::make_unique<WindowEvents>(this);
      w->installEventFilter(filter_.get());
    }
  }
  lblNerlix.SetCaption("Nerlix");
  lblNerlix.Move(240, 300, 3375, 615);
  forms::StdFont big = lblNerlix.Font();
  big.SetName("Tahoma");
  big.SetSize(26.25);
  big.SetItalic(true);
  lblNerlix.SetFont(big);
  lblNerlix.SetForeColor(0x0000FFFF);

  lblVersion.SetCaption("version:");
  lblVersion.Move(3840, 660, 1605, 240);
  forms::StdFont small = lblVersion.Font();
  small.SetName("Tahoma");
  small.SetSize(8.25);
  lblVersion.SetFont(small);
  lblVersion.SetForeColor(0x00FFFFFF);

  lblURL.SetCaption(ShortAddress(HomePageAddress()));
  lblURL.Move(120, 1800, 2535, 375);
  // The link font starts as a copy of the small font, so it keeps Tahoma 8.25 and adds bold and
  // underline.
  forms::StdFont link = small;
  link.SetBold(true);
  link.SetUnderline(true);
  lblURL.SetFont(link);
  lblURL.SetForeColor(0x00FFFFFF);
}

void frmAbout::Form_Load() {
  ProcGuard proc("frmAbout", "Form_Load");
  if (!proc.Step(10, [&] { lblNerlix.SetCaption("ZazavUV6"); })) return;
  proc.Step(20, [&] {
    // This extends the "version:" caption set in Design. Version 1.2.3, for example, gives
    // "version: 1.2.3".
    lblVersion.SetCaption(lblVersion.Caption() + " " + std::to_string(vb::App::Major()) + "." +
                          std::to_string(vb::App::Minor()) + "." +
                          std::to_string(vb::App::Revision()));
  });
}

void frmAbout::Form_Click() {
  ProcGuard proc("frmAbout", "Form_Click");
  proc.Step(10, [&] { Unload(); });
}

void frmAbout::Form_LostFocus() {
  ProcGuard proc("frmAbout", "Form_LostFocus");
  proc.Step(10, [&] { Unload(); });
}

void frmAbout::lblURL_Click() {
  ProcGuard proc("frmAbout", "lblURL_Click");
  // A browser that cannot be opened changes nothing and says nothing.
  ResumeNext([&] { vb::person().OpenUrl(HomePageAddress()); });
}

}  // namespace zazav
