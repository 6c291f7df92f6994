// The error-handler engine's text core over any procedure text, under two schemes S and T that the
// input's first four bytes put together (numbering, base and step, label, header and footer):
//  - cleaning is stable, and moves the lines as one: every line but the declaration, the End
//    statements and line numbers by the common indent when it begins with it, which every line
//    but those and labels sets (comments and statements whose first word ends with ":" too); the
//    lines after the End line set nothing, and lose no more than an insertion's padding; a line
//    of NUL bytes there, the file's padding, keeps its bytes (a line number before them turns
//    into blanks);
//  - an insertion repeated gives the same text, and its removal gives the cleaned text (or, where
//    the cleaning keeps the text for a reason, keeps the inserted text for one too);
//  - S, then a well-formed T, then S again gives what S gave;
//  - no removal, with any label, leaves a jump to a label that only the removed code defined;
//  - no insertion writes a line longer than the 1023 characters VB holds;
//  - no insertion numbers the first Case of a Select, wherever the Select Case stands on its line
//    (after a statement and a colon, a label, or a line number), or however the Case is written
//    ("Case(1)"), when the text had no number VB refuses. (A statement between a Select Case and
//    its first Case does not compile, numbered or not.)
// What else VB refuses to compile (a number on a line it cannot take, a label twice) is no
// question for text that may not compile to begin with; the property tests hold those over
// generated code.
// ZAZAV_FUZZ_SHOW=1 prints the texts, for reading a reproducer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "codetext/handler_text.h"
#include "fuzz_check.h"
#include "vb_checks.h"

namespace {

using namespace zazav::mInsertErrorHandlerCode;

// A well-formed scheme that points "On Error GoTo 0" at its label defines that label in its
// footer.
ErrorHandlerSchemeRecord SchemeOf(uint8_t a, uint8_t b, bool wellFormed) {
  static const int32_t kBases[] = {0, 5, 10, 90, -5, 10, 1, 32767};
  static const int32_t kSteps[] = {10, 0, -5, 1};
  static const char* const kLabels[] = {"ErrHandler", "", "Err_{MemberName}",
                                        "E{MemberType}_{ComponentName}"};
  ErrorHandlerSchemeRecord r;
  r.NameError = "Fuzz";
  r.InsertLine = a & 1;
  r.ChangeError = a & 2;
  r.BaseNumber = kBases[(a >> 2) & 7];
  r.Step = kSteps[(a >> 5) & 3];
  r.LabelNameError = kLabels[b & 3];
  const std::string label = r.LabelNameError.empty() ? "ErrHandler" : r.LabelNameError;
  const std::string headers[] = {"", "On Error GoTo " + label,
                                 "' {MemberName}, {Date} {Time}\r\n    On Error GoTo " + label,
                                 "On Error GoTo 0\r\nRetry:"};
  const std::string footers[] = {"", "Exit {MemberType}",
                                 "ExitProc:\r\n    Exit {MemberType}\r\n\r\n" + label +
                                     ":\r\n    MsgBox Err.Description\r\n    Resume ExitProc",
                                 "100 Exit {MemberType}\r\n" + label + ":\r\n    Resume 100"};
  r.Header = headers[(b >> 2) & 3];
  std::string footer = footers[(b >> 4) & 3];
  if (wellFormed && r.ChangeError && !r.LabelNameError.empty() &&
      footer.find(label + ":") == std::string::npos)
    footer = "Exit {MemberType}\r\n" + label + ":\r\n    Resume Next";
  r.Footer = footer + ((b & 0x40) ? "\r\n" : "");
  return r;
}

zazav::mFunctions::PlaceholderValues Values(const std::string& text) {
  zazav::mFunctions::PlaceholderValues v{"Project1", "Module1", "Member",   "",        "",
                                         "PC1",      "ann",     "1/2/2024", "10:20:30"};
  v.memberType = GetMemberType(text);
  return v;
}

std::string Insert(const std::string& text, const PreparedScheme& s, bool* inserted = nullptr) {
  Rewrite r = WorkTextComponentMember(text, &s, Values(text));
  if (inserted) *inserted = r.outcome.reason == Unchanged::kNo;
  return r.text.value_or(text);
}

std::string Remove(const std::string& text, const std::string& label) {
  return RemoveErrorHandlerScheme(text, label).value_or(text);
}

void Show(const char* what, const std::string& text) {
  std::string shown;
  for (char c : text)
    shown += c == '\r'   ? std::string("\\r")
             : c == '\n' ? std::string("\\n\n")
             : c == '\0' ? std::string("\\0")
                         : std::string(1, c);
  std::fprintf(stderr, "--- %s:\n%s\n", what, shown.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const auto plain = [](const std::string& t) { return t; };
  const ErrorHandlerSchemeRecord record = SchemeOf(data[0], data[1], data[1] & 0x80);
  const PreparedScheme scheme = PrepareScheme(record, plain);
  const PreparedScheme other = PrepareScheme(SchemeOf(data[2], data[3], true), plain);
  const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
  Outcome cleanedWhy;
  const std::optional<std::string> cleanedOnce = RemoveErrorHandlerScheme(text, "", &cleanedWhy);
  const std::string cleaned = cleanedOnce.value_or(text);
  bool inserted = false;
  const std::string once = Insert(text, scheme, &inserted);
  const std::string label = SchemeLabel(record, Values(text));
  if (std::getenv("ZAZAV_FUZZ_SHOW")) {
    Show("text", text);
    Show("cleaned", cleaned);
    Show("inserted", once);
    Show("inserted again", Insert(once, scheme));
    Show(("removed with " + label).c_str(), Remove(once, label));
  }

  FUZZ_CHECK(Remove(cleaned, "") == cleaned);
  if (cleanedOnce && cleanedWhy.reason == Unchanged::kNo)
    FUZZ_CHECK(!zazav::test::UnevenMove(text, *cleanedOnce));
  if (inserted && !zazav::test::BadLineNumber(text))
    for (const std::string& bad : zazav::test::BadLineNumbers(once))
      FUZZ_CHECK(bad.rfind("the first Case", 0) != 0);
  if (inserted) {
    FUZZ_CHECK(zazav::test::LongestLine(once) <= 1023);
    FUZZ_CHECK(Insert(once, scheme) == once);
    if (cleanedWhy.reason == Unchanged::kNo) {
      FUZZ_CHECK(Remove(once, label) == cleaned);
    } else {
      // The cleaning kept the text for a reason (a jump to a label of the old blocks, which the
      // new blocks define again): the removal keeps the inserted text for one too.
      Outcome removedWhy;
      FUZZ_CHECK(RemoveErrorHandlerScheme(once, label, &removedWhy) == once);
      FUZZ_CHECK(removedWhy.reason != Unchanged::kNo);
    }
    bool both = false;
    const std::string withOther = Insert(once, other, &both);
    if (both) {
      const std::string again = Insert(withOther, scheme, &both);
      if (both) FUZZ_CHECK(again == once);
    }
  }
  for (const std::string& l : {label, std::string(), std::string("ErrHandler")})
    for (const std::string* before : {&text, &once})
      FUZZ_CHECK(!zazav::test::DanglingJump(*before, Remove(*before, l)));
  return 0;
}
