// The scheme editor's window: loading, the fields and their saving, the number check, the
// switches, the clipboard tools, the placeholder menu, the list column's width and closing.

#include <QApplication>
#include <filesystem>

#include "codetext/rtf.h"
#include "common/connection_mdb.h"
#include "common/preview_colouring.h"
#include "common/tool_forms.h"
#include "errhandler/registration.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/vb/person.h"
#include "platform/win/clipboard.h"
#include "runtime/app_settings.h"
#include "scheme_editor_fixture.h"
#include "test_support.h"

namespace ehtest {
namespace {

using zazav::frmErrorHandlerScheme;

TEST_F(SchemeEditorTest, AnEmptyTableListsOnlyTheHeadingAndStoresNothingUntilAdd) {
  UseDatabase("", true);
  Open();
  auto& f = *editor;
  EXPECT_EQ(f.Caption(), "Error Handler Scheme");
  // One row means only the heading. Row 0 is selected because no scheme exists.
  EXPECT_EQ(f.VSFErrorHandler.Rows(), 1);
  EXPECT_EQ(f.VSFErrorHandler.Row(), 0);
  EXPECT_EQ(f.VSFErrorHandler.TextMatrix(0, 1), "Name Error");
  // The initial state: switches off, "0" in both number boxes, the three small boxes disabled.
  EXPECT_EQ(f.chkInsertLine.Value(), 0);
  EXPECT_EQ(f.chkChangeOn.Value(), 0);
  EXPECT_EQ(f.txtBaseNumber.Text(), "0");
  EXPECT_EQ(f.txtStep.Text(), "0");
  EXPECT_EQ(f.RicHeader.Text(), "");
  EXPECT_FALSE(f.txtBaseNumber.Enabled());
  EXPECT_FALSE(f.txtStep.Enabled());
  EXPECT_FALSE(f.txtLabelName.Enabled());
  const int64_t before = Writes();
  TypeInto(f.RicHeader, "On Error GoTo Nowhere");
  // Leaving the header and the switch would normally save, but with no scheme there is nothing to
  // write.
  f.VSFErrorHandler.SetFocus();
  f.chkInsertLine.SetFocus();
  f.chkInsertLine.SetValue(1);
  EXPECT_EQ(Writes(), before);
  EXPECT_EQ(SchemeCount(), 0);
  // The input box answer is queued before the click, and Add asks for the new name through that
  // box.
  person->AnswerInputBox(std::string("First"));
  f.btmAdd.SetFocus();
  f.btmAdd.UserClick();
  EXPECT_EQ(ListNames(), std::vector<std::string>{"First"});
  EXPECT_EQ(f.VSFErrorHandler.Row(), 1);
  EXPECT_EQ(SchemeCount(), 1);
  // Add inserts exactly one row and selects it.
  EXPECT_EQ(Writes(), before + 1);
}

TEST_F(SchemeEditorTest, OpeningShowsTheFirstSchemeWithoutWritingAndItsHeaderIsSavedToIt) {
  UseDatabase();  // the default schemes
  const int64_t before = Writes();
  Open();
  auto& f = *editor;
  EXPECT_EQ(ListNames(),
            (std::vector<std::string>{"Standard", "Raise to caller", "Log and continue"}));
  EXPECT_EQ(f.VSFErrorHandler.Row(), 1);
  EXPECT_EQ(f.RicHeader.Text(), "On Error GoTo ErrHandler");
  EXPECT_EQ(f.chkInsertLine.Value(), 1);
  EXPECT_EQ(f.txtBaseNumber.Text(), "10");
  EXPECT_EQ(f.txtStep.Text(), "10");
  EXPECT_EQ(f.txtLabelName.Text(), "ErrHandler");
  EXPECT_TRUE(f.txtBaseNumber.Enabled());
  EXPECT_TRUE(f.txtLabelName.Enabled());
  // The footer's placeholders are coloured as it is shown.
  const int32_t brace = static_cast<int32_t>(f.RicFooter.Text().find("{MemberType}"));
  ASSERT_GE(brace, 0);
  // Three characters in lands inside the placeholder, past its opening brace.
  EXPECT_EQ(f.RicFooter.CharFormat(brace + 3).color, zazav::mFunctions::kBraceColor);
  EXPECT_EQ(Writes(), before);

  // This snapshot proves that leaving the header writes only the shown scheme.
  const StoredScheme raise = Stored("Raise to caller");
  TypeInto(f.RicHeader, "\r\n' {MemberName}");
  // Moving the focus out of the header is what saves it: one write.
  f.txtStep.SetFocus();
  EXPECT_EQ(Writes(), before + 1);
  EXPECT_EQ(Stored("Standard").header, "On Error GoTo ErrHandler\r\n' {MemberName}");
  EXPECT_EQ(Stored("Raise to caller"), raise);
}

// Each key re-colours the box, which must leave the caret after the typed character.
TEST_F(SchemeEditorTest, KeysTypedIntoHeaderAndFooterAreKeptInOrderColouredAndStored) {
  UseDatabase();
  Open();
  auto& f = *editor;
  const std::string typed = "On Error GoTo MyErr\r' {MemberName} <x>";
  for (forms::RichTextBox* box : {&f.RicHeader, &f.RicFooter}) {
    SCOPED_TRACE(box->Name());
    box->SetFocus();
    // The whole text is selected, so the first key replaces it.
    box->SetSelStart(0);
    box->SetSelLength(static_cast<int32_t>(box->Text().size()));
    QApplication::processEvents();
    TypeKeys(*box, typed);
    // The box turns the typed "\r" into "\r\n".
    const std::string want = "On Error GoTo MyErr\r\n' {MemberName} <x>";
    EXPECT_EQ(box->Text(), want);
    EXPECT_EQ(box->SelStart(), static_cast<int32_t>(want.size()));
    const auto at = [&](const char* part) { return static_cast<int32_t>(want.find(part)); };
    EXPECT_EQ(box->CharFormat(at("{Member") + 2).color, zazav::mFunctions::kBraceColor);
    EXPECT_EQ(box->CharFormat(at("<x>") + 1).color, zazav::mFunctions::kAngleColor);
    // Plain text keeps colour 0.
    EXPECT_EQ(box->CharFormat(at("Error")).color, 0);
  }
  // Both boxes end up holding the same typed text, so both columns of the row store it.
  f.txtStep.SetFocus();
  const StoredScheme stored = Stored("Standard");
  EXPECT_EQ(stored.header, "On Error GoTo MyErr\r\n' {MemberName} <x>");
  EXPECT_EQ(stored.footer, "On Error GoTo MyErr\r\n' {MemberName} <x>");
}

TEST_F(SchemeEditorTest, ATableOfOneSchemeListsIt) {
  // The columns not named take the table's defaults, and only BaseNumber is checked.
  UseDatabase(
      "INSERT INTO ErrorHandlerScheme (NameError, InsertLine, BaseNumber) "
      "VALUES ('Only', 1, 5);",
      true);
  Open();
  EXPECT_EQ(ListNames(), std::vector<std::string>{"Only"});
  EXPECT_EQ(editor->VSFErrorHandler.Row(), 1);
  EXPECT_EQ(editor->txtBaseNumber.Text(), "5");
}

TEST_F(SchemeEditorTest, NullHeaderFooterAndLabelOpenEmptyWithoutAnError) {
  UseDatabase(
      "INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, ChangeError, LabelNameError) "
      "VALUES ('Bare', NULL, NULL, 1, NULL), ('Full', 'x', 'y', 1, 'L');",
      true);
  Open();
  auto& f = *editor;
  EXPECT_EQ(f.RicHeader.Text(), "");
  EXPECT_EQ(f.RicFooter.Text(), "");
  EXPECT_EQ(f.txtLabelName.Text(), "");
  // The label box is enabled because ChangeError is 1, even though the label is NULL.
  EXPECT_TRUE(f.txtLabelName.Enabled());
  // Shown again after another scheme, through the list's own fill.
  ClickScheme(2);
  EXPECT_EQ(f.txtLabelName.Text(), "L");
  ClickScheme(1);
  EXPECT_EQ(f.RicHeader.Text(), "");
  EXPECT_EQ(f.txtLabelName.Text(), "");
  // The header is still NULL, so showing the scheme wrote nothing.
  EXPECT_TRUE(Stored("Bare").headerNull);  // showing wrote nothing
}

// Leaving a number box: the check, then the write or the focus back.
TEST_F(SchemeEditorTest, LeavingANumberBoxStoresItsRoundedNumberOrRefusesIt) {
  struct Case {
    const char* text;
    bool accepted;
    int64_t stored;
  } cases[] = {
      {"abc", false, 10}, {"", true, 0},      {"12.5", true, 12},  {"13.5", true, 14},
      {"-7", true, -7},   {"  42", true, 42}, {"1e3", true, 1000}, {"12a", false, 10},
  };
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  for (forms::TextBox* box : {&f.txtBaseNumber, &f.txtStep}) {
    const bool isBase = box == &f.txtBaseNumber;
    for (const Case& c : cases) {
      SCOPED_TRACE(box->Name() + " <- \"" + c.text + "\"");
      // Alpha starts from base 10, step 10 each time.
      dbtest::RawExec(db->path(),
                      "UPDATE ErrorHandlerScheme SET BaseNumber = 10, Step = 10 "
                      "WHERE NameError = 'Alpha'");
      const size_t warnings = Warnings().size();
      const int64_t before = Writes();
      TypeInto(*box, c.text);
      // Moving the focus to Add is the leave that triggers the check.
      f.btmAdd.SetFocus();  // the user leaves the box
      const StoredScheme alpha = Stored("Alpha");
      EXPECT_EQ(isBase ? alpha.base : alpha.step, c.stored);
      if (c.accepted) {
        EXPECT_EQ(Warnings().size(), warnings);
        EXPECT_EQ(Writes(), before + 1);
        EXPECT_TRUE(f.btmAdd.HasFocus());
      } else {
        ASSERT_EQ(Warnings().size(), warnings + 1);
        EXPECT_EQ(Warnings().back(), "The meaning can not be a number");
        EXPECT_EQ(Writes(), before);
        EXPECT_TRUE(box->HasFocus());  // the caret is back in the box
        // The box is given a valid text and left again, so the next case starts from a box the
        // check accepts.
        box->SetText("10");
        f.btmAdd.SetFocus();
      }
    }
  }
}

TEST_F(SchemeEditorTest, ANumberBeyondTheLongRangeIsReportedAndTheSchemeKeepsItsValues) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  const StoredScheme alpha = Stored("Alpha");
  reportsExpected = true;
  // Answering Ignore to each report lets the code continue after the failure.
  person->AnswerMsgBox(vb::vbIgnore);
  TypeInto(f.txtBaseNumber, "99999999999");
  TypeInto(f.RicFooter, "' changed");
  f.btmAdd.SetFocus();
  // Both leaves are reported: the number box's and the footer's, whose save reads the box too.
  ASSERT_EQ(Reports().size(), 2u);
  for (const std::string& report : Reports()) {
    EXPECT_NE(report.find("Error: 6,"), std::string::npos);
    EXPECT_NE(report.find("frmErrorHandlerScheme.UpdateRecord"), std::string::npos);
  }
  // Neither failed save changed any stored column.
  EXPECT_EQ(Stored("Alpha"), alpha);
}

TEST_F(SchemeEditorTest, ASwitchTurnedOffStoresZeroAndEmptyWhileItsBoxesKeepTheirTexts) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  f.chkInsertLine.SetFocus();
  // Turning the switch off disables the number boxes but keeps their texts, while the row stores 0
  // in all three columns.
  f.chkInsertLine.SetValue(0);  // the user's click
  EXPECT_FALSE(f.txtBaseNumber.Enabled());
  EXPECT_FALSE(f.txtStep.Enabled());
  EXPECT_EQ(f.txtBaseNumber.Text(), "10");
  EXPECT_EQ(f.txtStep.Text(), "5");
  StoredScheme alpha = Stored("Alpha");
  EXPECT_EQ(alpha.insertLine, 0);
  EXPECT_EQ(alpha.base, 0);
  EXPECT_EQ(alpha.step, 0);
  // Turning the switch back on stores the numbers again from the boxes' kept texts: 10 and 5.
  f.chkInsertLine.SetValue(1);
  EXPECT_TRUE(f.txtBaseNumber.Enabled());
  alpha = Stored("Alpha");
  EXPECT_EQ(alpha.insertLine, 1);
  EXPECT_EQ(alpha.base, 10);
  EXPECT_EQ(alpha.step, 5);

