// The host's File/Save Project on projects as real ones hold them: a form saved under another
// name than the companion its head names keeps that companion where its head says; a companion
// that is not there is listed among the load errors when the project opens.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QStatusBar>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host_window.h"
#include "host/project_window.h"
#include "host_fixture.h"
#include "platform/forms/qt_bridge.h"
#include "platform/vbide/vbfile.h"
#include "platform/vbide/vbide.h"
#include "test_support.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test::FilesBelow;
using zazav::test::WriteFileBytes;
using HostProjectFiles = test::HostFixture;

const std::string kForm =
    "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Caption         =   \"A\"\r\n"
    "   Icon            =   \"A.frx\":0000\r\n   Begin VB.CommandButton cmdGo \r\n   End\r\nEnd\r\n"
    "Attribute VB_Name = \"frmA\"\r\nPrivate Sub cmdGo_Click()\r\nEnd Sub\r\n";

TEST_F(HostProjectFiles, SaveKeepsTheCompanionWhereTheFormsHeadNamesIt) {
  const fs::path folder = zazav::test::TestHome() / "companion";
  WriteFileBytes(folder / "P.vbp", "Type=Exe\r\nForm=A(1).frm\r\nName=\"P\"\r\n");
  WriteFileBytes(folder / "A(1).frm", kForm);
  WriteFileBytes(folder / "A.frx", std::string("\0\1\2\3\4\5\6\7", 8));
  const auto original = FilesBelow(folder);
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(folder / "P.vbp", &error)) << error;
  EXPECT_TRUE(vbe->ActiveVBProject()->LoadErrors().empty());

  TypeAtEnd(window, Component("frmA"), "\n' typed by the person");
  Click("File", "Save Project");

  auto after = FilesBelow(folder);
  EXPECT_NE(after["A(1).frm"].find("' typed by the person\r\n"), std::string::npos);
  EXPECT_NE(after["A(1).frm"].find("\"A.frx\":0000"), std::string::npos);
  after.erase("A(1).frm");
  auto untouched = original;
  untouched.erase("A(1).frm");
  EXPECT_EQ(after, untouched);  // the companion as it was, and no other file
}

TEST_F(HostProjectFiles, ACompanionThatIsNotThereIsListedAmongTheLoadErrors) {
  // The status bar shows the files as the file system names them, in a folder named outside
  // ASCII too.
  for (const std::string name : {"lost", "lost Jos\xC3\xA9"}) {
    SCOPED_TRACE(name);
    const fs::path folder = zazav::test::TestHome() / name;
    WriteFileBytes(folder / "P.vbp", "Type=Exe\r\nForm=A(1).frm\r\nName=\"P\"\r\n");
    WriteFileBytes(folder / "A(1).frm", kForm);
    vbe = vbide::VBE::Create();
    HostWindow window(vbe);
    std::string error;
    ASSERT_TRUE(window.OpenProject(folder / "P.vbp", &error)) << error;
    EXPECT_EQ(vbe->ActiveVBProject()->VBComponents()->Count(), 1);
    const QString shown = window.statusBar()->currentMessage();
    const std::string expected = "A(1).frm: File not found: '" + (folder / "A.frx").string() + "'";
    EXPECT_TRUE(shown.contains(QString::fromStdString(expected))) << shown.toStdString();
  }
}

// A file without write permission, as source control leaves one that is not checked out, is not
// written over, also by root: the save stops before it writes anything (a file the save would
// write before it keeps its inode and its time, not only its bytes), a message names the file,
// and the changes stay in the windows, unsaved. Once the file may be written, the save goes
// through.
TEST_F(HostProjectFiles, ASaveLeavesAReadOnlyFileAsItIsAndKeepsTheChanges) {
  struct Case {
    const char* readOnly;  // below the project's folder
    std::function<void(HostWindow&)> change;
  };
  auto type = [this](HostWindow& window) {
    TypeAtEnd(window, Component("mMain"), "\n' typed by the person");
  };
  const Case cases[] = {
      {"mMain.bas", type},
      {"Example.vbp", [this](HostWindow&) { Click("Project", "Add Module"); }},
      // Another file of the save than the one read-only: nothing of the save is written.
      {"Modules/mStrings.bas",
       [&](HostWindow& w) {
         type(w);
         Component("mStrings")->CodeModule()->InsertLines(1, "' and here");
       }},
  };
  person->DefaultMsgBoxAnswer(vb::vbOK);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readOnly);
    vbe = vbide::VBE::Create();
    HostWindow window(vbe);
    const fs::path vbp = test::ExampleCopy("read-only " + std::to_string(++n));
    const fs::path folder = vbp.parent_path();
    const fs::path file = folder / c.readOnly;
    std::string error;
    ASSERT_TRUE(window.OpenProject(vbp, &error)) << error;
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto mode = fs::status(file).permissions();
    const auto original = FilesBelow(folder);
    const auto identities = zazav::test::FileIdentities(folder);
    c.change(window);
    const size_t boxes = person->EventsOfKind("MsgBox").size();
    Click("File", "Save Project");

    const auto told = person->EventsOfKind("MsgBox");
    ASSERT_EQ(told.size(), boxes + 1);
    EXPECT_NE(told.back().text.find("Cannot write '" + file.string() + "': the file is read-only"),
              std::string::npos)
        << told.back().text;
    EXPECT_NE(forms::FromQt(window.statusBar()->currentMessage()), "Saved");
    EXPECT_EQ(FilesBelow(folder), original);
    // None written and put back; the read-only one not replaced through its folder.
    EXPECT_EQ(zazav::test::FileIdentities(folder), identities);
    EXPECT_EQ(fs::status(file).permissions(), mode);
    EXPECT_FALSE(vbe->ActiveVBProject()->Saved());

    // Writable again, the same save writes the changes that stayed.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    Click("File", "Save Project");
    EXPECT_EQ(forms::FromQt(window.statusBar()->currentMessage()), "Saved");
    EXPECT_TRUE(vbe->ActiveVBProject()->Saved());
    EXPECT_NE(FilesBelow(folder), original);
  }
}

