// Naming controls on the IDE stand-in: the proposal for an added control, the dialog's checks
// and answers, the question after a rename, the manual rename from a code window, and a project
// group whose two forms share one name.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "builders/control_naming.h"
#include "builders_fixture.h"
#include "common/tool_forms.h"
#include "forms_keys.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "runtime/error_handler.h"
#include "shell/shell_services.h"
#include "test_support.h"

namespace zazav::test {
namespace {

// The settings dialog as the naming dialog's Standards opens it: a modal form given the page.
class SettingsStandIn : public forms::Form {
 public:
  SettingsStandIn() : Form("frmSettings") {}
  AddinObject* mConnect = nullptr;
};

// What the naming dialog showed when it opened.
struct Proposal {
  std::string name, text;
  bool textEnabled = false;
  std::string textTag;
};

class NamingTest : public BuilderTest {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    Services() = ShellServices{};
    // As the add-in library wires them.
    Services().ControlAdded = ControlNaming::ItemAdded;
    Services().ShowControlName = ControlNaming::ShowControlName;
    Services().UpdateControlName = ControlNaming::VBAUpdateControlName;
    Services().RequestRefresh = [this](bool twitch) { refreshes.push_back(twitch); };
    RegisterToolForm<SettingsStandIn>("frmSettings");
    // The add-in object's control sink, bound for all designers as at start-up.
    sink = vbe->Events()->VBControlsEvents();
    sink->ItemAdded = [this](const std::shared_ptr<vbide::VBControl>& c) {
      connect->ctrQuarnNerlixEvents_ItemAdded(c);
    };
    sink->ItemRemoved = [this](const std::shared_ptr<vbide::VBControl>& c) {
      connect->ctrQuarnNerlixEvents_ItemRemoved(c);
    };
    sink->ItemRenamed = [this](const std::shared_ptr<vbide::VBControl>& c,
                               const std::string& oldName, int32_t oldIndex) {
      connect->ctrQuarnNerlixEvents_ItemRenamed(c, oldName, oldIndex);
    };
  }
  void TearDown() override {
    sink.reset();
    UnregisterToolForm("frmSettings");
    Services() = ShellServices{};
    BuilderTest::TearDown();
  }

  void ControlTypes(const std::string& values) {
    dbtest::RawExec(database->path(),
                    "INSERT INTO ControlType (Name, Prefix, Enable) VALUES " + values + ";");
  }

  std::shared_ptr<vbide::VBComponent> Form(const std::string& name, const std::string& code = "",
                                           const std::shared_ptr<vbide::VBProject>& in = nullptr) {
    auto p = in ? in : project;
    auto c = p->VBComponents()->Add(vbide::vbext_ct_VBForm);
    c->SetName(name);
    auto m = c->CodeModule();
    if (m->CountOfLines()) m->DeleteLines(1, m->CountOfLines());
    if (!code.empty()) m->InsertLines(1, code);
    return c;
  }

  // The naming dialog's script: records what it proposed, then runs `answer`.
  void OnNaming(std::function<void(frmAddControl&)> answer) {
    WhenShown<frmAddControl>("frmAddControl", [this, answer](frmAddControl& f) {
      proposals.push_back(
          {f.txtName.Text(), f.txtText.Text(), f.txtText.Enabled(), f.txtText.Tag()});
      answer(f);
      if (f.IsLoaded()) f.CloseBox();  // a refused OK must not block the test
    });
  }
  void OnQuestion(bool yes) {
    WhenShown<frmControlName>("frmControlName", [this, yes](frmControlName& f) {
      questions.push_back(f.lblOldName.Caption() + ">" + f.lblNewName.Caption() + " in " +
                          f.NameComponent());
      flagInside = connect->WindowsFormQuarnNerlix();
      (yes ? f.btmYes : f.btmNo).UserClick();
    });
  }

  // The manual rename of the active pane's control `oldName`, typed, to `newName`, picked, and
  // Yes.
  void ManualRename(const std::string& oldName, const std::string& newName) {
    WhenShown<frmUpdateControlName>("frmUpdateControlName", [=](frmUpdateControlName& f) {
      f.txtOldName.SetText(oldName);
      f.cmbNewName.SetText(newName);
      f.btmYes.UserClick();
    });
    connect->VBAUpdateControlName();
  }

  // After a Yes refused because the handler `from`_`event` would take the name of frmMain's
  // procedure on line 4: the code as it was, the one box saying so, the commands enabled again.
  void ExpectRefused(const std::shared_ptr<vbide::VBComponent>& form, const std::string& code,
                     const std::string& from, const std::string& to, const std::string& event) {
    EXPECT_EQ(ModuleText(form), code);
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{
                  from + " was not renamed to " + to +
                  " in the code of frmMain, which was left as it was: VB would read " + to +
                  " there as something else.\r\nfrmMain, line 4: " + to + "_" + event +
                  " (the new name of " + from + "_" + event +
                  ") is a procedure of the form already.\r\nRename the control again."});
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  }

  std::shared_ptr<vbide::VBControl> Add(const std::shared_ptr<vbide::VBComponent>& form,
                                        const std::string& progId) {
    return form->Designer()->VBControls()->Add(progId);
  }
  static std::string Prop(const std::shared_ptr<vbide::VBControl>& c, const std::string& name) {
    return vb::TextOf(c->Properties()->Item(name)->Value());
  }
  int Shown(const std::string& form) const {
    int n = 0;
    for (const auto& e : person->EventsOfKind("ShowModal"))
      n += e.text == form;
    return n;
  }
  static std::string ModuleText(const std::shared_ptr<vbide::VBComponent>& c) {
    auto m = c->CodeModule();
    return m->CountOfLines() ? m->Lines(1, m->CountOfLines()) : std::string();
  }

  std::shared_ptr<vbide::VBControlsEvents> sink;
  std::vector<Proposal> proposals;
  std::vector<std::string> questions;
  std::vector<bool> refreshes;
  bool flagInside = false;
};

// ---------------------------------------------------------------------------------------------
// The proposal.

