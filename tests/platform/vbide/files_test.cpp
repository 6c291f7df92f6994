// VB6 project and component files: byte-identical round trips, Windows-style references,
// hidden attribute lines, designer blocks with their controls, companions, malformed files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/vb/ansi.h"
#include "platform/vb/path.h"
#include "platform/vbide/vbfile.h"
#include "test_support.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

namespace fs = std::filesystem;
using test::ErrorNumberOf;
using zazav::test::ReadFileBytes;
using zazav::test::TempDir;
using zazav::test::WriteFileBytes;
using namespace std::string_literals;

// Every file below a folder with its bytes (a link as where it leads), by relative path.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string rel = e.path().lexically_relative(folder).string();
    if (e.is_symlink())
      out[rel] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      out[rel] = ReadFileBytes(e.path());
  }
  return out;
}

// Opens the project or group, writes every file into another folder and compares the trees:
// through each project's copy of its tree and through the copy of the open projects, into a
// fresh folder and into one that holds other bytes under the name of every file (an earlier
// copy, a stale companion), which the copy writes over as well.
void ExpectRoundTrip(const fs::path& sourceRoot, const fs::path& projectFile) {
  auto vbe = VBE::Create();
  vbe->OpenProject(projectFile);
  for (const auto& p : *vbe->VBProjects())
    EXPECT_TRUE(p->LoadErrors().empty()) << p->Name();
  const struct {
    const char* how;
    std::function<void(const fs::path&)> write;
  } writers[] = {
      {"each project's tree",
       [&](const fs::path& out) {
         for (const auto& p : *vbe->VBProjects())
           p->WriteTree(sourceRoot, out);
         if (!vbe->GroupFileName().empty())
           vbe->SaveGroup(out / vbe->GroupFileName().lexically_relative(sourceRoot));
       }},
      {"the open projects", [&](const fs::path& out) { WriteProjectFiles(*vbe, out); }},
  };
  for (const auto& w : writers)
    for (const bool stale : {false, true}) {
      SCOPED_TRACE(std::string(w.how) + (stale ? ", over other bytes" : ""));
      TempDir out;
      if (stale)
        for (const auto& e : fs::recursive_directory_iterator(sourceRoot))
          if (e.is_regular_file())
            WriteFileBytes(out.path() / e.path().lexically_relative(sourceRoot), "x");
      w.write(out.path());
      EXPECT_EQ(test::TreeDifferences(sourceRoot, out.path()), std::vector<std::string>{});
    }
}

TEST(VbideFiles, TheExampleProjectRoundTripsByteForByte) {
  ExpectRoundTrip(test::Examples(), test::Examples() / "Example.vbp");
}

TEST(VbideFiles, TheFixtureGroupRoundTripsByteForByte) {
  // Forms with nested controls and control arrays, an MDI form, an ActiveX control with nested
  // property blocks, a user control and a property page with companions, a resource file, a
  // class outside the project folder, a module with bare line feeds and no final break.
  const fs::path root = test::Fixtures() / "group";
  ExpectRoundTrip(root, root / "Both.vbg");
}

TEST(VbideFiles, SavingAnUnchangedProjectInPlaceChangesNoByte) {
  TempDir dir;
  test::CopyTree(test::Examples(), dir.path());
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(dir.path() / "Example.vbp");
  EXPECT_TRUE(p->Saved());
  p->Save();
  EXPECT_EQ(test::TreeDifferences(test::Examples(), dir.path()), std::vector<std::string>{});
}

// Only what changed is written: an untouched file keeps its bytes and its time.
TEST(VbideFiles, SavingWritesOnlyTheFilesThatChanged) {
  TempDir dir;
  test::CopyTree(test::Examples(), dir.path());
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file()) fs::last_write_time(e.path(), old);
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(dir.path() / "Example.vbp");
  auto main = p->VBComponents()->Item("mMain");
  main->CodeModule()->InsertLines(1, "' edited");
  EXPECT_FALSE(main->Saved());
  EXPECT_FALSE(p->Saved());
  p->Save();
  EXPECT_TRUE(p->Saved());
  std::vector<std::string> written;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file() && fs::last_write_time(e.path()) != old)
      written.push_back(e.path().lexically_relative(dir.path()).generic_string());
  EXPECT_EQ(written, std::vector<std::string>{"mMain.bas"});
  EXPECT_EQ(test::TreeDifferences(test::Examples(), dir.path()),
            std::vector<std::string>{"mMain.bas (differs)"});
  // A file another program changed since it was read, and left unchanged here, keeps its change.
  const std::string pulled = "Attribute VB_Name = \"CItem\"\r\n' pulled\r\n";
  WriteFileBytes(dir.path() / "CItem.cls", pulled);
  main->CodeModule()->InsertLines(1, "' again");
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "CItem.cls"), pulled);
  // A new component is written, and the project file with it.
  auto added = p->VBComponents()->Add(vbext_ct_StdModule);
  p->Save();
  EXPECT_TRUE(fs::exists(dir.path() / (added->Name() + ".bas")));
  EXPECT_NE(ReadFileBytes(dir.path() / "Example.vbp").find("Module=" + added->Name()),
            std::string::npos);
}

// A file whose lines end in LF alone: unchanged, it goes back as it came; changed (code or
// header), every line break is written as CR LF, as VB saves a file, and stays so after the save.
TEST(VbideFiles, AChangedFileIsWrittenWithCrLfThroughout) {
  const std::string lf =
      "Attribute VB_Name = \"mLf\"\nOption Explicit\n\nSub A()\n    x = 1\nEnd Sub\n\nSub B()\n"
      "End Sub";
  auto lone = [](const std::string& text) {
    size_t n = 0;
    for (size_t k = 0; k < text.size(); ++k)
      n += text[k] == '\n' && (k == 0 || text[k - 1] != '\r');
    return n;
  };
  struct Case {
    const char* what;
    std::function<void(ComponentFile&)> edit;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](ComponentFile&) {}, lf},
      {"a procedure rewritten",
       [](ComponentFile& f) {
         f.Code().Insert(3, "Sub A()\r\n    x = 2\r\nEnd Sub");
         f.Code().Delete(6, 3);
       },
       "Attribute VB_Name = \"mLf\"\r\nOption Explicit\r\n\r\nSub A()\r\n    x = 2\r\nEnd Sub\r\n"
       "\r\nSub B()\r\nEnd Sub"},
      {"the header alone", [](ComponentFile& f) { f.SetName("mCrLf"); },
       "Attribute VB_Name = \"mCrLf\"\r\nOption Explicit\r\n\r\nSub A()\r\n    x = 1\r\nEnd Sub\r\n"
       "\r\nSub B()\r\nEnd Sub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = ComponentFile::Parse(lf, vbext_ct_StdModule);
    c.edit(*f);
    EXPECT_EQ(f->Serialize(), c.expected);
    // Saved, the file keeps what it was written with.
    f->MarkSaved();
    EXPECT_EQ(f->Serialize(), c.expected);
    if (c.expected != lf) {
      EXPECT_EQ(lone(f->Serialize()), 0u);
    }
  }
}

TEST(VbideFiles, AGroupWithOtherProjectsListsThemWhenSaved) {
  TempDir dir;
  test::CopyTree(test::Fixtures() / "group", dir.path());
  auto vbe = VBE::Create();
  vbe->OpenProject(dir.path() / "Both.vbg");
  ASSERT_EQ(vbe->VBProjects()->Count(), 2);
  auto lib = vbe->VBProjects()->Item(2);
  vbe->VBProjects()->Remove(lib);
  vbe->SaveGroup(vbe->GroupFileName());
  EXPECT_EQ(ReadFileBytes(dir.path() / "Both.vbg"),
            "VBGROUP 5.0\r\nStartupProject=App\\App.vbp\r\n");
  vbe->VBProjects()->AddFromFile(dir.path() / "Lib" / "Lib.vbp");
  vbe->SaveGroup(vbe->GroupFileName());
  EXPECT_EQ(ReadFileBytes(dir.path() / "Both.vbg"),
            "VBGROUP 5.0\r\nStartupProject=App\\App.vbp\r\nProject=Lib\\Lib.vbp\r\n");
  // Closing every project forgets the group.
  vbe->CloseProjects();
  EXPECT_EQ(vbe->VBProjects()->Count(), 0);
  EXPECT_TRUE(vbe->GroupFileName().empty());
  EXPECT_FALSE(vbe->ActiveVBProject());
}

// The group file as another program changed it since it was opened (a pull added a project's
// line): saving the group as it was opened leaves it so; a group changed here (a project removed)
// goes over that change only when told, else error 75, nothing written. Written elsewhere (a
// copy), it goes over what is there.
TEST(VbideFiles, AGroupFileAnotherProgramChangedIsWrittenOverOnlyWhenTold) {
  TempDir dir;
  test::CopyTree(test::Fixtures() / "group", dir.path());
  const fs::path g = dir.path() / "Both.vbg";
  auto vbe = VBE::Create();
  vbe->OpenProject(g);
  const std::string pulled = ReadFileBytes(g) + "Project=Other\\Other.vbp\r\n";
  WriteFileBytes(g, pulled);
  EXPECT_FALSE(vbe->GroupFileChangedOutside(g));
  vbe->SaveGroup(g);
  EXPECT_EQ(ReadFileBytes(g), pulled);

  vbe->VBProjects()->Remove(vbe->VBProjects()->Item(2));
  EXPECT_TRUE(vbe->GroupFileChangedOutside(g));
  EXPECT_EQ(ErrorNumberOf([&] { vbe->SaveGroup(g); }), 75);
  EXPECT_EQ(ReadFileBytes(g), pulled);
  vbe->SaveGroup(g, true);
  const std::string written = "VBGROUP 5.0\r\nStartupProject=App\\App.vbp\r\n";
  EXPECT_EQ(ReadFileBytes(g), written);
  // What it wrote is what the next save compares with.
  EXPECT_FALSE(vbe->GroupFileChangedOutside(g));
  vbe->SaveGroup(g);
  EXPECT_EQ(ReadFileBytes(g), written);

  WriteFileBytes(dir.path() / "copy" / "Both.vbg", "an earlier copy");
  EXPECT_FALSE(vbe->GroupFileChangedOutside(dir.path() / "copy" / "Both.vbg"));
  vbe->SaveGroup(dir.path() / "copy" / "Both.vbg");
  EXPECT_EQ(ReadFileBytes(dir.path() / "copy" / "Both.vbg"),
            "VBGROUP 5.0\r\nStartupProject=..\\App\\App.vbp\r\n");
}

