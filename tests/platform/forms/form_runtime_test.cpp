#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms_mouse.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/menu.h"
#include "platform/forms/panels.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/error.h"

using namespace forms;

namespace {

// A small form with one control of each kind; every event appends to a log.
class frmProbe : public Form {
 public:
  frmProbe() : Form("frmProbe") {
    txtName.Change += [this] { log.push_back("txtName_Change"); };
    chkFlag.Click += [this] { log.push_back("chkFlag_Click"); };
    optA.Click += [this] { log.push_back("optA_Click"); };
    optB.Click += [this] { log.push_back("optB_Click"); };
    cboStyle.Click += [this] { log.push_back("cboStyle_Click"); };
    cboList.Click += [this] { log.push_back("cboList_Click"); };
    cboStyle.Change += [this] { log.push_back("cboStyle_Change"); };
    lstItems.Click += [this] { log.push_back("lstItems_Click"); };
    vsSpin.Change += [this] { log.push_back("vsSpin_Change"); };
    btmOK.Click += [this] {
      log.push_back("btmOK_Click");
      SetTag("OK");
      Hide();
    };
    for (Control* c : std::vector<Control*>{&txtName, &txtOther, &btmOK}) {
      c->GotFocus += [this, c] { log.push_back(c->Name() + "_GotFocus"); };
      c->LostFocus += [this, c] { log.push_back(c->Name() + "_LostFocus"); };
    }
    mnuPick.Click += [this] { log.push_back("mnuPick_Click"); };
    lblCaption.Click += [this] { log.push_back("lblCaption_Click"); };
    txtName.KeyPress += [this](int16_t& ascii) {
      log.push_back("txtName_KeyPress " + std::to_string(ascii));
      if (ascii == '!') ascii = 0;  // refused
    };
  }
  int loads = 0, unloads = 0, activates = 0;
  std::vector<std::string> log;
  int16_t cancelUnload = 0;

  TextBox txtName{*this, "txtName"};
  TextBox txtOther{*this, "txtOther"};
  CheckBox chkFlag{*this, "chkFlag"};
  Frame fraGroup{*this, "fraGroup"};
  OptionButton optA{fraGroup, "optA"};
  OptionButton optB{fraGroup, "optB"};
  OptionButton optOutside{*this, "optOutside"};
  ComboBox cboStyle{*this, "cboStyle"};
  ComboBox cboList{*this, "cboList"};
  ListBox lstItems{*this, "lstItems"};
  VScrollBar vsSpin{*this, "vsSpin"};
  CommandButton btmOK{*this, "btmOK"};
  Label lblCaption{*this, "lblCaption"};
  Menu mnuPopup{*this, "mnuPopup"};
  Menu mnuPick{mnuPopup, "mnuPick"};

 protected:
  void Design() override {
    SetCaption("Probe");
    SetClientSize(4800, 3600);
    txtName.SetText("design");
    cboList.SetStyle(vbComboDropdownList);
    lstItems.AddItem("first");
    lstItems.AddItem("second");
    vsSpin.SetMin(20);  // a spin: the top end is the upper bound
    vsSpin.SetMax(1);
    vsSpin.SetValue(4);
    mnuPopup.SetVisible(false);
  }
  void Form_Load() override { ++loads; }
  void Form_Activate() override { ++activates; }
  void Form_Unload(int16_t& cancel) override {
    ++unloads;
    cancel = cancelUnload;
  }
};

class FormRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    person = std::make_shared<ScriptedFormsPerson>();
    vb::SetPerson(person);
  }
  std::shared_ptr<ScriptedFormsPerson> person;
};

TEST_F(FormRuntimeTest, ValueSetFromCodeFiresOnceAndUnchangedValueFiresNothing) {
  frmProbe f;
  f.Load();
  f.log.clear();

  struct Case {
    const char* what;
    std::function<void()> set;
    const char* event;
  };
  const std::vector<Case> cases = {
      {"text", [&] { f.txtName.SetText("abc"); }, "txtName_Change"},
      {"check", [&] { f.chkFlag.SetValue(vbChecked); }, "chkFlag_Click"},
      {"check grayed", [&] { f.chkFlag.SetValue(vbGrayed); }, "chkFlag_Click"},
      {"option", [&] { f.optA.SetValue(true); }, "optA_Click"},
      {"spin", [&] { f.vsSpin.SetValue(7); }, "vsSpin_Change"},
      {"list", [&] { f.lstItems.SetListIndex(1); }, "lstItems_Click"},
  };
  for (const auto& c : cases) {
    f.log.clear();
    c.set();
    EXPECT_THAT(f.log, ::testing::ElementsAre(c.event)) << c.what;
    f.log.clear();
    c.set();  // the same value again
    EXPECT_TRUE(f.log.empty()) << c.what;
  }
}

