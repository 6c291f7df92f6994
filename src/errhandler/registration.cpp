/*
 * Registers the three error-handler forms with the tool-form registry, each under a string that
 * matches its class name. It then points the shared caret-insertion hooks at this subsystem's
 * template-line and marker-line finders.
 */
#include "errhandler/registration.h"

#include "common/caret_insertions.h"
#include "common/tool_forms.h"
#include "errhandler/caret_lines.h"
#include "errhandler/frm_error_handler_scheme.h"
#include "errhandler/frm_insert_error_handler_code.h"
#include "errhandler/frm_remove_error_handler_code.h"

namespace zazav::errhandler {

void Register() {
  RegisterToolForm<frmInsertErrorHandlerCode>("frmInsertErrorHandlerCode");
  RegisterToolForm<frmRemoveErrorHandlerCode>("frmRemoveErrorHandlerCode");
  RegisterToolForm<frmErrorHandlerScheme>("frmErrorHandlerScheme");
  // The add-in object writes at the caret; these answer where.
  CaretInsertions().TemplateLine = &caretlines::TemplateLine;
  CaretInsertions().MarkerLine = &caretlines::MarkerLine;
}

}  // namespace zazav::errhandler
