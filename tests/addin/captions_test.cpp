// Every form of the add-in, opened as the add-in opens it, with every page of its tab panels and
// wizards turned, shows each caption whole: a label, button, check box, option button, frame,
// tab or field caption, or a combo box's text, that does not fit the room its control has on
// screen (its rectangle clipped by every container up to the form's client area) in the font it
// is drawn with is named with its form. Each form and page is also saved as a screenshot.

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
#include <QStyle>
#include <QStyleOptionButton>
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
#include "shown_whole.h"
#include "snippets/frm_fragment_builder.h"
#include "snippets/frm_store_to_nerlix.h"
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

// The captions of one form as it now stands that are not shown whole: "form.control: text".
void CutCaptions(forms::Form& form, std::set<std::string>& cut) {
  QWidget* window = form.Window();
  const auto name = [&](QWidget* w, const QString& text) {
    const forms::Control* c = OwnerControl(w);
    return form.Name() + "." + (c ? c->Name() : w->metaObject()->className()) + ": \"" +
           Plain(text) + "\"";
  };
  const auto check = [&](QWidget* w, const QRect& box, int flags, const QString& text) {
    if (!text.isEmpty() && !ShownWhole(w, window, w->font(), box, flags, text))
      cut.insert(name(w, text));
  };
  const int mnemonic = Qt::TextShowMnemonic;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->textFormat() == Qt::RichText) continue;
      check(w, label->contentsRect(),
            static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
            label->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w);
               button && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
      // The caption stands beside the box, on one line, as the style draws it.
      QStyleOptionButton opt;
      opt.initFrom(button);
      opt.text = button->text();
      const auto element = qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                       : QStyle::SE_RadioButtonContents;
      check(w, w->style()->subElementRect(element, &opt, w),
            Qt::AlignLeft | Qt::AlignVCenter | mnemonic, button->text());
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(push);
      opt.text = push->text();
      check(w, w->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, w),
            Qt::AlignCenter | mnemonic, push->text());
    } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
      if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
        check(w, w->rect().adjusted(3, 0, -3, 0), Qt::AlignCenter | mnemonic, tool->text());
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
      check(w, QRect(6, 0, w->width() - 12, QFontMetrics(w->font()).height()),
            Qt::AlignLeft | Qt::AlignTop | mnemonic, frame->title());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (!combo->currentText().isEmpty() && !ComboTextShownWhole(combo, window))
        cut.insert(name(w, combo->currentText()));
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i)
        check(w, bar->tabRect(i) & bar->rect(), Qt::AlignCenter | mnemonic, bar->tabText(i));
    }
    if (const auto* panel =
            dynamic_cast<const forms::SizingPanel*>(forms::Control::FromWidget(w))) {
      const QFont font = w->font();
      for (const auto& c : panel->FieldCaptions())
        if (!ShownWhole(w, window, font, c.box, Qt::AlignLeft | Qt::AlignBottom,
                        forms::ToQt(c.text)))
          cut.insert(form.Name() + "." + c.field->Name() + " (caption): \"" + c.text + "\"");
      const std::string own = panel->ShownText();
      if (!own.empty() && !ShownWhole(w, window, font, w->rect().adjusted(4, 0, -4, 0),
                                      Qt::AlignLeft | Qt::AlignTop, forms::ToQt(own)))
        cut.insert(form.Name() + "." + panel->Name() + ": \"" + own + "\"");
    }
  }
}

// Turns a page of a tab panel that code may not turn: the form's own way (a wizard's Next and
// Back buttons).
using PageTurner = std::function<void(forms::Form&, forms::TabPanel&, int16_t page)>;

// The tab panel whose page holds a widget, or nullptr.
forms::TabPanel* EnclosingTabs(QWidget* w) {
  for (w = w->parentWidget(); w; w = w->parentWidget())
    if (auto* tabs = dynamic_cast<forms::TabPanel*>(forms::Control::FromWidget(w))) return tabs;
  return nullptr;
}

struct Walker {
  std::set<std::string> cut;
  std::set<std::string> unreached;  // pages the walk could not bring up
  std::vector<std::string> seen;
  std::map<std::string, PageTurner> turners;

