/*
 * Builds the harness for the error-handler scheme editor tests. SetUp installs a scripted person
 * who answers OK to any message box not scripted otherwise, then the error service, a fresh
 * settings store and an empty clipboard. UseDatabase builds a personal database from the schema
 * script plus extra SQL, and Open creates the editor on first use and shows it modeless. The
 * helpers read results back: the change counter on the personal connection, a row read over a
 * separate connection, the list's names, and the recorded message boxes sorted by their button
 * style. TearDown unloads the editor before it drops the database and the globals.
 */
#include "scheme_editor_fixture.h"

#include <sqlite3.h>

#include <QApplication>
#include <QtTest/QTest>

#include "../common/error_service_env.h"
#include "codetext/rtf.h"
#include "common/connection_mdb.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vb/person.h"
#include "platform/win/clipboard.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"

namespace ehtest {

void SchemeEditorTest::SetUp() {
  forms::EnsureApp();
  person = std::make_shared<forms::ScriptedFormsPerson>();
  person->DefaultMsgBoxAnswer(vb::vbOK);
  vb::SetPerson(person);
  zazav::test::InstallErrorService();
  zazav::gAppSettings = std::make_shared<zazav::CAppSettings>();
  // These two names become part of the registry path the settings live under, which the
  // column-width test reads back.
  zazav::gAppSettings->Init("RurivUR", "ZazavUV6");
  win::ResetClipboard();
}

void SchemeEditorTest::TearDown() {
  // The editor is unloaded while the database and globals still exist, because unloading saves the
  // fields and the column width.
  if (editor && editor->IsLoaded()) editor->Unload();
  editor.reset();
  // This runs after the unload, so reports raised while unloading also fail a test that did not
  // expect them.
  if (!reportsExpected) {
    EXPECT_EQ(Reports(), std::vector<std::string>{});
  }
  db.reset();
  zazav::gConnectionMDBs.reset();
  zazav::gAppSettings.reset();
  zazav::gErrorHandler.reset();
}

void SchemeEditorTest::UseDatabase(const std::string& schemes, bool replaceSchemes) {
  std::string sql = dbtest::SchemaScript("personal_content.sql");
  // With replaceSchemes the default rows are deleted before `schemes` runs, so the given SQL is
  // the whole table. Without it the SQL runs after the defaults, so it can also delete a default
  // row.
  if (replaceSchemes) sql += "DELETE FROM ErrorHandlerScheme;";
  // A new database starts with a new editor; the old one closes on the old database.
  if (editor && editor->IsLoaded()) editor->Unload();
  editor.reset();
  db.reset();
  db = std::make_unique<dbtest::PersonalDatabase>(sql + schemes);
}

void SchemeEditorTest::UseAlphaBetaGamma() {
  UseDatabase(
      "INSERT INTO ErrorHandlerScheme (NameError, Header, Footer, InsertLine, BaseNumber, Step, "
      "ChangeError, LabelNameError) VALUES "
      "('Alpha', '{\\rtf1\\ansi On Error GoTo ErrA}', '{\\rtf1\\ansi ErrA:\\par Resume Next}', "
      "1, 10, 5, 1, 'ErrA'),"
      "('Beta', '{\\rtf1\\ansi On Error GoTo ErrB}', '{\\rtf1\\ansi ErrB:}', 0, 0, 0, 0, ''),"
      "('Gamma', 'On Error Resume Next', '', 1, 100, 10, 0, 'Unused');",
      true);
}

void SchemeEditorTest::Open() {
  // An editor a test created beforehand, for instance with mConnect set, is reused rather than
  // replaced.
  if (!editor) editor = std::make_unique<zazav::frmErrorHandlerScheme>();
  editor->Show(forms::vbModeless);
}

void SchemeEditorTest::Close() {
  editor->Unload();
}

int64_t SchemeEditorTest::Writes() const {
  auto personal = zazav::gConnectionMDBs->item(zazav::cConnectionMDB::kPersonal);
  // sqlite3_total_changes64 counts rows changed through this connection since it opened, so tests
  // compare before-and-after differences. Writes made over other connections, such as RawExec, are
  // not counted.
  return sqlite3_total_changes64(personal->mConnectMDB()->Handle());
}

StoredScheme SchemeEditorTest::Stored(const std::string& name) const {
  StoredScheme s;
  sqlite3* raw = nullptr;
  // A separate connection sees only what the editor's connection has written to the file. If no
  // row matches exactly (COLLATE BINARY), `found` stays false and every other field keeps its
  // default.
  sqlite3_open(db->path().c_str(), &raw);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(raw,
                     "SELECT NameError, Header, Footer, InsertLine, BaseNumber, Step, ChangeError, "
                     "LabelNameError FROM ErrorHandlerScheme WHERE NameError = ?1 COLLATE BINARY",
                     -1, &st, nullptr);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) == SQLITE_ROW) {
    const auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      // SQLite returns null text for a NULL column, so NULL and empty text both become "".
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    s.found = true;
    s.name = text(0);
    // This keeps NULL apart from an empty header, which `text` cannot do.
    s.headerNull = sqlite3_column_type(st, 1) == SQLITE_NULL;
    // Header and footer are compared as the plain text that ReadRtf extracts from the stored
    // value.
    s.header = codetext::ReadRtf(text(1)).text;
    s.footer = codetext::ReadRtf(text(2)).text;
    s.insertLine = sqlite3_column_int64(st, 3);
    s.base = sqlite3_column_int64(st, 4);
    s.step = sqlite3_column_int64(st, 5);
    s.changeError = sqlite3_column_int64(st, 6);
    s.label = text(7);
  }
  sqlite3_finalize(st);
  sqlite3_close(raw);
  return s;
}

