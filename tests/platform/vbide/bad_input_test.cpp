// Damaged and hostile project and component files: each ends in a clear error that names the file
// and the line, or loads and writes back byte for byte; a resave leaves a complete tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/vb/atomic_write.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/vbfile.h"
#include "test_support.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using zazav::test::ReadFileBytes;
using zazav::test::TempDir;
using zazav::test::WriteFileBytes;

const std::string kModule = "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n";

std::string DeepForm(int depth) {
  std::string t = "VERSION 5.00\r\nBegin VB.Form frmDeep \r\n";
  for (int k = 1; k < depth; ++k)
    t += "Begin VB.PictureBox pic" + std::to_string(k) + " \r\n";
  for (int k = 0; k < depth; ++k)
    t += "End\r\n";
  return t + "Attribute VB_Name = \"frmDeep\"\r\n";
}

struct Case {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // the first is the project file
  // The load errors, each a part of its message (file and line included); none: it loads whole.
  std::vector<std::string> errors;
  std::vector<std::string> components;  // the names that load
  // How many of the errors are warnings: the project is whole all the same (a batch run goes on).
  size_t warnings = 0;
};

std::vector<Case> Cases() {
  return {
      {"two class blocks: both kept in order",
       {{"P.vbp", "Type=Exe\r\nClass=CTwo; CTwo.cls\r\n"},
        {"CTwo.cls",
         "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nBEGIN\r\n"
         "  Persistable = 0\r\nEND\r\nAttribute VB_Name = \"CTwo\"\r\nOption Explicit\r\n"}},
       {},
       {"CTwo"}},
      {"one name twice, each with its attributes",
       {{"P.vbp", "Type=Exe\r\nClass=CDup; CDup.cls\r\n"},
        {"CDup.cls",
         "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
         "Attribute VB_Name = \"CDup\"\r\nPublic Property Get Item() As Long\r\n"
         "Attribute Item.VB_UserMemId = 0\r\nEnd Property\r\nPublic Property Get Item() As Long\r\n"
         "Attribute Item.VB_Description = \"second\"\r\nEnd Property\r\n"}},
       {},
       {"CDup"}},
      {"controls nested 50,000 deep",
       {{"P.vbp", "Type=Exe\r\nForm=frmDeep.frm\r\nModule=Module1; Module1.bas\r\n"},
        {"frmDeep.frm", DeepForm(50000)},
        {"Module1.bas", kModule}},
       {"frmDeep.frm(102): controls are nested more than 100 levels deep"},
       {"Module1"}},
      {"a relative path of 20,000 parts",
       {{"P.vbp", "Type=Exe\r\nModule=mLong; " +
                      [] {
                        std::string s;
                        for (int k = 0; k < 20000; ++k)
                          s += "a\\";
                        return s;
                      }() +
                      "mLong.bas\r\nModule=Module1; Module1.bas\r\n"},
        {"Module1.bas", kModule}},
       {"P.vbp(2): File not found: '"},
       {"Module1"},
       1},
      {"a NUL inside a path",
       {{"P.vbp", std::string("Type=Exe\r\nModule=Module1; Module1.bas\0.txt\r\n", 43)},
        {"Module1.bas", kModule}},
       {"P.vbp(2): the file name holds a control character"},
       {}},
      {"CR-only line ends in the project file",
       {{"P.vbp", "Type=Exe\rModule=Module1; Module1.bas\rForm=Form1.frm\rName=\"Cr\"\r"},
        {"Module1.bas", kModule},
        {"Form1.frm",
         "VERSION 5.00\r\nBegin VB.Form Form1 \r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\n"}},
       {},
       {"Module1", "Form1"}},
      {"a form with an extra End",
       {{"P.vbp", "Type=Exe\r\nForm=frmX.frm\r\n"},
        {"frmX.frm",
         "VERSION 5.00\r\nBegin VB.Form frmX \r\n   Caption = \"x\"\r\nEnd\r\nEnd\r\n"
         "Attribute VB_Name = \"frmX\"\r\n"}},
       {"frmX.frm(5): 'End' without a matching 'Begin'"},
       {}},
      {"a form without its final End",
       {{"P.vbp", "Type=Exe\r\nForm=frmX.frm\r\n"},
        {"frmX.frm",
         "VERSION 5.00\r\nBegin VB.Form frmX \r\n   Begin VB.Label lbl \r\n   End\r\n"
         "Attribute VB_Name = \"frmX\"\r\nOption Explicit\r\nPrivate Sub Form_Load()\r\n"
         "    x = 1\r\nEnd Sub\r\n"}},
       {"frmX.frm(5): 'Begin VB.Form frmX' (line 2) has no matching 'End' before this line"},
       {}},
      {"one file listed twice, once in another letter case",
       {{"VBP/P.vbp",
         "Type=Exe\r\nModule=Codes; ..\\BAS\\Codes.bas\r\nModule=Module1; Module1.bas\r\n"
         "Module=Codes; ..\\bas\\codes.BAS\r\nModule=Codes; ..\\BAS\\Codes.bas\r\n"},
        {"BAS/Codes.bas", "Attribute VB_Name = \"Codes\"\r\nOption Explicit\r\n"},
        {"VBP/Module1.bas", kModule}},
       {"P.vbp(4): '..\\bas\\codes.BAS' is listed already on line 2: the file is loaded once",
        "P.vbp(5): '..\\BAS\\Codes.bas' is listed already on line 2: the file is loaded once"},
       {"Codes", "Module1"},
       2},
      {"two files of one name",
       {{"P.vbp", "Type=Exe\r\nModule=Codes; Codes.bas\r\nModule=Codes; Old\\Codes.bas\r\n"},
        {"Codes.bas", "Attribute VB_Name = \"Codes\"\r\nOption Explicit\r\n"},
        {"Old/Codes.bas", "Attribute VB_Name = \"Codes\"\r\n' older\r\n"}},
       {"Codes.bas(1): the name 'Codes' is used by another component"},
       {"Codes"}},
      {"a companion its head names is not there",
       {{"P.vbp", "Type=Exe\r\nForm=A(1).frm\r\nModule=Module1; Module1.bas\r\n"},
        {"A(1).frm",
         "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Icon = \"A.frx\":0000\r\nEnd\r\n"
         "Attribute VB_Name = \"frmA\"\r\n"},
        {"A(1).frx", "not the one it names"},
        {"Module1.bas", kModule}},
       {"P.vbp(2): A(1).frm: File not found: '"},
       {"frmA", "Module1"},
       1},
      {"a companion that is there but cannot be read",
       {{"P.vbp", "Type=Exe\r\nForm=A(1).frm\r\nModule=Module1; Module1.bas\r\n"},
        {"A(1).frm",
         "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Icon = \"A.frx\":0000\r\nEnd\r\n"
         "Attribute VB_Name = \"frmA\"\r\n"},
        {"A.frx/inside", "a folder where the companion should be"},
        {"Module1.bas", kModule}},
       {"P.vbp(2): Cannot read '"},
       {"Module1"}},
      {"a module with CR-only line ends",
       {{"P.vbp", "Type=Exe\r\nModule=mCr; mCr.bas\r\n"},
        {"mCr.bas", "Attribute VB_Name = \"mCr\"\rOption Explicit\r" +
                        [] {
                          std::string s;
                          for (int k = 0; k < 100; ++k)
                            s += "Public Sub Go" + std::to_string(k) +
                                 "()\r    Debug.Print \"x\"\rEnd Sub\r";
                          return s;
                        }()}},
       {"mCr.bas(1): a carriage return without a line feed ends a line: 'Attribute VB_Name = "
        "\"mCr\" Option Explicit Public...'"},
       {}},
      // A binary file listed as a module, and a form whose code holds a NUL: no VB source. A
      // form's companion is binary by nature.
      {"a binary file as a module, a NUL in a form's code, a binary companion",
       {{"P.vbp", "Type=Exe\r\nModule=mBin; mBin.bas\r\nForm=frmNul.frm\r\nForm=frmIcon.frm\r\n"},
        {"mBin.bas", "MZ\x90\0\x03\0\0\0\x04\0\r\n\xff\xff\0\0 \r\r\n\n"s},
        {"frmNul.frm",
         "VERSION 5.00\r\nBegin VB.Form frmNul \r\nEnd\r\n"
         "Attribute VB_Name = \"frmNul\"\r\nOption Explicit\r\n"
         "Private Sub Form_Load()\r\n    x = \"a\0b\"\r\nEnd Sub\r\n"s},
        {"frmIcon.frm",
         "VERSION 5.00\r\nBegin VB.Form frmIcon \r\n   Icon = \"frmIcon.frx\":0000\r\nEnd\r\n"
         "Attribute VB_Name = \"frmIcon\"\r\n"},
        {"frmIcon.frx", "\0\1\2\0"s}},
       {"mBin.bas(1): a NUL byte stands in the line: this is a binary file, not VB source",
        "frmNul.frm(7): a NUL byte stands in the line: this is a binary file, not VB source"},
       {"frmIcon"}},
      // Some tools pad a file with a line of NUL bytes after its last line: the file is source
      // all the same, read and written back as it is. A NUL on a line of text, or before one,
      // still makes it binary, and so does a file of NUL bytes and blanks alone.
      {"NUL bytes after the last line of text",
       {{"P.vbp",
         "Type=Exe\r\nClass=cPad; cPad.cls\r\nForm=frmPad.frm\r\nModule=mPad; mPad.bas\r\n"},
        {"cPad.cls",
         "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
         "Attribute VB_Name = \"cPad\"\r\nPublic Sub Go()\r\nEnd Sub\r\n" +
             std::string(8, '\0') + "\r\n\r\n"},
        {"frmPad.frm",
         "VERSION 5.00\r\nBegin VB.Form frmPad \r\nEnd\r\n"
         "Attribute VB_Name = \"frmPad\"\r\nOption Explicit\r\n \0\t\0\r\n\0\0"s},
        {"mPad.bas", "Attribute VB_Name = \"mPad\"\r\n" + std::string(637, '\0') + "\r\n"}},
       {},
       {"cPad", "frmPad", "mPad"}},
      {"NUL bytes on a line of text, before one, in the attributes, alone",
       {{"P.vbp",
         "Type=Exe\r\nModule=mEnd; mEnd.bas\r\nModule=mMid; mMid.bas\r\n"
         "Module=mHead; mHead.bas\r\nModule=mZero; mZero.bas\r\n"},
        {"mEnd.bas", "Attribute VB_Name = \"mEnd\"\r\nOption Explicit\0\0\r\n\0\r\n"s},
        {"mMid.bas", "Attribute VB_Name = \"mMid\"\r\n\0\0\r\n' more\r\n"s},
        {"mHead.bas",
         "Attribute VB_Name = \"mHead\"\r\n\0\r\nAttribute VB_Description = \"x\"\r\n"s},
        {"mZero.bas", "\r\n\0\0\0\0 \r\n\0\0"s}},
       {"mEnd.bas(2): a NUL byte stands in the line: this is a binary file, not VB source",
        "mMid.bas(2): a NUL byte stands in the line", "mHead.bas(2): a NUL byte stands in the line",
        "mZero.bas(2): a NUL byte stands in the line"},
       {}},
      // A line VB reads as code above the name line: VB would read the module unnamed and a save
      // would name it twice, under the project's name for it and its own. Refused, kept as it is.
      {"a line that reads as code above the name line",
       {{"P.vbp",
         "Type=Exe\r\nModule=mBom; mBom.bas\r\nModule=mFeed; mFeed.bas\r\n"
         "Module=mCode; mCode.bas\r\nForm=frmZ.frm\r\nModule=Module1; Module1.bas\r\n"},
        {"mBom.bas",
         "\xEF\xBB\xBF"
         "Attribute VB_Name = \"mBom\"\r\nOption Explicit\r\n"},
        {"mFeed.bas", "' head\r\n\f\r\nAttribute VB_Name = \"mFeed\"\r\n"},
        {"mCode.bas", "Option Explicit\r\nAttribute VB_Name = \"mCode\"\r\n"},
        {"frmZ.frm",
         "VERSION 5.00\r\nBegin VB.Form frmZ \r\nEnd\r\n\x1A\r\nAttribute VB_Name = \"frmZ\"\r\n"},
        {"Module1.bas", kModule}},
       {"mBom.bas(1): 'Attribute VB_Name' is written with a UTF-8 byte-order mark",
        "mFeed.bas(2): a line with the control character 0x0C stands above 'Attribute VB_Name' on "
        "line 3",
        "mCode.bas(1): 'Option Explicit' stands above 'Attribute VB_Name' on line 2",
        "frmZ.frm(4): a line with the control character 0x1A stands above 'Attribute VB_Name' on "
        "line 5"},
       {"Module1"}},
      // Bytes outside ASCII in front of the name line (a no-break space, a byte-order mark read
      // as text, a zero-width space in UTF-8): VB reads the line as code, as it does a statement
      // below a continued comment. Refused alike, each file kept as it is.
      {"bytes outside ASCII in front of the name line, and code below a continued comment",
       {{"P.vbp",
         "Type=Exe\r\nModule=mSpace; mSpace.bas\r\nModule=mMark; mMark.bas\r\n"
         "Form=frmW.frm\r\nModule=mNote; mNote.bas\r\nModule=Module1; Module1.bas\r\n"},
        {"mSpace.bas",
         "\xA0\xA0"
         "Attribute VB_Name = \"mSpace\"\r\nOption Explicit\r\n"},
        {"mMark.bas",
         "' head\r\n\xFF\xFE"
         "Attribute VB_Name = \"mMark\"\r\n"},
        {"frmW.frm",
         "VERSION 5.00\r\nBegin VB.Form frmW \r\nEnd\r\n\xE2\x80\x8B"
         "Attribute VB_Name = \"frmW\"\r\n"},
        {"mNote.bas",
         "' Copyright _\r\n(c) 2001 by someone\r\nOption Explicit\r\n"
         "Attribute VB_Name = \"mNote\"\r\n"},
        {"Module1.bas", kModule}},
       {"mSpace.bas(1): 'Attribute VB_Name' is written with the bytes 0xA0 0xA0 before it",
        "mMark.bas(2): 'Attribute VB_Name' is written with the bytes 0xFF 0xFE before it",
        "frmW.frm(4): 'Attribute VB_Name' is written with the bytes 0xE2 0x80 0x8B before it",
        "mNote.bas(3): 'Option Explicit' stands above 'Attribute VB_Name' on line 4"},
       {"Module1"}},
      // The first of two name lines names the module; the second stays where it stands. Code
      // without a name line anywhere goes by the name its project line gives it.
      {"two name lines, and none",
       {{"P.vbp", "Type=Exe\r\nModule=mGiven; Two.bas\r\nModule=mNone; None.bas\r\n"},
        {"Two.bas",
         "Attribute VB_Name = \"mFirst\"\r\nAttribute VB_Name = \"mSecond\"\r\n"
         "Option Explicit\r\nAttribute VB_Name = \"mThird\"\r\n"},
        {"None.bas", "\f\r\nOption Explicit\r\n' Attribute VB_Name = \"mNot\"\r\n"}},
       {},
       {"mFirst", "mNone"}},
  };
}

