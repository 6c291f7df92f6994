/*
 * Keeps every engine value in one State object that is built on the first call to S(). Each value
 * is reached through an overloaded pair of functions: the form with one argument replaces the
 * field, and the form with none returns a reference to it. A held reference therefore reads any
 * later write.
 */
#include "errhandler/engine_state.h"

namespace zazav::mInsertErrorHandlerCode {

namespace {

// One record for all values, so a single function-local static holds them together.
struct State {
  std::string defaultSchemeForm, defaultSchemeModule, defaultSchemeClass, defaultSchemeDocument,
      defaultSchemeActiveX;
  std::string currentProjectName, currentComponentName, currentMemberName, currentMemberType;
  int32_t currentProcKind = 0;
  // Only borrowed: the state stores the lender's pointer and never deletes it.
  forms::RichTextBox* rtfConverter = nullptr;
};

// A function-local static is built on first use, so a call from another translation unit's static
// initialisation still finds it constructed.
State& S() {
  static State s;
  return s;
}

}  // namespace

const std::string& DefaultSchemeForm() {
  return S().defaultSchemeForm;
}
void DefaultSchemeForm(const std::string& v) {
  S().defaultSchemeForm = v;
}
const std::string& DefaultSchemeModule() {
  return S().defaultSchemeModule;
}
void DefaultSchemeModule(const std::string& v) {
  S().defaultSchemeModule = v;
}
const std::string& DefaultSchemeClass() {
  return S().defaultSchemeClass;
}
void DefaultSchemeClass(const std::string& v) {
  S().defaultSchemeClass = v;
}
const std::string& DefaultSchemeDocument() {
  return S().defaultSchemeDocument;
}
void DefaultSchemeDocument(const std::string& v) {
  S().defaultSchemeDocument = v;
}
const std::string& DefaultSchemeActiveX() {
  return S().defaultSchemeActiveX;
}
void DefaultSchemeActiveX(const std::string& v) {
  S().defaultSchemeActiveX = v;
}

const std::string& CurrentProjectName() {
  return S().currentProjectName;
}
void CurrentProjectName(const std::string& v) {
  S().currentProjectName = v;
}
const std::string& CurrentComponentName() {
  return S().currentComponentName;
}
void CurrentComponentName(const std::string& v) {
  S().currentComponentName = v;
}
const std::string& CurrentMemberName() {
  return S().currentMemberName;
}
void CurrentMemberName(const std::string& v) {
  S().currentMemberName = v;
}
const std::string& CurrentMemberType() {
  return S().currentMemberType;
}
void CurrentMemberType(const std::string& v) {
  S().currentMemberType = v;
}

int32_t CurrentProcKind() {
  return S().currentProcKind;
}
void CurrentProcKind(int32_t v) {
  S().currentProcKind = v;
}

forms::RichTextBox* RtfConverter() {
  return S().rtfConverter;
}
void RtfConverter(forms::RichTextBox* v) {
  S().rtfConverter = v;
}

}  // namespace zazav::mInsertErrorHandlerCode
