// The toolbar and its popups, the click sinks, command greying and the tool-form dispatcher.

#include <gtest/gtest.h>

#include "common/caret_insertions.h"
#include "common/help_topics.h"
#include "runtime/error_handler.h"
#include "shell/shell_services.h"
#include "shell_fixture.h"

namespace zazav::test {
namespace {

class CommandsTest : public ShellTest {};

// One expected entry of the command table, looked up through connect->Control by its row.
struct RowCase {
  int row;
  const char* caption;
  const char* onAction;  // nullptr: not set
  bool group;
  int32_t faceId;  // -1: a pasted face
};

// Checks caption, group break and face for a sample of rows, then the shape of the bar and its
// first popup.
TEST_F(CommandsTest, TheBarHoldsTheControlsOfTheTableInOrder) {
  ConnectAddin();
  const RowCase rows[] = {
      {1, "Project Explorer", nullptr, false, -1},
      {2, "Snippet Manager", nullptr, true, -1},
      {5, "Procedure Builder", nullptr, true, -1},
      {8, "Enum Builder", nullptr, false, 3253},
      {9, "Code Formatter", nullptr, true, -1},
      {11, "Remove Error Handler Code", nullptr, false, -1},
      {13, "Project Explorer", "ProjectExplorer", false, -1},
      {19, "Collection Builder", "CollectionBuilder", false, -1},
      {20, "Enum Builder", "EnumBuilder", false, 3253},
      {21, "Setttings", "Setttings", true, 1714},
      {22, "Code Formatter", "Code Formatter", false, -1},
      {26, "If ... Then", "", false, 0},
      {32, "With ... End With", "", true, 0},
      {36, "Do ... Loop Until", "", true, 0},
      {43, "On Error GoTo 0", "", false, 0},
      {47, "Skip", "Skip", true, 0},
      {48, "Edit Error Handler Scheme", "Edit Error Handler Scheme", true, 3049},
      {50, "Help", "Help", false, 984},
      {51, "About", "About", false, 201},
      {52, "Update Control Name", "Update Control Name", false, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    auto c = connect->Control(r.row);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Caption(), r.caption);
    // OnAction is checked only where the table gives one; the button rows 1 to 11 leave it
    // unchecked.
    if (r.onAction) {
      EXPECT_EQ(c->OnAction(), r.onAction);
    }
    EXPECT_EQ(c->BeginGroup(), r.group);
    // A pasted face leaves FaceId unchecked, while a built-in face must leave Face empty and carry
    // the given id.
    if (r.faceId < 0) {
      EXPECT_FALSE(c->Face().empty());
    } else {
      EXPECT_TRUE(c->Face().empty());
      EXPECT_EQ(c->FaceId(), r.faceId);
    }
  }
  // The bar: eleven buttons, then the popups "ZazavUV6", "Modifiers" and "Help".
  auto controls = Bar()->Controls()->All();
  // 14 = 11 buttons + 3 popups.
  ASSERT_EQ(controls.size(), 14u);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(controls[static_cast<size_t>(i)]->Type(), win::msoControlButton);
  EXPECT_EQ(controls[11]->Caption(), "ZazavUV6");
  EXPECT_EQ(controls[12]->Caption(), "Modifiers");
  EXPECT_EQ(controls[13]->Caption(), "Help");
  // The popup "ZazavUV6": thirteen items, the last "Update Control Name", then the four
  // template submenus.
  auto popup = controls[11]->Controls()->All();
  // 17 = 13 items + 4 template submenus; index 12 is the same control object that row 52 returns.
  ASSERT_EQ(popup.size(), 17u);
  EXPECT_EQ(popup[11]->Caption(), "Remove Error Handler Code");
  EXPECT_EQ(popup[12], connect->Control(52));
  EXPECT_EQ(popup[13]->Caption(), "IF");
  EXPECT_EQ(popup[13]->Controls()->Count(), 4);
  EXPECT_EQ(popup[14]->Caption(), "Select / With");
  EXPECT_EQ(popup[15]->Controls()->Count(), 7);
  EXPECT_EQ(popup[16]->Caption(), "On Error");
  EXPECT_EQ(popup[16]->Controls()->Item(1)->Caption(), "On Error Goto ...");
}

TEST_F(CommandsTest, TheModifiersPopupListsAtMost21Schemes) {
  // Items are the schemes, capped at 21, plus Skip and the editor: 0 gives 2, 3 gives 5, and 25
  // gives 21 + 2 = 23. The upper bound follows the full list as schemes − 1, so 0 gives −1 and 25
  // gives 24 although only 21 are shown.
  struct Case {
    int schemes;
    int16_t upper;
    int items;  // in the popup, "Skip" and the editor included
  } cases[] = {{0, -1, 2}, {1, 0, 3}, {3, 2, 5}, {25, 24, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schemes);
    // The lambda copies the count, so each connect reads this case's list.
    Services().GetListNameError = [n = c.schemes] { return SchemeList(n); };
    ConnectAddin();
    EXPECT_EQ(connect->SchemeMenuUBound(), c.upper);
    EXPECT_EQ(connect->SchemeMenuLBound(), 0);
    auto modifiers = Bar()->Controls()->Item("Modifiers")->Controls();
    EXPECT_EQ(modifiers->Count(), c.items);
    const int bound = std::min(c.schemes, kMaxSchemeItems);
    // A click sink exists for exactly the shown items: with 25 schemes, indices 0 to 20 have one
    // and none past that.
    for (int i = 0; i < kMaxSchemeItems; ++i) {
      EXPECT_EQ(static_cast<bool>(connect->SchemeSink(i)), i < bound) << i;
    }
    if (bound > 0) {
      EXPECT_EQ(modifiers->Item(1)->Caption(), "Scheme0");
      EXPECT_EQ(modifiers->Item(1)->OnAction(), "Scheme0");
    }
    // Disconnecting between cases lets the next connect build the popup anew.
    DisconnectAddin();
  }
}

// A project with one module shown in its code pane, the caret on line 1.
std::shared_ptr<vbide::CodeModule> ShowModule(const std::shared_ptr<vbide::VBE>& vbe) {
  auto project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  vbe->SetActiveVBProject(project);
  auto module = project->VBComponents()->Add(vbide::vbext_ct_StdModule)->CodeModule();
  module->CodePane()->Show();
  return module;
}

TEST_F(CommandsTest, ASchemeItemPassesItsOnActionToTheMarkerWriter) {
  std::vector<std::string> clicked;
  CaretInsertions().MarkerLine = [&clicked](const std::shared_ptr<vbide::CodeModule>&, int32_t,
                                            const std::string& name, int32_t&) {
    clicked.push_back(name);
    return MarkerPlace{1, false};
  };
  ConnectAddin();
  auto module = ShowModule(vbe);
  // SchemeControl(1) is the second scheme item, whose name is Scheme1; row 47 is Skip.
  connect->SchemeControl(1)->Execute();
  connect->Control(47)->Execute();
  EXPECT_EQ(clicked, (std::vector<std::string>{"Scheme1", "Skip"}));
  EXPECT_EQ(module->Lines(1, 2), "'errMarker: Skip\r\n'errMarker: Scheme1");
}

// The 39 controls that follow the tool-form flag.
bool Greyed(int row) {
  // Rows 2–11 give 10, rows 14–24 give 11, rows 26–44 without 30, 33 and 41 give 16, and 48 and 52
  // add 2, for 39.
  return (row >= 2 && row <= 11) || (row >= 14 && row <= 24) ||
         (row >= 26 && row <= 44 && row != 30 && row != 33 && row != 41) || row == 48 || row == 52;
}

TEST_F(CommandsTest, GreyingFollowsTheToolFormFlag) {
  Services().BindExplorerDocument = [](const std::shared_ptr<vb::Object>&, Connect&) {};
  // The UpdateControlName stub lets row 52 be built enabled; without it that row stays grey and
  // would fail the check below.
  Services().UpdateControlName = [](Connect&, const std::shared_ptr<vbide::VBE>&) {};
  vbide::Windows::RegisterToolWindowClass("ZazavUV6.udProjectExplorer",
                                          [] { return std::make_shared<vb::Object>(); });
  ConnectAddin();
  int greyed = 0;
  for (int row = 1; row <= kCommandRows; ++row)
    greyed += Greyed(row) ? 1 : 0;
  EXPECT_EQ(greyed, 39);
  // Setting false twice checks that a repeated value keeps the rows right, and the final true
  // greys them again.
  for (bool open : {true, false, false, true}) {
    connect->WindowsFormQuarnNerlix(open);
    for (int row = 1; row <= kCommandRows; ++row) {
      auto c = connect->Control(row);
      // Rows without a control or without a sink name are skipped.
      if (!c || !*Connect::SinkName(row)) continue;
      EXPECT_EQ(c->Enabled(), !(open && Greyed(row))) << "row " << row << " open " << open;
    }
    // Scheme items never follow the flag.
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(connect->SchemeControl(i)->Enabled());
  }
  // Unregistering keeps the tool window class from leaking into later tests.
  vbide::Windows::UnregisterToolWindowClass("ZazavUV6.udProjectExplorer");
}

TEST_F(CommandsTest, CommandsWhoseFormsAreMissingStayGreyed) {
  // With the formatter form missing, its rows 9 and 22 stay grey; with no template writer the
  // template rows stay grey too. Clearing the flag re-enables none of them.
  UnregisterToolForm("frmFormatText");
  CaretInsertions().TemplateLine = nullptr;
  ConnectAddin();
  for (int row : {9, 22})
    EXPECT_FALSE(connect->Control(row)->Enabled()) << row;
  for (int row : {26, 44})
    EXPECT_FALSE(connect->Control(row)->Enabled()) << row;
  EXPECT_TRUE(connect->Control(10)->Enabled());
  connect->WindowsFormQuarnNerlix(false);
  EXPECT_FALSE(connect->Control(9)->Enabled());
  EXPECT_TRUE(connect->Control(51)->Enabled());
}

TEST_F(CommandsTest, EachControlReachesItsOwnHandler) {
  const std::pair<int, const char*> cases[] = {{2, "frmFragmentBuilder"},
                                               {3, "frmGetFromNerlix"},
                                               {4, "frmStoreToNerlix"},
                                               {5, "frmProcedureBuilder"},
                                               {6, "frmPropertyBuilder"},
                                               {7, "frmClassBuilder"},
                                               {8, "frmEnumBuilder"},
                                               {9, "frmFormatText"},
                                               {10, "frmInsertErrorHandlerCode"},
                                               {11, "frmRemoveErrorHandlerCode"},
                                               {15, "frmGetFromNerlix"},
                                               {16, "frmStoreToNerlix"},
                                               {17, "frmProcedureBuilder"},
                                               {18, "frmPropertyBuilder"},
                                               {19, "frmClassBuilder"},
                                               {20, "frmEnumBuilder"},
                                               {21, "frmSettings"},
                                               {22, "frmFormatText"},
                                               {23, "frmInsertErrorHandlerCode"},
                                               {24, "frmRemoveErrorHandlerCode"},
                                               {48, "frmErrorHandlerScheme"},
                                               {51, "frmAbout"}};
  ConnectAddin();
  for (const auto& [row, form] : cases) {
    // Each command's shows are collected alone, so the check sees exactly one form.
    modalShows.clear();
    connect->Control(row)->Execute();
    if (row == 2) {
      // The Snippet Manager is modeless: it stays open and keeps the commands greyed.
      EXPECT_TRUE(modalShows.empty());
      ASSERT_TRUE(connect->FormReference(form));
      EXPECT_TRUE(connect->FormReference(form)->form().IsLoaded());
      EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
      // The modeless form has to be hidden here, or the flag would stay set for the next command.
      connect->HideProjectFragment();
    } else {
      EXPECT_EQ(modalShows, std::vector<std::string>{form}) << "row " << row;
    }
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix()) << "row " << row;
  }
  // Templates go in where the writer says: here, at the caret's line.
  CaretInsertions().TemplateLine = [](const std::shared_ptr<vbide::CodeModule>&, int32_t line,
                                      int32_t&) { return line; };
  auto module = ShowModule(vbe);
  connect->Control(35)->Execute();
  module->CodePane()->SetSelection(1, 1, 1, 1);
  connect->Control(42)->Execute();
  EXPECT_EQ(module->Lines(1, 4), " On Error Goto Label\r\n For Each element In\r\n \r\n Next");
  // errorReports.front() is streamed only when the check fails, which is when the list has an
  // entry.
  EXPECT_TRUE(errorReports.empty()) << errorReports.front();
}

TEST_F(CommandsTest, UpdateControlNameRunsTheManualRenameAndWaitsForIt) {
  // Without control naming in the build the item stays grey.
  ConnectAddin();
  // Without an UpdateControlName service row 52 is built grey, though its sink name is still set.
  EXPECT_FALSE(connect->Control(52)->Enabled());
  EXPECT_EQ(Connect::SinkName(52), std::string("MenuUpdateControlName"));
  DisconnectAddin();
  int runs = 0;
  // The service must receive this very Connect and the fixture's IDE.
  Services().UpdateControlName = [&](Connect& c, const std::shared_ptr<vbide::VBE>& ide) {
    EXPECT_EQ(&c, connect.get());
    EXPECT_EQ(ide, vbe);
    ++runs;
  };
  ConnectAddin();
  EXPECT_TRUE(connect->Control(52)->Enabled());
  // One click runs the service exactly once.
  connect->Control(52)->Execute();
  EXPECT_EQ(runs, 1);
}

TEST_F(CommandsTest, HelpOpensTheSupportTopic) {
  ConnectAddin();
  connect->Control(50)->Execute();
  auto help = person->EventsOfKind("OpenHelp");
  ASSERT_EQ(help.size(), 1u);
  // Only part of the topic name is matched, so any path in front of it passes.
  EXPECT_NE(help[0].text.find("upport.htm"), std::string::npos);
}

TEST_F(CommandsTest, AGuardedShowWhileAFormIsOpenDoesNothing) {
  ConnectAddin();
  // The modeless form sets the flag and keeps it set.
  connect->ShowProjectFragment();  // modeless: stays open
  const size_t depth = gErrorHandler->CallStackCount();
  connect->ShowFormatText();
  connect->Control(9)->Enabled(true);  // even reached another way
  connect->ShowFormatText();
  EXPECT_TRUE(modalShows.empty());
  // An unchanged call-stack depth shows the guarded calls left nothing on the handler's stack.
  EXPECT_EQ(gErrorHandler->CallStackCount(), depth);
  EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
  // Help, About and Project Explorer stay usable while it is open.
  EXPECT_TRUE(connect->Control(50)->Enabled());
  EXPECT_TRUE(connect->Control(51)->Enabled());
  // About still opens modally while the flag is set.
  connect->Control(51)->Execute();
  EXPECT_EQ(modalShows, std::vector<std::string>{"frmAbout"});
}

TEST_F(CommandsTest, AShowThatFailsDoesNotLeaveTheCommandsGreyed) {
  // The factory raises error 7 instead of building a form.
  RegisterToolFormFactory("frmFormatText", []() -> std::unique_ptr<ToolForm> {
    vb::Raise(7, "ZazavUV6", "Out of memory");
  });
  ConnectAddin();
  connect->ShowFormatText();
  // The form never appeared, yet the flag is cleared and row 9 is usable again.
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  EXPECT_TRUE(connect->Control(9)->Enabled());
  EXPECT_TRUE(errorReports.empty());  // the Show procedures ignore their errors
}

TEST_F(CommandsTest, AFormWhoseLoadingOrUnloadFailsStillGivesTheCommandsBack) {
  using Failure = FakeToolForm::Failure;
  errorAnswer = "ABORT";
  const struct {
    const char* what;
    const char* form;
    // Pointer to the Show member that opens this case's form, called through the connect object
    // below.
    void (Connect::*show)();
    Failure failure;
    bool staysLoaded;
    size_t reports;  // only a failing step is reported: the Show procedures ignore the rest
  } cases[] = {
      {"its loading fails: it is never shown", "frmFormatText", &Connect::ShowFormatText,
       Failure::kLoad, false, 0},
      {"its unload is aborted before the step that clears the flag", "frmGetFromNerlix",
       &Connect::ShowGetFromNerlix, Failure::kUnloadStep, false, 1},
      {"its unload fails outside any step", "frmStoreToNerlix", &Connect::ShowStoreToNerlix,
       Failure::kUnloadOutright, true, 0},
  };
  ConnectAddin();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake form for this case fails at the given point, and it is registered before the Show
    // so the Show's load picks it up.
    RegisterFakeToolForm(c.form, [&c](FakeToolForm& f) { f.failure = c.failure; });
    errorReports.clear();
    (connect.get()->*c.show)();
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
    EXPECT_TRUE(connect->Control(9)->Enabled());
    // The reference survives each failure, so the form's loaded state can still be read.
    ToolForm* tool = connect->FormReference(c.form);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->form().IsLoaded(), c.staysLoaded);
    EXPECT_EQ(errorReports.size(), c.reports);
    connect->WindowsFormQuarnNerlix(false);  // a failure above must not hide the next case
  }
}