// A module two projects of a group share, changed in one of them: a save that holds both (the
// copy of the open projects) writes it once, as changed, whichever project the group lists first
// and whichever of them changed it; so do the projects saved in place one after the other. Changed
// alike in both, it is written once; changed otherwise in each, a save of both is refused with
// nothing written.
TEST(VbideFiles, AModuleTwoProjectsOfAGroupShareIsWrittenOnceAsChanged) {
  const std::string module = "Attribute VB_Name = \"mShared\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n";
  const std::string startA = "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\nProject=B\\B.vbp\r\n";
  const std::string startB = "VBGROUP 5.0\r\nProject=A\\A.vbp\r\nStartupProject=B\\B.vbp\r\n";
  const struct Case {
    const char* name;
    std::string group;
    std::vector<std::pair<std::string, std::string>> edits;  // project, the line it inserts
    std::string written;                                     // none: the save is refused
  } cases[] = {
      {"changed in the first project",
       startA,
       {{"A", "' by A"}},
       "Attribute VB_Name = \"mShared\"\r\n' by A\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n"},
      {"changed in the second project",
       startA,
       {{"B", "' by B"}},
       "Attribute VB_Name = \"mShared\"\r\n' by B\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n"},
      {"changed in the start-up project, listed second",
       startB,
       {{"B", "' by B"}},
       "Attribute VB_Name = \"mShared\"\r\n' by B\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n"},
      {"changed alike in both",
       startA,
       {{"A", "' both"}, {"B", "' both"}},
       "Attribute VB_Name = \"mShared\"\r\n' both\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n"},
      {"changed otherwise in each", startA, {{"A", "' by A"}, {"B", "' by B"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path src = dir.path() / "src", out = dir.path() / "out";
    WriteFileBytes(src / "G.vbg", c.group);
    for (const std::string p : {"A", "B"})
      WriteFileBytes(src / p / (p + ".vbp"),
                     "Type=Exe\r\nModule=mShared; ..\\Shared\\mShared.bas\r\n"
                     "Name=\"" +
                         p + "\"\r\n");
    WriteFileBytes(src / "Shared" / "mShared.bas", module);
    auto vbe = VBE::Create();
    vbe->OpenProject(src / "G.vbg");
    ASSERT_EQ(vbe->VBProjects()->Count(), 2);
    for (const auto& [project, line] : c.edits)
      vbe->VBProjects()->Item(project)->VBComponents()->Item("mShared")->CodeModule()->InsertLines(
          1, line);
    // The copy goes into a folder that holds an earlier copy of every file, each with other
    // bytes: the file as read is written over it too.
    for (const auto& e : fs::recursive_directory_iterator(src))
      if (e.is_regular_file()) WriteFileBytes(out / e.path().lexically_relative(src), "earlier");
    const auto earlier = FilesOf(out);
    if (c.written.empty()) {
      EXPECT_EQ(ErrorNumberOf([&] { WriteProjectFiles(*vbe, out); }), 75);
      EXPECT_EQ(FilesOf(out), earlier);
      continue;
    }
    WriteProjectFiles(*vbe, out);
    EXPECT_EQ(ReadFileBytes(out / "Shared" / "mShared.bas"), c.written);
    EXPECT_EQ(test::TreeDifferences(src, out),
              std::vector<std::string>{"Shared/mShared.bas (differs)"});  // the rest as read
    // Each project saved in place in turn: the one that left it as read writes nothing over it.
    for (const auto& p : *vbe->VBProjects())
      p->Save();
    EXPECT_EQ(ReadFileBytes(src / "Shared" / "mShared.bas"), c.written);
  }
}

// A project that names its files by climbing out of its folder and back in ("..\P\Form1.frm" in
// P, "..\..\A\t\Form1.frm" in A\t, a form's "..\P\Form1.frx":0000, a group's "..\G\P\P.vbp"):
// the copy of the open projects is laid out from the folder those references pass through, so
// that each, kept byte for byte, finds the copy of its file, and the copy opens whole.
TEST(VbideFiles, ACopyKeepsReferencesThatClimbOutOfTheirFolderAndBackIn) {
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Icon            =   \"..\\P\\Form1.frx\":0000\r\n"
      "   Begin VB.CommandButton Command1 \r\n   End\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n";
  const std::string plainForm =
      "VERSION 5.00\r\nBegin VB.Form Form1 \r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n";
  const std::string module = "Attribute VB_Name = \"mOne\"\r\nSub A()\r\nEnd Sub\r\n";
  struct Shape {
    const char* name;
    std::map<std::string, std::string> files;  // below the source folder
    const char* opened;
    const char* layoutRoot;  // below the source folder: what the copy's tree starts from
  };
  const Shape shapes[] = {
      {"climbing into its own folder",
       {{"P/P.vbp",
         "Type=Exe\r\nForm=..\\P\\Form1.frm\r\nModule=mOne; ..\\P\\m.bas\r\n"
         "Name=\"P\"\r\n"},
        {"P/Form1.frm", form},
        {"P/Form1.frx", std::string("\x01\x00\xFF", 3)},
        {"P/m.bas", module}},
       "P/P.vbp",
       ""},
      {"climbing two folders",
       {{"A/t/P.vbp", "Type=Exe\r\nForm=..\\..\\A\\t\\Form1.frm\r\nName=\"P\"\r\n"},
        {"A/t/Form1.frm", plainForm}},
       "A/t/P.vbp",
       ""},
      {"a companion named through the folder above",
       {{"x/P/P.vbp", "Type=Exe\r\nForm=Form1.frm\r\nName=\"P\"\r\n"},
        {"x/P/Form1.frm", form},
        {"x/P/Form1.frx", "frx"}},
       "x/P/P.vbp",
       "x"},
      {"a group naming its project so",
       {{"G/All.vbg", "VBGROUP 5.0\r\nStartupProject=..\\G\\P\\P.vbp\r\n"},
        {"G/P/P.vbp", "Type=Exe\r\nForm=Form1.frm\r\nName=\"P\"\r\n"},
        {"G/P/Form1.frm", plainForm}},
       "G/All.vbg",
       ""},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    TempDir dir;
    const fs::path src = dir.path() / "src", out = dir.path() / "out";
    for (const auto& [name, bytes] : shape.files)
      WriteFileBytes(src / name, bytes);
    auto vbe = VBE::Create();
    vbe->OpenProject(src / shape.opened);
    ASSERT_TRUE(vbe->ActiveVBProject());
    // What the source opens to: each component's name with its number of files.
    auto opened = [](const VBE& ide) {
      std::map<std::string, int16_t> found;
      for (const auto& c : *ide.ActiveVBProject()->VBComponents())
        found[c->Name()] = c->FileCount();
      return found;
    };
    const auto components = opened(*vbe);
    const auto copies = ProjectFileCopies(*vbe, out);
    WriteProjectFiles(*vbe, out);
    // Every file at its place below the folder the references reach, with its bytes.
    const fs::path root = src / shape.layoutRoot;
    std::map<std::string, std::string> expected, written;
    for (const auto& [name, bytes] : shape.files)
      expected[(src / name).lexically_relative(root).generic_string()] = bytes;
    for (const auto& e : fs::recursive_directory_iterator(out))
      if (e.is_regular_file())
        written[e.path().lexically_relative(out).generic_string()] = ReadFileBytes(e.path());
    EXPECT_EQ(written, expected);
    ASSERT_EQ(copies.size(), shape.files.size());
    for (const auto& [file, copy] : copies)
      EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(file)) << copy;

    // The copy opens whole from its own files, the source gone.
    fs::remove_all(src);
    const fs::path copied = out / (src / shape.opened).lexically_relative(root);
    if (!fs::is_regular_file(copied)) {
      ADD_FAILURE() << copied << " is not there";
      continue;
    }
    auto again = VBE::Create();
    again->OpenProject(copied);
    EXPECT_EQ(again->LoadErrors(), std::vector<std::string>{});
    ASSERT_TRUE(again->ActiveVBProject());
    EXPECT_EQ(again->ActiveVBProject()->LoadErrors(), std::vector<std::string>{});
    EXPECT_EQ(opened(*again), components);
  }
}

TEST(VbideFiles, ReferencesResolveAsOnWindows) {
  const fs::path root = test::Fixtures() / "group";
  struct Row {
    const char* ref;
    const char* expected;  // relative to root
  };
  const Row rows[] = {
      {"App\\Forms\\FRMMDI.FRM", "App/forms/frmMdi.frm"},
      {"app\\forms\\frmedit.FRX", "App/forms/frmEdit.frx"},
      {"App\\..\\Shared\\cthing.cls", "Shared/CThing.cls"},
      {".\\Lib\\LIB.VBP", "Lib/Lib.vbp"},
      {"Lib/mLib.bas", "Lib/mLib.bas"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ResolvePath(root, r.ref).lexically_normal(), (root / r.expected).lexically_normal())
        << r.ref;
  // A reference nothing matches comes back as written, below the folder.
  EXPECT_EQ(ResolvePath(root, "App\\Nope.bas"), root / "App" / "Nope.bas");

  auto vbe = VBE::Create();
  auto app = vbe->OpenProject(root / "Both.vbg");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->Name(), "App");  // the start-up project
  EXPECT_EQ(vbe->VBProjects()->Count(), 2);
  auto thing = app->VBComponents()->Item("CThing");
  EXPECT_EQ(fs::path(thing->FileNames(1)), root / "Shared" / "CThing.cls");
  EXPECT_EQ(app->VBComponents()->Item("frmMdi")->Type(), vbext_ct_VBMDIForm);
  EXPECT_EQ(app->VBComponents()->Item("App.res")->Type(), vbext_ct_ResFile);
  EXPECT_FALSE(app->VBComponents()->Item("App.res")->CodeModule());
  EXPECT_EQ(vbe->VBProjects()->Item("Lib")->Type(), vbext_pt_ActiveXDll);
}

TEST(VbideFiles, AttributeLinesAreHiddenAndKeptInTheirPlaces) {
  TempDir dir;
  test::CopyTree(test::Examples(), dir.path());
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(dir.path() / "Example.vbp");
  auto items = p->VBComponents()->Item("CItems")->CodeModule();
  const std::string all = items->Lines(1, items->CountOfLines());
  EXPECT_EQ(all.find("Attribute"), std::string::npos);
  EXPECT_EQ(items->Lines(1, 1), "Option Explicit");

  // The error-handler engine's way of rewriting a procedure: delete it and insert it anew.
  int32_t body = items->ProcBodyLine("Item", vbext_pk_Get);
  int32_t count = items->ProcCountLines("Item", vbext_pk_Get);
  int32_t start = items->ProcStartLine("Item", vbext_pk_Get);
  std::string text = items->Lines(start, count);
  items->DeleteLines(start, count);
  items->InsertLines(start, "'errMarker: Skip\r\n" + text);
  EXPECT_EQ(items->ProcBodyLine("Item", vbext_pk_Get), body + 1);
  // A declaration's attribute stays below it when lines are put above it.
  auto main = p->VBComponents()->Item("frmMain")->CodeModule();
  main->InsertLines(2, "' the items");
  p->Save();

  const std::string cls = ReadFileBytes(dir.path() / "CItems.cls");
  EXPECT_NE(cls.find("Public Property Get Item(ByVal Index As Variant) As CItem\r\n"
                     "Attribute Item.VB_UserMemId = 0\r\n    Set Item = mCol(Index)\r\n"),
            std::string::npos);
  EXPECT_NE(cls.find("Public Property Get NewEnum() As IUnknown\r\n"
                     "Attribute NewEnum.VB_UserMemId = -4\r\n"
                     "Attribute NewEnum.VB_MemberFlags = \"40\"\r\n"),
            std::string::npos);
  EXPECT_NE(cls.find("Attribute VB_Ext_KEY = \"SavedWithClassBuilder6\" ,\"Yes\"\r\n"
                     "Option Explicit\r\n"),
            std::string::npos);
  const std::string frm = ReadFileBytes(dir.path() / "frmMain.frm");
  EXPECT_NE(frm.find("Option Explicit\r\n' the items\r\n\r\nPrivate WithEvents mItems As CItems\r\n"
                     "Attribute mItems.VB_VarHelpID = -1\r\n"),
            std::string::npos);

  // The host's editor writes a module back whole: every attribute stays where it was.
  const std::string before = ReadFileBytes(dir.path() / "frmMain.frm");
  const std::string beforeCls = ReadFileBytes(dir.path() / "CItems.cls");
  for (auto m : {main, items}) {
    const std::string whole = m->Lines(1, m->CountOfLines());
    m->DeleteLines(1, m->CountOfLines());
    m->InsertLines(1, whole);
  }
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "frmMain.frm"), before);
  EXPECT_EQ(ReadFileBytes(dir.path() / "CItems.cls"), beforeCls);
  // With its declaration moved, a variable's attribute moves along; with it gone, it goes.
  main->DeleteLines(4);  // Private WithEvents mItems As CItems
  main->InsertLines(5, "Private WithEvents mItems As CItems");
  p->Save();
  EXPECT_NE(ReadFileBytes(dir.path() / "frmMain.frm")
                .find("Private mSize As Long\r\nPrivate WithEvents mItems As CItems\r\n"
                      "Attribute mItems.VB_VarHelpID = -1\r\n"),
            std::string::npos);
  main->DeleteLines(5);
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "frmMain.frm").find("VB_VarHelpID"), std::string::npos);

  // The attribute of a procedure that is gone goes with it.
  items->DeleteLines(items->ProcStartLine("NewEnum", vbext_pk_Get),
                     items->ProcCountLines("NewEnum", vbext_pk_Get));
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "CItems.cls").find("NewEnum"), std::string::npos);
}

// Component files whose hidden attributes follow declarations that a line-by-line reading gets
// wrong: a comment above a WithEvents declaration naming its variable, declarations continued
// over two lines, and a class whose Enum and Type end with End _ / Enum and End _ / Type.
const char kFormHead[] =
    "VERSION 5.00\r\nBegin VB.Form frmItems \r\n   Caption         =   \"Items\"\r\nEnd\r\n"
    "Attribute VB_Name = \"frmItems\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
    "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\n"
    "Attribute VB_Exposed = False\r\n";
const char kClassHead[] =
    "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n  Persistable = 0  'NotPersistable\r\n"
    "  DataBindingBehavior = 0  'vbNone\r\n  DataSourceBehavior  = 0  'vbNone\r\n"
    "  MTSTransactionMode  = 0  'NotAnMTSObject\r\nEND\r\nAttribute VB_Name = \"CKinds\"\r\n"
    "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
    "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n";

struct AttributeFixture {
  const char* what;
  const char* file;
  const char* key;  // its line in the project file
  std::string bytes;
};

std::vector<AttributeFixture> AttributeFixtures() {
  return {
      {"a comment above the declaration names its variable", "frmItems.frm", "Form=frmItems.frm",
       std::string(kFormHead) +
           "Option Explicit\r\n' mItems raises Changed whenever mItems gains an item\r\n"
           "Private WithEvents mItems As CItems\r\nAttribute mItems.VB_VarHelpID = -1\r\n"
           "Private mCount As Long ' counts what mItems raised\r\n"
           "Private Sub mItems_Changed()\r\n    mCount = mCount + 1\r\nEnd Sub\r\n"},
      {"declarations continued over two lines", "frmItems.frm", "Form=frmItems.frm",
       std::string(kFormHead) +
           "Option Explicit\r\nPrivate WithEvents mItems _\r\n    As CItems\r\n"
           "Attribute mItems.VB_VarHelpID = -1\r\n"
           "Private WithEvents mOther As CItems, _\r\n    WithEvents mThird As CItems\r\n"
           "Attribute mOther.VB_VarHelpID = -1\r\nAttribute mThird.VB_VarHelpID = -1\r\n"
           "Private Sub Form_Load()\r\n    Set mItems = New CItems\r\nEnd Sub\r\n"},
      {"End _ / Enum and End _ / Type before the members", "CKinds.cls", "Class=CKinds; CKinds.cls",
       std::string(kClassHead) +
           "Option Explicit\r\nPublic Enum Kinds\r\n    kOne\r\n    kTwo\r\nEnd _\r\nEnum\r\n"
           "Private Type Pt\r\n    X As Long\r\nEnd _\r\n    Type\r\n"
           "Public Event Changed(ByVal Count As Long)\r\n"
           "Attribute Changed.VB_Description = \"Raised when an item is added\"\r\n"
           "Public Caption As String\r\nAttribute Caption.VB_VarDescription = \"The caption\"\r\n"
           "Public Property Get Item(ByVal Index As Long) As Long\r\n"
           "Attribute Item.VB_UserMemId = 0\r\n"
           "Attribute Item.VB_Description = \"The item at Index\"\r\n    Item = Index\r\n"
           "End Property\r\nPublic Function Count( _\r\n    ) As Long\r\n"
           "Attribute Count.VB_Description = \"How many items\"\r\n    Count = 0\r\nEnd "
           "Function\r\n"},
      {"one member written whole in two #If branches, each copy with its attribute", "CKinds.cls",
       "Class=CKinds; CKinds.cls",
       std::string(kClassHead) +
           "Option Explicit\r\n#If 0 Then\r\nPublic Property Get Item() As Variant\r\n"
           "Attribute Item.VB_UserMemId = 0\r\n    Item = 1\r\nEnd Property\r\n#Else\r\n"
           "Public Property Get Item() As Variant\r\nAttribute Item.VB_UserMemId = 0\r\n"
           "Attribute Item.VB_Description = \"The live copy\"\r\n    Item = 2\r\n"
           "End Property\r\n#End If\r\n"},
      {"one member written whole in two #If branches, only the #Else copy with attributes",
       "CKinds.cls", "Class=CKinds; CKinds.cls",
       std::string(kClassHead) +
           "Option Explicit\r\n#If 0 Then\r\nPublic Property Get Item() As Variant\r\n"
           "    Item = 1\r\nEnd Property\r\n#Else\r\nPublic Property Get Item() As Variant\r\n"
           "Attribute Item.VB_UserMemId = 0\r\n    Item = 2\r\nEnd Property\r\n#End If\r\n"},
      {"lone CRs in a comment, a string, a line of their own and the NUL padding", "mCr.bas",
       "Module=mCr; mCr.bas",
       "Attribute VB_Name = \"mCr\"\r\nOption Explicit\r\nPublic Sub Go()\r\n"
       "Attribute Go.VB_Description = \"Goes\"\r\n    ' a\rb\r\n    x = \"c\rd\"\r\n\r\r\n"
       "End Sub\r\n\0\0\r\0\r\n"s},
  };
}

// The ways the add-in and the host rewrite a module's code through the IDE.
struct Rewrite {
  const char* what;
  std::function<void(CodeModule&)> run;
};

