// Real keys typed into the text controls: Change comes after the caret has moved past the typed
// character, so a handler that reads SelStart, rewrites the box and puts SelStart back keeps
// every character where it was typed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms_keys.h"
#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/qt_person.h"
#include "platform/forms/rich_text_box.h"

using namespace forms;

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Each box records SelStart at every Change; the "Upper" boxes also rewrite themselves in capitals
// and put the caret back, as a VB handler does.
class frmTyping : public Form {
 public:
  frmTyping() : Form("frmTyping") {
    Watch(txtLine, false);
    Watch(txtMulti, false);
    Watch(RicBox, false);
    Watch(txtLineUpper, true);
    Watch(txtMultiUpper, true);
    Watch(RicBoxUpper, true);
  }
  TextBox txtLine{*this, "txtLine"};
  TextBox txtMulti{*this, "txtMulti"};
  RichTextBox RicBox{*this, "RicBox"};
  TextBox txtLineUpper{*this, "txtLineUpper"};
  TextBox txtMultiUpper{*this, "txtMultiUpper"};
  RichTextBox RicBoxUpper{*this, "RicBoxUpper"};
  ComboBox cboBase{*this, "cboBase"};
  TextBox txtAfter{*this, "txtAfter"};
  std::vector<int32_t> seen;

 protected:
  void Design() override {
    SetClientSize(6000, 4000);
    txtMulti.SetMultiLine(true);
    txtMultiUpper.SetMultiLine(true);
    int32_t top = 0;
    for (Control* c : std::initializer_list<Control*>{&txtLine, &txtMulti, &RicBox, &txtLineUpper,
                                                      &txtMultiUpper, &RicBoxUpper}) {
      c->Move(0, top, 5000, 500);
      top += 600;
    }
    cboBase.Move(0, top, 3000, 300);
    txtAfter.Move(0, top + 400, 3000, 300);
  }

 private:
  template <class Box>
  void Watch(Box& box, bool rewrite) {
    box.Change += [this, &box, rewrite] {
      if (rewriting_) return;  // the Change of the handler's own rewrite
      const int32_t pos = box.SelStart();
      seen.push_back(pos);
      if (!rewrite) return;
      const std::string up = Upper(box.Text());
      if (up == box.Text()) return;
      rewriting_ = true;
      box.SetText(up);
      rewriting_ = false;
      box.SetSelStart(pos);
    };
  }
  bool rewriting_ = false;
};

// One key at a time, with the event loop run between keys as it is for a person typing.
void Type(QWidget* w, const QString& keys) {
  for (QChar ch : keys) {
    QTest::keyClick(w, ch.toLatin1());
    QApplication::processEvents();
  }
}
void Press(QWidget* w, Qt::Key key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    QTest::keyClick(w, key);
    QApplication::processEvents();
  }
}

struct BoxCase {
  const char* name;
  std::function<Control&(frmTyping&)> box;
  std::function<std::string(frmTyping&)> text;
  bool upper;
};