TEST(VbideBadInput, EachFileEndsInAClearErrorOrAFaithfulResave) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempDir src;
    for (const auto& [name, bytes] : c.files)
      WriteFileBytes(src.path() / name, bytes);
    auto vbe = VBE::Create();
    auto p = vbe->OpenProject(src.path() / c.files.front().first);
    ASSERT_EQ(p->LoadErrors().size(), c.errors.size());
    for (size_t k = 0; k < c.errors.size(); ++k) {
      EXPECT_NE(p->LoadErrors()[k].find(c.errors[k]), std::string::npos) << p->LoadErrors()[k];
      EXPECT_LT(p->LoadErrors()[k].size(), 600u);  // a short excerpt, not the whole file
    }
    EXPECT_EQ(p->LoadWarnings().size(), c.warnings);
    std::vector<std::string> names;
    for (const auto& comp : *p->VBComponents())
      names.push_back(comp->Name());
    EXPECT_EQ(names, c.components);

    // Written elsewhere unchanged, every file of the project comes out as it was, loaded or not.
    TempDir want, out;
    for (const auto& f : p->Files())
      WriteFileBytes(want.path() / f.lexically_relative(src.path()), ReadFileBytes(f));
    p->WriteTree(src.path(), out.path());
    EXPECT_EQ(test::TreeDifferences(want.path(), out.path()), std::vector<std::string>{});
  }
}