// A new module goes beside the project file under its name. Where a file of that name stands
// that the project did not read or write (another project's module, the person's own), Save
// Project asks before it replaces it, as VB's Save As box does: No keeps every file as it was and
// the changes unsaved, also when the host closes; Yes replaces it, and from then on the file is
// the module's own and is saved without a question.
TEST_F(HostProjectFiles, SaveProjectAsksBeforeItReplacesAFileTheProjectDidNotReadOrWrite) {
  const std::string theirs = "Attribute VB_Name = \"Module1\"\r\n' another project's\r\n";
  const struct {
    const char* how;
    bool newProject;  // a project never saved: Save Project asks for its file first
  } cases[] = {{"Save Project", false}, {"Save Project of a new project", true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    vbe = vbide::VBE::Create();
    auto window = std::make_unique<HostWindow>(vbe);
    const fs::path vbp = test::ExampleCopy("in the way " + std::to_string(++n));
    const fs::path folder = vbp.parent_path();
    WriteFileBytes(folder / "Module1.bas", theirs);
    std::string error;
    if (c.newProject) {
      vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
      window->SyncWithModel();
    } else {
      ASSERT_TRUE(window->OpenProject(vbp, &error)) << error;
    }
    Click("Project", "Add Module");
    TypeAtEnd(*window, Component("Module1"), "' typed by the person");
    const auto original = FilesBelow(folder);
    const std::string question =
        "'" + (folder / "Module1.bas").string() + "' already exists.\r\nReplace it?";
    auto saveAnswering = [&](int answer) {
      if (c.newProject) person->AnswerFileDialog(test::Picked(folder / "New.vbp"));
      person->AnswerMsgBox(answer);
      const size_t boxes = person->EventsOfKind("MsgBox").size();
      Click("File", "Save Project");
      const auto told = person->EventsOfKind("MsgBox");
      ASSERT_EQ(told.size(), boxes + 1);
      EXPECT_EQ(told.back().text, question);
      EXPECT_EQ(told.back().buttons, vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2);
    };

    saveAnswering(vb::vbNo);
    EXPECT_EQ(FilesBelow(folder), original);
    EXPECT_FALSE(vbe->ActiveVBProject()->Saved());
    EXPECT_EQ(forms::FromQt(window->statusBar()->currentMessage()),
              "Not saved: '" + (folder / "Module1.bas").string() + "' is kept");
    // Closing the host: Save, then No to the question: the host stays, no file changes.
    person->AnswerMsgBox(vb::vbYes);
    if (c.newProject) person->AnswerFileDialog(test::Picked(folder / "New.vbp"));
    person->AnswerMsgBox(vb::vbNo);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(person->EventsOfKind("MsgBox").back().text, question);
    EXPECT_EQ(FilesBelow(folder), original);

    saveAnswering(vb::vbYes);
    EXPECT_EQ(forms::FromQt(window->statusBar()->currentMessage()), "Saved");
    EXPECT_TRUE(vbe->ActiveVBProject()->Saved());
    EXPECT_EQ(zazav::test::ReadFileBytes(folder / "Module1.bas"),
              "Attribute VB_Name = \"Module1\"\r\n' typed by the person\r\n");

    // Its own file now: saved again without a question.
    TypeAtEnd(*window, Component("Module1"), "\n' and more");
    const size_t boxes = person->EventsOfKind("MsgBox").size();
    Click("File", "Save Project");
    EXPECT_EQ(person->EventsOfKind("MsgBox").size(), boxes);
    EXPECT_TRUE(vbe->ActiveVBProject()->Saved());
    auto again = vbide::VBE::Create()->OpenProject(c.newProject ? folder / "New.vbp" : vbp);
    EXPECT_TRUE(again->LoadErrors().empty());
    EXPECT_NE(again->VBComponents()->Item("Module1")->Serialize().find("' and more"),
              std::string::npos);
  }
}

// A component typed into here whose file another program changed since it was opened (a pull of
// source control appended a line): every save of the host asks before it puts the IDE's text
// over that change. Yes writes the IDE's text, and the component is saved; No leaves the file as
// that program left it and the component unsaved with its text, saves the rest, and says so, and
// closing the host stays open. Through Save Project, Exit's "Save changes" Yes, the first save
// of a new project, a module two projects of a group share, a form whose companion alone another
// program changed, and the project file with a module added here. The question speaks of a
// change on disk, which holds also where no other program made it: the other project of the
// group saved the module they share since this one read it.
TEST_F(HostProjectFiles, ASaveAsksBeforeItWritesOverAnotherProgramsChange) {
  struct Setup {
    fs::path changed;                           // the file another program changed
    std::function<std::string()> ide;           // what the IDE holds for it
    std::function<bool()> saved;                // whether that is saved
    std::shared_ptr<vbide::VBComponent> other;  // typed into too, its file not changed
  };
  auto pull = [](const fs::path& file) {
    WriteFileBytes(file, zazav::test::ReadFileBytes(file) + "' pulled\r\n");
  };
  auto textOf = [](const std::shared_ptr<vbide::VBComponent>& c) {
    return [c] { return c->Serialize(); };
  };
  auto savedOf = [](const auto& c) { return [c] { return c->Saved(); }; };
  auto example = [&](HostWindow& window, const std::string& folder) {
    std::string error;
    const fs::path vbp = test::ExampleCopy(folder);
    EXPECT_TRUE(window.OpenProject(vbp, &error)) << error;
    TypeAtEnd(window, Component("mMain"), "\n' typed too");
    return vbp.parent_path();
  };
  auto typedModule = [&](HostWindow& window, const std::string& folder) {
    const fs::path dir = example(window, folder);
    TypeAtEnd(window, Component("mStrings"), "\n' typed by the person");
    pull(dir / "Modules" / "mStrings.bas");
    return Setup{dir / "Modules" / "mStrings.bas", textOf(Component("mStrings")),
                 savedOf(Component("mStrings")), Component("mMain")};
  };
  // A group of A and B, which share mShared and have a module each, opened.
  auto group = [&](HostWindow& window, const std::string& name) {
    const fs::path folder = zazav::test::TestHome() / name;
    WriteFileBytes(folder / "G.vbg",
                   "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\nProject=B\\B.vbp\r\n");
    for (const std::string p : {"A", "B"}) {
      WriteFileBytes(folder / p / (p + ".vbp"),
                     "Type=Exe\r\nModule=mShared; ..\\Shared\\mShared.bas\r\nModule=m" + p + "; m" +
                         p + ".bas\r\nName=\"" + p + "\"\r\n");
      WriteFileBytes(folder / p / ("m" + p + ".bas"), "Attribute VB_Name = \"m" + p + "\"\r\n");
    }
    WriteFileBytes(folder / "Shared" / "mShared.bas", "Attribute VB_Name = \"mShared\"\r\n");
    std::string error;
    EXPECT_TRUE(window.OpenProject(folder / "G.vbg", &error)) << error;
    return folder;
  };
  const struct Case {
    const char* how;
    std::function<Setup(HostWindow&, const std::string& folder)> setUp;
    bool exit = false;        // closed with Yes to "Save changes"
    bool newProject = false;  // the save asks for the project's file first
  } cases[] = {
      {"Save Project", typedModule},
      {"Exit", typedModule, true},
      {"a form whose companion alone was changed",
       [&](HostWindow& window, const std::string& folder) {
         const fs::path dir = example(window, folder);
         auto form = Component("frmMain");
         TypeAtEnd(window, form, "\n' typed by the person");
         WriteFileBytes(dir / "frmMain.frx", "a picture from the pull");
         return Setup{dir / "frmMain.frx", [form] { return form->File().Companion(); },
                      savedOf(form), Component("mMain")};
       }},
      {"the project file, a module added here",
       [&](HostWindow& window, const std::string& folder) {
         const fs::path dir = example(window, folder);
         Click("Project", "Add Module");
         pull(dir / "Example.vbp");
         auto project = vbe->ActiveVBProject();
         return Setup{dir / "Example.vbp",
                      [project, dir] { return project->SerializeProjectFile(dir); },
                      savedOf(project), Component("mMain")};
       }},
      {"the group file, a project removed here",
       [&](HostWindow& window, const std::string& name) {
         const fs::path folder = group(window, name);
         vbe->SetActiveVBProject(vbe->VBProjects()->Item("B"));
         Click("File", "Remove Project");
         WriteFileBytes(folder / "G.vbg",
                        "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\n"
                        "Project=B\\B.vbp\r\nProject=C\\C.vbp\r\n");
         auto a = vbe->VBProjects()->Item("A")->VBComponents()->Add(vbide::vbext_ct_StdModule);
         const fs::path g = folder / "G.vbg";
         const std::string ide = "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\n";
         return Setup{g, [ide] { return ide; },
                      [g, ide] { return zazav::test::ReadFileBytes(g) == ide; }, a};
       }},
      {"the first save of a new project",
       [&](HostWindow& window, const std::string& folder) {
         const fs::path module = zazav::test::TestHome() / folder / "lib" / "mLib.bas";
         WriteFileBytes(module, "Attribute VB_Name = \"mLib\"\r\n");
         vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
         vbe->ActiveVBProject()->VBComponents()->ImportFile(module);
         window.SyncWithModel();
         TypeAtEnd(window, Component("mLib"), "' typed by the person");
         pull(module);
         return Setup{module, textOf(Component("mLib")), savedOf(Component("mLib")), nullptr};
       },
       false, true},
      {"a module two projects of a group share",
       [&](HostWindow& window, const std::string& name) {
         const fs::path folder = group(window, name);
         auto b = vbe->VBProjects()->Item("B")->VBComponents();
         auto shared = vbe->VBProjects()->Item("A")->VBComponents()->Item("mShared");
         TypeAtEnd(window, b->Item("mB"), "\n' typed in B");
         TypeAtEnd(window, shared, "\n' typed in A");
         pull(folder / "Shared" / "mShared.bas");
         return Setup{folder / "Shared" / "mShared.bas", textOf(shared), savedOf(shared),
                      b->Item("mB")};
       }},
      // No other program: project A of the group saved its copy of the module since B read it.
      {"a module the other project of the group saved",
       [&](HostWindow& window, const std::string& name) {
         const fs::path folder = group(window, name);
         auto b = vbe->VBProjects()->Item("B")->VBComponents();
         TypeAtEnd(window, vbe->VBProjects()->Item("A")->VBComponents()->Item("mShared"),
                   "\n' typed in A");
         Click("File", "Save Project");
         TypeAtEnd(window, b->Item("mShared"), "\n' typed in B");
         TypeAtEnd(window, b->Item("mB"), "\n' typed in B");
         return Setup{folder / "Shared" / "mShared.bas", textOf(b->Item("mShared")),
                      savedOf(b->Item("mShared")), b->Item("mB")};
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (const int answer : {vb::vbYes, vb::vbNo}) {
      SCOPED_TRACE(std::string(c.how) + (answer == vb::vbYes ? ", Yes" : ", No"));
      vbe = vbide::VBE::Create();
      auto window = std::make_unique<HostWindow>(vbe);
      const std::string folder = "changed outside " + std::to_string(++n);
      const Setup s = c.setUp(*window, folder);
      const std::string ide = s.ide();
      const std::string outside = zazav::test::ReadFileBytes(s.changed);
      ASSERT_NE(ide, outside);
      const fs::path projectFile = zazav::test::TestHome() / folder / "New.vbp";
      if (c.newProject) person->AnswerFileDialog(test::Picked(projectFile));
      if (c.exit) person->AnswerMsgBox(vb::vbYes);
      person->AnswerMsgBox(answer);
      const size_t boxes = person->EventsOfKind("MsgBox").size();
      bool closed = false;
      if (c.exit)
        closed = window->close();
      else
        Click("File", "Save Project");

      const auto told = person->EventsOfKind("MsgBox");
      ASSERT_EQ(told.size(), boxes + (c.exit ? 2 : 1));
      EXPECT_EQ(told.back().text,
                "'" + s.changed.string() +
                    "' was changed on disk since it was opened. Replace it with the IDE's copy?");
      EXPECT_EQ(told.back().buttons, vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2);
      if (s.other) {
        EXPECT_TRUE(s.other->Saved());
        EXPECT_EQ(zazav::test::ReadFileBytes(s.other->FilePath()), s.other->Serialize());
      }
      if (answer == vb::vbYes) {
        EXPECT_EQ(zazav::test::ReadFileBytes(s.changed), ide);
        EXPECT_TRUE(s.saved());
        if (c.exit) {
          EXPECT_TRUE(closed);
        } else {
          EXPECT_EQ(forms::FromQt(window->statusBar()->currentMessage()), "Saved");
        }
      } else {
        EXPECT_EQ(zazav::test::ReadFileBytes(s.changed), outside);
        EXPECT_FALSE(s.saved());
        EXPECT_EQ(s.ide(), ide);
        if (c.exit) {
          EXPECT_FALSE(closed);
        } else {
          EXPECT_EQ(forms::FromQt(window->statusBar()->currentMessage()),
                    "Not saved over the change on disk: '" + s.changed.string() + "'");
        }
      }
      if (c.newProject) {
        EXPECT_TRUE(fs::exists(projectFile));
      }
    }
  }
}

// A form not changed here whose .frx alone another program changed (a pull brought a new icon):
// Save Project of a change elsewhere leaves that .frx as the other program left it, the form's
// file too, and asks nothing; so does the next save.
TEST_F(HostProjectFiles, SaveProjectKeepsAnotherProgramsCompanionOfAFormNotChangedHere) {
  HostWindow window(vbe);
  const fs::path vbp = test::ExampleCopy("companion pulled");
  const fs::path dir = vbp.parent_path();
  std::string error;
  ASSERT_TRUE(window.OpenProject(vbp, &error)) << error;
  const std::string form = zazav::test::ReadFileBytes(dir / "frmMain.frm");
  const std::string pulled = "a picture from the pull";
  ASSERT_NE(Component("frmMain")->File().Companion(), pulled);
  WriteFileBytes(dir / "frmMain.frx", pulled);
  const size_t boxes = person->EventsOfKind("MsgBox").size();
  for (const char* typed : {"\n' typed by the person", "\n' and again"}) {
    SCOPED_TRACE(typed);
    TypeAtEnd(window, Component("mMain"), typed);
    Click("File", "Save Project");

    EXPECT_EQ(person->EventsOfKind("MsgBox").size(), boxes);
    EXPECT_EQ(forms::FromQt(window.statusBar()->currentMessage()), "Saved");
    EXPECT_TRUE(vbe->ActiveVBProject()->Saved());
    EXPECT_NE(zazav::test::ReadFileBytes(dir / "mMain.bas").find(typed + 1), std::string::npos);
    EXPECT_EQ(zazav::test::ReadFileBytes(dir / "frmMain.frx"), pulled);
    EXPECT_EQ(zazav::test::ReadFileBytes(dir / "frmMain.frm"), form);
  }
}

// A project whose lines name a module, a class and a form whose files are missing (the project
// keeps those lines), and a module saved as Module2.bas under another name: Add Module, Add Class
// Module and Add Form give the next names free of every line, Save Project lists each component
// once, and the project opens again with every component.
TEST_F(HostProjectFiles, ComponentsAddedTakeNoNameOrFileOfTheProjectsLines) {
  const fs::path folder = zazav::test::TestHome() / "lines of missing files";
  const std::string head =
      "Type=Exe\r\nModule=Module1; Gone.bas\r\nModule=mMain; Module2.bas\r\n"
      "Class=class1; Gone.cls\r\nForm=FORM1.FRM\r\n";
  WriteFileBytes(folder / "P.vbp", head + "Name=\"P\"\r\n");
  WriteFileBytes(folder / "Module2.bas", "Attribute VB_Name = \"mMain\"\r\n");
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(folder / "P.vbp", &error)) << error;
  const std::vector<std::string> missing = vbe->ActiveVBProject()->LoadErrors();
  ASSERT_EQ(missing.size(), 3u);
  for (const char* command : {"Add Module", "Add Class Module", "Add Form"})
    Click("Project", command);
  Click("File", "Save Project");
  EXPECT_EQ(forms::FromQt(window.statusBar()->currentMessage()), "Saved");

  EXPECT_EQ(zazav::test::ReadFileBytes(folder / "P.vbp"),
            head +
                "Module=Module3; Module3.bas\r\nClass=Class2; Class2.cls\r\nForm=Form2.frm\r\n"
                "Name=\"P\"\r\n");
  for (const char* file : {"Module3.bas", "Class2.cls", "Form2.frm"})
    EXPECT_TRUE(fs::exists(folder / file)) << file;
  vbe = vbide::VBE::Create();
  HostWindow again(vbe);
  ASSERT_TRUE(again.OpenProject(folder / "P.vbp", &error)) << error;
  EXPECT_EQ(vbe->ActiveVBProject()->LoadErrors(), missing);
  std::vector<std::string> names;
  for (const auto& c : *vbe->ActiveVBProject()->VBComponents())
    names.push_back(c->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"mMain", "Module3", "Class2", "Form2"}));
}

