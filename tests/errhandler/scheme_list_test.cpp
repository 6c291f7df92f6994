// The scheme editor's list: showing the selected scheme, renaming in place, Add, Dup and Delete,
// where each save goes and which commands write.

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <functional>

#include "codetext/rtf.h"
#include "forms_keys.h"
#include "platform/vb/person.h"
#include "scheme_editor_fixture.h"

namespace ehtest {
namespace {

// Drives the scheme editor form through the SchemeEditorTest fixture: each test seeds the scheme
// table, opens the form, acts as a user would, and then checks the list, the shown fields and the
// table. A scripted person answers the message and input boxes, and Warnings and Questions return
// what it was shown. Writes() counts table writes, so tests take a count before acting and compare
// the difference; this is how the file pins which actions save and which only fill fields. Looping
// tests reseed and reopen for each case and Close at the end, because Close itself can write. kAbc
// is the list order the Alpha, Beta, Gamma seed gives when nothing has changed.
const std::vector<std::string> kAbc = {"Alpha", "Beta", "Gamma"};

TEST_F(SchemeEditorTest, RenamesInPlaceKeepOneNamePerSchemeAndTrimBlanks) {
  // The first character refused is named.
  const auto bad = [](const std::string& shown) {
    // Builds the warning that names the first refused character; for example, bad("Chr(9)") ends
    // in "\"Chr(9)\"".
    return "Impossible symbols in the field: \"Name Error\"  \"" + shown + "\"";
  };
  const std::string cr = bad("Chr(13)"), tab = bad("Chr(9)"), del = bad("Chr(127)");
  // One typed name, with what the name cell must show afterwards, the warning expected and the
  // number of table writes.
  struct Case {
    const char* typed;
    const char* listed;   // the cell afterwards
    const char* warning;  // "" for none
    // One write only when the stored name really changes, as in the case-only "ALPHA" or the
    // trimmed "Delta". Typing the same name, or a refused name, writes nothing.
    int64_t writes;
  } cases[] = {
      {"beta", "Alpha", "Duplicating the names in the table. Name \"Alpha\"", 0},
      {"GAMMA ", "Alpha", "Duplicating the names in the table. Name \"Alpha\"", 0},
      {"ALPHA", "ALPHA", "", 1},
      {"  Delta  ", "Delta", "", 1},
      {"Alpha", "Alpha", "", 0},
      {"", "Alpha", "The name of the record must not be empty", 0},
      {"   ", "Alpha", "The name of the record must not be empty", 0},
      {"Al\r\npha", "Alpha", cr.c_str(), 0},
      {"Al\tpha", "Alpha", tab.c_str(), 0},
      {"Al pha\x7F\t", "Alpha", del.c_str(), 0},
  };
  // The table is reseeded and the form reopened for each case, so a rename from an earlier case
  // cannot leak into the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    UseAlphaBetaGamma();
    Open();
    auto& grid = editor->VSFErrorHandler;
    // Counted before the edit, so that only this edit's warning is compared.
    const size_t warnings = Warnings().size();
    const StoredScheme alpha = Stored("Alpha");
    const int64_t before = Writes();
    // Row 0 is the heading, so cell (1, 1) is Alpha's name.
    ASSERT_TRUE(grid.UserEdit(1, 1, c.typed));
    // OldName is expected to read "Alpha" after every case, whether the name was renamed or
    // refused.
    EXPECT_EQ(editor->OldName(), "Alpha");
    EXPECT_EQ(grid.TextMatrix(1, 1), c.listed);
    EXPECT_EQ(Writes(), before + c.writes);
    // An empty expected warning means none; only its first character is tested.
    if (*c.warning) {
      ASSERT_EQ(Warnings().size(), warnings + 1);
      EXPECT_EQ(Warnings().back(), c.warning);
    } else {
      EXPECT_EQ(Warnings().size(), warnings);
    }
    // The table holds what the list shows, with Alpha's values.
    StoredScheme stored = Stored(c.listed);
    stored.name = alpha.name;
    EXPECT_EQ(stored, alpha);
    // A rename never adds or drops a row.
    EXPECT_EQ(SchemeCount(), 3);
    // Later saves reach the scheme under the name the list shows.
    TypeInto(editor->txtLabelName, "Saved");
    editor->VSFErrorHandler.SetFocus();
    EXPECT_EQ(Stored(c.listed).label, "Saved");
    Close();
  }
}

// A name typed in another script: each character the code page cannot hold would stand in the
// scheme's name, and in the marker lines of users' code, as "?". It is refused, in the list and
// in Add, naming it as such; the table keeps its names.
TEST_F(SchemeEditorTest, ANameTypedWithCharactersTheCodePageCannotHoldIsRefused) {
  // The warning expected when a character falls outside the code page.
  const std::string refused =
      "Impossible symbols in the field: \"Name Error\"  \"a character "
      "that the code page (WINDOWS-1252) cannot hold\"";
  const QString greek = QString::fromUtf8("Σχήμα 2");
  UseAlphaBetaGamma();
  Open();
  auto& grid = editor->VSFErrorHandler;
  const int64_t before = Writes();
  // Renamed in place: the list's own editor, typed into.
  grid.Select(1, 1);
  grid.EditCell();
  // The last visible QLineEdit among the grid's children is taken as the cell editor.
  QLineEdit* cell = nullptr;  // the editor that shows (others may wait to be deleted)
  for (auto* edit : grid.Widget()->findChildren<QLineEdit*>())
    if (edit->isVisible()) cell = edit;
  ASSERT_TRUE(cell);
  // Selecting all first makes the typed name replace "Alpha" rather than join it.
  cell->selectAll();
  zazav::test::TypeKeys(cell, greek);
  QTest::keyClick(cell, Qt::Key_Return);  // Qt stores the editor's text on its next turn
  // Without this turn of the event loop, the Return would not yet have reached the grid, and the
  // warning would be missing.
  QApplication::processEvents();
  // Exactly one warning; the cell keeps its name.
  EXPECT_EQ(Warnings(), std::vector<std::string>{refused});
  EXPECT_EQ(grid.TextMatrix(1, 1), "Alpha");
  // Added: the name typed into the input box is refused, and the next one, typed in the code
  // page, is taken.
  auto typing = std::make_shared<zazav::test::TypingPerson>();
  typing->DefaultMsgBoxAnswer(vb::vbOK);
  typing->typed = {greek, QString::fromUtf8("Schéma 2")};
  vb::SetPerson(typing);
  editor->btmAdd.UserClick();
  // Two input boxes, because a refused name brings the prompt back.
  EXPECT_EQ(typing->EventsOfKind("InputBox").size(), 2u);
  ASSERT_EQ(typing->EventsOfKind("MsgBox").size(), 1u);
  EXPECT_EQ(typing->EventsOfKind("MsgBox")[0].text, refused);
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Sch\xE9ma 2"}));
  // One write: the accepted insert only.
  EXPECT_EQ(Writes(), before + 1);
  // Puts the fixture's own person back, so that Close and later checks use it.
  vb::SetPerson(person);
  Close();
}

TEST_F(SchemeEditorTest, AddAsksUntilTheNameIsNewAndStartsTheSchemeEmpty) {
  // answers are queued in order, and nullopt stands for Cancel. warnings lists each refusal shown
  // between the prompts.
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> warnings;
    const char* added;  // "" when nothing is added
  } cases[] = {
      {"Cancel", {std::nullopt}, {}, ""},
      {"an empty answer", {std::string()}, {}, ""},
      {"blanks only", {std::string("   ")}, {}, ""},
      {"a name in other letter case, then a new one",
       {std::string("bETA"), std::string("Delta")},
       {"Duplicating the names in the table. Name \"bETA\""},
       "Delta"},
      {"a line break, then Cancel",
       {std::string("New\r\nName"), std::nullopt},
       {"Impossible symbols in the field: \"Name Error\"  \"Chr(13)\""},
       ""},
      {"a tab, then a new name",
       {std::string("New\tName"), std::string("New Name")},
       {"Impossible symbols in the field: \"Name Error\"  \"Chr(9)\""},
       "New Name"},
      {"a control character among blanks, then Cancel",
       {std::string("New Name \x01 "), std::nullopt},
       {"Impossible symbols in the field: \"Name Error\"  \"Chr(1)\""},
       ""},
      {"a new name", {std::string("Delta")}, {}, "Delta"},
      {"a name with blanks around it", {std::string("  Delta ")}, {}, "Delta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseAlphaBetaGamma();
    // A fresh person for each case, so answers and events from earlier cases are not counted. The
    // default OK acknowledges the warnings.
    person = std::make_shared<forms::ScriptedFormsPerson>();
    person->DefaultMsgBoxAnswer(vb::vbOK);
    vb::SetPerson(person);
    Open();
    auto& f = *editor;
    const int64_t before = Writes();
    // Answers must be queued before the click, because Add reads them as it prompts.
    for (const auto& a : c.answers)
      person->AnswerInputBox(a);
    f.btmAdd.SetFocus();
    f.btmAdd.UserClick();
    const auto inputs = person->EventsOfKind("InputBox");
    // One prompt per queued answer. An empty or blank answer ends Add at once, with no retry and
    // nothing added, just as Cancel does.
    ASSERT_EQ(inputs.size(), c.answers.size());
    for (const auto& e : inputs) {
      EXPECT_EQ(e.text, "Specify below the new scheme name:");
      EXPECT_EQ(e.title, "New Scheme");
    }
    EXPECT_EQ(Warnings(), c.warnings);
    // Nothing added: the list, the selection on Alpha (row 1) and Alpha's label "ErrA" stay, and
    // nothing is written.
    if (!*c.added) {
      EXPECT_EQ(ListNames(), kAbc);
      EXPECT_EQ(f.VSFErrorHandler.Row(), 1);
      EXPECT_EQ(f.txtLabelName.Text(), "ErrA");
      EXPECT_EQ(Writes(), before);
      continue;
    }
    // A new name is appended after the three, so it lands in row 4 (row 0 being the heading).
    std::vector<std::string> names = kAbc;
    names.push_back(c.added);
    EXPECT_EQ(ListNames(), names);
    EXPECT_EQ(f.VSFErrorHandler.Row(), 4);
    // The new scheme shows empty text, zero switches and "0" numbers. With both switches at 0, the
    // base number and label fields are disabled.
    EXPECT_EQ(f.RicHeader.Text(), "");
    EXPECT_EQ(f.RicFooter.Text(), "");
    EXPECT_EQ(f.chkInsertLine.Value(), 0);
    EXPECT_EQ(f.chkChangeOn.Value(), 0);
    EXPECT_EQ(f.txtBaseNumber.Text(), "0");
    EXPECT_EQ(f.txtStep.Text(), "0");
    EXPECT_EQ(f.txtLabelName.Text(), "");
    EXPECT_FALSE(f.txtBaseNumber.Enabled());
    EXPECT_FALSE(f.txtLabelName.Enabled());
    // Add's only write is its insert.
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_TRUE(Stored(c.added).found);
    // The first field the user leaves writes the new scheme.
    TypeInto(f.RicHeader, "On Error GoTo New");
    f.VSFErrorHandler.SetFocus();
    EXPECT_EQ(Stored(c.added).header, "On Error GoTo New");
    EXPECT_EQ(Stored("Alpha").header, "On Error GoTo ErrA");
  }
}

TEST_F(SchemeEditorTest, DupRefusesAnExistingCopyNameAndChainsCopies) {
  // "copy alpha" is seeded in lower case, so the name Dup builds for Alpha, "Copy Alpha", matches
  // it without regard to case and is refused.
  UseDatabase(
      "INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, InsertLine, BaseNumber, Step, "
      "ChangeError, LabelNameError) VALUES "
      "('Alpha', '{\\rtf1\\ansi On Error GoTo ErrA}', '{\\rtf1\\ansi ErrA:}', 1, 10, 5, 1, 'ErrA'),"
      "('copy alpha', '{\\rtf1\\ansi On Error GoTo ErrC}', '', 0, 0, 0, 1, 'ErrC');",
      true);
  Open();
  auto& f = *editor;
  int64_t before = Writes();
  // The question is answered Yes, and the refusal still comes afterwards, with no write.
  person->AnswerMsgBox(vb::vbYes);
  f.btmDup.UserClick();
  EXPECT_EQ(Questions(),
            std::vector<std::string>{"Are you sure that you want to copy the record 'Alpha' ?"});
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{"Duplicating the names in the table. Name \"Copy Alpha\""});
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"Alpha", "copy alpha"}));
  EXPECT_EQ(Writes(), before);

  // Answered No: nothing.
  ClickScheme(2);
  person->AnswerMsgBox(vb::vbNo);
  f.btmDup.UserClick();
  EXPECT_EQ(ListNames().size(), 2u);
  EXPECT_EQ(Writes(), before);

  // The copy of the copy: a new row, current, holding the shown values; two writes.
  person->AnswerMsgBox(vb::vbYes);
  f.btmDup.UserClick();
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"Alpha", "copy alpha", "Copy copy alpha"}));
  EXPECT_EQ(f.VSFErrorHandler.Row(), 3);
  EXPECT_EQ(Writes(), before + 2);
  // The copy must equal its source in every column except the name.
  StoredScheme copy = Stored("Copy copy alpha");
  StoredScheme original = Stored("copy alpha");
  copy.name = original.name;
  EXPECT_EQ(copy, original);
  // The form now shows the copy, whose label "ErrC" came from the source.
  EXPECT_EQ(f.txtLabelName.Text(), "ErrC");
}