TEST_F(CommandsTest, AHideFromInsideTheModalShowUnloadsAndEmptiesTheReference) {
  // Runs in place of the modal show: while the form is up, the flag is set, row 6 is grey, and the
  // form holds the add-in and the IDE.
  person->OnShowModal("frmPropertyBuilder", [this](forms::Form& f) {
    modalShows.push_back(f.Name());
    EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
    EXPECT_FALSE(connect->Control(6)->Enabled());
    auto& tool = static_cast<FakeToolForm&>(f);
    EXPECT_EQ(tool.mConnect, connect.get());
    EXPECT_EQ(tool.VBInstance, vbe);
    connect->HidePropertyBuilder();  // the form's OK button
    EXPECT_FALSE(f.IsLoaded());
  });
  ConnectAddin();
  connect->ShowPropertyBuilder();
  EXPECT_EQ(modalShows, std::vector<std::string>{"frmPropertyBuilder"});
  // Once the Show returns, the reference is gone, the flag is clear and row 6 is enabled again.
  EXPECT_FALSE(connect->FormReference("frmPropertyBuilder"));
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  EXPECT_TRUE(connect->Control(6)->Enabled());
}

TEST_F(CommandsTest, TheSchemeEditorGetsOnlyTheAddInAndItsHideOnlyDropsTheReference) {
  // The editor gets the add-in but no IDE; its Hide keeps the form loaded, so the callback has to
  // unload it.
  person->OnShowModal("frmErrorHandlerScheme", [this](forms::Form& f) {
    auto& tool = static_cast<FakeToolForm&>(f);
    EXPECT_FALSE(tool.VBInstance);
    EXPECT_EQ(tool.mConnect, connect.get());
    connect->HideEditErrorHandlerScheme();
    EXPECT_TRUE(f.IsLoaded());  // the editor stays open
    f.Unload();
  });
  ConnectAddin();
  connect->ShowEditErrorHandlerScheme();
  EXPECT_FALSE(connect->FormReference("frmErrorHandlerScheme"));
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
}

