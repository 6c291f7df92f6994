#include "errhandler/handler_runs.h"

#include <cstdlib>
#include <exception>

#include "codetext/code_scan.h"
#include "common/line_numbers.h"
#include "common/markers.h"
#include "common/procedures.h"
#include "common/progress_bar_window.h"
#include "common/scope_list.h"
#include "common/system_helpers.h"
#include "errhandler/caret_lines.h"
#include "errhandler/engine_state.h"
#include "errhandler/scheme_cache.h"
#include "platform/vb/error.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/proc_guard.h"

namespace zazav::mInsertErrorHandlerCode {

namespace {

constexpr const char* kModule = "mInsertErrorHandlerCode";
constexpr const char* kSkip = "Skip";

std::unique_ptr<ProgressBarWindow> gProgress;
std::vector<LeftAsItWas> gLeft;

// The computer's and the user's name, read once a run.
struct SystemNames {
  bool read = false;
  std::string computer, user;
};
SystemNames gSystem;

ProgressBarWindow& Window() {
  if (!gProgress) gProgress = std::make_unique<ProgressBarWindow>();
  return *gProgress;
}

void Pump() {
  Window().SetFocus();
  win::DoEvents();
}

// The placeholder values of the procedure in hand.
mFunctions::PlaceholderValues Values(const PreparedScheme* scheme) {
  mFunctions::PlaceholderValues v;
  v.projectName = CurrentProjectName();
  v.componentName = CurrentComponentName();
  v.memberName = CurrentMemberName();
  if (!gSystem.read) {
    gSystem.computer = mFunctions::GetComputerName();
    gSystem.user = mFunctions::GetUserName();
    gSystem.read = true;
  }
  v.computerName = gSystem.computer;
  v.userName = gSystem.user;
  if (scheme && scheme->usesClock) mFunctions::ReadClock(v);
  return v;
}

int32_t LineCount(const std::string& text) {
  int32_t n = 1;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++n;
  return n;
}

// Puts `text` in place of `count` lines from `start`. The new text goes in first and the old
// lines after it, so a failure between the two steps leaves both, never neither; and the old
// lines go only once the new text stands (an insertion that failed and was passed over deletes
// nothing). The old lines start where the module's line count says the new text ended: the IDE
// also breaks lines at a lone LF, which the text's CR LF count would miss.
bool WriteBack(ProcGuard& proc, int32_t line, const std::shared_ptr<vbide::CodeModule>& m,
               int32_t start, int32_t count, const std::string& text) {
  bool inserted = false;
  int32_t before = -1, after = -1;
  if (!proc.Step(line, [&] {
        before = m->CountOfLines();
        m->InsertLines(start, text);
        inserted = true;
        after = m->CountOfLines();
      }))
    return false;
  if (!inserted) return false;
  const int32_t written = before >= 0 && after >= 0 ? after - before : LineCount(text);
  return proc.Step(line + 10, [&] { m->DeleteLines(start + written, count); });
}

// A procedure written whole (declaration, body and End) in more than one branch of an #If stands
// in the module once per branch, under one name and kind, and the IDE's queries by name answer
// the first copy only. Each copy is a whole procedure and any of them may be the one that
// compiles: each is handled as a procedure of its own, with its own marker, numbers and blocks.
struct Copy {
  int32_t at = 0;  // from 0, in module order
  int32_t of = 0;  // how many the module holds; 0 until counted
};

// The copies of a procedure of that name and kind, in module order.
std::vector<int> CopiesOf(const vbide::CodeModule& m, const std::string& name, int32_t kind) {
  return m.Index().FindAll(name, static_cast<vbide::vbext_ProcKind>(kind));
}

// The lines of copy `at` of a procedure; error 35, as the IDE's queries by name give it, when the
// module no longer holds that copy.
vbide::ProcIndex::Lines CopyLines(const vbide::CodeModule& m, const std::string& name, int32_t kind,
                                  int32_t at) {
  const std::vector<int> copies = CopiesOf(m, name, kind);
  if (at < 0 || static_cast<size_t>(at) >= copies.size())
    vb::Raise(vb::err::kSubOrFunctionNotDefined, "VBIDE", "Sub or Function not defined");
  return m.Index().LinesOf(static_cast<size_t>(copies[static_cast<size_t>(at)]));
}

// The copy of a procedure whose lines hold `line`; 0 (the first) when none does. A name the
// module lacks is left to the run, which reports it.
int32_t CopyAtLine(vbide::CodeModule& m, const std::string& name, int32_t kind, int32_t line) {
  if (CopiesOf(m, name, kind).size() < 2) return 0;
  return mFunctions::ProcedureAtLine(m, name, kind, line).copy;
}

// The name of a procedure in the closing report: a copy says which one it is.
std::string ReportedName(const std::string& name, const Copy& copy) {
  if (copy.of <= 1) return name;
  return name + " (copy " + std::to_string(copy.at + 1) + " of " + std::to_string(copy.of) + ")";
}

void Remember(const std::shared_ptr<vbide::CodeModule>& m, const std::string& procedure,
              const Copy& copy, const Outcome& outcome) {
  if (outcome.reason == Unchanged::kNo) return;
  std::string component;
  ResumeNext([&] { component = m->Name(); });
  gLeft.push_back({component, ReportedName(procedure, copy), outcome, m, procedure,
                   CurrentProcKind(), copy.at});
}

std::string Marker(const std::string& scheme) {
  return mFunctions::kMarkerPrefix + scheme;
}

// Where a copy of a procedure of the kind in hand stands: its declaration line and its line
// count from there on. The copies are counted with the first when their number is not known.
bool Locate(ProcGuard& proc, const std::shared_ptr<vbide::CodeModule>& m, const std::string& name,
            Copy& copy, int32_t& body, int32_t& lines) {
  body = lines = 0;
  return proc.Step(10, [&] {
    const auto kind = static_cast<vbide::vbext_ProcKind>(CurrentProcKind());
    vbide::CodeModule& cm = vbide::Need(m);
    if (copy.at > 0) {
      const vbide::ProcIndex::Lines l = CopyLines(cm, name, kind, copy.at);
      body = l.body;
      lines = l.start + l.count - l.body;
      return;
    }
    body = cm.ProcBodyLine(name, kind);
    const int32_t count = cm.ProcCountLines(name, kind);
    const int32_t start = cm.ProcStartLine(name, kind);
    lines = start + count - body;
    if (copy.of == 0) copy.of = static_cast<int32_t>(CopiesOf(cm, name, kind).size());
  }) && body > 0;  // a failure passed over leaves nothing to work on
}

// Runs `one(copy)` over every copy of a procedure; `copies` 0 counts them with the first.
template <class One>
void ForEachCopy(int32_t copies, One&& one) {
  Copy copy{0, copies};
  do {
    one(copy);
  } while (++copy.at < copy.of);
}

// The default scheme of a component's kind in a project run.
std::string DefaultSchemeOf(int32_t kind, const std::string& sSchemeName) {
  switch (kind) {
    case vbide::vbext_ct_StdModule:
      return DefaultSchemeModule();
    case vbide::vbext_ct_ClassModule:
      return DefaultSchemeClass();
    case vbide::vbext_ct_VBForm:
    case vbide::vbext_ct_VBMDIForm:  // an MDI form is a form
      return DefaultSchemeForm();
    case vbide::vbext_ct_DocObject:
      return DefaultSchemeDocument();
    case vbide::vbext_ct_ActiveXDesigner:
    case vbide::vbext_ct_PropPage:     // property pages and user controls are the ActiveX
    case vbide::vbext_ct_UserControl:  // parts of a project
      return DefaultSchemeActiveX();
    default:
      return sSchemeName;
  }
}

// The kinds of the procedure table's pairs, in the order the runs take them.
struct KindColumn {
  int32_t column;
  int32_t kind;
};
constexpr KindColumn kKinds[] = {{mFunctions::kColSetLine, vbide::vbext_pk_Set},
                                 {mFunctions::kColLetLine, vbide::vbext_pk_Let},
                                 {mFunctions::kColGetLine, vbide::vbext_pk_Get},
                                 {mFunctions::kColProcLine, vbide::vbext_pk_Proc},
                                 {mFunctions::kColEventLine, vbide::vbext_pk_Proc}};

// How many copies (see Copy) the procedures of a module's table have, by row and kind column
// (kKinds); empty when each has one, as the table then names every procedure of the module.
std::vector<int32_t> CountCopies(const vbide::CodeModule& m, const vb::Array& t) {
  const int32_t rows = t.UBound(1);
  size_t named = 0;
  for (int32_t row = 1; row <= rows; ++row)
    for (const KindColumn& k : kKinds)
      named += !t(row, k.column).IsEmpty();
  if (m.Index().Size() <= named) return {};
  std::vector<int32_t> copies;
  for (int32_t row = 1; row <= rows; ++row) {
    const std::string name = vb::TextOf(t(row, mFunctions::kColName));
    for (const KindColumn& k : kKinds)
      copies.push_back(
          t(row, k.column).IsEmpty() ? 0 : static_cast<int32_t>(CopiesOf(m, name, k.kind).size()));
  }
  return copies;
}

// Walks the procedure table of a module: progress, then `each(name, copies)` for every kind of
// every row; `stop` after a row ends the walk. False when the module has no procedures.
template <class Each, class Stop>
bool ForEachProcedure(ProcGuard& proc, const std::shared_ptr<vbide::CodeModule>& m, Each&& each,
                      Stop&& stop) {
  vb::Variant table;
  if (!proc.Step(10, [&] { table = mFunctions::AllNameProcedures(m, ""); })) return false;
  if (!table.IsArray()) return false;
  const vb::Array& t = table.GetArray();
  const int32_t rows = t.UBound(1);
  // Counted before any procedure is written back: the index as the table was read.
  std::vector<int32_t> copies;
  if (!proc.Step(15, [&] { copies = CountCopies(vbide::Need(m), t); })) return false;
  if (!proc.Step(20, [&] {
        Window().PRBCount2(rows);
        Pump();
      }))
    return false;
  for (int32_t row = 1; row <= rows; ++row) {
    const std::string name = vb::TextOf(t(row, mFunctions::kColName));
    if (!proc.Step(30, [&] {
          Window().Message2(name);
          Window().PRBsi2(row);
          Pump();
        }))
      return false;
    for (size_t c = 0; c < std::size(kKinds); ++c) {
      const KindColumn& k = kKinds[c];
      if (t(row, k.column).IsEmpty()) continue;
      CurrentProcKind(k.kind);
      each(name, copies.empty() ? 1 : copies[static_cast<size_t>(row - 1) * std::size(kKinds) + c]);
    }
    if (stop()) return false;
  }
  return true;
}

// Hides and drops the progress window, gives the lent converter back and shows the closing
// report on every way out of a scope run.
class ScopeRun {
 public:
  explicit ScopeRun(bool insertion) : insertion_(insertion), uncaught_(std::uncaught_exceptions()) {
    gLeft.clear();
    gSystem = SystemNames{};
  }
  ScopeRun(const ScopeRun&) = delete;
  ScopeRun& operator=(const ScopeRun&) = delete;
  ~ScopeRun() {
    if (gProgress) ResumeNext([&] { gProgress->Hide(); });
    gProgress.reset();
    if (insertion_) RtfConverter(nullptr);
    if (std::uncaught_exceptions() > uncaught_) return;
    const std::string report = ClosingReport(gLeft);
    if (!report.empty())
      ResumeNext([&] { vb::person().MsgBox(report, vb::vbInformation, "ZazavUV6"); });
  }

