// Every form of the add-in, opened as the add-in opens it, shows each caption whole: a label,
// button, check box, option button, frame, tab or field caption that does not fit its box in the
// font it is drawn with is named with its form. Each form is also saved as a screenshot.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "builders/control_naming.h"
#include "builders/frm_argument_builder.h"
#include "builders/frm_enum_builder.h"
#include "builders/frm_parameter_enum.h"
#include "builders/frm_procedure_builder.h"
#include "common/progress_bar_window.h"
#include "explorer/frm_context_menu.h"
#include "library_addin.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/panels.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/app.h"
#include "platform/vbide/addin_contract.h"
#include "platform/vbide/vbide.h"
#include "platform/win/timers.h"
#include "platform/win/windows.h"
#include "runtime/frm_error_message.h"
#include "shell/com_server.h"
#include "shell/connect.h"
#include "test_support.h"

namespace zazav::test {
namespace {

// The VB control a widget belongs to (a tab bar belongs to its tab panel).
const forms::Control* OwnerControl(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (const forms::Control* c = forms::Control::FromWidget(w)) return c;
  return nullptr;
}

std::string Plain(const QString& text) {
  QString t = text;
  t.remove(QRegularExpression("&(?=[^&])"));
  return forms::FromQt(t);
}

// The captions of one form as it now stands that do not fit: "form.control: text".
void CutCaptions(forms::Form& form, std::set<std::string>& cut) {
  QWidget* window = form.Window();
  const auto name = [&](QWidget* w, const QString& text) {
    const forms::Control* c = OwnerControl(w);
    return form.Name() + "." + (c ? c->Name() : w->metaObject()->className()) + ": \"" +
           Plain(text) + "\"";
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const QString text = label->text();
      if (text.isEmpty() || label->textFormat() == Qt::RichText) continue;
      const QRect r = label->contentsRect();
      const bool fits = label->wordWrap() ? label->heightForWidth(r.width()) <= r.height() + 1
                                          : fm.horizontalAdvance(text) <= r.width() &&
                                                fm.height() <= r.height() + 2;
      if (!fits) cut.insert(name(w, text));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      if (!check->text().isEmpty() && check->sizeHint().width() > check->width())
        cut.insert(name(w, check->text()));
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
      if (!option->text().isEmpty() && option->sizeHint().width() > option->width())
        cut.insert(name(w, option->text()));
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      const QString text = button->text();
      if (!text.isEmpty() && fm.horizontalAdvance(Plain(text).c_str()) + 6 > button->width())
        cut.insert(name(w, text));
    } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
      const QString text = tool->text();
      if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !text.isEmpty() &&
          fm.horizontalAdvance(Plain(text).c_str()) + 6 > tool->width())
        cut.insert(name(w, text));
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
      if (!frame->title().isEmpty() && fm.horizontalAdvance(frame->title()) + 12 > frame->width())
        cut.insert(name(w, frame->title()));
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      int total = 0;
      for (int i = 0; i < bar->count(); ++i)
        total += bar->tabRect(i).width();
      if (total > bar->width())
        for (int i = 0; i < bar->count(); ++i)
          cut.insert(name(w, bar->tabText(i)));
    }
    if (const auto* panel =
            dynamic_cast<const forms::SizingPanel*>(forms::Control::FromWidget(w))) {
      const QFontMetrics pm(w->font());
      for (const auto& c : panel->FieldCaptions())
        if (pm.horizontalAdvance(forms::ToQt(c.text)) > c.box.width() || c.box.left() < 0 ||
            c.box.top() < 0)
          cut.insert(form.Name() + "." + c.field->Name() + " (caption): \"" + c.text + "\"");
      const std::string own = panel->ShownText();
      if (!own.empty() && pm.horizontalAdvance(forms::ToQt(own)) + 8 > w->width())
        cut.insert(form.Name() + "." + panel->Name() + ": \"" + own + "\"");
    }
  }
}

// Every page of every tab panel is looked at, then the form is saved as a screenshot.
void Walk(forms::Form& form, std::set<std::string>& cut, std::vector<std::string>& seen) {
  seen.push_back(form.Name());
  QWidget* window = form.Window();
  window->show();
  QApplication::processEvents();
  CutCaptions(form, cut);
  // Every page of every tab panel, turned as code turns it.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* tabs = dynamic_cast<forms::TabPanel*>(forms::Control::FromWidget(w));
    if (!tabs || !w->isVisibleTo(window)) continue;
    const int16_t current = tabs->CurrTab();
    for (int16_t i = 0; i < tabs->TabCount(); ++i) {
      tabs->SetCurrTab(i);
      QApplication::processEvents();
      CutCaptions(form, cut);
    }
    tabs->SetCurrTab(current);
  }
  const auto dir = BuildDir() / "screenshots" / "forms";
  std::filesystem::create_directories(dir);
  window->grab().save(QString::fromStdString((dir / (form.Name() + ".png")).string()));
}

