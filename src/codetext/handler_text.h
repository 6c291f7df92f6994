#pragma once

// The text core of the error-handler engine (module mInsertErrorHandlerCode): how one
// procedure's text gets error-handling code from a scheme, and how that code is taken out again.
// Pure functions of a text and a context: no error service, settings or IDE. The runs over the
// IDE's code modules (insert_error_handler_code.h) call them.
//
// Text: lines separated by CR LF, one byte a character. A procedure's text runs from its
// declaration line to its last line.
//
// The engine keeps these promises, which its tests check over generated procedures and schemes:
//   clean(clean(x)) = clean(x)           clean: the removal with no label
//   clean moves the lines left as one: by the common indent, every line that begins with it but
//   the declaration, the End statements and line numbers after blanks; every line but those and
//   labels sets it, comments and statements whose first word ends with ":" as any other; the
//   lines after the End line take no part: they lose only the number column's blanks that an
//   insertion padded them with, so the body comes out as with nothing after its End;
//   insert(insert(x)) = insert(x)        with the clock fixed
//   remove(insert(x)) = clean(x)         the removal given the scheme's expanded label
//   no removal leaves a jump to a label that the procedure no longer defines;
//   no insertion numbers a line VB cannot number, defines a label twice, writes "Exit Function"
//   into a Sub, or writes a line longer than the 1023 characters VB holds.
// A procedure where a promise cannot be kept is left as it is, with the reason (Outcome).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codetext/markers_text.h"