  f.chkChangeOn.SetFocus();
  // Turning this switch off stores an empty label although the box still shows "ErrA".
  f.chkChangeOn.SetValue(0);
  EXPECT_FALSE(f.txtLabelName.Enabled());
  EXPECT_EQ(f.txtLabelName.Text(), "ErrA");
  alpha = Stored("Alpha");
  EXPECT_EQ(alpha.changeError, 0);
  EXPECT_EQ(alpha.label, "");
  // Leaving the switch writes the same again; the unload too.
  f.VSFErrorHandler.SetFocus();
  Close();
  // Unloading writes the same values again, and the label stays empty.
  EXPECT_EQ(Stored("Alpha").label, "");
}

// Which controls end the tools' tracking, and that the tools act on the box tracked last.
TEST_F(SchemeEditorTest, TheToolsFollowTheLastTextEditorUntilTheLabelTextChanges) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  auto tools = [&] {
    return std::vector<bool>{f.btmCut.Enabled(), f.btmCopy.Enabled(), f.btmPaste.Enabled(),
                             f.btmStandard.Enabled()};
  };
  const std::vector<bool> on(4, true), off(4, false);
  // 0 means no rich box is tracked, so all four tools are disabled.
  EXPECT_EQ(f.ActiveRichBox(), 0);
  EXPECT_EQ(tools(), off);

  struct Focus {
    forms::Control* control;
    int32_t tracked;
  } focus[] = {{&f.RicHeader, 2}, {&f.btmAdd, 0},      {&f.RicFooter, 1}, {&f.btmDup, 0},
               {&f.RicHeader, 2}, {&f.btmDelete, 0},   {&f.RicFooter, 1}, {&f.chkInsertLine, 0},
               {&f.RicHeader, 2}, {&f.chkChangeOn, 0}, {&f.RicFooter, 1}, {&f.txtBaseNumber, 0},
               {&f.RicHeader, 2}, {&f.txtStep, 0},     {&f.RicHeader, 2}, {&f.VSFErrorHandler, 0}};
  for (const Focus& step : focus) {
    SCOPED_TRACE(step.control->Name());
    step.control->SetFocus();
    EXPECT_EQ(f.ActiveRichBox(), step.tracked);
    EXPECT_EQ(tools(), step.tracked ? on : off);
  }

  // Into the label box: the tools still act on the header.
  f.RicHeader.SetFocus();
  f.RicHeader.SetSelStart(0);
  // The first 8 characters of Alpha's header, "On Error", are selected.
  f.RicHeader.SetSelLength(8);
  f.txtLabelName.SetFocus();
  EXPECT_EQ(tools(), on);
  // Copy acts on the header's selection and gives the header the focus back.
  f.btmCopy.UserClick();
  EXPECT_EQ(win::GetClipboardText(), "On Error");
  EXPECT_TRUE(f.RicHeader.HasFocus());
  f.txtLabelName.SetFocus();
  // A change to the label's text ends the tracking, although merely focusing the label did not.
  f.txtLabelName.SetText("ErrA2");
  EXPECT_EQ(f.ActiveRichBox(), 0);
  EXPECT_EQ(tools(), off);
}

