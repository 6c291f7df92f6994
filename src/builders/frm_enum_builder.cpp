/*
 * Builds an Enum declaration from an accessibility, a name, a list of members and an optional
 * header, and shows it in RicViewEnumBuilder as the fields change. Each field event calls Render,
 * which rebuilds the text through GeneratorText. The member buttons change ListParameters and then
 * render. Add fills the list from a member dialog that is made once and kept. OK hands the frame
 * the check, the text generator, the chosen module and the header flag, while Cancel and Help also
 * go through the frame.
 */
#include "builders/frm_enum_builder.h"

#include "common/preview_colouring.h"
#include "common/warnings.h"
#include "platform/vb/strings.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {
constexpr char kForm[] = "frmEnumBuilder";
}  // namespace

frmEnumBuilder::frmEnumBuilder()
    : BuilderForm(kForm, {2, 6, &AddinObject::HideEnum, "Create_Enum.htm"}) {
  const auto render = [this] { Render(); };
  ComAccessibility.Click += render;
  chkHeader.Click += render;
  ComModule.Click += render;
  txtName.Change += render;
  txtDescription.Change += render;
  // render is captured by value, so each list action redraws the preview right after it changes
  // ListParameters.
  btmAdd.Click += [this, render] { AddFromDialog(MemberDialog(), ListParameters, {}, render); };
  btmDel.Click += [this, render] { ListStep(ListParameters, &builders::ListDel, render); };
  btmMoveUp.Click += [this, render] { ListStep(ListParameters, &builders::ListUp, render); };
  btmMoveDown.Click += [this, render] { ListStep(ListParameters, &builders::ListDown, render); };
  // ComModule.Text() is read inside the handler, so OK uses the module picked at the time of the
  // click rather than at construction.
  btmOK.Click += [this] {
    FrameOk([this] { return CheckField(); }, [this] { return GeneratorText(); }, ComModule.Text(),
            chkHeader.Value() == forms::vbChecked);
  };
  btmCancel.Click += [this] { FrameCancel(); };
  btmHelp.Click += [this] { FrameHelp(); };
}

frmEnumBuilder::~frmEnumBuilder() = default;

void frmEnumBuilder::Design() {
  SetCaption("Enum Builder");
  SetMinButton(false);
  SetClientSize(5790, 6870);
  C1EAll.Move(0, 0, 5790, 6870);
  RicViewEnumBuilder.Move(75, 75, 5640, 2160);
  ComAccessibility.Move(75, 2640, 2790, 315);
  ComAccessibility.SetStyle(forms::vbComboDropdownList);
  ComAccessibility.SetTag("Accessibility");
  txtName.Move(2925, 2640, 2790, 285);
  txtName.SetText("Name");
  txtName.SetTag("Name");
  ListParameters.Move(75, 3330, 4470, 1230);
  ListParameters.SetTag("Members");
  btmAdd.Move(4605, 3330, 1110, 285);
  btmAdd.SetCaption("Add");
  btmDel.Move(4605, 3675, 1110, 285);
  btmDel.SetCaption("Del");
  btmMoveUp.Move(4605, 4020, 1110, 285);
  btmMoveUp.SetCaption(" Up");
  btmMoveDown.Move(4605, 4365, 1110, 285);
  btmMoveDown.SetCaption("Down");
  txtDescription.Move(75, 5055, 4245, 285);
  txtDescription.SetText("Description");
  txtDescription.SetTag("Description");
  chkHeader.Move(4380, 5055, 1335, 285);
  chkHeader.SetCaption("Header");
  chkHeader.SetValue(forms::vbChecked);
  // A component's name may have 40 characters: the module list takes its row's whole width so
  // that the name picked shows whole (half the row cuts it).
  ComModule.Move(75, 5745, 5640, 315);
  ComModule.SetStyle(forms::vbComboDropdownList);
  ComModule.SetTag("Module");
  btmOK.Move(75, 6435, 2790, 360);
  btmOK.SetCaption("OK");
  btmCancel.Move(2925, 6435, 1395, 360);
  btmCancel.SetCaption("Cancel");
  btmHelp.Move(4380, 6435, 1335, 360);
  btmHelp.SetCaption("Help");
}

void frmEnumBuilder::Form_Load() {
  ProcGuard proc(kForm, "Form_Load");
  if (!proc.Step(10, [&] { LoadFrame(RicViewEnumBuilder); })) return;
  if (!proc.Step(20, [&] { LoadParametr(); })) return;
  // The module list is loaded after the settings, and each step runs only if the one before it
  // succeeded.
  if (!proc.Step(30, [&] { LoadModuleList(ComModule); })) return;
  // The loading events have rendered it as a rule; this covers a load that changed nothing.
  proc.Step(40, [&] { Render(); });
}

void frmEnumBuilder::LoadParametr() {
  ProcGuard proc(kForm, "LoadParametr");
  using builders::Setting;
  const vb::Variant none{std::string()};
  if (!proc.Step(10, [&] {
        // The list holds an empty entry beside Public and Private. The saved choice, empty when
        // none was stored, is passed along with the list.
        mFunctions::AddListInCombobox(ComAccessibility,
                                      builders::TextList({"", "Public", "Private"}),
                                      Setting("ComAccessibilityEnum", none));
      }))
    return;
  if (!proc.Step(20,
                 [&] { txtDescription.SetText(vb::TextOf(Setting("txtDescriptionEnum", none))); }))
    return;
  // A missing setting gives 1, so the header starts checked, matching what Design sets.
  proc.Step(
      30, [&] { chkHeader.SetValue(vb::CInt(Setting("chkHeaderEnum", vb::Variant(int32_t{1})))); });
}

std::string frmEnumBuilder::GeneratorText() {
  ProcGuard proc(kForm, "GeneratorText");
  std::string text;
  proc.Step(10, [&] {
    builders::EnumInput in;
    in.accessibility = ComAccessibility.Text();
    in.name = txtName.Text();
    // The members come only from the list box's items, so Add, Del, Up and Down all reach the text
    // through the list.
    in.members = builders::ReadList(ListParameters).items;
    in.head = builders::ReadHeader(chkHeader, txtDescription);
    text = builders::EnumText(in);
  });
  return text;
}

void frmEnumBuilder::Render() {
  ProcGuard proc(kForm, "Render");
  proc.Step(10, [&] { mFunctions::ViewTextRichtextbox(RicViewEnumBuilder, GeneratorText()); });
}

bool frmEnumBuilder::CheckField() {
  ProcGuard proc(kForm, "CheckField");
  builders::CheckResult refusal;
  if (!proc.Step(10, [&] {
        // The name and the members are checked together, with the list read the same way
        // GeneratorText reads it.
        refusal = builders::CheckEnum(txtName.Text(), builders::ReadList(ListParameters).items);
      }))
    return false;
  return builders::Passes(*this, refusal);
}

frmParameterEnum& frmEnumBuilder::MemberDialog() {
  // The dialog is made on the first Add and kept for later ones, so every Add shows the same
  // dialog. memberDialog_ owns it, and it is destroyed with the builder.
  if (!memberDialog_) memberDialog_ = std::make_unique<frmParameterEnum>();
  return *memberDialog_;
}

}  // namespace zazav