int64_t SchemeEditorTest::SchemeCount() const {
  // Scalar gives the count as text, and stoll converts it.
  return std::stoll(db->Scalar("SELECT count(*) FROM ErrorHandlerScheme"));
}

std::vector<std::string> SchemeEditorTest::ListNames() {
  std::vector<std::string> names;
  // Row 0 is the heading, and the names are in column 1.
  for (int32_t r = 1; r < editor->VSFErrorHandler.Rows(); ++r)
    names.push_back(editor->VSFErrorHandler.TextMatrix(r, 1));
  return names;
}

void SchemeEditorTest::TypeInto(forms::RichTextBox& box, const std::string& text) {
  box.SetFocus();
  // The caret goes to the end and SelText inserts there, so the typed text is appended the way a
  // person typing at the end would add it.
  box.SetSelStart(static_cast<int32_t>(box.Text().size()));
  box.SetSelText(text);
}

void SchemeEditorTest::TypeInto(forms::TextBox& box, const std::string& text) {
  box.SetFocus();
  // Unlike the rich-box overload, this replaces the whole text.
  box.SetText(text);
}

void SchemeEditorTest::TypeKeys(forms::Control& box, const std::string& keys) {
  for (const char c : keys) {
    // "\r" is sent as the Return key. Every other character is sent as its own key.
    if (c == '\r')
      QTest::keyClick(box.Widget(), Qt::Key_Return);
    else
      QTest::keyClick(box.Widget(), c);
    // Running the event loop after each key lets the box's handlers, such as re-colouring, finish
    // before the next key.
    QApplication::processEvents();
  }
}

void SchemeEditorTest::ClickScheme(int32_t row) {
  // A click gives the list the focus first, then moves its selection.
  editor->VSFErrorHandler.SetFocus();
  editor->VSFErrorHandler.UserSelect(row, 1);
}

std::vector<std::string> SchemeEditorTest::Reports() const {
  std::vector<std::string> out;
  for (const auto& e : person->EventsOfKind("MsgBox"))
    if (e.buttons == vb::vbAbortRetryIgnore) out.push_back(e.text);
  return out;
}

std::vector<std::string> SchemeEditorTest::Warnings() const {
  std::vector<std::string> out;
  for (const auto& e : person->EventsOfKind("MsgBox"))
    if (e.buttons == vb::vbExclamation) out.push_back(e.text);
  return out;
}

std::vector<std::string> SchemeEditorTest::Questions() const {
  std::vector<std::string> out;
  for (const auto& e : person->EventsOfKind("MsgBox"))
    if (e.buttons == (vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2)) out.push_back(e.text);
  return out;
}

}  // namespace ehtest