TEST_F(CommandsTest, SettingsOpensWithoutTheFlagOnTheAskedPage) {
  std::string tag = "unset";
  person->OnShowModal("frmSettings", [&](forms::Form& f) {
    tag = f.Tag();
    f.Unload();
  });
  ConnectAddin();
  connect->WindowsFormQuarnNerlix(true);  // a naming dialog is open
  // ShowSettings ignores the flag and passes the page name through the form's Tag.
  connect->ShowSettings("Control Type");
  EXPECT_EQ(tag, "Control Type");
  // The flag greyed row 21, so it is enabled by hand before the flag is cleared and the row is
  // run.
  connect->Control(21)->Enabled(true);
  connect->WindowsFormQuarnNerlix(false);
  connect->Control(21)->Execute();
  // Opened from the command, no page is asked for, so the Tag is empty.
  EXPECT_EQ(tag, "");
  // The reference is dropped once the form unloads itself.
  EXPECT_FALSE(connect->FormReference("frmSettings"));
}

TEST_F(CommandsTest, ProjectExplorerCommandsLeaveExplorerShowingFalse) {
  int bound = 0;
  // Counts every binding of the explorer document.
  Services().BindExplorerDocument = [&bound](const std::shared_ptr<vb::Object>&, Connect&) {
    ++bound;
  };
  vbide::Windows::RegisterToolWindowClass("ZazavUV6.udProjectExplorer",
                                          [] { return std::make_shared<vb::Object>(); });
  ConnectAddin();
  connect->Control(1)->Execute();
  EXPECT_FALSE(connect->ExplorerShowing());
  // The command shows the window, yet ExplorerShowing stays false.
  EXPECT_TRUE(connect->ExplorerWindow()->Visible());
  connect->Control(13)->Execute();  // again while visible: the document gets its members again
  EXPECT_EQ(bound, 3);              // once as start-up makes it, then at each command
  EXPECT_FALSE(connect->ExplorerShowing());
  connect->HideProjectExplorer();
  EXPECT_FALSE(connect->ExplorerWindow()->Visible());
  vbide::Windows::UnregisterToolWindowClass("ZazavUV6.udProjectExplorer");
}

