// The code update after a control rename, as a text function: the round trip over generated
// form code, then a golden table of rewrites.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "codetext/control_rename.h"
#include "platform/vb/names.h"
#include "platform/vb/text_search.h"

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

// Controls named by words of the language, as VB saves them (Exit, New, Close, print, seek), among
// the others: their names stand as keywords (Exit Sub, Close #1, Print x) all through the text.
const std::vector<std::string> kKeywordControls = {"Exit",  "Close", "print", "New",   "seek",
                                                   "Text1", "C",     "cmdC",  "Check", "Debug"};
// The new names tried with them: words of the language among them, and a control's name that a
// keyword holds (cmdExit).
const std::vector<std::string> kKeywordNewNames = {"Print", "cmdExit", "Seek", "txtA", "Exit"};

class FormCodeGen {
 public:
  explicit FormCodeGen(uint32_t seed, const std::vector<std::string>& controls = kControls)
      : rng_(seed), controls_(controls) {}

  std::string Pick(const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A form module's code; its event procedures (control name, "_", event) go to `events`.
  std::string Form(std::vector<std::string>& events) {
    std::string text;
    if (Below(3) == 0) text += Pick(controls_) + Pick(kGlue);  // a name at the very start
    text += "Option Explicit\r\nPrivate WithEvents " + Pick(controls_) + " As TextBox\r\n";
    const int procedures = 1 + Below(6);
    for (int p = 0; p < procedures; ++p) {
      const std::string name = Pick(controls_) + Pick(kEvents);
      events.push_back(name);
      text += "\r\nPrivate Sub " + name + "()\r\n";
      const int lines = Below(8);
      for (int l = 0; l < lines; ++l)
        text += Line() + "\r\n";
      text += "End Sub\r\n";
      if (Below(4) == 0) text += "Call " + name + "\r\n";
    }
    text += Soup();
    if (Below(3) == 0) text += Pick(kGlue) + Pick(controls_);  // a name at the very end
    return text;
  }

 private:
  std::string Line() {
    const std::string n = Pick(controls_), m = Pick(controls_);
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
      s += Below(3) ? Pick(controls_) : Pick({"x", "Me", "Caption", "If", "1"});
      s += Pick(kGlue);
    }
    return s;
  }

  std::mt19937 rng_;
  const std::vector<std::string>& controls_;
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

// The first of `names` that the text does not hold; "" when it holds them all.
std::string NewNameNotIn(const std::string& text,
                         const std::vector<std::string>& names = kNewNames) {
  for (const std::string& candidate : names)
    if (text.find(candidate) == std::string::npos) return candidate;
  return "";
}

TEST(UpdateCodeNameText, RenameAndBackGivesTheTextByteForByte) {
  struct Names {
    const char* what;
    const std::vector<std::string>& controls;
    const std::vector<std::string>& newNames;
    int renamedAtLeast, keywordsKeptAtLeast;
  };
  // A word of the language is renamed in fewer places: fewer texts change.
  const Names sets[] = {{"names", kControls, kNewNames, 300, 0},
                        {"words of the language", kKeywordControls, kKeywordNewNames, 200, 100}};
  for (const Names& set : sets) {
    SCOPED_TRACE(set.what);
    int renamedSomething = 0, keywordsKept = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
      FormCodeGen g(seed, set.controls);
      std::vector<std::string> events;
      const std::string text = g.Form(events);
      const std::string a = g.Pick(set.controls);
      const std::string b = NewNameNotIn(text, set.newNames);
      if (b.empty()) continue;
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" + text);
      const std::string there = UpdateCodeNameText(text, a, b, events, {}, "frmA");
      if (there != text) ++renamedSomething;
      // Only the old name changed: lines and everything else stand where they stood.
      EXPECT_EQ(std::count(there.begin(), there.end(), '\n'),
                std::count(text.begin(), text.end(), '\n'));
      EXPECT_EQ(UpdateCodeNameText(there, b, a, Renamed(events, a, b), {}, "frmA"), text);
      // A word of the language stays where it is no control; where it is, the update renamed
      // it, so the warnings list no line.
      if (vb::IsReservedWord(a) && !vb::SameText(a, b)) {
        EXPECT_EQ(LinesNaming(there, a, {}, false, "frmA"), std::vector<int32_t>());
        keywordsKept += there.find(" " + a + " ") != std::string::npos;
      }
    }
    // The generator must reach the rewrite, or the round trip proves nothing.
    EXPECT_GT(renamedSomething, set.renamedAtLeast);
    EXPECT_GE(keywordsKept, set.keywordsKeptAtLeast);
  }
}

