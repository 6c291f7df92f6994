// The Settings dialog on the IDE stand-in: opened through the add-in object, driven by the
// scripted person, with the registry hives and the personal database inspected directly.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../common/database_fixture.h"
#include "../common/error_service_env.h"
#include "forms_mouse.h"
#include "platform/forms/forms_person.h"
#include "platform/forms/qt_bridge.h"
#include "platform/registry/registry.h"
#include "platform/vb/app.h"
#include "platform/vb/datetime.h"
#include "platform/vb/strings.h"
#include "runtime/app_settings.h"
#include "runtime/error_handler.h"
#include "runtime/font_restore.h"
#include "settings/frm_settings.h"
#include "settings/registration.h"
#include "shell/connect.h"
#include "test_support.h"

namespace zazav::test {
namespace {

constexpr char kSection[] = "Settings\\Nerlix\\frmSettings";
constexpr char kTypes[] =
    "INSERT INTO MemberType (Name, Prefix) VALUES ('Boolean', 'b'), ('Long', 'l'), "
    "('String', 's');"
    "INSERT INTO ControlType (Name, Prefix, Enable) VALUES ('CommandButton', 'cmd', 1), "
    "('TextBox', 'txt', 1);";

// Every registry hive file, by name, as bytes.
std::map<std::string, std::string> Hives() {
  std::map<std::string, std::string> hives;
  for (const auto& e : std::filesystem::directory_iterator(TestHome()))
    if (e.path().extension() == ".reg")
      hives[e.path().filename().string()] = ReadFileBytes(e.path());
  return hives;
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::EnsureApp();
    settings::Register();
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    person = std::make_shared<forms::ScriptedFormsPerson>();
    person->DefaultMsgBoxAnswer(vb::vbOK);
    vb::SetPerson(person);
    vb::SetClock(std::make_shared<vb::FixedClock>(vb::DateTime(2026, 3, 14, 15, 9, 26)));
    vb::App::SetPath((BuildDir() / "addin").string());
    gErrorHandler = std::make_shared<CErrorHandler>();
    gErrorHandler->SetErrorDialog(std::make_shared<RecordingDialog>(errorReports));
    gErrorHandler->Init(8, "Error Log.txt", true, false, 2, "Tracing Log.txt");
    gAppSettings = std::make_shared<CAppSettings>();
    gAppSettings->Init("RurivUR", "ZazavUV6");
    database = std::make_unique<dbtest::PersonalDatabase>(kTypes);
    connect = std::make_unique<Connect>();
  }
  void TearDown() override {
    connect.reset();
    database.reset();
    if (!errorsExpected) {
      EXPECT_EQ(errorReports, std::vector<std::string>{});
    }
    EXPECT_EQ(gErrorHandler->CallStackCount(), 0u);
    gAppSettings.reset();
    gErrorHandler.reset();
    vb::SetClock(nullptr);
  }

