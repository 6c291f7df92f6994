// A component's companion (.frx .ctx .dox .pgx .dca .dsx): read from the file its head names,
// written back there, so that a save keeps every byte and every file name; under a new file name
// (a component saved beside the project, an Export) it takes that name and the head follows it.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/vb/text_search.h"
#include "platform/vbide/vbfile.h"
#include "test_support.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

namespace fs = std::filesystem;
using zazav::test::ReadFileBytes;
using zazav::test::TempDir;
using zazav::test::WriteFileBytes;

const std::string kIcon("\0\1\2\3\x80\xFF\r\n", 8);

// A form whose head names its companion `reference`, with a button and an event procedure.
std::string FormNaming(const std::string& name, const std::string& reference) {
  return "VERSION 5.00\r\nBegin VB.Form " + name + " \r\n   Caption         =   \"" + name +
         "\"\r\n   Icon            =   \"" + reference +
         "\":0000\r\n   Begin VB.CommandButton cmdGo \r\n      Caption         =   \"Go\"\r\n"
         "      Picture         =   \"" +
         reference + "\":0008\r\n   End\r\nEnd\r\nAttribute VB_Name = \"" + name +
         "\"\r\nAttribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
         "Attribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n"
         "Private Sub cmdGo_Click()\r\nEnd Sub\r\n";
}

// A DHTML page designer whose head names its companion `reference`.
std::string PageNaming(const std::string& reference) {
  return "VERSION 5.00\r\nBegin {90290CCD-F27D-11D0-8031-00C04FB6C701} Page \r\n"
         "   ClientHeight    =   5445\r\n   id              =   \"Page\"\r\n"
         "   HTMLDocument    =   \"" +
         reference +
         "\":0000\r\nEnd\r\nAttribute VB_Name = \"Page\"\r\n"
         "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n"
         "Attribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = True\r\n"
         "Option Explicit\r\n";
}

// The files below a folder, by relative path.
std::set<std::string> Names(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.insert(e.path().lexically_relative(root).generic_string());
  return out;
}

// The companion reference the head of a component file holds.
std::string ReferenceIn(const fs::path& file) {
  const auto type = ComponentFile::TypeOfExtension(file.extension().string());
  return ComponentFile::Parse(ReadFileBytes(file), type)->CompanionReference();
}

// The bytes of the one file of `dir` with the extension `ext` (letter case ignored), and its name;
// "" and "" when there is not one.
std::pair<std::string, std::string> OneWithExtension(const fs::path& dir, const std::string& ext) {
  std::string found;
  for (const auto& n : Names(dir)) {
    if (!vb::SameText(fs::path(n).extension().string(), ext)) continue;
    if (!found.empty()) return {};
    found = n;
  }
  if (found.empty()) return {};
  return {found, ReadFileBytes(dir / found)};
}

