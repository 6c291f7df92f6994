// Editing a code module: Lines, InsertLines, DeleteLines, ReplaceLine, and the procedure index
// following every edit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <random>

#include "platform/vbide/code_text.h"
#include "vbide_test_helpers.h"

namespace vbide {
namespace {

using namespace std::string_literals;
using test::ErrorNumberOf;
using test::Ide;

std::vector<std::string> AllLines(CodeModule& m) {
  std::vector<std::string> out;
  for (int32_t k = 1; k <= m.CountOfLines(); ++k)
    out.push_back(m.Lines(k, 1));
  return out;
}

TEST(VbideCodeEdit, InsertLinesSplitsTextIntoLines) {
  struct Row {
    std::string text;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"A", {"A", "x"}},
      {"A\r\nB", {"A", "B", "x"}},
      {"A\r\n", {"A", "x"}},  // a final CR LF adds no empty line
      {"A\r\n\r\n", {"A", "", "x"}},
      {"", {"", "x"}},  // an empty text is one empty line
      {"\r\n", {"", "x"}},
      // A line ends at LF, as in a file read: a lone CR is a character of its line, also right
      // before a CR LF or at the text's end.
      {"A\nB\rC", {"A", "B\rC", "x"}},
      {"\r", {"\r", "x"}},
      {"A\r\r\nB\r", {"A\r", "B\r", "x"}},
      {"' a\rb\r\nx = \"c\rd\"\r\n\r\r\n\0\0\r\0"s,
       {"' a\rb", "x = \"c\rd\"", "\r", "\0\0\r\0"s, "x"}},
  };
  for (const auto& r : rows) {
    Ide ide;
    auto m = test::ModuleWith(ide.project, {"x"});
    m->InsertLines(1, r.text);
    EXPECT_EQ(AllLines(*m), r.lines) << "text: " << r.text;
  }
}

TEST(VbideCodeEdit, InsertPutsTextInFrontOfTheLineAndAppendsPastTheEnd) {
  Ide ide;
  auto m = test::ModuleWith(ide.project, {"a", "b"});
  m->InsertLines(2, "mid");
  m->InsertLines(m->CountOfLines() + 1, "end");
  m->InsertLines(1, "first");
  EXPECT_EQ(AllLines(*m), (std::vector<std::string>{"first", "a", "mid", "b", "end"}));
  m->InsertLines(99, "far");  // beyond the end appends as well
  EXPECT_EQ(m->Lines(6, 1), "far");
  EXPECT_EQ(ErrorNumberOf([&] { m->InsertLines(0, "no"); }), 5);
  auto empty = test::ModuleWith(ide.project, {});
  empty->InsertLines(1, "only");
  EXPECT_EQ(AllLines(*empty), (std::vector<std::string>{"only"}));
}

TEST(VbideCodeEdit, LinesJoinsWithCrLfAndChecksItsArguments) {
  Ide ide;
  auto m = test::ModuleWith(ide.project, {"a", "b", "c"});
  EXPECT_EQ(m->Lines(1, 3), "a\r\nb\r\nc");
  EXPECT_EQ(m->Lines(2, 99), "b\r\nc");  // a count past the end stops at the last line
  EXPECT_EQ(m->Lines(4, 0), "");
  EXPECT_EQ(ErrorNumberOf([&] { m->Lines(0, 1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { m->Lines(4, 1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { m->Lines(1, -1); }), 5);
}

TEST(VbideCodeEdit, DeleteAndReplaceLines) {
  Ide ide;
  auto m = test::ModuleWith(ide.project, {"a", "b", "c", "d"});
  m->DeleteLines(2, 2);
  EXPECT_EQ(AllLines(*m), (std::vector<std::string>{"a", "d"}));
  m->DeleteLines(1, 0);
  EXPECT_EQ(m->CountOfLines(), 2);
  EXPECT_EQ(ErrorNumberOf([&] { m->DeleteLines(2, 2); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { m->DeleteLines(0); }), 5);
  m->ReplaceLine(2, "x\r\ny");
  EXPECT_EQ(AllLines(*m), (std::vector<std::string>{"a", "x", "y"}));
  EXPECT_EQ(ErrorNumberOf([&] { m->ReplaceLine(4, "z"); }), 5);
}

TEST(VbideCodeEdit, LinesLongerThan64KbStayWhole) {
  Ide ide;
  const std::string longLine = "x = \"" + std::string(70000, 'a') + "\"";
  auto m = test::ModuleWith(ide.project, {"Sub A()", longLine, "End Sub"});
  EXPECT_EQ(m->Lines(2, 1), longLine);
  m->InsertLines(1, "' first\r\n" + longLine);
  EXPECT_EQ(m->Lines(2, 1), longLine);
  EXPECT_EQ(m->Lines(4, 1), longLine);
  // Many edits make the store compact its text; the long lines survive that too.
  for (int k = 0; k < 300; ++k)
    m->ReplaceLine(1, std::string(2000, 'c'));
  EXPECT_EQ(m->Lines(4, 1), longLine);
  EXPECT_EQ(m->ProcCountLines("A", vbext_pk_Proc), 3);
  const std::string file = m->Parent()->Serialize();
  EXPECT_NE(file.find("\r\n" + longLine + "\r\nEnd Sub\r\n"), std::string::npos);
}

// The store keeps module text in several buffers, appends edits to the last one, gives back a
// buffer once its lines are gone and compacts when it runs out of buffers or holds mostly dead
// text. Random edits of every size, whole-module rewrites and deletes among them, against a
// plain list of lines: after each edit the module holds exactly the list.
TEST(VbideCodeEdit, RandomEditsOfEverySizeKeepEveryLine) {
  const uint32_t seed = 20261214;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&](uint32_t n) { return static_cast<int32_t>(rng() % n); };
  auto lineOf = [&](int serial) {
    switch (pick(8)) {
      case 0:
        return std::string();
      case 1:
        return "x = \"" + std::string(66000 + static_cast<size_t>(pick(100)), 'a') + "\"";
      default:
        return "    v" + std::to_string(serial) + " = " +
               std::string(static_cast<size_t>(pick(60)), 'b');
    }
  };
  Ide ide;
  std::vector<std::string> model = {"Option Explicit"};
  auto m = test::ModuleWith(ide.project, model);
  // Lines each longer than a quarter of the module take a buffer each, until the buffers run out.
  for (size_t size = 5000; size < 400000; size = size * 13 / 10) {
    model.push_back("' " + std::string(size, static_cast<char>('a' + model.size() % 26)));
    m->InsertLines(m->CountOfLines() + 1, model.back());
  }
  ASSERT_EQ(AllLines(*m), model);
  m->DeleteLines(2, m->CountOfLines() - 1);
  model.resize(1);
  int serial = 0;
  for (int step = 0; step < 400; ++step) {
    const auto n = static_cast<int32_t>(model.size());
    const int what = pick(10);
    if (what < 5 || n < 2) {
      // A few lines, or a block as big as the module (a rewrite's new text).
      const int32_t count = what == 0 ? n + pick(50) : 1 + pick(20);
      const int32_t at = 1 + pick(static_cast<uint32_t>(n + 1));
      std::vector<std::string> added;
      std::string text;
      for (int32_t k = 0; k < count; ++k) {
        added.push_back(lineOf(serial++));
        if (k + 1 == count && added.back().empty()) added.back() = "' last";  // no final break
        if (k) text += "\r\n";
        text += added.back();
      }
      m->InsertLines(at, text);
      model.insert(model.begin() + (at - 1), added.begin(), added.end());
    } else if (what < 9) {
      const int32_t at = 1 + pick(static_cast<uint32_t>(n));
      const int32_t count = what == 5 ? n - at + 1 : std::min(1 + pick(30), n - at + 1);
      m->DeleteLines(at, count);
      model.erase(model.begin() + (at - 1), model.begin() + (at - 1 + count));
    } else {
      const int32_t at = 1 + pick(static_cast<uint32_t>(n));
      model[static_cast<size_t>(at - 1)] = lineOf(serial++);
      m->ReplaceLine(at, model[static_cast<size_t>(at - 1)]);
    }
    ASSERT_EQ(m->CountOfLines(), static_cast<int32_t>(model.size())) << "step " << step;
    ASSERT_EQ(AllLines(*m), model) << "step " << step;
  }
}

const std::vector<std::string> kThree = {
    "Option Explicit",  // 1
    "",                 // 2
    "Public Sub A()",   // 3
    "    x = 1",        // 4
    "End Sub",          // 5
    "",                 // 6
    "Public Sub B()",   // 7
    "End Sub",          // 8
    "",                 // 9
    "' about C",        // 10
    "Public Sub C()",   // 11
    "End Sub",          // 12
};

TEST(VbideCodeEdit, TheIndexFollowsInsertsAndDeletesAroundProcedures) {
  Ide ide;
  auto m = test::ModuleWith(ide.project, kThree);
  // Inside A's body: A grows, B and C move.
  m->InsertLines(4, "    y = 2\r\n    z = 3");
  EXPECT_EQ(m->ProcCountLines("A", vbext_pk_Proc), 6);
  EXPECT_EQ(m->ProcBodyLine("B", vbext_pk_Proc), 9);
  EXPECT_EQ(m->ProcStartLine("C", vbext_pk_Proc), 11);
  EXPECT_EQ(m->ProcBodyLine("C", vbext_pk_Proc), 13);
  // A new procedure between B and C.
  m->InsertLines(11, "Private Function N() As Long\r\nEnd Function\r\n");
  EXPECT_EQ(m->ProcStartLine("N", vbext_pk_Proc), 11);
  EXPECT_EQ(m->ProcCountLines("N", vbext_pk_Proc), 2);
  EXPECT_EQ(m->ProcStartLine("C", vbext_pk_Proc), 13);  // the blank and the comment above C
  EXPECT_EQ(m->ProcOfLine(12), "N");
  // A declaration typed below Option Explicit widens the declarations.
  m->InsertLines(2, "Private mCount As Long");
  EXPECT_EQ(m->CountOfDeclarationLines(), 2);
  EXPECT_EQ(m->ProcStartLine("A", vbext_pk_Proc), 3);
  // Deleting B whole: its lines go to nobody; C starts right after N.
  int32_t bStart = m->ProcBodyLine("B", vbext_pk_Proc);
  m->DeleteLines(bStart, 2);
  EXPECT_EQ(ErrorNumberOf([&] { m->ProcStartLine("B", vbext_pk_Proc); }), 35);
  EXPECT_EQ(m->ProcOfLine(bStart - 1), "N");  // the blank line above B now leads to N
  // Renaming by replacing the header.
  int32_t cBody = m->ProcBodyLine("C", vbext_pk_Proc);
  m->ReplaceLine(cBody, "Public Sub Renamed()");
  EXPECT_EQ(m->ProcBodyLine("Renamed", vbext_pk_Proc), cBody);
  EXPECT_EQ(ErrorNumberOf([&] { m->ProcBodyLine("C", vbext_pk_Proc); }), 35);
  // An End Sub typed into A's body ends A there; the rest of the body joins the next range.
  m->InsertLines(m->ProcBodyLine("A", vbext_pk_Proc) + 1, "End Sub");
  EXPECT_EQ(m->ProcCountLines("A", vbext_pk_Proc), 3);
}

// The index kept in step equals a full rescan of the lines.
void ExpectIndexAsRescanned(const std::shared_ptr<CodeModule>& m, int step) {
  const ProcIndex& kept = m->Index();
  ProcIndex fresh = BuildIndex(m->Store());
  ASSERT_EQ(kept.declLines, fresh.declLines) << "step " << step;
  ASSERT_EQ(kept.procs.size(), fresh.procs.size()) << "step " << step;
  for (size_t k = 0; k < fresh.procs.size(); ++k) {
    const auto& a = kept.procs[k];
    const auto& b = fresh.procs[k];
    ASSERT_EQ(a.name, b.name) << "step " << step;
    ASSERT_EQ(a.kind, b.kind) << "step " << step;
    ASSERT_EQ(a.start, b.start) << "step " << step << " " << b.name;
    ASSERT_EQ(a.body, b.body) << "step " << step << " " << b.name;
    ASSERT_EQ(a.headerLast, b.headerLast) << "step " << step << " " << b.name;
    ASSERT_EQ(a.end, b.end) << "step " << step << " " << b.name;
    ASSERT_EQ(a.count, b.count) << "step " << step << " " << b.name;
    // Looked up by name (case ignored), also where a name stands twice: the first of them.
    ASSERT_EQ(kept.FindAll(b.name, b.kind), fresh.FindAll(b.name, b.kind))
        << "step " << step << " " << b.name;
    ASSERT_EQ(kept.Find(b.name, b.kind), fresh.Find(b.name, b.kind))
        << "step " << step << " " << b.name;
  }
}

// Procedures are found by name with letter case ignored, code-page letters and long names
// included, also after whole procedures were rewritten in place and new names came in.
TEST(VbideCodeEdit, NamesAreFoundWhateverTheirCaseAcrossRewrites) {
  const std::string longName = "Handle" + std::string(70, 'x') + "Event";
  std::string longUpper = longName;
  for (char& c : longUpper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Ide ide;
  auto m = test::ModuleWith(ide.project, {"Option Explicit", "",
                                          "Public Sub \xDC"
                                          "ber()",
                                          "End Sub", "Public Sub " + longName + "()", "End Sub",
                                          "Property Get Dup() As Long", "End Property",
                                          "Property Let Dup(v As Long)", "End Property"});
  auto expectFound = [&](const char* when) {
    struct Row {
      std::string name;
      vbext_ProcKind kind;
      std::string header;
    };
    const Row rows[] = {
        {"\xFC"
         "BER",
         vbext_pk_Proc,
         "Public Sub \xDC"
         "ber()"},
        {"\xDC"
         "ber",
         vbext_pk_Proc,
         "Public Sub \xDC"
         "ber()"},
        {longUpper, vbext_pk_Proc, "Public Sub " + longName + "()"},
        {"dUP", vbext_pk_Get, "Property Get Dup() As Long"},
        {"DUP", vbext_pk_Let, "Property Let Dup(v As Long)"},
    };
    for (const Row& r : rows)
      EXPECT_EQ(m->Lines(m->ProcBodyLine(r.name, r.kind), 1), r.header) << when << ": " << r.name;
    EXPECT_EQ(ErrorNumberOf([&] { m->ProcBodyLine("Dup", vbext_pk_Set); }), 35) << when;
    EXPECT_EQ(ErrorNumberOf([&] { m->ProcBodyLine("Uber", vbext_pk_Proc); }), 35) << when;
  };
  expectFound("as loaded");
  // Each procedure rewritten as the error-handler engine does it: the new text at the header,
  // then the old lines after it.
  for (const auto& [name, kind] :
       std::vector<std::pair<std::string, vbext_ProcKind>>{{"\xDC"
                                                            "ber",
                                                            vbext_pk_Proc},
                                                           {longName, vbext_pk_Proc},
                                                           {"Dup", vbext_pk_Let}}) {
    const int32_t body = m->ProcBodyLine(name, kind);
    const int32_t count = m->ProcCountLines(name, kind) - (body - m->ProcStartLine(name, kind));
    const std::string text = m->Lines(body, count);
    const int32_t before = m->CountOfLines();
    m->InsertLines(
        body, text.substr(0, text.find("\r\n")) + "\r\n    x = 1" + text.substr(text.find("\r\n")));
    m->DeleteLines(body + m->CountOfLines() - before, count);
  }
  expectFound("after the rewrites");
  EXPECT_EQ(m->ProcCountLines("dup", vbext_pk_Let), 3);
  // A procedure of a new name put in before another's header.
  m->InsertLines(m->ProcBodyLine("dup", vbext_pk_Get), "Public Sub \xC4nderung()\r\nEnd Sub");
  EXPECT_EQ(m->Lines(m->ProcBodyLine("\xE4NDERUNG", vbext_pk_Proc), 1), "Public Sub \xC4nderung()");
  expectFound("after a new name");
}

// Random edits, each followed by a comparison of the index kept in step with a full rescan.
TEST(VbideCodeEdit, TheIndexKeptInStepEqualsAFullRescan) {
  const std::vector<std::string> pieces = {
      "    x = x + 1",
      "",
      "' comment",
      "End Sub",
      "Public Sub P()",
      "Private Function F() As Long",
      "End Function",
      "Dim y As Long",
      "Property Get G() As Long",
      "End Property",
      "    a = b _",
      "        + c",
      "#If DEBUG Then",
      "#End If",
      "Sub One(): End Sub",
      "Sub Two( _",
      "  ByVal a)",
  };
  std::mt19937 rng(12345);
  Ide ide;
  std::vector<std::string> start;
  for (int k = 0; k < 20; ++k) {
    start.push_back("Public Sub S" + std::to_string(k) + "()");
    start.push_back("    x = " + std::to_string(k));
    start.push_back("End Sub");
    start.push_back("");
  }
  auto m = test::ModuleWith(ide.project, start);
  for (int step = 0; step < 600; ++step) {
    const int32_t n = m->CountOfLines();
    int what = static_cast<int>(rng() % 3);
    if (what == 0 || n < 3) {
      int32_t at = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n + 1));
      std::string text = pieces[rng() % pieces.size()];
      if (rng() % 3 == 0) text += "\r\n" + pieces[rng() % pieces.size()];
      m->InsertLines(at, text);
    } else if (what == 1) {
      int32_t at = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
      int32_t count = 1 + static_cast<int32_t>(rng() % 3);
      count = std::min(count, n - at + 1);
      m->DeleteLines(at, count);
    } else {
      int32_t at = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
      m->ReplaceLine(at, pieces[rng() % pieces.size()]);
    }
    ExpectIndexAsRescanned(m, step);
    if (HasFatalFailure()) return;
  }
}

// Scheme markers written above headers and on line 1, replaced and taken out again, as the
// Modifiers items and the engine do: the index follows them, also where the line above runs on.
TEST(VbideCodeEdit, CommentLinesAboveHeadersKeepTheIndexInStep) {
  Ide ide;
  auto m = test::ModuleWith(
      ide.project, {"Public Sub A()", "    x = 1", "End Sub", "", "' about B _", "  still about B",
                    "Public Sub B()", "End Sub", "Private Function C() As Long", "End Function"});
  int step = 0;
  const auto header = [&](const char* name) { return m->ProcBodyLine(name, vbext_pk_Proc); };
  m->InsertLines(1, "'errMarker: Standard");  // line 1 of a module without declarations
  ExpectIndexAsRescanned(m, ++step);
  EXPECT_EQ(m->CountOfDeclarationLines(), 0);
  EXPECT_EQ(header("A"), 2);
  for (const char* name : {"A", "B", "C"}) {
    m->InsertLines(header(name), "'errMarker: Skip");
    ExpectIndexAsRescanned(m, ++step);
    m->ReplaceLine(header(name) - 1, "'errMarker: Standard");
    ExpectIndexAsRescanned(m, ++step);
    m->InsertLines(header(name), "\r\n' two lines");
    ExpectIndexAsRescanned(m, ++step);
  }
  EXPECT_EQ(header("C"), 19);
  EXPECT_EQ(m->ProcStartLine("C", vbext_pk_Proc), 16);
  // A comment put in below a line that runs on joins that line.
  m->InsertLines(10, "' joins the comment above");
  ExpectIndexAsRescanned(m, ++step);
  for (const char* name : {"C", "B", "A"}) {
    m->DeleteLines(header(name) - 3, 3);
    ExpectIndexAsRescanned(m, ++step);
  }
  m->DeleteLines(1, 1);
  ExpectIndexAsRescanned(m, ++step);
  EXPECT_EQ(header("A"), 1);
  EXPECT_EQ(header("C"), 10);
}

// Below a procedure left open (no End line, or an End line that continues the line above it),
// the lines put in above the next header run on in the open procedure.
TEST(VbideCodeEdit, LinesAboveAHeaderBelowAnOpenProcedureKeepTheIndexInStep) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int32_t at;
    const char* text;
  } cases[] = {
      {"a comment, no End above", {"Sub A()", "    x = 1", "Sub B()", "End Sub"}, 3, "' c"},
      {"a procedure, no End above",
       {"Sub A()", "    x = 1", "Sub B()", "End Sub"},
       3,
       "\r\nSub One(): End Sub"},
      {"a comment, the End continuing a line",
       {"Sub A()", "    a = b _", "End Sub", "Sub B()", "End Sub"},
       4,
       "' c"},
      {"a procedure, the End continuing a line",
       {"Sub A()", "    a = b _", "End Sub", "Sub B()", "End Sub"},
       4,
       "\r\nSub One(): End Sub"},
  };
  int step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ide ide;
    auto m = test::ModuleWith(ide.project, c.lines);
    m->Index();  // built before the edit, so the edit has an index to keep
    m->InsertLines(c.at, c.text);
    ExpectIndexAsRescanned(m, ++step);
  }
}

// Whole procedures written anew, as the error-handler engine does it (the new text in at the
// header line, then the old procedure deleted from its header to its End line), among other
// edits; the index follows without a rescan and equals one.
TEST(VbideCodeEdit, WholeProceduresRewrittenKeepTheIndexInStep) {
  const std::vector<std::string> procedures = {
      "Public Sub N()\r\n    y = 1\r\nEnd Sub",
      "' leads in\r\nPrivate Function F( _\r\n    ByVal a As Long) As Long\r\n    F = a\r\nEnd "
      "Function",
      "Property Get G() As Long\r\nEnd Property\r\n\r\nProperty Let G(ByVal v As Long)\r\nEnd "
      "Property",
      "Sub One(): End Sub",
      "Sub Two()\r\n    x = 1 _\r\n        + 2\r\nEnd Sub\r\n' after\r\n",
      "Sub Open()\r\n    x = 1",                  // no End line: not spliced
      "Dim z As Long\r\nSub After()\r\nEnd Sub",  // a statement first: not spliced
      "#If X Then\r\nSub D()\r\nEnd Sub\r\n#End If",
      "Sub Cont()\r\nEnd Sub _",  // its End line runs on into the next line: not spliced
  };
  std::mt19937 rng(777);
  Ide ide;
  std::vector<std::string> start = {"Option Explicit", ""};
  for (int k = 0; k < 12; ++k) {
    start.push_back("' S" + std::to_string(k));
    start.push_back("Public Sub S" + std::to_string(k) + "()");
    start.push_back("    x = " + std::to_string(k));
    start.push_back("End Sub");
    start.push_back("");
  }
  start.push_back("' the end");
  auto m = test::ModuleWith(ide.project, start);
  for (int step = 0; step < 400; ++step) {
    const ProcIndex& idx = m->Index();
    if (idx.procs.empty()) {
      m->InsertLines(m->CountOfLines() + 1, procedures[0]);
      continue;
    }
    const auto& p = idx.procs[rng() % idx.procs.size()];
    const std::string name = p.name;
    const vbext_ProcKind kind = p.kind;
    const int32_t body = p.body;
    const int32_t lines = p.start + p.count - body;
    switch (rng() % 4) {
      case 0: {  // the procedure's own text, rewritten
        std::string text = m->Lines(body, lines) + (rng() % 2 ? "" : "\r\n' more");
        text.insert(text.find("\r\n") == std::string::npos ? text.size() : text.find("\r\n"),
                    "\r\n    ' inserted");
        m->InsertLines(body, text);
        // A final line break ends the last line; it starts no empty one.
        const int32_t written = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) +
                                (text.ends_with('\n') ? 0 : 1);
        ExpectIndexAsRescanned(m, step);
        m->DeleteLines(body + written, lines);
        break;
      }
      case 1:  // another procedure put in front of it
        m->InsertLines(body, procedures[rng() % procedures.size()]);
        break;
      case 2:  // deleted, header to End
        m->DeleteLines(
            body, std::max(1, m->ProcStartLine(name, kind) + m->ProcCountLines(name, kind) - body));
        break;
      default:  // a line inside
        m->InsertLines(body + 1, "    z = 3");
        break;
    }
    ExpectIndexAsRescanned(m, step);
    if (HasFatalFailure()) return;
  }
}