std::vector<Rewrite> Rewrites() {
  return {
      {"the whole text written back, as the control rename does",
       [](CodeModule& m) {
         const std::string whole = m.Lines(1, m.CountOfLines());
         m.DeleteLines(1, m.CountOfLines());
         m.InsertLines(1, whole);
       }},
      {"each procedure deleted and put back, the last first",
       [](CodeModule& m) {
         std::vector<std::pair<std::string, vbext_ProcKind>> procs;
         for (const auto& p : m.Index().procs)
           procs.emplace_back(p.name, p.kind);
         for (auto it = procs.rbegin(); it != procs.rend(); ++it) {
           const int32_t start = m.ProcStartLine(it->first, it->second);
           const int32_t count = m.ProcCountLines(it->first, it->second);
           const std::string text = m.Lines(start, count);
           m.DeleteLines(start, count);
           m.InsertLines(start, text);
         }
       }},
      {"each procedure written anew ahead of its old text, which is deleted after it",
       [](CodeModule& m) {
         std::vector<std::pair<std::string, vbext_ProcKind>> procs;
         for (const auto& p : m.Index().procs)
           procs.emplace_back(p.name, p.kind);
         for (const auto& [name, kind] : procs) {
           const int32_t body = m.ProcBodyLine(name, kind);
           const int32_t end = m.ProcStartLine(name, kind) + m.ProcCountLines(name, kind) - 1;
           const std::string text = m.Lines(body, end - body + 1);
           m.InsertLines(body, text);
           m.DeleteLines(end + 1, end - body + 1);
         }
       }},
      {"each procedure's range, header included, written anew ahead of its old text, as the "
       "formatter does",
       [](CodeModule& m) {
         for (size_t k = 0; k < m.Index().Size(); ++k) {
           const auto& p = m.Index().ProcAt(k);
           const int32_t start = p.start, count = p.count;
           const std::string text = m.Lines(start, count) + "\r\n";
           m.InsertLines(start, text);
           m.DeleteLines(start + count, count);
         }
       }},
      {"blank lines put in above the procedures, then the whole text written anew without them "
       "ahead of its old text, as the formatter writes a module that shrinks",
       [](CodeModule& m) {
         const int32_t first = m.CountOfDeclarationLines() + 1;
         m.InsertLines(first, std::string(40, '\n'));
         const int32_t total = m.CountOfLines();
         std::string text;
         for (int32_t l = 1; l <= total; ++l)
           if (l < first || l >= first + 40) text += m.Lines(l, 1) + "\r\n";
         m.InsertLines(1, text);
         m.DeleteLines(total - 40 + 1, total);
       }},
      {"the whole text written anew ahead of its old text with 13 lines more above the "
       "procedures, as the formatter writes a module that grows (a line of 14 statements split "
       "one to a line), then those lines taken out",
       [](CodeModule& m) {
         const int32_t first = m.CountOfDeclarationLines() + 1;
         const int32_t total = m.CountOfLines();
         std::string text;
         for (int32_t l = 1; l <= total; ++l)
           text += (l == first ? std::string(13, '\n') : "") + m.Lines(l, 1) + "\r\n";
         m.InsertLines(1, text);
         m.DeleteLines(total + 13 + 1, total);
         m.DeleteLines(first, 13);
       }},
      {"every line replaced by itself",
       [](CodeModule& m) {
         for (int32_t l = 1; l <= m.CountOfLines(); ++l)
           m.ReplaceLine(l, m.Lines(l, 1));
       }},
      {"a line put in at the top and taken out again",
       [](CodeModule& m) {
         m.InsertLines(1, "' a note about mItems, Item and Count");
         m.DeleteLines(1);
       }},
  };
}

TEST(VbideFiles, HiddenAttributesStayUnderTheirDeclarationsWhateverRewritesTheCode) {
  for (const AttributeFixture& f : AttributeFixtures()) {
    for (const Rewrite& r : Rewrites()) {
      SCOPED_TRACE(std::string(f.what) + "; " + r.what);
      TempDir dir;
      WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\n" + std::string(f.key) + "\r\n");
      WriteFileBytes(dir.path() / f.file, f.bytes);
      auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
      ASSERT_EQ(p->VBComponents()->Count(), 1);
      auto m = p->VBComponents()->Item(1)->CodeModule();
      r.run(*m);
      EXPECT_TRUE(p->VBComponents()->Item(1)->File().Changed());
      p->Save();
      EXPECT_EQ(ReadFileBytes(dir.path() / f.file), f.bytes);
    }
  }
  // A declaration joined into one line keeps its attribute below it.
  TempDir dir;
  WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\nForm=frmItems.frm\r\n");
  WriteFileBytes(dir.path() / "frmItems.frm", AttributeFixtures()[1].bytes);
  auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  auto m = p->VBComponents()->Item(1)->CodeModule();
  ASSERT_EQ(m->Lines(2, 2), "Private WithEvents mItems _\r\n    As CItems");
  m->DeleteLines(2, 2);
  m->InsertLines(2, "Private WithEvents mItems As CItems");
  m->DeleteLines(1);
  p->Save();
  EXPECT_NE(ReadFileBytes(dir.path() / "frmItems.frm")
                .find("Attribute VB_Exposed = False\r\nPrivate WithEvents mItems As CItems\r\n"
                      "Attribute mItems.VB_VarHelpID = -1\r\nPrivate WithEvents mOther"),
            std::string::npos);
}

// Some tools pad a file with lines of NUL bytes after its last line. Code added at the end (a
// builder's procedure, a snippet) or among those lines goes in front of them: after them the file
// would read as binary at its next load. The padding stays last, as it was.
TEST(VbideFiles, CodeAddedToAFilePaddedWithNulBytesGoesInFrontOfThePadding) {
  const std::string added = "Public Sub Added()\r\nEnd Sub";
  struct Case {
    const char* what;
    const char* file;
    const char* key;
    std::string head, code, padding;
  };
  const std::string cls =
      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
      "Attribute VB_Name = \"cPad\"\r\n";
  const Case cases[] = {
      {"a class, one line of NUL bytes, blank lines after it", "cPad.cls", "Class=cPad; cPad.cls",
       cls, "Public Sub Go()\r\nEnd Sub\r\n", std::string(8, '\0') + "\r\n\r\n"},
      {"a form, two lines of NUL bytes and blanks, the last without a line break", "frmPad.frm",
       "Form=frmPad.frm",
       "VERSION 5.00\r\nBegin VB.Form frmPad \r\nEnd\r\nAttribute VB_Name = \"frmPad\"\r\n",
       "Option Explicit\r\n", " \0\t\0\r\n\0\0"s},
      {"a module whose code is the padding alone", "mPad.bas", "Module=mPad; mPad.bas",
       "Attribute VB_Name = \"mPad\"\r\n", "", std::string(637, '\0') + "\r\n"},
      {"a module whose line of NUL bytes holds a CR", "mPad.bas", "Module=mPad; mPad.bas",
       "Attribute VB_Name = \"mPad\"\r\n", "Public Sub Go()\r\nEnd Sub\r\n", "\0\0\r\0\r\n"s},
  };
  for (const Case& c : cases) {
    for (const bool inside : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (inside ? ", put in among the padding" : ", appended"));
      TempDir dir;
      WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\n" + std::string(c.key) + "\r\n");
      WriteFileBytes(dir.path() / c.file, c.head + c.code + c.padding);
      auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
      auto m = p->VBComponents()->Item(1)->CodeModule();
      const int32_t at = m->CountOfLines() + (inside ? 0 : 1);
      m->InsertLines(at, added);
      p->Save();
      EXPECT_EQ(ReadFileBytes(dir.path() / c.file), c.head + c.code + added + "\r\n" + c.padding);
      auto again = VBE::Create()->OpenProject(dir.path() / "P.vbp");
      EXPECT_GE(again->VBComponents()->Item(1)->CodeModule()->ProcStartLine("Added", vbext_pk_Proc),
                1);
    }
  }
}

// A file whose last line is an attribute without a line break: code added after it starts a
// line of its own.
TEST(VbideFiles, AnAttributeOnTheLastLineWithoutABreakKeepsALineOfItsOwn) {
  TempDir dir;
  WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\nForm=frmItems.frm\r\n");
  WriteFileBytes(dir.path() / "frmItems.frm",
                 std::string(kFormHead) +
                     "Private WithEvents mItems As CItems\r\nAttribute mItems.VB_VarHelpID = -1");
  auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  auto m = p->VBComponents()->Item(1)->CodeModule();
  m->InsertLines(m->CountOfLines() + 1, "Private Sub Form_Load()\r\nEnd Sub");
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "frmItems.frm"),
            std::string(kFormHead) +
                "Private WithEvents mItems As CItems\r\nAttribute mItems.VB_VarHelpID = -1\r\n"
                "Private Sub Form_Load()\r\nEnd Sub\r\n");
}

// A module written outside the IDE, without Attribute VB_Name, goes by the name its project line
// gives it; saved unchanged it stays as it was, saved changed it gets the attribute first.
TEST(VbideFiles, AModuleWithoutItsNameAttributeGoesByTheNameTheProjectGivesIt) {
  TempDir dir;
  const std::string vbp = "Type=Exe\r\nModule=Module1; Plain.bas\r\nClass=CPlain; Plain.cls\r\n";
  const std::string bas = "Option Explicit\r\nPublic Sub Hello()\r\nEnd Sub\r\n";
  const std::string cls =
      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
      "Attribute VB_Exposed = False\r\nOption Explicit\r\n";
  WriteFileBytes(dir.path() / "P.vbp", vbp);
  WriteFileBytes(dir.path() / "Plain.bas", bas);
  WriteFileBytes(dir.path() / "Plain.cls", cls);
  auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  EXPECT_EQ(p->LoadErrors(), std::vector<std::string>{});
  ASSERT_EQ(p->VBComponents()->Count(), 2);
  auto module = p->VBComponents()->Item("Module1");
  EXPECT_EQ(module->Type(), vbext_ct_StdModule);
  EXPECT_EQ(module->CodeModule()->Lines(2, 1), "Public Sub Hello()");
  EXPECT_EQ(p->VBComponents()->Item("CPlain")->Type(), vbext_ct_ClassModule);
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "Plain.bas"), bas);
  EXPECT_EQ(ReadFileBytes(dir.path() / "Plain.cls"), cls);
  EXPECT_EQ(ReadFileBytes(dir.path() / "P.vbp"), vbp);
  // An export is written with the attribute, so that it can be imported on its own; the
  // project's own file stays as it was.
  module->Export((dir.path() / "Exported.bas").string());
  EXPECT_EQ(ReadFileBytes(dir.path() / "Exported.bas"),
            "Attribute VB_Name = \"Module1\"\r\n" + bas);
  EXPECT_EQ(VBE::Create()
                ->VBProjects()
                ->Add(vbext_pt_StandardExe)
                ->VBComponents()
                ->Import((dir.path() / "Exported.bas").string())
                ->Name(),
            "Module1");
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "Plain.bas"), bas);

  module->CodeModule()->InsertLines(3, "    Debug.Print 1");
  p->VBComponents()->Item("CPlain")->CodeModule()->InsertLines(2, "Private x As Long");
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "Plain.bas"),
            "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\nPublic Sub Hello()\r\n"
            "    Debug.Print 1\r\nEnd Sub\r\n");
  EXPECT_EQ(ReadFileBytes(dir.path() / "Plain.cls"),
            "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
            "Attribute VB_Name = \"CPlain\"\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n"
            "Private x As Long\r\n");
  // Once written, the attribute stays through later saves.
  const std::string saved = ReadFileBytes(dir.path() / "Plain.bas");
  p->VBComponents()->Item("CPlain")->CodeModule()->DeleteLines(2);
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir.path() / "Plain.bas"), saved);
  auto again = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  EXPECT_EQ(again->LoadErrors(), std::vector<std::string>{});
  EXPECT_TRUE(again->VBComponents()->Find("Module1"));

  // Imported alone, the file names no component.
  WriteFileBytes(dir.path() / "Other.bas", bas);
  try {
    VBE::Create()
        ->VBProjects()
        ->Add(vbext_pt_StandardExe)
        ->VBComponents()
        ->Import((dir.path() / "Other.bas").string());
    ADD_FAILURE() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_NE(e.Description().find("'Attribute VB_Name' is missing"), std::string::npos)
        << e.Description();
  }
}

// A real application holds forms named longer than the 40 characters VB lets a person type:
// such a project loads and works; a new name a person gives is still held to 40.
TEST(VbideFiles, NamesReadFromFilesMayBeLongerThanTheFortyAPersonMayGive) {
  TempDir dir;
  const std::string name = "frmCustomerOrderEntryWithDeliveryAddressesEdit";
  ASSERT_EQ(name.size(), 46u);
  const std::string frm =
      "VERSION 5.00\r\nBegin VB.Form " + name +
      " \r\n   Caption         =   \"Orders\"\r\n"
      "   Begin VB.CommandButton Command1 \r\n      Caption         =   \"Go\"\r\n   End\r\n"
      "End\r\nAttribute VB_Name = \"" +
      name + "\"\r\nOption Explicit\r\nPrivate Sub Command1_Click()\r\nEnd Sub\r\n";
  WriteFileBytes(dir.path() / "P.vbp",
                 "Type=Exe\r\nForm=Orders.frm\r\nStartup=\"" + name + "\"\r\n");
  WriteFileBytes(dir.path() / "Orders.frm", frm);
  auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  EXPECT_EQ(p->LoadErrors(), std::vector<std::string>{});
  auto form = p->VBComponents()->Item(name);
  auto button = form->Designer()->VBControls()->Item(1);
  button->Rename("cmdGo");
  EXPECT_EQ(ErrorNumberOf([&] { form->SetName(name + "2"); }), 380);
  EXPECT_EQ(form->Name(), name);
  p->Save();
  EXPECT_NE(ReadFileBytes(dir.path() / "Orders.frm").find("Begin VB.CommandButton cmdGo \r\n"),
            std::string::npos);
}

// One procedure declared in two branches of an #If is one procedure, whose header is the first
// branch's; an attribute read after the other branch's header stays there, and no line of the
// code runs into another, whether the file ends with a line break or not.
TEST(VbideFiles, AnAttributeAfterTheOtherBranchsHeaderStaysThere) {
  const std::string head =
      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
      "Attribute VB_Name = \"CWin\"\r\nOption Explicit\r\n";
  const std::string branches =
      "#If VBA7 Then\r\n"
      "Public Function Handle() As LongPtr\r\n"
      "#Else\r\n"
      "Public Function Handle() As Long\r\n"
      "Attribute Handle.VB_UserMemId = 0\r\n";
  const struct {
    const char* name;
    std::string code;
  } cases[] = {
      {"inside the #If", branches + "#End If\r\n    Handle = 1\r\nEnd Function\r\n"},
      {"last line, no break", "Function D\r\n#\r\nFunction D\r\nAttribute "},
      {"last line, LF only", "Function D\n#\nFunction D\nAttribute D.VB_UserMemId = 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = head + c.code;
    auto f = ComponentFile::Parse(file, vbext_ct_ClassModule);
    EXPECT_EQ(f->Serialize(), file);
    for (int32_t k = 0; k < f->Code().Count(); ++k)
      EXPECT_NE(f->Code().Store().Line(static_cast<size_t>(k)).substr(0, 9), "Attribute");
    // After an edit elsewhere the file is written as VB writes it, every break a CR LF, and the
    // attribute still follows the header it was read after.
    f->Code().Insert(2, "' first");
    std::string edited = head + "' first\r\n" + c.code;
    for (size_t at = edited.find('\n'); at != std::string::npos; at = edited.find('\n', at + 2))
      if (edited[at - 1] != '\r') edited.insert(at, "\r");
    EXPECT_EQ(f->Serialize(), edited);
  }
}

TEST(VbideFiles, TheDesignerGivesTheControlListWithArrayMembersApart) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Fixtures() / "group" / "App" / "App.vbp");
  auto form = p->VBComponents()->Item("frmEdit")->Designer();
  ASSERT_TRUE(form);
  struct Row {
    const char* name;
    const char* cls;
    int32_t index;
  };
  const Row rows[] = {{"lvwItems", "ListView", -1}, {"picTools", "PictureBox", -1},
                      {"fraFlags", "Frame", -1},    {"chkFlag", "CheckBox", 2},
                      {"chkFlag", "CheckBox", 1},   {"chkFlag", "CheckBox", 0},
                      {"txtNote", "TextBox", -1}};
  auto controls = form->VBControls();
  ASSERT_EQ(controls->Count(), 7);
  for (int32_t k = 1; k <= controls->Count(); ++k) {
    auto c = controls->Item(k);
    EXPECT_EQ(c->Name(), rows[k - 1].name);
    EXPECT_EQ(c->ClassName(), rows[k - 1].cls);
    EXPECT_EQ(c->Index(), rows[k - 1].index);
    EXPECT_EQ(c->Properties()->Item("Name")->Value(), vb::Variant(rows[k - 1].name));
  }
  // Nesting: the check boxes sit in the frame, the frame in the picture box.
  auto frame = controls->Item(3);
  EXPECT_EQ(frame->Container(), controls->Item(2));
  EXPECT_EQ(frame->ContainedVBControls().size(), 3u);
  EXPECT_FALSE(controls->Item(2)->Container());
  // Property values as the file has them.
  EXPECT_EQ(frame->Properties()->Item("Caption")->Value(), vb::Variant("Flags"));
  EXPECT_EQ(frame->Properties()->Item("Height")->Value(), vb::Variant(int32_t{1695}));
  EXPECT_EQ(ErrorNumberOf([&] { frame->Properties()->Item("Nope"); }), 9);
  // A module has no designer.
  EXPECT_FALSE(p->VBComponents()->Item("mLf")->Designer());
}

