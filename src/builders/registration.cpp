/*
 * Registers each of the four builder form types as a tool form, under a string that matches its
 * class name.
 */
#include "builders/registration.h"

#include "builders/frm_class_builder.h"
#include "builders/frm_enum_builder.h"
#include "builders/frm_procedure_builder.h"
#include "builders/frm_property_builder.h"
#include "common/tool_forms.h"

namespace zazav::builders {

void Register() {
  RegisterToolForm<frmProcedureBuilder>("frmProcedureBuilder");
  RegisterToolForm<frmPropertyBuilder>("frmPropertyBuilder");
  RegisterToolForm<frmClassBuilder>("frmClassBuilder");
  RegisterToolForm<frmEnumBuilder>("frmEnumBuilder");
}

}  // namespace zazav::builders