// What the IDE's look-ups answer between edits (which leave the index where the edits keep it)
// equals a full rescan of the lines: every line's procedure, and each name's first procedure.
void ExpectLookupsAsRescanned(const std::shared_ptr<CodeModule>& m, const std::string& step) {
  const ProcIndex fresh = BuildIndex(m->Store());
  ASSERT_EQ(m->CountOfDeclarationLines(), fresh.declLines) << step;
  for (size_t k = 0; k < fresh.procs.size(); ++k) {
    const auto& b = fresh.procs[k];
    if (fresh.Find(b.name, b.kind) != static_cast<int>(k)) continue;  // a later one of its name
    ASSERT_EQ(m->ProcStartLine(b.name, b.kind), b.start) << step << " " << b.name;
    ASSERT_EQ(m->ProcBodyLine(b.name, b.kind), b.body) << step << " " << b.name;
    ASSERT_EQ(m->ProcCountLines(b.name, b.kind), b.count) << step << " " << b.name;
  }
  for (int32_t line = 1; line <= m->CountOfLines(); ++line) {
    const int at = fresh.AtLine(line);
    vbext_ProcKind kind = vbext_pk_Get;
    const std::string name = m->ProcOfLine(line, kind);
    ASSERT_EQ(name, at < 0 ? "" : fresh.procs[static_cast<size_t>(at)].name) << step << " " << line;
    ASSERT_EQ(kind, at < 0 ? vbext_pk_Proc : fresh.procs[static_cast<size_t>(at)].kind)
        << step << " line " << line;
  }
}