TEST(VbideFiles, ControlsAddedRenamedAndDeletedAreWrittenBack) {
  TempDir dir;
  test::CopyTree(test::Examples(), dir.path());
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(dir.path() / "Example.vbp");
  auto about = p->VBComponents()->Item("frmAbout");
  auto controls = about->Designer()->VBControls();
  auto pic = controls->Item(1);
  ASSERT_EQ(pic->Name(), "picLogo");
  auto added = controls->Add("VB.CommandButton", pic);  // into the picture box
  EXPECT_EQ(added->Name(), "Command1");
  added->Properties()->Item("Name")->SetValue(vb::Variant("cmdMore"));
  added->Properties()->Item("Caption")->SetValue(vb::Variant("&More \"info\""));
  controls->Remove(controls->Item(2));  // shpRing
  about->Properties()->Item("Caption")->SetValue(vb::Variant("About"));
  p->Save();
  const std::string frm = ReadFileBytes(dir.path() / "frmAbout.frm");
  EXPECT_NE(frm.find("   Caption         =   \"About\"\r\n"), std::string::npos);
  EXPECT_NE(frm.find("      Width           =   855\r\n"
                     "      Begin VB.CommandButton cmdMore \r\n"
                     "         Caption         =   \"&More \"\"info\"\"\"\r\n"
                     "         Height          =   495\r\n"
                     "         Left            =   120\r\n"
                     "         Top             =   120\r\n"
                     "         Width           =   1215\r\n"
                     "      End\r\n"
                     "   End\r\n"),
            std::string::npos)
      << frm;
  EXPECT_EQ(frm.find("shpRing"), std::string::npos);

  auto again = VBE::Create()->OpenProject(dir.path() / "Example.vbp");
  auto list = again->VBComponents()->Item("frmAbout")->Designer()->VBControls();
  EXPECT_EQ(list->Item(2)->Name(), "cmdMore");
  EXPECT_EQ(list->Item(2)->Container()->Name(), "picLogo");
}

// A form as VB writes one that binds and pictures its controls through other controls: a data
// control (an array of two among them), text boxes bound to it on the form, in a frame and in
// an array, a data-bound combo filled from it, a toolbar and a list view showing the pictures
// of image lists, an up-down with its buddy. Property bags hold words of the same names that
// are no references, and another form binds its own Data1.
const std::string kBoundForm =
    "VERSION 5.00\r\n"
    "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
    "Object = \"{86CF1D34-0C5F-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCT2.OCX\"\r\n"
    "Object = \"{FAEEE763-117E-101B-8933-08002B2F4F5A}#1.1#0\"; \"DBLIST32.OCX\"\r\n"
    "Begin VB.Form frmBound \r\n"
    "   Caption         =   \"Data1\"\r\n"
    "   ClientHeight    =   3195\r\n"
    "   Begin MSComctlLib.Toolbar Toolbar1 \r\n"
    "      Align           =   1  'Align Top\r\n"
    "      Height          =   630\r\n"
    "      ImageList       =   \"ImageList1\"\r\n"
    "      DisabledImageList=   \"ImageList1\"\r\n"
    "      HotImageList    =   \"ImageList1\"\r\n"
    "      _Version        =   393216\r\n"
    "      BeginProperty Buttons {66833FE8-8583-11D1-B16A-00C0F0283628} \r\n"
    "         NumButtons      =   1\r\n"
    "         BeginProperty Button1 {66833FEA-8583-11D1-B16A-00C0F0283628} \r\n"
    "            Key             =   \"ImageList1\"\r\n"
    "            ImageList       =   \"ImageList1\"\r\n"
    "            DataSource      =   \"Data1\"\r\n"
    "         EndProperty\r\n"
    "      EndProperty\r\n"
    "   End\r\n"
    "   Begin MSComctlLib.ListView lvwItems \r\n"
    "      Height          =   1215\r\n"
    "      Icons           =   \"ImageList1\"\r\n"
    "      SmallIcons      =   \"ImageList1\"\r\n"
    "      ColumnHeaderIcons=   \"ImageList1\"\r\n"
    "   End\r\n"
    "   Begin VB.Data Data1 \r\n"
    "      Caption         =   \"Data1\"\r\n"
    "      Index           =   0\r\n"
    "      RecordSource    =   \"Customers\"\r\n"
    "   End\r\n"
    "   Begin VB.Data Data1 \r\n"
    "      Caption         =   \"Data1\"\r\n"
    "      Index           =   1\r\n"
    "   End\r\n"
    "   Begin VB.Data Data2 \r\n"
    "      Caption         =   \"Data2\"\r\n"
    "      RecordSource    =   \"Orders\"\r\n"
    "   End\r\n"
    "   Begin VB.TextBox Text1 \r\n"
    "      DataField       =   \"CompanyName\"\r\n"
    "      DataSource      =   \"Data2\"\r\n"
    "      Text            =   \"Data2\"\r\n"
    "   End\r\n"
    "   Begin VB.Frame Frame1 \r\n"
    "      Caption         =   \"Data2\"\r\n"
    "      Begin VB.TextBox txtCity \r\n"
    "         DataField       =   \"City\"\r\n"
    "         DataSource      =   \"Data2\"   ' the orders\r\n"
    "      End\r\n"
    "   End\r\n"
    "   Begin VB.TextBox txtLine \r\n"
    "      DataSource      =   \"Data2\"\r\n"
    "      Index           =   0\r\n"
    "   End\r\n"
    "   Begin VB.TextBox txtLine \r\n"
    "      DataSource      =   \"Data2\"\r\n"
    "      Index           =   1\r\n"
    "   End\r\n"
    "   Begin MSDBCtls.DBCombo cboCustomer \r\n"
    "      DataSource      =   \"Data2\"\r\n"
    "      RowSource       =   \"Data1\"\r\n"
    "   End\r\n"
    "   Begin MSComCtl2.UpDown UpDown1 \r\n"
    "      BuddyControl    =   \"Text1\"\r\n"
    "      BuddyDispid     =   196609\r\n"
    "   End\r\n"
    "   Begin MSComctlLib.ImageList ImageList1 \r\n"
    "      BeginProperty Images {2C247F25-8591-11D1-B16A-00C0F0283628} \r\n"
    "         NumListImages   =   0\r\n"
    "      EndProperty\r\n"
    "   End\r\n"
    "End\r\n"
    "Attribute VB_Name = \"frmBound\"\r\n"
    "Option Explicit\r\n";

// The properties of a form's controls that name a control follow its rename, on that form only;
// the rest of each line, property bags, other properties and other forms keep their bytes, and
// the rename back gives the file it was.
TEST(VbideFiles, ARenamedControlsReferencesOnItsFormFollowIt) {
  TempDir dir;
  WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\nForm=frmBound.frm\r\nForm=frmOther.frm\r\n");
  WriteFileBytes(dir.path() / "frmBound.frm", kBoundForm);
  const std::string other =
      "VERSION 5.00\r\nBegin VB.Form frmOther \r\n"
      "   Begin VB.Data Data2 \r\n   End\r\n"
      "   Begin VB.TextBox Text1 \r\n      DataSource      =   \"Data2\"\r\n"
      "   End\r\nEnd\r\nAttribute VB_Name = \"frmOther\"\r\n";
  WriteFileBytes(dir.path() / "frmOther.frm", other);
  // The lines of kBoundForm that name the control.
  const auto with = [](std::string text,
                       const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes) {
      const size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  };
  auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  auto controls = p->VBComponents()->Item("frmBound")->Designer()->VBControls();
  const auto named = [&](const std::string& name) {
    std::vector<std::shared_ptr<VBControl>> out;
    for (const auto& c : controls->All())
      if (c->Name() == name) out.push_back(c);
    return out;
  };
  const auto saved = [&] {
    p->Save();
    return ReadFileBytes(dir.path() / "frmBound.frm");
  };

  named("Data2").at(0)->Properties()->Item("Name")->SetValue(vb::Variant("datOrders"));
  const std::string boundToOrders = with(
      kBoundForm,
      {{"Begin VB.Data Data2 ", "Begin VB.Data datOrders "},
       {"DataSource      =   \"Data2\"\r\n      Text",
        "DataSource      =   "
        "\"datOrders\"\r\n      Text"},
       {"\"Data2\"   ' the orders", "\"datOrders\"   ' the orders"},
       {"\"Data2\"\r\n      Index           =   0", "\"datOrders\"\r\n      Index           =   0"},
       {"\"Data2\"\r\n      Index           =   1", "\"datOrders\"\r\n      Index           =   1"},
       {"DataSource      =   \"Data2\"\r\n      RowSource",
        "DataSource      =   \"datOrders\"\r\n      RowSource"}});
  EXPECT_EQ(saved(), boundToOrders);
  EXPECT_EQ(ReadFileBytes(dir.path() / "frmOther.frm"), other);

  named("ImageList1").at(0)->Rename("imlTools");
  named("Text1").at(0)->Rename("txtCompany");
  const std::string renamed =
      with(boundToOrders,
           {{"ImageList       =   \"ImageList1\"\r\n      Disabled",
             "ImageList       =   \"imlTools\"\r\n      Disabled"},
            {"DisabledImageList=   \"ImageList1\"", "DisabledImageList=   \"imlTools\""},
            {"HotImageList    =   \"ImageList1\"", "HotImageList    =   \"imlTools\""},
            {"Icons           =   \"ImageList1\"", "Icons           =   \"imlTools\""},
            {"SmallIcons      =   \"ImageList1\"", "SmallIcons      =   \"imlTools\""},
            {"ColumnHeaderIcons=   \"ImageList1\"", "ColumnHeaderIcons=   \"imlTools\""},
            {"Begin MSComctlLib.ImageList ImageList1 ", "Begin MSComctlLib.ImageList imlTools "},
            {"Begin VB.TextBox Text1 ", "Begin VB.TextBox txtCompany "},
            {"BuddyControl    =   \"Text1\"", "BuddyControl    =   \"txtCompany\""}});
  EXPECT_EQ(saved(), renamed);

  // A member of an array leaves the references to the member that still bears the name; the
  // last one renamed takes them along.
  named("Data1").at(0)->Rename("datCustomers");
  EXPECT_EQ(named("Data1").size(), 1u);
  EXPECT_NE(saved().find("RowSource       =   \"Data1\""), std::string::npos);
  named("Data1").at(0)->Rename("datCustomers");
  EXPECT_NE(saved().find("RowSource       =   \"datCustomers\""), std::string::npos);
  for (const auto& c : named("datCustomers"))
    c->Rename("Data1");

  // Back again: every byte as it was.
  named("datOrders").at(0)->Rename("Data2");
  named("imlTools").at(0)->Rename("ImageList1");
  named("txtCompany").at(0)->Rename("Text1");
  EXPECT_EQ(saved(), kBoundForm);

  // VB reads a name in any letter case: a rename that changes the letter case alone moves the
  // references, and a reference spelt otherwise follows a rename too.
  const auto spelt = [&](const std::string& name) {
    std::string text = boundToOrders;
    for (size_t at = text.find("datOrders"); at != std::string::npos;
         at = text.find("datOrders", at + name.size()))
      text.replace(at, 9, name);
    return text;
  };
  named("Data2").at(0)->Rename("DATA2");
  EXPECT_EQ(saved(), spelt("DATA2"));
  named("Text1").at(0)->Properties()->Item("DataSource")->SetValue(vb::Variant("data2"));
  named("DATA2").at(0)->Rename("datOrders");
  EXPECT_EQ(saved(), boundToOrders);
}

// A block's lines share one text; many edits leave dead lines that are dropped at some point.
// Whatever the number of edits, the block writes back exactly what was set and nothing else.
TEST(VbideFiles, ManyPropertyEditsAndACompanionRenameKeepTheOtherLines) {
  const std::string head =
      "VERSION 5.00\r\n"
      "Begin VB.Form frmA \r\n"
      "   Caption         =   \"A\"\r\n"
      "   Icon            =   \"frmA.frx\":0000\r\n"
      "   BeginProperty Font \"x.frx\":0010\r\n"
      "      Name            =   \"Tahoma\"\r\n"
      "   EndProperty\r\n"
      "   Begin VB.TextBox txtA \r\n"
      "      Text            =   \"t\"  ' kept\r\n"
      "   End\r\n"
      "End\r\n"
      "Attribute VB_Name = \"frmA\"\r\n";
  const std::string code = "Option Explicit\r\n";
  auto f = ComponentFile::Parse(head + code, vbext_ct_VBForm);
  auto root = f->Root();
  auto text = root->Children().at(0);
  for (int k = 0; k < 3000; ++k) {
    root->SetPropertyText("Caption", "\"" + std::string(size_t(k % 40), 'x') + "\"");
    text->SetPropertyText("Text", std::to_string(k));
  }
  root->SetPropertyText("Tag", "\"t\"");  // in name order: after the Font block
  f->RenameCompanionReferences("frmA.frx", "frmLonger.frx");
  EXPECT_EQ(root->PropertyText("caption"), "\"" + std::string(size_t(2999 % 40), 'x') + "\"");
  EXPECT_EQ(root->PropertyNames(), (std::vector<std::string>{"Caption", "Icon", "Tag"}));
  EXPECT_EQ(f->Serialize(),
            "VERSION 5.00\r\n"
            "Begin VB.Form frmA \r\n"
            "   Caption         =   \"" +
                std::string(size_t(2999 % 40), 'x') +
                "\"\r\n"
                "   Icon            =   \"frmLonger.frx\":0000\r\n"
                "   BeginProperty Font \"x.frx\":0010\r\n"
                "      Name            =   \"Tahoma\"\r\n"
                "   EndProperty\r\n"
                "   Tag             =   \"t\"\r\n"
                "   Begin VB.TextBox txtA \r\n"
                "      Text            =   2999\r\n"
                "   End\r\n"
                "End\r\n"
                "Attribute VB_Name = \"frmA\"\r\n" +
                code);
}

