// The code update after a control rename, as a text function: the round trip over generated
// form code, then a golden table of rewrites.

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "codetext/control_rename.h"

namespace zazav::mControlName {
namespace {

// ---------------------------------------------------------------------------------------------
// Round trip: renaming A to B and then B to A gives back the text byte for byte whenever B did
// not occur in it.

// Control names that are prefixes, suffixes and parts of one another, with and without "_".
const std::vector<std::string> kControls = {"Text1",     "Text10", "C",      "cmdC",
                                            "ABC",       "MyC",    "Check",  "txt_Name",
                                            "txt_Name2", "lst",    "Timer1", "T"};
// The new names tried; each is used only when it does not occur in the text.
const std::vector<std::string> kNewNames = {"txtA", "cmdOK", "D", "Text1x", "zz_New", "Q1", "Tex"};
const std::vector<std::string> kEvents = {"_Click", "_Change", "_GotFocus", "_KeyDown", "_Timer"};
// Every delimiter of the rewrite and the characters that must stop it.
const std::vector<std::string> kGlue = {" ",   ".", "  ", "..", "\r\n", " _\r\n", "(",
                                        ")",   ",", "!",  "\"", "'",    "_",      "=",
                                        " = ", "&", ": ", ". ", " ."};

class FormCodeGen {
 public:
  explicit FormCodeGen(uint32_t seed) : rng_(seed) {}

  std::string Pick(const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A form module's code; its event procedures (control name, "_", event) go to `events`.
  std::string Form(std::vector<std::string>& events) {
    std::string text;
    if (Below(3) == 0) text += Pick(kControls) + Pick(kGlue);  // a name at the very start
    text += "Option Explicit\r\nPrivate WithEvents " + Pick(kControls) + " As TextBox\r\n";
    const int procedures = 1 + Below(6);
    for (int p = 0; p < procedures; ++p) {
      const std::string name = Pick(kControls) + Pick(kEvents);
      events.push_back(name);
      text += "\r\nPrivate Sub " + name + "()\r\n";
      const int lines = Below(8);
      for (int l = 0; l < lines; ++l)
        text += Line() + "\r\n";
      text += "End Sub\r\n";
      if (Below(4) == 0) text += "Call " + name + "\r\n";
    }
    text += Soup();
    if (Below(3) == 0) text += Pick(kGlue) + Pick(kControls);  // a name at the very end
    return text;
  }

 private:
  std::string Line() {
    const std::string n = Pick(kControls), m = Pick(kControls);
    switch (Below(12)) {
      case 0:
        return "    Me." + n + ".Text = " + m + ".Text";
      case 1:
        return "    If " + n + " Is Nothing Then Set c = Me." + m;
      case 2:
        return n;
      case 3:
        return "    With " + n;
      case 4:
        return "    Call Foo(" + n + ", " + m + "(0).Caption)";
      case 5:
        return "    ' the " + n + " and " + m + ". are named here";
      case 6:
        return "    MsgBox \" " + n + " \" & " + m + "!Field";
      case 7:
        return "    Set c = " + n + " _\r\n        ." + m;
      case 8:
        return n + ".Caption = " + m;
      case 9:
        return "    " + n + "(1).Visible = " + m + "." + n + "." + m;
      default:
        return "    " + Soup();
    }
  }

  // Names and words glued by any delimiter.
  std::string Soup() {
    std::string s;
    const int tokens = 1 + Below(10);
    for (int t = 0; t < tokens; ++t) {
      s += Below(3) ? Pick(kControls) : Pick({"x", "Me", "Caption", "If", "1"});
      s += Pick(kGlue);
    }
    return s;
  }

  std::mt19937 rng_;
};

// The event procedure names after a rename, as the procedure table then lists them.
std::vector<std::string> Renamed(const std::vector<std::string>& events, const std::string& from,
                                 const std::string& to) {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    const size_t underscore = e.rfind('_');
    out.push_back(e.compare(0, underscore, from) == 0 && underscore == from.size()
                      ? to + e.substr(underscore)
                      : e);
  }
  return out;
}

// VB's Replace, the plain way: every occurrence from the start, left to right, the search going
// on after each replaced one.
std::string Replace(const std::string& text, const std::string& find, const std::string& with) {
  std::string out;
  size_t copied = 0;
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, copied)) {
    out.append(text, copied, at - copied);
    out += with;
    copied = at + find.size();
  }
  return out + text.substr(copied);
}

// The seven passes written as seven Replace calls: the model the rewrite must agree with.
std::string SevenReplaces(std::string text, const std::string& a, const std::string& b) {
  const std::pair<const char*, const char*> passes[] = {
      {".", "."},       {" ", " "},    {".", " "},   {" ", "."},
      {"\r\n", "\r\n"}, {" ", "\r\n"}, {".", "\r\n"}};
  for (const auto& [before, after] : passes)
    text = Replace(text, before + a + after, before + b + after);
  return text;
}

