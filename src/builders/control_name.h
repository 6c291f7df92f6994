#pragma once

// The code update after a control is renamed, on a code module: the edge of the text function
// UpdateCodeNameText, and the uses of the old name that the code still holds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codetext/control_rename.h"

namespace vbide {
class CodeModule;
class VBComponent;
}  // namespace vbide

namespace zazav::mControlName {

// Rewrites the module's code after the rename of control `oldName` to `newName`; members of
// other objects that bear the old name (frmB.Frame1, rs.Delete) keep it. A missing or empty
// module, one without procedures, or a text the rewrite leaves as it is, is not written; nor is
// the code while another control of the designer still bears the old name (the other members of
// a control array: the array's event procedures and references are theirs).
// The rename is refused, and an exclamation box says why, when it would make a line longer than
// 1023 characters, which VB refuses (the box names the component and the line), and when a name
// it would write is one VB would read as something else there (RenameChecked: a word of the
// language, the form's or another component's name, a declaration or a procedure of the form, a
// handler's new name that a procedure bears already): false then, the person being asked to
// rename the control again, and no use of the old name being one that the update left.
// Otherwise the new text goes in before the old lines go; when the old lines cannot be deleted,
// the new ones are taken out again, so the module holds its old text or its new one, never both
// and never neither. Failures go through the error service.
bool RunUpdateCodeName(const std::shared_ptr<vbide::CodeModule>& module, const std::string& oldName,
                       const std::string& newName);

// Which control of the component's designer still bears `oldName` after a rename to `newName`,
// another name: none, the other members of the renamed control's array (it and they are members
// of arrays of one class), or a control that was not renamed (an old name given by hand).
enum class OldNameOnDesigner { kNone, kArrayMembers, kControl };
OldNameOnDesigner OldNameStays(vbide::VBComponent& component, const std::string& oldName,
                               const std::string& newName);

// A line of the project's code that still names a renamed control by its old name.
struct UseLeft {
  std::string component;
  int32_t line = 0;      // as messages number a module's lines (ShownLine)
  std::string file;      // the component's file as the folder names it, or its name when unsaved
  int32_t fileLine = 0;  // the line in that file, head included (the code's line when unsaved)
  std::string written;   // the old name as the line writes it (Me!Text1, frmA.Text1, [Text1])
  std::string text;      // the line, its indentation off, as messages quote one (vbide::Excerpt)
  bool call = false;  // a call of the control's event procedure by its old name (frmA.Text1_Click)
  // On an object declared as a form (Frm As Form), which may be this form: Frm.Text1.
  bool formObject = false;
};

// The lines where control `oldName` of `form`, now `newName`, still stands as code by its old
// name: in the form's own code (as its code reads its controls: alone, and as a member of Me or
// of the form, UserControl, UserDocument or PropertyPage in those designers), and in the
// project's other components as a member of the form (frmA.Text1, frmA!Text1, .Text1 inside
// With frmA) or as a call of one of its event procedures by the old name (frmA.Text1_Click),
// when the form has that procedure under the new name only; in every component also as a member
// of an object that may be this form (Frm.Text1 of Frm As Form, fs(0).Text1 of an array of
// forms, a function As Form, gF.Text1 of a standard module's Public gF As Form, Forms(i).Text1,
// Screen.ActiveForm.Text1). Where a procedure's own argument or local bears the name, the name
// alone there is no use. Components in project order, lines in order, each line once of each
// kind (a line with both is listed as both). None for a name VB reads as the same (another
// letter case).
std::vector<UseLeft> UsesLeft(const std::shared_ptr<vbide::VBComponent>& form,
                              const std::string& oldName, const std::string& newName);

// One use as a message lists it: "Form1, line 12: Me!Text1, the control's old name, is still in
// the code: Me!Text1.Text = 1".
std::string Described(const UseLeft& use);

// After the code update the person answered Yes to: when the old name still stands as code
// naming the control, one box lists those lines (UsesLeft: the file, its line and the text, so
// that they are found in the files as zazav-batch names them), those on objects declared as
// forms apart, and says so when another control (the other members of its array) keeps the
// name. Nothing when none is left. When the old name is still a control's that was not renamed,
// the box says that nothing was changed.
void ShowUsesLeft(const std::shared_ptr<vbide::VBComponent>& form, const std::string& oldName,
                  const std::string& newName);

}  // namespace zazav::mControlName