TEST_F(NamingTest, TheProposalIsTheEnabledPrefixOrTheClassNamesStartFollowedByTheText) {
  const struct {
    const char* rows;  // nullptr: no row
    const char* name;
  } cases[] = {
      {"('CommandButton', 'cmd', 1)", "cmdCommand1"},
      {"('commandbutton', 'btn', 1)", "btnCommand1"},  // the class compared without case
      {"('CommandButton', 'cmd', 0)", "ComCommand1"},  // not enabled
      {"('CommandButton', NULL, 1)", "ComCommand1"},   // no prefix
      {nullptr, "ComCommand1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows ? c.rows : "(no row)");
    dbtest::RawExec(database->path(), "DELETE FROM ControlType;");
    if (c.rows) ControlTypes(c.rows);
    auto form = Form("frmMain");
    proposals.clear();
    OnNaming([](frmAddControl& f) { f.btmCansel.UserClick(); });
    Add(form, "VB.CommandButton");
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0].name, c.name);
    EXPECT_EQ(proposals[0].text, "Command1");
    EXPECT_TRUE(proposals[0].textEnabled);
    EXPECT_EQ(proposals[0].textTag, "Caption");
    project->VBComponents()->Remove(form);
  }
}

TEST_F(NamingTest, OkSetsTheNameAndTheTextTypedAndRefreshesTheExplorer) {
  ControlTypes("('CommandButton', 'cmd', 1), ('TextBox', 'txt', 1)");
  auto form = Form("frmMain");
  OnNaming([](frmAddControl& f) {
    f.txtText.SetText("OK");  // the name follows the text
    EXPECT_EQ(f.txtName.Text(), "cmdOK");
    f.btmOK.UserClick();
  });
  auto button = Add(form, "VB.CommandButton");
  EXPECT_EQ(button->Name(), "cmdOK");
  EXPECT_EQ(Prop(button, "Caption"), "OK");
  // A text box names its Text; an edit of the name box stands until the text changes again.
  OnNaming([](frmAddControl& f) {
    f.txtName.SetText("txtCustomer");
    f.btmOK.UserClick();
  });
  auto box = Add(form, "VB.TextBox");
  EXPECT_EQ(proposals.back().textTag, "Text");
  EXPECT_EQ(box->Name(), "txtCustomer");
  EXPECT_EQ(Prop(box, "Text"), "Text1");
  EXPECT_EQ(refreshes, (std::vector<bool>{true, true}));
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  // Naming a new control asks nothing about its code.
  EXPECT_EQ(Shown("frmControlName"), 0);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(NamingTest, ATimerAfterAButtonGetsTheBarePrefixAndOkSetsOnlyItsName) {
  ControlTypes("('CommandButton', 'cmd', 1), ('Timer', 'tmr', 1)");
  auto form = Form("frmMain");
  OnNaming([](frmAddControl& f) { f.btmOK.UserClick(); });
  Add(form, "VB.CommandButton");
  OnNaming([](frmAddControl& f) {
    f.txtName.SetText("tmrClock");
    f.btmOK.UserClick();
  });
  auto timer = Add(form, "VB.Timer");
  ASSERT_EQ(proposals.size(), 2u);
  EXPECT_EQ(proposals[1].name, "tmr");
  EXPECT_FALSE(proposals[1].textEnabled);
  EXPECT_EQ(connect->ItemAddedTag(), "");
  EXPECT_EQ(timer->Name(), "tmrClock");
  // No Caption was given to the Timer.
  EXPECT_EQ(RaisedError([&] { timer->Properties()->Item("Caption"); }).Number(),
            vb::err::kSubscriptOutOfRange);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(NamingTest, CancelAndTheCloseBoxChangeNothingAlsoAfterAnEarlierOk) {
  ControlTypes("('CommandButton', 'cmd', 1)");
  auto form = Form("frmMain");
  OnNaming([](frmAddControl& f) { f.btmOK.UserClick(); });
  Add(form, "VB.CommandButton");
  ASSERT_EQ(refreshes.size(), 1u);
  const std::string header = form->Serialize();
  for (bool closeBox : {true, false}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    OnNaming([closeBox](frmAddControl& f) {
      f.txtText.SetText("Go");
      if (closeBox) {
        f.CloseBox();
      } else {
        f.btmCansel.UserClick();
      }
    });
    auto second = Add(form, "VB.CommandButton");
    EXPECT_EQ(second->Name(), "Command1");  // the designer's name, free again
    EXPECT_EQ(Prop(second, "Caption"), "Command1");
    EXPECT_EQ(connect->ReturnOkCancel(), closeBox ? 0 : 2);
    form->Designer()->VBControls()->Remove(second);  // removing asks nothing
  }
  EXPECT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(form->Serialize(), header);
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
}

TEST_F(NamingTest, WhileAToolFormIsOpenNoNameIsOfferedAndNoQuestionAsked) {
  ControlTypes("('CommandButton', 'cmd', 1)");
  auto form = Form("frmMain", "Private Sub Command1_Click()\r\nEnd Sub");
  connect->WindowsFormQuarnNerlix(true);
  auto button = Add(form, "VB.CommandButton");
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  EXPECT_EQ(person->EventsOfKind("ShowModal").size(), 0u);
  EXPECT_EQ(button->Name(), "cmdGo");
  EXPECT_EQ(ModuleText(form), "Private Sub Command1_Click()\r\nEnd Sub");
  EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
  EXPECT_TRUE(refreshes.empty());
}

// ---------------------------------------------------------------------------------------------
// The dialog's checks.

TEST_F(NamingTest, OkRefusesAnEmptyNameADuplicateAndForbiddenCharacters) {
  ControlTypes("('CommandButton', 'cmd', 1)");
  auto form = Form("frmMain");
  OnNaming([](frmAddControl& f) {
    f.txtName.SetText("cmdSave");
    f.btmOK.UserClick();
  });
  Add(form, "VB.CommandButton");
  const std::string unheld =
      "Impossible symbols in the field: \"Name\"  \"a character that the "
      "code page (WINDOWS-1252) cannot hold\"";
  const struct {
    const char* typed;
    std::string warning;
    const char* keys = nullptr;  // typed key by key into the box (UTF-8) instead
    bool caption = false;        // into the caption box, which makes the name
  } cases[] = {
      {"", "It is required to fill in the filed: \"Name\""},
      {"CMDSAVE", "The name of the control: \"CMDSAVE\" is already in use on the form"},
      {"command1", "The name of the control: \"command1\" is already in use on the form"},
      {"a-b", "Impossible symbols in the field: \"Name\"  \"-\""},
      {"cmd Save", "Impossible symbols in the field: \"Name\"  \"blank\""},
      // VB's rules for a name, as the builders hold them: the first character refused is named.
      {"a.b", "Impossible symbols in the field: \"Name\"  \".\""},
      {"\xE9 b", "Impossible symbols in the field: \"Name\"  \"blank\""},
      {"_cmd", "Impossible symbols in the field: \"Name\"  \"_\""},
      {"1cmdGo", "Number can not be the first symbol in the name, field: \"Name\""},
      {"cmd0123456789012345678901234567890123456789",
       "The name can not be longer than 40 characters, field: \"Name\""},
      // A character the code page cannot hold stands as "?", which the person never typed.
      {"typed in Greek", unheld, "lst\u0391\u03B2\u03B3\u03B4\u03B5"},
      {"typed in Chinese", unheld, "cmd\u4FDD\u5B58"},
      {"a caption typed in Greek", unheld, "\u03A3\u03CE\u03C3\u03B5", true},
      {"typed with a question mark", "Impossible symbols in the field: \"Name\"  \"?\"", "Why?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t before = Warnings().size();
    bool stayedOpen = false;
    bool focused = false;
    OnNaming([&](frmAddControl& f) {
      if (!c.keys) {
        f.txtName.SetText(c.typed);
      } else {
        forms::TextBox& box = c.caption ? f.txtText : f.txtName;
        box.SetText("");
        TypeKeys(box.Widget(), c.keys);
      }
      f.btmOK.UserClick();
      stayedOpen = f.IsLoaded();
      focused = f.ActiveControl() == &f.txtName;
      f.btmCansel.UserClick();
    });
    auto added = Add(form, "VB.CommandButton");
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(Warnings().size(), before + 1);
    EXPECT_EQ(Warnings().back(), c.warning);
    if (std::string(c.warning).find("in use") != std::string::npos ||
        std::string(c.warning).find("required") != std::string::npos) {
      EXPECT_TRUE(focused);
    }
    EXPECT_EQ(added->Name(), "Command1");
    form->Designer()->VBControls()->Remove(added);
  }
}

// Real forms hold controls VB saved as Exit, New, Close, print and seek: the dialog gives a new
// control such a name, as VB does, and a change of letter case only.
TEST_F(NamingTest, OkGivesTheKeywordsVbTakesAsControlNames) {
  ControlTypes("('CommandButton', 'cmd', 1)");
  auto form = Form("frmMain");
  const std::string taken[] = {"Exit", "New", "Close", "print", "seek", "If"};
  std::shared_ptr<vbide::VBControl> exit;
  for (const std::string& name : taken) {
    SCOPED_TRACE(name);
    OnNaming([&](frmAddControl& f) {
      f.txtText.SetText("Go");
      f.txtName.SetText(name);
      f.btmOK.UserClick();
    });
    auto button = Add(form, "VB.CommandButton");
    EXPECT_EQ(button->Name(), name);
    EXPECT_EQ(Prop(button, "Caption"), "Go");
    if (!exit) exit = button;
  }
  OnQuestion(false);
  exit->Properties()->Item("Name")->SetValue(vb::Variant(std::string("cmdExit")));
  exit->Properties()->Item("Name")->SetValue(vb::Variant(std::string("Exit")));
  exit->Properties()->Item("Name")->SetValue(vb::Variant(std::string("EXIT")));
  EXPECT_EQ(exit->Name(), "EXIT");
  EXPECT_EQ(questions,
            (std::vector<std::string>{"Exit>cmdExit in frmMain", "cmdExit>Exit in frmMain",
                                      "Exit>EXIT in frmMain"}));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(NamingTest, StandardsOpensTheControlTypePageAndHelpItsTopic) {
  auto form = Form("frmMain");
  std::string page;
  WhenShown<SettingsStandIn>("frmSettings", [&](SettingsStandIn& s) {
    page = s.Tag();
    EXPECT_TRUE(connect->WindowsFormQuarnNerlix());  // over the naming dialog
    s.Unload();
  });
  OnNaming([](frmAddControl& f) {
    f.btmStandards.UserClick();
    f.btmHelp.UserClick();
    f.btmCansel.UserClick();
  });
  Add(form, "VB.CommandButton");
  EXPECT_EQ(page, "Control Type");
  auto help = person->EventsOfKind("OpenHelp");
  ASSERT_EQ(help.size(), 1u);
  EXPECT_NE(help[0].text.find("Controls.htm"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Failures on the way.

TEST_F(NamingTest, ANameTheIdeRefusesIsReportedTheTextStillWrittenAndTheFlagCleared) {
  ControlTypes("('CommandButton', 'cmd', 1)");
  auto form = Form("frmMain");
  // Names the dialog passes but the designer refuses: the form's own.
  const std::string refused[] = {"frmMain", "FRMMAIN"};
  for (size_t k = 0; k < std::size(refused); ++k) {
    SCOPED_TRACE(refused[k]);
    OnNaming([&](frmAddControl& f) {
      f.txtText.SetText("Go");
      f.txtName.SetText(refused[k]);
      f.btmOK.UserClick();
    });
    auto button = Add(form, "VB.CommandButton");
    EXPECT_EQ(button->Name(), "Command" + std::to_string(k + 1));
    EXPECT_EQ(Prop(button, "Caption"), "Go");
    ASSERT_EQ(Warnings().size(), k + 1);
    EXPECT_NE(Warnings()[k].find("'" + refused[k] +
                                 "' is already used on frmMain\r\nin "
                                 "QuarnCode.Connect.ctrQuarnNerlixEvents_ItemAdded at line "),
              std::string::npos)
        << Warnings()[k];
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
    EXPECT_EQ(refreshes.size(), k + 1);
  }
}

TEST_F(NamingTest, AClassNameWithAQuoteFindsItsRowAndAMissingDatabaseOffersThreeLetters) {
  ControlTypes("('Tab''s', 'tab', 1)");
  auto form = Form("frmMain");
  OnNaming([](frmAddControl& f) { f.btmCansel.UserClick(); });
  Add(form, "Quarn.Tab's");
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0].name, "tab");
  EXPECT_TRUE(Warnings().empty());
  // Without the personal database the lookup fails: reported, and the class name's start
  // offered.
  database.reset();
  Add(form, "VB.CommandButton");
  ASSERT_EQ(proposals.size(), 2u);
  EXPECT_EQ(proposals[1].name, "ComCommand1");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("in QuarnCode.Connect.ctrQuarnNerlixEvents_ItemAdded at line 60"),
            std::string::npos)
      << Warnings()[0];
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
}

// ---------------------------------------------------------------------------------------------
// The question after a rename.

const char kCode[] =
    "Private Sub Command1_Click()\r\n"
    "    Command1.Caption = \"Go\"\r\n"
    "    Set c = Me.Command1\r\n"
    "End Sub";
const char kRenamed[] =
    "Private Sub cmdGo_Click()\r\n"
    "    cmdGo.Caption = \"Go\"\r\n"
    "    Set c = Me.cmdGo\r\n"
    "End Sub";

TEST_F(NamingTest, ARenameAsksAndYesUpdatesTheCodeNoLeavesIt) {
  auto form = Form("frmMain", kCode);
  connect->WindowsFormQuarnNerlix(true);  // the button comes in unnamed
  auto button = Add(form, "VB.CommandButton");
  connect->WindowsFormQuarnNerlix(false);
  OnQuestion(false);
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  EXPECT_EQ(ModuleText(form), kCode);
  button->Properties()->Item("Name")->SetValue(vb::Variant("Command1"));
  OnQuestion(true);
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  EXPECT_EQ(ModuleText(form), kRenamed);
  EXPECT_EQ(questions,
            (std::vector<std::string>{"Command1>cmdGo in frmMain", "cmdGo>Command1 in frmMain",
                                      "Command1>cmdGo in frmMain"}));
  EXPECT_TRUE(flagInside);
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  EXPECT_EQ(refreshes, (std::vector<bool>{true, true, true}));  // whatever the answer
}

TEST_F(NamingTest, AProjectGroupWithTwoForm1sTouchesOnlyTheControlsOwnForm) {
  ControlTypes("('CommandButton', 'cmd', 1)");
  auto formA = Form("Form1", kCode);
  auto other = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  auto formB = Form("Form1", kCode, other);
  // The active project's Form1 holds cmdGo; the other's does not.
  connect->WindowsFormQuarnNerlix(true);
  Add(formA, "VB.CommandButton")->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  connect->WindowsFormQuarnNerlix(false);
  ASSERT_EQ(vbe->ActiveVBProject(), project);
  OnNaming([](frmAddControl& f) {
    f.txtName.SetText("cmdGo");
    f.btmOK.UserClick();
  });
  auto button = Add(formB, "VB.CommandButton");
  EXPECT_EQ(button->Name(), "cmdGo");  // no duplicate on its own designer
  EXPECT_TRUE(Warnings().empty());
  // A rename in the other project's Form1 rewrites that module only.
  OnQuestion(true);
  button->Properties()->Item("Name")->SetValue(vb::Variant("Command1"));
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  EXPECT_EQ(ModuleText(formA), kCode);
  EXPECT_EQ(ModuleText(formB), kRenamed);
}

// Two forms with a Frame1 each; frmA's code names frmB's. Renaming frmA's Frame1 leaves frmB's
// references as they are, through the question's Yes and through the manual rename.
const char kTwoFrames[] =
    "Private Sub Frame1_Click()\r\n"
    "    frmB.Frame1.Enabled = True\r\n"
    "    Me.Frame1.Enabled = Not frmB.Frame1.Enabled\r\n"
    "End Sub";
const char kTwoFramesRenamed[] =
    "Private Sub fraMain_Click()\r\n"
    "    frmB.Frame1.Enabled = True\r\n"
    "    Me.fraMain.Enabled = Not frmB.Frame1.Enabled\r\n"
    "End Sub";

TEST_F(NamingTest, ARenameLeavesTheControlOfTheSameNameOnAnotherForm) {
  auto formA = Form("frmA", kTwoFrames);
  auto formB = Form("frmB", "Private Sub Frame1_Click()\r\nEnd Sub");
  connect->WindowsFormQuarnNerlix(true);  // the frames come in unnamed
  auto frame = Add(formA, "VB.Frame");
  Add(formB, "VB.Frame");
  connect->WindowsFormQuarnNerlix(false);
  ASSERT_EQ(frame->Name(), "Frame1");

  // The question's Yes.
  OnQuestion(true);
  frame->Properties()->Item("Name")->SetValue(vb::Variant("fraMain"));
  EXPECT_EQ(ModuleText(formA), kTwoFramesRenamed);
  EXPECT_EQ(ModuleText(formB), "Private Sub Frame1_Click()\r\nEnd Sub");

  // No, then the manual rename from the code window with Frame1 selected.
  OnQuestion(true);
  frame->Properties()->Item("Name")->SetValue(vb::Variant("Frame1"));
  ASSERT_EQ(ModuleText(formA), kTwoFrames);
  OnQuestion(false);
  frame->Properties()->Item("Name")->SetValue(vb::Variant("fraMain"));
  ASSERT_EQ(ModuleText(formA), kTwoFrames);
  auto pane = formA->CodeModule()->CodePane();
  pane->Show();
  pane->SetSelection(3, 8, 3, 14);
  WhenShown<frmUpdateControlName>("frmUpdateControlName", [](frmUpdateControlName& f) {
    EXPECT_EQ(f.txtOldName.Text(), "Frame1");
    f.cmbNewName.SetText("fraMain");
    f.btmYes.UserClick();
  });
  connect->VBAUpdateControlName();
  EXPECT_EQ(ModuleText(formA), kTwoFramesRenamed);
  EXPECT_EQ(ModuleText(formB), "Private Sub Frame1_Click()\r\nEnd Sub");
  EXPECT_TRUE(Warnings().empty());
}

// A Yes that would make a line longer than VB takes names the line, leaves the code as it was and
// closes the dialog.
TEST_F(NamingTest, AYesThatWouldMakeALineTooLongNamesItAndChangesNothing) {
  const std::string longLine = "    Me.Command1.Caption = \"" + std::string(993, 'x') + "\"";
  ASSERT_EQ(longLine.size(), 1021u);
  const std::string code = "Private Sub Command1_Click()\r\n" + longLine + "\r\nEnd Sub";
  auto form = Form("frmMain", code);
  connect->WindowsFormQuarnNerlix(true);
  auto button = Add(form, "VB.CommandButton");
  connect->WindowsFormQuarnNerlix(false);
  bool closed = false;
  WhenShown<frmControlName>("frmControlName", [&](frmControlName& f) {
    f.btmYes.UserClick();
    closed = !f.IsLoaded();
  });
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdStartNow"));
  EXPECT_TRUE(closed);
  EXPECT_EQ(ModuleText(form), code);
  // The box of the uses left follows: the code names the button by its old name.
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                "frmMain, line 2: with the name cmdStartNow the line would be longer "
                "than 1023 characters. The code was left as it was.",
                "Command1 is now cmdStartNow, but these lines still name it by its old name:\r\n"
                "\r\nfrmMain, line 2: Me.Command1.Caption = \"" +
                    std::string(25, 'x') + "..."}));
  EXPECT_EQ(button->Name(), "cmdStartNow");
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
}

// After Yes, the lines where the old name still stands as code naming the control, in its form
// and in the project's other components, are shown in one box, each as the line writes the name;
// so are the calls of its event procedures by their old names. No, or nothing left, shows none.
TEST_F(NamingTest, YesListsTheLinesThatStillNameTheControlInOneBox) {
  auto form = Form("frmMain",
                   "Private Sub Command1_Click()\r\n    Command1.Caption = \"Go\"\r\n"
                   "    Call Show(Command1)\r\n    Me!Command1.Tag = 1\r\nEnd Sub");
  AddComponent(vbide::vbext_ct_StdModule, "modMain",
               "Sub Main()\r\n    frmMain.Command1_Click\r\n    With frmMain\r\n"
               "        .Command1.Enabled = False\r\n    End With\r\n    rs.Command1 = 1\r\n"
               "End Sub");
  connect->WindowsFormQuarnNerlix(true);  // the button comes in unnamed
  auto button = Add(form, "VB.CommandButton");
  connect->WindowsFormQuarnNerlix(false);
  OnQuestion(false);
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  OnQuestion(true);
  button->Properties()->Item("Name")->SetValue(vb::Variant("Command1"));
  EXPECT_EQ(Warnings(), std::vector<std::string>{});  // back to the code's own name
  // The box comes once the dialog is closed.
  frmControlName* dialog = nullptr;
  WhenShown<frmControlName>("frmControlName", [&](frmControlName& f) {
    dialog = &f;
    f.btmYes.UserClick();
  });
  bool boxAfterTheDialog = false;
  person->OnMsgBox(
      [&](const vb::PersonEvent&) { boxAfterTheDialog = dialog && !dialog->IsLoaded(); });
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  person->OnMsgBox(nullptr);
  EXPECT_EQ(ModuleText(form),
            "Private Sub cmdGo_Click()\r\n    cmdGo.Caption = \"Go\"\r\n"
            "    Call Show(Command1)\r\n    Me!Command1.Tag = 1\r\nEnd Sub");
  EXPECT_EQ(Warnings(), std::vector<std::string>{
                            "Command1 is now cmdGo, but these lines still name it by its old "
                            "name:\r\n\r\nfrmMain, line 3: Call Show(Command1)\r\nfrmMain, line 4: "
                            "Me!Command1.Tag = 1\r\nmodMain, line 2: frmMain.Command1_Click\r\n"
                            "modMain, line 4: .Command1.Enabled = False"});
  EXPECT_TRUE(boxAfterTheDialog);
  EXPECT_EQ(Shown("frmControlName"), 3);
}

// A control reached through an object declared as a form may be this form's or another's: the
// rename leaves it, and the box lists it apart, in the form's code and in a module.
TEST_F(NamingTest, YesListsTheUsesOnObjectsDeclaredAsFormsApart) {
  auto form = Form("frmBooks",
                   "Private Sub Fill(Frm As Form)\r\n    Frm.cmdGo.Caption = \"Go\"\r\nEnd Sub\r\n"
                   "Private Sub Form_Load()\r\n    Fill Me\r\n    Call Show(cmdGo)\r\nEnd Sub");
  AddComponent(vbide::vbext_ct_StdModule, "modForms",
               "Sub ClearForm(F As Form)\r\n    F!cmdGo.Enabled = False\r\nEnd Sub");
  connect->WindowsFormQuarnNerlix(true);
  auto button = Add(form, "VB.CommandButton");
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  connect->WindowsFormQuarnNerlix(false);
  OnQuestion(true);
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdRun"));
  EXPECT_EQ(ModuleText(form),
            "Private Sub Fill(Frm As Form)\r\n    Frm.cmdGo.Caption = \"Go\"\r\nEnd Sub\r\n"
            "Private Sub Form_Load()\r\n    Fill Me\r\n    Call Show(cmdGo)\r\nEnd Sub");
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{
                "cmdGo is now cmdRun, but these lines still name it by its old name:\r\n\r\n"
                "frmBooks, line 6: Call Show(cmdGo)\r\n\r\n"
                "cmdGo is now cmdRun. These lines name cmdGo on an object declared as a form, "
                "which may be frmBooks:\r\n\r\nfrmBooks, line 2: Frm.cmdGo.Caption = \"Go\"\r\n"
                "modForms, line 2: F!cmdGo.Enabled = False"});
}