TEST(UpdateCodeNameText, AgreesWithSevenPlainReplaces) {
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    FormCodeGen g(seed);
    std::vector<std::string> events;
    const std::string text = g.Form(events);
    const std::string a = g.Pick(kControls), b = g.Pick(kNewNames);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" + text);
    EXPECT_EQ(UpdateCodeNameText(text, a, b, {}), SevenReplaces(text, a, b));
  }
}

// A whole identifier, the plain way: every occurrence that no letter, digit, "_" or byte above
// 127 touches, one after the other.
std::string ReplaceWhole(const std::string& text, const std::string& find,
                         const std::string& with) {
  const auto nameChar = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u == '_' || u >= 0x80;
  };
  std::string out;
  size_t copied = 0;
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + 1)) {
    const size_t end = at + find.size();
    if ((at > 0 && nameChar(text[at - 1])) || (end < text.size() && nameChar(text[end]))) continue;
    out.append(text, copied, at - copied);
    out += with;
    copied = end;
    at = end - 1;
  }
  return out + text.substr(copied);
}

TEST(UpdateCodeNameText, EventProceduresAgreeWithRenamingThemOneAtATime) {
  int renamedProcedures = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    FormCodeGen g(seed);
    std::vector<std::string> events;
    const std::string text = g.Form(events);
    const std::string a = g.Pick(kControls), b = g.Pick(kNewNames);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" + text);
    std::string model = text;
    for (const std::string& e : events) {
      const size_t underscore = e.rfind('_');
      if (underscore == a.size() && e.compare(0, underscore, a) == 0)
        model = ReplaceWhole(model, e, b + e.substr(underscore));
    }
    renamedProcedures += model != text;
    EXPECT_EQ(UpdateCodeNameText(text, a, b, events), SevenReplaces(model, a, b));
  }
  EXPECT_GT(renamedProcedures, 100);
}

TEST(UpdateCodeNameText, RenameAndBackGivesTheTextByteForByte) {
  int renamedSomething = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    FormCodeGen g(seed);
    std::vector<std::string> events;
    const std::string text = g.Form(events);
    const std::string a = g.Pick(kControls);
    std::string b;
    for (const std::string& candidate : kNewNames) {
      if (text.find(candidate) == std::string::npos) {
        b = candidate;
        break;
      }
    }
    if (b.empty()) continue;
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" + text);
    const std::string there = UpdateCodeNameText(text, a, b, events);
    if (there != text) ++renamedSomething;
    // Only the old name changed: lines and everything else stand where they stood.
    EXPECT_EQ(std::count(there.begin(), there.end(), '\n'),
              std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(UpdateCodeNameText(there, b, a, Renamed(events, a, b)), text);
  }
  // The generator must reach the rewrite, or the round trip proves nothing.
  EXPECT_GT(renamedSomething, 300);
}

// ---------------------------------------------------------------------------------------------
// Golden table.

struct RewriteCase {
  const char* what;
  std::string code;
  std::string oldName, newName;
  std::vector<std::string> events;
  std::string expected;
};

