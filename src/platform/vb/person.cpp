#include "platform/vb/person.h"

#include "platform/vb/error.h"

namespace vb {

namespace {
std::shared_ptr<Person>& Current() {
  // Built on first use with a ScriptedPerson that has no answers, so person() never dereferences a
  // null pointer.
  static std::shared_ptr<Person> current = std::make_shared<ScriptedPerson>();
  return current;
}
}  // namespace

Person& person() {
  return *Current();
}

std::shared_ptr<Person> SetPerson(std::shared_ptr<Person> p) {
  auto old = Current();
  // A null p installs a fresh, empty ScriptedPerson, so the seam is never left empty.
  Current() = p ? std::move(p) : std::make_shared<ScriptedPerson>();
  return old;
}

int ScriptedPerson::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  return Answer(PersonEvent{"MsgBox", prompt, title, buttons, false});
}

int ScriptedPerson::MsgBoxUtf8(const std::string& prompt, int buttons, const std::string& title) {
  return Answer(PersonEvent{"MsgBox", prompt, title, buttons, true});
}

// Shared by MsgBox and MsgBoxUtf8. The event is recorded and the OnMsgBox callback runs before an
// answer is chosen, so the callback already finds the event in Events(). Queued answers win over
// the default: AnswerMsgBox(vbYes) with DefaultMsgBoxAnswer(vbNo) answers vbYes once, then vbNo
// every time.
int ScriptedPerson::Answer(const PersonEvent& e) {
  events_.push_back(e);
  if (onMsgBox_) onMsgBox_(e);
  if (!msgBoxAnswers_.empty()) {
    const int a = msgBoxAnswers_.front();
    msgBoxAnswers_.pop_front();
    return a;
  }
  if (defaultMsgBox_) return *defaultMsgBox_;
  // With no queued answer and no default, the question fails, and the prompt goes into the error
  // text.
  Raise(err::kInvalidProcedureCall, "ScriptedPerson", "Unscripted message box: " + e.text);
}

std::optional<std::string> ScriptedPerson::InputBox(const std::string& prompt,
                                                    const std::string& title,
                                                    const std::string& /*defaultText*/) {
  // The event is recorded before the script is checked, so an unscripted input box still shows in
  // Events().
  events_.push_back({"InputBox", prompt, title, 0});
  if (inputAnswers_.empty())
    Raise(err::kInvalidProcedureCall, "ScriptedPerson", "Unscripted input box: " + prompt);
  // A queued nullopt is handed back as it is, which the caller reads as a cancelled box.
  auto a = inputAnswers_.front();
  inputAnswers_.pop_front();
  return a;
}

void ScriptedPerson::OpenUrl(const std::string& url) {
  events_.push_back({"OpenUrl", url, "", 0});
}
void ScriptedPerson::OpenHelp(const std::string& path) {
  events_.push_back({"OpenHelp", path, "", 0});
  // The event is recorded even when the viewer fails. The error text is the description given to
  // FailHelpViewer followed by the path.
  if (helpFailure_ != 0) Raise(helpFailure_, "", helpFailureText_ + path);
}
void ScriptedPerson::Beep() {
  events_.push_back({"Beep", "", "", 0});
}

std::vector<PersonEvent> ScriptedPerson::EventsOfKind(const std::string& kind) const {
  std::vector<PersonEvent> out;
  for (const auto& e : events_)
    if (e.kind == kind) out.push_back(e);
  return out;
}

}  // namespace vb