// Once the project has files, the box names each use by its file and the file's own line (the
// form's head counted), as zazav-batch lists them: the line it names is found in the file.
TEST_F(NamingTest, TheBoxNamesTheFilesAndTheirLinesOfASavedProject) {
  auto form = Form("frmMain", "Private Sub Command1_Click()\r\n    Call Show(Command1)\r\nEnd Sub");
  AddComponent(vbide::vbext_ct_StdModule, "modMain",
               "Sub Main()\r\n    frmMain.Command1.Enabled = False\r\nEnd Sub");
  connect->WindowsFormQuarnNerlix(true);
  auto button = Add(form, "VB.CommandButton");
  button->Properties()->Item("Name")->SetValue(vb::Variant("Command1"));
  connect->WindowsFormQuarnNerlix(false);
  TempDir dir;
  project->SaveAs(dir.path() / "P.vbp");
  OnQuestion(true);
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  // The line of the saved file (as saved, before the rename) that holds the text.
  const auto lineOf = [&](const std::string& file, const std::string& text) {
    std::istringstream in(ReadFileBytes(dir.path() / file));
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (line == text + "\r") return std::to_string(n);
    return std::string("none");
  };
  const std::string formLine = lineOf("frmMain.frm", "    Call Show(Command1)");
  const std::string moduleLine = lineOf("modMain.bas", "    frmMain.Command1.Enabled = False");
  ASSERT_NE(formLine, "2");  // the head counts
  EXPECT_EQ(Warnings(), std::vector<std::string>{
                            "Command1 is now cmdGo, but these lines still name it by its old "
                            "name:\r\n\r\nfrmMain.frm, line " +
                            formLine + ": Call Show(Command1)\r\nmodMain.bas, line " + moduleLine +
                            ": frmMain.Command1.Enabled = False"});
}

