#pragma once

#include <string>
#include <vector>

#include "platform/forms/event.h"

namespace forms {

class Form;

// A menu item of a form (its menu editor entries). Top-level menus made invisible serve as popup
// menus (Form::PopupMenu). A caption of "-" is a separator.
class Menu {
 public:
  Menu(Form& form, std::string name);
  Menu(Menu& parent, std::string name);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  bool Checked() const { return checked_; }
  void SetChecked(bool v) { checked_ = v; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool IsSeparator() const { return caption_ == "-"; }

  Form& OwnerForm() const { return *form_; }
  Menu* ParentMenu() const { return parent_; }
  const std::vector<Menu*>& Items() const { return items_; }
  // The item of this name below this menu (any depth), or nullptr.
  Menu* Find(const std::string& name);

  // As the user picks the item: Click runs when the item and its menus are enabled and visible.
  void Choose();

  Event<> Click;

 private:
  Form* form_;
  Menu* parent_ = nullptr;
  std::string name_, caption_;
  bool checked_ = false, enabled_ = true, visible_ = true;
  std::vector<Menu*> items_;
};

}  // namespace forms
