// The code the add-in object writes at the caret: the statement templates of the template
// submenus and the scheme marker lines of the "Modifiers" popup. Where they go is the
// error-handler subsystem's answer (common/caret_insertions.h); the writing is done here, one
// change to the user's code per step.

#include <string_view>

#include "codetext/format_core.h"
#include "common/caret_insertions.h"
#include "common/markers.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "platform/vb/strings.h"
#include "platform/vbide/vbide.h"
#include "runtime/proc_guard.h"
#include "shell/connect.h"

namespace zazav {

namespace {

// One template of the submenus: its lines and where its placeholder stands (the line, the
// 1-based position in that line's text, its length).
struct StatementTemplate {
  const char* sink;
  std::vector<std::string_view> lines;
  int32_t startLine;
  int32_t startColumn;
  int32_t endColumn;
};

const std::vector<StatementTemplate>& Templates() {
  static const std::vector<StatementTemplate> templates = {
      {"MenuComBarIf", {"If Condition Then"}, 0, 4, 9},
      {"MenuComBarIfElse", {"If Condition Then", "", "Else", "", "End If"}, 0, 4, 9},
      {"MenuComBarIfElseIf",
       {"If Condition Then", "", "ElseIf Condition Then", "", "End If"},
       0,
       4,
       9},
      {"MenuComBarIfElseIfElse",
       {"If Condition Then", "", "ElseIf Condition Then", "", "Else", "", "End If"},
       0,
       4,
       9},
      {"MenuComBarSelect",
       {"Select Case testexpression", "", "Case ?", "", "Case Else", "", "End Select"},
       0,
       13,
       14},
      {"MenuComBarWith", {"With object", "", "End With"}, 0, 6, 6},
      {"MenuComBarFor", {"For counter = start To end", "", "Next"}, 0, 5, 15},
      {"MenuComBarForEach", {"For Each element In", "", "Next"}, 0, 10, 7},
      {"MenuComBarDoLoopUntil", {"Do", "", "", "Loop Until Condition"}, 3, 12, 9},
      {"MenuComBarDoLoopWhile", {"Do", "", "", "Loop While Condition"}, 3, 12, 9},
      {"MenuComBarDoWhileLoop", {"Do While Condition", "", "", "Loop"}, 0, 10, 9},
      {"MenuComBarDoUntilLoop", {"Do Until Condition", "", "", "Loop"}, 0, 10, 9},
      {"MenuComBarDoLoop", {"Do", "", "", "Loop"}, 1, 1, 1},
      {"MenuComBarOnErrLabel", {"On Error Goto Label"}, 0, 15, 5},
      {"MenuComBarOnErr0", {"On Error GoTo 0"}, 0, 15, 1},
      {"MenuComBarOnErrResumeNext", {"On Error Resume Next"}, 0, 1, 0},
  };
  return templates;
}

}  // namespace

void Connect::TemplateClick(const std::string& sink) {
  for (const StatementTemplate& t : Templates()) {
    if (sink != t.sink) continue;
    vb::Array lines(0, static_cast<int32_t>(t.lines.size()) - 1);
    for (size_t i = 0; i < t.lines.size(); ++i)
      lines(static_cast<int32_t>(i)) = std::string(t.lines[i]);
    InsertTextInComponent(vb::Variant(std::move(lines)), t.startColumn, t.startLine, t.endColumn);
    return;
  }
}

std::string Connect::ReturnInsertStr(const vb::Variant& pArray, int32_t column) {
  const std::string indent(static_cast<size_t>(column > 0 ? column : 0), ' ');
  std::string text;
  if (pArray.IsArray()) {
    const vb::Array& lines = pArray.GetArray();
    for (int32_t i = lines.LBound(); i <= lines.UBound(); ++i)
      text += indent + vb::CStr(lines(i)) + "\r\n";
  } else {
    text = indent + vb::CStr(pArray) + "\r\n";
  }
  return text;
}

void Connect::InsertTextInComponent(vb::Variant pArray, int32_t pAddStartColumn,
                                    int32_t pAddStartLine, int32_t pAddEndColumn) {
  ProcGuard proc("Connect", "InsertTextInComponent");
  std::shared_ptr<vbide::CodePane> pane;
  std::shared_ptr<vbide::CodeModule> module;
  int32_t line = 0, column = 0, at = 0;
  std::string text;
  bool go = proc.Step(10, [&] {
    pane = VBInstance && VBInstance->ActiveVBProject() ? VBInstance->ActiveCodePane() : nullptr;
  });
  // A selection counts as a caret at its start.
  if (go && pane)
    go = proc.Step(20, [&] {
      int32_t endLine = 0, endColumn = 0;
      pane->GetSelection(line, column, endLine, endColumn);
      module = pane->CodeModule();
    });
  if (go && module)
    go =
        proc.Step(30, [&] { at = CaretInsertions().TemplateLine(module, line, currentProcKind_); });
  if (go && at > 0) go = proc.Step(40, [&] { text = ReturnInsertStr(pArray, column); });
  // VB refuses a line longer than 1023 characters: a block indented that far goes nowhere, and
  // the person is told where it would have gone.
  if (go && at > 0 && fmt::HoldsLineTooLong(text)) {
    go = proc.Step(45, [&] {
      vb::person().MsgBox(module->Name() + ", line " + std::to_string(at) +
                              ": the template would give a line longer than 1023 characters. "
                              "Nothing was inserted.",
                          vb::vbExclamation, vb::App::Title());
    });
    at = 0;
  }
  if (go && at > 0) go = proc.Step(50, [&] { module->InsertLines(at, text); });
  if (go && at > 0)
    go = proc.Step(60, [&] {
      const int32_t selLine = at + pAddStartLine;
      const int32_t selColumn = column + pAddStartColumn;
      pane->SetSelection(selLine, selColumn, selLine, selColumn + pAddEndColumn);
    });
  if (go) proc.Step(70, [&] { RefreshTreeExplorer(false); });
}

void Connect::InsertErrStrInComponent(std::string& sName) {
  ProcGuard proc("Connect", "InsertErrStrInComponent");
  bool project = false;
  std::shared_ptr<vbide::CodePane> pane;
  std::shared_ptr<vbide::CodeModule> module;
  int32_t startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
  MarkerPlace place;
  bool go = proc.Step(10, [&] {
    project = VBInstance && VBInstance->ActiveVBProject();
    if (project) pane = VBInstance->ActiveCodePane();
  });
  if (!go || !project) return;
  if (pane)
    go = proc.Step(20, [&] {
      pane->GetSelection(startLine, startColumn, endLine, endColumn);
      module = pane->CodeModule();
    });
  if (go && module)
    go = proc.Step(30, [&] {
      place = CaretInsertions().MarkerLine(module, startLine, sName, currentProcKind_);
    });
  if (go && place.line > 0)
    go = proc.Step(40, [&] {
      const std::string marker = std::string(mFunctions::kMarkerPrefix) + sName;
      if (place.replace) {
        module->ReplaceLine(place.line, marker);
      } else {
        module->InsertLines(place.line, marker);
      }
    });
  // An inserted line moves the selection down one line, wherever it went in.
  if (go && place.line > 0)
    go = proc.Step(50, [&] {
      const int32_t shift = place.replace ? 0 : 1;
      pane->SetSelection(startLine + shift, startColumn, endLine + shift, endColumn);
    });
  if (go) proc.Step(60, [&] { RefreshTreeExplorer(true); });
}

}  // namespace zazav
