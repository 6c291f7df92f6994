#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/vb/error.h"
#include "runtime/error_handler.h"

namespace zazav {

// The add-in's error idiom, in one place. Four helpers, and nobody writes a try block of
// their own for what they do:
//
//   ProcGuard     the call-stack convention: push, report each failing step, pop;
//   MsgBoxGuard   the message-box convention: show the failure with OK, go on;
//   ResumeNext    "On Error Resume Next" around one statement;
//   LeaveQuietly  "On Error GoTo ExitProc": a failure ends the work unreported;
//   OnErrorGoTo   "On Error GoTo Handler": a failure ends the work and goes to a handler;
//   ClassMember   the trap of a class's member: the class's own errors pass, anything else
//                 becomes its catch-all "<class> component failure".
//
// All of them catch the same set of failures: every std::exception (a VbError, a
// std::bad_alloc, a library's own). They read what failed through vb::ToVbError.
//
// The call-stack convention. Every add-in procedure is written like this:
//
//   long mFunctions::CountThings(vbide::CodeModule& cm) {
//     ProcGuard proc("mFunctions", "CountThings");  // pushes "ZazavUV6.mFunctions.CountThings"
//     long result = 0;
//     if (!proc.Step(10, [&] { result = cm.CountOfLines(); })) return result;
//     if (!proc.Step(20, [&] { result += Helper(); })) return result;
//     return result;                                  // the guard pops on the way out
//   }
//
// A step that fails is reported through gErrorHandler->HandleError, named by its line:
//   answer 0 (abort): the call stack is cleared and Step answers false; the procedure returns
//                     normally, with whatever its result holds;
//   answer 1 (retry): the step runs again (and may fail and be reported again);
//   answer 2 (ignore): Step answers true and the procedure goes on with its next step.
// A failure inside HandleError itself leaves the procedure at once and reaches the caller,
// whose own step then reports it. Without gErrorHandler the guard raises error 91.
//
// The Retry rule: a Retry reruns the WHOLE step, from its first statement. So a step holds at
// most one change to the user's code or data (one InsertLines, one DeleteLines, one SetName,
// one database write), and any reading it needs. Two changes in one step would be made twice
// when the second fails and the user answers Retry:
//
//   proc.Step(80, [&] { module->InsertLines(1, " "); });  // right: one change per step
//   proc.Step(85, [&] { module->DeleteLines(1, 1); });
//
// A guarded procedure does all its work in steps. Where the procedure itself drops failures
// (no report), its work runs under LeaveQuietly or ResumeNext instead, still inside the guard:
//
//   std::string mGlobals::SelectedName(const std::shared_ptr<vbide::VBE>& vbe) {
//     ProcGuard proc("mGlobals", "SelectedName");
//     return LeaveQuietly(std::string(), [&] { return vbide::Need(vbe).Name(); });
//   }
class ProcGuard {
 public:
  ProcGuard(std::string_view object, std::string_view procedure);
  ~ProcGuard();
  ProcGuard(const ProcGuard&) = delete;
  ProcGuard& operator=(const ProcGuard&) = delete;

  template <class F>
  bool Step(int32_t line, F&& step) {
    if (ended_) return false;
    for (;;) {
      try {
        step();
        return true;
      } catch (const std::exception& e) {
        switch (Handle(line, e)) {
          case CErrorHandler::kRetry:
            continue;
          case CErrorHandler::kIgnore:
            return true;
          default:
            return false;
        }
      }
    }
  }

  // True once an abort (or an unknown answer) has ended the procedure.
  bool Ended() const { return ended_; }

 private:
  int32_t Handle(int32_t line, const std::exception& e);

  int uncaught_;
  bool ended_ = false;
};

// The word that starts a message-box location, instead of "ZazavUV6": the one that the
// procedure's subsystem uses.
enum class SubsystemWord {
  ViduzAZI,   // window hooks, the explorer's tree procedures, file-system helpers, toolbar builder
  QuarnCode,  // the add-in object's IDE event sinks (project, component and snippet tree events)
};

// "ViduzAZI" or "QuarnCode".
const char* WordText(SubsystemWord word);

// The message-box convention, for window hooks, IDE event sinks, the tree builders, the
// file-system helpers and the toolbar builder. It does not touch the call stack:
//
//   void Hooks::OnKeyUp() {
//     MsgBoxGuard guard(SubsystemWord::ViduzAZI, "mHooks", "OnKeyUp");
//     guard.Step(10, [&] { ... });   // a failure shows "<text>\r\nin ViduzAZI.mHooks.OnKeyUp at
//     guard.Step(20, [&] { ... });   // line 10" with an OK button, then the next step runs
//   }
class MsgBoxGuard {
 public:
  MsgBoxGuard(SubsystemWord word, std::string_view object, std::string_view procedure);