TEST_F(SchemeEditorTest, APlaceholderReplacesTheSelectionInBlue) {
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {{"PROJECTNAME", "{ProjectName}"},
               {"COMPONENTNAME", "{ComponentName}"},
               {"MEMBERNAME", "{MemberName}"},
               {"MEMBERTYPE", "{MemberType}"},
               {"COMPUTERNAME", "{ComputerName}"},
               {"USERNAME", "{UserName}"},
               {"DATE", "{Date}"},
               {"TIME", "{Time}"}};
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  std::vector<std::string> captions;
  // The menu has ten items, the eight placeholders plus two "-" separators.
  for (int32_t i = 0; i < f.btmStandard.ItemCount(); ++i)
    captions.push_back(f.btmStandard.ItemCaption(i));
  EXPECT_EQ(captions, (std::vector<std::string>{"Project Name", "Component Name", "Member Name",
                                                "Member Type", "-", "Computer Name", "User Name",
                                                "-", "Date", "Time"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    f.RicFooter.SetFocus();
    f.RicFooter.SetText("Resume XXXX now");
    // Characters 7 to 10 are "XXXX", which the chosen placeholder replaces.
    f.RicFooter.SetSelStart(7);
    f.RicFooter.SetSelLength(4);
    f.btmStandard.ChooseItem(c.key);
    const std::string expected = std::string("Resume ") + c.text + " now";
    EXPECT_EQ(f.RicFooter.Text(), expected);
    for (size_t i = 7; i < 7 + std::string(c.text).size(); ++i)
      EXPECT_EQ(f.RicFooter.CharFormat(static_cast<int32_t>(i)).color,
                zazav::mFunctions::kBraceColor);
    // Text outside the placeholder, here inside "Resume", stays colour 0.
    EXPECT_EQ(f.RicFooter.CharFormat(2).color, 0);
    EXPECT_TRUE(f.RicFooter.HasFocus());
    // Only the focused footer changes. The header keeps Alpha's text.
    EXPECT_EQ(f.RicHeader.Text(), "On Error GoTo ErrA");
  }
}

TEST_F(SchemeEditorTest, CutCopyAndPasteWorkOnPlainTextAndAPictureAlonePastesNothing) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  f.RicHeader.SetFocus();
  // Positions 3 to 8 of "On Error GoTo ErrA" are "Error ".
  f.RicHeader.SetSelStart(3);
  f.RicHeader.SetSelLength(6);  // "Error "
  f.btmCut.UserClick();
  EXPECT_EQ(f.RicHeader.Text(), "On GoTo ErrA");
  EXPECT_EQ(win::GetClipboardText(), "Error ");
  // An empty selection at 0 makes Paste insert at the start.
  f.RicHeader.SetSelStart(0);
  f.RicHeader.SetSelLength(0);
  f.btmPaste.UserClick();
  EXPECT_EQ(f.RicHeader.Text(), "Error On GoTo ErrA");

  // Only a picture on the clipboard.
  ASSERT_TRUE(win::OpenClipboard(0));
  win::EmptyClipboard();
  win::SetClipboardData(win::CF_DIB, std::string(40, '\1'));
  win::CloseClipboard();
  f.RicFooter.SetFocus();
  f.RicFooter.SetSelStart(0);
  f.RicFooter.SetSelLength(4);
  const std::string footer = f.RicFooter.Text();
  f.btmPaste.UserClick();
  EXPECT_EQ(f.RicFooter.Text(), footer);
  // After Paste the clipboard still holds only the bitmap format.
  EXPECT_EQ(win::ClipboardFormats(), std::vector<uint32_t>{win::CF_DIB});
}

TEST_F(SchemeEditorTest, DeleteAnsweredNoFillsTheFieldsAgainFromTheStoredScheme) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  const int64_t before = Writes();
  // Edits not yet saved (no field was left).
  f.RicHeader.SetText("unsaved");
  f.txtLabelName.SetText("Other");
  person->AnswerMsgBox(vb::vbNo);
  f.btmDelete.UserClick();
  EXPECT_EQ(Questions(),
            std::vector<std::string>{"Are you sure that you want to delete the record 'Alpha' ?"});
  // Answering No discards the unsaved edits and shows the stored row again, with no write and no
  // deletion.
  EXPECT_EQ(f.RicHeader.Text(), "On Error GoTo ErrA");
  EXPECT_EQ(f.txtLabelName.Text(), "ErrA");
  EXPECT_EQ(ListNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(Writes(), before);
}

TEST_F(SchemeEditorTest, ClosingSavesTheFieldsAndClearsTheFlagOnlyWhenOpenedByTheAddIn) {
  UseAlphaBetaGamma();
  for (bool withAddin : {true, false}) {
    SCOPED_TRACE(withAddin ? "opened by the add-in" : "opened without it");
    // Each pass gets a new add-in whose flag starts true.
    FlagOnlyAddin addin;
    // A new editor is created before Open, so mConnect stays set on the instance that is shown.
    editor = std::make_unique<frmErrorHandlerScheme>();
    if (withAddin) editor->mConnect = &addin;
    Open();
    editor->txtLabelName.SetText(withAddin ? "ByAddin" : "ByDialog");  // not left: unload saves
    Close();
    EXPECT_EQ(Stored("Alpha").label, withAddin ? "ByAddin" : "ByDialog");
    EXPECT_EQ(addin.flag, !withAddin);
    // Only an editor opened by the add-in clears the flag, once through its setter.
    EXPECT_EQ(addin.stores, withAddin ? 1 : 0);
  }
}

TEST_F(SchemeEditorTest, TheAddInOpensTheRegisteredEditorModallyAndItsCloseBoxClearsTheFlag) {
  UseAlphaBetaGamma();
  // Registration makes the form creatable by its name.
  zazav::errhandler::Register();  // as the add-in library does
  ASSERT_TRUE(zazav::ToolFormAvailable("frmErrorHandlerScheme"));
  std::unique_ptr<zazav::ToolForm> tool = zazav::NewToolForm("frmErrorHandlerScheme");
  FlagOnlyAddin addin;  // the dispatcher set the flag before the show
  tool->SetConnect(&addin);
  std::vector<std::string> shown;
  // The callback runs during the modal show, and its CloseBox ends that show.
  person->OnShowModal("frmErrorHandlerScheme", [&](forms::Form& f) {
    auto& scheme = dynamic_cast<frmErrorHandlerScheme&>(f);
    EXPECT_EQ(scheme.mConnect, &addin);
    for (int32_t r = 1; r < scheme.VSFErrorHandler.Rows(); ++r)
      shown.push_back(scheme.VSFErrorHandler.TextMatrix(r, 1));
    EXPECT_TRUE(addin.flag);
    scheme.txtLabelName.SetText("Closed");
    f.CloseBox();
  });
  tool->form().Show(forms::vbModal);
  EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  // The close box unloaded the form, saved the label and cleared the flag.
  EXPECT_FALSE(tool->form().IsLoaded());
  EXPECT_FALSE(addin.flag);
  EXPECT_EQ(Stored("Alpha").label, "Closed");
}

TEST_F(SchemeEditorTest, TheFieldsGrowWithTheWindow) {
  UseAlphaBetaGamma();
  Open();
  auto& f = *editor;
  QApplication::processEvents();
  // The panels place their controls' widgets; the sizes are the widgets' own, in pixels.
  const QSize header = f.RicHeader.Widget()->size(), footer = f.RicFooter.Widget()->size();
  const QSize list = f.VSFErrorHandler.Widget()->size();
  // The window grows by 1500 twips in width and 900 in height.
  f.Move(f.Left(), f.Top(), f.Width() + 1500, f.Height() + 900);
  QApplication::processEvents();
  // C1EAll grows by the same 1500 twips as the window.
  EXPECT_EQ(f.C1EAll.Width(), 10755 + 1500);
  EXPECT_EQ(f.RicHeader.Widget()->width(), header.width() + forms::TwipsToPixels(1500));
  // The gain is the difference of two rounded conversions, which can differ by a pixel from
  // converting 900 alone.
  const int gained = forms::TwipsToPixels(2460 + 900) - forms::TwipsToPixels(2460);
  EXPECT_EQ(f.RicFooter.Widget()->height(), footer.height() + gained);
  // The switches stay below the footer.
  EXPECT_GT(f.chkInsertLine.Widget()->y(), f.C1EFooter.Widget()->geometry().bottom());
  // The list keeps its width and grows only in height.
  EXPECT_EQ(f.VSFErrorHandler.Widget()->width(), list.width());
  EXPECT_EQ(f.VSFErrorHandler.Widget()->height(), list.height() + forms::TwipsToPixels(900));
}

TEST_F(SchemeEditorTest, TheListColumnWidthComesBackAtTheNextOpening) {
  UseAlphaBetaGamma();
  Open();
  // 2700 twips is the column's width when no setting has been stored.
  EXPECT_EQ(editor->C1EAll.GridColWidth(0), 2700);
  editor->C1EAll.SetGridColWidth(0, 3315);
  Close();
  // The key path is the settings store's two names from SetUp, then Settings, Nerlix and the
  // form's name.
  auto key = reg::Key::Open(reg::HKEY_CURRENT_USER,
                            "Software\\RurivUR\\ZazavUV6\\Settings\\Nerlix\\frmErrorHandlerScheme");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->GetDword("C1EAll_Grid_0_gsColWidth"), 3315u);
  Open();
  EXPECT_EQ(editor->C1EAll.GridColWidth(0), 3315);
}

