#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "runtime/error_handler.h"

namespace zazav {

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
  const std::string& Location() const { return location_; }

 private:
  int32_t Handle(int32_t line, const std::exception& e);

  std::string location_;
  int uncaught_;
  bool ended_ = false;
};

// The message-box convention, for window hooks, IDE event sinks, the tree builders, the
// file-system helpers and the toolbar builder. It does not touch the call stack:
//
//   void Hooks::OnKeyUp() {
//     MsgBoxGuard guard("ViduzAZI", "mHooks", "OnKeyUp");
//     guard.Step(10, [&] { ... });   // a failure shows "<text>\r\nin ViduzAZI.mHooks.OnKeyUp at
//     guard.Step(20, [&] { ... });   // line 10" with an OK button, then the next step runs
//   }
class MsgBoxGuard {
 public:
  // `word` is the subsystem's word: "ViduzAZI" or "QuarnCode".
  MsgBoxGuard(std::string_view word, std::string_view object, std::string_view procedure);

  template <class F>
  void Step(int32_t line, F&& step) {
    try {
      step();
    } catch (const std::exception& e) {
      Report(line, e);
    }
  }

  const std::string& Location() const { return location_; }

 private:
  void Report(int32_t line, const std::exception& e) const;

  std::string location_;
};

}  // namespace zazav
