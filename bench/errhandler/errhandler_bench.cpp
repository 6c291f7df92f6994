// The error-handler engine against a plain scan of the same code (line_scan.h).
//
// InsertRemove20000: every procedure of a generated 20,000-line module gets the "Standard"
// scheme (numbered, label, header and footer) and has it taken out again; goal at most 4 times
// the line scan of the module.
// ProjectInsert100x2000: the insertion's project run through the IDE stand-in over 100 modules
// of 2,000 lines, as the Insert dialog starts it; goal at most 8 times the line scan of the same
// code. It would catch a procedure index rebuilt after every edit.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codetext/handler_text.h"
#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "errhandler/scheme_cache.h"
#include "line_scan.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbide.h"
#include "run_services.h"
#include "vb_code_gen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace zazav::mInsertErrorHandlerCode;

struct ModuleFixture {
  std::vector<zazav::test::VbCodeGen::Proc> procedures;
  std::string module;
  int lines = 0;

  explicit ModuleFixture(int target) {
    zazav::test::VbCodeGen g(20240601);
    module = "Option Explicit\r\n";
    lines = 1;
    while (lines < target) {
      procedures.push_back(g.Procedure(false));
      const std::string& text = procedures.back().text;
      module += "\r\n" + text + "\r\n";
      lines += 2;
      for (char c : text)
        lines += c == '\n';
    }
  }
};

const ModuleFixture& Module20000() {
  static const ModuleFixture f(20000);
  return f;
}

// The "Standard" scheme as the engine prepares it for a run: its texts split at their
// placeholders, so the timed insertion writes the header, the footer and the label in full.
PreparedScheme Standard() {
  ErrorHandlerSchemeRecord r;
  r.NameError = "Standard";
  r.InsertLine = true;
  r.BaseNumber = 10;
  r.Step = 10;
  r.ChangeError = true;
  r.LabelNameError = "ErrHandler";
  r.Header = "On Error GoTo ErrHandler";
  r.Footer =
      "ExitProc:\r\n"
      "    Exit {MemberType}\r\n"
      "\r\n"
      "ErrHandler:\r\n"
      "    MsgBox \"Error \" & Err.Number & \" (\" & Err.Description & \")\" & vbCrLf & _\r\n"
      "        \"in {ComponentName}.{MemberName} at line \" & Erl, vbExclamation, "
      "\"{ProjectName}\"\r\n"
      "    Resume ExitProc";
  // The stored texts are the plain texts here.
  return PrepareScheme(r, [](const std::string& t) { return t; });
}

void BM_InsertRemove20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  const PreparedScheme scheme = Standard();
  zazav::mFunctions::PlaceholderValues values{"Project1", "Module1", "",         "",        "",
                                              "PC1",      "ann",     "1/2/2024", "10:20:30"};
  size_t changed = 0;
  for (auto _ : state) {
    for (const auto& p : f.procedures) {
      values.memberName = p.name;
      Rewrite r = WorkTextComponentMember(p.text, &scheme, values);
      auto back = RemoveErrorHandlerScheme(r.text ? *r.text : p.text, "ErrHandler");
      changed += back.has_value();
      benchmark::DoNotOptimize(back);
    }
  }
  state.counters["lines"] = f.lines;
  state.counters["procedures"] = static_cast<double>(f.procedures.size());
  benchmark::DoNotOptimize(changed);
}
BENCHMARK(BM_InsertRemove20000)->Unit(benchmark::kMicrosecond);

void BM_CleanOnly20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  for (auto _ : state)
    for (const auto& p : f.procedures)
      benchmark::DoNotOptimize(RemoveErrorHandlerScheme(p.text, ""));
}
BENCHMARK(BM_CleanOnly20000)->Unit(benchmark::kMicrosecond);