TEST(VbideFiles, ExportWritesTheCompanionAndImportReadsItBack) {
  TempDir dir;
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Examples() / "Example.vbp");
  auto form = p->VBComponents()->Item("frmMain");
  form->Export((dir.path() / "frmMain.frm").string());
  EXPECT_EQ(ReadFileBytes(dir.path() / "frmMain.frm"),
            ReadFileBytes(test::Examples() / "frmMain.frm"));
  EXPECT_EQ(ReadFileBytes(dir.path() / "frmMain.frx"),
            ReadFileBytes(test::Examples() / "frmMain.frx"));

  // Under another name, the companion and the header's references to it follow the name.
  form->Export((dir.path() / "Other.FRM").string());
  std::string other = ReadFileBytes(dir.path() / "Other.FRM");
  EXPECT_NE(other.find("Icon            =   \"Other.frx\":0000"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir.path() / "Other.frx"));
  EXPECT_TRUE(form->Saved());  // exporting changes nothing in the project

  // Imported into a new project, the form comes back whole.
  auto fresh = vbe->VBProjects()->Add(vbext_pt_StandardExe);
  auto imported = fresh->VBComponents()->Import((dir.path() / "frmMain.frm").string());
  EXPECT_EQ(imported->Name(), "frmMain");
  EXPECT_EQ(imported->Serialize(), ReadFileBytes(test::Examples() / "frmMain.frm"));
  EXPECT_EQ(imported->File().Companion(), ReadFileBytes(test::Examples() / "frmMain.frx"));
  EXPECT_EQ(imported->Designer()->VBControls()->Count(), 11);

  // A user document's companion is written even when empty of meaning, as its bytes are.
  auto ctl = VBE::Create()->OpenProject(test::Fixtures() / "group" / "App" / "App.vbp");
  ctl->VBComponents()->Item("ucBox")->Export((dir.path() / "ucBox.ctl").string());
  EXPECT_EQ(ReadFileBytes(dir.path() / "ucBox.ctx"),
            ReadFileBytes(test::Fixtures() / "group" / "App" / "ucBox.ctx"));
}

TEST(VbideFiles, AMalformedFileNamesItsLineAndTheRestOfTheProjectLoads) {
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(test::Fixtures() / "broken" / "Broken.vbp");
  // The module without Attribute VB_Name goes by the name of its project line.
  ASSERT_EQ(p->VBComponents()->Count(), 2);
  EXPECT_EQ(p->VBComponents()->Item(1)->Name(), "mGood");
  EXPECT_EQ(p->VBComponents()->Item(2)->Name(), "mNoName");
  const auto& errors = p->LoadErrors();
  const char* expected[] = {
      "frmBad.frm(7): 'Begin VB.Form frmBad' (line 2) has no matching 'End' before this line",
      "Broken.vbp(5): File not found", "Broken.vbp(6): "};
  ASSERT_EQ(errors.size(), 3u);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_NE(errors[k].find(expected[k]), std::string::npos) << errors[k];

  // Written back, the files that failed stay as they were.
  TempDir out;
  p->WriteTree(test::Fixtures() / "broken", out.path());
  EXPECT_EQ(test::TreeDifferences(test::Fixtures() / "broken", out.path()),
            std::vector<std::string>{});

  // Importing a malformed file raises error 5 with the file and the line.
  auto fresh = vbe->VBProjects()->Add(vbext_pt_StandardExe);
  try {
    fresh->VBComponents()->Import((test::Fixtures() / "broken" / "frmBad.frm").string());
    ADD_FAILURE() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), 5);
    EXPECT_NE(e.Description().find("frmBad.frm(7)"), std::string::npos) << e.Description();
  }
  EXPECT_EQ(ErrorNumberOf([&] { fresh->VBComponents()->Import("/no/such/file.bas"); }), 53);
  // A pipe where a file should be is refused at once instead of waiting for a writer.
  TempDir pipes;
  const fs::path fifo = pipes.path() / "Pipe.bas";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ErrorNumberOf([&] { fresh->VBComponents()->Import(fifo.string()); }), 75);
  EXPECT_EQ(ErrorNumberOf([&] { VBE::Create()->OpenProject("/no/such/project.vbp"); }), 53);
  EXPECT_EQ(fresh->VBComponents()->Count(), 0);
}

// Messages are ANSI text, as the host and the add-in's message boxes show them: a file they name
// is named in the code page, whatever the file system calls it.
TEST(VbideFiles, MessagesNameFilesInTheCodePage) {
  TempDir dir;
  const fs::path folder = dir.path() / "Jos\xC3\xA9";
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form F \r\n   Icon            =   \"F.frx\":0000\r\nEnd\r\n"
      "Attribute VB_Name = \"F\"\r\n";
  WriteFileBytes(folder / "P.vbp", "Type=Exe\r\nModule=Gone; Gone.bas\r\nForm=F.frm\r\n");
  WriteFileBytes(folder / "G.vbg", "VBGROUP 5.0\r\nProject=Lost.vbp\r\n");
  WriteFileBytes(folder / "F.frm", form);
  WriteFileBytes(folder / "M.bas", "Attribute VB_Name = \"M\"\r\n");
  auto ansi = [](const fs::path& p) { return vb::AnsiPath(p.string()); };
  struct Case {
    const char* what;
    std::function<std::vector<std::string>()> said;
    std::string expected;
  };
  const Case cases[] = {
      {"a project's missing file",
       [&] { return VBE::Create()->OpenProject(folder / "P.vbp")->LoadErrors(); },
       ansi(folder / "P.vbp") + "(2): File not found: '" + ansi(folder / "Gone.bas") + "'"},
      {"a form's missing companion",
       [&] { return VBE::Create()->OpenProject(folder / "P.vbp")->LoadErrors(); },
       "F.frm: File not found: '" + ansi(folder / "F.frx") + "'"},
      {"a group's missing project",
       [&] {
         auto vbe = VBE::Create();
         vbe->OpenProject(folder / "G.vbg");
         return vbe->LoadErrors();
       },
       ansi(folder / "G.vbg") + "(2): File not found: '" + ansi(folder / "Lost.vbp") + "'"},
      {"an import of a missing file",
       [&] {
         auto p = VBE::Create()->VBProjects()->Add(vbext_pt_StandardExe);
         return std::vector<std::string>{zazav::test::RaisedError([&] {
                                           p->VBComponents()->ImportFile(folder / "No.bas");
                                         }).Description()};
       },
       "File not found: '" + ansi(folder / "No.bas") + "'"},
      {"a save over a read-only file",
       [&] {
         auto vbe = VBE::Create();
         auto p = vbe->VBProjects()->Add(vbext_pt_StandardExe);
         auto m = p->VBComponents()->ImportFile(folder / "M.bas");
         p->SaveAs(folder / "Q.vbp");
         m->CodeModule()->InsertLines(1, "' more");
         fs::permissions(folder / "M.bas", fs::perms::all, fs::perm_options::remove);
         fs::permissions(folder / "M.bas", fs::perms::owner_read, fs::perm_options::add);
         const std::string said = zazav::test::RaisedError([&] { p->Save(); }).Description();
         fs::permissions(folder / "M.bas", fs::perms::owner_write, fs::perm_options::add);
         return std::vector<std::string>{said};
       },
       "Cannot write '" + ansi(folder / "M.bas") + "': the file is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> said = c.said();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& s) {
      return s.find(c.expected) != std::string::npos;
    })) << (said.empty() ? "" : said.front());
  }
}

// A path longer than Windows allows is quoted by its first and last 120 characters, not bytes, and
// a terminal gets both back as the file system names them.
TEST(VbideFiles, APathTooLongForWindowsIsQuotedByItsEnds) {
  std::string e = "/", chinese = "/";
  for (int k = 0; k < 300; ++k) {
    e += "\xC3\xA9";
    chinese += "\xE6\xBA\x90";
  }
  const struct {
    std::string path;
    std::string shown;
    size_t bytes;  // of one character
  } cases[] = {
      {e, "/" + std::string(119, '\xE9') + "..." + std::string(120, '\xE9'), 2},
      {chinese, "/" + std::string(119, '?') + "..." + std::string(120, '?'), 3},
      {std::string(260, 'a'), std::string(260, 'a'), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.substr(0, 8));
    EXPECT_EQ(PathForMessage(c.path), c.shown);
    const std::string back = c.path.size() <= 260
                                 ? c.path
                                 : c.path.substr(0, 1 + c.bytes * 119) + "..." +
                                       c.path.substr(c.path.size() - c.bytes * 120);
    EXPECT_EQ(vb::MessageInUtf8("'" + c.shown + "'"), "'" + back + "'");
  }
}

TEST(VbideFiles, AComponentImportedFromAFolderRemovedSinceIsSavedBesideTheProject) {
  TempDir dir, work;
  test::CopyTree(test::Examples(), dir.path());
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(dir.path() / "Example.vbp");
  const fs::path folder = work.path() / "TempVB6" / "20240102_345";
  fs::create_directories(folder);
  fs::copy_file(test::Examples() / "frmMain.frm", folder / "frmCopy.FRM");
  fs::copy_file(test::Examples() / "frmMain.frx", folder / "frmCopy.FRX");
  std::string text = ReadFileBytes(folder / "frmCopy.FRM");
  for (const std::string from : {"frmMain", "\"frmMain.frx\""}) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
      text.replace(at, from.size(), from[0] == '"' ? "\"frmCopy.frx\"" : "frmCopy");
  }
  WriteFileBytes(folder / "frmCopy.FRM", text);
  auto imported = p->VBComponents()->Import((folder / "frmCopy.FRM").string());
  ASSERT_EQ(imported->File().Companion(), ReadFileBytes(test::Examples() / "frmMain.frx"));
  EXPECT_EQ(imported->SaveFileName(), "frmCopy.FRM");  // its own file while that is there
  EXPECT_TRUE(imported->HasOwnFile());
  fs::remove_all(work.path() / "TempVB6");
  EXPECT_EQ(imported->SaveFileName(), "frmCopy.frm");  // the name the save below gives it
  EXPECT_FALSE(imported->HasOwnFile());

  p->Save();
  EXPECT_TRUE(imported->HasOwnFile());
  EXPECT_FALSE(fs::exists(folder));  // never made again
  EXPECT_EQ(ReadFileBytes(dir.path() / "frmCopy.frm"), text);
  EXPECT_EQ(ReadFileBytes(dir.path() / "frmCopy.frx"),
            ReadFileBytes(test::Examples() / "frmMain.frx"));
  const std::string vbp = ReadFileBytes(dir.path() / "Example.vbp");
  EXPECT_NE(vbp.find("Form=frmCopy.frm\r\n"), std::string::npos) << vbp;
  auto again = VBE::Create()->OpenProject(dir.path() / "Example.vbp");
  EXPECT_TRUE(again->LoadErrors().empty());
  EXPECT_EQ(again->VBComponents()->Item("frmCopy")->Serialize(), text);
}

