// The code update after a control rename, as a text function: the rules over generated form
// code and the round trip, then golden tables of rewrites and of the uses left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "codetext/control_rename.h"
#include "platform/vb/names.h"
#include "platform/vb/text_search.h"
#include "rename_fixture.h"
#include "test_support.h"

namespace zazav::mControlName {
namespace {

// ---------------------------------------------------------------------------------------------
// Generated form code: the rename agrees with the rules written plainly, and renaming A to B and
// then B to A gives back the text byte for byte whenever B did not occur in it.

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
// The objects before a member: the form itself (Me, its name, UserControl, bracketed too) and
// other objects (a recordset, a common dialog, another form, an expression).
const std::vector<std::string> kObjects = {"Me",       "frmMain", "[frmMain]", "UserControl",
                                           "FRMMAIN",  "rs",      "c1",        "frmB",
                                           "Forms(0)", "xMe",     "song"};
// Statements whose first word merely begins with With or End.
const std::vector<std::string> kLikeWithOrEnd = {"WithdrawAll Me", "Without = 1", "EndWith x",
                                                 "Ending = 2", "Withal: x = 1"};

// Controls named by words of the language, as VB saves them (Exit, New, Close, print, seek), among
// the others: their names stand as keywords (Exit Sub, Close #1, Print x) all through the text.
const std::vector<std::string> kKeywordControls = {"Exit",  "Close", "print", "New",   "seek",
                                                   "Text1", "C",     "cmdC",  "Check", "Debug"};
// The new names tried with them: words of the language among them, and a control's name that a
// keyword holds (cmdExit).
const std::vector<std::string> kKeywordNewNames = {"Print", "cmdExit", "Seek", "txtA", "Exit"};
// Controls named by words that VB's statements read as their own (On Error, Line Input, Option
// Compare Text, For ... Step) and that it takes as names elsewhere (Error.Caption).
const std::vector<std::string> kStatementWordControls = {"Error", "Line", "Text",  "Step",
                                                         "Name",  "C",    "Text1", "Exit"};
const std::vector<std::string> kStatementWordNewNames = {"lblError", "Name", "Exit", "txtA",
                                                         "Object"};

class FormCodeGen {
 public:
  explicit FormCodeGen(uint32_t seed, const std::vector<std::string>& controls = kControls,
                       bool statements = false)
      : rng_(seed), controls_(controls), statements_(statements) {}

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
    switch (Below(statements_ ? 20 : 18)) {
      case 0:
        return "    Me." + n + ".Text = " + m + ".Text";
      case 1:
        return "    If " + n + " Is Nothing Then Set o = Me." + m;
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
        return "    Set o = " + n + " _\r\n        ." + m;
      case 8:  // unindented
        return n + ".Caption = " + m + Pick({"", "\r\n" + m + " = 1", "\r\n" + m + "(0).Top = 2"});
      case 9:
        return "    " + n + "(1).Visible = " + m + "." + n + "." + m;
      case 12:  // other objects' members, and the form's own
        return "    " + Pick(kObjects) + "." + n + Pick(kGlue) + Pick(kObjects) + "." + m +
               ".Tag = " + Pick(kObjects) + "!" + n;
      case 13:  // a With block, statements like With or End in it
        return "    With " + Pick(kObjects) + "\r\n" +
               (Below(2) ? "    " + Pick(kLikeWithOrEnd) + "\r\n" : "") + "        ." + n +
               ".Text = \"x\"\r\n        ." + m + Pick(kGlue) + "\r\n    End With";
      case 14:
        return "    With " + Pick(kObjects) + ": ." + n + ".Top = 1: End With: ." + m + ".Top = 2";
      case 15:  // a member whose object stands on the line before
        return "    x = " + Pick(kObjects) + ". _\r\n        " + n + ".Top + " + m;
      case 16:  // the form's event procedures called
        return "    " + Pick(kObjects) + "." + n + Pick(kEvents) + " " + m + Pick(kEvents);
      case 17:  // nested With blocks, the inner one ended
        return "    With " + Pick(kObjects) + "\r\n    With " + Pick(kObjects) + "\r\n" +
               "    End With\r\n    ." + n + ".Top = 1\r\n    End With";
      case 18:  // statements that read words as VB's own
        return Pick({"    On Error GoTo Fail", "    On Local Error Resume Next",
                     "    Line Input #1, s", "    For i = 1 To 9 Step 2: Next",
                     "Option Compare Text", "    Name a As b", "    Error 5", "    Set o = Me.Line",
                     "    Me.Print x", "    Exit Sub", "    Me.Line (0, 0)-(1, 1)",
                     "    If " + n + ".Value = 1 Then " + m + "!Tag = 2"});
      case 19:
        return "    With " + n + "\r\n        ." + m + ".Top = 1\r\n    End With";
      default:
        return "    " + Soup();
    }
  }

  // Names and words glued by any delimiter.
  std::string Soup() {
    std::string s;
    const int tokens = 1 + Below(10);
    for (int t = 0; t < tokens; ++t) {
      s += Below(3) ? Pick(controls_) : Pick({"x", "Me", "Caption", "If", "1", "rs", "frmMain"});
      s += Pick(kGlue);
    }
    return s;
  }

  std::mt19937 rng_;
  const std::vector<std::string>& controls_;
  bool statements_;  // lines of VB's statements besides
};

// The event procedure names after a rename, as the procedure table then lists them.
std::vector<std::string> Renamed(const std::vector<std::string>& events, const std::string& from,
                                 const std::string& to) {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    out.push_back(vb::IsEventProcedureOf(e, from) ? to + e.substr(from.size()) : e);
  }
  return out;
}

// The lines of the uses.
std::vector<int32_t> Lines(const std::vector<NameUse>& uses) {
  std::vector<int32_t> lines;
  for (const NameUse& u : uses)
    lines.push_back(u.line);
  return lines;
}

// The lines of the uses as the control, not as a member of an object that may be a form.
std::vector<int32_t> ControlLines(const std::vector<NameUse>& uses) {
  std::vector<int32_t> lines;
  for (const NameUse& u : uses)
    if (!u.formObject) lines.push_back(u.line);
  return lines;
}

TEST(UpdateCodeNameText, AgreesWithTheRulesOverGeneratedForms) {
  int renamed = 0, membersLeft = 0, lineStarts = 0;
  for (const std::string self : {"frmMain", "UserControl", ""}) {
    for (uint32_t seed = 1; seed <= 600; ++seed) {
      FormCodeGen g(seed);
      std::vector<std::string> events;
      const std::string text = g.Form(events);
      const std::string a = g.Pick(kControls), b = g.Pick(kNewNames);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", form " + self + ": " + a + " -> " + b +
                   "\n" + renametest::Shown(text));
      const std::string expected = renametest::RulesRename(text, a, b, events, self).value();
      EXPECT_EQ(renametest::Shown(UpdateCodeNameText(text, a, b, events, self)),
                renametest::Shown(expected));
      // The generator reaches every rule.
      renamed += expected != text;
      for (size_t at = text.find(a); at != std::string::npos; at = text.find(a, at + 1)) {
        membersLeft += renametest::MemberOfAnother(text, at, self);
        lineStarts += at >= 2 && text.compare(at - 2, 2, "\r\n") == 0 &&
                      text.compare(at + a.size(), 1, ".") == 0;
      }
    }
  }
  EXPECT_GT(renamed, 1200);
  EXPECT_GT(membersLeft, 1000);
  EXPECT_GT(lineStarts, 100);
}

// The first of `names` that the text does not hold, nor any of `controls` in another letter case
// (VB reads print and Print as one name); "" when there is none.
std::string NewNameNotIn(const std::string& text, const std::vector<std::string>& names = kNewNames,
                         const std::vector<std::string>& controls = kControls) {
  for (const std::string& candidate : names)
    if (text.find(candidate) == std::string::npos &&
        std::none_of(controls.begin(), controls.end(),
                     [&](const std::string& c) { return vb::SameText(c, candidate); }))
      return candidate;
  return "";
}

TEST(UpdateCodeNameText, RenameAndBackGivesTheTextByteForByte) {
  struct Names {
    const char* what;
    const std::vector<std::string>& controls;
    const std::vector<std::string>& newNames;
    int renamedAtLeast, keywordsKeptAtLeast;
    bool statements = false;
  };
  // A word of the language is renamed in fewer places: fewer texts change.
  const Names sets[] = {
      {"names", kControls, kNewNames, 300, 0},
      {"words of the language", kKeywordControls, kKeywordNewNames, 200, 100},
      {"words of VB's statements", kStatementWordControls, kStatementWordNewNames, 350, 180, true}};
  for (const Names& set : sets) {
    SCOPED_TRACE(set.what);
    int renamedSomething = 0, keywordsKept = 0;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
      FormCodeGen g(seed, set.controls, set.statements);
      std::vector<std::string> events;
      const std::string text = g.Form(events);
      const std::string a = g.Pick(set.controls);
      const std::string b = NewNameNotIn(text, set.newNames, set.controls);
      if (b.empty()) continue;
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" +
                   renametest::Shown(text));
      const std::string there = UpdateCodeNameText(text, a, b, events, "frmMain");
      if (there != text) ++renamedSomething;
      // Only the old name changed: lines and everything else stand where they stood.
      EXPECT_EQ(std::count(there.begin(), there.end(), '\n'),
                std::count(text.begin(), text.end(), '\n'));
      EXPECT_EQ(UpdateCodeNameText(there, b, a, Renamed(events, a, b), "frmMain"), text);
      // A word of the language stays where it is no control; where it is, the update renamed
      // it, so the warnings list no line but the members of objects that may be forms
      // (Forms(0).Step), which are left. (Renamed to Me, Debug or New, which are never the
      // control before a member or after With, a.Top or With a stays for the warnings to list.)
      if (vb::IsLanguageWord(a) && !vb::SameText(a, b) &&
          !(vb::SameTextAscii(b, "Me") || vb::SameTextAscii(b, "Debug") ||
            vb::SameTextAscii(b, "New"))) {
        EXPECT_EQ(ControlLines(UsesNaming(there, {a}, "frmMain", true)), std::vector<int32_t>());
        keywordsKept += there.find(" " + a + " ") != std::string::npos;
      }
    }
    // The generator must reach the rewrite, or the round trip proves nothing.
    EXPECT_GT(renamedSomething, set.renamedAtLeast);
    EXPECT_GE(keywordsKept, set.keywordsKeptAtLeast);
  }
}

// `name` with the case of some of its letters turned, at least one.
std::string OtherCase(const std::string& name, std::mt19937& rng) {
  std::string out = name;
  for (char& c : out)
    if (std::isalpha(static_cast<unsigned char>(c)) && rng() % 2)
      c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c)
                                                                        : std::toupper(c));
  if (out == name) {
    const size_t letter = out.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    out[letter] = static_cast<char>(std::islower(static_cast<unsigned char>(out[letter]))
                                        ? std::toupper(out[letter])
                                        : std::tolower(out[letter]));
  }
  return out;
}

// VB binds a handler to its control without regard to letter case (CmdGo_Click is cmdGo's). A
// form whose handlers of the control, and their calls, are spelled in other cases than the
// control's name is renamed as the form spelled in the control's case is, as the rules say; and
// so the rename back gives that form, the handlers in the control's case.
TEST(UpdateCodeNameText, HandlersInAnotherLetterCaseFollowTheirControl) {
  int respelled = 0, renamed = 0;
  for (uint32_t seed = 1; seed <= 1200; ++seed) {
    FormCodeGen g(seed);
    std::vector<std::string> events;
    const std::string text = g.Form(events);
    const std::string a = g.Pick(kControls);
    const std::string b = NewNameNotIn(text);
    if (b.empty()) continue;
    std::mt19937 rng(seed);
    // The control's handlers where the form's code names them, each place in a case of its own;
    // the procedure table lists them so too.
    std::string spelled = text;
    for (const std::string& e : events) {
      if (!vb::IsEventProcedureOf(e, a)) continue;
      for (size_t at = text.find(e); at != std::string::npos; at = text.find(e, at + 1)) {
        const size_t end = at + e.size();
        const auto nameChar = [&](size_t i) {
          return std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_';
        };
        if ((at > 0 && nameChar(at - 1)) || (end < text.size() && nameChar(end)) ||
            renametest::MemberOfAnother(text, at, "frmMain"))
          continue;
        spelled.replace(at, a.size(), OtherCase(a, rng));
        ++respelled;
      }
    }
    std::vector<std::string> spelledEvents = events;
    for (std::string& e : spelledEvents)
      if (vb::IsEventProcedureOf(e, a)) e.replace(0, a.size(), OtherCase(a, rng));
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" +
                 renametest::Shown(spelled));
    const std::string there = UpdateCodeNameText(spelled, a, b, spelledEvents, "frmMain");
    EXPECT_EQ(renametest::Shown(there),
              renametest::Shown(UpdateCodeNameText(text, a, b, events, "frmMain")));
    EXPECT_EQ(renametest::Shown(there),
              renametest::Shown(
                  renametest::RulesRename(spelled, a, b, spelledEvents, "frmMain").value()));
    EXPECT_EQ(UpdateCodeNameText(there, b, a, Renamed(spelledEvents, a, b), "frmMain"), text);
    renamed += spelled != text && there != spelled;
  }
  // The generator must spell handlers otherwise, or the test proves nothing.
  EXPECT_GT(respelled, 300);
  EXPECT_GT(renamed, 150);
}

