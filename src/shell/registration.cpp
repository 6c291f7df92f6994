/*
 * Registers the About box as a tool form under its VB name.
 */
#include "shell/registration.h"

#include "common/tool_forms.h"
#include "shell/frm_about.h"

namespace zazav::shell {

void Register() {
  RegisterToolForm<frmAbout>("frmAbout");
}

}  // namespace zazav::shell