TEST_F(SchemeEditorTest, DupOfAFormattedHeaderCopiesItsTextColouredAgainWithoutTheFormatting) {
  // The stored header has two fonts, size 40 half-points, bold and italic parts, escaped braces
  // and an empty last paragraph.
  UseDatabase(
      "INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, InsertLine, BaseNumber, Step, "
      "ChangeError, LabelNameError) VALUES ('Fancy', "
      "'{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}{\\f1 Arial;}}\\f1\\fs40\\b On Error GoTo "
      "Err_\\{MemberName\\}\\b0\\par\\i '' note\\i0\\par\\par}', '', 1, 100, 10, 0, '');",
      true);
  Open();
  auto& f = *editor;
  // Shown as plain text: each \par becomes \r\n, and the escaped braces become literal ones.
  ASSERT_EQ(f.RicHeader.Text(), "On Error GoTo Err_{MemberName}\r\n' note\r\n");
  EXPECT_TRUE(f.RicHeader.CharFormat(0).bold);  // shown as stored
  person->AnswerMsgBox(vb::vbYes);
  f.btmDup.UserClick();
  ASSERT_EQ(ListNames(), (std::vector<std::string>{"Fancy", "Copy Fancy"}));
  EXPECT_EQ(f.RicHeader.Text(), "On Error GoTo Err_{MemberName}\r\n' note\r\n");
  // The copy's header is read back as RTF straight from the table.
  const codetext::RtfDocument stored =
      codetext::ReadRtf(dbtest::RawScalar(db->path(),
                                          "SELECT Header FROM ErrorHandlerScheme "
                                          "WHERE NameError = 'Copy Fancy'"));
  EXPECT_EQ(stored.text, f.RicHeader.Text());
  // brace starts "{MemberName}", quote starts the comment line, and lineEnd is the last \r.
  const size_t brace = stored.text.find('{');
  const size_t quote = stored.text.find('\'');
  const size_t lineEnd = stored.text.rfind('\r');
  // Every character must drop bold and italic and share the first character's size and font, so
  // the copy carries one uniform style.
  for (size_t i = 0; i < stored.formats.size(); ++i) {
    SCOPED_TRACE(i);
    const codetext::RtfCharFormat& c = stored.formats[i];
    EXPECT_FALSE(c.bold);
    EXPECT_FALSE(c.italic);
    EXPECT_EQ(c.halfPoints, stored.formats[0].halfPoints);
    EXPECT_EQ(c.font, stored.formats[0].font);
    // brace + 12 spans exactly the 12 characters of "{MemberName}".
    if (i >= brace && i < brace + 12) {
      EXPECT_EQ(c.color, 0xFF0000);
    }
    // The range runs from the quote through the comment line's last \r, inclusive.
    if (i >= quote && i <= lineEnd) {
      EXPECT_EQ(c.color, 0x8000);
    }
  }
  // Columns other than the header are copied as stored.
  EXPECT_EQ(Stored("Copy Fancy").base, 100);
}

