// The Remove Error Handler Code dialog on a connected add-in object, over the example project:
// what it offers as it opens, Begin over each scope (a removal of what an insertion wrote), the
// close on every way out of Begin, Cancel and the close box.

#include <QApplication>
#include <QPoint>
#include <QWidget>
#include <filesystem>

#include "common/scope_list.h"
#include "dialog_fixture.h"
#include "errhandler/engine_state.h"
#include "errhandler/frm_remove_error_handler_code.h"
#include "errhandler/handler_runs.h"
#include "errhandler/registration.h"
#include "platform/forms/qt_bridge.h"
#include "shown_whole.h"

namespace ehtest {
namespace {

namespace eh = zazav::mInsertErrorHandlerCode;
using zazav::frmRemoveErrorHandlerCode;
using zazav::kScopeComponent;
using zazav::kScopeMethod;
using zazav::kScopeProject;

class RemoveDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    zazav::errhandler::Register();
  }

  // The example project, active, with the "Standard" scheme inserted everywhere.
  std::shared_ptr<vbide::VBProject> ExampleWithHandlers() {
    auto p = Example();
    eh::DefaultSchemeForm("Standard");
    eh::DefaultSchemeModule("Standard");
    eh::DefaultSchemeClass("Standard");
    eh::DefaultSchemeDocument("Standard");
    eh::DefaultSchemeActiveX("Standard");
    Insert(p, Scope(kScopeProject, p->Name()), "Standard");
    return p;
  }

  // Opens the dialog through the add-in object; `f` runs while it is shown and must close it.
  void OpenDialog(std::function<void(frmRemoveErrorHandlerCode&)> f) {
    DialogTest::OpenDialog<frmRemoveErrorHandlerCode>(
        "frmRemoveErrorHandlerCode", [&] { connect->ShowRemoveErrorHandlerCode(); }, f);
  }

  static std::vector<std::string> Entries(frmRemoveErrorHandlerCode& f) {
    return Items(f.ComRemoveFrom);
  }

  // True when every procedure of the module equals its cleaned text.
  static bool AllClean(const std::shared_ptr<vbide::CodeModule>& m) {
    for (const auto& [name, kind] : Procedures(m)) {
      const int32_t body = m->ProcBodyLine(name, kind);
      const int32_t start = m->ProcStartLine(name, kind);
      const std::string text = m->Lines(body, start + m->ProcCountLines(name, kind) - body);
      if (eh::RemoveErrorHandlerScheme(text, "").value_or(text) != text) return false;
    }
    return true;
  }
  // True when no procedure of the module still holds an inserted header.
  static bool NoneInserted(const std::shared_ptr<vbide::CodeModule>& m) {
    const int32_t n = m->CountOfLines();
    return n == 0 || m->Lines(1, n).find("'<errHeader>") == std::string::npos;
  }
  static bool HasPlacement() { return DialogTest::HasPlacement("frmRemoveErrorHandlerCode"); }
};

