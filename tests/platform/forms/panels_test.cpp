#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/intrinsic.h"
#include "platform/forms/panels.h"
#include "platform/forms/qt_person.h"
#include "platform/vb/error.h"
#include "test_support.h"

using namespace forms;
using std::string_literals::operator""s;

// A rectangle in a failure's message.
void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

class frmPanels : public Form {
 public:
  frmPanels() : Form("frmPanels") {
    C1TCodeObject.Switch += [this](int16_t from, int16_t to, bool& cancel) {
      log.push_back("Switch " + std::to_string(from) + ">" + std::to_string(to));
      cancel = to == 2 && refuseLast;
    };
    btmStandard.DropdownItemClick +=
        [this](const std::string& key) { log.push_back("Item " + key); };
    btnCtl.Click += [this] { log.push_back("btnCtl_Click"); };
  }
  SizingPanel C1EAll{*this, "C1EAll"};
  TextBox txtWide{C1EAll, "txtWide"};
  CommandButton btmRight{C1EAll, "btmRight"};
  CommandButton btmLeft{C1EAll, "btmLeft"};
  TabPanel C1TCodeObject{C1EAll, "C1TCodeObject"};
  SizingPanel C1ECode{C1TCodeObject, "C1ECode"};
  SizingPanel C1EObject{C1TCodeObject, "C1EObject"};
  SizingPanel C1EWrapping{C1TCodeObject, "C1EWrapping"};
  DropDownButton btmStandard{C1EAll, "btmStandard"};
  DropDownButton btnCtl{C1EAll, "btnCtl"};
  std::vector<std::string> log;
  bool refuseLast = false;

 protected:
  void Design() override {
    SetClientSize(6000, 4500);
    C1EAll.Move(0, 0, 6000, 4500);
    txtWide.Move(150, 150, 5700, 300);
    btmRight.Move(4500, 4000, 1200, 360);
    btmLeft.Move(150, 4000, 1200, 360);
    C1TCodeObject.Move(150, 600, 5700, 3000);
    C1TCodeObject.SetCaption("&Code Indentation|&Blank Lines|&Line Wrapping");
    btmStandard.SetCaption("Standard");
    btmStandard.SetDropdownOnly(true);
    btmStandard.AddItem("PROJECTNAME", "Project Name");
    btmStandard.AddItem("", "-");
    btmStandard.AddItem("DATE", "Date");
    btnCtl.SetToggle(true);
  }
};

TEST(SizingPanel, ShowsItsTagAndCaptionAndKeepsGridColumnWidths) {
  frmPanels f;
  SizingPanel& p = f.C1ECode;
  EXPECT_EQ(p.ShownText(), "");
  p.SetTag("Modules:");
  EXPECT_EQ(p.ShownText(), "Modules:");
  p.SetCaption("33%");
  EXPECT_EQ(p.ShownText(), "Modules: 33%");
  p.SetTag("");
  EXPECT_EQ(p.ShownText(), "33%");
  EXPECT_EQ(f.C1EAll.GridColWidth(0), 0);
  f.C1EAll.SetGridColWidth(0, 2700);
  EXPECT_EQ(f.C1EAll.GridColWidth(0), 2700);
  f.Unload();
  EXPECT_EQ(f.C1EAll.GridColWidth(0), 0);  // back to the design
}

// The builders' layout: fields with a band free above them, one with room only at its left, one
// that a label names, and a nested panel that shows its own tag.
class frmTagged : public Form {
 public:
  frmTagged() : Form("frmTagged") {}
  SizingPanel C1EAll{*this, "C1EAll"};
  TextBox txtName{C1EAll, "txtName"};
  ComboBox ComType{C1EAll, "ComType"};
  ComboBox ComRemoveFrom{C1EAll, "ComRemoveFrom"};
  Label lblModule{C1EAll, "lblModule"};
  ComboBox ComModule{C1EAll, "ComModule"};
  SizingPanel C1EBar{C1EAll, "C1EBar"};