TEST_F(SchemeEditorTest, DeleteAnsweredYesRemovesTheSchemeAndShowsTheNextOne) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  // Selects Beta.
  ClickScheme(2);
  const int64_t before = Writes();
  person->AnswerMsgBox(vb::vbYes);
  f.btmDelete.SetFocus();
  f.btmDelete.UserClick();
  EXPECT_EQ(Questions(),
            std::vector<std::string>{"Are you sure that you want to delete the record 'Beta' ?"});
  // Gamma moves up into row 2 and is shown; its header and base number are the values checked
  // here.
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"Alpha", "Gamma"}));
  EXPECT_FALSE(Stored("Beta").found);
  EXPECT_EQ(Writes(), before + 1);
  ASSERT_EQ(f.VSFErrorHandler.Row(), 2);
  EXPECT_EQ(f.RicHeader.Text(), "On Error Resume Next");
  EXPECT_EQ(f.txtBaseNumber.Text(), "100");

  // By name, as the insert dialog's callers may: without regard to case.
  person->AnswerMsgBox(vb::vbYes);
  // Deleting by name still asks first; "ALPHA" matches "Alpha".
  f.DeleteRecord(std::string("ALPHA"));
  EXPECT_EQ(ListNames(), std::vector<std::string>{"Gamma"});
  EXPECT_EQ(SchemeCount(), 1);

  // The last one: the list keeps its heading row and nothing is selected.
  person->AnswerMsgBox(vb::vbYes);
  // Deletes Gamma, the only one left.
  f.btmDelete.UserClick();
  // Only the heading row remains.
  EXPECT_EQ(f.VSFErrorHandler.Rows(), 1);
  EXPECT_EQ(SchemeCount(), 0);
  // With no scheme selected, leaving a field writes nothing.
  const int64_t empty = Writes();
  TypeInto(f.RicHeader, "nowhere");
  f.VSFErrorHandler.SetFocus();
  EXPECT_EQ(Writes(), empty);
}