// Project/Add File of a module whose name a line of the project gives: refused, the project as
// it was. When only a line whose file is missing gives it, which no window shows, the message
// names that line and the file; a module of the project that bears the name keeps the IDE's
// words.
TEST_F(HostProjectFiles, AddFileNamesTheLineOfAMissingFileThatGivesTheName) {
  const fs::path folder = zazav::test::TestHome() / "add a module named as a line";
  WriteFileBytes(folder / "P.vbp",
                 "Type=Exe\r\nModule=Module1; Gone.bas\r\nModule=mMain; mMain.bas\r\n"
                 "Name=\"P\"\r\n");
  WriteFileBytes(folder / "mMain.bas", "Attribute VB_Name = \"mMain\"\r\n");
  const fs::path in = zazav::test::TestHome() / "to add";
  const std::string line =
      "Name conflicts with a line of the project whose file is missing: Module=Module1; Gone.bas "
      "(File not found: '" +
      (folder / "Gone.bas").string() + "')";
  const struct {
    const char* name;  // of the module added, in the file In<name>.bas
    std::string says;
  } cases[] = {
      {"Module1", line},
      {"MODULE1", line},
      {"MMAIN", "Name conflicts with existing module, project, or object library: MMAIN"},
  };
  person->DefaultMsgBoxAnswer(vb::vbOK);
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(folder / "P.vbp", &error)) << error;
  const auto original = FilesBelow(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = in / (std::string("In") + c.name + ".bas");
    WriteFileBytes(file, std::string("Attribute VB_Name = \"") + c.name + "\"\r\n");
    const size_t boxes = person->EventsOfKind("MsgBox").size();
    person->AnswerFileDialog(test::Picked(file));
    Click("Project", "Add File...");

    const auto told = person->EventsOfKind("MsgBox");
    ASSERT_EQ(told.size(), boxes + 1);
    const std::string refusal = "Cannot add " + file.string() + ":\r\n" + c.says;
    EXPECT_EQ(told.back().title, "Add File");
    EXPECT_EQ(told.back().text, refusal);
    EXPECT_EQ(forms::FromQt(window.statusBar()->currentMessage()), refusal);
    EXPECT_EQ(vbe->ActiveVBProject()->VBComponents()->Count(), 1);
    EXPECT_TRUE(vbe->ActiveVBProject()->Saved());
  }
  Click("File", "Save Project");
  EXPECT_EQ(FilesBelow(folder), original);
}