// A control array's member renamed on the designer: while the other members keep the old name,
// the array's event procedure and its references stay theirs, and the box says so, listing the
// lines (the calls of the procedure, still there, are no uses left). The last member renamed
// takes the procedure along, and its calls by the old name are listed then.
TEST_F(NamingTest, ARenamedMemberOfAControlArrayLeavesTheArraysCodeAndSaysSo) {
  const std::string code =
      "Private Sub txtAmt_Change(Index As Integer)\r\n    If Index = 1 Then\r\n"
      "        txtAmt(1).Text = Format$(txtAmt(1).Text, \"0.00\")\r\n    End If\r\n"
      "    lblTotal.Caption = Val(txtAmt(0).Text)\r\nEnd Sub";
  auto form = Form("frmPOS", code);
  AddComponent(
      vbide::vbext_ct_StdModule, "modPOS",
      "Sub Clear()\r\n    frmPOS.txtAmt(1).Text = \"\"\r\n    Call frmPOS.txtAmt_Change(1)\r\n"
      "End Sub");
  connect->WindowsFormQuarnNerlix(true);
  std::vector<std::shared_ptr<vbide::VBControl>> members;
  for (int i = 0; i < 3; ++i) {
    members.push_back(Add(form, "VB.TextBox"));
    members.back()->Properties()->Item("Index")->SetValue(vb::Variant(i));
    members.back()->Properties()->Item("Name")->SetValue(vb::Variant("txtAmt"));
  }
  connect->WindowsFormQuarnNerlix(false);
  OnQuestion(true);
  members[1]->Properties()->Item("Name")->SetValue(vb::Variant("txtTax"));
  EXPECT_EQ(ModuleText(form), code);
  const std::string procedure =
      "\r\n\r\nfrmPOS, line 1: Private Sub txtAmt_Change(Index As Integer)";
  const std::string lines =
      "\r\nfrmPOS, line 3: txtAmt(1).Text = Format$(txtAmt(1).Text, \"0.00\")\r\nfrmPOS, "
      "line 5: lblTotal.Caption = Val(txtAmt(0).Text)\r\nmodPOS, line 2: "
      "frmPOS.txtAmt(1).Text = \"\"";
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings().back(),
            "Another control of frmPOS still bears the name txtAmt (the other members of its "
            "control array), so the code of txtAmt was left as it is. Check these lines for the "
            "control now named txtTax:" +
                procedure + lines);
  members[0]->Properties()->Item("Name")->SetValue(vb::Variant("txtTax"));
  EXPECT_EQ(ModuleText(form), code);
  EXPECT_EQ(Warnings().size(), 2u);
  members[2]->Properties()->Item("Name")->SetValue(vb::Variant("txtTax"));
  EXPECT_EQ(ModuleText(form),
            "Private Sub txtTax_Change(Index As Integer)\r\n    If Index = 1 Then\r\n"
            "        txtAmt(1).Text = Format$(txtAmt(1).Text, \"0.00\")\r\n    End If\r\n"
            "    lblTotal.Caption = Val(txtAmt(0).Text)\r\nEnd Sub");
  ASSERT_EQ(Warnings().size(), 3u);
  EXPECT_EQ(Warnings().back(),
            "txtAmt is now txtTax, but these lines still name it by its old name:\r\n" + lines +
                "\r\nmodPOS, line 3: Call frmPOS.txtAmt_Change(1)");
}