 protected:
  void Design() override {
    SetClientSize(5250, 3600);
    C1EAll.Move(0, 0, 5250, 3600);
    ComRemoveFrom.Move(1575, 30, 3600, 315);
    ComRemoveFrom.SetTag("Remove From");
    ComType.Move(90, 1125, 2505, 315);
    ComType.SetTag("Type");
    txtName.Move(90, 1815, 3795, 285);
    txtName.SetTag("Name");
    lblModule.Move(90, 2400, 1200, 255);
    lblModule.SetCaption("Module");
    ComModule.Move(1350, 2400, 2000, 315);
    ComModule.SetTag("Module");
    C1EBar.Move(90, 3000, 3000, 360);
    C1EBar.SetTag("Modules:");
  }
};

TEST(SizingPanel, ShowsEachFieldsTagAsItsCaption) {
  frmTagged f;
  f.Show();
  QApplication::processEvents();
  std::map<std::string, QRect> at;
  for (const auto& c : f.C1EAll.FieldCaptions())
    at[c.text] = c.box;
  EXPECT_EQ(at.size(), 3u);  // the labelled field and the nested panel get none
  for (Control* c : std::initializer_list<Control*>{&f.ComType, &f.txtName}) {
    SCOPED_TRACE(c->Name());
    const QRect field = c->Widget()->geometry();
    ASSERT_TRUE(at.count(c->Tag()));
    const QRect box = at[c->Tag()];
    EXPECT_LT(box.bottom(), field.top());  // above the field, at its left edge
    EXPECT_EQ(box.left(), field.left());
  }
  const QRect remove = at["Remove From"];
  EXPECT_LT(remove.right(), f.ComRemoveFrom.Widget()->geometry().left());  // at its left
  EXPECT_GE(remove.left(), 0);
  // And they are drawn: dark pixels in each caption's box.
  const QImage image = f.C1EAll.Widget()->grab().toImage();
  for (const auto& [text, box] : at) {
    SCOPED_TRACE(text);
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 10);
  }
  f.Unload();
}

// A panel made larger stretches its wide controls and moves those on its far side by as much,
// whenever it is resized: while the form shows, before it first shows (a placement put back as it
// loads), both, and again after the form was unloaded and loaded.
TEST(SizingPanel, ResizingStretchesWideControlsAndMovesThoseOnTheFarSide) {
  QRect wide, right, left;  // as designed
  {
    frmPanels f;
    f.Show();
    wide = f.txtWide.Widget()->geometry();
    right = f.btmRight.Widget()->geometry();
    left = f.btmLeft.Widget()->geometry();
    f.Unload();
  }
  const auto grow = [](frmPanels& f, int dw, int dh) {
    QWidget* panel = f.C1EAll.Widget();
    f.C1EAll.Move(0, 0, (panel->width() + dw) * 15, (panel->height() + dh) * 15);
  };
  const struct {
    const char* name;
    int before[2];  // pixels added before the form shows
    int after[2];   // and while it shows
  } cases[] = {{"while it shows", {0, 0}, {100, 40}},
               {"before it shows", {100, 40}, {0, 0}},
               {"before and while it shows", {60, 10}, {40, 30}}};
  frmPanels f;
  for (int load = 0; load < 2; ++load) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (load ? " after a reload" : ""));
      f.Load();
      grow(f, c.before[0], c.before[1]);
      f.Show();
      QApplication::processEvents();
      grow(f, c.after[0], c.after[1]);
      const int dw = c.before[0] + c.after[0], dh = c.before[1] + c.after[1];
      EXPECT_EQ(f.txtWide.Widget()->geometry(), wide.adjusted(0, 0, dw, 0));
      EXPECT_EQ(f.btmRight.Widget()->geometry(), right.translated(dw, dh));
      EXPECT_EQ(f.btmLeft.Widget()->geometry(), left.translated(0, dh));
      f.Unload();
    }
  }
}

TEST(TabPanel, PagesAreTheContainersAndSwitchMayCancel) {
  frmPanels f;
  auto& tab = f.C1TCodeObject;
  EXPECT_EQ(tab.TabCount(), 3);
  EXPECT_EQ(tab.TabCaption(1), "Blank Lines");
  EXPECT_EQ(tab.CurrTab(), 0);
  tab.SetCurrTab(1);
  tab.SetCurrTab(1);  // unchanged: nothing
  f.refuseLast = true;
  tab.SetCurrTab(2);
  EXPECT_EQ(tab.CurrTab(), 1);
  EXPECT_THAT(f.log, ::testing::ElementsAre("Switch 0>1", "Switch 1>2"));
  EXPECT_THROW(tab.SetCurrTab(3), vb::VbError);
}