// Two projects of a group share a module: typed into in the one project's code window, while the
// other changes a module of its own, Save Project keeps both changes. The other project's copy of
// the shared module, as it was read, is not written over the change.
TEST_F(HostProjectFiles, SaveProjectKeepsTheChangeOfAModuleTwoProjectsShare) {
  const fs::path folder = zazav::test::TestHome() / "shared";
  const std::string shared = "Attribute VB_Name = \"mShared\"\r\nSub A()\r\nEnd Sub\r\n";
  WriteFileBytes(folder / "G.vbg",
                 "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\nProject=B\\B.vbp\r\n");
  WriteFileBytes(folder / "A" / "A.vbp",
                 "Type=Exe\r\nModule=mShared; ..\\Shared\\mShared.bas\r\nName=\"A\"\r\n");
  WriteFileBytes(folder / "B" / "B.vbp",
                 "Type=Exe\r\nModule=mShared; ..\\Shared\\mShared.bas\r\nModule=mOwn; mOwn.bas\r\n"
                 "Name=\"B\"\r\n");
  WriteFileBytes(folder / "Shared" / "mShared.bas", shared);
  WriteFileBytes(folder / "B" / "mOwn.bas", "Attribute VB_Name = \"mOwn\"\r\n");
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(folder / "G.vbg", &error)) << error;
  TypeAtEnd(window, vbe->VBProjects()->Item("A")->VBComponents()->Item("mShared"),
            "\n' typed in A");
  vbe->VBProjects()->Item("B")->VBComponents()->Item("mOwn")->CodeModule()->InsertLines(1,
                                                                                        "' in B");
  Click("File", "Save Project");

  const auto after = FilesBelow(folder);
  EXPECT_EQ(after.at("Shared/mShared.bas"), shared + "' typed in A\r\n");
  EXPECT_EQ(after.at("B/mOwn.bas"), "Attribute VB_Name = \"mOwn\"\r\n' in B\r\n");
  EXPECT_TRUE(vbe->VBProjects()->Item("A")->Saved());
  EXPECT_TRUE(vbe->VBProjects()->Item("B")->Saved());
}

