// Code modules and code panes.

#include "platform/vbide/code_text.h"
#include "platform/vbide/module_faults.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"

namespace vbide {

namespace {

// Every argument check in this file ends here; the raise never returns, so nothing after a failed
// check runs.
[[noreturn]] void BadArgument(const std::string& what) {
  vb::Raise(vb::err::kInvalidProcedureCall, "VBIDE", "Invalid procedure call or argument: " + what);
}

// A function-local static, so one watcher serves every CodeModule and exists from its first use;
// it stays empty until SetCodeModuleWatcher installs one.
CodeModuleWatcher& Watcher() {
  static CodeModuleWatcher watcher;
  return watcher;
}

// CountOfLines, Lines, InsertLines and DeleteLines report their own names here; with no watcher
// set, nothing happens.
void Watch(std::string_view member) {
  if (Watcher()) Watcher()(member);
}

// A module holds its component only weakly; once the component is gone, each member that needs it
// raises object-not-set instead of going on.
std::shared_ptr<VBComponent> Owner(const std::weak_ptr<VBComponent>& w) {
  auto c = w.lock();
  if (!c) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  return c;
}

}  // namespace

// The swap installs the new watcher and returns the previous one, so a caller can put it back
// later; installing an empty one stops the reports.
CodeModuleWatcher SetCodeModuleWatcher(CodeModuleWatcher watcher) {
  std::swap(Watcher(), watcher);
  return watcher;
}

CodeModule::CodeModule(const std::shared_ptr<VBComponent>& parent) : parent_(parent) {}

const std::string& CodeModule::Name() const {
  return Owner(parent_)->Name();
}

void CodeModule::SetName(const std::string& name) {
  Owner(parent_)->SetName(name);
}

// Unlike Name, this answers null rather than raising when the component is gone.
std::shared_ptr<vbide::VBE> CodeModule::VBE() const {
  auto c = parent_.lock();
  return c ? c->VBE() : nullptr;
}

const LineStore& CodeModule::Store() const {
  return Owner(parent_)->File().Code().Store();
}

uint64_t CodeModule::Revision() const {
  return Owner(parent_)->File().Code().Revision();
}

const ProcIndex& CodeModule::Index() const {
  return Owner(parent_)->File().Code().Index();
}

int32_t CodeModule::CountOfLines() const {
  Watch("CountOfLines");
  return Owner(parent_)->File().Code().Count();
}

// Live() rebuilds the procedure index first if an edit has invalidated it.
int32_t CodeModule::CountOfDeclarationLines() const {
  return Owner(parent_)->File().Code().Live().declLines;
}

// A count that runs past the end is clipped, but a start past the end is an error. For example,
// with 10 lines, start 8 and count 5 give last 10 and join 3 lines. Count 0 also accepts start n+1
// and answers "".
std::string CodeModule::Lines(int32_t start, int32_t count) const {
  Watch("Lines");
  const CodeText& code = Owner(parent_)->File().Code();
  const int32_t n = code.Count();
  if (count < 0) BadArgument("negative line count");
  if (count == 0) {
    if (start < 1 || start > n + 1) BadArgument("line " + std::to_string(start));
    return {};
  }
  if (start < 1 || start > n) BadArgument("line " + std::to_string(start));
  const int32_t last = std::min(n, start + count - 1);
  return code.Store().Join(static_cast<size_t>(start) - 1, static_cast<size_t>(last - start + 1));
}

// The lock is checked before the argument. A line past the end is not rejected here:
// CodeText::Insert moves it to the module's end, ahead of any NUL padding.
void CodeModule::InsertLines(int32_t line, const std::string& text) {
  Watch("InsertLines");
  auto c = Owner(parent_);
  c->CheckUnlocked();
  if (line < 1) BadArgument("line " + std::to_string(line));
  c->File().Code().Insert(line, text);
}

void CodeModule::DeleteLines(int32_t start, int32_t count) {
  Watch("DeleteLines");
  auto c = Owner(parent_);
  c->CheckUnlocked();
  CodeText& code = c->File().Code();
  if (count < 0 || start < 1 || (count > 0 && start + count - 1 > code.Count()))
    BadArgument("lines " + std::to_string(start) + " to " + std::to_string(start + count - 1));
  code.Delete(start, count);
}

// CodeText::Replace deletes the line and then inserts the text. This call is not reported to the
// watcher.
void CodeModule::ReplaceLine(int32_t line, const std::string& text) {
  auto c = Owner(parent_);
  c->CheckUnlocked();
  CodeText& code = c->File().Code();
  if (line < 1 || line > code.Count()) BadArgument("line " + std::to_string(line));
  code.Replace(line, text);
}

void CodeModule::AddFromString(const std::string& text) {
  InsertLines(CountOfDeclarationLines() + 1, text);
}

std::string CodeModule::ProcOfLine(int32_t line, vbext_ProcKind& kind) const {
  const CodeText& code = Owner(parent_)->File().Code();
  if (line < 1 || line > code.Count()) BadArgument("line " + std::to_string(line));
  // Look-ups leave the index as edits keep it: a run asks between its edits.
  const ProcIndex& idx = code.Live();
  // AtLine answers -1 for declaration lines and for a module without procedures; such lines belong
  // to no procedure.
  int p = idx.AtLine(line);
  if (p < 0) {
    kind = vbext_pk_Proc;
    return {};
  }
  const ProcIndex::Proc& proc = idx.ProcAt(static_cast<size_t>(p));
  kind = proc.kind;
  return proc.name;
}

std::string CodeModule::ProcOfLine(int32_t line) const {
  vbext_ProcKind kind;
  return ProcOfLine(line, kind);
}

namespace {
// Names match in any letter case; when several procedures share a name and kind, Find takes the
// first in module order.
ProcIndex::Lines FindProc(const ProcIndex& idx, const std::string& name, vbext_ProcKind kind) {
  int p = idx.Find(name, kind);
  if (p < 0) vb::Raise(vb::err::kSubOrFunctionNotDefined, "VBIDE", "Sub or Function not defined");
  return idx.LinesOf(static_cast<size_t>(p));
}
}  // namespace

int32_t CodeModule::ProcStartLine(const std::string& name, vbext_ProcKind kind) const {
  return FindProc(Owner(parent_)->File().Code().Live(), name, kind).start;
}

int32_t CodeModule::ProcBodyLine(const std::string& name, vbext_ProcKind kind) const {
  return FindProc(Owner(parent_)->File().Code().Live(), name, kind).body;
}

// A procedure counts up to its End line, and the last one counts to the module's end.
int32_t CodeModule::ProcCountLines(const std::string& name, vbext_ProcKind kind) const {
  return FindProc(Owner(parent_)->File().Code().Live(), name, kind).count;
}

// Each call checks the lock. Only one pane is made per module, and later calls hand back the same
// one.
std::shared_ptr<vbide::CodePane> CodeModule::CodePane() {
  Owner(parent_)->CheckUnlocked();
  if (!pane_) pane_ = std::make_shared<vbide::CodePane>(shared_from_this());
  return pane_;
}

// ---------------------------------------------------------------------------------------------
// CodePane.

CodePane::CodePane(const std::shared_ptr<vbide::CodeModule>& module) : module_(module) {}

std::shared_ptr<vbide::VBE> CodePane::VBE() const {
  auto m = module_.lock();
  return m ? m->VBE() : nullptr;
}

// The window is made on first use and cached until ForgetWindow. Without a VBE, it is neither
// listed among the IDE's windows nor given a native window.
std::shared_ptr<vbide::Window> CodePane::Window() {
  if (window_) return window_;
  auto m = module_.lock();
  if (!m) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  auto c = m->Parent();
  auto vbe = VBE();
  const std::string caption = c ? c->WindowCaption(vbext_wt_CodeWindow) : m->Name() + " (Code)";
  // The Window object is there before its window tells the MDI client, so that a hook called
  // from WM_PARENTNOTIFY finds it.
  window_ = std::make_shared<vbide::Window>(vbext_wt_CodeWindow, caption, 0);
  window_->SetShown(shared_from_this(), c);
  if (vbe) {
    window_->SetVBE(vbe);
    vbe->Windows()->Add(window_);
    window_->SetHWnd(win::CreateCodeWindow(vbe->MdiClientHWnd(), caption));
  }
  return window_;
}

// Only the pane's own window is dropped; the next Window() call makes a new one.
void CodePane::ForgetWindow(const vbide::Window& w) {
  if (window_.get() == &w) window_.reset();
}

namespace {
// At least 1, so an empty module still has a line for the caret.
int32_t MaxLine(const std::weak_ptr<CodeModule>& m) {
  auto module = m.lock();
  if (!module) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  return std::max(module->CountOfLines(), 1);
}
}  // namespace

// With 10 lines, SetTopLine(50) leaves the top line at 10.
void CodePane::SetTopLine(int32_t line) {
  if (line < 1) BadArgument("line " + std::to_string(line));
  topLine_ = std::min(line, MaxLine(module_));
}

void CodePane::GetSelection(int32_t& startLine, int32_t& startColumn, int32_t& endLine,
                            int32_t& endColumn) const {
  startLine = sl_;
  startColumn = sc_;
  endLine = el_;
  endColumn = ec_;
}

void CodePane::SetSelection(int32_t startLine, int32_t startColumn, int32_t endLine,
                            int32_t endColumn) {
  if (startLine < 1 || endLine < 1 || startColumn < 1 || endColumn < 1 || endLine < startLine ||
      (endLine == startLine && endColumn < startColumn))
    BadArgument("selection");
  // Lines past the end go to the last line, as the caret can go no further.
  const int32_t max = MaxLine(module_);
  startLine = std::min(startLine, max);
  endLine = std::min(endLine, max);
  sl_ = startLine;
  sc_ = startColumn;
  el_ = endLine;
  ec_ = endColumn;
  // The caret line stays in view.
  if (endLine < topLine_ || endLine >= topLine_ + visibleLines_) topLine_ = endLine;
  if (OnSelectionChanged) OnSelectionChanged(*this);
}

// A dead module raises here before any window is made.
void CodePane::Show() {
  auto m = module_.lock();
  if (!m) vb::Raise(vb::err::kObjectNotSet, "VBIDE");
  // Focusing the window makes the pane active and selects its component.
  Window()->SetFocus();
}

}  // namespace vbide
