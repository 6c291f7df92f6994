// The engine's promises at run level, through the IDE stand-in: over the example project and
// a generated one, in each of the three scopes, an insertion then a removal leaves every
// procedure as its cleaned text, and each module differs from its cleaned self only by marker
// lines. The generated project prints its seed; ZAZAV_SEED=<n> replays one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "runs_fixture.h"
#include "vb_code_gen.h"

namespace ehtest {
namespace {

namespace eh = zazav::mInsertErrorHandlerCode;
namespace fs = std::filesystem;

class RunInvariants : public RunTest {
 protected:
  // Inserts the scheme over the project in the scope, then removes; checks the promises.
  void RoundTrip(const std::shared_ptr<vbide::VBProject>& p, zazav::ScopeKind scope,
                 const std::string& scheme) {
    std::map<std::string, std::string> expected;
    for (const auto& c : *p->VBComponents())
      if (auto m = c->CodeModule()) expected[c->Name()] = WithoutMarkers(CleanedModule(m));
    eh::DefaultSchemeForm(scheme);
    eh::DefaultSchemeModule(scheme);
    eh::DefaultSchemeClass(scheme);
    eh::DefaultSchemeDocument(scheme);
    eh::DefaultSchemeActiveX(scheme);
    const auto before = Texts(p);
    for (bool insert : {true, false}) {
      if (!insert) {
        // The insertion wrote into every module that has procedures.
        for (const auto& [name, text] : Texts(p)) {
          if (!Procedures(p->VBComponents()->Item(name)->CodeModule()).empty()) {
            EXPECT_NE(text, before.at(name)) << name;
          }
        }
      }
      if (scope == zazav::ScopeKind::kProject) {
        insert ? Insert(p, Scope(zazav::kScopeProject, p->Name()), "")
               : Remove(p, Scope(zazav::kScopeProject, p->Name()));
        continue;
      }
      for (const auto& c : *p->VBComponents()) {
        auto m = c->CodeModule();
        if (!m) continue;
        if (scope == zazav::ScopeKind::kComponent) {
          insert ? Insert(p, Scope(zazav::kScopeComponent, c->Name()), scheme)
                 : Remove(p, Scope(zazav::kScopeComponent, c->Name()));
          continue;
        }
        for (const auto& [name, kind] : Procedures(m)) {
          PutCaret(p, c->Name(), m->ProcBodyLine(name, kind));
          insert ? Insert(p, Scope(zazav::kScopeMethod, name), scheme)
                 : Remove(p, Scope(zazav::kScopeMethod, name));
        }
      }
    }
    for (const auto& c : *p->VBComponents()) {
      auto m = c->CodeModule();
      if (!m) continue;
      SCOPED_TRACE(c->Name());
      const std::string now = Text(p, c->Name());
      ASSERT_EQ(WithoutMarkers(now), expected[c->Name()]) << "now:\n" << now;
      // Every procedure equals its cleaned text.
      for (const auto& [name, kind] : Procedures(m)) {
        const int32_t body = m->ProcBodyLine(name, kind);
        const int32_t start = m->ProcStartLine(name, kind);
        const std::string text = m->Lines(body, start + m->ProcCountLines(name, kind) - body);
        EXPECT_EQ(eh::RemoveErrorHandlerScheme(text, "").value_or(text), text) << name;
      }
    }
  }
};

TEST_F(RunInvariants, TheExampleProjectInEachScope) {
  for (const auto scope :
       {zazav::ScopeKind::kProject, zazav::ScopeKind::kComponent, zazav::ScopeKind::kMethod}) {
    SCOPED_TRACE(static_cast<int>(scope));
    auto p = vbe->OpenProject(zazav::test::SourceDir() / "examples" / "Example.vbp");
    ASSERT_TRUE(p->LoadErrors().empty());
    RoundTrip(p, scope, "Standard");
    vbe->VBProjects()->Remove(p);
  }
}

TEST_F(RunInvariants, AGeneratedProjectInEachScope) {
  uint64_t seed = std::random_device{}();
  if (const char* fixed = std::getenv("ZAZAV_SEED")) seed = std::strtoull(fixed, nullptr, 10);
  std::cout << "AGeneratedProjectInEachScope: seed " << seed << "\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  int round = 0;
  for (const auto scope :
       {zazav::ScopeKind::kProject, zazav::ScopeKind::kComponent, zazav::ScopeKind::kMethod}) {
    for (const char* scheme : {"Standard", "Typed", "A"}) {
      SCOPED_TRACE(std::string(scheme) + " in scope " + std::to_string(static_cast<int>(scope)));
      zazav::test::VbCodeGen g(seed + static_cast<uint64_t>(round));
      const int procedures = scope == zazav::ScopeKind::kMethod ? 12 : 40;
      auto p = OpenProject({{"mOne.bas", g.Module(procedures)},
                            {"mTwo.bas", g.Module(procedures)},
                            {"cThree.cls", g.Module(procedures / 2)},
                            {"frmFour.frm", g.Module(procedures / 2)}},
                           "Gen" + std::to_string(++round));
      RoundTrip(p, scope, scheme);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace ehtest
