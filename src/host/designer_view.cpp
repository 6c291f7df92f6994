#include "host/designer_view.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "host/host_dialogs.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/ansi.h"
#include "platform/vb/person.h"
#include "platform/vbide/vbide.h"

namespace host {

namespace {

// The control's name as the designer lists it: Name, or Name(Index) in a control array.
std::string Shown(const vbide::VBControl& c) {
  return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

std::shared_ptr<vbide::VBControl> FindControl(vbide::VBForm& form, const std::string& shown) {
  for (const auto& c : form.VBControls()->All()) {
    if (Shown(*c) == shown) return c;
  }
  vb::Raise(9, "VBIDE", "No control " + shown);
}

void Warn(const std::string& text, const std::string& title) {
  vb::person().MsgBox(text, vb::vbExclamation, title);
}

// A typed name holding a character that the code page cannot hold stands as "?" there, which the
// person never typed: why it is refused (UTF-8), naming the name and the character as typed; ""
// for any other name.
std::string UnheldNameRefusal(const std::string& name) {
  const size_t at = forms::FirstUnheldCharacter(name);
  if (at == std::string::npos) return "";
  return "'" + forms::TypedText(name) + "' is no valid name: '" + forms::UnheldCharacter(name, at) +
         "' is a character that the code page (" + vb::CodePage() + ") cannot hold.";
}

}  // namespace

const std::vector<std::string>& DesignerView::ControlClasses() {
  static const std::vector<std::string> classes = {
      "VB.CommandButton", "VB.TextBox",    "VB.Label",      "VB.CheckBox",   "VB.OptionButton",
      "VB.ComboBox",      "VB.ListBox",    "VB.Frame",      "VB.PictureBox", "VB.Timer",
      "VB.Image",         "VB.HScrollBar", "VB.VScrollBar", "VB.Shape",      "VB.Line"};
  return classes;
}

DesignerView::DesignerView(std::shared_ptr<vbide::VBComponent> component, QWidget* parent)
    : QWidget(parent), component_(std::move(component)) {
  setObjectName("Designer");
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  layout->addWidget(list_);
  auto* row = new QHBoxLayout();
  auto* add = new QPushButton("Add...", this);
  add->setObjectName("Add");
  auto* rename = new QPushButton("Rename...", this);
  rename->setObjectName("Rename");
  auto* remove = new QPushButton("Delete", this);
  remove->setObjectName("Delete");
  row->addWidget(add);
  row->addWidget(rename);
  row->addWidget(remove);
  layout->addLayout(row);

  // The dialogs and the model's events behind each button may let the loop run (the add-ins'
  // handlers do), and the designer may close meanwhile: what the button needs of it is read
  // first, and nothing of it is used once it has gone.
  connect(add, &QPushButton::clicked, this, [this] {
    const QPointer<DesignerView> alive(this);
    frmAddControl chooser;
    chooser.Classes = ControlClasses();
    try {
      chooser.Show(forms::vbModal);
    } catch (const std::exception& e) {
      Warn(e.what(), "Add Control");
      return;
    }
    std::string error;
    if (alive && !chooser.Chosen.empty() && !AddControl(chooser.Chosen, &error))
      Warn(error, "Add Control");
  });
  connect(rename, &QPushButton::clicked, this, [this] {
    auto* item = list_->currentItem();
    if (!item) return;
    const std::string shown = forms::FromQt(item->text());
    const std::string current = forms::FromQt(item->data(Qt::UserRole).toString());
    const QPointer<DesignerView> alive(this);
    std::optional<std::string> name;
    try {
      name = vb::person().InputBox("Name:", "Rename Control", current);
    } catch (const std::exception& e) {
      Warn(e.what(), "Rename Control");
      return;
    }
    if (!alive || !name) return;
    if (const std::string refused = UnheldNameRefusal(*name); !refused.empty()) {
      vb::person().MsgBoxUtf8(refused, vb::vbExclamation, "Rename Control");
      return;
    }
    std::string error;
    if (!RenameControl(shown, *name, &error)) Warn(error, "Rename Control");
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    auto* item = list_->currentItem();
    std::string error;
    if (item && !DeleteControl(forms::FromQt(item->text()), &error)) Warn(error, "Delete Control");
  });
  Reload();
}

void DesignerView::Reload() {
  list_->clear();
  auto form = component_->Designer();
  if (!form) return;
  for (const auto& c : form->VBControls()->All()) {
    auto* item = new QListWidgetItem(forms::ToQt(Shown(*c)) + "    " + forms::ToQt(c->ClassName()));
    item->setText(forms::ToQt(Shown(*c)));
    item->setToolTip(forms::ToQt(c->ProgId()));
    item->setData(Qt::UserRole, forms::ToQt(c->Name()));
    list_->addItem(item);
  }
}

// The model raises the control's event, whose handlers (the add-ins') may let the loop run and
// close this designer: the list is reloaded only while the designer is still there.
bool DesignerView::AddControl(const std::string& progId, std::string* error) {
  const QPointer<DesignerView> alive(this);
  const std::shared_ptr<vbide::VBComponent> component = component_;
  bool added = true;
  try {
    vbide::Need(component->Designer()).VBControls()->Add(progId);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    added = false;
  }
  if (alive) Reload();
  return added;
}

bool DesignerView::RenameControl(const std::string& oldName, const std::string& newName,
                                 std::string* error) {
  const QPointer<DesignerView> alive(this);
  const std::shared_ptr<vbide::VBComponent> component = component_;
  try {
    auto control = FindControl(vbide::Need(component->Designer()), oldName);
    control->Properties()->Item("Name")->SetValue(newName);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  if (alive) Reload();
  return true;
}

bool DesignerView::DeleteControl(const std::string& name, std::string* error) {
  const QPointer<DesignerView> alive(this);
  const std::shared_ptr<vbide::VBComponent> component = component_;
  try {
    const std::shared_ptr<vbide::VBForm> form = component->Designer();
    vbide::VBForm& designer = vbide::Need(form);
    designer.VBControls()->Remove(FindControl(designer, name));
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  if (alive) Reload();
  return true;
}

}  // namespace host
