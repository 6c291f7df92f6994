#pragma once

// The code update after a control is renamed, as text: the control's event procedures take the
// new name, and the old name is replaced wherever it stands between the delimiters of a
// reference.
//
// One reading of the module's code answers what VB binds a name to, at each place it stands:
// this form's control, a member of an object declared as a form (which may be this one), another
// object's member, a procedure's own argument or local, a type, a line label, or a name that a
// declaration of the module gives (a Type's member, an enum's, a Declare's or an Event's
// argument, a constant). The rename, the uses it leaves and the names it would clash with all
// read it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zazav::mControlName {

// The module text (lines joined by CR LF) with `oldName` renamed to `newName`:
//  - every name of `eventProcedures` whose part before its last "_" is `oldName` in any letter
//    case, as VB binds a handler to its control (CmdGo_Click of cmdGo), is renamed wherever it
//    stands in code as the form's own, in any letter case, as a whole identifier: `newName` as
//    given, then its own rest as written (cmdRun_Click). In comments and strings only where it is
//    spelled as the procedure is. So a rename back writes the handler in the control's own case;
//  - then seven passes, in order, replace `oldName` between the delimiters "." ".", " " " ",
//    "." " ", " " ".", CRLF CRLF, " " CRLF and "." CRLF, each over the whole text from its start,
//    left to right without overlap (of two occurrences sharing one delimiter only the first);
//  - and the old name at the start of the text or of a line (right after CR LF) followed by "."
//    or " " is renamed as an indented one is.
// In code the passes take the old name in any letter case, as VB reads it, where the reading
// finds it as the control, to `newName` as given; so a rename back writes the control's case. In
// comments and strings they take it only as the control's name is spelled. An empty old or new
// name, or two equal names, give the text unchanged.
// Where VB binds the name otherwise it stays: a procedure's own argument or local of the name
// (Cancel of Form_QueryUnload; Me.Cancel there is still the control), a type (As Label, New
// Label, TypeOf x Is Label), a line label and the target of GoTo, GoSub and Resume, and a name
// that a Type's or an enum's member, a Declare, an Event or a Const gives.
// A member (the name, or an event procedure's, after "." or "!", blanks and a line's end continued
// by " _" between) is this form's only where the object before the dot is Me or `self` (a name
// right before the dot, or one between brackets), or, with no object there, the member is one of
// a With block of Me or `self` (With blocks read in the code, not in comments or strings). Any
// other member (rs.Delete, frmB.Text1, Forms(0).Text1, .Filename inside With c1 or outside a With
// block) is another object's: it is left, and takes no delimiter from its neighbours. `self` is
// the name the component's code calls itself by besides Me: the form's name, or UserControl,
// UserDocument or PropertyPage in those designers; empty for none.
// When either name is a word VB may read as its own (vb::IsLanguageWord: Exit, New, Close, Print,
// Seek, Error, Line, Name, Text ...), the seven passes give way: the old name is renamed only
// where UsesNaming finds it plainly as the control (Me.Exit, frmMain!Exit, [Exit], .Exit inside
// With Me, seek.Value, Text(0).Top, With Exit; not Me.Print "x", the form's method), besides the
// event procedures. Exit Sub, On Error, Line Input, rs.Close, comments and strings keep it.
std::string UpdateCodeNameText(const std::string& text, const std::string& oldName,
                               const std::string& newName,
                               const std::vector<std::string>& eventProcedures,
                               std::string_view self = {});

// What else a new control name could be taken for in a form's code: the component's own name,
// the project's and its other components'.
struct NamesAround {
  std::string component;                // the form's own name
  std::string project;                  // the project's name
  std::vector<std::string> components;  // the project's other components
};

// A name the rename would write that VB would bind to something else.
struct Clash {
  std::string name;  // the name the rename would write: the control's, or a handler's
  std::string why;   // what bears it already, a sentence's end: "is a procedure of the form"
  int32_t line = 0;  // the line (from 1) that gives it; 0 for a name from outside the code
};