// What holds no project: a group, a file of no line, a module, a form, a binary file, an INI
// file, a project file with a line of another kind, a file of Key=Value lines none of which names
// a project type (Exe, OleExe, OleDll, Control). Added as a project it is refused, naming the
// file, the line and why, and nothing is added; opened, it opens nothing and says the same; it
// keeps its bytes. No save writes a project over it, but over a file of no line, which holds
// nothing to lose.
TEST(VbideBadInput, WhatHoldsNoProjectIsRefusedAndNeverSavedOver) {
  const std::string group = "VBGROUP 5.0\r\nStartupProject=A.vbp\r\nProject=B.vbp\r\n";
  const std::string empty = "1): the project file is empty: it holds no project";
  const std::string isGroup = "1): this is a group of projects, not a project";
  const std::string noType =
      "1): no 'Type=' line names a project type (Exe, OleExe, OleDll or Control): this is no "
      "project file";
  const struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    std::string said;  // after "<file>("; none: it is a project
    bool group = false;
    vbext_ProjectType type = vbext_pt_StandardExe;  // of a project
  } cases[] = {
      {"a group", "G.vbg", group, isGroup, true},
      {"a group, its name in capitals", "G.VBG", group, isGroup, true},
      {"a group file of no line", "G.vbg", "", isGroup, true},
      {"a group under a project's name", "G.vbp", "\r\nvbgroup 5.0\r\nProject=A.vbp\r\n",
       "2): this is a group of projects, not a project", true},
      {"an empty file", "P.vbp", "", empty},
      {"a byte-order mark alone", "P.vbp", "\xEF\xBB\xBF", empty},
      {"blank lines, each line end VB knows", "P.vbp", "\r\n  \r\n\t\n \r\r\n", empty},
      {"a byte-order mark and line ends", "P.vbp", "\xEF\xBB\xBF\r\n\r\n", empty},
      {"a module", "M.vbp", "Attribute VB_Name = \"M\"\r\nOption Explicit\r\n",
       "1): 'Attribute VB_Name = \"M\"' is no 'Key=Value' line: this is no project file"},
      {"a module without its name attribute", "M.vbp", "\r\n\r\nOption Explicit\r\nx = 1\r\n",
       "3): 'Option Explicit' is no 'Key=Value' line: this is no project file"},
      {"a form", "F.vbp", "VERSION 5.00\r\nBegin VB.Form F \r\nEnd\r\n",
       "1): 'VERSION 5.00' is no 'Key=Value' line: this is no project file"},
      {"a binary file", "B.vbp", "MZ\x90\0\x03\0\0\0\r\n=\xff\r\n"s,
       "1): 'MZ\x90     ' is no 'Key=Value' line: this is no project file"},
      {"an INI file", "S.vbp", "[Section]\r\nKey=Value\r\n",
       "1): '[Section]' stands before any 'Key=Value' line: this is no project file"},
      {"an empty key", "P.vbp", "=Exe\r\nName=\"P\"\r\n",
       "1): '=Exe' is no 'Key=Value' line: this is no project file"},
      {"a settings file", "settings.ini", "Color=red\r\nSize=3\r\n", noType},
      {"a project's lines without their type", "P.vbp",
       "Module=Module1; Module1.bas\r\nName=\"P\"\r\n", noType},
      {"a type line in a section only", "P.vbp", "Name=\"P\"\r\n[Section]\r\nType=Exe\r\n", noType},
      {"a type that is no project's", "P.vbp", "Name=\"P\"\r\nType=Exe2\r\nType=\r\n",
       "2): 'Type=Exe2' names no project type (Exe, OleExe, OleDll or Control): this is no "
       "project file"},
      // Projects: after its first line, a project file's sections hold lines of any kind.
      {"a project with a section of other lines", "P.vbp",
       "\xEF\xBB\xBF\r\n  Type = Exe\r\nName=\"P\"\r\n\r\n[MS Transaction "
       "Server]\r\nAutoRefresh=1\r\n"
       "free text\r\n",
       ""},
      {"a project's type further down, in other letter case", "P.vbp",
       "Name=\"P\"\r\nExeName32=\"P.dll\"\r\n type = oledll \r\n", "", false, vbext_pt_ActiveXDll},
      {"a control project", "P.vbp", "TYPE=Control\r\n", "", false, vbext_pt_ActiveXControl},
      {"an ActiveX exe", "P.vbp", "Type=OleExe\r\n", "", false, vbext_pt_ActiveXExe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / c.file;
    WriteFileBytes(file, c.bytes);
    WriteFileBytes(dir.path() / "Good" / "P.vbp",
                   "Type=Exe\r\nModule=Module1; Module1.bas\r\nName=\"Good\"\r\n");
    WriteFileBytes(dir.path() / "Good" / "Module1.bas", kModule);
    auto vbe = VBE::Create();
    auto good = vbe->OpenProject(dir.path() / "Good" / "P.vbp");
    ASSERT_TRUE(good);
    good->VBComponents()->Add(vbext_ct_StdModule);  // Module2, beside the project file
    if (c.said.empty()) {
      EXPECT_EQ(vbe->WhyNoProjectOpens(file), std::vector<std::string>{});
      auto p = vbe->VBProjects()->AddFromFile(file);
      EXPECT_EQ(p->LoadErrors(), std::vector<std::string>{});
      EXPECT_EQ(p->Type(), c.type);
      EXPECT_EQ(p->SerializeProjectFile(dir.path()), c.bytes);
      good->SaveAs(file);
      EXPECT_NE(ReadFileBytes(file).find("Module=Module1; Good\\Module1.bas\r\n"),
                std::string::npos);
      continue;
    }
    const std::string said = PathForMessage(file) + "(" + c.said;
    try {
      vbe->VBProjects()->AddFromFile(file);
      ADD_FAILURE() << "added";
    } catch (const NotAProjectError& e) {
      EXPECT_EQ(e.Description(), said);
      EXPECT_EQ(e.IsGroup(), c.group);
    }
    EXPECT_EQ(vbe->VBProjects()->Count(), 1);
    EXPECT_EQ(vbe->ActiveVBProject(), good);
    // Opened (a .vbg opens as a group): nothing opens, and the IDE says why, as it says before
    // it opens anything.
    if (!vb::SameTextAscii(file.extension().string(), ".vbg")) {
      auto again = VBE::Create();
      EXPECT_EQ(vbe->WhyNoProjectOpens(file), std::vector<std::string>{said});
      EXPECT_EQ(again->OpenProject(file), nullptr);
      EXPECT_EQ(again->LoadErrors(), std::vector<std::string>{said});
      EXPECT_EQ(again->VBProjects()->Count(), 0);
    }
    EXPECT_EQ(ReadFileBytes(file), c.bytes);

    // A project saved under its name: refused, nothing written, but into a file of no line.
    if (HoldsNoLine(c.bytes)) {
      good->SaveAs(file);
      EXPECT_NE(ReadFileBytes(file).find("Module=Module2; Module2.bas\r\n"), std::string::npos);
      continue;
    }
    try {
      good->SaveAs(file);
      ADD_FAILURE() << "saved over it";
    } catch (const NotAProjectError& e) {
      EXPECT_EQ(e.Description(), "Cannot save the project over " + said);
    }
    EXPECT_EQ(ReadFileBytes(file), c.bytes);
    EXPECT_FALSE(fs::exists(dir.path() / "Module2.bas"));
    EXPECT_FALSE(good->Saved());
  }

  // Put at an open project's place since it was read: its save leaves it as it is.
  TempDir dir;
  WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\nModule=Module1; Module1.bas\r\n");
  WriteFileBytes(dir.path() / "Module1.bas", kModule);
  auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  p->VBComponents()->Item("Module1")->CodeModule()->InsertLines(2, "' changed");
  WriteFileBytes(dir.path() / "P.vbp", group);
  EXPECT_EQ(test::ErrorNumberOf([&] { p->Save(); }), NotAProjectError::kNumber);
  EXPECT_EQ(ReadFileBytes(dir.path() / "P.vbp"), group);
  EXPECT_EQ(ReadFileBytes(dir.path() / "Module1.bas"), kModule);

  // A group that names a file of no project opens its other projects and says which line failed.
  WriteFileBytes(dir.path() / "A.vbp", "Type=Exe\r\nName=\"A\"\r\n");
  WriteFileBytes(dir.path() / "B.vbp", kModule);
  WriteFileBytes(dir.path() / "G.vbg", group);
  auto vbe = VBE::Create();
  EXPECT_EQ(vbe->WhyNoProjectOpens(dir.path() / "G.vbg"), std::vector<std::string>{});
  EXPECT_EQ(vbe->OpenProject(dir.path() / "G.vbg")->Name(), "A");
  EXPECT_EQ(vbe->VBProjects()->Count(), 1);
  EXPECT_EQ(vbe->LoadErrors(),
            std::vector<std::string>{PathForMessage(dir.path() / "G.vbg") +
                                     "(3): " + PathForMessage(dir.path() / "B.vbp") +
                                     "(1): 'Attribute VB_Name = \"Module1\"' is no 'Key=Value' "
                                     "line: this is no project file"});

  // A group none of whose lines opens a project: told before the open as the open tells it.
  WriteFileBytes(
      dir.path() / "None.vbg",
      "VBGROUP 5.0\r\nStartupProject=B.vbp\r\nProject=Gone.vbp\r\nProject=A\x01.vbp\r\n");
  auto none = VBE::Create();
  const std::vector<std::string> why = none->WhyNoProjectOpens(dir.path() / "None.vbg");
  EXPECT_EQ(why.size(), 3u);
  EXPECT_EQ(none->VBProjects()->Count(), 0);
  EXPECT_EQ(none->OpenProject(dir.path() / "None.vbg"), nullptr);
  EXPECT_EQ(none->LoadErrors(), why);
}