  // Opens the dialog as the add-in's commands do; `body` runs while it is shown and closes it.
  void Open(const std::function<void(frmSettings&)>& body, const std::string& tag = "") {
    person->OnShowModal("frmSettings", [body](forms::Form& f) {
      body(static_cast<frmSettings&>(f));
      if (f.IsLoaded()) f.CloseBox();
    });
    connect->ShowSettings(tag);
  }
  vb::Variant Stored(const std::string& key) const {
    return gAppSettings->GetSetting(kSection, key, vb::Variant::Null());
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    for (const auto& e : person->EventsOfKind("MsgBox"))
      texts.push_back(e.text);
    return texts;
  }
  int Count(const std::string& table) const {
    return std::stoi(database->Scalar("SELECT COUNT(*) FROM " + table));
  }

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::unique_ptr<dbtest::PersonalDatabase> database;
  std::unique_ptr<Connect> connect;
  std::vector<std::string> errorReports;
  bool errorsExpected = false;
};

std::string Selected(const forms::ComboBox& c) {
  return c.ListIndex() < 0 ? "<none>" : c.List(c.ListIndex());
}

// ---------------------------------------------------------------------------------------------

struct ValueRow {
  const char* key;
  bool dword;            // a check box: REG_DWORD
  const char* fallback;  // what Save writes with nothing stored (a number for check boxes)
};
const ValueRow kValues[] = {
    {"IncludeAutor", true, "1"},
    {"Author", false, ""},
    {"IncludeDateTime", true, "1"},
    {"ComStaticProcedure", false, ""},
    {"ComAccessibilityProcedure", false, ""},
    {"ComTypeProcedure", false, "Sub"},
    {"ComReturnValueTypeProcedure", false, "(None)"},
    {"ComTypeArgument", false, "(None)"},
    {"txtDescriptionProcedure", false, ""},
    {"chkHeaderProcedure", true, "1"},
    {"chkOptional", true, "1"},
    {"OptByRef", false, "1"},
    {"OptByVal", false, "0"},
    {"ComStaticProperty", false, ""},
    {"ComAccessibilityProperty", false, ""},
    {"ComValueTipeProperty", false, "Boolean"},
    {"chkGet", true, "1"},
    {"chkLetSet", true, "1"},
    {"txtDescriptionProperty", false, ""},
    {"chkHeaderProperty", true, "1"},
    {"txtCollectionClassName", false, "NameS"},
    {"txtPrefixCollectionClassName", false, "S"},
    {"txtDescriptionClass", false, "Collection Class for "},
    {"chkHeaderClass", true, "1"},
    {"txtPrefixClass", false, "m_Col"},
    {"ComAccessibilityEnum", false, ""},
    {"txtDescriptionEnum", false, ""},
    {"chkHeaderEnum", true, "1"},
    {"txtPrefixEnum", false, "nn_"},
    {"AutoPosition", true, "1"},
};

TEST_F(SettingsDialogTest, EveryValueSavesItsDefaultWithItsRegistryType) {
  // A value of another registry type (neither text nor number) reads as the default.
  reg::HKEY key = 0;
  ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER,
                                "Software\\RurivUR\\ZazavUV6\\Settings\\Nerlix\\frmSettings", 0,
                                nullptr, 0, reg::KEY_ALL_ACCESS, nullptr, &key, nullptr),
            reg::ERROR_SUCCESS);
  const reg::BYTE bytes[] = {0, 7};
  for (const auto& row : kValues)
    reg::RegSetValueEx(key, row.key, 0, reg::REG_BINARY, bytes, sizeof bytes);
  reg::RegCloseKey(key);
  Open([](frmSettings& f) { f.btmSave.UserClick(); });
  for (const auto& row : kValues) {
    SCOPED_TRACE(row.key);
    const vb::Variant v = Stored(row.key);
    if (row.dword) {
      ASSERT_EQ(v.Type(), vb::VarType::Long);
      EXPECT_EQ(vb::CStr(v), row.fallback);
    } else {
      ASSERT_EQ(v.Type(), vb::VarType::String);
      EXPECT_EQ(v.GetString(), row.fallback);
    }
  }
}

TEST_F(SettingsDialogTest, SaveWritesTheValuesInTableOrderWithTheExplorerLast) {
  Open([](frmSettings& f) { f.btmSave.UserClick(); });
  vb::Array keys;
  gAppSettings->GetAllKeys(kSection, keys);
  std::vector<std::string> written, expected;
  for (int32_t i = keys.LBound(); i <= keys.UBound(); ++i)
    written.push_back(vb::CStr(keys(i)));
  for (const auto& row : kValues)
    expected.push_back(row.key);
  EXPECT_EQ(written, expected);
}

// A settings store that keeps the order of what is written into it.
class RecordingSettings : public CAppSettings {
 public:
  void SaveSetting(const std::string& section, const std::string& key,
                   const vb::Variant& setting) override {
    writes.push_back({section, key});
    CAppSettings::SaveSetting(section, key, setting);
  }
  std::vector<std::pair<std::string, std::string>> writes;
};

TEST_F(SettingsDialogTest, SaveWritesEachFontAfterItsPageAndTheExplorerLast) {
  auto recording = std::make_shared<RecordingSettings>();
  recording->Init("RurivUR", "ZazavUV6");
  gAppSettings = recording;
  Open([&](frmSettings& f) {
    recording->writes.clear();  // what loading and opening wrote is not Save's
    f.btmSave.UserClick();
    // Each write as one entry; the eight values of a font section count as one "font" entry,
    // and they must come one after another.
    std::vector<std::string> order;
    const std::string fonts = "Font settings\\";
    for (size_t i = 0; i < recording->writes.size(); ++i) {
      const auto& [section, key] = recording->writes[i];
      if (section == kSection) {
        order.push_back(key);
        continue;
      }
      ASSERT_EQ(section.rfind(fonts, 0), 0u) << section;
      ASSERT_LE(i + 8, recording->writes.size());
      for (size_t k = 1; k < 8; ++k)
        ASSERT_EQ(recording->writes[i + k].first, section) << section << " value " << k;
      order.push_back("font " + section.substr(fonts.size()));
      i += 7;
    }
    // The thirty values in table order; each preview font right after its page's values (rows
    // 13, 20, 25 and 29), the Snippet Manager's three after the Enum Builder's, the explorer's
    // row 30 last.
    std::vector<std::string> expected;
    const auto rows = [&](size_t from, size_t to) {
      for (size_t r = from; r <= to; ++r)
        expected.push_back(kValues[r - 1].key);
    };
    rows(1, 13);
    expected.push_back("font RicViewProcedureBuilder");
    rows(14, 20);
    expected.push_back("font RicViewPropertyBuilder");
    rows(21, 25);
    expected.push_back("font RicViewClassBuilder");
    rows(26, 29);
    for (const char* box : {"RicViewEnumBuilder", "RicCodeFragmentBuilder",
                            "RicCodeObjectFragmentBuilder", "RicUserCode"})
      expected.push_back(std::string("font ") + box);
    rows(30, 30);
    EXPECT_EQ(order, expected);
  });
}

