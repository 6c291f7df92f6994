/*
 * Registers the Code Formatter's tool form with the tool-form registry under the name
 * frmFormatText.
 */
#include "formatter/registration.h"

#include "common/tool_forms.h"
#include "formatter/frm_format_text.h"

namespace zazav::formatter {

void Register() {
  RegisterToolForm<frmFormatText>("frmFormatText");
}

}  // namespace zazav::formatter