// ---------------------------------------------------------------------------------------------
// Members of the project's other components (frmB.Text1 in this form's code is frmB's Text1).

// Other components: some named as the generator's controls, so that they stand before dots.
std::vector<std::string> OtherComponents(FormCodeGen& g) {
  std::vector<std::string> others = {"frmB"};
  for (int n = 1 + g.Below(3); n > 0; --n)
    others.push_back(g.Pick(kControls));
  return others;
}

// Lines naming members of the other components, the control's old name among them, now and then
// right after such a member, sharing its delimiter.
std::string Members(FormCodeGen& g, const std::vector<std::string>& others, const std::string& a) {
  std::string s = "\r\n";
  for (int n = 1 + g.Below(3); n > 0; --n) {
    s += "    " + g.Pick(others) + "." + (g.Below(2) ? a : g.Pick(kControls)) + g.Pick(kGlue);
    if (g.Below(2)) s += a + g.Pick(kGlue);
    s += g.Pick(others) + "." + a + g.Pick(kGlue) + "\r\n";
  }
  return s;
}

// Now and then the old or the new name is a component's too: it qualifies the control itself.
void NameTheControl(FormCodeGen& g, std::vector<std::string>& others, const std::string& a,
                    const std::string& b) {
  if (g.Below(4) == 0) others.push_back(g.Below(2) ? a : b);
}

// Whether the occurrence at `at` follows a dot whose qualifier, the run of name characters just
// before it, is one of `others` (ASCII names), the control's own names left out.
bool QualifiedByOther(const std::string& text, size_t at, const std::vector<std::string>& others,
                      const std::string& a, const std::string& b) {
  if (at < 1 || text[at - 1] != '.') return false;
  size_t start = at - 1;
  while (start > 0 &&
         (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '_' ||
          static_cast<unsigned char>(text[start - 1]) >= 0x80))
    --start;
  const std::string qualifier = text.substr(start, at - 1 - start);
  const auto same = [](const std::string& x, const std::string& y) {
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
             return std::tolower(static_cast<unsigned char>(p)) ==
                    std::tolower(static_cast<unsigned char>(q));
           });
  };
  if (same(qualifier, a) || same(qualifier, b)) return false;
  return std::any_of(others.begin(), others.end(),
                     [&](const std::string& o) { return same(o, qualifier); });
}

// The positions of the occurrences of `a` that another component qualifies.
std::vector<size_t> Qualified(const std::string& text, const std::string& a, const std::string& b,
                              const std::vector<std::string>& others) {
  std::vector<size_t> found;
  for (size_t at = text.find(a); at != std::string::npos; at = text.find(a, at + 1))
    if (QualifiedByOther(text, at, others, a, b)) found.push_back(at);
  return found;
}

// The model: the other components' members masked out by a byte that is neither a delimiter nor
// part of a name, the seven Replace calls, the members put back.
TEST(UpdateCodeNameText, OtherComponentsMembersAreNoOccurrencesToTheSevenReplaces) {
  int masked = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    FormCodeGen g(seed);
    std::vector<std::string> events;
    std::string text = g.Form(events);
    const std::string a = g.Pick(kControls), b = g.Pick(kNewNames);
    std::vector<std::string> others = OtherComponents(g);
    text += Members(g, others, a);
    NameTheControl(g, others, a, b);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" + text);
    const std::vector<size_t> qualified = Qualified(text, a, b, others);
    masked += !qualified.empty();
    const std::string mask(a.size(), '\x01');
    std::string model = text;
    for (size_t at : qualified)
      model.replace(at, a.size(), mask);
    model = Replace(SevenReplaces(model, a, b), mask, a);
    EXPECT_EQ(UpdateCodeNameText(text, a, b, {}, others), model);
  }
  EXPECT_GT(masked, 400);
}

TEST(UpdateCodeNameText, RenameAndBackBesideOtherComponentsGivesTheTextAndLeavesTheirMembers) {
  int leftAlone = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    FormCodeGen g(seed);
    std::vector<std::string> events;
    std::string text = g.Form(events);
    const std::string a = g.Pick(kControls);
    std::vector<std::string> others = OtherComponents(g);
    text += Members(g, others, a);
    const std::string b = NewNameNotIn(text);
    if (b.empty()) continue;
    NameTheControl(g, others, a, b);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" + text);
    const std::string there = UpdateCodeNameText(text, a, b, events, others);
    // Every member of another component is still there, and still the old name.
    const size_t members = Qualified(text, a, b, others).size();
    EXPECT_EQ(Qualified(there, a, b, others).size(), members);
    leftAlone += members > 0;
    EXPECT_EQ(UpdateCodeNameText(there, b, a, Renamed(events, a, b), others), text);
  }
  EXPECT_GT(leftAlone, 400);
}