// ---------------------------------------------------------------------------------------------
// Names as VB binds them: generated forms whose controls are spelled in any letter case in their
// uses, handlers and calls, beside procedures that declare a control's name as their own argument
// or local, types and labels of those names, declarations that give them otherwise, and orphaned
// handlers of the new name. The rename agrees with the rules that bind names as VB does, and the
// rename back gives the form again but for the control's case where the rename wrote it.

// Controls as real forms name them, a button Cancel beside Form_QueryUnload's Cancel, a frame
// Cliente beside a recordset Cliente, a label Label beside As Label, a button Salir beside a
// label Salir.
const std::vector<std::string> kBoundControls = {"Cancel", "Cliente", "Label", "Salir",
                                                 "Text1",  "C",       "cmdGo"};
const std::vector<std::string> kBoundNewNames = {"cmdCancel", "fraCliente", "lblTitle",
                                                 "cmdSalir",  "txtA",       "cmdRun"};

class BindingFormGen {
 public:
  explicit BindingFormGen(uint32_t seed) : rng_(seed) {}

  std::string Pick(const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A form's code; its procedures go to `events`, as the procedure table lists them.
  std::string Form(std::vector<std::string>& events) {
    std::string text = "Option Explicit\r\n";
    if (Below(2))
      text += "Private Type tRow\r\n    " + Pick(kBoundControls) + " As Long\r\nEnd Type\r\n";
    if (Below(2))
      text += "Private Enum eKind\r\n    " + Pick(kBoundControls) + " = 1\r\nEnd Enum\r\n";
    if (Below(3) == 0)
      text += "Private Declare Function GetTickCount Lib \"kernel32\" (ByVal " +
              Pick(kBoundControls) + " As Long) As Long\r\n";
    if (Below(3) == 0) text += "Public Event Changed(" + Pick(kBoundControls) + " As Boolean)\r\n";
    const int procedures = 2 + Below(5);
    for (int p = 0; p < procedures; ++p) {
      std::string head, body;
      switch (Below(4)) {
        case 0: {  // an argument of the name
          const std::string own = Pick(kBoundControls);
          head = Pick({"Form_QueryUnload(" + own + " As Integer, UnloadMode As Integer)",
                       "Fill(ByVal " + own + " As String)",
                       "Grid_KeyPress(KeyAscii As Integer, " + own + " As Integer)"});
          events.push_back(head.substr(0, head.find('(')));
          body = "    " + own + " = 1\r\n    Me." + own + ".Enabled = False\r\n    ' " + own +
                 " keeps the form\r\n";
          break;
        }
        case 1: {  // a local of the name, declared above or below its uses
          const std::string own = Pick(kBoundControls);
          head = "Load" + std::to_string(p) + "()";
          events.push_back(head.substr(0, head.find('(')));
          const std::string declared =
              Pick({"    Dim " + own + " As ADODB.Recordset\r\n", "    Static " + own + "\r\n",
                    "    Const " + own + " = 5\r\n", "    ReDim " + own + "(3)\r\n"});
          const std::string uses = "    Set " + own + " = Nothing\r\n    x = VarType(" + own +
                                   "(0))\r\n    With Me\r\n        ." + own +
                                   ".Top = 1\r\n    End With\r\n";
          body = Below(2) ? declared + uses : uses + declared;
          break;
        }
        default: {  // a handler of a control
          const std::string control = Pick(kBoundControls);
          head = control + Pick({"_Click()", "_Change()", "_GotFocus()"});
          events.push_back(head.substr(0, head.find('(')));
          break;
        }
      }
      const int lines = Below(6);
      for (int l = 0; l < lines; ++l)
        body += Line() + "\r\n";
      text += "\r\nPrivate Sub " + head + "\r\n" + body + "End Sub\r\n";
    }
    return text;
  }

  // The text with each whole name of the controls, and the part of a handler's name before its
  // "_", in a letter case of its own, one place in two.
  std::string Respelled(const std::string& text) {
    std::string out = text;
    for (size_t at = 0; at < out.size();) {
      if (!std::isalpha(static_cast<unsigned char>(out[at])) ||
          (at > 0 &&
           (std::isalnum(static_cast<unsigned char>(out[at - 1])) || out[at - 1] == '_'))) {
        ++at;
        continue;
      }
      size_t end = at;
      while (end < out.size() && (std::isalnum(static_cast<unsigned char>(out[end]))))
        ++end;
      const std::string word = out.substr(at, end - at);
      if (std::any_of(kBoundControls.begin(), kBoundControls.end(),
                      [&](const std::string& c) { return vb::SameText(c, word); }) &&
          Below(2))
        for (size_t k = at; k < end; ++k)
          if (Below(2))
            out[k] = static_cast<char>(std::isupper(static_cast<unsigned char>(out[k]))
                                           ? std::tolower(out[k])
                                           : std::toupper(out[k]));
      at = end;
    }
    return out;
  }

 private:
  std::string Line() {
    const std::string n = Pick(kBoundControls), m = Pick(kBoundControls);
    switch (Below(10)) {
      case 0:
        return "    " + n + ".Caption = " + m + ".Text";
      case 1:
        return "    Dim v As " + n + ": Set v = New " + m;
      case 2:
        return "    If TypeOf Me.ActiveControl Is " + n + " Then " + m + ".SetFocus";
      case 3:
        return "    If x Then GoTo " + n + "\r\n" + n + ":\r\n    Me." + m + ".Top = 1";
      case 4:
        return "    On Error GoTo " + n + "\r\n    Set o = Me." + m;
      case 5:
        return "    ' " + n + " and Me." + m + " are named here";
      case 6:
        return "    MsgBox \"" + n + " \" & " + m + ".Tag";
      case 7:
        return "    Call " + n + "_Click\r\n    frmB." + m + ".Top = 2";
      case 8:
        return "    If " + n + " Is Nothing Then Set o = Me." + m;
      default:
        return "    With " + n + "\r\n        .Caption = " + m + ".Caption\r\n    End With";
    }
  }

  std::mt19937 rng_;
};

// Whether `back` is `text` with letters of `name`'s places changed in case, and nothing else.
bool OnlyTheNamesCase(const std::string& text, const std::string& back, const std::string& name) {
  if (text.size() != back.size()) return false;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == back[k]) continue;
    if (std::tolower(static_cast<unsigned char>(text[k])) !=
        std::tolower(static_cast<unsigned char>(back[k])))
      return false;
    // Inside a place of the name, in any letter case.
    const size_t from = k + 1 >= name.size() ? k + 1 - name.size() : 0;
    bool inside = false;
    for (size_t at = vb::FindNoCase(text, name, from); at != std::string::npos && at <= k;
         at = vb::FindNoCase(text, name, at + 1))
      inside = inside || k < at + name.size();
    if (!inside) return false;
  }
  return true;
}

