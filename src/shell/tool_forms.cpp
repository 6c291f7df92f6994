/*
 * Holds the one ShellServices object that the shell and the later subsystems share.
 */
#include "shell/tool_forms.h"

namespace zazav {

ShellServices& Services() {
  static ShellServices services;
  return services;
}

}  // namespace zazav
