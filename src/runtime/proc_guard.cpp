#include "runtime/proc_guard.h"

#include "platform/vb/person.h"

namespace zazav {

namespace {
std::string MakeLocation(std::string_view word, std::string_view object,
                         std::string_view procedure) {
  std::string s;
  s.reserve(word.size() + object.size() + procedure.size() + 2);
  s += word;
  s += '.';
  s += object;
  s += '.';
  s += procedure;
  return s;
}
}  // namespace

ProcGuard::ProcGuard(std::string_view object, std::string_view procedure)
    : uncaught_(std::uncaught_exceptions()) {
  if (!gErrorHandler) throw vb::VbError(vb::err::kObjectNotSet);
  // The trap is armed before the push, so a failing push is reported like any other step.
  Step(0, [&] { gErrorHandler->CallStackPush(MakeLocation("ZazavUV6", object, procedure), ""); });
}

ProcGuard::~ProcGuard() {
  // An abort has already cleared the stack, and an error leaving the procedure skips the pop,
  // as a VB procedure does when its error escapes.
  if (ended_ || std::uncaught_exceptions() > uncaught_ || !gErrorHandler) return;
  // The pop is a step like the push: a failure (an exit trace that cannot be written) is
  // reported. The entry is gone before the trace fails, so a retry must not pop the caller's.
  const size_t depth = gErrorHandler->CallStackCount();
  try {
    Step(0, [&] {
      if (gErrorHandler->CallStackCount() == depth) gErrorHandler->CallStackPop();
    });
  } catch (...) {
    // Only the report itself failed; a destructor cannot pass that on.
  }
}

int32_t ProcGuard::Handle(int32_t line, const std::exception& e) {
  int32_t answer;
  try {
    if (!gErrorHandler) throw vb::VbError(vb::err::kObjectNotSet);
    answer = gErrorHandler->HandleError("", vb::ToVbError(e), line);
  } catch (...) {
    ended_ = true;
    throw;
  }
  if (answer == CErrorHandler::kAbort) {
    ended_ = true;
    gErrorHandler->CallStackClear();
  } else if (answer != CErrorHandler::kRetry && answer != CErrorHandler::kIgnore) {
    ended_ = true;
  }
  return answer;
}

const char* WordText(SubsystemWord word) {
  switch (word) {
    case SubsystemWord::ViduzAZI:
      return "ViduzAZI";
    case SubsystemWord::QuarnCode:
      return "QuarnCode";
  }
  return "ZazavUV6";
}

MsgBoxGuard::MsgBoxGuard(SubsystemWord word, std::string_view object, std::string_view procedure)
    : location_(MakeLocation(WordText(word), object, procedure)) {}

void MsgBoxGuard::Report(int32_t line, const std::exception& e) const {
  const vb::VbError err = vb::ToVbError(e);
  vb::person().MsgBox(
      err.Description() + "\r\nin " + location_ + " at line " + std::to_string(line), vb::vbOKOnly,
      "ZazavUV6");
}

}  // namespace zazav