// A person that looks at every form shown modally and then closes it; `inside` may open the
// form's own sub-dialogs first.
class WalkingPerson : public forms::ScriptedFormsPerson {
 public:
  void ShowModal(forms::Form& form) override {
    Walk(form, cut, seen);
    if (auto it = inside.find(form.Name()); it != inside.end()) it->second(form);
    if (form.IsLoaded()) form.CloseBox();
    if (form.IsLoaded() && form.Visible()) form.Hide();
  }
  std::set<std::string> cut;
  std::vector<std::string> seen;
  std::map<std::string, std::function<void(forms::Form&)>> inside;
};

class CaptionsTest : public LibraryAddinFixture<WalkingPerson> {
 protected:
  void SetUp() override {
    LibraryAddinFixture::SetUp();
    vbe->SetActiveVBProject(vbe->OpenProject(SourceDir() / "examples" / "Example.vbp"));
    // The factory answers, so the library's wiring has made every tool form known.
    Connect();
  }
};

TEST_F(CaptionsTest, EveryFormShowsEveryCaptionWhole) {
  person->inside["frmProcedureBuilder"] = [](forms::Form& f) {
    static_cast<frmProcedureBuilder&>(f).btmAdd.UserClick();  // the Argument Builder
  };
  person->inside["frmEnumBuilder"] = [](forms::Form& f) {
    static_cast<frmEnumBuilder&>(f).btmAdd.UserClick();  // Create Parameter for Enum
  };
  const std::vector<std::function<void()>> tools = {
      [&] { connect->ShowProcedureBuilder(); },
      [&] { connect->ShowPropertyBuilder(); },
      [&] { connect->ShowClassBuilder(); },
      [&] { connect->ShowEnum(); },
      [&] { connect->ShowFormatText(); },
      [&] { connect->ShowEditErrorHandlerScheme(); },
      [&] { connect->ShowInsertErrorHandlerCode(); },
      [&] { connect->ShowRemoveErrorHandlerCode(); },
      [&] { connect->ShowGetFromNerlix(); },
      [&] { connect->ShowStoreToNerlix(); },
      [&] { connect->ShowSettings(""); },
      [&] { connect->ShowAbout(); },
  };
  for (const auto& show : tools)
    show();
  // The Snippet Manager stays open beside the IDE.
  connect->ShowProjectFragment();
  for (const char* name : {"frmFragmentBuilder"})
    if (auto* f = connect->FormReference(name)) Walk(f->form(), person->cut, person->seen);
  connect->HideProjectFragment();
  // The forms the add-in opens from its events and its error service.
  frmErrorMessage error;
  ProgressBarWindow progress;
  frmAddControl addControl;
  frmControlName controlName;
  frmUpdateControlName updateControlName;
  for (forms::Form* f : std::initializer_list<forms::Form*>{&error, &addControl, &progress,
                                                            &controlName, &updateControlName}) {
    f->Show();
    Walk(*f, person->cut, person->seen);
  }
  for (forms::Form* f : std::initializer_list<forms::Form*>{&error, &addControl, &progress,
                                                            &controlName, &updateControlName})
    f->Unload();

  const std::set<std::string> expectedForms = {"frmProcedureBuilder",
                                               "frmArgumentBuilder",
                                               "frmPropertyBuilder",
                                               "frmClassBuilder",
                                               "frmEnumBuilder",
                                               "frmParameterEnum",
                                               "frmFormatText",
                                               "frmErrorHandlerScheme",
                                               "frmInsertErrorHandlerCode",
                                               "frmRemoveErrorHandlerCode",
                                               "frmGetFromNerlix",
                                               "frmStoreToNerlix",
                                               "frmSettings",
                                               "frmAbout",
                                               "frmFragmentBuilder",
                                               "frmErrorMessage",
                                               "ProgressBarWindow",
                                               "frmAddControl",
                                               "frmControlName",
                                               "frmUpdateControlName"};
  const std::set<std::string> seen(person->seen.begin(), person->seen.end());
  for (const auto& f : expectedForms)
    EXPECT_TRUE(seen.count(f)) << f << " was not opened";
  EXPECT_EQ(person->cut, std::set<std::string>{});
}

}  // namespace
}  // namespace zazav::test