TEST(VbideBadInput, SecondClassBlockAndDuplicateMembersKeepTheirPlaces) {
  TempDir dir;
  const std::string cls =
      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nBEGIN\r\n"
      "  Persistable = 0\r\nEND\r\nAttribute VB_Name = \"CDup\"\r\nOption Explicit\r\n"
      "Public Property Get Item() As Long\r\nAttribute Item.VB_UserMemId = 0\r\n"
      "    Item = 1\r\nEnd Property\r\n"
      "Public Property Get Item() As Long\r\nAttribute Item.VB_Description = \"second\"\r\n"
      "    Item = 2\r\nEnd Property\r\n";
  WriteFileBytes(dir.path() / "CDup.cls", cls);
  WriteFileBytes(dir.path() / "P.vbp", "Type=Exe\r\nClass=CDup; CDup.cls\r\n");
  auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
  auto c = p->VBComponents()->Item("CDup");
  EXPECT_EQ(c->File().ClassBlock()->PropertyText("MultiUse"), "-1");

  // Edits above, between and inside: each attribute stays under its own header.
  auto m = c->CodeModule();
  m->InsertLines(1, "' top");
  m->InsertLines(6, "' between");
  m->InsertLines(9, "    Item = 22");
  p->Save();
  EXPECT_EQ(
      ReadFileBytes(dir.path() / "CDup.cls"),
      "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nBEGIN\r\n"
      "  Persistable = 0\r\nEND\r\nAttribute VB_Name = \"CDup\"\r\n' top\r\nOption Explicit\r\n"
      "Public Property Get Item() As Long\r\nAttribute Item.VB_UserMemId = 0\r\n"
      "    Item = 1\r\nEnd Property\r\n' between\r\n"
      "Public Property Get Item() As Long\r\nAttribute Item.VB_Description = \"second\"\r\n"
      "    Item = 2\r\n    Item = 22\r\nEnd Property\r\n");

  // The first of the two deleted: its attribute goes with it, the second keeps its own.
  m->DeleteLines(3, 3);
  p->Save();
  const std::string after = ReadFileBytes(dir.path() / "CDup.cls");
  EXPECT_EQ(after.find("VB_UserMemId"), std::string::npos) << after;
  EXPECT_NE(after.find("Public Property Get Item() As Long\r\n"
                       "Attribute Item.VB_Description = \"second\"\r\n    Item = 2\r\n"),
            std::string::npos)
      << after;
}