TEST_F(FormRuntimeTest, OptionGroupIsTheContainer) {
  frmProbe f;
  f.optA.SetValue(true);
  f.optOutside.SetValue(true);
  f.log.clear();
  f.optB.SetValue(true);
  EXPECT_THAT(f.log, ::testing::ElementsAre("optB_Click"));  // optA is cleared silently
  EXPECT_FALSE(f.optA.Value());
  EXPECT_TRUE(f.optOutside.Value());  // another container, another group
  f.optB.SetValue(false);
  EXPECT_THAT(f.log, ::testing::ElementsAre("optB_Click"));
}

TEST_F(FormRuntimeTest, ComboListIndexAndTextFollowVb) {
  frmProbe f;
  for (auto* c : {&f.cboStyle, &f.cboList}) {
    c->AddItem("Alpha");
    c->AddItem("Beta");
  }
  f.log.clear();
  f.cboList.SetText("beta");  // style 2: selects the item of that text, case aside
  EXPECT_EQ(f.cboList.ListIndex(), 1);
  EXPECT_EQ(f.cboList.Text(), "Beta");
  EXPECT_THAT(f.log, ::testing::ElementsAre("cboList_Click"));
  f.log.clear();
  f.cboList.SetListIndex(1);
  EXPECT_TRUE(f.log.empty());
  try {
    f.cboList.SetText("Gamma");
    FAIL() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), 383);
  }

  f.cboStyle.SetListIndex(0);  // style 0: the text follows the item, Change then Click
  EXPECT_THAT(f.log, ::testing::ElementsAre("cboStyle_Change", "cboStyle_Click"));
  EXPECT_EQ(f.cboStyle.Text(), "Alpha");
  f.log.clear();
  f.cboStyle.SetText("typed");
  EXPECT_THAT(f.log, ::testing::ElementsAre("cboStyle_Change"));
  EXPECT_EQ(f.cboStyle.ListIndex(), -1);
  f.cboList.Clear();
  EXPECT_EQ(f.cboList.ListIndex(), -1);
  EXPECT_EQ(f.cboList.Text(), "");
  f.cboList.AddItem("Gamma");
  f.cboList.AddItem("\xC9t\xE9");  // the code page's letters match in either case too
  f.cboList.SetText("\xE9T\xC9");
  EXPECT_EQ(f.cboList.ListIndex(), 1);
  EXPECT_EQ(f.cboList.Text(), "\xC9t\xE9");
}

// The widgets show what the lists hold after every kind of change: the items, the selected one
// and a combo's edit text, and a list box's selected items, whichever way the change came.
TEST_F(FormRuntimeTest, ListWidgetsShowTheListAfterEveryChange) {
  frmProbe f;
  f.Load();
  f.lstItems.Clear();
  f.lstItems.SetMultiSelect(2);
  const auto shown = [](ListControl& c, QWidget* w) {
    std::string out;
    for (int32_t i = 0; i < c.ListCount(); ++i)
      out += (i ? "|" : "") + c.List(i);
    const auto* combo = qobject_cast<QComboBox*>(w);
    const auto* list = qobject_cast<QListWidget*>(w);
    std::string widget;
    const int n = combo ? combo->count() : list->count();
    for (int i = 0; i < n; ++i) {
      const QString t = combo ? combo->itemText(i) : list->item(i)->text();
      widget += (i ? "|" : "") + t.toStdString();
    }
    EXPECT_EQ(widget, out);
    EXPECT_EQ(combo ? combo->currentIndex() : list->currentRow(), c.ListIndex());
  };
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    shown(f.cboStyle, f.cboStyle.Widget());
    shown(f.cboList, f.cboList.Widget());
    shown(f.lstItems, f.lstItems.Widget());
    EXPECT_EQ(qobject_cast<QComboBox*>(f.cboStyle.Widget())->currentText().toStdString(),
              f.cboStyle.Text());
    auto* list = qobject_cast<QListWidget*>(f.lstItems.Widget());
    for (int32_t i = 0; i < f.lstItems.ListCount(); ++i)
      EXPECT_EQ(list->item(i)->isSelected(), f.lstItems.Selected(i)) << "item " << i;
  };
  struct Step {
    const char* what;
    std::function<void(ListControl&)> run;
  };
  const std::vector<Step> steps = {
      {"first item into an empty list", [](ListControl& c) { c.AddItem("Beta"); }},
      {"added at the end", [](ListControl& c) { c.AddItem("Delta"); }},
      {"added in front", [](ListControl& c) { c.AddItem("Alpha", 0); }},
      {"selected by code",
       [&](ListControl& c) {
         if (&c == &f.lstItems) {
           f.lstItems.SetSelected(0, true);
           f.lstItems.SetSelected(1, true);
           f.lstItems.SetSelected(2, true);
         } else {
           static_cast<ComboBox&>(c).SetListIndex(1);
         }
       }},
      {"added inside the selection", [](ListControl& c) { c.AddItem("Gamma", 1); }},
      {"renamed", [](ListControl& c) { c.SetList(0, "Aleph"); }},
      {"removed before the selection", [](ListControl& c) { c.RemoveItem(0); }},
      {"appended together after the selection",
       [](ListControl& c) {
         c.AddItems({"Epsilon", "Zeta"});
         EXPECT_EQ(c.List(c.NewIndex()), "Zeta");
       }},
      {"cleared", [](ListControl& c) { c.Clear(); }},
      {"filled again",
       [](ListControl& c) {
         for (const char* t : {"One", "Two", "Three"})
           c.AddItem(t);
       }},
  };
  for (const Step& s : steps) {
    for (ListControl* c : std::vector<ListControl*>{&f.cboStyle, &f.cboList, &f.lstItems})
      s.run(*c);
    check(s.what);
  }
  f.cboStyle.SetText("typed");
  f.cboList.SetText("two");
  f.cboStyle.UserSelect(2);
  f.cboList.UserSelect(1);  // the selected one again
  check("chosen by text and by the user");
  f.cboList.SetSorted(true);
  f.cboList.AddItem("Four");
  f.cboStyle.AddItem("Zero", 0);
  check("sorted and in front of the selection");
  EXPECT_EQ(f.cboList.Text(), "Two");
  f.cboList.AddItems({"Zulu", "Alpha"});  // a sorted list places each
  check("appended together into a sorted list");
  EXPECT_EQ(f.cboList.List(0), "Alpha");
  EXPECT_EQ(f.cboList.List(f.cboList.ListCount() - 1), "Zulu");
  EXPECT_EQ(f.cboList.Text(), "Two");
  EXPECT_EQ(f.cboStyle.Text(), "Three");
}

