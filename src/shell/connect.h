#pragma once

// Connect: the add-in object the IDE creates ("ZazavUV6.Connect") and keeps while the add-in is
// loaded. It starts and stops the add-in's services, builds the toolbar "ZazavUV6" with its
// popups, turns command clicks into tool forms, keeps one tool form open at a time and greys
// the commands meanwhile.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/addin_object.h"
#include "platform/vb/variant.h"
#include "platform/win/commandbars.h"
#include "shell/shell_services.h"

namespace vbide {
class VBE;
class VBComponent;
class VBControl;
class Window;
}  // namespace vbide

namespace zazav {

// Rows of the toolbar's control table (1-based as the table numbers them), in creation order
// but for row 52, made after row 24. Popups and submenus (12, 25, 30, 33, 41, 45, 49) hold no
// command and no sink.
inline constexpr int kCommandRows = 52;
inline constexpr int kSchemeRow = 46;  // the scheme items 0 to 20
inline constexpr int kMaxSchemeItems = 21;

class Connect final : public AddinObject {
 public:
  Connect();
  ~Connect() override;
  Connect(const Connect&) = delete;
  Connect& operator=(const Connect&) = delete;

  // ---- the add-in connection entries ----
  // `addInInst` is the IDE's AddIn object of this add-in, handed on to CreateToolWindow.
  void AddinInstance_OnConnection(const std::shared_ptr<vbide::VBE>& Application,
                                  int32_t ConnectMode, const std::shared_ptr<vb::Object>& AddInInst,
                                  vb::Variant& custom);
  void AddinInstance_OnDisconnection(int32_t RemoveMode, vb::Variant& custom);

  // ---- state (public members of _Connect) ----
  std::shared_ptr<vbide::VBE> VBInstance;
  // The Properties window and MDI client hooks of start-up step 9, kept until shut-down.
  std::shared_ptr<vb::Object> PropertiesHook;
  std::shared_ptr<vb::Object> MDIClientHook;

  int32_t ReturnOkCancel() override;
  void ReturnOkCancel(int32_t v) override;
  const std::string& ItemAddedName() const override { return itemAddedName_; }
  void ItemAddedName(const std::string& v) override { itemAddedName_ = v; }
  const std::string& ItemAddedTag() const override { return itemAddedTag_; }
  void ItemAddedTag(const std::string& v) override { itemAddedTag_ = v; }
  const std::string& ItemAddedText() const override { return itemAddedText_; }
  void ItemAddedText(const std::string& v) override { itemAddedText_ = v; }
  // True while a tool form is open. Every store calls EnableDisableCmd with the opposite.
  bool WindowsFormQuarnNerlix() const override { return windowsFormQuarnNerlix_; }
  void WindowsFormQuarnNerlix(bool v) override;

  // ---- tool-form dispatcher ----
  void ShowProjectExplorer() override;
  void HideProjectExplorer() override;
  void RefreshTreeExplorer(bool TwitchCursor = false) override;
  void ShowProjectFragment() override;
  void HideProjectFragment() override;
  void ShowProcedureBuilder() override;
  void HideProcedureBuilder() override;
  void ShowPropertyBuilder() override;
  void HidePropertyBuilder() override;
  void ShowClassBuilder() override;
  void HideClassBuilder() override;
  void ShowEnum() override;
  void HideEnum() override;
  void ShowFormatText() override;
  void HideFormatText() override;
  void ShowSettings(const std::string& ListText = "") override;
  void ShowAbout() override;
  void ShowEditErrorHandlerScheme() override;
  void HideEditErrorHandlerScheme() override;
  void ShowInsertErrorHandlerCode() override;
  void HideInsertErrorHandlerCode() override;
  void ShowGetFromNerlix() override;
  void HideGetFromNerlix() override;
  void ShowStoreToNerlix() override;
  void HideStoreToNerlix() override;
  void ShowRemoveErrorHandlerCode() override;
  void HideRemoveErrorHandlerCode() override;

  // ---- toolbar and commands ----
  vb::Variant AddToAddInCommandBar(std::string& sCaption);
  vb::Variant AddCommandBarDinamMenu(std::string& sCaption);
  void EnableDisableCmd(bool& bEnable);

  // ---- IDE event handlers ----
  // A control added to any designer is offered a name by the naming standard.
  void ctrQuarnNerlixEvents_ItemAdded(const std::shared_ptr<vbide::VBControl>& VBControl);
  void ctrQuarnNerlixEvents_ItemRemoved(const std::shared_ptr<vbide::VBControl>& VBControl);
  // A renamed control: the question whether its form's code should follow.
  void ctrQuarnNerlixEvents_ItemRenamed(const std::shared_ptr<vbide::VBControl>& VBControl,
                                        const std::string& oldName, int32_t OldIndex);
  // Asks, and updates the code of `component` (the form that holds the control) on Yes.
  void ShowControlName(const std::string& oldName, const std::string& NewName,
                       const std::shared_ptr<vbide::VBComponent>& component);
  // The manual rename from the active code pane.
  void VBAUpdateControlName();
  void ctrVBProjectsEvents_ItemAdded(const std::shared_ptr<vb::Object>& VBProject);
  void ctrVBComponentsEvents_ItemAdded(const std::shared_ptr<vb::Object>& VBComponent);