// File/Add Project of what holds no project (a group, a module, an empty file, a settings file
// of Key=Value lines none of which names a project type) is refused with
// why, naming the file, and adds nothing: a Save Project that follows, or a Save Project As of a
// new project over the group, leaves every such file byte for byte. Open Project still opens a
// group whole, and Add Project of a project adds it.
TEST_F(HostProjectFiles, AddProjectRefusesAGroupAndWhatHoldsNoProject) {
  const fs::path folder = zazav::test::TestHome() / "refused";
  const fs::path group = folder / "G.vbg";
  WriteFileBytes(group, "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\nProject=B\\B.vbp\r\n");
  for (const std::string p : {"A", "B"})
    WriteFileBytes(folder / p / (p + ".vbp"), "Type=Exe\r\nName=\"" + p + "\"\r\n");
  WriteFileBytes(folder / "Module1.bas", "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
  WriteFileBytes(folder / "Empty.vbp", "");
  WriteFileBytes(folder / "settings.ini", "Color=red\r\nSize=3\r\n");
  const auto original = FilesBelow(folder);
  const struct {
    const char* file;
    std::string says;  // after the file's path
  } cases[] = {
      {"G.vbg",
       "(1): this is a group of projects, not a project\r\n\r\n"
       "A group of projects opens with File > Open Project."},
      {"Module1.bas",
       "(1): 'Attribute VB_Name = \"Module1\"' is no 'Key=Value' line: this is no project file"},
      {"Empty.vbp", "(1): the project file is empty: it holds no project"},
      {"settings.ini",
       "(1): no 'Type=' line names a project type (Exe, OleExe, OleDll or Control): this is no "
       "project file"},
  };
  person->DefaultMsgBoxAnswer(vb::vbOK);
  HostWindow window(vbe);
  std::string error;
  ASSERT_TRUE(window.OpenProject(test::ExampleCopy(), &error)) << error;
  auto said = [&] {
    const auto boxes = person->EventsOfKind("MsgBox");
    return boxes.empty() ? std::string() : boxes.back().title + ": " + boxes.back().text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = (folder / c.file).string();
    person->AnswerFileDialog(test::Picked(folder / c.file));
    Click("File", "Add Project...");
    const std::string refusal = "Cannot add " + file + " as a project:\r\n" + file + c.says;
    EXPECT_EQ(said(), "Add Project: " + refusal);
    EXPECT_EQ(forms::FromQt(window.statusBar()->currentMessage()), refusal);
    EXPECT_EQ(vbe->VBProjects()->Count(), 1);
    EXPECT_EQ(window.ProjectTree()->topLevelItemCount(), 1);
    // Every open project changed and saved: the file refused keeps its bytes.
    for (const auto& p : *vbe->VBProjects())
      p->VBComponents()->Add(vbide::vbext_ct_StdModule);
    Click("File", "Save Project");
    EXPECT_EQ(FilesBelow(folder), original);
  }

  // A new project saved as the group: refused, and asked for a name again at the next save.
  vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
  person->AnswerFileDialog(test::Picked(group));
  Click("File", "Save Project");
  EXPECT_EQ(said(),
            "Save Project: The project could not be saved:\r\nCannot save the project over " +
                group.string() + "(1): this is a group of projects, not a project");
  EXPECT_EQ(FilesBelow(folder), original);
  person->AnswerFileDialog(test::Picked(folder / "New.vbp"));
  Click("File", "Save Project");
  EXPECT_TRUE(fs::exists(folder / "New.vbp"));
  EXPECT_EQ(zazav::test::ReadFileBytes(group), original.at("G.vbg"));

  // Open Project opens the group whole; Add Project of a project adds it beside.
  person->AnswerFileDialog(test::Picked(group));
  Click("File", "Open Project...");
  ASSERT_EQ(vbe->VBProjects()->Count(), 2);
  EXPECT_EQ(vbe->VBProjects()->Item(1)->Name(), "A");
  EXPECT_EQ(vbe->VBProjects()->Item(2)->Name(), "B");
  person->AnswerFileDialog(test::Picked(test::ExampleCopy("added")));
  Click("File", "Add Project...");
  EXPECT_EQ(vbe->VBProjects()->Count(), 3);
  EXPECT_EQ(window.ProjectTree()->topLevelItemCount(), 3);
}

// File/Open Project of what opens no project (a settings file, a module, an empty file, a group
// of no project or one whose lines name only such files) is refused with why before anything
// closes: the open project, or the open group, stays as it was, its change typed here unsaved and
// its code window open, and no "Save changes" is asked. The person would say No to it, which
// would close the projects.
TEST_F(HostProjectFiles, OpenProjectOfWhatOpensNoProjectLeavesTheChangedProjectsOpen) {
  const fs::path folder = zazav::test::TestHome() / "opens none";
  WriteFileBytes(folder / "settings.ini", "Color=red\r\nSize=3\r\n");
  WriteFileBytes(folder / "Module1.bas", "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
  WriteFileBytes(folder / "Empty.vbp", "");
  WriteFileBytes(folder / "Empty.vbg", "");
  WriteFileBytes(folder / "Bad.vbg",
                 "VBGROUP 5.0\r\nStartupProject=settings.ini\r\nProject=Module1.bas\r\n");
  const auto at = [&](const char* file) { return (folder / file).string(); };
  const std::string noType =
      "(1): no 'Type=' line names a project type (Exe, OleExe, OleDll or Control): this is no "
      "project file";
  const std::string module =
      "(1): 'Attribute VB_Name = \"Module1\"' is no 'Key=Value' line: this is no project file";
  const struct {
    const char* file;
    std::string why;  // one line a reason
  } refused[] = {
      {"settings.ini", at("settings.ini") + noType + "\n"},
      {"Module1.bas", at("Module1.bas") + module + "\n"},
      {"Empty.vbp", at("Empty.vbp") + "(1): the project file is empty: it holds no project\n"},
      {"Empty.vbg", at("Empty.vbg") + "(1): the group file is empty: it names no project\n"},
      {"Bad.vbg", at("Bad.vbg") + "(2): " + at("settings.ini") + noType + "\n" + at("Bad.vbg") +
                      "(3): " + at("Module1.bas") + module + "\n"},
  };
  // What is open and changed: a project, or a group of two.
  const struct {
    const char* what;
    std::function<fs::path(HostWindow&, const std::string& name)> open;  // the file opened
  } opened[] = {
      {"a project",
       [&](HostWindow& window, const std::string& name) {
         const fs::path vbp = test::ExampleCopy(name);
         std::string error;
         EXPECT_TRUE(window.OpenProject(vbp, &error)) << error;
         return vbp;
       }},
      {"a group",
       [&](HostWindow& window, const std::string& name) {
         const fs::path g = zazav::test::TestHome() / name / "G.vbg";
         WriteFileBytes(g, "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\nProject=B\\B.vbp\r\n");
         for (const std::string p : {"A", "B"}) {
           WriteFileBytes(g.parent_path() / p / (p + ".vbp"),
                          "Type=Exe\r\nModule=mMain; mMain.bas\r\nName=\"" + p + "\"\r\n");
           WriteFileBytes(g.parent_path() / p / "mMain.bas", "Attribute VB_Name = \"mMain\"\r\n");
         }
         std::string error;
         EXPECT_TRUE(window.OpenProject(g, &error)) << error;
         return g;
       }},
  };
  person->DefaultMsgBoxAnswer(vb::vbNo);
  int n = 0;
  for (const auto& o : opened) {
    for (const auto& r : refused) {
      SCOPED_TRACE(std::string(o.what) + ", then " + r.file);
      vbe = vbide::VBE::Create();
      HostWindow window(vbe);
      const fs::path file = o.open(window, "opened " + std::to_string(++n));
      const fs::path group = vbe->GroupFileName();
      const std::vector<std::shared_ptr<vbide::VBProject>> projects(vbe->VBProjects()->begin(),
                                                                    vbe->VBProjects()->end());
      auto main = Component("mMain");
      TypeAtEnd(window, main, "\n' typed by the person");
      const std::string text = main->Serialize();
      const auto files = FilesBelow(file.parent_path());
      const auto onDisk = FilesBelow(folder);
      const size_t boxes = person->EventsOfKind("MsgBox").size();

      person->AnswerFileDialog(test::Picked(folder / r.file));
      Click("File", "Open Project...");

      const auto told = person->EventsOfKind("MsgBox");
      ASSERT_EQ(told.size(), boxes + 1);  // the refusal alone
      const std::string refusal = "No project could be opened from " + at(r.file) + ":\r\n" + r.why;
      EXPECT_EQ(told.back().title, "Open Project");
      EXPECT_EQ(told.back().text, refusal);
      EXPECT_EQ(forms::FromQt(window.statusBar()->currentMessage()), refusal);
      EXPECT_EQ(std::vector<std::shared_ptr<vbide::VBProject>>(vbe->VBProjects()->begin(),
                                                               vbe->VBProjects()->end()),
                projects);
      EXPECT_EQ(vbe->GroupFileName(), group);
      EXPECT_EQ(window.ProjectTree()->topLevelItemCount(), static_cast<int>(projects.size()));
      EXPECT_FALSE(main->Saved());
      EXPECT_FALSE(vbe->ActiveVBProject()->Saved());
      EXPECT_EQ(main->Serialize(), text);
      EXPECT_TRUE(window.CodeWindowOf(main->CodeModule()->CodePane()->Window()));
      EXPECT_EQ(FilesBelow(file.parent_path()), files);
      EXPECT_EQ(FilesBelow(folder), onDisk);
    }
  }
}

// File/Open Project of a group whose first project lines name a project file that is not there,
// or one that holds no project, and a later line a project: the group opens by that project, as
// the IDE opens what it can of a group. It is not refused: the project open before closes, the
// later project is the active one and the only one in the project window, and the status bar
// names each line that failed.
TEST_F(HostProjectFiles, OpenProjectOpensAGroupByALaterProjectWhenTheFirstIsMissing) {
  const fs::path folder = zazav::test::TestHome() / "first missing";
  WriteFileBytes(folder / "B" / "B.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nName=\"B\"\r\n");
  WriteFileBytes(folder / "B" / "mMain.bas", "Attribute VB_Name = \"mMain\"\r\n");
  WriteFileBytes(folder / "settings.ini", "Color=red\r\n");
  const struct {
    const char* what;
    const char* lines;             // after VBGROUP 5.0
    std::vector<int> failedLines;  // the lines that open no project
  } cases[] = {
      {"the start-up project missing",
       "StartupProject=Gone\\Gone.vbp\r\nProject=B\\B.vbp\r\n",
       {2}},
      {"a project missing before the start-up one",
       "Project=Gone.vbp\r\nStartupProject=B\\B.vbp\r\n",
       {2}},
      {"a missing one and one of no project first",
       "StartupProject=Gone.vbp\r\nProject=settings.ini\r\nProject=B\\B.vbp\r\n",
       {2, 3}},
  };
  person->DefaultMsgBoxAnswer(vb::vbNo);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path group = folder / ("G" + std::to_string(++n) + ".vbg");
    WriteFileBytes(group, std::string("VBGROUP 5.0\r\n") + c.lines);
    vbe = vbide::VBE::Create();
    HostWindow window(vbe);
    std::string error;
    ASSERT_TRUE(window.OpenProject(test::ExampleCopy("before " + std::to_string(n)), &error))
        << error;
    const size_t boxes = person->EventsOfKind("MsgBox").size();

    person->AnswerFileDialog(test::Picked(group));
    Click("File", "Open Project...");

    EXPECT_EQ(person->EventsOfKind("MsgBox").size(), boxes);  // neither refused nor asked
    ASSERT_EQ(vbe->VBProjects()->Count(), 1);
    EXPECT_EQ(vbe->VBProjects()->Item(1)->Name(), "B");
    ASSERT_TRUE(vbe->ActiveVBProject());
    EXPECT_EQ(vbe->ActiveVBProject()->Name(), "B");
    EXPECT_EQ(vbe->GroupFileName(), group);
    EXPECT_EQ(window.ProjectTree()->topLevelItemCount(), 1);
    const std::string shown = forms::FromQt(window.statusBar()->currentMessage());
    EXPECT_EQ(vbe->LoadErrors().size(), c.failedLines.size()) << shown;
    for (const int line : c.failedLines)
      EXPECT_NE(shown.find(group.string() + "(" + std::to_string(line) + "): "), std::string::npos)
          << shown;
  }
}

}  // namespace
}  // namespace host