TEST(UpdateCodeNameText, BindsNamesAsVBDoesOverGeneratedForms) {
  int respelled = 0, ownKept = 0, typesKept = 0, clashed = 0, checkedClean = 0;
  for (uint32_t seed = 1; seed <= 1500; ++seed) {
    BindingFormGen g(seed);
    const size_t k = static_cast<size_t>(g.Below(static_cast<int>(kBoundControls.size())));
    const std::string a = kBoundControls[k];
    const std::string b = kBoundNewNames[std::min(k, kBoundNewNames.size() - 1)];
    std::vector<std::string> events;
    std::string form = g.Form(events);
    // One form in three holds an orphaned handler of the new name, of an event the control has a
    // handler of, in another letter case: the rename would write a second procedure of its name.
    std::string orphan;
    for (const std::string& e : events)
      if (seed % 3 == 0 && orphan.empty() && vb::IsEventProcedureOf(e, a)) {
        orphan = b + e.substr(a.size());
        for (char& c : orphan)
          c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        form += "\r\nPrivate Sub " + orphan + "()\r\nEnd Sub\r\n";
      }
    const std::string text = g.Respelled(form);
    respelled += text != form;
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + a + " -> " + b + "\n" +
                 renametest::Shown(text));
    const std::string there = UpdateCodeNameText(text, a, b, events, "frmMain");
    EXPECT_EQ(renametest::Shown(there),
              renametest::Shown(renametest::RulesRename(text, a, b, events, "frmMain").value()));
    // Checked, the rename is refused for the orphan, and leaves the text; otherwise it is the
    // rename.
    const CheckedRename checked =
        RenameChecked(text, a, b, events, "frmMain", NamesAround{"frmMain", "Project1", {}});
    if (!orphan.empty()) {
      EXPECT_FALSE(checked.clashes.empty());
      EXPECT_EQ(checked.text, text);
      ++clashed;
      continue;
    }
    EXPECT_TRUE(checked.clashes.empty());
    EXPECT_EQ(checked.text, there);
    checkedClean += there != text;
    const std::vector<std::string> backEvents = Renamed(events, a, b);
    const std::string back = UpdateCodeNameText(there, b, a, backEvents, "frmMain");
    EXPECT_EQ(
        renametest::Shown(back),
        renametest::Shown(renametest::RulesRename(there, b, a, backEvents, "frmMain").value()));
    EXPECT_TRUE(OnlyTheNamesCase(text, back, a)) << renametest::Shown(back);
    // The procedure's own name and the types stay as they are written.
    for (const std::string kept : {"Dim ", "Static ", "Const ", "ReDim ", "As ", "New ", "Is "})
      for (size_t at = vb::FindNoCase(text, kept + a); at != std::string::npos;
           at = vb::FindNoCase(text, kept + a, at + 1)) {
        const size_t end = at + kept.size() + a.size();
        if (end < text.size() &&
            (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
          continue;
        EXPECT_NE(there.find(text.substr(at, end - at)), std::string::npos);
        (kept == "As " || kept == "New " || kept == "Is " ? typesKept : ownKept) += 1;
      }
  }
  // The generator must reach each rule, or the test proves nothing.
  EXPECT_GT(respelled, 1000);
  EXPECT_GT(ownKept, 150);
  EXPECT_GT(typesKept, 300);
  EXPECT_GT(clashed, 100);
  EXPECT_GT(checkedClean, 700);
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
    {"overlap taken by a later pass", "x = A A.b", "A", "B", {}, "x = B B.b"},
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
    {"event procedures in any letter case, as VB binds them",
     "Private Sub text1_Click()\r\nEnd Sub",
     "Text1",
     "txtA",
     {"text1_Click"},
     "Private Sub txtA_Click()\r\nEnd Sub"},
    // Places left untouched.
    // At a line's start, before a dot or a blank, as an indented name.
    {"line start",
     "x = 1\r\nText1.Caption = 1\r\nText1 = 2\r\nText1.Text = Text1.Text & \"1\"\r\n"
     "Text1(0).Top = 1\r\nText1= 3\r\nText1\r\nText1",
     "Text1",
     "txtA",
     {},
     "x = 1\r\ntxtA.Caption = 1\r\ntxtA = 2\r\ntxtA.Text = txtA.Text & \"1\"\r\n"
     "Text1(0).Top = 1\r\nText1= 3\r\ntxtA\r\nText1"},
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
    {"start and end of the text", "Text1 x = Text1", "Text1", "txtA", {}, "txtA x = Text1"},
    {"the start of the text before a dot",
     "Text1.Text = \"\"",
     "Text1",
     "txtA",
     {},
     "txtA.Text = \"\""},
    {"bang, operators and quotes",
     "x = Text1!a & \"Text1\" & -Text1+1",
     "Text1",
     "txtA",
     {},
     "x = Text1!a & \"Text1\" & -Text1+1"},
    // VB reads names in any letter case: code in another case is the control, and takes the new
    // name as given (the end of the text is no delimiter).
    {"letter case", "    text1.Text = TEXT1", "Text1", "txtA", {}, "    txtA.Text = TEXT1"},
    // The second is a member of no With block of the form's: no control.
    {"a continued line",
     "Set c = Text1 _\r\n    .Text1\r\nx",
     "Text1",
     "txtA",
     {},
     "Set c = txtA _\r\n    .Text1\r\nx"},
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
     "    ' Close the file: Me.Close\r\n    MsgBox \"Me.Close\"\r\n    Me.cmdClose.Top = 3\r\n"},
    {"an intrinsic object's name",
     "    Debug.Print x\r\n    Printer.Print \"a\"\r\n    Print #1, x\r\n    Me.Print.Caption = "
     "1\r\n",
     "Print",
     "cmdPrint",
     {},
     "    Debug.Print x\r\n    Printer.Print \"a\"\r\n    Print #1, x\r\n    Me.cmdPrint.Caption = "
     "1\r\n"},
    // To a word of the language: where the passes would write If Exit Is Nothing, which VB
    // cannot read, or Debug.Print, which prints elsewhere, the old name stays for the warnings to
    // list. Before a member the word names the control (Exit.Caption).
    {"to a word of the language",
     "Private Sub cmdExit_Click()\r\n    cmdExit.Caption = \"x\"\r\n    Me.cmdExit.Enabled = "
     "False\r\n"
     "    If cmdExit Is Nothing Then Exit Sub\r\n    ' cmdExit closes\r\nEnd Sub",
     "cmdExit",
     "Exit",
     {"cmdExit_Click"},
     "Private Sub Exit_Click()\r\n    Exit.Caption = \"x\"\r\n    Me.Exit.Enabled = False\r\n"
     "    If cmdExit Is Nothing Then Exit Sub\r\n    ' cmdExit closes\r\nEnd Sub"},
    {"to an intrinsic object's name",
     "    Picture1.Print \"x\"\r\n    Set p = Me.Picture1\r\n",
     "Picture1",
     "Debug",
     {},
     "    Picture1.Print \"x\"\r\n    Set p = Me.Debug\r\n"},
    // A word VB reads as its own in some statement, and takes as a name elsewhere: its statements
    // keep it; the control is renamed where it plainly is one, and where a member follows the
    // name (Error.Caption, Text(0).Text), which no statement of VB's spells so.
    {"On Error GoTo stays",
     "Private Sub Form_Load()\r\n    On Error GoTo Fail\r\n    On Local Error Resume Next\r\n"
     "    Me.Error.Caption = Error$(5)\r\n    Error.Visible = True\r\n    Exit Sub\r\nFail:\r\n"
     "    Error 5\r\n    MsgBox Error\r\nEnd Sub\r\nPrivate Sub Error_Click()\r\nEnd Sub",
     "Error",
     "lblError",
     {"Error_Click"},
     "Private Sub Form_Load()\r\n    On Error GoTo Fail\r\n    On Local Error Resume Next\r\n"
     "    Me.lblError.Caption = Error$(5)\r\n    lblError.Visible = True\r\n    Exit Sub\r\n"
     "Fail:\r\n    Error 5\r\n    MsgBox Error\r\nEnd Sub\r\nPrivate Sub lblError_Click()\r\n"
     "End Sub"},
    {"Line Input and the Line method stay",
     "    Line Input #1, s\r\n    Me.Line (0, 0)-(100, 100), vbRed\r\n"
     "    Line (0, 0)-Step(10, 10)\r\n    Me.Line.X1 = 0\r\n    Line.Y1 = 5\r\n"
     "    With Me\r\n        .Line.BorderColor = vbRed\r\n        .Line Step(1, 1)-(2, 2)\r\n"
     "    End With\r\n    If a Then Me.Line (0, 0)-(1, 1) Else Me.Line.Visible = False\r\n",
     "Line",
     "linTop",
     {},
     "    Line Input #1, s\r\n    Me.Line (0, 0)-(100, 100), vbRed\r\n"
     "    Line (0, 0)-Step(10, 10)\r\n    Me.linTop.X1 = 0\r\n    linTop.Y1 = 5\r\n"
     "    With Me\r\n        .linTop.BorderColor = vbRed\r\n        .Line Step(1, 1)-(2, 2)\r\n"
     "    End With\r\n    If a Then Me.Line (0, 0)-(1, 1) Else Me.linTop.Visible = False\r\n"},
    {"Name a As b stays",
     "    Name sOld As sNew\r\n    [Name].Caption = sNew\r\n    Name.Caption = sOld\r\n"
     "    Name (sOld) As (sNew)\r\n",
     "Name",
     "lblName",
     {},
     "    Name sOld As sNew\r\n    [lblName].Caption = sNew\r\n    lblName.Caption = sOld\r\n"
     "    Name (sOld) As (sNew)\r\n"},
    {"Step stays",
     "    For i = 1 To 9 Step 2\r\n        Me.Step.Caption = i\r\n    Next\r\n"
     "    For x = 0 To 1 Step .5: Step.Tag = x: Next\r\n",
     "Step",
     "cmdStep",
     {},
     "    For i = 1 To 9 Step 2\r\n        Me.cmdStep.Caption = i\r\n    Next\r\n"
     "    For x = 0 To 1 Step .5: cmdStep.Tag = x: Next\r\n"},
    {"End Property stays",
     "Public Property Get Value() As Long\r\n    Value = Me.Property.Tag\r\n"
     "    If Value = 0 Then Exit Property\r\nEnd Property\r\n"
     "Friend Property Let Value(ByVal v As Long)\r\nEnd Property",
     "Property",
     "lblProperty",
     {},
     "Public Property Get Value() As Long\r\n    Value = Me.lblProperty.Tag\r\n"
     "    If Value = 0 Then Exit Property\r\nEnd Property\r\n"
     "Friend Property Let Value(ByVal v As Long)\r\nEnd Property"},
    {"As Object stays",
     "Private Function F(ByVal x As Object) As Object\r\n    Dim o As Object\r\n"
     "    Set o = Me.Object\r\n    Set F = Object.Object\r\nEnd Function\r\n",
     "Object",
     "oleDoc",
     {},
     "Private Function F(ByVal x As Object) As Object\r\n    Dim o As Object\r\n"
     "    Set o = Me.oleDoc\r\n    Set F = oleDoc.Object\r\nEnd Function\r\n"},
    {"a control named Text",
     "Option Explicit\r\nOption Compare Text\r\nPrivate Sub Text_Change()\r\n"
     "    Text.Text = UCase$(Me.Text.Text)\r\n    Text(0).SelStart = 0\r\n"
     "    If s Like \"a*\" Then Text!Field = 1\r\n    With Text\r\n        .SelStart = 0\r\n"
     "    End With\r\nEnd Sub",
     "Text",
     "txtText",
     {"Text_Change"},
     "Option Explicit\r\nOption Compare Text\r\nPrivate Sub txtText_Change()\r\n"
     "    txtText.Text = UCase$(Me.txtText.Text)\r\n    txtText(0).SelStart = 0\r\n"
     "    If s Like \"a*\" Then txtText!Field = 1\r\n    With txtText\r\n"
     "        .SelStart = 0\r\n    End With\r\nEnd Sub"},
    // Date is a keyword: it is the control only plainly, alone where a member follows it.
    {"a control named Date",
     "    Date = DateSerial(2000, 1, 1)\r\n    Dim d As Date\r\n"
     "    Me.Date.Caption = Format$(Date, \"Short Date\")\r\n    d = Date\r\n"
     "Date.Visible = True\r\n",
     "Date",
     "lblDate",
     {},
     "    Date = DateSerial(2000, 1, 1)\r\n    Dim d As Date\r\n"
     "    Me.lblDate.Caption = Format$(Date, \"Short Date\")\r\n    d = Date\r\n"
     "lblDate.Visible = True\r\n"},
    {"a control named Time",
     "    Time = TimeSerial(12, 0, 0)\r\n    t = Time\r\n    Me.Time.Caption = Time$\r\n"
     "    Time.Top = 0\r\n",
     "Time",
     "lblTime",
     {},
     "    Time = TimeSerial(12, 0, 0)\r\n    t = Time\r\n    Me.lblTime.Caption = Time$\r\n"
     "    lblTime.Top = 0\r\n"},
    // A member of the form that a statement calls as a method is the form's method, also when a
    // control bears the name (Me.Print "x" prints on the form).
    {"the form's method stays",
     "    Me.Print \"x\"\r\n    Me.Print\r\n    frmMain.Print ; \"y\"\r\n"
     "    Me.Print.Caption = 1\r\n    Me.Print = 2\r\n    10 Me.Print x\r\n"
     "    If a Then Me.Print \"z\" Else Set p = Me.Print\r\n",
     "Print",
     "cmdPrint",
     {},
     "    Me.Print \"x\"\r\n    Me.Print\r\n    frmMain.Print ; \"y\"\r\n"
     "    Me.cmdPrint.Caption = 1\r\n    Me.cmdPrint = 2\r\n    10 Me.Print x\r\n"
     "    If a Then Me.Print \"z\" Else Set p = Me.cmdPrint\r\n"},
    // To such a word: Text.Text is VB's reading of a control named Text; Exit.Caption is none.
    {"to a word VB takes as a name",
     "    txtA.Text = \"a\"\r\n    Set c = txtA\r\n    Me.txtA.Top = 1\r\n",
     "txtA",
     "Text",
     {},
     "    Text.Text = \"a\"\r\n    Set c = txtA\r\n    Me.Text.Top = 1\r\n"},
    // A keyword before a dot or a bang is no statement or function: it names the control.
    {"a check box named seek",
     "Private Sub seek_Click()\r\n    If seek.value = 1 Then\r\n        Seek #1, 1\r\n"
     "    End If\r\nseek.Enabled = False\r\n    x = Seek(1)\r\n    Set c = seek!Tag\r\n"
     "    With seek\r\n        .value = 0\r\n    End With\r\nEnd Sub",
     "seek",
     "chkSeek",
     {"seek_Click"},
     "Private Sub chkSeek_Click()\r\n    If chkSeek.value = 1 Then\r\n        Seek #1, 1\r\n"
     "    End If\r\nchkSeek.Enabled = False\r\n    x = Seek(1)\r\n    Set c = chkSeek!Tag\r\n"
     "    With chkSeek\r\n        .value = 0\r\n    End With\r\nEnd Sub"},
    {"buttons named Close, Open and Print",
     "    Close.Enabled = False\r\n    Close #1\r\n    rs.Close\r\n"
     "Open.Caption = \"&Open\"\r\n    Open s For Input As #1\r\n"
     "    If Print.Value Then Print #1, x\r\n    Print(0).Top = 1\r\n",
     "Close",
     "cmdClose",
     {},
     "    cmdClose.Enabled = False\r\n    Close #1\r\n    rs.Close\r\n"
     "Open.Caption = \"&Open\"\r\n    Open s For Input As #1\r\n"
     "    If Print.Value Then Print #1, x\r\n    Print(0).Top = 1\r\n"},
    {"a button named Print",
     "    If Print.Value Then Print #1, x\r\n    Print(0).Top = 1\r\n    Me.Print \"x\"\r\n"
     "    With Print\r\n        .Caption = 1\r\n    End With\r\n",
     "Print",
     "cmdPrint",
     {},
     "    If cmdPrint.Value Then Print #1, x\r\n    cmdPrint(0).Top = 1\r\n    Me.Print \"x\"\r\n"
     "    With cmdPrint\r\n        .Caption = 1\r\n    End With\r\n"},
    {"a button named New",
     "    Set c = New Collection\r\n    New.Caption = \"&New\"\r\n    With New Collection\r\n"
     "    End With\r\n    With New\r\n    End With\r\n",
     "New",
     "cmdNew",
     {},
     "    Set c = New Collection\r\n    cmdNew.Caption = \"&New\"\r\n    With New Collection\r\n"
     "    End With\r\n    With New\r\n    End With\r\n"},
    // Me and Debug before a member are the form and the Immediate window, whatever control bears
    // the name.
    {"a control named Debug",
     "    Debug.Print x\r\n    Debug.Tag = 1\r\n    Me.Debug.Tag = 2\r\n",
     "Debug",
     "dbgOut",
     {},
     "    Debug.Print x\r\n    Debug.Tag = 1\r\n    Me.dbgOut.Tag = 2\r\n"},
    {"to Me",
     "    Text1.Caption = 1\r\n    [Text1].Top = 2\r\n",
     "Text1",
     "Me",
     {},
     "    Text1.Caption = 1\r\n    [Me].Top = 2\r\n"},
    // Other objects' members keep the name: a recordset's method, a common dialog's property in
    // its With block, a class's property, another form's control.
    {"a recordset's Delete",
     "Private Sub Delete_Click()\r\n    payrs.Delete\r\n    Delete.Enabled = False\r\n"
     "    Me.Delete.Caption = \"Del\"\r\n    frmMain!Delete.Tag = 1\r\nEnd Sub",
     "Delete",
     "cmdDelete",
     {"Delete_Click"},
     "Private Sub cmdDelete_Click()\r\n    payrs.Delete\r\n    cmdDelete.Enabled = False\r\n"
     "    Me.cmdDelete.Caption = \"Del\"\r\n    frmMain!Delete.Tag = 1\r\nEnd Sub"},
    {"a common dialog's FileName",
     "    With c1\r\n        .filename = \"\"\r\n        .ShowOpen\r\n"
     "        filename.Text = .filename\r\n    End With\r\n",
     "filename",
     "txtFile",
     {},
     "    With c1\r\n        .filename = \"\"\r\n        .ShowOpen\r\n"
     "        txtFile.Text = .filename\r\n    End With\r\n"},
    {"a class's property",
     "    Title.Caption = song.Title\r\n",
     "Title",
     "lblTitle",
     {},
     "    lblTitle.Caption = song.Title\r\n"},
    {"a recordset's field",
     "    Tag.Text = rs.Tag & \"\"\r\n    rs.Tag = Tag.Text\r\n",
     "Tag",
     "txtTag",
     {},
     "    txtTag.Text = rs.Tag & \"\"\r\n    rs.Tag = txtTag.Text\r\n"},
    {"another form's With block",
     "    With Form2\r\n        .Command1.Enabled = False\r\n    End With\r\n"
     "    With Me\r\n        .Command1.Enabled = True\r\n    End With\r\n"
     "    Form2.Command1.Value = True\r\n    Forms(0).Command1.Value = True\r\n",
     "Command1",
     "cmdGo",
     {},
     "    With Form2\r\n        .Command1.Enabled = False\r\n    End With\r\n"
     "    With Me\r\n        .cmdGo.Enabled = True\r\n    End With\r\n"
     "    Form2.Command1.Value = True\r\n    Forms(0).Command1.Value = True\r\n"},
    {"another form's event procedure",
     "Private Sub Command1_Click()\r\n    Form2.Command1_Click\r\n    Me.Command1_Click\r\n"
     "    Call Command1_Click\r\nEnd Sub",
     "Command1",
     "cmdGo",
     {"Command1_Click"},
     "Private Sub cmdGo_Click()\r\n    Form2.Command1_Click\r\n    Me.cmdGo_Click\r\n"
     "    Call cmdGo_Click\r\nEnd Sub"},
    {"a member whose object stands on the line before",
     "    x = Form2. _\r\n        Command1.Top\r\n    y = Me. _\r\n        Command1.Top\r\n",
     "Command1",
     "cmdGo",
     {},
     "    x = Form2. _\r\n        Command1.Top\r\n    y = Me. _\r\n        cmdGo.Top\r\n"},
    // A user control's code calls it UserControl: its own name qualifies nothing there.
    {"a user control",
     "    UserControl.Text1.Top = 0\r\n    ucBox.Text1.Top = 0\r\n    With UserControl\r\n"
     "        .Text1.Left = 0\r\n    End With\r\n",
     "Text1",
     "txtA",
     {},
     "    UserControl.txtA.Top = 0\r\n    ucBox.Text1.Top = 0\r\n    With UserControl\r\n"
     "        .txtA.Left = 0\r\n    End With\r\n",
     "UserControl"},
};

