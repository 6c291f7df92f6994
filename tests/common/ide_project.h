#pragma once

// Projects on the IDE stand-in for the tests of the engines that run over them: a project file
// written and opened, a module's text, the caret, a scope entry. Header-only, so that the
// formatter's and the error-handler's tests share it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/scope_list.h"
#include "platform/vbide/vbide.h"
#include "test_support.h"

namespace zazav::test {

// Writes `name`.vbp into the folder with the given lines and the project's name, then opens it;
// files that fail to load fail the test.
inline std::shared_ptr<vbide::VBProject> OpenProjectFile(const std::shared_ptr<vbide::VBE>& vbe,
                                                         const std::filesystem::path& folder,
                                                         const std::string& name,
                                                         const std::string& lines) {
  WriteFileBytes(folder / (name + ".vbp"), lines + "Name=\"" + name + "\"\r\n");
  auto p = vbe->OpenProject(folder / (name + ".vbp"));
  for (const auto& e : p->LoadErrors())
    ADD_FAILURE() << e;
  return p;
}

// A whole module's text.
inline std::string ModuleText(const std::shared_ptr<vbide::VBProject>& p,
                              const std::string& module) {
  auto m = p->VBComponents()->Item(module)->CodeModule();
  return m->CountOfLines() ? m->Lines(1, m->CountOfLines()) : std::string();
}

// Every module's text, by component name.
inline std::map<std::string, std::string> ModuleTexts(const std::shared_ptr<vbide::VBProject>& p) {
  std::map<std::string, std::string> out;
  for (const auto& c : *p->VBComponents())
    if (c->CodeModule()) out[c->Name()] = ModuleText(p, c->Name());
  return out;
}

// Shows the module's pane with the caret at the start of the line.
inline void PutCaret(const std::shared_ptr<vbide::VBProject>& p, const std::string& module,
                     int32_t line) {
  auto pane = p->VBComponents()->Item(module)->CodeModule()->CodePane();
  pane->Show();
  pane->SetSelection(line, 1, line, 1);
}

// A ScopeList entry: the 17-character prefix, " [", the name and "]".
inline std::string ScopeEntry(const char* prefix, const std::string& name) {
  return std::string(prefix) + " [" + name + "]";
}

// A project whose names are as long as VB lets a name be, 40 characters: one module holding one
// procedure, opened and active, with the caret in the procedure. Returns the scope entries the
// dialogs offer for it: the method, the component, the project.
inline std::vector<std::string> OpenLongNamesProject(const std::shared_ptr<vbide::VBE>& vbe,
                                                     const std::filesystem::path& folder) {
  const std::string project = "CustomerOrdersAndInvoicesBackOfficeTools";
  const std::string module = "mCustomerOrderHistoryQuarterlyReporting1";
  const std::string proc = "SummariseCustomerOrderHistoryForQuarter1";
  for (const std::string& name : {project, module, proc})
    EXPECT_EQ(name.size(), 40u) << name;
  WriteFileBytes(folder / "m.bas", "Attribute VB_Name = \"" + module +
                                       "\"\r\nOption Explicit\r\n\r\nPublic Sub " + proc +
                                       "()\r\n    Beep\r\nEnd Sub\r\n");
  auto p = OpenProjectFile(vbe, folder, project, "Type=Exe\r\nModule=" + module + "; m.bas\r\n");
  vbe->SetActiveVBProject(p);
  PutCaret(p, module, 5);
  return {ScopeEntry(kScopeMethod, proc), ScopeEntry(kScopeComponent, module),
          ScopeEntry(kScopeProject, project)};
}

// A fixture base that offers the helpers as members.
class IdeProjectTest : public ::testing::Test {
 protected:
  static std::string Text(const std::shared_ptr<vbide::VBProject>& p, const std::string& module) {
    return ModuleText(p, module);
  }
  static std::map<std::string, std::string> Texts(const std::shared_ptr<vbide::VBProject>& p) {
    return ModuleTexts(p);
  }
  static void PutCaret(const std::shared_ptr<vbide::VBProject>& p, const std::string& module,
                       int32_t line) {
    zazav::test::PutCaret(p, module, line);
  }
  static std::string Scope(const char* prefix, const std::string& name) {
    return ScopeEntry(prefix, name);
  }
};

}  // namespace zazav::test
