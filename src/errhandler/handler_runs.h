#pragma once

// The error-handler engine's runs over the IDE's code (module mInsertErrorHandlerCode): the
// scope runs that the Insert and Remove dialogs start (the procedure at the caret, the active
// component, the whole active project), and the module and procedure runs they are made of.
// The dialogs set the engine state (engine_state.h), hide themselves and call
// RunInsertErrorHandlerCode or RunRemoveErrorHandlerCode with the active project's components
// and the scope entry the user chose (an entry of the ScopeList, common/scope_list.h).
//
// Which scheme a procedure gets: in a project run its marker (the line "'errMarker: <scheme>"
// above its declaration), else the component's marker (line 1), else the default of the
// component's kind; in a component run its marker, else the run's scheme; in a method run the
// run's scheme. "Skip" (exactly so) leaves a procedure or component untouched. Each procedure is
// written back with one InsertLines and one DeleteLines, only when its text changed. A procedure
// written whole in more than one branch of an #If is handled in each copy, as a procedure of its
// own (its own marker, numbers and blocks); the closing report names a copy it leaves as
// "Name (copy 2 of 3)".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codetext/handler_text.h"

namespace vbide {
class CodeModule;
class VBComponents;
}  // namespace vbide

namespace zazav {
class ProgressBarWindow;
}

namespace zazav::mInsertErrorHandlerCode {

// How a module or procedure run was started.
enum RunMode : int32_t {
  kProjectRun = 0,    // the insertion over a whole project
  kComponentRun = 1,  // the insertion over one component; every removal over modules
  kMethodRun = 2,     // the insertion or removal of the procedure at the caret
};

// The whole run over the scope an entry names ("Current Project  ", "Current Component" or
// any other text for the method scope, then " [", a name and "]"). sSchemeName is the scheme
// of a component or method run (the defaults decide a project run).
void RunInsertErrorHandlerCode(const std::shared_ptr<vbide::VBComponents>& components,
                               const std::string& scope, const std::string& sSchemeName);
void RunRemoveErrorHandlerCode(const std::shared_ptr<vbide::VBComponents>& components,
                               const std::string& scope);

// One module: every procedure in the order of the procedure table (a property's accessors in
// the order Set, Let, Get), then the component marker (insertion only). The progress window's
// Cancel is read after each row (insertion only).
void RunComponentModule(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                        const std::string& sSchemeName, int32_t nRunMode);
void RunRemoveComponentModule(const std::shared_ptr<vbide::CodeModule>& pCodeModule);

// One procedure: sProcName of the kind CurrentProcKind, every copy of it.
void RunMemberProcedure(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                        const std::string& sProcName, const std::string& sSchemeName,
                        int32_t nRunMode);
void RunRemoveMemberProcedure(const std::shared_ptr<vbide::CodeModule>& pCodeModule,
                              const std::string& sProcName, const std::string& sSchemeName,
                              int32_t nRunMode);

// The run's progress window while a run shows one; null otherwise.
ProgressBarWindow* ProgressWindow();

// A procedure a run left as it was, and why.
struct LeftAsItWas {
  std::string component;
  std::string procedure;
  Outcome outcome;
  // Where the procedure stands, for the line its outcome names: found again once the run has
  // ended, as other procedures' code may have moved it.
  std::weak_ptr<vbide::CodeModule> module = {};
  std::string name = {};
  int32_t kind = 0;
  int32_t copy = 0;  // from 0, in module order
};
// Those of the last scope run (those of module and procedure runs since, when called alone).
const std::vector<LeftAsItWas>& LastRunLeftAsItWas();
// The text of the closing report that lists them; empty when there are none.
std::string ClosingReport(const std::vector<LeftAsItWas>& left);

}  // namespace zazav::mInsertErrorHandlerCode