TEST(UpdateCodeNameText, Golden) {
  for (const RewriteCase& c : kRewrites) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UpdateCodeNameText(c.code, c.oldName, c.newName, c.events, c.form), c.expected);
    // The rules agree, for every name that is no word of the language.
    if (!vb::IsLanguageWord(c.oldName) && !vb::IsLanguageWord(c.newName)) {
      EXPECT_EQ(renametest::RulesRename(c.code, c.oldName, c.newName, c.events, c.form).value(),
                c.expected);
    }
  }
}

// Handlers as real forms spell them, in another letter case than their control: a button renamed
// in case after its handler was written, a toolbar whose handler the IDE wrote in lower case, a
// button saved as EXIT. Each follows the rename, the new name as given and the rest as written,
// and the rename back writes it in the control's case, as VB writes a new handler.
TEST(UpdateCodeNameText, HandlersInAnotherLetterCase) {
  struct Case {
    const char* what;
    std::string code, oldName, newName;
    std::vector<std::string> events;
    std::string renamed, back;
  };
  const Case cases[] = {
      {"a button renamed in case",
       "Private Sub CmdGo_Click()\r\n    cmdGo.Enabled = False\r\nEnd Sub\r\n"
       "Private Sub Form_Load()\r\n    CMDGO_CLICK\r\nEnd Sub",
       "cmdGo",
       "cmdRun",
       {"CmdGo_Click", "Form_Load"},
       "Private Sub cmdRun_Click()\r\n    cmdRun.Enabled = False\r\nEnd Sub\r\n"
       "Private Sub Form_Load()\r\n    cmdRun_CLICK\r\nEnd Sub",
       "Private Sub cmdGo_Click()\r\n    cmdGo.Enabled = False\r\nEnd Sub\r\n"
       "Private Sub Form_Load()\r\n    cmdGo_CLICK\r\nEnd Sub"},
      {"a toolbar's handler in lower case",
       "Private Sub tlbbotoes_ButtonClick(ByVal Button As MSComctlLib.Button)\r\n"
       "    If Button.Key = \"sair\" Then Unload Me\r\nEnd Sub\r\n"
       "Private Sub Form_Resize()\r\n    tlbBotoes.Width = Me.ScaleWidth\r\nEnd Sub",
       "tlbBotoes",
       "tbrBotoes",
       {"tlbbotoes_ButtonClick", "Form_Resize"},
       "Private Sub tbrBotoes_ButtonClick(ByVal Button As MSComctlLib.Button)\r\n"
       "    If Button.Key = \"sair\" Then Unload Me\r\nEnd Sub\r\n"
       "Private Sub Form_Resize()\r\n    tbrBotoes.Width = Me.ScaleWidth\r\nEnd Sub",
       "Private Sub tlbBotoes_ButtonClick(ByVal Button As MSComctlLib.Button)\r\n"
       "    If Button.Key = \"sair\" Then Unload Me\r\nEnd Sub\r\n"
       "Private Sub Form_Resize()\r\n    tlbBotoes.Width = Me.ScaleWidth\r\nEnd Sub"},
      {"a button saved as EXIT, a word of the language",
       "Private Sub exit_Click()\r\n    If MsgBox(\"Sair?\", vbYesNo) = vbNo Then Exit Sub\r\n"
       "    Unload Me\r\nEnd Sub\r\n"
       "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)\r\n"
       "    If KeyCode = vbKeyEscape Then exit_Click\r\nEnd Sub",
       "EXIT",
       "cmdExit",
       {"exit_Click", "Form_KeyDown"},
       "Private Sub cmdExit_Click()\r\n    If MsgBox(\"Sair?\", vbYesNo) = vbNo Then Exit Sub\r\n"
       "    Unload Me\r\nEnd Sub\r\n"
       "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)\r\n"
       "    If KeyCode = vbKeyEscape Then cmdExit_Click\r\nEnd Sub",
       "Private Sub EXIT_Click()\r\n    If MsgBox(\"Sair?\", vbYesNo) = vbNo Then Exit Sub\r\n"
       "    Unload Me\r\nEnd Sub\r\n"
       "Private Sub Form_KeyDown(KeyCode As Integer, Shift As Integer)\r\n"
       "    If KeyCode = vbKeyEscape Then EXIT_Click\r\nEnd Sub"},
      {"a handler in the control's own case",
       "Private Sub cmdGo_Click()\r\n    Me.cmdGo.Caption = \"Go\"\r\nEnd Sub",
       "cmdGo",
       "cmdRun",
       {"cmdGo_Click"},
       "Private Sub cmdRun_Click()\r\n    Me.cmdRun.Caption = \"Go\"\r\nEnd Sub",
       "Private Sub cmdGo_Click()\r\n    Me.cmdGo.Caption = \"Go\"\r\nEnd Sub"},
      // Another object's member of that name is no call of the form's handler.
      {"another object's member",
       "Private Sub CmdGo_Click()\r\n    frmOther.cmdgo_Click\r\n    rs.CMDGO_CLICK\r\nEnd Sub",
       "cmdGo",
       "cmdRun",
       {"CmdGo_Click"},
       "Private Sub cmdRun_Click()\r\n    frmOther.cmdgo_Click\r\n    rs.CMDGO_CLICK\r\nEnd Sub",
       "Private Sub cmdGo_Click()\r\n    frmOther.cmdgo_Click\r\n    rs.CMDGO_CLICK\r\nEnd Sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string renamed = UpdateCodeNameText(c.code, c.oldName, c.newName, c.events, "frmA");
    EXPECT_EQ(renamed, c.renamed);
    EXPECT_EQ(UpdateCodeNameText(renamed, c.newName, c.oldName,
                                 Renamed(c.events, c.oldName, c.newName), "frmA"),
              c.back);
  }
}

// Each statement that reads a word as its own, in a form with a control of that name: the rename
// keeps the statement as it is and renames the control's plain uses, and the rename back gives the
// text byte for byte.
TEST(UpdateCodeNameText, StatementsKeepTheirWords) {
  struct Case {
    std::string word, statement;
  };
  const Case cases[] = {
      {"Input", "Open s For Input As #1"},
      {"Output", "Open s For Output As #1"},
      {"Append", "Open s For Append Lock Write As #1"},
      {"Binary", "Open s For Binary Access Read As #f"},
      {"Random", "Open s For Random Shared As #1 Len = 10"},
      {"Access", "Open s For Binary Access Read Write As #1"},
      {"Read", "Open s For Binary Access Read Lock Read As #1"},
      {"Lock", "Lock #1, 3"},
      {"Unlock", "Unlock #1"},
      {"Line", "Line Input #1, s"},
      {"Get", "Get #1, , r"},
      {"Put", "Put #1, 1, r"},
      {"Seek", "Seek #1, 1"},
      {"Write", "Write #1, a, b"},
      {"Print", "Print #1, Spc(2); Tab(3); x"},
      {"Spc", "Print #1, Spc(2)"},
      {"Width", "Width #1, 80"},
      {"Close", "Close #1"},
      {"Reset", "Reset"},
      {"Kill", "Kill s"},
      {"Name", "Name a As b"},
      {"FileCopy", "FileCopy a, b"},
      {"MkDir", "MkDir s"},
      {"RmDir", "RmDir s"},
      {"ChDir", "ChDir s"},
      {"ChDrive", "ChDrive s"},
      {"SetAttr", "SetAttr s, vbNormal"},
      {"Load", "Load frmB"},
      {"Unload", "Unload Me"},
      {"Mid", "Mid(s, 1, 1) = \"x\""},
      {"MidB", "MidB(s, 1, 1) = \"x\""},
      {"Randomize", "Randomize Timer"},
      {"Beep", "If a Then Beep"},
      {"SendKeys", "SendKeys \"{ENTER}\""},
      {"AppActivate", "AppActivate \"Calc\""},
      {"SaveSetting", "SaveSetting \"A\", \"B\", \"C\", d"},
      {"DeleteSetting", "DeleteSetting \"A\""},
      {"SavePicture", "SavePicture Picture1.Picture, s"},
      {"Time", "Time = t"},
      {"Date", "Date = d"},
      {"Error", "On Error GoTo Fail"},
      {"Local", "On Local Error Resume Next"},
      {"Resume", "Resume Next"},
      {"Step", "For i = 1 To 9 Step 2"},
      {"To", "For i = 1 To 9"},
      {"Each", "For Each c In Controls"},
      {"In", "For Each c In Controls"},
      {"Property", "Public Property Get Value() As Long"},
      {"Object", "Dim o As Object"},
      {"Text", "Option Compare Text"},
      {"Binary", "Option Compare Binary"},
      {"Database", "Option Compare Database"},
      {"Compare", "Option Compare Binary"},
      {"Base", "Option Base 1"},
      {"Explicit", "Option Explicit"},
      {"Module", "Option Private Module"},
      {"Lib", "Private Declare Function F Lib \"k\" Alias \"G\" () As Long"},
      {"Alias", "Private Declare Function F Lib \"k\" Alias \"G\" () As Long"},
      {"Preserve", "ReDim Preserve a(9)"},
      {"Set", "Set o = Nothing"},
      {"Let", "Let a = 1"},
      {"Call", "Call Foo"},
      {"GoTo", "GoTo Fail"},
      {"GoSub", "GoSub Sub1"},
      {"Return", "Return"},
      {"Stop", "Stop"},
      {"End", "End"},
      {"Exit", "Exit Sub"},
      {"Loop", "Loop Until a"},
      {"Until", "Loop Until a"},
      {"Wend", "Wend"},
      {"Case", "Case Is > 1"},
      {"Is", "Case Is > 1"},
      {"Then", "If a Then b = 1"},
      {"Else", "If a Then b = 1 Else b = 2"},
      {"New", "Set o = New Collection"},
      {"Nothing", "Set o = Nothing"},
      {"Not", "b = Not a"},
      {"Like", "b = a Like \"x*\""},
      {"Mod", "b = a Mod 2"},
      {"Debug", "Debug.Print a"},
      {"Event", "Public Event Changed()"},
      {"RaiseEvent", "RaiseEvent Changed"},
      {"ByVal", "Sub F(ByVal a As Long, Optional b, ParamArray c())"},
      {"Optional", "Sub F(ByVal a As Long, Optional b, ParamArray c())"},
      {"ParamArray", "Sub F(ByVal a As Long, Optional b, ParamArray c())"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " in " + c.statement);
    const std::string renamed = "ctl" + c.word;
    // Before a member the word is the control (but Debug.Tag is the Immediate window's).
    const bool debug = c.word == "Debug";
    const auto form = [&](const std::string& name) {
      return "    " + c.statement + "\r\n    Me." + name + ".Tag = 1\r\n    [" + name +
             "].Top = 2\r\n" + (debug ? c.word : name) + ".Tag = 3\r\n    If " +
             (debug ? c.word : name) + "!F.Value = 1 Then x = 4\r\n";
    };
    const std::string text = form(c.word);
    const std::string there = UpdateCodeNameText(text, c.word, renamed, {}, "frmMain");
    EXPECT_EQ(there, form(renamed));
    EXPECT_EQ(UpdateCodeNameText(there, renamed, c.word, {}, "frmMain"), text);
    // Nothing of the statement is listed as a use of the control.
    EXPECT_EQ(Lines(UsesNaming(text, {c.word}, "frmMain", true)),
              debug ? (std::vector<int32_t>{2, 3}) : (std::vector<int32_t>{2, 3, 4, 5}));
  }
}

// ---------------------------------------------------------------------------------------------
// Names VB binds to something else than the control: a procedure's own argument or local (all
// through the procedure, its comments too; Me.Cancel there is still the control), a type, a line
// label and GoTo's target, and the names that a Type, an Enum, a Declare or an Event gives. They
// stay, and are not listed as uses of the control; the control's uses in another letter case are
// renamed to the new name as given.
TEST(UpdateCodeNameText, NamesVBBindsOtherwiseStay) {
  struct Case {
    const char* what;
    std::string code, oldName, newName;
    std::vector<std::string> events;
    std::string expected;
  };
  const Case cases[] = {
      {"a button Cancel and Form_QueryUnload's Cancel",
       "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)\r\n"
       "    If MsgBox(\"Quit?\", vbYesNo) = vbNo Then Cancel = 1\r\n"
       "    Me.Cancel.Enabled = False\r\n    ' Cancel = 1 keeps the form\r\nEnd Sub\r\n"
       "Private Sub Cancel_Click()\r\n    Unload Me\r\nEnd Sub\r\n"
       "Private Sub Form_Load()\r\n    Cancel.Caption = \"Cancel\"\r\nEnd Sub",
       "Cancel",
       "cmdCancel",
       {"Form_QueryUnload", "Cancel_Click", "Form_Load"},
       "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)\r\n"
       "    If MsgBox(\"Quit?\", vbYesNo) = vbNo Then Cancel = 1\r\n"
       "    Me.cmdCancel.Enabled = False\r\n    ' Cancel = 1 keeps the form\r\nEnd Sub\r\n"
       "Private Sub cmdCancel_Click()\r\n    Unload Me\r\nEnd Sub\r\n"
       "Private Sub Form_Load()\r\n    cmdCancel.Caption = \"Cancel\"\r\nEnd Sub"},
      {"a frame Cliente and a recordset Cliente of a procedure",
       "Private Sub Carga()\r\n    Dim Cliente As ADODB.Recordset\r\n"
       "    Set Cliente = New ADODB.Recordset\r\n    Cliente.Open \"SELECT * FROM Clientes\", "
       "cn\r\n"
       "    If VarType(Cliente(0)) = vbNull Then Exit Sub\r\n"
       "    Me.Cliente.Caption = Cliente!Nome\r\nEnd Sub\r\n"
       "Private Sub Form_Resize()\r\n    Cliente.Width = Me.ScaleWidth\r\nEnd Sub",
       "Cliente",
       "fraCliente",
       {"Carga", "Form_Resize"},
       "Private Sub Carga()\r\n    Dim Cliente As ADODB.Recordset\r\n"
       "    Set Cliente = New ADODB.Recordset\r\n    Cliente.Open \"SELECT * FROM Clientes\", "
       "cn\r\n"
       "    If VarType(Cliente(0)) = vbNull Then Exit Sub\r\n"
       "    Me.fraCliente.Caption = Cliente!Nome\r\nEnd Sub\r\n"
       "Private Sub Form_Resize()\r\n    fraCliente.Width = Me.ScaleWidth\r\nEnd Sub"},
      {"a local declared below its uses, in its procedure only",
       "Private Sub A()\r\n    Text1 = 2\r\n    Static Text1 As Integer\r\nEnd Sub\r\n"
       "Private Sub B()\r\n    Text1 = 3\r\n    Const TEXT1 = 4\r\n    x = Text1 + 1\r\nEnd Sub\r\n"
       "Private Sub C()\r\n    Text1 = 5\r\nEnd Sub",
       "Text1",
       "txtA",
       {"A", "B", "C"},
       "Private Sub A()\r\n    Text1 = 2\r\n    Static Text1 As Integer\r\nEnd Sub\r\n"
       "Private Sub B()\r\n    Text1 = 3\r\n    Const TEXT1 = 4\r\n    x = Text1 + 1\r\nEnd Sub\r\n"
       "Private Sub C()\r\n    txtA = 5\r\nEnd Sub"},
      {"a label Label and the type Label",
       "Private Sub Form_Load()\r\n    Dim varlbl As Label\r\n    For Each c In Controls\r\n"
       "        If TypeOf c Is Label Then Set varlbl = c\r\n    Next\r\n"
       "    Set l = New Label\r\n    Label.Caption = \"x\"\r\nEnd Sub",
       "Label",
       "lblTitle",
       {"Form_Load"},
       "Private Sub Form_Load()\r\n    Dim varlbl As Label\r\n    For Each c In Controls\r\n"
       "        If TypeOf c Is Label Then Set varlbl = c\r\n    Next\r\n"
       "    Set l = New Label\r\n    lblTitle.Caption = \"x\"\r\nEnd Sub"},
      {"a button Salir and the line label Salir",
       "Private Sub Form_Load()\r\n    On Error GoTo Salir\r\n    If x Then GoTo Salir\r\n"
       "    On y GoTo Fin, Salir\r\n    Salir.Caption = \"Sair\"\r\nSalir:\r\n    Resume Salir\r\n"
       "End Sub",
       "Salir",
       "cmdSalir",
       {"Form_Load"},
       "Private Sub Form_Load()\r\n    On Error GoTo Salir\r\n    If x Then GoTo Salir\r\n"
       "    On y GoTo Fin, Salir\r\n    cmdSalir.Caption = \"Sair\"\r\nSalir:\r\n    Resume "
       "Salir\r\n"
       "End Sub"},
      {"names that a Type, an Enum, a Declare and an Event give",
       "Private Type tRow\r\n    Text1 As String\r\nEnd Type\r\nPrivate Enum eField\r\n"
       "    Text1 = 1\r\nEnd Enum\r\n"
       "Private Declare Function SetFocusAPI Lib \"user32\" Alias \"SetFocus\" (ByVal Text1 As "
       "Long) "
       "As Long\r\nPublic Event Changed(Text1 As Boolean)\r\nPrivate Sub Form_Load()\r\n"
       "    Text1.Text = \"\"\r\nEnd Sub",
       "Text1",
       "txtA",
       {"Form_Load"},
       "Private Type tRow\r\n    Text1 As String\r\nEnd Type\r\nPrivate Enum eField\r\n"
       "    Text1 = 1\r\nEnd Enum\r\n"
       "Private Declare Function SetFocusAPI Lib \"user32\" Alias \"SetFocus\" (ByVal Text1 As "
       "Long) "
       "As Long\r\nPublic Event Changed(Text1 As Boolean)\r\nPrivate Sub Form_Load()\r\n"
       "    txtA.Text = \"\"\r\nEnd Sub"},
      {"uses in another letter case, comments in the control's case only",
       "Private Sub Form_Load()\r\n    text1.Text = \"a\"\r\n    Me.TEXT1.Top = 1\r\n"
       "    ' text1 is the box; so is Me.Text1\r\n    datlogin.Recordset.MoveFirst\r\nEnd Sub",
       "Text1",
       "txtA",
       {"Form_Load"},
       "Private Sub Form_Load()\r\n    txtA.Text = \"a\"\r\n    Me.txtA.Top = 1\r\n"
       "    ' text1 is the box; so is Me.txtA\r\n    datlogin.Recordset.MoveFirst\r\nEnd Sub"},
      {"a data control in another letter case",
       "Private Sub Form_Load()\r\n    datlogin.Recordset.MoveFirst\r\n"
       "    Set rs = DATLOGIN.Recordset\r\nEnd Sub",
       "datLogin",
       "datUsers",
       {"Form_Load"},
       "Private Sub Form_Load()\r\n    datUsers.Recordset.MoveFirst\r\n"
       "    Set rs = datUsers.Recordset\r\nEnd Sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string renamed =
        UpdateCodeNameText(c.code, c.oldName, c.newName, c.events, "frmMain");
    EXPECT_EQ(renamed, c.expected);
    EXPECT_EQ(renametest::RulesRename(c.code, c.oldName, c.newName, c.events, "frmMain").value(),
              c.expected);
    // What stays is no use of the control: nothing is listed.
    EXPECT_EQ(Lines(UsesNaming(renamed, {c.oldName}, "frmMain", true)), std::vector<int32_t>());
  }
}

// Every name the rename would write, checked against what VB would take it for in the form's
// code; a clash leaves the text as it was and says what bears the name, and where.
TEST(RenameChecked, RefusesANameVBWouldReadAsSomethingElse) {
  const std::string code =
      "Option Explicit\r\nPrivate mF As Form\r\nPrivate Const MAX_ROWS = 10\r\n"
      "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
      "Private Type tRow\r\n    Cells As Long\r\nEnd Type\r\nPrivate Enum eMode\r\n"
      "    modeEdit = 1\r\nEnd Enum\r\nPublic Event Changed()\r\n"
      "Private Sub cmdGo_Click()\r\n    cmdGo.Enabled = False\r\nEnd Sub\r\n"
      "Private Sub CMDRUN_Click()\r\nEnd Sub\r\n"
      "Private Sub Fill()\r\n    Dim total As Long\r\n    cmdGo.Caption = total\r\nEnd Sub\r\n"
      "Private Sub Other()\r\n    Dim count As Long\r\nEnd Sub";
  const std::vector<std::string> events = {"cmdGo_Click", "CMDRUN_Click", "Fill", "Other"};
  const NamesAround around{"frmMain", "Project1", {"Module1", "frmOther"}};
  struct Case {
    std::string newName;
    std::vector<std::string> clashes;  // "name why, line"
  };
  const Case cases[] = {
      {"cmdRun",
       {"cmdRun_Click (the new name of cmdGo_Click) is a procedure of the form already, 15"}},
      {"mF", {"mF is declared in the form's code, 2"}},
      {"max_rows", {"max_rows is declared in the form's code, 3"}},
      {"GetTickCount", {"GetTickCount is declared in the form's code, 4"}},
      {"tRow", {"tRow is declared in the form's code, 5"}},
      {"eMode", {"eMode is declared in the form's code, 8"}},
      {"modeEdit", {"modeEdit is declared in the form's code, 9"}},
      {"Changed", {"Changed is declared in the form's code, 11"}},
      {"FILL", {"FILL is a procedure of the form, 17"}},
      {"total", {"total is declared in Fill, where the rename would write it for the control, 18"}},
      {"If", {"If is a word VB keeps for itself, 0"}},
      {"Me", {"Me is a word VB keeps for itself, 0"}},
      {"Form", {"Form is the name VB gives the form itself in its code, 0"}},
      {"UserControl", {"UserControl is the name VB gives the form itself in its code, 0"}},
      {"frmMain", {"frmMain is the form's own name, 0"}},
      {"project1", {"project1 is the project's name, 0"}},
      {"Module1", {"Module1 is the name of another component, 0"}},
      // A Type's member, a local of a procedure that does not name the control, and a change of
      // letter case take nothing VB reads otherwise.
      {"Cells", {}},
      {"count", {}},
      {"cmdGO", {}},
      {"cmdOK", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newName);
    const CheckedRename r = RenameChecked(code, "cmdGo", c.newName, events, "frmMain", around);
    std::vector<std::string> said;
    for (const Clash& clash : r.clashes)
      said.push_back(clash.name + " " + clash.why + ", " + std::to_string(clash.line));
    EXPECT_EQ(said, c.clashes);
    if (c.clashes.empty())
      EXPECT_EQ(r.text, UpdateCodeNameText(code, "cmdGo", c.newName, events, "frmMain"));
    else
      EXPECT_EQ(r.text, code);
  }
  // A control that VB saved under a word of its own is renamed away; the check is on the new name.
  const std::string exitCode = "Private Sub Exit_Click()\r\n    Me.Exit.Enabled = False\r\nEnd Sub";
  const CheckedRename away =
      RenameChecked(exitCode, "Exit", "cmdExit", {"Exit_Click"}, "frmMain", around);
  EXPECT_TRUE(away.clashes.empty());
  EXPECT_EQ(away.text, "Private Sub cmdExit_Click()\r\n    Me.cmdExit.Enabled = False\r\nEnd Sub");
  // Nothing written, nothing checked.
  EXPECT_TRUE(
      RenameChecked("Private Sub Form_Load()\r\nEnd Sub", "cmdGo", "If", {}, "frmMain", around)
          .clashes.empty());
}

// ---------------------------------------------------------------------------------------------
// Members: X.Frame1 is frmA's control only where X is Me or frmA, or a With block of one of them.

struct MemberCase {
  const char* what;
  std::string code;
  std::vector<std::string> events;
  std::string expected;
};

// Renaming Frame1 to fraMain in frmA's code.
const MemberCase kMembers[] = {
    {"another form's control",
     "    frmB.Frame1.Enabled = True\r\n    Me.Frame1.Enabled = False\r\n",
     {},
     "    frmB.Frame1.Enabled = True\r\n    Me.fraMain.Enabled = False\r\n"},
    {"the form's own name qualifies its control",
     "    frmA.Frame1.Visible = frmB.Frame1.Visible\r\n",
     {},
     "    frmA.fraMain.Visible = frmB.Frame1.Visible\r\n"},
    {"at the end of a line and before a blank",
     "    Set f = frmB.Frame1\r\n    If frmB.Frame1 Is Me.Frame1 Then\r\n",
     {},
     "    Set f = frmB.Frame1\r\n    If frmB.Frame1 Is Me.fraMain Then\r\n"},
    {"a module's variable",
     "    Set g = modShared.Frame1\r\n",
     {},
     "    Set g = modShared.Frame1\r\n"},
    {"the form's name in another letter case, bracketed",
     "    FRMA.Frame1.Caption = 1\r\n    [frmA].Frame1.Top = 2\r\n    [frmB].Frame1.Top = 3\r\n",
     {},
     "    FRMA.fraMain.Caption = 1\r\n    [frmA].fraMain.Top = 2\r\n    [frmB].Frame1.Top = 3\r\n"},
    {"code-page letters",
     "    frm\xE9tat.Frame1.Caption = 1\r\n    Me.Frame1.Caption = 2\r\n",
     {},
     "    frm\xE9tat.Frame1.Caption = 1\r\n    Me.fraMain.Caption = 2\r\n"},
    {"a longer identifier holding the form's name or Me",
     "    xfrmA.Frame1.Caption = 1\r\n    frmAx.Frame1.Caption = 1\r\n    xMe.Frame1.Top = 1\r\n",
     {},
     "    xfrmA.Frame1.Caption = 1\r\n    frmAx.Frame1.Caption = 1\r\n    xMe.Frame1.Top = 1\r\n"},
    {"after a bang",
     "    x = Forms!frmB.Frame1.Caption\r\n    x = frmB!Frame1.Caption\r\n",
     {},
     "    x = Forms!frmB.Frame1.Caption\r\n    x = frmB!Frame1.Caption\r\n"},
    {"an expression's member",
     "    Forms(0).Frame1.Top = 1\r\n    Me.Controls(1).Frame1.Top = 2\r\n",
     {},
     "    Forms(0).Frame1.Top = 1\r\n    Me.Controls(1).Frame1.Top = 2\r\n"},
    {"a continued line",
     "    y = 1 + _\r\n        frmB.Frame1.Top + Me.Frame1.Top\r\n",
     {},
     "    y = 1 + _\r\n        frmB.Frame1.Top + Me.fraMain.Top\r\n"},
    {"the object on the line before",
     "    y = frmB. _\r\n        Frame1.Top\r\n    z = frmA _\r\n        .Frame1.Top\r\n"
     "    w = Me. _\r\n  _\r\n        Frame1.Top\r\n",
     {},
     "    y = frmB. _\r\n        Frame1.Top\r\n    z = frmA _\r\n        .Frame1.Top\r\n"
     "    w = Me. _\r\n  _\r\n        fraMain.Top\r\n"},
    {"another With block's member",
     "    With frmB\r\n        .Frame1.Enabled = True\r\n    End With\r\n",
     {},
     "    With frmB\r\n        .Frame1.Enabled = True\r\n    End With\r\n"},
    {"a member of no With block", "    x = .Frame1.Top\r\n", {}, "    x = .Frame1.Top\r\n"},
    // The control's member named as the control is no control.
    {"a member beside the control",
     "    x = Me.Frame1.Frame1.Caption\r\n    x = fraMain.Frame1\r\n",
     {},
     "    x = Me.fraMain.Frame1.Caption\r\n    x = fraMain.Frame1\r\n"},
    {"another form's event procedure",
     "Private Sub Frame1_Click()\r\n    frmB.Frame1_Click\r\n    Frame1_Click\r\n"
     "    frmA.Frame1_Click\r\n    With Me\r\n        .Frame1_Click\r\n    End With\r\nEnd Sub",
     {"Frame1_Click"},
     "Private Sub fraMain_Click()\r\n    frmB.Frame1_Click\r\n    fraMain_Click\r\n"
     "    frmA.fraMain_Click\r\n    With Me\r\n        .fraMain_Click\r\n    End With\r\nEnd Sub"},
};

TEST(UpdateCodeNameText, GoldenMembers) {
  for (const MemberCase& c : kMembers) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UpdateCodeNameText(c.code, "Frame1", "fraMain", c.events, "frmA"), c.expected);
    EXPECT_EQ(renametest::RulesRename(c.code, "Frame1", "fraMain", c.events, "frmA").value(),
              c.expected);
  }
  // A new name that is no identifier takes the one-at-a-time way for the event procedures.
  EXPECT_EQ(UpdateCodeNameText("Sub Frame1_Click()\r\n frmB.Frame1_Click\r\n", "Frame1", "fra-1",
                               {"Frame1_Click"}, "frmA"),
            "Sub fra-1_Click()\r\n frmB.Frame1_Click\r\n");
}