TEST_F(SchemeEditorTest, SwitchingSchemesLeavesTheStoredValuesUnchanged) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  const StoredScheme alpha = Stored("Alpha"), beta = Stored("Beta"), gamma = Stored("Gamma");
  const int64_t before = Writes();
  // Numbering on, off, on, and back; the list has the focus all along.
  for (int32_t row : {2, 3, 2, 1, 3}) {
    SCOPED_TRACE(row);
    ClickScheme(row);
    const bool numbered = row != 2;
    EXPECT_EQ(f.chkInsertLine.Value(), numbered ? 1 : 0);
    EXPECT_EQ(f.txtBaseNumber.Enabled(), numbered);
    EXPECT_EQ(f.txtStep.Enabled(), numbered);
  }
  // Gamma is current after the last visit.
  EXPECT_EQ(f.RicHeader.Text(), "On Error Resume Next");  // a plain-text header shows as such
  // Five switches make no writes, and every stored row is unchanged.
  EXPECT_EQ(Writes(), before);
  EXPECT_EQ(Stored("Alpha"), alpha);
  EXPECT_EQ(Stored("Beta"), beta);
  EXPECT_EQ(Stored("Gamma"), gamma);
}

// The click as the person makes it: a mouse press on the list's cell, delivered to the window
// as the window system delivers it (the window gives the focus, then the view gets the press).
void ClickCell(QTableView* view, int row) {
  // Pending events are flushed before the cell is measured, so its rectangle reflects the current
  // layout.
  QApplication::processEvents();
  // Column 1 is the name column.
  const QRect cell = view->visualRect(view->model()->index(row, 1));
  ASSERT_TRUE(cell.isValid());
  QWidget* top = view->window();
  ASSERT_TRUE(top->windowHandle());
  // The event goes to the top-level window, so the point is mapped from the viewport into the
  // window's coordinates.
  const QPointF at = view->viewport()->mapTo(top, cell.center());
  const QPointF global = top->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Marked spontaneous, so Qt handles the events as if they came from the window system.
  QSpontaneKeyEvent::setSpontaneous(&press);
  QSpontaneKeyEvent::setSpontaneous(&release);
  // Sent to the QWindow rather than the view, so that Qt routes the press itself.
  QApplication::sendEvent(top->windowHandle(), &press);
  QApplication::sendEvent(top->windowHandle(), &release);
  QApplication::processEvents();
}