TEST_F(FormRuntimeTest, UserActionsRaiseTheSameEvents) {
  frmProbe f;
  f.Show();
  f.lstItems.AddItem("one");
  f.lstItems.AddItem("two");
  f.log.clear();
  f.vsSpin.ScrollBarWidget()->triggerAction(QAbstractSlider::SliderSingleStepSub);  // up arrow
  EXPECT_EQ(f.vsSpin.Value(), 5);  // Min is the upper bound, so up raises the value
  static_cast<QAbstractButton*>(f.chkFlag.Widget())->click();
  EXPECT_EQ(f.chkFlag.Value(), vbChecked);
  f.cboList.AddItem("x");
  f.cboList.UserSelect(0);
  EXPECT_THAT(f.log, ::testing::ElementsAre("vsSpin_Change", "chkFlag_Click", "cboList_Click"));
  f.Unload();
}

// A person's clicks, Ctrl and Shift clicks and keys on a list box with several selections choose
// items as VB's list box does: MultiSelect 1 toggles the clicked item or, with the space bar, the
// item with the focus; MultiSelect 2 selects the clicked item alone, Ctrl toggles, Shift selects
// from the anchor to the item, the arrows move the selection. Selected, ListIndex and the widget
// follow, and each action raises one Click.
TEST_F(FormRuntimeTest, MultiSelectListsTakeThePersonsClicksAndKeys) {
  struct Step {
    const char* what;
    std::function<void(QListWidget*)> act;
    const char* selected;  // what Selected answers and the widget shows, item by item
    int32_t listIndex;
    int clicks;
  };
  const auto click = [](int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    return [row, keys](QListWidget* list) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                        list->visualItemRect(list->item(row)).center());
    };
  };
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    return [k, keys](QListWidget* list) { QTest::keyClick(list, k, keys); };
  };
  const auto drag = [](int from, int to) {
    return [from, to](QListWidget* list) {
      const auto at = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
      QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(from));
      QMouseEvent move(QEvent::MouseMove, QPointF(at(to)), list->viewport()->mapToGlobal(at(to)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(list->viewport(), &move);
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(to));
    };
  };
  const auto below = [](QListWidget* list) {  // the empty room below the last item
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(last.center().x(), last.bottom() + 20));
  };
  const std::vector<Step> simple = {
      {"click", click(1), "01000", 1, 1},
      {"click another", click(3), "01010", 3, 1},
      {"click the first again", click(1), "00010", 1, 1},
      {"Shift changes nothing", click(4, Qt::ShiftModifier), "00011", 4, 1},
      {"up moves the focus only", key(Qt::Key_Up), "00011", 3, 1},
      {"space", key(Qt::Key_Space), "00001", 3, 1},
      {"space again", key(Qt::Key_Space), "00011", 3, 1},
      {"below the items", below, "00011", 3, 0},
  };
  const std::vector<Step> extended = {
      {"click", click(1), "01000", 1, 1},
      {"Ctrl+click", click(3, Qt::ControlModifier), "01010", 3, 1},
      {"Shift+click from the anchor", click(0, Qt::ShiftModifier), "11110", 0, 1},
      {"click", click(2), "00100", 2, 1},
      {"Shift+click", click(4, Qt::ShiftModifier), "00111", 4, 1},
      {"Ctrl+click toggles", click(3, Qt::ControlModifier), "00101", 3, 1},
      {"Ctrl+click moves the anchor", click(0, Qt::ControlModifier), "10101", 0, 1},
      {"Shift+click selects the range alone", click(2, Qt::ShiftModifier), "11100", 2, 1},
      {"down", key(Qt::Key_Down), "00010", 3, 1},
      {"Shift+down", key(Qt::Key_Down, Qt::ShiftModifier), "00011", 4, 1},
      {"Shift+up back to the anchor", key(Qt::Key_Up, Qt::ShiftModifier), "00010", 3, 1},
      {"home", key(Qt::Key_Home), "10000", 0, 1},
      {"Shift+end", key(Qt::Key_End, Qt::ShiftModifier), "11111", 4, 1},
      {"Ctrl+space", key(Qt::Key_Space, Qt::ControlModifier), "11110", 4, 1},
      {"below the items", below, "11110", 4, 0},
      {"a drag selects the items it passes", drag(1, 3), "01110", 3, 1},
  };
  for (const int mode : {1, 2}) {
    frmProbe f;
    f.Show();
    f.lstItems.Clear();
    f.lstItems.SetMultiSelect(mode);
    f.lstItems.Move(120, 120, 2400, 2400);  // room for every item
    for (const char* t : {"a", "b", "c", "d", "e"})
      f.lstItems.AddItem(t);
    auto* list = qobject_cast<QListWidget*>(f.lstItems.Widget());
    ASSERT_TRUE(list);
    ASSERT_TRUE(
        list->viewport()->rect().contains(list->visualItemRect(list->item(4)).bottomLeft()));
    for (const Step& s : mode == 1 ? simple : extended) {
      SCOPED_TRACE(std::string("MultiSelect ") + std::to_string(mode) + ": " + s.what);
      f.log.clear();
      s.act(list);
      std::string selected, shown;
      for (int32_t i = 0; i < f.lstItems.ListCount(); ++i) {
        selected += f.lstItems.Selected(i) ? '1' : '0';
        shown += list->item(i)->isSelected() ? '1' : '0';
      }
      EXPECT_EQ(selected, s.selected);
      EXPECT_EQ(shown, s.selected);
      EXPECT_EQ(f.lstItems.ListIndex(), s.listIndex);
      EXPECT_EQ(list->currentRow(), s.listIndex);  // the focus rectangle
      EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "lstItems_Click"), s.clicks);
    }
    // Code that clears a selected item (which takes the focus) shows it cleared too.
    int32_t first = 0;
    while (!f.lstItems.Selected(first))
      ++first;
    f.lstItems.SetSelected(first, false);
    EXPECT_EQ(f.lstItems.ListIndex(), first);
    EXPECT_FALSE(list->item(first)->isSelected());
    f.Unload();
  }
}