// A component without a file of its own goes beside the project file under its name. A file
// already there that the project did not read or write (another project's module, the person's
// own file, a link) is replaced only when the caller says so: else the save raises error 58
// naming it and writes nothing. Saved once, the file is the component's own and a save writes
// it again without a word.
TEST(VbideFiles, ASaveReplacesNoFileTheProjectDidNotReadOrWrite) {
  TempDir work;
  // A form with its companion, imported from a work folder that is removed since.
  auto importForm = [&](VBProject& p) {
    const fs::path folder = work.path() / "snippet";
    fs::create_directories(folder);
    WriteFileBytes(folder / "frmNew.frm",
                   "VERSION 5.00\r\nBegin VB.Form frmNew \r\n   Icon = \"frmNew.frx\":0000\r\n"
                   "End\r\nAttribute VB_Name = \"frmNew\"\r\n");
    WriteFileBytes(folder / "frmNew.frx", "\1\2\3");
    auto c = p.VBComponents()->Import((folder / "frmNew.frm").string());
    fs::remove_all(folder);
    return c;
  };
  auto addModule = [](VBProject& p) {
    auto c = p.VBComponents()->Add(vbext_ct_StdModule);
    c->CodeModule()->InsertLines(1, "Option Explicit");
    return c;
  };
  const std::string theirs = "Attribute VB_Name = \"Module1\"\r\n' another project's\r\n";
  const struct {
    const char* what;
    std::function<std::shared_ptr<VBComponent>(VBProject&)> add;
    std::function<void(const fs::path&)> there;  // puts the file in the way into the folder
    std::vector<std::string> inTheWay;
  } cases[] = {
      {"another project's module",
       addModule,
       [&](const fs::path& d) { WriteFileBytes(d / "Module1.bas", theirs); },
       {"Module1.bas"}},
      {"another project's module, named in another letter case",
       addModule,
       [&](const fs::path& d) { WriteFileBytes(d / "module1.BAS", theirs); },
       {"module1.BAS"}},
      {"a link that leads nowhere",
       addModule,
       [](const fs::path& d) { fs::create_symlink(d / "gone.bas", d / "Module1.bas"); },
       {"Module1.bas"}},
      {"the person's picture where the companion goes",
       importForm,
       [](const fs::path& d) { WriteFileBytes(d / "frmNew.frx", "a picture"); },
       {"frmNew.frx"}},
      {"both files of a form",
       importForm,
       [](const fs::path& d) {
         WriteFileBytes(d / "frmNew.frm", "mine");
         WriteFileBytes(d / "frmNew.frx", "mine too");
       },
       {"frmNew.frm", "frmNew.frx"}},
      {"both files of a form, in other letter cases",
       importForm,
       [](const fs::path& d) {
         WriteFileBytes(d / "FRMNEW.frm", "mine");
         WriteFileBytes(d / "frmnew.FRX", "mine too");
       },
       {"FRMNEW.frm", "frmnew.FRX"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = work.path() / ("p" + std::to_string(++n));
    test::CopyTree(test::Examples(), dir);
    auto p = VBE::Create()->OpenProject(dir / "Example.vbp");
    auto added = c.add(*p);
    c.there(dir);
    const auto before = FilesOf(dir);
    std::vector<fs::path> inTheWay;
    for (const std::string& f : c.inTheWay)
      inTheWay.push_back(dir / f);
    EXPECT_EQ(p->FilesInTheWay(), inTheWay);

    const vb::VbError e = zazav::test::RaisedError([&] { p->Save(); });
    EXPECT_EQ(e.Number(), 58);
    EXPECT_EQ(std::string(e.Description()),
              "Cannot write '" + inTheWay.front().string() + "' for " + added->Name() +
                  ": a file of that name is there already, which the project did not read or "
                  "write; rename " +
                  added->Name() + " or move that file away");
    // Told to replace one of two files, it still writes nothing.
    EXPECT_EQ(ErrorNumberOf([&] { p->Save({inTheWay.back()}); }), inTheWay.size() > 1 ? 58 : 0);
    if (inTheWay.size() > 1) {
      EXPECT_EQ(FilesOf(dir), before);
      EXPECT_FALSE(p->Saved());
      EXPECT_FALSE(added->HasOwnFile());
      p->Save(inTheWay);
    }
    EXPECT_TRUE(p->Saved());
    EXPECT_EQ(ReadFileBytes(dir / added->SaveFileName()), added->Serialize());
    if (added->File().HasCompanion()) {
      EXPECT_EQ(ReadFileBytes(inTheWay.back().extension() == ".FRX" ? inTheWay.back()
                                                                    : dir / "frmNew.frx"),
                "\1\2\3");
    }
    // The files in the way were replaced, not joined by files whose names differ in case alone.
    std::set<std::string> folded;
    for (const auto& [file, bytes] : FilesOf(dir))
      EXPECT_TRUE(folded.insert(vb::AnsiLCase(file)).second) << file;
    EXPECT_EQ(vbide::VBE::Create()->OpenProject(dir / "Example.vbp")->LoadErrors(),
              std::vector<std::string>{});
    // Its own file from now on: changed and saved again without a word.
    EXPECT_TRUE(p->FilesInTheWay().empty());
    added->CodeModule()->InsertLines(1, "' again");
    p->Save();
    EXPECT_TRUE(p->Saved());
  }

  // Nothing in the way, only the refusal: the file stays, the component unsaved, no file written.
  const fs::path dir = work.path() / "refused";
  test::CopyTree(test::Examples(), dir);
  WriteFileBytes(dir / "Module1.bas", theirs);
  auto p = VBE::Create()->OpenProject(dir / "Example.vbp");
  auto added = addModule(*p);
  const auto before = FilesOf(dir);
  EXPECT_EQ(ErrorNumberOf([&] { p->Save(); }), 58);
  EXPECT_EQ(FilesOf(dir), before);
  EXPECT_FALSE(p->Saved());
  EXPECT_FALSE(added->HasOwnFile());
  // Renamed, it goes beside the file of the other.
  added->SetName("mMine");
  EXPECT_TRUE(p->FilesInTheWay().empty());
  p->Save();
  EXPECT_EQ(ReadFileBytes(dir / "Module1.bas"), theirs);
  EXPECT_EQ(ReadFileBytes(dir / "mMine.bas"),
            "Attribute VB_Name = \"mMine\"\r\nOption Explicit\r\n");

  // Saved as a project file in another folder, where the module's name is taken: the same, and
  // the project keeps its own project file.
  const fs::path other = work.path() / "other";
  WriteFileBytes(other / "Module1.bas", theirs);
  addModule(*p);
  EXPECT_EQ(p->FilesInTheWay(other / "Copy.vbp"), std::vector<fs::path>{other / "Module1.bas"});
  EXPECT_EQ(ErrorNumberOf([&] { p->SaveAs(other / "Copy.vbp"); }), 58);
  EXPECT_EQ(p->FilePath(), dir / "Example.vbp");
  EXPECT_EQ(ReadFileBytes(other / "Module1.bas"), theirs);
  EXPECT_FALSE(fs::exists(other / "Copy.vbp"));
  p->SaveAs(other / "Copy.vbp", {other / "Module1.bas"});
  EXPECT_EQ(ReadFileBytes(other / "Module1.bas"),
            "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
}

// A file that another program changed since the project read it (or last wrote it), of a
// component changed here too: a save would put the IDE's text over that change. It is listed,
// and a save writes it only when told to replace it; told to keep it, the save writes the rest
// and leaves the component's files as they are and the component unsaved; told neither, it raises
// error 75 naming the file and writes nothing. A form goes with its companion. A component not
// changed here leaves such a change as it is, and a file that another program removed, or that
// holds what the save would write, loses nothing.
TEST(VbideFiles, ASaveWritesOverAnotherProgramsChangeOnlyWhenTold) {
  const std::string form =
      "VERSION 5.00\r\nBegin VB.Form frmF \r\n   Icon            =   \"F.frx\":0000\r\nEnd\r\n"
      "Attribute VB_Name = \"frmF\"\r\n";
  auto append = [](const fs::path& file, const std::string& text) {
    WriteFileBytes(file, ReadFileBytes(file) + text);
  };
  auto edit = [](VBProject& p, const char* name) {
    p.VBComponents()->Item(name)->CodeModule()->InsertLines(1, "' typed here");
  };
  const struct Case {
    const char* what;
    const char* edited;  // besides mB, which no other program changes
    std::function<void(const fs::path& dir, VBProject& p)> outside;
    std::vector<std::string> changed;  // what FilesChangedOutside lists
    const char* saveAs = nullptr;      // a project file elsewhere (the components keep theirs)
  } cases[] = {
      {"a module another program appended a line to",
       "mA",
       [&](const fs::path& d, VBProject&) { append(d / "A.bas", "' pulled\r\n"); },
       {"A.bas"}},
      {"a form whose companion another program changed",
       "frmF",
       [](const fs::path& d, VBProject&) { WriteFileBytes(d / "F.frx", "a new picture"); },
       {"F.frx"}},
      {"a form both of whose files another program changed",
       "frmF",
       [&](const fs::path& d, VBProject&) {
         append(d / "F.frm", "' pulled\r\n");
         WriteFileBytes(d / "F.frx", "a new picture");
       },
       {"F.frm", "F.frx"}},
      {"the module saved as part of a project elsewhere",
       "mA",
       [&](const fs::path& d, VBProject&) { append(d / "A.bas", "' pulled\r\n"); },
       {"A.bas"},
       "elsewhere/P.vbp"},
      {"a module not changed here",
       nullptr,
       [&](const fs::path& d, VBProject&) { append(d / "A.bas", "' pulled\r\n"); },
       {}},
      {"a form not changed here whose companion another program changed",
       nullptr,
       [](const fs::path& d, VBProject&) { WriteFileBytes(d / "F.frx", "a new picture"); },
       {}},
      {"another program wrote the text of the IDE",
       "mA",
       [](const fs::path& d, VBProject& p) {
         WriteFileBytes(d / "A.bas", p.VBComponents()->Item("mA")->Serialize());
       },
       {}},
      {"another program removed the file",
       "mA",
       [](const fs::path& d, VBProject&) { fs::remove(d / "A.bas"); },
       {}},
  };
  for (const Case& c : cases) {
    for (const char* told : {"neither", "keep", "replace"}) {
      SCOPED_TRACE(std::string(c.what) + ", told to " + told);
      TempDir work;
      const fs::path dir = work.path();
      WriteFileBytes(dir / "P.vbp",
                     "Type=Exe\r\nModule=mA; A.bas\r\nModule=mB; B.bas\r\nForm=F.frm\r\n");
      WriteFileBytes(dir / "A.bas", "Attribute VB_Name = \"mA\"\r\n");
      WriteFileBytes(dir / "B.bas", "Attribute VB_Name = \"mB\"\r\n");
      WriteFileBytes(dir / "F.frm", form);
      WriteFileBytes(dir / "F.frx", "a picture");
      auto p = VBE::Create()->OpenProject(dir / "P.vbp");
      ASSERT_EQ(p->LoadErrors(), std::vector<std::string>{});
      edit(*p, "mB");
      if (c.edited) edit(*p, c.edited);
      c.outside(dir, *p);
      const fs::path projectFile = c.saveAs ? dir / c.saveAs : fs::path();
      std::vector<fs::path> changed;
      for (const std::string& f : c.changed)
        changed.push_back(dir / f);
      EXPECT_EQ(p->FilesChangedOutside(projectFile), changed);
      auto save = [&](const std::vector<fs::path>& replace, const std::vector<fs::path>& keep) {
        if (c.saveAs)
          p->SaveAs(projectFile, replace, keep);
        else
          p->Save(replace, keep);
      };
      const auto before = FilesOf(dir);
      auto mB = p->VBComponents()->Item("mB");
      if (changed.empty()) {
        save({}, {});
        EXPECT_TRUE(p->Saved());
        const auto after = FilesOf(dir);
        for (const auto& [name, bytes] : before)
          if (name != "B.bas" && (!c.edited || name != "A.bas")) {
            EXPECT_EQ(after.at(name), bytes) << name;
          }
        for (const auto& comp : *p->VBComponents()) {
          if (!comp->File().Changed() && comp->Name() != "mA") {
            EXPECT_EQ(ReadFileBytes(comp->FilePath()), comp->Serialize()) << comp->Name();
          }
        }
        if (c.edited) {
          EXPECT_EQ(ReadFileBytes(dir / "A.bas"), p->VBComponents()->Item("mA")->Serialize());
        }
        continue;
      }
      auto component = p->VBComponents()->Item(c.edited);
      const std::string text = component->Serialize();
      if (std::string(told) == "neither") {
        const vb::VbError e = zazav::test::RaisedError([&] { save({}, {}); });
        EXPECT_EQ(e.Number(), 75);
        EXPECT_EQ(std::string(e.Description()),
                  "Cannot write '" + changed.front().string() + "' for " + c.edited +
                      ": another program changed it since it was opened, and " + c.edited +
                      " was changed here too");
        EXPECT_EQ(FilesOf(dir), before);
        EXPECT_FALSE(mB->Saved());
        EXPECT_FALSE(component->Saved());
      } else if (std::string(told) == "keep") {
        save({}, changed);
        EXPECT_TRUE(mB->Saved());
        EXPECT_EQ(ReadFileBytes(dir / "B.bas"), mB->Serialize());
        EXPECT_FALSE(component->Saved());
        EXPECT_FALSE(p->Saved());
        EXPECT_EQ(component->Serialize(), text);
        for (const char* name : {"A.bas", "F.frm", "F.frx"})
          EXPECT_EQ(ReadFileBytes(dir / name), before.at(name)) << name;
        // Asked again at the next save, the change still there.
        EXPECT_EQ(p->FilesChangedOutside(projectFile), changed);
      } else {
        save(changed, {});
        EXPECT_TRUE(p->Saved());
        EXPECT_EQ(ReadFileBytes(component->FilePath()), text);
        if (component->File().HasCompanion()) {
          EXPECT_EQ(ReadFileBytes(dir / "F.frx"), "a picture");
        }
        // What it wrote is what the next save compares with: changed again here alone, nothing
        // to ask; changed by another program since, asked again.
        edit(*p, c.edited);
        EXPECT_EQ(p->FilesChangedOutside(projectFile), std::vector<fs::path>{});
        append(component->FilePath(), "' pulled again\r\n");
        EXPECT_EQ(p->FilesChangedOutside(projectFile),
                  std::vector<fs::path>{component->FilePath()});
      }
    }
  }
}

// The project file as another program changed it since it was read (a pull added a module's
// line): a save whose project lines are as read leaves it so, as it leaves a component not changed
// here. When the lines changed here too (a module added), it is listed with the files changed
// outside: told to replace it, the save writes it; told to keep it, the save writes the rest and
// leaves it, and the project stays unsaved until its lines are written; told neither, error 75.
TEST(VbideFiles, AProjectFileAnotherProgramChangedIsWrittenOverOnlyWhenTold) {
  const std::string project = "Type=Exe\r\nModule=mA; A.bas\r\nName=\"P\"\r\n";
  const std::string pulled = project + "Module=mPulled; Pulled.bas\r\n";
  for (const char* told : {"nothing to tell", "neither", "keep", "replace"}) {
    SCOPED_TRACE(told);
    TempDir work;
    const fs::path dir = work.path(), vbp = dir / "P.vbp";
    WriteFileBytes(vbp, project);
    WriteFileBytes(dir / "A.bas", "Attribute VB_Name = \"mA\"\r\n");
    auto p = VBE::Create()->OpenProject(vbp);
    p->VBComponents()->Item("mA")->CodeModule()->InsertLines(1, "' typed here");
    const bool added = std::string(told) != "nothing to tell";
    if (added) p->VBComponents()->Add(vbext_ct_StdModule);
    WriteFileBytes(vbp, pulled);
    const auto before = FilesOf(dir);
    if (!added) {
      EXPECT_EQ(p->FilesChangedOutside(), std::vector<fs::path>{});
      p->Save();
      EXPECT_TRUE(p->Saved());
      EXPECT_EQ(ReadFileBytes(vbp), pulled);
      EXPECT_NE(ReadFileBytes(dir / "A.bas").find("' typed here"), std::string::npos);
      continue;
    }
    EXPECT_EQ(p->FilesChangedOutside(), std::vector<fs::path>{vbp});
    if (std::string(told) == "neither") {
      EXPECT_EQ(ErrorNumberOf([&] { p->Save(); }), 75);
      EXPECT_EQ(FilesOf(dir), before);
    } else if (std::string(told) == "keep") {
      p->Save({}, {vbp});
      EXPECT_EQ(ReadFileBytes(vbp), pulled);
      EXPECT_TRUE(p->VBComponents()->Item("Module1")->Saved());
      EXPECT_TRUE(fs::exists(dir / "Module1.bas"));
      EXPECT_FALSE(p->Saved());
      EXPECT_EQ(p->FilesChangedOutside(), std::vector<fs::path>{vbp});
      // Told to replace it at the next save, the lines written list the module added.
      p->Save({vbp});
      EXPECT_TRUE(p->Saved());
      EXPECT_NE(ReadFileBytes(vbp).find("Module=Module1; Module1.bas\r\n"), std::string::npos);
    } else {
      p->Save({vbp});
      EXPECT_TRUE(p->Saved());
      EXPECT_EQ(ReadFileBytes(vbp), p->SerializeProjectFile(dir));
      EXPECT_NE(ReadFileBytes(vbp).find("Module=Module1; Module1.bas\r\n"), std::string::npos);
      // What it wrote is what the next save compares with.
      p->VBComponents()->Add(vbext_ct_StdModule);
      EXPECT_EQ(p->FilesChangedOutside(), std::vector<fs::path>{});
    }
  }
}

// A DHTML page designer's companion is a .dsx, which its head names; saving and exporting it
// write a .dsx too, never a .dca the head does not name.
TEST(VbideFiles, ADhtmlPagesCompanionKeepsItsKindOnSaveAndExport) {
  TempDir dir, from;
  test::CopyTree(test::Examples(), dir.path());
  auto p = VBE::Create()->OpenProject(dir.path() / "Example.vbp");
  const std::string binary("dsx\0<HTML>\x80\xFF", 12);
  const auto page = [](const std::string& companion) {
    return "VERSION 5.00\r\nBegin {90290CCD-F27D-11D0-8031-00C04FB6C701} Page \r\n"
           "   ClientHeight    =   5445\r\n   id              =   \"Page\"\r\n"
           "   HTMLDocument    =   \"" +
           companion +
           "\":0000\r\nEnd\r\nAttribute VB_Name = \"Page\"\r\n"
           "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
           "Attribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = True\r\n"
           "Option Explicit\r\n";
  };
  WriteFileBytes(from.path() / "Page.dsr", page("Page.dsx"));
  WriteFileBytes(from.path() / "Page.dsx", binary);
  auto c = p->VBComponents()->Import((from.path() / "Page.dsr").string());
  ASSERT_EQ(c->File().Companion(), binary);
  EXPECT_EQ(fs::path(c->FileNames(2)).filename(), "Page.dsx");

  c->CodeModule()->InsertLines(2, "' changed");
  p->Save();  // into its own file, where it was imported from
  EXPECT_EQ(ReadFileBytes(from.path() / "Page.dsx"), binary);
  EXPECT_FALSE(fs::exists(from.path() / "Page.dca"));
  EXPECT_NE(ReadFileBytes(from.path() / "Page.dsr").find("' changed"), std::string::npos);
  EXPECT_NE(ReadFileBytes(from.path() / "Page.dsr").find("\"Page.dsx\":0000"), std::string::npos);
  EXPECT_EQ(fs::path(c->FileNames(2)).filename(), "Page.dsx");

  c->Export((dir.path() / "Other.dsr").string());
  EXPECT_EQ(ReadFileBytes(dir.path() / "Other.dsx"), binary);
  EXPECT_FALSE(fs::exists(dir.path() / "Other.dca"));
  EXPECT_NE(ReadFileBytes(dir.path() / "Other.dsr").find("\"Other.dsx\":0000"), std::string::npos);

  auto again = VBE::Create()->OpenProject(dir.path() / "Example.vbp");
  EXPECT_TRUE(again->LoadErrors().empty());
  EXPECT_EQ(again->VBComponents()->Item("Page")->File().Companion(), binary);
}

TEST(VbideFiles, ATestCanMakeTheNextImportFailWithAChosenError) {
  test::Ide ide;
  TempDir dir;
  WriteFileBytes(dir.path() / "mOne.bas", "Attribute VB_Name = \"mOne\"\r\n");
  VBComponents::FailNextImport(50058, "Failed to load control");
  try {
    ide.project->VBComponents()->Import((dir.path() / "mOne.bas").string());
    ADD_FAILURE() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), 50058);
    EXPECT_EQ(e.Description(), "Failed to load control");
  }
  EXPECT_EQ(ide.project->VBComponents()->Count(), 0);
  // Only the next one.
  EXPECT_EQ(ide.project->VBComponents()->Import((dir.path() / "mOne.bas").string())->Name(),
            "mOne");
}

TEST(VbideFiles, RenamingTheStartupFormUpdatesTheProjectFile) {
  TempDir dir;
  test::CopyTree(test::Fixtures() / "group", dir.path());
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(dir.path() / "App" / "App.vbp");
  p->VBComponents()->Item("frmMdi")->SetName("frmShell");
  p->Save();
  const std::string vbp = ReadFileBytes(dir.path() / "App" / "App.vbp");
  EXPECT_NE(vbp.find("Startup=\"frmShell\"\r\n"), std::string::npos) << vbp;
  EXPECT_NE(vbp.find("Form=forms\\frmMdi.frm\r\n"), std::string::npos) << vbp;
  EXPECT_TRUE(VBE::Create()->OpenProject(dir.path() / "App" / "App.vbp")->LoadErrors().empty());
}

TEST(VbideFiles, NewComponentsAreSavedAndListedInTheProjectFile) {
  TempDir dir;
  test::CopyTree(test::Examples(), dir.path());
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(dir.path() / "Example.vbp");
  auto m = p->VBComponents()->Add(vbext_ct_StdModule);
  m->CodeModule()->InsertLines(1, "Option Explicit");
  p->VBComponents()->Add(vbext_ct_VBForm);
  p->VBComponents()->Item("mMain")->SetName("mStart");
  p->VBComponents()->Remove(p->VBComponents()->Item("CItem"));
  EXPECT_FALSE(p->Saved());
  p->Save();
  EXPECT_TRUE(p->Saved());
  const std::string vbp = ReadFileBytes(dir.path() / "Example.vbp");
  EXPECT_NE(vbp.find("Module=mStart; mMain.bas\r\n"), std::string::npos) << vbp;
  EXPECT_NE(vbp.find("UserControl=ucLed.ctl\r\nModule=Module1; Module1.bas\r\nForm=Form1.frm\r\n"),
            std::string::npos)
      << vbp;
  EXPECT_EQ(vbp.find("CItem;"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir.path() / "Module1.bas"),
            "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n");
  EXPECT_EQ(ReadFileBytes(dir.path() / "Form1.frm"),
            "VERSION 5.00\r\nBegin VB.Form Form1 \r\n"
            "   Caption         =   \"Form1\"\r\n   ClientHeight    =   3090\r\n"
            "   ClientLeft      =   60\r\n   ClientTop       =   450\r\n"
            "   ClientWidth     =   4680\r\n   LinkTopic       =   \"Form1\"\r\n"
            "   ScaleHeight     =   3090\r\n   ScaleWidth      =   4680\r\n"
            "   StartUpPosition =   3  'Windows Default\r\nEnd\r\n"
            "Attribute VB_Name = \"Form1\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
            "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\n"
            "Attribute VB_Exposed = False\r\n");
  // A new file gets the permissions any new file gets there, not a private temporary's.
  WriteFileBytes(dir.path() / "plain.txt", "x");
  EXPECT_EQ(fs::status(dir.path() / "Module1.bas").permissions(),
            fs::status(dir.path() / "plain.txt").permissions());
  EXPECT_NE(ReadFileBytes(dir.path() / "mMain.bas").find("Attribute VB_Name = \"mStart\"\r\n"),
            std::string::npos);

  auto again = VBE::Create()->OpenProject(dir.path() / "Example.vbp");
  EXPECT_TRUE(again->LoadErrors().empty());
  EXPECT_EQ(again->VBComponents()->Count(), 8);
  EXPECT_EQ(again->VBComponents()->Item("Form1")->Designer()->VBControls()->Count(), 0);
}

// The names and the files the component lines of a saved project file give, each folded as VB
// and Windows compare them (a file by its path from the project's folder), with how often.
std::map<std::string, int> NamesAndFilesOfLines(const fs::path& vbp) {
  std::map<std::string, int> out;
  const std::string text = ReadFileBytes(vbp);
  for (size_t at = 0, end; at < text.size(); at = end + 2) {
    end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    const size_t eq = line.find('=');
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key != "Module" && key != "Class" && key != "Form" && key != "UserControl") continue;
    const size_t semi = value.find("; ");
    if (semi != std::string::npos) ++out["name " + vb::AnsiLCase(value.substr(0, semi))];
    const std::string file = semi == std::string::npos ? value : value.substr(semi + 2);
    ++out["file " + vb::NativeLCase((vbp.parent_path() / vb::NativePath(file))
                                        .lexically_normal()
                                        .lexically_relative(vbp.parent_path())
                                        .string())];
  }
  return out;
}