  template <class F>
  void Step(int32_t line, F&& step) {
    try {
      step();
    } catch (const std::exception& e) {
      Report(line, e);
    }
  }

  // A step of a procedure that clears some errors itself: a failure whose number is one of
  // `leave` ends the procedure unreported (answers false); any other failure is shown as Step
  // shows it and the procedure goes on (answers true).
  //
  //   if (!guard.StepOrLeave(10, {vb::err::kSubscriptOutOfRange}, [&] { ... })) return;
  template <class F>
  bool StepOrLeave(int32_t line, std::initializer_list<int32_t> leave, F&& step) {
    try {
      step();
    } catch (const std::exception& e) {
      const int32_t number = vb::ToVbError(e).Number();
      for (int32_t n : leave)
        if (n == number) return false;
      Report(line, e);
    }
    return true;
  }

  const std::string& Location() const { return location_; }

 private:
  void Report(int32_t line, const std::exception& e) const;

  std::string location_;
};

// "On Error Resume Next" around one statement: a failure is dropped and the caller goes on
// with its next statement. Answers whether the statement ran to its end.
//
//   ResumeNext([&] { form.Hide(); });
//   ResumeNext([&] { form.Unload(); });   // runs whether Hide failed or not
template <class F>
bool ResumeNext(F&& statement) {
  try {
    statement();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// "On Error GoTo ExitProc": the body runs, and a failure anywhere in it ends the body at once,
// unreported. Answers whether the body ran to its end:
//
//   std::string text;
//   LeaveQuietly([&] { text = ReadWholeFile(path); });   // a failure leaves text as it stood
//   return text;
template <class F>
bool LeaveQuietly(F&& body) {
  return ResumeNext(std::forward<F>(body));
}

// The same for a body that answers a value: its answer, or `fallback` when it failed.
//
//   return LeaveQuietly(false, [&] { return project.Item(name) != nullptr; });
template <class R, class F>
R LeaveQuietly(R fallback, F&& body) {
  try {
    return body();
  } catch (const std::exception&) {
    return fallback;
  }
}

// "On Error GoTo Handler": the body runs, and a failure anywhere in it ends the body at once and
// goes to `handler` as a vb::VbError. Answers whether the body ran to its end:
//
//   OnErrorGoTo([&] { StartUp(app); }, [&](const vb::VbError& e) {
//     vb::person().MsgBox(e.Description(), vb::vbOKOnly, vb::App::Title());
//   });
template <class F, class H>
bool OnErrorGoTo(F&& body, H&& handler) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    handler(vb::ToVbError(e));
    return false;
  }
}

// The trap of a member of a class that raises its own errors. An error of the class's own range
// (firstOwn to catchAll, raised by the class itself) passes as it is; any other failure becomes
// the catch-all: catchAll, "<class> component failure". Given a `failureText`, every failure,
// the class's own too, becomes the catch-all with that text.
//
//   void CFile::Delete() {
//     ClassMember("CFile", kErrNotInitialized, kErrComponentFailure, [&] { ... });
//   }
template <class F>
auto ClassMember(const char* className, uint32_t firstOwn, uint32_t catchAll, F&& body,
                 const char* failureText = nullptr) -> decltype(body()) {
  try {
    return body();
  } catch (const vb::VbError& e) {
    const auto n = static_cast<uint32_t>(e.Number());
    if (!failureText && n >= firstOwn && n <= catchAll &&
        e.Source() == std::string("ZazavUV6.") + className)
      throw;
  } catch (const std::exception&) {
  }
  vb::RaiseClassError(
      catchAll, className,
      failureText ? std::string(failureText) : std::string(className) + " component failure");
}

}  // namespace zazav
