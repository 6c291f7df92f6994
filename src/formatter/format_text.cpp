#include "formatter/format_text.h"

#include "common/line_numbers.h"
#include "common/markers.h"
#include "common/progress_bar_window.h"
#include "formatter/sql_formating.h"
#include "platform/registry/registry.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/proc_guard.h"

namespace zazav {
namespace mFormatText {
namespace {

fmt::Options gOptions;
fmt::MarkerState gMarker;
fmt::RuleList gRules;
// The lists loaded so far: a context made from an older list is made again.
uint64_t gRulesLoads = 0;
std::unique_ptr<ProgressBarWindow> gProgress;
// The components the last run left as they were.
std::vector<std::string> gLeft;
constexpr char kTooLongWhy[] = "a line of the formatted code would be longer than 1023 characters";
// Where the last run wrapped a statement that on one line would have been too long: the
// component, the procedure ("" outside any) and the line, as the module holds it after the run
// and as messages number it.
struct WrappedStatement {
  std::string component;
  std::string procedure;
  int32_t line = 0;
};
std::vector<WrappedStatement> gWrapped;

// The context of a block. A run formats hundreds of blocks with the same options and rules: the
// rule of every keyword is looked up again only when the options, the rule list or the tab width
// changed since the last block.
fmt::Context MakeContext(int32_t ideTabWidth) {
  static struct {
    bool made = false;
    fmt::Options options;
    uint64_t rulesLoad = 0;
    int32_t ideTabWidth = 0;
    fmt::Context context;
  } last;
  if (!last.made || !(last.options == gOptions) || last.rulesLoad != gRulesLoads ||
      last.ideTabWidth != ideTabWidth) {
    last.context = fmt::Context::Make(gOptions, gRules, ideTabWidth);
    last.options = gOptions;
    last.rulesLoad = gRulesLoads;
    last.ideTabWidth = ideTabWidth;
    last.made = true;
  }
  return last.context;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// State.

bool TabCharacters() {
  return gOptions.TabCharacters;
}
void TabCharacters(bool v) {
  gOptions.TabCharacters = v;
}
bool SpaceCharacters() {
  return gOptions.SpaceCharacters;
}
void SpaceCharacters(bool v) {
  gOptions.SpaceCharacters = v;
}
int32_t SpacesPerLevel() {
  return gOptions.SpacesPerLevel;
}
void SpacesPerLevel(int32_t v) {
  gOptions.SpacesPerLevel = v;
}
bool IndentEntire() {
  return gOptions.IndentEntire;
}
void IndentEntire(bool v) {
  gOptions.IndentEntire = v;
}
bool IndentCase() {
  return gOptions.IndentCase;
}
void IndentCase(bool v) {
  gOptions.IndentCase = v;
}
bool InsertBlank() {
  return gOptions.InsertBlank;
}
void InsertBlank(bool v) {
  gOptions.InsertBlank = v;
}
bool EnableCodeLines() {
  return gOptions.EnableCodeLines;
}
void EnableCodeLines(bool v) {
  gOptions.EnableCodeLines = v;
}
bool CompactWrapped() {
  return gOptions.CompactWrapped;
}
void CompactWrapped(bool v) {
  gOptions.CompactWrapped = v;
}
int16_t WrapLength() {
  return gOptions.WrapLength;
}
void WrapLength(int16_t v) {
  gOptions.WrapLength = v;
}
int16_t AdditionalTabs() {
  return gOptions.AdditionalTabs;
}
void AdditionalTabs(int16_t v) {
  gOptions.AdditionalTabs = v;
}
const fmt::Options& Options() {
  return gOptions;
}
void SetOptions(const fmt::Options& options) {
  gOptions = options;
}
fmt::Options DialogDefaults() {
  fmt::Options o;
  o.TabCharacters = true;
  o.SpaceCharacters = false;
  o.SpacesPerLevel = 4;
  o.IndentEntire = true;
  o.IndentCase = true;
  o.InsertBlank = true;
  o.EnableCodeLines = true;
  o.CompactWrapped = true;
  o.WrapLength = 90;
  o.AdditionalTabs = 1;
  return o;
}

bool ErrMarkerFound() {
  return gMarker.ErrMarkerFound;
}
void ErrMarkerFound(bool v) {
  gMarker.ErrMarkerFound = v;
}
int32_t PendingBlankLines() {
  return gMarker.PendingBlankLines;
}
void PendingBlankLines(int32_t v) {
  gMarker.PendingBlankLines = v;
}

ProgressBarWindow* ProgressWindow() {
  return gProgress.get();
}

// ---------------------------------------------------------------------------------------------
// Rules.

const fmt::RuleList& mRecord_FormatText() {
  return gRules;
}

void Init_mRecord_FormatText() {
  ProcGuard proc("mFormatText", "Init_mRecord_FormatText");
  std::unique_ptr<CSQLFormating> sql;
  if (!proc.Step(10, [&] { sql = std::make_unique<CSQLFormating>(); }) || !sql) return;
  vb::Variant table;
  if (!proc.Step(20, [&] { table = sql->GetTable(); })) return;
  if (!table.IsArray()) return;  // no rows: the list keeps the rules of the last load
  const vb::Array& a = table.GetArray();
  std::vector<fmt::FormatTextRule> rows(static_cast<size_t>(a.UBound(1) - a.LBound(1) + 1));
  for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i) {
    // A row that fails (a Null count) is reported; ignored, it stays a row without a key.
    if (!proc.Step(30, [&] {
          fmt::FormatTextRule r;
          r.KeyWords = vb::CStr(a(i, 0));
          r.Enabled = vb::CBool(a(i, 1));
          r.Before = vb::CLng(a(i, 2));
          r.After = vb::CLng(a(i, 3));
          rows[static_cast<size_t>(i - a.LBound(1))] = std::move(r);
        }))
      return;
  }
  proc.Step(40, [&] {
    gRules = fmt::RuleList(std::move(rows));
    ++gRulesLoads;
  });
}

bool ReturnBeforeAfter(const std::string& key, int32_t& before, int32_t& after) {
  ProcGuard proc("mFormatText", "ReturnBeforeAfter");
  before = 0;
  after = 0;
  bool result = false;
  proc.Step(10, [&] {
    const fmt::RuleAnswer r = fmt::ReturnBeforeAfter(gRules, gOptions.InsertBlank, key);
    result = r.applies;
    before = r.before;
    after = r.after;
  });
  return result;
}

// ---------------------------------------------------------------------------------------------
// The text steps.

std::optional<fmt::Result> FormatBlock(const std::string& text) {
  ProcGuard proc("mFormatText", "FormatTextComponent");
  int16_t tabWidth = -1;
  if (!proc.Step(20, [&] { tabWidth = mOptionsVBA::GetVBEEditorTabWidth(); })) return std::nullopt;
  const fmt::MarkerState saved = gMarker;
  std::optional<fmt::Result> result;
  // The core is one step: any failure in a nested step ends it, and what it built is dropped.
  // A retry formats the block again from its start.
  proc.Step(60, [&] {
    gMarker = saved;
    fmt::Result r = fmt::FormatTextComponent(MakeContext(tabWidth), gMarker, text);
    result = std::move(r);
  });
  if (!result) gMarker = saved;
  return result;
}

std::string FormatTextComponent(const std::string& text) {
  std::optional<fmt::Result> r = FormatBlock(text);
  if (!r || r->outcome == fmt::Result::kTooLong) return {};
  return std::move(r->text);
}

int32_t ProcessingCommentarary(const std::string& line) {
  ProcGuard proc("mFormatText", "ProcessingCommentarary");
  int32_t at = 0;
  proc.Step(10, [&] { at = static_cast<int32_t>(fmt::ProcessingCommentarary(line)); });
  return at;
}

vb::Variant ProcessingColon(const std::string& code) {
  ProcGuard proc("mFormatText", "ProcessingColon");
  vb::Variant result = vb::Variant::Null();
  proc.Step(10, [&] {
    std::vector<std::string_view> pieces;
    switch (fmt::ProcessingColon(code, pieces)) {
      case fmt::Pieces::kNull:
        break;
      case fmt::Pieces::kOne:
        result = vb::Variant(std::string(pieces[0]));
        break;
      case fmt::Pieces::kMany: {
        vb::Array a(0, static_cast<int32_t>(pieces.size()) - 1);
        for (size_t i = 0; i < pieces.size(); ++i)
          a(static_cast<int32_t>(i)) = vb::Variant(std::string(pieces[i]));
        result = vb::Variant(std::move(a));
        break;
      }
    }
  });
  return result;
}

vb::Variant DeleteNullLines(const vb::Variant& value) {
  ProcGuard proc("mFormatText", "DeleteNullLines");
  vb::Variant result = vb::Variant::Null();
  proc.Step(10, [&] {
    if (value.IsNull()) return;
    if (!value.IsArray()) {
      const std::string t = vb::Trim(vb::CStr(value));
      if (!t.empty()) result = vb::Variant(t);
      return;
    }
    const vb::Array& a = value.GetArray();
    std::vector<std::string> kept;
    for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i) {
      std::string t = vb::Trim(vb::CStr(a(i)));
      if (!t.empty()) kept.push_back(std::move(t));
    }
    if (kept.empty()) return;
    vb::Array out(0, static_cast<int32_t>(kept.size()) - 1);
    for (size_t i = 0; i < kept.size(); ++i)
      out(static_cast<int32_t>(i)) = vb::Variant(kept[i]);
    result = vb::Variant(std::move(out));
  });
  return result;
}

std::string CheckTextInKey(std::string& statement, int32_t& current, int32_t& next) {
  ProcGuard proc("mFormatText", "CheckTextInKey");
  std::string result;
  int16_t tabWidth = -1;
  if (!proc.Step(70, [&] { tabWidth = mOptionsVBA::GetVBEEditorTabWidth(); })) return result;
  proc.Step(10, [&] {
    std::string s = statement;
    fmt::Levels lv{current, next};
    result = fmt::CheckTextInKey(MakeContext(tabWidth), gMarker, s, lv);
    statement = std::move(s);
    current = lv.current;
    next = lv.next;
  });
  return result;
}

bool CheckTextLabel(std::string& piece) {
  ProcGuard proc("mFormatText", "CheckTextLabel");
  bool label = false;
  proc.Step(10, [&] {
    std::string_view p = piece;
    label = fmt::CheckTextLabel(p);
    piece = std::string(p);
  });
  return label;
}

std::string RunLineWrapping(const std::string& indentation, const std::string& statement) {
  ProcGuard proc("mFormatText", "RunLineWrapping");
  std::string result;
  proc.Step(10, [&] { result = fmt::RunLineWrapping(gOptions, indentation, statement); });
  return result;
}

int32_t ProcessingSpace(const std::string& text, int32_t start) {
  ProcGuard proc("mFormatText", "ProcessingSpace");
  int32_t at = 0;
  proc.Step(10, [&] {
    at = start < 1 ? 0
                   : static_cast<int32_t>(fmt::ProcessingSpace(text, static_cast<size_t>(start)));
  });
  return at;
}

// ---------------------------------------------------------------------------------------------
// The run.

namespace {

// The progress window is hidden and released on every way out of a run, an abandoned error
// included, so the next run starts with a window of its own and no old Cancel.
struct ProgressWindowScope {
  ProgressWindowScope() = default;
  ProgressWindowScope(const ProgressWindowScope&) = delete;
  ProgressWindowScope& operator=(const ProgressWindowScope&) = delete;
  ~ProgressWindowScope() {
    if (gProgress) ResumeNext([&] { gProgress->Hide(); });
    gProgress.reset();
  }
};

// The lines of a text that ends every line with CR LF.
int32_t CountLines(const std::string& text) {
  return static_cast<int32_t>(vb::CountLineFeeds(text));
}

bool IsBlank(const std::string& line) {
  return vb::Trim(line).empty();
}

// Puts the new text in place of `count` lines from `start` whose text is `old`, only when it
// differs. The new text goes in first and the old lines go after it, so a failure between the
// two steps leaves both, never neither.
bool WriteBack(ProcGuard& proc, const std::shared_ptr<vbide::CodeModule>& m, int32_t start,
               int32_t count, const std::string& old, const std::string& text) {
  if (text.size() == old.size() + 2 && text.compare(0, old.size(), old) == 0) return true;
  const int32_t lines = CountLines(text);
  if (!proc.Step(220, [&] { m->InsertLines(start, text); })) return false;
  return proc.Step(230, [&] { m->DeleteLines(start + lines, count); });
}

// Notes the statements of a block that were wrapped to fit, the block's line `first` being line
// `start` of the module written back.
void NoteWrapped(const std::shared_ptr<vbide::CodeModule>& m, const fmt::Result& r, int32_t start,
                 int32_t first = 0) {
  for (const uint32_t at : r.wrapped) {
    const int32_t line = start + static_cast<int32_t>(at) - first;
    std::string procedure;
    ResumeNext([&] { procedure = m->ProcOfLine(line); });
    gWrapped.push_back({m->Name(), std::move(procedure), ShownLine(*m, line)});
  }
}

// Formats the lines after a module's declarations. Answers false when an abandoned error ends
// the run; `formatted` tells whether the formatting gave text, `top` the line the caret goes to.
bool FormatModule(ProcGuard& proc, const std::shared_ptr<vbide::CodeModule>& m, bool& formatted,
                  int32_t& top) {
  formatted = false;
  int32_t d = 0, n = 0;
  if (!proc.Step(200, [&] {
        d = m->CountOfDeclarationLines();
        n = m->CountOfLines();
      }))
    return false;
  top = d > 0 ? d : 1;
  if (n - d <= 0) return true;
  std::string text;
  if (!proc.Step(210, [&] { text = m->Lines(d + 1, n - d); })) return false;
  gMarker = {};  // every block starts clean: a marker left open elsewhere changes nothing here
  const std::optional<fmt::Result> r = FormatBlock(text);
  if (!r) return true;
  if (r->outcome == fmt::Result::kTooLong) {
    gLeft.push_back(m->Name());
    return true;
  }
  formatted = true;
  if (r->outcome != fmt::Result::kFormatted) return true;  // blank lines only: never rewritten
  if (!WriteBack(proc, m, d + 1, n - d, text, r->text)) return false;
  NoteWrapped(m, *r, d + 1);
  return true;
}

void ProjectScope(ProcGuard& proc, const std::shared_ptr<vbide::VBComponents>& components,
                  ProgressBarWindow& w) {
  int32_t count = 0;
  if (!proc.Step(100, [&] { count = components->Count(); })) return;
  for (int32_t i = 1; i <= count; ++i) {
    std::shared_ptr<vbide::VBComponent> c;
    if (!proc.Step(110, [&] { c = components->Item(i); })) return;
    if (!c) continue;
    if (!proc.Step(120, [&] {
          w.Message1(c->Name());
          w.SetFocus();
          win::DoEvents();
        }))
      return;
    std::shared_ptr<vbide::CodeModule> m;
    if (!proc.Step(130, [&] { m = c->CodeModule(); })) return;
    bool formatted = false;
    int32_t top = 1;
    if (m && !FormatModule(proc, m, formatted, top)) return;
    if (w.ProgressBarStop()) return;
    if (!proc.Step(140, [&] {
          w.PRBsi1(w.PRBsi1() + 1);
          w.SetFocus();
          win::DoEvents();
        }))
      return;
  }
}

void ComponentScope(ProcGuard& proc, const std::shared_ptr<vbide::VBComponents>& components,
                    const std::string& name, ProgressBarWindow& w) {
  // The active code pane's own component when its name is the entry's (in a group it may be of
  // another project than the components'), else the component of that name.
  std::shared_ptr<vbide::VBComponent> target;
  std::shared_ptr<vbide::CodePane> pane;
  if (!proc.Step(300, [&] {
        auto vbe = components->VBE();
        pane = vbe ? vbe->ActiveCodePane() : nullptr;
        auto paneModule = pane ? pane->CodeModule() : nullptr;
        if (paneModule && vb::SameText(paneModule->Name(), name)) target = paneModule->Parent();
        if (!target) {
          for (const auto& c : *components)
            if (vb::SameText(c->Name(), name)) {
              target = c;
              break;
            }
        }
      }))
    return;
  if (!target) return;
  if (!proc.Step(310, [&] {
        w.Message1(target->Name());
        w.PRBCount1(1);
        w.SetFocus();
        win::DoEvents();
      }))
    return;
  std::shared_ptr<vbide::CodeModule> m;
  if (!proc.Step(320, [&] { m = target->CodeModule(); })) return;
  if (!m) return;
  bool formatted = false;
  int32_t top = 1;
  if (!FormatModule(proc, m, formatted, top)) return;
  if (!formatted || !pane || pane->CodeModule() != m) return;
  if (!proc.Step(330, [&] { pane->SetTopLine(top); })) return;
  proc.Step(340, [&] { pane->SetSelection(top, 1, top, 1); });
}

// The blank lines directly above `line` (down to line 1) or from `line` on (to the module end).
int32_t BlankLinesAbove(const std::shared_ptr<vbide::CodeModule>& m, int32_t line) {
  int32_t n = 0;
  for (int32_t i = line - 1; i >= 1 && IsBlank(m->Lines(i, 1)); --i)
    ++n;
  return n;
}
int32_t BlankLinesFrom(const std::shared_ptr<vbide::CodeModule>& m, int32_t line) {
  int32_t n = 0;
  const int32_t last = m->CountOfLines();
  for (int32_t i = line; i <= last && IsBlank(m->Lines(i, 1)); ++i)
    ++n;
  return n;
}

void MethodScope(ProcGuard& proc, const std::shared_ptr<vbide::VBComponents>& components,
                 const std::string& name, ProgressBarWindow& w) {
  if (!proc.Step(400, [&] {
        w.Message1("");
        w.PRBCount1(1);
        w.SetFocus();
        win::DoEvents();
      }))
    return;
  std::shared_ptr<vbide::CodePane> pane;
  std::shared_ptr<vbide::CodeModule> m;
  if (!proc.Step(410, [&] {
        auto vbe = components->VBE();
        pane = vbe ? vbe->ActiveCodePane() : nullptr;
        m = pane ? pane->CodeModule() : nullptr;
      }))
    return;
  if (!m) return;
  const auto kind = static_cast<vbide::vbext_ProcKind>(CurrentProcKind());
  int32_t b = 0, c = 0, s = 0;
  bool found = false;
  if (!proc.Step(420, [&] {
        b = m->ProcBodyLine(name, kind);
        c = m->ProcCountLines(name, kind);
        s = m->ProcStartLine(name, kind);
        found = true;
      }))
    return;
  if (!found) return;
  gMarker = {};
  if (!proc.Step(430, [&] {
        std::string scheme;
        gMarker.ErrMarkerFound = mFunctions::GetKEYDeclare(m, b, scheme);
      }))
    return;
  const bool markerAbove = gMarker.ErrMarkerFound;
  const int32_t k = s + c - b;
  std::string text;
  if (k > 0 && !proc.Step(440, [&] { text = m->Lines(b, k); })) return;
  const std::optional<fmt::Result> r = k > 0 ? FormatBlock(text) : std::nullopt;
  const bool formatted = r && r->outcome != fmt::Result::kTooLong;
  if (r && r->outcome == fmt::Result::kFormatted) {
    // The header's blank lines count against those standing right above it, the End line's
    // against those right below the block: only the missing ones are added, so a second run
    // adds none.
    std::string_view f = r->text;
    int32_t before = 0, after = 0;
    while (f.substr(0, 2) == "\r\n") {
      f.remove_prefix(2);
      ++before;
    }
    while (f.size() >= 4 && f.substr(f.size() - 4) == "\r\n\r\n") {
      f.remove_suffix(2);
      ++after;
    }
    int32_t above = 0, below = 0;
    if (!proc.Step(450, [&] {
          above = markerAbove ? 0 : BlankLinesAbove(m, b);
          below = BlankLinesFrom(m, b + k);
        }))
      return;
    std::string written;
    for (int32_t i = above; i < before; ++i)
      written += "\r\n";
    written += f;
    for (int32_t i = below; i < after; ++i)
      written += "\r\n";
    if (!WriteBack(proc, m, b, k, text, written)) return;
    // The header's blank lines that stood there already were taken off the text written.
    NoteWrapped(m, *r, b, std::min(before, above));
  }
  // A marker whose block held no End line: the header's blank lines go above the marker.
  if (gMarker.ErrMarkerFound && markerAbove && gMarker.PendingBlankLines > 0) {
    int32_t above = 0;
    if (!proc.Step(460, [&] { above = BlankLinesAbove(m, b - 1); })) return;
    if (above < gMarker.PendingBlankLines && !proc.Step(470, [&] {
          std::string lines;
          for (int32_t i = above; i < gMarker.PendingBlankLines; ++i)
            lines += "\r\n";
          m->InsertLines(b - 1, lines);
        }))
      return;
  }
  if (!formatted) return;
  int32_t b2 = 0;
  if (!proc.Step(480, [&] { b2 = m->ProcBodyLine(name, kind) + 1; })) return;
  if (!proc.Step(490, [&] { pane->SetTopLine(b2); })) return;
  proc.Step(500, [&] { pane->SetSelection(b2, 1, b2, 1); });
}

}  // namespace

void RunFormatText(const std::shared_ptr<vbide::VBComponents>& components,
                   const std::string& scope) {
  ProcGuard proc("mFormatText", "RunFormatText");
  ProgressWindowScope windowScope;
  gLeft.clear();
  gWrapped.clear();
  if (!proc.Step(10, [&] { Init_mRecord_FormatText(); })) return;
  std::string name;
  if (!proc.Step(20, [&] { name = ScopeNameOf(scope); })) return;
  ProgressBarWindow* w = nullptr;
  if (!proc.Step(30, [&] {
        if (!gProgress) gProgress = std::make_unique<ProgressBarWindow>();
        w = gProgress.get();
        w->SetCaption("Format Text");
      }))
    return;
  if (!proc.Step(40, [&] { w->PRBCount1(vbide::Need(components).Count()); })) return;
  if (!proc.Step(50, [&] { w->PRBsi1(0); })) return;
  if (!proc.Step(60, [&] {
        w->C1ElaProgressBar2.SetVisible(false);
        w->lblMessage2.SetVisible(false);
      }))
    return;
  if (!proc.Step(70, [&] {
        w->Show(forms::vbModeless);
        w->ProgressBarStop(false);  // a run starts without a Cancel
        win::DoEvents();
      }))
    return;
  switch (ScopeKindOf(scope)) {
    case ScopeKind::kProject:
      ProjectScope(proc, components, *w);
      break;
    case ScopeKind::kComponent:
      ComponentScope(proc, components, name, *w);
      break;
    case ScopeKind::kMethod:
      MethodScope(proc, components, name, *w);
      break;
  }
}

std::string ClosingReport() {
  std::string text;
  if (!gWrapped.empty()) {
    text =
        "These statements were wrapped rather than joined onto one line, which would be longer "
        "than 1023 characters:\r\n";
    for (const WrappedStatement& w : gWrapped)
      text += "\r\n" + w.component + (w.procedure.empty() ? "" : "." + w.procedure) + ", line " +
              std::to_string(w.line);
  }
  if (!gLeft.empty()) {
    if (!text.empty()) text += "\r\n\r\n";
    text += "These components were left as they were:\r\n";
    for (const std::string& what : gLeft)
      text += "\r\n" + what + ": " + kTooLongWhy;
  }
  return text;
}

}  // namespace mFormatText

// ---------------------------------------------------------------------------------------------

namespace mOptionsVBA {

int16_t GetVBEEditorTabWidth() {
  int16_t result = -1;
  LeaveQuietly([&] {
    const auto key =
        reg::Key::Open(reg::HKEY_CURRENT_USER, "Software\\Microsoft\\VBA\\6.0\\Common",
                       reg::KEY_QUERY_VALUE | reg::KEY_ENUMERATE_SUB_KEYS | reg::KEY_NOTIFY);
    if (!key) return;
    // Only a double word is a tab width: a text "4" would read as its first byte, 52.
    if (const auto v = key->GetDword("TabWidth")) result = static_cast<int16_t>(*v & 0xFF);
  });
  return result;
}

}  // namespace mOptionsVBA
}  // namespace zazav
