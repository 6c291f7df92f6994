/*
 * Builds and runs the error dialog. Design lays out the panels, the text box and four buttons in
 * one font, and SetErrorMessage fills the locked text box. Each answer button stores its word in
 * the Tag and hides the form, which ends the modal Show in ErrorMessageDialog. Send to Support
 * builds a mailto link from the title and the report and opens it through the shell. The handlers
 * run each step inside ResumeNext, so one failing step does not stop the next.
 */
#include "runtime/frm_error_message.h"

#include <QGuiApplication>
#include <cctype>
#include <cstdio>

#include "platform/vb/ansi.h"
#include "platform/vb/app.h"
#include "platform/vb/person.h"
#include "runtime/proc_guard.h"
#include "runtime/shell.h"

namespace zazav {

namespace {
// Keeps letters, digits, the four unreserved marks and the bytes in keep; every other byte becomes
// %XX in upper-case hex, so a space gives %20 and the UTF-8 bytes C3 A9 give %C3%A9.
std::string PercentEncode(const std::string& utf8, const std::string& keep) {
  std::string out;
  for (unsigned char c : utf8) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
        keep.find(static_cast<char>(c)) != std::string::npos) {
      out += static_cast<char>(c);
    } else {
      // Four bytes hold the "%", two hex digits and the terminating NUL.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string CrLfToLf(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR stays
    // and is later encoded as %0D.
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i];
  }
  return out;
}
}  // namespace

frmErrorMessage::frmErrorMessage() : Form("frmErrorMessage") {
  btnAbort.Click += [this] { Answer("ABORT"); };
  btnRetry.Click += [this] { Answer("RETRY"); };
  btnIgnore.Click += [this] { Answer("IGNORE"); };
  btnSend.Click += [this] { btnSend_Click(); };
}

void frmErrorMessage::Design() {
  forms::StdFont tahoma("Tahoma", 8.25);
  tahoma.SetCharset(204);
  SetFont(tahoma);
  SetCaption("Error");
  SetBorderStyle(forms::vbSizable);
  SetStartUpPosition(forms::vbStartUpOwner);
  SetClientSize(5385, 3900);
  elaControls.Move(0, 0, 5385, 3900);
  elaInfo.Move(0, 0, 5385, 3180);
  elaTitle.Move(150, 150, 5085, 540);
  elaTitleCaption.Move(540, 0, 4545, 540);
  txtErrorMessage.Move(150, 810, 5085, 2220);
  txtErrorMessage.SetMultiLine(true);
  txtErrorMessage.SetScrollBars(forms::vbVertical);
  txtErrorMessage.SetLocked(true);
  txtErrorMessage.SetForeColor(forms::vbButtonText);
  elaButtons.Move(0, 3180, 5385, 720);
  btnAbort.Move(150, 150, 1050, 420);
  btnAbort.SetCaption("Abort");
  btnRetry.Move(1260, 150, 1050, 420);
  btnRetry.SetCaption("Retry");
  btnIgnore.Move(2370, 150, 1050, 420);
  btnIgnore.SetCaption("Ignore");
  btnSend.Move(3480, 150, 1755, 420);
  btnSend.SetCaption("Send to Support");
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &elaControls, &elaInfo, &elaTitle, &elaTitleCaption, &txtErrorMessage, &elaButtons,
           &btnAbort, &btnRetry, &btnIgnore, &btnSend})
    c->SetFont(tahoma);
  forms::StdFont bold = tahoma;
  bold.SetBold(true);
  elaTitleCaption.SetFont(bold);
}

void frmErrorMessage::SetErrorMessage(const std::string& report) {
  txtErrorMessage.SetText(report + "\r\nVersion: " + std::to_string(vb::App::Major()) + "." +
                          std::to_string(vb::App::Minor()) + "." +
                          std::to_string(vb::App::Revision()));
}

std::string frmErrorMessage::ErrorMessage() {
  return txtErrorMessage.Text();
}

void frmErrorMessage::Form_Activate() {
  ResumeNext([&] { elaTitleCaption.SetCaption("An error occurred in " + vb::App::Title()); });
  // Send to Support is enabled only when a support address was set before the form was shown.
  ResumeNext([&] { btnSend.SetEnabled(!SupportMail.empty()); });
  ResumeNext([&] { vb::person().Beep(); });
  ResumeNext([&] {
    if (QGuiApplication::platformName() == "offscreen") return;  // no window manager there
    Window()->raise();
    Window()->activateWindow();
  });
  // The Tag starts as "ABORT" on each activation, and a button press replaces it.
  ResumeNext([&] { SetTag("ABORT"); });
  ResumeNext([&] { Window()->setFocus(); });
}

void frmErrorMessage::Answer(const char* tag) {
  ResumeNext([&] { SetTag(tag); });
  // Hiding rather than unloading keeps the Tag readable after the modal Show returns.
  ResumeNext([&] { Hide(); });
}

std::string frmErrorMessage::MailLink(const std::string& supportMail, const std::string& subject,
                                      const std::string& text) {
  // Every byte outside the unreserved set is escaped, so no text of the report can end the body
  // or add a header; a line break is sent as one LF (%0A). Texts are UTF-8 in a mailto address.
  const std::string dashes(20, '-');
  const std::string body = "\n\n" + dashes + "\n" + CrLfToLf(text) + "\n" + dashes;
  // Only the address keeps '@'; in the subject and the body it is escaped like any other byte.
  return "mailto:" + PercentEncode(vb::AnsiToUtf8(supportMail), "@") +
         "?subject=" + PercentEncode(vb::AnsiToUtf8(subject), "") +
         "&body=" + PercentEncode(vb::AnsiToUtf8(body), "");
}

void frmErrorMessage::btnSend_Click() {
  std::string link;
  ResumeNext([&] { link = MailLink(SupportMail, elaTitleCaption.Caption(), ErrorMessage()); });
  ResumeNext([&] {
    CShell shell;
    shell.OpenUrl(link);
  });
}

std::string ErrorMessageDialog::Show(const std::string& report, const std::string& supportMail) {
  form_.Load();
  form_.SetErrorMessage(report);
  // SupportMail is set before the modal Show because Form_Activate reads it to enable the Send
  // button.
  form_.SupportMail = supportMail;
  form_.Show(forms::vbModal);
  const std::string tag = form_.Tag();  // "" after the close box: the form loads afresh
  form_.Unload();
  return tag;
}

}  // namespace zazav