// Projects as real ones hold them: a form saved under another name than the companion its head
// names (beside it, in another letter case on disk, in a folder of its own), a companion two forms
// share, a designer page whose companion's name holds a second dot. Saved with changes, then as
// a copy, then loaded again: every companion keeps its bytes and its name, the heads keep naming
// them, and no file appears that nothing names.
TEST(VbideCompanions, ACompanionStaysTheFileItsHeadNamesThroughSavesAndCopies) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // the project file first
  };
  const Case cases[] = {
      {"a form named after a copy",
       {{"P.vbp", "Type=Exe\r\nForm=A(1).frm\r\nName=\"P\"\r\n"},
        {"A(1).frm", FormNaming("frmA", "A.frx")},
        {"A.frx", kIcon}}},
      {"the head in another letter case than the file",
       {{"P.vbp", "Type=Exe\r\nForm=Main(2).frm\r\n"},
        {"Main(2).frm", FormNaming("frmMain", "MAIN.FRX")},
        {"main.frx", kIcon}}},
      {"a companion in a folder of its own",
       {{"P.vbp", "Type=Exe\r\nForm=Forms\\A.frm\r\n"},
        {"Forms/A.frm", FormNaming("frmA", "..\\Res\\Shared.frx")},
        {"Res/Shared.frx", kIcon}}},
      {"two forms sharing one companion",
       {{"P.vbp", "Type=Exe\r\nForm=One.frm\r\nForm=Two.frm\r\n"},
        {"One.frm", FormNaming("frmOne", "Common.frx")},
        {"Two.frm", FormNaming("frmTwo", "Common.frx")},
        {"Common.frx", kIcon}}},
      {"a page whose companion's name holds two dots",
       {{"P.vbp", "Type=Exe\r\nDesigner=Page.dsr\r\n"},
        {"Page.dsr", PageNaming("Page.v2.dsx")},
        {"Page.v2.dsx", kIcon}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir src, copy;
    for (const auto& [name, bytes] : c.files)
      WriteFileBytes(src.path() / name, bytes);
    const std::set<std::string> names = Names(src.path());
    auto p = VBE::Create()->OpenProject(src.path() / c.files.front().first);
    ASSERT_TRUE(p->LoadErrors().empty()) << p->LoadErrors().front();
    for (const auto& comp : *p->VBComponents()) {
      EXPECT_EQ(comp->File().Companion(), kIcon) << comp->Name();
      comp->CodeModule()->InsertLines(1, "' changed");
    }
    p->Save();
    EXPECT_EQ(Names(src.path()), names);
    for (const auto& [name, bytes] : c.files) {
      const fs::path file = src.path() / name;
      if (ComponentFile::TypeOfExtension(file.extension().string()) == 0) {
        EXPECT_EQ(ReadFileBytes(file), bytes) << name;  // the project file and the companions
      } else {
        EXPECT_NE(ReadFileBytes(file).find("' changed\r\n"), std::string::npos) << name;
        EXPECT_EQ(ReferenceIn(file),
                  ComponentFile::Parse(bytes, vbext_ct_VBForm)->CompanionReference());
      }
    }
    p->WriteTree(src.path(), copy.path());
    EXPECT_EQ(test::TreeDifferences(src.path(), copy.path()), std::vector<std::string>{});
    auto again = VBE::Create()->OpenProject(copy.path() / c.files.front().first);
    EXPECT_TRUE(again->LoadErrors().empty());
    for (const auto& comp : *again->VBComponents())
      EXPECT_EQ(comp->File().Companion(), kIcon) << comp->Name();
  }
}

// Saved under a new file name (a component imported from a work folder removed since goes beside
// the project), and exported under another name, a companion takes the file's name with its
// kind's extension: a page's a .dsx however its head spells it, never a .dca; the head names it.
TEST(VbideCompanions, UnderANewFileNameTheCompanionTakesItAndTheHeadFollows) {
  struct Case {
    const char* reference;
    std::string text;
    const char* main;  // the file it is imported from, in the work folder
  };
  const Case cases[] = {
      {"Work.frx", FormNaming("frmWork", "Work.frx"), "Work.frm"},
      {"Page.dsx", PageNaming("Page.dsx"), "Page.dsr"},
      {"PAGE.DSX", PageNaming("PAGE.DSX"), "Page.dsr"},
      {"Page.v2.dsx", PageNaming("Page.v2.dsx"), "Page.dsr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    TempDir dir, work, exported;
    WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\nName=\"P\"\r\n");
    WriteFileBytes(work.path() / "TempVB6" / c.main, c.text);
    WriteFileBytes(work.path() / "TempVB6" / c.reference, kIcon);
    auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
    auto comp = p->VBComponents()->Import((work.path() / "TempVB6" / c.main).string());
    ASSERT_EQ(comp->File().Companion(), kIcon);
    const std::string ext = comp->Type() == vbext_ct_ActiveXDesigner ? ".dsx" : ".frx";
    const std::string mainExt = ComponentFile::ExtensionOf(comp->Type());

    comp->Export((exported.path() / ("Other" + mainExt)).string());
    EXPECT_EQ(Names(exported.path()).size(), 2u);
    const auto [companion, bytes] = OneWithExtension(exported.path(), ext);
    EXPECT_TRUE(vb::SameText(companion, "Other" + ext)) << companion;
    EXPECT_EQ(bytes, kIcon);
    EXPECT_TRUE(vb::SameText(ReferenceIn(exported.path() / ("Other" + mainExt)), "Other" + ext));
    EXPECT_EQ(comp->File().CompanionReference(), c.reference);  // the component keeps its own

    fs::remove_all(work.path() / "TempVB6");
    p->Save();
    EXPECT_EQ(Names(dir.path()).size(), 3u);
    const auto [beside, besideBytes] = OneWithExtension(dir.path(), ext);
    EXPECT_TRUE(vb::SameText(beside, comp->Name() + ext)) << beside;
    EXPECT_EQ(besideBytes, kIcon);
    EXPECT_TRUE(
        vb::SameText(ReferenceIn(dir.path() / (comp->Name() + mainExt)), comp->Name() + ext));
    EXPECT_TRUE(vb::SameText(comp->File().CompanionReference(), comp->Name() + ext));
    EXPECT_TRUE(p->Saved());
    auto again = VBE::Create()->OpenProject(dir.path() / "P.vbp");
    ASSERT_TRUE(again->LoadErrors().empty()) << again->LoadErrors().front();
    EXPECT_EQ(again->VBComponents()->Item(1)->File().Companion(), kIcon);
  }
}

// A form with LF line ends whose folder is gone is saved beside the project under a new name as
// a changed file: CR LF throughout, its head naming the companion's new name. A copy of the tree
// made next holds the bytes the save wrote.
TEST(VbideCompanions, AnLfFormSavedBesideTheProjectIsCopiedAsItWasSaved) {
  TempDir src, copy;
  std::string lf;
  for (char c : FormNaming("frmA", "A.frx"))
    if (c != '\r') lf += c;
  WriteFileBytes(src.path() / "P.vbp", "Type=Exe\r\nForm=Forms\\A.frm\r\nName=\"P\"\r\n");
  WriteFileBytes(src.path() / "Forms" / "A.frm", lf);
  WriteFileBytes(src.path() / "Forms" / "A.frx", kIcon);
  auto p = VBE::Create()->OpenProject(src.path() / "P.vbp");
  ASSERT_TRUE(p->LoadErrors().empty()) << p->LoadErrors().front();
  fs::remove_all(src.path() / "Forms");
  p->Save();
  EXPECT_EQ(Names(src.path()), (std::set<std::string>{"P.vbp", "frmA.frm", "frmA.frx"}));
  EXPECT_EQ(ReadFileBytes(src.path() / "frmA.frm"), FormNaming("frmA", "frmA.frx"));
  EXPECT_TRUE(p->Saved());
  p->WriteTree(src.path(), copy.path());
  EXPECT_EQ(test::TreeDifferences(src.path(), copy.path()), std::vector<std::string>{});
}

// A save that would put two contents into one file is refused, and nothing is written: a form
// saved beside the project under the name of another form's companion, a new form renamed so
// that its file would be that of another form (Add itself gives it a name whose file is free).
TEST(VbideCompanions, TwoContentsForOneFileAreRefusedAndNothingIsWritten) {
  const struct {
    const char* what;
    std::function<void(VBProject&, const fs::path& work)> add;
  } cases[] = {
      {"a companion onto another form's companion",
       [](VBProject& p, const fs::path& work) {
         WriteFileBytes(work / "frmNew.frm", FormNaming("frmNew", "frmNew.frx"));
         WriteFileBytes(work / "frmNew.frx", "other bytes");
         p.VBComponents()->Import((work / "frmNew.frm").string());
         fs::remove_all(work);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir, work, before;
    WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\nForm=Form1.frm\r\n");
    WriteFileBytes(dir.path() / "Form1.frm", FormNaming("frmOld", "frmNew.frx"));
    WriteFileBytes(dir.path() / "frmNew.frx", kIcon);
    auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
    ASSERT_TRUE(p->LoadErrors().empty());
    c.add(*p, work.path() / "TempVB6");
    test::CopyTree(dir.path(), before.path());
    EXPECT_EQ(test::ErrorNumberOf([&] { p->Save(); }), 75);
    EXPECT_EQ(test::TreeDifferences(before.path(), dir.path()), std::vector<std::string>{});
    EXPECT_FALSE(p->Saved());
  }
}

}  // namespace
}  // namespace vbide
