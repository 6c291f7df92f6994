/*
 * Builds a tree of menu items: each child adds itself to its parent's item list when made and
 * takes itself out when destroyed. Find searches that tree, and Choose climbs it before firing
 * Click.
 */
#include "platform/forms/menu.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace forms {

Menu::Menu(Form& form, std::string name) : form_(&form), name_(std::move(name)) {}

Menu::Menu(Menu& parent, std::string name)
    : form_(&parent.OwnerForm()), parent_(&parent), name_(std::move(name)) {
  parent.items_.push_back(this);
}

Menu::~Menu() {
  if (parent_) {
    auto& v = parent_->items_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

Menu* Menu::Find(const std::string& name) {
  for (Menu* m : items_) {
    if (m->name_ == name) return m;
    // Depth-first, so a match deep under an earlier item wins over a later item of the same name.
    if (Menu* f = m->Find(name)) return f;
  }
  return nullptr;
}

void Menu::Choose() {
  // A hidden top-level menu does not block, so its items still fire as a popup; a hidden menu
  // between this item and the top does.
  for (Menu* m = this; m; m = m->parent_)
    if (!m->enabled_ || (m != this && !m->visible_ && m->parent_)) return;
  if (!enabled_ || IsSeparator()) return;
  Click.Fire();
}

}  // namespace forms
