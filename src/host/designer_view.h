#pragma once

// A simple form designer: the controls of a component's designer, which can be added, renamed
// and deleted. Each change goes through the object model, which raises the control events.

#include <QWidget>
#include <memory>
#include <string>

class QListWidget;

namespace vbide {
class VBComponent;
}

namespace host {

class DesignerView : public QWidget {
  Q_OBJECT

 public:
  explicit DesignerView(std::shared_ptr<vbide::VBComponent> component, QWidget* parent = nullptr);

  // The control classes the Add command offers.
  static const std::vector<std::string>& ControlClasses();

  // The model-level commands behind the buttons; false with the reason in `error`.
  bool AddControl(const std::string& progId, std::string* error);
  bool RenameControl(const std::string& oldName, const std::string& newName, std::string* error);
  bool DeleteControl(const std::string& name, std::string* error);
  void Reload();
  QListWidget* List() const { return list_; }

 private:
  std::shared_ptr<vbide::VBComponent> component_;
  QListWidget* list_;
};

}  // namespace host