namespace zazav::mInsertErrorHandlerCode {

// One row of table ErrorHandlerScheme, as the engine caches it.
struct ErrorHandlerSchemeRecord {
  std::string NameError;
  std::string Header;  // stored RTF
  std::string Footer;  // stored RTF
  bool InsertLine = false;
  int32_t BaseNumber = 0;
  int32_t Step = 0;
  bool ChangeError = false;
  std::string LabelNameError;
};

// The index that stands for "no such scheme".
inline constexpr int32_t kSchemeNotFound = 9999;

// The fence lines around the inserted blocks.
inline constexpr std::string_view kHeaderOpen = "'<errHeader>";
inline constexpr std::string_view kHeaderClose = "'</errHeader>";
inline constexpr std::string_view kFooterOpen = "'<errFooter>";
inline constexpr std::string_view kFooterClose = "'</errFooter>";

// Turns a scheme's stored RTF into the text typed in the scheme editor (the engine's
// RtfConverter).
using RtfToText = std::function<std::string(const std::string& rtf)>;
// The plain text of stored RTF by the forms layer's reader: the text typed in the scheme
// editor's box; the document's final paragraph mark adds no line.
std::string RtfToPlainText(const std::string& rtf);

// The class of a statement's first line.
enum LineClass : int32_t {
  kClassDeclaration = 0,  // no number, no spaces; the header block follows the statement
  kClassEnd = 1,          // the End line: the footer block stands before it
  kClassLabel = 2,        // a label (or a line number the cleaning keeps): left as it is
  kClassUnnumbered = 4,   // padded to the width of the numbers
  kClassNumbered = 5,     // gets the current line number
};

// The classifier. `afterSelectCase` is set by a Select Case line and cleared by the next Case
// line (the first Case of a Select takes no number); the caller starts it clear for every
// procedure.
int32_t ReturnTypeProcessing(std::string_view line, bool& afterSelectCase);

// "Sub", "Function", "Property" or "": the keyword after the modifiers (Public, Private, Friend,
// Static) of the declaration statement at the head of `text`, continued lines joined.
std::string GetMemberType(std::string_view text);

// A line that a label opens, read as the formatter reads it (fmt::LineLabel: a first statement
// of one word that is none of its reserved words, before a colon that separates statements), or
// a line number that the cleaning keeps (one preceded by blanks, or not followed by a space). A
// comment or a statement whose first word ends with ":" is none.
bool IsLabelLine(std::string_view line);

// One line of the cleaning: a line number at its very start, followed by a space, becomes
// spaces (the line keeps its length). When `counts` (the line takes part in moving the body
// left), the common indent is lowered to the line's leading spaces after that change.
std::string ModifyWorkString(std::string_view line, int32_t& commonIndent, bool counts);

// The non-blank lines (blank: spaces and tabs only), each `movable` one moved left by the common
// indent when it begins with that many spaces; no result when no line is left.
std::optional<std::vector<std::string>> DeleteNullLinesAndMoveText(
    const std::vector<std::string>& lines, int32_t commonIndent, const std::vector<bool>& movable);

// Why a procedure was left as it was.
enum class Unchanged : int32_t {
  kNo = 0,
  kLineNumberJump,      // jumps to a line number of its own: the numbers cannot change
  kLabelTaken,          // already defines or uses the label that the scheme would write
  kJumpToRemovedLabel,  // jumps to a label that only the removed code defines
  kNoPlaceForBlocks,    // its declaration or End line shares a line with other statements
  kBadLabel,            // the scheme's label, placeholders expanded, is no name VB accepts
  kNumberBeforeLabel,   // a line number of its own keeps a name before ":" from being a label
  kLineTooLong,         // a line it would be written with is longer than the IDE holds
  kDeclaredInBranches,  // declared in two branches of an #If that the IDE gives as one range
};
struct Outcome {
  Unchanged reason = Unchanged::kNo;
  // The label or line number concerned; for a line too long, the procedure's line (1 for the
  // declaration), or "" for a line of the scheme's blocks.
  std::string label;
};
// The words of the closing report.
std::string DescribeOutcome(const Outcome& outcome);

// The removal: the text without the fenced header and footer blocks, line numbers turned into
// spaces, "On Error GoTo <label>" turned back into "On Error GoTo 0" (for `label` and for every
// label that the removed blocks define and nothing else does), blank lines dropped and the body
// moved left by its common indent. No result when no non-blank line is left. A procedure that
// cannot be cleaned safely comes back unchanged, with the reason in `outcome`.
std::optional<std::string> RemoveErrorHandlerScheme(std::string_view text, std::string_view label,
                                                    Outcome* outcome = nullptr);

// A scheme made ready for a run (by PrepareScheme): its record, the plain text of its header
// and footer, and its texts split at their placeholders.
struct PreparedScheme {
  ErrorHandlerSchemeRecord record;
  std::string header;
  std::string footer;
  mFunctions::PlaceholderTemplate headerTemplate, footerTemplate, labelTemplate;
  bool usesClock = false;  // a text holds {Date} or {Time}
};
PreparedScheme PrepareScheme(const ErrorHandlerSchemeRecord& record, const RtfToText& convert);

// A header (or footer) block: the indent and the opening fence, the plain text with its
// placeholders expanded, CR LF, the indent and the closing fence and CR LF; without the fences
// when the text is empty.
std::string BuildBlock(const std::string& plain, const std::string& indent,
                       const mFunctions::PlaceholderValues& values, std::string_view openTag,
                       std::string_view closeTag);
// The header and footer blocks of a stored scheme text, converted by `convert`.
std::string ReturnHeader(const std::string& storedRtf, const std::string& indent,
                         const mFunctions::PlaceholderValues& values, const RtfToText& convert);
std::string ReturnFooter(const std::string& storedRtf, const std::string& indent,
                         const mFunctions::PlaceholderValues& values, const RtfToText& convert);

// The new text of one procedure.
struct Rewrite {
  std::optional<std::string> text;  // no result: nothing to write back
  std::string memberType;           // what CurrentMemberType becomes
  Outcome outcome;                  // set when the text came back unchanged for a reason
};
// The insertion: the cleaned procedure with "On Error GoTo 0" pointed at the scheme's label,
// line numbers, and the header and footer blocks. `scheme` null: the scheme is not in the
// cache, and the procedure comes back cleaned. `values` holds the placeholder values but the
// member type, which the rewrite takes from the declaration.
Rewrite WorkTextComponentMember(std::string_view text, const PreparedScheme* scheme,
                                const mFunctions::PlaceholderValues& values);

// The label a scheme writes for one procedure, its placeholders expanded; "" when the scheme
// does not point "On Error GoTo 0" at a label.
std::string SchemeLabel(const ErrorHandlerSchemeRecord& scheme,
                        const mFunctions::PlaceholderValues& values);

}  // namespace zazav::mInsertErrorHandlerCode
