// The Property Builder's OK and the code update after a control rename, against a plain scan
// of the module they write into (line_scan.h).
//
// PropertyOk20000: the property text is generated and written after the declarations of a
// 20,000-line module, with the caret placed, as OK does; the lines are taken out again between
// rounds, untimed. Goal: at most 2 times the line scan of the module, so that no step rescans it.
//
// RenameCode5000: RunUpdateCodeName on a form module of 5,000 lines with 300 event procedures
// of 50 controls, the renamed control owning six of them, in a project of 300 other components
// whose names its code uses as qualifiers; the procedure table and the write-back included.
// Rounds rename Ctl7 to cmdSeven and back, so each one writes; before each, untimed, the control
// takes the new name on the designer, as the IDE renames it before the update. Goal: at most 12
// times LineScan5000.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "big_module.h"
#include "builders/builder_text.h"
#include "builders/control_name.h"
#include "common/components.h"
#include "line_scan.h"
#include "platform/vbide/vbide.h"
#include "runtime/error_handler.h"

namespace {

struct Fixture {
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::CodeModule> module;
  std::string text;

  Fixture() {
    zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
    zazav::gErrorHandler->Init(2, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    text = BigModuleText();
    vbe = vbide::VBE::Create();
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    vbe->SetActiveVBProject(project);
    auto c = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
    c->SetName("Big");
    module = c->CodeModule();
    module->InsertLines(1, text);
  }
};

Fixture& Big() {
  static Fixture f;
  return f;
}

void BM_LineScan20000(benchmark::State& state) {
  const std::string& text = Big().text;
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(text));
}
BENCHMARK(BM_LineScan20000)->Unit(benchmark::kMicrosecond);

void BM_PropertyOk20000(benchmark::State& state) {
  Fixture& f = Big();
  zazav::builders::PropertyInput in;
  in.name = "Visible";
  in.type = "Boolean";
  in.memberVariable = "bVisible";
  in.argument = "b";
  in.head.date = "12/14/2026 3:09:26 PM";
  in.head.author = "ann";
  const int32_t at = f.module->CountOfDeclarationLines() + 1;
  const int32_t lines = f.module->CountOfLines();
  for (auto _ : state) {
    const std::string text = zazav::builders::PropertyText(in).Whole();
    zazav::mGlobals::InsertTextActiveVbComponent(f.vbe, "Big", text, 2, "", 1, 8);
    state.PauseTiming();
    if (f.module->CountOfLines() != lines + 22 ||
        f.module->Lines(at, 1) != "Private bVisible As Boolean")
      state.SkipWithError("the property was not written after the declarations");
    f.module->DeleteLines(at, 22);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PropertyOk20000)->Unit(benchmark::kMicrosecond);

struct FormFixture {
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::CodeModule> module;
  std::shared_ptr<vbide::VBControl> renamed;  // Ctl7
  std::string text;

  FormFixture() {
    if (!zazav::gErrorHandler) {
      zazav::gErrorHandler = std::make_shared<zazav::CErrorHandler>();
      zazav::gErrorHandler->Init(2, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    }
    static const char* const kEvents[] = {"_Click",     "_Change",  "_GotFocus",
                                          "_LostFocus", "_KeyDown", "_Validate"};
    text = "Option Explicit\r\nPrivate mCount As Long\r\n";
    for (int p = 0; p < 300; ++p) {
      const std::string control = "Ctl" + std::to_string(p % 50);
      const std::string other = "Ctl" + std::to_string((p * 7 + 3) % 50);
      text += "\r\nPrivate Sub " + control + kEvents[p / 50] + "()\r\n";
      text += "    ' keeps " + control + " and " + other + " in step\r\n";
      text += "    If Me." + control + ".Enabled Then " + other + ".Tag = \"" + control + "\"\r\n";
      text += "    Set c = Me." + other + "\r\n";
      text += "    mod" + std::to_string(p) + "." + control + ".Tag = " + other + ".Tag\r\n";
      text += "    mCount = mCount + Len(" + control + "(0).Caption)\r\n";
      // 2 + 300 * 8 lines besides these, 2,598 of them to reach 5,000.
      const int fillers = p < 198 ? 9 : 8;
      for (int l = 0; l < fillers; ++l)
        text += "    x = x + " + std::to_string(l) + " * mCount\r\n";
      text += "End Sub\r\n";
    }
    text.resize(text.size() - 2);
    vbe = vbide::VBE::Create();
    auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
    vbe->SetActiveVBProject(project);
    for (int i = 0; i < 300; ++i)
      project->VBComponents()->Add(vbide::vbext_ct_StdModule)->SetName("mod" + std::to_string(i));
    auto c = project->VBComponents()->Add(vbide::vbext_ct_VBForm);
    c->SetName("frmBig");
    module = c->CodeModule();
    if (module->CountOfLines()) module->DeleteLines(1, module->CountOfLines());
    module->InsertLines(1, text);
    for (int i = 0; i < 50; ++i) {
      auto control = c->Designer()->VBControls()->Add("VB.TextBox");
      control->Rename("Ctl" + std::to_string(i));
      if (i == 7) renamed = control;
    }
  }
};

FormFixture& Form5000() {
  static FormFixture f;
  return f;
}

void BM_LineScan5000(benchmark::State& state) {
  const std::string& text = Form5000().text;
  if (Form5000().module->CountOfLines() != 5000) state.SkipWithError("not 5,000 lines");
  for (auto _ : state)
    benchmark::DoNotOptimize(LineScanOf(text));
}
BENCHMARK(BM_LineScan5000)->Unit(benchmark::kMicrosecond);

void BM_RenameCode5000(benchmark::State& state) {
  FormFixture& f = Form5000();
  bool there = false;
  for (auto _ : state) {
    const char* from = there ? "cmdSeven" : "Ctl7";
    const char* to = there ? "Ctl7" : "cmdSeven";
    state.PauseTiming();
    f.renamed->Rename(to);
    state.ResumeTiming();
    zazav::mControlName::RunUpdateCodeName(f.module, from, to);
    there = !there;
  }
  const int32_t n = f.module->CountOfLines();
  const std::string now = f.module->Lines(1, n);
  if (n != 5000 ||
      now.find(there ? "Sub cmdSeven_Validate()" : "Sub Ctl7_Validate()") == std::string::npos)
    state.SkipWithError("the rename was not written");
}
BENCHMARK(BM_RenameCode5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