TEST_F(SchemeEditorTest, WithoutThePersonalDatabaseFailuresAreReportedAndNothingIsWritten) {
  UseAlphaBetaGamma();
  const std::string bytes = zazav::test::ReadFileBytes(db->path());
  // The replaced connection set was never opened, so every database access in the form fails.
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();  // did not open
  reportsExpected = true;
  // Ignore as the default answer lets each failure be reported and the code carry on.
  person->DefaultMsgBoxAnswer(vb::vbIgnore);
  FlagOnlyAddin addin;
  editor = std::make_unique<frmErrorHandlerScheme>();
  editor->mConnect = &addin;
  Open();
  auto& f = *editor;
  ASSERT_FALSE(Reports().empty());
  EXPECT_NE(Reports()[0].find("frmErrorHandlerScheme.Form_Load"), std::string::npos);
  EXPECT_EQ(f.VSFErrorHandler.Rows(), 1);
  TypeInto(f.RicHeader, "text");
  f.chkInsertLine.SetFocus();
  f.chkInsertLine.SetValue(1);
  person->AnswerInputBox(std::string("New"));
  f.btmAdd.SetFocus();
  f.btmAdd.UserClick();
  // The failed insert leaves the list with only its heading.
  EXPECT_EQ(f.VSFErrorHandler.Rows(), 1);  // the table took nothing, so the list neither
  f.btmDup.UserClick();
  f.btmDelete.UserClick();
  Close();
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_FALSE(addin.flag);
  // The database file's bytes are unchanged, so nothing reached it.
  EXPECT_EQ(zazav::test::ReadFileBytes(db->path()), bytes);
}