 private:
  bool insertion_;
  int uncaught_;
};

// The progress window of a scope run: fresh, captioned, both bars at 0, shown.
bool OpenWindow(ProcGuard& proc, const std::shared_ptr<vbide::VBComponents>& components,
                const char* caption) {
  return proc.Step(30, [&] {
    gProgress = std::make_unique<ProgressBarWindow>();
    ProgressBarWindow& w = *gProgress;
    w.SetCaption(caption);
    w.PRBCount1(vbide::Need(components).Count());
    w.PRBsi1(0);
    w.PRBsi2(0);
    w.Show(forms::vbModeless);
    win::DoEvents();
  });
}

// The component scope: every component of that name. Answers the lines to put the caret on,
// or 0 when the run was cancelled or found nothing.
template <class RunModule>
int32_t ComponentScope(ProcGuard& proc, const std::shared_ptr<vbide::VBComponents>& components,
                       const std::string& name, RunModule&& runModule) {
  int32_t caret = 0;
  int32_t count = 0;
  if (!proc.Step(100, [&] { count = components->Count(); })) return 0;
  for (int32_t i = 1; i <= count; ++i) {
    std::shared_ptr<vbide::VBComponent> c;
    if (!proc.Step(110, [&] { c = components->Item(i); })) return 0;
    if (!c || !vb::SameText(c->Name(), name)) continue;
    if (!proc.Step(120, [&] {
          Window().Message1(c->Name());
          Window().Message2("");
          Window().PRBCount1(1);
          Pump();
        }))
      return 0;
    CurrentComponentName(c->Name());
    std::shared_ptr<vbide::CodeModule> m;
    int32_t declarations = 0;
    if (!proc.Step(130, [&] {
          m = c->CodeModule();
          if (m) declarations = m->CountOfDeclarationLines();
        }))
      return 0;
    if (m) runModule(*c, m);
    if (Window().ProgressBarStop()) return 0;
    caret = declarations > 0 ? declarations : 1;
  }
  // The entry can be typed: one that names no component is reported, and nothing is changed.
  if (caret == 0)
    proc.Step(140, [&] {
      vb::Raise(vb::err::kSubscriptOutOfRange, "ZazavUV6",
                "No component of the project is named \"" + name + "\"");
    });
  return caret;
}

// Scrolls the active code pane to `line` and puts the caret at its start, when the pane has
// that line.
void PlaceCaret(ProcGuard& proc, const std::shared_ptr<vbide::VBComponents>& components,
                int32_t line, int32_t stepLine) {
  std::shared_ptr<vbide::CodePane> pane;
  int32_t lines = 0;
  if (!proc.Step(stepLine, [&] {
        auto vbe = components->VBE();
        pane = vbe ? vbe->ActiveCodePane() : nullptr;
        auto m = pane ? pane->CodeModule() : nullptr;
        lines = m ? m->CountOfLines() : 0;
      }))
    return;
  if (!pane || line < 1 || line > lines) return;
  if (!proc.Step(stepLine + 10, [&] { pane->SetTopLine(line); })) return;
  proc.Step(stepLine + 20, [&] { pane->SetSelection(line, 1, line, 1); });
}

// The method scope: the procedure of that name at the caret of the active code pane.
template <class RunProcedure>
void MethodScope(ProcGuard& proc, const std::shared_ptr<vbide::VBComponents>& components,
                 const std::string& name, RunProcedure&& runProcedure) {
  if (!proc.Step(300, [&] {
        Window().Message1("");
        Window().Message2("");
        Window().PRBCount1(1);
        Pump();
      }))
    return;
  std::shared_ptr<vbide::CodePane> pane;
  std::shared_ptr<vbide::CodeModule> m;
  int32_t line = 0, column = 0, endLine = 0, endColumn = 0;
  if (!proc.Step(310, [&] {
        auto vbe = vbide::Need(components).VBE();
        pane = vbe ? vbe->ActiveCodePane() : nullptr;
        if (!pane) return;
        pane->GetSelection(line, column, endLine, endColumn);
        m = pane->CodeModule();
      }))
    return;
  if (!name.empty() && !proc.Step(320, [&] {
        CurrentProcKind(mFunctions::ReturnTypeProcedure(m, name, line, false));
      }))
    return;
  // The run does every copy of the procedure (see Copy); the caret goes back to the one it is in.
  int32_t caretCopy = 0;
  if (m && !proc.Step(325, [&] { caretCopy = CopyAtLine(*m, name, CurrentProcKind(), line); }))
    return;
  runProcedure(m);
  if (!m) return;
  int32_t body = 0;
  if (!proc.Step(330, [&] {
        body = caretCopy > 0
                   ? CopyLines(*m, name, CurrentProcKind(), caretCopy).body
                   : m->ProcBodyLine(name, static_cast<vbide::vbext_ProcKind>(CurrentProcKind()));
      }))
    return;
  const int32_t caret = body + 1;
  if (!proc.Step(340, [&] { pane->SetTopLine(caret); })) return;
  proc.Step(350, [&] { pane->SetSelection(caret, 1, caret, 1); });
}

}  // namespace

ProgressBarWindow* ProgressWindow() {
  return gProgress.get();
}

const std::vector<LeftAsItWas>& LastRunLeftAsItWas() {
  return gLeft;
}

std::string ClosingReport(const std::vector<LeftAsItWas>& left) {
  if (left.empty()) return "";
  std::string text = "These procedures were left as they were:\r\n";
  for (const LeftAsItWas& l : left) {
    text += "\r\n" + l.component + "." + l.procedure;
    // The procedure's line that would be too long, as the module holds it now.
    const auto m = l.module.lock();
    if (m && l.outcome.reason == Unchanged::kLineTooLong && !l.outcome.label.empty()) {
      LeaveQuietly([&] {
        const int32_t line =
            CopyLines(*m, l.name, l.kind, l.copy).body + std::atoi(l.outcome.label.c_str()) - 1;
        text += ", line " + std::to_string(ShownLine(*m, line));
      });
    }
    text += ": " + DescribeOutcome(l.outcome);
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// One procedure.

namespace {

void InsertIntoCopy(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                    const std::string& sProcName, const std::string& sSchemeName, int32_t nRunMode,
                    Copy& copy) {
  ProcGuard proc(kModule, "RunMemberProcedure");
  int32_t body = 0, lines = 0;
  if (!Locate(proc, pCodeModule, sProcName, copy, body, lines)) return;
  bool hasMarker = false;
  std::string procMarker, componentMarker;
  if (!proc.Step(20, [&] { hasMarker = mFunctions::GetKEYDeclare(pCodeModule, body, procMarker); }))
    return;
  if (nRunMode == kProjectRun &&
      !proc.Step(30, [&] { componentMarker = mFunctions::GetKEYDeclareComponent(pCodeModule); }))
    return;
  CurrentMemberName(sProcName);
  std::string scheme = sSchemeName;
  if (nRunMode == kProjectRun)
    scheme =
        !procMarker.empty() ? procMarker : (!componentMarker.empty() ? componentMarker : scheme);
  else if (nRunMode == kComponentRun && !procMarker.empty())
    scheme = procMarker;
  if (scheme == kSkip) return;

  std::string text;
  if (!proc.Step(40, [&] { text = pCodeModule->Lines(body, lines); })) return;
  Rewrite rewrite;
  if (!proc.Step(50, [&] {
        const PreparedScheme* prepared = PreparedSchemeAt(ReturnIndexErrorHandlerScheme(scheme));
        rewrite = WorkTextComponentMember(text, prepared, Values(prepared));
      }))
    return;
  CurrentMemberType(rewrite.memberType);
  Remember(pCodeModule, sProcName, copy, rewrite.outcome);
  if (rewrite.text && !rewrite.text->empty() && *rewrite.text != text &&
      !WriteBack(proc, 60, pCodeModule, body, lines, *rewrite.text))
    return;

  // A method run records the scheme above the declaration. An empty name would make a bare
  // marker that no reader recognises, and a name with a control character would break the
  // code: neither is written.
  if (nRunMode != kMethodRun || sSchemeName.empty() || !IsWritableSchemeName(sSchemeName)) return;
  if (hasMarker)
    proc.Step(80, [&] { pCodeModule->ReplaceLine(body - 1, Marker(sSchemeName)); });
  else
    proc.Step(90, [&] { pCodeModule->InsertLines(body, Marker(sSchemeName)); });
}

void RemoveFromCopy(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                    const std::string& sProcName, const std::string& sSchemeName, int32_t nRunMode,
                    Copy& copy) {
  ProcGuard proc(kModule, "RunRemoveMemberProcedure");
  int32_t body = 0, lines = 0;
  if (!Locate(proc, pCodeModule, sProcName, copy, body, lines)) return;
  std::string procMarker;
  if (!proc.Step(20, [&] { mFunctions::GetKEYDeclare(pCodeModule, body, procMarker); })) return;
  CurrentMemberName(sProcName);
  const std::string scheme =
      !procMarker.empty() ? procMarker : (nRunMode == kMethodRun ? std::string() : sSchemeName);
  if (scheme == kSkip) return;

  std::string text;
  if (!proc.Step(40, [&] { text = pCodeModule->Lines(body, lines); })) return;
  std::optional<std::string> cleaned;
  Outcome outcome;
  if (!proc.Step(50, [&] {
        CurrentMemberType(GetMemberType(text));
        std::string label;
        const int32_t index = ReturnIndexErrorHandlerScheme(scheme);
        if (index != kSchemeNotFound) {
          const ErrorHandlerSchemeRecord& r =
              mRecord_ErrorHandlerScheme()[static_cast<size_t>(index)];
          mFunctions::PlaceholderValues v = Values(PreparedSchemeAt(index));
          v.memberType = CurrentMemberType();
          label = SchemeLabel(r, v);
        }
        cleaned = RemoveErrorHandlerScheme(text, label, &outcome);
      }))
    return;
  Remember(pCodeModule, sProcName, copy, outcome);
  if (cleaned && !cleaned->empty() && *cleaned != text)
    WriteBack(proc, 60, pCodeModule, body, lines, *cleaned);
}

// Every copy of a procedure; `copies` 0 counts them.
void InsertIntoCopies(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                      const std::string& sProcName, const std::string& sSchemeName,
                      int32_t nRunMode, int32_t copies) {
  ForEachCopy(copies, [&](Copy& copy) {
    InsertIntoCopy(pCodeModule, sProcName, sSchemeName, nRunMode, copy);
  });
}

void RemoveFromCopies(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                      const std::string& sProcName, const std::string& sSchemeName,
                      int32_t nRunMode, int32_t copies) {
  ForEachCopy(copies, [&](Copy& copy) {
    RemoveFromCopy(pCodeModule, sProcName, sSchemeName, nRunMode, copy);
  });
}

}  // namespace

void RunMemberProcedure(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                        const std::string& sProcName, const std::string& sSchemeName,
                        int32_t nRunMode) {
  InsertIntoCopies(pCodeModule, sProcName, sSchemeName, nRunMode, 0);
}

void RunRemoveMemberProcedure(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                              const std::string& sProcName, const std::string& sSchemeName,
                              int32_t nRunMode) {
  RemoveFromCopies(pCodeModule, sProcName, sSchemeName, nRunMode, 0);
}

// ---------------------------------------------------------------------------------------------
// One module.

void RunComponentModule(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                        const std::string& sSchemeName, int32_t nRunMode) {
  ProcGuard proc(kModule, "RunComponentModule");
  const bool completed = ForEachProcedure(
      proc, pCodeModule,
      [&](const std::string& name, int32_t copies) {
        InsertIntoCopies(pCodeModule, name, sSchemeName, nRunMode, copies);
      },
      [&] { return Window().ProgressBarStop(); });
  if (!completed || !IsWritableSchemeName(sSchemeName)) return;

  // The component marker, as line 1 stands now. Line 1 is a marker only when it begins with the
  // prefix, as the Modifiers popup reads it: a comment that mentions the prefix after code is the
  // user's line, which replacing would lose.
  bool hasMarker = false;
  if (!proc.Step(40, [&] {
        const std::string first = pCodeModule->CountOfLines() > 0 ? pCodeModule->Lines(1, 1) : "";
        hasMarker = caretlines::StartsWithMarker(first);
      }))
    return;
  if (hasMarker) {
    if (nRunMode == kComponentRun)
      proc.Step(50, [&] { pCodeModule->ReplaceLine(1, Marker(sSchemeName)); });
    return;
  }
  proc.Step(60, [&] { pCodeModule->InsertLines(1, Marker(sSchemeName)); });
}

void RunRemoveComponentModule(const std::shared_ptr<vbide::CodeModule>& pCodeModule) {
  ProcGuard proc(kModule, "RunRemoveComponentModule");
  // Line 1 read as the marker above line 2, whether or not the module has declarations. A
  // component without code has no line 1 and nothing to remove: it is passed by.
  std::string componentMarker;
  int32_t lines = 0;
  if (!proc.Step(5, [&] {
        lines = vbide::Need(pCodeModule).CountOfLines();
        if (lines > 0) mFunctions::GetKEYDeclare(pCodeModule, 2, componentMarker);
      }))
    return;
  if (lines == 0) return;
  ForEachProcedure(
      proc, pCodeModule,
      [&](const std::string& name, int32_t copies) {
        RemoveFromCopies(pCodeModule, name, componentMarker, kComponentRun, copies);
      },
      [] { return false; });
}

// ---------------------------------------------------------------------------------------------
// The scope runs.

namespace {

// The body both scope runs share: the scheme cache, the window, then the scope the entry names.
// `runModule(component, module)` does one component, `runProcedure(module)` the method.
template <class RunModule, class RunProcedure>
void RunScope(ProcGuard& proc, const std::shared_ptr<vbide::VBComponents>& components,
              const std::string& scope, const char* caption, RunModule&& runModule,
              RunProcedure&& runProcedure) {
  if (!proc.Step(10, [&] { Init_mRecord_ErrorHandlerScheme(); })) return;
  const ScopeKind kind = ScopeKindOf(scope);
  const std::string name = ScopeNameOf(scope);
  if (!OpenWindow(proc, components, caption)) return;

  if (kind == ScopeKind::kProject) {
    int32_t count = 0;
    if (!proc.Step(100, [&] { count = components->Count(); })) return;
    for (int32_t i = 1; i <= count; ++i) {
      std::shared_ptr<vbide::VBComponent> c;
      if (!proc.Step(110, [&] {
            c = components->Item(i);
            Window().Message1(c->Name());
            Window().Message2("");
            Pump();
          }))
        return;
      if (!c) continue;  // a failure passed over
      CurrentComponentName(c->Name());
      std::shared_ptr<vbide::CodeModule> m;
      if (!proc.Step(120, [&] { m = c->CodeModule(); })) return;
      if (m) runModule(*c, m);
      if (Window().ProgressBarStop()) return;
      if (!proc.Step(130, [&] {
            Window().PRBsi1(Window().PRBsi1() + 1);
            Pump();
          }))
        return;
    }
  } else if (kind == ScopeKind::kComponent) {
    const int32_t caret = ComponentScope(proc, components, name, runModule);
    if (caret > 0) PlaceCaret(proc, components, caret, 200);
  } else {
    MethodScope(proc, components, name, runProcedure);
  }
}

}  // namespace

void RunInsertErrorHandlerCode(const std::shared_ptr<vbide::VBComponents>& components,
                               const std::string& scope, const std::string& sSchemeName) {
  ProcGuard proc(kModule, "RunInsertErrorHandlerCode");
  ScopeRun run(true);
  const bool projectRun = ScopeKindOf(scope) == ScopeKind::kProject;
  RunScope(
      proc, components, scope, "Insert Error Handler Code",
      [&](const vbide::VBComponent& c, const std::shared_ptr<vbide::CodeModule>& m) {
        // In a project run each kind takes its own default; nothing carries over from the
        // component before.
        if (projectRun)
          RunComponentModule(m, DefaultSchemeOf(c.Type(), sSchemeName), kProjectRun);
        else
          RunComponentModule(m, sSchemeName, kComponentRun);
      },
      [&](const std::shared_ptr<vbide::CodeModule>& m) {
        RunMemberProcedure(m, ScopeNameOf(scope), sSchemeName, kMethodRun);
      });
}

void RunRemoveErrorHandlerCode(const std::shared_ptr<vbide::VBComponents>& components,
                               const std::string& scope) {
  ProcGuard proc(kModule, "RunRemoveErrorHandlerCode");
  ScopeRun run(false);
  RunScope(
      proc, components, scope, "Remove Error Handler Code",
      [&](const vbide::VBComponent&, const std::shared_ptr<vbide::CodeModule>& m) {
        RunRemoveComponentModule(m);
      },
      [&](const std::shared_ptr<vbide::CodeModule>& m) {
        RunRemoveMemberProcedure(m, ScopeNameOf(scope), "", kMethodRun);
      });
}

}  // namespace zazav::mInsertErrorHandlerCode
