/*
 * Declares the settings window as one class whose member controls make up its whole layout: nine
 * sizing-panel pages on one tab panel, a form-level list and four form-level buttons. Each control
 * is built from a reference to its parent and a name. Seven groups across five pages repeat one
 * pattern of label, name box, button and rich-text preview, and the private font helpers take such
 * a group's boxes as arguments. The two grid pages repeat grid, add and delete, served by table
 * helpers that take the grid and recordset as parameters. The overrides hook the form's design,
 * load, activate and unload steps.
 */
#pragma once

// frmSettings: what the rest of the add-in starts from. The builders' defaults and header
// options, the preview fonts and the explorer's positioning go to the registry on Save only;
// the member-type and control-type tables of the personal database change as they are edited.

#include <memory>
#include <string>

#include "common/tool_forms.h"
#include "platform/ado/recordset.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/outline_grid.h"
#include "platform/forms/panels.h"
#include "platform/forms/rich_text_box.h"

namespace zazav {

class CFontRestore;
class CSQLDataType;

class frmSettings : public ToolFormWindow {
 public:
  frmSettings();
  // Declared out of line because fontRestore_ and dataType_ point to types that are only
  // forward-declared here, and destroying a unique_ptr needs the full type; the destructor's
  // definition must see both complete types.
  ~frmSettings() override;

  // Parented to the form itself, not to the tab panel, unlike every page and page control below.
  forms::ListBox List1{*this, "List1"};
  // Declared before the pages on purpose. Members are constructed in declaration order and each
  // page takes this panel by reference, so moving it below a page would hand that page an
  // unconstructed parent. The same rule holds between each page and its own controls.
  forms::TabPanel VSIndexTab1{*this, "VSIndexTab1"};

  forms::SizingPanel pgAuthor{VSIndexTab1, "pgAuthor"};
  forms::Label lblAuthor{pgAuthor, "lblAuthor"};
  forms::TextBox txtAuthor{pgAuthor, "txtAuthor"};
  forms::CheckBox chkIncludeA{pgAuthor, "chkIncludeA"};
  forms::Label lblDateTimeCaption{pgAuthor, "lblDateTimeCaption"};
  forms::Label lblDateTime{pgAuthor, "lblDateTime"};
  forms::CheckBox chkIncludeD{pgAuthor, "chkIncludeD"};

  forms::SizingPanel pgProcedure{VSIndexTab1, "pgProcedure"};
  forms::Label lblStaticProcedure{pgProcedure, "lblStaticProcedure"};
  forms::ComboBox ComStaticProcedure{pgProcedure, "ComStaticProcedure"};
  forms::Label lblAccessibilityProcedure{pgProcedure, "lblAccessibilityProcedure"};
  forms::ComboBox ComAccessibilityProcedure{pgProcedure, "ComAccessibilityProcedure"};
  forms::Label lblTypeProcedure{pgProcedure, "lblTypeProcedure"};
  forms::ComboBox ComTypeProcedure{pgProcedure, "ComTypeProcedure"};
  forms::Label lblReturnValueTypeProcedure{pgProcedure, "lblReturnValueTypeProcedure"};
  forms::ComboBox ComReturnValueTypeProcedure{pgProcedure, "ComReturnValueTypeProcedure"};
  forms::Label lblTypeArgument{pgProcedure, "lblTypeArgument"};
  forms::ComboBox ComTypeArgument{pgProcedure, "ComTypeArgument"};
  forms::Label lblDescriptionProcedure{pgProcedure, "lblDescriptionProcedure"};
  forms::TextBox txtDescriptionProcedure{pgProcedure, "txtDescriptionProcedure"};
  forms::CheckBox chkHeaderProcedure{pgProcedure, "chkHeaderProcedure"};
  forms::CheckBox chkOptional{pgProcedure, "chkOptional"};
  forms::OptionButton OptByRef{pgProcedure, "OptByRef"};
  forms::OptionButton OptByVal{pgProcedure, "OptByVal"};
  // One of seven preview groups. ChooseFont and LoadFont take a group's rich-text box together
  // with its name box, so a new group needs both declared.
  forms::Label lblRicViewProcedureBuilder{pgProcedure, "lblRicViewProcedureBuilder"};
  forms::TextBox txtRicViewProcedureBuilder{pgProcedure, "txtRicViewProcedureBuilder"};
  forms::CommandButton btmRicViewProcedureBuilder{pgProcedure, "btmRicViewProcedureBuilder"};
  forms::RichTextBox RicViewProcedureBuilder{pgProcedure, "RicViewProcedureBuilder"};

