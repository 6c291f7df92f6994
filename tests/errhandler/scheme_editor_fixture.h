#pragma once

// The scheme editor over a personal database built from the default scripts: the error service
// asking through the scripted person, a settings store, an empty clipboard, and the table's
// writes counted on the connection.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../common/database_fixture.h"
#include "errhandler/frm_error_handler_scheme.h"
#include "platform/forms/forms_person.h"

namespace ehtest {

// One stored scheme as the table holds it; Header and Footer as their plain text.
struct StoredScheme {
  bool found = false;
  std::string name, header, footer;
  int64_t insertLine = 0, base = 0, step = 0, changeError = 0;
  std::string label;
  bool headerNull = false;
  bool operator==(const StoredScheme&) const = default;
};

// The add-in object as the editor sees it: only the tool-form flag matters here.
class FlagOnlyAddin final : public zazav::AddinObject {
 public:
  bool WindowsFormQuarnNerlix() const override { return flag; }
  void WindowsFormQuarnNerlix(bool v) override {
    flag = v;
    ++stores;
  }
  const std::string& ItemAddedName() const override { return text_; }
  void ItemAddedName(const std::string&) override {}
  const std::string& ItemAddedTag() const override { return text_; }
  void ItemAddedTag(const std::string&) override {}
  const std::string& ItemAddedText() const override { return text_; }
  void ItemAddedText(const std::string&) override {}
  int32_t ReturnOkCancel() override { return 0; }
  void ReturnOkCancel(int32_t) override {}
  void ShowProjectExplorer() override {}
  void HideProjectExplorer() override {}
  void RefreshTreeExplorer(bool) override {}
  void ShowProjectFragment() override {}
  void HideProjectFragment() override {}
  void ShowProcedureBuilder() override {}
  void HideProcedureBuilder() override {}
  void ShowPropertyBuilder() override {}
  void HidePropertyBuilder() override {}
  void ShowClassBuilder() override {}
  void HideClassBuilder() override {}
  void ShowEnum() override {}
  void HideEnum() override {}
  void ShowFormatText() override {}
  void HideFormatText() override {}
  void ShowEditErrorHandlerScheme() override {}
  void HideEditErrorHandlerScheme() override {}
  void ShowInsertErrorHandlerCode() override {}
  void HideInsertErrorHandlerCode() override {}
  void ShowGetFromNerlix() override {}
  void HideGetFromNerlix() override {}
  void ShowStoreToNerlix() override {}
  void HideStoreToNerlix() override {}
  void ShowRemoveErrorHandlerCode() override {}
  void HideRemoveErrorHandlerCode() override {}
  void ShowSettings(const std::string&) override {}
  void ShowAbout() override {}

  bool flag = true;
  int stores = 0;

 private:
  std::string text_;
};

class SchemeEditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:  // the case tables' steps use them too
  // The personal database from the default scripts; `schemes` (SQL) replaces its schemes when
  // given.
  void UseDatabase(const std::string& schemes = "", bool replaceSchemes = false);
  // Schemes Alpha, Beta and Gamma, each with its own values.
  void UseAlphaBetaGamma();
  // Opens the editor (loaded and shown, not modal).
  void Open();
  void Close();

  // Every change SQLite counted on the personal connection so far.
  int64_t Writes() const;
  StoredScheme Stored(const std::string& name) const;
  int64_t SchemeCount() const;
  // The list's names, row 1 on.
  std::vector<std::string> ListNames();

  // What the person did: types at the end of a box that has the focus, clicks a list row.
  void TypeInto(forms::RichTextBox& box, const std::string& text);
  void TypeInto(forms::TextBox& box, const std::string& text);
  // Real keys into a box's widget, one at a time with the event loop run between them as for a
  // person typing; "\r" is the Enter key.
  void TypeKeys(forms::Control& box, const std::string& keys);
  void ClickScheme(int32_t row);

  // The message boxes the person saw: error reports (Abort, Retry, Ignore), numbered warnings
  // (texts), confirmations (texts).
  std::vector<std::string> Reports() const;
  std::vector<std::string> Warnings() const;
  std::vector<std::string> Questions() const;

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::unique_ptr<dbtest::PersonalDatabase> db;
  std::unique_ptr<zazav::frmErrorHandlerScheme> editor;
  // Error reports are a failure unless a test expects them.
  bool reportsExpected = false;
};

}  // namespace ehtest
