/*
 * Runs the host's dialogs through forms::formsPerson and the forms library: a file chooser whose
 * request carries the filter and buffers as NUL-separated strings, and two small forms. Each
 * form's caller fills its public inputs before showing it. Form_Load copies them into the controls
 * and resets the result. OK copies the controls back before unloading, while Cancel only unloads.
 */
#include "host/host_dialogs.h"

#include "platform/forms/forms_person.h"

namespace host {

std::optional<std::string> ChooseFile(bool save, const std::string& title,
                                      const std::string& filter, const std::string& proposed) {
  forms::FileRequest r;
  r.dialogType = save ? 1 : 0;
  r.title = title;
  // OFN_OVERWRITEPROMPT for a save; OFN_FILEMUSTEXIST | OFN_HIDEREADONLY for an open.
  r.flags = save ? 0x2 : 0x1004;
  // Each "|" becomes a NUL and two more NULs end the list, so "A|*.a" becomes "A\0*.a\0\0".
  for (char c : filter)
    r.filter += c == '|' ? '\0' : c;
  r.filter += std::string(2, '\0');
  r.fileBuffer = proposed;
  // The chosen path comes back in this 260-character buffer; resize pads the proposed name with
  // NULs, or cuts a longer one to 260.
  r.fileBuffer.resize(260, '\0');
  r.titleBuffer.assign(260, '\0');
  auto answer = forms::formsPerson().ChooseFile(r);
  if (!answer) return std::nullopt;
  // The buffer is read up to its first NUL, so an empty answer counts as a cancel.
  const std::string path(answer->fileBuffer.c_str());
  if (path.empty()) return std::nullopt;
  return path;
}

frmAddInManager::frmAddInManager() : Form("frmAddInManager") {
  btmOK.Click += [this] {
    // Only rows with an entry in Loaded are read back; rows past its end are ignored.
    for (size_t i = 0; i < Loaded.size(); ++i)
      Loaded[i] = lstAddIns.Selected(static_cast<int32_t>(i));
    Accepted = true;
    Unload();
  };
  btmCancel.Click += [this] { Unload(); };
}

void frmAddInManager::Design() {
  SetCaption("Add-In Manager");
  SetBorderStyle(forms::vbFixedDialog);
  SetStartUpPosition(forms::vbStartUpOwner);
  SetClientSize(6000, 3600);
  lblAddIns.SetCaption("Available add-ins (the loaded ones are selected):");
  lblAddIns.Move(120, 120, 5760, 255);
  lstAddIns.SetMultiSelect(1);
  lstAddIns.Move(120, 420, 5760, 2460);
  btmOK.SetCaption("OK");
  btmOK.SetDefault(true);
  btmOK.Move(3360, 3060, 1215, 375);
  btmCancel.SetCaption("Cancel");
  btmCancel.SetCancel(true);
  btmCancel.Move(4665, 3060, 1215, 375);
}

void frmAddInManager::Form_Load() {
  Accepted = false;
  for (size_t i = 0; i < Names.size(); ++i) {
    lstAddIns.AddItem(Names[i]);
    // A row is selected only when Loaded has an entry for it and that entry is true.
    lstAddIns.SetSelected(static_cast<int32_t>(i), i < Loaded.size() && Loaded[i]);
  }
}

frmAddControl::frmAddControl() : Form("frmAddControl") {
  btmOK.Click += [this] {
    Chosen = cboClass.Text();
    Unload();
  };
  btmCancel.Click += [this] { Unload(); };
}

void frmAddControl::Design() {
  SetCaption("Add Control");
  SetBorderStyle(forms::vbFixedDialog);
  SetStartUpPosition(forms::vbStartUpOwner);
  SetClientSize(4200, 1320);
  lblClass.SetCaption("Class:");
  lblClass.Move(120, 180, 840, 255);
  cboClass.SetStyle(forms::vbComboDropdownList);
  cboClass.Move(1020, 120, 3060, 315);
  btmOK.SetCaption("OK");
  btmOK.SetDefault(true);
  btmOK.Move(1560, 780, 1215, 375);
  btmCancel.SetCaption("Cancel");
  btmCancel.SetCancel(true);
  btmCancel.Move(2865, 780, 1215, 375);
}

void frmAddControl::Form_Load() {
  // Cleared on each load, so a Cancel leaves it empty.
  Chosen.clear();
  for (const auto& c : Classes)
    cboClass.AddItem(c);
  // The first class starts chosen, so OK with no change answers that class.
  if (!Classes.empty()) cboClass.SetListIndex(0);
}

}  // namespace host