// Only the current page shows, also on a form object loaded again after an unload (the close
// box unloads a tool form and the next opening loads the same object), whichever page the form
// was left on and whichever page it opens on.
TEST(TabPanel, OnlyTheCurrentPageShowsAcrossUnloadAndLoad) {
  struct Case {
    int16_t leftOn, opensOn;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.leftOn) + " then " + std::to_string(c.opensOn));
    frmPanels f;
    SizingPanel* pages[] = {&f.C1ECode, &f.C1EObject, &f.C1EWrapping};
    const auto shown = [&] {
      std::vector<int> out;
      for (int i = 0; i < 3; ++i)
        if (pages[i]->Widget()->isVisibleTo(f.Window())) out.push_back(i);
      return out;
    };
    f.Show(vbModeless);
    f.C1TCodeObject.SetCurrTab(c.leftOn);
    EXPECT_EQ(shown(), std::vector<int>{c.leftOn});
    f.CloseBox();
    ASSERT_FALSE(f.IsLoaded());
    f.Load();
    f.C1TCodeObject.SetCurrTab(c.opensOn);
    f.Show(vbModeless);
    EXPECT_EQ(shown(), std::vector<int>{c.opensOn});
    EXPECT_TRUE(pages[c.opensOn]->Widget()->isVisible());
    f.Unload();
  }
}

TEST(DropDownButton, KeyedItemsSeparatorsAndToggles) {
  frmPanels f;
  auto& b = f.btmStandard;
  EXPECT_EQ(b.ItemCount(), 3);
  EXPECT_EQ(b.ItemCaption(1), "-");
  b.ChooseItem("DATE");
  EXPECT_THROW(b.ChooseItem(""), vb::VbError);  // a separator is no item
  EXPECT_THROW(b.ChooseItem("TIME"), vb::VbError);
  b.SetEnabled(false);
  b.ChooseItem("PROJECTNAME");  // a disabled button raises nothing
  f.btnCtl.SetValue(true);
  f.btnCtl.SetValue(true);
  EXPECT_TRUE(f.btnCtl.Value());
  EXPECT_THAT(f.log, ::testing::ElementsAre("Item DATE", "btnCtl_Click"));
}

TEST(QtPersonBuffers, FiltersAndResultBuffersAsTheSystemHasThem) {
  EXPECT_EQ(QtNameFilters("Text File (*.txt)\0*.txt\0All (*.*)\0*.bas;*.cls\0\0"s),
            (QStringList{"Text File (*.txt)", "All (*.bas *.cls)"}));
  EXPECT_EQ(FileResultBuffer({"/d/a.txt"}, false), "/d/a.txt\0"s);
  EXPECT_EQ(FileResultBuffer({"/d/a.txt"}, true), "/d/a.txt\0"s);
  EXPECT_EQ(FileResultBuffer({"/d/a.txt", "/d/b.txt"}, true), "/d\0a.txt\0b.txt\0\0"s);
}

// The font dialog's hook takes the absolute value of a negative offset; the open and save
// dialog's hook keeps it, so a dialog larger than the screen starts above and left of it.
TEST(QtPersonDialogs, TheFileDialogIsCentredWithItsOwnRule) {
  const struct {
    int32_t screenW, screenH, w, h;
    DialogOrigin font, file;
  } cases[] = {
      {1024, 768, 501, 400, {262, 184}, {262, 184}},
      {1024, 768, 400, 808, {312, 20}, {312, -20}},
      {800, 600, 1000, 700, {100, 50}, {-100, -50}},
      {1024, 768, 499, 767, {262, 0}, {262, 0}},  // 262.5 and 0.5: halves to even
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const DialogOrigin font = CentredOrigin(c.screenW, c.screenH, c.w, c.h);
    const DialogOrigin file = CentredFileDialogOrigin(c.screenW, c.screenH, c.w, c.h);
    EXPECT_EQ(font.left, c.font.left);
    EXPECT_EQ(font.top, c.font.top);
    EXPECT_EQ(file.left, c.file.left);
    EXPECT_EQ(file.top, c.file.top);
  }
}

