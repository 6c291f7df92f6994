#pragma once

// The code update after a control is renamed, as text: the control's event procedures take the
// new name, and the old name is replaced wherever it stands between the delimiters of a
// reference.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zazav::mControlName {

// The module text (lines joined by CR LF) with `oldName` renamed to `newName`:
//  - every name of `eventProcedures` whose part before its last "_" is exactly `oldName` is
//    renamed to `newName` followed by its own rest, as a whole identifier only;
//  - then seven passes, in order, replace `oldName` between the delimiters "." ".", " " " ",
//    "." " ", " " ".", CRLF CRLF, " " CRLF and "." CRLF, each over the whole text from its start,
//    left to right without overlap (of two occurrences sharing one delimiter only the first).
// Strings and comments are not told apart from code. An empty old or new name, or two equal
// names, give the text unchanged.
// `otherComponents` are the names of the project's other components (the form's own name not
// among them): an occurrence, or an event procedure's name, right after a dot whose qualifier
// (the identifier just before the dot) is one of them, compared without letter case, belongs to
// that component and is left alone, as if it were another word. A qualifier that is the old or
// the new name is the control itself.
// When either name is a word VB reads as its own (vb::IsReservedWord: Exit, New, Close, Print
// ...), the seven passes give way: the old name, in its own spelling, is renamed only where
// LinesNaming finds it plainly as the control, `form` being the form's own name (Me.Exit,
// frmMain!Exit, [Exit], .Exit inside With Me), besides the event procedures. Exit Sub, rs.Close,
// comments and strings keep it, and no Exit.Caption is written, which VB cannot read.
std::string UpdateCodeNameText(const std::string& text, const std::string& oldName,
                               const std::string& newName,
                               const std::vector<std::string>& eventProcedures,
                               const std::vector<std::string>& otherComponents = {},
                               std::string_view form = {});

// The lines (from 1) of a module's text on which `name` still stands as a control of a form, in
// any letter case as VB reads names: outside string literals, comments and directives, as a
// whole name or between brackets ([Text1]), a statement continued over lines read as one.
// `components` are names of components (compared without letter case). The name stands for the
// form's control, with `qualified` false (the form's own code), alone and as a member (after "."
// or "!") of anything but one of `components` (frmB.Frame1 and frmB!Frame1 in frmA's code are
// frmB's control); with `qualified` true (another component's code), only as a member of one of
// them (frmA.Frame1, frmA![Frame1], and .Frame1 inside With frmA). A member after a blank (.Frame1,
// Foo !Frame1) is one of the object of the With block around it; a named argument (Frame1:=) is no
// control. A word of the language (vb::IsReservedWord) stands for the control only plainly: alone
// only between brackets (Exit Sub is none), and as a member only of the form (in its own code Me or
// `form`, the form's own name), inside a With block of it too; x.Close and Debug.Print are no
// control named Close or Print.
std::vector<int32_t> LinesNaming(std::string_view text, std::string_view name,
                                 const std::vector<std::string>& components, bool qualified,
                                 std::string_view form = {});

// The first line (from 1) that `after`, the rename of `before`, made longer than it was and
// longer than the IDE takes (1023 characters); 0 when there is none. Lines end in CR LF, as the
// IDE gives a module's text. A rename keeps the lines, so line n of one is line n of the other.
int32_t LineMadeTooLong(std::string_view before, std::string_view after);

}  // namespace zazav::mControlName
