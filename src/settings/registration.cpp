/*
 * Registers the Settings dialog as a tool form under the name "frmSettings".
 */
#include "settings/registration.h"

#include "common/tool_forms.h"
#include "settings/frm_settings.h"

namespace zazav::settings {

void Register() {
  RegisterToolForm<frmSettings>("frmSettings");
}

}  // namespace zazav::settings