// A form shown modeless is the tool window of its owner (the owner form, or else the main window
// the program set), which the window system keeps it above; a modal form keeps the window it had.
TEST_F(FormRuntimeTest, AModelessFormIsTheToolWindowOfItsOwner) {
  EnsureApp();
  QWidget main;
  main.show();
  struct MainWindow {
    explicit MainWindow(QWidget* w) { Form::SetMainWindow(w); }
    ~MainWindow() { Form::SetMainWindow(nullptr); }
  } owning(&main);
  frmProbe f, other;
  const auto ownerOf = [](Form& form) -> QWindow* {
    QWidget* w = form.Window();
    return w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
  };
  const auto expectOwned = [&](Form& form, QWidget* owner, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(form.Window()->isVisible());
    EXPECT_TRUE(form.Window()->isWindow());
    EXPECT_EQ(form.Window()->windowType(), owner ? Qt::Tool : Qt::Dialog);
    EXPECT_EQ(ownerOf(form), owner ? owner->windowHandle() : nullptr);
  };
  f.Show(vbModeless);
  expectOwned(f, &main, "modeless");
  f.SetBorderStyle(vbFixedSingle);  // the window made anew keeps its owner
  expectOwned(f, &main, "restyled while shown");
  f.Hide();
  other.Show(vbModeless);
  f.Show(vbModeless, &other);
  expectOwned(f, other.Window(), "with an owner form");
  f.Unload();
  person->OnShowModal("frmProbe", [&](Form& shown) {
    expectOwned(shown, nullptr, "modal");
    shown.Unload();
  });
  f.Show(vbModal);
  Form::SetMainWindow(nullptr);
  f.Show(vbModeless);
  expectOwned(f, nullptr, "no main window");
  f.Unload();
  other.Unload();
}