TEST_F(SettingsDialogTest, SaveThenReopenShowsEveryField) {
  Open([](frmSettings& f) {
    f.txtAuthor.SetText("Ann O'Neil");
    f.chkIncludeA.SetValue(0);
    f.ComTypeProcedure.SetListIndex(0);
    f.ComReturnValueTypeProcedure.SetListIndex(2);
    f.OptByVal.SetValue(true);
    f.ComValueTipeProperty.SetListIndex(2);
    f.txtPrefixCollectionClassName.SetText("List");
    f.txtPrefixEnum.SetText("e_");
    f.chkAutoPosition.SetValue(0);
    f.btmSave.UserClick();
    f.btmExit.UserClick();
  });
  Open([](frmSettings& f) {
    EXPECT_EQ(f.txtAuthor.Text(), "Ann O'Neil");
    EXPECT_EQ(f.chkIncludeA.Value(), 0);
    EXPECT_EQ(Selected(f.ComTypeProcedure), "Function");
    EXPECT_EQ(Selected(f.ComReturnValueTypeProcedure), "Long");
    EXPECT_FALSE(f.OptByRef.Value());
    EXPECT_TRUE(f.OptByVal.Value());
    EXPECT_EQ(Selected(f.ComValueTipeProperty), "String");
    EXPECT_EQ(f.txtPrefixCollectionClassName.Text(), "List");
    EXPECT_EQ(f.txtPrefixEnum.Text(), "e_");
    EXPECT_EQ(f.chkAutoPosition.Value(), 0);
    EXPECT_EQ(f.lblDateTime.Caption(), vb::CStr(vb::Variant(vb::Now())));
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(Stored("txtPrefixCollectionClassName").GetString(), "List");
}

TEST_F(SettingsDialogTest, ExitCancelAndCloseBoxWriteNothing) {
  Open([](frmSettings& f) { f.btmExit.UserClick(); });  // the placement is stored once
  const auto before = Hives();
  const std::function<void(frmSettings&)> closers[] = {
      [](frmSettings& f) { f.btmExit.UserClick(); },
      [](frmSettings& f) { f.btmCancel.UserClick(); },
      [](frmSettings& f) { f.CloseBox(); },
  };
  int round = 0;
  for (const auto& close : closers) {
    const std::string prefix = "lng" + std::to_string(++round);
    person->AnswerFontDialog(
        forms::FontAnswer{.faceName = "Arial", .pointSize10 = 120, .weight = 700, .bold = true});
    Open([&](frmSettings& f) {
      f.txtAuthor.SetText("Someone");
      f.chkAutoPosition.SetValue(0);
      f.btmRicViewEnumBuilder.UserClick();
      EXPECT_EQ(f.txtRicViewEnumBuilder.Text(), "Arial");
      EXPECT_TRUE(f.fgTable.UserEdit(2, 2, prefix));  // Long's prefix, pending in the table
      close(f);
    });
    EXPECT_EQ(Hives(), before);
    EXPECT_EQ(database->Scalar("SELECT Prefix FROM MemberType WHERE Name = 'Long'"), prefix);
  }
}

// The page control shows no tabs of its own: only the list turns the pages, so the page shown is
// always the one the list highlights.
TEST_F(SettingsDialogTest, OnlyThePageListTurnsThePages) {
  Open([](frmSettings& f) {
    f.Window()->show();
    QApplication::processEvents();
    EXPECT_FALSE(f.VSIndexTab1.TabsVisible());
    for (QTabBar* bar : f.VSIndexTab1.Widget()->findChildren<QTabBar*>())
      EXPECT_FALSE(bar->isVisible());
    f.List1.SetListIndex(3);
    EXPECT_EQ(f.VSIndexTab1.CurrTab(), 3);
  });
}

TEST_F(SettingsDialogTest, DropDownsAndOptionPair) {
  struct Case {
    const char* key;
    const char* stored;
    forms::ComboBox frmSettings::*combo;
    const char* selected;
    const char* saved;
  };
  const Case cases[] = {
      {"ComTypeProcedure", "sub", &frmSettings::ComTypeProcedure, "Sub", "Sub"},
      {"ComAccessibilityEnum", "Friend", &frmSettings::ComAccessibilityEnum, "<none>", ""},
      {"ComAccessibilityProcedure", "friend", &frmSettings::ComAccessibilityProcedure, "Friend",
       "Friend"},
  };
  for (const auto& c : cases)
    gAppSettings->SaveSetting(kSection, c.key, vb::Variant(std::string(c.stored)));
  gAppSettings->SaveSetting(kSection, "OptByRef", vb::Variant(std::string("0")));
  gAppSettings->SaveSetting(kSection, "OptByVal", vb::Variant(std::string("0")));
  Open([&](frmSettings& f) {
    for (const auto& c : cases)
      EXPECT_EQ(Selected(f.*c.combo), c.selected) << c.key;
    EXPECT_FALSE(f.OptByRef.Value());
    EXPECT_FALSE(f.OptByVal.Value());
    f.btmSave.UserClick();
  });
  for (const auto& c : cases)
    EXPECT_EQ(Stored(c.key).GetString(), c.saved) << c.key;
  EXPECT_EQ(Stored("OptByRef").GetString(), "0");
  EXPECT_EQ(Stored("OptByVal").GetString(), "0");

  gAppSettings->SaveSetting(kSection, "OptByRef", vb::Variant(std::string("1")));
  gAppSettings->SaveSetting(kSection, "OptByVal", vb::Variant(std::string("1")));
  Open([](frmSettings& f) {
    EXPECT_FALSE(f.OptByRef.Value());
    EXPECT_TRUE(f.OptByVal.Value());
  });
}

// The procedure page offers "(None)" before the member types; the property page offers the
// types alone, in the table's order by name.
TEST_F(SettingsDialogTest, TypeListsWithAndWithoutNone) {
  dbtest::RawExec(database->path(),
                  "DELETE FROM MemberType; INSERT INTO MemberType (Name, Prefix) VALUES "
                  "('Variant', 'v'), ('byte', 'byt'), (NULL, 'x'), ('Currency', 'cur');");
  const std::vector<std::string> names = {"byte", "Currency", "Variant"};
  Open([&](frmSettings& f) {
    for (forms::ComboBox* combo : {&f.ComReturnValueTypeProcedure, &f.ComTypeArgument}) {
      ASSERT_EQ(combo->ListCount(), 4);
      EXPECT_EQ(combo->List(0), "(None)");
      for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(combo->List(i + 1), names[static_cast<size_t>(i)]);
    }
    ASSERT_EQ(f.ComValueTipeProperty.ListCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(f.ComValueTipeProperty.List(i), names[static_cast<size_t>(i)]);
  });
}

TEST_F(SettingsDialogTest, EmptyMemberTypeTableLeavesTheTypeListsEmpty) {
  dbtest::RawExec(database->path(), "DELETE FROM MemberType;");
  Open([](frmSettings& f) {
    EXPECT_EQ(f.ComReturnValueTypeProcedure.ListCount(), 0);
    EXPECT_EQ(f.ComTypeArgument.ListCount(), 0);
    EXPECT_EQ(f.ComValueTipeProperty.ListCount(), 0);
    f.btmSave.UserClick();
    f.btmExit.UserClick();  // closing an empty table reports nothing
  });
  EXPECT_EQ(Stored("ComReturnValueTypeProcedure").GetString(), "");
  EXPECT_EQ(Stored("ComValueTipeProperty").GetString(), "");
}

TEST_F(SettingsDialogTest, ActivationChoosesThePageByTheTag) {
  struct Case {
    const char* tag;
    int32_t index;
  };
  for (const Case c : {Case{"Control Type", 7}, Case{"", 0}, Case{"No such page", 0}}) {
    Open(
        [&](frmSettings& f) {
          EXPECT_EQ(f.List1.ListCount(), 9);
          EXPECT_EQ(f.List1.ListIndex(), c.index) << c.tag;
          EXPECT_EQ(f.VSIndexTab1.CurrTab(), c.index) << c.tag;
          f.Hide();
          f.Show(forms::vbModeless);  // a second activation
          EXPECT_EQ(f.List1.ListCount(), 9);
          EXPECT_EQ(f.List1.List(7), "Control Type");
          f.Unload();
        },
        c.tag);
  }
}

TEST_F(SettingsDialogTest, OpenedFromAnotherModalFormLeavesTheToolFormFlag) {
  // As the control-naming dialog's "Standards" button opens it, inside its own modal display.
  forms::Form naming("frmAddControl");
  for (const bool flag : {false, true}) {
    connect->WindowsFormQuarnNerlix(flag);
    int16_t page = -1;
    person->OnShowModal("frmSettings", [&](forms::Form& f) {
      page = static_cast<frmSettings&>(f).VSIndexTab1.CurrTab();
      EXPECT_EQ(connect->WindowsFormQuarnNerlix(), flag);
      f.CloseBox();
    });
    person->OnShowModal("frmAddControl", [&](forms::Form& f) {
      connect->ShowSettings("Control Type");
      f.Unload();
    });
    naming.Show(forms::vbModal);
    EXPECT_EQ(page, 7);
    EXPECT_EQ(connect->WindowsFormQuarnNerlix(), flag);
  }
}

// ---------------------------------------------------------------------------------------------

const char* const kFontBoxes[] = {"RicViewProcedureBuilder",
                                  "RicViewPropertyBuilder",
                                  "RicViewClassBuilder",
                                  "RicViewEnumBuilder",
                                  "RicCodeFragmentBuilder",
                                  "RicCodeObjectFragmentBuilder",
                                  "RicUserCode"};

TEST_F(SettingsDialogTest, FontsDefaultSaveAllSevenAndComeBackWhole) {
  person->AnswerFontDialog(
      forms::FontAnswer{.faceName = "Consolas", .pointSize10 = 105, .weight = 400});
  person->AnswerFontDialog(std::nullopt);  // cancelled: nothing changes
  Open([](frmSettings& f) {
    for (auto* t :
         {&f.txtRicViewProcedureBuilder, &f.txtRicViewPropertyBuilder, &f.txtRicViewClassBuilder,
          &f.txtRicViewEnumBuilder, &f.txtRicCodeFragmentBuilder,
          &f.txtRicCodeObjectFragmentBuilder, &f.txtRicUserCode})
      EXPECT_EQ(t->Text(), "Courier New");
    f.btmRicViewEnumBuilder.UserClick();
    f.btmRicUserCode.UserClick();
    EXPECT_EQ(f.txtRicUserCode.Text(), "Courier New");
    EXPECT_EQ(f.RicUserCode.Font().Name(), "Courier New");
    f.btmSave.UserClick();
  });
  ASSERT_TRUE(person->LastFontRequest());
  EXPECT_EQ(person->LastFontRequest()->title, "Change font settings");
  EXPECT_EQ(person->LastFontRequest()->flags & 0x201, 0x1);  // screen fonts, no apply button
  for (const char* box : kFontBoxes)
    EXPECT_FALSE(
        gAppSettings->GetSetting(std::string("Font settings\\") + box, "Name", vb::Variant::Null())
            .IsNull())
        << box;
  EXPECT_EQ(vb::CStr(gAppSettings->GetSetting("Font settings\\RicViewEnumBuilder", "Size",
                                              vb::Variant::Null())),
            "10");
  Open([](frmSettings& f) { EXPECT_EQ(f.txtRicViewEnumBuilder.Text(), "Consolas"); });

  // What the Enum Builder's preview gets for its box of the same name.
  forms::Form other("frmEnumBuilder");
  forms::RichTextBox preview(other, "RicViewEnumBuilder");
  CFontRestore restore;
  restore.Init(gAppSettings);
  restore.GetFont(preview);
  EXPECT_EQ(preview.Font().Name(), "Consolas");
  EXPECT_EQ(preview.Font().Size(), 10);
}

// ---------------------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, AddAsksAgainOnADuplicateAndStoresAtOnce) {
  person->AnswerInputBox(std::string("long"));     // a duplicate but for case
  person->AnswerInputBox(std::string("Name"));     // the header's caption is no name
  person->AnswerInputBox(std::nullopt);            // cancelled: nothing more
  person->AnswerInputBox(std::string("O'Brien"));  // the control page: stored as typed
  Open([](frmSettings& f) {
    f.btmAdd.UserClick();
    EXPECT_EQ(f.fgTable.Rows(), 5);
    EXPECT_EQ(f.fgTable.TextMatrix(4, 1), "Name");
    EXPECT_EQ(f.fgTable.Row(), 4);
    f.btmAdd.UserClick();  // Cancel adds nothing
    EXPECT_EQ(f.fgTable.Rows(), 5);
    f.btmAddControl.UserClick();
    EXPECT_EQ(f.fgTableControl.TextMatrix(3, 1), "O'Brien");
    f.btmCancel.UserClick();
  });
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Duplicating the names in the table. Name \"long\""),
            std::string::npos);
  EXPECT_EQ(Count("MemberType"), 4);
  EXPECT_EQ(database->Scalar("SELECT Name FROM MemberType WHERE Name = 'Name'"), "Name");
  EXPECT_EQ(database->Scalar("SELECT Name FROM ControlType WHERE Prefix IS NULL"), "O'Brien");
}