// A new component's default name, and the file it goes to beside the project file under that
// name, skip every name and every file a component line of the project gives, letter case
// ignored: also those of a component whose file is missing or did not load, whose line the
// project keeps. Saved and opened again, the project file names each component and each file
// once, and the new component opens from its file. A file beside the project that nothing of it
// names does not count: the save asks before it replaces that file. A loaded module renamed away
// leaves its name to the new one unless its file beside the project keeps it; renamed back, the
// name is its own again, and the rename is no clash with its own line.
TEST(VbideFiles, ANewComponentTakesNoNameAndNoFileThatALineOfTheProjectGives) {
  const std::string mMain = "Attribute VB_Name = \"mMain\"\r\nSub Main()\r\nEnd Sub\r\n";
  const std::string mX = "Attribute VB_Name = \"mX\"\r\n";
  // A Jet lock file: machine and user names padded with blanks and NUL bytes.
  const std::string lock = "PC-7" + std::string(28, ' ') + "Admin" + std::string(27, '\0');
  const struct {
    const char* what;
    std::string lines;                         // the component lines of P.vbp
    std::map<std::string, std::string> files;  // beside P.vbp
    vbext_ComponentType type;
    std::string added;  // the new component's name
    std::string line;   // its line in the project file saved
    // A loaded component's renames before the Add, from its name as it opened: each goes
    // through.
    std::vector<std::string> renames = {};
    bool inTheWay = false;  // its file is there, named by nothing
  } cases[] = {
      {"a missing module named Module1",
       "Module=Module1; Gone.bas\r\nModule=mMain; mMain.bas\r\n",
       {{"mMain.bas", mMain}},
       vbext_ct_StdModule,
       "Module2",
       "Module=Module2; Module2.bas"},
      {"a lock file that is gone, listed as Module1",
       "Module=Module1; bd1.ldb\r\nModule=mMain; mMain.bas\r\n",
       {{"mMain.bas", mMain}},
       vbext_ct_StdModule,
       "Module2",
       "Module=Module2; Module2.bas"},
      {"a lock file that is there, listed as Module1",
       "Module=mMain; mMain.bas\r\nModule=Module1; bd1.ldb\r\n",
       {{"mMain.bas", mMain}, {"bd1.ldb", lock}},
       vbext_ct_StdModule,
       "Module2",
       "Module=Module2; Module2.bas"},
      {"a missing module named in other letters",
       "Module=MODULE1; Gone.bas\r\nModule=module2; Gone2.bas\r\n",
       {},
       vbext_ct_StdModule,
       "Module3",
       "Module=Module3; Module3.bas"},
      {"Module2.bas the file of another module",
       "Module=Module1; Gone.bas\r\nModule=mX; Module2.bas\r\n",
       {{"Module2.bas", mX}},
       vbext_ct_StdModule,
       "Module3",
       "Module=Module3; Module3.bas"},
      {"missing files named in other letters and through another folder",
       "Module=mY; MODULE1.BAS\r\nModule=mZ; ..\\p\\.\\module2.Bas\r\n",
       {},
       vbext_ct_StdModule,
       "Module3",
       "Module=Module3; Module3.bas"},
      {"the file of a module renamed since it was opened",
       "Module=Module1; Module1.bas\r\n",
       {{"Module1.bas", "Attribute VB_Name = \"Module1\"\r\n"}},
       vbext_ct_StdModule,
       "Module2",
       "Module=Module2; Module2.bas",
       {"Module1", "mFirst"}},
      // Its own line gives its name again, and the module bears it.
      {"a module renamed away and back",
       "Module=Module1; Module1.bas\r\n",
       {{"Module1.bas", "Attribute VB_Name = \"Module1\"\r\n"}},
       vbext_ct_StdModule,
       "Module2",
       "Module=Module2; Module2.bas",
       {"Module1", "modMain", "Module1"}},
      // Saved, its line would say Module=modMain; Sub\Module1.bas: nothing gives Module1 or the
      // file beside the project.
      {"a module in another folder renamed away",
       "Module=Module1; Sub\\Module1.bas\r\n",
       {{"Sub/Module1.bas", "Attribute VB_Name = \"Module1\"\r\n"}},
       vbext_ct_StdModule,
       "Module1",
       "Module=Module1; Module1.bas",
       {"Module1", "modMain"}},
      {"a module in another folder renamed away and back",
       "Module=Module1; Sub\\Module1.bas\r\n",
       {{"Sub/Module1.bas", "Attribute VB_Name = \"Module1\"\r\n"}},
       vbext_ct_StdModule,
       "Module2",
       "Module=Module2; Module2.bas",
       {"Module1", "modMain", "MODMAIN", "Module1"}},
      {"a class beside missing ones",
       "Class=Class1; Gone.cls\r\nClass=cY; class2.CLS\r\n",
       {},
       vbext_ct_ClassModule,
       "Class3",
       "Class=Class3; Class3.cls"},
      {"a form beside missing ones",
       "Form=Form1.frm\r\nForm=FORM2.FRM\r\n",
       {},
       vbext_ct_VBForm,
       "Form3",
       "Form=Form3.frm"},
      {"a user control beside a missing one",
       "UserControl=UserControl1.ctl\r\n",
       {},
       vbext_ct_UserControl,
       "UserControl2",
       "UserControl=UserControl2.ctl"},
      // Another module's name for a file of another kind takes nothing from a form.
      {"a form beside a module whose file is Form1.bas",
       "Module=mX; Form1.bas\r\n",
       {{"Form1.bas", mX}},
       vbext_ct_VBForm,
       "Form1",
       "Form=Form1.frm"},
      {"a file that no line names",
       "Module=mMain; mMain.bas\r\n",
       {{"mMain.bas", mMain}, {"Module1.bas", mX}},
       vbext_ct_StdModule,
       "Module1",
       "Module=Module1; Module1.bas",
       {},
       true},
  };
  TempDir work;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = work.path() / std::to_string(++n) / "P";
    const fs::path vbp = dir / "P.vbp";
    WriteFileBytes(vbp, "Type=Exe\r\n" + c.lines + "Name=\"P\"\r\n");
    for (const auto& [name, bytes] : c.files)
      WriteFileBytes(dir / name, bytes);
    auto p = VBE::Create()->OpenProject(vbp);
    const std::vector<std::string> errors = p->LoadErrors();
    for (size_t i = 1; i < c.renames.size(); ++i)
      EXPECT_EQ(
          ErrorNumberOf([&] { p->VBComponents()->Item(c.renames[i - 1])->SetName(c.renames[i]); }),
          0)
          << c.renames[i - 1] << " to " << c.renames[i];

    auto added = p->VBComponents()->Add(c.type);
    EXPECT_EQ(added->Name(), c.added);
    const fs::path file = dir / added->SaveFileName();
    EXPECT_EQ(p->FilesInTheWay(),
              c.inTheWay ? std::vector<fs::path>{file} : std::vector<fs::path>{});
    if (c.inTheWay) {
      EXPECT_EQ(ErrorNumberOf([&] { p->Save(); }), 58);
    }
    EXPECT_EQ(ErrorNumberOf([&] {
                p->Save(c.inTheWay ? std::vector<fs::path>{file} : std::vector<fs::path>{});
              }),
              0);

    const std::string text = ReadFileBytes(vbp);
    EXPECT_NE(text.find("\r\n" + c.line + "\r\n"), std::string::npos) << text;
    for (const auto& [what, count] : NamesAndFilesOfLines(vbp))
      EXPECT_EQ(count, 1) << what << " in\n" << text;
    EXPECT_EQ(ReadFileBytes(file), added->Serialize());
    auto again = VBE::Create()->OpenProject(vbp);
    EXPECT_EQ(again->LoadErrors(), errors);
    if (const auto reopened = again->VBComponents()->Find(c.added)) {
      EXPECT_EQ(reopened->Serialize(), added->Serialize());
    } else {
      ADD_FAILURE() << c.added << " is not there";
    }
    EXPECT_EQ(again->VBComponents()->Count(), p->VBComponents()->Count());
  }
}