// The rename of UpdateCodeNameText, checked first: every name it would write, without regard to
// letter case, against what VB would take it for in the form's code. The new control name against
// the words VB keeps for itself or gives the form (If, Me, Form, MDIForm, UserControl ...), the
// form's own name, the project's and its other components', the module's declarations (variables,
// constants, Declare, Type, Enum and its members, Event) and its procedures, and the arguments
// and locals of each procedure where the rename would write it for the control; each renamed
// handler against the module's declarations and procedures. The check is on the new name only:
// a control that VB saved under such a word (Exit, New) can be renamed away. With a clash the
// text comes back as it was, and the clashes say why.
struct CheckedRename {
  std::string text;
  std::vector<Clash> clashes;
};
CheckedRename RenameChecked(const std::string& text, const std::string& oldName,
                            const std::string& newName,
                            const std::vector<std::string>& eventProcedures, std::string_view self,
                            const NamesAround& around);

// A place where one of the names stands as a form's control in a module's code.
struct NameUse {
  int32_t line = 0;     // from 1
  size_t name = 0;      // which of the names
  std::string written;  // as its line writes it: Text1, [Text1], Me!Text1, .Text1, frmA.Text1
  // A member of an object declared as a form (Frm As Form, f As frmA, fs(0) of an array of
  // forms, a function As Form, Forms(i), Screen.ActiveForm), which may be this form or another:
  // Frm.Text1, or .Text1 inside With Frm.
  bool formObject = false;
};

// Where `names` stand as a control of form `form` in a module's text, in order, the first place on
// each line of each kind (the control, a form object's member): outside string literals, comments
// and directives, in any letter case as VB reads names, as a whole name or between brackets
// ([Text1]), a statement continued over lines read as one (a use whose object stands on the line
// before is written from its name on). `ownCode` is true in the form's own code, `form` then
// being the name it calls itself by besides Me (as `self` above). There a name stands for the
// control alone, and as a member (after "." or "!") only of Me or `form`, or, after a blank, of a
// With block of one of them; in another component's code only as a member of `form`
// (frmA.Frame1, frmA![Frame1], Forms!frmA!Frame1, and .Frame1 inside With frmA). A named argument
// (Frame1:=) is no control, nor is a name VB binds otherwise (a procedure's own argument or local,
// a type, a label, a name a declaration gives: see UpdateCodeNameText). A word VB may read as its
// own (vb::IsLanguageWord) stands for the control alone only plainly: between brackets, where a
// member follows it (seek.Value, Exit!F, Text(0).Top) and after With (Exit Sub, On Error, Print #1
// are none); neither Me nor Debug before a member, nor New after With, is ever the control. A
// member that a statement calls (Me.Print "x") is the form's method. In either, a member of an
// object that may be a form is listed too, as such (formObject): a name the component declares As
// Form, As MDIForm or As `form` (VB.Form, Proj.frmA; an argument, with Dim, Static, Private,
// Public or Global, in the procedure's scope or the module's; an array of them), a function or
// Property Get of the component declared so, one of `formObjects` (the Public variables and
// functions of the project's standard modules declared so: FormObjectNames), an element of
// Forms, and ActiveForm.
std::vector<NameUse> UsesNaming(std::string_view text, const std::vector<std::string>& names,
                                std::string_view form, bool ownCode,
                                const std::vector<std::string>& formObjects = {});

// The names a module's code declares as objects of a form (As Form, As MDIForm or As `form`):
// its module-level variables and its functions and Property Get procedures; with `publicOnly`,
// only those other components reach (Public or Global variables, procedures not Private).
std::vector<std::string> FormObjectNames(std::string_view text, std::string_view form,
                                         bool publicOnly);

// The first line (from 1) that `after`, the rename of `before`, made longer than it was and
// longer than the IDE takes (1023 characters); 0 when there is none. Lines end in CR LF, as the
// IDE gives a module's text. A rename keeps the lines, so line n of one is line n of the other.
int32_t LineMadeTooLong(std::string_view before, std::string_view after);

}  // namespace zazav::mControlName