// A run rewrites every procedure from top to bottom (the new text in at the header line, the
// old one deleted after it), looking each up first; then edits go here and there, up and down
// the module. Names stand twice, and Property Get and Let share theirs. Between every two edits
// the look-ups answer as a full rescan does.
TEST(VbideCodeEdit, LookUpsBetweenEditsUpAndDownTheModuleAnswerAsARescan) {
  std::vector<std::string> lines = {"Option Explicit", "Private mX As Long", ""};
  for (int k = 0; k < 30; ++k) {
    const std::string n = std::to_string(k);
    if (k % 7 == 3) {
      lines.insert(lines.end(),
                   {"Property Get P" + n + "() As Long", "    P" + n + " = mX", "End Property", "",
                    "Property Let P" + n + "(ByVal v As Long)", "    mX = v", "End Property", ""});
    } else {
      // Two of the Subs share one name, as while a module is being edited.
      const std::string name = k % 10 == 5 ? "Twice" : "S" + n;
      lines.insert(lines.end(),
                   {"' " + name, "Public Sub " + name + "()", "    x = " + n, "End Sub", ""});
    }
  }
  Ide ide;
  auto m = test::ModuleWith(ide.project, lines);
  ExpectLookupsAsRescanned(m, "loaded");
  std::vector<std::pair<std::string, vbext_ProcKind>> order;
  for (const auto& p : m->Index().procs)
    order.emplace_back(p.name, p.kind);
  int rewritten = 0;
  for (const auto& [name, kind] : order) {
    const int32_t body = m->ProcBodyLine(name, kind);
    const int32_t count = m->ProcStartLine(name, kind) + m->ProcCountLines(name, kind) - body;
    std::string text = m->Lines(body, count);
    const size_t br = text.find("\r\n");
    text.insert(br == std::string::npos ? text.size() : br, "\r\n10  On Error GoTo 0");
    const int32_t before = m->CountOfLines();
    m->InsertLines(body, text);
    ExpectLookupsAsRescanned(m, "inserted " + name);
    m->DeleteLines(body + m->CountOfLines() - before, count);
    ExpectLookupsAsRescanned(m, "deleted " + name);
    if (HasFatalFailure()) return;
    ++rewritten;
  }
  EXPECT_EQ(rewritten, 34);
  std::mt19937 rng(34);
  for (int step = 0; step < 150; ++step) {
    const ProcIndex fresh = BuildIndex(m->Store());
    const auto& p = fresh.procs[rng() % fresh.procs.size()];
    switch (rng() % 3) {
      case 0:
        m->InsertLines(p.body + 1, "    y = 2");
        break;
      case 1:
        m->InsertLines(p.body, "Sub New" + std::to_string(step) + "()\r\nEnd Sub\r\n");
        break;
      default:
        if (fresh.procs.size() > 5 && p.end > p.body)
          m->DeleteLines(p.body,
                         (&p == &fresh.procs.back() ? m->CountOfLines() : p.end) - p.body + 1);
        break;
    }
    ExpectLookupsAsRescanned(m, "step " + std::to_string(step));
    if (HasFatalFailure()) return;
  }
}