TEST(VbideBadInput, GroupFilesReadEveryKindOfLineEnd) {
  TempDir dir;
  WriteFileBytes(dir.path() / "Module1.bas", kModule);
  WriteFileBytes(dir.path() / "A.vbp", "Type=Exe\rModule=Module1; Module1.bas\rName=\"A\"\r");
  WriteFileBytes(dir.path() / "B.vbp", "Type=Exe\nName=\"B\"\n");
  const std::string group = "VBGROUP 5.0\rProject=B.vbp\nStartupProject=A.vbp\r\n";
  WriteFileBytes(dir.path() / "G.vbg", group);
  auto vbe = VBE::Create();
  auto startup = vbe->OpenProject(dir.path() / "G.vbg");
  ASSERT_TRUE(startup);
  EXPECT_EQ(startup->Name(), "A");
  EXPECT_EQ(vbe->VBProjects()->Count(), 2);
  EXPECT_EQ(startup->VBComponents()->Count(), 1);
  EXPECT_TRUE(vbe->LoadErrors().empty());
  TempDir out;
  vbe->SaveGroup(out.path() / "G.vbg");
  EXPECT_EQ(ReadFileBytes(out.path() / "G.vbg"), group);
}

// A byte-order mark before the first line (Notepad's UTF-8) is no part of that line's key, and
// stays in the file's bytes.
TEST(VbideBadInput, AByteOrderMarkBeforeTheFirstLineIsReadPastAndKept) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct Case {
    const char* name;
    std::string project;
    vbext_ProjectType type;
  } cases[] = {
      {"before Type", bom + "Type=OleDll\r\nModule=Module1; Module1.bas\r\n", vbext_pt_ActiveXDll},
      {"before a component line", bom + "Module=Module1; Module1.bas\r\nType=Control\r\n",
       vbext_pt_ActiveXControl},
      {"before a line that ends in a lone CR", bom + "Type=OleExe\rModule=Module1; Module1.bas\r",
       vbext_pt_ActiveXExe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.path() / "Module1.bas", kModule);
    WriteFileBytes(dir.path() / "P.vbp", c.project);
    auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
    EXPECT_EQ(p->LoadErrors(), std::vector<std::string>{});
    EXPECT_EQ(p->Type(), c.type);
    EXPECT_EQ(p->VBComponents()->Count(), 1);
    EXPECT_EQ(p->SerializeProjectFile(dir.path()), c.project);
    // A module added goes after the last component line; the mark stays first.
    p->VBComponents()->Add(vbext_ct_StdModule);
    p->Save();
    const std::string saved = ReadFileBytes(dir.path() / "P.vbp");
    EXPECT_EQ(saved.rfind(bom, 0), 0u) << saved;
    EXPECT_NE(saved.find("Module=Module1; Module1.bas"), std::string::npos) << saved;
    EXPECT_EQ(VBE::Create()->OpenProject(dir.path() / "P.vbp")->VBComponents()->Count(), 2);
  }

  // A group file: the same reader. Empty, blank or naming no project, it opens none, says so, and
  // is written back as it was.
  TempDir dir;
  WriteFileBytes(dir.path() / "Module1.bas", kModule);
  WriteFileBytes(dir.path() / "A.vbp", "Type=Exe\r\nModule=Module1; Module1.bas\r\nName=\"A\"\r\n");
  const std::string group = bom + "StartupProject=A.vbp\r\n";
  WriteFileBytes(dir.path() / "G.vbg", group);
  auto vbe = VBE::Create();
  auto startup = vbe->OpenProject(dir.path() / "G.vbg");
  ASSERT_TRUE(startup);
  EXPECT_EQ(startup->Name(), "A");
  EXPECT_EQ(vbe->LoadErrors(), std::vector<std::string>{});
  TempDir out;
  vbe->SaveGroup(out.path() / "G.vbg");
  EXPECT_EQ(ReadFileBytes(out.path() / "G.vbg"), group);
  const std::string empty = "(1): the group file is empty: it names no project";
  const std::pair<std::string, std::string> groups[] = {
      {"", empty},
      {bom, empty},
      {" \r\n\t\n\r", empty},
      {bom + "\r\n", empty},
      {"VBGROUP 5.0\r\n", "(1): the group file names no project"},
  };
  for (const auto& [bytes, said] : groups) {
    SCOPED_TRACE(bytes);
    WriteFileBytes(dir.path() / "Empty.vbg", bytes);
    auto none = VBE::Create();
    const std::vector<std::string> why{(dir.path() / "Empty.vbg").string() + said};
    EXPECT_EQ(none->WhyNoProjectOpens(dir.path() / "Empty.vbg"), why);
    EXPECT_EQ(none->OpenProject(dir.path() / "Empty.vbg"), nullptr);
    EXPECT_EQ(none->LoadErrors(), why);
    none->SaveGroup(out.path() / "Empty.vbg");
    EXPECT_EQ(ReadFileBytes(out.path() / "Empty.vbg"), bytes);
  }
}

