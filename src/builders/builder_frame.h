#pragma once

// What the four builders share: the tool-form members, the window placement and preview font,
// the module list, the header inputs and how a refused check is shown. Each builder derives
// from BuilderForm and keeps its own controls, texts and checks (builder_text.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builders/builder_text.h"
#include "common/tool_forms.h"
#include "common/warnings.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/rich_text_box.h"
#include "platform/vb/variant.h"

namespace vbide {
class VBE;
}  // namespace vbide

namespace zazav {

class CFontRestore;
class CSQLDataType;

namespace builders {

// The settings dialog's section, where the builders read their defaults.
inline constexpr char kSettingsSection[] = "Settings\\Nerlix\\frmSettings";

// A default of the settings dialog's section: the stored value, or `fallback`.
vb::Variant Setting(const std::string& key, const vb::Variant& fallback);
using mFunctions::SplitList;
using mFunctions::TextList;

// A list box as the list operations see it, and back.
ItemList ReadList(forms::ListBox& list);
void WriteList(forms::ListBox& list, const ItemList& model);
// Runs a list operation on a list box; the box is rewritten only when the list changed.
void ApplyToList(forms::ListBox& list, const std::function<void(ItemList&)>& op);

// True when the declarations of the active project's component of that name hold the line
// Option Explicit (as a module made under the IDE's require-declaration switch does).
bool DeclaresOptionExplicit(const std::shared_ptr<vbide::VBE>& vbe, const std::string& name);

// The header's inputs: chkHeader counts only when checked (1); the date and author are read
// from the settings at each call, as every rendering does.
HeaderInput ReadHeader(const forms::CheckBox& chkHeader, const forms::TextBox& txtDescription);

// A sub-dialog shown for one list entry: its Tag cleared (which loads it), `prepare` run,
// shown modally, its Tag read and the dialog unloaded, whichever way it closed.
std::string RunSubDialog(forms::Form& dialog, const std::function<void()>& prepare = {});

// The answer of a form's CheckField: True when the check passed; otherwise the refused control
// takes the focus (its list item selected) and the warning is shown.
bool Passes(forms::Form& form, const CheckResult& result);

// The member-type reader a builder made at load; error 91 when making it failed.
const CSQLDataType& MemberTypes(const std::unique_ptr<CSQLDataType>& reader);

// One builder: a tool form opened by the add-in object.
class BuilderForm : public ToolFormWindow {
 public:
  ~BuilderForm() override;

 protected:
  // The builder's row of the frame: where OK writes, the caret below the header, the Hide
  // procedure that closes it and its help topic.
  struct FrameValues {
    int32_t mode;              // 1 after the last line, 2 after the declarations
    int32_t offsetWithHeader;  // the caret's line below the first inserted line; 0 without
    void (AddinObject::*hide)();
    const char* helpTopic;
  };
  BuilderForm(std::string name, FrameValues frame);

  // OK: the check; the text written into the module (a new standard module when none has
  // that name); the Hide procedure.
  void FrameOk(const std::function<bool()>& check, const std::function<std::string()>& text,
               const std::string& module, bool header);
  void FrameCancel();
  void FrameHelp();
  // Add of a list: the sub-dialog's entry appended and selected, the list focused; the preview
  // rendered in either case.
  void AddFromDialog(forms::Form& dialog, forms::ListBox& list,
                     const std::function<void()>& prepare, const std::function<void()>& render);
  // Del, Up or Down on a list, then the preview.
  void ListStep(forms::ListBox& list, void (*op)(ItemList&), const std::function<void()>& render);

  // Form_Load's first steps: the preview's right margin, the placement, the preview's font.
  void LoadFrame(forms::RichTextBox& preview);
  // The module list: the active project's components, then "New Module"; the component
  // selected in the IDE preselected.
  void LoadModuleList(forms::ComboBox& ComModule);
  // Form_Unload: the commands enabled again first, then the placement saved.
  void UnloadSteps(int16_t& cancel) override;

 private:
  FrameValues frame_;
  std::unique_ptr<CFontRestore> fontRestore_;
};

}  // namespace builders
}  // namespace zazav