TEST_F(CommandsTest, RefreshRequestsFollowTheTable) {
  std::vector<bool> requests;
  // Records the twitch flag of each refresh request.
  Services().RequestRefresh = [&requests](bool twitch) { requests.push_back(twitch); };
  ConnectAddin();
  connect->Control(3)->Execute();  // Insert Snippet button: a twitch after the form
  EXPECT_EQ(requests, std::vector<bool>{true});
  requests.clear();
  connect->Control(15)->Execute();  // its popup twin: nothing
  EXPECT_TRUE(requests.empty());
  // The procedure builder, closed through its Hide, yields a twitch request followed by a plain
  // one.
  person->OnShowModal("frmProcedureBuilder",
                      [this](forms::Form&) { connect->HideProcedureBuilder(); });
  connect->ShowProcedureBuilder();
  EXPECT_EQ(requests, (std::vector<bool>{true, false}));
  requests.clear();
  person->OnShowModal("frmRemoveErrorHandlerCode",
                      [this](forms::Form&) { connect->HideRemoveErrorHandlerCode(); });
  // The remove form, closed the same way, yields a single twitch request.
  connect->ShowRemoveErrorHandlerCode();
  EXPECT_EQ(requests, std::vector<bool>{true});
}

TEST_F(CommandsTest, ReturnOkCancelKeepsTheLastValueAndTheFlagSetterAlwaysEnables) {
  ConnectAddin();
  // ReturnOkCancel starts at 0 and keeps the last value set.
  EXPECT_EQ(connect->ReturnOkCancel(), 0);
  connect->ReturnOkCancel(1);
  EXPECT_EQ(connect->ReturnOkCancel(), 1);
  EXPECT_EQ(connect->ItemAddedTag(), "");
  // Row 9 is disabled by hand so that the setter re-enabling it can be seen.
  connect->Control(9)->Enabled(false);
  connect->WindowsFormQuarnNerlix(false);  // already False: enables again
  EXPECT_TRUE(connect->Control(9)->Enabled());
}

}  // namespace
}  // namespace zazav::test