  forms::SizingPanel pgProperty{VSIndexTab1, "pgProperty"};
  forms::Label lblStaticProperty{pgProperty, "lblStaticProperty"};
  forms::ComboBox ComStaticProperty{pgProperty, "ComStaticProperty"};
  forms::Label lblAccessibilityProperty{pgProperty, "lblAccessibilityProperty"};
  forms::ComboBox ComAccessibilityProperty{pgProperty, "ComAccessibilityProperty"};
  forms::Label lblValueTipeProperty{pgProperty, "lblValueTipeProperty"};
  forms::ComboBox ComValueTipeProperty{pgProperty, "ComValueTipeProperty"};
  forms::CheckBox chkGet{pgProperty, "chkGet"};
  forms::CheckBox chkLetSet{pgProperty, "chkLetSet"};
  forms::Label lblDescriptionProperty{pgProperty, "lblDescriptionProperty"};
  forms::TextBox txtDescriptionProperty{pgProperty, "txtDescriptionProperty"};
  forms::CheckBox chkHeaderProperty{pgProperty, "chkHeaderProperty"};
  forms::Label lblRicViewPropertyBuilder{pgProperty, "lblRicViewPropertyBuilder"};
  forms::TextBox txtRicViewPropertyBuilder{pgProperty, "txtRicViewPropertyBuilder"};
  forms::CommandButton btmRicViewPropertyBuilder{pgProperty, "btmRicViewPropertyBuilder"};
  forms::RichTextBox RicViewPropertyBuilder{pgProperty, "RicViewPropertyBuilder"};

  forms::SizingPanel pgClass{VSIndexTab1, "pgClass"};
  forms::Label lblCollectionClassName{pgClass, "lblCollectionClassName"};
  forms::TextBox txtCollectionClassName{pgClass, "txtCollectionClassName"};
  forms::Label lblPrefixCollectionClassName{pgClass, "lblPrefixCollectionClassName"};
  forms::TextBox txtPrefixCollectionClassName{pgClass, "txtPrefixCollectionClassName"};
  forms::Label lblDescriptionClass{pgClass, "lblDescriptionClass"};
  forms::TextBox txtDescriptionClass{pgClass, "txtDescriptionClass"};
  forms::CheckBox chkHeaderClass{pgClass, "chkHeaderClass"};
  forms::Label lblPrefixClass{pgClass, "lblPrefixClass"};
  forms::TextBox txtPrefixClass{pgClass, "txtPrefixClass"};
  forms::Label lblRicViewClassBuilder{pgClass, "lblRicViewClassBuilder"};
  forms::TextBox txtRicViewClassBuilder{pgClass, "txtRicViewClassBuilder"};
  forms::CommandButton btmRicViewClassBuilder{pgClass, "btmRicViewClassBuilder"};
  forms::RichTextBox RicViewClassBuilder{pgClass, "RicViewClassBuilder"};

  forms::SizingPanel pgEnum{VSIndexTab1, "pgEnum"};
  forms::Label lblAccessibilityEnum{pgEnum, "lblAccessibilityEnum"};
  forms::ComboBox ComAccessibilityEnum{pgEnum, "ComAccessibilityEnum"};
  forms::Label lblDescriptionEnum{pgEnum, "lblDescriptionEnum"};
  forms::TextBox txtDescriptionEnum{pgEnum, "txtDescriptionEnum"};
  forms::CheckBox chkHeaderEnum{pgEnum, "chkHeaderEnum"};
  forms::Label lblPrefixEnum{pgEnum, "lblPrefixEnum"};
  forms::TextBox txtPrefixEnum{pgEnum, "txtPrefixEnum"};
  forms::Label lblRicViewEnumBuilder{pgEnum, "lblRicViewEnumBuilder"};
  forms::TextBox txtRicViewEnumBuilder{pgEnum, "txtRicViewEnumBuilder"};
  forms::CommandButton btmRicViewEnumBuilder{pgEnum, "btmRicViewEnumBuilder"};
  forms::RichTextBox RicViewEnumBuilder{pgEnum, "RicViewEnumBuilder"};

  forms::SizingPanel pgSnippets{VSIndexTab1, "pgSnippets"};
  forms::Label lblRicCodeFragmentBuilder{pgSnippets, "lblRicCodeFragmentBuilder"};
  forms::TextBox txtRicCodeFragmentBuilder{pgSnippets, "txtRicCodeFragmentBuilder"};
  forms::CommandButton btmRicCodeFragmentBuilder{pgSnippets, "btmRicCodeFragmentBuilder"};
  forms::RichTextBox RicCodeFragmentBuilder{pgSnippets, "RicCodeFragmentBuilder"};
  forms::Label lblRicCodeObjectFragmentBuilder{pgSnippets, "lblRicCodeObjectFragmentBuilder"};
  forms::TextBox txtRicCodeObjectFragmentBuilder{pgSnippets, "txtRicCodeObjectFragmentBuilder"};
  forms::CommandButton btmRicCodeObjectFragmentBuilder{pgSnippets,
                                                       "btmRicCodeObjectFragmentBuilder"};
  forms::RichTextBox RicCodeObjectFragmentBuilder{pgSnippets, "RicCodeObjectFragmentBuilder"};
  forms::Label lblRicUserCode{pgSnippets, "lblRicUserCode"};
  forms::TextBox txtRicUserCode{pgSnippets, "txtRicUserCode"};
  forms::CommandButton btmRicUserCode{pgSnippets, "btmRicUserCode"};
  forms::RichTextBox RicUserCode{pgSnippets, "RicUserCode"};

