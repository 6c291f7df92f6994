// Real keys typed into the text controls: Change comes after the caret has moved past the typed
// character, so a handler that reads SelStart, rewrites the box and puts SelStart back keeps
// every character where it was typed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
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