TEST_F(SettingsDialogTest, DeleteAsksFirst) {
  Open([&](frmSettings& f) {
    f.fgTable.Select(2, 1);  // Long
    person->AnswerMsgBox(vb::vbNo);
    f.btmDelete.UserClick();
    EXPECT_EQ(f.fgTable.Rows(), 4);
    person->AnswerMsgBox(vb::vbYes);
    f.btmDelete.UserClick();
    EXPECT_EQ(f.fgTable.Rows(), 3);
    EXPECT_EQ(f.fgTable.TextMatrix(2, 1), "String");
  });
  EXPECT_EQ(Count("MemberType"), 2);
  EXPECT_EQ(database->Scalar("SELECT COUNT(*) FROM MemberType WHERE Name = 'Long'"), "0");
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "Are you sure that you want to delete the record 'Long' ?");
}

TEST_F(SettingsDialogTest, DeleteWithoutARowOrNameDoesNothing) {
  dbtest::RawExec(database->path(),
                  "DELETE FROM MemberType; INSERT INTO ControlType (Name) "
                  "VALUES (NULL);");
  Open([](frmSettings& f) {
    f.btmDelete.UserClick();        // no data rows
    f.fgTableControl.Select(1, 1);  // the row without a name sorts first
    ASSERT_EQ(f.fgTableControl.TextMatrix(1, 1), "");
    f.btmDeleteControl.UserClick();
  });
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(Count("ControlType"), 3);
}

