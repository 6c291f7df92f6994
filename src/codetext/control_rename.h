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
//  - every name of `eventProcedures` whose part before its last "_" is `oldName` in any letter
//    case, as VB binds a handler to its control (CmdGo_Click of cmdGo), is renamed wherever it
//    stands in any letter case as a whole identifier: `newName` as given, then its own rest as
//    written (cmdRun_Click). So a rename back writes the handler in the control's own case;
//  - then seven passes, in order, replace `oldName` between the delimiters "." ".", " " " ",
//    "." " ", " " ".", CRLF CRLF, " " CRLF and "." CRLF, each over the whole text from its start,
//    left to right without overlap (of two occurrences sharing one delimiter only the first);
//  - and the old name at the start of the text or of a line (right after CR LF) followed by "."
//    or " " is renamed as an indented one is.
// Strings and comments are not told apart from code. An empty old or new name, or two equal
// names, give the text unchanged.
// A member (the name, or an event procedure's, after "." or "!", blanks and a line's end continued
// by " _" between) is this form's only where the object before the dot is Me or `self` (a name
// right before the dot, or one between brackets), or, with no object there, the member is one of
// a With block of Me or `self` (With blocks read in the code, not in comments or strings). Any
// other member (rs.Delete, frmB.Text1, Forms(0).Text1, .Filename inside With c1 or outside a With
// block) is another object's: it is left, and takes no delimiter from its neighbours. `self` is
// the name the component's code calls itself by besides Me: the form's name, or UserControl,
// UserDocument or PropertyPage in those designers; empty for none.
// When either name is a word VB may read as its own (vb::IsLanguageWord: Exit, New, Close, Print,
// Seek, Error, Line, Name, Text ...), the seven passes give way: the old name, in its own
// spelling, is renamed only where UsesNaming finds it plainly as the control (Me.Exit,
// frmMain!Exit, [Exit], .Exit inside With Me, seek.Value, Text(0).Top, With Exit; not Me.Print
// "x", the form's method), besides the event procedures. Exit Sub, On Error, Line Input, rs.Close,
// comments and strings keep it.
std::string UpdateCodeNameText(const std::string& text, const std::string& oldName,
                               const std::string& newName,
                               const std::vector<std::string>& eventProcedures,
                               std::string_view self = {});

// A place where one of the names stands as a form's control in a module's code.
struct NameUse {
  int32_t line = 0;     // from 1
  size_t name = 0;      // which of the names
  std::string written;  // as its line writes it: Text1, [Text1], Me!Text1, .Text1, frmA.Text1
  // A member of an object the component declares as a form (Frm As Form, f As frmA), which may
  // be this form or another: Frm.Text1, or .Text1 inside With Frm.
  bool formObject = false;
};

// Where `names` stand as a control of form `form` in a module's text, the first place on each line
// that holds one, in order: outside string literals, comments and directives, in any letter case
// as VB reads names, as a whole name or between brackets ([Text1]), a statement continued over
// lines read as one (a use whose object stands on the line before is written from its name on).
// `ownCode` is true in the form's own code, `form` then being the name it calls itself by besides
// Me (as `self` above). There a name stands for the control alone, and as a member (after "." or
// "!") only of Me or `form`, or, after a blank, of a With block of one of them; in another
// component's code only as a member of `form` (frmA.Frame1, frmA![Frame1], Forms!frmA!Frame1, and
// .Frame1 inside With frmA). A named argument (Frame1:=) is no control. A word VB may read as its
// own (vb::IsLanguageWord) stands for the control alone only plainly: between brackets, where a
// member follows it (seek.Value, Exit!F, Text(0).Top) and after With (Exit Sub, On Error, Print #1
// are none); neither Me nor Debug before a member, nor New after With, is ever the control. A
// member that a statement calls (Me.Print "x") is the form's method. In either, a member of a
// name the component declares As Form, As MDIForm or As `form` (an argument, with Dim, Static,
// Private, Public or Global, in the procedure's scope or the module's), or of a With block of
// one, is listed too, as such (formObject): that object may be this form.
std::vector<NameUse> UsesNaming(std::string_view text, const std::vector<std::string>& names,
                                std::string_view form, bool ownCode);

// The first line (from 1) that `after`, the rename of `before`, made longer than it was and
// longer than the IDE takes (1023 characters); 0 when there is none. Lines end in CR LF, as the
// IDE gives a module's text. A rename keeps the lines, so line n of one is line n of the other.
int32_t LineMadeTooLong(std::string_view before, std::string_view after);

}  // namespace zazav::mControlName