  void Shot(forms::Form& form, const std::string& page) {
    const auto dir = BuildDir() / "screenshots" / "forms";
    std::filesystem::create_directories(dir);
    form.Window()->grab().save(
        QString::fromStdString((dir / (form.Name() + page + ".png")).string()));
  }

  void Turn(forms::Form& form, forms::TabPanel& tabs, int16_t page) {
    tabs.SetCurrTab(page);
    if (tabs.CurrTab() != page)
      if (auto it = turners.find(form.Name()); it != turners.end()) it->second(form, tabs, page);
    QApplication::processEvents();
  }

  // Every page of the tab panels that stand directly inside `outer`'s current page (or, with
  // none, on the form), and within each page the panels it holds, looked at one by one.
  void TurnPages(forms::Form& form, forms::TabPanel* outer, const std::string& prefix) {
    QWidget* window = form.Window();
    for (forms::Control* c : form.Controls()) {
      auto* tabs = dynamic_cast<forms::TabPanel*>(c);
      if (!tabs || EnclosingTabs(tabs->Widget()) != outer || !tabs->Widget()->isVisibleTo(window))
        continue;
      const int16_t current = tabs->CurrTab();
      for (int16_t i = 0; i < tabs->TabCount(); ++i) {
        const std::string page = prefix + "-" + tabs->Name() + std::to_string(i);
        Turn(form, *tabs, i);
        if (tabs->CurrTab() != i) {
          unreached.insert(form.Name() + page);
          continue;
        }
        CutCaptions(form, cut);
        Shot(form, page);
        TurnPages(form, tabs, page);
      }
      Turn(form, *tabs, current);
    }
  }

  // The form as it stands (`view` names a state a test brought it to), then every page of every
  // tab panel on it.
  void Walk(forms::Form& form, const std::string& view = "") {
    seen.push_back(form.Name());
    form.Window()->show();
    QApplication::processEvents();
    CutCaptions(form, cut);
    Shot(form, view);
    TurnPages(form, nullptr, view);
  }
};

// A person that looks at every form shown modally and then closes it; `inside` may open the
// form's own sub-dialogs first.
class WalkingPerson : public forms::ScriptedFormsPerson {
 public:
  void ShowModal(forms::Form& form) override {
    walker.Walk(form);
    if (auto it = inside.find(form.Name()); it != inside.end()) it->second(form);
    if (form.IsLoaded()) form.CloseBox();
    if (form.IsLoaded() && form.Visible()) form.Hide();
  }
  Walker walker;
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
  // The wizard turns its pages only through Next (with a component ticked) and Back.
  person->walker.turners["frmStoreToNerlix"] = [](forms::Form& f, forms::TabPanel&, int16_t page) {
    auto& wizard = static_cast<frmStoreToNerlix&>(f);
    if (page == 1) {
      wizard.btmSelectAll.UserClick();
      wizard.btmNext.UserClick();
    } else {
      wizard.btmBask.UserClick();
    }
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
  if (auto* f = connect->FormReference("frmFragmentBuilder")) {
    auto& manager = static_cast<frmFragmentBuilder&>(f->form());
    person->walker.Walk(manager);
    // Its panes show with the current row: a database's details on a root row, the record's
    // pages on a record row.
    const std::vector<std::pair<std::string, forms::Control*>> views = {
        {"-database", &manager.C1EMDB}, {"-record", &manager.C1TCodeObject}};
    for (const auto& [view, pane] : views) {
      bool shown = false;
      for (int32_t row = 0; row < manager.fgTree.Rows() && !shown; ++row) {
        manager.fgTree.UserSelect(row, 0);
        shown = pane->Visible();
      }
      if (shown)
        person->walker.Walk(manager, view);
      else
        person->walker.unreached.insert(manager.Name() + view);
    }
  } else {
    ADD_FAILURE() << "the Snippet Manager did not open";
  }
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
    person->walker.Walk(*f);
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
  const std::set<std::string> seen(person->walker.seen.begin(), person->walker.seen.end());
  for (const auto& f : expectedForms)
    EXPECT_TRUE(seen.count(f)) << f << " was not opened";
  EXPECT_EQ(person->walker.unreached, std::set<std::string>{});
  EXPECT_EQ(person->walker.cut, std::set<std::string>{});
}

}  // namespace
}  // namespace zazav::test