TEST_F(SettingsDialogTest, InPlaceEditsAreCheckedAndCommittedAtClosing) {
  Open([](frmSettings& f) {
    EXPECT_FALSE(f.fgTable.UserEdit(1, 1, "STRING"));  // a duplicate
    EXPECT_EQ(f.fgTable.TextMatrix(1, 1), "Boolean");
    EXPECT_FALSE(f.fgTable.UserEdit(1, 1, ""));  // an empty name
    EXPECT_TRUE(f.fgTable.UserEdit(1, 1, "Bool\"ean"));
    EXPECT_TRUE(f.fgTable.UserEdit(2, 2, "lng"));
    f.btmExit.UserClick();
  });
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("It is required to fill in the filed: \"Name\""), std::string::npos)
      << warnings[1];  // the empty name's warning names the field
  EXPECT_EQ(database->Scalar("SELECT Prefix FROM MemberType WHERE Name = 'Long'"), "lng");
  EXPECT_EQ(database->Scalar("SELECT Prefix FROM MemberType WHERE Name = 'Bool\"ean'"), "b");
}

// A person's keys into a cell of a table page: a click on the cell, F2 to open its editor, the
// text a key at a time with the event loop run between keys, and Enter to store it.
void TypeIntoCell(forms::OutlineGrid& grid, int32_t row, int32_t col, const std::string& text) {
  QTableView* view = DrawnGrid(grid);
  ASSERT_TRUE(view);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->model()->index(row, col)).center());
  QApplication::processEvents();
  ASSERT_EQ(grid.Row(), row);
  ASSERT_EQ(grid.Col(), col);
  QTest::keyClick(view, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  ASSERT_TRUE(editor) << "no editor on " << row << "," << col;
  for (const char ch : text) {
    QTest::keyClick(editor, ch);
    QApplication::processEvents();
  }
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
}