TEST_F(FormRuntimeTest, FocusEventsInVbOrderIncludingSetFocusInsideLostFocus) {
  frmProbe f;
  f.Show();
  f.txtName.SetFocus();
  f.log.clear();
  f.txtOther.SetFocus();
  EXPECT_THAT(f.log, ::testing::ElementsAre("txtName_LostFocus", "txtOther_GotFocus"));

  // A LostFocus handler sending the focus back: the move in progress completes first.
  bool once = true;
  f.txtOther.LostFocus += [&] {
    if (once) {
      once = false;
      f.txtOther.SetFocus();
    }
  };
  f.log.clear();
  f.btmOK.SetFocus();
  EXPECT_THAT(f.log, ::testing::ElementsAre("txtOther_LostFocus", "btmOK_GotFocus",
                                            "btmOK_LostFocus", "txtOther_GotFocus"));
  EXPECT_EQ(f.ActiveControl(), &f.txtOther);
  f.txtOther.SetEnabled(false);
  EXPECT_THROW(f.txtOther.SetFocus(), vb::VbError);
  f.Unload();
}

TEST_F(FormRuntimeTest, LoadsOnFirstUseAndUnloadRestoresTheDesign) {
  frmProbe f;
  EXPECT_EQ(f.loads, 0);
  EXPECT_EQ(f.txtName.Text(), "design");  // first use loads the form
  EXPECT_EQ(f.loads, 1);
  EXPECT_TRUE(f.log.empty());  // the design raises no events
  const int32_t firstHandle = f.hWnd();
  EXPECT_EQ(Form::FromHwnd(firstHandle), &f);
  f.SetTag("pending");
  f.txtName.SetText("typed");
  f.Unload();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(Form::FromHwnd(firstHandle), nullptr);
  EXPECT_EQ(f.Tag(), "");  // reloaded with the design values
  EXPECT_EQ(f.txtName.Text(), "design");
  EXPECT_EQ(f.loads, 2);
  EXPECT_NE(f.hWnd(), firstHandle);

  f.cancelUnload = 1;  // Form_Unload may refuse
  f.Unload();
  EXPECT_TRUE(f.IsLoaded());
}

TEST_F(FormRuntimeTest, ScriptedSeamAnswersModalFormAndMessageBoxWithoutBlocking) {
  frmProbe f;
  int answer = 0;
  person->AnswerMsgBox(vb::vbYes);
  person->OnShowModal("frmProbe", [&](Form& shown) {
    EXPECT_TRUE(shown.IsModal());
    EXPECT_TRUE(shown.Visible());
    answer = vb::person().MsgBox("Go on?", vb::vbYesNo, "ZazavUV6");  // inside the modal loop
    f.btmOK.SetValue(true);                                           // OK hides the form
  });
  f.Show(vbModal);
  EXPECT_EQ(answer, vb::vbYes);
  EXPECT_EQ(f.Tag(), "OK");
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_EQ(f.activates, 1);
  ASSERT_EQ(person->EventsOfKind("ShowModal").size(), 1u);
  EXPECT_EQ(person->EventsOfKind("ShowModal")[0].title, "Probe");

  // The close box unloads; a script that leaves the form open is an error.
  person->OnShowModal("frmProbe", [](Form& shown) { shown.CloseBox(); });
  f.Show(vbModal);
  EXPECT_FALSE(f.IsLoaded());
  person->OnShowModal("frmProbe", [](Form&) {});
  EXPECT_THROW(f.Show(vbModal), vb::VbError);
}

TEST_F(FormRuntimeTest, PopupMenuRunsTheChosenItemBeforeReturning) {
  frmProbe f;
  person->AnswerPopupMenu("mnuPick");
  person->AnswerPopupMenu("");
  f.PopupMenu(f.mnuPopup);
  EXPECT_THAT(f.log, ::testing::ElementsAre("mnuPick_Click"));
  f.PopupMenu(f.mnuPopup);  // dismissed
  EXPECT_EQ(f.log.size(), 1u);
}

TEST_F(FormRuntimeTest, UnscriptedModalFormRaisesInsteadOfBlocking) {
  vb::SetPerson(std::make_shared<vb::ScriptedPerson>());  // a person that answers no forms
  frmProbe f;
  EXPECT_THROW(f.Show(vbModal), vb::VbError);
}

TEST_F(FormRuntimeTest, SizesInTwipsAndScaleConversions) {
  frmProbe f;
  EXPECT_EQ(f.Width(), 4800);
  EXPECT_EQ(f.Height(), 3600);
  EXPECT_DOUBLE_EQ(f.ScaleX(4800, vbTwips, vbPixels), 320.0);
  EXPECT_DOUBLE_EQ(f.ScaleY(1, vbInches, vbTwips), 1440.0);
  f.SetScaleMode(vbPixels);
  EXPECT_DOUBLE_EQ(f.ScaleWidth(), 320.0);
  EXPECT_DOUBLE_EQ(f.ScaleX(f.Width(), vbTwips), 320.0);  // to the form's own scale mode
  f.Show();
  f.SetWindowState(vbMaximized);
  EXPECT_EQ(f.WindowState(), vbMaximized);
  f.Unload();
  EXPECT_EQ(f.WindowState(), vbNormal);
}

}  // namespace

