#pragma once

// The state of the error-handler engine (module mInsertErrorHandlerCode): what the Insert and
// Remove dialogs hand the engine before they start a run, and what the runs keep of the
// procedure in hand. The values live from first use until the add-in is unloaded and keep their
// last value between runs; at load the texts are empty, the number is 0 and the converter is
// none.

#include <cstdint>
#include <string>

namespace forms {
class RichTextBox;
}

namespace zazav::mInsertErrorHandlerCode {

// The default schemes of a project run, one per kind of component (set by the Insert dialog).
const std::string& DefaultSchemeForm();
void DefaultSchemeForm(const std::string& v);
const std::string& DefaultSchemeModule();
void DefaultSchemeModule(const std::string& v);
const std::string& DefaultSchemeClass();
void DefaultSchemeClass(const std::string& v);
const std::string& DefaultSchemeDocument();
void DefaultSchemeDocument(const std::string& v);
const std::string& DefaultSchemeActiveX();
void DefaultSchemeActiveX(const std::string& v);

// The values of {ProjectName}, {ComponentName}, {MemberName} and {MemberType}. The dialogs set
// the project and the component; the runs set the component of each component they take, the
// member of each procedure, and its member type ("Sub", "Function", "Property" or "").
const std::string& CurrentProjectName();
void CurrentProjectName(const std::string& v);
const std::string& CurrentComponentName();
void CurrentComponentName(const std::string& v);
const std::string& CurrentMemberName();
void CurrentMemberName(const std::string& v);
const std::string& CurrentMemberType();
void CurrentMemberType(const std::string& v);

// The kind (0 to 3, as the IDE's line queries take it) of the procedure in hand.
int32_t CurrentProcKind();
void CurrentProcKind(int32_t v);

// The rich-text box that turns a scheme's stored RTF into its text, lent by the Insert dialog
// for its run. The run gives it back (none) when it ends; without one the engine reads the RTF
// itself.
forms::RichTextBox* RtfConverter();
void RtfConverter(forms::RichTextBox* v);

}  // namespace zazav::mInsertErrorHandlerCode
