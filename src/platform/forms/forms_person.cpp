/*
 * Answers the forms questions (modal display, popup menu, font dialog, file dialog) for whichever
 * person is installed, and computes where centred dialogs go. formsPerson() cross-casts the
 * installed vb::Person to FormsPerson and falls back to a refuser that raises on every question.
 * ScriptedFormsPerson first records each question and keeps the last font and file requests. It
 * then takes the next answer from its own first-in, first-out queue, or from the script registered
 * under the form's name, and raises when no answer was scripted.
 */
#include "platform/forms/forms_person.h"

#include <cmath>

#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/vb/error.h"
#include "platform/vb/rounding.h"

namespace forms {

namespace {
// Stands in when the installed person answers no forms questions: refuses them all.
class RefusingFormsPerson : public FormsPerson {
 public:
  // Raising here, instead of waiting for input, keeps a program with no forms-capable person from
  // blocking on a question nobody can answer.
  void ShowModal(Form& form) override {
    vb::Raise(vb::err::kInvalidProcedureCall, "FormsPerson",
              "No person answers the modal form " + form.Name());
  }
  Menu* PopupMenu(Form&, Menu& menu) override {
    vb::Raise(vb::err::kInvalidProcedureCall, "FormsPerson",
              "No person answers the popup menu " + menu.Name());
  }
  std::optional<FontAnswer> ChooseFont(const FontRequest&) override {
    vb::Raise(vb::err::kInvalidProcedureCall, "FormsPerson", "No person answers the font dialog");
  }
  std::optional<FileAnswer> ChooseFile(const FileRequest&) override {
    vb::Raise(vb::err::kInvalidProcedureCall, "FormsPerson", "No person answers the file dialog");
  }
};
}  // namespace

DialogOrigin CentredOrigin(int32_t screenWidth, int32_t screenHeight, int32_t width,
                           int32_t height) {
  // The absolute value keeps the offset non-negative: screen height 768 and a dialog of 808 give
  // |768 - 808| / 2 = 20. A 500-pixel dialog on a 1024-pixel screen gives left 262.
  return {vb::RoundToLong(std::abs(static_cast<double>(screenWidth) - width) / 2),
          vb::RoundToLong(std::abs(static_cast<double>(screenHeight) - height) / 2)};
}

DialogOrigin CentredFileDialogOrigin(int32_t screenWidth, int32_t screenHeight, int32_t width,
                                     int32_t height) {
  // With no absolute value, an oversized dialog gets a negative offset: 768 - 808 = -40, halved to
  // -20.
  return {vb::RoundToLong((static_cast<double>(screenWidth) - width) / 2),
          vb::RoundToLong((static_cast<double>(screenHeight) - height) / 2)};
}

FormsPerson& formsPerson() {
  // The installed person answers forms only when its dynamic type also derives from FormsPerson,
  // as ScriptedFormsPerson does. Otherwise the cast yields null and the single function-local
  // refuser, built on first use, is returned.
  if (auto* p = dynamic_cast<FormsPerson*>(&vb::person())) return *p;
  static RefusingFormsPerson refusing;
  return refusing;
}

void ScriptedFormsPerson::ShowModal(Form& form) {
  // The question is recorded before the lookup, so the record holds it even when the form turns
  // out to be unscripted and the call raises.
  Record({"ShowModal", form.Name(), form.Caption(), 0});
  auto it = modal_.find(form.Name());
  if (it == modal_.end())
    vb::Raise(vb::err::kInvalidProcedureCall, "ScriptedFormsPerson",
              "Unscripted modal form: " + form.Name());
  // The script is copied out of the map before it runs. It may call OnShowModal for the same name,
  // which replaces the map entry, and the running function must not be destroyed under itself.
  auto f = it->second;  // the script may replace itself
  f(form);
  // A modal show ends only when the form is hidden or unloaded, so a script that leaves the form
  // loaded and visible is reported as an error.
  if (form.IsLoaded() && form.Visible())
    vb::Raise(vb::err::kInvalidProcedureCall, "ScriptedFormsPerson",
              "The script left the modal form open: " + form.Name());
}

Menu* ScriptedFormsPerson::PopupMenu(Form&, Menu& menu) {
  Record({"PopupMenu", menu.Name(), "", 0});
  // Popup answers are consumed in the order AnswerPopupMenu queued them, one per popup.
  if (popupAnswers_.empty())
    vb::Raise(vb::err::kInvalidProcedureCall, "ScriptedFormsPerson",
              "Unscripted popup menu: " + menu.Name());
  const std::string pick = popupAnswers_.front();
  popupAnswers_.pop_front();
  // An empty pick is a dismissal, so nullptr is returned without a lookup.
  if (pick.empty()) return nullptr;
  Menu* m = menu.Find(pick);
  // A name the menu cannot find raises instead of returning nullptr, so a misspelt script pick is
  // never taken for a dismissal.
  if (!m)
    vb::Raise(vb::err::kInvalidProcedureCall, "ScriptedFormsPerson",
              "The popup menu " + menu.Name() + " has no item " + pick);
  return m;
}

std::optional<FontAnswer> ScriptedFormsPerson::ChooseFont(const FontRequest& request) {
  Record({"FontDialog", request.faceName, request.title, request.flags});
  // The request is kept before the emptiness check, so LastFontRequest shows even an unscripted
  // request that then raises.
  lastFont_ = request;
  if (fontAnswers_.empty())
    vb::Raise(vb::err::kInvalidProcedureCall, "ScriptedFormsPerson", "Unscripted font dialog");
  auto a = fontAnswers_.front();
  fontAnswers_.pop_front();
  // A chosen answer that gives no Flags hands back the request's own Flags. A nullopt answer,
  // meaning the dialog was cancelled, is returned unchanged.
  if (a && !a->flags) a->flags = request.flags;
  return a;
}

std::optional<FileAnswer> ScriptedFormsPerson::ChooseFile(const FileRequest& request) {
  Record({"FileDialog", request.initialDir, request.title, request.flags});
  // Kept before the emptiness check, as for the font dialog, so LastFileRequest holds the request
  // even when the call raises.
  lastFile_ = request;
  if (fileAnswers_.empty())
    vb::Raise(vb::err::kInvalidProcedureCall, "ScriptedFormsPerson", "Unscripted file dialog");
  auto a = fileAnswers_.front();
  fileAnswers_.pop_front();
  return a;
}

}  // namespace forms