namespace {

TEST_F(FormRuntimeTest, TypingRaisesKeyPressThenChangeAndKeyAsciiZeroSwallowsTheKey) {
  frmProbe f;
  f.Show();
  f.txtName.SetText("");
  f.log.clear();
  QWidget* edit = f.txtName.Widget();
  for (QChar c : QString("a!")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(f.txtName.Text(), "a");
  EXPECT_THAT(f.log, ::testing::ElementsAre("txtName_KeyPress 97", "txtName_Change",
                                            "txtName_KeyPress 33"));
  EXPECT_EQ(f.txtName.SelStart(), 1);  // the caret the user left

  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f.lblCaption.Widget(), &click);
  EXPECT_EQ(f.log.back(), "lblCaption_Click");

  EXPECT_NO_THROW(f.SetFocus());
  f.Hide();
  EXPECT_THROW(f.SetFocus(), vb::VbError);  // a hidden form cannot take the focus
  f.Unload();
}

}  // namespace

namespace {

TEST_F(FormRuntimeTest, AnErrorLeftByAUsersActionIsShownNotThrownThroughQt) {
  frmProbe f;
  f.Show();
  f.chkFlag.Click += [] { vb::Raise(vb::err::kInvalidProcedureCall, "frmProbe", "bad click"); };
  person->AnswerMsgBox(vb::vbOK);
  static_cast<QAbstractButton*>(f.chkFlag.Widget())->click();  // the user's click
  const auto boxes = person->EventsOfKind("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Run-time error '5':\r\n\r\nbad click");
  EXPECT_EQ(boxes[0].buttons, vb::vbCritical);
  EXPECT_THROW(f.chkFlag.SetValue(vbUnchecked), vb::VbError);  // from code it reaches the caller
  f.Unload();
}

}  // namespace

namespace {

class frmSelfClosing : public Form {
 public:
  frmSelfClosing() : Form("frmSelfClosing") {}
  int loads = 0;

 protected:
  void Form_Load() override { ++loads; }
  void Form_Activate() override { Unload(); }
};

TEST_F(FormRuntimeTest, AFormUnloadedByItsActivateEndsTheModalShowAtOnce) {
  frmSelfClosing f;
  f.Show(vbModal);  // no script needed: nothing is left to wait for
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.loads, 1);
  EXPECT_TRUE(person->EventsOfKind("ShowModal").empty());
}

}  // namespace

namespace {

// A modeless window each of whose controls releases the form from its own Click, as a tool
// window's Exit does through the add-in's dispatcher (unloaded, then its last reference dropped).
class frmReleased : public Form {
 public:
  explicit frmReleased(std::unique_ptr<frmReleased>& owner) : Form("frmReleased") {
    for (Control* c : Controls())
      c->Click += [this, &owner] {
        Unload();
        owner.reset();
      };
  }
  CommandButton btmExit{*this, "btmExit"};
  DropDownButton btmTool{*this, "btmTool"};
  ButtonPlus btmPlus{*this, "btmPlus"};
  CheckBox chkDone{*this, "chkDone"};
  OptionButton optClose{*this, "optClose"};
  Label lblClose{*this, "lblClose"};

 protected:
  void Design() override {
    SetCaption("Released");
    SetClientSize(4800, 2400);
    btmExit.SetCaption("Exit");
    btmExit.Move(120, 120, 1200, 360);
    btmTool.SetCaption("Tool");
    btmTool.Move(1440, 120, 735, 360);
    btmPlus.Move(2280, 120, 375, 360);
    chkDone.SetCaption("Done");
    chkDone.Move(120, 600, 1200, 300);
    optClose.SetCaption("Close");
    optClose.Move(120, 1020, 1200, 300);
    lblClose.SetCaption("Close");
    lblClose.Move(120, 1440, 1200, 300);
  }
};

// Qt goes on with the control's widget once its Click is done (a button reads itself as the
// release ends): a form released inside the Click keeps its widgets until the event is over, and
// they go then.
TEST_F(FormRuntimeTest, AFormReleasedByItsOwnControlsClickGoesOnceTheEventIsOver) {
  const std::vector<std::pair<const char*, Control& (*)(frmReleased&)>> cases = {
      {"command button", [](frmReleased& f) -> Control& { return f.btmExit; }},
      {"toolbar button", [](frmReleased& f) -> Control& { return f.btmTool; }},
      {"picture button", [](frmReleased& f) -> Control& { return f.btmPlus; }},
      {"check box", [](frmReleased& f) -> Control& { return f.chkDone; }},
      {"option button", [](frmReleased& f) -> Control& { return f.optClose; }},
      {"label", [](frmReleased& f) -> Control& { return f.lblClose; }},
  };
  for (const auto& [what, control] : cases) {
    SCOPED_TRACE(what);
    std::unique_ptr<frmReleased> owner;
    owner = std::make_unique<frmReleased>(owner);
    owner->Show(vbModeless);
    const QPointer<QWidget> widget = control(*owner).Widget();
    const QPointer<QWidget> window = owner->Window();
    bool heldThroughTheEvent = false;
    zazav::test::ClickAt(widget, widget->rect().center(),
                         [&] { heldThroughTheEvent = !widget.isNull() && !window.isNull(); });
    EXPECT_EQ(owner, nullptr) << "the Click released the form";
    EXPECT_TRUE(heldThroughTheEvent);
    EXPECT_TRUE(widget.isNull());
    EXPECT_TRUE(window.isNull());
  }
}

}  // namespace

