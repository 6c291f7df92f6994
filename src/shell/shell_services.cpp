/*
 * Holds the one ShellServices object that the subsystems fill in and the shell reads.
 */
#include "shell/shell_services.h"

namespace zazav {

// The object is created on the first call and shared by all later calls.
ShellServices& Services() {
  static ShellServices services;
  return services;
}

}  // namespace zazav