// The With blocks are read by their statements: a statement whose first word merely begins with
// With or End opens or ends none, nor does one in a comment or a string. Renaming Text1 of
// frmMain to txtA; the lines where Text1 stands as the control before the rename.
TEST(UpdateCodeNameText, WithBlocksAreReadByTheirStatements) {
  struct Case {
    const char* what;
    std::string code, expected;
    std::vector<int32_t> uses;
  };
  const Case cases[] = {
      {"a statement that begins with With",
       "With frmB\r\n    WithdrawAll Me\r\n    .Text1.Text = \"x\"\r\nEnd With",
       "With frmB\r\n    WithdrawAll Me\r\n    .Text1.Text = \"x\"\r\nEnd With",
       {}},
      {"a statement that begins with With in a block of the form",
       "With Me\r\n    WithdrawAll frmB\r\n    .Text1.Text = \"x\"\r\nEnd With",
       "With Me\r\n    WithdrawAll frmB\r\n    .txtA.Text = \"x\"\r\nEnd With",
       {3}},
      {"a variable that begins with With",
       "With Me\r\n    Without = 1: Withal frmB\r\n    .Text1.Top = 1\r\nEnd With",
       "With Me\r\n    Without = 1: Withal frmB\r\n    .txtA.Top = 1\r\nEnd With",
       {3}},
      {"statements that begin with End in nested blocks",
       "With frmB\r\n  With Me\r\n    EndWith x\r\n    .Text1.Top = 1\r\n  End With\r\nEnd With",
       "With frmB\r\n  With Me\r\n    EndWith x\r\n    .txtA.Top = 1\r\n  End With\r\nEnd With",
       {4}},
      {"statements that begin with End",
       "With Me\r\n    EndWith x\r\n    Ending = 1: EndSub\r\n    .Text1.Top = 1\r\nEnd With",
       "With Me\r\n    EndWith x\r\n    Ending = 1: EndSub\r\n    .txtA.Top = 1\r\nEnd With",
       {4}},
      {"the inner block ended",
       "With Me\r\n    With frmB\r\n    End With\r\n    .Text1.Top = 1\r\nEnd With",
       "With Me\r\n    With frmB\r\n    End With\r\n    .txtA.Top = 1\r\nEnd With",
       {4}},
      {"blocks on one line",
       "With Me: .Text1.Top = 1: End With: .Text1.Top = 2",
       "With Me: .txtA.Top = 1: End With: .Text1.Top = 2",
       {1}},
      {"With in a comment or a string",
       "' With Me\r\ns = \"With Me\": .Text1.Top = 1\r\nRem With Me\r\n.Text1.Top = 2",
       "' With Me\r\ns = \"With Me\": .Text1.Top = 1\r\nRem With Me\r\n.Text1.Top = 2",
       {}},
      {"a procedure's end ends its blocks",
       "Sub A()\r\nWith Me\r\nEnd Sub\r\nSub B()\r\n.Text1.Top = 1\r\nEnd Sub",
       "Sub A()\r\nWith Me\r\nEnd Sub\r\nSub B()\r\n.Text1.Top = 1\r\nEnd Sub",
       {}},
      {"the form's name, bracketed, after a label",
       "With [frmMain]\r\n    .Text1.Top = 1\r\nEnd With\r\nL1: With FRMMAIN\r\n.Text1.Top = 2\r\n"
       "End With",
       "With [frmMain]\r\n    .txtA.Top = 1\r\nEnd With\r\nL1: With FRMMAIN\r\n.txtA.Top = 2\r\n"
       "End With",
       {2, 5}},
      {"a With block of the control",
       "With Me.Text1\r\n    .Text1 = 1\r\nEnd With\r\nWith Text1\r\n    .Text1 = 2\r\nEnd With",
       "With Me.txtA\r\n    .Text1 = 1\r\nEnd With\r\nWith txtA\r\n    .Text1 = 2\r\nEnd With",
       {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UpdateCodeNameText(c.code, "Text1", "txtA", {}, "frmMain"), c.expected);
    EXPECT_EQ(Lines(UsesNaming(c.code, {"Text1"}, "frmMain", true)), c.uses);
  }
}

// ---------------------------------------------------------------------------------------------
// Forms as real projects hold them (tests/codetext/rename_fixtures): unindented beginner code, a
// recordset's methods, a common dialog's properties in its With block, a control array, keyword
// names, With blocks beside statements that begin like With, continued lines, strings and
// comments, a user control. Each rename gives the file next to it (Form.Old-New.frm), and its
// rename back the form again; the lines where the old name is left are listed.

// The code of a form file as the IDE shows it: below the head and its attribute lines, the last
// line break off.
std::string CodeOf(const std::string& file, std::string* head = nullptr) {
  size_t at = 0, code = 0;
  while (at < file.size()) {
    const size_t end = file.find("\r\n", at);
    if (file.compare(at, 10, "Attribute ") == 0) {
      code = end + 2;
    } else if (code != 0) {
      break;
    }
    at = end + 2;
  }
  if (head) *head = file.substr(0, code);
  std::string text = file.substr(code);
  if (text.ends_with("\r\n")) text.resize(text.size() - 2);
  return text;
}

// The event procedures of `control` that the code holds, as the procedure table lists them.
std::vector<std::string> EventsIn(const std::string& code, const std::string& control) {
  std::vector<std::string> events;
  for (size_t at = code.find("Sub " + control + "_"); at != std::string::npos;
       at = code.find("Sub " + control + "_", at + 1))
    events.push_back(code.substr(at + 4, code.find('(', at) - at - 4));
  return events;
}

TEST(UpdateCodeNameText, FormsAsRealProjectsHoldThem) {
  struct Case {
    const char* file;
    std::string oldName, newName, self;
    std::vector<int32_t> left;  // lines of the code
  };
  const Case cases[] = {
      {"frmCalc.frm", "Text1", "txtDisplay", "frmCalc", {13, 22, 24}},
      {"frmPOS.frm", "Delete", "cmdDelete", "frmPOS", {}},
      {"frmPOS.frm", "Text3", "txtAmount", "frmPOS", {26, 36, 37}},
      {"frmPlayer.frm", "filename", "txtFileName", "frmPlayer", {24}},
      {"frmPlayer.frm", "Title", "lblTitle", "frmPlayer", {}},
      {"frmPlayer.frm", "Tag", "txtTag", "frmPlayer", {}},
      {"frmPlayer.frm", "Command1", "cmdStop", "frmPlayer", {}},
      {"frmSeek.frm", "seek", "chkSeek", "frmSeek", {}},
      {"frmSeek.frm", "Close", "cmdClose", "frmSeek", {}},
      {"frmSeek.frm", "Print", "cmdPrint", "frmSeek", {}},
      {"frmSeek.frm", "Date", "lblDate", "frmSeek", {}},
      {"frmOrders.frm", "txtName", "txtCustomer", "frmOrders", {14, 23}},
      {"ucBox.ctl", "txtValue", "txtInner", "UserControl", {}},
  };
  const auto folder = test::SourceDir() / "tests" / "codetext" / "rename_fixtures";
  for (const Case& c : cases) {
    const std::string name(c.file);
    const std::string renamedFile = name.substr(0, name.find('.')) + "." + c.oldName + "-" +
                                    c.newName + name.substr(name.find('.'));
    SCOPED_TRACE(renamedFile);
    std::string head, renamedHead;
    const std::string code = CodeOf(test::ReadFileBytes(folder / c.file), &head);
    const std::string expected = CodeOf(test::ReadFileBytes(folder / renamedFile), &renamedHead);
    ASSERT_EQ(head, renamedHead);
    const std::vector<std::string> events = EventsIn(code, c.oldName);
    const std::string renamed = UpdateCodeNameText(code, c.oldName, c.newName, events, c.self);
    EXPECT_EQ(renamed, expected);
    EXPECT_EQ(UpdateCodeNameText(renamed, c.newName, c.oldName,
                                 Renamed(events, c.oldName, c.newName), c.self),
              code);
    if (!vb::IsLanguageWord(c.oldName)) {
      EXPECT_EQ(renametest::RulesRename(code, c.oldName, c.newName, events, c.self).value(),
                expected);
    }
    EXPECT_EQ(Lines(UsesNaming(renamed, {c.oldName}, c.self, true)), c.left);
  }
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

TEST(UsesNaming, FindsTheNameAsCodeOncePerLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string form;  // the form's own name in its code, the form's name in another's
    bool ownCode;
    std::vector<int32_t> expected;
    std::string name = "Text1";
  };
  const Case cases[] = {
      {"after a parenthesis, a comma, at a line's start",
       "Call F(Text1)\r\nG 1, Text1\r\nText1.X = 1",
       "",
       true,
       {1, 2, 3}},
      {"in any letter case", "a = TEXT1.Text\r\nb = text1", "", true, {1, 2}},
      {"once for a line that names it twice", "a = Text1: Set b = Text1", "", true, {1}},
      {"a longer name is no occurrence", "Text10.X = Text1_Click + MyText1", "", true, {}},
      {"in a string literal or a comment",
       "s = \"Text1\" ' Text1\r\nRem Text1\r\nx = 1: Rem Text1",
       "",
       true,
       {}},
      {"after a string holding a quote", "s = \"a \"\"q\"\" \" & Text1", "", true, {1}},
      {"a comment continued over lines",
       "' one _\r\n  two _\r\n  Text1\r\nText1.X = 1",
       "",
       true,
       {4}},
      {"a continued statement goes on as code", "a = 1 + _\r\n  Text1", "", true, {2}},
      {"another component's member", "frmB.Text1.X = Me.Text1.X\r\nFRMB.Text1 = 1", "", true, {1}},
      {"only the form's own member, qualified",
       "frmA.Text1.X = 1\r\nText1 = 2\r\nfrmC.Text1 = 3\r\nFRMA.Text1 = 4\r\nx = FrmA.TEXT1",
       "frmA",
       false,
       {1, 4, 5}},
      {"a lone LF ends a line as well", "a = 1\nb = Text1\n", "", true, {2}},
      {"no text", "", "", true, {}},
      {"a longer name at the end of a line", "x = Text12\r\ny = Text1\r\nText12", "", true, {2}},
      {"another component's control after a bang",
       "y = frmB!Text1.Caption\r\nz = Me!Text1.Caption\r\nw = FRMB![Text1].Top\r\n"
       "Me![Text1].Top = 1",
       "",
       true,
       {2, 4}},
      {"between brackets",
       "[Text1].Top = 1\r\nx = frmA![Text1]\r\ns = \"[Text1]\"",
       "frmA",
       true,
       {1, 2}},
      {"the members of another form's With block",
       "With frmB\r\n  .Text1.Caption = 1\r\n  With Me\r\n    .Text1.Caption = 2\r\n"
       "  End With\r\n  Call Show(.Text1)\r\n  Show .Text1\r\nEnd With\r\nText1.Top = 3",
       "",
       true,
       {4, 9}},
      {"a named argument", "Call Foo(Text1:=1)\r\nCall Foo(x:=Text1)", "", true, {2}},
      {"a directive", "#If Text1 Then\r\nx = Text1\r\n#End If", "", true, {2}},
      {"a directive continued",
       "#If a Or _\r\n  Text1.Top Then\r\nText1.Top = 1\r\n#End If",
       "",
       true,
       {3}},
      {"a word of the language as the control's name",
       "Exit Sub\r\nIf a Then Exit Function\r\nMe.Exit.Caption = 1\r\n[exit].Top = 2\r\n"
       "x = frmB.Exit\r\nDo: Exit Do: Loop",
       "",
       true,
       {3, 4},
       "exit"},
      {"the form's control after a bang, brackets and Forms!",
       "frmA!Text1.Caption = 1\r\nx = frmA![Text1].Top\r\nForms!frmA!Text1 = 2\r\n"
       "frmB!Text1 = 3\r\nMe!Text1 = 4",
       "frmA",
       false,
       {1, 2, 3}},
      {"the members of the form's With block",
       "With frmA\r\n  .Text1.Caption = \"z\"\r\n  With .Text1\r\n    .Caption = 1\r\n"
       "  End With\r\n  x = Foo(.Text1)\r\nEnd With\r\nWith frmA.Text1\r\n  .Text1 = 1\r\n"
       "End With\r\nWith Me\r\n  .Text1 = 2\r\nEnd With",
       "frmA",
       false,
       {2, 3, 6, 8}},
      {"a With block on a line with a label and colons",
       "L1: With frmA: .Text1.Top = 1\r\nEnd With: x = 1\r\nWith x: .Text1.Top = 2: End With",
       "frmA",
       false,
       {1}},
      {"a qualifier continued onto the next line",
       "frmA. _\r\n    Text1.Caption = \"split\"\r\nx = 1 + _\r\n  frmA!Text1.Top",
       "frmA",
       false,
       {2, 4}},
      {"a name in a string continued onto the next line",
       "x = \"frmA.Text1\" & _\r\n  \"frmA.Text1\"",
       "frmA",
       false,
       {}},
      // A word of the language is the control as a member of the form, between brackets, and
      // alone before a member: rs.Close, Debug.Print, Close #1 and the members of another
      // object's With block are not.
      {"a word of the language, in the form's own code",
       "rs.Close\r\nMe.Close.Top = 1\r\nClose #1\r\nWith rs\r\n  .Close\r\nEnd With\r\n"
       "With Me\r\n  .Close.Top = 2\r\nEnd With\r\nx = Forms(0).Close\r\nfrmMain!Close.Top = 3\r\n"
       "With frmMain: .Close.Top = 4: End With\r\nx = [Close].Top",
       "frmMain",
       true,
       {2, 8, 10, 11, 12, 13},
       "Close"},
      {"a word of the language, the form's name not given",
       "Debug.Print x\r\nfrmMain!Print.Top = 3\r\nMe!print.Top = 4",
       "",
       true,
       {3},
       "Print"},
      {"a keyword before a member",
       "If seek.value = 1 Then\r\nseek.Enabled = False\r\nSeek #1, 1\r\nx = Seek(1)\r\n"
       "With seek\r\nEnd With\r\nSet n = New Collection\r\nx = SEEK!F\r\nseek(0).Top = 1",
       "frmMain",
       true,
       {1, 2, 5, 8, 9},
       "seek"},
      {"New, Me and Debug",
       "Set n = New Collection\r\nWith New Collection\r\nNew.Caption = 1\r\nWith New\r\n"
       "End With\r\nEnd With",
       "frmMain",
       true,
       {3},
       "New"},
      {"other objects' members",
       "payrs.Delete\r\nDelete.Enabled = False\r\nx = Me.Delete.Caption\r\nWith c1\r\n"
       "  .Delete\r\nEnd With\r\nForms(0).Delete.Top = 1\r\nWith Me\r\n  .Delete.Top = 2\r\n"
       "End With\r\nx = Delete.Delete",
       "frmMain",
       true,
       {2, 3, 7, 9, 11},
       "Delete"},
      {"the members of a user control",
       "UserControl.Text1.Top = 1\r\nucBox.Text1.Top = 2\r\nWith UserControl: .Text1.Top = 3: "
       "End With",
       "UserControl",
       true,
       {1, 3}},
      {"a word of the language in another component's code",
       "frmA.Close.Top = 1\r\nMe.Close.Top = 2\r\nrs.Close\r\nWith frmA\r\n  .Close.Top = 3\r\n"
       "End With",
       "frmA",
       false,
       {1, 5},
       "Close"},
      // A word VB reads as its own in some statement: its statements are no uses of the control;
      // the name is one as a member of the form, between brackets, with a member after it, and
      // after With; a member of the form that a statement calls is the form's method.
      {"a statement's word as the control's name",
       "On Error GoTo Fail\r\nError 5\r\nMe.Error.Caption = 1\r\nx = Error$(1)\r\n"
       "Error.Visible = False\r\nOn Local Error Resume Next\r\nMsgBox Error\r\n"
       "frmMain![Error].Top = 2",
       "frmMain",
       true,
       {3, 5, 8},
       "Error"},
      {"Line Input and the Line method",
       "Line Input #1, s\r\nMe.Line (0, 0)-(1, 1)\r\nLine.X1 = 0\r\nfrmMain.Line.Y1 = 1\r\n"
       "Line (0, 0)-(1, 1)\r\nWith Me\r\n  .Line Step(1, 1)-(2, 2)\r\n  .Line.X2 = 3\r\nEnd With",
       "frmMain",
       true,
       {3, 4, 8},
       "Line"},
      {"a control named Text",
       "Option Compare Text\r\nText.Text = 1\r\nText(0).Text = 2\r\nx = y.Text\r\nWith Text\r\n"
       "  .Text = 3\r\nEnd With\r\nx = Text(Len(s)) & Text!F",
       "frmMain",
       true,
       {2, 3, 5, 8},
       "Text"},
      {"Name, Step, Property and Object in their statements",
       "Name a As b\r\nFor i = 1 To 9 Step 2\r\nEnd Property\r\nDim o As Object\r\n"
       "Set o = Me.Object\r\nMe.Step.Top = 1",
       "frmMain",
       true,
       {5},
       "Object"},
      {"the form's method called from another component",
       "frmA.Print \"x\"\r\nfrmA.Print.Caption = 1\r\nPrint #1, x\r\nWith frmA\r\n  .Print\r\n"
       "  .Print.Top = 2\r\nEnd With",
       "frmA",
       false,
       {2, 6},
       "Print"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Lines(UsesNaming(c.text, {c.name}, c.form, c.ownCode)), c.expected);
  }
}

// Each use is quoted as its line writes it, whichever of the names it is: the control's and its
// event procedures' (Form1.Command1_Click called from another component).
TEST(UsesNaming, QuotesEachUseAsItsLineWritesIt) {
  struct Case {
    const char* what;
    std::string text;
    std::string form;
    bool ownCode;
    std::vector<std::string> written;  // "line:name:written"
  };
  const Case cases[] = {
      {"in the form's own code",
       "x = Me!Command1.Caption\r\nCall Show(command1)\r\n[Command1].Top = 1\r\n"
       "With Me\r\n  .Command1.Top = 1\r\nEnd With\r\nx = frmA![Command1].Top + frmA.Command1\r\n"
       "Me. _\r\n  Command1.Top = 2",
       "frmA",
       true,
       {"1:0:Me!Command1", "2:0:command1", "3:0:[Command1]", "5:0:.Command1", "7:0:frmA![Command1]",
        "9:0:Command1"}},
      {"in another component's code",
       "Forms!frmA!Command1 = 2\r\nWith frmA\r\n  .Command1.Top = 1\r\nEnd With\r\n"
       "x = FRMA.command1\r\nfrmA.Command1_Click\r\nCall FrmA.command1_click\r\n"
       "With frmA: .Command1_Click: End With\r\nfrmB.Command1_Click\r\nCommand1_Click",
       "frmA",
       false,
       {"1:0:frmA!Command1", "3:0:.Command1", "5:0:FRMA.command1", "6:1:frmA.Command1_Click",
        "7:1:FrmA.command1_click", "8:1:.Command1_Click"}},
      {"the first use of a line",
       "x = frmA.Command1_Click + frmA.Command1\r\ny = frmA!Command1 & frmA.Command1_Click",
       "frmA",
       false,
       {"1:1:frmA.Command1_Click", "2:0:frmA!Command1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> written;
    for (const NameUse& u : UsesNaming(c.text, {"Command1", "Command1_Click"}, c.form, c.ownCode))
      written.push_back(std::to_string(u.line) + ":" + std::to_string(u.name) + ":" + u.written);
    EXPECT_EQ(written, c.written);
  }
}

// A member of an object the component declares as a form (As Form, As MDIForm, As the form) may
// be the control, or another form's: it is listed as such, and the rename leaves it. Where the
// name is declared otherwise, in the procedure's scope or hiding the module's, it is not.
TEST(UsesNaming, MembersOfObjectsDeclaredAsFormsAreListedAsSuch) {
  struct Case {
    const char* what;
    std::string text;
    bool ownCode;
    std::vector<std::string> written;  // "line:written", a form object's use marked " form"
  };
  const Case cases[] = {
      {"an argument in the form's own code, the form passing itself",
       "Private Sub Fill(Frm As Form)\r\n    Frm.cmdGo.Caption = \"Go\"\r\nEnd Sub\r\n"
       "Private Sub Form_Load()\r\n    Fill Me\r\n    cmdGo.Visible = True\r\nEnd Sub",
       true,
       {"2:Frm.cmdGo form", "6:cmdGo"}},
      {"an argument in a module, after a bang",
       "Public Sub ClearForm(ByVal F As VB.Form, Optional M As MDIForm = Nothing)\r\n"
       "    F!cmdGo.Enabled = False\r\n    M.cmdGo.Enabled = False\r\nEnd Sub",
       false,
       {"2:F!cmdGo form", "3:M.cmdGo form"}},
      {"the module's declarations, the form's own type, a With block",
       "Option Explicit\r\nPrivate mParent As frmMain, mRs As Recordset\r\n"
       "Dim WithEvents mOwner As Form\r\n"
       "Sub A()\r\n    mParent.cmdGo.Top = 0\r\n    mRs.cmdGo = 1\r\n    With mOwner\r\n"
       "        .cmdGo.Left = 0\r\n    End With\r\nEnd Sub",
       false,
       {"5:mParent.cmdGo form", "8:.cmdGo form"}},
      {"a new form",
       "Sub A()\r\n    Dim f As New frmMain, g As Form2\r\n    f.cmdGo.Top = 0\r\n"
       "    g.cmdGo.Top = 0\r\nEnd Sub",
       false,
       {"3:f.cmdGo form"}},
      {"a procedure's own declaration hides the module's, and ends with it",
       "Private F As Form\r\nSub A(F As Recordset)\r\n    F.cmdGo = 1\r\nEnd Sub\r\n"
       "Sub B()\r\n    Dim F As Object\r\n    F.cmdGo = 1\r\nEnd Sub\r\n"
       "Sub C()\r\n    F.cmdGo = 1\r\nEnd Sub",
       false,
       {"10:F.cmdGo form"}},
      {"a Static one, and one of a Static procedure",
       "Sub A()\r\n    Static f As Form\r\n    f.cmdGo.Top = 1\r\nEnd Sub\r\n"
       "Static Sub B(g As MDIForm)\r\n    g.cmdGo.Top = 1\r\nEnd Sub",
       false,
       {"3:f.cmdGo form", "6:g.cmdGo form"}},
      {"an argument lives in its own procedure only",
       "Sub A(Frm As Form)\r\nEnd Sub\r\nSub B()\r\n    Frm.cmdGo = 1\r\nEnd Sub",
       true,
       {}},
      {"an array of forms, a comment, a string, a declaration continued over lines",
       "Dim fs(3) As Form\r\nSub A(x As Long, _\r\n      Frm As Form)\r\n"
       "    fs(0).cmdGo = 1\r\n    ' Frm.cmdGo\r\n    s = \"Frm.cmdGo\"\r\n    Frm. _\r\n"
       "      cmdGo.Top = 1\r\nEnd Sub",
       false,
       {"4:fs(0).cmdGo form", "8:cmdGo form"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> written;
    for (const NameUse& u : UsesNaming(c.text, {"cmdGo"}, "frmMain", c.ownCode))
      written.push_back(std::to_string(u.line) + ":" + u.written + (u.formObject ? " form" : ""));
    EXPECT_EQ(written, c.written);
  }
  // The rename leaves them, words of the language too.
  EXPECT_EQ(UpdateCodeNameText("Sub Fill(Frm As Form)\r\n    Frm.cmdGo.Top = 1\r\n"
                               "    Frm!Exit.Top = 1\r\n    Me.cmdGo.Top = 1\r\nEnd Sub",
                               "cmdGo", "cmdRun", {}, "frmMain"),
            "Sub Fill(Frm As Form)\r\n    Frm.cmdGo.Top = 1\r\n    Frm!Exit.Top = 1\r\n"
            "    Me.cmdRun.Top = 1\r\nEnd Sub");
  EXPECT_EQ(UpdateCodeNameText("Sub Fill(Frm As Form)\r\n    Frm!Exit.Top = 1\r\n"
                               "    Me!Exit.Top = 1\r\nEnd Sub",
                               "Exit", "cmdExit", {}, "frmMain"),
            "Sub Fill(Frm As Form)\r\n    Frm!Exit.Top = 1\r\n    Me!cmdExit.Top = 1\r\nEnd Sub");
}

// Objects that may be the form, declared elsewhere than the component or reached otherwise: a
// standard module's Public or Global variable and its functions of a form's type (FormObjectNames,
// not its Private ones), an array of forms, a function of the form's type, a type named with its
// project, an element of Forms and the active form. A line with such a use and another use left
// is listed as both.
TEST(UsesNaming, ObjectsThatMayBeFormsAnywhere) {
  const std::string module =
      "Option Explicit\r\nPublic gF As Form\r\nPrivate pF As Form\r\nGlobal gM As MDIForm\r\n"
      "Dim dF As frmMain\r\nPublic Function GetMain() As frmMain\r\nEnd Function\r\n"
      "Private Function Hidden() As Form\r\nEnd Function\r\nProperty Get Main() As VB.Form\r\n"
      "End Property\r\nFunction Count() As Long\r\nEnd Function";
  EXPECT_EQ(FormObjectNames(module, "frmMain", true),
            (std::vector<std::string>{"gF", "gM", "GetMain", "Main"}));
  EXPECT_EQ(FormObjectNames(module, "frmMain", false),
            (std::vector<std::string>{"gF", "pF", "gM", "dF", "GetMain", "Hidden", "Main"}));
  const std::string code =
      "Private Function Owner() As frmMain\r\nEnd Function\r\nSub A()\r\n"
      "    gF.cmdGo.Top = 1\r\n    mA.gF.cmdGo.Top = 2\r\n    GetMain.cmdGo.Top = 3\r\n"
      "    GetMain().cmdGo.Top = 4\r\n    Forms(i).cmdGo.Top = 5\r\n"
      "    Screen.ActiveForm.cmdGo.Top = 6\r\n    Dim fs(3) As frmMain\r\n"
      "    fs(i + 1).cmdGo.Top = 7\r\n    Dim p As Proj.frmMain\r\n    p.cmdGo.Top = 8\r\n"
      "    frmMain.cmdGo.Top = 9: gF.cmdGo.Left = 9\r\n    pF.cmdGo.Top = 10\r\n"
      "    Owner.cmdGo.Top = 11\r\n    rs(0).cmdGo = 12: Me.Controls(1).cmdGo = 12\r\nEnd Sub";
  std::vector<std::string> written;
  for (const NameUse& u :
       UsesNaming(code, {"cmdGo"}, "frmMain", false, FormObjectNames(module, "frmMain", true)))
    written.push_back(std::to_string(u.line) + ":" + u.written + (u.formObject ? " form" : ""));
  EXPECT_EQ(written, (std::vector<std::string>{
                         "4:gF.cmdGo form", "5:gF.cmdGo form", "6:GetMain.cmdGo form",
                         "7:GetMain().cmdGo form", "8:Forms(i).cmdGo form",
                         "9:ActiveForm.cmdGo form", "11:fs(i + 1).cmdGo form", "13:p.cmdGo form",
                         "14:frmMain.cmdGo", "14:gF.cmdGo form", "16:Owner.cmdGo form"}));
  // The rename leaves them all, in the form's own code too.
  const std::string own =
      "Sub A()\r\n    Forms(i).cmdGo.Top = 1\r\n    gF.cmdGo.Top = 2\r\n"
      "    Me.cmdGo.Top = 3\r\nEnd Sub";
  EXPECT_EQ(UpdateCodeNameText(own, "cmdGo", "cmdRun", {}, "frmMain"),
            "Sub A()\r\n    Forms(i).cmdGo.Top = 1\r\n    gF.cmdGo.Top = 2\r\n"
            "    Me.cmdRun.Top = 3\r\nEnd Sub");
}

// A name with a blank in it could stand across the break of a continued line, so with it every
// line is read; the uses of the other names are the same as where only the lines that may hold
// them are read. Generated forms, with the lines where that reading may slip put among their own:
// statements and comments continued over lines, directives, With blocks ended far below or by
// the procedure's end, continuation marks in strings and in names.
TEST(UsesNaming, FindsTheSameUsesWhicheverLinesItReads) {
  const std::string everyLine = "a b";
  size_t uses = 0, formObjects = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    const bool keywords = seed % 2 == 0;
    FormCodeGen g(seed, keywords ? kKeywordControls : kControls, true);
    std::vector<std::string> events;
    const std::string form = g.Form(events);
    // A name with letters of the code page (lbl\xC9t\xE9), written in the other case too.
    const std::string a =
        seed % 5 == 0 ? "lbl\xC9t\xE9" : g.Pick(keywords ? kKeywordControls : kControls);
    std::string otherCase = a;
    for (char& c : otherCase)
      c = c == '\xC9' ? '\xE9' : c == '\xE9' ? '\xC9' : static_cast<char>(std::toupper(c));
    const auto slips = [&] {
      const std::string n =
          g.Pick({a, otherCase, "Me." + a, "frmMain!" + otherCase, "[" + a + "]"});
      const std::string object = g.Pick(kObjects);
      const std::string var = g.Pick({"Frm", "F", "rs"});
      const std::string type = g.Pick({"Form", "VB.MDIForm", "New frmMain", "Recordset", "Form2"});
      switch (g.Below(15)) {
        case 0:
          return "    ' a note that goes on _\r\n    " + n + ".Top = 1";
        case 1:
          return "#If a Or _\r\n  " + n + ".Top Then\r\n" + n + ".Top = 2\r\n#End If";
        case 2:
          return "    x = 1 + _\r\n    _\r\n    " + n;
        case 3:
          return "Rem " + n + " _\r\n" + n + ".Top = 2";
        case 4:
          return "    With " + object + "\r\n    x = 1\r\n    y = 2: If y Then z = 3\r\n    ." + a +
                 ".Top = 1\r\n    End With\r\n    ." + a + ".Top = 2";
        case 5:
          return "    With " + object + "\r\n    x = 1\r\nEnd Sub\r\nSub S()\r\n    ." + a +
                 ".Top = 1";
        case 6:
          return "    y = " + object + ". _\r\n  _\r\n      " + a + ".Top";
        case 7:
          return "    s = \"" + n + " _\r\n" + n + ".Top = 1";
        case 8:
          return "    x = my_\r\n" + n + ".Top = 1";
        case 9:
          return "a = 1\n" + n + ".Top = 1\r" + n + "\r\n";
        case 10:
          return "    End With\r\n    With " + object + ": x = 1 _\r\n   : ." + a + ".Top = 1";
        // Objects declared as forms, which may be this one, in the procedure's scope or the
        // module's, declared on a continued line too.
        case 11:
          return "    Dim x, " + var + " As " + type + "\r\n    " + var + "." + a + ".Top = 1";
        case 12:
          return "End Sub\r\nPrivate Sub P(ByVal " + var + " As " + type +
                 ", _\r\n    x As Form)\r\n" + "    With " + var + "\r\n    ." + a +
                 ".Top = 1\r\n    End With\r\n    " + var + "!" + a + " = 2";
        case 13:
          return "Private " + var + " As " + type + "\r\n" + var + "." + n + ".Top = 1";
        default:
          return "    Call F(1, _\r\n       2) ' " + n + " _\r\n    ." + a + " _\r\n";
      }
    };
    std::string text;
    size_t start = 0;
    for (size_t end = form.find("\r\n"); end != std::string::npos; end = form.find("\r\n", start)) {
      text.append(form, start, end + 2 - start);
      if (g.Below(4) == 0) text += slips() + "\r\n";
      start = end + 2;
    }
    text.append(form, start, std::string::npos);
    const std::vector<std::string> names = {a, a + "_Click"};
    std::vector<std::string> all = names;
    all.push_back(everyLine);
    for (const bool ownCode : {true, false}) {
      const std::string self = ownCode ? g.Pick({"frmMain", "UserControl", ""}) : "frmMain";
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + a + " in " + self +
                   (ownCode ? "'s own code\n" : "\n") + renametest::Shown(text));
      std::vector<std::string> quick, read;
      const auto shown = [](const NameUse& u) {
        return std::to_string(u.line) + ":" + std::to_string(u.name) + ":" + u.written +
               (u.formObject ? " (a form object's)" : "");
      };
      for (const NameUse& u : UsesNaming(text, names, self, ownCode)) {
        quick.push_back(shown(u));
        formObjects += u.formObject;
      }
      for (const NameUse& u : UsesNaming(text, all, self, ownCode))
        read.push_back(shown(u));
      EXPECT_EQ(quick, read);
      uses += quick.size();
    }
  }
  EXPECT_GT(uses, 1500u);
  EXPECT_GT(formObjects, 400u);
}

}  // namespace
}  // namespace zazav::mControlName
