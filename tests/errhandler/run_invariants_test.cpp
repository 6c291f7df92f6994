// The engine's promises at run level, through the IDE stand-in: over the example project and
// a generated one, in each of the three scopes, an insertion gives every procedure its blocks
// or names it with its reason, each copy of one written whole in each branch of an #If alike,
// and each as the text core gives it without what stands after its End line (the last one of a
// module: an #End If, a comment, a line of NUL bytes); then a removal leaves every procedure as
// its cleaned text, and each module differs from its cleaned self only by marker lines. The
// generated project holds lone CRs among its lines, each a character of its line; it prints its
// seed; ZAZAV_SEED=<n> replays one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/scope_list.h"
#include "errhandler/engine_state.h"
#include "errhandler/handler_runs.h"
#include "errhandler/scheme_cache.h"
#include "platform/vbide/code_text.h"
#include "runs_fixture.h"
#include "vb_checks.h"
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
    // Each procedure, each copy, up to its End line: what stands after it (the end of an #If, a
    // line of NUL bytes) is no part of it.
    std::map<std::string, std::vector<std::string>> bare;
    for (const auto& c : *p->VBComponents()) {
      auto m = c->CodeModule();
      if (!m) continue;
      expected[c->Name()] = WithoutMarkers(CleanedModule(m));
      for (const std::string& text : ProcedureTexts(m))
        bare[c->Name()].push_back(zazav::test::UpToEndLine(text));
    }
    eh::DefaultSchemeForm(scheme);
    eh::DefaultSchemeModule(scheme);
    eh::DefaultSchemeClass(scheme);
    eh::DefaultSchemeDocument(scheme);
    eh::DefaultSchemeActiveX(scheme);
    const auto before = Texts(p);
    std::set<std::string> left;  // as the closing reports name them
    for (bool insert : {true, false}) {
      if (!insert) {
        for (const auto& [name, text] : Texts(p)) {
          auto m = p->VBComponents()->Item(name)->CodeModule();
          // The insertion wrote into every module that has procedures,
          if (!Procedures(m).empty()) {
            EXPECT_NE(text, before.at(name)) << name;
          }
          // and gave each procedure, each copy, its blocks or named it; each as the text core
          // gives it without what stands after its End line.
          const eh::PreparedScheme* prepared =
              eh::PreparedSchemeAt(eh::ReturnIndexErrorHandlerScheme(scheme));
          ASSERT_NE(prepared, nullptr);
          std::map<std::pair<std::string, int>, int> seen;
          size_t at = 0;
          for (const ProcedureRange& r : ProcedureRanges(m)) {
            const int copies = static_cast<int>(m->Index().FindAll(r.name, r.kind).size());
            const int copy = ++seen[{r.name, r.kind}];
            const std::string reported = name + "." + r.name +
                                         (copies > 1 ? " (copy " + std::to_string(copy) + " of " +
                                                           std::to_string(copies) + ")"
                                                     : "");
            const std::string procedure = m->Lines(r.body, r.last - r.body + 1);
            EXPECT_TRUE(procedure.find("'<errHeader>") != std::string::npos || left.count(reported))
                << reported << ":\n"
                << procedure;
            const std::string& original = bare[name].at(at++);
            zazav::mFunctions::PlaceholderValues v;
            v.projectName = p->Name();
            v.componentName = name;
            v.memberName = r.name;
            const auto alone = eh::WorkTextComponentMember(original, prepared, v).text;
            if (!left.count(reported)) {
              EXPECT_EQ(zazav::test::UpToEndLine(procedure), alone.value_or(original))
                  << reported << ", from:\n"
                  << original;
            }
          }
        }
      }
      const auto run = [&](const std::string& entry, const std::string& schemeName) {
        if (!insert) return Remove(p, entry);
        Insert(p, entry, schemeName);
        for (const eh::LeftAsItWas& l : eh::LastRunLeftAsItWas())
          left.insert(l.component + "." + l.procedure);
      };
      if (scope == zazav::ScopeKind::kProject) {
        run(Scope(zazav::kScopeProject, p->Name()), "");
        continue;
      }
      for (const auto& c : *p->VBComponents()) {
        auto m = c->CodeModule();
        if (!m) continue;
        if (scope == zazav::ScopeKind::kComponent) {
          run(Scope(zazav::kScopeComponent, c->Name()), scheme);
          continue;
        }
        for (const auto& [name, kind] : Procedures(m)) {
          PutCaret(p, c->Name(), m->ProcBodyLine(name, kind));
          // The dialog names the component of the code pane, where the caret stands.
          eh::CurrentComponentName(c->Name());
          run(Scope(zazav::kScopeMethod, name), scheme);
        }
      }
    }
    for (const auto& c : *p->VBComponents()) {
      auto m = c->CodeModule();
      if (!m) continue;
      SCOPED_TRACE(c->Name());
      const std::string now = Text(p, c->Name());
      ASSERT_EQ(WithoutMarkers(now), expected[c->Name()]) << "now:\n" << now;
      // Every procedure equals its cleaned text, each copy of one written in #If branches too.
      for (const std::string& text : ProcedureTexts(m))
        EXPECT_EQ(eh::RemoveErrorHandlerScheme(text, "").value_or(text), text) << text;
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
      g.WithTwins();
      g.WithLoneCrs();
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