namespace {

// A number box paired with a spin, as the formatter's dialog has them: each corrects the other
// from its Change event, and the rule that an unchanged value raises nothing ends the exchange.
class frmSpin : public Form {
 public:
  frmSpin() : Form("frmSpin") {
    txtPcs.Change += [this] {
      log.push_back("txtPcs_Change " + txtPcs.Text());
      const std::string t = txtPcs.Text();
      const bool number = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
      if (!number || std::stoi(t) < 1) return txtPcs.SetText("1");
      if (std::stoi(t) > 20) return txtPcs.SetText("20");
      VScrollPcs.SetValue(std::stoi(t));
    };
    VScrollPcs.Change += [this] {
      log.push_back("VScrollPcs_Change " + std::to_string(VScrollPcs.Value()));
      txtPcs.SetText(std::to_string(VScrollPcs.Value()));
    };
  }
  TextBox txtPcs{*this, "txtPcs"};
  VScrollBar VScrollPcs{*this, "VScrollPcs"};
  std::vector<std::string> log;

 protected:
  void Design() override {
    VScrollPcs.SetMin(20);
    VScrollPcs.SetMax(1);
    VScrollPcs.SetValue(4);
    txtPcs.SetText("4");
  }
};

TEST_F(FormRuntimeTest, ChangeEventsReenterAndEndWhenNothingChanges) {
  frmSpin f;
  f.txtPcs.SetText("25");
  EXPECT_THAT(f.log, ::testing::ElementsAre("txtPcs_Change 25", "txtPcs_Change 20",
                                            "VScrollPcs_Change 20"));
  EXPECT_EQ(f.txtPcs.Text(), "20");
  f.log.clear();
  f.VScrollPcs.ScrollBarWidget()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // down
  EXPECT_THAT(f.log, ::testing::ElementsAre("VScrollPcs_Change 19", "txtPcs_Change 19"));
  f.log.clear();
  f.txtPcs.SetText("");
  EXPECT_THAT(f.log,
              ::testing::ElementsAre("txtPcs_Change ", "txtPcs_Change 1", "VScrollPcs_Change 1"));
}

// The rows of a control's picture, right of its box, that hold the caption's ink (anything much
// darker than the face it is drawn on): first and last, or -1 and -2 when none.
std::pair<int, int> InkRows(QWidget* w) {
  QApplication::processEvents();
  const QImage picture = w->grab().toImage();
  int first = -1, last = -2;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 18; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 110) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

// The label that shows a control's wrapped caption, when one is shown.
QLabel* WrappedCaption(QWidget* w) {
  for (QLabel* label : w->findChildren<QLabel*>())
    if (label->isVisibleTo(w)) return label;
  return nullptr;
}

// A check box or option button two lines of its font tall wraps its caption, as VB's do, and
// shows all of it; a shorter one keeps it on one line, cut at the right edge. The same control
// follows each new height.
TEST_F(FormRuntimeTest, CheckAndOptionCaptionsWrapWhenTheControlHoldsTwoLines) {
  frmProbe f;
  f.Show();
  const std::string caption =
      "Create Classes/Folders/Modules etc. Folders structure to mimic the project's components "
      "organization";
  // One line of the font as text is laid out in it.
  const int line = QFontMetrics(f.chkFlag.Widget()->font())
                       .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, "A")
                       .height();
  const struct {
    int height;  // pixels
    bool wraps;
  } cases[] = {{line + 6, false},
               {3 * line, true},
               {2 * line - 1, false},
               {2 * line, true},
               {line + 6, false}};
  for (Control* c : std::vector<Control*>{&f.chkFlag, &f.optOutside}) {
    if (auto* check = dynamic_cast<CheckBox*>(c)) check->SetCaption(caption);
    if (auto* option = dynamic_cast<OptionButton*>(c)) option->SetCaption(caption);
    auto* button = static_cast<QAbstractButton*>(c->Widget());
    for (const auto& k : cases) {
      SCOPED_TRACE(c->Name() + " " + std::to_string(k.height) + " pixels");
      c->Move(120, 120, 5265, k.height * kTwipsPerPixel);
      const auto [top, bottom] = InkRows(button);
      ASSERT_GE(top, 0) << "no caption drawn";
      QLabel* wrapped = WrappedCaption(button);
      if (k.wraps) {
        EXPECT_GT(bottom - top + 1, line + line / 2) << "drawn on one line";
        ASSERT_NE(wrapped, nullptr);
        EXPECT_EQ(FromQt(wrapped->text()), caption);
        EXPECT_TRUE(wrapped->wordWrap());
        const QRect room = wrapped->contentsRect();
        const QRect needed =
            QFontMetrics(wrapped->font())
                .boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                              wrapped->text());
        EXPECT_TRUE(room.contains(needed)) << "the wrapped caption is cut";
        EXPECT_EQ(needed.height(), 2 * line);
      } else {
        EXPECT_LE(bottom - top + 1, line) << "drawn on more than one line";
        EXPECT_EQ(wrapped, nullptr);
        EXPECT_EQ(FromQt(button->text()), caption);
      }
    }
  }
  f.Unload();
}

