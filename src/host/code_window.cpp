/*
 * Builds a code window's object and procedure drop-downs from a module's procedure index and keeps
 * them in step with the caret. DropDowns groups the module's procedures under the objects they
 * handle events for, and DropDownPlace finds the entry for a line. CodeWindow rebuilds its lists
 * whenever the module's revision differs from the one they were built from. It refills the
 * procedure box only when the chosen object changes. A pick in either box moves the caret in the
 * pane, then sends CBN_SELCHANGE to the window's combo box.
 */
#include "host/code_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "host/code_editor.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/ansi.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbide.h"
#include "platform/win/windows.h"

namespace host {

namespace {

constexpr const char* kGeneral = "(General)";
constexpr const char* kDeclarations = "(Declarations)";

const char* KindSuffix(int32_t kind) {
  switch (kind) {
    case vbide::vbext_pk_Get:
      return " [PropertyGet]";
    case vbide::vbext_pk_Let:
      return " [PropertyLet]";
    case vbide::vbext_pk_Set:
      return " [PropertySet]";
    default:
      return "";
  }
}

// Bytes at or above 0x80 count as name characters, so ANSI letters outside ASCII can form names.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The variables a declaration line declares WithEvents ("Private WithEvents mItems As CItems").
void WithEventsNames(std::string_view line, std::vector<std::string>& out) {
  const std::string lower = vb::AnsiLCase(std::string(line));
  const size_t first = lower.find_first_not_of(" \t");
  // A line whose first non-blank character is an apostrophe is a comment and declares nothing.
  if (first == std::string::npos || lower[first] == '\'') return;
  // Each occurrence is checked, so a "withevents" inside a longer word does not end the search.
  // For "Private WithEvents mItems As CItems" the match at offset 8 has a space on either side,
  // the blanks are skipped to 19, and the name runs to 25, giving "mItems".
  for (size_t at = lower.find("withevents"); at != std::string::npos;
       at = lower.find("withevents", at + 1)) {
    const bool starts = at == 0 || !IsNameChar(lower[at - 1]);
    size_t p = at + 10;
    if (!starts || p >= lower.size() || IsNameChar(lower[p])) continue;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
      ++p;
    size_t e = p;
    while (e < line.size() && IsNameChar(line[e]))
      ++e;
    // The name is cut from the line as written, keeping its case; the keyword at the very end of a
    // line gives an empty name and adds nothing.
    if (e > p) out.emplace_back(line.substr(p, e - p));
  }
}

// Orders case-insensitively through the ANSI lower-casing, so "cmdB" sorts between "CmdA" and
// "CmdC".
bool Before(const std::string& a, const std::string& b) {
  return vb::AnsiLCase(a) < vb::AnsiLCase(b);
}

// A combo box that tells the code window when its list opens.
class DropDownBox : public QComboBox {
 public:
  DropDownBox(QWidget* parent, std::function<void()> opened)
      : QComboBox(parent), opened_(std::move(opened)) {}
  // The callback runs before the list opens.
  void showPopup() override {
    if (opened_) opened_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> opened_;
};

}  // namespace

std::vector<DropDownObject> DropDowns(vbide::CodeModule& module) {
  auto component = module.Parent();
  // The objects that raise events into the module, the longest names first so that "cmd_OK"
  // wins over "cmd" for cmd_OK_Click.
  std::vector<std::string> objects;
  // The module's own object word comes from the component's type; a module without a component has
  // no own object.
  const std::string own = component ? vbide::ObjectWordOf(component->Type()) : "";
  if (!own.empty()) objects.push_back(own);
  if (auto designer = component ? component->Designer() : nullptr) {
    for (const auto& c : designer->VBControls()->All())
      objects.push_back(c->Name());
  }
  const auto& store = module.Store();
  // Only the declaration lines are searched for WithEvents variables, and never beyond the lines
  // the store holds.
  const size_t declarations =
      std::min<size_t>(static_cast<size_t>(module.Index().declLines), store.Count());
  for (size_t i = 0; i < declarations; ++i)
    WithEventsNames(store.Line(i), objects);
  // The stable sort puts longer names first and keeps equal-length names in the order they were
  // gathered.
  std::stable_sort(objects.begin(), objects.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

  std::vector<DropDownObject> lists;
  // "(General)" always exists, with "(Declarations)" as its first entry; GoTo reads that entry's
  // empty name as the top of the module.
  lists.push_back({kGeneral, {{kDeclarations, "", 0}}});
  // Finds an object's list case-insensitively or appends a new one, so an object appears only once
  // one of its procedures is placed.
  auto listOf = [&](const std::string& name) -> DropDownObject& {
    for (auto& o : lists)
      if (vb::AnsiLCase(o.name) == vb::AnsiLCase(name)) return o;
    lists.push_back({name, {}});
    return lists.back();
  };
  for (const auto& p : module.Index().procs) {
    std::string object;
    // Only plain procedures (vbext_pk_Proc) are matched to objects; property procedures always
    // stay under "(General)".
    if (p.kind == vbide::vbext_pk_Proc) {
      const std::string lower = vb::AnsiLCase(p.name);
      for (const auto& o : objects) {
        // The name must be longer than the object plus its underscore, so "cmd_" alone matches
        // nothing. With objects "cmd_OK" and "cmd", the 12-character "cmd_OK_Click" meets "cmd_OK"
        // first, has "_" at offset 6 and shares the prefix, so it lands under "cmd_OK" as "Click".
        if (p.name.size() > o.size() + 1 && p.name[o.size()] == '_' &&
            lower.compare(0, o.size(), vb::AnsiLCase(o)) == 0) {
          object = o;
          break;
        }
      }
    }
    if (object.empty()) {
      // Under "(General)" the label carries the property kind, e.g. "Value [PropertyGet]".
      lists.front().entries.push_back({p.name + KindSuffix(p.kind), p.name, p.kind});
    } else {
      listOf(object).entries.push_back({p.name.substr(object.size() + 1), p.name, p.kind});
    }
  }
  for (auto& o : lists) {
    // The sort of "(General)" starts after its first entry so that "(Declarations)" stays on top.
    const auto from = o.name == kGeneral ? o.entries.begin() + 1 : o.entries.begin();
    std::stable_sort(from, o.entries.end(), [](const DropDownEntry& a, const DropDownEntry& b) {
      return Before(a.label, b.label);
    });
  }
  // (General), the module's own object, then the others by name.
  std::stable_sort(lists.begin() + 1, lists.end(),
                   [&](const DropDownObject& a, const DropDownObject& b) {
                     // The module's own object sorts before every other object, and the rest go by
                     // case-insensitive name. "(General)" is outside the sorted range and stays in
                     // front.
                     const bool ownA = a.name == own, ownB = b.name == own;
                     if (ownA != ownB) return ownA;
                     return Before(a.name, b.name);
                   });
  return lists;
}

std::pair<int, int> DropDownPlace(const std::vector<DropDownObject>& lists,
                                  vbide::CodeModule& module, int32_t line) {
  const auto& index = module.Index();
  // A line before 1, or a negative AtLine result for a line outside any procedure, maps to
  // "(General)"/"(Declarations)".
  const int at = line >= 1 ? index.AtLine(line) : -1;
  if (at < 0) return {0, 0};
  const auto& proc = index.procs[static_cast<size_t>(at)];
  for (size_t o = 0; o < lists.size(); ++o) {
    const auto& entries = lists[o].entries;
    for (size_t e = 0; e < entries.size(); ++e) {
      // Entries match on kind and on case-insensitive name, so a Get and a Let of one property
      // find their own entries. A procedure that isn't found falls back to (0, 0).
      if (entries[e].kind == proc.kind &&
          vb::AnsiLCase(entries[e].name) == vb::AnsiLCase(proc.name))
        return {static_cast<int>(o), static_cast<int>(e)};
    }
  }
  return {0, 0};
}

CodeWindow::CodeWindow(std::shared_ptr<vbide::CodePane> pane, std::shared_ptr<vbide::Window> window,
                       QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)), window_(std::move(window)) {
  setObjectName("CodeWindow");
  // Sends a combo-box notification code from combo box 1 or 2 of the window's HWnd. Nothing is
  // sent once the model window is closed, or when the win layer finds no such combo.
  auto notify = [this](int32_t id, int32_t code) {
    const int32_t hwnd = window_ && !window_->Closed() ? window_->HWnd() : 0;
    if (const int32_t combo = hwnd ? win::CodeWindowCombo(hwnd, id) : 0)
      win::NotifyParent(combo, code);
  };
  // Each box reports CBN_DROPDOWN just before its list opens.
  objects_ = new DropDownBox(this, [notify] { notify(1, win::CBN_DROPDOWN); });
  objects_->setObjectName("ObjectBox");
  procedures_ = new DropDownBox(this, [notify] { notify(2, win::CBN_DROPDOWN); });
  procedures_->setObjectName("ProcedureBox");
  editor_ = new CodeEditor(pane_, window_, this);
  auto* boxes = new QHBoxLayout();
  boxes->setContentsMargins(0, 0, 0, 0);
  boxes->addWidget(objects_, 1);
  boxes->addWidget(procedures_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(boxes);
  layout->addWidget(editor_, 1);
  // Focus given to the code window goes to the editor.
  setFocusProxy(editor_);

  connect(objects_, qOverload<int>(&QComboBox::activated), this, [this](int i) { PickObject(i); });
  connect(procedures_, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { PickProcedure(i); });
  // Every caret move, by the person or by the model, brings both boxes to the procedure at the
  // caret.
  editor_->OnCaretMoved = [this] { FollowCaret(); };
  RebuildLists();
}

void CodeWindow::SyncFromModel() {
  editor_->SyncFromModel();
  auto module = pane_->CodeModule();
  // The editor takes the text first. The lists are rebuilt only when the module's revision differs
  // from the one they came from.
  if (module && module->Revision() != listsRevision_) RebuildLists();
}

void CodeWindow::RebuildLists() {
  auto module = pane_->CodeModule();
  if (!module) return;
  listsRevision_ = module->Revision();
  lists_ = DropDowns(*module);
  // The box's signals stay blocked while it is cleared and refilled.
  const QSignalBlocker block(objects_);
  objects_->clear();
  for (const auto& o : lists_)
    objects_->addItem(forms::ToQt(o.name));
  // Resetting the shown object makes FollowCaret refill the procedure box from the new lists.
  shownObject_ = -1;
  FollowCaret();
}

void CodeWindow::FillProcedures(int object) {
  const QSignalBlocker block(procedures_);
  procedures_->clear();
  if (object >= 0 && object < static_cast<int>(lists_.size())) {
    for (const auto& e : lists_[static_cast<size_t>(object)].entries)
      procedures_->addItem(forms::ToQt(e.label));
  }
  shownObject_ = object;
}

void CodeWindow::FollowCaret() {
  auto module = pane_->CodeModule();
  if (!module || lists_.empty()) return;
  // Stale lists are rebuilt here, and RebuildLists calls FollowCaret itself, so this call ends
  // there.
  if (module->Revision() != listsRevision_) {
    RebuildLists();
    return;
  }
  int32_t sl, sc, el, ec;
  pane_->GetSelection(sl, sc, el, ec);
  // The end line of the pane's selection decides which procedure the boxes show.
  const auto [object, entry] = DropDownPlace(lists_, *module, el);
  {
    const QSignalBlocker block(objects_);
    objects_->setCurrentIndex(object);
  }
  // The procedure box is refilled only when the object changed; a move within one object only
  // changes its current index.
  if (object != shownObject_) FillProcedures(object);
  const QSignalBlocker block(procedures_);
  procedures_->setCurrentIndex(entry);
}

void CodeWindow::GoTo(const DropDownEntry& entry) {
  auto module = pane_->CodeModule();
  if (!module) return;
  // The "(Declarations)" entry, with its empty name, puts the caret at the top of the module.
  if (entry.name.empty()) {
    pane_->SetSelection(1, 1, 1, 1);
    pane_->SetTopLine(1);
    return;
  }
  const auto& index = module->Index();
  const int at = index.Find(entry.name, static_cast<vbide::vbext_ProcKind>(entry.kind));
  // A procedure no longer in the index leaves the caret where it was.
  if (at < 0) return;
  const auto& proc = index.procs[static_cast<size_t>(at)];
  // The caret goes to the first line of the body, below the header.
  const int32_t line = proc.headerLast + 1 <= proc.end ? proc.headerLast + 1 : proc.body;
  pane_->SetSelection(line, 1, line, 1);
  pane_->SetTopLine(proc.start);
}

void CodeWindow::PickObject(int index) {
  if (index < 0 || index >= static_cast<int>(lists_.size())) return;
  {
    const QSignalBlocker block(objects_);
    objects_->setCurrentIndex(index);
  }
  FillProcedures(index);
  const auto& entries = lists_[static_cast<size_t>(index)].entries;
  // Choosing an object moves to its first entry, which is "(Declarations)" for "(General)".
  if (!entries.empty()) GoTo(entries.front());
  // The notification comes after the caret has moved, from combo box 1.
  if (window_ && !window_->Closed()) {
    if (const int32_t combo = win::CodeWindowCombo(window_->HWnd(), 1))
      win::NotifyParent(combo, win::CBN_SELCHANGE);
  }
}

void CodeWindow::PickProcedure(int index) {
  // The index counts within the object that the procedure box was last filled for.
  if (shownObject_ < 0 || shownObject_ >= static_cast<int>(lists_.size())) return;
  const auto& entries = lists_[static_cast<size_t>(shownObject_)].entries;
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  {
    const QSignalBlocker block(procedures_);
    procedures_->setCurrentIndex(index);
  }
  GoTo(entries[static_cast<size_t>(index)]);
  if (window_ && !window_->Closed()) {
    if (const int32_t combo = win::CodeWindowCombo(window_->HWnd(), 2))
      win::NotifyParent(combo, win::CBN_SELCHANGE);
  }
}

}  // namespace host