// A project file written by hand may end without a line break: a module added goes on a line of
// its own, and the project opens with it.
TEST(VbideBadInput, AModuleAddedAfterALastLineWithoutABreak) {
  const struct Case {
    std::string project;
    std::string saved;
  } cases[] = {
      {"Type=Exe", "Type=Exe\r\nModule=Module2; Module2.bas\r\n"},
      {"Type=Exe\r\nModule=Module1; Module1.bas",
       "Type=Exe\r\nModule=Module1; Module1.bas\r\nModule=Module2; Module2.bas\r\n"},
      {"Type=Exe\rModule=Module1; Module1.bas\rName=\"P\"",
       "Type=Exe\rModule=Module1; Module1.bas\rModule=Module2; Module2.bas\r\nName=\"P\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    TempDir dir;
    WriteFileBytes(dir.path() / "Module1.bas", kModule);
    WriteFileBytes(dir.path() / "P.vbp", c.project);
    auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
    const int32_t count = p->VBComponents()->Count();
    p->VBComponents()->Add(vbext_ct_StdModule)->SetName("Module2");
    p->Save();
    EXPECT_EQ(ReadFileBytes(dir.path() / "P.vbp"), c.saved);
    auto again = VBE::Create()->OpenProject(dir.path() / "P.vbp");
    EXPECT_EQ(again->LoadErrors(), std::vector<std::string>{});
    EXPECT_EQ(again->VBComponents()->Count(), count + 1);
  }
}

// A binary file imported as a module is refused with its name and line, and nothing is added.
TEST(VbideBadInput, ABinaryFileIsNoModuleToImport) {
  TempDir dir;
  WriteFileBytes(dir.path() / "Tool.bas", "Attribute VB_Name = \"Tool\"\r\n\0\1\2"s);
  auto p = VBE::Create()->VBProjects()->Add(vbext_pt_StandardExe);
  try {
    p->VBComponents()->Import((dir.path() / "Tool.bas").string());
    ADD_FAILURE() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), 5);
    EXPECT_EQ(e.Description(), (dir.path() / "Tool.bas").string() +
                                   "(2): a NUL byte stands in the line: this is a binary file, "
                                   "not VB source");
  }
  EXPECT_EQ(p->VBComponents()->Count(), 0);
}