// ---------------------------------------------------------------------------------------------
// Golden table.

struct RewriteCase {
  const char* what;
  std::string code;
  std::string oldName, newName;
  std::vector<std::string> events;
  std::string expected;
  std::string form = "frmMain";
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
    // A control named by a word of the language: renamed only where it plainly is the control.
    {"Exit Sub stays",
     "Private Sub Exit_Click()\r\n    If Len(Trim$(txtName.Text)) = 0 Then Exit Sub\r\n"
     "    Me.Exit.Caption = \"Go\"\r\nEnd Sub",
     "Exit",
     "cmdExit",
     {"Exit_Click"},
     "Private Sub cmdExit_Click()\r\n    If Len(Trim$(txtName.Text)) = 0 Then Exit Sub\r\n"
     "    Me.cmdExit.Caption = \"Go\"\r\nEnd Sub"},
    {"plainly the control",
     "    frmMain!Exit.Enabled = False\r\n    [Exit].Top = 0\r\n    Set c = Me.Exit\r\n"
     "    x = Me.Exit(0).Caption + FRMMAIN.Exit.Left\r\n    With Me\r\n        .Exit.Left = 1\r\n"
     "    End With\r\n    With frmMain\r\n        Call Foo(!Exit, .Exit)\r\n    End With\r\n"
     "    Me. _\r\n        Exit.Top = 2: Exit Sub\r\n",
     "Exit",
     "cmdExit",
     {},
     "    frmMain!cmdExit.Enabled = False\r\n    [cmdExit].Top = 0\r\n    Set c = Me.cmdExit\r\n"
     "    x = Me.cmdExit(0).Caption + FRMMAIN.cmdExit.Left\r\n    With Me\r\n"
     "        .cmdExit.Left = 1\r\n    End With\r\n    With frmMain\r\n"
     "        Call Foo(!cmdExit, .cmdExit)\r\n    End With\r\n    Me. _\r\n"
     "        cmdExit.Top = 2: Exit Sub\r\n"},
    {"the keyword, another object's member, comments and strings stay",
     "    Close #1\r\n    rs.Close\r\n    cn.Close: Set cn = Nothing\r\n    With rs\r\n"
     "        .Close\r\n    End With\r\n    frmB.Close.Caption = 1\r\n    Forms(0).Close.Top = "
     "2\r\n"
     "    ' Close the file: Me.Close\r\n    MsgBox \"Me.Close\"\r\n    Me.close.Top = 3\r\n",
     "Close",
     "cmdClose",
     {},
     "    Close #1\r\n    rs.Close\r\n    cn.Close: Set cn = Nothing\r\n    With rs\r\n"
     "        .Close\r\n    End With\r\n    frmB.Close.Caption = 1\r\n    Forms(0).Close.Top = "
     "2\r\n"
     "    ' Close the file: Me.Close\r\n    MsgBox \"Me.Close\"\r\n    Me.close.Top = 3\r\n"},
    {"an intrinsic object's name",
     "    Debug.Print x\r\n    Printer.Print \"a\"\r\n    Print #1, x\r\n    Me.Print.Caption = "
     "1\r\n",
     "Print",
     "cmdPrint",
     {},
     "    Debug.Print x\r\n    Printer.Print \"a\"\r\n    Print #1, x\r\n    Me.cmdPrint.Caption = "
     "1\r\n"},
    // To a word of the language: where the passes would write Exit.Caption, which VB cannot read,
    // or Debug.Print, which prints elsewhere, the old name stays for the warnings to list.
    {"to a word of the language",
     "Private Sub cmdExit_Click()\r\n    cmdExit.Caption = \"x\"\r\n    Me.cmdExit.Enabled = "
     "False\r\n"
     "    If cmdExit Is Nothing Then Exit Sub\r\n    ' cmdExit closes\r\nEnd Sub",
     "cmdExit",
     "Exit",
     {"cmdExit_Click"},
     "Private Sub Exit_Click()\r\n    cmdExit.Caption = \"x\"\r\n    Me.Exit.Enabled = False\r\n"
     "    If cmdExit Is Nothing Then Exit Sub\r\n    ' cmdExit closes\r\nEnd Sub"},
    {"to an intrinsic object's name",
     "    Picture1.Print \"x\"\r\n    Set p = Me.Picture1\r\n",
     "Picture1",
     "Debug",
     {},
     "    Picture1.Print \"x\"\r\n    Set p = Me.Debug\r\n"},
};