// Lines that end up next to each other after a delete are joined with CR LF, whatever broke them
// in the text they were inserted with.
TEST(VbideCodeEdit, LinesOfARangeJoinWithCrLfAfterMixedBreaksAndDeletes) {
  struct Row {
    std::string text;
    int32_t deleted;  // the line deleted after the insertion
    std::string joined;
  };
  const Row rows[] = {
      {"foo\n\nbar", 2, "foo\r\nbar\r\nx"},
      {"foo\r\r\nbar", 2, "foo\r\r\nx"},
      {"foo\n\rbar", 2, "foo\r\nx"},
      {"foo\r\n\r\nbar\n", 2, "foo\r\nbar\r\nx"},
      {"foo\r\nmid\r\nbar", 2, "foo\r\nbar\r\nx"},
      {"foo\nmid\r\nbar", 1, "mid\r\nbar\r\nx"},
  };
  for (const auto& r : rows) {
    Ide ide;
    auto m = test::ModuleWith(ide.project, {"x"});
    m->InsertLines(1, r.text);
    m->DeleteLines(r.deleted, 1);
    EXPECT_EQ(m->Lines(1, m->CountOfLines()), r.joined) << "text: " << r.text;
  }
  // Random texts with every kind of break, and random deletes: every range reads as its lines.
  const uint32_t seed = 20261215;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const char* breaks[] = {"\r\n", "\n"};
  Ide ide;
  std::vector<std::string> model = {"Option Explicit"};
  auto m = test::ModuleWith(ide.project, model);
  for (int step = 0; step < 300; ++step) {
    const auto n = static_cast<int32_t>(model.size());
    if (rng() % 2 || n < 3) {
      const int32_t at = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n + 1));
      std::vector<std::string> added;
      std::string text;
      for (uint32_t k = 0, count = 1 + rng() % 12; k < count; ++k) {
        // Now and then a lone CR, a character of its line: at its start, inside, at its end.
        const std::string v = "v" + std::to_string(step) + "_" + std::to_string(k);
        const std::string shapes[] = {v, v, "", "\r", v + "\rw", v + "\r", "\r" + v};
        added.push_back(shapes[rng() % 7]);
        // A line that ends in a CR keeps it before a CR LF; before a lone LF the two would be a
        // CR LF.
        if (k) text += text.ends_with('\r') ? "\r\n" : breaks[rng() % 2];
        text += added.back();
      }
      if (added.back().empty()) {  // a final break would add no line: the last one has text
        added.back() = "' last";
        text += added.back();
      }
      m->InsertLines(at, text);
      model.insert(model.begin() + (at - 1), added.begin(), added.end());
    } else {
      const int32_t at = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
      const int32_t count = std::min(1 + static_cast<int32_t>(rng() % 3), n - at + 1);
      m->DeleteLines(at, count);
      model.erase(model.begin() + (at - 1), model.begin() + (at - 1 + count));
    }
    const auto total = static_cast<int32_t>(model.size());
    ASSERT_EQ(m->CountOfLines(), total) << "step " << step;
    const int32_t from = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(total));
    const int32_t count = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(total - from + 1));
    std::string expected;
    for (int32_t k = from; k < from + count; ++k)
      expected += (k > from ? "\r\n" : "") + model[static_cast<size_t>(k - 1)];
    ASSERT_EQ(m->Lines(from, count), expected) << "step " << step;
  }
}

// A procedure closed on its header line ("Sub A(): End Sub") ends there, so the comment below it
// leads into the next procedure, wherever the colon falls in the inserted text: any column, after
// lines of any length.
TEST(VbideCodeEdit, AProcedureClosedOnItsHeaderLineEndsThereWhereverItsColonFalls) {
  for (int lead = 0; lead < 20; ++lead) {
    for (int indent = 0; indent < 20; ++indent) {
      Ide ide;
      auto m = test::ModuleWith(ide.project, {"Option Explicit"});
      const std::string text = "' " + std::string(static_cast<size_t>(lead), '-') + "\r\n" +
                               std::string(static_cast<size_t>(indent), ' ') +
                               "Sub A(): End Sub\r\n' about B\r\nSub B()\r\nEnd Sub";
      m->InsertLines(2, text);
      SCOPED_TRACE("lead " + std::to_string(lead) + ", indent " + std::to_string(indent));
      ASSERT_EQ(m->ProcCountLines("A", vbext_pk_Proc), 2);
      ASSERT_EQ(m->ProcOfLine(4), "B");
      ASSERT_EQ(m->ProcStartLine("B", vbext_pk_Proc), 4);
    }
  }
}

}  // namespace
}  // namespace vbide