// Comment lines above the name attribute (a licence, a history) stay where they stand, and the
// attribute below them names the file: in a project and imported alone, edited, renamed, never
// given a second name line.
TEST(VbideBadInput, CommentLinesAboveTheNameAttributeStayAndTheFileKeepsItsOwnName) {
  const std::string code = "Public Sub Go()\r\nEnd Sub\r\n";
  const struct Case {
    const char* name;
    std::string head;  // down to the name attribute, which the tail renames
    std::string tail;
    vbext_ComponentType type;
  } cases[] = {
      {"one comment line", "' Lead: the first module\r\nAttribute VB_Name = \"",
       "Lead\"\r\n" + code, vbext_ct_StdModule},
      {"blank, Rem and continued comment lines, an attribute after the name",
       "\r\nRem Licence\r\n' History: _\r\n  End\r\n\r\nAttribute VB_Name = \"",
       "Lead\"\r\nAttribute VB_Description = \"x\"\r\n" + code, vbext_ct_StdModule},
      {"a comment continued over three further lines",
       "' History: _\r\n  one _\r\n\ttwo _\r\n  End\r\nAttribute VB_Name = \"", "Lead\"\r\n" + code,
       vbext_ct_StdModule},
      {"a comment continued onto the name line, which ends it",
       "' note _\r\nAttribute VB_Name = \"", "Lead\"\r\n" + code, vbext_ct_StdModule},
      {"a class",
       "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n' A class\r\n"
       "Attribute VB_Name = \"",
       "Lead\"\r\nAttribute VB_Exposed = False\r\n" + code, vbext_ct_ClassModule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.type == vbext_ct_StdModule ? "Lead.bas" : "Lead.cls";
    TempDir dir;
    WriteFileBytes(dir.path() / file, c.head + c.tail);
    WriteFileBytes(dir.path() / "P.vbp", std::string("Type=Exe\r\n") +
                                             (c.type == vbext_ct_StdModule ? "Module=" : "Class=") +
                                             "Lead; " + file + "\r\n");
    auto p = VBE::Create()->OpenProject(dir.path() / "P.vbp");
    EXPECT_EQ(p->LoadErrors(), std::vector<std::string>{});
    auto lead = p->VBComponents()->Item("Lead");
    auto m = lead->CodeModule();
    EXPECT_EQ(m->Lines(1, m->CountOfLines()), "Public Sub Go()\r\nEnd Sub");
    m->InsertLines(m->CountOfLines() + 1, "' added");
    p->Save();
    EXPECT_EQ(ReadFileBytes(dir.path() / file), c.head + c.tail + "' added\r\n");
    lead->SetName("Led");
    p->Save();
    EXPECT_EQ(ReadFileBytes(dir.path() / file), c.head + "Led" + c.tail.substr(4) + "' added\r\n");

    // Imported alone, with no project line to name it.
    WriteFileBytes(dir.path() / "Alone" / file, c.head + c.tail);
    auto q = VBE::Create()->VBProjects()->Add(vbext_pt_StandardExe);
    auto alone = q->VBComponents()->Import((dir.path() / "Alone" / file).string());
    EXPECT_EQ(alone->Name(), "Lead");
    EXPECT_EQ(alone->Serialize(), c.head + c.tail);
  }
}

TEST(VbideBadInput, ReferencesResolveInOneListingPerFolder) {
  TempDir dir;
  fs::create_directories(dir.path() / "Sub" / "Deeper");
  WriteFileBytes(dir.path() / "Sub" / "Deeper" / "File.bas", kModule);
  PathResolver r;
  bool missing = true;
  EXPECT_EQ(r.Resolve(dir.path(), "sub\\DEEPER\\file.BAS", &missing),
            dir.path() / "Sub" / "Deeper" / "File.bas");
  EXPECT_FALSE(missing);
  // ".." goes by the text, also through names that are not there.
  EXPECT_EQ(r.Resolve(dir.path(), "Nope\\..\\Sub\\.\\deeper\\..\\Deeper\\FILE.bas", &missing),
            dir.path() / "Sub" / "Deeper" / "File.bas");
  EXPECT_FALSE(missing);
  // Past the first name that is not there, the rest is taken as written.
  EXPECT_EQ(r.Resolve(dir.path(), "Sub\\Nope\\sub\\x.bas", &missing),
            dir.path() / "Sub" / "Nope" / "sub" / "x.bas");
  EXPECT_TRUE(missing);
  EXPECT_EQ(r.Resolve(dir.path(), "C:\\", &missing), fs::path("/"));
  EXPECT_EQ(r.Resolve(dir.path(), "..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..", &missing),
            fs::path("/"));
}

// The files under a folder, as relative paths.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    out.push_back(e.path().lexically_relative(dir).string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(VbideBadInput, ASaveWritesEveryFileOrNone) {
  TempDir src;
  WriteFileBytes(src.path() / "P.vbp",
                 "Type=Exe\r\nModule=Module1; Module1.bas\r\nModule=Module2; Sub\\Module2.bas\r\n"
                 "Form=Form1.frm\r\n");
  WriteFileBytes(src.path() / "Module1.bas", kModule);
  WriteFileBytes(src.path() / "Sub" / "Module2.bas",
                 "Attribute VB_Name = \"Module2\"\r\nOption Explicit\r\n");
  WriteFileBytes(src.path() / "Form1.frm",
                 "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Icon = \"Form1.frx\":0000\r\nEnd\r\n"
                 "Attribute VB_Name = \"Form1\"\r\n");
  WriteFileBytes(src.path() / "Form1.frx", std::string("\0\1\2", 3));
  auto p = VBE::Create()->OpenProject(src.path() / "P.vbp");
  ASSERT_TRUE(p->LoadErrors().empty());

  // A write that fails in the middle of a copy: the folders and files made before it go again.
  for (int after = 0; after < 5; ++after) {
    SCOPED_TRACE(after);
    TempDir out;
    vb::FailNextWrite(vb::WriteStep::Rename, ENOSPC, after);
    EXPECT_EQ(test::ErrorNumberOf([&] { p->WriteTree(src.path(), out.path()); }), 61);
    EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{});
  }
  // A folder where a file should go: refused before anything is written.
  TempDir blocked;
  fs::create_directories(blocked.path() / "Module1.bas");
  EXPECT_EQ(test::ErrorNumberOf([&] { p->WriteTree(src.path(), blocked.path()); }), 75);
  EXPECT_EQ(FilesIn(blocked.path()), std::vector<std::string>{"Module1.bas"});
  // Without a fault, the copy is whole.
  TempDir whole;
  p->WriteTree(src.path(), whole.path());
  EXPECT_EQ(test::TreeDifferences(src.path(), whole.path()), std::vector<std::string>{});

  // Saved in place with changes, a failure leaves every file as it was and the project unsaved.
  TempDir before;
  test::CopyTree(src.path(), before.path());
  p->VBComponents()->Item("Module1")->CodeModule()->InsertLines(2, "' one");
  p->VBComponents()->Item("Module2")->CodeModule()->InsertLines(2, "' two");
  p->VBComponents()->Add(vbext_ct_StdModule);
  vb::FailNextWrite(vb::WriteStep::Rename, ENOSPC, 2);
  EXPECT_EQ(test::ErrorNumberOf([&] { p->Save(); }), 61);
  EXPECT_EQ(test::TreeDifferences(before.path(), src.path()), std::vector<std::string>{});
  EXPECT_FALSE(p->Saved());
  p->Save();
  EXPECT_TRUE(p->Saved());
  EXPECT_NE(ReadFileBytes(src.path() / "Sub" / "Module2.bas").find("' two"), std::string::npos);
  EXPECT_TRUE(fs::exists(src.path() / "Module3.bas"));
}

}  // namespace
}  // namespace vbide
