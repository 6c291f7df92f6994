// The error-handler engine against a plain scan of the same code (line_scan.h).
//
// InsertRemove20000: every procedure of a generated 20,000-line module gets the "Standard"
// scheme (numbered, label, header and footer) and has it taken out again; goal at most 4 times
// the line scan of the module.
// ProjectInsert100x2000: the insertion's project run through the IDE stand-in over 100 modules
// of 2,000 lines, as the Insert dialog starts it; goal at most 8 times the line scan of the same
// code. It would catch a procedure index rebuilt after every edit.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "common/connection_mdb.h"
#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "errhandler/handler_text.h"
#include "errhandler/scheme_cache.h"
#include "host_heap.h"
#include "line_scan.h"
#include "platform/vb/person.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "runtime/error_handler.h"
#include "vb_code_gen.h"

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

PreparedScheme Standard() {
  PreparedScheme s;
  s.record.NameError = "Standard";
  s.record.InsertLine = true;
  s.record.BaseNumber = 10;
  s.record.Step = 10;
  s.record.ChangeError = true;
  s.record.LabelNameError = "ErrHandler";
  s.header = "On Error GoTo ErrHandler";
  s.footer =
      "ExitProc:\r\n"
      "    Exit {MemberType}\r\n"
      "\r\n"
      "ErrHandler:\r\n"
      "    MsgBox \"Error \" & Err.Number & \" (\" & Err.Description & \")\" & vbCrLf & _\r\n"
      "        \"in {ComponentName}.{MemberName} at line \" & Erl, vbExclamation, "
      "\"{ProjectName}\"\r\n"
      "    Resume ExitProc";
  return s;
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

// ---- the project run ----

// The add-in's services as a run needs them: the error service, a person who answers the
// closing report, the manual clock, and the personal database (a private copy of the built one).
struct RunServices {
  bench::PrivateFolder folder{"zazav-errhandler-bench"};
  std::shared_ptr<vb::ScriptedPerson> person = std::make_shared<vb::ScriptedPerson>();
  RunServices() {
    vb::SetPerson(person);
    person->DefaultMsgBoxAnswer(vb::vbOK);
    win::SetTimerService(std::make_shared<win::ManualTimerService>());
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(1, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    const std::filesystem::path db = folder.path / "Personal.MDB";
    std::filesystem::copy_file(ZAZAV_PERSONAL_MDB, db);
    zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
    auto item = std::make_shared<zazav::cConnectionMDB>();
    item->NameConnect(zazav::cConnectionMDB::kPersonal);
    item->FileName(db.string());
    if (!item->OpenConnection()) std::abort();
    zazav::gConnectionMDBs->Add(item, zazav::cConnectionMDB::kPersonal);
  }
};

// One set of services for every benchmark of the run.
void NeedRunServices() {
  static RunServices services;
}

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
  NeedRunServices();
  ProjectFixture& f = Project100x2000();
  namespace eh = zazav::mInsertErrorHandlerCode;
  for (auto _ : state) {
    state.PauseTiming();
    f.Restore();
    eh::CurrentProjectName("Bench");
    eh::DefaultSchemeModule("Standard");
    state.ResumeTiming();
    eh::RunInsertErrorHandlerCode(f.project->VBComponents(),
                                  std::string(zazav::kScopeProject) + " [Bench]", "");
  }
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

BENCHMARK_MAIN_ON_HOST_HEAP();