  // ---- code written at the caret ----
  // Inserts a statement template (an array of line texts, or one text) into the procedure at
  // the caret, indented to the caret's column, and selects its placeholder: line
  // pAddStartLine of the template, from its position pAddStartColumn, pAddEndColumn long.
  void InsertTextInComponent(vb::Variant pArray, int32_t pAddStartColumn, int32_t pAddStartLine,
                             int32_t pAddEndColumn);
  // Writes the scheme marker line naming sName for the procedure at the caret, or for the
  // module when the caret is in its declarations.
  void InsertErrStrInComponent(std::string& sName);

  // The kind of the procedure at the caret, kept by the insertion procedures of the template
  // and scheme commands between their IDE line queries.
  int32_t CurrentProcKind() const { return currentProcKind_; }
  void CurrentProcKind(int32_t v) { currentProcKind_ = v; }

  // ---- for tests, the host and the other subsystems ----
  int16_t SchemeMenuLBound() const { return schemeMenuLBound_; }
  int16_t SchemeMenuUBound() const { return schemeMenuUBound_; }
  bool ExplorerShowing() const { return explorerShowing_; }
  // The command control of a table row (1..51), or of scheme item i (row 46); null when it
  // was not made.
  std::shared_ptr<win::CommandBarControl> Control(int row) const;
  std::shared_ptr<win::CommandBarControl> SchemeControl(int index) const;
  // The sink bound to a row's control (null when none was bound).
  std::shared_ptr<win::CommandBarEvents> Sink(int row) const;
  std::shared_ptr<win::CommandBarEvents> SchemeSink(int index) const;
  // The sink names, as the click handlers are named.
  static const char* SinkName(int row);
  // The tool form open in a reference of Connect, by its VB name; null when empty.
  ToolForm* FormReference(const std::string& name) const;
  const std::shared_ptr<vbide::Window>& ExplorerWindow() const { return explorerWindow_; }
  const std::string& ExplorerGUID() const { return explorerGUID_; }
  // Live Connect objects in this process (the class factory's DllCanUnloadNow).
  static int LiveObjects();

 private:
  struct Command {
    std::shared_ptr<win::CommandBarControl> control;
    std::shared_ptr<win::CommandBarEvents> sink;
  };

  void StartUp(const std::shared_ptr<vbide::VBE>& app,
               const std::shared_ptr<vb::Object>& addInInst);
  void BindIdeEvents();
  void OpenDatabases();
  void CreateExplorerWindow(const std::shared_ptr<vb::Object>& addInInst);
  void ShutDownRest();

  void AddToAddInCommandBarEvents();
  void AddMenuCommandBarButton(const std::shared_ptr<win::CommandBar>& bar, int row,
                               const std::string& caption, int32_t faceId, bool beginGroup,
                               int32_t bitmap);
  void AddMenuCommandBarPopup(const std::shared_ptr<win::CommandBarControl>& popup,
                              std::shared_ptr<win::CommandBarControl>& control,
                              const std::string& caption, const std::string& onAction,
                              int32_t faceId, bool beginGroup, int32_t bitmap);
  void AddMenuCommandBarPopupUPRCommand(const std::shared_ptr<win::CommandBarControl>& popup);
  void AddMenuComBarCommand(const std::shared_ptr<win::CommandBarControl>& submenu, int row,
                            const std::string& caption, bool beginGroup);
  void PasteBitmapFace(const std::shared_ptr<win::CommandBarControl>& control, int32_t bitmap);
  bool RowAvailable(int row) const;
  void Click(int row);
  void SchemeClick(const std::string& handler,
                   const std::shared_ptr<win::CommandBarControl>& control);
  void TemplateClick(const std::string& sink);
  // The text of a template: every line gets `column` spaces in front and CR LF after it.
  static std::string ReturnInsertStr(const vb::Variant& pArray, int32_t column);

  // The guarded Show procedures share one body; the Hide procedures another.
  bool ShowGuarded(const char* procedure, const char* formName, bool withVBInstance, bool modal);
  void HideForm(const char* procedure, const char* formName, int refresh);
  void ShowUnguarded(const char* procedure, const char* formName, const std::string* tag);
  std::shared_ptr<ToolForm>& Reference(const std::string& name);

  std::string explorerGUID_;
  std::shared_ptr<vbide::Window> explorerWindow_;
  std::shared_ptr<vb::Object> explorerDocument_;
  bool explorerShowing_ = false;
  std::array<Command, kCommandRows + 1> commands_{};
  std::array<Command, kMaxSchemeItems> schemeItems_{};
  std::vector<std::pair<std::string, std::shared_ptr<ToolForm>>> forms_;
  std::vector<std::shared_ptr<void>> ideSinks_;  // controls, projects, components
  int16_t schemeMenuLBound_ = 0;
  int16_t schemeMenuUBound_ = 0;
  int32_t currentProcKind_ = 0;
  bool windowsFormQuarnNerlix_ = false;
  std::string itemAddedText_, itemAddedTag_, itemAddedName_;
  int32_t returnOkCancel_ = 0;
};

}  // namespace zazav
