/*
 * Implements the error-reporting service. The setters check and store the actions, the log files
 * and the tracing flags. A call stack of procedure names, kept with their data in two parallel
 * vectors, grows on each push and shrinks on each pop; when tracing is on with flag bit 2, each
 * push and pop also appends an Entered or Exited line. HandleError builds a report from a caught
 * VbError and the stack, then writes it to the error log, the system log, a message box or the
 * dialog, according to the bits of ErrorHandlerActions. Failures while reporting become the
 * class's component failure.
 */
#include "runtime/error_handler.h"

#include <syslog.h>

#include <cstdio>
#include <limits>

#include "platform/vb/datetime.h"
#include "platform/vb/path.h"
#include "platform/vb/person.h"
#include "runtime/proc_guard.h"

namespace zazav {

namespace {

// The class's own codes run from 0x800443F9 to 0x800443FC; HandleError passes this range to
// ClassMember.
constexpr uint32_t kInvalidFileName = 0x800443F9;
constexpr uint32_t kInvalidActions = 0x800443FA;
constexpr uint32_t kInvalidTracingFlags = 0x800443FB;
constexpr uint32_t kComponentFailure = 0x800443FC;
constexpr const char* kClass = "CErrorHandler";
constexpr const char* kCrLf = "\r\n";
constexpr const char* kAppTitle = "ZazavUV6";

[[noreturn]] void Fail() {
  vb::RaiseClassError(kComponentFailure, kClass, "CErrorHandler component failure");
}

// The stack is counted in a 16-bit integer by the service's own loops.
void CheckCount(size_t count) {
  // The largest count allowed is 32767; a stack of 32768 entries raises the component failure.
  if (count > static_cast<size_t>(std::numeric_limits<int16_t>::max())) Fail();
}

// The stamp is the short date, then " - ", then the long time.
std::string Stamp() {
  const vb::Date now = vb::Now();
  return vb::FormatShortDate(now) + " - " + vb::FormatLongTime(now);
}

class SyslogEventLog : public IEventLog {
 public:
  void WriteError(const std::string& report) override {
    // The log is opened and closed for each report, tagged with the process id.
    openlog("ZazavUV6", LOG_PID, LOG_USER);
    syslog(LOG_ERR, "%s", report.c_str());
    closelog();
  }
};

}  // namespace

CErrorHandler::CErrorHandler() : eventLog_(std::make_shared<SyslogEventLog>()) {}

void CErrorHandler::Init(int32_t errorHandlerActions, const std::string& errorLogFile,
                         bool callStackEnabled, bool tracingEnabled, int32_t tracingFlags,
                         const std::string& tracingLogFile) {
  // The setters run in this order, so an invalid value raises after the earlier values have
  // already been stored.
  ErrorHandlerActions(errorHandlerActions);
  ErrorLogFile(errorLogFile);
  callStackEnabled_ = callStackEnabled;
  tracingEnabled_ = tracingEnabled;
  TracingFlags(tracingFlags);
  TracingLogFile(tracingLogFile);
}

void CErrorHandler::ErrorHandlerActions(int32_t v) {
  // Values 1 to 15 are the non-empty combinations of the bits 1, 2, 4 and 8 that HandleError
  // reads.
  if (v < 1 || v > 15)
    vb::RaiseClassError(kInvalidActions, kClass, "Invalid error handler actions");
  errorHandlerActions_ = v;
}

void CErrorHandler::ErrorLogFile(const std::string& v) {
  if (v.empty()) vb::RaiseClassError(kInvalidFileName, kClass, "Invalid file name");
  errorLogFile_ = v;
}

void CErrorHandler::TracingFlags(int32_t v) {
  // Only bit 2 is read, in Trace.
  if (v < 1 || v > 3) vb::RaiseClassError(kInvalidTracingFlags, kClass, "Invalid tracing flags");
  tracingFlags_ = v;
}

void CErrorHandler::TracingLogFile(const std::string& v) {
  if (v.empty()) vb::RaiseClassError(kInvalidFileName, kClass, "Invalid file name");
  tracingLogFile_ = v;
}

const std::string& CErrorHandler::CallStackTop() const {
  // An empty stack returns a static empty string, so the returned reference stays valid.
  static const std::string kNone;
  return stackNames_.empty() ? kNone : stackNames_.back();
}

void CErrorHandler::AppendRecord(const std::string& file, const std::string& record) const {
  // Append mode in binary writes the CrLf pairs byte for byte.
  std::FILE* f = std::fopen(vb::NativePath(file).c_str(), "ab");
  if (!f) Fail();
  // The close is checked too, because closing flushes the buffered bytes.
  const bool written = std::fwrite(record.data(), 1, record.size(), f) == record.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) Fail();
}

void CErrorHandler::Trace(const char* what, const std::string& location) const {
  // A trace line looks like "<stamp> --- Entered routine: Proc" followed by CrLf.
  if (tracingEnabled_ && (tracingFlags_ & 2))
    AppendRecord(tracingLogFile_, Stamp() + " --- " + what + " routine: " + location + kCrLf);
}