TEST_F(NamingTest, ADialogThatFailsToOpenStillClearsTheToolFormFlag) {
  errorsExpected = true;  // the failures are reported, each as its caller reports
  auto form = Form("frmMain", kCode);
  connect->WindowsFormQuarnNerlix(true);  // the button comes in unnamed
  auto button = Add(form, "VB.CommandButton");
  connect->WindowsFormQuarnNerlix(false);
  form->CodeModule()->CodePane()->Show();
  form->CodeModule()->CodePane()->SetSelection(1, 13, 1, 21);
  const auto failing = [](forms::Form&) { vb::Raise(vb::err::kOutOfMemory); };
  const struct {
    const char* dialog;
    std::function<void()> open;
  } cases[] = {
      {"frmAddControl", [&] { Add(form, "VB.TextBox"); }},
      {"frmControlName",
       [&] { button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo")); }},
      {"frmUpdateControlName", [&] { connect->VBAUpdateControlName(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    person->OnShowModal(c.dialog, failing);
    const size_t shown = person->EventsOfKind("ShowModal").size();
    c.open();
    EXPECT_EQ(person->EventsOfKind("ShowModal").size(), shown + 1) << "the dialog was not opened";
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  }
  // A question whose dialog cannot even be made (the control's form is gone): nothing opens,
  // and the flag set for it is cleared all the same.
  const size_t shown = person->EventsOfKind("ShowModal").size();
  ControlNaming::ShowControlName(*connect, vbe, "Command1", "cmdGo", nullptr);
  EXPECT_EQ(person->EventsOfKind("ShowModal").size(), shown);
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
}

// ---------------------------------------------------------------------------------------------
// The manual rename.

TEST_F(NamingTest, TheManualRenameTakesTheSelectedNameAndTheDesignersControls) {
  auto form = Form("frmMain", kCode);
  connect->WindowsFormQuarnNerlix(true);
  Add(form, "VB.TextBox")->Properties()->Item("Name")->SetValue(vb::Variant("txtA"));
  Add(form, "VB.CommandButton")->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  connect->WindowsFormQuarnNerlix(false);
  auto pane = form->CodeModule()->CodePane();
  pane->Show();
  const struct {
    int32_t sl, sc, el, ec;
    const char* oldName;
  } selections[] = {
      {2, 5, 2, 13, "Command1"},
      {3, 16, 3, 24, "Command1"},
      {2, 5, 3, 5, ""},  // two lines
      {2, 5, 2, 5, ""},  // nothing selected
  };
  for (const auto& s : selections) {
    SCOPED_TRACE(s.sl * 1000 + s.sc);
    pane->SetSelection(s.sl, s.sc, s.el, s.ec);
    std::string oldName;
    std::vector<std::string> listed;
    std::string chosen;
    WhenShown<frmUpdateControlName>("frmUpdateControlName", [&](frmUpdateControlName& f) {
      oldName = f.txtOldName.Text();
      for (int32_t i = 0; i < f.cmbNewName.ListCount(); ++i)
        listed.push_back(f.cmbNewName.List(i));
      chosen = f.cmbNewName.Text();
      EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
      f.btmNo.UserClick();
    });
    connect->VBAUpdateControlName();
    EXPECT_EQ(oldName, s.oldName);
    EXPECT_EQ(listed, (std::vector<std::string>{"txtA", "cmdGo"}));
    EXPECT_EQ(chosen, "txtA");
    EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  }
  EXPECT_EQ(ModuleText(form), kCode);
  // Yes with the second control chosen rewrites the code as a rename does.
  pane->SetSelection(2, 5, 2, 13);
  WhenShown<frmUpdateControlName>("frmUpdateControlName", [](frmUpdateControlName& f) {
    f.cmbNewName.SetText("cmdGo");
    f.btmYes.UserClick();
  });
  connect->VBAUpdateControlName();
  EXPECT_EQ(ModuleText(form), kRenamed);
  EXPECT_EQ(refreshes.size(), 5u);
}

// The manual rename lists the lines left as the question's Yes does, and leaves the code of a
// name that a control of the designer still bears, saying why.
TEST_F(NamingTest, TheManualRenameListsTheLinesLeftAndLeavesANameStillOnTheDesigner) {
  const std::string code =
      "Private Sub Text1_Change()\r\n    Text1.Tag = 1\r\n    Call Show(Text1)\r\nEnd Sub";
  auto form = Form("frmMain", code);
  connect->WindowsFormQuarnNerlix(true);
  auto text = Add(form, "VB.TextBox");
  text->Properties()->Item("Name")->SetValue(vb::Variant("txtA"));
  connect->WindowsFormQuarnNerlix(false);
  auto pane = form->CodeModule()->CodePane();
  pane->Show();
  pane->SetSelection(2, 5, 2, 10);
  const auto rename = [&] {
    WhenShown<frmUpdateControlName>("frmUpdateControlName", [](frmUpdateControlName& f) {
      f.cmbNewName.SetText("txtA");
      f.btmYes.UserClick();
    });
    connect->VBAUpdateControlName();
  };
  rename();
  EXPECT_EQ(ModuleText(form),
            "Private Sub txtA_Change()\r\n    txtA.Tag = 1\r\n    Call Show(Text1)\r\nEnd Sub");
  EXPECT_EQ(Warnings(), std::vector<std::string>{
                            "Text1 is now txtA, but these lines still name it by its old name:\r\n"
                            "\r\nfrmMain, line 3: Call Show(Text1)"});
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  // A Text1 on the designer again: its code stays.
  form->CodeModule()->DeleteLines(1, form->CodeModule()->CountOfLines());
  form->CodeModule()->InsertLines(1, code);
  connect->WindowsFormQuarnNerlix(true);
  Add(form, "VB.TextBox")->Properties()->Item("Name")->SetValue(vb::Variant("Text1"));
  connect->WindowsFormQuarnNerlix(false);
  rename();
  EXPECT_EQ(ModuleText(form), code);
  ASSERT_EQ(Warnings().size(), 2u);
  EXPECT_EQ(Warnings().back(),
            "Text1 is still the name of a control of frmMain; nothing was changed.");
  // So also when no line names it.
  form->CodeModule()->DeleteLines(1, form->CodeModule()->CountOfLines());
  form->CodeModule()->InsertLines(1, "Private Sub Form_Load()\r\n    x = 1\r\nEnd Sub");
  WhenShown<frmUpdateControlName>("frmUpdateControlName", [](frmUpdateControlName& f) {
    f.txtOldName.SetText("Text1");
    f.cmbNewName.SetText("txtA");
    f.btmYes.UserClick();
  });
  connect->VBAUpdateControlName();
  ASSERT_EQ(Warnings().size(), 3u);
  EXPECT_EQ(Warnings().back(),
            "Text1 is still the name of a control of frmMain; nothing was changed.");
}

// A rename whose new name the form's code would read as something else (an orphaned handler of a
// deleted button, cmdRun_Click, beside the renamed button's cmdGo_Click): Yes shows the clash,
// the code stays as it was, no box of uses follows, and the button can be renamed again.
TEST_F(NamingTest, YesRefusesANameTheCodeWouldReadAsSomethingElse) {
  const std::string code =
      "Private Sub cmdGo_Click()\r\n    cmdGo.Enabled = False\r\nEnd Sub\r\n"
      "Private Sub CMDRUN_Click()\r\n    MsgBox \"the old Run button\"\r\nEnd Sub";
  auto form = Form("frmMain", code);
  connect->WindowsFormQuarnNerlix(true);
  auto button = Add(form, "VB.CommandButton");
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  connect->WindowsFormQuarnNerlix(false);
  OnQuestion(true);
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdRun"));
  ExpectRefused(form, code, "cmdGo", "cmdRun", "Click");
  // Back, with No the code keeps its name; then another name goes through.
  OnQuestion(false);
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdGo"));
  OnQuestion(true);
  button->Properties()->Item("Name")->SetValue(vb::Variant("cmdStart"));
  EXPECT_EQ(ModuleText(form),
            "Private Sub cmdStart_Click()\r\n    cmdStart.Enabled = False\r\nEnd Sub\r\n"
            "Private Sub CMDRUN_Click()\r\n    MsgBox \"the old Run button\"\r\nEnd Sub");
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(questions,
            (std::vector<std::string>{"cmdGo>cmdRun in frmMain", "cmdRun>cmdGo in frmMain",
                                      "cmdGo>cmdStart in frmMain"}));
}

// The manual rename refuses such a name too, and so a control's own handler of the new name.
TEST_F(NamingTest, TheManualRenameRefusesANameTheCodeWouldReadAsSomethingElse) {
  const std::string code =
      "Private Sub Text1_Change()\r\n    Text1.Tag = 1\r\nEnd Sub\r\n"
      "Private Sub txtA_Change()\r\nEnd Sub";
  auto form = Form("frmMain", code);
  connect->WindowsFormQuarnNerlix(true);
  Add(form, "VB.TextBox")->Properties()->Item("Name")->SetValue(vb::Variant("txtA"));
  connect->WindowsFormQuarnNerlix(false);
  form->CodeModule()->CodePane()->Show();
  ManualRename("Text1", "txtA");
  ExpectRefused(form, code, "Text1", "txtA", "Change");
}

// An old name that a control not renamed still bears is refused as that control's, also when the
// new name is borne by a control array of another kind.
TEST_F(NamingTest, TheManualRenameKeepsAControlsNameBesideAnArrayOfAnotherKind) {
  const std::string code = "Private Sub Form_Load()\r\n    Text1(0).Tag = 1\r\nEnd Sub";
  auto form = Form("frmMain", code);
  connect->WindowsFormQuarnNerlix(true);
  for (const char* progId : {"VB.TextBox", "VB.Label"}) {
    auto control = Add(form, progId);
    control->Properties()->Item("Index")->SetValue(vb::Variant(0));
    control->Properties()->Item("Name")->SetValue(
        vb::Variant(std::string(progId) == "VB.Label" ? "lblX" : "Text1"));
  }
  connect->WindowsFormQuarnNerlix(false);
  form->CodeModule()->CodePane()->Show();
  ManualRename("Text1", "lblX");
  EXPECT_EQ(ModuleText(form), code);
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{"Text1 is still the name of a control of frmMain; nothing was "
                                     "changed."});
}

TEST_F(NamingTest, TheManualRenameRefusesAnEmptyOrForbiddenOldName) {
  auto form = Form("frmMain", kCode);
  form->CodeModule()->CodePane()->Show();
  const struct {
    const char* typed;
    const char* warning;
    bool keys = false;  // typed key by key into the box (UTF-8)
  } cases[] = {{"", "It is required to fill in the filed: \"Old Name\""},
               {"Command1(0)", "Impossible symbols in the field: \"Old Name\"  \"(\""},
               {"Text1.Text", "Impossible symbols in the field: \"Old Name\"  \".\""},
               {"Text 1", "Impossible symbols in the field: \"Old Name\"  \"blank\""},
               {"lst\u0391\u03B2\u03B3",
                "Impossible symbols in the field: \"Old Name\"  \"a character that the code page "
                "(WINDOWS-1252) cannot hold\"",
                true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    bool stayedOpen = false;
    WhenShown<frmUpdateControlName>("frmUpdateControlName", [&](frmUpdateControlName& f) {
      f.txtOldName.SetText(c.keys ? "" : c.typed);
      if (c.keys) TypeKeys(f.txtOldName.Widget(), c.typed);
      f.btmYes.UserClick();
      stayedOpen = f.IsLoaded();
      f.btmNo.UserClick();
    });
    connect->VBAUpdateControlName();
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ(Warnings().back(), c.warning);
  }
  EXPECT_EQ(ModuleText(form), kCode);
}

TEST_F(NamingTest, TheManualRenameOpensNothingWithoutAPaneOrADesigner) {
  // No code pane at all.
  connect->VBAUpdateControlName();
  // A standard module's pane.
  auto module = AddComponent(vbide::vbext_ct_StdModule, "modMain", "Sub Main()\r\nEnd Sub");
  module->CodeModule()->CodePane()->Show();
  connect->VBAUpdateControlName();
  EXPECT_TRUE(person->EventsOfKind("ShowModal").empty());
  EXPECT_FALSE(connect->WindowsFormQuarnNerlix());
  // While a tool form is open it does nothing, and leaves the flag as it was.
  auto form = Form("frmMain", kCode);
  form->CodeModule()->CodePane()->Show();
  connect->WindowsFormQuarnNerlix(true);
  connect->VBAUpdateControlName();
  EXPECT_TRUE(person->EventsOfKind("ShowModal").empty());
  EXPECT_TRUE(connect->WindowsFormQuarnNerlix());
  connect->WindowsFormQuarnNerlix(false);
}

}  // namespace
}  // namespace zazav::test