const RewriteCase kRewrites[] = {
    // The seven passes.
    {"dot dot", "x = Me.Text1.Text", "Text1", "txtA", {}, "x = Me.txtA.Text"},
    {"blank blank", "If Text1 Is Nothing Then", "Text1", "txtA", {}, "If txtA Is Nothing Then"},
    {"dot blank", "If Me.Text1 Is Nothing Then", "Text1", "txtA", {}, "If Me.txtA Is Nothing Then"},
    {"blank dot",
     "Sub A()\r\n    Text1.Text = 1",
     "Text1",
     "txtA",
     {},
     "Sub A()\r\n    txtA.Text = 1"},
    {"line break line break",
     "x = 1\r\nText1\r\ny = 2",
     "Text1",
     "txtA",
     {},
     "x = 1\r\ntxtA\r\ny = 2"},
    {"blank line break",
     "With Text1\r\nSet c = Text1\r\nEnd With",
     "Text1",
     "txtA",
     {},
     "With txtA\r\nSet c = txtA\r\nEnd With"},
    {"dot line break",
     "Set c = Me.Text1\r\nx = 1",
     "Text1",
     "txtA",
     {},
     "Set c = Me.txtA\r\nx = 1"},
    // The overlap rule: of two occurrences sharing a delimiter, a pass takes the first.
    {"overlap of blanks", " A A ", "A", "B", {}, " B A "},
    {"overlap of three", "x = A A A y", "A", "B", {}, "x = B A B y"},
    {"overlap of line breaks", "x\r\nA\r\nA\r\ny", "A", "B", {}, "x\r\nB\r\nA\r\ny"},
    {"overlap of dots", "x = Me.A.A.A", "A", "B", {}, "x = Me.B.A.A"},
    // A later pass takes what an earlier one passed over.
    {"overlap taken by a later pass", "x.A.A y", "A", "B", {}, "x.B.B y"},
    // Names that hold one another.
    {"Text1 beside Text10",
     "Private Sub Text10_Change()\r\n    Text10.Text = Text1.Text\r\n    Me.Text10.Text = "
     "Me.Text1.Text\r\nEnd Sub\r\nPrivate Sub Text1_Change()\r\nEnd Sub",
     "Text1",
     "txtA",
     {"Text10_Change", "Text1_Change"},
     "Private Sub Text10_Change()\r\n    Text10.Text = txtA.Text\r\n    Me.Text10.Text = "
     "Me.txtA.Text\r\nEnd Sub\r\nPrivate Sub txtA_Change()\r\nEnd Sub"},
    {"C to cmdC leaves ABC_Click and MyC_Click",
     "Private Sub ABC_Click()\r\nEnd Sub\r\nPrivate Sub C_Click()\r\n    Call MyC_Click\r\nEnd "
     "Sub\r\nPrivate Sub MyC_Click()\r\n    C_Click\r\nEnd Sub",
     "C",
     "cmdC",
     {"ABC_Click", "C_Click", "MyC_Click"},
     "Private Sub ABC_Click()\r\nEnd Sub\r\nPrivate Sub cmdC_Click()\r\n    Call MyC_Click\r\nEnd "
     "Sub\r\nPrivate Sub MyC_Click()\r\n    cmdC_Click\r\nEnd Sub"},
    {"an event name inside a longer name",
     "Call C_Clicked\r\nC_Click2 = C_Click",
     "C",
     "cmdC",
     {"C_Click"},
     "Call C_Clicked\r\nC_Click2 = cmdC_Click"},
    {"a control with an underscore",
     "Private Sub txt_Name_Change()\r\n    txt_Name.Text = \"\"\r\nEnd Sub",
     "txt_Name",
     "txtName",
     {"txt_Name_Change"},
     "Private Sub txtName_Change()\r\n    txtName.Text = \"\"\r\nEnd Sub"},
    {"a WithEvents variable's procedure",
     "Private Sub mText_Change()\r\nEnd Sub",
     "mText",
     "mBox",
     {"mText_Change"},
     "Private Sub mBox_Change()\r\nEnd Sub"},
    {"only the event procedures of the old name",
     "Private Sub Text1_Click()\r\nEnd Sub",
     "Text1",
     "txtA",
     {"Text1_Click", "Text2_Click"},
     "Private Sub txtA_Click()\r\nEnd Sub"},
    {"event procedures compared with letter case",
     "Private Sub text1_Click()\r\nEnd Sub",
     "Text1",
     "txtA",
     {"text1_Click"},
     "Private Sub text1_Click()\r\nEnd Sub"},
    // Places left untouched.
    {"line start",
     "x = 1\r\nText1.Caption = 1\r\nText1 = 2",
     "Text1",
     "txtA",
     {},
     "x = 1\r\nText1.Caption = 1\r\nText1 = 2"},
    {"argument",
     "    Call Foo(Text1)\r\n    Call Foo(x, Text1)",
     "Text1",
     "txtA",
     {},
     "    Call Foo(Text1)\r\n    Call Foo(x, Text1)"},
    {"control array element",
     "    Text1(0).Caption = Me.Text1(1).Caption",
     "Text1",
     "txtA",
     {},
     "    Text1(0).Caption = Me.Text1(1).Caption"},
    {"start and end of the text", "Text1 x = Text1", "Text1", "txtA", {}, "Text1 x = Text1"},
    {"bang, operators and quotes",
     "x = Text1!a & \"Text1\" & -Text1+1",
     "Text1",
     "txtA",
     {},
     "x = Text1!a & \"Text1\" & -Text1+1"},
    {"letter case", "    text1.Text = TEXT1", "Text1", "txtA", {}, "    text1.Text = TEXT1"},
    {"a continued line",
     "Set c = Text1 _\r\n    .Text1\r\nx",
     "Text1",
     "txtA",
     {},
     "Set c = txtA _\r\n    .txtA\r\nx"},
    // Strings and comments are code to the rewrite.
    {"string literal",
     "    MsgBox \"Press Text1 now\"",
     "Text1",
     "txtA",
     {},
     "    MsgBox \"Press txtA now\""},
    {"comment",
     "    ' fills Text1 and Me.Text1.Text\r\n",
     "Text1",
     "txtA",
     {},
     "    ' fills txtA and Me.txtA.Text\r\n"},
    // Nothing to do.
    {"empty new name", "If Text1 Is Nothing Then", "Text1", "", {}, "If Text1 Is Nothing Then"},
    {"empty old name", "If  Is Nothing Then", "", "txtA", {}, "If  Is Nothing Then"},
    {"the same name", " Text1 ", "Text1", "Text1", {"Text1_Click"}, " Text1 "},
    {"empty text", "", "Text1", "txtA", {}, ""},
};

TEST(UpdateCodeNameText, Golden) {
  for (const RewriteCase& c : kRewrites) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UpdateCodeNameText(c.code, c.oldName, c.newName, c.events), c.expected);
  }
}

}  // namespace
}  // namespace zazav::mControlName