void CErrorHandler::CallStackPush(const std::string& procedure, const std::string& data) {
  stackNames_.push_back(procedure);
  stackData_.push_back(data);
  Trace("Entered", procedure);
}

void CErrorHandler::CallStackPop() {
  // Popping an empty stack does nothing.
  if (stackNames_.empty()) return;
  // The entry goes first: a tracing log that cannot be written must not leave it behind.
  const std::string location = std::move(stackNames_.back());
  stackNames_.pop_back();
  stackData_.pop_back();
  Trace("Exited", location);
}

void CErrorHandler::CallStackClear() {
  // The stack is cleared only when the call stack is enabled.
  if (!callStackEnabled_) return;
  CheckCount(stackNames_.size());
  stackNames_.clear();
  stackData_.clear();
}

void CErrorHandler::Clear(bool clearLogFile, bool clearTracingLogFile) {
  // A file that cannot be deleted is passed over.
  if (!errorLogFile_.empty() && clearLogFile) std::remove(vb::NativePath(errorLogFile_).c_str());
  if (!tracingLogFile_.empty() && clearTracingLogFile)
    std::remove(vb::NativePath(tracingLogFile_).c_str());
}

std::string CErrorHandler::CallStackText(int indent, bool withData) const {
  CheckCount(stackNames_.size());
  std::string text;
  // The loop counts down from size-1 to 0 without wrapping the unsigned index, so the newest entry
  // is listed first. With A pushed, then B, an indent of 2 and data on, the text is "  B(b)" then
  // CrLf then "  A(a)".
  for (size_t i = stackNames_.size(); i-- > 0;) {
    if (!text.empty()) text += kCrLf;
    text.append(static_cast<size_t>(indent), ' ');
    text += stackNames_[i];
    if (withData) text += "(" + stackData_[i] + ")";
  }
  return text;
}

std::string CErrorHandler::BuildReport(const std::string& procedure, int32_t number,
                                       const std::string& description, int32_t line) const {
  std::string location = procedure;
  if (location.empty()) {
    // Without a procedure name, the location is the stack's top, or "Unknown" when the stack is
    // disabled or empty.
    location = callStackEnabled_ && !stackNames_.empty() ? stackNames_.back() : "Unknown";
  }
  std::string report = Stamp() + kCrLf;
  report += "\tError: " + std::to_string(number) + ", (" + description + ")" + kCrLf;
  report += "\tin " + location + " at line " + std::to_string(line) + kCrLf + kCrLf;
  report += std::string("The call stack is:") + kCrLf;
  report += CallStackText(20, true);
  return report;
}

int32_t CErrorHandler::HandleError(const std::string& procedure, const vb::VbError& error,
                                   int32_t line) {
  // These are stored before reporting starts, so they stay set even if reporting fails.
  errorDescription_ = error.Description();
  errorNumber_ = error.Number();
  errorLine_ = line;
  // Whatever fails from here on (a log, the event log, the message box, the dialog) is the
  // service's own failure.
  return ClassMember(kClass, kInvalidFileName, kComponentFailure, [&] {
    // kAbort is the answer when neither bit 1 nor bit 8 asks the person.
    int32_t answer = kAbort;
    const std::string report = BuildReport(procedure, errorNumber_, errorDescription_, line);
    if (errorHandlerActions_ & 2) AppendRecord(errorLogFile_, report + kCrLf);
    if ((errorHandlerActions_ & 4) && isNT_ && eventLog_) eventLog_->WriteError(report);
    if (errorHandlerActions_ & 1) answer = AskInMessageBox(report);
    // When bits 1 and 8 are both set, the message box runs first and the dialog's answer replaces
    // it.
    if (errorHandlerActions_ & 8) answer = ShowErrorDialog(report);
    return answer;
  });
}

int32_t CErrorHandler::AskInMessageBox(const std::string& report) {
  const int r = vb::person().MsgBox(report, vb::vbAbortRetryIgnore, kAppTitle);
  // Any result other than Abort or Retry maps to kIgnore.
  return r == vb::vbAbort ? kAbort : r == vb::vbRetry ? kRetry : kIgnore;
}

int32_t CErrorHandler::ShowErrorDialog(const std::string& report) {
  // The one dialog is already up (a report from inside its modal loop): ask with the message
  // box instead of a second dialog, so the answer is always defined.
  if (dialogShowing_ || !dialog_) return AskInMessageBox(report);
  // The guard clears the flag whether Show returns or throws.
  struct Showing {
    bool& flag;
    explicit Showing(bool& f) : flag(f) { flag = true; }
    ~Showing() { flag = false; }
  } showing(dialogShowing_);
  const std::string tag = dialog_->Show(report, SupportMail);
  if (tag == "ABORT") return kAbort;
  if (tag == "RETRY") return kRetry;
  // Any tag other than "ABORT" or "RETRY" counts as Ignore.
  return kIgnore;
}

}  // namespace zazav
