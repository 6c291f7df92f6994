#pragma once

// The add-in object Connect as the tool forms and the other subsystems see it: their mConnect.
// Connect (in the shell) implements it; the subsystems are peers of the shell and reach the
// add-in object only through this interface.

#include <cstdint>
#include <string>

namespace zazav {

class AddinObject {
 public:
  virtual ~AddinObject() = default;

  // True while a tool form is open; storing it greys (True) or enables (False) the commands.
  virtual bool WindowsFormQuarnNerlix() const = 0;
  virtual void WindowsFormQuarnNerlix(bool v) = 0;

  // The exchange between the control-added handler and its naming dialog.
  virtual const std::string& ItemAddedName() const = 0;
  virtual void ItemAddedName(const std::string& v) = 0;
  virtual const std::string& ItemAddedTag() const = 0;
  virtual void ItemAddedTag(const std::string& v) = 0;
  virtual const std::string& ItemAddedText() const = 0;
  virtual void ItemAddedText(const std::string& v) = 0;
  virtual int32_t ReturnOkCancel() = 0;
  virtual void ReturnOkCancel(int32_t v) = 0;

  // The tool-form dispatcher: one Show and one Hide procedure per tool form, the explorer
  // window and the explorer's refresh request.
  virtual void ShowProjectExplorer() = 0;
  virtual void HideProjectExplorer() = 0;
  virtual void RefreshTreeExplorer(bool TwitchCursor = false) = 0;
  virtual void ShowProjectFragment() = 0;
  virtual void HideProjectFragment() = 0;
  virtual void ShowProcedureBuilder() = 0;
  virtual void HideProcedureBuilder() = 0;
  virtual void ShowPropertyBuilder() = 0;
  virtual void HidePropertyBuilder() = 0;
  virtual void ShowClassBuilder() = 0;
  virtual void HideClassBuilder() = 0;
  virtual void ShowEnum() = 0;
  virtual void HideEnum() = 0;
  virtual void ShowFormatText() = 0;
  virtual void HideFormatText() = 0;
  virtual void ShowEditErrorHandlerScheme() = 0;
  virtual void HideEditErrorHandlerScheme() = 0;
  virtual void ShowInsertErrorHandlerCode() = 0;
  virtual void HideInsertErrorHandlerCode() = 0;
  virtual void ShowGetFromNerlix() = 0;
  virtual void HideGetFromNerlix() = 0;
  virtual void ShowStoreToNerlix() = 0;
  virtual void HideStoreToNerlix() = 0;
  virtual void ShowRemoveErrorHandlerCode() = 0;
  virtual void HideRemoveErrorHandlerCode() = 0;
  virtual void ShowSettings(const std::string& ListText = "") = 0;
  virtual void ShowAbout() = 0;
};

}  // namespace zazav