// Only web and mail addresses are handed on; anything that could open a file or run a program
// is refused with an error, not passed over in silence.
TEST(QtPersonAddresses, OtherThanWebAndMailAddressesRaise) {
  QtPerson person;
  for (const char* url : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)",
                          "smb://host/share", "", "mailto"}) {
    try {
      person.OpenUrl(url);
      ADD_FAILURE() << "opened " << url;
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Number(), vb::err::kInvalidProcedureCall) << url;
    }
  }
}

// A closing report can name hundreds of procedures: the box still fits on the screen, its button
// within reach, and the whole text is there to read, in the box's details.
TEST(QtPersonMessages, AReportTallerThanTheScreenFitsAndKeepsEveryLine) {
  QtPerson person;
  std::string report = "These procedures were left as they were:\r\n";
  for (int i = 1; i <= 400; ++i)
    report += "\r\nModule" + std::to_string(i) + ".Proc: its line 3 would be too long";
  QRect shown;
  QString details;
  bool buttonShown = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = box->frameGeometry();
    details = box->detailedText();
    const QList<QAbstractButton*> buttons = box->buttons();
    for (QAbstractButton* b : buttons)
      if (b->text() == "OK") {
        buttonShown = b->isVisible() && box->rect().contains(b->geometry());
        b->click();
      }
  });
  EXPECT_EQ(person.MsgBox(report, vb::vbInformation, "ZazavUV6"), vb::vbOK);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(shown.height(), screen.height());
  EXPECT_TRUE(buttonShown);
  EXPECT_TRUE(details.contains("Module1.Proc")) << details.left(80).toStdString();
  EXPECT_TRUE(details.contains("Module400.Proc: its line 3 would be too long"));
}

// Up to 24 lines a box shows the whole prompt and has no details; past that it shows the first 24
// and counts the rest, every line in its details.
TEST(QtPersonMessages, APromptPast24LinesShowsTheFirst24AndCountsTheRest) {
  const struct {
    int lines;
    int shown;
    const char* more;  // the line after the shown ones and a blank; "" for none
  } cases[] = {
      {23, 23, ""},
      {24, 24, ""},
      {25, 24, "... and 1 more line: Show Details..."},
      {26, 24, "... and 2 more lines: Show Details..."},
  };
  QtPerson person;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines");
    QStringList lines;
    for (int i = 1; i <= c.lines; ++i)
      lines << QString("Module%1.Proc was left as it was").arg(i);
    QString text = "(not shown)", details = "(not shown)";
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      text = box->text();
      details = box->detailedText();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == "OK") b->click();
    });
    EXPECT_EQ(person.MsgBox(lines.join("\r\n").toStdString(), vb::vbInformation, "ZazavUV6"),
              vb::vbOK);
    QStringList expected = lines.mid(0, c.shown);
    if (*c.more) expected << "" << c.more;
    EXPECT_EQ(text.remove('\r').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(details.toStdString(), *c.more ? lines.join('\n').toStdString() : "");
  }
}

// A help page that is not there is reported, not passed over in silence.
TEST(QtPersonHelp, AMissingHelpPageRaisesFileNotFound) {
  QtPerson person;
  zazav::test::TempDir dir;
  const std::string missing = dir.str() + "/Help/NoSuchTopic.html";
  try {
    person.OpenHelp(missing);
    ADD_FAILURE() << "opened " << missing;
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::err::kFileNotFound);
    EXPECT_NE(e.Description().find(missing), std::string::npos) << e.Description();
  }
}

// Without a desktop viewer (offscreen here) the page shows in the host's own help window.
TEST(QtPersonHelp, APageNoViewerTakesShowsInTheHostsHelpWindow) {
  QtPerson person;
  zazav::test::TempDir dir;
  const std::string page = dir.str() + "/Format_Text.htm";
  {
    std::ofstream out(page);
    out << "<html><head><title>Code Formatter</title></head><body><h1>Code Formatter</h1>"
           "<p>Re-indents the code of a procedure.</p></body></html>";
  }
  person.OpenHelp(page);
  QApplication::processEvents();
  auto* window = qobject_cast<QTextBrowser*>(QtPerson::HelpWindowShown());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->source(), QUrl::fromLocalFile(QString::fromStdString(page)));
  EXPECT_TRUE(window->toPlainText().contains("Re-indents the code of a procedure."));
  EXPECT_EQ(window->windowTitle(), "Code Formatter");
  window->close();
}

}  // namespace
