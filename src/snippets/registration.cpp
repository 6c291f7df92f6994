/*
 * Registers each of the three snippet tool forms with RegisterToolForm, under a name equal to its
 * class name.
 */
#include "snippets/registration.h"

#include "common/tool_forms.h"
#include "snippets/frm_fragment_builder.h"
#include "snippets/frm_get_from_nerlix.h"
#include "snippets/frm_store_to_nerlix.h"

namespace zazav::snippets {

void Register() {
  RegisterToolForm<frmFragmentBuilder>("frmFragmentBuilder");
  RegisterToolForm<frmGetFromNerlix>("frmGetFromNerlix");
  RegisterToolForm<frmStoreToNerlix>("frmStoreToNerlix");
}

}  // namespace zazav::snippets