// A wrapped caption is part of the control: a click on its second line clicks it, and its access
// key still does, while the ampersand is not shown.
TEST_F(FormRuntimeTest, AWrappedCaptionTakesClicksAndKeepsItsAccessKey) {
  frmProbe f;
  f.Show();
  f.chkFlag.SetCaption(
      "&Mimic the project's organization with one folder for each kind of component");
  f.chkFlag.Move(120, 120, 3000, 600);
  auto* button = static_cast<QAbstractButton*>(f.chkFlag.Widget());
  QLabel* wrapped = WrappedCaption(button);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(FromQt(wrapped->text()),
            "Mimic the project's organization with one folder for each kind of component");
  EXPECT_EQ(button->shortcut(), QKeySequence("Alt+M"));
  f.log.clear();
  const auto [top, bottom] = InkRows(button);
  zazav::test::ClickAt(button, QPoint(wrapped->geometry().left() + 20, bottom - 2));
  EXPECT_EQ(f.chkFlag.Value(), vbChecked);
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "chkFlag_Click"), 1);
  f.Unload();
}

}  // namespace

// Every list the forms draw, a list box and the drop-down of a combo box of each style, gives each
// row the full height of its font's line: the ink of a text that fills it (a bracket at the top,
// an underscore and descenders at the foot) keeps off the row's first and last pixel rows. A row
// of the font's rounded height cut the underscore off "[mItems_Changed]".
TEST_F(FormRuntimeTest, ListRowsHoldTheWholeLineOfTheirFont) {
  const std::vector<std::string> items = {"Current Method    [mItems_Changed]", "[gjpqy_Changed]",
                                          "Current Component [mItems_Changed]"};
  frmProbe f;
  f.Show();
  for (const StdFont& font : {StdFont("Courier New", 8.25), StdFont("Courier New", 9),
                              StdFont("MS Sans Serif", 8.25), StdFont("Arial", 12)}) {
    for (ListControl* c : std::vector<ListControl*>{&f.cboStyle, &f.cboList, &f.lstItems}) {
      SCOPED_TRACE(c->Name() + " in " + font.Name() + " " + std::to_string(font.Size()));
      c->Clear();
      c->AddItems(items);
      c->SetFont(font);
      c->Move(120, 120, 4500, c == &f.lstItems ? 2400 : 345);
      auto* combo = qobject_cast<QComboBox*>(c->Widget());
      QAbstractItemView* view = combo ? combo->view() : qobject_cast<QListWidget*>(c->Widget());
      ASSERT_NE(view, nullptr);
      if (combo) {
        combo->setCurrentIndex(0);
        combo->showPopup();
      }
      QApplication::processEvents();
      const QImage picture = view->viewport()->grab().toImage();
      const int current = view->currentIndex().row();
      for (int row = 0; row < static_cast<int>(items.size()); ++row) {
        if (row == current) continue;  // drawn with its focus frame at the edges
        const QRect rect = view->visualRect(view->model()->index(row, 0)) & picture.rect();
        const QRgb paper = picture.pixel(rect.right() - 2, rect.center().y());
        const auto inked = [&](int y) {
          for (int x = rect.left(); x < rect.right() - 2; ++x) {
            if (std::abs(qGray(picture.pixel(x, y)) - qGray(paper)) > 40) return true;
          }
          return false;
        };
        int first = -1, last = -1;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
          if (!inked(y)) continue;
          if (first < 0) first = y;
          last = y;
        }
        SCOPED_TRACE("row " + std::to_string(row) + " of " + std::to_string(rect.height()) +
                     " pixels, inked from " + std::to_string(first - rect.top()) + " to " +
                     std::to_string(last - rect.top()));
        ASSERT_GE(first, 0) << "nothing drawn";
        EXPECT_GT(first, rect.top());
        EXPECT_LT(last, rect.bottom());
      }
      if (combo) combo->hidePopup();
    }
  }
  f.Unload();
}
