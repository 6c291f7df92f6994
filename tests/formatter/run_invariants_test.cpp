// The invariants at the level of the run, on the IDE stand-in: every fixture module and
// generated modules (two with lone CRs among their lines) in one project, formatted by project,
// component and method runs. A second run of a scope leaves every module byte-identical; the code
// read as VB reads it never changes; dates stay whole; no statement gets more than 24
// continuations. (The scopes need not agree with one another: a method is a block of its own, so
// a line over 1023 characters elsewhere in its module does not keep it as it is.)

#include <gtest/gtest.h>

#include "common/scope_list.h"
#include "format_fixture.h"
#include "formatter/format_text.h"
#include "platform/vbide/code_text.h"
#include "run_fixture.h"

namespace {

using fmttest::RunTest;
namespace mFormatText = zazav::mFormatText;

std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(zazav::test::SourceDir() / "tests" /
                                                               "codetext" / "format_fixtures")) {
    const auto ext = entry.path().extension().string();
    if (ext != ".bas" && ext != ".cls") continue;
    // The fixture files have CR LF already; the project writer adds CR to LF.
    files[entry.path().filename().string()] = fmttest::Lf(zazav::test::ReadFileBytes(entry.path()));
  }
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const std::string name = "mGen" + std::to_string(seed);
    files[name + ".bas"] = "Attribute VB_Name = \"" + name + "\"\nOption Explicit\n" +
                           fmttest::Lf(fmttest::GenerateModule(seed * 7919, 4)) + "\n";
  }
  // With lone CRs, each a character of its line (the writer makes "\r\n" here "\r\r\n").
  for (uint32_t seed = 7; seed <= 8; ++seed) {
    const std::string name = "mGenCr" + std::to_string(seed);
    files[name + ".bas"] =
        "Attribute VB_Name = \"" + name + "\"\nOption Explicit\n" +
        fmttest::Lf(fmttest::WithLoneCrs(fmttest::GenerateModule(seed * 7919, 4))) + "\n";
  }
  return files;
}

class RunInvariants : public RunTest {
 protected:
  // Checks invariants 2 to 4 of every module against its text before the runs.
  void Check(const std::map<std::string, std::string>& before,
             const std::map<std::string, std::string>& after) {
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, text] : before) {
      SCOPED_TRACE(name);
      const std::string& now = after.at(name);
      const fmttest::Reading a = fmttest::Read(text), b = fmttest::Read(now);
      EXPECT_EQ(fmttest::Difference(a, b), "");
      EXPECT_EQ(fmttest::DatesOnLines(now), a.dates);
      EXPECT_LE(fmttest::MostContinuations(now), zazav::fmt::kMaxContinuations);
      if (fmttest::LongestLine(text) <= zazav::fmt::kMaxLineLength) {
        EXPECT_LE(fmttest::LongestLine(now), zazav::fmt::kMaxLineLength);
      }
    }
  }

  // Answers how many procedures it formatted.
  int MethodRuns(const std::shared_ptr<vbide::VBProject>& p) {
    int runs = 0;
    for (const auto& c : *p->VBComponents()) {
      auto m = c->CodeModule();
      if (!m) continue;
      std::vector<std::pair<std::string, vbide::vbext_ProcKind>> procs;
      for (const auto& proc : m->Index().procs)
        procs.emplace_back(proc.name, proc.kind);
      for (const auto& [name, kind] : procs) {
        PutCaret(p, c->Name(), m->ProcBodyLine(name, kind));
        vbe->SetActiveVBProject(p);
        EXPECT_NE(mFormatText::GetProjectForFormated(vbe).find("[" + name + "]"),
                  std::string::npos);
        Run(p, Scope(zazav::kScopeMethod, name));
        ++runs;
      }
    }
    return runs;
  }

  // Each with its own code pane active, as when the dialog opens on it.
  void ComponentRuns(const std::shared_ptr<vbide::VBProject>& p) {
    for (const auto& c : *p->VBComponents()) {
      PutCaret(p, c->Name(), 1);
      Run(p, Scope(zazav::kScopeComponent, c->Name()));
    }
  }
};

TEST_F(RunInvariants, ASecondRunOfAnyScopeChangesNothing) {
  const auto files = Files();
  const auto combos = fmttest::AllCombinations();
  // Tab and spaces, with and without the rules, wrapping off, compacting and at 40 and 140.
  const size_t picked[] = {45, 25, 0, 56};
  int round = 0;
  for (size_t index : picked) {
    const fmttest::Combination& combo = combos[index];
    SCOPED_TRACE(combo.name);
    mFormatText::SetOptions(combo.options);

    auto p = OpenProject(files, false, "Project" + std::to_string(++round));
    const auto original = Texts(p);
    Run(p, Scope(zazav::kScopeProject, p->Name()));
    const auto once = Texts(p);
    EXPECT_NE(once, original);
    Check(original, once);
    Run(p, Scope(zazav::kScopeProject, p->Name()));
    EXPECT_EQ(Texts(p), once);
    ComponentRuns(p);
    EXPECT_EQ(Texts(p), once);

    // Component runs from the original text give what the project run gave.
    auto q = OpenProject(files, false, "Component" + std::to_string(round));
    ComponentRuns(q);
    EXPECT_EQ(Texts(q), once);

    // Method runs from the original text, then again.
    auto r = OpenProject(files, false, "Method" + std::to_string(round));
    EXPECT_GT(MethodRuns(r), 50);
    const auto methods = Texts(r);
    Check(original, methods);
    MethodRuns(r);
    EXPECT_EQ(Texts(r), methods);
  }
  EXPECT_TRUE(person->EventsOfKind("MsgBox").empty());
}

}  // namespace