// The rows of a table page below its header, "Name=Prefix" each.
std::vector<std::string> GridRows(const forms::OutlineGrid& grid) {
  std::vector<std::string> rows;
  for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r)
    rows.push_back(grid.TextMatrix(r, 1) + "=" + grid.TextMatrix(r, 2));
  return rows;
}

// After a Delete the row below moves up into the deleted row's place; what is typed into it
// belongs to that row's record.
TEST_F(SettingsDialogTest, AnEditTypedAfterADeleteIsStoredInTheRowItWasTypedIn) {
  struct Case {
    const char* name;
    int16_t page;
    std::function<forms::OutlineGrid&(frmSettings&)> grid;
    std::function<forms::CommandButton&(frmSettings&)> remove;
    const char* table;
    int32_t deleted;  // the row deleted, then typed into
    int32_t col;
    const char* typed;
    std::vector<std::string> rows;  // the table afterwards, by name
  };
  const auto types = [](frmSettings& f) -> forms::OutlineGrid& { return f.fgTable; };
  const auto controls = [](frmSettings& f) -> forms::OutlineGrid& { return f.fgTableControl; };
  const auto deleteType = [](frmSettings& f) -> forms::CommandButton& { return f.btmDelete; };
  const auto deleteControl = [](frmSettings& f) -> forms::CommandButton& {
    return f.btmDeleteControl;
  };
  // One database for all cases: each starts from the table the case before left.
  const std::vector<Case> cases = {
      {"member type: Long goes, String's prefix",
       6,
       types,
       deleteType,
       "MemberType",
       2,
       2,
       "str",
       {"Boolean=b", "String=str"}},
      {"member type: Boolean goes, String's name",
       6,
       types,
       deleteType,
       "MemberType",
       1,
       1,
       "Text",
       {"Text=str"}},
      {"control type: CommandButton goes, TextBox's prefix",
       7,
       controls,
       deleteControl,
       "ControlType",
       1,
       2,
       "tb",
       {"TextBox=tb"}},
  };
  const auto screenshots = BuildDir() / "screenshots";
  std::filesystem::create_directories(screenshots);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t asked = Warnings().size();
    Open([&](frmSettings& f) {
      f.Window()->show();
      f.Window()->activateWindow();
      f.List1.SetListIndex(c.page);
      forms::OutlineGrid& grid = c.grid(f);
      grid.Select(c.deleted, 1);
      person->AnswerMsgBox(vb::vbYes);
      c.remove(f).UserClick();
      TypeIntoCell(grid, c.deleted, c.col, c.typed);
      EXPECT_EQ(GridRows(grid), c.rows);
      EXPECT_TRUE(f.Window()->grab().save(QString::fromStdString(
          (screenshots / ("settings_typed_after_delete_" + std::to_string(c.page) + ".png"))
              .string())));
      f.btmExit.UserClick();
    });
    // Only the delete question was asked: no failure of the edit was shown.
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), asked + 1) << warnings.back();
    EXPECT_EQ(warnings.back().rfind("Are you sure that you want to delete the record", 0), 0u);
    EXPECT_EQ(database->Scalar(std::string("SELECT group_concat(Name || '=' || Prefix, ',') FROM "
                                           "(SELECT Name, Prefix FROM ") +
                               c.table + " ORDER BY Name)"),
              [&] {
                std::string joined;
                for (const auto& r : c.rows)
                  joined += (joined.empty() ? "" : ",") + r;
                return joined;
              }());
  }
}