// A component renamed or imported takes no name that the project, a component or a line of the
// project file gives (its file missing too), letter case ignored, and one that goes beside the
// project file on its first save no name whose file a line names: the project file would name
// it twice. Its own name in another case is its own. Error 457's text names a line whose file
// is missing (with that file) or did not load when only such a line takes the name, since no
// window shows it, and keeps the IDE's words when a component or the project does.
TEST(VbideFiles, ARenameOrImportTakesNoNameALineOfTheProjectGives) {
  TempDir dir, work;
  WriteFileBytes(dir.path() / "P.vbp",
                 "Type=Exe\r\nForm=Form1.frm\r\nModule=Module1; Gone.bas\r\n"
                 "Module=mMain; mMain.bas\r\nClass=cBad; Bad.cls\r\nForm=Lost.frm\r\n"
                 "Name=\"P\"\r\n");
  WriteFileBytes(
      dir.path() / "Form1.frm",
      "VERSION 5.00\r\nBegin VB.Form frmOld \r\nEnd\r\nAttribute VB_Name = \"frmOld\"\r\n");
  WriteFileBytes(dir.path() / "mMain.bas", "Attribute VB_Name = \"mMain\"\r\n");
  WriteFileBytes(dir.path() / "Bad.cls",
                 "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n");
  WriteFileBytes(work.path() / "In.bas", "Attribute VB_Name = \"MODULE1\"\r\n");
  auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  ASSERT_EQ(p->LoadErrors().size(), 3u);
  auto main = p->VBComponents()->Item("mMain");
  auto added = p->VBComponents()->Add(vbext_ct_VBForm);
  ASSERT_EQ(added->Name(), "Form2");
  const std::string inUse = "Name conflicts with existing module, project, or object library: ";
  const std::string missing = " conflicts with a line of the project whose file is missing: ";
  const auto notFound = [&](const char* file) {
    return " (File not found: '" + (dir.path() / file).string() + "')";
  };
  const struct {
    const char* what;
    std::shared_ptr<VBComponent> component;
    const char* name;
    int32_t error;
    std::string says;
  } cases[] = {
      {"the name of a line whose file is missing", main, "module1", 457,
       "Name" + missing + "Module=Module1; Gone.bas" + notFound("Gone.bas")},
      {"the name of a line whose file did not load", main, "CBAD", 457,
       "Name conflicts with a line of the project whose file did not load: Class=cBad; Bad.cls"},
      {"a new form onto a missing file a line names", added, "lost", 457,
       "The file of lost" + missing + "Form=Lost.frm" + notFound("Lost.frm")},
      {"the project's name", main, "p", 457, inUse + "p"},
      {"another component's name", main, "FRMOLD", 457, inUse + "FRMOLD"},
      {"a new form onto another form's file", added, "Form1", 457, inUse + "Form1"},
      {"a loaded module keeps its own file", main, "Form1", 0, ""},
      {"its own name in another case", main, "FORM1", 0, ""},
  };
  // The description of the error `f` raises; "" for none.
  const auto said = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const vb::VbError& e) {
      return e.Description();
    }
    return std::string();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = c.component->Name();
    EXPECT_EQ(test::ErrorNumberOf([&] { c.component->SetName(c.name); }), c.error);
    EXPECT_EQ(c.component->Name(), c.error ? before : std::string(c.name));
    EXPECT_EQ(said([&] { c.component->SetName(c.name); }), c.says);
  }
  const auto import = [&] { p->VBComponents()->Import((work.path() / "In.bas").string()); };
  EXPECT_EQ(test::ErrorNumberOf(import), 457);
  EXPECT_EQ(said(import), "Name" + missing + "Module=Module1; Gone.bas" + notFound("Gone.bas"));
  EXPECT_EQ(p->VBComponents()->Count(), 3);
}

// A name the code page cannot hold reaches the add-in with "?" for each such character; a
// resolver asked to match them finds the file again when no other file of its folder reads so.
TEST(VbideFiles, NamesTheCodePageCannotHoldAreFoundWhenOnlyOneReadsSo) {
  TempDir dir;
  const std::string form = "\xE7\xAA\x97\xE4\xBD\x93.frm";  // two Chinese characters
  const std::string other = "\xE8\xA1\xA8\xE5\x8D\x95.frm";
  fs::create_directories(dir.path() / "one");
  fs::create_directories(dir.path() / "two");
  WriteFileBytes(dir.path() / "one" / form, "x");
  WriteFileBytes(dir.path() / "two" / form, "x");
  WriteFileBytes(dir.path() / "two" / other, "y");
  WriteFileBytes(dir.path() / "two" / "ab.frm", "z");
  struct Row {
    const char* ref;
    bool matched;       // resolved with the lost characters matched
    fs::path expected;  // relative to the folder
  };
  const Row rows[] = {
      {"one\\??.FRM", true, fs::path("one") / form},
      {"one\\??.frm", false, fs::path("one") / "??.frm"},
      {"two\\??.frm", true, fs::path("two") / "??.frm"},  // two read alike: neither
      {"one\\?.frm", true, fs::path("one") / "?.frm"},
      {"two\\a?.frm", true, fs::path("two") / "a?.frm"},  // "?" stands only for a lost one
  };
  for (const auto& r : rows) {
    PathResolver resolver(r.matched ? PathResolver::LostCharacters::kMatched
                                    : PathResolver::LostCharacters::kNotMatched);
    EXPECT_EQ(resolver.ResolveReference(dir.path(), r.ref), dir.path() / r.expected) << r.ref;
  }
}

// A reference differing from the name on disk only in the letter case of a letter outside ASCII
// reaches the file, as on Windows: the letters fold as VB's text comparison folds them in the code
// page (Windows-1252 here), over names the file system holds in UTF-8. Sharp s has no single
// upper case there, so "SS" is no spelling of it.
TEST(VbideFiles, LetterCaseOutsideAsciiResolvesAsOnWindows) {
  ASSERT_EQ(vb::CodePage(), "WINDOWS-1252");
  TempDir dir;
  const std::string chinese = "\xE7\xAA\x97\xE4\xBD\x93";
  for (const std::string& name : std::vector<std::string>{
           "\xC3\xA9lan.bas", "Gr\xC3\xB6sse.bas", "Stra\xC3\x9F\x65.bas", "\xC3\xBF.bas",
           "M\xC3\xB3"
           "dulos/\xC3\x9Cn\xC3\xAF.bas",
           chinese + "/\xC3\xA9.bas", "caf\xE9.bas"})  // the last in Latin-1 bytes, no UTF-8
    WriteFileBytes(dir.path() / name, "x");
  struct Row {
    std::string ref;       // ANSI, as a project file or a form's head holds it
    std::string expected;  // relative to the folder
  };
  const Row rows[] = {
      {"\xC9LAN.BAS", "\xC3\xA9lan.bas"},
      {"\xC9lan.bas", "\xC3\xA9lan.bas"},
      {"GR\xD6SSE.bas", "Gr\xC3\xB6sse.bas"},
      {"gr\xF6sse.BAS", "Gr\xC3\xB6sse.bas"},
      {"STRA\xDF\x45.BAS", "Stra\xC3\x9F\x65.bas"},
      {"STRASSE.bas", "STRASSE.bas"},  // not there: as written
      {"\x9F.bas", "\xC3\xBF.bas"},    // Y with diaeresis, 0x9F in Windows-1252
      {"m\xD3"
       "DULOS\\\xFCN\xCF.BAS",
       "M\xC3\xB3"
       "dulos/\xC3\x9Cn\xC3\xAF.bas"},
      {"\xC9.bas", "\xC3\x89.bas"},        // no such name in this folder
      {"CAF\xC9.bas", "CAF\xC3\x89.bas"},  // a name that is no UTF-8 is no spelling of it
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.ref);
    EXPECT_EQ(ResolveReference(dir.path(), r.ref), dir.path() / r.expected);
  }
  // A path a program was given reaches a folder named outside the code page, and the name in it
  // by letter case.
  EXPECT_EQ(ResolvePath(dir.path(), chinese + "/\xC3\x89.BAS"),
            dir.path() / chinese / "\xC3\xA9.bas");
  // A project naming its module so opens it whole.
  WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\nModule=M; \xC9LAN.BAS\r\n");
  WriteFileBytes(dir.path() / "\xC3\xA9lan.bas", "Attribute VB_Name = \"M\"\r\n");
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(dir.path() / "P.vbp");
  EXPECT_EQ(p->LoadErrors(), std::vector<std::string>{});
  EXPECT_EQ(p->VBComponents()->Count(), 1);
}

TEST(VbideFiles, NamesOutsideAsciiAreAnsiInTheProjectAndUtf8OnDisk) {
  // A project file written by VB6 on Windows-1252 names "Módulos\Ünï.bas"; the folders on
  // disk carry the same names in UTF-8.
  TempDir dir;
  const fs::path root = dir.path() / "Proyecto \xC3\xB1";
  fs::create_directories(root /
                         "M\xC3\xB3"
                         "dulos");
  const std::string vbp =
      "Type=Exe\r\nModule=mUni; M\xF3"
      "dulos\\\xDCn\xEF.bas\r\nName=\"Proyecto\"\r\n";
  WriteFileBytes(root / "P.vbp", vbp);
  WriteFileBytes(root /
                     "M\xC3\xB3"
                     "dulos" /
                     "\xC3\x9Cn\xC3\xAF.bas",
                 "Attribute VB_Name = \"mUni\"\r\nOption Explicit\r\n");
  auto vbe = VBE::Create();
  auto p = vbe->OpenProject(root / "P.vbp");
  ASSERT_TRUE(p->LoadErrors().empty()) << p->LoadErrors().front();
  auto c = p->VBComponents()->Item("mUni");
  EXPECT_EQ(c->FileNames(1), vb::AnsiPath((root / "M\xC3\xB3"
                                                  "dulos")
                                              .string()) +
                                 "/\xDCn\xEF.bas");
  EXPECT_EQ(p->FileName(), vb::AnsiPath(root.string()) + "/P.vbp");
  // Renamed and saved: the reference stays ANSI, the file stays where it was.
  c->SetName("mUni2");
  p->Save();
  EXPECT_EQ(ReadFileBytes(root / "P.vbp"),
            "Type=Exe\r\nModule=mUni2; M\xF3"
            "dulos\\\xDCn\xEF.bas\r\nName=\"Proyecto\"\r\n");
  EXPECT_EQ(ReadFileBytes(root /
                          "M\xC3\xB3"
                          "dulos" /
                          "\xC3\x9Cn\xC3\xAF.bas"),
            "Attribute VB_Name = \"mUni2\"\r\nOption Explicit\r\n");
}

// Components named outside ASCII as a person names them: a class and a form renamed after Add, a
// module added under a builder's name, and a form with its companion imported from a folder
// removed since (as Insert Snippet imports one). Saved, each file is named in the file system's
// bytes, the project file and the form's head name it in the code page, and the project opens
// again whole.
TEST(VbideFiles, ComponentsNamedOutsideAsciiAreSavedUnderTheirNamesAndOpenAgain) {
  TempDir dir;
  const std::string frx("\0\x01\xFC\xFF", 4);
  const std::string formText =
      "VERSION 5.00\r\nBegin VB.Form Form\xFC \r\n   Caption         =   \"F\"\r\n"
      "   Icon            =   \"Form\xFC.frx\":0000\r\nEnd\r\nAttribute VB_Name = \"Form\xFC\"\r\n"
      "Option Explicit\r\n";
  {
    // Written as Insert Snippet writes it into its work folder, then imported and the folder gone.
    const fs::path work = dir.path() / "work";
    WriteFileBytes(work / "Form\xC3\xBC.frm", formText);
    WriteFileBytes(work / "Form\xC3\xBC.frx", frx);
    auto vbe = VBE::Create();
    auto p = vbe->VBProjects()->Add(vbext_pt_StandardExe);
    auto comps = p->VBComponents();
    comps->Add(vbext_ct_ClassModule)->SetName("Gr\xF6\xDF\x65nListe");  // GrößenListe
    comps->Add(vbext_ct_StdModule)->SetName("Mod\xFCl");
    comps->Add(vbext_ct_VBForm)->SetName("frmCaf\xE9");
    comps->Import(vb::AnsiPath((work / "Form\xC3\xBC.frm").string()));
    fs::remove_all(work);
    p->SaveAs(dir.path() / "P" / "P.vbp");
  }
  const fs::path folder = dir.path() / "P";
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  EXPECT_EQ(names,
            (std::set<std::string>{"P.vbp", "Gr\xC3\xB6\xC3\x9F\x65nListe.cls", "Mod\xC3\xBCl.bas",
                                   "frmCaf\xC3\xA9.frm", "Form\xC3\xBC.frm", "Form\xC3\xBC.frx"}));
  const std::string vbp = ReadFileBytes(folder / "P.vbp");
  for (const char* line :
       {"Class=Gr\xF6\xDF\x65nListe; Gr\xF6\xDF\x65nListe.cls\r\n",
        "Module=Mod\xFCl; Mod\xFCl.bas\r\n", "Form=frmCaf\xE9.frm\r\n", "Form=Form\xFC.frm\r\n"})
    EXPECT_NE(vbp.find(line), std::string::npos) << line << "\n" << vbp;
  EXPECT_EQ(ReadFileBytes(folder / "Form\xC3\xBC.frm"), formText);
  EXPECT_EQ(ReadFileBytes(folder / "Form\xC3\xBC.frx"), frx);

  auto vbe = VBE::Create();
  auto again = vbe->OpenProject(folder / "P.vbp");
  EXPECT_EQ(again->LoadErrors(), std::vector<std::string>{});
  ASSERT_EQ(again->VBComponents()->Count(), 4);
  EXPECT_EQ(again->VBComponents()->Item("Form\xFC")->File().Companion(), frx);
  EXPECT_EQ(again->VBComponents()->Item("Gr\xF6\xDF\x65nListe")->FileNames(1),
            vb::AnsiPath(folder.string()) + "/Gr\xF6\xDF\x65nListe.cls");
  // Saved again, the project file keeps every line.
  again->VBComponents()->Item("Mod\xFCl")->CodeModule()->InsertLines(1, "' more");
  again->Save();
  EXPECT_EQ(ReadFileBytes(folder / "P.vbp"), vbp);
}

// A path holding a character the code page cannot hold has no reference a project file could
// find it by ("??" for two Chinese characters in Windows-1252): the save that would name it so
// is refused, naming the file, and writes nothing. So is an export whose companion would be
// named so in the head.
TEST(VbideFiles, APathTheCodePageCannotHoldIsNeverWrittenAsAReference) {
  ASSERT_EQ(vb::CodePage(), "WINDOWS-1252");
  TempDir dir;
  const std::string chinese = "\xE7\xAA\x97\xE4\xBD\x93";
  const fs::path module = dir.path() / chinese / "M.bas";
  const fs::path form = dir.path() / (chinese + ".frm");
  WriteFileBytes(module, "Attribute VB_Name = \"M\"\r\n");
  WriteFileBytes(
      form,
      "VERSION 5.00\r\nBegin VB.Form F \r\n   Icon            =   \"F.frx\":0000\r\nEnd\r\n"
      "Attribute VB_Name = \"F\"\r\n");
  WriteFileBytes(dir.path() / "F.frx", "frx");
  auto vbe = VBE::Create();
  auto p = vbe->VBProjects()->Add(vbext_pt_StandardExe);
  p->VBComponents()->ImportFile(module);
  auto f = p->VBComponents()->ImportFile(form);
  ASSERT_EQ(f->File().Companion(), "frx");
  struct Case {
    const char* what;
    std::function<void()> act;
    fs::path named;
  };
  const Case cases[] = {
      {"a project naming a module in that folder", [&] { p->SaveAs(dir.path() / "out" / "P.vbp"); },
       module},
      {"an export naming its companion",
       [&] { f->ExportFile(dir.path() / "out" / form.filename()); },
       dir.path() / "out" / (chinese + ".frx")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vb::VbError e = zazav::test::RaisedError(c.act);
    EXPECT_EQ(e.Number(), 75);
    // The message, ANSI text, holds "??" there; shown on a terminal, the name comes back.
    EXPECT_NE(e.Description().find("'" + vb::AnsiPath(c.named.string()) + "' cannot be named"),
              std::string::npos)
        << e.Description();
    EXPECT_NE(vb::MessageInUtf8(e.Description()).find("'" + c.named.string() + "' cannot be named"),
              std::string::npos)
        << e.Description();
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
  }
}

}  // namespace
}  // namespace vbide
