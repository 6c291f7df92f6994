#pragma once

// The snippet transfer's tests: component files of every kind as VB6 writes them, an IDE with an
// active project, snippet databases opened as the add-in opens them, a tool form's add-in object
// that records what the form asks of it, and a listing of a whole folder tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/addin_object.h"
#include "common/connection_mdb.h"
#include "platform/forms/forms_person.h"
#include "platform/vbide/vbide.h"
#include "snippets/sql_trees.h"
#include "test_support.h"

namespace transfertest {

// The files of one component: the main file's name and bytes, and its companion's (if any).
struct ComponentFiles {
  std::string name;       // the component's name
  std::string code;       // the ClassObj it is stored under
  std::string file;       // main file name, e.g. "Form1.frm"
  std::string text;       // its bytes
  std::string companion;  // companion file name ("" for none)
  std::string binary;     // its bytes
};

// Companion bytes holding NUL and every byte from 0x80 to 0xFF.
std::string BinaryBytes();
// A component of each kind, as VB6 writes it (CR LF line ends).
ComponentFiles Module(const std::string& name);
ComponentFiles ClassModule(const std::string& name);
ComponentFiles Form(const std::string& name, bool withFrx);
ComponentFiles MdiForm(const std::string& name);
// A form a merge left with its conflict markers in the designer block: the IDE's import refuses it.
ComponentFiles ConflictedForm(const std::string& name);
// What inserting ConflictedForm("frmConflict") from the record "Broken" tells the person.
extern const char* const kConflictRefused;
ComponentFiles UserDocument(const std::string& name, bool withDox);
ComponentFiles UserControl(const std::string& name);
ComponentFiles PropertyPage(const std::string& name);
ComponentFiles Designer(const std::string& name);
// A DHTML page designer: its head names its companion, a .dsx, though a designer's own companion
// is a .dca.
ComponentFiles DhtmlPage(const std::string& name);
// Writes the files into the folder; answers the main file's path.
std::string WriteComponent(const std::filesystem::path& dir, const ComponentFiles& c);

// Every file and folder below root with its size, one per line, sorted; links shown as links.
std::string Listing(const std::filesystem::path& root);
// The work folders that exist at this moment, below the per-user base.
std::vector<std::filesystem::path> WorkFolders();

// A snippet database file made from the built-in template with the SQL run on it.
std::string MakeSnippetDb(const std::filesystem::path& dir, const std::string& fileName,
                          const std::string& sql = "");

// The add-in object as a tool form sees it: the tool-form flag, and the Hide calls recorded;
// a Hide hides and unloads the form it is given, as the dispatcher does.
class RecordingConnect : public zazav::AddinObject {
 public:
  forms::Form* form = nullptr;
  std::vector<std::string> calls;
  bool flag = true;
  std::string sink;

  bool WindowsFormQuarnNerlix() const override { return flag; }
  void WindowsFormQuarnNerlix(bool v) override {
    flag = v;
    calls.push_back(std::string("WindowsFormQuarnNerlix=") + (v ? "True" : "False"));
  }
  const std::string& ItemAddedName() const override { return sink; }
  void ItemAddedName(const std::string&) override {}
  const std::string& ItemAddedTag() const override { return sink; }
  void ItemAddedTag(const std::string&) override {}
  const std::string& ItemAddedText() const override { return sink; }
  void ItemAddedText(const std::string&) override {}
  int32_t ReturnOkCancel() override { return 0; }
  void ReturnOkCancel(int32_t) override {}
  void ShowProjectExplorer() override {}
  void HideProjectExplorer() override {}
  void RefreshTreeExplorer(bool) override { calls.push_back("RefreshTreeExplorer"); }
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
  void HideGetFromNerlix() override { Hide("HideGetFromNerlix"); }
  void ShowStoreToNerlix() override {}
  void HideStoreToNerlix() override { Hide("HideStoreToNerlix"); }
  void ShowRemoveErrorHandlerCode() override {}
  void HideRemoveErrorHandlerCode() override {}
  void ShowSettings(const std::string&) override {}
  void ShowAbout() override {}

 private:
  void Hide(const char* what);
};

// The common ground of the transfer tests: error service (asking through a message box),
// scripted person, an IDE whose active project is saved in a folder of the test, and the open
// databases of gConnectionMDBs (released at the end).
class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a snippet database file under a connection name and adds it to gConnectionMDBs.
  void OpenDatabase(const std::string& name, const std::string& path);
  // A CSQLTrees holding a tree for every open database (the personal one too), by name.
  std::shared_ptr<zazav::CSQLTrees> Trees() const;
  // Writes the record's List row directly (Null for nullopt).
  void PutRecord(const std::string& dbPath, int32_t id, const std::string& title,
                 const std::string& text, const std::string& comp, const std::string& name,
                 const std::string& code) const;
  // Writes a component's fields into the record's List row, split as storing splits them.
  void PutComponent(const std::string& dbPath, int32_t id, const ComponentFiles& c) const;
  // Adds a component to the active project under a name.
  void AddComponent(vbide::vbext_ComponentType type, const std::string& name);
  std::vector<std::string> ComponentNames() const;
  std::vector<vb::PersonEvent> MsgBoxes() const { return person->EventsOfKind("MsgBox"); }

  std::shared_ptr<forms::ScriptedFormsPerson> person;
  std::shared_ptr<vbide::VBE> vbe;
  std::shared_ptr<vbide::VBProject> project;
  // Everything the test writes lives below root (inside the test's home): the project, the
  // databases, and the work folders.
  std::filesystem::path root;
  std::filesystem::path projectDir;
  std::filesystem::path dataDir;
  std::filesystem::path oldCwd;
  std::map<std::string, std::string> databases;  // connection name -> file
};

}  // namespace transfertest