void BM_InsertOnly20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  const PreparedScheme scheme = Standard();
  zazav::mFunctions::PlaceholderValues values{"Project1", "Module1", "",         "",        "",
                                              "PC1",      "ann",     "1/2/2024", "10:20:30"};
  for (auto _ : state)
    for (const auto& p : f.procedures) {
      values.memberName = p.name;
      benchmark::DoNotOptimize(WorkTextComponentMember(p.text, &scheme, values));
    }
}
BENCHMARK(BM_InsertOnly20000)->Unit(benchmark::kMicrosecond);

// The removal alone, over the procedures as the insertion left them.
void BM_RemoveOnly20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  const PreparedScheme scheme = Standard();
  zazav::mFunctions::PlaceholderValues values{"Project1", "Module1", "",         "",        "",
                                              "PC1",      "ann",     "1/2/2024", "10:20:30"};
  std::vector<std::string> inserted;
  for (const auto& p : f.procedures) {
    values.memberName = p.name;
    Rewrite r = WorkTextComponentMember(p.text, &scheme, values);
    inserted.push_back(r.text ? *r.text : p.text);
  }
  for (auto _ : state)
    for (const std::string& text : inserted)
      benchmark::DoNotOptimize(RemoveErrorHandlerScheme(text, "ErrHandler"));
}
BENCHMARK(BM_RemoveOnly20000)->Unit(benchmark::kMicrosecond);

void BM_LineScan20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(f.module));
  state.counters["lines"] = f.lines;
}
BENCHMARK(BM_LineScan20000)->Unit(benchmark::kMicrosecond);

// Diagnostic, not a goal: the least that any insertion and removal of the module's procedures
// can cost. Each pass splits a procedure into lines and writes a new text: the insertion puts a
// number column before every line, the removal drops it again. Neither reads a word of the code,
// formats a number, drops a line or writes a block; set against BM_LineScan20000 it shows how
// much of the InsertRemove goal is left for the work itself.
template <class PerLine>
void ForEachLine(std::string_view text, PerLine&& perLine) {
  const char* const base = text.data();
  const size_t n = text.size();
  size_t start = 0, i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (; n - i >= 16; i += 16) {
    auto ends = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i)), lf)));
    for (; ends; ends &= ends - 1) {
      const size_t next = i + static_cast<size_t>(__builtin_ctz(ends)) + 1;
      perLine(start, next);
      start = next;
    }
  }
#endif
  for (; i < n; ++i)
    if (base[i] == '\n') {
      perLine(start, i + 1);
      start = i + 1;
    }
  if (start < n) perLine(start, n);
}

// Copies a line sixteen bytes at a time where the source allows it; `to` has room to spare.
void CopyLine(char* to, std::string_view text, size_t start, size_t end) {
  const size_t length = end - start;
  if (text.size() - start < length + 16) {
    std::memcpy(to, text.data() + start, length);
    return;
  }
  for (size_t k = 0; k < length; k += 16)
    std::memcpy(to + k, text.data() + start + k, 16);
}

