/*
 * A progress window that keeps a total and a position for each of its two bars and shows the
 * position as a whole percent. Setting a count only stores it; setting a position goes through
 * SetBar, which stores the value, derives the percent from the bar's current count and repaints
 * the flood and caption only when they differ. The stop flag is cleared by Form_Load and set by
 * Cancel or by destruction, so a caller sets the counts first, then the positions, and reads
 * ProgressBarStop between items.
 */
#include "common/progress_bar_window.h"

#include <cmath>

#include "platform/vb/error.h"
#include "runtime/proc_guard.h"

namespace zazav {

ProgressBarWindow::ProgressBarWindow() : Form("ProgressBarWindow") {
  // Cancel only sets the stop flag; the running engine sees it the next time it reads
  // ProgressBarStop.
  btmCancel.Click += [this] { btmCancel_Click(); };
}

ProgressBarWindow::~ProgressBarWindow() {
  stop_ = true;  // the window going away stops the engine too
}

void ProgressBarWindow::Design() {
  SetBorderStyle(forms::vbFixedSingle);
  SetMinButton(false);
  SetMaxButton(false);
  SetStartUpPosition(forms::vbStartUpOwner);
  SetClientSize(5385, 2160);
  C1ElasticAll.Move(0, 0, 5385, 2160);
  lblMessage1.Move(1245, 90, 4050, 240);
  lblMessage1.SetCaption("Message1");
  C1ElaProgressBar1.Move(1245, 390, 4050, 360);
  C1ElaProgressBar1.SetTag("Modules:");
  lblMessage2.Move(1245, 810, 4050, 240);
  lblMessage2.SetCaption("Message2");
  C1ElaProgressBar2.Move(1245, 1110, 4050, 360);
  C1ElaProgressBar2.SetTag("Procedures:");
  btmCancel.Move(2130, 1710, 1185, 360);
  btmCancel.SetCaption("Cancel");
}

void ProgressBarWindow::Form_Load() {
  ProcGuard proc("ProgressBarWindow", "Form_Load");
  // Loading clears a stop left over from a previous run, so a window shown again starts
  // uncancelled.
  proc.Step(100, [&] { stop_ = false; });
}

void ProgressBarWindow::btmCancel_Click() {
  ProcGuard proc("ProgressBarWindow", "btmCancel_Click");
  proc.Step(100, [&] { stop_ = true; });
}

void ProgressBarWindow::SetBar(const char* member, int32_t value, int32_t& position, int32_t count,
                               forms::SizingPanel& bar) {
  ProcGuard proc("ProgressBarWindow", member);
  // The position is stored before anything else, so the getter returns the new value even when a
  // later step fails.
  if (!proc.Step(100, [&] { position = value; })) return;
  forms::SizingPanel* panel = nullptr;
  if (!proc.Step(110, [&] { panel = &bar; })) return;
  double percent = 0;
  bool counted = false;
  // A count of 0 or less shows 0% rather than dividing by zero.
  if (!proc.Step(120, [&] { counted = count > 0; })) return;
  if (counted) {
    if (!proc.Step(130,
                   [&] { percent = std::floor(static_cast<double>(position) / count * 100.0); }))
      return;
  } else if (!proc.Step(140, [&] { percent = 0; })) {
    return;
  }
  // A bar that already shows the value is left alone: each setting repaints the panel, and a
  // run sets its bar once a procedure.
  if (!proc.Step(150, [&] {
        // The percent must fit a 16-bit value. For example, position 400 with count 1 gives 40000,
        // which raises overflow before the panel is touched, and the caption is left as it was.
        if (percent < -32768 || percent > 32767) vb::Raise(vb::err::kOverflow);
        const auto flood = static_cast<int16_t>(percent);
        // A panel whose flood is not shown is set even when its percent already matches.
        if (panel->FloodPercent() != flood || !panel->FloodShow()) panel->SetFloodPercent(flood);
      }))
    return;
  proc.Step(160, [&] {
    // The caption is the same floored percent as text plus a sign, for example "35%".
    std::string caption = std::to_string(static_cast<int64_t>(percent));
    caption += '%';
    if (panel->Caption() != caption) panel->SetCaption(caption);
    panel = nullptr;
  });
}

namespace {
// A label that already shows the text is left alone: setting it repaints it all the same.
void ShowText(forms::Label& label, const std::string& text) {
  if (label.Caption() != text) label.SetCaption(text);
}
}  // namespace

void ProgressBarWindow::Message2(const std::string& StrValue) {
  ProcGuard proc("ProgressBarWindow", "Message2");
  if (!proc.Step(100, [&] { message2_ = StrValue; })) return;
  proc.Step(110, [&] { ShowText(lblMessage2, StrValue); });
}

void ProgressBarWindow::Message1(const std::string& StrValue) {
  ProcGuard proc("ProgressBarWindow", "Message1");
  if (!proc.Step(100, [&] { message1_ = StrValue; })) return;
  proc.Step(110, [&] { ShowText(lblMessage1, StrValue); });
}

int32_t ProgressBarWindow::PRBsi2() {
  ProcGuard proc("ProgressBarWindow", "PRBsi2");
  return si2_;
}
void ProgressBarWindow::PRBsi2(int32_t LonValue) {
  // PRBCount2 should be set before positions, because each position uses the count in force at
  // that moment.
  SetBar("PRBsi2", LonValue, si2_, count2_, C1ElaProgressBar2);
}
int32_t ProgressBarWindow::PRBsi1() {
  ProcGuard proc("ProgressBarWindow", "PRBsi1");
  return si1_;
}
void ProgressBarWindow::PRBsi1(int32_t LonValue) {
  SetBar("PRBsi1", LonValue, si1_, count1_, C1ElaProgressBar1);
}
int32_t ProgressBarWindow::PRBCount2() {
  ProcGuard proc("ProgressBarWindow", "PRBCount2");
  return count2_;
}
// Changing the count does not repaint the bar; the new count only shows with the next position
// set.
void ProgressBarWindow::PRBCount2(int32_t LonValue) {
  ProcGuard proc("ProgressBarWindow", "PRBCount2");
  proc.Step(100, [&] { count2_ = LonValue; });
}
int32_t ProgressBarWindow::PRBCount1() {
  ProcGuard proc("ProgressBarWindow", "PRBCount1");
  return count1_;
}
void ProgressBarWindow::PRBCount1(int32_t LonValue) {
  ProcGuard proc("ProgressBarWindow", "PRBCount1");
  proc.Step(100, [&] { count1_ = LonValue; });
}
bool ProgressBarWindow::ProgressBarStop() {
  ProcGuard proc("ProgressBarWindow", "ProgressBarStop");
  return stop_;
}
void ProgressBarWindow::ProgressBarStop(bool bValue) {
  ProcGuard proc("ProgressBarWindow", "ProgressBarStop");
  proc.Step(100, [&] { stop_ = bValue; });
}

}  // namespace zazav
