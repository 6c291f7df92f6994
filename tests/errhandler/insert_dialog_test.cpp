// The Insert Error Handler Code dialog on a connected add-in object, over the example project:
// what it offers as it opens, its scheme lists, the preview, Begin (the engine state it hands
// over, the run, the stored defaults, the close on every way out), Cancel and the close box, the
// scheme editor opened over it, and an insertion undone through the Remove dialog.

#include <gmock/gmock.h>

#include <QApplication>
#include <QFontInfo>
#include <QPoint>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "common/connection_mdb.h"
#include "common/preview_colouring.h"
#include "common/scope_list.h"
#include "dialog_fixture.h"
#include "errhandler/engine_state.h"
#include "errhandler/frm_error_handler_scheme.h"
#include "errhandler/frm_insert_error_handler_code.h"
#include "errhandler/frm_remove_error_handler_code.h"
#include "errhandler/handler_runs.h"
#include "errhandler/registration.h"
#include "platform/vb/strings.h"
#include "shown_whole.h"

namespace ehtest {
namespace {

namespace eh = zazav::mInsertErrorHandlerCode;
using ::testing::HasSubstr;
using zazav::frmInsertErrorHandlerCode;
using zazav::frmRemoveErrorHandlerCode;
using zazav::kScopeComponent;
using zazav::kScopeMethod;
using zazav::kScopeProject;

constexpr const char* kSection = frmInsertErrorHandlerCode::kSection;
constexpr int16_t kSummary = 0, kModule = 1;

// The preview's sample procedure around the blocks.
const std::string kHead = "Public Sub Example(Param1 As Long, Param2 As String)\r\n";
const std::string kBody =
    "    ' Your procedure code comes here, for example:\r\n"
    "100 If MsgBox(\"Say hello?\", vbYesNo) = vbYes Then\r\n"
    "110      MsgBox \"Thank you!\"\r\n"
    "    End If\r\n";

// An unnumbered scheme with a header and a footer and no label.
SchemeRow Row(const std::string& name, const std::string& header, const std::string& footer) {
  return SchemeRow{name, header, footer, false, 0, 0, false, ""};
}

class InsertDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    zazav::errhandler::Register();
  }

  void OpenDialog(const std::function<void(frmInsertErrorHandlerCode&)>& f) {
    DialogTest::OpenDialog<frmInsertErrorHandlerCode>(
        "frmInsertErrorHandlerCode", [&] { connect->ShowInsertErrorHandlerCode(); }, f);
  }

  // The schemes of the table, in place of the test schemes.
  void UseSchemes(const std::vector<SchemeRow>& rows) {
    dbtest::RawExec(db->path(), "DELETE FROM ErrorHandlerScheme;" + SchemeRowsSql(rows));
  }

  static std::string Stored(const char* box) {
    return vb::TextOf(zazav::gAppSettings->GetSetting(kSection, box, vb::Variant("<none>")));
  }
  static void Store(const char* box, const std::string& value) {
    zazav::gAppSettings->SaveSetting(kSection, box, vb::Variant(value));
  }
  static bool NothingStored() {
    for (const char* box : {"ComForm", "ComModule", "ComClass", "ComDocument", "ComActiveX"})
      if (Stored(box) != "<none>") return false;
    return true;
  }

  // The five default boxes in the order of the form.
  static std::vector<forms::ComboBox*> Defaults(frmInsertErrorHandlerCode& f) {
    return {&f.ComForm, &f.ComModule, &f.ComClass, &f.ComDocument, &f.ComActiveX};
  }

  // The procedure's text from its declaration to its last line.
  static std::string Proc(const std::shared_ptr<vbide::VBProject>& p, const std::string& module,
                          const std::string& name) {
    auto m = p->VBComponents()->Item(module)->CodeModule();
    const int32_t body = m->ProcBodyLine(name, vbide::vbext_pk_Proc);
    const int32_t start = m->ProcStartLine(name, vbide::vbext_pk_Proc);
    return m->Lines(body, start + m->ProcCountLines(name, vbide::vbext_pk_Proc) - body);
  }
};