  forms::SizingPanel pgExceptions{VSIndexTab1, "pgExceptions"};
  // fgTable and fgTableControl are the only grids. The table helpers receive one of them as an
  // argument rather than naming a member, so one body serves both table pages.
  forms::OutlineGrid fgTable{pgExceptions, "fgTable"};
  forms::CommandButton btmAdd{pgExceptions, "btmAdd"};
  forms::CommandButton btmDelete{pgExceptions, "btmDelete"};

  forms::SizingPanel pgControlType{VSIndexTab1, "pgControlType"};
  forms::OutlineGrid fgTableControl{pgControlType, "fgTableControl"};
  forms::CommandButton btmAddControl{pgControlType, "btmAddControl"};
  forms::CommandButton btmDeleteControl{pgControlType, "btmDeleteControl"};

  forms::SizingPanel pgExplorer{VSIndexTab1, "pgExplorer"};
  forms::CheckBox chkAutoPosition{pgExplorer, "chkAutoPosition"};

  // These four buttons belong to the form, not to a page, so they sit outside the tab panel's
  // pages.
  forms::CommandButton btmSave{*this, "btmSave"};
  forms::CommandButton btmCancel{*this, "btmCancel"};
  forms::CommandButton btmExit{*this, "btmExit"};
  forms::CommandButton btmHelp{*this, "btmHelp"};

  // The two recordsets the grids are bound to (open from loading to closing).
  const std::shared_ptr<ado::Recordset>& MemberTypes() const { return rsMemberType_; }
  // Returned by const reference, so a caller can copy the pointer to share ownership of the
  // recordset but cannot reseat the form's member.
  const std::shared_ptr<ado::Recordset>& ControlTypes() const { return rsControlType_; }

  // Public and taking only a name, unlike the private Duplicate, which also needs a grid, a
  // procedure string and exceptRow.
  bool CheckDuplicateName(const std::string& name);
  bool CheckDuplicateNameControls(const std::string& name);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;
  // cancel arrives by reference, so whatever this step writes to it is what the caller sees once
  // it returns.
  void UnloadSteps(int16_t& cancel) override;

 private:
  // Returns a reference into the object dataType_ owns, so it stays valid only while that pointer
  // still holds the object.
  const CSQLDataType& TypeReader() const;
  void LoadParametr();
  void SaveParamert();
  // SaveFont needs only the preview box, while this and LoadFont also take the group's name box.
  void ChooseFont(forms::RichTextBox& box, forms::TextBox& name);
  // Takes the font apart from the box, so the caller supplies whichever font the preview should
  // show.
  void UpdateRTB(forms::RichTextBox& box, const forms::StdFont& font);
  void LoadFont(forms::RichTextBox& box, forms::TextBox& name);
  void SaveFont(forms::RichTextBox& box);
  // The binding of one table page: the recordset opened on the personal connection, the grid
  // bound to it with its columns.
  void BindTable(std::shared_ptr<ado::Recordset>& rs, forms::OutlineGrid& grid, const char* query,
                 int32_t cols, int32_t nameWidth);
  // Takes rs by const reference, so unlike BindTable and CloseTable it can use the recordset but
  // cannot reseat the form's pointer.
  void AddRecord(const char* procedure, forms::OutlineGrid& grid,
                 const std::shared_ptr<ado::Recordset>& rs);
  void DeleteRecord(const char* procedure, forms::OutlineGrid& grid,
                    const std::shared_ptr<ado::Recordset>& rs);
  // Shared by both public duplicate checks; the grid argument picks which table page is searched.
  bool Duplicate(const char* procedure, forms::OutlineGrid& grid, const std::string& name,
                 int32_t exceptRow);
  // cancel is written through the reference, which lets this check refuse the text typed into the
  // cell at row, col.
  void CheckInPlaceEdit(forms::OutlineGrid& grid, const char* procedure, int32_t row, int32_t col,
                        const std::string& text, bool& cancel);
  // Takes rs by non-const reference, as BindTable does, so it can change the form's own pointer.
  void CloseTable(std::shared_ptr<ado::Recordset>& rs, int32_t line);

  // Owned by the form alone and destroyed with it, which is why the destructor must be defined
  // where CFontRestore is complete.
  std::unique_ptr<CFontRestore> fontRestore_;
  std::unique_ptr<CSQLDataType> dataType_;
  // Held as a shared_ptr member, so it stays alive for as long as the form holds it.
  std::shared_ptr<ado::Connection> personal_;
  // Can be reseated only by the helpers that take a non-const reference, BindTable and CloseTable;
  // the accessors and record helpers see it read-only.
  std::shared_ptr<ado::Recordset> rsMemberType_;
  std::shared_ptr<ado::Recordset> rsControlType_;
};

}  // namespace zazav