std::string FloorInsert(std::string_view text) {
  static constexpr char kColumn[16] = {'1', '0', '0', '0', '0', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::string out(2 * text.size() + 64, ' ');
  char* o = out.data();
  ForEachLine(text, [&](size_t start, size_t end) {
    std::memcpy(o, kColumn, 16);
    o += 6;
    CopyLine(o, text, start, end);
    o += end - start;
  });
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::string FloorRemove(std::string_view text) {
  std::string out(text.size() + 64, ' ');
  char* o = out.data();
  ForEachLine(text, [&](size_t start, size_t end) {
    while (start < end && text[start] >= '0' && text[start] <= '9')
      ++start;
    start += start < end && text[start] == ' ';
    CopyLine(o, text, start, end);
    o += end - start;
  });
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

void BM_CopyFloor20000(benchmark::State& state) {
  const ModuleFixture& f = Module20000();
  for (auto _ : state)
    for (const auto& p : f.procedures)
      benchmark::DoNotOptimize(FloorRemove(FloorInsert(p.text)));
}
BENCHMARK(BM_CopyFloor20000)->Unit(benchmark::kMicrosecond);

// Diagnostic, not a goal: one digest of everything the text core gives over many generated
// procedures and schemes (insertion, insertion again, another scheme and back, removal with the
// scheme's label and with others, cleaning, the classifier and the line helpers). A change to the
// text core that keeps the digest keeps the output. The label holds the digest.
struct DigestSchemes {
  std::vector<ErrorHandlerSchemeRecord> records;
  std::vector<PreparedScheme> prepared;
};

const DigestSchemes& TheDigestSchemes() {
  static const DigestSchemes d = [] {
    DigestSchemes d;
    zazav::test::VbCodeGen g(170017);
    for (int i = 0; i < 60; ++i) {
      ErrorHandlerSchemeRecord r;
      r.NameError = "Scheme" + std::to_string(i);
      r.InsertLine = g.Chance(0.7);
      r.BaseNumber = g.Pick({0, 5, 10, 90, -5});
      r.Step = g.Pick({0, 10, -5, 10});
      r.ChangeError = g.Chance(0.6);
      r.LabelNameError = g.Pick<std::string>({"", "ErrHandler", "Err_{MemberName}",
                                              "E{MemberType}_{ComponentName}", "{ProjectName}_Fail",
                                              "Bad Label", "10"});
      const std::string label = r.LabelNameError.empty() ? "ErrHandler" : r.LabelNameError;
      const std::string mark = g.Chance(0.4) ? "\r\n" : "";
      r.Header =
          g.Pick<std::string>({"", "On Error GoTo " + label, "' {MemberName} of {ComponentName}",
                               "' {MemberName}, {Date} {Time}\r\n    On Error GoTo " + label,
                               "On Error GoTo 0\r\nRetry:"}) +
          mark;
      std::string footer = g.Pick<std::string>(
          {"", "Exit {MemberType}",
           "ExitProc:\r\n    Exit {MemberType}\r\n\r\n" + label +
               ":\r\n    MsgBox Err.Description, , \"{ProjectName}\"\r\n    Resume ExitProc",
           label + ":\r\n    Resume Next", "' end of {MemberName} by {UserName} on {ComputerName}",
           "100 Exit {MemberType}\r\n" + label + ":\r\n    Resume 100"});
      if (g.Chance(0.5) && r.ChangeError && footer.find(label + ":") == std::string::npos)
        footer = "Exit {MemberType}\r\n" + label + ":\r\n    Resume Next";
      r.Footer = footer + (g.Chance(0.4) ? "\r\n" : "");
      d.records.push_back(r);
      // The stored texts are taken as they stand.
      d.prepared.push_back(PrepareScheme(r, [](const std::string& t) { return t; }));
    }
    // The insertion benchmark's scheme.
    d.records.push_back(Standard().record);
    d.prepared.push_back(Standard());
    return d;
  }();
  return d;
}

using GenProc = zazav::test::VbCodeGen::Proc;

// A variant of a procedure, line by line: `edit` gives what stands for line k.
template <class Edit>
GenProc LineVariant(const GenProc& p, Edit&& edit) {
  GenProc v = p;
  v.text.clear();
  size_t from = 0;
  for (int k = 0;; ++k) {
    const size_t br = p.text.find("\r\n", from);
    const std::string line =
        p.text.substr(from, br == std::string::npos ? std::string::npos : br - from);
    if (k > 0) v.text += "\r\n";
    v.text += edit(k, line, br == std::string::npos);
    if (br == std::string::npos) break;
    from = br + 2;
  }
  return v;
}

const std::vector<GenProc>& DigestProcedures() {
  static const std::vector<GenProc> procedures = [] {
    zazav::test::VbCodeGen g(17171717);
    std::vector<GenProc> out;
    for (int i = 0; i < 4000; ++i) {
      out.push_back(g.Procedure(g.Chance(0.2)));
      const GenProc p = out.back();  // out grows below
      // Blank lines after continued lines and here and there: the jump scan reads them.
      if (i % 2 == 0)
        out.push_back(LineVariant(p, [](int k, const std::string& line, bool last) {
          const bool continued = line.size() >= 2 && line.compare(line.size() - 2, 2, " _") == 0;
          return line + (!last && (continued || k % 7 == 3) ? (k % 2 ? "\r\n" : "\r\n  ") : "");
        }));
      // Lines of every length around 16, 32 and 64 bytes, and longer, some with trailing
      // blanks, and jumps to a line number far into a line: the line masks read 32 or 64
      // bytes, and longer lines take the byte loops.
      if (i % 3 == 0)
        out.push_back(LineVariant(p, [i](int k, const std::string& line, bool last) {
          if (k == 0) return line;
          std::string v = line;
          const size_t width = static_cast<size_t>(12 + (k * 7 + i) % 70);
          if ((k + i) % 3 == 0 && v.size() < width) v += " '" + std::string(width - v.size(), 'x');
          if ((k + i) % 4 == 1) v += (k % 8 == 1) ? "   " : " \t ";
          if (!last && (k + i) % 5 == 2)
            v += "\r\n    y" + std::string(static_cast<size_t>((k * 11 + i) % 60), 'z') +
                 " = 1: GoTo 10";
          return v;
        }));
    }
    return out;
  }();
  return procedures;
}

// An FNV-1a digest of everything the text core answers.
struct Digest {
  uint64_t value = 14695981039346656037ull;
  void Mix(std::string_view s) {
    for (const char c : s)
      value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    value = (value ^ 0xff) * 1099511628211ull;
  }
  void MixInt(int64_t v) { Mix(std::to_string(v)); }
  void MixOptional(const std::optional<std::string>& t) {
    MixInt(t.has_value());
    if (t) Mix(*t);
  }
  void MixOutcome(const Outcome& o) {
    MixInt(static_cast<int64_t>(o.reason));
    Mix(o.label);
  }
};

// The insertions and removals of schemes s and t over one procedure; answers the text with s's
// scheme inserted.
std::string DigestRewrites(Digest& d, const GenProc& p, size_t si, size_t k,
                           const DigestSchemes& schemes) {
  const PreparedScheme& s = schemes.prepared[si];
  const PreparedScheme& t = schemes.prepared[(si * 7 + 3) % schemes.prepared.size()];
  zazav::mFunctions::PlaceholderValues values{
      "Project1", k % 13 == 0 ? "Mod{ule}1" : "Module1", p.name, "", "", "PC1", "ann", "1/2/2024",
      "10:20:30"};
  const Rewrite once = WorkTextComponentMember(p.text, &s, values);
  d.MixOptional(once.text);
  d.Mix(once.memberType);
  d.MixOutcome(once.outcome);
  const std::string inserted = once.text.value_or(p.text);
  const Rewrite twice = WorkTextComponentMember(inserted, &s, values);
  d.MixOptional(twice.text);
  d.MixOutcome(twice.outcome);
  const Rewrite other = WorkTextComponentMember(inserted, &t, values);
  d.MixOptional(other.text);
  d.MixOutcome(other.outcome);
  const Rewrite back = WorkTextComponentMember(other.text.value_or(inserted), &s, values);
  d.MixOptional(back.text);
  d.MixOutcome(back.outcome);
  const Rewrite none = WorkTextComponentMember(p.text, nullptr, values);
  d.MixOptional(none.text);
  d.MixOutcome(none.outcome);
  zazav::mFunctions::PlaceholderValues v = values;
  v.memberType = once.memberType;
  const std::string label = SchemeLabel(schemes.records[si], v);
  for (const std::string& l : {label, std::string(), std::string("ErrHandler")}) {
    for (const std::string* text : {&inserted, &p.text}) {
      Outcome why;
      d.MixOptional(RemoveErrorHandlerScheme(*text, l, &why));
      d.MixOutcome(why);
    }
  }
  return inserted;
}

// The line helpers, over the lines of the inserted text.
void DigestLines(Digest& d, const std::string& inserted) {
  bool afterSelectCase = false;
  int32_t indent = 9999;
  std::vector<std::string> lines;
  std::vector<bool> movable;
  size_t from = 0;
  for (;;) {
    const size_t br = inserted.find("\r\n", from);
    const std::string_view line = std::string_view(inserted).substr(
        from, br == std::string::npos ? std::string::npos : br - from);
    d.MixInt(ReturnTypeProcessing(line, afterSelectCase));
    d.MixInt(IsLabelLine(line));
    lines.push_back(ModifyWorkString(line, indent, lines.size() % 5 != 0));
    movable.push_back(lines.size() % 3 != 0);
    d.MixInt(indent);
    if (br == std::string::npos) break;
    from = br + 2;
  }
  if (const auto moved = DeleteNullLinesAndMoveText(lines, indent, movable))
    for (const std::string& l : *moved)
      d.Mix(l);
}

void BM_TextCoreDigest(benchmark::State& state) {
  const DigestSchemes& schemes = TheDigestSchemes();
  const std::vector<GenProc>& procedures = DigestProcedures();
  Digest d;
  for (auto _ : state) {
    d = Digest();
    size_t k = 0;
    for (const auto& p : procedures) {
      const size_t si = k++ % schemes.prepared.size();
      const std::string inserted = DigestRewrites(d, p, si, k, schemes);
      DigestLines(d, inserted);
      d.Mix(GetMemberType(p.text));
      d.Mix(GetMemberType(inserted));
    }
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(d.value));
  state.SetLabel(hex);
}
BENCHMARK(BM_TextCoreDigest)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the project run ----

struct ProjectFixture {
  std::shared_ptr<vbide::VBE> vbe = vbide::VBE::Create();
  std::shared_ptr<vbide::VBProject> project;
  std::vector<std::string> texts;
  std::string all;
  int lines = 0;

  ProjectFixture(int modules, int linesEach) {
    project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    project->SetName("Bench");
    zazav::test::VbCodeGen g(20240602);
    for (int m = 0; m < modules; ++m) {
      std::string text = "Option Explicit\r\nPrivate mCount As Long\r\n";
      int n = 2;
      while (n < linesEach) {
        const std::string p = g.Procedure(false).text;
        text += "\r\n" + p + "\r\n";
        n += 2;
        for (char c : p)
          n += c == '\n';
      }
      texts.push_back(text);
      all += text;
      lines += n;
      auto c = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
      c->CodeModule()->InsertLines(1, text);
    }
  }
  // Every module back to its generated text.
  void Restore() {
    int i = 0;
    for (const auto& c : *project->VBComponents()) {
      auto m = c->CodeModule();
      m->DeleteLines(1, m->CountOfLines());
      m->InsertLines(1, texts[static_cast<size_t>(i++)]);
      m->ProcOfLine(1);  // the IDE keeps its procedure index; built before timing
    }
  }
};

ProjectFixture& Project100x2000() {
  static ProjectFixture f(100, 2000);
  return f;
}

void BM_ProjectInsert100x2000(benchmark::State& state) {
  ProjectFixture& f = Project100x2000();
  TimeProjectInsert(state, f);
  state.counters["lines"] = f.lines;
}
BENCHMARK(BM_ProjectInsert100x2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Diagnostics of the project run, not goals. ProjectTextCore: the text core's part of the run,
// every procedure as the run reads it rewritten with the scheme the run applies, without the
// IDE; ProjectInsert minus it is the run's and the IDE's own share. ProjectWriteBack: the IDE's
// part, the same procedures looked up, read and written back with the texts the core gives.
// ProjectRestore: what the insertion benchmark does untimed between rounds, for a profile that
// counts it too.
struct ProjectRewrites {
  struct Proc {
    std::string component, name, text;
    vbide::vbext_ProcKind kind;
    std::optional<std::string> rewritten;
  };
  const PreparedScheme* scheme = nullptr;
  std::vector<std::vector<Proc>> modules;

  explicit ProjectRewrites(ProjectFixture& f) {
    NeedRunServices();
    f.Restore();
    namespace eh = zazav::mInsertErrorHandlerCode;
    eh::Init_mRecord_ErrorHandlerScheme();
    scheme = eh::PreparedSchemeAt(eh::ReturnIndexErrorHandlerScheme("Standard"));
    if (!scheme) std::abort();
    zazav::mFunctions::PlaceholderValues values = Values("");
    for (const auto& c : *f.project->VBComponents()) {
      auto m = c->CodeModule();
      auto& procs = modules.emplace_back();
      for (const auto& p : m->Index().procs) {
        const int32_t lines = p.start + p.count - p.body;
        Proc& q = procs.emplace_back(Proc{c->Name(), p.name, m->Lines(p.body, lines), p.kind, {}});
        values.componentName = q.component;
        values.memberName = q.name;
        Rewrite r = WorkTextComponentMember(q.text, scheme, values);
        if (r.text && !r.text->empty() && *r.text != q.text) q.rewritten = std::move(r.text);
      }
    }
  }
  static zazav::mFunctions::PlaceholderValues Values(const std::string& member) {
    return {"Bench", "", member, "", "", "PC1", "ann", "", ""};
  }
};

ProjectRewrites& Rewrites100x2000() {
  static ProjectRewrites r(Project100x2000());
  return r;
}

void BM_ProjectTextCore100x2000(benchmark::State& state) {
  const ProjectRewrites& r = Rewrites100x2000();
  zazav::mFunctions::PlaceholderValues values = ProjectRewrites::Values("");
  size_t procedures = 0;
  for (auto _ : state)
    for (const auto& module : r.modules)
      for (const auto& p : module) {
        values.componentName = p.component;
        values.memberName = p.name;
        benchmark::DoNotOptimize(WorkTextComponentMember(p.text, r.scheme, values));
        ++procedures;
      }
  state.counters["procedures"] = static_cast<double>(procedures) / state.iterations();
}
BENCHMARK(BM_ProjectTextCore100x2000)->Unit(benchmark::kMillisecond);

void BM_ProjectWriteBack100x2000(benchmark::State& state) {
  ProjectFixture& f = Project100x2000();
  const ProjectRewrites& r = Rewrites100x2000();
  for (auto _ : state) {
    state.PauseTiming();
    f.Restore();
    state.ResumeTiming();
    size_t i = 0;
    for (const auto& c : *f.project->VBComponents()) {
      auto m = c->CodeModule();
      for (const auto& p : r.modules[i++]) {
        const int32_t body = m->ProcBodyLine(p.name, p.kind);
        const int32_t lines =
            m->ProcStartLine(p.name, p.kind) + m->ProcCountLines(p.name, p.kind) - body;
        benchmark::DoNotOptimize(m->Lines(body, lines));
        if (!p.rewritten) continue;
        const int32_t before = m->CountOfLines();
        m->InsertLines(body, *p.rewritten);
        m->DeleteLines(body + m->CountOfLines() - before, lines);
      }
    }
  }
}
BENCHMARK(BM_ProjectWriteBack100x2000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProjectRestore100x2000(benchmark::State& state) {
  ProjectFixture& f = Project100x2000();
  for (auto _ : state)
    f.Restore();
}
BENCHMARK(BM_ProjectRestore100x2000)->Unit(benchmark::kMillisecond);

void BM_LineScanProject100x2000(benchmark::State& state) {
  const ProjectFixture& f = Project100x2000();
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(f.all));
  state.counters["lines"] = f.lines;
}
BENCHMARK(BM_LineScanProject100x2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