TEST(Typing, ChangeSeesTheCaretAfterTheTypedCharacterAndARewritingHandlerKeepsTheOrder) {
  const std::vector<BoxCase> cases = {
      {"txtLine", [](frmTyping& f) -> Control& { return f.txtLine; },
       [](frmTyping& f) { return f.txtLine.Text(); }, false},
      {"txtMulti", [](frmTyping& f) -> Control& { return f.txtMulti; },
       [](frmTyping& f) { return f.txtMulti.Text(); }, false},
      {"RicBox", [](frmTyping& f) -> Control& { return f.RicBox; },
       [](frmTyping& f) { return f.RicBox.Text(); }, false},
      {"txtLineUpper", [](frmTyping& f) -> Control& { return f.txtLineUpper; },
       [](frmTyping& f) { return f.txtLineUpper.Text(); }, true},
      {"txtMultiUpper", [](frmTyping& f) -> Control& { return f.txtMultiUpper; },
       [](frmTyping& f) { return f.txtMultiUpper.Text(); }, true},
      {"RicBoxUpper", [](frmTyping& f) -> Control& { return f.RicBoxUpper; },
       [](frmTyping& f) { return f.RicBoxUpper.Text(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmTyping f;
    f.Show();
    Control& box = c.box(f);
    box.SetFocus();
    QApplication::processEvents();
    Type(box.Widget(), "abc");
    EXPECT_EQ(f.seen, (std::vector<int32_t>{1, 2, 3}));
    // Back two places and type in the middle: the new character lands at the caret.
    Press(box.Widget(), Qt::Key_Left, 2);
    f.seen.clear();
    Type(box.Widget(), "xy");
    EXPECT_EQ(f.seen, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(c.text(f), c.upper ? "AXYBC" : "axybc");
    f.Unload();
  }
}

}  // namespace

// Keys of another script typed into a box: each character the code page cannot hold stands as
// "?", and the edge knows which "?" the person never typed, also where the add-in put the typed
// text into a longer one. The latest text typed decides: a "?" typed in a later text reads as the
// "?" it is.
TEST(Typing, TheEdgeKnowsWhichQuestionMarkStandsForACharacterTyped) {
  frmTyping f;
  f.Show();
  const auto typeInto = [&](TextBox& box, const char* utf8) {
    box.SetText("");
    zazav::test::TypeKeys(box.Widget(), utf8);
    return box.Text();
  };
  EXPECT_EQ(typeInto(f.txtLine, "lst\u0391\u03B2"), "lst??");
  EXPECT_EQ(typeInto(f.txtMulti, "Why?"), "Why?");
  const struct {
    const char* what;
    std::string text;
    size_t at;
    const char* character;  // UTF-8; "" for a "?" typed or set
  } cases[] = {
      {"the first typed", "lst??", 3, "\u0391"},
      {"the second typed", "lst??", 4, "\u03B2"},
      {"a letter typed", "lst??", 1, ""},
      {"after a prefix the add-in put before it", "cmdlst??", 7, "\u03B2"},
      {"a question mark typed", "Why?", 3, ""},
      {"a question mark typed, after a prefix", "cmdWhy?", 6, ""},
      {"a text no person typed", "a??", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UnheldCharacter(c.text, c.at), c.character);
  }
  EXPECT_EQ(FirstUnheldCharacter("lst??"), 3u);
  EXPECT_EQ(FirstUnheldCharacter("Why?"), std::string::npos);
  EXPECT_EQ(TypedText("cmdlst??"), "cmdlst\u0391\u03B2");
  // Typed anew without those characters, the text reads as typed.
  EXPECT_EQ(typeInto(f.txtLine, "lst??"), "lst??");
  EXPECT_EQ(UnheldCharacter("lst??", 3), "");
  f.Unload();
}

// The box VB's InputBox shows: its title whole in the title bar, and keys typed into it, the
// non-ASCII ones too, come back as typed (in the code page), replacing the selected default.
TEST(Typing, TheInputBoxShowsItsWholeTitleAndReturnsWhatIsTyped) {
  forms::QtPerson person;
  const struct {
    const char* title;
    const char* typed;
    std::string expected;
  } cases[] = {
      {"Rename Control", "datKunden", "datKunden"},
      {"A title as long as a sentence that names the whole of what is asked", "x", "x"},
      {"Rename Control", "lstEinträge", "lstEintr\xE4ge"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    int width = 0;
    QString title;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!dlg) return;
      width = dlg->width();
      title = dlg->windowTitle();
      QLineEdit* edit = dlg->findChild<QLineEdit*>();
      if (!edit) return;
      zazav::test::TypeKeys(edit, c.typed);
      QTest::keyClick(edit, Qt::Key_Return);
    });
    const std::optional<std::string> answer = person.InputBox("Name:", c.title, "Data1");
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_EQ(title, QString::fromUtf8(c.title));
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.expected);
  }
}

// A drop-down combo takes what is typed as typed: a typed "Kunde" stays "Kunde" where the list
// holds "KundeS", as in VB, which completes nothing and adds no typed text to the list.
TEST(Typing, AComboBoxCompletesNothingThatIsTyped) {
  frmTyping f;
  f.cboBase.AddItem("KundeS");
  f.cboBase.AddItem("Kunden");
  f.Show();
  f.cboBase.SetFocus();
  QApplication::processEvents();
  Type(f.cboBase.Widget(), "Kunde");
  f.txtAfter.SetFocus();
  QApplication::processEvents();
  EXPECT_EQ(f.cboBase.Text(), "Kunde");
  auto* shown = qobject_cast<QComboBox*>(f.cboBase.Widget());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->currentText(), QString("Kunde"));  // what the box shows
  // Enter adds nothing to the list either.
  f.cboBase.SetFocus();
  QApplication::processEvents();
  Press(f.cboBase.Widget(), Qt::Key_Return);
  EXPECT_EQ(f.cboBase.ListCount(), 2);
  EXPECT_EQ(f.cboBase.Text(), "Kunde");
  f.Unload();
}
