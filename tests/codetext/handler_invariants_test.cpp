// The promises of the error-handler engine's text core, over generated procedures and schemes.
// Every test prints its seed; ZAZAV_SEED=<n> replays one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "../errhandler/vb_checks.h"
#include "../errhandler/vb_code_gen.h"
#include "codetext/handler_text.h"
#include "codetext/rtf.h"

namespace zazav::mInsertErrorHandlerCode {
namespace {

using test::VbCodeGen;

constexpr int kProcedures = 400;

uint64_t SeedFor(const char* test) {
  uint64_t seed;
  if (const char* fixed = std::getenv("ZAZAV_SEED"))
    seed = std::strtoull(fixed, nullptr, 10);
  else
    seed = std::random_device{}() * 1000003ull + std::random_device{}();
  std::cout << test << ": seed " << seed << " (replay with ZAZAV_SEED=" << seed << ")\n";
  return seed;
}

// Stored RTF of a text typed in the scheme editor: the editor's own writer, or RTF as another
// program wrote it, with or without a final paragraph mark.
std::string StoredRtf(VbCodeGen& g, const std::string& plain) {
  if (plain.empty() && g.Chance(0.5)) return "";
  const bool finalMark = g.Chance(0.4);
  if (g.Chance(0.5)) {
    codetext::RtfDocument doc;
    doc.fonts.push_back({"Courier New", 0});
    doc.text = plain + (finalMark ? "\r\n" : "");
    doc.formats.assign(doc.text.size(), codetext::RtfCharFormat{});
    return codetext::WriteRtf(doc);
  }
  std::string body;
  for (char c : plain) {
    if (c == '{' || c == '}' || c == '\\') body += '\\';
    if (c == '\n') continue;
    body += c == '\r' ? std::string("\\par\r\n") : std::string(1, c);
  }
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs20 " + body +
         (finalMark ? "\\par\r\n}" : "}");
}

// A scheme. A well-formed one defines its label in its footer when it points "On Error GoTo 0"
// at it.
ErrorHandlerSchemeRecord MakeScheme(VbCodeGen& g, bool wellFormed) {
  ErrorHandlerSchemeRecord r;
  r.NameError = "Scheme" + std::to_string(g.R(1000));
  r.InsertLine = g.Chance(0.7);
  r.BaseNumber = g.Pick({0, 5, 10, 90, -5});
  r.Step = g.Pick({0, 10, -5, 10});
  r.ChangeError = g.Chance(0.6);
  r.LabelNameError = g.Pick<std::string>({"", "ErrHandler", "Err_{MemberName}",
                                          "E{MemberType}_{ComponentName}", "{ProjectName}_Fail"});
  const std::string label = r.LabelNameError.empty() ? "ErrHandler" : r.LabelNameError;
  r.Header = StoredRtf(
      g, g.Pick<std::string>({"", "On Error GoTo " + label, "' {MemberName} of {ComponentName}",
                              "' {MemberName}, {Date} {Time}\r\n    On Error GoTo " + label}));
  std::string footer = g.Pick<std::string>(
      {"", "Exit {MemberType}",
       "ExitProc:\r\n    Exit {MemberType}\r\n\r\n" + label +
           ":\r\n    MsgBox Err.Description, , \"{ProjectName}\"\r\n    Resume ExitProc",
       label + ":\r\n    Resume Next", "' end of {MemberName} by {UserName} on {ComputerName}"});
  if (wellFormed && r.ChangeError && !r.LabelNameError.empty() &&
      footer.find(label + ":") == std::string::npos)
    footer = "Exit {MemberType}\r\n" + label + ":\r\n    Resume Next";
  r.Footer = StoredRtf(g, footer);
  return r;
}

mFunctions::PlaceholderValues Values(const std::string& member) {
  return {"Project1", "Module1", member, "", "", "PC1", "ann", "1/2/2024", "10:20:30"};
}

struct Engine {
  std::string Insert(const std::string& text, const PreparedScheme& s, const std::string& member,
                     Outcome* why = nullptr) const {
    Rewrite r = WorkTextComponentMember(text, &s, Values(member));
    if (why) *why = r.outcome;
    return r.text.value_or(text);  // no result: nothing is written back
  }
  std::string Remove(const std::string& text, const std::string& label) const {
    return RemoveErrorHandlerScheme(text, label).value_or(text);
  }
  std::string Clean(const std::string& text) const { return Remove(text, ""); }
  std::string Label(const ErrorHandlerSchemeRecord& s, const std::string& text,
                    const std::string& member) const {
    mFunctions::PlaceholderValues v = Values(member);
    v.memberType = GetMemberType(text);
    return SchemeLabel(s, v);
  }
};

// Runs `check` over generated procedures; a failure names the seed and the procedure. Now and
// then a procedure is a copy of the one before, as written whole in another branch of an #If:
// the IDE gives each copy as a procedure of its own, the last one with the #If's end after it.
template <class Check>
void ForEachProcedure(const char* test, Check&& check) {
  const uint64_t seed = SeedFor(test);
  VbCodeGen g(seed);
  g.WithLongLines();
  g.WithTwins();
  g.WithLoneCrs();
  VbCodeGen::Proc before;
  for (int i = 0; i < kProcedures; ++i) {
    const VbCodeGen::Proc p = i > 0 && g.Chance(0.15) ? g.Procedure(g.Chance(0.5), -1, &before)
                                                      : g.Procedure(g.Chance(0.2));
    SCOPED_TRACE("seed " + std::to_string(seed) + ", procedure " + std::to_string(i) + ":\n" +
                 p.text);
    check(g, p);
    if (::testing::Test::HasFatalFailure()) return;
    before = p;
  }
}

TEST(HandlerInvariants, CleanIsStable) {
  Engine e;
  ForEachProcedure("CleanIsStable", [&](VbCodeGen& g, const VbCodeGen::Proc& p) {
    const std::string once = e.Clean(p.text);
    ASSERT_EQ(e.Clean(once), once);
    // Also for text that already holds inserted code.
    const PreparedScheme s = PrepareScheme(MakeScheme(g, g.Chance(0.5)), RtfToPlainText);
    const std::string inserted = e.Insert(p.text, s, p.name);
    const std::string cleaned = e.Clean(inserted);
    ASSERT_EQ(e.Clean(cleaned), cleaned);
  });
}

// Every line but the declaration, the End statements and line numbers moves left by the common
// indent when it begins with it, and every line but those and labels sets it: comments and
// statements whose first word ends with ":" too. The lines after the End line set nothing.
TEST(HandlerInvariants, CleaningMovesTheLinesAsOne) {
  int checked = 0;
  ForEachProcedure("CleaningMovesTheLinesAsOne", [&](VbCodeGen&, const VbCodeGen::Proc& p) {
    Outcome why;
    const auto cleaned = RemoveErrorHandlerScheme(p.text, "", &why);
    if (why.reason != Unchanged::kNo || !cleaned) return;  // left as it was
    ++checked;
    const auto uneven = test::UnevenMove(p.text, *cleaned);
    ASSERT_FALSE(uneven) << *uneven << "\n--- gave:\n" << *cleaned;
  });
  EXPECT_GT(checked, kProcedures / 2);
}

TEST(HandlerInvariants, InsertIsIdempotent) {
  Engine e;
  int inserted = 0;
  ForEachProcedure("InsertIsIdempotent", [&](VbCodeGen& g, const VbCodeGen::Proc& p) {
    const PreparedScheme s = PrepareScheme(MakeScheme(g, g.Chance(0.5)), RtfToPlainText);
    Outcome why;
    const std::string once = e.Insert(p.text, s, p.name, &why);
    if (why.reason != Unchanged::kNo) {
      ASSERT_EQ(once, p.text);  // left as it was
      return;
    }
    ++inserted;
    ASSERT_EQ(e.Insert(once, s, p.name), once);
  });
  EXPECT_GT(inserted, kProcedures / 2);  // most procedures take a scheme
}

TEST(HandlerInvariants, RemoveAfterInsertGivesTheCleanedText) {
  Engine e;
  int checked = 0, checkedSTS = 0;
  ForEachProcedure("RemoveAfterInsertGivesTheCleanedText",
                   [&](VbCodeGen& g, const VbCodeGen::Proc& p) {
                     const ErrorHandlerSchemeRecord sr = MakeScheme(g, g.Chance(0.5));
                     const PreparedScheme s = PrepareScheme(sr, RtfToPlainText);
                     const std::string label = e.Label(sr, p.text, p.name);
                     const std::string cleaned = e.Clean(p.text);
                     Outcome why;
                     const std::string once = e.Insert(p.text, s, p.name, &why);
                     if (why.reason != Unchanged::kNo) return;
                     ++checked;
                     ASSERT_EQ(e.Remove(once, label), cleaned);

                     // S, then another scheme T, then S again.
                     const PreparedScheme t = PrepareScheme(MakeScheme(g, true), RtfToPlainText);
                     Outcome whyT, whyS;
                     const std::string withT = e.Insert(once, t, p.name, &whyT);
                     const std::string again = e.Insert(withT, s, p.name, &whyS);
                     if (whyT.reason != Unchanged::kNo || whyS.reason != Unchanged::kNo) return;
                     ++checkedSTS;
                     ASSERT_EQ(again, once);
                     ASSERT_EQ(e.Remove(again, label), cleaned);
                   });
  EXPECT_GT(checked, kProcedures / 2);
  EXPECT_GT(checkedSTS, kProcedures / 4);
}

// What stands after the End line (the last procedure of a module: the end of an #If, a comment,
// a line of NUL bytes that pads the file) changes nothing of the procedure: the insertion and
// the cleaning give its lines as they give them without what follows, and they keep the lines
// after it, each with its text. Without line numbers of its own, which show no insertion, the
// cleaning gives them back as they stand.
TEST(HandlerInvariants, WhatFollowsTheEndLineLeavesTheProcedureAlone) {
  Engine e;
  int checked = 0;
  const auto trailing = [](const std::string& text, const std::string& bare) {
    std::vector<std::string> lines;
    if (text.size() > bare.size())
      for (const std::string& l : test::SplitCrLf(text.substr(bare.size() + 2)))
        if (l.find_first_not_of(" \t") != std::string::npos) lines.push_back(l);
    return lines;
  };
  const auto unindented = [](std::vector<std::string> lines) {
    for (std::string& l : lines)
      l.erase(0, l.find_first_not_of(' '));
    return lines;
  };
  ForEachProcedure(
      "WhatFollowsTheEndLineLeavesTheProcedureAlone", [&](VbCodeGen& g, const VbCodeGen::Proc& p) {
        if (p.bare == p.text) return;
        const std::vector<std::string> after = trailing(p.text, p.bare);
        const PreparedScheme s = PrepareScheme(MakeScheme(g, g.Chance(0.5)), RtfToPlainText);
        Outcome why, whyBare;
        const std::string inserted = e.Insert(p.text, s, p.name, &why);
        const std::string bare = e.Insert(p.bare, s, p.name, &whyBare);
        ASSERT_EQ(why.reason, whyBare.reason) << DescribeOutcome(why);
        const std::string cleaned = e.Clean(p.text);
        const std::string cleanedBare = e.Clean(p.bare);
        ASSERT_EQ(cleaned.substr(0, cleanedBare.size()), cleanedBare);
        const std::vector<std::string> cleanedAfter = trailing(cleaned, cleanedBare);
        if (p.lineNumbers)
          ASSERT_EQ(unindented(cleanedAfter), unindented(after));
        else
          ASSERT_EQ(cleanedAfter, after);
        if (why.reason != Unchanged::kNo) return;
        ++checked;
        ASSERT_EQ(inserted.substr(0, bare.size()), bare) << "without what follows:\n" << bare;
        ASSERT_EQ(unindented(trailing(inserted, bare)), unindented(after));
      });
  EXPECT_GT(checked, kProcedures / 10);
}

TEST(HandlerInvariants, NoRemovalLeavesADanglingJump) {
  Engine e;
  ForEachProcedure("NoRemovalLeavesADanglingJump", [&](VbCodeGen& g, const VbCodeGen::Proc& p) {
    const ErrorHandlerSchemeRecord sr = MakeScheme(g, g.Chance(0.5));
    const std::string inserted = e.Insert(p.text, PrepareScheme(sr, RtfToPlainText), p.name);
    // Whatever happened since: the scheme renamed or deleted (no label), its label's
    // placeholders changed, another scheme's label, the clock moved on.
    const std::string label = e.Label(sr, p.text, p.name);
    for (const std::string& l :
         {label, std::string(), std::string("ErrHandler"), std::string("Err_Other"), label + "X"}) {
      for (const std::string* before : {&p.text, &inserted}) {
        const std::string after = e.Remove(*before, l);
        const auto dangling = test::DanglingJump(*before, after);
        ASSERT_FALSE(dangling) << "jump to " << *dangling << " after removal with label \"" << l
                               << "\" of:\n"
                               << *before << "\n--- gave:\n"
                               << after;
      }
    }
  });
}

// Two copies of a procedure given as one text (an IDE that reads them as one range): the
// insertion leaves them as they are rather than give the blocks to the first copy alone.
TEST(HandlerInvariants, NoInsertionHandlesOneCopyAlone) {
  Engine e;
  int checked = 0;
  VbCodeGen::Proc before;
  ForEachProcedure("NoInsertionHandlesOneCopyAlone", [&](VbCodeGen& g, const VbCodeGen::Proc& p) {
    if (before.name != p.name) {
      before = p;
      return;
    }
    const std::string text = before.text + "\r\n" +
                             g.Pick<std::string>({"#Else", "#ElseIf Win16 Then", "  #Else"}) +
                             "\r\n" + p.text;
    const PreparedScheme s = PrepareScheme(MakeScheme(g, true), RtfToPlainText);
    Outcome why;
    ASSERT_EQ(e.Insert(text, s, p.name, &why), text);
    ASSERT_NE(why.reason, Unchanged::kNo);
    ++checked;
  });
  EXPECT_GT(checked, kProcedures / 20);
}

TEST(HandlerInvariants, NoInsertionBreaksTheCompile) {
  Engine e;
  ForEachProcedure("NoInsertionBreaksTheCompile", [&](VbCodeGen& g, const VbCodeGen::Proc& p) {
    const PreparedScheme s = PrepareScheme(MakeScheme(g, true), RtfToPlainText);
    const std::string once = e.Insert(p.text, s, p.name);
    // Twice, over text that holds numbers already.
    const std::string twice = e.Insert(
        e.Insert(once, PrepareScheme(MakeScheme(g, true), RtfToPlainText), p.name), s, p.name);
    for (const std::string* out : {&once, &twice}) {
      const auto bad = test::BadLineNumber(*out);
      ASSERT_FALSE(bad) << *bad << "\n" << *out;
      ASSERT_LE(test::LongestLine(*out), 1023u) << *out;
      const auto labels = test::LabelsDefined(*out);
      for (const std::string& l : labels)
        ASSERT_EQ(labels.count(l), 1u) << "label " << l << " twice in:\n" << *out;
      for (const char* other : {"Sub", "Function", "Property"}) {
        if (p.memberType == other) return;
        const std::string exit = std::string("Exit ") + other;
        ASSERT_EQ(test::Occurrences(*out, exit), test::Occurrences(p.text, exit))
            << exit << " written into a " << p.memberType << ":\n"
            << *out;
      }
    }
  });
}

}  // namespace
}  // namespace zazav::mInsertErrorHandlerCode