TEST_F(SettingsDialogTest, MissingPersonalConnectionIsReportedAndTheTablesStayUnbound) {
  errorsExpected = true;
  gConnectionMDBs = std::make_shared<cConnectionMDBs>();
  Open([](frmSettings& f) {
    EXPECT_EQ(f.fgTable.TextMatrix(0, 1), "");  // no field names: unbound
    EXPECT_EQ(f.fgTableControl.TextMatrix(0, 1), "");
    EXPECT_EQ(f.ComTypeArgument.ListCount(), 0);
    EXPECT_EQ(f.txtPrefixEnum.Text(), "nn_");
  });
  // The connection, the type reader, both tables and both type lists.
  ASSERT_EQ(errorReports.size(), 6u);
  for (const char* where : {"frmSettings.Form_Load", "frmSettings.LoadParametr"})
    EXPECT_NE(
        std::find_if(errorReports.begin(), errorReports.end(),
                     [&](const std::string& r) { return r.find(where) != std::string::npos; }),
        errorReports.end())
        << where;
}

// Where the view draws a Boolean cell's check box.
QRect CheckIndicator(QTableView* view, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  option.rect = view->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator;
  option.checkState = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
  option.font = index.data(Qt::FontRole).value<QFont>();
  return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

// Both table pages with the shipped tables, as the dialog opens and again at the placement it
// restores: every column lies inside the grid's viewport with nothing to scroll sideways, every
// caption fits its header cell, the row-header column is a narrow header strip, and a check box
// of the control types is drawn whole and takes a click.
TEST_F(SettingsDialogTest, EveryTableColumnFitsTheGridAtTheDialogsSize) {
  database.reset();
  database =
      std::make_unique<dbtest::PersonalDatabase>(dbtest::SchemaScript("personal_content.sql"));
  struct Page {
    int16_t index;
    forms::OutlineGrid& (*grid)(frmSettings&);
    int32_t cols;
    const char* file;
  };
  const Page pages[] = {
      {6, [](frmSettings& f) -> forms::OutlineGrid& { return f.fgTable; }, 3, "exceptions"},
      {7, [](frmSettings& f) -> forms::OutlineGrid& { return f.fgTableControl; }, 5,
       "control_type"},
  };
  const auto dir = BuildDir() / "screenshots";
  std::filesystem::create_directories(dir);
  std::string enableOf;  // the control type whose check box was clicked
  bool clickedTo = false;
  QPoint movedTo;  // where the first opening left the dialog
  const char* const openings[] = {"as it opens", "at the placement it restores"};
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(openings[opening]);
    Open([&](frmSettings& f) {
      f.Window()->show();
      if (opening == 1) {
        EXPECT_EQ(f.Window()->pos(), movedTo);
      }
      for (const Page& page : pages) {
        SCOPED_TRACE(page.file);
        f.List1.SetListIndex(page.index);
        forms::OutlineGrid& grid = page.grid(f);
        QTableView* view = DrawnGrid(grid);
        ASSERT_TRUE(view);
        QApplication::processEvents();
        EXPECT_TRUE(f.Window()->grab().save(QString::fromStdString(
            (dir / (std::string("settings_table_") + page.file + ".png")).string())));
        ASSERT_EQ(grid.Cols(), page.cols);
        // The shipped tables are longer than the grid is tall: the columns share the width
        // with the vertical scroll bar.
        EXPECT_TRUE(view->verticalScrollBar()->isVisible());
        // The grid's viewport lies inside the page the dialog shows.
        QWidget* panel = f.VSIndexTab1.Widget();
        const QRect viewport = view->viewport()->rect();
        const QRect shown(view->viewport()->mapTo(panel, QPoint(0, 0)), viewport.size());
        EXPECT_TRUE(panel->rect().contains(shown));
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_LE(view->horizontalHeader()->length(), viewport.width());
        const int margin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        for (int32_t col = 0; col < grid.Cols(); ++col) {
          SCOPED_TRACE("column " + std::to_string(col) + " " + grid.TextMatrix(0, col));
          const QModelIndex header = view->model()->index(0, col);
          const QRect cell = view->visualRect(header);
          EXPECT_GT(cell.width(), 0);
          EXPECT_TRUE(viewport.contains(cell))
              << cell.left() << ".." << cell.right() << " of " << viewport.width();
          EXPECT_TRUE(viewport.contains(view->visualRect(view->model()->index(1, col))));
          // The caption is drawn whole: its text and the item's margins within the cell (drawn
          // inside the grid lines).
          const QFontMetrics metrics(header.data(Qt::FontRole).value<QFont>());
          const int text =
              metrics.horizontalAdvance(QString::fromStdString(grid.TextMatrix(0, col)));
          EXPECT_LE(text + 2 * margin, cell.width());
        }
        // The row-header column: a strip no wider than a row is tall (or the narrowest column
        // the view draws), in the header row's colour, not an empty column of the table.
        const QRect strip = view->visualRect(view->model()->index(1, 0));
        EXPECT_LE(strip.width(),
                  std::max(view->rowHeight(1), view->horizontalHeader()->minimumSectionSize()));
        const QImage drawn = view->viewport()->grab().toImage();
        const QRect headerCell = view->visualRect(view->model()->index(0, 1));
        EXPECT_EQ(drawn.pixelColor(strip.center()),
                  drawn.pixelColor(headerCell.right() - 2, headerCell.center().y()));
        const QRect dataCell = view->visualRect(view->model()->index(2, 1));  // not selected
        EXPECT_NE(drawn.pixelColor(strip.center()),
                  drawn.pixelColor(dataCell.right() - 2, dataCell.center().y()));
      }
      // The control types' Enable column: the check box of a row lies inside the cell and the
      // viewport, is drawn there, and a click on it turns the value over.
      forms::OutlineGrid& grid = f.fgTableControl;
      f.List1.SetListIndex(7);
      QTableView* view = DrawnGrid(grid);
      ASSERT_EQ(grid.TextMatrix(0, 3), "Enable");
      ASSERT_EQ(grid.ColDataType(3), forms::flexDTBoolean);
      const int32_t row = 2;
      const QModelIndex index = view->model()->index(row, 3);
      const QRect box = CheckIndicator(view, index);
      EXPECT_TRUE(view->visualRect(index).contains(box));
      EXPECT_TRUE(view->viewport()->rect().contains(box));
      const QImage drawn = view->viewport()->grab(box).toImage();
      std::set<QRgb> colours;
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
          colours.insert(drawn.pixel(x, y));
      EXPECT_GT(colours.size(), 1u);  // a frame around the box, not the bare background
      const vb::Variant before = grid.CellValue(row, 3);
      ASSERT_TRUE(before.Type() == vb::VarType::Boolean);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
      QApplication::processEvents();
      EXPECT_EQ(vb::CBool(grid.CellValue(row, 3)), !vb::CBool(before));
      EXPECT_EQ(index.data(Qt::CheckStateRole).toInt(),
                vb::CBool(before) ? Qt::Unchecked : Qt::Checked);
      enableOf = grid.TextMatrix(row, 1);
      clickedTo = !vb::CBool(before);
      // Moved, so the next opening restores a placement of its own.
      f.Window()->move(f.Window()->pos() + QPoint(40, 30));
      movedTo = f.Window()->pos();
      f.btmExit.UserClick();
    });
    // The click reached the table.
    EXPECT_EQ(database->Scalar("SELECT Enable FROM ControlType WHERE Name = '" + enableOf + "'"),
              clickedTo ? "1" : "0");
  }
}

TEST_F(SettingsDialogTest, ScreenshotsOfTwoPages) {
  const auto dir = BuildDir() / "screenshots";
  std::filesystem::create_directories(dir);
  const auto save = [&](frmSettings& f, const char* file) {
    f.Window()->show();
    QCoreApplication::processEvents();
    const auto path = (dir / file).string();
    EXPECT_TRUE(f.Window()->grab().save(QString::fromStdString(path)));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
  };
  Open([&](frmSettings& f) {
    f.List1.SetListIndex(1);
    save(f, "settings_procedure.png");
    f.List1.SetListIndex(7);
    save(f, "settings_control_type.png");
  });
}

}  // namespace
}  // namespace zazav::test
