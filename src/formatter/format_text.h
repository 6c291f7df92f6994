#pragma once

// mFormatText: the code formatter at the IDE's edge. It keeps the formatter's state for the
// add-in's life (the ten options, the rule list, the two marker values) and runs the text core
// (format_core.h) under the add-in's guards: every member follows the call-stack convention.
// The scope captured by GetProjectForFormated lives in common/scope_list.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "codetext/format_core.h"
#include "common/scope_list.h"
#include "platform/vb/variant.h"

namespace vbide {
class VBComponents;
}

namespace zazav {
class ProgressBarWindow;
}

namespace zazav::mFormatText {

// ---- the options, written by the Code Formatter dialog before each run ----
bool TabCharacters();
void TabCharacters(bool v);
bool SpaceCharacters();
void SpaceCharacters(bool v);
int32_t SpacesPerLevel();
void SpacesPerLevel(int32_t v);
bool IndentEntire();
void IndentEntire(bool v);
bool IndentCase();
void IndentCase(bool v);
bool InsertBlank();
void InsertBlank(bool v);
bool EnableCodeLines();
void EnableCodeLines(bool v);
bool CompactWrapped();
void CompactWrapped(bool v);
int16_t WrapLength();
void WrapLength(int16_t v);
int16_t AdditionalTabs();
void AdditionalTabs(int16_t v);
// All ten at once.
const fmt::Options& Options();
void SetOptions(const fmt::Options& options);
// What the Code Formatter dialog offers when nothing is saved: tab characters (4 blanks in the
// spaces box), bodies and Case lines indented, the rules on, compacting with 90 characters and 1
// additional tab in the wrapping boxes.
fmt::Options DialogDefaults();

// ---- the marker values the steps hand each other ----
bool ErrMarkerFound();
void ErrMarkerFound(bool v);
int32_t PendingBlankLines();
void PendingBlankLines(int32_t v);

// ---- the rule list of table FormatText ----
// The rules last loaded; a list that does not exist until a load succeeds.
const fmt::RuleList& mRecord_FormatText();
// Loads the rules from the personal database. A failure is reported here, once, and the list
// keeps what it held.
void Init_mRecord_FormatText();
// True with the key's counts when its rule applies; False with 0 and 0 otherwise.
bool ReturnBeforeAfter(const std::string& key, int32_t& before, int32_t& after);

// ---- the text steps ----
// One block of procedure text formatted: every line ending in CR LF. Answers the empty text when
// the block is to be left as it is (a line over 1023 characters, or an error abandoned in any
// nested step); a block of blank lines only comes back joined and unchanged.
std::string FormatTextComponent(const std::string& text);
// The same, with what became of the block; nothing when an error ended the formatting.
std::optional<fmt::Result> FormatBlock(const std::string& text);
int32_t ProcessingCommentarary(const std::string& line);
// Null, one text, or an array of texts from 0.
vb::Variant ProcessingColon(const std::string& code);
// An array: its trimmed non-empty elements from 0, or Null; a text: trimmed, or Null when empty.
vb::Variant DeleteNullLines(const vb::Variant& value);
std::string CheckTextInKey(std::string& statement, int32_t& current, int32_t& next);
bool CheckTextLabel(std::string& piece);
std::string RunLineWrapping(const std::string& indentation, const std::string& statement);
int32_t ProcessingSpace(const std::string& text, int32_t start);

// ---- the run ----
// Formats the scope an entry of the ScopeList names over the components of the active project,
// showing a progress window with a Cancel button while it runs.
void RunFormatText(const std::shared_ptr<vbide::VBComponents>& components,
                   const std::string& scope);
// The run's progress window while a run shows one; null otherwise.
ProgressBarWindow* ProgressWindow();
// The text that lists where the last run wrapped a statement because joined onto one line it
// would be longer than 1023 characters (component, procedure and line), and the components it left
// as they were, and why (a line of their code would be longer than 1023 characters even wrapped);
// empty when there are none. A comment that long stays on its lines and is not listed.
std::string ClosingReport();

}  // namespace zazav::mFormatText

namespace zazav::mOptionsVBA {
// The IDE's tab width (HKCU\Software\Microsoft\VBA\6.0\Common, REG_DWORD "TabWidth", its low
// byte); -1 when it cannot be read or is of another type.
int16_t GetVBEEditorTabWidth();
}  // namespace zazav::mOptionsVBA