TEST(UpdateCodeNameText, Golden) {
  for (const RewriteCase& c : kRewrites) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UpdateCodeNameText(c.code, c.oldName, c.newName, c.events, {}, c.form), c.expected);
  }
}

struct QualifiedCase {
  const char* what;
  std::string code;
  std::vector<std::string> others;
  std::vector<std::string> events;
  std::string expected;
};

// Renaming Frame1 to fraMain in frmA's code, where frmB and modShared are other components.
const QualifiedCase kQualified[] = {
    {"another form's control",
     "    frmB.Frame1.Enabled = True\r\n    Me.Frame1.Enabled = False\r\n",
     {"frmB"},
     {},
     "    frmB.Frame1.Enabled = True\r\n    Me.fraMain.Enabled = False\r\n"},
    {"the form's own name qualifies its control",
     "    frmA.Frame1.Visible = frmB.Frame1.Visible\r\n",
     {"frmB", "modShared"},
     {},
     "    frmA.fraMain.Visible = frmB.Frame1.Visible\r\n"},
    {"at the end of a line and before a blank",
     "    Set f = frmB.Frame1\r\n    If frmB.Frame1 Is Me.Frame1 Then\r\n",
     {"frmB"},
     {},
     "    Set f = frmB.Frame1\r\n    If frmB.Frame1 Is Me.fraMain Then\r\n"},
    {"a module's variable",
     "    Set g = modShared.Frame1\r\n",
     {"modShared"},
     {},
     "    Set g = modShared.Frame1\r\n"},
    {"the qualifier in another letter case",
     "    FRMB.Frame1.Caption = 1\r\n",
     {"frmB"},
     {},
     "    FRMB.Frame1.Caption = 1\r\n"},
    {"code-page letters compared without case",
     "    frm\xE9tat.Frame1.Caption = 1\r\n    Me.Frame1.Caption = 2\r\n",
     {"frm\xC9tat"},
     {},
     "    frm\xE9tat.Frame1.Caption = 1\r\n    Me.fraMain.Caption = 2\r\n"},
    {"a longer identifier ending in the component's name",
     "    xfrmB.Frame1.Caption = 1\r\n    frmBx.Frame1.Caption = 1\r\n",
     {"frmB"},
     {},
     "    xfrmB.fraMain.Caption = 1\r\n    frmBx.fraMain.Caption = 1\r\n"},
    {"the qualifier after a bang",
     "    x = Forms!frmB.Frame1.Caption\r\n",
     {"frmB"},
     {},
     "    x = Forms!frmB.Frame1.Caption\r\n"},
    {"a bang is no dot",
     "    x = frmB!Frame1.Caption\r\n",
     {"frmB"},
     {},
     "    x = frmB!Frame1.Caption\r\n"},
    {"a continued line",
     "    y = 1 + _\r\n        frmB.Frame1.Top + Me.Frame1.Top\r\n",
     {"frmB"},
     {},
     "    y = 1 + _\r\n        frmB.Frame1.Top + Me.fraMain.Top\r\n"},
    // Only the identifier just before the dot is looked at: inside With frmB the member has no
    // qualifier and is renamed as every other reference is.
    {"a With block's member",
     "    With frmB\r\n        .Frame1.Enabled = True\r\n    End With\r\n",
     {"frmB"},
     {},
     "    With frmB\r\n        .fraMain.Enabled = True\r\n    End With\r\n"},
    // A skipped member shares its dot: the next occurrence is the first to take it.
    {"a member beside the control",
     "    x = frmB.Frame1.Frame1.Caption\r\n",
     {"frmB"},
     {},
     "    x = frmB.Frame1.fraMain.Caption\r\n"},
    // A qualifier spelled as the control's old or new name is the control itself.
    {"a component named as the control",
     "    x = Me.Frame1.Caption\r\n    x = fraMain.Frame1\r\n",
     {"Frame1", "FRAMAIN"},
     {},
     "    x = Me.fraMain.Caption\r\n    x = fraMain.fraMain\r\n"},
    {"another form's event procedure",
     "Private Sub Frame1_Click()\r\n    frmB.Frame1_Click\r\n    Frame1_Click\r\nEnd Sub",
     {"frmB"},
     {"Frame1_Click"},
     "Private Sub fraMain_Click()\r\n    frmB.Frame1_Click\r\n    fraMain_Click\r\nEnd Sub"},
    {"no other components",
     "    frmB.Frame1.Enabled = True\r\n",
     {},
     {},
     "    frmB.fraMain.Enabled = True\r\n"},
};