TEST_F(RemoveDialogTest, OpeningOffersTheScopesOfTheIdesState) {
  struct Case {
    const char* name;
    bool project;
    int caretLine;  // 0: no code pane
    std::vector<std::string> entries;
    bool beginEnabled;
  } cases[] = {
      {"no project", false, 0, {}, false},
      {"no code pane", true, 0, {"Current Project   [Example]"}, true},
      {"caret in Main",
       true,
       16,
       {"Current Method    [Main]", "Current Component [mMain]", "Current Project   [Example]"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vbe = vbide::VBE::Create();
    connect->VBInstance = vbe;
    if (c.project) {
      auto p = vbe->OpenProject(zazav::test::SourceDir() / "examples" / "Example.vbp");
      vbe->SetActiveVBProject(p);
      if (c.caretLine) PutCaret(p, "mMain", c.caretLine);
    }
    OpenDialog([&](frmRemoveErrorHandlerCode& f) {
      EXPECT_EQ(f.Caption(), "Remove Error Handler Code");
      EXPECT_EQ(Entries(f), c.entries);
      EXPECT_EQ(f.ComRemoveFrom.Text(), c.entries.empty() ? "" : c.entries.front());
      EXPECT_EQ(f.ComRemoveFrom.ListIndex(), c.entries.empty() ? -1 : 0);
      EXPECT_EQ(f.btmBegin.Enabled(), c.beginEnabled);
      EXPECT_EQ(f.ComRemoveFrom.Font().Name(), "Courier New");
      EXPECT_EQ(f.btmBegin.Font().Name(), "MS Sans Serif");
      f.btmCancel.UserClick();
    });
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

TEST_F(RemoveDialogTest, BeginRemovesOverTheChosenScopeOnlyAndClosesTheForm) {
  struct Case {
    const char* scope;  // the entry's prefix
    bool mainClean, elapsedClean, itemClean;
  } cases[] = {
      {kScopeMethod, true, false, false},
      {kScopeComponent, true, true, false},
      {kScopeProject, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope);
    CloseProjects();
    auto p = ExampleWithHandlers();
    auto main = p->VBComponents()->Item("mMain")->CodeModule();
    PutCaret(p, "mMain", main->ProcBodyLine("Main", vbide::vbext_pk_Proc) + 1);
    refreshes.clear();
    OpenDialog([&](frmRemoveErrorHandlerCode& f) {
      bool chosen = false;
      for (int32_t i = 0; i < f.ComRemoveFrom.ListCount(); ++i) {
        if (f.ComRemoveFrom.List(i).rfind(c.scope, 0) == 0) {
          f.ComRemoveFrom.UserSelect(i);
          chosen = true;
        }
      }
      ASSERT_TRUE(chosen);
      f.btmBegin.UserClick();
    });
    EXPECT_EQ(eh::CurrentProjectName(), "Example");
    const auto mainText = [&](const char* name) {
      const int32_t body = main->ProcBodyLine(name, vbide::vbext_pk_Proc);
      const int32_t start = main->ProcStartLine(name, vbide::vbext_pk_Proc);
      return main->Lines(body, start + main->ProcCountLines(name, vbide::vbext_pk_Proc) - body);
    };
    EXPECT_EQ(mainText("Main").find("'<errHeader>") == std::string::npos, c.mainClean);
    EXPECT_EQ(mainText("Elapsed").find("'<errHeader>") == std::string::npos, c.elapsedClean);
    EXPECT_EQ(NoneInserted(p->VBComponents()->Item("CItem")->CodeModule()), c.itemClean);
    if (c.scope == std::string(kScopeProject)) {
      for (const auto& comp : *p->VBComponents())
        if (auto m = comp->CodeModule()) {
          EXPECT_TRUE(AllClean(m)) << comp->Name();
        }
    }
    EXPECT_EQ(refreshes, std::vector<bool>{true});
    EXPECT_TRUE(HasPlacement());
  }
  EXPECT_EQ(ErrorReports(), std::vector<std::string>{});
}

TEST_F(RemoveDialogTest, BeginWithoutACodePaneRemovesOverTheProject) {
  auto p = ExampleWithHandlers();
  OpenDialog([&](frmRemoveErrorHandlerCode& f) { f.btmBegin.UserClick(); });
  for (const auto& comp : *p->VBComponents())
    if (auto m = comp->CodeModule()) {
      EXPECT_TRUE(NoneInserted(m)) << comp->Name();
    }
}

TEST_F(RemoveDialogTest, BeginClosesTheFormWhenAStepIsAbortedOrTheRunCancelled) {
  auto p = ExampleWithHandlers();
  const auto before = zazav::test::ModuleTexts(p);
  // The project goes away while the dialog is open: Begin's step fails, the person aborts.
  person->AnswerMsgBox(vb::vbAbort);
  OpenDialog([&](frmRemoveErrorHandlerCode& f) {
    vbe->SetActiveVBProject(nullptr);
    f.btmBegin.UserClick();
  });
  ASSERT_EQ(ErrorReports().size(), 1u);
  EXPECT_NE(
      ErrorReports()[0].find("in ZazavUV6.frmRemoveErrorHandlerCode.btmBegin_Click at line 20"),
      std::string::npos);
  EXPECT_EQ(zazav::test::ModuleTexts(p), before);
  EXPECT_EQ(refreshes, std::vector<bool>{true});

  // Cancel in the progress window after the first component: the rest keep their code.
  vbe->SetActiveVBProject(p);
  EveryPump([](zazav::ProgressBarWindow& w) { w.btmCancel.SetValue(true); });
  OpenDialog([&](frmRemoveErrorHandlerCode& f) { f.btmBegin.UserClick(); });
  int untouched = 0;
  for (const auto& comp : *p->VBComponents())
    if (auto m = comp->CodeModule(); m && !NoneInserted(m)) ++untouched;
  EXPECT_GT(untouched, 0);
  EXPECT_EQ(refreshes, (std::vector<bool>{true, true}));
}

TEST_F(RemoveDialogTest, CancelAndTheCloseBoxRunNothingAndSaveThePlacement) {
  auto p = ExampleWithHandlers();
  const auto before = zazav::test::ModuleTexts(p);
  struct Case {
    const char* name;
    std::function<void(frmRemoveErrorHandlerCode&)> close;
    std::vector<bool> refreshes;
  } cases[] = {
      {"Cancel", [](frmRemoveErrorHandlerCode& f) { f.btmCancel.UserClick(); }, {true}},
      {"close box", [](frmRemoveErrorHandlerCode& f) { f.CloseBox(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, "Software\\RurivUR");
    refreshes.clear();
    OpenDialog(c.close);
    EXPECT_EQ(zazav::test::ModuleTexts(p), before);
    EXPECT_TRUE(HasPlacement());
    EXPECT_EQ(refreshes, c.refreshes);
  }
}

// A component's name runs to 40 characters; with names that long in each scope, every entry the
// person picks shows whole in the box, its scope first: none scrolled off at the start.
TEST_F(RemoveDialogTest, EachScopeShowsWholeInTheBoxWithNamesOf40Characters) {
  const std::vector<std::string> entries = zazav::test::OpenLongNamesProject(vbe, dir.path());
  OpenDialog([&](frmRemoveErrorHandlerCode& f) {
    f.Window()->show();
    EXPECT_EQ(Entries(f), entries);
    EXPECT_EQ(zazav::test::EntriesCut(f.ComRemoveFrom, f.Window()), std::vector<std::string>{});
    f.btmCancel.UserClick();
  });
}

// The placement comes back where it was saved, but never smaller than the form's design: a
// placement saved before the form grew (its old design, 376 by 96 pixels) or saved only in part
// would cut the box and its entries. A larger saved size comes back as it was, the box as much
// wider.
TEST_F(RemoveDialogTest, ASavedSizeSmallerThanTheDesignComesBackAtTheDesignSize) {
  zazav::test::OpenLongNamesProject(vbe, dir.path());
  const std::string section = "Windows settings\\frmRemoveErrorHandlerCode";
  // The room between the box and the form's right edge.
  const auto margin = [](frmRemoveErrorHandlerCode& f) {
    QWidget* box = f.ComRemoveFrom.Widget();
    return f.Window()->width() - box->mapTo(f.Window(), QPoint(box->width(), 0)).x();
  };
  int designWidth = 0, designHeight = 0, designMargin = 0;
  OpenDialog([&](frmRemoveErrorHandlerCode& f) {
    f.Window()->show();
    const auto r = f.NormalRect();
    designWidth = r.right - r.left;
    designHeight = r.bottom - r.top;
    designMargin = margin(f);
    f.btmCancel.UserClick();
  });
  ASSERT_GT(designWidth, 376);
  const struct {
    const char* name;
    bool whole;         // all four sides saved
    int width, height;  // saved
    int shownWidth, shownHeight;
  } cases[] = {
      {"the old design", true, 376, 96, designWidth, designHeight},
      {"larger", true, designWidth + 100, designHeight + 40, designWidth + 100, designHeight + 40},
      {"wider and lower", true, designWidth + 100, 60, designWidth + 100, designHeight},
      {"its state alone", false, 0, 0, designWidth, designHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reg::RegDeleteTree(reg::HKEY_CURRENT_USER, ("Software\\RurivUR\\ZazavUV6\\" + section).c_str());
    const auto store = [&](const char* name, int value) {
      zazav::gAppSettings->SaveSetting(section, name, vb::Variant(std::to_string(value)));
    };
    store("WindowState", 1);
    if (c.whole) {
      store("NormalPosLeft", 40);
      store("NormalPosTop", 50);
      store("NormalPosRight", 40 + c.width);
      store("NormalPosBottom", 50 + c.height);
    }
    OpenDialog([&](frmRemoveErrorHandlerCode& f) {
      f.Window()->show();
      const auto r = f.NormalRect();
      EXPECT_EQ(r.left, c.whole ? 40 : 0);
      EXPECT_EQ(r.top, c.whole ? 50 : 0);
      EXPECT_EQ(r.right - r.left, c.shownWidth);
      EXPECT_EQ(r.bottom - r.top, c.shownHeight);
      EXPECT_EQ(margin(f), designMargin) << "the box does not follow the form's width";
      EXPECT_EQ(zazav::test::EntriesCut(f.ComRemoveFrom, f.Window()), std::vector<std::string>{});
      f.btmCancel.UserClick();
    });
  }
}

TEST_F(RemoveDialogTest, AScreenshot) {
  auto p = vbe->OpenProject(zazav::test::SourceDir() / "examples" / "Example.vbp");
  vbe->SetActiveVBProject(p);
  PutCaret(p, "mMain", 16);
  OpenDialog([&](frmRemoveErrorHandlerCode& f) {
    QApplication::processEvents();
    const auto dir = zazav::test::BuildDir() / "screenshots";
    std::filesystem::create_directories(dir);
    const auto file = dir / "remove_error_handler_code.png";
    EXPECT_TRUE(f.Window()->grab().save(QString::fromStdString(file.string())));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    f.btmCancel.UserClick();
  });
}

}  // namespace
}  // namespace ehtest
