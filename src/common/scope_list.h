#pragma once

// The ScopeList: the scopes offered for a formatting run or an error-handler run, built when a
// dialog of either opens. It lives below both subsystems because the formatter builds it and
// the error-handler dialogs read the same entries.
//
// One to three entries joined by "|", in this order: "Current Method   " [name], "Current
// Component" [name], "Current Project  " [name]. Each prefix has 17 characters, then " [", the
// name and "]", so the name starts at character 20 of its entry.

#include <cstdint>
#include <memory>
#include <string>

namespace vbide {
class VBE;
}

namespace zazav {

inline constexpr char kScopeMethod[] = "Current Method   ";
inline constexpr char kScopeComponent[] = "Current Component";
inline constexpr char kScopeProject[] = "Current Project  ";
inline constexpr size_t kScopePrefixLength = 17;

enum class ScopeKind { kMethod, kComponent, kProject };

// The kind an entry names by its first 17 characters, compared exactly: the project and
// component prefixes; any other text is the method scope.
ScopeKind ScopeKindOf(const std::string& entry);
// The name of an entry: after its first "[", up to but not including its last character.
std::string ScopeNameOf(const std::string& entry);

}  // namespace zazav

// The scope captured when the list is built. The method scope of a run uses the kind captured
// when its own dialog opened (the dialogs are tool forms, one open at a time).
namespace zazav::mFormatText {

// The procedure at the caret when the list was built ("" outside every procedure).
const std::string& CurrentProcName();
void CurrentProcName(const std::string& v);
// The start line of the active code pane's selection when the list was built.
int32_t SelStartLine();
void SelStartLine(int32_t v);
// The kind (mFunctions::ProcedureKind 0 to 3) of the procedure at the caret; kept from an
// earlier call when the caret is outside every procedure.
int32_t CurrentProcKind();
void CurrentProcKind(int32_t v);

// The ScopeList for the IDE's active project and code pane; "" with no active project.
std::string GetProjectForFormated(const std::shared_ptr<vbide::VBE>& vbe);

}  // namespace zazav::mFormatText
