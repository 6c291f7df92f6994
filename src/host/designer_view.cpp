#include "host/designer_view.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/qt_bridge.h"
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
  auto* rename = new QPushButton("Rename...", this);
  auto* remove = new QPushButton("Delete", this);
  row->addWidget(add);
  row->addWidget(rename);
  row->addWidget(remove);
  layout->addLayout(row);

  connect(add, &QPushButton::clicked, this, [this] {
    QStringList items;
    for (const auto& c : ControlClasses())
      items << QString::fromStdString(c);
    bool ok = false;
    const QString cls = QInputDialog::getItem(this, "Add Control", "Class:", items, 0, false, &ok);
    std::string error;
    if (ok && !AddControl(cls.toStdString(), &error)) {
      QMessageBox::warning(this, "Add Control", QString::fromUtf8(error.c_str()));
    }
  });
  connect(rename, &QPushButton::clicked, this, [this] {
    auto* item = list_->currentItem();
    if (!item) return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, "Rename Control", "Name:", QLineEdit::Normal,
                                               item->data(Qt::UserRole).toString(), &ok);
    std::string error;
    if (ok && !RenameControl(forms::FromQt(item->text()), forms::FromQt(name), &error)) {
      QMessageBox::warning(this, "Rename Control", QString::fromUtf8(error.c_str()));
    }
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    auto* item = list_->currentItem();
    std::string error;
    if (item && !DeleteControl(forms::FromQt(item->text()), &error)) {
      QMessageBox::warning(this, "Delete Control", QString::fromUtf8(error.c_str()));
    }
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

bool DesignerView::AddControl(const std::string& progId, std::string* error) {
  try {
    vbide::Need(component_->Designer()).VBControls()->Add(progId);
    Reload();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    Reload();
    return false;
  }
}

bool DesignerView::RenameControl(const std::string& oldName, const std::string& newName,
                                 std::string* error) {
  try {
    auto control = FindControl(vbide::Need(component_->Designer()), oldName);
    control->Properties()->Item("Name")->SetValue(newName);
    Reload();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool DesignerView::DeleteControl(const std::string& name, std::string* error) {
  try {
    auto& form = vbide::Need(component_->Designer());
    form.VBControls()->Remove(FindControl(form, name));
    Reload();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace host