TEST(UpdateCodeNameText, GoldenOtherComponents) {
  for (const QualifiedCase& c : kQualified) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UpdateCodeNameText(c.code, "Frame1", "fraMain", c.events, c.others), c.expected);
  }
  // A new name that is no identifier takes the one-at-a-time way for the event procedures.
  EXPECT_EQ(UpdateCodeNameText("Sub Frame1_Click()\r\n frmB.Frame1_Click\r\n", "Frame1", "fra-1",
                               {"Frame1_Click"}, {"frmB"}),
            "Sub fra-1_Click()\r\n frmB.Frame1_Click\r\n");
}

// ---------------------------------------------------------------------------------------------
// The longest line the IDE takes.

TEST(LineMadeTooLong, NamesTheFirstLineTheRenameMadeLongerThan1023Characters) {
  const auto line = [](size_t n) { return std::string(n, 'x'); };
  struct Case {
    const char* what;
    std::string before, after;
    int32_t expected;
  };
  const Case cases[] = {
      {"1023 is the longest", "a\r\n" + line(1020), "a\r\n" + line(1023), 0},
      {"1024 is too long", "a\r\n" + line(1021), "a\r\n" + line(1024), 2},
      {"the first of two", line(1000) + "\r\n" + line(1000) + "\r\n" + line(1000),
       line(1000) + "\r\n" + line(1030) + "\r\n" + line(1030), 2},
      {"a line already too long that grows no longer", line(1030) + "\r\nb", line(1030) + "\r\nbb",
       0},
      {"a line already too long that shrinks", line(1030) + "\r\n", line(1027) + "\r\n", 0},
      {"a line already too long that grows", "a\r\n" + line(1030), "a\r\n" + line(1031), 2},
      {"one already too long kept, a later one grown",
       line(1030) + "\r\nb\r\n" + line(1030) + "\r\n" + line(1023),
       line(1030) + "\r\nb\r\n" + line(1030) + "\r\n" + line(1026), 4},
      {"a line below the old text's last", "a", "a\r\n" + line(1024), 2},
      {"the last line without a break", "a\r\nb\r\n" + line(1023), "a\r\nb\r\n" + line(1024), 3},
      {"an empty last line", "a\r\n" + line(1020) + "\r\n", "a\r\n" + line(1024) + "\r\n", 2},
      {"a lone LF ends a line as well", "a\nb\n" + line(1020), "a\nb\n" + line(1024), 3},
      {"empty texts", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LineMadeTooLong(c.before, c.after), c.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// The lines where a renamed control's old name is still code.

TEST(LinesNaming, FindsTheNameAsCodeOnlyOncePerLine) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> components;
    bool qualified;
    std::vector<int32_t> expected;
    std::string name = "Text1";
    std::string form = "";
  };
  const Case cases[] = {
      {"after a parenthesis, a comma, at a line's start",
       "Call F(Text1)\r\nG 1, Text1\r\nText1.X = 1",
       {},
       false,
       {1, 2, 3}},
      {"in any letter case", "a = TEXT1.Text\r\nb = text1", {}, false, {1, 2}},
      {"once for a line that names it twice", "a = Text1: Set b = Text1", {}, false, {1}},
      {"a longer name is no occurrence", "Text10.X = Text1_Click + MyText1", {}, false, {}},
      {"in a string literal or a comment",
       "s = \"Text1\" ' Text1\r\nRem Text1\r\nx = 1: Rem Text1",
       {},
       false,
       {}},
      {"after a string holding a quote", "s = \"a \"\"q\"\" \" & Text1", {}, false, {1}},
      {"a comment continued over lines",
       "' one _\r\n  two _\r\n  Text1\r\nText1.X = 1",
       {},
       false,
       {4}},
      {"a continued statement goes on as code", "a = 1 + _\r\n  Text1", {}, false, {2}},
      {"another component's member",
       "frmB.Text1.X = Me.Text1.X\r\nFRMB.Text1 = 1",
       {"frmB"},
       false,
       {1}},
      {"only the form's own member, qualified",
       "frmA.Text1.X = 1\r\nText1 = 2\r\nfrmC.Text1 = 3\r\nFRMA.Text1 = 4\r\nx = FrmA.TEXT1",
       {"frmA"},
       true,
       {1, 4, 5}},
      {"a lone LF ends a line as well", "a = 1\nb = Text1\n", {}, false, {2}},
      {"no text", "", {}, false, {}},
      {"a longer name at the end of a line", "x = Text12\r\ny = Text1\r\nText12", {}, false, {2}},
      {"another component's control after a bang",
       "y = frmB!Text1.Caption\r\nz = Me!Text1.Caption\r\nw = FRMB![Text1].Top\r\n"
       "Me![Text1].Top = 1",
       {"frmB"},
       false,
       {2, 4}},
      {"between brackets",
       "[Text1].Top = 1\r\nx = frmA![Text1]\r\ns = \"[Text1]\"",
       {},
       false,
       {1, 2}},
      {"the members of another form's With block",
       "With frmB\r\n  .Text1.Caption = 1\r\n  With Me\r\n    .Text1.Caption = 2\r\n"
       "  End With\r\n  Call Show(.Text1)\r\n  Show .Text1\r\nEnd With\r\nText1.Top = 3",
       {"frmB"},
       false,
       {4, 9}},
      {"a named argument", "Call Foo(Text1:=1)\r\nCall Foo(x:=Text1)", {}, false, {2}},
      {"a directive", "#If Text1 Then\r\nx = Text1\r\n#End If", {}, false, {2}},
      {"a word of the language as the control's name",
       "Exit Sub\r\nIf a Then Exit Function\r\nMe.Exit.Caption = 1\r\n[exit].Top = 2\r\n"
       "x = frmB.Exit\r\nDo: Exit Do: Loop",
       {"frmB"},
       false,
       {3, 4},
       "exit"},
      {"the form's control after a bang, brackets and Forms!",
       "frmA!Text1.Caption = 1\r\nx = frmA![Text1].Top\r\nForms!frmA!Text1 = 2\r\n"
       "frmB!Text1 = 3\r\nMe!Text1 = 4",
       {"frmA"},
       true,
       {1, 2, 3}},
      {"the members of the form's With block",
       "With frmA\r\n  .Text1.Caption = \"z\"\r\n  With .Text1\r\n    .Caption = 1\r\n"
       "  End With\r\n  x = Foo(.Text1)\r\nEnd With\r\nWith frmA.Text1\r\n  .Text1 = 1\r\n"
       "End With\r\nWith Me\r\n  .Text1 = 2\r\nEnd With",
       {"frmA"},
       true,
       {2, 3, 6, 8}},
      {"a With block on a line with a label and colons",
       "L1: With frmA: .Text1.Top = 1\r\nEnd With: x = 1\r\nWith x: .Text1.Top = 2: End With",
       {"frmA"},
       true,
       {1}},
      {"a qualifier continued onto the next line",
       "frmA. _\r\n    Text1.Caption = \"split\"\r\nx = 1 + _\r\n  frmA!Text1.Top",
       {"frmA"},
       true,
       {2, 4}},
      {"a name in a string continued onto the next line",
       "x = \"frmA.Text1\" & _\r\n  \"frmA.Text1\"",
       {"frmA"},
       true,
       {}},
      // A word of the language is the control only as a member of the form or between brackets:
      // rs.Close, Debug.Print and the members of another object's With block are not.
      {"a word of the language, in the form's own code",
       "rs.Close\r\nMe.Close.Top = 1\r\nClose #1\r\nWith rs\r\n  .Close\r\nEnd With\r\n"
       "With Me\r\n  .Close.Top = 2\r\nEnd With\r\nx = Forms(0).Close\r\nfrmMain!Close.Top = 3\r\n"
       "With frmMain: .Close.Top = 4: End With\r\nx = [Close].Top",
       {"frmB"},
       false,
       {2, 8, 11, 12, 13},
       "Close",
       "frmMain"},
      {"a word of the language, the form's name not given",
       "Debug.Print x\r\nfrmMain!Print.Top = 3\r\nMe!print.Top = 4",
       {"frmB"},
       false,
       {3},
       "Print"},
      {"a word of the language in another component's code",
       "frmA.Close.Top = 1\r\nMe.Close.Top = 2\r\nrs.Close\r\nWith frmA\r\n  .Close.Top = 3\r\n"
       "End With",
       {"frmA"},
       true,
       {1, 5},
       "Close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LinesNaming(c.text, c.name, c.components, c.qualified, c.form), c.expected);
  }
}

}  // namespace
}  // namespace zazav::mControlName