TEST_F(InsertDialogTest, OpeningFollowsTheIdesState) {
  struct Case {
    const char* name;
    bool project;
    int caretLine;  // 0: no code pane
    std::vector<std::string> entries;
    int16_t page;
    bool beginEnabled;
  } cases[] = {
      // The page the form is designed with stays.
      {"no project", false, 0, {}, kModule, false},
      {"no code pane", true, 0, {"Current Project   [Example]"}, kSummary, true},
      {"caret in Main",
       true,
       16,
       {"Current Method    [Main]", "Current Component [mMain]", "Current Project   [Example]"},
       kModule,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vbe = vbide::VBE::Create();
    connect->VBInstance = vbe;
    if (c.project) {
      auto p = Example();
      if (c.caretLine) PutCaret(p, "mMain", c.caretLine);
    }
    OpenDialog([&](frmInsertErrorHandlerCode& f) {
      EXPECT_EQ(f.Caption(), "Insert Error Handler Code");
      EXPECT_FALSE(f.MinButton());
      EXPECT_EQ(Items(f.ComInsertIN), c.entries);
      EXPECT_EQ(f.ComInsertIN.Text(), c.entries.empty() ? "" : c.entries.front());
      EXPECT_EQ(f.C1TTab1Tab2.CurrTab(), c.page);
      EXPECT_EQ(f.C1TTab1Tab2.Caption(), "&Summary|&Module");
      EXPECT_EQ(f.btmBegin.Enabled(), c.beginEnabled);
      // The first scheme is current, with its preview; no default was ever stored.
      EXPECT_EQ(f.ComCurrentScheme.Text(), "Standard");
      EXPECT_THAT(f.RicPreView.Text(), HasSubstr("On Error GoTo ErrHandler"));
      for (forms::ComboBox* box : Defaults(f)) {
        EXPECT_EQ(box->ListCount(), 10) << box->Name();
        EXPECT_EQ(box->ListIndex(), -1) << box->Name();
      }
      EXPECT_EQ(f.ComInsertIN.Font().Name(), "Courier New");
      // Whatever face stands in for it is fixed-pitch, so that the scope prefixes line up.
      EXPECT_TRUE(QFontInfo(f.ComInsertIN.Widget()->font()).fixedPitch());
      EXPECT_EQ(f.RicPreView.Font().Name(), "Courier New");
      EXPECT_EQ(f.btmBegin.Font().Name(), "MS Sans Serif");
      EXPECT_EQ(f.ComInsertIN.Tag(), "Insert In:");
      EXPECT_EQ(f.ComCurrentScheme.Tag(), "Current Scheme:");
      // Preview lines do not wrap.
      EXPECT_EQ(f.RicPreView.RightMargin(), 6 * f.RicPreView.Width());
      f.btmCancel.UserClick();
    });
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

TEST_F(InsertDialogTest, TypingAScopeChangesNeitherThePageNorADisabledBegin) {
  OpenDialog([&](frmInsertErrorHandlerCode& f) {
    EXPECT_FALSE(f.btmBegin.Enabled());
    f.ComInsertIN.SetText("Current Project   [Example]");
    EXPECT_FALSE(f.btmBegin.Enabled());
    EXPECT_EQ(f.C1TTab1Tab2.CurrTab(), kModule);
    f.btmCancel.UserClick();
  });
}

TEST_F(InsertDialogTest, SchemeListsOfTheTable) {
  struct Case {
    const char* name;
    std::vector<SchemeRow> rows;
    std::vector<std::pair<const char*, std::string>> stored;  // box, value
    std::vector<std::string> offered;
    std::string current;
    std::vector<std::string> selected;  // Form, Module, Class, Document, ActiveX
    bool previewKept;                   // the initial "PreView"
  } cases[] = {
      {"an empty table", {}, {{"ComForm", "Alpha"}}, {}, "", {"", "", "", "", ""}, true},
      {"a single scheme",
       {Row("Only", "' only", "")},
       {{"ComForm", "ONLY"}, {"ComClass", "only"}},
       {"Only"},
       "Only",
       {"Only", "", "Only", "", ""},
       false},
      {"a row with an empty name",
       {Row("First", "' first", ""), Row("", "' nameless", ""), Row("Last", "", "")},
       {{"ComModule", ""}, {"ComDocument", "Last"}},
       {"First", "Last"},
       "First",
       {"", "", "", "Last", ""},
       false},
      {"a stored default of a deleted scheme",
       {Row("Kept", "", ""), Row("Other", "", "")},
       {{"ComModule", "Deleted"}, {"ComActiveX", "Other"}},
       {"Kept", "Other"},
       "Kept",
       {"", "", "", "", "Other"},
       false},
  };
  auto p = Example();  // no code pane: Begin runs over the project
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    UseSchemes(c.rows);
    for (const auto& [box, value] : c.stored)
      Store(box, value);
    OpenDialog([&](frmInsertErrorHandlerCode& f) {
      EXPECT_EQ(Items(f.ComCurrentScheme), c.offered);
      EXPECT_EQ(f.ComCurrentScheme.Text(), c.current);
      std::vector<std::string> selected;
      for (forms::ComboBox* box : Defaults(f)) {
        EXPECT_EQ(Items(*box), c.offered) << box->Name();
        selected.push_back(box->Text());
      }
      EXPECT_EQ(selected, c.selected);
      EXPECT_EQ(f.RicPreView.Text() == "PreView", c.previewKept);
      EXPECT_TRUE(f.btmBegin.Enabled());
      f.btmBegin.UserClick();
    });
    // Begin stores the boxes as they stood: a default that named no scheme becomes empty.
    EXPECT_EQ(Stored("ComForm"), c.selected[0]);
    EXPECT_EQ(Stored("ComModule"), c.selected[1]);
    EXPECT_EQ(Stored("ComClass"), c.selected[2]);
    EXPECT_EQ(Stored("ComDocument"), c.selected[3]);
    EXPECT_EQ(Stored("ComActiveX"), c.selected[4]);
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

TEST_F(InsertDialogTest, GoldenPreviews) {
  struct Case {
    const char* scheme;
    std::string header, footer;
    std::string preview;
  } cases[] = {
      {"Empty", "", "", kHead + "\r\n" + kBody + "\r\nEnd Sub"},
      {"Both", "On Error GoTo ErrHandler", "Exit Sub\r\nErrHandler:\r\n    Resume Next",
       kHead + "    '<errHeader>\r\nOn Error GoTo ErrHandler\r\n    '</errHeader>\r\n" + kBody +
           "    '<errFooter>\r\nExit Sub\r\nErrHandler:\r\n    Resume Next\r\n"
           "    '</errFooter>\r\nEnd Sub"},
      {"Names", "' {ProjectName} {MemberType} [{ControlName}] {ComponentName}.{MemberName}",
       "' by {UserName} on {ComputerName}",
       kHead + "    '<errHeader>\r\n' Project1 Sub [] Module1.Example\r\n    '</errHeader>\r\n" +
           kBody + "    '<errFooter>\r\n' by jdoe on WORKSTATION7\r\n    '</errFooter>\r\nEnd Sub"},
      // A header that expands to nothing is still a header: the fences stay, as in the code.
      {"Control", "{ControlName}", "",
       kHead + "    '<errHeader>\r\n\r\n    '</errHeader>\r\n" + kBody + "\r\nEnd Sub"},
  };
  std::vector<SchemeRow> rows;
  for (const Case& c : cases)
    rows.push_back(Row(c.scheme, c.header, c.footer));
  UseSchemes(rows);
  auto p = Example();
  PutCaret(p, "mMain", 16);
  OpenDialog([&](frmInsertErrorHandlerCode& f) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.scheme);
      ASSERT_TRUE(Choose(f.ComCurrentScheme, c.scheme));
      EXPECT_EQ(f.RicPreView.Text(), c.preview);
      // Shown coloured: the sample's comment line is green.
      const size_t comment = c.preview.find("' Your procedure");
      ASSERT_LT(comment + 1, f.RicPreView.Text().size());
      EXPECT_EQ(f.RicPreView.CharFormat(static_cast<int32_t>(comment)).color,
                zazav::mFunctions::kCommentColor);
      // The text alone (the box serves it as the converter of the stored texts).
      EXPECT_EQ(f.GeneratorText(c.scheme), c.preview);
    }
    EXPECT_EQ(f.GeneratorText("No such scheme"), "");
    f.btmCancel.UserClick();
  });
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

TEST_F(InsertDialogTest, BeginHandsOverTheStateRunsAndStoresTheDefaults) {
  struct Case {
    const char* scope;
    const char* scheme;  // picked on the Module page
    std::string component;
    std::vector<std::string> headers;  // what mMain holds afterwards
  } cases[] = {
      {kScopeMethod, "A", "mMain", {"' scheme A in mMain.Main"}},
      {kScopeComponent, "B", "mMain", {"' scheme B in mMain.Main", "' scheme B in mMain.Elapsed"}},
      // The defaults decide.
      {kScopeProject, "B", "mMain", {"' scheme D in mMain.Main", "' scheme D in mMain.Elapsed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope);
    CloseProjects();
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    auto p = Example();
    PutCaret(p, "mMain", 16);
    const auto before = zazav::test::ModuleTexts(p);
    refreshes.clear();
    // What the run finds when it starts.
    struct Seen {
      std::string project, component, form, module, klass, document, activex;
      forms::RichTextBox* converter = nullptr;
      bool dialogVisible = true;
    };
    std::optional<Seen> seen;
    frmInsertErrorHandlerCode* dialog = nullptr;
    EveryPump([&](zazav::ProgressBarWindow&) {
      if (seen) return;
      seen =
          Seen{eh::CurrentProjectName(),   eh::CurrentComponentName(), eh::DefaultSchemeForm(),
               eh::DefaultSchemeModule(),  eh::DefaultSchemeClass(),   eh::DefaultSchemeDocument(),
               eh::DefaultSchemeActiveX(), eh::RtfConverter(),         dialog->Visible()};
    });
    OpenDialog([&](frmInsertErrorHandlerCode& f) {
      dialog = &f;
      f.ComForm.UserSelect(1);      // A
      f.ComModule.UserSelect(4);    // D
      f.ComClass.UserSelect(3);     // C
      f.ComDocument.UserSelect(2);  // B
      // ActiveX stays without a selection.
      ASSERT_TRUE(Choose(f.ComInsertIN, c.scope));
      EXPECT_EQ(f.C1TTab1Tab2.CurrTab(),
                c.scope == std::string(kScopeProject) ? kSummary : kModule);
      ASSERT_TRUE(Choose(f.ComCurrentScheme, c.scheme));
      f.btmBegin.UserClick();
      EXPECT_FALSE(f.IsLoaded());
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->project, "Example");
    EXPECT_EQ(seen->component, c.component);
    EXPECT_EQ(seen->form, "A");
    EXPECT_EQ(seen->module, "D");
    EXPECT_EQ(seen->klass, "C");
    EXPECT_EQ(seen->document, "B");
    EXPECT_EQ(seen->activex, "");
    EXPECT_NE(seen->converter, nullptr);
    EXPECT_FALSE(seen->dialogVisible);
    EXPECT_EQ(eh::RtfConverter(), nullptr);  // given back
    for (const std::string& header : c.headers)
      EXPECT_THAT(Text(p, "mMain"), HasSubstr(header));
    // Outside the scope nothing changed.
    const auto after = zazav::test::ModuleTexts(p);
    if (c.scope != std::string(kScopeProject)) {
      for (const auto& [name, text] : before) {
        if (name != "mMain") {
          EXPECT_EQ(after.at(name), text) << name;
        }
      }
    } else {
      EXPECT_THAT(after.at("frmMain"), HasSubstr("' scheme A in frmMain."));
      EXPECT_THAT(after.at("CItem"), HasSubstr("' scheme C in CItem."));
      EXPECT_THAT(after.at("mStrings"), HasSubstr("' scheme D in mStrings."));
    }
    if (c.scope == std::string(kScopeMethod)) {
      EXPECT_EQ(Proc(p, "mMain", "Elapsed"),
                "Public Function Elapsed() As Long\r\n"
                "    Elapsed = GetTickCount() - gStarted\r\n"
                "End Function");
    }
    // The five defaults in their order, in the hive file too.
    EXPECT_EQ(Stored("ComForm"), "A");
    EXPECT_EQ(Stored("ComModule"), "D");
    EXPECT_EQ(Stored("ComClass"), "C");
    EXPECT_EQ(Stored("ComDocument"), "B");
    EXPECT_EQ(Stored("ComActiveX"), "");
    const std::string hive = zazav::test::ReadFileBytes(reg::HiveFile(reg::HKEY_CURRENT_USER));
    const size_t section = hive.find("\\Settings\\Nerlix\\frmInsertErrorHandlerCode]");
    ASSERT_NE(section, std::string::npos);
    size_t last = section;
    for (const char* value : {"ComActiveX", "ComClass", "ComDocument", "ComForm", "ComModule"}) {
      const size_t at = hive.find(std::string("\"") + value + "\"=", section);
      ASSERT_NE(at, std::string::npos) << value;
      EXPECT_GT(at, last) << value;
      last = at;
    }
    EXPECT_EQ(refreshes, std::vector<bool>{false});
    EXPECT_TRUE(HasPlacement("frmInsertErrorHandlerCode"));
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

TEST_F(InsertDialogTest, BeginClosesTheFormWhenTheRunIsCancelledOrAStepAborted) {
  auto p = Example();
  // Cancel in the progress window after the first component: the rest keep their code, the
  // defaults are stored all the same.
  EveryPump([](zazav::ProgressBarWindow& w) { w.btmCancel.SetValue(true); });
  const auto before = zazav::test::ModuleTexts(p);
  OpenDialog([&](frmInsertErrorHandlerCode& f) {
    for (forms::ComboBox* box : Defaults(f))
      box->UserSelect(1);  // A
    f.btmBegin.UserClick();
  });
  const auto after = zazav::test::ModuleTexts(p);
  int untouched = 0;
  for (const auto& [name, text] : before)
    if (after.at(name) == text) ++untouched;
  EXPECT_GT(untouched, 0);
  EXPECT_LT(untouched, static_cast<int>(before.size()));
  for (const char* box : {"ComForm", "ComModule", "ComClass", "ComDocument", "ComActiveX"})
    EXPECT_EQ(Stored(box), "A") << box;
  EXPECT_EQ(refreshes, std::vector<bool>{false});
  EXPECT_EQ(eh::RtfConverter(), nullptr);
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});

  // The project goes away while the dialog is open: Begin's step fails, the person aborts.
  // Nothing runs and nothing is stored, but the form closes and gives the preview box back.
  reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
  person->AnswerMsgBox(vb::vbAbort);
  OpenDialog([&](frmInsertErrorHandlerCode& f) {
    vbe->SetActiveVBProject(nullptr);
    f.btmBegin.UserClick();
    EXPECT_FALSE(f.IsLoaded());
  });
  ASSERT_EQ(ErrorReports().size(), 1u);
  EXPECT_THAT(ErrorReports()[0],
              HasSubstr("in ZazavUV6.frmInsertErrorHandlerCode.btmBegin_Click at line 20"));
  EXPECT_EQ(zazav::test::ModuleTexts(p), after);
  EXPECT_TRUE(NothingStored());
  EXPECT_EQ(refreshes, (std::vector<bool>{false, false}));
  EXPECT_EQ(eh::RtfConverter(), nullptr);
}

TEST_F(InsertDialogTest, CancelAndTheCloseBoxRunNothingAndStoreNothing) {
  auto p = Example();
  const auto before = zazav::test::ModuleTexts(p);
  struct Case {
    const char* name;
    std::function<void(frmInsertErrorHandlerCode&)> close;
    std::vector<bool> refreshes;
  } cases[] = {
      {"Cancel", [](frmInsertErrorHandlerCode& f) { f.btmCancel.UserClick(); }, {false}},
      {"close box", [](frmInsertErrorHandlerCode& f) { f.CloseBox(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    refreshes.clear();
    OpenDialog([&](frmInsertErrorHandlerCode& f) {
      f.ComForm.UserSelect(2);
      c.close(f);
    });
    EXPECT_EQ(zazav::test::ModuleTexts(p), before);
    EXPECT_TRUE(NothingStored());
    EXPECT_TRUE(HasPlacement("frmInsertErrorHandlerCode"));
    EXPECT_EQ(refreshes, c.refreshes);
  }
}

TEST_F(InsertDialogTest, HelpOpensItsTopic) {
  OpenDialog([&](frmInsertErrorHandlerCode& f) {
    f.btmHelp.UserClick();
    EXPECT_TRUE(f.Visible());
    f.btmCancel.UserClick();
  });
  const auto help = person->EventsOfKind("OpenHelp");
  ASSERT_EQ(help.size(), 1u);
  EXPECT_THAT(help[0].text, HasSubstr("Insert_Error_Handler_Code.htm"));
}

TEST_F(InsertDialogTest, TheSchemeEditorOverTheDialog) {
  auto p = Example();
  PutCaret(p, "mMain", 16);
  Store("ComForm", "B");
  struct Case {
    const char* name;
    std::function<void(zazav::frmErrorHandlerScheme&)> edit;
    std::vector<std::string> offered;
  } cases[] = {
      {"closed at once",
       [](zazav::frmErrorHandlerScheme& e) { e.CloseBox(); },
       {"Standard", "A", "B", "C", "D", "E", "skip", "Typed", "Clock", "BadLabel"}},
      {"every scheme deleted",
       [this](zazav::frmErrorHandlerScheme& e) {
         std::vector<std::string> names;
         for (int32_t r = 1; r < e.VSFErrorHandler.Rows(); ++r)
           names.push_back(e.VSFErrorHandler.TextMatrix(r, 1));
         ASSERT_EQ(names.size(), 10u);
         for (const std::string& name : names) {
           person->AnswerMsgBox(vb::vbYes);  // the confirmation
           e.DeleteRecord(name);
         }
         EXPECT_EQ(e.VSFErrorHandler.Rows(), 1);
         e.CloseBox();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool editorShown = false;
    person->OnShowModal("frmErrorHandlerScheme", [&](forms::Form& form) {
      editorShown = true;
      auto& editor = static_cast<zazav::frmErrorHandlerScheme&>(form);
      EXPECT_EQ(editor.mConnect, nullptr);
      EXPECT_TRUE(connect->WindowsFormQuarnNerlix());  // the commands stay greyed
      c.edit(editor);
    });
    OpenDialog([&](frmInsertErrorHandlerCode& f) {
      ASSERT_TRUE(Choose(f.ComCurrentScheme, "Typed"));
      f.ComForm.UserSelect(3);
      f.ComInsertIN.SetText("Current Project   [Example]");  // typed: the page stays
      f.btmEditSchtmes.UserClick();
      EXPECT_TRUE(editorShown);
      EXPECT_EQ(f.SchemeEditor(), nullptr);
      EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
      EXPECT_EQ(f.ComInsertIN.Text(), "Current Project   [Example]");
      EXPECT_EQ(f.C1TTab1Tab2.CurrTab(), kModule);
      EXPECT_EQ(Items(f.ComCurrentScheme), c.offered);
      if (c.offered.empty()) {
        EXPECT_EQ(f.ComCurrentScheme.ListCount(), 0);
        for (forms::ComboBox* box : Defaults(f))
          EXPECT_EQ(box->ListCount(), 0) << box->Name();
        EXPECT_EQ(f.RicPreView.Text(), "");
      } else {
        // The first scheme again, and the stored defaults instead of the choices made.
        EXPECT_EQ(f.ComCurrentScheme.Text(), "Standard");
        const std::string shown = f.RicPreView.Text();
        EXPECT_EQ(shown, f.GeneratorText("Standard"));
        EXPECT_EQ(f.ComForm.Text(), "B");
        EXPECT_EQ(f.ComModule.ListIndex(), -1);
      }
      f.btmCancel.UserClick();
    });
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

TEST_F(InsertDialogTest, InsertThenRemoveThroughTheDialogsGivesTheCleanedText) {
  for (const char* scope : {kScopeMethod, kScopeComponent, kScopeProject}) {
    SCOPED_TRACE(scope);
    CloseProjects();
    auto p = Example();
    // What each module must read afterwards (marker lines aside): the procedures in the scope
    // cleaned, everything else as it was.
    std::map<std::string, std::string> expected = zazav::test::ModuleTexts(p);
    if (scope == std::string(kScopeMethod)) {
      const std::string main = Proc(p, "mMain", "Main");
      const std::string cleaned = eh::RemoveErrorHandlerScheme(main, "").value_or(main);
      std::string& text = expected.at("mMain");
      text.replace(text.find(main), main.size(), cleaned);
    } else {
      for (const auto& comp : *p->VBComponents()) {
        auto m = comp->CodeModule();
        if (m && (scope == std::string(kScopeProject) || comp->Name() == "mMain"))
          expected.at(comp->Name()) = CleanedModule(m);
      }
    }
    PutCaret(p, "mMain", 16);
    OpenDialog([&](frmInsertErrorHandlerCode& f) {
      for (forms::ComboBox* box : Defaults(f))
        box->UserSelect(0);  // Standard
      ASSERT_TRUE(Choose(f.ComInsertIN, scope));
      f.btmBegin.UserClick();
    });
    EXPECT_THAT(Text(p, "mMain"), HasSubstr("'<errHeader>"));
    DialogTest::OpenDialog<frmRemoveErrorHandlerCode>(
        "frmRemoveErrorHandlerCode", [&] { connect->ShowRemoveErrorHandlerCode(); },
        [&](frmRemoveErrorHandlerCode& f) {
          ASSERT_TRUE(Choose(f.ComRemoveFrom, scope));
          f.btmBegin.UserClick();
        });
    for (const auto& [name, text] : zazav::test::ModuleTexts(p))
      EXPECT_EQ(WithoutMarkers(text), WithoutMarkers(expected.at(name))) << name;
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

// Without the personal database, which holds the schemes (start-up could not open it), Begin of
// either dialog says why in one box and changes no code: an insert would write bare markers and
// clean every procedure, a removal would leave "On Error GoTo" lines naming the labels it took
// away. The dialog stays, and Cancel closes it.
TEST_F(InsertDialogTest, WithoutThePersonalDatabaseBeginSaysWhyAndChangesNoCode) {
  const std::string why = "Could not find file '/opt/zazav/Data/Personal.MDB'.";
  const std::string says = "The personal database is not open: " + why +
                           "\r\n\r\nThe error-handler schemes are kept there: no code was changed.";
  const std::function<void(
      const std::function<void(forms::Form&, forms::CommandButton&, forms::CommandButton&)>&)>
      dialogs[] = {
          [&](const auto& f) {
            OpenDialog([&](frmInsertErrorHandlerCode& d) { f(d, d.btmBegin, d.btmCancel); });
          },
          [&](const auto& f) {
            DialogTest::OpenDialog<frmRemoveErrorHandlerCode>(
                "frmRemoveErrorHandlerCode", [&] { connect->ShowRemoveErrorHandlerCode(); },
                [&](frmRemoveErrorHandlerCode& d) { f(d, d.btmBegin, d.btmCancel); });
          },
      };
  db.reset();
  zazav::gConnectionMDBs = std::make_shared<zazav::cConnectionMDBs>();
  zazav::gConnectionMDBs->NotOpened(zazav::cConnectionMDB::kPersonal, why);
  person->DefaultMsgBoxAnswer(vb::vbAbort);
  auto p = Example();
  PutCaret(p, "mMain", 16);
  const auto before = zazav::test::ModuleTexts(p);
  for (const auto& open : dialogs) {
    open([&](forms::Form& d, forms::CommandButton& begin, forms::CommandButton& cancel) {
      const size_t boxes = person->EventsOfKind("MsgBox").size();
      begin.UserClick();
      const auto told = person->EventsOfKind("MsgBox");
      ASSERT_EQ(told.size(), boxes + 1);
      EXPECT_EQ(told.back().text, says);
      EXPECT_TRUE(d.Visible());
      cancel.UserClick();
    });
    EXPECT_EQ(zazav::test::ModuleTexts(p), before);
  }
}

// A component's name runs to 40 characters; with names that long in each scope, every entry the
// person picks shows whole in the scope box, its scope first: none scrolled off at the start.
TEST_F(InsertDialogTest, EachScopeShowsWholeInTheBoxWithNamesOf40Characters) {
  const std::vector<std::string> entries = zazav::test::OpenLongNamesProject(vbe, dir.path());
  OpenDialog([&](frmInsertErrorHandlerCode& f) {
    f.Window()->show();
    EXPECT_EQ(Items(f.ComInsertIN), entries);
    EXPECT_EQ(zazav::test::EntriesCut(f.ComInsertIN, f.Window()), std::vector<std::string>{});
    f.btmCancel.UserClick();
  });
}

TEST_F(InsertDialogTest, Screenshots) {
  auto p = Example();
  PutCaret(p, "mMain", 16);
  Store("ComForm", "A");
  Store("ComModule", "Standard");
  OpenDialog([&](frmInsertErrorHandlerCode& f) {
    const auto dir = zazav::test::BuildDir() / "screenshots";
    std::filesystem::create_directories(dir);
    for (int16_t page : {kModule, kSummary}) {
      f.C1TTab1Tab2.SetCurrTab(page);
      QApplication::processEvents();
      // The page stands below the tab headers, from the first frame on.
      forms::SizingPanel& shown = page == kModule ? f.C1EModule : f.C1ESummary;
      EXPECT_GT(shown.Widget()->mapTo(f.C1TTab1Tab2.Widget(), QPoint(0, 0)).y(), 0);
      const auto file = dir / (page == kModule ? "insert_error_handler_code.png"
                                               : "insert_error_handler_code_summary.png");
      EXPECT_TRUE(f.Window()->grab().save(QString::fromStdString(file.string())));
      EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    f.btmCancel.UserClick();
  });
}

}  // namespace
}  // namespace ehtest