TEST_F(SchemeEditorTest, AFieldLeftByClickingAnotherSchemeIsSavedToItsOwnScheme) {
  struct Case {
    const char* field;
    // edit focuses a field of Alpha, the current scheme, and changes it. holdsEdit checks Alpha's
    // stored row for that change.
    std::function<void(zazav::frmErrorHandlerScheme&)> edit;
    std::function<bool(const StoredScheme&)> holdsEdit;
  } cases[] = {
      {"header",
       [](auto& f) {
         f.RicHeader.SetFocus();
         // The text is inserted at the caret at the start, so the header becomes "' edited\r\nOn
         // Error GoTo ErrA".
         f.RicHeader.SetSelText("' edited\r\n");
       },
       [](const StoredScheme& s) { return s.header == "' edited\r\nOn Error GoTo ErrA"; }},
      {"footer",
       [](auto& f) {
         f.RicFooter.SetFocus();
         f.RicFooter.SetSelText("Cleanup:\r\n");
       },
       [](const StoredScheme& s) { return s.footer.rfind("Cleanup:\r\nErrA:", 0) == 0; }},
      {"label",
       [](auto& f) {
         f.txtLabelName.SetFocus();
         f.txtLabelName.SetText("ErrEdited");
       },
       [](const StoredScheme& s) { return s.label == "ErrEdited"; }},
      {"base number",
       [](auto& f) {
         f.txtBaseNumber.SetFocus();
         f.txtBaseNumber.SetText("500");
       },
       [](const StoredScheme& s) { return s.base == 500; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    UseAlphaBetaGamma();
    Open();
    auto& f = *editor;
    auto* view = qobject_cast<QTableView*>(f.VSFErrorHandler.Widget());
    ASSERT_TRUE(view);
    // The offscreen platform activates no window by itself; the click needs an active one.
    QApplication::setActiveWindow(f.Window());
    const StoredScheme beta = Stored("Beta");
    const int64_t before = Writes();
    c.edit(f);
    // Clicks Beta while the edited field still has the focus.
    ClickCell(view, 2);

    ASSERT_EQ(f.VSFErrorHandler.Row(), 2);
    // The edit lands on Alpha alone, with exactly one write; Beta is untouched.
    EXPECT_TRUE(c.holdsEdit(Stored("Alpha")));
    EXPECT_EQ(Stored("Beta"), beta);
    EXPECT_EQ(Writes(), before + 1);
    // The form then shows Beta's values.
    EXPECT_EQ(f.RicHeader.Text(), "On Error GoTo ErrB");
    EXPECT_EQ(f.txtLabelName.Text(), "");
    EXPECT_EQ(f.chkInsertLine.Value(), 0);
    Close();
  }
}

// Every command, with the table writes it may make; a field the user leaves adds one update.
TEST_F(SchemeEditorTest, FillsNeverWriteAndEachCommandMakesItsOwnWrites) {
  struct Case {
    const char* command;
    std::function<void(SchemeEditorTest&, zazav::frmErrorHandlerScheme&)> run;
    // The writes expected before Close.
    int64_t writes;
  } cases[] = {
      {"opening", [](auto&, auto&) {}, 0},
      {"switching", [](auto& t, auto&) { t.ClickScheme(3); }, 0},
      {"switching back and forth",
       [](auto& t, auto&) {
         t.ClickScheme(2);
         t.ClickScheme(1);
       },
       0},
      {"rename", [](auto&, auto& f) { f.VSFErrorHandler.UserEdit(2, 1, "Bravo"); }, 1},
      {"Add",
       [](auto& t, auto& f) {
         t.person->AnswerInputBox(std::string("Delta"));
         f.btmAdd.UserClick();
       },
       1},
      {"Dup",
       [](auto& t, auto& f) {
         t.person->AnswerMsgBox(vb::vbYes);
         f.btmDup.UserClick();
       },
       2},
      {"Delete",
       [](auto& t, auto& f) {
         t.person->AnswerMsgBox(vb::vbYes);
         f.btmDelete.UserClick();
       },
       1},
      {"a header left",
       [](auto& t, auto& f) {
         t.TypeInto(f.RicHeader, "x");
         f.VSFErrorHandler.SetFocus();
       },
       1},
      {"a header left for another scheme",
       [](auto& t, auto& f) {
         t.TypeInto(f.RicHeader, "x");
         t.ClickScheme(3);
       },
       1},
      {"a switch clicked",
       [](auto&, auto& f) {
         f.chkChangeOn.SetFocus();
         f.chkChangeOn.SetValue(0);
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    UseAlphaBetaGamma();
    const int64_t before = Writes();
    Open();
    // The run starts with the focus on the list, so no field is waiting to be saved.
    editor->VSFErrorHandler.SetFocus();
    c.run(*this, *editor);
    // Measured before Close, which can add its own write.
    EXPECT_EQ(Writes() - before, c.writes);
    Close();
    // Closing writes the shown fields once more, whatever came before.
    EXPECT_EQ(Writes() - before, c.writes + (editor->VSFErrorHandler.Rows() > 1 ? 1 : 0));
  }
}

}  // namespace
}  // namespace ehtest

namespace ehtest {
namespace {

// A write the database refuses is reported, and the list goes on showing what the table holds,
// so the next save still finds its scheme.
TEST_F(SchemeEditorTest, AFailedTableWriteLeavesTheListAsTheTableIs) {
  struct Case {
    const char* command;
    std::function<void(SchemeEditorTest&, zazav::frmErrorHandlerScheme&)> run;
  } cases[] = {
      {"rename", [](auto&, auto& f) { f.VSFErrorHandler.UserEdit(1, 1, "Renamed"); }},
      {"Add",
       [](auto& t, auto& f) {
         t.person->AnswerInputBox(std::string("Delta"));
         f.btmAdd.UserClick();
       }},
      {"Dup",
       [](auto& t, auto& f) {
         t.person->AnswerMsgBox(vb::vbYes);
         f.btmDup.UserClick();
       }},
      {"Delete",
       [](auto& t, auto& f) {
         t.person->AnswerMsgBox(vb::vbYes);
         f.btmDelete.UserClick();
       }},
  };
  // Tells the fixture that database reports are expected in this test.
  reportsExpected = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    UseAlphaBetaGamma();
    Open();
    const size_t reports = Reports().size();
    const int64_t before = Writes();
    // Arms the personal database connection to fail a statement, so the command's write is
    // refused.
    zazav::gConnectionMDBs->item(zazav::cConnectionMDB::kPersonal)->mConnectMDB()->FailStatement(1);
    c.run(*this, *editor);
    // One report per failed command, no counted write, and the list and selection stay as seeded.
    EXPECT_EQ(Reports().size(), reports + 1);
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(ListNames(), kAbc);
    EXPECT_EQ(editor->VSFErrorHandler.Row(), 1);
    // A later save still reaches Alpha under its unchanged name.
    TypeInto(editor->txtLabelName, "StillSaved");
    editor->VSFErrorHandler.SetFocus();
    EXPECT_EQ(Stored("Alpha").label, "StillSaved");
    Close();
  }
}

TEST_F(SchemeEditorTest, LoadingWithANameMakesThatSchemeCurrent) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  const int64_t before = Writes();
  // The name is matched without regard to case, so "GAMMA" selects row 3 and fills Gamma's values.
  f.LoadParametr(std::string("GAMMA"));
  EXPECT_EQ(f.VSFErrorHandler.Row(), 3);
  EXPECT_EQ(f.RicHeader.Text(), "On Error Resume Next");
  EXPECT_EQ(f.txtBaseNumber.Text(), "100");
  EXPECT_FALSE(f.txtLabelName.Enabled());
  // An unknown name falls back to the first scheme.
  f.LoadParametr(std::string("Nobody"));
  EXPECT_EQ(f.VSFErrorHandler.Row(), 1);
  EXPECT_EQ(f.RicHeader.Text(), "On Error GoTo ErrA");
  EXPECT_TRUE(f.txtLabelName.Enabled());
  // Loading by name only fills the fields; it never writes.
  EXPECT_EQ(Writes(), before);
}

}  // namespace
}  // namespace ehtest
