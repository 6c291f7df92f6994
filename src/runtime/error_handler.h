#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/error.h"

namespace zazav {

// The error dialog as the error service sees it: shows the report modally and answers the
// dialog's Tag text ("ABORT", "RETRY", "IGNORE"; "" when it was closed through its close box).
class IErrorDialog {
 public:
  virtual ~IErrorDialog() = default;
  virtual std::string Show(const std::string& report, const std::string& supportMail) = 0;
};

// The system's application event log (syslog here).
class IEventLog {
 public:
  virtual ~IEventLog() = default;
  virtual void WriteError(const std::string& report) = 0;
};

// The add-in's one error service: the call stack of procedure locations, tracing, the error
// report and its delivery (error log, event log, message box, error dialog), and the answer
// 0 abort, 1 retry, 2 ignore. Procedures use it through ProcGuard (runtime/proc_guard.h).
class CErrorHandler {
 public:
  enum Answer : int32_t { kAbort = 0, kRetry = 1, kIgnore = 2 };

  CErrorHandler();

  std::string SupportMail;  // mail address for the dialog's "Send to Support"

  void Init(int32_t errorHandlerActions, const std::string& errorLogFile, bool callStackEnabled,
            bool tracingEnabled, int32_t tracingFlags, const std::string& tracingLogFile);

  bool CallStackEnabled() const { return callStackEnabled_; }
  void CallStackEnabled(bool v) { callStackEnabled_ = v; }
  const std::string& ErrorDescription() const { return errorDescription_; }
  void ErrorDescription(const std::string& v) { errorDescription_ = v; }
  int32_t ErrorHandlerActions() const { return errorHandlerActions_; }
  void ErrorHandlerActions(int32_t v);
  int32_t ErrorLine() const { return errorLine_; }
  void ErrorLine(int32_t v) { errorLine_ = v; }
  const std::string& ErrorLogFile() const { return errorLogFile_; }
  void ErrorLogFile(const std::string& v);
  int32_t ErrorNumber() const { return errorNumber_; }
  void ErrorNumber(int32_t v) { errorNumber_ = v; }
  const std::string& Tag() const { return tag_; }
  void Tag(const std::string& v) { tag_ = v; }
  bool TracingEnabled() const { return tracingEnabled_; }
  void TracingEnabled(bool v) { tracingEnabled_ = v; }
  int32_t TracingFlags() const { return tracingFlags_; }
  void TracingFlags(int32_t v);
  const std::string& TracingLogFile() const { return tracingLogFile_; }
  void TracingLogFile(const std::string& v);

  void CallStackClear();
  void CallStackPop();
  void CallStackPush(const std::string& procedure, const std::string& data);
  void Clear(bool clearLogFile, bool clearTracingLogFile);

  // Reports the failure `error` of the statement at `line` and answers 0, 1 or 2. An empty
  // `procedure` names the top of the call stack (or "Unknown").
  int32_t HandleError(const std::string& procedure, const vb::VbError& error, int32_t line);

  // The report HandleError builds, for the given failure, from the current stack and clock.
  std::string BuildReport(const std::string& procedure, int32_t number,
                          const std::string& description, int32_t line) const;

  size_t CallStackCount() const { return stackNames_.size(); }
  const std::string& CallStackTop() const;

  // Platform pieces, replaceable by tests.
  void SetErrorDialog(std::shared_ptr<IErrorDialog> dialog) { dialog_ = std::move(dialog); }
  void SetEventLog(std::shared_ptr<IEventLog> log) { eventLog_ = std::move(log); }
  void SetIsNT(bool isNT) { isNT_ = isNT; }

 private:
  std::string CallStackText(int indent, bool withData) const;
  int32_t AskInMessageBox(const std::string& report);
  int32_t ShowErrorDialog(const std::string& report);
  void AppendRecord(const std::string& file, const std::string& record) const;
  void Trace(const char* what, const std::string& location) const;

  bool callStackEnabled_ = false;
  bool tracingEnabled_ = false;
  int32_t errorHandlerActions_ = 1;
  int32_t tracingFlags_ = 0;
  int32_t errorNumber_ = 0;
  int32_t errorLine_ = 0;
  std::string errorDescription_;
  std::string errorLogFile_ = "Error Log.txt";
  std::string tracingLogFile_ = "Tracing Log.txt";
  std::string tag_;
  std::vector<std::string> stackNames_;
  std::vector<std::string> stackData_;
  bool isNT_ = true;
  bool dialogShowing_ = false;
  std::shared_ptr<IErrorDialog> dialog_;
  std::shared_ptr<IEventLog> eventLog_;
};

// Created first at connection and released last at disconnection.
inline std::shared_ptr<CErrorHandler> gErrorHandler;

}  // namespace zazav
