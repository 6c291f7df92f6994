/*
 * Decides where the caret commands put text in a code module: the line a statement template goes
 * in at, and the line a scheme marker takes. TemplateLineInProcedure, StartsWithMarker and
 * MarkerNameWritable work on text alone. TemplateLine and MarkerLine read the module, find the
 * copy of the procedure that holds the caret and apply those rules to it. TemplateLine sets
 * procKind as soon as it finds a procedure, even when it then answers 0.
 */
#include "errhandler/caret_lines.h"

#include "codetext/code_scan.h"
#include "common/markers.h"
#include "common/procedures.h"
#include "platform/vb/text_search.h"
#include "platform/vbide/code_text.h"
#include "platform/vbide/vbide.h"

namespace zazav::caretlines {

int32_t TemplateLineInProcedure(std::string_view procText, int32_t bodyLine, int32_t continuation,
                                int32_t caretLine) {
  // A caret on or above the header has no place inside the body.
  if (bodyLine < 1 || caretLine <= bodyLine) return 0;
  // The procedure's End line: the last line of the range that ends a procedure (a one-line
  // procedure ends on its header); the range's last line when the End is missing.
  int32_t index = 0;
  int32_t endIndex = -1;
  size_t start = 0;
  for (;;) {
    const size_t br = procText.find("\r\n", start);
    const std::string_view line =
        procText.substr(start, br == std::string_view::npos ? std::string_view::npos : br - start);
    const vbide::scan::LineClass c = vbide::scan::Classify(line);
    // When several lines end a procedure, the last of them is taken.
    if (c.kind == vbide::scan::kEnd || (c.flags & vbide::scan::kHasEnd) != 0) endIndex = index;
    if (br == std::string_view::npos) break;
    start = br + 2;
    ++index;
  }
  // Example: bodyLine 10 and five lines with End on the fifth give endLine 14. Without an End,
  // index holds the last line's offset, so endLine is still the range's last line.
  const int32_t endLine = bodyLine + (endIndex >= 0 ? endIndex : index);
  // With bodyLine 10 and continuation 1, a caret on 11 moves to 12, a caret on 13 stays on 13, and
  // a caret on 15 answers 0.
  const int32_t at = caretLine <= bodyLine + continuation ? bodyLine + continuation + 1 : caretLine;
  return at <= endLine ? at : 0;
}

bool StartsWithMarker(std::string_view line) {
  constexpr std::string_view prefix = mFunctions::kMarkerPrefix;
  // substr clips to the line's length, so a line shorter than the prefix never matches.
  return vb::SameTextAscii(line.substr(0, prefix.size()), prefix);
}

bool MarkerNameWritable(std::string_view name) {
  if (name.empty()) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass, so characters of the code page are allowed.
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

int32_t TemplateLine(const std::shared_ptr<vbide::CodeModule>& module, int32_t caretLine,
                     int32_t& procKind) {
  vbide::CodeModule& cm = vbide::Need(module);
  const int32_t declarations = cm.CountOfDeclarationLines();
  // A caret past the module's last line inserts nothing.
  if (caretLine > cm.CountOfLines()) return 0;
  const std::string name = cm.ProcOfLine(caretLine);
  if (name.empty()) return 0;
  procKind = mFunctions::ReturnTypeProcedure(module, name, caretLine, false);
  // The copy the caret is in, of a procedure written in more than one #If branch.
  const mFunctions::ProcedurePlace at = mFunctions::ProcedureAtLine(cm, name, procKind, caretLine);
  const int32_t body = at.body;
  if (caretLine <= declarations || caretLine <= body || body <= 0) return 0;
  // The text runs from the header to the end of the procedure's range, so its first line is the
  // body line that TemplateLineInProcedure counts from.
  const std::string text = cm.Lines(body, at.start + at.count - body);
  return TemplateLineInProcedure(text, body, mFunctions::DopLine(text), caretLine);
}

MarkerPlace MarkerLine(const std::shared_ptr<vbide::CodeModule>& module, int32_t caretLine,
                       const std::string& name, int32_t& procKind) {
  if (!MarkerNameWritable(name)) return {};
  vbide::CodeModule& cm = vbide::Need(module);
  const int32_t declarations = cm.CountOfDeclarationLines();
  const int32_t lines = cm.CountOfLines();
  if (caretLine > declarations && lines != declarations && caretLine <= lines) {
    const std::string proc = cm.ProcOfLine(caretLine);
    if (!proc.empty()) {
      procKind = mFunctions::ReturnTypeProcedure(module, proc, caretLine, false);
      const int32_t body =
          std::max(1, mFunctions::ProcedureAtLine(cm, proc, procKind, caretLine).body);
      // A marker directly above the header is reused; otherwise the marker takes the header's own
      // line.
      if (body > 1 && StartsWithMarker(cm.Lines(body - 1, 1))) return {body - 1, true};
      return {body, false};
    }
  }
  // The module's marker lives on line 1, where its readers look.
  if (lines >= 1 && StartsWithMarker(cm.Lines(1, 1))) return {1, true};
  return {1, false};
}

}  // namespace zazav::caretlines