TEST_F(SchemeEditorTest, AClosingAbortedBeforeItsFlagStepStillClearsTheFlag) {
  UseAlphaBetaGamma();
  FlagOnlyAddin addin;
  editor = std::make_unique<frmErrorHandlerScheme>();
  editor->mConnect = &addin;
  Open();
  // The column width cannot be saved without the settings store; the person answers Abort.
  zazav::gAppSettings.reset();
  reportsExpected = true;
  person->DefaultMsgBoxAnswer(vb::vbAbort);
  Close();
  EXPECT_FALSE(editor->IsLoaded());
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("frmErrorHandlerScheme.Form_Unload"), std::string::npos);
  // The form still unloads and the flag is still cleared despite the abort.
  EXPECT_FALSE(addin.flag);
}

TEST_F(SchemeEditorTest, AScreenshotWithTwoSchemes) {
  // Without replaceSchemes this deletion runs after the default rows, which leaves two schemes.
  UseDatabase("DELETE FROM ErrorHandlerScheme WHERE NameError = 'Log and continue';");
  Open();
  editor->RicFooter.SetFocus();
  QApplication::processEvents();
  const auto dir = zazav::test::BuildDir() / "screenshots";
  std::filesystem::create_directories(dir);
  const auto file = dir / "error_handler_scheme.png";
  // The window's image is saved as a PNG into the build directory.
  EXPECT_TRUE(editor->Window()->grab().save(QString::fromStdString(file.string())));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(ListNames().size(), 2u);
}

}  // namespace
}  // namespace ehtest
