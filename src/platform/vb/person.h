#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vb {

// MsgBox button sets, icons and default buttons (combine with |).
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

// MsgBox answers.
enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

// Everything that waits for a person goes through this seam, so that tests can script the answers
// and record what was asked. Texts are ANSI bytes, as everywhere in the add-in. The forms layer
// adds modal forms and the common dialogs on top of this base.
class Person {
 public:
  virtual ~Person() = default;
  // A message box; answers one of MsgBoxResult.
  virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
  // The same with texts in UTF-8: the add-in's own interface text (not code), which may hold
  // characters that the ANSI code page lacks. Code or ANSI text that goes into it is converted
  // with AnsiToUtf8 first:
  //
  //   vb::person().MsgBoxUtf8("Ошибка в Foo " + vb::AnsiToUtf8(err.Description()), vb::vbOKOnly,
  //                           vb::AnsiToUtf8(vb::App::Title()));
  virtual int MsgBoxUtf8(const std::string& prompt, int buttons, const std::string& title) = 0;
  // An input box; nullopt when cancelled.
  virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) = 0;
  // Opens an address (mailto:, http:, https:) in the person's mail program or browser.
  virtual void OpenUrl(const std::string& url) = 0;
  // Opens a help page (a local HTML file) in the help viewer.
  virtual void OpenHelp(const std::string& path) = 0;
  // Sounds the default beep.
  virtual void Beep() {}
};

// The seam in use. Until one is installed, a scripted person with no answers stands in, and every
// question to it fails loudly instead of blocking.
Person& person();
// Installs a person; returns the one it replaces.
std::shared_ptr<Person> SetPerson(std::shared_ptr<Person> p);

// One thing the person was asked or shown.
struct PersonEvent {
  std::string kind;  // "MsgBox", "InputBox", "OpenUrl", "OpenHelp", "Beep", or a form's kind
  std::string text;  // prompt, address or path
  std::string title;
  int buttons = 0;
  bool utf8 = false;  // text and title are UTF-8 (MsgBoxUtf8), not ANSI
};

// A person who answers from a script, for tests. Unscripted questions raise error 5, so a test
// never blocks on a question it did not expect.
class ScriptedPerson : public Person {
 public:
  void AnswerMsgBox(int answer) { msgBoxAnswers_.push_back(answer); }
  // Answers every message box that has no scripted answer left with this one.
  void DefaultMsgBoxAnswer(int answer) { defaultMsgBox_ = answer; }
  void AnswerInputBox(std::optional<std::string> answer) { inputAnswers_.push_back(answer); }
  // Runs while a message box is shown (inside the "modal loop"), before it answers.
  void OnMsgBox(std::function<void(const PersonEvent&)> f) { onMsgBox_ = std::move(f); }
  // From now on the person's help viewer cannot open a page: OpenHelp raises this error, as a
  // viewer that fails reports it.
  void FailHelpViewer(int number, std::string description) {
    helpFailure_ = number;
    helpFailureText_ = std::move(description);
  }

  int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
  int MsgBoxUtf8(const std::string& prompt, int buttons, const std::string& title) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  void OpenUrl(const std::string& url) override;
  void OpenHelp(const std::string& path) override;
  void Beep() override;

  const std::vector<PersonEvent>& Events() const { return events_; }
  std::vector<PersonEvent> EventsOfKind(const std::string& kind) const;
  void Record(PersonEvent e) { events_.push_back(std::move(e)); }

 private:
  int Answer(const PersonEvent& e);

  std::deque<int> msgBoxAnswers_;
  std::optional<int> defaultMsgBox_;
  std::deque<std::optional<std::string>> inputAnswers_;
  std::function<void(const PersonEvent&)> onMsgBox_;
  int helpFailure_ = 0;
  std::string helpFailureText_;
  std::vector<PersonEvent> events_;
};

}  // namespace vb
